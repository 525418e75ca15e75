// Function highlighting in the menu windows, the panels and the band.
#include "io_fmn.h"
#include "gx_int.h"

#include "ba_sta.h"
#include "ba_str.h"
#include "zvx11.h"

#include <cstdio>
#include <cstring>

namespace {

// Room for 10 buttons of one code; at most 9 are lit.
const int PLACE_BOUTONS = 10;
// Background given to the icon of a lit button; allumefctm_derou passes -1 instead when it
// releases one.
const int COULEUR_ENFONCE = 7;

// Turns a highlight colour into a mode from 1 to 3, or 0 when the colour means unlit. The tests
// run in order, so if two settings hold the same colour the function colour wins.
int mode_de(int couleur)
{
    if (couleur == istate[IS_COULEUR_FONCTION])
        return 1;
    if (couleur == istate[IS_COULEUR_OPTION_ALLUMEE])
        return 2;
    if (couleur == 6)
        return 3;
    return 0;
}

// Indexed by mode. Entry 0 is a filler: both readers test for a nonzero mode first and choose
// another colour for mode 0.
const int COULEUR_MODE[4] = {0, 14, 13, 12};

// Only codes passing this test close the other panels and become the current function in
// allumefctm_derou.
bool fonction_simple(int nofo)
{
    return !fonc_etat_c(nofo) && nofo != 36;
}

}  // namespace

void fichier_icone(const char* nom, char* chemin, size_t taille)
{
    char t[256], net[256];
    snprintf(t, sizeof t, "%.255s", nom);
    // A leading '@' is blanked so that the trim drops it: "@trait" gives "dir/trait".
    if (t[0] == '@')
        t[0] = ' ';
    str_trim(net, t);
    char dir[256] = "";
    grx_recup_repertoire_icones(dir);
    snprintf(chemin, taille, "%s/%s", dir, net);
}

// The colour is both input and output: the mode must be taken from it before it is overwritten.
// When unlit, the code picks the colour: 9600 gives 11, 9060 gives 15 and 8000 gives 10.
int traite_couleur_allume(int nofo, int* mode, int* couleur)
{
    *mode = mode_de(*couleur);
    if (*mode) {
        *couleur = COULEUR_MODE[*mode];
        return 0;
    }
    if ((nofo >= 9501 && nofo <= 9698) || nofo == 70 || nofo == 71 || (nofo >= 100 && nofo <= 102))
        *couleur = 11;
    else if ((nofo >= 9051 && nofo <= 9079) || (nofo >= 10001 && nofo <= 19998))
        *couleur = 15;
    else
        *couleur = 10;
    return 0;
}

// Same exchange as traite_couleur_allume, but the unlit colour is 10 whatever the code.
int traite_couleur_affiche(int, int* mode, int* couleur)
{
    *mode = mode_de(*couleur);
    *couleur = *mode ? COULEUR_MODE[*mode] : 10;
    return 0;
}

int recup_couleur_enfoncage(void) { return COULEUR_ENFONCE; }

int allumefctm_derou(int nofo, int couleur)
{
    if (nofo < 7)
        return 0;
    // Here only the mode matters; the colour returned by traite_couleur_allume is not used
    // afterwards.
    int mode = 0;
    traite_couleur_allume(nofo, &mode, &couleur);
    change_etat_un_item_fonction(nofo, mode ? 1 : 0);
    if (fonction_simple(nofo)) {
        if (mode) {
            supprime_panels_sauf_un(nofo);
            set_nofo_courant(nofo);
        } else {
            // -9999 is also the starting value of the current function, so it means that none is
            // running.
            set_nofo_courant(-9999);
        }
    }
    // On entry nb is the capacity, on return the number found. The search leaves the last place
    // unused, hence the same PLACE_BOUTONS - 1 bound in the loop.
    int nb = PLACE_BOUTONS, boutons[PLACE_BOUTONS];
    // Static storage, overwritten by each call: the names are good only until the next one.
    static char noms[PLACE_BOUTONS][256];
    recup_bouton_menu_derou(nofo, &nb, boutons, noms);
    for (int i = 0; i < nb && i < PLACE_BOUTONS - 1; i++) {
        char chemin[600];
        fichier_icone(noms[i], chemin, sizeof chemin);
        if (mode)
            grx_enfonce_bouton(boutons[i]);
        else
            grx_relache_bouton(boutons[i]);
        grx_change_couleur_fond_icone_bouton(boutons[i], chemin, mode ? COULEUR_ENFONCE : -1);
    }
    return 0;
}

int affichefctm_derou(int nofo, int couleur, const char* texte)
{
    // Codes below 7 have no highlighting in the menu windows; allumefctm_derou applies the same
    // limit.
    if (nofo < 7)
        return 0;
    int mode = 0;
    traite_couleur_affiche(nofo, &mode, &couleur);
    int nb = PLACE_BOUTONS, boutons[PLACE_BOUTONS];
    static char noms[PLACE_BOUTONS][256];
    recup_bouton_menu_derou(nofo, &nb, boutons, noms);
    char t[256];
    snprintf(t, sizeof t, "%s", texte ? texte : "");
    for (int i = 0; i < nb && i < PLACE_BOUTONS - 1; i++) {
        if (mode) {
            grx_enfonce_bouton(boutons[i]);
            grx_change_couleur_trace_bouton(boutons[i], couleur);
        } else {
            // Unlit, the button gets back its initial drawing colour, not the one computed in
            // `couleur`.
            grx_relache_bouton(boutons[i]);
            grx_remet_couleur_initiale_bouton(boutons[i], grx_recup_couleur_init_trace_bouton());
        }
        grx_change_texte(boutons[i], t);
    }
    return 0;
}

int allumefctm(int nofo, int couleur)
{
    allumefctm_etats(nofo, couleur);
    allumefctm_derou(nofo, couleur);
    allumefctm_liste(nofo, couleur);
    return 0;
}

// Unlike allumefctm, this leaves the lists alone: a text goes only to the panels and the menu
// windows.
int affichefctm(int nofo, int couleur, const char* texte)
{
    affichefctm_etats(nofo, couleur, texte);
    affichefctm_derou(nofo, couleur, texte);
    return 0;
}

int allumefct(int) { return printf("FCT allumefct fantomisee !!!\n"); }
int eteintfct(int) { return printf("FCT eteintfct fantomisee !!!\n"); }
