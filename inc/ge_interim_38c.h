// Readers of the block material record and its composite parts that the block drawing calls;
// interim bodies in 3d/geo/ge_interim_38c.cpp until the architectural blocks are written.
#pragma once

#include <cstdint>

// The material record: field 0 of the special sub-record holds one nested block of 4 fields:
// 0 the points (3 doubles each; corners 0 to 7 first), 1 one flag byte per edge, 2 one flag
// byte per face, 3 the extra edges (two 16-bit corner numbers each, from edge 12 on). A flag 0
// is hidden. Composite part k is field k of the cps sub-record: one nested block of 4 fields,
// 0 colour (one int), 1 line style (one int), 2 its corners (24 doubles), 3 its edge flags.

// Address (the record's own) and count of the points of block n; 1, 0 without one.
int lit_adr_liste_points_matiere_bloc(int* nb, double** pts, int n);
// Edge count (the flag count), extra-edge table (null when none) and edge flags of block n, or
// of member i of group g; all addresses the record's own. 1, 0 without a record.
int lit_adrs_aretes_bits_matiere_bloc(int* nb, int16_t** extra, unsigned char** bits, int n);
int lit_adrs_aretes_bits_matiere_bloc_grp(int* nb, int16_t** extra, unsigned char** bits, int i, int g);
// Composite part `part` of block n: colour, style, and copies of up to *nbpts corners (out: the
// number copied) and *nbar edge flags (out: the number copied). 1, 0 without that part.
int lit_caracs_composite_bloc(int* couleur, int* style, int* nbpts, double* pts, int* nbar,
                              unsigned char* bits, int part, int n);
// The edge perpendicular to face 0 to 5 at its corner at position 0 to 3, and in *fin which of
// its ends lies on the face (0 its first corner, 1 its second); -1 for a face or position out
// of range.
int arete_perpendiculaire_face(int face, int position, int* fin);

// Inside the library: the points of block n (member i of group g when i >= 0), as the
// material readers give them.
__attribute__((visibility("hidden"))) int lit_points_matiere_bloc_membre(int* nb, double** pts, int i, int n);
