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

// ---- Interrupt keys, simple waits and the picker coordinates.
// Break code of a key code of the window layer: Escape 1, Return 2, space 3, ... F1-F8 61-68,
// digits and the full stop themselves, any other key 0.
int retour_brk(int touche);
// Without waiting: the break code of a waiting key press (taken from the queue), else 0.
int brkkbd(void);
// Without waiting: minus the button of a waiting mouse press, the break code of a waiting key,
// else 0.
int brkmou(void);
// Waits for a key (its key code), a mouse press (minus its button) or a window closed by the
// window manager (its window number); other events are dropped.
int xwait(void);
// Waits for a point or a typed text in a graphic window: kind 0 a press of button 1 at (x, y) in
// user coordinates, 1 Return with the text (up to 255 characters), 4 or 16 an expose or resize
// that reset the window's pixel bounds. The application window number of the last event.
int ent2dcar(double* x, double* y, char* texte, int* genre);
// Shows the picker's position (modes 1, 2), direction (3) or value (4 to 6) in the band when
// bstate[BS_AFFICHAGE_COORDONNEES] is set; kind 100 or more shows a position as radius and angle.
int affichage(int genre, int mode, double x, double y);
int affiche_mire_manip(char* t1, char* t2, char* t3, char* t4, char* t5);
int affichenelt(int n);
int faffiche_no_tjs(int n);
int affiche_co(char* texte, int n);
int sysmire(int genre, int a, int b, int c);
int gfx_buffer_flush(void);
int initialise_ordfen(void);

// ---- Progress text of long commands in the message line.
// Kind 1, 2 "%d %%" of value x 100, 3 "%d" of value, 4 the text, 5 "%d %%" of count x 100,
// 6 "%d" of count; 0 writes nothing.
int affiche_progression_type(int genre, int nombre, double valeur, const char* texte);
// Every `secondes` the next poll of the interrupt keys rewrites the progress text.
int demarre_alarme(int secondes);
// Stops the refresh, shows the progress once more and clears type_progression_bdd.
int arrete_alarme(void);
// Signal handler of the alarm: raises the flag that the polls read, and starts the alarm again.
void affiche_alarme(int);
extern int Intervalle;
