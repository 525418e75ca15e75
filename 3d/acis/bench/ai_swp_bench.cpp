// Revolutions and pipes: 100 profiles of 10 segments turned a full turn about the y axis and 100
// sections of 10 segments swept along a line, replayed by their re-executions, against the
// kernel's revolution and pipe shell of the same polygons called directly. Every solid of both is
// measured against the other's volume.
#include "ai_bench.h"
#include "ai_cmd.h"
#include "ai_swp.h"

#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "ge_ecr.h"
#include "internal/kit_occt.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GProp_GProps.hxx>
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int NB = 100, COTES = 10;
constexpr double HAUTEUR = 40;

using Polygone = std::vector<std::array<double, 3>>;

// The sign of the mass follows the orientation of the shape, so a solid turned inside out would
// give a negative volume; only the size is compared.
double volume(const TopoDS_Shape& s)
{
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return std::fabs(p.Mass());
}

// The polygon's segments written and chained; the first and last element.
bool dessine(const Polygone& pts, int* premier, int* dernier)
{
    // On failure the function returns at once and leaves premier and dernier as the caller set
    // them.
    std::vector<int> e;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        int n = MAXELT_gen;
        // Each segment is written, then executed. The modulo closes the outline: with 10 points
        // the last segment runs from point 9 back to point 0.
        if (ecrit_segmentgeom_s(1, 1400, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, pts[i].data(),
                                pts[(i + 1) % pts.size()].data(), &n) != 0 ||
            exec_segmentgeom(212, n) != 0)
            return false;
        e.push_back(n);
    }
    // The chain is open at both ends even though the outline closes: the first element has 0 as
    // its previous one and the last has 0 as its next.
    for (std::size_t i = 0; i < e.size(); ++i) e_prof(e[i], i ? e[i - 1] : 0, i + 1 < e.size() ? e[i + 1] : 0);
    *premier = e.front(), *dernier = e.back();
    return true;
}

TopoDS_Wire fil_occ(const Polygone& pts)
{
    BRepBuilderAPI_MakePolygon p;
    for (const auto& q : pts) p.Add(gp_Pnt(q[0], q[1], q[2]));
    // Adds the side from the last point back to the first, as the modulo does in dessine, so both
    // ways have the same outline.
    p.Close();
    return p.Wire();
}

