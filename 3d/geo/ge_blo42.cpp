// L and T joins of blocks: the join element that replaces a block with one face moved onto a
// face of another, its record and replay, and the executors that join two blocks or two
// layered walls (link chains) and take everything back when a layer fails.
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_cmd.h"

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "ge_err.h"
#include "ge_pts.h"
#include "ge_seg41.h"
#include "ge_tra.h"
#include "agc_bdd.h"
#include "ba_mon.h"
#include "gr_ent.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Joins two blocks, or two chains of blocks, by copying each source block and moving one face of
// the copy onto the target. ecrit_raclgeom adds the copy with its record, and exec_raclgeom
// replays that record: deplace_face computes the corners, then the source is deleted. joint_chaine
// runs this pair over a chain, and the executors pass the replaced blocks to
// conclut_remplacement_geo, which either keeps the new elements or brings the old ones back. The
// commands collect elements and faces step by step in a SAISIE_JOINT before calling an executor.
// The new elements must stay the last ones in the table, since relinking, drawing and taking back
// work from the first one made onwards.
constexpr int KIND_L = 703, KIND_T = 705, REPLAY = 704;

bool valide(int e) { return e >= 0 && e < MAXELT_gen && !fin_elt(e); }
bool bloc_like(int e) { return valide(e) && l_type(e) >= 200 && l_type(e) <= 202; }

// Pairs 0 and 1 swap (1 - 0 gives 1) and pair 2 stays itself. The L executor uses it to get the
// pair for the target's face from the pair of the face being moved.
int autre_paire(int p) { return p == 2 ? 2 : 1 - p; }

// Elements premier to the last one linked into one chain in number order.
void relie(int premier)
{
    // Takes in everything up to the last element, so it must run before anything else is added.
    // With premier 40 and a last element 42 the links become 0 and 41 for 40, 40 and 42 for 41, 41
    // and 0 for 42.
    const int dernier = dernier_elt();
    for (int e = premier; e <= dernier; e++) e_lien(e, e > premier ? e - 1 : 0, e < dernier ? e + 1 : 0);
}

void montre_erreur(int r, int dmoins)
{
    if (!dmoins || !r) return;
    if (r > 0) agt_erreur(r);
    else agt_error(r);
}

// The join elements of every block of `bloc`'s chain: 0 or the first error, *premier the first
// element made (MAXELT_gen for none), the blocks replaced appended to anciens.
int joint_chaine(int nofo, int typdf, int npl, int bloc, int m00, int cible, int m01, int m10, int m11, int m2,
                 int m3, int* premier, std::vector<int>& anciens)
{
    *premier = MAXELT_gen;
    int r = 0;
    // The list is taken before the loop because exec_raclgeom deletes each source block as it
    // goes, so the walk along the links must already be over.
    const std::vector<int> blocs = chaine_blocs_geo(bloc);
    for (int b : blocs) {
        int n = MAXELT_gen;
        if ((r = ecrit_raclgeom(1, typdf, npl, b, m00, cible, m01, m10, m11, m2, m3, &n))) break;
        if (*premier == MAXELT_gen) *premier = n;
        // Noted before the replay, so that a block whose replay fails is also among those
        // conclut_remplacement_geo restores.
        anciens.push_back(b);
        if ((r = exec_raclgeom(nofo, n))) break;
    }
    if (!r && blocs.size() > 1 && *premier < MAXELT_gen) relie(*premier);
    return r;
}

