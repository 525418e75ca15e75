// Paper formats and scales read from "RES_GDAO.DAT" into the sheet panel's choice lists.
#pragma once

int gd_maj_combo_fmt_papier(int lect);
int gd_maj_dim_fmt_papier(int lect);
int gd_affecte_dim_papier(char* ligne, int lect);
int gd_affecte_dim_papier_libre(int lect);
int gd_reaff_dim_papier(int lect, int acti);
int gd_maj_combo_echelle(int lect);
int gd_maj_echelle(int lect);
int gd_affecte_echelle(char* ligne, int lect);
int gd_affecte_echelle_libre(int lect);
int gd_reaff_echelle(int lect, int acti);
int info_vocab(int ind, int flag_voc, int no_zone, int no_champ, char* nom_bdd, char* nom_ver, char* nom_voc);
int info_fenetre(int ind, int ind_ref, int ind_cree, int no_zone, char* nom_fen);
