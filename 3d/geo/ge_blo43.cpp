// Block breaks: a block (or every layer of a wall) cut in two by a plane through a point, at a
// fraction of an edge or on another block's side face; the two halves as break elements with
// their records and replay, and the break-at-a-point command.
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_cmd.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "ge_err.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Cuts a block in two by making two copies of it and moving, in each, one face of the chosen pair
// onto the cut plane. ecrit_casseblocgeom stores the cut in a record and exec_casseblocgeom
// replays it, getting the plane from plan_de_coupe; appel_executable_casseblocgeom does this for
// both halves of every block in a chain and relinks them as two chains. The source has to be
// undeleted between the halves, since each replay that succeeds deletes it. The two commands
// collect the block, the face pair and the cut, then run the executor on one block or on all
// preselected ones.
constexpr int REPLAY = 708;

bool valide(int e) { return e >= 0 && e < MAXELT_gen && !fin_elt(e); }
// Does not ask whether the element is deleted: cassebloc2ptsgeom deletes its cutting block before
// the breaks that refer to it are made.
bool existe(int e) { return e >= 0 && e < MAXELT_gen && !fin_elt(e) && l_exis(e); }

// Corners of block n expressed in plane P; false without them.
bool coins_dans(int P, int n, double* c)
{
    int nb = 0;
    double* p = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &p, n) || !p || nb < 8) return false;
    // Works on a copy, so projecting into P does not touch the block's own corners.
    std::memcpy(c, p, 24 * sizeof(double));
    int err = 0;
    if (validite_projection(P, l_plan(n), &err)) proj_3d(8, c);
    return true;
}

// Corners of face f of a box of 8 corners, in the face's order.
void face(const double* c, int f, double* q)
{
    int k[4];
    lit_caracs_face(f, &k[0], &k[1], &k[2], &k[3]);
    for (int i = 0; i < 4; i++) std::memcpy(q + 3 * i, c + 3 * k[i], 3 * sizeof(double));
}

// The cut plane of a record as the four corners of a face; 0 or the error.
int plan_de_coupe(int typdf, int P, int R, int paire, const TRIPLET& t, double* q)
{
    double c[24];
    if (typdf == 710) {
        const int b = trouve_trisaieul_bloc(std::abs(t.p0));
        if (!existe(b) || !coins_dans(P, b, c)) return ERR_REFERENCE_ABSENTE;
        // Only the side within pair 0 is kept from the modifier: 300 / 100 = 3 and 3 % 2 gives
        // face 1, while 0 gives face 0.
        face(c, (t.m0 / 100) % 2, q);
        return 0;
    }
    if (!coins_dans(P, R, c)) return ERR_REFERENCE_ABSENTE;
    double pt[3] = {0, 0, 0};
    if (typdf == 708) {
        static constexpr int ARETE[3] = {8, 0, 1};
        double a[3], b[3];
        lit_points_arete(R, ARETE[paire], a, b);
        double ab[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
        int err = 0;
        if (validite_projection(P, l_plan(R), &err)) proj_3d(2, ab);
        // An edge shorter than tolC gives no usable direction, so the cut is refused rather than
        // placed at a meaningless point.
        if (std::hypot(ab[3] - ab[0], ab[4] - ab[1], ab[5] - ab[2]) < tolC) return ERR_ARETE;
        // The second coordinate of the triplet is read here as a fraction of the edge, not as a
        // position. On an edge from x = 0 to x = 4, a value of 0.25 puts the cut at x = 1.
        const double f = t.pt[1];
        for (int j = 0; j < 3; j++) pt[j] = ab[j] + f * (ab[3 + j] - ab[j]);
    } else if (const int r = point_triplet(1, 0, P, t, pt)) {
        return r;
    }
    face(c, 2 * paire, q);
    // The first face of the pair is shifted as a whole until its first corner is on the point,
    // which keeps the cut parallel to that face. The shift is computed before the loop because the
    // loop changes q[0] itself.
    double d[3] = {pt[0] - q[0], pt[1] - q[1], pt[2] - q[2]};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 3; j++) q[3 * i + j] += d[j];
    return 0;
}

}  // namespace

