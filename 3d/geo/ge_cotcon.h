// What the dimension constructions share: the working tables of segments and arcs, the point
// array of a built drawing and the arrays that receive the broken lines.
#pragma once

#include <cmath>

#include "ba_cot.h"
#include "ge_cmd.h"

// A plane vector of the constructions and the operations they share.
struct GE_INTERNE V_COTE {
    double x, y;
};
GE_INTERNE inline V_COTE operator+(V_COTE a, V_COTE b) { return {a.x + b.x, a.y + b.y}; }
GE_INTERNE inline V_COTE operator-(V_COTE a, V_COTE b) { return {a.x - b.x, a.y - b.y}; }
GE_INTERNE inline V_COTE operator*(double k, V_COTE a) { return {k * a.x, k * a.y}; }
GE_INTERNE inline double scal(V_COTE a, V_COTE b) { return a.x * b.x + a.y * b.y; }
// The first two doubles of p.
GE_INTERNE inline V_COTE vpt(const double* p) { return {p[0], p[1]}; }
// The unit vector at angle a.
GE_INTERNE inline V_COTE dir(double a) { return {std::cos(a), std::sin(a)}; }

// A working table of records of nine doubles from mallocC (segments use the first four, arcs the
// first six); the text service may grow it. Freed when it goes.
struct GE_INTERNE GE_TABLE_COTE {
    double (*t)[9] = nullptr;
    int place = 0;
    int n = 0;
    explicit GE_TABLE_COTE(int nb);
    ~GE_TABLE_COTE();
    GE_TABLE_COTE(const GE_TABLE_COTE&) = delete;
    GE_TABLE_COTE& operator=(const GE_TABLE_COTE&) = delete;
    // Appends a record whose first doubles are v; false when the table is full.
    bool ajoute(const double* v, int nb);
};

// tab_pnt of cot: nb points cleared, nb_pnt set; false (nothing held) when memory runs out.
GE_INTERNE bool alloue_pnt_cote_geo(COTATION* cot, int nb);
// Breaks the working segments and arcs around the text, then copies them into tab_seg and
// tab_arc of cot; 0, or 6 when memory runs out (cot then holds no segment and no arc).
GE_INTERNE int range_traits_cote_geo(COTATION* cot, GE_TABLE_COTE& segs, GE_TABLE_COTE* arcs);
// Arrow kind of an arrow at p: 1 (none) when p lies in the text frame of cot, else kind.
GE_INTERNE int fleche_hors_cadre_geo(const COTATION* cot, int kind, const double* p);
// The last slots of a drawing along a dimension line: the direction f of the first arrow, the
// ends p1 and p2 of the line, the framed-text flag and the arrow size.
GE_INTERNE void range_ligne_cote_geo(COTATION* cot, V_COTE f, V_COTE p1, V_COTE p2);
