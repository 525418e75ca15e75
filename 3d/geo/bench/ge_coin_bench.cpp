// Fillets of two segments with their limited elements recomputed from their records through the
// dispatcher, against the closed-form fillets of the same pairs written the same way; both runs
// are checked against the fillets computed here in long double.
#include "ap_app.h"
#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_vue.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_coin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Builds one shared set of corners, then times two ways of filling in the same three elements per
// corner: an arc F and the two limited segments F + 1 and F + 2. The Piece constructor creates the
// segments, works out the wanted points with attendu and makes each fillet once, untimed. Each
// benchmark calls prepare to zero the stored points, runs its loop over the shared coins, and ends
// with verifie, which reads the database back. Both runs write to the same element numbers, so
// neither can be checked without that clearing.
constexpr int NB = 10000;  // fillets, two segments each

struct Coin {
    int a, b, F;
    double A[6], B[6], r;
    long double O[2], T1[2], T2[2];
};

// The centre at distance r from both lines on their left sides, and its feet.
void attendu(Coin& c)
{
    // The inputs make both segments 40 long, so neither length is zero and the divisions below are
    // defined.
    const long double l1 = std::hypot((long double)c.A[3] - c.A[0], (long double)c.A[4] - c.A[1]);
    const long double l2 = std::hypot((long double)c.B[3] - c.B[0], (long double)c.B[4] - c.B[1]);
    const long double n1[2] = {-(c.A[4] - c.A[1]) / l1, (c.A[3] - c.A[0]) / l1};
    const long double n2[2] = {-(c.B[4] - c.B[1]) / l2, (c.B[3] - c.B[0]) / l2};
    // Each offset line is the set of points p with n.p = k, the original line moved r to its left.
    // For a line along the x axis through the origin with r = 1, n is (0, 1) and k is 1, so the
    // centre must have y = 1.
    const long double k1 = c.r + n1[0] * c.A[0] + n1[1] * c.A[1], k2 = c.r + n2[0] * c.B[0] + n2[1] * c.B[1];
    // This is the sine of the turn from a to b. The turns used run from 0.6 to 2.4 radians, so det
    // stays above 0.56 and the system can be solved.
    const long double det = n1[0] * n2[1] - n1[1] * n2[0];
    c.O[0] = (k1 * n2[1] - k2 * n1[1]) / det;
    c.O[1] = (n1[0] * k2 - n2[0] * k1) / det;
    // Stepping back r along each normal lands on the original lines, which gives the tangent
    // points.
    for (int k = 0; k < 2; k++) c.T1[k] = c.O[k] - c.r * n1[k], c.T2[k] = c.O[k] - c.r * n2[k];
}

struct Piece {
    bool ok = false;
    std::vector<Coin> coins;
    // ok becomes true on the last line alone, so an early return at any step leaves it false and
    // prepare then skips both benchmarks.
    Piece()
    {
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0) {
            fprintf(stderr, "no allocator\n");
            return;
        }
        // Each corner takes five elements, two segments and the three of its fillet; the 16 spare
        // ones cover the four added below. The limit is set before the table is allocated.
        MAXELT_gen = 5 * NB + 16;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        if (ouvre_bdd_dra() != 0) {
            fprintf(stderr, "no display cache\n");
            return;
        }
        for (int i = 0; i < NB; i++) {
            // Corners lie on a 100 by 100 grid with a step of 100, and segments reach 40 from
            // their corner, so neighbouring pairs do not meet. For i = 257 the corner is (5700,
            // 200), t is 0.8, t2 is 2.9 and the radius is 2.
            const double x = (i % 100) * 100.0, y = (i / 100) * 100.0, t = 0.1 + (i % 13) * 0.07;
            const double t2 = t + 0.6 + (i % 7) * 0.3;
            // a ends at the corner (x, y), b starts there; the fillet lies left of both.
            Coin c{0, 0, 0, {x - 40 * std::cos(t), y - 40 * std::sin(t), 0, x, y, 0},
                   {x, y, 0, x + 40 * std::cos(t2), y + 40 * std::sin(t2), 0}, 1 + (i % 5) * 0.5, {}, {}, {}};
            c.a = element(c.A), c.b = element(c.B);
            attendu(c);
            // The chain stops at the first non-zero return. Each record is written and then
            // executed, the arc first, then the two limited segments, which are addressed as F + 1
            // and F + 2 everywhere else.
            int F = MAXELT_gen;
            if (ecrit_ch_co_geom(3183, 0, 0, 0, 0, 0, 0, c.a, c.b, 0, 0, 0, c.r, 0, 1, 1, 1, 0, &F) ||
                exec_conge_geom(220, F) ||
                ecrit_ch_co_geom_ref1(3183, 0, 0, 0, 0, 0, c.a, c.b, 0, 0, 0, 0, 0, 0, 0, 1, 0, &F) ||
                exec_lim_elt(244, F + 1) ||
                ecrit_ch_co_geom_ref2(3183, 0, 0, 0, 0, 0, 0, c.a, c.b, 0, 0, 0, 0, 0, 0, 0, 1, 0, &F) ||
                exec_lim_elt(244, F + 2)) {
                fprintf(stderr, "fillet %d not made\n", i);
                return;
            }
            c.F = F;
            coins.push_back(c);
        }
        ok = true;
    }
    static int element(const double* f)
    {
        const int n = aj_bdd_elt();
        e_type(2, n);
        e_plan(0, n);
        e_tabfca(3, 2, f, n);
        e_exis(n);
        e_stock(n);
        return n;
    }
};

