// Block creation: the block, point-block and symbol commands over the segment and line dialogues,
// single blocks and chains of blocks, the automatic join of a new block, and the writer and
// replay of the history record every block-like element carries.
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_cmd.h"

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mat.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_ecr.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_seg11.h"
#include "ge_tra.h"
#include "zvob.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Record codes from here up are segments: 1400 plus a two-digit kind, tens for the start and units
// for the end, so 1476 is start kind 7 and end kind 6. Codes below it are openings, edges or
// lines.
constexpr int BASE_SEGMENT = 1400;

// MAXELT_gen serves as "no element" in these calls, and fails this test.
bool valide(int e) { return e >= 0 && e < MAXELT_gen; }

bool est_bloc(int e) { return valide(e) && !fin_elt(e) && l_type(e) == 200; }

// Ends given by offsets from their reference.
bool decale_depart(int k) { return k == 2 || k == 5 || k == 6 || k == 7; }
bool decale_arrivee(int k) { return k == 2 || k == 5 || k == 6; }

// The start and end of the block axis by justification mode (1 left, 2 centred, 3 right).
int debut_axe(int just) { return encode_modificateur_bloc(2, 9, just == 1 ? 1 : just == 3 ? 0 : 4); }
// Left and right swap their last value against debut_axe; centred gives 4 at both ends.
int fin_axe(int just) { return encode_modificateur_bloc(3, 8, just == 1 ? 0 : just == 3 ? 1 : 4); }

// The face flag of block e: false when the face is hidden.
bool face_visible(int e, int face)
{
    int nb = 0;
    unsigned char* bits = nullptr;
    // A block without face data, with null bytes, or with too few entries for this face counts as
    // visible; only a stored 0 hides it.
    return !(lit_adr_bits_faces_matiere_bloc(&nb, &bits, e) && bits && face < nb && bits[face] == 0);
}

// An end whose offset from its reference is zero.
bool sans_decalage(const double* pt) { return std::fabs(pt[0]) + std::fabs(pt[1]) + std::fabs(pt[2]) < tolC; }

// Whether an end of kind digit k joins: offsets only when they are zero.
bool bout_joint(int k, const double* pt, bool depart)
{
    // Start kind 7 joins whatever offset it carries, although decale_depart gives it one; at the
    // arrival, kind 7 has no offset and falls through to true.
    if (depart && k == 7) return true;
    if (k == 2 || k == 5 || k == 6) return sans_decalage(pt);
    return true;
}

// The base segment of a block (6 doubles) from its line or segment record; 0 or the error.
int segment_de_base(int typdef, int e, int H, bool au_point, double longueur, int* just, int R, double* fca)
{
    int r = 0;
    if (typdef == 709) {
        TRIPLET t;
        l_tri_his(0, &t, e);
        if (!lit_points_arete(std::abs(t.p0), 0, fca, fca + 3)) return 158;
        *just = 3;
        return 0;
    }
    double f[9];
    if (typdef < BASE_SEGMENT) {
        if ((r = exec_droitegeom(702, e))) return r;
        lit_fca9(f, -1, e);
        double u[3];
        if (!vect_norme_3d(f, f + 3, u)) return 100;
        // The line gives a point and a direction, the record gives the length: with length 4 the
        // axis runs from -2 to +2 around the point, or from 0 to 4 when au_point is set.
        const double d0 = au_point ? 0 : -longueur / 2, d1 = au_point ? longueur : longueur / 2;
        for (int c = 0; c < 3; c++) fca[c] = f[c] + d0 * u[c], fca[3 + c] = f[c] + d1 * u[c];
        (void)H;
    } else {
        if ((r = exec_segmentgeom(702, e))) return r;
        lit_fca9(f, -1, e);
        std::memcpy(fca, f, 6 * sizeof(double));
    }
    *just = R;
    return 0;
}

