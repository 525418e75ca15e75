// The extrusion: one closed profile extruded over a height with a draft angle; its monitor,
// writer, re-execution (a uniform draft swept by the kit, or the profile's own draft orders),
// dialog state and preview.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ai_att.h"
#include "ai_cmd.h"
#include "ai_dep.h"
#include "ai_err.h"
#include "ai_ext.h"
#include "ai_mon.h"
#include "ai_pro.h"
#include "ai_sel.h"
#include "ba_cal.h"
#include "ba_fen.h"
#include "ba_mem.h"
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
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_fen_trav.h"
#include "gr_sym.h"
#include "zvacis.h"
#include "ba_eta.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Extrudes one profile over a signed height, with an optional draft, and previews the solid by an
// arrow and a label on one of its side edges. The monitor gathers profile, height, angle and
// corner choice step by step, or takes the last three from the shared state when its flag is set.
// The writer puts them in the element's history and the re-execution builds the body from that
// history, so writing comes first. The angle is in degrees in the record, the state and the label,
// and becomes radians inside the re-execution.
constexpr int CREATION = 30106, REEXEC = 30206, TYPE_EXTRUSION = 157;

// The edges of a conversion that failed: deleted, the array freed.
void jette(EDGE** aretes, int n)
{
    for (int i = 0; i < n; ++i)
        if (aretes[i]) api_del_entity(aretes[i]);
    if (aretes) freeC(aretes, n * sizeof(EDGE*));
}

// The covered profile swept along its normal by the height, its sides tapered by the angle.
int depouille_uniforme(int plan, int debut, double elev, double angl, int racc, BODY** resultat)
{
    *resultat = nullptr;
    EDGE** aretes = nullptr;
    int n = 0;
    // On failure the edges already made are thrown away; on success they pass to feuille_profil,
    // and their array is freed here whether the covering works or not.
    if (const int err = cree_profil_edges(plan, debut, &aretes, &n)) {
        jette(aretes, n);
        return err;
    }
    BODY* b = nullptr;
    ENTITY_LIST faces;
    const int fil = feuille_profil(n, aretes, &b, faces);
    if (aretes) freeC(aretes, n * sizeof(EDGE*));
    if (fil != 0) return fil;
    int err = 0;
    // The sign of the height goes into the direction and its size into the distance: -20 gives (0,
    // 0, -1) and a sweep of 20.
    const vector sens(0, 0, elev < 0 ? -1 : 1);
    for (int i = 0; i < faces.count() && err == 0; ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        // The side to sweep depends on how the face lies against the direction; a negative answer
        // means that no side was found and ends the loop.
        const int cote = cote_balayage(f, sens);
        if (cote < 0)
            err = ERR_FIL;
        else if (!api_sw_face_norm(f, cote, std::fabs(elev), angl, racc).ok())
            err = ERR_MODELEUR;
    }
    // One face that fails condemns the whole body, faces already swept included, and *resultat
    // stays null.
    if (err != 0) {
        api_delent(b);
        return err;
    }
    *resultat = b;
    return 0;
}

int moniteur(int nofo, int ind);

}  // namespace

int ecrit_acis_objet_extrusion(int ajoutbdd, int typdef, int debut, int invdeb, int fin, int invfin,
                               double elevation, double angle_dep, int rac, int trait, int couche, int couleur,
                               int plan, ETAT etat, int type, int niveau, int groupe, int* noelt)
{
    if (const int r = ai_debut_ecriture(ajoutbdd, noelt)) return r;
    const int e = *noelt;
    ai_ecrit_un_profil(e, typdef, REEXEC, debut, invdeb, fin, invfin);
    // The re-execution, the dialog functions and the preview read these by place: double 0 is the
    // height, double 1 the angle in degrees, mod 0 the corner choice.
    all_dou_his(2, e);
    e_dou_his(0, elevation, e);
    e_dou_his(1, angle_dep, e);
    all_mod_his(1, e);
    e_mod_his(0, rac, e);
    ai_attributs_ecriture(e, trait, couche, couleur, plan, etat, type, niveau, groupe);
    return 0;
}