// The corners of join element a from its source B1 moved onto the target; 0, or the error.
int deplace_face(int a, int P, int typdf, int B1, int B2, bool bloc2, const int* m, int mode)
{
    // Each p is a pair of faces and each s the side within it, so a face number is 2 * p + s. m[0]
    // and m[1] describe this join, the moved face of B1 and the face of the target; m[2] and m[3]
    // describe the opposite join and are read only when the target is a block.
    int p0 = 0, s0 = 0, p1 = 0, s1 = 0, p2 = 0, s2 = 0, p3 = 0, s3 = 0;
    determine_tous_modificateur_raccord_bloc(P, B1, B2, m[0], m[1], &p0, &s0, &p1, &s1);
    if (bloc2) {
        determine_tous_modificateur_raccord_bloc(P, B1, B2, m[2], m[3], &p2, &s2, &p3, &s3);
        // Pair 2 forces mode -1 unless -3 was asked for. The value matters at the end: after
        // references_ract_geo has had its say, edges are hidden only with mode 0 for an L join and
        // -2 for a T join.
        if (p0 == 2) {
            if (mode != -3) mode = -1;
        } else {
            traite_modificateur_maitre_esclave(B1, B2, &mode);
        }
    } else {
        p2 = m[1];
    }
    if (!copie_bdd_elt(B1, a)) return 8;
    int nb = 0;
    double* coins = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &coins, a) || !coins || nb < 8) return ERR_REFERENCE_ABSENTE;
    int err = 0;
    // The copied corners are still in the source's plane, while edges and faces are worked out in
    // P, so the corners are brought into P before any of them is replaced.
    if (validite_projection(P, l_plan(B1), &err)) proj_3d(8, coins);
    int pr = B2, nfa[4] = {0, 0, 0, 0};
    // The moved edges, the faces of the target's root (G) and those of the reference block.
    double are[24] = {}, fac[24] = {}, G[24] = {};
    const int r = bloc2 ? references_ract_geo(P, B1, B2, p0, p1, s1, p2, p3, s3, m[5], &mode, &s0, &s2, &pr, nfa, are,
                                              G, fac)
                        : determine_references_ract_seg(P, B1, B2, p0, &s0, p2, nfa);
    // This code does not count as a failure: with 0 returned, exec_raclgeom goes on to delete the
    // source and the unjoined copy takes its place.
    if (r == ERR_JONCTION) return 0;  // the element keeps its source's geometry
    if (r) return r;
    if (!bloc2) {
        caracteristiques_aretes_raccord(P, B1, p0, are);
        double q[9] = {};
        int mb = m[1];
        if (!carac_1elt(1, P, B2, mb, q)) return ERR_JONCTION;
        // A segment has no faces, so a plane is built from its two end points and the same two
        // points raised by 1 in z. Both slots of fac get the same plane, so the result does not
        // depend on which one nfa selects below.
        for (int k = 0; k < 2; k++) {
            double* f = fac + 12 * k;
            std::memcpy(f, q, 3 * sizeof(double));
            std::memcpy(f + 3, q + 3, 3 * sizeof(double));
            std::memcpy(f + 6, q, 3 * sizeof(double));
            std::memcpy(f + 9, q + 3, 3 * sizeof(double));
            f[8] += 1, f[11] += 1;
        }
    }
    double nouveaux[12] = {};
    unsigned char trouves[4] = {0, 0, 0, 0};
    // Three corners define the plane an edge is cut with. If dintp finds no point with the first
    // triple, for instance because two of its corners coincide, the other triples give the same
    // face another chance.
    static constexpr int ESSAIS[3][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}};
    for (int i = 0; i < 4; i++) {
        const double* f = fac + 12 * (nfa[i] ? 1 : 0);
        for (const auto& e : ESSAIS)
            if (dintp(f + 3 * e[0], f + 3 * e[1], f + 3 * e[2], are + 6 * i, nouveaux + 3 * i)) {
                trouves[i] = 1;
                break;
            }
    }
    // With p0 = 1 and s0 = 1 this is face 3, the second face of pair 1.
    const int face = 2 * p0 + s0;
    remplacement_pts_aretes_face(face, coins, nouveaux, trouves);
    if (!bloc2) return 0;
    if (typdf == KIND_L) {
        if (mode == 0) test_visibilite_aretes_esclave(face, nouveaux, G, nfa, a);
        return 0;
    }
    // A T join hides and splits edges only when the stem's new face lies within the master.
    double boite[9] = {};
    lit_fca9(boite, -1, B2);
    if (validite_projection(P, l_plan(B2), &err)) proj_3d(2, boite);
    // The four new corners must all lie in the master's box, widened by tolC on every axis. The
    // two box points are not assumed to be ordered, hence the min and max, and the first corner
    // outside settles the answer.
    bool dedans = true;
    for (int i = 0; i < 4 && dedans; i++)
        for (int c = 0; c < 3; c++) {
            const double lo = std::min(boite[c], boite[3 + c]) - tolC, hi = std::max(boite[c], boite[3 + c]) + tolC;
            if (nouveaux[3 * i + c] < lo || nouveaux[3 * i + c] > hi) dedans = false;
        }
    if (dedans && mode == -2) {
        test_visibilite_aretes_esclave(face, nouveaux, G, nfa, a);
        test_visibilite_aretes_maitre(P, 2 * p1 + nfa[0], nouveaux, G, B2);
    }
    return 0;
}

}  // namespace

