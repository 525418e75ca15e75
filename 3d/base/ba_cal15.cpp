// Circles tangent to three elements: three lines, two lines and a circle, a line and two
// circles, three circles; with the helpers they share (frame change, quadratic, bisector).
#include "ba_cal.h"

#include <cmath>
#include <utility>

namespace {

// A circle of the solvers: centre and radius, the radius below tolC standing for a point.
struct Cercle {
    double x, y, r;
};

Cercle lit_cercle(const double* cer)
{
    return {cer[6], cer[7], dist_2pts_2d(cer, cer + 6)};
}

void fait_cercle(double* cer, double x, double y, double r)
{
    for (int i = 0; i < 9; i++)
        cer[i] = 0.0;
    cer[0] = cer[3] = x + r;
    cer[1] = cer[4] = y;
    cer[6] = x;
    cer[7] = y;
}

void ecrit_candidat(double* p, double x, double y, double r)
{
    p[0] = x;
    p[1] = y;
    p[2] = r;
}

void copie_candidat(const double* src, double* dst)
{
    for (int i = 0; i < 3; i++)
        dst[i] = src[i];
}

// Signed distance of (x, y) from the line, positive on its left; the line is not null.
double distance_signee(const double* dro, double x, double y)
{
    double u[2] = {dro[3] - dro[0], dro[4] - dro[1]};
    double l = std::sqrt(u[0] * u[0] + u[1] * u[1]);
    return (u[0] * (y - dro[1]) - u[1] * (x - dro[0])) / l;
}

// The candidate (centre, radius) touches the line within tolC, on side cote (0: any side).
bool touche_droite(const double* dro, int cote, const double* p)
{
    double d = distance_signee(dro, p[0], p[1]);
    if (cote != 0 && cote * d <= 0.0)
        return false;
    return std::fabs(std::fabs(d) - p[2]) <= tolC;
}

// The candidate touches the circle within tolC; centre distances: |radius - rc| for
// interieur_abs, radius - rc for interieur (the given circle inside the result), radius + rc
// for exterieur.
enum Contact { interieur_abs, interieur, exterieur };

bool touche_cercle(const Cercle& c, Contact k, const double* p)
{
    double d = std::hypot(p[0] - c.x, p[1] - c.y);
    double voulu = k == exterieur ? p[2] + c.r : k == interieur ? p[2] - c.r
                                                                : std::fabs(p[2] - c.r);
    return std::fabs(d - voulu) <= tolC;
}

// Keeps the candidates that really touch every element with the asked sides and kinds (the
// squared equations also hold for the mirror kinds and sides); a dropped candidate takes a
// copy of the other. 0, or 100 when neither holds.
template <class Valide>
int garde_candidats(double* p1, double* p2, const Valide& valide)
{
    auto bon = [&](const double* p) { return p[2] > tolC && valide(p); };
    bool b1 = bon(p1), b2 = bon(p2);
    if (!b1 && !b2)
        return BA_PAS_DE_SOLUTION;
    if (!b1)
        copie_candidat(p2, p1);
    else if (!b2)
        copie_candidat(p1, p2);
    return 0;
}

// Point (x, y) into the frame of origin (ox, oy) whose x axis has the angle th, and back.
void vers_local(double* x, double* y, double ox, double oy, double th)
{
    origin_change(x, y, -ox, -oy, std::cos(th), -std::sin(th), 0.0, 0.0);
}

void vers_monde(double* x, double* y, double ox, double oy, double th)
{
    origin_change(x, y, 0.0, 0.0, std::cos(th), std::sin(th), ox, oy);
}

double direction(const double* dro)
{
    return angle(dro[3] - dro[0], dro[4] - dro[1]);
}

void copie9(const double* src, double* dst)
{
    for (int i = 0; i < 9; i++)
        dst[i] = src[i];
}

}  // namespace

