// Polyhedra: containers and derived data, sections and intersection, boundaries and merging.
#include <algorithm>
#include <random>

#include "bd_gen.h"
#include "../tk_pg2in.h"
#include "tk_ph_test.h"

namespace {

class PhBase : public PolyBase {};
class PhEpuise : public PolyEpuise {};

const P3 ORIG{0, 0, 0};

// Counter-clockwise seen from above, so its normal is (0,0,1).
PH triangle_seul() { return maillage({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}}); }

// Signed area of the projection on the xy plane, positive for a counter-clockwise loop. The first
// point must be repeated at the end, since no closing edge is added: (0,0) (1,0) (0,1) (0,0) gives
// 1 / 2.
double aire_xy(const PG3& g)
{
    double s = 0;
    for (int i = 1; i < g.n; i++) s += g.p[i - 1].x * g.p[i].y - g.p[i].x * g.p[i - 1].y;
    return s / 2;
}

}  // namespace

// ---- containers and derived data ----

TEST_F(PhBase, InitAllocFreeAndCopy)
{
    PH ph;
    PHphinit(&ph);
    // Freeing right after the initialisation must work, and it leaves the empty state with close
    // at -1, not 0.
    PHphfree(&ph);
    EXPECT_EQ(ph.nface, 0);
    EXPECT_EQ(ph.close, -1);
    ASSERT_EQ(PHphalloc(0, 0, 0, &ph), 0);
    EXPECT_EQ(ph.face, nullptr);
    EXPECT_EQ(ph.ledge.e, nullptr);
    EXPECT_EQ(ph.lvert.n, 0);

    PH t = triangle_seul();
    // Set so that the copy can be seen to drop it: PHphduplic brings back -1 while faces, edges
    // and vertices are copied in full.
    t.close = 1;
    PH c;
    ASSERT_EQ(PHphduplic(t, &c), 0);
    EXPECT_EQ(c.close, -1);
    ASSERT_EQ(c.nface, 1);
    EXPECT_EQ(c.face[0].l[0].l[2], t.face[0].l[0].l[2]);
    EXPECT_NE(c.face[0].l[0].l, t.face[0].l[0].l);
    PHphfree(&c);
    PHphfree(&t);
    PH_LEDGE le;
    PHledgealloc(0, &le);
    EXPECT_EQ(le.n, 0);
    EXPECT_EQ(le.e, nullptr);
    PHledgefree(&le);
}

TEST_F(PhBase, FaceNormalsIgnoreSignsAndPointUp)
{
    // A face refers to edge k as k + 1, with a minus sign when it walks the edge backwards;
    // counting from 1 lets edge 0 carry a sign too. Edge {2, 1} with reference -2 is thus the same
    // step as {1, 2} with 2. With two references there are too few edges for a plane, and the
    // normal stays zero.
    struct Cas {
        PH_EDGE e1;
        int r1;
        int nref;
        P3 attendu;
    } cas[] = {
        {{1, 2}, 2, 3, {0, 0, 1}},
        {{2, 1}, -2, 3, {0, 0, 1}},
        {{1, 2}, 2, 2, {0, 0, 0}},
    };
    for (const Cas& k : cas) {
        PH ph;
        ASSERT_EQ(PHphalloc(1, 3, 3, &ph), 0);
        ph.lvert.p[0] = {0, 0, 0};
        ph.lvert.p[1] = {1, 0, 0};
        ph.lvert.p[2] = {0, 1, 0};
        ph.ledge.e[0] = {0, 1};
        ph.ledge.e[1] = k.e1;
        ph.ledge.e[2] = {2, 0};
        LI l = Tli0;
        int refs[3] = {1, k.r1, 3};
        for (int i = 0; i < k.nref; i++) TliappendC(refs[i], &l);
        // The face receives its own copy of the loop, so l can be freed at once.
        TlliappendC(&l, &ph.face[0]);
        TlifreeC(&l);
        PH_MORE m;
        PHmoreinit(&m);
        ASSERT_EQ(PHmorefcnv(ph, &m), 0);
        EXPECT_NEAR(m.fcnv.p[0].x, k.attendu.x, 1e-12);
        EXPECT_NEAR(m.fcnv.p[0].z, k.attendu.z, 1e-12);
        PHmorefree(&m);
        PHphfree(&ph);
    }
}

