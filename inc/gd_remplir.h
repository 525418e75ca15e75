// Filling and clearing the sheet's windows, vocabulary fields and whole document, with the
// window pick and file prompts they share and the release of databases no window uses.
#pragma once

struct STRUCT_FICHIER;

int gd_remp_fen(int ope, int flag_auto, int mode_remp, int page, int typ_fen, int no_zone, int ind_ref, int ind_cre,
                int ind_bdd, int* nb_fen_modif);
int gd_conv_typ_fen(int typ_fen);
// 0 with the clicked window and its frame element, or the input's non-zero code.
int gd_saisie_fenetre(int* fen, int* fen_bdd);
// 0 with the question field and its kind, or the input's code.
int gd_saisie_vocab(int* ind_voc, int* type_voc);
// 0 when a file was chosen, 17 when cancelled or refused, else the tool chooser's result.
int gd_saisie_fichier(int typ_bdd, int* typ_fic, char* adrs, char* nom_fic);
int gd_saisie_fichier_multiples(int typ_bdd, int* typ_fic, char* adrs, STRUCT_FICHIER* sfic);
// 0, or 17 for a kind without files; *adr the directory's state text.
int gd_prepa_select_fichier(int typ_bdd, int* typ_saisie, char* ext, char** adr);
int gd_saisie_fic(int* typ_fic, char* adrs, char* ext, char* nom);
int gd_saisie_fic_mult(int* typ_fic, char* adrs, char* ext, STRUCT_FICHIER* sfic);
// 0 with the frame element, else 1 (out 0).
int gd_cherche_fenetre(int no_zone, int typ_fen, int ind_ref, int* ind_bdd);
int gd_trace_cadre_fenetre(int itab, int flag);
int gd_indique_elt_gdao(double* cadre);
int gd_maj_bdd_et_detruit_bdd(int flag_bdd_vierge);
int gd_raz_contenu_fiche_gdao(void);
