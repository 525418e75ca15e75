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
int casse_courbe(int, int) { return interim_commande("casse_courbe"); }
int change_type_courbe(int, int) { return interim_commande("change_type_courbe"); }
int cree_courbe_isoparam(int, int) { return interim_commande("cree_courbe_isoparam"); }
int cree_raccord_bezier(int, int) { return interim_commande("cree_raccord_bezier"); }
int cree_raccord_courbe(int, int) { return interim_commande("cree_raccord_courbe"); }
int exec_calc_rac_bezier(int, int) { return interim_commande("exec_calc_rac_bezier"); }
int exec_calc_rac_courbe(int, int) { return interim_commande("exec_calc_rac_courbe"); }
int exec_courbe_isoparam(int, int) { return interim_commande("exec_courbe_isoparam"); }
int exec_limi_rac_courbe(int, int) { return interim_commande("exec_limi_rac_courbe"); }
int man_point_courbe(int, int) { return interim_commande("man_point_courbe"); }
int modif_prec_tracer_bezier(int, int) { return interim_commande("modif_prec_tracer_bezier"); }
int visu_decoupe_courbe(int, int) { return interim_commande("visu_decoupe_courbe"); }

// Interim body of the extremes of a curve: the curve library is not written yet, nothing is
// computed (1) and the lists stay empty.
int extrima_courbe(double*, int, int, double*, int, int, LD* ld, double*, double*, double*, double*)
{
    for (int i = 0; i < 3; i++) ld[i] = LD{0, nullptr};
    return 1;
}
