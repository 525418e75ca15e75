// Icons of buttons (bitmap files and icons).
#pragma once

#include "x11_rec.h"

// Bitmap files and icons (later).
extern unsigned long Mypixmap;
int grx_alloue_tab_image_boutons(int nb);
void grx_desalloue_tab_image_boutons();
int grx_installe_bitmap(char* icone, int nobou);
void grx_desinstalle_bitmap(int nobou);
