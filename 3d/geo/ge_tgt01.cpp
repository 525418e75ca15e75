// Tangents, overlengths, arc segmentation, extremity points and the ancestors of derived elements.
#include "bd_geo.h"
#include "ge_tgt.h"

#include "ge_cmd.h"

#include "ba_cal.h"
#include "bdd.h"
#include "ge_cyc.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "zvco.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "zvlwk.h"
#include "zvgda.h"

#include <climits>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void copie3(double* d, const double* s)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

// Pole k of a list of 3 (or 4, rational) doubles, divided by its weight.
void pole(const double* pts, int rational, int k, double* p)
{
    const double* q = pts + size_t(k) * (rational ? 4 : 3);
    // A weight within tolmC of zero counts as 1, which keeps the division finite; the pole (2, 4,
    // 6) with weight 2 gives (1, 2, 3).
    const double w = rational && std::fabs(q[3]) > tolmC ? q[3] : 1.0;
    for (int i = 0; i < 3; i++)
        p[i] = q[i] / w;
}

// Normalises vec; 4 for a length not above tolmC.
int unitaire(double* vec)
{
    const double l = std::sqrt(vec[0] * vec[0] + vec[1] * vec[1] + vec[2] * vec[2]);
    // The negated test also refuses a NaN length; vec is then left as it was.
    if (!(l > tolmC))
        return 4;
    for (int i = 0; i < 3; i++)
        vec[i] /= l;
    return 0;
}

// Moves point p to angle a on the circle of radius r about c; z kept.
void pose_angle(double* p, const double* c, double r, double a)
{
    p[0] = c[0] + r * std::cos(a);
    p[1] = c[1] + r * std::sin(a);
}

}  // namespace

// Gives the unit tangent, and the point if pt is set, at the start, at the end (at_end) or around
// the middle (part 2). Returns 3 for a type not handled, 4 for a degenerate element, or the code
// of pt_sur_elt; vec and pt are written on success only.
int vecteur_tgt(int at_end, int part, int type, int n, int rational, const double* pts, double* vec, double* pt)
{
    if (type == 1011 || type == 1012)
        type = 2;
    else if (type == 1013)
        type = 3;
    else if (type == 63)
        type = 103;
    double p[3] = {0, 0, 0}, v[3] = {0, 0, 0};
    if (type == 2 || type == 5 || type == 3) {
        const int k = pt_sur_elt(at_end ? 1 : 0, part == 2 ? 2 : 0, type == 3 ? 3 : 2, pts, p);
        if (k != 0)
            return k;
        if (type == 3) {
            double r, a0, a1, w;
            rayon_angles_cercle(pts, &r, &a0, &a1, &w);
            // The radius turned a quarter turn counterclockwise is the derivative by the angle, so
            // z must be a climb per radian for the slope to agree. Centre (0, 0) and point (5, 0)
            // give (0, 5).
            v[0] = -(p[1] - pts[7]);
            v[1] = p[0] - pts[6];
            v[2] = w != 0 ? (pts[5] - pts[2]) / w : 0.0;
        } else {
            for (int i = 0; i < 3; i++)
                v[i] = pts[3 + i] - pts[i];
        }
    } else if (type == 6) {
        v[0] = -(pts[1] - pts[7]);
        v[1] = pts[0] - pts[6];
        copie3(p, pts);
    } else if (type_courbe(type)) {
        if (n < 2)
            return 4;
        // A curve takes its tangent from one side of its pole polygon, between poles k - 1 and k.
        // With 6 poles the start uses 0 and 1, the end 4 and 5, and part 2 uses 1 and 2.
        int k = 1;
        if (part == 2)
            k = (n - 1) / 2 < 1 ? 1 : (n - 1) / 2;
        else if (at_end)
            k = n - 1;
        double a[3], b[3];
        pole(pts, rational, k - 1, a);
        pole(pts, rational, k, b);
        for (int i = 0; i < 3; i++)
            v[i] = b[i] - a[i];
        copie3(p, at_end && part != 2 ? b : a);
    } else {
        return 3;
    }
    if (unitaire(v) != 0)
        return 4;
    copie3(vec, v);
    if (pt)
        copie3(pt, p);
    return 0;
}

