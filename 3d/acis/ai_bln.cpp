// The edge blend: its monitor, writer, re-execution on the taken-over body of the picked solid,
// the edge found again through the numbers of its faces, the preview of its radii and its
// dialog state.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ai_att.h"
#include "ai_bln.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_sel.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_fen.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_trc.h"
#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "zvacis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Commands count up from CREATION: +0 rounds an edge and +1 chamfers it, while +2 and +3 are the
// same pair picked through a face. The record keeps the command in integer slot 0 and REEXEC in
// slot 1.
constexpr int CREATION = 30120, REEXEC = 30220, TYPE_RESULTAT = 150;

bool touche(VERTEX* v, FACE* f)
{
    // A null vertex or face counts as not touching, so a6_retrouve_arete can pass what it found
    // without testing it first.
    if (!v || !f) return false;
    ENTITY_LIST faces;
    api_get_faces(v, faces);
    return faces.lookup(f) >= 0;
}

}  // namespace

// The number comes from an attribute attached to the entity. 0 stands for "no number", for a null
// entity as well as for one without the attribute, and the edge search relies on that meaning.
int a6_numero_ref(ENTITY* entite)
{
    if (!entite) return 0;
    ATTRIB* a = find_attrib(entite, ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE, -1, -1);
    return a ? static_cast<ATTRIB_PTR*>(a)->ref_value : 0;
}

// The solid's element receives a copy and the caller receives the body the element held until
// then. The blend can therefore alter or lose that body while the solid stays intact. On an error
// *corps is null.
int a6_prend_corps(int solide, BODY** corps)
{
    *corps = nullptr;
    // The range is tested before tes_aci_elt, which takes the number as an element index.
    if (solide < 0 || solide >= MAXELT_gen || !tes_aci_elt(solide)) return ERR_SECOND_SANS_CORPS;
    ACISBODY a;
    init_acisbody(&a);
    if (!l_struct_aci_elt(&a, solide) || !a.pnt) return ERR_SECOND_SANS_CORPS;
    BODY* b = static_cast<BODY*>(a.pnt);
    BODY* copie = nullptr;
    // A failed copy returns before the element is rewritten, so the solid still holds its own
    // body.
    if (!api_copy_body(b, copie).ok() || !copie) return ERR_CONGE_PLACE;
    a.pnt = copie;
    // From this write on the element refers to the copy, and the body in b is the caller's to
    // finish with.
    e_struct_aci_elt(&a, solide);
    *corps = b;
    return 0;
}

// Finds the recorded edge again from the numbers of the faces around it, which still identify it
// when edge indices have shifted. The two faces it separates give the candidates, and the faces at
// its ends choose between two of them. When the numbers are not enough, the edge read by index,
// lue, is the answer.
EDGE* a6_retrouve_arete(BODY* corps, EDGE* lue, int face1, int face2, int face_debut, int face_fin)
{
    if (face1 == 0) return lue;
    FACE *fa = nullptr, *fb = nullptr, *fs = nullptr, *fe = nullptr;
    ENTITY_LIST faces;
    api_get_faces(corps, faces);
    for (int i = 0; i < faces.count(); ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        const int r = a6_numero_ref(f);
        // An unnumbered face must be skipped: a recorded end face can itself be 0, meaning
        // unknown, and would otherwise match it.
        if (r == 0) continue;
        if (r == face1) fa = f;
        if (r == face2) fb = f;
        if (r == face_debut) fs = f;
        if (r == face_fin) fe = f;
    }
    if (!fa || !fb) return lue;
    ENTITY_LIST de_a, de_b;
    api_get_edges(fa, de_a);
    api_get_edges(fb, de_b);
    // Two faces may share more than one edge, as the two halves of a split cylinder side do. The
    // search stops at two candidates.
    EDGE* communes[2] = {nullptr, nullptr};
    int n = 0;
    for (int i = 0; i < de_a.count() && n < 2; ++i)
        if (de_b.lookup(de_a[i]) >= 0) communes[n++] = static_cast<EDGE*>(de_a[i]);
    if (n == 0) return lue;
    if (n == 1 || !fe) return communes[0];
    if (!fs) return communes[1];
    // The end faces are accepted in either order, so an edge whose start and end are swapped since
    // the record was written still matches.
    const auto relie = [&](EDGE* e) {
        return (touche(e->start(), fs) && touche(e->end(), fe)) || (touche(e->start(), fe) && touche(e->end(), fs));
    };
    const bool premier = relie(communes[0]);
    // Both edges run between the same faces: the vertices cannot tell them apart, the edge read
    // keeps its place when it is one of them.
    if (premier && relie(communes[1]) && (lue == communes[0] || lue == communes[1])) return lue;
    // When both candidates match and lue is neither of them, the first is taken. When the first
    // does not match, the second is returned without its own test deciding anything.
    return premier ? communes[0] : communes[1];
}

