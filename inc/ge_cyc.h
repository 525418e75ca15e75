// Profile cycles: the elements one profile command generates from a single history record, a
// head holding the record and the others linked in a ring through their first point reference
// (head, last, last but one, ..., second, head). Every element of a cycle has kind 4950.
#pragma once

#include "tk_typ.h"

#define GE_CYCLE 4950

// Stores generated element nbelt (0 the first) of a cycle: debfin 1 into the head *noelt itself,
// 2 the last, 0 any other. li lists the previous cycle (from ge_sup_liens_elts_geo), whose
// elements are reused in place. *noelt: in the element stored before, out the one stored now.
// For a block (ityp 200), e (24 doubles) passes to the block record. 0, 6 when the table is
// full, or the negative result of aj_bdd_elt.
int ge_stock_elt_geo(int debfin, LI* li, int nbelt, int typdef, int ityp, int cc, int co, int is,
                     int np, double* e, int* noelt);
// 1 when element pos has type ityp (2 or 3), for an arc the direction flag sarc, and every
// coordinate within tolC of elt.
int ge_test_elt_geo(int pos, int ityp, double* elt, int sarc);
// Takes the ring of head indelt apart from link indfin: li gets the ring elements as read
// (negative when deleted), each is unlinked and deleted; *flag_sup 1 when the head and every
// ring element were deleted. 0.
int ge_sup_liens_geo(int indelt, int indfin, LI* li, int* flag_sup);
int ge_sup_liens_elts_geo(int indelt, LI* li, int* flag_sup);
// Draws the ring from link indfin, then the head inddeb; deleted elements are not drawn. 0.
int ge_trace_geo(int inddeb, int indfin);
int ge_trace_elts_geo(LI* li);
// 0 with the head of indelt's cycle in *indref, or 1 (*indref none).
int ge_cherche_pere_cycle_geo(int indelt, int* indref);
// Deletes the history records of indelt's whole cycle; 0, or 1 when no head is found.
int ge_sup_histo_cycle_geo(int indelt);
