// The copy record of a block turned and moved, its replay, and the composite layers of an L pair
// read in a work plane.
#include "ge_blo.h"
#include "ge_blo_mat.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_err.h"

#include <cmath>
#include <cstdlib>

namespace {

// Point p turned by mat about ori, then moved by vt.
void place_point(const double* mat, const double* ori, const double* vt, double* p)
{
    double q[3] = {p[0] - ori[0], p[1] - ori[1], p[2] - ori[2]};
    mat_coo(mat, q, q);
    for (int k = 0; k < 3; ++k) p[k] = q[k] + vt[k] + ori[k];
}

// The layers of block p as boxes of eight corners (its own corners when it has no layer), in
// work plane npl: 0, ERR_PLEIN when memory is short, or the plane change's error.
int couches_dans_plan(int npl, int p)
{
    const int n = max_cps(p) > 0 ? max_cps(p) : 1;
    const unsigned int taille = unsigned(n) * 24 * sizeof(double);
    double* boites = static_cast<double*>(mallocC(taille));
    if (!boites) return ERR_PLEIN;
    for (int i = 0; i < n * 24; ++i) boites[i] = 0;
    if (max_cps(p) > 0) {
        for (int k = 0; k < n; ++k) {
            int force = 0, couleur = 0, trait = 0, nbp = 8;
            unsigned char bits[12] = {};
            lit_caracs_composite_bloc(&force, &couleur, &trait, &nbp, boites + 24 * k, 12, bits, k, p);
        }
    } else {
        int nbp = 0;
        lit_tab_liste_points_matiere_bloc(8, &nbp, boites, p);
    }
    int err = 0;
    if (validite_projection(npl, l_plan(p), &err)) proj_3d(8 * n, boites);
    freeC(boites, taille);
    return err;
}

}  // namespace

int ecrit_copiebloc(int typdf, int p0, int p1, double psi, double teta, double phi, double vt[3], int* noelt)
{
    const int n = aj_cpy_bdd_elt(0, p0);
    if (n <= 0) {
        *noelt = MAXELT_gen;
        return ERR_PLEIN;
    }
    *noelt = n;
    if (!cre_his(n) || !all_ent_his(3, n) || !all_pnt_his(2, n) || !all_dou_his(6, n)) return ERR_MEMOIRE;
    e_ent_his(0, typdf, n);
    // No command replays a copy: the re-execution of the piece leaves it as it is.
    e_ent_his(1, 0, n);
    e_ent_his(2, 0, n);
    e_pnt_his(0, p0, n);
    e_pnt_his(1, p1, n);
    const double d[6] = {vt[0], vt[1], vt[2], psi, teta, phi};
    for (int i = 0; i < 6; ++i) e_dou_his(i, d[i], n);
    return 0;
}

int exec_copiebloc(int, int ind)
{
    int p0 = MAXELT_gen, p1 = MAXELT_gen;
    l_pnt_his(0, &p0, ind);
    l_pnt_his(1, &p1, ind);
    p0 = std::abs(p0), p1 = std::abs(p1);
    // References out of the piece are copied from nothing.
    const bool source = p0 < MAXELT_gen && !fin_elt(p0);
    if (source) copie_bdd_elt(p0, ind);
    if (p1 < MAXELT_gen && !fin_elt(p1)) copie_caracs_matiere_bloc(p1, ind);
    int r = 0;
    if (!source || !l_exis(p0)) r = ERR_REFERENCE_ABSENTE;
    double d[6] = {0, 0, 0, 0, 0, 0}, mat[9];
    if (r == 0) {
        for (int i = 0; i < 6; ++i) l_dou_his(i, &d[i], ind);
        // The three angles are stored in degrees, as the writer's caller gives them.
        mat_dir1(d[3] * piC / 180, d[4] * piC / 180, d[5] * piC / 180, mat);
        mat_moins1(mat, mat, &r);
    }
    if (r == 0) {
        double boite[6] = {0, 0, 0, 0, 0, 0};
        int32_t nb = 2;
        l_tabfca(3, &nb, boite, ind);
        // The turn is about the low corner of the box, taken before anything moves.
        const double ori[3] = {boite[0], boite[1], boite[2]};
        place_point(mat, ori, d, boite);
        place_point(mat, ori, d, boite + 3);
        e_tabfca(3, nb, boite, ind);
        int np = 0;
        double* pts = nullptr;
        if (lit_adr_liste_points_matiere_bloc(&np, &pts, ind) && pts)
            for (int k = 0; k < np; ++k) place_point(mat, ori, d, pts + 3 * k);
    }
    if (r != 0) {
        a_exis(ind);
    } else {
        e_exis(ind);
        traitebdddra(ind);
    }
    return r;
}

int calcule_L_composite(int npl, int p0, int p1, int, int, int)
{
    if (max_cps(p0) <= 0) return 0;
    const int r = couches_dans_plan(npl, p0);
    return r ? r : couches_dans_plan(npl, p1);
}
