// The variable-radius sequence blend: an edge or its smooth sequence blended with a radius law
// (points placed on the edges, a curve element, a fixed width, a rotational ellipse, two ends on
// each side); its monitor, writer, re-execution, preview and dialog state.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ai_att.h"
#include "ai_bln.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_pro.h"
#include "ai_sel.h"
#include "ba_att.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "gr_ent.h"
#include "zvacis.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Commands from CREATION + 2 upwards were picked through a face, as in the edge blend.
constexpr int CREATION = 30144, REEXEC = 30244, TYPE_RESULTAT = 150;
// The kinds of radius law. The value is the hundreds digit of the record's mode word, so it has to
// stay below 10.
constexpr int POINTS = 1, COURBE_ELT = 2, LARGEUR = 3, ELLIPSE = 4, DEUX_BOUTS = 5;
// Distance within which a placed point counts as on an edge of the sequence.
constexpr double PRES_ARETE = 0.1;

// The real items that hold each kind's values, in the record's order.
const std::vector<int>& items_valeurs(int genre)
{
    // These are indices into rstate. Their order is the order of the reals in the record and also
    // the order in which loi_rayon reads them, so the three change together.
    static const std::vector<int> ellipse = {144, 145, 314, 315, 316, 317}, bouts = {144, 145, 314, 315},
                                  un = {144}, aucun = {};
    switch (genre) {
    case ELLIPSE: return ellipse;
    case DEUX_BOUTS: return bouts;
    case LARGEUR: return un;
    // Points carry their own radii and a curve element its own law, so neither kind has dialog
    // items. The monitor tests for the empty list.
    default: return aucun;
    }
}

}  // namespace

// Writes the record of a sequence blend. How many reals and points it holds is taken from mode, so
// valeurs must hold that many entries, and points as well when the kind is POINTS. For other kinds
// points is not read.
int ecrit_acis_objet_blend_avseq(int nouveau, int commande, int solide_e, int modif, int face1, int face2,
                                 int face_debut, int face_fin, int mode, const double* valeurs,
                                 const TRIPLET* points, int courbe, int trait, int couche, int couleur, int plan,
                                 int type, int niveau, int groupe, int* elt)
{
    if (const int err = ai_debut_ecriture(nouveau, elt)) return err;
    // The mode word packs four fields: 1 for the edge alone, tens for the section, hundreds for
    // the kind, thousands for the number of values. 4501 is four values, kind 5, edge alone.
    const int e = *elt, nombre = mode / 1000, genre = (mode % 1000) / 100;
    all_ent_his(4, e);
    e_ent_his(0, commande, e);
    e_ent_his(1, REEXEC, e);
    // The count of TRIPLETs, which is 0 for a kind without placed points.
    e_ent_his(2, genre == POINTS ? nombre : 0, e);
    e_ent_his(3, mode, e);
    all_pnt_his(2, e);
    e_pnt_his(0, solide_e, e);
    e_pnt_his(1, courbe, e);
    all_mod_his(5, e);
    const int modes[5] = {modif, face1, face2, face_debut, face_fin};
    for (int i = 0; i < 5; ++i) e_mod_his(i, modes[i], e);
    all_dou_his(nombre, e);
    for (int i = 0; i < nombre; ++i) e_dou_his(i, valeurs[i], e);
    // Point i and real i belong together: the radius wanted at that point.
    if (genre == POINTS) {
        all_tri_his(nombre, e);
        for (int i = 0; i < nombre; ++i) e_tri_his(i, points[i], e);
    }
    e_trait(trait, e);
    e_couche(couche, e);
    e_color(couleur, e);
    e_plan(plan, e);
    e_type(type, e);
    e_ngda(niveau, e);
    e_groupe(groupe, e);
    return 0;
}

