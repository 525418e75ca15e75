// Interim state update until the panel state update is written: the general state handler stores
// the value, the answer comes from the test's script.
#include "ba_etf.h"
#include "ba_interim10.h"
#include "ba_sta.h"

int (*script_maj_state)(int, int, int, int, double, const char*) = nullptr;

int maj_state(int genre, int indice, int fenetre, int ival, double dval, char* texte)
{
    int r = maj_state_general(genre, indice, fenetre, ival, dval, texte, 0);
    return script_maj_state ? script_maj_state(genre, indice, fenetre, ival, dval, texte) : r;
}
