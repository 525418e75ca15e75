// Inside the kit: the kernel's curves and surfaces behind the kit's equations, and the one
// table that maps the kit's analytic parameters onto the kernel's.
#pragma once

#include "../kit_geometry.h"

#include <GeomAbs_SurfaceType.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>
#include <gp_Vec2d.hxx>

#include <memory>

namespace kit {

// kit (u, v) = (su·a + ou, sv·b + ov), with (a, b) the kernel's (v, u) when swapped, else (u, v).
struct ParamMap {
    bool swap = false;
    double su = 1, ou = 0, sv = 1, ov = 0;
    double iu = 1, iv = 1;  // 1 / su, 1 / sv
    bool plain = true;      // the kernel's own parameters
    gp_Pnt2d to_kit(const gp_Pnt2d& occ) const;
    gp_Pnt2d to_occ(const gp_Pnt2d& kit) const;
    // A derivative in the kernel's parameters as one in the kit's.
    gp_Vec2d vec_to_kit(const gp_Vec2d& occ) const;
};

inline gp_Pnt2d ParamMap::to_occ(const gp_Pnt2d& k) const {
    if (plain) return k;
    double a = (k.X() - ou) * iu, b = (k.Y() - ov) * iv;
    return swap ? gp_Pnt2d(b, a) : gp_Pnt2d(a, b);
}

// The map of a surface by its kind (the kit's type code and, for the cone, its base radius).
ParamMap param_map(const Handle(Geom_Surface)& surface);

inline gp_Pnt to_pnt(const position& p) { return gp_Pnt(p.x(), p.y(), p.z()); }
inline position to_position(const gp_Pnt& p) { return position(p.X(), p.Y(), p.Z()); }
inline vector to_vector(const gp_Vec& v) { return vector(v.X(), v.Y(), v.Z()); }

// The surface and curve equations of the kernel's geometry (locations applied, trims removed).
surface make_surface(const Handle(Geom_Surface)& s);
curve make_curve(const Handle(Geom_Curve)& c, bool negated);

}  // namespace kit

struct bs3_surf_def;

struct kit_curve_core {
    Handle(Geom_Curve) curve;
    bool negated = false;  // the kit's curve is c(-t)
    int type = 0;
    double ratio = 0;  // a conic's minor over major radius; 0 for other curves
    std::shared_ptr<const void> owned;  // what the curve was made from, kept with it
};

struct kit_surface_core {
    Handle(Geom_Surface) surface;
    mutable GeomAdaptor_Surface adaptor;  // the kernel's fast evaluation of the surface
    int type = 0;
    kit::ParamMap map;
    mutable std::shared_ptr<bs3_surf_def> lent;  // the spline surface lent by spline::sur
    // An analytic kind is evaluated by the kernel's closed forms, without the adaptor's
    // dispatch: its frame and radii (cone: reference radius and half angle).
    GeomAbs_SurfaceType kind = GeomAbs_OtherSurface;
    gp_Ax3 frame;
    double r1 = 0, r2 = 0;
};

struct kit_pcurve_core {
    Handle(Geom2d_Curve) curve;  // in the kernel's parameters, or the kit's when kit_params
    bool negated = false;        // the kit's pcurve is p(-t)
    bool kit_params = false;
    double first = 0, last = 0;  // the curve's range
    surface surf;
    std::shared_ptr<const void> owned;
};

#include <gp_GTrsf.hxx>
#include <gp_Trsf.hxx>

namespace kit {

// The kernel's form of a transform: false when it is not a similarity (three factors, shear)
// or is singular.
bool to_trsf(const transf& t, gp_Trsf& out);
gp_GTrsf to_gtrsf(const transf& t);
transf from_trsf(const gp_Trsf& t);

}  // namespace kit
