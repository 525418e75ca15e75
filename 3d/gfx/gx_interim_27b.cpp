// Interim services of the main window and the panels that the menu windows and the layout call;
// each is listed in doc/interim.md.
#include "gx_interim_27b.h"

#include "ba_sta.h"
#include "zvx11.h"

#include <cstdio>

// The main window is the window layer's main window; there is no band.
int recup_position_fenetre_message(int* x, int* y)
{
    *x = *y = 0;
    int n = grx_recup_nofen_principale();
    if (n >= 0)
        grx_recup_position_fenetre(n, x, y);
    return 0;
}

int recup_taille_fenetre_message(int* largeur, int* hauteur)
{
    *largeur = *hauteur = 0;
    int n = grx_recup_nofen_principale();
    if (n >= 0)
        grx_recup_taille_fenetre(n, largeur, hauteur);
    return 0;
}

int recup_position_taille_fenetre_liste(int* x, int* y, int* largeur, int* hauteur)
{
    *x = *y = *largeur = *hauteur = 0;
    return 0;
}

int recup_chaine_copyright(char* texte)
{
    snprintf(texte, 256, "%s", sstate ? sstate[8] : "");
    return 0;
}

int affiche_panel_nofo(int) { return 0; }
