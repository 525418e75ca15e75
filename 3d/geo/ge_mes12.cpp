// Minimal distance of the pairs with an arc or a circle, in the plane of the arc or circle:
// planar traces with heights, an arc or circle lying at the height of its start.
#include "ge_mes.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "ba_cal.h"
#include "ba_str.h"

namespace {

// Measures pairs that include an arc or a circle on their plane traces and attaches heights to the
// answer. Records hold the start at 0 to 2, the end at 3 to 5 and the centre at 6 to 8. The pair
// functions for two extended elements intersect the traces first: a crossing lying on both
// elements gives a vertical segment, or GE_MES_SECANTS when the heights agree within tolC. Without
// one they try the facing points on the normal through the centre, then let end points compete in
// a Resultat through candidat. A nonzero return leaves the output coordinates unwritten.
double rayon_mes(const double* c)
{
    return distance(c[6], c[7], c[0], c[1]);
}

// Height of a straight element above its plane point q, by the signed parameter along it, so
// that a point before the first point is not taken for one after it.
double hauteur(const double* e, const double* q)
{
    const double dx = e[3] - e[0], dy = e[4] - e[1];
    const double l2 = dx * dx + dy * dy;
    // A straight element seen end-on has no parameter in the plane, so the division below would
    // fail; the height of its first point stands for it.
    if (l2 <= 0.0) return e[2];
    // For an element from (0,0,0) to (10,0,5) and q = (-2,0), t is -0.2 and the height -1. A ratio
    // of plain distances would give +0.2 and a height of 1.
    const double t = ((q[0] - e[0]) * dx + (q[1] - e[1]) * dy) / l2;
    return e[2] + (e[5] - e[2]) * t;
}

// Radial projection of p on the circle of c; false when p is within tolmC of the centre.
bool projection_radiale(const double* p, const double* c, double r, double* q)
{
    const double d = distance(p[0], p[1], c[6], c[7]);
    // Near the centre the direction is undefined and d would divide by almost zero. The negated
    // test also refuses a NaN distance. Callers must pick a point themselves on false, since q is
    // then unset.
    if (!(d > tolmC)) return false;
    // With the centre at the origin, r = 5 and p = (6,8), d is 10 and q becomes (3,4).
    q[0] = c[6] + r * (p[0] - c[6]) / d;
    q[1] = c[7] + r * (p[1] - c[7]) / d;
    return true;
}

void rend(const double* xy1, double h1, const double* xy2, double h2, double* x1, double* y1,
          double* z1, double* x2, double* y2, double* z2)
{
    *x1 = xy1[0], *y1 = xy1[1], *z1 = h1;
    *x2 = xy2[0], *y2 = xy2[1], *z2 = h2;
}

// Best candidate so far. The distance d means nothing until pris is set, which is why candidat
// tests pris first; echecs counts the refusals, for callers that need an answer from each end.
struct Resultat {
    double q[6];
    double d = 0.0;
    bool pris = false;
    int echecs = 0;
};

// One end-point candidate: one that gave no points takes no part; a later one replaces the
// current result when strictly nearer, or also on a tie when egal is set.
void candidat(Resultat& r, GE_PAIRE_MES f, double* a, double* b, bool egal)
{
    double q[6];
    if (f(a, b, nullptr, q, q + 1, q + 2, q + 3, q + 4, q + 5) != 0) {
        r.echecs++;
        return;
    }
    const double d = distance3dmes(q[0], q[1], q[2], q[3], q[4], q[5]);
    // With egal the later candidate wins an exact tie, so the order of the calls decides which of
    // two equally near ends is reported.
    if (r.pris && !(d < r.d || (egal && d == r.d))) return;
    std::memcpy(r.q, q, sizeof q);
    r.d = d;
    r.pris = true;
}

int rend_resultat(const Resultat& r, double* x1, double* y1, double* z1, double* x2, double* y2,
                  double* z2)
{
    if (!r.pris) return GE_MES_IMPOSSIBLE;
    *x1 = r.q[0], *y1 = r.q[1], *z1 = r.q[2];
    *x2 = r.q[3], *y2 = r.q[4], *z2 = r.q[5];
    return 0;
}

// Among the crossings that lie on the element (sur), the one whose height on the straight
// element e is nearest the height h of the arc or circle; nullptr when none lies on it.
const double* croisement_proche(const double* e, double h, double* i1, double* i2,
                                const bool sur[2], double* z)
{
    // Null doubles as the "none yet" mark: the first accepted crossing is taken without reading
    // *z, and *z stays as the caller set it when neither qualifies. On equal height gaps the first
    // crossing is kept.
    const double* pris = nullptr;
    for (int k = 0; k < 2; k++) {
        const double* i = k ? i2 : i1;
        if (!sur[k]) continue;
        const double zi = hauteur(e, i);
        if (!pris || std::fabs(zi - h) < std::fabs(*z - h)) pris = i, *z = zi;
    }
    return pris;
}

}  // namespace