int origin_change(double* xo, double* yo, double x1, double y1, double c, double s, double x2,
                  double y2)
{
    double x = *xo + x1, y = *yo + y1;
    *xo = x2 + c * x - s * y;
    *yo = y2 + s * x + c * y;
    return 0;
}

int equation2(double a, double b, double c, double* x1, double* x2, int* ierr)
{
    *ierr = 0;
    if (std::fabs(a) < tolmC) {
        if (std::fabs(b) > tolmC)
            *x1 = *x2 = -c / b;
        else
            *ierr = BA_PAS_DE_SOLUTION;
        return 1;
    }
    double delta = b * b - 4.0 * a * c;
    if (delta < 0.0) {
        if (delta > -tolmC)
            delta = 0.0;
        else
            *ierr = BA_PAS_DE_SOLUTION;
    }
    if (*ierr == 0) {
        double r = std::sqrt(delta);
        *x1 = (r - b) / (2.0 * a);
        *x2 = (-b - r) / (2.0 * a);
    }
    return 1;
}

int bis_choix(const double* elt1, const double* elt2, int modif0, int modif1, double* elt)
{
    double u1[3] = {elt1[3] - elt1[0], elt1[4] - elt1[1], elt1[5] - elt1[2]};
    double u2[3] = {elt2[3] - elt2[0], elt2[4] - elt2[1], elt2[5] - elt2[2]};
    double I[2];
    int k = dintd(elt1, elt2, I);
    if (k == 0) {
        double l1 = std::hypot(u1[0], u1[1]), l2 = std::hypot(u2[0], u2[1]);
        int s = signe(u1[0] * u2[1] - u1[1] * u2[0]);
        // Moving from I along this direction is moving to side modif0 of elt1 and side
        // modif1 of elt2.
        double dx = 2.0 * (-modif1 * s * u1[0] / l1 + modif0 * s * u2[0] / l2);
        double dy = 2.0 * (-modif1 * s * u1[1] / l1 + modif0 * s * u2[1] / l2);
        elt[0] = I[0];
        elt[1] = I[1];
        elt[3] = I[0] + dx;
        elt[4] = I[1] + dy;
    } else if (k == BA_INT_PARALLELES) {
        double a[4];
        if (signe(scal_3d(u1, u2)) == 1) {
            a[0] = (elt1[0] + elt2[0]) / 2.0, a[1] = (elt1[1] + elt2[1]) / 2.0;
            a[2] = (elt1[3] + elt2[3]) / 2.0, a[3] = (elt1[4] + elt2[4]) / 2.0;
        } else {
            a[0] = (elt1[3] + elt2[0]) / 2.0, a[1] = (elt1[4] + elt2[1]) / 2.0;
            a[2] = (elt1[0] + elt2[3]) / 2.0, a[3] = (elt1[1] + elt2[4]) / 2.0;
        }
        elt[0] = a[0];
        elt[1] = a[1];
        elt[3] = a[2];
        elt[4] = a[3];
    }
    return k;
}

void dparr(const double* dro1, double dist, int modif, double* dro2)
{
    double th = direction(dro1);
    double x = dro1[0] - modif * dist * std::sin(th);
    double y = dro1[1] + modif * dist * std::cos(th);
    dro2[0] = x;
    dro2[1] = y;
    dro2[3] = x + std::cos(th);
    dro2[4] = y + std::sin(th);
}

