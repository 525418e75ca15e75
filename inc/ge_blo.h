// Drawing of architectural blocks: the wire edges of their box, composite parts, free boxes of
// the pickers and the highlight of a picked face.
#pragma once

#include <cstdint>

// Block element elt (types 200 to 202) in window fen, projection mode as the element drawing
// gives it, colour filter (-1 all); 0.
int plbloc_uni(int mode, int elt, int fen, int couleur);
// Member `membre` of group elt; 0.
int plbloc_grp(int mode, int membre, int elt, int fen, int couleur);
// The box of the element (membre -1) or of a group member; nothing without corners. 0.
int trace_bloc_glb(int mode, int membre, int elt, int fen);
// Every composite part in its own colour and line style; 0.
int trace_bloc_composite(int mode, int elt, int fen, int couleur);
// Edges of a box of 8 corners (24 doubles) by the blov number: extra edges from 12 on take their
// corners from `extra` (two per edge), one visibility byte per edge; nbpts is not read. 0.
int trace_bloc_simple(int mode, int blov, double* coins, int16_t* extra, unsigned char* bits, int nbpts,
                      int nbaretes, int fen);
// A free box with all twelve edges in window fen and the windows drawn with it; 0.
int plbloc(int fen, int plan, double* coins);
// The picked face f of block elt with its edge a and the stub of corner k; 0.
int traceface_bloc(int fen, int affiche, int style, int elt, int face, int arete, int coin);
// One face: polygon q (5 points), edge (2 points), stub (2 points), normal n; 0.
int trace_face_unitaire(int affiche, int style, int talon, double* q, double* arete, double* bout, double* n);
