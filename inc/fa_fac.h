// Faceting of patches without limitation: the grid of cut values, the facets of its cells in
// the parameter plane, their merging into polyhedra and the zones of a patch.
#pragma once

#include "bd_cou.h"
#include "fa_bs3.h"
#include "tk_ph.h"
#include "tk_typ.h"

// The patch over [umin, umax] x [vmin, vmax] in polyhedra (vertices in the output plane) within
// the chord tolerance (at least 0.001); with bords the 3D boundary runs of its zones inside the
// window in one list of *lbords (exact storage: PG3llpgfreeC). 0 or the first failing step's code.
int facettiser_carreau(int mode, BS3* bs, CARREAU car, double tol, int plan_sortie, int plan_carreau, int side,
                       int bords, double umin, double umax, double vmin, double vmax, double r1, double r2, double r3,
                       double xmin, double ymin, double xmax, double ymax, LPH* lph, LLPG3* lbords);
// Facets of every cell of the grid (vertices in parameters) appended to out in polyhedra of
// whole rows; spheres, cylinders, cones and tori in mode 1 in blocks of 10 x 10 values.
int creer_carreaux_triang(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, double tol,
                          LPG3 grille, LD lu, LD lv, LPH* out);
// Facets of one cell (four sides, parameter and 3D copies) appended to the facet data.
int creer_carreau_triang(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, double tol,
                         double tol2, PG3 spare, LPG3 cotes, LPG3 cotes3d, LLI modele, PG3* sommets, LI* debuts,
                         LI* fins, LLLI* faces);
// The regular grid of lu x lv values, two triangles a square, appended to the facet data.
int ldu_ldv_carreaux_triang(LD lu, LD lv, LLI modele, PG3* sommets, LI* debuts, LI* fins, LLLI* faces);
// Bisects the segments of one side until every midpoint lies within tol2 (squared) of its
// chord; a segment shorter than a millionth in parameters is not halved.
int interpoler_2pts_carreau(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, double tol2,
                            PG3* cote, PG3* cote3d);
// Cuts the four parameter sides into N equal parts when the cell's corners lie sqrt(N) ... from
// coplanar (N = sqrt(warp / tol), at least 2). Always 0.
int interpoler_pts_carreau(double tol, LPG3* cotes, LPG3* cotes3d);
// Coincident vertices (u, v within tolmC) and duplicate edges merged, faces renumbered.
int nettoyer_donnees_ph(LLLI* faces, LI* debuts, LI* fins, PG3* sommets);
// Both lists refined at the subdivisions of the warped cells of their grid, sorted, 1000 tolmC
// apart.
int interpoler_2pg(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, double tol, LD* lu,
                   LD* lv);
// The zones of the patch's limiting curves, clipped to the rectangle when it is smaller than
// the unit square.
int lim_car_lzon(CARREAU car, double umin, double umax, double vmin, double vmax, LLPG3* zones);
