// Cutting of polylines by a rectangle: random paths against an independent parametric clip of
// each segment (lengths inside and outside, points on the source path), the edge cases of the
// walk, and the look-up of polygons against a brute-force even-odd test.
#include "fa_rec.h"

#include <random>

#include "tk_test.h"

namespace {

class RectCut : public PolyBase {};

using Path = std::vector<P3>;

// The distance is three-dimensional, so a change in z adds to each length even though the
// rectangle limits only x and y. With points in place of segment ends it serves as the error
// measure in the edge-case test.
double len(const P3& a, const P3& b) { return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z); }
// A polyline of zero or one point has length 0, because the loop starts at the second point.
double length(const PG3& p)
{
    double s = 0;
    for (int k = 1; k < p.n; k++) s += len(p.p[k - 1], p.p[k]);
    return s;
}

// The part of segment a-b over the rectangle, by its parameter interval (Liang-Barsky).
double inside_length(P3 a, P3 b, P2 mn, P2 mx)
{
    double t0 = 0, t1 = 1;
    const double d[2] = {b.x - a.x, b.y - a.y}, p0[2] = {a.x, a.y}, lo[2] = {mn.x, mn.y}, hi[2] = {mx.x, mx.y};
    for (int k = 0; k < 2; k++) {
        // A segment parallel to this pair of sides has no crossing parameter and would divide by
        // zero. It is either out for good or unrestricted on this axis; lying exactly on a side
        // counts as inside.
        if (d[k] == 0) {
            if (p0[k] < lo[k] || p0[k] > hi[k]) return 0;
            continue;
        }
        // For a = (-1, 1), b = (5, 1) and x limits 0 and 4, s0 = 1/6 and s1 = 5/6, so 4/6 of the
        // segment lies inside.
        double s0 = (lo[k] - p0[k]) / d[k], s1 = (hi[k] - p0[k]) / d[k];
        // A segment running towards smaller coordinates meets the upper limit first, so the two
        // parameters are put in order before the interval is narrowed.
        if (s0 > s1) std::swap(s0, s1);
        t0 = std::max(t0, s0);
        t1 = std::min(t1, s1);
    }
    // An empty interval is a miss and a single parameter a mere touch; both count as 0.
    return t1 > t0 ? (t1 - t0) * len(a, b) : 0;
}

// A path with fewer than two points has no segment and gives 1e300, so the smallest distance is
// only meaningful from two points up.
double to_path(const P3& q, const Path& p)
{
    double best = 1e300;
    for (size_t k = 1; k < p.size(); k++) best = std::min(best, std::sqrt(sqrdist_pt_seg(q, p[k - 1], p[k])));
    return best;
}

// The caller owns the result and releases it with PG3pgfree.
PG3 pg_of(const Path& p)
{
    PG3 g = PG3pg0;
    for (const P3& q : p) PG3pgappend(q, &g);
    return g;
}

// Builds the nested lists the cutter takes. The temporaries of each level are freed right after
// being appended, and l is released by the destructor, so a test frees only dst.
struct Lists {
    LLPG3 l = PG3llpg0;
    explicit Lists(const std::vector<std::vector<Path>>& src)
    {
        for (const auto& list : src) {
            LPG3 lp = PG3lpg0;
            for (const Path& p : list) {
                PG3 g = pg_of(p);
                PG3lpgappend(&g, &lp);
                PG3pgfree(&g);
            }
            PG3llpgappend(&lp, &l);
            PG3lpgfree(&lp);
        }
    }
    ~Lists() { PG3llpgfree(&l); }
};

