// OpenGL display (zvogl) for its callers: OpenGL windows, display lists, drawing, the commands and
// the panels.
#pragma once

#include "x11_rec.h"

// The OpenGL binding of graphic window n made (0; -1 it had one; 5 refused) and removed (0; -1
// none).
int ogl_open_fenetre_opengl(int n);
int ogl_close_fenetre_opengl(int n);
// An event of an OpenGL window handled; 1 when window nofen is an OpenGL window.
int gere_action_opengl(_GRX_EVENEMENT ev);
int test_fenetre_opengl(int nofen);

// OpenGL display lists of the elements.
int ogl_alloue_bdd(void);
int ogl_desalloue_bdd(void);
int ogl_traitebdddra(int elt);
int ogl_memorise_bdd(void);
int ogl_reaffecte_bdd(void);

// The OpenGL commands, reached by the dispatcher.
int appel_opengl(int nofo, int elt);
// State handler of the OpenGL panels: 1 when the change was its own, else 0.
int ogl_maj_state(int genre, int item, int valeur, double reel, char* texte, int silencieux);

// Drawing into OpenGL windows: the pending drawing flushed, the type of window fen, the validity
// of an element's display list, the view of window fen prepared, element elt drawn.
int ogl_flush_trace(void);
int ogl_get_type_fen(int fen);
int ogl_get_validite_bdd(int elt);
int ogl_prepare_vue_opengl(int fen);
int ogl_trace_elt(int fen, int elt, int couleur);
