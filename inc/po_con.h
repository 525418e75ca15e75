// 2D contour machining geometry for its callers: the pocketing work areas and the contour offset
// of the element buffer. Until it is written, its bodies are interim (main/us_interim.cpp);
// doc/interim.md lists them.
#pragma once

// The pocketing work table and pocket store, taken at start-up (0 when taken) and freed.
int alloue_trav_poc(void);
int desalloue_trav_poc(void);
int alloue_cree_poc_(void);
int desalloue_cree_poc_(void);

// Offsets the buffer chain first..last by dist to side cote (+1 the left of travel, -1 the
// right), closed when open is 0, and appends the result with the layer and colour of the first
// source; its first and last index in *first2, *last2. Segments only: neighbours meet where
// their offset lines cross. 0, 92 an element that is not a segment, 19 nothing left to offset,
// 6 the buffer full, -9063 a buffer element that cannot be read.
int decalee_contour_eba_tam(int cote, int raccord, int, double dist, double, int open, int first,
                            int last, int* first2, int* last2);
