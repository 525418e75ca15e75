// Contour offsets and pockets against Clipper's offsets of the same contours flattened to the
// same tolerance: an outline of 1,000 segments and 200 arcs offset inwards, and the passes of
// a 100 x 100 pocket with three islands at a step of 0.4 D. Each side's result is checked
// against the other's region before it is timed.
#include <benchmark/benchmark.h>

#include "../tests/po_ref.h"
#include "po_boo.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include "bd_loc.h"
#include "bd_max.h"

#include <cmath>
#include <vector>

namespace {

// Contours travel as vectors of elt_trav: type 2 is a segment from (g[0], g[1]) to (g[3], g[4]),
// type 3 an arc with its centre, radius, start angle and end angle. Helpers write them into the
// program's work areas, run the operation and follow record links to read the result back. The
// benchmarks of the program's own code compare one such result with Clipper or Open CASCADE before
// their loop, and skip with an error when the two disagree. The stores are shared and allocated
// once, so those benchmarks test stores().ok before writing anything.
constexpr double pi = 3.141592653589793;
// Used both to flatten arcs into points and for Clipper's round joins, so the comparisons cannot
// be expected to agree more closely than this allows.
constexpr double fleche = 1e-3;
constexpr double tolerance = 1e-6;

struct Stores {
    Stores()
    {
        alloue_allocC(64000000, 8);
        MAXTRA_gen_bdd[indpiece_bdd] = 200000;
        MAXPOC = 20000;
        // The limits above are assigned before these calls, and the second allocation runs only if
        // the first returned 0.
        ok = alloue_cree_poc_() == 0 && alloue_trav_poc() == 0;
    }
    bool ok = false;
};

Stores& stores()
{
    static Stores s;
    return s;
}

// A wavy outline of n elements about a circle of radius 100 centred at (cx, 0): five segments
// then one outward arc.
std::vector<elt_trav> contour_ondule(int n, double cx = 0)
{
    std::vector<elt_trav> v;
    auto point = [&](int j) {
        // The radius swings between 98 and 102 in seven waves per turn.
        const double t = 2 * pi * j / n, r = 100 + 2 * std::sin(7 * t);
        return std::array<double, 2>{cx + r * std::cos(t), r * std::sin(t)};
    };
    for (int j = 0; j < n; j++) {
        // The modulo makes the last element end exactly on point(0), which closes the outline.
        const auto a = point(j), b = point((j + 1) % n);
        elt_trav e{};
        // With n = 1200 this picks j = 5, 11, ... 1199, giving 200 arcs and 1,000 segments; with n
        // = 500 it gives 83 arcs and 417 segments.
        if (j % 6 == 5) {
            // The arc of radius the chord bulging outwards, counter-clockwise from a to b.
            const double cx = (a[0] + b[0]) / 2, cy = (a[1] + b[1]) / 2, c = std::hypot(b[0] - a[0], b[1] - a[1]);
            // A chord as long as the radius spans 60 degrees, so the centre lies sqrt(3)/2 of c
            // from the chord's middle. It is placed to the left of the direction a to b, the inner
            // side of a counter-clockwise outline, and the arc therefore bulges outwards.
            const double ux = (b[0] - a[0]) / c, uy = (b[1] - a[1]) / c, h = std::sqrt(c * c - c * c / 4);
            e.type = 3;
            e.g[0] = cx - h * uy, e.g[1] = cy + h * ux, e.g[2] = c;
            e.g[3] = std::atan2(a[1] - e.g[1], a[0] - e.g[0]);
            e.g[4] = std::atan2(b[1] - e.g[1], b[0] - e.g[0]);
            // atan2 jumps from pi to -pi. An arc starting at 2.8 would end at 3.847 but is given
            // -2.436; adding 2 pi restores 3.847 and keeps the sweep positive.
            if (e.g[4] < e.g[3])
                e.g[4] += 2 * pi;
        } else {
            e.type = 2;
            e.g[0] = a[0], e.g[1] = a[1], e.g[3] = b[0], e.g[4] = b[1];
        }
        v.push_back(e);
    }
    return v;
}

void ecrit(int kind, const std::vector<elt_trav>& c)
{
    // A header record carrying only the kind goes before the elements: the callers pass 11 for an
    // outer contour and 12 for an island.
    ecriture_poche_elt(kind, 0, 0, 0, 0, 0, 0, 0);
    for (const elt_trav& e : c)
        ecriture_poche_elt(e.type, e.g[0], e.g[1], e.g[2], e.g[3], e.g[4], 0, 0);
}

std::vector<elt_trav> rectangle(double x0, double y0, double w, double h)
{
    std::vector<elt_trav> v(4);
    // The first corner is repeated at the end, so side i runs from p[i] to p[i + 1] without a
    // wrap-around case.
    const double p[5][2] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}, {x0, y0}};
    for (int i = 0; i < 4; i++) {
        v[i].type = 2;
        v[i].g[0] = p[i][0], v[i].g[1] = p[i][1], v[i].g[3] = p[i + 1][0], v[i].g[4] = p[i + 1][1];
    }
    return v;
}

