// Analytic patches (sphere, cylinder, cone, torus) from three points: point, derivatives and
// iso-curves as lines and rational arcs.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"

#include <cmath>
#include <cstring>

namespace {

// Computes points, derivatives and iso-curves of four surfaces of revolution, picked by cas from
// 11 to 14 and placed by three points. repere builds the frame and two lengths, local applies
// closed formulas in that frame, and evalue turns the result into world coordinates for the pt_,
// d1_ and d2_ functions. isopara_simple uses the same frame but builds poles in local coordinates,
// which transforme then moves. The order of DERIVEE is the row order of the tables in local, so
// the two must stay in step.
enum DERIVEE { POINT, DU, DV, DUU, DVV, DUV };

// The local frame of the three points: origin p0, rows X, Y, Z; R = |p2 - p0|, L = |p1 - p0|.
struct REPERE {
    double m[9];
    double R, L;
};

bool repere(const double* p, REPERE& r)
{
    const double* p0 = p;
    const double* p1 = p + 3;
    const double* p2 = p + 6;
    r.R = dist_2pts_3d(p0, p2);
    r.L = dist_2pts_3d(p0, p1);
    // Both lengths must pass, even for kind 11, whose formulas use only R.
    if (r.R < tolC || r.L < tolC)
        return false;
    return matrice_plan_3pts_3d(p0, p1, p2, r.m) != 0;
}

// The local vector of S or of one of its derivatives.
void local(int cas, DERIVEE d, double R, double L, double u, double v, double* o)
{
    // v from 0 to 1 covers a full turn, so each derivation in v brings out a factor 2 pi.
    const double pi = piC, a = 2 * pi * v, ca = std::cos(a), sa = std::sin(a);
    switch (cas) {
    case 11: {
        const double s = std::sin(pi * u), c = std::cos(pi * u);
        // The angle pi u starts at the -Z end: u = 0 gives (0, 0, -R), and u = 0.5 with v = 0
        // gives (R, 0, 0).
        const double t[6][3] = {{R * s * ca, R * s * sa, -R * c},
                                {pi * R * c * ca, pi * R * c * sa, pi * R * s},
                                {-2 * pi * R * s * sa, 2 * pi * R * s * ca, 0},
                                {-pi * pi * R * s * ca, -pi * pi * R * s * sa, pi * pi * R * c},
                                {-4 * pi * pi * R * s * ca, -4 * pi * pi * R * s * sa, 0},
                                {-2 * pi * pi * R * c * sa, 2 * pi * pi * R * c * ca, 0}};
        std::memcpy(o, t[d], sizeof t[d]);
        break;
    }
    case 12: {
        const double t[6][3] = {{R * ca, R * sa, L * u},
                                {0, 0, L},
                                {-2 * pi * R * sa, 2 * pi * R * ca, 0},
                                {0, 0, 0},
                                {-4 * pi * pi * R * ca, -4 * pi * pi * R * sa, 0},
                                {0, 0, 0}};
        std::memcpy(o, t[d], sizeof t[d]);
        break;
    }
    case 13: {
        // The radius shrinks from R at u = 0 to 0 at the tip, u = 1, where the v derivative
        // vanishes too.
        const double r = R * (1 - u);
        const double t[6][3] = {{r * ca, r * sa, L * u},
                                {-R * ca, -R * sa, L},
                                {-2 * pi * r * sa, 2 * pi * r * ca, 0},
                                {0, 0, 0},
                                {-4 * pi * pi * r * ca, -4 * pi * pi * r * sa, 0},
                                {2 * pi * R * sa, -2 * pi * R * ca, 0}};
        std::memcpy(o, t[d], sizeof t[d]);
        break;
    }
    default: {
        // L is the radius of a tube around a circle of radius R: with R = 5, L = 2 and v = 0, u =
        // 0 gives (5, 0, 2) and u = 0.25 gives (7, 0, 0).
        const double b = 2 * pi * u, sb = std::sin(b), cb = std::cos(b), rho = R + L * sb;
        const double t[6][3] = {{rho * ca, rho * sa, L * cb},
                                {2 * pi * L * cb * ca, 2 * pi * L * cb * sa, -2 * pi * L * sb},
                                {-2 * pi * rho * sa, 2 * pi * rho * ca, 0},
                                {-4 * pi * pi * L * sb * ca, -4 * pi * pi * L * sb * sa, -4 * pi * pi * L * cb},
                                {-4 * pi * pi * rho * ca, -4 * pi * pi * rho * sa, 0},
                                {-4 * pi * pi * L * cb * sa, 4 * pi * pi * L * cb * ca, 0}};
        std::memcpy(o, t[d], sizeof t[d]);
        break;
    }
    }
}

bool dans(double t) { return t > -tolmC && t < 1 + tolmC; }

// -1 kind or u out of range, 1 degenerate definition (out zero), 0 done.
int evalue(DERIVEE d, int cas, double* points, double u, double v, double* out)
{
    // Only u is bounded: v enters through the cosine and sine of 2 pi v, which repeat with period
    // 1. out stays unwritten on this return.
    if (cas < 11 || cas > 14 || !dans(u))
        return -1;
    REPERE r;
    if (!points || !repere(points, r)) {
        out[0] = out[1] = out[2] = 0.0;
        return 1;
    }
    double l[3];
    local(cas, d, r.R, r.L, u, v, l);
    mat_coo(r.m, l, out);
    // Only a point takes the origin; a derivative is a vector, which a shift of the frame does not
    // change.
    if (d == POINT)
        for (int i = 0; i < 3; i++)
            out[i] += points[i];
    return 0;
}

// Maps weighted poles (or 3-double poles) through the frame m with origin o, in place.
void transforme(double* poles, int nbp, int w, const double* m, const double* o)
{
    for (int i = 0; i < nbp; i++) {
        double* q = poles + (size_t)i * w;
        // The weight is divided out before the shift and multiplied back after it. With an
        // identity frame, x = 2 of weight 2 is the point 1; a shift of 3 takes it to 4, stored as
        // 8.
        const double p = w == 4 ? q[3] : 1.0;
        double c[3] = {q[0], q[1], q[2]};
        if (w == 4 && std::fabs(p) > tolmC)
            for (double& x : c)
                x /= p;
        // Input and output are the same array, so mat_coo must allow that.
        mat_coo(m, c, c);
        for (int k = 0; k < 3; k++)
            q[k] = (c[k] + o[k]) * (w == 4 ? p : 1.0);
    }
}

// An arc of the cercle2nurbs form: *kind 2 (3 weighted poles) or 4.
int arc(double r, double a1, double a2, double z, double** poles, int* nbp, int* deg, double** noeuds, int* nbn,
        int* kind)
{
    // Start point, end point and centre, all at height z with the centre on the local Z axis.
    double data[9] = {r * std::cos(a1), r * std::sin(a1), z, r * std::cos(a2), r * std::sin(a2), z, 0, 0, z};
    int type = 0;
    if (cercle2nurbs(data, poles, nbp, deg, noeuds, nbn, &type) != 0)
        return 1;
    *kind = type - 99;
    return 0;
}

// A straight Bezier line from a to b (2 poles of 3 doubles).
int ligne(const double* a, const double* b, double** poles, int* nbp, int* deg, double** noeuds, int* nbn,
          int* kind)
{
    // The outputs are set only after the allocation has succeeded; cede then hands the block to
    // the caller.
    SU_BLOC p(6);
    if (!p.p)
        return 1;
    std::memcpy(p.p, a, 3 * sizeof(double));
    std::memcpy(p.p + 3, b, 3 * sizeof(double));
    *poles = p.cede();
    *nbp = 2;
    *deg = 0;
    *noeuds = nullptr;
    *nbn = 0;
    *kind = 1;
    return 0;
}

}  // namespace

