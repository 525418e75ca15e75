// Element drawing in 3D: one element given by its type code and geometry drawn in a window,
// projected and clipped as asked, with the holes, tools, swept paths, lamps and camera.
#include "ba_trc.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bdd.h"
#include "ge_boi.h"
#include "ge_rbc.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "zvgfx.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Caps the chords of one circle in cercle_pixels, so a tolerance that is tiny against the radius
// cannot make the loop run away.
constexpr int MAX_CORDES = 32767;

// What every piece of one call shares.
struct Trace {
    // proj asks for model points to be projected, clip for a test against frame. The frame is also
    // read with clip at 0 when segment gets toujours, so type 5 needs a valid frame in both cases.
    int proj, clip;
    double* frame;

    void point(const double* p, void (*marque)(double, double), int code) const
    {
        if (!clip) {
            marque(p[0], p[1]);
            return;
        }
        // The clip routine takes a writable array, so it gets a copy of p. A zero result drops the
        // mark; otherwise the mark goes where out says, not at p.
        double q[3] = {p[0], p[1], p[2]}, out[9];
        if (elt_int_cadrev(frame, code, q, out))
            marque(out[0], out[1]);
    }
    // A segment between two points already in window coordinates.
    void segment(const double* a, const double* b, bool toujours = false, int code = 2) const
    {
        // toujours sends the segment through elt_int_cadrev even when clip is 0. Type 5 relies on
        // this: the ends it draws are those returned in out, not the two points it was given.
        if (!clip && !toujours) {
            xline(a[0], a[1], b[0], b[1]);
            return;
        }
        double s[6] = {a[0], a[1], a[2], b[0], b[1], b[2]}, out[9];
        if (elt_int_cadrev(frame, code, s, out) == 1)
            xline(out[0], out[1], out[3], out[4]);
    }
    // A segment between two model points, projected first when proj.
    void segment_3d(const double* a, const double* b) const
    {
        // The projection overwrites its points, so it works on a copy and the caller's model
        // points can serve again, as the tip does in trou.
        double s[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
        if (proj)
            proj_3d(2, s);
        segment(s, s + 3);
    }
    void arc(const double* c, const double* s, const double* e) const
    {
        // Clipping here only decides whether the arc is drawn at all: out is ignored and the whole
        // arc goes to xarc. The test wants start, end, centre, whereas xarc wants the centre
        // first.
        if (clip) {
            double a[9] = {s[0], s[1], s[2], e[0], e[1], e[2], c[0], c[1], c[2]}, out[9];
            if (elt_int_cadrev(frame, 3, a, out) == 0)
                return;
        }
        xarc(c[0], c[1], s[0], s[1], e[0], e[1]);
    }
    // Circle of centre (cx, cy) through (sx, sy) at height z, chords by the pixel tolerance;
    // with a second height each chord is drawn again there (when projecting).
    void cercle_pixels(double cx, double cy, double sx, double sy, double z, const double* z2) const
    {
        double a = 0, b = 0, c = 0, d = 0;
        usertosys(cx, cy, &a, &b);
        usertosys(sx, sy, &c, &d);
        // Radius and tolerance are compared after usertosys, so the number of chords follows the
        // zoom. A circle no larger than the tolerance is not drawn.
        const double R = std::hypot(c - a, d - b), t = get_rap_dist_larg();
        if (!(R > t))
            return;
        // By the half-angle formula, pas is the angle whose cosine is k = 1 - t / R. With R = 100
        // and t = 1, k is 0.99, pas is about 0.1415 and q about 44.4, giving 44 chords that stray
        // from the circle by about a quarter of t.
        const double k = 1 - t / R;
        double pas = 2 * std::atan(std::sqrt((1 - k) / (1 + k)));
        const double q = 2 * piC / pas;
        // The comparison is made before the conversion to int: with a zero tolerance pas is 0 and
        // q infinite, which must not reach the cast.
        int n = q >= MAX_CORDES ? MAX_CORDES : int(q);
        if (n <= 0) {
            n = 1;
            pas = 2 * piC;
        } else {
            // Cutting q down to a whole number would leave a gap, so the step is widened until n
            // chords make exactly one turn.
            pas = 2 * piC / n;
        }
        // The radius vector is turned by a fixed rotation at each step, so sine and cosine are
        // computed once and each chord starts exactly where the previous one ended.
        const double cs = std::cos(pas), sn = std::sin(pas);
        double vx = sx - cx, vy = sy - cy;
        for (int i = 0; i < n; i++) {
            const double wx = vx * cs - vy * sn, wy = vx * sn + vy * cs;
            const double p0[3] = {cx + vx, cy + vy, z}, p1[3] = {cx + wx, cy + wy, z};
            segment_3d(p0, p1);
            // Without projection the second circle would fall on the first, so it is skipped.
            if (proj && z2) {
                const double h0[3] = {p0[0], p0[1], *z2}, h1[3] = {p1[0], p1[1], *z2};
                segment_3d(h0, h1);
            }
            vx = wx;
            vy = wy;
        }
    }
    // The screen-parallel direction of the view, false when it looks along z.
    bool direction_ecran(double* u) const
    {
        double m1[9], p1[3], m2[9], p2[3], M[9];
        lecture_repere_3d(m1, p1, m2, p2);
        mat_pro(m2, m1, M);
        // When both terms vanish the view looks along z and no direction in the xy plane stands
        // out as the outline. u is then left unset, so callers must test the result before reading
        // it.
        if (std::fabs(M[6]) < tolC && std::fabs(M[7]) < tolC)
            return false;
        return calcul_ang_grand_foyer(M, u) != 0;
    }
};

void projette(int proj, double* p, int n)
{
    if (proj)
        proj_3d(n, p);
}

double direction_lampe(const double* p0, const double* p1)
{
    // Works on window coordinates. The arctangent covers only the right half plane, so pi is added
    // when p1 lies to the left: from (0, 0) to (-1, 1) it gives -pi/4 + pi = 3pi/4. Points that
    // coincide give 10 pi, outside the range of the other results.
    const double dx = p1[0] - p0[0], dy = p1[1] - p0[1];
    if (std::fabs(dx) < tolmC) {
        if (std::fabs(dy) < tolmC)
            return 10 * piC;
        return p0[1] < p1[1] ? piC / 2 : -piC / 2;
    }
    return std::atan(dy / dx) + (p1[0] < p0[0] ? piC : 0);
}

void trou(const Trace& t, double* obj, const double* w, int type)
{
    // w holds the points already projected and obj the model points. The centre is marked before
    // the radius test, so a hole of no radius still shows its mark.
    t.point(w + 6, xpoint, 1);
    const double xc = obj[6], yc = obj[7], zc = obj[8], z0 = obj[2], z1 = obj[5];
    // The radius is taken along x only, so it matches the circle through obj[0], obj[1] only when
    // that point has the same y as the centre.
    const double r = std::fabs(obj[0] - xc);
    if (r < tolC)
        return;
    // Type 8 ends in a cone of 60 degrees half angle with its tip at z0, so the full radius is
    // reached r / tan 60 higher: for r = 10, about 5.77 above z0. The other type is flat at z0.
    const double h = type == 8 ? z0 + r / std::sqrt(3.0) : z0;
    t.cercle_pixels(xc, yc, obj[0], obj[1], h, &zc);
    double u[3];
    if (!t.proj || !t.direction_ecran(u))
        return;
    const double a[3] = {xc, yc, z0}, b[3] = {xc, yc, z1};
    t.segment_3d(a, b);
    // The two outline edges stand at opposite ends of the diameter parallel to the screen, from
    // the foot of the full radius up to zc.
    for (int s : {1, -1}) {
        const double p[3] = {xc + s * r * u[0], yc + s * r * u[1], h}, q[3] = {p[0], p[1], zc};
        t.segment_3d(p, q);
    }
    if (type == 8) {
        const double pointe[3] = {xc, yc, z0};
        const double bords[4][3] = {{xc + r, yc, h}, {xc, yc + r, h}, {xc - r, yc, h}, {xc, yc - r, h}};
        for (const auto& p : bords)
            t.segment_3d(p, pointe);
    }
}

void silhouette(int proj, const double* c, double R, double th, double z, double* g, double* d)
{
    // Gives the two opposite points at angle th on the circle of radius R, projected when asked.
    // Only x and y of c are read; the height comes from z.
    g[0] = c[0] + R * std::cos(th);
    g[1] = c[1] + R * std::sin(th);
    d[0] = c[0] - R * std::cos(th);
    d[1] = c[1] - R * std::sin(th);
    g[2] = d[2] = z;
    projette(proj, g, 1);
    projette(proj, d, 1);
}

// Stepped tool: the last section rises to z0; its values end at 8 + 3 count.
void outil_etage(const Trace& t, double* obj, int count)
{
    const double* P0 = obj;
    const double* P1 = obj + 3;
    // obj holds P0 at the top, P1 at the tip, then one triple per section from index 6: radius,
    // cone angle, height above the tip. With count = 2 there are three sections and the last index
    // read is 14.
    double w[9] = {P1[0], P1[1], P1[2], P0[0], P0[1], P0[2], P0[0], P0[1], P0[2] + obj[8]};
    projette(t.proj, w, 3);
    for (int k = 0; k < 3; k++)
        xpoint(w[3 * k], w[3 * k + 1]);
    // The z axis is taken to the screen, turned a quarter turn there and brought back to the
    // model, which gives the direction whose image is square to the tool's axis. The outline
    // points lie along it. Without projection, or looking along z, nothing is left of it and th is
    // 0.
    double v[3] = {0, 0, 1};
    if (t.proj)
        rotproj_3d(1, v);
    double n[3] = {-v[1], v[0], 0};
    if (t.proj)
        invrotproj_3d(1, n);
    const double th = std::fabs(n[0]) <= tolC && std::fabs(n[1]) <= tolC ? 0 : angle(n[0], n[1]);
    double A = 0, Rp = 0;
    // The outline starts from the projected tip, so a first section with a cone gets its two edges
    // from there.
    double pg[3] = {w[0], w[1], w[2]}, pd[3] = {w[0], w[1], w[2]};
    const double z0 = P0[2], z1 = P1[2];
    const double axe[3] = {P1[0], P1[1], 0};
    for (int k = 0; k <= count; k++) {
        const double Rk = obj[6 + 3 * k], ak = obj[7 + 3 * k];
        // A cone widens from the previous radius Rp to Rk at half angle ak: from 0 to 5 at 45
        // degrees it takes 5 in height. A negligible angle means a flat shoulder with no height,
        // and avoids dividing by a zero tangent.
        const double L = ak > tolC ? (Rk - Rp) / std::tan(ak) : 0;
        const double avant = A;
        bool cone = false;
        if (L > 10 * tolC) {
            A += L;
            cone = true;
        }
        const double z = z1 + A;
        if (z > z0) {
            // The cone would pass the top z0, so it is cut there and the tool ends. With the tip
            // at 0, z0 = 3, Rp = 0 and 45 degrees, the cut circle has radius 3. If the previous
            // section had already reached z0 or beyond, R does not exceed Rp and nothing is added.
            const double R = Rp + std::tan(ak) * (z0 - (z1 + avant));
            if (R - Rp < tolC)
                return;
            double c[9] = {P1[0] + R, P1[1], z0, P1[0] + R, P1[1], z0, P1[0], P1[1], z0};
            plcercle(t.proj, t.frame, t.clip, c);
            double g[3], d[3];
            silhouette(t.proj, axe, R, th, z0, g, d);
            t.segment(pg, g);
            t.segment(pd, d);
            return;
        }
        double bas[9] = {P0[0] + Rk, P1[1], z, P0[0] + Rk, P1[1], z, P1[0], P1[1], z};
        plcercle(t.proj, t.frame, t.clip, bas);
        double bg[3], bd[3];
        silhouette(t.proj, axe, Rk, th, z, bg, bd);
        double haut_z;
        if (k < count) {
            // The end height of section k is stored in the triple of section k + 1; the last
            // section has no such triple and stops at z0.
            A = obj[11 + 3 * k];
            haut_z = z1 + A;
        } else {
            haut_z = z0;
        }
        Rp = Rk;
        double haut[9] = {P0[0] + Rk, P1[1], haut_z, P0[0] + Rk, P1[1], haut_z, P1[0], P1[1], haut_z};
        plcercle(t.proj, t.frame, t.clip, haut);
        double hg[3], hd[3];
        silhouette(t.proj, axe, Rk, th, haut_z, hg, hd);
        t.segment(bg, hg);
        t.segment(bd, hd);
        // Joins the previous top to this base, as cone edges or as a shoulder. A first section
        // without a cone is left out, since its previous points are the tip itself.
        if (cone || k > 0) {
            t.segment(pg, bg);
            t.segment(pd, bd);
        }
        memcpy(pg, hg, sizeof pg);
        memcpy(pd, hd, sizeof pd);
    }
}

void lampe_lointaine(const double* w, int window)
{
    xsymbole(205, w[0], w[1], 0);
    double u[3];
    vect_norme_3d(w, w + 3, u);
    // The shaft is scaled to a tenth of the window's width, so it keeps its size on screen at any
    // zoom. Only x and y of the direction are used, so it shortens as the direction turns towards
    // the viewer.
    const double L = (get_xut_max(window) - get_xut_min(window)) / 10;
    const double E[2] = {w[0] + L * u[0], w[1] + L * u[1]};
    xline(w[0], w[1], E[0], E[1]);
    xfleche(E[0], E[1], u[0], u[1], 1.0, 1, 0);
}

void cible_camera(const double* w)
{
    const double* P0 = w;
    const double* P1 = w + 3;
    const double d = std::hypot(P0[0] - P1[0], P0[1] - P1[1]);
    double a;
    // a is the direction from P1 to P0, and the field of view opens around it from P1. RS_FOCALE
    // is a full angle in degrees: 60 gives b = pi/6 on each side.
    if (std::fabs(P0[0] - P1[0]) < tolmC)
        a = P0[1] > P1[1] ? piC / 2 : -piC / 2;
    else
        a = std::atan((P0[1] - P1[1]) / (P0[0] - P1[0])) + (P0[0] < P1[0] ? piC : 0);
    const double b = rstate[RS_FOCALE] / 2 * piC / 180, m = rstate[RS_CLIP_PROCHE];
    xline(P0[0], P0[1], P1[0], P1[1]);
    xline(P1[0], P1[1], P1[0] + d * std::cos(a + b), P1[1] + d * std::sin(a + b));
    xline(P1[0], P1[1], P1[0] + d * std::cos(a - b), P1[1] + d * std::sin(a - b));
    // The near limit is measured along the two edges, not along the axis, so this line joins the
    // points at distance m on each.
    xline(P1[0] + m * std::cos(a + b), P1[1] + m * std::sin(a + b), P1[0] + m * std::cos(a - b),
          P1[1] + m * std::sin(a - b));
    double u[3];
    vect_norme_3d(P1, P0, u);
    xfleche(P0[0], P0[1], u[0], u[1], 1.0, 1, 0);
}

void outil(const Trace& t, double* obj, int type)
{
    const double xc = obj[6], yc = obj[7], zc = obj[8], z0 = obj[2], z1 = obj[5];
    const double r = std::fabs(obj[0] - xc), e = std::fabs(z1 - z0);
    if (r < tolC)
        return;
    double u[3];
    if (type >= 1001 && type <= 1003) {
        if (!t.proj) {
            double out[9];
            // The symbol is drawn only on a result of -1, so it appears whole or not at all.
            if (!t.clip || elt_int_cadrev(t.frame, 6, obj, out) == -1)
                xpac_man(xc, yc, r);
        } else {
            double c[3] = {xc, yc, z1};
            proj_3d(1, c);
            double cer[9] = {c[0] + r, c[1], 0, c[0] + r, c[1], 0, c[0], c[1], 0}, out[9];
            if (!t.clip || elt_int_cadrev(t.frame, 6, cer, out) == -1) {
                if (!t.direction_ecran(u)) {
                    xpac_man(c[0], c[1], r);
                } else {
                    // The tool's circle is seen as an ellipse. The radius along u is parallel to
                    // the screen and keeps its length r; the one square to it shrinks to m. Seen
                    // edge on, m vanishes and no symbol is drawn.
                    double p[6] = {xc + r * u[0], yc + r * u[1], z1, xc - r * u[1], yc + r * u[0], z1};
                    proj_3d(2, p);
                    const double m = std::hypot(p[3] - c[0], p[4] - c[1]);
                    if (m > tolC && (std::fabs(p[0] - c[0]) > tolmC || std::fabs(p[1] - c[1]) > tolmC))
                        xpac_man_ellipse(c[0], c[1], r, m, angle(p[0] - c[0], p[1] - c[1]));
                }
            }
        }
        if (type == 1002)
            return;
    }
    t.cercle_pixels(xc, yc, obj[0], obj[1], z0, &zc);
    // e is the corner radius. With r = 10 and e = 3 the flat end has radius 7 and gets its own
    // circle at z1; when e reaches r there is no flat left.
    const double ri = r - e;
    if (e > tolC && ri > tolC)
        t.cercle_pixels(xc, yc, xc + ri, obj[1], z1, nullptr);
    if (!t.proj || !t.direction_ecran(u))
        return;
    for (int s : {1, -1}) {
        const double b[3] = {xc + s * r * u[0], yc + s * r * u[1], z0}, h[3] = {b[0], b[1], zc};
        t.segment_3d(b, h);
        if (!(e > tolC))
            continue;
        // Q is the centre of the corner arc, T its lowest point and S the point where it meets the
        // side. With no flat left, Q moves to the axis.
        double q[9] = {ri > tolC ? xc + s * ri * u[0] : xc, ri > tolC ? yc + s * ri * u[1] : yc, z0, 0, 0, z1,
                       b[0], b[1], b[2]};
        q[3] = q[0];
        q[4] = q[1];
        proj_3d(3, q);
        double* Q = q;
        double* T = q + 3;
        double* S = q + 6;
        const double dx = T[0] - Q[0], dy = T[1] - Q[1], l = std::hypot(dx, dy);
        // Projection shortens Q to T but not Q to S, which is parallel to the screen. T is
        // therefore moved back to distance e, so that both ends of the arc lie at the same radius.
        if (l > tolmC) {
            T[0] = Q[0] + dx / l * e;
            T[1] = Q[1] + dy / l * e;
        }
        // The sign of the cross product orders the ends so that the arc turns counterclockwise
        // from start to end, on either side of the tool.
        const double cr = (T[0] - Q[0]) * (S[1] - Q[1]) - (T[1] - Q[1]) * (S[0] - Q[0]);
        if (cr < tolmC)
            t.arc(Q, S, T);
        else
            t.arc(Q, T, S);
    }
}

void copie_points(double* w, const double* obj, int n)
{
    memcpy(w, obj, 3 * sizeof(double) * unsigned(n));
}

}  // namespace

