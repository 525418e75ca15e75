// The geometry of edges, faces and coedges, and its equations.
//
// Decisions kept here:
// - Curve types: 1 straight, 2 ellipse (a circle is an ellipse of radius ratio 1), 11 any other.
//   Surface types: 1 plane, 2 cone (which also stands for the cylinder), 3 sphere, 4 torus,
//   10 spline (any other surface). A body scaled by three factors has spline faces only.
// - Analytic parameters are the kit's own, one parameterisation per kind:
//   sphere (latitude, longitude), torus (minor angle, major angle), cone and cylinder
//   (distance along the generator over the base radius, angle). The angles of a full face run
//   over [-pi, pi]; a torus' minor angle does so when its face's minor range is [-pi, pi].
//   Planes and splines keep the kernel's parameters.
// - Entity geometry is in the body's own space: the body's pending transform is not applied.
// - The normal of a surface is its own; a reversed face points the other way.
#pragma once

#include "kit_entity.h"
#include "kit_values.h"

#include <memory>

class par_box;

struct kit_curve_core;
struct kit_surface_core;
struct kit_pcurve_core;
struct bs2_curve_def;

class curve {
  public:
    curve() = default;
    // 0 for no curve.
    int type() const;
    void eval(double t, position& pos, vector* d1 = nullptr, vector* d2 = nullptr) const;
    position eval_position(double t) const;
    vector eval_deriv(double t) const;
    unit_vector eval_direction(double t) const;
    // The parameter of the curve's point nearest to p.
    double param(const position& p) const;
    // The curve's own range: very large for a line.
    interval param_range() const;
    logical periodic() const;
    double param_period() const;
    // Whether p lies within tol of the curve; its parameter there when asked.
    logical test_point_tol(const position& p, double tol, double* param = nullptr) const;
    // A straight line.
    position root_point() const;
    unit_vector direction() const;
    // An ellipse: its major axis has the major radius for length.
    position centre() const;
    unit_vector normal() const;
    vector major_axis() const;
    double radius_ratio() const;

    const kit_curve_core* core() const { return core_.get(); }
    explicit curve(std::shared_ptr<const kit_curve_core> core) : core_(std::move(core)) {}

  private:
    std::shared_ptr<const kit_curve_core> core_;
};

class surface {
  public:
    surface() = default;
    // 0 for no surface.
    int type() const;
    void eval(const par_pos& uv, position& pos, vector* du = nullptr, vector* dv = nullptr) const;
    position eval_position(const par_pos& uv) const;
    // The unit normal; zero where the surface has none (an apex, a pole).
    unit_vector eval_normal(const par_pos& uv) const;
    // The point and the normal at once.
    void eval_position_normal(const par_pos& uv, position& pos, unit_vector& normal) const;
    // The parameters of the surface's point nearest to p.
    par_pos param(const position& p) const;
    // Plane: root point and normal. Cone: centre of its base circle, axis, base radius and
    // half angle. Sphere: centre and radius. Torus: centre, axis and radii.
    position centre() const;
    unit_vector normal() const;
    double radius() const;
    double major_radius() const;
    double minor_radius() const;
    double sine_angle() const;
    double cosine_angle() const;
    logical cylinder() const;
    // A copy of the equation, the caller's to delete.
    surface* copy_surf() const;
    // The normal turned the other way round; the surface itself.
    surface& negate();
    // The box of the surface's own parameters (very large along a plane or a generator).
    par_box param_range() const;
    // Whether the u tangent crossed with the v tangent points against the surface's normal.
    logical left_handed_uv() const;
    // Cone and cylinder: the base circle's radius along the direction of angle 0; its ratio of
    // radii (1: circular). Zero for the other kinds.
    vector major_axis() const;
    double radius_ratio() const;

    const kit_surface_core* core() const { return core_.get(); }
    explicit surface(std::shared_ptr<const kit_surface_core> core) : core_(std::move(core)) {}

  private:
    std::shared_ptr<const kit_surface_core> core_;
};

// A curve in the parameters of a surface.
class pcurve {
  public:
    pcurve() = default;
    // On a 2D spline in the surface's (the kit's) parameters: it takes the spline over.
    pcurve(bs2_curve_def* par, double fit_tol, const surface& surf);
    void eval(double t, par_pos& uv, par_vec* d1 = nullptr, par_vec* d2 = nullptr) const;
    par_pos eval_position(double t) const;
    interval param_range() const;
    const surface& surf() const;

    const kit_pcurve_core* core() const { return core_.get(); }
    explicit pcurve(std::shared_ptr<const kit_pcurve_core> core);

  private:
    std::shared_ptr<const kit_pcurve_core> core_;
    surface surface_;
};

class CURVE : public ENTITY {
  public:
    // "straight", "ellipse" or "intcurve".
    const char* type_name() const override;
    const curve& equation() const;
    CURVE() = default;

  protected:
    // A loose curve on its equation, freed by api_del_entity unless an edge takes it.
    explicit CURVE(const curve& c);

  private:
    mutable curve equation_;
    mutable long stamp_ = -1;
    friend struct kit_access;
};

class SURFACE : public ENTITY {
  public:
    // "plane", "cone", "sphere", "torus" or "spline".
    const char* type_name() const override;
    const surface& equation() const;
    SURFACE() = default;

  protected:
    // A loose surface on its equation, freed by api_del_entity unless a face takes it.
    explicit SURFACE(const surface& s);

  public:
  private:
    mutable surface equation_;
    mutable long stamp_ = -1;
    friend struct kit_access;
};

class PCURVE : public ENTITY {
  public:
    const char* type_name() const override { return "pcurve"; }
    const pcurve& equation() const;
    PCURVE() = default;
    // A loose pcurve, freed by api_del_entity unless a coedge takes it.
    explicit PCURVE(const pcurve& p);

  private:
    mutable pcurve equation_;
    mutable long stamp_ = -1;
    friend struct kit_access;
};

// Loose geometry for hand-built bodies.
class PLANE : public SURFACE {
  public:
    PLANE(const position& root, const unit_vector& normal);
};

class STRAIGHT : public CURVE {
  public:
    STRAIGHT(const position& root, const unit_vector& direction);
};

// Gives the coedge its curve in the face's parameters; true when it has one.
logical sg_add_pcurve_to_coedge(COEDGE* coedge, logical reset = 0);

// Test support: every edge reports itself reversed on a curve that runs against it,
// c'(t) = c(-t), with the same start and end parameters; coedges, pcurves and points stay.
void kit_test_report_reversed_edges(logical on);
