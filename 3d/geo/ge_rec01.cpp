// Rectangle and oblong records: the two-point and three-point forms, their writers and their
// recomputations of the three stored points A, B, C (A -> C -> B -> D counter-clockwise).
#include "ge_rec.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ba_cal.h"
#include "ba_dra.h"
#include "bdd.h"
#include "ge_int.h"
#include "ge_pts.h"

namespace {

// Each writer puts its code in integer slot 1 and its number of point triplets, 2 or 3, in slot 2.
constexpr int NOFO_DEUX_POINTS = 223, NOFO_TROIS_POINTS = 289;

bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }

// A new element, or the old one with its record dropped; 0 or 6.
int prepare_elt(int nouveau, int* elt)
{
    // When no element can be added, *elt becomes MAXELT_gen. When only cre_his fails, *elt keeps
    // the new number, so the caller still has an element to remove.
    if (nouveau) {
        const int n = aj_bdd_elt();
        if (n <= 0) {
            *elt = MAXELT_gen;
            return 6;
        }
        *elt = n;
    } else {
        sup_his(*elt);
    }
    return cre_his(*elt) ? 0 : 6;
}

void attributs(int n, int type, int trait, int couche, int ngda, int groupe, int couleur, int plan)
{
    e_type(type, n);
    e_trait(trait, n);
    e_couche(couche, n);
    e_ngda(ngda, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    e_plan(plan, n);
}

// The error of a point element that gives no point: 158 when it is not there to be used.
int erreur_point(int elt) { return refer_elt(elt) ? 71 : 158; }

// One point of a two-point record by its mode; second: the second point of the record (mode 2
// then designates as mode 6). 0 or the error.
int point_mode(int mode, bool second, int plan, double c1, double c2, TRIPLET t, double* pt)
{
    // A stored reference may carry a sign, so only its magnitude names the element. m0 and m1 are
    // copies because the point functions take them by address.
    const int p0 = std::abs(t.p0), p1 = std::abs(t.p1);
    int m0 = t.m0, m1 = t.m1;
    double car[10] = {0};
    switch (mode) {
    case 0:
    case 1: {
        point_sanselt(1, mode, c1, c2, t.pt, pt);
        // A point of mode 0 or 1 is relative to element p0, whose first three values are added
        // here. With MAXELT_gen as p0, nothing is added.
        if (est_elt(p0) && carac_1elt(1, plan, p0, m0, car) > 0)
            for (int k = 0; k < 3; k++) pt[k] += car[k];
        return 0;
    }
    case 2:
        // A point element that is deleted or gone gives no point rather than a stale one or the
        // origin.
        if (!valid_elt(p0)) return 158;
        if (second) return point_extrem1elt(1, plan, p0, &m0, pt);
        if (carac_1elt(1, plan, p0, m0, car) <= 0) return erreur_point(p0);
        std::memcpy(pt, car, 3 * sizeof(double));
        return 0;
    case 5: return point_inter2elts(1, plan, p0, &m0, p1, &m1, pt);
    case 6: return point_extrem1elt(1, plan, p0, &m0, pt);
    default: return -30003;
    }
}

// The end of both recomputations.
int termine(int e, int r, const double* abc)
{
    // On an error the point table is not written, so abc may arrive here half filled.
    if (r) {
        a_exis(e);
        return r;
    }
    e_tabfca(3, 3, abc, e);
    e_exis(e);
    traitebdddra(e);
    return 0;
}

// The refreshed point of a three-point reference; 0 or the error.
int rafraichit(int plan, TRIPLET* t)
{
    int m0 = t->m0, m1 = t->m1;
    // Two references give an intersection, one gives a point of a single element, and with none
    // t->pt keeps its stored coordinates. The tests need references without sign, which is why
    // exec_rectanglegeom_new takes absolute values first.
    if (t->p0 < MAXELT_gen && t->p1 < MAXELT_gen)
        return point_inter2elts(1, plan, t->p0, &m0, t->p1, &m1, t->pt);
    if (t->p0 < MAXELT_gen) return point_extrem1elt(1, plan, t->p0, &m0, t->pt);
    return 0;
}

}  // namespace

