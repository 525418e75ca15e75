// 3D polygon cleaning by distance and angle, turning values, sharp vertices and the cut there.
#include <cmath>

#include "ba_cal.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg3.h"

namespace {

const double NUL2 = 1e-35;  // a squared length taken as zero
const double PAS = 0.001;   // a coordinate step below this counts as no motion

double scal(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 moins(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Appends or, on failure, releases the result: a failing cleaning leaves nothing behind.
int ajoute(P3 p, PG3* res)
{
    int r = PG3pgappend(p, res);
    if (r) PG3pgfree(res);
    return r;
}

}  // namespace

// From the last kept vertex the chord is stretched point by point, adding up the distance of each
// newly passed vertex to the chord of that moment. With e = 1 and distances 0.4, 0.4, 0.4 the sum
// reaches 1.2 at j = a + 4, and vertex a + 3 is kept.
int PG3pgcleand(PG3 pg, double e, PG3* res)
{
    *res = PG3pg0;
    if (pg.n < 3) return PG3pgduplic(pg, res);
    int r = ajoute(pg.p[0], res);
    if (r) return r;
    int a = 0;
    while (a < pg.n - 2) {
        double somme = 0;
        int garde = -1;
        for (int j = a + 2; j < pg.n; j++) {
            somme += std::sqrt(sqrdist_pt_seg(pg.p[j - 1], pg.p[a], pg.p[j]));
            if (somme > e) {
                garde = j - 1;
                break;
            }
        }
        if (garde < 0) {
            a++;
            continue;
        }
        if ((r = ajoute(pg.p[garde], res))) return r;
        // garde is at least a + 1, so a grows on each round and the loop ends.
        a = garde;
    }
    // garde never goes beyond n - 2, so the last vertex is added exactly once. The closed flag
    // must be copied by hand, as the result was built up from the empty record.
    if ((r = ajoute(pg.p[pg.n - 1], res))) return r;
    res->close = pg.close;
    return 0;
}

// Keeps a vertex only when the path turns there by more than t, measured from the last kept point
// rather than from the previous one. It works on a copy because repeated points are extracted on
// the way.
int PG3pgcleana(PG3 pg, double t, PG3* res)
{
    *res = PG3pg0;
    if (pg.n <= 2) return PG3pgduplic(pg, res);
    PG3 w = PG3pg0;
    int r = PG3pgduplic(pg, &w);
    if (r) return r;
    if ((r = ajoute(w.p[0], res))) {
        PG3pgfree(&w);
        return r;
    }
    // The index is not advanced by the loop header: after an extraction the following points move
    // down, and the same i must be examined again.
    for (int i = 2; i < w.n;) {
        P3 L = res->p[res->n - 1], M = w.p[i - 1], N = w.p[i];
        P3 u = moins(M, L), v = moins(N, M);
        double uu = scal(u, u), vv = scal(v, v);
        if (uu * vv > NUL2) {
            double c = scal(u, v) / std::sqrt(uu * vv);
            // Rounding may push the cosine to 1 or beyond: 1 radian then, as the shape is kept.
            double ang = std::fabs(c) < 1 ? std::acos(c) : 1.0;
            if (ang > t && (r = ajoute(M, res))) {
                PG3pgfree(&w);
                return r;
            }
            i++;
        } else {
            // Points A, B, B, C at i = 2 have a zero vv: the second B goes and i = 2 now reads C.
            // A zero uu means M repeats the last kept point, so M goes instead.
            if (vv < NUL2) PG3pgextract(i, &w);
            else if (uu < NUL2) PG3pgextract(i - 1, &w);
            else i++;  // both long but the product underflows: nothing to remove
        }
    }
    PG3pgfree(&w);
    // Taken from pg and not from w, whose last point may have been extracted as a repeat.
    if ((r = ajoute(pg.p[pg.n - 1], res))) return r;
    res->close = pg.close;
    return 0;
}

// The angle pass comes first and removes repeats and nearly straight vertices, then the distance
// pass thins what remains. The polygon is replaced only once both have succeeded.
int PG3pgclean(PG3* pg, double e)
{
    PG3 tmp = PG3pg0;
    int r = PG3pgcleana(*pg, tolmC, &tmp);
    if (r) {
        PG3pgfree(&tmp);
        return r;
    }
    PG3 res = PG3pg0;
    r = PG3pgcleand(tmp, e, &res);
    PG3pgfree(&tmp);
    if (r) return r;  // the polygon is kept as it was
    PG3pgfree(pg);
    *pg = res;
    return 0;
}

int PG3pgcleanC(PG3* pg, double e)
{
    PG3 tmp = PG3pg0;
    int r = PG3pgcleand(*pg, e, &tmp);
    if (r) {
        PG3pgfree(&tmp);
        return r;
    }
    PG3 res = PG3pg0;
    // The cleaned polygon comes from plain appends, while this record is released with PG3pgfreeC,
    // so the result is copied into the C variant before it takes its place.
    r = PG3pgduplicC(tmp, &res);
    PG3pgfree(&tmp);
    if (r) return r;
    PG3pgfreeC(pg);
    *pg = res;
    return 0;
}

namespace {

int pas(double a, double b) { return b > a + PAS ? 1 : (b < a - PAS ? -1 : 0); }

// Middle values of the flat runs of one coordinate: s holds the steps, `autre` reads the other
// coordinate of a point; a missing step past the end counts as no motion.
int runs_plats(const PG3& w, const LI& s, double (*autre)(P3), LD* sortie)
{
    int m = w.n;
    for (int i = 1; i < m; i++) {
        if (s.l[i] != 0) continue;
        int j = i;
        while (j + 1 < m - 2 && s.l[j + 1] == 0) j++;
        int apres = j + 1 < m ? s.l[j + 1] : 0;
        // A flat run counts when it is long in the other coordinate or when the steps around it
        // cancel. With x steps +1, 0, -1 and y going from 4 to 6 along the run, the value 5 is
        // recorded.
        if (std::fabs(autre(w.p[i - 1]) - autre(w.p[j])) > PAS || s.l[i - 1] + apres == 0) {
            int r = Tldappend((autre(w.p[i - 1]) + autre(w.p[j])) / 2, sortie);
            if (r) return r;
        }
        i = j;
    }
    return 0;
}

double lit_x(P3 p) { return p.x; }
double lit_y(P3 p) { return p.y; }

}  // namespace

// Collects in ys the y where x reverses or stays flat, and in xs the x where y does so, adds the
// places of the overall extremes, then sorts both lists.
int PG3pgextrimaxy(PG3 pg, LD* xs, LD* ys)
{
    *xs = Tld0;
    *ys = Tld0;
    if (pg.n < 3) return 0;
    PG3 w = PG3pg0;
    int r;
    if (pg.close == 1) {
        // Point n - 2 is the one before the repeated closing vertex. Put in front, it lets a
        // reversal at the first vertex be seen like the others.
        r = PG3pgappend(pg.p[pg.n - 2], &w);
        if (!r) r = PG3pgconcat(pg, &w);
    } else {
        r = PG3pgduplic(pg, &w);
    }
    if (r) {
        PG3pgfree(&w);
        return r;
    }
    int m = w.n;
    LI sx = Tli0, sy = Tli0;
    if ((r = Tlialloc(m, &sx)) || (r = Tlialloc(m, &sy))) {
        Tlifree(&sx);
        PG3pgfree(&w);
        return r;
    }
    sx.l[0] = sy.l[0] = 0;
    int ixmin = 0, ixmax = 0, iymin = 0, iymax = 0;
    for (int i = 1; i < m; i++) {
        sx.l[i] = pas(w.p[i - 1].x, w.p[i].x);
        sy.l[i] = pas(w.p[i - 1].y, w.p[i].y);
        if (w.p[i].x < w.p[ixmin].x) ixmin = i;
        if (w.p[i].x > w.p[ixmax].x) ixmax = i;
        if (w.p[i].y < w.p[iymin].y) iymin = i;
        if (w.p[i].y > w.p[iymax].y) iymax = i;
    }
    for (int i = 2; i < m && !r; i++) {
        // Step i leads from point i - 1 to point i, so opposite steps i - 1 and i put the extremum
        // at point i - 1. Two zero steps also satisfy the equality, hence the second test.
        if (sx.l[i - 1] == -sx.l[i] && sx.l[i - 1] != 0) r = Tldappend(w.p[i - 1].y, ys);
        if (!r && sy.l[i - 1] == -sy.l[i] && sy.l[i - 1] != 0) r = Tldappend(w.p[i - 1].x, xs);
    }
    if (!r) r = runs_plats(w, sx, lit_y, ys);
    if (!r) r = runs_plats(w, sy, lit_x, xs);
    if (!r) r = Tldappend(w.p[ixmin].y, ys);
    if (!r) r = Tldappend(w.p[ixmax].y, ys);
    if (!r) r = Tldappend(w.p[iymin].x, xs);
    if (!r) r = Tldappend(w.p[iymax].x, xs);
    // Steps after a failure are skipped through r, but control still comes here, so the work lists
    // are released on each outcome.
    Tlifree(&sx);
    Tlifree(&sy);
    PG3pgfree(&w);
    Tldsort(xs);
    Tldsort(ys);
    return r;
}

int marquer_ang_vif_polygone(PG3 pg, double alpha, LI* marques)
{
    *marques = Tli0;
    if (pg.n < 3) return 0;
    // Comparing cosines avoids an arccosine per vertex, for alpha between 0 and pi: with alpha at
    // 60 degrees the limit is 0.5, and a right angle, with cosine 0, is marked. Only x and y enter
    // the angle.
    double limite = std::cos(alpha);
    auto unit = [](P3 a, P3 b, double* lg) {
        P2 d{b.x - a.x, b.y - a.y};
        *lg = std::sqrt(d.x * d.x + d.y * d.y);
        if (*lg > NUL2) d = {d.x / *lg, d.y / *lg};
        return d;
    };
    double l1, l2;
    P2 d1 = unit(pg.p[0], pg.p[1], &l1);
    for (int i = 2; i < pg.n; i++) {
        P2 d2 = unit(pg.p[i - 1], pg.p[i], &l2);
        // A zero-length edge has no direction, so neither of its ends is marked.
        if (l1 > NUL2 && l2 > NUL2 && d1.x * d2.x + d1.y * d2.y < limite) {
            int r = Tliappend(i - 1, marques);
            if (r) {
                // A partial list of marks would cut the polygon at the wrong vertices.
                Tlifree(marques);
                return r;
            }
        }
        d1 = d2;
        l1 = l2;
    }
    return 0;
}

int decoupe_polygone(PG3 pg, double alpha, LPG3* morceaux)
{
    *morceaux = PG3lpg0;
    if (pg.n < 2) return 0;
    LI marques = Tli0;
    int r = marquer_ang_vif_polygone(pg, alpha, &marques);
    if (r) return r;
    int k = 0;
    for (int m = 0; m <= marques.n && !r; m++) {
        // The extra round after the last mark takes the end of the polygon as its cut.
        int i = m < marques.n ? marques.l[m] : pg.n - 1;
        PG3 morceau = PG3pg0;
        for (int j = k; j <= i && !r; j++) r = PG3pgappend(pg.p[j], &morceau);
        if (!r) r = PG3lpgappend(&morceau, morceaux);
        PG3pgfree(&morceau);
        // The cut vertex belongs to both pieces: 6 points with one mark at 2 give points 0 to 2
        // and 2 to 5.
        k = i;
    }
    Tlifree(&marques);
    return r;
}
