// Point input of the monitors: picks and typed values into points and their references, the
// plane filter and the window plane. Interim bodies, declared here until their owners' header
// exists.
#pragma once

// A pick at (x, y) of window: 1 with the point, its plane (the window's plane or istate[35] when
// *plane was 0 or less), the references, the picked element's type and in *kind the number of
// elements that make the point.
int point_digit(int mode, int mask, int window, int limit, double x, double y, double pt[3],
                int* plane, int* p0, int* m0, int* p1, int* m1, int* type, int* kind);
// The second element of an intersection; non-zero with *kind 2 when one was found.
int autre_digit(int mode, int mask, int window, int limit, double x, double y, double pt[3],
                int* plane, int* p0, int* m0, int* p1, int* m1, int* type, int* kind);
// A pick or typed values into a point: 1 with its case in *pmode (0 cartesian or free point, 1
// polar, 2 point element, 3 line, 4 circle, 5 intersection, 6 point of one element), 0 when no
// input was made.
int commun_point(int mode, int window, int limit, double x, double y, int count, double* values,
                 double pt[3], int* plane, int* p0, int* m0, int* p1, int* m1, int* pmode,
                 int* kind);
// 1 when the input's plane is accepted, the construction plane fixed on first use; 0 after
// message 117.
int filtre_plan(int pmode, int* pplane, int wplane, int* chosen);
// *plane = the current work plane; 0.
int trouve_plan_fenetre(int* window, int* plane);
// The block modifier of a face, an edge and a kind: face x 100 + kind x 15 + edge.
int encode_modificateur_bloc(int face, int edge, int kind);

// What a test scripts in place of the pick interpretation (null: the interim answer).
typedef int (*DIGIT_SCRIPTE)(int mode, int mask, int window, int limit, double x, double y,
                             double pt[3], int* plane, int* p0, int* m0, int* p1, int* m1,
                             int* type, int* kind);
struct SCRIPT_DIGIT {
    DIGIT_SCRIPTE point_digit;
    DIGIT_SCRIPTE autre_digit;
};
extern SCRIPT_DIGIT script_digit;
