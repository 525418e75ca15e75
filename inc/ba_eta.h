// Snapshots of what a window shows and lets the user pick, and the filter test of an element.
#pragma once

#include "bd_eta.h"

int initialise_etats_a_t(int fenetre, int inutile, ETAT* etat);
int reinjecte_etats_a_t(int fenetre, int inutile, ETAT* etat);
int reinjecte_etats_ss_activation(int fenetre, ETAT* etat);
int reinjecte_etats_a_t_gen(int activation, int fenetre, int inutile, ETAT* etat);
// 1 when an element of the kind, colour and line code passes the current filters, else 0.
int traite_etat_a_t(int genre, int couleur, int trait);
int inverse_affiche_etat_a_t(void);
int memorise_annule_etat_a_t(void);
int recupere_etat_a_t(void);
int reinit_tout_etat(void);
