// Triangulation of face loops and division of triangles into polyhedra.
#include "fa_tri.h"

#include <map>
#include <random>
#include <set>

#include "tk_test.h"

namespace {

// Builds small faces by hand or at random, runs the window test, the reflex marking, the
// triangulation and the split into polyhedra on them, and checks the results by closure, signed
// area and counts. A loop is a list of signed edge numbers counted from one: a positive entry runs
// its edge from iv1 to iv2, a negative one backwards. Face builds a single loop and Grille groups
// of loops that share edges, while debut, fin and aire_boucle read the loops that come back. New
// edges are appended to the caller's edge list, so a piece can be read only together with that
// list.
class Triangulation : public PolyBase {};

// A face given by its points in order: the vertex list, one edge per side and the loop.
struct Face {
    PG3 pts = PG3pg0;
    PH_LEDGE aretes = PHledge0;
    LI boucle = Tli0;
    // Sides alternate in direction so that both signs of the loop entries are used.
    explicit Face(const std::vector<P2>& p)
    {
        const int n = (int)p.size();
        PG3pgallocC(n, &pts);
        for (int i = 0; i < n; i++) pts.p[i] = P3{p[i].x, p[i].y, 0};
        for (int i = 0; i < n; i++) {
            const int a = i, b = (i + 1) % n;
            // Odd sides are stored backwards and entered with a minus sign, so the loop still runs
            // through the points in order. Three points give the edges {0,1}, {2,1}, {2,0} and the
            // loop 1, -2, 3.
            PHledgeappend(i % 2 ? PH_EDGE{b, a} : PH_EDGE{a, b}, &aretes);
            TliappendC(i % 2 ? -(i + 1) : i + 1, &boucle);
        }
    }
    ~Face()
    {
        PG3pgfreeC(&pts);
        PHledgefree(&aretes);
        TlifreeC(&boucle);
    }
};

// Start point of a loop entry. Entry -2 means edge index 1 run backwards, so it starts at that
// edge's iv2. Zero is not a valid entry: it has no sign and would index before the list.
int debut(const PH_LEDGE& a, int e)
{
    return e > 0 ? a.e[e - 1].iv1 : a.e[-e - 1].iv2;
}
// End point of a loop entry, the mirror of debut: for any entry e, fin(e) equals debut(-e).
int fin(const PH_LEDGE& a, int e)
{
    return e > 0 ? a.e[e - 1].iv2 : a.e[-e - 1].iv1;
}

// Signed area of a closed loop of entries, or NaN when it does not close.
double aire_boucle(const LI& b, const PG3& pts, const PH_LEDGE& a)
{
    // An empty loop never enters the for and gives 0, not NaN, so callers that care about it must
    // check the count themselves.
    double s = 0;
    for (int i = 0; i < b.n; i++) {
        // The modulo also compares the last entry with the first, so a chain that merely runs on
        // without coming back is reported as open.
        if (fin(a, b.l[i]) != debut(a, b.l[(i + 1) % b.n]))
            return NAN;
        const P3 p = pts.p[debut(a, b.l[i])], q = pts.p[fin(a, b.l[i])];
        // Shoelace sum, positive for a counter-clockwise loop. On the unit square from (0,0), the
        // sides starting at (1,0) and (1,1) add 1 each and the other two add 0, so the result is 2
        // / 2 = 1.
        s += p.x * q.y - q.x * p.y;
    }
    return s / 2;
}

// Reference area taken straight from the input points, without edges or loop entries, so a mistake
// in those cannot cancel out in the comparison.
double aire_pts(const std::vector<P2>& p)
{
    double s = 0;
    for (size_t i = 0; i < p.size(); i++) {
        const P2 a = p[i], b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

TEST_F(Triangulation, WindowTest)
{
    Face f({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The window {1, 2, 1, 2} meets the square at the corner (1, 1) alone and still counts as a
    // hit; a gap of 0.001 in x is already a miss.
    const struct {
        double x0, x1, y0, y1;
        int attendu;
    } cas[] = {{0.2, 0.4, 0.2, 0.4, 1}, {1, 2, 1, 2, 1},   {1.001, 2, 0, 1, 0},
               {-3, -0.001, 0, 1, 0},   {0, 1, 1.5, 2, 0}, {-5, 5, -5, 5, 1}};
    for (const auto& c : cas) EXPECT_EQ(face_valid(f.pts, f.boucle, f.aretes, c.x0, c.x1, c.y0, c.y1), c.attendu);
    // A loop without entries is refused even when the window covers everything.
    EXPECT_EQ(face_valid(f.pts, Tli0, f.aretes, -1e6, 1e6, -1e6, 1e6), 0);
}

TEST_F(Triangulation, ConvexAndReflexMarks)
{
    // The one reflex corner is (1, 1) at index 3. Marks are 1 for convex and 0 for reflex, and the
    // return value is 1 as soon as a reflex vertex was found.
    const std::vector<P2> L = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    Face f(L);
    LI m = Tli0;
    // The mark list is allocated by the caller with one slot per loop entry. Six slots serve both
    // L shapes and leave two spare for the four-point face.
    TliallocC(6, &m);
    EXPECT_EQ(marquer_pt_concave(f.boucle, f.pts, &f.aretes, &m), 1);
    EXPECT_EQ(std::vector<int>(m.l, m.l + 6), (std::vector<int>{1, 1, 1, 0, 1, 1}));
    // Reversing the points moves the inner corner to index 2. It is now the one vertex that turns
    // left, so the marks flip.
    Face g(std::vector<P2>(L.rbegin(), L.rend()));
    EXPECT_EQ(marquer_pt_concave(g.boucle, g.pts, &g.aretes, &m), 1);
    EXPECT_EQ(std::vector<int>(m.l, m.l + 6), (std::vector<int>{0, 0, 1, 0, 0, 0})) << "clockwise: inverted";
    Face c({{0, 0}, {1, 0}, {2, 0}, {1, 1}});
    EXPECT_EQ(marquer_pt_concave(c.boucle, c.pts, &c.aretes, &m), 0) << "a straight vertex counts as convex";
    TlifreeC(&m);
}

// Owns the list of pieces. An ASSERT that fails leaves the test at once, and the destructor still
// frees the list then.
struct Pieces {
    LLI l = Tlli0;
    ~Pieces() { TllifreeC(&l); }
};

TEST_F(Triangulation, OneLoopCases)
{
    // arret set to 1 lets convex pieces stay whole, 0 cuts down to triangles. Each cut adds one
    // edge and one piece: the six-point L takes two cuts to become 3 convex pieces, and three cuts
    // to become 4 triangles. Loops of one or two entries succeed with no pieces at all.
    const struct {
        const char* quoi;
        std::vector<P2> p;
        int arret;
        int pieces, nouvelles;
        bool inchange;
    } cas[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, 0, 1, 0, true},
        {"convex with stop", {{0, 0}, {1, 0}, {1.5, 0.5}, {1, 1}, {0, 1}}, 1, 1, 0, true},
        {"convex without stop", {{0, 0}, {1, 0}, {1.5, 0.5}, {1, 1}, {0, 1}}, 0, 3, 2, false},
        {"concave with stop", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1, 3, 2, false},
        {"concave", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0, 4, 3, false},
        {"quadrilateral", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, 2, 1, false},
        {"two entries", {{0, 0}, {1, 0}}, 0, 0, 0, false},
        {"one entry", {{0, 0}}, 0, 0, 0, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        Face f(c.p);
        const int n0 = f.aretes.n;
        Pieces pc;
        int fait = 0;
        ASSERT_EQ(trianguler_carreau_complex(c.arret, &f.boucle, f.pts, &f.aretes, &pc.l, &fait), 0);
        EXPECT_EQ(fait, 1);
        EXPECT_EQ(pc.l.n, c.pieces);
        EXPECT_EQ(f.aretes.n - n0, c.nouvelles);
        if (c.inchange) {
            // The loop has to come back entry by entry, with the same signs and the same starting
            // edge, not just as an equivalent outline.
            EXPECT_EQ(std::vector<int>(pc.l.l[0].l, pc.l.l[0].l + pc.l.l[0].n),
                      std::vector<int>(f.boucle.l, f.boucle.l + f.boucle.n));
        }
        double s = 0;
        for (int i = 0; i < pc.l.n; i++) {
            const double a = aire_boucle(pc.l.l[i], f.pts, f.aretes);
            // A comparison with NaN is false, so this also fails for a piece that does not close.
            EXPECT_GT(a, 0) << "piece " << i;
            if (!c.arret) {
                EXPECT_EQ(pc.l.l[i].n, 3);
            }
            s += a;
        }
        if (c.pieces) {
            EXPECT_NEAR(s, aire_pts(c.p), 1e-12);
        }
    }
}

// Random simple counter-clockwise polygons: n - 2 triangles, each closed and counter-clockwise,
// whose areas add up to the polygon's; with the stop, convex pieces that do the same.
TEST_F(Triangulation, RandomPolygonsAreCoveredOnce)
{
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> u(0, 1);
    int eventails = 0;
    // The 300 rounds go five times through the sizes 4 to 63.
    for (int essai = 0; essai < 300; essai++) {
        const int n = 4 + essai % 60;
        std::vector<P2> p;
        for (int i = 0; i < n; i++) {
            // Point i keeps to the first 80 percent of its own angular slot, so the angles
            // strictly increase. The widest possible gap is 1.8 slots, which for n = 4 is 162
            // degrees and so below a half turn. The outline therefore winds once around the origin
            // and cannot cross itself.
            const double t = 2 * M_PI * (i + 0.8 * u(rng)) / n, r = 0.2 + 0.8 * u(rng);
            p.push_back({r * std::cos(t), r * std::sin(t)});
        }
        for (int arret = 0; arret < 2; arret++) {
            Face f(p);
            Pieces pc;
            int fait = 0;
            const double tol = tolC;
            ASSERT_EQ(trianguler_carreau_complex(arret, &f.boucle, f.pts, &f.aretes, &pc.l, &fait), 0);
            ASSERT_EQ(fait, 1);
            ASSERT_EQ(tolC, tol) << "the crossing tests give the distance tolerance back";
            double s = 0;
            bool positif = true;
            for (int i = 0; i < pc.l.n; i++) {
                const double a = aire_boucle(pc.l.l[i], f.pts, f.aretes);
                ASSERT_FALSE(std::isnan(a)) << "piece " << i << " does not close";
                // A nearly flat triangle may round to a tiny negative area, hence the small margin
                // instead of zero.
                positif = positif && a > -1e-15;
                s += a;
                if (arret) {
                    LI m = Tli0;
                    // The convex pieces are checked by the marking function itself, which needs a
                    // mark list as long as the piece.
                    TliallocC(pc.l.l[i].n, &m);
                    EXPECT_EQ(marquer_pt_concave(pc.l.l[i], f.pts, &f.aretes, &m), 0) << "convex piece";
                    TlifreeC(&m);
                }
            }
            // The n sides are joined by n - 3 diagonals, 2n - 3 edges in all: a quadrilateral ends
            // with 2 triangles and 5 edges.
            if (!arret) {
                EXPECT_EQ(pc.l.n, n - 2);
                EXPECT_EQ(f.aretes.n, 2 * n - 3);
            }
            // Counts the runs that contain a folded piece. Their area is not compared here, but
            // the check after the loops fails if there was even one.
            eventails += !positif;
            if (positif) {
                EXPECT_NEAR(s, aire_pts(p), 1e-12) << essai;
            }
        }
    }
    EXPECT_EQ(eventails, 0) << "loops that fell back to a fan with folded triangles";
}

TEST_F(Triangulation, LoopWithoutEarIsFanned)
{
    // A convex loop run clockwise has every vertex marked reflex: no ear, the fan follows.
    const std::vector<P2> p = {{0, 0}, {0, 1}, {1, 1.5}, {2, 1}, {2, 0}};
    Face f(p);
    Pieces pc;
    int fait = 0;
    ASSERT_EQ(trianguler_carreau_complex(0, &f.boucle, f.pts, &f.aretes, &pc.l, &fait), 0);
    ASSERT_EQ(pc.l.n, 3);
    // Five entries give three fan triangles. The first begins with the loop's own first entry, so
    // just the two inner sides of the fan are new edges.
    EXPECT_EQ(pc.l.l[0].l[0], f.boucle.l[0]);
    EXPECT_EQ(pc.l.l[2].l[2], f.boucle.l[4]) << "closed by the loop's own last entry";
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(debut(f.aretes, pc.l.l[i].l[0]), 0) << "from the start of the first entry";
        // The loop runs clockwise and its areas are negative, so closure is tested here and not
        // the sign.
        EXPECT_FALSE(std::isnan(aire_boucle(pc.l.l[i], f.pts, f.aretes)));
    }
}

// Faces of a patch grid: squares, darts, pentagons in groups.
struct Grille {
    PG3 pts = PG3pg0;
    PH_LEDGE aretes = PHledge0;
    LLLI faces = Tllli0;
    // Maps a pair of points, smaller index first, to its edge number counted from one. Two faces
    // that share a side thus refer to one edge, whichever way they run it.
    std::map<std::pair<int, int>, int> index;
    LLI groupe = Tlli0;
    int point(P2 p)
    {
        PG3pgappendC(P3{p.x, p.y, 0}, &pts);
        return pts.n - 1;
    }
    int arete(int a, int b)
    {
        auto it = index.find({std::min(a, b), std::max(a, b)});
        int k;
        if (it == index.end()) {
            PHledgeappend(PH_EDGE{a, b}, &aretes);
            // The edge was appended last, so the new count is also its number counted from one.
            k = aretes.n;
            index[{std::min(a, b), std::max(a, b)}] = k;
        } else {
            k = it->second;
        }
        // The sign tells whether the stored direction matches the request: if arete(3, 7) created
        // edge 5 it returns 5, and a later arete(7, 3) returns -5.
        return aretes.e[k - 1].iv1 == a ? k : -k;
    }
    void face(std::vector<int> v)
    {
        LI b = Tli0;
        for (size_t i = 0; i < v.size(); i++) TliappendC(arete(v[i], v[(i + 1) % v.size()]), &b);
        TlliappendC(&b, &groupe);
        TlifreeC(&b);
    }
    // Moves the faces gathered so far into the face list as one group. Until this runs they sit in
    // groupe, and a test that passes faces does not see them.
    void fin_groupe()
    {
        TllliappendC(&groupe, &faces);
        TllifreeC(&groupe);
    }
    ~Grille()
    {
        PG3pgfreeC(&pts);
        PHledgefree(&aretes);
        TlllifreeC(&faces);
        TllifreeC(&groupe);
    }
};

TEST_F(Triangulation, PatchLoopsInGroups)
{
    Grille g;
    const int m = 16;
    std::vector<int> id((m + 1) * (m + 1));
    for (int i = 0; i <= m; i++)
        for (int j = 0; j <= m; j++) id[i * (m + 1) + j] = g.point({(double)i / m, (double)j / m});
    double attendu = 0;
    for (int i = 0; i < m; i++) {
        for (int j = 0; j < m; j++) {
            // Index of the corner of cell (i, j) offset by a in x and b in y. The order used below
            // runs counter-clockwise, which the positive area check relies on.
            auto v = [&](int a, int b) { return id[(i + a) * (m + 1) + j + b]; };
            g.face({v(0, 0), v(1, 0), v(1, 1), v(0, 1)});
        }
        // One group per column of cells, 16 groups of 16 squares.
        g.fin_groupe();
    }
    attendu += 1;
    // A dart whose first diagonal lies outside, and a concave pentagon, in a group of their own.
    const int a = g.point({2, 0}), b = g.point({2.5, 0.3}), c = g.point({3, 0}), d = g.point({2.5, 1});
    g.face({a, b, c, d});
    // A triangle of base 1 and height 1 less the notch of depth 0.3 under it: 0.5 - 0.15 = 0.35.
    attendu += 0.5 * 0.7;
    const int p0 = g.point({4, 0}), p1 = g.point({5, 0}), p2 = g.point({5, 1}), p3 = g.point({4.5, 0.4}),
              p4 = g.point({4, 1});
    g.face({p0, p1, p2, p3, p4});
    // The unit square less a notch of base 1 and depth 0.6 cut in from the top.
    attendu += 1 - 0.5 * 0.6;
    g.fin_groupe();
    const int n_aretes = g.aretes.n;
    ASSERT_EQ(trianguler_carreaux_lim(PG3pg0, g.pts, 0, 0, 0, 0, &g.aretes, &g.faces), 0);
    // One diagonal for each of the 256 squares, one for the dart and two for the pentagon.
    EXPECT_EQ(g.aretes.n, n_aretes + m * m + 1 + 2);
    int tris = 0;
    double s = 0;
    // The groups of 16 are not kept. A hundred loops are not yet past the limit, so a group closes
    // at 51 pairs, or 102. The 257 four-sided faces give 514 triangles, five full groups and 4
    // left over, and the pentagon's 3 make 7.
    std::vector<int> tailles;
    for (int k = 0; k < g.faces.n; k++) {
        tailles.push_back(g.faces.l[k].n);
        for (int f = 0; f < g.faces.l[k].n; f++) {
            const double ar = aire_boucle(g.faces.l[k].l[f], g.pts, g.aretes);
            EXPECT_GT(ar, 0);
            ASSERT_EQ(g.faces.l[k].l[f].n, 3);
            s += ar;
            tris++;
        }
    }
    EXPECT_EQ(tris, 2 * m * m + 2 + 3);
    EXPECT_NEAR(s, attendu, 1e-12);
    // Pairs of quadrilateral triangles close a group past 100 loops; the pentagon ends the last.
    EXPECT_EQ(tailles, (std::vector<int>{102, 102, 102, 102, 102, 7}));
}

TEST_F(Triangulation, EmptyGroupsAndFailureKeepTheCallersLists)
{
    Grille g;
    g.face({g.point({0, 0}), g.point({1, 0}), g.point({1, 1}), g.point({0, 1})});
    std::vector<std::pair<int, int>> avant;
    for (int i = 0; i < g.aretes.n; i++) avant.push_back({g.aretes.e[i].iv1, g.aretes.e[i].iv2});
    LLLI vide = Tllli0;
    // With no groups at all the call succeeds and leaves the edge list as it was.
    ASSERT_EQ(trianguler_carreaux_lim(PG3pg0, g.pts, 0, 0, 0, 0, &g.aretes, &vide), 0);
    EXPECT_EQ(vide.n, 0);
    ASSERT_EQ(g.aretes.n, (int)avant.size());
    g.fin_groupe();
    std::vector<std::pair<void*, unsigned>> pris;
    testing::internal::CaptureStdout();
    // Takes blocks of each size until mallocC returns null, then halves the size. At the end not
    // even 8 bytes are to be had, so the call below fails on its first allocation.
    for (unsigned t = 1 << 20; t >= 8; t /= 2)
        while (void* p = mallocC(t)) pris.push_back({p, t});
    // These copies hold the pointers and counts, not the contents. Comparing them afterwards shows
    // that the caller's storage was not swapped; the edge values are compared separately with
    // avant.
    const PH_LEDGE a0 = g.aretes;
    const LLLI f0 = g.faces;
    EXPECT_EQ(trianguler_carreaux_lim(PG3pg0, g.pts, 0, 0, 0, 0, &g.aretes, &g.faces), TK_MEMOIRE);
    testing::internal::GetCapturedStdout();
    for (auto& p : pris) freeC(p.first, p.second);
    EXPECT_EQ(g.aretes.e, a0.e);
    EXPECT_EQ(g.aretes.n, a0.n);
    EXPECT_EQ(g.faces.l, f0.l);
    EXPECT_EQ(g.faces.n, 1);
    for (int i = 0; i < g.aretes.n; i++) EXPECT_EQ(std::make_pair(g.aretes.e[i].iv1, g.aretes.e[i].iv2), avant[i]);
    EXPECT_EQ(g.faces.l[0].l[0].n, 4);
}

// Triangles of a strip: polyhedra by chunks, each with its vertices and edges merged.
TEST_F(Triangulation, TrianglesIntoPolyhedra)
{
    // With nb_max 20, 199 triangles stay together while 200 are split into 20. For 205 there are
    // 21, so nb_max is not a strict upper limit on the number of polyhedra.
    const struct {
        int tris, nb_max, polyedres;
    } cas[] = {{0, 20, 0}, {7, 20, 1}, {199, 20, 1}, {200, 20, 20}, {205, 20, 21}, {50, 1, 1}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tris);
        Grille g;
        // Each pair of triangles fills one square, and the squares need one more column than their
        // number: 7 triangles take 4 squares and 5 columns.
        const int cols = (c.tris + 1) / 2 + 1;
        for (int i = 0; i < cols; i++) g.point({(double)i, 0}), g.point({(double)i, 1});
        LLI tris = Tlli0;
        for (int t = 0; t < c.tris; t++) {
            const int i = t / 2;
            // Column i holds the points 2i below and 2i + 1 above. The even triangle and the odd
            // one of a square share the diagonal from 2i + 1 to 2i + 2, which gives the merging
            // something to do.
            std::vector<int> v = t % 2 ? std::vector<int>{2 * i + 2, 2 * i + 3, 2 * i + 1}
                                       : std::vector<int>{2 * i, 2 * i + 2, 2 * i + 1};
            LI b = Tli0;
            for (int k = 0; k < 3; k++) TliappendC(g.arete(v[k], v[(k + 1) % 3]), &b);
            TlliappendC(&b, &tris);
            TlifreeC(&b);
        }
        LPH lph;
        PHlphinit(&lph);
        ASSERT_EQ(diviser_en_lph(c.nb_max, g.aretes, g.pts, tris, &lph), 0);
        ASSERT_EQ(lph.n, c.polyedres);
        // Number of triangles in the polyhedra already visited. Face f of the current one must be
        // input triangle total + f, so the input order has to survive the split.
        int total = 0;
        for (int k = 0; k < lph.n; k++) {
            const PH& ph = lph.ph[k];
            EXPECT_EQ(ph.close, -1);
            // The sets keep distinct values only. Matching their sizes with the lists shows that
            // nothing is stored twice and that nothing unused is left in them.
            std::set<std::pair<double, double>> sommets;
            std::set<std::pair<int, int>> aretes;
            for (int f = 0; f < ph.nface; f++) {
                ASSERT_EQ(ph.face[f].n, 1);
                const LI& b = ph.face[f].l[0];
                ASSERT_EQ(b.n, 3);
                const LI& src = tris.l[total + f];
                for (int l = 0; l < 3; l++) {
                    const P3 p = ph.lvert.p[debut(ph.ledge, b.l[l])], q = g.pts.p[debut(g.aretes, src.l[l])];
                    EXPECT_EQ(p.x, q.x);
                    EXPECT_EQ(p.y, q.y);
                    sommets.insert({p.x, p.y});
                    const int e = std::abs(b.l[l]) - 1;
                    aretes.insert({std::min(ph.ledge.e[e].iv1, ph.ledge.e[e].iv2),
                                   std::max(ph.ledge.e[e].iv1, ph.ledge.e[e].iv2)});
                }
                EXPECT_FALSE(std::isnan(aire_boucle(b, ph.lvert, ph.ledge)));
            }
            EXPECT_EQ(ph.lvert.n, (int)sommets.size()) << "coincident vertices merged";
            EXPECT_EQ(ph.ledge.n, (int)aretes.size()) << "shared edges merged";
            total += ph.nface;
        }
        EXPECT_EQ(total, c.tris);
        PHlphfree(&lph);
        TllifreeC(&tris);
    }
}

}  // namespace
