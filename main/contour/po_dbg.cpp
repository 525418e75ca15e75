// Diagnostic dumps of the machining geometry: elements drawn one by one in the graphic windows,
// their values printed on the standard output, a key awaited between them when asked.
#include "po_dbg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "agc_dia.h"
#include "ba_att.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_elr.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "bd_tra.h"
#include "gr_uti.h"

namespace {

// Colour into the drawing state, attributes applied, the element drawn through every window.
void trace_brut(int kind, int mode, double* coords, int colour)
{
    char vide[1] = "";
    istate[IS_ATTR_COULEUR] = colour;
    init_attribut_tracer();
    plelement(kind, 0, mode, coords, vide);
}

// One element of the trajectory or buffer table as the dump reads it.
struct Lu {
    int kind = 0, sens = 0, colour = 0;
    double c[9] = {};
    bool edm = false;
    EDM d{};
};

bool charge(int table, int i, bool own_colour, Lu* e)
{
    if (table == 1) {
        if (!lit_tra(i))
            return false;
        l_fcatra(e->c);
        e->kind = l_typetra(i);
        e->sens = l_senstra();
        if (own_colour)
            e->colour = l_colortra(i);
        e->edm = tes_edm_tra(i) && l_struct_edm_tra(&e->d, i);
        return true;
    }
    if (!lit_tam(i))
        return false;
    l_fcatam(e->c);
    e->kind = l_typetam(i);
    e->sens = l_senstam();
    if (own_colour)
        e->colour = l_colortam(i);
    e->edm = tes_edm_tam(i) && l_struct_edm_tam(&e->d, i);
    return true;
}

void imprime(const Lu& e)
{
    printf("--- type : %d ---\n", e.kind);
    if (e.kind == 3)
        printf("--- sens : %d ---\n", e.sens);
    for (int k = 0; k < 9; k++)
        printf("elt[%d]== %lf\n", k, e.c[k]);
    if (e.edm) {
        printf("-- ordres de depouille nouveau --\n");
        printf("type dep=%d\n", e.d.tydep);
        printf("type ray=%d\n", e.d.tyray);
        printf("ang dep =%lf signe %d\n", e.d.depdeb, e.d.sgn1);
        printf("ang arr =%lf signe %d\n", e.d.depfin, e.d.sgn2);
        printf("ray dep =%lf\n", e.d.valray);
        printf("mar1 %d, mar2 %d, rac1 %d, rac2 %d\n", e.d.mar1, e.d.mar2, e.d.rac1, e.d.rac2);
    }
    printf("-----------\n");
}

// Line from a to b in the plane z = 0, as the element buffer lays a line out.
void ligne_plane(double ax, double ay, double bx, double by, double* c)
{
    const double v[9] = {ax, ay, 0, bx, by, 0, 0, 0, 0};
    memcpy(c, v, sizeof v);
}

}  // namespace

int debugg(int mode, int wait_each, int wait_end, int print, int table, int first, int last, int colour)
{
    int tour = 0;
    for (int i = first; i <= last; i++) {
        Lu e;
        if (!charge(table, i, colour == -1, &e))
            continue;
        int c = colour;
        if (colour == -1) {
            c = e.colour;
        } else if (colour == -2) {
            tour = tour >= 7 ? 1 : tour + 1;
            c = tour + 8;
        }
        trace_brut(e.kind, mode, e.c, c);
        if (print == 1)
            imprime(e);
        if (wait_each == 1)
            xwait();
    }
    if (wait_end == 1)
        xwait();
    return 0;
}

int debugg_elt(int wait, int print, double* coords, int kind, int colour)
{
    double c[9];
    memcpy(c, coords, sizeof c);
    trace_brut(kind, 2, c, colour);
    if (print == 1) {
        printf("--- type : %d ---\n", kind);
        for (int k = 0; k < 9; k++)
            printf("e[%d]== %lf\n", k, c[k]);
        printf("-----------\n");
    }
    if (wait == 1)
        xwait();
    return 0;
}

namespace {

// Polygons of either dimension: the edge from vertex i - 1 to vertex i for i from 1.
template <class PG>
int trace_chaine(int wait_each, int wait_end, int colour, const PG& polygon)
{
    for (int i = 1; i < polygon.n; i++) {
        double c[9];
        ligne_plane(polygon.p[i - 1].x, polygon.p[i - 1].y, polygon.p[i].x, polygon.p[i].y, c);
        debugg_elt(wait_each, 0, c, 2, colour);
    }
    if (wait_end != 0)
        xwait();
    return 0;
}

}  // namespace

int debug_polygone(int wait_each, int wait_end, int colour, PG3 polygon)
{
    return trace_chaine(wait_each, wait_end, colour, polygon);
}

int debug_polygone2(int wait_each, int wait_end, int colour, PG2 polygon)
{
    return trace_chaine(wait_each, wait_end, colour, polygon);
}

int debug_brut(int wait_each, int wait_end, int colour, int count, int* kinds, double* coords)
{
    for (int i = 0; i < count; i++)
        debugg_elt(wait_each, 0, coords + 9 * i, std::abs(kinds[i]), colour);
    if (wait_end != 0)
        xwait();
    return 0;
}

void trace_elt_p(elt_trav e, int window)
{
    if (icol_p == 0)
        return;
    AGC_ELT r;
    memset(&r, 0, sizeof r);
    double* c = r.fca;
    if (e.type == 1) {
        c[0] = e.g[0];
        c[1] = e.g[1];
    } else if (e.type == 2) {
        ligne_plane(e.g[0], e.g[1], e.g[3], e.g[4], c);
    } else if (e.type == 3) {
        // The ends in counter-clockwise order, whichever way the arc runs.
        const double rayon = std::fabs(e.g[2]), a = std::min(e.g[3], e.g[4]), b = std::max(e.g[3], e.g[4]);
        ligne_plane(e.g[0] + rayon * std::cos(a), e.g[1] + rayon * std::sin(a), e.g[0] + rayon * std::cos(b),
                    e.g[1] + rayon * std::sin(b), c);
        c[6] = e.g[0];
        c[7] = e.g[1];
    } else {
        return;
    }
    AGT_TRACER t{};
    t.elt = &r;
    bufi[0] = window;
    agt_trace(e.type, icol_p, t);
}
