// Geometry of blocks and their openings as volumes, and the faces of a block cut around them.
#pragma once

#include "dw_vol.h"

#include <cstdint>

// Face records in the faces table (items of one int32_t): grid 2, nbpf, then nbpf corners;
// a record of grid 1 takes three ints.
struct DPoint3dFace { int32_t ip, flag; };
static_assert(sizeof(DPoint3dFace) == 2 * sizeof(int32_t), "a corner is two ints of the record stream");
struct DFacette3D { int32_t grid, nbpf; DPoint3dFace pf[1]; };

// A new empty table of ints, or null when memory runs out; libere_tab_dyn frees it and its storage.
TabDyn* init_tab_dyn(void);
void libere_tab_dyn(TabDyn* td);
// Block ind (member grpIdx of group ind, or ind itself for -1) and its openings into td: item 0
// the block, then one opening each; the first item, or null with the error in err.
DArchi3d* lecture_bloc_ouvertures(int ind, int grpIdx, TabDyn* td, int* err);
// Faces of the block of te cut around its openings of positive indBDD, in plane 1 space: the point
// array (pntsize bytes, freed by the caller with freeC), nbf faces, records in tf; null with err.
DPoint3d* faces_bloc_ouvertures(TabDyn* te, TabDyn* tf, int* nbf, int* err, int* pntsize, int warn, int optflg);
