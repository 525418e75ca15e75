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
