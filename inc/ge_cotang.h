// Angular dimensions (kind 22): the built drawing of a stored dimension, the radius and angle of
// a picked position, the arc record and the chords of an arc. Lines are two 3D points (6 doubles);
// angles are radians.
#pragma once

#include "ba_cot.h"

// Builds the dimension arc, extension lines, arrows and text into cot (tab_bit, tab_reel,
// tab_ch80 and tab_ch20 prepared by the caller; tab_pnt, tab_seg and tab_arc allocated here).
// Two lines: e0 and e2; three points (typdef 8101 and up): the vertex e0 and the side points e1,
// e2. 0; 51 when the lines give no angle (only tab_pnt then built); 6 when memory runs out (what
// was allocated stays in cot for the caller to free).
int construit_cote_angle(COTATION* cot, ELT_COTATION e0, ELT_COTATION e1, ELT_COTATION e2);
// Radius, angle, text offset and text angle of a dimension through (x, y) with its text d off the
// arc, and the side of the position from each line. 0, or 66, 51, 52 (no vertex), 1, 2 (a line
// too short), 3 (d not below the distance to the vertex), 4 (no radius left).
int calcul_distmod_ang(double x, double y, double d, double* line1, double* line2, double* r, double* ang,
                       double* rmod, double* angmod, int* side1, int* side2);
// Arc record: vertex (2), radius, extension-line starts L1 and L2, three-point flag, start and
// end angle, text angle. 0; the record is zero when the lines give no vertex.
int struct_cot_angle(int specif, int threepts, double* line1, double* line2, double r, double ang, int side1,
                     int side2, double* arc);
// The points p + vector and p - vector, vector = d u oriented by v and side; w = vector / d. 0.
int calc_extrem_cot(int mode, double* p, double* u, double* v, double d, int side, double* pa, double* pb,
                    double* w);
// Distance from the vertex at which the extension line of line starts. 0.
int calc_ligne_dattache(int mode, double* vertex, double* a, double* w, double* line, double r, double* len);
// 1 when the two segments share an end within tolC, *end the shared end of the first (0 start,
// 1 end); 0 otherwise.
int verif_si_adjacent(double* line1, double* line2, int* end);
// A long segment through (x, y) of direction (dx, dy): two points of 3 doubles in seg. 0.
int rend_seg_infini(double x, double y, double dx, double dy, double* seg);
// Chords of the arc of centre and radius r from a0 to a1 (a0 <= a1), appended after the *n
// records of segs, which must have room for them (at most 10). 0.
int decompo_simple_arc(double* centre, double r, double a0, double a1, int* n, double (*segs)[9]);
// The chords of an arc record: start to end angle, or up to the text angle when outside is set.
int cree_seg_decomp_arc(int outside, double* arc, int* n, double (*segs)[9]);

// ---- the angular dimension command ----

#include "agc_dia.h"

// Dialogue record of the angular dimension (427, 428).
struct COTATION_ANGLE {
    int iq;       // questions on the stack tq
    int numques;  // n asks question n; 100 + n prepares it
    int inter;    // 0 while the dialogue goes on; otherwise the command's result
    int sortie;   // 1 when every question is answered
    int tq[10];
    // Two lines: 0 the first line, 2 the second; three points: 0 the vertex, 1 and 2 a point of
    // each side; 3 the position of the dimension arc.
    ELT_COTATION elt[4];
    ELT_COTATION origin;
    ELT_COTATION point1, point2;  // first and second side of the last dimension, for chains
    int nplan_e;                  // plane of the dimension
    int nplan_f;                  // plane of the window of the last pick
    int ier;
    int noelt;
    int indelt;  // element modified, or MAXELT_gen for a creation
    int nofo;
    int flag_point;  // -1 not known yet, 0 two lines, 1 three points; kept for the whole command
    int mode;        // following dimensions: 0 none, 1 continuous, 2 baseline
    int debut;       // 1 for the first dimension of the command
    int posit_manu;  // 1 when the position is asked
    int f1;          // window of the position pick
    int dtext;       // 1 when only the text is placed: the stored radius stays (rstate 166)
    AGT_ENTREE entree;
    double pcent_ang;  // angle of the first position over the mid-angle of its sides
    COTATION scot;
};

// Prompts and errors of the angular dimension (message numbers).
enum {
    COT_ANG_MSG_PREMIER = 55,
    COT_ANG_MSG_POINT1 = 87,
    COT_ANG_MSG_LIGNE2 = 143,
    COT_ANG_MSG_POSITION = 202,
    COT_ANG_MSG_POINT2 = 265,
    COT_ANG_ERR_PLACEMENT = 278,  // the lines give no angle or the position no radius
};

// Command entries: the next function code.
int cote_angle(int nofo, int fen);
int cote_angle_modif(int nofo, int ind);
int cote_angle_moni(int nofo, int indelt);

int initialise_cote_angle(int nofo, int indelt, COTATION_ANGLE* cot);
int maj_state_cote_angle(COTATION_ANGLE* cot);
// One step of the step machine; inter.
int traitement_cote_angle(COTATION_ANGLE* cot);
// 1 when the pick fits the mode (lines for 0, points for 1, either for -1), its coordinates
// loaded into fca; else 0.
int traite_typdef_cote_angle(int flag_point, ELT_COTATION* p);
// History values of the dimension into scot; 0, a projection error or 278.
int cree_historique_cote_angle(COTATION_ANGLE* cot, int fen, int plan);
// Writes, rebuilds and draws the dimension, errors shown; 0.
int creation_cote_angle(COTATION_ANGLE* cot);
// Angle of the position seen from the vertex over the mid-angle of the sides; 1.0 when the lines
// have no single intersection.
double calc_pcent_ang(COTATION_ANGLE* cot);
