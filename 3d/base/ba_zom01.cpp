// Zoom memory of the windows: the last six extents of each window, for stepping back and forth.
#include "ba_trc.h"

#include "ba_sta.h"
#include "zvgfx.h"

#include <utility>

// Layout of memozr[w]: x min of entries 0-5, then their x max, y min and y max.
int memozoom(int fen)
{
    if (fen < 0 || fen >= NB_FENETRES_STATE || !memozi || !memozr)
        return 0;
    double* m = memozr[fen];
    int n = memozi[fen][0], c = memozi[fen][1];
    if (n < 1 || n > 6)
        n = 1;
    if (c < 0 || c >= n)
        c = n - 1;
    for (int g = 0; g < 4; g++) {
        double* e = m + 6 * g;
        for (int i = c, j = n - 1; i < j; i++, j--)
            std::swap(e[i], e[j]);
    }
    int p;
    if (n == 6) {
        for (int g = 0; g < 4; g++)
            for (int i = 0; i < 5; i++)
                m[6 * g + i] = m[6 * g + i + 1];
        p = 5;
    } else {
        p = n;
        memozi[fen][0] = n + 1;
    }
    memozi[fen][1] = p;
    m[p] = get_xut_min(fen);
    m[6 + p] = get_xut_max(fen);
    m[12 + p] = get_yut_min(fen);
    m[18 + p] = get_yut_max(fen);
    return 0;
}
