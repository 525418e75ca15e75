// Polynomial roots and the lowest point of tool shapes on a vertical line.
#include <cmath>
#include <initializer_list>

#include "ba_cal.h"
#include "tk_out.h"

namespace {

// Finds the lowest height at which a vertical line through (x, y) meets a sphere, a flat disc or
// the underside of a torus, either fixed or swept from p0 to p1. A contact counts only below zmax,
// so a caller can pass its best height so far and keep the minimum over many shapes. The swept
// tests treat near-vertical and near-horizontal travel apart, and the torus one relies on the
// quartic solver, itself built on the cubic one. The direction u must be a unit vector, since 1 -
// uz*uz stands for its squared horizontal part. Box, vector and comparison helpers follow.
const double NUL = 1e-35;

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
// first: -8 gives -2.
double racine_cubique(double v) { return v > 0 ? std::pow(v, 1.0 / 3) : -std::pow(-v, 1.0 / 3); }

double quartique(double b, double c, double d, double e, double x)
{
    return (((x + b) * x + c) * x + d) * x + e;
}

// Newton steps on the quartic, kept only while they lower the residual.
double affine(double b, double c, double d, double e, double x)
{
    for (int i = 0; i < 4; i++) {
        double f = quartique(b, c, d, e, x);
        double df = ((4 * x + 3 * b) * x + 2 * c) * x + d;
        if (df == 0) break;
        double y = x - f / df;
        // Written as a negated comparison so that a NaN residual also stops the loop and keeps the
        // last good x.
        if (!(std::fabs(quartique(b, c, d, e, y)) < std::fabs(f))) break;
        x = y;
    }
    return x;
}

// Roots of x^2 + s x + w; a discriminant within rounding of zero is a double root.
int quadratique(double s, double w, double* r)
{
    double D = s * s - 4 * w;
    // The band follows the size of the terms that cancel in D. NUL keeps it above zero when s and
    // w are both 0; without it x^2 = 0 would fail the test D > -eps and lose its root.
    double eps = 1e-12 * (s * s + 4 * std::fabs(w)) + NUL;
    if (D > eps) {
        double q = std::sqrt(D);
        r[0] = (q - s) / 2;
        r[1] = (-s - q) / 2;
        return 2;
    }
    if (D > -eps) {
        r[0] = -s / 2;
        return 1;
    }
    return 0;
}

void vecteur(int flag, double* nx, double* ny, double* nz, double a, double b, double c)
{
    // With flag at 0 the normal pointers are never dereferenced. The vector is stored as given,
    // not normalised.
    if (!flag) return;
    *nx = a;
    *ny = b;
    *nz = c;
}

}  // namespace

int root_x3_px_q(double p, double q, double* root)
{
    double a = p * p * p / 27;
    double c = q * q * 0.25 + a;
    // Here all roots are real and the cosine form yields the largest. For p = -3, q = 2: a = -1, c
    // = 0, co = -1, and the root is 2 cos(pi/3) = 1, the other being -2. When c is positive there
    // is a single real root, given by the sum of two cube roots.
    if (c <= 0) {
        // Both at zero would make e zero and the cosine 0/0.
        if (p == 0 && q == 0) {
            *root = 0;
            return 1;
        }
        double e = std::sqrt(-a);
        // Rounding may push the cosine just past 1.
        double co = -q / e * 0.5;
        co = co > 1 ? 1 : (co < -1 ? -1 : co);
        *root = 2 * racine_cubique(e) * std::cos(std::acos(co) / 3);
    } else {
        double s = std::sqrt(c), m = -q * 0.5;
        *root = racine_cubique(m + s) + racine_cubique(m - s);
    }
    return 1;
}

int root_ax3_bx2_cx_d(double a, double b, double c, double d, double* root)
{
    double B = b / a, C = c / a;
    // Substituting x = t - B/3 removes the square term, so a must not be zero. For x^3 - 6x^2 +
    // 11x - 6, p = -1 and q = 0 give t = 1, and adding 2 returns 3, the largest of 1, 2 and 3.
    double p = C - B * B / 3;
    double q = d / a + B * B * B / 13.5 - B * C / 3;
    root_x3_px_q(p, q, root);
    *root += -B / 3;
    return 1;
}

