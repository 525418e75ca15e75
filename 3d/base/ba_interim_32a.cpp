// Interim file commands and a flat directory listing until the system commands and directory
// trees are written; listed in doc/interim.md.
#include "ba_interim_32a.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ba_fic.h"
#include "ba_str.h"

namespace {

// A null directory gives the bare name, and a directory already ending in a slash gets no second
// one: "/tmp" with "a.txt" gives "/tmp/a.txt".
std::string chemin(const char* repertoire, const char* nom)
{
    char rep[TAILLE_NOM_FIC];
    snprintf(rep, sizeof rep, "%s", repertoire ? repertoire : "");
    str_trim(rep, rep);
    std::string p = rep;
    if (!p.empty() && p.back() != '/')
        p += '/';
    return p + (nom ? nom : "");
}

// Runs the program with its arguments one by one, no command interpreter.
int lance(const std::vector<std::string>& args)
{
    // These pointers borrow the strings of args, which must stay unchanged until execvp has taken
    // them.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        execvp(argv[0], argv.data());
        // _exit leaves the child without flushing the stdio buffers copied from the parent, which
        // would print pending output twice.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR retries; otherwise the child would stay unreaped.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (!WIFEXITED(status))
        return -1;
    // Status 127 is what the child gives when execvp fails, so it becomes -1; other exit codes
    // pass through, 0 being success.
    return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

// One listing shared by the functions below: courant indexes liste, and -1 means that no entry is
// selected.
std::vector<std::string> liste;
int courant = -1;

}  // namespace

// Codes 5 and 10 both move; 11 uses only the first path, and a file already absent still counts as
// success. The "--" keeps a name starting with a dash from being read as an option.
int fct_system(int code, const char* repertoire1, const char* nom1, const char* repertoire2,
               const char* nom2)
{
    const std::string p1 = chemin(repertoire1, nom1), p2 = chemin(repertoire2, nom2);
    switch (code) {
    case 2: return lance({"cp", "--", p1, p2});
    case 5:
    case 10: return lance({"mv", "--", p1, p2});
    case 11: return lance({"rm", "-f", "--", p1});
    default: printf("fct_system : Commande inconnue \n"); return -1;
    }
}

int get_systaille_fic(const char* repertoire, const char* nom, double* taille)
{
    struct stat st;
    if (stat(chemin(repertoire, nom).c_str(), &st) != 0) {
        *taille = 0;
        return 1;
    }
    *taille = static_cast<double>(st.st_size);
    return 0;
}

// Must run before get_1er_fils; get_frere then advances and get_nom_dir reads the current name. A
// failed opendir returns 1 and leaves the list empty.
int creer_liste_fic(const char* repertoire, const char* extension)
{
    liste.clear();
    courant = -1;
    std::string base = repertoire && repertoire[0] ? repertoire : "/";
    DIR* d = opendir(base.c_str());
    if (!d)
        return 1;
    const std::string filtre = extension ? extension : "";
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..")
            continue;
        struct stat st;
        if (stat(chemin(base.c_str(), n.c_str()).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // The extension is given without its dot and compared with what follows the last one:
        // "a.tar.gz" passes for "gz", not for "tar.gz".
        if (!filtre.empty() && filtre != "*") {
            auto point = n.rfind('.');
            if (point == std::string::npos || n.substr(point + 1) != filtre)
                continue;
        }
        liste.push_back(n);
    }
    closedir(d);
    // readdir promises no order, so sorting makes the walk repeatable.
    std::sort(liste.begin(), liste.end());
    return 0;
}

int get_1er_fils(void)
{
    if (liste.empty())
        return 1;
    courant = 0;
    return 0;
}

// At the end it returns 1 and the last entry stays selected.
int get_frere(void)
{
    if (courant < 0 || courant + 1 >= static_cast<int>(liste.size()))
        return 1;
    ++courant;
    return 0;
}

int get_nom_dir(char* nom)
{
    nom[0] = '\0';
    if (courant >= 0 && courant < static_cast<int>(liste.size()))
        snprintf(nom, TAILLE_NOM_FIC, "%s", liste[courant].c_str());
    return 0;
}

int desaloue_liste(void)
{
    liste.clear();
    courant = -1;
    return 0;
}

#include "ba_interim.h"
#include "bd_geo.h"

// Here 1 means success and 0 failure, unlike the listing functions above. The result of fclose
// counts because buffered text may only reach the disk there.
int ecrit_bdd_asc(const char* repertoire, const char* nom, const char* nom_logique)
{
    if (interim_echec("ecrit_bdd_asc"))
        return 0;
    FILE* f = fopen(chemin(repertoire, nom).c_str(), "w");
    if (!f)
        return 0;
    fprintf(f, "ASCII %s %d\n", nom_logique, dernier_elt());
    return fclose(f) == 0 ? 1 : 0;
}
