// Working windows: their layout over the free area of the main window, the temporary work window
// and the special window, the window-dependence masks, and the decorations of graphic windows
// with their column of display toggle boxes.
#pragma once

// Result of fenetretravail for an opening that gave r: ERR_FENETRE_TRAVAIL - r (-20009 for -1).
#define ERR_FENETRE_TRAVAIL -20010
// Number of toggle boxes of a graphic window's column.
#define NB_BOUTONS_GI 6

int caracs_fenetrepleine(int* gauche, int* droite, int* bas, int* haut);
int position_fenetre_travail(int* largeur, int* x, int* hauteur, int* y);
// *nombre windows asked; *nombre opened, their numbers in numeros (room for 17).
int desfenetrespleines(int* nombre, int* numeros);
int cree_desfenetres_pleines(int* nombre, int* numeros);
int fenetrepleine(void);
int open_fenetre_graphique(int x1, int x2, int y1, int y2);
int close_fenetre_graphique(int n);
int close_toutes_fen_graph(void);
int cadre_exact_fenetre(int n, double* cadre);
int get_rapports_fenetre(int n, double* rx, double* ry, double* rw, double* rh);
int test_cree_fenetre_direct(void);
int calcul_fenetre_direct(int n, double x, double y, int* x1, int* x2, int* y1, int* y2);
int fenetretravail(int mode);
int kill_fenetretravail(int mode);
int open_fenetre_speciale(int x1, int x2, int y1, int y2, int marque);
int close_fenetre_speciale(void);
int test_fenetre_speciale(int n);
int fenetre_speciale_existe(void);
int depfen(int* masque, int w);
int indepfen(int* masque, int w);
int test_depfen(int masque, int w);
int dependance_fenetre(void);
// Rows of the grid for n windows and the windows of each row (room for 4), from the top.
int repartition_fenetre(int n, int* lignes, int* par_ligne);

// Decorations: toggle-box column, scroll bars, title bar, border.
extern signed char Bgi, Bscroll, Btitre, Bbord;
// Window-layer button of box b of window n (0 .. 17), -1 when none.
extern int Bou_gi[18][NB_BOUTONS_GI];
void cree_boutons_fenetre(int n, int sys);
// Width of the toggle-box column: a scroll bar's, or more when a box's label needs it.
int largeur_colonne_boites(void);
void supprime_boutons_fenetre(int n);
void cache_boutons_fenetre(int n);
void reaffiche_boutons_fenetre(int n);
int remet_a_jour_boutons_fenetre(int n);
int affcasegfx(int code, int valeur, char*);
int test_bouton_gi(int nobou);
void init_boutons_fenetres(void);
int reaffecte_attributs_fenetres_graphiques(void);
void traite_gi_sur_fenetres(int genre);
int recup_bgi(void);
int recup_bscroll(void);
int recup_btitre(void);
int recup_bbord(void);
void affecte_bgi(int v);
void affecte_bscroll(int v);
void affecte_btitre(int v);
void affecte_bbord(int v);
int test_presence_scroll(void);

// Notifications of graphic windows: 0 lets the caller redraw.
int fenetre_graphique_change_taille(int n);
