// Curves through points: tangents estimated from the points or imposed at the ends, one cubic
// span (plain, conic or inflexion) between each two kept points, joined into one spline.
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_loc.h"
#include "co_int.h"
#include "zvco.h"

namespace {

// Lets functions that take two points work on a bare vector, as the point it reaches from here.
const double ORIGINE[3] = {0, 0, 0};

bool unit_co(const double* v, double* out) { return vect_norme_3d(ORIGINE, v, out) != 0; }

// Point where two lines (through a along da, through b along db) meet in x-y; false when
// parallel. z is not written.
bool coupe_droites_co(const double* a, const double* da, const double* b, const double* db, double* x)
{
    // Each line is passed as two points with z forced to 0, the second one a step along the
    // direction.
    const double l1[6] = {a[0], a[1], 0, a[0] + da[0], a[1] + da[1], 0};
    const double l2[6] = {b[0], b[1], 0, b[0] + db[0], b[1] + db[1], 0};
    double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
    int nb = 0;
    intersec(5, 5, l1, l2, p1, p2, &nb);
    // x is left untouched here, and its z in either case, so callers set z themselves.
    if (nb < 1)
        return false;
    x[0] = p1[0];
    x[1] = p1[1];
    return true;
}

double dist_co(const double* a, const double* b) { return dist_2pts_3d(a, b); }

}  // namespace

// Fills one unit tangent per point. Interior tangents come first because a free end is derived
// from its neighbour's. Returns 0, -1 when an interior tangent has no direction, or 233 when an
// end tangent has none.
int calcul_vecteurs_tgts(int n, double* points, int* keep, double* tangents, double* start, int start_free,
                         double* end, int end_free)
{
    const double* p = points;
    double* t = tangents;
    int m = n - 1;
    for (int i = 1; i <= n - 2; i++) {
        if (!keep[i])
            continue;
        // The search back stops at 0 without testing keep[0], so the first point counts as kept.
        int k = i - 1;
        while (k > 0 && !keep[k])
            k--;
        int j = i + 1;
        while (j < n && !keep[j])
            j++;
        // With no kept point after it, i is the real end of the curve; it becomes m and gets its
        // tangent from the end rules below.
        if (j == n) {
            m = i;
            break;
        }
        // Both chord lengths are divisors, so neighbouring kept points must not coincide.
        const double a = dist_co(&p[3 * i], &p[3 * k]), b = dist_co(&p[3 * j], &p[3 * i]);
        double v[3];
        for (int c = 0; c < 3; c++) {
            const double d1 = (p[3 * i + c] - p[3 * k + c]) / a, d2 = (p[3 * j + c] - p[3 * i + c]) / b;
            // The shorter chord weighs more, and the two weights add up to 2: a = 1 and b = 4 give
            // r = 0.25, so v = 1.75 d1 + 0.25 d2. Equal chords count 1 each.
            if (a < b) {
                const double r = a / b;
                v[c] = (2 - r) * d1 + r * d2;
            } else {
                const double r = b / a;
                v[c] = r * d1 + (2 - r) * d2;
            }
        }
        if (!unit_co(v, &t[3 * i]))
            return -1;
    }
    if (end_free) {
        int k = m - 1;
        while (k > 0 && !keep[k])
            k--;
        double v[3];
        for (int c = 0; c < 3; c++)
            v[c] = p[3 * m + c] - p[3 * k + c];
        if (!unit_co(v, &t[3 * m]))
            return 233;
        // The neighbour's tangent is mirrored about the last chord: chord (1, 0) and neighbour
        // (0.8, 0.6) give (1.2, -0.6) before normalising. With k at 0 there is no interior
        // neighbour and the start tangent is not computed yet, so an imposed start direction is
        // used directly, or else the chord stays.
        if (k != 0) {
            double w[3];
            for (int c = 0; c < 3; c++)
                w[c] = 2 * t[3 * m + c] - t[3 * k + c];
            if (norme_3d(w) > tolC)
                unit_co(w, &t[3 * m]);
        } else if (!start_free && !unit_co(start, &t[3 * m]))
            return 233;
    } else if (!unit_co(end, &t[3 * m]))
        return 233;
    if (start_free) {
        int j = 1;
        while (j < m && !keep[j])
            j++;
        double v[3];
        for (int c = 0; c < 3; c++)
            v[c] = p[3 * j + c] - p[c];
        if (!unit_co(v, t))
            return 233;
        // Same mirroring at the start. When j reaches m the curve has a single span, and an
        // imposed end direction serves for the start too.
        if (j != m) {
            double w[3];
            for (int c = 0; c < 3; c++)
                w[c] = 2 * t[c] - t[3 * j + c];
            if (norme_3d(w) > tolC)
                unit_co(w, t);
        } else if (!end_free && !unit_co(end, t))
            return 233;
    } else if (!unit_co(start, t))
        return 233;
    // Dropped points and those past m take the tangent before them; going upwards carries it
    // across a whole run.
    for (int i = 1; i < n; i++)
        if (!keep[i] || i > m)
            std::memcpy(&t[3 * i], &t[3 * (i - 1)], 3 * sizeof(double));
    return 0;
}

