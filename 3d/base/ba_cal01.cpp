// The modeller's tolerances and the scalar and plane helpers under all the geometry.
#include "ba_cal.h"

#include <cmath>
#include <cstdint>

// Process-wide: written once by affecte_tolc at start-up; tolC follows the current piece.
double tolC = 0.0;
double tolmC = 0.0;
double piC = 0.0;
double infiniC = 0.0;

namespace {

// Truncation towards zero as a 32-bit integer conversion gives it; values that do not fit
// are outside the contract and keep their own truncation rather than overflow.
double trunc32(double v)
{
    if (v > -2147483649.0 && v < 2147483648.0)
        return static_cast<double>(static_cast<int32_t>(v));
    return std::trunc(v);
}

}  // namespace

int affecte_tolc(double tolP, double tolmP, double piP, double infiniP)
{
    tolC = tolP;
    tolmC = tolmP;
    piC = piP;
    infiniC = infiniP;
    return 0;
}

double resolution_fonction_affine(double a, double b, double x)
{
    return a * x + b;
}

double dist_2pts_2d(const double* pt1, const double* pt2)
{
    double dx = pt2[0] - pt1[0], dy = pt2[1] - pt1[1];
    return std::sqrt(dx * dx + dy * dy);
}

double norme_2d(const double* vect)
{
    double s = vect[0] * vect[0] + vect[1] * vect[1];
    if (s < tolmC * tolmC)
        return 0.0;
    return std::sqrt(s);
}

int vect_norme_2d(const double* deb, const double* fin, double* vect)
{
    double d[2] = {fin[0] - deb[0], fin[1] - deb[1]};
    double l = norme_2d(d);
    if (l < tolmC)
        return 0;
    vect[0] = d[0] / l;
    vect[1] = d[1] / l;
    return 1;
}

double scal_2d(const double* vect1, const double* vect2)
{
    return vect1[0] * vect2[0] + vect1[1] * vect2[1];
}

double calcule_pourcentage_2d(const double* pt0, const double* pt1, const double* ref)
{
    double d[2] = {pt1[0] - pt0[0], pt1[1] - pt0[1]};
    double l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (l < tolmC)
        return 0.0;
    double w[2] = {ref[0] - pt0[0], ref[1] - pt0[1]};
    return scal_2d(d, w) / (l * l);
}

double longueur_2d(int type, const double* elt)
{
    if (type == 2 || type == 5)
        return dist_2pts_2d(elt, elt + 3);
    if (type != 3 && type != 6)
        return 0.0;
    double r = dist_2pts_2d(elt, elt + 6);
    if (r < tolC)
        return 0.0;
    if (type == 6)
        return 2.0 * piC * r;
    double a0 = angle(elt[0] - elt[6], elt[1] - elt[7]);
    double a1 = angle(elt[3] - elt[6], elt[4] - elt[7]);
    if ((a1 - a0) * r + tolC < 0.0)
        a1 += 2.0 * piC;
    return r * (a1 - a0);
}

int signe(double x)
{
    return x >= -tolmC ? 1 : -1;
}

double angle(double x, double y)
{
    double a = std::atan2(y, x);
    if (a < -tolmC)
        a += 2.0 * piC;
    return a;
}

double tronque(double val, int nb_deci)
{
    double r = 1.0;
    for (int i = 0; i < nb_deci; i++)
        r *= 10.0;
    return trunc32(val * r) / r;
}

double modulo(double x, double y)
{
    if (y == 0.0)
        return x;  // no quotient: nothing to take away
    return x - y * trunc32(x / y);
}

int difference(double x, double y, double tol)
{
    double d = x - y;
    if (d > tol)
        return 1;
    if (d < -tol)
        return -1;
    return 0;
}

double minimum(double a, double b)
{
    return b < a ? b : a;
}

double maximum(double a, double b)
{
    return a > b ? a : b;
}

int miniint(int a, int b)
{
    return b < a ? b : a;
}

int maxiint(int a, int b)
{
    return a > b ? a : b;
}

namespace {

// Passes of one depth: prof_init and prof_fin agree within tolC.
int passes_egales(int flag_pair, double prof_tot, double* prof_init, double* prof_fin,
                  double* rais, int* nb_pass)
{
    if (*prof_init < tolC) {
        *rais = 0.0;
        *nb_pass = 0;
        return -1;
    }
    int n = static_cast<int>(trunc32(prof_tot / *prof_init));
    if (flag_pair && n % 2 != 0)
        n++;
    if (std::fabs(n * *prof_init - prof_tot) > tolC) {
        n += flag_pair ? 2 : 1;
        *prof_init = *prof_fin = prof_tot / n;
    }
    *nb_pass = n;
    *rais = 0.0;
    return 0;
}

// Passes decreasing from prof_init to prof_fin.
int passes_degressives(int flag_pair, double prof_tot, double* prof_init, double* prof_fin,
                       double* rais, int* nb_pass)
{
    double ppmoy = (*prof_init + *prof_fin) / 2.0;
    if (ppmoy < tolC) {
        *rais = 0.0;
        *nb_pass = 0;
        return -1;
    }
    int n = static_cast<int>(trunc32(prof_tot / ppmoy + 0.5));
    if (n < 2) {
        n++;
        if (flag_pair && n % 2 != 0)
            n++;
        *prof_init = *prof_fin = prof_tot / n;
        *rais = 0.0;
    } else {
        if (flag_pair && n % 2 != 0)
            n++;
        // The arithmetic series from prof_init down to prof_fin sums to prof_tot.
        *prof_init = 2.0 * prof_tot / n - *prof_fin;
        *rais = (*prof_init - *prof_fin) / (n - 1);
    }
    *nb_pass = n;
    return 0;
}

}  // namespace

int prof_passe_pair(int flag_pair, double prof_tot, double* prof_init, double* prof_fin,
                    double* rais, int* nb_pass)
{
    if (prof_tot - *prof_init < tolC) {
        *nb_pass = flag_pair ? 2 : 1;
        *prof_init = prof_tot / *nb_pass;
        *prof_fin = 0.0;
        *rais = 0.0;
        return 0;
    }
    if (std::fabs(*prof_fin - *prof_init) < tolC)
        return passes_egales(flag_pair, prof_tot, prof_init, prof_fin, rais, nb_pass);
    return passes_degressives(flag_pair, prof_tot, prof_init, prof_fin, rais, nb_pass);
}

int prof_passe(double prof_tot, double* prof_init, double* prof_fin, double* rais,
               int* nb_pass)
{
    return prof_passe_pair(0, prof_tot, prof_init, prof_fin, rais, nb_pass);
}

int determine_boite_8points_englobante(const double* elt, double* pts)
{
    // Corners 0-3 on the bottom face from (xmin, ymax) round clockwise seen from above,
    // 4-7 above them.
    static const int ix[4] = {0, 3, 3, 0};
    static const int iy[4] = {4, 4, 1, 1};
    for (int k = 0; k < 8; k++) {
        pts[3 * k] = elt[ix[k % 4]];
        pts[3 * k + 1] = elt[iy[k % 4]];
        pts[3 * k + 2] = k < 4 ? elt[2] : elt[5];
    }
    return 1;
}

int determine_extrema_boite8points(const double* pts, double* fca)
{
    for (int c = 0; c < 3; c++) {
        fca[c] = infiniC;
        fca[c + 3] = -infiniC;
    }
    for (int k = 0; k < 8; k++)
        for (int c = 0; c < 3; c++) {
            fca[c] = minimum(fca[c], pts[3 * k + c]);
            fca[c + 3] = maximum(fca[c + 3], pts[3 * k + c]);
        }
    return 1;
}
