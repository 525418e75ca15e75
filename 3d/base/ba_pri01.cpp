// Drawing primitives of the element display: arcs, circles and ellipses cut into chords by their
// size on the screen, swept paths, rectangles, oblongs, the cutter profile, label texts and the
// construction and dot grids.
#include "ba_trc.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bdd.h"
#include "ge_boi.h"
#include "ge_rbc.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "x11_ini.h"
#include "zvgfx.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Upper bound on the chords of one curve; it also bounds the point buffers of plar and plellipse,
// which hold one point more than there are chords: 3001 points of 24 bytes, 72024 bytes.
constexpr int MAX_CORDES = 3000;

// Chord count and step angle for a sweep seen with pixel radius R and tolerance t (R > t).
int cordes(double R, double t, double sweep, int limite, double* pas)
{
    const double c = 1 - t / R;
    // Half-angle form of acos(1 - t / R). A chord spanning 2p would stray from the arc by exactly
    // t, so a step near p stays well inside the tolerance. With R = 100 and t = 0.5, p is about
    // 0.1, and a full turn gives q = 62.8, hence 62 chords.
    const double p = 2 * std::atan(std::sqrt((1 - c) / (1 + c)));
    const double q = sweep / p;
    // The comparison is made in double before the conversion: for a huge R, p can round to 0 and q
    // become infinite, which must not reach int().
    int n = q >= limite ? limite : int(q);
    // A sweep shorter than one step still gets one chord, so callers can divide by the count.
    if (n <= 0) {
        *pas = sweep;
        return 1;
    }
    *pas = sweep / n;
    return n;
}

double distance_pixels(double x0, double y0, double x1, double y1)
{
    // usertosys gives positions, not lengths, so both points are converted and then subtracted,
    // which cancels the window offset.
    double a = 0, b = 0, c = 0, d = 0;
    usertosys(x0, y0, &a, &b);
    usertosys(x1, y1, &c, &d);
    return std::hypot(c - a, d - b);
}

// Chords between consecutive points, each drawn whole when it meets the frame.
void trace_cordes(const double* p, int n, double* frame)
{
    for (int i = 1; i <= n; i++) {
        double corde[6];
        memcpy(corde, p + 3 * (i - 1), sizeof corde);
        if (elt_int_cadre(frame, 2, corde))
            xline(corde[0], corde[1], corde[3], corde[4]);
    }
}

void ligne(int proj, double x0, double y0, double z0, double x1, double y1, double z1)
{
    double s[6] = {x0, y0, z0, x1, y1, z1};
    if (proj)
        proj_3d(2, s);
    xline(s[0], s[1], s[3], s[4]);
}

// Full circle about c through c moved by r along (ux, uy).
void cercle_autour(int proj, double* frame, int clip, const double* c, double r, double ux, double uy)
{
    // Start and end are the same point; plar in mode 0 turns equal angles into a full turn, so
    // this closes the circle.
    double a[9] = {c[0] + r * ux, c[1] + r * uy, c[2], c[0] + r * ux, c[1] + r * uy, c[2], c[0], c[1], c[2]};
    plar(0, proj, frame, clip, a);
}

int plch_general(int pixels, double x, double y, double w, double h, char* text)
{
    charge_font(sstate[33], sstate[86]);
    inclinaison(0);
    inclinitalic(0);
    text_mirror(0);
    text_fill(1);
    if (pixels)
        taillepix(int(w), int(h));
    else
        tailletot(w, h);
    texte(x, y, text);
    charge_font(sstate[33], "");
    return 1;
}

int trace_caracs_grille(double* frame, int kind, double* piece)
{
    // The ellipse goes with proj 0 because the grid code hands over points that are already
    // projected.
    if (kind == 6)
        return plellipse(0, frame, piece);
    double out[9];
    if (elt_int_cadrev(frame, kind, piece, out) != 1)
        return 0;
    xline(out[0], out[1], out[3], out[4]);
    return 1;
}

}  // namespace

