// Edge compression, merging of coincident vertices, boundary loops of open polyhedra.
#include <cmath>
#include <cstdlib>

#include "ba_cal.h"
#include "tk_blk.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg3.h"
#include "tk_ph.h"

using namespace tk;

namespace {

// Finds the open border of a triangulated surface and returns it as closed loops of points.
// Extraction works on a deep copy, in which coincident vertices are merged, edges are reduced to
// one entry per vertex pair, and the first loop of each face is renumbered to match. Edges used
// once form the border; they are turned counterclockwise in x and y around their face, then
// chained end to start. One map array serves the vertices first and the edges next, so that order
// must hold.
struct Arete {
    int lo, hi, meme, indice;
};

int cmp_arete(const void* a, const void* b)
{
    const Arete* x = static_cast<const Arete*>(a);
    const Arete* y = static_cast<const Arete*>(b);
    if (x->lo != y->lo) return x->lo < y->lo ? -1 : 1;
    if (x->hi != y->hi) return x->hi < y->hi ? -1 : 1;
    return 0;
}

}  // namespace

// On return map->l[k] is the signed number, from 1, of the edge replacing edge k, negative when k
// ran from the larger vertex to the smaller. Edges (2,1), (1,2), (0,1) become (0,1), (1,2) with
// map -2, 2, 1. The map needs le->n entries; le->n itself keeps the allocated count and nb
// receives the new one.
int PHledgecompress(PH_LEDGE* le, int* nb, LI* map)
{
    int n = le->n;
    *nb = n;
    if (n == 0) return 0;
    Arete* w = alloue_exact<Arete>(n);
    if (!w) return TK_MEMOIRE;
    for (int i = 0; i < n; i++) {
        PH_EDGE e = le->e[i];
        bool m = e.iv1 <= e.iv2;
        w[i] = Arete{m ? e.iv1 : e.iv2, m ? e.iv2 : e.iv1, m ? 1 : 0, i};
    }
    qsort(w, (size_t)n, sizeof(Arete), cmp_arete);
    for (int s = 0; s < n; s++) {
        map->l[w[s].indice] = s;
        le->e[s] = PH_EDGE{w[s].lo, w[s].hi};
    }
    LI v = Tli0;
    if (TliallocC(n, &v)) {
        rend_exact(w, n);
        return TK_MEMOIRE;
    }
    int u = 1;
    for (int s = 0; s < n; s++) {
        if (s > 0) {
            PH_EDGE last = le->e[u - 1];
            if (le->e[s].iv1 != last.iv1 || le->e[s].iv2 != last.iv2) {
                // u never passes s, so compacting in place overwrites only entries already read.
                le->e[u] = le->e[s];
                u++;
            }
        }
        v.l[s] = w[s].meme ? u : -u;
    }
    // The map held each edge's sorted place; v turns that place into the final signed number.
    for (int k = 0; k < n; k++) map->l[k] = v.l[map->l[k]];
    *nb = u;
    TlifreeC(&v);
    rend_exact(w, n);
    return 0;
}

int PHcleanvertexedge(int nface, LLI* faces, double tol, LI* map, PG3* vert, PH_LEDGE* le, int* nbv,
                      int* nbe)
{
    int r = PG3pgcompress(tol, nbv, vert, map);
    if (r) return r;
    for (int i = 0; i < le->n; i++) {
        // Vertices come first because edges become duplicates only once their ends carry the
        // merged numbers.
        le->e[i].iv1 = map->l[le->e[i].iv1];
        le->e[i].iv2 = map->l[le->e[i].iv2];
    }
    r = PHledgecompress(le, nbe, map);
    if (r) return r;
    for (int f = 0; f < nface; f++) {
        if (faces[f].n == 0) continue;
        LI& lp = faces[f].l[0];
        for (int k = 0; k < lp.n; k++) {
            int ref = lp.l[k];
            // A negative reference keeps its sense of travel over the retained edge.
            lp.l[k] = ref > 0 ? map->l[ref - 1] : -map->l[-ref - 1];
        }
    }
    return 0;
}

namespace {

int bout_depart(const PH_EDGE* e, int ref) { return ref > 0 ? e[ref - 1].iv1 : e[-ref - 1].iv2; }
int bout_arrivee(const PH_EDGE* e, int ref) { return ref > 0 ? e[ref - 1].iv2 : e[-ref - 1].iv1; }

// The work of one extraction: the cleaned copy and its lists, all released together.
struct Travail {
    PH cp;
    LI map = Tli0, compte = Tli0, tete = Tli0, suivant = Tli0, pris = Tli0;
    PH_LEDGE bord = PHledge0;
    PG3 boucle = PG3pg0;
    Travail() { PHphinit(&cp); }
    // Runs on every return of the extraction, failures included; members start empty, so it can
    // also run before they are filled.
    ~Travail()
    {
        PHphfree(&cp);
        TlifreeC(&map);
        TlifreeC(&compte);
        TlifreeC(&tete);
        TlifreeC(&suivant);
        TlifreeC(&pris);
        PHledgefree(&bord);
        PG3pgfree(&boucle);
    }
};

}  // namespace

