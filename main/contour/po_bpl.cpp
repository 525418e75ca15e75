// Plane polygon Booleans (intersection and difference of two closed polygons, scaled into the
// unit square for the group intersection) and the plane convexity test of a 3D polygon.
#include "po_bpl.h"

#include <cmath>
#include <initializer_list>

#include "ba_cal.h"
#include "bd_loc.h"
#include "po_wei.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg2.h"
#include "tk_pg3.h"

namespace {

// Whether the polygon's x, y turn counter-clockwise.
bool trigo(const PG3& p)
{
    // A polygon that cannot be converted counts as not counter-clockwise.
    PG2 q = PG2pg0;
    if (PG3_pg2(p, &q))
        return false;
    int sens = 0;
    PG2ispgtrigo(q, &sens);
    PG2pgfree(&q);
    return sens == 1;
}

}  // namespace

// Five points, the first repeated at the end, counter-clockwise. On an error the points already
// added stay in pg, and the caller frees them.
int cree_carre_unite(PG3* pg)
{
    *pg = PG3pg0;
    for (P3 p : {P3{0, 0, 0}, P3{1, 0, 0}, P3{1, 1, 0}, P3{0, 1, 0}, P3{0, 0, 0}})
        if (int r = PG3pgappend(p, pg))
            return r;
    pg->close = 1;
    return 0;
}

// Op 1 intersects, op 2 takes b from a. Both polygons are turned, scaled together into the unit
// square, handed to PG2W_intersection and the faces scaled back. The list res is freed first, so
// it must be a valid list on entry. Fewer than three points in either polygon gives an empty list
// and 0.
int bool_2poly(int op, PG3 a, PG3 b, LPG3* res)
{
    PG3lpgfree(res);
    *res = PG3lpg0;
    if (a.n < 3 || b.n < 3)
        return 0;
    LPG3 g[2] = {PG3lpg0, PG3lpg0};
    LI f[2] = {Tli0, Tli0};
    LLPG3 inter = PG3llpg0;
    int r = PG3lpgappend(&a, &g[0]);
    if (!r)
        r = PG3lpgappend(&b, &g[1]);
    if (!r)
        r = Tliappend(0, &f[0]);
    if (!r)
        r = Tliappend(0, &f[1]);
    // One box for both polygons, so that they keep their relative position once scaled.
    double xmin = infiniC, ymin = infiniC, xmax = -infiniC, ymax = -infiniC;
    for (int k = 0; k < 2 && !r; k++) {
        PG3& p = g[k].l[0];
        p.close = 1;
        for (int i = 0; i < p.n; i++) {
            xmin = std::fmin(xmin, p.p[i].x), xmax = std::fmax(xmax, p.p[i].x);
            ymin = std::fmin(ymin, p.p[i].y), ymax = std::fmax(ymax, p.p[i].y);
        }
        // The material on the right: A's inside; B's inside for an intersection, its outside for
        // a difference.
        const bool ccw = trigo(p);
        if (k == 0 ? ccw : (op == 1 && ccw) || (op == 2 && !ccw))
            PG3pginvert(&p);
    }
    // The larger side scales both axes, which keeps the shape: for a box from (10, 5) to (30, 15),
    // s is 20 and the corner (30, 15) becomes (1, 0.5). A box smaller than tolC is skipped and
    // gives no face, as the division would be meaningless.
    const double s = std::fmax(xmax - xmin, ymax - ymin);
    if (!r && s >= tolC) {
        for (int k = 0; k < 2; k++)
            for (int i = 0; i < g[k].l[0].n; i++) {
                P3& q = g[k].l[0].p[i];
                q.x = (q.x - xmin) / s, q.y = (q.y - ymin) / s;
            }
        if (op == 2) {
            PG3 carre = PG3pg0;
            // Group 1 becomes [square, B] with flags [0, 1]: the square less B. The square is
            // turned clockwise so that it labels its inside: counter-clockwise it would label
            // its outside, and every face along the bounding box would be lost.
            r = cree_carre_unite(&carre);
            if (!r)
                r = PG3pginvert(&carre);
            // Put at index 0, before B, to match the flags: the 0 already in f[1] goes to the
            // square and the 1 appended below to B.
            if (!r)
                r = PG3lpginsert(0, &carre, &g[1]);
            PG3pgfree(&carre);
            if (!r)
                r = Tliappend(1, &f[1]);
        }
        if (!r)
            r = PG2W_intersection(LLPG3{2, g}, LLI{2, f}, &inter);
        if (!r && inter.n > 1)
            for (int i = 0; i < inter.l[1].n && !r; i++) {
                PG3 q = inter.l[1].l[i];
                // The inverse of the scaling above; z is set to 0, so the faces lie in the plane z
                // = 0 whatever the input heights.
                for (int k = 0; k < q.n; k++)
                    q.p[k].x = q.p[k].x * s + xmin, q.p[k].y = q.p[k].y * s + ymin, q.p[k].z = 0;
                r = PG3lpgappend(&q, res);
            }
    }
    // Reached on errors too: the lists start empty, so they can be freed at whatever step the work
    // stopped.
    PG3llpgfree(&inter);
    PG3lpgfree(&g[0]), PG3lpgfree(&g[1]);
    Tlifree(&f[0]), Tlifree(&f[1]);
    return r;
}

