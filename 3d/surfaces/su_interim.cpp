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
int affiche_pref_surf(int, int) { return interim_commande("affiche_pref_surf"); }
int cree_courbe_topologique(int, int) { return interim_commande("cree_courbe_topologique"); }
int moni_modif_limitation(int, int) { return interim_commande("moni_modif_limitation"); }
int surfaces_modif(int, int) { return interim_commande("surfaces_modif"); }
int verifie_continuite_bord_surf(int, int)
{
    return interim_commande("verifie_continuite_bord_surf");
}

// Surface intersection, blend and joint-plane commands.
int cree_surf_intersection_multi(int, int)
{
    return interim_commande("cree_surf_intersection_multi");
}
int cree_surf_planjoint(int, int) { return interim_commande("cree_surf_planjoint"); }
int cree_surf_planjoint_multi(int, int) { return interim_commande("cree_surf_planjoint_multi"); }
int cree_surf_raccord_courbe_multi(int, int)
{
    return interim_commande("cree_surf_raccord_courbe_multi");
}
int cree_surf_raccord_multi(int, int) { return interim_commande("cree_surf_raccord_multi"); }
int exec_surf_intersection_multi(int, int)
{
    return interim_commande("exec_surf_intersection_multi");
}
int exec_surf_planjoint(int, int) { return interim_commande("exec_surf_planjoint"); }
int exec_surf_planjoint_multi(int, int) { return interim_commande("exec_surf_planjoint_multi"); }
int exec_surf_raccord_courbe_multi(int, int)
{
    return interim_commande("exec_surf_raccord_courbe_multi");
}
int exec_surf_raccord_multi(int, int) { return interim_commande("exec_surf_raccord_multi"); }

// Interim canonical-form filler of surfaces, until its family is written; listed in
// doc/interim.md.
namespace {

// Notes the call in the start-up journal: nothing is filled.
int note(const char* nom, int elt)
{
    char ligne[80];
    std::snprintf(ligne, sizeof ligne, "%s %d", nom, elt);
    journal_demarrage(ligne);
    return 0;
}

}  // namespace

int formes_canonique_surface(int elt) { return note("formes_canonique_surface", elt); }




// Interim panel transfers of surfaces: nothing changes.
int affecte_state_surfaces(int) { return 0; }
int reinjecte_state_surfaces(int) { return 0; }