// The static is built on the first call, made from prepare before any timed loop, and both
// benchmarks then share it.
Piece& piece()
{
    static Piece p;
    return p;
}

// Every computed form cleared, so that only the run being measured can make the check pass.
bool prepare(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no memory for the piece");
        return false;
    }
    // Nine zeros make the three points of the arc, and the first six serve for the two points of a
    // segment. Fillet 0 has its centre near (-0.408, 0.964), so a fillet left at zero fails the
    // check.
    const double zero[9] = {0};
    for (const Coin& c : piece().coins)
        for (int k = 0; k < 3; k++) e_tabfca(3, k ? 2 : 3, zero, c.F + k);
    return true;
}

// The bound is relative for large coordinates and absolute near zero: about 9.9e-6 at 9900, but
// 1e-9 at 0.
bool proche(double v, long double w) { return std::fabs(v - (double)w) <= 1e-9 * (1 + std::fabs((double)w)); }

void verifie(benchmark::State& state)
{
    for (const Coin& c : piece().coins) {
        double f[9] = {0}, s1[6] = {0}, s2[6] = {0};
        // The count is passed by address, so it is set again before every read: 3 points for the
        // arc, 2 for a segment.
        int32_t nb = 3;
        l_tabfca(3, &nb, f, c.F);
        nb = 2;
        l_tabfca(3, &nb, s1, c.F + 1);
        nb = 2;
        l_tabfca(3, &nb, s2, c.F + 2);
        // The arc holds T1, T2 and the centre in that order, three doubles each. The first limited
        // segment runs from the start of a to T1, the second from T2 to the end of b.
        const bool bon = proche(f[0], c.T1[0]) && proche(f[1], c.T1[1]) && proche(f[3], c.T2[0]) &&
                         proche(f[4], c.T2[1]) && proche(f[6], c.O[0]) && proche(f[7], c.O[1]) &&
                         proche(s1[0], c.A[0]) && proche(s1[3], c.T1[0]) && proche(s1[4], c.T1[1]) &&
                         proche(s2[0], c.T2[0]) && proche(s2[1], c.T2[1]) && proche(s2[3], c.B[3]);
        if (!bon || !l_exis(c.F) || !l_exis(c.F + 1) || !l_exis(c.F + 2)) {
            fprintf(stderr, "fillet %d: centre %.17g %.17g, wanted %.17Lg %.17Lg\n", c.F, f[6], f[7], c.O[0], c.O[1]);
            state.SkipWithError("a fillet is not where it should be");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

void BM_FilletsReexecutedThroughTheDispatcher(benchmark::State& state)
{
    if (!prepare(state)) return;
    for (auto _ : state)
        for (const Coin& c : piece().coins)
            if (appel_geo(220, c.F) != 0 || appel_geo(244, c.F + 1) != 0 || appel_geo(244, c.F + 2) != 0) {
                state.SkipWithError("a re-execution failed");
                return;
            }
    verifie(state);
}

// The same fillets in closed form from the same segments, written as re-execution writes them.
void BM_ClosedFormFillets(benchmark::State& state)
{
    if (!prepare(state)) return;
    for (auto _ : state)
        for (const Coin& c : piece().coins) {
            // The segments are read from the database inside the loop, so this run pays for
            // fetching its input too.
            double A[6], B[6];
            int32_t nb = 2;
            l_tabfca(3, &nb, A, c.a);
            nb = 2;
            l_tabfca(3, &nb, B, c.b);
            const double l1 = std::hypot(A[3] - A[0], A[4] - A[1]), l2 = std::hypot(B[3] - B[0], B[4] - B[1]);
            const double n1[2] = {-(A[4] - A[1]) / l1, (A[3] - A[0]) / l1};
            const double n2[2] = {-(B[4] - B[1]) / l2, (B[3] - B[0]) / l2};
            const double k1 = c.r + n1[0] * A[0] + n1[1] * A[1], k2 = c.r + n2[0] * B[0] + n2[1] * B[1];
            const double det = n1[0] * n2[1] - n1[1] * n2[0];
            const double O[2] = {(k1 * n2[1] - k2 * n1[1]) / det, (n1[0] * k2 - n2[0] * k1) / det};
            const double T1[2] = {O[0] - c.r * n1[0], O[1] - c.r * n1[1]};
            const double T2[2] = {O[0] - c.r * n2[0], O[1] - c.r * n2[1]};
            // Each tangent point takes the z of the corner end it replaces, A[5] or B[2], and the
            // centre takes their mean.
            const double f[9] = {T1[0], T1[1], A[5], T2[0], T2[1], B[2], O[0], O[1], (A[5] + B[2]) / 2};
            const double s1[6] = {A[0], A[1], A[2], T1[0], T1[1], A[5]};
            const double s2[6] = {T2[0], T2[1], B[2], B[3], B[4], B[5]};
            e_tabfca(3, 3, f, c.F);
            e_tabfca(3, 2, s1, c.F + 1);
            e_tabfca(3, 2, s2, c.F + 2);
            for (int k = 0; k < 3; k++) e_exis(c.F + k), traitebdddra(c.F + k);
        }
    verifie(state);
}

// One iteration covers all 10000 fillets, so 1 ms shown means 100 ns per fillet.
BENCHMARK(BM_FilletsReexecutedThroughTheDispatcher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosedFormFillets)->Unit(benchmark::kMillisecond);

}  // namespace
