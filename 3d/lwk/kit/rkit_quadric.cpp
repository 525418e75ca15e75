// Quadric primitives, exact surfaces of the kit: the sphere, cylinder, cone, torus and disk, and
// their sections.
#include "internal/rkit_state.h"
#include "internal/rkit_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using rkit::state;
using rkit::status;
using rkit::Surface;

namespace {

// Right-handed product. The components of out are written one after another, so out must not be
// the same array as a or b.
void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Scales v to length 1 in place. On false v is left as it was. The negated comparison also refuses
// a NaN length, and the finite test refuses one that overflowed when squared.
bool unit(double* v)
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(l > 0) || !std::isfinite(l))
        return false;
    for (int i = 0; i < 3; i++)
        v[i] /= l;
    return true;
}

// A null pointer counts as not finite, so callers check pointer and values at once, and must do so
// before they copy from it.
bool finite(const double* p) { return p && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// A start meridian square to the axis, from the axis alone.
void any_start(Surface& s)
{
    // The helper direction must not be parallel to the axis, or the cross product would vanish. It
    // is x unless the axis leans 0.9 or more that way, then y, so the results of unit can go
    // unread below.
    const double ref[3] = {std::fabs(s.axis[0]) < 0.9 ? 1.0 : 0.0, std::fabs(s.axis[0]) < 0.9 ? 0.0 : 1.0, 0};
    double t[3];
    cross(s.axis, ref, t);
    unit(t);
    // This leaves ref without its part along the axis: axis (0, 0, 1) takes ref (1, 0, 0), t
    // becomes (0, 1, 0) and start (1, 0, 0).
    cross(t, s.axis, s.start);
    unit(s.start);
}

// The start meridian towards reference, off the axis: false when it lies on the axis.
bool start_towards(Surface& s, const double* reference)
{
    if (!finite(reference))
        return false;
    double d[3] = {reference[0] - s.origin[0], reference[1] - s.origin[1], reference[2] - s.origin[2]};
    // A distance along the axis only because the axis is already of unit length; callers must set
    // origin and axis first. With origin 0 and axis z, reference (3, 0, 5) gives along 5, d (3, 0,
    // 0) and start (1, 0, 0).
    const double along = d[0] * s.axis[0] + d[1] * s.axis[1] + d[2] * s.axis[2];
    for (int i = 0; i < 3; i++)
        d[i] -= along * s.axis[i];
    // The tolerance grows with the surface, so rounding residue is not taken for a direction: with
    // a largest size of 40, a reference within 4e-11 of the axis is refused. The tiny last entry
    // keeps the scale positive.
    const double scale = std::max({s.a, s.b, s.height, 1e-300});
    if (!(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) > 1e-12 * scale) || !unit(d))
        return false;
    std::memcpy(s.start, d, sizeof d);
    return true;
}

// Degrees, a full turn included; NaN fails the comparisons.
bool good_sweep(double sweep) { return sweep > 0 && sweep <= 360 && std::isfinite(sweep); }

// An axial quadric from base to top.
LiPrimitive axial(const char* call, int32_t kind, const double* base, const double* top, double a, double b)
{
    if (!rkit::ready(call))
        return 0;
    Surface s;
    s.kind = kind;
    // One radius may be zero, which makes a pointed cone, but not both.
    if (!finite(base) || !finite(top) || !std::isfinite(a) || !std::isfinite(b) || a < 0 || b < 0 ||
        !(std::max(a, b) > 0) || (kind == rkit::SURFACE_CYLINDER && !(a > 0))) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    for (int i = 0; i < 3; i++)
        s.origin[i] = base[i], s.axis[i] = top[i] - base[i];
    // The height must be taken before unit discards the length: base (0, 0, 1) and top (0, 0, 5)
    // give height 4 and axis (0, 0, 1). Coinciding points fail in unit.
    s.height = std::sqrt(s.axis[0] * s.axis[0] + s.axis[1] * s.axis[1] + s.axis[2] * s.axis[2]);
    if (!unit(s.axis)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    s.a = a, s.b = b;
    any_start(s);
    return rkit::create_surface(std::move(s));
}

} // namespace

