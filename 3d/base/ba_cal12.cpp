// Circles from a centre and a point or line, arcs through two points, and the circles of a
// given radius through a point or tangent to lines and circles (the fillets).
#include "ba_cal.h"
#include "ba_calint.h"

#include <cmath>
#include <utility>

namespace {

// Full-circle form: start and end on the point straight above the centre.
void cercle_complet(double* cer, double xc, double yc, double r)
{
    // The arguments arrive by value, so a caller may let cer overlap the storage they were read
    // from. Centre (1,1) and radius 5 give start and end (1,6).
    pose(cer + 6, xc, yc);
    pose(cer, xc, yc + r);
    pose(cer + 3, xc, yc + r);
}

// Start and end of an arc from the contact points a (first element) and b (second).
void bouts(double* cer, const double* a, const double* b, bool a_d_abord)
{
    // Only the local pointers change places, not the caller's points. An arc read
    // counter-clockwise from its start, as z_sur_arc reads it, then covers the other part of the
    // circle.
    if (!a_d_abord)
        std::swap(a, b);
    pose(cer, a[0], a[1]);
    pose(cer + 3, b[0], b[1]);
}

// Tangency point T between the circle of centre O, radius ray and the circle of centre c,
// radius rc; false when they are concentric.
bool point_contact(const double* O, double ray, const double* c, double rc, double* T)
{
    // Going from the larger circle's centre towards the smaller one's, by the larger radius,
    // reaches the contact for inside and outside tangency alike. Radii 5 and 2 with centres 3
    // apart (inside) or 7 apart (outside) both put T 5 from the larger centre.
    const double* from = rc < ray ? O : c;
    const double* to = rc < ray ? c : O;
    double d[2] = {to[0] - from[0], to[1] - from[1]};
    double l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (l <= tolC)
        return false;
    double k = (rc < ray ? ray : rc) / l;
    pose(T, from[0] + k * d[0], from[1] + k * d[1]);
    return true;
}

// A circle record of centre c and radius r for the intersection routines.
void fait_cercle(double* cer, const double* c, double r)
{
    for (int i = 0; i < 9; i++)
        cer[i] = 0.0;
    pose(cer + 6, c[0], c[1]);
    // The radius is stored only as the distance from centre to start, so this point has to lie
    // exactly r away.
    pose(cer, c[0] + r, c[1]);
    pose(cer + 3, c[0] + r, c[1]);
}

// Distance from the centre of a circle of radius r to the centre of a fillet of radius ray that
// touches it inside (modif 1) or outside.
double decale(int modif, double ray, double r)
{
    // Radii 2 and 5 give 3 inside and 7 outside. The absolute value also covers a fillet larger
    // than the circle, which then surrounds it.
    return modif == 1 ? std::fabs(ray - r) : ray + r;
}

// Intersections of the circles of centre a and radius ra and of centre b and radius rb; false
// when they do not cut.
bool coupe_cercles(const double* a, double ra, const double* b, double rb, double* i1, double* i2)
{
    double ka[9], kb[9];
    fait_cercle(ka, a, ra);
    fait_cercle(kb, b, rb);
    // This relies on the numeric order of the codes: whatever ranks below BA_INT_ELOIGNES counts
    // as a meeting and lets the callers use i1 and i2.
    return cintc(ka, kb, i1, i2) < BA_INT_ELOIGNES;
}

}  // namespace

int cerc_pc_pt(const double* p1, const double* p2, double* cer)
{
    double r = dist_2pts_2d(p1, p2);
    if (r <= tolC)
        return BA_PAS_DE_SOLUTION;
    cercle_complet(cer, p1[0], p1[1], r);
    return 0;
}

int cerc_pc_dr(const double* p1, const double* dro, double* cer)
{
    double r = pdistd(p1, dro, 0);
    // A line passing through the centre, within tolC, leaves no radius to draw.
    if (r <= tolC)
        return BA_PAS_DE_SOLUTION;
    cercle_complet(cer, p1[0], p1[1], r);
    return 0;
}

