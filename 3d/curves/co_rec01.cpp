// Curve records and elements: NURBS copies, end tangents of curve elements, and (with the
// derivatives) end frames, splitting into segment records and joining them.
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "co_int.h"
#include "ge_tgt.h"
#include "zvco.h"

// Gives every curve kind the same form: four doubles a pole and an explicit knot vector. Kinds 1
// and 2 arrive without knots, so their degree comes from the pole count and the degree and knot
// arguments are ignored. Both arrays are new; the inputs are only read.
int alloc_transforme_courbe_nurb(int kind, double* poles, int npoles, int degree, double* knots, int nknots,
                                 double** out_poles, int* out_npoles, int* out_degree, double** out_knots,
                                 int* out_nknots)
{
    const bool bezier = kind == 1 || kind == 2;
    const int deg = bezier ? npoles - 1 : degree;
    const int nk = bezier ? 2 * npoles : nknots;
    double* p = alloue_reels_co((size_t)npoles * 4);
    double* k = alloue_reels_co((size_t)nk);
    if (p) {
        if (kind == 2 || kind == 4)
            std::memcpy(p, poles, sizeof(double) * 4 * npoles);
        else
            for (int i = 0; i < npoles; i++) {
                // Kinds without weights are packed three doubles a pole; weight 1 leaves the shape
                // unchanged.
                std::memcpy(p + 4 * i, poles + 3 * i, 3 * sizeof(double));
                p[4 * i + 3] = 1.0;
            }
    }
    if (k) {
        // A Bezier curve is a spline with one span: 4 poles give degree 3 and the knots
        // 0,0,0,0,1,1,1,1.
        if (bezier)
            for (int i = 0; i < nk; i++)
                k[i] = i <= deg ? 0.0 : 1.0;
        else
            std::memcpy(k, knots, sizeof(double) * nk);
    }
    *out_poles = p;
    *out_knots = k;
    *out_npoles = npoles;
    *out_degree = deg;
    *out_nknots = nk;
    return 0;
}

int courbe_tgt(int fin, int type, double* vect, double* pt, int elt)
{
    if (!(type_courbe(type) || type == 63))
        return 233;
    COURBE c;
    init_courbe(&c);
    l_struct_courbe(&c, elt);
    return vecteur_tgt(fin, 0, type == 63 ? 103 : type, c.nbp, c.rat, c.adrpts, vect, pt);
}

// Cuts a curve into Bezier records. The caller gets the record array and one pole array per
// record; on any failure it gets a null pointer and a zero count.
int decompose_courbe(COURBE c, int mode, COURBE** segments, int* nb)
{
    *segments = nullptr;
    *nb = 0;
    if (c.cas < 1 || c.cas > 4)
        return -1;
    double** tab = nullptr;
    int nseg = 0, nbps = 0;
    const int r = decomp_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, 0, mode, &tab, &nseg, &nbps);
    if (r != 1 || !tab)
        return r;
    auto* s = static_cast<COURBE*>(mallocC((unsigned)(sizeof(COURBE) * nseg)));
    // No record can take the pole arrays over here, so they are freed one by one, at rat + 3
    // doubles a pole, before the table that holds them.
    if (!s) {
        for (int i = 0; i < nseg; i++)
            libere_reels_co(tab[i], (size_t)nbps * (c.rat + 3));
        freeC(tab, (unsigned)(sizeof(double*) * nseg));
        return 0;
    }
    for (int i = 0; i < nseg; i++) {
        init_courbe(&s[i]);
        s[i].nb = c.nb;
        s[i].rat = c.rat;
        // Segments carry no knots, so they take a Bezier kind: 1 when rat is 0, 2 when it is 1.
        s[i].cas = c.rat + 1;
        s[i].nbp = nbps;
        s[i].deg = nbps - 1;
        s[i].adrpts = tab[i];
    }
    // Only the table of pointers goes; the pole arrays now belong to the records.
    freeC(tab, (unsigned)(sizeof(double*) * nseg));
    *segments = s;
    *nb = nseg;
    return r;
}

