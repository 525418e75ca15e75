// The manipulation record: initial values, copy, manipulable types and the transformation of
// one manipulation.
#include "ge_man.h"

#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bdd.h"
#include "ge_int.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "zvco.h"
#include "ge_pts.h"

namespace {

void identite(double* mat)
{
    std::memset(mat, 0, 12 * sizeof(double));
    mat[0] = mat[4] = mat[8] = 1.0;
}

// Rz(t): the X axis turns towards the Y axis for a positive t.
void rotation_z(double t, double* mat)
{
    const double c = std::cos(t), s = std::sin(t);
    const double r[9] = {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
    std::memcpy(mat, r, sizeof r);
}

void diagonale(double a, double b, double c, double* mat)
{
    mat[0] = a, mat[4] = b, mat[8] = c;
    mat[1] = mat[2] = mat[3] = mat[5] = mat[6] = mat[7] = 0.0;
}

// The kind number of a typdef: 4001 to 4500 copies, 4501 on in place.
int genre_manip(int typdef) { return typdef < 4501 ? typdef - 4000 : typdef - 4500; }

// One defining point by its method digit, from the triplet tri (references without sign).
// Method 3 fills both points. 0, or the code of point_extrem1elt or point_inter2elts.
int calcule_point_manip(int methode, int nplan, TRIPLET tri, double* pt1, double* pt2, double* pt)
{
    const int p0 = std::abs(tri.p0), p1 = std::abs(tri.p1);
    switch (methode) {
    case 2:
    case 6:
        return point_extrem1elt(-1, nplan, p0, &tri.m0, pt);
    case 3: {
        // An element that gives no points leaves them at the origin.
        double pts[9] = {};
        if (l_type(p0) == 200)
            lit_arete_modif(p0, tri.m0, pts);
        else
            carac_1elt(-1, nplan, p0, 0, pts);
        std::memcpy(pt1, pts, 3 * sizeof(double));
        std::memcpy(pt2, pts + 3, 3 * sizeof(double));
        return 0;
    }
    case 5:
        return point_inter2elts(-1, nplan, p0, &tri.m0, p1, &tri.m1, pt);
    default:
        return 0;
    }
}

// The two defining points of man: tens digit of creat for the first, units digit for the
// second (0: the first is tri[0]'s coordinates, there is no second).
int points_manip(const MANIPULATION& man, double* pt1, double* pt2)
{
    const int m1 = man.creat / 10, m2 = man.creat % 10;
    int r = 0;
    if (m1 == 0)
        std::memcpy(pt1, man.tri[0].pt, 3 * sizeof(double));
    else
        r = calcule_point_manip(m1, man.nplan_ref, man.tri[0], pt1, pt2, pt1);
    if (!r && m2 != 0)
        r = calcule_point_manip(m2, man.nplan_ref, man.tri[1], pt1, pt2, pt2);
    return r;
}

// An altitude change of a line whose ends share X and Y leaves a point.
void altitude_ligne_verticale(int ind, int nplan)
{
    const int type = l_type(ind);
    if (type != 2 && type != 5)
        return;
    double pts[9] = {};
    if (!carac_1elt(-1, nplan, ind, 0, pts))
        return;
    const double dx = pts[3] - pts[0], dy = pts[4] - pts[1];
    if (dx * dx + dy * dy < tolmC * tolmC)
        e_type(1, ind);
}

}  // namespace

int init_structure_manip(MANIPULATION* man)
{
    man->typdef = 0;
    man->creat = 0;
    man->bmat = 0;
    man->ind = -1;
    man->nplan_ref = istate[IS_PLAN_ACTIF];
    man->nb_mar = 0;
    man->tab_mar = nullptr;
    identite(man->mat);
    identite(man->matm);
    init_triplet(&man->tri[0]);
    init_triplet(&man->tri[1]);
    man->histo = 0;
    man->bcree = 1;
    man->noelt = MAXELT_gen;
    man->blien = bstate[BS_MODHIS];
    man->nb_fois = 1;
    man->imanip = 1;
    return 0;
}

int copie_structure_manip(MANIPULATION* man2, MANIPULATION man1)
{
    if (man1.nb_mar > 0 && !man2->tab_mar)
        return -1;
    int* tab = man2->tab_mar;
    if (man1.nb_mar > 0 && tab != man1.tab_mar)
        std::memmove(tab, man1.tab_mar, size_t(man1.nb_mar) * sizeof(int));
    *man2 = man1;
    man2->tab_mar = tab;
    return 0;
}

int type_manip(int itype)
{
    return (itype >= 1 && itype <= 6) || itype == 9 || itype == 19 || (itype >= 20 && itype <= 29) ||
                   itype == 40 || itype == 41 || itype == 63 || itype == 66 || itype == 80 ||
                   type_courbe(itype) || type_carreau(itype) ||
                   type_solide(itype) || (itype >= 200 && itype <= 204) ||
                   (itype >= 1011 && itype <= 1013)
               ? 1
               : 0;
}

int calcul_matrice_manip(int ind, MANIPULATION man, int* manip, int* nplan_ref, double* mat)
{
    identite(mat);
    double pt1[3] = {}, pt2[3] = {};
    const int genre = genre_manip(man.typdef);
    *manip = genre;
    *nplan_ref = man.nplan_ref;
    switch (genre) {
    case 5:
    case 17:
        e_plan(man.nplan_ref, ind);
        return 0;
    case 16:
        // The points are still stored in the element's own plane: seen from the target first.
        altitude_ligne_verticale(ind, man.nplan_ref);
        e_plan(man.nplan_ref, ind);
        mat[9] = man.tri[0].pt[0];
        return 0;
    case 20:
        std::memcpy(mat, man.mat, 12 * sizeof(double));
        return 0;
    case 1:
    case 2:
    case 3:
    case 4:
    case 12:
    case 13:
    case 14:
        break;
    default:
        return MAN_TYPE_INVALIDE;
    }
    if (const int r = points_manip(man, pt1, pt2))
        return r;
    const double i = man.imanip;
    const double t = man.tri[1].pt[0] * i * piC / 180.0;
    double* v = mat + 9;
    switch (genre) {
    case 1:
        for (int c = 0; c < 3; c++)
            v[c] = man.creat == 0 ? i * man.tri[0].pt[c] : i * (pt2[c] - pt1[c]);
        break;
    case 2: {
        const double dx = pt2[0] - pt1[0], dy = pt2[1] - pt1[1];
        const double a = std::fabs(dx) > tolmC || std::fabs(dy) > tolmC ? angle(dx, dy) : 0.0;
        const double c = std::cos(2.0 * a), s = std::sin(2.0 * a);
        const double r[9] = {c, s, 0.0, s, -c, 0.0, 0.0, 0.0, 1.0};
        std::memcpy(mat, r, sizeof r);
        for (int k = 0; k < 3; k++)
            v[k] = -pt1[k];
        break;
    }
    case 3:
        rotation_z(t, mat);
        v[0] = pt1[0], v[1] = pt1[1], v[2] = man.tri[1].pt[1];
        break;
    case 4:
        diagonale(std::pow(man.tri[1].pt[0], i), 1.0, 1.0, mat);
        std::memcpy(v, pt1, 3 * sizeof(double));
        break;
    case 12:
        diagonale(1.0, 1.0, -1.0, mat);
        break;
    case 13: {
        const double axe[6] = {pt1[0], pt1[1], pt1[2], pt2[0], pt2[1], pt2[2]};
        matrice_rotat_axe(axe, t, mat);
        std::memcpy(v, pt1, 3 * sizeof(double));
        break;
    }
    case 14:
        diagonale(std::pow(man.tri[1].pt[0], i), std::pow(man.tri[1].pt[1], i),
                  std::pow(man.tri[1].pt[2], i), mat);
        std::memcpy(v, pt1, 3 * sizeof(double));
        break;
    }
    return 0;
}

int matrice_rotat_axe(const double* axe, double ang, double* mat)
{
    double u[3], w[3] = {0.0, 0.0, 0.0}, n[3], b[3];
    for (int c = 0; c < 3; c++)
        u[c] = axe[3 + c] - axe[c];
    w[2] = norme_3d(u);
    const double ln = vect_3d(u, w, n);
    if (ln < tolmC) {
        rotation_z(ang, mat);
        return 0;
    }
    for (double& c : n)
        c /= ln;
    const double lb = vect_3d(u, n, b);
    if (lb < tolmC)
        return -1;
    // F: third axis along u, first along n; a point goes into F, turns about its Z, and back.
    double pb[3], pn[3];
    for (int c = 0; c < 3; c++) {
        b[c] /= lb;
        pb[c] = axe[c] + b[c];
        pn[c] = axe[c] + n[c];
    }
    double f[9], fi[9], rz[9], m[9];
    if (!matrice_plan_3pts_3d(axe, pb, pn, f))
        return -1;
    int ierr = 0;
    mat_moins1(f, fi, &ierr);
    if (ierr)
        return -1;
    rotation_z(ang, rz);
    mat_pro(rz, fi, m);  // fi rz
    mat_pro(f, m, m);    // fi rz f
    std::memcpy(mat, m, sizeof m);
    return 0;
}
