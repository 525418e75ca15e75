// Hatchings whose contour is made of polygon elements built first: one polygon per picked
// profile, the polygon between two picked elements, the polygons of picked polygons and polygon
// hatchings, and the polygon on a chain of re-passed elements.
#include "ge_hac.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "agc_pro.h"
#include "ap_cmd.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_eta.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ge_cmd.h"
#include "ge_pol.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

// Builds polygon elements first, then lays one hatching over them that refers to them by number.
// Each command gathers its input by picking, by profile entry or by re-passing, creates its
// polygons, and passes their numbers to hachure_sur, which writes the hatching and rebuilds its
// contour. New elements are numbered upwards, so the number after the last element, noted before
// building starts, marks what must be drawn, undone or deleted afterwards. Failures are shown to
// the user inside the command.
constexpr int SANS_PROFIL = 120, PAS_POLYGONE = 517;
constexpr int UNDO_CREE = 150, UNDO_MANIP = 163, KIND_POLYGONES = 30515;
constexpr int MASQUE_2ELTS = 157, MASQUE_POLYGONES = 43;
constexpr int MESS_ELEMENT = 279, MESS_POLYGONE = 1310;

// The pattern and attributes of a new hatching.
struct Motif {
    int type = 0;
    double pt[3] = {0, 0, 0}, pas = 0, angle = 0, taille = 0;
    char car = 0;
    char font[LONG_SSTATE] = {0};
    int couleur = 0, trait = 0, plan = 0, couche = 0;
};

// Takes the pattern and attributes now set in the state, for a hatching that continues no other.
Motif motif_etat()
{
    Motif m;
    affecte_variables_hachure(&m.type, m.pt, &m.pas, &m.angle, &m.taille, &m.car, m.font);
    m.couleur = istate[IS_COULEUR];
    m.trait = istate[IS_TRAIT];
    m.plan = istate[IS_PLAN_ACTIF];
    m.couche = istate[IS_COUCHE];
    return m;
}

// Takes them from hatching h instead, so that a merged hatching looks like the one it replaces.
Motif motif_elt(int h)
{
    Motif m;
    lecture_variables_hachure_elt(&m.type, m.pt, &m.pas, &m.angle, &m.taille, &m.car, m.font, h);
    m.couleur = l_color(h);
    m.trait = l_trait(h);
    m.plan = l_plan(h);
    m.couche = l_couche(h);
    return m;
}

// A new hatching over the polygons, written and rebuilt; 0 with its number in *h, or the error.
int hachure_sur(const Motif& m, const std::vector<int>& plg, int* h)
{
    *h = MAXELT_gen;
    // Copied because the writer takes a non-const pointer while the pattern is const here.
    double pt[3] = {m.pt[0], m.pt[1], m.pt[2]};
    int ier = ecrit_hachure_geom_new_polygones(1, m.couleur, m.trait, m.type, pt, m.pas, m.angle, m.taille,
                                               m.font, m.car, int(plg.size()), plg.data(), m.plan, m.couche,
                                               h);
    if (ier == 0)
        ier = exec_hachure_polygone(KIND_POLYGONES, *h);
    return ier;
}

// The common ending of the commands that built polygons from premier on: the hatching with the
// state's pattern; on success the undo and the new elements drawn, otherwise every element from
// premier deleted and the error shown.
int termine_polygones(int nofo, int premier, const std::vector<int>& plg)
{
    int h = MAXELT_gen;
    const int ier = hachure_sur(motif_etat(), plg, &h);
    if (ier == 0) {
        prep_dmoins(nofo, UNDO_CREE, 0, premier);
        // Runs to the end of the database, which takes in the polygons and the hatching created
        // after them.
        for (int e = premier; !fin_elt(e); e++)
            pleltgeo_c(0, e, 0, 0);
    } else {
        // This also removes the hatching if it got a number before failing, since it was created
        // after premier.
        supprime_crees_geo(premier);
        affiche_erreur_geo(ier);
    }
    return ier;
}

