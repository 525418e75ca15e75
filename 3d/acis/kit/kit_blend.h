// Blends: set on edges as pending marks, then fixed by the kernel's fillets and chamfers.
#pragma once

#include "kit_curves.h"
#include "kit_entity.h"
#include "kit_frame.h"

#include <utility>
#include <vector>

// A radius law along an edge sequence; made by the var_rad_* calls, deleted by the caller.
class var_radius {
  public:
    enum class kind { linear, fixed_width, rot_ellipse, two_ends, functional };
    var_radius(kind k, double a, double b) : kind_(k), a_(a), b_(b) {}
    kind law() const { return kind_; }
    double first() const { return a_; }
    double second() const { return b_; }

    // A functional law: radius at fractions of the sequence's length, in order.
    std::vector<std::pair<double, double>> samples;
    // A rotational ellipse: set-backs on the first and second face at the sequence's start,
    // then at its end, and the section's turn at the start and the end (radians).
    double ellipse[6] = {0, 0, 0, 0, 0, 0};

  private:
    kind kind_;
    double a_, b_;
};

// A law from a curve of (fraction of the sequence, radius); the curve stays the caller's.
var_radius* var_rad_functional(bs2_curve law);
// The curve of (fraction, radius) through the radii at the positions, each placed on the
// sequence's curve; null when fewer than two, or two at one place.
bs2_curve rad_fcn_from_positions(bs3_curve sequence, int count, const position positions[], const double radii[]);
// A curve drawn as radius (y) against position (x): x over its range runs over the sequence.
// Null when the curve is not a graph over x.
bs2_curve rad_fcn_from_bs3_curve(bs3_curve drawn);

var_radius* var_rad_fixed_width(double width);
// The elliptic section meets the edge's first face (major) and second face (minor), in the
// body's face order, at those set-backs from the edge: the affine image of the circular round
// between the same contacts, its semi-axes on the faces only where they meet at a right angle.
// A rotation (radians) turns the section about its centre
// from the first face toward the second, then moves it to touch both faces again. The turn may
// change linearly along a straight edge between planes or cylinders along it, an open curved
// edge between them, the open top edge of a spline profile elevated, or a tangent chain through
// such edges, each edge taking its part; round a closed curved edge (between planes and
// cylinders, two free-form faces, or a plane and a free-form face) it is the same all round.
// Elsewhere a turned section is refused when fixed.
var_radius* var_rad_rot_ellipse(double start_major, double start_minor, double end_major, double end_minor,
                                double start_rot, double end_rot, logical calibrated);
var_radius* var_rad_two_ends(double start_radius, double end_radius);

// A constant round, or a chamfer with its first distance on the edge's first face; the further
// arguments (setbacks, bulges) are taken as zero.
outcome api_set_const_rounds(ENTITY_LIST& edges, double radius, double = 0, double = 0, double = 0, double = 0,
                             double = 0, double = 0, double = 0);
outcome api_set_const_chamfers(ENTITY_LIST& edges, double first, double second, double = 0, double = 0,
                               double = 0, double = 0, double = 0, double = 0);
// A radius linear in arc length from the start radius at first's free end to the end radius
// at final's.
outcome api_set_var_blends(ENTITY_LIST& edges, double start_radius, double end_radius, double, double,
                           bs3_curve curve, EDGE* first, EDGE* final);
// A law on the sequence; second is the other side's law (two ends only). Two ends whose sides
// differ, and a rotational ellipse, are set-backs on the edge's first face (the law, or the
// major axis) and on its second face, made of conic sections on the edges doc/blends.md lists
// (straight and curved edges, circles, spline profiles' top edges, tangent chains).
outcome api_set_abh_blends(ENTITY_LIST& edges, var_radius* radius, var_radius* second, void* section,
                           bs3_curve curve, EDGE* first, EDGE* final);
// Appends every edge with a pending blend connected to the entity through shared vertices.
outcome api_blend_graph(ENTITY* entity, ENTITY_LIST& list);
// Makes the pending blends of the listed edges, or of the whole body when the list holds it.
// A constant round of one edge of a tangent chain ends in the section planes at its smooth
// vertices, closed there by end caps; constant rounds of different radii on one chain change
// smoothly across its vertices. On failure the body and its marks are as they were.
outcome api_fix_blends(ENTITY_LIST& list);
outcome api_delete_blends(ENTITY_LIST& list);
// The tangent-continuous chain through the edge, in chain order, the edge's way.
outcome api_smooth_edge_seq(EDGE* edge, ENTITY_LIST& list);
// The chain's curve from the list's first entry to its last.
outcome api_smooth_edges_to_curve(ENTITY_LIST& list, bs3_curve& curve, EDGE*& first, EDGE*& final);

// A vertex blend on a corner: recorded; the kernel closes the corner of its edges' rounds.
outcome api_set_vblend_auto(VERTEX* vertex, double bulge = 1.0, int continuity = 2, int property = 0);
// Staging of blend sheets: a sheet gathers the listed edges' pending blends, its wire is made
// on the body, and api_complete_blends fixes that sheet alone. Both belong to the body.
outcome api_make_blend_sheet(ENTITY_LIST& entities, ENTITY*& sheet);
outcome api_make_blend_wire(ENTITY* sheet, BODY* body, ENTITY*& wire);
outcome api_complete_blends(ENTITY* wire, ENTITY* sheet, BODY* body);
// A round between two faces that meet at an edge of the convexity asked (1 convex, 2 concave),
// the edge nearest the help point when there are several. Between faces that meet at no edge: a
// ball of the radius rolling on both, inside the material (convex) or outside it (concave), on
// the straight or circular path nearest the help point; pending on the body until the body's
// blends are fixed, which cuts or fills along the ball. Either entity may be an edge: the ball
// then touches the edge's curve (a line, a circle, or a free-form curve, closed and periodic or
// open and run on past its ends), rolling along a tube about it.
outcome api_set_ee_cr_blend(BODY* body, ENTITY* first, ENTITY* second, int convexity, const position& help,
                            double radius);
// A transition instruction on an edge or vertex: recorded, saved and carried; no shape.
outcome api_set_inst_blend(BODY* body, ENTITY* entity, int transition, const position* where = nullptr);
// The transition recorded on the entity, 0 for none.
int kit_blend_instruction(const ENTITY* entity);

// Whether the edge carries a pending blend.
logical kit_has_pending_blend(const EDGE* edge);
