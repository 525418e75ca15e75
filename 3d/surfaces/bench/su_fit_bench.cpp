// Surfaces fitted from a real element database against Open CASCADE's loft and pipe of the same
// curves: 10 sections of 8 poles, and a circle swept along 20 guide pieces. Each side checks its
// own result: through the sections, or at the radius from the guide.
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "su_fit.h"

namespace {

// The database and its elements, made once for every benchmark.
class Scene : public sufit::Base {
public:
    // The base class wants a test body; it stays empty because scene() uses the class as a plain
    // object and only needs what SetUp prepares.
    void TestBody() override {}
    // Makes SetUp reachable from outside the class. It comes before construit, which adds elements
    // to the database.
    void ouvre_tout() { SetUp(); }
    // sections holds the database elements and oc the oracle's curves of the same poles; one index
    // names the same section in both.
    std::vector<int> sections;
    std::vector<Handle(Geom_BSplineCurve)> oc;
    int guide = 0, c0 = 0, c1 = 0;
    // The guide: straight legs growing by 2 joined by quarter arcs of radius 3, turning left.
    struct Morceau {
        // Tells how to read the three points: the piece runs from a to b, and c is the centre of
        // an arc, left at zero for a leg.
        bool arc;
        double a[3], b[3], c[3];
    };
    std::vector<Morceau> morceaux;
    // Used both to draw the circles and to judge the pipes, so a new value changes the two
    // together.
    double rayon = 1.0;
    void construit()
    {
        // A fixed seed gives the same sections, and so the same surfaces, on each run.
        std::mt19937 g(8);
        std::uniform_real_distribution<double> d(-0.5, 0.5);
        // The full knot vector for the database curve. The oracle wants the six distinct values
        // with their multiplicities, 4 1 1 1 1 4, set in K and M below; the two forms must
        // describe the same 12 knots.
        const std::vector<double> k = {0, 0, 0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1};
        for (int s = 0; s < 10; s++) {
            std::vector<double> p;
            TColgp_Array1OfPnt P(1, 8);
            for (int i = 0; i < 8; i++) {
                // Sections lie about 4 apart in z and poles about 2 apart in x, each coordinate
                // shifted by up to 0.5: pole 2 of section 1 is near x = 4, z = 4. The shift is too
                // small to swap neighbouring poles or sections.
                const double x[3] = {2.0 * i + d(g), 3 * std::sin(0.7 * i + 0.3 * s) + d(g), 4.0 * s + d(g)};
                p.insert(p.end(), x, x + 3);
                // Open CASCADE's arrays start at 1 here, hence i + 1.
                P.SetValue(i + 1, gp_Pnt(x[0], x[1], x[2]));
            }
            TColStd_Array1OfReal K(1, 6);
            TColStd_Array1OfInteger M(1, 6);
            for (int i = 0; i < 6; i++)
                K.SetValue(i + 1, 0.2 * i), M.SetValue(i + 1, i == 0 || i == 5 ? 4 : 1);
            oc.push_back(new Geom_BSplineCurve(P, K, M, 3));
            sections.push_back(chaine({courbe(3, p, 3, k)}));
        }
        // Twenty pieces: ten legs, ten arcs.
        double x = 0, y = 0, ang = 0, len = 10;
        std::vector<int> e;
        // One leg and one arc per turn of the loop, each starting where the last ended. First the
        // leg (0, 0) to (10, 0), then the arc about (10, 3) to (13, 3), then a leg of 12 up to
        // (13, 15). Since the legs grow by 2, parallel legs one turn apart lie 4 apart, which
        // leaves room for a pipe of radius 1.
        for (int i = 0; i < 10; i++) {
            Morceau l{false, {x, y, 0}, {x + len * std::cos(ang), y + len * std::sin(ang), 0}, {0, 0, 0}};
            morceaux.push_back(l);
            e.push_back(seg(l.a, l.b));
            x = l.b[0], y = l.b[1];
            // The centre lies 3 to the left of the heading, along (-sin, cos), which makes the arc
            // leave the leg without a kink.
            const double cx = x - 3 * std::sin(ang), cy = y + 3 * std::cos(ang);
            // Seen from that centre, the leg's end is a quarter turn behind the heading: for
            // heading 0 the arc runs from -90 to 0 degrees.
            const double a0 = ang - M_PI / 2, a1 = ang;
            e.push_back(arc(cx, cy, 0, 3, a0, a1));
            Morceau m{true, {x, y, 0}, {cx + 3 * std::cos(a1), cy + 3 * std::sin(a1), 0}, {cx, cy, 0}};
            morceaux.push_back(m);
            x = m.b[0], y = m.b[1];
            ang += M_PI / 2;
            len += 2;
        }
        guide = chaine(e);
        // Two elements of the same circle: the pipe calls take both, after the guide.
        c0 = chaine({cercle(0, 0, 0, rayon)});
        c1 = chaine({cercle(0, 0, 0, rayon)});
    }
    // Distance of p to the guide.
    double distance(const double* p) const
    {
        // The nearest piece wins. A point of the pipe is 1 from its own stretch of guide and about
        // 3 or more from the next turn, so the minimum picks the right stretch.
        double best = 1e300;
        for (const Morceau& m : morceaux) {
            double d;
            if (!m.arc) {
                double u[3] = {m.b[0] - m.a[0], m.b[1] - m.a[1], 0}, q[3] = {p[0] - m.a[0], p[1] - m.a[1], p[2]};
                // Not zero, since the shortest leg is 10 long; the division below relies on it.
                const double l2 = u[0] * u[0] + u[1] * u[1];
                double t = (q[0] * u[0] + q[1] * u[1]) / l2;
                // Clamping to the ends gives the nearest point of the leg itself and not of its
                // endless line. The legs lie in z = 0, so z plays no part in t.
                t = std::max(0.0, std::min(1.0, t));
                d = std::hypot(q[0] - t * u[0], q[1] - t * u[1], q[2]);
            } else {
                const double a0 = std::atan2(m.a[1] - m.c[1], m.a[0] - m.c[0]);
                const double a1 = std::atan2(m.b[1] - m.c[1], m.b[0] - m.c[0]);
                double a = std::atan2(p[1] - m.c[1], p[0] - m.c[0]);
                // remainder brings the differences into [-pi, pi], which removes the jump of atan2
                // at the half turn: from pi to -pi/2 the raw difference is -3pi/2 and the span
                // comes out as pi/2.
                double span = std::remainder(a1 - a0, 2 * M_PI), rel = std::remainder(a - a0, 2 * M_PI);
                if (span < 0)
                    span += 2 * M_PI;
                // Outside the arc's sector the nearest point is one of its ends, and the
                // neighbouring leg, which shares that end, covers it. The slack of 1e-9 keeps
                // points exactly over a joint from being dropped by rounding.
                if (rel < -1e-9 || rel > span + 1e-9)
                    continue;
                // The distance to the circle within the plane, combined with the height above it:
                // 4 from the centre and z = 0 gives 1.
                d = std::hypot(std::hypot(p[0] - m.c[0], p[1] - m.c[1]) - 3, p[2]);
            }
            best = std::min(best, d);
        }
        return best;
    }
};

Scene& scene()
{
    // Built on the first call and kept until the process ends. The work falls before the caller's
    // timed loop, because each benchmark fetches the scene first.
    static Scene* s = [] {
        auto* n = new Scene;
        n->ouvre_tout();
        n->construit();
        return n;
    }();
    return *s;
}

// The largest distance from the section curves of the surface's points at each section's iso.
double ecart_sections(const Scene& s, const CARREAU& c)
{
    // Ten sections give nv = 9, and section k is looked for at v = k / 9. The check therefore
    // holds only for a surface with its sections evenly spaced in v, the first at 0 and the last
    // at 1.
    const int nv = (int)s.sections.size() - 1;
    double pire = 0;
    for (int k = 0; k <= nv; k++)
        for (int i = 0; i <= 10; i++) {
            double p[3];
            point_carreau(c, 0.1 * i, (double)k / nv, p);
            GeomAPI_ProjectPointOnCurve pr(gp_Pnt(p[0], p[1], p[2]), s.oc[k]);
            // A failed projection counts as 1e300, so it fails the check instead of being skipped.
            pire = std::max(pire, pr.NbPoints() ? pr.LowerDistance() : 1e300);
        }
    return pire;
}

// The largest gap between the radius and the distance from the guide of random points.
double ecart_rayon(const Scene& s, const CARREAU& c, std::mt19937& g)
{
    std::uniform_real_distribution<double> t(0, 1);
    double pire = 0;
    for (int n = 0; n < 1000; n++) {
        double p[3];
        point_carreau(c, t(g), t(g), p);
        // The absolute value catches a surface that is too close to the guide as well as one too
        // far from it.
        pire = std::max(pire, std::fabs(s.distance(p) - s.rayon));
    }
    return pire;
}

void loft_zorvan(benchmark::State& state)
{
    Scene& s = scene();
    double pire = 0;
    for (auto _ : state) {
        sufit::Resultat r;
        if (sufit::multi_sections(0, s.sections, r, 0, 0.9, 1) != 0)
            return state.SkipWithError("the fitting failed");
        // The check is much work beside the fit, so the clock is stopped around it. pire is
        // overwritten each time, and the last iteration's value is the one judged.
        state.PauseTiming();
        // Through every section: points of the surface at each section's iso, on its curve.
        pire = ecart_sections(s, r.lis[0][0]);
        state.ResumeTiming();
    }
    if (pire > 1e-9)
        return state.SkipWithError("the surface leaves a section");
    state.counters["ecart"] = pire;
}

void loft_oracle(benchmark::State& state)
{
    Scene& s = scene();
    double pire = 0;
    for (auto _ : state) {
        // The two false arguments ask for a shell and not a solid, and for a smooth surface and
        // not ruled strips between the sections.
        BRepOffsetAPI_ThruSections loft(false, false);
        for (auto& c : s.oc)
            loft.AddWire(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c)));
        loft.Build();
        if (!loft.IsDone())
            return state.SkipWithError("the oracle's loft failed");
        state.PauseTiming();
        TopExp_Explorer ex(loft.Shape(), TopAbs_FACE);
        BRepAdaptor_Surface su(TopoDS::Face(ex.Current()));
        pire = 0;
        for (size_t k = 0; k < s.oc.size(); k++)
            for (int i = 0; i <= 10; i++) {
                // Measured the other way round from ecart_sections: points of the curve are
                // projected onto the surface, so nothing is assumed about the v at which the
                // oracle places each section.
                const gp_Pnt q = s.oc[k]->Value(0.1 * i);
                GeomAPI_ProjectPointOnSurf pr(q, su.Surface().Surface());
                pire = std::max(pire, pr.NbPoints() ? pr.LowerDistance() : 1e300);
            }
        state.ResumeTiming();
    }
    if (pire > 1e-6)
        return state.SkipWithError("the oracle's loft leaves a section");
    state.counters["ecart"] = pire;
}

