// Element display: drawing primitives and grids, element drawing in 3D, axes, marks and labels,
// the element and window redraw, the pick test of one element, the framing and the zoom memory.
#pragma once

#include <functional>

#include "ba_att.h"
#include "ba_dra.h"
#include "ba_fil.h"

#include "bd_glo.h"

// Arcs and figures in user coordinates of the current window. An arc is nine doubles: start,
// end, centre (mode 1: a point the arc passes through). The frame is x min, y min, x max, y max:
// a chord is drawn whole when it meets it. 1, or 0 when nothing could be drawn (no circle
// through three points, no memory).
int plar(int mode, int proj, double* frame, int clip, double* arc);
int plarc(int proj, double* frame, int clip, double* arc);
int plarc3pts(int proj, double* frame, int clip, double* arc);
int plcercle(int proj, double* frame, int clip, double* arc);
// Ellipse: major axis end, minor axis end, centre.
int plellipse(int proj, double* frame, double* ellipse);
// Swept paths: start, end (and centre x, y), the disc radius in the ninth double.
int plsul(int proj, double* frame, int clip, double* sweep);
int plsuc(int proj, double* frame, int clip, double* sweep);
int plre(double x0, double y0, double x1, double y1, double x2, double y2);
int plob(double x0, double y0, double x1, double y1, double x2, double y2);
int plfra(double x, double y, double r, double e, int window);
int plch(double x, double y, double width, double height, char* text);
int plch_pix(double x, double y, int width, int height, char* text);
int trace_grille_quelconque(int proj, double* frame, double* origin, int polar, int unbounded, double step1,
                            double step2, int i1, int i2, int j1, int j2);
int trace_grille(int polar, double step, double ox, double oy, double angle, double xmin, double ymin, double xmax,
                 double ymax);
int trace_grille_cartesienne_quelconque(double* origin, double* vectors, int nrows, int ncols, int phase1,
                                        int phase2);

// Every open window that may show a drawing of the plane, back to front: a window other than the
// one given takes it only when it is not independent and not in single-window mode; trace gets
// the window, its projection and its frame. The given window is selected again after the walk.
int parcours_fenetres(int fenetre, int plan, bool developpe, const std::function<void(int, int, double*)>& trace);

// One element of the given type and geometry in window; 0.
int plelt_3d(int proj, int clip, double* frame, double* obj, char* name, int type, int count, int window, char* text,
             int flag1, int flag2);
int trace_elt(double* obj, char* name, int type, int colour, int window, int unused, char* text, int flag1,
              int flag2);
int plpoly_mat(int proj, double* unused, double* points, int n, MTXCONV placement, int window);

// Axes, grids, marks and labels.
extern const int base_couleur_dra;
int trace_axe_c(int window, int plane, int unused, double* frame);
int trace_axe_uni_c(int window, int code, double* segment, double size);
int trace_maison(int window, double* points);
int trace_oriaxe_c(int window, int flag, double* frame);
int trace_axes_plans(int window, int plane);
int raj_tracer_axe(int window, int old_plane, int new_plane);
int trace_grille_axe(int window, int plane, int unused, double* frame, int kind, int polar, double step1,
                     double step2);
double traite_pas(double value, double step);
int plinter_3d(int symbol, int window, int plane, double* point);
int plfl_3d(int window, int plane, double* point, double* direction, int kind);
int plvecteur_3d(int window, int plane, double* point, double* vector);
int pltexte_repere(int flag, double x, double y, char* text, int window);
int plrepere_3d(int window, int plane, double* origin, int cx, int cy, int cz, int mark);
int plnoplan_3d(int window, int plane, double* point);
int trace_triedre_3d(int window, int plane, double* origin, double* axes);
int plcoincidence_3d(int window, int plane_a, int plane_b, double* point_a, double* point_b);
int plchaine(int window, int plane, double* point, double height, double pitch, char* text);
int determine_segment_boite(double* box, double* points, int* counts, int* polylines);
int plcadre_englobant(int window, int plane, double* box);
int calcul_cadran_label(double x0, double y0, double x1, double y1);
int pllabel(int window, double x, double y, double dx, double dy, char* text, int frame_colour);

// Redraw.
int plelement(int type, int window, int plane, double* data, char* text);
int redessine_c(int window, int mode);
int redessine_toutes_fenetres(void);
// What the profile input drew lit (the chain, its end marks and direction arrow) lies over the
// drawing until the windows are drawn again: the input notes it, the dispatcher redraws once the
// command is over, unless the command drew all the windows itself after it; 1 when drawn.
int note_profil_trace(void);
int redessine_si_profil_trace(void);
int plall_c(int window, int mode);
// The same contents drawn in passes of one colour each, for a plot; 0.
int plall_color_c(int window, int mode);

// Pick test of one element: 1 hit (detail in *extre), 0 miss.
int recherche_3d(int fen, int mask, int proj, int icyc, int iscyc, int itab, int itype, int typbdd, int triext,
                 double xcour, double ycour, double dmini, int* extre, int* sortie);

// Framing.
int cadrage_complet_3d(double* pcadre, int fen, int inddep);
int cadrage_automatique(double* xmin, double* ymin, double* xmax, double* ymax, int fen, int inddep);
int cadrage_c(double* xmin, double* ymin, double* xmax, double* ymax, int fen);
int cadrage1usi_c(double* xmin, double* ymin, double* xmax, double* ymax, int fen, int inddep);
int boite_englobante_globale(void);
int boite_englobante_extrema(int fen, double* xmini, double* ymini, double* xmaxi, double* ymaxi);
int traite_fen(void);

// Records the present extent of window fen in its zoom memory; 0.
int memozoom(int fen);
