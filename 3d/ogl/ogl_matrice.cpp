// Matrices of placements and views, and the box of one element.
#include "ogl_matrice.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_grp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Builds and combines column-major 4x4 matrices, inverts rigid placements, and measures the box of
// one element from its stored points. Results go into arrays supplied by the caller. The identity
// puts 1 at indices 0, 5, 10 and 15, and translations start from it.
void ogl_matrice_ident(double matrice[16])
{
    for (int i = 0; i < 16; i++)
        matrice[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

int ogl_matrice_translation(double x, double y, double z, double s[16])
{
    ogl_matrice_ident(s);
    s[12] = x;
    s[13] = y;
    s[14] = z;
    return 0;
}

int ogl_matrice_rotation(double angle, double x, double y, double z, double s[16])
{
    double a[3] = {x, y, z};
    double n = norme_3d(a);
    // A null axis has no direction and would divide by zero; s is left unwritten.
    if (n < tolmC)
        return -1;
    x /= n;
    y /= n;
    z /= n;
    double sg = std::sin(angle * piC / 180.0), k = std::cos(angle * piC / 180.0), c = 1.0 - k;
    // Each row of four values here is one column of the matrix. A turn of 90 degrees about z gives
    // s[1] = 1 and s[4] = -1, so x goes to y.
    s[0] = x * x * c + k;     s[1] = y * x * c + z * sg; s[2] = z * x * c - y * sg;  s[3] = 0;
    s[4] = x * y * c - z * sg; s[5] = y * y * c + k;     s[6] = z * y * c + x * sg;  s[7] = 0;
    s[8] = x * z * c + y * sg; s[9] = y * z * c - x * sg; s[10] = z * z * c + k;    s[11] = 0;
    s[12] = s[13] = s[14] = 0;
    s[15] = 1;
    return 0;
}

int ogl_mult_matrice4_4(const double mt1[16], const double mt2[16], double mt3[16])
{
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) {
            double v = 0;
            // Row i of mt1 meets column j of mt2, so the product applies mt2 first, then mt1.
            for (int k = 0; k < 4; k++)
                v += mt1[4 * k + i] * mt2[4 * j + k];
            mt3[4 * j + i] = v;
        }
    return 0;
}

int ogl_mult_vect_matrice4_4(const double mt1[16], const double mt2[4], double mt3[4])
{
    for (int i = 0; i < 4; i++) {
        double v = 0;
        for (int k = 0; k < 4; k++)
            v += mt1[4 * k + i] * mt2[k];
        // Written while later rows still read mt2, so mt3 must be another array.
        mt3[i] = v;
    }
    return 0;
}

namespace {

template <class T>
void inverse_placement(const T* src, T* dst)
{
    dst[3] = dst[7] = dst[11] = 0;
    dst[15] = 1;
    // The transpose is the inverse only for a pure rotation; a scaled matrix would give a wrong
    // result. src and dst must differ, since src is read again below.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            dst[4 * r + c] = src[4 * c + r];
    const T t[3] = {src[12], src[13], src[14]};
    // With a turn of 90 degrees about z and a translation (10, 0, 0), the inverse translation is
    // (0, 10, 0).
    for (int i = 0; i < 3; i++)
        dst[12 + i] = -(src[4 * i] * t[0] + src[4 * i + 1] * t[1] + src[4 * i + 2] * t[2]);
}

}  // namespace

void ogl_inverse_matrice_transf(const float matrice[16], float matrice2[16])
{
    inverse_placement(matrice, matrice2);
}

void ogl_inverse_matrice_transf_double(const double matrice[16], double matrice2[16])
{
    inverse_placement(matrice, matrice2);
}

// Arcs and circles hold the start, the end and the centre; the box reads only the points stored.
int ogl_calcul_boite_elt(int ind, int nch, double boite[6])
{
    // The box starts inverted, and stays so when there are fewer than two points.
    for (int i = 0; i < 3; i++) {
        boite[i] = infiniC;
        boite[i + 3] = -infiniC;
    }
    int32_t nbpt = 0;
    double* p = nullptr;
    int type;
    if (nch == -1) {
        l_adrfca(3, &nbpt, &p, ind);
        type = l_type(ind);
    } else {
        l_adrfca_grp(3, &nbpt, &p, nch, ind);
        type = l_type_grp(nch, ind);
    }
    if (!p || nbpt < 2)
        return 1;
    // The third point is the centre, and the radius is its distance in x and y from the start. An
    // arc gets the box of its whole circle: start (5, 0) and centre (0, 0) give -5 to 5 on both
    // axes.
    if ((type == 3 || type == 6) && nbpt >= 3) {
        const double* c = p + 6;
        double r = std::hypot(c[0] - p[0], c[1] - p[1]);
        const double lo[3] = {c[0] - r, c[1] - r, c[2]}, hi[3] = {c[0] + r, c[1] + r, c[2]};
        for (int i = 0; i < 3; i++) {
            boite[i] = std::min({boite[i], lo[i], hi[i]});
            boite[i + 3] = std::max({boite[i + 3], lo[i], hi[i]});
        }
    } else if (type == 1) {
        for (int i = 0; i < 3; i++) {
            boite[i] = p[i];
            boite[i + 3] = p[3 + i];
        }
    } else {
        // The two points are sorted axis by axis: (4, 1, 0) and (2, 3, 0) give 2 to 4 in x and 1
        // to 3 in y.
        for (int i = 0; i < 3; i++) {
            boite[i] = std::min(p[i], p[3 + i]);
            boite[i + 3] = std::max(p[i], p[3 + i]);
        }
    }
    return 1;
}
