// The profile sweeps' writers and annotations, for their callers and tests: the revolution, the
// pipe and the wire elevation.
#pragma once

#include "bd_eta.h"
#include "bd_glo.h"
#include "kit.h"

// The wire body of the profile's n edges in *corps (null first); the edge array is freed, and on
// failure the loose edges go with it. 0 or 437.
int fil_profil(int n, EDGE** aretes, BODY** corps);
// The edges a conversion that failed handed back: deleted, the array freed.
void jette_aretes(EDGE** aretes, int n);

// Writes the revolution element (ajoutbdd 1 adds one into *noelt, 0 rewrites *noelt's record):
// the axis as the element ivec picked with modifier invvec, or typed as vec when ivec is -1;
// angles in degrees (0 a full turn). 0, or 6 with *noelt the no-element value.
int ecrit_acis_objet_revolution(int ajoutbdd, int typdef, int debut, int invdeb, int fin, int invfin, int ivec,
                                int invvec, double* vec, double draft_angle, int steps, int draft_type, double ang,
                                int trait, int couche, int couleur, int plan, ETAT etat, int type, int niveau,
                                int groupe, int* noelt);
// The turn marked in every window: an edge along it highlighted, an arrowhead at its end and the
// angle and draft angle as a label.
void a6_trace_revolution(int elt);

// Writes the pipe element: the section and path profiles, the draft angle in degrees and type.
int ecrit_acis_objet_tuyau1(int ajoutbdd, int typdef, int debut, int invdeb, int fin, int invfin, int debut2,
                            int invdeb2, int fin2, int invfin2, double draft_angle, int draft_type, int trait,
                            int couche, int couleur, int plan, ETAT etat, int type, int niveau, int groupe,
                            int* noelt);

// Writes the wire elevation element: kind 30108 stores the vector, 30208 the two elements and
// modifiers of its ends.
int ecrit_acis_objet_elevation_filaire(int ajoutbdd, int typdef, int debut, int invdeb, int fin, int invfin, int p0,
                                       int m0, int p1, int m1, double* vec, int trait, int couche, int couleur,
                                       int plan, ETAT etat, int type, int niveau, int groupe, int* noelt);
// The stored vector drawn from the profile's first point in every window, with its components.
void a6_trace_elevation_filaire(int elt);

// The volume a body passes through along a vector, made in place in two steps: the faces split
// along their silhouettes for the direction (each then looks along it, against it or across),
// then the faces looking along the vector moved by it, the edges they leave free swept into
// side sheets, everything united and made one regular solid. Callers give the split the unit
// direction and the sweep the whole vector. Each runs in an API bracket on a copy that takes
// the body's place only on success: a failure leaves the body as it was and gives the kit's
// error, or the API's general failure (api_errmod 0) when the sweep finds no face looking
// along the vector or no free edge; a vector shorter than tolC gives 388. Faces that came from
// the body keep their attributes; side faces have none.
outcome api_vek_split_faces(BODY* body, unit_vector dir);
outcome api_vek_sweep_body(BODY* body, vector vec);
// The operations inside the bracket: 1, or 0 when the sweep could not be made.
int vek_split_faces(BODY* body, unit_vector dir);
int vek_sweep_body(BODY* body, vector vec);

// Writes the swept element: the solid debut, the vector as the line ivec picked with modifier
// invvec, or typed as vec when ivec is -1. 0, or 6 with *noelt the no-element value.
int ecrit_acis_objet_sweep(int ajoutbdd, int typdef, int debut, int ivec, int invvec, double* vec, int trait,
                           int couche, int couleur, int plan, ETAT etat, int type, int niveau, int groupe,
                           int* noelt);
