// Graphic window commands: the interruption guard, the window order, the common redraw, the
// choice, closing and redraw of windows, their definition, move and resize.
#pragma once

// Error and prompt numbers of the window commands.
#define ERR_TROP_DE_COMMANDES 105
#define ERR_SEIZE_FENETRES 94
#define ERR_OUVERTURE_FENETRE 95
#define MAX_COMMANDES_IMBRIQUEES 10

// Interruption guard: the number of guarded window commands now running one inside another
// (0 to 10) and the function code of the innermost one (0 when none). Both are 0 at rest.
extern int nombinter;
extern int noetat_com;

// Resets the interruption guard; 0.
int init_zoom(void);

// The window order ordfen[1 .. istate[IS_NB_FENETRES]], front-most first.
// Brings w to the front; 0 (nothing when w is not open).
int devant_ordfen(int w);
// Takes w out, decrementing istate[IS_NB_FENETRES]; 0 (nothing when w is not open).
int retire_ordfen(int w);
// Adds w at the front, incrementing istate[IS_NB_FENETRES]; 0.
int ajoute_ordfen(int w);

// The common end of every window command: redraws window fen (all windows for 0) in mode tri
// (mode 1 unless force or bstate[BS_REDESSIN_AUTO]), or only its pole nets when pole is set; 0.
int trace_fenetre_commune(int force, int pole, int tri, int fen);
// After plane npl was created for window f1: its view, redraw and axes; 0.
int trace_plan(int force, int f1, int npl, int tpl, double cpl0, double cpl1);
// fen_tam[0..17]: 1 for the windows that a change of window fen uncovers; 0.
int superposition_fenetre(int fen, int* fen_tam);

// Commands (function code, window) -> next function code.
int kill_fenetre(int nofo, int fen);
int choix_fenetre(int nofo, int fen);
int redess(int nofo, int fen);
int redess_general(int nofo, int fen, int* fge);
int redpoles(int nofo, int fen);
int def_fenetre(int nofo, int fen);
// cas 2: a window opened at the screen rectangle with layer couche (0, or 0 after error 95);
// any other cas: the interactive definition.
int def_fenetre_general(int nofo, int fen, int cas, int couche, int xgauche, int xdroite, int ybas, int yhaut);
// nofo 111 to 118: the edge or corner dragged; any other code moves the window.
int dep_fenetre(int nofo, int fen);

// Services of other families that the window commands call.
// Shows plane p in window fen; 0.
int initialise_vue_fenetre(int fen, int p);
