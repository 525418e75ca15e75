// Limitation of patches: contours of the parameter plane, zones and their nesting, and the Weiler
// limitation that combines two limitations.
#pragma once

#include "tk_typ.h"

// A patch's contours (nbp[i] points, lim[i] their u, v pairs) as polygons at z 0 appended to out
// (set empty first); open contours dropped when ferme_seul is set; the unit square when none
// closes. 0 or -12350.
int crblim_lpgcl(int ferme_seul, int nb, int* nbp, double** lim, LPG3* out);
// Flags of the polygons (0 outer, 1 hole, 2 square marker), flags allocated here.
int analyser_lpgcl(LPG3* lpg, LI* flags);
// The markers removed, outer contours clockwise, holes counter-clockwise; flags 0 or 1.
int preparer_lpgcl(LPG3* lpg, LI* flags);
// The closed polygons grouped into zones (outer contour, then its holes) appended to zones.
int lpgcl_lzon_direct(LPG3 lpg, LLPG3* zones);
// The zones of a patch's contours.
int charger_crblim(int nb, int* nbp, double** lim, LLPG3* zones);
// The zones of the limits clipped by the window polygons.
int lpgcl_lzon(LPG3* limites, LPG3* fenetre, LLPG3* zones);
// Zones by nesting: even depths open zones, the next depth are their holes. incl[i][j] is 1
// when polygon i lies in polygon j, incl[i][i] minus its number of containers; the caller frees
// zones and incl.
int order_lpg(LPG3* lpg, int mode, LLPG3* zones, LLI* incl);
// 1 in *dedans when polygon a lies inside polygon b; each given with its 2D copy, its box (two
// points) and its segment boxes. Always 0.
int pginpg(PG2* a, PG3* boite_a, PG2* cmin_a, PG2* cmax_a, LI* fins_a, P2* bmin_a, P2* bmax_a,
           PG2* b, PG3* boite_b, PG2* cmin_b, PG2* cmax_b, LI* fins_b, P2* bmin_b, P2* bmax_b,
           int mode, int* dedans);

// The common part of the current limitation (nb1, nbp1, lim1) and of the new contours (nb2, ...)
// in the limitation format: open contours first, then each zone's outer contour followed, for
// each hole, by the unit square and the hole. The three outputs come from mallocC; the caller
// frees them with freeC (nb_out ints, nb_out pointers, 2 doubles a point). 0 or -12350.
int traite_limitation_weiler(int nb1, int* nbp1, double** lim1, int nb2, int* nbp2, double** lim2,
                             int* nb_out, int** nbp_out, double*** lim_out);
// Open polygons of both lists appended to ouverts, zones of the common region in zones; the
// input lists are not changed.
int groupe_pg_weiler(LPG3 l1, LPG3 l2, LPG3* ouverts, LLPG3* zones);
// fusion 1 when the list holds more than one polygon. Always 0.
int test_inter_pg(LPG3 lpg, int* fusion);
