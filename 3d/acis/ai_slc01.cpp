// The planar slice: the section of a solid (or of an element made a body) by a plane, covered;
// its monitor, writer, re-execution, re-edit and dialog state.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ai_att.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_obj.h"
#include "ba_eta.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_vec.h"
#include "gr_ent.h"
#include "zvacis.h"

#include <cstdlib>

namespace {

// The monitor asks for the element and the normal, ecrit_acis_objet_slice stores them in the
// history record, and exec_acis_objet_slice builds the section from that record alone. A
// re-execution therefore needs no dialog, and what the record does not hold cannot influence the
// cut. 30204 is the code stored for re-execution; a6_histo_v41_v42 maps it to the same type 156.
constexpr int CREATION = 30104, MODIF = 30154, REEXEC = 30204, TYPE_SECTION = 156;
constexpr int VECTEUR_TAPE = 2, VECTEUR_ELEMENT = 5, TYPE_LIGNE = 2;

// A record whose normal was typed holds it as doubles 0 to 2; a line's record holds none.
bool normale_tapee(int ind)
{
    // MAXELT_gen is both the starting value and the mark of a typed normal, so a pointer that
    // cannot be read also counts as typed if l_pnt_his leaves ivec alone.
    int ivec = MAXELT_gen;
    l_pnt_his(1, &ivec, ind);
    return ivec == MAXELT_gen;
}

// The plane of the record: a typed normal through the origin, or the picked line's direction
// through its point.
int plan_de_coupe(int ind, double point[3], double normale[3])
{
    int ivec = MAXELT_gen;
    l_pnt_his(1, &ivec, ind);
    // The stored pointer may carry a sign; only its size names the element, and the mark
    // MAXELT_gen is compared after the sign is dropped.
    ivec = std::abs(ivec);
    for (int i = 0; i < 3; ++i) point[i] = 0, normale[i] = 0;
    // With the point left at zero, a typed normal of (0, 0, 1) gives the plane z = 0.
    if (ivec == MAXELT_gen) {
        for (int i = 0; i < 3; ++i) l_dou_his(i, &normale[i], ind);
        return 0;
    }
    // The stored modifier goes to calcul_vecteur with the line, so the direction is worked out
    // afresh from the line as it now stands.
    int mod = 0;
    l_mod_his(0, &mod, ind);
    return calcul_vecteur(ivec, mod, l_plan(ind), normale, point);
}

// The body to cut: the former body of a solid, which keeps a copy of it, or a body made from
// another element. The caller deletes it.
int corps_a_couper(int debut, BODY** corps)
{
    *corps = nullptr;
    // This body belongs to no element yet, so the caller's deletion touches nothing in the model.
    if (!type_solide(l_type(debut))) return transforme_surface_body_acis(debut, corps);
    ACISBODY a;
    init_acisbody(&a);
    if (!tes_aci_elt(debut) || !l_struct_aci_elt(&a, debut) || !a.pnt) return ERR_SANS_CORPS;
    BODY* ancien = static_cast<BODY*>(a.pnt);
    BODY* copie = nullptr;
    // The copy must exist before the element is changed: on failure the solid still holds its body
    // and *corps stays null, so the caller deletes nothing.
    if (!api_copy_body(ancien, copie).ok() || !copie) return ERR_MODELEUR;
    // From here the solid owns the copy and the caller owns the former body. A BODY pointer read
    // from this element earlier is dead once exec_acis_objet_slice has deleted it.
    a.pnt = copie;
    e_struct_aci_elt(&a, debut);
    *corps = ancien;
    return 0;
}

int moniteur(int nofo, int ind);

}  // namespace

int ecrit_acis_objet_slice(int ajoutbdd, int typdef, int debut, int ivec, int invvec, double* vec, int trait,
                           int couche, int couleur, int plan, ETAT etat, int type, int niveau, int groupe,
                           int* noelt)
{
    // Nothing is allocated in the record when the element cannot be prepared.
    if (const int err = ai_debut_ecriture(ajoutbdd, noelt)) return err;
    const int e = *noelt;
    all_ent_his(3, e);
    e_ent_his(0, typdef, e);
    e_ent_his(1, REEXEC, e);
    e_ent_his(2, 0, e);
    all_pnt_his(2, e);
    e_pnt_his(0, debut, e);
    // Callers pass -1 for a typed normal, but the record stores MAXELT_gen, the mark that
    // normale_tapee and plan_de_coupe test. The two forms also differ in storage: three doubles
    // for a typed normal, one modifier for a line. Reading doubles from a line's record would find
    // none.
    e_pnt_his(1, ivec == -1 ? MAXELT_gen : ivec, e);
    if (ivec == -1) {
        all_dou_his(3, e);
        for (int i = 0; i < 3; ++i) e_dou_his(i, vec[i], e);
    } else {
        all_mod_his(1, e);
        e_mod_his(0, invvec, e);
    }
    ai_attributs_ecriture(e, trait, couche, couleur, plan, etat, type, niveau, groupe);
    return 0;
}

