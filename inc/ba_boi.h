// Removal of superposed and degenerate elements of the current piece.
#pragma once

// Deletes every segment, arc or curve shorter than tolC and every later copy of an earlier point,
// segment, arc or curve (same type, layer, line style, colour and plane, points within tolC, a
// segment or curve also in reverse order); a copy that is referenced or carries a history stays.
// Drops the pending undo record and compacts the database; 0.
int suppres_superposes(void);
// The command (function code 539): asks for confirmation, removes, redraws every window; 0, or
// the code that ended the question.
int sup_eltssuperposes(int nofo, int fen);

// ---- Selection box and selection marks ----
//
// The selection mark is the manip flag of each element record. Marking modes (iacti): 0 clear,
// 1 mark, 2 mark and delete, 3 toggle, 4 (ecr_eff_bit_mani only) mark without first clearing
// the previous selection.

#include "bd_glo.h"
#include "bd_ref.h"
#include "gr_ent.h"

// The selection dialogue of one command; the caller owns it, initialised by init_moni_manip.
struct CREATION_BOITE {
    int nomes1;      // message of the first question
    int nomes2;      // the same when flag_box is 1
    int nover;
    PARAM_MIRE mire; // rubber band of the second question (its window word holds npl)
    int mask;        // pick kind 0 to 4
    int mask_usi;    // machining pick mask of the first question
    int fclic;       // set: marking in mode 1 toggles
    int flag_box;    // 0 box in a view, 1 box in space, 2 and 3 one point or element only
    int flag_pt;     // set: the first answer is the caller's (f1, pmi)
    int f1;          // window of the answer
    int icas;        // element number, -1 all, 0 the box, -2 circles of diam, -3 layer couche
    int nopro;       // machining profile chosen (MAXPRO_gen none)
    int nocyc;       // machining cycle chosen
    int balt;
    int npl;         // plane of the selection, -1 none yet
    int ppl;         // 0: the marking keeps to the view of the first marked element
    int sortie;      // 0 none, 1 one element or point, 2 all, 3 a box, 4 a machining profile
    BOITE box;
    int couche;
    double diam;
};

int init_moni_manip(CREATION_BOITE* newbox);  // 0
// The dialogue: 0, or the code that ended it (a function code, 17 cancelled, 35 back).
int moni_manip(CREATION_BOITE* newbox);
// Marks what the dialogue chose: 0, or message 239 (an axis) or 102 (another view) for a
// single element refused.
int ecr_eff_bit_mani(int iacti, CREATION_BOITE* box);
// One caught element with its profile, link chain, group and block openings; 0.
int traite_elements_manipes(int ind, int fen, int iacti);
// One element: 1, or 0 when the work plane is of type 12 and the element lies on another plane.
int traite_elts_manipes(int ind, int fen, int iacti);
// Clearing services; each empties the order table and gives 1.
int sup_1elt_manipes(int ind, int fen, int iacti);
int sup_elts_manipes(int fen, int iacti);
int sup_trous_manipes(int fen, int iacti);
int sup_segdro_manipes(int fen, int iacti);
