// Pole nets of the patch library that the window redraw calls; interim body until the patch
// library has its own header.
#pragma once

// Redraws the pole nets of the curves and surfaces shown in window; 0.
int redessinepoles_c(int window);
