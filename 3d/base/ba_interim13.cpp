// Interim output-device flag of the element display until it is built.
#include "ba_sta.h"

int device_output = 0;

// Interim model extent and redraw until the element display is written: an empty model, nothing
// redrawn.
int boite_englobante_extrema(int, double* xmin, double* ymin, double* xmax, double* ymax)
{
    *xmin = *ymin = *xmax = *ymax = 0;
    return 0;
}
int redessine_c(int, int) { return 0; }
