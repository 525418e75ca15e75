// Crossings of iso segments, points along boundary polygons, bucket sort of segment ends and
// convex pieces of polygons in the parameter plane.
#include "fa_seg.h"

#include "ba_cal.h"
#include "fa_tri.h"
#include "tk.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Appends one column to the four parallel lists of o, so entry k of the lists describes point k of
// the point array. The first pair is group and segment in the first set, the second pair the same
// in the second set, and a negative value means no such origin.
int origine4(LLI* o, int a, int b, int c, int d)
{
    return Tliappend(a, &o->l[0]) || Tliappend(b, &o->l[1]) || Tliappend(c, &o->l[2]) || Tliappend(d, &o->l[3])
               ? TK_MEMOIRE
               : 0;
}

// A set of the same shape with empty entries.
int forme(const LLLI& s, LLLI* n)
{
    *n = Tllli0;
    if (s.n == 0)
        return 0;
    if (Tlllialloc(s.n, n))
        return TK_MEMOIRE;
    for (int i = 0; i < s.n; i++) {
        n->l[i] = Tlli0;
        if (s.l[i].n && Tllialloc(s.l[i].n, &n->l[i]))
            return TK_MEMOIRE;
        for (int j = 0; j < s.l[i].n; j++)
            n->l[i].l[j] = Tli0;
    }
    return 0;
}

}  // namespace

// Indices are handed out before the points exist: the first pass numbers them from points->n, the
// second appends the polylines in the same order. With 10 points present, polylines of 3 and 2
// points get 10 to 12 and 13 to 14. Changing one loop order alone would break the match.
int llpg_llli(LLPG3 lists, PG3* points, LLLI* out)
{
    *out = Tllli0;
    int next = points->n;
    if (lists.n && Tlllialloc(lists.n, out))
        return TK_MEMOIRE;
    for (int i = 0; i < lists.n; i++) {
        out->l[i] = Tlli0;
        if (lists.l[i].n && Tllialloc(lists.l[i].n, &out->l[i]))
            return TK_MEMOIRE;
        for (int j = 0; j < lists.l[i].n; j++) {
            LI& li = out->l[i].l[j];
            li = Tli0;
            for (int k = 0; k < lists.l[i].l[j].n; k++)
                if (Tliappend(next++, &li))
                    return TK_MEMOIRE;
        }
    }
    for (int i = 0; i < lists.n; i++)
        for (int j = 0; j < lists.l[i].n; j++)
            if (int r = PG3pgconcat(lists.l[i].l[j], points))
                return r;
    return 0;
}

// end picks the first (0) or last (1) point of a segment, which must hold at least one. Ends
// shared by two segments are written twice, so an end point belongs to one segment and its origin
// has just one pair set.
int ajout_extrimite(int end, int which, LLLI* set, LLLI* nouveau, LLI* origine, PG3* in, PG3* out)
{
    for (int i = 0; i < set->n; i++)
        for (int j = 0; j < set->l[i].n; j++) {
            const LI& s = set->l[i].l[j];
            const int p = s.l[end ? s.n - 1 : 0];
            // out->n is read before the append because it is the index the point is about to
            // receive.
            if (Tliappend(out->n, &nouveau->l[i].l[j]))
                return TK_MEMOIRE;
            if (int r = PG3pgappend(in->p[p], out))
                return r;
            if (int r = which == 0 ? origine4(origine, i, j, -1, -1) : origine4(origine, -1, -1, i, j))
                return r;
        }
    return 0;
}

