// The circle-by-constraints solver: ordering of three constraints, the sides and kinds of
// tangency designated by the picks, the choice between two candidates, the arc's ends, the
// modifiers of an arc of given radius between two inputs, and the open-profile test.
#include "ge_ecr_arc.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "ba_cal.h"
#include "bd_olg.h"
#include "bdd.h"
#include "ge_pts.h"

// Only x and y are computed with here: every array is a canonical form of the work plane.

namespace {

// Answer of the two-input functions when a base line or a distance between centres is too short to
// give a direction; calcul_mod2ray then leaves its outputs as they were.
constexpr int DEGENERE = 100;

// memmove accepts overlapping arrays, so a caller may give the same storage as input and output.
void copie(double* d, const double* s, int n)
{
    if (d != s) std::memmove(d, s, n * sizeof(double));
}

// Enough for comparing distances, without a square root.
double carre_2d(const double* p, const double* q)
{
    const double dx = q[0] - p[0], dy = q[1] - p[1];
    return dx * dx + dy * dy;
}

// Each axis has its own tolerance: points that differ by tolmC in both x and y still count as one.
bool proches(const double* p, const double* q)
{
    return std::fabs(p[0] - q[0]) <= tolmC && std::fabs(p[1] - q[1]) <= tolmC;
}

double rayon(const double* c) { return dist_2pts_2d(c, c + 6); }

// The line through X with direction d (radians), as a canonical form.
void droite_dir(const double* X, double d, double* L)
{
    // The second point is one unit away: d = 0 through (2,3) ends at (3,3).
    const double l[9] = {X[0], X[1], 0, X[0] + std::cos(d), X[1] + std::sin(d), 0, 0, 0, 0};
    std::memcpy(L, l, sizeof l);
}

// If S and E are one point the line has no length, and cote then answers 1 for any P.
void droite_2pts(const double* S, const double* E, double* L)
{
    const double l[9] = {S[0], S[1], 0, E[0], E[1], 0, 0, 0, 0};
    std::memcpy(L, l, sizeof l);
}

// The cast is there for the signature alone; modf_dr does not write to the point.
int cote(double* L, const double* P) { return modf_dr(L, const_cast<double*>(P)); }

// The direction of the vector from p to q plus pi/2, or pi/2 when the points are one.
double normale(const double* p, const double* q)
{
    // One point has no direction, so the answer is that of a q directly to the right of p.
    if (proches(p, q)) return piC / 2;
    return angle(q[0] - p[0], q[1] - p[1]) + piC / 2;
}

// Classes: 1 for a point, 2 for a line, 3 for a circle, 0 for a kind that is not handled. Kind 7
// counts as a point here but not in classe_suivante.
int classe_premiere(int k)
{
    switch (k) {
    case 0: case 1: case 2: case 5: case 6: case 7: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
    }
}

// Used for the second and third constraints, where kind 7 gives 0.
int classe_suivante(int k)
{
    switch (k) {
    case 0: case 1: case 2: case 5: case 6: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
    }
}

}  // namespace

// 1 on the left of the line or on it, -1 on the right. The value is a cross product, not a
// distance: for the line (0,0) to (10,0), P = (3,2) gives 20 and (3,-2) gives -20, so the
// effective tolerance shrinks as the line gets longer.
int modf_dr(double* line, double* P)
{
    const double v = (line[3] - line[0]) * (P[1] - line[1]) - (line[4] - line[1]) * (P[0] - line[0]);
    return v >= -tolmC ? 1 : -1;
}

// A point becomes a circle of radius zero, with start, end and centre equal. Q is saved first, so
// out may overlap it.
int cree_cercle(double* Q, double* out)
{
    const double q[3] = {Q[0], Q[1], Q[2]};
    for (int i = 0; i < 3; i++) copie(out + 3 * i, q, 3);
    return 0;
}

