// The extrusion command's writer and preview, for its callers and tests.
#pragma once

#include "bd_eta.h"
#include "bd_glo.h"

// Writes the extrusion element (ajoutbdd 1 adds one into *noelt, 0 rewrites *noelt's record):
// command typdef, replay 30206, one profile (first element debut reversed when invdeb, last
// element fin reversed when invfin), the height, the draft angle in degrees and the corner
// option rac. 0, or 6 with *noelt the no-element value when no element can be added.
int ecrit_acis_objet_extrusion(int ajoutbdd, int typdef, int debut, int invdeb, int fin, int invfin,
                               double elevation, double angle_dep, int rac, int trait, int couche, int couleur,
                               int plan, ETAT etat, int type, int niveau, int groupe, int* noelt);
// The side edge that rises from the profile's first point highlighted, with an arrow at its end
// and "height , angle" at its middle, in every window.
void a6_trace_extrusion(int ind);