// The corners of an opening from its record; 0 or 361 (or the reference point's error).
int coins_ouverture(int typdef, int e, int H, int R, int modf2, const double* d, double* pts)
{
    (void)modf2;
    TRIPLET t0, t1;
    l_tri_his(0, &t0, e);
    const int hote = std::abs(t0.p0);
    double pt[3];
    std::memcpy(pt, t0.pt, sizeof pt);
    int cas = 0;
    if (typdef == 701) {
        cas = H == 7 ? 3 : 0;
        l_tri_his(1, &t1, e);
        const int a = std::abs(t1.p0), b = std::abs(t1.p1);
        int ma = t1.m0, mb = t1.m1;
        // The position comes from the second triplet: the meeting point of two elements, the end
        // of the first one alone, or the stored point when the first is no element.
        if (valide(a) && valide(b)) {
            if (const int r = point_inter2elts(1, l_plan(e), a, &ma, b, &mb, pt)) return r;
        } else if (valide(a)) {
            if (const int r = point_extrem1elt(1, l_plan(e), a, &ma, pt)) return r;
        } else {
            std::memcpy(pt, t1.pt, sizeof pt);
        }
    } else {
        cas = H == 1 || H == 2 ? 0 : H == 3 ? 1 : 2;
    }
    const int ok = calcule_ouverture_complete(R / 10 - 1, cas, typdef == 701 ? 1 : 0, d[1], d[0], d[6],
                                              2 - R % 10, d[2] / 100, d[3], pt, hote, t0.m0, pts);
    return ok ? 0 : 361;
}

}  // namespace

// ---- Commands.

int blocgeom(int nofo, int)
{
    // The flag is raised only while the shared segment dialogue runs and is cleared whatever it
    // returned; otherwise the next plain segment would still find it set.
    istate[IS_MODE_SAISIE_BLOC] = 1;
    const int r = segmentmoni(nofo, MAXELT_gen, 1);
    istate[IS_MODE_SAISIE_BLOC] = 0;
    return r;
}

int blocvirtuelgeom(int nofo, int) { return segmentmoni(nofo, MAXELT_gen, 1); }

int blocmodif(int nofo, int elt)
{
    // The material call reads istate[IS_MATERIAU], so the block's states are loaded first. They
    // are loaded again afterwards so that the block's own values win over whatever the material
    // call set.
    affecte_state_bloc(elt);
    affecte_caracs_materiau(istate[IS_MATERIAU]);
    affecte_state_bloc(elt);
    reaffiche_panels_complets();
    istate[IS_MODE_SAISIE_BLOC] = 1;
    const int r = segmentmoni(nofo, elt, 1);
    istate[IS_MODE_SAISIE_BLOC] = 0;
    return r;
}

int blocptgeom(int nofo, int)
{
    istate[IS_MODE_SAISIE_BLOC] = 1;
    const int r = droitemoni(nofo, MAXELT_gen, 1, 0, 0);
    istate[IS_MODE_SAISIE_BLOC] = 0;
    return r;
}

int blocptmodif(int nofo, int elt)
{
    affecte_state_bloc(elt);
    affecte_caracs_materiau(istate[IS_MATERIAU]);
    affecte_state_bloc(elt);
    reaffiche_panels_complets();
    istate[IS_MODE_SAISIE_BLOC] = 1;
    const int r = droitemoni(nofo, elt, 1, 0, 0);
    istate[IS_MODE_SAISIE_BLOC] = 0;
    return r;
}

int blocsymbolegeom(int nofo, int)
{
    affiche_panel_nofo(nofo);
    istate[IS_MODE_SAISIE_BLOC] = 2;
    const int r = droitemoni(nofo, MAXELT_gen, 2, 0, 0);
    istate[IS_MODE_SAISIE_BLOC] = 0;
    return r;
}

int blocsymbolemodif(int nofo, int elt)
{
    affecte_state_symbole(elt);
    reaffiche_panels_complets();
    istate[IS_MODE_SAISIE_BLOC] = 2;
    const int r = droitemoni(nofo, elt, 2, 0, 0);
    istate[IS_MODE_SAISIE_BLOC] = 0;
    return r;
}

