// Services the element search and drawing call in subsystems not written yet; interim bodies
// (see doc/interim.md), declared here until their owners' headers exist.
#pragma once

#include "ge_interim_36a.h"
#include "ge_tgt.h"

// Curves (zvco): the curve point at parameter t.
int pt_courbe(double* pts, int nbp, int deg, double* noeuds, int nbn, int cas, double t, double* pt);
// Surfaces (zvsu).
int plsur_3d(int mode, double* cadre, int elt, int type, int fen);
// OpenGL display (zvogl).
int ogl_flush_trace(void);
int ogl_get_type_fen(int fen);
int ogl_get_validite_bdd(int elt);
int ogl_prepare_vue_opengl(int fen);
int ogl_trace_elt(int fen, int elt, int couleur);
