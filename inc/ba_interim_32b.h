// Services of the file commands until their families are written: the framing of a window.
#pragma once

// Frames a window on the whole drawing (the extent of the valid elements' coordinates).
int cadrage_fenetre(int fen, double* xmin, double* xmax, double* ymin, double* ymax);

