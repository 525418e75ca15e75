// Names shared by the spreadsheet families of zvgfx.
#pragma once

#include "gx_int.h"
#include "io_tbl.h"

// The text of cell (memory row m, column k) of slot t shown in window row r, shown column c.
// show 0: written into the cell's button; otherwise copied into out (TBL_TAILLE_TEXTE + 1 bytes)
// and nothing is shown. A cell whose choices find no work area is left as it is.
GX_INTERNE void tbl_rempli_champ(int show, int t, int m, int k, int r, int c, char* out);
// The header text of layout column k: the title, or for sub-kind 1 the part before the first "-".
GX_INTERNE void tb_texte_entete(const TBL_COLONNE& col, char* out, int taille);
// The choices of a rotating title in a work area from grx_malloc; null when there is none. The
// caller gives it back with tb_rend_tournant.
GX_INTERNE char (*tb_prend_tournant(const char* titre, int* nb))[TBL_LONG_TOURNANT];
GX_INTERNE void tb_rend_tournant(char (*textes)[TBL_LONG_TOURNANT]);
// The window layer's widget of a window, null when there is none; Xt's Widget without the X headers.
struct _WidgetRec;
_WidgetRec* grx_recup_objet_fen(int n);

// Whether window t exists, and slot t is one of the layouts read.
GX_INTERNE bool tb_fenetre_existe(int t);
