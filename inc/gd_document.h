// The sheet document and its base window: created on a paper format in the free screen area,
// re-laid, its border written, switched with the modeller's working windows, and removed.
#pragma once

int gd_def_fenetre_base_gdao(int typ_format, int flag_dim);
int gd_fenetre_base_maxi_normale(void);
int gd_format_papier_gdao(int typ_format, int flag_dim, int xgauche, int xdroit, int ybas, int yhaut);
int gd_calcul_format_papier_gdao(int typ_format, int* xgauche, int* xdroit, int* ybas, int* yhaut, double* z_xmin,
                                 double* z_xmax, double* z_ymin, double* z_ymax);
// 0 with the window in istate 197; not 0 when the kernel refuses it (197 stays -1).
int gd_fenetre_base_gdao(int xgauche, int xdroite, int ybas, int yhaut);
int gd_espace_fenetre_libre(int* xgauche, int* xdroit, int* ybas, int* yhaut);
int gd_cree_cadre_fenetre_gdao(int flag_creat);
int gd_ouverture_bdd_fiche(int fcadre);
int gd_init_plan_fenetre_base(void);
int gd_couche_version_gdao(int typ_ver);
int gd_select_fenetre_fiche(void);
// 1 when no working window is open.
int gd_select_fenetre_zorvanc(void);
// Asks whether to save the changed piece whose windows a sheet is to replace: 0 to go on (the
// next removal of the windows does not ask again), not 0 when the user cancelled.
int gd_question_piece(void);
int gd_supprime_fenetres_zorvan(void);
int gd_memorise_bstate(void);
int gd_restitue_bstate(void);
int gd_set_etat_fenetre(void);
int gd_set_etat_vocab(void);
int gd_maj_state_init(int type, int ind, int ival, double rval, char* sval, int lect, int* inter);
int gd_maj_state_visual(int type, int ind, int ival, double rval, char* sval, int lect, int* inter);
