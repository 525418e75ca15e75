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
        // The zone's polygon vertices stay; only the cut cells are thinned (the border's vertices
        // and their neighbours): the whole cells already fit the tolerance with few triangles.
        eclaircir_triangles(g.pts, uv, tri, fixe, tol, point, false);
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
