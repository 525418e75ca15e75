// Decisions kept here:
// - The analytic parameter table below is the only place where the kit's parameters of an
//   analytic face meet the kernel's; every evaluation, inverse and pcurve goes through it.
#include "internal/kit_geom.h"
#include "internal/kit_occt.h"

#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <ElSLib.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>

namespace {

// Presents the kernel's curves, surfaces and edge curves on faces as kit values, and attaches them
// to faces, edges and coedges. make_curve and make_surface strip trims and build a core once;
// evaluations take kit parameters to the kernel and results back, through the surface's ParamMap
// or the sign of a negated curve. The entities build their equation on first use and keep it under
// a stamp of the body's generation and report_reversed, so a change to either forces a rebuild.
// Failures are recorded in the frame, and the caller gets a neutral value, so it has to ask for
// the error separately.
bool report_reversed = false;

// The equation() methods return references, so their failure paths need objects that outlive the
// call. These empty ones serve for that; their type() is 0.
const curve no_curve;
const surface no_surface;
const pcurve no_pcurve;

// The analytic parameter table: kit (u, v) from the kernel's (u, v), by kind.
//   plane, spline        (u, v)
//   cylinder and cone    (v / base radius, u - pi)
//   sphere               (v, u - pi)
//   torus                (-v, u - pi)
kit::ParamMap map_of(int type, double base_radius) {
    // Types without a case keep the default map, which is the identity the table gives for planes
    // and splines.
    kit::ParamMap m;
    switch (type) {
    case 2:
        m.swap = true;
        // A cone may have a reference radius of zero at its apex. Below the confusion tolerance
        // the scale stays 1, so v passes through undivided and the reciprocal below stays finite.
        m.su = base_radius > Precision::Confusion() ? 1 / base_radius : 1;
        m.ov = -M_PI;
        break;
    case 3:
        m.swap = true;
        m.ov = -M_PI;
        break;
    case 4:
        m.swap = true;
        m.su = -1;
        m.ov = -M_PI;
        break;
    default: break;
    }
    // The reciprocals are taken after the switch because they must match the scales chosen there.
    // With base radius 5, su is 0.2 and iu is 5.
    m.iu = 1 / m.su;
    m.iv = 1 / m.sv;
    m.plain = !m.swap && m.su == 1 && m.sv == 1 && m.ou == 0 && m.ov == 0;
    return m;
}

// The numbers returned here select the row in map_of, the angles to wrap in surface::param and the
// names in SURFACE::type_name, so they must change together. Cylinder and cone share 2, and
// anything not elementary is 10. The handle must not be null.
int surface_type(const Handle(Geom_Surface)& s) {
    if (s->IsKind(STANDARD_TYPE(Geom_Plane))) return 1;
    if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) || s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) return 2;
    if (s->IsKind(STANDARD_TYPE(Geom_SphericalSurface))) return 3;
    if (s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) return 4;
    return 10;
}

// Zero for the other kinds does no harm in map_of, which reads the radius for type 2 alone.
// surface::radius also relies on it to answer 0 for planes and splines.
double base_radius_of(const Handle(Geom_Surface)& s) {
    if (auto c = Handle(Geom_CylindricalSurface)::DownCast(s)) return c->Radius();
    if (auto c = Handle(Geom_ConicalSurface)::DownCast(s)) return c->RefRadius();
    return 0;
}

// An angle brought into [-pi, pi].
double wrap(double a) {
    while (a > M_PI) a -= 2 * M_PI;
    while (a < -M_PI) a += 2 * M_PI;
    // Both bounds are left as they are: pi stays pi and -pi stays -pi, although they are the same
    // angle.
    return a;
}

// Doubling the generation leaves the low bit for the switch, so two different states cannot share
// a stamp: generation 7 gives 14 with the switch off and 15 with it on.
long stamp_of(const kit_node* n) { return kit::data(n->body).generation * 2 + (report_reversed ? 1 : 0); }

// An empty curve is recorded as a bad argument, yet null still comes back, so the caller must test
// the result before using it.
const kit_curve_core* cc(const curve& c, const char* where) {
    if (!c.core()) kit::fail(KIT_BAD_ARGUMENT, where);
    return c.core();
}

// The same contract as cc: the failure is recorded here, and the caller must still stop on null.
const kit_surface_core* sc(const surface& s, const char* where) {
    if (!s.core()) kit::fail(KIT_BAD_ARGUMENT, where);
    return s.core();
}

// The face of a coedge, found through its loop when the coedge was reached without it.
TopoDS_Face face_of(const COEDGE* c) {
    const kit_node* n = kit_access::node(c);
    if (!n->face.IsNull()) return TopoDS::Face(n->face);
    LOOP* loop = c->loop();
    FACE* face = loop ? loop->face() : nullptr;
    // A coedge without a loop or face yields a null face, which COEDGE::geometry tests before
    // asking the kernel for a curve.
    return face ? TopoDS::Face(kit::shape_of(face)) : TopoDS_Face();
}

