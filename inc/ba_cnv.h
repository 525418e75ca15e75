// Writing the element and trajectory buffers back to the database.
#pragma once

// Writes the element buffer into element n and, when that is done, rebuilds the element's entry
// of the display cache; 1 done, 0 not done (the element is then as it was).
int ecrit_elt(int n);
// Writes the trajectory buffer into trajectory n; 1 done, 0 not done.
int ecrit_tra(int n);
