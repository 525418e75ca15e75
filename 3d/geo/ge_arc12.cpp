// Loops: the dialogue (252 to 255) that takes a radius, a corner and a side, the modifiers of a
// centred loop, the writer of the loop and its limited elements, and the loop re-execution (251).
#include "ge_arc12.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ap_cmd.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_cnv.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_olg.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_err.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

// The three numbers go into the integer slots of the histories: NOFO_EXEC into slot 1 of a loop,
// LIMITE and NOFO_LIMITE into slots 0 and 1 of a limited element.
constexpr int NOFO_EXEC = 251, LIMITE = 3390, NOFO_LIMITE = 244;

// Kept between runs: the radius and the circle it was taken from (-1 typed).
double val1 = 0;
// The starting 0 names no circle for exec_boucle_geom, which follows a reference above 0 and
// otherwise uses the radius stored in the history.
int point_ref = 0;

// MAXELT_gen is also the starting value of element numbers that have not been found, so the upper
// bound is strict.
bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }
// Types 2 and 3 are the line and the circle with ends, 5 and 6 the same two without ends. A
// limited input is replaced by a new limited element when the loop is written.
bool limite(int type) { return type == 2 || type == 3; }
bool droite(int type) { return type == 2 || type == 5; }
bool cercle(int type) { return type == 3 || type == 6; }

// Positive when v points to the left of u: (1,0) with (0,1) gives 1. The side tests below rest on
// this sign.
double croix(const double* u, const double* v) { return u[0] * v[1] - u[1] * v[0]; }

// The unit direction of element form F of that type at P: along a line, or the tangent of a
// circle there; false for another type or a null length.
bool direction(int type, const double* F, const double* P, double* t)
{
    double u[2];
    if (droite(type)) {
        u[0] = F[3] - F[0], u[1] = F[4] - F[1];
    } else if (cercle(type)) {
        // For a circle, u is the vector from the centre (F[6], F[7]) to P, turned a quarter
        // further down to get the tangent.
        u[0] = P[0] - F[6], u[1] = P[1] - F[7];
    } else {
        return false;
    }
    const double l = std::hypot(u[0], u[1]);
    // A line without length or a P at the centre has no direction; leaving here also avoids a
    // division by zero.
    if (l <= tolmC) return false;
    if (droite(type)) {
        t[0] = u[0] / l, t[1] = u[1] / l;
    } else {
        // A quarter turn to the left, so the tangent runs counterclockwise whatever the ends of
        // the arc: a P to the right of the centre gives (0,1). The left of the tangent is thus the
        // inside of the circle.
        t[0] = -u[1] / l, t[1] = u[0] / l;
    }
    return true;
}

// The circle of the radius around P.
void cercle_autour(const double* P, double r, double* D)
{
    // Start and end are the same point, to the right of the centre: P = (10,5) with r = 2 gives
    // (12,5) twice, then the centre (10,5).
    const double d[9] = {P[0] + r, P[1], P[2], P[0] + r, P[1], P[2], P[0], P[1], P[2]};
    std::memcpy(D, d, sizeof d);
}

// Crossings are sought on the unlimited form, so that one beyond the end of a segment or an arc is
// still found.
int type_coupe(int type) { return type == 2 ? 5 : type == 3 ? 6 : type; }

// A failure does not stop the later settings, and the last one is reported: colour or line style
// over layer or group, and those over type.
int attributs(int n, int type, int couche, int groupe, int couleur, int trait)
{
    int err = 0;
    if (e_type(type, n) < 0) err = ERR_TYPE;
    if (e_couche(couche, n) < 0 || e_groupe(groupe, n) < 0) err = ERR_COUCHE;
    if (e_color(couleur, n) < 0 || e_trait(trait, n) < 0) err = ERR_COULEUR;
    return err;
}

