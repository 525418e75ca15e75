// The covered face: one profile made a wire and covered; its monitor, writer, re-execution and
// re-edit.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ai_att.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_obj.h"
#include "ai_pro.h"
#include "ba_eta.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "gr_ent.h"
#include "zvacis.h"

#include <cstdlib>
#include <cstring>

namespace {

// The monitor gathers one profile, writes it as an element and re-executes that element at once,
// so a first creation and a later edit build their body through the same code. Writing takes the
// profile's two ends, the definition type and the attributes; execution starts from the element's
// history and makes edges, then a wire, then the covered body. Creating passes MAXELT_gen as the
// element, while re-editing passes the element itself.
constexpr int CREATION = 30109, REEXEC = 30209, TYPE_FACE = 159;

int moniteur(int nofo, int ind);

}  // namespace

int ecrit_acis_objet_couvre_face(int ajoutbdd, int typdef, int debut, int invdeb, int fin, int invfin, int trait,
                                 int couche, int couleur, int plan, ETAT etat, int type, int niveau, int groupe,
                                 int* noelt)
{
    if (const int err = ai_debut_ecriture(ajoutbdd, noelt)) return err;
    const int e = *noelt;
    ai_ecrit_un_profil(e, typdef, REEXEC, debut, invdeb, fin, invfin);
    ai_attributs_ecriture(e, trait, couche, couleur, plan, etat, type, niveau, groupe);
    return 0;
}

int exec_acis_objet_couvre_face(int, int ind)
{
    if (!tes_his(ind)) return ERR_PAS_HISTOIRE;
    TRIPLET t;
    l_tri_his(0, &t, ind);
    EDGE** aretes = nullptr;
    int nb = 0;
    // The sign of the stored first element is dropped, so -12 and 12 both start the chain at
    // element 12. On failure aretes can still hold the edges made before the one that failed.
    int err = cree_profil_edges(l_plan(ind), std::abs(t.p0), &aretes, &nb);
    BODY* corps = nullptr;
    if (err == 0) {
        if (!api_make_ewire(nb, aretes, corps).ok() || !corps) {
            // The edges stay loose when no wire took them.
            for (int i = 0; i < nb; ++i)
                if (aretes[i]) api_del_entity(aretes[i]);
            corps = nullptr;
            err = ERR_FIL;
        }
    } else {
        for (int i = 0; i < nb; ++i)
            if (aretes && aretes[i]) api_del_entity(aretes[i]);
    }
    // The array grew by one slot per edge, so nb gives its exact size. Only the array goes here:
    // the edges belong to the wire or were deleted above.
    if (aretes) freeC(aretes, nb * sizeof(EDGE*));
    if (err == 0) {
        ENTITY_LIST faces;
        if (!api_cover_wires(corps, nullptr, faces).ok() || faces.count() == 0) err = ERR_MODELEUR;
    }
    if (err == 0) err = cree_attrib_body(corps);
    // A body whose cover failed is handed on together with err; without a wire corps is null.
    return ai_fin_reexecution(ind, err, corps);
}

int acis_objet_couvre_face(int nofo, int) { return moniteur(nofo, MAXELT_gen); }

int acis_objet_couvre_face_modif(int nofo, int ind)
{
    affecte_state_acis_couvre_face(ind);
    reaffiche_panels_complets();
    return moniteur(nofo, ind);
}

int affecte_state_acis_couvre_face(int ind)
{
    int typdef = 0;
    l_ent_his(0, &typdef, ind);
    return typdef;
}

int reinjecte_state_acis_couvre_face(int) { return CREATION; }

namespace {

int moniteur(int nofo, int ind)
{
    agt_allumefctm(nofo, 2);
    AGC_SAISIE_PROFIL saisie;
    std::memset(&saisie, 0, sizeof saisie);
    bool saisie_faite = false;
    EtapesSolide m;
    while (m.en_cours()) {
        // A further turn releases the previous entry before it is initialised again. The last
        // entry stays allocated after the loop because lprof[0] is read there.
        if (saisie_faite) agc_desalloue_saisie_profil(&saisie);
        agc_init_cree_profil(&saisie);
        saisie.masq = 2, saisie.nomess = 10, saisie.nover = 7, saisie.plan = 0;
        saisie_faite = true;
        m.reponse = agc_alloue_saisie_profil(&saisie);
        if (m.reponse == RETOUR)
            m.reponse = 0;
        else if (m.reponse == 0 && saisie.nbprof == 1)
            m.commande = nofo;
    }
    if (m.reponse == 0) {
        ETAT etat;
        initialise_etats_a_t(saisie.fen, 0, &etat);
        int e = MAXELT_gen;
        const int nouveau = ai_element_a_ecrire(ind, &e);
        HistoireSolide avant;
        // The old history has to be read before the write below replaces it; ai_fin_tour receives
        // it with the outcome.
        if (!nouveau) avant.lit(e);
        const AGC_REF_PROFIL& p = saisie.lprof[0];
        int err = ecrit_acis_objet_couvre_face(nouveau, nofo, p.debut, p.invdeb, p.fin, p.invfin, istate[IS_TRAIT],
                                               istate[IS_COUCHE], istate[IS_COULEUR], istate[IS_PLAN_ACTIF], etat, TYPE_FACE, istate[IS_MATERIAU],
                                               istate[IS_GROUPE], &e);
        if (err == 0) err = exec_acis_objet_couvre_face(nofo, e);
        m.reponse = ai_fin_tour(nofo, err, nouveau && err != 6, e, &avant);
    }
    if (saisie_faite) agc_desalloue_saisie_profil(&saisie);
    agt_allumefctm(nofo, 15);
    return m.reponse == ANNULE ? 0 : m.reponse;
}

}  // namespace