// The arc has one height, so its nearest point in the plane is also the nearest in space. The
// arc's point is returned first and the picked point second.
int point_arc(double* elt1, double* elt2, double*, double* x1, double* y1, double* z1,
              double* x2, double* y2, double* z2)
{
    const double* p = elt1;
    const double* a = elt2;
    const double r = rayon_mes(a);
    double q[2];
    if (!projection_radiale(p, a, r, q)) {
        // Above the centre all arc points are equally far, so the arc's end is taken, and the
        // centre's plane position replaces that of the point, from which it differs by at most
        // tolmC.
        rend(a + 3, a[2], a + 6, p[2], x1, y1, z1, x2, y2, z2);
        return 0;
    }
    // The projection falls on the full circle but outside the arc, so the nearer arc end replaces
    // it; on a tie the end point wins over the start.
    if (!pappac(q, a, 1)) {
        const double ds = distance(p[0], p[1], a[0], a[1]), de = distance(p[0], p[1], a[3], a[4]);
        std::memcpy(q, ds < de ? a : a + 3, sizeof q);
    }
    rend(q, a[2], p, p[2], x1, y1, z1, x2, y2, z2);
    return 0;
}

int point_cercle(double* elt1, double* elt2, double*, double* x1, double* y1, double* z1,
                 double* x2, double* y2, double* z2)
{
    const double* p = elt1;
    const double* c = elt2;
    const double r = rayon_mes(c);
    double q[2];
    // Any point of the circle is equally near here; the one in the +x direction from the centre is
    // used.
    if (!projection_radiale(p, c, r, q)) q[0] = c[6] + r, q[1] = c[7];
    rend(q, c[2], p, p[2], x1, y1, z1, x2, y2, z2);
    return 0;
}

// Segment and arc functions also call this for the exterior case and rely on its order there: the
// foot on the line in the first three values, the circle's point in the last three.
int droite_cercle(double* elt1, double* elt2, double*, double* x1, double* y1, double* z1,
                  double* x2, double* y2, double* z2)
{
    const double* d = elt1;
    const double* c = elt2;
    const double hc = c[2];
    double i1[2], i2[2] = {infiniC, infiniC};
    const int k = dintc(d, c, i1, i2);
    if (k == BA_INT_NUL) return GE_MES_IMPOSSIBLE;
    if (k == BA_INT_EXTERIEURE) {
        const double l = distance(d[0], d[1], d[3], d[4]);
        const double u[2] = {(d[3] - d[0]) / l, (d[4] - d[1]) / l}, n[2] = {-u[1], u[0]};
        // Here g is the signed offset of the line from the centre along the normal n, and its sign
        // puts q on the line's side. For the line y = 5 directed along +x and a circle of radius 2
        // at the origin, n = (0,1), g = 5, the foot is (0,5) and q is (0,2).
        const double g = n[0] * (d[0] - c[6]) + n[1] * (d[1] - c[7]);
        const double s = signe(g), r = rayon_mes(c);
        const double f[2] = {c[6] + g * n[0], c[7] + g * n[1]};
        const double q[2] = {c[6] + s * r * n[0], c[7] + s * r * n[1]};
        rend(f, hauteur(d, f), q, hc, x1, y1, z1, x2, y2, z2);
        return 0;
    }
    // The line is unbounded and the circle complete, so both crossings count and croisement_proche
    // cannot return null.
    const bool sur[2] = {true, true};
    double z = 0.0;
    const double* i = croisement_proche(d, hc, i1, i2, sur, &z);
    if (std::fabs(z - hc) < tolC) return GE_MES_SECANTS;
    rend(i, hc, i, z, x1, y1, z1, x2, y2, z2);
    return 0;
}