TEST_F(RectCut, RandomPathsAgainstAParametricClip)
{
    std::mt19937 g(122);
    std::uniform_real_distribution<double> u(0, 10), s(-2.5, 2.5);
    for (int t = 0; t < 200; t++) {
        SCOPED_TRACE(t);
        const double a = u(g), b = u(g), c = u(g), d = u(g);
        const P2 mn{std::min(a, b), std::min(c, d)}, mx{std::max(a, b), std::max(c, d)};
        // The sizes follow from t, so the shapes vary evenly: t = 5 gives 3 lists of 2 paths, each
        // with 6 steps and so 7 points.
        std::vector<std::vector<Path>> src(1 + t % 3);
        for (auto& list : src)
            for (int k = t % 4; k >= 0; k--) {
                Path p{P3{u(g), u(g), s(g)}};
                for (int n = t % 17 + 1; n > 0; n--) p.push_back(P3{p.back().x + s(g), p.back().y + s(g), p.back().z + s(g)});
                list.push_back(p);
            }
        Lists L(src);
        LLPG3 dst;
        ASSERT_EQ(decouper_llpg_par_rectangle(&L.l, mn, mx, &dst), 0);
        // The source keeps one entry per list, even an emptied one, so L.l.l[i] still belongs to
        // src[i] after the cut.
        ASSERT_EQ(L.l.n, (int)src.size());
        // dst has no entry for a list with nothing inside, so this index advances only when the
        // parametric clip expects some length there. The comparison with dst.n after the loop then
        // rules out surplus entries.
        int d_list = 0;
        for (size_t i = 0; i < src.size(); i++) {
            double total = 0, in_want = 0;
            for (const Path& p : src[i])
                for (size_t k = 1; k < p.size(); k++) total += len(p[k - 1], p[k]), in_want += inside_length(p[k - 1], p[k], mn, mx);
            Path all;
            for (const Path& p : src[i]) all.insert(all.end(), p.begin(), p.end());
            double in = 0, out = 0;
            if (in_want > 0) {
                ASSERT_LT(d_list, dst.n);
                const LPG3& li = dst.l[d_list++];
                for (int k = 0; k < li.n; k++) {
                    in += length(li.l[k]);
                    EXPECT_GE(li.l[k].n, 2);
                    for (int q = 0; q < li.l[k].n; q++) {
                        const P3 p = li.l[k].p[q];
                        // The margin is needed because points a hair outside the rectangle may be
                        // kept where they are instead of being moved onto its side.
                        EXPECT_TRUE(p.x > mn.x - 2e-8 && p.x < mx.x + 2e-8 && p.y > mn.y - 2e-8 && p.y < mx.y + 2e-8);
                    }
                }
            }
            const LPG3& lo = L.l.l[i];
            for (int k = 0; k < lo.n; k++) {
                out += length(lo.l[k]);
                for (int q = 1; q < lo.l[k].n; q++) {
                    const P3 a2 = lo.l[k].p[q - 1], b2 = lo.l[k].p[q];
                    EXPECT_LT(inside_length(a2, b2, mn, mx), 1e-7) << "an outside piece passes over the rectangle";
                }
            }
            EXPECT_NEAR(in, in_want, 1e-9 * std::max(1.0, total));
            // The source now holds the outside pieces, so both lengths must add up to the original
            // one: a lost piece makes the sum too small, a duplicated one too large.
            EXPECT_NEAR(in + out, total, 1e-9 * std::max(1.0, total));
            for (const LPG3* l : {&lo})
                for (int k = 0; k < l->n; k++)
                    for (int q = 0; q < l->l[k].n; q++) EXPECT_LT(to_path(l->l[k].p[q], all), 1e-9);
        }
        EXPECT_EQ(d_list, dst.n);
        for (int k = 0; k < dst.n; k++)
            for (int j = 0; j < dst.l[k].n; j++)
                for (int q = 0; q < dst.l[k].l[j].n; q++) {
                    double best = 1e300;
                    for (const auto& list : src)
                        for (const Path& p : list) best = std::min(best, to_path(dst.l[k].l[j].p[q], p));
                    EXPECT_LT(best, 1e-9);
                }
        PG3llpgfree(&dst);
    }
}

std::vector<Path> pieces(const LPG3& l)
{
    std::vector<Path> r;
    for (int k = 0; k < l.n; k++) r.emplace_back(l.l[k].p, l.l[k].p + l.l[k].n);
    return r;
}

// Order and direction count: the same points listed backwards do not match.
bool same(const Path& a, const Path& b)
{
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); k++)
        if (len(a[k], b[k]) > 1e-12) return false;
    return true;
}

