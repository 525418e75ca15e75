// Block deformation: a block moved, one of its faces pushed along its normal, an edge pushed
// across its face or a side face raised; the target from the cursor, a point or a typed
// distance, the eight new corners, and the block stored with its history removed or rewritten
// to describe its new shape.
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_cmd.h"

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_par.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_rbc.h"
#include "gr_ent.h"
#include "gr_uti.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int MSG_CIBLE = 51, MSG_FACE = 1144, MSG_BLOC = 1031;

// Reads the shared state that deforme_bloc sets before its first question: 1 moves the block, 2
// pushes a face, 3 pushes an edge, 4 raises a side. The target and corner functions below all
// branch on it, so it must be set before any of them is called.
int mode_deformation() { return istate[IS_MODE_DEFORMATION]; }

// A modifier code packs a face in its hundreds and an edge in the rest modulo 15: 317 gives face 3
// and edge 17 % 15 = 2.
int face_de(int m) { return m / 100; }
int arete_de(int m) { return (m % 100) % 15; }

// Null unless the block has at least eight corners, so callers may index 24 doubles once they have
// tested the pointer. The list is borrowed and must not be written through.
const double* coins_bloc(int ind)
{
    int nb = 0;
    double* p = nullptr;
    return lit_adr_liste_points_matiere_bloc(&nb, &p, ind) && p && nb >= 8 ? p : nullptr;
}

