/*
 * Builds loose edges and splines in two and three dimensions from points, control points or
 * existing curves, and samples curves into points. Input is checked first, then a kernel object is
 * built and wrapped either by edge_on as a loose edge or by new_bs3 and new_bs2 as a counted
 * spline definition. Most public calls run their body inside kit::guarded or kit::guarded_value,
 * and helpers take the caller's name so that a failure is reported under it. Curves carry a
 * negated flag, under which the kernel's parameter is minus the kit's; faceting and conversion
 * change to the kernel's sense on entry and back on exit. The classes at the end tie the lifetime
 * of splines handed over to them to shared curve cores.
 */
#include "internal/kit_occt.h"
#include "internal/kit_spline.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BSplCLib.hxx>
#include <ElCLib.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Conic.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_HArray1OfBoolean.hxx>
#include <TColgp_Array1OfVec.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>

namespace {

bool finite(const position& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

// Functions that return a pointer or handle use this as "return bad(...), nullptr": the call is
// made for the failure it reports, its outcome is dropped by the comma, and the null is what the
// caller gets.
outcome bad(const char* where, const char* why) { return kit::fail(KIT_BAD_ARGUMENT, where, why); }

// The definition holds the handle it is given, not a copy of the spline, so later in-place edits
// show to other holders of that handle. The count raised here is lowered in bs3_curve_delete,
// which is why a definition must be freed there and not with a plain delete.
bs3_curve new_bs3(const Handle(Geom_BSplineCurve)& c, bool rational, double fit) {
    auto* d = new bs3_curve_def{c, rational, fit};
    kit::count_curves(1);
    return d;
}

bs2_curve new_bs2(const Handle(Geom2d_BSplineCurve)& c, double fit) {
    auto* d = new bs2_curve_def{c, fit};
    kit::count_curves(1);
    return d;
}

// The kernel's spline of the control points, or a failure of the frame.
Handle(Geom_BSplineCurve) spline_of(const char* where, int degree, logical rational, int n, const position* pts,
                                    const double* weights, int num_knots, const double* knots, double knot_tol) {
    // The lower bound of two poles matters further down too: the array views are built on element
    // 0 of each buffer, which must exist.
    if (degree < 1 || degree > Geom_BSplineCurve::MaxDegree() || n < 2 || !pts || !knots)
        return bad(where, "degree, poles or knots"), nullptr;
    thread_local std::vector<double> distinct;
    thread_local std::vector<int> mults;
    // On success there are at least two distinct knots, and the multiplicities sum to n + degree +
    // 1, which is the sum the kernel's constructor demands of a non-periodic spline.
    if (!kit::split_knots(n, degree, num_knots, knots, knot_tol, distinct, mults))
        return bad(where, "knot vector"), nullptr;
    // The kernel copies its arrays: these are views over buffers kept for the next call.
    thread_local std::vector<gp_Pnt> pole_buffer;
    thread_local std::vector<double> weight_buffer;
    pole_buffer.resize(n);
    weight_buffer.resize(n);
    for (int i = 0; i < n; ++i) {
        if (!finite(pts[i])) return bad(where, "pole"), nullptr;
        pole_buffer[i] = kit::to_pnt(pts[i]);
        // Weights are read only for a rational spline; a rational one without a weight array gets
        // 1 for every pole.
        double wi = rational ? (weights ? weights[i] : 1.0) : 1.0;
        // Written as !(wi > 0) so that NaN is refused along with zero and negative weights.
        if (!(wi > 0) || !std::isfinite(wi)) return bad(where, "weight"), nullptr;
        weight_buffer[i] = wi;
    }
    // The kernel's arrays count from 1, so pole i of the caller is pole i + 1 of the spline.
    TColgp_Array1OfPnt poles(pole_buffer[0], 1, n);
    TColStd_Array1OfReal w(weight_buffer[0], 1, n);
    TColStd_Array1OfReal k(distinct[0], 1, int(distinct.size()));
    TColStd_Array1OfInteger m(mults[0], 1, int(mults.size()));
    if (kit::fault_point("bs3_curve.make")) return nullptr;
    return rational ? new Geom_BSplineCurve(poles, w, k, m, degree) : new Geom_BSplineCurve(poles, k, m, degree);
}

// A loose edge on a bounded curve, or a failure.
outcome edge_on(const char* where, BRepBuilderAPI_MakeEdge&& make, EDGE*& edge) {
    // The edge reference is written only after both checks, so a failure here leaves the caller's
    // pointer as it was.
    if (!make.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, where, "edge");
    if (kit::fault_point(where)) return outcome(KIT_INJECTED_FAULT);
    edge = kit::make_loose_edge(make.Edge());
    return outcome(0);
}

// The circle about centre with normal n through start: the x axis towards start.
bool circle_through(const gp_Pnt& centre, const gp_Vec& n, const gp_Pnt& start, gp_Circ& circle) {
    gp_Vec x(centre, start);
    double r = x.Magnitude();
    if (r <= resabs || n.Magnitude() <= gp::Resolution()) return false;
    gp_Vec nz = n.Normalized();
    // Takes out the part of x along the normal, which leaves the direction within the circle's
    // plane. The radius was measured before this step and stays the full distance from centre to
    // start.
    x -= nz * x.Dot(nz);
    if (x.Magnitude() <= resabs) return false;
    circle = gp_Circ(gp_Ax2(centre, gp_Dir(nz), gp_Dir(x)), r);
    return true;
}

// The angle of p about the circle, in [0, 2pi).
double angle_on(const gp_Circ& c, const gp_Pnt& p) {
    gp_Vec d(c.Location(), p);
    double a = std::atan2(d.Dot(gp_Vec(c.YAxis().Direction())), d.Dot(gp_Vec(c.XAxis().Direction())));
    return a < 0 ? a + 2 * M_PI : a;
}

// A point of the curve with its parameter in the kernel's sense. Vectors of these are kept in
// increasing t; the change to the kit's sign and order comes when they are written out.
struct Sample {
    double t;
    gp_Pnt p;
};

// Whether the curve strays beyond tol from the chord between two samples, looked at a
// quarter and three quarters along (an S-shaped span passes its middle).
bool strays(const GeomAdaptor_Curve& g, const Sample& a, const Sample& b, double tol) {
    gp_Vec ab(a.p, b.p);
    double l2 = ab.SquareMagnitude();
    for (double f : {0.25, 0.75}) {
        gp_Vec aq(a.p, g.Value(a.t + (b.t - a.t) * f));
        // The foot of the point on the chord, clamped to the chord's ends, so a curve that runs
        // past an end is measured from that end. When both samples coincide, as on a closed span,
        // s is 0 and the distance is taken from the first sample.
        double s = l2 > 0 ? std::clamp(aq.Dot(ab) / l2, 0.0, 1.0) : 0;
        if ((aq - ab * s).SquareMagnitude() > tol * tol) return true;
    }
    return false;
}

// Halves the chords of a free-form curve that stray beyond the tolerance, within maximum.
void refine(const GeomAdaptor_Curve& g, double tol, int maximum, std::vector<Sample>& s) {
    thread_local std::vector<Sample> out;
    for (int pass = 0; pass < 30 && int(s.size()) < maximum; ++pass) {
        out.assign(1, s[0]);
        bool split = false;
        for (std::size_t i = 1; i < s.size(); ++i) {
            // The sum is the points already written plus those still to copy, so a midpoint is
            // added only if the final list still fits. With 4 samples and a maximum of 5, the
            // first span sees 1 + 3 = 4 and may split; the next sees 3 + 2 = 5 and may not.
            if (int(out.size() + (s.size() - i)) < maximum && strays(g, s[i - 1], s[i], tol)) {
                double t = (s[i - 1].t + s[i].t) / 2;
                out.push_back({t, g.Value(t)});
                split = true;
            }
            out.push_back(s[i]);
        }
        // Swapping hands the new list to the caller and keeps the old storage for the next pass.
        s.swap(out);
        if (!split) return;
    }
}

// The same points over [start, end].
void reparam_knots(Geom_BSplineCurve& c, double start, double end) {
    TColStd_Array1OfReal k(1, c.NbKnots());
    c.Knots(k);
    BSplCLib::Reparametrize(start, end, k);
    c.SetKnots(k);
}

// These live beyond bs3_curve_to_array because it hands out raw pointers into them; one set per
// thread keeps threads from overwriting each other.
thread_local std::vector<position> array_points;
thread_local std::vector<double> array_weights, array_knots;

}  // namespace

namespace kit {

// Turns a flat knot vector into distinct values and multiplicities. A cubic with 5 poles needs 9
// knots: 0 0 0 0 0.5 1 1 1 1 gives values 0, 0.5, 1 with multiplicities 4, 1, 4. On a false return
// the two output vectors may be partly filled.
bool split_knots(int n, int degree, int num_knots, const double* knots, double tol, std::vector<double>& distinct,
                 std::vector<int>& mults) {
    distinct.clear();
    mults.clear();
    if (num_knots != n + degree + 1 || !knots) return false;
    // A negative tolerance counts as zero, so that equal knots still merge.
    tol = std::max(tol, 0.0);
    for (int i = 0; i < num_knots; ++i) {
        if (!std::isfinite(knots[i])) return false;
        // A knot may fall back by up to tol and is then merged with the group before it; a larger
        // step down is an error.
        if (!distinct.empty() && knots[i] < distinct.back() - tol) return false;
        // The comparison is with the first knot of the group, not the previous one, so a chain of
        // small steps cannot merge without limit: with tol 0.1, the knots 0, 0.06, 0.12 give two
        // values, 0 and 0.12.
        if (!distinct.empty() && knots[i] - distinct.back() <= tol) ++mults.back();
        else {
            distinct.push_back(knots[i]);
            mults.push_back(1);
        }
    }
    if (distinct.size() < 2) return false;
    for (std::size_t i = 0; i < mults.size(); ++i) {
        bool end = i == 0 || i + 1 == mults.size();
        // An end knot may repeat degree + 1 times, which clamps the curve to its end pole. An
        // inner knot may repeat degree times at most, since one more would let the curve break
        // apart there.
        if (mults[i] > degree + (end ? 1 : 0)) return false;
    }
    return true;
}

}  // namespace kit

// --- edges ----------------------------------------------------------------------------------

outcome api_curve_line(const position& start, const position& end, EDGE*& edge) {
    return kit::guarded("api_curve_line", [&]() -> outcome {
        if (!finite(start) || !finite(end) || distance(start, end) <= resabs)
            return bad("api_curve_line", "equal or undefined ends");
        return edge_on("api_curve_line", BRepBuilderAPI_MakeEdge(kit::to_pnt(start), kit::to_pnt(end)), edge);
    });
}

// Taking the normal as a x b makes the turn from first to third pass through second, so the sweep
// is just the angle of the third point.
outcome api_curve_arc_3pt(const position& first, const position& second, const position& third, logical full,
                          EDGE*& edge) {
    return kit::guarded("api_curve_arc_3pt", [&]() -> outcome {
        if (!finite(first) || !finite(second) || !finite(third)) return bad("api_curve_arc_3pt", "point");
        gp_Vec a = kit::to_pnt(second).XYZ() - kit::to_pnt(first).XYZ();
        gp_Vec b = kit::to_pnt(third).XYZ() - kit::to_pnt(first).XYZ();
        gp_Vec n = a.Crossed(b);
        double n2 = n.SquareMagnitude();
        // n2 equals |a|^2 |b|^2 sin^2 of the angle between them, so the first test refuses a sine
        // of about 1e-12 or less at any scale of model. The second keeps the divisor below away
        // from zero.
        if (n2 <= 1e-24 * a.SquareMagnitude() * b.SquareMagnitude() || n2 <= gp::Resolution())
            return bad("api_curve_arc_3pt", "collinear points");
        // The circumcentre: first + ((|a|^2 b - |b|^2 a) x n) / (2 |n|^2).
        gp_Vec k = (b * a.SquareMagnitude() - a * b.SquareMagnitude()).Crossed(n) / (2 * n2);
        // For (1,0,0), (0,1,0), (-1,0,0): a = (-1,1,0), b = (-2,0,0), n = (0,0,2) and n2 = 4, so k
        // = (-1,0,0) and the centre is the origin; the sweep is then pi.
        gp_Pnt centre = kit::to_pnt(first).Translated(k);
        gp_Circ circle;
        if (!circle_through(centre, n, kit::to_pnt(first), circle)) return bad("api_curve_arc_3pt", "radius");
        double sweep = full ? 2 * M_PI : angle_on(circle, kit::to_pnt(third));
        return edge_on("api_curve_arc_3pt", BRepBuilderAPI_MakeEdge(circle, 0, sweep), edge);
    });
}

outcome api_curve_arc_center_edge(const position& centre, const position& start, const position& end,
                                  const unit_vector* normal, EDGE*& edge) {
    return kit::guarded("api_curve_arc_center_edge", [&]() -> outcome {
        if (!finite(centre) || !finite(start) || !finite(end)) return bad("api_curve_arc_center_edge", "point");
        gp_Vec n = normal ? gp_Vec(normal->x(), normal->y(), normal->z()) : gp_Vec(0, 0, 1);
        gp_Circ circle;
        if (!circle_through(kit::to_pnt(centre), n, kit::to_pnt(start), circle))
            return bad("api_curve_arc_center_edge", "radius or normal");
        double sweep = angle_on(circle, kit::to_pnt(end));
        // The product is the arc's length, so ends that meet within resabs give the whole circle
        // instead of an empty arc. On a radius of 1000, an angle of 1e-10 is a length of 1e-7 and
        // becomes 2pi.
        if (sweep * circle.Radius() <= resabs) sweep = 2 * M_PI;
        return edge_on("api_curve_arc_center_edge", BRepBuilderAPI_MakeEdge(circle, 0, sweep), edge);
    });
}

// The closed and periodic flags and the point tolerance are accepted but not read: the edge's
// shape comes from the poles, weights and knots alone.
outcome api_mk_ed_int_ctrlpts(int degree, logical rational, logical, logical, int num_ctrlpts,
                              const position ctrlpts[], const double weights[], double, int num_knots,
                              const double knots[], double knot_tol, EDGE*& edge) {
    return kit::guarded("api_mk_ed_int_ctrlpts", [&]() -> outcome {
        Handle(Geom_BSplineCurve) c = spline_of("api_mk_ed_int_ctrlpts", degree, rational, num_ctrlpts, ctrlpts,
                                                weights, num_knots, knots, knot_tol);
        // spline_of can only signal failure by a null handle, so the error is fetched from the
        // frame, with a bad argument as the fallback when the frame holds none.
        if (c.IsNull()) return outcome(kit::frame_error() ? kit::frame_error() : KIT_BAD_ARGUMENT);
        return edge_on("api_mk_ed_int_ctrlpts", BRepBuilderAPI_MakeEdge(c), edge);
    });
}

// Tries three ways in turn: even steps on a circle, the kernel's own sampling for lines and other
// conics, and sampling followed by refinement for free-form curves. Should the points needed
// exceed maximum, the last path spaces them evenly. count is zeroed first, so a failed call
// reports no points.
outcome api_facet_curve(const curve& c, double start, double end, double tolerance, int maximum, int& count,
                        position* positions, double* params) {
    return kit::guarded("api_facet_curve", [&]() -> outcome {
        count = 0;
        const kit_curve_core* core = c.core();
        if (!core) return bad("api_facet_curve", "no curve");
        if (maximum < 2 || !(tolerance > 0) || !std::isfinite(start) || !std::isfinite(end) || start == end)
            return bad("api_facet_curve", "range, tolerance or maximum");
        // The kernel's parameters, increasing.
        double sign = core->negated ? -1 : 1;
        // With negated set, a range of 1 to 3 becomes -1 to -3, which is swapped to -3 to -1 and
        // marked backwards. Writing the samples in reverse and multiplying by sign again gives 1
        // to 3.
        double a = sign * start, b = sign * end;
        bool backwards = a > b;
        if (backwards) std::swap(a, b);
        const Handle(Geom_Curve)& g = core->curve;
        if (g->IsPeriodic()) {
            double period = g->Period(), first = g->FirstParameter();
            // Moves a into the curve's first period and shifts b by the same amount, so the length
            // of the range is kept and b may lie past the period's end. On a circle, 7 to 8
            // becomes about 0.717 to 1.717.
            double shift = std::floor((a - first) / period) * period;
            a -= shift;
            b -= shift;
        }
        // A circle within its radius: even steps of the chord's angle, the points the kernel's
        // tangential sampling gives, without its sequences.
        if (const Handle(Geom_Circle) cercle = Handle(Geom_Circle)::DownCast(g);
            !cercle.IsNull() && tolerance < cercle->Radius()) {
            // A chord over the angle pas lies r(1 - cos(pas/2)) from its arc at most; setting that
            // to the tolerance gives this formula. With r = 1 and tolerance 0.01, pas is about
            // 0.283, so a full circle takes 23 steps and 24 points.
            const double pas = std::min(M_PI, 2 * std::acos(1 - tolerance / cercle->Radius()));
            // Kept as a double until it has been compared with maximum: a tiny tolerance can make
            // pas zero and m infinite, which must not be converted to int.
            const double m = std::ceil((b - a) / pas);
            if (m + 1 <= maximum) {
                const int n = static_cast<int>(m) + 1;
                const double du = (b - a) / m;
                const gp_Circ& cc = cercle->Circ();
                double u = a;
                for (int i = 0; i < n; ++i, u += du) {
                    // The last point uses b itself, because the repeated addition of du gathers
                    // rounding error.
                    const double t = i == n - 1 ? b : u;
                    const int k = backwards ? n - 1 - i : i;
                    if (positions) positions[k] = kit::to_position(ElCLib::Value(t, cc));
                    if (params) params[k] = sign * t;
                }
                count = n;
                return outcome(0);
            }
        }
        GeomAdaptor_Curve adaptor(g, a, b);
        // The wide angular limit of pi leaves the chord tolerance to decide the spacing; 2 is the
        // least number of points.
        GCPnts_TangentialDeflection points(adaptor, a, b, M_PI, tolerance, 2);
        int n = points.NbPoints();
        if (n < 2) return kit::fail(KIT_KERNEL_FAILURE, "api_facet_curve", "no points");
        const bool exact = !Handle(Geom_Conic)::DownCast(g).IsNull() || !Handle(Geom_Line)::DownCast(g).IsNull();
        // A line or conic needs no refinement: its points go straight to the caller.
        if (exact && n <= maximum) {
            for (int i = 0; i < n; ++i) {
                // The kernel's points count from 1, so reading backwards starts at n, not n - 1.
                const int k = backwards ? n - i : i + 1;
                if (positions) positions[i] = kit::to_position(points.Value(k));
                if (params) params[i] = sign * points.Parameter(k);
            }
            count = n;
            return outcome(0);
        }
        thread_local std::vector<Sample> s;
        s.clear();
        // Too many points were needed, so the kernel's samples are dropped for exactly maximum
        // even ones: 5 over 0 to 1 gives 0, 0.25, 0.5, 0.75, 1. The tolerance no longer holds in
        // this case.
        if (n > maximum) {
            for (int i = 0; i < maximum; ++i) {
                double t = i == maximum - 1 ? b : a + (b - a) * i / (maximum - 1);
                s.push_back({t, g->Value(t)});
            }
        } else {
            for (int i = 1; i <= n; ++i) s.push_back({points.Parameter(i), points.Value(i)});
            // The kernel's sampling may leave a chord of a free-form curve too far from it, so its
            // points serve as a start and the spans are checked again here.
            refine(adaptor, tolerance, maximum, s);
        }
        n = int(s.size());
        for (int i = 0; i < n; ++i) {
            const Sample& q = s[backwards ? n - 1 - i : i];
            if (positions) positions[i] = kit::to_position(q.p);
            if (params) params[i] = sign * q.t;
        }
        count = n;
        return outcome(0);
    });
}

// --- 3D spline curves -----------------------------------------------------------------------

bs3_curve bs3_curve_from_ctrlpts(int degree, logical rational, logical, logical, int num_ctrlpts,
                                 const position ctrlpts[], const double weights[], double, int num_knots,
                                 const double knots[], double knot_tol, const int*) {
    return kit::guarded_value<bs3_curve>("bs3_curve_from_ctrlpts", nullptr, [&]() -> bs3_curve {
        Handle(Geom_BSplineCurve) c = spline_of("bs3_curve_from_ctrlpts", degree, rational, num_ctrlpts, ctrlpts,
                                                weights, num_knots, knots, knot_tol);
        return c.IsNull() ? nullptr : new_bs3(c, rational != 0, 0);
    });
}

void bs3_curve_to_array(bs3_curve c, int& dimension, int& degree, logical& rational, int& num_ctrlpts,
                        position*& ctrlpts, double*& weights, int& num_knots, double*& knots) {
    kit::guarded("bs3_curve_to_array", [&]() -> outcome {
        if (!c) return bad("bs3_curve_to_array", "no curve");
        const Handle(Geom_BSplineCurve)& g = c->curve;
        dimension = 3;
        degree = g->Degree();
        // The kernel treats a spline whose weights are all equal as non-rational, so the flag
        // recorded at creation is needed to report it as the caller made it.
        rational = c->rational || g->IsRational();
        num_ctrlpts = g->NbPoles();
        array_points.resize(num_ctrlpts);
        array_weights.assign(num_ctrlpts, 1.0);
        for (int i = 0; i < num_ctrlpts; ++i) {
            array_points[i] = kit::to_position(g->Pole(i + 1));
            array_weights[i] = g->Weight(i + 1);
        }
        // The flat length is poles + degree + 1, so a cubic with 5 poles yields 9 knots, the same
        // form that split_knots reads.
        TColStd_Array1OfReal flat(1, num_ctrlpts + degree + 1);
        g->KnotSequence(flat);
        num_knots = flat.Length();
        array_knots.assign(flat.begin(), flat.end());
        ctrlpts = array_points.data();
        // A non-rational curve gives a null weights pointer, so callers must test rational before
        // reading it.
        weights = rational ? array_weights.data() : nullptr;
        knots = array_knots.data();
        return outcome(0);
    });
}

void bs3_curve_reverse(bs3_curve c) {
    kit::guarded("bs3_curve_reverse", [&]() -> outcome {
        if (!c) return bad("bs3_curve_reverse", "no curve");
        c->curve->Reverse();
        return outcome(0);
    });
}

void bs3_curve_reparam(double start, double end, bs3_curve c) {
    kit::guarded("bs3_curve_reparam", [&]() -> outcome {
        // The first comparison also refuses equal ends and NaN; the difference catches infinite
        // ends and a range too wide for a double.
        if (!c || !(start < end) || !std::isfinite(end - start)) return bad("bs3_curve_reparam", "range");
        reparam_knots(*c->curve, start, end);
        return outcome(0);
    });
}

interval bs3_curve_range(bs3_curve c) {
    if (!c) return interval();
    return interval(c->curve->FirstParameter(), c->curve->LastParameter());
}

position bs3_curve_position(double t, bs3_curve c) {
    return kit::guarded_value<position>("bs3_curve_position", position(), [&]() -> position {
        if (!c) return bad("bs3_curve_position", "no curve"), position();
        return kit::to_position(c->curve->Value(t));
    });
}

bs3_curve bs3_curve_interp(int num_pts, const position pts[], const unit_vector& start_dir,
                           const unit_vector& end_dir, double fit_tol, double* actual_tol) {
    return kit::guarded_value<bs3_curve>("bs3_curve_interp", nullptr, [&]() -> bs3_curve {
        if (num_pts < 2 || !pts) return bad("bs3_curve_interp", "points"), nullptr;
        Handle(TColgp_HArray1OfPnt) p = new TColgp_HArray1OfPnt(1, num_pts);
        for (int i = 0; i < num_pts; ++i) {
            if (!finite(pts[i])) return bad("bs3_curve_interp", "point"), nullptr;
            p->SetValue(i + 1, kit::to_pnt(pts[i]));
        }
        // resabs is the interpolator's limit for telling neighbouring points apart, not a fitting
        // tolerance: the curve passes through the points, hence the achieved tolerance of 0 below.
        GeomAPI_Interpolate fit(p, Standard_False, resabs);
        bool s = start_dir.len_sq() > 0, e = end_dir.len_sq() > 0;
        if (s || e) {
            TColgp_Array1OfVec tangents(1, num_pts);
            Handle(TColStd_HArray1OfBoolean) flags = new TColStd_HArray1OfBoolean(1, num_pts);
            flags->Init(Standard_False);
            // Load expects one tangent and one flag per point. Flags are set only for ends with a
            // direction; the inner points and an end with a zero vector stay free.
            flags->SetValue(1, s);
            flags->SetValue(num_pts, e);
            tangents(1) = gp_Vec(start_dir.x(), start_dir.y(), start_dir.z());
            tangents(num_pts) = gp_Vec(end_dir.x(), end_dir.y(), end_dir.z());
            fit.Load(tangents, flags);
        }
        fit.Perform();
        if (!fit.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "bs3_curve_interp", "fit"), nullptr;
        if (kit::fault_point("bs3_curve_interp.fit")) return nullptr;
        if (actual_tol) *actual_tol = 0;
        return new_bs3(fit.Curve(), false, fit_tol);
    });
}

namespace {

// The kernel's spline of a curve between kit parameters start and end, parameterised over
// [start, end] in the kit's sense.
bs3_curve spline_between(const char* where, const curve& c, double start, double end, double requested,
                         double& actual, bool conics_only) {
    const kit_curve_core* core = c.core();
    if (!core) return bad(where, "no curve"), nullptr;
    if (!(start < end) || !std::isfinite(end - start)) return bad(where, "range"), nullptr;
    Handle(Geom_Curve) g = core->curve;
    double sign = core->negated ? -1 : 1;
    double a = std::min(sign * start, sign * end), b = std::max(sign * start, sign * end);
    bool conic = !Handle(Geom_Conic)::DownCast(g).IsNull();
    if (conics_only && !conic) return bad(where, "not an ellipse"), nullptr;
    Handle(Geom_BSplineCurve) result;
    actual = 0;
    if (auto s = Handle(Geom_BSplineCurve)::DownCast(g)) {
        // Works on a copy, since the trimming, reversal and new knots below are done in place and
        // would otherwise alter the source curve.
        result = Handle(Geom_BSplineCurve)::DownCast(s->Copy());
        // Trimming is needed only if the range begins after the spline's start or stops before its
        // end.
        if (a > result->FirstParameter() || b < result->LastParameter()) result->Segment(a, b);
    } else if (conic || !Handle(Geom_Line)::DownCast(g).IsNull()) {
        result = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(g, a, b));
    } else {
        double size = 0;
        gp_Pnt p0 = g->Value(a);
        // Estimates the size as the greatest distance from the start over 16 even steps. It serves
        // only when no tolerance was requested: a size of 50 gives 5e-6, and sizes below 1 give
        // 1e-7.
        for (int i = 1; i <= 16; ++i) size = std::max(size, p0.Distance(g->Value(a + (b - a) * i / 16)));
        double tol = requested > 0 ? requested : 1e-7 * std::max(size, 1.0);
        GeomConvert_ApproxCurve approx(new Geom_TrimmedCurve(g, a, b), tol, GeomAbs_C2, 200, 9);
        // HasResult does not promise that the tolerance was met within the limits on segments and
        // degree, so the caller has to compare actual with what it asked for.
        if (!approx.HasResult()) return kit::fail(KIT_KERNEL_FAILURE, where, "approximation"), nullptr;
        result = approx.Curve();
        actual = approx.MaxError();
    }
    if (result.IsNull()) return kit::fail(KIT_KERNEL_FAILURE, where, "conversion"), nullptr;
    // Must come before the new range is set. A negated curve from 1 to 3 is cut from the kernel's
    // -3 to -1, which starts at the kit's 3; reversing puts the point of 1 first, and the knots
    // are then mapped to [1, 3].
    if (core->negated) result->Reverse();
    reparam_knots(*result, start, end);
    if (kit::fault_point(where)) return nullptr;
    return new_bs3(result, result->IsRational(), actual);
}

}  // namespace

