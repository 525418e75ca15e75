// Opening geometry: the work face, base and measuring edges of a pick, the face frame, the point
// of the base edge under the cursor and the eight corners of an opening in its block.
#include "ge_blo_mat.h"
#include "ge_blo.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_pla.h"

#include <cmath>
#include <cstring>

namespace {

// One row serves every picked edge listed in its aretes, so edges that share a base, a measuring
// edge and a face are written once.
struct Ligne {
    int paire;
    // Unused places at the end are zero, and 0 is itself an edge number, so nb must stop the
    // search.
    int aretes[5];
    int nb;
    int base, mesure, face;  // base -1: the picked edge itself
};

// Work face, base and measuring edge by working pair and picked edge.
constexpr Ligne TABLE[] = {
    {0, {0, 1, 3, 8, 9}, 5, 0, 0, 0},  {0, {2, 10, 11}, 3, 0, 2, 0},   {0, {4, 5, 7}, 3, 4, 4, 1},
    {0, {6}, 1, 4, 6, 1},              {1, {0, 3, 4, 5, 9}, 5, 9, 9, 2}, {1, {2, 6, 10}, 3, 9, 10, 2},
    {1, {1, 7, 8}, 3, 8, 8, 3},        {1, {11}, 1, 8, 11, 3},         {2, {0, 1, 3}, 3, 0, 0, 4},
    {2, {4, 5, 7}, 3, 4, 4, 4},        {2, {8}, 1, 8, 8, 4},           {2, {9}, 1, 9, 9, 4},
    {2, {2, 6, 10, 11}, 4, -1, -1, 5},
};

void local_vers_monde(const double* mat, const double* ori, const double* p, double* q)
{
    // The product goes through v, so q is written after p has been read and both may be the same
    // point.
    double v[3];
    mat_coo(mat, p, v);
    for (int i = 0; i < 3; i++)
        q[i] = v[i] + ori[i];
}

// Clamp of one side of the opening (step 5 for the left side, its mirror for the right): the
// side runs from its bottom corner b to its top corner t; the opening corners on that side are
// bas (at the sill) and haut (at the head); dehors is -1 on the left, +1 on the right. False for
// a leaning side of no height.
bool borne_cote(const double* b, const double* t, double* bas, double* haut, int dehors)
{
    const double xb = b[0], xt = t[0];
    if (std::fabs(xb - xt) < tolC) {
        bas[0] = haut[0] = xb;
        return true;
    }
    if (std::fabs(t[1] - b[1]) < tolC)
        return false;
    // Horizontal run per unit of height. Left side from (0,0) to (1,4) with the head at 3: F =
    // 0.25, h = 1, and a head corner brought to 0 gives d = 1. As 0.25 < 1, both corners move to 1
    // - 0.25 = 0.75, where the side passes at height 3.
    const double F = std::fabs(xt - xb) / (t[1] - b[1]);
    // Outside of the side at abscissa x means x beyond it in the direction dehors.
    auto hors = [dehors](double x, double limite) { return dehors < 0 ? x < limite + tolC : x > limite - tolC; };
    const double* coin = nullptr;
    double* critique = nullptr;
    if (dehors * (xt - xb) < 0) {
        // The side leans inwards as it rises: the head corner comes to the bottom's abscissa.
        if (hors(haut[0], xb))
            haut[0] = xb;
        // coin is the end of the side that reaches furthest into the face, critique the opening
        // corner nearest to the narrowing: the head when the side leans inwards, the sill
        // otherwise.
        coin = t, critique = haut;
    } else {
        if (hors(bas[0], xt))
            bas[0] = xt;
        coin = b, critique = bas;
    }
    const double h = std::fabs(critique[1] - coin[1]);
    const double d = dehors * (critique[0] - coin[0]);
    // With the critical corner level with coin there is no height to divide by, so the limit is
    // the abscissa of coin itself.
    if (h == 0) {
        if (d > 0)
            bas[0] = haut[0] = coin[0];
        return true;
    }
    // When d / h stays below F the corner is already inside the slanting side and nothing moves.
    // Both corners get the same abscissa, which keeps the jamb upright.
    if (F < d / h + tolC)
        bas[0] = haut[0] = coin[0] + dehors * h * F;
    return true;
}

}  // namespace

// Tells whether a position along the base edge counts from its other end. Faces 1 and 2 do so for
// every edge, faces 4 and 5 for four edges; callers then turn a percentage p into 100 - p.
int inverse_distance_fct_face(int nfa, int nar)
{
    if (nfa == 1 || nfa == 2)
        return 1;
    if (nfa == 4 || nfa == 5)
        return nar == 0 || nar == 6 || nar == 8 || nar == 10;
    return 0;
}

