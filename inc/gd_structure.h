// The blank database, the default window structure, release, scale arithmetic, and the filling of
// zones with their exchange of attributes with the open windows.
#pragma once

#include "gd_listes.h"

int gd_cree_texte_vierge(void);
int gd_bdd_annexe_vierge(int* nolibre);
int gd_cree_bdd_vierge(int* ind_bdd);
int gd_cree_struct_fen(void);
int gd_libere_bdd(void);
int gd_libere_fen(void);
int gd_cherche_fen_bdd(int nofgx);
double gd_get_rstate9(int no_fen);
// 1 with the scale in *echelle, 0 when none can be computed (*echelle not written).
int minmax2echelle(int no_fen, double xmin, double xmax, double ymin, double ymax, double* echelle);
// 0; 1 with the extent unchanged when no extent gives that scale.
int echelle2minmax(int no_fen, double echelle, double* xmin, double* xmax, double* ymin, double* ymax);
int gd_affiche_liste(void);

int gd_maj_une_fen(int ind_typ, int ind_bdd, int no_zab, GD_SZAB* mzab_def, int* nb_fen_modif);
// 0; 1 when the window does not exist on that page, or when its path has no bit (type 3 past
// path 254: nothing is filled).
int gd_maj_liste_fen(int page, int type_fen, int no_zone, int ind_ref, int ind_cre, int ind_bdd, int no_plan,
                     int* nb_fen_modif);
int gd_put_attrib_fenetre(int page);
int gd_get_attrib_fenetre(int page);
int gd_affecte_fenetre_remplie(int page);
int gd_recup_attrib_fenetre(int page);
int gd_copie_attrib_fenetre_piece(int page);
int gd_maj_att_ima_cadre(int typ_fen, int ope, int page, int no_zone, int ind_ref, int ind_cre, int* ima_cadre);
int gd_put_att_ima_cadre(int typ_fen, int page, int no_zone, int ind_ref, int ind_cre, int ima_cadre);
int gd_get_att_ima_cadre(int typ_fen, int page, int no_zone, int ind_ref, int ind_cre, int* ima_cadre);

// Annex slots for the sheet's databases.
int gd_recup_bdd_libre(void);
int gd_affecte_maxi_bdd_libre(int no_bdd, int nbelt, int nbpro, int nbpla, int nbtra);
