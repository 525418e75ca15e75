// 2D containment of points and polygons, orientation of a polygon, angles of vectors.
#include <cmath>

#include "ba_cal.h"
#include "ba_tam.h"
#include "bd_gen.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "tk_pg2.h"
#include "tk_pg2in.h"

namespace {

// +1 when the vertex lies above q's horizontal line, -1 below, 0 exactly on it.
int etat(P2 v, P2 q) { return q.y < v.y ? 1 : (v.y < q.y ? -1 : 0); }

// Crossing count along the ray from q towards +x; f and l (first and last non-zero states)
// run over the whole polygon, so the answer does not depend on where the chains are cut.
int compte(P2 q, const PG2& pg, const PG2& cmin, const PG2& cmax, const LI& fins)
{
    // The states compare y only: s is the state of the vertex just passed, f the first non-zero
    // state and l the latest one. When s is not zero, l equals s.
    const P2* p = pg.p;
    int s = etat(p[0], q);
    if (s == 0 && p[0].x == q.x) return 1;
    int f = s, l = s, nb = 0;
    int i = 1;
    for (int j = 0; j < fins.n && i < pg.n; j++) {
        int fin = fins.l[j];
        // A chain whose highest point is below the ray, or whose lowest is above it, cannot cross
        // it when the walk is already on that side. Jumping to its end leaves s and l right, since
        // the chain's last vertex has the same state.
        if ((s == -1 && cmax.p[j].y < q.y) || (s == 1 && cmin.p[j].y > q.y)) {
            if (fin > i) i = fin;
            continue;
        }
        for (; i < fin && i < pg.n; i++) {
            P2 P = p[i - 1], Q = p[i];
            int t = etat(Q, q);
            if (t == 0 && Q.x == q.x) return 1;
            if (s != 0 && t == -s) {
                // With q left of both ends the crossing must lie to its right, so it counts
                // without a division; with both ends left of q the edge is ignored.
                if (q.x < P.x && q.x < Q.x) nb++;
                else if (!(P.x < q.x && Q.x < q.x)) {
                    // F is the x where the edge meets q's height. From P (0,-1) to Q (4,1) with q
                    // (1,0), F = 4 - 1 * 4 / 2 = 2, so the crossing counts. The ends have opposite
                    // states, so Q.y - P.y is not zero.
                    double F = Q.x - (Q.y - q.y) * (Q.x - P.x) / (Q.y - P.y);
                    bool compte_ici = q.x < F;
                    if (compte_ici) nb++;
                    if ((!compte_ici || s == 1) && std::fabs(F - q.x) < tolmC) return 1;
                }
            } else if (s == 0 && t == 0) {
                if ((P.x <= q.x && q.x <= Q.x) || (Q.x <= q.x && q.x <= P.x)) return 1;
            } else if (s == 0) {
                // The walk leaves the line here. It counts as a crossing only when it leaves on
                // the other side from where it arrived; a vertex that merely touches the line adds
                // nothing. If the polygon began on the line, l is still 0 and the decision waits
                // until after the loop.
                if (f == 0) f = t;
                if (l != 0 && l != t && q.x <= P.x) nb++;
            }
            if (t != 0) l = t;
            s = t;
        }
    }
    P2 dernier = p[(i < pg.n ? i : pg.n) - 1];
    // A walk that ends on the line closes the crossing left open at its start: f is the side it
    // first left to, l the side it came back from.
    if (s == 0 && f != l && q.x <= dernier.x) nb++;
    return nb % 2 == 1 ? 2 : 0;
}

// Vote of A's points (every point with tous, else every quarter) in B.
int vote(const PG2& a, PG2* b, PG2* bmin, PG2* bmax, LI* bfins, P2* bbmin, P2* bbmax, int tous)
{
    // With 10 points the step is 2 and five points vote; below 4 points the division gives 0, so
    // the step is forced to 1 to let the loop advance.
    int pas = tous ? 1 : a.n / 4;
    if (pas == 0) pas = 1;
    int somme = 0;
    for (int i = 0; i < a.n; i += pas) {
        P2 q = a.p[i];
        int c;
        PG2isptinpg(&q, b, bmin, bmax, bfins, bbmin, bbmax, &c);
        somme += c == 2 ? 1 : (c == 0 ? -1 : 0);
    }
    // Points on the border weigh nothing, so a tie or an empty A gives 1, undecided.
    return somme > 0 ? 2 : (somme < 0 ? 0 : 1);
}

// B's edges as segments at z 0 in the buffer table, opened here; the range of the contour.
// 0, or the failure with the buffer released.
int contour_tam(const PG2& b, int* premier, int* dernier)
{
    int r = allocation_tampon(nullptr);
    if (r) return r;
    *premier = dernier_tam() + 1;
    *dernier = *premier - 1;
    raz_tam();
    // No edge is added from the last point back to the first, so the contour closes only if the
    // last point repeats the first.
    for (int i = 1; i < b.n; i++) {
        double v[9] = {b.p[i - 1].x, b.p[i - 1].y, 0, b.p[i].x, b.p[i].y, 0, 0, 0, 0};
        e_fcatam(v);
        r = ajoute_elt_tam(2, 1, 1, dernier);
        if (r) {
            desallocation_tampon(nullptr);
            return r;
        }
    }
    return 0;
}

}  // namespace