// Turns a picked block modifier into base edge, measuring edge and work face through TABLE. With
// pair 0 and edge 6 it gives base 4, measure 6, face 1. The outputs stay untouched when 0 is
// returned.
int decode_modf_ouverture(int cas, int ind, int modf, int* are, int* arp, int* fac)
{
    int face = 0, e = 0, coin = 0;
    decode_modificateur_bloc(modf, &face, &e, &coin);
    const int paire = determine_face_travail(cas, l_plan(ind), ind);
    for (const Ligne& l : TABLE) {
        if (l.paire != paire)
            continue;
        for (int k = 0; k < l.nb; k++)
            if (l.aretes[k] == e) {
                *are = l.base < 0 ? e : l.base;
                *arp = l.mesure < 0 ? e : l.mesure;
                *fac = l.face;
                return 1;
            }
    }
    return 0;
}

// Builds the face frame with its origin at one end of the base edge and gives the four face
// corners in it. Corners 0 and 1 of ppr are the base edge, 2 follows 1, and 3 closes the loop back
// to 0; calcule_ouverture_en_2d relies on that order.
int calcul_matrice_ouverture(int ind, int nfa, int nar, double* mat, double* ori, double* ppr)
{
    double m[12], q[12], a[3], b[3];
    if (!calcul_matrice_face_bloc(ind, nfa, m) || !lit_points_face(ind, nfa, q) || !lit_points_arete(ind, nar, a, b) ||
        test_pts_confondu(a, b))
        return 0;
    int s = -1;
    for (int k = 0; k < 4 && s < 0; k++)
        if (test_pts_confondu(q + 3 * k, a))
            s = k;
    if (s < 0)
        return 0;
    int ordre[4];
    // The face's own turning order is kept, so the start may be b instead of a. If a is corner 0
    // and b corner 3, the order becomes 3, 0, 1, 2 and the base edge runs from b to a.
    if (test_pts_confondu(q + 3 * ((s + 3) % 4), b)) {
        const int debut = (s + 3) % 4;
        for (int k = 0; k < 4; k++)
            ordre[k] = (debut + k) % 4;
    } else if (test_pts_confondu(q + 3 * ((s + 1) % 4), b)) {
        for (int k = 0; k < 4; k++)
            ordre[k] = (s + k) % 4;
    } else {
        return 0;
    }
    double c[12];
    for (int k = 0; k < 4; k++)
        memcpy(c + 3 * k, q + 3 * ordre[k], 3 * sizeof(double));
    double f[9];
    // The fourth corner replaces the third when the first three define no plane, as on a face with
    // two merged corners.
    if (!matrice_plan_3pts_3d(c, c + 6, c + 3, f) && !matrice_plan_3pts_3d(c, c + 9, c + 3, f))
        return 0;
    double inv[9];
    int err = 0;
    mat_moins1(f, inv, &err);
    if (err)
        return 0;
    memcpy(mat, f, sizeof f);
    memcpy(ori, c, 3 * sizeof(double));
    for (int k = 0; k < 4; k++) {
        const double v[3] = {c[3 * k] - c[0], c[3 * k + 1] - c[1], c[3 * k + 2] - c[2]};
        mat_coo(inv, v, ppr + 3 * k);
    }
    return 1;
}

int determine_pt_sur_arete(int numfen, int ind, int ext, int cote, double* pt)
{
    int are = 0, arp = 0, fac = 0;
    if (!decode_modf_ouverture(cote, ind, ext, &are, &arp, &fac))
        return 0;
    double m[6];
    lit_points_arete(ind, arp, m, m + 3);
    int err = 0;
    if (validite_projection_fen_forcee(ma[numfen], np[numfen], l_plan(ind), &err))
        proj_3d(2, m);
    const double t = calcule_pourcentage_2d(m, m + 3, pt);
    double a[3], b[3];
    lit_points_arete(ind, are, a, b);
    for (int i = 0; i < 3; i++)
        pt[i] = a[i] + t * (b[i] - a[i]);
    return err == 0 ? 1 : 0;
}

