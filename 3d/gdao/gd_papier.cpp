// Paper formats ("FMT|name|d1|d2", millimetres) and scales ("ECH|num|den") of "RES_GDAO.DAT" in
// the data directory: the panel's two choice lists, and a chosen entry turned into state values.
// The position after the last counted line of a kind is the free choice.
#include "gd_papier.h"

#include "ba_sta.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "io_fic.h"
#include "io_pan.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

const char* const FICHIER = "RES_GDAO.DAT";
constexpr int TAILLE_CHOIX = 30;

int nb_choix_fmt = 0;
int nb_choix_ech = 0;

// Every trimmed line of the file in order (a last line without its end too); false when the file
// cannot be opened or read (a directory of that name opens but does not read). lit returns false
// to stop.
bool lit_lignes(const std::function<bool(char*)>& lit)
{
    FILE* f = nullptr;
    if (ftext_open(&f, sstate[5], FICHIER, MODE_FIC_R) != 0 || !f)
        return false;
    char ligne[TAILLE_LIGNE_TEXTE];
    for (;;) {
        int longueur = 0;
        ligne[0] = 0;
        const int fin = ftext_lec_len(f, ligne, &longueur);
        ligne[TAILLE_LIGNE_TEXTE - 1] = 0;
        if (fin == 0 && ligne[0] == 0)
            break;
        str_trim(ligne, ligne);
        if (ligne[0] != 0 && ligne[0] != '#' && !lit(ligne))
            break;
        if (fin == 0)
            break;
    }
    const bool lu = !ferror(f);
    ftext_close(f);
    return lu;
}

bool est(const char* ligne, const char* cle) { return strncmp(ligne, cle, 3) == 0; }

// Positions of the first n bars, each after the one before; false when one is missing.
bool barres(char* ligne, int n, char** b)
{
    char* p = ligne;
    for (int i = 0; i < n; i++) {
        p = strchr(p, '|');
        if (!p)
            return false;
        b[i] = p++;
    }
    return true;
}

// A whole number as atoi reads it: blanks, a sign, then at least one digit.
bool entier(const char* t, int* v)
{
    const char* p = t;
    while (*p == ' ')
        p++;
    if (*p == '+' || *p == '-')
        p++;
    if (!isdigit(static_cast<unsigned char>(*p)))
        return false;
    *v = atoi(t);
    return true;
}

// The numerator and denominator of a scale line; false when it is malformed (a bar missing, a
// field that is not a number, a zero denominator).
bool fraction(char* ligne, int* num, int* den)
{
    char* b[2];
    if (!barres(ligne, 2, b))
        return false;
    char n[TAILLE_LIGNE_TEXTE];
    snprintf(n, sizeof n, "%.*s", static_cast<int>(b[1] - b[0] - 1), b[0] + 1);
    return entier(n, num) && entier(b[1] + 1, den) && *den != 0;
}

// Reads the list of one kind into the choice item, applies the chosen line, and adds the free
// choice last.
int maj_combo(const char* cle, int* nb_choix, int item, int (*applique)(char*, int), int (*libre)(int),
              bool (*entree)(char*, char*), int lect)
{
    *nb_choix = 0;
    LISTE_CHAINE liste;
    init_liste_chaine(TAILLE_CHOIX, &liste);
    bool applique_une = false;
    const bool ouvert = lit_lignes([&](char* ligne) {
        if (!est(ligne, cle))
            return true;
        ++*nb_choix;
        char texte[TAILLE_LIGNE_TEXTE];
        if (entree(ligne, texte))
            ajoute_liste_chaine(texte, &liste);
        if (*nb_choix == istate[item] && applique(ligne, lect) == 1)
            applique_une = true;
        return true;
    });
    if (!ouvert) {
        desalloue_liste_chaine(&liste);
        return 1;
    }
    char texte[256] = "";
    litmess(209, 9, texte);
    ajoute_liste_chaine(texte, &liste);
    change_choix_item(3, item, liste.nc, liste.lc);
    if (!applique_une)
        libre(lect);
    desalloue_liste_chaine(&liste);
    return 0;
}

// Applies the chosen line of one kind; the free choice when none applies.
int maj_choix(const char* cle, int nb_choix, int item, int (*applique)(char*, int), int (*libre)(int), int lect)
{
    bool applique_une = false;
    if (istate[item] >= 1 && nb_choix >= istate[item]) {
        int n = 0;
        if (!lit_lignes([&](char* ligne) {
                if (!est(ligne, cle) || ++n != istate[item])
                    return true;
                applique_une = applique(ligne, lect) == 1;
                return false;
            }))
            return 1;
    }
    if (!applique_une)
        libre(lect);
    return 0;
}

