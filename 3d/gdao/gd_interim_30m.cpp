// Interim drawing-sheet notifications until the drawing sheets are written: no window holds a
// sheet, so nothing is redrawn or rebuilt here; listed in doc/interim.md.
#include "ba_svc.h"

int gd_traite_deplace_fen_gdao(int) { return 0; }
int gd_traite_resize_fen_gdao(int) { return 0; }
int gd_traite_devant_fen_gdao(int) { return 0; }
int gd_traite_destruction_fen_gdao(int) { return 0; }
