// Cells of non-regular bodies: voids enclosed, regularisation, cleaning; single copies, the
// API's argument checking and its general failure.
//
// Decisions kept here:
// - A non-regular union (api_boolean with NONREG_UNION, kit_boolean.h) leaves every piece of
//   both bodies, split where they meet, sharing what they share.
// - api_enclose_void: the cell of the body's faces that lies on the inner side of the face
//   (against its outward normal) is to be solid. It is noted with the body and made solid by
//   the next api_regularise_entity; a new shape of the body in between forgets the note.
// - api_regularise_entity: with cells noted, the cells of the body's faces (BOPAlgo_MakerVolume
//   on the faces, already split by the union) that lie on the inner side of a noted face are
//   united into the solid that becomes the body, the faces between two of them and every face
//   of no such cell dropped; without a note, a body's solids alone are kept. Then faces on one
//   surface and edges on one curve are merged (ShapeUpgrade_UnifySameDomain). Attributes follow
//   the rules of kit_attrib.h; a body that comes out solid is no longer a sheet body. No cell
//   on the inner side of a noted face is an error (KIT_API_FAILED), the body as it was.
// - api_clean_body: lumps that hold no face (wires, lone vertices, empty shells) are dropped.
// - copy_single_entity: an edge is copied as a loose edge on a copy of its geometry, with its
//   vertices and without attributes, in its body's own space.
// - api_check_on: whether the operations check their body first (off until set); check_body
//   fails the open frame with KIT_BAD_ARGUMENT for a body the kernel finds invalid.
// - api_replace_body: the body's content, entities and attributes give way to those of `from`,
//   which is deleted; the body keeps its address and its pending transform.
#pragma once

#include "kit_entity.h"

inline constexpr int KIT_API_FAILED = 1090;  // an operation of the API gave no result

// The API module's error numbers: index 0 is its general failure.
struct kit_error_module {
    int message_code(int index) const;
};
extern const kit_error_module api_errmod;

outcome api_enclose_void(FACE* face, int, int);
outcome api_regularise_entity(ENTITY* body);
outcome api_clean_body(BODY* body);
ENTITY* copy_single_entity(ENTITY* entity);
logical api_check_on();
void api_set_check_on(logical on);
logical check_body(BODY* body);
outcome api_replace_body(BODY* body, BODY* from);
// The body's pending transform (the identity when it has none).
transf get_body_transf(BODY* body);