int recompose_courbe(COURBE* segments, int nb, COURBE* c)
{
    // Only the first record's kind is checked, and its nb and rat are used for the whole result.
    if (nb < 1 || !segments || segments[0].cas < 1 || segments[0].cas > 4)
        return -1;
    init_courbe(c);
    c->nb = segments[0].nb;
    c->rat = segments[0].rat;
    std::vector<double*> poles(nb);
    std::vector<int> counts(nb), kinds(nb);
    for (int i = 0; i < nb; i++) {
        // The pole pointers are borrowed for the call and the segments stay the caller's.
        poles[i] = segments[i].adrpts;
        counts[i] = segments[i].nbp;
        kinds[i] = segments[i].cas;
    }
    return recomp_courbe(poles.data(), nb, counts.data(), kinds.data(), c->rat, &c->adrpts, &c->nbp, &c->deg,
                         &c->adrnod, &c->nbn, &c->cas);
}

namespace {

// Normalises in place; a vector shorter than tolC is left as it was and refused, which avoids
// dividing by almost zero.
bool unitaire_co(double* v)
{
    const double l = norme_3d(v);
    if (l < tolC)
        return false;
    for (int c = 0; c < 3; c++)
        v[c] /= l;
    return true;
}

// The frame (N, B, T) of a line or arc end from its unit tangent: N0 across T in x-y (or
// (T.z, T.x, 0) for a vertical T).
bool repere_tangente_co(const double* t, double* n0, double* frame)
{
    n0[0] = -t[1];
    n0[1] = t[0];
    n0[2] = 0.0;
    if (norme_3d(n0) < tolC)
        n0[0] = t[2];
    if (!unitaire_co(n0))
        return false;
    double b[3];
    vect_3d(t, n0, b);
    if (!unitaire_co(b))
        return false;
    // N is rebuilt from B and T because the fallback N0 may not be exactly square to a slightly
    // tilted T. For T = (1,0,0), N0 = (0,1,0), B = (0,0,1) and N = (0,1,0).
    double n[3];
    vect_3d(b, t, n);
    std::memcpy(frame, n, sizeof n);
    std::memcpy(frame + 3, b, sizeof b);
    std::memcpy(frame + 6, t, 3 * sizeof(double));
    return true;
}

}  // namespace

// Returns 1 with the point, tangent, normal and frame of one end, or 0. Mode 2 means the far end
// and any other mode the start. A late failure can leave some outputs already written, so they
// count only when the result is 1.
int frenet_extremite(int plan, int type, int mode, double* pt, double* tangente, double* normale, double* mat,
                     int elt)
{
    if (type != 2 && type != 3 && type != 63 && !type_courbe(type))
        return 0;
    int err = 0;
    const int proj = validite_projection(plan, l_plan(elt), &err);
    if (err != 0)
        return 0;
    if (type == 2 || type == 3) {
        double e[9];
        if (lit_extrema_eltgeo(e, elt) != 0)
            return 0;
        const double* p = mode == 2 ? e + 3 : e;
        std::memcpy(pt, p, 3 * sizeof(double));
        if (type == 2) {
            if (vect_norme_3d(e, e + 3, tangente) == 0)
                return 0;
        } else {
            double r, a0, a1, sweep;
            if (!rayon_angles_cercle(e, &r, &a0, &a1, &sweep) || std::fabs(sweep) < tolmC)
                return 0;
            // Derivative of the position by angle: the radius turned a quarter turn in x-y, plus
            // the rise per unit of sweep. With centre (0,0), p = (2,0) and a rise equal to the
            // sweep this gives (0,2,1) before normalising. The division is why a tiny sweep was
            // refused above.
            tangente[0] = -(p[1] - e[7]);
            tangente[1] = p[0] - e[6];
            tangente[2] = (e[5] - e[2]) / sweep;
            if (!unitaire_co(tangente))
                return 0;
        }
        if (!repere_tangente_co(tangente, normale, mat))
            return 0;
    } else {
        COURBE c;
        init_courbe(&c);
        l_struct_courbe(&c, elt);
        int degenere = 0;
        if (!c.adrpts ||
            triedre_frenet(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, mode == 2 ? 1.0 : 0.0, pt, tangente,
                           normale, mat, &degenere) == 0)
            return 0;
    }
    // Done last, so that both branches compute in the element's own coordinates and share one
    // conversion.
    if (proj) {
        proj_3d(1, pt);
        rotproj_3d(1, tangente);
        rotproj_3d(1, normale);
        rotproj_3d(3, mat);
    }
    return 1;
}
