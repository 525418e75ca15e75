// What the picker families share inside the library: the preambles, the snap and write-back,
// and the blocks of the line modes.
#pragma once

#define MI_INTERNE __attribute__((visibility("hidden")))

// One call of a picker in a work plane: w the plane of the figure, k the coordinate kind of
// the grid and the display, P the cursor carried onto plane w.
struct MireCtx {
    int fen = 0;
    int w = 0;
    int k = 0;
    int courante = 0;
    double X = 0, Y = 0;
    double P[3] = {0, 0, 0};
};

// The exclusive-or attributes every picker call starts with.
MI_INTERNE void attributs_mire();
// Plane w and kind k of a 3D picker (off is 100 with polar coordinates, or the given value).
MI_INTERNE void prepare_mire_3d(MireCtx& c, int fen, int off_polaire = 100);
// Selects fen, converts the cursor, P = (X, Y, z) projected onto plane w. False (the remembered
// window selected again) when the window cannot show the plane; fen must be 1 or more.
MI_INTERNE bool projette_mire_3d(MireCtx& c, double x, double y, double z);
MI_INTERNE void fin_mire(const MireCtx& c);
// Grid snap of (px, py) and its display in mode m.
MI_INTERNE void affiche_mire(int k, int m, double* px, double* py);
// Writes the pixels of p (a copy is projected) into x, y.
MI_INTERNE void retour_mire(const MireCtx& c, const double* p, double* x, double* y);
// The pair (q, p) turned about q by the angular grid when it is on and the grid is not.
MI_INTERNE void angulaire_mire(int fen, double* q, double* p);
// The segment a b (3 doubles each) in plane c.w, in window c.fen and the windows showing it.
MI_INTERNE void trace_segment_mire(const MireCtx& c, const double* a, const double* b);
// Circle and arc drawing with the finer curve precision of the pickers.
MI_INTERNE void trace_cercle_mire(int kind, int fen, int w, double* data, char* text);
// The fixed-length block of line mode 1 or 2 at s along u (sens -1 lays it backwards); drawn
// unless mode 2 has no block name.
MI_INTERNE void trace_bloc_fixe(int fen, int w, int mode, const double* s, const double* u, double sens);
// The block of the first kind whose base is the segment seg (6 doubles).
MI_INTERNE void trace_bloc_segment(int fen, int w, const double* seg);
