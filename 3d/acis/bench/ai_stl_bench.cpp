// Group stl: the STL file of a plate with 40 holes written by the bridge (a copy of the body
// faceted through the kit's STL manager), against the kit's STL manager on the same body alone.
// Each checks its file: the header, the end line and the facet count of the other.
#include "ai_att.h"
#include "ai_bench.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "zvacis.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr double TOL = 0.05;

struct Plaque {
    std::filesystem::path dir;
    int element = -1;
    BODY* corps = nullptr;
    bool ok = false;
    Plaque()
    {
        dir = repertoire_bench("zv_acis_stl_bench");
        if (!ouvre_base_bench(dir, 100)) return;
        // A disc of radius 100, 5 thick, less 40 holes of radius 4.
        api_solid_cylinder_cone(position(0, 0, 0), position(0, 0, 5), 100, 100, 100, nullptr, corps);
        for (int i = 0; i < 40 && corps; ++i) {
            const double a = 2 * M_PI * i / 40, r = i % 2 ? 80 : 50;
            BODY* t = nullptr;
            api_solid_cylinder_cone(position(r * std::cos(a), r * std::sin(a), -1),
                                    position(r * std::cos(a), r * std::sin(a), 6), 4, 4, 4, nullptr, t);
            if (!t || !api_subtract(t, corps).ok()) return;
        }
        if (!corps || (element = aj_bdd_elt()) < 1) return;
        e_type(150, element);
        e_plan(1, element);
        e_exis(element);
        cre_aci_elt(element);
        ACISBODY a{corps};
        e_struct_aci_elt(&a, element);
        ok = true;
    }
    ~Plaque() { std::filesystem::remove_all(dir); }
};

Plaque& plaque()
{
    static Plaque p;
    return p;
}

// The facets of an STL file that begins and ends as the format says; -1 otherwise.
long facettes(const std::filesystem::path& f)
{
    std::ifstream in(f);
    std::string l, dernier;
    long n = 0;
    if (!std::getline(in, l) || l != "solid ascii") return -1;
    while (std::getline(in, l)) {
        if (l == "  endfacet") ++n;
        dernier = l;
    }
    return dernier == "end solid" ? n : -1;
}

bool pont(Plaque& p, const std::filesystem::path& f)
{
    std::string r = f.parent_path().string(), n = f.filename().string();
    return STL_objet_acis(p.element, TOL, 1, r.data(), n.data()) == 0;
}

// The kit alone: the same settings on the body itself, the STL manager writing the file.
bool kit(Plaque& p, const std::filesystem::path& f)
{
    FILE* out = std::fopen(f.c_str(), "w");
    if (!out) return false;
    MESH_MANAGER* avant = nullptr;
    api_get_mesh_manager(avant);
    STL_MESH_MANAGER stl;
    stl.output_stream = out;
    api_set_mesh_manager(&stl);
    REFINEMENT* r = nullptr;
    api_create_refinement(r);
    r->set_grid_mode(AF_GRID_TO_EDGES);
    r->set_triang_mode(AF_TRIANG_ALL);
    r->set_surface_tol(TOL);
    const int jeton = POSITION_TOKEN;
    VERTEX_TEMPLATE modele(1, &jeton);
    api_set_default_vertex_template(&modele);
    api_set_body_refinement(p.corps, r, 0);
    const bool ok = api_facet_body(p.corps).ok();
    api_delete_body_facets(p.corps);
    api_set_default_vertex_template(nullptr);
    api_set_mesh_manager(avant);
    delete r;
    std::fclose(out);
    return ok;
}

template <bool (*F)(Plaque&, const std::filesystem::path&)>
void BM_Stl(benchmark::State& state)
{
    Plaque& p = plaque();
    if (!p.ok) {
        state.SkipWithError("plate");
        return;
    }
    // The other way's count, for the check.
    const std::filesystem::path temoin = p.dir / "temoin.stl", f = p.dir / "plaque.stl";
    const long attendu = (F == pont ? kit(p, temoin) : pont(p, temoin)) ? facettes(temoin) : -1;
    for (auto _ : state)
        if (!F(p, f)) {
            state.SkipWithError("STL not written");
            return;
        }
    const long n = facettes(f);
    if (n <= 0 || n != attendu) state.SkipWithError("wrong STL file");
    state.counters["facets"] = double(n);
}

}  // namespace

BENCHMARK(BM_Stl<pont>)->Name("acis/stl-plate/bridge")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Stl<kit>)->Name("acis/stl-plate/kit")->Unit(benchmark::kMillisecond)->Repetitions(5);