namespace {

// What a re-execution reads of the record.
struct Enregistrement {
    // The fields start at values that mean "absent": MAXELT_gen for an element, 0 for a face
    // number.
    int commande = 0, nombre = 0, genre = 0, seule = 0;
    int solide = MAXELT_gen, courbe = MAXELT_gen;
    int modes[5] = {0, 0, 0, 0, 0};
    std::vector<double> valeurs;
    std::vector<position> positions;  // kind 1: the points, computed again
};

// Kind 1: the placed points computed again; 0 or the first point's error.
int lit_points(int elt, Enregistrement& r)
{
    // Every point is added in turn, so positions keeps the order of valeurs. Stopping at the first
    // error leaves it partly filled, and the caller then gives up.
    for (int i = 0; i < r.nombre; ++i) {
        TRIPLET t;
        init_triplet(&t);
        l_tri_his(i, &t, elt);
        double pt[3] = {0, 0, 0};
        if (const int err = a6_point_triplet(l_plan(elt), t, pt)) return err;
        r.positions.emplace_back(pt[0], pt[1], pt[2]);
    }
    return 0;
}

// A point lies on the sequence when it is near the curve of one of its edges.
bool sur_sequence(ENTITY_LIST& liste, const position& p)
{
    for (int i = 0; i < liste.count(); ++i) {
        EDGE* e = static_cast<EDGE*>(liste[i]);
        // An edge without a curve, such as one shrunk to a point, is passed over. The test is made
        // against the edge's curve equation.
        if (e->geometry() && e->geometry()->equation().test_point_tol(p, PRES_ARETE)) return true;
    }
    return false;
}

// The radius law of the kind along the sequence's curve; null when the kind makes none.
var_radius* loi_rayon(const Enregistrement& r, ENTITY_LIST& liste, bs3_curve courbe, var_radius** second)
{
    *second = nullptr;
    // The caller owns both laws, the one returned and the one in second, and must delete them. The
    // second is filled for DEUX_BOUTS and is null otherwise.
    const std::vector<double>& v = r.valeurs;
    switch (r.genre) {
    case POINTS: {
        std::vector<position> retenues;
        std::vector<double> rayons;
        // Points off the sequence are dropped, which happens when the edge alone is blended but
        // points were placed along the chain. Point and radius are kept or dropped together, so
        // the pairs stay aligned.
        for (std::size_t i = 0; i < r.positions.size() && i < v.size(); ++i)
            if (sur_sequence(liste, r.positions[i])) {
                retenues.push_back(r.positions[i]);
                rayons.push_back(v[i]);
            }
        bs2_curve loi = rad_fcn_from_positions(courbe, int(retenues.size()), retenues.data(), rayons.data());
        // A law that could not be made gives a null radius instead of going further.
        var_radius* rayon = loi ? var_rad_functional(loi) : nullptr;
        if (loi) bs2_curve_delete(loi);
        return rayon;
    }
    case COURBE_ELT: {
        COURBE c;
        init_courbe(&c);
        bs3_curve dessinee = nullptr;
        // The order of the tests matters: the range first, then the element's type, then its
        // reading, then the conversion. Any failure gives no law.
        if (r.courbe >= MAXELT_gen || !tes_cou(r.courbe) || !l_struct_courbe(&c, r.courbe) ||
            transforme_courbe_bs3(&c, &dessinee) != 0 || !dessinee)
            return nullptr;
        bs2_curve loi = rad_fcn_from_bs3_curve(dessinee);
        // The converted curve has served once the law is drawn from it, and it is freed before the
        // law is tested so that no path keeps it.
        bs3_curve_delete(dessinee);
        var_radius* rayon = loi ? var_rad_functional(loi) : nullptr;
        if (loi) bs2_curve_delete(loi);
        return rayon;
    }
    // The size tests protect against a record with fewer values than its kind needs: the law is
    // then null and no value is read past the end.
    case LARGEUR: return v.size() >= 1 ? var_rad_fixed_width(v[0]) : nullptr;
    case ELLIPSE: return v.size() >= 6 ? var_rad_rot_ellipse(v[0], v[1], v[2], v[3], v[4], v[5], 1) : nullptr;
    case DEUX_BOUTS:
        // The first two values make the law returned, the last two the second one. With 1, 2, 3, 4
        // that is 1 to 2 and 3 to 4.
        if (v.size() < 4) return nullptr;
        *second = var_rad_two_ends(v[2], v[3]);
        return var_rad_two_ends(v[0], v[1]);
    default: return nullptr;
    }
}

// The blend made on the sequence through the edge: 0 or 444, the kit's text printed under the
// failing call's name.
int pose_sequence(const Enregistrement& r, EDGE* arete, int elt)
{
    ENTITY_LIST liste;
    if (r.seule) {
        liste.add(arete);
    } else if (!api_smooth_edge_seq(arete, liste).ok()) {
        return ERR_BLEND;
    }
    // The list must hold an edge before its first entry is used below, both for ordering the ends
    // and for the graph.
    if (liste.count() == 0) return ERR_BLEND;
    // Shown before the blend is made, while these edges still exist on the body.
    if (istate[IS_NB_FENETRES] >= 1) a6_trace_sequence_edge(liste, l_plan(elt), 5, 2, 0);
    // From here to the end there is a single way out, so the curve and both laws are released
    // whatever fails.
    bs3_curve courbe = nullptr;
    EDGE *premier = nullptr, *final = nullptr;
    const outcome lisse = api_smooth_edges_to_curve(liste, courbe, premier, final);
    if (!lisse.ok()) print_warnerr_mess("api_smooth_edges()", lisse.error_number(), stdout);
    int inverse = 0;
    // The ends may still be null if the smoothing failed, and there is then nothing to put in
    // order.
    if (premier && final) a6_det_premier_edge(r.modes[0], liste.count() - 1, liste, &premier, &final, &inverse);
    var_radius* second = nullptr;
    // The law is laid along the curve, so it is not attempted without one.
    var_radius* rayon = lisse.ok() ? loi_rayon(r, liste, courbe, &second) : nullptr;
    int err = 0;
    if (!lisse.ok()) {
        print_warnerr_mess("api_make_radius()", lisse.error_number(), stdout);
        err = ERR_BLEND;
    }
    if (err == 0) {
        // A second law is passed for the two-end kind and null for the others.
        const outcome o = api_set_abh_blends(liste, rayon, r.genre == DEUX_BOUTS ? second : nullptr, nullptr, courbe,
                                             premier, final);
        if (!o.ok()) {
            print_warnerr_mess("api_set_abh_blends()", o.error_number(), stdout);
            err = ERR_BLEND;
        }
    }
    if (err == 0) {
        outcome o = api_blend_graph(liste[0], liste);
        const char* appel = "api_blend_graph()";
        // Fixing depends on the graph, and appel changes together with the outcome so that the
        // message names the call that failed.
        if (o.ok()) o = api_fix_blends(liste), appel = "api_fix_blends()";
        if (!o.ok()) {
            print_warnerr_mess(appel, o.error_number(), stdout);
            // The marks are removed after a refusal, and the result is ERR_BLEND whatever this
            // call returns.
            api_delete_blends(liste);
            err = ERR_BLEND;
        }
    }
    // Either law may be null, which delete accepts.
    delete rayon;
    delete second;
    if (courbe) bs3_curve_delete(courbe);
    return err;
}

}  // namespace

