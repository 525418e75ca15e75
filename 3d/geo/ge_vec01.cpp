// Direction vectors: tangents of elements and vectors between referenced points.
#include "bd_geo.h"
#include "ge_vec.h"

#include "ba_cal.h"
#include "bdd.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_tgt.h"

#include <cmath>
#include <cstdlib>

namespace {

// References at or above the limit mean "no element"; callers pass MAXELT_gen for an absent one.
bool aucun(int e) { return e >= MAXELT_gen; }

// The point of e0 (with e1, an intersection unless extremities only) into pt; 0 or the code.
int point_ref(int mode, int plan, int kind, int e0, int m0, int e1, int m1, double* pt)
{
    // Kind 1 ignores e1 even when given. The modes are local copies, so changes made through their
    // addresses do not reach the caller.
    if (!aucun(e1) && kind != 1)
        return point_inter2elts(mode, plan, e0, &m0, e1, &m1, pt);
    return point_extrem1elt(mode, plan, e0, &m0, pt);
}

// kind 0 numeric fallback, 1 extremities only with numeric fallback, 2 points required.
int calcul_vecteur_2points_valnum_gen(int mode, int kind, int plan, int e0, int m0, int e1, int m1, int e2,
                                      int m2, int e3, int m3, double* vec)
{
    // Negated references are used by their element number.
    e0 = std::abs(e0), e1 = std::abs(e1), e2 = std::abs(e2), e3 = std::abs(e3);
    double p[3], q[3];
    // The first point comes from e0 and e1, the second from e2 and e3.
    const int ep[2] = {e0, e2}, eq[2] = {e1, e3}, mp[2] = {m0, m2}, mq[2] = {m1, m3};
    double* cible[2] = {p, q};
    for (int k = 0; k < 2; k++) {
        // If either point lacks its first element, kinds 0 and 1 keep the vector received in vec,
        // so the caller must fill it beforehand. A point already computed is dropped.
        if (aucun(ep[k])) {
            if (kind == 2)
                return 388;
            return norme_3d(vec) < tolC ? 388 : 0;
        }
        const int r = point_ref(mode, plan, kind, ep[k], mp[k], eq[k], mq[k], cible[k]);
        if (r != 0)
            return r;
    }
    // The result is not normalised: from (1, 2, 0) to (4, 6, 0) it is (3, 4, 0). Points closer
    // than tolC give 388 with vec already overwritten.
    for (int i = 0; i < 3; i++)
        vec[i] = q[i] - p[i];
    return norme_3d(vec) < tolC ? 388 : 0;
}

}  // namespace

// Projection is checked first, then the tangent is computed in local copies, reversed and
// projected if needed. vec and pt are written only at the end, so an error, or an absent element
// with its code 0, leaves them untouched.
int calcul_vecteur(int elt, int vmod, int plan, double vec[3], double pt[3])
{
    if (aucun(elt))
        return 0;
    int err = 0;
    const int source = elt >= 0 ? l_plan(elt) : 0;
    validite_projection(plan, source, &err);
    if (err != 0)
        return err;
    const int type = elt >= 1 ? l_type(elt) : 0;
    // These defaults, direction Z at the origin, serve for numbers below 1 and for types 10 to 14.
    double v[3] = {0, 0, 1}, p[3] = {0, 0, 0};
    if (elt >= 1 && !(type >= 10 && type <= 14)) {
        // Modes above 9 repeat the lower ones with the direction reversed: 12 is the end tangent
        // of 2, negated.
        const int at_end = vmod == 2 || vmod == 12 ? 1 : 0;
        const int part = vmod == 3 || vmod == 13 ? 2 : 0;
        // Starting nonzero makes an element without usable points end in 233.
        int r = 3;
        if (type_courbe(type) || type == 63) {
            COURBE c{};
            l_struct_courbe(&c, elt);
            if (c.adrpts && c.nbp > 0)
                r = vecteur_tgt(at_end, part, type, c.nbp, c.rat, c.adrpts, v, p);
        } else {
            int32_t nb = 0;
            double* f = nullptr;
            if (l_adrfca(1, &nb, &f, elt) && f && nb >= 3) {
                // Short forms are padded with zeros to nine values, while the count passed stays
                // real: six values give two points.
                double pts[9] = {};
                for (int i = 0; i < 9 && i < nb; i++)
                    pts[i] = f[i];
                r = vecteur_tgt(at_end, part, type, nb / 3, 0, nb >= 9 ? f : pts, v, p);
            }
        }
        if (r != 0)
            return 233;
        if (vmod > 9)
            for (double& c : v)
                c = -c;
    }
    const int k = validite_projection(plan, source, &err);
    if (err != 0)
        return err;
    if (k != 0) {
        proj_3d(1, p);
        rotproj_3d(1, v);
    }
    for (int i = 0; i < 3; i++)
        vec[i] = v[i], pt[i] = p[i];
    return 0;
}

// Kind 2 demands both points, so the incoming content of vec does not matter.
int calcul_vecteur_2points(int mode, int plan, int e0, int m0, int e1, int m1, int e2, int m2, int e3, int m3,
                           double vec[3])
{
    return calcul_vecteur_2points_valnum_gen(mode, 2, plan, e0, m0, e1, m1, e2, m2, e3, m3, vec);
}

// vec is also an input here: it holds the numeric vector used when a point has no reference.
int calcul_vecteur_2points_valnum(int mode, int plan, int e0, int m0, int e1, int m1, int e2, int m2, int e3,
                                  int m3, double vec[3])
{
    return calcul_vecteur_2points_valnum_gen(mode, 0, plan, e0, m0, e1, m1, e2, m2, e3, m3, vec);
}

int calcul_vecteur_2extremites_valnum(int mode, int plan, int e0, int m0, int e2, int m2, double vec[3])
{
    return calcul_vecteur_2points_valnum_gen(mode, 1, plan, e0, m0, MAXELT_gen, 0, e2, m2, MAXELT_gen, 0,
                                             vec);
}