// Settles which end of the chain comes first. Given one end found by the kernel, the other is set
// to the opposite end of the list, and inverse tells whether the chain runs from the list's tail
// to its head. The list must not be empty and dernier must be its last index. If neither end is
// the head or the tail, nothing is written, so callers set inverse to 0 beforehand.
void a6_det_premier_edge(int modif, int dernier, ENTITY_LIST& aretes, EDGE** premier, EDGE** final, int* inverse)
{
    EDGE* tete = static_cast<EDGE*>(aretes[0]);
    EDGE* queue = static_cast<EDGE*>(aretes[dernier]);
    // With a single end edge the list gives no direction, so the last digit of modif, the end
    // picked, decides: 32 gives inverse 1, 31 gives 0. In the other cases, for a list a, b, c, a
    // first edge c makes a the final one and inverse 1.
    if (*premier == *final) {
        *inverse = modif % 10 == 2 ? 1 : 0;
    } else if (*premier == tete) {
        *final = queue, *inverse = 0;
    } else if (*premier == queue) {
        *final = tete, *inverse = 1;
    } else if (*final == tete) {
        *premier = queue, *inverse = 1;
    } else if (*final == queue) {
        *premier = tete, *inverse = 0;
    }
}

// Writes the blend's record, which exec_acis_objet_blend and the dialog functions read back by
// slot number. A slot moved here has to move in all of them. The reals are the two radii, the
// single element reference is the solid, and the modes are the pick followed by the four face
// numbers.
int ecrit_acis_objet_blend(int nouveau, int commande, int solide, int modif, double r1, double r2, int face1,
                           int face2, int face_debut, int face_fin, int drapeaux, int trait, int couche, int couleur,
                           int plan, int type, int niveau, int groupe, int* elt)
{
    // On failure no slot has been written and the error goes straight back to the monitor.
    if (const int err = ai_debut_ecriture(nouveau, elt)) return err;
    const int e = *elt;
    all_ent_his(4, e);
    e_ent_his(0, commande, e);
    e_ent_his(1, REEXEC, e);
    // In the records of the two other blends this slot counts the stored TRIPLETs. An edge blend
    // stores none.
    e_ent_his(2, 0, e);
    // The flags add 1 for the picked edge alone and 2 for a variable radius, so 3 means both.
    e_ent_his(3, drapeaux, e);
    all_pnt_his(1, e);
    e_pnt_his(0, solide, e);
    all_mod_his(5, e);
    // The order is fixed: slot 0 is the pick, 1 and 2 the faces on both sides, 3 and 4 the faces
    // at the start and at the end.
    const int modes[5] = {modif, face1, face2, face_debut, face_fin};
    for (int i = 0; i < 5; ++i) e_mod_his(i, modes[i], e);
    all_dou_his(2, e);
    e_dou_his(0, r1, e);
    e_dou_his(1, r2, e);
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

// The blend of the kind set on the list, fixed: 0, 444 when the kernel refused it (the marks
// taken off), 442 when the kit reported an error setting them or taking them off. The kit's text
// is printed unless `muet`.
int pose_blend(ENTITY_LIST& liste, bool chanfrein, int modif, double r1, double r2, bool muet = false)
{
    outcome o;
    const char* appel = nullptr;
    // A chamfer takes r1 and r2 as its two distances, so they may differ without leading to the
    // variable case below.
    if (chanfrein) {
        o = api_set_const_chamfers(liste, r1, r2, 0, 0, 0, 0, 0, 0);
        appel = "api_set_const_chamfers()";
    } else if (std::fabs(r1 - r2) < tolC) {
        o = api_set_const_rounds(liste, r1, 0, 0, 0, 0, 0, 0, 0);
        appel = "api_set_const_rounds()";
    } else {
        // Two different radii need a curve through the whole chain and a known direction along it,
        // since r1 belongs to one end and r2 to the other.
        bs3_curve courbe = nullptr;
        EDGE *premier = nullptr, *final = nullptr;
        api_smooth_edges_to_curve(liste, courbe, premier, final);
        int inverse = 0;
        a6_det_premier_edge(modif, liste.count() - 1, liste, &premier, &final, &inverse);
        // With r1 = 2 and r2 = 5, an inverted chain is given 5 then 2, so that the radius of 2
        // stays at the end it was meant for.
        o = inverse ? api_set_var_blends(liste, r2, r1, 0, 0, courbe, premier, final)
                    : api_set_var_blends(liste, r1, r2, 0, 0, courbe, premier, final);
        appel = "api_set_var_blends()";
        // The curve belongs to this function and is released before the outcome is examined, on
        // success and failure alike.
        if (courbe) bs3_curve_delete(courbe);
    }
    if (!o.ok()) {
        if (!muet) print_warnerr_mess(appel, o.error_number(), stdout);
        // A different code from a refusal, and the difference matters: exec_acis_objet_blend calls
        // refus_blend for ERR_BLEND and not for this one.
        return ERR_CONGE_PLACE;
    }
    o = api_blend_graph(liste[0], liste);
    appel = "api_blend_graph()";
    // Fixing is attempted when the graph was built, and appel follows the last call made so that
    // the printed text names the one that failed.
    if (o.ok()) {
        o = api_fix_blends(liste);
        appel = "api_fix_blends()";
    }
    if (o.ok()) return 0;
    if (!muet) print_warnerr_mess(appel, o.error_number(), stdout);
    return api_delete_blends(liste).ok() ? ERR_BLEND : ERR_CONGE_PLACE;
}

// The blend refused on `liste`, the edge alone or its tangent chain: the other of the two is
// tried on the same body (which the refusal deletes), so that the message says which choice of
// "The picked edge alone" would make it. An edge without tangent neighbours keeps 444.
int refus_blend(EDGE* arete, bool seule, bool chanfrein, int modif, double r1, double r2)
{
    ENTITY_LIST chaine;
    // With fewer than two edges in the chain, "alone" and "chain" are the same request, and trying
    // again would teach nothing.
    if (!api_smooth_edge_seq(arete, chaine).ok() || chaine.count() < 2) return ERR_BLEND;
    ENTITY_LIST seul;
    seul.add(arete);
    // The trial is silent, because the kit's text for the refusal the user asked about has already
    // been printed.
    const int autre = pose_blend(seule ? chaine : seul, chanfrein, modif, r1, r2, true);
    // A trial that succeeds still ends in an error: the blend requested was refused, and the trial
    // serves to choose the message.
    if (autre == 0) return seule ? ERR_BLEND_SEULE : ERR_BLEND_CHAINE;
    return autre == ERR_BLEND ? ERR_BLEND_LES_DEUX : ERR_BLEND;
}

}  // namespace

