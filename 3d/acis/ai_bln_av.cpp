// The entity-pair blend: a constant round between two faces, an edge and a face, or two edges of
// one solid, placed by a help point; its monitor, writer, re-execution, preview and dialog state.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ai_att.h"
#include "ai_bln.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_sel.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "gr_ent.h"
#include "zvacis.h"

#include <cstdio>
#include <cstdlib>

namespace {

// REEXEC goes into integer slot 1 of the record. ARETE and FACE_GENRE tell a6_recup_entites
// whether a number is to be sought among the edges or among the faces.
constexpr int REEXEC = 30240, TYPE_RESULTAT = 150, ARETE = 1, FACE_GENRE = 2;

// The kinds of the two entities by command number: 30140 two faces, 30141 an edge then a face,
// 30142 two edges.
void genres(int commande, int* g1, int* g2)
{
    *g1 = commande == 30140 ? FACE_GENRE : ARETE;
    *g2 = commande == 30142 ? ARETE : FACE_GENRE;
}

}  // namespace

// Finds the two recorded entities in a body by their reference numbers. Each is sought separately
// and comes back null when no entity of its kind has the number. The re-execution turns a null
// into ERR_BLEND, while the preview draws the one it has.
void a6_recup_entites(BODY* corps, int numero1, int numero2, int genre1, int genre2, ENTITY** premier,
                      ENTITY** second)
{
    *premier = *second = nullptr;
    // The results are already null, so a missing body reads like two entities not found.
    if (!corps) return;
    ENTITY_LIST aretes, faces;
    api_get_edges(corps, aretes);
    api_get_faces(corps, faces);
    const auto cherche = [&](int numero, int genre) -> ENTITY* {
        // A kind that is neither edge nor face has no list to search and gives null.
        const ENTITY_LIST* l = genre == ARETE ? &aretes : genre == FACE_GENRE ? &faces : nullptr;
        if (!l) return nullptr;
        for (int i = 0; i < l->count(); ++i)
            if (a6_numero_ref((*l)[i]) == numero) return (*l)[i];
        return nullptr;
    };
    *premier = cherche(numero1, genre1);
    *second = cherche(numero2, genre2);
}

// Writes the record of a blend between two entities. The modes hold the two entity numbers and
// then the convexity, the one real is the radius, and the one TRIPLET is the help point. Numbers
// are meaningful only with the command, which tells the kind of each.
int ecrit_acis_objet_blend_av(int nouveau, int commande, int convexite, int solide_e, double rayon, int premier,
                              int second, TRIPLET* point, int trait, int couche, int couleur, int plan, int type,
                              int niveau, int groupe, int* elt)
{
    // The element number in *elt is read after this test, once it has been set.
    if (const int err = ai_debut_ecriture(nouveau, elt)) return err;
    const int e = *elt;
    all_ent_his(3, e);
    e_ent_his(0, commande, e);
    e_ent_his(1, REEXEC, e);
    // The count of TRIPLETs in the record: the help point alone.
    e_ent_his(2, 1, e);
    all_tri_his(1, e);
    e_tri_his(0, *point, e);
    all_pnt_his(1, e);
    e_pnt_his(0, solide_e, e);
    all_mod_his(3, e);
    e_mod_his(0, premier, e);
    e_mod_his(1, second, e);
    e_mod_his(2, convexite, e);
    all_dou_his(1, e);
    e_dou_his(0, rayon, e);
    e_trait(trait, e);
    e_couche(couche, e);
    e_color(couleur, e);
    e_plan(plan, e);
    e_type(type, e);
    e_ngda(niveau, e);
    e_groupe(groupe, e);
    return 0;
}

// Computes a placed point again from what it was attached to, so it follows elements that have
// moved. Two elements give their intersection, one gives its end point, and none gives the stored
// coordinates. MAXELT_gen or more means "no element". The sequence blend uses it too, for its
// radius points.
int a6_point_triplet(int plan, const TRIPLET& t, double pt[3])
{
    const int p0 = std::abs(t.p0), p1 = std::abs(t.p1);
    // The point functions take these by address, while the TRIPLET is constant, so they work on
    // copies.
    int m0 = t.m0, m1 = t.m1;
    // A second element without a first describes no point, and this has to be settled before the
    // intersection is tried.
    if (p1 < MAXELT_gen && p0 >= MAXELT_gen) return ERR_SECOND_SANS_PREMIER;
    if (p1 < MAXELT_gen) return point_inter2elts(1, plan, p0, &m0, p1, &m1, pt);
    if (p0 < MAXELT_gen) return point_extrem1elt(1, plan, p0, &m0, pt);
    for (int i = 0; i < 3; ++i) pt[i] = t.pt[i];
    return 0;
}

