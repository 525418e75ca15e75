// Drafted extrusions: 100 profiles of 20 segments, each segment with a draft order that widens
// the body and rounds its corners, replayed by the extrusion's re-execution, against the same
// faces made and sewn directly by Open CASCADE from the same bottom and drafted top contours of
// the element buffer. Every solid of both is measured against the other's volume.
#include "ai_bench.h"
#include "ai_cmd.h"
#include "ai_ext.h"

#include "ba_tam.h"
#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "ge_ecr.h"
#include "internal/kit_occt.h"
#include "po_con.h"
#include "po_dep.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Compares replaying extrusions stored in the database with building their solids straight from
// contours. For each profile the fixture writes linked segments with a draft record, creates the
// extrusion, then passes the profile through the element buffer to capture its contours, so
// extrusions and contours share the profile's index. solide_occ needs only those contours, and
// volumes_occ keeps the volumes of its solids as the reference. Both benchmarks fetch that
// reference before their loop and check their solids against it while the clock is paused.
constexpr int NB = 100, COTES = 20;
constexpr double HAUTEUR = 8, ANGLE = -4;

// One buffer element as travelled: start, end, centre; arcs counter-clockwise or not.
struct Morceau {
    int type = 2;
    bool trigo = true;
    // Three points of three doubles: the ends at indices 0 and 3, the centre at 6, which is read
    // for arcs only.
    std::array<double, 9> v{};
    // An arc's ends are stored in counter-clockwise order, so one travelled clockwise starts at
    // v[3] and ends at v[0]. Lines are never swapped.
    const double* debut() const { return type == 3 && !trigo ? v.data() + 3 : v.data(); }
    const double* fin() const { return type == 3 && !trigo ? v.data() : v.data() + 3; }
};

// haut can be longer than bas, since connection arcs have no counterpart below. reels runs
// parallel to haut, and solide_occ uses it to tell those arcs from the drafted lines.
struct Contours {
    std::vector<Morceau> bas, haut;
    std::vector<int> reels;  // the top elements' real types
};

// With the default unit density the mass is the volume. Its sign follows the orientation of the
// faces, which is why solide_occ orients its solid before returning it.
double volume(const TopoDS_Shape& s)
{
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}