// Rebuilds the blend from its record alone. Once a6_prend_corps has been called there is no early
// return: success or failure, the body goes to ai_fin_reexecution together with the error.
int exec_acis_objet_blend(int, int elt)
{
    if (!tes_his(elt)) return ERR_PAS_HISTOIRE;
    // MAXELT_gen means "no solid", so a reference that is not filled in fails the range test
    // further down.
    int commande = 0, drapeaux = 0, solide = MAXELT_gen;
    int modes[5] = {0, 0, 0, 0, 0};
    double r1 = 0, r2 = 0;
    l_ent_his(0, &commande, elt);
    l_ent_his(3, &drapeaux, elt);
    l_pnt_his(0, &solide, elt);
    for (int i = 0; i < 5; ++i) l_mod_his(i, &modes[i], elt);
    l_dou_his(0, &r1, elt);
    l_dou_his(1, &r2, elt);
    // 30121 gives t = 1, a chamfer on an edge. 30123 gives 3, so par_face is set and the remaining
    // 1 again means a chamfer.
    int t = commande - CREATION;
    const bool par_face = t >= 2;
    if (par_face) t -= 2;
    const bool chanfrein = t != 0;
    // Flags 2 and 0 both give the whole chain, 3 and 1 the edge alone. The variable-radius part is
    // not used here: pose_blend compares the two radii instead.
    const bool seule = (drapeaux >= 2 ? drapeaux - 2 : drapeaux) != 0;
    solide = std::abs(solide);
    // The pick holds the index times ten plus an end digit: 32 is index 3, end 2.
    int index = modes[0] / 10, mode_face = par_face ? 1 : 0;
    EDGE* lue = nullptr;
    FACE* face = nullptr;
    // The edge has to be read before a6_prend_corps. Afterwards the element holds the copy,
    // whereas the fallback edge must belong to the body being blended.
    if (solide >= MAXELT_gen || !lecture_objet_acis(1, solide, &index, &mode_face, &lue, &face))
        return ai_fin_reexecution(elt, ERR_SECOND_SANS_CORPS, nullptr);
    BODY* corps = nullptr;
    int err = a6_prend_corps(solide, &corps);
    if (err == 0 && par_face) err = ERR_FACE;
    ENTITY_LIST liste;
    EDGE* arete = nullptr;
    if (err == 0) {
        arete = a6_retrouve_arete(corps, lue, modes[1], modes[2], modes[3], modes[4]);
        if (seule) {
            liste.add(arete);
        } else {
            const outcome o = api_smooth_edge_seq(arete, liste);
            if (!o.ok()) {
                print_warnerr_mess("api_smooth_edge_seq()", o.error_number(), stdout);
                err = ERR_CONGE_PLACE;
            }
        }
        // An empty list must stop here, because pose_blend takes its first edge without looking.
        if (err == 0 && liste.count() == 0) err = ERR_BLEND;
    }
    if (err == 0) {
        // Drawn in the open windows: none, nothing to draw.
        if (istate[IS_NB_FENETRES] >= 1) a6_trace_sequence_edge(liste, l_plan(elt), 5, 2, 0);
        err = pose_blend(liste, chanfrein, modes[0], r1, r2);
        if (err == ERR_BLEND) err = refus_blend(arete, seule, chanfrein, modes[0], r1, r2);
    }
    // Reached with err still 0 only when the blend has been fixed on the body.
    if (err == 0) cree_attrib_body(corps);
    return ai_fin_reexecution(elt, err, corps);
}

