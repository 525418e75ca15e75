// Intersections of two elements over their unlimited supports (lines, arcs, circles, arcs and
// circles in space, block edges, parts of solid objects), and the side selector that names the
// same one of two crossings again after the elements changed.
#include "bd_geo.h"
#include "ge_int.h"

#include "ba_cal.h"
#include "ba_trc.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "zvsu.h"
#include "zvacis.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "zvco.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool bloc(int type) { return type >= 200 && type <= 202; }

void copie3(double* d, const double* s)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

double dist2(const double* a, const double* b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }
double dist3(const double* a, const double* b)
{
    return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
}

// Converts n points from plane `from` into plane `to` in place; 0, or 117.
int exprime(int to, int from, int n, double* p)
{
    int err = 0;
    const int k = validite_projection(to, from, &err);
    if (err != 0)
        return err;
    if (k != 0)
        proj_3d(n, p);
    return 0;
}

// Height of line d at the plane point P, by P's signed fraction along it.
double z_sur_droite(const double* d, const double* P)
{
    const double dx = d[3] - d[0], dy = d[4] - d[1], l2 = dx * dx + dy * dy;
    if (l2 <= 0)
        return d[2];
    const double t = ((P[0] - d[0]) * dx + (P[1] - d[1]) * dy) / l2;
    return d[2] + t * (d[5] - d[2]);
}

// +1 for the crossing met first along the line from its start, -1 for the other.
int modif_interdroitecercle(const double* d, const double* C, const double* P)
{
    const double dx = d[3] - d[0], dy = d[4] - d[1];
    const double v = -dy * (P[1] - C[1]) - dx * (P[0] - C[0]);
    return v > 0 ? 1 : -1;
}

// +1 for the crossing strictly left of the line from C1 to C2, -1 otherwise.
int modif_intercerclecercle(const double* C1, const double* C2, const double* P)
{
    const double v = (C2[0] - C1[0]) * (P[1] - C1[1]) - (C2[1] - C1[1]) * (P[0] - C1[0]);
    return v > 0 ? 1 : -1;
}

// Angular range of circle c (start, end, centre) of radius r: a0 and a1 with a1 above a0.
void plage(const double* c, double r, int full, double* a0, double* a1)
{
    *a0 = angle(c[0] - c[6], c[1] - c[7]);
    *a1 = angle(c[3] - c[6], c[4] - c[7]);
    if (full)
        *a1 = *a0 + 2 * piC;
    else if ((*a1 - *a0) * r + tolC < 0)
        *a1 += 2 * piC;
}

// Height of P on the arc c by its angle about the centre.
double z_sur_cercle(const double* c, double r, double a0, double a1, const double* P)
{
    double v = angle(P[0] - c[6], P[1] - c[7]);
    if ((v - a0) * r + tolC < 0)
        v += 2 * piC;
    const double t = a1 != a0 ? (v - a0) / (a1 - a0) : 0.0;
    return c[2] + t * (c[5] - c[2]);
}

// The frame of the plane of an arc or circle in space: m to space, mi from space; its three
// points become start, end and centre. 0, 41 aligned points, or the inverter's error.
int repere_cercle(double* c, double* m, double* mi)
{
    if (!affecte_centre_cercle_3d(c, m))
        return 41;
    int err = 0;
    mat_moins1(m, mi, &err);
    return err;
}

void vers(const double* mi, int n, double* p)
{
    for (int k = 0; k < n; k++)
        mat_coo(mi, p + 3 * k, p + 3 * k);
}

// Of two candidate crossings (given in the frame of the computation, local 1 when a frame m
// brings them to space), the index of the one nearest to the reference point in plan's frame;
// the second only when strictly nearer. 0 or the conversion error in *err.
int plus_proche(const double (*p)[3], double z, const double* m, int plan, int plan_calc, const double* ref, int* err)
{
    double q[2][3];
    for (int k = 0; k < 2; k++) {
        q[k][0] = p[k][0];
        q[k][1] = p[k][1];
        q[k][2] = z;
        if (m)
            mat_coo(m, q[k], q[k]);
        if ((*err = exprime(plan, plan_calc, 1, q[k])) != 0)
            return 0;
    }
    return dist2(q[1], ref) < dist2(q[0], ref) ? 1 : 0;
}

}  // namespace

