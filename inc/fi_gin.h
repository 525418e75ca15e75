// External interface converters: the part is exchanged with the outside program "ginters"
// through an ASCII exchange file and a parameter file.
#pragma once

int monit_ginters(int nofo, int fen);
int maj_state_ginters(int type, int ind, int ival, double rval, char* sval, int lect, int* inter);
int lance_interface(int mode_fct, int no);
int execute_interface(int mode_fct, int no, char* adr_result, char* fic_result);
int ecrit_fic_param_dao_zorl(char* ninter, char* adr, char* nom, char* adr_result, char* fic_result);
int ecrit_fic_param_zorl_dao(char* ninter, char* adr, char* nom, char* adr_result, char* fic_result);
int get_sufx_interface(int no, char* sufx);
int get_exe_interface(int sens, int no, char* prog);
int get_no_inter(void);
int genere_nom_zor(char* nom_f_inter, char* nom_f_zor, int no);
int genere_nom_bilan(int mode_fct, char* adr_result, char* nom_result);
int convert_flag_ch(char* flag_geom);
int liste_inter(int ival);
int catalogue_inter(void);
int verifie_inter(char* sval, int monit);
int fichier_inter(char* sval);
int ecraser_fichier(int* rep);
int activite_panel_ginters(int activite);
int cadrage_fenetre_import(void);

// Names of the run in progress.
extern int no_nofo;
extern char nom_fic_inter[256];
extern char nom_fic_zor[256];
extern char adr_bilan[256];
extern char nom_bilan[256];
