// Drawing of the geometric elements in the graphic windows: dispatch, display cache, attributes.
#pragma once

#include "gr_gfx.h"

struct GRX_TRACES;

// Projection mode of a drawing: 0 the window's own plane, 20 developed plane (devproj_3d),
// any other value projected with proj_3d through the frame the validity test has set.

// Draws element elt in every window that shows it (window 0: every window that is not
// independent; a named independent window as well); a and b carry nothing. 0.
int pleltgeo_c(int fen, int elt, int a, int b);
// Draws every element of window fen: cache-only c0, speed 2 = quick (one 0.1 s slice), seed of
// the projection mode, the window's exact frame, colour filter (-1 all). 0.
int plgeo_matcalculee_c(int c0, int fen, int vitesse, int mode, double* cadre, int couleur);
// The window's last complete pass over its elements is kept as the primitives it sent, and sent
// again in batches while the elements, the window's view and filters and the state are as they
// were: its count of device segments, or -1 when no pass is kept for the window.
long segments_passe_gardee(int fen);
// The kept pass itself, or nullptr.
const GRX_TRACES* passe_gardee(int fen);
int plgeo_c(int fen, int vitesse);
int trace_elt_geo(int c0, int fen, int elt, double* cadre, int mode, int couleur);
// Pixel vertices of the element's cached polylines for window fen (at most limite polylines,
// 0 all): 1 with the pixel flag set, 0 when the element has no record.
int charge_direct(int zero, int mode, int limite, double* cadre, int elt, int fen);
int trace_direct_geo(int limite, int elt, int fen);
// Drawing attributes of the element (membre -1) or of a group member.
void init_attribut_tracer_elt(int membre, int elt);
int affiche_extremite_elt(int mode, double* extrema, int fen, int plan, int elt);
int affiche_extremite_cou(int mode, int type, int fen, int plan, int elt);
int affiche_extremite_pol(int mode, int nb, double* pts, int fen, int plan, int elt);
// Edges of two ints each: offsets in doubles of the x of each end in coords. 0, or the break key
// (1 Escape, 5 '+') that stopped the drawing.
int plpolyedre_simple(int mode, double* cadre, int nb_aretes, int32_t* aretes, double* coords);
// Loose geometry of the plane in window fen and the windows drawn with it: a polygon or hatching
// of n points (three doubles each), a polyhedron of edges (vertex number pairs); 0.
int plpolygone(int nombre, int fen, int plan, double* points);
int plhachure(int nombre, int fen, int plan, double* valeurs);
int plpolyedre(int fen, int plan, int32_t* aretes, double* sommets, int nb_aretes);
// Polyhedron element (type 80): 0, or 1 when stopped by Escape.
int plpol_3d(int mode, double* cadre, int elt, int type, int fen);
