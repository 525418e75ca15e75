// Tools swept along a horizontal arc, and a profiled tool of flat and conical bands.
#include <cmath>

#include "ba_cal.h"
#include "tk_out.h"

namespace {

// The line's distance to the centre below which its angle is undefined.
const double CENTRE2 = 1e-24;

// Both ends are excluded, and a0 > a1 means that the arc passes through angle 0: from 5.5 to 1,
// the angles 6 and 0.5 are inside and 3 is outside. Equal ends give an empty arc.
bool dans_arc(double t, double a0, double a1)
{
    return (a0 < a1 && a0 < t && t < a1) || (a1 < a0 && (t > a0 || t < a1));
}

// Brings the negative half of atan2 up by a full turn, to match arcs given from 0 to deuxpi: dy =
// -1, dx = 0 gives -1.571 and then 4.712.
double angle(double dy, double dx, double deuxpi)
{
    double t = std::atan2(dy, dx);
    return dy < 0 ? t + deuxpi : t;
}

// Without flag the normal is left untouched; with it the vector is stored as computed, not scaled
// to unit length.
void vecteur(int flag, double* nx, double* ny, double* nz, double a, double b, double c)
{
    if (!flag) return;
    *nx = a;
    *ny = b;
    *nz = c;
}

}  // namespace

// Finds the lowest height, below zmax, at which the vertical through (x, y) meets a ball of radius
// R whose centre follows the arc of radius rho. The squared radii in2 and out2 reject far points
// first. On a miss that the function decides itself, z and the normal keep their values.
int intersec_vertical_ray_revol_sph(int flag, double x, double y, double cx, double cy, double cz,
                                    double p0x, double p0y, double p1x, double p1y, double a0, double a1,
                                    double rho, double rho2, double R, double R2, double in2, double out2,
                                    double deuxpi, double zmax, double* z, double* nx, double* ny, double* nz)
{
    double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
    if (d2 < in2 || d2 > out2) return 0;
    if (d2 <= CENTRE2) {
        // Every point of the path lies at rho: a hit only when the path is inside the ball.
        if (!(rho2 < R2)) return 0;
        // With rho 3 and R 5 the ball is met 4 below cz.
        double zz = cz - std::sqrt(R2 - rho2);
        if (!(zz < zmax)) return 0;
        *z = zz;
        vecteur(flag, nx, ny, nz, 0, 0, 1);
        return 1;
    }
    double d = std::sqrt(d2), t = angle(dy, dx, deuxpi);
    if (dans_arc(t, a0, a1)) {
        // Within the arc's angles the nearest path point lies on the same radius, |rho - d| away:
        // rho 10, d 7 and R 5 give e = 3, h = 4 and a height of cz - 4. The vector runs from the
        // contact point to the ball's centre there.
        double e = rho - d;
        if (!(e * e < R2)) return 0;
        double h = std::sqrt(R2 - e * e), zz = cz - h;
        if (!(zz < zmax)) return 0;
        *z = zz;
        vecteur(flag, nx, ny, nz, -dx * (1 - rho / d), -dy * (1 - rho / d), h);
        return 1;
    }
    if (rho < R) {
        // Here the angle is outside the arc, but a ball wider than the path's radius reaches
        // across the centre. The path point on the opposite side is rho + d away: rho 1, d 2 and R
        // 5 give h = 4.
        double to = t > piC ? t - piC : t + piC;
        if (dans_arc(to, a0, a1) && rho + d <= R) {
            double h = std::sqrt(R2 - (rho + d) * (rho + d)), zz = cz - h;
            if (zz < zmax) {
                *z = zz;
                vecteur(flag, nx, ny, nz, -dx * (1 + rho / d), -dy * (1 + rho / d), h);
                // The ends of the path can be nearer than the opposite point, so each is tried
                // with the height found so far as its limit.
                intersec_vertical_ray_sph(flag, x, y, p0x, p0y, cz, R2, *z, z, nx, ny, nz);
                intersec_vertical_ray_sph(flag, x, y, p1x, p1y, cz, R2, *z, z, nx, ny, nz);
                return 1;
            }
        }
    }
    int r0 = intersec_vertical_ray_sph(flag, x, y, p0x, p0y, cz, R2, zmax, z, nx, ny, nz);
    // The second end gets the first one's height as its limit, so that it replaces the result only
    // by going lower.
    int r1 = intersec_vertical_ray_sph(flag, x, y, p1x, p1y, cz, R2, r0 ? *z : zmax, z, nx, ny, nz);
    return r0 || r1;
}

// Same path tests for a flat disc at height zd. Every position of the disc gives that one height,
// so the first one covering the point settles the answer and the two ends need no comparison.
int intersec_vertical_ray_revol_dsk(int flag, double x, double y, double cx, double cy, double zd,
                                    double p0x, double p0y, double p1x, double p1y, double a0, double a1,
                                    double rho, double, double R, double R2, double in2, double out2,
                                    double deuxpi, double nzv, double zmax, double* z, double* nx, double* ny,
                                    double* nz)
{
    double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
    if (d2 < in2 || d2 > out2) return 0;
    if (d2 <= CENTRE2) {
        if (!(rho <= R && zd < zmax)) return 0;
        *z = zd;
        vecteur(flag, nx, ny, nz, 0, 0, nzv);
        return 1;
    }
    double d = std::sqrt(d2), t = angle(dy, dx, deuxpi);
    if (dans_arc(t, a0, a1)) {
        double e = rho - d;
        if (!(e * e <= R2 && zd < zmax)) return 0;
        *z = zd;
        vecteur(flag, nx, ny, nz, -dx * (1 - rho / d), -dy * (1 - rho / d), nzv);
        return 1;
    }
    if (rho < R) {
        double to = t > piC ? t - piC : t + piC;
        if (dans_arc(to, a0, a1) && d < R - rho && zd < zmax) {
            *z = zd;
            vecteur(flag, nx, ny, nz, -dx * (1 + rho / d), -dy * (1 + rho / d), nzv);
            return 1;
        }
    }
    if (intersec_vertical_ray_dsk(flag, x, y, p0x, p0y, zd, R, R2, nzv, zmax, z, nx, ny, nz)) return 1;
    return intersec_vertical_ray_dsk(flag, x, y, p1x, p1y, zd, R, R2, nzv, zmax, z, nx, ny, nz);
}

