// Interim typed point input of the monitors until the input monitors are written; listed in
// doc/interim.md.
#include "ba_interim_41a.h"

#include "ba_sta.h"
#include "io_fer.h"

int point_clavier(int count, const double* values, double pt[3])
{
    if (count != 2 && count != 3) {
        dispe(253, 0, 0);
        return 0;
    }
    pt[0] = values[0];
    pt[1] = values[1];
    pt[2] = count == 3 ? values[2] : rstate[2];
    return 1;
}
