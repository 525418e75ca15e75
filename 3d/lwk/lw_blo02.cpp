// Box tables of blocks, filled once when the renderer opens.
#include "lw_blo.h"
#include "lw_cmd.h"

// Fills the corner, edge and direction tables of a box by plain assignment; they hold zeros until
// lwk_init_pts_face runs, so it must come before any block conversion.
unsigned char face[6][4];
unsigned char aface[6][4];
unsigned char saret[6][4];
unsigned char aret[12][2];

namespace {

void quatre(unsigned char* t, int a, int b, int c, int d)
{
    t[0] = static_cast<unsigned char>(a), t[1] = static_cast<unsigned char>(b);
    t[2] = static_cast<unsigned char>(c), t[3] = static_cast<unsigned char>(d);
}

void arete(int e, int a, int b)
{
    aret[e][0] = static_cast<unsigned char>(a);
    aret[e][1] = static_cast<unsigned char>(b);
}

}  // namespace

int lwk_init_pts_face(void)
{
    // Edge 2 is stored as 7 to 6 but this loop goes 6 to 7, hence the 0 in third place.
    quatre(face[0], 3, 2, 6, 7), quatre(aface[0], 0, 1, 2, 3), quatre(saret[0], 1, 1, 0, 0);
    quatre(face[1], 1, 0, 4, 5), quatre(aface[1], 4, 5, 6, 7), quatre(saret[1], 0, 1, 1, 0);
    quatre(face[2], 0, 3, 7, 4), quatre(aface[2], 9, 3, 10, 5), quatre(saret[2], 0, 1, 1, 0);
    quatre(face[3], 2, 1, 5, 6), quatre(aface[3], 8, 7, 11, 1), quatre(saret[3], 1, 1, 0, 0);
    // Faces pair up as opposites (0 and 1, 2 and 3, 4 and 5), which bloc_perce relies on to choose
    // its case.
    quatre(face[4], 2, 3, 0, 1), quatre(aface[4], 0, 9, 4, 8), quatre(saret[4], 0, 1, 1, 0);
    quatre(face[5], 7, 6, 5, 4), quatre(aface[5], 2, 11, 6, 10), quatre(saret[5], 1, 1, 0, 0);
    // Reversing a pair here means flipping its flag in both faces that share the edge; their loops
    // cross it in opposite directions.
    arete(0, 3, 2), arete(1, 2, 6), arete(2, 7, 6), arete(3, 3, 7);
    arete(4, 0, 1), arete(5, 0, 4), arete(6, 4, 5), arete(7, 1, 5);
    arete(8, 2, 1), arete(9, 3, 0), arete(10, 7, 4), arete(11, 6, 5);
    return 0;
}
