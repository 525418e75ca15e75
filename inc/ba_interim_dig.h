// The point recognition of a pick, in the input monitors not written yet. An interim body,
// declared here until its family's header exists: it recognises what a test scripts.
#pragma once

// A pick at (x, y) in window fen read as a point: 1 with the point, its plane (the active work
// plane when *plane is 0 or less), the elements and modifiers that define it and their count;
// 0 when no point is recognised (*element then names the element picked, 0 for none).
int point_digit(int mode, int filtre, int fen, int limite, double x, double y, double* point, int* plane,
                int* element, int* element2, int* modifier, int* modifier2, int* kind, int* count);

// What the recognition answers (resultat 0: no point) and the arguments of the last call.
struct SCRIPT_POINT_DIGIT {
    int resultat;
    double point[3];
    int plan;  // 0: the plane passed in is kept
    int element, nombre;
    int appels;
    int mode, fenetre, limite, plan_recu;
    double x, y;
};
extern SCRIPT_POINT_DIGIT script_point_digit;
