// Model objects composed into the display list being compiled, as lit primitives with a normal
// at every vertex. The fineness comes from istate item 294 (precision in percent).
#pragma once

#include "tk_typ.h"

// Element ind in its kind's composition: 0 for a composed kind (whatever the composer gave),
// -1 for any other kind.
int ogl_compose_objet_ogl(int ind);
// The faceted body of solid ind (tol_decoupe not used): 0; 2 the decomposition failed; -2 not a
// solid; 117 the frame of its work plane cannot be computed.
int ogl_compose_objet_acis(int ind, double tol_decoupe);
// Block ind, or member nch of group ind (-1 for the element itself), as six lit quadrilaterals,
// cut around its openings when it has any shown; 0, or 2 for no block or unreadable corners.
int ogl_compose_bloc(int ind, int nch);
// Patch 0 of surface ind faceted into triangles (toldecoupe not used): 0; 2 the faceting
// failed; -1 memory.
int ogl_compose_carreau(int ind, double toldecoupe);
// Frame (201) or symbol (202) ind, or member nch of group ind (negative: the element), from its
// obstacle: 0; -2 another type; 2 no obstacle or no vertex; 1 memory.
int ogl_compose_symbole(int ind, int nch);
// The turning stock of the contour's nb elements as discs and cones about x; the result of the
// contour cutting.
int ogl_compose_brut(int nb, int* ttyp, double* tfca);
// Tool outlines: prisms (kinds 0, 1) and solids of revolution (10, 11); 0, or -1 when a profile
// has another kind (not drawn).
int ogl_compose_outil(LPG3 outil);