// The guard of an evaluation: no fault point, nothing but the kernel's failures to catch.
template <class T, class F>
T evaluated(const char* name, T neutral, F&& body) {
    // Once the frame holds an error the body is not run, so a series of evaluations after a
    // failure returns neutral values and leaves the first error standing.
    if (kit::frame_error()) return neutral;
    try {
        return body();
    } catch (const Standard_Failure& x) {
        // An exception may carry no message; the empty text keeps a null pointer out of the
        // failure record.
        kit::fail(KIT_KERNEL_FAILURE, name, x.GetMessageString() ? x.GetMessageString() : "");
    } catch (const std::bad_alloc&) {
        kit::fail(KIT_NO_MEMORY, name);
    } catch (...) {
        kit::fail(KIT_UNKNOWN_EXCEPTION, name);
    }
    return neutral;
}

unit_vector unit_normal(const gp_Vec& a, const gp_Vec& b) {
    // No normal where the derivatives are (nearly) parallel or vanish: an apex, a pole.
    gp_Vec n = a.Crossed(b);
    // n2 equals ab times the squared sine of the angle between the vectors, so the relative test
    // rejects sines up to 1e-12 whatever the lengths. With lengths 2 and 3, ab is 36 and the limit
    // is 3.6e-23. The absolute test keeps the division below away from vanishing values.
    double n2 = n.SquareMagnitude(), ab = a.SquareMagnitude() * b.SquareMagnitude();
    if (n2 <= 1e-24 * ab || n2 <= gp::Resolution()) return unit_vector();
    // The length is known: scaled as unit_vector would, without measuring it again.
    double k = 1 / std::sqrt(n2);
    unit_vector u;
    u.set_component(0, n.X() * k);
    u.set_component(1, n.Y() * k);
    u.set_component(2, n.Z() * k);
    return u;
}

// The point and first derivatives at the kernel's (u, v), as the surface's own D1 gives them.
void d1(const kit_surface_core& s, double u, double v, gp_Pnt& p, gp_Vec& a, gp_Vec& b) {
    // The elementary kinds are computed straight from the frame and radii make_surface stored.
    // What r2 means depends on the kind: the semi-angle for a cone, the minor radius for a torus.
    switch (s.kind) {
    case GeomAbs_Plane: ElSLib::PlaneD1(u, v, s.frame, p, a, b); return;
    case GeomAbs_Cylinder: ElSLib::CylinderD1(u, v, s.frame, s.r1, p, a, b); return;
    case GeomAbs_Cone: ElSLib::ConeD1(u, v, s.frame, s.r1, s.r2, p, a, b); return;
    case GeomAbs_Sphere: ElSLib::SphereD1(u, v, s.frame, s.r1, p, a, b); return;
    case GeomAbs_Torus: ElSLib::TorusD1(u, v, s.frame, s.r1, s.r2, p, a, b); return;
    default: s.adaptor.D1(u, v, p, a, b);
    }
}

}  // namespace

// Switching this changes every stamp from stamp_of, so attached equations are rebuilt at their
// next use. Curves then come out negated and EDGE::sense answers REVERSED, which together describe
// the same edge.
void kit_test_report_reversed_edges(logical on) { report_reversed = on != 0; }

// --- the parameter map ----------------------------------------------------------------------

