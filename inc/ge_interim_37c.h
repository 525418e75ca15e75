// Services of neighbouring families that the rectangle and polygon commands call, declared here
// until their own headers are there.
#pragma once

// The point src of window plane plan placed on the reference plane of its view (*plan_ref);
// 1, or 0 when the placement fails.
int point_planref(int option, int plan, double src[3], double dst[3], int* plan_ref);
// The point list of the profile of elt (or of the outline element elt) in plane plan; 1 with *n
// points in *pts (the caller frees 24 *n bytes with freeC), or 0.
int decompositionprofil(int by_deviation, int elt, int plan, double tol, int* n, double** pts);
