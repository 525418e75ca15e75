// Interim window order and dependence masks of the state, as the state's start-up will set them:
// ordfen[k] = k for k = -7 .. 17, no window depends on another.
#include "ba_sta.h"

namespace {
int32_t ordre_initial[NB_FENETRES_ORDRE] = {-7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5,
                                            6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17};
}

int32_t* ordfen_p = ordre_initial;
int32_t* ordfen = ordre_initial + 7;
int32_t indfen[NB_FENETRES_STATE];
