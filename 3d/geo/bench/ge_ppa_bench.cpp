// Re-execution of 1,000 parallel-profile cycles of 20 segments, against writing the same offset
// segments directly into the cycles' elements.
#include "agc_pro.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_eta.h"
#include "bdd.h"
#include "ge_cyc.h"
#include "ge_ppa.h"
#include "po_con.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A static set of star-shaped profiles is written into the global element table, each with a cycle
// that offsets it by DECAL. The offset corners are also computed here by plain geometry and kept
// in attendu, in the same order as the elements found by following each cycle's links. One
// benchmark re-executes the cycles from their heads; the other copies attendu into the same
// elements. Both rely on verifie after every pass, and cycles() rebuilds everything when another
// element table is in place.
constexpr int NB_CYCLES = 1000, NB_COTES = 20;
constexpr double DECAL = 1.5;

// tetes, elts and attendu run in parallel by cycle. ok is true only after a full build whose
// offsets passed verifie.
struct Cycles {
    bool ok = false;
    GLOBALE* table = nullptr;
    std::vector<int> tetes;
    std::vector<std::vector<int>> elts;  // each cycle's elements in the order of the profile
    std::vector<double> attendu;         // 6 doubles per offset segment, cycle after cycle
    Cycles() { construit(); }

    static int lien(int n)
    {
        // MAXELT_gen stands for no link: it is the starting value here and one of the stops of the
        // walk in construit.
        int v = MAXELT_gen;
        l_pnt_his(0, &v, n);
        return v;
    }
    void construit()
    {
        ok = false;
        if (!gxbench::fenetre().server || !gxbench::fenetre().server->ok()) {
            fprintf(stderr, "no state blocks\n");
            return;
        }
        desalloue_glo_elt();
        // Each cycle needs 20 sides and 20 offset segments, with one place to spare: 41 per cycle,
        // plus 16 for the whole table.
        MAXELT_gen = NB_CYCLES * (2 * NB_COTES + 1) + 16;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++)
            aj_bdd_elt();
        // The contour geometry's stores, as the start-up takes them: the offset writes there.
        if (alloue_trav_poc() != 0 || alloue_cree_poc_() != 0) {
            fprintf(stderr, "no contour stores\n");
            return;
        }
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        // The same object can be built again, so results of an earlier build must go first.
        tetes.clear(), elts.clear(), attendu.clear();
        for (int c = 0; c < NB_CYCLES; c++) {
            // A regular polygon, counter-clockwise, its vertices pushed in and out in turn.
            const double cx = 100.0 * (c % 40), cy = 100.0 * (c / 40);
            std::vector<double> px, py;
            for (int i = 0; i < NB_COTES; i++) {
                const double a = 2 * M_PI * i / NB_COTES, r = i % 2 ? 30 : 40;
                px.push_back(cx + r * std::cos(a));
                py.push_back(cy + r * std::sin(a));
            }
            std::vector<int> cotes;
            for (int i = 0; i < NB_COTES; i++) {
                const int j = (i + 1) % NB_COTES;
                double v[9] = {px[i], py[i], 0, px[j], py[j], 0, 0, 0, 0};
                const int n = aj_bdd_elt();
                e_type(2, n);
                e_tabfca(3, 3, v, n);
                e_plan(0, n);
                e_exis(n);
                e_visu(n);
                cotes.push_back(n);
            }
            // The chain as the profile input links it, first to last.
            for (int i = 0; i < NB_COTES; i++)
                e_prof(cotes[size_t(i)], i > 0 ? cotes[size_t(i - 1)] : MAXELT_gen,
                       i + 1 < NB_COTES ? cotes[size_t(i + 1)] : MAXELT_gen);
            // The ends of the chain have MAXELT_gen for their missing neighbour, although the last
            // side does return to the first vertex. The offset is given both ends by number.
            const int premier = cotes.front(), dernier = cotes.back();
            // The offset vertices: each corner moved along the sum of its two normals.
            std::vector<double> ox, oy;
            for (int i = 0; i < NB_COTES; i++) {
                // Both neighbours wrap round, so corner 0 lies between sides 19 and 0.
                const int p = (i + NB_COTES - 1) % NB_COTES, s = (i + 1) % NB_COTES;
                // The unit normal to the left of travel, which points inward on this
                // counter-clockwise run: a side along +x gives (0, 1).
                auto normale = [&](int a, int b, double* nx, double* ny) {
                    const double dx = px[b] - px[a], dy = py[b] - py[a], l = std::hypot(dx, dy);
                    *nx = -dy / l, *ny = dx / l;
                };
                double ax, ay, bx, by;
                normale(p, i, &ax, &ay);
                normale(i, s, &bx, &by);
                // This factor leaves the moved corner exactly DECAL from both sides, because (a +
                // b) . a = 1 + a . b for unit normals. At a square corner with normals (0, 1) and
                // (-1, 0), k is 1.5 and the corner moves by (-1.5, 1.5). It needs sides that do
                // not fold straight back, which would make the divisor zero.
                const double k = DECAL / (1 + ax * bx + ay * by);
                ox.push_back(px[i] + k * (ax + bx));
                oy.push_back(py[i] + k * (ay + by));
            }
            for (int i = 0; i < NB_COTES; i++) {
                const int j = (i + 1) % NB_COTES;
                attendu.insert(attendu.end(), {ox[i], oy[i], 0, ox[j], oy[j], 0});
            }
            AGC_SAISIE_PROFIL profil{};
            agc_init_cree_profil(&profil);
            initialise_etats_a_t(1, 0, &profil.eta);
            AGC_REF_PROFIL ref{premier, 0, dernier, 0};
            profil.nbprof = 1;
            // profil only points at ref, so ref has to outlive the call that writes the cycle.
            profil.lprof = &ref;
            // h goes in as MAXELT_gen and is the cycle's head once the write succeeds. The first
            // execution follows at once, with the same call that is timed later.
            int h = MAXELT_gen;
            if (ecrit_cnt_geo(1, GE_CYCLE, 1141, 3, 0, 0, 1, 1, DECAL, 0.1, 0, &profil, 0, 0, &h) != 0 ||
                exec_cnt_geo(291, h) != 0) {
                fprintf(stderr, "cycle %d not written\n", c);
                return;
            }
            tetes.push_back(h);
            // The links lead from the head to the last side and then backwards, so the head is
            // added at the end and the list reversed to match attendu. A sound cycle gives 19
            // links and the head. The size limit stops a longer chain, which then holds 21 entries
            // and fails verifie.
            std::vector<int> r;
            for (int n = lien(h); n != MAXELT_gen && n != h && r.size() < NB_COTES; n = lien(n))
                r.push_back(n);
            r.push_back(h);
            elts.emplace_back(r.rbegin(), r.rend());
        }
        table = tab_glo_elt_gen;
        ok = verifie();
        if (!ok)
            fprintf(stderr, "the cycles differ from the expected offsets\n");
    }
    // Every offset segment where the direct computation puts it.
    bool verifie() const
    {
        for (int c = 0; c < NB_CYCLES; c++) {
            // A chain of the wrong length is refused before it is indexed.
            if (elts[size_t(c)].size() != NB_COTES)
                return false;
            for (int i = 0; i < NB_COTES; i++) {
                double v[9] = {};
                int32_t nb = 3;
                l_tabfca(3, &nb, v, elts[size_t(c)][size_t(i)]);
                // Six values per side: side 3 of cycle 2 starts at (2 * 20 + 3) * 6 = 258.
                const double* a = &attendu[(size_t(c) * NB_COTES + size_t(i)) * 6];
                for (int k = 0; k < 6; k++)
                    if (std::fabs(v[k] - a[k]) > 1e-7)
                        return false;
            }
        }
        return true;
    }
};