// ---- Creation.

int creation_bloc(int ind, int nofo, int fen, int nbpts, int typdef, int balt, const double* dr, int p0, int p1,
                  int p2, int p3, int m0, int m1, int m2, int m3, double* elt0, double* elt1, double* trnum0,
                  double* trnum1, double alt0, double alt1, int* noelt)
{
    *noelt = MAXELT_gen;
    int r = 0;
    // Spline entry and changes to an existing element go through with the caller's references.
    // Otherwise the buffered points become a chain, which works out its own references; noelt then
    // stays at MAXELT_gen.
    if (istate[IS_ENTREE_SPLINE] == 1 || (valide(ind) && !fin_elt(ind))) {
        r = creation_bloc_unitaire(ind, nofo, fen, typdef, balt, dr, p0, p1, p2, p3, m0, m1, m2, m3, elt0, elt1,
                                   trnum0, trnum1, alt0, alt1, noelt);
    } else {
        std::vector<double> pts(size_t(std::max(nbpts, 0)) * 3);
        for (int i = 0; i < nbpts; i++) ba_lit_tampon_bdd(i, 3, &pts[size_t(3 * i)]);
        r = creation_bloc_chaine(nofo, nbpts, pts.data());
    }
    raz_globales_geometriques_relatives();
    return r;
}

