// Intersections of lines and circles in the plane, and the dispatcher over element types.
#include "ba_cal.h"
#include "ba_calint.h"

#include <cmath>

namespace {

// Finds where two plane elements meet and keeps the points that lie on both. intersec checks the
// type codes, hands the records to dintd, dintc or cintc as unbounded lines and full circles, then
// tests the results against the ends of segments and arcs. Types 2 and 3 carry such ends, 5 and 6
// do not. The return code describes the unbounded figures while nbpt counts the points kept, so a
// code of 0 can come with nbpt 0.
bool borne(int type)
{
    return type == 2 || type == 3;
}

bool droite(int type)
{
    return type == 2 || type == 5;
}

bool cercle(int type)
{
    return type == 3 || type == 6;
}

// Called for circle pairs only, so both tests go through pappac.
bool sur_les_deux(const double* p, int t1, const double* e1, int l1, int t2, const double* e2,
                  int l2)
{
    return pappa_elt(p, t1, l1, e1) && pappa_elt(p, t2, l2, e2);
}

}  // namespace

int dintd(const double* dro1, const double* dro2, double* pres)
{
    double d1[2] = {dro1[3] - dro1[0], dro1[4] - dro1[1]};
    double d2[2] = {dro2[3] - dro2[0], dro2[4] - dro2[1]};
    double l1 = std::sqrt(d1[0] * d1[0] + d1[1] * d1[1]);
    double l2 = std::sqrt(d2[0] * d2[0] + d2[1] * d2[1]);
    if (l1 <= tolC || l2 <= tolC)
        return BA_INT_NUL;
    double u1[2] = {d1[0] / l1, d1[1] / l1};
    double u2[2] = {d2[0] / l2, d2[1] / l2};
    double det = u1[1] * u2[0] - u1[0] * u2[1];
    double wx = dro2[0] - dro1[0], wy = dro2[1] - dro1[1];
    // With unit directions det is, up to sign, the sine of the angle between the lines, so the
    // threshold does not depend on the lengths in the records, and t is a length along dro1.
    if (std::fabs(det) > tolmC) {
        double t = (wy * u2[0] - wx * u2[1]) / det;
        pose(pres, dro1[0] + t * u1[0], dro1[1] + t * u1[1]);
        return 0;
    }
    // Distance of the second line's start from the first line; pres stays unwritten on this path.
    double dist = std::fabs(wy * u1[0] - wx * u1[1]);
    return dist > tolC ? BA_INT_PARALLELES : BA_INT_CONFONDUES;
}

int dintc(const double* dro, const double* cer, double* pres1, double* pres2)
{
    double d[2] = {dro[3] - dro[0], dro[4] - dro[1]};
    double l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (l <= tolC)
        return BA_INT_NUL;
    double r = rayon(cer);
    if (r <= tolC)
        return BA_INT_NUL;
    double u[2] = {d[0] / l, d[1] / l};
    double k = u[0] * (cer[6] - dro[0]) + u[1] * (cer[7] - dro[1]);
    double hx = dro[0] + k * u[0], hy = dro[1] + k * u[1];
    double dist = std::hypot(hx - cer[6], hy - cer[7]);
    if (dist - r > tolC)
        return BA_INT_EXTERIEURE;
    double q = r * r - dist * dist;
    double h = q >= tolmC * tolmC ? std::sqrt(q) : 0.0;
    double p1[2] = {dro[0] + (k + h) * u[0], dro[1] + (k + h) * u[1]};
    double p2[2] = {dro[0] + (k - h) * u[0], dro[1] + (k - h) * u[1]};
    if (dist_2pts_2d(p1, p2) <= tolC) {
        pose(pres1, hx, hy);
        pose(pres2, hx, hy);
        return BA_INT_TANGENTE;
    }
    pose(pres1, p1[0], p1[1]);
    pose(pres2, p2[0], p2[1]);
    return 0;
}