int ecrit_rectanglegeom(int nouveau, int typdef, int type, int trait, int couche, int ngda,
                        int groupe, int couleur, int plan, int balt, double altitude, int p0_1,
                        int p1_1, int p0_2, int p1_2, int elt_val, int m0_1, int m1_1, int m0_2,
                        int m1_2, const double* pt1, const double* pt2, double valeur, int* elt)
{
    if (int r = prepare_elt(nouveau, elt)) return r;
    const int n = *elt;
    // Both a negative number and MAXELT_gen count as no reference; the triplet then keeps what
    // init_triplet gave it.
    auto utile = [](int r) { return r >= 0 && r != MAXELT_gen; };
    if (!all_ent_his(3, n)) return 6;
    e_ent_his(0, typdef, n);
    e_ent_his(1, NOFO_DEUX_POINTS, n);
    e_ent_his(2, 2, n);
    if (!all_tri_his(2, n)) return 6;
    auto triplet = [&](int a, int ma, int b, int mb, const double* pt) {
        TRIPLET t;
        init_triplet(&t);
        if (utile(a)) t.p0 = a, t.m0 = ma;
        if (utile(b)) t.p1 = b, t.m1 = mb;
        std::memcpy(t.pt, pt, sizeof t.pt);
        return t;
    };
    e_tri_his(0, triplet(p0_1, m0_1, p1_1, m1_1, pt1), n);
    e_tri_his(1, triplet(p0_2, m0_2, p1_2, m1_2, pt2), n);
    if (!all_pnt_his(1, n)) return 6;
    e_pnt_his(0, utile(elt_val) ? elt_val : MAXELT_gen, n);
    if (!all_dou_his(6, n)) return 6;
    e_dou_his(0, valeur, n);
    e_dou_his(5, altitude, n);
    if (!all_mod_his(2, n)) return 6;
    e_mod_his(1, balt, n);
    attributs(n, type, trait, couche, ngda, groupe, couleur, plan);
    return 0;
}

int ecrit_rectanglegeom_new(int nouveau, int typdef, int type, int trait, int couche, int ngda,
                            int groupe, int couleur, int plan, int option, TRIPLET t0, TRIPLET t1,
                            TRIPLET t2, double longueur, int* elt)
{
    if (int r = prepare_elt(nouveau, elt)) return r;
    const int n = *elt;
    if (!all_ent_his(3, n)) return 6;
    e_ent_his(0, typdef, n);
    e_ent_his(1, NOFO_TROIS_POINTS, n);
    e_ent_his(2, 3, n);
    if (!all_tri_his(3, n)) return 6;
    e_tri_his(0, t0, n);
    e_tri_his(1, t1, n);
    e_tri_his(2, t2, n);
    if (!all_dou_his(1, n)) return 6;
    e_dou_his(0, longueur, n);
    if (!all_mod_his(2, n)) return 6;
    e_mod_his(1, option, n);
    attributs(n, type, trait, couche, ngda, groupe, couleur, plan);
    return 0;
}

int exec_rectanglegeom(int, int e)
{
    if (!tes_his(e)) return 119;
    const int plan = l_plan(e), type = l_type(e);
    double c1 = 1, c2 = 1;
    lire_coe_pla(plan, &c1, &c2);
    int typdef = 0;
    l_ent_his(0, &typdef, e);
    const bool centre = typdef >= 3700;
    // 3226 gives 26, a first point of mode 2 and a second of mode 6; 3726 gives the same modes,
    // but the first point is then a centre. Anything outside 0 to 99 ends below with -30003.
    const int chiffres = typdef - (centre ? 3700 : 3200);
    const int mode1 = chiffres / 10, mode2 = chiffres % 10;
    TRIPLET t1, t2;
    l_tri_his(0, &t1, e);
    l_tri_his(1, &t2, e);
    int ref = MAXELT_gen, balt = 0;
    double altitude = 0, v = 0;
    l_pnt_his(0, &ref, e);
    l_dou_his(5, &altitude, e);
    l_dou_his(0, &v, e);
    l_mod_his(1, &balt, e);
    ref = std::abs(ref);
    double abc[9] = {0};
    // A reference element overrides the stored value: its direction for type 9, otherwise the
    // distance between two of its points. Clearing balt also leaves the stored altitude out.
    if (ref >= 1 && ref < MAXELT_gen) {
        double car[10] = {0};
        carac_1elt(1, plan, ref, 0, car);
        v = type == 9 ? angle(car[3] - car[0], car[4] - car[1]) : dist_2pts_2d(car, car + 6);
        balt = 0;
    } else if (type == 9) {
        // The stored angle is in degrees, while the one read from an element is already in
        // radians. Other types hold a length and need no conversion.
        v *= piC / 180;
    }
    int r = (chiffres < 0 || chiffres > 99) ? -30003 : point_mode(mode1, false, plan, c1, c2, t1, abc);
    if (!r) r = point_mode(mode2, true, plan, c1, c2, t2, abc + 3);
    if (r) return termine(e, r, abc);
    if (centre)
        for (int k = 0; k < 3; k++) abc[k] = 2 * abc[k] - abc[3 + k];
    abc[2] = abc[5];
    r = rect_oblo(type, v, abc);
    if (r) return termine(e, r, abc);
    // Two points of mode 0 (chiffres 0) ignore the stored altitude and take the height of the
    // second point.
    const double z = balt && chiffres != 0 ? altitude : abc[5];
    abc[2] = abc[5] = abc[8] = z;
    return termine(e, 0, abc);
}