// The blocks of e's link chain from its first element, or e alone.
std::vector<int> chaine_blocs_geo(int e)
{
    // Starting from the first element makes the result the same whichever block of the chain is
    // given. Links may be negative, so their absolute value is followed.
    if (!l_lien(e)) return {e};
    std::vector<int> v;
    const int premier = std::abs(pre_lie(e));
    // The walk ends at MAXELT_gen, at an invalid element or on coming back to the first one. The
    // step count bounds it should the links loop without passing through the first element.
    for (int b = premier, pas = 0; valide(b) && pas < MAXELT_gen; pas++) {
        v.push_back(b);
        const int s = l_liesu(b);
        if (s == MAXELT_gen || std::abs(s) == premier) break;
        b = std::abs(s);
    }
    return v.empty() ? std::vector<int>{e} : v;
}

// Erasing goes through the normal drawing call under trace mode -4. The mode is shared state, so
// it is put back to 0 at once; otherwise the next element drawn would be treated the same way.
void efface_elt_geo(int e)
{
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(0, e, 0, 0);
    istate[IS_MODE_TRACE] = 0;
}

// noelt works both ways. With ajoutbdd at 0 it names an existing element, whose old record is
// dropped so that a new one can be written; otherwise it receives the number of a fresh copy of
// p0, or MAXELT_gen when none could be added.
bool copie_a_ecrire_geo(int ajoutbdd, int p0, int* noelt)
{
    if (!ajoutbdd) {
        sup_his(*noelt);
        return true;
    }
    const int n = aj_cpy_bdd_elt(1, p0);
    *noelt = n > 0 ? n : MAXELT_gen;
    return n > 0;
}

// Closes a replacement in one of two ways. On an error the new elements go and the old blocks are
// undeleted and marked as used again, undoing what the replay did to them; on success the old
// blocks are erased and deleted for good and the new ones drawn.
int conclut_remplacement_geo(int nofo, int r, int premier, const std::vector<int>& anciens, int dmoins)
{
    if (r) {
        if (premier < MAXELT_gen) supprime_crees_geo(premier);
        for (int b : anciens) {
            recup_bdd_elt(b);
            e_util(b);
        }
        if (dmoins) r > 0 ? agt_erreur(r) : agt_error(r);
        return r;
    }
    for (int b : anciens) {
        // The replay has already deleted these blocks, so each is brought back just long enough to
        // be erased from the screen.
        recup_bdd_elt(b);
        efface_elt_geo(b);
        sup_bdd_elt(b);
    }
    for (int e = premier; !fin_elt(e); e++) pleltgeo_c(0, e, 0, 0);
    if (dmoins) prep_dmoins(nofo, 150, 0, premier);
    return 0;
}

// Returns 6 when no element could be made and 8 when its record could not be allocated. The slots
// must match what exec_raclgeom reads: the join kind in entry 0, source and target in pointers 0
// and 1, and the six modifiers in the order m00, m01, m10, m11, m2, m3.
int ecrit_raclgeom(int ajoutbdd, int typdf, int npl, int p0, int m00, int p1, int m01, int m10, int m11, int m2,
                   int m3, int* noelt)
{
    if (!copie_a_ecrire_geo(ajoutbdd, p0, noelt)) return 6;
    const int n = *noelt;
    if (!cre_his(n) || !all_ent_his(3, n) || !all_pnt_his(2, n) || !all_mod_his(6, n)) return 8;
    e_ent_his(0, typdf, n);
    e_ent_his(1, REPLAY, n);
    e_ent_his(2, 0, n);
    e_pnt_his(0, p0, n);
    e_pnt_his(1, p1, n);
    const int m[6] = {m00, m01, m10, m11, m2, m3};
    for (int i = 0; i < 6; i++) e_mod_his(i, m[i], n);
    e_plan(npl, n);
    return 0;
}

