// Interim module call tables until they are written; listed in doc/interim.md.
#include "ba_svc.h"


// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int appel_geo(int, int) { return interim_commande("appel_geo"); }
int appel_pla(int, int) { return interim_commande("appel_pla"); }
int appel_cot(int, int) { return interim_commande("appel_cot"); }
int appel_tex(int, int) { return interim_commande("appel_tex"); }
int appel_man_geo(int, int) { return interim_commande("appel_man_geo"); }
int appel_mgr_geo(int, int) { return interim_commande("appel_mgr_geo"); }
int appel_exe(int, int) { return interim_commande("appel_exe"); }
int appel_cou_geo(int, int) { return interim_commande("appel_cou_geo"); }
int appel_sur_geo(int, int) { return interim_commande("appel_sur_geo"); }
int init_appel_cou(int, int) { return interim_commande("init_appel_cou"); }
int appel_mire_tex(double*, double*, int) { return interim_commande("appel_mire_tex"); }
int appel_mire_blo3d(double*, double*, int) { return interim_commande("appel_mire_blo3d"); }
int appel_mire_seg3d(double*, double*, int) { return interim_commande("appel_mire_seg3d"); }
int appel_mire_arc3d(double*, double*, int) { return interim_commande("appel_mire_arc3d"); }
int appel_mire_man3d(double*, double*, int) { return interim_commande("appel_mire_man3d"); }
int appel_mire_m3d(double*, double*, int) { return interim_commande("appel_mire_m3d"); }
int appel_mire_t3d(double*, double*, int) { return interim_commande("appel_mire_t3d"); }
int appel_mire_c3d(double*, double*, int) { return interim_commande("appel_mire_c3d"); }
int appel_mire_p3d(double*, double*, int) { return interim_commande("appel_mire_p3d"); }
int appel_mire_b3d(double*, double*, int) { return interim_commande("appel_mire_b3d"); }
