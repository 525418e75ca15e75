// Drawing of dimension elements (types 20 to 25) from their canonical forms: tab_bit the two
// tolerance heights (percent), frame kind, the two extremity marks, neutral colour and filling;
// segments (x0, y0, x1, y1) and arcs (start, end, centre) in the plane; tab_pnt plane points
// (text base start, top-right, base end, frame corners 3 to 5, mark positions 6 and 7, the
// direction at the first mark 8, tolerance origins 9 and 10, the direction at the second mark
// 11 when present); tab_reel the plane height, the text slant and the arrow size; the text
// (80 characters) and the two tolerance texts (20 each). Every operation returns 0.
#pragma once

int trace_cote(int proj, double* cadre, int elt, int fen);
// A dimension given by its arrays in window fen and the windows that show it.
int plcote(int fen, int plane, double* fca, char* font, int nb_seg, double* tab_seg, int nb_arc, double* tab_arc,
           int nb_pnt, double* tab_pnt, double* tab_reel, unsigned char* tab_bit, char* text, char (*tol)[20]);
// In window fen alone, the text points scaled for the window's scale first.
int trace_cote_fct_echelle(int proj, double* cadre, double* fca, char* font, unsigned char* tab_bit, int nb_seg,
                           double* tab_seg, int nb_arc, double* tab_arc, int nb_pnt, double* tab_pnt,
                           double* tab_reel, char* text, char (*tol)[20], int fen);
int trace_cote_glb(int proj, double* cadre, double* fca, char* font, unsigned char* tab_bit, int nb_seg,
                   double* tab_seg, int nb_arc, double* tab_arc, int nb_pnt, double* tab_pnt, double* tab_reel,
                   char* text, char (*tol)[20], int fen);
// The text, its tolerances and its frame; force draws the text whatever its size, skip never.
int pltextecote(int proj, double* cadre, int neutral_mode, int force, int skip, char* font, double* tab_pnt,
                double* tab_reel, unsigned char* tab_bit, char* text, char (*tol)[20], int fen);
// One extremity mark of that kind at P along (ux, uy) times f; s the dimension's arrow size.
int plextremcote(int kind, int proj, double* cadre, double z, double* P, double ux, double uy, double f, double s);
// An arrow of 8 degree flanks and length s pointing at P from along (ux, uy); 1.
int plflechec(int proj, double* cadre, double z, double* P, double ux, double uy, double s, int closed, int filled);
// A slash through P of length s at type degrees (45, -45 or 90) to (ux, uy).
int plslasch(int proj, double* cadre, double z, double* P, double ux, double uy, double s, int type);
// A square of side s centred on P, its edges along the plane axes.
int plcarre(int proj, double* cadre, double z, double* P, double s);
