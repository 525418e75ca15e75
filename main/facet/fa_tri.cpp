// Face loops of faceted patches cut into triangles, and triangles gathered into polyhedra.
#include <algorithm>

#include "ba_cal.h"
#include "fa_tri.h"
#include "tk_lis.h"
#include "tk_pg3.h"

namespace {

// A loop has at most this many loops in a group before the group is closed.
constexpr int max_groupe = 100;

int debut(const PH_LEDGE& a, int e) { return e > 0 ? a.e[e - 1].iv1 : a.e[-e - 1].iv2; }
int fin(const PH_LEDGE& a, int e) { return e > 0 ? a.e[e - 1].iv2 : a.e[-e - 1].iv1; }

double cross(P3 p, P3 q) { return p.x * q.y - p.y * q.x; }
P3 moins(P3 a, P3 b) { return P3{a.x - b.x, a.y - b.y, 0}; }

// Marks of the loop in place (marques holds boucle.n entries); 1 when a vertex is reflex.
int marque(const LI& b, const PG3& pts, const PH_LEDGE& a, LI* marques)
{
    int reflexe = 0;
    for (int i = 0; i < b.n; i++) {
        const int prec = b.l[i == 0 ? b.n - 1 : i - 1];
        const P3 A = pts.p[debut(a, prec)], B = pts.p[fin(a, prec)], C = pts.p[fin(a, b.l[i])];
        marques->l[i] = cross(moins(C, B), moins(A, B)) >= 0 ? 1 : 0;
        reflexe |= marques->l[i] == 0;
    }
    return reflexe;
}

// The diagonal A-C against every edge of the loop that touches neither A nor C.
bool diagonale_coupe(const LI& w, int i, P3 A, P3 C, const PG3& pts, const PH_LEDGE& a)
{
    const double diag[9] = {A.x, A.y, 0, C.x, C.y, 0, 0, 0, 0};
    const double tol = tolC;
    bool coupe = false;
    for (int k = 0; k < w.n - 4 && !coupe; k++) {
        const PH_EDGE e = a.e[std::abs(w.l[(i + 2 + k) % w.n]) - 1];
        const P3 p = pts.p[e.iv1], q = pts.p[e.iv2];
        const double seg[9] = {p.x, p.y, 0, q.x, q.y, 0, 0, 0, 0};
        double r1[3], r2[3];
        int nb = 0;
        tolC = tolmC;
        coupe = intersec(2, 2, diag, seg, r1, r2, &nb) == 0 && nb > 0;
        tolC = tol;
    }
    return coupe;
}

bool oreille(const LI& w, const LI& m, int i, const PG3& pts, const PH_LEDGE& a)
{
    const int n = w.n, p = (i + n - 1) % n;
    const P3 A = pts.p[debut(a, w.l[p])], B = pts.p[debut(a, w.l[i])], C = pts.p[fin(a, w.l[i])];
    if (diagonale_coupe(w, i, A, C, pts, a)) return false;
    if (m.l[(i + 1) % n] == 0 || m.l[p] == 0) return true;
    const P3 D = pts.p[fin(a, w.l[(i + 1) % n])], Z = pts.p[debut(a, w.l[(i + n - 2) % n])];
    return cross(moins(D, C), moins(A, C)) * cross(moins(A, C), moins(B, C)) > 0 &&
           cross(moins(Z, A), moins(C, A)) * cross(moins(C, A), moins(B, A)) > 0;
}

int triangle(int e0, int e1, int e2, LLI* morceaux)
{
    int t[3] = {e0, e1, e2};
    LI tri{3, t};
    return TlliappendC(&tri, morceaux);
}

// Drops entry i of a work list; its storage keeps its first size, restored before it is freed.
void retire(LI* w, int i)
{
    std::copy(w->l + i + 1, w->l + w->n, w->l + i);
    w->n--;
}

// Clips the ear at i: its triangle and its diagonal appended, the loop shortened by one entry.
int coupe_oreille(LI* w, int i, PH_LEDGE* a, LLI* morceaux)
{
    const int p = (i + w->n - 1) % w->n, N = a->n;
    const PH_EDGE diag{debut(*a, w->l[p]), fin(*a, w->l[i])};
    if (triangle(w->l[p], w->l[i], -(N + 1), morceaux) || PHledgeappend(diag, a)) return TK_MEMOIRE;
    if (i == 0) {
        retire(w, p);
        w->l[0] = N + 1;
    } else {
        retire(w, i);
        w->l[p] = N + 1;
    }
    return 0;
}

// A fan from the start of the first entry, closed by the loop's own last entry.
int eventail(const LI& w, PH_LEDGE* a, LLI* morceaux)
{
    const int F = debut(*a, w.l[0]);
    int prec = w.l[0];
    for (int j = 1; j <= w.n - 2; j++) {
        int ferme = w.l[w.n - 1];
        if (j < w.n - 2) {
            if (PHledgeappend(PH_EDGE{fin(*a, w.l[j]), F}, a)) return TK_MEMOIRE;
            ferme = a->n;
        }
        if (triangle(prec, w.l[j], ferme, morceaux)) return TK_MEMOIRE;
        prec = -ferme;
    }
    return 0;
}

int oreilles(int arret, LI* w, LI* m, int nscans, const PG3& pts, PH_LEDGE* a, LLI* morceaux, bool* fini)
{
    for (int scan = 0; w->n > 3 && scan < nscans; scan++)
        for (int i = 0; i < w->n; i++) {
            if (m->l[i] != 1 || !oreille(*w, *m, i, pts, *a)) continue;
            if (int r = coupe_oreille(w, i, a, morceaux)) return r;
            m->n--;  // the marks shrink with the loop, as the loop does
            const int reflexe = marque(*w, pts, *a, m);
            if (arret && !reflexe) {
                *fini = true;
                return TlliappendC(w, morceaux);
            }
            break;
        }
    return 0;
}

// Vertex i of the quadrilateral loop is reflex.
bool quad_reflexe(const LI& b, int i, const PG3& pts, const PH_LEDGE& a)
{
    const P3 A = pts.p[debut(a, b.l[(i + 3) % 4])], B = pts.p[debut(a, b.l[i])], C = pts.p[fin(a, b.l[i])];
    return cross(moins(C, B), moins(A, B)) < 0;
}

// A four-entry loop cut along the diagonal from the start of e0, or from the start of e1 when
// that one would leave the quadrilateral.
int coupe_quad(const LI& b, const PG3& pts, PH_LEDGE* a, int* k, LLI* groupe)
{
    const int s = quad_reflexe(b, 1, pts, *a) || quad_reflexe(b, 3, pts, *a) ? 1 : 0;
    const int e0 = b.l[s], e1 = b.l[s + 1], e2 = b.l[(s + 2) % 4], e3 = b.l[(s + 3) % 4];
    a->e[*k] = PH_EDGE{debut(*a, e0), fin(*a, e1)};
    const int N = ++*k;
    if (triangle(e0, e1, -N, groupe) || triangle(e2, e3, N, groupe)) return TK_MEMOIRE;
    return 0;
}

int ferme_groupe(LLI* groupe, LLLI* res, bool tout)
{
    if (groupe->n > max_groupe || (tout && groupe->n > 0)) {
        if (TllliappendC(groupe, res)) return TK_MEMOIRE;
        TllifreeC(groupe);
    }
    return 0;
}

// The quadrilaterals take the reserved edge places from k on, then the other loops append theirs.
int triangule_groupes(const PG3& pts, const LLLI& faces, int k, PH_LEDGE* a, LLLI* res)
{
    LLI groupe = Tlli0;
    int r = 0;
    for (int g = 0; g < faces.n && !r; g++)
        for (int f = 0; f < faces.l[g].n && !r; f++) {
            if (faces.l[g].l[f].n != 4) continue;
            r = coupe_quad(faces.l[g].l[f], pts, a, &k, &groupe);
            if (!r) r = ferme_groupe(&groupe, res, false);
        }
    for (int g = 0; g < faces.n && !r; g++)
        for (int f = 0; f < faces.l[g].n && !r; f++) {
            LI b = faces.l[g].l[f];
            if (b.n == 4) continue;
            int fait = 0;
            r = trianguler_carreau_complex(0, &b, pts, a, &groupe, &fait);
            if (!r && !fait) r = TlliappendC(&b, &groupe);
            if (!r) r = ferme_groupe(&groupe, res, false);
        }
    if (!r) r = ferme_groupe(&groupe, res, true);
    TllifreeC(&groupe);
    return r;
}

// One polyhedron of the triangles first .. first + m - 1, three fresh vertices and edges each,
// merged. The scratch lists hold 3 T entries and are used for the first 3 m.
int polyedre(int first, int m, const PH_LEDGE& aretes, const PG3& pts, const LLI& tris, PH_LEDGE* le, PG3* lv, LI* map,
             LPH* lph)
{
    PH ph;
    if (PHphalloc(m, 0, 0, &ph)) return TK_MEMOIRE;
    int r = 0;
    for (int q = 0; q < m && !r; q++) {
        const LI& t = tris.l[first + q];
        int loop[3];
        for (int l = 0; l < 3; l++) {
            const int v = 3 * q + l;
            le->e[v] = PH_EDGE{v, l < 2 ? v + 1 : v - 2};
            lv->p[v] = pts.p[debut(aretes, t.l[l])];
            loop[l] = v + 1;
        }
        LI boucle{3, loop};
        r = TlliappendC(&boucle, &ph.face[q]);
    }
    const int nle = le->n, nlv = lv->n;
    le->n = lv->n = 3 * m;
    int nbv = 0, nbe = 0;
    if (!r) r = PHcleanvertexedge(m, ph.face, tolmC, map, lv, le, &nbv, &nbe);
    le->n = nle, lv->n = nlv;
    if (!r) r = PHledgealloc(nbe, &ph.ledge) || PHlvertalloc(nbv, &ph.lvert) ? TK_MEMOIRE : 0;
    if (!r) {
        std::copy(le->e, le->e + nbe, ph.ledge.e);
        std::copy(lv->p, lv->p + nbv, ph.lvert.p);
        PH_MORE mo;
        PHmoreinit(&mo);
        r = PHlphappend(ph, mo, lph);
    }
    PHphfree(&ph);
    return r;
}

}  // namespace