// Works in the face frame: finds the left and right abscissas, trims them to the sides of the
// face, then carries the four corners through to the opposite face. pour is a fraction here, not a
// percentage. pts is written last, so a failure leaves it as it was.
int calcule_ouverture_en_2d(int cas, int ptfixe, double allege, double linteau, double longueur, int excentre,
                            double pour, double dist, int ind, int nfa, int nar, double* ppr, double* mat, double* ori,
                            double* pt, double* pts)
{
    const double *c0 = ppr, *c1 = ppr + 3, *c2 = ppr + 6, *c3 = ppr + 9;
    double p[24] = {};
    // Corners turn as sill left, sill right, head right, head left; z stays 0, in the plane of the
    // face.
    const double xs[4] = {c0[0], c1[0], c1[0], c0[0]}, ys[4] = {allege, allege, linteau, linteau};
    for (int k = 0; k < 8; k++)
        p[3 * k] = xs[k % 4], p[3 * k + 1] = ys[k % 4];
    const double L = std::hypot(c1[0] - c0[0], c1[1] - c0[1]);
    if (L < tolC)
        return 0;
    const double W = longueur;
    double gauche = 0, droite = 0;
    if (cas == 2) {
        gauche = std::fmin(c0[0], c1[0]);
        droite = std::fmax(c0[0], c1[0]);
    } else {
        const bool miroir = inverse_distance_fct_face(nfa, nar);
        double s = 1, r = 0;
        if (cas == 1) {
            // s is the direction away from the end the distance is taken from: +1 from corner 0,
            // -1 from corner 1. Mirrored faces swap the two ends.
            s = (!miroir && pour > 0.5) || (miroir && pour < 0.5) ? -1 : 1;
            r = s > 0 ? c0[0] + std::fabs(dist) : c1[0] - std::fabs(dist);
        } else {
            s = pour < 0.5 ? 1 : -1;
            if (ptfixe == 1) {
                double inv[9];
                int err = 0;
                mat_moins1(mat, inv, &err);
                if (err)
                    return 0;
                const double w[3] = {pt[0] - ori[0], pt[1] - ori[1], pt[2] - ori[2]};
                double v[3];
                mat_coo(inv, w, v);
                // Projection of the point on the base edge as a fraction of its length; it holds
                // because corner 0 is the origin of the frame.
                pour = (c1[0] * v[0] + c1[1] * v[1]) / (L * L);
            }
            r = c0[0] + pour * L;
            if (cas == 3)
                r += dist;
        }
        // excentre 1 makes r the jamb nearest the reference end, 0 the axis, -1 the far jamb. With
        // r = 1, W = 1 and s = 1, excentre 1 gives an opening from 1 to 2, excentre 0 one from 0.5
        // to 1.5.
        if (excentre != 0)
            r += s * excentre * W / 2;
        gauche = r - W / 2;
        droite = r + W / 2;
    }
    // The opening must overlap the face at the bottom corners as well as at the top ones; merely
    // passing a side is left to the trimming below.
    if (gauche > c1[0] - tolC || gauche > c2[0] - tolC || droite < c0[0] + tolC || droite < c3[0] + tolC)
        return 0;
    p[0] = p[9] = gauche;
    p[3] = p[6] = droite;
    if ((gauche < c0[0] - tolC || gauche < c3[0] - tolC) && !borne_cote(c0, c3, p, p + 9, -1))
        return 0;
    if ((droite > c1[0] + tolC || droite > c2[0] + tolC) && !borne_cote(c1, c2, p + 3, p + 6, 1))
        return 0;
    double q[12];
    // Opposite faces are numbered in pairs 0/1, 2/3 and 4/5.
    if (!lit_points_face(ind, nfa % 2 ? nfa - 1 : nfa + 1, q))
        return 0;
    double monde[24];
    for (int k = 0; k < 4; k++) {
        local_vers_monde(mat, ori, p + 3 * k, monde + 3 * k);
        const double* m = monde + 3 * k;
        const double dro[6] = {m[0], m[1], m[2], m[0] + mat[6], m[1] + mat[7], m[2] + mat[8]};
        // Other triples of corners are tried when the first gives no intersection, since three
        // corners of a face may be in line. Corner k + 4 lies behind corner k.
        if (!dintp(q, q + 3, q + 6, dro, monde + 3 * (k + 4)) && !dintp(q, q + 3, q + 9, dro, monde + 3 * (k + 4)) &&
            !dintp(q, q + 6, q + 9, dro, monde + 3 * (k + 4)))
            return 0;
    }
    memcpy(pts, monde, sizeof monde);
    return 1;
}

int calcule_ouverture_complete(int cote, int cas, int ptfixe, double allege, double linteau, double longueur,
                               int excentre, double pour, double dist, double* pt, int ind, int modf, double* pts)
{
    // The three steps run in order and stop at the first failure; the frame and corners from the
    // second feed the third.
    int are = 0, arp = 0, fac = 0;
    double mat[9], ori[3], ppr[12];
    return decode_modf_ouverture(cote, ind, modf, &are, &arp, &fac) &&
                   calcul_matrice_ouverture(ind, fac, are, mat, ori, ppr) &&
                   calcule_ouverture_en_2d(cas, ptfixe, allege, linteau, longueur, excentre, pour, dist, ind, fac, are,
                                           ppr, mat, ori, pt, pts)
               ? 1
               : 0;
}
