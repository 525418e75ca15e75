// The reference window of the selection and manipulation commands, and the selection tests.
#include "ge_man.h"

#include "ba_sta.h"
#include "bd_geo.h"

namespace {

// One window for the whole process; 0 means none.
int fenetre_ref = 0;

}  // namespace

int recup_fenetre_ref(void) { return fenetre_ref; }

int affecte_fenetre_ref(int fenetre)
{
    fenetre_ref = fenetre;
    return 0;
}

// Elements 0 to 3 belong to the piece and are never part of a selection.
int test_manip_general(int valide, int* fen, int* last, int* plan)
{
    *fen = 0;
    *last = 3;
    *plan = istate[IS_PLAN_ACTIF];
    for (int n = dernier_elt(); n >= 4; n--)
        if (l_manip(n) && (!valide || valid_elt(n)) && l_exis(n) && l_visu(n)) {
            *last = n;
            break;
        }
    return *last == 3 ? MAN_PAS_DE_SELECTION : 0;
}

int test_manip(int* fen, int* last, int* plan) { return test_manip_general(0, fen, last, plan); }

int test_manip_valid(int* fen, int* last, int* plan) { return test_manip_general(1, fen, last, plan); }
