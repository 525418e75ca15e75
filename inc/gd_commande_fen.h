// The window command of the sheet: its state items, the window types of the panel choices, the
// numbering of windows, and the step machine that places a window on the base window.
#pragma once

int gd_maj_state_fenetre(int type, int ind, int ival, double rval, char* sval, int lect, int* inter);
int gd_fen_gdao_moni(int nofo, int indelt);
int gd_init_state_typfen(int choix);
int gd_transfert_state_typfen(int code);
int gd_evalue_typdef(void);
int gd_evalue_sortie(void);
int gd_cherche_fenetre_identique(int no_zone, int typ_fen, int ind_ref, int* ind_cre_maxi);
int gd_cherche_ind_fenetre_identique(int no_zone, int typ_fen, int* ind_ref_maxi);
int gd_ind_creation_fen(void);
// Message 211 + code of group 9 (217 outside 1 to 18), 80 characters at most.
int gd_get_nom_fenetre(int code, char* nom);
