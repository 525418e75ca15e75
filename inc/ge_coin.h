// Corners between two elements: the corner and limited-element records with their
// recomputations, the fillet command and the chamfer command. The command entries and
// recomputations reached by function code are declared in ap_cmd.h, the panel handlers in
// ba_maj_svc.h.
#pragma once

// The corner element F (type 3 for a fillet, typdef above 3000, else a segment): record typdef,
// 220 or 217, 2; tri[0] = element 1 and 2 with their modifiers; dou = the two values, the side
// values and the corner-end flags; pnt[0] = the reference element. 0, or 6 with *noelt the
// no-element value when the table is full. No geometry is computed.
int ecrit_ch_co_geom(int typdef, int trait, int couche, int niveau, int groupe, int couleur,
                     int nplan, int p0, int p1, int p2, int m0, int m1, double valeur1,
                     double valeur2, int modf1, int modf2, int modf3, int modf4, int* noelt);
// The limited element that replaces element 1 (ref1) or element 2 (ref2) of corner *noelt, as
// the variant says: record 3390, 244, 1; tri[0] = the trimmed element with modf1 and the corner
// with modf2; mod[0] = the replaced-extremity index (modf3 for element 1, modf4 for element 2).
// Its number is the next one; *noelt keeps the corner. 0 (also when the variant trims nothing),
// or 6 when the table is full.
int ecrit_ch_co_geom_ref1(int typdef, int couche, int niveau, int groupe, int couleur, int nplan,
                          int p0, int p1, int p2, int m0, int m1, double valeur1, double valeur2,
                          int modf1, int modf2, int modf3, int modf4, int* noelt);
int ecrit_ch_co_geom_ref2(int typdef, int trait, int couche, int niveau, int groupe, int couleur,
                          int nplan, int p0, int p1, int p2, int m0, int m1, double valeur1,
                          double valeur2, int modf1, int modf2, int modf3, int modf4, int* noelt);

// The fillet command's panel state: load a fillet before a modification, write its radius back.
int affecte_state_conge(int ind);
int reinjecte_state_conge(int ind);
// The extremity of element ind that a trimming at pinter moves, so that the part picked at
// pclic remains (1 the end, 0 the start); modf is the default. 0.
int calcul_modifieur_sup(int ind, int modf, double* pinter, double* pclic, int* modfs);

// The chamfer command's panel state.
int affecte_state_chanfrein(int ind);
int reinjecte_state_chanfrein(int ind);