// Locates q against the contour loaded in the buffer table and turns the sign of the position into
// 2, 0 or 1. On failure code is left unset.
int PG2isptinpg_tam(P2 q, PG2 pg, int* code)
{
    int premier, dernier;
    int r = contour_tam(pg, &premier, &dernier);
    if (r) return r;
    double pt[3] = {q.x, q.y, 0};
    int pos;
    r = point_contour_tam(pt, premier, dernier, &pos);
    // Released before r is tested, so that success and failure both give the buffer back.
    desallocation_tampon(nullptr);
    if (r) return r;
    *code = pos > 0 ? 2 : (pos < 0 ? 0 : 1);
    return 0;
}

int PG2isptsinpg_tam(PG2 a, PG2 b, int* code)
{
    int premier, dernier;
    int r = contour_tam(b, &premier, &dernier);
    if (r) return r;
    // With 10 points the step is 3 and points 0, 3, 6 and 9 are located; only the sign of their
    // summed positions decides.
    int pas = a.n / 3;
    if (pas == 0) pas = 1;
    int somme = 0;
    for (int i = 0; i < a.n; i += pas) {
        double pt[3] = {a.p[i].x, a.p[i].y, 0};
        int pos;
        r = point_contour_tam(pt, premier, dernier, &pos);
        if (r) {
            desallocation_tampon(nullptr);
            return r;
        }
        somme += pos;
    }
    desallocation_tampon(nullptr);
    *code = somme > 0 ? 2 : (somme < 0 ? 0 : 1);
    return 0;
}

// The box test spares the walk over the chains. Its comparisons are strict, so a point lying on
// the box still reaches compte.
int PG2isptinpg(P2* q, PG2* pg, PG2* cmin, PG2* cmax, LI* fins, P2* bmin, P2* bmax, int* code)
{
    *code = 0;
    if (pg->n < 3) return 0;
    if (q->x < bmin->x || bmax->x < q->x || q->y < bmin->y || bmax->y < q->y) return 0;
    *code = compte(*q, *pg, *cmin, *cmax, *fins);
    return 0;
}

// Polygon 0 is the outer contour and the following ones act as holes: inside a hole means outside
// the whole, and on a hole's edge means on the border. An empty list gives 0.
int PG2isptinlpg(P2* q, LPG2* lpg, LPG2* cmin, LPG2* cmax, LLI* fins, PG2* bmin, PG2* bmax, int* code)
{
    *code = 0;
    if (lpg->n == 0) return 0;
    int c;
    PG2isptinpg(q, &lpg->l[0], &cmin->l[0], &cmax->l[0], &fins->l[0], &bmin->p[0], &bmax->p[0], &c);
    *code = c;
    if (c != 2) return 0;
    for (int h = 1; h < lpg->n; h++) {
        PG2isptinpg(q, &lpg->l[h], &cmin->l[h], &cmax->l[h], &fins->l[h], &bmin->p[h], &bmax->p[h], &c);
        if (c == 2) {
            *code = 0;
            return 0;
        }
        if (c == 1) {
            *code = 1;
            return 0;
        }
        *code = 2;
    }
    return 0;
}

