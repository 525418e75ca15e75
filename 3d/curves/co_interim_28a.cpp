// Interim commands of the curve library until it is written; listed in doc/interim.md.
#include "ap_cmd.h"
#include "ba_interim.h"

// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.
int casse_courbe(int, int) { return interim_commande("casse_courbe"); }
// Each string is typed apart from the function's name, so renaming one leaves the other as it was.
// The two must be changed together, or the journal shows a name that no longer matches the call.
int change_type_courbe(int, int) { return interim_commande("change_type_courbe"); }
int courbe_parallele_modif(int, int) { return interim_commande("courbe_parallele_modif"); }
int courbemodif(int, int) { return interim_commande("courbemodif"); }
// Both parameters are unnamed and so ignored: whatever code or element number comes in, the result
// is the same, and no element is read or written here.
int cree_courbe(int, int) { return interim_commande("cree_courbe"); }
int cree_courbe_isoparam(int, int) { return interim_commande("cree_courbe_isoparam"); }
int cree_courbe_parallele(int, int) { return interim_commande("cree_courbe_parallele"); }
int cree_ellipse(int, int) { return interim_commande("cree_ellipse"); }
int cree_raccord_bezier(int, int) { return interim_commande("cree_raccord_bezier"); }
int cree_raccord_courbe(int, int) { return interim_commande("cree_raccord_courbe"); }
int dep_pole_courbe_carreau(int, int) { return interim_commande("dep_pole_courbe_carreau"); }
int ellipsemodif(int, int) { return interim_commande("ellipsemodif"); }
int exec_calc_rac_bezier(int, int) { return interim_commande("exec_calc_rac_bezier"); }
int exec_calc_rac_courbe(int, int) { return interim_commande("exec_calc_rac_courbe"); }
int exec_cercle_3d(int, int) { return interim_commande("exec_cercle_3d"); }
int exec_chge_cercle_bspline(int, int) { return interim_commande("exec_chge_cercle_bspline"); }
// A caller that takes 0 for success, as reconstruit does with the result of exec_courbe, goes on
// as if the curve had been rebuilt, while this body computes nothing.
int exec_courbe(int, int) { return interim_commande("exec_courbe"); }
int exec_courbe_isoparam(int, int) { return interim_commande("exec_courbe_isoparam"); }
int exec_courbe_parallele(int, int) { return interim_commande("exec_courbe_parallele"); }
int exec_ellipse(int, int) { return interim_commande("exec_ellipse"); }
int exec_incre_nb_pole(int, int) { return interim_commande("exec_incre_nb_pole"); }
int exec_limi_rac_courbe(int, int) { return interim_commande("exec_limi_rac_courbe"); }
int man_point_courbe(int, int) { return interim_commande("man_point_courbe"); }
int modif_prec_tracer_bezier(int, int) { return interim_commande("modif_prec_tracer_bezier"); }
// The moni_ entries open no dialogue. They return at once, so a caller gets 0 without any question
// having been asked.
int moni_chge_cercle_bspline(int, int) { return interim_commande("moni_chge_cercle_bspline"); }
int moni_incre_nb_pole(int, int) { return interim_commande("moni_incre_nb_pole"); }
int visu_decoupe_courbe(int, int) { return interim_commande("visu_decoupe_courbe"); }