void tuyau_zorvan(benchmark::State& state)
{
    Scene& s = scene();
    double pire = 0;
    // Created outside the loop, so successive iterations test different points of the pipe.
    std::mt19937 g(3);
    for (auto _ : state) {
        sufit::Resultat r;
        if (sufit::tuyau(1, {s.guide}, {s.c0, s.c1}, 3, 5, r) != 0)
            return state.SkipWithError("the pipe failed");
        state.PauseTiming();
        pire = ecart_rayon(s, r.lis[0][0], g);
        state.ResumeTiming();
    }
    if (pire > 1e-9)
        return state.SkipWithError("the pipe leaves its radius");
    state.counters["ecart"] = pire;
}

void tuyau_oracle(benchmark::State& state)
{
    Scene& s = scene();
    double pire = 0;
    std::mt19937 g(3);
    std::uniform_real_distribution<double> t(0, 1);
    for (auto _ : state) {
        BRepBuilderAPI_MakeWire w;
        // The wire is part of the timed work. An edge is joined to the wire at a common end, so
        // the pieces go in along the guide.
        for (const auto& m : s.morceaux) {
            if (!m.arc)
                w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(m.a[0], m.a[1], 0), gp_Pnt(m.b[0], m.b[1], 0)));
            else {
                // With the axis along +z the circle runs counterclockwise, so the edge from a to b
                // is the quarter that turns left and not the other three quarters.
                const gp_Ax2 ax(gp_Pnt(m.c[0], m.c[1], 0), gp_Dir(0, 0, 1));
                Handle(Geom_Circle) ci = new Geom_Circle(ax, 3);
                w.Add(BRepBuilderAPI_MakeEdge(ci, gp_Pnt(m.a[0], m.a[1], 0), gp_Pnt(m.b[0], m.b[1], 0)));
            }
        }
        // The circle across the guide's start, whose tangent is +x.
        Handle(Geom_Circle) prof = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), s.rayon);
        BRepOffsetAPI_MakePipe pipe(w.Wire(), BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(prof)));
        pipe.Build();
        if (!pipe.IsDone())
            return state.SkipWithError("the oracle's pipe failed");
        state.PauseTiming();
        pire = 0;
        int faces = 0;
        for (TopExp_Explorer ex(pipe.Shape(), TopAbs_FACE); ex.More(); ex.Next(), faces++) {
            BRepAdaptor_Surface su(TopoDS::Face(ex.Current()));
            // 50 points on each of 20 faces make 1000, as many as ecart_rayon takes.
            for (int n = 0; n < 50; n++) {
                // Each face has its own parameter bounds, so the draw from [0, 1] is stretched
                // over them.
                const double u = su.FirstUParameter() + t(g) * (su.LastUParameter() - su.FirstUParameter());
                const double v = su.FirstVParameter() + t(g) * (su.LastVParameter() - su.FirstVParameter());
                const gp_Pnt q = su.Value(u, v);
                const double p[3] = {q.X(), q.Y(), q.Z()};
                pire = std::max(pire, std::fabs(s.distance(p) - s.rayon));
            }
        }
        // Twenty guide pieces must give at least twenty faces. The loop above measures the faces
        // that exist, so a pipe that stopped short would pass without this.
        if (faces < 20)
            pire = 1e300;
        state.ResumeTiming();
    }
    if (pire > 1e-6)
        return state.SkipWithError("the oracle's pipe leaves its radius");
    state.counters["ecart"] = pire;
}


