// Element filter of the windows, draw validity and the search of the element under a point.
#pragma once

// 1 when element itab belongs to what window fen shows; mem is not used.
int elt_filtre(int fen, int itab, int mem);
// 1 when the element is to be drawn in the window whose visible frame (xmin, ymin, xmax, ymax,
// user coordinates) is cadre. *proj in: 0 only the window's own plane qualifies; out: the
// projection mode for the drawing (0 none, 20 developed plane, other values project).
int elt_valid_c(int fen, int* proj, int itab, double* cadre, int mem);
// The same without the element filter: only the window, its database and the element's flags.
int elt_valid_ssfiltre(int fen, int* proj, int itab, double* cadre, int mem);
// The frame test alone, which elt_valid_c makes once the element filter accepts the element;
// it sets the view frame of a projected element as elt_valid_c does.
int elt_valid_cadre(int fen, int* proj, int itab, double* cadre);

// The first element after idebut, wrapping round the table, that the element test takes within
// the pick aperture at (xcour, ycour) of window fen: 1 with its type, number and designation.
// Nothing found: 0 with type 0, number -1, designation 0. A closed window, a window of another
// database, or a keyboard break: 0.
int search_c(int bextrem, double xcour, double ycour, int mask, int idebut, int fen, int* itype, int* itab,
             int* iextrem);
int search_3d_c(int bextrem, double xcour, double ycour, int mask, int idebut, int fen, int* itype, int* itab,
                int* iextrem);
// A first element, then a second one at the same place that makes a usable pair with it:
// 0 nothing, 1 one element, 2 two.
int search2_c(int bextrem, double xcour, double ycour, int mask, int idebut, int fen, int* itype1, int* itype2,
              int* itab1, int* itab2, int* iextrem);
int search2_3d_c(int bextrem, double xcour, double ycour, int mask, int idebut, int fen, int* itype1,
                 int* itype2, int* itab1, int* itab2, int* iext1, int* iext2);

// The test of one element of the search: the filters, the display-cache pixel boxes and the
// element test within dmini; 1 with the designation in *extre. *sortie gets a pending break key.
int elt_search(int mask, int fen, int oui_3d, int itab, int itype, int triext, double xcour, double ycour,
               double dmini, int* extre, int* sortie);

// Pairs the search accepts: types with three points each (start, end, centre), x and y used.
__attribute__((visibility("hidden"))) int teste_conf(int itype1, int itype2, double* p1, double* p2);
