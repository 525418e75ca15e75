// Axial dimensions (kind 23): the distance of a point from an axis, shown as a radius or a
// diameter on a dimension line perpendicular to the axis.
#pragma once

#include "ba_cot.h"

// Builds the dimension line, extension lines, arrows and text into cot (tab_bit, tab_reel,
// tab_ch80 and tab_ch20 prepared by the caller; tab_pnt and tab_seg allocated here) from the
// axis (fcaproj: two points) and the point (fcaproj: one point). 0, or 6 when memory runs out
// (what was allocated stays in cot for the caller to free).
int construit_cote_axe(COTATION* cot, ELT_COTATION axis, ELT_COTATION point);

// ---- the axial dimension command ----

#include "agc_dia.h"

// Dialogue record of the axial dimension (417).
struct COTATION_AXIALE {
    int iq;       // questions on the stack tq
    int numques;  // n asks question n; 100 + n prepares it
    int inter;    // 0 while the dialogue goes on; otherwise the command's result
    int sortie;   // 1 when every question is answered
    int tq[10];
    ELT_COTATION elt[3];  // the axis, the measured point, the position of the dimension line
    ELT_COTATION origin;  // the last asked position: the side of the spacing in baseline chains
    ELT_COTATION point1;
    int nplan_e;  // plane of the dimension; -1 the plane of the window
    int nplan_f;  // plane of the window of the last pick
    int ier;
    int noelt;
    int indelt;  // element modified, or MAXELT_gen for a creation
    int nofo;
    int mode;        // following dimensions: 0 none, 1 continuous, 2 baseline
    int debut;       // 1 for the first dimension of the command
    int posit_manu;  // 1 when the position is asked
    int f1;          // window of the position pick
    int dtext;       // 1 when only the text is placed: the offset stays as stored (rstate 165)
    AGT_ENTREE entree;
    COTATION scot;
};

// Prompts and errors of the axial dimension (message numbers).
enum {
    COT_AXE_MSG_AXE = 86,
    COT_AXE_MSG_POINT = 87,
    COT_AXE_MSG_POSITION = 202,
    COT_AXE_ERR_PLACEMENT = 278,  // the offset of the dimension line cannot be computed
};

// Command entries: the next function code.
int cote_axe(int nofo, int fen);
int cote_axe_modif(int nofo, int ind);
int cote_axe_moni(int nofo, int indelt);

int initialise_cote_axe(int nofo, int indelt, COTATION_AXIALE* cot);
int maj_state_cote_axe(COTATION_AXIALE* cot);
// One step of the step machine; inter.
int traitement_cote_axe(COTATION_AXIALE* cot);
// 1 for an axis (made a long line), a point element, an intersection, a point of an element or
// a centre (its point the centre of the element); else 0.
int traite_typdef_cote_axe(ELT_COTATION* p);
// History values of the dimension into scot; 0, a projection error or 278.
int cree_historique_cote_axe(COTATION_AXIALE* cot, int fen, int plan);
// Writes, rebuilds and draws the dimension, errors shown; 0.
int creation_cote_axe(COTATION_AXIALE* cot);
