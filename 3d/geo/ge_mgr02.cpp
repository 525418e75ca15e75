// Re-execution of a group manipulation element: the array of its elements rebuilt inside its
// frame, and the frame and step computations of the array.
#include "ge_man.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bdd.h"
#include "ge_pts.h"

namespace {

constexpr int SANS_HISTOIRE = 119, MEMOIRE = 8;

// The six doubles run minimum corner first, then maximum. The start is inverted, with the minimum
// at infiniC and the maximum at -infiniC, so a box that took in no element still has its minimum
// above its maximum.
struct Boite {
    double b[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    const double* min() const { return b; }
    const double* max() const { return b + 3; }
};

Boite boite_de(const std::vector<int>& v)
{
    Boite r;
    for (int e : v)
        if (valid_elt(e))
            calcul_boite_elt(e, r.b);
    return r;
}

// New elements take numbers after the last one, so walking from premier up to fin_elt finds what
// was created since. Numbers that are no longer valid are skipped, which lets the same call serve
// again after some of them were deleted.
std::vector<int> nouveaux_depuis(int premier)
{
    std::vector<int> v;
    for (int e = premier; !fin_elt(e); ++e)
        if (valid_elt(e))
            v.push_back(e);
    return v;
}

// The record's marked elements: a list from mallocC that the record holds while it is used.
struct Liste {
    int* t = nullptr;
    unsigned taille = 0;
    ~Liste() { libere(); }
    bool prend(const std::vector<int>& v)
    {
        libere();
        // At least one int is requested, so an empty list still gets a block and a null pointer
        // means only that mallocC failed. The size is kept because freeC takes it back.
        taille = unsigned(std::max<size_t>(v.size(), 1)) * sizeof(int);
        t = static_cast<int*>(mallocC(taille));
        if (!t)
            return false;
        if (!v.empty())
            memcpy(t, v.data(), v.size() * sizeof(int));
        return true;
    }
    void libere()
    {
        if (t)
            freeC(t, taille);
        t = nullptr;
    }
};

int place(MANIPULATION& m, int typdef, int bcree)
{
    m.typdef = typdef;
    m.bcree = bcree;
    return traite_manipulation_unitaire(&m);
}

// Steps 10 to 12: the array of the duplicates, then its elements as members of g.
int construit_groupe(int g, MANIPULATION& m, const int* nb, const double* u, const double* v, const double* w,
                     const double* p1, double ang)
{
    const int premier = dernier_elt() + 1;
    int r = 0;
    for (int i = 0; i <= nb[2] && r == 0; ++i)
        for (int j = 0; j <= nb[1] && r == 0; ++j)
            for (int k = 0; k <= nb[0] && r == 0; ++k) {
                // The offset counts whole steps from the duplicates, which already stand at p1.
                // Index 0 is included in the three loops, so nb = {2, 1, 0} gives 3 x 2 x 1 = 6
                // copies. The angle goes in degrees, with p1, and puts back the slope that
                // calcul_3points took out.
                for (int c = 0; c < 3; ++c) {
                    m.mat[c] = i * w[c] + j * v[c] + k * u[c];
                    m.mat[3 + c] = p1[c];
                }
                m.mat[6] = ang * 180.0 / piC;
                r = place(m, 4000, 1);
            }
    if (r != 0)
        return r;
    const std::vector<int> copies = nouveaux_depuis(premier);
    // The box is measured while the copies are still elements of the database; the loop below
    // deletes each one once the group holds it.
    const Boite b3 = boite_de(copies);
    if (!cre_grp((int32_t)copies.size(), g))
        return MEMOIRE;
    int i = 0;
    for (int e : copies) {
        if (!e_eltgrp(i++, e, g))
            return MEMOIRE;
        sup_bdd_elt(e);
    }
    double coins[6];
    memcpy(coins, b3.b, sizeof coins);
    e_tabfca(3, 2, coins, g);
    return 0;
}

}  // namespace

int calcul_3points(const TRIPLET* points, int nplan, double* p1, double* p2, double* p3, double* ang)
{
    point_triplet(1, 0, nplan, points[0], p1);
    point_triplet(1, 0, nplan, points[1], p2);
    point_triplet(1, 0, nplan, points[2], p3);
    *ang = angle(p2[0] - p1[0], p2[1] - p1[1]);
    // Turning by -ang about p1 lays p1-p2 along X, so boxes can be measured along X and Y. The
    // result tells the side of p3: with p1 (0,0), p2 (10,0) and p3 (8,5) the product is 50 and
    // gives 1; with p3 (8,-5) it gives 0.
    rotat2d(p1, -*ang, 1, p2);
    rotat2d(p1, -*ang, 1, p3);
    return tolC < (p2[0] - p1[0]) * (p3[1] - p1[1]) - (p2[1] - p1[1]) * (p3[0] - p1[0]) ? 1 : 0;
}

int calcul_translations_unitaires(int mode, const double* p1, const double* p2, const double* p3, const double* d,
                                  const double* s, int* nb, double* u, double* v, double* w)
{
    for (int k = 0; k < 3; ++k) {
        nb[k] = 0;
        u[k] = v[k] = w[k] = 0;
    }
    for (int k = 0; k < 3; ++k)
        u[k] = p2[k] - p1[k];
    const double l = norme_3d(u);
    // Without a first direction the counts and steps all stay zero, and construit_groupe then
    // makes a single copy at p1.
    if (l < tolC) {
        u[0] = u[1] = u[2] = 0;
        return 0;
    }
    for (int k = 0; k < 3; ++k)
        u[k] /= l;
    // The second axis is the perpendicular to u on the side of p3, so the frame's extent along v
    // counts as positive on either side.
    if (tolC < u[0] * (p3[1] - p1[1]) - u[1] * (p3[0] - p1[0])) {
        v[0] = -u[1], v[1] = u[0], v[2] = u[2];
    } else {
        v[0] = u[1], v[1] = -u[0], v[2] = u[2];
    }
    vect_3d(v, u, w);
    const double e[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    const double a[3] = {scal_3d(e, u) - s[0], scal_3d(e, v) - s[1], scal_3d(e, w)};
    double* vec[3] = {u, v, w};
    const int m = mode % 10;
    for (int k = 0; k < 3; ++k) {
        double f = 1;
        if (m == 1 && s[k] > tolC) {
            // Steps as wide as the elements, then stretched to fill the frame: with 10 of frame
            // and a size of 3, a is 7, nb is 2 and the step 3.5. The copies start at 0, 3.5 and 7,
            // and the last ends at 10.
            nb[k] = (int)(a[k] / s[k]);
            if (nb[k] < 1)
                nb[k] = 0;
            else
                f = a[k] / nb[k];
        } else if (m == 2) {
            // Here d is a number of copies, and n copies need n - 1 steps: 4 copies over a = 9
            // give 3 steps of 3.
            nb[k] = (int)d[k];
            if (nb[k] > 0)
                nb[k]--;
            if (nb[k] > 0)
                f = a[k] / nb[k];
        } else if (m == 3 && d[k] > tolC) {
            // A frame shorter than one step keeps the first copy rather than none at all.
            nb[k] = std::max(0, (int)(a[k] / d[k]));
            f = d[k];
        }
        for (int c = 0; c < 3; ++c)
            vec[k][c] *= f;
    }
    return 1;
}

int exec_manipulation_groupe(int, int g)
{
    if (!tes_his(g))
        return SANS_HISTOIRE;
    if (tes_grp(g) > 0)
        sup_grp(g);
    TRIPLET t[3];
    for (int k = 0; k < 3; ++k)
        l_tri_his(k, &t[k], g);
    double d[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k)
        l_dou_his(k, &d[k], g);
    int typdef = 0;
    l_ent_his(0, &typdef, g);
    const int mode = typdef - 4600;
    MANIPULATION m;
    init_structure_manip(&m);
    m.nplan_ref = l_plan(g);
    m.blien = 0;
    std::vector<int> refs;
    for (int i = 0; i < tes_pnt_his(g); ++i) {
        int e = MAXELT_gen;
        l_pnt_his(i, &e, g);
        refs.push_back(std::abs(e));
    }
    Liste liste;
    if (!liste.prend(refs))
        return MEMOIRE;
    m.tab_mar = liste.t;
    m.nb_mar = (int)refs.size();
    // Everything from this number on was created by this run and is deleted before it returns, on
    // success as on error.
    const int premier = dernier_elt() + 1;
    int r = trouve_chronologie_manipulation(&m);
    if (r == 0) {
        m.tri[0].pt[0] = m.tri[0].pt[1] = m.tri[0].pt[2] = 0;
        r = place(m, 4001, 1);
    }
    // The block belongs to liste, so it is freed here and the record's pointer cleared before
    // libere_manipulation receives the record.
    liste.libere();
    m.tab_mar = nullptr;
    m.nb_mar = 0;
    if (r != 0) {
        libere_manipulation(&m);
        for (int e : nouveaux_depuis(premier))
            sup_bdd_elt(e);
        a_exis(g);
        return r;
    }
    r = libere_manipulation(&m);

    // The duplicates, marked, in their own chronology.
    const std::vector<int> doubles = nouveaux_depuis(premier);
    for (int e : doubles)
        e_manip(e);
    m.blien = 1;
    const Boite b1 = boite_de(doubles);
    if (!liste.prend(doubles))
        r = MEMOIRE;
    m.tab_mar = liste.t;
    m.nb_mar = (int)doubles.size();
    if (r == 0)
        r = trouve_chronologie_manipulation(&m);
    double p1[3], p2[3], p3[3], ang = 0;
    const int gauche = calcul_3points(t, m.nplan_ref, p1, p2, p3, &ang);
    // The corner to bring onto p1: the lower one when p3 lies to the left, the upper one
    // otherwise, so that the array grows from p1 towards p3.
    const double b[3] = {b1.min()[0], gauche ? b1.min()[1] : b1.max()[1], b1.min()[2]};
    // Only modes from 11 up turn the duplicates by -ang first; the units digit still picks the way
    // of spacing.
    if (r == 0 && mode >= 11) {
        memcpy(m.tri[0].pt, b, sizeof b);
        m.tri[1].pt[0] = -ang * 180.0 / piC;
        m.tri[1].pt[1] = 0;
        r = place(m, 4503, 0);
    }
    if (r == 0) {
        // The box is taken again because the rotation may have changed it; both the sizes and the
        // shift onto p1 depend on it.
        const Boite b2 = boite_de(doubles);
        const double s[3] = {b2.max()[0] - b2.min()[0], b2.max()[1] - b2.min()[1], b2.max()[2] - b2.min()[2]};
        m.tri[0].pt[0] = p1[0] - b2.min()[0];
        m.tri[0].pt[1] = p1[1] - (gauche ? b2.min()[1] : b2.max()[1]);
        m.tri[0].pt[2] = p1[2] - b[2];
        r = place(m, 4501, 0);
        if (r == 0) {
            int nb[3];
            double u[3], v[3], w[3];
            calcul_translations_unitaires(mode, p1, p2, p3, d, s, nb, u, v, w);
            r = construit_groupe(g, m, nb, u, v, w, p1, ang);
        }
    }
    if (r == 0) {
        e_exis(g);
        traitebdddra(g);
    } else {
        a_exis(g);
    }
    // Whatever an error left behind the duplicates is deleted with them.
    for (int e : nouveaux_depuis(premier))
        sup_bdd_elt(e);
    liste.libere();
    m.tab_mar = nullptr;
    m.nb_mar = 0;
    a_visu(g);
    if (r == 0)
        r = libere_manipulation(&m);
    else
        libere_manipulation(&m);
    e_visu(g);
    return r;
}