LiPrimitive LiPrimitiveCreateSphere(const double centre[3], double radius)
{
    if (!rkit::ready("LiPrimitiveCreateSphere"))
        return 0;
    if (!finite(centre) || !(radius > 0) || !std::isfinite(radius)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    Surface s;
    s.kind = rkit::SURFACE_SPHERE;
    std::memcpy(s.origin, centre, sizeof s.origin);
    s.a = radius;
    // Latitudes in degrees, pole to pole. No axis or start is set here; a section supplies both.
    s.vlo = -90, s.vhi = 90;
    return rkit::create_surface(std::move(s));
}

LiPrimitive LiPrimitiveCreateCylinder(const double base[3], const double top[3], double radius)
{
    return axial("LiPrimitiveCreateCylinder", rkit::SURFACE_CYLINDER, base, top, radius, radius);
}

LiPrimitive LiPrimitiveCreateCone(const double base[3], const double top[3], double base_radius, double top_radius)
{
    return axial("LiPrimitiveCreateCone", rkit::SURFACE_CONE, base, top, base_radius, top_radius);
}

LiPrimitive LiPrimitiveCreateTorus(const double centre[3], const double axis[3], double minor_radius,
                                   double major_radius)
{
    if (!rkit::ready("LiPrimitiveCreateTorus"))
        return 0;
    Surface s;
    s.kind = rkit::SURFACE_TORUS;
    if (!finite(centre) || !finite(axis) || !(minor_radius > 0) || !(major_radius > 0) ||
        !std::isfinite(major_radius)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    std::memcpy(s.origin, centre, sizeof s.origin);
    std::memcpy(s.axis, axis, sizeof s.axis);
    // A zero vector passes the finite test and is caught here.
    if (!unit(s.axis)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    // Here a is the tube's radius and b the ring's, whereas axial stores the base and top radii in
    // them.
    s.a = minor_radius, s.b = major_radius;
    s.vlo = 0, s.vhi = 360;
    any_start(s);
    return rkit::create_surface(std::move(s));
}

LiPrimitive LiPrimitiveCreateDisk(const double centre[3], const double normal[3], double radius)
{
    if (!rkit::ready("LiPrimitiveCreateDisk"))
        return 0;
    Surface s;
    s.kind = rkit::SURFACE_DISK;
    if (!finite(centre) || !finite(normal) || !(radius > 0) || !std::isfinite(radius)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    std::memcpy(s.origin, centre, sizeof s.origin);
    std::memcpy(s.axis, normal, sizeof s.axis);
    if (!unit(s.axis)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    s.a = radius;
    any_start(s);
    return rkit::create_surface(std::move(s));
}

LiStatus LiPrimitiveSectionSphere(LiPrimitive sphere, const double axis[3], double low, double high,
                                  const double reference[3], double sweep)
{
    if (!rkit::ready("LiPrimitiveSectionSphere"))
        return state().last;
    Surface* s = rkit::surface_of(sphere, rkit::SURFACE_SPHERE);
    if (!s)
        return state().last;
    // Edits go to a copy, so a refused argument leaves the primitive unchanged.
    Surface t = *s;
    if (finite(axis))
        std::memcpy(t.axis, axis, sizeof t.axis);
    // Heights from the centre along the axis, as fractions of the radius. Clamping lets a bound
    // beyond a pole mean the pole; a band wholly outside collapses to equal bounds and is refused
    // below, as is NaN.
    const double lo = std::clamp(low / t.a, -1.0, 1.0), hi = std::clamp(high / t.a, -1.0, 1.0);
    // The order matters: unit must normalise the new axis before start_towards projects on it.
    if (!finite(axis) || !unit(t.axis) || !good_sweep(sweep) || !(hi > lo) || !start_towards(t, reference))
        return status(LI_STATUS_BAD_ARGUMENT);
    const double deg = 180 / std::acos(-1.0);
    // For radius 2, low 0 and high 1 give the fractions 0 and 0.5, hence latitudes 0 and 30.
    t.vlo = std::asin(lo) * deg, t.vhi = std::asin(hi) * deg;
    t.sweep = sweep;
    *s = std::move(t);
    return rkit::surface_changed(sphere);
}

namespace {

LiStatus section_axial(const char* call, int32_t kind, LiPrimitive prim, const double* reference, double sweep)
{
    if (!rkit::ready(call))
        return state().last;
    Surface* s = rkit::surface_of(prim, kind);
    if (!s)
        return state().last;
    Surface t = *s;
    if (!good_sweep(sweep) || !start_towards(t, reference))
        return status(LI_STATUS_BAD_ARGUMENT);
    // The sweep is replaced, not narrowed: a section of 90 followed by one of 180 leaves 180.
    // Axis, height and radii stay.
    t.sweep = sweep;
    *s = std::move(t);
    return rkit::surface_changed(prim);
}

} // namespace

LiStatus LiPrimitiveSectionCylinder(LiPrimitive cylinder, const double reference[3], double sweep)
{
    return section_axial("LiPrimitiveSectionCylinder", rkit::SURFACE_CYLINDER, cylinder, reference, sweep);
}

LiStatus LiPrimitiveSectionCone(LiPrimitive cone, const double reference[3], double sweep)
{
    return section_axial("LiPrimitiveSectionCone", rkit::SURFACE_CONE, cone, reference, sweep);
}

LiStatus LiPrimitiveSectionTorus(LiPrimitive torus, const double reference[3], double sweep, double tube_first,
                                 double tube_last)
{
    if (!rkit::ready("LiPrimitiveSectionTorus"))
        return state().last;
    Surface* s = rkit::surface_of(torus, rkit::SURFACE_TORUS);
    if (!s)
        return state().last;
    Surface t = *s;
    // Tube angles may start anywhere, so -90 to 90 or 350 to 370 is accepted; only their order and
    // a span of at most 360 count.
    if (!good_sweep(sweep) || !std::isfinite(tube_first) || !(tube_last > tube_first) ||
        tube_last - tube_first > 360 || !std::isfinite(tube_last) || !start_towards(t, reference))
        return status(LI_STATUS_BAD_ARGUMENT);
    t.sweep = sweep;
    t.vlo = tube_first, t.vhi = tube_last;
    *s = std::move(t);
    return rkit::surface_changed(torus);
}