// Lengthens the element in place at one end. Types other than 2 are treated as arcs with their
// centre at pts[6]. The result is 1 even where the points are left unchanged.
int calcul_surlong(int at_end, int type, int forward, double* pts, double len)
{
    if (type == 2) {
        double u[3] = {pts[3] - pts[0], pts[4] - pts[1], pts[5] - pts[2]};
        if (unitaire(u) != 0)
            return 1;
        if (at_end) {
            // Only x and y move: u is a 3D direction but z is kept, so a sloping segment gains
            // less than len in plan.
            pts[3] += len * u[0];
            pts[4] += len * u[1];
        } else {
            pts[0] -= len * u[0];
            pts[1] -= len * u[1];
        }
        return 1;
    }
    const double* c = pts + 6;
    const double r = std::hypot(pts[0] - c[0], pts[1] - c[1]);
    if (r < tolC)
        return 1;
    // The length along the arc becomes an angle: 5 on a radius of 10 adds 0.5 radian.
    const double ajout = len / r;
    const double s = angle(pts[0] - c[0], pts[1] - c[1]);
    double e = angle(pts[3] - c[0], pts[4] - c[1]);
    // The arc runs counterclockwise, so an end at a smaller angle lies one turn further: from 6 to
    // 1 becomes 6 to about 7.28.
    if (e < s)
        e += 2 * piC;
    // An arc that would pass a full turn keeps its points.
    if (e - s + ajout > 2 * piC)
        return 1;
    // Without forward the caller runs the arc backwards: its end is the stored start.
    const bool fin = forward ? at_end != 0 : at_end == 0;
    if (fin)
        pose_angle(pts + 3, c, r, e + ajout);
    else
        pose_angle(pts, c, r, s - ajout);
    return 1;
}

// Replaces the element in pts by the straight piece that prolongs it along its tangent. Segment
// (0, 0)-(10, 0) with len 2 becomes (10, 0)-(12, 0) at the end, or (-2, 0)-(0, 0) at the start.
// The z values stay 0.
int calcul_surlong_parallele(int at_end, int type, int forward, double* pts, double len)
{
    // pts is both input and output, so it is copied before being cleared; without a tangent the
    // caller gets nine zeros.
    double e[9];
    memcpy(e, pts, sizeof e);
    for (int i = 0; i < 9; i++)
        pts[i] = 0.0;
    double v[3], p[3];
    // Backwards on an arc: its far end is the stored start.
    const int bout = type == 2 || forward ? at_end : !at_end;
    // The pole count of 0 makes curve types fail here, since vecteur_tgt needs two poles.
    if (vecteur_tgt(bout, 0, type, 0, 0, e, v, p) != 0)
        return 1;
    // Ahead of the end, or behind the start, in the caller's direction of travel.
    const double sens = type == 2 || forward ? 1.0 : -1.0;
    double q[2] = {p[0] + sens * len * v[0], p[1] + sens * len * v[1]};
    double r[2] = {p[0] - sens * len * v[0], p[1] - sens * len * v[1]};
    if (at_end) {
        pts[0] = p[0];
        pts[1] = p[1];
        pts[3] = q[0];
        pts[4] = q[1];
    } else {
        pts[0] = r[0];
        pts[1] = r[1];
        pts[3] = p[0];
        pts[4] = p[1];
    }
    return 1;
}

