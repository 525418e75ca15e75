// Base solids: 100 spheres, cylinders, cones and tori written in the piece (a quarter of them
// hollow) re-executed through the dispatcher, against the engine's primitives and cuts called
// directly on the same values. Every solid of a round is measured against the engine's volume.
#include "ai_att.h"
#include "ai_cmd.h"
#include "ai_obj.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "internal/kit_occt.h"
#include "zvacis.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GProp_GProps.hxx>
#include <benchmark/benchmark.h>
#include <gp_Ax2.hxx>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Times the re-execution of stored base solids against direct calls of the engine's primitives.
// The fixture draws each solid's values once, writes them to an element, and has moteur build the
// same solid to record its volume, so values, elements and volumes share an index. One benchmark
// replays the elements, the other calls moteur again on the values. After each round, with the
// clock paused, both compare every solid with the recorded volume and stop at the first that is
// missing or wrong.
constexpr int NB_SOLIDES = 100;

struct Valeurs {
    int forme;  // 0 sphere, 1 cylinder, 2 cone, 3 torus
    // epaisseur is the wall thickness, with 0 for a full solid. For a torus, hauteur holds the
    // diameter of the tube.
    double c[3], rayon, hauteur, epaisseur;
};

double volume(const TopoDS_Shape& s)
{
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}

// The engine's solid of the values: the same primitives and the same cut as the re-execution.
TopoDS_Shape moteur(const Valeurs& v)
{
    const gp_Pnt c(v.c[0], v.c[1], v.c[2]);
    const gp_Ax2 axe(c, gp_Dir(0, 0, 1));
    const double r = v.rayon, e = v.epaisseur, h = v.hauteur;
    switch (v.forme) {
    case 0: {
        TopoDS_Shape s = BRepPrimAPI_MakeSphere(c, r).Shape();
        return e > 0 ? BRepAlgoAPI_Cut(s, BRepPrimAPI_MakeSphere(c, r - e).Shape()).Shape() : s;
    }
    case 1: {
        // The inner cylinder has the full height, so the hollow form is a tube open at both ends.
        TopoDS_Shape s = BRepPrimAPI_MakeCylinder(axe, r, h).Shape();
        return e > 0 ? BRepAlgoAPI_Cut(s, BRepPrimAPI_MakeCylinder(axe, r - e, h).Shape()).Shape() : s;
    }
    case 2: {
        TopoDS_Shape s = BRepPrimAPI_MakeCone(axe, r, 0, h).Shape();
        // Shortening the inner cone in proportion keeps its slope equal to the outer one. With r =
        // 20, e = 5 and h = 40, it has radius 15 and height 30.
        return e > 0 ? BRepAlgoAPI_Cut(s, BRepPrimAPI_MakeCone(axe, r - e, 0, h * (1 - e / r)).Shape()).Shape() : s;
    }
    // r is the distance from the axis to the centre of the tube, and half of h the radius of the
    // tube.
    default: return BRepPrimAPI_MakeTorus(axe, r, h / 2).Shape();
    }
}

struct Piece {
    std::filesystem::path dir;
    std::vector<Valeurs> valeurs;
    std::vector<int> elements;
    std::vector<double> volumes;
    bool ok = false;
    Piece()
    {
        dir = std::filesystem::temp_directory_path() / ("zv_acis_obj_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        setenv("ZZCUR", dir.c_str(), 1);
        if (ouvre_acis() != 0 || ouvre_alloue_bdd(dir.c_str()) != 0 || alloue_init(nullptr) != 0) return;
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        std::mt19937 g(30230);
        std::uniform_real_distribution<double> u(-500, 500), r(5, 40), h(5, 80), f(0.1, 0.8);
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        const int M = MAXELT_gen;
        for (int i = 0; i < NB_SOLIDES; ++i) {
            // A braced list is evaluated from left to right, so the draws always come in the same
            // order: position, radius, height. With the fixed seed this makes the set repeatable.
            Valeurs v{i % 4, {u(g), u(g), u(g)}, r(g), h(g), 0};
            // Keeps the tube's radius at no more than half the main radius, so the torus cannot
            // meet itself: r = 10 and h = 60 give a tube of diameter 10.
            if (v.forme == 3) v.hauteur = std::min(v.hauteur, v.rayon);  // the tube's diameter
            // Picks spheres at i % 8 == 0 and cylinders at i % 8 == 1, 26 solids of the 100. The
            // thickness is 0.1 to 0.8 of the radius, so the inner radius stays positive.
            if (i % 8 < 2 && v.forme != 3) v.epaisseur = v.rayon * f(g);
            // Gives 31000 for a sphere, 32008 for a cylinder, 33008 for a cone and 34000 for a
            // torus.
            const int typdef = 1000 * (31 + v.forme) + (v.forme == 1 || v.forme == 2 ? 8 : 0);
            double zero[3] = {0, 0, 0};
            int e = MAXELT_gen;
            if (ecrit_acis_objet_base(1, typdef, M, 0, M, 0, v.c, v.rayon, M, 0, M, 0, zero,
                                      v.forme == 0 ? 0 : v.hauteur, 0, v.epaisseur, 0, zero, 0, 0, 0, 0, etat,
                                      160 + v.forme, 0, 0, &e) != 0)
                return;
            valeurs.push_back(v);
            elements.push_back(e);
            volumes.push_back(volume(moteur(v)));
        }
        ok = true;
    }
    ~Piece() { std::filesystem::remove_all(dir); }
};

Piece& piece()
{
    static Piece p;
    return p;
}

// The tolerance is relative to b, so the reference volume has to be the second argument.
bool proche(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::fabs(b); }

void BM_ReplayBaseSolids(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    for (auto _ : state) {
        int err = 0;
        // Errors are gathered with |= so that a failure does not shorten the round; they are
        // looked at once the clock is paused.
        for (int e : p.elements) err |= appel_aci_geo_exec(30230, e);
        state.PauseTiming();
        bool ok = err == 0;
        for (std::size_t i = 0; i < p.elements.size() && ok; ++i) {
            // The body is fetched from its element after each round, so the check sees what that
            // replay left there.
            BODY* b = corps_elt(p.elements[i]);
            ok = b && proche(volume(kit::shape_of(b)), p.volumes[i]);
        }
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong solid");
            break;
        }
    }
    // Makes the library report solids per second, with one item for each solid of each pass.
    state.SetItemsProcessed(state.iterations() * NB_SOLIDES);
}

void BM_OcctBaseSolids(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    // Keeps the solids of a round until they are checked. Those of the previous round are released
    // by the assignments, within the timed part.
    std::vector<TopoDS_Shape> solides(NB_SOLIDES);
    for (auto _ : state) {
        for (int i = 0; i < NB_SOLIDES; ++i) solides[i] = moteur(p.valeurs[i]);
        state.PauseTiming();
        bool ok = true;
        for (int i = 0; i < NB_SOLIDES && ok; ++i) ok = proche(volume(solides[i]), p.volumes[i]);
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong solid");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB_SOLIDES);
}

BENCHMARK(BM_ReplayBaseSolids)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcctBaseSolids)->Unit(benchmark::kMillisecond);

}  // namespace
