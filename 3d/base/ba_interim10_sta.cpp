// Interim state updates until the control loop is written: the general state handler stores the
// value, the answer comes from the test's script.
#include "ba_etf.h"
#include "ba_interim10.h"
#include "ba_sta.h"

int (*script_maj_state)(int, int, int, int, double, const char*) = nullptr;
int (*script_maj_state_fen)(int) = nullptr;
int (*script_maj_liste_state)(int) = nullptr;
int (*script_fct_maj_liste_state)(int) = nullptr;

int maj_state(int genre, int indice, int fenetre, int ival, double dval, char* texte)
{
    int r = maj_state_general(genre, indice, fenetre, ival, dval, texte, 0);
    return script_maj_state ? script_maj_state(genre, indice, fenetre, ival, dval, texte) : r;
}

int maj_state_fen(int fenetre) { return script_maj_state_fen ? script_maj_state_fen(fenetre) : 0; }
int maj_liste_state(int liste) { return script_maj_liste_state ? script_maj_liste_state(liste) : 0; }
int fct_maj_liste_state(int liste) { return script_fct_maj_liste_state ? script_fct_maj_liste_state(liste) : 0; }
