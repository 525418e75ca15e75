// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "fa_pol.h"
#include "ba_interim.h"
#include "po_con.h"
#include "ba_cal.h"
#include "ba_tam.h"
#include "bd_olt.h"
#include "bd_tam.h"

#include <array>
#include <cmath>

// Interim command of the patch faceting until it is written; listed in doc/interim.md.
// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.
int cree_surf_2polyedre(int, int) { return interim_commande("cree_surf_2polyedre"); }