int face_valid(PG3 pts, LI boucle, PH_LEDGE aretes, double xmin, double xmax, double ymin, double ymax)
{
    double bx0 = infiniC, by0 = infiniC, bx1 = -infiniC, by1 = -infiniC;
    auto prend = [&](int v) {
        bx0 = std::min(bx0, pts.p[v].x), bx1 = std::max(bx1, pts.p[v].x);
        by0 = std::min(by0, pts.p[v].y), by1 = std::max(by1, pts.p[v].y);
    };
    if (boucle.n > 0) prend(debut(aretes, boucle.l[0]));
    for (int i = 0; i < boucle.n; i++) prend(fin(aretes, boucle.l[i]));
    return xmax < bx0 || bx1 < xmin || ymax < by0 || by1 < ymin ? 0 : 1;
}

int marquer_pt_concave(LI boucle, PG3 pts, PH_LEDGE* aretes, LI* marques)
{
    return marque(boucle, pts, *aretes, marques);
}

int trianguler_carreau_complex(int arret_convexe, LI* boucle, PG3 pts, PH_LEDGE* aretes, LLI* morceaux, int* fait)
{
    *fait = 0;
    if (boucle->n < 3) {
        *fait = 1;
        return 0;
    }
    LI w = Tli0, m = Tli0;
    if (TliduplicC(*boucle, &w) || TliallocC(boucle->n, &m)) {
        TlifreeC(&w);
        TlifreeC(&m);
        return TK_MEMOIRE;
    }
    const int n0 = m.n;
    int r = 0;
    bool fini = false;
    if (arret_convexe && !marque(w, pts, *aretes, &m)) {
        r = TlliappendC(boucle, morceaux);
        fini = true;
    } else {
        marque(w, pts, *aretes, &m);
        r = oreilles(arret_convexe, &w, &m, boucle->n - 2, pts, aretes, morceaux, &fini);
    }
    if (!r && !fini) {
        if (w.n == 3) r = TlliappendC(&w, morceaux);
        else if (w.n > 3) r = eventail(w, aretes, morceaux);
    }
    m.n = w.n = n0;
    TlifreeC(&w);
    TlifreeC(&m);
    if (r) return TK_MEMOIRE;
    *fait = 1;
    return 0;
}