bs3_curve bs3_curve_make_ell(const curve& ellipse, double start, double end, double requested, double& actual) {
    return kit::guarded_value<bs3_curve>("bs3_curve_make_ell", nullptr, [&]() -> bs3_curve {
        return spline_between("bs3_curve_make_ell", ellipse, start, end, requested, actual, true);
    });
}

bs3_curve bs3_curve_make_cur(const curve& c, double start, double end, double requested, double& actual) {
    return kit::guarded_value<bs3_curve>("bs3_curve_make_cur", nullptr, [&]() -> bs3_curve {
        return spline_between("bs3_curve_make_cur", c, start, end, requested, actual, false);
    });
}

// Clears the caller's pointer, so repeating the call on the same variable does nothing; other
// copies of the pointer are left dangling. The kernel's spline itself lives on while another
// handle, such as an intcurve's, holds it.
void bs3_curve_delete(bs3_curve& c) {
    if (!c) return;
    delete c;
    c = nullptr;
    kit::count_curves(-1);
}

// --- 2D spline curves -----------------------------------------------------------------------

bs2_curve bs2_curve_make_line(const par_pos& start, const par_pos& end, double fit_tol, double* actual_tol) {
    return kit::guarded_value<bs2_curve>("bs2_curve_make_line", nullptr, [&]() -> bs2_curve {
        double length = std::hypot(end.u - start.u, end.v - start.v);
        if (!(length > resabs) || !std::isfinite(length)) return bad("bs2_curve_make_line", "ends"), nullptr;
        TColgp_Array1OfPnt2d poles(1, 2);
        poles(1) = gp_Pnt2d(start.u, start.v);
        poles(2) = gp_Pnt2d(end.u, end.v);
        TColStd_Array1OfReal k(1, 2);
        k(1) = 0;
        // Ending the knots at the length makes the parameter the distance along the line: from
        // (0,0) to (3,4) the range is 0 to 5, and 2.5 gives (1.5, 2). Two knots of multiplicity 2,
        // degree + 1, clamp both ends.
        k(2) = length;
        TColStd_Array1OfInteger m(1, 2);
        m.Init(2);
        if (actual_tol) *actual_tol = 0;
        return new_bs2(new Geom2d_BSplineCurve(poles, k, m, 1), fit_tol);
    });
}