// The same loft and pipe through the surface builders of the commands, as their executors call
// them, checked the same way.
void loft_constructeur(benchmark::State& state)
{
    Scene& s = scene();
    double pire = 0;
    for (auto _ : state) {
        CARREAU** lis = nullptr;
        int nu = 0, nv = 0, type = 0;
        // An inverted, empty box: the first point taken in by minimum and maximum replaces both
        // bounds.
        double mn[3] = {1e300, 1e300, 1e300}, mx[3] = {-1e300, -1e300, -1e300};
        if (exec_surf_multi(0, 1, 0, 0.01, 0.9, 0, nullptr, 0, 0, int(s.sections.size()), s.sections.data(), 0, 0, &nu,
                            &nv, &lis, mn, mx, &type) != 0)
            return state.SkipWithError("the builder failed");
        state.PauseTiming();
        pire = ecart_sections(s, lis[0][0]);
        // Released after the measure, which reads lis[0][0], and with the clock stopped. nu and nv
        // are the sizes the builder returned with the list.
        libere_liste_carreau(lis, nu, nv);
        state.ResumeTiming();
    }
    if (pire > 1e-9)
        return state.SkipWithError("the surface leaves a section");
    state.counters["ecart"] = pire;
}

void tuyau_constructeur(benchmark::State& state)
{
    Scene& s = scene();
    double pire = 0;
    std::mt19937 g(3);
    for (auto _ : state) {
        // The guide comes first, then the two circles; the 3 before the array in the call is its
        // length.
        int courbes[3] = {s.guide, s.c0, s.c1};
        CARREAU** lis = nullptr;
        int nu = 0, nv = 0, type = 0;
        double mn[3] = {1e300, 1e300, 1e300}, mx[3] = {-1e300, -1e300, -1e300};
        if (exec_surf_tuyau(1, 3, 0, 0, 0, 0.01, 0.9, 1, 0, 0, 0, 3, courbes, &nu, &nv, &lis, mn, mx, &type) != 0)
            return state.SkipWithError("the builder failed");
        state.PauseTiming();
        pire = ecart_rayon(s, lis[0][0], g);
        libere_liste_carreau(lis, nu, nv);
        state.ResumeTiming();
    }
    if (pire > 1e-9)
        return state.SkipWithError("the pipe leaves its radius");
    state.counters["ecart"] = pire;
}

}  // namespace

// Each benchmark also reports its last gap as the counter ecart, so precision can be read beside
// the time.
BENCHMARK(loft_zorvan)->Unit(benchmark::kMillisecond);
BENCHMARK(loft_oracle)->Unit(benchmark::kMillisecond);
BENCHMARK(tuyau_zorvan)->Unit(benchmark::kMillisecond);
BENCHMARK(tuyau_oracle)->Unit(benchmark::kMillisecond);
BENCHMARK(loft_constructeur)->Unit(benchmark::kMillisecond);
BENCHMARK(tuyau_constructeur)->Unit(benchmark::kMillisecond);
