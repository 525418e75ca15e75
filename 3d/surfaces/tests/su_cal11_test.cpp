// Crossings of Bezier curves by halving, against Open CASCADE's curve-curve extrema and point
// projection on the same curves; halves against the oracle's segments; the table kept whole
// by every abandoned search.
#include "su_test.h"

#include <Geom_BezierCurve.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <vector>

#include "../../../bdd/tests/bd_test.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "su_cal_f.h"

namespace {

// Searches pairs of Bezier curves for crossings and compares the parameter pairs found with Open
// CASCADE's answer on the same poles. Curves are built as pole arrays, handed to courbe_int_courbe
// through search, and the pairs are added to a Table. A search that returns 0 appends after the
// pairs already stored; one that returns SU_INT_ABANDON must leave the count and the pairs alone,
// which is why tests copy the table before calling. Other tests cover halving, memory shortage and
// tolerances too small to reach.
class Croisement : public sutest::Fixture {};

// A Bezier curve the test owns: kind 1 (3 doubles a pole) or 2 (4 weighted doubles).
struct Bez {
    // The kind fixes how p is cut into poles, so the two must change together. In kind 2 a pole is
    // stored as x*w, y*w, z*w, w.
    int kind = 1;
    std::vector<double> p;
    int w() const { return kind == 2 ? 4 : 3; }
    int nbp() const { return (int)p.size() / w(); }
    double* data() { return p.data(); }
    void point(double t, double* r) const
    {
        // De Casteljau on a copy, overwriting in place. Going up in i is what makes that valid:
        // q[i + 1] still holds the previous level when q[i] is computed. At t = 0.5, the values 0,
        // 2, 4 become 1, 3 and then 2, which ends in the first slot.
        std::vector<double> q = p;
        const int n = nbp(), k = w();
        for (int l = 1; l < n; l++)
            for (int i = 0; i < n - l; i++)
                for (int c = 0; c < k; c++)
                    q[i * k + c] = (1 - t) * q[i * k + c] + t * q[(i + 1) * k + c];
        // The weight is interpolated like the coordinates and divided out once at the end;
        // dividing earlier would give another curve.
        for (int c = 0; c < 3; c++)
            r[c] = k == 4 ? q[c] / q[3] : q[c];
    }
    // Moves the curve by d.
    void move(const double* d)
    {
        // Stored coordinates carry the weight, so the shift must too: moving (2, 4, 6, 2) by 1 in
        // x gives 4, and 4 / 2 = 2 is one more than the former 2 / 2 = 1. The weight itself is
        // unchanged.
        for (int i = 0; i < nbp(); i++)
            for (int c = 0; c < 3; c++)
                p[i * w() + c] += d[c] * (kind == 2 ? p[i * 4 + 3] : 1.0);
    }
};

Bez bez(int kind, std::vector<std::vector<double>> pts, std::vector<double> w = {})
{
    Bez b;
    b.kind = kind;
    for (size_t i = 0; i < pts.size(); i++) {
        // Points are given unweighted and multiplied here. Kind 2 reads one weight per point, so w
        // must be at least as long as pts; kind 1 ignores it.
        const double ww = kind == 2 ? w[i] : 1.0;
        for (int c = 0; c < 3; c++)
            b.p.push_back(pts[i][c] * ww);
        if (kind == 2)
            b.p.push_back(ww);
    }
    return b;
}

Handle(Geom_BezierCurve) occ(const Bez& b)
{
    const int n = b.nbp(), w = b.w();
    TColgp_Array1OfPnt P(1, n);
    TColStd_Array1OfReal W(1, n);
    for (int i = 0; i < n; i++) {
        // The division rules out zero weights, so a curve that has one can go to the search but
        // not to this conversion.
        const double ww = w == 4 ? b.p[i * 4 + 3] : 1.0;
        P.SetValue(i + 1, gp_Pnt(b.p[i * w] / ww, b.p[i * w + 1] / ww, b.p[i * w + 2] / ww));
        W.SetValue(i + 1, ww);
    }
    return b.kind == 2 ? new Geom_BezierCurve(P, W) : new Geom_BezierCurve(P);
}

// The oracle's crossings: extrema at distance below 1e-9.
std::vector<std::pair<double, double>> crossings(const Bez& a, const Bez& b)
{
    GeomAPI_ExtremaCurveCurve ext(occ(a), occ(b));
    std::vector<std::pair<double, double>> r;
    // Extrema also include places where the curves are merely nearest or farthest locally, hence
    // the filter on distance. Open CASCADE numbers them from 1.
    for (int i = 1; i <= ext.NbExtrema(); i++)
        if (ext.Distance(i) < 1e-9) {
            double u, v;
            ext.Parameters(i, u, v);
            r.push_back({u, v});
        }
    return r;
}

// Pair i occupies t[2 * i] and t[2 * i + 1]. The filler -7 lies outside [0, 1], so comparing whole
// vectors also exposes a write beyond the count n.
struct Table {
    int n = 0;
    std::vector<double> t = std::vector<double>(2 * SU_INT_MAX_PAIRES, -7.0);
};

int search(Bez& a, Bez& b, double tol, Table& tb)
{
    // The count goes in as the number of pairs already stored and comes back raised by those
    // added.
    return courbe_int_courbe(a.nbp(), a.data(), a.kind, b.nbp(), b.data(), b.kind, tol, &tb.n, tb.t.data());
}

// A random cubic (or rational cubic) with poles in [-10, 10] and weights in [0.3, 3].
Bez random_bez(std::mt19937& rng, int kind, int nbp = 4)
{
    std::uniform_real_distribution<double> x(-10, 10), w(0.3, 3);
    std::vector<std::vector<double>> pts;
    std::vector<double> ws;
    for (int i = 0; i < nbp; i++) {
        pts.push_back({x(rng), x(rng), x(rng)});
        // A weight is drawn for kind 1 as well, where bez drops it, so both kinds consume the
        // generator alike.
        ws.push_back(w(rng));
    }
    return bez(kind, pts, ws);
}

// A random pair crossing at a random point inside both curves: the second moved onto the
// first there.
std::pair<Bez, Bez> crossing_pair(std::mt19937& rng, int kind)
{
    // Staying off the ends puts the crossing strictly inside both curves.
    std::uniform_real_distribution<double> t(0.05, 0.95);
    Bez a = random_bez(rng, kind), b = random_bez(rng, kind);
    double pa[3], pb[3], d[3];
    a.point(t(rng), pa);
    b.point(t(rng), pb);
    for (int c = 0; c < 3; c++)
        d[c] = pa[c] - pb[c];
    // Shifting by pa - pb carries the second curve's chosen point onto the first's, so at least
    // one crossing exists by construction.
    b.move(d);
    return {a, b};
}

bool near_pair(double u, double v, double s, double t, double d)
{
    return std::fabs(u - s) <= d && std::fabs(v - t) <= d;
}

TEST_F(Croisement, RandomCrossingsAreTheOraclesExtremaAtDistanceZero)
{
    const double tol = 1000 * tolmC;
    int compared = 0;
    for (int kind : {1, 2})
        for (int n = 0; n < 60; n++) {
            auto [a, b] = crossing_pair(rng_, kind);
            const auto ref = crossings(a, b);
            Table tb;
            ASSERT_EQ(search(a, b, tol, tb), 0) << kind << " " << n;
            ASSERT_GE(tb.n, 1);
            // Every pair lies at a crossing of the oracle's, every crossing has a pair.
            for (int i = 0; i < tb.n; i++) {
                // The check runs both ways: this loop catches pairs that are no crossing, the next
                // one catches crossings that were missed. Several pairs may stand for the same
                // crossing.
                bool found = false;
                for (auto [u, v] : ref)
                    found = found || near_pair(tb.t[2 * i], tb.t[2 * i + 1], u, v, 1e-3);
                EXPECT_TRUE(found) << kind << " " << n << " pair " << i;
            }
            for (auto [u, v] : ref) {
                bool found = false;
                for (int i = 0; i < tb.n; i++)
                    found = found || near_pair(tb.t[2 * i], tb.t[2 * i + 1], u, v, 1e-3);
                EXPECT_TRUE(found) << kind << " " << n << " crossing " << u << " " << v;
            }
            // Both curves at the pair, one piece apart at most.
            double pa[3], pb[3];
            a.point(tb.t[0], pa);
            b.point(tb.t[1], pb);
            EXPECT_LT(std::hypot(pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]), 0.05);
            // Counts the pairs of curves for which the oracle reported something. There are 2 * 60
            // = 120, and the final bound of 100 keeps the comparison from passing on empty
            // references.
            compared += !ref.empty();
        }
    EXPECT_GE(compared, 100);
}

