// OpenGL display (zvogl) for its callers. Until it is written, its bodies are interim
// (3d/ogl/ogl_interim.cpp); doc/interim.md lists them.
#pragma once

int ogl_flush_trace(void);
int ogl_get_type_fen(int fen);
int ogl_get_validite_bdd(int elt);
int ogl_prepare_vue_opengl(int fen);
int ogl_trace_elt(int fen, int elt, int couleur);