int exec_acis_objet_extrusion(int, int ind)
{
    if (!tes_his(ind)) return ERR_PAS_HISTOIRE;
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(0, &t, ind);
    const int debut = std::abs(t.p0);
    double elev = 0, angl = 0;
    int racc = 0;
    l_dou_his(0, &elev, ind);
    l_dou_his(1, &angl, ind);
    l_mod_his(0, &racc, ind);
    // Converted before the comparison with tolC, so the choice below is made in radians: 5 degrees
    // becomes about 0.0873.
    angl *= piC / 180.0;
    const int plan = l_plan(ind);
    BODY* corps = nullptr;
    int err = 0;
    // A zero height is refused first, whatever the angle. The corner choice matters for a uniform
    // draft alone; with a zero angle it is not passed on.
    if (std::fabs(elev) < tolC)
        err = ERR_MODELEUR;
    else if (std::fabs(angl) > tolC)
        err = depouille_uniforme(plan, debut, elev, angl, racc, &corps);
    else
        err = a6_cree_body_depouille(infiniC, elev, debut, 0, plan, corps);
    if (err == 0) err = cree_attrib_body(corps);
    return ai_fin_reexecution(ind, err, corps);
}

// The command's panel is shown first, as the other solid commands show theirs: its flag takes
// the height, the angle and the corners from it.
int acis_objet_extrusion(int nofo, int)
{
    affiche_panel_nofo(nofo);
    return moniteur(nofo, MAXELT_gen);
}

int acis_objet_extrusion_modif(int nofo, int ind)
{
    affecte_state_acis_extrusion(ind);
    reaffiche_panels_complets();
    return moniteur(nofo, ind);
}

int affecte_state_acis_extrusion(int ind)
{
    int typdef = 0;
    l_ent_his(0, &typdef, ind);
    // A record made by another command leaves the state as it was; the caller learns of it from
    // the returned code.
    if (typdef != CREATION) return typdef;
    l_dou_his(0, &rstate[RS_ELEVATION_EXTRUSION], ind);
    l_dou_his(1, &rstate[RS_ANGLE_DEPOUILLE], ind);
    int rac = 0;
    l_mod_his(0, &rac, ind);
    bstate[BS_RACCORD_EXTRUSION] = rac;
    // With this flag at 1 the monitor takes height, angle and corners from the state without
    // asking, and reinjecte_state_acis_extrusion writes them back.
    bstate[BS_EXTRUSION_LUE] = 1;
    a6_trace_extrusion(ind);
    return typdef;
}

int reinjecte_state_acis_extrusion(int ind)
{
    if (bstate[BS_EXTRUSION_LUE] == 1) {
        e_dou_his(0, rstate[RS_ELEVATION_EXTRUSION], ind);
        e_dou_his(1, rstate[RS_ANGLE_DEPOUILLE], ind);
        e_mod_his(0, bstate[BS_RACCORD_EXTRUSION], ind);
    }
    return CREATION;
}

namespace {

bool proche(const position& p, const double* a)
{
    // Each coordinate is tested apart, so the points that match fill a cube of half-side tolC, not
    // a sphere.
    return std::fabs(p.x() - a[0]) <= tolC && std::fabs(p.y() - a[1]) <= tolC && std::fabs(p.z() - a[2]) <= tolC;
}

// The last vertex of the list at the point.
VERTEX* sommet_en(ENTITY_LIST& sommets, const double* a)
{
    VERTEX* trouve = nullptr;
    for (int i = 0; i < sommets.count(); ++i) {
        auto* v = static_cast<VERTEX*>(sommets[i]);
        if (const APOINT* g = v->geometry(); g && proche(g->coords(), a)) trouve = v;
    }
    return trouve;
}

// The side edge that rises from the profile's first point, from its foot to its top: among the
// edges of the body's vertex at that point (the last one there, in list order), the first whose
// other end leaves the profile's plane.
EDGE* arete_laterale(int ind, BODY* b, position* pied, position* sommet)
{
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(0, &t, ind);
    double A[9] = {0};
    carac_1elt(1, l_plan(ind), std::abs(t.p0), t.m0, A);
    ENTITY_LIST sommets;
    api_get_vertices(b, sommets);
    VERTEX* v0 = sommet_en(sommets, A);
    if (!v0) return nullptr;
    ENTITY_LIST aretes;
    api_get_edges(v0, aretes);
    for (int i = 0; i < aretes.count(); ++i) {
        auto* e = static_cast<EDGE*>(aretes[i]);
        if (!e->has_curve()) continue;
        const position s = e->start_pos(), f = e->end_pos();
        // An edge may be stored in either direction, so the end that is not at the profile's point
        // is the one tested. For a square at height 0 extruded by 30, the two base edges at the
        // corner end at 0 and are skipped; the side edge ends at 30 and is returned. The two
        // output points are written in that case alone.
        const bool depuis_debut = proche(s, A);
        const position& haut = depuis_debut ? f : s;
        if (std::fabs(haut.z() - A[2]) <= tolC) continue;
        *pied = depuis_debut ? s : f;
        *sommet = haut;
        return e;
    }
    return nullptr;
}

}  // namespace

