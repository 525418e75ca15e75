// Group properties: the volume and centre of gravity of 200 solids of the piece by the bridge
// (the body's check, then its mass properties), against the kernel's analyser then its volume
// properties called directly on the same shapes. Each checks its volumes against the other's.
#include "ai_att.h"
#include "ai_bench.h"
#include "ai_cmd.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "internal/kit_occt.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times the mass properties of stored solids by the bridge and by the kernel. Elements and bodies
// are kept side by side, so pont reads the first list and noyau the second, both filling a vector
// of volumes in the same order. The template runs the way it is not timing once, before the loop,
// and compares the two vectors after it.
constexpr int NB_SOLIDES = 200;

struct Solides {
    std::filesystem::path dir;
    std::vector<int> elements;
    std::vector<BODY*> corps;
    bool ok = false;
    Solides()
    {
        dir = repertoire_bench("zv_acis_pro_bench");
        if (!ouvre_base_bench(dir, NB_SOLIDES + 50)) return;
        for (int i = 0; i < NB_SOLIDES; ++i) {
            BODY* b = nullptr;
            // Radii go from 2 to 8 and heights from 3 to 7, while the grid step is 30, so the
            // solids never touch. For i = 10 the radius is 5 and the height 3.
            const double x = 30 * (i % 20), y = 30 * (i / 20), r = 2 + i % 7;
            // One third each of spheres, cylinders and cones cut off at half the radius, chosen by
            // i % 3.
            if (i % 3 == 0) api_solid_sphere(position(x, y, 0), r, b);
            else api_solid_cylinder_cone(position(x, y, 0), position(x, y, 3 + i % 5), r, r, i % 3 == 1 ? r : r / 2, nullptr, b);
            const int e = aj_bdd_elt();
            if (!b || e < 1) return;
            e_type(150, e);
            e_plan(1, e);
            e_exis(e);
            cre_aci_elt(e);
            ACISBODY a{b};
            e_struct_aci_elt(&a, e);
            elements.push_back(e);
            corps.push_back(b);
        }
        ok = true;
    }
    ~Solides() { std::filesystem::remove_all(dir); }
};

Solides& solides()
{
    static Solides s;
    return s;
}

bool pont(Solides& s, std::vector<double>& v)
{
    for (size_t i = 0; i < s.elements.size(); ++i) {
        double c[3];
        // The call also fills the centre of gravity, which is computed within the timing but not
        // compared.
        if (calcule_proprietes(s.elements[i], &v[i], c) != 0) return false;
    }
    return true;
}

bool noyau(Solides& s, std::vector<double>& v)
{
    for (size_t i = 0; i < s.corps.size(); ++i) {
        const TopoDS_Shape& f = kit::data(s.corps[i]).shape;
        BRepCheck_Analyzer a(f);
        // An invalid shape ends the whole run with false, before any volume is taken from it.
        if (!a.IsValid()) return false;
        GProp_GProps p;
        BRepGProp::VolumeProperties(f, p);
        v[i] = p.Mass();
    }
    return true;
}

template <bool (*F)(Solides&, std::vector<double>&)>
void BM_Proprietes(benchmark::State& state)
{
    Solides& s = solides();
    if (!s.ok) {
        state.SkipWithError("solids");
        return;
    }
    std::vector<double> v(s.corps.size()), temoin(s.corps.size());
    // Comparing F with pont picks the other function as the witness. It runs outside the timed
    // loop, so its cost is not counted.
    if (!(F == pont ? noyau(s, temoin) : pont(s, temoin))) {
        state.SkipWithError("the other way failed");
        return;
    }
    // Each pass overwrites v, so the comparison below sees the volumes of the last one.
    for (auto _ : state)
        if (!F(s, v)) {
            state.SkipWithError("no volume");
            return;
        }
    for (size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i] - temoin[i]) > 1e-9 * std::fabs(temoin[i])) {
            state.SkipWithError("volumes differ");
            return;
        }
    state.counters["solids"] = double(v.size());
}

}  // namespace

BENCHMARK(BM_Proprietes<pont>)->Name("BM_MassPropertiesOfSolids")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Proprietes<noyau>)->Name("BM_OcctCheckAndVolume")->Unit(benchmark::kMillisecond)->Repetitions(5);
