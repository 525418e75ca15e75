// Machining trace over polyhedra: a machining element drawn through the programming interface,
// vertical lines through points dropped onto triangular faces.
#include "fa_usi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "agc_dia.h"
#include "ba_cal.h"
#include "tk_lis.h"
#include "tk_pg3.h"

// Draws a machining element through agt_trace, and drops vertical lines through path points onto
// the triangular faces of polyhedra. projeter_lpg_sur_llph feeds points one at a time to
// projeter_point, which narrows the search with plan boxes from list entry to polyhedron to face;
// droite_face then does the exact triangle test and computes the height. A hit adds three indices
// to one list and a point to the other, so the two advance in step.
int tracer_usinage3d(double* values, double* pt, double* ps, int mode, int plan, int colour)
{
    bufi[0] = 1;
    bufi[2] = plan;
    // Mode 2 reads nine doubles from values. Any other mode than 1 or 2 draws nothing and still
    // returns 0, with bufi already changed.
    if (mode == 1) {
        AGT_TRACER t{};
        t.pt = pt;
        t.ps = ps;
        agt_trace(-10, colour, t);
    } else if (mode == 2) {
        AGC_ELT e;
        memset(&e, 0, sizeof e);
        memcpy(e.fca, values, 9 * sizeof(double));
        AGT_TRACER t{};
        t.elt = &e;
        agt_trace(2, colour, t);
    }
    return 0;
}

namespace {

int signe_tol(double c)
{
    if (c > tolmC)
        return 1;
    if (c < -tolmC)
        return -1;
    return 0;
}

// Twice the signed area of the triangle a, b, (x, y): a = (0,0), b = (2,0) and the point (1,1)
// give 1 + 1 = 2, positive on the left of a to b.
double cross_xy(P3 a, P3 b, double x, double y) { return (a.x - x) * (b.y - y) - (a.y - y) * (b.x - x); }

// Three equal signs (all zero included), or one zero between two equal ones; two zeros mean a
// vertex and are outside.
bool dans_face(int s0, int s1, int s2)
{
    if (s0 == s1 && s1 == s2)
        return true;
    const int zeros = (s0 == 0) + (s1 == 0) + (s2 == 0);
    if (zeros != 1)
        return false;
    // Signs 1, 0, 1 add up to 2: the point is on an edge. Signs 1, 0, -1 add up to 0: it is on the
    // extension of an edge, outside.
    return s0 + s1 + s2 == 2 || s0 + s1 + s2 == -2;
}

bool dans_boite(P3 mn, P3 mx, double x, double y) { return x >= mn.x && x <= mx.x && y >= mn.y && y <= mx.y; }

}  // namespace

int droite_face(LLPH* llph, int k, int l, int m, double, double, double x, double y, double* z1, double* z2)
{
    const PH& ph = llph->l[k].ph[l];
    const PH_MORE& more = llph->l[k].phm[l];
    const P3 n = more.fcnv.p[m];
    // Face normals are turned upwards: a vertical face has n.z about 0.
    if (n.z <= tolmC)
        return 0;
    const LI& boucle = ph.face[m].l[0];
    // Edge references count from 1 and their sign gives the direction of travel: -3 is edge 2 of
    // the table, walked backwards.
    const PH_EDGE e0 = ph.ledge.e[std::abs(boucle.l[0]) - 1];
    const PH_EDGE e1 = ph.ledge.e[std::abs(boucle.l[1]) - 1];
    // The first edge's sign is not needed: a reversed edge only turns the triangle round, and
    // dans_face accepts both orientations.
    const P3 v0 = ph.lvert.p[e0.iv1], v1 = ph.lvert.p[e0.iv2];
    const P3 v2 = ph.lvert.p[boucle.l[1] > 0 ? e1.iv2 : e1.iv1];
    const int s0 = signe_tol(cross_xy(v0, v1, x, y)), s1 = signe_tol(cross_xy(v1, v2, x, y)),
              s2 = signe_tol(cross_xy(v2, v0, x, y));
    if (!dans_face(s0, s1, s2))
        return 0;
    // The face plane solved for z: with v0 = (0,0,5) and n = (1,0,1), x = 2 gives 5 - 2 = 3.
    const double z = v0.z - ((x - v0.x) * n.x + (y - v0.y) * n.y) / n.z;
    *z1 = std::max(*z1, z);
    *z2 = std::max(*z2, z);
    return 0;
}

namespace {

int note_impact(int k, int l, int m, P3 p, LI* faces, PG3* hits)
{
    for (int v : {k, l, m})
        if (int r = TliappendC(v, faces))
            return r;
    return PG3pgappendC(p, hits);
}

int projeter_point(LLPH& llph, double x, double y, LI* faces, PG3* hits)
{
    for (int k = 0; k < llph.n; k++) {
        const LPH& lph = llph.l[k];
        if (lph.n <= 0 || !dans_boite(lph.pmn, lph.pmx, x, y))
            continue;
        for (int l = 0; l < lph.n; l++) {
            const PH_MORE& more = lph.phm[l];
            if (lph.ph[l].nface <= 0 || !dans_boite(more.phbxmn, more.phbxmx, x, y))
                continue;
            for (int m = 0; m < lph.ph[l].nface; m++) {
                if (!dans_boite(more.fcbxmn.p[m], more.fcbxmx.p[m], x, y))
                    continue;
                // droite_face only raises these values and returns 0 on a miss too, so a z1 still
                // at -infiniC is what tells a miss.
                double z1 = -infiniC, z2 = -infiniC;
                droite_face(&llph, k, l, m, tolmC, tolmC * tolmC, x, y, &z1, &z2);
                if (z1 > -infiniC)
                    if (int r = note_impact(k, l, m, P3{x, y, z1}, faces, hits))
                        return r;
            }
        }
    }
    return 0;
}

}  // namespace

// faces and hits must already have the shape of paths, since they are indexed by the same i and j.
// Hits come in k, l, m order, not by height.
int projeter_lpg_sur_llph(LLPH llph, LPG3 paths, LLLI* faces, LLPG3* hits)
{
    for (int i = 0; i < paths.n; i++)
        for (int j = 0; j < paths.l[i].n; j++) {
            const P3 p = paths.l[i].p[j];
            if (int r = projeter_point(llph, p.x, p.y, &faces->l[i].l[j], &hits->l[i].l[j]))
                return r;
        }
    return 0;
}