// One pick of an element under the flying mask; 0 with the element and its modifier, 35 back,
// another answer that ends the dialogue, or -1 to ask again.
int pique_element(int nofo, int masque, int message, int* fen, int* elt, int* modif)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    mire.t = 100;
    mire.fen = 0;
    double x = 0, y = 0;
    init_mask_flying_enculator(nofo, 0, masque, 0, 0, 0);
    const int r = entreed(message, 0, &mire, fen, &x, &y);
    // The mask is taken off before the answer is examined, so no exit leaves it active.
    annule_mask_flying_enculator();
    if (r)
        return r;
    // A click outside a window or on nothing suitable gives -1, and the caller puts the question
    // again.
    if (*fen <= 0)
        return -1;
    int type = 0;
    if (!search_3d_c(0, x, y, masque, 0, *fen, &type, elt, modif))
        return -1;
    return 0;
}

double distance3(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

bool seg_ou_arc(int e)
{
    const int t = l_type(e);
    return valid_elt(e) && l_exis(e) && (t == 2 || t == 3);
}

// The nearest segment or arc below e, not below premier; "no element" when there is none.
int suivant_repasse(int e, int premier)
{
    for (int n = e - 1; n >= premier; n--)
        if (seg_ou_arc(n))
            return n;
    return MAXELT_gen;
}

void marque_sens(int e, bool inverse)
{
    if (inverse)
        e_sinv(e);
    else
        a_sinv(e);
}

}  // namespace

// Writes the polygon's history, then computes it. If the computation fails, the element is deleted
// and *noelt reset, so a caller does not keep a dead number. After a failed write, *noelt is left
// as the writer set it.
int cree_polygone_profil(int ajoutbdd, ETAT etat, TRIPLET tri, int* noelt)
{
    int r = ecrit_polygone_profil(ajoutbdd, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR], istate[IS_PLAN_ACTIF], rstate[RS_CACHE_AFFICHAGE_REGLAGE], etat, tri,
                                  noelt);
    if (r)
        return r;
    r = exec_polygone(0, *noelt);
    if (r) {
        sup_bdd_elt(*noelt);
        *noelt = MAXELT_gen;
    }
    return r;
}

// Turns entry ind of the profile into the triplet form of the history: start and end elements with
// their reversal flags. The index must be below nbprof; it is not checked here.
int cree_polygone_hachure(int ajoutbdd, int ind, AGC_SAISIE_PROFIL* profil, int* noelt)
{
    const AGC_REF_PROFIL& p = profil->lprof[ind];
    TRIPLET t;
    init_triplet(&t);
    t.p0 = p.debut;
    t.m0 = p.invdeb;
    t.p1 = p.fin;
    t.m1 = p.invfin;
    t.pt[0] = t.pt[1] = t.pt[2] = 0;
    return cree_polygone_profil(ajoutbdd, profil->eta, t, noelt);
}

// Follows the same write, compute and delete sequence for the polygon between two elements; tri
// holds both elements and their modifiers.
int cree_polygone_2elements(int ajoutbdd, TRIPLET tri, int* noelt)
{
    int r = ecrit_polygone_2elements(ajoutbdd, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR], istate[IS_PLAN_ACTIF], rstate[RS_CACHE_AFFICHAGE_REGLAGE], tri,
                                     noelt);
    if (r)
        return r;
    r = exec_polygone(0, *noelt);
    if (r) {
        sup_bdd_elt(*noelt);
        *noelt = MAXELT_gen;
    }
    return r;
}

