// The kit's edges from points and control points, its splines in two and three dimensions,
// and curve faceting.
//
// Decisions kept here:
// - Knot vectors are flat: every knot repeated by its multiplicity, poles + degree + 1 values.
//   Knots closer together than the knot tolerance are merged.
// - Ownership. A spline made by a maker is the caller's, freed with its _delete; handing it to
//   a pcurve, or a space curve to a par_int_cur, hands it over. spline::sur lends the face's own surface. The
//   arrays of the _to_array calls are the kit's and stay valid until the next _to_array call
//   on the same thread.
// - Edges made here are loose: they belong to no body until a body is built from them, and
//   api_del_entity frees them. A frame that fails frees the loose entities made in it.
// - An arc turns counter-clockwise about its normal (+z of the given coordinates without one).
#pragma once

#include "kit_geometry.h"

struct bs3_curve_def;
struct bs2_curve_def;
struct bs3_surf_def;
typedef bs3_curve_def* bs3_curve;
typedef bs2_curve_def* bs2_curve;
typedef bs3_surf_def* bs3_surface;

// An optional argument left out: converts to a null pointer of any type.
struct kit_null_ref {
    template <class T>
    operator const T*() const {
        return nullptr;
    }
};
inline constexpr kit_null_ref NULL_REF{};

// The kit's absolute tolerance: points closer than this are one.
inline constexpr double resabs = 1e-6;

// --- edges ----------------------------------------------------------------------------------

outcome api_curve_line(const position& start, const position& end, EDGE*& edge);
// From the first point through the second to the third; with full set, the whole circle
// starting and ending at the first point.
outcome api_curve_arc_3pt(const position& first, const position& second, const position& third, logical full,
                          EDGE*& edge);
// From start to end about the centre, counter-clockwise about the normal (+z when null); the
// radius is the start's distance, the end is brought onto the circle; equal ends: a full circle.
outcome api_curve_arc_center_edge(const position& centre, const position& start, const position& end,
                                  const unit_vector* normal, EDGE*& edge);
outcome api_mk_ed_int_ctrlpts(int degree, logical rational, logical closed, logical periodic, int num_ctrlpts,
                              const position ctrlpts[], const double weights[], double point_tol, int num_knots,
                              const double knots[], double knot_tol, EDGE*& edge);

// Points of the curve from start to end within the chord tolerance, ends included, at least 2.
// When more than maximum would be needed, exactly maximum points evenly spaced in parameter.
// Either array may be null; each holds at least maximum entries.
outcome api_facet_curve(const curve& c, double start, double end, double tolerance, int maximum, int& count,
                        position* positions, double* params);

// --- 3D spline curves -----------------------------------------------------------------------

bs3_curve bs3_curve_from_ctrlpts(int degree, logical rational, logical closed, logical periodic, int num_ctrlpts,
                                 const position ctrlpts[], const double weights[], double point_tol, int num_knots,
                                 const double knots[], double knot_tol, const int* dimension = NULL_REF);
void bs3_curve_to_array(bs3_curve c, int& dimension, int& degree, logical& rational, int& num_ctrlpts,
                        position*& ctrlpts, double*& weights, int& num_knots, double*& knots);
// In place: the same points, run the other way over the same range.
void bs3_curve_reverse(bs3_curve c);
// In place: the same points over [start, end].
void bs3_curve_reparam(double start, double end, bs3_curve c);
interval bs3_curve_range(bs3_curve c);
// Through the points, chord-length parameters; a zero direction sets no tangent. The fit
// tolerance is recorded; the achieved one (0) is written when asked.
bs3_curve bs3_curve_interp(int num_pts, const position pts[], const unit_vector& start_dir,
                           const unit_vector& end_dir, double fit_tol, double* actual_tol = nullptr);
// The ellipse (or circle) from start to end, exact (rational).
bs3_curve bs3_curve_make_ell(const curve& ellipse, double start, double end, double requested_tol,
                             double& actual_tol);
// Any curve from start to end: exact for splines and conics, otherwise within the requested
// tolerance (1e-7 of the curve's size at 0).
bs3_curve bs3_curve_make_cur(const curve& c, double start, double end, double requested_tol, double& actual_tol);
position bs3_curve_position(double t, bs3_curve c);
void bs3_curve_delete(bs3_curve& c);

// --- 2D spline curves -----------------------------------------------------------------------

