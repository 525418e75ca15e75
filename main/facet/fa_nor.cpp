// Normals of a patch or of its B-spline approximation, the offset side and the reference points
// of a torus tool touching the surface.
#include "fa_nor.h"

#include "ba_cal.h"
#include "fa_pde.h"
#include "su_cal_f.h"

#include <cmath>
#include <cstring>

namespace {

// Values of c.cas for which normale_carreau tries normale_pole when the cross product vanishes.
constexpr int CAS_SPHERE = 11, CAS_CONE = 13;

// At the pole of a sphere or the apex of a cone Pu x Pv vanishes: the normal is the mean of the
// u-tangents just off the pole on two opposite meridians.
double normale_pole(CARREAU c, double u, double v, double* N, double* Pu, double* Pv, int* status)
{
    // Half a turn further in v, wrapped back into the range: v = 0.7 gives 0.2.
    const double v2 = v + 0.5 > 1 ? v + 0.5 - 1 : v + 0.5;
    // The degenerate point is taken to be at one end of u; the tangents are read 0.001 inside that
    // end, where they are defined.
    const double u0 = u < 0.1 ? 0.001 : 0.999;
    double A[3], B[3], x[3], y[3];
    point_tangent_carreau(c, u0, v, x, A, y);
    point_tangent_carreau(c, u0, v2, x, B, y);
    // The parts of the two tangents across the axis cancel, and what remains lies along the axis.
    const double s[3] = {A[0] + B[0], A[1] + B[1], A[2] + B[2]};
    const double l = norme_3d(s);
    if (l < tolmC) {
        *status = FA_NORMALE_NULLE;
        return 0;
    }
    const double f = c.cas == CAS_CONE ? -1 / l : 1 / l;
    for (int k = 0; k < 3; k++)
        N[k] = s[k] * f;
    // Pv vanishes at the pole, so it is rebuilt as a unit vector perpendicular to both N and Pu.
    const double lv = vect_3d(N, Pu, Pv);
    if (lv > tolmC)
        for (int k = 0; k < 3; k++)
            Pv[k] /= lv;
    *status = 0;
    return c.cas == CAS_CONE ? 1 / l : 1;
}

// Returns the length of Pu x Pv and leaves N unscaled in the regular case; decale divides by that
// length later. Perpendicular tangents of lengths 2 and 3 give 6. A failed evaluation gives 0 with
// its status.
double normale_carreau(CARREAU c, double u, double v, double* P, double* N, double* Pu, double* Pv, int* status)
{
    if (c.cas == CAS_SPHERE || c.cas == CAS_CONE) {
        *status = point_tangent_carreau(c, u, v, P, Pu, Pv);
        const double l = vect_3d(Pu, Pv, N);
        return l < tolmC ? normale_pole(c, u, v, N, Pu, Pv, status) : l;
    }
    // These cases are evaluated straight from the poles and knots; d only absorbs the outputs that
    // are not wanted.
    if (c.cas >= 1 && c.cas <= 4) {
        double d[3];
        *status = point_derivees_carreau_poles(1, c.adrpts, c.nbpu, c.nbpv, c.degu, c.degv, c.adrnou, c.adrnov,
                                               c.nbnu, c.nbnv, c.cas, u, v, P, Pu, Pv, d, d, d);
    } else {
        *status = point_tangent_carreau(c, u, v, P, Pu, Pv);
    }
    return *status == 0 ? vect_3d(Pu, Pv, N) : 0;
}

void pnt(BS3* s, int (*f)(BS3, double, double, double*, double*, double*), double u, double v, double* r)
{
    f(*s, u, v, r, r + 1, r + 2);
}

// A unit normal turned by sign, then the offset point; a degenerate normal gives no point.
int decale(double L, int status, int mode_axe, double* P, int sign, double r1, double r2, double r3, double* N,
           double* axis, double* Q, double* scratch)
{
    if (status != 0)
        return status;
    // Written as a negation so that a NaN length is refused too.
    if (!(L > tolmC))
        return FA_NORMALE_NULLE;
    for (int k = 0; k < 3; k++)
        N[k] /= L;
    return D3ZBOPESpntoffset(mode_axe, 0, 0, nullptr, P, sign, 0, r1, r2, r3, N, axis, Q, scratch);
}

}  // namespace

