// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ap_cmd.h"
#include "ba_interim.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "zvsu.h"
#include "ba_dem.h"
#include "ba_fca.h"
#include "ba_dra.h"
#include "ba_fen.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "zvco.h"
#include "ge_tgt.h"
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

// Interim commands of the surface library until it is written; listed in doc/interim.md.
// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.

// Surface construction and topological elements.

// Surface intersection, blend and joint-plane commands.
int cree_surf_intersection_multi(int, int)
{
    return interim_commande("cree_surf_intersection_multi");
}
int cree_surf_planjoint_multi(int, int) { return interim_commande("cree_surf_planjoint_multi"); }
int cree_surf_raccord_courbe_multi(int, int)
{
    return interim_commande("cree_surf_raccord_courbe_multi");
}
int cree_surf_raccord_multi(int, int) { return interim_commande("cree_surf_raccord_multi"); }
