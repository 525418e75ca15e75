// Distance of a point to a line or circle, membership within tolC, and sideways offsets.
#include "ba_cal.h"

#include <cmath>

// Measures how far a point is from a line or circle, turns that into membership within tolC, and
// shifts segments and arcs sideways. The membership tests threshold the two distance functions.
// With limite equal to 1 a point beyond the ends is measured to an end; otherwise the whole line
// or circle counts.
double pdistd(const double* point, const double* dro, int limite)
{
    double d[2] = {dro[3] - dro[0], dro[4] - dro[1]};
    double l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (l <= tolC)
        return dist_2pts_2d(point, dro);
    double w[2] = {point[0] - dro[0], point[1] - dro[1]};
    double dist = std::fabs(w[0] * d[1] / l - w[1] * d[0] / l);
    if (limite == 1) {
        double t = (w[0] * d[0] + w[1] * d[1]) / l;
        if (t < -tolmC)
            return std::sqrt(w[0] * w[0] + w[1] * w[1]);
        if (t > l + tolmC)
            return dist_2pts_2d(point, dro + 3);
    }
    return dist;
}

double pdistc(const double* point, const double* cer, int limite)
{
    const double* c = cer + 6;
    double r = dist_2pts_2d(cer, c);
    double dist = std::fabs(dist_2pts_2d(c, point) - r);
    if (limite != 1)
        return dist;
    double ds = dist_2pts_2d(point, cer), de = dist_2pts_2d(point, cer + 3);
    if (ds <= tolC || de <= tolC)
        return dist;
    double a = angle(point[0] - c[0], point[1] - c[1]);
    double a0 = angle(cer[0] - c[0], cer[1] - c[1]);
    double a1 = angle(cer[3] - c[0], cer[4] - c[1]);
    // Unwraps the end and the point past the start: a start at 270 and an end at 90 degrees become
    // 270 and 450, and a point at 0 becomes 360, inside the sweep.
    if (a1 < a0)
        a1 += 2.0 * piC;
    if (a < a0)
        a += 2.0 * piC;
    if (a1 < a)  // outside the counter-clockwise sweep from start to end
        return minimum(ds, de);
    return dist;
}

int pappad(const double* point, const double* dro, int limite)
{
    return pdistd(point, dro, limite) <= tolC ? 1 : 0;
}

int pappac(const double* point, const double* cer, int limite)
{
    return pdistc(point, cer, limite) <= tolC ? 1 : 0;
}

int pappa_elt(const double* point, int itype, int limite, const double* e)
{
    return itype == 2 ? pappad(point, e, limite) : pappac(point, e, limite);
}

int dec_elt(int iinv, double dep1, double dep2, int* it, double* elt)
{
    if (*it == 2) {
        double d[2] = {elt[3] - elt[0], elt[4] - elt[1]};
        double l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
        if (l < tolmC)
            return 0;  // no direction, so no side
        double n[2] = {-d[1] / l, d[0] / l};  // left normal of start -> end
        elt[0] += dep1 * n[0];
        elt[1] += dep1 * n[1];
        elt[3] += dep2 * n[0];
        elt[4] += dep2 * n[1];
        return 1;
    }
    if (*it == 3) {
        // With iinv = 1 the vectors point to the centre, so a positive shift shrinks the arc:
        // radius 5 shifted by 2 becomes 3. With -1 it grows.
        double v1[2] = {iinv * (elt[6] - elt[0]), iinv * (elt[7] - elt[1])};
        double v2[2] = {iinv * (elt[6] - elt[3]), iinv * (elt[7] - elt[4])};
        double l1 = std::sqrt(v1[0] * v1[0] + v1[1] * v1[1]);
        double l2 = std::sqrt(v2[0] * v2[0] + v2[1] * v2[1]);
        // Both ends are tested before either moves, so a return of 0 leaves the record untouched.
        if (l1 < tolmC || l2 < tolmC)
            return 0;  // an end on the centre: no radial direction
        elt[0] += dep1 * v1[0] / l1;
        elt[1] += dep1 * v1[1] / l1;
        elt[3] += dep2 * v2[0] / l2;
        elt[4] += dep2 * v2[1] / l2;
        // After unequal shifts the ends no longer share one radius, so the record stops being a
        // circular arc and its type changes.
        if (std::fabs(dep1 - dep2) > tolC)
            *it = 4;
        return 1;
    }
    return 1;
}
