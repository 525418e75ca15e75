// The sweep: a solid made into the solid it sweeps out along a typed vector or a picked line;
// its monitor, writer and re-execution.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ai_att.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_swp.h"
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_pts.h"
#include "ge_vec.h"
#include "gr_ent.h"
#include "zvacis.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int CODE = 30135, REEXEC = 30235, TYPE_BALAYE = 150;
constexpr int VECTEUR_TAPE = 2, VECTEUR_ELEMENT = 5, TYPE_LIGNE = 2;

// The range test runs first, so values used for "no element", such as -1 or MAXELT_gen, never
// reach l_type.
bool solide(int elt) { return elt >= 0 && elt < MAXELT_gen && type_solide(l_type(elt)); }

// The vector of the record: typed, or the picked line's direction for its modifier times its
// length. 0 or an error.
int vecteur(int elt, int ivec, double v[3])
{
    // exec_acis_objet_sweep presets ivec to MAXELT_gen before it reads the slot, so that value
    // selects the three typed components.
    if (ivec == MAXELT_gen) {
        for (int i = 0; i < 3; ++i) l_dou_his(i, &v[i], elt);
        return 0;
    }
    int invvec = 0;
    l_mod_his(0, &invvec, elt);
    double pt[3] = {0, 0, 0};
    if (const int err = calcul_vecteur(ivec, invvec, l_plan(elt), v, pt)) return err;
    double pts[32] = {0};
    carac_1elt(1, l_plan(elt), ivec, invvec, pts);
    const double l = longueur_3d(TYPE_LIGNE, pts);
    for (int i = 0; i < 3; ++i) v[i] *= l;
    return 0;
}

// The body the record's solid holds; 0, 151 or 153.
int corps_source(int debut, BODY** corps)
{
    *corps = nullptr;
    if (!solide(debut)) return ERR_PAS_SOLIDE;
    if (!tes_aci_elt(debut)) return ERR_SANS_CORPS;
    ACISBODY a;
    init_acisbody(&a);
    // The body read here stays the element's own: a caller must copy it before changing it.
    l_struct_aci_elt(&a, debut);
    *corps = static_cast<BODY*>(a.pnt);
    return *corps ? 0 : ERR_SANS_CORPS;
}

}  // namespace

// Only the definition is stored here and no body is built. exec_acis_objet_sweep and vecteur read
// these slots back by index, so the layout must change on both sides together.
int ecrit_acis_objet_sweep(int ajoutbdd, int typdef, int debut, int ivec, int invvec, double* vec, int trait,
                           int couche, int couleur, int plan, ETAT etat, int type, int niveau, int groupe, int* noelt)
{
    if (const int err = ai_debut_ecriture(ajoutbdd, noelt)) return err;
    const int e = *noelt;
    all_ent_his(3, e);
    e_ent_his(0, typdef, e);
    e_ent_his(1, REEXEC, e);
    e_ent_his(2, 0, e);
    all_pnt_his(2, e);
    // An ivec of -1 means a typed vector: pointer slot 0 is then not written and three doubles are
    // stored. Otherwise the line and its modifier are stored, and vec is ignored.
    if (ivec != -1) {
        e_pnt_his(0, ivec, e);
        all_mod_his(1, e);
        e_mod_his(0, invvec, e);
    } else {
        all_dou_his(3, e);
        for (int i = 0; i < 3; ++i) e_dou_his(i, vec[i], e);
    }
    e_pnt_his(1, debut, e);
    ai_attributs_ecriture(e, trait, couche, couleur, plan, etat, type, niveau, groupe);
    return 0;
}

