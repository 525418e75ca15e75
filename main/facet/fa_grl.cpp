// Polyhedra cut along a grid of rectangles: each triangle over a cell clipped to it in four
// passes, the pieces fanned into triangles and gathered into the cell's polyhedron.
#include "fa_grl.h"

#include <cmath>
#include <vector>

#include "ba_cal.h"
#include "fa_tri.h"
#include "tk_lis.h"
#include "tk_pg3.h"

namespace {

// Room of the clipping arrays; a triangle clipped by a rectangle has at most 7 points.
constexpr int max_pts = 30;

// Compares with the whole list, not just the last point, and axis by axis. When the list is full
// the point is dropped and the result is still 0.
int ajouter_point_distinct(P3 p, int* n, P3* list)
{
    for (int k = 0; k < *n; k++)
        if (std::fabs(list[k].x - p.x) < tolmC && std::fabs(list[k].y - p.y) < tolmC &&
            std::fabs(list[k].z - p.z) < tolmC)
            return 0;
    if (*n < max_pts - 1) list[(*n)++] = p;  // one place left to close the polygon
    return 0;
}

// One side of the cell: the kept half-plane and segplan's line through q.
struct Passe {
    // 1 for a line y = q.y, 2 for a line x = q.x, as segplan reads it.
    int type;
    int cote;  // 0 y >= q.y, 1 x <= q.x, 2 y <= q.y, 3 x >= q.x
    P3 q;
    // A point exactly on the line is inside. No tolerance is applied here; segplan's codes deal
    // with points that lie just outside.
    bool dedans(const P3& p) const
    {
        switch (cote) {
        case 0: return p.y >= q.y;
        case 1: return p.x <= q.x;
        case 2: return p.y <= q.y;
        default: return p.x >= q.x;
        }
    }
};

// One Sutherland-Hodgman pass over the closed polygon w (n points, the last the first again).
void passe(const Passe& s, const P3* w, const P3* dirs, int n, int* m, P3* out)
{
    *m = 0;
    // segplan reads the normal for type 0 alone, and the passes use types 1 and 2.
    const P3 zero{0, 0, 0};
    for (int e = 0; e + 1 < n; e++) {
        const P3 P = w[e], Q = w[e + 1];
        P3 x;
        int code = 0;
        if (s.dedans(P)) {
            // Adding both ends of each kept edge is harmless, since ajouter_point_distinct refuses
            // a point already listed.
            ajouter_point_distinct(P, m, out);
            if (s.dedans(Q)) {
                ajouter_point_distinct(Q, m, out);
                continue;
            }
            // Leaving the cell: codes 3 and 4 mean that Q is outside by less than tolmC, so Q
            // itself is kept. Code 2 needs nothing, because P is on the line and already listed.
            segplan(s.type, P, Q, dirs[e], s.q, zero, &x, &code);
            if (code == 1) ajouter_point_distinct(x, m, out);
            else if (code == 3 || code == 4) ajouter_point_distinct(Q, m, out);
        } else if (s.dedans(Q)) {
            // Entering the cell: codes 2 and 4 keep P, which is outside by less than tolmC. Q is
            // added last, to keep the order of the polygon.
            segplan(s.type, P, Q, dirs[e], s.q, zero, &x, &code);
            if (code == 1) ajouter_point_distinct(x, m, out);
            else if (code == 2 || code == 4) ajouter_point_distinct(P, m, out);
            ajouter_point_distinct(Q, m, out);
        }
    }
}

// Edge references count from 1 and their sign gives the sense of travel: -3 reads a.e[2] from iv2
// to iv1, with its direction reversed.
P3 signe(int e, P3 d) { return e > 0 ? d : P3{-d.x, -d.y, -d.z}; }
int debut(const PH_LEDGE& a, int e) { return e > 0 ? a.e[e - 1].iv1 : a.e[-e - 1].iv2; }
int fin(const PH_LEDGE& a, int e) { return e > 0 ? a.e[e - 1].iv2 : a.e[-e - 1].iv1; }

// Closed bounds: a box that only touches the cell meets it.
bool rencontre(P3 mn, P3 mx, P3 A, P3 B, P3 C)
{
    // A must be the corner with the smallest x and y, B the one to its right and C the one
    // opposite A.
    return !(B.x < mn.x || mx.x < A.x || C.y < mn.y || mx.y < A.y);
}

// Gathers the pieces of one cell; de and a hold the start and end vertex of each edge. The
// destructor frees all of it, so the early returns need no cleanup.
struct Travail {
    PG3 pts = PG3pg0;
    LI de = Tli0, a = Tli0;
    LLI tris = Tlli0;
    ~Travail()
    {
        PG3pgfree(&pts);
        Tlifree(&de);
        Tlifree(&a);
        Tllifree(&tris);
    }
    int arete(int i, int j) { return Tliappend(i, &de) || Tliappend(j, &a) ? TK_MEMOIRE : 0; }
    int triangle(int e0, int e1, int e2)
    {
        int t[3] = {e0, e1, e2};
        LI l{3, t};
        return Tlliappend(&l, &tris);
    }
};

// The k points of a clipped piece fanned from q0: k - 1 fan edges, k - 2 rim edges, k - 2
// triangles (+fan i, +rim i, -fan i + 1).
int eventail(Travail& w, int k, const P3* q)
{
    // Offsets of this piece in the shared lists. Vertices count from 0, edge references from 1:
    // for k = 4 in empty lists the edges are 0-1, 0-2, 0-3, 1-2, 2-3 and the triangles (1, 4, -2)
    // and (2, 5, -3).
    const int v0 = w.pts.n, e0 = w.de.n;
    for (int i = 0; i < k; i++)
        if (int r = PG3pgappend(q[i], &w.pts)) return r;
    for (int i = 1; i < k; i++)
        if (int r = w.arete(v0, v0 + i)) return r;
    for (int i = 1; i + 1 < k; i++)
        if (int r = w.arete(v0 + i, v0 + i + 1)) return r;
    for (int i = 1; i + 1 < k; i++)
        if (int r = w.triangle(e0 + i, e0 + k - 1 + i, -(e0 + i + 1))) return r;
    return 0;
}

int face_dans_cellule(const PH& ph, const PH_MORE& m, int f, P3 A, P3 B, P3 C, P3 D, Travail& w)
{
    // Reads three edges of the first loop, so the faces must be triangles.
    const LI& b = ph.face[f].l[0];
    const int e0 = b.l[0], e1 = b.l[1], e2 = b.l[2];
    const P3 p0 = ph.lvert.p[debut(ph.ledge, e0)], p1 = ph.lvert.p[fin(ph.ledge, e0)],
             p2 = ph.lvert.p[fin(ph.ledge, e1)];
    const P3 mn = m.fcbxmn.p[f], mx = m.fcbxmx.p[f];
    // A face whose box lies within the cell, borders included, goes in whole and skips the
    // clipping.
    if (!(mn.x < A.x) && !(B.x < mx.x) && !(mn.y < A.y) && !(C.y < mx.y)) {
        const P3 q[3] = {p0, p1, p2};
        return eventail(w, 3, q);
    }
    P3 q[max_pts];
    int k = 0;
    // The stored directions belong to the edges, so signe turns them to the sense in which this
    // face runs through them.
    triangle_rectangle(p0, p1, p2, signe(e0, m.edtv.p[std::abs(e0) - 1]), signe(e1, m.edtv.p[std::abs(e1) - 1]),
                       signe(e2, m.edtv.p[std::abs(e2) - 1]), A, B, C, D, &k, q);
    // Fewer than three points is a face that merely touches the cell: nothing is added and this is
    // no error.
    return k > 2 ? eventail(w, k, q) : 0;
}

int decouper_llph_par_cellule(const LLPH& src, P3 A, P3 B, P3 C, P3 D, PH* out)
{
    // Boxes are tested for the list, the polyhedron and the face in turn, so most distant geometry
    // is rejected before its triangles are read.
    Travail w;
    for (int l = 0; l < src.n; l++) {
        const LPH& lph = src.l[l];
        if (!rencontre(lph.pmn, lph.pmx, A, B, C)) continue;
        for (int p = 0; p < lph.n; p++) {
            const PH& ph = lph.ph[p];
            const PH_MORE& m = lph.phm[p];
            if (!rencontre(m.phbxmn, m.phbxmx, A, B, C)) continue;
            for (int f = 0; f < ph.nface; f++)
                if (rencontre(m.fcbxmn.p[f], m.fcbxmx.p[f], A, B, C))
                    if (int r = face_dans_cellule(ph, m, f, A, B, C, D, w)) return r;
        }
    }
    // An empty cell leaves *out as the caller prepared it.
    if (w.tris.n == 0) return 0;
    PH_LEDGE le = PHledge0;
    if (PHledgealloc(w.de.n, &le)) return TK_MEMOIRE;
    for (int e = 0; e < w.de.n; e++) le.e[e] = PH_EDGE{w.de.l[e], w.a.l[e]};
    LPH un;
    PHlphinit(&un);
    int r = diviser_en_lph(1, le, w.pts, w.tris, &un);
    // Just the first polyhedron of the division is kept, and it is duplicated because un is freed
    // next.
    if (!r && un.n > 0) r = PHphduplic(un.ph[0], out);
    PHlphfree(&un);
    PHledgefree(&le);
    return r;
}

}  // namespace