// Returns the number of real roots written, 0 to 4, so roots needs four places. They come factor
// by factor and not in overall order, and a double root of one factor is written once. For x^4 -
// 1, y = 0 and l = 1: the first factor has no real root and the second gives 1 and -1.
int roots_x4_bx3_cx2_dx_e(double b, double c, double d, double e, double* roots)
{
    // Ferrari: x^4 + ... = (x^2 + b/2 x + y)^2 - (g/2 x + l)^2 with y the resolvent's largest root,
    // for which g^2 = 8y + b^2 - 4c is never negative in exact arithmetic.
    double f = b * b - 4 * c;
    double y;
    root_ax3_bx2_cx_d(8, -4 * c, 2 * b * d - 8 * e, -e * f - d * d, &y);
    // One Newton step on the resolvent mends the trigonometric form's rounding.
    {
        double r = ((8 * y - 4 * c) * y + (2 * b * d - 8 * e)) * y + (-e * f - d * d);
        double dr = (24 * y - 8 * c) * y + (2 * b * d - 8 * e);
        if (dr != 0) {
            double y2 = y - r / dr;
            double r2 = ((8 * y2 - 4 * c) * y2 + (2 * b * d - 8 * e)) * y2 + (-e * f - d * d);
            if (std::fabs(r2) < std::fabs(r)) y = y2;
        }
    }
    double g2 = 8 * y + f;
    double a2 = g2 / 4;          // (g/2)^2
    double l2 = y * y - e;       // l^2
    double ga, l;
    double echelle = 1e-10 * (std::fabs(8 * y) + std::fabs(f)) + NUL;
    // Below this relative threshold g2 is mostly rounding, and dividing by its root would blow up
    // the error in l.
    if (g2 > echelle) {
        ga = std::sqrt(g2);
        l = (b * y - d) / ga;
    } else {
        // g is zero: the two factors differ by the constant l = sqrt(y^2 - e) alone (x^4 - 1,
        // biquadratics), the sign of l following b y - d.
        ga = 0;
        l = l2 > 0 ? std::sqrt(l2) : 0;
        if (b * y - d < 0) l = -l;
        (void)a2;
    }
    int n = quadratique((b + ga) / 2, y + l, roots);
    n += quadratique((b - ga) / 2, y - l, roots + n);
    for (int i = 0; i < n; i++) roots[i] = affine(b, c, d, e, roots[i]);
    return n;
}

int intersec_vertical_ray_sph(int flag, double x, double y, double cx, double cy, double cz, double R2,
                              double zmax, double* z, double* nx, double* ny, double* nz)
{
    double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
    if (!(d2 < R2)) return 0;
    // The minus sign picks the lower of the two crossings. The normal runs from the contact point
    // to the centre, with length R.
    double zz = cz - std::sqrt(R2 - d2);
    if (!(zz < zmax)) return 0;
    *z = zz;
    vecteur(flag, nx, ny, nz, -dx, -dy, cz - zz);
    return 1;
}

int intersec_vertical_ray_dsk(int flag, double x, double y, double cx, double cy, double cz, double,
                              double R2, double nzv, double zmax, double* z, double* nx, double* ny,
                              double* nz)
{
    double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
    // The rim counts as contact, and the caller supplies the vertical part of the normal, since a
    // flat face gives none from its offsets.
    if (!(d2 <= R2 && cz < zmax)) return 0;
    *z = cz;
    vecteur(flag, nx, ny, nz, -dx, -dy, nzv);
    return 1;
}

