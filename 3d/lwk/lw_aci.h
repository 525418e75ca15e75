// Solid bodies handed to the rendering kit face by face as exact primitives and trimmed B-spline
// patches, and the callbacks through which the kit may evaluate a solid face and its edges.
#pragma once

#include "kit.h"
#include "rkit.h"

// The body of solid element pos_bdd, brought from its plane into plane npl, as a chain of
// exact primitives at liprim (a LiReference*), which the chain replaces. 0 when made; 1 when
// the element has no body or the conversion failed (the handle then holds what it held).
int acisbody_lwk_prim(int pos_bdd, void* liprim, int npl);
// A plane face as one mesh primitive of its loops within toldec: 0, or the loop converter's
// code or 1, no primitive written.
int lwk_recup_plan_acis(FACE* fa, LiPrimitive* pr, double toldec);
// A B-spline face as one trimmed patch written into prim: 0, or 1 with no primitive made.
int acisbs3face_lwk_prim_lin_trim(FACE* face, LiPrimitive& prim);
int lwk_recup_spline_acis(void* face, void* prim);
// A list of polygons (LPG3*) as the kit's linear trimming: loop count, point count per loop
// (mallocC, nloops x 4 bytes) and their (x, y) pairs (mallocC, total x 16 bytes). With no point
// at all the arrays are left as they were. 0, or 1 when an allocation failed (nothing kept).
int limitation_lpg_lwktrimcv(void* lpg, unsigned& nloops, unsigned*& counts, double*& points, int& total);
// 1 when the face has at least one loop.
int acisface_limitee(FACE* face);
// Moves the body from the frame of plane plan1 into that of plane plan2 and makes the move part
// of its geometry; 0.
int trans_acisentity_plan1_plan2(int plan1, int plan2, void* body);
// The knot vector a patch takes: the first `wanted` knots of the kit's `count`, a short vector
// completed by repeating its end knots; never a knot read past count. False for no knot.
__attribute__((visibility("hidden"))) bool lwk_noeuds_patch(const double* knots, int count, int wanted,
                                                           double* out);

// Callbacks of a functional surface on a solid face (data: the FACE*).
int ltfuncsurfdestroy(void* data);
int ltfuncsurfpoint(void* data, double* uv, double* point);
int ltfuncsurfnormal(void* data, double* uv, double* normal);
int ltfuncsurfderivs1(void* data, double* uv, double* point, double* du, double* dv);
int ltfuncsurfbound(void* data, double* range, double* other);
int ltfuncsurfprop(void* data, double* values, unsigned int count, _data* value);
void* ltfuncsurfcopy(void* data);
int ltfuncsurfdebug(void* data);
// Callbacks of its trimming curves (data: the COEDGE*).
int ltfuncsurfcurvdestroy(void* data);
int ltfuncsurfcurvpoint(void* data, double t, double* uv);
int ltfuncsurfcurvderiv(void* data, double t, double* uv, double* duv);
int ltfuncsurfcurvdebug(void* data);