int type_inter2elts(int type, int* norm, int* illimite)
{
    *illimite = 0;
    switch (type) {
    case 2:
    case 1011:
    case 1012:
        *norm = 2;
        return 0;
    case 5:
        *norm = 2;
        *illimite = 1;
        return 0;
    case 3:
    case 1013:
        *norm = 3;
        return 0;
    case 6:
        *norm = 3;
        *illimite = 1;
        return 0;
    case 63:
        *norm = 63;
        return 0;
    case 66:
        *norm = 63;
        *illimite = 1;
        return 0;
    default:
        if (bloc(type) || type_solide(type)) {
            *norm = type;
            return 0;
        }
        return 71;
    }
}

int modif_inter2elts(int t1, int t2, const double* pts1, const double* pts2, const double* P)
{
    t1 = t1 == 5 ? 2 : t1 == 6 ? 3 : t1;
    t2 = t2 == 5 ? 2 : t2 == 6 ? 3 : t2;
    if (t1 == 2 && t2 == 2)
        return 1;
    if (t1 == 2 && t2 == 3)
        return modif_interdroitecercle(pts1, pts2 + 6, P);
    if (t1 == 3 && t2 == 2)
        return modif_interdroitecercle(pts2, pts1 + 6, P);
    if (t1 == 3 && t2 == 3)
        return modif_intercerclecercle(pts1 + 6, pts2 + 6, P);
    return 0;
}

int point_inter2droites(int choix, int plan, int plan1, double* d1, int* m1, int plan2, double* d2, int* m2,
                        double* pt)
{
    int err = exprime(plan2, plan1, 2, d1);
    if (err != 0)
        return err;
    if (dist3(d1, d1 + 3) < tolC || dist3(d2, d2 + 3) < tolC)
        return 66;
    double P[3] = {0, 0, 0}, a[2], b[2];
    int n = 0;
    bool trouve = false, debut = false, deja = false;
    if (dist2(d1, d1 + 3) >= tolC && dist2(d2, d2 + 3) >= tolC && intersec(5, 5, d1, d2, a, b, &n) == 0) {
        P[0] = a[0];
        P[1] = a[1];
        trouve = true;
    }
    if (!trouve) {
        const double u[3] = {d1[3] - d1[0], d1[4] - d1[1], d1[5] - d1[2]};
        const double v[3] = {d2[3] - d2[0], d2[4] - d2[1], d2[5] - d2[2]};
        double w[3];
        if (vect_3d(u, v, w) < tolC)
            return 66;
        if (dist3(d1, d2) < tolC || dist3(d1, d2 + 3) < tolC) {
            copie3(P, d1);
            trouve = debut = true;
        }
    }
    if (!trouve) {
        // Seen in the caller's plane the two lines may cross.
        double c1[6], c2[6];
        memcpy(c1, d1, sizeof c1);
        memcpy(c2, d2, sizeof c2);
        if (exprime(plan, plan2, 2, c1) == 0 && exprime(plan, plan2, 2, c2) == 0 && dist2(c1, c1 + 3) >= tolC &&
            dist2(c2, c2 + 3) >= tolC && intersec(5, 5, c1, c2, a, b, &n) == 0) {
            P[0] = a[0];
            P[1] = a[1];
            P[2] = z_sur_droite(c2, P);
            trouve = deja = true;
        }
    }
    if (!trouve) {
        // In the plane through line 1's start (or end) and line 2.
        double m[9], mi[9];
        if (!matrice_plan_3pts_3d(d1, d2, d2 + 3, m) && !matrice_plan_3pts_3d(d1 + 3, d2, d2 + 3, m))
            return 41;
        int ierr = 0;
        mat_moins1(m, mi, &ierr);
        if (ierr != 0)
            return ierr;
        double l1[6], l2[6];
        memcpy(l1, d1, sizeof l1);
        memcpy(l2, d2, sizeof l2);
        vers(mi, 2, l1);
        vers(mi, 2, l2);
        if (intersec(5, 5, l1, l2, a, b, &n) != 0)
            return 101;
        const double q[3] = {a[0], a[1], l2[2]};
        mat_coo(m, q, P);
    }
    if (!debut && !deja && dist2(d2, d2 + 3) >= tolC)
        P[2] = z_sur_droite(d2, P);
    if (!deja && (err = exprime(plan, plan2, 1, P)) != 0)
        return err;
    if (choix == 0)
        *m1 = *m2 = 1;
    copie3(pt, P);
    return 0;
}

