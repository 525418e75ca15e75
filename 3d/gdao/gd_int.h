// Declarations shared inside the sheet library only.
#pragma once

// The window layer's widget of a window slot, told valid or not, without the X headers.
struct _WidgetRec;
_WidgetRec* grx_recup_objet_fen(int n);
int grx_is_objet_valide(_WidgetRec* w);

// The sheet's own database slot and its window elements.
#define GD_BDD_FEUILLE 3

struct GD_FEN_TYP;
struct GD_SZAB;
#define GD_CACHE __attribute__((visibility("hidden")))
// Pages of a type (0 without views); its zone of view j on page p, or null.
GD_CACHE int gd_pages_type(const GD_FEN_TYP& t);
GD_CACHE GD_SZAB* gd_zone_page(int ind_typ, int page, int j);
// Position of a window's type and of its zone on a page; 1 when the type is absent, the sheet has
// fewer pages, or no view has the three values.
GD_CACHE int gd_position_zone_page(int type_fen, int page, int no_zone, int ind_ref, int ind_cre, int* ind_typ,
                                   int* no_zab);
