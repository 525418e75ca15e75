// Interim conversion of a 3D arc or circle into a NURBS curve, until the curve library writes
// it; listed in doc/interim.md.
#include "ba_asc.h"

// Nothing is converted: 1, and nothing handed out.
int chge_cercle_3d_nurbs(const double*, int, double** pts, int* nbp, int* deg, double** noeuds, int* nbn)
{
    *pts = nullptr;
    *noeuds = nullptr;
    *nbp = *deg = *nbn = 0;
    return 1;
}