int intersec_vertical_ray_tor(int flag, double x, double y, double cx, double cy, double cz, double Rt,
                              double Rt2, double r, double r2, double R2, double nzv, double zmax, double* z,
                              double* nx, double* ny, double* nz)
{
    double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
    double zz, a, b, c;
    // Inside the radius Rt the underside is flat, at cz - r.
    if (d2 <= Rt2) {
        zz = cz - r;
        a = -dx;
        b = -dy;
        c = nzv;
    } else if (d2 <= R2) {
        // s is the offset from the tube's centre circle and h the drop to its underside: Rt = 3, r
        // = 1 and a distance of 3.6 give s = 0.6 and h = 0.8. Rt + s is the distance to the axis,
        // so the normal's horizontal part has length s. The fmax absorbs rounding at the outer
        // rim.
        double s = std::sqrt(d2) - Rt;
        double h = std::sqrt(std::fmax(r2 - s * s, 0));
        zz = cz - h;
        a = -dx / (Rt + s) * s;
        b = -dy / (Rt + s) * s;
        c = h;
    } else {
        return 0;
    }
    if (!(zz < zmax)) return 0;
    *z = zz;
    vecteur(flag, nx, ny, nz, a, b, c);
    return 1;
}

int intersec_vertical_ray_sweep_sph(int flag, double x, double y, double p0x, double p0y, double p0z,
                                    double p1x, double p1y, double p1z, double ux, double uy, double uz,
                                    double longueur, double, double R2, double zmax, double* z, double* nx,
                                    double* ny, double* nz)
{
    double dx = x - p0x, dy = y - p0y;
    // Near the vertical W tends to 0, and the division by 2 W further down would lose its meaning.
    if (std::fabs(uz) > 0.99999) {
        // The lower end decides, with its own horizontal offset.
        bool bas1 = p1z < p0z;
        double ex = bas1 ? x - p1x : dx, ey = bas1 ? y - p1y : dy;
        double s2 = R2 - ex * ex - ey * ey;
        if (s2 <= NUL) return 0;
        double zz = (bas1 ? p1z : p0z) - std::sqrt(s2);
        if (!(zz < zmax)) return 0;
        *z = zz;
        vecteur(flag, nx, ny, nz, -ex, -ey, std::sqrt(s2));
        return 1;
    }
    // tau is the height above p0z on the vertical line. Setting the squared distance to the axis
    // equal to R2 gives W tau^2 + S tau + V = 0, and the smaller root is the lower wall of the
    // infinite cylinder.
    double U = dx * dx + dy * dy, a = dx * ux + dy * uy, W = 1 - uz * uz;
    double S = -2 * a * uz, V = U - a * a - R2, D = S * S - 4 * W * V;
    bool trouve = false;
    double z0 = 0;
    if (D > NUL) {
        if (R2 - U > NUL) {
            z0 = p0z - std::sqrt(R2 - U);
            trouve = z0 < zmax;
        }
        double tau = (-S - std::sqrt(D)) / (2 * W);
        double t = a + tau * uz;
        // t is the position along the axis, so the wall counts only between the two ends. The
        // whole swept shape lies inside that cylinder, which is why the end sphere needs no test
        // after this return.
        if (0 < t && t <= longueur && p0z + tau < zmax && (!trouve || p0z + tau < z0)) {
            *z = p0z + tau;
            vecteur(flag, nx, ny, nz, t * ux - dx, t * uy - dy, p0z + t * uz - *z);
            return 1;
        }
        if (trouve) {
            *z = z0;
            vecteur(flag, nx, ny, nz, -dx, -dy, p0z - z0);
        }
    }
    double borne = trouve ? z0 : zmax;
    // p1z - R is the lowest the end sphere can reach, so this skips the square root when it cannot
    // improve on the start sphere or zmax.
    if (p1z - std::sqrt(R2) < borne) {
        double ex = x - p1x, ey = y - p1y, s2 = R2 - ex * ex - ey * ey;
        if (s2 > NUL && p1z - std::sqrt(s2) < borne) {
            *z = p1z - std::sqrt(s2);
            vecteur(flag, nx, ny, nz, p1x - x, p1y - y, std::sqrt(s2));
            trouve = true;
        }
    }
    return trouve ? 1 : 0;
}

