// Alphanumeric message windows: pages of keyed items built over the window layer, the user's
// actions on them, and reading and rewriting items by key.
#pragma once

#include "x11_rec.h"

#include <cstdint>

#define GRX_MSG_NB_PAGES 10
#define GRX_MSG_NB_CLEFS 400      // items of the shared array
#define GRX_MSG_NB_BOUTONS 8000   // buttons of the shared array
#define GRX_MSG_BOUTONS_PAR_CLEF 20  // buttons a page's own arrays hold per item

// One button of a page: the key of its item and its choice index within the item.
struct GRX_MSG_BOU_CLEF {
    int32_t clef;
    int32_t bouton;
    int32_t nobou;  // window-layer button; filled for choice buttons
};

// What the user did: type 1 item changed, 2 key, 4 pointer entered an item, 16 list element.
struct GRX_MSG_EVT {
    int32_t type;
    int32_t ind_page;
    GRX_MSG message;  // a copy of the item after the change
    int32_t cara;     // key code, or the list element
};

// Page tables (0 to 9). A page without arrays of its own uses the shared arrays.
extern GRX_MSG grx_tab_clefs[GRX_MSG_NB_CLEFS];
extern GRX_MSG_BOU_CLEF grx_tab_boutons_clefs[GRX_MSG_NB_BOUTONS];
extern GRX_MSG* tab_clefs[GRX_MSG_NB_PAGES];
extern GRX_MSG_BOU_CLEF* tab_boutons_clefs[GRX_MSG_NB_PAGES];
extern int tab_nb_clefs[GRX_MSG_NB_PAGES];  // -1 while the page is being built
extern int tab_nofen[GRX_MSG_NB_PAGES];
extern void* tab_liste[GRX_MSG_NB_PAGES];
extern int msg_ind_page, msg_nb_clefs, msg_ind_bou;
extern int msg_ind_page_courante;

// Results: 0, or -1 on failure. A page built on its own arrays (mode 1, items not null) holds
// nb_items items and GRX_MSG_BOUTONS_PAR_CLEF x nb_items buttons; an item that would not fit is
// refused. The three button texts are given together or not at all.
int init_creation_fenetre_message_alpha(int mode, GRX_FENETRE* f, char* b1, char* b2, char* b3, int page,
                                        int nb_items, GRX_MSG* items, GRX_MSG_BOU_CLEF* boutons);
int cree_message(GRX_MSG* m);
int cree_fenetre_message_alpha(GRX_FENETRE* f);
int select_page(int page);
// The item's index on the current page, or -1.
int lit_message(int clef, GRX_MSG* m);
int ecrit_message(int clef, GRX_MSG m);
int recree_message(int clef, GRX_MSG m);
// 0, 1, 2 for the fixed buttons (or the first three buttons) and Escape; 100 for an item event.
int saisie_messages(int masque, GRX_MSG_EVT* evt);
int lit_liste(int* n, int* pos);
int supprime_message(GRX_MSG m);
int supprime_fentre_message_alpha();
int debut_fenetre_message_alpha();
int fin_fenetre_message_alpha();
