// Geometric discontinuities: short elements dropped, flat arcs made segments, overlapping
// segments and arcs merged, tangent ends snapped, and neighbouring ends joined.
#include "ge_dis.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_boi.h"

namespace {

// Neighbour lists grow by this many entries; a list of c entries holds a whole number of steps.
int pas_discontinuites_geometriques = 20;

using ELT9 = double[9];

unsigned taille_liste(int nb)
{
    const int pas = pas_discontinuites_geometriques;
    return unsigned((nb + pas - 1) / pas * pas) * sizeof(int);
}

// Adds one entry to the list, growing it by a step when its count is a whole number of steps;
// 0 when the reallocation fails (the list is then unchanged).
int reallocDP(int** liste, int* nb, int valeur)
{
    const int pas = pas_discontinuites_geometriques;
    if (*nb % pas == 0) {
        const unsigned avant = unsigned(*nb) * sizeof(int), apres = unsigned(*nb + pas) * sizeof(int);
        int* l = static_cast<int*>(*liste ? reallocC(*liste, avant, apres) : mallocC(apres));
        if (!l) return 0;
        *liste = l;
    }
    (*liste)[(*nb)++] = valeur;
    return 1;
}

void freecDT(int* liste, int nb)
{
    if (liste && nb > 0) freeC(liste, taille_liste(nb));
}

// 1 when box b meets box a within tolC on the three axes (min x, y, z then max x, y, z).
int boites_compatibles(const double* a, const double* b)
{
    for (int k = 0; k < 3; k++)
        if (b[k] - a[k + 3] > tolC || a[k] - b[k + 3] > tolC) return 0;
    return 1;
}

// Two angles meet within t, also across angle 0.
bool angles_confondus(double x, double y, double t)
{
    const double tour = 2.0 * piC;
    if (std::fabs(x - y) < t) return true;
    return (x < t || x > tour - t) && (y < t || y > tour - t);
}

// The angular tolerance of an arc of radius r at the chord tolerance tolC.
double tolerance_angulaire(double r)
{
    const double c = 1.0 - tolC / r;
    return std::atan(std::sqrt((1.0 - c) / (1.0 + c))) + tolC / r;
}

// 1 when the arc is too flat to be told from its chord.
int transforme_arcseg(const double* arc)
{
    double r, a0, a1, w;
    rayon_angles_cercle(arc, &r, &a0, &a1, &w);
    if (r < tolC) return 0;
    return w < 2.0 * tolerance_angulaire(r) ? 1 : 0;
}

double scal(const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }
void diff(const double* a, const double* b, double* v)
{
    for (int k = 0; k < 3; k++) v[k] = a[k] - b[k];
}

// s0 and s1 lie on one line: s0 stays and takes s1's extent; 1 when s1 can go.
int elimine_segments_confondus(double* s0, const double* s1)
{
    double V0[3], V1[3], V2[3], V3[3], D[3];
    diff(s1, s0, V0);
    diff(s1 + 3, s0, V1);
    diff(s1, s0 + 3, V2);
    diff(s1 + 3, s0 + 3, V3);
    diff(s0 + 3, s0, D);
    const bool a0 = scal(V0, V1) > tolmC, a1 = scal(V2, V3) > tolmC;
    if (!a0 && !a1) {
        memcpy(s0, s1, 6 * sizeof(double));
        return 1;
    }
    const bool b0 = scal(V0, V2) > tolmC;
    if (a0 && a1) return b0 ? 0 : 1;
    const double l = std::sqrt(scal(D, D));
    if (l > tolC)
        for (double& d : D) d /= l;
    const double* loin = b0 ? s1 : s1 + 3;
    if (a0) {
        const double d = dist_2pts_3d(loin, s0);
        for (int k = 0; k < 3; k++) s0[3 + k] = s0[k] + d * D[k];
    } else {
        const double d = dist_2pts_3d(loin, s0 + 3);
        for (int k = 0; k < 3; k++) s0[k] = s0[3 + k] - d * D[k];
    }
    return 1;
}

// a0 and a1 lie on one circle: a0 stays and takes a1's extent; 1 when a1 can go.
int elimine_arcs_confondus(double* a0, const double* a1)
{
    double R0, s0, f0, w0, R1, s1, f1, w1;
    rayon_angles_cercle(a0, &R0, &s0, &f0, &w0);
    rayon_angles_cercle(a1, &R1, &s1, &f1, &w1);
    if (R0 < tolC || R1 < tolC) return 0;
    const double t = tolC / R0, tour = 2.0 * piC;
    if (w0 > tour - t || w1 > tour - t) return 0;
    if (angles_confondus(f1, s0, t)) {
        if (w0 + w1 + t > tour) return 0;
        memcpy(a0, a1, 3 * sizeof(double));
        return 1;
    }
    if (angles_confondus(f0, s1, t)) {
        if (w0 + w1 + t > tour) return 0;
        memcpy(a0 + 3, a1 + 3, 3 * sizeof(double));
        return 1;
    }
    if (f0 < s0) s0 -= tour;
    if (f1 < s1) s1 -= tour;
    if (f1 < s0 || f0 < s1) return 0;
    if (std::fmax(f0, f1) - std::fmin(s0, s1) + t > tour) return 0;
    if (s1 < s0) memcpy(a0, a1, 3 * sizeof(double));
    if (f0 < f1) memcpy(a0 + 3, a1 + 3, 3 * sizeof(double));
    return 1;
}

// The segment's line touches the arc's circle at P: the touching ends of both move onto P.
int cherche_tgcesegarc(double* seg, double* arc, double* P)
{
    double R, as, af, w;
    rayon_angles_cercle(arc, &R, &as, &af, &w);
    if (R < tolC) return 0;
    const double t = tolerance_angulaire(R);
    const double* C = arc + 6;
    const double g = angle(P[0] - C[0], P[1] - C[1]);
    double* bout_arc;
    if (angles_confondus(g, as, t))
        bout_arc = arc;
    else if (angles_confondus(g, af, t))
        bout_arc = arc + 3;
    else
        return 0;
    P[2] = bout_arc[2];
    double* bout_seg;
    if (angles_confondus(angle(seg[0] - C[0], seg[1] - C[1]), g, t))
        bout_seg = seg;
    else if (angles_confondus(angle(seg[3] - C[0], seg[4] - C[1]), g, t))
        bout_seg = seg + 3;
    else
        return 0;
    memcpy(bout_arc, P, 3 * sizeof(double));
    memcpy(bout_seg, P, 3 * sizeof(double));
    return 1;
}

// Moves point p onto q; true when that changed it.
bool prend(double* p, const double* q)
{
    if (!memcmp(p, q, 3 * sizeof(double))) return false;
    memcpy(p, q, 3 * sizeof(double));
    return true;
}

// Joins the ends of e0 and e1 that coincide: 1 when e0 moved, 2 when e1 moved, 0 when nothing
// moved. An arc keeps its ends against another kind, and so does a segment snapped to a
// tangency against an element that was not.
int cherche_continuite(double* e0, int type0, int modf0, double* e1, int type1, int modf1)
{
    const bool bouge1 = (type0 == 3 && type1 != 3) || (modf0 == 2 && modf1 != 2);
    double* m = bouge1 ? e1 : e0;
    const double* r = bouge1 ? e0 : e1;
    bool bouge = false;
    if (test_pts_confondu(m, r))
        bouge |= prend(m, r);
    else if (test_pts_confondu(m, r + 3))
        bouge |= prend(m, r + 3);
    if (test_pts_confondu(m + 3, r + 3))
        bouge |= prend(m + 3, r + 3);
    else if (test_pts_confondu(m + 3, r))
        bouge |= prend(m + 3, r);
    if (!bouge) return 0;
    return bouge1 ? 2 : 1;
}

// The work arrays of one call, freed last list first.
struct TRAVAIL {
    int n = 0;
    int* nb = nullptr;
    int** liste = nullptr;
    double* boite = nullptr;
    double tol_avant = 0.0;
    explicit TRAVAIL(int nbelement) : n(nbelement), tol_avant(tolC) {}
    bool alloue()
    {
        nb = static_cast<int*>(mallocC(unsigned(n) * sizeof(int)));
        liste = static_cast<int**>(mallocC(unsigned(n) * sizeof(int*)));
        boite = static_cast<double*>(mallocC(unsigned(n) * 6 * sizeof(double)));
        if (!nb || !liste || !boite) return false;
        for (int i = 0; i < n; i++) nb[i] = 0, liste[i] = nullptr;
        return true;
    }
    ~TRAVAIL()
    {
        tolC = tol_avant;
        if (liste && nb)
            for (int i = n - 1; i >= 0; i--) freecDT(liste[i], nb[i]);
        if (boite) freeC(boite, unsigned(n) * 6 * sizeof(double));
        if (liste) freeC(liste, unsigned(n) * sizeof(int*));
        if (nb) freeC(nb, unsigned(n) * sizeof(int));
    }
};

bool contient(const int* l, int nb, int v)
{
    for (int k = 0; k < nb; k++)
        if (l[k] == v) return true;
    return false;
}

// Removed element i passes its relations to e, which took it over.
bool transmet_voisins(TRAVAIL& w, const int* type, int i, int e)
{
    for (int k = 0; k < i; k++)
        for (int q = 0; q < w.nb[k]; q++)
            if (w.liste[k][q] == i) {
                w.liste[k][q] = e;
                break;
            }
    for (int q = 0; q < w.nb[i]; q++) {
        const int v = w.liste[i][q];
        if (v < 0 || v == e || !type[v]) continue;
        if (!contient(w.liste[e], w.nb[e], v) && !reallocDP(&w.liste[e], &w.nb[e], v)) return false;
    }
    return true;
}

// Pass 0 merges overlapping segments and arcs, pass 1 snaps tangent ends; false on shortage.
bool traite_paires(TRAVAIL& w, ELT9* el, int* type, int* modf, int passe)
{
    for (int i = 0; i < w.n; i++) {
        for (int q = 0; q < w.nb[i] && type[i]; q++) {
            const int e = w.liste[i][q];
            if (e < 0) continue;
            double p1[3], p2[3];
            bool retire = false;
            if (type[i] == 2 && type[e] == 2 && passe == 0) {
                if (dintd(el[i], el[e], p1) == BA_INT_CONFONDUES && elimine_segments_confondus(el[e], el[i]))
                    modf[e] = 1, type[i] = 0, retire = true;
            } else if (type[i] == 2 && type[e] == 3 && passe == 1) {
                if (dintc(el[i], el[e], p1, p2) == BA_INT_TANGENTE && cherche_tgcesegarc(el[i], el[e], p1))
                    modf[i] = 2, modf[e] = 1, w.liste[i][q] = -1;
            } else if (type[i] == 3 && type[e] == 2 && passe == 1) {
                if (dintc(el[e], el[i], p1, p2) == BA_INT_TANGENTE && cherche_tgcesegarc(el[e], el[i], p1))
                    modf[e] = 2, modf[i] = 1, w.liste[i][q] = -1;
            } else if (type[i] == 3 && type[e] == 3 && passe == 0) {
                if (cintc(el[i], el[e], p1, p2) == BA_INT_IDENTIQUES && elimine_arcs_confondus(el[e], el[i]))
                    modf[e] = 1, type[i] = 0, retire = true;
            }
            if (retire && !transmet_voisins(w, type, i, e)) return false;
        }
    }
    return true;
}

void joint_extremites(TRAVAIL& w, ELT9* el, int* type, int* modf)
{
    for (int i = 0; i < w.n; i++) {
        for (int q = 0; q < w.nb[i] && type[i]; q++) {
            const int e = w.liste[i][q];
            if (e < 0 || !type[e]) continue;
            const int r = cherche_continuite(el[i], type[i], modf[i], el[e], type[e], modf[e]);
            if (r == 1) modf[i] = 1;
            if (r == 2) modf[e] = 1;
            if (longueur_3d(type[i], el[i]) < tolC) type[i] = 0;
            if (longueur_3d(type[e], el[e]) < tolC) type[e] = 0;
        }
    }
}

}  // namespace