TEST_F(Croisement, CurvesApartGiveNoPairAndTheTableStays)
{
    for (int kind : {1, 2})
        for (int n = 0; n < 30; n++) {
            Bez a = random_bez(rng_, kind), b = random_bez(rng_, kind);
            // Heights start within [-10, 10] and the shift puts the second curve in [35, 55]. With
            // positive weights a curve stays within the bounds of its poles, so at least 25
            // separates the two.
            const double d[3] = {0, 0, 45};
            b.move(d);
            ASSERT_TRUE(crossings(a, b).empty());
            Table tb;
            // Finding nothing is a success and returns 0, yet the pairs stored beforehand must
            // survive it as they would an abandoned search.
            tb.n = 2;
            tb.t[0] = 0.1, tb.t[1] = 0.2, tb.t[2] = 0.3, tb.t[3] = 0.4;
            const Table avant = tb;
            EXPECT_EQ(search(a, b, 1e-5, tb), 0);
            EXPECT_EQ(tb.n, avant.n);
            EXPECT_EQ(tb.t, avant.t);
        }
}

TEST_F(Croisement, UnitWeightsGiveThePairsOfThePolynomialCurve)
{
    for (int n = 0; n < 20; n++) {
        auto [a, b] = crossing_pair(rng_, 1);
        Bez ra = a, rb = b;
        // Gives each pole a fourth value of 1, turning the same curve into kind 2. The new array
        // is completed before p and kind are replaced, since nbp() depends on both.
        for (Bez* r : {&ra, &rb}) {
            std::vector<double> q;
            for (int i = 0; i < r->nbp(); i++) {
                q.insert(q.end(), r->p.begin() + 3 * i, r->p.begin() + 3 * i + 3);
                q.push_back(1.0);
            }
            r->p = q;
            r->kind = 2;
        }
        Table t1, t2;
        ASSERT_EQ(search(a, b, 1e-5, t1), 0);
        ASSERT_EQ(search(ra, rb, 1e-5, t2), 0);
        EXPECT_EQ(t1.n, t2.n);
        // Exact equality asks the weighted path to halve and record in the same order, with the
        // same rounding, as the polynomial one.
        EXPECT_EQ(t1.t, t2.t);
    }
}

