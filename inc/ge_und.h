// Undo of creations and deletions: the operations that the recorded undo codes 150 to 166 run,
// with the undo code and the window of the change. Each gives 0; a failed restoration is shown
// as system error -9996, a failed deletion as -9999.
#pragma once

int undo_creelt(int nofo, int fen);
int undo_supelt(int nofo, int fen);
int undo_supelt_manip(int nofo, int fen);
int undo_supelt_repet(int nofo, int fen);