// A face of 6000 edges (a fine circle at z = 2) gets the plane's normal: no scratch overflows.
TEST_F(PhBase, FaceNormalOfALongLoop)
{
    const int n = 6000;
    PH ph;
    ASSERT_EQ(PHphalloc(1, n, n, &ph), 0);
    LI l = Tli0;
    ASSERT_EQ(TliallocC(n, &l), 0);
    for (int i = 0; i < n; i++) {
        double a = 2 * piC * i / n;
        ph.lvert.p[i] = {std::cos(a), std::sin(a), 2};
        // The modulo brings the last edge back to vertex 0: edge 5999 joins 5999 to 0.
        ph.ledge.e[i] = {i, (i + 1) % n};
        l.l[i] = i + 1;
    }
    TlliappendC(&l, &ph.face[0]);
    TlifreeC(&l);
    PH_MORE m = derivees(ph);
    EXPECT_NEAR(m.fcnv.p[0].z, 1, 1e-9);
    // A tolerance of 0 is right here, as the box takes over stored coordinates and each z is
    // exactly 2.
    EXPECT_NEAR(m.fcbxmn.p[0].z, 2, 0);
    EXPECT_NEAR(m.phbxmx.x, 1, 1e-12);
    PHmorefree(&m);
    PHphfree(&ph);
}

// One edge 1e-9 long and one face with no loops. The edge is too short to give a direction, so its
// vector is zero.
TEST_F(PhBase, BoxesAndDirectionsOfDegenerateData)
{
    PH ph;
    ASSERT_EQ(PHphalloc(1, 1, 2, &ph), 0);
    ph.lvert.p[0] = {1, 1, 1};
    ph.lvert.p[1] = {1, 1, 1 + 1e-9};
    ph.ledge.e[0] = {0, 1};
    PH_MORE m = derivees(ph);
    EXPECT_EQ(m.fcbxmn.p[0].x, infiniC);   // a face without loops keeps the empty box
    EXPECT_EQ(m.fcbxmx.p[0].x, -infiniC);
    EXPECT_EQ(m.edtv.p[0].z, 0);
    PH_MORE c;
    // Set to a value the copy must not take over: integrity starts again at -1 in the duplicate.
    m.integrity = 5;
    ASSERT_EQ(PHmoreduplic(m, &c), 0);
    EXPECT_EQ(c.integrity, -1);
    EXPECT_EQ(c.edtv.n, 1);
    EXPECT_EQ(c.edfc.n, 0);
    PHmorefree(&c);
    PHmorefree(&m);
    PHphfree(&ph);
    PHphinit(&ph);
    PHmoreinit(&m);
    ASSERT_EQ(PHmorephbxfcbx(ph, &m), 0);
    // With no faces to enclose, the box of the whole body stays inverted, its minimum at infiniC.
    EXPECT_EQ(m.phbxmn.z, infiniC);
    PHmorefree(&m);
}

TEST_F(PhBase, ListsCopyDeeplyAndKeepTheirBox)
{
    PH t = triangle_seul();
    PH_MORE m = derivees(t);
    LPH l;
    PHlphinit(&l);
    EXPECT_EQ(l.pmn.x, infiniC);
    // A recognisable corner: appending must leave the list's box alone, and duplicating must carry
    // it over.
    l.pmn = {1, 2, 3};
    ASSERT_EQ(PHlphappend(t, m, &l), 0);
    ASSERT_EQ(PHlphappend(t, m, &l), 0);
    EXPECT_EQ(l.n, 2);
    EXPECT_EQ(l.pmn.y, 2);
    LPH d;
    ASSERT_EQ(PHlphduplic(&l, &d), 0);
    EXPECT_EQ(d.pmn.z, 3);
    EXPECT_EQ(d.phm[1].fcnv.p[0].z, 1);
    // PHllphalloc with 0 leaves the list untouched, stale 7 included.
    LLPH ll = {7, nullptr};
    PHllphalloc(0, &ll);
    EXPECT_EQ(ll.n, 7);
    // The count must be cleared before appending, otherwise the list would claim seven members
    // behind a null pointer.
    ll = PHllph0;
    ASSERT_EQ(PHllphappend(&d, &ll), 0);
    ASSERT_EQ(PHllphappend(&l, &ll), 0);
    EXPECT_EQ(ll.l[1].n, 2);
    PHllphfree(&ll);
    PHlphfree(&d);
    PHlphfree(&l);
    PHmorefree(&m);
    PHphfree(&t);
}

