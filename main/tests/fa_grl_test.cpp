// Grid cutting of polyhedra: a random height field cut by random grids, each cell's piece
// against the exact covered area, the height field's own z, and Open CASCADE's common part of
// the same triangles with the cell's box; the clipping steps on their edge cases.
#include "fa_grl.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>

#include <map>
#include <random>

#include "ba_alloc_test.h"
#include "fa_mesh.h"
#include "tk_test.h"

namespace {

class GridCut : public PolyBase {};

using Tri = std::array<P3, 3>;

// A polyhedron of the triangles, edges shared (both signs used), its derived data up to date.
struct Poly {
    LLPH l = PHllph0;
    // The check is an EXPECT because gtest's ASSERT returns from the enclosing function, which a
    // constructor does not allow.
    explicit Poly(const std::vector<Tri>& tris)
    {
        EXPECT_EQ(PHllphalloc(1, &l), 0);
        fatest::ajoute_polyedre(tris, &l.l[0]);
    }
    // Poly owns l, so tests pass src.l along and never copy the Poly: two copies would free the
    // same list.
    ~Poly() { PHllphfree(&l); }
};

// Edge references are signed and count from 1: 3 gives iv1 of a.e[2], while -3 walks that same
// edge backwards and so starts at its iv2. A reference of 0 has no edge and would index a.e[-1].
int debut(const PH_LEDGE& a, int e) { return e > 0 ? a.e[e - 1].iv1 : a.e[-e - 1].iv2; }

std::vector<Tri> triangles_of(const PH& ph)
{
    std::vector<Tri> r;
    for (int f = 0; f < ph.nface; f++) {
        // Only the first contour and its first three edges are read, so the faces must be
        // triangles without holes. A face with more edges would lose area here and show up in the
        // area comparisons. Vertex numbers, unlike edge numbers, count from 0.
        const LI& b = ph.face[f].l[0];
        r.push_back({ph.lvert.p[debut(ph.ledge, b.l[0])], ph.lvert.p[debut(ph.ledge, b.l[1])],
                     ph.lvert.p[debut(ph.ledge, b.l[2])]});
    }
    return r;
}

// Half the cross product of two sides seen in plan: positive for corners running counter-clockwise
// from above, zero for a vertical triangle.
double aire_xy(const Tri& t)
{
    return ((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2;
}

double aire_3d(const Tri& t)
{
    const P3 a{t[1].x - t[0].x, t[1].y - t[0].y, t[1].z - t[0].z}, b{t[2].x - t[0].x, t[2].y - t[0].y, t[2].z - t[0].z};
    return std::hypot(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x) / 2;
}

// A height field over [0, 10]^2: n x n squares, each split along its rising diagonal.
struct Champ {
    int n;
    std::vector<double> z;  // (n + 1)^2 heights
    // Heights are stored by i, then j: with n = 3, h(1, 2) is z[1 * 4 + 2] = z[6].
    double h(int i, int j) const { return z[(size_t)i * (n + 1) + j]; }
    double at(double x, double y) const
    {
        const double s = 10.0 / n;
        // The clamp keeps the far border in the last square: with n = 4, x = 10 gives floor 4,
        // clamped to i = 3 with u = 1. Points a rounding error outside the field likewise use the
        // nearest square.
        int i = std::min(n - 1, std::max(0, (int)std::floor(x / s))), j = std::min(n - 1, std::max(0, (int)std::floor(y / s)));
        const double u = x / s - i, v = y / s - j;
        // u >= v selects the triangle below the rising diagonal, the first one tris() emits for
        // the square. On the diagonal itself both formulas give the same height, so the choice
        // there does not matter. A change to the split in tris() has to be made here too.
        if (u >= v) return h(i, j) + u * (h(i + 1, j) - h(i, j)) + v * (h(i + 1, j + 1) - h(i + 1, j));
        return h(i, j) + v * (h(i, j + 1) - h(i, j)) + u * (h(i + 1, j + 1) - h(i, j + 1));
    }
    std::vector<Tri> tris() const
    {
        const double s = 10.0 / n;
        auto P = [&](int i, int j) { return P3{i * s, j * s, h(i, j)}; };
        std::vector<Tri> t;
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++) {
                // Both triangles run counter-clockwise from above, which is why the pieces cut
                // from them are expected to have a positive aire_xy.
                t.push_back({P(i, j), P(i + 1, j), P(i + 1, j + 1)});
                t.push_back({P(i, j), P(i + 1, j + 1), P(i, j + 1)});
            }
        return t;
    }
};

TopoDS_Shape compound(const std::vector<Tri>& tris)
{
    BRep_Builder b;
    TopoDS_Compound c;
    b.MakeCompound(c);
    // Each triangle becomes its own planar face, with no edges shared between faces; the area sum
    // needs no more than that.
    for (const Tri& t : tris) {
        BRepBuilderAPI_MakePolygon mp(gp_Pnt(t[0].x, t[0].y, t[0].z), gp_Pnt(t[1].x, t[1].y, t[1].z),
                                      gp_Pnt(t[2].x, t[2].y, t[2].z), true);
        b.Add(c, BRepBuilderAPI_MakeFace(mp.Wire(), true).Face());
    }
    return c;
}

double occ_area(const TopoDS_Shape& s)
{
    GProp_GProps g;
    BRepGProp::SurfaceProperties(s, g);
    return g.Mass();
}

TEST_F(GridCut, HeightFieldsByRandomGrids)
{
    // The fixed seed makes every run cut the same fields with the same grids, so a failing t can
    // be repeated.
    std::mt19937 g(121);
    std::uniform_real_distribution<double> u(0, 1);
    for (int t = 0; t < 6; t++) {
        SCOPED_TRACE(t);
        Champ c{3 + t, {}};
        for (int k = 0; k < (c.n + 1) * (c.n + 1); k++) c.z.push_back(3 * u(g) - 1);
        const auto tris = c.tris();
        Poly src(tris);
        const TopoDS_Shape occ = compound(tris);
        // The origin falls in [-2, 1) on each axis, so a grid may start off the field, and some
        // cells may be partly covered or not covered at all.
        const P3 o{-2 + 3 * u(g), -2 + 3 * u(g), 0};
        const double dx = 0.7 + 2 * u(g), dy = 0.7 + 2 * u(g);
        const int nx = 2 + t % 4, ny = 1 + (t * 7) % 5;
        LLPH dst;
        // The expectations below use the origin o and never the 99s of the third argument, so a
        // result that depended on them would fail.
        ASSERT_EQ(decouper_llph_par_grille(src.l, o, P3{99, 99, 99}, dx, dy, nx, ny, &dst), 0);
        ASSERT_EQ(dst.n, nx);
        for (int i = 0; i < nx; i++) {
            ASSERT_EQ(dst.l[i].n, ny);
            for (int j = 0; j < ny; j++) {
                const double x0 = o.x + i * dx, x1 = x0 + dx, y0 = o.y + j * dy, y1 = y0 + dy;
                const auto pieces = triangles_of(dst.l[i].ph[j]);
                double a = 0, a3 = 0;
                for (const Tri& q : pieces) {
                    // Slivers of zero area from cuts near a vertex pass; a piece turned over does
                    // not.
                    EXPECT_GT(aire_xy(q), -1e-12);
                    a += aire_xy(q);
                    a3 += aire_3d(q);
                    for (const P3& p : q) {
                        EXPECT_TRUE(x0 - 1e-9 <= p.x && p.x <= x1 + 1e-9 && y0 - 1e-9 <= p.y && p.y <= y1 + 1e-9);
                        EXPECT_NEAR(p.z, c.at(p.x, p.y), 1e-9);
                    }
                }
                // Overlap of the cell with [0, 10] along x, raised to 0 when they miss each other:
                // x0 = -1, x1 = 0.5 gives 0.5, while x0 = -3, x1 = -1 gives -1 and so 0.
                const double w = std::max(0.0, std::min(x1, 10.0) - std::max(x0, 0.0));
                const double h = std::max(0.0, std::min(y1, 10.0) - std::max(y0, 0.0));
                // The field covers its square exactly once, so the plan area of the pieces must
                // equal the rectangle: a lost piece makes it smaller, a doubled one larger.
                EXPECT_NEAR(a, w * h, 1e-9) << i << "," << j;
                // The comparison with 0 is exact because std::max returns 0.0 itself for a cell
                // that misses the field. Such a cell must have no faces at all, not merely no
                // area.
                if (w * h == 0) {
                    EXPECT_EQ(dst.l[i].ph[j].nface, 0);
                    continue;
                }
                // Heights lie in [-1, 2), so a box from -10 to 10 cuts the field by its sides
                // only.
                const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, -10), gp_Pnt(x1, y1, 10)).Shape();
                EXPECT_NEAR(a3, occ_area(BRepAlgoAPI_Common(occ, box).Shape()), 1e-7) << i << "," << j;
            }
        }
        PHllphfree(&dst);
    }
}

