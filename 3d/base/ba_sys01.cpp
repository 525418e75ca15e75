// System commands: file operations, outside programs as child processes, directory trees.
#include "ba_sys.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ba_fic.h"
#include "bd_loc.h"

namespace {

namespace fs = std::filesystem;

// ---- Child processes.

// Our own programs (the DOS-disc tools, menuswap) are installed beside the program; the
// platform's are found through PATH.
std::string chemin_programme(const std::string& programme)
{
    static const char* const nos_programmes[] = {"dosls",    "doscp",    "dosmkdir",
                                                 "dosrmdir", "doscpvek", "menuswap"};
    for (const char* p : nos_programmes) {
        if (programme != p)
            continue;
        // readlink writes no NUL: one byte is kept back for the one added below.
        char exe[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0)
            break;
        exe[n] = 0;
        const std::string voisin = (fs::path(exe).parent_path() / programme).string();
        // When the neighbour is missing or not executable, the bare name is returned and execvp
        // looks for it in PATH.
        if (access(voisin.c_str(), X_OK) == 0)
            return voisin;
        break;
    }
    return programme;
}

// Starts the program with its arguments one by one, its standard input and output optionally
// taken from the given descriptors. The pid, or -1 when it could not be started (the child's
// exec failure travels back through a pipe closed on exec).
pid_t lance(const std::vector<std::string>& args, int entree, int sortie)
{
    // These pointers look into the strings of args, which must hold at least the program name and
    // stay unchanged until the exec.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string fichier = chemin_programme(args[0]);
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0)
        return -1;
    // Text already printed by this process must come out before what the child writes.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(p[0]);
        close(p[1]);
        return -1;
    }
    if (pid == 0) {
        // The copies made by dup2 do not inherit close-on-exec, so the new program keeps them
        // while the original descriptors vanish.
        if (entree >= 0)
            dup2(entree, 0);
        if (sortie >= 0)
            dup2(sortie, 1);
        execvp(fichier.c_str(), argv.data());
        const int e = errno;
        (void)!write(p[1], &e, sizeof e);
        // Leaves at once, without running the exit handlers or flushing the buffers inherited from
        // the parent.
        _exit(127);
    }
    // The parent's own writing end must go first, or the read below would never see the end of the
    // pipe.
    close(p[1]);
    int e = 0;
    ssize_t n;
    // Waits until the exec has happened: success closes the pipe and gives 0 bytes, failure gives
    // the child's errno.
    do
        n = read(p[0], &e, sizeof e);
    while (n < 0 && errno == EINTR);
    close(p[0]);
    if (n > 0) {
        // The failed child is still collected, so that no zombie remains.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    return pid;
}

// Gives the exit code, or 128 plus the signal number as shells do: a child ended by signal 9 gives
// 137. -1 when the wait itself fails.
int attend(pid_t pid)
{
    int s = 0;
    while (waitpid(pid, &s, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(s))
        return WEXITSTATUS(s);
    if (WIFSIGNALED(s))
        return 128 + WTERMSIG(s);
    return -1;
}

// -1 when the program could not be started, otherwise what attend returns.
int execute(const std::vector<std::string>& args)
{
    const pid_t pid = lance(args, -1, -1);
    return pid < 0 ? -1 : attend(pid);
}

// The listing's output piped into "more"; the status is the listing's.
int execute_pagine(const std::vector<std::string>& args)
{
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0)
        return -1;
    const pid_t liste = lance(args, -1, p[1]);
    // While this end stayed open here, "more" would never reach the end of its input.
    close(p[1]);
    if (liste < 0) {
        close(p[0]);
        return -1;
    }
    const pid_t page = lance({"more"}, p[0], -1);
    // With no reader left in this process, a listing whose pager has quit or failed to start is
    // stopped by its next write instead of blocking on a full pipe.
    close(p[0]);
    const int r = attend(liste);
    if (page >= 0)
        attend(page);
    return r;
}