int point_interdroitecercle(int choix, int plan, int pland, double* d, int* md, int planc, int typc, double* c,
                            int illc, int* mc, int mdec, double* pt)
{
    int err = exprime(planc, pland, 2, d);
    if (err != 0)
        return err;
    const bool espace = typc == 63;
    double m[9], mi[9];
    if (espace) {
        if ((err = repere_cercle(c, m, mi)) != 0)
            return err;
        vers(mi, 3, c);
        vers(mi, 2, d);
    }
    if (illc)
        copie3(c + 3, c);
    if (dist3(d, d + 3) < tolC)
        return 66;
    const double r = dist2(c, c + 6);
    if (r < tolC)
        return 66;
    double a0, a1;
    plage(c, r, illc, &a0, &a1);
    double P[3] = {0, 0, 0};
    int sel = 1;
    if (dist2(d, d + 3) < tolC) {
        // Seen end-on: the line meets the circle at its own x and y or nowhere.
        if (!pappac(d, c, 0))
            return 101;
        P[0] = d[0];
        P[1] = d[1];
    } else {
        double p[2][3] = {{0, 0, 0}, {0, 0, 0}};
        int n = 0;
        const int k = intersec(5, 6, d, c, p[0], p[1], &n);
        if (k == 66)
            return 66;
        if ((k != 0 && k != 53) || n == 0)
            return 101;
        int i = 0;
        if (n == 2 && choix) {
            i = modif_interdroitecercle(d, c + 6, p[0]) * mdec < 0 ? 1 : 0;
        } else if (n == 2) {
            i = plus_proche(p, c[8], espace ? m : nullptr, plan, planc, pt, &err);
            if (err != 0)
                return err;
            sel = modif_interdroitecercle(d, c + 6, p[i]);
        }
        P[0] = p[i][0];
        P[1] = p[i][1];
    }
    P[2] = z_sur_cercle(c, r, a0, a1, P);
    if (espace)
        mat_coo(m, P, P);
    if ((err = exprime(plan, planc, 1, P)) != 0)
        return err;
    if (choix == 0)
        *md = *mc = sel;
    copie3(pt, P);
    return 0;
}

