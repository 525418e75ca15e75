// Graphic window table: numbered windows, their window-layer windows, pixel bounds, user
// extents and scales, and the current window.
#pragma once

#include "x11_rec.h"

// Window numbers: 0 the whole device, 1 .. 17 graphic windows (17 the work window), -1 .. -7
// auxiliary windows. Per-window slots are number + 7.
#define NB_SLOTS_FEN 25
#define DECALAGE_FEN 7
#define NB_FEN_UTIL 18
#define FEN_TRAVAIL 17
// An auxiliary window that is not open; also what open_fenetre_negative gives when it opens
// nothing, so that a caller's "not open" test catches the failure.
#define FEN_NON_OUVERTE 25

extern int Nof;

int get_fenflag(int n);
void put_fenflag(int n, int v);
int get_xfen_g(int n);
int get_xfen_d(int n);
int get_yfen_h(int n);
int get_yfen_b(int n);
void put_xfen_g(int n, int v);
void put_xfen_d(int n, int v);
void put_yfen_h(int n, int v);
void put_yfen_b(int n, int v);
// Height in pixels of the band that the window-frame pickers leave at the bottom of a frame.
extern int hautcase;
double get_xut_min(int n);
double get_yut_min(int n);
double get_xut_max(int n);
double get_yut_max(int n);
double get_xutsys(int n);
double get_yutsys(int n);
void put_xut_min(int n, double d);
void put_yut_min(int n, double d);
void put_xut_max(int n, double d);
void put_yut_max(int n, double d);
void put_xutsys(int n, double d);
void put_yutsys(int n, double d);
int get_nofen_systeme(int n);
void put_nofen_systeme(int n, int sys);
int recup_type_fenetre(int n);
int get_fenetre(void);

int get_nofen_zor(int sys);
void select_fenetre_gfx(int n);
void init_param_fenetre(void);
void init_tout_fenflag(void);
// Rectangles in screen pixels, origin at the bottom left. The window number, or -1.
int open_fenetre(int x1, int x2, int y1, int y2);
int open_fenetre_gdao(int x1, int x2, int y1, int y2);
// The auxiliary window's number, or FEN_NON_OUVERTE. Title and message are copied, cut at
// 79 characters; the caller's strings are left alone.
int open_fenetre_negative(int x1, int x2, int y1, int y2, int type, int attrib, int fond, int trace,
                          const char* titre, const char* message, int curseur);
void close_fenetre(int n);
int is_fenetre_gdao(int n);
void setscale(double xmin, double xmax, double ymin, double ymax);
void systouser(double x, double y, double* xu, double* yu);
void usertosys(double xu, double yu, double* x, double* y);
// Window n's pixel bounds and user extent in one read: usertosys in window n gives
// xfen_g + (xu - xut_min) * xutsys and yfen_b + (yu - yut_min) * yutsys. False for a number
// without a user extent.
struct VUE_FENETRE {
    int xfen_g, xfen_d, yfen_b, yfen_h;
    double xut_min, yut_min, xutsys, yutsys;
};
bool lit_vue_fenetre(int n, VUE_FENETRE* v);
int autorise_sauvegarde_auto(int n);
int supprime_sauvegarde_auto(int n);
int sauve_fenetre(int n);
int restore_fenetre(int n);
void sauve_toutes_fen_graph(void);
int deplace_fenetre_graphique(int n, int x, int y);
int change_taille_fenetre_graphique(int n, int largeur, int hauteur);
int reaffiche_fenetre_graphique(int n);
int recup_taille_fenetre_graphique(int n, int* largeur, int* hauteur);
int recup_position_fenetre_graphique(int n, int* x, int* y);
int libere_box_sous_fen(void);
int sauve_box_sous_fen(int);
int restore_box_sous_fen(int);
int pixel_size_window(int x1, int x2, int x3, int x4);
int pixel_save_window(int x1, int x2, int x3, int x4, unsigned char* tampon);
int pixel_restore_window(int x1, int x2, int x3, int x4, unsigned char* tampon);

// Window selection, cursor, working-window start-up and scrolling.
void select_fenetre(int n);
int change_curseur_graphique(int forme);
int init_menu_fenetres(void);
int close_menu_fenetres(void);
void remet_a_jour_taille_fenetre(int n);
int redess_fen_graph(int n);
int affichecommande(void);
int trace_environnement(void);
int traite_scroll_fenetre(int n);
// 1 when ev moved a scroll bar of a working window and its view was panned, else 0.
int gere_actions_scroll_fenetres(_GRX_EVENEMENT ev);
