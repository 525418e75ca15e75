// Exact pick test of one element: is the cursor within the pick distance of the element, and
// which end or which position along it was picked.
#include "ba_trc.h"

#include "agc.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "bdd.h"
#include "ge_boi.h"
#include "ge_rbc.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "ge_rgn.h"
#include "zvgfx.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Changes the points in place, so callers hand over copies. A proj of 0 leaves them as they are,
// 20 goes through devproj_3d and other values through proj_3d.
void projette(int proj, int n, double* p)
{
    if (proj == 20)
        devproj_3d(n, p);
    else if (proj)
        proj_3d(n, p);
}

// Distance in x and y alone. The z of the points plays no part, which suits points that projette
// has already brought into the cursor's plane.
double dist(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// Packs both ends into the six consecutive doubles that pdistd reads; limite is handed on
// unchanged.
double dseg(const double* pt, const double* a, const double* b, int limite)
{
    double s[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    return pdistd(pt, s, limite);
}

// Position in hundredths of a percent from the start; 0 when both distances are 0.
int position(double d1, double d2)
{
    // Written as !(s > 0) so that a NaN sum also gives 0 instead of reaching the division and the
    // conversion to int.
    const double s = d1 + d2;
    if (!(s > 0))
        return 0;
    // Rounded to a whole percent, then scaled: d1 = 1 and d2 = 3 give 25.5, cut to 25, hence 2500.
    // The result runs from 0 at the start to 10000 at the end.
    return int(d1 / s * 100 + 0.5) * 100;
}

// What the test functions share for one call of recherche_3d. extre and sortie are the caller's
// own variables, not owned here, so writing through them is how a test reports its result.
struct Contexte {
    int proj, mask, triext;
    double pt[3];
    double dmini;
    int* extre;
    int* sortie;
};

// Returns the mode that was really applied: a triext of 1 comes back as 0 when neither end lies
// within three pick distances and a position was stored instead. cadre29 relies on this to tell an
// end number from a position.
int pt_seg(const double* elt, const double* point, double dmini, int triext, int* extre)
{
    // The second end is tested first, so on a segment short enough for both ends to qualify the
    // answer is 2.
    const double d1 = dist(point, elt), d2 = dist(point, elt + 3);
    if (triext == 1) {
        if (d2 < 3 * dmini)
            *extre = 2;
        else if (d1 < 3 * dmini)
            *extre = 1;
        else
            triext = 0;
    } else if (triext == 2) {
        *extre = d1 > d2 ? 2 : 1;
    }
    if (triext == 0)
        *extre = position(d1, d2);
    return triext;
}

void lit_clavier(int* sortie)
{
    // Keys other than 1 and 5 store 0. The scans that poll the keyboard give up when they find a
    // nonzero value here.
    const int k = brkkbd();
    *sortie = k == 1 || k == 5 ? k : 0;
}

// Walks the arc from A to B about C as a chain of chords, projects each chord and stops at the
// first one nearer than dmini. Type 6 is the full circle: B is then ignored and the position is 0.
// inverse says that the caller swapped A and B, so ends and positions are turned back before they
// are stored.
int arc(const Contexte& c, double* p, int type, bool inverse)
{
    double* A = p;
    double* B = p + 3;
    double* C = p + 6;
    const bool cercle = type == 6;
    // In the plane, pdistc gives the distance to the true curve and spares the chord walk on a
    // miss. Under a projection the curve changes shape, so that distance would not apply and the
    // chords decide alone.
    if (!c.proj) {
        double e[9];
        memcpy(e, p, sizeof e);
        if (cercle)
            memcpy(e + 3, e, 3 * sizeof(double));
        if (pdistc(c.pt, e, cercle ? 0 : 1) > c.dmini)
            return 0;
    }
    const double a0 = angle(A[0] - C[0], A[1] - C[1]);
    double sweep = 2 * piC;
    double Bv[3] = {B[0], B[1], B[2]};
    if (cercle) {
        memcpy(Bv, A, sizeof Bv);
    } else {
        // Sweep from A to B in the direction of growing angles. With A at 350 degrees and B at 10,
        // it is 360 - 340 = 20. Equal angles give a full turn, so the sweep is never 0.
        const double b = angle(B[0] - C[0], B[1] - C[1]);
        sweep = b > a0 ? b - a0 : 2 * piC - (a0 - b);
    }
    double cx = 0, cy = 0, ax = 0, ay = 0;
    // The radius is measured after usertosys because the tolerance e is compared with it in those
    // units; the chord count thus follows the displayed size. A radius not above e is not picked.
    usertosys(C[0], C[1], &cx, &cy);
    usertosys(A[0], A[1], &ax, &ay);
    const double r = std::hypot(ax - cx, ay - cy), e = get_rap_dist_larg();
    if (!(r > e))
        return 0;
    // The half-angle formula is acos(k). With e/r = 0.5, k is 0.5 and the step is 60 degrees, six
    // chords for a circle. The gap between chord and arc, r * (1 - cos(pas / 2)), stays below e.
    const double k = 1 - e / r;
    double pas = 2 * std::atan(std::sqrt((1 - k) / (1 + k)));
    const double q = sweep / pas;
    // The cap comes before the conversion, since a very large or infinite quotient does not fit an
    // int.
    int n = q >= 32767 ? 32767 : int(q);
    if (n == 0) {
        n = 1;
        pas = sweep;
    } else {
        // The step is stretched so that n chords end exactly on B: a sweep of 100 degrees with a
        // step of 30 gives n = 3 and a step of 33.3.
        pas = sweep / n;
    }
    // One sine and one cosine serve the whole walk: the vector from the centre is rotated by the
    // same step at each turn.
    const double cs = std::cos(pas), sn = std::sin(pas);
    double vx = A[0] - C[0], vy = A[1] - C[1];
    double prec[3] = {A[0], A[1], A[2]};
    int touche = 0;
    double s0[3], s1[3];
    for (int j = 1; j <= n; j++) {
        const double wx = vx * cs - vy * sn, wy = vx * sn + vy * cs;
        vx = wx;
        vy = wy;
        // z goes linearly from A to B, which lets an arc with ends at different heights be
        // followed; for a circle it stays at A's.
        double fin[3] = {C[0] + vx, C[1] + vy, A[2] + double(j) / n * (Bv[2] - A[2])};
        double seg[6] = {prec[0], prec[1], prec[2], fin[0], fin[1], fin[2]};
        // Saved before projette overwrites seg. Otherwise the next chord would start from a
        // projected point and be projected twice.
        memcpy(prec, fin, sizeof prec);
        projette(c.proj, 2, seg);
        if (dseg(c.pt, seg, seg + 3, 1) < c.dmini) {
            touche = j;
            memcpy(s0, seg, sizeof s0);
            memcpy(s1, seg + 3, sizeof s1);
            break;
        }
    }
    if (!touche)
        return 0;
    if (cercle) {
        *c.extre = 0;
        return 1;
    }
    // Distances to the ends of the touched chord, already projected; they place the cursor within
    // that chord for the position below.
    const double da = dist(c.pt, s0), db = dist(c.pt, s1);
    double ab[6] = {A[0], A[1], A[2], B[0], B[1], B[2]};
    projette(c.proj, 2, ab);
    const double a = dist(c.pt, ab), b = dist(c.pt, ab + 3);
    int triext = c.triext;
    if (triext == 1) {
        if (b < 3 * c.dmini)
            *c.extre = inverse ? 1 : 2;
        else if (a < 3 * c.dmini)
            *c.extre = inverse ? 2 : 1;
        else
            triext = 0;
    } else if (triext == 2) {
        *c.extre = inverse ? (b > a ? 2 : 1) : (b < a ? 2 : 1);
    }
    if (triext == 0) {
        const double f = da + db > 0 ? da / (da + db) : 0;
        // touche counts from 1. Chord 3 of 10 touched at its middle gives 2.5 / 10, hence 2500, or
        // 7500 when the ends were swapped.
        int v = int((touche - 1 + f) / n * 100 + 0.5) * 100;
        *c.extre = inverse ? 10000 - v : v;
    }
    return 1;
}

// For n points stored as x, y, z. With triext 2 the result is the end number, otherwise the index
// of the vertex nearer to the cursor on the first segment touched; a triext of 1 tries the two end
// segments beforehand.
int polygone(const Contexte& c, const double* src, int n)
{
    if (n < 2)
        return 0;
    std::vector<double> p(src, src + 3 * n);
    projette(c.proj, n, p.data());
    const double* q = p.data();
    if (c.triext == 1) {
        // The first segment within three pick distances decides: it gives end 1 only if it is the
        // very first of the chain. The next loop does the same from the other side for end 2, and
        // when neither answers the normal scan follows.
        for (int k = 0; k < n - 1; k++)
            if (dseg(c.pt, q + 3 * k, q + 3 * k + 3, 1) < 3 * c.dmini) {
                if (k == 0) {
                    *c.extre = 1;
                    return 1;
                }
                break;
            }
        for (int k = n - 2; k >= 0; k--)
            if (dseg(c.pt, q + 3 * k, q + 3 * k + 3, 1) < 3 * c.dmini) {
                if (k == n - 2) {
                    *c.extre = 2;
                    return 1;
                }
                break;
            }
    }
    for (int k = 0; k < n - 1; k++) {
        // Set by lit_clavier after a missed segment, this abandons the scan with no hit.
        // recherche_3d does not reset it, so a nonzero value on entry stops here at once.
        if (*c.sortie)
            return 0;
        if (dseg(c.pt, q + 3 * k, q + 3 * k + 3, 1) < c.dmini) {
            // Starts as the segment's first vertex and moves to the second if that is nearer. With
            // n = 5 and triext 2, vertices 0 to 2 give end 1 and vertices 3 and 4 give end 2.
            int v = k;
            if (dist(c.pt, q + 3 * k + 3) < dist(c.pt, q + 3 * k))
                v++;
            *c.extre = c.triext == 2 ? (v > (n - 1) / 2 ? 2 : 1) : v;
            return 1;
        }
        lit_clavier(c.sortie);
    }
    return 0;
}

bool cote(const Contexte& c, const double* a, const double* b)
{
    double s[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    projette(c.proj, 2, s);
    return dseg(c.pt, s, s + 3, 1) < c.dmini;
}

// Inside test on the parallelogram whose opposite corners are A and B, with C as a third corner.
// The cursor must lie on the same side of all four edges; dmini is not used, so there is no margin
// around the text.
int texte(const Contexte& c, double* p, int type)
{
    double A[3] = {p[0], p[1], p[2]}, B[3] = {p[3], p[4], p[5]}, C[3] = {p[6], p[7], p[8]};
    int s = -1;
    if (c.proj) {
        if (type == 27)
            A[2] = B[2] = C[2] = 0;
        projette(c.proj, 1, A);
        projette(c.proj, 1, B);
        projette(c.proj, 1, C);
        // A projection can mirror the corners and reverse their turning direction. The expected
        // sign is therefore computed from the projected points: A (0,0), B (4,2), C (4,0) give 2 *
        // 0 - 1 * 4 = -4, the same negative side as the unprojected default.
        const double x1 = (B[0] - A[0]) / 2, y1 = (B[1] - A[1]) / 2, x2 = C[0] - A[0], y2 = C[1] - A[1];
        s = signe(x1 * y2 - y1 * x2);
    }
    const double D[2] = {A[0] + B[0] - C[0], A[1] + B[1] - C[1]};
    auto pv = [&](const double* o, const double* e) {
        return signe((c.pt[0] - o[0]) * (e[1] - o[1]) - (c.pt[1] - o[1]) * (e[0] - o[0]));
    };
    return pv(A, C) == s && pv(C, B) == s && pv(B, D) == s && pv(D, A) == s ? 1 : 0;
}

int cadre29(const Contexte& c, double* p)
{
    const double* A = p;
    const double* B = p + 3;
    const double* C = p + 6;
    const double D[3] = {A[0] + B[0] - C[0], A[1] + B[1] - C[1], 0};
    const double K[3] = {A[0], B[1], 0};
    const double* segs[6][2] = {{A, C}, {B, C}, {B, D}, {A, D}, {A, B}, {C, K}};
    // Corners of the segments' ends: A 1, C 2, B 3, D 4; the last segment's second end is D.
    static const int coins[6][2] = {{1, 2}, {3, 2}, {3, 4}, {1, 4}, {1, 3}, {2, 4}};
    // The first segment touched settles the answer, so the order of segs matters where segments
    // meet.
    for (int k = 0; k < 6; k++) {
        double s[6] = {segs[k][0][0], segs[k][0][1], 0, segs[k][1][0], segs[k][1][1], 0};
        if (!(pdistd(c.pt, s, 1) < c.dmini))
            continue;
        if (c.mask != 'J') {
            *c.extre = 0;
            return 1;
        }
        int e = 0;
        // For mask 'J' the hit must be near a corner. A hit away from both ends ends the search
        // with 0, without trying the remaining segments. On segment B-C, end 2 leads to
        // coins[1][1] = 2, corner C.
        if (pt_seg(s, c.pt, c.dmini, 1, &e) != 1 || (e != 1 && e != 2)) {
            *c.extre = 0;
            return 0;
        }
        *c.extre = coins[k][e - 1];
        return 1;
    }
    return 0;
}

// Picks either the leader line or the text box. The offset lx, ly is added after the anchor is
// projected, so it is measured in the projected plane.
int label(const Contexte& c, double* p, int icyc, int iscyc)
{
    double lx = 0, ly = 0;
    char t[256] = "";
    l_label_pro(&lx, &ly, t, iscyc, icyc);
    double P[3] = {p[0], p[1], p[2]};
    projette(c.proj, 1, P);
    double a = angle(lx, ly) * 180 / piC;
    if (a < 0)
        a += 360;
    const int d = int(a);
    // Side towards which the label lies: 1 right, 2 up, 3 left, 4 down, each covering 90 degrees;
    // 100 degrees gives 2.
    const int q = d >= 45 && d < 135 ? 2 : d >= 135 && d < 225 ? 3 : d >= 225 && d < 315 ? 4 : 1;
    const double h = rstate[RS_HAUTEUR_ETIQUETTE], r = rstate[RS_RAPPORT_ETIQUETTE], nc = double(strlen(t)), w = nc / 2 * h * r;
    double E[3] = {P[0] + lx, P[1] + ly, P[2]};
    // Shortens the leader so that it stops at the edge of the text box tested below. Six
    // characters with h = 2 and r = 0.5 give w = 3 and a cut of 3.25, the same as dx.
    if (q == 1)
        E[0] -= w + h * r / 4;
    else if (q == 2)
        E[1] -= 3 * h / 4;
    else if (q == 3)
        E[0] += w + h * r / 4;
    else
        E[1] += 3 * h / 4;
    if (dseg(c.pt, P, E, 1) < c.dmini)
        return 1;
    // Without text there is no box to hit and the leader alone counts.
    if (!t[0])
        return 0;
    const double cx = P[0] + lx, cy = P[1] + ly, dx = (nc / 2 + 0.25) * h * r, dy = 0.75 * h;
    return c.pt[0] > cx - dx && c.pt[0] < cx + dx && c.pt[1] > cy - dy && c.pt[1] < cy + dy ? 1 : 0;
}

int hachure(const Contexte& c, double* p, int itab)
{
    // The two stored points may come in either order, hence the min and max. This frame rejects a
    // distant cursor before the hatch lines are fetched.
    double cadre[4] = {std::min(p[0], p[3]), std::min(p[1], p[4]), std::max(p[0], p[3]), std::max(p[1], p[4])};
    if (!c.proj) {
        double q[3] = {c.pt[0], c.pt[1], 0};
        if (!elt_int_cadre(cadre, 1, q))
            return 0;
    } else {
        double v[6] = {c.pt[0], c.pt[1], 0, c.pt[0], c.pt[1], 1}, out[9];
        projette(c.proj, 2, v);
        if (!elt_int_cadrev(cadre, 2, v, out))
            return 0;
    }
    int32_t nb = 0;
    double* l = nullptr;
    if (!l_adrhac(&nb, &l, itab) || !l)
        return 0;
    // Each line takes six doubles, its two ends. Any one within the pick distance is enough, and
    // *extre keeps the 0 set by recherche_3d.
    for (int k = 0; k < nb; k++)
        if (cote(c, l + 6 * k, l + 6 * k + 3))
            return 1;
    return 0;
}

// The first display polyline of a curve, or the nearest of a surface's or solid's polylines.
int polylignes(const Contexte& c, int itab, bool premiere, int type)
{
    int nbc = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    if (!lit_dra(itab, &nbc, &nbp, &pts, &pol))
        return 0;
    // Offset, in points, of the current polyline: they lie one after another in pts, so it must
    // advance by each length before anything else can skip ahead.
    int debut = 0;
    bool trouve = false;
    double proche = 0;
    for (int l = 0; l < (premiere ? 1 : nbc); l++) {
        const int n = nbp[l];
        // A copy, because projette works in place and pts belongs to the display data.
        std::vector<double> q(pts + 3 * debut, pts + 3 * (debut + n));
        debut += n;
        projette(c.proj, n, q.data());
        const double* p = q.data();
        if (premiere && c.triext == 1) {
            // Here the vertices are compared, not the segments as in polygone. The first vertex
            // close to the cursor must be vertex 0 to give end 1; the reverse loop treats end 2
            // likewise.
            for (int i = 0; i < n; i++)
                if (dist(c.pt, p + 3 * i) < 3 * c.dmini) {
                    if (i == 0) {
                        *c.extre = 1;
                        return 1;
                    }
                    break;
                }
            for (int i = n - 1; i >= 0; i--)
                if (dist(c.pt, p + 3 * i) < 3 * c.dmini) {
                    if (i == n - 1) {
                        *c.extre = 2;
                        return 1;
                    }
                    break;
                }
        }
        for (int j = 0; j + 1 < n; j++) {
            const double d = dseg(c.pt, p + 3 * j, p + 3 * j + 3, 1);
            if (!(d < c.dmini))
                continue;
            if (premiere) {
                // Index of the nearer vertex of the touched segment. The position divides by n,
                // the number of vertices: with n = 20, vertex 5 gives 2500 and the last one 9500,
                // so 10000 is not reached.
                int v = j;
                if (dist(c.pt, p + 3 * j + 3) < dist(c.pt, p + 3 * j))
                    v++;
                *c.extre = c.triext == 2 ? (v < n / 2 ? 1 : 2) : int(10000.0 * v / n);
                return 1;
            }
            // Of a surface's or solid's polylines, the nearest to the cursor.
            if (trouve && !(d < proche))
                continue;
            trouve = true;
            proche = d;
            // A solid's answer combines the polyline and the part touched, 1 towards its start, 2
            // towards its end, 0 between: polyline 4 touched near its end gives 42. Other types
            // store the polyline index alone.
            if (type_solide(type)) {
                int part;
                if (n == 2) {
                    const double L2 = std::pow(dist(p, p + 3), 2) / 3;
                    part = std::pow(dist(c.pt, p + 3), 2) < L2 ? 2 : std::pow(dist(c.pt, p), 2) < L2 ? 1 : 0;
                } else {
                    part = j < n / 3 ? 1 : j > 2 * n / 3 ? 2 : 0;
                }
                *c.extre = 10 * l + part;
            } else {
                *c.extre = l;
            }
        }
    }
    if (trouve)
        return 1;
    lit_clavier(c.sortie);
    return 0;
}

// Poles divided by their weight when it is not too small.
void pole(const double* src, int rat, double* q)
{
    // Non-rational poles hold three doubles only, so the fourth must not be read for them; callers
    // step by 3 + rat for the same reason.
    const double w = rat ? src[3] : 1;
    for (int k = 0; k < 3; k++)
        q[k] = rat && std::fabs(w) > tolmC ? src[k] / w : src[k];
}

// The mask chooses what can be picked: 'F' the points read by l_tri_his, 'P' or 'R' the poles,
// anything else the display polyline. The first point within dmini wins, not the nearest.
int courbe(const Contexte& c, int itab, int type)
{
    if (c.mask == 'F') {
        int h = 0, nbpts = 0;
        if (!l_ent_his(0, &h, itab) || h < 20001 || h > 20009 || !l_ent_his(2, &nbpts, itab))
            return 0;
        for (int j = 0; j < nbpts; j++) {
            TRIPLET t;
            l_tri_his(j, &t, itab);
            double q[3] = {t.pt[0], t.pt[1], t.pt[2]};
            projette(c.proj, 1, q);
            if (dist(c.pt, q) < c.dmini) {
                *c.extre = j;
                return 1;
            }
        }
        return 0;
    }
    if (c.mask == 'P' || c.mask == 'R') {
        COURBE cb;
        memset(&cb, 0, sizeof cb);
        if (!l_struct_courbe(&cb, itab) || !cb.adrpts)
            return 0;
        for (int j = 0; j < cb.nbp; j++) {
            double q[3];
            pole(cb.adrpts + (3 + cb.rat) * j, cb.rat, q);
            projette(c.proj, 1, q);
            // Whole percent of the pole's rank, cut down: pole 1 of 4 gives 33. A single pole
            // gives 0, which also avoids dividing by zero.
            if (dist(c.pt, q) < c.dmini) {
                *c.extre = cb.nbp > 1 ? int(100.0 * j / (cb.nbp - 1)) : 0;
                return 1;
            }
        }
        return 0;
    }
    return polylignes(c, itab, true, type);
}

int surface(const Contexte& c, int itab, int type)
{
    SURF s;
    memset(&s, 0, sizeof s);
    const bool lu = l_struct_surface(&s, itab) != 0;
    // With mask '>' a surface must be readable and made of one patch in both directions; it is
    // then picked by its polylines like the others.
    if (c.mask == '>' && (!lu || s.nbcu != 1 || s.nbcv != 1))
        return 0;
    if (c.mask == 'Q' || c.mask == 'R') {
        if (!lu)
            return 0;
        for (int u = 0; u < s.nbcu && !*c.sortie; u++)
            for (int v = 0; v < s.nbcv && !*c.sortie; v++) {
                CARREAU k;
                memset(&k, 0, sizeof k);
                if (!l_carreau_surface(&k, u, v, itab) || !k.adrpts)
                    continue;
                // Patches are numbered with v running fastest: u = 2 and v = 1 with nbcv = 3 give
                // 7.
                const int num = v + s.nbcv * u;
                for (int row = 0; row < k.nbpv; row++) {
                    for (int col = 0; col < k.nbpu; col++) {
                        const int i = row * k.nbpu + col;
                        double q[3];
                        pole(k.adrpts + (3 + k.rat) * i, k.rat, q);
                        projette(c.proj, 1, q);
                        // Patch and pole share one integer, with the sign telling the two forms
                        // apart: patch 7, pole 5 gives 7005, while patch 40, pole 5, above the
                        // limit of 32, gives -4005.
                        if (dist(c.pt, q) < c.dmini) {
                            *c.extre = num > 32 ? -i - 100 * num : i + 1000 * num;
                            return 1;
                        }
                    }
                    lit_clavier(c.sortie);
                }
            }
        return 0;
    }
    return polylignes(c, itab, false, type);
}

}  // namespace

// Returns nonzero when the element is picked. It loads the element's points, mirrors them for
// typbdd 2, then hands over to the test for itype. The meaning of *extre depends on that test: end
// number, position, vertex index or a combined code; it is 0 unless a test stores something.
int recherche_3d(int fen, int mask, int proj, int icyc, int iscyc, int itab, int itype, int typbdd, int triext,
                 double xcour, double ycour, double dmini, int* extre, int* sortie)
{
    *extre = 0;
    Contexte c{proj, mask, triext, {xcour, ycour, 0}, dmini, extre, sortie};
    double p[9] = {};
    std::vector<double> poly;
    double* fca = nullptr;
    int32_t nb = 0;
    // Type 41 gets its outline only for typbdd 0. Otherwise poly stays empty and the size check in
    // its case gives no hit.
    if (itype == 4 || (itype == 41 && typbdd == 0)) {
        const int ok = typbdd == 0 ? l_adrelt(3, &nb, &fca, itab) : l_adrtra_pol(3, &nb, &fca, itab);
        // Copied so that the mirroring below does not alter the element's stored points.
        if (ok && fca)
            poly.assign(fca, fca + 3 * nb);
    }
    fca = nullptr;
    nb = 0;
    const int ok = typbdd == 0 ? l_adrfca(1, &nb, &fca, itab) : l_adrfcatra(1, &nb, &fca, itab);
    // At most nine values are taken, read as three points A, B and C; those not supplied remain 0.
    if (ok && fca)
        for (int k = 0; k < 9 && k < nb; k++)
            p[k] = fca[k];
    bool inverse = false;
    if (typbdd == 2) {
        if (itype == 2) {
            p[1] = -p[1];
            p[4] = -p[4];
        } else if (itype == 3) {
            p[1] = -p[1];
            p[4] = -p[4];
            p[7] = -p[7];
            // Mirroring y reverses the turning direction, while arc() sweeps towards growing
            // angles. An arc from 0 to 90 degrees becomes 0 to -90; with the ends swapped it runs
            // from 270 to 360 again. inverse lets arc() answer with the original end numbers.
            for (int k = 0; k < 3; k++)
                std::swap(p[k], p[3 + k]);
            inverse = true;
        } else if (itype == 4) {
            for (size_t k = 1; k < poly.size(); k += 3)
                poly[k] = -poly[k];
        } else {
            p[1] = -p[1];
        }
    }
    const double* A = p;
    const double* B = p + 3;
    const double* C = p + 6;
    switch (itype) {
    case 1:
    case 30:
    case 203:
    case 204:
    case 205:
    case 206:
    case 207:
    case 8:
    case 18: {
        double q[3];
        // Point-like elements: types 8 and 18 are tested at their third point, the others at the
        // first.
        memcpy(q, itype == 8 || itype == 18 ? C : A, sizeof q);
        projette(proj, 1, q);
        if (!(dist(c.pt, q) < dmini))
            return 0;
        *extre = 1;
        return 1;
    }
    case 2:
    case 38:
    case 1011:
    case 1012: {
        double s[6] = {A[0], A[1], A[2], B[0], B[1], B[2]};
        projette(proj, 2, s);
        if (!(pdistd(c.pt, s, 1) < dmini))
            return 0;
        pt_seg(s, c.pt, dmini, triext, extre);
        return 1;
    }
    case 5: {
        double s[6] = {A[0], A[1], A[2], B[0], B[1], B[2]};
        projette(proj, 2, s);
        // Passes limite 0 where the segment cases pass 1, and reports no end or position.
        return pdistd(c.pt, s, 0) < dmini ? 1 : 0;
    }
    case 3:
    case 1013:
    case 6:
        return arc(c, p, itype, inverse);
    case 4:
        return polygone(c, poly.data(), int(poly.size() / 3));
    case 9: {
        // Fourth corner of the parallelogram with A and B opposite; its four sides are tested and
        // the inside does not count.
        const double D[3] = {A[0] + B[0] - C[0], A[1] + B[1] - C[1], A[2] + B[2] - C[2]};
        return cote(c, A, C) || cote(c, B, C) || cote(c, B, D) || cote(c, A, D) ? 1 : 0;
    }
    case 19: {
        const double D[3] = {A[0] + B[0] - C[0], A[1] + B[1] - C[1], A[2] + B[2] - C[2]};
        if (cote(c, A, C) || cote(c, B, D))
            return 1;
        // The rounded ends are tested as true arcs in the plane, which does not hold under a
        // projection; there the two straight sides alone can be picked.
        if (proj)
            return 0;
        // Half circles closing the ends C-B and D-A, each centred on the middle of its end.
        const double a1[9] = {C[0], C[1], 0, B[0], B[1], 0, (C[0] + B[0]) / 2, (C[1] + B[1]) / 2, 0};
        const double a2[9] = {D[0], D[1], 0, A[0], A[1], 0, (D[0] + A[0]) / 2, (D[1] + A[1]) / 2, 0};
        return pdistc(c.pt, a1, 1) < dmini || pdistc(c.pt, a2, 1) < dmini ? 1 : 0;
    }
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
        return recherche_cote(fen, proj, mask, triext, c.pt, dmini, extre, itab);
    case 26:
    case 27:
    case 28:
        return texte(c, p, itype);
    case 29:
        return proj ? 0 : cadre29(c, p);
    case 32:
        return label(c, p, icyc, iscyc);
    case 40:
        return hachure(c, p, itab);
    case 41: {
        double q[3] = {xcour, ycour, 0};
        projette(proj, 1, q);
        double r[6] = {std::min(A[0], B[0]), std::min(A[1], B[1]), 0, std::max(A[0], B[0]), std::max(A[1], B[1]), 0};
        // Fewer than three points do not enclose anything. r is the box of A and B, put in order
        // since either may be the larger.
        return poly.size() >= 9 && PtInOnRgn(q, poly.data(), int(poly.size() / 3), r) ? 1 : 0;
    }
    case 50: {
        const int n = tes_grp(itab);
        for (int j = 0; j < n; j++) {
            const int t = l_type_grp(j, itab);
            if (t < 200 || t > 202)
                continue;
            // The first member touched wins, in group order. Its rank is added in thousands to the
            // block's own answer: member 3 with 12 gives 3012.
            if (recherche_bloc_grp(proj, mask, triext, c.pt, dmini, extre, j, itab)) {
                *extre += 1000 * j;
                return 1;
            }
        }
        return 0;
    }
    case 63:
    case 66:
    case 100:
    case 101:
    case 102:
    case 103:
        return courbe(c, itab, itype);
    case 200:
    case 201:
    case 202:
    case 210:
        return recherche_bloc(proj, mask, triext, c.pt, dmini, extre, itab);
    default:
        break;
    }
    // Type ranges that the switch does not list. Types matching neither test below fall through to
    // 0 and cannot be picked.
    if ((itype >= 110 && itype <= 115) || (itype >= 120 && itype <= 123) || type_solide(itype))
        return surface(c, itab, itype);
    if (itype >= 600 && itype <= 999)
        return agu_recherche(proj, itype, itab, extre, xcour, ycour, dmini, sortie);
    return 0;
}
