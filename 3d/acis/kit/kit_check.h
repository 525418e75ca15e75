// The check of an entity and what it holds.
//
// Decisions kept here:
// - The kernel's analyser runs on the entity's shape with its geometric controls. An entity is
//   faulty when the analyser gives its sub-shape any status but "no error", on its own or in the
//   context of a shape around it (an edge off its face's surface, a vertex off its edge).
// - Faulty entities are added to the list in the order lumps, shells, faces, loops, edges,
//   vertices, each in its body's order; the outcome is a success whatever was found. The report
//   file, when given, gets one line per faulty entity: its type name and the statuses found.
#pragma once

#include "kit_entity.h"

#include <cstdio>

outcome api_check_entity(ENTITY* entity, ENTITY_LIST* problems = nullptr, FILE* report = nullptr);
