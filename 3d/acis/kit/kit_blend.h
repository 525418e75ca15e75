// Blends: set on edges as pending marks, then fixed by the kernel's fillets and chamfers.
#pragma once

#include "kit_curves.h"
#include "kit_entity.h"
#include "kit_frame.h"

// A radius law along an edge sequence; made by the var_rad_* calls, deleted by the caller.
class var_radius {
  public:
    enum class kind { linear, fixed_width, rot_ellipse, two_ends };
    var_radius(kind k, double a, double b) : kind_(k), a_(a), b_(b) {}
    kind law() const { return kind_; }
    double first() const { return a_; }
    double second() const { return b_; }

  private:
    kind kind_;
    double a_, b_;
};

var_radius* var_rad_fixed_width(double width);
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
// A law on the sequence; second is the other side's law (two ends only).
outcome api_set_abh_blends(ENTITY_LIST& edges, var_radius* radius, var_radius* second, void* section,
                           bs3_curve curve, EDGE* first, EDGE* final);
// Appends every edge with a pending blend connected to the entity through shared vertices.
outcome api_blend_graph(ENTITY* entity, ENTITY_LIST& list);
// Makes the pending blends of the listed edges, or of the whole body when the list holds it.
// On failure the body and its marks are as they were.
outcome api_fix_blends(ENTITY_LIST& list);
outcome api_delete_blends(ENTITY_LIST& list);
// The tangent-continuous chain through the edge, in chain order, the edge's way.
outcome api_smooth_edge_seq(EDGE* edge, ENTITY_LIST& list);
// The chain's curve from the list's first entry to its last.
outcome api_smooth_edges_to_curve(ENTITY_LIST& list, bs3_curve& curve, EDGE*& first, EDGE*& final);

// Whether the edge carries a pending blend.
logical kit_has_pending_blend(const EDGE* edge);
