// Thinning of faceted triangles: a vertex whose triangles, once it is merged into one of its
// neighbours, all still lie within the tolerance of the patch and turn with it goes; then a facet
// that leans from the patch takes the other diagonal with a neighbour.
#include "fa_facin.h"

#include "ba_cal.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A barycentric lattice of order 8 off its corners: a wide triangle's sag peaks anywhere inside it,
// up to MARGE times what its first points show.
constexpr int ORDRE = 8;
constexpr double MARGE = 1.5;

const std::vector<std::array<double, 3>>& reseau()
{
    static const std::vector<std::array<double, 3>> r = [] {
        std::vector<std::array<double, 3>> l;
        for (int i = 0; i <= ORDRE; i++)
            for (int j = 0; i + j <= ORDRE; j++)
                if (i != ORDRE && j != ORDRE && i + j != 0)
                    l.push_back({double(i) / ORDRE, double(j) / ORDRE, double(ORDRE - i - j) / ORDRE});
        return l;
    }();
    return r;
}

// The deviation is measured in the parameter plane: the point of the patch at points spread
// over each new triangle against the triangle's own point there. A border vertex (on an edge of
// one triangle) only moves along its straight border run, and a fixed one stays.
struct Eclaircie {
    const PG3& pts;
    const PG3& uv;
    std::vector<std::array<int, 3>>& tri;
    const std::vector<char>& fixe;
    double tol;
    const std::function<bool(double, double, double*)>& point;
    bool partout;
    std::vector<int>* marques;
    std::vector<std::vector<int>> autour;
    std::vector<char> vivant;
    std::vector<int> cotes;
    mutable std::vector<std::array<double, 3>> nsom;
    mutable std::vector<char> fait;