int cracc_dr_dr_dr(const double* dro1, const double* dro2, const double* dro3, double* cer,
                   int modif1, int modif2, int modif3)
{
    double b12[9] = {}, b13[9] = {};
    int k12 = bis_choix(dro1, dro2, modif1, modif2, b12);
    int k13 = bis_choix(dro1, dro3, modif1, modif3, b13);
    if (k12 != 0 && k13 != 0)
        return k13;
    if (k12 != 0 && k12 != BA_INT_PARALLELES)
        return k12;
    if (k13 != 0 && k13 != BA_INT_PARALLELES)
        return k13;
    double O[2];
    int k = dintd(b12, b13, O);
    if (k != 0)
        return k;
    double rho = pdistd(O, dro1, 0);
    if (rho < tolC)
        return BA_INT_PARALLELES;
    // Each bisector is a whole line: its far half holds the circle of the opposite sides.
    // Between parallels the mid-parallel takes no sides, and neither does the check.
    bool croisees = k12 == 0 && k13 == 0;
    double p[3] = {O[0], O[1], rho};
    if (!touche_droite(dro1, croisees ? modif1 : 0, p) ||
        !touche_droite(dro2, croisees ? modif2 : 0, p) ||
        !touche_droite(dro3, croisees ? modif3 : 0, p))
        return BA_PAS_DE_SOLUTION;
    cer[6] = O[0];
    cer[7] = O[1];
    cer[0] = cer[3] = O[0];
    cer[1] = cer[4] = O[1] + rho;
    return 0;
}

namespace {

// Two parallel lines and a circle: the circles of the strip's half width h whose centres lie
// on the mid-parallel at the right distance from the circle.
int dr_dr_cr_paralleles(const double* dro1, const double* dro2, const Cercle& c, int modif3,
                        double* p1, double* p2)
{
    double th = direction(dro1);
    double h = std::fabs((-std::sin(th) * (dro2[0] - dro1[0]) +
                          std::cos(th) * (dro2[1] - dro1[1])) / 2.0);
    double R = c.r < tolC ? h : modif3 == 1 ? std::fabs(c.r - h) : c.r + h;
    double M[9] = {};
    bis_choix(dro1, dro2, 1, 1, M);
    if (R <= tolC) {
        // The circle's centre must lie on the mid-parallel itself.
        double cc[2] = {c.x, c.y};
        if (pdistd(cc, M, 0) > tolC)
            return BA_PAS_DE_SOLUTION;
        ecrit_candidat(p1, c.x, c.y, h);
        copie_candidat(p1, p2);
        return 0;
    }
    double cr[9], i1[2], i2[2];
    fait_cercle(cr, c.x, c.y, R);
    int k = dintc(M, cr, i1, i2);
    if (k == BA_INT_EXTERIEURE)
        return k;
    if (k != 0 && k != BA_INT_TANGENTE)
        return BA_PAS_DE_SOLUTION;
    ecrit_candidat(p1, i1[0], i1[1], h);
    ecrit_candidat(p2, i2[0], i2[1], h);
    return 0;
}

}  // namespace