TEST_F(GridCut, WholeInsideOneCellAndEmptyGrids)
{
    const std::vector<Tri> tris = {{P3{1.2, 1.2, 0}, {1.8, 1.2, 1}, {1.5, 1.8, 2}}, {P3{1.2, 1.2, 0}, {1.5, 1.8, 2}, {1.1, 1.7, 0}}};
    Poly src(tris);
    LLPH dst;
    ASSERT_EQ(decouper_llph_par_grille(src.l, P3{0, 0, 0}, P3{}, 1, 1, 3, 3, &dst), 0);
    // The triangles lie between 1.1 and 1.8 in x and y, hence wholly in cell (1, 1) of the unit
    // grid; the other eight cells must stay empty.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            const PH& ph = dst.l[i].ph[j];
            if (i == 1 && j == 1) {
                ASSERT_EQ(ph.nface, 2);
                EXPECT_EQ(ph.lvert.n, 4);  // merged again
                const auto got = triangles_of(ph);
                for (int f = 0; f < 2; f++)
                    for (int k = 0; k < 3; k++) {
                        // Equality is exact: triangles that need no cut must come through without
                        // arithmetic, in their order and with the same first corner.
                        EXPECT_EQ(got[f][k].x, tris[f][k].x);
                        EXPECT_EQ(got[f][k].z, tris[f][k].z);
                    }
            } else {
                EXPECT_EQ(ph.nface, 0);
            }
        }
    PHllphfree(&dst);

    // A triangle left of a cell with its right edge on the cell's border adds nothing there.
    Poly touche({{P3{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}});
    ASSERT_EQ(decouper_llph_par_grille(touche.l, P3{1, 0, 0}, P3{}, 1, 1, 1, 1, &dst), 0);
    EXPECT_EQ(dst.l[0].ph[0].nface, 0);
    PHllphfree(&dst);

    // With no columns the result is empty; with two columns of no cells, the columns are still
    // there, each holding 0.
    for (auto [nx, ny] : {std::pair{0, 3}, {2, 0}}) {
        ASSERT_EQ(decouper_llph_par_grille(src.l, P3{0, 0, 0}, P3{}, 1, 1, nx, ny, &dst), 0);
        EXPECT_EQ(dst.n, nx);
        for (int i = 0; i < dst.n; i++) EXPECT_EQ(dst.l[i].n, 0);
        PHllphfree(&dst);
    }
    ASSERT_EQ(decouper_llph_par_grille(PHllph0, P3{0, 0, 0}, P3{}, 1, 1, 3, 3, &dst), 0);
    EXPECT_EQ(dst.n, 0);
}

