// The vocabulary panel built at run time over the display buffer, and the filling of the
// vocabulary store from the system, the sheet and the user, page by page.
#pragma once

int gd_init_panel_vocab(void);
// 0, or -1 when the buffer refuses the item.
int gd_ajoute_champ_panel_vocab(int type, const char* label, const char* comment, const char* domaine, int format,
                                int ligne, int col, int larg, int haut, double rval, int ival, const char* sval);
int gd_indice_state_panel_vocab(const char* label, int* indice);
int gd_init_titre_panel_vocab(const char* titre);
int gd_affiche_panel_vocab(int* flag_conf);
int gd_detruit_panel_vocab(void);
int gd_maj_panel_vocab(int itype, int indice, int* ival, double* rval, char* cval);

int gd_remplir_vocab_systeme(void);
int gd_remplir_vocab_gdao(void);
int gd_remplir_vocab_constants(void);
int gd_remplir_vocab_utilisateur(void);
int gd_remplir_vocab_simple(int type_vocab, int ind_elt);
int gd_raz_vocab_simple(int type_vocab, int ind_elt);
// 1 when the sheet does not fill that key itself.
int gd_validite_clef(int cst, int typeg, int clef, const char* nom_base);