// Codes: 0 no meeting, 1 a crossing inside, 2 a on the line, 3 b on the line, 4 both. *out is not
// written for 0 and 4, so a caller must look at the code first.
int segplan(int type, P3 a, P3 b, P3 dir, P3 q, P3 normal, P3* out, int* code)
{
    *code = 0;
    double fa, fb, s;
    switch (type) {
    case 1: fa = a.y - q.y, fb = b.y - q.y, s = dir.y; break;
    case 2: fa = a.x - q.x, fb = b.x - q.x, s = dir.x; break;
    case 0:
        fa = normal.x * (a.x - q.x) + normal.y * (a.y - q.y);
        fb = normal.x * (b.x - q.x) + normal.y * (b.y - q.y);
        s = dir.x * normal.x + dir.y * normal.y;
        break;
    default: return 0;
    }
    const bool za = std::fabs(fa) < tolmC, zb = std::fabs(fb) < tolmC;
    // Goes on when the ends lie on opposite sides or at least one is within tolmC of the line.
    if (!(fa * fb < 0 || za || zb)) return 0;
    if (za) {
        *code = zb ? 4 : 2;
        if (!zb) *out = a;
    } else if (zb) {
        *code = 3;
        *out = b;
    } else if (std::fabs(s) > tolmC) {
        *code = 1;
        // From (0, 3) towards (4, 0), dir is (0.8, -0.6); the line y = 1.5 gives fa = 1.5, t =
        // -2.5 and the point (2, 1.5). The sign of dir cancels out between t and the product.
        const double t = fa / s;
        *out = P3{a.x - dir.x * t, a.y - dir.y * t, a.z - dir.z * t};
        // Rounding could leave the cut point a hair off the line; the exact coordinate makes a
        // later test against the same line count it as inside.
        if (type == 1) out->y = q.y;
        if (type == 2) out->x = q.x;
    }
    return 0;
}

