// Interactive pickers: the picker functions chosen by number through the dispatcher and the
// projection helpers that turn points of a work plane into pixels of a window.
#pragma once

// Pickers the dispatcher chooses by number: (first points, second points, count).
int mire_arc3d(double* p1, double* p2, int nombre);
int mire_blo3d(double* p1, double* p2, int nombre);
int mire_man3d(double* p1, double* p2, int nombre);
int mire_seg3d(double* p1, double* p2, int nombre);
int mireb3d(double* p1, double* p2, int nombre);
int mirec3d(double* p1, double* p2, int nombre);
int mirecot(double* p1, double* p2, int nombre);
int mirem3d(double* p1, double* p2, int nombre);
int mirep3d(double* p1, double* p2, int nombre);
int miret3d(double* p1, double* p2, int nombre);
int miretex(double* p1, double* p2, int nombre);
int mireco3d1(double* p1, double* p2, int nombre);
int mireco3d2(double* p1, double* p2, int nombre);
int mirecom1(double* p1, double* p2, int nombre);
int mirecom2(double* p1, double* p2, int nombre);
int mirecom3(double* p1, double* p2, int nombre);

// Pixels in the current window of point pt of plane plane_from, seen in plane plane_to. pt is
// projected in place (it holds view coordinates afterwards). Always 0.
int retour_pixel(int plane_from, int plane_to, double* pt, double* px, double* py);
// Pixels in window fen (the current window) of point pt of work plane plane, through the view
// matrix of that window; pt is projected in place. Always 0.
int retour_pixel_fen_forcee(int fen, int plane, double* pt, double* px, double* py);
// box = (xmin, ymin, zmin, xmax, ymax, zmax) in plane; pts (12 doubles) takes the corners at
// zmin seen in window fen: 4 corners, 2 (a segment Q0-Q1) when seen edge-on, 0 when flat or the
// window cannot show the plane.
int cadre_englobant_fen_forcee(int fen, int plane, double* box, double* pts);
// The same for the eight corners of the box (24 doubles): 8, 4 (the visible face Q0 to Q3), 2 or 0.
int boite_englobante_fen_forcee(int fen, int plane, double* box, double* pts);

struct COURBE;
struct CARREAU;

// What the curve-through-points command hands the curve pickers (193 to 195, 218) through
// `ptr` of the picker record: its pole array (3 doubles a point, room for n + 1 points, the
// cursor pole written at index n), its knots, the points picked so far, the knot count and the
// degree of the curve of the n + 1 poles.
struct MIRE_POINTS_COURBE {
    double* poles;
    double* noeuds;
    int n;
    int nbnoeuds;
    int degre;
};
// The pole-dragging pickers take the preview copy through `ptr`: a COURBE for 219, a CARREAU
// for 220; the pole index in e1[1].
