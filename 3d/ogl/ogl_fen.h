// OpenGL windows of the modeller: slots opened in a required mode, the display type of graphic
// windows, the lit view, and the implementation listings.
#pragma once

// Slot nofen opened with the asked mode (true_color 0: colour index); 1 when the obtained mode
// has the same colour model and buffering and the asked depth and accumulation buffers, else 0
// (the slot may stay open: the caller closes it).
int ogl_init_opengl(int nofen, int true_color, int double_buffer, int depth_buffer, int accum_buffer, int pos_x,
                    int pos_y, int largeur, int hauteur);
// The current window shaded and redrawn: 0; 5 when it holds no context.
int ogl_active_fenetre_courante(void);
// Choice of the OpenGL display type of graphic windows; the next function code.
int ogl_autorise_fenetre_opengl(void);
// Lit view on (30605) or off (30606); the next function code.
int ogl_switch_vue_eclaire(int nofo);
// The implementation's identity and colour depths on the standard error stream.
void ListeInfoVersionOGL(void);
void ListeVariablesOGL(void);
// 1 when extName is a whole word of the extension string.
int ogl_test_extension(const char* extName);
// Every pending OpenGL error shown after msg; 1 when one was shown.
int ogl_erreur(const char* msg);