int intersec_vertical_ray_sweep_dsk(int flag, double x, double y, double p0x, double p0y, double p0z,
                                    double p1x, double p1y, double p1z, double ux, double uy, double uz,
                                    double longueur, double R, double R2, double nzv, double zmax, double* z,
                                    double* nx, double* ny, double* nz)
{
    double dx = x - p0x, dy = y - p0y, d2 = dx * dx + dy * dy;
    auto bout1 = [&] { return intersec_vertical_ray_dsk(flag, x, y, p1x, p1y, p1z, R, R2, nzv, zmax, z, nx, ny, nz); };
    if (std::fabs(uz) < 1e-6) {
        if (zmax <= p0z) return 0;
        if (d2 <= R2) {
            *z = p0z;
            vecteur(flag, nx, ny, nz, -dx, -dy, nzv);
            return 1;
        }
        double a = dx * ux + dy * uy;
        if (0 < a && a < longueur) {
            // Beside the path, at R or more from its axis, neither end disc can reach the line, so
            // the answer is final.
            if (!(d2 - a * a < R2)) return 0;
            *z = p0z;
            vecteur(flag, nx, ny, nz, a * ux - dx, a * uy - dy, nzv);
            return 1;
        }
        return bout1();
    }
    if (std::fabs(uz) > 0.999) {
        bool bas1 = p1z < p0z;
        double ex = bas1 ? x - p1x : dx, ey = bas1 ? y - p1y : dy;
        double zl = bas1 ? p1z : p0z;
        if (!(ex * ex + ey * ey <= R2 && zl < zmax)) return 0;
        *z = zl;
        vecteur(flag, nx, ny, nz, -ex, -ey, nzv);
        return 1;
    }
    // When the path rises, the start disc is the lowest position, so a line through it needs no
    // further test.
    if (uz > 0 && d2 <= R2 && p0z < zmax) {
        *z = p0z;
        vecteur(flag, nx, ny, nz, -dx, -dy, nzv);
        return 1;
    }
    double W = 1 - uz * uz, S = -2 * (dx * ux + dy * uy), c = d2 - R2, D = S * S - 4 * W * c;
    if (D > NUL) {
        // The lowest contact is the first one when rising and the last one when falling. With u =
        // (0.8, 0, 0.6), R = 1, dx = 3 and dy = 0: W = 0.64, S = -4.8, D = 2.56, lam = 2.5, and
        // the height is p0z + 1.5.
        double lam = uz > 0 ? (-S - std::sqrt(D)) / (2 * W) : (std::sqrt(D) - S) / (2 * W);
        double zz = p0z + uz * lam;
        if (0 <= lam && lam <= longueur && zz < zmax) {
            *z = zz;
            double ex = dx - ux * lam, ey = dy - uy * lam;
            vecteur(flag, nx, ny, nz, -ex * uz, -ey * uz, ex * ux + ey * uy);
            return 1;
        }
    }
    return bout1();
}

