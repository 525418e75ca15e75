// The pipe: a section profile covered and swept along a path profile, drafted or rigid; its
// monitor, writer, re-execution, re-edit and dialog state.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ai_att.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_pro.h"
#include "ai_swp.h"
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_tgt.h"
#include "gr_ent.h"
#include "zvacis.h"

#include <cstdlib>
#include <cstring>

namespace {

// Sweeps a covered section profile along a path profile, either with a draft along the whole path
// wire or rigidly along its first edge. The writer stores both profiles, the kind of sweep and the
// draft in the history record; the execution rebuilds section and path from it, chooses the side
// of each face from the path's starting tangent and sweeps. The monitor collects the two profiles
// and takes the other settings from the shared panel state, which a re-edit fills from the record
// beforehand.
constexpr int PLIE = 30102, RIGIDE = 30103, REEXEC = 30202, TYPE_TUYAU = 155;

// The tangent where the path begins, pointing into it, in the frame of plan; 0 or the code of the
// tangent or of the projection.
int tangente_chemin(int plan, const TRIPLET& chemin, double tang[3])
{
    const int elt = std::abs(chemin.p0);
    double pts[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0}, pt[3] = {0, 0, 0};
    int32_t nb = 3;
    l_tabfca(3, &nb, pts, elt);
    if (const int err = vecteur_tgt(chemin.m0, 100, l_type(elt), 0, 0, pts, tang, pt)) return err;
    // With the inverted flag set, the path runs against its first element, so the tangent is
    // turned round.
    if (chemin.m0)
        for (int i = 0; i < 3; ++i) tang[i] = -tang[i];
    int err = 0;
    if (validite_projection(plan, l_plan(elt), &err)) {
        proj_3d(1, tang);
        proj_3d(1, pt);
    }
    return err;
}

int acis_objet_tuyau_moni(int code, int elt);

}  // namespace

// Triplet 0 is the section and triplet 1 the path, an order the execution relies on. Integers: 0
// the kind, 1 the re-execution code, 2 the value 2, 3 the draft type. Double 0 is the draft angle
// in degrees.
int ecrit_acis_objet_tuyau1(int ajoutbdd, int typdef, int debut, int invdeb, int fin, int invfin, int debut2,
                            int invdeb2, int fin2, int invfin2, double draft_angle, int draft_type, int trait,
                            int couche, int couleur, int plan, ETAT etat, int type, int niveau, int groupe,
                            int* noelt)
{
    if (const int err = ai_debut_ecriture(ajoutbdd, noelt)) return err;
    const int e = *noelt;
    all_tri_his(2, e);
    TRIPLET section, chemin;
    init_triplet(&section);
    init_triplet(&chemin);
    section.p0 = debut, section.m0 = invdeb, section.p1 = fin, section.m1 = invfin;
    chemin.p0 = debut2, chemin.m0 = invdeb2, chemin.p1 = fin2, chemin.m1 = invfin2;
    e_tri_his(0, section, e);
    e_tri_his(1, chemin, e);
    all_ent_his(4, e);
    e_ent_his(0, typdef, e);
    e_ent_his(1, REEXEC, e);
    e_ent_his(2, 2, e);
    e_ent_his(3, draft_type, e);
    all_dou_his(1, e);
    e_dou_his(0, draft_angle, e);
    ai_attributs_ecriture(e, trait, couche, couleur, plan, etat, type, niveau, groupe);
    return 0;
}