TEST_F(PhEpuise, FailedAllocationsLeaveNothing)
{
    // Left uninitialised on purpose: a failed PHphalloc must still write the empty state, so the
    // caller can read or free it.
    PH ph;
    EXPECT_EQ(PHphalloc(3, 3, 3, &ph), TK_MEMOIRE);
    EXPECT_EQ(ph.nface, 0);
    EXPECT_EQ(ph.face, nullptr);
    LPH l;
    EXPECT_EQ(PHlphalloc(2, &l), TK_MEMOIRE);
    EXPECT_EQ(l.n, 0);
}

// ---- sections ----

TEST_F(PhBase, SegmentAgainstPlane)
{
    // Codes: 0 no contact, 1 crossing between the ends, 2 at the first end, 3 at the second, 4
    // segment lying in the plane. The point is written for 1 to 3 and keeps its 9s otherwise. In
    // the fifth case dir is parallel to the plane although the ends lie on both sides, and the
    // answer is 0: the functions go by the direction passed in, not by b - a.
    struct Cas {
        P3 a, b, dir;
        int code;
        P3 pt;
    } cas[] = {
        {{0, 0, -1}, {0, 0, 1}, {0, 0, 1}, 1, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0.5}, {0, 0, 1}, 2, {0, 0, 0}},
        {{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, 4, {9, 9, 9}},
        {{0, 0, 1}, {0, 0, 2}, {0, 0, 1}, 0, {9, 9, 9}},
        {{0, 0, -0.5}, {0, 0, 0.5}, {1, 0, 0}, 0, {9, 9, 9}},
        {{0, 0, -2}, {0, 0, 0}, {0, 0, 1}, 3, {0, 0, 0}},
    };
    for (const Cas& k : cas) {
        P3 pt{9, 9, 9};
        int code = -1;
        segplan3d(k.a, k.b, k.dir, ORIG, P3{0, 0, 1}, &pt, &code);
        EXPECT_EQ(code, k.code);
        EXPECT_EQ(pt.z, k.pt.z);
        P3 ph{9, 9, 9};
        int ch = -1;
        // The variant for horizontal planes takes a height in place of point and normal, and must
        // give the same codes at height 0.
        segplanh(k.a, k.b, k.dir, 0, &ph, &ch);
        EXPECT_EQ(ch, code);
    }
    P3 pt;
    int code;
    segplanh({0, 0, 0}, {0, 0, 2}, {0, 0, 1}, 1, &pt, &code);
    EXPECT_EQ(code, 1);
    EXPECT_DOUBLE_EQ(pt.z, 1);
}

TEST_F(PhBase, TriangleAgainstPlane)
{
    // Unit vector from a to b; the two points must differ, or the division is by zero.
    auto dir = [](P3 a, P3 b) {
        P3 d{b.x - a.x, b.y - a.y, b.z - a.z};
        double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        return P3{d.x / l, d.y / l, d.z / l};
    };
    // The code is the number of points found. In the third case the side from (0,0,-1) to (2,0,1)
    // meets the plane halfway at (1,0,0), and the vertical side meets it at the origin. A corner
    // that two sides share is reported once.
    struct Cas {
        P3 a0, a1, a2;
        int code;
        P3 p1, p2;
    } cas[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2, {0, 0, 0}, {1, 0, 0}},        // a side in the plane
        {{0, 0, 0}, {1, 0, 1}, {0, 0, 1}, 1, {0, 0, 0}, {}},               // one corner
        {{0, 0, -1}, {2, 0, 1}, {0, 0, 1}, 2, {1, 0, 0}, {0, 0, 0}},       // two crossings
    };
    for (const Cas& k : cas) {
        P3 p1{}, p2{};
        int code;
        // The directions follow the sides in walking order, a0 to a1, a1 to a2 and a2 to a0, and
        // must match the corners.
        plan_triang(k.a0, k.a1, k.a2, dir(k.a0, k.a1), dir(k.a1, k.a2), dir(k.a2, k.a0), ORIG, {0, 0, 1}, &p1,
                    &p2, &code);
        EXPECT_EQ(code, k.code);
        EXPECT_NEAR(p1.x, k.p1.x, 1e-12);
        // The second point has no meaning unless two were found.
        if (code == 2) {
            EXPECT_NEAR(p2.x, k.p2.x, 1e-12);
        }
    }
}