namespace {

// The weights (1, coefficient, end weight) of the rational quadratic arc from P0 to P1 about C
// (x-y). Up to a right angle they come from the closed form below; beyond it that form would
// give the weights of pi - theta, so the circle's own (1, cos(theta / 2), 1) are given, which
// the closed form meets at a right angle. 1 done, 0 refused.
int coefs_arc_rationnel(const double* p0, const double* p1, const double* c, double* coef, double* wend)
{
    // The angle swept from P0 to P1 is brought to at most pi; a negative sweep or one beyond 120
    // degrees is then refused.
    double th = angle(p1[0] - c[0], p1[1] - c[1]) - angle(p0[0] - c[0], p0[1] - c[1]);
    if (th < -tolmC)
        th += 2 * piC;
    if (th > piC)
        th -= 2 * piC;
    if (th < -tolmC || th > 2 * piC / 3 + tolmC)
        return 0;
    // At 120 degrees this gives the weights 1, 0.5, 1.
    if (th > piC / 2) {
        *coef = std::cos(th / 2);
        *wend = 1.0;
        return 1;
    }
    const double s = std::sqrt(2.0), co = std::fabs(std::cos(th)), si = std::fabs(std::sin(th));
    // The weights keep coef * coef / wend equal to the squared cosine of th / 2, the condition for
    // a circle. At 60 degrees k is about 0.659, coef 0.807 and wend 0.868, giving 0.75. At a right
    // angle k is 1, coef 0.707 and wend 1.
    const double k = ((1 - co) * (s - 1) - si) / ((s - 2) * (1 + s * co));
    *coef = 1 + k * (1 - s) / s;
    *wend = 1 + k * s * (1 - s) * (1 - k);
    return 1;
}

// Raises the quadratic arc to a cubic without changing its shape. This must be done on weighted
// poles; the inner ones are divided by their weights only afterwards. The end poles keep weights 1
// and wend, which the caller stores itself.
int poles_3_2_4_arc_rationnel(const double* p0, const double* apex, double coef, const double* p3, double wend,
                              double* q1, double* w1, double* q2, double* w2)
{
    double r0[4] = {p0[0], p0[1], p0[2], 1.0};
    double r1[4] = {coef * apex[0], coef * apex[1], coef * apex[2], coef};
    double r2[4] = {wend * p3[0], wend * p3[1], wend * p3[2], wend};
    double s1[4], s2[4];
    for (int c = 0; c < 4; c++) {
        // For a right angle, coef = 0.707 and wend = 1 make both inner weights (1 + 1.414) / 3,
        // about 0.805.
        s1[c] = (r0[c] + 2 * r1[c]) / 3;
        s2[c] = (2 * r1[c] + r2[c]) / 3;
    }
    *w1 = s1[3];
    *w2 = s2[3];
    for (int c = 0; c < 3; c++) {
        q1[c] = s1[c] / s1[3];
        q2[c] = s2[c] / s2[3];
    }
    return 0;
}

// Finds the point of the tangent line through pa that is equally far from pa and pb, by meeting
// that line with the perpendicular bisector of the chord in their common plane. With pa (0, 0), pb
// (4, 0) and t along (1, 1), q is (2, 2). Returns 41 when a step fails, for instance for
// coincident points or a tangent square to the chord, which never meets the bisector.
int calcul_pole_bezier_inflexion(const double* t, const double* pa, const double* pb, double* q)
{
    double d[3];
    if (!vect_norme_3d(pa, pb, d))
        return 41;
    double m[9], inv[9];
    if (!matrice_plan_3pts_3d(ORIGINE, t, d, m))
        return 41;
    int ierr = 0;
    mat_moins1(m, inv, &ierr);
    if (ierr)
        return 41;
    double a0[3], a1[3], b0[3];
    const double pat[3] = {pa[0] + t[0], pa[1] + t[1], pa[2] + t[2]};
    mat_coo(inv, pa, a0);
    mat_coo(inv, pat, a1);
    mat_coo(inv, pb, b0);
    const double h[3] = {(a0[0] + b0[0]) / 2, (a0[1] + b0[1]) / 2, 0};
    const double dd[2] = {a0[0] - h[0], a0[1] - h[1]};
    const double ta[3] = {a1[0] - a0[0], a1[1] - a0[1], 0}, nb[3] = {-dd[1], dd[0], 0};
    double x[3];
    if (!coupe_droites_co(a0, ta, h, nb, x))
        return 41;
    // The meeting point has only x and y; the height of pa in the plane's frame completes it
    // before the way back.
    x[2] = a0[2];
    mat_coo(m, x, q);
    return 0;
}

// Starts from a plain cubic with poles a third of the chord along each tangent and weights 1, and
// replaces it by an exact arc when every test passes. Returns 0 with usable poles, 1 for a chord
// too short with no plane, 2 for a straight span, 3 when the tangent lines do not meet.
int calcul_pole_bezier_conique(const double* ta, const double* tb, const double* pa, const double* pb, double* q1,
                               double* q2, double* w, double ratio, int* conic)
{
    w[0] = w[1] = w[2] = w[3] = 1.0;
    *conic = 0;
    const double l = dist_co(pa, pb);
    for (int c = 0; c < 3; c++) {
        q1[c] = pa[c] + l / 3 * ta[c];
        q2[c] = pb[c] - l / 3 * tb[c];
    }
    double m[9], inv[9];
    if (!matrice_plan_3pts_3d(ORIGINE, tb, ta, m)) {
        if (l < tolC)
            return 1;
        double ch[3] = {(pb[0] - pa[0]) / l, (pb[1] - pa[1]) / l, (pb[2] - pa[2]) / l}, x[3];
        return vect_3d(ch, ta, x) < tolmC ? 2 : 0;
    }
    int ierr = 0;
    mat_moins1(m, inv, &ierr);
    double a0[3], a1[3], b0[3], b1[3];
    const double pat[3] = {pa[0] + ta[0], pa[1] + ta[1], pa[2] + ta[2]};
    const double pbt[3] = {pb[0] + tb[0], pb[1] + tb[1], pb[2] + tb[2]};
    mat_coo(inv, pa, a0);
    mat_coo(inv, pat, a1);
    mat_coo(inv, pb, b0);
    mat_coo(inv, pbt, b1);
    const double tA[3] = {a1[0] - a0[0], a1[1] - a0[1], a1[2] - a0[2]};
    const double tB[3] = {b1[0] - b0[0], b1[1] - b0[1], b1[2] - b0[2]};
    double x[3];
    if (!coupe_droites_co(a0, tA, b0, tB, x))
        return 3;
    // The ends may lie at different heights in this frame, so the apex takes the mean.
    x[2] = (a0[2] + b0[2]) / 2;
    int cand = 1;
    double ua[3], ub[3];
    if (!vect_norme_3d(x, a0, ua) || !vect_norme_3d(x, b0, ub))
        cand = 0;
    // The apex must lie ahead of one end and behind the other along the tangents, as on an arc run
    // in one direction; otherwise the cubic stays.
    if (cand && scal_3d(ub, tB) * scal_3d(ua, tA) > -tolmC)
        cand = 0;
    // The normals at both ends meet at the candidate centre z. Its side relative to the tangents
    // then gives cand 1 or -1, and only 1 can lead to a conic.
    const double nA[3] = {-tA[1], tA[0], 0}, nB[3] = {-tB[1], tB[0], 0};
    double z[3] = {0, 0, (a0[2] + b0[2]) / 2};
    if (!coupe_droites_co(a0, nA, b0, nB, z))
        cand = 0;
    if (cand) {
        if (!vect_norme_3d(z, a0, ua) || !vect_norme_3d(z, b0, ub))
            cand = 0;
        else if (scal_3d(ub, nB) * scal_3d(ua, nA) < 0)
            cand = 0;
        else
            cand = scal_3d(ua, nA) < 0 ? 1 : -1;
    }
    // A circular arc has both ends equally far from the apex. Distances 3 and 4 give 0.75, refused
    // for a ratio of 0.9; a ratio above 1 leaves no conic at all.
    if (cand) {
        const double da = dist_co(a0, x), db = dist_co(b0, x);
        if (std::min(da, db) / std::max(da, db) < ratio)
            cand = 0;
    }
    double coef = 0, wend = 0;
    if (cand == 1) {
        const double za[3] = {a0[0] - z[0], a0[1] - z[1], a0[2] - z[2]};
        const double zb[3] = {b0[0] - z[0], b0[1] - z[1], b0[2] - z[2]};
        double cr[3];
        if (vect_3d(za, zb, cr) > tolmC && coefs_arc_rationnel(a0, b0, z, &coef, &wend))
            *conic = 1;
    }
    if (*conic) {
        double r1[3], r2[3];
        poles_3_2_4_arc_rationnel(a0, x, coef, b0, wend, r1, &w[1], r2, &w[2]);
        w[3] = wend;
        // The apex had the mean height, so each inner pole is put back at the height of its nearer
        // end.
        r1[2] = a0[2];
        r2[2] = b0[2];
        mat_coo(m, r1, q1);
        mat_coo(m, r2, q2);
    }
    return 0;
}

void pose_span_co(double* span, const double* p, double w)
{
    for (int c = 0; c < 3; c++)
        span[c] = p[c] * w;
    span[3] = w;
}

}  // namespace