int PHphextractbound(PH ph, LPG3* loops)
{
    *loops = PG3lpg0;
    if (ph.nface == 0) return 0;
    Travail t;
    int r = PHphduplic(ph, &t.cp);
    if (r) return r;
    // The map serves the vertices, then the edges: it is sized from both counts.
    int nmap = ph.lvert.n > ph.ledge.n ? ph.lvert.n : ph.ledge.n;
    if (nmap > 0 && TliallocC(nmap, &t.map)) return TK_MEMOIRE;
    int nbv = 0, nbe = 0;
    r = PHcleanvertexedge(t.cp.nface, t.cp.face, tolmC * tolmC, &t.map, &t.cp.lvert, &t.cp.ledge, &nbv,
                          &nbe);
    if (r) return r;
    if (nbe == 0) return 0;
    const PH_EDGE* E = t.cp.ledge.e;
    if (TliallocC(nbe, &t.compte)) return TK_MEMOIRE;
    for (int i = 0; i < nbe; i++) t.compte.l[i] = 0;
    for (int f = 0; f < t.cp.nface; f++) {
        if (t.cp.face[f].n == 0) continue;
        const LI& lp = t.cp.face[f].l[0];
        for (int k = 0; k < 3 && k < lp.n; k++) t.compte.l[std::abs(lp.l[k]) - 1]++;
    }
    const P3* V = t.cp.lvert.p;
    for (int f = 0; f < t.cp.nface; f++) {
        if (t.cp.face[f].n == 0) continue;
        const LI& lp = t.cp.face[f].l[0];
        if (lp.n < 3) continue;
        bool bord = false;
        for (int k = 0; k < 3; k++) bord = bord || t.compte.l[std::abs(lp.l[k]) - 1] == 1;
        if (!bord) continue;
        P3 p0 = V[bout_depart(E, lp.l[0])], p1 = V[bout_arrivee(E, lp.l[0])], p2 = V[bout_arrivee(E, lp.l[1])];
        // The z component of a cross product, positive when the triangle turns counterclockwise
        // seen from above. With p0 (0,0), p1 (1,0), p2 (0,1) it is 1.
        double c = (p2.x - p1.x) * (p0.y - p1.y) - (p2.y - p1.y) * (p0.x - p1.x);
        for (int k = 0; k < 3; k++) {
            int ref = lp.l[k];
            int& cpt = t.compte.l[std::abs(ref) - 1];
            // An edge stored against the counterclockwise sense is marked -1 and reversed when
            // collected: in the triangle above, a border edge with reference -4 is one.
            if (cpt == 1 && (c > 0 ? ref < 0 : ref > 0)) cpt = -1;
        }
    }
    for (int i = 0; i < nbe; i++) {
        int c = t.compte.l[i];
        if (c == 1 || c == -1) {
            PH_EDGE o = c == 1 ? E[i] : PH_EDGE{E[i].iv2, E[i].iv1};
            if ((r = PHledgeappend(o, &t.bord))) return r;
        }
    }
    int nb = t.bord.n;
    if (nb == 0) return 0;
    // Edges by start vertex, each vertex's list in the boundary list's order.
    if (TliallocC(nbv, &t.tete) || TliallocC(nb, &t.suivant) || TliallocC(nb, &t.pris)) return TK_MEMOIRE;
    for (int v = 0; v < nbv; v++) t.tete.l[v] = -1;
    // Each edge is pushed at the head of its list, so going downward leaves the lowest index
    // first.
    for (int i = nb - 1; i >= 0; i--) {
        int v = t.bord.e[i].iv1;
        t.suivant.l[i] = t.tete.l[v];
        t.tete.l[v] = i;
        t.pris.l[i] = 0;
    }
    for (int i = 0; i < nb; i++) {
        if (t.pris.l[i]) continue;
        int depart = t.bord.e[i].iv1;
        PG3pgfree(&t.boucle);
        // The start point is stored here and again when the chain returns to it: a border of 3
        // edges gives 4 points.
        if ((r = PG3pgappend(V[depart], &t.boucle))) return r;
        int e = i;
        bool fermee = false;
        while (e >= 0) {
            t.pris.l[e] = 1;
            int fin = t.bord.e[e].iv2;
            if ((r = PG3pgappend(V[fin], &t.boucle))) return r;
            if (fin == depart) {
                fermee = true;
                break;
            }
            // Several border edges can leave one vertex; the first unused one is taken, and -1
            // ends the chain.
            int s = t.tete.l[fin];
            while (s >= 0 && t.pris.l[s]) s = t.suivant.l[s];
            e = s;
        }
        // A chain that does not come back to its start is dropped; its edges stay used.
        if (fermee && (r = PG3lpgappend(&t.boucle, loops))) return r;
    }
    return 0;
}