void a6_trace_extrusion(int ind)
{
    if (!tes_aci_elt(ind)) return;
    ACISBODY a;
    init_acisbody(&a);
    l_struct_aci_elt(&a, ind);
    auto* b = static_cast<BODY*>(a.pnt);
    if (!b) return;
    double h = 0, ang = 0;
    l_dou_his(0, &h, ind);
    l_dou_his(1, &ang, ind);
    position pied, sommet;
    EDGE* e = arete_laterale(ind, b, &pied, &sommet);
    if (!e) return;
    // Drawn in the open windows: none, nothing to draw.
    if (istate[IS_NB_FENETRES] < 1) return;
    ENTITY_LIST seule;
    seule.add(e);
    a6_trace_sequence_edge(seule, l_plan(ind), 5, 0, 1);
    // The middle of the edge along its curve.
    double t0 = e->start_param(), t1 = e->end_param();
    // A reversed edge carries the curve's parameters negated and exchanged. With -30 and -10 the
    // curve runs from 10 to 30 and its middle is at 20; without the change the curve would be
    // evaluated at -20, off the edge.
    if (e->sense() == REVERSED) {
        const double s = t0;
        t0 = -t1, t1 = -s;
    }
    const CURVE* courbe = e->geometry();
    if (!courbe) return;
    const position milieu = courbe->equation().eval_position((t0 + t1) / 2);
    char texte[64], morceau[32], net[32];
    str_ftoa(morceau, h, 7, 2);
    str_trim(net, morceau);
    std::strcpy(texte, net);
    std::strcat(texte, " , ");
    str_ftoa(morceau, ang, 7, 2);
    str_trim(net, morceau);
    std::strcat(texte, net);
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k) {
        const int f = ordfen[k];
        // Rebuilt for each window, because the projection works in place. The direction is turned
        // without being moved, while the two points are packed in one array so that a single call
        // projects both.
        double dir[3] = {sommet.x() - pied.x(), sommet.y() - pied.y(), sommet.z() - pied.z()};
        // The top and the middle, one after the other.
        double em[6] = {sommet.x(), sommet.y(), sommet.z(), milieu.x(), milieu.y(), milieu.z()};
        double cadre[4];
        cadre_exact_fenetre(f, cadre);
        int err = 0;
        if (validite_projection_fen_forcee(ma[f], np[f], l_plan(ind), &err)) {
            rotproj_3d(1, dir);
            proj_3d(2, em);
        }
        const double n = norme_3d(dir);
        if (n > tolC)
            for (double& c : dir) c /= n;
        istate[IS_ATTR_COULEUR] = 5, istate[IS_ATTR_TYPE_TRAIT] = 0, istate[IS_ATTR_EPAISSEUR] = 1;
        init_attribut_tracer();
        xfleche(em[0], em[1], dir[0], dir[1], 1.0, 1, 0);
        // The label is drawn with thickness 0; init_attribut_tracer is called again after the
        // change, as it was for the arrow.
        istate[IS_ATTR_EPAISSEUR] = 0;
        init_attribut_tracer();
        plch_pix(em[3], em[4], 15, 7, texte);
    }
}

