// 100,000 mirrored segments recomputed from their history records, against a bare reflection
// loop that reads the same axes and sources and writes the same coordinates; both runs are
// checked against the reflections computed here in long double.
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_vue.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_man11.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A static piece holds the axes, the source segments and one mirror element per source, each
// mirror with its expected coordinates. Before a run, prepare wipes the mirrors but leaves axes
// and sources alone. The timed loop then fills them again, either through exec_miroirgeom or by
// plain arithmetic on the table's values. verifie reads the table afterwards, outside the timing,
// and reports the item count only if every mirror is right.
constexpr int NB = 100000;   // mirrored segments
constexpr int AXES = 100;    // each axis serves NB / AXES segments

// n is the mirror's own element, axe and source the elements it was made from; attendu is two
// points of three coordinates.
struct Miroir {
    int n, axe, source;
    long double attendu[6];
};

struct Piece {
    bool ok = false;
    std::vector<Miroir> miroirs;
    Piece()
    {
        // A piece of 200,000 elements with their records needs more increments than the default.
        if (alloue_allocC(8 * MAXLOC_DEFAUT, 100) != 0 || alloue_init(nullptr) != 0) {
            fprintf(stderr, "no allocator\n");
            return;
        }
        // Room for NB sources, NB mirrors and the axes, with 16 to spare for the four elements
        // added first.
        MAXELT_gen = 2 * NB + AXES + 16;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        std::vector<int> axes;
        for (int k = 0; k < AXES; k++) {
            // The x extent is at least 40, so no axis has zero length and the division by l below
            // is defined. Axis 0 runs from (0, -50) to (40, 30).
            const double a[6] = {k * 3.0, -50.0 + k, 0, k * 3.0 + 40 + k % 7, 30.0 - k * 0.5, 0};
            axes.push_back(element(2, a));
        }
        for (int i = 0; i < NB; i++) {
            // Sources stand on a grid 300 wide; i / 300 is a whole row number on purpose. For i =
            // 301 the segment goes from (1.5, 1.5, 0.25) to (5.5, 3.5, 1).
            const double s[6] = {(i % 300) * 1.5, (i / 300) * 1.5, (i % 5) * 0.25,
                                 (i % 300) * 1.5 + 4, (i / 300) * 1.5 + 1 + i % 3, 1.0};
            // n goes in as MAXELT_gen and is the mirror's element number once ecrit_miroirgeom has
            // succeeded.
            Miroir m{MAXELT_gen, axes[(size_t)(i % AXES)], element(2, s), {}};
            double a[6];
            int32_t nb = 2;
            // The axis is read back from the table, so the expected values start from the same
            // stored numbers as the runs.
            l_tabfca(3, &nb, a, m.axe);
            const long double ux = (long double)a[3] - a[0], uy = (long double)a[4] - a[1];
            const long double l = std::sqrt(ux * ux + uy * uy), nx = -uy / l, ny = ux / l;
            for (int k = 0; k < 2; k++) {
                // d is the signed distance to the axis along its unit normal, and moving back by 2
                // * d crosses to the other side. For an axis along x through the origin, (3, 2)
                // has d = 2 and lands on (3, -2). The height is kept.
                const long double d = ((long double)s[3 * k] - a[0]) * nx + ((long double)s[3 * k + 1] - a[1]) * ny;
                m.attendu[3 * k] = s[3 * k] - 2 * d * nx;
                m.attendu[3 * k + 1] = s[3 * k + 1] - 2 * d * ny;
                m.attendu[3 * k + 2] = s[3 * k + 2];
            }
            if (ecrit_miroirgeom(1, 3360, 0, 0, 0, 0, 4, 0, m.axe, m.source, &m.n) != 0) {
                fprintf(stderr, "no room for mirror %d\n", i);
                return;
            }
            miroirs.push_back(m);
        }
        if (ouvre_bdd_dra() != 0) {
            fprintf(stderr, "no display cache\n");
            return;
        }
        // Reached only when every mirror is recorded and the display cache is open; each earlier
        // return leaves ok false.
        ok = true;
    }
    static int element(int type, const double* f)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_plan(0, n);
        e_tabfca(3, 2, f, n);
        e_exis(n);
        e_stock(n);
        return n;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

// Every mirror's coordinates cleared, so that only the run being measured can make the check pass.
bool prepare(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no memory for the piece");
        return false;
    }
    const double zero[6] = {0};
    for (const Miroir& m : piece().miroirs) {
        e_tabfca(3, 2, zero, m.n);
        // The existence mark goes too, since verifie demands it and a run must set it again.
        a_exis(m.n);
    }
    return true;
}

// The tolerance grows with the value: 1e-9 near zero, 1e-7 at 99. The first bad coordinate ends
// the check.
void verifie(benchmark::State& state)
{
    for (const Miroir& m : piece().miroirs) {
        double f[6] = {0};
        int32_t nb = 2;
        l_tabfca(3, &nb, f, m.n);
        for (int i = 0; i < 6; i++)
            if (std::fabs(f[i] - (double)m.attendu[i]) > 1e-9 * (1 + std::fabs((double)m.attendu[i])) ||
                !l_exis(m.n)) {
                fprintf(stderr, "mirror %d: value %d is %.17g, wanted %.17g\n", m.n, i, f[i], (double)m.attendu[i]);
                state.SkipWithError("a mirror is not where it should be");
                return;
            }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

void BM_MirrorReexecution(benchmark::State& state)
{
    if (!prepare(state)) return;
    for (auto _ : state)
        for (const Miroir& m : piece().miroirs)
            if (exec_miroirgeom(225, m.n) != 0) {
                state.SkipWithError("a re-execution failed");
                return;
            }
    verifie(state);
}

// The same reflections read and written as the re-execution does, without the record.
void BM_BareReflection(benchmark::State& state)
{
    if (!prepare(state)) return;
    for (auto _ : state)
        for (const Miroir& m : piece().miroirs) {
            double a[6] = {0}, s[6] = {0};
            int32_t nb = 2;
            l_tabfca(3, &nb, a, m.axe);
            // nb is passed by address, so it is set again before the second read.
            nb = 2;
            l_tabfca(3, &nb, s, m.source);
            const double ux = a[3] - a[0], uy = a[4] - a[1], l = std::sqrt(ux * ux + uy * uy);
            const double nx = -uy / l, ny = ux / l;
            for (int k = 0; k < 2; k++) {
                // d must be taken before either coordinate of the point is overwritten, because
                // the reflection is done in place.
                const double d = (s[3 * k] - a[0]) * nx + (s[3 * k + 1] - a[1]) * ny;
                s[3 * k] -= 2 * d * nx;
                s[3 * k + 1] -= 2 * d * ny;
            }
            e_tabfca(3, 2, s, m.n);
            // prepare took this mark away, so without it verifie would reject the mirror.
            e_exis(m.n);
            traitebdddra(m.n);
        }
    verifie(state);
}

// The sources do not change between passes, so all three write the same values. The mirrors are
// wiped once before the first pass and checked once after the last.
BENCHMARK(BM_MirrorReexecution)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareReflection)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
