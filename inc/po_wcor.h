// Weiler clipping core: the rings of closed polygons, their overlay and the walk of its faces.
#pragma once

#include "co_wei.h"
#include "tk_typ.h"

// One case of the decision table: contour list, first edge, second edge, contact point, restart.
using WeilerCas = int (*)(LCONT*, Edge*, Edge*, P2, int*);

// Ring of the closed polygon pg (snapped in place to 0 and 1 within 0.0001), its edges labelled
// region on side cote and 0 on the other, and its first record. 0 or -12350 (nothing kept).
int PG2_weiler(PG2* pg, Contour** res, int region, int cote);
int Weiler_init_decision(WeilerCas table[8][4][4]);
// Overlays the polygons of the input records; sortie gets the input records, then every record
// made, in creation order. 0 or the first error of a case function (-12350, or -1 for links
// that do not point back).
int Weiler_inter_cont(LCONT entree, LCONT* sortie);
// The face of record k walked into a closed polygon with the face on its right; produit is
// non-zero when none of its region numbers is 0. Duplicate records met are freed. 0, -12350, or
// -1 when the links are inconsistent.
int Weiler_pg2(LCONT* l, int k, PG2* res, int* produit, int* meme_sens);
// Releases every ring built since the last release, every record and both lists.
int Weiler_lib_mem(LCONT entree, LCONT* sortie);

int Weiler_cas0(LCONT* l, Edge* e1, Edge* e2, P2 x, int* reprise);
int Weiler_cas11(LCONT* l, Edge* e1, Edge* e2, P2 x, int* reprise);
int Weiler_cas12(LCONT* l, Edge* e1, Edge* e2, P2 x, int* reprise);
int Weiler_cas13(LCONT* l, Edge* e1, Edge* e2, P2 x, int* reprise);
int Weiler_cas21(LCONT* l, Edge* e1, Edge* e2, P2 x, int* reprise);
int Weiler_cas31(LCONT* l, Edge* e1, Edge* e2, P2 x, int* reprise);
int Weiler_cas32(LCONT* l, Edge* e1, Edge* e2, P2 x, int* reprise);
int Weiler_cas33(LCONT* l, Edge* e1, Edge* e2, P2 x, int* reprise);
int Weiler_cas_del0(LCONT* l, Edge* e1, Edge* e2, P2 x, int* reprise);
int Weiler_cas_del1(LCONT* l, Edge* e1, Edge* e2, P2 x, int* reprise);
int Weiler_casse_seg(Edge* e, P2 p);
int Weiler_croix(LCONT* l, Edge* a, Edge* b, Edge* c, Edge* d);
int Weiler_etoile(LCONT* l, Edge* e1, Edge* e2, int fin);
int Weiler_remplace(Edge* e, Edge* r, int fin, int cote);
int Weiler_delie(LCONT* l, Edge* k, Edge* r, int orientation);
int Weiler_nouveau_cont(LCONT* l, Edge* e, int cote);
int Waffiche_seg(Edge* e, int n);

// Overlay of the polygons (closed first when their ends differ by more than tolmC; flag 1 walks
// a polygon reversed, labelled on its left): the exterior faces (outer boundaries of the union
// first, clockwise, then its holes, counter-clockwise), the covered faces and their ascending
// region numbers (polygon k is k + 1). 0, -12350, or -1 when a face walk fails (every output
// then empty).
int PG2W_inter2(LPG2* lpg, LI flags, LPG2* ext, LPG2* couv, LLI* numeros);
