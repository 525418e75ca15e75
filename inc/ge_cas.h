// Cutting the selected segments and arcs at their mutual intersections.
#pragma once

// Working copy of one element: start, end and, for an arc, centre; type 2 segment, 3 arc, 5
// unlimited line through its two points; the arc's direction flag and the attributes.
struct ELEMENT {
    double tabfca[9];
    int itype, sens, color, couche, plan, trait, groupe, ngda;
};

void l_element(int n, ELEMENT* e);
void e_element(int n, ELEMENT* e);
void c_element(ELEMENT* to, ELEMENT* from);

// The command (function code 30508): 0 when done, 500 to run the selection first.
int casse_segments_arcs(int nofo, int fen);
// Cuts the selection and removes the duplicates it leaves, then compacts the table. 0, or 6
// when the table had no room for a piece: every piece of the run is then deleted and every
// element the run cut is back, so the piece is as it was (compacted).
int casse_seg_arc(void);
// Intersection in space of two elements of types 2, 3, 5 (9 doubles each): the code of the
// planar or spatial service; *nbpt points lie on both (limited types 2 and 3 within their
// ends). -1 when two straight elements do not meet in space, -30003 when an arc is not in the
// other's horizontal plane or a type is not served.
int intersec_3d(int ityp1, int ityp2, double* elt1, double* elt2, double* pres1, double* pres2, int* nbpt);
// 0 when b duplicates a (same ends, in either order for segments; arcs also the same centre).
int supperpose_element(ELEMENT* a, ELEMENT* b);
