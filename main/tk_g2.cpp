// Plane primitives: vectors, products, line equations, point tests, segment intersection.
#include <cmath>

#include "ba_cal.h"
#include "co_wei.h"
#include "tk_pg2.h"

namespace {

// Works out plane geometry on points and segments, handing most results back through pointers.
// Both segment intersection entries go through intersecte, which discards distant bounding boxes,
// solves the two line equations, and reads the overlap of collinear segments from four end codes
// given by G2appart_seg. The same tolmC is compared with coordinates, squared distances and
// determinants, so its effect depends on the scale of the input.
double d2(P2 a, P2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Overlap of collinear edges: (kind, position 1, position 2) from the four end codes.
void chevauchement(int C, int D, int E, int F, int* pos1, int* pos2, int* type)
{
    struct Cas {
        bool si;
        int type, p1, p2;
    };
    // The first true row wins, so a single-contact row must stay above the general row for the
    // same pair. Codes C=2, D=0, E=2, F=0 match the third row and give type 1 at positions 2 and
    // 2; with D=1 the second row answers first with type 2.
    const Cas table[] = {
        {C == 0 && D == 0 && E == 0 && F == 0, 0, 0, 0},
        {C * D > 0, 2, C, D},
        {C * E > 0 && C == 2 && D == 0 && F == 0, 1, 2, 2},
        {C * E > 0, 3, C, E},
        {C * F > 0 && C == 3 && D == 0 && E == 0, 1, 2, 3},
        {C * F > 0, 4, C, F},
        {D * E > 0 && D == 2 && C == 0 && F == 0, 1, 3, 2},
        {D * E > 0, 5, D, E},
        {D * F > 0 && D == 3 && C == 0 && E == 0, 1, 3, 3},
        {D * F > 0, 6, D, F},
        {E * F > 0, 7, E, F},
    };
    for (const Cas& c : table)
        if (c.si) {
            *type = c.type;
            *pos1 = c.p1;
            *pos2 = c.p2;
            return;
        }
    *type = *pos1 = *pos2 = 0;
}

// 0 rejected by the boxes or by parallel separation; 1 classified (crossing or overlap).
int intersecte(P2 A1, P2 B1, P2 A2, P2 B2, P2* pt, int* pos1, int* pos2, int* type)
{
    *pos1 = *pos2 = 0;
    if (std::fmin(A1.x, B1.x) > std::fmax(A2.x, B2.x) + tolmC || std::fmin(A2.x, B2.x) > std::fmax(A1.x, B1.x) + tolmC ||
        std::fmin(A1.y, B1.y) > std::fmax(A2.y, B2.y) + tolmC || std::fmin(A2.y, B2.y) > std::fmax(A1.y, B1.y) + tolmC) {
        *type = 0;
        return 0;
    }
    double a1, b1, c1, a2, b2, c2;
    G2dr_cart2pt(A1, B1, &a1, &b1, &c1);
    G2dr_cart2pt(A2, B2, &a2, &b2, &c2);
    double det = a1 * b2 - a2 * b1;
    S2 s1{A1, B1}, s2{A2, B2};
    // Cramer's rule on a x + b y + c = 0. For (0,0)-(2,2) and (0,2)-(2,0), det is -8 and the point
    // is (1,1). The result is 1 even when the point falls outside a segment; only type tells them
    // apart.
    if (std::fabs(det) > tolmC) {
        *pt = P2{(b1 * c2 - c1 * b2) / det, (a2 * c1 - a1 * c2) / det};
        *type = 0;
        G2appart_seg(*pt, s1, pos1);
        if (*pos1 > 0) {
            G2appart_seg(*pt, s2, pos2);
            if (*pos2 > 0) *type = 1;
        }
        return 1;
    }
    if (std::fabs(a2 * A1.x + b2 * A1.y + c2) > tolmC) {
        *type = 0;
        return 0;
    }
    int C, D, E, F;
    G2appart_seg(A1, s2, &C);
    G2appart_seg(B1, s2, &D);
    G2appart_seg(A2, s1, &E);
    G2appart_seg(B2, s1, &F);
    chevauchement(C, D, E, F, pos1, pos2, type);
    return 1;
}

}  // namespace

int G2vect2pt(P2 a, P2 b, P2* v)
{
    *v = P2{b.x - a.x, b.y - a.y};
    return v->x * v->x + v->y * v->y < tolmC ? -1 : 0;
}

int G2dr_cart(P2 q, P2 u, double* a, double* b, double* c)
{
    *a = -u.y;
    *b = u.x;
    *c = u.y * q.x - u.x * q.y;
    return 0;
}

int G2dr_cart2pt(P2 p1, P2 p2, double* a, double* b, double* c)
{
    *a = p2.y - p1.y;
    *b = p1.x - p2.x;
    *c = p2.x * p1.y - p2.y * p1.x;
    return 0;
}

int G2det2(P2 u, P2 v, double* det)
{
    *det = u.x * v.y - u.y * v.x;
    return 0;
}

P2 G2prod2vect(P2 u, P2 v) { return P2{0, u.x * v.y - u.y * v.x}; }
double G2prodscal(P2 u, P2 v) { return u.x * v.x + u.y * v.y; }

double G2sqrdist_pt_seg(P2 q, S2 s)
{
    P2 v{s.a.x - s.b.x, s.a.y - s.b.y}, w{q.x - s.a.x, q.y - s.a.y};
    double vv = G2prodscal(v, v), ww = G2prodscal(w, w);
    if (vv < tolmC) return ww;
    double wv = G2prodscal(w, v);
    return ww - wv * wv / vv;
}

int G2appart_seg(P2 q, S2 s, int* code)
{
    // Meant for q on the line of s: with ends at 0 and 4, q at 1 gives 1 + 9 < 16, hence code 1,
    // while q at 5 gives 25 + 1 and code 0. The end codes 2 and 3 are set afterwards because an
    // end passes the first test too.
    double d1 = d2(q, s.a), dd2 = d2(q, s.b), d3 = d2(s.a, s.b);
    *code = d1 + dd2 < d3 + tolmC ? 1 : 0;
    if (d1 < tolmC) *code = 2;
    if (dd2 < tolmC) *code = 3;
    return 0;
}

int G2test2pt(P2 a, P2 b) { return std::sqrt(d2(a, b)) < tolmC ? 1 : 0; }

int G2pdvct3pt(P2 a, P2 b, P2 c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0 ? 1 : 0;
}

int G2Weiler_pntint2seg(Edge* e1, Edge* e2, P2* pt, int* pos1, int* pos2, int* type)
{
    intersecte(e1->deb, e1->fin, e2->deb, e2->fin, pt, pos1, pos2, type);
    return 0;
}

int G2inter_segseg(S2 s1, S2 s2, P2* pt, int* pos1, int* pos2, int* type)
{
    *pt = P2{0, 0};
    if (intersecte(s1.a, s1.b, s2.a, s2.b, pt, pos1, pos2, type)) {
        // An end of s1 replaces the computed point; for an overlap this is what fills pt, which
        // intersecte leaves alone in that case.
        if (*pos1 == 2) *pt = s1.a;
        else if (*pos1 == 3) *pt = s1.b;
    }
    return 0;
}
