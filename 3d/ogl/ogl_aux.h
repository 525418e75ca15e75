// OpenGL window event layer: callbacks and bindings per slot, event dispatch, the event pump.
// Included only by 3d/ogl.
#pragma once

#include "ogl_tk.h"
#include "x11_rec.h"

enum { AUX_NB_TOUCHES = 200, AUX_NB_SOURIS = 20 };
enum { AUX_MOUSEDOWN = 16, AUX_MOUSEUP = 32, AUX_MOUSELOC = 64 };

struct _AUX_EVENTREC {
    GLint event;    // 16 press, 32 release, 64 motion
    GLint data[4];  // x, y (window-layer pixels of the event's window), unset, button status
};

typedef void (*AUX_FUNC)(void);
typedef void (*AUX_FUNC_TAILLE)(int width, int height);
typedef void (*AUX_FUNC_FEN)(int nofen);
typedef void (*AUX_FUNC_SOURIS)(_AUX_EVENTREC* ev);

struct TOUCHE {
    int carac;
    AUX_FUNC caracFonction;
};

struct SOURIS {
    int mouseField;  // button mask 1, 2 or 4
    AUX_FUNC_SOURIS MouseFunc;
};

// Bindings stay in the order they were made until the slot is closed.
struct ETAT_FEN_OGL {
    AUX_FUNC displayFunc;
    AUX_FUNC idleFunc;
    AUX_FUNC closeFunc;
    AUX_FUNC_TAILLE exposeFunc;
    AUX_FUNC_TAILLE reshapeFunc;
    AUX_FUNC_FEN resizeFunc;
    TOUCHE tableTouche[AUX_NB_TOUCHES];
    int nbCaracTable;
    SOURIS mouseDownTable[AUX_NB_SOURIS];
    SOURIS mouseUpTable[AUX_NB_SOURIS];
    SOURIS mouseLocTable[AUX_NB_SOURIS];
    int mouseDownTableCount, mouseUpTableCount, mouseLocTableCount;
    GLint liste_etat;
    GLint liste_lumiere;
    GLboolean projection_valide;
};

extern ETAT_FEN_OGL etat_fen[TK_NB_FEN];

void auxDisplayFunc(int nofen, AUX_FUNC f);
void auxIdleFunc(int nofen, AUX_FUNC f);
void auxCloseFunc(int nofen, AUX_FUNC f);
void auxExposeFunc(int nofen, AUX_FUNC_TAILLE f);
void auxReshapeFunc(int nofen, AUX_FUNC_TAILLE f);
void auxResizeFunc(int nofen, AUX_FUNC_FEN f);
int auxKeyFunc(int nofen, int key, AUX_FUNC f);
int auxMouseFunc(int nofen, int button, int mode, AUX_FUNC_SOURIS f);

int auxOpenWindow(int nofen, GLenum mask, int x, int y, int width, int height, const char* title);
int auxCloseWindow(int nofen);
void auxAffiche(int nofen);
void auxReshape(int nofen);
void auxTraiteEvenements(int nofen, AUX_FUNC f);
int auxReafficheFenetre(int nofen);
int auxGereActionOpengl(_GRX_EVENEMENT* evt);

int auxContexteExiste(int nofen);
int auxSetContexteCourant(int nofen);
int auxSetContextePartage(void);
GLenum auxGetDisplayMode(int nofen);
int auxSwapBuffers(int nofen);
int auxTestFenetreOpengl(int nofen_sys);
int auxTestFenetreOpenGL_special(int nofen);
int auxAffecteCurseurOpenGL(int nofen);
GLint auxGetListeEtat(int nofen);
GLint auxGetListeLumiere(int nofen);
void auxSetProjection(int nofen, int boo);
int auxGetProjection(int nofen);
void auxGetMouseLoc(int nofen, int* x, int* y);
int auxGetOffsetEcran(void);
