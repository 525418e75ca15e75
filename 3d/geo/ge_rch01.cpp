// What a window shows, what it draws, and the search of the element under a picked point.
#include "ge_rch.h"

#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_dra.h"
#include "ba_eta.h"
#include "ba_fil.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bdd.h"
#include "ge_boi.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "zvco.h"
#include "ge_tgt.h"
#include "zvsu.h"
#include "zvogl.h"
#include "gr_uti.h"
#include "io_uti.h"
#include "zvgfx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Bound of the window numbers that fenetre_ok accepts before the per-window arrays are indexed.
constexpr int NB_FEN = 18;
constexpr int RUPTURE = 250;  // elements walked between two keyboard polls

// Types 1011 and 1012 are treated as 2, and 1013 as 3, so they follow the same window switch and
// the same state filter as those types.
int type_de_classe(int t)
{
    if (t == 1011 || t == 1012)
        return 2;
    return t == 1013 ? 3 : t;
}

// The window switch of the element's class, null for types outside every class.
int32_t* classe(int fen, int t)
{
    // The mapping comes first, so the tests below see 2 or 3 for the types 1011 to 1013.
    t = type_de_classe(t);
    if (t == 5 || t == 6 || t == 9 || t == 19 || t == 66)
        return &gi[fen];
    if ((t >= 1 && t <= 4) || t == 29 || t == 40 || t == 41 || t == 50 || t == 63 || (t >= 70 && t <= 74) ||
        t == 80 || type_courbe(t) || type_carreau(t) || type_solide(t) ||
        (t >= 200 && t <= 207) || (t >= 600 && t <= 999))
        return &gl[fen];
    if (t >= 20 && t <= 28)
        return &di[fen];
    if (t == 3001)
        return &cl[fen];
    return nullptr;
}

// Checked at the entry points, since a number outside the range would index past the window
// arrays.
bool fenetre_ok(int fen) { return fen >= 0 && fen < NB_FEN; }

bool bloc(int t) { return (t >= 200 && t <= 202) || t == 210; }

// Block arrays for the frame tests: the 8 material corners, then the box of the coordinate
// array. A block without a material list takes the corners of its box.
bool points_bloc(int itab, const double* fca, int32_t nb, double* p)
{
    // The box is two points of three doubles, so fewer than two points cannot fill it.
    if (!fca || nb < 2)
        return false;
    // The box goes in doubles 24 to 29, behind the eight corners, so p must have room for 30.
    memcpy(p + 24, fca, 6 * sizeof(double));
    int nbm = 0;
    double* mat = nullptr;
    if (lit_adr_liste_points_matiere_bloc(&nbm, &mat, itab) && mat && nbm >= 8)
        memcpy(p, mat, 24 * sizeof(double));
    else
        determine_boite_8points_englobante(fca, p);
    return true;
}

// Common part of the two public tests: with filtre the full window filter applies, without it only
// the basic state of the window and the element. Both then go through the frame test.
int elt_valid_gen(int filtre, int fen, int* proj, int itab, double* cadre, int mem)
{
    if (!fenetre_ok(fen))
        return 0;
    if (filtre) {
        if (!elt_filtre(fen, itab, mem))
            return 0;
    } else if (!bf[fen] || indice_passerelle_bdd() != bd[fen] || !valid_elt(itab) || !l_exis(itab) ||
               !l_visu(itab)) {
        return 0;
    }
    return elt_valid_cadre(fen, proj, itab, cadre);
}

}  // namespace

