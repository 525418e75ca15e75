// A batch of 10 facades of 200 walls with their openings, each written as a piece file, against
// the same 10 facades made one by one by the facade command and saved as the program saves a
// drawing; the pieces the batch wrote, read back, hold the same count of elements per entry as
// the command recorded.
#include <benchmark/benchmark.h>

#include "lw_compare.h"

#include "lw_bench.h"
#include "lw_ecran.h"

#include "lw_cmd.h"
#include "lw_rnd.h"
#include "lw_tab.h"

#include "ba_eta.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "fi_pce.h"
#include "gr_fen.h"
#include "zvacis.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace lwtest::geo;

// Also the size of the table of directions and the number of piece files written by each road.
constexpr int FACADES = 10;

// The walls on the shared X server, in a window of 500 x 500 pixels: the command then renders
// at the size the batch renders its facades.
class Banc : public lwtest::DisplayDriver {
public:
    // The fixture is used outside any test: the empty body makes the class concrete, and demarre
    // calls SetUp itself.
    void TestBody() override {}
    bool demarre()
    {
        // SetUp returns nothing and reports trouble through the test assertions, hence the look at
        // HasFailure.
        SetUp();
        if (::testing::Test::HasFailure())
            return false;
        // The limits must be on disk before the database is initialised from this directory.
        std::ofstream(dir_ / "INI_MBDD.MAX") << "MAXLOC 64000000\nMAXBOC 1000\nMAXELT 60000\n";
        initialise_globales_bdd(dir_.c_str());
        if (ouvre_bdd() != 0 || ouvre_acis() != 0)
            return false;
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        tolc_bdd_uni_gen[0] = tolC;
        coef_bdd_uni_gen[0] = 1;
        reinit_tout_etat();
        while (dernier_elt() < 11)
            if (aj_bdd_elt() < 0)
                return false;
        // The drawing area is the window less its two 15-pixel scroll bars.
        fen = open_fenetre(100, 614, 100, 614);
        if (fen <= 0)
            return false;
        select_fenetre(fen);
        istate[IS_NB_FENETRES] = 1, ordfen[1] = fen, istate[IS_MODE_FENETRE_UNIQUE] = 0, istate[IS_ENTREE_SPLINE] = 1;
        istate[IS_FENETRE_ACTIVE] = fen, istate[IS_PLAN_ACTIF] = 1, istate[IS_COULEUR_FONCTION] = 2;
        bd[fen] = 0, np[fen] = 1;
        bf[fen] = gl[fen] = gi[fen] = di[fen] = cl[fen] = ax[fen] = 1;
        ba[fen] = 0, bp[fen] = 0;
        std::memset(ma[fen], 0, sizeof ma[fen]);
        // With the rest zeroed just above, the ones at 0, 4 and 8 make a 3 x 3 identity matrix.
        ma[fen][0] = ma[fen][4] = ma[fen][8] = 1;
        // The window spans 0 to 60000 both ways, the range from which the walls' origins are
        // drawn.
        put_xut_min(fen, 0.0), put_xut_max(fen, 60000.0), put_yut_min(fen, 0.0), put_yut_max(fen, 60000.0);
        bstate[BS_FILTRE_FENETRES] = bstate[BS_TRIHUI] = 0;
        pieces = dir_ / "lots";
        fs::create_directories(pieces);
        // The folder is stored with its trailing slash.
        std::snprintf(sstate[110], LONG_SSTATE, "%s/", pieces.c_str());
        std::mt19937 g(200);
        std::uniform_real_distribution<double> u(0, 1);
        for (int i = 0; i < 200; i++) {
            const Mur m{2000 + 3000 * u(g), 150 + 200 * u(g), 150 + 200 * u(g), 2500, 2500, 6.28 * u(g),
                        {60000 * u(g), 60000 * u(g), 0}};
            const int n = element(200, m.coins());
            if (n <= 0)
                return false;
            lwbench::ouverture(n, m.ouverture(300, 1100, 0, 2100));
            if (i % 2)
                lwbench::ouverture(n, m.ouverture(1500, 1900, 900, 2000));
        }
        creation_liste_ouvertures();
        for (int k = 0; k < FACADES; k++) {
            // The directions are 36 degrees apart on a circle of 100000. Every third one is
            // raised: k = 0 gives (100000, 0, 50000), while k = 5 points the opposite way with z =
            // 0.
            const double a = 2 * M_PI * k / FACADES;
            vecteurs[size_t(k)] = {100000 * std::cos(a), 100000 * std::sin(a), k % 3 ? 0.0 : 50000.0};
        }
        return true;
    }
    int fen = 0;
    fs::path pieces;
    std::array<std::array<double, 3>, FACADES> vecteurs{};
};

Banc* banc()
{
    // The pointer is set before demarre runs, so a failed start is not attempted again: later
    // calls return null.
    static std::unique_ptr<Banc> b;
    static bool ok = false;
    if (!b) {
        b = std::make_unique<Banc>();
        ok = b->demarre();
    }
    return ok ? b.get() : nullptr;
}

std::string nom_piece(int k) { return "F" + std::to_string(k) + ".PCE"; }

