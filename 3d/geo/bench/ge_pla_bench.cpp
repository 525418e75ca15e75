// Re-execution of 1,000 planes by three points tied to a segment's ends and a point element, all
// on a turned reference plane, against building the same frames from the elements' points with
// the base library's matrix functions. Both check every frame against the other (within tolC)
// and that its axes are unit and orthogonal.
#include "ap_cmd.h"
#include "ba_cal.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_pla.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int NB_PLANS = 1000;

// Frame of 12 values: three axes as rows, then the origin.
using Repere = std::array<double, 12>;

struct Plans {
    bool ok = false;
    GLOBALE* table = nullptr;
    int ref = 0;                       // element of the reference plane
    std::vector<int> plans, segs, pts;  // plane elements, and the elements each was picked on
    std::vector<Repere> attendu;       // the frames built by the base library
    Plans() { construit(); }

    static bool ecrit(int type, int32_t nb, const double* v, int plan, int* n)
    {
        *n = aj_bdd_elt();
        if (*n <= 0)
            return false;
        e_type(type, *n);
        e_plan(plan, *n);
        e_tabfca(3, nb, v, *n);
        e_exis(*n);
        e_visu(*n);
        return true;
    }
    void construit()
    {
        ok = false;
        if (!gxbench::fenetre().server || !gxbench::fenetre().server->ok()) {
            fprintf(stderr, "no state blocks\n");
            return;
        }
        desalloue_glo_elt();
        MAXELT_gen = 7 * NB_PLANS + 64;
        MAXPLA_gen = NB_PLANS + 16;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++)
            aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        maj_pla();
        plans.clear(), segs.clear(), pts.clear(), attendu.clear();
        const double zero[3] = {0, 0, 0}, ang[3] = {30, 40, 50}, ori[3] = {10, 20, 30};
        int iplan = lit_max_pla();
        if (ecrit_plan(12110, &iplan, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ang, ori,
                       zero, zero, zero, "REF", &ref) != 0 ||
            exec_plan(301, ref) != 0) {
            fprintf(stderr, "no reference plane\n");
            return;
        }
        const int nref = iplan;
        std::mt19937 g(4605);
        std::uniform_real_distribution<double> x(-100, 100);
        for (int k = 0; k < NB_PLANS; k++) {
            // P1, P2 the ends of a segment, P3 a point element kept off their line.
            double s[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0}, p[3];
            do {
                for (int i = 0; i < 6; i++) s[i] = x(g);
                for (double& v : p) v = x(g);
            } while (test_colinearite_3d(std::array<double, 9>{s[0], s[1], s[2], s[3], s[4], s[5], p[0], p[1],
                                                               p[2]}
                                             .data(),
                                         0.1));
            int sg = 0, pt = 0, e = 0;
            if (!ecrit(2, 3, s, nref, &sg) || !ecrit(1, 1, p, nref, &pt)) {
                fprintf(stderr, "no room for the elements\n");
                return;
            }
            int n = lit_max_pla();
            if (ecrit_plan(14110, &n, 0, 0, sg, -1, sg, -1, sg, -1, pt, -1, ref, 1, 0, 1, 0, 2, 0, 1, 0, 1, zero, s,
                           s, s + 3, p, "PTS", &e) != 0 ||
                exec_plan(301, e) != 0) {
                fprintf(stderr, "plane %d not written\n", k);
                return;
            }
            plans.push_back(e), segs.push_back(sg), pts.push_back(pt);
        }
        // The elements move: the stored frames are stale until the planes are re-executed.
        for (int k = 0; k < NB_PLANS; k++) {
            double s[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0}, p[3];
            do {
                for (int i = 0; i < 6; i++) s[i] = x(g);
                for (double& v : p) v = x(g);
            } while (test_colinearite_3d(std::array<double, 9>{s[0], s[1], s[2], s[3], s[4], s[5], p[0], p[1],
                                                               p[2]}
                                             .data(),
                                         0.1));
            e_tabfca(3, 3, s, segs[size_t(k)]);
            e_tabfca(3, 1, p, pts[size_t(k)]);
        }
        table = tab_glo_elt_gen;
        attendu.resize(NB_PLANS);
        ok = base(attendu);
        if (!ok)
            fprintf(stderr, "the base library gave no frame\n");
    }

    // The frames from the elements' points (in the reference plane) taken through the reference.
    bool base(std::vector<Repere>& r) const
    {
        int32_t n = 4;
        double rep[12];
        if (!l_tabfca(3, &n, rep, ref) || n != 4)
            return false;
        for (size_t k = 0; k < plans.size(); k++) {
            double s[9], p[3];
            int32_t ns = 3, np = 1;
            l_tabfca(3, &ns, s, segs[k]);
            l_tabfca(3, &np, p, pts[k]);
            double* m = r[k].data();
            if (!matrice_plan_3pts_3d(s, p, s + 3, m))
                return false;
            mat_pro(rep, m, m);
            mat_coo(rep, s, m + 9);
            for (int i = 0; i < 3; i++)
                m[9 + i] += rep[9 + i];
        }
        return true;
    }
    // Every frame of the plane elements against the other, axes unit and orthogonal.
    static bool conformes(const std::vector<int>& plans, const std::vector<Repere>& r)
    {
        for (size_t k = 0; k < plans.size(); k++) {
            double f[14];
            int32_t n = 14;
            if (!l_exis(plans[k]) || !l_tabfca(1, &n, f, plans[k]) || n != 14)
                return false;
            for (int i = 0; i < 12; i++)
                if (std::fabs(f[i] - r[k][size_t(i)]) > tolC)
                    return false;
            for (int i = 0; i < 3; i++)
                for (int j = i; j < 3; j++)
                    if (std::fabs(scal_3d(f + 3 * i, f + 3 * j) - (i == j ? 1.0 : 0.0)) > tolC)
                        return false;
        }
        return true;
    }
};

