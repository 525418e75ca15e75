// The kit's calls on the modeller and its bodies.
#pragma once

#include "kit_entity.h"

class DELTA_STATE;

outcome api_start_modeller(int = 0);
outcome api_body(BODY*& body);
outcome api_note_state(DELTA_STATE*& state);
outcome api_logging(logical on);
// Options: "tight_sphere_box", "tight_torus_box", "trim_faces", each "on" or "off".
outcome api_set_str_option(const char* name, const char* value);
void bs2_curve_init();
void bs2_curve_term();
void bs3_curve_init();
void bs3_curve_term();
void bs3_surface_init();
void bs3_surface_term();

// A body with all its entities, or a loose entity; an entity inside a body is refused.
outcome api_delent(ENTITY* entity);
outcome api_del_entity(ENTITY* entity);
// A deep copy: same topology in the same order, same sides, attributes and flags.
outcome api_copy_body(BODY* body, BODY*& copy);
// Marks the body as a sheet body.
outcome api_body_to_2d(BODY* body);

// The value of an option, or null for an unknown name.
const char* kit_str_option(const char* name);
// Deletes every body still alive, as the program ends.
void kit_delete_all_bodies();
// Test support: after each operation check that no sub-shape is shared.
void kit_test_check_sharing(logical on);
