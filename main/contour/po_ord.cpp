// Nesting order of polygon lists: the segment boxes of a polygon.
#include "ba_cal.h"
#include "po_wei.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg2.h"

#include <vector>

namespace {

void elargit(P2 p, P2* lo, P2* hi)
{
    if (p.x < lo->x) lo->x = p.x;
    if (p.y < lo->y) lo->y = p.y;
    if (p.x > hi->x) hi->x = p.x;
    if (p.y > hi->y) hi->y = p.y;
}

}  // namespace

// Cuts the points into consecutive groups and boxes each one, then the whole. An empty polygon
// succeeds with empty lists and an inverted infinite box.
int PG2pgsegsbox(PG2* pg, LI* fins, PG2* cmin, PG2* cmax, P2* bmin, P2* bmax)
{
    *fins = Tli0;
    *cmin = PG2pg0;
    *cmax = PG2pg0;
    *bmin = P2{infiniC, infiniC};
    *bmax = P2{-infiniC, -infiniC};
    const int n = pg->n;
    if (n == 0) return 0;
    // 49 points make one group; 130 make three of 43, the last taking the remainder and holding
    // 44.
    const int groupes = n < 50 ? 1 : n / 50 + 1;
    const int taille = n / groupes;
    if (TliallocC(groupes, fins) || PG2pgallocC(groupes, cmin) || PG2pgallocC(groupes, cmax)) {
        TlifreeC(fins);
        PG2pgfreeC(cmin);
        PG2pgfreeC(cmax);
        return TK_MEMOIRE;
    }
    for (int g = 0; g < groupes; g++) {
        const int deb = g * taille;
        const int fin = g + 1 == groupes ? n : deb + taille;
        P2 lo = pg->p[deb], hi = pg->p[deb];
        for (int i = deb + 1; i < fin; i++) elargit(pg->p[i], &lo, &hi);
        cmin->p[g] = lo;
        cmax->p[g] = hi;
        // One past the group's last point, so it is also where the next group starts.
        fins->l[g] = fin;
        elargit(lo, bmin, bmax);
        elargit(hi, bmin, bmax);
    }
    return 0;
}

namespace {

// Segment boxes of one polygon (exact-size lists), freed with it.
struct Boites {
    // The lists start empty so that the destructor can run on an entry that was never filled. A
    // copy would share the pointers and free them twice.
    LI fins = Tli0;
    PG2 cmin = PG2pg0, cmax = PG2pg0;
    P2 bmin{0, 0}, bmax{0, 0};
    ~Boites()
    {
        TlifreeC(&fins);
        PG2pgfreeC(&cmin);
        PG2pgfreeC(&cmax);
    }
};

// Whether polygon a lies inside polygon b: 1 inside, 0 not, -1 undecided.
int dedans(PG2* a, Boites& ba, PG2* b, Boites& bb)
{
    int code = 1;
    if (PG2ispginpg(a, &ba.cmin, &ba.cmax, &ba.fins, &ba.bmin, &ba.bmax, b, &bb.cmin, &bb.cmax, &bb.fins, &bb.bmin,
                    &bb.bmax, 0, &code))
        return -1;
    // Only codes 2 and 0 decide; a failed test also counts as undecided and does not stop the
    // ordering.
    return code == 2 ? 1 : code == 0 ? 0 : -1;
}

}  // namespace

// M[a][c] is 1 when a lies inside c, 0 when not and -1 while undecided. In a new row the diagonal
// starts at 0 and drops by one for each polygon found around a, so three nested polygons get 0, -1
// and -2.
int PG2_order_lpg_niv(LPG2* lpg, LLI* mat)
{
    const int n = lpg->n;
    if (n == 0)
        return 0;
    std::vector<Boites> b(n);
    for (int i = 0; i < n; i++)
        if (int r = PG2pgsegsbox(&lpg->l[i], &b[i].fins, &b[i].cmin, &b[i].cmax, &b[i].bmin, &b[i].bmax))
            return r;
    const int m = mat->n;
    for (int a = 0; a < m; a++)
        while (mat->l[a].n < n)
            if (int r = Tliappend(-1, &mat->l[a]))
                return r;
    for (int a = m; a < n; a++) {
        LI ligne = Tli0;
        for (int c = 0; c < n; c++)
            if (int r = Tliappend(c == a ? 0 : -1, &ligne)) {
                Tlifree(&ligne);
                return r;
            }
        if (int r = Tlliappend(&ligne, mat)) {
            Tlifree(&ligne);
            return r;
        }
        Tlifree(&ligne);
    }
    int** M = new int*[n];
    // Row pointers are taken only after every append, since growing a list may move its storage.
    for (int a = 0; a < n; a++)
        M[a] = mat->l[a].l;
    for (int i = 0; i + 1 < n; i++) {
        std::vector<int> autres, contenus;
        for (int j = i + 1; j < n; j++) {
            // Already known, from the matrix passed in or from the deduction below.
            if (M[i][j] != -1)
                continue;
            const int ij = dedans(&lpg->l[i], b[i], &lpg->l[j], b[j]);
            if (ij == -1)
                continue;
            if (ij == 1) {
                M[i][j] = 1, M[j][i] = 0, M[i][i]--;
                autres.push_back(j);
                continue;
            }
            M[i][j] = 0;
            const int ji = dedans(&lpg->l[j], b[j], &lpg->l[i], b[i]);
            if (ji == -1)
                continue;
            if (ji == 1) {
                M[j][i] = 1, M[j][j]--;
                contenus.push_back(j);
            } else {
                M[j][i] = 0;
                autres.push_back(j);
            }
        }
        // d inside i, c decided against i: d lies inside c exactly when i does.
        for (int c : autres)
            for (int d : contenus) {
                // An earlier 1 is taken off the level before the new value is counted, so no
                // container counts twice. With 0 inside 1 and 2 inside 0, M[2][1] becomes 1 and
                // level 2 drops to -2 without another test.
                if (M[d][c] == 1)
                    M[d][d]++;
                M[d][c] = M[i][c];
                if (M[d][c] == 1)
                    M[d][d]--;
                M[c][d] = 0;
            }
    }
    delete[] M;
    return 0;
}

// Each polygon of even level opens a zone and takes the polygons directly inside it. Levels 0, -1
// and -2 of three nested polygons give two zones: the outer two, then the innermost alone.
int PG2_order_lpg_zon(LPG2* lpg, LLI* mat, LLPG2* zones)
{
    // The old zones are released first, so the caller must pass an initialised list.
    PG2llpgfree(zones);
    *zones = PG2llpg0;
    const int n = lpg->n;
    for (int L = 0; L > -n; L -= 2)
        for (int b = 0; b < n; b++) {
            if (mat->l[b].l[b] != L)
                continue;
            LPG2 zone = PG2lpg0;
            int r = PG2lpgappend(&lpg->l[b], &zone);
            for (int k = 0; k < n && !r; k++)
                if (k != b && mat->l[k].l[b] == 1 && mat->l[k].l[k] == L - 1)
                    r = PG2lpgappend(&lpg->l[k], &zone);
            if (!r)
                r = PG2llpgappend(&zone, zones);
            PG2lpgfree(&zone);
            if (r) {
                // On failure the matrix is released too, and the caller must not go on using it.
                Tllifree(mat);
                return r;
            }
        }
    return 0;
}
