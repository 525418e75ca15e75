// Inside zvdwg: the planar faceter of blocks cut by openings that all go through one pair of
// parallel block faces, and the placing of an opening against the block's faces.
#pragma once

#include "dw_ouv.h"

#ifndef DW_INTERNE
#define DW_INTERNE __attribute__((visibility("hidden")))
#endif

struct DVecteur3d { double vx, vy, vz; };

// Normals of the six block faces, unnormalised: (N0, N1), (N2, N3), (N4, N5) opposite pairs.
DW_INTERNE void normales_bloc(const DBloc3d& blo, DVecteur3d nb[6]);
// n = (av1 - av0) x (av3 - av0).
DW_INTERNE void normale_ouverture(const DOuv3d& ouv, DVecteur3d* n);
// True when u and v are parallel within tolC, as unit vectors (false for a null one).
DW_INTERNE bool paralleles(const DVecteur3d& u, const DVecteur3d& v);
// The case 1 to 8 of the block faces the opening goes through, 0 when none; n its normal.
DW_INTERNE int positionnement_ouverture(const DBloc3d& blo, DVecteur3d nb[6], const DOuv3d& ouv, DVecteur3d* n);

// The planar faceter on the openings of te with a positive indBDD (at least one, all lined up
// with the first); proj: the block's plane is not plane 1 and the frame is set. The point
// list (48 bytes a cut point) or null with *err 1, -1, 3 or 4; records into tf (set up).
DW_INTERNE DPoint3d* facettes_planes_bloc(TabDyn* te, TabDyn* tf, int proj, int optflg, int* nbf, int* err,
                                          int* pntsize);
