// Interim DWG and DXF files of the export entry points, until the exchange library writes them;
// listed in doc/interim.md. No file is made: each creation fails with 1.
#include "ba_asc.h"

int cree_fic_dwg(const char*, int) { return 1; }
int cree_fic_dxf(const char*, int) { return 1; }
int sauve_bdd_en_dwg(void) { return 1; }
int sauve_bdd_en_dxf(void) { return 1; }
int ferme_fic_dwg(void) { return 0; }
int ferme_fic_dxf(void) { return 0; }
