// Polyhedra, their derived data and lists of them, all in exact storage.
#include <cmath>

#include "ba_cal.h"
#include "tk_blk.h"
#include "tk_lis.h"
#include "tk_pg3.h"
#include "tk_ph.h"

// Builds, copies, grows and releases polyhedra, the data derived from them, and lists of both. A
// face holds loops of signed edge numbers counted from 1, an edge holds vertex indices counted
// from 0, and the derived arrays run parallel to the faces or edges. Structures passed by value
// still share their arrays with the caller, so the lists store deep copies. Init functions release
// nothing and suit fresh or already released records. Storage is returned with its element count,
// so a count must keep its allocated value until release.
PH_LEDGE PHledge0 = {0, nullptr};
PH_FACE PHface0 = {0, nullptr};
PH_LVERT PHlvert = {0, 0, nullptr};
LLPH PHllph0 = {0, nullptr};

using namespace tk;

int PHphinit(PH* ph)
{
    ph->close = ph->solid = ph->limit = -1;
    ph->nface = 0;
    ph->face = nullptr;
    ph->ledge = PHledge0;
    ph->lvert = PG3pg0;
    return 0;
}

int PHfacealloc(int n, PH_FACE** face)
{
    if (n == 0) return 0;
    *face = alloue_exact<PH_FACE>(n);
    return *face ? 0 : TK_MEMOIRE;
}

int PHfacefree(int n, PH_FACE** face)
{
    if (!*face) return 0;
    for (int i = 0; i < n; i++) TllifreeC(&(*face)[i]);
    rend_exact(*face, n);
    return 0;
}

int PHledgealloc(int n, PH_LEDGE* le)
{
    if (n == 0) {
        *le = PHledge0;
        return 0;
    }
    PH_EDGE* e = alloue_exact<PH_EDGE>(n);
    if (!e) return TK_MEMOIRE;
    le->e = e;
    le->n = n;
    return 0;
}

// Only n is reset, which is enough to make a second call do nothing; emptiness is read from n, not
// from e.
int PHledgefree(PH_LEDGE* le)
{
    if (!le->e || le->n == 0) return 0;
    rend_exact(le->e, le->n);
    le->n = 0;
    return 0;
}

int PHledgeduplic(PH_LEDGE src, PH_LEDGE* dst)
{
    int r = PHledgealloc(src.n, dst);
    if (r) return r;
    copie(dst->e, src.e, src.n);
    return 0;
}

int PHledgeappend(PH_EDGE e, PH_LEDGE* le) { return ajoute_exact(le->n, le->e, e); }

int PHlvertalloc(int n, PG3* lv) { return PG3pgallocC(n, lv); }
int PHlvertfree(PG3* lv) { PG3pgfreeC(lv); return 0; }

int PHphalloc(int nface, int nedge, int nvert, PH* ph)
{
    PHphinit(ph);
    int r = PHfacealloc(nface, &ph->face);
    if (r) {
        ph->face = nullptr;
        return r;
    }
    if (ph->face && INITLISTE == 1)
        for (int i = 0; i < nface; i++) ph->face[i] = PHface0;
    ph->nface = ph->face ? nface : 0;
    r = PHledgealloc(nedge, &ph->ledge);
    if (!r) r = PHlvertalloc(nvert, &ph->lvert);
    if (r) {
        // The faces own no loops yet, and their entries were set only if INITLISTE is 1, so the
        // bare array is returned without PHfacefree, which would free each entry.
        if (ph->face) rend_exact(ph->face, nface);
        PHledgefree(&ph->ledge);
        PHphinit(ph);
        return r;
    }
    return 0;
}

int PHphfree(PH* ph)
{
    ph->close = ph->solid = ph->limit = -1;
    PHfacefree(ph->nface, &ph->face);
    PHledgefree(&ph->ledge);
    PHlvertfree(&ph->lvert);
    ph->nface = 0;
    ph->face = nullptr;
    return 0;
}