namespace kit {

// The exchange comes first, so scales and offsets belong to the kit's axes. On a cylinder of
// radius 5 the kernel's (pi/2, 10) becomes (10 / 5, pi/2 - pi) = (2, -pi/2).
gp_Pnt2d ParamMap::to_kit(const gp_Pnt2d& occ) const {
    double a = swap ? occ.Y() : occ.X(), b = swap ? occ.X() : occ.Y();
    return gp_Pnt2d(su * a + ou, sv * b + ov);
}

// Offsets vanish under differentiation, so only the exchange and the scales apply. The map is
// affine, which makes this right for second derivatives too.
gp_Vec2d ParamMap::vec_to_kit(const gp_Vec2d& occ) const {
    double a = swap ? occ.Y() : occ.X(), b = swap ? occ.X() : occ.Y();
    return gp_Vec2d(su * a, sv * b);
}

// Expects a basis surface: a trimmed one is not unwrapped here, so it would be typed 10 and get
// the identity map, whereas make_surface removes the trims first.
ParamMap param_map(const Handle(Geom_Surface)& s) { return map_of(surface_type(s), base_radius_of(s)); }

// Trims are peeled off in a loop because they can be nested; otherwise a trimmed cylinder would be
// taken for a spline. As a result surface::param_range reports the bounds of the basis surface,
// not those of a face. The handle must not be null.
surface make_surface(const Handle(Geom_Surface)& given) {
    Handle(Geom_Surface) s = given;
    while (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) s = t->BasisSurface();
    auto core = std::make_shared<kit_surface_core>();
    core->surface = s;
    core->adaptor.Load(s);
    core->type = surface_type(s);
    // Must follow the type, which selects the row of the table, and must use the unwrapped surface
    // so that the radius is found.
    core->map = map_of(core->type, base_radius_of(s));
    if (auto pl = Handle(Geom_Plane)::DownCast(s)) {
        core->kind = GeomAbs_Plane;
        core->frame = pl->Position();
    } else if (auto cy = Handle(Geom_CylindricalSurface)::DownCast(s)) {
        core->kind = GeomAbs_Cylinder;
        core->frame = cy->Position();
        core->r1 = cy->Radius();
    } else if (auto co = Handle(Geom_ConicalSurface)::DownCast(s)) {
        core->kind = GeomAbs_Cone;
        core->frame = co->Position();
        core->r1 = co->RefRadius();
        // An angle in radians, not a radius; d1 hands it to ConeD1 in that role.
        core->r2 = co->SemiAngle();
    } else if (auto sp = Handle(Geom_SphericalSurface)::DownCast(s)) {
        core->kind = GeomAbs_Sphere;
        core->frame = sp->Position();
        core->r1 = sp->Radius();
    } else if (auto to = Handle(Geom_ToroidalSurface)::DownCast(s)) {
        core->kind = GeomAbs_Torus;
        core->frame = to->Position();
        core->r1 = to->MajorRadius();
        core->r2 = to->MinorRadius();
    }
    return surface(core);
}

// A negated curve C runs against the kernel's curve K: C(t) = K(-t). Every method that takes or
// returns a parameter or a direction has to apply that sign. Trims are removed as for surfaces, so
// param_range covers the whole basis curve and an edge's own limits come from EDGE::param_range.
curve make_curve(const Handle(Geom_Curve)& given, bool negated) {
    Handle(Geom_Curve) c = given;
    while (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) c = t->BasisCurve();
    auto core = std::make_shared<kit_curve_core>();
    core->curve = c;
    core->negated = negated;
    if (c->IsKind(STANDARD_TYPE(Geom_Line))) {
        core->type = 1;
    } else if (c->IsKind(STANDARD_TYPE(Geom_Circle))) {
        core->type = 2;
        core->ratio = 1;
    } else if (auto e = Handle(Geom_Ellipse)::DownCast(c)) {
        core->type = 2;
        // Minor over major: radii 4 and 1 give 0.25, and a circle above is the case 1. A zero
        // major radius yields 0 instead of a division by zero.
        core->ratio = e->MajorRadius() > 0 ? e->MinorRadius() / e->MajorRadius() : 0;
    } else {
        core->type = 11;
    }
    return curve(core);
}

}  // namespace kit

// --- curves ---------------------------------------------------------------------------------

int curve::type() const { return core_ ? core_->type : 0; }

// The outputs are written only after the kernel's evaluation has succeeded, so on an empty curve
// pos keeps the caller's value. Either derivative may be left out by passing null.
void curve::eval(double t, position& pos, vector* d1, vector* d2) const {
    kit::guarded("curve::eval", [&]() -> outcome {
        const kit_curve_core* c = cc(*this, "curve::eval");
        if (!c) return outcome(KIT_BAD_ARGUMENT);
        gp_Pnt p;
        gp_Vec v1, v2;
        c->curve->D2(c->negated ? -t : t, p, v1, v2);
        pos = kit::to_position(p);
        // With C(t) = K(-t) the chain rule gives C' = -K' and C'' = K'': the first derivative
        // changes sign, while the second has the sign applied twice and keeps it.
        if (d1) *d1 = kit::to_vector(c->negated ? -v1 : v1);
        if (d2) *d2 = kit::to_vector(v2);
        return outcome(0);
    });
}

position curve::eval_position(double t) const {
    return kit::guarded_value<position>("curve::eval_position", position(), [&]() -> position {
        const kit_curve_core* c = cc(*this, "curve::eval_position");
        return c ? kit::to_position(c->curve->Value(c->negated ? -t : t)) : position();
    });
}

vector curve::eval_deriv(double t) const {
    return kit::guarded_value<vector>("curve::eval_deriv", vector(), [&]() -> vector {
        const kit_curve_core* c = cc(*this, "curve::eval_deriv");
        if (!c) return vector();
        // The sign is needed twice, once to find the kernel's parameter and once on the
        // derivative, in agreement with curve::eval.
        gp_Vec v = c->curve->DN(c->negated ? -t : t, 1);
        return kit::to_vector(c->negated ? -v : v);
    });
}

unit_vector curve::eval_direction(double t) const { return normalise(eval_deriv(t)); }

// Lines and conics are inverted in closed form; other curves go through a projection and take the
// nearest solution. Nothing here checks that the point lies on the curve, which is the work of
// test_point_tol.
double curve::param(const position& p) const {
    return kit::guarded_value<double>("curve::param", 0.0, [&]() -> double {
        const kit_curve_core* c = cc(*this, "curve::param");
        if (!c) return 0;
        gp_Pnt q = kit::to_pnt(p);
        double t;
        if (auto l = Handle(Geom_Line)::DownCast(c->curve)) t = ElCLib::Parameter(l->Lin(), q);
        else if (auto ci = Handle(Geom_Circle)::DownCast(c->curve)) t = ElCLib::Parameter(ci->Circ(), q);
        else if (auto e = Handle(Geom_Ellipse)::DownCast(c->curve)) t = ElCLib::Parameter(e->Elips(), q);
        else {
            GeomAPI_ProjectPointOnCurve project(q, c->curve);
            // A projection can have no solution, and t would then have no value; the case is
            // recorded as a kernel failure.
            if (project.NbPoints() == 0) return kit::fail(KIT_KERNEL_FAILURE, "curve::param").ok();
            t = project.LowerDistanceParameter();
        }
        return c->negated ? -t : t;
    });
}

