// Boxes, facet counts, facet planes, marks and the shortest facet edge.
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "su_mtl_test.h"

namespace {

using mtltest::c2;
using mtltest::v3;

// Exercises the box, facet-count, facet-frame, marking and shortest-edge routines on inputs small
// enough to work out by hand. Grid tests allocate a raw grid, fill it from a map of the unit
// square, then call the engine on it, so no patch evaluation is involved. Grid parameters are
// counted in 48ths, which ties each facet count to its step. The engine reports bad input through
// a global abort flag, so a test that expects it raised must reset it before checking the next
// call.
class Boxes : public mtltest::Engine {};

t_cube box(double lo, double hi) { return t_cube{{v3(lo, lo, lo), v3(hi, hi, hi)}}; }

TEST_F(Boxes, GrowAndOverlap)
{
    // An initialised box is inverted, low bounds at 10000 and high bounds at -10000, so the first
    // point added sets both ends on each axis.
    t_cube c;
    cube_ini(&c);
    EXPECT_EQ(c.v[0].x[1], 10000.0);
    EXPECT_EQ(c.v[1].x[2], -10000.0);
    cube_contient(v3(1, 2, 3), &c);
    for (int k = 0; k < 3; k++) {
        EXPECT_DOUBLE_EQ(c.v[0].x[k], k + 1 - 0.00001);
        EXPECT_DOUBLE_EQ(c.v[1].x[k], k + 1 + 0.00001);
    }
    const t_cube before = c;
    // The point lies within the 0.00001 margin left by the first call (1.000005 < 1.00001), so the
    // box must stay bit for bit the same; padding it again would make boxes creep outwards.
    cube_contient(v3(1.000005, 2, 3), &c);
    EXPECT_EQ(std::memcmp(&before, &c, sizeof c), 0);

    struct {
        t_cube q;
        // A negative value selects i_cubes with its built-in tolerance; otherwise the value is
        // passed to i_cubes_tol. The gaps of 0.000009 and 0.00002 bracket the built-in one.
        double tol;
        bool meets;
    } cases[] = {
        {box(1.000009, 2), -1, true},
        {box(1.00002, 2), -1, false},
        {box(1.05, 2), 0.1, true},
        {box(1.2, 2), 0.1, false},
        {box(-3, -0.000009), -1, true},
        {t_cube{{v3(0, 0, 1.5), v3(1, 1, 2)}}, -1, false},
    };
    for (const auto& k : cases) {
        const bool r = k.tol < 0 ? i_cubes(box(0, 1), k.q) : i_cubes_tol(box(0, 1), k.q, k.tol);
        EXPECT_EQ(r, k.meets) << k.q.v[0].x[0] << " " << k.tol;
    }
}

TEST_F(Boxes, LineClipping)
{
    // The range is both input and output: it starts unbounded and is narrowed to the part inside
    // the box. From x = -1 along +x the line enters at 1 and leaves at 2.
    t_c l = c2(-aleph, aleph);
    EXPECT_TRUE(i_cube_dr(box(0, 1), v3(-1, 0.5, 0.5), v3(1, 0, 0), &l));
    EXPECT_DOUBLE_EQ(l.x[0], 1);
    EXPECT_DOUBLE_EQ(l.x[1], 2);
    // The range is widened again because the previous call narrowed it. This line runs parallel to
    // the y faces at y = 2, so no parameter brings it inside.
    l = c2(-aleph, aleph);
    EXPECT_FALSE(i_cube_dr(box(0, 1), v3(-1, 2, 0.5), v3(1, 0, 0), &l));
    // Random lines against the slab computation done in long double.
    for (int n = 0; n < 500; n++) {
        t_cube b = box(0, 0);
        for (int k = 0; k < 3; k++) {
            double a = uniform(-2, 2), z = uniform(-2, 2);
            b.v[0].x[k] = std::min(a, z), b.v[1].x[k] = std::max(a, z);
        }
        t_v o = random_v(3), d = random_v(1);
        long double lo = -aleph, hi = aleph;
        for (int k = 0; k < 3; k++) {
            long double t0 = ((long double)b.v[0].x[k] - o.x[k]) / d.x[k];
            long double t1 = ((long double)b.v[1].x[k] - o.x[k]) / d.x[k];
            // A negative direction component meets the high face first, so the two parameters are
            // put in order before intersecting the slabs.
            if (t1 < t0) std::swap(t0, t1);
            lo = std::max(lo, t0), hi = std::min(hi, t1);
        }
        // Near-grazing lines are skipped, since rounding in double could settle hit or miss
        // differently from long double.
        if (std::fabs((double)(hi - lo)) < 1e-9) continue;
        t_c lam = c2(-aleph, aleph);
        const bool r = i_cube_dr(b, o, d, &lam);
        EXPECT_EQ(r, lo <= hi) << n;
        if (r) {
            EXPECT_NEAR(lam.x[0], (double)lo, 1e-9);
            EXPECT_NEAR(lam.x[1], (double)hi, 1e-9);
        }
    }
}

TEST_F(Boxes, FacetCounts)
{
    struct {
        long poles;
        // In each row n * pas is 48: 5 poles give 12 facets of step 4. The limits override the
        // pole count, as where 2 poles with a minimum of 24 give 24 facets.
        short min, max, n, pas;
    } cases[] = {
        {4, 6, 48, 8, 6},   {10, 6, 48, 48, 1}, {10, 24, 24, 24, 2}, {2, 24, 24, 24, 2},
        {2, 6, 48, 6, 8},   {3, 6, 48, 6, 8},   {5, 6, 48, 12, 4},   {6, 6, 48, 16, 3},
        {7, 6, 48, 16, 3},  {8, 6, 24, 24, 2},  {1, 6, 24, 24, 2},   {16, 6, 24, 24, 2},
    };
    for (const auto& k : cases) {
        short n = 0, pas = 0;
        bz_nfacet_borne(k.poles, k.min, k.max, &n, &pas);
        EXPECT_EQ(n, k.n) << k.poles;
        EXPECT_EQ(pas, k.pas) << k.poles;
    }
    EXPECT_EQ(bz_rapport(5, 0), 1);
    EXPECT_EQ(bz_rapport(5, 3), 16);
    EXPECT_EQ(bz_rapport(9, 7), 48);
    EXPECT_EQ(bz_rapport(3, 9), 12);
    EXPECT_EQ(bz_rapport(0, 1), 24);

    // Pole counts of the patch kinds, and the counts they give.
    struct {
        int cas, nbpu, nbpv;
        // Kinds 1 and 3 report their stored pole counts; the others here have none stored and get
        // a fixed count, such as 24 for kind 14.
        short u, v;
    } kinds[] = {{3, 4, 7, 4, 7}, {1, 4, 4, 4, 4}, {11, 0, 0, 16, 16}, {12, 0, 0, 8, 8},
                 {13, 0, 0, 8, 8}, {14, 0, 0, 24, 24}, {9, 0, 0, 8, 8}};
    for (const auto& k : kinds) {
        t_surface s{};
        s.c.cas = k.cas, s.c.nbpu = k.nbpu, s.c.nbpv = k.nbpv;
        EXPECT_EQ(su_nb_poles(&s, 1), k.u) << k.cas;
        EXPECT_EQ(su_nb_poles(&s, 2), k.v) << k.cas;
    }
    t_surface coons{};
    coons.c.cas = 5;
    // Each direction takes the larger count of two opposite sides: max(3, 6) = 6 and max(5, 2) =
    // 5. By the table above these become 16 and 12 facets.
    const int nbpi[4] = {3, 5, 6, 2};
    std::memcpy(coons.c.nbpi, nbpi, sizeof nbpi);
    EXPECT_EQ(su_nb_poles(&coons, 1), 6);
    EXPECT_EQ(su_nb_poles(&coons, 2), 5);
    short nu, pu, nv, pv;
    su_nfacet_borne(&coons, 6, 48, &nu, &pu, &nv, &pv);
    EXPECT_EQ(nu, 16);
    EXPECT_EQ(nv, 12);
}

// A grid built by hand from a map of the unit square, as the grid builder lays it out.
template <class F>
void grid_of(F s, int n, t_faces* f)
{
    f->nx = f->ny = (i16)n;
    // n must divide 48. With n = 5 the step would be 9 and the last facet would end at 45/48,
    // short of the border.
    f->pasx = f->pasy = (i16)(48 / n);
    cube_ini(&f->grand_cube);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            t_su_face& t = f->t[i][j];
            // Clears the mark and the known-frame flag, because the memory comes raw from the
            // allocator and is refilled for several cases.
            t = t_su_face{};
            const double u0 = i * f->pasx / 48.0, u1 = (i + 1) * f->pasx / 48.0;
            const double v0 = j * f->pasy / 48.0, v1 = (j + 1) * f->pasy / 48.0;
            // Corner order is u first, then v: bit 0 of the index selects u1 and bit 1 selects v1.
            t.p.l[0] = s(u0, v0), t.p.l[1] = s(u1, v0), t.p.l[2] = s(u0, v1), t.p.l[3] = s(u1, v1);
            cube_ini(&t.cube);
            for (int k = 0; k < 4; k++) cube_contient(t.p.l[k], &t.cube), cube_contient(t.p.l[k], &f->grand_cube);
        }
}

