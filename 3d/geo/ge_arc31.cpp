// Three-point arcs and circles: the record written through the element buffer, the ordering of
// the three inputs into the solver's constraints, and the re-execution from the record alone.
#include "ge_arc31.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ba_cal.h"
#include "ba_cnv.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_ecr_arc.h"
#include "ge_err.h"
#include "ge_int.h"
#include "ge_pts.h"

namespace {

// Builds an arc or circle from three inputs and keeps enough in its record to build it again.
// ecrit_arc3geom fills the shared element buffer, writes it to the database and sets the
// attributes; exec_arc3geom then works from that buffer, so the element's record must be current
// when it is called. It turns each input into nine doubles with forme_entree, lets find order them
// for trait_cer3, and stores the resulting circle in the element. The three input kinds travel as
// the decimal digits of typdef above BASE.
constexpr int NOFO_EXEC = 234, BASE = 2000, TYPE_OBSTACLE = 1013;

// The class of an input kind for the solver: 1 point, 2 line, 3 circle, 0 none.
int classe(int k)
{
    // Kind 8 has no class here; exec_arc3geom turns it into 0 once its point is computed.
    switch (k) {
    case 0: case 1: case 2: case 5: case 6: case 7: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
    }
}

// Type, layer, group, colour and line style of n; the last failure wins.
int attributs(int n, int type, int couche, int groupe, int couleur, int trait)
{
    int err = 0;
    if (e_type(type, n) < 0) err = ERR_TYPE;
    // A refused layer skips the group, but the colour is still tried after any failure.
    if (e_couche(couche, n) < 0 || e_groupe(groupe, n) < 0) err = ERR_COUCHE;
    if (e_color(couleur, n) < 0 || e_trait(trait, n) < 0) err = ERR_COULEUR;
    return err;
}

bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }

// One input of the record: its point and references as re-execution reads them.
struct ENTREE {
    double R[3] = {0, 0, 0};
    int e1 = 0, e2 = 0, m1 = 0, m2 = 0;
};

ENTREE lit_entree(int i)
{
    ENTREE t;
    // MAXELT_gen fails est_elt, so a reference that is not filled in reads as no element.
    int p0 = MAXELT_gen, p1 = MAXELT_gen;
    l_touthys(i, t.R, &p0, &p1, &t.m1, &t.m2);
    t.e1 = std::abs(p0);
    t.e2 = std::abs(p1);
    return t;
}

struct OBSTACLE3 {
    double rayon = 0, deca = 0, suivi = 0;
    int csuiv = 0, cobs = 0;
};

