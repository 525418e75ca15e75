// Interim plane geometry of the linear dimension (the placement formulas of the construction)
// and an alignment of two dimensions that only notes its call; listed in doc/interim.md.
#include "ge_interim_42f.h"

#include <cmath>
#include <cstdio>

#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_interim.h"

namespace {

// Measuring angle of case itype; false when the direction is undefined (angle 0).
bool angle_mesure(int itype, const double* e1, const double* e2, const double* e3, double* ang)
{
    *ang = 0;
    double dx, dy;
    if (itype == 0)
        dx = e2[0] - e1[0], dy = e2[1] - e1[1];
    else if (itype >= 1 && itype <= 4)
        dx = e3[3] - e3[0], dy = e3[4] - e3[1];
    else
        return false;
    if (std::hypot(dx, dy) <= tolC) return false;
    *ang = angle(dx, dy);
    if (itype == 2 || itype == 4) *ang = std::fmod(*ang + M_PI / 2, 2 * M_PI);
    return true;
}

// Reading angle: texts read from left to right.
double angle_lecture(double ang)
{
    return ang > M_PI / 2 && ang < 3 * M_PI / 2 ? ang + M_PI : ang;
}

}  // namespace

int determine_cas_cote_lin(double* pt1, double* pt2, double* pclic, int* cas, double* elt)
{
    *cas = 0;
    for (int i = 0; i < 9; i++) elt[i] = 0;
    const double xmin = std::fmin(pt1[0], pt2[0]), xmax = std::fmax(pt1[0], pt2[0]);
    const double ymin = std::fmin(pt1[1], pt2[1]), ymax = std::fmax(pt1[1], pt2[1]);
    const double x = pclic[0], y = pclic[1];
    bool aligne = x > xmin && x < xmax && y > ymin && y < ymax;
    if (!aligne) {
        const double* L = pt1[0] <= pt2[0] ? pt1 : pt2;
        const double* R = L == pt1 ? pt2 : pt1;
        if (L[1] < R[1])
            aligne = (x < L[0] && y > R[1]) || (x > R[0] && y < L[1]);
        else if (L[1] > R[1])
            aligne = (x < L[0] && y < R[1]) || (x > R[0] && y > L[1]);
    }
    if (!aligne) {
        const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
        const double hx = xmax - cx, hy = ymax - cy, vx = x - cx, vy = y - cy;
        const int s1 = signe(hx * vy - hy * vx);
        const int s2 = signe((xmin - cx) * vy - (ymax - cy) * vx);
        *cas = s1 == s2 ? 2 : 1;
    }
    if (*cas == 0) {
        elt[0] = pt1[0], elt[1] = pt1[1], elt[3] = pt2[0], elt[4] = pt2[1];
    } else {
        elt[3] = 1;
    }
    return 0;
}

int calcul_distmod_cot(int itype, double xref, double yref, double dy, double* e1, double* e2, double* e3,
                       double* dist, double* dx, int* sens)
{
    *dist = *dx = 0;
    *sens = 0;
    double ang;
    if (!angle_mesure(itype, e1, e2, e3, &ang)) return 1;
    const double c = std::cos(ang), s = std::sin(ang), al = angle_lecture(ang);
    const double cl = std::cos(al), sl = std::sin(al);
    const double qx = xref + sl * dy, qy = yref - cl * dy;
    *dist = c * (qy - e1[1]) - s * (qx - e1[0]);
    const double mx = (e1[0] + e2[0]) / 2, my = (e1[1] + e2[1]) / 2;
    *dx = cl * (qx - mx) + sl * (qy - my);
    *sens = cl * (e2[0] - e1[0]) + sl * (e2[1] - e1[1]) < -tolmC ? -1 : 1;
    return 0;
}

int calcul_dymod_cot(int itype, double xref, double yref, double dist, double* e1, double* e2, double* e3,
                     double* dx, double* dy)
{
    double ang;
    if (!angle_mesure(itype, e1, e2, e3, &ang)) return 1;
    const double c = std::cos(ang), s = std::sin(ang), al = angle_lecture(ang);
    const double cl = std::cos(al), sl = std::sin(al);
    const double mx = (e1[0] + e2[0]) / 2, my = (e1[1] + e2[1]) / 2;
    *dy = (c * (yref - e1[1]) - s * (xref - e1[0]) - dist) / (cl * c + s * sl);
    *dx = cl * (sl * *dy + xref - mx) + sl * (yref - cl * *dy - my);
    return 0;
}

int calcul_distmin(int itype, double xref, double yref, double dy, double* e1, double* e2, double* e3,
                   double* distmin)
{
    *distmin = 0;
    double ang;
    if (!angle_mesure(itype, e1, e2, e3, &ang)) return 0;
    const double c = std::cos(ang), s = std::sin(ang), al = angle_lecture(ang);
    const double qx = xref + std::sin(al) * dy, qy = yref - std::cos(al) * dy;
    const double d1 = c * (qy - e1[1]) - s * (qx - e1[0]);
    const double d2 = c * (qy - e2[1]) - s * (qx - e2[0]);
    if ((d1 < 0 && d2 < 0) || (d1 > 0 && d2 > 0)) *distmin = std::fabs(d1) < std::fabs(d2) ? d1 : d2;
    return 0;
}

int aligne_superpose_deux_cotes(int r, int d, int empile)
{
    char l[96];
    snprintf(l, sizeof l, "aligne_superpose_deux_cotes %d %d %d", r, d, empile);
    journal_demarrage(l);
    return interim_echec("aligne_superpose_deux_cotes") ? 9 : 0;
}
