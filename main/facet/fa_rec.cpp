// Polylines split by a rectangle into the pieces over it and the pieces outside, with new ends
// on its border, and polygons located in lists of polygons.
#include "fa_rec.h"

#include <cmath>

#include "ba_cal.h"
#include "fa_limin.h"
#include "tk_lpg.h"
#include "tk_pg3.h"

namespace {

struct Rect {
    double x0, x1, y0, y1;
    bool dedans(const P3& p) const
    {
        // Widened by tolmC on all sides, so a point on the border counts as inside.
        return x0 - tolmC < p.x && p.x < x1 + tolmC && y0 - tolmC < p.y && p.y < y1 + tolmC;
    }
};

// A piece of at least 2 points goes to its list; the piece starts again empty.
int range(PG3* piece, LPG3* liste)
{
    // A single point is no polyline and is dropped without error.
    int r = piece->n >= 2 ? PG3lpgappend(piece, liste) : 0;
    PG3pgfree(piece);
    *piece = PG3pg0;
    return r;
}

// Finished pieces in in and out, pieces still growing in pi and po. The destructor frees all four,
// which is what allows the early returns on error.
struct Morceaux {
    LPG3 in = PG3lpg0, out = PG3lpg0;
    PG3 pi = PG3pg0, po = PG3pg0;
    ~Morceaux()
    {
        PG3lpgfree(&in);
        PG3lpgfree(&out);
        PG3pgfree(&pi);
        PG3pgfree(&po);
    }
};

int decoupe_polyligne(const PG3& pg, const Rect& R, Morceaux& m)
{
    if (pg.n == 0) return 0;
    // The first point decides which piece is opened.
    if (int r = PG3pgappend(pg.p[0], R.dedans(pg.p[0]) ? &m.pi : &m.po)) return r;
    for (int k = 1; k < pg.n; k++) {
        const P3 p = pg.p[k - 1], c = pg.p[k];
        const bool ci = R.dedans(c), pi = R.dedans(p);
        int r = 0;
        if (ci && !pi) {
            // Entering: clip_seg needs its fixed end inside, so it starts from c and pulls p back
            // to the border. That point ends the outside piece and begins the inside one.
            P3 e = p;
            clip_seg(c, &e, R.x0, R.x1, R.y0, R.y1);
            r = PG3pgappend(e, &m.pi);
            if (!r && m.po.n > 0) r = PG3pgappend(e, &m.po) || range(&m.po, &m.out) ? TK_MEMOIRE : 0;
            if (!r) r = PG3pgappend(c, &m.pi);
        } else if (ci) {
            r = PG3pgappend(c, &m.pi);
        } else if (pi) {
            P3 q = c;
            clip_seg(p, &q, R.x0, R.x1, R.y0, R.y1);
            r = PG3pgappend(q, &m.po);
            if (!r && m.pi.n > 0) r = PG3pgappend(q, &m.pi) || range(&m.pi, &m.in) ? TK_MEMOIRE : 0;
            if (!r) r = PG3pgappend(c, &m.po);
        } else {
            P3 e1, e2;
            // Both ends are outside, yet the segment may cross. With a rectangle from 0 to 10,
            // (-5,5)-(15,5) ends the outside piece at (0,5), puts (0,5)-(10,5) inside and starts a
            // new outside piece at (10,5).
            if (decouper_seg_par_rectangle(p, c, P2{R.x0, R.y0}, P2{R.x1, R.y1}, &e1, &e2)) {
                PG3 dans = PG3pg0;
                r = PG3pgappend(e1, &m.po) || range(&m.po, &m.out) || PG3pgappend(e2, &m.po) ||
                            PG3pgappend(e1, &dans) || PG3pgappend(e2, &dans) || range(&dans, &m.in)
                        ? TK_MEMOIRE
                        : 0;
                PG3pgfree(&dans);
            }
            if (!r) r = PG3pgappend(c, &m.po);
        }
        if (r) return r;
    }
    // The pieces still open are closed at the last point. The last piece of a closed polygon is
    // not joined to its first.
    if (int r = range(&m.pi, &m.in)) return r;
    return range(&m.po, &m.out);
}

// Where the segment from a along d (unit) meets a border: t along d.
bool croise(double a, double d, double c, double* t)
{
    // Written as a negation so that a NaN direction is refused as well as a segment parallel to
    // the border.
    if (!(std::fabs(d) > tolmC)) return false;
    *t = (c - a) / d;
    return true;
}

// One coordinate c of b brought into [lo, hi] along a-b, the other coordinate o and z following.
void ramene(double ac, double ao, double az, double* bc, double* bo, double* bz, double lo, double hi)
{
    if (!(*bc > hi || *bc < lo)) return;
    const double n = *bc > hi ? hi : lo, t = n - ac, r = *bc - ac;
    *bc = n;
    // The other coordinates follow in the ratio t / r. From 2 to 12 with hi = 10, t is 8 and r is
    // 10, so another coordinate going from 0 to 5 stops at 4. When r is tiny, only the clipped
    // coordinate moves.
    if (std::fabs(r) > tolmC) {
        *bo = ao + t * (*bo - ao) / r;
        *bz = az + (*bz - az) * t / r;
    }
}

}  // namespace