struct Piece {
    std::filesystem::path dir = repertoire_bench("zv_acis_ext_bench");
    std::vector<int> extrusions;
    std::vector<Contours> contours;
    std::vector<double> volumes;  // the kernel's, from the contours
    bool ok = false;
    Piece()
    {
        if (!ouvre_base_bench(dir, 20000)) return;
        rstate[RS_TOLERANCE_COURBE] = 0.01;
        if (alloue_trav_poc() != 0 || alloue_cree_poc_() != 0) return;
        // A fixed seed gives the same profiles on every run.
        std::mt19937 g(105);
        std::uniform_real_distribution<double> u(0, 1);
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        for (int p = 0; p < NB; ++p) {
            // Ten profiles to a row, 80 apart, with radii from 20 to 30: the bottom contours are
            // at most 60 across and stay clear of each other.
            const double cx = 80.0 * (p % 10), cy = 80.0 * (p / 10), r = 20 + 10 * u(g);
            std::vector<std::array<double, 3>> pts;
            for (int i = 0; i < COTES; ++i) {
                // The jitter is below 0.3 of an 18 degree step, so under 5.4 degrees. The points
                // keep their angular order on the circle, and the profile is convex and
                // counter-clockwise.
                const double a = 2 * M_PI * (i + 0.3 * u(g)) / COTES;
                pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
            }
            std::vector<int> e;
            for (int i = 0; i < COTES; ++i) {
                int n = MAXELT_gen;
                // n goes in as MAXELT_gen and comes back as the number of the element written. The
                // modulo closes the contour: segment 19 runs from point 19 back to point 0.
                if (ecrit_segmentgeom_s(1, 1400, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, pts[i].data(),
                                        pts[(i + 1) % COTES].data(), &n) != 0 ||
                    exec_segmentgeom(212, n) != 0)
                    return;
                EDM d;
                std::memset(&d, 0, sizeof d);
                d.tydep = 1, d.rac1 = d.rac2 = 1, d.sgn1 = d.sgn2 = 1, d.depdeb = d.depfin = ANGLE;
                if (!cre_edm_elt(n) || !e_struct_edm_elt(&d, n)) return;
                e.push_back(n);
            }
            // Done in a second loop because each segment needs the number of its successor. The
            // chain stays open although the geometry closes: the first has 0 as predecessor and
            // the last has 0 as successor.
            for (int i = 0; i < COTES; ++i) e_prof(e[i], i ? e[i - 1] : 0, i + 1 < COTES ? e[i + 1] : 0);
            int x = MAXELT_gen;
            if (ecrit_acis_objet_extrusion(1, 30106, e[0], 0, e.back(), 0, HAUTEUR, 0, 0, 0, 0, 0, 0, etat, 157, 0, 0,
                                           &x) != 0)
                return;
            extrusions.push_back(x);
            Contours c;
            if (!lit_contours(e[0], c)) return;
            contours.push_back(c);
        }
        ok = true;
    }
    ~Piece() { std::filesystem::remove_all(dir); }
    // The bottom and the drafted top as the extrusion's builder gets them from the buffer.
    static bool lit_contours(int premier, Contours& c)
    {
        if (allocation_tampon("") != 0) return false;
        ajoute_tam();
        // The projection writes from it1 and leaves suivant on the next free index, so the bottom
        // is it1 to it2. The draft calculation then appends the top and moves suivant again. With
        // it1 = 1 and 20 segments, it2 is 20 and the top starts at 21.
        const int it1 = dernier_tam() + 1;
        int ouvert = 0, suivant = it1, err = 0;
        if (projete_profil_ds_tam(0, 8000, rstate[RS_TOLERANCE_COURBE], 0, 1, premier, MAXELT_gen, 0, 0, 1, 1, &ouvert, &suivant) != 0)
            return false;
        const int it2 = suivant - 1;
        calc_elt_tam(1.0, it1, it2, 0, 1, 1, infiniC, HAUTEUR, &suivant, &err);
        for (int n = it1; n < suivant && err == 0; ++n) {
            Morceau m;
            int sens = 0;
            lit_caractam(n, &m.type, &sens, m.v.data());
            m.trigo = sens != 0;
            if (n <= it2) {
                c.bas.push_back(m);
            } else {
                c.haut.push_back(m);
                // l_typtamreel takes no index, so this call has to follow the lit_caractam of the
                // same element.
                c.reels.push_back(l_typtamreel());
            }
        }
        desallocation_tampon("");
        // An error of the draft calculation keeps the copying loop from running, and the false
        // returned here makes the fixture give up.
        return err == 0;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

gp_Pnt pnt(const double* p) { return gp_Pnt(p[0], p[1], p[2]); }

TopoDS_Edge arete(const Morceau& m)
{
    // Type 2 is a straight line; any other type is built as an arc.
    if (m.type == 2) return BRepBuilderAPI_MakeEdge(pnt(m.debut()), pnt(m.fin()));
    const double* c = m.v.data() + 6;
    // The angles come from the stored order, not from debut() and fin(), because the sweep is
    // measured counter-clockwise. Raising a1 above a0 puts the middle on the right side: from 350
    // to 10 degrees, a1 becomes 370 and the middle 360, where a plain average would give 180.
    double a0 = std::atan2(m.v[1] - c[1], m.v[0] - c[0]), a1 = std::atan2(m.v[4] - c[1], m.v[3] - c[0]);
    while (a1 <= a0) a1 += 2 * M_PI;
    const double r = std::hypot(m.v[0] - c[0], m.v[1] - c[1]), am = (a0 + a1) / 2;
    const gp_Pnt mil(c[0] + r * std::cos(am), c[1] + r * std::sin(am), m.v[2]);
    // The middle point fixes which of the two possible arcs is meant, and the ends in travel order
    // give the edge its direction.
    return BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(pnt(m.debut()), mil, pnt(m.fin())).Value());
}

TopoDS_Face plane(const std::vector<TopoDS_Edge>& e)
{
    BRepBuilderAPI_MakeWire w;
    // The edges must come in contour order, as each has to meet the wire built so far.
    for (const TopoDS_Edge& x : e) w.Add(x);
    return BRepBuilderAPI_MakeFace(w.Wire(), Standard_True);
}

// The kernel's solid of the contours: a plane quadrilateral per drafted line, a cone from the
// bottom corner per connection arc, the bottom and the top, sewn once.
TopoDS_Shape solide_occ(const Contours& c)
{
    // The faces are built apart, each with edges of its own. Sewing joins the borders that
    // coincide within this tolerance.
    BRepBuilderAPI_Sewing sewing(1e-5);
    std::vector<TopoDS_Edge> bas, haut;
    for (const Morceau& m : c.bas) bas.push_back(arete(m));
    for (const Morceau& m : c.haut) haut.push_back(arete(m));
    sewing.Add(plane(bas));
    sewing.Add(plane(haut));
    std::size_t j = 0;
    for (std::size_t i = 0; i < c.haut.size(); ++i) {
        const Morceau& T = c.haut[i];
        // j counts the drafted lines already placed, and an arc does not advance it. An arc after
        // the first line thus gets bas[1], whose start is the corner between the two lines. After
        // the last line j is 20, and the modulo brings a closing arc back to bas[0].
        const Morceau& B = c.bas[j % c.bas.size()];
        if (c.reels[i] >= 5200) {
            // The first flag asks for a shell instead of a solid and the second for ruled faces,
            // so the result has no end caps to filter out before sewing.
            BRepOffsetAPI_ThruSections cone(Standard_False, Standard_True);
            cone.AddVertex(BRepBuilderAPI_MakeVertex(pnt(B.debut())));
            cone.AddWire(BRepBuilderAPI_MakeWire(haut[i]));
            cone.Build();
            for (TopExp_Explorer x(cone.Shape(), TopAbs_FACE); x.More(); x.Next()) sewing.Add(x.Current());
            continue;
        }
        // Goes along the bottom line and back along the top one, so the sides do not cross.
        BRepBuilderAPI_MakePolygon q(pnt(B.debut()), pnt(B.fin()), pnt(T.fin()), pnt(T.debut()), Standard_True);
        sewing.Add(BRepBuilderAPI_MakeFace(q.Wire(), Standard_True));
        ++j;
    }
    sewing.Perform();
    // The cast relies on the sewing having joined all the faces into a single shell.
    BRepBuilderAPI_MakeSolid s(TopoDS::Shell(sewing.SewedShape()));
    TopoDS_Solid solid = s.Solid();
    // Turns the faces outwards, so that the volume comes out positive; the benchmark below tests
    // for that.
    BRepLib::OrientClosedSolid(solid);
    return solid;
}

// The anchor's volumes, once, untimed.
const std::vector<double>& volumes_occ()
{
    static std::vector<double> v;
    // Only the first caller pays for the solids; later benchmarks and repetitions find the vector
    // filled.
    if (v.empty())
        for (const Contours& c : piece().contours) v.push_back(volume(solide_occ(c)));
    return v;
}

void BM_ReplayDraftedExtrusions(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    const std::vector<double>& attendu = volumes_occ();
    for (auto _ : state) {
        bool ok = true;
        // The call stands before "&& ok" so that every extrusion is replayed even after one has
        // failed; the other order would skip the rest.
        for (int e : p.extrusions) ok = exec_acis_objet_extrusion(30206, e) == 0 && ok;
        state.PauseTiming();
        for (std::size_t i = 0; i < p.extrusions.size() && ok; ++i) {
            ACISBODY a;
            init_acisbody(&a);
            l_struct_aci_elt(&a, p.extrusions[i]);
            // The pointer is tested before it is used. The tolerance is relative: a volume of
            // 15,000 may differ by 0.015.
            ok = a.pnt && std::fabs(volume(kit::shape_of(static_cast<BODY*>(a.pnt))) - attendu[i]) < 1e-6 * attendu[i];
        }
        state.ResumeTiming();
        // Timing is resumed before this test, so pause and resume stay paired on both paths. The
        // loop must be left once an error has been reported.
        if (!ok) {
            state.SkipWithError("wrong solid");
            break;
        }
    }
}

void BM_OcctDraftedExtrusions(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    const std::vector<double>& attendu = volumes_occ();
    std::vector<TopoDS_Shape> solides(p.contours.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < p.contours.size(); ++i) solides[i] = solide_occ(p.contours[i]);
        state.PauseTiming();
        bool ok = true;
        // Much tighter than for the replay, since the same function rebuilds from the same
        // contours. The test for a positive reference rejects a solid that came out empty or
        // inside out.
        for (std::size_t i = 0; i < solides.size() && ok; ++i)
            ok = std::fabs(volume(solides[i]) - attendu[i]) < 1e-9 * attendu[i] && attendu[i] > 0;
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong solid");
            break;
        }
    }
}

}  // namespace

// Each repetition makes one pass over the 100 profiles; all repetitions share the one fixture.
BENCHMARK(BM_ReplayDraftedExtrusions)->Name("BM_ReplayDraftedExtrusions")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_OcctDraftedExtrusions)->Name("BM_OcctDraftedExtrusions")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
