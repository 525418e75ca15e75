// Services of the geometric calculation and of the drawing of geometric elements that the element
// display calls; interim bodies, declared here until the geometry library has its own headers.
#pragma once

// Non-zero when the piece meets the frame: code 1 a point (within tolmC), 2 a segment.
int elt_int_cadre(double* frame, int code, double* piece);
// The piece clipped to the frame, points as x, y, z triples in out: codes 1, 30 a point (1 or 0);
// 2, 5, 38, 1011, 1012 a segment or line (1 with the two ends, or 0); 3, 6, 8, 1013 an arc or
// circle (-1 wholly inside, 0 outside, else the number of visible arcs, the first in out).
int elt_int_cadrev(double* frame, int code, double* piece, double* out);
int cal_max_min(int type, double* pts, double* xmin, double* ymin, double* xmax, double* ymax);
int cal_max_min_elt_helice(int type, double* pts, double coef0, double coef1, double* xmin, double* ymin,
                           double* zmin, double* xmax, double* ymax, double* zmax);
int elt_filtre(int fen, int elt, int zero);
int recherche_cote(int fen, int proj, int mask, int triext, double* pt, double dmini, int* extre, int elt);
int recherche_bloc(int proj, int mask, int triext, double* pt, double dmini, int* extre, int elt);
int recherche_bloc_grp(int proj, int mask, int triext, double* pt, double dmini, int* extre, int member,
                       int group);
// 1 when pt lies inside or on the closed contour of n points (last = first) with box frame
// (x min, y min, z min, x max, y max, z max).
int PtInOnRgn(double* pt, double* pts, int n, double* frame);
int trace_texte_glb(double* box, char* text);
int plgeo_matcalculee_c(int first, int window, int mode, int valid, double* frame, int colour);
