// Panel items: the panel table, the buttons of every item and the operations that build, refresh
// and retitle items.
#pragma once

#include "x11_rec.h"

struct ITEM_PANEL {
    uint8_t type;  // tens = kind of item, units = variant
    uint8_t actif;
    int32_t indice;
    int32_t x, y;
    int32_t tx_item, ty_item;
    char* message;
};

struct PANEL {
    int32_t nofen;
    int32_t tx, ty;
    uint8_t type;
    char titre[40];
    char confirme;
    int32_t reference;
    uint8_t nb_items;
    ITEM_PANEL* tab_items;
    int32_t pere;
    int32_t* tab_fils;
    uint8_t nb_fils;
    uint8_t visible;
};

struct BOUTONS_PANEL {
    uint8_t nb_bout;
    char* valide;        // per button: 1 value button, 0 title or label
    int32_t* tab_bout;   // button numbers in creation order
    void* objet_defaut;  // option menu of an option-menu item
};

// Panel-allocation error.
enum { GRX_ERR_ALLOC_PANEL = 105 };

extern PANEL* Tab_pan;
extern int32_t Nb_pan;
extern BOUTONS_PANEL** Liste_btn;
extern int32_t* Nb_item;

int grx_alloue_base_items_panels(int n, PANEL* panels);
int grx_desalloue_base_items_panels();
int grx_cree_item(GRX_MSG* m);
int grx_modif_item(int pan, int item, int code, int actif, int ival, double rval, char* cval);
int grx_supprime_items(int pan);
int grx_memorise_bouton_item(int pan, int item, int valid, int nobou);
int recup_boutons_item(int pan, int item, int* n, int* out);
int grx_change_attribut_item(int quoi, int pan, int item, char* texte, int valeur);
int grx_change_titre_item(int pan, int item, char* text);
int grx_change_icone_item(int pan, int item, char* icone);
int grx_change_couleur_item(int pan, int item, int couleur);
int grx_change_champ_label(int pan, int item, char* text);
int grx_change_etat_fonction(int pan, int item, int etat);
int grx_recup_position_taille_item(int pan, int item, int code, int* x, int* y, int* w, int* h);
int grx_change_choix_item(int pan, int item, int kind, int indice, ITEM_PANEL* it, int n, char** choix);
void grx_demande_taille_optimale_panel(int* w, int* h);
int grx_recup_type_bstate(int nobou);
int grx_recup_type_istate(int nobou);
