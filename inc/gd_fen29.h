// Sheet window elements (type 29): the writer of their history and attribute records, their
// re-execution (function code 25301), the rewrite after a modification, and the accessors.
// Attribute record: bytes type_fen, attach, no_zone, ind_ref, ind_cre; one short ind_fen.
#pragma once

#define GD_TYPE_FEN_GDAO 29
#define GD_NOFO_FEN_GDAO 25301
#define GD_ERR_OCTET_FEN 11

// 0; 6 when no element number is obtained; GD_ERR_OCTET_FEN (message 11 of the sheet group) when a byte value (type, attachment, zone or index)
// lies outside 0 to 255 or the slot index outside the short (nothing is written then).
int gd_ecrit_fen_gdao(int ajoutbdd, int typdef, int nofo, double* pt_fen, int no_zone, int trait, int couche,
                      int couleur, int niveau, int groupe, int nplan, int type_fen, int ind_ref, int ind_cre,
                      double* pt1, double* pt2, int attach, double haut, double larg, int ind_fen,
                      const char* nom_fen, int* noelt);
// 0, or 119 when the element has no history record.
int gd_exec_fen_gdao(int nofo, int ind);
int gd_ecrit_modif_fen_gdao(int ind, double* pt1, double* pt2);
int gd_recup_cadre_fenetre(int indelt, int* attach, double* cadre);
int gd_recup_histo_fenetre_gdao(int indelt, int* no_zone, int* typ_fen, int* ind_ref, int* ind_cre, int* ind_fen);
// Accessors of one slot in place; 1. The zone writer refuses (0) a zone outside 0 to 255.
int gd_ecrit_indfen_fgx_gdao(int indelt, int ind_fen);
int gd_lit_indfen_fgx_gdao(int indelt, int* ind_fen);
int gd_lit_typ_fen_gdao(int indelt, int* typ_fen);
int gd_ecrit_no_zone_gdao(int indelt, int no_zone);
int gd_lit_no_zone_gdao(int indelt, int* no_zone);
// The type, attachment and reference bytes of a window written in place; 1, 0 when the element has
// no attribute record or a value does not fit its byte.
int gd_ecrit_att_fen_gdao(int indelt, int type_fen, int attach, int ind_ref);
// The history typdef of a window element, 0 without history.
int gd_lit_typdef_fen_gdao(int indelt);