// *proj is read and written. On entry 0 limits the test to elements of the window's own plane; on
// return it tells how the element projects, with 20 for the special frame code.
int elt_valid_cadre(int fen, int* proj, int itab, double* cadre)
{
    if (!fenetre_ok(fen))
        return 0;
    const int plan = l_plan(itab), t = l_type(itab);
    if (*proj == 0 && plan != np[fen])
        return 0;
    double* fca = nullptr;
    int32_t nb = 0;
    if (!l_adrfca(3, &nb, &fca, itab) || !fca || nb < 1)
        return 0;
    // Thirty doubles hold a block. Other elements give at most three points, and what a shorter
    // one leaves stays at zero.
    double p[30] = {};
    if (bloc(t)) {
        if (!points_bloc(itab, fca, nb, p))
            return 0;
    } else {
        memcpy(p, fca, size_t(std::min<int32_t>(nb, 3)) * 3 * sizeof(double));
    }
    *proj = test_existence_projection_reelle(ma[fen], np[fen], plan);
    // No real projection is needed, so the points are tested against the frame as they stand.
    if (*proj == 0)
        return elt_int_cadre(cadre, t, p);
    const int code = calcule_repere_fen_forcee_3d(ma[fen], np[fen], plan);
    // Code 20 accepts the element without comparing it with the frame; any other non-zero code
    // refuses it.
    if (code == 20) {
        *proj = 20;
        return 1;
    }
    if (code != 0)
        return 0;
    // The frame has only x and y, in the order of the first corner then the second; elt_int_boite
    // takes points of three values, so z is set to 0.
    double pmin[3] = {cadre[0], cadre[1], 0}, pmax[3] = {cadre[2], cadre[3], 0};
    return elt_int_boite(pmin, pmax, 0, t, p);
}

namespace {

// Codes 10 to 14 count only when they equal the window's own code in tp, whereas 17 suits any
// window.
bool code_plan(int mask, int fen) { return mask == 17 || (mask >= 10 && mask <= 14 && mask == tp[fen]); }

// Masks for which cherche makes a first pass over points alone, so that a point wins over a line
// or curve passing through it.
bool points_dabord(int mask)
{
    switch (mask) {
    case 0: case 1: case 19: case 23: case 25: case 26: case 27: case 28: case 29:
    case 37: case 38: case 69: case 71: case 72: case 74: case 152:
        return true;
    default:
        return false;
    }
}

// Steps through the elements as a ring: after the last one comes number 0.
int suivant(int e) { return fin_elt(e + 1) ? 0 : e + 1; }

// State of one search, shared by its two passes: the poll count goes on from one to the other, and
// arret tells a stopped search from one that found nothing, as both give -1.
struct Scan {
    int oui_3d, mask, fen, triext;
    double x, y, dmini;
    int compte = 0;
    bool arret = false;
    // The pick index's answer, asked once for both passes (the passes change no element).
    int indexe = -1;
    // These arrays come from the pick index and are only read here; they are not released.
    const int* cand = nullptr;
    int nc = 0;
    const int* points = nullptr;  // of cand, those that may be points
    int nb_points = 0;

    // One pass from debut round to fin (fin itself not taken unless the walk starts there).
    // The element found, or -1.
    int passe(int debut, int fin, bool points_seuls, int* extre)
    {
        // Asked at the first pass only, then kept. If the index gives no separate list of points,
        // all its candidates serve, and essaie still drops those that are not points.
        if (indexe < 0) {
            indexe = candidats_pick_dra(fen, oui_3d, x, y, dmini, &cand, &nc);
            if (indexe && !candidats_points_pick_dra(&points, &nb_points))
                points = cand, nb_points = nc;
            // The run's journal notes how each search went.
            journal_demarrage(indexe ? "candidats_pick_dra" : "parcours_elements");
        }
        // The points' pass tries only the candidates that may be points.
        if (indexe)
            return points_seuls ? passe_candidats(debut, fin, points, nb_points, true, extre)
                                : passe_candidats(debut, fin, cand, nc, false, extre);
        int e = fin_elt(debut) ? 0 : debut;
        bool premier = true;
        // The end is not tested on the first element, so equal debut and fin make a full round:
        // with elements 0 to 9 and both at 5, the walk is 5 to 9, then 0 to 4.
        for (;; e = suivant(e)) {
            if (!premier && e == fin)
                return -1;
            premier = false;
            const int r = essaie(e, points_seuls, extre);
            if (r != 0)
                return r < 0 ? -1 : e;
        }
    }