bs2_curve bs2_curve_make_line(const par_pos& start, const par_pos& end, double fit_tol = 0,
                              double* actual_tol = nullptr);
bs2_curve bs2_curve_interp(int num_pts, const par_pos pts[], const par_vec& start_dir, const par_vec& end_dir,
                           double fit_tol, double* actual_tol = nullptr);
interval bs2_curve_range(bs2_curve c);
par_pos bs2_curve_position(double t, bs2_curve c);
void bs2_curve_delete(bs2_curve& c);

// --- spline surfaces ------------------------------------------------------------------------

// A box of a surface's parameters.
class par_box {
  public:
    par_box() = default;
    par_box(const interval& u, const interval& v) : u_(u), v_(v) {}
    const interval& u_range() const { return u_; }
    const interval& v_range() const { return v_; }

  private:
    interval u_, v_;
};

// The Coons surface of four curves that run round its border: the first along v = low from
// u = low, the second along u = high, the third back along v = high, the fourth back along
// u = low. Corners that do not meet within resabs are an error (null).
bs3_surface bs3_surface_4crv(bs3_curve c0, bs3_curve c1, bs3_curve c2, bs3_curve c3);
// Control point (iu, iv) at iu * num_v + iv. Forms: 0 open, 1 closed, 2 periodic.
void bs3_surface_to_array(bs3_surface s, int& dimension, logical& rational_u, logical& rational_v, int& form_u,
                          int& form_v, int& pole_u, int& pole_v, int& num_u, int& num_v, position*& ctrlpts,
                          double*& weights, int& degree_u, int& num_uknots, double*& uknots, int& degree_v,
                          int& num_vknots, double*& vknots);
logical bs3_surface_rational_u(bs3_surface s);
logical bs3_surface_rational_v(bs3_surface s);
logical bs3_surface_closed_u(bs3_surface s);
logical bs3_surface_closed_v(bs3_surface s);
logical bs3_surface_periodic_u(bs3_surface s);
logical bs3_surface_periodic_v(bs3_surface s);
par_box bs3_surface_range(bs3_surface s);
void bs3_surface_reparam_u(double start, double end, bs3_surface s);
void bs3_surface_reparam_v(double start, double end, bs3_surface s);
int bs3_surface_ncu(bs3_surface s);
int bs3_surface_ncv(bs3_surface s);
int bs3_surface_degree_u(bs3_surface s);
int bs3_surface_degree_v(bs3_surface s);
position bs3_surface_position(const par_pos& uv, bs3_surface s);
// A lent surface is the face's: deleting it only forgets the pointer.
void bs3_surface_delete(bs3_surface& s);
// A copy of the surface, lent or not, the caller's to delete.
bs3_surface bs3_surface_copy(bs3_surface s);
// In place, on a surface of the caller's: its periodic directions made open over one period,
// with the same points and clamped knots.
void bs3_surface_open(bs3_surface s);

// A surface equation seen as a spline.
class spline {
  public:
    explicit spline(const surface& s) : surface_(s) {}
    // The face's own spline surface, lent; null when the surface is not a spline.
    bs3_surface sur() const;

  private:
    surface surface_;
};

// --- curves of hand-built edges -------------------------------------------------------------

// A space curve lying on a surface, with its curve in the surface's parameters: it takes the
// space curve over and keeps a copy of the parameter curve.
class par_int_cur {
  public:
    par_int_cur(bs3_curve space, double fit_tol, const surface& surf, bs2_curve par, logical on_surface = 1);
    ~par_int_cur();
    par_int_cur(const par_int_cur&) = delete;
    par_int_cur& operator=(const par_int_cur&) = delete;
    bs3_curve space() const { return space_; }
    bs2_curve par() const { return par_; }
    const surface& surf() const { return surface_; }
    double fitol() const { return fit_; }

  private:
    bs3_curve space_;
    bs2_curve par_;
    surface surface_;
    double fit_;
    logical on_surface_;
};

// The curve of an intersection: it takes over its par_int_cur.
class intcurve : public curve {
  public:
    explicit intcurve(par_int_cur* data);
};

// A loose curve entity on an intcurve: api_del_entity frees it unless an edge takes it.
class INTCURVE : public CURVE {
  public:
    explicit INTCURVE(const intcurve& c) : CURVE(c) {}
};
