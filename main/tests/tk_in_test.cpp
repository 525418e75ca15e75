// 2D containment, orientation, plane primitives and segment intersection; pointer and patch lists.
#include <algorithm>
#include <random>

#include "tk_test.h"

namespace {

class PolyContain : public PolyBase {};

// Chain data of a polygon cut at the given ends (the last one must be n).
struct Chaines {
    // One entry per chain: cmin and cmax hold the corners of the chain's box, and fins holds its
    // exclusive end index. The entries at a given position in the three lists belong together.
    PG2 cmin = PG2pg0, cmax = PG2pg0;
    LI fins = Tli0;
    // The whole polygon's box starts inverted, so the first chain's corners replace both values in
    // the min and max below.
    P2 bmin{1e300, 1e300}, bmax{-1e300, -1e300};
    // Chain k covers the vertices from the previous end up to, but not including, ends[k]; the
    // ends must rise strictly. With ends {3, 5}, the diamond (2,1) (1,2) (0,1) (1,0) (2,1) gives
    // the boxes (0,1)-(2,2) and (1,0)-(2,1). The edge joining vertex 2 to vertex 3 belongs to
    // neither vertex range, so the containment code has to deal with edges that bridge two chains.
    Chaines(const PG2& pg, std::vector<int> ends)
    {
        int deb = 0;
        for (int e : ends) {
            // An end equal to the previous one would leave this box inverted, since the vertex
            // loop would not run.
            P2 lo{1e300, 1e300}, hi{-1e300, -1e300};
            for (int i = deb; i < e; i++) {
                lo = {std::min(lo.x, pg.p[i].x), std::min(lo.y, pg.p[i].y)};
                hi = {std::max(hi.x, pg.p[i].x), std::max(hi.y, pg.p[i].y)};
            }
            PG2pgappend(lo, &cmin);
            PG2pgappend(hi, &cmax);
            Tliappend(e, &fins);
            bmin = {std::min(bmin.x, lo.x), std::min(bmin.y, lo.y)};
            bmax = {std::max(bmax.x, hi.x), std::max(bmax.y, hi.y)};
            deb = e;
        }
    }
    // The three lists are owned here. A copy of the struct would share their storage and free it a
    // second time, so hand it on by reference. The polygon itself stays with the caller.
    ~Chaines()
    {
        PG2pgfree(&cmin);
        PG2pgfree(&cmax);
        Tlifree(&fins);
    }
    // Needs the same polygon as the constructor, because fins holds indexes into its points.
    int code(PG2& pg, P2 q)
    {
        // No case expects -9, so a call that forgets to write its result shows up as a mismatch.
        int c = -9;
        PG2isptinpg(&q, &pg, &cmin, &cmax, &fins, &bmin, &bmax, &c);
        return c;
    }
};

TEST_F(PolyContain, PointsAgainstSmallPolygons)
{
    // Codes are 0 outside, 1 on the boundary and 2 inside. The diamond is queried at (1,1), level
    // with its vertices (2,1) and (0,1), from two starting vertices and once cut into two chains,
    // and each time must give 2. The flat loop (0,0) (1,0) (0,0) encloses nothing, so a point on
    // it gives 1 and a point above it 0.
    struct Cas {
        std::vector<P2> pg;
        std::vector<int> fins;
        P2 q;
        int code;
    } cas[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {5}, {0.5, 0.5}, 2},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {5}, {2, 0.5}, 0},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {5}, {1, 0.5}, 1},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {5}, {0, 0}, 1},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {5}, {0.5, 0}, 1},
        {{{0, 0}, {2, 1}, {0, 2}, {0, 0}}, {4}, {0.5, 1}, 2},
        {{{0, 0}, {2, 1}, {0, 2}, {0, 0}}, {4}, {3, 1}, 0},
        {{{1, 0}, {2, 1}, {1, 2}, {0, 1}, {1, 0}}, {5}, {1, 0.5}, 2},
        {{{2, 1}, {1, 2}, {0, 1}, {1, 0}, {2, 1}}, {5}, {1, 1}, 2},
        {{{2, 1}, {1, 2}, {0, 1}, {1, 0}, {2, 1}}, {3, 5}, {1, 1}, 2},
        {{{0, 0}, {1, 0}, {0, 0}}, {3}, {0.5, 0}, 1},
        {{{0, 0}, {1, 0}, {0, 0}}, {3}, {0.5, 0.5}, 0},
    };
    for (auto& c : cas) {
        PG2 pg = PG2pg0;
        for (P2 p : c.pg) PG2pgappend(p, &pg);
        pg.close = 1;
        // Built once the points are all in place, because the constructor reads them to compute
        // the boxes.
        Chaines ch(pg, c.fins);
        EXPECT_EQ(ch.code(pg, c.q), c.code) << c.q.x << " " << c.q.y;
        PG2pgfree(&pg);
    }
}