// Exchanges two neighbours, the first pair for 12 and the last pair for any other value. Form,
// pick and class move together, since the solver expects them under the same index.
int swap(int which, double* C1, double* C2, double* C3, int* c1, int* c2, int* c3, double* Q1,
         double* Q2, double* Q3)
{
    double* a = which == 12 ? C1 : C2;
    double* b = which == 12 ? C2 : C3;
    double* qa = which == 12 ? Q1 : Q2;
    double* qb = which == 12 ? Q2 : Q3;
    int* ca = which == 12 ? c1 : c2;
    int* cb = which == 12 ? c2 : c3;
    double w[9];
    copie(w, a, 9);
    copie(a, b, 9);
    copie(b, w, 9);
    copie(w, qa, 3);
    copie(qa, qb, 3);
    copie(qb, w, 3);
    const int c = *ca;
    *ca = *cb;
    *cb = c;
    return 0;
}

// The digits of t are the kinds of the three constraints. The copies are put in ascending order of
// class, so that the solver meets few combinations. For t = 430 the classes are 3, 2, 1; the point
// becomes a circle, giving 3, 2, 3, and sorting gives 233.
int find_icode(int t, double* E1, double* E2, double* E3, double* Q1, double* Q2, double* Q3,
               int* icode, double* O1, double* O2, double* O3, double* OQ1, double* OQ2,
               double* OQ3)
{
    copie(O1, E1, 9);
    copie(O2, E2, 9);
    copie(O3, E3, 9);
    copie(OQ1, Q1, 3);
    copie(OQ2, Q2, 3);
    copie(OQ3, Q3, 3);
    int c1 = classe_premiere(t / 100 % 10), c2 = classe_suivante(t / 10 % 10),
        c3 = classe_suivante(t % 10);
    *icode = 100 * c1 + 10 * c2 + c3;
    // Three points keep their class, because they have their own solver in trait_cer3.
    if (*icode == 111) return 0;
    double* O[3] = {O1, O2, O3};
    double* OQ[3] = {OQ1, OQ2, OQ3};
    int* c[3] = {&c1, &c2, &c3};
    for (int i = 0; i < 3; i++)
        if (*c[i] == 1) {
            // Mixed with lines or circles, a point is treated as a circle of no radius placed at
            // its pick, so tangency to it means passing through it.
            cree_cercle(OQ[i], O[i]);
            *c[i] = 3;
        }
    // Three comparisons of neighbours sort three entries; equal classes keep their order.
    if (c2 < c1) swap(12, O1, O2, O3, &c1, &c2, &c3, OQ1, OQ2, OQ3);
    if (c3 < c2) swap(23, O1, O2, O3, &c1, &c2, &c3, OQ1, OQ2, OQ3);
    if (c2 < c1) swap(12, O1, O2, O3, &c1, &c2, &c3, OQ1, OQ2, OQ3);
    *icode = 100 * c1 + 10 * c2 + c3;
    return 0;
}