int intersec_vertical_ray_sweep_tor(int flag, double x, double y, double p0x, double p0y, double p0z,
                                    double p1x, double p1y, double p1z, double ux, double uy, double uz,
                                    double hx, double hy, double longueur, double Rt, double Rt2, double r,
                                    double r2, double R2, double, double k2, double k2x, double nzv,
                                    double zmax, double* z, double* nx, double* ny, double* nz)
{
    double dx = x - p0x, dy = y - p0y, d2 = dx * dx + dy * dy;
    auto tore = [&](double cx, double cy, double cz, double borne) {
        return intersec_vertical_ray_tor(flag, x, y, cx, cy, cz, Rt, Rt2, r, r2, R2, nzv, borne, z, nx, ny, nz);
    };
    auto pose = [&](double zz, double a, double b, double c) {
        *z = zz;
        vecteur(flag, nx, ny, nz, a, b, c);
        return 1;
    };
    if (std::fabs(uz) < 0.001) {
        if (d2 <= Rt2) {
            if (p0z - r < zmax) return pose(p0z - r, -dx, -dy, nzv);
            // The path may still tilt by up to 0.001, so the end shape can lie below zmax when the
            // start does not.
            return tore(p1x, p1y, p1z, zmax);
        }
        double a = dx * ux + dy * uy, Dp = d2 - a * a;
        if (Dp > R2) return tore(p1x, p1y, p1z, zmax);
        if (a < 0 || a > longueur) {
            if (d2 < R2) {
                double s = std::sqrt(d2) - Rt, h = std::sqrt(std::fmax(r2 - s * s, 0)), zz = p0z - h;
                if (zz < zmax) return pose(zz, -dx / (Rt + s) * s, -dy / (Rt + s) * s, h);
            }
            return tore(p1x, p1y, p1z, zmax);
        }
        if (Dp <= Rt2) {
            if (p0z - r < zmax) return pose(p0z - r, -dx, -dy, nzv);
            return tore(p1x, p1y, p1z, zmax);
        }
        double s = std::sqrt(Dp) - Rt, h = std::sqrt(std::fmax(r2 - s * s, 0)), zz = p0z - h;
        if (zz < zmax) {
            double h2 = std::sqrt(std::fmax(r2 - h * h, 0));
            return pose(zz, -(dx - ux * a) / (Rt + h2) * h2, -(dy - uy * a) / (Rt + h2) * h2, h);
        }
        return tore(p1x, p1y, p1z, zmax);
    }
    if (std::fabs(uz) > 0.999) {
        // The lower end decides, with its own horizontal offset.
        bool bas1 = uz < 0;
        double ex = bas1 ? x - p1x : dx, ey = bas1 ? y - p1y : dy, e2 = ex * ex + ey * ey;
        double zl = bas1 ? p1z : p0z;
        if (e2 <= Rt2) {
            if (zl - r < zmax) return pose(zl - r, -ex, -ey, nzv);
            return 0;
        }
        if (e2 <= R2) {
            double s = std::sqrt(e2) - Rt, h = std::sqrt(std::fmax(r2 - s * s, 0));
            if (zl - h < zmax) return pose(zl - h, -ex / (Rt + s) * s, -ey / (Rt + s) * s, h);
        }
        return 0;
    }
    bool trouve = false;
    double z0 = 0;
    bool cote = true;
    if (d2 <= Rt2) {
        // When rising, the flat underside at the start is the lowest of the sweep and settles the
        // answer. When falling, later positions are lower, so the start is no candidate here.
        if (uz > 0) {
            if (p0z - r < zmax) return pose(p0z - r, -dx, -dy, nzv);
            return 0;
        }
    } else if (d2 <= R2) {
        double s = std::sqrt(d2) - Rt, h = std::sqrt(std::fmax(r2 - s * s, 0));
        z0 = p0z - h;
        trouve = z0 < zmax;
        if (trouve) vecteur(flag, nx, ny, nz, -dx / (Rt + s) * s, -dy / (Rt + s) * s, h);
    }
    double a = dx * hx + dy * hy, Dp = d2 - a * a;
    if (Dp > R2) return 0;
    double c = uy * dx - ux * dy, uz2 = uz * uz;
    double rac[4];
    int nr = roots_x4_bx3_cx2_dx_e(k2x, k2 - c * c / r2 - uz2, -k2x * uz2, -k2 * uz2, rac);
    // t is the horizontal share of the tube radius: contact lies at Rt + r t from the moving axis
    // and r sqrt(1 - t^2) below the centre. Starting at 1 caps it at the outer rim when the
    // positive roots are larger; with no positive root the side contact is dropped.
    double t = 1;
    bool positif = false;
    for (int i = 0; i < nr; i++)
        if (rac[i] > 0) {
            positif = true;
            if (rac[i] < t) t = rac[i];
        }
    if (!positif) cote = false;
    if (cote) {
        double W = 1 - uz2, W2 = Rt + r * t, S = -2 * (ux * dx + uy * dy), D = S * S - 4 * W * (d2 - W2 * W2);
        if (D <= 0) {
            // A slightly negative D is taken as a tangent contact instead of a miss.
            if (D > -1e-6) D = 0;
            else cote = false;
        }
        if (cote) {
            double lam = uz > 0 ? (-S - std::sqrt(D)) / (2 * W) : (std::sqrt(D) - S) / (2 * W);
            if (0 <= lam && lam <= longueur) {
                double v = r * std::sqrt(std::fmax(1 - t * t, 0));
                double zz = p0z + uz * lam - v;
                if (zz < zmax && (!trouve || zz < z0))
                    return pose(zz, -r * (dx - ux * lam) / W2 * t, -r * (dy - uy * lam) / W2 * t, v);
            }
        }
    }
    // z is stored before the end test because tore overwrites it, and the normal, only when the
    // end is lower than z0. Both contacts add up to a return of 2, so callers should test for
    // nonzero, not for 1.
    if (trouve) *z = z0;
    int r1 = tore(p1x, p1y, p1z, trouve ? z0 : zmax);
    return (trouve ? 1 : 0) + r1;
}

