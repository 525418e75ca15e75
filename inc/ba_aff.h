// State display buffer: an item window built at run time whose items are bound to low slots of
// bstate, istate, rstate and sstate.
#pragma once

// One item. Types: 1 flag, 2 integer, 3 real, 4 string, 5 label, 7 separator; another type gets
// no slot and is not created, but its extent still counts.
typedef struct {
    char label[20];     // key name; items are found by it
    int type;
    int indice;         // slot given to the item
    int mod;            // presentation mode; 1 on an integer turns its domain test off
    char chaine[80];    // text shown
    char domaine[80];   // accepted values (int_in / double_in form); empty for none
    int ligne, col;     // position in the row
    int larg, haut;     // size, 10 window units each
} PROC_AFFICHE;

// One row: na items from the tracked allocator.
typedef struct {
    int na;
    PROC_AFFICHE* la;
} PROC_LAFFICHE;

// The buffer (one per process): the next slot of each kind, nl rows from the tracked allocator.
typedef struct {
    int nbbool, nbint, nbreel, nbstr;
    int nl;
    PROC_LAFFICHE* ll;
} PROC_AFFICMOD;

// Slots 0 to 2 of bstate: the validation flag and the two buttons.
#define AFF_PREMIER_BOOL 3
// Widest window; highest window shown.
#define AFF_LARGEUR_MAX 700
#define AFF_HAUTEUR_MAX 240

int pinit_tampon_aff(void);
int pdesalloc_tampon_aff(void);
int pajout_liste_tampon_aff(void);
int pajout_titre_tampon_aff(const char* titre);
int pinit_mod_aff(PROC_AFFICHE* item);
int pajout_tampon_aff(int cible, PROC_AFFICHE* item);
int pcherche_tampon_aff(int ligne, PROC_AFFICHE* item);
int paffecte_variable_modifieur(PROC_AFFICHE* item);
int plit_tampon_aff(int ligne, int selecteur, const char* cle, PROC_AFFICHE* item);
int ptest_indice_tampon_aff(int genre, int indice, PROC_AFFICHE* item);
int pmaj_mod_aff(int genre, int indice, int ival, double dval, const char* texte);
int pmod_aff_erreur_domaine(const char* domaine);
int ptest_tampon_aff(int ligne);
int pcree_item_tampon_aff(int* largeur, int* hauteur);
int paffiche_tampon_aff(int* resultat);

// The buffer, its title and the window's last position (for the tests and the vocabulary panel).
const PROC_AFFICMOD* ptampon_aff(void);
const char* ptitre_tampon_aff(void);
