// Re-execution of the history and the element references, names and macros of the base library.
#pragma once

#include <cstdio>

// ---- Reference table of a re-execution. Each entry pairs an element with its string 0, a list
// of blank-separated tokens D<profile>:<name> (start of a named profile reference) or
// F<profile>:<name> (its end), "-" before a token marking that end reversed. The table is empty
// outside a re-execution.
extern int Nbposref;
extern int* Adrposref;
extern char (*Adrstrref)[256];

// Each 0.
int init_tableau_references(void);
int alloue_tableau_references(void);
int desalloue_tableau_references(void);
// The start and end elements of reference nom of profile indt and their reversed flags; the
// tokens found are consumed (removed from their entries and from the elements' names). 1 when
// both were found, else 0 with nothing changed. A negative indice finds nothing.
int trouve_tableau_references(char* nom, int indice, int indt, int* debut, int* invdeb, int* fin, int* invfin);

// Runs the function codes of macro chaine, read from fdlec's current position; the non-zero
// code that stopped it, or 0.
int traite_macro(FILE* fdlec, char* chaine);

// Commands (function codes 9003, 9004, 9020): naming elements, finding an element by its name,
// the element monitor. The next function code.
int det_nom_entite(int nofo, int fen);
int find_nom_entite(int nofo, int fen);
int appel_moniteur(int nofo, int fen);
