// Vectors and lengths in space, alignment and coincidence tests, the extent of point lists.
#include "ba_cal.h"
#include "bd_geo.h"

#include <cmath>

// Measures vectors and tests alignment on bare arrays of x, y, z, with no state of its own.
// norme_3d takes any length under tolmC as exactly zero, and the normalising and cross product
// functions rely on that to detect degenerate input. The alignment tests read three consecutive
// points, turn them into two unit directions from the first one and judge their scalar product.
// Yes-or-no results are ints, 1 for yes.
double dist_2pts_3d(const double* pt1, const double* pt2)
{
    double dx = pt2[0] - pt1[0], dy = pt2[1] - pt1[1], dz = pt2[2] - pt1[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double longueur_3d(int type, const double* elt)
{
    if (type == 2 || type == 5 || type_courbe(type))
        return dist_2pts_3d(elt, elt + 3);  // a curve by its chord
    if (type == 3 || type == 6)
        return longueur_2d(type, elt);
    return 0.0;
}

double longueur_poly(int nbp, const double* elt)
{
    double l = 0.0;
    for (int k = 1; k < nbp; k++)
        l += dist_2pts_3d(elt + 3 * (k - 1), elt + 3 * k);
    return l;
}

double norme_3d(const double* vect)
{
    double s = vect[0] * vect[0] + vect[1] * vect[1] + vect[2] * vect[2];
    if (s < tolmC * tolmC)
        return 0.0;
    return std::sqrt(s);
}

// The difference is taken into d first, so vect may be the same array as deb or fin. Below tolmC
// it returns 0 and vect holds the raw difference, not a unit vector.
int vect_norme_3d(const double* deb, const double* fin, double* vect)
{
    double d[3] = {fin[0] - deb[0], fin[1] - deb[1], fin[2] - deb[2]};
    for (int c = 0; c < 3; c++)
        vect[c] = d[c];
    double l = norme_3d(d);
    if (l < tolmC)
        return 0;
    for (int c = 0; c < 3; c++)
        vect[c] = d[c] / l;
    return 1;
}

double scal_3d(const double* vect1, const double* vect2)
{
    return vect1[0] * vect2[0] + vect1[1] * vect2[1] + vect1[2] * vect2[2];
}

double vect_3d(const double* vect1, const double* vect2, double* vect)
{
    double r[3] = {vect1[1] * vect2[2] - vect1[2] * vect2[1],
                   vect1[2] * vect2[0] - vect1[0] * vect2[2],
                   vect1[0] * vect2[1] - vect1[1] * vect2[0]};
    for (int c = 0; c < 3; c++)
        vect[c] = r[c];
    return norme_3d(r);
}

// The length of the cross product is twice the triangle's area; under tolC it returns 0 and vn
// keeps the unscaled product. For (0,0,0), (2,0,0), (0,3,0) the product is (0,0,6), l is 6 and vn
// ends as (0,0,1).
int calcule_normale_normee(const double* pt0, const double* pt1, const double* pt2, double* vn)
{
    double a[3] = {pt1[0] - pt0[0], pt1[1] - pt0[1], pt1[2] - pt0[2]};
    double b[3] = {pt2[0] - pt0[0], pt2[1] - pt0[1], pt2[2] - pt0[2]};
    double l = vect_3d(a, b, vn);
    if (l < tolC)
        return 0;
    for (int c = 0; c < 3; c++)
        vn[c] /= l;
    return 1;
}

// The result is a fraction, not a percentage, and is not clamped: with pt0 (0,0,0), pt1 (4,0,0)
// and ref (1,5,0) it is 4 / 16 = 0.25, and a ref behind pt0 gives a negative value.
double calcule_pourcentage_3d(const double* pt0, const double* pt1, const double* ref)
{
    double d[3] = {pt1[0] - pt0[0], pt1[1] - pt0[1], pt1[2] - pt0[2]};
    double w[3] = {ref[0] - pt0[0], ref[1] - pt0[1], ref[2] - pt0[2]};
    double l = std::sqrt(scal_3d(d, d));
    if (l < tolmC)
        return 0.0;
    return scal_3d(d, w) / (l * l);
}

namespace {

// Unit directions from P0 to P1 and P2 of pts; false when either is shorter than tolC.
bool deux_directions(const double* pts, double* u1, double* u2)
{
    if (dist_2pts_3d(pts, pts + 3) < tolC || dist_2pts_3d(pts, pts + 6) < tolC)
        return false;
    vect_norme_3d(pts, pts + 3, u1);
    vect_norme_3d(pts, pts + 6, u2);
    return true;
}

}  // namespace

int test_colinearite_3d(const double* pts, double tolerance)
{
    double u1[3], u2[3];
    if (!deux_directions(pts, u1, u2))
        return 1;
    return std::fabs(std::fabs(scal_3d(u1, u2)) - 1.0) < tolerance ? 1 : 0;
}

int test_perpendicularite_3d(const double* pts)
{
    double u1[3], u2[3];
    if (!deux_directions(pts, u1, u2))
        return 1;
    return std::fabs(scal_3d(u1, u2)) < tolC ? 1 : 0;
}

int test_pts_confondu(const double* pt1, const double* pt2)
{
    double dx = pt2[0] - pt1[0], dy = pt2[1] - pt1[1], dz = pt2[2] - pt1[2];
    return dx * dx + dy * dy + dz * dz < tolC * tolC ? 1 : 0;
}

int test_elts_tangent(const double* tg1, const double* tg2)
{
    double d[3] = {tg1[1] * tg2[2] - tg1[2] * tg2[1], tg1[2] * tg2[0] - tg1[0] * tg2[2],
                   tg1[0] * tg2[1] - tg1[1] * tg2[0]};
    return std::sqrt(scal_3d(d, d)) < tolC ? 1 : 0;
}

int min_max_liste_pts(int dim, int nbp, const double* tabpts, double* min, double* max)
{
    int nc = dim == 4 ? 3 : dim;  // rational points: three coordinates and a weight
    for (int c = 0; c < nc; c++) {
        // Inverted bounds let the first point set both; an empty list leaves min above max.
        min[c] = infiniC;
        max[c] = -infiniC;
    }
    for (int k = 0; k < nbp; k++) {
        const double* p = tabpts + dim * k;
        // A weight near zero is replaced by 1 to avoid the division; (2, 4, 6, 2) counts as (1, 2,
        // 3).
        double w = dim == 4 && std::fabs(p[3]) > tolmC ? p[3] : 1.0;
        for (int c = 0; c < nc; c++) {
            min[c] = minimum(min[c], p[c] / w);
            max[c] = maximum(max[c], p[c] / w);
        }
    }
    return 0;
}
