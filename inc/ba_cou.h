// Layers and layer families: the table, the layers file, the occupation of layers by elements,
// the layers panel and the layer mosaic.
#pragma once

#include <cstdint>

// One family or one layer. Flags are characters; a flag is set when it is not '0', except
// for aff in the add and delete operations, which look for '0' and '1' exactly.
struct CARACS_COUCHE {
    char aff;      // listed in the panel
    char vis;      // visible
    char rec;      // searchable
    char occ;      // used by an element; computed, never read from a file
    char nom[40];  // at most 39 characters
};

// Records 0 .. F-1 are the families, record F + n - 1 is layer n (n = 1 .. F x L); the layers
// of family f are records F + f L .. F + (f + 1) L - 1. F x L never exceeds 255, so every
// layer has its entry in a row of cv and fc, and the table (2 x 256 records) holds them all.
extern int nb_couches_maximum;
extern int nb_familles_couche;
extern int nb_couches_famille;
extern CARACS_COUCHE* tab_couches;
extern char* tab_coucmem;
extern int fenetre_couche;
// Mode of the layer mosaic: 1 visibility, 0 search.
extern char Visi;

// Header line of a layers file; the counts F ":" L ":" follow it.
#define ENTETE_FICHIER_COUCHE "#  Fichier de type couche      : Ne pas modifier cette Ligne :"
// alloue_couches could not have its table.
#define ERR_ALLOUE_COUCHES -1

// Lifetime and files. alloue_couches: 0, or ERR_ALLOUE_COUCHES with nothing allocated.
int alloue_couches(void);
int ecrit_couches(void);
int desalloue_couches(void);
// A file whose counts give more than 255 layers is refused and changes nothing.
int lit_couches_nom(const char* repertoire, const char* nom);
int ecrit_couches_nom(const char* repertoire, const char* nom);
int init_couche(CARACS_COUCHE* cou);
int decode_couche(const char* str, CARACS_COUCHE* cou);
int init_visrec_toutescouches(void);

// Occupation.
int init_occupation_couches(void);
int determine_occupation_couches_unitaire(int pos);
int determine_occupation_couches_usinage(void);
int determine_occupation_couches(void);
int traite_difference_occupation_couches(void);
// tc: 256 characters, entry n for layer number n.
int trouve_couche_geom(char* tc);
int trouve_couche_usi(char* tc);

// Layers panel.
int couche_maj_lst(int liste);
int couche_fct_maj_liste_state(int liste);
int no_famille_couche_state(int* no_f);
int no_couche_state(int* no_c, int* actif);
int inverse_vis_rec_couche(int ind, int cas);
int affecte_vis_rec_couche(int couche, char c, int vis);
int ajoute_supprime_couche(int ind, int cas);
int change_nom_couche(int ind, char* nom);
int maj_nom_couche_active(int no_c);

// Layer mosaic (spreadsheet 2).
int affiche_couches(int nofo, int fen);
int affiche_mosaique_couches(void);
int raj_mosaique_couches(void);
