// The wire elevation: a profile's edges swept along a vector into a sheet of side faces; its
// monitor, writer, re-execution, re-edit, dialog state and the preview of its vector.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ai_att.h"
#include "ai_cmd.h"
#include "ai_ele.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_pro.h"
#include "ai_swp.h"
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "ba_trc.h"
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

// Sweeps the wire of a profile along a vector, giving side faces without any cover. The vector is
// either three typed values or the run between two end elements, and the kind in the history
// record says which, so the writer, the execution and the panel functions all branch on it. The
// monitor gathers the input, writes the record and then executes it. On a re-edit the typed values
// go through the shared panel state, and the vector is previewed from the record before the input
// starts.
constexpr int VALEURS = 30108, POINTS = 30208, REEXEC = 30208, TYPE_FILAIRE = 158;

int moniteur(int nofo, int ind);

}  // namespace

// vec is read only when typdef is VALEURS; any other kind stores the end elements p0 and p1 with
// their modifiers m0 and m1. Only the slots of the chosen form are allocated here, so a reader has
// to test the kind first.
int ecrit_acis_objet_elevation_filaire(int ajoutbdd, int typdef, int debut, int invdeb, int fin, int invfin, int p0,
                                       int m0, int p1, int m1, double* vec, int trait, int couche, int couleur,
                                       int plan, ETAT etat, int type, int niveau, int groupe, int* noelt)
{
    if (const int err = ai_debut_ecriture(ajoutbdd, noelt)) return err;
    const int e = *noelt;
    ai_ecrit_un_profil(e, typdef, REEXEC, debut, invdeb, fin, invfin);
    if (typdef != VALEURS) {
        all_pnt_his(2, e);
        all_mod_his(2, e);
        e_pnt_his(0, p0, e);
        e_pnt_his(1, p1, e);
        e_mod_his(0, m0, e);
        e_mod_his(1, m1, e);
    } else {
        all_dou_his(3, e);
        for (int i = 0; i < 3; ++i) e_dou_his(i, vec[i], e);
    }
    ai_attributs_ecriture(e, trait, couche, couleur, plan, etat, type, niveau, groupe);
    return 0;
}

int exec_acis_objet_elevation_filaire(int, int ind)
{
    if (!tes_his(ind)) return ERR_PAS_HISTOIRE;
    int typdef = 0;
    l_ent_his(0, &typdef, ind);
    TRIPLET t;
    l_tri_his(0, &t, ind);
    const int plan = l_plan(ind);
    double v[3] = {0, 0, 0};
    int err = 0;
    if (typdef == VALEURS) {
        for (int i = 0; i < 3; ++i) l_dou_his(i, &v[i], ind);
        // The vector is null only when all three components are below tolC, so (0, 0, 5) passes.
        // It is not scaled to length 1, because its length is the height of the sweep.
        if (std::fabs(v[0]) < tolC && std::fabs(v[1]) < tolC && std::fabs(v[2]) < tolC) err = ERR_VECTEUR_NUL;
    } else {
        int e0 = 0, e1 = 0, m0 = 0, m1 = 0;
        l_pnt_his(0, &e0, ind);
        l_pnt_his(1, &e1, ind);
        l_mod_his(0, &m0, ind);
        l_mod_his(1, &m1, ind);
        // The ends are looked up again at each execution, so the vector follows those elements.
        // The sign of their numbers is dropped.
        err = calcul_vecteur_2extremites_valnum(1, plan, std::abs(e0), m0, std::abs(e1), m1, v);
    }
    BODY* corps = nullptr;
    if (err == 0) {
        EDGE** aretes = nullptr;
        int nb = 0;
        err = cree_profil_edges(plan, std::abs(t.p0), &aretes, &nb);
        if (err == 0)
            err = fil_profil(nb, aretes, &corps);
        else
            jette_aretes(aretes, nb);
    }
    // The same body goes from wire to sheet in place. api_body_to_2d then makes its faces
    // double-sided, as they enclose no volume.
    if (err == 0 && !api_rsw_wire_vec(corps, vector(v[0], v[1], v[2])).ok()) err = ERR_MODELEUR;
    if (err == 0 && !api_body_to_2d(corps).ok()) err = ERR_MODELEUR;
    if (err == 0) err = cree_attrib_body(corps);
    return ai_fin_reexecution(ind, err, corps);
}

int acis_objet_elevation_filaire(int nofo, int) { return moniteur(nofo, MAXELT_gen); }

int acis_objet_elevation_filaire_modif(int nofo, int ind)
{
    affecte_state_acis_elevation_filaire(ind);
    reaffiche_panels_complets();
    return moniteur(nofo, ind);
}