// Rebuilds the sequence blend in the same order as the edge blend: record, edge read from the
// solid, body taken over, edge found again by its faces, blend. The placed points are added ahead
// of it all.
int exec_acis_objet_blend_avseq(int, int elt)
{
    if (!tes_his(elt)) return ERR_PAS_HISTOIRE;
    Enregistrement r;
    int inutile = 0, mode = 0;
    l_ent_his(0, &r.commande, elt);
    l_ent_his(2, &inutile, elt);
    l_ent_his(3, &mode, elt);
    l_pnt_his(0, &r.solide, elt);
    l_pnt_his(1, &r.courbe, elt);
    for (int i = 0; i < 5; ++i) l_mod_his(i, &r.modes[i], elt);
    // 3101 reads as three values, kind 1, edge alone. The tens digit, the section, is not used
    // here.
    r.nombre = mode / 1000, r.genre = (mode % 1000) / 100, r.seule = mode % 10;
    // The count is held at 0 or more before the conversion, since a negative one would become a
    // huge unsigned size.
    r.valeurs.assign(std::size_t(std::max(0, r.nombre)), 0.0);
    for (int i = 0; i < r.nombre; ++i) l_dou_his(i, &r.valeurs[std::size_t(i)], elt);
    r.solide = std::abs(r.solide), r.courbe = std::abs(r.courbe);
    // Points are computed before the body is taken over, so a point that no longer exists ends the
    // execution with the solid's element unchanged.
    if (r.genre == POINTS)
        if (const int err = lit_points(elt, r)) return ai_fin_reexecution(elt, err, nullptr);
    // The edge index is the pick without its last digit: 32 gives 3.
    int index = r.modes[0] / 10, mode_face = r.commande - CREATION >= 2 ? 1 : 0;
    const bool par_face = mode_face != 0;
    EDGE* lue = nullptr;
    FACE* face = nullptr;
    // Read before a6_prend_corps for the same reason as in the edge blend: lue has to be an edge
    // of the body handed over, not of the copy.
    if (r.solide >= MAXELT_gen || !lecture_objet_acis(1, r.solide, &index, &mode_face, &lue, &face))
        return ai_fin_reexecution(elt, ERR_SECOND_SANS_CORPS, nullptr);
    BODY* corps = nullptr;
    int err = a6_prend_corps(r.solide, &corps);
    if (err == 0 && par_face) err = ERR_FACE;
    if (err == 0) {
        // The frame opens after the body is taken over and encloses the kernel work on it.
        cadre_api cadre;
        EDGE* arete = a6_retrouve_arete(corps, lue, r.modes[1], r.modes[2], r.modes[3], r.modes[4]);
        err = pose_sequence(r, arete, elt);
        // Closing the frame happens in any case, and its error is used when the blend itself
        // reported none.
        if (const int c = cadre.fin(); err == 0 && c != 0) err = ERR_BLEND;
    }
    if (err == 0) cree_attrib_body(corps);
    return ai_fin_reexecution(elt, err, corps);
}

