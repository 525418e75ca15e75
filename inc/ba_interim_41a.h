// Typed point input of the monitors, declared here until its owner's header exists.
#pragma once

// Two or three typed values into pt (with two, z = rstate[2]): 1, or 0 after message 253 for
// another count.
int point_clavier(int count, const double* values, double pt[3]);