namespace {

// A is the line and B the first circle. k2 is the kind of tangency with B, and sub records the
// configuration for choix_modf4, which reads it for some icodes.
void modif_233(double* A, double* B, double* Q1, double* Q2, int* k2, int* sub)
{
    double o1[3] = {0, 0, 0}, o2[3] = {0, 0, 0};
    const int r = dintc(A, B, o1, o2);
    if (r == 0) {
        *sub = 1;
        // The line cuts the circle here, and the first pick decides: inside B gives k2 = 1,
        // outside gives -1.
        if (dist_2pts_2d(B + 6, Q1) < rayon(B)) {
            *k2 = 1;
        } else {
            *sub = 2;
            *k2 = -1;
        }
    } else if (r == BA_INT_TANGENTE || r == BA_INT_EXTERIEURE) {
        *sub = 2;
        if (std::fabs(A[3] - A[0]) > tolmC || std::fabs(A[4] - A[1]) > tolmC) {
            double L[9];
            // A perpendicular to the line through the centre of B separates the picks. With the
            // line along x and the centre at x = 5, picks at x = 2 and 4 are on one side and give
            // -1; picks at 2 and 8 give 1.
            droite_dir(B + 6, angle(A[3] - A[0], A[4] - A[1]) + piC / 2, L);
            *k2 = -(cote(L, Q1) * cote(L, Q2));
        } else {
            *k2 = 1;
        }
    } else {
        *k2 = 1;
        *sub = 2;
    }
}

// Three circles: the kinds of tangency with the first two from the picks.
void modif_333(double* A, double* B, double* Q1, double* Q2, int* k1, int* k2, int* sub)
{
    // The relation between the two circles selects the test below; one that is not listed leaves
    // k1, k2 and sub as they came.
    double o1[3] = {0, 0, 0}, o2[3] = {0, 0, 0};
    const int r = cintc(A, B, o1, o2);
    const double *Ac = A + 6, *Bc = B + 6;
    const double rA = rayon(A), rB = rayon(B);
    const double d = normale(Ac, Bc);
    double LA[9], LB[9];
    // LA and LB are perpendicular to the line of centres, one through each centre, so they split a
    // circle into a half facing the other and a far half.
    droite_dir(Ac, d, LA);
    droite_dir(Bc, d, LB);
    // A pick on the far half gives 1, on the facing half -1. With centres (0,0) and (20,0), Q1 =
    // (-5,0) gives k1 = 1 and Q1 = (5,0) gives k1 = -1.
    auto apart = [&] {
        *k1 = -(cote(LA, Q1) * cote(LA, Bc));
        *k2 = -(cote(LB, Q2) * cote(LB, Ac));
    };
    if (r == BA_INT_ELOIGNES || r == BA_INT_TANG_EXT) {
        apart();
        *sub = (*k1 > 0 ? 110 : 120) + (*k2 > 0 ? 1 : 2);
    } else if (r == BA_INT_INCLUS || r == BA_INT_TANG_INT) {
        // One circle lies within the other. The larger takes kind 1, and the inner one is judged
        // by a line through its centre, square to the direction between the picks: opposite sides
        // give 1, the same side -1.
        const double dp = normale(Q1, Q2);
        double L[9];
        if (rA < rB) {
            *sub = 201;
            *k2 = 1;
            droite_dir(Ac, dp, L);
            *k1 = -(cote(L, Q1) * cote(L, Q2));
        } else {
            *sub = 202;
            *k1 = 1;
            droite_dir(Bc, dp, L);
            *k2 = -(cote(L, Q1) * cote(L, Q2));
        }
    } else if (r == 0) {
        apart();
        // For circles that cross, a pick inside the other circle overrides the half test: Q1
        // inside B forces k2, Q2 inside A forces k1. This must precede the building of sub, which
        // encodes both.
        if (dist_2pts_2d(Q1, Bc) < rB) *k2 = 1;
        if (dist_2pts_2d(Q2, Ac) < rA) *k1 = 1;
        *sub = (*k1 > 0 ? 310 : 320) + (*k2 > 0 ? 1 : 2);
    }
}

}  // namespace

// Expects the order and the icode of find_icode. The k values then go to trait_cer3, and sub with
// the picks to choix_modf4. The forms are copied and stay unchanged, but Q1 can be rewritten.
int calcul_mod_cr3(int icode, double* C1, double* C2, double* C3, double* Q1, double* Q2,
                   double* Q3, int* k1, int* k2, int* k3, int* sub)
{
    double A[9], B[9], C[9];
    copie(A, C1, 9);
    copie(B, C2, 9);
    copie(C, C3, 9);
    switch (icode) {
    // The circle touches all three lines, so the pick on the next line shows on which side of this
    // one it lies.
    case 222:
        *k1 = cote(A, Q2);
        *k2 = cote(B, Q3);
        *k3 = cote(C, Q1);
        break;
    case 223: {
        *k3 = 1;
        *k1 = cote(A, Q3);
        *k2 = cote(B, Q3);
        double p[3] = {Q1[0], Q1[1], 0};
        // For lines that cross, Q1 is replaced by their crossing, the reference for distances in
        // choix_modf4; parallel lines keep the pick and are marked by sub = 1.
        if (dintd(A, B, p) == BA_INT_PARALLELES) {
            *sub = 1;
        } else {
            *sub = 2;
            Q1[0] = p[0];
            Q1[1] = p[1];
            Q1[2] = 0;
        }
        break;
    }
    case 233:
        *k3 = 1;
        *k1 = cote(A, Q3);
        modif_233(A, B, Q1, Q2, k2, sub);
        break;
    case 333:
        *k3 = 1;
        modif_333(A, B, Q1, Q2, k1, k2, sub);
        break;
    default:
        break;
    }
    return 0;
}

