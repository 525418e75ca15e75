// State blocks of the modeller: flags, ints, reals and strings bound to panel items by number,
// the list states, the per-window display attributes and the zoom memories.
#pragma once

#include <cstdint>

#include "ba_sta_noms.h"

#define LONG_SSTATE 80
#define NB_FENETRES_STATE 18
#define LONG_MASQUE_STATE 256
#define LONG_MASQUE_PLAN_STATE 128
#define NB_ZOOMS_STATE 24

// Code of alloue_init when an allocation fails.
#define ERR_ALLOUE_STATE -59

// Counts of the regular parts (never changed at run time).
extern const int nbt_bstate, nbt_istate, nbt_rstate, nbt_zstate, nbt_sstate, nbt_cstate;
extern const int nbt_lstate, nbt_filtres;

// Blocks: slot n of a block is element n (ba_sta_noms.h names the slots of bstate, istate and
// rstate). istate, rstate and sstate carry three extension blocks behind their regular part
// (offset_state).
extern int32_t* bstate;
extern int32_t* istate;
extern double* rstate;
extern double* zstate;
extern char (*sstate)[LONG_SSTATE];
extern char (*cstate)[LONG_SSTATE];

// List states: list i has lnstate[i] texts of 80 characters at lsstate[i] and listate[i] ints at
// lcstate[i]; whoever fills a list allocates them, desalloue_init frees them.
extern char** lsstate;
extern int32_t* lnstate;
extern int32_t** lcstate;
extern int32_t* listate;

// Click record of a dialogue: window, mouse button and modifier bits (or 0 single, 1 double
// click) of the last click; info is the path found under a middle click (-1 none).
struct CARACS_ENTREE {
    int32_t fen;
    int32_t etatbouton;
    int32_t etat;
    int32_t info[4];
};
extern CARACS_ENTREE caracs_entree;

// Memorised copies of the regular parts.
extern int32_t* memo_bstate;
extern int32_t* memo_istate;
extern double* memo_rstate;
extern char (*memo_sstate)[LONG_SSTATE];

// Per-window display attributes, 18 entries each.
extern int32_t *gl, *gi, *di, *cl, *ax, *bc, *nc, *bn, *nn, *bp, *np, *bt, *nt, *ba, *bf, *bd, *tp, *nv;
extern double *al, *ec, *cf0, *cf1;
extern double (*ma)[12];
extern char (*cv)[LONG_MASQUE_STATE];
extern char (*fc)[LONG_MASQUE_STATE];
extern char (*qk)[LONG_MASQUE_STATE];
extern char (*fn)[LONG_MASQUE_STATE];
extern char (*tv)[LONG_MASQUE_STATE];
extern char (*ft)[LONG_MASQUE_STATE];
extern char (*pv)[LONG_MASQUE_PLAN_STATE];
extern char (*fp)[LONG_MASQUE_PLAN_STATE];

// Window order: ordfen points at entry 7 of ordfen_p, so that ordfen[w] exists for w = -7 to
// 17; ordfen[k] for k = 1 to istate[IS_NB_FENETRES] is the k-th working window. indfen[w]: the windows w
// depends on, bit w - 1 for window w.
extern int ordfen_p[25];
extern int* ordfen;
extern int indfen[NB_FENETRES_STATE];

// Colour filter shared by all windows: 0..149 colours, 150..199 line styles, 200..255 widths.
extern char bits_filtre_couleur[LONG_MASQUE_STATE];

// Zoom memories per window: a flag and a count; six groups of four extents.
extern int32_t (*memozi)[2];
extern double (*memozr)[NB_ZOOMS_STATE];

// Allocates every block, cleared; 0, or ERR_ALLOUE_STATE with everything taken so far given back.
int alloue_init(char* inutile);
// Frees what alloue_init took and the lines of the list states; 0. Nothing when not allocated.
int desalloue_init(void);
// First index of extension block `bloc` (1..3) of kind 1 (sstate), 3 (istate), 4 (rstate); else 0.
int offset_state(int bloc, int genre);
// Copies every per-window attribute but the view number; 1.
int copietatfen(int source, int cible);

// Services of later subsystems of the start-up library.
int sauv_bdd_elt(int no_fo, int element);
extern int device_output;

// State updates of the control loop. maj_state runs the chain of state handlers for a change of
// kind genre (0 sstate, 1 bstate, 2 istate, 3 rstate, 4 panel closed, 5 zone clicked, 6 panel
// opened) and answers the function code to run, or 0.
int maj_state(int genre, int indice, int fenetre, int ival, double dval, char* texte);
// A test may answer in maj_state's place, after the general state handler took the change
// (null: maj_state answers the handler's function code).
extern int (*script_maj_state)(int genre, int indice, int fenetre, int ival, double dval, const char* texte);
int maj_state_fen(int fenetre);
// Copies the four blocks aside, and back.
int memorise_state(void);
int reinjecte_state(void);
int maj_liste_state(int liste);
int fct_maj_liste_state(int liste);