std::vector<elt_trav> disque(double cx, double cy, double r)
{
    // The circle is cut into two half turns, 0 to pi and pi to 2 pi, so that neither arc starts
    // and ends at the same point.
    std::vector<elt_trav> v(2);
    for (int i = 0; i < 2; i++) {
        v[i].type = 3;
        v[i].g[0] = cx, v[i].g[1] = cy, v[i].g[2] = r, v[i].g[3] = i * pi, v[i].g[4] = (i + 1) * pi;
    }
    return v;
}

// The area term of a record of the Boolean area, counter-clockwise positive.
double aire_elt(const ELT_BOOL& e, double* l)
{
    elt_trav t{};
    t.type = e.type;
    for (int k = 0; k < 5; k++)
        t.g[k] = e.g[k];
    return -surf_elt_p(t, l);
}

// The contour's offset by the program's own path: written, offset by execcont, read back.
std::vector<elt_trav> offset_ours(const std::vector<elt_trav>& c, double d)
{
    int err = 0;
    init_poche(tolerance, &err);
    ecrit(11, c);
    int res = 1;
    execcont(d, 0.0, 1, 0, 0, 0, 0, &res);
    std::vector<elt_trav> out;
    // The chain starts at the record execcont returned and ends at a link below 1 or a failed
    // read; the counter stops a chain that loops back on itself.
    for (int i = res, k = 0; i >= 1 && k < 100000; k++) {
        elt_trav e;
        if (lect_seque(i, &e) != 0)
            break;
        out.push_back(e);
        if (e.lien < 1)
            break;
        i = e.lien;
    }
    return out;
}

ClipperLib::Paths offset_clipper(const std::vector<elt_trav>& c, double d)
{
    // The sign is turned because execcont is given a positive distance for this inward offset,
    // while decale shrinks a region with a negative one.
    return potest::decale({potest::contour_clipper(c, fleche)}, -d, ClipperLib::jtRound, fleche);
}

bool meme_region(benchmark::State& st, const ClipperLib::Paths& a, const ClipperLib::Paths& b, double longueur)
{
    const double e = potest::aire_ecart(a, b);
    st.counters["area_xor"] = e;
    // The limit equals an average gap of 1e-3 along the contour: a length of 620 allows an area of
    // 0.62. Written as a negated comparison, the test also rejects a NaN.
    if (!(e < 1e-3 * longueur)) {
        st.SkipWithError("the offset and Clipper's differ");
        return false;
    }
    return true;
}

void BM_ContourOffset(benchmark::State& st)
{
    if (!stores().ok) {
        st.SkipWithError("no stores");
        return;
    }
    const std::vector<elt_trav> c = contour_ondule(1200);
    const std::vector<elt_trav> o = offset_ours(c, 1.5);
    double l = 0;
    for (const elt_trav& e : o)
        l += potest::longueur(e);
    if (o.empty() || !meme_region(st, {potest::contour_clipper(o, fleche)}, offset_clipper(c, 1.5), l))
        return;
    // The timed call covers writing the contour and reading the result back as well as the offset
    // itself.
    for (auto _ : st)
        benchmark::DoNotOptimize(offset_ours(c, 1.5).size());
    st.counters["elements"] = double(o.size());
}

