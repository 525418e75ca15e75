// Interim body of the arc to NURBS conversion: an arc or circle stays what it is.
#include "co_interim_48a.h"

int courbe_cercle_3d(int type, int, int, double*, int*, double** liste, int* nbr_point, int* degre,
                     double** noeud, int* nbr_noeud, int* nurbs)
{
    if (type != 3 && type != 6 && type != 1013 && type != 63 && type != 66)
        return 0;
    *liste = nullptr;
    *noeud = nullptr;
    *nbr_point = 0;
    *nbr_noeud = 0;
    *degre = 0;
    *nurbs = type;
    return 1;
}