int PHphduplic(PH src, PH* dst)
{
    PHphinit(dst);
    int r = PHfacealloc(src.nface, &dst->face);
    if (r) {
        dst->face = nullptr;
        return r;
    }
    if (dst->face) {
        // Every entry is made empty and nface is set before the first copy, so that after a
        // failure halfway PHphfree can walk the whole array.
        for (int i = 0; i < src.nface; i++) dst->face[i] = PHface0;
        dst->nface = src.nface;
        for (int i = 0; i < src.nface && !r; i++) r = TlliduplicC(&src.face[i], &dst->face[i]);
    }
    if (!r) r = PHledgeduplic(src.ledge, &dst->ledge);
    if (!r) r = PG3pgduplicC(src.lvert, &dst->lvert);
    if (r) {
        PHphfree(dst);
        PHphinit(dst);
    }
    return r;
}

int PHphappend(LLI, PH*) { return 0; }
int PHphputlf(LLLI, PG3, PH*) { return 0; }
int PHphextract(void) { return 0; }
int PHphextractl(void) { return 0; }

int PHmoreinit(PH_MORE* m)
{
    m->integrity = m->dirty_status = m->close = m->limit = -1;
    m->phbxmn = m->phbxmx = P3{0, 0, 0};
    m->fcbxmn = m->fcbxmx = m->fcnv = m->fcov = m->edtv = PG3pg0;
    m->edfc = m->edst = m->eded = m->veve = Tli0;
    m->veed = Tlli0;
    return 0;
}

int PHmorefree(PH_MORE* m)
{
    PG3pgfreeC(&m->fcbxmn);
    PG3pgfreeC(&m->fcbxmx);
    PG3pgfreeC(&m->fcnv);
    PG3pgfreeC(&m->fcov);
    PG3pgfreeC(&m->edtv);
    TlifreeC(&m->edfc);
    TlifreeC(&m->edst);
    TlifreeC(&m->eded);
    TlifreeC(&m->veve);
    TllifreeC(&m->veed);
    return PHmoreinit(m);
}

int PHmoreduplic(PH_MORE src, PH_MORE* dst)
{
    PHmoreinit(dst);
    dst->phbxmn = src.phbxmn;
    dst->phbxmx = src.phbxmx;
    int r = PG3pgduplicC(src.fcbxmn, &dst->fcbxmn);
    if (!r) r = PG3pgduplicC(src.fcbxmx, &dst->fcbxmx);
    if (!r) r = PG3pgduplicC(src.fcnv, &dst->fcnv);
    if (!r) r = PG3pgduplicC(src.fcov, &dst->fcov);
    if (!r) r = PG3pgduplicC(src.edtv, &dst->edtv);
    if (r) PHmorefree(dst);
    return r;
}

