// Boundaries and iso-polylines of limited patches: zones hatched in the parameter plane, the
// hatch segments and the zone contours carried onto the patch.
#include "fa_iso.h"

#include "ba_cal.h"
#include "bd_pla.h"
#include "fa_hac.h"
#include "fa_lim.h"
#include "fa_pde.h"
#include "su_cal_f.h"
#include "tk.h"

#include <algorithm>
#include <cmath>

namespace {

// The patch point at (u, v) at order 0, projected when asked.
int point_uv(const CARREAU& c, double u, double v, int project, P3* p)
{
    double P[3], d[3];
    if (int r = point_derivees_carreau(0, c, u, v, P, d, d, d, d, d))
        return r;
    if (project)
        proj_3d(1, P);
    *p = {P[0], P[1], P[2]};
    return 0;
}

// The surface library's point: 1 when done.
int point_bord(const CARREAU& c, double u, double v, PG3* pl)
{
    double P[3];
    const int r = point_carreau(c, u, v, P);
    // point_carreau answers 1 for success, so its 0 is turned into FA_POINT_NUL: the callers here
    // read 0 as done and would go on without a point.
    if (r != 1)
        return r == 0 ? FA_POINT_NUL : r;
    return PG3pgappend({P[0], P[1], P[2]}, pl);
}

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

// An empty polyline is dropped rather than listed. bords goes on appending to pl after this call,
// so it must come back empty.
int ajoute_vide(PG3* pl, LPG3* l)
{
    int r = pl->n ? PG3lpgappend(pl, l) : 0;
    PG3pgfree(pl);
    return r;
}

// The zone contours as boundary pieces, the first pieces of a patch with fewer than four
// contours cut short so that it still has several.
int bords(const CARREAU& c, LLPG3 zones, double step_u, double step_v, LPG3* boundary)
{
    // Number of extra cuts allowed: one contour gives 3, four or more give none. On the unit
    // square with both steps at 1, each side adds one point and the pieces are p0-p1, p1-p2 and
    // p2-p3-p4.
    int reste = 4;
    for (int z = 0; z < zones.n; z++)
        reste -= zones.l[z].n;
    PG3 pl = PG3pg0;
    int r = 0;
    for (int z = 0; z < zones.n && !r; z++)
        for (int k = 0; k < zones.l[z].n && !r; k++) {
            const PG3& p = zones.l[z].l[k];
            for (int l = 1; l < p.n && !r; l++) {
                const double du = p.p[l].x - p.p[l - 1].x, dv = p.p[l].y - p.p[l - 1].y;
                // m counts both ends, but the loop writes m - 1 points because the end is also the
                // start of the next segment; the last segment adds its own end. With du = 1, dv =
                // 0 and step_u = 0.1, m is 10 and the spacing 1/9.
                const int m = std::max(2, (int)(std::fabs(du) / step_u + std::fabs(dv) / step_v));
                for (int i = 0; i < m - 1 && !r; i++)
                    r = point_bord(c, p.p[l - 1].x + i * du / (m - 1), p.p[l - 1].y + i * dv / (m - 1), &pl);
                if (!r && l == p.n - 1)
                    r = point_bord(c, p.p[l].x, p.p[l].y, &pl);
                if (!r && reste > 0 && pl.n == 2) {
                    // Copied out before ajoute_vide frees the points; the next piece starts on it,
                    // so the pieces stay joined.
                    const P3 dernier = pl.p[1];
                    r = ajoute_vide(&pl, boundary);
                    if (!r)
                        r = PG3pgappend(dernier, &pl);
                    reste--;
                }
            }
            if (!r)
                r = ajoute_vide(&pl, boundary);
        }
    PG3pgfree(&pl);
    return r;
}

// Every zone hatched at angle, its lines gathered.
int hachure_zones(LLPG3 zones, double pas, double angle, LLPG3* toutes)
{
    PG3 pos = PG3pg0;
    int r = PG3pgappend({0, 0, 0}, &pos);
    // The hatch pitch travels only in this second point.
    if (!r)
        r = PG3pgappend({pas, pas, pas}, &pos);
    for (int z = 0; z < zones.n && !r; z++) {
        LPG3 paths = PG3lpg0;
        LLPG3 lines = PG3llpg0;
        r = hachurer_lpg(pos, zones.l[z], 1, angle, 0, 0, 1, &paths, &lines);
        for (int k = 0; k < lines.n && !r; k++)
            r = PG3llpgappend(&lines.l[k], toutes);
        PG3llpgfree(&lines);
        PG3lpgfree(&paths);
    }
    PG3pgfree(&pos);
    return r;
}

}  // namespace

