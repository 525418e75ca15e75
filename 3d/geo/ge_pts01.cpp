// Point references and points on elements: option words, characteristic points, the point at a
// fraction, designated points, corners of window elements and the resolution of a reference.
#include "bd_geo.h"
#include "ge_pts.h"

#include "ba_cal.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_int.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "zvco.h"
#include "ge_tgt.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A negative mode takes any element unchecked, 0 asks valid_elt and a positive one refer_elt.
bool valide(int mode, int elt)
{
    if (mode < 0)
        return true;
    return mode == 0 ? valid_elt(elt) != 0 : refer_elt(elt) != 0;
}

bool bloc(int type) { return type >= 200 && type <= 202; }

// How many of the three stored points are meaningful.
int nb_points(int type)
{
    switch (type) {
    case 1:
        return 1;
    case 2:
    case 4:
    case 5:
    case 1011:
    case 1012:
        return 2;
    case 3:
    case 6:
    case 9:
    case 19:
    case 63:
    case 66:
    case 1013:
        return 3;
    default:
        return type_courbe(type) || type_solide(type) || bloc(type) ? 2 : 0;
    }
}

// Converts n points from plane `from` into plane `to` in place; 0, or 117.
int exprime(int to, int from, int n, double* p)
{
    int err = 0;
    // validite_projection also sets the frame that proj_3d then uses, so the two calls belong
    // together.
    const int k = validite_projection(to, from, &err);
    if (err != 0)
        return err;
    if (k != 0)
        proj_3d(n, p);
    return 0;
}

void copie3(double* d, const double* s)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

// The point at fraction coef of an arc in space through three points; false for aligned points.
bool coef_arc_espace(int elt, double coef, double* pt)
{
    double p[9], m[9], mi[9];
    lit_fca9(p, -1, elt);
    if (!affecte_centre_cercle_3d(p, m))
        return false;
    int err = 0;
    mat_moins1(m, mi, &err);
    if (err != 0)
        return false;
    // In the frame of the arc's plane it turns counter-clockwise from its start to its end.
    double l[9], q[3];
    for (int k = 0; k < 3; k++)
        mat_coo(mi, p + 3 * k, l + 3 * k);
    if (point_coef_cercle(l, q, 1, coef) != 0)
        return false;
    // In that frame the arc lies at one height, so z is taken from the first point before going
    // back to space.
    q[2] = l[2];
    mat_coo(m, q, pt);
    return true;
}

}  // namespace

// Takes bits 0 to 30 only, as 1 << 31 does not fit a positive int. The test before adding or
// subtracting keeps a repeated call from disturbing other bits: on word 5, bit 1 on gives 7 and
// stays 7, and bit 2 off then gives 3. A bit out of range changes nothing and still returns 1.
int encode_modalt(int bit, int on, int* word)
{
    if (bit < 0 || bit > 30)
        return 1;
    const int v = 1 << bit;
    if (on && !(*word & v))
        *word += v;
    else if (!on && (*word & v))
        *word -= v;
    return 1;
}

int decode_modalt(int bit, int word)
{
    if (bit < 0 || bit > 30)
        return 0;
    return (word & (1 << bit)) ? 1 : 0;
}

