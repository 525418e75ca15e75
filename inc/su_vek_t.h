// Value types and constants of the surface marching engine (zvmtl): points, vectors, parameter
// pairs and quadruples, affine maps and boxes, all fixed-size and copied freely.
#pragma once

#include <cstdint>

typedef double real;
typedef int16_t i16;
typedef int32_t i32;
// 0 false, 1 true: every predicate of the engine returns one of the two.
typedef unsigned char boolean_mtl;

// A 3D point or vector.
struct t_v {
    real x[3];
};
// A 2D point or vector; in the engine the (u, v) of one patch.
struct t_c {
    real x[2];
};
// A 2 x 2 matrix, row v[0] then row v[1].
struct t_carre {
    t_c v[2];
};
// An affine map: l[0], l[1], l[2] the images of the unit vectors (the columns of the linear
// part), l[3] the translation; entry (row r, column k) of the matrix is l[k].x[r].
struct t_l {
    t_v l[4];
};
struct t_q_pt {
    real a;
    t_v v;
};
struct t_q_q {
    real q[4];
};
// Four reals: a scalar and a vector (pt), or an array (q). The engine keeps in it the (u1, v1,
// u2, v2) of a point on two patches, or a curve parameter with its 3D point.
union t_q {
    t_q_pt pt;
    t_q_q q;
};
// A 4 x 4 matrix, rows q[0] to q[3].
struct t_mq {
    t_q q[4];
};
struct t_4i {
    i32 t[4];
};
// An axis-aligned box: v[0] the lower corner, v[1] the upper; empty, every lower bound is aleph
// and every upper bound -aleph.
struct t_cube {
    t_v v[2];
};

// Engine constants: zero at load, given their values by int_su_su_init, which every entry point
// of the engine calls first.
extern real r_zero;
extern real r_un;
extern real r_deux;
extern real eps;    // absolute smallness threshold, 0.00001
extern real aleph;  // the engine's infinity, 10000
extern t_v vzero;
extern t_q qzero;
