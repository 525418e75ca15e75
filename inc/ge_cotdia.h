// Diameter and fillet-radius dimensions (kind 21): the built drawing of a stored dimension and the
// placement helpers of its dialogue and rubber band. Angles are radians in the dimension's plane.
#pragma once

#include "ba_cot.h"

// Builds the segments, arrow points, arrow direction and text of a diameter or radius of the
// circle or arc e into cot (tab_bit, tab_reel, tab_ch80 and tab_ch20 prepared by the caller;
// tab_pnt and tab_seg allocated here). 0, or 6 when memory runs out (what was allocated stays
// in cot for the caller to free).
int construit_cote_diam_conge(COTATION* cot, ELT_COTATION e);
// The value shown: the radius of fca (twice it unless specif is 1) in the units of the piece. 0.
int calcul_diam_rayon(int specif, double* fca, double* value);
// Line angle and text-foot distance for a text picked at (x, y) lying d off the line; 1, or 0
// when the pick leaves no placement.
int calcul_ang_diam_conge(int typdef, double* fca, double d, double x, double y, double* ang, double* len);
// (x, y) split into its distance along the line of angle ang and its offset from it. 0.
int calcul_dy_diam_conge(double x, double y, double ang, double* fca, double* len, double* dy);
// Arrow point of the line of angle *ang on the circle or arc, *ang corrected so that the line
// meets the element; leader: text foot, shelf length, arrow point, signed radius, final
// direction, text-foot abscissa (9 doubles). 0.
int struct_ang_conge(int typdef, double* fca, int side, double* ang, double lh, double len, double* leader);
// Shelf length and distance along the line for a leader ending at (x, y). 1.
int calcul_lhori_diam_conge(double cx, double cy, double ang, double dy, double x, double y, double* lh,
                            double* len);

// ---- the diameter and fillet-radius command ----

#include "agc_dia.h"

// Dialogue record of the diameter (425) and fillet-radius (426) dimensions.
struct COTATION_DIAM_CONGE {
    int iq;       // questions on the stack tq
    int numques;  // n asks question n; 100 + n prepares it
    int inter;    // 0 while the dialogue goes on; otherwise the command's result
    int sortie;   // 1 when every question is answered
    int tq[10];
    ELT_COTATION elt[3];  // the circle or arc, the (first) position, the end of the shelf
    ELT_COTATION origin;  // circle of the previous dimension, for automatic placement
    int ier;
    int noelt;
    int indelt;      // element modified, or MAXELT_gen for a creation
    int nofo;
    int mode;        // following dimensions: 0 asked, 1 same offset, 2 stacked
    int debut;       // 1 for the first dimension of the command
    int posit_manu;  // 1 when the position is asked
    int f1;          // window of the last position pick
    int dtext;       // 1 when only the text is placed: the stored angle stays (rstate 165)
    AGT_ENTREE entree;
    COTATION scot;
};

// Prompts and errors of the diameter dimension (message numbers).
enum {
    COT_DIA_MSG_CERCLE = 395,
    COT_DIA_MSG_POSITION = 202,
    COT_DIA_MSG_ATTACHE = 1450,  // where the leader leaves the dimension line
    COT_DIA_MSG_PALIER = 1451,   // the end of the horizontal shelf
    COT_DIA_ERR_PLACEMENT = 278,  // no line angle leads to the position
};

// Command entries: the next function code.
int cote_diam_conge(int nofo, int fen);
int cote_diam_conge_modif(int nofo, int ind);
int cote_diam_conge_moni(int nofo, int indelt);

int initialise_cote_diam_conge(int nofo, int indelt, COTATION_DIAM_CONGE* cot);
int maj_state_cote_diam_conge(COTATION_DIAM_CONGE* cot);
// One step of the step machine; inter.
int traitement_cote_diam_conge(COTATION_DIAM_CONGE* cot);
// History values of the dimension into scot; 0 or an error.
int cree_historique_cote_diam_conge(COTATION_DIAM_CONGE* cot, int fen, int plan);
// Writes, rebuilds and draws the dimension, errors shown; 0.
int creation_cote_diam_conge(COTATION_DIAM_CONGE* cot);