// Owns one uninitialised grid, to be filled by grid_of before it is read. It must not be copied,
// as both copies would dispose of the same block.
struct Grid {
    t_faces* f;
    Grid() : f(static_cast<t_faces*>(ads_alloc(sizeof(t_faces)))) {}
    ~Grid() { ads_dispose(reinterpret_cast<char*>(f), sizeof(t_faces)); }
};

TEST_F(Boxes, FacetPlane)
{
    t_su_face f{};
    f.p.l[0] = v3(1, 1, 0), f.p.l[1] = v3(3, 1, 0), f.p.l[2] = v3(1, 5, 0), f.p.l[3] = v3(2, 3, 1);
    // The frame overwrites the corners in place: u edge, v edge, unit normal, then origin. Corner
    // 3 survives only as c4, its coordinates along the edges: (1, 2, 1) from the origin gives 1/2
    // and 2/4.
    face_evl_pl(&f);
    EXPECT_TRUE(f.plan_connu);
    EXPECT_TRUE(mtltest::same(f.p.l[0], v3(2, 0, 0)));
    EXPECT_TRUE(mtltest::same(f.p.l[1], v3(0, 4, 0)));
    EXPECT_TRUE(mtltest::same(f.p.l[2], v3(0, 0, 1)));
    EXPECT_TRUE(mtltest::same(f.p.l[3], v3(1, 1, 0)));
    EXPECT_DOUBLE_EQ(f.c4.x[0], 0.5);  // the height of corner 3 is dropped
    EXPECT_DOUBLE_EQ(f.c4.x[1], 0.5);
    // A second call must do nothing, since it would otherwise read the edge vectors as corners.
    const t_su_face once = f;
    face_evl_pl(&f);
    EXPECT_EQ(std::memcmp(&once, &f, sizeof f), 0);

    // A facet shrunk to a line: frame flagged known, no abort, the corner of the parallelogram.
    t_su_face d{};
    d.p.l[0] = v3(0, 0, 0), d.p.l[1] = v3(1, 0, 0), d.p.l[2] = v3(2, 0, 0), d.p.l[3] = v3(3, 0, 0);
    face_evl_pl(&d);
    EXPECT_TRUE(d.plan_connu);
    EXPECT_FALSE(abort_consulte());
    EXPECT_EQ(d.c4.x[0], 1);
}