// A limited element replacing e (its extremity index), limited by the loop with modifier m.
int ecrit_limite(int e, int m, int index, int loop, int plane, int niveau, int couche, int groupe,
                 int couleur, int trait)
{
    // The new element is prepared as the current one, first emptied, then given an empty history;
    // it has no number until ajoute_elt.
    raz_elt();
    if (!cree_hys()) return ERR_HIS_LIMITE;
    raz_hys();
    int err = 0;
    e_lhys(0, LIMITE, &err);
    e_lhys(1, NOFO_LIMITE, &err);
    e_lhys(2, 1, &err);
    // Place 0 holds the replaced element and place 1 the loop, both with the same modifier; a
    // failure here or in the calls above is answered before a number is taken.
    if (!e_poihys(0, 0, e) || !e_modhys(0, 0, m) || !e_poihys(0, 1, loop) || !e_modhys(0, 1, m) ||
        !e_mhys(0, index))
        err = ERR_HIS_LIMITE;
    e_long(1, plane, &err);
    e_niveltgdao(niveau);
    if (err) return err;
    // The number is checked before any attribute: a full table writes nothing.
    const int n = ajoute_elt();
    if (n <= 0) return ERR_PLEIN;
    // The type is that of the replaced element, so a limited line is followed by a limited line
    // and an arc by an arc.
    return attributs(n, l_type(e), couche, groupe, couleur, trait);
}

}  // namespace

// On entry m1 and m2 are sides, 1 or -1; on success they have become intersection modifiers of
// each element with the circle around the corner. When 1 is returned, m1 may already be replaced
// while m2 still holds its side.
int det_modifieur_boucle2(int* m1, int* m2, int e1, int e2, int plane, double corner[3],
                          double radius)
{
    double A[9] = {0}, B[9] = {0}, D[9];
    if (!carac_1elt(0, plane, e1, 0, A) || !carac_1elt(0, plane, e2, 0, B)) return 1;
    const int ta = type_coupe(l_type(e1)), tb = type_coupe(l_type(e2));
    cercle_autour(corner, radius, D);
    double t1[2], t2[2];
    if (!direction(l_type(e1), A, corner, t1) || !direction(l_type(e2), B, corner, t2)) return 1;
    // Equal sides are both inverted and different ones kept: 1, 1 becomes -1, -1 while 1, -1
    // stays. Both values are taken before the lambda writes through m1, because c2 reads m1 too.
    const int c1 = *m1 == *m2 ? -*m1 : *m1;
    const int c2 = *m1 == *m2 ? -*m2 : *m2;
    // The crossing of F with D on the side c of the other element's direction; its modifier.
    auto modifieur = [&](int t, const double* F, const double* tt, int c, int* m) {
        double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
        int n = 0;
        intersec(t, 6, F, D, p, q, &n);
        // Two crossings are required, one on each side of the corner. An element circle of radius
        // 5 through the corner gives fewer for a loop radius of 10 or more.
        if (n != 2) return false;
        const double v[2] = {p[0] - corner[0], p[1] - corner[1]};
        // Testing p is enough, since q lies on the other side. With the corner at the origin, tt =
        // (0,1) and p = (5,0), the cross product is 5: c = 1 keeps p and c = -1 keeps q.
        const double* garde = signe(croix(v, tt)) == c ? p : q;
        const int r = modif_inter2elts(t, 6, F, D, garde);
        if (!r) return false;
        *m = r;
        return true;
    };
    // The crossings on one element are sorted by the direction of the other: measured against its
    // own line, both would lie on it and show no side.
    if (!modifieur(ta, A, t2, c1, m1)) return 1;
    if (!modifieur(tb, B, t1, c2, m2)) return 1;
    return 0;
}