// Rebuilds join element a from its record alone. A failure after the record check clears its
// existence flag and leaves the source untouched; the source is deleted only once the geometry has
// been made from it.
int exec_raclgeom(int, int a)
{
    if (!tes_his(a)) return 119;
    const int P = l_plan(a);
    int typdf = 0, B1 = MAXELT_gen, B2 = MAXELT_gen;
    l_ent_his(0, &typdf, a);
    l_pnt_his(0, &B1, a);
    l_pnt_his(1, &B2, a);
    B1 = std::abs(B1), B2 = std::abs(B2);
    if (B1 >= MAXELT_gen || B2 >= MAXELT_gen || fin_elt(B1) || fin_elt(B2) || !l_exis(B1) || !l_exis(B2)) {
        a_exis(a);
        return ERR_REFERENCE_ABSENTE;
    }
    const bool bloc2 = l_type(B2) >= 200 && l_type(B2) <= 202;
    int m[6] = {0, 0, 0, 0, 0, 0};
    l_tab_mod_his(0, 6, m, a);
    const int r = deplace_face(a, P, typdf, B1, B2, bloc2, m, m[4]);
    if (r) {
        a_exis(a);
        return r;
    }
    a_util(B1);
    sup_bdd_elt(B1);
    int nb = 0;
    double* coins = nullptr;
    if (lit_adr_liste_points_matiere_bloc(&nb, &coins, a) && coins && nb >= 8)
        ecrit_specifiques_minima_maxima_aretes(coins, a);
    e_util(a);
    e_exis(a);
    traitebdddra(a);
    return 0;
}

// With cas 0, m00 and m01 carry the raw picks on pos1 and pos2, and m10 and m11 are overwritten.
// With another cas the four modifiers are used as given.
int appel_executable_raclgeom(int cas, int npl, int nofo, int pos1, int m00, int m01, int pos2, int m10, int m11,
                              int m02, int m12, int m3, int dmoins)
{
    if (!bloc_like(pos1) || !bloc_like(pos2) || pos1 == pos2) {
        montre_erreur(ERR_REFERENCE_ABSENTE, dmoins);
        return ERR_REFERENCE_ABSENTE;
    }
    if (cas == 0) {
        // Both picks are saved first because m00 and m01 are overwritten while pick1 is still
        // needed for m11.
        const int pick1 = m00, pick2 = m01;
        const int E1 = determine_face_travail(1, npl, pos1), E2 = determine_face_travail(1, npl, pos2);
        m00 = recode_modificateur_bloc_suivant_cas(E1, pick1);
        m01 = recode_modificateur_bloc_suivant_cas(autre_paire(E1), pick2);
        m10 = recode_modificateur_bloc_suivant_cas(E2, pick2);
        m11 = recode_modificateur_bloc_suivant_cas(autre_paire(E2), pick1);
    }
    std::vector<int> anciens;
    int premier = MAXELT_gen, second = MAXELT_gen;
    int r = joint_chaine(nofo, KIND_L, npl, pos1, m00, pos2, m01, m10, m11, m02, m3, &premier, anciens);
    // The second pass aims at premier, the first element of the new chain, because the first pass
    // has deleted the blocks of pos1. Both passes share anciens, so an error here takes back the
    // first chain too.
    if (!r) r = joint_chaine(nofo, KIND_L, npl, pos2, m10, premier, m11, m00, m01, m12, m3, &second, anciens);
    return conclut_remplacement_geo(nofo, r, premier, anciens, dmoins);
}

