// The control loop, the automatic save and the classes of function codes.
#pragma once

// Runs the function codes the user chooses until the end of work; 0.
int tour_controle(int recuperation, const char* piece, const char* solides);
// The end-of-work question: 0 with the flag set to end, 17 (flag clear) when cancelled.
int fin_principal(int* fin);
// Counts one code and saves the piece when the period has passed; 0.
int sauvegarde(int nofo);
int raz_compteur_sauve_bdd(void);
int dec_compteur_sauve_bdd(void);
// The codes counted so far towards the next automatic save.
int compteur_sauve_bdd(void);

// Classes of function codes: 1 or 0.
int fonc_gfx_c(int nofo);
int fonc_etat_c(int nofo);
int fonc_coul_c(int nofo);
int fonc_fen_c(int nofo);
int fonc_etat_gdao_c(int nofo);