TEST_F(Croisement, HalvesAreTheOraclesSegments)
{
    for (int kind : {1, 2})
        for (int nbp : {2, 4, 7}) {
            Bez a = random_bez(rng_, kind, nbp);
            double *h0 = nullptr, *h1 = nullptr;
            ASSERT_EQ(divise_courbe(a.data(), nbp, kind, &h0, &h1, 0.5), 0);
            const size_t n = a.p.size();
            // Each half has as many poles as the source. The values are copied out here because
            // the two arrays are released just below, with their size in bytes.
            Bez b0{kind, std::vector<double>(h0, h0 + n)}, b1{kind, std::vector<double>(h1, h1 + n)};
            freeC(h0, (unsigned)(n * sizeof(double)));
            freeC(h1, (unsigned)(n * sizeof(double)));
            for (double s : {0.0, 0.3, 0.77, 1.0}) {
                // Each half runs over its own [0, 1]: s = 0.3 is 0.15 on the source for the first
                // half and 0.65 for the second.
                const gp_Pnt q0 = occ(a)->Value(s / 2), q1 = occ(a)->Value(0.5 + s / 2);
                double r0[3], r1[3];
                b0.point(s, r0);
                b1.point(s, r1);
                const double e0[3] = {q0.X(), q0.Y(), q0.Z()}, e1[3] = {q1.X(), q1.Y(), q1.Z()};
                EXPECT_TRUE(sutest::near3(r0, e0, 1e-12)) << kind << " " << nbp << " " << s;
                EXPECT_TRUE(sutest::near3(r1, e1, 1e-12)) << kind << " " << nbp << " " << s;
            }
        }
    // One pole: both halves are the point.
    double *h0 = nullptr, *h1 = nullptr;
    double pt[3] = {1, 2, 3};
    ASSERT_EQ(divise_courbe(pt, 1, 1, &h0, &h1, 0.5), 0);
    EXPECT_TRUE(sutest::near3(h0, pt, 0) && sutest::near3(h1, pt, 0));
    freeC(h0, 3 * sizeof(double));
    freeC(h1, 3 * sizeof(double));
    // Cleared so that the null checks after the refusal of kind 3 prove that nothing was handed
    // out.
    h0 = h1 = nullptr;
    double p[6] = {0, 0, 0, 1, 1, 1};
    EXPECT_EQ(divise_courbe(p, 2, 3, &h0, &h1, 0.5), 1);
    EXPECT_EQ(h0, nullptr);
    EXPECT_EQ(h1, nullptr);
}

