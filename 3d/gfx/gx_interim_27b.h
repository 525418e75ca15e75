// Services of families not in the tree yet that the menu windows, the working-window layout and
// the window decorations call; declared here until their own headers exist.
#pragma once

// Input request of the input engine (fields in the engine's order).
struct ENTREE {
    int nofo_panel;
    int demande;
    int separateur;
    int retour;
    double xut, yut;
    int xpel, ypel;
    int bouton;
    int carac;
    char chaine[256];
    int no_reponse;
    double tval[9];
    int nb_val;
    int no_fo;
    int nofen;
};
// What ended a request: a function code was chosen.
#define RETOUR_FONCTION 32

// Main window and its band.
int recup_position_fenetre_message(int* x, int* y);
int recup_taille_fenetre_message(int* largeur, int* hauteur);
int recup_position_taille_fenetre_liste(int* x, int* y, int* largeur, int* hauteur);
// texte holds 256 bytes.
int recup_chaine_copyright(char* texte);

// Panels: the options panel of a function.
int affiche_panel_nofo(int nofo);