int exec_acis_objet_slice(int, int ind)
{
    if (!tes_his(ind)) return ERR_PAS_HISTOIRE;
    int debut = MAXELT_gen;
    l_pnt_his(0, &debut, ind);
    // The sign is dropped here as for the line, since l_type and the body calls need a plain
    // element index.
    debut = std::abs(debut);
    double point[3], normale[3];
    int err = plan_de_coupe(ind, point, normale);
    BODY* corps = nullptr;
    if (err == 0) err = corps_a_couper(debut, &corps);
    BODY* section = nullptr;
    if (err == 0) {
        const position p(point[0], point[1], point[2]);
        const unit_vector n(normale[0], normale[1], normale[2]);
        // A call that succeeds without giving a section is a failure too; section is then set to
        // null so that no later step uses it.
        if (!api_planar_slice(corps, p, n, section).ok() || !section) {
            section = nullptr;
            err = ERR_MODELEUR;
        }
    }
    if (err == 0) {
        ENTITY_LIST faces;
        // The slice gives wires, and covering turns them into faces. Wires that yield no face are
        // deleted here, because no element has taken the section yet.
        if (!api_cover_wires(section, nullptr, faces).ok() || faces.count() == 0) {
            api_delent(section);
            section = nullptr;
            err = ERR_MODELEUR;
        }
    }
    // Done on success and failure alike, and only after the slice, which still reads this body.
    if (corps) api_delent(corps);
    if (err == 0) err = cree_attrib_body(section);
    return ai_fin_reexecution(ind, err, section);
}

int acis_objet_slice(int nofo, int) { return moniteur(nofo, MAXELT_gen); }

int acis_objet_slice_modif(int nofo, int ind)
{
    // The panel state is loaded before the panels are redrawn, so that they show this record's
    // normal.
    affecte_state_acis_slice(ind);
    reaffiche_panels_complets();
    return moniteur(nofo, ind);
}

// A re-edited slice (30154) loads its normal as a new one does.
int affecte_state_acis_slice(int ind)
{
    int typdef = 0;
    l_ent_his(0, &typdef, ind);
    const bool slice = typdef == CREATION || typdef == MODIF;
    // The command is tested first, so the pointer of a record that is not a slice is not read as a
    // normal's mark.
    const bool tapee = slice && normale_tapee(ind);
    for (int i = 0; i < 3; ++i) {
        // Zeroed before the test, so a line's record does not leave the previous slice's normal in
        // the panel.
        rstate[RS_NORMALE_X + i] = 0;
        if (tapee) l_dou_his(i, &rstate[RS_NORMALE_X + i], ind);
    }
    if (slice) bstate[BS_NORMALE_TRANCHE_PANEL] = 1;
    return typdef;
}

// The normal goes back only into a record that holds a typed one.
int reinjecte_state_acis_slice(int ind)
{
    // The record is tested again because a line's record has no doubles allocated to write into.
    if (bstate[BS_NORMALE_TRANCHE_PANEL] == 1 && normale_tapee(ind))
        for (int i = 0; i < 3; ++i) e_dou_his(i, rstate[RS_NORMALE_X + i], ind);
    return CREATION;
}

namespace {

int moniteur(int nofo, int ind)
{
    agt_allumefctm(nofo, 2);
    EtapesSolide m;
    int debut = MAXELT_gen, plan = 0, ivec = -1, invvec = 0;
    double vec[3] = {0, 0, 0};
    while (m.en_cours()) {
        if (m.etape == 1) {
            bufi[2] = 97;  // the pick mask of an element to work on
            AGT_RECHERCHE q;
            m.reponse = agt_elt_reference(&q);
            if (m.reponse == RETOUR) {
                // There is no earlier step to return to, so the answer is cleared and the element
                // is asked for again.
                m.reponse = 0;
            } else if (m.reponse == 0 && q.pos1 >= 0 && q.pos1 < MAXELT_gen && valid_elt(q.pos1)) {
                debut = q.pos1;
                plan = q.npl1;
                m.avance(2);
            }
        } else {
            int typvec = 0, e = -1, mod = 0;
            double v[3] = {0, 0, 0};
            m.reponse = moniteur_vecteur(89, 4, 2, 0, MAXELT_gen, plan, &typvec, &e, &mod, v);
            if (m.reponse == RETOUR) {
                m.recule();
            } else if (m.reponse == 0) {
                const bool tape = typvec == VECTEUR_TAPE;
                // The index is checked before l_type reads it. An element other than a line is
                // ignored, and the step stays where it is.
                const bool ligne = typvec == VECTEUR_ELEMENT && e >= 0 && e < MAXELT_gen && l_type(e) == TYPE_LIGNE;
                if (tape || ligne) {
                    // ivec = -1 is how ecrit_acis_objet_slice recognises a typed normal; for a
                    // line it gets the element and its modifier instead.
                    ivec = tape ? -1 : e;
                    invvec = tape ? 0 : mod;
                    for (int i = 0; i < 3; ++i) vec[i] = v[i];
                    m.commande = nofo;
                }
            }
        }
    }
    if (m.reponse == 0) {
        ETAT etat;
        initialise_etats_a_t(1, 0, &etat);
        int e = MAXELT_gen;
        const int nouveau = ai_element_a_ecrire(ind, &e);
        HistoireSolide avant;
        // The old history must be read before the writer below replaces it; ai_fin_tour receives
        // it with the error code.
        if (!nouveau) avant.lit(e);
        int err = ecrit_acis_objet_slice(nouveau, nofo, debut, ivec, invvec, vec, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR],
                                         l_plan(debut), etat, TYPE_SECTION, 0, istate[IS_GROUPE], &e);
        // The record has to be complete first, since the execution takes its element and plane
        // from there and not from the variables above.
        if (err == 0) err = exec_acis_objet_slice(nofo, e);
        m.reponse = ai_fin_tour(nofo, err, nouveau && err != 6, e, &avant);
        // A failed slice returns 0 whatever ai_fin_tour answered.
        if (err != 0) m.reponse = 0;
    }
    agt_allumefctm(nofo, 15);
    return m.reponse == ANNULE ? 0 : m.reponse;
}

}  // namespace
