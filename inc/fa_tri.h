// Triangulation of the face loops of faceted patches and their division into polyhedra.
#pragma once

#include "tk_ph.h"
#include "tk_typ.h"

// 1 when the box of the loop meets the closed window, else 0.
int face_valid(PG3 pts, LI boucle, PH_LEDGE aretes, double xmin, double xmax, double ymin, double ymax);
// Marks (at least boucle.n entries) 1 at a convex or straight vertex, 0 at a reflex one, mark i
// for the vertex where entry i starts; 1 when a vertex is reflex.
int marquer_pt_concave(LI boucle, PG3 pts, PH_LEDGE* aretes, LI* marques);
// Ear clipping of one counter-clockwise loop in the parameter plane; the diagonals are appended
// to aretes, the triangles (or with arret_convexe the triangles and one convex rest) to morceaux.
// *fait 1 once handled. 0 or -12350.
int trianguler_carreau_complex(int arret_convexe, LI* boucle, PG3 pts, PH_LEDGE* aretes, LLI* morceaux, int* fait);
// Every loop of the face groups in triangles, groups closed past 100 loops; a quadrilateral is cut
// along a diagonal that stays inside it. aretes and faces (exact storage) are replaced on success
// only; pts3d and the window are not read. 0 or -12350.
int trianguler_carreaux_lim(PG3 pts3d, PG3 pts, double xmin, double xmax, double ymin, double ymax, PH_LEDGE* aretes,
                            LLLI* faces);
// Polyhedra of about triangles.n / nb_max triangles each (one below 10 a piece) appended to lph,
// their coincident vertices and edges merged. 0, -12350, or -1 for nb_max below 1.
int diviser_en_lph(int nb_max, PH_LEDGE aretes, PG3 pts, LLI triangles, LPH* lph);