int creation_bloc_chaine(int nofo, int nbp, double* pts)
{
    if (nbp < 2) return 0;
    // With BS_SUITE off, calcul_raccord_automatique does not join on the strength of
    // IS_ELEMENT_SUITE, and joins in the chain depend on BS_JOINT_AUTO_BLOC alone. The setting is
    // put back at the end, on error too.
    const int continu = bstate[BS_SUITE];
    bstate[BS_SUITE] = 0;
    const int just = istate[IS_CHOIX_224_226];
    const int E = fin_axe(just), S = debut_axe(just);
    const int libre = MAXELT_gen;
    double zero[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto direction = [&](int i, double* u) {
        double a[3] = {pts[3 * i], pts[3 * i + 1], 0}, b[3] = {pts[3 * i + 3], pts[3 * i + 4], 0};
        return vect_norme_3d(a, b, u) != 0;
    };
    auto colineaires = [&](int i, int j) {
        double u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
        direction(i, u);
        direction(j, v);
        return std::fabs(u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) > 1 - tolC;
    };
    int F = libre, no = libre;
    double a[3] = {pts[0], pts[1], rstate[RS_ALTITUDE]}, b[3] = {pts[3], pts[4], rstate[RS_ALTITUDE]};
    int r = creation_bloc_unitaire(libre, nofo, 0, 0, 0, zero, libre, libre, libre, libre, 0, 0, 0, 0, a, b, zero,
                                   zero, rstate[RS_ALTITUDE], rstate[RS_ALTITUDE], &F);
    // Block i runs from point i to point i + 1, so five points make four blocks, counting the one
    // made above. An error stops the loop, and the blocks finished before it stay.
    for (int i = 1; i < nbp - 1 && !r; i++) {
        int kind = 0, ps = libre, ms = 0, pe = libre, me = 0;
        // At a bend the start takes kind 7 and refers to the last element created, by its end axis
        // E. A collinear block starts free, with no reference and so no join.
        if (!colineaires(i - 1, i)) kind = 70, ps = dernier_elt(), ms = E;
        if (i == nbp - 2) {
            const double* l = pts + 3 * (nbp - 1);
            const bool ferme = std::hypot(l[0] - pts[0], l[1] - pts[1], l[2] - pts[2]) < tolC;
            // When the last point falls back on the first, the last block also ends on the first
            // block's start axis: kind 70 becomes 76, or 0 becomes 6 after a collinear start.
            if (ferme && !colineaires(i, 0)) kind += 6, pe = F, me = S;
        }
        double c[3] = {pts[3 * i], pts[3 * i + 1], rstate[RS_ALTITUDE]}, d[3] = {pts[3 * i + 3], pts[3 * i + 4], rstate[RS_ALTITUDE]};
        r = creation_bloc_unitaire(libre, nofo, 0, kind, 0, zero, ps, libre, pe, libre, ms, 0, me, 0, c, d, zero,
                                   zero, rstate[RS_ALTITUDE], rstate[RS_ALTITUDE], &no);
        // The second block's automatic join replaced the first by two join elements.
        if (!r && i == 1 && kind / 10 == 7 && bstate[BS_JOINT_AUTO_BLOC]) F += 2;
    }
    // Clears the element to continue from, so that the next block entered does not attach itself
    // to this chain.
    if (!r) istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    bstate[BS_SUITE] = continu;
    return r;
}

int creation_bloc_unitaire(int ind, int nofo, int fen, int typdef, int balt, const double* dr, int p0, int p1,
                           int p2, int p3, int m0, int m1, int m2, int m3, double* elt0, double* elt1,
                           double* trnum0, double* trnum1, double alt0, double alt1, int* noelt)
{
    int r = 0;
    const int libre = MAXELT_gen;
    const bool nouveau = !(valide(ind) && !fin_elt(ind));
    // First number a new element can take; on failure everything from here on is removed, the
    // block and any joins made with it.
    const int premier = dernier_elt() + 1;
    elt0[2] = alt0;
    elt1[2] = alt1;
    const int ka = typdef / 10, kb = typdef % 10;
    if (ka == 4 || kb == 4) calcul_mod_dr(typdef, elt0, elt1, dr, dr + 3, &m0, &m2);
    // For offset kinds x and y are replaced by the offsets, while the z offset is added to the
    // altitude, which must therefore be assigned first.
    if (decale_depart(ka)) elt0[0] = rstate[RS_DECALAGE_DEPART_X], elt0[1] = rstate[RS_DECALAGE_DEPART_Y], elt0[2] += rstate[RS_DECALAGE_DEPART_Z];
    if (decale_arrivee(kb)) elt1[0] = rstate[RS_DECALAGE_ARRIVEE_X], elt1[1] = rstate[RS_DECALAGE_ARRIVEE_Y], elt1[2] += rstate[RS_DECALAGE_ARRIVEE_Z];
    const int code = BASE_SEGMENT + typdef;
    *noelt = libre;
    if (!nouveau) {
        *noelt = ind;
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(fen, ind, 0, 0);
        istate[IS_MODE_TRACE] = 0;
    }
    TRIPLET t0, t1;
    init_triplet(&t0);
    init_triplet(&t1);
    // Only valid references enter the triplets; the others keep what init_triplet gave. p0 and p1
    // serve the start, p2 and p3 the end.
    if (valide(p0)) t0.p0 = p0, t0.m0 = m0;
    if (valide(p1)) t0.p1 = p1, t0.m1 = m1;
    if (valide(p2)) t1.p0 = p2, t1.m0 = m2;
    if (valide(p3)) t1.p1 = p3, t1.m1 = m3;
    std::memcpy(t0.pt, elt0, 3 * sizeof(double));
    std::memcpy(t1.pt, elt1, 3 * sizeof(double));
    // A single width adds 1000 to the justification, 2 becoming 1002; exec_blocgeom then reads the
    // width as a percentage of the axis length.
    const int just = istate[IS_CHOIX_224_226] + (bstate[BS_LARGEUR_BLOC_UNIQUE] ? 1000 : 0);
    const double l0 = bstate[BS_LARGEUR_BLOC_UNIQUE] ? rstate[RS_LARGEUR_BLOC_UNIQUE] : rstate[RS_LARGEUR_BLOC_DEPART], l1 = bstate[BS_LARGEUR_BLOC_UNIQUE] ? rstate[RS_LARGEUR_BLOC_UNIQUE] : rstate[RS_LARGEUR_BLOC_ARRIVEE];
    double ang[4] = {rstate[RS_ANGLE_BLOC_1], rstate[RS_ANGLE_BLOC_2], rstate[RS_ANGLE_BLOC_3], rstate[RS_ANGLE_BLOC_4]};
    r = ecrit_blocgeom(nouveau, code, 200, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE], istate[IS_COULEUR], istate[IS_PLAN_ACTIF],
                       balt, bstate[BS_RHUIS_BLOC], t0, t1, trnum0, trnum1, rstate[RS_ANGLE_DEPART_BLOC], rstate[RS_DECALAGE_BLOC_DEPART], rstate[RS_DECALAGE_BLOC_ARRIVEE], just, l0, l1,
                       rstate[RS_HAUTEUR_BLOC_DEPART], rstate[RS_HAUTEUR_BLOC_ARRIVEE], rstate[RS_LONGUEUR_BLOC], ang, noelt);
    if (!r) r = exec_blocgeom(nofo, *noelt);
    if (!r && nouveau)
        r = calcul_raccord_automatique(typdef, t0.p0, t0.m0, t0.pt, t1.p0, t1.m0, t1.pt, *noelt);
    if (!r) {
        if (nouveau) prep_dmoins(nofo, 150, fen, *noelt);
        else pleltgeo_c(fen, ind, 0, 0);
        istate[IS_MODIF_SUITE] = fin_axe(istate[IS_CHOIX_224_226]);
    } else if (nouveau) {
        supprime_crees_geo(premier);
        *noelt = libre;
    }
    return r;
}