// Links the segments and arcs numbered from premier on into a profile, then makes a polygon of it.
// The walk goes from the newest element downwards and stops at the first one that does not touch
// the current, or when the chain closes. An isolated element still gives a chain of one; with no
// segment or arc at all the result is SANS_PROFIL.
int cree_polygone_repasse(int ajoutbdd, int premier, int* noelt)
{
    const int aucun = MAXELT_gen;
    int cur = dernier_elt();
    while (cur >= premier && !seg_ou_arc(cur))
        cur--;
    if (cur < premier)
        return SANS_PROFIL;
    // Start (0-2) and end (3-5) of the current element; an end already joined is at infinity.
    double pc[9] = {0};
    carac_1elt(0, istate[IS_PLAN_ACTIF], cur, 0, pc);
    int prec = aucun, deb = aucun;
    double depart[3] = {0, 0, 0};
    for (bool premier_pas = true;; premier_pas = false) {
        const int suiv = suivant_repasse(cur, premier);
        double ps[9] = {0};
        // Which ends join: the current element's (0 start, 1 end) and the candidate's.
        int bout_cur = -1, bout_suiv = -1;
        if (suiv != aucun) {
            carac_1elt(0, istate[IS_PLAN_ACTIF], suiv, 0, ps);
            // Each pair is candidate's end, then current's end. Going backwards through elements
            // drawn one after another, the older one's end usually meets the newer one's start, so
            // that pair is tried first. For A from (0,0) to (10,0) and B from (10,0) to (10,5), B
            // is current and A joins with bout_suiv 1 and bout_cur 0.
            const int ordre[4][2] = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};
            for (const auto& o : ordre)
                if (distance3(ps + 3 * o[0], pc + 3 * o[1]) <= tolC) {
                    bout_suiv = o[0];
                    bout_cur = o[1];
                    break;
                }
        }
        const bool lie = bout_cur >= 0;
        bool ferme = false;
        if (lie) {
            // The free end of the first element is where the chain must return to be closed:
            // (10,5), the end of B, in the example above.
            if (premier_pas)
                std::copy(pc + 3 * (1 - bout_cur), pc + 3 * (1 - bout_cur) + 3, depart);
            ferme = distance3(ps + 3 * (1 - bout_suiv), depart) <= tolC;
            // The used end is put out of reach, so the next candidate can join only at the other
            // end and the chain cannot turn back on the same joint.
            ps[3 * bout_suiv] = ps[3 * bout_suiv + 1] = ps[3 * bout_suiv + 2] = infiniC;
        }
        // The chain leaves the current element by its start: it runs through it reversed.
        e_prof(cur, prec, lie ? suiv : aucun);
        // An element that ends the chain keeps the direction given when it was joined; only a lone
        // first element is marked here without a neighbour, as not reversed.
        if (lie || premier_pas)
            marque_sens(cur, bout_cur == 0);
        if (deb == aucun)
            deb = cur;
        if (!lie)
            break;
        // The candidate is linked as the provisional last element, so the chain is complete
        // whichever way the loop ends; if it goes on, the next turn writes its real successor.
        // Entered by its end, it is run through reversed.
        e_prof(suiv, cur, aucun);
        marque_sens(suiv, bout_suiv == 1);
        if (ferme)
            break;
        prec = cur;
        cur = suiv;
        std::copy(ps, ps + 9, pc);
    }
    // The end is found by following the links just written, so this must come after the loop.
    const int der = der_pro(deb);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = deb;
    t.m0 = l_sinv(deb);
    t.p1 = der;
    t.m1 = l_sinv(der);
    t.pt[0] = t.pt[1] = t.pt[2] = 0;
    ETAT eta;
    initialise_etats_a_t(0, 0, &eta);
    return cree_polygone_profil(ajoutbdd, eta, t, noelt);
}

