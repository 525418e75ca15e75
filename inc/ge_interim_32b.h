// Geometry writers that the imports call, until the point, line, arc, dimension, text,
// hatching and block families are written. Each notes its call and arguments in
// the journal (ZV_JOURNAL), makes a plain element of the kind it writes (so callers can delete
// it), and fails without making anything when ZV_ECHEC names it.
#pragma once

#include "ge_ecr.h"

#include "ba_cot.h"
#include "ge_cot11.h"
#include "ba_txt.h"

#include "bd_glo.h"
#include "ge_pts.h"
#include "ge_poi.h"
#include "ge_man.h"

int ecrit_specifiques_aretes_faces(double* coins, int element);
int ecrit_blocgeom(int ajoutbdd, int typdef, int itype, int trait, int couche, int niveau,
                   int groupe, int couleur, int nplan, int balt, int icps_rhuis, TRIPLET tri0,
                   TRIPLET tri1, double* trnum0, double* trnum1, double angd, double decald,
                   double decala, int just, double largeurd, double largeura, double hauteurd,
                   double hauteura, double longueur, double* ang, int* element);
int determine_pt_sur_arete(int a, int bloc, int modificateur, int cote, double* point);