namespace {

// Start and end vertex of a signed reference, in traversal order.
void bouts(const PH& ph, int ref, int* a, int* b)
{
    // Counting from 1 leaves the sign free for the direction: reference -3 is entry 2 travelled
    // from iv2 to iv1. A reference of 0 would index before the table.
    const PH_EDGE& e = ph.ledge.e[std::abs(ref) - 1];
    if (ref > 0) {
        *a = e.iv1;
        *b = e.iv2;
    } else {
        *a = e.iv2;
        *b = e.iv1;
    }
}

// Grows a box to take in p. The caller starts with the minimum at infiniC and the maximum at
// -infiniC, so the first point must set both; hence no else between the tests.
void elargit(P3 p, P3* mn, P3* mx)
{
    if (p.x < mn->x) mn->x = p.x;
    if (p.y < mn->y) mn->y = p.y;
    if (p.z < mn->z) mn->z = p.z;
    if (p.x > mx->x) mx->x = p.x;
    if (p.y > mx->y) mx->y = p.y;
    if (p.z > mx->z) mx->z = p.z;
}

P3 sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

int PHmorephbxfcbx(PH ph, PH_MORE* m)
{
    int r = PG3pgallocC(ph.nface, &m->fcbxmn);
    if (r) return r;
    r = PG3pgallocC(ph.nface, &m->fcbxmx);
    if (r) {
        PG3pgfreeC(&m->fcbxmn);
        return r;
    }
    const double inf = infiniC;
    P3 mn{inf, inf, inf}, mx{-inf, -inf, -inf};
    for (int i = 0; i < ph.lvert.n; i++) elargit(ph.lvert.p[i], &mn, &mx);
    m->phbxmn = mn;
    m->phbxmx = mx;
    for (int f = 0; f < ph.nface; f++) {
        // A face without loops keeps this inverted box, its minimum above its maximum, so the box
        // tests of the section code pass over it.
        P3 a{inf, inf, inf}, b{-inf, -inf, -inf};
        if (ph.face[f].n > 0) {
            const LI& lp = ph.face[f].l[0];
            for (int k = 0; k < lp.n; k++) {
                int v0, v1;
                bouts(ph, lp.l[k], &v0, &v1);
                if (k == 0) elargit(ph.lvert.p[v0], &a, &b);
                elargit(ph.lvert.p[v1], &a, &b);
            }
        }
        m->fcbxmn.p[f] = a;
        m->fcbxmx.p[f] = b;
    }
    return 0;
}

int PHmorefcnv(PH ph, PH_MORE* m)
{
    int r = PG3pgallocC(ph.nface, &m->fcnv);
    if (r) return r;
    // The scratch polygon grows with the longest loop instead of holding a fixed 5000 points.
    PG3 tmp = PG3pg0;
    int cap = 0;
    for (int f = 0; f < ph.nface; f++) {
        P3 nv{0, 0, 0};
        const LLI& fc = ph.face[f];
        if (fc.n > 0 && fc.l[0].n == 3) {
            const LI& lp = fc.l[0];
            const PH_EDGE& e0 = ph.ledge.e[std::abs(lp.l[0]) - 1];
            const PH_EDGE& e1 = ph.ledge.e[std::abs(lp.l[1]) - 1];
            // The stored edge directions are used whatever the signs of the references. That can
            // only reverse the cross product, and the test on w[2] settles its sign, except for a
            // vertical face, where w[2] is 0 and the sign follows the stored edges.
            P3 a = sub(ph.lvert.p[e0.iv2], ph.lvert.p[e0.iv1]);
            P3 b = sub(ph.lvert.p[e1.iv2], ph.lvert.p[e1.iv1]);
            double va[3] = {a.x, a.y, a.z}, vb[3] = {b.x, b.y, b.z}, w[3];
            double lg = vect_3d(va, vb, w);
            if (lg > 1e-35) {
                // Dividing by -lg when w[2] is negative turns the normal upward: w of (0, 0, -2)
                // with lg 2 gives (0, 0, 1).
                double k = w[2] < 0 ? -lg : lg;
                nv = P3{w[0] / k, w[1] / k, w[2] / k};
            } else {
                nv = P3{w[0], w[1], w[2]};
            }
        } else if (fc.n > 0 && fc.l[0].n > 3) {
            const LI& lp = fc.l[0];
            // A loop of n edges gives n + 1 points. cap remembers the allocated size while tmp.n
            // holds the size in use: after a loop of 6 edges cap is 7, and a loop of 4 reuses the
            // buffer with tmp.n at 5.
            if (lp.n + 1 > cap) {
                tmp.n = cap;
                PG3pgfree(&tmp);
                r = PG3pgalloc(lp.n + 1, &tmp);
                if (r) {
                    PG3pgfreeC(&m->fcnv);
                    return r;
                }
                cap = lp.n + 1;
            }
            tmp.n = lp.n + 1;
            for (int k = 0; k < lp.n; k++) {
                int v0, v1;
                bouts(ph, lp.l[k], &v0, &v1);
                if (k == 0) tmp.p[0] = ph.lvert.p[v0];
                tmp.p[k + 1] = ph.lvert.p[v1];
            }
            P3 c;
            PG3pgplane(tmp, &c, &nv);
        }
        m->fcnv.p[f] = nv;
    }
    // tmp.n goes back to the allocated count before the release, which relies on it.
    tmp.n = cap;
    PG3pgfree(&tmp);
    return 0;
}

// Unit directions run from iv1 to iv2; code that travels an edge backwards negates them. An edge
// no longer than tolmC gets the zero vector, which avoids dividing by a length near zero.
int PHmoreedtv(PH ph, PH_MORE* m)
{
    int r = PG3pgallocC(ph.ledge.n, &m->edtv);
    if (r) return r;
    for (int i = 0; i < ph.ledge.n; i++) {
        P3 d = sub(ph.lvert.p[ph.ledge.e[i].iv2], ph.lvert.p[ph.ledge.e[i].iv1]);
        double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        m->edtv.p[i] = tolmC < l ? P3{d.x / l, d.y / l, d.z / l} : P3{0, 0, 0};
    }
    return 0;
}

int PHlphinit(LPH* l)
{
    l->n = 0;
    l->pmn = P3{infiniC, infiniC, infiniC};
    l->pmx = P3{-infiniC, -infiniC, -infiniC};
    l->ph = nullptr;
    l->phm = nullptr;
    return 0;
}

// Every element starts initialised, so PHlphfree works at any stage of filling, as PHlphduplic
// needs. A failure, or n at or below 0, leaves an empty list.
int PHlphalloc(int n, LPH* l)
{
    PHlphinit(l);
    if (n <= 0) return 0;
    PH* ph = alloue_exact<PH>(n);
    if (!ph) return TK_MEMOIRE;
    PH_MORE* m = alloue_exact<PH_MORE>(n);
    if (!m) {
        rend_exact(ph, n);
        return TK_MEMOIRE;
    }
    for (int i = 0; i < n; i++) {
        PHphinit(&ph[i]);
        PHmoreinit(&m[i]);
    }
    l->ph = ph;
    l->phm = m;
    l->n = n;
    return 0;
}

int PHlphfree(LPH* l)
{
    for (int i = 0; i < l->n; i++) {
        PHphfree(&l->ph[i]);
        PHmorefree(&l->phm[i]);
    }
    rend_exact(l->ph, l->n);
    rend_exact(l->phm, l->n);
    l->n = 0;
    return 0;
}

// Both copies and both larger arrays are obtained before the list is touched, so a failure leaves
// it unchanged.
int PHlphappend(PH ph, PH_MORE m, LPH* l)
{
    PH cp;
    PH_MORE cm;
    int r = PHphduplic(ph, &cp);
    if (r) return r;
    r = PHmoreduplic(m, &cm);
    if (r) {
        PHphfree(&cp);
        return r;
    }
    PH* nph = alloue_exact<PH>(l->n + 1);
    PH_MORE* nm = nph ? alloue_exact<PH_MORE>(l->n + 1) : nullptr;
    if (!nm) {
        if (nph) rend_exact(nph, l->n + 1);
        PHphfree(&cp);
        PHmorefree(&cm);
        return TK_MEMOIRE;
    }
    // The elements move as plain structures and keep their inner arrays, so only the old outer
    // arrays are returned; freeing the elements too would destroy what the list still uses.
    copie(nph, l->ph, l->n);
    copie(nm, l->phm, l->n);
    rend_exact(l->ph, l->n);
    rend_exact(l->phm, l->n);
    nph[l->n] = cp;
    nm[l->n] = cm;
    l->ph = nph;
    l->phm = nm;
    l->n++;
    return 0;
}

int PHlphduplic(LPH* src, LPH* dst)
{
    int r = PHlphalloc(src->n, dst);
    if (r) return r;
    for (int i = 0; i < src->n; i++) {
        r = PHphduplic(src->ph[i], &dst->ph[i]);
        if (!r) r = PHmoreduplic(src->phm[i], &dst->phm[i]);
        if (r) {
            PHlphfree(dst);
            PHlphinit(dst);
            return r;
        }
    }
    dst->pmn = src->pmn;
    dst->pmx = src->pmx;
    return 0;
}

// With n at or below 0 the list is left untouched, unlike in PHlphalloc, so it must already be
// empty.
int PHllphalloc(int n, LLPH* l)
{
    if (n <= 0) return 0;
    LPH* a = alloue_exact<LPH>(n);
    if (!a) return TK_MEMOIRE;
    for (int i = 0; i < n; i++) PHlphinit(&a[i]);
    l->l = a;
    l->n = n;
    return 0;
}

int PHllphfree(LLPH* l)
{
    for (int i = 0; i < l->n; i++) PHlphfree(&l->l[i]);
    rend_exact(l->l, l->n);
    l->n = 0;
    return 0;
}

int PHllphappend(LPH* src, LLPH* l)
{
    LPH c;
    int r = PHlphduplic(src, &c);
    if (r) return r;
    LPH* a = alloue_exact<LPH>(l->n + 1);
    if (!a) {
        PHlphfree(&c);
        return TK_MEMOIRE;
    }
    // As in PHlphappend, the old lists change place without a deep copy; only src was duplicated,
    // so the caller keeps ownership of it.
    copie(a, l->l, l->n);
    rend_exact(l->l, l->n);
    a[l->n] = c;
    l->l = a;
    l->n++;
    return 0;
}