// The array holds start, end and centre in modes 0 and 2. Mode 1 has the centre and a plane matrix
// worked out from its three points. Mode 2 ignores the angle of the end point but still uses its
// z. The result is 0 when mode 1 finds no circle or memory runs out, else 1.
int plar(int mode, int proj, double* frame, int, double* arc)
{
    double p[9];
    memcpy(p, arc, sizeof p);
    double m[9];
    if (mode == 1) {
        if (!affecte_centre_cercle_3d(p, m))
            return 0;
        double inv[9];
        int err = 0;
        // The points move into the plane of the circle, so that the angles and the rotation below
        // need only x and y; m brings the result back.
        mat_moins1(m, inv, &err);
        for (int k = 0; k < 3; k++)
            mat_coo(inv, p + 3 * k, p + 3 * k);
    }
    const double* S = p;
    const double* E = p + 3;
    const double* C = p + 6;
    const double a0 = angle(S[0] - C[0], S[1] - C[1]);
    double sweep = 2 * piC;
    if (mode != 2) {
        const double a1 = angle(E[0] - C[0], E[1] - C[1]);
        // The sweep always runs towards increasing angles. From 350 to 10 degrees it is 360 - 340
        // = 20; equal angles give a full turn.
        sweep = a1 > a0 ? a1 - a0 : 2 * piC - (a0 - a1);
    }
    // The radius is measured before projection, so a tilted arc gets as many chords as one seen
    // face on.
    const double R = distance_pixels(C[0], C[1], S[0], S[1]), t = get_rap_dist_larg();
    // An arc no larger than the tolerance draws nothing and still counts as success. The test also
    // guarantees the R > t that cordes relies on.
    if (!(R > t))
        return 1;
    double pas = 0;
    const int n = cordes(R, t, sweep, MAX_CORDES, &pas);
    double* q = static_cast<double*>(mallocC(24u * unsigned(n + 1)));
    if (!q)
        return 0;
    const double vx = S[0] - C[0], vy = S[1] - C[1];
    // Each point turns the start vector about the centre, so the radius comes from the start alone
    // and the end gives only the angle and z. As z runs linearly from start to end, unequal
    // heights give a helix.
    for (int i = 0; i <= n; i++) {
        const double c = std::cos(i * pas), s = std::sin(i * pas);
        q[3 * i] = C[0] + vx * c - vy * s;
        q[3 * i + 1] = C[1] + vx * s + vy * c;
        q[3 * i + 2] = S[2] + double(i) / n * (E[2] - S[2]);
    }
    // Back to space coordinates first, since the projection below expects them.
    if (mode == 1)
        for (int i = 0; i <= n; i++)
            mat_coo(m, q + 3 * i, q + 3 * i);
    if (proj)
        proj_3d(n + 1, q);
    trace_cordes(q, n, frame);
    freeC(q, 24u * unsigned(n + 1));
    return 1;
}

int plarc(int proj, double* frame, int clip, double* arc) { return plar(0, proj, frame, clip, arc); }
int plarc3pts(int proj, double* frame, int clip, double* arc) { return plar(1, proj, frame, clip, arc); }
int plcercle(int proj, double* frame, int clip, double* arc) { return plar(2, proj, frame, clip, arc); }

int plellipse(int proj, double* frame, double* e)
{
    // e holds the end of the first axis, the end of the second and the centre. The first gives the
    // direction; the second gives only a length and is taken as perpendicular to the first.
    const double* C = e + 6;
    const double phi = angle(e[0] - C[0], e[1] - C[1]);
    const double a = std::hypot(e[0] - C[0], e[1] - C[1]), b = std::hypot(e[3] - C[0], e[4] - C[1]);
    double x0 = 0, y0 = 0, xa = 0, yb = 0;
    usertosys(0, 0, &x0, &y0);
    usertosys(a, b, &xa, &yb);
    const double ex = std::fabs(xa - x0), ey = std::fabs(yb - y0), t = get_rap_dist_larg();
    // Both half axes must exceed the tolerance on screen, so an ellipse seen almost edge on is not
    // drawn at all.
    if (!(ex > t) || !(ey > t))
        return 1;
    double pas = 0;
    // The larger half axis sets the step, which keeps the flattest part of the curve fine enough.
    const int n = cordes(maximum(ex, ey), t, 2 * piC, MAX_CORDES, &pas);
    double* q = static_cast<double*>(mallocC(24u * unsigned(n + 1)));
    if (!q)
        return 0;
    const double cf = std::cos(phi), sf = std::sin(phi);
    for (int i = 0; i <= n; i++) {
        const double th = i * pas;
        q[3 * i] = a * std::cos(th) * cf - b * std::sin(th) * sf + C[0];
        q[3 * i + 1] = a * std::cos(th) * sf + b * std::sin(th) * cf + C[1];
        q[3 * i + 2] = 0;
    }
    if (proj)
        proj_3d(n + 1, q);
    trace_cordes(q, n, frame);
    freeC(q, 24u * unsigned(n + 1));
    return 1;
}

