// Interim services of other families that the state memorisation, the state lists and the
// openings call, until their families are written (listed in doc/interim.md). Each one asks the
// test's script, when one is set, for its answer; otherwise it does nothing and gives its default.
#pragma once

#include "ba_mat.h"

// nom: the service; a, b: its int arguments (0 when it has fewer); defaut: what it answers
// without a script.
extern int (*script_interim_etat)(const char* nom, int a, int b, int defaut);
int appel_interim_etat(const char* nom, int a, int b, int defaut);

#include "ba_cou.h"
// Element display: plotter, colour and width equivalence lists.
int equiplotter_maj_lst(void);
int plotter_maj_lst(void);
int equicoul_maj_lst(void);
int equiepais_maj_lst(void);
int equiplotter_maj_lst_selection(void);
int plotter_maj_format(void);
int equicoul_maj_lst_selection(void);
int equiepais_maj_lst_selection(void);
// Input monitors: a click decoded during a dialogue; non-zero when a choice was made.
// Interaction layer.
int reaffiche_couleur_trait(void);
// Geometric calculation and architecture.
int cree_historique_fictif(int n);
int trouve_trisaieul_bloc(int element);
int escalier_maj_lst(void);
// Rendering.
int lwk_maj_lst(int liste);
int lwk_maj_sst(int liste, int entree);
// Drawing sheets.
int gd_maj_liste_vocab(void);
int gd_maj_vocab(void);
// Catalogue file panel.
int formate_catalog(void);
int select_liste_catalog(void);
int affiche_icone_catalog(int suivant, int inutile);