// Writes 16 doubles per point interval, four weighted poles, at the index of the starting point.
// Dropped points and the last kept one get four copies of their point, which keeps the indexing
// regular.
int calcul_poles_beziers(int n, double* points, int* keep, double* tangents, int* kind, double* spans, double ratio)
{
    int status = 1;
    double cur[3];
    std::memcpy(cur, tangents, sizeof cur);
    bool fin = false;
    for (int i = 0; i <= n - 2; i++) {
        double* s = spans + 16 * i;
        const double* pi = points + 3 * i;
        int j = i + 1;
        while (j < n && !keep[j])
            j++;
        if (keep[i] && !fin && j == n)
            fin = true;
        if (!keep[i] || fin) {
            for (int k = 0; k < 4; k++)
                pose_span_co(s + 4 * k, pi, 1.0);
            continue;
        }
        const double* pj = points + 3 * j;
        const double* tj = tangents + 3 * j;
        double q1[3], q2[3], w[4];
        int conic = 0;
        const int e = calcul_pole_bezier_conique(cur, tj, pi, pj, q1, q2, w, ratio, &conic);
        // Once a span is neither straight nor too short, status stays 0; it ends at 2 only if no
        // such span was met.
        if (status != 0)
            status = (e == 1 || e == 2) ? 2 : 0;
        if (e == 3) {
            w[0] = w[1] = w[2] = w[3] = 1.0;
            int r = calcul_pole_bezier_inflexion(cur, pi, pj, q1);
            if (r != 0)
                return r;
            r = calcul_pole_bezier_inflexion(tj, pj, pi, q2);
            if (r != 0)
                return r;
        }
        pose_span_co(s, pi, w[0]);
        pose_span_co(s + 4, q1, w[1]);
        pose_span_co(s + 8, q2, w[2]);
        pose_span_co(s + 12, pj, w[3]);
        // The next span starts with the very tangent this one ended with, so the direction is
        // continuous across the joint.
        std::memcpy(cur, tj, sizeof cur);
    }
    *kind = status == 2 ? 2 : 4;
    return 0;
}

