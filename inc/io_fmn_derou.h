// Icon menu windows: the menu window, the tool window, the pull-downs of the main entries and the
// view window shown while a pull-down is dragged; the menu file they are read from, and the
// actions of the user on them.
#pragma once

#include "x11_rec.h"

// Capacity of every menu window.
#define NB_MAX_BOUTONS_DEROU 50
// Function code of the colour button.
#define NOFO_BOUTON_COULEUR 50162
// Window kinds of ouvre_fenetre_derou and of the position table.
#define DEROU_MENU -1
#define DEROU_OUTILS -2
// Window-layer error codes of the menu file.
#define GRX_ERR_TROP_BOUTONS 100
#define GRX_ERR_DECODAGE 101
#define GRX_ERR_ZONE_DEBUT 102
#define GRX_ERR_INFOS 103
#define GRX_ERR_INDEX_DEBUT 104
// Results of debut_menu: -100 out of memory, -10 a window overflowed, -11 no "DEBUT" in a zone.
#define ERR_MEMOIRE_MENU -100
#define ERR_DEBORDEMENT_MENU -10
#define ERR_SANS_DEBUT_MENU -11

// One menu window. The four arrays hold nb_max_boutons entries each and come from grx_malloc;
// nofen is -1 while the window is not open.
typedef struct {
    int nofen;
    int* nobou;
    int* no_fo;
    char (*nom_fonction)[40];
    char (*nom_icone)[20];
    int nb_boutons;
    int nb_max_boutons;
    char punaise;      // 1: stays open when the pull-downs are closed
    char orientation;  // 1 two columns, 2 one row, 0 after a full reset
    char visible;
} FEN_DEROU;

// The highlighted button under the mouse, its function code and its window; -1 when none.
extern int Memonobou, Memono_fo, Memonofen;

// Life cycle.
int ouvre_fenetre_menu(void);
int ferme_fenetre_menu(void);
int debut_menu(void);
int fin_menu(void);
int ouvre_fenetre_menu_derou(void);
int ferme_fenetre_menu_derou(void);
int reaffecte_attributs_deroulants(void);
int grx_inverse_menu_fixe(void);

// Showing and hiding.
int traite_fenetre_menu(void);
int traite_fenetre_outils(void);
int affiche_fenetre_outils(void);
int cache_fenetre_outils(void);
int retrace_fenetre_outils(void);
int cache_retrace_tout_deroulant(int cache);
int retrace_tout_deroulant(void);
int ferme_tout_deroulant(int fenetre);
int depunaise_tout_deroulant(int visibles_seuls);
int ouvre_fenetre_derou(int quel, int x, int y, int largeur, int hauteur);
// Five ints per open window: which, x, y, width, height. The table is (re)allocated with
// grx_realloc; the caller keeps it and frees it with 5 * count ints. The count, or 0 when memory
// runs out.
int recup_positions_tailles_menu_derou(int* nombre, int** table);
// Close the menu window and the tool window, each on its own; 0.
int ferme_derou_menu(void);
int ferme_derou_outil(void);

// Queries.
int test_fenetre_deroulant(int nofen);
int test_menu_incruste(int quel);
int recup_taille_menu_incruste(int quel);
int recup_visibilite_fenetre_menu(void);
int recup_visibilite_fenetre_outil(void);
int recup_bouton_couleur_menu(void);
// texte holds 40 bytes.
int recup_info_bouton_menu_derou(int nofo, char* texte);
int recup_bouton_menu_derou(int nofo, int* nombre, int* boutons, char noms[][256]);
int recup_position_fenetre_menu(int* x, int* y);
int recup_taille_fenetre_menu(int* largeur, int* hauteur);
int get_nofo_passant(void);

// One grid for n icons of cw x ch in a window of *W x *H: 0 one row, 1 two columns.
int calcul_taille_fenetre(int cw, int ch, int n, int* W, int* H, int* colonnes, int* lignes);

// Actions of the user. The request record is the input engine's.
struct ENTREE;
int gere_action_menu(_GRX_EVENEMENT ev, ENTREE* entree);
int gere_action_menu_derou(_GRX_EVENEMENT ev, ENTREE* entree);
int test_zone_sensible(int x, int y);
int test_appel_deroulant(int x, int y);
int recup_bouton_couleur_menu_derou(int* nombre, int* boutons);
int is_sous_deroulant(int nofen);