// The form of input i of kind k into F (nine doubles); 0, or 158 when its element no longer
// gives what the kind needs.
int forme_entree(int k, int i, ENTREE& t, int plan, bool bit, const OBSTACLE3& o, double* F,
                 const double* F1, const double* F2, int d)
{
    // Point kinds set the first three values and leave the other six at zero; cree_cercle fills
    // them later if the solver needs a circle.
    std::memset(F, 0, 9 * sizeof(double));
    switch (k) {
    case 0:
    case 1: {
        double c1 = 0, c2 = 0;
        lire_coe_pla(plan, &c1, &c2);
        point_sanselt(1, k == 1, c1, c2, t.R, F);
        F[2] = t.R[2];
        return 0;
    }
    case 2:
    case 6:
    case 7: {
        // An input of kind 7 is accepted in first place alone.
        if (k == 7 && i != 0) return ERR_REFERENCE_ABSENTE;
        int m = t.m1;
        if (point_extrem1elt(1, plan, t.e1, &m, F)) return ERR_REFERENCE_ABSENTE;
        if (bit) F[2] = t.R[2];
        return 0;
    }
    case 5: {
        int m1 = t.m1, m2 = t.m2;
        if (point_inter2elts(1, plan, t.e1, &m1, t.e2, &m2, F)) return ERR_REFERENCE_ABSENTE;
        if (bit) F[2] = t.R[2];
        return 0;
    }
    case 3:
    case 4:
        // carac_1elt reports failure with zero, the reverse of the point functions above.
        if (!carac_1elt(1, plan, t.e1, t.m1, F)) return ERR_REFERENCE_ABSENTE;
        if (bit) {
            // The altitude goes to both points of a line, and to the third point as well for a
            // circle.
            F[2] = F[5] = t.R[2];
            if (k == 4) F[8] = t.R[2];
        }
        return 0;
    case 8: {
        if (i != 2) return ERR_REFERENCE_ABSENTE;
        if (est_elt(t.e1) && est_elt(t.e2)) {
            int m1 = t.m1, m2 = t.m2;
            if (point_inter2eltsdec(1, plan, 0, t.R, 0, t.R, o.deca * o.csuiv, o.deca * o.cobs, t.e1,
                                    &m1, t.e2, &m2, F))
                return ERR_REFERENCE_ABSENTE;
        } else if (est_elt(t.e1) && litout_elt(t.e1) == 1) {
            l_fca(F);
            // suivi divides the angle below, so a value near zero is refused first.
            if (std::fabs(o.suivi) < tolmC) return ERR_REFERENCE_ABSENTE;
            const double* P = F1;
            const double a = angle(F2[3] - P[0], F2[4] - P[1]);
            const double r = dist_2pts_2d(P, F2);
            // The point lies at distance r from P, turned by pi * r / suivi: r = 10 and suivi = 40
            // give an eighth of a turn. When d is -1 it falls on the opposite side of P. F1 and F2
            // must already be filled, which the input order in exec_arc3geom ensures.
            const double a2 = a + piC * r / o.suivi;
            F[0] = P[0] + r * d * std::cos(a2);
            F[1] = P[1] + r * d * std::sin(a2);
        } else {
            return ERR_REFERENCE_ABSENTE;
        }
        if (bit) F[2] = t.R[2];
        return 0;
    }
    default:
        return ERR_REFERENCE_ABSENTE;
    }
}

}  // namespace

int cree_cercle(double form[9])
{
    // Repeats the point in the second and third triples, so that a point passes for a circle of
    // zero radius.
    for (int i = 3; i < 9; i++) form[i] = form[i % 3];
    return 0;
}

int swap_tout(int which, double form1[9], double form2[9], double form3[9], int* class1,
              int* class2, int* class3, int* side1, int* side2, int* side3)
{
    // Any value of which other than 12 exchanges the second and third inputs. Form, class and side
    // move together, so a side stays with its element.
    double* a = which == 12 ? form1 : form2;
    double* b = which == 12 ? form2 : form3;
    for (int i = 0; i < 9; i++) std::swap(a[i], b[i]);
    std::swap(*(which == 12 ? class1 : class2), *(which == 12 ? class2 : class3));
    std::swap(*(which == 12 ? side1 : side2), *(which == 12 ? side2 : side3));
    return 0;
}

int find(int cas, double form1[9], double form2[9], double form3[9], int* side1, int* side2,
         int* side3, int* solveur, double out1[9], double out2[9], double out3[9])
{
    // The sorting is done on the copies: exec_arc3geom still needs the forms in input order for
    // the altitudes and limits. The sides, however, are written back in sorted order.
    std::memmove(out1, form1, 9 * sizeof(double));
    std::memmove(out2, form2, 9 * sizeof(double));
    std::memmove(out3, form3, 9 * sizeof(double));
    int c1 = classe(cas / 100 % 10), c2 = classe(cas / 10 % 10), c3 = classe(cas % 10);
    int s1 = *side1, s2 = *side2, s3 = *side3;
    // Three points keep their own solver, 111. In any other mix the points become circles: kinds
    // 4, 3, 0 have classes 3, 2, 1, then 3, 2, 3, and sort to solver 233.
    if (100 * c1 + 10 * c2 + c3 != 111) {
        double* o[3] = {out1, out2, out3};
        int* c[3] = {&c1, &c2, &c3};
        for (int i = 0; i < 3; i++)
            if (*c[i] == 1) {
                *c[i] = 3;
                cree_cercle(o[i]);
            }
    }
    // Three conditional exchanges put the classes in ascending order; the strict comparison leaves
    // equal classes in their input order.
    if (c2 < c1) swap_tout(12, out1, out2, out3, &c1, &c2, &c3, &s1, &s2, &s3);
    if (c3 < c2) swap_tout(23, out1, out2, out3, &c1, &c2, &c3, &s1, &s2, &s3);
    if (c2 < c1) swap_tout(12, out1, out2, out3, &c1, &c2, &c3, &s1, &s2, &s3);
    *solveur = 100 * c1 + 10 * c2 + c3;
    *side1 = s1;
    *side2 = s2;
    *side3 = s3;
    return 0;
}

