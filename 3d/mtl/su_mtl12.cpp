// Engine algebra: scalar helpers and the operations on points, vectors, maps and planes.
#include <cmath>

#include "ba_cal.h"
#include "su_mtl_f.h"

// Supplies the shared constants and the small arithmetic that the boxes, facets and marching runs
// rest on. The constants are zero until int_su_su_init fills them, and with eps at zero petit
// rejects every value, so that call has to come first. Apart from the in-place routines, operands
// are passed by value, so a result may overwrite one of its own operands. Degenerate input shows
// up as a return code or as the abort flag.
real r_zero;
real r_un;
real r_deux;
real eps;
real aleph;
t_v vzero;
t_q qzero;

boolean_mtl petit(real r) { return std::fabs(r) < eps; }
real rmax(real x, real y) { return y < x ? x : y; }
real rmin(real x, real y) { return x < y ? x : y; }
real signe_loc(real x) { return x < 0 ? -1.0 : 1.0; }

// The angle stays in (0, 2 * piC]: a point with u > 0 and v = 0 gets 2 * piC, not 0. When both are
// zero the result is 0.5 * piC.
real angle_mtel(real u, real v)
{
    if (u == 0) return v < 0 ? 1.5 * piC : 0.5 * piC;
    if (u > 0) return v > 0 ? std::atan(v / u) : std::atan(v / u) + 2 * piC;
    return std::atan(v / u) + piC;
}

boolean_mtl zero_un(real r, real marge) { return -marge <= r && r <= 1 + marge; }

// An outside value is moved to the edge of the margin, not to 0 or 1, and a return of 0 reports
// the move: with marge 0.1, 1.3 becomes 1.1.
boolean_mtl borne_zero_un(real* r, real marge)
{
    if (*r < -marge) {
        *r = -marge;
        return 0;
    }
    if (*r > 1 + marge) {
        *r = 1 + marge;
        return 0;
    }
    return 1;
}

int tf(int i) { return i < 3 ? i : i - 3; }

void caddition(t_c c1, t_c c2, t_c* c3)
{
    c3->x[0] = c1.x[0] + c2.x[0];
    c3->x[1] = c1.x[1] + c2.x[1];
}

void cscalaire(real r, t_c c, t_c* c1)
{
    c1->x[0] = r * c.x[0];
    c1->x[1] = r * c.x[1];
}

void vadd(t_v a, t_v b, t_v* out)
{
    for (int i = 0; i < 3; i++) out->x[i] = a.x[i] + b.x[i];
}

void vsub(t_v a, t_v b, t_v* out)
{
    for (int i = 0; i < 3; i++) out->x[i] = a.x[i] - b.x[i];
}

real vps(t_v a, t_v b) { return a.x[0] * b.x[0] + a.x[1] * b.x[1] + a.x[2] * b.x[2]; }

void vectoriel(t_v a, t_v b, t_v* out)
{
    out->x[0] = a.x[1] * b.x[2] - a.x[2] * b.x[1];
    out->x[1] = a.x[2] * b.x[0] - a.x[0] * b.x[2];
    out->x[2] = a.x[0] * b.x[1] - a.x[1] * b.x[0];
}

void vmilieu(t_v a, t_v b, t_v* out)
{
    for (int i = 0; i < 3; i++) out->x[i] = (a.x[i] + b.x[i]) / 2;
}

void vcomblin(t_v a, t_v b, real alpha, real beta, t_v* out)
{
    for (int i = 0; i < 3; i++) out->x[i] = alpha * a.x[i] + beta * b.x[i];
}

void vscalaire(real k, t_v a, t_v* out)
{
    for (int i = 0; i < 3; i++) out->x[i] = k * a.x[i];
}

real vmixte(t_v a, t_v b, t_v c)
{
    real s = 0;
    for (int i = 0; i < 3; i++)
        s += a.x[i] * b.x[tf(i + 1)] * c.x[tf(i + 2)] - c.x[i] * b.x[tf(i + 1)] * a.x[tf(i + 2)];
    return s;
}

void vopp(t_v* a)
{
    for (int i = 0; i < 3; i++) a->x[i] = -a->x[i];
}

real v_norme(t_v a) { return std::sqrt(vps(a, a)); }

real vdistance(t_v a, t_v b)
{
    t_v d;
    vsub(a, b, &d);
    return v_norme(d);
}

boolean_mtl vnul(t_v a) { return petit(a.x[0]) && petit(a.x[1]) && petit(a.x[2]); }

boolean_mtl vegal(t_v a, t_v b)
{
    return petit(a.x[0] - b.x[0]) && petit(a.x[1] - b.x[1]) && petit(a.x[2] - b.x[2]);
}