int point_inter2cercles(int choix, int plan, int plan1, int typ1, double* c1, int ill1, int* m1, int plan2,
                        int typ2, double* c2, int ill2, int* m2, int mdec, double* pt)
{
    int err = exprime(plan2, plan1, 3, c1);
    if (err != 0)
        return err;
    // Normal of circle 1 in plane 2's frame.
    double n1[3] = {0, 0, 1};
    if (typ1 != 63 && plan1 != plan2 && validite_projection(plan2, plan1, &err) != 0)
        rotproj_3d(1, n1);
    double M1[9], MI1[9], M2[9], MI2[9];
    if (typ1 == 63) {
        if ((err = repere_cercle(c1, M1, MI1)) != 0)
            return err;
        copie3(n1, M1 + 6);
    }
    const bool espace2 = typ2 == 63;
    if (espace2 && (err = repere_cercle(c2, M2, MI2)) != 0)
        return err;
    if (ill1)
        copie3(c1 + 3, c1);
    if (ill2)
        copie3(c2 + 3, c2);
    const double r1 = typ1 == 63 ? dist3(c1, c1 + 6) : dist2(c1, c1 + 6);
    const double r2 = espace2 ? dist3(c2, c2 + 6) : dist2(c2, c2 + 6);
    if (r1 < tolC || r2 < tolC)
        return 66;
    // Everything in the frame of circle 2's plane.
    if (espace2) {
        vers(MI2, 3, c2);
        vers(MI2, 3, c1);
        mat_coo(MI2, n1, n1);
    }
    const double z[3] = {0, 0, 1};
    double w[3];
    double p[2][3] = {{0, 0, 0}, {0, 0, 0}};
    int n = 0;
    double ligne[6] = {0, 0, 0, 0, 0, 0};
    const bool paralleles = vect_3d(n1, z, w) <= tolC;
    if (!paralleles) {
        // The line common to the two planes, at circle 2's height.
        const double h = c2[8], q = n1[0] * n1[0] + n1[1] * n1[1];
        if (q <= tolmC * tolmC)
            return 258;
        const double k = (n1[0] * c1[6] + n1[1] * c1[7] + n1[2] * (c1[8] - h)) / q;
        const double l = std::sqrt(q);
        ligne[0] = k * n1[0];
        ligne[1] = k * n1[1];
        ligne[3] = ligne[0] + n1[1] / l;
        ligne[4] = ligne[1] - n1[0] / l;
        ligne[2] = ligne[5] = h;
        double a[2][3] = {{0, 0, h}, {0, 0, h}};
        int na = 0;
        const int kk = intersec(5, 6, ligne, c2, a[0], a[1], &na);
        if ((kk != 0 && kk != 53) || na == 0)
            return 101;
        for (int i = 0; i < na; i++) {
            a[i][2] = h;
            if (std::fabs(dist3(a[i], c1 + 6) - r1) <= tolC)
                copie3(p[n++], a[i]);
        }
        if (n == 0)
            return 101;
    } else {
        if (n1[2] < tolC) {
            double t[3];
            copie3(t, c1);
            copie3(c1, c1 + 3);
            copie3(c1 + 3, t);
        }
        const int kk = intersec(6, 6, c1, c2, p[0], p[1], &n);
        if (!((kk == 0 || kk == 55 || kk == 56) && n > 0))
            return 101;
    }
    auto selecteur = [&](const double* P) {
        return paralleles ? modif_intercerclecercle(c1 + 6, c2 + 6, P) : modif_interdroitecercle(ligne, c2 + 6, P);
    };
    int i = 0, sel = 1;
    if (n == 2 && choix) {
        i = selecteur(p[0]) * mdec < 0 ? 1 : 0;
    } else if (n == 2) {
        i = plus_proche(p, c2[8], espace2 ? M2 : nullptr, plan, plan2, pt, &err);
        if (err != 0)
            return err;
        sel = selecteur(p[i]);
    }
    double a0, a1;
    plage(c2, r2, ill2, &a0, &a1);
    double P[3] = {p[i][0], p[i][1], 0};
    P[2] = z_sur_cercle(c2, r2, a0, a1, P);
    if (espace2)
        mat_coo(M2, P, P);
    if ((err = exprime(plan, plan2, 1, P)) != 0)
        return err;
    if (choix == 0)
        *m1 = *m2 = sel;
    copie3(pt, P);
    return 0;
}

