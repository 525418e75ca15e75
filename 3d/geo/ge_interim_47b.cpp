// Interim text construction: the frame and points of a text in the vector font's cells, from
// its attachment point; listed in doc/interim.md.
#include "ge_interim_47b.h"

#include "ba_interim.h"

#include <cmath>

int construit_texte(TXT* t, ELT_TEXTE e)
{
    const bool bloc = t->type_texte == TXT_BLOC;
    if (interim_echec("construit_texte"))
        return 9;
    if (!t->tab_bit || !t->tab_reel || !t->tab_pnt || t->nb_bit < (bloc ? 4 : 3) || t->nb_reel < 2 ||
        t->nb_pnt < (bloc ? 4 : 3))
        return 1;
    // A mode outside 1 to 9 is placed as mode 1 (base left) and kept as it is.
    const int mode = t->mod_attache >= 1 && t->mod_attache <= 9 ? t->mod_attache : 1;
    char vide[1] = "";
    char* texte = t->len_texte > 0 && t->texte ? t->texte : vide;
    const double h = t->hautc;
    double L = 0, H = h;
    if (bloc)
        calc_long_text_bloc(texte, h, t->ratiot, t->nom_font, t->interligne, &L, &H);
    else
        L = calc_long_text(texte, h, t->ratiot, t->nom_font, 0);
    if (t->long_cadre != 0)
        L = t->long_cadre;
    double cadre[9];
    calcul_cadre(e.ptproj[0], e.ptproj[1], H, t->ratiot, t->anglet, L, mode, cadre);
    const double z = e.ptproj[2];
    const double d[2] = {std::cos(t->anglet), std::sin(t->anglet)}, n[2] = {-d[1], d[0]};
    const double w = h * t->ratiot;
    double* P = t->tab_pnt;
    const double x0 = cadre[0], y0 = cadre[1];
    const double pts[4][2] = {{x0, y0},
                              {x0 + L * d[0], y0 + L * d[1]},
                              {x0 + h * n[0] + w * d[0], y0 + h * n[1] + w * d[1]},
                              {0, 0}};
    for (int i = 0; i < 3; ++i)
        P[3 * i] = pts[i][0], P[3 * i + 1] = pts[i][1], P[3 * i + 2] = z;
    if (bloc) {
        const double s = t->interligne >= 0 ? -(h + t->interligne) : h - t->interligne;
        P[9] = x0 + s * n[0], P[10] = y0 + s * n[1], P[11] = z;
    }
    prepa_cadre_texte(cadre, h, t->anglet, t->inclint, 0, 0, t->fca);
    t->fca[2] = t->fca[5] = t->fca[8] = z;
    t->tab_bit[0] = static_cast<unsigned char>(t->mod_attache);
    t->tab_bit[1] = static_cast<unsigned char>(t->typ_cadre);
    t->tab_bit[2] = static_cast<unsigned char>(t->text_rempli);
    if (bloc)
        t->tab_bit[3] = static_cast<unsigned char>(t->justif);
    t->tab_reel[0] = t->inclint;
    t->tab_reel[1] = t->long_cadre;
    return 0;
}