// Stores the inputs of the loop without computing its shape, which exec_boucle_geom does
// afterwards from this history. Limited elements are added after the loop. An error can come after
// some elements exist, and removing them is left to the caller.
int ecrit_boucle_geom(int, int typdef, int trait, int couche, int niveau, int groupe, int couleur,
                      int plane, int e1, int e2, int reference, int mode1, int mode2,
                      double radius, int modf1, int modf2, int modf3, int modf4, int modf5,
                      int modf6, int* loop)
{
    raz_elt();
    cree_hys();
    raz_hys();
    int err = 0;
    e_lhys(2, 1, &err);
    // A negative element number leaves its place in the history empty.
    if (e1 >= 0 && (!e_poihys(0, 0, e1) || !e_modhys(0, 0, mode1))) err = ERR_HYS_E_PT;
    if (e2 >= 0 && (!e_poihys(0, 1, e2) || !e_modhys(0, 1, mode2))) err = ERR_HYS_E_PT;
    e_lhys(0, typdef, &err);
    e_lhys(1, NOFO_EXEC, &err);
    e_vhys(0, radius, &err);
    // A typed radius has reference -1 and stores none, so re-execution relies on the value in slot
    // 0 alone.
    if (reference >= 0 && !e_phys(0, reference)) return ERR_RAYON_REF;
    // Tangent loops use 3080 to 3083 and centred ones 3090 to 3093, as fin builds them.
    const bool tangente = typdef < 3090;
    // Slots 1 and 2 are the sides read back by exec_boucle_geom as r1 and r2. In a centred loop
    // those are modf3 and modf4, because modf1 and modf2 then carry the intersection modifiers of
    // the limited elements.
    e_vhys(1, tangente ? modf1 : modf3, &err);
    e_vhys(2, tangente ? modf2 : modf4, &err);
    e_vhys(3, modf3, &err);
    e_vhys(4, modf4, &err);
    if (err) return err;
    e_long(1, plane, &err);
    e_niveltgdao(niveau);
    // The number is checked before any attribute: a full table writes nothing.
    const int n = ajoute_elt();
    if (n <= 0) return n == 0 ? ERR_PLEIN : n;
    *loop = n;
    err = attributs(n, 3, couche, groupe, couleur, trait);
    if (err) return err;
    // From here modf1 and modf2 serve the limited elements: end flags for a tangent loop,
    // intersection modifiers for a centred one. The slots above must be filled before this
    // overwrites the sides.
    if (tangente) modf1 = modf3, modf2 = modf4;
    // The last digit tells which inputs are limited: 3083 gives 283 and both are replaced, 3091
    // gives 291 and the first is, 3080 gives 280 and neither is.
    const int v = typdef - 2800;
    const bool premier = v == 281 || v == 283 || v == 291 || v == 293;
    const bool second = v == 282 || v == 283 || v == 292 || v == 293;
    // The limited element keeps the line style of the one it replaces, but takes the layer, group
    // and colour given for the loop.
    if (premier) err = ecrit_limite(e1, modf1, modf5, n, plane, niveau, couche, groupe, couleur, l_trait(e1));
    if (!err && second) err = ecrit_limite(e2, modf2, modf6, n, plane, niveau, couche, groupe, couleur, l_trait(e2));
    return err;
}