// Type 1 takes the normal from the patch, type 2 from the B-spline surf1, and type 3 reads points
// from surf1 and normals from surf2. surf2 may be null for types 1 and 2.
double normale_ca(int type, BS3* surf1, BS3* surf2, CARREAU c, double u, double v, double* P, double* N, double* Pu,
                  double* Pv, int* status)
{
    *status = 0;
    switch (type) {
    case 1: return normale_carreau(c, u, v, P, N, Pu, Pv, status);
    case 2: {
        pnt(surf1, DTbsop, u, v, P);
        pnt(surf1, DTbsodpdu, u, v, Pu);
        pnt(surf1, DTbsodpdv, u, v, Pv);
        const double l = vect_3d(Pu, Pv, N);
        // Where the B-spline product vanishes, the patch takes over and rewrites P, N, Pu and Pv,
        // so c must be valid for type 2 as well.
        return l < tolmC ? normale_carreau(c, u, v, P, N, Pu, Pv, status) : l;
    }
    case 3:
        pnt(surf1, DTbsop, u, v, P);
        pnt(surf2, DTbsop, u, v, N);
        return 1;
    default: *status = FA_CAS_INCONNU; return 0;
    }
}

// Mode 1 gives the surface point, 3 the normal without scaling it to unit length, 2 and 4 the
// offset point with the normal of the patch or of the B-spline. Q is not written when the normal
// is degenerate.
int calculer_un_pt(CARREAU c, BS3* surf, int mode, int side, double r1, double r2, double r3, double* axis,
                   double u, double v, double* Q)
{
    double P[3], N[3], Pu[3], Pv[3], scratch[3];
    int status = 0;
    switch (mode) {
    case 1: {
        double d[3];
        status = point_derivees_carreau(0, c, u, v, P, d, d, d, d, d);
        if (status == 0)
            std::memcpy(Q, P, sizeof P);
        return status;
    }
    case 2:
    case 4: {
        const double L = normale_ca(mode == 2 ? 1 : 2, surf, nullptr, c, u, v, P, N, Pu, Pv, &status);
        // Any side other than -1 keeps the normal, so the undecided 0 of choisir_cote acts as +1.
        // Axis mode 0 means the z axis, and axis is not read.
        return decale(L, status, 0, P, side == -1 ? -1 : 1, r1, r2, r3, N, axis, Q, scratch);
    }
    case 3:
        normale_ca(1, surf, nullptr, c, u, v, P, N, Pu, Pv, &status);
        if (status == 0)
            std::memcpy(Q, N, sizeof N);
        return status;
    default: return FA_CAS_INCONNU;
    }
}

// Samples a 5 by 5 grid of normals and picks the side that turns them towards +z: if they all
// point down, side is -1. It stays 0 when the surface has no clear upper side.
int choisir_cote(CARREAU c, BS3* surf, int mode, int* side)
{
    *side = 0;
    if (mode != 2 && mode != 4)
        return FA_CAS_INCONNU;
    double Z = 0, S = 0;
    const double eps = tolmC * 0.0001;
    int changes = 0;
    for (double u = 0; u < 1; u += 0.2)
        for (double v = 0; v < 1; v += 0.2) {
            double P[3], N[3], Pu[3], Pv[3];
            int status = 0;
            const double L = normale_ca(mode == 2 ? 1 : 2, surf, nullptr, c, u, v, P, N, Pu, Pv, &status);
            S += L;
            if (status != 0 || !(L > tolmC))
                continue;
            // N still has its raw length here, so stretched parts of the surface weigh more in Z.
            Z += N[2];
            // Counts a normal pointing against the running sum. With Z at 5, a normal with z = -1
            // leaves 4 and counts as a change, and a single change is enough for side 0.
            if ((Z > eps && N[2] < -eps) || (Z < -eps && N[2] > eps))
                changes++;
        }
    if (std::fabs(Z) < S * eps || changes > 0)
        *side = 0;
    else
        *side = Z < 0 ? -1 : 1;
    return 0;
}

