// Facet intersection: the chord two facets share, and the clipping of a line by the unit square
// of facet coordinates.
#include <cmath>
#include <utility>

#include "su_mtl_f.h"

namespace {

struct Candidat {
    real x, y, t;
};

// Corner `coin` of the unit square (0 (0, 0), 1 (1, 0), 2 (0, 1), 3 (1, 1)); pos is left for
// another number.
void i_faces_face_coin(short coin, t_c* pos)
{
    if (coin < 0 || coin > 3) return;
    pos->x[0] = (coin & 1) ? 1 : 0;
    pos->x[1] = (coin & 2) ? 1 : 0;
}

t_c deux_premieres(t_v v) { return t_c{{v.x[0], v.x[1]}}; }

// The point and facet coordinates of a meeting of coplanar facets: a corner of one facet that
// lies in the other's parallelogram within marge. The world point is O + aU + bV of the facet
// the corner is measured in; the coordinates go f1 first. 2, -5 or -7.
int faces_coplanaires(const t_su_face& f1, const t_su_face& f2, real marge, t_v* xi, t_q* uq)
{
    int resultat = -5;
    for (int cote = 0; cote < 2; cote++) {
        const t_su_face& dans = cote == 0 ? f1 : f2;   // the facet whose frame measures
        const t_su_face& coins = cote == 0 ? f2 : f1;  // the facet whose corners are tried
        t_l inverse;
        if (ainverse(dans.p, &inverse) < 0) {
            resultat = -7;
            continue;
        }
        resultat = -5;
        for (short k = 0; k < 4; k++) {
            t_v corner;
            if (k == 0)
                corner = coins.p.l[3];
            else if (k == 3)
                vadd(coins.p.l[0], coins.p.l[1], &corner), vadd(coins.p.l[3], corner, &corner);
            else
                vadd(coins.p.l[3], coins.p.l[k - 1], &corner);
            t_v m;
            affine(inverse, corner, &m);
            if (!zero_un(m.x[0], marge) || !zero_un(m.x[1], marge)) continue;
            vcomblin(dans.p.l[0], dans.p.l[1], m.x[0], m.x[1], xi);
            vadd(dans.p.l[3], *xi, xi);
            t_c ab = deux_premieres(m), coin = {{0, 0}};
            i_faces_face_coin(k, &coin);
            const t_c& a1 = cote == 0 ? ab : coin;
            const t_c& a2 = cote == 0 ? coin : ab;
            uq->q = t_q_q{{a1.x[0], a1.x[1], a2.x[0], a2.x[1]}};
            return 2;
        }
    }
    return resultat;
}

// The interval of the line of two cutting planes common to both facets, with its map into
// each facet's coordinates; 1 or -1 .. -4, -8.
int intervalle_commun(const t_su_face& a, const t_su_face& b, t_v p, t_v d, t_c* t, t_c o[2], t_c dd[2])
{
    *t = t_c{{-aleph, aleph}};
    t_l ia, ib;
    if (ainverse(a.p, &ia) < 0 || ainverse(b.p, &ib) < 0) return -8;
    t_v w;
    affine(ia, p, &w), o[0] = deux_premieres(w);
    lineaire(ia, d, &w), dd[0] = deux_premieres(w);
    affine(ib, p, &w), o[1] = deux_premieres(w);
    lineaire(ib, d, &w), dd[1] = deux_premieres(w);
    if (!i_cube_dr(a.cube, p, d, t)) return -4;
    if (!i_cube_dr(b.cube, p, d, t)) return -3;
    t_c e, s;
    if (!i2d_carre_seg(o[0], dd[0], &e, &s, t)) return -2;
    if (!i2d_carre_seg(o[1], dd[1], &e, &s, t)) return -1;
    return 1;
}

// Facet coordinates at tm on the line, f1 first.
t_q coordonnees(real tm, const t_c o[2], const t_c dd[2])
{
    t_c a, b;
    cscalaire(tm, dd[0], &a), caddition(o[0], a, &a);
    cscalaire(tm, dd[1], &b), caddition(o[1], b, &b);
    t_q uq;
    uq.q = t_q_q{{a.x[0], a.x[1], b.x[0], b.x[1]}};
    return uq;
}

}  // namespace

boolean_mtl i2d_carre_seg(t_c od, t_c vd, t_c* inter1, t_c* inter2, t_c* lambda)
{
    Candidat c[4];
    int n = 0;
    for (int k = 0; k < 2; k++) {
        const int m = 1 - k;
        if (std::fabs(vd.x[k]) < eps) continue;
        for (int e = 0; e < 2; e++) {
            const real t = (e - od.x[k]) / vd.x[k];
            const real cm = od.x[m] + t * vd.x[m];
            if (cm < -eps || cm > 1 + eps) continue;
            Candidat nouveau;
            (k == 0 ? nouveau.x : nouveau.y) = e;
            (k == 0 ? nouveau.y : nouveau.x) = cm;
            nouveau.t = t;
            bool deja = false;
            for (int i = 0; i < n; i++)
                if (petit(c[i].x - nouveau.x) && petit(c[i].y - nouveau.y) && petit(c[i].t - nouveau.t)) deja = true;
            if (!deja) c[n++] = nouveau;
        }
    }
    if (n == 0) {
        lambda->x[1] = lambda->x[0] - 1.0;
        return 0;
    }
    Candidat entree = c[0], sortie = n > 1 ? c[1] : c[0];
    if (sortie.t < entree.t) std::swap(entree, sortie);
    if (entree.t > lambda->x[0]) lambda->x[0] = entree.t;
    if (sortie.t < lambda->x[1]) lambda->x[1] = sortie.t;
    *inter1 = t_c{{entree.x, entree.y}};
    *inter2 = t_c{{sortie.x, sortie.y}};
    return lambda->x[0] <= lambda->x[1];
}

int i_faces(t_su_face f1, t_su_face f2, real marge, t_v* xi, t_q* uq)
{
    t_v p, d;
    const int r = siplpl(f1.p.l[3], f1.p.l[2], f2.p.l[3], f2.p.l[2], &p, &d);
    if (r < 0) return -6;
    if (r == 0) return faces_coplanaires(f1, f2, marge, xi, uq);
    t_c t, o[2], dd[2];
    const int code = intervalle_commun(f1, f2, p, d, &t, o, dd);
    if (code < 0) return code;
    const real tm = (t.x[0] + t.x[1]) / 2;
    *uq = coordonnees(tm, o, dd);
    vcomblin(p, d, 1, tm, xi);
    return 1;
}

int i_faces_donne_2_pts(t_su_face f1, t_su_face f2, real marge, t_v* xi1, t_v* xi2, t_q* uq)
{
    t_v p, d;
    const int r = siplpl(f1.p.l[3], f1.p.l[2], f2.p.l[3], f2.p.l[2], &p, &d);
    if (r < 0) return -6;
    if (r == 0) {
        const int code = faces_coplanaires(f1, f2, marge, xi1, uq);
        if (code > 0) *xi2 = *xi1;
        return code;
    }
    t_c t, o[2], dd[2];
    const int code = intervalle_commun(f1, f2, p, d, &t, o, dd);
    if (code < 0) return code;
    *uq = coordonnees((t.x[0] + t.x[1]) / 2, o, dd);
    vcomblin(p, d, 1, t.x[0], xi1);
    vcomblin(p, d, 1, t.x[1], xi2);
    return 1;
}