bs2_curve bs2_curve_interp(int num_pts, const par_pos pts[], const par_vec& start_dir, const par_vec& end_dir,
                           double fit_tol, double* actual_tol) {
    return kit::guarded_value<bs2_curve>("bs2_curve_interp", nullptr, [&]() -> bs2_curve {
        if (num_pts < 2 || !pts) return bad("bs2_curve_interp", "points"), nullptr;
        Handle(TColgp_HArray1OfPnt2d) p = new TColgp_HArray1OfPnt2d(1, num_pts);
        for (int i = 0; i < num_pts; ++i) {
            if (!std::isfinite(pts[i].u) || !std::isfinite(pts[i].v)) return bad("bs2_curve_interp", "point"), nullptr;
            p->SetValue(i + 1, gp_Pnt2d(pts[i].u, pts[i].v));
        }
        Geom2dAPI_Interpolate fit(p, Standard_False, resabs);
        // An end is left free only when both components are exactly zero; any other vector sets a
        // tangent there.
        bool s = start_dir.du != 0 || start_dir.dv != 0, e = end_dir.du != 0 || end_dir.dv != 0;
        if (s || e) {
            TColgp_Array1OfVec2d tangents(1, num_pts);
            Handle(TColStd_HArray1OfBoolean) flags = new TColStd_HArray1OfBoolean(1, num_pts);
            flags->Init(Standard_False);
            flags->SetValue(1, s);
            flags->SetValue(num_pts, e);
            tangents(1) = gp_Vec2d(start_dir.du, start_dir.dv);
            tangents(num_pts) = gp_Vec2d(end_dir.du, end_dir.dv);
            fit.Load(tangents, flags);
        }
        fit.Perform();
        if (!fit.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "bs2_curve_interp", "fit"), nullptr;
        if (kit::fault_point("bs2_curve_interp.fit")) return nullptr;
        if (actual_tol) *actual_tol = 0;
        return new_bs2(fit.Curve(), fit_tol);
    });
}

