// Line drawings of the renderer: superposed segments removed from the annex database 2, and the
// visibility of a block's line against its box edges.
#pragma once

// Deletes the redundant superposed segments, and the chords of arcs and circles, of database 2
// (made current); ind_ep is the last element that existed before the drawing. 0.
int lwk_suppress_confondus(double tolerance, int ind_ep);
// 1 when the 2D segment lig (x, y at 0, 1 and 3, 4) of window fen lies on a visible part of
// block indbdd, 0 when not.
int lwk_test_segment_visible(int fen, int indbdd, double* lig);
// 1 when the segment fca2 lies on the line of fca1 and contains it; vec is fca1's direction and
// (a, b) its unit direction.
int lwk_test_deux_segments_confondus(double tolerance, double* fca1, double* fca2, double* vec, double a, double b);