TEST_F(Croisement, TangentialMeetingIsFoundAtTheOraclesContactOrAbandoned)
{
    // A parabola touching a straight line at its vertex, and a quarter circle touching a line,
    // both seen by the oracle at distance 0. Along a contact the boxes keep meeting: the circle's
    // gives more than a table of pairs at the finer tolerance, and says so.
    struct Cas {
        Bez a, b;
        double tol;
        bool abandoned;
    };
    const double r2 = std::sqrt(0.5);
    // These poles give x = 2t - 1 and y = (2t - 1)^2, the parabola y = x^2, which touches the axis
    // at parameter 0.5 on both curves.
    const Bez parabola = bez(1, {{-1, 1, 0}, {0, -1, 0}, {1, 1, 0}}), axis = bez(1, {{-2, 0, 0}, {2, 0, 0}});
    const Bez arc = bez(2, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, r2, 1});
    // The line x + y = sqrt(2) lies at distance 1 from the origin and so touches the unit arc at
    // (r2, r2), halfway along each.
    const Bez chord = bez(1, {{r2 * 2, 0, 0}, {0, r2 * 2, 0}});
    std::vector<Cas> cases = {
        {parabola, axis, 1e-3, false},
        {arc, chord, 1e-3, false},
        {parabola, axis, 1e-5, false},
        {arc, chord, 1e-5, true},
    };
    for (auto& c : cases) {
        GeomAPI_ExtremaCurveCurve ext(occ(c.a), occ(c.b));
        ASSERT_LT(ext.LowerDistance(), 1e-9);
        double u, v;
        ext.LowerDistanceParameters(u, v);
        Table tb;
        tb.n = 1;
        // The seed (5, 5) lies outside [0, 1], so no pair found can pass for a repeat of it and be
        // dropped.
        tb.t[0] = 5, tb.t[1] = 5;
        const Table avant = tb;
        const int r = search(c.a, c.b, c.tol, tb);
        if (c.abandoned) {
            EXPECT_EQ(r, SU_INT_ABANDON);
            EXPECT_EQ(tb.n, avant.n);
            EXPECT_EQ(tb.t, avant.t);
            continue;
        }
        ASSERT_EQ(r, 0) << c.tol;
        ASSERT_GE(tb.n, 2);
        // Starts at 1 to skip the seed. The bound is wide because a contact spreads: on y = x^2, a
        // point 0.03 away in x is still only 0.0009 from the axis, within a tolerance of 1e-3.
        for (int i = 1; i < tb.n; i++)
            EXPECT_TRUE(near_pair(tb.t[2 * i], tb.t[2 * i + 1], u, v, 0.05))
                << tb.t[2 * i] << " " << tb.t[2 * i + 1] << " against " << u << " " << v;
    }
}

TEST_F(Croisement, OverlappingCurvesAbandonAndKeepTheEarlierPairs)
{
    for (int kind : {1, 2})
        for (int n = 0; n < 10; n++) {
            Bez a = random_bez(rng_, kind);
            // The same curve, and its part on [0.2, 0.7] by two halvings' worth of de Casteljau.
            Bez part = a;
            {
                std::vector<double> q = a.p;
                const int m = a.nbp(), w = a.w();
                // Part [0.2, 1] then the part [0, 0.625] of it.
                for (int l = 1; l < m; l++)
                    for (int i = 0; i < m - l; i++)
                        for (int c = 0; c < w; c++)
                            q[i * w + c] = 0.8 * q[i * w + c] + 0.2 * q[(i + 1) * w + c];
                // Going down in k keeps the left-hand part, so the first pole stays put and q[k -
                // 1] is still the previous level. Cutting [0.2, 1] at 0.625 ends at 0.2 + 0.625 *
                // 0.8 = 0.7.
                for (int l = 0; l < m - 1; l++)
                    for (int k = m - 1; k > l; k--)
                        for (int c = 0; c < w; c++)
                            q[k * w + c] = 0.375 * q[(k - 1) * w + c] + 0.625 * q[k * w + c];
                part.p = q;
            }
            // The oracle sees the part lying on the curve.
            for (double s : {0.0, 0.25, 0.5, 0.9}) {
                double x[3];
                part.point(s, x);
                GeomAPI_ProjectPointOnCurve pr(gp_Pnt(x[0], x[1], x[2]), occ(a));
                ASSERT_GE(pr.NbPoints(), 1);
                ASSERT_LT(pr.LowerDistance(), 1e-9);
            }
            // The first round searches a curve against itself, with the same pole array passed for
            // both arguments.
            for (Bez* b : {&a, &part}) {
                Table tb;
                tb.n = 3;
                for (int i = 0; i < 6; i++)
                    tb.t[i] = 0.1 * i;
                const Table avant = tb;
                EXPECT_EQ(search(a, *b, 1e-5, tb), SU_INT_ABANDON) << kind << " " << n;
                EXPECT_EQ(tb.n, avant.n);
                EXPECT_EQ(tb.t, avant.t);
            }
        }
}

