// 3D and 2D polygons: storage, edits, geometry, cleaning, cutting and the convex sweep.
#include "tk_test.h"

namespace {

class PolyPolygons : public PolyBase {};

// Compares each coordinate within 1e-12 and carries on after a mismatch, so one run shows all the
// differing coordinates.
void egal3(P3 a, P3 b, const char* quoi)
{
    EXPECT_NEAR(a.x, b.x, 1e-12) << quoi;
    EXPECT_NEAR(a.y, b.y, 1e-12) << quoi;
    EXPECT_NEAR(a.z, b.z, 1e-12) << quoi;
}

// A block holds 50 points of 24 bytes, 1200 bytes in all. The polygon is filled to exactly one
// block, then pushed over the edge and back, to see that storage follows the count while close
// survives the moves.
TEST_F(PolyPolygons, StorageEditsAndCloseFlag)
{
    PG3 pg = PG3pg0;
    for (int i = 0; i < 49; i++) PG3pgappend(P3{(double)i, 0, 0}, &pg);
    PG3pgappend(pg.p[0], &pg);
    pg.close = 1;
    EXPECT_EQ(usage(), 1200);
    ASSERT_EQ(PG3pgappend(P3{9, 9, 9}, &pg), 0);
    EXPECT_EQ(usage(), 2400);
    EXPECT_EQ(pg.close, 1) << "a move keeps close";
    // Index 50 is the 51st point, so removing it hands the second block back.
    PG3pgextract(50, &pg);
    EXPECT_EQ(usage(), 1200);
    EXPECT_EQ(PG3pginsert(51, P3{}, &pg), -1);
    PG3 src = PG3pg0;
    for (int i = 0; i < 60; i++) PG3pgappend(P3{1, 1, 1}, &src);
    // 50 and 60 points make 110, and close remains that of the destination.
    ASSERT_EQ(PG3pgconcat(src, &pg), 0);
    EXPECT_EQ(pg.n, 110);
    EXPECT_EQ(pg.close, 1);
    PG3pgfree(&pg);
    PG3pgfree(&src);
    EXPECT_EQ(PG3pgfree(nullptr), 0);

    PG3 a = pg3_de({{1, 2, 3}}), b = PG3pg0;
    PG3pgalloc(0, &a);
    EXPECT_EQ(a.n, 0);
    EXPECT_NE(a.p, nullptr) << "alloc(0) keeps the pointer";
    // The count is restored by hand so that the stored point can be read and later freed.
    a.n = 1;
    // Mode 0 rotates the coordinates, (1,2,3) to (2,3,1); mode 1 exchanges y and z, (2,3,1) to
    // (2,1,3).
    PG3pgswap(0, &a);
    egal3(a.p[0], P3{2, 3, 1}, "swap 0");
    PG3pgswap(1, &a);
    egal3(a.p[0], P3{2, 1, 3}, "swap 1");
    PG3pgfree(&a);

    // Shift rotates a closed polygon; an open one is left alone.
    PG3 sq = pg3_de({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 0, 0}}, 1);
    // The rotation covers all five stored points, the repeated one included: 0 1 2 3 0 becomes 2 3
    // 0 0 1. First and last point therefore differ afterwards.
    ASSERT_EQ(PG3pgshift(2, &sq), 0);
    double attendu[] = {2, 3, 0, 0, 1};
    for (int i = 0; i < 5; i++) EXPECT_EQ(sq.p[i].x, attendu[i]);
    sq.close = 0;
    PG3pgshift(1, &sq);
    EXPECT_EQ(sq.p[0].x, 2);
    PG3pginvert(&sq);
    EXPECT_EQ(sq.p[0].x, 1);
    sq.close = 1;
    ASSERT_EQ(PG3pgduplic(sq, &b), 0);
    EXPECT_EQ(b.close, 1);
    EXPECT_NE(b.p, sq.p);
    PG3pgfree(&b);
    PG3pgfree(&sq);
    EXPECT_EQ(PG3pgfindfax(P3{}, P3{}, PG3pg0), -1);

    // The target holds a stale count and an address on the stack, so duplicating an empty polygon
    // must overwrite the fields without touching the old pointer.
    PG2 e = PG2pg0, d = {0, 3, reinterpret_cast<P2*>(&e)};
    PG2 vide = {1, 0, nullptr};
    PG2pgduplic(vide, &d);
    EXPECT_EQ(d.n, 0);
    EXPECT_EQ(d.close, 1);
    PG2 aa = pg2_de({{1, 1}, {1, 1}});
    PG2pgshift(1, &aa);
    EXPECT_EQ(xy(aa), (std::vector<double>{1, 1, 1, 1}));
    PG2pgfree(&aa);
}

