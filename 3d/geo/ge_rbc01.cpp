// Search of blocks by their edges and of dimensions by their text box; dimension points scaled
// for a window; a picked lower block corner recoded to the corner above it.
#include "ge_rbc.h"

#include "ba_cal.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_cot.h"
#include "ba_txt.h"
#include "ba_sta.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "bdd.h"
#include "zvacis.h"
#include "zvco.h"
#include "ge_tgt.h"
#include "zvsu.h"
#include "zvogl.h"

#include <cmath>
#include <cstring>

namespace {

// A box has twelve edges, and their numbers 0 to 11 fit in the slot of 15 that decode_bloc takes
// for the edge.
constexpr int NB_ARETES = 12;

// Squared distance in the plane, z left out. It is compared only with other squares, or passed to
// sqrt where a real length is needed.
double d2(const double* a, const double* b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

// Sign of v with a dead band: a value within tolC of zero gives 0, which face_designee reads as a
// face seen edge-on.
int sens(double v)
{
    if (v < -tolC)
        return -1;
    return v > tolC ? 1 : 0;
}

// Face, edge and corner of a modifier: kinds 0 to 3 give the corner at that place of the face's
// list, the others kind + 4.
void decode_bloc(int modif, int* face, int* arete, int* coin)
{
    *face = modif / 100;
    // The two last digits hold kind * 15 + edge. For 437 the face is 4, 37 / 15 gives kind 2 and
    // 37 % 15 gives edge 7.
    const int kind = (modif % 100) / 15;
    *arete = (modif % 100) % 15;
    // Kinds above 3 give 8 or more, beyond the corner numbers 0 to 7, so the corner test of the
    // recoding below turns them away.
    if (kind > 3) {
        *coin = kind + 4;
        return;
    }
    // Starting at -1 means that a face whose list is not filled gives a negative corner, which the
    // caller refuses.
    int c[4] = {-1, -1, -1, -1};
    lit_caracs_face(*face, &c[0], &c[1], &c[2], &c[3]);
    *coin = c[kind];
}

// Face of the edge that the point designates, from the face flags and the side of the point.
int face_designee(int arete, const double* tab, const unsigned char* bfa, const double* point)
{
    int f[2] = {0, 0};
    faces_contenant_arete(arete, &f[0], &f[1]);
    // With a single flagged face the point has no say. With no flag at all, the second test gives
    // f[1]. Below these two tests both faces are flagged.
    if (!bfa[f[1]] && bfa[f[0]])
        return f[0];
    if (!bfa[f[0]])
        return f[1];
    int a = 0, b = 0;
    lit_caracs_arete(arete, &a, &b);
    const double* P = tab + 3 * a;
    const double* Q = tab + 3 * b;
    // Normal to the projected edge PQ; the sign of a dot product with it tells on which side of
    // the edge a point lies.
    const double n[2] = {-(Q[1] - P[1]), Q[0] - P[0]};
    // The side of the point is -1 or 1 and not 0, so a face seen edge-on, whose side is 0, cannot
    // match it.
    const int cote_pt = n[0] * (point[0] - P[0]) + n[1] * (point[1] - P[1]) < tolmC ? -1 : 1;
    int cote_f[2] = {0, 0};
    for (int k = 0; k < 2; k++) {
        int c[4];
        lit_caracs_face(f[k], &c[0], &c[1], &c[2], &c[3]);
        // The first corner off the edge is enough: the side opposite the edge is parallel to it in
        // a box, so both of its corners lie on one side.
        for (int x : c) {
            if (x == a || x == b)
                continue;
            const double* C = tab + 3 * x;
            cote_f[k] = sens(n[0] * (C[0] - P[0]) + n[1] * (C[1] - P[1]));
            break;
        }
    }
    // When both faces project on the point's side, the first one listed for the edge is kept.
    if (cote_f[0] == cote_pt)
        return f[0];
    if (cote_f[1] == cote_pt)
        return f[1];
    // Neither face lies on the point's side. A first face seen edge-on is taken, otherwise the
    // second: sides {0, -1} give f[0], and {-1, 0} give f[1].
    return cote_f[0] != 0 ? f[1] : f[0];
}

}  // namespace

// The block modifier of a pick near the block's edges (plane distances).
__attribute__((visibility("hidden"))) int calcul_modificateur_bloc(int triext, double* tabpts, unsigned char* bfa,
                                                                   double* point, double dmini)
{
    int arete = 0;
    double mini = infiniC;
    for (int k = 0; k < NB_ARETES; k++) {
        int a = 0, b = 0;
        lit_caracs_arete(k, &a, &b);
        double s[6];
        memcpy(s, tabpts + 3 * a, 3 * sizeof(double));
        memcpy(s + 3, tabpts + 3 * b, 3 * sizeof(double));
        // An edge seen end-on shrinks to a point and has no direction, so the distance to its end
        // replaces the distance to a segment.
        const double d = std::sqrt(d2(s, s + 3)) < tolC ? std::sqrt(d2(point, s)) : pdistd(point, s, 1);
        // A later edge must be nearer by more than tolC, so edges at equal distance leave the
        // lowest number and the answer does not hang on rounding.
        if (d < mini - tolC) {
            mini = d;
            arete = k;
        }
    }
    int a = 0, b = 0;
    lit_caracs_arete(arete, &a, &b);
    const double d0 = d2(point, tabpts + 3 * a), d1 = d2(point, tabpts + 3 * b);
    const int proche = d0 < d1 ? 0 : 1;
    // Square of three times the pick distance, to match the squares d0 and d1. With dmini = 2 it
    // is 36, so an end counts as far beyond 6.
    const double loin = 9 * dmini * dmini;
    // triext 0 asks for no corner, 1 gives one only if an end of the edge is within three pick
    // distances, and other values give one in every case.
    const bool coin = triext != 0 && !(triext == 1 && d0 > loin && d1 > loin);
    const int face = face_designee(arete, tabpts, bfa, point);
    // Without a corner the kind is 4 or 5, after the edge's nearer end; equal distances give 5.
    int kind = 4 + proche;
    if (coin) {
        int c[4];
        lit_caracs_face(face, &c[0], &c[1], &c[2], &c[3]);
        double meilleur = 0;
        // Place, in the face's own list, of the corner nearest the point. The first one sets the
        // mark, and a tie keeps the earlier place.
        for (int k = 0; k < 4; k++) {
            const double d = d2(point, tabpts + 3 * c[k]);
            if (k == 0 || d < meilleur) {
                meilleur = d;
                kind = k;
            }
        }
    }
    return encode_modificateur_bloc(face, arete, kind);
}

// The search of a block (member nch of group ind when nch >= 0, block ind itself otherwise).
__attribute__((visibility("hidden"))) int recherche_bloc_ouvert(int proj, int triext, double* point, double dmini,
                                                                int* extre, int nch, int ind)
{
    const bool membre = nch >= 0;
    if (!(membre ? tes_spe_grp(nch, ind) : tes_spe(ind)))
        return 0;
    int nb = 0;
    double* mat = nullptr;
    const int lu = membre ? lit_adr_liste_points_matiere_bloc_grp(&nb, &mat, nch, ind)
                          : lit_adr_liste_points_matiere_bloc(&nb, &mat, ind);
    // Eight corners are read below without another test, so a shorter list must stop here.
    if (!lu || !mat || nb < 8)
        return 0;
    double copie[24];
    double* tab = mat;
    if (proj) {
        // mat is the address of the block's own list and proj_3d writes over its argument, so the
        // projection is done on a copy.
        memcpy(copie, mat, sizeof copie);
        proj_3d(8, copie);
        tab = copie;
    }
    for (int k = 0; k < NB_ARETES; k++) {
        int a = 0, b = 0;
        lit_caracs_arete(k, &a, &b);
        double s[6];
        memcpy(s, tab + 3 * a, 3 * sizeof(double));
        memcpy(s + 3, tab + 3 * b, 3 * sizeof(double));
        // One edge within reach is enough to accept the block. This need not be the nearest one,
        // which is why calcul_modificateur_bloc goes over all twelve again.
        if (!(pdistd(point, s, 1) < dmini))
            continue;
        int nf = 0;
        unsigned char* bfa = nullptr;
        const int ok = membre ? lit_adr_bits_faces_matiere_bloc_grp(&nf, &bfa, nch, ind)
                              : lit_adr_bits_faces_matiere_bloc(&nf, &bfa, ind);
        // Six face flags are needed to choose a face.
        if (!ok || !bfa || nf < 6)
            return 0;
        *extre = calcul_modificateur_bloc(triext, tab, bfa, point, dmini);
        return 1;
    }
    return 0;
}

__attribute__((visibility("hidden"))) int recherche_bloc_glb(int proj, int triext, double* point, double dmini,
                                                             int* extre, int nch, int ind)
{
    return recherche_bloc_ouvert(proj, triext, point, dmini, extre, nch, ind);
}

// The second argument is not used. The member number -1 makes the common search take ind as the
// block itself rather than as a group.
int recherche_bloc(int proj, int, int triext, double* point, double dmini, int* extre, int ind)
{
    return recherche_bloc_glb(proj, triext, point, dmini, extre, -1, ind);
}

int recherche_bloc_grp(int proj, int, int triext, double* point, double dmini, int* extre, int nch, int ind)
{
    // A negative member would be read further down as a search of block ind itself, so it is
    // refused here.
    if (nch < 0)
        return 0;
    return recherche_bloc_glb(proj, triext, point, dmini, extre, nch, ind);
}

// Returns 1 only when the points cannot be used. On 0, *pnt_homot is either pnt itself or a new
// array; the flag then tells the caller to release it with freeC and the same size, nb_pnt * 16.
int modifie_pnt_fct_echelle(int fen, double* pnt, int nb_pnt, double** pnt_homot, int* flag_homot_alloue)
{
    *flag_homot_alloue = 0;
    *pnt_homot = pnt;
    // Points 0 to 5 are needed: the centre and the text box.
    if (!pnt || nb_pnt < 6)
        return 1;
    if (fen < 0 || fen >= NB_FENETRES_STATE)
        return 0;
    const double e = ec[fen];
    // A scale of 0 (a window without one) leaves the points as they are.
    if (std::fabs(e - 1) <= tolC || !(std::fabs(e) > tolC))
        return 0;
    // Sixteen bytes for each point, two doubles. If the allocation fails, the caller gets the
    // unscaled points and still a 0.
    double* copie = static_cast<double*>(mallocC(unsigned(nb_pnt) * 16));
    if (!copie)
        return 0;
    memcpy(copie, pnt, size_t(nb_pnt) * 16);
    *pnt_homot = copie;
    *flag_homot_alloue = 1;
    const double c[2] = {(pnt[0] + pnt[2]) / 2, (pnt[1] + pnt[3]) / 2};
    // Distances from the middle of points 0 and 1 are divided by the scale. With centre (5, 0) and
    // e = 2, a point at (9, 4) goes to (7, 2).
    const double f = 1 / e;
    for (int i = 0; i < nb_pnt; i++) {
        // Points 6 to 8 and those from 11 on keep the coordinates copied above; only 0 to 5, 9 and
        // 10 move.
        if ((i > 5 && i < 9) || i > 10)
            continue;
        copie[2 * i] = c[0] + f * (pnt[2 * i] - c[0]);
        copie[2 * i + 1] = c[1] + f * (pnt[2 * i + 1] - c[1]);
    }
    return 0;
}

int recherche_cote(int fen, int proj, int, int, double* point, double, int* extre, int ind)
{
    *extre = 0;
    double fca[6];
    unsigned char* ent = nullptr;
    int nb_seg = 0, nb_arc = 0, nb_pnt = 0;
    double *seg = nullptr, *arc = nullptr, *pnt = nullptr, *reel = nullptr;
    char(*c80)[80] = nullptr;
    char(*c20)[20] = nullptr;
    if (lit_fca_cote(ind, fca, &ent, &nb_seg, &seg, &nb_arc, &arc, &nb_pnt, &pnt, &reel, &c80, &c20) != 0 || !reel)
        return 0;
    double* ph = nullptr;
    int alloue = 0;
    if (modifie_pnt_fct_echelle(fen, pnt, nb_pnt, &ph, &alloue) != 0)
        return 0;
    const double z = reel[0];
    // Points 3, 4 and 5 are three corners of the text box; the depth they share matters only if
    // they are projected.
    double coins[9] = {ph[6], ph[7], z, ph[8], ph[9], z, ph[10], ph[11], z};
    // The corners have been copied, so the scaled array can go before the tests that may return
    // early.
    if (alloue)
        freeC(ph, unsigned(nb_pnt) * 16);
    const double* A = coins;
    const double* B = coins + 3;
    const double* C = coins + 6;
    int reference = -1;
    if (proj) {
        proj_3d(3, coins);
        // A projection can turn the box over, so the expected sign is taken from the projected
        // corners instead of the fixed -1.
        reference = signe(((A[0] + B[0]) / 2 - A[0]) * (C[1] - A[1]) - ((A[1] + B[1]) / 2 - A[1]) * (C[0] - A[0]));
    }
    // A and B are opposite corners, so the fourth is their sum less C: A (0, 0), B (4, 2) and C
    // (4, 0) give D (0, 2).
    const double D[2] = {A[0] + B[0] - C[0], A[1] + B[1] - C[1]};
    const double* tour[5] = {A, C, B, D, A};
    for (int k = 0; k < 4; k++) {
        const double* u = tour[k];
        const double* v = tour[k + 1];
        const double x = (point[0] - u[0]) * (v[1] - u[1]) - (point[1] - u[1]) * (v[0] - u[0]);
        // The point is inside when it lies on the same side of all four edges. In the box above,
        // (2, 1) against A to C gives 2 * 0 - 1 * 4 = -4, the sign expected.
        if (signe(x) != reference)
            return 0;
    }
    return 1;
}

int recode_modif_bloc_point_dessus_si_confondus(int fen, int nplan, int ind, int* modif, double* ps)
{
    const int t = l_type(ind);
    if (t < 200 || t > 202 || fen < 0 || fen >= NB_FENETRES_STATE)
        return 0;
    int face = 0, arete = 0, coin = 0;
    decode_bloc(*modif, &face, &arete, &coin);
    // Only corners 0 to 3 have one above them. Face 5 is the upper face, and an edge kind has no
    // corner to move.
    if (face == 5 || coin < 0 || coin > 3)
        return 0;
    const int plan = l_plan(ind);
    double bas[3], haut[3];
    if (!lit_point_modif(ind, *modif, bas))
        return 0;
    calcule_repere_fen_forcee_3d(ma[fen], np[fen], plan);
    proj_3d(1, bas);
    // The lower face does not hold the upper corner, so the search for it goes on in the upper
    // face; a side face holds both and stays.
    if (face == 4)
        face = 5;
    // The corner above has the number plus 4, so 2 becomes 6.
    coin += 4;
    int c[4] = {-1, -1, -1, -1};
    lit_caracs_face(face, &c[0], &c[1], &c[2], &c[3]);
    int position = -1;
    for (int k = 0; k < 4 && position < 0; k++)
        if (c[k] == coin)
            position = k;
    if (position < 0)
        return 0;
    // The modifier stores the place of the corner in the face's list, not its number, hence the
    // search just above. The edge number is carried over unchanged.
    const int nouveau = encode_modificateur_bloc(face, arete, position);
    if (!lit_point_modif(ind, nouveau, haut))
        return 0;
    calcule_repere_fen_forcee_3d(ma[fen], np[fen], plan);
    proj_3d(1, haut);
    // Both points are now in the window's frame. The change is made only if the two corners fall
    // on each other there, within tolC.
    if (std::hypot(haut[0] - bas[0], haut[1] - bas[1]) > tolC)
        return 0;
    // haut is already projected for the window, so the point is read afresh and projected in the
    // frame of nplan for the caller.
    calcule_repere_3d(nplan, plan);
    if (!lit_point_modif(ind, nouveau, ps))
        return 0;
    // *modif is written only after this last step, so every refusal above leaves the caller's
    // modifier as it was.
    proj_3d(1, ps);
    *modif = nouveau;
    return 1;
}
