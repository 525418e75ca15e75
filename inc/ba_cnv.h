// Writing the element and trajectory buffers back to the database.
#pragma once

// Writes the element buffer into element n and, when that is done, rebuilds the element's entry
// of the display cache; 1 done, 0 not done (the element is then as it was).
int ecrit_elt(int n);
// Writes the trajectory buffer into trajectory n; 1 done, 0 not done.
int ecrit_tra(int n);
// Restores deleted element n, loads it and writes it back with ecrit_elt; what recup_bdd_elt
// answered.
int recup_elt(int n);
int recup_tra(int n);
// The same two for the profile buffer.
int ecrit_tam(int n);
int recup_tam(int n);

// Conversion passes of pieces written by older versions (version = 1000 * major + minor), run
// after the piece was read. 0, or 6 when the 2 to 3 pass cannot load an element.
int historiquev2_v3(void);
int historiquev3_v3(int version);
int historiquev3_v4(void);
int historiquev41_v42(void);

// The old geometry record of the buffered element: 3 ints, 9 references (-1 for none), 9 modes,
// 9 reals and a string of 81 bytes. 0 or the first read error.
int lit_historique_v2(int* typdef, int* nofo, int* entier, int* refs, int* modes, double* reels, char* texte);
// Writes the current history record of element `elt` from its old one; sets *reecrit to 1 for a
// kind it converts, 0 for one it does not know. 0 or an error code.
int traite_historiquev2_v3(int elt, int* reecrit, int typdef, int nofo, int entier, const int* refs,
                           const int* modes, const double* reels, const char* texte);

// Services of other families.
int traite_cote_v34(int elt);
