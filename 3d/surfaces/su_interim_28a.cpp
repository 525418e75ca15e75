// Interim commands of the surface library until it is written; listed in doc/interim.md.
#include "ap_cmd.h"
#include "ba_interim.h"

// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.

// Surface construction and topological elements.
int affiche_pref_surf(int, int) { return interim_commande("affiche_pref_surf"); }
// Both int parameters are left unnamed because the body reads neither. They stay so that the
// function keeps the int (int, int) shape that the commands here have in common.
int creation_plan_topologique(int, int) { return interim_commande("creation_plan_topologique"); }
int cree_courbe_topologique(int, int) { return interim_commande("cree_courbe_topologique"); }
int cree_surf_base(int, int) { return interim_commande("cree_surf_base"); }
int cree_surf_gauches(int, int) { return interim_commande("cree_surf_gauches"); }
int cree_surf_isoparam(int, int) { return interim_commande("cree_surf_isoparam"); }
int cree_surf_lien(int, int) { return interim_commande("cree_surf_lien"); }
int cree_surf_parallele(int, int) { return interim_commande("cree_surf_parallele"); }
int cree_surf_standards(int, int) { return interim_commande("cree_surf_standards"); }
int cree_surf_unique(int, int) { return interim_commande("cree_surf_unique"); }
// The seven exec_surf_ entries from here to exec_surf_unique match the cree_surf_ entries above
// suffix for suffix. No call links the two halves: the creation body does not run its executor, so
// each half is replaced on its own.
int exec_surf_base(int, int) { return interim_commande("exec_surf_base"); }
int exec_surf_gauches(int, int) { return interim_commande("exec_surf_gauches"); }
int exec_surf_isoparam(int, int) { return interim_commande("exec_surf_isoparam"); }
int exec_surf_lien(int, int) { return interim_commande("exec_surf_lien"); }
int exec_surf_parallele(int, int) { return interim_commande("exec_surf_parallele"); }
int exec_surf_standards(int, int) { return interim_commande("exec_surf_standards"); }
int exec_surf_unique(int, int) { return interim_commande("exec_surf_unique"); }
int geometrie_plan_topologique(int, int) { return interim_commande("geometrie_plan_topologique"); }
int moni_modif_limitation(int, int) { return interim_commande("moni_modif_limitation"); }
int recree_surface_limitee(int, int) { return interim_commande("recree_surface_limitee"); }
int surfaces_modif(int, int) { return interim_commande("surfaces_modif"); }
// The text handed to interim_commande repeats the function's name letter for letter. It is all
// that tells one interim call from another, so a renamed function needs its text changed with it.
int verifie_continuite_bord_surf(int, int)
{
    return interim_commande("verifie_continuite_bord_surf");
}

// Surface intersection, blend and joint-plane commands.
int cree_surf_intersection(int, int) { return interim_commande("cree_surf_intersection"); }
// The _multi form does not loop over the single command. It reports under its own name, so a call
// through this entry stays distinct from cree_surf_intersection.
int cree_surf_intersection_multi(int, int)
{
    return interim_commande("cree_surf_intersection_multi");
}
int cree_surf_planjoint(int, int) { return interim_commande("cree_surf_planjoint"); }
int cree_surf_planjoint_multi(int, int) { return interim_commande("cree_surf_planjoint_multi"); }
int cree_surf_raccord(int, int) { return interim_commande("cree_surf_raccord"); }
int cree_surf_raccord_courbe(int, int) { return interim_commande("cree_surf_raccord_courbe"); }
int cree_surf_raccord_courbe_multi(int, int)
{
    return interim_commande("cree_surf_raccord_courbe_multi");
}
int cree_surf_raccord_multi(int, int) { return interim_commande("cree_surf_raccord_multi"); }
// From here on the executors of the intersection, blend and joint-plane commands follow the same
// pattern, one for each cree_ entry above. They receive their two arguments but read no element
// and write no geometry, and the result of interim_commande is passed back unchanged.
int exec_surf_intersection(int, int) { return interim_commande("exec_surf_intersection"); }
int exec_surf_intersection_multi(int, int)
{
    return interim_commande("exec_surf_intersection_multi");
}
int exec_surf_planjoint(int, int) { return interim_commande("exec_surf_planjoint"); }
int exec_surf_planjoint_multi(int, int) { return interim_commande("exec_surf_planjoint_multi"); }
int exec_surf_raccord(int, int) { return interim_commande("exec_surf_raccord"); }
int exec_surf_raccord_courbe(int, int) { return interim_commande("exec_surf_raccord_courbe"); }
int exec_surf_raccord_courbe_multi(int, int)
{
    return interim_commande("exec_surf_raccord_courbe_multi");
}
int exec_surf_raccord_multi(int, int) { return interim_commande("exec_surf_raccord_multi"); }
