// Program profiles and curve records as the solid kit's edges and splines, and the sweep of a
// loop of edges into a solid.
#pragma once

#include "kit.h"

struct COURBE;

// The profile that starts at element premier as kit edges in the frame of work plane plan, in
// the order of the profile chain. *aretes: an array from mallocC of *nb edge pointers (null
// when none), the caller's, freed with freeC (*aretes, *nb x pointer size); the edges are loose
// kit entities. 0, 117 (an element's plane cannot be brought into plan) or 150 (the kit failed
// to make an edge); on failure the edges made so far are handed back.
int cree_profil_edges(int plan, int premier, EDGE*** aretes, int* nb);
// The curve record as a new kit spline in *res, the caller's (bs3_curve_delete); 0, 1 when the
// weights cannot be allocated, or the conversion's own error.
int transforme_courbe_bs3(COURBE* courbe, bs3_curve* res);
// The kit spline as a NURBS record (kind 4, rational, knots over [0, 1]); its arrays from
// mallocC belong to the record. 0.
int transforme_bs3_courbe(bs3_curve courbe, COURBE* res);

// The closed loop of the n edges as a covered sheet in *feuille (null first), its new faces
// listed; the edges are used up. 0 or 437 (no wire, no cover; nothing is left then).
int feuille_profil(int n, EDGE** aretes, BODY** feuille, ENTITY_LIST& faces);
// The side flag of a kit face sweep along direction: 1, or 0 when the face's surface normal at
// (0, 0) points against it, the other way for a forward face; -1 for a face without geometry.
int cote_balayage(FACE* f, const vector& direction);
// The closed loop of the n edges swept along v into a solid in *body (null first); the edges
// are used up. 0, 3 (v shorter than tolC), 437 (no wire, no cover) or 438 (a face not swept);
// on failure nothing is left in *body and the edges are gone.
int rswp_profil(int n, EDGE** aretes, vector v, BODY** body);
// The loop of the buffer lines and arcs premier..dernier in the frame of plan; with a second
// range premier2..dernier2 (both non-zero), the closed band: the first range, a join, the
// second range backwards, a join. *aretes as for cree_profil_edges. 0, 438 (an edge of the
// first range not made), 3 (one of the second range or a join) or the plane check's error.
int cree_profil_edges_tam(int plan, int premier, int dernier, int premier2, int dernier2, EDGE*** aretes, int* n);
