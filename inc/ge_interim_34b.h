// Work-plane services of the geometry that the views and the lists of planes call, until the
// work-plane commands are written (listed in doc/interim.md).
#pragma once

// Writes a work plane as its five elements (plane element of type 10, origin point, three axis
// lines), all in the new plane lit_max_pla() + 1, given in *plan. The arguments after plan:
// const double* matrix (9 values, axes as rows), const double* origin (3 values), const char*
// name. 0 on success; -1 when the database had no room (nothing of the plane is left).
int ecrit_plan(int type_historique, int* plan, ...);
// Non-zero when plane p was deleted; refuses, with message 202, plane numbers below 2 or above
// the number of planes, a plane that a machining trajectory uses and a plane holding an element
// other than its own origin and axes.
int supprime_physiquement_plan(int p);