int appel_executable_ractgeom(int cas, int npl, int nofo, int pos1, int ext1, int pos2, int ext2, int, int dmoins)
{
    if (!bloc_like(pos1) || !valide(pos2) || pos1 == pos2) {
        montre_erreur(ERR_REFERENCE_ABSENTE, dmoins);
        return ERR_REFERENCE_ABSENTE;
    }
    const int mode = cas == 0 ? -2 : -3;
    if (cas == 0) {
        ext1 = recode_modificateur_bloc_suivant_cas(determine_face_travail(1, npl, pos1), ext1);
        if (bloc_like(pos2)) ext2 = recode_modificateur_bloc_suivant_cas(determine_face_travail(0, npl, pos2), ext2);
    }
    const int stem = std::abs(pre_lie(pos1)), maitre = l_lien(pos2) ? std::abs(pre_lie(pos2)) : pos2;
    // The master is taken off the screen before the join and drawn again afterwards, because a T
    // join may change which of its edges are visible.
    for (int b : chaine_blocs_geo(maitre)) efface_elt_geo(b);
    // The group join needs a layered wall on at least one side, a stem face of pair 1 and a master
    // face of pair 0: ext1 = 300 gives 300 / 100 / 2 = 1, ext2 = 100 gives 0. The group join calls
    // back into this function for single layers, and the check on a running group keeps it from
    // starting itself again.
    if (mode == -2 && !groupe_ractgeom_en_cours_geo() && (l_lien(stem) || l_lien(maitre)) && ext1 / 100 / 2 == 1 &&
        ext2 / 100 / 2 == 0) {
        int premier = MAXELT_gen;
        int r = appel_executable_ractgeom_groupe(nofo, npl, stem, ext1, maitre, ext2, &premier);
        if (!r && dmoins) prep_dmoins(nofo, 150, 0, premier);
        if (r) {
            if (premier < MAXELT_gen) supprime_crees_geo(premier);
            annule_dmoins();
            // The fallback is the plain join. Passing cas 1 keeps ext1 and ext2, already recoded,
            // from being recoded twice, and gives mode -3, which cannot enter the group branch.
            r = appel_executable_ractgeom(1, npl, nofo, stem, ext1, maitre, ext2, -3, 1);
        }
        for (int k = istate[IS_NB_FENETRES]; k >= 1; k--) redessine_c(ordfen[k], 1);
        return r;
    }
    std::vector<int> anciens;
    int premier = MAXELT_gen;
    const int r = joint_chaine(nofo, KIND_T, npl, stem, ext1, maitre, ext2, 0, 0, mode, 1, &premier, anciens);
    for (int b : chaine_blocs_geo(maitre)) pleltgeo_c(0, b, 0, 0);
    return conclut_remplacement_geo(nofo, r, premier, anciens, dmoins);
}

// ---- Commands.

namespace {

// What a join command has gathered so far. pile holds the steps already passed, for going back; e1
// and e2 are the elements and f1 and f2 their faces to join, while c1 is the face on e2 that e1 is
// joined to and c2 the one on e1 that e2 is joined to. The dialogue runs until fini or a non-zero
// inter.
struct SAISIE_JOINT {
    int nofo = 0, numques = 1, inter = 0;
    std::vector<int> pile;
    int e1 = MAXELT_gen, f1 = 0, c1 = 0, e2 = MAXELT_gen, f2 = 0, c2 = 0;
    bool fini = false, segments = false;
};

void va(SAISIE_JOINT& s, int etape)
{
    s.pile.push_back(s.numques);
    s.numques = etape;
}

// An answer of a step: 35 goes back (asks again at the first step), another ends.
void reponse(SAISIE_JOINT& s, int r)
{
    if (r != RETOUR) {
        s.inter = r;
    } else if (!s.pile.empty()) {
        s.numques = s.pile.back();
        s.pile.pop_back();
    }
}

}  // namespace

int pique_elt_geo(int nofo, int message, int filtre, int* elt, int* modf)
{
    // The question is passed through the shared bufi array, so it is filled again before every
    // pick. elt and modf are written only when the pick succeeds.
    bufi[0] = message, bufi[1] = 0, bufi[2] = filtre, bufi[9] = nofo;
    AGT_RECHERCHE q;
    const int r = agt_elt_reference(&q);
    if (r) return r;
    *elt = q.pos1, *modf = q.ext1;
    return 0;
}

