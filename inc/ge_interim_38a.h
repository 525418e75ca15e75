// Readers of the block material record and the block tables that the block search calls;
// interim bodies in 3d/geo/ge_interim_38a.cpp until the architectural blocks are written.
#pragma once

// The material record: field 0 of the special sub-record holds one nested block of 4 fields:
// 0 the points (3 doubles each; corners 0 to 7 first), 1 one flag byte per edge, 2 one flag
// byte per face, 3 the extra edges (two 16-bit point indices each). A flag 0 is hidden.

// Address (the record's own) and count of the points of member i of group g; 1, 0 without one.
int lit_adr_liste_points_matiere_bloc_grp(int* nb, double** pts, int i, int g);
// Address and count of the face flags of block n (of member i of group g); 1, 0 without one.
int lit_adr_bits_faces_matiere_bloc(int* nb, unsigned char** bits, int n);
int lit_adr_bits_faces_matiere_bloc_grp(int* nb, unsigned char** bits, int i, int g);
// The designated point of block n: a corner, or the middle of the modifier's edge; 1, or 0
// with a zero point when n has no record.
int lit_point_modif(int n, int modif, double* pt);
// Corners of standard edge 0 to 11 (any other number: edge 11); 1.
int lit_caracs_arete(int edge, int* a, int* b);
// Corners of face 0 to 5 in order (another number leaves them); 1.
int lit_caracs_face(int face, int* c0, int* c1, int* c2, int* c3);
// The two faces of the edge of a modifier (an edge number below 15 is its own modifier); 1.
int faces_contenant_arete(int modif, int* f1, int* f2);