Cycles& cycles()
{
    static Cycles c;
    // Another benchmark in the same run may have replaced the element table, which makes the kept
    // element numbers meaningless.
    if (c.table != tab_glo_elt_gen)
        c.construit();
    return c;
}

void BM_ReExecuteParallelProfiles(benchmark::State& state)
{
    if (!cycles().ok) {
        state.SkipWithError("no cycles");
        return;
    }
    for (auto _ : state) {
        for (int h : cycles().tetes)
            if (exec_cnt_geo(291, h) != 0) {
                state.SkipWithError("a re-execution failed");
                return;
            }
        // The check runs inside the timed loop here and in the direct version, so both times
        // include it.
        if (!cycles().verifie()) {
            state.SkipWithError("wrong offsets");
            return;
        }
    }
    // Items are whole cycles, not segments, in both benchmarks.
    state.SetItemsProcessed(state.iterations() * NB_CYCLES);
}

void BM_WriteTheOffsetSegmentsDirectly(benchmark::State& state)
{
    if (!cycles().ok) {
        state.SkipWithError("no cycles");
        return;
    }
    const auto& c = cycles();
    for (auto _ : state) {
        for (int k = 0; k < NB_CYCLES; k++)
            for (int i = 0; i < NB_COTES; i++) {
                // The elements written are the cycle's own offset segments, so verifie reads the
                // same places whichever benchmark ran.
                const int n = c.elts[size_t(k)][size_t(i)];
                const double* a = &c.attendu[(size_t(k) * NB_COTES + size_t(i)) * 6];
                const double v[9] = {a[0], a[1], a[2], a[3], a[4], a[5], 0, 0, 0};
                e_type(2, n);
                e_tabfca(3, 3, v, n);
                // Called for each element after its new values are stored, so the direct version
                // also pays for this step.
                traitebdddra(n);
            }
        if (!c.verifie()) {
            state.SkipWithError("wrong offsets");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB_CYCLES);
}

BENCHMARK(BM_ReExecuteParallelProfiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTheOffsetSegmentsDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