// The corner centre lies h along the normal; the axis a further g across, in the direction of
// the normal's part perpendicular to the axis.
int D3ZBOPESpntoffset(int mode_axe, int, double, double*, double* P, int sign, int, double r1, double r2, double r3,
                      double* N, double* axis, double* Q, double* scratch)
{
    // N must be of unit length and is turned in place, so the caller gets back the turned normal.
    // With r1 = 5, r2 = 1 and r3 = 0, g is 4 and h is 1.
    const double g = r1 - r2, h = r2 + r3;
    if (sign < 0)
        for (int k = 0; k < 3; k++)
            N[k] = -N[k];
    auto simple = [&] {
        for (int k = 0; k < 3; k++)
            Q[k] = P[k] + h * N[k];
    };
    if (g < tolmC) {
        simple();
        return 0;
    }
    if (mode_axe == 0) {
        const double s2 = N[0] * N[0] + N[1] * N[1];
        // A normal along z has no horizontal direction to move in, and the division below would
        // blow up.
        if (s2 < 1e-16) {
            simple();
            return 0;
        }
        // k stretches the horizontal part of N to length g. With g = 4, h = 1 and N = (0.6, 0,
        // 0.8), k is 6.667 and Q lies at P + (4.6, 0, 0.8).
        const double k = g / std::sqrt(s2);
        Q[0] = P[0] + (h + k) * N[0];
        Q[1] = P[1] + (h + k) * N[1];
        Q[2] = P[2] + h * N[2];
        return 0;
    }
    if (scratch)
        std::memcpy(scratch, axis, 3 * sizeof(double));
    double x[3];
    const double cr = vect_3d(N, axis, x);
    if (std::fabs(cr) < 1e-8) {
        simple();
        return 0;
    }
    // N - m * axis is the part of N across the axis and has length cr if axis is a unit vector, so
    // k times it has length g. With axis (0, 0, 1) this gives the same point as the branch above.
    const double k = g / cr, m = N[0] * axis[0] + N[1] * axis[1] + N[2] * axis[2];
    for (int i = 0; i < 3; i++)
        Q[i] = P[i] + (h + k) * N[i] - k * m * axis[i];
    return 0;
}

int D3DOPESpntsrfoffset(int type, BS3* surf1, BS3* surf2, CARREAU c, int, int mode_axe, int, double, int side, int,
                        double u, double v, double r1, double r2, double r3, double* axis, double* P, double* Q,
                        double* scratch, double* N, double* Pu, double* Pv)
{
    int status = 0;
    if (type == 3) {
        // Type 3 makes no offset: Q and N both receive the normal.
        normale_ca(3, surf1, surf2, c, u, v, P, Q, Pu, Pv, &status);
        std::memcpy(N, Q, 3 * sizeof(double));
        return status;
    }
    if ((type != 1 && type != 2) || side < -1 || side > 1)
        return FA_CAS_INCONNU;
    const double L = normale_ca(type, surf1, surf2, c, u, v, P, N, Pu, Pv, &status);
    // Side 0 means upwards: a normal pointing below the horizontal is turned here, and decale then
    // gets sign 1. The division by L is needed because N is not yet a unit vector.
    if (status == 0 && L > tolmC && side == 0 && N[2] / L < -tolmC)
        for (int k = 0; k < 3; k++)
            N[k] = -N[k];
    return decale(L, status, mode_axe, P, side == 0 ? 1 : side, r1, r2, r3, N, axis, Q, scratch);
}
