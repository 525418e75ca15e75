// Inside the kit: rounds built of conic sections on the kernel's lower layers, for what its
// fillet cannot make (two set-backs, elliptic sections, one edge of a tangent chain).
#pragma once

#include <BRepTools_History.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

namespace kit {

// The round of one edge: at each station a rational quadratic from the contact on the first
// face to the contact on the second, tangent to both, its apex where the tangents at the
// contacts meet (on the edge between planes). A set-back is measured on its face, along the
// circle on a cylinder, along the profile's trace on a face swept along a straight edge. The set-backs change linearly from the edge's start to its end (its
// own way), in arc length on a curved edge; along a cylinder and round a closed curved edge
// they are constant. With a radius the section is that circle's
// arc and the set-backs follow from the faces' angle.
struct ConicRound {
    TopoDS_Edge edge;      // forward
    TopoDS_Face first;     // the face of the set-backs d1
    double d1[2] = {0, 0}; // at the edge's start and end
    double d2[2] = {0, 0};
    double radius = 0;     // > 0: a circular section of this radius
    // The elliptic section turned about its centre by these angles (radians, from the first
    // face toward the second) at the start and the end, and moved to touch both faces again;
    // the edges that take a turn, and where it may change, are those `var_rad_rot_ellipse`
    // lists (kit_blend.h).
    double turn[2] = {0, 0};
    bool stop[2] = {false, false};  // the round ends in the section plane at that vertex
};

// The body with the rounds made, each cut from a convex edge or filled into a concave one;
// history from the body's sub-shapes. 0, or the kit's error: KIT_BLEND_ELLIPSE for an edge
// the construction cannot take, KIT_BLEND_TWO_SIDED for a set-back past a face or an end
// that meets the body, KIT_BLEND_FAILED when the kernel could not combine them.
int conic_rounds(const TopoDS_Shape& body, const std::vector<ConicRound>& rounds, TopoDS_Shape& result,
                 opencascade::handle<BRepTools_History>& history);

}  // namespace kit