int plelt_3d(int proj, int clip, double* frame, double* obj, char* name, int type, int count, int window, char*,
             int, int)
{
    select_fenetre(window);
    const Trace t{proj, clip, frame};
    double w[12] = {};
    switch (type) {
    case 1:
        copie_points(w, obj, 1);
        projette(proj, w, 1);
        t.point(w, xpoint, 1);
        break;
    case 30:
    case 2020:
    case 2030:
        copie_points(w, obj, 1);
        projette(proj, w, 1);
        t.point(w, type == 30 ? xhexa : type == 2020 ? xaiguille : xciseau, 30);
        break;
    case 2:
    case 1011:
        copie_points(w, obj, 2);
        projette(proj, w, 2);
        t.segment(w, w + 3);
        break;
    case 5:
        copie_points(w, obj, 2);
        projette(proj, w, 2);
        t.segment(w, w + 3, true, 5);
        break;
    case 6:
        // The full circle is an arc whose end equals its start. This writes into the caller's obj,
        // which must therefore have room for nine values.
        memcpy(obj + 3, obj, 3 * sizeof(double));
        [[fallthrough]];
    case 3: {
        const double r = std::hypot(obj[0] - obj[6], obj[1] - obj[7]);
        if ((2 * piC * r) * (2 * piC * r) < tolC * tolC)
            break;
        plar(0, proj, frame, clip, obj);
        break;
    }
    case 4:
    case 40: {
        // count is a number of points for type 4 but of segments, two points each, for type 40.
        // The work is done on a copy because the projection overwrites its points.
        const int n = type == 4 ? count : 2 * count;
        if (n <= 0)
            break;
        double* q = static_cast<double*>(mallocC(24u * unsigned(n)));
        if (!q)
            break;
        memcpy(q, obj, 24u * unsigned(n));
        projette(proj, q, n);
        // The polyline is sent whole, without the test against the frame that each segment of type
        // 40 goes through.
        if (type == 4)
            xpolyline(q, n);
        else
            for (int i = 0; i < count; i++)
                t.segment(q + 6 * i, q + 6 * i + 3);
        freeC(q, 24u * unsigned(n));
        break;
    }
    case 9:
    case 29:
    case 19: {
        copie_points(w, obj, 3);
        // P0 and P1 are opposite corners and P2 lies between them, so the fourth is P0 + P1 - P2:
        // (0, 0), (4, 2) and (4, 0) give (0, 2).
        for (int k = 0; k < 3; k++)
            w[9 + k] = obj[k] + obj[3 + k] - obj[6 + k];
        projette(proj, w, 4);
        const double* P0 = w;
        const double* P1 = w + 3;
        const double* P2 = w + 6;
        const double* P3 = w + 9;
        if (type == 19) {
            t.segment(P0, P2);
            t.segment(P1, P3);
            const double P3u[3] = {obj[0] + obj[3] - obj[6], obj[1] + obj[4] - obj[7], obj[2]};
            // The sides P2-P1 and P3-P0 are replaced by half circles centred on their midpoints.
            // The model points are passed because plar does its own projection.
            double a1[9] = {obj[6], obj[7], obj[8], obj[3], obj[4], obj[5],
                            (obj[6] + obj[3]) / 2, (obj[7] + obj[4]) / 2, obj[8]};
            double a2[9] = {P3u[0], P3u[1], P3u[2], obj[0], obj[1], obj[2],
                            (P3u[0] + obj[0]) / 2, (P3u[1] + obj[1]) / 2, obj[8]};
            for (double* a : {a1, a2}) {
                const double r = std::hypot(a[0] - a[6], a[1] - a[7]);
                if ((2 * piC * r) * (2 * piC * r) < tolC * tolC)
                    break;
                plar(0, proj, frame, clip, a);
            }
            break;
        }
        t.segment(P0, P2);
        t.segment(P2, P1);
        t.segment(P1, P3);
        t.segment(P3, P0);
        if (type == 29 && obj[2] == 0.0) {
            t.segment(P0, P1);
            // This corner takes its x from P0 and its y from P1, so the second diagonal is exact
            // only for a rectangle parallel to the axes.
            double q[3] = {obj[0], obj[4], obj[2]};
            projette(proj, q, 1);
            t.segment(P2, q);
            if (name && name[0])
                plch_pix(obj[0], obj[1], 15, 7, name);
        }
        break;
    }
    case 8:
    case 18:
        copie_points(w, obj, 3);
        projette(proj, w, 3);
        trou(t, obj, w, type);
        break;
    case 38:
        outil_etage(t, obj, count);
        break;
    case 203:
    case 206:
        copie_points(w, obj, 1);
        projette(proj, w, 1);
        xsymbole(type, w[0], w[1], 0);
        break;
    case 204:
        copie_points(w, obj, 2);
        projette(proj, w, 2);
        xsymbole(204, w[0], w[1], direction_lampe(w, w + 3));
        break;
    case 205:
        copie_points(w, obj, 2);
        projette(proj, w, 2);
        lampe_lointaine(w, window);
        break;
    case 207:
        copie_points(w, obj, 2);
        projette(proj, w, 2);
        cible_camera(w);
        break;
    case 1000:
    case 1001:
    case 1002:
    case 1003:
    case 1008:
        outil(t, obj, type);
        break;
    case 1012:
        plsul(proj, frame, clip, obj);
        break;
    case 1013:
        plsuc(proj, frame, clip, obj);
        break;
    default:
        break;
    }
    return 0;
}

