// The sweep of a circular arc and the number of rational spans that convert it.
#include <cmath>

#include "ba_cal.h"
#include "zvco.h"

// Only x and y are read; the arc runs counter-clockwise from start to end about the centre.
int determine_angle(double* start, double* end, double* centre, double* sweep, int* nspans)
{
    if (std::fabs(start[0] - end[0]) < tolmC && std::fabs(start[1] - end[1]) < tolmC) {
        *sweep = 2 * piC;
        *nspans = 4;
        return 1;
    }
    const double c = std::hypot(start[0] - end[0], start[1] - end[1]);
    const double r = std::hypot(centre[0] - end[0], centre[1] - end[1]);
    if (r < tolmC)
        return 0;
    double a = c - 2 * r + tolmC > 0 ? piC : 2 * std::asin(c / (2 * r));
    const double z = (centre[0] - start[0]) * (centre[1] - end[1]) - (centre[1] - start[1]) * (centre[0] - end[0]);
    if (z < 0)
        a = 2 * piC - a;
    *sweep = a;
    // An exact quarter (or half, three quarters) whose arc sine rounds up stays in its count.
    *nspans = a > 1.5 * piC + tolmC ? 4 : a > piC + tolmC ? 3 : a > piC / 2 + tolmC ? 2 : 1;
    return 1;
}