// Makes one polygon per entered profile and a single hatching over them. A profile that gives no
// polygon is left out, and the command fails only if none succeeds.
int hachure_profil(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    AGC_SAISIE_PROFIL profil{};
    const int rep = saisie_profil_hachure(&profil);
    if (rep != 0) {
        agc_desalloue_saisie_profil(&profil);
        allumefctm(nofo, 15);
        return rep == ANNULE ? 0 : rep;
    }
    // Noted after the entry and before the first polygon, so that cleaning up covers just what is
    // built below.
    const int premier = dernier_elt() + 1;
    std::vector<int> plg;
    for (int i = 0; i < profil.nbprof && profil.lprof; i++) {
        int p = MAXELT_gen;
        if (cree_polygone_hachure(1, i, &profil, &p) == 0)
            plg.push_back(p);
    }
    if (plg.empty()) {
        supprime_crees_geo(premier);
        affiche_erreur_geo(SANS_PROFIL);
    } else {
        termine_polygones(nofo, premier, plg);
    }
    if (bstate[BS_SUPPRO])
        a_profil();
    agc_desalloue_saisie_profil(&profil);
    allumefctm(nofo, 15);
    return nofo;
}

// Asks for two elements, builds the polygon between them and hatches it. The variable question
// moves from 1 to 3, and going back returns to the first pick.
int hachure_2elements(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int e1 = MAXELT_gen, m1 = 0, e2 = MAXELT_gen, m2 = 0;
    for (int question = 1; question <= 2;) {
        int fen = 0, e = MAXELT_gen, m = 0;
        const int r = pique_element(nofo, MASQUE_2ELTS, MESS_ELEMENT, &fen, &e, &m);
        if (r == RETOUR) {
            question = 1;
            continue;
        }
        // The value -1 is set apart as "ask again"; other non-zero answers end the command.
        if (r > 0 || r < -1) {
            allumefctm(nofo, 15);
            return r == ANNULE ? 0 : r;
        }
        if (r == -1)
            continue;
        if (question == 1) {
            e1 = e, m1 = m;
            // The same element may be picked twice only with a different modifier; an identical
            // pick is ignored and the second question stays.
            question = 2;
        } else if (!(e == e1 && e == m1)) {
            e2 = e, m2 = m;
            question = 3;
        }
    }
    TRIPLET t;
    init_triplet(&t);
    t.p0 = e1;
    t.m0 = m1;
    t.p1 = e2;
    t.m1 = m2;
    t.pt[0] = t.pt[1] = t.pt[2] = 0;
    const int premier = dernier_elt() + 1;
    int p = MAXELT_gen;
    const int ier = cree_polygone_2elements(1, t, &p);
    if (ier) {
        supprime_crees_geo(premier);
        affiche_erreur_geo(ier);
    } else {
        // The polygon is the first element created, so its number also serves as the start of the
        // range to draw or delete.
        termine_polygones(nofo, p, {p});
    }
    allumefctm(nofo, 15);
    return nofo;
}

