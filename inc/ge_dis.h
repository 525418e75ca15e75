// Geometric discontinuities: the repair of a set of plane elements so that they join cleanly.
#pragma once

// elements: n records of 9 doubles (start, end, third point; an arc's centre, counter-clockwise
// from start to end). elemtype: 2 segment, 3 arc, other kinds only tested for length and joined
// by their ends; written 0 for a removed element, 2 for an arc made a segment. elemmodf: written
// for every element, 0 unchanged, 1 changed, 2 a segment end moved onto a tangency point.
// tolerance: the working tolC (0.5 when above 0.5); tolC is restored on every return.
// 1 when done, 0 when memory runs short (the arrays may then hold part of the changes).
int discontinuites_geometriques(double tolerance, double elements[][9], int* elemtype, int* elemmodf,
                                int nbelement);