TEST_F(RectCut, WalkEdgeCases)
{
    const P2 mn{0, 0}, mx{4, 2};
    const Path inside{{1, 1, 0}, {2, 1.5, 1}, {3, 0.5, 2}}, outside{{5, 5, 0}, {6, 5, 0}, {6, -3, 1}};
    // The first segment has z = x + 1, so it enters at (0, 1, 1) and leaves at (4, 1, 5). The last
    // one drops from y = 3 to -1 while z goes from 6 to 2, crossing y = 2 at z = 5 and y = 0 at z
    // = 3.
    const Path crossing{{-1, 1, 0}, {5, 1, 6}, {5, 3, 6}, {2, 3, 6}, {2, -1, 2}};
    const Path near_out{{1, 1, 0}, {4 + 5e-9, 1, 0}, {3, 1.5, 0}};
    const Path one{{1, 1, 1}};
    Lists L({{inside}, {outside}, {crossing}, {near_out, one}, {one}});
    LLPG3 dst;
    ASSERT_EQ(decouper_llpg_par_rectangle(&L.l, mn, mx, &dst), 0);
    // Of the five lists only the first, third and fourth have an inside part, so dst.l[1] comes
    // from source list 2 and dst.l[2] from source list 3.
    ASSERT_EQ(dst.n, 3);
    EXPECT_EQ(L.l.l[0].n, 0);
    ASSERT_EQ(dst.l[0].n, 1);
    EXPECT_TRUE(same(pieces(dst.l[0])[0], inside));
    ASSERT_EQ(L.l.l[1].n, 1);
    EXPECT_TRUE(same(pieces(L.l.l[1])[0], outside));
    // Every point outside, three crossings: a two-point inside piece each, z along the path.
    const auto in = pieces(dst.l[1]);
    ASSERT_EQ(in.size(), 2u);
    EXPECT_TRUE(same(in[0], Path{{0, 1, 1}, {4, 1, 5}}));
    EXPECT_TRUE(same(in[1], Path{{2, 2, 5}, {2, 0, 3}}));
    const auto out = pieces(L.l.l[2]);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(same(out[0], Path{{-1, 1, 0}, {0, 1, 1}}));
    EXPECT_TRUE(same(out[1], Path{{4, 1, 5}, {5, 1, 6}, {5, 3, 6}, {2, 3, 6}, {2, 2, 5}}));
    EXPECT_TRUE(same(out[2], Path{{2, 0, 3}, {2, -1, 2}}));
    // Within tolmC outside counts as inside and stays where it is; one point gives nothing.
    ASSERT_EQ(dst.l[2].n, 1);
    EXPECT_TRUE(same(pieces(dst.l[2])[0], near_out));
    EXPECT_EQ(L.l.l[3].n, 0);
    EXPECT_EQ(L.l.l[4].n, 0);
    PG3llpgfree(&dst);

    const struct {
        P3 a, b;
        int r;
        P3 first, second;
    } segs[] = {
        {{-1, 1, 0}, {1, -1, 2}, 1, {0, 0, 1}, {0, 0, 1}},       // through a corner
        {{5, 1, 0}, {-1, 1, 6}, 1, {4, 1, 1}, {0, 1, 5}},        // entry nearer a
        {{1, 1, 0}, {5, 1, 0}, 0, {}, {}},                       // one end inside
        {{-1, 3, 0}, {5, 3, 0}, 0, {}, {}},                      // above
        {{-1, 1, 0}, {-1 + 5e-5, 1, 0}, 0, {}, {}},              // shorter than tolC
        {{-1, -1, 0}, {5, 3, 0}, 1, {0.5, 0, 0}, {3.5, 2, 0}},   // bottom to top
    };
    for (const auto& s : segs) {
        P3 f{9, 9, 9}, e{9, 9, 9};
        // The points come in order from a to b. In the last row y reaches 0 at a quarter of the
        // way, x = 0.5, and 2 at three quarters, x = 3.5.
        EXPECT_EQ(decouper_seg_par_rectangle(s.a, s.b, mn, mx, &f, &e), s.r);
        if (s.r) {
            EXPECT_LT(len(f, s.first), 1e-12);
            EXPECT_LT(len(e, s.second), 1e-12);
        }
    }
    const struct {
        P3 a, b, want;
    } clips[] = {
        {{2, 1, 0}, {6, 1, 4}, {4, 1, 2}},
        {{2, 1, 0}, {2, 5, 4}, {2, 2, 1}},
        {{2, 1, 0}, {6, 3, 4}, {4, 2, 2}},
        {{2, 1, 0}, {-2, -5, 4}, {1.333333333333333, 0, 2.0 / 3}},
        {{2, 1, 0}, {3, 1.5, 7}, {3, 1.5, 7}},
    };
    for (const auto& c : clips) {
        P3 b = c.b;
        // The first end is inside the rectangle and b is pulled back to the nearest limit along
        // the segment. In the fourth row y = 0 is met at 1/6, before x = 0 at 1/2, which gives x =
        // 2 - 4/6.
        clip_seg(c.a, &b, mn.x, mx.x, mn.y, mx.y);
        EXPECT_LT(len(b, c.want), 1e-9) << b.x << " " << b.y << " " << b.z;
    }
}