interval curve::param_range() const {
    return kit::guarded_value<interval>("curve::param_range", interval(), [&]() -> interval {
        const kit_curve_core* c = cc(*this, "curve::param_range");
        if (!c) return interval();
        double f = c->curve->FirstParameter(), l = c->curve->LastParameter();
        // Negation also exchanges the ends so that the lower one stays first: [2, 5] becomes [-5,
        // -2].
        return c->negated ? interval(-l, -f) : interval(f, l);
    });
}

logical curve::periodic() const { return core_ && core_->curve->IsPeriodic(); }

double curve::param_period() const {
    return kit::guarded_value<double>("curve::param_period", 0.0, [&]() -> double {
        // The test comes first because the kernel raises an exception when a curve that is not
        // periodic is asked for its period.
        return core_ && core_->curve->IsPeriodic() ? core_->curve->Period() : 0.0;
    });
}

logical curve::test_point_tol(const position& p, double tol, double* param_out) const {
    return kit::guarded_value<logical>("curve::test_point_tol", 0, [&]() -> logical {
        const kit_curve_core* c = cc(*this, "curve::test_point_tol");
        if (!c) return 0;
        // Inverts the point and evaluates the curve there; the distance between the two decides.
        // Both calls apply the negation, so t is in the kit's parameter.
        double t = param(p);
        double d = distance(eval_position(t), p);
        // Written before the verdict, so the caller gets the parameter even when the point is too
        // far away.
        if (param_out) *param_out = t;
        // A tolerance below the kernel's confusion distance of 1e-7 is raised to it: with tol 0, a
        // point 5e-8 away still counts as on the curve.
        return d <= std::max(tol, Precision::Confusion());
    });
}

// Needs no sign: parameter 0 is the same point whichever way the line runs. Curves other than
// lines give a default position.
position curve::root_point() const {
    auto l = core_ ? Handle(Geom_Line)::DownCast(core_->curve) : Handle(Geom_Line)();
    return l ? kit::to_position(l->Lin().Location()) : position();
}

unit_vector curve::direction() const {
    auto l = core_ ? Handle(Geom_Line)::DownCast(core_->curve) : Handle(Geom_Line)();
    if (!l) return unit_vector();
    gp_Dir d = l->Lin().Direction();
    // The direction follows increasing kit parameter, so it turns round with a negated line, as
    // eval_deriv does.
    double k = core_->negated ? -1 : 1;
    return unit_vector(k * d.X(), k * d.Y(), k * d.Z());
}

namespace {

// Fills the outputs only when it returns true; callers must test the result before reading the
// axes or radii, which start out unset.
bool conic_of(const kit_curve_core* c, gp_Ax2& axes, double& major, double& minor) {
    if (!c) return false;
    if (auto ci = Handle(Geom_Circle)::DownCast(c->curve)) {
        axes = ci->Position();
        major = minor = ci->Radius();
        return true;
    }
    if (auto e = Handle(Geom_Ellipse)::DownCast(c->curve)) {
        axes = e->Position();
        major = e->MajorRadius();
        minor = e->MinorRadius();
        return true;
    }
    return false;
}

}  // namespace

position curve::centre() const {
    gp_Ax2 a;
    double major, minor;
    return conic_of(core_.get(), a, major, minor) ? kit::to_position(a.Location()) : position();
}

unit_vector curve::normal() const {
    gp_Ax2 a;
    double major, minor;
    if (!conic_of(core_.get(), a, major, minor)) return unit_vector();
    // A negated conic runs the other way round, so its normal flips to keep the travel
    // counterclockwise about it.
    double k = core_->negated ? -1 : 1;
    return unit_vector(k * a.Direction().X(), k * a.Direction().Y(), k * a.Direction().Z());
}

vector curve::major_axis() const {
    gp_Ax2 a;
    double major, minor;
    if (!conic_of(core_.get(), a, major, minor)) return vector();
    // The length carries the major radius: radius 4 along x gives (4, 0, 0). It is not flipped for
    // a negated curve, since parameter 0 falls on the same point in both directions.
    return major * vector(a.XDirection().X(), a.XDirection().Y(), a.XDirection().Z());
}

double curve::radius_ratio() const { return core_ ? core_->ratio : 0; }

// --- surfaces -------------------------------------------------------------------------------

int surface::type() const { return core_ ? core_->type : 0; }

