// Interim state updates until the control loop is written: the value stored, the answer from the
// test's script.
#include "ba_interim10.h"
#include "ba_sta.h"

#include <cstdio>

int (*script_maj_state)(int, int, int, int, double, const char*) = nullptr;
int (*script_maj_state_fen)(int) = nullptr;
int (*script_maj_liste_state)(int) = nullptr;
int (*script_fct_maj_liste_state)(int) = nullptr;

namespace {

// Whole length of a block with extension blocks: its last block is as long as the one before.
int longueur(int genre)
{
    int b3 = offset_state(3, genre);
    return b3 + (b3 - offset_state(2, genre));
}

}  // namespace

int maj_state(int genre, int indice, int fenetre, int ival, double dval, char* texte)
{
    if (indice >= 0 && bstate) {
        if (genre == 0 && indice < longueur(1))
            snprintf(sstate[indice], LONG_SSTATE, "%s", texte ? texte : "");
        else if (genre == 1 && indice < nbt_bstate)
            bstate[indice] = ival;
        else if (genre == 2 && indice < longueur(3))
            istate[indice] = ival;
        else if (genre == 3 && indice < longueur(4))
            rstate[indice] = dval;
    }
    return script_maj_state ? script_maj_state(genre, indice, fenetre, ival, dval, texte) : 0;
}

int maj_state_fen(int fenetre) { return script_maj_state_fen ? script_maj_state_fen(fenetre) : 0; }
int maj_liste_state(int liste) { return script_maj_liste_state ? script_maj_liste_state(liste) : 0; }
int fct_maj_liste_state(int liste) { return script_fct_maj_liste_state ? script_fct_maj_liste_state(liste) : 0; }