int vnormalise(t_v* a)
{
    if (vnul(*a)) {
        *a = vzero;
        return -1;
    }
    vscalaire(1 / v_norme(*a), *a, a);
    return 1;
}

void lineaire(t_l a, t_v p1, t_v* p2)
{
    for (int r = 0; r < 3; r++) {
        real s = r_zero;
        for (int k = 0; k < 3; k++) s += p1.x[k] * a.l[k].x[r];
        p2->x[r] = s;
    }
}

void affine(t_l a, t_v p1, t_v* p2)
{
    for (int r = 0; r < 3; r++) {
        real s = a.l[3].x[r];
        for (int k = 0; k < 3; k++) s += p1.x[k] * a.l[k].x[r];
        p2->x[r] = s;
    }
}

real ldet(t_l a) { return vmixte(a.l[0], a.l[1], a.l[2]); }

// Row r of the result is the cross product of columns r + 1 and r + 2: the adjugate in the
// column layout of the operand, divided by the determinant.
int linv(t_l a, t_l* b)
{
    t_l m = a;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            b->l[c].x[r] = m.l[tf(r + 1)].x[tf(c + 1)] * m.l[tf(r + 2)].x[tf(c + 2)] -
                           m.l[tf(r + 1)].x[tf(c + 2)] * m.l[tf(r + 2)].x[tf(c + 1)];
    real d = ldet(m);
    // The test is absolute, so a small map is refused too: with eps at 0.00001, a uniform scale of
    // 0.02 has determinant 0.000008. On -1, b is left with the undivided adjugate.
    if (petit(d)) return -1;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) b->l[c].x[r] /= d;
    return 1;
}

int ainverse(t_l a, t_l* b)
{
    int r = linv(a, b);
    // From y = Ax + t, the inverse translation is t sent through the inverse linear part, then
    // negated.
    lineaire(*b, a.l[3], &b->l[3]);
    vopp(&b->l[3]);
    return r;
}

void bv_decompose(t_v x, t_v y, t_v t, real* a, real* b)
{
    const real cz = y.x[0] * t.x[1] - y.x[1] * t.x[0];
    const real cx = y.x[1] * t.x[2] - y.x[2] * t.x[1];
    const real cy = y.x[2] * t.x[0] - y.x[0] * t.x[2];
    if (petit(cz) && petit(cx) && petit(cy)) {
        gen_abort(1209, 1);
        return;
    }
    // Solves x = a * y + b * t on the coordinate pair whose determinant is largest in magnitude,
    // without checking the third coordinate. For y = (1,0,0), t = (0,1,0), x = (3,4,9), cz is used
    // and gives a = 3, b = 4.
    if (std::fabs(cx) < std::fabs(cz)) {
        if (std::fabs(cy) < std::fabs(cz)) {
            *a = (x.x[0] * t.x[1] - x.x[1] * t.x[0]) / cz;
            *b = (y.x[0] * x.x[1] - y.x[1] * x.x[0]) / cz;
            return;
        }
    } else if (std::fabs(cy) < std::fabs(cx)) {
        *a = (x.x[1] * t.x[2] - x.x[2] * t.x[1]) / cx;
        *b = (y.x[1] * x.x[2] - y.x[2] * x.x[1]) / cx;
        return;
    }
    *a = (x.x[2] * t.x[0] - x.x[0] * t.x[2]) / cy;
    *b = (y.x[2] * x.x[0] - y.x[0] * x.x[2]) / cy;
}

int siplpl(t_v op1, t_v vp1, t_v op2, t_v vp2, t_v* od, t_v* vd)
{
    vectoriel(vp1, vp2, vd);
    if (vnul(*vd)) {
        t_v w;
        vsub(op1, op2, &w);
        // Parallel planes give 0 when they coincide and -1 when they are apart; od is not written
        // in either case.
        return petit(vps(w, vp1)) ? 0 : -1;
    }
    vnormalise(vd);
    const real d1 = vps(vp1, op1), d2 = vps(vp2, op2);
    const real g12 = vps(vp1, vp2), g11 = vps(vp1, vp1), g22 = vps(vp2, vp2);
    // This equals the squared length of the cross product of the normals. The point is built from
    // the normals alone, so it is the point of the line nearest the origin: planes x = 2 and y = 3
    // give (2,3,0).
    const real det = g11 * g22 - g12 * g12;
    const real c1 = (d1 * g22 - d2 * g12) / det, c2 = (g11 * d2 - g12 * d1) / det;
    vcomblin(vp1, vp2, c1, c2, od);
    return 1;
}
