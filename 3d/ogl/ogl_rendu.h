// Shaded rendering window (slot 17) and its hand-over to the renderer.
#pragma once

// The shaded rendering window; the next function code.
int ogl_rendu(void);
// The current rendering view handed to the renderer; the next function code.
int ogl_passe_vers_lwk(int nofo);
// The panel values applied to the rendering window, redrawn when it is open.
int ogl_valide_params(int redessine);
