// The revolution: one profile turned about an axis, in steps and with a draft; its monitor,
// writer, re-execution, re-edit, dialog state and the annotation of its turn.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ai_att.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_pro.h"
#include "ai_sel.h"
#include "ai_swp.h"
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_pts.h"
#include "ge_vec.h"
#include "gr_ent.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "gr_sym.h"
#include "zvacis.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Turns one profile about an axis and keeps what is needed to redo it in the element's history
// record. The writer stores profile, axis, angles and steps; the execution reads them back, builds
// the profile's wire, turns it and hands the body over. The monitor asks for profile, axis and
// angle, then writes and executes in that order. A re-edit first copies the record into the shared
// panel state and raises a flag that makes the monitor take the angle from there. The annotation
// works from the record and the body already built.
constexpr int TYPDEF = 30105, REEXEC = 30201, TYPE_REVOLUTION = 154;
constexpr int AXE_TAPE = 2, AXE_ELEMENT = 5;

double longueur(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A vector no longer than tolC is left as it is, which avoids a division by zero and lets callers
// still test its length.
void unitaire(double v[3])
{
    const double l = longueur(v);
    if (l > tolC)
        for (int i = 0; i < 3; ++i) v[i] /= l;
}

void vectoriel(const double a[3], const double b[3], double r[3])
{
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}

// The axis of the record: its point and direction; 0 or an error.
int axe_du_record(int elt, double point[3], double dir[3])
{
    int axe = MAXELT_gen;
    l_pnt_his(0, &axe, elt);
    axe = std::abs(axe);
    point[0] = point[1] = point[2] = 0;
    // The writer allocates a modifier only for an axis taken from an element, so a record without
    // one holds a typed axis whatever its pointer slot contains.
    if (axe == MAXELT_gen || tes_mod_his(elt) < 1) {
        // A typed axis: through the origin. One shorter than the tolerance has no direction.
        for (int i = 0; i < 3; ++i) l_dou_his(1 + i, &dir[i], elt);
        const double l = longueur(dir);
        // Written as a negated test so that a length that is not a number is refused too.
        if (!(l >= tolC)) return ERR_VECTEUR_NUL;
        for (int i = 0; i < 3; ++i) dir[i] /= l;
        return 0;
    }
    int mod = 0;
    l_mod_his(0, &mod, elt);
    return calcul_vecteur(axe, mod, l_plan(elt), dir, point);
}

int acis_objet_revolution_moni(int code, int elt);

}  // namespace

// Integers: 0 definition, 1 re-execution code, 2 the value 1, 3 steps, 4 draft type. Doubles: 0
// angle, 1 to 3 typed axis, 4 draft angle, both angles in degrees. ivec is the axis element with
// its modifier invvec, or -1 for a typed axis, the only case in which vec is read.
int ecrit_acis_objet_revolution(int ajoutbdd, int typdef, int debut, int invdeb, int fin, int invfin, int ivec,
                                int invvec, double* vec, double draft_angle, int steps, int draft_type, double ang,
                                int trait, int couche, int couleur, int plan, ETAT etat, int type, int niveau,
                                int groupe, int* noelt)
{
    if (const int err = ai_debut_ecriture(ajoutbdd, noelt)) return err;
    const int e = *noelt;
    all_tri_his(1, e);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = debut, t.m0 = invdeb, t.p1 = fin, t.m1 = invfin;
    e_tri_his(0, t, e);
    all_ent_his(5, e);
    e_ent_his(0, typdef, e);
    e_ent_his(1, REEXEC, e);
    e_ent_his(2, 1, e);
    e_ent_his(3, steps, e);
    e_ent_his(4, draft_type, e);
    all_pnt_his(1, e);
    all_dou_his(5, e);
    e_dou_his(0, ang, e);
    e_dou_his(4, draft_angle, e);
    if (ivec != -1) {
        e_pnt_his(0, ivec, e);
        all_mod_his(1, e);
        e_mod_his(0, invvec, e);
    } else {
        for (int i = 0; i < 3; ++i) e_dou_his(1 + i, vec[i], e);
    }
    ai_attributs_ecriture(e, trait, couche, couleur, plan, etat, type, niveau, groupe);
    return 0;
}