int choisit_face_bloc_geo(int message, int mode, int elt, int* modf)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    mire.t = 222;
    for (;;) {
        // Set again on each turn so that the question shows the face as last changed. modf is
        // edited in place, so a face already turned is kept if the user goes back and returns to
        // this step.
        mire.e1[0] = elt, mire.e1[1] = *modf;
        int fen = 0, rep = 0, drapeau = 0;
        double x = 0, y = 0;
        const int r = quesmire(message, 0, &mire, &fen, &x, &y, &rep, &drapeau);
        if (r) return r;
        if (rep == 2) {
            *modf = mode == 3 ? recode_modificateur_increment_face(*modf)
                              : recode_modificateur_increment_face_ss_haut(1, *modf);
            continue;
        }
        if (traitement_infos_clic(mode, modf, fen)) continue;
        return 0;
    }
}

int premier_bloc_manip_geo(bool segments)
{
    for (int e = 12; !fin_elt(e); e++)
        if (valid_elt(e) && l_exis(e) && l_manip(e) && (l_type(e) == 200 || (segments && l_type(e) == 2))) return e;
    return MAXELT_gen;
}

std::vector<int> elements_manip_geo(int dernier, int type, int sauf)
{
    std::vector<int> v;
    for (int e = 12; e <= dernier; e++)
        if (valid_elt(e) && l_manip(e)) {
            // The flag is cleared on every flagged element, including sauf and those of other
            // types, so none stays selected after the command.
            a_manip(e);
            if (e != sauf && l_type(e) == type) v.push_back(e);
        }
    return v;
}

int raclgeom(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    SAISIE_JOINT s;
    s.nofo = nofo;
    const int mode = nofo == 733 ? 11 : 3;
    // Steps run 1, 2 for 703 (or 1, 7 when the first pick is not of type 200), 1, 3, 2, 5 for 733
    // and 1 to 6 in order otherwise. Within the switch, continue means the step dealt with its
    // answer, while break hands r to reponse.
    while (!s.inter && !s.fini) {
        int r = 0, e = MAXELT_gen, m = 0;
        switch (s.numques) {
        case 1:
            if ((r = pique_elt_geo(nofo, nofo == 703 ? 1070 : 1047, nofo == 703 ? 154 : 150, &e, &m))) break;
            if (!valide(e)) continue;
            if (nofo == 733) m = recode_modificateur_increment_face_ss_haut(0, m);
            // The pick serves twice: as the face of e1 to move and as the first proposal for the
            // face e2 will be joined to.
            s.e1 = e, s.f1 = s.c2 = m;
            if (nofo == 703 && l_type(e) != 200) va(s, 7);
            else va(s, nofo == 733 ? 3 : 2);
            continue;
        case 2:
            if ((r = pique_elt_geo(nofo, 1048, 150, &e, &m))) break;
            if (!valide(e) || e == s.e1) continue;
            if (nofo == 733) m = recode_modificateur_increment_face_ss_haut(0, m);
            s.e2 = e, s.f2 = s.c1 = m;
            if (nofo == 703) s.fini = true;
            else va(s, nofo == 733 ? 5 : 3);
            continue;
        case 3:
            if ((r = choisit_face_bloc_geo(1042, mode, s.e1, &s.f1))) break;
            va(s, nofo == 733 ? 2 : 4);
            continue;
        case 4:
            if ((r = choisit_face_bloc_geo(1050, 3, s.e2, &s.c1))) break;
            va(s, 5);
            continue;
        case 5:
            if ((r = choisit_face_bloc_geo(1042, mode, s.e2, &s.f2))) break;
            if (nofo == 733) s.fini = true;
            else va(s, 6);
            continue;
        case 6:
            if ((r = choisit_face_bloc_geo(1050, 3, s.e1, &s.c2))) break;
            s.fini = true;
            continue;
        default:
            if ((r = pique_elt_geo(nofo, 1072, 2, &e, &m))) break;
            if (!valide(e) || e == s.e1) continue;
            s.e2 = e, s.f2 = m;
            s.fini = s.segments = true;
            continue;
        }
        reponse(s, r);
    }
    if (s.fini && s.segments) {
        appel_executable_raclseggeom(istate[IS_PLAN_ACTIF], nofo, s.e1, s.f1, s.e2, s.f2, 1);
    } else if (s.fini) {
        // This command does not ask for the target faces; each is derived from the face chosen on
        // the other block.
        if (nofo == 733) {
            s.c1 = recode_modificateur_inverse_larg_long(s.f1);
            s.c2 = recode_modificateur_inverse_larg_long(s.f2);
        }
        appel_executable_raclgeom(nofo == 703 ? 0 : 1, istate[IS_PLAN_ACTIF], nofo, s.e1, s.f1, s.c1, s.e2, s.f2, s.c2, 0, 0,
                                  1, 1);
    }
    agt_allumefctm(nofo, 15);
    const int r = s.fini ? nofo : s.inter;
    return r == ANNULE ? 0 : r;
}

