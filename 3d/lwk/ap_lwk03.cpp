// Re-execution of the rendering elements, module 304: lights and the two camera ends.
#include "ap_lwk.h"
#include "lw_cmd.h"

int appel_lwk_geo_exec(int code, int elt)
{
    if ((code - 30000) / 100 != 4)
        return 0;
    switch ((code - 30000) % 100) {
    case 12: return exec_lwk_lampe(code, elt);
    case 15: return exec_lwk_camera_oeil(code, elt);
    case 16: return exec_lwk_camera_cible(code, elt);
    default: return 0;
    }
}