// Gathers polygons and polygon hatchings, then replaces the picked hatchings by one over the
// combined polygons. The polygons themselves are kept. The new hatching is built before the old
// ones are deleted, so a failure leaves the picks intact.
int hachure_intersection(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    std::vector<int> piques;
    int fenetre = 0;
    for (;;) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        mire.t = 100;
        mire.fen = 0;
        int fen = 0;
        double x = 0, y = 0;
        init_mask_flying_enculator(nofo, 0, MASQUE_POLYGONES, 0, 0, 0);
        const int r = entreed(MESS_POLYGONE, 0, &mire, &fen, &x, &y);
        annule_mask_flying_enculator();
        // Going back removes the latest pick; with none left the question is simply repeated.
        if (r == RETOUR) {
            if (!piques.empty())
                piques.pop_back();
            continue;
        }
        if (r) {
            allumefctm(nofo, 15);
            return r == ANNULE ? 0 : r;
        }
        int modf = 0;
        // Tested before the search, so the click that ends the picking need not hit an element.
        if (traitement_infos_clic(5, &modf, fen) == 1)
            break;
        int type = 0, e = MAXELT_gen, ext = 0;
        if (fen <= 0 || !search_3d_c(0, x, y, MASQUE_POLYGONES, 0, fen, &type, &e, &ext))
            continue;
        int genre = 0;
        // A hatching of another kind has no list of polygons to take over; it is refused with a
        // message and the picking goes on.
        if (l_type(e) == 41 && !(tes_his(e) && l_ent_his(0, &genre, e) && genre == KIND_POLYGONES)) {
            dispe(PAS_POLYGONE, 0, 1);
            continue;
        }
        piques.push_back(e);
        fenetre = fen;
    }
    // Each polygon once, in the order met: picked, or referenced by a picked hatching.
    std::vector<int> plg;
    auto ajoute = [&](int p) {
        if (l_type(p) == 4 && std::find(plg.begin(), plg.end(), p) == plg.end())
            plg.push_back(p);
    };
    int premiere_hachure = MAXELT_gen;
    for (int e : piques) {
        if (l_type(e) == 4) {
            ajoute(e);
            continue;
        }
        if (premiere_hachure == MAXELT_gen)
            premiere_hachure = e;
        int ref = MAXELT_gen;
        for (int i = 0; i < tes_pnt_his(e) && l_pnt_his(i, &ref, e); i++)
            ajoute(std::abs(ref));
    }
    if (plg.empty()) {
        allumefctm(nofo, 15);
        return 0;
    }
    // The first hatching picked gives the pattern; with polygons alone, the state does.
    const Motif m = premiere_hachure == MAXELT_gen ? motif_etat() : motif_elt(premiere_hachure);
    int h = MAXELT_gen;
    const int ier = hachure_sur(m, plg, &h);
    if (ier) {
        if (h != MAXELT_gen)
            sup_bdd_elt(h);
        affiche_erreur_geo(ier);
        allumefctm(nofo, 15);
        return 0;
    }
    sup_elts_manipes(fenetre, 0);
    istate[IS_MODE_TRACE] = -4;
    for (int e : piques)
        if (l_type(e) == 41 && valid_elt(e)) {
            pleltgeo_c(fenetre, e, 1, 1);
            e_manip(e);
            sup_bdd_elt(e);
        }
    istate[IS_MODE_TRACE] = 0;
    prep_dmoins(nofo, UNDO_MANIP, fenetre, h);
    pleltgeo_c(fenetre, h, 0, 0);
    allumefctm(nofo, 15);
    return nofo;
}

// Lets the user re-pass over existing geometry, builds the polygon and hatching from the elements
// this creates, then deletes those elements. The inner command runs under nofo + 1, and that
// answer means it finished normally.
int hachure_repasse(int nofo, int fen)
{
    const int premier = dernier_elt() + 1;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    const int r = repassage(nofo + 1, fen);
    // Noted before the polygon is made, to separate the re-passed elements from the result.
    const int fin_repasse = dernier_elt();
    bool reussi = false;
    if (r == nofo + 1 && fin_repasse >= premier) {
        int p = MAXELT_gen, h = MAXELT_gen;
        int ier = cree_polygone_repasse(1, premier, &p);
        if (ier == 0)
            ier = hachure_sur(motif_etat(), {p}, &h);
        if (ier == 0) {
            prep_dmoins(nofo, UNDO_CREE, 0, premier);
            pleltgeo_c(0, p, 0, 0);
            pleltgeo_c(0, h, 0, 0);
            reussi = true;
        } else {
            affiche_erreur_geo(ier);
        }
    }
    // The re-passed elements go in every case; after a failure, whatever the run added too.
    const int dernier = reussi ? fin_repasse : dernier_elt();
    for (int e = premier; e <= dernier; e++) {
        if (!valid_elt(e))
            continue;
        if (!reussi) {
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(0, e, 1, 1);
            istate[IS_MODE_TRACE] = 0;
        }
        sup_bdd_elt(e);
    }
    allumefctm(nofo, 15);
    // After a failed build the inner answer nofo + 1 is returned as it is, which lets the caller
    // tell it from a success; a cancel becomes 0.
    if (r == nofo + 1)
        return reussi ? nofo : r;
    return r == ANNULE ? 0 : r;
}
