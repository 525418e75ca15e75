// What every solid command shares: the monitor's steps, the end of a round, and the body a
// re-execution leaves in its element.
#include "ai_att.h"
#include "ai_mon.h"
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "ge_tra.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_eta.h"
#include "bd_his.h"
#include "zvacis.h"

#include <algorithm>
#include <cstdlib>

void EtapesSolide::avance(int suivante)
{
    if (profondeur < 5) pile[profondeur++] = etape;
    etape = suivante;
}

void EtapesSolide::recule()
{
    reponse = 0;
    if (profondeur > 0) etape = pile[--profondeur];
}

void HistoireSolide::lit(int elt)
{
    lue = true;
    existe = l_exis(elt);
    ent.assign(std::max(0, tes_ent_his(elt)), 0);
    for (std::size_t i = 0; i < ent.size(); ++i) l_ent_his(int(i), &ent[i], elt);
    dou.assign(std::max(0, tes_dou_his(elt)), 0.0);
    for (std::size_t i = 0; i < dou.size(); ++i) l_dou_his(int(i), &dou[i], elt);
    tri.assign(std::max(0, tes_tri_his(elt)), TRIPLET{});
    for (std::size_t i = 0; i < tri.size(); ++i) l_tri_his(int(i), &tri[i], elt);
    pnt.assign(std::max(0, tes_pnt_his(elt)), 0);
    for (std::size_t i = 0; i < pnt.size(); ++i) l_pnt_his(int(i), &pnt[i], elt);
    mod.assign(std::max(0, tes_mod_his(elt)), 0);
    for (std::size_t i = 0; i < mod.size(); ++i) l_mod_his(int(i), &mod[i], elt);
}

void HistoireSolide::remet(int elt) const
{
    if (!lue) return;
    sup_his(elt);
    cre_his(elt);
    all_ent_his(int32_t(ent.size()), elt);
    for (std::size_t i = 0; i < ent.size(); ++i) e_ent_his(int(i), ent[i], elt);
    all_dou_his(int32_t(dou.size()), elt);
    for (std::size_t i = 0; i < dou.size(); ++i) e_dou_his(int(i), dou[i], elt);
    all_tri_his(int32_t(tri.size()), elt);
    for (std::size_t i = 0; i < tri.size(); ++i) e_tri_his(int(i), tri[i], elt);
    // A reference read negated names an element no longer valid: the same number goes back.
    all_pnt_his(int32_t(pnt.size()), elt);
    for (std::size_t i = 0; i < pnt.size(); ++i) e_pnt_his(int(i), std::abs(pnt[i]), elt);
    all_mod_his(int32_t(mod.size()), elt);
    for (std::size_t i = 0; i < mod.size(); ++i) e_mod_his(int(i), mod[i], elt);
    if (existe)
        e_exis(elt);
    else
        a_exis(elt);
}

namespace {

// Whether an element is lit as part of a profile.
bool profil_allume()
{
    for (int n = 0; !fin_elt(n); ++n)
        if (l_prof(n)) return true;
    return false;
}

}  // namespace

int ai_fin_tour(int code, int err, int nouveau, int elt, const HistoireSolide* avant)
{
    // A profile the command lit is drawn with its marks over what lies under it: the windows are
    // drawn again once it is released, the solid with them.
    const bool allume = profil_allume();
    if (err == 0) {
        agc_prep_dmoins(code, 150, 0, elt);
        if (!allume) agt_trace_elt(elt);
    } else {
        if (nouveau)
            for (int e = elt; !agc_fin_bdd_elt(e); ++e) agc_supprime_elt(e);
        if (!nouveau && avant && avant->lue) {
            avant->remet(elt);
            if (!allume) agt_trace_elt(elt);
        }
        bufi[1] = 0;
        if (err > 0)
            agt_erreur(err);
        else
            agt_error(err);
    }
    a_profil();
    if (allume) redessine_toutes_fenetres();
    return code;
}

int ai_fin_tour_remplace(int code, int err, int nouveau, int source, int elt)
{
    if (err != 0) {
        const int r = ai_fin_tour(code, err, nouveau, elt);
        // The picked faces and edges stay lit on the solid kept: the windows are drawn again.
        redessine_toutes_fenetres();
        return r;
    }
    agc_prep_dmoins(code, 150, 0, elt);
    sup_bdd_elt(source);
    // The command lit the picked faces and edges in its own lines, and other elements may run
    // along the replaced solid's: the windows are drawn again rather than the solid erased.
    redessine_toutes_fenetres();
    return code;
}

int ai_fin_reexecution(int elt, int err, BODY* corps)
{
    if (err != 0) {
        if (corps) api_delent(corps);
        a_exis(elt);
        return err;
    }
    ai_range_corps(elt, corps);
    traitebdddra(elt);
    return 0;
}

void ai_range_corps(int elt, BODY* corps)
{
    if (tes_aci_elt(elt)) {
        ACISBODY ancien;
        init_acisbody(&ancien);
        l_struct_aci_elt(&ancien, elt);
        if (ancien.pnt && ancien.pnt != corps) api_delent(static_cast<BODY*>(ancien.pnt));
    }
    ACISBODY a;
    init_acisbody(&a);
    cre_aci_elt(elt);
    a.pnt = corps;
    e_struct_aci_elt(&a, elt);
    double boite[6] = {0, 0, 0, 0, 0, 0};
    lecture_boite_body(corps, boite);
    e_tabfca(3, 2, boite, elt);
    e_exis(elt);
}

int ai_debut_ecriture(int nouveau, int* elt)
{
    if (nouveau) {
        const int e = aj_bdd_elt();
        if (e <= 0) {
            *elt = MAXELT_gen;
            return 6;
        }
        *elt = e;
    } else {
        sup_his(*elt);
    }
    cre_his(*elt);
    return 0;
}

void ai_ecrit_un_profil(int elt, int typdef, int reexec, int debut, int invdeb, int fin, int invfin)
{
    all_tri_his(1, elt);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = debut, t.m0 = invdeb, t.p1 = fin, t.m1 = invfin;
    e_tri_his(0, t, elt);
    all_ent_his(3, elt);
    e_ent_his(0, typdef, elt);
    e_ent_his(1, reexec, elt);
    e_ent_his(2, 1, elt);
}

void ai_attributs_ecriture(int elt, int trait, int couche, int couleur, int plan, const ETAT& etat, int type,
                           int niveau, int groupe)
{
    e_trait(trait, elt);
    e_couche(couche, elt);
    e_color(couleur, elt);
    e_plan(plan, elt);
    cre_eta_elt(elt);
    ETAT copie = etat;
    e_struct_eta_elt(&copie, elt);
    e_type(type, elt);
    e_ngda(niveau, elt);
    e_groupe(groupe, elt);
}

int ai_element_a_ecrire(int ind, int* elt)
{
    *elt = MAXELT_gen;
    if (ind == MAXELT_gen || agc_fin_bdd_elt(ind)) return 1;
    *elt = ind;
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(0, ind, 0, 0);
    istate[IS_MODE_TRACE] = 0;
    return 0;
}
