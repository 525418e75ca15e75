// Names shared inside zvgfx, and the services of other families and libraries that it calls.
#pragma once

#include "ba_sta.h"

#include "gr_fen.h"
#include "gr_fon.h"
#include "gr_plt.h"
#include "x11_rec.h"

#ifndef GX_INTERNE
#define GX_INTERNE __attribute__((visibility("hidden")))
#endif

// Height of the active window of the window layer (its y axis points down).
GX_INTERNE int hauteur_active(void);

// Window decorations: switches and the toggle-box column.
extern signed char Bgi, Bscroll, Btitre, Bbord;
void cree_boutons_fenetre(int n, int sys);
void supprime_boutons_fenetre(int n);
void cache_boutons_fenetre(int n);
int test_presence_scroll(void);
void init_boutons_fenetres(void);
int gfx_buffer_flush(void);

// Working windows in display order, 1 .. istate[5]; their layout.
int cree_desfenetres_pleines(int* nombre, int* numeros);
int close_fenetre_graphique(int n);
int test_fenetre_speciale(int n);

// Panels, menu windows, the band and the function-code source, as the highlighting uses them.
int change_etat_un_item_fonction(int nofo, int etat);
int supprime_panels_sauf_un(int nofo);
int recup_bouton_menu_derou(int nofo, int* nombre, int* boutons, char noms[][256]);
int allumefctm_liste(int nofo, int couleur);
int fonc_etat_c(int code);

// The information band's fields (nobou < 0: absent), the input characteristics, pull-down labels.
extern GRX_ZONE_INFO Zone_info;
void init_caracs_entree(void);
int recup_info_bouton_menu_derou(int nofo, char* texte);

// The window layer's event record of the event being handled.
extern _GRX_EVENEMENT evt_global;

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