int test_coll_rect_seg(double xmin1, double xmax1, double ymin1, double ymax1, double x0, double y0,
                       double x1, double y1, double dx, double dy, double smin, double smax, double xmin2,
                       double xmax2, double ymin2, double ymax2, int kx, int ky)
{
    if (xmax1 < xmin2 || xmax2 < xmin1 || ymax1 < ymin2 || ymax2 < ymin1) return 0;
    auto dedans = [&](double px, double py) { return xmin1 < px && px < xmax1 && ymin1 < py && py < ymax1; };
    if (dedans(x0, y0) || dedans(x1, y1)) return 1;
    if (kx == 0) return 1;
    // dx must not be 0 when kx is 1 or -1, as the next step divides by it; the same goes for dy
    // and ky.
    if (kx == 1 || kx == -1) {
        for (double cote : {xmin2, xmax2}) {
            double s = (cote - x0) / dx, yy = y0 + s * dy;
            if (smin < s && s < smax && ymin2 < yy && yy < ymax2) return 1;
        }
    }
    if (ky == 0) return 1;
    if (ky == 1 || ky == -1) {
        for (double cote : {ymin2, ymax2}) {
            double s = (cote - y0) / dy, xx = x0 + s * dx;
            if (smin < s && s < smax && xmin2 < xx && xx < xmax2) return 1;
        }
    }
    return 0;
}

void creer_vecteur_perp(const double v[3], double w[3])
{
    int m = 0;
    for (int i = 1; i < 3; i++)
        if (std::fabs(v[i]) > std::fabs(v[m])) m = i;
    // A vector this short has no usable direction and would make the division by v[m] unstable, so
    // a fixed unit vector is returned.
    if (std::fabs(v[m]) < tolmC) {
        w[0] = 0;
        w[1] = 0;
        w[2] = 1;
        return;
    }
    double somme = 0;
    for (int i = 0; i < 3; i++)
        if (i != m) {
            w[i] = 1;
            somme += v[i];
        }
    // Chosen so that the dot product is zero: v = (1, 2, -4) gives w = (1, 1, 0.75) before
    // scaling. Dividing by the largest component keeps w[m] within 2 in size, and the 2 under the
    // root counts the two ones.
    w[m] = -somme / v[m];
    double l = std::sqrt(w[m] * w[m] + 2);
    for (int i = 0; i < 3; i++) w[i] /= l;
}

int type_segment(P3 v, double tol, int* octant)
{
    *octant = (v.x >= 0 ? 1 : 0) | (v.y >= 0 ? 2 : 0) | (v.z >= 0 ? 4 : 0);
    bool sx = std::fabs(v.x) < tol, sy = std::fabs(v.y) < tol, sz = std::fabs(v.z) < tol;
    static const int classe[8] = {0, 5, 4, 3, 2, 1, 6, -1};   // index sx*4 + sy*2 + sz
    // For (1, 0, -2) with a small tolerance only y is near zero: index 2 gives class 4, and the
    // octant is 3 because a zero component counts as positive. A vector near zero on all three
    // axes gives -1.
    return classe[(sx ? 4 : 0) + (sy ? 2 : 0) + (sz ? 1 : 0)];
}

int cmp_double_tol(const void* a, const void* b)
{
    double d = *static_cast<const double*>(a) - *static_cast<const double*>(b);
    if (d > tolmC) return 1;
    // Values closer than tolmC count as equal, so a sort using this does not settle their relative
    // order.
    if (std::fabs(d) < tolmC) return 0;
    return -1;
}

// l is passed by value but shares its members with the caller's list; i and j must be in range. A
// stored 0 counts as valid, a negative entry does not.
int test_valeur_lli(int i, int j, LLI l) { return l.l[i].l[j] >= 0 ? 1 : 0; }
