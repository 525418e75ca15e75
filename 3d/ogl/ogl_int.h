// Helpers shared inside the OpenGL library.
#pragma once

// Unnormalised normal of a face of four corners: (Pa - Pb) x (Pa - Pd), or (Pc - Pb) x (Pc - Pd)
// when the first is shorter than tolC.
__attribute__((visibility("hidden"))) void ogl_normale_face(const double* pa, const double* pb, const double* pc,
                                                           const double* pd, double n[3]);