interval bs2_curve_range(bs2_curve c) {
    if (!c) return interval();
    return interval(c->curve->FirstParameter(), c->curve->LastParameter());
}

par_pos bs2_curve_position(double t, bs2_curve c) {
    return kit::guarded_value<par_pos>("bs2_curve_position", par_pos(), [&]() -> par_pos {
        if (!c) return bad("bs2_curve_position", "no curve"), par_pos();
        gp_Pnt2d p = c->curve->Value(t);
        return par_pos(p.X(), p.Y());
    });
}

void bs2_curve_delete(bs2_curve& c) {
    if (!c) return;
    delete c;
    c = nullptr;
    kit::count_curves(-1);
}

// --- curves of hand-built edges -------------------------------------------------------------

par_int_cur::par_int_cur(bs3_curve space, double fit_tol, const surface& surf, bs2_curve par, logical on_surface)
    : space_(space), par_(nullptr), surface_(surf), fit_(fit_tol), on_surface_(on_surface) {
    // The parameter curve is copied: a pcurve of the same edge takes it over.
    if (par) par_ = new_bs2(Handle(Geom2d_BSplineCurve)::DownCast(par->curve->Copy()), par->fit);
}

// space_ was handed over and par_ is this object's own copy, so both are freed here; the parameter
// curve passed to the constructor is not touched.
par_int_cur::~par_int_cur() {
    bs3_curve_delete(space_);
    bs2_curve_delete(par_);
}

