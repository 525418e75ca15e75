// Interim standard image writer of the data-file library that the image store calls; listed in
// doc/interim.md.
#include "ba_asc.h"

// No image is written: the status stays 0 and the result is 1.
int ecriture_image_std(int, const char*, const char*, int, int, int, int* status)
{
    *status = 0;
    return 1;
}
