// The infinite line's history record: its writer, its re-execution (code 210) and the relative
// offset of a segment end that the segment record shares.
#include "ge_ecr.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_int.h"
#include "zvco.h"
#include "ge_blo.h"
#include "ge_pts.h"
#include "ge_tgt.h"

namespace {

// Stored in the record as the code that re-executes it: ecrit_droitegeom writes the bisector
// definitions as well, but they are rebuilt under the second code.
constexpr int NOFO_EXEC_DROITE = 210, NOFO_EXEC_BISSECT = 214;

bool bissectrice(int typdef) { return typdef == 1283 || typdef == 1284 || typdef == 1290; }

// end = start + (cos a, sin a, 0).
void unite(double* dro, double a)
{
    dro[3] = dro[0] + std::cos(a);
    dro[4] = dro[1] + std::sin(a);
    dro[5] = dro[2];
}

// In radians and in xy, whereas the stored rval is in degrees; construit converts before adding
// the two.
double angle_dro(const double* e) { return angle(e[3] - e[0], e[4] - e[1]); }

// Moves start and end by r to the side s of the direction start -> end (which is unit in xy).
void decale(double* dro, int s, double r)
{
    // Both shifts are computed before any coordinate moves, as they depend on the ends. For
    // (0,0)-(1,0), s = 1 and r = 5 the line moves to y = 5.
    const double ox = -s * (dro[4] - dro[1]) * r, oy = s * (dro[3] - dro[0]) * r;
    dro[0] += ox, dro[1] += oy, dro[3] += ox, dro[4] += oy;
}

// The altitude at angle a2 along circle C whose ends have different heights, from its start.
double altitude_sur_arc(const double* C, double a2)
{
    const double a0 = angle(C[0] - C[6], C[1] - C[7]);
    double a1 = angle(C[3] - C[6], C[4] - C[7]);
    // Angles are unrolled past the start: from 350 to 10 degrees, 10 becomes 370, and a point at 0
    // becomes 360, halfway up the climb.
    if (a1 < a0) a1 += 2 * piC;
    if (a2 < a0) a2 += 2 * piC;
    // Start and end at the same angle would divide by zero; the start altitude is used.
    if (std::fabs(a1 - a0) <= tolC) return C[2];
    return C[2] + (a2 - a0) / (a1 - a0) * (C[5] - C[2]);
}

double rayon_xy(const double* C) { return std::hypot(C[0] - C[6], C[1] - C[7]); }

// Tangent to circle C, parallel to direction a, on side s: start and end in dro.
void tangente_cercle(double* dro, const double* C, double a, int s)
{
    // Starts at the centre and moves out by the radius: centre (0,0), radius 5, angle 0 and side 1
    // give (0,5)-(1,5). Altitude is not set here, so callers fill dro[2] and dro[5] afterwards.
    dro[0] = C[6], dro[1] = C[7];
    unite(dro, a);
    decale(dro, s, rayon_xy(C));
}

// One record unpacked for re-execution. rval is an angle in degrees or an offset depending on the
// variant, lons the final length; elt1 and elt2 start as the recorded points.
struct LIGNE {
    int plan, variante;
    TRIPLET t0, t1;
    double rval, lons;
    int balt;
    double dro[9], elt1[9], elt2[9], pt[9];
};

// Start and direction of the line by its variant; 0 or the error.
int construit(LIGNE& l)
{
    // Gives a start and a direction; the length is provisional, because exec_droitegeom resets it
    // to lons. Errors from the reference lookups are passed on unchanged.
    double* dro = l.dro;
    double E[9] = {0}, C[9] = {0};
    const double deg = piC / 180;
    int r = 0;
    switch (l.variante) {
    // The typed relative point is resolved first, after which these variants are handled like 0
    // and 3.
    case 10:
    case 13:
        point_sanselt(1, 1, 0, 0, l.elt1, l.elt1);
        [[fallthrough]];
    case 0:
    case 3:
        std::memcpy(dro, l.elt1, 3 * sizeof(double));
        if (l.variante == 0 || l.variante == 10) {
            unite(dro, l.rval * deg);
            break;
        }
        if (l.t0.p0 < MAXELT_gen && carac_1elt(1, l.plan, l.t0.p0, l.t0.m0, E) > 0)
            for (int c = 0; c < 3; c++) dro[c] += E[c];
        std::memset(E, 0, sizeof E);
        if ((r = carac_ref_geo(l.plan, l.t1.p0, l.t1.m0, E))) return r;
        // The angle is measured from the reference line: a reference at 30 degrees with rval 15
        // gives 45.
        unite(dro, angle_dro(E) + l.rval * deg);
        break;
    case 20:
    case 60:
    case 23:
    case 63: {
        // The modifier is passed by address, so a copy protects the one in the record.
        int m = l.t0.m0;
        if ((r = point_extrem1elt(1, l.plan, l.t0.p0, &m, dro))) return r;
        if (l.variante == 20 || l.variante == 60) {
            unite(dro, l.rval * deg);
            break;
        }
        if ((r = carac_ref_geo(l.plan, l.t1.p0, l.t1.m0, E))) return r;
        unite(dro, angle_dro(E) + l.rval * deg);
        dro[5] = dro[2];
        l.elt2[2] = dro[2];
        break;
    }
    case 50:
    case 53: {
        int m0 = l.t0.m0, m1 = l.t0.m1;
        if ((r = point_inter2elts(1, l.plan, l.t0.p0, &m0, l.t0.p1, &m1, dro))) return r;
        if (l.variante == 50) {
            unite(dro, l.rval * deg);
            break;
        }
        if ((r = carac_ref_geo(l.plan, l.t1.p0, l.t1.m0, E))) return r;
        dro[2] = E[2];
        unite(dro, angle_dro(E) + l.rval * deg);
        break;
    }
    case 30:
    case 38: {
        if ((r = carac_ref_geo(l.plan, l.t0.p0, l.t0.m0, dro))) return r;
        const double L = std::hypot(dro[3] - dro[0], dro[4] - dro[1]);
        if (L <= tolC) return 100;
        // For 38 the value is a diameter: 30 offsets the line by 15. Dividing by L below makes the
        // shift independent of the base line's length.
        const double d = l.variante == 38 ? l.rval / 2 : l.rval;
        const int s = signe(l.t0.m0);
        const double ox = -s * (dro[4] - dro[1]) * d / L, oy = s * (dro[3] - dro[0]) * d / L;
        dro[0] += ox, dro[1] += oy, dro[3] += ox, dro[4] += oy;
        // If the recorded point lies on the parallel, the line starts there instead of opposite
        // the start of the base line.
        if (pdistd(l.elt2, dro, 0) < tolC) {
            double u[3];
            if (!vect_norme_3d(dro, dro + 3, u)) return 100;
            std::memcpy(dro, l.elt2, 3 * sizeof(double));
            for (int c = 0; c < 3; c++) dro[3 + c] = dro[c] + u[c];
        }
        break;
    }
    case 32: {
        if ((r = carac_ref_geo(l.plan, l.t0.p0, l.t0.m0, E))) return r;
        if ((r = carac_ref_geo(l.plan, l.t1.p0, l.t1.m0, C))) return r;
        // The length is taken in three dimensions, so the parallel keeps the slope of the line; 35
        // and 36 below stay at the altitude of their point.
        const double D = std::sqrt((E[3] - E[0]) * (E[3] - E[0]) + (E[4] - E[1]) * (E[4] - E[1]) +
                                   (E[5] - E[2]) * (E[5] - E[2]));
        if (D <= tolC) return 100;
        for (int c = 0; c < 3; c++) {
            dro[c] = C[c];
            dro[3 + c] = C[c] + (E[3 + c] - E[c]) / D;
        }
        break;
    }
    case 35:
    case 36: {
        if (l.variante == 35) {
            int m0 = l.t1.m0, m1 = l.t1.m1;
            if ((r = point_inter2elts(1, l.plan, l.t1.p0, &m0, l.t1.p1, &m1, dro))) return r;
            if ((r = carac_ref_geo(l.plan, l.t0.p0, l.t0.m0, E))) return r;
        } else {
            if ((r = carac_ref_geo(l.plan, l.t0.p0, l.t0.m0, E))) return r;
            int m0 = l.t1.m0;
            if ((r = point_extrem1elt(1, l.plan, l.t1.p0, &m0, dro))) return r;
        }
        const double D = std::hypot(E[3] - E[0], E[4] - E[1]);
        if (D <= tolC) return 100;
        dro[3] = dro[0] + (E[3] - E[0]) / D;
        dro[4] = dro[1] + (E[4] - E[1]) / D;
        dro[5] = dro[2];
        break;
    }
    case 34: {
        if ((r = carac_ref_geo(l.plan, l.t0.p0, l.t0.m0, E))) return r;
        if ((r = carac_ref_geo(l.plan, l.t1.p0, l.t1.m0, C))) return r;
        tangente_cercle(dro, C, angle_dro(E), signe(l.t0.m0));
        double z = C[2];
        // A circle whose ends differ in height is climbing, so the altitude is read at the tangent
        // point.
        if (std::fabs(C[2] - C[5]) > tolC)
            z = altitude_sur_arc(C, angle(dro[0] - C[6], dro[1] - C[7]));
        dro[2] = dro[5] = z;
        break;
    }
    case 40:
    case 43: {
        if ((r = carac_ref_geo(l.plan, l.t0.p0, l.t0.m0, C))) return r;
        double a = l.rval * deg;
        if (l.variante == 43) {
            if ((r = carac_ref_geo(l.plan, l.t1.p0, l.t1.m0, E))) return r;
            // rval turns the tangent away from the reference line; for 40 it is the direction
            // itself.
            a = angle_dro(E) + l.rval / 180 * piC;
        } else {
            std::memcpy(l.elt2, C, sizeof C);
        }
        tangente_cercle(dro, C, a, signe(l.t0.m0));
        if (l.variante == 40 && std::fabs(C[2] - C[5]) > tolC) {
            dro[2] = altitude_sur_arc(C, angle(dro[0] - C[6], dro[1] - C[7]));
            dro[5] = dro[2];
        } else if (l.variante == 40) {
            dro[2] = C[2];
            dro[5] = C[5];
        } else {
            dro[2] = dro[5] = C[2];
        }
        break;
    }
    case 42: {
        if ((r = carac_ref_geo(l.plan, l.t0.p0, l.t0.m0, C))) return r;
        if ((r = carac_ref_geo(l.plan, l.t1.p0, l.t1.m0, E))) return r;
        if (!pappac(E, C, 0)) return 100;
        std::memcpy(dro, E, 3 * sizeof(double));
        // The radius turned a quarter turn left: centre (0,0) and point (5,0) give the end (5,5),
        // a vertical tangent.
        dro[3] = dro[0] - (dro[1] - C[7]);
        dro[4] = dro[1] + (dro[0] - C[6]);
        dro[5] = dro[2];
        break;
    }
    case 64: {
        int m = l.t0.m0;
        if ((r = point_extrem1elt(1, l.plan, l.t0.p0, &m, l.pt))) return r;
        std::memcpy(dro, l.pt, 3 * sizeof(double));
        if ((r = carac_ref_geo(l.plan, l.t1.p0, l.t1.m0, E))) return r;
        const int type = l_type(l.t1.p0);
        double v[3] = {0, 0, 0}, q[3] = {0, 0, 0};
        // Curves and type 63 work out the tangent from the element at the point found; other types
        // use the canonical form.
        if (type_courbe(type) || type == 63)
            r = courbe_tgt(l.t0.m0 - 1, type, v, l.pt, l.t1.p0);
        else
            r = vecteur_tgt(l.t0.m0 - 1, 0, type, 0, 0, E, v, q);
        if (r) return r;
        for (int c = 0; c < 3; c++) dro[3 + c] = dro[c] + v[c];
        break;
    }
    default:
        return -30003;
    }
    return 0;
}

// The imposed altitudes of the record.
void altitudes(LIGNE& l)
{
    double* dro = l.dro;
    // Variants ending in 0 take the altitude from the first input, the others from the second.
    if (l.variante % 10 == 0) {
        if (!decode_modalt(0, l.balt)) return;
        dro[2] = l.t0.pt[2];
        dro[5] = dro[2];
        if (l.variante == 30) {
            double E[9] = {0};
            carac_1elt(1, l.plan, l.t0.p0, l.t0.m0, E);
            // An imposed altitude sets the start and the base line's rise is kept: a base from 0
            // to 2 at altitude 5 gives 5 to 7.
            dro[5] = dro[2] + (E[5] - E[2]);
        }
        return;
    }
    if (!decode_modalt(1, l.balt)) return;
    dro[2] = l.t1.pt[2];
    if (l.variante >= 31 && l.variante <= 39) {
        double E[9] = {0};
        carac_1elt(1, l.plan, l.t0.p0, l.t0.m0, E);
        dro[2] += E[5] - E[2];
    }
    dro[5] = dro[2];
}

}  // namespace