int calcul_raccord_automatique(int typdef, int p0, int m0, double* pt0, int p1, int m1, double* pt1, int noelt)
{
    const int npl = istate[IS_PLAN_ACTIF];
    const int ka = typdef / 10, kb = typdef % 10;
    // The start joins a block that is either the one being continued or met with automatic joins
    // on. The end needs the automatic setting, and a block other than p0, so that one neighbour is
    // not joined at both ends.
    const bool debut = est_bloc(p0) && ((bstate[BS_SUITE] && p0 == istate[IS_ELEMENT_SUITE]) || bstate[BS_JOINT_AUTO_BLOC]) && bout_joint(ka, pt0, true);
    const bool fin = est_bloc(p1) && bstate[BS_JOINT_AUTO_BLOC] && p1 != p0 && bout_joint(kb, pt1, false);
    int r = 0;
    bool joint_debut = false, joint_fin = false;
    if (debut) {
        const bool f2 = face_visible(p0, 2), f3 = face_visible(p0, 3);
        // A neighbour whose faces 2 and 3 are both hidden, or for which trouve_nombre_raccord_l
        // already gives 2, goes through appel_executable_ractgeom; the others go through
        // appel_executable_raclgeom. A nonzero return from either is a failure.
        if ((!f2 && !f3) || trouve_nombre_raccord_l(p0) >= 2) {
            if (appel_executable_ractgeom(0, npl, 705, noelt, encode_modificateur_bloc(2, 9, 0), p0,
                                          encode_modificateur_bloc(0, 0, 0), -2, 0))
                r = 352;
        } else {
            // A single hidden face fixes the modifier by the face still visible: 3 and 9 when 2 is
            // hidden, 2 and 8 when 3 is. With both visible, m0 decides.
            const int mb = !f2   ? encode_modificateur_bloc(3, 9, 0)
                           : !f3 ? encode_modificateur_bloc(2, 8, 0)
                                 : recode_modificateur_bloc_suivant_cas(1, m0);
            if (appel_executable_raclgeom(0, npl, 703, p0, mb, encode_modificateur_bloc(2, 9, 0), noelt, 0, 0, 0,
                                          0, 1, 0))
                r = 353;
        }
        joint_debut = !r;
    }
    if (fin && !r) {
        const bool f2 = face_visible(p1, 2), f3 = face_visible(p1, 3);
        if ((f2 || f3) && trouve_nombre_raccord_l(p1) < 2) {
            const int mb = f2 && f3 ? recode_modificateur_bloc_suivant_cas(1, m1)
                           : f2     ? encode_modificateur_bloc(2, 8, 0)
                                    : encode_modificateur_bloc(3, 9, 0);
            // dernier_elt() stands in for noelt because a start join may have put newer elements
            // in the block's place.
            if (appel_executable_raclgeom(0, npl, 703, dernier_elt(), encode_modificateur_bloc(3, 8, 0), mb, p1, 0,
                                          0, 0, 0, 1, 0))
                r = 355;
        } else if (appel_executable_ractgeom(0, npl, 705, dernier_elt(), encode_modificateur_bloc(3, 8, 0), p1,
                                             encode_modificateur_bloc(0, 0, 0), -2, 0)) {
            r = 354;
        }
        joint_fin = !r;
    }
    if (!r) {
        if (!joint_debut && !joint_fin) pleltgeo_c(0, noelt, 0, 0);
        // After an end join there is nothing left to continue; otherwise the next block can follow
        // on from the last element.
        istate[IS_ELEMENT_SUITE] = joint_fin ? MAXELT_gen : dernier_elt();
    } else if ((r == 354 || r == 355) && joint_debut) {
        // The start join had already changed p0, so when the end join fails the elements from
        // noelt on are removed, and p0 is fetched back and redrawn.
        supprime_crees_geo(noelt);
        recup_bdd_elt(p0);
        e_util(p0);
        pleltgeo_c(0, p0, 0, 0);
    }
    return r;
}