// Two bodies are in play: corps, the section that grows into the pipe and goes to
// ai_fin_reexecution even after an error, and trajet, the path's wire, which is only a tool and is
// deleted here.
int exec_acis_objet_tuyau1(int, int elt)
{
    if (!tes_his(elt)) return ERR_PAS_HISTOIRE;
    TRIPLET section, chemin;
    l_tri_his(0, &section, elt);
    l_tri_his(1, &chemin, elt);
    int typdef = 0, genre = 0;
    double depouille = 0;
    l_ent_his(0, &typdef, elt);
    l_ent_his(3, &genre, elt);
    l_dou_his(0, &depouille, elt);
    if (genre < 0 || genre > 2) genre = 0;
    depouille *= piC / 180;
    // Only the two kinds sweep: anything else would leave the bare section as the pipe.
    int err = typdef == PLIE || typdef == RIGIDE ? 0 : ERR_MODELEUR;
    BODY* corps = nullptr;
    ENTITY_LIST faces;
    if (err == 0) {
        EDGE** aretes = nullptr;
        int nb = 0;
        err = cree_profil_edges(l_plan(elt), std::abs(section.p0), &aretes, &nb);
        if (err == 0)
            err = fil_profil(nb, aretes, &corps);
        else
            jette_aretes(aretes, nb);
        // Without a face there is nothing to sweep and the loop below would pass over an empty
        // list with no error, so an empty list counts as a failure.
        if (err == 0 && (!api_cover_wires(corps, nullptr, faces).ok() || faces.count() == 0)) err = ERR_FIL;
        if (err == 0) api_body_to_2d(corps);
    }
    double tang[3] = {0, 0, 0};
    // The tangent has to be known before the sweep: cote_balayage compares it with each face's
    // normal to choose the side.
    if (err == 0) err = tangente_chemin(l_plan(elt), chemin, tang);
    BODY* trajet = nullptr;
    EDGE* premiere = nullptr;
    if (err == 0) {
        EDGE** aretes = nullptr;
        int nb = 0;
        err = cree_profil_edges(l_plan(elt), std::abs(chemin.p0), &aretes, &nb);
        if (err == 0)
            err = fil_profil(nb, aretes, &trajet);
        else
            jette_aretes(aretes, nb);
        ENTITY_LIST aretes_trajet;
        // The rigid sweep follows this one edge, whereas the drafted one takes the whole wire.
        if (err == 0 && api_get_edges(trajet, aretes_trajet).ok() && aretes_trajet.count() > 0)
            premiere = static_cast<EDGE*>(aretes_trajet[0]);
        else if (err == 0)
            err = ERR_FIL;
    }
    const vector t(tang[0], tang[1], tang[2]);
    for (int i = 0; i < faces.count() && err == 0; ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        const int cote = cote_balayage(f, t);
        // cote_balayage gives -1 for a face without a surface. Whatever the error, the loop ends
        // there and later faces are not swept.
        if (cote < 0)
            err = ERR_FIL;
        else if (typdef == PLIE && !api_sw_face_wire(f, cote, trajet, depouille, genre).ok())
            err = ERR_MODELEUR;
        else if (typdef == RIGIDE && !api_rsw_face_path(f, cote, premiere).ok())
            err = ERR_MODELEUR;
    }
    // This must follow the loop, since premiere belongs to trajet. It runs after failures too, and
    // its own failure is reported only when nothing went wrong earlier.
    if (trajet && !api_delent(trajet).ok() && err == 0) err = ERR_MODELEUR;
    if (err == 0) err = cree_attrib_body(corps);
    return ai_fin_reexecution(elt, err, corps);
}

int exec_acis_objet_tuyau2(int, int) { return 0; }

int acis_objet_tuyau1(int code, int) { return acis_objet_tuyau_moni(code, MAXELT_gen); }

int acis_objet_tuyau_modif(int code, int elt)
{
    affecte_state_acis_tuyau(elt);
    reaffiche_panels_complets();
    return acis_objet_tuyau_moni(code, elt);
}

int affecte_state_acis_tuyau(int elt)
{
    int typdef = 0;
    l_ent_his(0, &typdef, elt);
    if (typdef == PLIE || typdef == RIGIDE) {
        // The two kinds are consecutive numbers, so the difference is the flag itself: 30102 gives
        // 0 and 30103 gives 1.
        bstate[BS_BALAYAGE_RIGIDE] = typdef - PLIE;
        int genre = 0;
        l_ent_his(3, &genre, elt);
        istate[IS_GENRE_REVOLUTION] = genre + 1;
        l_dou_his(0, &rstate[RS_ANGLE_DEPOUILLE], elt);
    } else {
        bstate[BS_BALAYAGE_RIGIDE] = 0, istate[IS_GENRE_REVOLUTION] = 1, rstate[RS_ANGLE_DEPOUILLE] = 0;
    }
    return typdef;
}

