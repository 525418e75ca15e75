// The monitor loop of the dimension commands: the steps of the record run until a dimension is
// ready, then it is written; a creation starts again for the next one, a modification ends. And
// the writing of a dimension from its dialogue record.
#pragma once

#include <cstring>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_cot.h"
#include "ba_dmo.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "ge_cmd.h"
#include "ge_tra.h"
#include "io_fmn.h"

// The question stack of a dimension dialogue. A following dimension of a chain takes its first
// input from the previous one.
template <class Cote>
bool en_chaine(const Cote* c)
{
    return bstate[BS_SUITE] && c->debut == 0;
}

template <class Cote>
void empile(Cote* c, int q)
{
    if (c->iq < 10) c->tq[c->iq++] = q;
}

// Back one step: the last answered question is asked again; from the first, the dialogue
// starts over with an empty stack.
template <class Cote>
void recule(Cote* c)
{
    c->inter = 0;
    if (c->iq > 0) {
        c->iq--;
        c->numques = c->tq[c->iq] + 100;
    } else {
        c->numques = 101;
    }
    if (c->numques == 101) c->iq = 0;
}

// The dialogue starts over from its first question, with an empty stack.
template <class Cote>
void recommence(Cote* c)
{
    c->numques = 101;
    c->iq = 0;
}

// The picker of the position question: kind t in the dimension plane, fed the record.
template <class Cote>
void mire_position(Cote* c, int t)
{
    c->entree.mire.t = t;
    c->entree.mire.fen = c->nplan_e;
    c->entree.mire.ptr = reinterpret_cast<char*>(c);
}

// The element the answer picks, read by commun_point_cote with kind into p, once the settings
// (maj_state) and the plane of the answer's window are taken; false when the answer is not a
// pick in a window, or picks nothing.
template <class Cote>
bool lit_clic_cote(Cote* c, int kind, int (*maj_state)(Cote*), ELT_COTATION* p)
{
    int k = 0;
    if (traitement_infos_clic(0, &k, c->entree.fen) || c->entree.fen <= 0) return false;
    maj_state(c);
    int fen = c->entree.fen;
    trouve_plan_fenetre(&fen, &c->nplan_f);
    initialise_elt_cotation(p);
    return commun_point_cote(kind, c->entree.fen, c->indelt, c->entree, p) != 0;
}

// The last question q is answered: the history of the dimension is made in plane; the steps end
// when it is, else the error is shown and the command ends.
template <class Cote>
void termine_saisie_cote(Cote* c, int q, int plan, int (*historique)(Cote*, int, int))
{
    c->f1 = c->entree.fen;
    c->ier = historique(c, c->f1, plan);
    if (c->ier == 0) {
        empile(c, q);
        c->sortie = 1;
    } else {
        affiche_erreur_geo(c->ier);
        c->inter = c->nofo;
    }
}

// A circle picked as a reference is taken at its centre; false when it cannot be read.
inline bool prend_centre_cote(ELT_COTATION* p)
{
    double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (!lit_elt(p->trip.p0)) return false;
    l_fca(v);
    std::memcpy(p->trip.pt, v + 6, 3 * sizeof(double));
    return true;
}

// Asks message with the command's input context; garde_mire 1 keeps the picker.
template <class Cote>
int pose(Cote* c, int message, int garde_mire = 1)
{
    bufi[0] = message;
    bufi[2] = garde_mire;
    bufi[9] = c->nofo;
    return c->inter = agt_entree(2, &c->entree);
}

// The fields every dimension dialogue record starts from: kind, command, element, an empty
// question stack and fresh input.
template <class Cote>
void initialise_saisie_cote(Cote* cot, int nofo, int indelt, int general, int specif)
{
    initialise_cotation(&cot->scot);
    cot->scot.type_cote_general = general;
    cot->scot.type_cote_specif = specif;
    cot->scot.type_cote_format = 0;
    cot->nofo = nofo;
    cot->indelt = indelt;
    cot->dtext = 0;
    cot->f1 = -1;
    cot->ier = 0;
    cot->noelt = MAXELT_gen;
    cot->iq = 0;
    std::memset(cot->tq, 0, sizeof cot->tq);
    cot->inter = 0;
    cot->sortie = 0;
    cot->numques = 101;
    std::memset(&cot->entree, 0, sizeof cot->entree);
    init_entrees(&cot->entree);
    cot->entree.mire.fen = -1;
}

// Manual placement at first; a following dimension of a chain is placed automatically.
template <class Cote>
void initialise_placement_cote(Cote* cot)
{
    cot->mode = 0;
    cot->posit_manu = 1;
    cot->debut = 1;
    for (ELT_COTATION& e : cot->elt) initialise_elt_cotation(&e);
    initialise_elt_cotation(&cot->origin);
}

// Takes the current dimension settings; at the start of a following dimension the chain
// setting chooses the placement, and a changed kind is placed by hand.
template <class Cote>
void maj_placement_cote(Cote* cot)
{
    const int specif = cot->scot.type_cote_specif;
    init_state_cotation(&cot->scot);
    if (cot->numques % 100 == 1 && cot->debut == 0) {
        if (bstate[BS_SUITE]) {
            cot->mode = bstate[BS_SERIEPARALLEL] ? 2 : 1;
            cot->posit_manu = 0;
        } else {
            cot->mode = 0;
            cot->posit_manu = 1;
        }
    }
    if (cot->scot.type_cote_specif != specif) cot->posit_manu = 1;
}

template <class Cote>
int moniteur_cote(int nofo, int indelt, int (*initialise)(int, int, Cote*), int (*etape)(Cote*),
                  int (*ecrit)(Cote*), int (*maj_state)(Cote*))
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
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
    return cot.inter == ANNULE ? 0 : cot.inter;
}

// Nothing more to do once a dimension is written.
template <class Cote>
void rien_apres_ecriture(Cote*)
{
}

// Writes scot of the record and rebuilds it; on success apres runs before it is drawn. A failed
// creation deletes its element; a failed modification gives the element back as it was (a failed
// rebuild leaves the stored drawing alone). Errors shown; 0.
template <class Cote, class Apres = void (*)(Cote*)>
int ecrit_cote_dialogue(Cote* cot, Apres apres = rien_apres_ecriture<Cote>)
{
    const bool creation = cot->indelt == MAXELT_gen;
    GE_SAUVE_ELT avant;
    if (creation) {
        cot->noelt = MAXELT_gen;
    } else {
        cot->noelt = cot->indelt;
        sauve_elt_geo(cot->noelt, &avant);
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(cot->f1, cot->noelt, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    }
    int ier = ecrit_cote(creation, &cot->scot, &cot->noelt);
    if (ier == 0) ier = exec_cote(cot->nofo, cot->noelt);
    if (ier == 0) {
        istate[IS_ELEMENT_SUITE] = cot->noelt;
        if (creation) prep_dmoins(cot->nofo, 150, cot->f1, cot->noelt);
        apres(cot);
        pleltgeo_c(cot->f1, cot->noelt, 0, 0);
    } else if (creation) {
        if (cot->noelt != MAXELT_gen && valid_elt(cot->noelt)) supprime_elt(cot->noelt);
    } else {
        restaure_elt_geo(&avant);
        pleltgeo_c(cot->f1, cot->noelt, 0, 0);
    }
    affiche_erreur_geo(ier);
    return 0;
}