// Plain crossing-number test, for points away from the boundary.
int croisements(const PG2& pg, P2 q)
{
    bool dedans = false;
    for (int i = 1; i < pg.n; i++) {
        P2 a = pg.p[i - 1], b = pg.p[i];
        // An end exactly at q.y counts as not above, so a vertex shared by two edges is not
        // counted twice when the outline passes through that level. The same test skips horizontal
        // edges, which keeps the divisor b.y - a.y away from zero.
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y)) dedans = !dedans;
    }
    return dedans ? 2 : 0;
}

// Keeps the smallest squared distance over the edges and takes the root once at the end. As above,
// the closing edge exists only if the first point is repeated.
double dist_bord(const PG2& pg, P2 q)
{
    double d = 1e300;
    for (int i = 1; i < pg.n; i++) d = std::min(d, sqrdist_pt_seg2d(q, pg.p[i - 1], pg.p[i]));
    return std::sqrt(d);
}

// Three answers are compared for each query: the polygon as one chain, the same polygon cut at
// random, and the crossing count. The cut must never change the code. The fixed seed lets a
// failing polygon be met again.
TEST_F(PolyContain, RandomPolygonsCutIntoRandomChainsAgreeWithTheWholeAndWithCrossings)
{
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> u(0, 1);
    for (int essai = 0; essai < 200; essai++) {
        // Between 3 and 122 vertices, since u stays below 1.
        int n = 3 + (int)(u(rng) * 120);
        std::vector<double> ang(n);
        for (double& a : ang) a = u(rng) * 2 * M_PI;
        // Sorted angles take the vertices once round the origin instead of jumping across it at
        // random.
        std::sort(ang.begin(), ang.end());
        PG2 pg = PG2pg0;
        for (int i = 0; i < n; i++) {
            double r = 0.3 + u(rng);
            // Some vertices land on a common grid level, so the ray meets them exactly.
            double y = r * std::sin(ang[i]);
            // Rounds to a multiple of 0.25, for example 0.61 to 0.5. Quarters are exact in binary,
            // so a query rounded the same way has exactly the same y as the vertex.
            if (u(rng) < 0.3) y = std::round(y * 4) / 4;
            PG2pgappend(P2{r * std::cos(ang[i]), y}, &pg);
        }
        // The repeated first point makes the closing edge an ordinary one, and from here pg.n is n
        // + 1.
        PG2pgappend(pg.p[0], &pg);
        pg.close = 1;
        Chaines entier(pg, {pg.n});
        std::vector<int> fins;
        // Cuts start at 1 and stop before pg.n, which is added once afterwards, so no chain is
        // empty. Neighbouring cuts such as 4 and 5 do give chains of a single vertex.
        for (int i = 1; i < pg.n; i++)
            if (u(rng) < 0.15) fins.push_back(i);
        fins.push_back(pg.n);
        Chaines coupe(pg, fins);
        for (int k = 0; k < 60; k++) {
            // Covers -1.5 to 1.5, a little more than the largest radius of 1.3, so both inside and
            // outside points turn up.
            P2 q{u(rng) * 3 - 1.5, u(rng) * 3 - 1.5};
            if (k % 3 == 0) q.y = std::round(q.y * 4) / 4;  // level with vertices
            int a = entier.code(pg, q), b = coupe.code(pg, q);
            ASSERT_EQ(a, b) << "essai " << essai << " point " << q.x << " " << q.y;
            // Within 1e-6 of an edge the containment code may answer 1, which the crossing count
            // cannot, so the two are compared only further away.
            if (dist_bord(pg, q) > 1e-6) {
                ASSERT_EQ(a, croisements(pg, q)) << "essai " << essai;
            }
        }
        // Vertices themselves lie on the boundary.
        for (int i = 0; i < pg.n; i += 7) EXPECT_EQ(coupe.code(pg, pg.p[i]), 1);
        PG2pgfree(&pg);
    }
}