// ---- File operations in process; the status is that of the program which would do the work.

bool chemin(const char* repertoire, const char* nom, std::string& sortie)
{
    tabchar t;
    string_init(&t);
    // A null directory or name counts as empty. On failure sortie keeps its former value.
    if (compose_adr_fic(repertoire ? repertoire : "", nom ? nom : "", &t) != 0)
        return false;
    sortie.assign(t.str, static_cast<size_t>(t.len));
    string_desalloc(&t);
    return true;
}

// stat follows links, so a link to a directory counts as one.
bool est_repertoire(const std::string& p)
{
    struct stat s;
    return stat(p.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// The target of a copy or a move: into an existing directory under the source's own name.
std::string cible(const std::string& source, const std::string& destination)
{
    // Copying "a/x.txt" to "b" gives "b/x.txt" if b is a directory, and a file named b otherwise.
    if (est_repertoire(destination))
        return (fs::path(destination) / fs::path(source).filename()).string();
    return destination;
}

int copie_fichier(const std::string& source, const std::string& destination)
{
    std::error_code e;
    if (!fs::is_regular_file(source, e))
        return 1;
    const std::string d = cible(source, destination);
    // Source and target may be one file under two names, through a link for instance; copying it
    // over itself is refused.
    if (fs::exists(d, e) && fs::equivalent(source, d, e))
        return 1;
    fs::copy_file(source, d, fs::copy_options::overwrite_existing, e);
    return e ? 1 : 0;
}

int deplace(const std::string& source, const std::string& destination)
{
    const std::string d = cible(source, destination);
    // Within one file system the rename does the whole move; only EXDEV leads to the copy below.
    if (rename(source.c_str(), d.c_str()) == 0)
        return 0;
    if (errno != EXDEV)
        return 1;
    // Another file system: copy, then remove the source.
    std::error_code e;
    fs::copy(source, d, fs::copy_options::recursive | fs::copy_options::overwrite_existing, e);
    if (e)
        return 1;
    // Reached only after a complete copy, so a failure halfway leaves the source in place.
    fs::remove_all(source, e);
    return e ? 1 : 0;
}

int supprime(const std::string& p)
{
    struct stat s;
    // lstat looks at the link itself: a link to a directory is removed as a file, and its target
    // is not touched.
    if (lstat(p.c_str(), &s) != 0 || S_ISDIR(s.st_mode))
        return 1;
    return unlink(p.c_str()) == 0 ? 0 : 1;
}

// "*": every entry but "." and ".." (hidden ones too, so that the directory can then be
// removed); a subdirectory is refused as rm refuses it, the others still go.
int supprime_tout(const std::string& repertoire)
{
    DIR* d = opendir(repertoire.empty() ? "." : repertoire.c_str());
    if (!d)
        return 1;
    // The names are gathered before anything is removed, so the directory does not change while it
    // is being read.
    std::vector<std::string> noms;
    while (dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            noms.emplace_back(e->d_name);
    }
    closedir(d);
    int r = 0;
    for (const std::string& n : noms) {
        std::string p;
        // A failure is remembered in the status but does not stop the loop.
        if (!chemin(repertoire.c_str(), n.c_str(), p) || supprime(p) != 0)
            r = 1;
    }
    return r;
}

// ---- The tree.

dir_list* dir_origine = nullptr;
// The cursor of the get_ functions. There is one tree for the whole process, owned through
// dir_origine, and loading another one frees it.
dir_list* dir_courant = nullptr;
// Path of the root without its final '/', hence empty for "/" itself; callers that open the
// directory put the "/" back.
char adr_base[DIR_LONG_BASE + 1] = "";
char separateur = '/';

bool lien(const std::string& p)
{
    struct stat s;
    return lstat(p.c_str(), &s) == 0 && S_ISLNK(s.st_mode);
}

// An empty extension or "*" keeps every name. Otherwise what follows the last dot must be equal,
// case included: "a.tar.gz" is kept for "gz", not for "tar".
bool garde_extension(const char* nom, const char* extension)
{
    if (!extension || !extension[0] || strcmp(extension, "*") == 0)
        return true;
    const char* point = strrchr(nom, '.');
    return point && strcmp(point + 1, extension) == 0;
}

// Reads the listing of one directory into a list of names ("." and ".." left out).
bool liste_noms(const std::string& repertoire, const char* extension, std::vector<std::string>& noms)
{
    // Names are added in the order the system gives them, without sorting.
    DIR* d = opendir(repertoire.c_str());
    if (!d)
        return false;
    while (dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        if (garde_extension(e->d_name, extension))
            noms.emplace_back(e->d_name);
    }
    closedir(d);
    return true;
}

int lit_niveau(const char* repertoire, const char* extension, dir_list* pere, bool fichiers)
{
    const std::string base = repertoire && repertoire[0] ? repertoire : "/";
    std::vector<std::string> noms;
    // The extension filters files only; directories are listed whatever their name.
    if (!liste_noms(base, fichiers ? extension : "", noms))
        return 1;
    for (const std::string& n : noms) {
        const std::string p = base == "/" ? "/" + n : base + "/" + n;
        struct stat s;
        // stat follows links, so a link is classed by what it points to, and one that leads
        // nowhere is skipped.
        const bool ok = stat(p.c_str(), &s) == 0;
        if (!ok || (fichiers ? !S_ISREG(s.st_mode) : !S_ISDIR(s.st_mode)))
            continue;
        uint32_t date = 0;
        uint16_t heure = 0;
        date_fichier(p.c_str(), &date, &heure);
        dir_list* noeud;
        // The node is hung at the end of pere's children; one that cannot be created is simply
        // left out.
        new_dir(n.c_str(), date, heure, static_cast<uint32_t>(s.st_size), pere, &noeud);
    }
    return 0;
}

int commence_arbre(const char* repertoire)
{
    // The former tree is freed before the checks, so a refused path leaves no tree at all.
    desaloue_liste();
    separateur = '/';
    std::string base = repertoire ? repertoire : "";
    if (!base.empty() && base.back() == '/')
        base.pop_back();
    // adr_base has room for DIR_LONG_BASE characters and the NUL.
    if (base.size() > DIR_LONG_BASE)
        return 1;
    memcpy(adr_base, base.c_str(), base.size() + 1);
    std::string racine = "root";
    // The root is named after what follows the first '/': "/home/x" gives "home/x". With no '/',
    // or nothing after it, the name is "root".
    const size_t barre = base.find('/');
    if (barre != std::string::npos)
        racine = base.substr(barre + 1);
    if (racine.empty())
        racine = "root";
    dir_list* r;
    if (new_dir(racine.c_str(), 0, 0, 0, nullptr, &r) != 0)
        return 1;
    dir_origine = dir_courant = r;
    return 0;
}

}  // namespace

// ---- Outside programs.

int appel_system(const char* programme, const char* const* arguments)
{
    if (!programme || !programme[0])
        return -1;
    std::vector<std::string> args{programme};
    // The array ends with a null pointer and may itself be null. Each argument reaches the program
    // whole, with no shell to split it or expand a '*'.
    for (int i = 0; arguments && arguments[i]; ++i)
        args.emplace_back(arguments[i]);
    return execute(args);
}

int fct_system(int code, const char* repertoire1, const char* nom1, const char* repertoire2,
               const char* nom2)
{
    std::string p1, p2;
    // Both paths are composed for every code, but a failure counts only in the cases that use
    // them.
    const bool ok1 = chemin(repertoire1, nom1, p1);
    const bool ok2 = chemin(repertoire2, nom2, p2);
    const std::string d1 = repertoire1 ? repertoire1 : "";
    switch (code) {
    case 1:
        // The "--" ends the options, so a path that begins with '-' is still taken as a path.
        return ok1 ? execute_pagine({"ls", "-l", "--", p1}) : 1;
    case 2:
        return ok1 && ok2 ? copie_fichier(p1, p2) : 1;
    case 3:
        // Codes 3, 4, 8 and 9 take the directory from repertoire1 alone and ignore nom1. The mode
        // is reduced by the process's umask.
        return ::mkdir(d1.c_str(), 0777) == 0 ? 0 : 1;
    case 4:
        return ::rmdir(d1.c_str()) == 0 ? 0 : 1;
    case 5:
    case 10:
        return ok1 && ok2 ? deplace(p1, p2) : 1;
    case 6:
        return ok1 ? execute_pagine({"dosls", "-l", "--", p1}) : 1;
    case 7:
        return ok1 && ok2 ? execute({"doscp", "--", p1, p2}) : 1;
    case 8:
        return execute({"dosmkdir", "--", d1});
    case 9:
        return execute({"dosrmdir", "--", d1});
    case 11:
        // No shell expands the "*", so it is recognised here and the entries are removed one by
        // one.
        if (nom1 && strcmp(nom1, "*") == 0)
            return supprime_tout(d1);
        return ok1 ? supprime(p1) : 1;
    default:
        printf("fct_system : Commande inconnue \n");
        return -1;
    }
}

int cmd_system(const char* repertoire, const char* programme, const char* arguments)
{
    std::vector<char> r(strlen(repertoire ? repertoire : "") + 1), p(strlen(programme ? programme : "") + 1);
    str_trim(r.data(), repertoire ? repertoire : "");
    str_trim(p.data(), programme ? programme : "");
    if (!p[0])
        return -1;
    std::string nom = p.data();
    // With a directory, nom is replaced by the composed path; without one it stays the bare
    // program name.
    if (r[0] && !chemin(r.data(), p.data(), nom))
        return -1;
    std::vector<std::string> args{nom};
    const std::string texte = arguments ? arguments : "";
    size_t i = 0;
    while (i < texte.size()) {
        // Arguments are cut at spaces only. Several spaces in a row give no empty argument, and
        // quotes have no special meaning.
        if (texte[i] == ' ') {
            ++i;
            continue;
        }
        const size_t fin = texte.find(' ', i);
        args.push_back(texte.substr(i, fin == std::string::npos ? std::string::npos : fin - i));
        i = fin == std::string::npos ? texte.size() : fin;
    }
    // A name composed with a directory holds a "/" and is run as it is; a bare one is searched
    // in PATH.
    return execute(args);
}

// ---- Trees.

int new_dir(const char* nom, uint32_t date, uint16_t heure, uint32_t taille, dir_list* pere,
            dir_list** noeud)
{
    // noeud may be null. Otherwise it is cleared first, so that it holds null after any failure.
    if (noeud)
        *noeud = nullptr;
    if (!nom || !nom[0])
        return 1;
    auto* n = static_cast<dir_list*>(mallocC(sizeof(dir_list)));
    if (!n)
        return 1;
    string_init(&n->directory);
    if (string_alloc(&n->directory, nom, static_cast<int>(strlen(nom))) != 0) {
        freeC(n, sizeof(dir_list));
        return 1;
    }
    n->date = date;
    n->heure = heure;
    n->taille = taille;
    n->pere = pere;
    n->fils = nullptr;
    n->frere = nullptr;
    if (pere) {
        // Walks the links rather than the nodes, so the first child needs no case of its own, and
        // children keep the order in which they were added.
        dir_list** fin = &pere->fils;
        while (*fin)
            fin = &(*fin)->frere;
        *fin = n;
    }
    if (noeud)
        *noeud = n;
    return 0;
}

int date_fichier(const char* chemin, uint32_t* date, uint16_t* heure)
{
    *date = 0;
    *heure = 0;
    struct stat s;
    if (!chemin || stat(chemin, &s) != 0)
        return 1;
    tm t{};
    // tm_year counts from 1900 and tm_mon from 0: year 99, month 2, day 5 gives 990305, and 14 h
    // 07 gives 1407. The time is local.
    localtime_r(&s.st_mtime, &t);
    *date = static_cast<uint32_t>(t.tm_year * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday);
    *heure = static_cast<uint16_t>(t.tm_hour * 100 + t.tm_min);
    return 0;
}

// pere must belong to the loaded tree, since the paths of its children are rebuilt from adr_base.
// Only the value 1 asks for the walk downwards.
int creer_niveau_dir(const char* repertoire, dir_list* pere, int recursif)
{
    if (lit_niveau(repertoire, "", pere, false) != 0)
        return 1;
    if (recursif != 1)
        return 0;
    for (dir_list* f = pere->fils; f; f = f->frere) {
        char p[DIR_TAILLE_CHEMIN];
        if (dir_comp(f, p) != 0)
            return 1;
        // A link to a directory is shown but not walked: a loop would never end, and the
        // removal must not reach what lies outside the tree.
        if (lien(p))
            continue;
        // The first directory that cannot be read ends the whole walk; the nodes already created
        // stay in the tree.
        const int r = creer_niveau_dir(p, f, 1);
        if (r != 0)
            return r;
    }
    return 0;
}

// Hangs the regular files of one directory under pere, without going down into subdirectories.
int creer_1niv_fic(const char* repertoire, const char* extension, dir_list* pere)
{
    return lit_niveau(repertoire, extension, pere, true);
}

// Replaces the current tree. If reading fails afterwards, the new root and what was read remain
// until the next desaloue_liste.
int creer_arbo_dir(const char* repertoire, int recursif)
{
    if (commence_arbre(repertoire) != 0)
        return 1;
    return creer_niveau_dir(adr_base[0] ? adr_base : "/", dir_origine, recursif);
}

int creer_liste_fic(const char* repertoire, const char* extension)
{
    if (commence_arbre(repertoire) != 0)
        return 1;
    return creer_1niv_fic(adr_base[0] ? adr_base : "/", extension, dir_origine);
}

// chemin must hold DIR_TAILLE_CHEMIN characters; nothing is written to it when the function
// returns 1.
int dir_comp(const dir_list* noeud, char* chemin)
{
    if (!noeud)
        return 1;
    std::vector<const dir_list*> montee;
    // Climbs from the node to just below the root, which adr_base stands for, then writes the
    // names in reverse. With base "/home", node b under a gives "/home/a/b".
    for (const dir_list* n = noeud; n && n->pere; n = n->pere)
        montee.push_back(n);
    std::string p = adr_base;
    for (auto i = montee.rbegin(); i != montee.rend(); ++i) {
        p += separateur;
        p.append((*i)->directory.str, static_cast<size_t>((*i)->directory.len));
    }
    if (p.size() >= DIR_TAILLE_CHEMIN)
        return 1;
    memcpy(chemin, p.c_str(), p.size() + 1);
    return 0;
}

// Like the three moves after it, returns 1 and leaves the cursor where it was when there is
// nowhere to go.
int get_pere(void)
{
    if (!dir_courant || !dir_courant->pere)
        return 1;
    dir_courant = dir_courant->pere;
    return 0;
}

int get_1er_fils(void)
{
    if (!dir_courant || !dir_courant->fils)
        return 1;
    dir_courant = dir_courant->fils;
    return 0;
}

int get_1er_frere(void)
{
    if (!dir_courant || !dir_courant->pere)
        return 1;
    // Goes up and down again to the head of the siblings, which may be the node already current.
    dir_courant = dir_courant->pere->fils;
    return 0;
}

int get_frere(void)
{
    if (!dir_courant || !dir_courant->frere)
        return 1;
    dir_courant = dir_courant->frere;
    return 0;
}

int get_nom_dir(char* nom)
{
    nom[0] = 0;
    if (dir_courant) {
        // A name too long for the caller's DIR_TAILLE_NOM characters is cut; with no current node
        // the name is empty.
        const size_t n = std::min<size_t>(static_cast<size_t>(dir_courant->directory.len), DIR_TAILLE_NOM - 1);
        memcpy(nom, dir_courant->directory.str, n);
        nom[n] = 0;
    }
    return 0;
}

int get_date_fic(uint32_t* date, uint16_t* heure)
{
    *date = dir_courant ? dir_courant->date : 0;
    *heure = dir_courant ? dir_courant->heure : 0;
    return 0;
}

int get_taille_fic(uint32_t* taille)
{
    *taille = dir_courant ? dir_courant->taille : 0;
    return 0;
}

int get_dir_comp(char* chemin) { return dir_comp(dir_courant, chemin); }

// Moves the cursor to the node of a path. Returns 1 when a component is not found and 2 when a
// node on the way has no children to search.
int cherch_dir(const char* chemin)
{
    if (!dir_origine || !chemin)
        return 1;
    std::string reste = chemin;
    // An empty base would be found at position 0 of any text, so it is not searched for.
    const size_t base = adr_base[0] ? reste.find(adr_base) : std::string::npos;
    if (base != std::string::npos)
        reste.erase(0, base + strlen(adr_base));
    // Drops what precedes the first separator: with base "/home", "/home/a/b" becomes "/a/b", then
    // "a/b". A path given from the root's name, "root/a/b", also becomes "a/b".
    const size_t barre = reste.find(separateur);
    if (barre != std::string::npos)
        reste.erase(0, barre + 1);
    dir_list* n = dir_origine;
    for (;;) {
        if (!n->fils)
            return 2;
        const size_t fin = reste.find(separateur);
        const std::string composant = reste.substr(0, fin);
        dir_list* f = n->fils;
        while (f && !(static_cast<size_t>(f->directory.len) == composant.size() &&
                      memcmp(f->directory.str, composant.data(), composant.size()) == 0))
            f = f->frere;
        if (!f)
            return 1;
        n = f;
        // A separator at the very end adds no component: "a/" finds the same node as "a".
        if (fin == std::string::npos || fin + 1 >= reste.size())
            break;
        reste.erase(0, fin + 1);
    }
    // Reached only when each component was found, so a failed search does not move the cursor.
    dir_courant = n;
    return 0;
}

int recherche_dir(const char* chemin) { return cherch_dir(chemin); }

// Frees the node, the siblings after it and all they contain. The link that led to the node is not
// cleared: that is left to the caller, as desaloue_liste does.
int desaloue(dir_list* noeud)
{
    while (noeud) {
        dir_list* suivant = noeud->frere;
        desaloue(noeud->fils);
        // The cursor must not be left on a freed node.
        if (noeud == dir_courant)
            dir_courant = nullptr;
        string_desalloc(&noeud->directory);
        freeC(noeud, sizeof(dir_list));
        noeud = suivant;
    }
    return 0;
}

int desaloue_liste(void)
{
    desaloue(dir_origine);
    dir_origine = dir_courant = nullptr;
    return 0;
}

// The tree keeps ownership; the pointer is good until desaloue_liste, which loading another tree
// also calls.
dir_list* get_dir_origine(void) { return dir_origine; }
dir_list* get_dir_courant(void) { return dir_courant; }

// ---- Files of a directory.

int verifie_dir_non_vide(const char* repertoire, int* non_vide)
{
    *non_vide = 0;
    DIR* d = opendir(repertoire);
    if (!d)
        return 1;
    while (dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) {
            *non_vide = 1;
            break;
        }
    }
    closedir(d);
    // An empty directory and one that cannot be opened both return 1, with non_vide at 0. Hidden
    // entries count.
    return *non_vide ? 0 : 1;
}