intcurve::intcurve(par_int_cur* data) {
    // Takes ownership before any check, so data without a space curve is still freed, and the
    // curve is then left as its default.
    std::shared_ptr<const par_int_cur> owner(data);
    if (!data || !data->space()) return;
    auto core = std::make_shared<kit_curve_core>();
    // The kernel's spline itself: a later reparameterisation of the space curve shows here.
    core->curve = data->space()->curve;
    core->type = 11;
    // Keeps the par_int_cur, and through it the space curve, alive until the last holder of the
    // core lets go.
    core->owned = owner;
    static_cast<curve&>(*this) = curve(core);
}

pcurve::pcurve(bs2_curve_def* par, double, const surface& surf) {
    // The deleter goes through bs2_curve_delete to keep the curve count right, and that call
    // accepts the null it gets when par is null. Since the owner is set up first, par is consumed
    // even when the surface has no core and the pcurve stays empty.
    std::shared_ptr<bs2_curve_def> owner(par, [](bs2_curve_def* p) { bs2_curve_delete(p); });
    if (!par || !surf.core()) return;
    auto core = std::make_shared<kit_pcurve_core>();
    core->curve = par->curve;
    core->kit_params = true;
    core->first = par->curve->FirstParameter();
    core->last = par->curve->LastParameter();
    core->surf = surf;
    core->owned = owner;
    *this = pcurve(core);
}