int cintc(const double* cer1, const double* cer2, double* pres1, double* pres2)
{
    double r1 = rayon(cer1), r2 = rayon(cer2);
    double D = dist_2pts_2d(cer1 + 6, cer2 + 6);
    // Must come first, because the steps below divide by D.
    if (D < tolC)
        return std::fabs(r2 - r1) > tolC ? BA_INT_CONCENTRIQUES : BA_INT_IDENTIQUES;
    if (D > r1 + r2 + tolC)
        return BA_INT_ELOIGNES;
    const double* c1 = cer1 + 6;
    double u[2] = {(cer2[6] - c1[0]) / D, (cer2[7] - c1[1]) / D};
    if (D > r1 + r2 - tolC) {
        pose(pres1, c1[0] + r1 * u[0], c1[1] + r1 * u[1]);
        pose(pres2, pres1[0], pres1[1]);
        return BA_INT_TANG_EXT;
    }
    double dr = std::fabs(r1 - r2);
    if (D > dr + tolC) {
        // Distance from the first centre to the common chord: radii 5 and 5 with D = 6 give a = 3
        // and h = 4.
        double a = ((r1 * r1 - r2 * r2) / D + D) / 2.0;
        double q = r1 * r1 - a * a;
        double h = q > 0.0 ? std::sqrt(q) : 0.0;
        double n[2] = {u[1], -u[0]};  // a quarter turn clockwise: pres1 lies on the right
        double mx = c1[0] + a * u[0], my = c1[1] + a * u[1];
        pose(pres1, mx + h * n[0], my + h * n[1]);
        pose(pres2, mx - h * n[0], my - h * n[1]);
        return 0;
    }
    if (D <= dr - tolC)
        return BA_INT_INCLUS;
    // The contact lies beyond the smaller circle's centre as seen from the larger one's. Radii 5
    // and 3 with D = 2 put it 5 from c1 towards the second centre; radii 3 and 5 put it 3 from c1
    // the other way.
    double s = r2 < r1 ? 1.0 : -1.0;
    pose(pres1, c1[0] + s * r1 * u[0], c1[1] + s * r1 * u[1]);
    pose(pres2, pres1[0], pres1[1]);
    return BA_INT_TANG_INT;
}

int intersec(int ityp1, int ityp2, const double* elt1, const double* elt2, double* pres1,
             double* pres2, int* nbpt)
{
    *nbpt = 0;
    // Each type is checked by itself: a pair such as 2 and 4 must not pass for two circles
    // by the sum of its types.
    if (!(droite(ityp1) || cercle(ityp1)) || !(droite(ityp2) || cercle(ityp2)))
        return BA_TYPES_NON_TRAITES;
    int l1 = borne(ityp1) ? 1 : 0;
    int l2 = borne(ityp2) ? 1 : 0;

    if (droite(ityp1) && droite(ityp2)) {
        int k = dintd(elt1, elt2, pres1);
        if (k == 0 && pappad(pres1, elt1, l1) && pappad(pres1, elt2, l2))
            *nbpt = 1;
        pres2[0] = pres1[0];
        pres2[1] = pres1[1];
        return k;
    }

    int k;
    if (droite(ityp1) || droite(ityp2)) {
        bool d1 = droite(ityp1);
        const double* dro = d1 ? elt1 : elt2;
        const double* cer = d1 ? elt2 : elt1;
        int ld = d1 ? l1 : l2, lc = d1 ? l2 : l1;
        k = dintc(dro, cer, pres1, pres2);
        if (k != 0 && k != BA_INT_TANGENTE)
            return k;
        auto valide = [&](const double* p) { return pappad(p, dro, ld) && pappac(p, cer, lc); };
        if (k == BA_INT_TANGENTE) {
            if (valide(pres1))
                *nbpt = 1;
            return k;
        }
        // A rejected first point is replaced by the second, so a single kept point is found in
        // pres1 whichever one it was.
        if (valide(pres1))
            *nbpt = 1;
        else
            pose(pres1, pres2[0], pres2[1]);
        if (valide(pres2))
            *nbpt += 1;
        return k;
    }

    k = cintc(elt1, elt2, pres1, pres2);
    if (k == 0) {
        if (sur_les_deux(pres1, ityp1, elt1, l1, ityp2, elt2, l2))
            *nbpt = 1;
        else
            pose(pres1, pres2[0], pres2[1]);
        if (sur_les_deux(pres2, ityp1, elt1, l1, ityp2, elt2, l2))
            *nbpt += 1;
    } else if (k == BA_INT_TANG_EXT || k == BA_INT_TANG_INT) {
        if (sur_les_deux(pres1, ityp1, elt1, l1, ityp2, elt2, l2))
            *nbpt = 1;
    }
    return k;
}
