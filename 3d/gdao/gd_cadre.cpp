// Frames of sheet windows: frames from points and attachment, default attachment, handle zones,
// the rubber band of a handle and the displacement of a handle. No state, nothing drawn.
#include "gd_cadre.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Computes rectangular frames held as three points of three doubles: the minimum corner, the
// maximum corner, then (xmax, ymin). Attachments and handle zones are numbered 1 to 9 by rows from
// ymin upward, 1 at (xmin, ymin) and 9 at (xmax, ymax). For a handle, gd_position_mire_fen_gdao
// finds the zone, gd_calcul_dist_modif_fenetre turns it into a displacement and a case, and
// gd_calcul_fca_fenetre applies them. The case numbers of gd_calcul_cadre_fen_gdao are a separate
// set.
enum { XMIN = 0, YMIN = 1, XMAX = 3, YMAX = 4 };

// Corner 3 = (xmax, ymin).
void coin3(double* c)
{
    c[6] = c[XMAX];
    c[7] = c[YMIN];
}

}  // namespace

// Names the corner that p1 occupies: p1 (10, 10) with p2 (4, 2) gives 9. Equal coordinates count
// as p2 being right or above, so identical points give 1.
int gd_det_mode_attache_defaut(double* p1, double* p2, int* attach)
{
    if (p2[0] < p1[0])
        *attach = p2[1] < p1[1] ? 9 : 3;
    else
        *attach = p2[1] < p1[1] ? 7 : 1;
    return 0;
}

// Rewrites the points so that p1 is the attachment corner and p2 the opposite one: (0, 0) and (10,
// 5) with attachment 3 become (10, 0) and (0, 5). Other than a corner, it returns 0 and leaves the
// points alone.
int gd_det_point_fenetre(int attach, double* p1, double* p2)
{
    const double xm = std::min(p1[0], p2[0]), xp = std::max(p1[0], p2[0]);
    const double ym = std::min(p1[1], p2[1]), yp = std::max(p1[1], p2[1]);
    double x1, y1, x2, y2;
    switch (attach) {
    case 1: x1 = xm, y1 = ym, x2 = xp, y2 = yp; break;
    case 3: x1 = xp, y1 = ym, x2 = xm, y2 = yp; break;
    case 7: x1 = xm, y1 = yp, x2 = xp, y2 = ym; break;
    case 9: x1 = xp, y1 = yp, x2 = xm, y2 = ym; break;
    default: return 0;
    }
    p1[0] = x1, p1[1] = y1, p2[0] = x2, p2[1] = y2;
    return 1;
}

int gd_calcul_cadre_fen_gdao(int cas, double* p1, double* p2, int attach, double larg, double haut, double* c)
{
    double xmin, ymin, xmax, ymax;
    if (cas == 1) {
        xmin = std::min(p1[0], p2[0]), ymin = std::min(p1[1], p2[1]);
        xmax = std::max(p1[0], p2[0]), ymax = std::max(p1[1], p2[1]);
    } else {
        double W = std::fabs(p2[0] - p1[0]), H = std::fabs(p2[1] - p1[1]);
        // On a middle attachment p1 lies halfway along the side, so the distance to p2 is half the
        // size and is doubled. Imposed sizes replace the result afterwards and are not doubled.
        if (attach == 2 || attach == 8 || attach == 5)
            W *= 2;
        if (attach == 4 || attach == 6 || attach == 5)
            H *= 2;
        if (cas == 2)
            H = haut;
        else if (cas == 3)
            W = larg;
        else if (cas == 4)
            W = larg, H = haut;
        // Column and row of the attachment, 0 to 2. Attachment 6 gives column 2 and row 1: with p1
        // (100, 50), W 40 and H 20 the frame runs from (60, 40) to (100, 60).
        const int col = (attach - 1) % 3, lig = (attach - 1) / 3;
        xmin = p1[0] - (col == 0 ? 0 : col == 1 ? W / 2 : W);
        ymin = p1[1] - (lig == 0 ? 0 : lig == 1 ? H / 2 : H);
        xmax = xmin + W;
        ymax = ymin + H;
        // Sizes were taken as absolute values, so a p2 on the wrong side of the attachment would
        // still open a frame. The free dimension is collapsed to zero instead: height in case 3,
        // width in case 2.
        if (cas == 3) {
            if (lig == 0 && p2[1] < ymin)
                ymax = ymin;
            else if (lig == 2 && p2[1] > ymax)
                ymin = ymax;
        } else if (cas == 2) {
            if (col == 0 && p2[0] < xmin)
                xmax = xmin;
            else if (col == 2 && p2[0] > xmax)
                xmin = xmax;
        }
    }
    c[XMIN] = xmin, c[YMIN] = ymin, c[2] = 0;
    c[XMAX] = xmax, c[YMAX] = ymax, c[5] = 0;
    coin3(c);
    c[8] = 0;
    return 0;
}