void surface::eval(const par_pos& uv, position& pos, vector* du, vector* dv) const {
    kit::guarded("surface::eval", [&]() -> outcome {
        const kit_surface_core* s = sc(*this, "surface::eval");
        if (!s) return outcome(KIT_BAD_ARGUMENT);
        gp_Pnt2d o = s->map.to_occ(gp_Pnt2d(uv.u, uv.v));
        gp_Pnt p;
        gp_Vec a, b;
        s->surface->D1(o.X(), o.Y(), p, a, b);
        pos = kit::to_position(p);
        // d/du and d/dv in the kit's parameters.
        const kit::ParamMap& m = s->map;
        // The kit's u is su times a kernel parameter plus an offset, so its derivative is the
        // kernel's divided by su. On a cylinder of radius 5, su is 0.2 and a unit step in u moves
        // 5 along the axis.
        gp_Vec ku = (m.swap ? b : a) / m.su, kv = (m.swap ? a : b) / m.sv;
        if (du) *du = kit::to_vector(ku);
        if (dv) *dv = kit::to_vector(kv);
        return outcome(0);
    });
}

position surface::eval_position(const par_pos& uv) const {
    return evaluated<position>("surface::eval_position", position(), [&]() -> position {
        const kit_surface_core* s = sc(*this, "surface::eval_position");
        if (!s) return position();
        gp_Pnt2d o = s->map.to_occ(gp_Pnt2d(uv.u, uv.v));
        return kit::to_position(s->adaptor.Value(o.X(), o.Y()));
    });
}

// eval_position_normal leaves its outputs alone on failure, so the default values set here are
// what the caller then receives. The same default normal comes back at an apex or a pole.
unit_vector surface::eval_normal(const par_pos& uv) const {
    position p;
    unit_vector n;
    eval_position_normal(uv, p, n);
    return n;
}

void surface::eval_position_normal(const par_pos& uv, position& pos, unit_vector& normal) const {
    evaluated<int>("surface::eval_position_normal", 0, [&]() -> int {
        const kit_surface_core* s = sc(*this, "surface::eval_position_normal");
        if (!s) return 0;
        gp_Pnt2d o = s->map.to_occ(gp_Pnt2d(uv.u, uv.v));
        gp_Pnt p;
        gp_Vec a, b;
        d1(*s, o.X(), o.Y(), p, a, b);
        pos = kit::to_position(p);
        // The product uses the kernel's derivatives in the kernel's order, so the exchange in the
        // map does not turn the normal. left_handed_uv tells callers when the kit's own du and dv
        // would give the opposite one.
        normal = unit_normal(a, b);
        return 0;
    });
}

// Works in the kernel's parameters first, by closed form for the elementary kinds and by nearest
// projection for the rest, and maps the result to the kit's at the end. The point need not lie on
// the surface, and its distance is not reported.
par_pos surface::param(const position& p) const {
    return kit::guarded_value<par_pos>("surface::param", par_pos(), [&]() -> par_pos {
        const kit_surface_core* s = sc(*this, "surface::param");
        if (!s) return par_pos();
        gp_Pnt q = kit::to_pnt(p);
        double u = 0, v = 0;
        const Handle(Geom_Surface)& g = s->surface;
        if (auto pl = Handle(Geom_Plane)::DownCast(g)) ElSLib::Parameters(pl->Pln(), q, u, v);
        else if (auto cy = Handle(Geom_CylindricalSurface)::DownCast(g)) ElSLib::Parameters(cy->Cylinder(), q, u, v);
        else if (auto co = Handle(Geom_ConicalSurface)::DownCast(g)) ElSLib::Parameters(co->Cone(), q, u, v);
        else if (auto sp = Handle(Geom_SphericalSurface)::DownCast(g)) ElSLib::Parameters(sp->Sphere(), q, u, v);
        else if (auto to = Handle(Geom_ToroidalSurface)::DownCast(g)) ElSLib::Parameters(to->Torus(), q, u, v);
        else {
            GeomAPI_ProjectPointOnSurf project(q, g);
            if (project.NbPoints() == 0) {
                kit::fail(KIT_KERNEL_FAILURE, "surface::param");
                return par_pos();
            }
            project.LowerDistanceParameters(u, v);
        }
        gp_Pnt2d k = s->map.to_kit(gp_Pnt2d(u, v));
        // The angles of the analytic kinds come back in [-pi, pi].
        double ku = k.X(), kv = k.Y();
        // Only v goes round the axis freely here. On types 2 and 3, u is a scaled height or a
        // latitude, and wrapping would corrupt a tall cylinder's u.
        if (s->type == 2 || s->type == 3) kv = wrap(kv);
        // Both torus parameters are full angles. The flip makes wrapping necessary: a kernel v of
        // 3pi/2 becomes -3pi/2 in u and is brought to pi/2.
        if (s->type == 4) {
            ku = wrap(ku);
            kv = wrap(kv);
        }
        return par_pos(ku, kv);
    });
}

namespace {

// A surface without an elementary frame gets the default axes, at the origin along z. Callers that
// must not pass those off as real have to check the type, as surface::normal does.
gp_Ax3 axes_of(const kit_surface_core* s) {
    if (!s) return gp_Ax3();
    if (auto e = Handle(Geom_ElementarySurface)::DownCast(s->surface)) return e->Position();
    return gp_Ax3();
}

}  // namespace

