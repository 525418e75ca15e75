// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ap_svc.h"
#include "ba_interim.h"
#include "gr_ent.h"
#include "ba_maj_svc.h"
#include "ba_dra.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "zvco.h"
#include "ge_tgt.h"
#include "zvsu.h"
#include "zvogl.h"

// Interim OpenGL companions of graphic windows until the OpenGL display is written: none is made.
int ogl_open_fenetre_opengl(int) { return 0; }
int ogl_close_fenetre_opengl(int) { return 0; }

// Interim bodies of the OpenGL display that the element drawing asks: no window is an OpenGL
// window.
int ogl_flush_trace(void) { return 0; }
int ogl_get_type_fen(int fen) { return fen >= 0 && fen <= 17 ? 0 : -1; }
int ogl_prepare_vue_opengl(int) { return -3; }
int ogl_trace_elt(int, int, int) { return -3; }