TEST_F(Boxes, MarksOfAGrid)
{
    Grid g;
    grid_of([](double u, double v) { return v3(u, v, 0); }, 8, g.f);
    auto marked = [&] {
        // Each entry packs key, row and column, so 30201 is key 3 on facet (2, 1). Entries come in
        // scan order, not sorted by value.
        std::vector<int> m;
        for (int i = 0; i < 8; i++)
            for (int j = 0; j < 8; j++)
                if (g.f->t[i][j].vu) m.push_back(i * 100 + j * 1 + g.f->t[i][j].vu * 10000);
        return m;
    };
    t_su_face& f = g.f->t[2][2];
    EXPECT_TRUE(face_marque(&f, 3));
    // Marking again with the same key succeeds; a different key is refused and leaves the first
    // mark in place.
    EXPECT_TRUE(face_marque(&f, 3));
    EXPECT_FALSE(face_marque(&f, 5));
    EXPECT_EQ(f.vu, 3);
    faces_demarque(g.f, 0);

    // One facet, then a facet and its four neighbours.
    EXPECT_TRUE(faces_marque(g.f, 3, 0.3, 0.3, 0));
    EXPECT_EQ(marked(), (std::vector<int>{30202}));
    faces_demarque(g.f, 0);
    // 0.3125 * 8 = 2.5 is the middle of facet (2, 2), and 2.5 - 0.6 and 2.5 + 0.6 fall in rows 1
    // and 3. Diagonal neighbours are not marked.
    EXPECT_TRUE(faces_marque(g.f, 3, 0.3125, 0.3125, 0.6));
    EXPECT_EQ(marked(), (std::vector<int>{30102, 30201, 30202, 30203, 30302}));
    // Corner facet: only the neighbours that exist.
    faces_demarque(g.f, 0);
    EXPECT_TRUE(faces_marque(g.f, 4, 0.1, 0.1, 0.6));
    EXPECT_EQ(marked(), (std::vector<int>{40000, 40001, 40100}));
    // A neighbour under another key stops the sequence: (1, 2) is refused, the rest untouched.
    faces_demarque(g.f, 0);
    g.f->t[1][2].vu = 5;
    EXPECT_FALSE(faces_marque(g.f, 3, 0.3125, 0.3125, 0.6));
    EXPECT_EQ(marked(), (std::vector<int>{50102, 30202}));
    // Unmarking by key keeps the other key's marks.
    faces_demarque(g.f, 3);
    EXPECT_EQ(marked(), (std::vector<int>{50102}));
    faces_demarque(g.f, 0);
    EXPECT_TRUE(marked().empty());
    EXPECT_FALSE(abort_consulte());
}