    // The same walk over the elements the pick index leaves (ascending numbers): from debut up,
    // then from 0, short of fin.
    int passe_candidats(int debut, int fin, const int* cand, int nc, bool points_seuls, int* extre)
    {
        const int n = dernier_elt() + 1;
        const int s = fin_elt(debut) ? 0 : debut;
        // Number of elements the walk may cover from s. With n = 10, s = 7 and fin = 3 it is 6:
        // elements 7, 8, 9, 0, 1 and 2. Equal ends, or a fin past the last element, give the full
        // round.
        const int borne = fin == s || fin_elt(fin) ? n : (fin - s + n) % n;
        // First candidate not below s; this needs the list in ascending order. If there is none,
        // k0 equals nc and the modulo below starts at the first candidate.
        const int k0 = int(std::lower_bound(cand, cand + nc, s) - cand);
        for (int j = 0; j < nc; j++) {
            const int e = cand[(k0 + j) % nc];
            // Taken from k0, the distance from s only grows, so the first candidate out of range
            // ends the pass.
            if ((e - s + n) % n >= borne)
                return -1;
            const int r = essaie(e, points_seuls, extre);
            if (r != 0)
                return r < 0 ? -1 : e;
        }
        return -1;
    }

    // 1 when element e is the hit, -1 when the search is stopped, else 0.
    int essaie(int e, bool points_seuls, int* extre)
    {
        // The keyboard is polled once in 250 elements tried, whichever pass they belong to, so
        // that a long search can be broken off.
        if (++compte >= RUPTURE) {
            compte = 0;
            if (brkkbd() == 1) {
                arret = true;
                return -1;
            }
        }
        const int t = l_type(e);
        // Dropped before elt_search, which costs far more than reading the type.
        if (points_seuls && t != 1)
            return 0;
        int sortie = 0, d = 0;
        const int ok = elt_search(mask, fen, oui_3d, e, t, triext, x, y, dmini, &d, &sortie);
        // A stop asked for by the element search goes before its answer, so a hit returned with it
        // is not used.
        if (sortie) {
            arret = true;
            return -1;
        }
        if (!ok)
            return 0;
        *extre = d;
        return 1;
    }
};

// The scan of the search: 1 found (outputs set, *ifin after the answer), 0 otherwise.
int cherche(int oui_3d, int mask, int debut, int fen, int triext, int sans_points, double x, double y, int* ifin,
            int* itype, int* itab, int* iextrem)
{
    if (!fenetre_ok(fen) || !bf[fen])
        return 0;
    // The window may show another database than the current one. The switch is checked afterwards,
    // because element numbers mean nothing in the wrong database.
    passerelle_bdd(bd[fen]);
    if (indice_passerelle_bdd() != bd[fen])
        return 0;
    select_fenetre(fen);
    // The pick distance follows the window's scale factor: doubling get_xutsys halves it in user
    // units.
    const double dmini = get_rap_search() / get_xutsys(fen);
    // The frame is computed last, and only if the window and the state allow 3D. If it fails, the
    // search goes on flat rather than giving up.
    oui_3d = oui_3d && bp[fen] == 0 && bstate[BS_OUI_3D] && calcule_repere_3d(np[fen], 0) == 0;
    *itype = 0;
    *itab = -1;
    *iextrem = 0;
    // *ifin is the end of the walk on entry and the element after the answer on return, so it is
    // kept before being overwritten.
    const int fin = *ifin;
    // A plane code does not look near the point: it finds the element that carries the window's
    // own plane.
    if (code_plan(mask, fen)) {
        // Plane 0 is answered without an element: the result is 1 with type 0 and element -1, and
        // *ifin stays unchanged.
        if (np[fen] == 0)
            return 1;
        int e = fin_elt(debut) ? 0 : debut;
        for (bool premier = true; premier || e != fin; e = suivant(e), premier = false) {
            const int t = l_type(e);
            if (t >= 10 && t <= 14 && valid_elt(e) && l_exis(e) && l_plan(e) == np[fen]) {
                *itype = t;
                *itab = e;
                *ifin = suivant(e);
                return 1;
            }
        }
        return 0;
    }
    Scan s{oui_3d, mask, fen, triext, x, y, dmini};
    int d = 0, e = -1;
    if (!sans_points && points_dabord(mask)) {
        e = s.passe(debut, fin, true, &d);
        // A stop ends the whole search. For mask 1 the points' pass was the whole search, so the
        // general one is not tried.
        if (s.arret || (e < 0 && mask == 1))
            return 0;
    }
    if (e < 0)
        e = s.passe(debut, fin, false, &d);
    if (e < 0 || s.arret)
        return 0;
    *itype = l_type(e);
    *itab = e;
    *iextrem = d;
    *ifin = suivant(e);
    return 1;
}

void trace_search(bool bip)
{
    if (bip)
        beepbeep(1500, 7);
}

// Starting after the previous answer lets repeated picks at one place go through the elements
// lying there. With 41 as last element, 12 gives 13 and 41 gives 0.
int depart(int idebut)
{
    if (l_type(idebut) == 0 || fin_elt(idebut + 1))
        return 0;
    return idebut + 1;
}

int search_gen(int oui_3d, int bextrem, double x, double y, int mask, int idebut, int fen, int* itype, int* itab,
               int* iextrem)
{
    // Start and end are equal, which asks for a full round; the previous answer comes last and is
    // found again if it is the only one.
    int d = depart(idebut), ifin = d;
    if (!cherche(oui_3d, mask, d, fen, bextrem, 0, x, y, &ifin, itype, itab, iextrem))
        return 0;
    trace_search(true);
    lit_elt(*itab);
    return 1;
}


// The three points of the element for the pair test; a solid gives its designated part, whose
// type takes its place.
void geometrie_paire(int oui_3d, int fen, int e, int designation, int* type, double* p)
{
    memset(p, 0, 9 * sizeof(double));
    const int t = l_type(e);
    // Type 210 is left out of the edge reading, although bloc accepts it, and goes on to the
    // branches below.
    if (bloc(t) && t != 210) {
        if (oui_3d)
            lit_arete_modif(e, designation, p);
        else
            lit_points_arete(e, 0, p, p + 3);
    } else if (oui_3d && type_solide(t)) {
        // The type is read into a local, so a failed reading leaves the caller's type alone.
        int ts = t;
        if (a6_lit_fca(e, designation, &ts, p) == 0)
            *type = ts;
    } else {
        // Three points are asked for, the nine doubles that p can hold.
        int32_t n = 3;
        l_tabfca(3, &n, p, e);
    }
    // teste_conf compares x and y only, so in 3D the points are first brought to the window's
    // plane when the projection is valid.
    if (oui_3d) {
        int err = 0;
        if (validite_projection_fen_forcee(ma[fen], np[fen], l_plan(e), &err))
            proj_3d(3, p);
    }
}

bool refuse_deux(int mask) { return (mask >= 10 && mask <= 14) || mask == 17 || mask == 70 || mask == 80 || mask == 81; }

// Types for which a single answer ends the pair search; curves and lines join them when an end is
// asked for in a flat search.
bool sans_second(int oui_3d, int bextrem, int t)
{
    if (t == 1 || t == 9 || t == 19 || (t >= 20 && t <= 29))
        return true;
    return !oui_3d && bextrem != 0 &&
           (t == 2 || t == 3 || t == 63 || type_courbe(t) || (t >= 1011 && t <= 1013));
}

// The two-element search; the second designation goes to *iext2.
int search2_gen(int oui_3d, int bextrem, double x, double y, int mask, int idebut, int fen, int* itype1,
                int* itype2, int* itab1, int* itab2, int* iext1, int* iext2)
{
    *itype1 = *itype2 = *itab1 = *itab2 = *iext1 = *iext2 = 0;
    if (refuse_deux(mask))
        return 0;
    const int d = depart(idebut);
    int ifin = d;
    if (!cherche(oui_3d, mask, d, fen, bextrem, 0, x, y, &ifin, itype1, itab1, iext1))
        return 0;
    trace_search(true);
    lit_elt(*itab1);
    // The next element being the start means that the round is complete: with d = 5, an answer of
    // 4 gives ifin = 5 and nothing is left to try.
    if (ifin == d || sans_second(oui_3d, bextrem, *itype1))
        return 1;
    // A copy, because geometrie_paire may replace the type by that of a solid's part, while the
    // caller must get the element's own type.
    int tc1 = *itype1;
    double p1[9];
    geometrie_paire(oui_3d, fen, *itab1, *iext1, &tc1, p1);
    int apres = ifin;
    for (;;) {
        // The end stays at d while the start moves on, so all the searches together make one
        // round. The points' pass is left out here.
        int r = d;
        const int trouve = cherche(oui_3d, mask, apres, fen, bextrem, 1, x, y, &r, itype2, itab2, iext2);
        // The loop must end when r comes back to d: a new search with equal start and end would
        // make a whole round again and could repeat for ever.
        if (!trouve || r == d) {
            *itype2 = 0;
            *itab2 = -1;
            *iext2 = 0;
            // The failed search went over other elements, so the first answer is read again to be
            // the last one loaded.
            lit_elt(*itab1);
            return 1;
        }
        int tc2 = *itype2;
        double p2[9];
        geometrie_paire(oui_3d, fen, *itab2, *iext2, &tc2, p2);
        // In a flat search two planes are enough to tell the elements apart. Otherwise teste_conf
        // must answer 1, and elements that coincide with the first are passed over.
        if ((!oui_3d && l_plan(*itab2) != l_plan(*itab1)) || teste_conf(tc1, tc2, p1, p2)) {
            trace_search(false);
            lit_elt(*itab2);
            return 2;
        }
        *itype2 = *itab2 = *iext2 = 0;
        apres = r;
    }
}

// Types that teste_conf compares by direction, from their first two points; blocks are among them
// through one edge.
bool droite_conf(int t) { return t == 2 || t == 5 || (t >= 200 && t <= 202) || t == 1011 || t == 1012; }
bool cercle_conf(int t) { return t == 3 || t == 6 || t == 1013; }

}  // namespace

