// Services of the file commands until their families are written: the framing of a window and
// the top and left views.
#pragma once

// Frames a window on the whole drawing (the extent of the valid elements' coordinates).
int cadrage_fenetre(int fen, double* xmin, double* xmax, double* ymin, double* ymax);

// The top and left views: created as a work plane number that a test's script gives
// (script_interim_etat), 0 without one; the call is noted in the journal.
int cree_vuedessus(void);
int cree_vuegauche(void);
