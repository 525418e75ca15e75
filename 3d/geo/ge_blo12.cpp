// Block characteristics: the heights, widths, length, lean angles and reference edge read back
// from a block's corners, their canonical form in the panel, the canonical form of an opening,
// and the command that sets how the edges of the selected blocks are drawn.
#include "ge_blo.h"
#include "ge_blo_mat.h"

#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_ord.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "ge_man.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fmn.h"
#include "io_pan.h"

#include <cmath>
#include <cstring>

namespace {

// The horizontal distance of point p from the line through a and b.
double distance_ligne(const double* p, const double* a, const double* b)
{
    const double d[6] = {a[0], a[1], 0, b[0], b[1], 0};
    const double q[3] = {p[0], p[1], 0};
    return pdistd(q, d, 0);
}

// x y cross product of (b - a) and (c - a).
double croix(const double* a, const double* b, const double* c)
{
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

void montre(int item, double v, int genre)
{
    char texte[80] = "";
    clc_convert_to_string(v, texte, genre, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
    change_champ_un_item_label(item, texte);
}

constexpr int SELECTION = 500;

}  // namespace

int caracteristiques_bloc(int ind, double* hauteurd, double* hauteurf, double* largeurd, double* largeurf,
                          double* longueur, double* ang, double* pt0, double* pt1)
{
    int nb = 0;
    double* p = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &p, ind) || !p || nb < 8) return 0;
    auto c = [p](int k) { return p + 3 * k; };
    *hauteurd = std::fabs(c(7)[2] - c(3)[2]);
    *hauteurf = std::fabs(c(6)[2] - c(2)[2]);
    *largeurd = distance_ligne(c(0), c(3), c(2));
    *largeurf = distance_ligne(c(1), c(3), c(2));
    *longueur = std::hypot(c(1)[0] - c(0)[0], c(1)[1] - c(0)[1]);
    // Face k: its top corner against the line of its bottom edge, and on which side it lies.
    const double d[4] = {distance_ligne(c(7), c(3), c(2)), distance_ligne(c(5), c(0), c(1)),
                         distance_ligne(c(4), c(3), c(0)), distance_ligne(c(6), c(2), c(1))};
    const double s[4] = {croix(c(3), c(2), c(7)), -croix(c(0), c(1), c(5)), -croix(c(3), c(0), c(4)),
                         croix(c(2), c(1), c(6))};
    const double h = (*hauteurd + *hauteurf) / 2;
    for (int k = 0; k < 4; k++) {
        if (std::fabs(d[k]) <= tolC) {
            ang[k] = d[k];
            continue;
        }
        ang[k] = std::fabs(h) > tolC ? std::atan(d[k] / h) * 180 / piC : 0;
        if (s[k] < 0) ang[k] = -ang[k];
    }
    std::memcpy(pt0, c(0), 3 * sizeof(double));
    std::memcpy(pt1, c(1), 3 * sizeof(double));
    return 0;
}

int formes_canonique_bloc(int ind)
{
    double hd = 0, hf = 0, ld = 0, lf = 0, lg = 0, ang[4] = {0, 0, 0, 0}, pts[6] = {0, 0, 0, 0, 0, 0};
    caracteristiques_bloc(ind, &hd, &hf, &ld, &lf, &lg, ang, pts, pts + 3);
    int err = 0;
    if (validite_projection(istate[IS_PLAN_ACTIF], l_plan(ind), &err)) proj_3d(2, pts);
    for (int i = 0; i < 6; i++) montre(10 + i, pts[i], 0);
    const double longueurs[5] = {hd, hf, ld, lf, lg};
    for (int i = 0; i < 5; i++) montre(20 + i, longueurs[i], 1);
    for (int i = 0; i < 4; i++) montre(25 + i, ang[i], 2);
    montre(29, angle(pts[3] - pts[0], pts[4] - pts[1]) * 180 / piC, 2);
    return 0;
}

int formes_canonique_ouverture(int ind)
{
    static constexpr int DOUBLES[4] = {6, 4, 0, 1};
    for (int i = 0; i < 4; i++) {
        double v = 0;
        if (tes_his(ind)) l_dou_his(DOUBLES[i], &v, ind);
        montre(20 + i, v, 1);
    }
    return 0;
}

int visibilite_aretes_bloc(int nofo, int)
{
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int fen = 0, dernier = 0, plan = 0, r = 0;
    if (test_manip(&fen, &dernier, &plan) == 0) {
        if (recup_fenetre_ref() == 0) affecte_fenetre_ref(fen);
        const int mode = nofo == 713 ? 0 : nofo == 710 ? 1 : 2;
        for (int e = 4; !fin_elt(e); e++) {
            if (!l_manip(e) || !valid_elt(e) || l_type(e) != 200) continue;
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(0, e, 0, 0);
            istate[IS_MODE_TRACE] = 0;
            e_blov(mode, e);
            pleltgeo_c(0, e, 0, 0);
        }
        nofo_select = 0;
    } else {
        nofo_select = nofo;
        r = SELECTION;
    }
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}