int clip_seg(P3 a, P3* b, double xmin, double xmax, double ymin, double ymax)
{
    ramene(a.x, a.y, a.z, &b->x, &b->y, &b->z, xmin, xmax);
    // Uses the b already moved in x. With a inside the rectangle, this second move brings b closer
    // to a and cannot push x out again.
    ramene(a.y, a.x, a.z, &b->y, &b->x, &b->z, ymin, ymax);
    return 0;
}

int decouper_seg_par_rectangle(P3 a, P3 b, P2 min, P2 max, P3* first, P3* second)
{
    const double lx = std::fmin(a.x, b.x), hx = std::fmax(a.x, b.x), ly = std::fmin(a.y, b.y), hy = std::fmax(a.y, b.y);
    if (max.x < lx || max.y < ly || hx < min.x || hy < min.y) return 0;
    const double L = std::sqrt(sqrdist_pt_pt(a, b));
    if (L < tolC) return 0;
    const P3 d{(b.x - a.x) / L, (b.y - a.y) / L, (b.z - a.z) / L};
    P3 q[2];
    int n = 0;
    double t;
    // A border is tried only if the segment reaches beyond it, and the crossing must lie within
    // that side.
    if (ly < min.y && croise(a.y, d.y, min.y, &t)) {
        const double x = a.x + d.x * t;
        if (min.x <= x && x <= max.x) q[n++] = P3{x, min.y, a.z + d.z * t};
    }
    if (hx > max.x && croise(a.x, d.x, max.x, &t)) {
        const double y = a.y + d.y * t;
        if (min.y <= y && y <= max.y) q[n++] = P3{max.x, y, a.z + d.z * t};
    }
    if (n < 2 && hy > max.y && croise(a.y, d.y, max.y, &t)) {
        const double x = a.x + d.x * t;
        if (min.x <= x && x <= max.x) q[n++] = P3{x, max.y, a.z + d.z * t};
    }
    if (n == 1 && lx < min.x && croise(a.x, d.x, min.x, &t)) {
        const double y = a.y + d.y * t;
        if (min.y <= y && y <= max.y) q[n++] = P3{min.x, y, a.z + d.z * t};
    }
    if (n != 2) return 0;
    // The borders are tried in a fixed order, so the crossings are sorted here by distance from a;
    // callers rely on first being the nearer one.
    const double d0 = std::hypot(q[0].x - a.x, q[0].y - a.y), d1 = std::hypot(q[1].x - a.x, q[1].y - a.y);
    const int k = d1 < d0 ? 1 : 0;
    *first = q[k];
    *second = q[1 - k];
    return 1;
}

// Changes src: each of its lists is replaced by its outside pieces. dst gets a list only where
// something lies inside, so its positions need not match those of src.
int decouper_llpg_par_rectangle(LLPG3* src, P2 min, P2 max, LLPG3* dst)
{
    *dst = PG3llpg0;
    const Rect R{min.x, max.x, min.y, max.y};
    for (int i = 0; i < src->n; i++) {
        Morceaux m;
        LPG3& l = src->l[i];
        for (int k = 0; k < l.n; k++)
            if (int r = decoupe_polyligne(l.l[k], R, m)) return r;
        // A copy is needed because m frees its own lists at the end of the turn. It is made before
        // l is freed, so a failed copy leaves l as it was.
        LPG3 dehors = PG3lpg0;
        if (m.out.n > 0)
            if (int r = PG3lpgduplic(&m.out, &dehors)) return r;
        PG3lpgfree(&l);
        l = dehors;
        if (m.in.n > 0)
            if (int r = PG3llpgappend(&m.in, dst)) return r;
    }
    return 0;
}

// Returns 1 with the position of the first polygon for which dans holds, 0 if there is none, or
// the code of a failed indexe.
int pginlpg(PG3* pg, LPG3* list, int mode, int* index)
{
    *index = 0;
    if (list->n == 0) return 0;
    Index a;
    // The polygon sought is indexed once for the whole search, each candidate only when its turn
    // comes.
    int r = indexe(*pg, &a);
    for (int i = 0; i < list->n && !r; i++) {
        Index b;
        r = indexe(list->l[i], &b);
        const bool tient = !r && dans(a, b, mode);
        libere_index(&b);
        if (tient) {
            *index = i;
            // Also ends the loop, whose condition requires r to be 0.
            r = 1;
        }
    }
    libere_index(&a);
    return r;
}