int ecrit_arc3geom(int ajoutbdd, int itype, int typdef, int trait, int couche, int niveau,
                   int groupe, int couleur, int nplan, int isens, int ref1a, int ref1b, int ref2a,
                   int ref2b, int ref3a, int ref3b, int mode1a, int mode1b, int mode2a,
                   int mode2b, int mode3a, int mode3b, int side1, int side2, int side3, int choix,
                   double rayon, double deca, double suivi, int csuiv, int cobs, double point1[3],
                   double point2[3], double point3[3], int bits, int* element)
{
    bool supprime = false;
    if (ajoutbdd) {
        raz_elt();
    } else {
        // The element to rewrite must be readable before its record is touched.
        int err = 0;
        if (!est_elt(*element) || *element > dernier_elt()) return ERR_ECRIT;
        litact_elt(*element, &err);
        if (err) return err;
        sup_his(*element);
        // A result of 1 is remembered so that supprime_elt can be applied again after the rewrite.
        supprime = litact_elt(*element, &err) == 1;
    }
    cree_hys();
    raz_hys();
    int err = 0;
    e_lhys(2, 3, &err);
    if (itype == TYPE_OBSTACLE) {
        // The fourth entry carries the obstacle values; exec_arc3geom looks for it when this count
        // exceeds 3.
        e_lhys(2, 4, &err);
        const double p[3] = {rayon, deca, suivi};
        for (int j = 0; j < 3; j++) e_rhys(3, j, p[j], &err);
        if (!e_modhys(3, 0, csuiv) || !e_modhys(3, 1, cobs)) err = ERR_HYS_E_PT;
    }
    const int refs[6] = {ref1a, ref1b, ref2a, ref2b, ref3a, ref3b};
    const int modes[6] = {mode1a, mode1b, mode2a, mode2b, mode3a, mode3b};
    for (int r = 0; r < 6; r++) {
        // A negative reference means none: neither it nor its mode is written. Index r = 3 goes to
        // entry 1, reference 1.
        if (refs[r] < 0) continue;
        if (!e_poihys(r / 2, r % 2, refs[r]) || !e_modhys(r / 2, r % 2, modes[r]))
            err = ERR_HYS_E_PT;
    }
    e_lhys(0, typdef, &err);
    e_lhys(1, NOFO_EXEC, &err);
    const double* pts[3] = {point1, point2, point3};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) e_rhys(i, j, pts[i][j], &err);
    if (!e_mhys(1, bits)) err = ERR_HYS_E_ENT;
    const int sides[4] = {side1, side2, side3, choix};
    for (int i = 0; i < 4; i++) e_vhys(i, sides[i], &err);
    // Errors met while filling the record stop here, before the database is written.
    if (err) return err;
    e_long(1, nplan, &err);
    e_niveltgdao(niveau);
    if (isens)
        e_senst();
    else
        e_sensh();
    if (err) return err;
    int n = *element;
    if (ajoutbdd) {
        // The number is checked before any attribute: a full table writes nothing.
        n = ajoute_elt();
        if (n <= 0) return n == 0 ? ERR_PLEIN : n;
        *element = n;
    } else {
        if (ecrit_elt(n) != 1) return ERR_ECRIT;
        if (supprime) supprime_elt(n);
    }
    // The attributes are set by number, so the element must already exist.
    return attributs(n, itype, couche, groupe, couleur, trait);
}