// The first set is taken as segments of constant y, the second as segments of constant x, and only
// their end points are read. The rebuilt lists hold start, crossings, end, hence the two rounds of
// ajout_extrimite around the crossing loop. Crossings stand in the order they were found, not by
// position. s1 and s2 are replaced only on success.
int int_2llpg(LLLI* s1, LLLI* s2, LLI* origine, PG3* in, PG3* out)
{
    *out = PG3pg0;
    LLLI n1 = Tllli0, n2 = Tllli0;
    int r = Tllialloc(4, origine) ? TK_MEMOIRE : 0;
    if (!r)
        for (int k = 0; k < 4; k++)
            origine->l[k] = Tli0;
    if (!r)
        r = forme(*s1, &n1);
    if (!r)
        r = forme(*s2, &n2);
    if (!r)
        r = ajout_extrimite(0, 0, s1, &n1, origine, in, out);
    if (!r)
        r = ajout_extrimite(0, 1, s2, &n2, origine, in, out);
    const double t = tolmC;
    for (int i = 0; i < s1->n && !r; i++)
        for (int j = 0; j < s1->l[i].n && !r; j++) {
            const LI& S = s1->l[i].l[j];
            P3 a = in->p[S.l[0]], b = in->p[S.l[S.n - 1]];
            if (a.x > b.x)
                std::swap(a, b);
            for (int m = 0; m < s2->n && !r; m++)
                for (int q = 0; q < s2->l[m].n && !r; q++) {
                    const LI& T = s2->l[m].l[q];
                    P3 c = in->p[T.l[0]], d = in->p[T.l[T.n - 1]];
                    if (c.y > d.y)
                        std::swap(c, d);
                    // The tolerance widens both ranges, so a segment that just ends on the other
                    // still crosses it. For y = 2 with x from 0 to 10, against x = 4 with y from 0
                    // to 5, the point is (4, 2, 0).
                    if (a.x - t < c.x && c.x < b.x + t && c.y - t < a.y && a.y < d.y + t) {
                        const int k = out->n;
                        r = PG3pgappend({c.x, a.y, 0}, out);
                        if (!r)
                            r = Tliappend(k, &n1.l[i].l[j]) || Tliappend(k, &n2.l[m].l[q]) ? TK_MEMOIRE : 0;
                        if (!r)
                            r = origine4(origine, i, j, m, q);
                    }
                }
        }
    if (!r)
        r = ajout_extrimite(1, 0, s1, &n1, origine, in, out);
    if (!r)
        r = ajout_extrimite(1, 1, s2, &n2, origine, in, out);
    if (r) {
        Tlllifree(&n1);
        Tlllifree(&n2);
        return r;
    }
    Tlllifree(s1);
    Tlllifree(s2);
    *s1 = n1;
    *s2 = n2;
    return 0;
}

// Collects the points still marked in libres that lie near segment a-b, ordered from a to b. A
// point taken has its mark cleared, so one near a corner goes to the first edge that asks for it.
int trier_pts_sur_seg(P3 a, P3 b, PG3 points, LI* libres, LI* out)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    // A segment of no length has no direction, and the division by l below would fail; it takes no
    // points.
    if (l2 < 1e-35)
        return 0;
    const double l = std::sqrt(l2);
    dx /= l, dy /= l;
    const double lim = 100 * tolmC;
    const double x0 = std::min(a.x, b.x) - lim, x1 = std::max(a.x, b.x) + lim;
    const double y0 = std::min(a.y, b.y) - lim, y1 = std::max(a.y, b.y) + lim;
    std::vector<std::pair<double, int>> pris;
    for (int i = 0; i < points.n; i++) {
        if (libres->l[i] == 0)
            continue;
        const P2 q{points.p[i].x, points.p[i].y};
        if (q.x < x0 || q.x > x1 || q.y < y0 || q.y > y1)
            continue;
        if (sqrdist_pt_seg2d(q, {a.x, a.y}, {b.x, b.y}) < lim * lim) {
            // The key is the distance along the segment from a. From (10, 0) to (0, 0), the point
            // (7, 0) gets (7 - 10) * -1 = 3.
            pris.push_back({(q.x - a.x) * dx + (q.y - a.y) * dy, i});
            libres->l[i] = 0;
        }
    }
    std::stable_sort(pris.begin(), pris.end(), [](auto& p, auto& q) { return p.first < q.first; });
    for (auto& p : pris)
        if (Tliappend(p.second, out))
            return TK_MEMOIRE;
    return 0;
}

