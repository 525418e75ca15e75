// Sweeps of profiles about an axis and of faces along a path.
//
// Decisions kept here:
// - api_sw_wire_axis_sol: each wire of the body turns about the axis (through root, along
//   axis) by the angle in radians, counter-clockwise about the axis; a negative angle turns the
//   other way, and more than a full turn is refused. A closed plane wire turns its face into a
//   solid; an open wire whose two ends lie on the axis is closed along the axis first and does
//   the same; any other open wire gives the sheet of its surface of revolution. Steps 0: the
//   exact surfaces of revolution (circles along the turn). Steps n > 0: n + 1 copies of the
//   section turned by angle·k/n, joined by ruled faces (a straight edge of the section gives
//   plane quadrilaterals, with straight edges along the turn); a full
//   turn closes on the first copy. Draft angle d (radians, |d| < 89°): the copy at turn t is
//   scaled by 1 + t·tan(d) (the section grows along the turn, shrinks when d < 0), about the
//   section's centre for draft type 0, about the foot of that centre on the axis for type 1
//   (the section moves away from the axis as it grows); with steps 0 the copies are joined by
//   smooth faces, one copy every sixteenth of a turn. Negative steps and other types are
//   refused. The body becomes the swept body in place.
// - api_sw_face_wire: the face of a body swept along the first wire of the path body (the
//   section keeps its place and its angle to the path, which carries it); the face's lump gives
//   way to the solid, the rest of its faces staying. Draft angle d (radians, |d| < 89°): the
//   section is scaled linearly along the path about the path, from 1 at its start to
//   1 + L·tan(d)/ρ at its end, L the path's length and ρ the largest distance from the path's
//   start to the section's outer boundary (for a circle centred on the path, r + L·tan(d) at
//   the end: a frustum). Draft types 0, 1, 2: at the path's corners the section meets itself in sharp
//   right corners, turns round them, or, along a smooth path, is
//   carried by a transformed copy (type 2 at a corner meets itself as type 0). Holes of the face
//   are swept the same way and taken off.
// - api_rsw_face_path: the same with a fixed frame: the section keeps its orientation, only
//   moved along the path that holds the given edge (its wire in the edge's wire body), without
//   draft. Along a straight path the solid is a slanted prism: the area times the path's
//   component along the face's normal.
// - The side flag of both face sweeps changes nothing: the path gives the way and the solid is
//   always outward.
#pragma once

#include "kit_entity.h"

outcome api_sw_wire_axis_sol(BODY* wire, const position& root, const unit_vector& axis, double angle, int steps,
                             double draft, int draft_type);
outcome api_sw_face_wire(FACE* face, logical side, BODY* path, double draft, int draft_type);
outcome api_rsw_face_path(FACE* face, logical side, EDGE* path_edge);