TEST_F(Boxes, MarksAtAndBeyondTheBorder)
{
    Grid g;
    grid_of([](double u, double v) { return v3(u, v, 0); }, 6, g.f);
    // u in [1, 1 + eps): the last facet.
    EXPECT_TRUE(faces_marque(g.f, 7, 1.0, 1.0 + 0.5 * eps, 0));
    EXPECT_EQ(g.f->t[5][5].vu, 7);
    EXPECT_FALSE(abort_consulte());
    // Outside the range: nothing marked, the run's abort flag raised, the program goes on.
    faces_demarque(g.f, 0);
    // A byte copy of the whole grid shows that a refused call writes nowhere, not merely that no
    // mark appears.
    std::vector<char> before(reinterpret_cast<char*>(g.f), reinterpret_cast<char*>(g.f) + sizeof(t_faces));
    for (auto uv : {c2(1.0 + 2 * eps, 0.5), c2(0.5, -2 * eps), c2(-1, 2)}) {
        reset_abort_consulte();
        EXPECT_FALSE(faces_marque(g.f, 7, uv.x[0], uv.x[1], 0.6));
        EXPECT_TRUE(abort_consulte());
        EXPECT_EQ(std::memcmp(before.data(), g.f, sizeof(t_faces)), 0);
    }
    reset_abort_consulte();
    EXPECT_FALSE(faces_marque(nullptr, 7, 0.5, 0.5, 0));
    EXPECT_TRUE(abort_consulte());
}

TEST_F(Boxes, ShortestEdge)
{
    Grid g;
    struct {
        const char* name;
        std::function<t_v(double, double)> s;
        int n;
        // Edges of zero length are ignored, so the collapsed sheet still gives 1/8. With no usable
        // edge the result stays at 10000 without an abort, while a shortest edge of 1e-5 raises
        // the flag.
        double expected;
        bool aborts;
    } cases[] = {
        {"unit square 8 x 8", [](double u, double v) { return v3(u, v, 0); }, 8, 0.125, false},
        {"stretched 6 x 6", [](double u, double v) { return v3(3 * u, v, 1); }, 6, 1.0 / 6, false},
        {"collapsed in v", [](double u, double) { return v3(u, 0, 0); }, 8, 0.125, false},
        {"a point", [](double, double) { return v3(4, 4, 4); }, 6, 10000.0, false},
        {"edges of exactly eps", [](double u, double v) { return v3(8e-5 * u, 8e-5 * v, 0); }, 8, 1e-5, true},
    };
    for (const auto& k : cases) {
        reset_abort_consulte();
        grid_of(k.s, k.n, g.f);
        EXPECT_NEAR(faces_l_min(g.f), k.expected, 1e-15) << k.name;
        EXPECT_EQ((bool)abort_consulte(), k.aborts) << k.name;
    }
    reset_abort_consulte();
    // Facets whose frames are known measure the same edges.
    grid_of([](double u, double v) { return v3(2 * u, v, u * v); }, 8, g.f);
    // Measured before the frames replace the corners. The fourth corners then lose their height
    // off the facet plane, at most 1/64 on this twisted sheet, hence the looser 1e-3.
    const double corners = faces_l_min(g.f);
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 8; j++) face_evl_pl(&g.f->t[i][j]);
    EXPECT_NEAR(faces_l_min(g.f), corners, 1e-3);
}

}  // namespace
