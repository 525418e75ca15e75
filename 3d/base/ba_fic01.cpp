// File names, file helpers by directory and name, temporary names and the directory table.
#include "ba_fic.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "agc.h"
#include "ba_sta.h"
#include "bd_bin.h"
#include "bd_geo.h"
#include "bd_pro.h"
#include "bd_tra.h"
#include "bd_unx.h"
#include "bd_uti.h"
#include "x11_ini.h"
#include "x11_sys.h"

namespace {

// Cuts s to taille - 1 characters and ends it with a zero, so a destination of taille bytes is
// never overrun and a long name is shortened without notice. taille must be at least 1, because
// taille - 1 on an unsigned zero wraps to a huge length.
void copie(char* sortie, const std::string& s, size_t taille = TAILLE_NOM_FIC)
{
    size_t n = s.size() < taille - 1 ? s.size() : taille - 1;
    memcpy(sortie, s.data(), n);
    sortie[n] = 0;
}

// Trims blanks only; tabs stay, which is why lire_fic_vekdir turns them into blanks before it
// trims again. Text made only of blanks comes back empty.
std::string rogne(const std::string& s)
{
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::string majuscules(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool contient(const std::string& s, const char* mot) { return s.find(mot) != std::string::npos; }

// A directory given by the name is made absolute from the default one.
std::string absolu(const std::string& rep, const char* rep_defaut)
{
    if (!rep.empty() && rep[0] == '/')
        return rep;
    // A null default directory counts as empty, and the root gets no second slash: "sub" gives
    // "/data/sub" from "/data", and "/sub" from "/".
    std::string d = rep_defaut ? rep_defaut : "";
    return d + (d == "/" ? "" : "/") + rep;
}

// The order matters, since genre_zone returns the first word found anywhere in the line. A word
// that contains another must come before it: TOOLMAT before TOOL, PTPFILE before PTP, MACRO-CYC
// before MACRO. The words marked 999 share one kind, so a search for 999 takes entries from all
// their areas.
const struct {
    const char* mot;
    int genre;
} mots_zone[] = {
    {"ZORSYS", 1},   {"DATA", 2},     {"INIT", 3},      {"TOOLMAT", 4},  {"RESSOURCE", 5},
    {"MESSAGE", 6},  {"ASCII", 7},    {"FICHE", 12},    {"PROCESS", 13}, {"PANELMENU", 15},
    {"TOOL", 17},    {"CONFIG", 18},  {"ICON", 21},     {"MACHINE", 22}, {"FONT", 33},
    {"DEVICE", 35},  {"TMP", 48},     {"MATER", 49},    {"TEXTUR", 50},  {"COUCHE", 51},
    {"COULEUR", 52}, {"SYMB", 61},    {"HUIS", 62},     {"IMAG", 83},    {"INTERFACE", 88},
    {"EQUIV", 93},   {"TRANS", 100},  {"FORME", 999},   {"PTPFILE", 999}, {"PTP", 999},
    {"MACRO-CYC", 999}, {"MACRO", 999}, {"DEMO", 999},  {"CNC", 999},    {"BRUT", 999},
};

// The kind an AREA line names; -1 for none, which selects no kind.
int genre_zone(const std::string& ligne)
{
    for (const auto& m : mots_zone)
        if (contient(ligne, m.mot))
            return m.genre;
    return -1;
}

// Indexed by the genre of nomfic_temporaire, with entry 0 for a genre outside 1 to 8. Adding an
// extension means widening that range test as well.
const char* const extensions[] = {".TMP", ".LS", ".HC", ".PL", ".INT", ".SRF", ".QK", ".ALT", ".sat"};

// The position of the word "alias" or "ALIAS" standing between blanks, or npos.
size_t mot_alias(const std::string& s)
{
    for (const char* mot : {"alias", "ALIAS"}) {
        for (size_t p = s.find(mot); p != std::string::npos; p = s.find(mot, p + 1)) {
            bool avant = p == 0 || s[p - 1] == ' ' || s[p - 1] == '\t';
            // Both spellings are five letters long; extrait_noms relies on the same length to find
            // the text after the word.
            size_t fin = p + 5;
            bool apres = fin == s.size() || s[fin] == ' ' || s[fin] == '\t';
            if (avant && apres)
                return p;
        }
    }
    return std::string::npos;
}

// Returns null when the table cannot be opened. The caller owns the handle and closes it with
// ftext_close.
FILE* ouvre_table()
{
    char rep[TAILLE_NOM_FIC], nom[TAILLE_NOM_FIC];
    get_nom_vekdir(rep, nom);
    FILE* f = nullptr;
    return ftext_open(&f, rep, nom, MODE_FIC_R) == 0 ? f : nullptr;
}

// Walks the table's entries of a kind, from the given in-area flag, until `trouve` answers true
// for a logical name and physical path. 1 when one was, else 0.
template <class F>
int parcourt_table(int genre, int dans_zone, bool force, F trouve)
{
    FILE* f = ouvre_table();
    if (!f)
        return 0;
    int table = 1, libre = 0;
    // Reading the status also consumes the two header lines, so the walk below starts on the first
    // entry or AREA line. A table without both status lines is not walked, even with force; force
    // only overrides a table that is switched off.
    if (get_status_vekdir(f, &table, &libre) != 0 || (!table && !force)) {
        ftext_close(f);
        return 0;
    }
    char ligne[VEKDIR_TAILLE_LIGNE];
    int resultat = 0;
    while (lire_fic_vekdir(f, ligne) == 1) {
        test_flag_section(f, ligne, genre, &dans_zone);
        // test_flag_section empties the line when the file ends right after an AREA line, and
        // there is then no entry left to read.
        if (!ligne[0])
            break;
        // The starting flag decides what happens to entries placed before the first AREA line: 1
        // takes them for any kind, 0 skips them.
        if (dans_zone != 1)
            continue;
        char logique[VEKDIR_LONG_LOGIQUE + 1], physique[TAILLE_NOM_FIC];
        // An entry whose environment variable is unset or too long is passed over, and the walk
        // goes on with the next one.
        if (extrait_noms(ligne, genre, logique, physique) != 0)
            continue;
        if (trouve(logique, physique)) {
            resultat = 1;
            break;
        }
    }
    ftext_close(f);
    return resultat;
}

}  // namespace

// Copies source[premier] to source[dernier], both included, stopping early at the end of the text:
// "ABCDEF" from 1 to 3 gives "BCD". The result is written from destination[decalage] on, so the
// destination needs decalage plus the copied length plus one byte for the zero.
int scopy(const char* source, int premier, int dernier, char* destination, int decalage)
{
    int n = 0;
    for (int i = premier; i <= dernier && source[i]; ++i)
        destination[decalage + n++] = source[i];
    destination[decalage + n] = 0;
    return 0;
}

int compose_nom(const char* unite, const char* repertoire, const char* fichier, char* sortie)
{
    std::string s = std::string(unite) + repertoire;
    if (fichier[0]) {
        // A one-character directory other than "." is taken as the root and gets no slash: "/"
        // with "A" gives "/A", while "." gives "./A" and "/usr" gives "/usr/A". With an empty
        // fichier the result is just unit and directory.
        bool racine = strlen(repertoire) == 1 && repertoire[0] != '.';
        if (!racine)
            s += '/';
        s += fichier;
    }
    copie(sortie, s);
    return 0;
}

// Splits nom into unit (up to and including the first ':'), directory and file, filling what is
// absent from the defaults. With default directory "/home", "sub/A.DAT" gives "/home/sub" and
// "A.DAT". The three outputs are written even when the returned code is not 0.
int decomp_fic(const char* unite_defaut, const char* rep_defaut, const char* nom, char* unite,
               char* repertoire, char* fichier)
{
    const std::string n = nom;
    const size_t a = n.find(':');
    const bool avec_unite = a != std::string::npos;
    std::string u = avec_unite ? n.substr(0, a + 1) : std::string(unite_defaut);
    const size_t debut = avec_unite ? a + 1 : 0;
    // A slash that belongs to the unit part does not separate a directory. In "a/b:c" the slash at
    // 1 lies before debut = 4, so the file is "c", the directory is "/", and the slash left in the
    // unit gives code 1.
    size_t b = n.rfind('/');
    if (b != std::string::npos && b < debut)
        b = std::string::npos;

    std::string rep, fic;
    if (b != std::string::npos) {
        // With the slash at the very start of the path, as in "/A", the directory text would be
        // empty and absolu would fall back on the default one, so the root is set directly.
        rep = b == debut ? std::string("/") : absolu(n.substr(debut, b - debut), rep_defaut);
        fic = n.substr(b + 1);
    } else {
        // A name with a unit but no slash is placed at the root of that unit, not in the default
        // directory.
        rep = avec_unite ? std::string("/") : std::string(rep_defaut);
        fic = n.substr(debut);
    }
    // A name ending in '/' has no file part; the ':' marks it so that the test below returns code
    // 3.
    if (!n.empty() && n.back() == '/')
        fic = ":";
    fic = rogne(fic);

    // 1 stands for a bad unit, 2 for a bad directory, 3 for a bad file. The tests run in that
    // order and the last one that fails wins.
    int code = 0;
    if (contient(u, "/"))
        code = 1;
    if (contient(rep, ":"))
        code = 2;
    if (fic.empty() || contient(fic, "/") || contient(fic, ":"))
        code = 3;
    copie(unite, u);
    copie(repertoire, rep);
    copie(fichier, fic);
    return code;
}

// Same splitting as decomp_fic, but the whole path is the directory. After a unit the path is
// taken from the root, so "u:dir" gives "/dir"; without one, a relative path starts at rep_defaut
// and an empty one becomes rep_defaut itself.
int decomp_dir(const char* unite_defaut, const char* rep_defaut, const char* nom, char* unite,
               char* repertoire)
{
    const std::string n = nom;
    const size_t a = n.find(':');
    const bool avec_unite = a != std::string::npos;
    std::string u = avec_unite ? n.substr(0, a + 1) : std::string(unite_defaut);
    std::string rep = avec_unite ? n.substr(a + 1) : n;
    if (avec_unite) {
        if (rep.empty() || rep[0] != '/')
            rep = "/" + rep;
    } else if (rep.empty()) {
        rep = rep_defaut;
    } else {
        rep = absolu(rep, rep_defaut);
    }
    int code = 0;
    if (contient(u, "/"))
        code = 1;
    // A trailing slash is refused with code 2, except for the root alone.
    if (contient(rep, ":") || (rep.size() > 1 && rep.back() == '/'))
        code = 2;
    copie(unite, u);
    copie(repertoire, rep);
    return code;
}

// Replaces each character other than ASCII letters, digits, '-', '_' and '.' by '_', and returns 1
// when at least one was replaced: "a b.c" gives "a_b.c" and 1. Slashes are replaced too, so it
// takes a bare file name, not a path.
int nom_fic_ok(const char* nom, char* sortie)
{
    int change = 0;
    size_t i = 0;
    for (; nom[i] && i < TAILLE_NOM_FIC - 1; ++i) {
        char c = nom[i];
        bool bon = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '_' || c == '.';
        sortie[i] = bon ? c : '_';
        change |= !bon;
    }
    sortie[i] = 0;
    return change;
}

// Finds the first PATH directory in which programme is readable and returns it with a trailing
// slash. The result is 0 in every case; an empty sortie is the only sign that nothing was found.
int getdirprog(const char* programme, char* sortie)
{
    sortie[0] = 0;
    const char* chemin = getenv("PATH");
    if (!chemin || !programme[0])
        return 0;
    std::string p = chemin;
    size_t debut = 0;
    // The bound is inclusive so that debut can stand just past a final ':'. After the last element
    // debut becomes size + 1, which ends the loop.
    while (debut <= p.size()) {
        size_t fin = p.find(':', debut);
        if (fin == std::string::npos)
            fin = p.size();
        std::string rep = p.substr(debut, fin - debut);
        if (!rep.empty()) {
            if (rep.back() != '/')
                rep += '/';
            std::string fic = rep + programme;
            if (access(fic.c_str(), R_OK) == 0) {
                copie(sortie, rep);
                return 0;
            }
        }
        debut = fin + 1;
    }
    return 0;
}

// The backslash is tried only when there is no '/'. The directory keeps its final separator, like
// the one getdirprog supplies when the path is a bare program name.
int recupmain_dir_prog(const char* chemin, char* repertoire, char* programme)
{
    std::string c = chemin;
    size_t p = c.rfind('/');
    if (p == std::string::npos)
        p = c.rfind('\\');
    if (p == std::string::npos) {
        copie(programme, c);
        return getdirprog(programme, repertoire);
    }
    copie(repertoire, c.substr(0, p + 1));
    copie(programme, c.substr(p + 1));
    return 0;
}

int str_ajust_adresse(char*) { return 0; }

int nomfic_temporaire(const char*, int numero, int genre, char* sortie)
{
    sortie[0] = 0;
    char travail[TAILLE_NOM_FIC];
    // The path itself is not used; the call only checks that the working directory can be
    // obtained.
    if (init_path(travail) != 0)
        return 1;
    const char* ext = genre >= 1 && genre <= 8 ? extensions[genre] : extensions[0];
    // Number 42 with genre 2 gives "00042.HC". Only the name is built here: no file is tested or
    // created.
    snprintf(sortie, TAILLE_NOM_FIC, "%05d%s", numero, ext);
    return 0;
}

namespace {
// Kept between calls, so each search resumes after the last number tried instead of starting again
// from names already taken.
int compteur_tmp = 0;
}

// Reserves a temporary name by creating an empty file in repertoire, and returns the name without
// its directory. The file stays on disk, so the caller has to reuse or delete it. 1 means the name
// could not be built, 2 that the address or the creation failed or that the numbers ran out.
int nomfic_tmp(const char* repertoire, char* sortie, int genre)
{
    sortie[0] = 0;
    bool reparti = false;
    for (;;) {
        int avant = compteur_tmp++;
        // Numbers run from 1 to 32767. The first time the limit is met the count restarts at 1, to
        // reuse numbers freed since; a second time in the same call ends the search.
        if (avant >= 32767) {
            if (reparti)
                return 2;
            reparti = true;
            compteur_tmp = 1;
        }
        char nom[TAILLE_NOM_FIC];
        if (nomfic_temporaire(repertoire, compteur_tmp, genre, nom) != 0)
            return 1;
        char adresse[TAILLE_ADRESSE_FIC];
        if (compose_adresse_fichier(repertoire, nom, adresse) != 0)
            return 2;
        // Created here, exclusively: a name found free is never handed to two callers.
        int fd = ::open(adresse, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            strcpy(sortie, nom);
            return 0;
        }
        // Only a name already taken is worth another number; any other error, such as a missing
        // directory, would come back for each of them.
        if (errno != EEXIST)
            return 2;
    }
}

int get_typebdd(int* types)
{
    *types = agc_type_usinages();
    return *types == 0 ? -1 : 0;
}

int get_nb_caracteristique(int* dernier_element, int* dernier_profil, int* derniere_trajectoire)
{
    *dernier_element = dernier_elt();
    *dernier_profil = dernier_pro();
    *derniere_trajectoire = dernier_tra();
    return 0;
}

int get_version_catal(const char* nom, char* sortie)
{
    char logo[40];
    convert_logo_version(NOV_BDD_PRODUIT, REL_BDD_PRODUIT, logo);
    snprintf(sortie, TAILLE_NOM_FIC, "%-8s %-10s", nom[0] ? nom : "???", logo);
    return 0;
}

int help_version_prg(void)
{
    int version = 0, release = 0;
    char date[16] = "";
    lit_caracs_version(1, &version, &release, date);
    // The version packs two numbers in one: 18002 prints as 18.2.
    printf("%s V:%d.%d R:%d (%s) \n\n", sstate ? sstate[8] : "", version / 1000, version % 1000,
           release, date);
    return 0;
}

int get_bdd_modif(void) { return 1; }

// ---- Directory table.

int lire_fic_vekdir(FILE* fic, char* ligne)
{
    char brute[VEKDIR_TAILLE_LIGNE];
    for (;;) {
        int lu = ftext_lec(fic, brute);
        // Text that arrives together with an end code is still handled as a line, so the last one
        // counts even if the reader signals the end with it.
        if (lu != 1 && !brute[0]) {
            ligne[0] = 0;
            return lu;
        }
        std::string s = rogne(brute);
        for (char& c : s)
            if (c == '\t')
                c = ' ';
        s = rogne(s);
        if (!s.empty() && s[0] != '#' && s[0] != '{') {
            copie(ligne, s, VEKDIR_TAILLE_LIGNE);
            return 1;
        }
        if (lu != 1) {
            ligne[0] = 0;
            return lu;
        }
    }
}

int get_status_vekdir(FILE* fic, int* table, int* saisie_libre)
{
    *table = 1;
    *saisie_libre = 0;
    bool vu_table = false, vu_saisie = false;
    char ligne[VEKDIR_TAILLE_LIGNE];
    // The two status lines must be the first two useful lines, in either order. The function
    // returns 1 unless both were seen, and callers then ignore the table.
    for (int i = 0; i < 2; ++i) {
        if (lire_fic_vekdir(fic, ligne) != 1)
            break;
        std::string s = majuscules(ligne);
        if (contient(s, "STATUS") && contient(s, "FILE")) {
            *table = contient(s, "OFF") ? 0 : 1;
            vu_table = true;
        } else if (contient(s, "STATUS") && contient(s, "INPUT")) {
            *saisie_libre = contient(s, "ON") ? 1 : 0;
            vu_saisie = true;
        }
    }
    return vu_table && vu_saisie ? 0 : 1;
}

int get_nom_vekdir(char* repertoire, char* nom)
{
    init_path(repertoire);
    strcpy(nom, "VEKDIR.DAT");
    return 0;
}

// Without a usable, active table the answer is "no table, free input"; the flags read from the
// file replace these defaults only when both status lines are there and the table is on.
int get_input_vekdir(int* table, int* saisie_libre)
{
    *table = 0;
    *saisie_libre = 1;
    FILE* f = ouvre_table();
    if (!f)
        return 0;
    int t = 0, l = 1;
    if (get_status_vekdir(f, &t, &l) == 0 && t) {
        *table = 1;
        *saisie_libre = l;
    }
    ftext_close(f);
    return 0;
}

// Moves past consecutive AREA lines until ligne holds an entry, leaving in dans_zone whether the
// last area crossed is of the wanted kind. Kind 0 leaves the flag as it was, so a walk started
// with 1 takes the entries of all areas.
int test_flag_section(FILE* fic, char* ligne, int genre, int* dans_zone)
{
    while (contient(ligne, "AREA")) {
        if (genre != 0)
            *dans_zone = genre_zone(ligne) == genre ? 1 : 0;
        if (lire_fic_vekdir(fic, ligne) != 1) {
            *dans_zone = 0;
            break;
        }
    }
    return 0;
}

// Replaces each $NAME by its value; with HOME set to "/u/a", "$HOME/x" gives "/u/a/x". A variable
// that is unset, or whose trimmed value reaches 60 characters, adds nothing and sets the code to
// 1, but the rest of the text is still processed.
int traite_var_env(const char* texte, char* sortie)
{
    const std::string t = texte;
    std::string r;
    int code = 0;
    size_t i = 0;
    while (i < t.size()) {
        if (t[i] != '$') {
            r += t[i++];
            continue;
        }
        // The name ends at the first separator or "$", so that "$A$B/x" expands both.
        size_t debut = i + 1;
        size_t fin = t.find_first_of("/\\$", debut);
        if (fin == std::string::npos)
            fin = t.size();
        std::string nom = t.substr(debut, fin - debut);
        char valeur[TAILLE_VARSYSTEME];
        if (getvarsystem(const_cast<char*>(nom.c_str()), valeur) != 0) {
            printf("%s : parameter not set\n", nom.c_str());
            code = 1;
        } else {
            std::string v = rogne(valeur);
            if (v.size() >= 60) {
                printf("%s : parameter too long\n", nom.c_str());
                code = 1;
            } else {
                r += v;
            }
        }
        // Resumes on the separator itself, which is then copied as ordinary text, or on the next
        // '$'.
        i = fin;
    }
    copie(sortie, r);
    return code;
}

// Works in place: the write pointer never passes the read pointer. '/' and '\' count alike and the
// first of a run is kept, so "a//b" becomes "a/b".
int traite_slash_multiple(char* chemin)
{
    char* e = chemin;
    for (const char* l = chemin; *l; ++l) {
        bool sep = *l == '/' || *l == '\\';
        if (sep && e > chemin && (e[-1] == '/' || e[-1] == '\\'))
            continue;
        *e++ = *l;
    }
    *e = 0;
    return 0;
}

int ote_dernier_slash(char* chemin)
{
    size_t n = strlen(chemin);
    // Stops at one character so that the root "/" is not emptied.
    while (n > 1 && chemin[n - 1] == '/')
        chemin[--n] = 0;
    return 0;
}

// Splits "physical alias logical". For "/usr//data/ alias D1" the logical name is "D1" and the
// physical one "/usr/data". Without the alias word, or with nothing after it, the physical text as
// written, variables not expanded, cut to VEKDIR_LONG_LOGIQUE characters, is the logical name too.
int extrait_noms(const char* ligne, int, char* logique, char* physique)
{
    const std::string l = ligne;
    std::string phy, log;
    size_t p = mot_alias(l);
    if (p == std::string::npos) {
        phy = l;
        log = l.substr(0, VEKDIR_LONG_LOGIQUE);
    } else {
        phy = rogne(l.substr(0, p));
        log = rogne(l.substr(p + 5));
        if (log.empty())
            log = phy.substr(0, VEKDIR_LONG_LOGIQUE);
    }
    copie(logique, log, VEKDIR_LONG_LOGIQUE + 1);
    char etendu[TAILLE_NOM_FIC];
    int code = traite_var_env(phy.c_str(), etendu);
    // Slashes are cleaned after the expansion, since a value ending in '/' can create a double
    // one.
    traite_slash_multiple(etendu);
    ote_dernier_slash(etendu);
    copie(physique, etendu, VEKDIR_LONG_PHYSIQUE + 1);
    return code;
}

int get_nom_dir_phy_general(const char* logique, int genre, int force, char* physique)
{
    const std::string cherche = rogne(logique);
    // Set beforehand so that, when the table has no match, physique holds the name asked for and
    // the result 0 tells the two cases apart.
    copie(physique, cherche);
    return parcourt_table(genre, 1, force == 1, [&](const char* log, const char* phy) {
        if (cherche != log)
            return false;
        copie(physique, phy);
        return true;
    });
}

int get_nom_dir_phy(const char* logique, int genre, char* physique)
{
    return get_nom_dir_phy_general(logique, genre, 0, physique);
}

int get_nom_dir_phy_force(const char* logique, int genre, char* physique)
{
    return get_nom_dir_phy_general(logique, genre, 1, physique);
}

int get_nom_dir_log(const char* physique, int genre, char* logique)
{
    const std::string cherche = rogne(physique);
    // As in the opposite search, the caller gets its own text back with result 0 when nothing
    // matches, here cut to the logical length.
    copie(logique, cherche, VEKDIR_LONG_LOGIQUE + 1);
    return parcourt_table(genre, 1, false, [&](const char* log, const char* phy) {
        if (cherche != phy)
            return false;
        copie(logique, log, VEKDIR_LONG_LOGIQUE + 1);
        return true;
    });
}

int get_premier_phy(int genre, char* physique)
{
    // Starts outside any area, so only entries under a matching AREA line count. The first one
    // ends the walk and gets a trailing '/'; when there is none, physique is left untouched.
    return parcourt_table(genre, 0, false, [&](const char*, const char* phy) {
        std::string p = rogne(phy);
        if (!p.empty())
            p += '/';
        copie(physique, p);
        return true;
    });
}

// Trims physique in place and returns 1 when it is empty or not an accessible directory. The final
// slashes are removed only on success.
int test_dir_lp(char* physique, int, const char*)
{
    std::string p = rogne(physique);
    copie(physique, p);
    if (p.empty())
        return 1;
    if (test_dir_zor(physique, 2) != 0)
        return 1;
    ote_dernier_slash(physique);
    return 0;
}

// Tries the input as a physical path of the table, then as a logical name, then as a path with
// variables to expand. The directory finally kept must pass test_dir_lp. An empty input is
// accepted and gives two empty names. logique can receive a whole path, so it needs TAILLE_NOM_FIC
// bytes like physique.
int verif_dir_lp(const char* saisie, int genre, char* logique, char* physique)
{
    const std::string s = rogne(saisie);
    if (s.empty()) {
        logique[0] = physique[0] = 0;
        return 0;
    }
    char log[VEKDIR_LONG_LOGIQUE + 1], phy[TAILLE_NOM_FIC];
    if (get_nom_dir_log(s.c_str(), genre, log) == 1) {
        copie(logique, log);
        copie(physique, s);
    } else if (get_nom_dir_phy(s.c_str(), genre, phy) == 1) {
        copie(physique, phy);
        copie(logique, s);
    } else {
        char etendu[TAILLE_NOM_FIC];
        if (traite_var_env(s.c_str(), etendu) == 0) {
            copie(logique, etendu);
            copie(physique, etendu);
        } else {
            int table = 0, libre = 1;
            get_input_vekdir(&table, &libre);
            copie(physique, s);
            copie(logique, etendu);
            if (!libre)
                return 1;
        }
    }
    return test_dir_lp(physique, genre, logique);
}

// ---- Files by directory and name.

int compose_adr_fic(const char* repertoire, const char* nom, tabchar* sortie)
{
    char adresse[TAILLE_ADRESSE_FIC];
    if (compose_adresse_fichier(repertoire, nom, adresse) != 0)
        return -1;
    return string_alloc(sortie, adresse, static_cast<int>(strlen(adresse)));
}

int test_dir_zor(const char* repertoire, int mode)
{
    char* r = const_cast<char*>(repertoire);
    // Modes 1 and 5 ask for a writable directory, the others for an existing one; the answer is
    // brought down to 0 or 1.
    return (mode == 1 || mode == 5 ? test_directorie_w(r) : test_directorie(r)) == 0 ? 0 : 1;
}

// 0 when the file can be accessed in the mode asked, 1 when not, and the code of compose_adr_fic
// when no address could be built. Only mode 1 tests writing.
int test_fic_zor(const char* repertoire, const char* nom, int mode)
{
    tabchar adresse;
    string_init(&adresse);
    int code = compose_adr_fic(repertoire, nom, &adresse);
    if (code != 0)
        return code;
    int r = (mode == 1 ? test_fichier_w(adresse.str) : test_fichier_r(adresse.str)) == 0 ? 0 : 1;
    string_desalloc(&adresse);
    return r;
}

FILE* fopen_zor(const char* repertoire, const char* nom, int mode)
{
    if (!nom || !nom[0])
        return nullptr;
    return bin_open_fic_global(repertoire, nom, mode);
}

int suppfic_zor(const char* repertoire, const char* nom)
{
    tabchar adresse;
    string_init(&adresse);
    int code = compose_adr_fic(repertoire, nom, &adresse);
    if (code != 0)
        return code;
    // The outcome of the deletion is not passed on: 0 says that the address was built.
    suppfic(adresse.str);
    string_desalloc(&adresse);
    return 0;
}

int test_unite_zor(const char*) { return 0; }

// Reduces each run of separateur to one and returns the new length: "a//b" gives "a/b" and 3.
// sortie needs room for the whole text plus its zero.
int traite_separ_multiple(char separateur, char* sortie, const char* texte)
{
    int n = 0;
    for (const char* c = texte; *c; ++c) {
        if (*c == separateur && n > 0 && sortie[n - 1] == separateur)
            continue;
        sortie[n++] = *c;
    }
    sortie[n] = 0;
    return n;
}

int nettoye_adrs(tabchar* adresse, char separateur)
{
    if (adresse->len < 0)
        return 0;
    std::string net(static_cast<size_t>(adresse->len) + 1, '\0');
    int n = traite_separ_multiple(separateur, net.data(), adresse->str);
    // One final separator is dropped unless it is the whole text: "//a//" is first reduced to
    // "/a/", then n goes from 3 to 2 for "/a". The buffer still holds the separator, so the length
    // passed on is what cuts it.
    if (n > 1 && net[n - 1] == separateur)
        --n;
    return string_realloc(adresse, net.c_str(), n);
}
