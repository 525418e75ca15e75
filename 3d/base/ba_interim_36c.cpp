// Interim block modifier encoding until the architectural blocks are written.
#include "ba_interim_36c.h"

int encode_modificateur_bloc(int face, int edge, int kind) { return face * 100 + kind * 15 + edge; }
