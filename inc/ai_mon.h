// The pattern every solid command follows: its monitor's step machine, the end of a monitor
// round, and the body a re-execution stores in its element.
#pragma once

#include "bd_his.h"
#include "kit.h"

#include <vector>

// The steps of a solid monitor: the current one, up to five to go back to, the last answer of
// an input routine and the command number (0 until the last step is done).
struct EtapesSolide {
    int etape = 1, reponse = 0, commande = 0;
    int pile[5] = {0, 0, 0, 0, 0};
    int profondeur = 0;

    bool en_cours() const { return reponse == 0 && commande == 0; }
    // The current step done: it is kept to go back to, and the next one asked.
    void avance(int suivante);
    // Answer 35: back to the step before, asked again (the first step is asked again as well).
    void recule();
};

// A solid element's history record and existence flag as they were before a re-edit wrote over
// them, to be put back when the re-edit fails.
struct HistoireSolide {
    bool lue = false;
    int existe = 0;
    std::vector<int> ent, pnt, mod;
    std::vector<double> dou;
    std::vector<TRIPLET> tri;
    void lit(int elt);
    void remet(int elt) const;
};

// The end of a monitor round after the writer and the re-execution gave err: on 0 the undo step
// (code, 150) and the element drawn; otherwise, after a creation (nouveau), every element from
// elt to the end of the database deleted, after a re-edit the record read before it (when given)
// put back and the element drawn again, and the error shown. The profile chains of the input
// cleared. The next answer: code, so that the command starts again.
int ai_fin_tour(int code, int err, int nouveau, int elt, const HistoireSolide* avant = nullptr);
// The end of a round that replaces solid source by the new element elt: on 0 the undo step and
// the source deleted; otherwise ai_fin_tour for a creation (nouveau). Either way the windows
// are then drawn again, without what the round lit. The next answer: code.
int ai_fin_tour_remplace(int code, int err, int nouveau, int source, int elt);
// A re-execution's result: on 0 the body becomes elt's (its old one deleted), with its box,
// existence and display; otherwise elt stops existing and keeps the body it had, and the new
// one, if any, is deleted. err.
int ai_fin_reexecution(int elt, int err, BODY* corps);
// The success half of it without the display: elt takes over corps (its former body is freed),
// with corps's box, and exists again.
__attribute__((visibility("hidden"))) void ai_range_corps(int elt, BODY* corps);

struct ETAT;
// The head of a solid writer: a new element added (nouveau) or the history record of *elt
// deleted, then a new empty record created. 0, or 6 with *elt the no-element value when the
// table is full.
int ai_debut_ecriture(int nouveau, int* elt);
// The record of a command on one profile: the profile (first element, its flag, last element,
// its flag) as point reference 0, then the integers typdef, reexec and 1 (one profile).
void ai_ecrit_un_profil(int elt, int typdef, int reexec, int debut, int invdeb, int fin, int invfin);
// The tail of a solid writer: the element's attributes and display state.
void ai_attributs_ecriture(int elt, int trait, int couche, int couleur, int plan, const ETAT& etat, int type,
                           int niveau, int groupe);
// The element a monitor's round writes: for a re-edit (ind an existing element) ind itself,
// its drawing taken off the windows, and 0; for a creation, the no-element value and 1.
int ai_element_a_ecrire(int ind, int* elt);
