// The selection, deletion, depth and visibility commands (each takes the function code and an
// unused window, and returns the next function code), and the inversion of visibility.
#pragma once

int select_elt(int nofo, int fen);
int select_tout(int nofo, int fen);
int annule_select(int nofo, int fen);
int supgeom(int nofo, int fen);
int profondeurgeom(int nofo, int fen);
int visible_invisible(int nofo, int fen);
int suptout(int nofo, int fen);
// Shows every hidden element of the piece and hides every shown one (axes of planes excepted),
// then redraws every window. 0.
int inverse_visible_invisible(void);
