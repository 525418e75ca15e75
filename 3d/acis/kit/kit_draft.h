// Edges on ellipse arcs, cone faces, wire sweeps, drafted face sweeps and the stitching of
// sheet bodies.
//
// Decisions kept here:
// - api_curve_ellipse: the arc turns counter-clockwise about +z from the start to the end
//   parameter; parameters are angles in radians measured from the major axis, the minor axis
//   being +z x major, its length ratio x |major|.
// - api_make_cnface: a loose face on the cone whose base ellipse has that centre, axis and major
//   axis, radius ratio and half angle (sine, cosine; a negative angle narrows along the axis);
//   a zero sine gives a cylinder. Angles in radians, the height along the axis.
// - api_rsw_wire_vec: the wire body becomes the sheet that its wires sweep along the vector.
// - api_sw_face_norm: a plane face of a sheet body swept by the distance into a solid that
//   takes the face's lump in its body. Side 0 sweeps along the face's normal (its surface's,
//   the other way for a reversed face), 1 the other way. A positive draft angle widens the
//   body: at the far end each boundary lies distance x tan(angle) further out. racc 0 keeps
//   the corners sharp (neighbouring side faces meet where they cross); racc 1 rounds them as
//   an offset with arc joins would: at a convex corner of a widening body a cone from the
//   bottom vertex. Angles from -89 to 89 degrees.
// - api_stitch: the tool's faces joined to the blank's; the tool body is used up. Until every
//   edge of the faces meets another one they wait side by side in the blank's sheet, unsewn;
//   the stitch that closes them sews them all at once along their common edges, and the blank
//   holds one solid, outward.
#pragma once

#include "kit_curves.h"
#include "kit_entity.h"

outcome api_curve_ellipse(const position& centre, const position& major_end, double ratio, double start, double end,
                          EDGE*& edge);
outcome api_make_cnface(const position& centre, const unit_vector& axis, const vector& major, double ratio,
                        double sine, double cosine, double start, double end, double height, FACE*& face);
outcome api_rsw_wire_vec(BODY* wire, const vector& direction);
outcome api_sw_face_norm(FACE* face, logical side, double distance, double draft, int racc);
outcome api_stitch(BODY* blank, BODY* tool, logical split);