int exec_rectanglegeom_new(int, int e)
{
    if (!tes_his(e)) return 119;
    const int plan = l_plan(e);
    int typdef = 0, option = 0;
    double L = 0;
    l_ent_his(0, &typdef, e);
    l_mod_his(1, &option, e);
    l_dou_his(0, &L, e);
    // The units digit tells where the first length comes from and the tens digit where the height
    // comes from: 4 reads a stored number, 0 measures from the points. 3440 measures the length
    // and reads the height.
    const int w = (typdef - 3400) % 10, h = (typdef - 3400) / 10 % 10;
    TRIPLET t[3];
    for (int i = 0; i < 3; i++) {
        l_tri_his(i, &t[i], e);
        t[i].p0 = std::abs(t[i].p0);
        t[i].p1 = std::abs(t[i].p1);
    }
    // Taken before rafraichit, which may overwrite t[0].pt with the current point of its
    // reference.
    const double z0 = t[0].pt[2];
    double abc[9] = {0};
    int r = rafraichit(plan, &t[0]);
    if (!r) r = rafraichit(plan, &t[1]);
    if (!r && h == 0) r = rafraichit(plan, &t[2]);
    if (r) return termine(e, r, abc);
    const double* p0 = t[0].pt;
    const double* p1 = t[1].pt;
    if (w == 0) L = dist_2pts_2d(p0, p1);
    const double a = angle(p1[0] - p0[0], p1[1] - p0[1]);
    if (std::fabs(L) < tolC) return termine(e, 358, abc);
    const double ca = std::cos(a), sa = std::sin(a);
    const double S[3] = {p0[0], p0[1], p0[2]};
    const double E[3] = {S[0] + L * ca, S[1] + L * sa, S[2]};
    double H;
    if (h == 4) {
        H = t[2].pt[0];
    } else {
        const double seg[6] = {S[0], S[1], S[2], E[0], E[1], E[2]};
        H = pdistd(t[2].pt, seg, 0);
        // The cross product gives the side of the third point. With S (0, 0), E (10, 0) and a
        // third point (3, -4) it is -40, so a distance of 4 becomes H = -4.
        const double cross = (E[0] - S[0]) * (t[2].pt[1] - S[1]) - (E[1] - S[1]) * (t[2].pt[0] - S[0]);
        if (cross < 0) H = -H;
    }
    if (std::fabs(H) < tolC) return termine(e, 359, abc);
    double* A = abc;
    double* B = abc + 3;
    double* C = abc + 6;
    A[0] = S[0];
    A[1] = S[1];
    // Values near zero were refused above, so this means a negative H. The first corner moves to
    // the other side and H turns positive, which keeps the order of the points: H = -4 on S (0,
    // 0), E (10, 0) gives A (0, -4), C (10, -4), B (10, 0).
    if (H < tolC) {
        H = -H;
        A[0] += H * sa;
        A[1] -= H * ca;
    }
    C[0] = A[0] + L * ca;
    C[1] = A[1] + L * sa;
    B[0] = C[0] - H * sa;
    B[1] = C[1] + H * ca;
    const double z = decode_modalt(0, option) ? z0 : p0[2];
    A[2] = B[2] = C[2] = z;
    return termine(e, 0, abc);
}
