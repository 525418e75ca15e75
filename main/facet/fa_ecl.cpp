// A rectangle split around rectangular openings: a grid of the rectangles' lines, its free
// cells gathered into vertical runs and merged sideways, and the pieces' borders walked
// through the grid nodes so that neighbours share their vertices.
#include "fa_ecl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "tk_typ.h"

namespace {

constexpr int A_FAIRE = INT_MAX;  // a node that must become a vertex

struct Ligne {
    double v;
    int r;  // the rectangle of the line; m for the outer one
};

struct Boite {
    double x0, y0, x1, y1;
};

struct Morceau {
    double y0, y1;
    int cs, ce, rs, re;
    bool valide;
};

struct Grille {
    int m = 0, K = 0;
    Boite ext{};               // the outer rectangle's box
    std::vector<Boite> r;      // the inner boxes, then the outer rectangle by corners 0 and 2
    std::vector<Ligne> X, Y;
    std::vector<char> col, lig;  // col[c * m + r]: rectangle r spans column c; lig likewise
    std::vector<int> noeud;    // K x K: -1, A_FAIRE, or the vertex number
    std::vector<P2> pts;
    int i0 = 0, i1 = 0, j0 = 0, j1 = 0;

    bool colonne(int c, int k) const { return c >= 0 && c <= K - 2 && col[(size_t)c * m + k]; }
    bool rangee(int c, int k) const { return c >= 0 && c <= K - 2 && lig[(size_t)c * m + k]; }
    int& n(int i, int j) { return noeud[(size_t)i * K + j]; }
};

bool proche(double a, double b) { return std::fabs(a - b) < tolmC; }

// The lines sorted by their exact values: a strict weak order whatever the tolerance; lines
// equal within tolmC are handled as runs wherever it matters.
void trie(std::vector<Ligne>& l)
{
    std::stable_sort(l.begin(), l.end(), [](const Ligne& a, const Ligne& b) { return a.v < b.v; });
}

// The run of lines within tolmC of line i: [*bas, *haut], the top at most K - 2.
void etend(const std::vector<Ligne>& l, int i, int K, int* bas, int* haut)
{
    int a = i, b = i;
    while (a > 0 && proche(l[a - 1].v, l[i].v)) a--;
    while (b + 1 <= K - 2 && proche(l[b + 1].v, l[i].v)) b++;
    *bas = a;
    *haut = b;
}

int sommet_grille(Grille& g, int i, int j)
{
    const int e = g.n(i, j);
    if (e != -1 && e != A_FAIRE) return e;
    int ia = i, ib = i, ja = j, jb = j;
    while (ia > 0 && proche(g.X[ia - 1].v, g.X[i].v)) ia--;
    while (ib + 1 < g.K && proche(g.X[ib + 1].v, g.X[i].v)) ib++;
    while (ja > 0 && proche(g.Y[ja - 1].v, g.Y[j].v)) ja--;
    while (jb + 1 < g.K && proche(g.Y[jb + 1].v, g.Y[j].v)) jb++;
    for (int a = ia; a <= ib; a++)
        for (int b = ja; b <= jb; b++) {
            const int v = g.n(a, b);
            if (v != -1 && v != A_FAIRE) return g.n(i, j) = v;
        }
    g.pts.push_back(P2{g.X[i].v, g.Y[j].v});
    return g.n(i, j) = (int)g.pts.size() - 1;
}

// Edge along line j of one family (Y lines when !vertical, else X lines) from line a to line b of
// the other: on the outer border 1; 0 when a rectangle lying against the line (spanning a cell
// beside its run of coincident lines) covers the edge; else 2.
int type_arete(const Grille& g, bool vertical, int j, int a, int b)
{
    const std::vector<Ligne>& L = vertical ? g.X : g.Y;
    const std::vector<Ligne>& M = vertical ? g.Y : g.X;
    const double v = L[j].v, bas = vertical ? g.ext.x0 : g.ext.y0, haut = vertical ? g.ext.x1 : g.ext.y1;
    if (L[j].r == g.m || proche(v, bas) || proche(v, haut)) return FA_ARETE_BORD;
    auto le_long = [&](int c, int k) { return vertical ? g.rangee(c, k) : g.colonne(c, k); };
    auto a_cote = [&](int c, int k) { return vertical ? g.colonne(c, k) : g.rangee(c, k); };
    int l, h;
    etend(L, j, g.K, &l, &h);
    for (int c = a; c <= b; c++)
        for (int k = 0; k < g.m; k++) {
            if (!le_long(c, k)) continue;
            bool voisine = false;
            for (int r = std::max(l - 1, 0); r <= h && !voisine; r++) voisine = a_cote(r, k);
            const double lo = vertical ? g.r[k].y0 : g.r[k].x0, hi = vertical ? g.r[k].y1 : g.r[k].x1;
            if (voisine && lo - tolmC < M[a].v && M[b].v < hi + tolmC) return FA_ARETE_OUVERTURE;
        }
    return FA_ARETE_INTERNE;
}

// Edge along Y line j from X line a to X line b (a <= b).
int type_arete_horizontale(const Grille& g, int j, int a, int b) { return type_arete(g, false, j, a, b); }

// Edge along X line i from Y line a to Y line b (a <= b).
int type_arete_verticale(const Grille& g, int i, int a, int b) { return type_arete(g, true, i, a, b); }

void lignes(Grille& g, const double* outer, const double* inner)
{
    for (int k = 0; k < g.m; k++) {
        const double* q = inner + 8 * k;
        Boite b{q[0], q[1], q[0], q[1]};
        for (int p = 1; p < 4; p++) {
            b.x0 = std::min(b.x0, q[2 * p]), b.x1 = std::max(b.x1, q[2 * p]);
            b.y0 = std::min(b.y0, q[2 * p + 1]), b.y1 = std::max(b.y1, q[2 * p + 1]);
        }
        g.r.push_back(b);
        g.X.push_back({b.x0, k}), g.X.push_back({b.x1, k});
        g.Y.push_back({b.y0, k}), g.Y.push_back({b.y1, k});
    }
    g.r.push_back(Boite{std::min(outer[0], outer[4]), std::min(outer[1], outer[5]), std::max(outer[0], outer[4]),
                        std::max(outer[1], outer[5])});
    g.X.push_back({outer[0], g.m}), g.X.push_back({outer[4], g.m});
    g.Y.push_back({outer[1], g.m}), g.Y.push_back({outer[5], g.m});
    g.ext = Boite{outer[0], outer[1], outer[0], outer[1]};
    for (int p = 1; p < 4; p++) {
        g.ext.x0 = std::min(g.ext.x0, outer[2 * p]), g.ext.x1 = std::max(g.ext.x1, outer[2 * p]);
        g.ext.y0 = std::min(g.ext.y0, outer[2 * p + 1]), g.ext.y1 = std::max(g.ext.y1, outer[2 * p + 1]);
    }
    trie(g.X);
    trie(g.Y);
    g.i0 = g.j0 = g.K, g.i1 = g.j1 = -1;
    for (int i = 0; i < g.K; i++) {
        if (g.X[i].r == g.m) g.i0 = std::min(g.i0, i), g.i1 = std::max(g.i1, i);
        if (g.Y[i].r == g.m) g.j0 = std::min(g.j0, i), g.j1 = std::max(g.j1, i);
    }
}

// Spans of the inner rectangles over the columns and rows, by their middles.
void cellules(Grille& g)
{
    g.col.assign((size_t)(g.K - 1) * g.m, 0);
    g.lig.assign((size_t)(g.K - 1) * g.m, 0);
    for (int c = 0; c + 1 < g.K; c++) {
        const double xm = (g.X[c].v + g.X[c + 1].v) / 2, ym = (g.Y[c].v + g.Y[c + 1].v) / 2;
        for (int k = 0; k < g.m; k++) {
            g.col[(size_t)c * g.m + k] = g.r[k].x0 < xm && xm < g.r[k].x1;
            g.lig[(size_t)c * g.m + k] = g.r[k].y0 < ym && ym < g.r[k].y1;
        }
    }
}

bool libre(const Grille& g, int c, int r)
{
    for (int k = 0; k < g.m; k++)
        if (g.colonne(c, k) && g.rangee(r, k)) return false;
    return true;
}

// The runs of free cells of each column, bottom up; one list per column from i0.
std::vector<std::vector<Morceau>> runs(const Grille& g)
{
    std::vector<std::vector<Morceau>> cols(std::max(g.i1 - g.i0, 0));
    for (int c = g.i0; c < g.i1; c++) {
        if (g.X[c + 1].v - g.X[c].v <= tolmC) continue;
        for (int a = g.j0; a < g.j1;) {
            if (!libre(g, c, a)) {
                a++;
                continue;
            }
            int b = a;
            while (b + 1 < g.j1 && libre(g, c, b + 1)) b++;
            if (g.Y[b + 1].v - g.Y[a].v > tolmC) cols[c - g.i0].push_back({g.Y[a].v, g.Y[b + 1].v, c, c + 1, a, b + 1, true});
            a = b + 1;
        }
    }
    return cols;
}

// Equal-height pieces of neighbouring columns become one. Only columns thinner than tolmC are
// passed over on the way back: a wide column without pieces is an opening from border to
// border, and nothing merges across it.
void fusionne(const Grille& g, std::vector<std::vector<Morceau>>& cols)
{
    for (int c = 1; c < (int)cols.size(); c++) {
        int p = c - 1;
        while (p >= 0 && cols[p].empty() && g.X[g.i0 + p + 1].v - g.X[g.i0 + p].v <= tolmC) p--;
        if (p < 0 || cols[p].empty()) continue;
        for (Morceau& a : cols[p]) {
            if (!a.valide) continue;
            for (Morceau& q : cols[c]) {
                if (proche(q.y0, a.y0) && proche(q.y1, a.y1)) {
                    a.valide = false;
                    q.cs = a.cs;
                    q.rs = a.rs;
                    break;
                }
                if (q.y0 > a.y0 + tolmC || q.y1 > a.y1 + tolmC) break;
            }
        }
    }
}

void marque_coins(Grille& g)
{
    g.noeud.assign((size_t)g.K * g.K, -1);
    for (int i = g.i0; i <= g.i1; i++)
        for (int j = g.j0; j <= g.j1; j++) {
            const Boite& b = g.r[g.Y[j].r];
            if (proche(g.X[i].v, b.x0) || proche(g.X[i].v, b.x1)) g.n(i, j) = A_FAIRE;
        }
}

struct Bord {
    std::vector<int> v, k;
};

// The border of one piece through the grid nodes, counter-clockwise from its lower left node.
Bord contour(Grille& g, const Morceau& p)
{
    Bord b;
    const int premier = sommet_grille(g, p.cs, p.rs);
    b.v.push_back(premier);
    int li = p.cs, lj = p.rs;  // the node of the last vertex added
    auto prend = [&](int i, int j, bool dernier, bool horizontal) {
        if (g.n(i, j) == -1 && !dernier) return;
        const int s = sommet_grille(g, i, j);
        if (s == premier || s == b.v.back()) return;
        b.k.push_back(horizontal ? type_arete_horizontale(g, j, std::min(li, i), std::max(li, i))
                                 : type_arete_verticale(g, i, std::min(lj, j), std::max(lj, j)));
        b.v.push_back(s);
        li = i, lj = j;
    };
    for (int i = p.cs + 1; i <= p.ce; i++) prend(i, p.rs, i == p.ce, true);
    for (int j = p.rs + 1; j <= p.re; j++) prend(p.ce, j, j == p.re, false);
    for (int i = p.ce - 1; i >= p.cs; i--) prend(i, p.re, i == p.cs, true);
    for (int j = p.re - 1; j >= p.rs; j--) prend(p.cs, j, j == p.rs, false);
    b.k.push_back(type_arete_verticale(g, p.cs, p.rs, lj));
    return b;
}

template <class T> T* bloc(size_t n) { return static_cast<T*>(mallocC((unsigned)(n * sizeof(T)))); }

}  // namespace