// Reorders only runs of coincident points, whose distance along the edge cannot separate them, by
// the direction in which their iso segment leaves the point. s1 and s2 must already index into
// points, as int_2llpg leaves them.
int trier_pts_confond(P3 a, P3 b, PG3 points, LLLI s1, LLLI s2, LLI* origine, LI* liste)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dx * dx + dy * dy < tolmC || liste->n < 2)
        return 0;
    const double l = std::sqrt(dx * dx + dy * dy), ex = -dx / l, ey = -dy / l;
    auto cle = [&](int k) {
        double hx = 0, hy = 0;
        if (origine->l[0].l[k] >= 0) {
            const LI& s = s1.l[origine->l[0].l[k]].l[origine->l[1].l[k]];
            hx = s.l[0] == k ? 1 : -1;
        } else if (origine->l[2].l[k] >= 0) {
            const LI& s = s2.l[origine->l[2].l[k]].l[origine->l[3].l[k]];
            hy = s.l[0] == k ? 1 : -1;
        }
        // The cosine between the segment's direction and the edge taken backwards, made negative
        // on one side. On an edge along +x, the start of an s1 segment gives -1, the start of an
        // s2 segment 0 and the end of an s1 segment 1, which is their final order.
        double c = hx * ex + hy * ey;
        if (hx * ey - hy * ex < 0)
            c = -std::fabs(c);
        return c;
    };
    std::vector<int> v(liste->l, liste->l + liste->n);
    for (size_t i = 0; i < v.size();) {
        size_t j = i + 1;
        const P3 p = points.p[v[i]];
        // Compared with the first point of the run, not the previous one, so a chain of close
        // points cannot stretch a run beyond the tolerance.
        while (j < v.size() && std::fabs(points.p[v[j]].x - p.x) < tolmC && std::fabs(points.p[v[j]].y - p.y) < tolmC)
            j++;
        if (j - i > 1)
            std::stable_sort(v.begin() + i, v.begin() + j, [&](int x, int y) { return cle(x) < cle(y); });
        i = j;
    }
    std::copy(v.begin(), v.end(), liste->l);
    return 0;
}

// Walks the polygon and lists vertex, points on the edge, next vertex, and so on, with flag 0 for
// a vertex and 1 for an iso point. With 20 points and a polygon of 3, the vertices are 20, 21 and
// 22.
int trier_pts_sur_pg1(LLLI s1, LLLI s2, PG3 polygon, PG3* points, LLI* origine, LI* indices, LI* flags)
{
    *indices = Tli0;
    *flags = Tli0;
    const int base = points->n;
    LI libres = Tli0;
    // Crossings have both origins set and are left out; only segment ends may be placed on the
    // boundary.
    for (int i = 0; i < base; i++)
        if (Tliappend(origine->l[1].l[i] < 0 || origine->l[3].l[i] < 0 ? 1 : 0, &libres))
            return TK_MEMOIRE;
    int r = 0;
    auto sommet = [&](int k) {
        return Tliappend(base + k, indices) || Tliappend(0, flags) ? TK_MEMOIRE : origine4(origine, -2, -2, -2, -2);
    };
    for (int k = 1; k < polygon.n && !r; k++) {
        if (k == 1)
            r = sommet(0);
        LI sur = Tli0;
        if (!r)
            r = trier_pts_sur_seg(polygon.p[k - 1], polygon.p[k], *points, &libres, &sur);
        if (!r)
            r = trier_pts_confond(polygon.p[k - 1], polygon.p[k], *points, s1, s2, origine, &sur);
        for (int i = 0; i < sur.n && !r; i++)
            r = Tliappend(sur.l[i], indices) || Tliappend(1, flags) ? TK_MEMOIRE : 0;
        Tlifree(&sur);
        if (!r)
            r = sommet(k);
    }
    Tlifree(&libres);
    // The vertices are appended last, in the order sommet numbered them, so that the searches
    // above see iso points only.
    if (!r)
        r = PG3pgconcat(polygon, points);
    return r;
}

