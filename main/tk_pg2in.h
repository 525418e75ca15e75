// Inside the toolkit: the vote of a polygon's points in another through the buffer table.
#pragma once

#include "tk_int.h"
#include "tk_typ.h"

// Every third of A's points located against B's contour in the buffer table: code 2 mostly
// inside, 0 mostly outside, 1 undecided; 0 or the buffer's failure.
TK_INTERNE int PG2isptsinpg_tam(PG2 a, PG2 b, int* code);
