// Faceting of limited patches: a grid of iso lines hatched into each zone, the planar graph of
// the line pieces and the zone's polygons, its faces triangulated and cut into polyhedra.
#include "fa_flim.h"

#include "ba_cal.h"
#include "bd_pla.h"
#include "fa_cel.h"
#include "fa_den.h"
#include "fa_fac.h"
#include "fa_facin.h"
#include "fa_hac.h"
#include "fa_isc.h"
#include "fa_pas.h"
#include "fa_seg.h"
#include "fa_tri.h"
#include "tk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The cut-cell graph of one zone.
struct Graphe {
    LLLI isov = Tllli0, isou = Tllli0;
    LLI seq = Tlli0, marques = Tlli0, labels = Tlli0;
    LI libres = Tli0;
    PH_LEDGE aretes = PHledge0;
    PG3 pts = PG3pg0;
    LLI prem_v = Tlli0, prem_u = Tlli0;
    LI prem_b = Tli0;
    void libere()
    {
        Tlllifree(&isov);
        Tlllifree(&isou);
        Tllifree(&seq);
        Tllifree(&marques);
        Tllifree(&labels);
        Tlifree(&libres);
        PHledgefree(&aretes);
        PG3pgfree(&pts);
        Tllifree(&prem_v);
        Tllifree(&prem_u);
        Tlifree(&prem_b);
        *this = Graphe{};
    }
};

// First-edge numbers of the pieces of a family from the running number n.
int numerote(const LLLI& f, int* n, LLI* prem)
{
    *prem = Tlli0;
    if (f.n && Tllialloc(f.n, prem))
        return TK_MEMOIRE;
    for (int l = 0; l < f.n; l++) {
        prem->l[l] = Tli0;
        for (int p = 0; p < f.l[l].n; p++) {
            if (Tliappend(*n, &prem->l[l]))
                return TK_MEMOIRE;
            *n += f.l[l].l[p].n - 1;
        }
    }
    return 0;
}

int aretes_de(const LI& s, int premier, PH_LEDGE* a)
{
    for (int k = 0; k + 1 < s.n; k++)
        a->e[premier - 1 + k] = {s.l[k], s.l[k + 1]};
    return 0;
}

