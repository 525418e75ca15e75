// The profile projection into the buffer table, as the parallel profile needs it until the
// profile-buffer services are written.
#pragma once

// Writes the profile of element first into consecutive buffer elements from *next (the first
// into *next itself), segments and arcs in the order and direction of travel in the frame of
// plane plan_t, with the layer and colour given; *next the index after the last, *open 1 when
// the profile does not close. 0, -9997 an unreadable element, 229 a profile that cannot be
// decomposed, 6 the buffer full, -9083/-9085/-9087 a buffer write refused.
int projete_profil_ds_tam(int decoupe, int, double tol, int, int cote, int first, int, int plan_t,
                          int plan_tam, int couche, int couleur, int* open, int* next);
