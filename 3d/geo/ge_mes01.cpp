// Distance primitives of the measurements: plane and space distances, the foot of a point on a
// segment, the overlap of parallel segments, the smallest of a list and the exchange of picks.
#include "ge_mes.h"

#include <cmath>
#include <utility>

#include "ba_cal.h"

double distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double distance3dmes(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}

int ptproj_appseg(double* p, double* seg, double* foot)
{
    if (proj_pt_drt(p, seg, foot) != 0) return 0;
    return pappad(foot, seg, 1) ? 1 : 0;
}

int recouvre(double* a, double* b, double* out)
{
    double pts[2][3];
    int nb = 0;
    double f[3];
    auto garde = [&](const double* q) {
        pts[nb][0] = q[0];
        pts[nb][1] = q[1];
        nb++;
    };
    // Both ends of a are always tried; the feet of b's ends only while a point is missing.
    if (ptproj_appseg(a, b, f)) garde(a);
    if (ptproj_appseg(a + 3, b, f)) garde(a + 3);
    if (nb < 2 && ptproj_appseg(b, a, f)) garde(f);
    if (nb < 2 && ptproj_appseg(b + 3, a, f)) garde(f);
    if (nb != 2) {
        out[0] = out[1] = out[3] = out[4] = 0.0;
        return 0;
    }
    out[0] = pts[0][0], out[1] = pts[0][1];
    out[3] = pts[1][0], out[4] = pts[1][1];
    return 1;
}

int cherche_mini(double* values, int n)
{
    int k = 0;
    for (int i = 1; i < n; i++)
        if (values[i] < values[k]) k = i;
    return k;
}

int echange(int* type1, int* type2, int* couleur1, int* couleur2, int* plan1, int* plan2,
            int* fen1, int* fen2, double* fca1, double* fca2)
{
    std::swap(*type1, *type2);
    std::swap(*couleur1, *couleur2);
    std::swap(*plan1, *plan2);
    std::swap(*fen1, *fen2);
    for (int i = 0; i < 9; i++)
        std::swap(fca1[i], fca2[i]);
    return 0;
}

double dist_min_extrem(double* seg1, double* seg2, double* x1, double* y1, double* x2, double* y2)
{
    const double* e1[4] = {seg1, seg1, seg1 + 3, seg1 + 3};
    const double* e2[4] = {seg2, seg2 + 3, seg2, seg2 + 3};
    double d[4];
    for (int i = 0; i < 4; i++)
        d[i] = distance(e1[i][0], e1[i][1], e2[i][0], e2[i][1]);
    const int k = cherche_mini(d, 4);
    *x1 = e1[k][0], *y1 = e1[k][1];
    *x2 = e2[k][0], *y2 = e2[k][1];
    return d[k];
}
