// OpenGL window toolkit over GLX: 18 window slots, slot 17 the toolkit's own top-level window.
// Included only by 3d/ogl.
#pragma once

#include <GL/gl.h>
#include <GL/glx.h>

// Display-mode word bits; a clear bit means the opposite choice.
enum {
    TK_INDEX = 1, TK_DOUBLE = 2, TK_DIRECT = 4, TK_ACCUM = 8,
    TK_ALPHA = 16, TK_DEPTH = 32, TK_STENCIL = 64
};

// Slots 0..17; 0 stands for no OpenGL window, 1..16 carry graphic-window numbers (never given a
// context), 17 is the toolkit's own window.
enum { TK_NB_FEN = 18, TK_FEN_OGL = 17 };

struct WINDOWINFO {
    int x, y;            // -1 lets the window layer place it
    int width, height;
    GLenum type;         // mode asked for; the mode obtained once the context exists
    GLXContext contexte; // null: the slot is closed
    Window glwin;
    int nofen_sys;       // window-layer number; 0 when none
};

extern WINDOWINFO tabWindInfo[TK_NB_FEN];
extern int NofenZorMAXFEN;  // window-layer number of slot 17's window; -1 while closed

void tkInitDisplayMode(int nofen, GLenum type);
GLenum tkGetDisplayMode(int nofen);
void tkInitPosition(int nofen, int x, int y, int width, int height);
int tkGetWindWidth(int nofen);
int tkGetWindHeight(int nofen);
int tkGetNofenSys(int nofen);
int tkGetNofenZor(int nofen_sys);
int tkInitWindow(int nofen, const char* title);
int tkCloseWindow(int nofen);
int tkContexteExiste(int nofen);
int tkTestFenetreOpengl(int nofen);
int tkSetContexteCourant(int nofen);
int tkSetContextePartage(void);
int tkSwapBuffers(int nofen);
int tkTestFenetreOpengl_special(int nofen);
int tkAffecteCurseurOpenGL(int nofen);
void X86_glCallList(GLuint id);
void X86_glFlush(void);
