// Interim drawing-sheet window resizing for image captures until the drawing sheets are written;
// listed in doc/interim.md. Notes its call and leaves the window as it is.
#include "ba_interim.h"

int gd_image_fenetre_fiche(int, int, int, int*) { return interim_commande("gd_image_fenetre_fiche"); }