P3 unit(P3 a, P3 b)
{
    // The two points must differ, since a zero length would divide by zero.
    const double l = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
    return P3{(b.x - a.x) / l, (b.y - a.y) / l, (b.z - a.z) / l};
}

std::vector<P3> clip(P3 p0, P3 p1, P3 p2, double x0, double y0, double x1, double y1)
{
    P3 out[30];
    int n = -1;
    // The fourth corner is 77, 77 instead of x0, y1, yet the results expected by the callers are
    // those of the true rectangle, so they hold only if that corner has no influence.
    EXPECT_EQ(triangle_rectangle(p0, p1, p2, unit(p0, p1), unit(p1, p2), unit(p2, p0), P3{x0, y0, 0}, P3{x1, y0, 0},
                                 P3{x1, y1, 0}, P3{77, 77, 0}, &n, out),
              0);
    return std::vector<P3>(out, out + n);
}

// Exact on purpose: it tells a vertex passed through unchanged from one computed again nearby.
bool has(const std::vector<P3>& v, P3 p)
{
    for (const P3& q : v)
        if (q.x == p.x && q.y == p.y && q.z == p.z) return true;
    return false;
}

TEST_F(GridCut, ClippingSteps)
{
    // Across a cell corner: the corner becomes a vertex, z interpolated along the sides.
    auto c = clip(P3{-1, -1, 0}, P3{3, -1, 4}, P3{-1, 3, 0}, 0, 0, 2, 2);
    // The long side x + y = 2 passes through (2, 0) and (0, 2), so what remains is the triangle
    // (0, 0), (2, 0), (0, 2) of area 2. The loop below wraps with % 3 and needs this count.
    ASSERT_EQ(c.size(), 3u);
    double a = 0;
    for (size_t k = 0; k < c.size(); k++) a += c[k].x * c[(k + 1) % 3].y - c[(k + 1) % 3].x * c[k].y;
    EXPECT_NEAR(a / 2, 2, 1e-12);
    bool coin = false;
    for (const P3& p : c) {
        coin |= std::fabs(p.x) < 1e-12 && std::fabs(p.y) < 1e-12;
        EXPECT_NEAR(p.z, p.x + 1, 1e-12);  // the plane z = x + 1 of the triangle
    }
    EXPECT_TRUE(coin);

    // Only touching the cell, or outside it: nothing.
    EXPECT_TRUE(clip(P3{-1, 0, 0}, P3{0, 0, 0}, P3{0, 1, 0}, 0, 0, 2, 2).empty());
    EXPECT_TRUE(clip(P3{5, 5, 0}, P3{6, 5, 0}, P3{6, 6, 0}, 0, 0, 2, 2).empty());

    // Within tolmC of a border: the vertex itself, no new point on the border.
    const P3 p0{1, -5e-9, 0.25};
    c = clip(p0, P3{3, 1, 0}, P3{1, 1.5, 0}, 0, 0, 2, 2);
    EXPECT_TRUE(has(c, p0));
    // Cutting the sides that meet at p0 with y = 0 would give points within about 1e-8 of (1, 0),
    // which this rejects.
    for (const P3& p : c) EXPECT_FALSE(p.y == 0 && std::fabs(p.x - 1) < 1e-6);

    // Entirely inside: the triangle itself.
    c = clip(P3{0.5, 0.5, 1}, P3{1.5, 0.5, 2}, P3{1, 1.5, 3}, 0, 0, 2, 2);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_TRUE(has(c, P3{1.5, 0.5, 2}));

    // Type 1 cuts at y = q.y, type 2 at x = q.x, type 0 by the plane through q with normal nrm. In
    // the first row y goes from -1 to 1 and z from 0 to 4, so the cut at y = 0 has z = 2. Codes: 1
    // a crossing, 2 and 3 the first or second end within tolerance and returned itself, 4 the
    // segment lying in the plane, 0 no result.
    const struct {
        int type;
        P3 a, b, q, nrm;
        int code;
        P3 out;
    } cas[] = {
        {1, {0, -1, 0}, {0, 1, 4}, {5, 0, 0}, {}, 1, {0, 0, 2}},
        {2, {-1, 3, 0}, {3, 3, 8}, {0, 9, 0}, {}, 1, {0, 3, 2}},
        {0, {-1, 0, 0}, {1, 2, 0}, {0, 0, 0}, {M_SQRT1_2, M_SQRT1_2, 0}, 1, {-0.5, 0.5, 0}},
        {1, {0, 5e-9, 1}, {0, 1, 0}, {0, 0, 0}, {}, 2, {0, 5e-9, 1}},
        {1, {0, 1, 0}, {0, -5e-9, 1}, {0, 0, 0}, {}, 3, {0, -5e-9, 1}},
        {1, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {}, 4, {9, 9, 9}},
        {1, {0, 1, 0}, {0, 2, 0}, {0, 0, 0}, {}, 0, {9, 9, 9}},
        {5, {0, -1, 0}, {0, 1, 0}, {0, 0, 0}, {}, 0, {9, 9, 9}},
    };
    for (const auto& k : cas) {
        // The 9s are a marker: for codes 0 and 4 the table expects them back, so the output point
        // must be left alone.
        P3 o{9, 9, 9};
        int code = -1;
        EXPECT_EQ(segplan(k.type, k.a, k.b, unit(k.a, k.b), k.q, k.nrm, &o, &code), 0);
        EXPECT_EQ(code, k.code) << k.type;
        EXPECT_NEAR(o.x, k.out.x, 1e-12);
        EXPECT_NEAR(o.y, k.out.y, 1e-12);
        EXPECT_NEAR(o.z, k.out.z, 1e-12);
    }

    // Steps of at most tolmC go; each direction belongs to the step ending at its next point.
    P3 in[5] = {{0, 0, 0}, {1, 0, 0}, {1, 5e-9, 0}, {1, 2, 0}, {1, 2, 0}}, out[5], d[5];
    int m = 0;
    calculer_vec_seg(5, in, &m, d, out);
    ASSERT_EQ(m, 3);
    EXPECT_EQ(out[1].x, 1);
    EXPECT_EQ(out[2].y, 2);
    EXPECT_EQ(d[0].x, 1);
    EXPECT_NEAR(d[1].y, 1, 1e-15);
}

