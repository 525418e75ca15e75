// Faces of the cut cells of a zone: walks of the graph of iso pieces and boundary sequences
// (faceting of limited patches). Edge numbers count from 1; loops are counter-clockwise.
#pragma once

#include "tk_ph.h"
#include "tk_typ.h"

// A line end that lies on no boundary sequence.
#define FA_GRAPHE_OUVERT 1

// The graph of one zone, in the order the operations take it.
#define FA_GRAPHE LLLI isov, LLLI isou, LLI seq, LLI marques, LLI labels, LI libres, PH_LEDGE aretes, PG3 pts, \
                  LLI prem_v, LLI prem_u, LI prem_b

// Every face of the zone in groups of at most 101 loops. 0 or a list operation's code.
int creer_carreaux_lim(FA_GRAPHE, LLLI* groupes);
// One face walked from start (coordinates ps) at the current point (coordinates pc) in mode 1
// to 5; the loop is emptied when the walk does not close.
int creer_carreau_lim(FA_GRAPHE, int mode, int start, P3 ps, int courant, P3, P3 pc, LI* boucle);
// Follows boundary sequence |row A| - 1 from place |row B| - 1 to the next line end.
int suiv_cl(LLI seq, LLI marques, LLI labels, LI libres, LI prem_b, PG3 pts, int start, int courant, int ra, int rb,
            int* poly, int* place, int* final, int* suivant, P3* pt, LI* boucle);
