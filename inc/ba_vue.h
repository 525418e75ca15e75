// The standard views of a piece: finding them, and whether the piece holds anything else.
#pragma once

// The plane number of the view, or 0 when the piece has none.
int test_revolution(void);
int test_vuegauche(void);
int test_vuedroite(void);
int test_vuedessus(void);
int test_vuedessous(void);
int test_axonometrique(void);
int test_isometrique(void);
int test_vuecote(void);
// How many of the eight standard views the piece has.
int test_nbvuesactuelles(void);
// 1 when the piece holds an element beyond its standard views, or a trajectory; else 0.
int existe_elts_autres_que_vue(void);
// The window's matrix, view, plane type and coefficients from its plane number; 0.
int maj_matrice_fen(int fenetre);

// Creation of a standard view: its five elements as a new work plane; the plane number, or 0
// when the database had no room (nothing of the view is then left in it).
int cree_revolution(void);
int cree_axonometrique(void);
int cree_isometrique(void);
int cree_vuedessus(void);
int cree_vuedessous(void);
int cree_vuedroite(void);
int cree_vuegauche(void);
int cree_vuecote(void);
// Chooses and sets window fenetre's plane by the layout of views; 0 when fenetre exceeds the
// number of windows, else 1.
int gere_plan_fen(int fenetre);
// Creates the views the layout needs and gives every window its plane; 0.
int cree_plan_fen(void);

// A view type: a view matrix (9 values row by row, then the origin) with the window extents
// (x min, x max, y min, y max) that went with it, under a name of at most 39 characters.
struct TYPEVUE {
    char nom[40];
    double mat[12];
    double ech[4];
};

// The view types; the last entry is always the unnamed one, named nom_planvue. The table grows
// and shrinks by one entry through the tracked allocator.
extern TYPEVUE* tab_typevue;
extern int nbt_typevue;
extern char nom_planvue[80];
// The window the lists of planes and views and the view types work on.
extern int fenetre_planvue;
// Occupation of planes 1 to nbt_planocc ('1' occupied, '0' free), index = plane - 1, and its
// remembered copy; both nbt_planocc characters from the tracked allocator.
extern char* tab_planocc;
extern char* tab_planmem;
extern int nbt_planocc;

int alloue_typevue(void);
int desalloue_typevue(void);
int maj_typevue(int fenetre, double* matrice);
// 1 when the window's matrix is still that of the named view or of the plane whose view it shows.
__attribute__((visibility("hidden"))) int vue_fenetre_intacte(int fenetre);
int sup_typevue(int indice);
int nom_typevue(int indice, char* nom);
int nombre_typevue(void);
struct GLOBALE;
int ecrit_vue_globale(int indice, GLOBALE* g);
int lit_vue_globale(GLOBALE* g);
int determine_occupation_plan(void);
int traite_difference_occupation_plan(void);
int maj_nom_plan_actif(int plan);
int maj_tab_pla(void);
int planvue_maj_lst(int liste);
int initialise_vue_fenetre(int fenetre, int plan);
int planvue_fct_maj_liste_state(int liste);
int inverse_vis_rec_planvue(int cas);
int suppression_planvue(int liste);
int change_nom_planvue(int liste, char* nom);
