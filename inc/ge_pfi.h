// Point files (one point a line, read into the temporary store of reals) and altitude points.
#pragma once

#include "bd_glo.h"

// Reads file nom_fic into the temporary store (allocated by the caller) as records of four
// reals: x, y, z, depth. typelec 1 keeps the file's order, any other sorts with tri_points.
// 0; 13 when the file cannot be opened; 148 when it holds no point. *compt the point count.
int traite_fic_points(const char* nom_fic, int typelec, int* compt);
// Reorders records debut + 1 to nbtotal - 1 of the store into a nearest-neighbour path from
// record debut; 0.
int tri_points(int debut, int nbtotal);

// Altitude points (creation 30501, modification 9086, recomputed by 30500).
int point_altitudegeom(int nofo, int fen);
int point_altitudemodif(int nofo, int ind);
// Writes an altitude point (ajoutbdd 1 appends into *noelt, 0 rewrites its record): references
// first point, second point, direction; angle, percentage, height, length. 0, or 6.
int ecrit_point_altitudegeom(int ajoutbdd, int typdef, int trait, int couche, int niveau, int groupe,
                             int couleur, int nplan, int balt, TRIPLET tri0, TRIPLET tri1, TRIPLET tri2,
                             double ang_pente, double pourcent, double hauteur, double longueur, int* noelt);
// 0, 100, 104, 119, 359, 363 or the error of a point service.
int exec_point_altitudegeom(int nofo, int ind);
// The record into the state blocks and back; the typdef, or 0.
int affecte_state_point_altitude(int ind);
int reinjecte_state_point_altitude(int ind);