// Takes n points of three coordinates. The first corner that really turns gives the unit normal;
// all points must lie near its plane, then all corners must turn the same way. The return value is
// 0 in each case, so the answer is only in the two flags.
int test_pg_convexe_plane(int n, double* pts, int* convexe, int* plane)
{
    *convexe = *plane = 0;
    if (n < 3)
        return 0;
    // The index wraps round, so the last corners use the first points and no closing point is
    // needed.
    auto P = [&](int i) { return pts + 3 * (i % n); };
    auto tour = [&](int i, double* c) {
        double u[3], v[3];
        for (int k = 0; k < 3; k++)
            u[k] = P(i + 1)[k] - P(i)[k], v[k] = P(i + 2)[k] - P(i + 1)[k];
        return vect_3d(u, v, c);
    };
    double N[3] = {0, 0, 0};
    bool trouve = false;
    for (int i = 0; i < n && !trouve; i++) {
        double c[3];
        const double l = tour(i, c);
        // Aligned or repeated points give a product close to zero, which has no usable direction;
        // the next corner is tried.
        if (l > tolmC) {
            for (int k = 0; k < 3; k++)
                N[k] = c[k] / l;
            trouve = true;
        }
    }
    // All points are on one line: both flags stay 0.
    if (!trouve)
        return 0;
    for (int k = 1; k < n; k++) {
        double d = 0;
        for (int m = 0; m < 3; m++)
            d += (P(k)[m] - P(0)[m]) * N[m];
        // Distance from the plane through point 0, with a margin much wider than the one used for
        // the turns.
        if (std::fabs(d) > 10000 * tolmC)
            return 0;
    }
    *plane = 1;
    for (int i = 0; i < n; i++) {
        double c[3];
        tour(i, c);
        // A reflex corner turns against N. If N itself came from a reflex corner, the others fail
        // instead, so the answer is the same. In a unit square each product is (0, 0, 1) and
        // passes. The polygon stays marked as plane when this fails.
        if (c[0] * N[0] + c[1] * N[1] + c[2] * N[2] < -tolmC)
            return 0;
    }
    *convexe = 1;
    return 0;
}

// Intersection of two polygons given as flat arrays, of two coordinates per point unless dim is 3.
// On success the caller owns nbp and pts, allocated with mallocC for npoly counts and ntot points.
// Without a common face the counts are 0, the pointers null and the return 0.
int int_2poly(int dim, int n1, int n2, double* p1, double* p2, int* npoly, int* ntot, int** nbp, double** pts)
{
    *npoly = *ntot = 0;
    *nbp = nullptr;
    *pts = nullptr;
    if (n1 < 3 || n2 < 3)
        return 0;
    const int d = dim == 3 ? 3 : 2;
    PG3 a = PG3pg0, b = PG3pg0;
    int r = 0;
    // Runs one step past the end, so that the modulo adds the first point again and closes the
    // polygon.
    for (int i = 0; i <= n1 && !r; i++)
        r = PG3pgappend({p1[d * (i % n1)], p1[d * (i % n1) + 1], d == 3 ? p1[d * (i % n1) + 2] : 0}, &a);
    for (int i = 0; i <= n2 && !r; i++)
        r = PG3pgappend({p2[d * (i % n2)], p2[d * (i % n2) + 1], d == 3 ? p2[d * (i % n2) + 2] : 0}, &b);
    LPG3 faces = PG3lpg0;
    if (!r)
        r = bool_2poly(1, a, b, &faces);
    int total = 0;
    // Each face repeats its first point at the end; a triangle has four points and counts for
    // three.
    for (int i = 0; i < faces.n; i++)
        total += faces.l[i].n - 1;
    if (!r && faces.n > 0) {
        int* compte = static_cast<int*>(mallocC(unsigned(faces.n * sizeof(int))));
        double* q = static_cast<double*>(mallocC(unsigned(total * d * sizeof(double))));
        // Either block may have failed alone, so the other is released, and the outputs keep their
        // null values.
        if (!compte || !q) {
            if (compte)
                freeC(compte, unsigned(faces.n * sizeof(int)));
            if (q)
                freeC(q, unsigned(total * d * sizeof(double)));
            r = TK_MEMOIRE;
        } else {
            // The closing point of each face is not written: only the points counted.
            double* w = q;
            for (int i = 0; i < faces.n; i++) {
                compte[i] = faces.l[i].n - 1;
                for (int k = 0; k < compte[i]; k++) {
                    *w++ = faces.l[i].p[k].x;
                    *w++ = faces.l[i].p[k].y;
                    if (d == 3)
                        *w++ = 0;
                }
            }
            *npoly = faces.n, *ntot = total, *nbp = compte, *pts = q;
        }
    }
    PG3lpgfree(&faces);
    PG3pgfree(&a), PG3pgfree(&b);
    return r;
}
