// Boolean operations on two groups of closed plane contours of lines and arcs, in a work area
// of their own.
#pragma once

#include "po_con.h"

// One record of the work area. g: the element's geometry as a work element's (point, line,
// arc); headers hold marks in g[0], g[1]. type: 1 point, 2 line, 3 arc, 11 counter-clockwise
// contour, 12 clockwise contour (a hole), 13 group. lien: element -> next, the last minus the
// first; contour -> its last element (-1 empty); group -> its first contour; free -> next free.
// suite: contour or group -> the next one (-1 at the end); element -> its operand's group.
struct ELT_BOOL {
    double g[5];
    int type;
    int lien;
    int suite;
    int aux[5];  // carried along by every copy
};

extern ELT_BOOL* mem_bool;
extern int p_libre;

// The area of floor(2.5 n) records, its tolerance; 0, or 1 when it cannot be taken (n < 1 too).
int alloc_mem_int(int n, double tolerance);
int desalloc_mem_int(int n);
// Writes the next record of the operands: a group header, a contour header, its elements in
// order. 0; 1 when the area is full or the record has nothing to go into (nothing written).
int ecriture_bool_elt(ELT_BOOL e);
// Deletes contour h of the list *list with its elements.
void sup_co(int* list, int h);
void inverse_cont_b(int h);
// Clears the crossing marks of the list's headers that name an element of from ... to.
void maj_int_so(int list, int from, int to);

// The union (code 1), intersection (2) or difference (3) of the group `group` and the group
// after it; *result the list of the result's contours, each counter-clockwise contour followed
// by its holes (-1 when empty). 0; 6 when the area ran out: no result, and the area holds
// nothing more of use until desalloc_mem_int.
int operation_bool(int group, int code, int* result);
