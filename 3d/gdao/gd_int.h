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

// The vocabulary store and the vocabulary fields that the sheet document and its pages reach;
// the panel and filling handlers of the state chain.
#include "gd_voc_store.h"
#include "gd_voc_struct.h"
int gd_maj_state_vocab(int type, int ind, int ival, double rval, char* sval, int lect, int* inter);
int gd_maj_state_remplir(int type, int ind, int ival, double rval, char* sval, int lect, int* inter);

// An input of that kind prompted with that message of the sheet group (9), the picker of the
// record kept; the input layer's answer.
struct AGT_ENTREE;
GD_CACHE int gd_demande_entree(int genre, int message, AGT_ENTREE* e);
// An error of writing or re-executing a window shown by number: the byte-range error of the
// window writer (GD_ERR_OCTET_FEN) is a sheet message, the others the modeller's.
GD_CACHE int gd_affiche_erreur_fen(int err);
// Element e is a sheet window whose view window is present: its window, type, zone and indices.
GD_CACHE bool gd_vue_presente(int e, int* no_fen, int* typ_fen, int* no_zone, int* ind_ref, int* ind_cre);