// Only the spans between kept points are joined: the zero-length spans written for dropped
// points would start where no span ends. Each rational span is scaled so that it starts with
// the weight the span before ends with, since the joining takes the shared pole from the span
// before; the scaling leaves its curve as it is.
int interpol_spl(int n, double* points, double* start, int start_free, double* end, int end_free, COURBE* out,
                 double ratio)
{
    if (n < 2)
        return 249;
    std::vector<double> p(points, points + 3 * (size_t)n), t(3 * (size_t)n, 0.0), spans(16 * (size_t)(n - 1));
    std::vector<int> keep(n, 1);
    int k = 0;
    // Distance is measured from the last kept point, not the previous one: steps of 0.6 tolC drop
    // the first point and keep the second, at 1.2 tolC.
    for (int g = 1; g <= n - 2; g++) {
        if (dist_co(&p[3 * k], &p[3 * g]) < tolC)
            keep[g] = 0;
        else
            k = g;
    }
    // Near the end the interior point gives way, so the curve still finishes on the last point
    // given.
    if (k > 0 && dist_co(&p[3 * k], &p[3 * (n - 1)]) < tolC)
        keep[k] = 0;
    int r = calcul_vecteurs_tgts(n, p.data(), keep.data(), t.data(), start, start_free, end, end_free);
    int kind = 0;
    if (r == 0)
        r = calcul_poles_beziers(n, p.data(), keep.data(), t.data(), &kind, spans.data(), ratio);
    if (r != 0)
        return r;
    std::vector<int> real;
    for (int i = 0; i <= n - 2; i++) {
        int j = i + 1;
        while (j < n && !keep[j])
            j++;
        if (keep[i] && j < n)
            real.push_back(i);
    }
    if (real.empty())
        return 249;
    // One weight away from 1 makes the whole spline weighted, since all pieces must share one pole
    // size to be joined.
    bool rational = false;
    for (int i : real)
        for (int q = 0; q < 4; q++)
            rational = rational || std::fabs(spans[16 * i + 4 * q + 3] - 1) > tolC;
    double prev_end = 1.0;
    for (int i : real) {
        double* s = &spans[16 * (size_t)i];
        // If a span ends with weight 0.868 and the next runs from 1 to 0.9, the latter is scaled
        // to run from 0.868 to about 0.781.
        const double f = prev_end / s[3];
        for (int q = 0; q < 16; q++)
            s[q] *= f;
        prev_end = s[15];
    }
    const int d = rational ? 4 : 3;
    std::vector<COURBE> rec(real.size());
    bool ok = true;
    for (size_t q = 0; q < real.size(); q++) {
        init_courbe(&rec[q]);
        rec[q].rat = rational ? 1 : 0;
        rec[q].cas = rational ? 2 : 1;
        rec[q].nbp = 4;
        rec[q].deg = 3;
        rec[q].adrpts = alloue_reels_co(4 * (size_t)d);
        // The loop goes on after a failed allocation so that each record is initialised before the
        // cleanup below tests its pole pointer.
        if (!rec[q].adrpts) {
            ok = false;
            continue;
        }
        const double* s = &spans[16 * (size_t)real[q]];
        for (int v = 0; v < 4; v++)
            for (int c = 0; c < d; c++)
                rec[q].adrpts[v * d + c] = rational ? s[4 * v + c] : s[4 * v + c] / s[4 * v + 3];
    }
    // Joining needs all the pieces; a failed allocation gives 1 instead. The pieces are released
    // either way.
    r = ok ? recompose_courbe(rec.data(), (int)rec.size(), out) : 1;
    for (COURBE& c : rec)
        if (c.adrpts)
            libere_courbe(c);
    (void)kind;
    return r;
}