// Cuts an arc into *n points, counted from the deviation when by_deviation is 1 and taken from the
// caller otherwise. On 1, *out is a mallocC block of 3 doubles per point that passes to the
// caller; on 0, *out is not written.
int segmente_arc_cercle(int by_deviation, int full, const double* pts, int reverse, double deviation, int* n,
                        double** out)
{
    if (!(deviation >= tolmC)) {
        *n = 0;
        return 0;
    }
    double r = 0, a0 = 0, a1 = 0, w = 0;
    rayon_angles_cercle(pts, &r, &a0, &a1, &w);
    if (full)
        w = 2 * piC;
    if (by_deviation == 1) {
        // A deviation of the radius or more: the chord of the two ends is close enough.
        if (deviation >= r) {
            if (*n == 0)
                *n = 2;
        } else {
            // A chord spanning 2 * acos((r - d) / r) strays from the arc by d. Radius 10,
            // deviation 1 and half a turn give k = 3.48, so 5 points and 4 chords: rounding the
            // chords up keeps within the deviation.
            const double k = std::fabs(w) / (2 * std::acos((r - deviation) / r));
            // Tested before the conversion, because a double too large for int cannot be
            // converted; NaN is refused too.
            if (!(k < double(INT_MAX / 32)))
                return 0;
            *n = int(k) + 2;
        }
    }
    if (*n == 0)
        return 0;
    // One point cannot span the arc: two at least.
    if (*n < 2)
        *n = 2;
    // The byte count below is unsigned, and 24 * n must not wrap round.
    if (*n > int(UINT_MAX / 24u))
        return 0;
    const int nb = *n;
    auto* l = static_cast<double*>(mallocC(24u * unsigned(nb)));
    if (!l)
        return 0;
    for (int i = 0; i < nb; i++) {
        const double f = double(i) / double(nb - 1);
        // Dividing by nb - 1 puts the first and last points on the two ends, while z goes linearly
        // from one to the other.
        const double a = a0 + i * w / (nb - 1);
        l[3 * i] = pts[6] + r * std::cos(a);
        l[3 * i + 1] = pts[7] + r * std::sin(a);
        l[3 * i + 2] = pts[2] + f * (pts[5] - pts[2]);
    }
    if (reverse)
        inversion_tab_pole(nb, 3, l);
    *out = l;
    return 1;
}

// Swaps whole points from both ends inwards, in place: with 5 points, 0 and 4, then 1 and 3, while
// 2 stays. Nothing happens for n below 2.
int inversion_tab_pole(int n, int dim, double* pts)
{
    for (int i = 0, j = n - 1; i < j; i++, j--)
        for (int k = 0; k < dim; k++) {
            const double t = pts[size_t(i) * dim + k];
            pts[size_t(i) * dim + k] = pts[size_t(j) * dim + k];
            pts[size_t(j) * dim + k] = t;
        }
    return 0;
}

// Fills pts with the first vertex, the last and a middle one. A negative member reads element elt
// itself, otherwise that member of group elt. An unreadable polygon gives zeros, still with result
// 0.
int lit_extrema_polygone_glb(double* pts, int member, int elt)
{
    int32_t nb = 0;
    double* v = nullptr;
    const int ok = member < 0 ? l_adrelt(3, &nb, &v, elt) : l_adrelt_grp(3, &nb, &v, member, elt);
    for (int i = 0; i < 9; i++)
        pts[i] = 0.0;
    if (!ok || !v || nb < 1)
        return 0;
    copie3(pts, v);
    copie3(pts + 3, v + 3 * size_t(nb - 1));
    // An odd count has a middle vertex, number 2 of 5; an even one takes the mean of the two
    // central ones, 1 and 2 of 4.
    if (nb % 2)
        copie3(pts + 6, v + 3 * size_t(nb / 2));
    else
        for (int i = 0; i < 3; i++)
            pts[6 + i] = (v[3 * size_t(nb / 2 - 1) + i] + v[3 * size_t(nb / 2) + i]) / 2;
    return 0;
}

void lit_fca9(double* pts, int member, int elt)
{
    int32_t nb = 0;
    double* f = nullptr;
    const int ok = member < 0 ? l_adrfca(1, &nb, &f, elt) : l_adrfca_grp(1, &nb, &f, member, elt);
    // At most nine values are taken, and a short or unreadable record is completed with zeros, so
    // pts is fully written.
    const int lus = ok && f ? std::clamp(nb, 0, 9) : 0;
    std::copy(f, f + lus, pts);
    std::fill(pts + lus, pts + 9, 0.0);
}

int lit_extrema_cercle_glb(double* pts, int member, int elt)
{
    lit_fca9(pts, member, elt);
    // The whole circle takes the height of its centre.
    pts[2] = pts[5] = pts[8];
    // The end: the start a quarter turn clockwise about the centre.
    pts[3] = pts[6] + (pts[1] - pts[7]);
    pts[4] = pts[7] - (pts[0] - pts[6]);
    return 0;
}

int lit_extrema_eltgeo_glb(double* pts, int member, int elt)
{
    return lit_extrema_type_geo(pts, member < 0 ? l_type(elt) : l_type_grp(member, elt), member, elt);
}

