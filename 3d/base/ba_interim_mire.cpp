// Interim bodies of the services the cursor highlighting calls in libraries not written yet
// (block faces and modifiers, patches, the input monitors' masks).
#include "ba_interim_mire.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bdd.h"
#include "zvgfx.h"

#include <cmath>
#include <cstdio>

SCRIPT_MIRE script_mire = {0, 0};

namespace {

bool cercle(int type) { return type == 3 || type == 6 || type == 63 || type == 66; }

void copie(double* d, const double* s)
{
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

}  // namespace

int pl4iso_carreau(int, int) { return 0; }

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
    if (script_mire.milieu_centre == 1040 && cercle(l_type(element)) && carac_1elt(0, 0, element, 0, v) == 3) {
        copie(point, v + 6);
        return 1040;
    }
    return 0;
}