// Codes 111 and 222 fill circle directly. The others give two candidates in s1 and s2, still to be
// separated by choix_modf4 and choix_cercle.
int trait_cer3(int icode, double* C1, double* C2, double* C3, int k1, int k2, int k3,
               double* circle, double* s1, double* s2)
{
    // All results start at zero, so an icode outside the list returns 0 with empty results.
    std::memset(s1, 0, 3 * sizeof(double));
    std::memset(s2, 0, 3 * sizeof(double));
    std::memset(circle, 0, 9 * sizeof(double));
    switch (icode) {
    case 111: return cerc_3pts(C1, C2, C3, circle);
    case 222: return cracc_dr_dr_dr(C1, C2, C3, circle, k1, k2, k3);
    case 223: return cracc_dr_dr_cr(C1, C2, C3, s1, s2, k1, k2, k3);
    case 233: return cracc_dr_cr_cr(C1, C2, C3, s1, s2, k1, k2, k3);
    case 333: return cracc_cr_cr_cr(C1, C2, C3, s1, s2, k1, k2, k3);
    default: return 0;
    }
}

// Chooses between the candidates from the picks and stores the choice as a side, 1 for s1 and -1
// for s2, the form choix_cercle reads.
int choix_modf4(int icode, int sub, double* C1, double* C2, double*, double* Q1, double* Q2,
                double* Q3, double* s1, double* s2, int* m)
{
    // Equal centres leave no direction between the candidates, so the first is kept.
    if (proches(s1, s2)) {
        *m = 1;
        return 0;
    }
    const double P1[3] = {Q1[0], Q1[1], Q1[2]}, P2[3] = {Q2[0], Q2[1], Q2[2]},
                 P3[3] = {Q3[0], Q3[1], Q3[2]};
    const double M[3] = {(s1[0] + s2[0]) / 2, (s1[1] + s2[1]) / 2, 0};
    const double D = normale(s1, s2);
    bool second = false;
    double L[9];
    if (icode == 223 && sub == 1) {
        droite_dir(P3, angle(s2[0] - s1[0], s2[1] - s1[1]) + piC, L);
        second = cote(L, s2) * cote(L, P1) > 0;
    } else if (icode == 223) {
        // P1 is the crossing of the two lines here. If the second pick is nearer to it than the
        // third, the candidate nearer to the crossing wins, otherwise the farther: squared
        // distances 4 and 9 give f = 1, hence the nearer.
        const int f = carre_2d(P1, P2) < carre_2d(P1, P3) ? 1 : -1;
        second = f * carre_2d(s2, P1) < f * carre_2d(s1, P1);
    } else if (icode == 233) {
        // The line passes through the third pick, parallel to the direction between the first two;
        // the second candidate wins when it is on the same side as P2.
        droite_dir(P3, proches(P1, P2) ? 0 : angle(P2[0] - P1[0], P2[1] - P1[1]), L);
        second = cote(L, s2) * cote(L, P2) > 0;
    } else if (icode == 333) {
        // sub is the configuration found by modif_333. A line through a centre and a second centre
        // or the third pick separates the candidates, and the second wins when it shares the side
        // of the chosen pick. A value not listed keeps the first.
        switch (sub) {
        case 111: case 112: case 121:
            droite_2pts(C1 + 6, C2 + 6, L);
            second = cote(L, sub == 121 ? P1 : P2) == cote(L, s2);
            break;
        case 122: case 322:
            droite_2pts(C1 + 6, C2 + 6, L);
            second = cote(L, P3) == cote(L, s2);
            break;
        case 201: case 311: case 321:
            droite_2pts(C1 + 6, P3, L);
            second = cote(L, P2) == cote(L, s2);
            break;
        case 202: case 312:
            droite_2pts(C2 + 6, P3, L);
            second = cote(L, P2) == cote(L, s2);
            break;
        default:
            break;
        }
    }
    // L is the perpendicular bisector of s1 and s2. For s1 = (0,0) and s2 = (10,0) it rises from
    // (5,0), with s1 on its left, so s1 gives 1 and s2 gives -1.
    droite_dir(M, D, L);
    *m = cote(L, second ? s2 : s1);
    return 0;
}

