// Panel lists: one record per (panel, list state) pair shown, the scrolled lists, their
// selections and their refresh from the list states.
#pragma once

#include "x11_rec.h"

struct LISTE_PANEL {
    int32_t isys;   // own index while shown; -1 not in use
    int32_t ietat;  // 55000 + list state index
    int32_t ind;
    int32_t ipan;
    int32_t nb_item;
    int32_t nb_choix;
    int32_t* tab_choix;  // chosen positions, 0-based
    void* obj;           // the scrolled list
};

extern LISTE_PANEL* Tab_liste;
extern int32_t Nb_max_liste;
extern int32_t Nb_liste;

int grx_alloue_base_liste_panels();
int grx_desalloue_base_liste_panels();
int grx_cree_item_liste(GRX_MSG* m);
int grx_cree_item_liste_general(int index, GRX_MSG* m);
int grx_modif_items_liste(int indice);
int grx_modif_un_item_liste(int indice, int entry);
int grx_change_type_liste(int indice, int kind);
int grx_test_liste_ouverte(int indice);
void* grx_recup_objet_item_liste(int pan, int indice);
int grx_supprime_item_liste(int pan, int indice);
