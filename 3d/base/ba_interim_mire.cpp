// Interim bodies of the services the cursor highlighting calls in libraries not written yet:
// points, straight elements and circles read from their first coordinates (a point; the two ends;
// the centre and a point on the circle).
#include "ba_interim_mire.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bdd.h"
#include "zvgfx.h"

#include <cmath>
#include <cstdio>

SCRIPT_MIRE script_mire = {0, 0};

namespace {

bool droite(int type) { return type == 2 || type == 5; }
bool cercle(int type) { return type == 3 || type == 6 || type == 63 || type == 66; }

// The first two points of the element, 0 when it has none.
int points(int element, double* p)
{
    int32_t n = 2;
    if (!l_tabfca(3, &n, p, element))
        return 0;
    return n;
}

void copie(double* d, const double* s)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

}  // namespace

int carac_1elt(int mode, int, int element, int, double* values)
{
    double p[6];
    // The interface's reading (mode -1): the element's own points, start, end and an arc's
    // centre, counted.
    if (mode == -1) {
        double* fca = nullptr;
        int32_t nb = 0;
        if (!l_adrfca(1, &nb, &fca, element) || !fca) return 0;
        const int type = l_type(element);
        const int n = type == 1 ? 1 : type == 3 ? 3 : droite(type) ? 2 : 0;
        for (int i = 0; i < 3 * n && i < nb; i++)
            values[i] = fca[i];
        return n;
    }
    if (points(element, p) < 1)
        return 158;
    for (int i = 0; i < 10; i++)
        values[i] = 0;
    copie(values + 7, p);
    return 0;
}

int milieu_1elt(int, int, int element, int, double* point)
{
    double p[6];
    int n = points(element, p), type = l_type(element);
    if (type == 1 && n >= 1) {
        copie(point, p);
        return 1;
    }
    if (!droite(type) || n < 2)
        return 0;
    for (int i = 0; i < 3; i++)
        point[i] = (p[i] + p[3 + i]) / 2;
    return 1;
}

int point_extrem1elt(int, int, int element, int* modifier, double* point)
{
    double p[6];
    int n = points(element, p), type = l_type(element);
    if (type == 1 && n >= 1) {
        copie(point, p);
        return 0;
    }
    if (!droite(type) || n < 2 || (*modifier != 1 && *modifier != 2))
        return 158;
    copie(point, p + 3 * (*modifier - 1));
    return 0;
}

int point_inter2eltspoint(int, int, int e1, int*, int e2, int*, double* point)
{
    double a[6], b[6];
    if (!droite(l_type(e1)) || !droite(l_type(e2)) || points(e1, a) < 2 || points(e2, b) < 2)
        return 158;
    double ux = a[3] - a[0], uy = a[4] - a[1], vx = b[3] - b[0], vy = b[4] - b[1];
    double d = ux * vy - uy * vx;
    if (std::fabs(d) < tolmC)
        return 1;
    double t = ((b[0] - a[0]) * vy - (b[1] - a[1]) * vx) / d;
    point[0] = a[0] + t * ux;
    point[1] = a[1] + t * uy;
    point[2] = a[2];
    return 0;
}

int pl4iso_carreau(int, int) { return 0; }
int traceface_bloc(int, int, int, int, int, int, int) { return 0; }

int decode_modificateur_bloc(int modifier, int* a, int* b, int* c)
{
    int reste = modifier % 100;
    *a = modifier / 100;
    *c = reste / 15;
    if (*c > 3)
        *c += 4;
    *b = reste % 15;
    return 0;
}

int a6_decode_modificateur(int modifier, int* a, int* b)
{
    *a = modifier / 10;
    *b = modifier % 10;
    return 0;
}

int mask_point_digit(int mask, int* mask1, int* mask2)
{
    if (mask == 1 || mask == 8) {
        *mask1 = 66;
        *mask2 = 75;
    } else {
        *mask1 = *mask2 = mask;
    }
    return 0;
}

int mask_autre_digit(int mask, int* mask1, int* mask2)
{
    if (mask == 1 || mask == 2) {
        *mask1 = 66;
        *mask2 = 75;
    } else if (mask == 3) {
        *mask1 = *mask2 = 153;
    } else {
        *mask1 = 71;
        *mask2 = 74;
    }
    return 0;
}

int point_projete_fen_forcee(int, int, double* point, double* out)
{
    if (script_mire.projection_impossible)
        return 0;
    copie(out, point);
    return 1;
}

int teste_point_digit_milieu_centre(int, int, int element, int modifier, double* point)
{
    double v[10];
    if (script_mire.milieu_centre == 1080 && milieu_1elt(0, 0, element, modifier, point))
        return 1080;
    if (script_mire.milieu_centre == 1040 && cercle(l_type(element)) && carac_1elt(0, 0, element, 0, v) == 0) {
        copie(point, v + 7);
        return 1040;
    }
    return 0;
}





