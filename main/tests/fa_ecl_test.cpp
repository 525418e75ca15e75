// Splitting of a rectangle around openings: the pieces are rectangles that cover the outer
// rectangle less the openings exactly once (areas by Open CASCADE's Booleans), share their
// vertices, and carry the edge kinds that their neighbourhood says.
#include "fa_ecl.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "tk_test.h"

namespace {

class Split : public PolyBase {};

// An axis-parallel rectangle as low corner (x0, y0) and high corner (x1, y1). The order matters:
// with swapped bounds `inside` would be false for every point and the areas computed from the
// differences would be wrong.
struct R {
    double x0, y0, x1, y1;
};

// What one call returned, copied into vectors so that the C arrays can be freed at once. pieces[p]
// holds indices into pts; kinds[p][k] belongs to the edge from vertex k to the next one, the last
// edge wrapping to vertex 0.
struct Result {
    int status = 0, np = 0, nv = 0;
    std::vector<std::vector<int>> pieces, kinds;
    std::vector<P2> pts;
    // The value -7 is no valid index, so a call that leaves the corners alone can be told from one
    // that wrote them.
    int corners[4] = {-7, -7, -7, -7};
};

// Corners in the order low-low, high-low, high-high, low-high, or turned by `start`.
std::vector<double> corners_of(const R& r, int start = 0)
{
    const double c[4][2] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    std::vector<double> v;
    // Turning changes the first corner but not the sense of rotation: start = 1 gives high-low,
    // high-high, low-high, low-low, still counter-clockwise.
    for (int k = 0; k < 4; k++) v.insert(v.end(), {c[(k + start) % 4][0], c[(k + start) % 4][1]});
    return v;
}

Result split(const R& outer, const std::vector<R>& inner, int start = 0)
{
    std::vector<double> o = corners_of(outer), in;
    for (size_t k = 0; k < inner.size(); k++) {
        // Each opening starts one corner further than the one before, so a single call mixes
        // starting corners: with start = 3, opening 2 begins at corner 5 % 4 = 1.
        auto c = corners_of(inner[k], (int)k + start);
        in.insert(in.end(), c.begin(), c.end());
    }
    Result r;
    int *sizes = nullptr, *idx = nullptr, *kinds = nullptr;
    double* pts = nullptr;
    // The second argument counts the points of the openings, not the openings: two openings are 16
    // doubles, passed as 8.
    r.status = eclater_rectangle(o.data(), (int)(in.size() / 2), in.data(), &r.np, &r.nv, &sizes, &idx, &kinds, &pts,
                                 r.corners);
    // The pieces lie end to end in idx and kinds, and k is the running offset. With sizes 4 and 6
    // the second piece takes entries 4 to 9, and k ends at 10, the length needed to free both
    // arrays.
    int k = 0;
    for (int p = 0; p < r.np; p++) {
        r.pieces.emplace_back(idx + k, idx + k + sizes[p]);
        r.kinds.emplace_back(kinds + k, kinds + k + sizes[p]);
        k += sizes[p];
    }
    for (int v = 0; v < r.nv; v++) r.pts.push_back(P2{pts[2 * v], pts[2 * v + 1]});
    // freeC takes the size in bytes, so each size is rebuilt from the counts. Without pieces there
    // is nothing to release.
    if (r.np > 0) {
        freeC(sizes, r.np * sizeof(int));
        freeC(idx, k * sizeof(int));
        freeC(kinds, k * sizeof(int));
        freeC(pts, 2 * r.nv * sizeof(double));
    }
    return r;
}

TopoDS_Shape face(const R& r)
{
    BRepBuilderAPI_MakePolygon mp(gp_Pnt(r.x0, r.y0, 0), gp_Pnt(r.x1, r.y0, 0), gp_Pnt(r.x1, r.y1, 0),
                                  gp_Pnt(r.x0, r.y1, 0), true);
    return BRepBuilderAPI_MakeFace(mp.Wire(), true).Face();
}

// The absolute value makes the result independent of the face's orientation.
double area(const TopoDS_Shape& s)
{
    GProp_GProps g;
    BRepGProp::SurfaceProperties(s, g);
    return std::fabs(g.Mass());
}

// The outer rectangle less the openings that have an area, by the oracle.
double free_area(const R& outer, const std::vector<R>& inner)
{
    TopoDS_Shape s = face(outer);
    // The cuts are made one after another, so a region shared by overlapping openings is removed
    // once, and whatever an opening has outside the outer rectangle changes nothing. Openings
    // thinner than 1e-6 never reach the Boolean operation.
    for (const R& r : inner)
        if (r.x1 - r.x0 > 1e-6 && r.y1 - r.y0 > 1e-6) s = BRepAlgoAPI_Cut(s, face(r)).Shape();
    return area(s);
}

// Lines closer than tolmC are one line: vertices may lie on any of them.
constexpr double E = 1e-7;

// Strict comparisons: a point on the border does not count as inside.
bool inside(const R& r, P2 p) { return r.x0 < p.x && p.x < r.x1 && r.y0 < p.y && p.y < r.y1; }

// Every property of a split that does not depend on how it was computed.
void check(const R& outer, const std::vector<R>& inner, const Result& r)
{
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(r.status, 0);
    double sum = 0;
    std::vector<R> boxes;
    for (int p = 0; p < r.np; p++) {
        const auto& v = r.pieces[p];
        ASSERT_GE(v.size(), 4u);
        ASSERT_EQ(r.kinds[p].size(), v.size());
        // An inverted box, so that the first vertex sets all four bounds.
        R b{1e300, 1e300, -1e300, -1e300};
        double a = 0;
        for (size_t k = 0; k < v.size(); k++) {
            const P2 q = r.pts[v[k]], n = r.pts[v[(k + 1) % v.size()]];
            b = R{std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
            // Twice the signed area by the shoelace sum, positive only for a counter-clockwise
            // outline. A 4 by 10 piece listed clockwise would give -40 against a box area of 40
            // and fail the comparison below.
            a += q.x * n.y - n.x * q.y;
            EXPECT_TRUE(std::fabs(q.x - n.x) < E || std::fabs(q.y - n.y) < E) << "edge not axis-parallel, piece " << p;
        }
        a /= 2;
        EXPECT_NEAR(a, (b.x1 - b.x0) * (b.y1 - b.y0), 100 * E) << "piece " << p << " is no counter-clockwise rectangle";
        for (int v2 : v) {
            const P2 q = r.pts[v2];
            EXPECT_TRUE(std::fabs(q.x - b.x0) < E || std::fabs(q.x - b.x1) < E || std::fabs(q.y - b.y0) < E || std::fabs(q.y - b.y1) < E) << "vertex inside piece " << p;
        }
        sum += a;
        boxes.push_back(b);
        for (const R& o : inner) EXPECT_FALSE(inside(o, P2{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2})) << p;
        EXPECT_GE(b.x0, outer.x0 - 1e-12);
        EXPECT_LE(b.x1, outer.x1 + 1e-12);
        EXPECT_GE(b.y0, outer.y0 - 1e-12);
        EXPECT_LE(b.y1, outer.y1 + 1e-12);
    }
    // No two pieces overlap, and together they are the free part.
    for (size_t i = 0; i < boxes.size(); i++)
        for (size_t j = i + 1; j < boxes.size(); j++) {
            // Pieces that merely touch have a width or height of about zero: x ranges 0 to 4 and 4
            // to 6 give w = 4 - 4 = 0. An overlap needs both to be positive.
            const double w = std::min(boxes[i].x1, boxes[j].x1) - std::max(boxes[i].x0, boxes[j].x0);
            const double h = std::min(boxes[i].y1, boxes[j].y1) - std::max(boxes[i].y0, boxes[j].y0);
            EXPECT_FALSE(w > 1e-9 && h > 1e-9) << "pieces " << i << " and " << j << " overlap";
        }
    const double want = free_area(outer, inner);
    EXPECT_NEAR(sum, want, 100 * E);

    // No vertex lies inside another piece's edge, and each edge's kind is what lies across it.
    for (int p = 0; p < r.np; p++) {
        const auto& v = r.pieces[p];
        for (size_t k = 0; k < v.size(); k++) {
            const P2 a = r.pts[v[k]], b = r.pts[v[(k + 1) % v.size()]];
            for (const P2& q : r.pts) {
                // The margin E at both ends excludes the edge's own end points and vertices
                // coinciding with them. A vertex further in would mean that a neighbour's edge
                // ends halfway along this one.
                const bool on = (std::fabs(a.x - b.x) < E && std::fabs(q.x - a.x) < E && std::min(a.y, b.y) + E < q.y &&
                                 q.y < std::max(a.y, b.y) - E) ||
                                (std::fabs(a.y - b.y) < E && std::fabs(q.y - a.y) < E && std::min(a.x, b.x) + E < q.x &&
                                 q.x < std::max(a.x, b.x) - E);
                EXPECT_FALSE(on) << "vertex (" << q.x << ", " << q.y << ") inside an edge of piece " << p;
            }
            const P2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
            // Counter-clockwise: the outside of the edge is on its right.
            const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
            // A probe point just across the edge. For a bottom edge running towards +x, dy = 0 and
            // dx = l, so the probe lies 1e-4 below the midpoint.
            const P2 o{m.x + 1e-4 * dy / l, m.y - 1e-4 * dx / l};
            // Kind 2 is an edge shared with another piece, 1 the outer border, 0 an opening. The
            // border is tested first, so an edge at x = 10 stays 1 even when an opening from 10 to
            // 12 touches it from outside.
            int want_kind = 2;
            if (std::fabs(m.x - outer.x0) < E || std::fabs(m.x - outer.x1) < E || std::fabs(m.y - outer.y0) < E ||
                std::fabs(m.y - outer.y1) < E)
                want_kind = 1;
            else
                for (const R& i : inner)
                    if (inside(i, o) && i.x1 - i.x0 > E && i.y1 - i.y0 > E) want_kind = 0;
            EXPECT_EQ(r.kinds[p][k], want_kind) << "piece " << p << " edge " << k;
        }
    }
    // Once there is a piece, all four outer corners must have a vertex, even one that an opening
    // covers.
    if (r.np > 0) {
        const P2 c[4] = {{outer.x0, outer.y0}, {outer.x1, outer.y0}, {outer.x1, outer.y1}, {outer.x0, outer.y1}};
        for (int k = 0; k < 4; k++) {
            ASSERT_TRUE(r.corners[k] >= 0 && r.corners[k] < r.nv);
            EXPECT_NEAR(r.pts[r.corners[k]].x, c[k].x, E);
            EXPECT_NEAR(r.pts[r.corners[k]].y, c[k].y, E);
        }
    }
}

TEST_F(Split, CasesByHand)
{
    const R o{0, 0, 10, 10};
    const struct {
        const char* what;
        std::vector<R> inner;
        // Zero means that the count is not compared, not that no piece is expected. The door
        // leaves 3: left of it, right of it and above it.
        int pieces;
    } cases[] = {
        {"no opening", {}, 1},
        {"a window in the middle", {{4, 4, 6, 6}}, 4},
        {"a door from the bottom edge", {{4, 0, 6, 7}}, 3},
        {"two windows with equal low x", {{2, 2, 4, 4}, {2, 6, 5, 8}}, 0},
        {"an opening over everything", {{-1, -1, 11, 11}}, 0},
        {"an opening from bottom to top", {{4, 0, 6, 10}}, 2},
        {"an opening taller than the face", {{4, -2, 6, 12}}, 2},
        {"openings outside", {{12, 2, 14, 4}, {-5, -5, -1, -1}}, 1},
        {"overlapping openings", {{2, 2, 6, 6}, {4, 4, 8, 8}}, 0},
        {"touching openings", {{2, 2, 4, 4}, {4, 2, 6, 4}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = split(o, c.inner);
        check(o, c.inner, r);
        if (c.pieces) {
            EXPECT_EQ(r.np, c.pieces);
        }
    }
    const Result one = split(o, {});
    EXPECT_EQ(one.pieces[0], (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(one.kinds[0], (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(std::vector<int>(one.corners, one.corners + 4), (std::vector<int>{0, 1, 2, 3}));

    // The window: the middle column's two pieces, each side piece with the window's corners.
    const Result w = split(o, {{4, 4, 6, 6}});
    // Four outer corners, four window corners, and four points where the lines x = 4 and x = 6
    // meet the bottom and top edges. Each side piece has its own four corners plus two of the
    // window's, hence six.
    EXPECT_EQ(w.nv, 12);
    int sides = 0;
    for (const auto& p : w.pieces) sides += p.size() == 6;
    EXPECT_EQ(sides, 2);

    // Covered completely: nothing allocated, the corners untouched.
    const Result none = split(o, {{-1, -1, 11, 11}});
    EXPECT_EQ(none.np, 0);
    EXPECT_EQ(none.nv, 0);
    EXPECT_EQ(none.corners[0], -7);
}

// Openings on a coarse lattice, so that lines coincide often, then moved by less than tolmC.
TEST_F(Split, RandomOpeningsAgainstTheOracle)
{
    // The fixed seed lets the trial number in a failure message lead back to the same openings.
    std::mt19937 g(114);
    for (int t = 0; t < 300; t++) {
        SCOPED_TRACE(t);
        std::uniform_int_distribution<int> n(0, 6), c(-2, 12);
        std::uniform_real_distribution<double> jitter(-4e-9, 4e-9);
        const R outer{0, 0, 10, 8};
        std::vector<R> inner;
        for (int k = n(g); k > 0; k--) {
            // The lattice runs past the 10 by 8 outer rectangle on every side, so openings may
            // stick out, miss it or cover it. Draws without width or height are dropped, leaving
            // fewer openings than n(g) gave.
            int a = c(g), b = c(g), d = c(g), e = c(g);
            if (a == b || d == e) continue;
            R r{(double)std::min(a, b), (double)std::min(d, e), (double)std::max(a, b), (double)std::max(d, e)};
            if (t % 2) r = R{r.x0 + jitter(g), r.y0 + jitter(g), r.x1 + jitter(g), r.y1 + jitter(g)};
            inner.push_back(r);
        }
        const Result r = split(outer, inner, t % 4);
        check(outer, inner, r);
        if (HasFailure()) {
            // Twelve digits keep the shifts of a few 1e-9 visible, which the shorter %g would
            // round away.
            for (const R& i : inner) printf("inner %.12g %.12g %.12g %.12g\n", i.x0, i.y0, i.x1, i.y1);
            for (int p = 0; p < r.np; p++) {
                printf("piece");
                for (size_t k = 0; k < r.pieces[p].size(); k++) printf(" %d(%g,%g)k%d", r.pieces[p][k], r.pts[r.pieces[p][k]].x, r.pts[r.pieces[p][k]].y, r.kinds[p][k]);
                printf("\n");
            }
            printf("corners %d %d %d %d\n", r.corners[0], r.corners[1], r.corners[2], r.corners[3]);
        }
        // HasFailure stays true for the rest of the test, so without this stop every later trial
        // would be printed as well.
        if (HasFailure()) break;
    }
}

TEST_F(PolyEpuise, SplitWithoutMemory)
{
    double o[8] = {0, 0, 10, 0, 10, 10, 0, 10}, in[8] = {4, 4, 6, 4, 6, 6, 4, 6};
    // Recognisable start values: after the failed allocation the counts, corners and pointers
    // checked below must still hold them.
    int np = -3, nv = -3, corners[4] = {-4, -4, -4, -4};
    int *s = nullptr, *ix = nullptr, *k = nullptr;
    double* p = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(eclater_rectangle(o, 4, in, &np, &nv, &s, &ix, &k, &p, corners), TK_MEMOIRE);
    // Ends the capture and discards whatever the failing call printed.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(np, -3);
    EXPECT_EQ(nv, -3);
    EXPECT_EQ(corners[0], -4);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(p, nullptr);
}

}  // namespace