int choix_cercle(double* s1, double* s2, int m, double* circle)
{
    // A candidate is centre x, centre y, radius. The second is taken for m of 0 or less, unless
    // the centres are within tolC.
    const double* s = dist_2pts_2d(s1, s2) > tolC && m <= 0 ? s2 : s1;
    const double cx = s[0], cy = s[1], r = s[2];
    // Start and end are set at the top of the circle, so that their distance to the centre is the
    // radius: (5,5,2) gives (5,7) twice around (5,5). Heights are not touched.
    circle[0] = circle[3] = circle[6] = cx;
    circle[1] = circle[4] = cy + r;
    circle[7] = cy;
    return 0;
}

// Derives the side or kind of tangency back from the finished circle. For a line it is the side of
// the centre; a point has none and gives 1.
int choix(double* circle, double* E, double* Q, int* classe, int* side)
{
    if (*classe == 2) {
        *side = cote(E, circle + 6);
    } else if (*classe == 3) {
        // Concentric circles have no line of centres to compare along.
        if (proches(circle + 6, E + 6)) {
            *side = 1;
        } else {
            double L[9];
            // The line through the contact Q is perpendicular to the line of centres. Centres at
            // (0,0) and (10,0) with Q = (4,0) lie on opposite sides and give -1; with Q = (-3,0)
            // they are on the same side and give 1.
            droite_dir(Q, normale(E + 6, circle + 6), L);
            *side = cote(L, E + 6) * cote(L, circle + 6);
        }
    } else {
        *side = 1;
    }
    return 0;
}

namespace {

// The contact of circle C (centre c, radius g) with the constraint E of kind k, into p; a line
// of no length or a circle concentric to C leaves p as it is.
void contact(int k, bool premiere, const double* E, const double* C, double g, double* p)
{
    const double* c = C + 6;
    switch (k) {
    case 0: case 1: case 2: case 5: case 6:
        copie(p, E, 3);
        return;
    case 7:
    case 8:
        // These kinds supply a point when they come first; in last place the end already in p
        // stays.
        if (premiere) copie(p, E, 3);
        return;
    case 3: {
        const double l = dist_2pts_2d(E, E + 3);
        if (l <= tolmC) return;
        const double ux = (E[3] - E[0]) / l, uy = (E[4] - E[1]) / l;
        // s is the side of the centre, so the step of length g goes towards the line. With the
        // line along x, c = (3,5) and g = 5, s is 1 and the contact is (3,0).
        const int s = signe((E[3] - E[0]) * (c[1] - E[1]) - (E[4] - E[1]) * (c[0] - E[0]));
        p[0] = c[0] + g * s * uy;
        p[1] = c[1] - g * s * ux;
        return;
    }
    case 4: {
        const double* ec = E + 6;
        const double o = rayon(E), r = dist_2pts_2d(c, ec);
        if (r <= tolmC) return;
        // The contact lies on the line of centres, towards ec except when C is inside E. With o =
        // 10, r = 6 and g = 4, f is -4/6 and the point is 10 from ec; with o = 5, r = 8 and g = 3,
        // f is 3/8 and it is 5 from ec.
        const double f = g < o && r < o ? -g / r : g / r;
        p[0] = c[0] + f * (ec[0] - c[0]);
        p[1] = c[1] + f * (ec[1] - c[1]);
        return;
    }
    default:
        return;
    }
}

}  // namespace

// Turns the full circle into an arc between its contacts with the first and last constraints;
// direction -1 exchanges the ends.
int limite_cercle(int t, int direction, double* E1, double* E3, double* circle)
{
    // The radius is measured first, because contact overwrites the start point it is measured
    // from.
    const double g = rayon(circle);
    contact(t / 100, true, E1, circle, g, circle);
    contact(t % 10, false, E3, circle, g, circle + 3);
    if (direction == -1)
        for (int i = 0; i < 3; i++) std::swap(circle[i], circle[3 + i]);
    return 0;
}

