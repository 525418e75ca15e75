// Block services that the manipulation engine calls, until the architectural blocks are
// written. Interim bodies in 3d/geo/ge_interim_48b.cpp.
#pragma once

// The block pos and the blocks it came from: point reference 0 of each history record (sign
// removed) while the record's function code is none of 552, 702 and 721. The count; the list in
// *t_liste (mallocC, the caller frees it with freeC and count ints), or none for a count of 0.
int trouve_liste_aieux_bloc(int** t_liste, int pos);
// Makes pts (nbp points of 3 doubles, taken over by the element) the point list of the material
// record of block ind; 0. Without a material record the array is freed and nothing changes.
int remplace_caracs_points_matiere_bloc(int nbp, double* pts, int ind);
