// Conversions between the 3D and 2D polygons handed to the polygon-list intersections.
#include "po_wei.h"
#include "tk_pg2.h"
#include "tk_pg3.h"

int PG3_pg2(PG3 pg, PG2* res)
{
    *res = PG2pg0;
    if (PG2pgalloc(pg.n, res)) return TK_MEMOIRE;
    for (int i = 0; i < pg.n; i++) res->p[i] = P2{pg.p[i].x, pg.p[i].y};
    res->close = pg.close;
    return 0;
}

int PG2_pg3(PG2 pg, PG3* res, double z)
{
    *res = PG3pg0;
    if (PG3pgalloc(pg.n, res)) return TK_MEMOIRE;
    for (int i = 0; i < pg.n; i++) res->p[i] = P3{pg.p[i].x, pg.p[i].y, z};
    res->close = pg.close;
    return 0;
}