namespace {

// One element of a pair: its plane, normalised type, unlimited flag and 9 points.
struct Membre {
    int plan = 0, type = 0, ill = 0;
    double g[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// The geometry of elt as a line or circle; 0, or 71 when its part cannot be read.
int lit_membre(int elt, int mod, Membre* e)
{
    e->plan = l_plan(elt);
    if (bloc(e->type)) {
        int face = 0, arete = 0, coin = 0;
        decode_modificateur_bloc(mod, &face, &arete, &coin);
        if (!lit_points_arete(elt, arete, e->g, e->g + 3))
            return 71;
        e->type = 2;
        e->ill = 0;
        return 0;
    }
    if (type_solide(e->type)) {
        int t = 0;
        a6_lit_fca(elt, mod, &t, e->g);
        if (type_inter2elts(t, &e->type, &e->ill) != 0 || bloc(e->type) || type_solide(e->type))
            return 71;
        return 0;
    }
    lit_fca9(e->g, -1, elt);
    return 0;
}

int types(int t1, int t2, Membre* a, Membre* b)
{
    if (type_inter2elts(t1, &a->type, &a->ill) != 0 || type_inter2elts(t2, &b->type, &b->ill) != 0)
        return 71;
    return 0;
}

bool valide(int mode, int elt)
{
    if (mode < 0)
        return true;
    return mode == 0 ? valid_elt(elt) != 0 : refer_elt(elt) != 0;
}

// The pair step; with ligne_propre the line decides with its own modifier against a circle.
int calcule(int choix, int plan, Membre& a, int* m1, Membre& b, int* m2, bool ligne_propre, double* pt)
{
    if (a.type == 2 && b.type == 2)
        return point_inter2droites(choix, plan, a.plan, a.g, m1, b.plan, b.g, m2, pt);
    if (a.type == 2)
        return point_interdroitecercle(choix, plan, a.plan, a.g, m1, b.plan, b.type, b.g, b.ill, m2, *m1, pt);
    if (b.type == 2)
        return point_interdroitecercle(choix, plan, b.plan, b.g, m2, a.plan, a.type, a.g, a.ill, m1,
                                       ligne_propre ? *m2 : *m1, pt);
    return point_inter2cercles(choix, plan, a.plan, a.type, a.g, a.ill, m1, b.plan, b.type, b.g, b.ill, m2, *m1, pt);
}

// Types, validity and geometry of both elements; 0, 71 or 158.
int prepare(int mode, int e1, int m1, int e2, int m2, Membre* a, Membre* b)
{
    if (types(l_type(e1), l_type(e2), a, b) != 0)
        return 71;
    if (!valide(mode, e1))
        return 158;
    if (lit_membre(e1, m1, a) != 0)
        return 71;
    if (!valide(mode, e2))
        return 158;
    return lit_membre(e2, m2, b);
}

}  // namespace

int point_inter2elts(int mode, int plan, int e1, int* m1, int e2, int* m2, double* pt)
{
    Membre a, b;
    const int k = prepare(mode, e1, *m1, e2, *m2, &a, &b);
    if (k != 0)
        return k;
    return calcule(1, plan, a, m1, b, m2, false, pt);
}

int point_inter2eltspoint(int plan_ref, int plan, int e1, int* m1, int e2, int* m2, double* pt)
{
    const int s1 = *m1, s2 = *m2;
    Membre a, b;
    int k = prepare(0, e1, *m1, e2, *m2, &a, &b);
    if (k != 0)
        return k;
    double P[3];
    copie3(P, pt);
    k = calcule(0, plan_ref, a, m1, b, m2, false, P);
    if (k == 0)
        k = exprime(plan, plan_ref, 1, P);
    if (k != 0) {
        *m1 = s1;
        *m2 = s2;
        return k;
    }
    // A block edge or solid part keeps its designation.
    const int t1 = l_type(e1), t2 = l_type(e2);
    if (bloc(t1) || type_solide(t1))
        *m1 = s1;
    if (bloc(t2) || type_solide(t2))
        *m2 = s2;
    copie3(pt, P);
    return 0;
}

namespace {

// An arc replaced by the line through q at angle `a` from q about its centre (plus pi / 2 for
// its tangent), or the element itself, then offset by dec.
void decale(Membre* e, int tan, const double* q, double quart, double dec)
{
    if (tan && e->type == 3 && !e->ill) {
        const double a = angle(q[0] - e->g[6], q[1] - e->g[7]) + quart;
        double g[9] = {q[0], q[1], q[2], q[0] + std::cos(a), q[1] + std::sin(a), q[2], 0, 0, 0};
        memcpy(e->g, g, sizeof g);
        int t = 2;
        if (std::fabs(dec) > tolC)
            dec_elt(1, dec, dec, &t, e->g);
        e->type = 2;
        e->ill = 1;
        return;
    }
    if (std::fabs(dec) > tolC && (e->type == 2 || e->type == 3)) {
        int t = e->type;
        dec_elt(1, dec, dec, &t, e->g);
    }
}

}  // namespace

int point_inter2eltsdec(int mode, int plan, int tan1, const double* pt1, int tan2, const double* pt2, double dec1,
                        double dec2, int e1, int* m1, int e2, int* m2, double* pt)
{
    auto ok = [mode](int e) { return mode == 0 ? valid_elt(e) != 0 : refer_elt(e) != 0; };
    if (!ok(e1) || !ok(e2))
        return 158;
    Membre a, b;
    if (types(l_type(e1), l_type(e2), &a, &b) != 0)
        return 71;
    if (lit_membre(e1, *m1, &a) != 0 || lit_membre(e2, *m2, &b) != 0)
        return 71;
    decale(&a, tan1, pt1, piC / 2, dec1);
    decale(&b, tan2, pt2, 0.0, dec2);
    return calcule(1, plan, a, m1, b, m2, true, pt);
}
