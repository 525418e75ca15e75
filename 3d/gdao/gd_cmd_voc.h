// The steps of the vocabulary field commands, shared inside the sheet library.
#pragma once

#include "gd_int.h"

// Writes the keyed entry list being edited into element ind: 1 written, 0 nothing to write (the
// element keeps its former record).
GD_CACHE int gd_cree_vocab(int ind);
// The next field number into istate 333.
GD_CACHE int gd_compte_nombre_de_champs(void);
// The text dialogue: the next function code, 0 when cancelled.
GD_CACHE int gd_vocab_moni(int nofo, int ind);
GD_CACHE int gd_vocab_general(int nofo, int ind);