// premier receives the first regular file in reading order, cut to DIR_TAILLE_NOM - 1 characters.
// Returns 1 when there is none or the directory cannot be read.
int exist_fichier(const char* repertoire, int* nombre, char* premier)
{
    *nombre = 0;
    premier[0] = 0;
    std::vector<std::string> noms;
    if (!liste_noms(repertoire, "", noms))
        return 1;
    for (const std::string& n : noms) {
        std::string p;
        if (!chemin(repertoire, n.c_str(), p))
            continue;
        struct stat s;
        if (stat(p.c_str(), &s) != 0 || !S_ISREG(s.st_mode))
            continue;
        if (*nombre == 0) {
            const size_t l = std::min<size_t>(n.size(), DIR_TAILLE_NOM - 1);
            memcpy(premier, n.data(), l);
            premier[l] = 0;
        }
        // The count stops at 2, which therefore means two or more.
        if (++*nombre == 2)
            break;
    }
    return *nombre > 0 ? 0 : 1;
}

namespace {

bool chemin_sys(const char* repertoire, const char* nom, std::string& p)
{
    std::vector<char> r(strlen(repertoire ? repertoire : "") + 1);
    str_trim(r.data(), repertoire ? repertoire : "");
    p = r.data();
    // An empty directory gets no '/', which leaves the name relative to the current directory
    // instead of the root.
    if (!p.empty() && p.back() != '/')
        p += '/';
    p += nom ? nom : "";
    return true;
}

}  // namespace

