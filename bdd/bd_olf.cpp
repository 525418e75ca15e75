// Readers of the sections of piece files older than version 4000 (interim: such sections are refused).
#include "bd_bin.h"
#include "bd_fic.h"

// Each closes the file, as a failing reader of these sections does, and reads nothing.
static int refuse_section_ancienne()
{
    bin_close_fic();
    return FIC_ERR_ANCIEN;
}

int lirebddgeo_old(int, int, int32_t*) { return refuse_section_ancienne(); }
int lirebddusi_old(int, int, int32_t*) { return refuse_section_ancienne(); }
int lirebddtra_old(int, int, int32_t*) { return refuse_section_ancienne(); }