// Rebuilds the blend from its record. The entities are found by number inside the body taken over,
// so unlike the edge blend it needs no edge read beforehand. Whatever happens after that, the body
// and the error go to ai_fin_reexecution.
int exec_acis_objet_blend_av(int, int elt)
{
    if (!tes_his(elt)) return ERR_PAS_HISTOIRE;
    int commande = 0, solide_e = MAXELT_gen, modes[3] = {0, 0, 0};
    double rayon = 0;
    TRIPLET t;
    init_triplet(&t);
    l_ent_his(0, &commande, elt);
    l_pnt_his(0, &solide_e, elt);
    for (int i = 0; i < 3; ++i) l_mod_his(i, &modes[i], elt);
    l_dou_his(0, &rayon, elt);
    l_tri_his(0, &t, elt);
    solide_e = std::abs(solide_e);
    const int plan = l_plan(elt);
    int g1 = 0, g2 = 0;
    genres(commande, &g1, &g2);
    BODY* corps = nullptr;
    // An invalid solid leaves corps null, and the steps below are skipped because err is set.
    int err = solide_e < MAXELT_gen ? a6_prend_corps(solide_e, &corps) : ERR_SECOND_SANS_CORPS;
    double aide[3] = {0, 0, 0};
    if (err == 0) err = a6_point_triplet(plan, t, aide);
    if (err == 0) {
        cadre_api cadre;
        ENTITY *premier = nullptr, *second = nullptr;
        a6_recup_entites(corps, modes[0], modes[1], g1, g2, &premier, &second);
        // One entity missing is enough to give up, as the blend needs both.
        if (!premier || !second) err = ERR_BLEND;
        if (err == 0) {
            // The recorded convexity becomes the kernel's choice: non-zero gives 1, zero gives 2.
            // The help point tells which of the possible blends is wanted.
            const outcome o = api_set_ee_cr_blend(corps, premier, second, modes[2] ? 1 : 2,
                                                  position(aide[0], aide[1], aide[2]), rayon);
            if (!o.ok()) {
                print_warnerr_mess("api_set_ee_cr_blend()", o.error_number(), stdout);
                err = ERR_BLEND;
            }
        }
        if (err == 0) {
            ENTITY_LIST l;
            // The list holds the body itself, not an edge: the blend was set between two entities
            // of that body.
            l.add(corps);
            const outcome o = api_fix_blends(l);
            if (!o.ok()) {
                print_warnerr_mess("api_fix_blends()", o.error_number(), stdout);
                // The blend marks are taken off again when fixing fails, and the error stays
                // ERR_BLEND whatever this call returns.
                api_delete_blends(l);
                err = ERR_BLEND;
            }
        }
        // The frame is closed even after an error, because the initialiser runs before the test.
        // Its own error counts when nothing failed earlier, so the first cause is kept.
        if (const int c = cadre.fin(); err == 0 && c != 0) err = ERR_BLEND;
    }
    if (err == 0) cree_attrib_body(corps);
    return ai_fin_reexecution(elt, err, corps);
}

namespace {

// The two numbers are stored in picking order, which is also the order of the kinds given by
// genres.
struct Saisie {
    int solide = MAXELT_gen;
    int numeros[2] = {0, 0};
    TRIPLET point;
};

// An edge step: the picked edge of the solid, numbered; a pick elsewhere asks again.
void etape_arete(EtapesSolide& m, Saisie& s, int rang, int suivante)
{
    bufi[1] = 8, bufi[0] = 100, bufi[2] = 98;
    AGT_RECHERCHE q;
    const int r = agt_elt_reference(&q);
    if (r == RETOUR) return;
    if (r) {
        m.reponse = r;
        return;
    }
    // Both entities must belong to the solid of step 1. A pick on another one leaves the step
    // unchanged, and the question comes back.
    if (q.pos1 != s.solide) return;
    // The pick carries an index counted from 0 and the reference numbers count from 1: 73 is index
    // 7, hence number 8.
    s.numeros[rang] = q.ext1 / 10 + 1;
    m.avance(suivante);
}

// A face step: a point of a window, then the face under it; -1 (nothing there) is kept as is.
void etape_face(EtapesSolide& m, Saisie& s, int rang)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    int fen = 0;
    double x = 0, y = 0;
    int r = entreed(101, 8, &mire, &fen, &x, &y);
    // Unlike the edge step, going back here returns to the previous step.
    if (r == RETOUR) return m.recule();
    if (r) {
        m.reponse = r;
        return;
    }
    int genre = 0, numero = -1;
    r = a6_select_face(s.solide, fen, x, y, &genre, &numero);
    if (r == RETOUR) return m.recule();
    if (r) {
        m.reponse = r;
        return;
    }
    s.numeros[rang] = numero;
    // The first face leads to the second entity at step 5, the second to the help point at step 6.
    m.avance(rang == 0 ? 5 : 6);
}

// Takes the help point and ends the entry. Until a usable point is given, the step stays where it
// is.
void etape_point(EtapesSolide& m, Saisie& s, int nofo)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    int fen = 0, nombre = 0;
    double x = 0, y = 0, valeurs[NB_VAL_ENTREE] = {};
    const int r = entreedvnm(102, 8, &mire, &fen, &x, &y, valeurs, &nombre);
    if (r == RETOUR) return;
    if (r) {
        m.reponse = r;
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
    // commun_point says "no element" with -1 and a6_point_triplet with MAXELT_gen, hence the
    // translation. With three typed values the first element is dropped too.
    t.p0 = p0 == -1 || nombre == 3 ? MAXELT_gen : p0, t.m0 = m0;
    t.p1 = p1 == -1 ? MAXELT_gen : p1, t.m1 = m1;
    s.point = t;
    m.commande = nofo;
}

