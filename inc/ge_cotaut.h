// Automatic dimensioning: a row of linear dimensions, chain or baseline, between the sorted
// characteristic points of the selected elements.
#pragma once

#include <cstdint>

#include "agc_dia.h"
#include "ba_boi.h"
#include "ba_cot.h"

struct COTATION_LIN;

// Dialogue record of the automatic dimensioning.
struct COTATION_AUTO {
    int iq;
    int numques;
    int inter;
    int sortie;
    int tq[10];
    int type_cote_saisie;  // 1 horizontal, 2 vertical, 3 along a reference line, 4 across it, -1 automatic
    int type_cote;         // measured axis of the work frame: 1 x, 2 y
    int type_pose;         // 1 chain, 2 baseline
    int type_origine;      // baseline origin: 1 the low end of the sorted points, 2 the high end
    int flag_ouverture;    // openings: 0 not dimensioned, 1 at their axis, 2 at their sides
    int flag_contour;      // 1: a block gives only the two points of its side facing the row
    double xref, yref;     // placement point of the row, in the work frame
    double tolercot;       // smallest distance along the axis between two dimensioned points
    ELT_COTATION elt_ref;  // reference line (variants 3 and 4)
    double cadre_elt[9];   // box of the selection: low corner, high corner (z 0); [6..8] unused
    CREATION_BOITE box;
    AGT_ENTREE entree;
    int f1;       // window of the placement pick
    int nplan_e;  // plane of the dimensions
    int nplan_f;  // plane of the window of the last pick
    int ier;      // error shown when the command ends
    int bmarq;    // 1 when a selection exists
    int bselect;
    int flag_init;
    double alpha;  // rotation from the drawing to the work frame (variants 3 and 4)
    int nofo;
};

// One collected point; the command's table holds PT_EXT_MAX of them.
struct PT_EXT {
    int32_t indbdd;   // element of the point
    int16_t modf;     // modifier of the point on that element (0 a centre)
    int16_t typel;    // element type
    int32_t indbdd2;  // second element of a middle point (opening axis), else -1
    int16_t modf2;
    double x, y, z;   // in the work frame
    double min_max;   // signed distance from the placement point across the measured axis
};
constexpr int PT_EXT_MAX = 500;

// Messages of the command.
enum {
    COT_AUTO_MSG_DIRECTION = 391,
    COT_AUTO_MSG_POSITION = 202,
    COT_AUTO_ERR_TABLE = 278,       // shown after system error -1010 when the point table is missing
    COT_AUTO_ERR_TROP_POINTS = 279, // warning: points past the table's 499 were not dimensioned
};

// The command (429): 500 without a selection, nofo after a row, 0 after a cancel, or the code
// chosen instead of an answer.
int cote_lin_auto(int nofo, int fen);
int initialise_cote_auto(int nofo, COTATION_AUTO* cot);
// The panel settings into the record; 0.
int maj_state_cote_auto(COTATION_AUTO* cot);
// One question; inter.
int traitement_cote_auto(COTATION_AUTO* cot);
// Writes the row; the next function code.
int creation_cote_auto(COTATION_AUTO* cot);
// The box of the selected elements into cadre_elt; 0.
int calc_max_min_elt_select(COTATION_AUTO* cot);
// Appends the points of element ind to *tab_pts at *index_pt; 0, the error of a point that could
// not be computed, or 1 when the table is full.
int lit_points_entites(COTATION_AUTO* cot, int ind, PT_EXT** tab_pts, int* index_pt, double* dist_min);
// Sorts the table along the axis cote (1 x, 2 y): ascending for a chain or a low origin.
int tri_pts_cote(int pose, int origine, int cote, PT_EXT* tab_pts, int nb);
// Comparisons of two table entries for the sort, with the tolC tolerance.
int cmp_x(const void* a, const void* b);
int cmp_y(const void* a, const void* b);
int cmp_x_inv(const void* a, const void* b);
int cmp_y_inv(const void* a, const void* b);
int cmp_min_max(const void* a, const void* b);
// Removes the entry after each entry that it meets in x and y within tolC; 0.
int elimine_pts_confondus(PT_EXT* tab_pts, int* nb);
// Clears the extension line that would lie on the previous one of the row; 0.
int traite_ligne_attache_superpose(int btrait_precedent, int ind, int index_pt, COTATION_AUTO* cot,
                                   COTATION_LIN* cotlin);
// Turns poi about ptcentre by alpha (sens 1) or by -alpha; 0.
int rotation_repere(int sens, double* ptcentre, double alpha, double* poi);
// The turn of smallest size that brings the line elt (two points) onto the x axis; 0.
int calcul_angle_rota(double* elt, double* alpha);
// 1 when (xref, yref) lies left or right of the box cad, 0 above or below.
int determine_cas_cote(double* cad, double xref, double yref);
// Reference code of a collected point: 2 a point, 4 a centre, 9 an opening axis, else 6.
int traite_typdef(PT_EXT pt);
// A marker at the point (symbol 20 when flag is set, else 18); 0.
int trace_point(PT_EXT pt, int flag);