int exec_arc3geom(int, int element)
{
    if (!test_hys()) return ERR_PAS_HISTOIRE;
    const int elt = std::abs(element);
    int err = 0, rien = 0;
    int32_t plan = 0, typdef = 0, nbtri = 0;
    l_long(1, &plan, &rien);
    l_lhys(0, &typdef, &err);
    double circle[9] = {0};
    double F[3][9] = {{0}};
    if (!err) {
        ENTREE t[3] = {lit_entree(0), lit_entree(1), lit_entree(2)};
        double v[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; i++) l_vhys(i, &v[i], &rien);
        int side[3] = {(int)v[0], (int)v[1], (int)v[2]};
        const int choix = (int)v[3];
        const int d = l_sens() ? 1 : -1;
        const int bits = l_mhys(1);
        // For typdef 2340 this leaves 340, hence kinds 3, 4 and 0.
        int t3 = typdef - BASE;
        const int k[3] = {t3 / 100 % 10, t3 / 10 % 10, t3 % 10};
        l_lhys(2, &nbtri, &rien);
        OBSTACLE3 o;
        if (nbtri > 3) {
            ENTREE q = lit_entree(3);
            o.rayon = q.R[0], o.deca = q.R[1], o.suivi = q.R[2];
            o.csuiv = l_modhys(3, 0), o.cobs = l_modhys(3, 1);
        }
        // An input whose element no longer gives its point or form fails the element.
        for (int i = 0; i < 3 && !err; i++)
            err = forme_entree(k[i], i, t[i], plan, decode_modalt(i, bits) != 0, o, F[i], F[0],
                               F[1], d);
        // The third form is now a plain point, so 348 becomes 340 and find can class it.
        if (k[2] == 8) t3 -= 8;
        if (!err) {
            double G[3][9], s1[3], s2[3];
            int solveur = 0;
            find(t3, F[0], F[1], F[2], &side[0], &side[1], &side[2], &solveur, G[0], G[1], G[2]);
            err = trait_cer3(solveur, G[0], G[1], G[2], side[0], side[1], side[2], circle, s1, s2);
            // Solvers 111 and 222 give their circle directly; the others leave two candidates, and
            // the recorded choice picks one.
            if (solveur != 111 && solveur != 222) choix_cercle(s1, s2, choix, circle);
        }
        circle[2] = F[0][2];
        circle[5] = F[1][2];
        circle[8] = F[2][2];
        const int type = l_type(elt);
        if (type == 3 || type == TYPE_OBSTACLE) limite_cercle(t3, d, F[0], F[2], circle);
        if (!err) {
            // The first input's altitude goes to the first stored point when d is 1 and to the
            // second when d is -1; the third input takes the other end.
            if (k[0] == 3 || k[0] == 4) circle[d == 1 ? 2 : 5] = F[0][2];
            if (k[2] == 3 || k[2] == 4) circle[d == 1 ? 5 : 2] = F[2][2];
            // The third point gets the mean altitude: ends at 0 and 10 give 5.
            circle[8] = (circle[2] + circle[5]) / 2;
        }
        // Type 6 may have coinciding ends; for other types that is an error.
        if (!err && type != 6 && dist_2pts_3d(circle, circle + 3) < tolmC) err = ERR_ARC;
        if (type == TYPE_OBSTACLE) circle[8] = o.rayon;
    }
    int lu = 0;
    // Reading the inputs may have loaded another element into the buffer, so this one is loaded
    // again before it is changed.
    const bool supprime = litact_elt(elt, &lu) == 1;
    if (lu) return err ? err : lu;
    if (err)
        a_bite();
    else
        e_bite();
    e_fca(circle);
    // The element is written even after a failed computation, with a_bite as its mark, and the
    // earlier error is the one returned.
    if (ecrit_elt(elt) != 1 && !err) err = ERR_ECRIT;
    if (supprime) supprime_elt(elt);
    return err;
}