// Same path tests for a tool with a flat bottom of radius Rt at cz - r, rounded at its edge by a
// tube of radius r.
int intersec_vertical_ray_revol_tor(int flag, double x, double y, double cx, double cy, double cz,
                                    double p0x, double p0y, double p1x, double p1y, double a0, double a1,
                                    double rho, double Rt, double Rt2, double r, double r2, double R, double R2,
                                    double in2, double out2, double nzv, double deuxpi, double zmax, double* z,
                                    double* nx, double* ny, double* nz)
{
    double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
    if (d2 < in2 || d2 > out2) return 0;
    auto tore = [&](double px, double py, double borne) {
        return intersec_vertical_ray_tor(flag, x, y, px, py, cz, Rt, Rt2, r, r2, R2, nzv, borne, z, nx, ny, nz);
    };
    if (d2 <= CENTRE2) {
        if (!(rho <= R)) return 0;
        double s = rho - Rt;
        // The fmax keeps a rounding error at the rim from giving the square root a negative
        // number.
        double zz = rho < Rt ? cz - r : cz - std::sqrt(std::fmax(r2 - s * s, 0));
        if (!(zz < zmax)) return 0;
        *z = zz;
        vecteur(flag, nx, ny, nz, 0, 0, nzv);
        return 1;
    }
    double d = std::sqrt(d2), t = angle(dy, dx, deuxpi);
    if (dans_arc(t, a0, a1)) {
        // The factor f aims the vector at the tube's centre circle, on the side facing the point:
        // radius rho - Rt when the point is inside the path, rho + Rt otherwise. With rho 10, Rt
        // 3, r 2 and d 6, e is 4, s is 1, and the height is cz - 1.732.
        double e = rho - d, f = e > 0 ? 1 - (rho - Rt) / d : 1 - (rho + Rt) / d;
        double zz, c;
        if (std::fabs(e) < Rt) {
            zz = cz - r;
            c = nzv;
        } else {
            double s = std::fabs(e) - Rt;
            if (!(s <= r)) return 0;
            c = std::sqrt(std::fmax(r2 - s * s, 0));
            zz = cz - c;
        }
        if (!(zz < zmax)) return 0;
        *z = zz;
        vecteur(flag, nx, ny, nz, -dx * f, -dy * f, c);
        return 1;
    }
    if (rho < R) {
        double to = t > piC ? t - piC : t + piC;
        if (dans_arc(to, a0, a1)) {
            // The opposite path point is rho + d away; within Rt the flat bottom covers the point,
            // and since no part of the tool is lower, the ends need no test.
            if (d <= Rt - rho) {
                if (!(cz - r < zmax)) return 0;
                *z = cz - r;
                vecteur(flag, nx, ny, nz, 0, 0, 1);
                return 1;
            }
            double e2 = d + rho - Rt;
            if (e2 < r) {
                double h = std::sqrt(r2 - e2 * e2), zz = cz - h;
                if (zz < zmax) {
                    *z = zz;
                    vecteur(flag, nx, ny, nz, -dx * (1 + (rho - Rt) / d), -dy * (1 + (rho - Rt) / d), h);
                    tore(p0x, p0y, *z);
                    tore(p1x, p1y, *z);
                    return 1;
                }
            }
        }
    }
    int r0 = tore(p0x, p0y, zmax);
    int r1 = tore(p1x, p1y, r0 ? *z : zmax);
    return r0 || r1;
}

// Entry 0 of bandes carries the squared outer radius of the whole tool. The entries after it carry
// their own squared outer radius in p[0].x and must be in increasing order, because the first one
// beyond d2 is taken.
int intersec_vertical_ray_cone(int flag, double x, double y, double cx, double cy, double cz, double nzv,
                               double zmax, LPG3* bandes, double* z, double* nx, double* ny, double* nz)
{
    if (bandes->n == 0 || bandes->l[0].n == 0) return 0;
    double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
    if (d2 > bandes->l[0].p[0].x || cz > zmax) return 0;
    for (int i = 1; i < bandes->n; i++) {
        const PG3& b = bandes->l[i];
        if (b.n == 0 || !(b.p[0].x > d2)) continue;
        double zz, a, bb, c;
        if (b.close == 0) {
            zz = cz + b.p[0].z;
            a = -dx;
            bb = -dy;
            c = nzv;
        } else if (b.close == 1) {
            // On a conical band y is the slope: slope 0.5, z 1 and d 4 give t = 2 and a height of
            // cz + 3. The normal is multiplied through by d2, which avoids dividing by d.
            double t = std::sqrt(d2) * b.p[0].y;
            zz = cz + b.p[0].z + t;
            a = -dx * t;
            bb = -dy * t;
            c = d2;
        } else {
            continue;
        }
        if (!(zz < zmax)) return 0;
        *z = zz;
        vecteur(flag, nx, ny, nz, a, bb, c);
        return 1;
    }
    return 0;
}
