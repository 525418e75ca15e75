// Faceting of solid bodies, until the solid modeller is bridged: no body can be faceted.
#include "zvacis.h"

namespace {
constexpr int PAS_DE_MODELEUR = 1;
}

int polyedrisation_objet_acis(int, double, int, int* nv, double** sommets, int* ne, int** aretes, int* nf, int** faces)
{
    *nv = *ne = *nf = 0;
    *sommets = nullptr;
    *aretes = *faces = nullptr;
    return PAS_DE_MODELEUR;
}