// The kind is written from the panel without looking at the one stored, so raising the rigid flag
// turns a 30102 record into 30103. The body is not rebuilt here.
int reinjecte_state_acis_tuyau(int elt)
{
    const int typdef = PLIE + bstate[BS_BALAYAGE_RIGIDE];
    e_ent_his(0, typdef, elt);
    e_ent_his(3, istate[IS_GENRE_REVOLUTION] - 1, elt);
    e_dou_his(0, rstate[RS_ANGLE_DEPOUILLE], elt);
    return typdef;
}

namespace {

// One profile asked into s; the answer, with *un set when exactly one profile was given.
int saisit(AGC_SAISIE_PROFIL& s, bool& faite, int nomess, int nover, bool* un)
{
    // Going back to a step asks again into the same structure, so the earlier input is released
    // first.
    if (faite) agc_desalloue_saisie_profil(&s);
    agc_init_cree_profil(&s);
    s.masq = 2, s.nomess = nomess, s.nover = nover, s.plan = 0;
    faite = true;
    const int r = agc_alloue_saisie_profil(&s);
    *un = r == 0 && s.nbprof == 1;
    return r;
}

// Step 1 takes the section, the next one the path. RETOUR at the path goes back to the section; at
// the section, which has nothing before it, it becomes 0 and the step stays.
int acis_objet_tuyau_moni(int code, int elt)
{
    agt_allumefctm(code, 2);
    AGC_SAISIE_PROFIL section, chemin;
    std::memset(&section, 0, sizeof section);
    std::memset(&chemin, 0, sizeof chemin);
    bool section_faite = false, chemin_fait = false;
    acis_maj_state(1, 102, bstate[BS_BALAYAGE_RIGIDE], 0, nullptr, 0);
    EtapesSolide m;
    while (m.en_cours()) {
        bool un = false;
        if (m.etape == 1) {
            m.reponse = saisit(section, section_faite, 10, 7, &un);
            if (m.reponse == RETOUR)
                m.reponse = 0;
            else if (un)
                m.avance(2);
        } else {
            m.reponse = saisit(chemin, chemin_fait, 109, 8, &un);
            if (m.reponse == RETOUR)
                m.recule();
            else if (un)
                m.commande = code;
        }
    }
    if (m.reponse == 0) {
        const double depouille = rstate[RS_ANGLE_DEPOUILLE];
        const int genre = istate[IS_GENRE_REVOLUTION] - 1;
        ETAT etat;
        initialise_etats_a_t(section.fen, 0, &etat);
        int e = MAXELT_gen;
        const int nouveau = ai_element_a_ecrire(elt, &e);
        HistoireSolide avant;
        if (!nouveau) avant.lit(e);
        // The level comes from the section's window, or is 0 when the input carries no window
        // number of at least 1.
        const int niveau = section.fen >= 1 ? nn[section.fen] : 0;
        const AGC_REF_PROFIL &s = section.lprof[0], &c = chemin.lprof[0];
        int err = ecrit_acis_objet_tuyau1(nouveau, PLIE + bstate[BS_BALAYAGE_RIGIDE], s.debut, s.invdeb, s.fin, s.invfin, c.debut,
                                          c.invdeb, c.fin, c.invfin, depouille, genre, istate[IS_TRAIT], istate[IS_COUCHE],
                                          istate[IS_COULEUR], istate[IS_PLAN_ACTIF], etat, TYPE_TUYAU, niveau, istate[IS_GROUPE], &e);
        if (err == 0) err = exec_acis_objet_tuyau1(code, e);
        m.reponse = ai_fin_tour(code, err, nouveau && err != 6, e, &avant);
        // After a failed write or sweep the command's own code is not passed on to the caller; 0
        // takes its place.
        if (m.reponse == code && err != 0) m.reponse = 0;
    }
    if (section_faite) agc_desalloue_saisie_profil(&section);
    if (chemin_fait) agc_desalloue_saisie_profil(&chemin);
    agt_allumefctm(code, 15);
    return m.reponse == ANNULE ? 0 : m.reponse;
}

}  // namespace
