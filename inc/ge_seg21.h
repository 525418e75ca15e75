// Perpendicular and angle bisectors: their dialogues and their re-execution (code 214); the
// entries are in ap_cmd.h.
#pragma once

// The dialogues on indelt (the no-element value creates); the next function code.
int mediatmoni(int nofo, int indelt);
int bissectmoni(int nofo, int indelt);