// elements holds 2 * NB numbers: 0 to 99 match revolutions[i], 100 to 199 match sections[i - NB]
// and bases[i - NB]. solides_occ builds its solids in the same order, which lets the checks
// compare by index.
struct Piece {
    std::filesystem::path dir = repertoire_bench("zv_acis_swp_bench");
    std::vector<int> elements;           // revolutions, then pipes
    std::vector<Polygone> revolutions, sections;
    std::vector<gp_Pnt> bases;  // where each pipe's line starts
    bool ok = false;
    Piece()
    {
        if (!ouvre_base_bench(dir, 20000)) return;
        // A fixed seed, so that each run draws the same polygons.
        std::mt19937 g(110);
        std::uniform_real_distribution<double> u(0, 1);
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        for (int k = 0; k < 2 * NB; ++k) {
            const bool tour = k < NB;
            // A profile to be turned has its centre at x between 40 and 70 and a radius of at most
            // 15, so it stays beyond x = 25 and never meets the y axis. Sections stand on a 10 by
            // 10 grid of pitch 80: k = 137 gives cx = 560, cy = 240.
            const double cx = tour ? 40 + 30 * u(g) : 80.0 * (k % 10), cy = tour ? 0 : 80.0 * (k / 10 % 10);
            const double r = 10 + 5 * u(g);
            Polygone pts;
            for (int i = 0; i < COTES; ++i) {
                // Each point moves forward by less than 0.3 of the 36 degree step, so the points
                // keep their order round the circle and the polygon cannot cross itself.
                const double a = 2 * M_PI * (i + 0.3 * u(g)) / COTES;
                pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
            }
            int premier = 0, dernier = 0, x = MAXELT_gen;
            if (!dessine(pts, &premier, &dernier)) return;
            if (tour) {
                double axe[3] = {0, 1, 0};
                if (ecrit_acis_objet_revolution(1, 30105, premier, 0, dernier, 0, -1, 0, axe, 0, 0, 0, 0, 0, 0, 0, 0,
                                                etat, 154, 0, 0, &x) != 0)
                    return;
                revolutions.push_back(pts);
            } else {
                // The path rises from the centre of the section, at right angles to its plane z =
                // 0. It is a single segment, so the same number is passed twice below.
                const double a[3] = {cx, cy, 0}, b[3] = {cx, cy, HAUTEUR};
                int chemin = MAXELT_gen;
                if (ecrit_segmentgeom_s(1, 1400, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, a, b, &chemin) != 0 ||
                    exec_segmentgeom(212, chemin) != 0)
                    return;
                if (ecrit_acis_objet_tuyau1(1, 30102, premier, 0, dernier, 0, chemin, 0, chemin, 0, 0, 0, 0, 0, 0, 0,
                                            etat, 155, 0, 0, &x) != 0)
                    return;
                sections.push_back(pts);
                bases.emplace_back(cx, cy, 0);
            }
            // Revolutions come first because k runs through them first; the replay relies on this
            // to choose its call.
            elements.push_back(x);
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

// The kernel's solids of the same polygons: the face turned about y, the wire along the line.
std::vector<TopoDS_Shape> solides_occ(const Piece& p)
{
    std::vector<TopoDS_Shape> s;
    for (const Polygone& q : p.revolutions)
        s.push_back(BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(fil_occ(q), Standard_True).Face(),
                                          gp_Ax1(gp::Origin(), gp::DY()), 2 * M_PI)
                        .Shape());
    for (std::size_t i = 0; i < p.sections.size(); ++i) {
        const gp_Pnt a = p.bases[i], b(a.X(), a.Y(), HAUTEUR);
        BRepOffsetAPI_MakePipeShell ps(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(a, b).Edge()).Wire());
        ps.Add(fil_occ(p.sections[i]));
        ps.Build();
        // The pipe shell has only the side faces until this call closes it at both ends; it must
        // follow Build, and the volume needs the closed solid.
        ps.MakeSolid();
        s.push_back(ps.Shape());
    }
    return s;
}

// The anchor's volumes, once, untimed.
const std::vector<double>& volumes_occ()
{
    // Kept for the whole run and filled by the first caller. Both benchmarks call this ahead of
    // their loops, so the kernel's work here is not in the times.
    static std::vector<double> v;
    if (v.empty())
        for (const TopoDS_Shape& s : solides_occ(piece())) v.push_back(volume(s));
    return v;
}

void BM_ReplayRevolutionsAndPipes(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    const std::vector<double>& attendu = volumes_occ();
    for (auto _ : state) {
        bool ok = true;
        // The call stands before "&& ok", so every element is replayed even after one has failed
        // and the work timed stays the same. Indices below 100 are revolutions, the others pipes.
        for (std::size_t i = 0; i < p.elements.size(); ++i)
            ok = (i < NB ? exec_acis_objet_revolution(30201, p.elements[i])
                         : exec_acis_objet_tuyau1(30202, p.elements[i])) == 0 &&
                 ok;
        state.PauseTiming();
        for (std::size_t i = 0; i < p.elements.size() && ok; ++i) {
            ACISBODY a;
            init_acisbody(&a);
            l_struct_aci_elt(&a, p.elements[i]);
            // The pointer is tested before the shape is measured. The tolerance is relative: a
            // volume of 11,756 may differ by about 0.012.
            ok = a.pnt && std::fabs(volume(kit::shape_of(static_cast<BODY*>(a.pnt))) - attendu[i]) < 1e-6 * attendu[i];
        }
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong solid");
            break;
        }
    }
}

void BM_OcctRevolutionsAndPipes(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    const std::vector<double>& attendu = volumes_occ();
    for (auto _ : state) {
        const std::vector<TopoDS_Shape> s = solides_occ(p);
        state.PauseTiming();
        // The sizes are compared first, since the loop below indexes both lists with the same i.
        bool ok = s.size() == attendu.size();
        // The same construction on the same polygons is repeated here, so the tolerance is tighter
        // than for the replay. The test for a positive volume also rejects an empty solid, which
        // would otherwise make a useless reference.
        for (std::size_t i = 0; i < s.size() && ok; ++i)
            ok = std::fabs(volume(s[i]) - attendu[i]) < 1e-9 * attendu[i] && attendu[i] > 0;
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong solid");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_ReplayRevolutionsAndPipes)->Name("BM_ReplayRevolutionsAndPipes")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_OcctRevolutionsAndPipes)->Name("BM_OcctRevolutionsAndPipes")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