// The direction needing more points sets n, and step must not be zero. From u = 0 to 1 with step
// 0.25, n is 4 and the points fall at 0, 1/3, 2/3 and 1. out gains a line only if every point
// evaluates.
int tiso_pg3d(CARREAU c, double us, double vs, double ue, double ve, int project, double step, LPG3* out)
{
    const int nu = std::abs((int)((ue - us) / step)), nv = std::abs((int)((ve - vs) / step));
    const int n = std::max({nu, nv, 2});
    const double du = (ue - us) / (n - 1), dv = (ve - vs) / (n - 1);
    PG3 pl = PG3pg0;
    double u = us, v = vs;
    int r = 0;
    for (int i = 0; i < n && !r; i++) {
        // Adding du repeatedly can land just past 1, so each value is brought back before it is
        // evaluated.
        u = clamp01(u);
        v = clamp01(v);
        P3 p;
        r = point_uv(c, u, v, project, &p);
        if (!r)
            r = PG3pgappend(p, &pl);
        u += du;
        v += dv;
    }
    if (!r)
        r = PG3lpgappend(&pl, out);
    PG3pgfree(&pl);
    return r;
}

// A failing segment abandons the rest of its list.
int llpgiso_lpg3d(CARREAU c, LLPG3 segments, int project, double step, LPG3* out)
{
    for (int k = 0; k < segments.n; k++)
        for (int i = 0; i < segments.l[k].n; i++) {
            const PG3& s = segments.l[k].l[i];
            if (s.n > 1 && tiso_pg3d(c, s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y, project, step, out))
                break;
        }
    return 0;
}

int lpgcliso_lpg3d(CARREAU c, LPG3 segments, int project, double step_a, double step_b, LPG3* out)
{
    for (int i = 0; i < segments.n; i++) {
        const PG3& s = segments.l[i];
        if (s.n < 2)
            continue;
        // A first z below tolmC marks a segment stored as (v, u), which is swapped back. (0.3, 0,
        // 0) to (0.3, 1, 0) thus runs along v = 0.3 from u = 0 to u = 1.
        const int r = s.p[0].z < tolmC ? tiso_pg3d(c, s.p[0].y, s.p[0].x, s.p[1].y, s.p[1].x, project, step_a, out)
                                       : tiso_pg3d(c, s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y, project, step_b, out);
        if (r)
            break;
    }
    return 0;
}

int lpgclim_lpg3d(CARREAU c, LPG3 polygons, int project, LPG3* out)
{
    int r = 0;
    for (int k = 0; k < polygons.n && !r; k++) {
        PG3 pl = PG3pg0;
        for (int i = 0; i < polygons.l[k].n && !r; i++) {
            // Being a reference, q clamps the polygon's stored points themselves. Only the
            // vertices are carried over; nothing is added between them as bords does.
            P3& q = polygons.l[k].p[i];
            q.x = clamp01(q.x);
            q.y = clamp01(q.y);
            P3 p;
            r = point_uv(c, q.x, q.y, project, &p);
            if (!r)
                r = PG3pgappend(p, &pl);
        }
        if (!r)
            r = PG3lpgappend(&pl, out);
        PG3pgfree(&pl);
    }
    return r;
}

int carreau_lim_pg(CARREAU c, double pitch_v, double step_u, double pitch_u, double step_v, LPG3* lines_v,
                   LPG3* lines_u, LPG3* boundary)
{
    // Values that are negative or nearly zero become 1, which keeps the divisions below, in
    // tiso_pg3d and in bords away from zero.
    for (double* x : {&pitch_v, &step_u, &pitch_u, &step_v})
        if (*x < tolmC)
            *x = 1.0;
    const int n_v = std::max(2, (int)(1 / pitch_v)), n_u = std::max(2, (int)(1 / pitch_u));
    LLPG3 zones = PG3llpg0, iso_v = PG3llpg0, iso_u = PG3llpg0;
    int r = charger_crblim(c.nbcl, c.adrnbp, c.adrlim, &zones);
    // A patch without any closed contour still gets a zone here, because crblim_lpgcl supplies the
    // unit square.
    if (!r && zones.n > 0) {
        r = hachure_zones(zones, 1.0 / (n_v - 1), piC, &iso_v);
        if (!r)
            r = hachure_zones(zones, 1.0 / (n_u - 1), piC * 0.5, &iso_u);
        // llpgiso_lpg3d answers 0 even after a failed curve, so the boundary is still built in
        // that case.
        if (!r)
            r = llpgiso_lpg3d(c, iso_v, 0, step_u, lines_v);
        if (!r)
            r = llpgiso_lpg3d(c, iso_u, 0, step_v, lines_u);
        if (!r)
            r = bords(c, zones, step_u, step_v, boundary);
    }
    PG3llpgfree(&iso_v);
    PG3llpgfree(&iso_u);
    PG3llpgfree(&zones);
    return r;
}