int affecte_state_acis_elevation_filaire(int ind)
{
    int typdef = 0;
    l_ent_his(0, &typdef, ind);
    const bool valeurs = typdef == VALEURS;
    for (int i = 0; i < 3; ++i) {
        // Cleared first, so that a record defined by two ends leaves zeros in the panel and not
        // the values of an earlier element.
        rstate[RS_NORMALE_X + i] = 0;
        if (valeurs) l_dou_his(i, &rstate[RS_NORMALE_X + i], ind);
        change_activite_un_item_panels(4, 168 + i, valeurs ? 1 : 0);
    }
    bstate[BS_VECTEUR_ELEVATION_PANEL] = valeurs ? 1 : 0;
    change_activite_un_item_panels(2, 130, 0);
    if (valeurs) a6_trace_elevation_filaire(ind);
    return typdef;
}

// A record defined by two ends gets no doubles from the writer, so it is left alone. The sheet is
// not rebuilt here.
int reinjecte_state_acis_elevation_filaire(int ind)
{
    int typdef = 0;
    l_ent_his(0, &typdef, ind);
    if (typdef == VALEURS)
        for (int i = 0; i < 3; ++i) e_dou_his(i, rstate[RS_NORMALE_X + i], ind);
    return typdef;
}

void a6_trace_elevation_filaire(int ind)
{
    double v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) l_dou_his(i, &v[i], ind);
    TRIPLET t;
    l_tri_his(0, &t, ind);
    double depart[9] = {0};
    // The first three values serve as the foot of the drawn vector.
    carac_1elt(1, l_plan(ind), std::abs(t.p0), t.m0, depart);
    char texte[64] = "", morceau[32], net[32];
    for (int i = 0; i < 3; ++i) {
        str_ftoa(morceau, v[i], 7, 2);
        str_trim(net, morceau);
        if (i) std::strcat(texte, ",");
        std::strcat(texte, net);
    }
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k) {
        const int f = ordfen[k];
        double cadre[4];
        cadre_exact_fenetre(f, cadre);
        double p[3] = {depart[0], depart[1], depart[2]}, w[3] = {v[0], v[1], v[2]};
        int e = 0;
        // The start is a point and takes the full projection; the vector is only rotated, as a
        // change of origin must not shift a direction.
        if (validite_projection_fen_forcee(ma[f], np[f], l_plan(ind), &e)) {
            proj_3d(1, p);
            rotproj_3d(1, w);
        }
        // Taken before w is scaled: w = (3, 4, 0) puts the tip at p + (3, 4, 0), then becomes
        // (0.6, 0.8, 0) to give the arrow its direction.
        const double q[3] = {p[0] + w[0], p[1] + w[1], p[2] + w[2]};
        istate[IS_ATTR_COULEUR] = 5, istate[IS_ATTR_TYPE_TRAIT] = 0, istate[IS_ATTR_EPAISSEUR] = 1;
        init_attribut_tracer();
        xline(p[0], p[1], q[0], q[1]);
        const double norme = norme_3d(w);
        if (norme > tolC)
            for (double& c : w) c /= norme;
        xfleche(q[0], q[1], w[0], w[1], 1.0, 1, 0);
        istate[IS_ATTR_EPAISSEUR] = 0;
        init_attribut_tracer();
        plch_pix((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, 15, 7, texte);
    }
}

namespace {

int moniteur(int nofo, int ind)
{
    change_activite_un_item_panels(2, 130, 1);
    acis_maj_state(1, 130, bstate[BS_VECTEUR_ELEVATION_PANEL], 0, nullptr, 0);
    agt_allumefctm(nofo, 2);
    EtapesSolide m;
    SaisieElevation s;
    // All the asking happens in this call. Afterwards m.commande serves as the definition code,
    // which is why the writer receives it as typdef.
    ai_saisie_elevation(m, ind, {12, 8, true, true, VALEURS, POINTS}, s);
    const AGC_SAISIE_PROFIL& profil = s.profil;
    if (m.reponse == 0) {
        ETAT etat;
        initialise_etats_a_t(profil.fen, 0, &etat);
        int e = MAXELT_gen;
        const int nouveau = ai_element_a_ecrire(ind, &e);
        HistoireSolide avant;
        // The old record has to be read before the writer overwrites it, since ai_fin_tour is
        // given the earlier state.
        if (!nouveau) avant.lit(e);
        const AGC_REF_PROFIL& p = profil.lprof[0];
        int err = ecrit_acis_objet_elevation_filaire(nouveau, m.commande, p.debut, p.invdeb, p.fin, p.invfin, s.p0,
                                                     s.m0, s.p1, s.m1, s.vec, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR], istate[IS_PLAN_ACTIF], etat,
                                                     TYPE_FILAIRE, istate[IS_MATERIAU], istate[IS_GROUPE], &e);
        if (err == 0) err = exec_acis_objet_elevation_filaire(nofo, e);
        m.reponse = ai_fin_tour(nofo, err, nouveau && err != 6, e, &avant);
    }
    // Reached after a cancel or an error as well. profil refers into s, so it must not be used
    // past this call.
    s.libere();
    agt_allumefctm(nofo, 15);
    return m.reponse == ANNULE ? 0 : m.reponse;
}

}  // namespace
