// Profile dimensions (kind 24): the length of a profile or the area it encloses, shown as a text
// at a picked point or at the profile's centre of gravity; the command and the built drawing.
#pragma once

#include "agc_dia.h"
#include "agc_pro.h"
#include "ba_cot.h"

// Builds the value and text of a stored profile dimension into cot (tab_bit, tab_reel, tab_ch80
// and tab_ch20 prepared by the caller; tab_pnt, 11 points, allocated here). 0; 6 when memory
// runs out (nothing of its own then held); -9997 when the first element of the profile is not
// valid. A length, area or centre that cannot be computed shows 0 or keeps the stored point.
int construit_cote_pro(COTATION* cot);

// Dialogue record of the profile dimension (430).
struct COTATION_PROFIL {
    int iq;       // questions on the stack tq
    int numques;  // 101, 1 the profile, 102, 2 the position
    int inter;    // 0 while the dialogue goes on; otherwise the command's result
    int sortie;   // 1 when every question is answered
    int tq[10];
    AGC_SAISIE_PROFIL profil;  // its element table lives from the profile question to the end of the pass
    ELT_COTATION elt;          // the picked text position
    int nplan_e;               // plane of the dimension
    int nplan_f;               // plane of the window of the last pick; -1 until set
    int ier;
    int noelt;
    int indelt;  // element modified, or MAXELT_gen for a creation
    int nofo;
    int f1;     // window of the position pick; -1 until set
    int dtext;  // 1 when only the text of an existing dimension is placed
    AGT_ENTREE entree;
    COTATION scot;
};

// Prompts of the profile dimension (message numbers).
enum { COT_PRO_MSG_POSITION = 202 };

// Command entries: the next function code.
int cote_pro(int nofo, int fen);
int cote_pro_modif(int nofo, int ind);

int initialise_cote_pro(int nofo, int indelt, COTATION_PROFIL* cot);
int maj_state_cote_pro(COTATION_PROFIL* cot);
// The profile input asks one profile of the drawing, open or closed. 0.
int set_param_saisie_profil(COTATION_PROFIL* cot);
// One question; inter.
int traitement_cote_pro(COTATION_PROFIL* cot);
// History values of the dimension into scot: the first profile of the input (kept as it is when
// the input holds none) and the position. 0 or the projection error.
int cree_historique_cote_pro(COTATION_PROFIL* cot, int fen, int plan);
// Writes, rebuilds and draws the dimension, errors shown; 0.
int creation_cote_pro(COTATION_PROFIL* cot);
