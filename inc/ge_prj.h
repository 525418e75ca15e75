// Window projection of points: copying points into another work plane's frame, placing a point
// of one plane at a height of another, towards the reference plane of a view, and lists of poles.
#pragma once

// Points are 3 doubles; weighted poles 4 (x, y, z stored multiplied by w, then w).

// Copies n points from src to dst (dst may be src) and converts them from plan_from into
// plan_to when the planes differ. 1, or 0 with dst untouched when the conversion cannot be set up.
int validite_point(int plan_to, int plan_from, int n, const double* src, double* dst);
// The point on plan_to's normal through src's x and y (read in plan_to's frame) whose height in
// plan_from's frame is src's z: dst gets its x and y in plan_from's frame and src's z; src[2]
// gets its height in plan_to's frame. Same planes: dst = src, src untouched. 1, or 0 on failure
// (no conversion, or the normal parallel to plan_from's plane). src and dst may be one array.
int point_projete(int plan_to, int plan_from, double src[3], double dst[3]);
// The same placement from window plane `plan` towards the reference plane of its view under
// `option` (returned in *plan_ref): dst in the reference plane's frame with src's z. Without a
// reference plane the point is only copied. 1, or 0 when the placement fails.
int point_planref(int option, int plan, double src[3], double dst[3], int* plan_ref);
// Converts n points (weighted 0) or poles (weighted 1) in place from plan_from into plan_to;
// a pole whose |w| is not above tolmC is converted as a plain point. 0, or 117 when the
// conversion cannot be set up.
int projete_liste_points(int plan_to, int plan_from, int weighted, int n, double* pts);
