// Interim icon services of the window layer until its bitmap files are built: no icon is installed.
#include "x11_xt.h"

unsigned long Mypixmap = 2;

int grx_alloue_tab_image_boutons(int) { return 0; }
void grx_desalloue_tab_image_boutons() {}
int grx_installe_bitmap(char*, int) { return 0; }
void grx_desinstalle_bitmap(int) {}
