// The menu windows and the drag and hover state shared by the menu module's two families.
#pragma once

#include "gx_int.h"
#include "io_fmn_derou.h"

// The kind of a window given to ouvre_fenetre_deroulant: menu, tool, pull-down.
#define GENRE_DEROU 0

GX_INTERNE extern FEN_DEROU Fen_menu, Fen_tool, Fen_view;
// The pull-down of main entry i at index i; null while the menus are not allocated.
GX_INTERNE extern FEN_DEROU* Fen_derou1;
GX_INTERNE extern char B_menu, B_tool;
GX_INTERNE extern int Bou_coul;

// Drag state: 0 idle, 1 pressed on a menu button, 2 dragging a pull-down.
GX_INTERNE extern char Debut_appel;
GX_INTERNE extern int Memo_x, Memo_y, Ind_bou;
GX_INTERNE extern int PosX, PosY, LarF, HauF;
GX_INTERNE extern char Bmire;
GX_INTERNE extern int Memo_nofen1;
// The label strip of the view window, which names the entry under the pointer; -1 when none.
GX_INTERNE extern int Bou_libelle_view;
#define MARGE_LIBELLE_VIEW 4

GX_INTERNE int ouvre_fenetre_deroulant(int genre, FEN_DEROU* fenetre, int x, int y);
GX_INTERNE int ferme_fenetre_deroulant(FEN_DEROU* fenetre);
GX_INTERNE int reouvre_fenetre_deroulant(FEN_DEROU* fenetre);
GX_INTERNE int affiche_fenetre_view(FEN_DEROU* derou, int x, int y);
GX_INTERNE int hauteur_libelle_view(void);
// The label strip of the view window shows the text (a blank when it is empty).
GX_INTERNE void affiche_libelle_view(const char* texte);
GX_INTERNE int calcule_position_deroulant(FEN_DEROU* menu, FEN_DEROU* derou, int i, int* x, int* y);
GX_INTERNE int recherche_indice_bouton_dans_derou(const FEN_DEROU& f, int nobou);
GX_INTERNE int recup_position_fenetre_menu_derou(FEN_DEROU* f, int* x, int* y);
GX_INTERNE int recup_taille_fenetre_menu_derou(FEN_DEROU* f, int* largeur, int* hauteur);
// 1 for the menu or tool window while it is a child of the main window.
GX_INTERNE int est_incrustee(const FEN_DEROU* f);