int elt_filtre(int fen, int itab, int)
{
    if (!fenetre_ok(fen) || !bf[fen])
        return 0;
    // The element's attributes read from its record at once.
    ENTETE_ELT h;
    l_entete_elt(itab, &h);
    const int32_t* c = classe(fen, h.type);
    // A type outside every class is refused just like one whose class is switched off in this
    // window.
    if (!c || !*c)
        return 0;
    if (!h.valide || !h.exis || !h.visu)
        return 0;
    if (bstate[BS_FILTRE_FENETRES] && !traite_etat_a_t(type_de_classe(h.type), h.couleur, h.trait))
        return 0;
    // Axis elements, with a result of 0 or more, obey the axis switch and the active plane. The
    // others obey layer, level and projection instead.
    const int axe = test_axe_plan(itab, h.plan);
    if (axe >= 0) {
        if (!ax[fen] || h.plan != istate[IS_PLAN_ACTIF] || axe == 4)
            return 0;
    } else if (!couchefen_valid(fen, h.couche) || !niveaufen_valid(fen, h.ngda) || !projecfen_valid(fen, h.plan)) {
        return 0;
    }
    if (!tri_altitudefen(1, fen, itab))
        return 0;
    // In single window mode, window 1 shows no axis element.
    if (istate[IS_MODE_FENETRE_UNIQUE] && axe >= 0 && fen == 1)
        return 0;
    return 1;
}