// ---- History record.

int ecrit_blocgeom(int ajoutbdd, int typdef, int itype, int trait, int couche, int niveau, int groupe, int couleur,
                   int nplan, int balt, int icps_rhuis, TRIPLET tri0, TRIPLET tri1, double* trnum0, double* trnum1,
                   double angd, double decald, double decala, int just, double largeurd, double largeura,
                   double hauteurd, double hauteura, double longueur, double* ang, int* noelt)
{
    int r = 0;
    // These three codes have no line or segment record underneath, so their history is allocated
    // and filled here: two triplets, three integers, two doubles. Other codes leave that to the
    // line or segment writer.
    if (typdef == 701 || typdef == 706 || typdef == 709) {
        if (!element_a_ecrire_geo(ajoutbdd, noelt)) return 6;
        const int n = *noelt;
        if (!cre_his(n) || !all_tri_his(2, n) || !all_ent_his(3, n) || !all_dou_his(2, n)) return 8;
        e_tri_his(0, tri0, n);
        e_tri_his(1, tri1, n);
        e_ent_his(0, typdef, n);
        e_ent_his(2, 1, n);
        e_dou_his(0, decald, n);
        e_dou_his(1, decala, n);
        e_plan(nplan, n);
        e_ngda(niveau, n);
        e_trait(trait, n);
        e_couche(couche, n);
        e_groupe(groupe, n);
        e_color(couleur, n);
    } else if (typdef < BASE_SEGMENT) {
        r = ecrit_droitegeom(ajoutbdd, typdef, itype, trait, couche, niveau, groupe, couleur, nplan, balt, tri0.p0,
                             tri0.p1, tri1.p0, tri1.p1, tri0.m0, tri0.m1, tri1.m0, tri1.m1, tri0.pt, tri1.pt, trnum0,
                             angd, 0.0, noelt);
    } else {
        r = ecrit_segmentgeom(ajoutbdd, typdef, itype, trait, couche, niveau, groupe, couleur, nplan, balt, 0.0,
                              0.0, 0.0, 0, 0, tri0.p0, tri0.p1, tri1.p0, tri1.p1, tri0.m0, tri0.m1, tri1.m0, tri1.m1,
                              tri0.pt, tri1.pt, trnum0, trnum1, decald, decala, noelt);
    }
    const int n = *noelt;
    if (r || n <= 0 || n >= MAXELT_gen) return r ? r : 6;
    // Whatever the branch above, the record is widened to three modifiers and eleven doubles.
    // Doubles 0 and 1 are left to the offsets, so the nine block values land in 2 to 10, where
    // exec_blocgeom reads them in the same order.
    if (!rea_mod_his(3, n) || !rea_dou_his(11, n)) return 8;
    e_ent_his(1, 702, n);
    e_mod_his(0, just, n);
    e_mod_his(2, icps_rhuis, n);
    const double d[9] = {largeurd, largeura, hauteurd, hauteura, longueur, ang[0], ang[1], ang[2], ang[3]};
    for (int i = 0; i < 9; i++) e_dou_his(2 + i, d[i], n);
    e_type(itype, n);
    return 0;
}

