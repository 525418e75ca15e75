// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ba_interim.h"
#include "ba_svc.h"
#include "ap_svc.h"
#include "ba_maj_svc.h"
#include "ba_cnv.h"
#include "ba_dem.h"
#include "ba_fca.h"
#include "zvacis.h"
#include "ai_att.h"
#include "ba_dra.h"
#include "ge_blo.h"
#include "zvco.h"
#include "ge_man.h"
#include "ge_pla.h"
#include "bd_geo.h"
#include "zvsu.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ge_txt.h"
#include "ge_hac.h"

#include <cstdio>
#include <cstring>
#include <string>

// Interim canonical-form filler of solids, until their family is
// written; listed in doc/interim.md.
// Nothing is filled; the call is noted in the start-up journal.
int formes_canonique_objet_acis(int elt)
{
    char ligne[80];
    std::snprintf(ligne, sizeof ligne, "formes_canonique_objet_acis %d", elt);
    journal_demarrage(ligne);
    return 0;
}

// Interim fictitious history of solid-modeller objects until the bridge is written; listed in
// doc/interim.md.
int a6_cree_historique_fictif(int) { return 0; }
