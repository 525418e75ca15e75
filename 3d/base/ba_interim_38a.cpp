// Interim bodies of the text and dimension services: canonical forms read from the element
// record, text lengths, line frames and enlarged frames.
#include "ba_interim_38a.h"

#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bdd.h"
#include "gr_fon.h"

#include <cmath>
#include <cstring>

namespace {

// Field k of the special sub-record when it holds values of that type; its count and address.
void *champ_spe(int k, int type, int32_t* nb, int n)
{
    int t = 0;
    void* v = nullptr;
    *nb = 0;
    if (!tes_spe(n) || max_spe(n) <= k || !l_tout_adrspe(1, k, &t, nb, &v, n) || t != type || !v) {
        *nb = 0;
        return nullptr;
    }
    return v;
}

}  // namespace

int lit_fca_texte(int ind, double* fca, int* nb_bit, unsigned char** tab_bit, int* nb_reel, double** tab_reel,
                  int* nb_pnt, double** tab_pnt)
{
    int32_t nb = 0;
    *tab_bit = static_cast<unsigned char*>(champ_spe(0, GLO_OCTET, &nb, ind));
    *nb_bit = nb;
    *tab_reel = static_cast<double*>(champ_spe(1, GLO_REEL8, &nb, ind));
    *nb_reel = nb;
    *tab_pnt = nullptr;
    nb = 0;
    l_adrelt(3, &nb, tab_pnt, ind);
    *nb_pnt = *tab_pnt ? nb : 0;
    int32_t k = 3;
    if (!l_tabfca(3, &k, fca, ind))
        k = 0;
    for (int i = 3 * k; i < 9; i++)
        fca[i] = 0;
    return 0;
}

double calc_long_text(char* text, double hautc, double ratiot, char* font, int flag_cote)
{
    char copie[80];
    const char* t = text;
    if (flag_cote == 1) {
        int j = 0;
        for (const char* p = text; *p && j < 79; p++)
            if (*p != '!')
                copie[j++] = *p;
        copie[j] = 0;
        t = copie;
    }
    double l = 0;
    longueurtexte(t, hautc, ratiot, sstate[33], font, &l);
    return l;
}

int calcul_cadre(double xr, double yr, double hautc, double ratiot, double anglet, double dist, int mod_attache,
                 double* elt1)
{
    elt1[2] = hautc;
    elt1[5] = hautc * ratiot;
    elt1[8] = mod_attache;
    if (mod_attache < 1 || mod_attache > 9)
        return 0;
    const double dx = std::cos(anglet), dy = std::sin(anglet), nx = -dy, ny = dx;
    const int ligne = (mod_attache - 1) / 3, colonne = (mod_attache - 1) % 3;
    const double bas = ligne == 1 ? hautc / 2 : ligne == 2 ? hautc : 0;
    const double x = xr - bas * nx, y = yr - bas * ny;
    const double recul = colonne == 1 ? dist / 2 : colonne == 2 ? dist : 0;
    elt1[0] = x - recul * dx;
    elt1[1] = y - recul * dy;
    elt1[6] = elt1[0] + dist * dx;
    elt1[7] = elt1[1] + dist * dy;
    elt1[3] = elt1[6] + hautc * nx;
    elt1[4] = elt1[7] + hautc * ny;
    return 0;
}

int prepa_cadre_texte(double* elt, double hautc, double direction, double italic, int flag_expo, int flag_indice,
                      double* cadre)
{
    const double dx = std::cos(direction), dy = std::sin(direction), nx = -dy, ny = dx;
    if (flag_expo == 1) {
        elt[3] += hautc / 2 * nx;
        elt[4] += hautc / 2 * ny;
    }
    if (flag_indice == 1) {
        elt[0] -= hautc / 2 * nx;
        elt[1] -= hautc / 2 * ny;
        elt[6] -= hautc / 2 * nx;
        elt[7] -= hautc / 2 * ny;
    }
    if (italic != 0) {
        const double t = std::fabs(hautc) * std::tan(italic);
        if (italic > 0) {
            elt[3] += t * dx;
            elt[4] += t * dy;
            elt[6] += t * dx;
            elt[7] += t * dy;
        } else {
            elt[0] += t * dx;
            elt[1] += t * dy;
        }
    }
    const double m = 0.2 * std::fabs(hautc);
    cadre[0] = elt[0] - m * dx - m * nx;
    cadre[1] = elt[1] - m * dy - m * ny;
    cadre[3] = elt[3] + m * dx + m * nx;
    cadre[4] = elt[4] + m * dy + m * ny;
    cadre[6] = elt[6] + m * dx - m * nx;
    cadre[7] = elt[7] + m * dy - m * ny;
    cadre[2] = cadre[5] = cadre[8] = 0;
    return 0;
}
