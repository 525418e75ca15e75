// Interim camera and heliodon commands until they are written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_camera(int, int) { return interim_commande("lwk_camera"); }
int exec_lwk_camera_oeil(int, int) { return interim_commande("exec_lwk_camera_oeil"); }
int exec_lwk_camera_cible(int, int) { return interim_commande("exec_lwk_camera_cible"); }
int lwk_heliodon_init(int, int) { return interim_commande("lwk_heliodon_init"); }
int lwk_heliodon(int) { return 0; }

// Interim camera elements: the drawing has no camera.
#include "lw_rnd.h"

int recup_position_camera(double*, double*, int*) { return 0; }
