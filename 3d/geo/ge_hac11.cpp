// Hatching command services: the box of a hatch contour.
#include "ge_hac.h"

#include "ba_cal.h"

// Takes the minimum and maximum of each coordinate over n packed xyz points in one pass; fewer
// than three points returns 1 and leaves the box untouched.
int calcul_rectangle_englobant_hachure(double* pts, int n, double* box)
{
    if (!box || n < 3)
        return 1;
    for (int c = 0; c < 3; c++) {
        box[c] = infiniC;
        box[3 + c] = -infiniC;
    }
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++) {
            const double v = pts[3 * i + c];
            if (v < box[c])
                box[c] = v;
            if (v > box[3 + c])
                box[3 + c] = v;
        }
    return 0;
}