// After the history check nothing returns early: once err is set the remaining building steps are
// skipped, and ai_fin_reexecution receives the error with whatever body exists, possibly null.
int exec_acis_objet_revolution(int, int elt)
{
    if (!tes_his(elt)) return ERR_PAS_HISTOIRE;
    TRIPLET t;
    l_tri_his(0, &t, elt);
    double point[3] = {0, 0, 0}, dir[3] = {0, 0, 0};
    int err = axe_du_record(elt, point, dir);
    double angle = 0, depouille = 0;
    int pas = 0, genre = 0;
    l_dou_his(0, &angle, elt);
    l_dou_his(4, &depouille, elt);
    l_ent_his(3, &pas, elt);
    l_ent_his(4, &genre, elt);
    if (genre < 0 || genre > 1) genre = 0;
    depouille *= piC / 180;
    // A stored angle of 0 means a full turn, 2 pi, while 90 becomes pi / 2. A draft of 0 simply
    // stays 0.
    angle = angle == 0 ? 2 * piC : angle * piC / 180;
    BODY* corps = nullptr;
    if (err == 0) {
        EDGE** aretes = nullptr;
        int nb = 0;
        err = cree_profil_edges(l_plan(elt), std::abs(t.p0), &aretes, &nb);
        if (err == 0) {
            // fil_profil frees the array and, on failure, the edges, so only a failed
            // cree_profil_edges needs jette_aretes for the edges made so far.
            err = fil_profil(nb, aretes, &corps);
        } else {
            jette_aretes(aretes, nb);
        }
    }
    // The wire is changed in place: corps is a wire before this call and the turned body after it.
    // err is tested first because corps may still be null.
    if (err == 0 && !api_sw_wire_axis_sol(corps, position(point[0], point[1], point[2]),
                                          unit_vector(dir[0], dir[1], dir[2]), angle, pas, depouille, genre)
                         .ok())
        err = ERR_MODELEUR;
    if (err == 0) err = cree_attrib_body(corps);
    return ai_fin_reexecution(elt, err, corps);
}

int acis_objet_revolution(int code, int) { return acis_objet_revolution_moni(code, MAXELT_gen); }

// The state is loaded before the panels are redrawn, so that they can show it, and before the
// monitor starts, since BS_REVOLUTION_LUE decides whether it asks for an angle.
int acis_objet_revolution_modif(int code, int elt)
{
    affecte_state_acis_revolution(elt);
    reaffiche_panels_complets();
    return acis_objet_revolution_moni(code, elt);
}

// A record of another definition gives neutral values: no steps, no draft, angle 0 and the first
// draft type. The loaded flag is set in both cases.
int affecte_state_acis_revolution(int elt)
{
    int typdef = 0;
    l_ent_his(0, &typdef, elt);
    bstate[BS_REVOLUTION_LUE] = 1;
    if (typdef == TYPDEF) {
        l_dou_his(0, &rstate[RS_ANGLE_REVOLUTION], elt);
        l_dou_his(4, &rstate[RS_ANGLE_DEPOUILLE], elt);
        l_ent_his(3, &istate[IS_ETAPES_REVOLUTION], elt);
        int genre = 0;
        l_ent_his(4, &genre, elt);
        // The panel counts draft types from 1 and the record from 0: a stored 1 shows as 2, and
        // reinjecte_state_acis_revolution takes the 1 off again.
        istate[IS_GENRE_REVOLUTION] = genre + 1;
    } else {
        istate[IS_ETAPES_REVOLUTION] = 0, rstate[RS_ANGLE_DEPOUILLE] = 0, rstate[RS_ANGLE_REVOLUTION] = 0, istate[IS_GENRE_REVOLUTION] = 1;
    }
    a6_trace_revolution(elt);
    return typdef;
}