namespace {

// The number of the face of the vertex's three that is neither face1 nor face2; 0 unless the
// vertex has exactly three faces.
int troisieme_face(VERTEX* v, int face1, int face2)
{
    ENTITY_LIST faces;
    if (!v || lecture_liste_face(v, faces) != 3) return 0;
    // For a vertex between faces 4, 7 and 9, an edge separating 4 and 7 gives 9. If no number
    // differs from the two given, the result stays 0.
    int r = 0;
    for (int i = 0; i < 3; ++i) {
        const int n = a6_numero_ref(faces[i]);
        if (n != face1 && n != face2) r = n;
    }
    return r;
}

}  // namespace

// Turns a pick into what a record needs, for the edge monitor and for the sequence monitor. The
// outputs are written after the last test, so a refused pick leaves the caller's values as they
// were.
bool a6_lit_arete_blend(const AGT_RECHERCHE& q, int* solide, int* modif, int faces[4])
{
    if (q.pos1 < 0 || q.pos1 >= MAXELT_gen || !valid_elt(q.pos1)) return false;
    int index = q.ext1 / 10, mode_face = 0;
    EDGE* arete = nullptr;
    FACE* face = nullptr;
    if (!lecture_objet_acis(0, q.pos1, &index, &mode_face, &arete, &face) || mode_face == 1 || !arete) return false;
    ENTITY_LIST deux;
    // An edge with one face, on the rim of an open sheet, has nothing to be blended with, and one
    // with more than two has no single pair of sides.
    if (lecture_liste_face(arete, deux) != 2) return false;
    *solide = q.pos1;
    *modif = q.ext1;
    faces[0] = a6_numero_ref(deux[0]);
    faces[1] = a6_numero_ref(deux[1]);
    // Start before end, matching mode slots 3 and 4 of the record. An end whose vertex does not
    // have exactly three faces gives 0.
    faces[2] = troisieme_face(arete->start(), faces[0], faces[1]);
    faces[3] = troisieme_face(arete->end(), faces[0], faces[1]);
    return true;
}