namespace {

double croix(double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; }

// The signed distance of P from line L (positive on its left); L longer than tolC.
double dist_signee(const double* L, const double* P)
{
    const double dx = L[3] - L[0], dy = L[4] - L[1];
    return croix(dx, dy, P[0] - L[0], P[1] - L[1]) / std::hypot(dx, dy);
}

// Working copy of the outputs, filled from the caller's values: a field that a pair does not set
// returns unchanged. m0, m1, mod0 and R become modf1, modf2, modf3 and the radius.
struct Mod2 {
    int m0, m1, mod0;
    double R;
};

int deux_points(const double* A, const double* B, const double* P, double donne, Mod2& o)
{
    const double dx = B[0] - A[0], dy = B[1] - A[1], l = std::hypot(dx, dy);
    if (l < tolC) return DEGENERE;
    // Signed distance of P from the line AB: for A = (0,0), B = (10,0) and P = (4,-3) it is -3, so
    // m0 is -1 and, with no radius given, R is 3.
    const double h = croix(dx, dy, P[0] - A[0], P[1] - A[1]) / l;
    o.m0 = signe(h);
    o.R = donne > 0 ? donne : std::fabs(h);
    return 0;
}

int point_droite(const double* A, const double* B, const double* P, double donne, Mod2& o)
{
    const double dx = B[3] - B[0], dy = B[4] - B[1];
    if (std::hypot(dx, dy) < tolC) return DEGENERE;
    o.R = donne > 0 ? donne : pdistd(P, B, 0);
    // With the point off the line, m0 tells whether P lies behind A along the line; with the point
    // on it, on which side of the line P is.
    if (pdistd(A, B, 0) > tolC)
        o.m0 = signe(-(dx * (P[0] - A[0]) + dy * (P[1] - A[1])));
    else
        o.m0 = signe(croix(dx, dy, P[0] - A[0], P[1] - A[1]));
    return 0;
}

int point_cercle(const double* A, const double* B, const double* P, double donne, Mod2& o)
{
    const double* bc = B + 6;
    const double ux = A[0] - bc[0], uy = A[1] - bc[1], lu = std::hypot(ux, uy);
    if (lu < tolC) return DEGENERE;
    const double vx = P[0] - bc[0], vy = P[1] - bc[1];
    // Outside the circle, m0 is positive when P is across the centre from A. Inside or on it, m0
    // is 1.
    o.m0 = std::hypot(vx, vy) > rayon(B) + tolC ? signe(-(ux * vx + uy * vy)) : 1;
    // Signed distance of P from the line through the centre and A; its sign gives m1 and its size
    // the default radius.
    const double h = croix(ux, uy, vx, vy) / lu;
    o.m1 = signe(h);
    o.R = donne > 0 ? donne : std::fabs(h);
    return 0;
}

int deux_droites(const double* A, const double* B, const double* P, double donne, Mod2& o)
{
    // A line of no length has no side: either one makes the pair degenerate.
    if (dist_2pts_2d(A, A + 3) < tolC || dist_2pts_2d(B, B + 3) < tolC) return DEGENERE;
    const double hA = dist_signee(A, P), hB = dist_signee(B, P);
    o.m0 = signe(hA);
    o.m1 = signe(hB);
    // Without a given radius the larger distance is used: 3 and 7 give 7.
    o.R = donne > 0 ? donne : std::fmax(std::fabs(hA), std::fabs(hB));
    return 0;
}

int droite_cercle(const double* A, const double* B, const double* P, double donne, Mod2& o)
{
    if (dist_2pts_2d(A, A + 3) < tolC) return DEGENERE;
    const double* bc = B + 6;
    const double rB = rayon(B), hc = dist_signee(A, bc);
    o.mod0 = signe(dist_signee(A, P));
    const double vx = P[0] - bc[0], vy = P[1] - bc[1], dx = A[3] - A[0], dy = A[4] - A[1];
    // Positive when P lies behind the centre, seen along the direction of the line.
    o.m1 = signe(-(dx * vx + dy * vy));
    const double lv = std::hypot(vx, vy);
    // If the line misses the circle, m0 compares the side of P from the centre with its side from
    // the line; otherwise inside or outside the circle decides. The default radius is the gap
    // between P and the circle.
    if (std::fabs(hc) > rB + tolC)
        o.m0 = signe(croix(dx, dy, vx, vy)) * o.mod0;
    else
        o.m0 = lv > rB ? -1 : 1;
    o.R = donne > 0 ? donne : std::fabs(lv - rB);
    return 0;
}

int deux_cercles(const double* A, const double* B, const double* e3, const double* P, double donne,
                 Mod2& o)
{
    const double *ac = A + 6, *bc = B + 6;
    const double ux = ac[0] - bc[0], uy = ac[1] - bc[1], lu = std::hypot(ux, uy);
    if (lu < tolC) return DEGENERE;
    const double vx = P[0] - bc[0], vy = P[1] - bc[1], h = croix(ux, uy, vx, vy) / lu;
    // Side of P from the line of centres, which the picks are compared with below.
    o.mod0 = signe(h);
    o.R = donne > 0 ? donne : std::fabs(h);
    const double rA = rayon(A), rB = rayon(B);
    auto des_picks = [&] {
        // e3 holds the pick on A in its first point and the pick on B in its second. One on the
        // same side of the line of centres as P gives -1, otherwise 1.
        o.m0 = signe(croix(ux, uy, e3[0] - ac[0], e3[1] - ac[1])) == o.mod0 ? -1 : 1;
        o.m1 = signe(croix(ux, uy, e3[3] - bc[0], e3[4] - bc[1])) == o.mod0 ? -1 : 1;
    };
    double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
    const int r = cintc(A, B, p1, p2);
    // For these relations the position of P decides: inside a circle gives 1, outside -1. Outside
    // both it says nothing more, and the picks replace both values.
    if (r == 0 || r == BA_INT_TANG_EXT || r == BA_INT_TANG_INT || r == BA_INT_INCLUS ||
        r == BA_INT_CONCENTRIQUES) {
        const bool hors_a = dist_2pts_2d(P, ac) > rA + tolC, hors_b = dist_2pts_2d(P, bc) > rB + tolC;
        if (hors_a) {
            o.m0 = -1;
            if (hors_b)
                des_picks();
            else
                o.m1 = 1;
        } else {
            o.m0 = 1;
            o.m1 = hors_b ? -1 : 1;
        }
    } else {
        des_picks();
    }
    return 0;
}

}  // namespace