// The type comes from the caller and alone selects the reader; types without a reader of their own
// get their stored values as they are.
int lit_extrema_type_geo(double* pts, int type, int member, int elt)
{
    if (type_courbe(type) || type == 63 || type == 66)
        return member < 0 ? lit_extrema_courbe(pts, elt) : lit_extrema_courbe_grp(pts, member, elt);
    if (type == 4)
        return lit_extrema_polygone_glb(pts, member, elt);
    if (type == 6)
        return lit_extrema_cercle_glb(pts, member, elt);
    lit_fca9(pts, member, elt);
    return 0;
}

int lit_extrema_eltgeo(double* pts, int elt) { return lit_extrema_eltgeo_glb(pts, -1, elt); }

int lit_extrema_eltgeo_grp(double* pts, int member, int group) { return lit_extrema_eltgeo_glb(pts, member, group); }

namespace {

bool derive(int kind) { return (kind >= 3322 && kind <= 3366) || (kind >= 3380 && kind <= 3382) || kind == 3390 || kind == 30510; }
// Each kind accepted here also passes derive, so the profile walk can stop earlier than the
// general one, never later.
bool derive_profil(int kind) { return (kind >= 3380 && kind <= 3382) || kind == 3390 || kind == 30510; }

// The history kind of elt, or -1 without a record.
int genre(int elt)
{
    if (!tes_his(elt))
        return -1;
    int k = -1;
    if (!l_ent_his(0, &k, elt))
        return -1;
    return k;
}

// The element the record of elt names as its source; elt itself when none is named.
int source(int elt, int kind)
{
    // MAXELT_gen stands for no source, and the range test below turns it back into elt.
    int s = MAXELT_gen;
    if (kind == 30510) {
        if (!l_pnt_his(0, &s, elt))
            return elt;
    } else {
        TRIPLET t;
        if (!l_tri_his(0, &t, elt))
            return elt;
        s = t.p0;
    }
    // The sign is dropped, as only the magnitude is used as the element number.
    s = std::abs(s);
    if (s >= MAXELT_gen || fin_elt(s))
        return elt;
    return s;
}

int tete_cycle(int elt)
{
    int h = elt;
    return ge_cherche_pere_cycle_geo(elt, &h) == 0 ? h : elt;
}

// Follows the sources while their kind passes the test; a loop in the records stops the walk.
int remonte(int elt, bool (*test)(int))
{
    // genre gives -1 without a record, which neither test accepts, so the walk ends there. If C
    // comes from B and B from A, C leads to A.
    for (int pas = 0, k = genre(elt); test(k) && pas <= MAXELT_gen; pas++, k = genre(elt)) {
        const int s = source(elt, k);
        if (s == elt)
            break;
        elt = s;
    }
    return elt;
}

}  // namespace

// Goes back a single derivation, whereas trouve_trisaieul_elt follows the chain to its origin.
// Blocks and solids are first replaced by their own ancestor, whose record is then the one read.
int trouve_aieul_elt(int elt, int option)
{
    const int type = l_type(elt);
    if (type == 200)
        elt = trouve_aieul_bloc(elt);
    else if (type_solide(type))
        elt = trouve_aieul_acis(elt, option);
    const int k = genre(elt);
    if (k < 0)
        return elt;
    if (k == 4950)
        return tete_cycle(elt);
    return derive(k) ? source(elt, k) : elt;
}

int trouve_trisaieul_elt(int elt, int option)
{
    int type = l_type(elt);
    if (type_solide(type))
        elt = trouve_trisaieul_acis(elt, option);
    // The type is read again because the solid's ancestor may itself be a block.
    type = l_type(elt);
    if (type == 200)
        elt = trouve_trisaieul_bloc(elt);
    const int k = genre(elt);
    if (k < 0)
        return elt;
    if (k == 4950)
        return tete_cycle(elt);
    return remonte(elt, derive);
}

int trouve_trisaieul_elt_profil_stretch(int elt, int bloc)
{
    if (bloc && l_type(elt) == 200)
        elt = trouve_trisaieul_bloc(elt);
    return remonte(elt, derive_profil);
}

int trouve_trisaieul_elt_profil(int elt) { return trouve_trisaieul_elt_profil_stretch(elt, 0); }

int trouve_trisaieul_elt_stretching(int elt) { return trouve_trisaieul_elt_profil_stretch(elt, 1); }