// m0 carries the face whose pair is cut and m1 tells the halves apart. exec_casseblocgeom reads
// the same slots, so the two must change together. Returns 6 when no element could be made, 8 when
// its record could not be allocated.
int ecrit_casseblocgeom(int ajoutbdd, int typdf, int npl, int p0, int m0, int m1, TRIPLET tri, int* noelt)
{
    if (!copie_a_ecrire_geo(ajoutbdd, p0, noelt)) return 6;
    const int n = *noelt;
    if (!cre_his(n) || !all_ent_his(3, n) || !all_tri_his(1, n) || !all_pnt_his(1, n) || !all_mod_his(2, n))
        return 8;
    e_ent_his(0, typdf, n);
    e_ent_his(1, REPLAY, n);
    e_ent_his(2, 1, n);
    e_tri_his(0, tri, n);
    e_pnt_his(0, p0, n);
    e_mod_his(0, m0, n);
    e_mod_his(1, m1, n);
    e_plan(npl, n);
    return 0;
}

int exec_casseblocgeom(int, int ind)
{
    if (!tes_his(ind)) return 119;
    const int P = l_plan(ind);
    int typdf = 0, B = MAXELT_gen, m0 = 0, m1 = 0;
    l_ent_his(0, &typdf, ind);
    l_pnt_his(0, &B, ind);
    l_mod_his(0, &m0, ind);
    l_mod_his(1, &m1, ind);
    B = std::abs(B);
    // The cut is measured on R, the block found by trouve_trisaieul_bloc, while the copied
    // geometry comes from B. Both must exist.
    const int R = B < MAXELT_gen ? trouve_trisaieul_bloc(B) : MAXELT_gen;
    if (B >= MAXELT_gen || fin_elt(B) || !l_exis(B) || !existe(R)) {
        a_exis(ind);
        return ERR_REFERENCE_ABSENTE;
    }
    if (!copie_bdd_elt(B, ind)) {
        a_exis(ind);
        return 8;
    }
    const int paire = (m0 / 100) / 2;
    TRIPLET t;
    l_tri_his(0, &t, ind);
    double q[12];
    if (const int r = plan_de_coupe(typdf, P, R, paire, t, q)) {
        a_exis(ind);
        return r;
    }
    int nb = 0;
    double* coins = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &coins, ind) || !coins || nb < 8) {
        a_exis(ind);
        return ERR_REFERENCE_ABSENTE;
    }
    int err = 0;
    if (validite_projection(P, l_plan(B), &err)) proj_3d(8, coins);
    double are[24];
    affectation_aretes_utiles(paire, coins, are);
    double nouveaux[12] = {};
    unsigned char trouves[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; i++) trouves[i] = dintp(q, q + 3, q + 6, are + 6 * i, nouveaux + 3 * i) ? 1 : 0;
    // The corners are saved before they are changed, so that the other half can be tried out from
    // the same starting point.
    double copie[24];
    std::memcpy(copie, coins, sizeof copie);
    // With pair 1, m1 = 1 moves face 3 and the half keeps face 2; m1 = 0 moves face 2 and the half
    // keeps face 3.
    const int coupee = 2 * paire + (m1 ? 1 : 0);
    const bool tient = remplacement_pts_aretes_face(coupee, coins, nouveaux, trouves) == 0;
    // The cut face is hidden only when the other half exists too.
    if (tient && remplacement_pts_aretes_face(2 * paire + (m1 ? 0 : 1), copie, nouveaux, trouves) == 0)
        rend_face_invisible(coupee, ind);
    // A half that cannot take its new face is marked as not existing, but this is no error: the
    // source is not deleted here, and the caller goes on with the other half or the next layer.
    if (!tient) {
        a_exis(ind);
        return 0;
    }
    a_util(B);
    sup_bdd_elt(B);
    ecrit_specifiques_minima_maxima_aretes(coins, ind);
    e_util(ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

// Breaks every layer of the wall pos1 belongs to, or none: the first error stops the loops and
// conclut_remplacement_geo restores all the blocks handled so far.
int appel_executable_casseblocgeom(int cas, int npl, int nofo, int typdef, int pos1, int ext1, TRIPLET tri,
                                   int dmoins)
{
    if (!valide(pos1) || l_type(pos1) != 200) return ERR_REFERENCE_ABSENTE;
    if (cas == 0) ext1 = recode_modificateur_bloc_suivant_cas(determine_face_travail(1, npl, pos1), ext1);
    const std::vector<int> blocs = chaine_blocs_geo(pos1);
    int premier = MAXELT_gen, r = 0;
    std::vector<int> anciens;
    for (int b : blocs) {
        // Half 1 is always written before half 0, so the halves of one layer get consecutive
        // numbers. The relinking below depends on this.
        for (int moitie : {1, 0}) {
            int n = MAXELT_gen;
            if ((r = ecrit_casseblocgeom(1, typdef, npl, b, ext1, moitie, tri, &n))) break;
            if (premier == MAXELT_gen) premier = n;
            r = exec_casseblocgeom(nofo, n);
            // The replay of a half deletes the block: the other half is made from it too.
            recup_bdd_elt(b);
            if (r) break;
        }
        anciens.push_back(b);
        if (r) break;
    }
    if (!r && blocs.size() > 1) {
        // Every second element belongs to the same side. Three layers starting at 50 give the
        // chains 50, 52, 54 and 51, 53, 55.
        const int dernier = dernier_elt();
        for (int k : {0, 1})
            for (int e = premier + k; e <= dernier; e += 2)
                e_lien(e, e - 2 >= premier + k ? e - 2 : 0, e + 2 <= dernier ? e + 2 : 0);
    }
    return conclut_remplacement_geo(nofo, r, premier, anciens, dmoins);
}

namespace {

// Steps 1 and 2 of the break commands: the block picked and, unless `direct`, the face whose
// pair is cut chosen with `question` (back goes to the pick unless the block was preselected);
// 0 to go on, or the answer that ends the command.
int etapes_bloc(int nofo, int question, bool direct, int presel, int* etape, int* bloc, int* modf)
{
    if (*etape == 1) {
        int e = MAXELT_gen, m = 0;
        const int r = pique_elt_geo(nofo, 1031, 150, &e, &m);
        if (r == RETOUR) return 0;
        if (r) return r;
        // A pick that is not a block of type 200 leaves the step unchanged, so the question is
        // asked again.
        if (!valide(e) || l_type(e) != 200) return 0;
        *bloc = e, *modf = m;
        *etape = direct ? 3 : 2;
        return 0;
    }
    const int r = choisit_face_bloc_geo(question, 3, *bloc, modf);
    if (r == RETOUR) {
        if (presel == MAXELT_gen) *etape = 1;
        return 0;
    }
    if (r) return r;
    *etape = 3;
    return 0;
}

}  // namespace

int casseblocgeom(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    int bloc = MAXELT_gen, modf = 200, etape = 1, inter = 0;
    const int presel = premier_bloc_manip_geo(false);
    if (presel < MAXELT_gen) bloc = presel, etape = nofo == 707 ? 3 : 2;
    TRIPLET tri;
    init_triplet(&tri);
    bool fini = false;
    while (!inter && !fini) {
        if (etape < 3) {
            if ((inter = etapes_bloc(nofo, 1175, nofo == 707, presel, &etape, &bloc, &modf))) break;
        } else {
            PARAM_MIRE mire;
            init_param_mire(&mire);
            init_mask_flying_enculator(nofo, 1, 0, -1, 0, 1);
            int fen = 0;
            double x = 0, y = 0;
            const int r = entreed(2, 0, &mire, &fen, &x, &y);
            // Taken off before the answer is looked at, so that no way out of this step leaves the
            // mask on.
            annule_mask_flying_enculator();
            if (r == RETOUR) {
                // Going back leads to the pick for 707 and to the choice of face otherwise. A
                // preselected block with 707 has no earlier step, so the point is asked for again.
                if (!(presel < MAXELT_gen && nofo == 707)) etape = nofo == 707 ? 1 : 2;
                continue;
            }
            if (r) {
                inter = r;
                break;
            }
            if (fen <= 0) continue;
            int plan = -1, p0 = -1, m0 = 0, p1 = -1, m1 = 0, type = 0, nb = 0;
            double pt[3] = {x, y, rstate[RS_ALTITUDE]};
            if (!point_digit(bstate[BS_ATTACHE], 0, fen, MAXELT_gen, x, y, pt, &plan, &p0, &m0, &p1, &m1, &type, &nb)) continue;
            // References that point_digit leaves negative are stored as MAXELT_gen, the value used
            // here for no element.
            tri.p0 = p0 < 0 ? MAXELT_gen : p0, tri.m0 = m0;
            tri.p1 = p1 < 0 ? MAXELT_gen : p1, tri.m1 = m1;
            std::memcpy(tri.pt, pt, sizeof pt);
            fini = true;
        }
    }
    if (fini) {
        const int cas = nofo == 707 ? 0 : 1;
        if (presel == MAXELT_gen) {
            appel_executable_casseblocgeom(cas, istate[IS_PLAN_ACTIF], nofo, 707, bloc, modf, tri, 1);
        } else {
            // The list is fixed before the first break, since each break adds new blocks of its
            // own.
            const std::vector<int> blocs = elements_manip_geo(dernier_elt(), 200, MAXELT_gen);
            bool premier = true;
            for (int b : blocs) {
                appel_executable_casseblocgeom(cas, istate[IS_PLAN_ACTIF], nofo, 707, b, modf, tri, premier ? 1 : 0);
                premier = false;
            }
        }
    }
    agt_allumefctm(nofo, 15);
    const int r = fini ? nofo : inter;
    return r == ANNULE ? 0 : r;
}

int cassebloc2ptsgeom(int nofo, int)
{
    // 725 and 726 run as 723 and 724; adding 2 again below gives the number blocvirtuelgeom is
    // called with and must return on success.
    if (nofo == 725 || nofo == 726) nofo -= 2;
    agt_allumefctm(nofo, 2);
    int bloc = MAXELT_gen, modf = 200, etape = 1, inter = 0;
    const int presel = premier_bloc_manip_geo(false);
    if (presel < MAXELT_gen) bloc = presel, etape = nofo == 723 ? 3 : 2;
    bool fini = false;
    while (!inter && !fini) {
        if (etape < 3) {
            if ((inter = etapes_bloc(nofo, 1042, nofo == 723, presel, &etape, &bloc, &modf))) break;
        } else {
            // The cutting block drawn along the two points, its face 0 on their line.
            const int just = istate[IS_CHOIX_224_226], joint = bstate[BS_JOINT_AUTO_BLOC];
            istate[IS_ELEMENT_SUITE] = MAXELT_gen;
            istate[IS_CHOIX_224_226] = 1, bstate[BS_JOINT_AUTO_BLOC] = 0;
            const int r = blocvirtuelgeom(nofo + 2, MAXELT_gen);
            // The two shared settings are restored before the result is tested, so a cancelled
            // drawing does not leave them changed.
            istate[IS_CHOIX_224_226] = just, bstate[BS_JOINT_AUTO_BLOC] = joint;
            if (r != nofo + 2) {
                inter = r;
                break;
            }
            fini = true;
        }
    }
    if (fini) {
        const int coupe = dernier_elt();
        TRIPLET tri;
        init_triplet(&tri);
        tri.p0 = coupe, tri.m0 = encode_modificateur_bloc(0, 0, 0);
        tri.p1 = MAXELT_gen;
        const int cas = nofo == 723 ? 0 : 1;
        std::vector<int> blocs = {bloc};
        if (presel < MAXELT_gen) {
            // Stops just before the cutting block, so it cannot be cut by itself. This must come
            // before the loop below, which adds elements.
            blocs = elements_manip_geo(coupe - 1, 200, MAXELT_gen);
        }
        // The cutting block stays only as the reference of the breaks' records.
        recup_bdd_elt(coupe);
        efface_elt_geo(coupe);
        sup_bdd_elt(coupe);
        for (int b : blocs) appel_executable_casseblocgeom(cas, istate[IS_PLAN_ACTIF], nofo, 710, b, modf, tri, 0);
    }
    agt_allumefctm(nofo, 15);
    const int r = fini ? nofo : inter;
    return r == ANNULE ? 0 : r;
}