int cracc_dr_dr_cr(const double* dro1, const double* dro2, const double* cer1, double* p1,
                   double* p2, int modif1, int modif2, int modif3)
{
    Cercle c = lit_cercle(cer1);
    double th = direction(dro1);
    double P0[2];
    int k = dintd(dro1, dro2, P0);
    Contact kind = modif3 == 1 ? interieur_abs : exterieur;
    if (k == BA_INT_PARALLELES) {
        k = dr_dr_cr_paralleles(dro1, dro2, c, modif3, p1, p2);
        if (k != 0)
            return k;
        // The sides play no part between parallels: every centre lies in the strip.
        return garde_candidats(p1, p2, [&](const double* p) {
            return touche_droite(dro1, 0, p) && touche_droite(dro2, 0, p) &&
                   touche_cercle(c, kind, p);
        });
    }
    if (k != 0)
        return k;

    // The centres lie on the ray from the corner P0 through P1, where the lines shifted to
    // the asked sides meet.
    double d1[9], d2[9], P1[2];
    copie9(dro1, d1);
    copie9(dro2, d2);
    dparr(d1, 10.0, modif1, d1);
    dparr(d2, 10.0, modif2, d2);
    if (dintd(d1, d2, P1) != 0)
        return BA_PAS_DE_SOLUTION;
    double X1 = P1[0], Y1 = P1[1], a = c.x, b = c.y;
    vers_local(&X1, &Y1, P0[0], P0[1], th);
    vers_local(&a, &b, P0[0], P0[1], th);
    if (std::fabs(X1) < tolC)
        return BA_PAS_DE_SOLUTION;
    double t = Y1 / X1;
    double sg = Y1 > 0.0 ? 1.0 : -1.0;
    // |centre - c|^2 = (rho - modif3 rc)^2 for the centre (x, t x) of radius rho = sg t x.
    double B = -2.0 * (a + t * b - modif3 * sg * c.r * t);
    double C = a * a + b * b - c.r * c.r;
    double x1, x2;
    int ierr;
    equation2(1.0, B, C, &x1, &x2, &ierr);
    if (ierr != 0)
        return BA_PAS_DE_SOLUTION;
    double* p[2] = {p1, p2};
    double xs[2] = {x1, x2};
    for (int i = 0; i < 2; i++) {
        double x = xs[i], y = t * xs[i];
        vers_monde(&x, &y, P0[0], P0[1], th);
        ecrit_candidat(p[i], x, y, std::fabs(t * xs[i]));
    }
    if (c.r > tolC) {
        for (int i = 0; i < 2; i++) {
            double* q = p[i];
            double d2c = (q[0] - c.x) * (q[0] - c.x) + (q[1] - c.y) * (q[1] - c.y);
            double r2 = c.r * c.r, rho2 = q[2] * q[2];
            bool sans_contact = modif3 == 1 ? (r2 < d2c && rho2 < d2c)
                                            : (modif3 == -1 && d2c < r2 && d2c < rho2);
            if (sans_contact)
                copie_candidat(p[1 - i], q);
        }
    }
    return garde_candidats(p1, p2, [&](const double* q) {
        return touche_droite(dro1, modif1, q) && touche_droite(dro2, modif2, q) &&
               touche_cercle(c, kind, q);
    });
}