// Writes the panel values over the record without re-executing it. The record stays untouched
// unless it has this definition and the loaded flag is up.
int reinjecte_state_acis_revolution(int elt)
{
    int typdef = 0;
    l_ent_his(0, &typdef, elt);
    if (typdef == TYPDEF && bstate[BS_REVOLUTION_LUE]) {
        e_dou_his(0, rstate[RS_ANGLE_REVOLUTION], elt);
        e_dou_his(4, rstate[RS_ANGLE_DEPOUILLE], elt);
        e_ent_his(3, istate[IS_ETAPES_REVOLUTION], elt);
        e_ent_his(4, istate[IS_GENRE_REVOLUTION] - 1, elt);
    }
    return typdef;
}

namespace {

// The edge of the body the annotation marks: a circle square to the axis on the first face that
// is not a plane (no steps), or a straight edge out of the profile's plane (steps).
EDGE* arete_du_tour(BODY* corps, int pas, const double p0[3], const double p1[3], const double a0[3],
                    const double a1[3])
{
    double axe[3] = {a1[0] - a0[0], a1[1] - a0[1], a1[2] - a0[2]};
    ENTITY_LIST faces;
    api_get_faces(corps, faces);
    if (pas == 0) {
        unitaire(axe);
        for (int i = 0; i < faces.count(); ++i) {
            FACE* f = static_cast<FACE*>(faces[i]);
            if (!f->geometry() || f->geometry()->equation().type() == 1) continue;
            ENTITY_LIST aretes;
            api_get_edges(f, aretes);
            for (int k = 0; k < aretes.count(); ++k) {
                EDGE* e = static_cast<EDGE*>(aretes[k]);
                if (!e->geometry() || e->geometry()->equation().type() != 2) continue;
                const unit_vector n = e->geometry()->equation().normal();
                const double nn[3] = {n.x(), n.y(), n.z()};
                double x[3];
                vectoriel(axe, nn, x);
                // With both vectors of length 1, the product's length is the sine of their angle:
                // it vanishes for a circle square to the axis, whichever way its normal points.
                if (longueur(x) < tolC) return e;
            }
            return nullptr;
        }
        return nullptr;
    }
    double u[3] = {p0[0] - a0[0], p0[1] - a0[1], p0[2] - a0[2]}, n[3];
    vectoriel(u, axe, n);
    // A start on the axis defines no plane, so the end is used. With the axis along z through the
    // origin, p0 = (0, 0, 5) gives a zero product, while p1 = (3, 0, 5) gives (0, -3, 0), made (0,
    // -1, 0) below.
    if (longueur(n) < tolC) {
        const double w[3] = {p1[0] - a0[0], p1[1] - a0[1], p1[2] - a0[2]};
        vectoriel(w, axe, n);
    }
    unitaire(n);
    ENTITY_LIST aretes;
    api_get_edges(corps, aretes);
    for (int k = 0; k < aretes.count(); ++k) {
        EDGE* e = static_cast<EDGE*>(aretes[k]);
        if (!e->geometry() || e->geometry()->equation().type() != 1) continue;
        const position s = e->start_pos(), t = e->end_pos();
        const double a[3] = {s.x() - a0[0], s.y() - a0[1], s.z() - a0[2]};
        const double b[3] = {t.x() - a0[0], t.y() - a0[1], t.z() - a0[2]};
        double m[3], x[3];
        // m is the normal of the plane through a0 and the edge. It is parallel to n when the edge
        // lies in the profile's plane, which makes x vanish; an edge in line with a0 gives a zero
        // m and is passed over too.
        vectoriel(a, b, m);
        unitaire(m);
        vectoriel(n, m, x);
        if (longueur(x) > tolC) return e;
    }
    return nullptr;
}

void copie_position(const position& p, double q[3]) { q[0] = p.x(), q[1] = p.y(), q[2] = p.z(); }

}  // namespace

