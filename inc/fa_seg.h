// Crossings of two families of parameter-plane segments, the points along boundary polygons
// and convex pieces of plane polygons (faceting of limited patches).
#pragma once

#include "tk_typ.h"

// The points of every polyline appended to points; out[i][j] their indices for polyline j of
// list i.
int llpg_llli(LLPG3 lists, PG3* points, LLLI* out);
// Both sets rewritten as first end, crossings, second end in the new table out; origine gets
// the four rows (first-set line, segment, second-set line, segment; -1 where none).
int int_2llpg(LLLI* s1, LLLI* s2, LLI* origine, PG3* in, PG3* out);
// The first (end 0) or second (end 1) ends of the set (which 0 first, 1 second) added.
int ajout_extrimite(int end, int which, LLLI* set, LLLI* nouveau, LLI* origine, PG3* in, PG3* out);
// The polygon's vertices and the free line ends on its edges in order (flags 0 and 1); the
// vertices appended to points with origin -2.
int trier_pts_sur_pg1(LLLI s1, LLLI s2, PG3 polygon, PG3* points, LLI* origine, LI* indices, LI* flags);
// Free points within 100 tolmC of the edge a -> b, sorted along it (marks cleared).
int trier_pts_sur_seg(P3 a, P3 b, PG3 points, LI* libres, LI* out);
// Runs of coincident points of the list on the edge a -> b in the order of their leaving
// directions.
int trier_pts_confond(P3 a, P3 b, PG3 points, LLLI s1, LLLI s2, LLI* origine, LI* liste);
// Bucket sort of the 2n ends of n segments by x (kind 1), y (2) or along direction (0).
int trier_segs_sur_plan(int kind, P3 direction, PG3 a, PG3 b, PG3* points, LI* ordre, LI* rang, LI* segment, LI* bas,
                        LI* haut, LD* cles);
// Convex pieces (closed polygons) of a closed plane polygon; 1 below 4 points.
int pg_concave_lpg_convexe(PG3* polygon, LPG3* pieces);