namespace {

// What the monitor gathers.
struct Saisie {
    int solide = MAXELT_gen, modif = 0, courbe = MAXELT_gen;
    int faces[4] = {0, 0, 0, 0};
    // points and rayons grow together, one entry in each per accepted point.
    std::vector<TRIPLET> points;
    std::vector<double> rayons;
};

// Picks the edge and chooses what to ask next from the kind set in the panel: a curve element goes
// to step 2, placed points to step 3, and the remaining kinds have all their values already and go
// to 4, the end.
void etape_arete(EtapesSolide& m, Saisie& s)
{
    bufi[2] = 98, bufi[0] = 100, bufi[1] = 8;
    AGT_RECHERCHE q;
    const int r = agt_elt_reference(&q);
    if (r == RETOUR) return;
    if (r) {
        m.reponse = r;
        return;
    }
    // A pick that is not an edge between two faces is ignored, and the step asks again.
    if (!a6_lit_arete_blend(q, &s.solide, &s.modif, s.faces)) return;
    const int genre = istate[IS_GENRE_RACCORD_SEQUENCE];
    m.avance(genre == COURBE_ELT ? 2 : genre == POINTS ? 3 : 4);
}

void etape_courbe(EtapesSolide& m, Saisie& s)
{
    bufi[2] = 60;
    AGT_RECHERCHE q;
    const int r = agt_elt_reference(&q);
    if (r == RETOUR) return;
    if (r) {
        m.reponse = r;
        return;
    }
    // The element number is kept as picked. Whether it can serve as a radius law is decided in
    // loi_rayon.
    s.courbe = q.pos1;
    m.avance(4);
}

// The radius a placed point carries, written beside it.
void ecrit_rayon(double x, double y, double rayon)
{
    char libelle[32];
    str_ftoa(libelle, rayon, 7, 2);
    istate[IS_ATTR_TYPE_TRAIT] = 0;
    init_attribut_tracer();
    plch_pix(x, y, 15, 7, libelle);
}

// Collects the radius points one call at a time. The step does not move on by itself: it repeats
// until the user ends the entry.
void etape_points(EtapesSolide& m, Saisie& s)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    int fen = 0, nombre = 0;
    double x = 0, y = 0, valeurs[NB_VAL_ENTREE] = {};
    const int r = entreedvnm(104, 8, &mire, &fen, &x, &y, valeurs, &nombre);
    if (r == RETOUR) return;
    if (r) {
        m.reponse = r;
        return;
    }
    // A single typed value is the signal that the entry is finished. With fewer than two points
    // there is no law to build, so an error is shown and the step continues.
    if (nombre == 1) {
        if (s.points.size() < 2)
            agt_erreur(ERR_ECHEC);
        else
            m.avance(4);
        return;
    }
    TRIPLET t;
    init_triplet(&t);
    int plan = 0, genre = 0, nbelt = 0;
    int p0 = -1, m0 = 0, p1 = -1, m1 = 0;
    if (!commun_point(bstate[BS_ATTACHE], fen, MAXELT_gen, x, y, nombre, valeurs, t.pt, &plan, &p0, &m0, &p1, &m1, &genre,
                      &nbelt))
        return;
    if (genre == 3 || genre == 4) return;
    // "No element" changes from -1 to MAXELT_gen, the form a6_point_triplet expects when it
    // computes the point again.
    t.p0 = p0 == -1 || nombre == 3 ? MAXELT_gen : p0, t.m0 = m0;
    t.p1 = p1 == -1 ? MAXELT_gen : p1, t.m1 = m1;
    s.points.push_back(t);
    // The radius is read from the panel at this moment, so changing it between two picks gives the
    // points different radii.
    s.rayons.push_back(rstate[RS_RAYON_CONGE_SOLIDE]);
    ecrit_rayon(x, y, rstate[RS_RAYON_CONGE_SOLIDE]);
}

