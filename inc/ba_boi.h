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