int segm_cercle(double* elt1, double* elt2, double* ptclic, double* x1, double* y1, double* z1,
                double* x2, double* y2, double* z2)
{
    double* s = elt1;
    double* c = elt2;
    const double hc = c[2];
    double i1[2], i2[2] = {infiniC, infiniC};
    const int k = dintc(s, c, i1, i2);
    if (k == BA_INT_NUL) return GE_MES_IMPOSSIBLE;
    if (k == BA_INT_EXTERIEURE) {
        double q[6];
        if (const int e = droite_cercle(s, c, ptclic, q, q + 1, q + 2, q + 3, q + 4, q + 5)) return e;
        // The foot belongs to the unbounded line; when it lies off the segment the measure goes on
        // to the end points below.
        if (pappad(q, s, 1)) {
            rend(q, q[2], q + 3, q[5], x1, y1, z1, x2, y2, z2);
            return 0;
        }
    } else {
        // A crossing of the line counts only if it is on the segment. A segment lying wholly
        // inside the circle has none and is measured from its ends: from (1,0) to (3,0) in a
        // radius of 5 the gaps are 4 and 2, so the second end wins.
        const bool sur[2] = {pappad(i1, s, 1) != 0, pappad(i2, s, 1) != 0};
        double z = 0.0;
        if (const double* i = croisement_proche(s, hc, i1, i2, sur, &z)) {
            if (std::fabs(z - hc) < tolC) return GE_MES_SECANTS;
            rend(i, hc, i, z, x1, y1, z1, x2, y2, z2);
            return 0;
        }
    }
    Resultat r;
    candidat(r, point_cercle, s, c, false);
    candidat(r, point_cercle, s + 3, c, false);
    return rend_resultat(r, x1, y1, z1, x2, y2, z2);
}

int segm_arc(double* elt1, double* elt2, double* ptclic, double* x1, double* y1, double* z1,
             double* x2, double* y2, double* z2)
{
    double* s = elt1;
    double* a = elt2;
    const double ha = a[2];
    double i1[2], i2[2] = {infiniC, infiniC};
    const int k = dintc(s, a, i1, i2);
    if (k == BA_INT_NUL) return GE_MES_IMPOSSIBLE;
    if (k == BA_INT_EXTERIEURE) {
        double q[6];
        if (const int e = droite_cercle(s, a, ptclic, q, q + 1, q + 2, q + 3, q + 4, q + 5)) return e;
        // Both feet must hold: one beyond the segment's end or outside the arc's extent is not a
        // point of the picked elements.
        if (pappad(q, s, 1) && pappac(q + 3, a, 1)) {
            rend(q, q[2], q + 3, q[5], x1, y1, z1, x2, y2, z2);
            return 0;
        }
    } else {
        // The same crossing has to be on the segment and on the arc; one lying on just one of them
        // is no contact.
        const bool sur[2] = {pappad(i1, s, 1) && pappac(i1, a, 1), pappad(i2, s, 1) && pappac(i2, a, 1)};
        double z = 0.0;
        if (const double* i = croisement_proche(s, ha, i1, i2, sur, &z)) {
            if (std::fabs(z - ha) < tolC) return GE_MES_SECANTS;
            rend(i, z, i, ha, x1, y1, z1, x2, y2, z2);
            return 0;
        }
    }
    Resultat r;
    // Either element's end may be the nearest, so the arc's ends are tried on the segment and the
    // segment's ends on the arc. Passing a + 3 as a point makes point_segm read a[5], so the arc's
    // height must be stored there too, as determine_points_mesure does before the call.
    candidat(r, point_segm, a, s, false);
    candidat(r, point_segm, a + 3, s, false);
    candidat(r, point_arc, s, a, false);
    candidat(r, point_arc, s + 3, a, false);
    return rend_resultat(r, x1, y1, z1, x2, y2, z2);
}