position surface::centre() const { return kit::to_position(axes_of(core_.get()).Location()); }

unit_vector surface::normal() const {
    gp_Dir d = axes_of(core_.get()).Direction();
    // This is the main direction of the frame: the normal of a plane, but the axis of a cylinder,
    // cone or torus. The normal at a point comes from eval_normal.
    return core_ && core_->type != 10 ? unit_vector(d.X(), d.Y(), d.Z()) : unit_vector();
}

double surface::radius() const {
    if (!core_) return 0;
    if (auto sp = Handle(Geom_SphericalSurface)::DownCast(core_->surface)) return sp->Radius();
    if (auto to = Handle(Geom_ToroidalSurface)::DownCast(core_->surface)) return to->MajorRadius();
    // Gives the radius of a cylinder and the reference radius of a cone, and 0 for planes and
    // splines.
    return base_radius_of(core_->surface);
}

// Anything but a torus falls back to radius(), so a sphere answers the same value for major and
// minor.
double surface::major_radius() const {
    auto to = core_ ? Handle(Geom_ToroidalSurface)::DownCast(core_->surface) : Handle(Geom_ToroidalSurface)();
    return to ? to->MajorRadius() : radius();
}

double surface::minor_radius() const {
    auto to = core_ ? Handle(Geom_ToroidalSurface)::DownCast(core_->surface) : Handle(Geom_ToroidalSurface)();
    return to ? to->MinorRadius() : radius();
}

double surface::sine_angle() const {
    auto co = core_ ? Handle(Geom_ConicalSurface)::DownCast(core_->surface) : Handle(Geom_ConicalSurface)();
    // The fallbacks 0 here and 1 in cosine_angle belong to an angle of zero, so a cylinder reads
    // as a cone without slope. A semi-angle of pi/6 gives 0.5.
    return co ? std::sin(co->SemiAngle()) : 0;
}

double surface::cosine_angle() const {
    auto co = core_ ? Handle(Geom_ConicalSurface)::DownCast(core_->surface) : Handle(Geom_ConicalSurface)();
    return co ? std::cos(co->SemiAngle()) : 1;
}

// Type 2 covers both cylinders and cones, so the type number cannot separate them; this looks at
// the kernel's class.
logical surface::cylinder() const {
    return core_ && !core_->surface.IsNull() && core_->surface->IsKind(STANDARD_TYPE(Geom_CylindricalSurface));
}

// --- pcurves --------------------------------------------------------------------------------

pcurve::pcurve(std::shared_ptr<const kit_pcurve_core> core) : core_(std::move(core)) {
    // The surface is held beside the core so that surf() can return a reference to it.
    if (core_) surface_ = core_->surf;
}

void pcurve::eval(double t, par_pos& uv, par_vec* d1, par_vec* d2) const {
    kit::guarded("pcurve::eval", [&]() -> outcome {
        if (!core_) return kit::fail(KIT_BAD_ARGUMENT, "pcurve::eval");
        gp_Pnt2d p;
        gp_Vec2d a, b;
        core_->curve->D2(core_->negated ? -t : t, p, a, b);
        // Only the first derivative turns with the direction of travel; the second keeps its sign,
        // as in curve::eval.
        if (core_->negated) a.Reverse();
        // Such a curve is already expressed in the kit's parameters, and mapping it again would
        // scale and shift it twice.
        if (core_->kit_params) {
            uv = par_pos(p.X(), p.Y());
            if (d1) *d1 = par_vec(a.X(), a.Y());
            if (d2) *d2 = par_vec(b.X(), b.Y());
            return outcome(0);
        }
        // A core whose curve is in the kernel's parameters must carry a surface with a core, since
        // the map is read from it. PCURVE::equation sets one before the pcurve is built.
        const kit::ParamMap& m = core_->surf.core()->map;
        gp_Pnt2d k = m.to_kit(p);
        uv = par_pos(k.X(), k.Y());
        gp_Vec2d ka = m.vec_to_kit(a), kb = m.vec_to_kit(b);
        if (d1) *d1 = par_vec(ka.X(), ka.Y());
        if (d2) *d2 = par_vec(kb.X(), kb.Y());
        return outcome(0);
    });
}

par_pos pcurve::eval_position(double t) const {
    par_pos uv;
    eval(t, uv);
    return uv;
}

interval pcurve::param_range() const {
    if (!core_) return interval();
    // Uses the limits stored with the core, not those of the underlying curve, and exchanges them
    // on negation so that the lower end stays first.
    return core_->negated ? interval(-core_->last, -core_->first) : interval(core_->first, core_->last);
}

const surface& pcurve::surf() const { return core_ ? surface_ : no_surface; }

// --- the geometry entities ------------------------------------------------------------------

const char* CURVE::type_name() const {
    switch (equation().type()) {
    case 1: return "straight";
    case 2: return "ellipse";
    default: return "intcurve";
    }
}

// A loose entity has no shape behind it: equation() returns the curve given here and never
// rebuilds it.
CURVE::CURVE(const curve& c) : equation_(c) { kit_access::make_loose(this, kit::Kind::curve); }

