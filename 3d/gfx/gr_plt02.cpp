// Interim raster images on the plot until the raster writer is written: an image leaves the
// plot as it was.
#include "gr_plt.h"

void plt_stretch_image(unsigned char*, unsigned char*, int, int, int, int, int, int) {}