int elt_valid_c(int fen, int* proj, int itab, double* cadre, int mem)
{
    return elt_valid_gen(1, fen, proj, itab, cadre, mem);
}

int elt_valid_ssfiltre(int fen, int* proj, int itab, double* cadre, int mem)
{
    return elt_valid_gen(0, fen, proj, itab, cadre, mem);
}

// Filters first, then the geometric search in recherche_3d. *extre and *sortie are not set by the
// early returns, so callers start them at 0.
int elt_search(int mask, int fen, int oui_3d, int itab, int itype, int triext, double xcour, double ycour,
               double dmini, int* extre, int* sortie)
{
    if (!fenetre_ok(fen))
        return 0;
    select_fenetre(fen);
    double px = 0, py = 0;
    usertosys(xcour, ycour, &px, &py);
    if (!elt_filtre(fen, itab, 0))
        return 0;
    // The small addition before truncation keeps a pixel value just under a whole number from
    // dropping by one: 99.95 gives 100, not 99.
    if (!validite_elt_bdd_dra(fen, mask, itab, int(px + 0.1), int(py + 0.1)))
        return 0;
    // Mask 100 keeps only elements with a non-zero l_prof, and mask 101 only those where it is
    // zero.
    if ((mask == 100 && !l_prof(itab)) || (mask == 101 && l_prof(itab)))
        return 0;
    const int plan = l_plan(itab);
    if (!oui_3d && plan != np[fen])
        return 0;
    int proj = 0;
    if (!affecte_proj_valid(fen, fen, plan, &proj))
        return 0;
    return recherche_3d(fen, mask, proj, 0, 0, itab, itype, 0, triext, xcour, ycour, dmini, extre, sortie);
}