int discontinuites_geometriques(double tolerance, double elements[][9], int* elemtype, int* elemmodf,
                                int nbelement)
{
    if (nbelement <= 0) return 1;
    // The boxes' size must fit the allocator's unsigned sizes.
    if (unsigned(nbelement) > UINT_MAX / (6 * sizeof(double))) return 0;
    TRAVAIL w(nbelement);
    if (!w.alloue()) return 0;
    tolC = tolerance - 1e-7 > 0.5 ? 0.5 : tolerance;
    calcule_repere_3d(1, 1);
    for (int i = 0; i < w.n; i++) {
        elemmodf[i] = 0;
        if (longueur_3d(elemtype[i], elements[i]) < tolC) {
            elemtype[i] = 0;
            continue;
        }
        if (elemtype[i] == 3 && transforme_arcseg(elements[i])) elemtype[i] = 2, elemmodf[i] = 1;
        double* b = w.boite + 6 * i;
        b[0] = b[1] = b[2] = infiniC;
        b[3] = b[4] = b[5] = -infiniC;
        cal_max_min_3d(elemtype[i], elements[i], b, b + 1, b + 2, b + 3, b + 4, b + 5);
    }
    for (int i = 0; i < w.n; i++) {
        if (!elemtype[i]) continue;
        for (int j = i + 1; j < w.n; j++)
            if (elemtype[j] && boites_compatibles(w.boite + 6 * i, w.boite + 6 * j) &&
                !reallocDP(&w.liste[i], &w.nb[i], j))
                return 0;
    }
    for (int passe = 0; passe < 2; passe++)
        if (!traite_paires(w, elements, elemtype, elemmodf, passe)) return 0;
    joint_extremites(w, elements, elemtype, elemmodf);
    return 1;
}