// The reference points into this entity, and a later call overwrites the value in place once the
// stamp has changed. Copy the curve to keep it across a change to the body.
const curve& CURVE::equation() const {
    const curve* c = kit::guarded_value<const curve*>("CURVE::equation", &no_curve, [&]() -> const curve* {
        const kit_node* n = kit::live(this, "CURVE::equation");
        if (!n) return &no_curve;
        if (n->loose) return &equation_;
        long stamp = stamp_of(n);
        if (stamp_ != stamp) {
            double f, l;
            Handle(Geom_Curve) g = BRep_Tool::Curve(TopoDS::Edge(n->shape), f, l);
            // Leaves the stamp as it was, so a missing curve is looked up again at the next call
            // and an old equation is not marked as current.
            if (g.IsNull()) return &no_curve;
            equation_ = kit::make_curve(g, report_reversed);
            stamp_ = stamp;
        }
        return &equation_;
    });
    return *c;
}

const char* SURFACE::type_name() const {
    switch (equation().type()) {
    case 1: return "plane";
    case 2: return "cone";
    case 3: return "sphere";
    case 4: return "torus";
    default: return "spline";
    }
}

SURFACE::SURFACE(const surface& s) : equation_(s) { kit_access::make_loose(this, kit::Kind::surface); }

const surface& SURFACE::equation() const {
    const surface* s = kit::guarded_value<const surface*>("SURFACE::equation", &no_surface, [&]() -> const surface* {
        const kit_node* n = kit::live(this, "SURFACE::equation");
        if (!n) return &no_surface;
        if (n->loose) return &equation_;
        long stamp = stamp_of(n);
        if (stamp_ != stamp) {
            // The kernel returns the surface without regard to the face's orientation, so the
            // normal of this equation is the surface's, not that of a reversed face.
            Handle(Geom_Surface) g = BRep_Tool::Surface(TopoDS::Face(n->shape));
            if (g.IsNull()) return &no_surface;
            equation_ = kit::make_surface(g);
            stamp_ = stamp;
        }
        return &equation_;
    });
    return *s;
}

PCURVE::PCURVE(const pcurve& p) : equation_(p) { kit_access::make_loose(this, kit::Kind::pcurve); }

const pcurve& PCURVE::equation() const {
    const pcurve* p = kit::guarded_value<const pcurve*>("PCURVE::equation", &no_pcurve, [&]() -> const pcurve* {
        const kit_node* n = kit::live(this, "PCURVE::equation");
        if (!n) return &no_pcurve;
        if (n->loose) return &equation_;
        long stamp = stamp_of(n);
        if (stamp_ != stamp) {
            // An edge can have a curve on each face it bounds, so without the face there is
            // nothing to look up.
            if (n->face.IsNull()) return &no_pcurve;
            const TopoDS_Face& face = TopoDS::Face(n->face);
            auto core = std::make_shared<kit_pcurve_core>();
            // Also fills the core's limits. On a seam the kernel holds two curves and chooses by
            // the edge's orientation, so the shape must be passed with the orientation of this
            // use.
            core->curve = BRep_Tool::CurveOnSurface(TopoDS::Edge(n->shape), face, core->first, core->last);
            if (core->curve.IsNull()) return &no_pcurve;
            // The pcurve runs with the coedge: against the kernel's curve on a reversed use.
            core->negated = n->shape.Orientation() == TopAbs_REVERSED;
            // The surface supplies the map that pcurve::eval needs to turn the kernel's parameters
            // into the kit's.
            core->surf = kit::make_surface(BRep_Tool::Surface(face));
            equation_ = pcurve(core);
            stamp_ = stamp;
        }
        return &equation_;
    });
    return *p;
}

// --- geometry of the topology ---------------------------------------------------------------

SURFACE* FACE::geometry() const {
    return kit::guarded_value<SURFACE*>("FACE::geometry", nullptr, [&]() -> SURFACE* {
        const kit_node* n = kit::live(this, "FACE::geometry");
        if (!n) return nullptr;
        // Checked before an entity is handed out, so a face without a surface yields null and not
        // a SURFACE whose equation is empty.
        if (BRep_Tool::Surface(TopoDS::Face(n->shape)).IsNull()) return nullptr;
        return static_cast<SURFACE*>(kit::entity_of(n->body, kit::Kind::surface, n->shape));
    });
}

CURVE* EDGE::geometry() const {
    return kit::guarded_value<CURVE*>("EDGE::geometry", nullptr, [&]() -> CURVE* {
        const kit_node* n = kit::live(this, "EDGE::geometry");
        if (!n) return nullptr;
        // The pointer is remembered in the node after the first success. Null answers are not, so
        // an edge without a curve goes through the tests below each time.
        if (n->geometry) return static_cast<CURVE*>(n->geometry);
        const TopoDS_Edge& e = TopoDS::Edge(n->shape);
        // A degenerated edge, such as one at the pole of a sphere, collapses to a point and has no
        // curve in space.
        if (BRep_Tool::Degenerated(e)) return nullptr;
        double f, l;
        if (BRep_Tool::Curve(e, f, l).IsNull()) return nullptr;
        ENTITY* c = kit::entity_of(n->body, kit::Kind::curve, n->shape);
        kit_access::node(this)->geometry = c;
        return static_cast<CURVE*>(c);
    });
}