void BM_ContourOffsetClipper(benchmark::State& st)
{
    const std::vector<elt_trav> c = contour_ondule(1200);
    const ClipperLib::Paths r = offset_clipper(c, 1.5);
    if (r.size() != 1) {
        st.SkipWithError("Clipper's offset is not one contour");
        return;
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(offset_clipper(c, 1.5).size());
}

// The pocket: its walls, and its region for Clipper.
struct Poche {
    // The outer wall must stay first: region() and pocket_ours both take index 0 as the wall and
    // the others as islands.
    std::vector<std::vector<elt_trav>> contours{rectangle(0, 0, 100, 100), disque(30, 30, 8), rectangle(55, 20, 25, 12),
                                                disque(40, 72, 10)};
    ClipperLib::Paths region() const
    {
        ClipperLib::Paths ps;
        for (std::size_t i = 0; i < contours.size(); i++) {
            ClipperLib::Path p = potest::contour_clipper(contours[i], fleche);
            // The wall gets positive orientation and the islands negative, so a negative offset
            // moves the wall inwards and grows the islands, which shrinks the region between them.
            if (ClipperLib::Orientation(p) != (i == 0))
                ClipperLib::ReversePath(p);
            ps.push_back(p);
        }
        return ps;
    }
};

constexpr double D = 4.0, pas = 0.4 * D;

// The tool paths of the pocket by the program's own path; their elements.
std::vector<std::vector<elt_trav>> pocket_ours(const Poche& p)
{
    int err = 0;
    init_poche(tolerance, &err);
    for (std::size_t i = 0; i < p.contours.size(); i++)
        ecrit(i == 0 ? 11 : 12, p.contours[i]);
    int out = 0;
    std::vector<std::vector<elt_trav>> v;
    if (execpocket(D, pas, 0.0, &out) != 0)
        return v;
    // Two chains are nested here. In a path record, type holds the index of the first element and
    // lien the next path; the inner loop then follows the elements' own links.
    for (int rec = out, n = 0; rec >= 1 && n < 10000; n++) {
        elt_trav r;
        lect_seque(rec, &r);
        std::vector<elt_trav> c;
        for (int i = r.type, k = 0; i >= 1 && k < 1000000; k++) {
            elt_trav e;
            if (lect_seque(i, &e) != 0)
                break;
            // Records of other types are left out of the path, but their links are still followed.
            if (e.type == 2 || e.type == 3)
                c.push_back(e);
            // The sign of the link is dropped, so a negative link continues the chain and only
            // zero or a failed read ends it before the counter does.
            i = std::abs(e.lien);
        }
        v.push_back(c);
        rec = r.lien;
    }
    return v;
}

// Clipper's passes of the same pocket: the region shrunk by R + k step, each from the region
// itself, until nothing is left.
std::vector<ClipperLib::Paths> pocket_clipper(const ClipperLib::Paths& region)
{
    std::vector<ClipperLib::Paths> passes;
    for (int k = 0;; k++) {
        // With D = 4 the distances are 2.0, 3.6, 5.2 and so on; the pocket is bounded, so the
        // result becomes empty in the end.
        ClipperLib::Paths r = potest::decale(region, -(D / 2 + k * pas), ClipperLib::jtRound, fleche);
        if (r.empty())
            break;
        passes.push_back(r);
    }
    return passes;
}

// What a tool of radius D/2 running along the paths clears.
ClipperLib::Paths balaye(const std::vector<std::vector<elt_trav>>& cs)
{
    ClipperLib::Paths ouverts;
    for (const auto& c : cs) {
        potest::Points p;
        for (const elt_trav& e : c)
            potest::aplatit(e, fleche, p);
        // The end point of the last element is added by itself, so that the swept line reaches the
        // end of the path.
        if (!c.empty())
            p.push_back(potest::point_sur(c.back(), 1.0));
        ouverts.push_back(potest::vers_clipper(p));
    }
    // The paths are offset as open lines with round ends, which gives the band a disc covers on
    // both sides of the line, including around a closed contour's inner side.
    ClipperLib::Paths r = potest::decale(ouverts, D / 2, ClipperLib::jtRound, fleche, ClipperLib::etOpenRound);
    ClipperLib::Clipper u;
    // Bands of neighbouring paths overlap, so they are merged before areas are compared. Clipper
    // holds its own copy of the input, which lets Execute write back into r.
    u.AddPaths(r, ClipperLib::ptSubject, true);
    u.Execute(ClipperLib::ctUnion, r, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return r;
}

void BM_Pocket(benchmark::State& st)
{
    if (!stores().ok) {
        st.SkipWithError("no stores");
        return;
    }
    const Poche p;
    const auto cs = pocket_ours(p);
    if (cs.empty()) {
        st.SkipWithError("no tool path");
        return;
    }
    // The region the paths clear against the most any tool of that radius can clear: the
    // pocket shrunk by R and grown back, from Clipper's first pass.
    const auto passes = pocket_clipper(p.region());
    const ClipperLib::Paths atteint = potest::decale(passes.front(), D / 2, ClipperLib::jtRound, fleche);
    // The limit tested below works out at 4 * 0.2146 * 4 * 1.2 + 1, about 5.12 units of area.
    const double reste = potest::aire_ecart(balaye(cs), atteint);
    st.counters["area_xor"] = reste;
    // Only the slivers the corners of the walls leave: 4 (1 - pi/4) R^2 at most here.
    if (!(reste < 4 * (1 - pi / 4) * D * D / 4 * 1.2 + 1.0)) {
        st.SkipWithError("the paths do not clear the pocket Clipper's passes clear");
        return;
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(pocket_ours(p).size());
    std::size_t n = 0;
    for (const auto& c : cs)
        n += c.size();
    st.counters["paths"] = double(cs.size());
    st.counters["elements"] = double(n);
}

void BM_PocketPassesClipper(benchmark::State& st)
{
    const Poche p;
    const ClipperLib::Paths region = p.region();
    const auto passes = pocket_clipper(region);
    if (passes.empty()) {
        st.SkipWithError("Clipper gives no pass");
        return;
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(pocket_clipper(region).size());
    st.counters["passes"] = double(passes.size());
}

// The union of two outlines of 500 lines and arcs in the Boolean work area: written, combined,
// the result's area.
double union_ours(const std::vector<elt_trav>& a, const std::vector<elt_trav>& b, int* contours)
{
    *contours = 0;
    if (alloc_mem_int(4000, tolerance) != 0)
        return -1;
    // The first free index is noted before anything is written, because operation_bool is given
    // the place where the first outline begins.
    const int g = p_libre;
    for (const auto* c : {&a, &b}) {
        // Each outline is written as a record of type 13, one of type 11, then its elements: 502
        // records for 500 elements, 1,004 for both.
        ELT_BOOL h{};
        h.type = 13;
        ecriture_bool_elt(h);
        h.type = 11;
        ecriture_bool_elt(h);
        for (const elt_trav& e : *c) {
            ELT_BOOL x{};
            x.type = e.type;
            for (int k = 0; k < 5; k++)
                x.g[k] = e.g[k];
            ecriture_bool_elt(x);
        }
    }
    int res = -1;
    double aire = -1;
    if (operation_bool(g, 1, &res) == 0) {
        aire = 0;
        // Result contours are chained through suite until a negative index, and each one is
        // counted. If the operation fails, this walk is skipped and the area stays -1.
        for (int h = res; h >= 0; h = mem_bool[h].suite, (*contours)++) {
            const int last = mem_bool[h].lien;
            double l = 0;
            // The header's lien gives the last element, whose own lien, sign dropped, leads to the
            // first. The loop leaves after adding the last element, so a contour of one element is
            // still counted once.
            for (int e = std::abs(mem_bool[last].lien);; e = mem_bool[e].lien) {
                aire += aire_elt(mem_bool[e], &l);
                if (e == last)
                    break;
            }
        }
    }
    desalloc_mem_int(4000);
    return aire;
}

TopoDS_Face face_occ(const std::vector<elt_trav>& c)
{
    BRepBuilderAPI_MakeWire w;
    for (const elt_trav& e : c) {
        if (e.type == 2) {
            // The wire builder joins an edge to what it already holds through coincident ends, so
            // the elements must come in contour order.
            w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(e.g[0], e.g[1], 0), gp_Pnt(e.g[3], e.g[4], 0)).Edge());
        } else {
            auto p = [&](double a) { return gp_Pnt(e.g[0] + e.g[2] * std::cos(a), e.g[1] + e.g[2] * std::sin(a), 0); };
            // The point at the middle angle selects the intended arc rather than the rest of the
            // circle; this relies on the end angle being greater than the start angle.
            w.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(p(e.g[3]), p((e.g[3] + e.g[4]) / 2), p(e.g[4])).Value()).Edge());
        }
    }
    return BRepBuilderAPI_MakeFace(w.Wire(), true).Face();
}

