// Interim state updates until the control loop is written: maj_state passes the change to the
// general state handler (which stores a value of kinds 0 to 3); each update then asks the test's
// script, when one is set, for its answer.
#pragma once

extern int (*script_maj_state)(int genre, int indice, int fenetre, int ival, double dval, const char* texte);
extern int (*script_maj_state_fen)(int fenetre);
extern int (*script_maj_liste_state)(int liste);
extern int (*script_fct_maj_liste_state)(int liste);
