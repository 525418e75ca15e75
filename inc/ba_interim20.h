// Profile-buffer services of the contour layer that the toolkit uses: appending an element to
// the buffer table and locating a point against a closed contour of buffer elements.
#pragma once

// Appends the buffer's current record as a new element of that type, layer and colour.
// 0 with *indice set; -1000 when the buffer table is not open, 6 when it is full (or cannot
// take one more record), -9083 / -9085 / -9087 when the type / layer / colour cannot be set.
int ajoute_elt_tam(int type, int couche, int couleur, int* indice);

// Point against the closed contour of the buffer elements premier .. dernier (segments):
// 0 with *position = 1 inside, 0 on an element (within tolC), -1 outside or when the contour's
// free ends differ by tolC or more in x or y. -1 with no position when an element of the range
// cannot be read or is not a segment, or the range is empty.
int point_contour_tam(const double* pt, int premier, int dernier, int* position);