// End i of a and end n + i of b belong to segment i, so b needs as many points as a. ordre maps
// rank to end and rang is its inverse.
int trier_segs_sur_plan(int kind, P3 direction, PG3 a, PG3 b, PG3* points, LI* ordre, LI* rang, LI* segment, LI* bas,
                        LI* haut, LD* cles)
{
    const int n = a.n;
    *points = PG3pg0;
    *ordre = *rang = *segment = *bas = *haut = Tli0;
    *cles = Tld0;
    if (PG3pgconcat(a, points) || PG3pgconcat(b, points))
        return TK_MEMOIRE;
    for (int i = 0; i < 2 * n; i++)
        if (Tliappend(i % std::max(n, 1), segment) || Tliappend(i, ordre) || Tliappend(i, rang))
            return TK_MEMOIRE;
    for (int i = 0; i < n; i++)
        if (Tliappend(i, bas) || Tliappend(i, haut))
            return TK_MEMOIRE;
    // The identity order filled in above stands as the result here, as it does when the keys
    // hardly differ, and cles stays empty.
    if (kind < 0 || kind > 2 || n == 0)
        return 0;
    std::vector<double> k(2 * n);
    for (int i = 0; i < 2 * n; i++) {
        const P3 p = points->p[i];
        k[i] = kind == 1 ? p.x : kind == 2 ? p.y : direction.x * p.x + direction.y * p.y;
    }
    const double mn = *std::min_element(k.begin(), k.end()), mx = *std::max_element(k.begin(), k.end());
    if (mx - mn < tolmC)
        return 0;
    // With 99 intervals for 100 buckets, the largest key falls in the last one. For keys from 0 to
    // 198, w is 2, key 7 goes to bucket 3 and key 198 to bucket 99.
    const double w = (mx - mn) / 99;
    std::vector<std::vector<int>> seaux(100);
    for (int i = 0; i < 2 * n; i++) {
        auto& s = seaux[std::min(99, (int)((k[i] - mn) / w))];
        // Inserting before the first larger key keeps each bucket sorted, with equal keys in index
        // order. Buckets follow the keys, so reading them in turn gives the full order.
        auto it = std::find_if(s.begin(), s.end(), [&](int j) { return k[j] > k[i]; });
        s.insert(it, i);
    }
    int r = 0;
    for (auto& s : seaux)
        for (int i : s) {
            ordre->l[r] = i;
            rang->l[i] = r++;
            if (Tldappend(k[i], cles))
                return TK_MEMOIRE;
        }
    for (int l = 0; l < n; l++) {
        // If the ends of a segment have ranks 5 and 2, bas is 2 and haut 5.
        bas->l[l] = std::min(rang->l[l], rang->l[n + l]);
        haut->l[l] = std::max(rang->l[l], rang->l[n + l]);
    }
    return 0;
}

// The polygon repeats its first point at the end, so n points make n - 1 edges and n = 4 is a
// triangle, passed on as it is. It must run counterclockwise, since the reflex test counts left
// turns as convex.
int pg_concave_lpg_convexe(PG3* polygon, LPG3* pieces)
{
    *pieces = PG3lpg0;
    const int n = polygon->n;
    if (n < 4)
        return 1;
    if (n == 4)
        return PG3lpgappend(polygon, pieces);
    PH_LEDGE aretes = PHledge0;
    if (PHledgealloc(n - 1, &aretes))
        return TK_MEMOIRE;
    LI boucle = Tli0;
    int r = 0;
    for (int i = 0; i + 1 < n && !r; i++) {
        aretes.e[i] = {i, i + 1};
        r = Tliappend(i + 1, &boucle) ? TK_MEMOIRE : 0;
    }
    LLI morceaux = Tlli0;
    int fait = 0;
    // The first argument 1 stops the ear cutting once the remaining loop is convex. Diagonals are
    // appended to aretes, which the pieces then refer to.
    if (!r)
        r = trianguler_carreau_complex(1, &boucle, *polygon, &aretes, &morceaux, &fait);
    for (int m = 0; m < morceaux.n && !r; m++) {
        const LI& b = morceaux.l[m];
        PG3 pg = PG3pg0;
        // Edge references count from 1 and their sign gives the direction: -3 is aretes.e[2] run
        // from iv2 to iv1. Taking the start of the first edge, then the end of each edge, gives a
        // closed piece of b.n + 1 points.
        const PH_EDGE e0 = aretes.e[std::abs(b.l[0]) - 1];
        r = PG3pgappend(polygon->p[b.l[0] > 0 ? e0.iv1 : e0.iv2], &pg);
        for (int j = 0; j < b.n && !r; j++) {
            const PH_EDGE e = aretes.e[std::abs(b.l[j]) - 1];
            r = PG3pgappend(polygon->p[b.l[j] > 0 ? e.iv2 : e.iv1], &pg);
        }
        if (!r) {
            pg.close = 1;
            r = PG3lpgappend(&pg, pieces);
        }
        PG3pgfree(&pg);
    }
    Tllifree(&morceaux);
    Tlifree(&boucle);
    PHledgefree(&aretes);
    if (r)
        PG3lpgfree(pieces), *pieces = PG3lpg0;
    return r;
}