namespace {

// The tangent loop C of the radius between A and B at P; the services' answer.
int boucle_tangente(int ta, int tb, const double* A, const double* B, const double* t1,
                    const double* t2, int r1, int r2, int f1, int f2, int k, double radius,
                    double* C)
{
    // Tens stand for the first element and units for the second, 1 for a line and 2 for a circle:
    // a circle then a line is 21. Other types were refused by direction before the call.
    const int cas = (droite(ta) ? 10 : 20) + (droite(tb) ? 1 : 2);
    // The sign changes when one side changes or the elements are exchanged. For t1 = (1,0), t2 =
    // (0,1) and both sides 1, g is -1.
    const int g = -signe(croix(t1, t2)) * r1 * r2;
    int n = 3, err = 0;
    switch (cas) {
    case 11: err = cracc_dr_dr(A, B, 1, g, r1, r2, radius, C, &n); break;
    case 12: err = cracc_dr_cr(A, B, 1, g, r2, k, r1, radius, C, &n); break;
    // The line-circle service is reused with the elements and their sides exchanged; the exchange
    // reverses the cross product, hence -g.
    case 21: err = cracc_dr_cr(B, A, 1, -g, r1, k, r2, radius, C, &n); break;
    case 22: err = cracc_cr_cr(A, B, 1, g, r1, r2, -k, radius, C, &n); break;
    default: return ERR_GENRE;
    }
    if (!err && n == 3) {
        C[8] = 0;
        // The height is that of the end of the element kept in the history flag: index 5 for its
        // end, 2 for its start. With g = 1 the arc starts at the height of A, otherwise at that of
        // B.
        const double za = A[3 * (f1 ? 1 : 0) + 2], zb = B[3 * (f2 ? 1 : 0) + 2];
        C[2] = g == 1 ? za : zb;
        C[5] = g == 1 ? zb : za;
    }
    return err;
}

// The point of F (taken unlimited) at the radius from P on the side r of direction t.
int coupe(int type, const double* F, const double* D, const double* P, const double* t, int r,
          double* X)
{
    const int tu = type_coupe(type);
    double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
    int n = 0;
    const int err = intersec(tu, 6, F, D, p, q, &n);
    if (err) return err;
    // Without a crossing X is not written, and boucle_centree stops on this answer.
    if (n == 0) return 101;
    traite_alt_intersec(n, tu, 6, 0, F, D, p, q);
    const double v[2] = {p[0] - P[0], p[1] - P[1]};
    // One crossing is taken whatever its side. With two, P at the origin, t = (0,1), p = (5,0) and
    // q = (-5,0), the cross product is positive, so r = 1 takes q, on the left of t, and r = -1
    // takes p.
    const double* x = n == 2 && signe(croix(v, t)) == r ? q : p;
    std::memcpy(X, x, 3 * sizeof(double));
    return 0;
}

// The arc has P as centre and ends where its circle cuts the two elements. The end on A is chosen
// by its side of B and the other way round, hence t2, r2 for the first and t1, r1 for the second.
int boucle_centree(int ta, int tb, const double* A, const double* B, const double* P,
                   const double* t1, const double* t2, int r1, int r2, double radius, double* C)
{
    const int g = signe(croix(t1, t2)) * r1 * r2;
    double D[9];
    cercle_autour(P, radius, D);
    int err = coupe(ta, A, D, P, t2, r2, C);
    if (!err) err = coupe(tb, B, D, P, t1, r1, C + 3);
    if (err) return err;
    std::memcpy(C + 6, P, 3 * sizeof(double));
    // The order of the ends decides which of the two arcs between them is meant, so they are
    // exchanged when g is -1.
    if (g == -1)
        for (int i = 0; i < 3; i++) std::swap(C[i], C[3 + i]);
    return 0;
}

}  // namespace

