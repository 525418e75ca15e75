// Local operations on faces: offsets of a body or of faces, hollowing, tapering, turning faces.
//
// Decisions kept here:
// - Each call changes the body in place: the BODY keeps its address, the faces offset or
//   drafted keep their entities and attributes, the faces the kernel adds (arc joins, the
//   walls of a hollow) are new and carry none. Every result must pass the kernel's check;
//   on any failure the body is as it was.
// - Values are in model space: points, directions, distances and transforms are brought into
//   the body's own space first when it holds a pending transform.
// - A distance, thickness or angle below resabs is refused, and so are box corners that are
//   not both zero (zero corners: no limit).
#pragma once

#include "kit_entity.h"
#include "kit_values.h"

// Every face moved by the distance along its outward normal, edges and corners joined by
// arcs: a positive distance grows a solid.
outcome api_offset_body(BODY* body, double distance, const position& box_low = position(),
                        const position& box_high = position());
// The listed faces of one body moved by the distance along their outward normals, their
// neighbours extended or trimmed to meet them.
outcome api_offset_faces(int count, FACE* faces[], double distance, const position& box_low = position(),
                         const position& box_high = position());
// The solid made a wall of the thickness inside its boundary, the listed faces left open.
// With none open the body keeps a closed void.
outcome api_hollow_body(BODY* body, int count, FACE* open[], double thickness, const position& box_low = position(),
                        const position& box_high = position());
// Each face turned by the angle (radians) away from the direction about its line on the plane
// through the point normal to the direction: a positive angle narrows a solid along the
// direction, as a mould's draft.
outcome api_taper_faces(int count, FACE* faces[], const position& point, const unit_vector& direction, double angle,
                        const position& box_low = position(), const position& box_high = position());
// The faces moved by the transform, any rigid motion (turns about any axis, translations),
// whatever their surfaces; plane faces turned about a line in them by the kernel's draft. A
// transform that is no rigid motion is refused with KIT_LOCAL_TURN_ONLY, a move that would
// change the body's faces or edges with KIT_LOCAL_TOPOLOGY.
outcome api_move_faces(int count, FACE* faces[], const transf& move, const position& box_low = position(),
                       const position& box_high = position());
