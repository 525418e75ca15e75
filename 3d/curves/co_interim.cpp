// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ap_cmd.h"
#include "ba_interim.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"
#include "ba_asc.h"
#include "ba_dem.h"
#include "ba_fca.h"
#include "ba_dra.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "ge_tgt.h"
#include "zvsu.h"
#include "zvogl.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ge_man.h"
#include "ge_pla.h"
#include "ge_txt.h"
#include "ge_hac.h"

#include <cmath>
#include <cstring>
#include <vector>
#include <cstdio>

// Interim commands of the curve library until it is written; listed in doc/interim.md.
// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.
int courbe_parallele_modif(int, int) { return interim_commande("courbe_parallele_modif"); }
int cree_courbe_parallele(int, int) { return interim_commande("cree_courbe_parallele"); }
int cree_ellipse(int, int) { return interim_commande("cree_ellipse"); }
int dep_pole_courbe_carreau(int, int) { return interim_commande("dep_pole_courbe_carreau"); }
int ellipsemodif(int, int) { return interim_commande("ellipsemodif"); }
int exec_chge_cercle_bspline(int, int) { return interim_commande("exec_chge_cercle_bspline"); }
int exec_courbe_parallele(int, int) { return interim_commande("exec_courbe_parallele"); }
int exec_ellipse(int, int) { return interim_commande("exec_ellipse"); }
int exec_incre_nb_pole(int, int) { return interim_commande("exec_incre_nb_pole"); }
int moni_chge_cercle_bspline(int, int) { return interim_commande("moni_chge_cercle_bspline"); }
int moni_incre_nb_pole(int, int) { return interim_commande("moni_incre_nb_pole"); }

// Interim panel transfers of offset curves and ellipses: nothing changes.
int affecte_state_courbe_parallele(int) { return 0; }
int reinjecte_state_courbe_parallele(int) { return 0; }
int affecte_state_ellipse(int) { return 0; }
int reinjecte_state_ellipse(int) { return 0; }