// The triangles of a zone thinned: a vertex whose triangles, once it is merged into one of its
// neighbours, all still lie within the tolerance of the patch and turn with it goes. The
// deviation is measured in the parameter plane: the point of the patch at points spread over
// each new triangle against the triangle's own point there. A border vertex only moves along
// its straight border run, so the zone's polygons stay as they are, and their own vertices
// stay. Only the cut cells are thinned (the border's vertices and their neighbours): the whole
// cells already fit the tolerance with few triangles.
struct Eclaircie {
    const PG3& pts;
    const PG3& uv;
    std::vector<std::array<int, 3>>& tri;
    const std::vector<char>& fixe;
    double tol;
    const std::function<bool(double, double, double*)>& point;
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
    // three inner points; infiniC when the patch cannot be evaluated there or, when asked, the
    // facet's normal turns from the patch's by more than a fifth of a radian.
    double ecart(int a, int b, int c, bool tourne = true) const
    {
        static constexpr double poids[7][3] = {{1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.5, 0.5, 0},      {0, 0.5, 0.5},
                                               {0.5, 0, 0.5},               {0.5, 0.25, 0.25}, {0.25, 0.5, 0.25},
                                               {0.25, 0.25, 0.5}};
        const int s[3] = {a, b, c};
        double pire = 0;
        for (const auto& w : poids) {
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
        std::vector<char> pres(pts.n, 0);
        for (int v = 0; v < pts.n; v++) {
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
        for (size_t t = 0; t < tri.size(); t++)
            if (vivant[t])
                reste.push_back(tri[t]);
        tri.swap(reste);
    }
};

// Hatch lines of the zone at the values (positions (w, w)) and angle.
int hachures(const std::vector<double>& w, const LPG3& zone, double angle, LLPG3* lignes)
{
    PG3 pos = PG3pg0;
    for (double x : w)
        if (int r = PG3pgappend({x, x, 0}, &pos)) {
            PG3pgfree(&pos);
            return r;
        }
    LPG3 chemins = PG3lpg0;
    *lignes = PG3llpg0;
    const int r = hachurer_lpg(pos, zone, 1, angle, 1, 0, 0, &chemins, lignes);
    PG3lpgfree(&chemins);
    PG3pgfree(&pos);
    return r;
}

// The faces of one zone triangulated and appended to lph in polyhedra.
int zone_en_lph(int mode, int side, double r1, double r2, double r3, BS3* bs, const CARREAU& car, int proj,
                double tol, double xmin, double ymin, double xmax, double ymax, const LPG3& zone, LD lu0, LD lv0,
                LPH* lph)
{
    LD lu = Tld0, lv = Tld0;
    if (Tldduplic(lu0, &lu) || Tldduplic(lv0, &lv)) {
        Tldfree(&lu);
        Tldfree(&lv);
        return TK_MEMOIRE;
    }
    // Turning values of a polygon that the cut values do not cross both ways: an iso line runs
    // through every bump's top, so that no polygon floats inside a cell. A polygon the grid crosses
    // in u and in v already joins the graph, and its cut cells are triangulated without more lines.
    auto traverse = [](LD l, double a, double b) {
        for (int i = 0; i < l.n; i++)
            if (l.l[i] > a + tolmC && l.l[i] < b - tolmC)
                return true;
        return false;
    };
    for (int k = 0; k < zone.n; k++) {
        const PG3& pg = zone.l[k];
        double x0 = infiniC, x1 = -infiniC, y0 = infiniC, y1 = -infiniC;
        for (int i = 0; i < pg.n; i++) {
            x0 = std::min(x0, pg.p[i].x), x1 = std::max(x1, pg.p[i].x);
            y0 = std::min(y0, pg.p[i].y), y1 = std::max(y1, pg.p[i].y);
        }
        if (traverse(lu, x0, x1) && traverse(lv, y0, y1))
            continue;
        LD xs = Tld0, ys = Tld0;
        int r = PG3pgextrimaxy(zone.l[k], &xs, &ys);
        if (!r) {
            Tldunique(&xs, 0.01);
            Tldunique(&ys, 0.01);
            r = ldcombine(&xs, &lu);
            if (!r)
                r = ldcombine(&ys, &lv);
        }
        Tldfree(&xs);
        Tldfree(&ys);
        if (r)
            break;
    }
    Tldunique(&lu, tolmC * 10000);
    Tldunique(&lv, tolmC * 10000);
    const std::vector<double> wu(lu.l, lu.l + lu.n), wv(lv.l, lv.l + lv.n);
    Tldfree(&lu);
    Tldfree(&lv);

    Graphe g;
    LLPG3 lv_lignes = PG3llpg0, lu_lignes = PG3llpg0;
    int r = hachures(wv, zone, 0.0, &lv_lignes);
    if (!r)
        r = hachures(wu, zone, piC * 0.5, &lu_lignes);
    if (!r)
        r = PG3llpginvert(&lv_lignes);
    PG3 p0 = PG3pg0;
    if (!r)
        r = llpg_llli(lv_lignes, &p0, &g.isov);
    if (!r)
        r = llpg_llli(lu_lignes, &p0, &g.isou);
    PG3llpgfree(&lv_lignes);
    PG3llpgfree(&lu_lignes);
    if (!r)
        r = int_2llpg(&g.isov, &g.isou, &g.labels, &p0, &g.pts);
    PG3pgfree(&p0);
    for (int j = 0; j < zone.n && !r; j++) {
        LI s = Tli0, m = Tli0;
        r = trier_pts_sur_pg1(g.isov, g.isou, zone.l[j], &g.pts, &g.labels, &s, &m);
        for (int k = 0; k < s.n && !r; k++) {
            if (m.l[k] != 1)
                continue;
            const int p = s.l[k];
            if (g.labels.l[0].l[p] < 0)
                g.labels.l[0].l[p] = -1 - j, g.labels.l[1].l[p] = -1 - k;
            if (g.labels.l[2].l[p] < 0)
                g.labels.l[2].l[p] = -1 - j, g.labels.l[3].l[p] = -1 - k;
        }
        if (!r)
            r = Tlliappend(&s, &g.seq) || Tlliappend(&m, &g.marques) ? TK_MEMOIRE : 0;
        Tlifree(&s);
        Tlifree(&m);
    }
    // Every line end must lie on a boundary sequence (place 0 is a polygon vertex).
    for (int p = 0; p < g.pts.n && !r; p++) {
        const int a = g.labels.l[0].l[p], b = g.labels.l[1].l[p], c = g.labels.l[2].l[p], d = g.labels.l[3].l[p];
        if ((a >= 0 && c == -1 && d == -1) || (c >= 0 && a == -1 && b == -1))
            r = FA_GRAPHE_OUVERT;
    }
    int n = 1;
    if (!r)
        r = numerote(g.isov, &n, &g.prem_v);
    if (!r)
        r = numerote(g.isou, &n, &g.prem_u);
    for (int b = 0; b < g.seq.n && !r; b++) {
        r = Tliappend(n, &g.prem_b) ? TK_MEMOIRE : 0;
        n += g.seq.l[b].n - 1;
    }
    const int T = n - 1;
    for (int e = 0; e < T && !r; e++)
        r = Tliappend(1, &g.libres) ? TK_MEMOIRE : 0;
    if (!r)
        r = PHledgealloc(T + 1, &g.aretes);
    if (!r) {
        for (int l = 0; l < g.isov.n; l++)
            for (int p = 0; p < g.isov.l[l].n; p++)
                aretes_de(g.isov.l[l].l[p], g.prem_v.l[l].l[p], &g.aretes);
        for (int l = 0; l < g.isou.n; l++)
            for (int p = 0; p < g.isou.l[l].n; p++)
                aretes_de(g.isou.l[l].l[p], g.prem_u.l[l].l[p], &g.aretes);
        for (int b = 0; b < g.seq.n; b++)
            aretes_de(g.seq.l[b], g.prem_b.l[b], &g.aretes);
        g.aretes.e[T] = {0, 0};
    }
    LLLI groupes = Tllli0;
    if (!r)
        r = creer_carreaux_lim(g.isov, g.isou, g.seq, g.marques, g.labels, g.libres, g.aretes, g.pts, g.prem_v,
                               g.prem_u, g.prem_b, &groupes);
    PG3 uv = PG3pg0;
    if (!r) {
        for (int p = 0; p < g.pts.n; p++) {
            g.pts.p[p].x = std::clamp(g.pts.p[p].x, 0.0, 1.0);
            g.pts.p[p].y = std::clamp(g.pts.p[p].y, 0.0, 1.0);
        }
        r = PG3pgduplic(g.pts, &uv);
    }
    for (int p = 0; p < g.pts.n && !r; p++) {
        P3& q = g.pts.p[p];
        r = point_uv_3d_repli(mode, side, r1, r2, r3, bs, car, uv.p[p].x, uv.p[p].y, &q.x);
        if (!r && proj)
            proj_3d(1, &q.x);
    }
    if (!r)
        r = trianguler_carreaux_lim(g.pts, uv, xmin, xmax, ymin, ymax, &g.aretes, &groupes);
    // The triangles by their vertices, one number for the points of a place, thinned where the
    // tolerance allows.
    std::vector<int> rang(g.pts.n), meme(g.pts.n);
    for (int p = 0; p < g.pts.n; p++)
        rang[p] = meme[p] = p;
    std::sort(rang.begin(), rang.end(), [&](int a, int b) {
        return uv.p[a].x < uv.p[b].x || (uv.p[a].x == uv.p[b].x && uv.p[a].y < uv.p[b].y);
    });
    for (int i = 0; i < g.pts.n; i++)
        for (int k = i - 1; k >= 0 && uv.p[rang[i]].x - uv.p[rang[k]].x <= 1e-9; k--)
            if (std::fabs(uv.p[rang[i]].y - uv.p[rang[k]].y) <= 1e-9) {
                meme[rang[i]] = meme[rang[k]];
                break;
            }
    std::vector<std::array<int, 3>> tri;
    auto debut = [&](int e) { return meme[e > 0 ? g.aretes.e[e - 1].iv1 : g.aretes.e[-e - 1].iv2]; };
    for (int k = 0; k < groupes.n && !r; k++)
        for (int i = 0; i < groupes.l[k].n; i++) {
            const LI& t = groupes.l[k].l[i];
            tri.push_back({debut(t.l[0]), debut(t.l[1]), debut(t.l[2])});
        }
    TlllifreeC(&groupes);
    if (!r && tol > 0 && !tri.empty()) {
        std::vector<std::pair<double, double>> sommets;
        for (int k = 0; k < zone.n; k++)
            for (int i = 0; i < zone.l[k].n; i++)
                sommets.push_back({std::clamp(zone.l[k].p[i].x, 0.0, 1.0), std::clamp(zone.l[k].p[i].y, 0.0, 1.0)});
        std::sort(sommets.begin(), sommets.end());
        std::vector<char> fixe(g.pts.n, 0);
        for (int p = 0; p < g.pts.n; p++) {
            const P3& q = uv.p[p];
            for (auto it = std::lower_bound(sommets.begin(), sommets.end(), std::pair{q.x - 1e-9, -infiniC});
                 it != sommets.end() && it->first <= q.x + 1e-9 && !fixe[p]; ++it)
                fixe[p] = std::fabs(it->second - q.y) <= 1e-9;
        }
        const std::function<bool(double, double, double*)> point = [&](double u, double v, double* q) {
            if (point_uv_3d_repli(mode, side, r1, r2, r3, bs, car, u, v, q))
                return false;
            if (proj)
                proj_3d(1, q);
            return true;
        };
        Eclaircie{g.pts, uv, tri, fixe, tol, point, {}, {}, {}, {}, {}}.eclaircir();
    }
    PG3pgfree(&uv);
    const int nt = (int)tri.size();
    PH_LEDGE cotes = PHledge0;
    LLI triangles = Tlli0;
    if (!r && nt)
        r = PHledgealloc(3 * nt, &cotes) || TlliallocC(nt, &triangles) ? TK_MEMOIRE : 0;
    for (int t = 0; t < nt && !r; t++) {
        triangles.l[t] = Tli0;
        for (int k = 0; k < 3 && !r; k++) {
            cotes.e[3 * t + k] = {tri[t][k], tri[t][(k + 1) % 3]};
            r = TliappendC(3 * t + k + 1, &triangles.l[t]) ? TK_MEMOIRE : 0;
        }
    }
    if (!r && nt)
        r = diviser_en_lph(20, cotes, g.pts, triangles, lph);
    PHledgefree(&cotes);
    TllifreeC(&triangles);
    g.libere();
    return r;
}

}  // namespace

int ldcombine(LD* valeurs, LD* liste)
{
    if (liste->n == 0 && valeurs->n)
        return Tldduplic(*valeurs, liste);
    for (int i = 0; i < valeurs->n; i++) {
        const double x = valeurs->l[i];
        int k = 0;
        while (k < liste->n && liste->l[k] <= x)
            k++;
        if (k < liste->n) {
            if (k == 0 || std::fabs(liste->l[k - 1] - x) > tolmC)
                if (int r = Tldinsert(k, x, liste))
                    return r;
        } else if (liste->n == 0 || std::fabs(liste->l[liste->n - 1] - x) > tolmC) {
            if (int r = Tldappend(x, liste))
                return r;
        }
    }
    return 0;
}

int facettiser_carreau_lim(int mode, BS3* bs, CARREAU car, double tol, int plan_sortie, int plan_carreau, int side,
                           int bords, double umin, double umax, double vmin, double vmax, double r1, double r2,
                           double r3, double xmin, double ymin, double xmax, double ymax, LPH* lph, LLPG3* lbords)
{
    if (car.nbcl == 0)
        return facettiser_carreau(mode, bs, car, tol, plan_sortie, plan_carreau, side, bords, umin, umax, vmin, vmax,
                                  r1, r2, r3, xmin, ymin, xmax, ymax, lph, lbords);
    LD lu0 = Tld0, lv0 = Tld0;
    P3 bmin, bmax;
    const double tol0 = tol;
    if (!(tol >= 0.001))
        tol = 0.001;
    *lbords = PG3llpg0;
    PHlphinit(lph);
    LLPG3 zones = PG3llpg0;
    LD lu = Tld0, lv = Tld0;
    auto fin = [&](int r) {
        PG3llpgfree(&zones);
        Tldfree(&lu0);
        Tldfree(&lv0);
        Tldfree(&lu);
        Tldfree(&lv);
        return r;
    };
    if (int r = lim_car_lzon(car, umin, umax, vmin, vmax, &zones))
        return fin(r);
    // The grid covers the box of the zones only: no cell is spent outside the limitation.
    {
        double x0 = infiniC, x1 = -infiniC, y0 = infiniC, y1 = -infiniC;
        for (int z = 0; z < zones.n; z++)
            for (int k = 0; k < zones.l[z].n; k++)
                for (int i = 0; i < zones.l[z].l[k].n; i++) {
                    const P3& q = zones.l[z].l[k].p[i];
                    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
                    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
                }
        x0 = std::max(umin, x0), x1 = std::min(umax, x1);
        y0 = std::max(vmin, y0), y1 = std::min(vmax, y1);
        if (x0 < x1 && y0 < y1)
            umin = x0, umax = x1, vmin = y0, vmax = y1;
    }
    def_du_dv(car, tol0, umin, umax, vmin, vmax, &lu0, &lv0, &bmin, &bmax);
    int err = 0;
    const int proj = validite_projection(plan_sortie, plan_carreau, &err);
    if (bords) {
        if (int r = PG3llpgallocC(1, lbords))
            return fin(r);
        lbords->l[0] = PG3lpg0;
        for (int z = 0; z < zones.n; z++)
            for (int k = 0; k < zones.l[z].n; k++)
                if (pglim_pg3d(car, proj, 0, tol, zones.l[z].l[k], xmin, ymin, xmax, ymax, lbords))
                    break;
    }
    for (int z = 0; z < zones.n; z++)
        for (int k = 0; k < zones.l[z].n; k++)
            PG3pginvert(&zones.l[z].l[k]);
    CARREAU copie = car;
    if (int r = rafine_param_iso(mode, side, r1, r2, r3, bs, &copie, 0, lu0, tol, &lu))
        return fin(r);
    if (int r = rafine_param_iso(mode, side, r1, r2, r3, bs, &copie, 1, lv0, tol, &lv))
        return fin(r);
    if (int r = interpoler_2pg(mode, side, r1, r2, r3, bs, car, tol, &lu, &lv))
        return fin(r);
    // A crease of a spline patch is a cut value, whatever the samples gave.
    for (auto [l, dir] : {std::pair{&lu, 0}, std::pair{&lv, 1}}) {
        LD plis = Tld0;
        for (double x : noeuds_anguleux(car, dir, dir == 0 ? umin : vmin, dir == 0 ? umax : vmax))
            if (int r = Tldappend(x, &plis)) {
                Tldfree(&plis);
                return fin(r);
            }
        const int r = ldcombine(&plis, l);
        Tldfree(&plis);
        if (r)
            return fin(r);
    }
    if (int r = raffine_grille(mode, side, r1, r2, r3, bs, car, tol, 2, &lu, &lv))
        return fin(r);
    // The thinning of the triangles keeps them within the tolerance asked, or the raised one.
    const double tol_e = tol0 > 0 ? std::min(tol, tol0) : 0;
    for (int z = 0; z < zones.n; z++)
        if (int r = zone_en_lph(mode, side, r1, r2, r3, bs, car, proj, tol_e, xmin, ymin, xmax, ymax, zones.l[z], lu,
                                lv, lph))
            return fin(r);
    return fin(0);
}