// Handles types 11 and 13 to 20; another type returns 0 and changes nothing. pt is the position
// that designates the solution.
int calcul_mod2ray(int itype, int npl1, int npl2, double* e1, double* e2, double* e3, double* pt,
                   int* modf1, int* modf2, int* modf3, double* rayon_)
{
    const int k = itype;
    if (k < 11 || k > 20 || k == 12) return 0;
    double A[9], B[9];
    copie(A, e1, 9);
    copie(B, e2, 9);
    int err = 0;
    // The pairs of a point and an element project the point; the others their second element.
    if (validite_projection(npl1, npl2, &err) && err == 0) {
        if (k <= 16)
            proj_3d(1, A);
        else
            proj_3d(3, B);
    }
    // A seventh value of e3 above tolC is the imposed radius; 0 makes the pair take the radius
    // from pt.
    const double donne = e3[6] > tolC ? e3[6] : 0;
    Mod2 o{*modf1, *modf2, *modf3, *rayon_};
    int r = 0;
    switch (k) {
    case 11: r = deux_points(A, B, pt, donne, o); break;
    case 13: case 14: r = point_droite(A, B, pt, donne, o); break;
    case 15: case 16: r = point_cercle(A, B, pt, donne, o); break;
    case 17: r = deux_droites(A, B, pt, donne, o); break;
    case 18: case 19: r = droite_cercle(A, B, pt, donne, o); break;
    case 20: r = deux_cercles(A, B, e3, pt, donne, o); break;
    default: break;
    }
    if (r) return r;
    *modf1 = o.m0;
    *modf2 = o.m1;
    *modf3 = o.mod0;
    *rayon_ = o.R;
    return 0;
}

// 0 when the chosen end of a meets the chosen end of b, 1 otherwise. An element or an end that
// cannot be read also counts as open.
int profil_ouvert(int a, int enda, int b, int startb)
{
    if (lit_elt(a) != 1) return 1;
    int32_t plan = 0;
    int err = 0;
    l_long(1, &plan, &err);
    // Modifier 1 asks for the start and 2 for the end; the flags say end for a but start for b.
    // Both points are taken in the plane of a, so that they can be compared.
    int ma = enda ? 2 : 1, mb = startb ? 1 : 2;
    double P[3] = {0, 0, 0}, Q[3] = {0, 0, 0};
    if (point_extrem1elt(0, plan, a, &ma, P) != 0) return 1;
    if (point_extrem1elt(0, plan, b, &mb, Q) != 0) return 1;
    return test_pts_confondu(P, Q) ? 0 : 1;
}