int droite_arc(double* elt1, double* elt2, double* ptclic, double* x1, double* y1, double* z1,
               double* x2, double* y2, double* z2)
{
    double* d = elt1;
    double* a = elt2;
    const double ha = a[2];
    double i1[2], i2[2] = {infiniC, infiniC};
    const int k = dintc(d, a, i1, i2);
    if (k == BA_INT_NUL) return GE_MES_IMPOSSIBLE;
    Resultat r;
    if (k == BA_INT_EXTERIEURE) {
        double q[6];
        if (const int e = droite_cercle(d, a, ptclic, q, q + 1, q + 2, q + 3, q + 4, q + 5)) return e;
        if (pappac(q + 3, a, 1)) {
            rend(q, q[2], q + 3, q[5], x1, y1, z1, x2, y2, z2);
            return 0;
        }
        // The circle's nearest point is not on the arc, so one of the arc's ends is nearest to the
        // line; the start wins a tie.
        candidat(r, point_droite, a, d, false);
        candidat(r, point_droite, a + 3, d, false);
        return rend_resultat(r, x1, y1, z1, x2, y2, z2);
    }
    const bool sur[2] = {pappac(i1, a, 1) != 0, pappac(i2, a, 1) != 0};
    double z = 0.0;
    if (const double* i = croisement_proche(d, ha, i1, i2, sur, &z)) {
        if (std::fabs(z - ha) < tolC) return GE_MES_SECANTS;
        rend(i, z, i, ha, x1, y1, z1, x2, y2, z2);
        return 0;
    }
    candidat(r, point_droite, a, d, false);
    // The end wins a tie here. For the line y = 0 and an arc of radius 5 running over the top from
    // (3,4) to (-3,4), both ends are 4 away and (-3,4) is reported.
    candidat(r, point_droite, a + 3, d, true);
    // In this branch a refusal for either arc end stops the measure, even if the other end gave
    // points.
    if (r.echecs) return GE_MES_IMPOSSIBLE;
    return rend_resultat(r, x1, y1, z1, x2, y2, z2);
}

namespace {

// Arc and circle whose traces do not cross: the facing points on the line of the centres when
// the arc holds its own, else the nearer arc end with its radial projection.
void arc_cercle_separes(const double* a, const double* c, double* q)
{
    // Gaps are compared in the plane alone: the heights h1 and h2 are constant, so the smallest
    // plane gap also gives the smallest distance in space. ecart must match the points placed in
    // q, because the arc ends compete against it.
    const double *c1 = a + 6, *c2 = c + 6;
    const double r1 = rayon_mes(a), r2 = rayon_mes(c), h1 = a[2], h2 = c[2];
    const double dd = distance(c1[0], c1[1], c2[0], c2[1]);
    double ecart = std::fabs(dd - r1 - r2);
    if (dd < tolmC && r1 != r2) ecart = std::fabs(r1 - r2);
    int cote = 0;
    // One circle encloses the other: cote is 1 when the arc's circle is inside, 2 when the full
    // circle is.
    if (r2 > r1 + dd)
        ecart = r2 - dd - r1, cote = 1;
    else if (r1 > r2 + dd)
        ecart = r1 - dd - r2, cote = 2;
    if (dd < tolmC && r1 == r2) {
        std::memcpy(q, a, 3 * sizeof(double));
        std::memcpy(q + 3, a, 3 * sizeof(double));
    } else if (dd > tolmC) {
        const double u[2] = {(c2[0] - c1[0]) / dd, (c2[1] - c1[1]) / dd};
        // The inner circle's point must face away from the other centre. With r1 = 1 at (0,0) and
        // r2 = 10 at (3,0), s1 is -1, the points are (-1,0) and (-7,0), and the gap is 10 - 3 - 1
        // = 6.
        const double s1 = cote == 1 ? -1.0 : 1.0, s2 = cote == 2 ? -1.0 : 1.0;
        q[0] = c1[0] + s1 * r1 * u[0], q[1] = c1[1] + s1 * r1 * u[1], q[2] = h1;
        q[3] = c2[0] - s2 * r2 * u[0], q[4] = c2[1] - s2 * r2 * u[1], q[5] = h2;
    } else {
        // Concentric circles have no line of centres, so the radius through the arc's start is
        // used; that point is on the arc by construction.
        const double l = distance(a[0], a[1], c2[0], c2[1]);
        q[0] = a[0], q[1] = a[1], q[2] = h1;
        q[3] = c1[0] + r2 * (a[0] - c1[0]) / l, q[4] = c1[1] + r2 * (a[1] - c1[1]) / l, q[5] = h2;
    }
    // A facing point off the arc must lose to an arc end, so its gap is made huge before the ends
    // are compared.
    if (!pappac(q, a, 1)) ecart = infiniC;
    for (const double* e : {a, a + 3}) {
        double p[2];
        if (!projection_radiale(e, c, r2, p)) continue;
        const double g = distance(e[0], e[1], p[0], p[1]);
        if (g < ecart) {
            q[0] = e[0], q[1] = e[1], q[2] = h1;
            q[3] = p[0], q[4] = p[1], q[5] = h2;
            ecart = g;
        }
    }
}

// The cintc results for which arc_cercle and cercle_cercle ignore the intersection points; with
// any other code they read them as real crossings.
constexpr const char* SANS_CROISEMENT = "57,58,59,60";

}  // namespace