// The outer square is 10 wide and the hole covers 4 to 6 on both axes. Inside both polygons counts
// as outside, so (5,5) gives 0, (2,2) gives 2, and (4,5) on the hole's edge gives 1.
TEST_F(PolyContain, HolesAndPolygonsInPolygons)
{
    PG2 ext = pg2_de({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    PG2 trou = pg2_de({{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}});
    Chaines ce(ext, {5}), ct(trou, {5});
    // Parallel lists: position k in l, mins, maxs, fins, bmin and bmax describes polygon k, so
    // each must be filled in the same order.
    LPG2 l = PG2lpg0, mins = PG2lpg0, maxs = PG2lpg0;
    PG2lpgappend(&ext, &l);
    PG2lpgappend(&trou, &l);
    PG2lpgappend(&ce.cmin, &mins);
    PG2lpgappend(&ct.cmin, &mins);
    PG2lpgappend(&ce.cmax, &maxs);
    PG2lpgappend(&ct.cmax, &maxs);
    LLI fins = Tlli0;
    Tlliappend(&ce.fins, &fins);
    Tlliappend(&ct.fins, &fins);
    // These are used as plain lists of corners, one point per polygon, and not as outlines.
    PG2 bmin = pg2_de({ce.bmin, ct.bmin}, 0), bmax = pg2_de({ce.bmax, ct.bmax}, 0);
    struct Cas {
        P2 q;
        int code;
    } cas[] = {{{5, 5}, 0}, {{4, 5}, 1}, {{2, 2}, 2}, {{20, 2}, 0}, {{0, 5}, 1}};
    for (auto& c : cas) {
        int code;
        PG2isptinlpg(&c.q, &l, &mins, &maxs, &fins, &bmin, &bmax, &code);
        EXPECT_EQ(code, c.code) << c.q.x << " " << c.q.y;
    }
    int code;
    // Polygon in polygon uses the same scale: the hole within the outer square gives 2, the outer
    // square within the hole gives 0, and a polygon against itself gives 1.
    PG2ispginpg(&trou, &ct.cmin, &ct.cmax, &ct.fins, &ct.bmin, &ct.bmax, &ext, &ce.cmin, &ce.cmax, &ce.fins,
                &ce.bmin, &ce.bmax, 0, &code);
    EXPECT_EQ(code, 2);
    PG2ispginpg(&ext, &ce.cmin, &ce.cmax, &ce.fins, &ce.bmin, &ce.bmax, &trou, &ct.cmin, &ct.cmax, &ct.fins,
                &ct.bmin, &ct.bmax, 1, &code);
    EXPECT_EQ(code, 0);
    PG2ispginpg(&ext, &ce.cmin, &ce.cmax, &ce.fins, &ce.bmin, &ce.bmax, &ext, &ce.cmin, &ce.cmax, &ce.fins,
                &ce.bmin, &ce.bmax, 1, &code);
    EXPECT_EQ(code, 1);
    // The lists are released apart from ext and trou, and ce and ct still free their own chain
    // data when the test ends.
    PG2lpgfree(&l);
    PG2lpgfree(&mins);
    PG2lpgfree(&maxs);
    Tllifree(&fins);
    PG2pgfree(&bmin);
    PG2pgfree(&bmax);
    PG2pgfree(&ext);
    PG2pgfree(&trou);
}

// The two functions agree on ordinary loops: 0 with orientation 1 for counter-clockwise, 1 with -1
// for clockwise. They differ on degenerate ones, which is why the table has a pair of columns for
// each.
TEST_F(PolyContain, OrientationOnOrdinaryAndDegenerateInput)
{
    struct Cas {
        const char* quoi;
        std::vector<P2> pts;
        int r, o, r1, o1;
    } cas[] = {
        {"ccw square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 0, 1, 0, 1},
        {"cw square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1, -1, 1, -1},
        {"ccw with repeated points", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}, {0, 0}}, 0, 1, 0, 1},
        {"ccw with a collinear run", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}, {0, 0}}, 0, 1, 0, 1},
        // By turning, a loop that runs out and back sums two half turns: counter-clockwise.
        {"zero-area loop", {{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 0}}, 1, -1, 0, 1},
        {"all one point", {{2, 2}, {2, 2}, {2, 2}, {2, 2}}, 1, -1, 1, 0},
    };
    for (auto& c : cas) {
        // Borrows the vector's storage, so this polygon must not be passed to PG2pgfree.
        PG2 pg = {1, (int)c.pts.size(), c.pts.data()};
        int o = 7, o1 = 7;
        EXPECT_EQ(PG2ispgtrigo(pg, &o), c.r) << c.quoi;
        EXPECT_EQ(o, c.o) << c.quoi;
        EXPECT_EQ(PG2ispgtrigo1(pg, &o1), c.r1) << c.quoi;
        EXPECT_EQ(o1, c.o1) << c.quoi;
    }
    // Two points are too few for an orientation: both calls return -1 and leave the output at 7.
    P2 deux[] = {{0, 0}, {1, 1}};
    int o = 7;
    EXPECT_EQ(PG2ispgtrigo(PG2{1, 2, deux}, &o), -1);
    EXPECT_EQ(PG2ispgtrigo1(PG2{1, 2, deux}, &o), -1);
    EXPECT_EQ(o, 7);
    const double pi = piC;
    // Angles run counter-clockwise from the x axis and stay positive, so (0,-1) gives 3 pi / 2 and
    // not -pi / 2. The zero vector gives that same value.
    struct Ang {
        P2 v;
        double a;
    } angs[] = {{{0, 1}, pi / 2}, {{0, -1}, 3 * pi / 2}, {{0, 0}, 3 * pi / 2}, {{-1, 0}, pi}, {{1, -1}, 7 * pi / 4}};
    for (auto& a : angs) EXPECT_NEAR(G2angvc(a.v), a.a, 1e-12);
    // Going from (0,1) to (1,0) is a quarter turn clockwise, hence three quarters when measured
    // counter-clockwise.
    EXPECT_NEAR(G2ang2vc360(P2{0, 1}, P2{1, 0}), 3 * pi / 2, 1e-12);
}

