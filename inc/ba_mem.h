// Services around the state blocks: the memorised copy of the regular state, the general
// attributes of an element, a window's display settings, the current database with its units,
// the panel lists, the kind of work, the zoom memories and the openings of the piece.
#pragma once

#include <cstdint>

// Memorisation of the regular parts of bstate, istate, rstate and sstate; both give 1.
int memorise_state(void);
// Makes the memorised plane, layer and material active, then copies the memorised parts back.
int reinjecte_state(void);

// Attribute mask istate[IS_MASQUE_ATTRIBUTS]: bit 0 line style, 1 colour, 2 group, 3 layer, 4 material.
int affecte_state_generales_attributs(int n);  // element attributes into the state; 0
// Attributes, plane, font, altitude; the function code of the history, 0 without one.
int affecte_state_generales(int n);
int reinjecte_generales_attributs(int n);      // the state's attributes into the element; 0
// Attributes, plane and font back into the element, history references rewritten in place; the
// function code of the history, 0 without one.
int reinjecte_state_generales_elt(int n);

int maj_state_fen(int fenetre);  // the window's display settings into the state; 0
// Makes a database current; the index passerelle_seule_bdd reports (0 for a closed one). The
// unit and tolerance items follow only when the current database really changed.
int passerelle_bdd(int base);
int maj_balance_unite(double facteur);  // 1, 9, 2 to 8 or 10

int reaffiche_panels_complets(void);              // 1
int reaffiche_panels_complets_occupations(void);  // 1
int maj_occupations_listes(int genre);            // 0
int maj_liste_state(int liste);                   // 0
int fct_maj_liste_state(int liste);               // function code to run next, 0 none
int no_texture(int* texture);                     // 1 with the first int of list 8, else 0

int change_type_version(void);  // 0
int def_memo_zoom(void);        // 0

// Openings of the piece: element 201 with a history, the block it was placed in (as stored) and
// that block's oldest ancestor.
struct CARACS_OUVERTURES {
    int32_t ind;
    int32_t bloc;
    int32_t aieul;
};
// nbt_ouvertures records from the tracked allocator (12 bytes each), owned here.
extern CARACS_OUVERTURES* tab_ouvertures;
extern int nbt_ouvertures;

int alloue_ouvertures(void);          // 0
int desalloue_ouvertures(void);       // 0
int creation_liste_ouvertures(void);  // the count

// Frees the lines and chosen lines of a state list and empties it (the lists' owners).
__attribute__((visibility("hidden"))) void vide_liste(int liste);
