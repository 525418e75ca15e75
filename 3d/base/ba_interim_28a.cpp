// Interim curve options and re-execution commands of the base library until their families are
// written; listed in doc/interim.md.
#include "ap_cmd.h"
#include "ba_interim.h"

// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.

// Curve options and their key initialisers (views, layers and display options).
int accoeffconicite(int, int) { return interim_commande("accoeffconicite"); }
int acdecomposition(int, int) { return interim_commande("acdecomposition"); }
int acdegrelissage(int, int) { return interim_commande("acdegrelissage"); }
int acentreespline(int, int) { return interim_commande("acentreespline"); }
int acflechelissage(int, int) { return interim_commande("acflechelissage"); }
int acnurbsbspline(int, int) { return interim_commande("acnurbsbspline"); }
int actgteforcee(int, int) { return interim_commande("actgteforcee"); }
int actolercourbe(int, int) { return interim_commande("actolercourbe"); }
int in_accoeffconicite(int, int) { return interim_commande("in_accoeffconicite"); }
int in_acdecomposition(int, int) { return interim_commande("in_acdecomposition"); }
int in_acdegrelissage(int, int) { return interim_commande("in_acdegrelissage"); }
int in_acentreespline(int, int) { return interim_commande("in_acentreespline"); }
int in_acflechelissage(int, int) { return interim_commande("in_acflechelissage"); }
int in_acnurbsbspline(int, int) { return interim_commande("in_acnurbsbspline"); }
int in_actgteforcee(int, int) { return interim_commande("in_actgteforcee"); }
int in_actolercourbe(int, int) { return interim_commande("in_actolercourbe"); }

// Dimensioning and text re-execution, monitors and history.
int analyse_historique(int, int) { return interim_commande("analyse_historique"); }
int analyse_reexec(int, int) { return interim_commande("analyse_reexec"); }
int appel_moniteur(int, int) { return interim_commande("appel_moniteur"); }
int det_nom_entite(int, int) { return interim_commande("det_nom_entite"); }
int edit_attribut(int, int) { return interim_commande("edit_attribut"); }
int edit_element(int, int) { return interim_commande("edit_element"); }
int exec_cote_angle(int, int) { return interim_commande("exec_cote_angle"); }
int exec_cote_axe(int, int) { return interim_commande("exec_cote_axe"); }
int exec_cote_diam_conge(int, int) { return interim_commande("exec_cote_diam_conge"); }
int exec_cote_lin(int, int) { return interim_commande("exec_cote_lin"); }
int exec_cote_pro(int, int) { return interim_commande("exec_cote_pro"); }
int exec_texte(int, int) { return interim_commande("exec_texte"); }
int find_nom_entite(int, int) { return interim_commande("find_nom_entite"); }
int modif_liberte_extrem(int, int) { return interim_commande("modif_liberte_extrem"); }
int modif_positionbdd(int, int) { return interim_commande("modif_positionbdd"); }
int modif_reference_elt(int, int) { return interim_commande("modif_reference_elt"); }
int recup_eltsup(int, int) { return interim_commande("recup_eltsup"); }
int reexec_select(int, int) { return interim_commande("reexec_select"); }
int reexecution_principal(int, int) { return interim_commande("reexecution_principal"); }
int reinit_historique(int, int) { return interim_commande("reinit_historique"); }
int reinit_lien(int, int) { return interim_commande("reinit_lien"); }
int sup_eltssuperposes(int, int) { return interim_commande("sup_eltssuperposes"); }