TEST_F(Croisement, RefusedAndAbandonedSearchesLeaveTheTableWhole)
{
    auto [a, b] = crossing_pair(rng_, 1);
    Table full;
    // No slot is left, and the stored values matter: a new pair close to the last one would be
    // dropped and need no room, so the search would not have to give up.
    full.n = SU_INT_MAX_PAIRES;
    for (int i = 0; i < 2 * SU_INT_MAX_PAIRES; i++)
        full.t[i] = 2.0 + i;  // far from any pair of [0, 1]
    Table some;
    some.n = 1;
    some.t[0] = 0.5, some.t[1] = 0.5;
    // The poles are still those of a valid curve, so the kind alone is the ground for refusal.
    Bez spline = a;
    spline.kind = 3;
    Bez zero_weight = bez(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {1, 0, 1});
    struct Cas {
        const char* name;
        // Curves are shared between cases by address, while each case has its own copy of the
        // table.
        Bez* a;
        Bez* b;
        double tol;
        Table table;
    };
    std::vector<Cas> cases = {
        {"table full", &a, &b, 1e-5, full},
        {"kind 3 first", &spline, &b, 1e-5, some},
        {"kind 3 second", &a, &spline, 1e-5, some},
        {"zero weight", &zero_weight, &b, 1e-5, some},
        {"tol 0", &a, &b, 0.0, some},
        {"tol below 0", &a, &b, -1e-5, some},
        {"tol not a number", &a, &b, std::nan(""), some},
    };
    for (auto& c : cases) {
        const Table avant = c.table;
        // An abandoned search must also return all its working memory, so the allocator is
        // compared around each call.
        const auto mem = bdtest::whole_allocator();
        EXPECT_EQ(search(*c.a, *c.b, c.tol, c.table), SU_INT_ABANDON) << c.name;
        EXPECT_EQ(c.table.n, avant.n) << c.name;
        EXPECT_EQ(c.table.t, avant.t) << c.name;
        EXPECT_EQ(bdtest::whole_allocator(), mem) << c.name;
    }
    // A count outside the table.
    Table bad;
    bad.n = SU_INT_MAX_PAIRES + 1;
    // Room for one pair more than a table holds, so the array really covers the count passed with
    // it. Table's own vector is too short for that, hence the direct call instead of search.
    std::vector<double> big(2 * SU_INT_MAX_PAIRES + 2, 0.0);
    EXPECT_EQ(courbe_int_courbe(a.nbp(), a.data(), 1, b.nbp(), b.data(), 1, 1e-5, &bad.n, big.data()),
              SU_INT_ABANDON);
    EXPECT_EQ(bad.n, SU_INT_MAX_PAIRES + 1);
}

TEST_F(Croisement, NoMemoryAbandonsUntilThereIsEnough)
{
    auto [a, b] = crossing_pair(rng_, 2);
    Table ref;
    // The reference is computed without any memory limit; the limited runs are measured against
    // it.
    ASSERT_EQ(search(a, b, 1e-5, ref), 0);
    ASSERT_GE(ref.n, 1);
    const int failures = bdtest::failures_until_success(
        [&](unsigned budget) {
            // Returning false reports that the budget was too small, and true ends the trials. The
            // table is rebuilt on each trial so that one failure cannot hide in the next.
            Table tb;
            tb.n = 1;
            tb.t[0] = 3, tb.t[1] = 4;
            const Table avant = tb;
            int r;
            {
                bdtest::Exhaust dry(budget);
                // Taken once the limit is in force, so both snapshots are made under the same
                // conditions. The inner block then ends the limit before the tables are compared.
                const auto mem = bdtest::whole_allocator();
                r = search(a, b, 1e-5, tb);
                EXPECT_EQ(bdtest::whole_allocator(), mem) << budget;
            }
            if (r != 0) {
                EXPECT_EQ(r, SU_INT_ABANDON);
                EXPECT_EQ(tb.n, avant.n);
                EXPECT_EQ(tb.t, avant.t);
                return false;
            }
            EXPECT_EQ(tb.n, ref.n + 1);
            // The seed fills the first two slots, so pair i of the reference is found at 2 + 2 *
            // i.
            for (int i = 0; i < ref.n; i++)
                EXPECT_EQ(tb.t[2 + 2 * i], ref.t[2 * i]);
            return true;
        },
        64 * 1024);
    // Without at least one failed trial, the abandoned path would not have been exercised.
    EXPECT_GT(failures, 0);
}