// Writes the definition and attributes only; exec_droitegeom must follow to produce the geometry.
// With ajoutbdd = 1 a new element is taken, otherwise the history of *noelt is replaced. Returns 6
// when no element can be added and 8 when its history cannot be created.
int ecrit_droitegeom(int ajoutbdd, int typdef, int type, int trait, int couche, int niveau,
                     int groupe, int couleur, int nplan, int balt, int p0, int p1, int p2, int p3,
                     int m0, int m1, int m2, int m3, const double* pt0, const double* pt1,
                     const double* trnum, double rval, double lons, int* noelt)
{
    if (ajoutbdd == 1) {
        const int n = aj_bdd_elt();
        if (n <= 0) {
            *noelt = MAXELT_gen;
            return 6;
        }
        *noelt = n;
    } else {
        sup_his(*noelt);
    }
    const int n = *noelt;
    if (!cre_his(n)) return 8;
    all_ent_his(3, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, bissectrice(typdef) ? NOFO_EXEC_BISSECT : NOFO_EXEC_DROITE, n);
    e_ent_his(2, 2, n);
    all_tri_his(2, n);
    TRIPLET t;
    // For 1210 and 1213 the first triplet keeps the typed relative values, which re-execution
    // resolves through point_sanselt.
    reference_geo(&t, p0, m0, p1, m1, typdef == 1210 || typdef == 1213 ? trnum : pt0);
    e_tri_his(0, t, n);
    reference_geo(&t, p2, m2, p3, m3, pt1);
    e_tri_his(1, t, n);
    all_mod_his(2, n);
    e_mod_his(1, balt, n);
    all_dou_his(2, n);
    e_dou_his(0, rval, n);
    e_dou_his(1, lons, n);
    e_plan(nplan, n);
    e_ngda(niveau, n);
    e_type(type, n);
    e_trait(trait, n);
    e_couche(couche, n);
    e_groupe(groupe, n);
    e_color(couleur, n);
    return 0;
}

