// Faces on analytic and spline surfaces, wires and their covers, the face sweep, the basic
// solids and the conversions of bodies.
//
// Decisions kept here:
// - A face maker gives a loose face, in a body of its own (owning_body() null): a carrier
//   whose surface later faces share. FACE::set_loop with none strips its loops; its caller
//   frees it with api_del_entity.
// - Parameters are the kit's: latitude and longitude in radians for the sphere, angles in
//   degrees for the cylinder, cone and torus; the analytic table maps them on the kernel's.
// - The face sweep always gives an outward solid; its side flag changes nothing.
#pragma once

#include "kit_curves.h"
#include "kit_entity.h"

// A sphere's face: longitude from start to end about vvec (the pole), its zero along uvec;
// latitude from start to end.
outcome api_make_spface(const position& centre, double radius, const unit_vector& uvec, const unit_vector& vvec,
                        double start_longitude, double end_longitude, double start_latitude, double end_latitude,
                        FACE*& face);
// The side of a cylinder or cone along the axis vector (its length the height), from the
// bottom radius to the top radius, between two angles in degrees about the axis, zero towards
// the reference point (any perpendicular when null). A ratio other than 1 is refused.
outcome api_face_cylinder_cone(const position& centre, const vector& axis, double bottom_radius, double top_radius,
                               double start_angle, double end_angle, double ratio, const position* reference,
                               FACE*& face);
// A torus face: major angles and minor angles in degrees, about the normal (+z when null).
outcome api_face_torus(const position& centre, double major_radius, double minor_radius, double start_major,
                       double end_major, double start_minor, double end_minor, const unit_vector* normal,
                       FACE*& face);
// A B-spline face on control points in u-major order (point (iu, iv) at iu * num_v + iv) and
// flat knots; forms 0 open (the only ones made here), pole flags unused.
outcome api_mk_fa_spl_ctrlpts(int degree_u, logical rational_u, int form_u, int pole_u, int num_u, int degree_v,
                              logical rational_v, int form_v, int pole_v, int num_v, const position ctrlpts[],
                              const double weights[], double point_tol, int num_knots_u, const double knots_u[],
                              int num_knots_v, const double knots_v[], double knot_tol, FACE*& face);
// A sheet body of copies of the faces (a face without loops gets its surface's own bounds).
outcome api_mk_by_faces(BODY* to_body, int num_faces, FACE* faces[], BODY*& body);
// Takes the face out of its body into a new sheet body of its own; the face's attributes go
// with it.
outcome api_unhook_face(FACE* face, BODY*& body);

// A wire body of the edges, in their order, each end on the next one's start; the loose edges
// are used up. A gap is an error.
outcome api_make_ewire(int num_edges, EDGE* edges[], BODY*& body);
// Covers the closed wires of the body: on their planes without a surface; a wire inside
// another becomes its hole. The body becomes a sheet body; its new faces are listed.
outcome api_cover_wires(BODY* body, const surface* surf, ENTITY_LIST& faces);
// Sweeps the face along the vector: its body's sheet becomes the solid, outward.
outcome api_rsw_face_vec(FACE* face, logical side, const vector& direction);

outcome api_solid_sphere(const position& centre, double radius, BODY*& body);
// Circular only: the major and minor radii must be equal.
outcome api_solid_cylinder_cone(const position& bottom, const position& top, double major_radius,
                                double minor_radius, double top_radius, const position* reference, BODY*& body);
outcome api_solid_torus(const position& centre, double major_radius, double minor_radius, BODY*& body);

// Faces closed on themselves (full cylinders, spheres, tori) are split into pieces that are not.
outcome api_split_periodic_faces(ENTITY* body);
// A copy of the body whose faces lie on splines, with its attributes.
outcome api_convert_to_spline(ENTITY* body, BODY*& copy);
