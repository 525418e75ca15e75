// Helpers shared inside the OpenGL library.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

// Unnormalised normal of a face of four corners: (Pa - Pb) x (Pa - Pd), or (Pc - Pd) x (Pc - Pb)
// when the first is shorter than tolC (the same side either way).
__attribute__((visibility("hidden"))) void ogl_normale_face(const double* pa, const double* pb, const double* pc,
                                                           const double* pd, double n[3]);
// Slices of discs and cones at the current precision (istate item 294): 4 to 32.
__attribute__((visibility("hidden"))) int ogl_nb_tranches(void);
// Stock segments (nine doubles each: x1, y1, _, x2, y2, ...) as discs and cone frustums about x.
__attribute__((visibility("hidden"))) void ogl_trace_segments_brut(int nseg, const double* seg);
// The GLU NURBS calls of the patch drawing; tests put their own in front of GLU's.
struct OglGluNurbs {
    GLUnurbs* (*nouveau)(void);
    void (*pwl)(GLUnurbs* rendu, GLint n, GLfloat* pts, GLint pas, GLenum type);
};
__attribute__((visibility("hidden"))) extern OglGluNurbs ogl_glu_nurbs;
