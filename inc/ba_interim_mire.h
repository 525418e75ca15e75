// Services that the cursor highlighting calls in libraries not written yet: pick-modifier
// decoding, the input monitors' masks and projections and the display's temporary drawings.
// Interim bodies, declared here until their owners' headers exist.
#pragma once

#include "ba_trc.h"
#include "ge_int.h"  // the points and crossings of elements it also calls
#include "ge_pts.h"

#include "ge_rch.h"
#include "ge_tra.h"
int pl4iso_carreau(int window, int element);
#include "ge_blo.h"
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
