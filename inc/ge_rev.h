// Drawing of shapes of revolution about the x axis of the element plane: raw-stock contours and
// the surfaces swept by points, segments and arcs.
#pragma once

// Raw-stock element elt (type 3001) in window fen: the half-profile and its mirror in plan, the
// display-cache polylines when projected. 1 when drawn, 0 without contour or cache record (or
// with a non-zero flag).
int plrevolution(int zero, int proj, double* cadre, int elt, int fen);
// The surface swept by an element (1 point; 2, 1011, 1012 segment; 3, 1013 arc) turning a full
// turn about the x axis; 0.
int plelt_revolution(int type, double* pts, int fen, double* cadre, int proj, char* nom);
// Widens the box by that surface, projected through the current frame; 0.
int cal_max_min_elt_revolution(int type, double* pts, double* xmin, double* ymin, double* zmin, double* xmax,
                               double* ymax, double* zmax);
// Mode 0 draws, mode 1 widens the box by every point that would be drawn; 0.
int traite_revolution_pnt(int mode, double* pts, int fen, double* cadre, int proj, char* nom, double* xmin,
                          double* ymin, double* zmin, double* xmax, double* ymax, double* zmax);
int traite_revolution_seg(int mode, double* pts, int fen, double* cadre, int proj, char* nom, double* xmin,
                          double* ymin, double* zmin, double* xmax, double* ymax, double* zmax);
int traite_revolution_arc(int mode, double* pts, int fen, double* cadre, int proj, char* nom, double* xmin,
                          double* ymin, double* zmin, double* xmax, double* ymax, double* zmax);
