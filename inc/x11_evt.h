// Event record pump of the window layer, key translation and the double-click detector.
#pragma once

#include "x11_rec.h"

// Events.
extern int Dep_double_click_x, Dep_double_click_y;
void grx_init_evenement(_GRX_EVENEMENT* ev);
int grx_digitaliseur(_GRX_EVENEMENT* ev, int attendre);
int grx_digitaliseur_fenetre(_GRX_EVENEMENT* ev, int attendre);
void grx_affecte_fenetre_a_digitaliser(int n);
int grx_recup_fenetre_a_digitaliser();
int grx_cherche_evenement(int genre, _GRX_EVENEMENT* ev, int attendre);
void grx_supprime_tous_evenement_pour_fenetre(int genre, int n);
void supprime_gestion_expose_pour_fenetre(int n);
void ajoute_gestion_expose_pour_fenetre(int n);
int grx_flush_tous_evenements();
void grx_attend_creation_fenetre(int n);
void grx_envoie_dernier_evenement_a_bouton(int b);
// Window nofen, just mapped, leaves the keyboard with button b of another window: the focus the
// window manager gives it goes back to b.
void grx_garde_clavier_sur_bouton(int nofen, int b);
int grx_translate_touche(void* evenement, int* code);
int grx_recup_etat_clavier();
void grx_recup_position_absolue_souris(int* x, int* y);
int grx_init_double_clic();
int grx_reinit_double_clic();
int grx_double_clic(int mode, int x, int y, int bouton);
int grx_ote_mire_si_necessaire(_GRX_EVENEMENT*, double, double, int);
int grx_met_mire_si_necessaire(_GRX_EVENEMENT*, double, double, int);
