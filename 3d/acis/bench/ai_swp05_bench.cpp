// The body sweep: a plate with 48 round holes (each of four quarter faces: 198 faces) swept
// along its normal through the split and the sweep, against the engine's fuse of the same plate
// with the prism of its top face. Both results are measured against the closed form: the plate
// lengthened by the sweep.
#include "ai_bench.h"
#include "ai_swp.h"

#include "internal/kit_occt.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>
#include <gp_Circ.hxx>

namespace {

constexpr double L = 200, W = 150, H = 10, R = 4, D = 15;
constexpr int NX = 8, NY = 6;

double volume(const TopoDS_Shape& s)
{
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}

// A hole's cylinder of four quarter faces, through the plate and beyond.
TopoDS_Shape trou(double x, double y)
{
    gp_Circ c(gp_Ax2(gp_Pnt(x, y, -1), gp::DZ()), R);
    BRepBuilderAPI_MakeWire w;
    for (int k = 0; k < 4; ++k)
        w.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(c, k * M_PI / 2, (k + 1) * M_PI / 2, true).Value()).Edge());
    return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w.Wire()).Face(), gp_Vec(0, 0, H + 2)).Shape();
}

const TopoDS_Shape& plaque()
{
    static TopoDS_Shape s = [] {
        BRep_Builder b;
        TopoDS_Compound trous;
        b.MakeCompound(trous);
        for (int i = 0; i < NX; ++i)
            for (int j = 0; j < NY; ++j) b.Add(trous, trou(25.0 * (i + 0.5), 25.0 * (j + 0.5)));
        return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(L, W, H).Shape(), trous).Shape();
    }();
    return s;
}

double attendu() { return (L * W - NX * NY * M_PI * R * R) * (H + D); }

bool juste(double v) { return std::fabs(v - attendu()) <= 1e-6 * attendu(); }

struct Modeleur {
    bool ok = false;
    Modeleur()
    {
        ok = ouvre_base_bench(repertoire_bench("zv_acis_swp05_bench"), 100);
        TopTools_IndexedMapOfShape f;
        TopExp::MapShapes(plaque(), TopAbs_FACE, f);
        ok = ok && f.Extent() == 198;
    }
};

Modeleur& modeleur()
{
    static Modeleur m;
    return m;
}

void BM_SweepPlateWithHoles(benchmark::State& state)
{
    if (!modeleur().ok) state.SkipWithError("modeller");
    for (auto _ : state) {
        state.PauseTiming();
        BODY* corps = kit::make_registered_body(plaque());
        state.ResumeTiming();
        const bool fait = api_vek_split_faces(corps, unit_vector(0, 0, 1)).ok() &&
                          api_vek_sweep_body(corps, vector(0, 0, D)).ok();
        state.PauseTiming();
        const bool ok = fait && juste(volume(kit::shape_of(corps)));
        api_delent(corps);
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong solid");
            break;
        }
    }
}

void BM_OcctFusePlatePrism(benchmark::State& state)
{
    if (!modeleur().ok) state.SkipWithError("modeller");
    // The top face: the plane face at the plate's height.
    TopoDS_Face dessus;
    for (TopExp_Explorer x(plaque(), TopAbs_FACE); x.More(); x.Next()) {
        GProp_GProps p;
        BRepGProp::SurfaceProperties(x.Current(), p);
        if (std::fabs(p.CentreOfMass().Z() - H) < 1e-9 && p.Mass() > 1000) dessus = TopoDS::Face(x.Current());
    }
    for (auto _ : state) {
        const TopoDS_Shape prisme = BRepPrimAPI_MakePrism(dessus, gp_Vec(0, 0, D)).Shape();
        BRepAlgoAPI_Fuse fuse(plaque(), prisme);
        state.PauseTiming();
        const bool ok = fuse.IsDone() && juste(volume(fuse.Shape()));
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong solid");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_SweepPlateWithHoles)->Name("BM_SweepPlateWithHoles")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_OcctFusePlatePrism)->Name("BM_OcctFusePlatePrism")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
