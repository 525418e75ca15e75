// Selection test of the manipulations, an interim body in 3d/geo/ge_interim_38e.cpp until the
// work-plane and manipulation family is written.
#pragma once

// 0 when an existing, visible element numbered above 3 carries the selection mark (the highest
// such number in *last), else 118 with *last = 3; *a = 0 and *plane = istate item 35 in both cases.
int test_manip(int* a, int* last, int* plane);