// The centre lies on the perpendicular bisector of the chord, at h from its midpoint. For p1
// (0,0), p2 (6,0) and ray 5, h is 4: modif 1 gives the centre (3,4), left of p1 to p2, and modif
// -1 gives (3,-4). modif scales h, so it must be 1 or -1.
int cerc_2pts(const double* p1, const double* p2, double ray, int trig, int modif, double* cer)
{
    if (ray < tolC)
        return BA_PAS_DE_SOLUTION;
    double D[2] = {p2[0] - p1[0], p2[1] - p1[1]};
    double L = std::sqrt(D[0] * D[0] + D[1] * D[1]);
    if (L <= tolC || L / 2.0 - ray >= tolC)
        return BA_PAS_DE_SOLUTION;
    // The points are copied before the record is cleared, so p1 and p2 may point into cer.
    double a[2] = {p1[0], p1[1]}, b[2] = {p2[0], p2[1]};
    for (int i = 0; i < 9; i++)
        cer[i] = 0.0;
    double M[2] = {(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0};
    // Half a chord may exceed ray by just under tolC here; taking the midpoint keeps the square
    // root below from receiving a negative value.
    if (L / 2.0 - ray > -tolC) {
        pose(cer + 6, M[0], M[1]);  // the chord is a diameter within the tolerance
    } else {
        double h = std::sqrt(ray * ray - L * L / 4.0);
        pose(cer + 6, M[0] + modif * h * -D[1] / L, M[1] + modif * h * D[0] / L);
    }
    bouts(cer, a, b, trig == 1);
    return 0;
}

int cracc_pt_dr(const double* pt, const double* dro, int lim, int trig, int modif, double ray,
                double* cer, int* typcerc)
{
    *typcerc = 6;
    if (ray < tolC)
        return BA_PAS_DE_SOLUTION;
    double u[2] = {dro[3] - dro[0], dro[4] - dro[1]};
    double l = std::sqrt(u[0] * u[0] + u[1] * u[1]);
    if (l < tolC)
        return BA_DROITE_NULLE;
    u[0] /= l;
    u[1] /= l;
    double n[2] = {-u[1], u[0]};
    double p[2] = {pt[0], pt[1]};
    // The second point only gives the direction of the perpendicular; its crossing with the line
    // is F, the foot of pt.
    double perp[6] = {p[0], p[1], 0.0, p[0] + n[0], p[1] + n[1], 0.0};
    double F[2];
    if (dintd(dro, perp, F) != 0)
        return BA_PAS_DE_SOLUTION;
    double w[2] = {p[0] - dro[0], p[1] - dro[1]};
    double h = std::fabs(w[0] * u[1] - w[1] * u[0]);  // distance of pt from the line
    // A circle touching the line reaches no further from it than its diameter.
    if (2.0 * ray - h < tolC)
        return BA_PAS_DE_SOLUTION;
    // Offset along the line between pt and the contact, from ray² - (ray - h)². With h 2 and ray
    // 5, s is 4.
    double s = std::sqrt(h * (2.0 * ray - h));
    if (h <= tolC || lim != 1) {
        pose(cer + 6, p[0] + modif * ray * n[0], p[1] + modif * ray * n[1]);
        pose(cer, p[0], p[1]);
        pose(cer + 3, p[0], p[1]);
        return 0;
    }
    *typcerc = 3;
    double g = ((p[0] - F[0]) * n[0] + (p[1] - F[1]) * n[1]) > 0.0 ? 1.0 : -1.0;
    // g points from the line towards pt. When h exceeds ray, ray - h turns negative and brings the
    // centre back towards the line. For the line y = 0 directed along +x, pt (4,2), ray 5 and
    // modif 1, the centre is (0,5) and T is (0,0).
    pose(cer + 6, p[0] - modif * s * u[0] + g * (ray - h) * n[0],
         p[1] - modif * s * u[1] + g * (ray - h) * n[1]);
    double T[2] = {F[0] - modif * s * u[0], F[1] - modif * s * u[1]};
    bouts(cer, p, T, trig == 1);
    return 0;
}

// The centre must be ray away from pt and R away from c, so it is a crossing of two circles. The
// result is first written as a full circle, then cut down to an arc when lim is 1 and a contact
// exists.
int cracc_pt_cr(const double* pt, const double* cer, int lim, int trig, int modif1, int modif2,
                double ray, double* cer_s, int* typcerc)
{
    *typcerc = 6;
    if (ray < tolC)
        return BA_PAS_DE_SOLUTION;
    double rc = rayon(cer);
    if (rc < tolC)
        return BA_RAYON_NUL;
    const double* c = cer + 6;
    double R = decale(modif1, ray, rc);
    double p[2] = {pt[0], pt[1]};
    double i1[2], i2[2];
    if (!coupe_cercles(p, ray, c, R, i1, i2))
        return BA_PAS_DE_SOLUTION;
    double v[2] = {p[0] - c[0], p[1] - c[1]};
    const double* O = i1;
    // The cross product is positive when i1 is left of the ray from c to pt, so modif2 1 prefers
    // the left centre and -1 the right one.
    if (modif2 * (v[0] * (i1[1] - c[1]) - v[1] * (i1[0] - c[0])) <= -tolC)
        O = i2;
    double o[2] = {O[0], O[1]};
    cercle_complet(cer_s, o[0], o[1], ray);
    double T[2];
    // c still points into cer after cer_s has been written, so the two records must not overlap. A
    // point at the centre of the circle keeps the full circle, type 6.
    if (v[0] * v[0] + v[1] * v[1] > tolC * tolC && lim == 1 && point_contact(o, ray, c, rc, T)) {
        bouts(cer_s, p, T, trig == 1);
        *typcerc = 3;
    }
    return 0;
}

// Each line is shifted by ray along its left normal, towards the side its modif names, and the
// shifted lines cross at the centre. Lines from (0,0) to (10,0) and to (0,10), with ray 2, modif1
// 1 and modif2 -1, give centre (2,2) and contacts (2,0) and (0,2).
int cracc_dr_dr(const double* dro1, const double* dro2, int lim, int trig, int modif1,
                int modif2, double ray, double* cer, int* typcerc)
{
    // typcerc is written only on success here, so a caller must not read it after a nonzero
    // return.
    if (ray < tolC)
        return BA_PAS_DE_SOLUTION;
    double u1[2] = {dro1[3] - dro1[0], dro1[4] - dro1[1]};
    double u2[2] = {dro2[3] - dro2[0], dro2[4] - dro2[1]};
    if (std::fabs(u1[0] * u2[1] - u1[1] * u2[0]) < tolmC)
        return BA_PAS_DE_SOLUTION;  // parallel lines
    double l1 = std::sqrt(u1[0] * u1[0] + u1[1] * u1[1]);
    double l2 = std::sqrt(u2[0] * u2[0] + u2[1] * u2[1]);
    if (l1 < tolC || l2 < tolC)
        return BA_DROITE_NULLE;
    double N1[2] = {-u1[1] / l1, u1[0] / l1}, N2[2] = {-u2[1] / l2, u2[0] / l2};
    double d1 = modif1 * ray, d2 = modif2 * ray;
    double m1[6] = {dro1[0] + d1 * N1[0], dro1[1] + d1 * N1[1], 0.0,
                    dro1[3] + d1 * N1[0], dro1[4] + d1 * N1[1], 0.0};
    double m2[6] = {dro2[0] + d2 * N2[0], dro2[1] + d2 * N2[1], 0.0,
                    dro2[3] + d2 * N2[0], dro2[4] + d2 * N2[1], 0.0};
    double O[2];
    if (dintd(m1, m2, O) != 0)
        return BA_PAS_DE_SOLUTION;
    // Undoing the same signed shift from the centre lands on each original line, at the foot of
    // its perpendicular.
    double T1[2] = {O[0] - d1 * N1[0], O[1] - d1 * N1[1]};
    double T2[2] = {O[0] - d2 * N2[0], O[1] - d2 * N2[1]};
    pose(cer + 6, O[0], O[1]);
    bouts(cer, T1, T2, trig == 1);
    *typcerc = lim == 1 ? 3 : 6;
    return 0;
}

// The centre is where the line shifted by ray meets the circle of radius R about c. Take the line
// y = 1 along +x, a circle of radius 3 at (0,0), ray 2 outside, and modif2 and modif3 both 1: the
// crossings are (4,3) and (-4,3), the second is kept, and the contacts are (-4,1) and (-2.4,1.8).
int cracc_dr_cr(const double* dro, const double* cer, int lim, int trig, int modif1, int modif2,
                int modif3, double ray, double* cer_s, int* typcerc)
{
    *typcerc = 6;
    if (ray < tolC)
        return BA_PAS_DE_SOLUTION;
    double u[2] = {dro[3] - dro[0], dro[4] - dro[1]};
    double l = std::sqrt(u[0] * u[0] + u[1] * u[1]);
    if (l < tolC)
        return BA_DROITE_NULLE;
    double rc = rayon(cer);
    if (rc < tolC)
        return BA_RAYON_NUL;
    const double* c = cer + 6;
    u[0] /= l;
    u[1] /= l;
    double R = decale(modif1, ray, rc);
    double n[2] = {-u[1], u[0]};
    double d = modif3 * ray;
    double m[6] = {dro[0] + d * n[0], dro[1] + d * n[1], 0.0,
                   dro[3] + d * n[0], dro[4] + d * n[1], 0.0};
    double cc[9];
    fait_cercle(cc, c, R);
    double i1[2], i2[2];
    if (dintc(m, cc, i1, i2) >= BA_INT_EXTERIEURE)
        return BA_PAS_DE_SOLUTION;
    // i1 lies further along u; modif2 1 keeps it unless it lies ahead of c.
    const double* O = i1;
    if (modif2 * (u[0] * (i1[0] - c[0]) + u[1] * (i1[1] - c[1])) > tolmC)
        O = i2;
    double o[2] = {O[0], O[1]};
    pose(cer_s + 6, o[0], o[1]);
    double T1[2] = {o[0] - d * n[0], o[1] - d * n[1]};
    double T2[2];
    if (lim == 1 && point_contact(o, ray, c, rc, T2)) {
        // Any trig but -1 starts the arc on the line, whereas the other fillets test for 1.
        bouts(cer_s, T1, T2, trig != -1);
        double dx = T2[0] - T1[0], dy = T2[1] - T1[1];
        // If both contacts coincide there is no arc between them, and the type stays 6.
        if (dx * dx + dy * dy > tolC * tolC)
            *typcerc = 3;
    } else {
        pose(cer_s, T1[0], T1[1]);
        pose(cer_s + 3, T1[0], T1[1]);
    }
    return 0;
}

int cracc_cr_cr(const double* cer1, const double* cer2, int lim, int trig, int modif1,
                int modif2, int modif3, double ray, double* cer_s, int* typcerc)
{
    if (ray < tolC)
        return BA_PAS_DE_SOLUTION;
    double r1 = rayon(cer1), r2 = rayon(cer2);
    if (r1 < tolC || r2 < tolC)
        return BA_RAYON_NUL;
    double R1 = decale(modif1, ray, r1);
    double R2 = decale(modif2, ray, r2);
    // An inside fillet with the circle's own radius would lie on the circle itself, with no single
    // contact point.
    if (R1 < tolC || R2 < tolC)
        return BA_PAS_DE_SOLUTION;
    const double *c1 = cer1 + 6, *c2 = cer2 + 6;
    double i1[2], i2[2];
    if (!coupe_cercles(c1, R1, c2, R2, i1, i2))
        return BA_PAS_DE_SOLUTION;
    *typcerc = 6;
    double D[2] = {c1[0] - c2[0], c1[1] - c2[1]};
    double w[2] = {i1[0] - c2[0], i1[1] - c2[1]};
    double lD = std::sqrt(D[0] * D[0] + D[1] * D[1]);
    const double* O = i1;
    // The quotient is the signed distance of i1 from the line c2 to c1, positive on its left. With
    // centres (0,0) and (8,0), radii 3 and ray 2 outside, (4,3) gives -3, so modif3 1 takes
    // (4,-3), with contacts (2.4,-1.8) and (5.6,-1.8).
    if (modif3 * (D[0] * w[1] - D[1] * w[0]) / lD < -tolmC)
        O = i2;
    double o[2] = {O[0], O[1]};
    pose(cer_s + 6, o[0], o[1]);
    double T1[2], T2[2];
    if (!point_contact(o, ray, c1, r1, T1)) {
        // With no contact direction the ends fall back on the first circle's own start. It is read
        // after the centre was written, so cer_s must not overlap cer1; the same holds for cer2
        // below.
        pose(cer_s, cer1[0], cer1[1]);
        pose(cer_s + 3, cer1[0], cer1[1]);
        return 0;
    }
    if (lim != 1) {
        pose(cer_s, T1[0], T1[1]);
        pose(cer_s + 3, T1[0], T1[1]);
        return 0;
    }
    if (!point_contact(o, ray, c2, r2, T2)) {
        pose(cer_s, cer2[0], cer2[1]);
        pose(cer_s + 3, cer2[0], cer2[1]);
        return 0;
    }
    *typcerc = 3;
    bouts(cer_s, T1, T2, trig == 1);
    return 0;
}
