// Text services of the text entity that the dimension texts call; interim bodies in
// 3d/base/ba_interim_42c.cpp.
#pragma once

// Degrees, minutes and seconds of angl followed by their marks (apostrophe, apostrophe, double
// quote); flag_zero 1 leaves out zero minutes and seconds. 0.
int conv_dms(double angl, int flag_zero, char* s);
