// X-side state and widget calls of the window layer; included only by 3d/x11 and 3d/ogl.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <Xm/Xm.h>

#include "zvx11.h"

// Shared X state of the layer (the OpenGL display reads it and swaps the visual for a while).
extern Display* x11_disp;
extern XtAppContext contexte;
extern Visual* x11_vis;
extern Colormap x11_cmap;
extern XmFontList fontlist;
extern XFontStruct* fontstruct;
extern XVisualInfo vtemp;
extern int dec_red, dec_green, dec_blue;
extern int nbr_xpel_crt, nbr_ypel_crt;

// Window base tables indexed by slot (the widget and record tables stay private).
extern int MAXOBJETFEN;
extern GRX_SAUVE_ZONE* sauve_zone;
extern int* old_lar;
extern int* old_hau;
extern int* largeur_fen;
extern int* hauteur_fen;
extern GC g_c;
extern GC gc;

// Event state.
extern _GRX_EVENEMENT evt_global;
extern XEvent Memo_event;
extern XEvent evt_menu;

// Start-up.
int grx_is_objet_valide(Widget wid);

// Window base.
Widget grx_recup_objet_fen(int n);
int grx_recup_indice_fen(Widget w);
int grx_affecte_objet_fen(int n, Widget w);
Widget grx_recherche_shell(Widget w);
Widget grx_recherche_form(Widget w);
Widget grx_recup_parent(Widget w);
int grx_affecte_curseur(int c, Widget w);
void grx_init_gc(Widget shell);
void grx_change_visual_fenetre(int n, Visual* v);

// Events.
void grx_gere_evenements_fenetre(Widget w, XtPointer client, XEvent* event, Boolean* suite);
void grx_shell_est_detruit(Widget w, XtPointer client, XtPointer appel);
void grx_reponse_a_message(Widget w, XtPointer client, XtPointer appel);
void grx_scroll_change(Widget w, XtPointer client, XtPointer appel);
void grx_gere_evenement_scroll_menu(Widget w, XtPointer client, XtPointer appel);
void grx_commande_entree(Widget w, XtPointer client, XtPointer appel);

// Text editor: destroy callback of its main window.
void grx_editeur_est_detruit(Widget w, XtPointer client, XtPointer appel);

// Buttons.
Widget grx_recup_objet_bout(int n);
int grx_recup_indice_bout(Widget w);
int grx_affecte_objet_bout(int n, Widget w);

// Bitmaps and images.
XImage* grx_recup_image_bouton(int nobou);
// The screen's image of an index image (converted in place at depth 8, a new buffer at depth
// 24), null at other depths; libere_donnees_image frees that buffer and leaves the image empty.
__attribute__((visibility("hidden"))) XImage* image_de_bitmap(unsigned char* tab_pix, int largeur, int hauteur,
                                                              int nb_couleurs);
__attribute__((visibility("hidden"))) void libere_donnees_image(XImage* im, int largeur, int hauteur);
Drawable grx_recup_win_bidon();
void grx_trace_image_dans_widget(int type, int numero, unsigned char* pixels, int largeur, int hauteur, int x,
                                 int y);

// Message supports and lists.
Widget grx_cree_support_message(int nofen, GRX_MSG m);
Widget grx_cree_support_bascule_liste(Widget parent);
Widget grx_cree_titre_bascule_liste(Widget parent, Widget pull, Widget affiche, char* titre);
Widget grx_cree_liste(GRX_MSG* m);

// Menu bar.
int grx_cree_menu_bar(Widget parent);
Widget grx_get_Glob_menu_bar(void);
void grx_bouton_est_enfonce(Widget w, XtPointer client, XtPointer appel);
void grx_echelle_bouge(Widget w, XtPointer client, XtPointer appel);
void grx_element_liste_clique(Widget w, XtPointer client, XtPointer appel);
void grx_gere_evenements_bouton(Widget w, XtPointer client, XEvent* e, Boolean* suite);
void grx_menu_est_active(Widget w, XtPointer client, XtPointer appel);
Widget grx_debut_menu_bar(Widget parent);
Widget grx_debut_sous_menu_bar(Widget parent);
Widget grx_fin_sous_menu_bar(char* label, Widget pull, Widget parent);
Widget grx_cree_atome(char* label, char* accelerateur, int mnemonic, int no_fo, Widget parent);