double union_occ(const std::vector<elt_trav>& a, const std::vector<elt_trav>& b)
{
    const TopoDS_Shape r = BRepAlgoAPI_Fuse(face_occ(a), face_occ(b)).Shape();
    GProp_GProps g;
    BRepGProp::SurfaceProperties(r, g);
    // For surface properties, Mass is the area.
    return g.Mass();
}

void BM_BooleanUnion(benchmark::State& st)
{
    if (!stores().ok) {
        st.SkipWithError("no stores");
        return;
    }
    // The centres are 60 apart and the radii about 100, so the outlines overlap and the union must
    // be a single contour, which the test on n checks.
    const auto a = contour_ondule(500), b = contour_ondule(500, 60);
    int n = 0;
    const double ours = union_ours(a, b, &n), occ = union_occ(a, b);
    st.counters["area"] = ours;
    st.counters["area_engine"] = occ;
    if (n != 1 || !(std::fabs(ours - occ) < 1e-9 * occ)) {
        st.SkipWithError("the union and the engine's differ");
        return;
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(union_ours(a, b, &n));
}

void BM_BooleanUnionEngine(benchmark::State& st)
{
    const auto a = contour_ondule(500), b = contour_ondule(500, 60);
    // The timed call includes building both faces, just as union_ours includes writing its
    // records.
    for (auto _ : st)
        benchmark::DoNotOptimize(union_occ(a, b));
}

}  // namespace

BENCHMARK(BM_BooleanUnion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BooleanUnionEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourOffset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourOffsetClipper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pocket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PocketPassesClipper)->Unit(benchmark::kMillisecond);