int arc_cercle(double* elt1, double* elt2, double*, double* x1, double* y1, double* z1,
               double* x2, double* y2, double* z2)
{
    double* a = elt1;
    double* c = elt2;
    if (rayon_mes(a) <= tolC || rayon_mes(c) <= tolC) return GE_MES_IMPOSSIBLE;
    // i2 is read by the arc test below, so it starts at infiniC, a defined value far away,
    // whatever cintc writes to it.
    double i1[2], i2[2] = {infiniC, infiniC};
    const int k = cintc(a, c, i1, i2);
    if (int_in(k, SANS_CROISEMENT)) {
        double q[6];
        arc_cercle_separes(a, c, q);
        rend(q, q[2], q + 3, q[5], x1, y1, z1, x2, y2, z2);
        return 0;
    }
    // The two crossings have the same height gap, since both elements are flat, so the first one
    // found on the arc will do.
    const double* i = pappac(i1, a, 1) ? i1 : pappac(i2, a, 1) ? i2 : nullptr;
    if (i) {
        if (std::fabs(a[2] - c[2]) < tolC) return GE_MES_SECANTS;
        rend(i, a[2], i, c[2], x1, y1, z1, x2, y2, z2);
        return 0;
    }
    Resultat r;
    candidat(r, point_cercle, a, c, false);
    candidat(r, point_cercle, a + 3, c, true);
    if (r.echecs) return GE_MES_IMPOSSIBLE;
    return rend_resultat(r, x1, y1, z1, x2, y2, z2);
}

int cercle_cercle(double* elt1, double* elt2, double*, double* x1, double* y1, double* z1,
                  double* x2, double* y2, double* z2)
{
    const double *a = elt1, *b = elt2, *c1 = a + 6, *c2 = b + 6;
    const double r1 = rayon_mes(a), r2 = rayon_mes(b), h1 = a[2], h2 = b[2];
    if (r1 <= tolC || r2 <= tolC) return GE_MES_IMPOSSIBLE;
    double i1[2], i2[2];
    const int k = cintc(a, b, i1, i2);
    if (!int_in(k, SANS_CROISEMENT)) {
        if (std::fabs(h1 - h2) < tolC) return GE_MES_SECANTS;
        // Both crossings give the same vertical gap, so i1 is enough and i2 is not read.
        rend(i1, h1, i1, h2, x1, y1, z1, x2, y2, z2);
        return 0;
    }
    const double dd = distance(c1[0], c1[1], c2[0], c2[1]);
    // Circles that the intersection takes for one another are measured as one circle.
    if (k == BA_INT_IDENTIQUES || (dd < tolmC && std::fabs(r1 - r2) < tolC)) {
        const double p[2] = {c1[0] + r1, c1[1]};
        rend(p, h1, p, h2, x1, y1, z1, x2, y2, z2);
        return 0;
    }
    if (dd > tolmC) {
        // As for the arc, cote marks the enclosed circle, whose point is flipped to the far side.
        // With r1 = 2 at (0,0) and r2 = 10 at (3,0), p is (-7,0), q is (-2,0) and the gap is 5.
        // The second element's point is returned first here.
        const int cote = r2 > r1 + dd ? 1 : r1 > r2 + dd ? 2 : 0;
        const double u[2] = {(c2[0] - c1[0]) / dd, (c2[1] - c1[1]) / dd};
        const double s = cote == 2 ? -1.0 : 1.0, s1 = cote == 1 ? -1.0 : 1.0;
        const double p[2] = {c2[0] - s * r2 * u[0], c2[1] - s * r2 * u[1]};
        const double q[2] = {c1[0] + s1 * r1 * u[0], c1[1] + s1 * r1 * u[1]};
        rend(p, h2, q, h1, x1, y1, z1, x2, y2, z2);
        return 0;
    }
    // The centres coincide and the radii differ, so any shared direction gives the gap |r1 - r2|;
    // +x is used for both.
    const double p[2] = {c2[0] + r2, c2[1]}, q[2] = {c1[0] + r1, c1[1]};
    rend(p, h2, q, h1, x1, y1, z1, x2, y2, z2);
    return 0;
}
