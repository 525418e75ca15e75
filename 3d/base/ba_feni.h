// The interruption guard and the step machine that the window and zoom commands share inside
// the library.
#pragma once

#include "ba_fen.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"

#include <vector>

#ifndef BA_INTERNE
#define BA_INTERNE __attribute__((visibility("hidden")))
#endif

// Runs corps() as guarded command nofo: refused past ten nested commands (error 105) and while
// the same command runs; its key lit meanwhile; bstate[BS_CACHE_AFFICHAGE] off meanwhile unless garde20 is
// false. A result other than 0 and 17 abandons the whole nesting; 17 becomes 0.
template <class Corps> int commande_gardee(int nofo, Corps corps, bool garde20 = true)
{
    if (nombinter >= MAX_COMMANDES_IMBRIQUEES) {
        dispe(ERR_TROP_DE_COMMANDES, 0, 0);
        return 0;
    }
    if (noetat_com == nofo)
        return 0;
    const int ancien = noetat_com;
    noetat_com = nofo;
    nombinter++;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    const int b20 = bstate[BS_CACHE_AFFICHAGE];
    if (garde20)
        bstate[BS_CACHE_AFFICHAGE] = 0;
    int r = corps();
    if (r != 0 && r != ANNULE) {
        init_zoom();
    } else {
        nombinter--;
        noetat_com = ancien;
        r = 0;
    }
    allumefctm(nofo, 15);
    if (garde20)
        bstate[BS_CACHE_AFFICHAGE] = b20;
    return r;
}

// The steps of an interactive command: accepted input pushes the step and goes on, answer 35
// pops the previous one (step 1 stays).
struct EtapesFen {
    int etape = 1;
    std::vector<int> pile;
    void avance(int suivante)
    {
        pile.push_back(etape);
        etape = suivante;
    }
    void recule()
    {
        if (!pile.empty()) {
            etape = pile.back();
            pile.pop_back();
        }
    }
};

// 1 when w is among the open windows ordfen[1 .. istate[IS_NB_FENETRES]].
BA_INTERNE bool fenetre_ouverte_ordfen(int w);
// Makes w the current window; the panels redisplayed (with their occupation lists when
// occupations is true) when it changed.
BA_INTERNE void fenetre_courante(int w, bool occupations);
// Selects w and sets its extent to its current memorised zoom.
BA_INTERNE void etendue_memorisee(int w);