namespace {

// The monitor's picked edge and the numbers of the faces around it.
struct Pique {
    // MAXELT_gen and the zeros are the "nothing picked" values, the same ones the record uses.
    int solide = MAXELT_gen, modif = 0;
    int face1 = 0, face2 = 0, face_debut = 0, face_fin = 0;
};

// Step 1: an edge of a solid with exactly two faces; false asks again.
bool lit_pique(const AGT_RECHERCHE& q, Pique* p)
{
    int faces[4] = {0, 0, 0, 0};
    if (!a6_lit_arete_blend(q, &p->solide, &p->modif, faces)) return false;
    p->face1 = faces[0], p->face2 = faces[1], p->face_debut = faces[2], p->face_fin = faces[3];
    return true;
}

// Asks for the edge, then writes the record and executes it. The values of the solid are read
// after the loop and only when reponse is 0, because after a cancelled pick s may still be
// MAXELT_gen.
int moniteur(int nofo)
{
    agt_allumefctm(nofo, 2);
    EtapesSolide m;
    Pique p;
    while (m.en_cours()) {
        if (m.etape == 1) {
            bufi[2] = 98;
            AGT_RECHERCHE q;
            const int r = agt_elt_reference(&q);
            // Going back has no earlier step to reach from the first one, so the question is put
            // again.
            if (r == RETOUR) continue;
            if (r) {
                m.reponse = r;
                break;
            }
            p = Pique{};
            // Any step other than 1 closes the entry on the next turn of the loop. A refused edge
            // leaves the step at 1.
            if (lit_pique(q, &p)) m.avance(3);
        } else {
            m.commande = nofo;
        }
    }
    const int s = p.solide;
    int e = MAXELT_gen, err = 0;
    if (m.reponse == 0)
        err = ecrit_acis_objet_blend(1, nofo + (bstate[BS_CHANFREIN_SOLIDE] ? 1 : 0), s, p.modif, rstate[RS_RAYON_CONGE_SOLIDE], rstate[RS_RAYON_CONGE_SOLIDE_2],
                                     p.face1, p.face2, p.face_debut, p.face_fin,
                                     (bstate[BS_RACCORD_ARETE_SEULE] ? 1 : 0) + 2 * (bstate[BS_RAYON_VARIABLE_RACCORD] ? 1 : 0), istate[IS_TRAIT], istate[IS_COUCHE],
                                     l_color(s), l_plan(s), TYPE_RESULTAT, l_ngda(s), istate[IS_GROUPE], &e);
    return a6_fin_moniteur_blend(nofo, m.reponse, err, exec_acis_objet_blend, s, e);
}

}  // namespace

// Common ending of the three blend monitors, which pass their own exec. The record is executed
// when it was written without error, and its result then goes through ai_fin_tour_remplace.
int a6_fin_moniteur_blend(int nofo, int reponse, int err, int (*exec)(int, int), int solide, int e)
{
    if (reponse == 0) {
        if (err == 0) err = exec(nofo, e);
        reponse = ai_fin_tour_remplace(nofo, err, err != ERR_PLEIN, solide, e);
    }
    // Done on every path, cancelled ones included, to answer the call made with 2 when the monitor
    // opened.
    agt_allumefctm(nofo, 15);
    // A cancel is a normal end for the caller and comes out as 0.
    return reponse == ANNULE ? 0 : reponse;
}

// The radii come from the command's panel, shown first.
int acis_objet_blend(int nofo, int)
{
    affiche_panel_nofo(nofo);
    return moniteur(nofo);
}

// Reports success without touching the record.
int acis_objet_blend_modif(int, int) { return 0; }

