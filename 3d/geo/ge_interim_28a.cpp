// Interim commands of the geometry library until their families are written; listed in
// doc/interim.md.
#include "ap_cmd.h"
#include "ba_interim.h"

// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.

// Dimension, text and hatching commands.
int copie_text_com(int, int) { return interim_commande("copie_text_com"); }
int cote_angle(int, int) { return interim_commande("cote_angle"); }
int cote_angle_modif(int, int) { return interim_commande("cote_angle_modif"); }
int cote_axe(int, int) { return interim_commande("cote_axe"); }
int cote_axe_modif(int, int) { return interim_commande("cote_axe_modif"); }
int cote_lin_auto(int, int) { return interim_commande("cote_lin_auto"); }
int cote_pro(int, int) { return interim_commande("cote_pro"); }
int cote_pro_modif(int, int) { return interim_commande("cote_pro_modif"); }
int decompose_bloc_texte(int, int) { return interim_commande("decompose_bloc_texte"); }
int deplace_text_com(int, int) { return interim_commande("deplace_text_com"); }
int donne_param_text(int, int) { return interim_commande("donne_param_text"); }
int hachure_2elements(int, int) { return interim_commande("hachure_2elements"); }
int hachure_geom_new(int, int) { return interim_commande("hachure_geom_new"); }
int hachure_intersection(int, int) { return interim_commande("hachure_intersection"); }
int hachure_modif(int, int) { return interim_commande("hachure_modif"); }
int hachure_profil(int, int) { return interim_commande("hachure_profil"); }
int hachure_repasse(int, int) { return interim_commande("hachure_repasse"); }
int texte_bloc_modif(int, int) { return interim_commande("texte_bloc_modif"); }
int texte_com(int, int) { return interim_commande("texte_com"); }
int texte_com_bloc(int, int) { return interim_commande("texte_com_bloc"); }
int texte_modif(int, int) { return interim_commande("texte_modif"); }

// Work planes, manipulations and measurement.
int annulation_groupe(int, int) { return interim_commande("annulation_groupe"); }
int casse_elt(int, int) { return interim_commande("casse_elt"); }
int change_altitude(int, int) { return interim_commande("change_altitude"); }
int chge_couche(int, int) { return interim_commande("chge_couche"); }
int chge_couleur(int, int) { return interim_commande("chge_couleur"); }
int chge_force(int, int) { return interim_commande("chge_force"); }
int chge_plan_ref_geom(int, int) { return interim_commande("chge_plan_ref_geom"); }
int chge_trait(int, int) { return interim_commande("chge_trait"); }
int coller_geom(int, int) { return interim_commande("coller_geom"); }
int copier_geom(int, int) { return interim_commande("copier_geom"); }
int couper_geom(int, int) { return interim_commande("couper_geom"); }
int creation_groupe(int, int) { return interim_commande("creation_groupe"); }
int decompose_groupe(int, int) { return interim_commande("decompose_groupe"); }
int determine_planusinage(int, int) { return interim_commande("determine_planusinage"); }
int exec_casse_elt(int, int) { return interim_commande("exec_casse_elt"); }
int exec_manipulation_groupe(int, int) { return interim_commande("exec_manipulation_groupe"); }
int exec_miroirgeom(int, int) { return interim_commande("exec_miroirgeom"); }
int exec_plan_inter_plan_geom(int, int) { return interim_commande("exec_plan_inter_plan_geom"); }
int exec_planusinage(int, int) { return interim_commande("exec_planusinage"); }
int manipulation(int, int) { return interim_commande("manipulation"); }
int manipulation_dynamique(int, int) { return interim_commande("manipulation_dynamique"); }
int manipulation_groupe(int, int) { return interim_commande("manipulation_groupe"); }
int miroirgeom(int, int) { return interim_commande("miroirgeom"); }
int modf_altitude(int, int) { return interim_commande("modf_altitude"); }
int modf_plan(int, int) { return interim_commande("modf_plan"); }
int plan_coupe_modif(int, int) { return interim_commande("plan_coupe_modif"); }
int plan_inter_plan_geom(int, int) { return interim_commande("plan_inter_plan_geom"); }
int plan_revol_modif(int, int) { return interim_commande("plan_revol_modif"); }
int plancou(int, int) { return interim_commande("plancou"); }
int plandev(int, int) { return interim_commande("plandev"); }
int planfrenet(int, int) { return interim_commande("planfrenet"); }
int planrev(int, int) { return interim_commande("planrev"); }
int planusinage_modif(int, int) { return interim_commande("planusinage_modif"); }
int projection_elt_plan(int, int) { return interim_commande("projection_elt_plan"); }
int stretchinggeom(int, int) { return interim_commande("stretchinggeom"); }
int stretchinggeom_dynamique(int, int) { return interim_commande("stretchinggeom_dynamique"); }
int sup_liens_manip(int, int) { return interim_commande("sup_liens_manip"); }
int supprime_plan(int, int) { return interim_commande("supprime_plan"); }
int traitement_discontinuites_interne_logiciel(int, int)
{
    return interim_commande("traitement_discontinuites_interne_logiciel");
}

// Architectural blocks, openings and stairs.
int bloc_4_pointsgeom(int, int) { return interim_commande("bloc_4_pointsgeom"); }
int bloc_4_pointsmodif(int, int) { return interim_commande("bloc_4_pointsmodif"); }
int blocgeom(int, int) { return interim_commande("blocgeom"); }
int blocmodif(int, int) { return interim_commande("blocmodif"); }
int blocptgeom(int, int) { return interim_commande("blocptgeom"); }
int blocptmodif(int, int) { return interim_commande("blocptmodif"); }
int blocsymbolegeom(int, int) { return interim_commande("blocsymbolegeom"); }
int blocsymbolemodif(int, int) { return interim_commande("blocsymbolemodif"); }
int cassebloc2ptsgeom(int, int) { return interim_commande("cassebloc2ptsgeom"); }
int casseblocgeom(int, int) { return interim_commande("casseblocgeom"); }
int deforme_bloc(int, int) { return interim_commande("deforme_bloc"); }
int escalier_geom_new(int, int) { return interim_commande("escalier_geom_new"); }
int escalier_modif(int, int) { return interim_commande("escalier_modif"); }
int exec_bloc_4_pointsgeom(int, int) { return interim_commande("exec_bloc_4_pointsgeom"); }
int exec_blocgeom(int, int) { return interim_commande("exec_blocgeom"); }
int exec_casseblocgeom(int, int) { return interim_commande("exec_casseblocgeom"); }
int exec_escalier_geom_new(int, int) { return interim_commande("exec_escalier_geom_new"); }
int exec_raclgeom(int, int) { return interim_commande("exec_raclgeom"); }
int ouverturegeom(int, int) { return interim_commande("ouverturegeom"); }
int ouverturemanip(int, int) { return interim_commande("ouverturemanip"); }
int ouverturemodif(int, int) { return interim_commande("ouverturemodif"); }
int profilbloc(int, int) { return interim_commande("profilbloc"); }
int profilbloc_sshisto(int, int) { return interim_commande("profilbloc_sshisto"); }
int raclgeom(int, int) { return interim_commande("raclgeom"); }
int ractgeom(int, int) { return interim_commande("ractgeom"); }
int repartition_ouvertures(int, int) { return interim_commande("repartition_ouvertures"); }
int visibilite_aretes_bloc(int, int) { return interim_commande("visibilite_aretes_bloc"); }