// Answers 1 when the second element is a distinct partner for the first, and 0 when it coincides
// or its type cannot serve as a second.
int teste_conf(int t1, int t2, double* a, double* b)
{
    const bool second_ok = t2 == 2 || t2 == 3 || t2 == 5 || t2 == 6 || t2 == 63 || t2 == 66 ||
                           (t2 >= 100 && t2 <= 103) || (t2 >= 200 && t2 <= 202) || (t2 >= 1011 && t2 <= 1013);
    if (!second_ok)
        return 0;
    if (droite_conf(t1) && droite_conf(t2)) {
        const double ux = a[3] - a[0], uy = a[4] - a[1], vx = b[3] - b[0], vy = b[4] - b[1];
        // The cross product is compared with the product of the lengths, so the test bears on the
        // angle and not on size. (10, 0) and (20, 0) give 0; (10, 0) and (0, 5) give 1. A zero
        // length also gives 1, as 0 < 0 is false.
        return std::fabs(ux * vy - uy * vx) < std::hypot(ux, uy) * std::hypot(vx, vy) * tolC ? 0 : 1;
    }
    if (cercle_conf(t1) && cercle_conf(t2)) {
        // The third point is the centre and the first lies on the circle. Only equal centres and
        // equal radii coincide, so radii 5 and 3 on one centre are distinct.
        const double ra = std::hypot(a[0] - a[6], a[1] - a[7]), rb = std::hypot(b[0] - b[6], b[1] - b[7]);
        return std::hypot(a[6] - b[6], a[7] - b[7]) < tolC && std::fabs(ra - rb) < tolC ? 0 : 1;
    }
    return 1;
}

int search_c(int bextrem, double xcour, double ycour, int mask, int idebut, int fen, int* itype, int* itab,
             int* iextrem)
{
    return search_gen(0, bextrem, xcour, ycour, mask, idebut, fen, itype, itab, iextrem);
}

int search_3d_c(int bextrem, double xcour, double ycour, int mask, int idebut, int fen, int* itype, int* itab,
                int* iextrem)
{
    return search_gen(1, bextrem, xcour, ycour, mask, idebut, fen, itype, itab, iextrem);
}

int search2_c(int bextrem, double xcour, double ycour, int mask, int idebut, int fen, int* itype1, int* itype2,
              int* itab1, int* itab2, int* iextrem)
{
    // This form returns one designation for two elements, so both are taken locally. *itab2 is -1
    // only after a second search that failed, and stays 0 when none was made.
    int e1 = 0, e2 = 0;
    const int r = search2_gen(0, bextrem, xcour, ycour, mask, idebut, fen, itype1, itype2, itab1, itab2, &e1, &e2);
    // The designation of the search that ran last.
    *iextrem = r == 2 || *itab2 == -1 ? e2 : e1;
    return r;
}

int search2_3d_c(int bextrem, double xcour, double ycour, int mask, int idebut, int fen, int* itype1,
                 int* itype2, int* itab1, int* itab2, int* iext1, int* iext2)
{
    return search2_gen(1, bextrem, xcour, ycour, mask, idebut, fen, itype1, itype2, itab1, itab2, iext1, iext2);
}
