// Inside the limitation: steps shared by the zone and Weiler files.
#pragma once

#include "tk_int.h"
#include "tk_typ.h"

// The closed unit square of the parameter plane, 5 points; 0 or -12350.
TK_INTERNE int carre_unite(PG3* pg);
// Turns the polygon to the given sense (1 counter-clockwise, -1 clockwise); 0 or -12350.
TK_INTERNE int oriente(PG3* pg, int voulu);

// Working data of a polygon for the containment tests: its 2D copy, its box (two points) and
// its segment boxes.
struct Index {
    PG2 pg = PG2pg0;
    PG3 boite = PG3pg0;
    PG2 cmin = PG2pg0, cmax = PG2pg0;
    LI fins = Tli0;
    P2 bmin{0, 0}, bmax{0, 0};
};
// 0 or -12350; libere_index frees what it made in either case.
TK_INTERNE int indexe(const PG3& src, Index* x);
TK_INTERNE void libere_index(Index* x);
// 1 when a lies inside b (pginpg).
TK_INTERNE int dans(Index& a, Index& b, int mode);