TEST_F(PhBase, CrossingTrianglesGiveTheirCommonSegment)
{
    PH a = maillage({{-1, -1, 0}, {2, -1, 0}, {-1, 2, 0}}, {{{0, 1, 2}}});
    // An upright triangle in the plane x = 0.2. It meets z = 0 between y = -0.75 and 1.75, while
    // the flat triangle reaches from y = -1 to 0.8 at that x, so the common segment runs from
    // -0.75 to 0.8.
    PH b = maillage({{0.2, -2, -1}, {0.2, 3, -1}, {0.2, 0.5, 1}}, {{{0, 1, 2}}});
    PH_MORE ma = derivees(a), mb = derivees(b);
    LPG3 res;
    ASSERT_EQ(PHboolintph(a, ma, b, mb, 0.99, 0, &res), 0);
    ASSERT_EQ(res.n, 1);
    ASSERT_EQ(res.l[0].n, 2);
    for (int i = 0; i < 2; i++) {
        EXPECT_NEAR(res.l[0].p[i].x, 0.2, 1e-12);
        EXPECT_NEAR(res.l[0].p[i].z, 0, 1e-12);
    }
    // Parallel faces give nothing, even overlapping.
    PH c = maillage({{-1, -1, 0.5}, {2, -1, 0.5}, {-1, 2, 0.5}}, {{{0, 1, 2}}});
    PH_MORE mc = derivees(c);
    // The list is an output that the next call fills again, so its former content must be freed
    // first.
    PG3lpgfree(&res);
    ASSERT_EQ(PHboolintph(a, ma, c, mc, 0.99, 0, &res), 0);
    EXPECT_EQ(res.n, 0);
    for (PH* p : {&a, &b, &c}) PHphfree(p);
    for (PH_MORE* m : {&ma, &mb, &mc}) PHmorefree(m);
}

// A faceted sphere cut by a plane: one closed chain, through the horizontal section and
// through the intersection with a plane mesh.
TEST_F(PhBase, SphereCutByAPlaneIsOneClosedChain)
{
    PH s = sphere({0.1, -0.2, 0}, 1, 12, 24);
    PH_MORE ms = derivees(s);
    const double h = 0.31;
    // Two triangles sharing a diagonal, larger than the sphere. The section passes from one to the
    // other, so its pieces must be joined across the diagonal to form a single chain.
    PH plan = maillage({{-3, -3, h}, {3, -3, h}, {3, 3, h}, {-3, 3, h}}, {{{0, 1, 2}}, {{0, 2, 3}}});
    PH_MORE mp = derivees(plan);
    LPG3 r1, r2;
    ASSERT_EQ(PHboolintphpl(s, ms, h, 0.999, 0, &r1), 0);
    ASSERT_EQ(PHboolintph(s, ms, plan, mp, 0.999, 0, &r2), 0);
    for (LPG3* r : {&r1, &r2}) {
        ASSERT_EQ(r->n, 1);
        const PG3& g = r->l[0];
        // At least 24 distinct points and the repeated first one.
        EXPECT_GE(g.n, 25);
        EXPECT_EQ(g.p[0].x, g.p[g.n - 1].x);
        EXPECT_EQ(g.p[0].y, g.p[g.n - 1].y);
        for (int i = 0; i < g.n; i++) {
            EXPECT_NEAR(g.p[i].z, h, 1e-9);
            double rr = std::hypot(g.p[i].x - 0.1, g.p[i].y + 0.2);
            // The true circle at this height has radius sqrt(1 - 0.0961), about 0.951. Facets cut
            // inside the sphere, so the points may not lie beyond it, and 0.9 of it bounds how far
            // inside they may fall.
            EXPECT_LT(rr, std::sqrt(1 - h * h) + 1e-9);
            EXPECT_GT(rr, 0.9 * std::sqrt(1 - h * h));
        }
        PG3lpgfree(r);
    }
    PHphfree(&s);
    PHphfree(&plan);
    PHmorefree(&ms);
    PHmorefree(&mp);
}

