// Services that the cursor highlighting calls in libraries not written yet: the point
// calculations, pick-modifier decoding, the input monitors' masks and
// projections and the display's temporary drawings. Interim bodies, declared here until their
// owners' headers exist.
#pragma once

#include "ba_trc.h"
#include "ge_rch.h"
#include "ge_tra.h"

// Characteristic values of an element; the centre of a circle-like element at values[7..9].
// 0, or 158 for an element without coordinates.
int carac_1elt(int mode, int plane, int element, int option, double* values);
// Non-zero with the middle of the element in point.
int milieu_1elt(int mode, int plane, int element, int modifier, double* point);
// 0 with the end named by *modifier (1 first, 2 second) in point; 158 otherwise.
int point_extrem1elt(int mode, int plane, int element, int* modifier, double* point);
// 0 with the intersection of two elements in point; an error number otherwise.
int point_inter2eltspoint(int window_plane, int plane, int element1, int* modifier1, int element2, int* modifier2,
                          double* point);
int pl4iso_carreau(int window, int element);
int traceface_bloc(int window, int faces, int mode, int element, int a, int b, int c);
int decode_modificateur_bloc(int modifier, int* a, int* b, int* c);
int a6_decode_modificateur(int modifier, int* a, int* b);

// Input monitors.
int mask_point_digit(int mask, int* mask1, int* mask2);
int mask_autre_digit(int mask, int* mask1, int* mask2);
int point_projete_fen_forcee(int window, int plane, double* point, double* out);
int teste_point_digit_milieu_centre(int mode, int mask, int element, int modifier, double* point);

// What a test scripts: whether a projection fails and what the middle-or-centre test gives.
struct SCRIPT_MIRE {
    int projection_impossible;
    int milieu_centre;
};
extern SCRIPT_MIRE script_mire;