// Works from the history of the current element, so the caller must have loaded the loop, as fin
// does. The inputs are measured again at each run, and the loop is rewritten under its own number.
int exec_boucle_geom(int, int element)
{
    if (!test_hys()) return ERR_PAS_HISTOIRE;
    const int loop = std::abs(element);
    // Failures of the plane and value reads go to rien and are ignored; a missing typdef fails the
    // loop.
    int err = 0, rien = 0;
    int32_t plane = 0, typdef = 0;
    l_long(1, &plane, &rien);
    l_lhys(0, &typdef, &err);
    double radius = 0, C[9] = {0};
    if (!err) {
        double pt[3];
        int p0 = MAXELT_gen, p1 = MAXELT_gen, m1 = 0, m2 = 0;
        l_touthys(0, pt, &p0, &p1, &m1, &m2);
        // The sign of a stored number is dropped. k keeps the stored modifier of the second
        // element, because m2 is later passed by address to point_inter2elts.
        const int e1 = std::abs(p0), e2 = std::abs(p1), k = m2;
        const int R = std::abs(l_phys(0));
        double v[5] = {0};
        // The history must be read in full before litout_elt below, which makes the reference
        // circle the current element.
        for (int i = 0; i < 5; i++) l_vhys(i, &v[i], &rien);
        radius = v[0];
        const int r1 = (int)v[1], r2 = (int)v[2], f1 = (int)v[3], f2 = (int)v[4];
        if (R > 0 && est_elt(R)) {
            // A radius taken from a circle follows it; a circle that is gone fails the loop.
            if (litout_elt(R) == 1) {
                double K[9];
                l_fca(K);
                radius = dist_2pts_2d(K, K + 6);
            } else {
                err = ERR_REFERENCE_ABSENTE;
            }
        }
        double A[9] = {0}, B[9] = {0}, P[3] = {0, 0, 0};
        if (!err && (!carac_1elt(1, plane, e1, m1, A) || !carac_1elt(1, plane, e2, m2, B))) err = ERR_REFERENCE_ABSENTE;
        if (!err) err = point_inter2elts(1, plane, e1, &m1, e2, &m2, P);
        // A radius under tolC is not an error: no shape is computed and the loop is marked by
        // a_bite further down.
        if (!err && radius >= tolC) {
            const int ta = l_type(e1), tb = l_type(e2);
            double t1[2], t2[2];
            if (!direction(ta, A, P, t1) || !direction(tb, B, P, t2))
                err = ERR_GENRE;
            else if (typdef < 3090)
                err = boucle_tangente(ta, tb, A, B, t1, t2, r1, r2, f1, f2, k, radius, C);
            else
                err = boucle_centree(ta, tb, A, B, P, t1, t2, r1, r2, radius, C);
        }
    }
    int lu = 0;
    // The loop is made current again, since other elements were read meanwhile. If litact_elt
    // answers 1, the loop is passed to supprime_elt once written, so the rewriting does not bring
    // it back.
    const bool supprime = litact_elt(loop, &lu) == 1;
    if (lu) return err ? err : lu;
    if (err || radius < tolC)
        a_bite();
    else
        e_bite();
    // The form is written on failure too, so that the loop does not keep the shape of an earlier
    // run.
    e_fca(C);
    if (ecrit_elt(loop) != 1 && !err) err = ERR_ECRIT;
    if (supprime) supprime_elt(loop);
    return err;
}

