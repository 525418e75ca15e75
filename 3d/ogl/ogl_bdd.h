// Display lists of the elements, one table per database, and the facet table of an outside
// module. The callers of the base library use the operations declared in zvogl.h.
#pragma once

#include <GL/gl.h>

// Every record of the current table set to zero, no list deleted; 0, or -1 without a table.
int ogl_vide_bdd(void);
// valide = (etat == 1); 0, or -1 without a table or for ind outside 0..dernier_elt().
int ogl_set_validite_bdd(int ind, int etat);
// 1 and the list name in *ind_dl when ind has a valid list and processing is on; 0 when not;
// -1 without a table or for ind outside 0..dernier_elt().
int ogl_lit_indice_bdd(int ind, GLint* ind_dl);
// Element processing on (lists built on every change) or off (lists erased).
void ogl_switch_traitebdddra(int actif);

// The facet table: taille_tab entries, each owning its two arrays (tab_indices of t_tab_indices
// ints, tab_points of t_tab_points doubles, both from mallocC).
int ogl_alloue_tab_facet(int ind);
int ogl_desalloue_tab_facet(void);
// Entry pos takes the two arrays over; 0, or -1 for pos outside 0..taille_tab - 1.
int ogl_ecrit_pointeurs(int pos, int n_indices, int* tab_indices, int n_points, double* tab_points);
// Entry pos's fields, still owned by the table; 0, or -1 for pos outside 0..taille_tab - 1.
int ogl_lit_pointeurs(int pos, int* n_indices, int** tab_indices, int* n_points, double** tab_points);
