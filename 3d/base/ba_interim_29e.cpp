// Interim views, layers, materials, plotter lists and input-monitor services of the base library
// that the state memorisation and the state lists call; listed in doc/interim.md.
#include "ba_interim_etat.h"

#include "ba_dem.h"

#include <cstdio>

int (*script_interim_etat)(const char*, int, int, int) = nullptr;

int appel_interim_etat(const char* nom, int a, int b, int defaut)
{
    return script_interim_etat ? script_interim_etat(nom, a, b, defaut) : defaut;
}

// The active plane, layer and material and the layer mosaic are also noted in the start-up
// journal, as the panel state update's tests read them.
namespace {

int note(const char* nom, int a, bool avec_argument)
{
    char ligne[96];
    avec_argument ? std::snprintf(ligne, sizeof ligne, "%s %d", nom, a) : std::snprintf(ligne, sizeof ligne, "%s", nom);
    journal_demarrage(ligne);
    return appel_interim_etat(nom, a, 0, 0);
}

}  // namespace

int maj_nom_plan_actif(int plan) { return note("maj_nom_plan_actif", plan, true); }
int maj_nom_couche_active(int couche) { return note("maj_nom_couche_active", couche, true); }
int maj_tab_pla(void) { return appel_interim_etat("maj_tab_pla", 0, 0, 0); }
int determine_occupation_plan(void) { return appel_interim_etat("determine_occupation_plan", 0, 0, 0); }
int determine_occupation_couches(void) { return appel_interim_etat("determine_occupation_couches", 0, 0, 0); }
int traite_difference_occupation_plan(void) { return appel_interim_etat("traite_difference_occupation_plan", 0, 0, 0); }
int traite_difference_occupation_couches(void) { return appel_interim_etat("traite_difference_occupation_couches", 0, 0, 0); }
int raj_mosaique_couches(void) { return note("raj_mosaique_couches", 0, false); }
int planvue_maj_lst(int liste) { return appel_interim_etat("planvue_maj_lst", liste, 0, 0); }
int couche_maj_lst(int liste) { return appel_interim_etat("couche_maj_lst", liste, 0, 0); }
int planvue_fct_maj_liste_state(int liste) { return appel_interim_etat("planvue_fct_maj_liste_state", liste, 0, 0); }
int couche_fct_maj_liste_state(int liste) { return appel_interim_etat("couche_fct_maj_liste_state", liste, 0, 0); }
int cree_revolution(void) { return appel_interim_etat("cree_revolution", 0, 0, 0); }

int equiplotter_maj_lst(void) { return appel_interim_etat("equiplotter_maj_lst", 0, 0, 0); }
int plotter_maj_lst(void) { return appel_interim_etat("plotter_maj_lst", 0, 0, 0); }
int equicoul_maj_lst(void) { return appel_interim_etat("equicoul_maj_lst", 0, 0, 0); }
int equiepais_maj_lst(void) { return appel_interim_etat("equiepais_maj_lst", 0, 0, 0); }
int equiplotter_maj_lst_selection(void) { return appel_interim_etat("equiplotter_maj_lst_selection", 0, 0, 0); }
int plotter_maj_format(void) { return appel_interim_etat("plotter_maj_format", 0, 0, 0); }
int equicoul_maj_lst_selection(void) { return appel_interim_etat("equicoul_maj_lst_selection", 0, 0, 0); }
int equiepais_maj_lst_selection(void) { return appel_interim_etat("equiepais_maj_lst_selection", 0, 0, 0); }

// No choice is ever decoded.
int traitement_infos_clic(int genre, int* valeur, int option)
{
    *valeur = 0;
    return appel_interim_etat("traitement_infos_clic", genre, option, 0);
}
