// Geometry of blocks and their openings as volumes, and the faces of a block cut around them.
#pragma once

#include "dw_vol.h"

#include <cstdint>

// Face records in the faces table (items of one int32_t): grid 2, nbpf, then nbpf corners;
// a record of grid 1 takes three ints.
struct DPoint3dFace { int32_t ip, flag; };
static_assert(sizeof(DPoint3dFace) == 2 * sizeof(int32_t), "a corner is two ints of the record stream");
struct DFacette3D { int32_t grid, nbpf; DPoint3dFace pf[1]; };

// --- Growable tables (it_mem01) ---
// A new record, every field 0 but err -1 (no storage yet); null when memory runs out.
TabDyn* init_tab_dyn(void);
// Sets td up for items of tid bytes growing ual at a time: on mem (siz bytes; taken over when
// red is non-zero) or, with no mem, on new storage. 0, -1 no storage, -2 bad arguments.
int alloc_tab_dyn(TabDyn* td, void* mem, int siz, int id, int tid, int ual, int red);
// Room for one more item: 1 grown by ual items, 0 room left, -1 may not or cannot grow, -2
// nbok above maxe or no memory (the table as it was). mem may move.
int realloue_tab_dyn(TabDyn* td);
// Room for count more items at once (grows by count unless nbok + count < maxe); as above.
int reserve_tab_dyn(TabDyn* td, int count);
// 0 with storage, -1 without, -2 for null.
int tab_dyn_invalide(const TabDyn* td);
// Frees the table's own storage (siz bytes) and the record; -2 when the storage was the
// caller's and is left to it, else 0 (also for null).
int libere_tab_dyn(TabDyn* td);

// --- Blocks cut by their openings (it_blo01, it_blo02) ---
// Block element ind, or member grpIdx of group ind, into blo; 0, or -1 when it is no block or
// has fewer than eight material points.
int lecture_bloc_seul(int ind, int grpIdx, DBloc3d* blo);
// The volume table td (from init_tab_dyn) set up and filled: item 0 the block, then one item
// per opening of the block's root that has points; nbth counts the openings expected. The
// storage, or null with *err 1 (no table or storage), 2 (the block could not be read) or -2
// (no memory while growing; also left in td->err).
DArchi3d* lecture_bloc_ouvertures(int ind, int grpIdx, TabDyn* td, int* err);
// The faces of the block of te (id -1) cut by its openings of positive indBDD, into the face
// table tf (set up here, id -3): *nbf records of the stream (2, n, n pairs (point, edge flag);
// or a group header 1, faces, corners). The point list (3 doubles a point, *pntsize bytes,
// the caller frees it with freeC and that size), or null with *err: 1 bad table, solid path
// failed without warn, or no frame; -1 no memory; 3 the cutter failed; 4 no faces. warn: on a
// failed solid path use the openings that line up; optflg bit 1: merge collinear piece edges.
DPoint3d* faces_bloc_ouvertures(TabDyn* te, TabDyn* tf, int* nbf, int* err, int* pntsize, int warn, int optflg);
// The faces of block ind (member ind_groupe of group ind) as quadrilaterals, 4 points each
// (3 doubles), new in *tb_pts (mallocC, 24 * *nb_pts bytes, the caller's); a triangle repeats
// its last corner, a larger face is a fan of such. 0, -1 no memory, -2 no block or a record
// of unknown kind, or the faceter's status.
int it_decompose_bloc_ouvertures(int ind, int ind_groupe, int* nb_pts, double** tb_pts);
