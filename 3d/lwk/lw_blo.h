// Box tables of a block: corners 0 to 3 round one quadrilateral, corner k + 4 opposite corner
// k. Filled by lwk_init_pts_face; read by the block converter and the sections.
#pragma once

#define LWK_HIDDEN __attribute__((visibility("hidden")))

// Corners of each face in loop order, its edges in loop order, and 1 where an edge runs from
// its first to its second corner along the loop.
LWK_HIDDEN extern unsigned char face[6][4];
LWK_HIDDEN extern unsigned char aface[6][4];
LWK_HIDDEN extern unsigned char saret[6][4];
// First and second corner of each of the 12 box edges.
LWK_HIDDEN extern unsigned char aret[12][2];
