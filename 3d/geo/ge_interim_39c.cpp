// Interim circle and arc records: the writers, the two recomputations, the pair kind of an arc
// and the radius-given modifiers of the solver, as their records and cases describe them.
#include "ge_interim_39c.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bdd.h"
#include "ge_pts.h"
#include "ge_int.h"

namespace {

// A reference record from the given references; a reference and its mode only when given.
TRIPLET reference(int p0, int m0, int p1, int m1, const double* pt)
{
    // What is not given keeps the values of init_triplet. A negative reference also drops its
    // mode, which matters to callers that use the modes for something else.
    TRIPLET t;
    init_triplet(&t);
    if (p0 >= 0) t.p0 = p0, t.m0 = m0;
    if (p1 >= 0) t.p1 = p1, t.m1 = m1;
    if (pt) std::memcpy(t.pt, pt, sizeof t.pt);
    return t;
}

// The head of a circle or arc writer: the element, its record and its references; 6 when full.
int debut_ecrit(int ajoutbdd, int typdef, int nofo, int ntri, int* noelt)
{
    // A new element gets its number from aj_bdd_elt; otherwise noelt must already name an element,
    // whose old record is removed before a new one is created under the same number.
    if (ajoutbdd) {
        const int n = aj_bdd_elt();
        if (n <= 0) {
            *noelt = MAXELT_gen;
            return 6;
        }
        *noelt = n;
    } else {
        sup_his(*noelt);
    }
    cre_his(*noelt);
    all_ent_his(3, *noelt);
    e_ent_his(0, typdef, *noelt);
    e_ent_his(1, nofo, *noelt);
    e_ent_his(2, ntri, *noelt);
    all_tri_his(ntri, *noelt);
    return 0;
}

void attributs(int n, int type, int trait, int couche, int niveau, int groupe, int couleur,
               int nplan)
{
    e_plan(nplan, n);
    e_ngda(niveau, n);
    e_type(type, n);
    e_trait(trait, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
}

double dist2d(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// One point input of a record by its kind, into out; 0 or the service's code.
int point_entree(int kind, int plan, TRIPLET& t, double* out)
{
    // Kinds 0 and 1 are stored coordinates, cartesian and polar, kind being passed as the polar
    // switch. Kinds 3 and 4 have no point to give and end in -30003, so callers must treat them
    // first.
    switch (kind) {
    case 0:
    case 1:
        point_sanselt(1, kind, 0, 0, t.pt, out);
        return 0;
    case 2: {
        double f[9] = {0};
        if (!carac_1elt(1, plan, t.p0, t.m0, f)) return 158;
        std::memcpy(out, f, 3 * sizeof(double));
        return 0;
    }
    case 5: {
        // The services take the modes by address, so they get local copies and the record just
        // read stays as it was.
        int m0 = t.m0, m1 = t.m1;
        return point_inter2elts(1, plan, t.p0, &m0, t.p1, &m1, out);
    }
    case 6:
    case 7: {
        int m0 = t.m0;
        return point_extrem1elt(1, plan, t.p0, &m0, out);
    }
    default:
        return -30003;
    }
}

// Working copy of a stored circle or arc record, filled by lit_record for the two recomputations.
// t has three places, so ntri must not exceed 3.
struct LECTURE {
    int plan = 0, typdef = 0, balt = 0, mod0 = 0;
    TRIPLET t[3];
    double z[2] = {0, 0}, r = 0;
};

bool lit_record(int ind, int ntri, LECTURE& l)
{
    if (!tes_his(ind)) return false;
    l.plan = l_plan(ind);
    l_ent_his(0, &l.typdef, ind);
    for (int k = 0; k < ntri; k++) l_tri_his(k, &l.t[k], ind);
    // The first two references are the geometric inputs, with their stored altitude in pt[2]. A
    // third one, used by arcs, keeps its sign here, and exec_arcgeom takes its absolute value
    // itself.
    for (int k = 0; k < 2; k++) {
        l.z[k] = l.t[k].pt[2];
        l.t[k].p0 = std::abs(l.t[k].p0);
        l.t[k].p1 = std::abs(l.t[k].p1);
    }
    l_dou_his(0, &l.r, ind);
    l_mod_his(0, &l.mod0, ind);
    l_mod_his(1, &l.balt, ind);
    return true;
}

}  // namespace

// Stores the definition but computes no geometry; exec_cerclegeom reads the same slots back later.
// The layout must therefore stay in step with lit_record: references 0 and 1, modifier 1 for balt
// and real 0 for the radius.
int ecrit_cerclegeom(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                     int couleur, int nplan, int balt, int p0, int p1, int p2, int p3, int m0,
                     int m1, int m2, int m3, double pt1[3], double pt2[3], double rayon,
                     int* noelt)
{
    if (const int r = debut_ecrit(ajoutbdd, typdef, 230, 2, noelt)) return r;
    e_tri_his(0, reference(p0, m0, p1, m1, pt1), *noelt);
    e_tri_his(1, reference(p2, m2, p3, m3, pt2), *noelt);
    all_mod_his(2, *noelt);
    e_mod_his(1, balt, *noelt);
    all_dou_his(1, *noelt);
    e_dou_his(0, rayon, *noelt);
    attributs(*noelt, 6, trait, couche, niveau, groupe, couleur, nplan);
    return 0;
}

// Same layout as the circle record, plus a third reference and modifier 0. exec_arcgeom is the
// reader, and takes the element type and the direction flag from the element, not from the record.
int ecrit_arcgeom(int ajoutbdd, int typdef, int itype, int trait, int couche, int niveau,
                  int groupe, int couleur, int nplan, int balt, int isens, int p0, int p1, int p2,
                  int p3, int p4, int m0, int m1, int m2, int m3, int m4, int m5, int m6,
                  double pt0[3], double pt1[3], double rayon, int* noelt)
{
    if (const int r = debut_ecrit(ajoutbdd, typdef, 232, 3, noelt)) return r;
    e_tri_his(0, reference(p0, m0, p1, m1, pt0), *noelt);
    e_tri_his(1, reference(p2, m2, p3, m3, pt1), *noelt);
    // m4 and m5 are solver modifiers rather than modes of p4. They are set after the call because
    // reference would drop them when p4 is negative, and the solver needs them even when the
    // radius is a plain value.
    TRIPLET t = reference(p4, 0, -1, 0, nullptr);
    t.m0 = m4;
    t.m1 = m5;
    e_tri_his(2, t, *noelt);
    all_mod_his(2, *noelt);
    e_mod_his(0, m6, *noelt);
    e_mod_his(1, balt, *noelt);
    all_dou_his(1, *noelt);
    e_dou_his(0, rayon, *noelt);
    if (isens)
        e_sarc(*noelt);
    else
        a_sarc(*noelt);
    attributs(*noelt, itype, trait, couche, niveau, groupe, couleur, nplan);
    return 0;
}

// Recomputes the circle from its record and writes its three points. Returns 119 when there is no
// record, otherwise the error code or 0.
int exec_cerclegeom(int, int ind)
{
    LECTURE l;
    if (!lit_record(ind, 2, l)) return 119;
    // The tens digit tells how the centre is given and the units digit how the radius is: 1625
    // reads the centre as kind 2 and the radius as kind 5.
    const int k1 = (l.typdef - 1600) / 10, k2 = (l.typdef - 1600) % 10;
    double c[3] = {0, 0, 0}, a = 0, r0 = 0, R = l.r;
    int err = 0;
    bool rayon_fait = false;
    // The centre is that of an existing circle, whose radius r0 is kept as the base for an offset.
    if (k1 == 4) {
        double e[9] = {0};
        if (!carac_1elt(1, l.plan, l.t[0].p0, l.t[0].m0, e)) err = 158;
        std::memcpy(c, e + 6, sizeof c);
        r0 = dist2d(e, e + 6);
        a = (e[2] + e[5]) / 2;
    } else if (k1 == 3) {
        err = point_entree(k2, l.plan, l.t[1], c);
        a = c[2];
        double d[9] = {0};
        if (!err && !carac_1elt(1, l.plan, l.t[0].p0, l.t[0].m0, d)) err = 158;
        if (!err) R = pdistd(c, d, 0);
        rayon_fait = true;
    } else {
        err = point_entree(k1, l.plan, l.t[0], c);
        a = c[2];
    }
    int balt = l.balt;
    if (!err && !rayon_fait) {
        double q[9] = {0};
        switch (k2) {
        case 0:
        case 1:
            // Around an existing circle the stored value is an offset: r0 = 10 and l.r = 2.5 give
            // 12.5, and a negative value gives a smaller circle.
            R = k1 == 4 ? r0 + l.r : l.r;
            break;
        case 2:
        case 6: {
            int m = l.t[1].m0;
            err = point_extrem1elt(1, l.plan, l.t[1].p0, &m, q);
            R = dist2d(c, q), a = q[2];
            break;
        }
        case 5:
            err = point_entree(5, l.plan, l.t[1], q);
            R = dist2d(c, q), a = q[2];
            break;
        case 3:
            if (!carac_1elt(1, l_plan(l.t[1].p0), l.t[1].p0, l.t[1].m0, q)) err = 158;
            R = pdistd(c, q, 0), a = q[2];
            break;
        case 4:
            // The second stored altitude is not used with this kind, so its bit is cleared before
            // z is chosen.
            balt &= ~2;
            if (!carac_1elt(1, l_plan(l.t[1].p0), l.t[1].p0, l.t[1].m0, q)) {
                err = 158;
                break;
            }
            // Without a concentric base the radius of the referenced circle is copied. With one,
            // mode -1 adds the distance between centres to that radius, so that 10 and 3 give 13;
            // other modes use pdistc.
            if (k1 != 4)
                R = dist2d(q, q + 6);
            else if (l.t[1].m0 == -1)
                R = dist2d(c, q + 6) + dist2d(q, q + 6);
            else
                R = pdistc(c, q, 0);
            break;
        default:
            err = -30003;
        }
    }
    // Bit 2 wins over bit 1 when both are set; with neither, z comes from the inputs.
    const double z = (balt & 2) ? l.z[1] : (balt & 1) ? l.z[0] : a;
    // A radius under tolC also takes the element out of existence, yet err is then 0, so a return
    // of 0 does not prove that a circle was drawn.
    if (err || R < tolC) {
        a_exis(ind);
        return err;
    }
    // Start, end, then centre, the order the other routines read. A full circle has equal start
    // and end: centre (2, 1) and R = 5 put both at (2, 6).
    const double f[9] = {c[0], c[1] + R, z, c[0], c[1] + R, z, c[0], c[1], z};
    e_tabfca(3, 3, f, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

// Recomputes the arc in stages: radius, two inputs, solver for the pair, altitudes, then storage.
// A non-zero res skips the input and solver stages still to come.
int exec_arcgeom(int, int ind)
{
    LECTURE l;
    if (!lit_record(ind, 3, l)) return 119;
    int t = l.typdef - 1800;
    const int type = l_type(ind);
    int s = l_sarc(ind) ? 1 : -1;
    double R = l.r, A[9] = {0}, B[9] = {0}, F[9] = {0};
    int res = 0;
    // A hundred added to the code means that the radius is copied from the circle in reference 2:
    // 1934 gives 134, then k1 = 3 and k2 = 4. If that circle cannot be read, R is 0 and the result
    // is 100.
    if (t >= 100) {
        double k[9] = {0};
        R = carac_1elt(1, l_plan(std::abs(l.t[2].p0)), std::abs(l.t[2].p0), 0, k) ? dist2d(k, k + 6) : 0;
        t -= 100;
    }
    const int k1 = t / 10, k2 = t % 10;
    if (R < tolC) res = 100;
    auto entree = [&](int kind, TRIPLET& tr, double* out) {
        if (kind == 3 || kind == 4) return carac_1elt(1, l.plan, tr.p0, tr.m0, out) ? 0 : 158;
        // The second input is recognised by its address, so tr must stay a reference. Kind 2 there
        // goes through point_extrem1elt, while for the first input it copies the first point from
        // carac_1elt.
        if (kind == 2 && &tr == &l.t[1]) kind = 6;
        return point_entree(kind, l.plan, tr, out);
    };
    if (!res) res = entree(k1, l.t[0], A);
    if (!res) res = entree(k2, l.t[1], B);
    // The kinds reduce to 1 for a point, 2 for a line and 3 for a circle. Kinds 4 and 0 give 3 and
    // 1, which are swapped into pair 13 with the direction reversed, so six pairs are enough.
    int c1 = k1 == 3 ? 2 : k1 == 4 ? 3 : 1, c2 = k2 == 3 ? 2 : k2 == 4 ? 3 : 1;
    const int m0 = l.t[2].m0, m1 = l.t[2].m1;
    int typc = 0;
    if (!res) {
        // The point, or the line against a circle, goes first; the direction follows.
        if (c1 > c2) {
            double x[9];
            std::memcpy(x, A, sizeof x), std::memcpy(A, B, sizeof x), std::memcpy(B, x, sizeof x);
            std::swap(c1, c2);
            s = -s;
        }
        const int paire = 10 * c1 + c2;
        if (paire == 11)
            res = cerc_2pts(A, B, R, s, m0, F);
        else if (paire == 12)
            res = cracc_pt_dr(A, B, 1, s, m0, R, F, &typc);
        else if (paire == 13)
            res = cracc_pt_cr(A, B, 1, s, m0, m1, R, F, &typc);
        else if (paire == 22)
            res = cracc_dr_dr(A, B, 1, s, m0, m1, R, F, &typc);
        else if (paire == 23)
            res = cracc_dr_cr(A, B, 1, s, m0, m1, l.mod0, R, F, &typc);
        else
            res = cracc_cr_cr(A, B, 1, s, m0, m1, l.mod0, R, F, &typc);
    }
    // Altitudes: the ends take their inputs' z, then the stored ones the modifier names.
    F[2] = s > 0 ? A[2] : B[2];
    F[5] = s > 0 ? B[2] : A[2];
    if (l.balt & 1) (s > 0 ? F[2] : F[5]) = l.z[0];
    if (l.balt & 2) (s > 0 ? F[5] : F[2]) = l.z[1];
    // A full circle needs one altitude for its coincident start and end.
    if (type == 6) F[2] = F[5];
    F[8] = (F[2] + F[5]) / 2;
    // An arc whose ends coincide is refused with 100; a full circle, type 6, is exempt because its
    // ends do coincide.
    if (type == 3) {
        const double d = std::sqrt((F[0] - F[3]) * (F[0] - F[3]) + (F[1] - F[4]) * (F[1] - F[4]) +
                                   (F[2] - F[5]) * (F[2] - F[5]));
        if (d < tolC) res = 100;
    }
    if (res || dist2d(F, F + 6) < tolC) {
        a_exis(ind);
        return res;
    }
    e_tabfca(3, 3, F, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

// Expects the two-digit input code, without the hundred that marks a copied radius. Pairs of 3 and
// 4 must be tested first: 43 gives 119, but the test on the units digit alone would give 113.
int trouve_typemire_arc(int t, int* kind)
{
    const int a = t / 10, b = t % 10;
    if (t == 33)
        *kind = 117;
    else if (t == 34)
        *kind = 118;
    else if (t == 43)
        *kind = 119;
    else if (t == 44)
        *kind = 120;
    else if (b == 3)
        *kind = 113;
    else if (a == 3)
        *kind = 114;
    else if (b == 4)
        *kind = 115;
    else if (a == 4)
        *kind = 116;
    else
        *kind = 111;
    return 0;
}

namespace {

// Signed distance of p from the line l (start, end), positive on its left; 0 for a null line.
double distance_signee(const double* l, const double* p)
{
    // For the line (0, 0) to (4, 0) and p (1, 3) the result is (4 * 3 - 0 * 1) / 4 = 3.
    const double dx = l[3] - l[0], dy = l[4] - l[1], n = std::hypot(dx, dy);
    return n > 0 ? (dx * (p[1] - l[1]) - dy * (p[0] - l[0])) / n : 0;
}

}  // namespace

// Derives the solver's side modifiers from the position of pt, and the radius too when e3[6] gives
// none above tolC. Degenerate inputs return 100. Each case sets just the modifiers it uses, and an
// itype not listed leaves the outputs as they were.
int calcul_mod2ray(int itype, int npl1, int npl2, double* e1, double* e2, double* e3, double* pt,
                   int* modf1, int* modf2, int* modf3, double* rayon)
{
    // Projection works in place, so it is done on copies and the caller's arrays keep their
    // values.
    double A[9], B[9];
    std::memcpy(A, e1, sizeof A);
    std::memcpy(B, e2, sizeof B);
    int err = 0;
    const bool proj = validite_projection(npl1, npl2, &err) != 0;
    const double given = e3[6] > tolC ? e3[6] : 0;
    const double* P = pt;
    switch (itype) {
    case 11: {
        if (proj) proj_3d(1, A);
        const double dx = B[0] - A[0], dy = B[1] - A[1], d = std::hypot(dx, dy);
        if (d < tolC) return 100;
        // Signed distance of P from the line A-B: A (0, 0), B (10, 0) and P (5, 3) give 3, hence a
        // radius of 3 and the side signe(3).
        const double h = (dx * (P[1] - A[1]) - dy * (P[0] - A[0])) / d;
        *modf1 = signe(h);
        *rayon = given ? given : std::fabs(h);
        return 0;
    }
    case 13:
    case 14: {
        if (proj) proj_3d(1, A);
        const double dx = B[3] - B[0], dy = B[4] - B[1], L = std::hypot(dx, dy);
        if (L < tolC) return 100;
        *rayon = given ? given : std::fabs(distance_signee(B, P));
        // With A off the line, the modifier tells whether P lies ahead of A or behind it along the
        // line. With A on the line, it tells on which side of the line P lies.
        if (std::fabs(distance_signee(B, A)) > tolC)
            *modf1 = signe(-(dx * (P[0] - A[0]) + dy * (P[1] - A[1])));
        else
            *modf1 = signe(dx * (P[1] - A[1]) - dy * (P[0] - A[0]));
        return 0;
    }
    case 15:
    case 16: {
        if (proj) proj_3d(1, A);
        const double rB = std::hypot(B[0] - B[6], B[1] - B[7]);
        const double ux = A[0] - B[6], uy = A[1] - B[7], nu = std::hypot(ux, uy);
        if (nu < tolC) return 100;
        const double vx = P[0] - B[6], vy = P[1] - B[7];
        *modf1 = std::hypot(vx, vy) > rB + tolC ? signe(-(ux * vx + uy * vy)) : 1;
        // h is the distance of P from the axis joining the circle's centre to A: centre (0, 0), A
        // (10, 0) and P (4, 3) give 3.
        const double h = (ux * vy - uy * vx) / nu;
        *modf2 = signe(h);
        *rayon = given ? given : std::fabs(h);
        return 0;
    }
    case 17: {
        if (proj) proj_3d(3, B);
        // Refused when both lines are null. A single null line counts as distance 0, so the other
        // one sets the radius; distances of 2 and -5 give 5.
        if (std::hypot(A[3] - A[0], A[4] - A[1]) < tolC && std::hypot(B[3] - B[0], B[4] - B[1]) < tolC)
            return 100;
        const double hA = distance_signee(A, P), hB = distance_signee(B, P);
        *modf1 = signe(hA);
        *modf2 = signe(hB);
        *rayon = given ? given : std::fmax(std::fabs(hA), std::fabs(hB));
        return 0;
    }
    case 18:
    case 19: {
        if (proj) proj_3d(3, B);
        const double dx = A[3] - A[0], dy = A[4] - A[1], L = std::hypot(dx, dy);
        if (L < tolC) return 100;
        const double rB = std::hypot(B[0] - B[6], B[1] - B[7]);
        // If the centre is farther from the line than rB, line and circle do not meet, and modf1
        // combines the side of P with modf3, which must be set before it. Otherwise modf1 tells
        // whether P is outside the circle (-1) or not (1).
        const double hc = distance_signee(A, B + 6);
        *modf3 = signe(distance_signee(A, P));
        const double vx = P[0] - B[6], vy = P[1] - B[7], nv = std::hypot(vx, vy);
        *modf2 = signe(-(dx * vx + dy * vy));
        if (std::fabs(hc) > rB + tolC)
            *modf1 = signe(dx * vy - dy * vx) * *modf3;
        else
            *modf1 = nv > rB ? -1 : 1;
        *rayon = given ? given : std::fabs(nv - rB);
        return 0;
    }
    case 20: {
        if (proj) proj_3d(3, B);
        const double rA = std::hypot(A[0] - A[6], A[1] - A[7]);
        const double rB = std::hypot(B[0] - B[6], B[1] - B[7]);
        const double ux = A[6] - B[6], uy = A[7] - B[7], nu = std::hypot(ux, uy);
        if (nu < tolC) return 100;
        const double vx = P[0] - B[6], vy = P[1] - B[7];
        const double h = (ux * vy - uy * vx) / nu;
        *modf3 = signe(h);
        *rayon = given ? given : std::fabs(h);
        const double dA = std::hypot(P[0] - A[6], P[1] - A[7]), dB = std::hypot(vx, vy);
        // Decides from the two points in e3: a point on the same side of the axis of centres as P
        // gives -1, otherwise 1. It reads modf3, so that must be set first.
        auto depuis_picks = [&] {
            const int s1 = signe(ux * (e3[1] - A[7]) - uy * (e3[0] - A[6]));
            const int s2 = signe(ux * (e3[4] - B[7]) - uy * (e3[3] - B[6]));
            *modf1 = s1 == *modf3 ? -1 : 1;
            *modf2 = s2 == *modf3 ? -1 : 1;
        };
        const double d = nu;
        // True also when one circle lies inside the other, since only the sum of the radii is
        // compared. The place of P then decides, except outside both circles, where the points in
        // e3 are used.
        const bool secants = d <= rA + rB + tolC;
        if (secants) {
            if (dA > rA + tolC) {
                *modf1 = -1;
                if (dB > rB + tolC)
                    depuis_picks();
                else
                    *modf2 = 1;
            } else {
                *modf1 = 1;
                *modf2 = dB > rB + tolC ? -1 : 1;
            }
        } else {
            depuis_picks();
        }
        return 0;
    }
    default:
        return 0;
    }
}
