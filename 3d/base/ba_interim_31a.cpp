// Interim file listing, child process and printer description: the listing reads the directory
// in the order the system gives, the child runs with fork and exec, and the one printer
// described are the default device file's "STANDARD" (640, 480, 1, 96, no page break) and
// those a test describes. Listed in
// doc/interim.md.
#include "ba_interim_31a.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Entree {
    std::string nom;
    uint32_t date = 0;
    uint16_t heure = 0;
    uint32_t taille = 0;
};

std::vector<Entree> liste;
size_t courant = 0;

bool filtre_garde(const char* nom, const char* filtre)
{
    if (!filtre || !filtre[0] || strcmp(filtre, "*") == 0) return true;
    const char* p = strrchr(nom, '.');
    return p && strcmp(p + 1, filtre) == 0;
}

}  // namespace

int appel_system(const char* programme, const char* const* arguments)
{
    std::vector<char*> argv{const_cast<char*>(programme)};
    for (const char* const* a = arguments; a && *a; ++a) argv.push_back(const_cast<char*>(*a));
    argv.push_back(nullptr);
    fflush(nullptr);
    pid_t p = fork();
    if (p < 0) return -1;
    if (p == 0) {
        execvp(programme, argv.data());
        _exit(127);
    }
    int etat = 0;
    while (waitpid(p, &etat, 0) < 0)
        if (errno != EINTR) return -1;
    if (!WIFEXITED(etat)) return -1;
    return WEXITSTATUS(etat) == 127 ? -1 : WEXITSTATUS(etat);
}

int creer_liste_fic(const char* repertoire, const char* filtre)
{
    liste.clear();
    liste.push_back({});
    courant = 0;
    std::string base = repertoire;
    if (base.size() > 1 && base.back() == '/') base.pop_back();
    DIR* d = opendir(base.empty() ? "/" : base.c_str());
    if (!d) return 1;
    while (dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..") || !filtre_garde(e->d_name, filtre)) continue;
        std::string chemin = base + "/" + e->d_name;
        struct stat s;
        if (stat(chemin.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) continue;
        Entree n;
        n.nom = e->d_name;
        n.taille = uint32_t(s.st_size);
        struct tm t;
        if (localtime_r(&s.st_mtime, &t)) {
            n.date = uint32_t(t.tm_year * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday);
            n.heure = uint16_t(t.tm_hour * 100 + t.tm_min);
        }
        liste.push_back(n);
    }
    closedir(d);
    return 0;
}

int get_1er_fils(void)
{
    if (courant != 0 || liste.size() < 2) return 1;
    courant = 1;
    return 0;
}

int get_frere(void)
{
    if (courant == 0 || courant + 1 >= liste.size()) return 1;
    ++courant;
    return 0;
}

int get_nom_dir(char* nom)
{
    snprintf(nom, 256, "%s", courant < liste.size() ? liste[courant].nom.c_str() : "");
    return 0;
}

int get_date_fic(uint32_t* date, uint16_t* heure)
{
    *date = courant < liste.size() ? liste[courant].date : 0;
    *heure = courant < liste.size() ? liste[courant].heure : 0;
    return 0;
}

int get_taille_fic(uint32_t* taille)
{
    *taille = courant < liste.size() ? liste[courant].taille : 0;
    return 0;
}

int desaloue_liste(void)
{
    liste.clear();
    courant = 0;
    return 0;
}

namespace {
struct Imprimante {
    std::string nom;
    int saut;
};
std::vector<Imprimante> imprimantes{{"STANDARD", 0}};
}  // namespace

int interim_imprimante(int k, const char* nom, int saut_page)
{
    if (k < 1) return 1;
    if (size_t(k) > imprimantes.size()) imprimantes.resize(size_t(k), {"", 0});
    imprimantes[size_t(k - 1)] = {nom, saut_page};
    return 0;
}

int recup_param_imp(int k, char* nom, double* p1, double* p2, double* p3, double* p4, int* i0, int* i1)
{
    if (k < 1 || size_t(k) > imprimantes.size() || imprimantes[size_t(k - 1)].nom.empty()) return 108;
    snprintf(nom, 80, "%s", imprimantes[size_t(k - 1)].nom.c_str());
    *p1 = 640;
    *p2 = 480;
    *p3 = 1;
    *p4 = 96;
    *i0 = 0;
    *i1 = imprimantes[size_t(k - 1)].saut;
    return 0;
}
