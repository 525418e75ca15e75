// Drawing of profiles with their junctions, cancelling a drawn chain, and the vectors at the
// ends of a profile.
#include <cstdlib>
#include <vector>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"

namespace {

// Draws a profile with a marker at each junction, unlinks a drawn chain and redraws its elements,
// and computes or draws the vectors at profile ends. Elements are read through agc_lit_elt_repere
// in one common plane, so that their points and tangents can be compared. sinv at 1 means that an
// element is travelled from its stored end to its stored start. The window and plane reach the
// drawing calls through bufi, which is set again before each of them.
bool special(int type) { return type == 1 || type == 6 || type == 9 || type == 19 || type == 200; }

// Marker symbol of kind `genre` at p, in the window and plane.
void marque(int genre, int couleur, int fenetre, int plan, double* p)
{
    AGT_TRACER t{};
    t.pt = p;
    t.ps = p;
    bufi[0] = fenetre;
    bufi[2] = plan;
    agt_trace(-genre, couleur, t);
}

// End and start of an element in travel direction, with their tangents.
double* fin_parcours(AGC_ELT& e) { return e.sinv == 1 ? e.elt : e.elt + 3; }
// With sinv 0 the start is elt[0] to elt[2]; with sinv 1 it is elt[3] to elt[5].
double* debut_parcours(AGC_ELT& e) { return e.sinv == 1 ? e.elt + 3 : e.elt; }
double* tgt_fin(AGC_ELT& e) { return e.sinv == 1 ? e.tgt : e.tgt + 3; }
double* tgt_debut(AGC_ELT& e) { return e.sinv == 1 ? e.tgt + 3 : e.tgt; }

// One junction: tangent (kind 5, colour 18), angle (kind 3, colour 19) or gap (kind 2, colour 20
// at both sides).
void trace_jonction(AGC_ELT& i, AGC_ELT& j, int fenetre, int plan)
{
    // Tangents are compared only when the two points coincide; across a gap both ends are marked
    // instead.
    if (agm_test_pts_confondu(fin_parcours(i), debut_parcours(j))) {
        if (agm_test_elts_tangent(tgt_fin(i), tgt_debut(j)))
            marque(5, 18, fenetre, plan, fin_parcours(i));
        else
            marque(3, 19, fenetre, plan, fin_parcours(i));
    } else {
        marque(2, 20, fenetre, plan, fin_parcours(i));
        marque(2, 20, fenetre, plan, debut_parcours(j));
    }
}

// The plane of a window, 0 outside the window table.
int plan_fenetre(int fenetre) { return np && fenetre >= 0 && fenetre < 18 ? np[fenetre] : 0; }

}  // namespace

int agc_trace_analyse_profil(int elt)
{
    // The window is taken out of bufi before any other call, then put back for the drawing.
    const int fenetre = bufi[0];
    AGC_PROFIL profil{};
    // Only the result 1 comes with an allocated list of at least one element, so tab_elts[0] can
    // be read below and nothing needs releasing on this return.
    if (agc_lit_profil(elt, &profil) != 1) return 0;
    const int n = profil.nb_elts;
    bufi[0] = fenetre;
    agt_trace_profil(profil.tab_elts[0]);
    if (!special(l_type(profil.tab_elts[0]))) {
        AGC_ELT i, j;
        // Plane -1 is used once, to learn the first element's plane from plrep; all the junctions
        // are then read in that plane.
        agc_lit_elt_repere(-1, profil.tab_elts[0], &i);
        const int plan = i.plrep;
        for (int k = 0; k < n; ++k) {
            agc_lit_elt_repere(plan, profil.tab_elts[k], &i);
            // The modulo closes the loop: three elements give the pairs 0-1, 1-2 and 2-0. An open
            // chain thus also has its last end compared with its first start.
            agc_lit_elt_repere(plan, profil.tab_elts[(k + 1) % n], &j);
            trace_jonction(i, j, fenetre, plan);
        }
    }
    // The list belongs to this function, and the size must match the 4 bytes per element used for
    // its allocation.
    freeC(profil.tab_elts, (unsigned)n * 4u);
    return 1;
}

int agc_annule_efface_profil(int premier, int fenetre)
{
    const int plan = plan_fenetre(fenetre);
    // The chain is copied first because a_prof, called below, undoes the links that l_prosu
    // follows. The size test stops a walk that never comes back to its first element.
    std::vector<int> chaine;
    for (int e = premier; e >= 0 && e < MAXELT_gen && (int)chaine.size() <= pos_fin_elt_gen;
         e = l_prosu(e)) {
        chaine.push_back(e);
        if (l_prosu(e) == premier) break;
    }
    if (chaine.empty()) return 0;
    // A one-element chain has a single entry here, so it is not treated twice.
    std::vector<int> bouts{chaine.front()};
    if (chaine.back() != chaine.front()) bouts.push_back(chaine.back());
    for (int e : bouts) {
        AGC_ELT r;
        agc_lit_elt_repere(plan, e, &r);
        const int mode = istate[IS_MODE_TRACE];
        marque(3, 0, fenetre, plan, r.elt);
        marque(3, 0, fenetre, plan, r.elt + 3);
        bufi[0] = fenetre;
        bufi[1] = -4;
        agt_trace_elt(e);
        // The drawing mode read before the calls is put back, so a change made during them does
        // not reach the next element.
        istate[IS_MODE_TRACE] = mode;
    }
    for (int e : chaine) {
        // Each element leaves the chain before it is drawn again.
        a_prof(e);
        bufi[0] = fenetre;
        agt_trace_elt(e);
    }
    return 0;
}

int agc_calcul_vecteur_profil(int plan, int elt, int extremite, double* angle_, double* point)
{
    AGC_ELT e;
    int res = agc_lit_elt_repere(plan, elt, &e);
    if (res) return res;
    // k picks the stored end that matches the travel direction: extremite 0 with sinv 1 gives k =
    // 1, so the point is elt[3] to elt[5].
    const int k = extremite == 0 ? e.sinv : 1 - e.sinv;
    // Stored tangents follow the stored direction, so a reversed element needs the opposite
    // vector: (1, 0) becomes (-1, 0).
    const double signe_ = e.sinv == 1 ? -1.0 : 1.0;
    for (int i = 0; i < 3; ++i)
        point[i] = e.elt[3 * k + i];
    *angle_ = angle(signe_ * e.tgt[3 * k], signe_ * e.tgt[3 * k + 1]);
    return 0;
}

// The fifth argument is ignored, and both points are placed at height 0.
int agc_trace_vecteur_profil(double x1, double y1, double x2, double y2, double, int fenetre,
                             int couleur)
{
    double p1[3] = {x1, y1, 0.0}, p2[3] = {x2, y2, 0.0};
    AGT_TRACER t{};
    t.pt = p1;
    t.ps = p2;
    bufi[0] = fenetre;
    bufi[2] = plan_fenetre(fenetre);
    agt_trace(-12, couleur, t);
    return 0;
}
