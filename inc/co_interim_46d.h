// Curve-library service the work planes call, until the curve library gives it (listed in
// doc/interim.md).
#pragma once

// The point, unit tangent, normal and frame (tangent as third row) at end `mode` of element
// `elt` of type `type`, in plane `plan`; 1 done, 0 when no frame can be given.
int frenet_extremite(int plan, int type, int mode, double* pt, double* tangente, double* normale, double* mat,
                     int elt);