int exec_droitegeom(int, int ind)
{
    if (!tes_his(ind)) return 119;
    LIGNE l;
    // LIGNE has no initial values, and several variants leave some of these coordinates unset.
    std::memset(l.dro, 0, sizeof l.dro);
    std::memset(l.elt1, 0, sizeof l.elt1);
    std::memset(l.elt2, 0, sizeof l.elt2);
    std::memset(l.pt, 0, sizeof l.pt);
    l.plan = l_plan(ind);
    int typdef = 0;
    l_ent_his(0, &typdef, ind);
    l.variante = typdef - 1200;
    l_tri_his(0, &l.t0, ind);
    l_tri_his(1, &l.t1, ind);
    // References may carry a sign; the element number is their absolute value.
    l.t0.p0 = std::abs(l.t0.p0), l.t0.p1 = std::abs(l.t0.p1);
    l.t1.p0 = std::abs(l.t1.p0), l.t1.p1 = std::abs(l.t1.p1);
    std::memcpy(l.elt1, l.t0.pt, 3 * sizeof(double));
    std::memcpy(l.elt2, l.t1.pt, 3 * sizeof(double));
    l.rval = l.lons = 0;
    l.balt = 0;
    l_dou_his(0, &l.rval, ind);
    l_dou_his(1, &l.lons, ind);
    l_mod_his(1, &l.balt, ind);
    // A length of 0 is never meant, whatever the tolerance in force.
    if (std::fabs(l.lons) < tolC || l.lons == 0) l.lons = 1;
    int r = construit(l);
    if (!r) {
        altitudes(l);
        // Every variant ends at lons from its start, whatever length its construction gave.
        double u[3];
        // Dividing by the length first makes the result independent of the construction:
        // (0,0,0)-(3,4,0) with lons 10 ends at (6,8,0). Coincident ends have no direction and give
        // 100.
        if (!vect_norme_3d(l.dro, l.dro + 3, u))
            r = 100;
        else
            for (int c = 0; c < 3; c++) l.dro[3 + c] = l.dro[c] + l.lons * u[c];
    }
    if (r) {
        // The history stays in place, so the element can be executed again once its references
        // allow it.
        a_exis(ind);
        return r;
    }
    e_tabfca(3, 2, l.dro, ind);
    e_exis(ind);
    traitebdddra(ind);
    return 0;
}

