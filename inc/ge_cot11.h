// The dialogue of the dimension commands and the linear dimension command: its dialogue record,
// command entries, monitor, step machine and the writing of the dimension.
#pragma once

#include "agc_dia.h"
#include "ba_cot.h"

// Dialogue record of the linear dimension. Every dimension dialogue record begins with iq,
// numques, inter, sortie and the question stack tq.
struct COTATION_LIN {
    int iq;       // questions on the stack tq
    int numques;  // n asks question n; 100 + n prepares it
    int inter;    // 0 while the dialogue goes on; otherwise the command's result
    int sortie;   // 1 when every question is answered
    int tq[10];
    ELT_COTATION elt[4];  // first point, second point, reference direction, position
    ELT_COTATION origin;  // position reference of the next dimension of a chain
    ELT_COTATION point1, point2;
    int nplan_e;  // plane of the dimension; -1 the plane of the window
    int nplan_f;  // plane of the window of the last pick
    int ier;
    int noelt;
    int indelt;  // element modified, or MAXELT_gen for a creation
    int nofo;
    int typecot;     // case found for the first dimension of a chain: 0 aligned, 1 horizontal, 2 vertical
    int mode;        // chain: 0 none, 1 continuous, 2 baseline
    int debut;       // 1 for the first dimension of the command
    int posit_manu;  // 1 when the position is asked
    int f1;          // window of the position pick, where the dimension is drawn
    int dtext;       // 1 when only the text is placed: the offset stays as stored (rstate 165)
    int flag_align;  // 1 when the position fell on the linear dimension pcot
    int pcot;
    AGT_ENTREE entree;
    COTATION scot;
};

// Prompts and errors of the linear dimension (message numbers).
enum {
    COT_LIN_MSG_POINT1 = 86,
    COT_LIN_MSG_POINT2 = 87,
    COT_LIN_MSG_DIRECTION = 391,
    COT_LIN_MSG_POSITION = 202,
    COT_LIN_ERR_PLACEMENT = 278,  // the offset of the dimension line cannot be computed
};

// Command entries: the next function code.
int cote_lin(int nofo, int fen);
int cote_lin_modif(int nofo, int ind);
int cote_lin_moni(int nofo, int indelt);

int initialise_cote_lin(int nofo, int indelt, COTATION_LIN* cot);
int maj_state_cote_lin(COTATION_LIN* cot);
// One step of the step machine; inter.
int traitement_cote_lin(COTATION_LIN* cot);
// 1 for reference codes 2, 4, 5 and 6 (a centre takes the circle's centre as its point), else 0.
int traite_typdef_cote_lin(ELT_COTATION* elt);
// History values of the dimension into scot; 0 or an error.
int cree_historique_cote_lin(COTATION_LIN* cot, int fen, int plan);
// Writes, rebuilds and draws the dimension, errors shown; 0.
int creation_cote_lin(COTATION_LIN* cot);
// Point of pt at the centre of the text of dimension element ind; 0, or 1 (pt unchanged) when the
// element holds no text frame.
int centre_du_texte(int ind, ELT_COTATION* pt);
