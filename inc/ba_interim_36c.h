// Block modifier encoding. Interim body, declared here until its owner's header exists.
#pragma once

#include "ba_mon.h"  // the point input its callers use with it

// The block modifier of a face, an edge and a kind: face x 100 + kind x 15 + edge.
int encode_modificateur_bloc(int face, int edge, int kind);
