// Region toolkit of the hatch drawing: point equality, line crossings with their position codes,
// point and box against a closed contour, and the clipping of a polygon to a rectangle.
// Points are three doubles of which only x and y are tested; a box is xmin, ymin, zmin, xmax,
// ymax, zmax (inclusive); a contour of n points is closed (last = first) and has n - 1 edges.
#pragma once

// 1 when the two points agree within tolC in x and in y, else 0.
int equalpt(double* pa, double* pb);
// The crossing of line p1 p2 with line p3 p4 into out[0], out[1]; always 0. *fl: 0 on neither
// segment, 1 strictly inside the first only, 10 on the second (ends included) but not strictly
// inside the first, 11 both, 98 the same line, 99 parallel or beyond infiniC (out untouched).
int intdroit(double* p1, double* p2, double* p3, double* p4, double* out, int* fl);
// 1 when pt lies inside the closed contour las of nbseg points (box rContour) or within tolC of
// it, else 0.
int PtInOnRgn(double* pt, double* las, int nbseg, double* rContour);
// 1 the cell box lies inside the contour, 0 outside, -1 the contour crosses the cell.
int RectInRgn(double* rCellule, double* ptsContour, int nbpts, double* rContour);
// Clips the closed polygon to the rectangle rect (xmin, ymin, xmax, ymax) into a new array
// *ptclip of *nballoue points: the number of points (> 3) of the closed result; -1 when 3 points
// or fewer remain (the array is the caller's: it frees *nballoue x 24 bytes); -2 when memory is
// short (nothing is handed out: *ptclip null, *nballoue 0).
int clip_contour(double* ptsContour, int nbpts, double* rect, double** ptclip, int* nballoue);
// Grows *ptclip by 10 points (24 bytes each); 0, or 1 when the reallocation fails, the old block
// and its capacity then kept.
int agrandir_tableau(double** ptclip, int* nballoue);
