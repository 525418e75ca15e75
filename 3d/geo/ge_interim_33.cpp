// Interim bodies of the element drawing services that the element display calls: label texts
// and the searches of dimensions and blocks.
#include "ge_interim_33.h"

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_fil.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bdd.h"
#include "ge_boi.h"
#include "zvgfx.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

int recherche_cote(int, int, int, int, double*, double, int*, int) { return 0; }
int recherche_bloc(int, int, int, double*, double, int*, int) { return 0; }
int recherche_bloc_grp(int, int, int, double*, double, int*, int, int) { return 0; }

int trace_texte_glb(double*, char*) { return 0; }
