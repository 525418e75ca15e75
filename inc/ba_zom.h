// Zoom, pan, framing, scale and memorised zooms of the graphic windows, and the zoom memory.
#pragma once

// Error numbers of the zoom commands.
#define ERR_CADRE_NOMME 256
#define ERR_PLAN_ZOOM 117
#define ERR_ECHELLE_NEGATIVE 365

// Commands (function code, window) -> next function code; the _general bodies also give in *fge
// istate[IS_NB_FENETRES] on entry, then the window acted on (0: all).
int zoom(int nofo, int fen);
int zoom_general(int nofo, int fen, int* fge);
int zoomm(int nofo, int fen);
int zoomm_general(int nofo, int fen, int* fge);
int zoomp(int nofo, int fen);
int zoomp_general(int nofo, int fen, int* fge);
int cadrage(int nofo, int fen);
int cadrage_general(int nofo, int fen, int* fge);
int panoramique(int nofo, int fen);
int panoramique_general(int nofo, int fen, int* fge);
int original(int nofo, int fen);
int original_general(int nofo, int fen, int* fge);
int zoommemo(int nofo, int fen);
int zoompetit(int nofo, int fen);
int zoompetit_general(int nofo, int fen, int* fge);
int zoomgrand(int nofo, int fen);
int zoomgrand_general(int nofo, int fen, int* fge);
int echellefen(int nofo, int fen);

// Window fen shows the rectangle (corners in any order); nothing when both sides are within
// tolC; 0.
int fenetre(int fen, double xfg, double xfd, double yfb, double yfh);
// Window fen shows its present extent divided by |fzoom| around (xc, yc); nothing when |fzoom|
// is within tolmC or a half extent would not exceed tolC; 0.
int stretching(int fen, double xc, double yc, double fzoom);
// Frames window f on its contents with margins and memorises it: 1; 0 with the extent unchanged
// when it shows nothing. The box comes back in the four doubles.
int cadrage_fenetre(int f, double* xmin, double* ymin, double* xmax, double* ymax);

// Records the present extent of window fen in its zoom memory; 0.
int memozoom(int fen);
