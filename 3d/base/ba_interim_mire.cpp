// Interim bodies of the services the cursor highlighting calls in libraries not written yet
// (block faces and modifiers, patches, the input monitors' masks).
#include "ba_interim_mire.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bdd.h"
#include "zvgfx.h"

#include <cmath>
#include <cstdio>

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