int plsul(int proj, double* frame, int clip, double* sw)
{
    const double* S = sw;
    const double* E = sw + 3;
    // sw holds start, end and, in slot 8, the radius; slots 6 and 7 are not read here. The length
    // d divides below, hence the test on it.
    const double r = sw[8], dx = E[0] - S[0], dy = E[1] - S[1], d = std::hypot(dx, dy);
    if (!(d > tolC))
        return 1;
    sysattribut_tracer_trait(1);
    ligne(proj, S[0], S[1], S[2], E[0], E[1], E[2]);
    sysattribut_tracer_trait(0);
    // Normal to the path, scaled to the radius: from (0,0) to (10,0) with r = 2 it is (0,2),
    // giving sides at y = 2 and y = -2.
    const double nx = -dy / d * r, ny = dx / d * r;
    ligne(proj, S[0] + nx, S[1] + ny, S[2], E[0] + nx, E[1] + ny, E[2]);
    ligne(proj, S[0] - nx, S[1] - ny, S[2], E[0] - nx, E[1] - ny, E[2]);
    cercle_autour(proj, frame, clip, S, r, dx / d, dy / d);
    cercle_autour(proj, frame, clip, E, r, dx / d, dy / d);
    return 1;
}

int plsuc(int proj, double* frame, int clip, double* sw)
{
    const double* S = sw;
    const double* E = sw + 3;
    const double cx = sw[6], cy = sw[7], r = sw[8];
    const double R = std::hypot(S[0] - cx, S[1] - cy);
    if (!(R > tolC))
        return 1;
    sysattribut_tracer_trait(1);
    // Slot 8 is the radius, where plar has the z of the centre; this works because mode 0 reads
    // only the centre's x and y.
    plar(0, proj, frame, clip, sw);
    sysattribut_tracer_trait(0);
    const double Re = std::hypot(E[0] - cx, E[1] - cy);
    const double us[2] = {(S[0] - cx) / R, (S[1] - cy) / R};
    // An end point on the centre has no direction of its own and borrows that of the start,
    // avoiding a division by zero.
    const double ue[2] = {Re > tolmC ? (E[0] - cx) / Re : us[0], Re > tolmC ? (E[1] - cy) / Re : us[1]};
    cercle_autour(proj, frame, clip, S, r, us[0], us[1]);
    cercle_autour(proj, frame, clip, E, r, ue[0], ue[1]);
    for (double rr : {R - r, R + r}) {
        // The inner side vanishes once the radius reaches the centre: R = 10 and r = 3 draw 7 and
        // 13, r = 10 draws only 20.
        if (!(rr > tolC))
            continue;
        double a[9] = {cx + rr * us[0], cy + rr * us[1], S[2], cx + rr * ue[0], cy + rr * ue[1], E[2], cx, cy, S[2]};
        plar(0, proj, frame, clip, a);
    }
    return 1;
}

int plre(double x0, double y0, double x1, double y1, double x2, double y2)
{
    // Points 0 and 1 are opposite corners and 2 lies between them: (0,0), (4,3), (4,0) give (0,3)
    // as the fourth.
    const double x3 = x0 + x1 - x2, y3 = y0 + y1 - y2;
    xline(x0, y0, x2, y2);
    xline(x1, y1, x2, y2);
    xline(x1, y1, x3, y3);
    xline(x0, y0, x3, y3);
    return 1;
}

int plob(double x0, double y0, double x1, double y1, double x2, double y2)
{
    // Same corners as in plre, but sides 2-1 and 3-0 become arcs centred on their midpoints.
    const double x3 = x0 + x1 - x2, y3 = y0 + y1 - y2;
    xline(x0, y0, x2, y2);
    xarc((x2 + x1) / 2, (y2 + y1) / 2, x2, y2, x1, y1);
    xline(x1, y1, x3, y3);
    xarc((x3 + x0) / 2, (y3 + y0) / 2, x3, y3, x0, y0);
    return 1;
}