TEST_F(GridCut, WithoutMemoryNothingLeaks)
{
    Champ c{4, std::vector<double>(25, 0.5)};
    Poly src(c.tris());
    const long avant = usage();
    std::vector<std::pair<void*, unsigned>> pris;
    testing::internal::CaptureStdout();
    // Takes blocks of halving size until each size is refused; after the last round not even 8
    // bytes are to be had.
    for (unsigned t = 1u << 20; t >= 8; t /= 2)
        while (void* b = mallocC(t)) pris.emplace_back(b, t);
    // Room for the start of the result only.
    for (int k = 0; k < 8 && !pris.empty(); k++) {
        // The last blocks taken are the smallest, so giving back up to eight of them lets the
        // cutting begin but not finish.
        freeC(pris.back().first, pris.back().second);
        pris.pop_back();
    }
    LLPH dst;
    const int r = decouper_llph_par_grille(src.l, P3{0, 0, 0}, P3{}, 2, 2, 5, 5, &dst);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, TK_MEMOIRE);
    // Freeing after the failure requires dst to be left in a state that can be freed, even though
    // the call returned an error.
    PHllphfree(&dst);
    for (auto [b, s] : pris) freeC(b, s);
    // The count was taken with src already built, so equality means the failed call kept nothing.
    EXPECT_EQ(usage(), avant);
}

}  // namespace