int PG2ispginpg(PG2* a, PG2* amin, PG2* amax, LI* afins, P2* abmin, P2* abmax,
                PG2* b, PG2* bcmin, PG2* bcmax, LI* bfins, P2* bbmin, P2* bbmax, int tous, int* code)
{
    int c = vote(*a, b, bcmin, bcmax, bfins, bbmin, bbmax, tous);
    if (c != 1) {
        *code = c;
        return 0;
    }
    // A undecided in B, so B votes in A and the answer is reversed: B mostly inside A gives 0, B
    // mostly outside gives 2.
    c = vote(*b, a, amin, amax, afins, abmin, abmax, tous);
    *code = c == 1 ? 1 : (c == 2 ? 0 : 2);
    return 0;
}

int PG2ispgtrigo(PG2 pg, int* orientation)
{
    if (pg.n < 3) return -1;
    double s = 0;
    // The sum is minus twice the signed area. The unit square walked (0,0), (1,0), (1,1), (0,1),
    // (0,0) gives -2, hence orientation 1 and return value 0; a zero area falls in the -1 case.
    for (int i = 1; i < pg.n; i++) s += (pg.p[i].x - pg.p[i - 1].x) * (pg.p[i].y + pg.p[i - 1].y);
    if (s < 0) {
        *orientation = 1;
        return 0;
    }
    *orientation = -1;
    return 1;
}

int PG2ispgtrigo1(PG2 pg, int* orientation)
{
    if (pg.n < 3) return -1;
    auto vec = [](P2 a, P2 b) { return P2{b.x - a.x, b.y - a.y}; };
    double somme = 0;
    int nuls = 0;
    auto tourne = [&](P2 u, P2 v) {
        double t = G2ang2vc360(u, v);
        if (t < tolmC) {
            nuls++;
            return;
        }
        // Brings a turn into the range from -pi to pi: a right turn, measured as 3 pi / 2, becomes
        // -pi / 2. A counterclockwise square thus sums to 2 pi.
        if (t > piC) t -= 2 * piC;
        somme += t;
    };
    for (int i = 2; i < pg.n; i++) tourne(vec(pg.p[i - 2], pg.p[i - 1]), vec(pg.p[i - 1], pg.p[i]));
    // The turn at the first vertex starts from point n - 2, because the last point repeats the
    // first. This makes n - 1 turns in all, the number nuls is compared with.
    tourne(vec(pg.p[pg.n - 2], pg.p[0]), vec(pg.p[0], pg.p[1]));
    if (nuls == pg.n - 1) {
        *orientation = 0;
        return 1;
    }
    if (somme > 0) {
        *orientation = 1;
        return 0;
    }
    *orientation = -1;
    return 1;
}

// The result runs from 0 up to 2 pi. The arctangent covers only the right half plane, so (-1,-1)
// gives pi / 4 + pi = 5 pi / 4, and (1,-1) gives -pi / 4 + 2 pi = 7 pi / 4.
double G2angvc(P2 v)
{
    if (std::fabs(v.x) < tolmC) return v.y > 0 ? piC / 2 : 3 * piC / 2;
    double a = std::atan(v.y / v.x);
    if (v.x < 0) a += piC;
    else if (v.y < 0) a += 2 * piC;
    return a;
}

// Counterclockwise angle from u to v: from 3 pi / 2 to 0 the difference is negative, and adding 2
// pi gives pi / 2.
double G2ang2vc360(P2 u, P2 v)
{
    double a = G2angvc(v) - G2angvc(u);
    return a < 0 ? a + 2 * piC : a;
}

int PG2ispginuzn(void) { return 0; }
