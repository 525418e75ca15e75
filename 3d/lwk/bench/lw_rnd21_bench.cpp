// The outline section of 200 walls with openings and 20 box solids by one horizontal plane,
// recorded into annex database 2, through the section's dispatch (filter, altitude test, cutter
// of each kind) against the same cutters called directly on the same elements; both record the
// same count of segments and the same total length.
#include "lw_bench.h"
#include "lw_mur.h"

#include "lw_drv.h"
#include "lw_rnd.h"

#include "ai_att.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "ge_blo_mat.h"
#include "zvacis.h"
#include "zvlwk.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

using namespace lwtest::geo;

// The plane at 1234.5 passes through what both kinds of opening span (0 to 2100 and 900 to 2000)
// and below the 2500 and 3000 given to the walls and solids.
constexpr double HAUTEUR = 1234.5;

struct Scene {
    std::vector<int> murs, solides;
    bool ok = false;
};

// Builds the elements on the first call and hands back the same object afterwards. fait is raised
// before the work starts, so a failed build is not tried again: ok stays false and both benchmarks
// skip.
Scene& scene()
{
    static Scene s;
    static bool fait = false;
    if (fait)
        return s;
    fait = true;
    if (!lwbench::ouvre_piece("zvlws", "MAXLOC 64000000\nMAXBOC 1000\nMAXELT 5000\n"))
        return s;
    coef_bdd_uni_gen[0] = 1;
    fenetre_des_blocs();
    // The fixed seed, with the draws inside each braced list taken left to right, gives the same
    // walls and solids on each run.
    std::mt19937 g(200);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 200; i++) {
        const Mur m{2000 + 3000 * u(g), 150 + 200 * u(g), 150 + 200 * u(g), 2500, 2500, 6.28 * u(g),
                    {60000 * u(g), 60000 * u(g), 0}};
        const int n = element(200, m.coins());
        if (n <= 0)
            return s;
        lwbench::ouverture(n, m.ouverture(300, 1100, 0, 2100));
        // Odd walls get a second opening, so the 200 walls carry 300 openings in all.
        if (i % 2)
            lwbench::ouverture(n, m.ouverture(1500, 1900, 900, 2000));
        s.murs.push_back(n);
    }
    // Called once, after the last wall has received its openings and before anything is cut.
    creation_liste_ouvertures();
    for (int i = 0; i < 20; i++) {
        const Mur m{500 + 1000 * u(g), 500 + 1000 * u(g), 500 + 1000 * u(g), 3000, 3000, 6.28 * u(g),
                    {60000 * u(g), 60000 * u(g), 0}};
        Coins c = m.coins();
        BODY* b = nullptr;
        if (cree_bloc_acis(c.data(), &b) != 0)
            return s;
        const int n = aj_bdd_elt();
        if (n <= 0)
            return s;
        e_type(150, n);
        e_plan(0, n);
        e_exis(n);
        e_visu(n);
        cre_aci_elt(n);
        ACISBODY a;
        init_acisbody(&a);
        a.pnt = b;
        e_struct_aci_elt(&a, n);
        double boite[6];
        // The box starts as the first corner twice, then grows over the eight xyz triples: lowest
        // values in boite[0..2], highest in boite[3..5]. If the corners' x run from 10 to 40,
        // boite[0] ends at 10 and boite[3] at 40. Starting from zeros would wrongly pull the
        // origin into the box.
        std::copy(c.begin(), c.begin() + 3, boite);
        std::copy(c.begin(), c.begin() + 3, boite + 3);
        for (int k = 0; k < 8; k++)
            for (int q = 0; q < 3; q++) {
                boite[q] = std::min(boite[q], c[size_t(3 * k + q)]);
                boite[3 + q] = std::max(boite[3 + q], c[size_t(3 * k + q)]);
            }
        e_tabfca(3, 2, boite, n);
        s.solides.push_back(n);
    }
    // Reached only when each wall and solid was made; the early returns above leave ok false.
    s.ok = true;
    return s;
}

struct Releve {
    size_t segments = 0;
    double longueur = 0;
};

// A fresh database 2, the section made into it, and what it holds.
template <class F> Releve coupe(F&& fait)
{
    // A database 2 left by the previous pass is closed first, otherwise its segments would be
    // counted again.
    if (test_passerelle_bdd(2))
        ferme_bdd_annexe(2);
    MAXELT_gen_bdd[2] = 200000;
    Releve r;
    if (ouvre_bdd_annexe(2) != 0)
        return r;
    passerelle_bdd(2);
    // Database 2 gets the current tolerance, then database 0 is selected again, because the walls
    // and solids to cut were created there.
    tolc_bdd_uni_gen[2] = tolC;
    passerelle_bdd(0);
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    fait();
    // The segments are read from database 2, and database 0 is selected again before returning so
    // that the next pass finds the scene.
    passerelle_bdd(2);
    for (int k = 1; k <= dernier_elt(); k++)
        if (valid_elt(k) && l_type(k) == 2) {
            double p[6] = {};
            int32_t c = 2;
            l_tabfca(3, &c, p, k);
            // Only x and y enter the length, as the cutting plane is horizontal. A segment from
            // (0, 0) to (300, 400) adds 500.
            r.longueur += std::hypot(p[3] - p[0], p[4] - p[1]);
            r.segments++;
        }
    passerelle_bdd(0);
    return r;
}

double o[3] = {0, 0, HAUTEUR}, nrm[3] = {0, 0, 1};

// Calls one cutter for the walls and another for the solids, using the element numbers kept in the
// scene. The tracing globals are set inside the callback, so each pass starts from the same
// values.
Releve directe(const Scene& s)
{
    return coupe([&] {
        ftracer = ptracer = 1;
        epaisseur = 0;
        for (int m : s.murs)
            lwk_coupe_bloc(m, -1, 1, o, nrm, 1);
        for (int m : s.solides)
            lwk_coupe_objet_acis(m, 1, o, nrm, 1);
    });
}

// The scene is not used here: lwk_coupe_entites receives no element numbers, only the plane, and
// has to find the walls and solids itself.
Releve commande(const Scene&)
{
    return coupe([&] {
        fen_visu = 1;
        // Must equal the z of o; otherwise the altitude test and the cutters would work at
        // different heights.
        rstate[RS_COUPE_ALTITUDE] = HAUTEUR;
        lwk_coupe_entites(1, 1, o, nrm, 0, 1);
    });
}

void BM_OutlineSectionThroughTheDispatch(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ok)
        return state.SkipWithError("no scene");
    // The reference is taken before the timed loop, so its cost is not in the result.
    const Releve ref = directe(s);
    Releve r;
    for (auto _ : state)
        r = commande(s);
    state.counters["length"] = r.longueur;
    // The counts must match exactly, while the length may drift by one tolC per segment: 1000
    // segments allow a difference of 1000 tolC.
    if (r.segments != ref.segments || std::fabs(r.longueur - ref.longueur) > tolC * double(r.segments))
        state.SkipWithError("the section differs from the cutters called directly");
    state.counters["segments"] = double(r.segments);
}

void BM_SameCuttersCalledDirectly(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ok)
        return state.SkipWithError("no scene");
    Releve r;
    // As in the other benchmark, the time includes reopening database 2 and reading the segments
    // back, so the two figures carry the same overhead.
    for (auto _ : state)
        r = directe(s);
    state.counters["length"] = r.longueur;
    state.counters["segments"] = double(r.segments);
}

} // namespace

BENCHMARK(BM_OutlineSectionThroughTheDispatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameCuttersCalledDirectly)->Unit(benchmark::kMillisecond);