namespace {

int moniteur(int nofo, int ind)
{
    bufi[1] = 8;
    char vide[1] = "";
    acis_maj_state(1, 132, bstate[BS_EXTRUSION_LUE], 0.0, vide, 0);
    agt_allumefctm(nofo, 2);
    AGC_SAISIE_PROFIL profil;
    std::memset(&profil, 0, sizeof profil);
    bool saisie_faite = false;
    AGT_ENTREE entree;
    init_entrees(&entree);
    EtapesSolide m;
    double elev = 0, angl = 0;
    int racc = 0;
    while (m.en_cours()) {
        switch (m.etape) {
        case 1:
            // On a step back from the height, the earlier input is released before a new one
            // begins.
            if (saisie_faite) agc_desalloue_saisie_profil(&profil);
            agc_init_cree_profil(&profil);
            profil.masq = 2, profil.nover = 7, profil.nomess = 10;
            saisie_faite = true;
            m.reponse = agc_alloue_saisie_profil(&profil);
            if (m.reponse == RETOUR) {
                m.reponse = 0;
            } else if (m.reponse == 0 && profil.nbprof != 1) {
                // Exactly one profile.
                agc_desalloue_saisie_profil(&profil);
                saisie_faite = false;
            } else if (m.reponse == 0 && bstate[BS_EXTRUSION_LUE]) {
                // The step stays at 1: with the values taken from the state there is nothing more
                // to ask, and setting m.commande ends the input. The corner choice is brought to 0
                // or 1.
                m.avance(1);
                elev = rstate[RS_ELEVATION_EXTRUSION], angl = rstate[RS_ANGLE_DEPOUILLE];
                racc = bstate[BS_RACCORD_EXTRUSION] != 0 ? 1 : 0;
                m.commande = nofo;
            } else if (m.reponse == 0) {
                m.avance(2);
            }
            break;
        case 2:
        case 3:
            init_entrees(&entree);
            // Height and angle share this code; bufi[0] is set again at each pass because it
            // depends on the step.
            bufi[0] = m.etape == 2 ? 1 : 2, bufi[1] = 8;
            m.reponse = agt_entree(7, &entree);
            if (m.reponse == RETOUR) {
                m.recule();
            } else if (m.reponse == 0 && m.etape == 2) {
                elev = entree.tabvn[0];
                m.avance(3);
            } else if (m.reponse == 0) {
                angl = entree.tabvn[0];
                // Without a draft the corners have no effect, so the choice is 0 and the input
                // ends here; otherwise step 4 asks for it.
                racc = 0;
                if (std::fabs(angl) > tolmC)
                    m.avance(4);
                else {
                    m.avance(3);
                    m.commande = nofo;
                }
            }
            break;
        default: {
            int fen = 0, numero = 0;
            m.reponse = question_mess(194, 0, &fen, &numero);
            if (m.reponse == RETOUR) {
                m.recule();
            } else if (m.reponse == 0 && numero != 1) {
                // Answer 2 gives 1 and the others give 0. Answer 1 sets no command, so the
                // question is put again.
                racc = numero == 2 ? 1 : 0;
                m.commande = nofo;
            }
            break;
        }
        }
    }
    if (m.reponse == 0) {
        ETAT etat;
        initialise_etats_a_t(profil.fen, 0, &etat);
        int noelt = MAXELT_gen;
        const int ajoutbdd = ai_element_a_ecrire(ind, &noelt);
        HistoireSolide avant;
        // For an element being rewritten, the old history is read before the writer replaces it,
        // and is handed to ai_fin_tour with the outcome.
        if (!ajoutbdd) avant.lit(noelt);
        const AGC_REF_PROFIL& p = profil.lprof[0];
        int err = ecrit_acis_objet_extrusion(ajoutbdd, nofo, p.debut, p.invdeb, p.fin, p.invfin, elev, angl, racc,
                                             istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR], istate[IS_PLAN_ACTIF], etat, TYPE_EXTRUSION,
                                             istate[IS_MATERIAU], istate[IS_GROUPE], &noelt);
        if (err == 0) err = exec_acis_objet_extrusion(nofo, noelt);
        // ERR_PLEIN means that no element was added, so a new one is not announced in that case.
        m.reponse = ai_fin_tour(nofo, err, ajoutbdd && err != ERR_PLEIN, noelt, ajoutbdd ? nullptr : &avant);
    }
    // Done after the last use of p, which refers to the profile's own table, and also when the
    // input was abandoned.
    if (saisie_faite) agc_desalloue_saisie_profil(&profil);
    agt_allumefctm(nofo, 15);
    // ANNULE is turned into 0, so for the caller a cancelled command ends like a completed one.
    return m.reponse == ANNULE ? 0 : m.reponse;
}

}  // namespace