// The valid elements of database 2 above the reserved ones.
int elements_bdd2()
{
    // Database 2 is current only for the count. The function leaves database 0 current, whatever
    // was current before the call.
    passerelle_bdd(2);
    int n = 0;
    for (int e = 12; e <= dernier_elt(); e++)
        n += valid_elt(e) ? 1 : 0;
    passerelle_bdd(0);
    return n;
}

// Elements per facade, kept from one benchmark to the next. While either list is empty the
// comparison does nothing, so the check is made by whichever road runs second.
std::vector<int> comptes_lots, comptes_commande;

void compare(benchmark::State& state)
{
    lwbench::compare(state, comptes_lots, comptes_commande, "the batch's pieces and the command's drawings hold different counts");
}

void BM_BatchOfTenFacades(benchmark::State& state)
{
    Banc* b = banc();
    if (!b)
        return state.SkipWithError("no scene");
    lwk_init_batch();
    lwk_batch(30323, 0);
    bstate[BS_FACADE_COUPE] = 1;
    // An entry takes its direction and its file name from the global state, so both are set just
    // before it is added.
    for (int k = 0; k < FACADES; k++) {
        rstate[RS_FACADE_X] = b->vecteurs[size_t(k)][0], rstate[RS_FACADE_Y] = b->vecteurs[size_t(k)][1];
        rstate[RS_FACADE_Z] = b->vecteurs[size_t(k)][2];
        std::snprintf(sstate[65], LONG_SSTATE, "%s", nom_piece(k).c_str());
        lwk_aj_batch();
    }
    // Checked before the timing starts: with a missing entry the two roads would not do the same
    // work.
    if (nb_batch != FACADES)
        return state.SkipWithError("the batch did not take its entries");
    for (auto _ : state)
        if (lwk_calcul_batch() != 0)
            return state.SkipWithError("no rendering window");
    // The pieces are read back after the timed loop, so the measure covers the batch alone.
    comptes_lots.clear();
    for (int k = 0; k < FACADES; k++) {
        // Database 2 is emptied before each piece is read; otherwise the counts would run on from
        // one piece to the next.
        ferme_multi_bdd_annexe(2);
        ouvre_multi_bdd_annexe(2);
        passerelle_bdd(2);
        char lu[256] = {};
        if (lire_bdd_elt_general(0, b->pieces.c_str(), nom_piece(k).c_str(), "", lu) != 1)
            return state.SkipWithError("a piece of the batch does not read back");
        comptes_lots.push_back(elements_bdd2());
    }
    passerelle_bdd(0);
    state.counters["elements"] = double(std::accumulate(comptes_lots.begin(), comptes_lots.end(), 0));
    compare(state);
}

// Each facade by the command into database 2, which is then saved as the program saves a
// recorded drawing; the window is given the piece back for the next one.
void BM_TenFacadesOneByOne(benchmark::State& state)
{
    Banc* b = banc();
    if (!b)
        return state.SkipWithError("no scene");
    std::vector<int> comptes;
    for (auto _ : state) {
        // The list restarts with each iteration, so it ends with exactly one count per facade.
        comptes.clear();
        for (int k = 0; k < FACADES; k++) {
            bd[b->fen] = 0, istate[IS_BDD_FENETRE] = 1;
            bstate[BS_COUPE_VERS_DESSIN] = 1;
            rstate[RS_FACADE_X] = b->vecteurs[size_t(k)][0], rstate[RS_FACADE_Y] = b->vecteurs[size_t(k)][1];
            rstate[RS_FACADE_Z] = b->vecteurs[size_t(k)][2];
            if (lwk_facade(30318, 0) != 0)
                return state.SkipWithError("no rendering window");
            passerelle_bdd(2);
            char n[LONG_SSTATE], solides[256] = {};
            // The U in front keeps these files apart from the batch's in the same folder: UF0.PCE
            // beside F0.PCE.
            std::snprintf(n, sizeof n, "U%s", nom_piece(k).c_str());
            gen_nom_acis(n, solides);
            if (ecrit_bdd_elt_general(2, b->pieces.c_str(), n, solides, n) != 1)
                return state.SkipWithError("a drawing was not saved");
            passerelle_bdd(0);
            // Counting the elements is part of the check, not of the command's work, so the clock
            // is stopped for it.
            state.PauseTiming();
            comptes.push_back(elements_bdd2());
            state.ResumeTiming();
        }
        // The state is put back for whatever runs next, since the batch benchmark shares the same
        // globals.
        bstate[BS_COUPE_VERS_DESSIN] = 0;
        bd[b->fen] = 0, istate[IS_BDD_FENETRE] = 1;
    }
    comptes_commande = comptes;
    state.counters["elements"] = double(std::accumulate(comptes.begin(), comptes.end(), 0));
    // At another size the two roads would have rendered different images, and comparing their
    // counts would mean nothing.
    if (istate[IS_LARGEUR_IMAGE] != 500 || istate[IS_HAUTEUR_IMAGE] != 500)
        state.SkipWithError("the command did not render at 500 x 500");
    compare(state);
}

} // namespace

// The command runs first, so the comparison falls to the batch. One iteration is enough for work
// this long, and the processor time is that of the whole process, including threads other than the
// main one.
BENCHMARK(BM_TenFacadesOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime();
BENCHMARK(BM_BatchOfTenFacades)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime();