// A degenerate definition gives 0 with pt zero, not 1 (success) with pt unwritten.
int pt_carreau_simple(int cas, double* points, double u, double v, double* pt)
{
    const int r = evalue(POINT, cas, points, u, v, pt);
    return r < 0 ? -1 : r == 0 ? 1 : 0;
}

int d1_u_carreau_simple(int cas, double* points, double u, double v, double* d)
{
    return evalue(DU, cas, points, u, v, d);
}

int d1_v_carreau_simple(int cas, double* points, double u, double v, double* d)
{
    return evalue(DV, cas, points, u, v, d);
}

int d2_u_u_carreau_simple(int cas, double* points, double u, double v, double* d)
{
    return evalue(DUU, cas, points, u, v, d);
}

int d2_v_v_carreau_simple(int cas, double* points, double u, double v, double* d)
{
    return evalue(DVV, cas, points, u, v, d);
}

int d2_u_v_carreau_simple(int cas, double* points, double u, double v, double* d)
{
    return evalue(DUV, cas, points, u, v, d);
}

int isopara_simple(int cas, double* points, int direction, double t, double t1, double t2, double** poles,
                   int* nbp, int* deg, double** noeuds, int* nbn, int* kind)
{
    // Here all three parameters must lie in 0 to 1. The outputs are written only at the very end,
    // so any earlier return leaves them as they were.
    if (cas < 11 || cas > 14 || !dans(t) || !dans(t1) || !dans(t2))
        return -1;
    REPERE f;
    if (!points || !repere(points, f))
        return 1;
    const double pi = piC, R = f.R, L = f.L;
    double* p = nullptr;
    int n = 0, dg = 0, nn = 0, k = 0;
    double* nd = nullptr;
    if (direction != 0) {
        double z, r;
        switch (cas) {
        case 11: z = -R * std::cos(pi * t), r = R * std::sin(pi * t); break;
        case 12: z = L * t, r = R; break;
        case 13: z = L * t, r = R * (1 - t); break;
        default: z = L * std::cos(2 * pi * t), r = R + L * std::sin(2 * pi * t); break;
        }
        // A circle shrunk to a point, as at both ends of kind 11 or at the tip of kind 13 (t = 1),
        // has no arc to build. It becomes a line with two equal poles, so the caller still gets a
        // curve.
        if (std::fabs(r) < tolC) {
            const double c[3] = {0, 0, z};
            if (ligne(c, c, &p, &n, &dg, &nd, &nn, &k))
                return 1;
        } else if (arc(r, 2 * pi * t1, 2 * pi * t2, z, &p, &n, &dg, &nd, &nn, &k)) {
            return 1;
        }
    } else if (cas == 12 || cas == 13) {
        double a[3], b[3];
        // Kinds 12 and 13 are straight in u, so the two end points define the whole piece.
        local(cas, POINT, R, L, t1, t, a);
        local(cas, POINT, R, L, t2, t, b);
        if (ligne(a, b, &p, &n, &dg, &nd, &nn, &k))
            return 1;
    } else {
        // The meridian in a secondary frame: X the direction of u = 0, Y the direction e of v = t.
        const double e[3] = {std::cos(2 * pi * t), std::sin(2 * pi * t), 0};
        const double sx = cas == 11 ? -1.0 : 1.0;
        // The third row is the cross product of the first two, which keeps the frame right-handed.
        // A point at angle b of the flat arc lands at r cos b along X and r sin b along e; for
        // kind 11 that is height -R cos(pi u) and radius R sin(pi u), as in local.
        const double m2[9] = {0, 0, sx, e[0], e[1], e[2], -e[1] * sx, e[0] * sx, 0};
        const double o2[3] = {cas == 11 ? 0.0 : R * e[0], cas == 11 ? 0.0 : R * e[1], 0.0};
        const double r = cas == 11 ? R : L, k1 = cas == 11 ? pi : 2 * pi;
        if (arc(r, k1 * t1, k1 * t2, 0.0, &p, &n, &dg, &nd, &nn, &k))
            return 1;
        transforme(p, n, 4, m2, o2);
    }
    // Up to here the poles are in local coordinates. The stride follows the kind: 3 doubles for a
    // line, 4 for an arc.
    transforme(p, n, k == 1 ? 3 : 4, f.m, points);
    *poles = p;
    *nbp = n;
    *deg = dg;
    *noeuds = nd;
    *nbn = nn;
    *kind = k;
    return 0;
}