int ractgeom(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    SAISIE_JOINT s;
    s.nofo = nofo;
    // A preselected stem: the first flagged block (or, for 705, segment) from element 12 on.
    const int presel = premier_bloc_manip_geo(nofo == 705);
    if (presel < MAXELT_gen) {
        s.e1 = presel, s.f1 = 200;
        s.numques = nofo == 705 ? 6 : 2;
    }
    while (!s.inter && !s.fini) {
        int r = 0, e = MAXELT_gen, m = 0;
        switch (s.numques) {
        case 1:
            if ((r = pique_elt_geo(nofo, nofo == 709 ? 1046 : 1069, nofo == 709 ? 150 : 154, &e, &m))) break;
            if (!valide(e)) continue;
            s.e1 = e, s.f1 = m;
            va(s, nofo == 709 ? 2 : 6);
            continue;
        case 2:
            if ((r = choisit_face_bloc_geo(1042, 3, s.e1, &s.f1))) break;
            va(s, 6);
            continue;
        case 6:
            if ((r = pique_elt_geo(nofo, 1072, 153, &e, &m))) break;
            if (!valide(e) || e == s.e1) continue;
            s.e2 = e, s.f2 = m;
            // The face on the master is asked for only when both elements are of type 200 and the
            // command is not 705, which works the faces out from the picks.
            if (l_type(s.e1) != 200 || nofo == 705 || l_type(e) != 200) s.fini = true;
            else va(s, 4);
            continue;
        default:
            if ((r = choisit_face_bloc_geo(1050, 3, s.e2, &s.f2))) break;
            s.fini = true;
            continue;
        }
        // Going back passes no preselection.
        if (r == RETOUR && presel < MAXELT_gen) continue;
        reponse(s, r);
    }
    if (s.fini) {
        auto joint = [&](int tige, int face, int dmoins) {
            if (l_type(tige) != 200)
                return appel_executable_ractseggeom(istate[IS_PLAN_ACTIF], nofo, tige, face, s.e2, s.f2, dmoins);
            return appel_executable_ractgeom(nofo == 705 ? 0 : 1, istate[IS_PLAN_ACTIF], nofo, tige, face, s.e2, s.f2, 0, dmoins);
        };
        if (presel == MAXELT_gen) {
            joint(s.e1, s.f1, 1);
        } else {
            // The list is complete before the first join, because joins add elements. The master
            // is left out so that it is never joined to itself.
            const std::vector<int> tiges = elements_manip_geo(dernier_elt(), l_type(presel), s.e2);
            bool premier = true;
            for (int t : tiges) {
                // Only the first stem passes dmoins as 1, so the whole selection shares one
                // prep_dmoins.
                joint(t, s.f1, premier ? 1 : 0);
                premier = false;
            }
        }
    }
    agt_allumefctm(nofo, 15);
    const int r = s.fini ? nofo : s.inter;
    return r == ANNULE ? 0 : r;
}