// Marks the turn with one edge of the body, an arrow at its end and a text of angle and draft.
// Without a body or a suitable edge, nothing is drawn.
void a6_trace_revolution(int elt)
{
    BODY* corps = corps_elt(elt);
    if (!corps) return;
    TRIPLET t;
    l_tri_his(0, &t, elt);
    int axe = MAXELT_gen;
    l_pnt_his(0, &axe, elt);
    axe = std::abs(axe);
    double prof[9] = {0}, droite[9] = {0};
    carac_1elt(1, l_plan(elt), std::abs(t.p0), 0, prof);
    if (axe != MAXELT_gen && tes_mod_his(elt) >= 1) {
        carac_1elt(1, l_plan(elt), axe, 0, droite);
    } else {
        // A typed axis: its direction through the origin.
        for (int i = 0; i < 3; ++i) l_dou_his(1 + i, &droite[3 + i], elt);
    }
    double angle = 0, depouille = 0;
    int pas = 0;
    l_dou_his(0, &angle, elt);
    l_dou_his(4, &depouille, elt);
    l_ent_his(3, &pas, elt);
    double m[3] = {0, 0, 0}, q[3] = {0, 0, 0}, r[3] = {0, 0, 0};
    EDGE* arete = nullptr;
    // The kit queries run inside a bulletin board and an error scope. Both are closed before the
    // next return, so neither is left open when no edge is found.
    api_bb_begin(1);
    error_begin();
    ACISExceptionCheck("API");
    arete = arete_du_tour(corps, pas, prof, prof + 3, droite, droite + 3);
    if (arete) {
        const double s = arete->start_param(), e = arete->end_param();
        const curve& c = arete->geometry()->equation();
        // m carries the text, q is the arrow's tip and r only gives the arrow its direction: with
        // parameters 0 to 2 they lie at 1, 2 and 1.8.
        copie_position(c.eval_position((s + e) / 2), m);
        copie_position(c.eval_position(e), q);
        // Near the end, on the edge.
        copie_position(c.eval_position(s + 0.9 * (e - s)), r);
    }
    const outcome fin = api_bb_end(outcome(0), 1);
    error_end();
    if (!fin.ok() || !arete) return;
    update_from_bb();
    // Drawn in the windows: none open, nothing to draw.
    if (istate[IS_NB_FENETRES] < 1) return;
    ENTITY_LIST seule;
    seule.add(arete);
    a6_trace_sequence_edge(seule, l_plan(elt), 5, 0, 1);
    char texte[80] = "", morceau[32], net[32];
    str_ftoa(morceau, angle, 7, 2);
    str_trim(net, morceau);
    std::strcat(texte, net);
    std::strcat(texte, " , ");
    str_ftoa(morceau, depouille, 7, 2);
    str_trim(net, morceau);
    std::strcat(texte, net);
    std::strcat(texte, "'");
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k) {
        const int f = ordfen[k];
        double cadre[4];
        cadre_exact_fenetre(f, cadre);
        double d[3] = {q[0] - r[0], q[1] - r[1], q[2] - r[2]};
        double pm[6] = {m[0], m[1], m[2], q[0], q[1], q[2]};
        int e = 0;
        if (validite_projection_fen_forcee(ma[f], np[f], l_plan(elt), &e)) {
            // d is a direction and is only rotated; pm holds two points and takes the full
            // projection.
            rotproj_3d(1, d);
            proj_3d(2, pm);
        }
        unitaire(d);
        istate[IS_ATTR_COULEUR] = 5, istate[IS_ATTR_TYPE_TRAIT] = 0, istate[IS_ATTR_EPAISSEUR] = 1;
        init_attribut_tracer();
        xfleche(pm[3], pm[4], d[0], d[1], 1.0, 1, 0);
        istate[IS_ATTR_EPAISSEUR] = 0;
        init_attribut_tracer();
        plch_pix(pm[0], pm[1], 15, 7, texte);
    }
}

