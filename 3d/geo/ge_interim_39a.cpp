// Interim curve tangent and segment-dialogue block creation.
#include "ge_interim_39a.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ba_ord.h"
#include "bdd.h"

// Returns fixed codes without doing any work: 71 for the tangent, 265 for the block creation,
// which also sets noelt to MAXELT_gen, beyond the valid element numbers.
int courbe_tgt(int, int, double*, const double*, int) { return 71; }

int creation_bloc(int, int, int, int, int, int, const double*, int, int, int, int, int, int, int,
                  int, double*, double*, double*, double*, double, double, int* noelt)
{
    *noelt = MAXELT_gen;
    return 265;
}