int cracc_dr_cr_cr(const double* dro1, const double* cer2, const double* cer3, double* p1,
                   double* p2, int modif1, int modif2, int modif3)
{
    const double* s0 = dro1;
    if (dist_2pts_2d(dro1, dro1 + 3) <= tolC)
        return BA_PAS_DE_SOLUTION;  // no direction for the frame of the line
    double th = direction(dro1);
    Cercle c2 = lit_cercle(cer2), c3 = lit_cercle(cer3);
    double a[2], b[2], r[2] = {c2.r, c3.r};
    int m[2] = {modif2, modif3};
    a[0] = c2.x, b[0] = c2.y, a[1] = c3.x, b[1] = c3.y;
    for (int i = 0; i < 2; i++)
        vers_local(&a[i], &b[i], s0[0], s0[1], th);

    // Side of the centres: where the line shifted to side modif1 crosses the normal at s0.
    double dep[9], nor[9] = {}, I[2];
    copie9(dro1, dep);
    dparr(dep, 10.0, modif1, dep);
    nor[0] = s0[0];
    nor[1] = s0[1];
    nor[3] = s0[0] + std::cos(th + piC / 2.0);
    nor[4] = s0[1] + std::sin(th + piC / 2.0);
    double sg = -1.0;
    if (dintd(dep, nor, I) == 0) {
        vers_local(&I[0], &I[1], s0[0], s0[1], th);
        if (I[1] > tolmC)
            sg = 1.0;
    }
    // A centre (x, y) of radius sg y touches circle i when x^2 - 2 ai x + ci = 2 Ki y.
    double K[2], cc[2];
    for (int i = 0; i < 2; i++) {
        cc[i] = a[i] * a[i] + b[i] * b[i] - r[i] * r[i];
        K[i] = m[i] == 1 ? b[i] - sg * r[i] : b[i] + sg * r[i];
    }
    if (std::fabs(K[0]) <= tolmC && std::fabs(K[1]) <= tolmC)
        return BA_PAS_DE_SOLUTION;
    if (std::fabs(K[1]) <= tolmC) {
        std::swap(a[0], a[1]);
        std::swap(b[0], b[1]);
        std::swap(r[0], r[1]);
        std::swap(K[0], K[1]);
        std::swap(cc[0], cc[1]);
    }
    double q = K[0] / K[1];
    if (a[0] > infiniC || b[0] > infiniC || a[1] > infiniC || b[1] > infiniC)
        return BA_PAS_DE_SOLUTION;
    double x1, x2;
    int ierr;
    equation2(1.0 - q, -2.0 * (a[0] - q * a[1]), cc[0] - q * cc[1], &x1, &x2, &ierr);
    if (ierr != 0)
        return BA_PAS_DE_SOLUTION;
    double y2 = (x2 * x2 - 2.0 * a[1] * x2 + cc[1]) / (2.0 * K[1]);
    double y1;
    if (std::fabs(K[0]) > tolmC) {
        y1 = (x1 * x1 - 2.0 * a[0] * x1 + cc[0]) / (2.0 * K[0]);
    } else {
        x1 = x2;
        y1 = y2;
    }
    bool nul1 = std::fabs(y1) <= tolC;
    if (nul1)
        x1 = x2, y1 = y2;
    if (std::fabs(y2) <= tolC)
        x2 = x1, y2 = y1;
    if (nul1 && std::fabs(y2) < tolC)
        return BA_PAS_DE_SOLUTION;
    double wx1 = x1, wy1 = y1, wx2 = x2, wy2 = y2;
    vers_monde(&wx1, &wy1, s0[0], s0[1], th);
    vers_monde(&wx2, &wy2, s0[0], s0[1], th);
    ecrit_candidat(p1, wx1, wy1, std::fabs(y1));
    ecrit_candidat(p2, wx2, wy2, std::fabs(y2));
    if ((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) <= tolC * tolC)
        copie_candidat(p1, p2);
    Contact k2 = modif2 == 1 ? interieur_abs : exterieur;
    Contact k3 = modif3 == 1 ? interieur_abs : exterieur;
    int cote = static_cast<int>(sg);
    return garde_candidats(p1, p2, [&](const double* p) {
        return touche_droite(dro1, cote, p) && touche_cercle(c2, k2, p) &&
               touche_cercle(c3, k3, p);
    });
}