TEST_F(Croisement, SmallFirstCurveRecordsAPairOnlyWhereItMeetsTheSecond)
{
    Bez line = bez(1, {{-1, 0, 0}, {3, 0, 0}});
    // The poles lie within about 1e-7 of each other, far below the tolerance of 1e-5, so the first
    // curve is small enough from the start. They sit at x = 1, on the line.
    Bez on = bez(1, {{1, 0, 0}, {1, 1e-7, 0}, {1, 0, 1e-7}});
    // The same tiny curve 5 above the line: being small is not enough to record a pair, the curves
    // must also meet.
    Bez off = bez(1, {{1, 5, 0}, {1, 5 + 1e-7, 0}, {1, 5, 1e-7}});
    Table tb;
    EXPECT_EQ(search(off, line, 1e-5, tb), 0);
    EXPECT_EQ(tb.n, 0);
    EXPECT_EQ(search(on, line, 1e-5, tb), 0);
    ASSERT_EQ(tb.n, 1);
    EXPECT_EQ(tb.t[0], 0.0);
    EXPECT_EQ(tb.t[1], 0.0);
}

TEST_F(Croisement, APairRepeatingTheLastOneIsDropped)
{
    for (int n = 0; n < 10; n++) {
        auto [a, b] = crossing_pair(rng_, 1);
        Table first;
        ASSERT_EQ(search(a, b, 1e-5, first), 0);
        ASSERT_GE(first.n, 1);
        // After a table ending with the search's first pair, the search adds all its other pairs.
        Table again;
        // The search finds this pair again first and drops it as a repeat, so the table must end
        // up identical to that of the first search, unused slots included.
        again.n = 1;
        again.t[0] = first.t[0], again.t[1] = first.t[1];
        ASSERT_EQ(search(a, b, 1e-5, again), 0);
        EXPECT_EQ(again.t, first.t);
        EXPECT_EQ(again.n, first.n);
        // Close in t2 alone is close enough to drop it.
        Table near;
        near.n = 1;
        // The first parameter is 0.3 off and the second just half of tolmC, so the drop here can
        // come from the second alone.
        near.t[0] = first.t[0] + 0.3, near.t[1] = first.t[1] + tolmC / 2;
        ASSERT_EQ(search(a, b, 1e-5, near), 0);
        // When the search has no other pair to add, the count stays at 1 and there is no second
        // pair to look at.
        if (near.n > 1) {
            EXPECT_FALSE(near.t[2] == first.t[0] && near.t[3] == first.t[1]);
        }
    }
}

TEST_F(Croisement, TolerancesBelowTheNumbersStopAtTheDepthLimit)
{
    // No box gets below 1e-300: crossing lines end at the depth limit with the crossing, and a
    // curve against itself runs out of room in the table instead of halving for ever.
    Bez a = bez(1, {{0, 0, 0}, {1, 1, 0}});
    Bez b = bez(1, {{0, 1, 0}, {1, 0, 0}});
    Table tb;
    // Reaching the depth limit counts as a normal end, so the result is 0 and the pairs are kept.
    EXPECT_EQ(search(a, b, 1e-300, tb), 0);
    ASSERT_GE(tb.n, 1);
    for (int i = 0; i < tb.n; i++)
        EXPECT_TRUE(near_pair(tb.t[2 * i], tb.t[2 * i + 1], 0.5, 0.5, 1e-7));
    Bez c = random_bez(rng_, 2);
    Table self;
    EXPECT_EQ(search(c, c, 1e-300, self), SU_INT_ABANDON);
    // The pairs gathered before the room ran out are not handed over: the count stays at its
    // initial 0.
    EXPECT_EQ(self.n, 0);
}

}  // namespace
