// Interim OpenGL companions of graphic windows until the OpenGL display is written: none is made.
int ogl_open_fenetre_opengl(int) { return 0; }
int ogl_close_fenetre_opengl(int) { return 0; }