namespace {

// Three circles of one radius and one kind: the centre where the perpendicular bisectors of
// the centres meet.
int cr3_egaux(const Cercle* c, int m1, double* p1, double* p2)
{
    double bis[2][9] = {};
    for (int i = 0; i < 2; i++) {
        const Cercle &a = c[i], &b = c[i + 1];
        double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
        double d = angle(b.x - a.x, b.y - a.y) + piC / 2.0;
        bis[i][0] = mx;
        bis[i][1] = my;
        bis[i][3] = mx + std::cos(d);
        bis[i][4] = my + std::sin(d);
    }
    double O[2];
    if (dintd(bis[0], bis[1], O) != 0)
        return BA_PAS_DE_SOLUTION;
    double rho = std::hypot(O[0] - c[0].x, O[1] - c[0].y) + m1 * c[0].r;
    ecrit_candidat(p1, O[0], O[1], rho);
    copie_candidat(p1, p2);
    return 0;
}

// One elimination pass of the three-circle problem reduced about circle 1 (x1, y1 its
// centre, (xi, yi) the others relative to it); 0 with the candidates, or 100.
int cr3_passe(double x1c, double y1c, const double* xr, const double* yr, const double* R,
              const int* m, double m1r1, double* p1, double* p2)
{
    double A2 = -2.0 * xr[0], A3 = -2.0 * xr[1];
    double B2 = 2.0 * m[0] * R[0], B3 = 2.0 * m[1] * R[1];
    double det = A2 * B3 - A3 * B2;
    if (std::fabs(det) < tolmC)
        return BA_PAS_DE_SOLUTION;
    double D2 = R[0] * R[0] - xr[0] * xr[0] - yr[0] * yr[0];
    double D3 = R[1] * R[1] - xr[1] * xr[1] - yr[1] * yr[1];
    double P = 2.0 * (B3 * yr[0] - B2 * yr[1]);
    double Q = 2.0 * (A2 * yr[1] - A3 * yr[0]);
    double U = B3 * D2 - B2 * D3;
    double V = A2 * D3 - A3 * D2;
    double y1, y2;
    int ierr;
    equation2(P * P - Q * Q + det * det, 2.0 * (P * U - Q * V), U * U - V * V, &y1, &y2, &ierr);
    if (ierr != 0)
        return BA_PAS_DE_SOLUTION;
    double rho1 = m1r1 + (Q * y1 + V) / det, rho2 = m1r1 + (Q * y2 + V) / det;
    if (rho1 < -tolC && rho2 < -tolC)
        return BA_PAS_DE_SOLUTION;
    int n = 2;
    if (rho1 < -tolC) {
        y1 = y2;
        rho1 = rho2;
        n = 1;
    } else if (rho2 < -tolC) {
        n = 1;
    }
    ecrit_candidat(p1, x1c + (P * y1 + U) / det, y1c + y1, rho1);
    if (n == 2) {
        ecrit_candidat(p2, x1c + (P * y2 + U) / det, y1c + y2, rho2);
        if (std::fabs(p1[0] - p2[0]) <= tolC && std::fabs(p1[1] - p2[1]) <= tolC &&
            std::fabs(p1[2] - p2[2]) <= tolC)
            copie_candidat(p1, p2);
    } else {
        copie_candidat(p1, p2);
    }
    return 0;
}

}  // namespace

int cracc_cr_cr_cr(const double* cer1, const double* cer2, const double* cer3, double* p1,
                   double* p2, int modif1, int modif2, int modif3)
{
    Cercle c[3] = {lit_cercle(cer1), lit_cercle(cer2), lit_cercle(cer3)};
    int m[3] = {modif1, modif2, modif3};
    const Cercle given[3] = {c[0], c[1], c[2]};
    const int gm[3] = {modif1, modif2, modif3};
    auto valide = [&](const double* p) {
        for (int i = 0; i < 3; i++)
            if (!touche_cercle(given[i], gm[i] == 1 ? interieur : exterieur, p))
                return false;
        return true;
    };

    if (std::fabs(c[0].r - c[1].r) < tolC && std::fabs(c[0].r - c[2].r) < tolC &&
        m[0] == m[1] && m[0] == m[2]) {
        int k = cr3_egaux(c, m[0], p1, p2);
        return k != 0 ? k : garde_candidats(p1, p2, valide);
    }
    // Circle 1 becomes the smallest.
    if (c[1].r < c[0].r - tolC) {
        std::swap(c[0], c[1]);
        std::swap(m[0], m[1]);
    }
    if (c[2].r < c[0].r - tolC) {
        std::swap(c[0], c[2]);
        std::swap(m[0], m[2]);
    }
    double m1r1 = m[0] * c[0].r;
    double xr[2] = {c[1].x - c[0].x, c[2].x - c[0].x};
    double yr[2] = {c[1].y - c[0].y, c[2].y - c[0].y};
    double R[2] = {c[1].r - m[0] * m[1] * c[0].r, c[2].r - m[0] * m[2] * c[0].r};
    int mm[2] = {m[1], m[2]};
    int k = cr3_passe(c[0].x, c[0].y, xr, yr, R, mm, m1r1, p1, p2);
    if (k != 0) {
        // Second pass with x and y exchanged, for centres the first cannot eliminate.
        k = cr3_passe(c[0].y, c[0].x, yr, xr, R, mm, m1r1, p1, p2);
        if (k != 0)
            return k;
        std::swap(p1[0], p1[1]);
        std::swap(p2[0], p2[1]);
    }
    return garde_candidats(p1, p2, valide);
}