TEST_F(PolyPolygons, Geometry)
{
    // The centre is the mean of the stored points, the repeated corner counted twice: x = (0 + 1 +
    // 1 + 0 + 0) / 5 = 0.4.
    PG3 sq = pg3_de({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    P3 c, nm;
    PG3pgplane(sq, &c, &nm);
    egal3(c, P3{0.4, 0.4, 0}, "centre");
    egal3(nm, P3{0, 0, 1}, "normal");
    // Reversing the walk must not flip the normal, which points up for both directions.
    PG3pginvert(&sq);
    PG3pgplane(sq, &c, &nm);
    egal3(nm, P3{0, 0, 1}, "clockwise normal");
    PG3pgfree(&sq);
    PG3 ligne = pg3_de({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    PG3pgplane(ligne, &c, &nm);
    // Points in line define no plane, and the result is a zero vector rather than a division by a
    // zero length.
    egal3(nm, P3{0, 0, 0}, "collinear");
    PG3pgfree(&ligne);

    // The segments measure 5 and 12, so the total is 17 and the parameters are 0, 5/17 and 1.
    PG3 pl = pg3_de({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
    double lg;
    PG3pglength(pl, &lg);
    EXPECT_DOUBLE_EQ(lg, 17);
    LD par = Tld0;
    ASSERT_EQ(PG3pgarclenpar(pl, &par), 0);
    EXPECT_DOUBLE_EQ(par.l[1], 5.0 / 17);
    EXPECT_EQ(par.l[2], 1);
    Tldfree(&par);
    PG3pgfree(&pl);

    PG3 p3 = pg3_de({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}});
    // Parameters of the three vertices, matching the lengths 1 and 3. For s = 0.5 the second
    // segment applies, a third of the way along: (0.5 - 0.25) / 0.75, which gives y = 1. Values
    // outside 0 to 1 are held at the end points.
    LD t = Tld0;
    for (double v : {0.0, 0.25, 1.0}) Tldappend(v, &t);
    P3 q;
    PG3pgarclenpos(p3, t, 0.5, &q);
    egal3(q, P3{1, 1, 0}, "s = 0.5");
    PG3pgarclenpos(p3, t, -1, &q);
    egal3(q, P3{0, 0, 0}, "s < 0");
    PG3pgarclenpos(p3, t, 2, &q);
    egal3(q, P3{1, 3, 0}, "s > 1");
    Tldfree(&t);
    PG3pgfree(&p3);

    // i1 and i2 are the ends of the nearest segment when the foot falls between them; both name
    // the same vertex when that vertex is nearest.
    struct Cas {
        P3 q;
        int i1, i2;
        double d2;
        P3 pt;
    } cas[] = {{{0.5, 1, 0}, 0, 1, 1, {0.5, 0, 0}}, {{-1, 0, 0}, 0, 0, 1, {0, 0, 0}}};
    PG3 seg = pg3_de({{0, 0, 0}, {1, 0, 0}});
    for (auto& k : cas) {
        double d2;
        int i1, i2;
        P3 pt;
        PG3pgprjpt(k.q, seg, &d2, &i1, &i2, &pt);
        EXPECT_EQ(i1, k.i1);
        EXPECT_EQ(i2, k.i2);
        EXPECT_DOUBLE_EQ(d2, k.d2);
        egal3(pt, k.pt, "nearest");
    }
    double d2;
    int i1, i2;
    // At 1999 from the nearest end nothing is found: i1 is -1 and the point keeps the 7s set here.
    P3 pt{7, 7, 7};
    PG3pgprjpt(P3{2000, 0, 0}, seg, &d2, &i1, &i2, &pt);
    EXPECT_EQ(i1, -1);
    EXPECT_EQ(pt.x, 7);
    // Squared distances to the segment proper: beyond the end (1,0,0) it is 1 + 1 = 2. When both
    // ends coincide, it is the distance to that point, 9 + 16 = 25.
    EXPECT_DOUBLE_EQ(sqrdist_pt_seg(P3{2, 1, 0}, P3{0, 0, 0}, P3{1, 0, 0}), 2);
    EXPECT_DOUBLE_EQ(sqrdist_pt_seg(P3{0.5, 1, 0}, P3{0, 0, 0}, P3{1, 0, 0}), 1);
    EXPECT_DOUBLE_EQ(sqrdist_pt_seg(P3{0, 3, 4}, P3{0, 0, 0}, P3{0, 0, 0}), 25);
    PG3pgfree(&seg);

    PG3 cinq = pg3_de({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    // Split index, then the sizes of both parts. The first part takes the points up to and
    // including the index and the second takes the rest, with no point shared. Index 4 leaves the
    // second part empty; index 5 is out of range and gives two empty parts, still with return
    // value 0.
    int tailles[][3] = {{1, 2, 3}, {4, 5, 0}, {5, 0, 0}};
    for (auto& k : tailles) {
        PG3 a, b;
        ASSERT_EQ(PG3pgsplit(cinq, k[0], &a, &b), 0);
        EXPECT_EQ(a.n, k[1]);
        EXPECT_EQ(b.n, k[2]);
        PG3pgfree(&a);
        PG3pgfree(&b);
    }
    PG3pgfree(&cinq);

    PG3 deux = pg3_de({{0, 2, 0}, {1, 0, 3}}), smin, smax;
    P3 bmin, bmax;
    // One box per segment, whose corners mix coordinates of both ends: (0,2,0) and (1,0,3) give
    // (0,0,0) and (1,2,3).
    ASSERT_EQ(PG3pgsegbox(deux, &smin, &smax, &bmin, &bmax), 0);
    egal3(smin.p[0], P3{0, 0, 0}, "segment minimum");
    egal3(smax.p[0], P3{1, 2, 3}, "segment maximum");
    PG3pgfree(&smin);
    PG3pgfree(&smax);
    PG3pgfree(&deux);

    PG3 cp = pg3_de({{1, 0, 0}, {0, 0, 0}, {1.005, 0, 0}});
    LI map = Tli0;
    Tlialloc(3, &map);
    int nb;
    // Sorts the points and merges those within the tolerance, so 1.005 joins 1. map must have room
    // for one entry per original point and gives its new index: 1, 0, 1.
    ASSERT_EQ(PG3pgcompress(0.01, &nb, &cp, &map), 0);
    EXPECT_EQ(nb, 2);
    EXPECT_EQ(cp.p[0].x, 0);
    EXPECT_EQ(cp.p[1].x, 1);
    EXPECT_EQ(std::vector<int>(map.l, map.l + 3), (std::vector<int>{1, 0, 1}));
    Tlifree(&map);
    PG3pgfree(&cp);
}

std::vector<double> xs(const PG3& pg)
{
    std::vector<double> v;
    for (int i = 0; i < pg.n; i++) {
        v.push_back(pg.p[i].x);
        v.push_back(pg.p[i].y);
    }
    return v;
}

TEST_F(PolyPolygons, CleaningOnOrdinaryAndDegenerateInput)
{
    struct Cas {
        const char* quoi;
        // Owned storage, released through the copy made in the loop, so a case can be run just
        // once.
        PG3 pg;
        std::vector<double> attendu;  // x y of the kept points
    };
    // The tolerance is 0.1, so (1, 0.05) goes, being 0.05 from the chord between its neighbours. A
    // loop that runs out and back keeps its far point (2,0), and four equal points shrink to two
    // rather than to one or none.
    std::vector<Cas> cas = {
        {"distance", pg3_de({{0, 0, 0}, {1, 0.05, 0}, {2, 0, 0}, {3, 1, 0}}), {0, 0, 2, 0, 3, 1}},
        {"collinear run", pg3_de({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}), {0, 0, 4, 0}},
        {"repeated points", pg3_de({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}}),
         {0, 0, 1, 0, 1, 1}},
        {"zero-area loop", pg3_de({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 1), {0, 0, 2, 0, 0, 0}},
        {"all one point", pg3_de({{5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0}}), {5, 5, 5, 5}},
    };
    for (auto& c : cas) {
        // A shallow copy: cleaning may replace the storage, so c.pg must not be used afterwards.
        PG3 pg = c.pg;
        int close = pg.close;
        ASSERT_EQ(PG3pgclean(&pg, 0.1), 0) << c.quoi;
        EXPECT_EQ(xs(pg), c.attendu) << c.quoi;
        EXPECT_EQ(pg.close, close) << c.quoi;
        PG3pgfree(&pg);
    }
    PG3 a = pg3_de({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}}), r;
    // Leaves its input alone and writes a new polygon, which is why a is freed separately.
    ASSERT_EQ(PG3pgcleana(a, 0.1, &r), 0);
    EXPECT_EQ(xs(r), (std::vector<double>{0, 0, 1, 0, 1, 1}));
    PG3pgfree(&r);
    PG3 ac;
    PG3pgduplicC(a, &ac);
    // Freed before the usage check, so that the exact copy is all that remains counted: 3 points
    // of 24 bytes.
    PG3pgfree(&a);
    ASSERT_EQ(PG3pgcleanC(&ac, 0.1), 0);
    EXPECT_EQ(xs(ac), (std::vector<double>{0, 0, 1, 0, 1, 1}));
    EXPECT_EQ(usage(), 3 * 24) << "exact storage";
    PG3pgfreeC(&ac);
    PG3 two = pg3_de({{0, 0, 0}, {1, 0, 0}});
    ASSERT_EQ(PG3pgcleand(two, 0.1, &r), 0);
    EXPECT_EQ(r.n, 2);
    PG3pgfree(&r);
    PG3pgfree(&two);
}

TEST_F(PolyPolygons, TurningValuesSharpVerticesAndCut)
{
    // On this diamond y turns at (1,0) and (1,2), both with x = 1, and x turns at (2,1) and (0,1),
    // both with y = 1. That is why each list holds nothing but ones.
    PG3 d = pg3_de({{0, 1, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}}, 1);
    LD x, y;
    ASSERT_EQ(PG3pgextrimaxy(d, &x, &y), 0);
    EXPECT_EQ(std::vector<double>(x.l, x.l + x.n), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(std::vector<double>(y.l, y.l + y.n), (std::vector<double>{1, 1, 1, 1}));
    Tldfree(&x);
    Tldfree(&y);
    PG3pgfree(&d);

    // A staircase with right angles at vertices 1 and 2. They count as sharp at a threshold of 0.5
    // and no longer at 2.
    PG3 z = pg3_de({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
    LI m;
    marquer_ang_vif_polygone(z, 0.5, &m);
    EXPECT_EQ(std::vector<int>(m.l, m.l + m.n), (std::vector<int>{1, 2}));
    Tlifree(&m);
    marquer_ang_vif_polygone(z, 2, &m);
    EXPECT_EQ(m.n, 0);
    LPG3 pieces;
    ASSERT_EQ(decoupe_polygone(z, 0.5, &pieces), 0);
    // Two marked vertices give three pieces, and each cut vertex belongs to both of its
    // neighbours: (1,0) ends the first piece and (1,1) starts the last.
    ASSERT_EQ(pieces.n, 3);
    EXPECT_EQ(xs(pieces.l[0]), (std::vector<double>{0, 0, 1, 0}));
    EXPECT_EQ(xs(pieces.l[2]), (std::vector<double>{1, 1, 2, 1}));
    PG3lpgfree(&pieces);
    PG3pgfree(&z);
    // A vertex beside a zero-length segment is never sharp.
    PG3 rep = pg3_de({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    marquer_ang_vif_polygone(rep, 0.5, &m);
    EXPECT_EQ(m.n, 0);
    PG3pgfree(&rep);
}

TEST_F(PolyPolygons, SweepOfConvexPolygons)
{
    // The result is the trailing side of the outline where it was plus the leading side moved by
    // d, closed by repeating its first point. The unit square moved by (1,0) covers x from 0 to 2.
    // A polygon without area, or a zero displacement, returns 1.
    struct Cas {
        std::vector<P2> pts;
        P2 d;
        int r;
        std::vector<double> attendu;
    } cas[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {1, 0}, 0, {1, 1, 0, 1, 0, 0, 1, 0, 2, 0, 2, 1, 1, 1}},
        {{{0, 0}, {2, 0}, {1, 1}, {0, 0}}, {0, -1}, 0, {2, 0, 1, 1, 0, 0, 0, -1, 2, -1, 2, 0}},
        {{{0, 0}, {1, 0}, {0, 0}}, {1, 0}, 1, {}},
        {{{0, 0}, {1, 1}, {2, 2}, {0, 0}}, {1, 0}, 1, {}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {0, 0}, 1, {}},
    };
    for (auto& c : cas) {
        PG2 pg = PG2pg0;
        for (P2 p : c.pts) PG2pgappend(p, &pg);
        pg.close = 1;
        PG2 r;
        EXPECT_EQ(PG2pgsweep(pg, c.d, &r), c.r);
        // Read after the failing cases too, so PG2pgsweep has to set r to an empty polygon even
        // when it returns 1.
        EXPECT_EQ(xy(r), c.attendu);
        PG2pgfree(&r);
        PG2pgfree(&pg);
    }
}

class PolyPolygonsEpuise : public PolyEpuise {};

TEST_F(PolyPolygonsEpuise, FailedAppendsAreReportedNotTruncated)
{
    // Inputs live on the stack because tracked storage cannot be had here; the failures then come
    // from the functions under test.
    P2 sq[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    PG2 pg = {1, 5, sq}, r;
    EXPECT_EQ(PG2pgsweep(pg, P2{1, 0}, &r), -12350);
    EXPECT_EQ(r.n, 0);
    P3 z[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}};
    LI m;
    EXPECT_EQ(marquer_ang_vif_polygone(PG3{0, 4, z}, 0.5, &m), -12350);
    EXPECT_EQ(m.n, 0);
    LPG3 pieces;
    EXPECT_EQ(decoupe_polygone(PG3{0, 4, z}, 0.5, &pieces), -12350);
    PG3 pz = {0, 4, z};
    // Cleaning in place may replace the points only once the new ones exist, so the old pointer
    // must survive the failure.
    EXPECT_EQ(PG3pgclean(&pz, 0.1), -12350);
    EXPECT_EQ(pz.p, z) << "the polygon is kept";
}

}  // namespace
