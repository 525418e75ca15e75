// Plane sections and Boolean intersection of triangulated polyhedra, chaining of polylines.
#include <cmath>

#include "ba_cal.h"
#include "tk_blk.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg3.h"
#include "tk_ph.h"

using namespace tk;

namespace {

P3 moins(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 neg(P3 a) { return {-a.x, -a.y, -a.z}; }
P3 fois(P3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double scal(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Some coordinate differs by more than tolmC.
bool distincts(P3 a, P3 b)
{
    return std::fabs(a.x - b.x) > tolmC || std::fabs(a.y - b.y) > tolmC || std::fabs(a.z - b.z) > tolmC;
}

bool egaux(P3 a, P3 b, double tol)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// Classification of one segment from its two signed distances.
void classe(P3 a, P3 b, P3 dir, double s, double u, double w, P3* pt, int* code)
{
    *code = 0;
    if (s * u >= 0 && std::fabs(s) >= tolmC && std::fabs(u) >= tolmC) return;
    if (std::fabs(s) < tolmC) {
        if (std::fabs(u) < tolmC) *code = 4;
        else {
            *code = 2;
            *pt = a;
        }
        return;
    }
    if (std::fabs(u) < tolmC) {
        *code = 3;
        *pt = b;
        return;
    }
    if (std::fabs(w) > tolmC) {
        *code = 1;
        *pt = moins(a, fois(dir, s / w));
    }
}

template <class Seg>
void triangle(P3 a0, P3 a1, P3 a2, P3 d0, P3 d1, P3 d2, Seg seg, P3* p1, P3* p2, int* code)
{
    *code = 0;
    P3 pt;
    int c;
    seg(a0, a1, d0, &pt, &c);
    if (c == 4) {
        *p1 = a0;
        *p2 = a1;
        *code = 2;
        return;
    }
    if (c >= 1) {
        *p1 = pt;
        *code = 1;
    }
    seg(a1, a2, d1, &pt, &c);
    if (c == 4) {
        *p1 = a1;
        *p2 = a2;
        *code = 2;
        return;
    }
    if (c >= 1) {
        if (*code == 1 && distincts(pt, *p1)) {
            *p2 = pt;
            *code = 2;
            return;
        }
        if (*code == 0) {
            *p1 = pt;
            *code = 1;
        }
    }
    if (*code == 0) return;
    seg(a2, a0, d2, &pt, &c);
    if (c == 4) {
        *p1 = a0;
        *p2 = a2;
        *code = 2;
        return;
    }
    if (c >= 1 && distincts(pt, *p1)) {
        *p2 = pt;
        *code = 2;
    }
}

struct Tri { P3 a[3], d[3]; };

Tri tri_face(const PH& ph, const PH_MORE& m, int f)
{
    const LI& lp = ph.face[f].l[0];
    int r0 = lp.l[0], r1 = lp.l[1], r2 = lp.l[2];
    int e0 = std::abs(r0) - 1, e1 = std::abs(r1) - 1, e2 = std::abs(r2) - 1;
    const PH_EDGE* E = ph.ledge.e;
    int v0, v1, v2;
    Tri t;
    if (r0 > 0) {
        v0 = E[e0].iv1;
        v1 = E[e0].iv2;
        t.d[0] = m.edtv.p[e0];
    } else {
        v0 = E[e0].iv2;
        v1 = E[e0].iv1;
        t.d[0] = neg(m.edtv.p[e0]);
    }
    if (r1 > 0) {
        v2 = E[e1].iv2;
        t.d[1] = m.edtv.p[e1];
    } else {
        v2 = E[e1].iv1;
        t.d[1] = neg(m.edtv.p[e1]);
    }
    t.d[2] = E[e2].iv2 == v2 ? neg(m.edtv.p[e2]) : m.edtv.p[e2];
    t.a[0] = ph.lvert.p[v0];
    t.a[1] = ph.lvert.p[v1];
    t.a[2] = ph.lvert.p[v2];
    return t;
}

bool separes(P3 amn, P3 amx, P3 bmn, P3 bmx)
{
    return amx.x < bmn.x || bmx.x < amn.x || amx.y < bmn.y || bmx.y < amn.y || amx.z < bmn.z ||
           bmx.z < amn.z;
}

bool normale_nulle(P3 n) { return !(std::fabs(n.x) > tolmC || std::fabs(n.y) > tolmC || std::fabs(n.z) > tolmC); }

// The new segment joins the first polyline one of whose ends it meets, else starts its own.
int attache(P3 ps, P3 pe, PG3* tmp, LPG3* res)
{
    for (int i = 0; i < res->n; i++) {
        PG3* c = &res->l[i];
        if (c->n == 0) continue;
        P3 f = c->p[0], l = c->p[c->n - 1];
        if (egaux(f, ps, tolmC)) return PG3pginsert(0, pe, c);
        if (egaux(l, ps, tolmC)) return PG3pgappend(pe, c);
        if (egaux(l, pe, tolmC)) return PG3pgappend(ps, c);
        if (egaux(f, pe, tolmC)) return PG3pginsert(0, ps, c);
    }
    tmp->p[0] = ps;
    tmp->p[1] = pe;
    return PG3lpgappend(tmp, res);
}

int termine(LPG3* res, PG3* tmp)
{
    LPG3 ch = PG3lpg0;
    int r = enchaine_pgs_carreaux(*res, tolmC, &ch);
    PG3lpgfree(res);
    *res = ch;
    PG3pgfree(tmp);
    return r;
}

}  // namespace

int segplan3d(P3 a, P3 b, P3 dir, P3 q, P3 nrm, P3* pt, int* code)
{
    double c = -scal(q, nrm);
    classe(a, b, dir, scal(a, nrm) + c, scal(b, nrm) + c, scal(dir, nrm), pt, code);
    return 0;
}

int segplanh(P3 a, P3 b, P3 dir, double h, P3* pt, int* code)
{
    classe(a, b, dir, a.z - h, b.z - h, dir.z, pt, code);
    return 0;
}

int plan_triang(P3 a0, P3 a1, P3 a2, P3 d0, P3 d1, P3 d2, P3 q, P3 nrm, P3* p1, P3* p2, int* code)
{
    triangle(a0, a1, a2, d0, d1, d2,
             [&](P3 a, P3 b, P3 d, P3* p, int* c) { segplan3d(a, b, d, q, nrm, p, c); }, p1, p2, code);
    return 0;
}

int planh_triang(P3 a0, P3 a1, P3 a2, P3 d0, P3 d1, P3 d2, double h, P3* p1, P3* p2, int* code)
{
    triangle(a0, a1, a2, d0, d1, d2, [&](P3 a, P3 b, P3 d, P3* p, int* c) { segplanh(a, b, d, h, p, c); },
             p1, p2, code);
    return 0;
}

int PHboolintph(PH a, PH_MORE ma, PH b, PH_MORE mb, double coslim, double, LPG3* res)
{
    *res = PG3lpg0;
    if (a.nface == 0 || b.nface == 0) return 0;
    PG3 tmp = PG3pg0;
    if (PG3pgalloc(2, &tmp)) return TK_MEMOIRE;
    for (int i = 0; i < a.nface; i++) {
        if (separes(ma.fcbxmn.p[i], ma.fcbxmx.p[i], mb.phbxmn, mb.phbxmx)) continue;
        P3 ni = ma.fcnv.p[i];
        if (normale_nulle(ni)) continue;
        Tri ti = tri_face(a, ma, i);
        for (int j = 0; j < b.nface; j++) {
            if (separes(ma.fcbxmn.p[i], ma.fcbxmx.p[i], mb.fcbxmn.p[j], mb.fcbxmx.p[j])) continue;
            P3 nj = mb.fcnv.p[j];
            if (normale_nulle(nj)) continue;
            if (!(std::fabs(scal(ni, nj)) < coslim)) continue;
            Tri tj = tri_face(b, mb, j);
            P3 s1a, s1b, s2a, s2b;
            int c;
            plan_triang(ti.a[0], ti.a[1], ti.a[2], ti.d[0], ti.d[1], ti.d[2], tj.a[0], nj, &s1a, &s1b, &c);
            if (c != 2) continue;
            plan_triang(tj.a[0], tj.a[1], tj.a[2], tj.d[0], tj.d[1], tj.d[2], ti.a[0], ni, &s2a, &s2b, &c);
            if (c != 2) continue;
            P3 d = moins(s1b, s1a);
            double t1a = scal(d, s1a), t1b = scal(d, s1b), t2a = scal(d, s2a), t2b = scal(d, s2b);
            if (t2b < t2a) {
                std::swap(t2a, t2b);
                std::swap(s2a, s2b);
            }
            if (t2b <= t1a || t1b <= t2a) continue;
            P3 ps, pe;
            if (t2a <= t1a && t2b <= t1b) { ps = s1a; pe = s2b; }
            else if (t1a <= t2a && t2b <= t1b) { ps = s2a; pe = s2b; }
            else if (t1a <= t2a && t1b <= t2b) { ps = s2a; pe = s1b; }
            else { ps = s1a; pe = s1b; }
            if (!distincts(ps, pe)) continue;
            int r = attache(ps, pe, &tmp, res);
            if (r) {
                PG3pgfree(&tmp);
                return r;
            }
        }
    }
    return termine(res, &tmp);
}

int PHboolintphpl(PH ph, PH_MORE m, double h, double coslim, double, LPG3* res)
{
    *res = PG3lpg0;
    if (ph.nface == 0) return 0;
    PG3 tmp = PG3pg0;
    if (PG3pgalloc(2, &tmp)) return TK_MEMOIRE;
    for (int f = 0; f < ph.nface; f++) {
        if (!(m.fcbxmn.p[f].z < h && h < m.fcbxmx.p[f].z)) continue;
        if (!(std::fabs(m.fcnv.p[f].z) < coslim)) continue;
        Tri t = tri_face(ph, m, f);
        P3 p1, p2;
        int c;
        planh_triang(t.a[0], t.a[1], t.a[2], t.d[0], t.d[1], t.d[2], h, &p1, &p2, &c);
        if (c != 2 || !distincts(p1, p2)) continue;
        int r = attache(p1, p2, &tmp, res);
        if (r) {
            PG3pgfree(&tmp);
            return r;
        }
    }
    return termine(res, &tmp);
}

namespace {

// Appends the points of j: from its second to its last (inverse 0) or from its next-to-last down
// to its first (inverse 1).
int ajoute_pts(const PG3& j, bool inverse, PG3* c)
{
    if (!inverse) {
        for (int k = 1; k < j.n; k++)
            if (int r = PG3pgappend(j.p[k], c)) return r;
    } else {
        for (int k = j.n - 2; k >= 0; k--)
            if (int r = PG3pgappend(j.p[k], c)) return r;
    }
    return 0;
}

// Cases 1 to 4: j joins before F (1, 2) or after L (3, 4).
int joint(int cas, const PG3& j, PG3* c)
{
    int r;
    if (cas <= 2) {
        PG3pginvert(c);
        r = ajoute_pts(j, cas == 2, c);
        PG3pginvert(c);
    } else {
        r = ajoute_pts(j, cas == 4, c);
    }
    return r;
}

template <class Cherche>
int enchaine(const LPG3& in, LPG3* out, Cherche cherche, bool fermeture, double tol)
{
    *out = PG3lpg0;
    if (in.n == 0) return 0;
    LI pris = Tli0;
    if (TliallocC(in.n, &pris)) return TK_MEMOIRE;
    for (int i = 0; i < in.n; i++) pris.l[i] = in.l[i].n == 0;
    int r = 0;
    for (int i = 0; i < in.n && !r; i++) {
        if (pris.l[i]) continue;
        pris.l[i] = 1;
        r = PG3lpgappend(&in.l[i], out);
        if (r) break;
        PG3* c = &out->l[out->n - 1];
        for (;;) {
            int cas = 0;
            int j = cherche(in, pris, i, *c, &cas);
            if (j < 0) break;
            r = joint(cas, in.l[j], c);
            pris.l[j] = 1;
            if (r) break;
        }
    }
    TlifreeC(&pris);
    if (fermeture && !r) {
        for (int i = 0; i < out->n && !r; i++) {
            PG3* c = &out->l[i];
            // The closing point becomes an exact copy of the first (no zero-length last side).
            if (c->n >= 2 && egaux(c->p[c->n - 1], c->p[0], tol)) c->p[c->n - 1] = c->p[0];
        }
    }
    return r;
}

}  // namespace

int enchaine_pgs_carreaux(LPG3 in, double tol, LPG3* out)
{
    auto cherche = [tol](const LPG3& l, const LI& pris, int i, const PG3& c, int* cas) {
        P3 f = c.p[0], e = c.p[c.n - 1];
        for (int j = i + 1; j < l.n; j++) {
            if (pris.l[j]) continue;
            const PG3& g = l.l[j];
            P3 gf = g.p[0], gl = g.p[g.n - 1];
            if (egaux(f, gf, tol)) *cas = 1;
            else if (egaux(f, gl, tol)) *cas = 2;
            else if (egaux(e, gf, tol)) *cas = 3;
            else if (egaux(e, gl, tol)) *cas = 4;
            else continue;
            return j;
        }
        return -1;
    };
    return enchaine(in, out, cherche, true, tol);
}

int enchaine_pgs_carreaux_proche(LPG3 in, double seuil, LPG3* out)
{
    auto cherche = [seuil](const LPG3& l, const LI& pris, int i, const PG3& c, int* cas) {
        P3 f = c.p[0], e = c.p[c.n - 1];
        double best = infiniC;
        int jb = -1, cb = 0;
        for (int j = i + 1; j < l.n; j++) {
            if (pris.l[j]) continue;
            const PG3& g = l.l[j];
            P3 gf = g.p[0], gl = g.p[g.n - 1];
            P3 cand[4][2] = {{f, gf}, {f, gl}, {e, gf}, {e, gl}};
            for (int k = 0; k < 4; k++) {
                P3 d = moins(cand[k][0], cand[k][1]);
                double d2 = scal(d, d);
                if (d2 < best) {
                    best = d2;
                    jb = j;
                    cb = k + 1;
                }
            }
        }
        if (jb < 0 || best > seuil) return -1;
        *cas = cb;
        return jb;
    };
    return enchaine(in, out, cherche, false, 0);
}