// The first vertex is repeated at the end, up to rounding, so n sides give n + 1 points.
Path ngon(double cx, double cy, double r, int n, double t)
{
    Path p;
    for (int k = 0; k <= n; k++) p.push_back(P3{cx + r * std::cos(t + 2 * M_PI * k / n), cy + r * std::sin(t + 2 * M_PI * k / n), 0});
    return p;
}

// The path must repeat its first point at the end, since no closing edge is added here.
bool even_odd(const Path& poly, P3 q)
{
    bool in = false;
    for (size_t k = 1; k < poly.size(); k++) {
        const P3 a = poly[k - 1], b = poly[k];
        // Comparing both ends with the same strict test counts a vertex at the height of q once
        // and skips horizontal edges, so the division never has a zero divisor.
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    }
    return in;
}

TEST_F(RectCut, PolygonLookUpAgainstEvenOdd)
{
    std::mt19937 g(1220);
    std::uniform_real_distribution<double> u(0, 10), r(0.5, 4), a(0, 6.3);
    int found = 0, cases = 0;
    while (cases < 150) {
        std::vector<Path> list;
        for (int k = 0; k < 6; k++) list.push_back(ngon(u(g), u(g), r(g), 5 + k, a(g)));
        const Path pg = ngon(u(g), u(g), 0.3, 7, a(g));
        // Only configurations where the polygon lies wholly inside or wholly outside each one.
        int want = -1;
        bool clean = true;
        for (size_t k = 0; k < list.size() && clean; k++) {
            int n = 0;
            for (size_t q = 0; q + 1 < pg.size(); q++) n += even_odd(list[k], pg[q]);
            // The repeated last point is left out, so the small heptagon must have 0 or 7 vertices
            // inside.
            clean = n == 0 || n == (int)pg.size() - 1;
            if (n && want < 0) want = (int)k;
            if (n) {
                for (size_t q = 0; q + 1 < list[k].size() && clean; q++) clean = !even_odd(pg, list[k][q]);
            }
        }
        if (!clean) continue;
        cases++;
        Lists L({list});
        PG3 p = pg_of(pg);
        p.close = 1;
        // A value that is no valid index shows that the call writes its output even when nothing
        // is found.
        int index = -5;
        EXPECT_EQ(pginlpg(&p, &L.l.l[0], 0, &index), want >= 0 ? 1 : 0);
        // Not found also gives index 0, so only the return value tells it from a match with the
        // first polygon.
        EXPECT_EQ(index, want >= 0 ? want : 0);
        found += want >= 0;
        PG3pgfree(&p);
    }
    // Guards against a run in which nearly every case expects no match.
    EXPECT_GT(found, 20);
    PG3 p = pg_of(ngon(1, 1, 0.2, 4, 0));
    int index = -5;
    EXPECT_EQ(pginlpg(&p, &PG3lpg0, 0, &index), 0);
    EXPECT_EQ(index, 0);
    PG3pgfree(&p);
}

}  // namespace