REVBIT EDGE::sense() const {
    return kit::guarded_value<REVBIT>("EDGE::sense", FORWARD, [&]() -> REVBIT {
        // REVERSED goes with the negated curve that CURVE::equation builds under the same switch;
        // changing one without the other would make edge and curve disagree.
        return kit::live(this, "EDGE::sense") && report_reversed ? REVERSED : FORWARD;
    });
}

interval EDGE::param_range() const {
    return kit::guarded_value<interval>("EDGE::param_range", interval(), [&]() -> interval {
        const kit_node* n = kit::live(this, "EDGE::param_range");
        if (!n) return interval();
        double f, l;
        // The range stays in the edge's direction even when the sense is REVERSED. Edge parameter
        // 2 then corresponds to -2 on the negated curve, which evaluates the kernel's curve at 2
        // again.
        BRep_Tool::Range(TopoDS::Edge(n->shape), f, l);
        return interval(f, l);
    });
}

double EDGE::start_param() const { return param_range().start_pt(); }
double EDGE::end_param() const { return param_range().end_pt(); }

position EDGE::start_pos() const {
    // A failed frame hands out no point: the origin then, as for a missing vertex.
    VERTEX* v = start();
    APOINT* p = v ? v->geometry() : nullptr;
    return p ? p->coords() : position();
}

position EDGE::end_pos() const {
    // A failed frame hands out no point: the origin then, as for a missing vertex.
    VERTEX* v = end();
    APOINT* p = v ? v->geometry() : nullptr;
    return p ? p->coords() : position();
}

PCURVE* COEDGE::geometry() const {
    return kit::guarded_value<PCURVE*>("COEDGE::geometry", nullptr, [&]() -> PCURVE* {
        const kit_node* n = kit::live(this, "COEDGE::geometry");
        if (!n) return nullptr;
        TopoDS_Face face = face_of(this);
        if (face.IsNull()) return nullptr;
        double f, l;
        if (BRep_Tool::CurveOnSurface(TopoDS::Edge(n->shape), face, f, l).IsNull()) return nullptr;
        // The face found above is passed along because PCURVE::equation reads it from the node and
        // cannot work without it.
        return static_cast<PCURVE*>(kit::entity_of(n->body, kit::Kind::pcurve, n->shape, n->index, n->wire, face));
    });
}

// Adds nothing: it answers whether the coedge has a curve on its face. A null coedge gives 0, and
// the second argument has no effect.
logical sg_add_pcurve_to_coedge(COEDGE* coedge, logical) {
    // The kernel keeps a curve on the face for every edge use (planes compute theirs).
    return coedge && coedge->geometry() != nullptr;
}

// --- parameter boxes and frames of surfaces ---------------------------------------------------

par_box surface::param_range() const {
    return kit::guarded_value<par_box>("surface::param_range", par_box(), [&]() -> par_box {
        const kit_surface_core* s = sc(*this, "surface::param_range");
        if (!s) return par_box();
        double u1, u2, v1, v2;
        s->surface->Bounds(u1, u2, v1, v2);
        // Mapping two opposite corners is enough, because the map only exchanges, scales and
        // shifts. A negative scale reverses the order, hence the minimum and maximum: a torus's
        // kernel v of [0, 2pi] maps to 0 and -2pi, giving [-2pi, 0].
        const gp_Pnt2d a = s->map.to_kit(gp_Pnt2d(u1, v1)), b = s->map.to_kit(gp_Pnt2d(u2, v2));
        return par_box(interval(std::min(a.X(), b.X()), std::max(a.X(), b.X())),
                       interval(std::min(a.Y(), b.Y()), std::max(a.Y(), b.Y())));
    });
}

logical surface::left_handed_uv() const {
    if (!core_) return 0;
    const kit::ParamMap& m = core_->map;
    // The kernel's own parameters are right-handed about its normal; the map turns them round
    // when it exchanges them or flips one.
    const double turn = (m.swap ? -1 : 1) * m.su * m.sv;
    // An exchange and a flip cancel each other. Planes give 1 and a torus (-1)(-1) = 1, so neither
    // is left-handed; a sphere gives -1 and a cylinder of radius 5 gives -0.2, so both are.
    return turn < 0;
}

vector surface::major_axis() const {
    if (!core_ || core_->type != 2) return vector();
    // Kit (0, 0) lies at the kernel's u = pi and v = 0, so the vector points against the frame's x
    // axis with the base radius as its length: (-5, 0, 0) for radius 5 in the standard frame.
    return eval_position(par_pos(0, 0)) - centre();
}

// Cylinders and cones here have circular sections, so the ratio is 1; other types answer 0.
double surface::radius_ratio() const { return core_ && core_->type == 2 ? 1 : 0; }