namespace {

// elt is MAXELT_gen for a creation, or the element to re-edit. Step 1 takes the profile, step 2
// the axis, step 3 the angle; an answer that fits no case leaves the step unchanged.
int acis_objet_revolution_moni(int code, int elt)
{
    acis_maj_state(1, 133, bstate[BS_REVOLUTION_LUE], 0, nullptr, 0);
    acis_maj_state(1, 132, 1, 0, nullptr, 0);
    acis_maj_state(1, 102, 0, 0, nullptr, 0);
    agt_allumefctm(code, 2);
    AGC_SAISIE_PROFIL saisie;
    std::memset(&saisie, 0, sizeof saisie);
    bool saisie_faite = false;
    EtapesSolide m;
    int genre = 0, axe = -1, mod = 0;
    double dir[3] = {0, 0, 0}, angle = 0;
    while (m.en_cours()) {
        switch (m.etape) {
        case 1:
            // Coming back from step 2 finds the previous input still allocated, so it is released
            // before a new one starts.
            if (saisie_faite) agc_desalloue_saisie_profil(&saisie);
            agc_init_cree_profil(&saisie);
            saisie.masq = 7, saisie.nomess = 10, saisie.nover = 7, saisie.plan = 0;
            saisie_faite = true;
            m.reponse = agc_alloue_saisie_profil(&saisie);
            if (m.reponse == RETOUR)
                m.reponse = 0;
            else if (m.reponse == 0 && saisie.nbprof == 1)
                m.avance(2);
            break;
        case 2:
            m.reponse = moniteur_vecteur(1178, 0, 2, 0, MAXELT_gen, saisie.plan, &genre, &axe, &mod, dir);
            if (m.reponse == RETOUR) {
                m.recule();
            } else if (m.reponse == 0) {
                bool pris = genre == AXE_TAPE;
                // The writer takes -1 as the sign that the axis is typed and lies in dir.
                if (pris) axe = -1;
                if (genre == AXE_ELEMENT && axe >= 0 && !agc_fin_bdd_elt(axe)) {
                    const int type = l_type(axe);
                    pris = type == 2 || type == 5;
                }
                if (pris && bstate[BS_REVOLUTION_LUE]) {
                    angle = rstate[RS_ANGLE_REVOLUTION];
                    m.commande = code;
                } else if (pris) {
                    m.avance(3);
                }
            }
            break;
        default: {
            AGT_ENTREE entree;
            init_entrees(&entree);
            bufi[0] = 49, bufi[1] = 0;
            m.reponse = agt_entree(7, &entree);
            if (m.reponse == RETOUR) {
                m.recule();
            } else if (m.reponse == 0) {
                angle = entree.tabvn[0];
                m.commande = code;
            }
            break;
        }
        }
    }
    if (m.reponse == 0) {
        ETAT etat;
        initialise_etats_a_t(saisie.fen, 0, &etat);
        int e = MAXELT_gen;
        const int nouveau = ai_element_a_ecrire(elt, &e);
        // A re-edit saves the old record before the writer overwrites it, so that ai_fin_tour can
        // be given the earlier state.
        HistoireSolide avant;
        if (!nouveau) avant.lit(e);
        const AGC_REF_PROFIL& p = saisie.lprof[0];
        int err = ecrit_acis_objet_revolution(nouveau, TYPDEF, p.debut, p.invdeb, p.fin, p.invfin, axe, mod, dir,
                                              rstate[RS_ANGLE_DEPOUILLE], istate[IS_ETAPES_REVOLUTION], istate[IS_GENRE_REVOLUTION] - 1, angle, istate[IS_TRAIT],
                                              istate[IS_COUCHE], istate[IS_COULEUR], istate[IS_PLAN_ACTIF], etat, TYPE_REVOLUTION, istate[IS_MATERIAU],
                                              istate[IS_GROUPE], &e);
        if (err == 0) err = exec_acis_objet_revolution(code, e);
        m.reponse = ai_fin_tour(code, err, nouveau && err != 6, e, &avant);
    }
    if (saisie_faite) agc_desalloue_saisie_profil(&saisie);
    agt_allumefctm(code, 15);
    return m.reponse == ANNULE ? 0 : m.reponse;
}

}  // namespace
