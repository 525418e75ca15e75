// Services that the cursor highlighting calls in libraries not written yet: the element search,
// element drawing, pick-modifier decoding, the input monitors' masks and
// projections and the display's temporary drawings. Interim bodies, declared here until their
// owners' headers exist; the element search answers what a test scripts.
#pragma once

#include "ba_trc.h"
#include "ge_int.h"  // the points and crossings of elements it also calls
#include "ge_pts.h"

// Element search: non-zero when the element is accepted by the mask and lies within radius of
// (xu, yu); the pick modifier in *modifier.
int elt_search(int mask, int window, int mode, int element, int type, int ends, double xu, double yu, double radius,
               int* modifier, int* spare);
// Draws an element in its colour and line type, in exclusive-or while istate[1] is 128.
int pleltgeo_c(int window, int element, int a, int b);
int pl4iso_carreau(int window, int element);
int traceface_bloc(int window, int faces, int mode, int element, int a, int b, int c);
int decode_modificateur_bloc(int modifier, int* a, int* b, int* c);
int a6_decode_modificateur(int modifier, int* a, int* b);

// Input monitors.
int mask_point_digit(int mask, int* mask1, int* mask2);
int mask_autre_digit(int mask, int* mask1, int* mask2);
int point_projete_fen_forcee(int window, int plane, double* point, double* out);
int teste_point_digit_milieu_centre(int mode, int mask, int element, int modifier, double* point);

// What a test scripts: the search's answer for each element visited (null: nothing is found),
// whether a projection fails and what the middle-or-centre test gives.
struct SCRIPT_MIRE {
    int (*recherche)(int mask, int element, int type, int ends, double xu, double yu, double radius,
                     int* modifier);
    int projection_impossible;
    int milieu_centre;
};
extern SCRIPT_MIRE script_mire;
