// Merging of crossing contours: seeded outer contours and crossing islands checked against an
// even-odd grid of the region worked out here, the shapes of small cases, and refusals.
#include "ba_tam_test.h"

#include <cmath>

using namespace tamtest;

namespace {

using TamFusion = Tampon;

using Poly = std::vector<std::array<double, 2>>;

// Star-shaped polygon of n vertices about (cx, cy), radii in [r0, r1], counter-clockwise.
Poly etoile(std::mt19937& g, int n, double cx, double cy, double r0, double r1)
{
    std::uniform_real_distribution<double> u(0, 1);
    Poly p;
    for (int i = 0; i < n; i++) {
        // Each vertex stays within 0.2 to 0.8 of its own sector, so angles increase strictly and
        // the outline cannot cross itself. With n = 5 the first vertex lies between 14.4 and 57.6
        // degrees. From n = 4 up, neighbours are less than half a turn apart, which keeps the
        // centre inside.
        const double a = 2 * M_PI * (i + 0.2 + 0.6 * u(g)) / n, r = r0 + (r1 - r0) * u(g);
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// Counter-clockwise from the lower left corner when x0 < x1 and y0 < y1; islands are made by
// passing the result through renverse.
Poly rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Poly renverse(Poly p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

// Even-odd test: counts the edges crossed by a ray going towards +x. Comparing with > on both ends
// makes each edge half-open in y, so a vertex on the ray is not counted twice, and horizontal
// edges are skipped before the division by their zero height.
bool dedans(const Poly& p, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i][1] > y) != (p[j][1] > y) &&
            x < (p[j][0] - p[i][0]) * (y - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0])
            in = !in;
    return in;
}

// The set: outer contour then islands, separated by entries of kind 0; its first index.
int pose_ensemble(const std::vector<Poly>& ps)
{
    int premier = -1;
    for (size_t c = 0; c < ps.size(); c++) {
        // Separators go between contours only, none before the first or after the last: two
        // quadrilaterals take 4 + 1 + 4 = 9 entries.
        if (c > 0) {
            Entree s;
            s.type = 0;
            pose(s);
        }
        const Poly& p = ps[c];
        for (size_t i = 0; i < p.size(); i++) {
            const auto& a = p[i];
            // The modulo joins the last vertex back to the first, so each contour is closed.
            const auto& b = p[(i + 1) % p.size()];
            const int n = pose(segment(a[0], a[1], b[0], b[1]));
            if (premier < 0)
                premier = n;
        }
    }
    return premier;
}

// Output contours as polygons of running starts; each must chain and close.
std::vector<Poly> sortie(int premier, int dernier)
{
    // The checks here are EXPECT because ASSERT can only be used in functions returning void; a
    // broken chain is reported and reading goes on.
    std::vector<Poly> r(1);
    std::vector<std::array<double, 4>> bouts(1);
    Poly fins;
    for (int n = premier; n <= dernier; n++) {
        const Entree e = lit(n);
        if (e.type == 0) {
            r.emplace_back();
            continue;
        }
        EXPECT_EQ(e.type, 2) << n;
        // An entry that is not the first of its contour must start where the previous one ended;
        // the first has nothing to match, so the ends kept from the contour before are dropped.
        if (!r.back().empty()) {
            EXPECT_NEAR(fins.back()[0], e.v[0], 1e-6) << n;
            EXPECT_NEAR(fins.back()[1], e.v[1], 1e-6) << n;
        } else {
            fins.clear();
        }
        r.back().push_back({e.v[0], e.v[1]});
        fins.push_back({e.v[3], e.v[4]});
        // The last entry of a contour is the one before a separator or the end of the range, and
        // its end must meet the first start. Testing n == dernier first avoids reading beyond the
        // range.
        if (n == dernier || lit(n + 1).type == 0) {
            EXPECT_NEAR(fins.back()[0], r.back()[0][0], 1e-6) << "open contour at " << n;
            EXPECT_NEAR(fins.back()[1], r.back()[0][1], 1e-6) << "open contour at " << n;
        }
    }
    // Leading, trailing or doubled separators would leave contours with no vertex, and these are
    // removed so that they do not count as results.
    r.erase(std::remove_if(r.begin(), r.end(), [](const Poly& p) { return p.empty(); }),
            r.end());
    return r;
}

// Shoelace area, positive counter-clockwise: 100 for the 10 by 10 square and -100 once reversed.
// Added over an outer contour and its clockwise islands, it gives the area of the region.
double aire(const Poly& p)
{
    double a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += p[j][0] * p[i][1] - p[i][0] * p[j][1];
    return a / 2;
}

// Region of the input: inside the outer contour and outside every island.
bool region(const std::vector<Poly>& ps, double x, double y)
{
    if (!dedans(ps[0], x, y))
        return false;
    // One island is enough to exclude a point, however many overlap there, so this is the outer
    // contour minus the union of the islands.
    for (size_t c = 1; c < ps.size(); c++)
        if (dedans(ps[c], x, y))
            return false;
    return true;
}

// Parity over all contours together. It suits merged output, whose islands no longer overlap; on
// the raw input a point inside the outer contour and two islands would count three and wrongly
// read as inside, hence the separate region.
bool impair(const std::vector<Poly>& ps, double x, double y)
{
    bool in = false;
    for (const Poly& p : ps)
        in ^= dedans(p, x, y);
    return in;
}

TEST_F(TamFusion, SeededCrossingIslandsGiveTheRegionOnAGrid)
{
    // One generator with a fixed seed feeds the 25 cases in turn, so changing the number of draws
    // in one case changes the ones after it.
    std::mt19937 g(4517);
    std::uniform_real_distribution<double> u(0, 1);
    for (int cas = 0; cas < 25; cas++) {
        ouvre(4000);
        std::vector<Poly> ps{etoile(g, 5 + cas % 6, 0, 0, 6, 9)};
        const int nil = 1 + cas % 3;
        for (int k = 0; k < nil; k++) {
            const double a = 2 * M_PI * u(g), d = 3 + 5 * u(g);
            // Island centres lie 3 to 8 from the origin with radii of 1.5 to 3.5, against 6 to 9
            // for the outer contour, so an island can fall inside it, across it or outside it, and
            // can overlap another. Reversing makes it clockwise.
            ps.push_back(renverse(etoile(g, 4 + k, d * std::cos(a), d * std::sin(a), 1.5, 3.5)));
        }
        const int ideb = pose_ensemble(ps), ifin = dernier_tam();
        int posdeb = -1, posfin = -1;
        ASSERT_EQ(traite_inter_tam(ideb, ifin, &posdeb, &posfin), 0) << cas;
        // The result is appended right after the input, which stays in place, and ends at the last
        // entry of the table.
        ASSERT_EQ(posdeb, ifin + 1) << cas;
        ASSERT_EQ(posfin, dernier_tam()) << cas;
        const std::vector<Poly> res = sortie(posdeb, posfin);
        ASSERT_FALSE(res.empty()) << cas;
        double signee = 0;
        for (const Poly& p : res)
            signee += aire(p);
        // A fine grid over the region: the merged contours, read even-odd, cover the same cells.
        const int N = 300;
        // The grid spans -13 to 13 on both axes, enough for the farthest island point at 8 + 3.5 =
        // 11.5, in cells about 0.087 wide.
        const double h = 26.0 / N;
        long attendu = 0, ecarts = 0;
        for (int i = 0; i < N; i++)
            for (int j = 0; j < N; j++) {
                const double x = -13 + (i + 0.5) * h, y = -13 + (j + 0.5) * h;
                const bool r = region(ps, x, y);
                attendu += r;
                ecarts += r != impair(res, x, y);
            }
        const double a = attendu * h * h;
        // Cells are sampled at their centres, so a few along the edges may differ; up to 900 of
        // the 90000 are accepted. The signed area is a second check: it would expose contours with
        // the wrong direction, which parity cannot see.
        EXPECT_LT(ecarts, 0.01 * N * N) << cas;
        EXPECT_NEAR(signee, a, 0.02 * a + 1) << cas;
    }
}

struct CasFusion {
    const char* nom;
    std::vector<Poly> entree;
    std::vector<Poly> attendu;  // the output contours, each from its first running start
};

TEST_F(TamFusion, SmallSetsAsATable)
{
    const Poly carre = rectangle(0, 0, 10, 10);
    // In the second case the island removes a 2 by 4 notch from the right side: the outline enters
    // it at the crossing (10, 2), follows the island through (8, 2) and (8, 6), and leaves at (10,
    // 6). In the case of two islands, the crossings (4, 5) and (5, 4) join them into one clockwise
    // outline.
    const std::vector<CasFusion> cas{
        {"islands that cross nothing are copied with their separators",
         {carre, renverse(rectangle(2, 2, 4, 4)), renverse(rectangle(6, 6, 8, 8))},
         {carre, renverse(rectangle(2, 2, 4, 4)), renverse(rectangle(6, 6, 8, 8))}},
        {"an island across the right side is merged into the outer contour",
         {carre, renverse(rectangle(8, 2, 12, 6))},
         {{{0, 0}, {10, 0}, {10, 2}, {8, 2}, {8, 6}, {10, 6}, {10, 10}, {0, 10}}}},
        {"an outer start inside an island: the walk starts where the island leaves it",
         {carre, renverse(rectangle(-2, -2, 3, 3))},
         {{{3, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 3}, {3, 3}}}},
        {"an island outside the outer contour is dropped",
         {carre, renverse(rectangle(20, 20, 22, 22))},
         {carre}},
        {"two crossing islands become one",
         {carre, renverse(rectangle(2, 2, 5, 5)), renverse(rectangle(4, 4, 7, 7))},
         {carre, {{2, 2}, {2, 5}, {4, 5}, {4, 7}, {7, 7}, {7, 4}, {5, 4}, {5, 2}}}},
        // An entry shorter than the tolerance is copied once, and the walk stays on its
        // contour: taken as the start of a new contour, the walk would go round again and
        // copy the entries before it a second time.
        {"a short entry of the outer contour is copied once",
         {{{0, 0}, {5, 0}, {5 + 1e-5, 0}, {10, 0}, {10, 10}, {0, 10}}},
         {{{0, 0}, {5, 0}, {5 + 1e-5, 0}, {10, 0}, {10, 10}, {0, 10}}}},
        {"a short entry of an island merged into the outer contour is copied once",
         {carre, {{8, 6}, {12, 6}, {12, 2}, {8, 2}, {8, 4}, {8, 4 + 1e-5}}},
         {{{0, 0}, {10, 0}, {10, 2}, {8, 2}, {8, 4}, {8, 4 + 1e-5}, {8, 6}, {10, 6}, {10, 10},
           {0, 10}}}},
    };
    for (const CasFusion& c : cas) {
        SCOPED_TRACE(c.nom);
        ouvre(400);
        const int ideb = pose_ensemble(c.entree), ifin = dernier_tam();
        int posdeb = -1, posfin = -1;
        ASSERT_EQ(traite_inter_tam(ideb, ifin, &posdeb, &posfin), 0);
        const std::vector<Poly> res = sortie(posdeb, posfin);
        ASSERT_EQ(res.size(), c.attendu.size());
        // Contours must come out in the expected order; only the vertex at which each one starts
        // is free.
        for (size_t k = 0; k < res.size(); k++) {
            ASSERT_EQ(res[k].size(), c.attendu[k].size()) << k;
            // The same cycle of vertices, from wherever it starts.
            size_t d = 0;
            while (d < res[k].size() && (std::fabs(res[k][d][0] - c.attendu[k][0][0]) > 1e-9 ||
                                         std::fabs(res[k][d][1] - c.attendu[k][0][1]) > 1e-9))
                d++;
            // d equal to the size means that the expected first vertex was not found, and the
            // comparison that follows would then have no valid offset.
            ASSERT_LT(d, res[k].size()) << k;
            for (size_t i = 0; i < res[k].size(); i++) {
                const auto& p = res[k][(i + d) % res[k].size()];
                EXPECT_NEAR(p[0], c.attendu[k][i][0], 1e-9) << k << " " << i;
                EXPECT_NEAR(p[1], c.attendu[k][i][1], 1e-9) << k << " " << i;
            }
        }
        // The input stays, each entry marked visited (0) or not (1); the first is visited.
        EXPECT_EQ(lit(ideb).couleur, 0);
        for (int n = ideb; n <= ifin; n++)
            EXPECT_LE(lit(n).couleur, 1) << n;
    }
}

TEST_F(TamFusion, RefusalsLeaveTheTableAsItWas)
{
    // The input takes 9 of the 12 places. The merged contour needs 8 entries and only 3 are left,
    // so the last case fails for lack of room even though its range is valid.
    ouvre(12);
    const int ideb =
        pose_ensemble({rectangle(0, 0, 10, 10), renverse(rectangle(8, 2, 12, 6))});
    const int ifin = dernier_tam();
    const std::vector<Entree> avant = table();
    struct { const char* nom; int a, b, code; } cas[] = {
        {"range reversed", ifin, ideb, -1},
        {"past the last entry", ideb, ifin + 3, -1},
        {"negative start", -2, ifin, -1},
        {"no room for the merged contour", ideb, ifin, TAM_PLEIN},
    };
    // The cases share one table that is not reopened between them, so each relies on the previous
    // refusal having changed nothing.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        int posdeb = -7, posfin = -7;
        EXPECT_EQ(traite_inter_tam(c.a, c.b, &posdeb, &posfin), c.code);
        // Both outputs are overwritten even on refusal, with the place just after the input.
        EXPECT_EQ(posdeb, ifin + 1);
        EXPECT_EQ(posfin, ifin + 1);
        EXPECT_EQ(table(), avant);
        // Entries added before the table filled up must be gone again, unlike inverse_prof, which
        // keeps what it had appended.
        EXPECT_EQ(dernier_tam(), ifin);
    }
}

}  // namespace