int exec_blocgeom(int, int e)
{
    if (!tes_his(e)) return 119;
    int typdef = 0, mods[3];
    l_ent_his(0, &typdef, e);
    l_tab_mod_his(0, 3, mods, e);
    const int mod0 = mods[0], mod2 = mods[2];
    // mod 0: thousands the percentage widths, hundreds a point block starting at its point,
    // the rest the justification (openings: kind x 100 + side x 10 + pilot).
    const bool pourcent = mod0 >= 1000;
    const bool au_point = (mod0 / 100) % 10 == 1;
    // Worked values: 721 on an opening gives H 7 and R 21; 102 on a line gives au_point and
    // justification 2; 1002 gives pourcent and justification 2.
    const int H = mod0 / 100, R = mod0 % 100;
    double d[11];
    l_tab_dou_his(0, 11, d, e);
    // d[3] keeps its sign because openings receive it as it is; ordinary blocks take its absolute
    // value further down.
    for (int i : {2, 4, 5, 6}) d[i] = std::fabs(d[i]);
    double pts[24] = {0};
    int r = 0;
    if (typdef == 701 || typdef == 706) {
        r = coins_ouverture(typdef, e, H, R, mod2, d, pts);
    } else {
        double fca[6];
        int just = 0;
        r = segment_de_base(typdef, e, H, au_point, d[6], &just, R, fca);
        if (!r) {
            double l0 = d[2], l1 = std::fabs(d[3]);
            // Both widths become a share of the axis length in plan: length 5 with 10 gives 0.5. A
            // near-zero percentage leaves the two recorded widths in use.
            if (pourcent && d[2] > tolC) l0 = l1 = std::hypot(fca[3] - fca[0], fca[4] - fca[1]) * d[2] / 100;
            double ang[4] = {d[7], d[8], d[9], d[10]};
            r = calcule_bloc(pts, fca, just, d[4], d[5], l0, l1, ang);
        }
    }
    if (r) {
        a_exis(e);
        return r;
    }
    // A replay rewrites the record it made before; a new or reshaped one is made again.
    if (!reecrit_coins_bloc(pts, e)) {
        // pts lives on the stack, so new corners are handed on in a heap copy of 24 doubles.
        auto* coins = static_cast<double*>(mallocC(24 * sizeof(double)));
        if (!coins) {
            a_exis(e);
            return 8;
        }
        std::memcpy(coins, pts, sizeof pts);
        if ((r = ecrit_specifiques_aretes_faces(coins, e))) {
            a_exis(e);
            return r;
        }
    }
    switch (l_type(e)) {
    case 200:
        if (!calcul_bloc_simple_composite(e, mod2)) r = 100;
        break;
    case 201:
        r = calcul_huisserie_symbole_ouverture(201, mod2, e);
        break;
    case 202:
        // Values of mod2 above 1 move up by one for type 202: 2 becomes 3, while 0 and 1 stay.
        r = calcul_huisserie_symbole_ouverture(202, mod2 > 1 ? mod2 + 1 : mod2, e);
        break;
    default:
        break;
    }
    // An error from the switch is still returned, but unlike the earlier failures the element goes
    // through these calls; by then its corners have been written.
    e_util(e);
    e_exis(e);
    traitebdddra(e);
    return r;
}
