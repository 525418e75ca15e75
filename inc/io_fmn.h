// Function highlighting: the buttons of a running function shown lit, state functions shown with
// their state, and the lighting mode that a colour stands for.
#pragma once

#include "gr_ent.h"

// Colour that ends a function: not lit.
#define COULEUR_ETEINT 15

int allumefctm(int nofo, int couleur);
// The end of interactive function nofo: its buttons no longer lit, and its result r, ANNULE
// becoming 0.
inline int fin_commande(int nofo, int r)
{
    allumefctm(nofo, COULEUR_ETEINT);
    return r == ANNULE ? 0 : r;
}
int affichefctm(int nofo, int couleur, const char* texte);
int allumefctm_derou(int nofo, int couleur);
int affichefctm_derou(int nofo, int couleur, const char* texte);
int allumefctm_etats(int nofo, int couleur);
int affichefctm_etats(int nofo, int couleur, const char* texte);
// Mode 1 running, 2 switched on, 3 colour 6, 0 not lit; *couleur rewritten.
int traite_couleur_allume(int nofo, int* mode, int* couleur);
int traite_couleur_affiche(int nofo, int* mode, int* couleur);
int recup_couleur_enfoncage(void);
int allumefct(int);
int eteintfct(int);

int get_nofo_courant(void);
int set_nofo_courant(int nofo);

// Function-code source of the control loop: the next code, 0 to ask again, 99 to end. A typed
// "!" code or a command word of the macro file has been run already; its next code comes back.
int appel_fonction(int nofo, int);
int aller_menu(int nofo, int);
// Macro file of the message directory: 1 when it cannot be opened, else 0.
int ouvre_macro(void);
int ferme_macro(void);