int plfra(double x, double y, double r, double e, int window)
{
    select_fenetre(window);
    xline(x + r, y, x + r, y + 10 * r);
    xline(x - r, y, x - r, y + 10 * r);
    // y is the height where the corner arcs meet the sides, so the bottom lies at y - e. With r =
    // 5 and e = 1 the flat part runs from x - 4 to x + 4. Without a corner radius the bottom is at
    // y itself.
    if (e > tolC) {
        xarc(x + r - e, y, x + r - e, y - e, x + r, y);
        xarc(x - r + e, y, x - r, y, x - r + e, y - e);
        xline(x + r - e, y - e, x - r + e, y - e);
    } else {
        xline(x + r, y, x - r, y);
    }
    return 1;
}

int plch(double x, double y, double width, double height, char* text)
{
    return plch_general(0, x, y, width, height, text);
}

int plch_pix(double x, double y, int width, int height, char* text)
{
    return plch_general(1, x, y, width, height, text);
}

int trace_grille_quelconque(int proj, double* frame, double* O, int polar, int unbounded, double step1,
                            double step2, int i1, int i2, int j1, int j2)
{
    const int kind = unbounded ? 5 : 2;
    if (!polar) {
        for (int r = i1; r <= i2; r++) {
            double s[6] = {O[0], O[1] + r * step2, O[2], O[0] + (j2 - j1 + 1) * step2, O[1] + r * step2, O[2]};
            if (proj)
                proj_3d(2, s);
            trace_caracs_grille(frame, kind, s);
        }
        for (int f = j1; f <= j2; f++) {
            double s[6] = {O[0] + f * step1, O[1], O[2], O[0] + f * step1, O[1] + (i2 - i1 + 1) * step1, O[2]};
            if (proj)
                proj_3d(2, s);
            trace_caracs_grille(frame, kind, s);
        }
        return 0;
    }
    // Each circle of the polar grid is seen as an ellipse, so the projection is reduced to an axis
    // direction phi and an axis ratio; unprojected, 0 and 1 leave circles.
    double Op[3] = {O[0], O[1], O[2]};
    double phi = 0, rapport = 1;
    if (proj) {
        proj_3d(1, Op);
        double vx[3] = {1, 0, 0}, vy[3] = {0, 1, 0};
        rotproj_3d(1, vx);
        rotproj_3d(1, vy);
        // alpha is the direction in the grid plane whose depth is zero after rotation, the one
        // along which a radius keeps its full length. When the y axis has no depth, it is that
        // direction itself.
        const double alpha = std::fabs(vy[2]) < tolC ? piC / 2 : std::atan(-vx[2] / vy[2]);
        double a[3] = {vx[0], vx[1], 0}, b[3] = {vy[0], vy[1], 0}, c[3];
        // The x and y parts of the rotated unit axes span an area equal to the shortening of the
        // other axis. A plane tilted 60 degrees about x gives 0.5, so a circle of radius 10 gets
        // half axes 10 and 5.
        rapport = vect_3d(a, b, c);
        double u[3] = {std::cos(alpha), std::sin(alpha), 0};
        rotproj_3d(1, u);
        phi = angle(u[0], u[1]);
    }
    const double cf = std::cos(phi), sf = std::sin(phi);
    for (int r = i1; r <= i2; r++) {
        // Index 0 is the first circle, at one step, not the centre.
        const double R = (r + 1) * step1;
        double e[9] = {Op[0] + R * cf, Op[1] + R * sf, 0, Op[0] - R * rapport * sf, Op[1] + R * rapport * cf, 0,
                       Op[0], Op[1], 0};
        trace_caracs_grille(frame, 6, e);
    }
    if (!(step2 > 0))
        return 0;
    // step2 is in degrees here. Unbounded lines cover two opposite directions, so half a turn is
    // enough: 30 degrees gives 6 lines, or 12 rays. tolC keeps rounding from losing the last one.
    const int rayons = int(((unbounded ? 180 : 360) + tolC) / step2);
    const double th = step2 * piC / 180, L = step1 * std::max(std::abs(i1), std::abs(i2));
    for (int k = 0; k < rayons; k++) {
        // The first point is already projected, so only the second goes through proj_3d.
        double s[6] = {Op[0], Op[1], Op[2], O[0] + L * std::cos(k * th), O[1] + L * std::sin(k * th), O[2]};
        if (proj)
            proj_3d(1, s + 3);
        trace_caracs_grille(frame, kind, s);
    }
    return 0;
}