// Entry k of dirs belongs to the segment from out[k] to out[k + 1], so m points come with m - 1
// directions. Segments no longer than tolmC are dropped, which also avoids a division by zero.
int calculer_vec_seg(int n, P3* in, int* m, P3* dirs, P3* out)
{
    out[0] = in[0];
    *m = 1;
    for (int i = 1; i < n; i++) {
        const P3 d{in[i].x - in[i - 1].x, in[i].y - in[i - 1].y, in[i].z - in[i - 1].z};
        const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (l > tolmC) {
            dirs[*m - 1] = P3{d.x / l, d.y / l, d.z / l};
            out[(*m)++] = in[i];
        }
    }
    return 0;
}

// The fourth corner is not read, as A, B and C already fix the four sides. *n stays 0 when nothing
// with an area is left.
int triangle_rectangle(P3 p0, P3 p1, P3 p2, P3 d0, P3 d1, P3 d2, P3 A, P3 B, P3 C, P3, int* n, P3* out)
{
    *n = 0;
    P3 w[max_pts + 1] = {p0, p1, p2, p0}, dirs[max_pts] = {d0, d1, d2}, tmp[max_pts + 1];
    int nw = 4;
    // The sides in order: bottom, right, top, left.
    const Passe passes[4] = {{1, 0, A}, {2, 1, B}, {1, 2, C}, {2, 3, A}};
    for (int k = 0; k < 4; k++) {
        int m = 0;
        passe(passes[k], w, dirs, nw, &m, out);
        if (m <= 2) return 0;
        // Closes the polygon again; ajouter_point_distinct keeps a place free for this.
        out[m] = out[0];
        // Clipping changed the edges, so the next pass needs new directions. nw includes the
        // closing point.
        calculer_vec_seg(m + 1, out, &nw, dirs, tmp);
        if (k < 3) {
            if (nw < 2) return 0;
            for (int i = 0; i < nw; i++) w[i] = tmp[i];
            continue;
        }
        if (nw > 2) {
            // Leaves the closing point out: a clipped square arrives with nw = 5 and goes out with
            // 4 points.
            for (int i = 0; i < nw - 1; i++) out[i] = tmp[i];
            int c = nw - 1;
            if (out[c - 1].x == out[0].x && out[c - 1].y == out[0].y && out[c - 1].z == out[0].z) c--;
            *n = c;
        }
    }
    return 0;
}

// Cell (i, j) goes to dst->l[i].ph[j]. An empty source gives an empty dst without columns, and a
// failure leaves in dst what was built so far. dx and dy must be positive, since the clipping
// takes the first corner as the lowest.
int decouper_llph_par_grille(LLPH src, P3 origin, P3, double dx, double dy, int nx, int ny, LLPH* dst)
{
    *dst = PHllph0;
    if (src.n == 0) return 0;
    // Neighbouring cells read their common corners from the same nodes, so both cut at identical
    // coordinates and no gap opens between them.
    std::vector<P3> noeud((size_t)(nx + 1) * (ny + 1));
    for (int i = 0; i <= nx; i++)
        for (int j = 0; j <= ny; j++) noeud[(size_t)i * (ny + 1) + j] = P3{origin.x + i * dx, origin.y + j * dy, 0};
    auto N = [&](int i, int j) { return noeud[(size_t)i * (ny + 1) + j]; };
    if (int r = PHllphalloc(nx, dst)) return r;
    for (int i = 0; i < nx; i++)
        if (int r = PHlphalloc(ny, &dst->l[i])) return r;
    for (int i = 0; i < nx; i++)
        for (int j = 0; j < ny; j++)
            if (int r = decouper_llph_par_cellule(src, N(i, j), N(i + 1, j), N(i + 1, j + 1), N(i, j + 1),
                                                  &dst->l[i].ph[j]))
                return r;
    return 0;
}