// Past the history test, the first error makes the later steps skip, and ai_fin_reexecution still
// receives it along with whatever copy exists, possibly null.
int exec_acis_objet_sweep(int, int elt)
{
    if (!tes_his(elt)) return ERR_PAS_HISTOIRE;
    int ivec = MAXELT_gen, debut = MAXELT_gen;
    l_pnt_his(0, &ivec, elt);
    l_pnt_his(1, &debut, elt);
    // The sign of a stored pointer is dropped before it serves as an element number: -12 and 12
    // both give element 12.
    ivec = std::abs(ivec);
    debut = std::abs(debut);
    double v[3] = {0, 0, 0};
    int err = vecteur(elt, ivec, v);
    // Needed although the monitor refuses a null typed vector: a picked line's length is not
    // tested there, and normalise below needs a nonzero vector.
    if (err == 0 && std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) < tolC) err = ERR_VECTEUR_NUL;
    BODY* source = nullptr;
    if (err == 0) err = corps_source(debut, &source);
    // A copy is swept: the solid keeps its own body, and a re-execution starts from it again.
    BODY* corps = nullptr;
    if (err == 0 && !api_copy_body(source, corps).ok()) err = ERR_MODELEUR;
    if (err == 0) {
        const vector w(v[0], v[1], v[2]);
        // The split must come first, because the sweep moves or leaves a whole face on its first
        // decisive sample. A cylinder swept across its axis has a side looking both ways until it
        // is cut along its silhouettes.
        if (!api_vek_split_faces(corps, normalise(w)).ok() || !api_vek_sweep_body(corps, w).ok()) err = ERR_MODELEUR;
    }
    if (err == 0) cree_attrib_body(corps);
    return ai_fin_reexecution(elt, err, corps);
}

// Step 1 picks the solid and step 2 the vector; nothing is written to the model until the loop has
// ended with a zero answer.
int acis_objet_sweep(int code, int)
{
    agt_allumefctm(code, 2);
    EtapesSolide m;
    int debut = MAXELT_gen, ivec = -1, invvec = 0;
    double vec[3] = {0, 0, 0};
    while (m.en_cours()) {
        if (m.etape == 1) {
            bufi[2] = 98;
            AGT_RECHERCHE q;
            m.reponse = agt_elt_reference(&q);
            // No earlier step exists, so going back is turned into a plain 0 and the solid is
            // asked for again.
            if (m.reponse == RETOUR)
                m.reponse = 0;
            else if (m.reponse == 0 && solide(q.pos1)) {
                debut = q.pos1;
                m.avance(2);
            }
            // Anything but a solid: asked again.
        } else {
            int typvec = 0, e = -1, mod = 0;
            double v[3] = {0, 0, 0};
            m.reponse = moniteur_vecteur(89, 4, 2, 0, MAXELT_gen, 1, &typvec, &e, &mod, v);
            if (m.reponse == RETOUR) {
                m.recule();
            } else if (m.reponse == 0) {
                const bool tape = typvec == VECTEUR_TAPE;
                const bool ligne =
                    typvec == VECTEUR_ELEMENT && e >= 0 && e < MAXELT_gen && l_type(e) == TYPE_LIGNE;
                const bool nul = tape && std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) < tolC;
                // A null typed vector gets a message, while an element other than a line is passed
                // over silently; in both cases step 2 remains current.
                if ((tape && !nul) || ligne) {
                    ivec = tape ? -1 : e;
                    invvec = tape ? 0 : mod;
                    for (int i = 0; i < 3; ++i) vec[i] = v[i];
                    m.commande = code;
                } else if (nul) {
                    agt_erreur(ERR_VECTEUR_NUL);
                }
            }
        }
    }
    if (m.reponse == 0) {
        const int fen = istate[IS_NB_FENETRES];
        ETAT etat;
        initialise_etats_a_t(fen, 0, &etat);
        const int niveau = nn ? nn[fen] : 0;
        int e = MAXELT_gen;
        // The record is written before the execution, which takes its vector and solid from the
        // history of e alone.
        int err = ecrit_acis_objet_sweep(1, code, debut, ivec, invvec, vec, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR],
                                         istate[IS_PLAN_ACTIF], etat, TYPE_BALAYE, niveau, istate[IS_GROUPE], &e);
        if (err == 0) err = exec_acis_objet_sweep(code, e);
        if (err == 0) {
            // The source solid is deleted only once the sweep has succeeded, so a failure keeps
            // it. It is traced before its deletion, with bufi[1] changed for that call alone.
            agc_prep_dmoins(code, 150, 0, e);
            bufi[1] = -4;
            agt_trace_elt(debut);
            bufi[1] = 0;
            sup_bdd_elt(debut);
            agt_trace_elt(e);
            a_profil();
            m.reponse = code;
        } else {
            m.reponse = ai_fin_tour(code, err, err != 6, e);
        }
    }
    // Reached on every path, as nothing above returns early, so it pairs with the call at the top.
    agt_allumefctm(code, 15);
    return m.reponse == ANNULE ? 0 : m.reponse;
}
