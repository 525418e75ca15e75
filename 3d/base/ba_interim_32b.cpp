// Interim piece-file services of the file commands: the ASCII exchange file as its logo and
// element forms, the directory listing, the framing of a window and the top and left views;
// listed in doc/interim.md.
#include "ba_interim_32b.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ba_dem.h"
#include "ba_interim.h"
#include "ba_interim_etat.h"
#include "ba_str.h"
#include "bd_asc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_olg.h"

int ouvre_fichier_interface(FILE** fic, char* adr, char* nom)
{
    *fic = nullptr;
    if (ouvreasci(adr, nom, 2) != 0)
        return 1;
    *fic = fic_asc;
    return 0;
}

int ferme_fichier_interface(FILE*)
{
    return fermeasci();
}

// Reads the logo, the scale and the element forms it knows into new elements.
int lire_bdd_asc(char* adr, char* nom, char* nom_log)
{
    journal_demarrage((std::string("lire_bdd_asc ") + adr + " " + nom).c_str());
    if (interim_echec("lire_bdd_asc") || ouvreasci(adr, nom, 2) != 0)
        return 0;
    char texte[256] = "";
    int version = 0, date = 0;
    int ok = lireascilogo(texte, &version, &date, nom_log) == 0 ? 1 : 0;
    double e[7];
    if (ok && lireasciscale(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], &e[6]) != 0)
        ok = 0;
    for (int r = 0; ok;) {
        int type = 0, couleur = 0, couche = 0;
        double fca[9];
        char t[256];
        r = lireascifca(&type, &couleur, &couche, fca, t);
        if (r != 0) {
            ok = r == 1 ? 1 : 0;
            break;
        }
        raz_elt();
        e_fca(fca);
        const int n = ajoute_elt();
        if (n <= 0) {
            ok = 0;
            break;
        }
        e_type(type, n);
        e_color(couleur, n);
        e_couche(couche, n);
    }
    fermeasci();
    return ok;
}

int ecrit_bdd_asc(char* adr, char* nom, char* nom_log)
{
    journal_demarrage((std::string("ecrit_bdd_asc ") + adr + " " + nom).c_str());
    if (interim_echec("ecrit_bdd_asc") || ouvreasci(adr, nom, 1) != 0)
        return 0;
    int ok = ecritascilogo(0, 0, nom_log) && ecritasciscale(0, 1, 0, 1, 0.0001, 1, 2);
    for (int n = 0; ok && !fin_elt(n); ++n) {
        if (!valid_elt(n) || l_type(n) < 1 || l_type(n) > 6 || !lit_elt(n))
            continue;
        double fca[9];
        l_fca(fca);
        ok = ecritascifca(l_type(n), 0, l_couche(n), fca, "") >= 0;
    }
    if (ok)
        ok = ecritascibot();
    return fermeasci() == 0 && ok ? 1 : 0;
}

namespace {

std::vector<std::string> liste;
size_t position = 0;

}  // namespace

int creer_liste_fic(char* adr, char* pattern)
{
    liste.clear();
    position = 0;
    char motif[512];
    convert_pattern4grep(pattern, motif);
    DIR* d = opendir(adr && adr[0] ? adr : ".");
    if (!d)
        return 1;
    while (dirent* e = readdir(d)) {
        std::string nom = e->d_name;
        if (nom == "." || nom == "..")
            continue;
        struct stat s;
        const std::string chemin = std::string(adr) + "/" + nom;
        if (stat(chemin.c_str(), &s) != 0 || !S_ISREG(s.st_mode))
            continue;
        if (select_file_jocker(nom.data(), motif))
            liste.push_back(nom);
    }
    closedir(d);
    std::sort(liste.begin(), liste.end());
    return 0;
}

int get_1er_fils(void)
{
    position = 0;
    return liste.empty() ? 1 : 0;
}

int get_frere(void)
{
    if (position < liste.size())
        ++position;
    return position < liste.size() ? 0 : 1;
}

int get_nom_dir(char* nom)
{
    snprintf(nom, 256, "%s", position < liste.size() ? liste[position].c_str() : "");
    return 0;
}

int desaloue_liste(void)
{
    liste.clear();
    position = 0;
    return 0;
}

int cadrage_fenetre(int fen, double* xmin, double* xmax, double* ymin, double* ymax)
{
    journal_demarrage((std::string("cadrage_fenetre ") + std::to_string(fen)).c_str());
    *xmin = *xmax = *ymin = *ymax = 0;
    return 0;
}

int cree_vuedessus(void)
{
    journal_demarrage("cree_vuedessus");
    return appel_interim_etat("cree_vuedessus", 0, 0, 0);
}

int cree_vuegauche(void)
{
    journal_demarrage("cree_vuegauche");
    return appel_interim_etat("cree_vuegauche", 0, 0, 0);
}