Plans& plans()
{
    static Plans p;
    if (p.table != tab_glo_elt_gen)
        p.construit();
    return p;
}

void BM_ReExecutePlanesByPoints(benchmark::State& state)
{
    if (!plans().ok) {
        state.SkipWithError("no planes");
        return;
    }
    const auto& p = plans();
    for (auto _ : state) {
        for (int e : p.plans)
            if (exec_plan(301, e) != 0) {
                state.SkipWithError("a re-execution failed");
                return;
            }
    }
    if (!Plans::conformes(p.plans, p.attendu))
        state.SkipWithError("the frames are not the base library's");
    state.SetItemsProcessed(state.iterations() * NB_PLANS);
}

// The same frames from the elements' points, written into the plane elements as the
// re-execution writes them, with the plane table rebuilt once.
void BM_FramesByTheBaseMatrixFunctions(benchmark::State& state)
{
    if (!plans().ok) {
        state.SkipWithError("no planes");
        return;
    }
    const auto& p = plans();
    std::vector<Repere> r(p.plans.size());
    for (auto _ : state) {
        if (!p.base(r)) {
            state.SkipWithError("no frame");
            return;
        }
        for (size_t k = 0; k < p.plans.size(); k++) {
            double f[14];
            memcpy(f, r[k].data(), sizeof(double) * 12);
            f[12] = f[13] = 1.0;
            e_tabfca(1, 14, f, p.plans[k]);
        }
        maj_pla();
    }
    if (!Plans::conformes(p.plans, r) || !Plans::conformes(p.plans, p.attendu))
        state.SkipWithError("the frames differ");
    state.SetItemsProcessed(state.iterations() * NB_PLANS);
}

BENCHMARK(BM_ReExecutePlanesByPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesByTheBaseMatrixFunctions)->Unit(benchmark::kMillisecond);

}  // namespace
