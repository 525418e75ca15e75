// Boxes and their tests, and the rule that chooses the number of facets of a grid.
#include <cmath>
#include <utility>

#include "su_mtl_f.h"

// Builds axis-aligned boxes, tests them against each other and against lines, and picks facet
// counts from pole counts. A box starts inverted, with aleph as its minimum and -aleph as its
// maximum, so the first point added within that range sets both sides and later ones can only
// widen it.
void cube_ini(t_cube* cube)
{
    for (int k = 0; k < 3; k++) {
        cube->v[0].x[k] = aleph;
        cube->v[1].x[k] = r_zero - aleph;
    }
}

// The box as stored with the patch; the offset is not added.
void cube_surface(t_surface* pt_s, t_cube* cube)
{
    cube_ini(cube);
    for (int k = 0; k < 3; k++) {
        cube->v[0].x[k] = pt_s->c.mincar[k];
        cube->v[1].x[k] = pt_s->c.maxcar[k];
    }
}

void cube_contient(t_v x, t_cube* cube)
{
    for (int k = 0; k < 3; k++) {
        if (x.x[k] < cube->v[0].x[k]) cube->v[0].x[k] = x.x[k] - eps;
        if (x.x[k] > cube->v[1].x[k]) cube->v[1].x[k] = x.x[k] + eps;
    }
}

boolean_mtl i_cubes_tol(t_cube c, t_cube q, real valtol)
{
    // The added eps lets boxes that merely touch count as meeting even when valtol is 0.
    const real m = valtol + eps;
    for (int k = 0; k < 3; k++)
        if (!(c.v[0].x[k] - q.v[1].x[k] < m && q.v[0].x[k] - c.v[1].x[k] < m)) return 0;
    return 1;
}

boolean_mtl i_cubes(t_cube c, t_cube q) { return i_cubes_tol(c, q, 0); }

boolean_mtl i_cube_dr(t_cube c, t_v od, t_v vd, t_c* lambda)
{
    boolean_mtl non_vide = lambda->x[0] <= lambda->x[1];
    for (int k = 0; k < 3 && non_vide; k++) {
        real t0, t1;
        if (petit(vd.x[k])) {
            // A line parallel to this pair of faces has no crossing to compute. Strictly between
            // them it gets the range -aleph to aleph; outside, both ends take the same sign, which
            // empties any interval lying strictly between -aleph and aleph.
            t0 = c.v[0].x[k] < od.x[k] ? -aleph : aleph;
            t1 = c.v[1].x[k] < od.x[k] ? -aleph : aleph;
        } else {
            t0 = (c.v[0].x[k] - od.x[k]) / vd.x[k];
            t1 = (c.v[1].x[k] - od.x[k]) / vd.x[k];
        }
        if (t1 < t0) std::swap(t0, t1);
        lambda->x[0] = rmax(lambda->x[0], t0);
        lambda->x[1] = rmin(lambda->x[1], t1);
        non_vide = lambda->x[0] <= lambda->x[1];
    }
    return non_vide;
}

long bz_rapport(long nb_pole, long rep_dessin)
{
    // Rows: levels 0 to 3, then any other; columns: 2 to 9 poles, then any other count.
    static const long table[5][9] = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 4, 6, 8, 12, 12, 16, 16, 24},
        {1, 6, 8, 12, 16, 16, 24, 24, 48},
        {1, 8, 12, 16, 24, 24, 24, 48, 48},
        {1, 12, 16, 24, 48, 48, 48, 48, 48},
    };
    const int ligne = rep_dessin >= 0 && rep_dessin <= 3 ? (int)rep_dessin : 4;
    const int colonne = nb_pole >= 2 && nb_pole <= 9 ? (int)nb_pole - 2 : 8;
    return table[ligne][colonne];
}

void bz_nfacet_borne(long deg, short min_seg, short max_seg, short* n, short* pas)
{
    *n = (short)bz_rapport(deg, 2);
    // The maximum is applied before the minimum, so min_seg wins when the two conflict. Table
    // counts all divide 48: 5 poles give 12 facets and a step of 4.
    if (max_seg < *n) *n = max_seg;
    if (*n < min_seg) *n = min_seg;
    *pas = (short)(48 / *n);
}

void su_nfacet_borne(t_surface* s, short min_seg, short max_seg, short* nu, short* pasu, short* nv,
                     short* pasv)
{
    bz_nfacet_borne(su_nb_poles(s, 1), min_seg, max_seg, nu, pasu);
    bz_nfacet_borne(su_nb_poles(s, 2), min_seg, max_seg, nv, pasv);
}