    double aire(int a, int b, int c) const
    {
        const P3 &A = uv.p[a], &B = uv.p[b], &C = uv.p[c];
        return (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x);
    }
    // Largest distance of the triangle from the patch at its centroid, its edge middles and
    // three inner points, and over the whole lattice unless those lie well inside the tolerance
    // (a merged triangle's sag need not peak there); infiniC when the patch cannot be evaluated
    // there or, when asked, the facet's normal turns from the patch's by more than a fifth of a
    // radian.
    double ecart(int a, int b, int c, bool tourne = true) const
    {
        static constexpr double poids[7][3] = {{1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.5, 0.5, 0},      {0, 0.5, 0.5},
                                               {0.5, 0, 0.5},               {0.5, 0.25, 0.25}, {0.25, 0.5, 0.25},
                                               {0.25, 0.25, 0.5}};
        const int s[3] = {a, b, c};
        double pire = 0;
        const int n = 7 + (int)reseau().size();
        for (int i = 0; i < n; i++) {
            const double* w = i < 7 ? poids[i] : reseau()[i - 7].data();
            double u = 0, v = 0, q[3] = {0, 0, 0}, p[3];
            for (int k = 0; k < 3; k++) {
                u += w[k] * uv.p[s[k]].x, v += w[k] * uv.p[s[k]].y;
                q[0] += w[k] * pts.p[s[k]].x, q[1] += w[k] * pts.p[s[k]].y, q[2] += w[k] * pts.p[s[k]].z;
            }
            if (!point(u, v, p))
                return infiniC;
            pire = std::max(pire, std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]));
            if (pire > tol)
                return pire;
            // Well inside the tolerance at the first points, the lattice is not needed.
            if (i == 6 && pire * MARGE <= tol)
                break;
        }
        return !tourne || cosinus(a, b, c) >= std::cos(0.2) ? pire : infiniC;
    }
    // The patch's unit normal at a vertex, by differences, turned by the parameter plane's
    // sense; null where the patch has none.
    const std::array<double, 3>& normale(int v) const
    {
        if (fait[v])
            return nsom[v];
        fait[v] = 1;
        nsom[v] = {0, 0, 0};
        const double u0 = uv.p[v].x, v0 = uv.p[v].y;
        const double hu = u0 < 0.5 ? 1e-5 : -1e-5, hv = v0 < 0.5 ? 1e-5 : -1e-5;
        double pu[3], pv[3];
        if (!point(u0 + hu, v0, pu) || !point(u0, v0 + hv, pv))
            return nsom[v];
        const P3& p0 = pts.p[v];
        const double du[3] = {pu[0] - p0.x, pu[1] - p0.y, pu[2] - p0.z};
        const double dv[3] = {pv[0] - p0.x, pv[1] - p0.y, pv[2] - p0.z};
        const double m[3] = {du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2],
                             du[0] * dv[1] - du[1] * dv[0]};
        const double l = std::hypot(m[0], m[1], m[2]) * (hu * hv > 0 ? 1 : -1);
        if (l != 0)
            nsom[v] = {m[0] / l, m[1] / l, m[2] / l};
        return nsom[v];
    }
    // The cosine of the angle between the facet's normal and the mean of the patch's at its
    // vertices, the facet's side given by its turn in the parameter plane; -2 where the patch
    // has no normal.
    double cosinus(int a, int b, int c) const
    {
        const P3 &A = pts.p[a], &B = pts.p[b], &C = pts.p[c];
        const double n[3] = {(B.y - A.y) * (C.z - A.z) - (B.z - A.z) * (C.y - A.y),
                             (B.z - A.z) * (C.x - A.x) - (B.x - A.x) * (C.z - A.z),
                             (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x)};
        double m[3] = {0, 0, 0};
        for (int x : {a, b, c})
            for (int k = 0; k < 3; k++)
                m[k] += normale(x)[k];
        const double nn = std::hypot(n[0], n[1], n[2]) * std::hypot(m[0], m[1], m[2]);
        const double sens = aire(a, b, c) > 0 ? 1 : -1;
        return nn > 0 ? sens * (n[0] * m[0] + n[1] * m[1] + n[2] * m[2]) / nn : -2;
    }
    // The neighbours of v, and those across a border edge (an edge of one triangle only).
    void voisins(int v, std::vector<int>* n, std::vector<int>* bord)
    {
        n->clear();
        bord->clear();
        cotes.clear();
        for (int t : autour[v])
            for (int x : tri[t])
                if (x != v)
                    cotes.push_back(x);
        for (int x : cotes)
            if (std::find(n->begin(), n->end(), x) == n->end())
                n->push_back(x);
        for (int x : *n)
            if (std::count(cotes.begin(), cotes.end(), x) == 1)
                bord->push_back(x);
    }
    bool fusionne(int v, int w, const std::vector<int>& nv)
    {
        // Only the triangles of the edge v-w may see a common neighbour of v and w.
        int communs = 0, partages = 0;
        for (int t : autour[v]) {
            const auto& q = tri[t];
            partages += q[0] == w || q[1] == w || q[2] == w;
        }
        std::vector<int> nw, bw;
        voisins(w, &nw, &bw);
        for (int x : nv)
            communs += std::find(nw.begin(), nw.end(), x) != nw.end();
        if (communs != partages)
            return false;
        // The new triangles first against the point that goes, which costs no evaluation.
        for (int t : autour[v]) {
            auto q = tri[t];
            if (q[0] == w || q[1] == w || q[2] == w)
                continue;
            const double a0 = aire(q[0], q[1], q[2]);
            for (int& x : q)
                if (x == v)
                    x = w;
            const double a1 = aire(q[0], q[1], q[2]);
            if (a1 * a0 <= 0 || std::fabs(a1) < 1e-6 * std::fabs(a0))
                return false;
            const double b[3] = {aire(v, q[1], q[2]) / a1, aire(q[0], v, q[2]) / a1, aire(q[0], q[1], v) / a1};
            if (b[0] >= -1e-12 && b[1] >= -1e-12 && b[2] >= -1e-12) {
                const P3 &A = pts.p[q[0]], &B = pts.p[q[1]], &C = pts.p[q[2]], &P = pts.p[v];
                if (std::hypot(b[0] * A.x + b[1] * B.x + b[2] * C.x - P.x, b[0] * A.y + b[1] * B.y + b[2] * C.y - P.y,
                               b[0] * A.z + b[1] * B.z + b[2] * C.z - P.z) > tol)
                    return false;
            }
        }
        for (int t : autour[v]) {
            auto q = tri[t];
            if (q[0] == w || q[1] == w || q[2] == w)
                continue;
            for (int& x : q)
                if (x == v)
                    x = w;
            if (ecart(q[0], q[1], q[2]) > tol)
                return false;
        }
        const std::vector<int> anneau = std::move(autour[v]);
        for (int t : anneau) {
            auto& q = tri[t];
            if (q[0] == w || q[1] == w || q[2] == w) {
                vivant[t] = 0;
                for (int x : q)
                    if (x != v)
                        std::erase(autour[x], t);
                continue;
            }
            for (int& x : q)
                if (x == v)
                    x = w;
            autour[w].push_back(t);
        }
        autour[v].clear();
        return true;
    }
    void eclaircir()
    {
        autour.assign(pts.n, {});
        vivant.assign(tri.size(), 1);
        nsom.assign(pts.n, {0, 0, 0});
        fait.assign(pts.n, 0);
        for (size_t t = 0; t < tri.size(); t++)
            for (int x : tri[t])
                autour[x].push_back((int)t);
        std::vector<int> nv, bv;
        std::vector<char> pres(pts.n, partout ? 1 : 0);
        for (int v = 0; v < pts.n && !partout; v++) {
            if (autour[v].empty())
                continue;
            voisins(v, &nv, &bv);
            if (!bv.empty()) {
                pres[v] = 1;
                for (int x : nv)
                    pres[x] = 1;
            }
        }
        for (int v = 0; v < pts.n; v++) {
            if (fixe[v] || !pres[v] || autour[v].empty())
                continue;
            voisins(v, &nv, &bv);
            std::vector<int> cibles;
            if (bv.size() == 2) {
                // On a border: along the border run, when v lies on the chord of its two neighbours.
                const P3 &a = uv.p[bv[0]], &b = uv.p[bv[1]], &p = uv.p[v];
                const double l2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
                const double c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                if (c * c <= 1e-18 * l2 * l2)
                    cibles = bv;
            } else if (bv.empty()) {
                cibles = nv;
            }
            auto longueur = [&](int x) {
                const P3 &a = pts.p[v], &b = pts.p[x];
                return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
            };
            std::sort(cibles.begin(), cibles.end(), [&](int x, int y) { return longueur(x) < longueur(y); });
            if (cibles.size() > 3)
                cibles.resize(3);
            for (int w : cibles)
                if (fusionne(v, w, nv))
                    break;
        }
        // A facet that leans from the patch (a sliver along a line or an outline) takes the other
        // diagonal of its quadrilateral with a neighbour, when both new facets lean less and fit.
        for (int tour = 0, change = 1; tour < 3 && change; tour++) {
            change = 0;
            for (size_t t = 0; t < tri.size(); t++) {
                if (!vivant[t] || !(pres[tri[t][0]] || pres[tri[t][1]] || pres[tri[t][2]]))
                    continue;
                const double c0 = cosinus(tri[t][0], tri[t][1], tri[t][2]);
                if (c0 >= std::cos(0.3))
                    continue;
                for (int k = 0; k < 3; k++) {
                    const int a = tri[t][k], b = tri[t][(k + 1) % 3], c = tri[t][(k + 2) % 3];
                    int t2 = -1, d = -1;
                    for (int x : autour[a])
                        for (int j = 0; j < 3 && t2 < 0; j++)
                            if (x != (int)t && tri[x][j] == b && tri[x][(j + 1) % 3] == a)
                                t2 = x, d = tri[x][(j + 2) % 3];
                    if (t2 < 0)
                        continue;
                    const double a0 = aire(a, b, c);
                    if (aire(a, d, c) * a0 <= 0 || aire(d, b, c) * a0 <= 0)
                        continue;
                    const double avant = std::min(c0, cosinus(b, a, d));
                    if (std::min(cosinus(a, d, c), cosinus(d, b, c)) <= avant || ecart(a, d, c, false) > tol ||
                        ecart(d, b, c, false) > tol)
                        continue;
                    tri[t] = {a, d, c};
                    tri[t2] = {d, b, c};
                    std::erase(autour[a], t2);
                    std::erase(autour[b], (int)t);
                    autour[c].push_back(t2);
                    autour[d].push_back((int)t);
                    change = 1;
                    break;
                }
            }
        }
        std::vector<std::array<int, 3>> reste;
        std::vector<int> suite;
        for (size_t t = 0; t < tri.size(); t++)
            if (vivant[t]) {
                reste.push_back(tri[t]);
                if (marques)
                    suite.push_back((*marques)[t]);
            }
        tri.swap(reste);
        if (marques)
            marques->swap(suite);
    }
};

}  // namespace

void eclaircir_triangles(const PG3& pts, const PG3& uv, std::vector<std::array<int, 3>>& tri,
                         const std::vector<char>& fixe, double tol,
                         const std::function<bool(double, double, double*)>& point, bool partout,
                         std::vector<int>* marques)
{
    Eclaircie{pts, uv, tri, fixe, tol, point, partout, marques, {}, {}, {}, {}, {}}.eclaircir();
}