// Runs the steps, gathers the values of the chosen kind and writes the record. The kind is read
// from the panel when the edge is picked and again after the loop.
int moniteur(int nofo)
{
    agt_allumefctm(nofo, 2);
    // Opens the choice of kind, which showing a recorded blend in the dialog closes.
    change_activite_un_item_panels(3, 312, 1);
    acis_maj_state(2, 312, istate[IS_GENRE_RACCORD_SEQUENCE], 0, nullptr, 1);
    EtapesSolide m;
    Saisie s;
    while (m.en_cours()) {
        switch (m.etape) {
        case 1: etape_arete(m, s); break;
        case 2: etape_courbe(m, s); break;
        case 3: etape_points(m, s); break;
        // Step 4 asks nothing: setting the command ends the loop.
        default: m.commande = nofo; break;
        }
    }
    const int so = s.solide;
    int e = MAXELT_gen, err = 0;
    if (m.reponse == 0) {
        const int genre = istate[IS_GENRE_RACCORD_SEQUENCE];
        // The count stored in the mode word is taken from this vector, so it has to be complete
        // before mode is computed.
        std::vector<double> valeurs;
        if (genre == POINTS)
            valeurs = s.rayons;
        else if (const std::vector<int>& items = items_valeurs(genre); !items.empty())
            for (int i : items) valeurs.push_back(rstate[i]);
        else
            valeurs.push_back(rstate[RS_RAYON_CONGE_SOLIDE]);
        // Three points along the whole chain with section 0 give 3100, and a curve element for the
        // edge alone gives 1201. The section has to stay below 10 to leave the hundreds digit
        // intact.
        const int mode = (bstate[BS_RACCORD_ARETE_SEULE] ? 1 : 0) + 10 * istate[IS_SECTION_RACCORD] + 100 * genre + 1000 * int(valeurs.size());
        err = ecrit_acis_objet_blend_avseq(1, nofo, so, s.modif, s.faces[0], s.faces[1], s.faces[2], s.faces[3],
                                           mode, valeurs.data(), s.points.data(),
                                           genre == COURBE_ELT ? s.courbe : MAXELT_gen, istate[IS_TRAIT], istate[IS_COUCHE],
                                           l_color(so), l_plan(so), TYPE_RESULTAT, l_ngda(so), istate[IS_GROUPE], &e);
    }
    return a6_fin_moniteur_blend(nofo, m.reponse, err, exec_acis_objet_blend_avseq, so, e);
}

}  // namespace

