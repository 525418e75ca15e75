// Names shared inside zvgfx, and the services of other families and libraries that it calls.
#pragma once

#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_fon.h"
#include "io_fmn_derou.h"
#include "x11_rec.h"

#include <cstddef>

#ifndef GX_INTERNE
#define GX_INTERNE __attribute__((visibility("hidden")))
#endif

// Height of the active window of the window layer (its y axis points down).
GX_INTERNE int hauteur_active(void);

int gfx_buffer_flush(void);

// The icon file of a menu button, as it is made: a leading "@" blanked, trimmed, joined to the
// window layer's icon directory.
GX_INTERNE void fichier_icone(const char* nom, char* chemin, size_t taille);

// Panels, menu windows, the band and the function-code source, as the highlighting uses them.
int change_etat_un_item_fonction(int nofo, int etat);
int supprime_panels_sauf_un(int nofo);
int allumefctm_liste(int nofo, int couleur);
int fonc_etat_c(int code);

// The information band's fields (nobou < 0: absent), the input characteristics.
extern GRX_ZONE_INFO Zone_info;
void init_caracs_entree(void);

// The window layer's event record of the event being handled.
extern _GRX_EVENEMENT evt_global;

// Label settings of the text drawing.
extern double hauteurlabel, largeurlabel, cosinuslabel, sinuslabel, slantlabel;
extern int mirorlabel, filllabel;
extern double extentslabel[256];

// Plot writer.
int is_plt_ok(void);
int getplotdim(int* x0, int* y0, int* x1, int* y1);
double getplotstep(void);
int getplotnbpen(void);
int getplotpalette(void);
int getplotwidth(void);
void plt_trace_point(GRX_POINT);
void plt_trace_segment(GRX_SEGMENT);
void plt_trace_polyline(GRX_POLY);
void plt_trace_rectangle(GRX_RECTANGLE);
void plt_trace_arc(GRX_ARC);
void plt_remplit_rectangle(GRX_RECTANGLE);
void plt_remplit_arc(GRX_ARC);
void plt_remplit_polygone(GRX_POLY);
void plt_remplit_triangle(GRX_POLY);
void plt_trace_texte(GRX_TEXTE);
void plt_stretch_image(unsigned char* image, unsigned char* second, int l, int h, int x, int y, int dl, int dh);

// Model extent in a window's view and redrawing (base library).
int boite_englobante_extrema(int n, double* xmin, double* ymin, double* xmax, double* ymax);
int redessine_c(int n, int mode);

// Display switches of a window (base library) and its OpenGL companion.
int in_visugel(int code, int n);
int in_visugei(int code, int n);
int in_visudim(int code, int n);
int in_visuclf(int code, int n);
int in_visuaxe(int code, int n);
int ogl_open_fenetre_opengl(int n);
int ogl_close_fenetre_opengl(int n);
