// The kit's queries of topology, boxes, transforms of bodies, ray picking and convexity.
//
// Decisions kept here:
// - Lists come in the body's order, each entity once, and are added to what the list holds.
//   The faces around an edge or a vertex and the edges at a vertex come in the body's order.
// - Boxes are tight whatever "tight_sphere_box" and "tight_torus_box" say, and include the
//   body's pending transform. An empty body has no box: get_body_box fails.
// - A rigid or uniform-scale transform, mirrors included, only moves the body: its geometry
//   stays as it was until api_change_body_trans makes the move part of it. Any other transform
//   (three scale factors, shear) is made part of the geometry at once, and the analytic faces
//   become splines.
// - The ray test hits faces where the ray crosses them, and edges and vertices that lie within
//   the ray radius. Hits come in order along the ray; at the place of a face hit, a vertex or
//   edge of that face wins over it, and a vertex over its edges. The parameter array comes from
//   malloc: the caller frees it with free.
#pragma once

#include "kit_geometry.h"
#include "kit_values.h"

outcome api_get_faces(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_edges(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_loops(ENTITY* entity, ENTITY_LIST& list);
outcome api_get_vertices(ENTITY* entity, ENTITY_LIST& list);
// Whether the loop is its face's outer loop.
outcome api_loop_external(LOOP* loop, logical* external);

// The body's box in the model's space, then moved by t when given; the neutral box on failure.
box get_body_box(BODY* body, const TRANSFORM* t = nullptr);

outcome api_apply_transf(ENTITY* body, const transf& t);
// With no transform: makes the body's pending transform part of its geometry. With one: the
// body keeps its place in the model and its pending transform becomes t (its inverse when
// negate is set).
outcome api_change_body_trans(BODY* body, const TRANSFORM* t, logical negate = 0);
// Drops the body's pending transform; the geometry stays.
outcome api_remove_transf(BODY* body);
// Reverses every face of the body: normals and loops turn round.
outcome api_reverse_body(BODY* body);

// hits_wanted 0 asks for every hit. ray_params receives one parameter per hit (the distance
// along the ray), or null when nothing was hit.
outcome api_ray_test_body(const position& ray_point, const unit_vector& ray_direction, double ray_radius,
                          int hits_wanted, BODY* body, ENTITY_LIST& hits, double*& ray_params);

enum bl_ed_convexity : int {
    BL_CONVEXITY_UNSET = 0,       // not shared by two faces
    BL_CONVEX = 1,
    BL_CONCAVE = 2,
    BL_SMOOTH_CONVEX = 3,         // smooth, on the convex side
    BL_SMOOTH_CONCAVE = 4,        // smooth, on the concave side
    BL_SMOOTH = 5,                // smooth, flat or inflecting
};
// The convexity of the edge at the parameter of its curve (the reported curve: see EDGE::sense).
outcome api_edge_convexity_param(EDGE* edge, double param, bl_ed_convexity& convexity);