int trianguler_carreaux_lim(PG3, PG3 pts, double, double, double, double, PH_LEDGE* aretes, LLLI* faces)
{
    int quads = 0;
    for (int g = 0; g < faces->n; g++)
        for (int f = 0; f < faces->l[g].n; f++) quads += faces->l[g].l[f].n == 4;
    PH_LEDGE a = PHledge0;
    if (PHledgealloc(aretes->n + quads, &a)) return TK_MEMOIRE;
    std::copy(aretes->e, aretes->e + aretes->n, a.e);
    LLLI res = Tllli0;
    if (int r = triangule_groupes(pts, *faces, aretes->n, &a, &res)) {
        PHledgefree(&a);
        TlllifreeC(&res);
        return r;
    }
    PHledgefree(aretes);
    TlllifreeC(faces);
    *aretes = a;
    *faces = res;
    return 0;
}

int diviser_en_lph(int nb_max, PH_LEDGE aretes, PG3 pts, LLI triangles, LPH* lph)
{
    if (nb_max < 1) return -1;
    const int T = triangles.n;
    if (T == 0) return 0;
    PH_LEDGE le = PHledge0;
    PG3 lv = PG3pg0;
    LI map = Tli0;
    int r = PHledgealloc(3 * T, &le) || PG3pgallocC(3 * T, &lv) || TliallocC(3 * T, &map) ? TK_MEMOIRE : 0;
    int per = T / nb_max;
    if (per < 10) per = T;
    for (int first = 0; first < T && !r; first += per)
        r = polyedre(first, std::min(per, T - first), aretes, pts, triangles, &le, &lv, &map, lph);
    PHledgefree(&le);
    PG3pgfreeC(&lv);
    TlifreeC(&map);
    return r;
}