namespace {

// The dialogue record of one run.
struct DBOUCLE {
    int nofo = 0, cle = 0;
    // numques is the current question: 1 radius, 2 corner, 52 second element, 3 side. tq and iq
    // are the stack of questions to go back to; inter or sortie ends the loop in bouclegeom.
    int numques = 1, tq[10] = {0}, iq = 0, inter = 0, sortie = 0;
    PARAM_MIRE mire;
    int plane = -1, fen = 0;
    int e1 = -1, m1 = 0, e2 = -1, m2 = 0;
    double corner[3] = {0, 0, 0};
    // Sides, end flags (1 for the end), modifiers of a centred loop, and the base of the typdef,
    // raised by 1 and 2 for limited inputs.
    int s1 = 1, s2 = 1, f1 = 0, f2 = 0, M1 = 1, M2 = 1, v = 280;
};

// Remembers the question being left. With ten stored, the dialogue still advances but this one
// cannot be returned to.
void pousse(DBOUCLE& d, int suivante)
{
    if (d.iq < 10) d.tq[d.iq++] = d.numques;
    d.numques = suivante;
}

// With an empty stack the question stays and is asked again. After 1, 2 and 52, going back from
// the side returns to 52.
void depile(DBOUCLE& d)
{
    if (d.iq > 0) d.numques = d.tq[--d.iq];
}

// The answer of an input that is neither 0 nor back ends the dialogue.
bool autre(DBOUCLE& d, int r)
{
    if (r && r != RETOUR) {
        d.inter = r;
        return true;
    }
    return false;
}

// An element that cannot be read gives a form of zeros, not the values of a previous one.
void forme(int e, double* F)
{
    std::memset(F, 0, 9 * sizeof(double));
    if (lit_elt(e)) l_fca(F);
}

// 1 when the corner is nearer to the end of a limited element than to its start.
int fin_pres(int e, const double* P)
{
    if (!limite(l_type(e))) return 0;
    double F[9];
    forme(e, F);
    const double ds = (P[0] - F[0]) * (P[0] - F[0]) + (P[1] - F[1]) * (P[1] - F[1]);
    const double de = (P[0] - F[3]) * (P[0] - F[3]) + (P[1] - F[4]) * (P[1] - F[4]);
    // At equal distances the start wins.
    return de < ds ? 1 : 0;
}

// Both ways to a corner finish here: two elements found at once, or a second one named afterwards.
// The end flags need the final corner and both elements.
void coin_trouve(DBOUCLE& d)
{
    istate[IS_ATTR_COULEUR] = 7;
    istate[IS_ATTR_INTENSITE] = 8;
    init_attribut_tracer();
    plinter_3d(1, d.fen, d.plane, d.corner);
    d.f1 = fin_pres(d.e1, d.corner);
    d.f2 = fin_pres(d.e2, d.corner);
    pousse(d, 3);
}

// Leaving without pousse asks the question again, which is how bad values and picks are handled.
// This is the first question, so going back repeats it as well.
void etape_rayon(DBOUCLE& d)
{
    init_param_mire(&d.mire);
    d.mire.t = 100;
    d.mire.fen = d.plane;
    init_mask_flying_enculator(d.nofo, 1, 1, 0, 0, 1);
    int fen = 0, n = 0;
    double x = 0, y = 0, val = 0;
    const int r = entreedvn(365, 0, &d.mire, &fen, &x, &y, &val, &n);
    annule_mask_flying_enculator();
    if (r == RETOUR || autre(d, r)) return;
    if (n > 0) {
        // A radius too small is refused and the kept one stays.
        if (val < tolmC) return;
        val1 = val;
        // A typed value cuts the link to a circle picked in an earlier run.
        point_ref = -1;
        pousse(d, 2);
        return;
    }
    if (fen <= 0) return;
    double pt[3] = {0, 0, 0};
    int plan = d.plane, a = -1, ma = 0, b = -1, mb = 0, type = 0, count = 0;
    const int trouve = point_digit(0, 1, fen, MAXELT_gen, x, y, pt, &plan, &a, &ma, &b, &mb, &type, &count);
    if (trouve || count != 1 || !est_elt(a) || !cercle(l_type(a))) return;
    double K[9];
    forme(a, K);
    point_ref = a;
    // Number and radius are both kept: the number lets re-execution follow the circle, the radius
    // serves det_modifieur_boucle2 before the loop exists.
    val1 = dist_2pts_2d(K, K + 6);
    pousse(d, 2);
}

void etape_coin(DBOUCLE& d)
{
    init_param_mire(&d.mire);
    d.mire.t = 100;
    d.mire.fen = d.plane;
    init_mask_flying_enculator(d.nofo, 1, 8, 0, 0, 1);
    int fen = 0;
    double x = 0, y = 0;
    const int r = entreed(54, 0, &d.mire, &fen, &x, &y);
    annule_mask_flying_enculator();
    if (r == RETOUR) {
        depile(d);
        return;
    }
    if (autre(d, r) || fen <= 0) return;
    int type = 0, count = 0;
    // Coming back to this question must not leave the elements of the previous corner.
    d.e1 = d.e2 = -1;
    d.m1 = d.m2 = 0;
    const int trouve = point_digit(0, 8, fen, MAXELT_gen, x, y, d.corner, &d.plane, &d.e1, &d.m1,
                                   &d.e2, &d.m2, &type, &count);
    d.fen = fen;
    // A single element leads to question 52; a point found on two elements is already the corner.
    // Anything else repeats the question.
    if (!trouve && count == 1 && est_elt(d.e1)) {
        pousse(d, 52);
    } else if (trouve && count == 2 && est_elt(d.e1) && est_elt(d.e2)) {
        coin_trouve(d);
    }
}

void etape_second(DBOUCLE& d)
{
    init_param_mire(&d.mire);
    d.mire.t = 100;
    init_mask_flying_enculator(d.nofo, 2, 2, 0, 0, 0);
    int fen = 0;
    double x = 0, y = 0;
    const int r = entreed(56, 0, &d.mire, &fen, &x, &y);
    annule_mask_flying_enculator();
    if (r == RETOUR) {
        depile(d);
        return;
    }
    if (autre(d, r) || fen <= 0) return;
    int type = 0, count = 0;
    const int trouve = autre_digit(0, 2, d.fen, MAXELT_gen, x, y, d.corner, &d.plane, &d.e1, &d.m1,
                                   &d.e2, &d.m2, &type, &count);
    // The corner is accepted when a point and both elements are known; otherwise the same question
    // returns.
    if (trouve && count == 2 && est_elt(d.e1) && est_elt(d.e2)) coin_trouve(d);
}

// The side value of element e for the side point S.
int cote(int e, const double* F, const double* P, const double* S)
{
    if (droite(l_type(e))) {
        // 1 when S is on the left of the line, seen from its start to its end, and -1 on the
        // right.
        const double u[2] = {F[3] - F[0], F[4] - F[1]}, w[2] = {S[0] - P[0], S[1] - P[1]};
        return signe(croix(u, w));
    }
    // Outside the circle gives -1, inside or on it 1: with a radius of 5, an S at 8 from the
    // centre gives -1. This agrees with the line case, the inside being the left of the
    // counterclockwise tangent.
    return dist_2pts_2d(S, F + 6) > dist_2pts_2d(F, F + 6) ? -1 : 1;
}

void etape_cote(DBOUCLE& d, bool centree)
{
    init_param_mire(&d.mire);
    double A[9], B[9];
    forme(d.e1, A);
    forme(d.e2, B);
    d.mire.t = 100;
    d.mire.fen = d.plane;
    std::memcpy(d.mire.e1, A, sizeof A);
    std::memcpy(d.mire.e2, B, sizeof B);
    init_mask_flying_enculator(d.nofo, 1, 4, 0, 0, 1);
    int fen = 0;
    double x = 0, y = 0;
    const int r = entreed(51, 0, &d.mire, &fen, &x, &y);
    annule_mask_flying_enculator();
    if (r == RETOUR) {
        depile(d);
        return;
    }
    if (autre(d, r) || fen <= 0) return;
    double S[3] = {0, 0, 0};
    int plan = d.plane, a = -1, ma = 0, b = -1, mb = 0, type = 0, count = 0;
    const int trouve = point_digit(0, 4, d.fen, MAXELT_gen, x, y, S, &plan, &a, &ma, &b, &mb, &type, &count);
    // The side must be a free point; one that falls on an element is refused and asked again.
    if (!trouve || count != 0) return;
    d.s1 = cote(d.e1, A, d.corner, S);
    d.s2 = cote(d.e2, B, d.corner, S);
    // 281 for a limited first element, 282 for the second, 283 for both.
    d.v = 280 + (limite(l_type(d.e1)) ? 1 : 0) + (limite(l_type(d.e2)) ? 2 : 0);
    if (centree) {
        // The sides go in inverted, as fin also stores them for a centred loop, and come out as
        // intersection modifiers.
        d.M1 = -d.s1;
        d.M2 = -d.s2;
        det_modifieur_boucle2(&d.M1, &d.M2, d.e1, d.e2, d.plane, d.corner, val1);
    }
    d.sortie = 1;
}

// Writes and computes the loop; on failure what it added is taken back and the replaced
// elements are given back.
void fin(DBOUCLE& d, bool centree)
{
    const int typdef = (centree ? 2810 : 2800) + d.v;
    const int niveau = d.fen >= 1 && nn ? nn[d.fen] : 0;
    // Numbers from this one on belong to this run; supprime_crees_geo takes them back, including
    // those of a writing that stopped halfway.
    const int premier = dernier_elt() + 1;
    int loop = MAXELT_gen;
    // The order is that of modf1 to modf6 in ecrit_boucle_geom: sides then end flags for a tangent
    // loop, modifiers then inverted sides for a centred one, and the extremities last.
    const int m[6] = {centree ? d.M1 : d.s1, centree ? d.M2 : d.s2, centree ? -d.s1 : d.f1,
                      centree ? -d.s2 : d.f2, d.f1, d.f2};
    int err = ecrit_boucle_geom(1, typdef, l_trait(d.e1), istate[IS_COUCHE], niveau, istate[IS_GROUPE],
                                l_color(d.e1), d.plane, d.e1, d.e2, point_ref, d.m1, d.m2, val1,
                                m[0], m[1], m[2], m[3], m[4], m[5], &loop);
    const int remplaces[2] = {limite(l_type(d.e1)) ? d.e1 : -1, limite(l_type(d.e2)) ? d.e2 : -1};
    bool ecrit = false;
    if (!err) {
        ecrit = true;
        const int garde = istate[IS_MODE_TRACE];
        // The mode applies just to the drawing of the replaced elements and is put back before
        // anything else is drawn.
        istate[IS_MODE_TRACE] = -4;
        for (int e : remplaces)
            if (e >= 0) pleltgeo_c(d.fen, e, 1, 0);
        istate[IS_MODE_TRACE] = garde;
        // exec_boucle_geom reads the history of the current element, so the loop is loaded first.
        lit_elt(loop);
        err = exec_boucle_geom(d.nofo, loop);
        // The limited elements follow the loop and are cut by it, so they are computed after it,
        // and the first error stops the walk.
        for (int e = loop + 1; !err && !fin_elt(e); e++) err = exec_lim_elt(d.nofo, e);
    }
    if (!err) {
        prep_dmoins(d.nofo, 153, d.fen, loop);
        for (int e = loop; !fin_elt(e); e++) pleltgeo_c(d.fen, e, 0, 0);
        return;
    }
    // The replaced elements come back as they were stored (not rewritten through the buffer).
    if (ecrit)
        for (int e : remplaces)
            if (e >= 0 && !valid_elt(e)) {
                recup_bdd_elt(e);
                traitebdddra(e);
                pleltgeo_c(d.fen, e, 1, 0);
            }
    supprime_crees_geo(premier);
    affiche_erreur_geo(err);
}

}  // namespace

// 252 and 254 begin with the radius, 253 and 255 with the corner and the kept radius. A finished
// run returns 253 or 255, the entry that reuses the radius; an interrupted one returns the answer
// that ended it and writes nothing.
int bouclegeom(int nofo, int)
{
    DBOUCLE d;
    d.nofo = nofo;
    const bool centree = nofo == 254 || nofo == 255;
    d.cle = centree ? 254 : 252;
    allumefctm(d.cle, istate[IS_COULEUR_FONCTION]);
    if (nofo == 253 || nofo == 255) {
        // The radius is put on the stack although it was not asked, so that going back from the
        // corner reaches it.
        d.tq[d.iq++] = 1;
        d.numques = 2;
    }
    while (!d.inter && !d.sortie) {
        switch (d.numques) {
        case 1: etape_rayon(d); break;
        case 2: etape_coin(d); break;
        case 52: etape_second(d); break;
        default: etape_cote(d, centree); break;
        }
    }
    allumefctm(d.cle, 15);
    if (d.inter) return d.inter;
    fin(d, centree);
    return centree ? 255 : 253;
}