TEST_F(PhBase, ChainingJoinsEndsInEveryDirection)
{
    // Covers the ways two chains can meet: end to start, end to end with the second reversed, and
    // start to start, where the chain grows at its front. The last case has an empty member, which
    // is skipped, and a gap of 1e-12 below the tolerance; the point already in the chain is kept,
    // so z is exactly 0.
    struct Cas {
        std::vector<std::vector<P3>> in;
        std::vector<P3> attendu;
    } cas[] = {
        {{{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {{{{0, 0, 0}, {1, 0, 0}}, {{2, 0, 0}, {1, 0, 0}}}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {{{{1, 0, 0}, {0, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}}, {{2, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
        {{{}, {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, 0, 1e-12}}},
         {{1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
    };
    for (const Cas& k : cas) {
        LPG3 in = PG3lpg0;
        for (auto& pts : k.in) {
            PG3 g = PG3pg0;
            for (P3 p : pts) PG3pgappend(p, &g);
            PG3lpgappend(&g, &in);
            PG3pgfree(&g);
        }
        LPG3 out;
        ASSERT_EQ(enchaine_pgs_carreaux(in, 1e-8, &out), 0);
        ASSERT_EQ(out.n, 1);
        ASSERT_EQ(out.l[0].n, (int)k.attendu.size());
        for (size_t i = 0; i < k.attendu.size(); i++) {
            EXPECT_EQ(out.l[0].p[i].x, k.attendu[i].x);
            EXPECT_EQ(out.l[0].p[i].z, k.attendu[i].z);
        }
        PG3lpgfree(&out);
        PG3lpgfree(&in);
    }
}

TEST_F(PhBase, NearestChainingHonoursItsThreshold)
{
    // The threshold is a squared distance and is itself allowed: a gap of 0.5 gives 0.25 and
    // joins, while 0.6 gives 0.36 and leaves two chains.
    for (double ecart : {0.5, 0.6}) {
        LPG3 in = PG3lpg0;
        PG3 a = pg3_de({{0, 0, 0}, {1, 0, 0}}), b = pg3_de({{1 + ecart, 0, 0}, {3, 0, 0}});
        PG3lpgappend(&a, &in);
        PG3lpgappend(&b, &in);
        LPG3 out;
        ASSERT_EQ(enchaine_pgs_carreaux_proche(in, 0.25, &out), 0);
        EXPECT_EQ(out.n, ecart == 0.5 ? 1 : 2);
        PG3lpgfree(&out);
        PG3lpgfree(&in);
        PG3pgfree(&a);
        PG3pgfree(&b);
    }
}

// ---- boundaries and merging ----

TEST_F(PhBase, EdgeCompressionSortsMergesAndMaps)
{
    PH_LEDGE le = PHledge0;
    // {3, 1} and {1, 3} are the same edge in opposite directions. Each edge is put with its
    // smaller vertex first, then sorted and merged, leaving {0, 2} and {1, 3}.
    for (PH_EDGE e : {PH_EDGE{3, 1}, PH_EDGE{1, 3}, PH_EDGE{0, 2}}) PHledgeappend(e, &le);
    LI map = Tli0;
    TliallocC(3, &map);
    int nb;
    ASSERT_EQ(PHledgecompress(&le, &nb, &map), 0);
    EXPECT_EQ(nb, 2);
    EXPECT_EQ(le.e[0].iv1, 0);
    EXPECT_EQ(le.e[0].iv2, 2);
    EXPECT_EQ(le.e[1].iv1, 1);
    EXPECT_EQ(le.e[1].iv2, 3);
    // The map gives for each old edge its new number counted from 1, negative if it was reversed:
    // the old {3, 1} becomes -2, a reversed second edge.
    EXPECT_EQ(std::vector<int>(map.l, map.l + 3), (std::vector<int>{-2, 2, 1}));
    PH_LEDGE vide = PHledge0;
    ASSERT_EQ(PHledgecompress(&vide, &nb, &map), 0);
    EXPECT_EQ(nb, 0);
    TlifreeC(&map);
    PHledgefree(&le);
}

TEST_F(PhBase, CleaningJoinsSeparateTriangles)
{
    // Each triangle has its own three vertices and edges, though (1,0,0) and (0,1,0) occur in
    // both. Merging takes 6 vertices to 4 and 6 edges to 5.
    PH ph;
    ASSERT_EQ(PHphalloc(2, 6, 6, &ph), 0);
    P3 v[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 6; i++) ph.lvert.p[i] = v[i];
    for (int t = 0; t < 2; t++) {
        LI l = Tli0;
        for (int k = 0; k < 3; k++) {
            ph.ledge.e[3 * t + k] = {3 * t + k, 3 * t + (k + 1) % 3};
            TliappendC(3 * t + k + 1, &l);
        }
        TlliappendC(&l, &ph.face[t]);
        TlifreeC(&l);
    }
    LI map = Tli0;
    // One entry for each of the six vertices, which is also the number of edges.
    TliallocC(6, &map);
    int nbv, nbe;
    ASSERT_EQ(PHcleanvertexedge(2, ph.face, tolmC, &map, &ph.lvert, &ph.ledge, &nbv, &nbe), 0);
    EXPECT_EQ(nbv, 4);
    EXPECT_EQ(nbe, 5);
    // Both triangles turn the same way, so they walk their common edge in opposite directions and
    // refer to it with opposite signs. Exactly one such pair must exist.
    int commun = 0;
    for (int a = 0; a < 3; a++)
        for (int b = 0; b < 3; b++)
            if (ph.face[0].l[0].l[a] == -ph.face[1].l[0].l[b]) commun++;
    EXPECT_EQ(commun, 1);
    TlifreeC(&map);
    PHphfree(&ph);
}

TEST_F(PhBase, BoundaryOfATriangleAndOfAClosedSolid)
{
    // The outline must come out counter-clockwise seen from above, whichever way the triangle
    // itself is wound.
    for (bool inverse : {false, true}) {
        PH t = inverse ? maillage({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 2, 1}}}) : triangle_seul();
        LPG3 b;
        ASSERT_EQ(PHphextractbound(t, &b), 0);
        ASSERT_EQ(b.n, 1);
        std::vector<double> xy;
        for (int i = 0; i < b.l[0].n; i++) {
            xy.push_back(b.l[0].p[i].x);
            xy.push_back(b.l[0].p[i].y);
        }
        EXPECT_EQ(xy, (std::vector<double>{0, 1, 0, 0, 1, 0, 0, 1}));
        PG3lpgfree(&b);
        PHphfree(&t);
    }
    // In a closed solid each edge belongs to two faces, so no edge is left for a boundary.
    PH tet = maillage({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                      {{{0, 2, 1}}, {{0, 1, 3}}, {{1, 2, 3}}, {{0, 3, 2}}});
    LPG3 b;
    ASSERT_EQ(PHphextractbound(tet, &b), 0);
    EXPECT_EQ(b.n, 0);
    PHphfree(&tet);
}

// An annulus of separate triangles, scrambled in order and orientation: two loops, the outer one
// counter-clockwise and the hole clockwise. Extra unused vertices push the vertex count past
// three per face.
TEST_F(PhBase, AnnulusGivesTwoOrientedLoops)
{
    const int n = 16;
    std::vector<std::array<P3, 3>> tris;
    // i % n makes the point after the last the very same as the first, so the ring closes without
    // a rounding gap.
    auto pt = [&](double r, int i) {
        double a = 2 * piC * (i % n) / n;
        return P3{r * std::cos(a), r * std::sin(a), 0.1 * std::sin(3 * a)};
    };
    for (int i = 0; i < n; i++) {
        tris.push_back({pt(1, i), pt(2, i), pt(2, i + 1)});
        tris.push_back({pt(1, i), pt(2, i + 1), pt(1, i + 1)});
    }
    std::mt19937 g(7);
    std::shuffle(tris.begin(), tris.end(), g);
    // The 32 triangles bring 96 vertices, already three per face; with these there are 296.
    const int extra = 200;
    int nf = (int)tris.size();
    PH ph;
    ASSERT_EQ(PHphalloc(nf, 3 * nf, 3 * nf + extra, &ph), 0);
    for (int t = 0; t < nf; t++) {
        // Exchanging two corners reverses the triangle, so neighbours disagree and the loops
        // cannot simply inherit an orientation from the faces.
        if (g() % 2) std::swap(tris[t][1], tris[t][2]);
        LI l = Tli0;
        for (int k = 0; k < 3; k++) {
            ph.lvert.p[3 * t + k] = tris[t][k];
            ph.ledge.e[3 * t + k] = {3 * t + k, 3 * t + (k + 1) % 3};
            TliappendC(3 * t + k + 1, &l);
        }
        TlliappendC(&l, &ph.face[t]);
        TlifreeC(&l);
    }
    // Placed from x = 10 on, well clear of the ring of radius 2, so that none merges with a used
    // vertex.
    for (int i = 0; i < extra; i++) ph.lvert.p[3 * nf + i] = {10.0 + i, 0, 0};
    LPG3 b;
    ASSERT_EQ(PHphextractbound(ph, &b), 0);
    ASSERT_EQ(b.n, 2);
    // The order of the loops is not assumed; the outer one is told by its area, about 12.2 against
    // 3.1 for the hole.
    int ext = std::fabs(aire_xy(b.l[0])) > std::fabs(aire_xy(b.l[1])) ? 0 : 1;
    EXPECT_GT(aire_xy(b.l[ext]), 0);
    EXPECT_LT(aire_xy(b.l[1 - ext]), 0);
    for (int k = 0; k < 2; k++) {
        // Sixteen points round each circle and the first one repeated.
        EXPECT_EQ(b.l[k].n, n + 1);
        EXPECT_EQ(b.l[k].p[0].x, b.l[k].p[n].x);
    }
    PG3lpgfree(&b);
    PHphfree(&ph);
}

// ---- containment through the buffer table ----

TEST_F(PhBase, PointInPolygonThroughTheBufferTable)
{
    PG2 sq = pg2_de({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    // Same codes as the direct containment test: 0 outside, 1 on the boundary, 2 inside. This call
    // takes just the point and the polygon, with no chain data to prepare.
    struct Cas {
        P2 q;
        int code;
    } cas[] = {{{0.5, 0.5}, 2}, {{2, 0.5}, 0}, {{1, 0.5}, 1}, {{0, 0}, 1}, {{0.5, 0}, 1}, {{-0.5, 0.5}, 0}};
    for (const Cas& k : cas) {
        int code = -7;
        ASSERT_EQ(PG2isptinpg_tam(k.q, sq, &code), 0);
        EXPECT_EQ(code, k.code) << k.q.x << " " << k.q.y;
    }
    PG2 petit = pg2_de({{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.4}, {0.2, 0.2}});
    PG2 loin = pg2_de({{5, 5}, {6, 5}, {6, 6}, {5, 5}});
    int code;
    // A whole set of points gets one code: 2 here with all of petit inside, 0 for loin, which lies
    // entirely outside.
    ASSERT_EQ(PG2isptsinpg_tam(petit, sq, &code), 0);
    EXPECT_EQ(code, 2);
    ASSERT_EQ(PG2isptsinpg_tam(loin, sq, &code), 0);
    EXPECT_EQ(code, 0);
    // An open chain does not close: every point counts as outside.
    PG2 ouvert = pg2_de({{0, 0}, {1, 0}, {1, 1}});
    ASSERT_EQ(PG2isptinpg_tam({0.9, 0.1}, ouvert, &code), 0);
    EXPECT_EQ(code, 0);
    for (PG2* p : {&sq, &petit, &loin, &ouvert}) PG2pgfree(p);
}

TEST_F(PhEpuise, BufferTableFailureIsReturned)
{
    PG2 sq = {1, 0, nullptr};
    // The 9 must survive, so a caller has to look at the return value before using the code.
    int code = 9;
    EXPECT_NE(PG2isptinpg_tam({0, 0}, sq, &code), 0);
    EXPECT_EQ(code, 9);
}
