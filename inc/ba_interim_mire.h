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

#include "ba_mon.h"  // the input monitors it calls