int acis_objet_blend_avseq(int nofo, int)
{
    affiche_panel_nofo(nofo);
    return moniteur(nofo);
}

// Reports success without touching the record.
int acis_objet_blend_avseq_modif(int, int) { return 0; }

// Shows the picked edge of a recorded blend, without extending it to the sequence. The edge is
// read by its index on the solid, and the face numbers are not consulted.
void a6_trace_blend_avseq(int elt)
{
    if (!tes_his(elt) || istate[IS_NB_FENETRES] < 1) return;
    int solide_e = MAXELT_gen, modif = 0;
    l_pnt_his(0, &solide_e, elt);
    l_mod_his(0, &modif, elt);
    solide_e = std::abs(solide_e);
    int index = modif / 10, mode_face = 0;
    EDGE* arete = nullptr;
    FACE* face = nullptr;
    if (solide_e >= MAXELT_gen || !lecture_objet_acis(1, solide_e, &index, &mode_face, &arete, &face) || !arete)
        return;
    // The frame lasts until the function returns, so it covers the list and the drawing.
    cadre_api cadre;
    ENTITY_LIST une;
    une.add(arete);
    a6_trace_sequence_edge(une, l_plan(elt), 5, 0, 1);
}

// Loads the kind, the edge-alone switch and the kind's values into the dialog, then previews the
// edge. For placed points and a curve element no radius is loaded, as their item list is empty.
int affecte_state_acis_blend_avseq(int elt)
{
    int commande = 0, mode = 0;
    l_ent_his(0, &commande, elt);
    l_ent_his(3, &mode, elt);
    const int genre = (mode % 1000) / 100;
    istate[IS_GENRE_RACCORD_SEQUENCE] = genre;
    // The units digit goes in as it is, 0 or 1 as the monitor wrote it.
    bstate[BS_RACCORD_ARETE_SEULE] = mode % 10;
    const std::vector<int>& items = items_valeurs(genre);
    for (std::size_t i = 0; i < items.size(); ++i) l_dou_his(int(i), &rstate[items[i]], elt);
    a6_trace_blend_avseq(elt);
    // A recorded blend keeps its kind: the dialog cannot change it.
    change_activite_un_item_panels(3, 312, 0);
    acis_maj_state(2, 312, istate[IS_GENRE_RACCORD_SEQUENCE], 0, nullptr, 1);
    return commande;
}

// Writes the dialog's values back in the order affecte_state_acis_blend_avseq read them. The kind
// in the dialog has to be the recorded one, or the values would land in slots meant for another
// law. The mode word, the points and their radii are left as recorded.
int reinjecte_state_acis_blend_avseq(int elt)
{
    int commande = 0;
    l_ent_his(0, &commande, elt);
    const std::vector<int>& items = items_valeurs(istate[IS_GENRE_RACCORD_SEQUENCE]);
    for (std::size_t i = 0; i < items.size(); ++i) e_dou_his(int(i), rstate[items[i]], elt);
    return commande;
}