double scal(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The plane frame of the picked face oriented from the picked edge (o0, o2, o1, else o0, o3,
// o1); false when neither gives a frame.
bool repere_face_arete(const double* c, int face, int arete, double* mat)
{
    int o[4];
    lit_caracs_face_orientee_arete(face, arete, o);
    // The second try serves a face whose first three chosen corners give no plane, for example
    // when two of them coincide. In the result, mat + 3 serves as the direction across the edge
    // within the face and mat + 6 as the normal.
    return matrice_plan_3pts_3d(c + 3 * o[0], c + 3 * o[2], c + 3 * o[1], mat) ||
           matrice_plan_3pts_3d(c + 3 * o[0], c + 3 * o[3], c + 3 * o[1], mat);
}

// The frame of a plane through four points taken 0 2 1, else 0 3 1, else 1 3 2.
bool repere_quatre(const double* q0, const double* q1, const double* q2, const double* q3, double* mat)
{
    // Three triples are enough for a face reduced to a triangle: with q0 equal to q1 the first two
    // have no plane, but 1 3 2 still does.
    return matrice_plan_3pts_3d(q0, q2, q1, mat) || matrice_plan_3pts_3d(q0, q3, q1, mat) ||
           matrice_plan_3pts_3d(q1, q3, q2, mat);
}

// The meeting of the line dro (two points) with the plane of four points, tried 0 2 1, else
// 0 3 1, else 1 3 2.
bool coupe_quatre(const double* q, const double* dro, double* pt)
{
    return dintp(q, q + 6, q + 3, dro, pt) || dintp(q, q + 9, q + 3, dro, pt) || dintp(q + 3, q + 9, q + 6, dro, pt);
}

// The face f of new corners moved onto the plane of `plan` (four points) along the edges
// perpendicular to it; with `seulement`, only the ends that are corners of that edge. Then the
// face must not have turned over against its old normal n. False when the block cannot take it.
bool pousse_face(double* nv, const double* anciens, int f, const double* plan, const double* n, int seulement)
{
    int sa = -1, sb = -1;
    // Without an edge to restrict to, sa and sb stay at -1 and all four corners of the face are
    // handled.
    if (seulement >= 0) lit_caracs_arete(seulement, &sa, &sb);
    for (int k = 0; k < 4; k++) {
        int cote = 0;
        const int e = arete_perpendiculaire_face(f, k, &cote);
        int a = 0, b = 0;
        lit_caracs_arete(e, &a, &b);
        // cote tells which end of the perpendicular edge lies on the pushed face: sur is the
        // corner that slides, autre the one that stays and anchors the line.
        const int sur = cote ? b : a, autre = cote ? a : b;
        if (seulement >= 0 && sur != sa && sur != sb) continue;
        const double* ps = anciens + 3 * sur;
        const double* po = anciens + 3 * autre;
        // An edge of no length gives no direction to slide along, so its corner keeps the position
        // already in nv.
        if (dist_2pts_3d(ps, po) <= tolC) continue;
        // The line is taken from the old corners, never from nv, so the result does not depend on
        // the order in which corners are moved.
        const double dro[6] = {po[0], po[1], po[2], ps[0], ps[1], ps[2]};
        double pt[3];
        if (!coupe_quatre(plan, dro, pt)) return false;
        const double vieux[3] = {ps[0] - po[0], ps[1] - po[1], ps[2] - po[2]};
        const double neuf[3] = {pt[0] - po[0], pt[1] - po[1], pt[2] - po[2]};
        // The new edge must still point the same way as the old one. With an edge of 20, pushing
        // in by 5 gives 20 * 15 = 300 and passes; pushing in by 25 gives 20 * -5 = -100 and the
        // block is refused before it turns inside out.
        if (scal(vieux, neuf) < tolC) return false;
        std::memcpy(nv + 3 * sur, pt, sizeof pt);
    }
    int q[4];
    lit_caracs_face(f, &q[0], &q[1], &q[2], &q[3]);
    double mat[9];
    if (!repere_quatre(nv + 3 * q[0], nv + 3 * q[1], nv + 3 * q[2], nv + 3 * q[3], mat)) return false;
    return scal(mat + 6, n) >= tolC;
}

// The four corners of face f (12 doubles) of the corner list c.
void face_coins(const double* c, int f, double* q)
{
    // The corners come out in the order of lit_caracs_face; calcule_bloc_deforme relies on this to
    // match its own corner numbers with the points of q.
    int k[4];
    lit_caracs_face(f, &k[0], &k[1], &k[2], &k[3]);
    for (int i = 0; i < 4; i++) std::memcpy(q + 3 * i, c + 3 * k[i], 3 * sizeof(double));
}

// The window point (x, y) on the plane of the face's first three corners as the window sees it.
bool vise_face(int numfen, int ind, int face, double x, double y, double* t)
{
    double q[12];
    if (!lit_points_face(ind, face, q)) return false;
    int err = 0;
    // Result 0 means the corners can be used as they are, 1 that they must first be projected into
    // the window's view; anything else is a failure.
    const int v = validite_projection_fen_forcee(ma[numfen], np[numfen], l_plan(ind), &err);
    if (err || (v != 0 && v != 1)) return false;
    if (v == 1) proj_3d(4, q);
    // In the view the cursor stands for a line along z through (x, y). Its meeting with the face's
    // plane is the aimed point, which is then taken back out of the view if the face was
    // projected.
    const double dro[6] = {x, y, 0, x, y, 1};
    if (!dintp(q, q + 3, q + 6, dro, t)) return false;
    if (v == 1) invproj_3d(1, t);
    return true;
}

// State of the command's dialogue. numques is the current step (1 pick, 2 target, 3 face of the
// edge) and pile the steps to go back to. The loop ends on a non-zero inter, which abandons, or on
// calcul, which deforms. genre says which one of valeur, curseur and point holds the target.
struct SAISIE_DEFORMATION {
    int nofo = 0, numques = 1, inter = 0;
    std::vector<int> pile;
    int bloc = MAXELT_gen, modif = 0;
    bool calcul = false;
    int genre = 0;  // 0 distance, 1 cursor, 2 point
    int fen = 0;
    double valeur = 0, curseur[3] = {0, 0, 0}, point[3] = {0, 0, 0};
};

// The step being left is stacked first, so that RETOUR can come back to it.
void va(SAISIE_DEFORMATION& s, int etape)
{
    s.pile.push_back(s.numques);
    s.numques = etape;
}

// After the pick and after the face of the edge: the typed distance or the target step.
void apres_choix(SAISIE_DEFORMATION& s)
{
    // With the typed-distance option on, the stored distance replaces the target question and the
    // dialogue ends here.
    if (bstate[BS_DEFORMATION_DISTANCE_TAPEE]) {
        s.genre = 0;
        s.valeur = rstate[RS_DISTANCE_DEFORMATION];
        s.calcul = true;
    } else {
        va(s, 2);
    }
}

// Runs the chain once the dialogue is complete: target to segment, segment to corners, corners to
// the stored block, then the optional re-execution. Each stage needs the one before, and a failure
// in the first two leaves the block untouched.
void deforme(SAISIE_DEFORMATION& s)
{
    double seg[6] = {0, 0, 0, 0, 0, 0};
    int ok = 0;
    switch (s.genre) {
    case 0: ok = dist_deformation_bloc(s.bloc, s.modif, s.valeur, seg); break;
    case 1: ok = carac_deformation_bloc(s.fen, s.bloc, s.modif, s.curseur, seg); break;
    default: ok = fixe_deformation_bloc(s.bloc, s.modif, s.point, seg); break;
    }
    double coins[24];
    if (!ok || !calcule_bloc_deforme(s.bloc, s.modif, seg, coins)) return;
    if (!modifie_bloc_deforme(s.bloc, bstate[BS_MODHIS], coins)) return;
    if (bstate[BS_REEXEC_APRES_EDITION]) reexec_simplifiee(s.nofo, s.bloc);
}

}  // namespace

// Fills seg with the modifier's own point P followed by the point T under the cursor; their
// difference is the displacement that calcule_bloc_deforme applies. How the cursor gets its
// missing depth depends on the mode.
int carac_deformation_bloc(int numfen, int ind, int ext, double* p, double* seg)
{
    const double x = p[0], y = p[1];
    double P[3], T[3] = {x, y, 0};
    if (!lit_point_modif(ind, ext, P)) return 0;
    switch (mode_deformation()) {
    case 1:
        T[2] = P[2];
        if (!point_projete_fen_forcee(numfen, l_plan(ind), T, T)) return 0;
        // The projection writes into T itself, so the height of P is put back afterwards and the
        // move stays horizontal.
        T[2] = P[2];
        break;
    case 2:
        // A pushed face travels along its normal, which cannot be read on its own plane; the
        // cursor is therefore aimed at the other face sharing the edge.
        if (!vise_face(numfen, ind, face_de(recode_modificateur_face_meme_arete(ext)), x, y, T)) return 0;
        break;
    case 3:
        if (!vise_face(numfen, ind, face_de(ext), x, y, T)) return 0;
        break;
    default: {
        int err = 0;
        const int v = validite_projection_fen_forcee(ma[numfen], np[numfen], l_plan(ind), &err);
        if (err || (v != 0 && v != 1)) return 0;
        // The cursor takes the view depth of P: P is projected, its z is given to T, and T is
        // brought back to space.
        double q[3] = {P[0], P[1], P[2]};
        if (v == 1) proj_3d(1, q);
        T[2] = q[2];
        if (v == 1) invproj_3d(1, T);
        break;
    }
    }
    std::memcpy(seg, P, sizeof P);
    std::memcpy(seg + 3, T, sizeof T);
    return 1;
}

int fixe_deformation_bloc(int ind, int ext, double* p, double* seg)
{
    double P[3], T[3] = {p[0], p[1], p[2]};
    if (!lit_point_modif(ind, ext, P)) return 0;
    const int mode = mode_deformation();
    if (mode == 2 || mode == 3) {
        double q[12];
        const int face = face_de(mode == 2 ? recode_modificateur_face_meme_arete(ext) : ext);
        if (!lit_points_face(ind, face, q)) return 0;
        // In modes 2 and 3 only x and y of the given point count: the vertical line through it is
        // cut with the face's plane. Modes 1 and 4 take the point as given.
        const double dro[6] = {p[0], p[1], 0, p[0], p[1], 1};
        if (!dintp(q, q + 3, q + 6, dro, T)) return 0;
    } else if (mode != 1 && mode != 4) {
        return 0;
    }
    std::memcpy(seg, P, sizeof P);
    std::memcpy(seg + 3, T, sizeof T);
    return 1;
}

// Turns a signed distance into a segment that starts at the origin, which is enough because only
// the difference of its ends is used later.
int dist_deformation_bloc(int ind, int ext, double dec, double* seg)
{
    const double* c = coins_bloc(ind);
    if (!c) return 0;
    const int f = face_de(ext);
    double v[3] = {0, 0, 0}, mat[9];
    switch (mode_deformation()) {
    case 1: {
        double pts[24];
        affectation_aretes_utiles(f / 2, c, pts);
        // The mean of the four edges running along the axis of face f gives the direction, so a
        // block with unequal edges still moves along one common line.
        for (int k = 0; k < 4; k++)
            for (int i = 0; i < 3; i++) v[i] += (pts[6 * k + 3 + i] - pts[6 * k + i]) / 4;
        const double l = std::sqrt(scal(v, v));
        if (l <= tolC) return 0;
        // Faces 2k and 2k + 1 share an axis and move opposite ways. With a mean edge of (0, 20, 0)
        // and dec = 10, face 3 gives s = 0.5 and a move of (0, 10, 0), face 2 a move of (0, -10,
        // 0).
        const double s = (f % 2 == 0 ? -dec : dec) / l;
        for (double& x : v) x *= s;
        break;
    }
    case 2:
        if (!calcul_matrice_face_bloc(ind, f, mat)) return 0;
        for (int i = 0; i < 3; i++) v[i] = dec * mat[6 + i];
        break;
    case 3:
        if (!repere_face_arete(c, f, arete_de(ext), mat)) return 0;
        for (int i = 0; i < 3; i++) v[i] = -dec * mat[3 + i];
        break;
    case 4: v[2] = dec; break;
    default: return 0;
    }
    seg[0] = seg[1] = seg[2] = 0;
    std::memcpy(seg + 3, v, sizeof v);
    return 1;
}

int calcule_bloc_deforme(int ind, int ext, double* seg, double* pts)
{
    const double* c = coins_bloc(ind);
    if (!c) return 0;
    double nv[24];
    // All changes are made on this copy; pts is written only at the end, so a refused deformation
    // leaves it alone.
    std::memcpy(nv, c, sizeof nv);
    double v[3] = {seg[3] - seg[0], seg[4] - seg[1], seg[5] - seg[2]};
    const int f = face_de(ext), e = arete_de(ext);
    // Blocks have faces 0 to 5; a code of 600 or more stops here, before its face number reaches
    // the lookups.
    if (f < 0 || f > 5) return 0;
    double mat[9];
    switch (mode_deformation()) {
    case 1:
        for (int k = 0; k < 8; k++) nv[3 * k] += v[0], nv[3 * k + 1] += v[1];
        break;
    case 2: {
        if (!calcul_matrice_face_bloc(ind, f, mat)) return 0;
        const double* n = mat + 6;
        // Only the part of the displacement along the normal is kept: with n = (1, 0, 0), v = (5,
        // 3, 0) gives d = 5. The face's plane is shifted by that much and its corners then slide
        // along the side edges to meet it.
        const double d = scal(v, n);
        double q[12];
        face_coins(c, f, q);
        for (int k = 0; k < 4; k++)
            for (int i = 0; i < 3; i++) q[3 * k + i] += d * n[i];
        if (!pousse_face(nv, c, f, q, n, -1)) return 0;
        break;
    }
    case 3: {
        if (!repere_face_arete(c, f, e, mat)) return 0;
        const double d = scal(v, mat + 3);
        double w[3] = {d * mat[3], d * mat[4], d * mat[5]};
        int f1 = 0, f2 = 0;
        lit_caracs_arete_face(e, &f1, &f2);
        // The edge moves within face f, so it is the face g on its other side that tilts. The
        // plane of g is redrawn through the two shifted edge corners and its two unmoved ones.
        const int g = f1 == f ? f2 : f1;
        double mg[9];
        if (!calcul_matrice_face_bloc(ind, g, mg)) return 0;
        int a = 0, b = 0, k[4];
        lit_caracs_arete(e, &a, &b);
        lit_caracs_face(g, &k[0], &k[1], &k[2], &k[3]);
        double q[12];
        face_coins(c, g, q);
        for (int j = 0; j < 4; j++)
            if (k[j] == a || k[j] == b)
                for (int i = 0; i < 3; i++) q[3 * j + i] += w[i];
        // Passing e restricts the push to the two ends of that edge; the far corners of g stay
        // where they were.
        if (!pousse_face(nv, c, g, q, mg + 6, e)) return 0;
        break;
    }
    default: {
        // Each row holds the two top and two bottom corners of one side, raised together so that
        // the side keeps its height. An edge outside the four pairs below, such as 1 or 3, names
        // no side and the call fails.
        static constexpr int LEVES[4][4] = {{7, 6, 3, 2}, {7, 4, 3, 0}, {5, 4, 1, 0}, {6, 5, 2, 1}};
        int rang = -1;
        if (e == 0 || e == 2) rang = 0;
        else if (e == 9 || e == 10) rang = 1;
        else if (e == 4 || e == 6) rang = 2;
        else if (e == 8 || e == 11) rang = 3;
        if (rang < 0) return 0;
        for (int k : LEVES[rang]) nv[3 * k + 2] += v[2];
        break;
    }
    }
    std::memcpy(pts, nv, sizeof nv);
    return 1;
}

int modifie_bloc_deforme(int ind, int histo, double* pts)
{
    // A plain record takes the corners in place; any other is made again, and nothing changes
    // when there is no memory for it.
    if (!reecrit_coins_bloc(pts, ind)) {
        // The block gets its own heap copy, because deforme passes an array that lives only on its
        // stack.
        auto* coins = static_cast<double*>(mallocC(24 * sizeof(double)));
        if (!coins) return 0;
        std::memcpy(coins, pts, 24 * sizeof(double));
        if (ecrit_specifiques_aretes_faces(coins, ind)) return 0;
    }
    // This comes before the test below: once the history is gone, the block takes the traitebdddra
    // path and no new history is written. Mode 4 takes that path even when histories are kept.
    if (!histo || mode_deformation() == 4) sup_his(ind);
    if (!tes_his(ind)) {
        // With a history kept, it is rewritten from the new corners before exec_blocgeom runs;
        // executing the old one would work from the old dimensions.
        traitebdddra(ind);
    } else if (cree_historique_fictif_bloc(ind) == 0) {
        exec_blocgeom(0, ind);
    }
    return 1;
}

int cree_historique_fictif_bloc(int ind)
{
    double hd = 0, hf = 0, ld = 0, lf = 0, lg = 0, ang[4] = {0, 0, 0, 0}, p0[3] = {0, 0, 0}, p1[3] = {0, 0, 0};
    // This test is needed because caracteristiques_bloc returns 0 whether or not it could read
    // corners; without it a history of zero dimensions would be written.
    if (!coins_bloc(ind)) return 119;
    caracteristiques_bloc(ind, &hd, &hf, &ld, &lf, &lg, ang, p0, p1);
    TRIPLET t0, t1;
    init_triplet(&t0);
    init_triplet(&t1);
    std::memcpy(t0.pt, p0, sizeof p0);
    std::memcpy(t1.pt, p1, sizeof p1);
    double zero[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int n = ind;
    return ecrit_blocgeom(0, 1400, l_type(ind), l_trait(ind), l_couche(ind), l_ngda(ind), l_groupe(ind),
                          l_color(ind), l_plan(ind), 1, bstate[BS_RHUIS_BLOC], t0, t1, zero, zero, 0, 0, 0, 3, ld, lf, hd, hf,
                          lg, ang, &n);
}

int deforme_bloc(int nofo, int)
{
    // Any number other than 715, 717 and 718 selects mode 4.
    istate[IS_MODE_DEFORMATION] = nofo == 715 ? 1 : nofo == 717 ? 2 : nofo == 718 ? 3 : 4;
    agt_allumefctm(nofo, 2);
    SAISIE_DEFORMATION s;
    s.nofo = nofo;
    // Inside the switch, continue goes straight to the next question, while break carries a
    // non-zero r to the handling of RETOUR and abandonment at the bottom.
    while (!s.inter && !s.calcul) {
        int r = 0;
        switch (s.numques) {
        case 1: {
            int e = MAXELT_gen, m = 0;
            r = pique_elt_geo(nofo, MSG_BLOC, 152, &e, &m);
            // No step precedes the pick, so RETOUR simply asks again.
            if (r == RETOUR) continue;
            if (r) break;
            if (e < 0 || e >= MAXELT_gen || fin_elt(e) || l_type(e) != 200) continue;
            memorise_state();
            sauv_bdd_dmoins(0, 0);
            s.bloc = bstate[BS_MODHIS] ? trouve_trisaieul_bloc(e) : e;
            // The ancestor walk returns MAXELT_gen when it gives up; the picked block itself is
            // then deformed.
            if (s.bloc < 0 || s.bloc >= MAXELT_gen) s.bloc = e;
            s.modif = m;
            double ps[3];
            recode_modif_bloc_point_dessus_si_confondus(agt_get_fenetre(), istate[IS_PLAN_ACTIF], s.bloc, &s.modif, ps);
            // An edge belongs to two faces, so mode 3 first asks in which one it should move.
            if (istate[IS_MODE_DEFORMATION] == 3) va(s, 3);
            else apres_choix(s);
            continue;
        }
        case 2: {
            PARAM_MIRE mire;
            init_param_mire(&mire);
            mire.t = 214;
            mire.e1[0] = s.bloc, mire.e1[1] = s.modif;
            init_mask_flying_enculator(nofo, 1, 0, -1, 0, 1);
            int fen = 0, nb = 0;
            double x = 0, y = 0, val = 0;
            r = entreedvn(MSG_CIBLE, 0, &mire, &fen, &x, &y, &val, &nb);
            // The mask is removed before r is tested, so that leaving the step early does not keep
            // it on.
            annule_mask_flying_enculator();
            if (r) break;
            // A typed number is a distance. Otherwise the click becomes a point if point_digit
            // finds one resting on at least one element, else plain window coordinates, which need
            // fen to be interpreted.
            if (nb > 0) {
                s.genre = 0, s.valeur = val;
            } else {
                double pt[3] = {0, 0, 0};
                int plan = istate[IS_PLAN_ACTIF], a = -1, ma0 = 0, b = -1, mb = 0, type = 0, nbelt = 0;
                if (point_digit(0, 0, fen, MAXELT_gen, x, y, pt, &plan, &a, &ma0, &b, &mb, &type, &nbelt) &&
                    nbelt > 0) {
                    s.genre = 2;
                    std::memcpy(s.point, pt, sizeof pt);
                } else {
                    s.genre = 1;
                    s.curseur[0] = x, s.curseur[1] = y, s.curseur[2] = 0;
                }
            }
            s.fen = fen;
            s.calcul = true;
            continue;
        }
        default: {
            PARAM_MIRE mire;
            init_param_mire(&mire);
            mire.t = 222;
            mire.e1[0] = s.bloc, mire.e1[1] = s.modif;
            int fen = 0, rep = 0, drapeau = 0;
            double x = 0, y = 0;
            r = quesmire(MSG_FACE, 0, &mire, &fen, &x, &y, &rep, &drapeau);
            if (r) break;
            int m = s.modif;
            // The click handler works on a copy, so s.modif changes only through the recoding
            // below, which switches to the other face of the edge and asks again.
            if (traitement_infos_clic(3, &m, fen) || rep == 2) {
                s.modif = recode_modificateur_face_meme_arete(s.modif);
                continue;
            }
            apres_choix(s);
            continue;
        }
        }
        if (r == RETOUR) {
            if (!s.pile.empty()) {
                s.numques = s.pile.back();
                s.pile.pop_back();
            }
        } else {
            s.inter = r;
        }
    }
    if (s.calcul) deforme(s);
    agt_allumefctm(nofo, 15);
    const int r = s.calcul ? nofo : s.inter;
    return r == ANNULE ? 0 : r;
}
