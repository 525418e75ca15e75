// The blend instruction: a transition instruction of the kit put on one picked edge of a solid,
// its writer and its re-execution on the taken-over body.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ai_att.h"
#include "ai_bln.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_sel.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "gr_ent.h"
#include "zvacis.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int REEXEC = 30243, TYPE_RESULTAT = 150, ARETE = 1, FACE_GENRE = 2;

// Transition digit of the dialog (1 to 3) to the kit's transition; 0 outside the table.
int transition_kit(int chiffre)
{
    switch (chiffre) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    default: return 0;
    }
}

// The body's first entity of the kind (1 edge, 2 face) numbered ref; null when none.
ENTITY* entite_numero(BODY* corps, int genre, int ref)
{
    ENTITY_LIST l;
    if (genre == ARETE)
        api_get_edges(corps, l);
    else
        api_get_faces(corps, l);
    for (int i = 0; i < l.count(); ++i)
        if (a6_numero_ref(l[i]) == ref) return l[i];
    return nullptr;
}

// The body B carrying the instruction becomes elt's; the display copied from the solid's while
// the solid still shows (it has the same shape), made afresh otherwise.
void range_corps(int elt, int solide_e, BODY* corps)
{
    cree_attrib_body(corps);
    ai_range_corps(elt, corps);
    if (valid_elt(solide_e) && l_exis(solide_e))
        affectebdddra(solide_e, elt);
    else
        traitebdddra(elt);
}

}  // namespace

int ecrit_acis_instr_blend(int nouveau, int commande, int solide_e, int numero, int genre_transition, int trait,
                           int couche, int couleur, int plan, int type, int niveau, int groupe, int* elt)
{
    if (const int err = ai_debut_ecriture(nouveau, elt)) return err;
    const int e = *elt;
    all_ent_his(4, e);
    e_ent_his(0, commande, e);
    e_ent_his(1, REEXEC, e);
    e_ent_his(2, 0, e);
    e_ent_his(3, genre_transition, e);
    all_pnt_his(1, e);
    e_pnt_his(0, solide_e, e);
    all_mod_his(1, e);
    e_mod_his(0, numero, e);
    e_trait(trait, e);
    e_couche(couche, e);
    e_color(couleur, e);
    e_plan(plan, e);
    e_type(type, e);
    e_ngda(niveau, e);
    e_groupe(groupe, e);
    return 0;
}

int exec_acis_instr_blend(int, int elt)
{
    // As every re-execution: no record, nothing to do.
    if (!tes_his(elt)) return ERR_PAS_HISTOIRE;
    int codage = 0, solide_e = MAXELT_gen, numero = 0;
    l_ent_his(3, &codage, elt);
    l_pnt_his(0, &solide_e, elt);
    l_mod_his(0, &numero, elt);
    const int genre = codage / 10, transition = transition_kit(codage % 10);
    solide_e = std::abs(solide_e);
    BODY* corps = nullptr;
    int err = a6_prend_corps(solide_e, &corps);
    if (err == 0) {
        cadre_api cadre;
        ENTITY* entite = genre == ARETE || genre == FACE_GENRE ? entite_numero(corps, genre, numero) : nullptr;
        if (!entite || transition == 0) err = ERR_BLEND;
        if (err == 0) {
            ENTITY_LIST une;
            une.add(entite);
            if (istate[IS_NB_FENETRES] >= 1) a6_trace_sequence_edge(une, l_plan(solide_e), 5, 0, 1);
            const outcome o = api_set_inst_blend(corps, entite, transition, nullptr);
            if (!o.ok()) {
                print_warnerr_mess("api_set_inst_blend()", o.error_number(), stdout);
                err = ERR_BLEND;
            }
        }
        if (const int c = cadre.fin(); err == 0 && c != 0) err = ERR_BLEND;
    }
    if (err != 0) return ai_fin_reexecution(elt, err, corps);
    range_corps(elt, solide_e, corps);
    return 0;
}

namespace {

int moniteur(int nofo)
{
    agt_allumefctm(nofo, 2);
    bstate[BS_DRAPEAU_RACCORD_INSTRUCTION] = 0;
    EtapesSolide m;
    int s = MAXELT_gen, numero = 0;
    while (m.en_cours()) {
        bufi[1] = 8, bufi[0] = 100, bufi[2] = 98;
        AGT_RECHERCHE q;
        const int r = agt_elt_reference(&q);
        if (r == RETOUR) continue;
        if (r) {
            m.reponse = r;
            break;
        }
        if (q.pos1 < 0 || q.pos1 >= MAXELT_gen || !valid_elt(q.pos1)) continue;
        s = q.pos1;
        numero = q.ext1 / 10 + 1;
        m.commande = nofo;
    }
    if (m.reponse == 0) {
        int e = MAXELT_gen;
        int err = ecrit_acis_instr_blend(1, nofo, s, numero, istate[IS_GENRE_TRANSITION_RACCORD] + 10 * ARETE, istate[IS_TRAIT], istate[IS_COUCHE],
                                         l_color(s), l_plan(s), TYPE_RESULTAT, l_ngda(s), istate[IS_GROUPE], &e);
        if (err == 0) err = exec_acis_instr_blend(nofo, e);
        m.reponse = ai_fin_tour_remplace(nofo, err, err != ERR_PLEIN, s, e);
    }
    agt_allumefctm(nofo, 15);
    return m.reponse == ANNULE ? 0 : m.reponse;
}

}  // namespace

int acis_instr_blend(int nofo, int)
{
    affiche_panel_nofo(nofo);
    return moniteur(nofo);
}