// Bands of 10 percent along the edges give the outer zones, and points outside the frame fall in
// the nearest band. The centre goes to a side, so 5 is not returned: in a frame of 100 by 50 from
// the origin, (50, 10) has dx 0 and dy 15 and gives 2.
int gd_position_mire_fen_gdao(double* e, double x, double y)
{
    const double W = std::fabs(e[XMAX] - e[XMIN]), H = std::fabs(e[YMAX] - e[YMIN]);
    const int col = x < e[XMIN] + 0.1 * W ? 1 : x < e[XMIN] + 0.9 * W ? 2 : 3;
    const int lig = y < e[YMIN] + 0.1 * H ? 0 : y < e[YMIN] + 0.9 * H ? 3 : 6;
    int zone = col + lig;
    if (zone == 5) {
        const double dx = std::fabs(x - e[XMIN] - 0.5 * W), dy = std::fabs(y - e[YMIN] - 0.5 * H);
        if (dx < dy)
            zone = y < e[YMIN] + 0.5 * H ? 2 : 8;
        else
            zone = x < e[XMIN] + 0.5 * W ? 4 : 6;
    }
    return zone;
}

int gd_calcul_mire_fen_gdao(double* elt_mm, double xref, double yref, double* elt_pix, int* mire, int* choix)
{
    *mire = 227;
    *choix = gd_position_mire_fen_gdao(elt_mm, xref, yref);
    struct Poignee {
        int mire;
        bool sx, sy;
    };
    // Indexed by zone. The swaps bring the grabbed corner or side to elt_pix[3] and elt_pix[4],
    // provided the frame came in as minimum then maximum; zone 9 is already there, zone 1 needs
    // both.
    static const Poignee table[10] = {{227, false, false}, {75, true, true},   {74, true, true},  {75, false, true},
                                      {76, true, true},    {227, false, false}, {76, false, false}, {75, true, false},
                                      {74, false, false},  {75, false, false}};
    const Poignee p = *choix >= 1 && *choix <= 9 ? table[*choix] : table[0];
    *mire = p.mire;
    if (p.sx)
        std::swap(elt_pix[0], elt_pix[3]);
    if (p.sy)
        std::swap(elt_pix[1], elt_pix[4]);
    return 0;
}

// The displacement runs from the grabbed edge to the point, and a side leaves the other axis at 0.
// Zone 6 with xmax 100 and x 120 gives 20, 0 and case 3, so only xmax moves.
int gd_calcul_dist_modif_fenetre(int choix, double* e, double x, double y, double* dist_x, double* dist_y, int* cas)
{
    *cas = 2;
    *dist_x = *dist_y = 0;
    switch (choix) {
    case 1: *cas = 2, *dist_x = x - e[XMIN], *dist_y = y - e[YMIN]; break;
    case 2: *cas = 2, *dist_y = y - e[YMIN]; break;
    case 3: *cas = 4, *dist_x = x - e[XMAX], *dist_y = y - e[YMIN]; break;
    case 4: *cas = 2, *dist_x = x - e[XMIN]; break;
    case 6: *cas = 3, *dist_x = x - e[XMAX]; break;
    case 7: *cas = 5, *dist_x = x - e[XMIN], *dist_y = y - e[YMAX]; break;
    case 8: *cas = 3, *dist_y = y - e[YMAX]; break;
    case 9: *cas = 3, *dist_x = x - e[XMAX], *dist_y = y - e[YMAX]; break;
    default: break;
    }
    return 0;
}

// Case 1 moves the whole frame and cases 2 to 5 move one corner each. An unknown case returns 1
// without moving anything, but the frame is still put in order.
int gd_calcul_fca_fenetre(int cas, double dx, double dy, double* e)
{
    int r = 0;
    switch (cas) {
    case 1: e[XMIN] += dx, e[XMAX] += dx, e[YMIN] += dy, e[YMAX] += dy; break;
    case 2: e[XMIN] += dx, e[YMIN] += dy; break;
    case 3: e[XMAX] += dx, e[YMAX] += dy; break;
    case 4: e[XMAX] += dx, e[YMIN] += dy; break;
    case 5: e[XMIN] += dx, e[YMAX] += dy; break;
    default: r = 1; break;
    }
    // An edge dragged past its opposite changes role: 0 to 100 with xmin moved by 120 becomes 100
    // to 120. Corner 3 is recomputed only after this, as it copies xmax and ymin.
    if (e[XMAX] < e[XMIN])
        std::swap(e[XMIN], e[XMAX]);
    if (e[YMAX] < e[YMIN])
        std::swap(e[YMIN], e[YMAX]);
    coin3(e);
    return r;
}
