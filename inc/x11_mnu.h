// Menu bar of the main window.
#pragma once

#include "x11_rec.h"

// Menu bar.
int grx_recree_menu_bar();
void grx_detruit_menu_bar();
int grx_fin_menu_bar();
int grx_recup_taille_menu_bar(int nofen, int* w, int* h);
void grx_envoie_dernier_evenement_a_fenetre_menu();
int decode_ligne_ressource_menu(const char* zone, char* ligne, LI_MENU* l, int* niveau);
int decode_chaine_ressource_menu(char* ligne, LI_MENU* l);
// LI_MENU holds its strings inline and has no pointers, so a copied line shares no storage with
// its source.
void copie_li_menu(LI_MENU* dst, const LI_MENU* src);