int trace_elt(double* obj, char* name, int type, int colour, int window, int, char* text, int flag1, int flag2)
{
    double frame[4];
    cadre_exact_fenetre(window, frame);
    // The colour must be in place before init_attribut_tracer, and it stays in istate after the
    // call. The count passed below is 0, so types 4 and 40 draw nothing through here.
    istate[IS_ATTR_COULEUR] = colour;
    init_attribut_tracer();
    plelt_3d(0, 1, frame, obj, name, type, 0, window, text, flag1, flag2);
    return 0;
}

int plpoly_mat(int proj, double*, double* points, int n, MTXCONV placement, int window)
{
    select_fenetre(window);
    if (n <= 0)
        return 0;
    double* q = static_cast<double*>(mallocC(24u * unsigned(n)));
    if (!q)
        return 0;
    for (int i = 0; i < n; i++) {
        // Each point is turned by the matrix, then shifted by the origin, and projected only
        // afterwards. The results go to a buffer, so the caller's points stay as they were.
        mat_coo(placement.mat, points + 3 * i, q + 3 * i);
        for (int k = 0; k < 3; k++)
            q[3 * i + k] += placement.ori.pt[k];
    }
    projette(proj, q, n);
    xpolyline(q, n);
    freeC(q, 24u * unsigned(n));
    return 0;
}
