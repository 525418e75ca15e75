// Tape catalogue: the numerical-control programs of a directory in its "PROGQK.CAT" (type 304).
#pragma once

// `nom_phys_complet` holds TAILLE_NOM_FIC bytes: the directory joined with the disc name.
int maj_cat_ruban(char* rep, char* nom_log, int flag_crea_maj, int tmac, char* prod,
                  char* nom_phys_complet);
int maj_dir_ruban(char* nom_disc, int nb, int nb_cycle, int nb_traj);
int ouv_cat_ruban(char* repert);
int lit_cat_ruban(char* nom_log);
int ferm_cat_ruban(void);
int conv_cat_ruban(char* repert, char* nom_log, char* nom_phy);
