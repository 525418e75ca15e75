// Block points seen from above, in the geometry library not written yet. An interim body,
// declared here until the owner's header exists.
#pragma once

// For a block whose picked point coincides in the window's view with the point above it, the
// modifier and the point replaced by the upper point; 1 when it did.
int recode_modif_bloc_point_dessus_si_confondus(int fen, int plane, int element, int* modifier, double* point);
