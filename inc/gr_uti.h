// Highlighting of the element under the cursor, the long cross-hair, the tool outline, and the
// grid and angular-grid snapping of picked points.
#pragma once

// Switches the highlighting on for the command of that function code: kind 1 point digitising,
// 2 other digitising; mask below 0 leaves it off; ends -1 follows the snap-to-ends switch;
// start is the element after which the circular search starts; second 1 allows a second
// element for intersections. 0.
int init_mask_flying_enculator(int code, int kind, int mask, int ends, int start, int second);
// Both masks off; the cursor shape of the windows follows the current one again. 0.
int annule_mask_flying_enculator(void);
// The first search mask: 0 or more while the highlighting is on.
int get_mask_flying_enculator(void);
// Resets the whole highlighting state (no elements, masks off). 0.
int init_element_mire(void);
// The element under the cursor (MAXELT_gen for none) and its pick modifier.
int get_element0_mire(int* modifier);
// One highlighting step at the pixel position (x, y) of the window: mode 1 searches at a new
// place and draws, mode 0 draws again in place (exclusive-or: it takes the previous drawing
// off). 0.
int flying_enculator(double* x, double* y, int window, int mode);
// The long cross-hair and the tool outline at the pixel position; 1 when drawn, 0 otherwise.
int mire_longue(double* x, double* y, int window);
int mire_outil(double* x, double* y, int window);
// Snaps the user point to the Cartesian grid (mode < 100; mode 12 takes the second step for y)
// or to the polar grid (mode >= 100). Nothing without the grid, or with a step too small to
// divide by.
void gril(int mode, double* x, double* y);
// Snaps the direction of the segment in[0..2] to in[3..5] to the angular grid, into out; 1, or 0
// with out untouched when the angular step is too small.
int grille_angulaire_reticule(int window, int project, double* in, double* out);

// The machining module's tool drawing (an empty entry point of the main program).
int us_trace_outil(double* point, double* axis, int flag, int plane, int window, int a, int b, int c, int d);
