// The work-plane element: its writer with the axes group, and its re-execution from the history.
#include "ge_pla.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "zvco.h"
#include "ge_pts.h"
#include "io_fic.h"

namespace {

// Colour of the axes groups.
int colpla_ill = 2;

constexpr double IDENTITE[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

bool repere_stocke(int typdef) { return typdef >= PLA_REPERE_MIN && typdef <= PLA_REPERE_MAX; }

// Point references of the history: the origin, then the points of a plane by points (or the
// developed plane's second point, or the three axes of a stored frame).
int nb_triplets(int typdef, int frenet_sensdev)
{
    // The last two digits of the definition type are the kind of plane, 10 to 14 for computed
    // planes; the digits above refine how it was defined.
    const int genre = typdef % 100;
    if (genre == 12 || frenet_sensdev != 0)
        return 2;
    // A stored frame keeps its three axes in references 1 to 3.
    if (repere_stocke(typdef) || (genre == 10 && typdef > PLA_POINTS_GARDE))
        return 4;
    return 1;
}

// A reference keeps its elements only when they are elements of the piece.
TRIPLET triplet_plan(int p0, int m0, int p1, int m1, const double* pt)
{
    TRIPLET t;
    init_triplet(&t);
    // Zero, negative numbers and MAXELT_gen leave the reference as init_triplet set it. The
    // modifiers are copied in either case, and a null pt keeps the initial coordinates.
    if (p0 > 0 && p0 < MAXELT_gen)
        t.p0 = p0;
    if (p1 > 0 && p1 < MAXELT_gen)
        t.p1 = p1;
    t.m0 = m0;
    t.m1 = m1;
    if (pt)
        memcpy(t.pt, pt, sizeof t.pt);
    return t;
}

bool historique_plan(int n, int typdef, int nbt, int frenet_sensdev, int pplan, int modf, const TRIPLET* t,
                     const double* ang)
{
    // Everything is sized before anything is written, so a failure returns without a half-filled
    // record.
    if (!cre_his(n) || !all_ent_his(3, n) || !all_dou_his(6, n) || !all_tri_his(nbt, n) || !all_pnt_his(1, n) ||
        !all_mod_his(2, n))
        return false;
    e_ent_his(0, typdef, n);
    e_ent_his(1, 301, n);
    e_ent_his(2, nbt, n);
    // MAXELT_gen stands for no reference plane; lit_historique turns it back into pplan = 0.
    e_pnt_his(0, pplan > 0 && pplan < MAXELT_gen ? pplan : MAXELT_gen, n);
    e_mod_his(0, modf, n);
    // Stored shifted by one: a frenet_sensdev of 1 is read back as pas_frenet_sensdev = 0. The
    // tests on zero in plan_points and coefficients_developpe rely on this.
    e_mod_his(1, frenet_sensdev - 1, n);
    for (int i = 0; i < nbt; ++i)
        e_tri_his(i, t[i], n);
    const int genre = typdef % 100;
    if (genre == 10 || genre == 13 || genre == 14)
        for (int i = 0; i < 3; ++i) {
            // The same three angles fill both halves, because the six values hold two angle
            // conventions, which repere_3points computes separately.
            e_dou_his(i, ang[i], n);
            e_dou_his(i + 3, ang[i], n);
        }
    return true;
}

// ---- Re-execution.

struct CALCUL_PLAN {
    int ind = 0, typdef = 0, typlan = 0, nbt = 0, pplan = 0, npl = 0, modf = 0, pas_frenet_sensdev = 0;
    TRIPLET ref[4];
    double mat[9], ori[3] = {0, 0, 0}, ang[6] = {0, 0, 0, 0, 0, 0}, reel[6] = {0, 0, 0, 0, 0, 0};
    double coef0 = 1.0, coef1 = 1.0;
};

void lit_historique(CALCUL_PLAN& c)
{
    memcpy(c.mat, IDENTITE, sizeof c.mat);
    l_ent_his(0, &c.typdef, c.ind);
    l_ent_his(2, &c.nbt, c.ind);
    // The stored count is limited to the four slots of ref and then to the references really
    // present, so the loops below cannot run past either.
    c.nbt = c.nbt < 0 ? 0 : c.nbt > 4 ? 4 : c.nbt;
    c.nbt = std::min(c.nbt, tes_tri_his(c.ind));
    int p = 0;
    l_pnt_his(0, &p, c.ind);
    c.pplan = std::abs(p) >= MAXELT_gen ? 0 : std::abs(p);
    l_mod_his(0, &c.modf, c.ind);
    l_mod_his(1, &c.pas_frenet_sensdev, c.ind);
    for (int i = 0; i < 4; ++i) {
        // Slots beyond nbt are reset too, so est_element can be asked of any of the four.
        init_triplet(&c.ref[i]);
        if (i < c.nbt) {
            l_tri_his(i, &c.ref[i], c.ind);
            c.ref[i].p0 = std::abs(c.ref[i].p0);
            c.ref[i].p1 = std::abs(c.ref[i].p1);
        }
    }
    for (int i = 0; i < 6; ++i)
        l_dou_his(i, &c.reel[i], c.ind);
    // This default origin stands for the types whose origin calcule_genre does not recompute.
    if (c.nbt > 0)
        memcpy(c.ori, c.ref[0].pt, sizeof c.ori);
}

// Enough as a test because lit_historique has already made p0 positive.
bool est_element(const TRIPLET& t) { return t.p0 < MAXELT_gen; }

// The frame of the reference plane: axes as rows, then its origin.
bool lit_repere_reference(int pplan, double* rep)
{
    int32_t n = 4;
    double t[12];
    // Planes store 14 values: three axes, the origin and two coefficients. Only the first 12 are
    // wanted here, read as four triplets.
    if (!l_tabfca(3, &n, t, pplan) || n != 4)
        return false;
    memcpy(rep, t, sizeof t);
    return true;
}

// Takes origin and axes from the reference plane's frame into the database's.
int vers_reference(CALCUL_PLAN& c, std::initializer_list<int> genres)
{
    // Without a reference plane the frame is already in database coordinates, whatever kinds are
    // admitted.
    if (c.pplan == 0)
        return 0;
    const int t = l_type(c.pplan);
    bool admis = false;
    for (int g : genres)
        admis = admis || g == t;
    double rep[12];
    if (!admis || !lit_repere_reference(c.pplan, rep))
        return PLA_ERR_GENRE;
    // The origin is turned by the reference axes first and only then shifted: with identity axes
    // and a reference origin (0,0,5), (1,2,0) becomes (1,2,5). On a refused kind neither origin
    // nor axes have been touched.
    mat_coo(rep, c.ori, c.ori);
    for (int i = 0; i < 3; ++i)
        c.ori[i] += rep[9 + i];
    mat_pro(rep, c.mat, c.mat);
    return 0;
}

int plan_angles(CALCUL_PLAN& c)
{
    // The hundreds digit of the type selects the rotation order: 2 and 4 have their own, and any
    // other digit falls back on mat_dir1.
    const int typaxe = (c.typdef / 100) % 10;
    for (int i = 0; i < 3; ++i)
        c.ang[i] = c.reel[i] * piC / 180.0;
    if (typaxe == 2)
        mat_dir3(c.ang[0], c.ang[1], c.ang[2], c.mat);
    else if (typaxe == 4)
        mat_dir2(c.ang[0], c.ang[1], c.ang[2], c.mat);
    else
        mat_dir1(c.ang[0], c.ang[1], c.ang[2], c.mat);
    return vers_reference(c, {10, 11, 13, 14});
}

// The frame through three points: Z normal to their plane, X from the first to the second.
int repere_3points(CALCUL_PLAN& c, const double* pts, int typvec)
{
    // modf packs two choices: a magnitude of 2 reverses the normal, a negative sign turns the X
    // axis half a turn. So -2 does both.
    const int sgnz = std::abs(c.modf) == 2 ? -1 : 1;
    const bool invv = c.modf < 0;
    // The frame is worked out twice, once per angle convention: the first set goes to ang[0..2],
    // the second to ang[3..5]. The matrix kept is that of the second pass.
    for (int conv = 1; conv <= 2; ++conv) {
        if (test_colinearite_3d(pts, tolmC))
            return PLA_ERR_ALIGNES;
        double psi = 0, teta = 0, psi2 = 0, teta2 = 0;
        const int r = determinepsiteta_euler(pts, &psi, &teta, &psi2, &teta2, conv, sgnz);
        if (r != 0)
            return r;
        double inv[9], q1[3], q2[3];
        if (conv == 1)
            mat_inv1(psi, teta, 0.0, inv);
        else
            mat_inv3(psi, teta, 0.0, inv);
        mat_coo(inv, pts, q1);
        mat_coo(inv, pts + 3, q2);
        // Once psi and teta are undone the points lie in a plane parallel to XY, so the remaining
        // rotation is simply the plane angle from the first to the second.
        double phi = angle(q2[0] - q1[0], q2[1] - q1[1]);
        // With typvec 1 the second point gives the Y axis, so X is a quarter turn behind it.
        if (typvec == 1)
            phi -= piC / 2.0;
        if (invv)
            phi += piC;
        // Brings the sum back under half a turn: 150 degrees plus the half turn of invv is 330,
        // stored as -30.
        if (phi > piC)
            phi -= 2.0 * piC;
        double* a = c.ang + 3 * (conv - 1);
        a[0] = psi, a[1] = teta, a[2] = phi;
        if (conv == 1)
            mat_dir1(psi, teta, phi, c.mat);
        else
            mat_dir3(psi, teta, phi, c.mat);
    }
    return 0;
}

int plan_points(CALCUL_PLAN& c)
{
    int digit = (c.typdef / 100) % 10;
    int typvec = 0;
    // Digits 5 to 9 mean the same as 0 to 4, with the second point on the Y axis: 7 reads as digit
    // 2 and typvec 1.
    if (digit >= 5) {
        typvec = 1;
        digit -= 5;
    }
    double pts[9];
    for (int i = 0; i < 3; ++i)
        memcpy(pts + 3 * i, c.ref[i + 1].pt, 3 * sizeof(double));
    // 0 keeps the stored points 2 and 3, 1 builds them from the curve at point 1, and 2 takes them
    // from their references. A first point that names no element leaves 0.
    int planpt = 0;
    if (point_triplet(1, 0, c.npl, c.ref[1], pts) != 0)
        return PLA_ERR_POINT1;
    if (est_element(c.ref[1]))
        planpt = 2;
    if (planpt != 0 && c.nbt > 2) {
        if (point_triplet(1, 0, c.npl, c.ref[2], pts + 3) != 0)
            return PLA_ERR_POINT2;
        if (!est_element(c.ref[2]) && c.pas_frenet_sensdev == 0)
            planpt = 1;
    }
    if (planpt != 0 && c.nbt == 2)
        planpt = 1;
    if (planpt == 1) {
        // The first two rows of the Frenet frame at the picked end give points 2 and 3.
        double pt[3], tangente[3], normale[3], rep[9];
        const int e = c.ref[1].p0;
        if (!est_element(c.ref[1]) ||
            frenet_extremite(c.npl, l_type(e), c.ref[1].m0, pt, tangente, normale, rep, e) == 0)
            return PLA_ERR_FRENET;
        for (int i = 0; i < 3; ++i) {
            // Adding the rows to point 1 makes X follow the first row and the plane hold both, so
            // repere_3points can treat the curve like three picked points.
            pts[3 + i] = pts[i] + rep[i];
            pts[6 + i] = pts[i] + rep[3 + i];
        }
    }
    if (planpt == 2) {
        if (digit == 0) {
            memcpy(pts + 6, pts, 3 * sizeof(double));
            // The third point is put straight above the first, at the distance between the first
            // two: (0,0,0) and (3,4,0) give (0,0,5). The plane then holds both points and the
            // reference's Z direction.
            pts[8] += dist_2pts_3d(pts, pts + 3);
        } else if (point_triplet(1, 0, c.npl, c.ref[3], pts + 6) != 0) {
            return PLA_ERR_POINT3;
        }
    }
    if (const int r = repere_3points(c, pts, typvec))
        return r;
    return vers_reference(c, {10, 11, 13, 14});
}

int plan_revolution(CALCUL_PLAN& c)
{
    // Rows are the new axes written in the reference's: X along its Z, Y along its X, Z along its
    // Y. The axis of revolution thus becomes the first axis.
    static const double AXES[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    memcpy(c.mat, AXES, sizeof c.mat);
    const double dz = c.reel[0];
    double rep[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    if (c.pplan != 0 && (l_type(c.pplan) != 10 || !lit_repere_reference(c.pplan, rep)))
        return PLA_ERR_GENRE;
    // The origin computed by calcule_genre is replaced: the plane starts from the reference's
    // origin, or from zero without one.
    memcpy(c.ori, rep + 9, sizeof c.ori);
    c.ori[2] += dz;
    mat_pro(rep, c.mat, c.mat);
    return 0;
}

// The radii of the cone about the reference axis: coef0 at the origin, coef1 one length unit
// further; a second point that cannot be used leaves a cylinder of the origin's radius.
int coefficients_developpe(CALCUL_PLAN& c, int type_ref, const double* p1, bool deuxpts)
{
    if (!deuxpts) {
        c.coef0 = c.coef1 = std::fabs(c.ori[1]);
    } else {
        double dz = 0.0;
        // A reference of kind 11 already has its axis along X, so the radius is |y| and the height
        // x. For kind 10 the axis is Z, and the radius is the distance from it in the XY plane.
        if (type_ref == 11) {
            c.coef0 = std::fabs(c.ori[1]);
            c.coef1 = std::fabs(p1[1]);
            dz = p1[0] - c.ori[0];
        } else {
            c.coef0 = std::hypot(c.ori[0], c.ori[1]);
            c.coef1 = std::hypot(p1[0], p1[1]);
            dz = p1[2] - c.ori[2];
        }
        if (std::fabs(c.coef1 - c.coef0) < tolC) {
            if (std::fabs(dz) > tolC)
                return PLA_ERR_CONE;
        } else if (std::fabs(dz) < tolC) {
            return PLA_ERR_CONE;
        } else {
            // Turns the radius at the second point into the radius one unit along the axis: radii
            // of 2 and 5 at a height difference of 6 give 2 + 3 / 6 = 2.5.
            c.coef1 = c.coef0 + (c.coef1 - c.coef0) / dz;
        }
    }
    // One zero is accepted, being a cone with its tip at that height; two leave no surface to
    // develop.
    if (std::fabs(c.coef0) < tolC && std::fabs(c.coef1) < tolC)
        return PLA_ERR_RAYON_NUL;
    if (c.pas_frenet_sensdev != 0) {
        // The sign of the coefficients carries the sense of development; their magnitude remains
        // the radius.
        c.coef0 = -c.coef0;
        c.coef1 = -c.coef1;
    }
    return 0;
}

// Kind 12: first axis along the reference's revolution axis, radii in the coefficients.
int plan_developpe(CALCUL_PLAN& c)
{
    const int type_ref = c.pplan != 0 ? l_type(c.pplan) : 0;
    double rep[12];
    if ((type_ref != 10 && type_ref != 11) || !lit_repere_reference(c.pplan, rep))
        return PLA_ERR_GENRE;
    const bool place = c.typdef < PLA_ORIGINE_TAPEE;
    double p1[3];
    memcpy(p1, c.ref[1].pt, sizeof p1);
    bool deuxpts = false;
    // A second point counts when it names an element or its coordinates are not all near zero. If
    // it cannot be resolved, the plane falls back on one radius instead of failing.
    if (c.typdef <= PLA_ORIGINE_TAPEE && c.nbt > 1 && point_triplet(1, 0, c.npl, c.ref[1], p1) == 0)
        deuxpts = est_element(c.ref[1]) || std::sqrt(p1[0] * p1[0] + p1[1] * p1[1] + p1[2] * p1[2]) >= tolC;
    // Must come before c.ori is overwritten below, since the radii are measured from the origin as
    // it was given.
    if (const int r = coefficients_developpe(c, type_ref, p1, deuxpts))
        return r;
    double a = 0.0;
    if (place) {
        // The angle about the axis comes from the origin; an origin on the axis has none, so the
        // second point serves, and failing that a stays 0.
        if (norme_2d(c.ori) > tolC)
            a = angle(c.ori[0], c.ori[1]);
        else if (deuxpts && norme_2d(p1) > tolC)
            a = angle(p1[0], p1[1]);
    }
    memcpy(c.mat, IDENTITE, sizeof c.mat);
    if (type_ref == 10) {
        // X runs along the axis, Y points outwards at angle a and Z follows the circle. With a = 0
        // these are the same axes as in plan_revolution.
        const double axes[9] = {0, 0, 1, std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0};
        memcpy(c.mat, axes, sizeof c.mat);
    }
    double decalage[3] = {0, 0, 0};
    if (place) {
        // Only the position along the axis is kept, so the origin lies on the axis itself; the
        // distance from it lives on in the coefficients.
        if (type_ref == 11)
            decalage[0] = c.ori[0];
        else
            decalage[2] = c.ori[2];
    }
    mat_coo(rep, decalage, decalage);
    for (int i = 0; i < 3; ++i)
        c.ori[i] = decalage[i] + rep[9 + i];
    mat_pro(rep, c.mat, c.mat);
    return 0;
}

// View number of an orthogonal plane from its definition type.
int numero_vue(int typdef)
{
    // Type 11313 gives q = 113 and view 3; type 12113 gives q = 121 and view 1.
    const int q = (typdef - 13) / 100;
    return q < 120 ? q - 110 : q - 120;
}

int plan_vue(CALCUL_PLAN& c)
{
    const int vue = numero_vue(c.typdef);
    const double d = piC / 2.0, q = piC / 4.0;
    double a[3] = {0, 0, 0};
    // Views 1 to 4 share the same tilt and are a quarter turn apart. A number outside 1 to 11
    // keeps three zero angles, which are the reference plane's own axes.
    if (vue >= 1 && vue <= 4)
        a[0] = (vue - 1) * d, a[1] = d;
    else if (vue == 5 || vue == 7)
        a[1] = -d;
    else if (vue == 6 || vue == 8)
        a[1] = d;
    else if (vue == 9)
        a[0] = q, a[1] = q;
    else if (vue == 10)
        a[0] = q, a[1] = q, a[2] = -q;
    else if (vue == 11)
        a[0] = d, a[1] = d;
    memcpy(c.ang, a, sizeof a);
    if (vue == 5 || vue == 6)
        mat_dir3(a[0], a[1], a[2], c.mat);
    else
        mat_dir1(a[0], a[1], a[2], c.mat);
    return vers_reference(c, {10});
}

int calcule_genre(CALCUL_PLAN& c)
{
    if (repere_stocke(c.typdef)) {
        // A stored frame needs no computation: its axes are copied from references 1 to 3 and its
        // origin was set by lit_historique. typlan 0 also keeps ecrit_resultat from rewriting the
        // angles.
        c.typlan = 0;
        c.coef0 = c.coef1 = c.reel[0];
        for (int i = 0; i < 3; ++i)
            memcpy(c.mat + 3 * i, c.ref[i + 1].pt, 3 * sizeof(double));
        return 0;
    }
    c.typlan = c.typdef % 100;
    if (c.typlan < 10 || c.typlan > 14)
        return PLA_ERR_GENRE;
    c.npl = c.pplan != 0 ? l_plan(c.pplan) : 0;
    // Types between the two bounds, both included, keep the stored coordinates as origin; the
    // others have it resolved again in the reference's plane.
    if (c.typdef < PLA_ORIGINE_TAPEE || c.typdef > PLA_POINTS_RECALC)
        if (point_triplet(1, 0, c.npl, c.ref[0], c.ori) != 0)
            return PLA_ERR_ORIGINE;
    switch (c.typlan) {
    case 10:
    case 14:
        return c.typdef < PLA_POINTS_GARDE ? plan_angles(c) : plan_points(c);
    case 11:
        return plan_revolution(c);
    case 12:
        return plan_developpe(c);
    default:
        return plan_vue(c);
    }
}

void ecrit_resultat(const CALCUL_PLAN& c)
{
    // A plane already in an up-to-date table changes only its frame: its record alone is
    // entered again.
    const bool seul_repere = tab_pla_a_jour() && valid_elt(c.ind);
    e_exis(c.ind);
    if (c.typlan == 10 || c.typlan == 13)
        for (int i = 0; i < 6; ++i)
            e_dou_his(i, c.ang[i] * 180.0 / piC, c.ind);
    double t[14];
    memcpy(t, c.mat, 9 * sizeof(double));
    memcpy(t + 9, c.ori, 3 * sizeof(double));
    t[12] = c.coef0;
    t[13] = c.coef1;
    // The table has to be written before either update of the plane table runs.
    // lit_repere_reference relies on this layout, axes then origin.
    e_tabfca(1, 14, t, c.ind);
    if (seul_repere)
        maj_pla_repere(c.ind);
    else
        maj_pla();
    const bool table_a_jour = tab_pla_a_jour();
    // The four elements after the plane are its origin point and three axes, which ecrit_plan
    // creates in that order right behind it. The walk stops early at the end of the database.
    for (int e = c.ind + 1; e <= c.ind + 4 && !fin_elt(e); ++e)
        if (valid_elt(e))
            traitebdddra(e);
    // The axes' display records are nothing the plane table holds.
    if (table_a_jour)
        marque_tab_pla_a_jour();
}

}  // namespace

int ecrit_plan(int typdef, int* iplan, int frenet_sensdev, int couche, int p0, int p1, int p2, int p3, int p4,
               int p5, int p6, int p7, int pplan, int modf0, int modf1, int modf2, int modf3, int modf4,
               int modf5, int modf6, int modf7, int modf, const double* ang, const double* ori,
               const double* pt1, const double* pt2, const double* pt3, const char* nomp, int* noelt)
{
    // A number held by no plane element, so that a plane deleted before never gives its number
    // to two planes.
    const int numero = num_plan_libre();
    const int n = numero > 0 ? aj_bdd_elt() : 0;
    // No free plane number and no free element are reported alike, with MAXELT_gen in noelt.
    if (n <= 0) {
        *noelt = MAXELT_gen;
        return PLA_ERR_PLEIN;
    }
    *noelt = n;
    const int nbt = nb_triplets(typdef, frenet_sensdev);
    // All four references are built, but only the first nbt reach the history.
    const TRIPLET t[4] = {triplet_plan(p0, modf0, p1, modf1, ori), triplet_plan(p2, modf2, p3, modf3, pt1),
                          triplet_plan(p4, modf4, p5, modf5, pt2), triplet_plan(p6, modf6, p7, modf7, pt3)};
    static const double ZERO[3] = {0, 0, 0};
    if (!historique_plan(n, typdef, nbt, frenet_sensdev, pplan, modf, t, ang ? ang : ZERO))
        return PLA_ERR_HISTORIQUE;
    *iplan = numero;
    e_plan(numero, n);
    e_snom(nomp ? nomp : "", n);
    e_type(typdef % 100, n);
    e_couche(couche, n);
    // The axes must follow immediately, before another element is created, because ecrit_resultat
    // finds them by number. The frame itself is computed later, by exec_plan.
    return ecrit_groupe_axes(numero, couche, nomp ? nomp : "");
}

int ecrit_groupe_axes(int noplan, int couche, const char* nomp)
{
    static const int MESSAGES[4] = {1051, 1054, 1052, 1053};
    for (int k = 0; k < 4; ++k) {
        const int n = aj_bdd_elt();
        if (n <= 0)
            return PLA_ERR_PLEIN;
        char texte[256], nom[400];
        litmess(MESSAGES[k], 0, texte);
        snprintf(nom, sizeof nom, "%s%s", nomp, texte);
        e_snom(nom, n);
        e_type(k == 0 ? 1 : 5, n);
        e_plan(noplan, n);
        e_couche(couche, n);
        e_color(colpla_ill, n);
        double pts[6] = {0, 0, 0, 0, 0, 0};
        // The first element is the origin point, the next three are unit segments from it. Their
        // coordinates belong to the plane noplan.
        if (k == 0) {
            e_tabfca(3, 1, pts, n);
        } else {
            e_trait(1, n);
            // The second end starts at pts[3], so k = 1, 2, 3 sets its x, y or z: k = 2 gives the
            // segment from (0,0,0) to (0,1,0).
            pts[2 + k] = 1.0;
            e_tabfca(3, 2, pts, n);
        }
    }
    return 0;
}

int exec_plan(int, int ind)
{
    if (!tes_his(ind))
        return PLA_ERR_SANS_HIS;
    CALCUL_PLAN c;
    c.ind = ind;
    lit_historique(c);
    // The computation works on c alone and ecrit_resultat is the only step that stores a frame, so
    // an error leaves the previous table in the element.
    const int ier = calcule_genre(c);
    if (ier != 0) {
        a_exis(ind);
        return ier;
    }
    ecrit_resultat(c);
    return 0;
}