// Draws the chain and writes each radius at its end of it. The solid is read where it stands: no
// body is copied and nothing is blended.
void a6_trace_rayon_blend(int elt)
{
    if (!tes_his(elt)) return;
    int drapeaux = 0, solide = MAXELT_gen, modif = 0;
    double r1 = 0, r2 = 0;
    l_ent_his(3, &drapeaux, elt);
    l_pnt_his(0, &solide, elt);
    l_mod_his(0, &modif, elt);
    l_dou_his(0, &r1, elt);
    l_dou_his(1, &r2, elt);
    solide = std::abs(solide);
    int index = modif / 10, mode_face = 0;
    EDGE* arete = nullptr;
    FACE* face = nullptr;
    if (istate[IS_NB_FENETRES] < 1) return;
    if (solide >= MAXELT_gen || !lecture_objet_acis(1, solide, &index, &mode_face, &arete, &face) || !arete) return;
    position debut, fin;
    {
        // The frame covers the kernel calls alone. The two end positions are copied out of it, so
        // the drawing below needs no kernel entity.
        cadre_api cadre;
        ENTITY_LIST liste;
        if (!api_smooth_edge_seq(arete, liste).ok() || liste.count() == 0) return;
        a6_trace_sequence_edge(liste, l_plan(elt), 5, 0, 1);
        bs3_curve courbe = nullptr;
        EDGE *premier = nullptr, *final = nullptr;
        api_smooth_edges_to_curve(liste, courbe, premier, final);
        // The curve is a by-product here: the call is made for the first and last edges.
        if (courbe) bs3_curve_delete(courbe);
        if (!premier || !final) return;
        int inverse = 0;
        a6_det_premier_edge(modif, liste.count() - 1, liste, &premier, &final, &inverse);
        debut = premier->start_pos();
        fin = final->end_pos();
        // An error seen when the frame closes gives up the labels, although the chain itself is
        // already drawn.
        if (cadre.fin() != 0) return;
    }
    char libelles[2][40];
    const double rayons[2] = {r1, r2};
    for (int i = 0; i < 2; ++i) {
        char brut[32], net[32];
        str_ftoa(brut, rayons[i], 7, 2);
        str_trim(net, brut);
        std::snprintf(libelles[i], sizeof libelles[i], "R%s", net);
    }
    istate[IS_ATTR_COULEUR] = 5, istate[IS_ATTR_TYPE_TRAIT] = 0;
    init_attribut_tracer();
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k) {
        const int f = ordfen[k];
        select_fenetre(f);
        double cadre[4];
        cadre_exact_fenetre(f, cadre);
        // The points are rebuilt for each window because proj_3d overwrites them with that
        // window's projection.
        double pts[6] = {debut.x(), debut.y(), debut.z(), fin.x(), fin.y(), fin.z()};
        int err = 0;
        if (validite_projection_fen_forcee(ma[f], np[f], l_plan(elt), &err)) proj_3d(2, pts);
        // The first label uses x and y of the chain's start, the second those of its end, three
        // places further on.
        plch_pix(pts[0], pts[1], 15, 7, libelles[0]);
        plch_pix(pts[3], pts[4], 15, 7, libelles[1]);
    }
}

namespace {
// A vertex blend's record (30124, 30125) has another layout: the edge blend's dialog leaves it.
bool coin(int commande) { return commande == 30124 || commande == 30125; }
}  // namespace

// Loads the record into the dialog and previews it. A vertex blend's command is returned with the
// dialog untouched.
int affecte_state_acis_blend(int elt)
{
    int commande = 0, drapeaux = 0;
    l_ent_his(0, &commande, elt);
    if (coin(commande)) return commande;
    l_ent_his(3, &drapeaux, elt);
    bstate[BS_CHANFREIN_SOLIDE] = commande > CREATION ? 1 : 0;
    // Flags 3 sets both switches, 2 the variable radius alone and 1 the edge alone.
    if (drapeaux >= 2) {
        bstate[BS_RAYON_VARIABLE_RACCORD] = 1;
        bstate[BS_RACCORD_ARETE_SEULE] = drapeaux - 2;
    } else {
        bstate[BS_RAYON_VARIABLE_RACCORD] = 0;
        bstate[BS_RACCORD_ARETE_SEULE] = drapeaux;
    }
    l_dou_his(0, &rstate[RS_RAYON_CONGE_SOLIDE], elt);
    l_dou_his(1, &rstate[RS_RAYON_CONGE_SOLIDE_2], elt);
    a6_trace_rayon_blend(elt);
    return commande;
}

// Writes the dialog back into the record, the reverse of affecte_state_acis_blend. The solid, the
// pick and the face numbers keep their recorded values.
int reinjecte_state_acis_blend(int elt)
{
    int enregistre = 0;
    l_ent_his(0, &enregistre, elt);
    if (coin(enregistre)) return enregistre;
    e_dou_his(0, rstate[RS_RAYON_CONGE_SOLIDE], elt);
    e_dou_his(1, rstate[RS_RAYON_CONGE_SOLIDE_2], elt);
    // The switch is added as a number, so it has to be 0 or 1: 30120 stays a round and 30121 is a
    // chamfer. The flags below depend on the same rule.
    const int commande = CREATION + bstate[BS_CHANFREIN_SOLIDE];
    e_ent_his(0, commande, elt);
    e_ent_his(3, bstate[BS_RACCORD_ARETE_SEULE] + 2 * bstate[BS_RAYON_VARIABLE_RACCORD], elt);
    return commande;
}