bool nom_format(char* ligne, char* nom)
{
    char* b[2];
    if (!barres(ligne, 2, b))
        return false;
    snprintf(nom, TAILLE_LIGNE_TEXTE, "%.*s", static_cast<int>(b[1] - b[0] - 1), b[0] + 1);
    return true;
}

bool texte_echelle(char* ligne, char* texte)
{
    int num = 0, den = 0;
    char* b[2];
    if (!fraction(ligne, &num, &den) || !barres(ligne, 2, b))
        return false;
    char n[TAILLE_LIGNE_TEXTE], d[TAILLE_LIGNE_TEXTE];
    snprintf(n, sizeof n, "%.*s", static_cast<int>(b[1] - b[0] - 1), b[0] + 1);
    snprintf(d, sizeof d, "%s", b[1] + 1);
    snprintf(texte, TAILLE_LIGNE_TEXTE, "%.120s / %.120s", n, d);
    return true;
}

}  // namespace

int gd_maj_combo_fmt_papier(int lect)
{
    return maj_combo("FMT", &nb_choix_fmt, 195, gd_affecte_dim_papier, gd_affecte_dim_papier_libre, nom_format, lect);
}

int gd_maj_dim_fmt_papier(int lect)
{
    return maj_choix("FMT", nb_choix_fmt, 195, gd_affecte_dim_papier, gd_affecte_dim_papier_libre, lect);
}

int gd_affecte_dim_papier(char* ligne, int lect)
{
    char* b[3];
    if (!barres(ligne, 3, b))
        return 0;
    char t1[TAILLE_LIGNE_TEXTE], t2[TAILLE_LIGNE_TEXTE];
    snprintf(t1, sizeof t1, "%.*s", static_cast<int>(b[2] - b[1] - 1), b[1] + 1);
    snprintf(t2, sizeof t2, "%s", b[2] + 1);
    double d1 = 0, d2 = 0;
    str_atof(t1, &d1);
    str_atof(t2, &d2);
    const double s = d1 < d2 ? d1 : d2, l = d1 < d2 ? d2 : d1;
    rstate[RS_HAUTEUR_PAPIER] = (istate[IS_ORIENTATION_PAPIER] == 2 ? s : l) * rstate[RS_COEF_UNITE];
    rstate[RS_LARGEUR_PAPIER] = (istate[IS_ORIENTATION_PAPIER] == 2 ? l : s) * rstate[RS_COEF_UNITE];
    gd_reaff_dim_papier(lect, 0);
    return 1;
}

int gd_affecte_dim_papier_libre(int lect)
{
    istate[IS_CHOIX_FORMAT_PAPIER] = nb_choix_fmt + 1;
    gd_reaff_dim_papier(lect, 1);
    return 0;
}

int gd_reaff_dim_papier(int lect, int acti)
{
    for (int r : {192, 193}) {
        change_activite_un_item_panels(4, r, acti);
        if (!lect)
            reaffiche_un_item_panels(4, r);
    }
    return 0;
}

int gd_maj_combo_echelle(int lect)
{
    return maj_combo("ECH", &nb_choix_ech, 270, gd_affecte_echelle, gd_affecte_echelle_libre, texte_echelle, lect);
}

int gd_maj_echelle(int lect)
{
    return maj_choix("ECH", nb_choix_ech, 270, gd_affecte_echelle, gd_affecte_echelle_libre, lect);
}

int gd_affecte_echelle(char* ligne, int lect)
{
    int num = 0, den = 0;
    if (!fraction(ligne, &num, &den))
        return 0;
    istate[IS_ECHELLE_FEUILLE_NUM] = num;
    istate[IS_ECHELLE_FEUILLE_DEN] = den;
    gd_reaff_echelle(lect, 0);
    return 1;
}

int gd_affecte_echelle_libre(int lect)
{
    istate[IS_CHOIX_ECHELLE_PAPIER] = nb_choix_ech + 1;
    gd_reaff_echelle(lect, 1);
    return 0;
}

int gd_reaff_echelle(int lect, int acti)
{
    for (int i : {268, 269}) {
        change_activite_un_item_panels(3, i, acti);
        if (!lect)
            reaffiche_un_item_panels(3, i);
    }
    return 0;
}

int info_vocab(int, int, int, int, char* nom_bdd, char* nom_ver, char* nom_voc)
{
    nom_bdd[0] = nom_ver[0] = nom_voc[0] = 0;
    return 0;
}

int info_fenetre(int, int, int, int, char* nom_fen)
{
    nom_fen[0] = 0;
    return 0;
}