int eclater_rectangle(double* outer, int point_count, double* inner, int* piece_count, int* vertex_count, int** sizes,
                      int** indexes, int** edge_kinds, double** points, int* corners)
{
    const int m = point_count / 4;
    std::vector<Bord> morceaux;
    Grille g;
    int coins[4];
    if (m <= 0) {
        morceaux.push_back(Bord{{0, 1, 2, 3}, {1, 1, 1, 1}});
        for (int p = 0; p < 4; p++) g.pts.push_back(P2{outer[2 * p], outer[2 * p + 1]});
        for (int p = 0; p < 4; p++) coins[p] = p;
    } else {
        g.m = m;
        g.K = 2 * m + 2;
        lignes(g, outer, inner);
        cellules(g);
        auto cols = runs(g);
        fusionne(g, cols);
        marque_coins(g);
        for (const auto& c : cols)
            for (const Morceau& p : c)
                if (p.valide) morceaux.push_back(contour(g, p));
        if (morceaux.empty()) return 0;
        const int ij[4][2] = {{g.i0, g.j0}, {g.i1, g.j0}, {g.i1, g.j1}, {g.i0, g.j1}};
        for (int p = 0; p < 4; p++) coins[p] = sommet_grille(g, ij[p][0], ij[p][1]);
    }
    size_t total = 0;
    for (const Bord& b : morceaux) total += b.v.size();
    int* t = bloc<int>(morceaux.size());
    int* ix = bloc<int>(total);
    int* ty = bloc<int>(total);
    double* xy = bloc<double>(2 * g.pts.size());
    if (!t || !ix || !ty || !xy) {
        if (t) freeC(t, (unsigned)(morceaux.size() * sizeof(int)));
        if (ix) freeC(ix, (unsigned)(total * sizeof(int)));
        if (ty) freeC(ty, (unsigned)(total * sizeof(int)));
        if (xy) freeC(xy, (unsigned)(2 * g.pts.size() * sizeof(double)));
        return TK_MEMOIRE;
    }
    size_t k = 0;
    for (size_t p = 0; p < morceaux.size(); p++) {
        t[p] = (int)morceaux[p].v.size();
        for (size_t q = 0; q < morceaux[p].v.size(); q++, k++) ix[k] = morceaux[p].v[q], ty[k] = morceaux[p].k[q];
    }
    for (size_t p = 0; p < g.pts.size(); p++) xy[2 * p] = g.pts[p].x, xy[2 * p + 1] = g.pts[p].y;
    for (int p = 0; p < 4; p++) corners[p] = coins[p];
    *piece_count = (int)morceaux.size();
    *vertex_count = (int)g.pts.size();
    *sizes = t;
    *indexes = ix;
    *edge_kinds = ty;
    *points = xy;
    return 0;
}