// The size is given as a double, which holds exactly values well beyond the 32 bits kept in the
// tree nodes.
int get_systaille_fic(const char* repertoire, const char* nom, double* taille)
{
    *taille = 0;
    std::string p;
    chemin_sys(repertoire, nom, p);
    struct stat s;
    if (stat(p.c_str(), &s) != 0)
        return 1;
    *taille = static_cast<double>(s.st_size);
    return 0;
}

int get_sysdate_fic(const char* repertoire, const char* nom, uint32_t* date, uint16_t* heure)
{
    std::string p;
    chemin_sys(repertoire, nom, p);
    return date_fichier(p.c_str(), date, heure);
}

// Subdirectories stay, and their presence makes the status 1.
int detruit_tous_fichiers(const char* repertoire) { return fct_system(11, repertoire, "*", "", ""); }

// The cursor must stand on the node of repertoire, and it is back there on return; the recursion
// depends on this.
int detruit_un_repertoire(const char* repertoire)
{
    if (get_1er_fils() == 0) {
        do {
            char p[DIR_TAILLE_CHEMIN];
            // In this loop `continue` goes to the get_frere test, so a path that is too long only
            // skips that child.
            if (get_dir_comp(p) != 0)
                continue;
            // A link goes with the files of its directory; what it points to stays.
            if (!lien(p))
                detruit_un_repertoire(p);
        } while (get_frere() == 0);
        // The loop ends on the last child; this brings the cursor back to the node it started
        // from.
        get_pere();
    }
    // Files go after the subdirectories and before the rmdir, which accepts only an empty
    // directory. Earlier failures show up there, as the directory is then not empty.
    detruit_tous_fichiers(repertoire);
    return fct_system(4, repertoire, "", "", "");
}

int detruit_repertoires(const char* repertoire)
{
    // The tree is read in full before anything is removed: if one directory cannot be read,
    // nothing is deleted.
    if (creer_arbo_dir(repertoire, 1) == 0) {
        char p[DIR_TAILLE_CHEMIN];
        // Loading left the cursor on the root, where detruit_un_repertoire needs it.
        if (get_dir_comp(p) == 0)
            detruit_un_repertoire(p);
    }
    // The nodes now describe directories that may be gone. The return value is 0 whatever
    // happened, so a caller has to look at the disk to know the outcome.
    desaloue_liste();
    return 0;
}