// Returns how many points are meaningful, or 0 with pts untouched when the element, its type or
// the change of plane is refused; on success nine values are copied whatever the count. mod
// matters for blocks alone, where it names the edge.
int carac_1elt(int mode, int plan, int elt, int mod, double* pts)
{
    if (!valide(mode, elt))
        return 0;
    const int type = l_type(elt);
    const int n = nb_points(type);
    if (n == 0)
        return 0;
    const int de = l_plan(elt);
    int err = 0;
    const int projete = validite_projection(plan, de, &err);
    if (err != 0)
        return 0;
    double p[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (type == 63 || type == 66) {
        double m[9];
        lit_fca9(p, -1, elt);
        if (!affecte_centre_cercle_3d(p, m))
            return 0;
        if (type == 66)
            copie3(p + 3, p);
    } else if (bloc(type)) {
        if (!lit_arete_modif(elt, std::abs(mod), p))
            return 0;
    } else {
        // Reading the points leaves the frame of the projection found above as it is.
        if (lit_extrema_type_geo(p, type, -1, elt) != 0)
            return 0;
        if (n == 1)
            copie3(p + 3, p);
        if (projete != 0)
            proj_3d(n, p);
        memcpy(pts, p, sizeof p);
        return n;
    }
    // These types look up the projection again after their own reads, while the branch above
    // relies on the frame still being set.
    if (exprime(plan, de, n, p) != 0)
        return 0;
    memcpy(pts, p, sizeof p);
    return n;
}

// Returns 1, or 0 with pt untouched. coef must lie between tolmC and 1 - tolmC; the ends
// themselves are the business of point_extrem1elt. mod is used for blocks, where it names the
// edge, and for solids.
int point_coef_1elt(int mode, int plan, int elt, int mod, double coef, double* pt)
{
    if (coef < tolmC || coef > 1 - tolmC)
        return 0;
    if (!valide(mode, elt))
        return 0;
    const int type = l_type(elt);
    double q[3];
    if (type == 2 || type == 1011 || type == 1012 || bloc(type)) {
        double p[9];
        if (bloc(type)) {
            if (!lit_arete_modif(elt, mod, p))
                return 0;
        } else {
            lit_fca9(p, -1, elt);
        }
        // Coordinates 10 and 30 with coef 0.25 give 0.75 * 10 + 0.25 * 30 = 15.
        for (int i = 0; i < 3; i++)
            q[i] = (1 - coef) * p[i] + coef * p[3 + i];
    } else if (type == 3 || type == 1013) {
        double p[9];
        lit_fca9(p, -1, elt);
        if (point_coef_cercle(p, q, 1, coef) != 0)
            return 0;
    } else if (type == 63) {
        if (!coef_arc_espace(elt, coef, q))
            return 0;
    } else if (type_solide(type)) {
        if (a6_point_coef(elt, mod, coef, q) != 0)
            return 0;
    } else if (type == 4 || type_courbe(type)) {
        double p[9];
        if (lit_extrema_eltgeo(p, elt) != 0)
            return 0;
        copie3(q, p + 6);
    } else {
        return 0;
    }
    if (exprime(plan, l_plan(elt), 1, q) != 0)
        return 0;
    copie3(pt, q);
    return 1;
}

int milieu_1elt(int mode, int plan, int elt, int mod, double* pt) { return point_coef_1elt(mode, plan, elt, mod, 0.5, pt); }

// In polar form val is radius, angle in degrees and height: (2, 90, 5) gives (0, 2, 5). The values
// are read before pt is written, so val and pt may be the same array.
int point_sanselt(int, int polar, double, double, const double* val, double* pt)
{
    if (polar) {
        const double a = val[1] * piC / 180;
        const double r = val[0], z = val[2];
        pt[0] = r * std::cos(a);
        pt[1] = r * std::sin(a);
        pt[2] = z;
    } else {
        copie3(pt, val);
    }
    return 1;
}

int lit_point_fenetre(int elt, int mod, double* pt)
{
    double p[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t nb = 3;
    l_tabfca(3, &nb, p, elt);
    copie3(pt, mod == 2 ? p + 6 : mod == 3 ? p + 3 : p);
    // Modifier 4 has no stored point of its own: it joins the x of the first to the y of the
    // second, so (0, 0) and (10, 5) give (0, 5).
    if (mod == 4)
        pt[1] = p[4];
    return 0;
}

// 158 means the element is refused, 71 that its type or modifier names no point; a refused change
// of plane has its own code. *mod is written back as 1 for a point element, which has no other
// choice. pt is set only when 0 is returned.
int point_extrem1elt(int mode, int plan, int elt, int* mod, double* pt)
{
    if (!valide(mode, elt))
        return 158;
    const int de = l_plan(elt);
    int err = 0;
    const int projete = validite_projection(plan, de, &err);
    if (err != 0)
        return err;
    const int type_lu = l_type(elt);
    int type = type_lu;
    double q[3];
    if (bloc(type)) {
        if (!lit_point_modif(elt, *mod, q))
            return 71;
    } else if (type == 29) {
        lit_point_fenetre(elt, *mod, q);
    } else if (type_solide(type)) {
        double travail[9];
        if (a6_lit_modf(elt, *mod, q, travail) != 0)
            return 71;
    } else {
        // The renaming serves only the test below; the read uses type_lu, the element's real type.
        if (type == 1011 || type == 1012)
            type = 2;
        else if (type == 1013)
            type = 3;
        const bool sert = type == 1 || type == 2 || type == 3 || type == 4 || type == 6 || type == 9 || type == 19 ||
                          type == 63 || type_courbe(type);
        if (!sert)
            return 71;
        if (type == 1)
            *mod = 1;
        // Three points are read: another modifier names none of them.
        if (*mod < 1 || *mod > 3)
            return 71;
        double p[9];
        if (lit_extrema_type_geo(p, type_lu, -1, elt) != 0)
            return 71;
        // Reading the points leaves the frame of the projection found above as it is.
        if (projete != 0)
            proj_3d(1, p + 3 * (*mod - 1));
        copie3(pt, p + 3 * (*mod - 1));
        return 0;
    }
    // Blocks, windows and solids come here with the point still in the element's own plane.
    if (exprime(plan, de, 1, q) != 0)
        return 117;
    copie3(pt, q);
    return 0;
}

// Two usable references give an intersection, p0 alone a point of that element, and otherwise the
// stored coordinates are used. pt is written even when the result is not 0, so the caller must
// test the result.
int point_triplet(int mode, int polar, int plan, TRIPLET ref, double* pt)
{
    double k1 = 1, k2 = 1;
    lire_coe_pla(plan, &k1, &k2);
    double r[3];
    copie3(r, ref.pt);
    // -1 and values whose size reaches MAXELT_gen mean no element; other negative values are
    // references whose sign is dropped in the calls below.
    auto element = [](int p) { return p != -1 && p > -MAXELT_gen && p < MAXELT_gen; };
    int rc = 0;
    if (element(ref.p0) && element(ref.p1)) {
        int m0 = ref.m0, m1 = ref.m1;
        rc = point_inter2elts(mode, plan, std::abs(ref.p0), &m0, std::abs(ref.p1), &m1, r);
    } else if (element(ref.p0)) {
        int m0 = ref.m0;
        rc = point_extrem1elt(mode, plan, std::abs(ref.p0), &m0, r);
    } else {
        point_sanselt(mode, polar, k1, k2, ref.pt, r);
    }
    copie3(pt, r);
    return rc;
}
