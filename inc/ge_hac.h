// Hatch drawing: the pattern of a hatch element (lines, colour fill, repeated character)
// generated from its parameters and clipped to its contour, into a graphic window (fl >= 0), the
// active panel button (-1) or the DWG export (-2).
#pragma once

// 2 when element n has no hatch record or is not of type 41, else dessin_hachure_direct's result.
int dessin_hachure(int fl, int n);
// Kind 0 lines, 1 colour fill, 2 characters; any other kind 2. A null rEncadrant is computed
// from the contour (2 for fewer than 3 points). The drawing function's result.
int dessin_hachure_direct(int fl, int type_hachure, double* rEncadrant, double* ptoff,
                          double pas_hachure, double angle_hachure, double taille_char,
                          char no_char, char* nom_fonte, int numplan, int nbpt, double* contour);
// The drawers of each kind and their steps serve the hatch drawing only (hidden in the library).
#define GE_HAC_INTERNE __attribute__((visibility("hidden")))

// 0 drawn; -1 box outside the window; 1 bad contour, a pitch not above tolC or a line with
// more than 1000 crossings; 2 no memory.
GE_HAC_INTERNE int dessin_hachure_ligne(double* contour, int nbpts, double* rEncadrant, int numplan,
                         double* ptref, double angle_deg, double pas, int fen);
// 0 drawn; -1 nothing visible; 1 bad contour; 2 no memory.
GE_HAC_INTERNE int dessin_hachure_couleur(double* contour, int nbpts, double* rEncadrant, int numplan, int fen);
// 1 bad contour or a size not above tolC; 2 no strokes or no memory; otherwise the error word
// of the projection test (0 when none).
GE_HAC_INTERNE int dessin_hachure_text(double* contour, int nbpts, double* rEncadrant, int numplan,
                        double* ptref, double angle, char car, double taille, int fen);

// One hatch line through pt1 and pt2 against the contour's edges, drawn in output mode bou
// (0 window, 1 button, 2 DWG), projected when proj is set; 0, or 1 beyond 1000 crossings.
GE_HAC_INTERNE int dessin_hachure_une_ligne(double* contour, int edges, int numplan, double* rect,
                                            int pente, double* pt1, double* pt2, int proj, int bou);
// Sorts the crossings of the buffer (by y when pente is set, else by x) and drops double points
// and touching pieces; edges is the contour's edge count.
GE_HAC_INTERNE void tripthach(double* contour, int edges, double* rContour, int pente);

// Writes the box (xmin, ymin, zmin, xmax, ymax, zmax) of n points; 1 without writing when box
// is null or n < 3, else 0.
int calcul_rectangle_englobant_hachure(double* pts, int n, double* box);