class PolyG2 : public PolyBase {};

TEST_F(PolyG2, SegmentIntersectionClassification)
{
    // Type 0 is no contact and 1 a single point, including collinear segments that touch end to
    // end. Collinear overlaps give 5 when partial, 7 when b lies within a and 2 when a lies within
    // b. p1 and p2 place the contact on each segment: 1 between the ends, 2 at the first end, 3 at
    // the second. Outside type 1 the point is expected to be (0,0).
    struct Cas {
        S2 a, b;
        int type, p1, p2;
        P2 pt;
    } cas[] = {
        {{{0, 0}, {2, 0}}, {{1, -1}, {1, 1}}, 1, 1, 1, {1, 0}},
        {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, 1, 3, 2, {1, 0}},
        {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, 0, 0, 0, {0, 0}},
        {{{0, 0}, {2, 2}}, {{1, 0}, {3, 2}}, 0, 0, 0, {0, 0}},
        {{{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, 5, 1, 1, {0, 0}},
        {{{0, 0}, {3, 0}}, {{1, 0}, {2, 0}}, 7, 1, 1, {0, 0}},
        {{{1, 0}, {2, 0}}, {{0, 0}, {3, 0}}, 2, 1, 1, {0, 0}},
        {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, 1, 3, 2, {1, 0}},
    };
    for (auto& c : cas) {
        P2 pt;
        int p1, p2, t;
        G2inter_segseg(c.a, c.b, &pt, &p1, &p2, &t);
        EXPECT_EQ(t, c.type) << c.a.a.x << "," << c.a.a.y << " " << c.b.a.x << "," << c.b.a.y;
        EXPECT_EQ(p1, c.p1);
        EXPECT_EQ(p2, c.p2);
        EXPECT_EQ(pt.x, c.pt.x);
        EXPECT_EQ(pt.y, c.pt.y);
        // The edge version must classify the same segments alike; apart from the two ends, the
        // edge fields stay zero.
        Edge e1{}, e2{};
        e1.deb = c.a.a;
        e1.fin = c.a.b;
        e2.deb = c.b.a;
        e2.fin = c.b.b;
        int q1, q2, u;
        G2Weiler_pntint2seg(&e1, &e2, &pt, &q1, &q2, &u);
        EXPECT_EQ(u, c.type);
        EXPECT_EQ(q1, c.p1);
    }
    P2 v;
    // Points 1e-5 apart already count as the same point, so no direction is given for them.
    EXPECT_EQ(G2vect2pt(P2{0, 0}, P2{1e-5, 0}, &v), -1);
    EXPECT_EQ(G2test2pt(P2{0, 0}, P2{1e-5, 0}), 0);
    int code;
    // Position codes match those of the intersection, with 0 for a point off the segment: (0,0) is
    // the first end and gives 2, (1,0) the second and gives 3.
    struct Ap {
        P2 q;
        int code;
    } aps[] = {{{0.5, 0}, 1}, {{0, 0}, 2}, {{1, 0}, 3}, {{2, 0}, 0}};
    for (auto& a : aps) {
        G2appart_seg(a.q, S2{{0, 0}, {1, 0}}, &code);
        EXPECT_EQ(code, a.code);
    }
    // Gives 1 for a clockwise turn; a left turn and three points in line both give 0.
    EXPECT_EQ(G2pdvct3pt(P2{0, 0}, P2{1, 0}, P2{1, -1}), 1);
    EXPECT_EQ(G2pdvct3pt(P2{0, 0}, P2{1, 0}, P2{1, 1}), 0);
    EXPECT_EQ(G2pdvct3pt(P2{0, 0}, P2{1, 0}, P2{2, 0}), 0);
    // The foot at x = 5 lies beyond the segment, whose own squared distance would be 16 + 1 = 17.
    EXPECT_DOUBLE_EQ(G2sqrdist_pt_seg(P2{5, 1}, S2{{0, 0}, {1, 0}}), 1) << "the infinite line";
}

class PolyPtrLists : public PolyBase {};

// Builds a contour in tracked storage with v as the one member of reg. Since mallocC returns raw
// memory, reg has to be emptied before Tliappend reads it. The caller owns the result until a list
// that frees its members takes it over.
Contour* contour(int v)
{
    Contour* c = static_cast<Contour*>(mallocC(sizeof(Contour)));
    c->reg = Tli0;
    Tliappend(v, &c->reg);
    c->prem = nullptr;
    c->cote = 0;
    return c;
}

TEST_F(PolyPtrLists, ContoursPointersAndPatches)
{
    LCONT lc = LCONT0;
    Contour* a = contour(1);
    Contour* b = contour(2);
    LCONTappend(a, &lc);
    LCONTappend(b, &lc);
    // The list holds two contours, so index 3 lies past the append position and is refused.
    EXPECT_EQ(LCONTinsert(3, a, &lc), -1);
    // Takes the pointer out without freeing the contour, which is why a must be released by hand
    // below.
    LCONTextract(0, &lc);
    EXPECT_EQ(lc.l[0], b);
    LCONTfree(&lc);  // frees b and its list; a stays with the caller
    EXPECT_EQ(a->reg.l[0], 1);
    Tlifree(&a->reg);
    freeC(a, sizeof(Contour));

    LIST_PTR lp = LIST_PTR0;
    char x;
    // Fifty pointers of 8 bytes fill one block of 400 bytes; the next append moves the list to two
    // blocks, 800 bytes.
    for (int i = 0; i < 50; i++) LPTRappend(&x, &lp);
    char** avant = lp.l;
    LPTRappend(&x, &lp);
    EXPECT_NE(lp.l, avant);
    EXPECT_EQ(usage(), 800);
    LIST_PTR dup;
    LPTRduplic(lp, &dup);
    // The duplicate holds the same addresses: the pointers are copied, not what they point to.
    EXPECT_EQ(dup.l[50], &x);
    LPTRfree(&dup);
    LPTRfree(&lp);

    // Patches: a deep copy, so that each list frees its own poles and knots once.
    CARREAU c{};
    c.nbpu = 2;
    c.nbpv = 3;
    c.rat = 0;
    c.nbnu = 4;
    c.nbnv = 5;
    // 2 by 3 poles with three coordinates each make 18 doubles; rat is 0, so no weights are
    // stored.
    c.adrpts = static_cast<double*>(mallocC(18 * sizeof(double)));
    c.adrnou = static_cast<double*>(mallocC(4 * sizeof(double)));
    c.adrnov = static_cast<double*>(mallocC(5 * sizeof(double)));
    for (int i = 0; i < 18; i++) c.adrpts[i] = i;
    for (int i = 0; i < 4; i++) c.adrnou[i] = i;
    for (int i = 0; i < 5; i++) c.adrnov[i] = i;
    // Measured while the caller's patch is the only allocation left, so freeing both lists must
    // bring the count back to exactly this value.
    long seul = usage();
    LCAR l = CARlca0, d;
    ASSERT_EQ(CARlcaappend(c, &l), 0);
    EXPECT_NE(l.l[0].adrpts, c.adrpts);
    EXPECT_EQ(l.l[0].adrpts[17], 17);
    ASSERT_EQ(CARlcaduplic(l, &d), 0);
    EXPECT_NE(d.l[0].adrnov, l.l[0].adrnov);
    EXPECT_EQ(d.l[0].adrnov[4], 4);
    CARlcafree(&l);
    CARlcafree(&d);
    EXPECT_EQ(usage(), seul);
    EXPECT_EQ(c.adrnou[3], 3) << "the caller's patch is intact";
    libere_carreau(c);

    BS3 bs{1, 2, pg3_de({{1, 2, 3}, {4, 5, 6}})};
    LBS3 lb = BS3lbs0, db;
    BS3lbsappend(bs, &lb);
    ASSERT_EQ(BS3lbsduplic(lb, &db), 0);
    EXPECT_NE(db.l[0].pts.p, lb.l[0].pts.p);
    EXPECT_EQ(db.l[0].pts.p[1].z, 6);
    BS3lbsfree(&lb);
    BS3lbsfree(&db);
    // The caller's points are freed on their own, as both lists hold separate copies.
    PG3pgfree(&bs.pts);
}

}  // namespace
