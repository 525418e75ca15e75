// Programming interface: work planes read from the database or built from axes and an origin,
// projections in the current frame and the altitude of a plane.
#pragma once

#include <cstdint>

#include "agc_bdd.h"

// A work plane, owned by the caller. Matrices are 9 doubles, the axes as rows.
struct AGC_PLAN {
    int32_t ind_bdd;      // plane element; -1 when the plane is given by number
    int32_t no_plan;      // plane number; -1 when the plane is given by element
    int32_t no_plan_ref;  // plane it was built from
    char nom[AGC_TEXTE];
    int32_t type;         // element type of the plane element
    int32_t type_axes;    // from the history kind (agc_typdef2typeaxes)
    double coef0;
    double coef1;
    double mat[9];
    double mati[9];
    double ori[3];
    double ori_ref[3];    // origin of the reference plane in the frame of this plane
    double angles[6];     // radians: first solution 0..2, second 3..5 (two axes, then the turn)
};

// Result codes of the plane operations.
#define AGC_ERR_PLAN (-16200)
#define AGC_ERR_POINT_HISTO (-10000)
#define AGC_ERR_ECRIT_POINT_HISTO (-10010)
#define AGC_ERR_ECRIT_ELT (-9997)
#define AGC_ERR_CHARGE_ELT (-1)

// Axis type of a plane whose rotary angles are the first six reals of its history, in degrees.
#define AGC_AXES_ANGLES_HISTO 20

int agc_lit_plan_ind(int elt, AGC_PLAN* p);
int agc_lit_plan_no(int no, AGC_PLAN* p);
int agc_lit_plan_fictif(int no_ref, double* mat, double* ori, AGC_PLAN* p);
int agc_typdef2typeaxes(int typdef, int* type_axes);
int agc_lit_rotation_histo(int elt, double* a, double* b, double* c);
int agc_validite_projection(int plan_a, int plan_b, int* valide);
// bufi[0]: 0 into the current frame, 1 back from it, 2 its rotation, 3 its translation; the
// exchange buffers are cleared.
int agc_projection_3d(int n, double* pts);
// Axis 0, 1 or 2 of the plane's history point 0 becomes the value; 1, or a negative code.
int agc_modif_alti_plan(int no, int axe, double valeur, int* elt);