// Returns 0 with elt equal to pt when the offset is negligible, 1 otherwise. On a line or block
// with a usable direction the offset follows that element; elsewhere it follows the axes of the
// plane.
int offset_point_depart_arrivee(int nplan, const double* pt, int p0, int m0, const double* pd,
                                double* elt)
{
    // The copy lets elt and pt be the same array.
    double p[3] = {pt[0], pt[1], pt[2]};
    std::memcpy(elt, p, sizeof p);
    if (std::sqrt(pd[0] * pd[0] + pd[1] * pd[1] + pd[2] * pd[2]) < tolC) return 0;
    const int type = p0 >= 0 && p0 < MAXELT_gen ? l_type(p0) : 0;
    double S[9] = {0};
    if ((type != 2 && type != 200) || carac_1elt(1, nplan, p0, m0, S) <= 0) {
        elt[0] += pd[0];
        elt[1] += pd[1];
        return 1;
    }
    double ux = S[3] - S[0], uy = S[4] - S[1];
    const double n = std::hypot(ux, uy);
    if (n < tolC) {
        elt[0] += pd[0];
        elt[1] += pd[1];
        return 1;
    }
    ux /= n, uy /= n;
    // At the far end the first component is reversed, so a positive value goes into the element
    // from either end. The second component stays on the left of start to end. On (0,0)-(10,0),
    // from point (10,0), the offset (2,3) gives (8,3).
    const double s = test_pts_confondu(elt, S + 3) ? -1 : 1;
    const double vx = s * ux, vy = s * uy;
    elt[0] += pd[0] * vx - pd[1] * uy;
    elt[1] += pd[1] * ux + pd[0] * vy;
    return 1;
}