// The command chooses the path through the steps: 30140 goes 1, 3, 5, 6, 30141 goes 1, 2, 5, 6 and
// 30142 goes 1, 2, 4, 6. The help point always comes last.
int moniteur(int nofo)
{
    agt_allumefctm(nofo, 2);
    EtapesSolide m;
    Saisie s;
    init_triplet(&s.point);
    while (m.en_cours()) {
        switch (m.etape) {
        case 1: {
            bufi[1] = 8, bufi[0] = 103, bufi[2] = 98;
            AGT_RECHERCHE q;
            // This pick serves to name the solid. Its edge part is ignored, and the entities are
            // asked for in the steps that follow.
            const int r = agt_elt_reference(&q);
            if (r == RETOUR) break;
            if (r) {
                m.reponse = r;
                break;
            }
            if (q.pos1 < 0 || q.pos1 >= MAXELT_gen || !valid_elt(q.pos1)) break;
            s.solide = q.pos1;
            m.avance(nofo == 30141 || nofo == 30142 ? 2 : 3);
            break;
        }
        case 2: etape_arete(m, s, 0, nofo == 30142 ? 4 : 5); break;
        case 3: etape_face(m, s, 0); break;
        case 4: etape_arete(m, s, 1, 6); break;
        case 5: etape_face(m, s, 1); break;
        default: etape_point(m, s, nofo); break;
        }
    }
    const int so = s.solide;
    int e = MAXELT_gen, err = 0;
    // The solid's colour, plane and level are read here, when the entry was completed and so is
    // known to be valid.
    if (m.reponse == 0)
        err = ecrit_acis_objet_blend_av(1, nofo, bstate[BS_CONVEXITE_RACCORD] ? 1 : 0, so, rstate[RS_RAYON_CONGE_SOLIDE], s.numeros[0], s.numeros[1],
                                        &s.point, istate[IS_TRAIT], istate[IS_COUCHE], l_color(so), l_plan(so), TYPE_RESULTAT,
                                        l_ngda(so), istate[IS_GROUPE], &e);
    return a6_fin_moniteur_blend(nofo, m.reponse, err, exec_acis_objet_blend_av, so, e);
}

}  // namespace

int acis_objet_blend_av(int nofo, int)
{
    affiche_panel_nofo(nofo);
    return moniteur(nofo);
}

// Reports success without touching the record.
int acis_objet_blend_av_modif(int, int) { return 0; }

// Highlights the two entities of a recorded blend on the solid's present body, which is read in
// place and not copied.
void a6_trace_blend_av(int elt)
{
    if (!tes_his(elt) || istate[IS_NB_FENETRES] < 1) return;
    int commande = 0, solide_e = MAXELT_gen, n1 = 0, n2 = 0;
    l_ent_his(0, &commande, elt);
    l_pnt_his(0, &solide_e, elt);
    l_mod_his(0, &n1, elt);
    l_mod_his(1, &n2, elt);
    solide_e = std::abs(solide_e);
    if (solide_e >= MAXELT_gen) return;
    BODY* corps = corps_elt(solide_e);
    if (!corps) return;
    int g1 = 0, g2 = 0;
    genres(commande, &g1, &g2);
    ENTITY* ent[2] = {nullptr, nullptr};
    a6_recup_entites(corps, n1, n2, g1, g2, &ent[0], &ent[1]);
    const int genre[2] = {g1, g2};
    ENTITY_LIST aretes;
    for (int i = 0; i < 2; ++i) {
        // An entity that can no longer be found is left out, and the other is still shown.
        if (!ent[i]) continue;
        if (genre[i] == FACE_GENRE)
            trace_face_acis(ent[i], l_plan(elt), -1, elt, 5, 0, 1);
        else
            aretes.add(ent[i]);
    }
    // Edges were collected so that they are drawn in one call. Between two faces the list is empty
    // and there is nothing to draw.
    if (aretes.count()) a6_trace_sequence_edge(aretes, l_plan(elt), 5, 0, 1);
}

// The radius is the one value of this record that the dialog receives. The preview shows the
// entities, which are not editable here.
int affecte_state_acis_blend_av(int elt)
{
    int commande = 0;
    l_ent_his(0, &commande, elt);
    l_dou_his(0, &rstate[RS_RAYON_CONGE_SOLIDE], elt);
    a6_trace_blend_av(elt);
    return commande;
}

// Puts the radius back. The entities, the help point and the convexity stay as recorded.
int reinjecte_state_acis_blend_av(int elt)
{
    int commande = 0;
    l_ent_his(0, &commande, elt);
    e_dou_his(0, rstate[RS_RAYON_CONGE_SOLIDE], elt);
    return commande;
}
