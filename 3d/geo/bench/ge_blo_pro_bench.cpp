// Blocks along a zigzag profile of 500 segments with history (the profile command's walk,
// `calcule_bloc_profil`), against the chain of blocks made directly on the profile's points
// (`creation_bloc_chaine`); both runs' corners are compared with each other after each run.
#include "x11_xt.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bdd.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_ecr.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Builds a chain of 500 linked segments once, then makes blocks on it in two ways: by walking the
// profile from its first to its last element, and straight from the point list. Both makers append
// blocks at the end of the element table and note in `d_` where it ended before. `releve` then
// copies the corners of everything after `d_` and deletes those elements, so it has to follow each
// maker before the next one starts. The fixture does one full round of both and is usable only if
// they agree.
constexpr int NB_SEG = 500;

struct Profil {
    bool ok = false;
    int premier = 0, dernier = 0;
    std::vector<double> points;
    std::vector<double> par_profil, direct;
    Profil()
    {
        if (!gxbench::fenetre().ok) {
            fprintf(stderr, "no window\n");
            return;
        }
        bstate[BS_SANS_PAUSE] = 1;
        ferme_bdd_dra();
        desalloue_glo_elt();
        MAXELT_gen = 4 * NB_SEG + 64;
        if (!alloue_glo_elt()) return;
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        if (ouvre_bdd_dra() != 0) return;
        istate[IS_CHOIX_224_226] = 1, istate[IS_ENTREE_SPLINE] = 1, istate[IS_PLAN_ACTIF] = 0;
        bstate[BS_SUITE] = bstate[BS_LARGEUR_BLOC_UNIQUE] = bstate[BS_JOINT_AUTO_BLOC] = bstate[BS_RHUIS_BLOC] = 0;
        rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = 200, rstate[RS_HAUTEUR_BLOC_DEPART] = rstate[RS_HAUTEUR_BLOC_ARRIVEE] = 2500;
        for (int i : {2, 45, 46, 49, 50, 51, 52, 53, 54, 101, 102, 103, 104, 105, 106}) rstate[i] = 0;
        // 501 points for 500 segments, odd ones raised to y = 1500: (0, 0), (3000, 1500), (6000,
        // 0) and so on, so no two neighbouring segments are in line.
        for (int i = 0; i <= NB_SEG; i++) points.insert(points.end(), {3000.0 * i, i % 2 ? 1500.0 : 0.0, 0});
        // `MAXELT_gen` stands for "no element" in the calls below, and `prec` starts with it
        // because the first segment has no predecessor.
        const int L = MAXELT_gen;
        int prec = L;
        for (int i = 0; i < NB_SEG; i++) {
            int n = L;
            if (ecrit_segmentgeom_s(1, 1400, 1, 3, 0, 0, 5, 0, 0, L, L, 0, 0, &points[size_t(3 * i)],
                                    &points[size_t(3 * i + 3)], &n) ||
                exec_segmentgeom(702, n))
                return;
            if (i == 0) premier = n;
            e_prof(n, prec, L);
            // The previous segment was linked before its successor had a number, so it is linked
            // again with `n`. Its own predecessor is taken as `prec - 1`, which needs the segments
            // to be numbered consecutively; at `i` = 1 it is the first one and has none.
            if (prec != L) e_prof(prec, i > 1 ? prec - 1 : L, n);
            prec = n;
        }
        dernier = prec;
        // The order matters: each step fills the vector that `compare` reads, and removes its
        // blocks before the next step.
        ok = par_le_profil() && directement() && compare();
    }
    // The corners of the blocks made after element d, then the blocks deleted and the table packed.
    static std::vector<double> releve(int d)
    {
        std::vector<double> v;
        for (int e = d + 1; !fin_elt(e); e++) {
            if (!valid_elt(e) || !l_exis(e) || l_type(e) != 200) continue;
            int nb = 0;
            double* p = nullptr;
            if (lit_adr_liste_points_matiere_bloc(&nb, &p, e) && nb >= 8) v.insert(v.end(), p, p + 24);
        }
        // Deleting waits until all corners are copied, as `p` points at the record's own list.
        // Without it, repeated runs would pile up blocks in a table sized for 2064 elements.
        for (int e = d + 1; !fin_elt(e); e++)
            if (valid_elt(e)) sup_bdd_elt(e);
        compact_elt();
        return v;
    }
    int fait_par_profil()
    {
        d_ = dernier_elt();
        return calcule_bloc_profil(719, premier, 0, dernier, 0);
    }
    int fait_directement()
    {
        d_ = dernier_elt();
        return creation_bloc_chaine(732, NB_SEG + 1, points.data());
    }
    bool par_le_profil()
    {
        const int r = fait_par_profil();
        par_profil = releve(d_);
        // Success also needs exactly 12,000 values, 24 for each of 500 blocks, so a skipped or
        // extra block fails even when the call returns 0.
        return r == 0 && par_profil.size() == size_t(24 * NB_SEG);
    }
    bool directement()
    {
        const int r = fait_directement();
        direct = releve(d_);
        return r == 0 && direct.size() == size_t(24 * NB_SEG);
    }
    bool compare() const
    {
        if (par_profil.size() != direct.size()) return false;
        // Values are matched by position, so both makers have to create their blocks in the same
        // order along the chain.
        for (size_t i = 0; i < direct.size(); i++)
            if (std::fabs(par_profil[i] - direct[i]) > 1e-6) return false;
        return true;
    }
    int d_ = 0;
};

Profil& profil()
{
    static Profil p;
    return p;
}

void BM_BlocksAlongProfile(benchmark::State& state)
{
    Profil& p = profil();
    if (!p.ok) {
        state.SkipWithError("the profile could not be built or its blocks differ");
        return;
    }
    gxbench::Alternance a(state);
    for (auto _ : state) {
        if (a.sujet([&] { return p.fait_par_profil(); }) != 0) {
            state.SkipWithError("the profile's blocks failed");
            break;
        }
        // This has to come before the chain is made: `fait_directement` overwrites `d_`, and the
        // profile's blocks would then be neither read nor deleted.
        a.hors_mesure([&] { return (p.par_profil = Profil::releve(p.d_)).size(); });
        if (a.ancre([&] { return p.fait_directement(); }) != 0) {
            state.SkipWithError("the chain failed");
            break;
        }
        if (!a.hors_mesure([&] {
                p.direct = Profil::releve(p.d_);
                return p.compare();
            })) {
            state.SkipWithError("the corners differ");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB_SEG);
}

void BM_BlockChainDirectly(benchmark::State& state)
{
    Profil& p = profil();
    if (!p.ok) {
        state.SkipWithError("the profile could not be built or its blocks differ");
        return;
    }
    for (auto _ : state) {
        if (p.fait_directement() != 0) {
            state.SkipWithError("the chain failed");
            break;
        }
        // Reading, deleting and comparing stay out of the measured time. `par_profil` holds the
        // corners of the latest profile run, at the least the one made by the constructor.
        state.PauseTiming();
        p.direct = Profil::releve(p.d_);
        const bool ok = p.compare();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the corners differ");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB_SEG);
}

}  // namespace

BENCHMARK(BM_BlocksAlongProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockChainDirectly)->Unit(benchmark::kMillisecond);
