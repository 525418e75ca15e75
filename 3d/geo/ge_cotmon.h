// The monitor loop of the dimension commands: the steps of the record run until a dimension is
// ready, then it is written; a creation starts again for the next one, a modification ends.
#pragma once

#include "ba_cot.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_max.h"
#include "io_fmn.h"

template <class Cote>
int moniteur_cote(int nofo, int indelt, int (*initialise)(int, int, Cote*), int (*etape)(Cote*),
                  int (*ecrit)(Cote*), int (*maj_state)(Cote*))
{
    allumefctm(nofo, istate[23]);
    Cote cot;
    initialise(nofo, indelt, &cot);
    const bool creation = indelt == MAXELT_gen;
    if (!creation) {
        affecte_state_cotation(indelt);
        reaffiche_panels_complets();
    }
    while (cot.inter == 0) {
        while (cot.inter == 0 && cot.sortie == 0) etape(&cot);
        if (cot.inter != 0) break;
        cot.inter = ecrit(&cot);
        if (!creation) {
            cot.inter = nofo;
        } else if (cot.inter == 0) {
            cot.debut = 0;
            cot.numques = 101;
            cot.iq = 0;
            cot.sortie = 0;
            maj_state(&cot);
        }
    }
    allumefctm(nofo, 15);
    return cot.inter == 17 ? 0 : cot.inter;  // 17: cancelled
}
