// Dimensions moved and scaled in place: the dimension line or the text of a picked dimension
// through a new position, and the size settings of the selected dimensions multiplied.
#pragma once

#include "ba_cot.h"

// Commands 451 (the dimension line through the new position) and 452 (the text there, the
// offset of the line kept): their own code after a move, 0 after a cancel or a failure, or the
// code the user chose instead of answering.
int deplace_cote(int nofo, int fen);
int deplace_text_cote(int nofo, int fen);
// Puts the coordinates of a reference read back from a history (its point, or the two points
// of a line) where the kind's history computation takes them; 0.
int prepa_cree_histo(ELT_COTATION* e1);
// Command 412: multiplies the size settings of every selected dimension by rstate 338, taken
// from the size panel 303; 500 without a selection, else 0.
int cote_taille(int nofo, int fen);
