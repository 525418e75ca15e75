// OpenGL windows of the modeller: display type of graphic windows and the lit view.
#pragma once

// Choice of the OpenGL display type of graphic windows; the next function code.
int ogl_autorise_fenetre_opengl(void);
// Lit view on (30605) or off (30606); the next function code.
int ogl_switch_vue_eclaire(int nofo);