// A step at or below tolC draws nothing: the dots would never end.
int trace_grille(int polar, double step, double ox, double oy, double, double xmin, double ymin, double xmax,
                 double ymax)
{
    if (!(step > tolC))
        return 1;
    sysattribut_tracer(2048, recup_couleur_mire(), 0, 0, 0);
    xorigin(ox, oy);
    if (!polar) {
        // The limits fall on whole steps from the origin: origin 0, step 5 and bounds -23 to 23
        // give -20 to 20. trunc rounds towards the origin, so with the origin outside the bounds a
        // limit can fall up to one step beyond them.
        const double x0 = ox - std::trunc((ox - xmin) / step) * step, y0 = oy - std::trunc((oy - ymin) / step) * step;
        const double x1 = ox + std::trunc((xmax - ox) / step) * step, y1 = oy + std::trunc((ymax - oy) / step) * step;
        xgrille_cart(x0, y0, x1, y1, step, 0);
        return 1;
    }
    // Out to the farthest corner of the bounds, seen from the origin.
    double L = 0;
    for (double x : {xmin, xmax})
        for (double y : {ymin, ymax})
            L = std::max(L, std::hypot(x - ox, y - oy));
    for (double rho = 0; rho < L; rho += step) {
        // The same step serves as a distance between rings and as degrees between dots.
        for (double a = 0; a < 360 + tolC; a += step) {
            // Polled at every dot, because a small step makes a very long loop; an interrupted
            // grid also returns 1.
            if (brkkbd() == 1)
                return 1;
            const double ar = a * piC / 180;
            xpixel(ox + rho * std::cos(ar), oy + rho * std::sin(ar));
        }
    }
    return 1;
}

int trace_grille_cartesienne_quelconque(double* origin, double* v, int nrows, int ncols, int phase1, int phase2)
{
    sysattribut_tracer(2048, recup_couleur_mire(), 0, 0, 0);
    double ox = 0, oy = 0, zx = 0, zy = 0, ax = 0, ay = 0, bx = 0, by = 0;
    usertosys(origin[0], origin[1], &ox, &oy);
    // The image of (0,0) is subtracted from the images of v, which turns the two user vectors into
    // pixel steps.
    usertosys(0, 0, &zx, &zy);
    usertosys(v[0], v[1], &ax, &ay);
    usertosys(v[3], v[4], &bx, &by);
    ax -= zx;
    ay -= zy;
    bx -= zx;
    by -= zy;
    int c = phase1;
    for (int i = 0; i < nrows; i++) {
        // Every row restarts at phase2, while c carries on from row to row. Both phases must be at
        // most 9, as the wrap tests for exactly 10.
        int e = phase2;
        for (int j = 0; j < ncols; j++) {
            // Computed from the indices rather than accumulated, so truncation to pixels does not
            // build up across the grid.
            const int x = int(ox + i * ax + j * bx), y = int(oy + i * ay + j * by);
            syspixel(x, y);
            // Every fifth row or column gets a five-pixel cross, and every tenth is filled to a 3
            // by 3 square below. With phase1 = 3, row 2 has crosses and row 7 squares.
            if (c == 0 || c == 5 || e == 0 || e == 5) {
                syspixel(x, y + 1);
                syspixel(x, y - 1);
                syspixel(x - 1, y);
                syspixel(x + 1, y);
            }
            if (c == 0 || e == 0) {
                syspixel(x + 1, y + 1);
                syspixel(x - 1, y + 1);
                syspixel(x + 1, y - 1);
                syspixel(x - 1, y - 1);
            }
            e = e + 1 == 10 ? 0 : e + 1;
        }
        c = c + 1 == 10 ? 0 : c + 1;
    }
    return 1;
}
