// Faceting of patches without limitation: facets are made in the parameter plane, cell by cell
// of a grid of cut values, and their vertices carried onto the patch at the end.
#include "fa_fac.h"

#include "ba_cal.h"
#include "bd_pla.h"
#include "fa_den.h"
#include "fa_facin.h"
#include "fa_isc.h"
#include "fa_lim.h"
#include "tk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr double GAP_MIN = 1e-6;   // smallest parameter length of a side segment still halved
constexpr int COTE_MAX = 4097;     // most points of one refined side
constexpr int BLOC = 10;           // values a block of the analytic shortcut

// Holds the arguments that every evaluation repeats. car is a reference, so the patch must outlive
// the Eval; each Eval below is built on the stack and dies with the call that owns the patch.
struct Eval {
    int mode, side;
    double r1, r2, r3;
    BS3* bs;
    const CARREAU& car;
    P3 point(double u, double v) const
    {
        double p[3] = {u, v, 0};
        point_uv_3d_repli(mode, side, r1, r2, r3, bs, car, u, v, p);
        return {p[0], p[1], p[2]};
    }
};

// Facet data of a batch of cells.
struct Donnees {
    // Vertices lie in the parameter plane as (u, v, 0). debuts and fins run in parallel: entry e
    // gives the 0-based start and end vertex of edge e. Faces name edges by signed 1-based
    // numbers, a minus sign meaning the edge is run from end to start, which is why numbering
    // can't begin at 0.
    PG3 sommets = PG3pg0;
    LI debuts = Tli0, fins = Tli0;
    LLLI faces = Tllli0;
    void libere()
    {
        // Resetting to empty lists after freeing lets this be called again on the same data, as
        // happens when vide has already emptied it and the caller releases it once more on its way
        // out.
        PG3pgfree(&sommets);
        Tlifree(&debuts);
        Tlifree(&fins);
        Tlllifree(&faces);
        *this = Donnees{};
    }
};

// The facet data as one polyhedron appended to out; the data starts empty again.
int vide(Donnees* d, bool nettoie, LPH* out)
{
    // Cleaning is needed only when the lists may hold the same point or edge twice. Whatever fails
    // from here on, d is emptied at the end, so the caller can't retry with the same data.
    int r = nettoie ? nettoyer_donnees_ph(&d->faces, &d->debuts, &d->fins, &d->sommets) : 0;
    PH ph;
    // Initialised before the first step that can fail, because PHphfree below runs on each path.
    PHphinit(&ph);
    if (!r)
        r = PHphalloc(d->faces.n, d->debuts.n, d->sommets.n, &ph);
    if (!r) {
        std::copy(d->sommets.p, d->sommets.p + d->sommets.n, ph.lvert.p);
        for (int e = 0; e < d->debuts.n; e++)
            ph.ledge.e[e] = {d->debuts.l[e], d->fins.l[e]};
        for (int f = 0; f < d->faces.n && !r; f++)
            r = TlliduplicC(&d->faces.l[f], &ph.face[f]);
    }
    if (!r) {
        PH_MORE m;
        PHmoreinit(&m);
        r = PHlphappend(ph, m, out);
    }
    PHphfree(&ph);
    d->libere();
    return r;
}

// modele comes by value but its arrays are shared with the caller, so each call overwrites the
// same three numbers. It must hold one loop with room for three edges.
int ajoute_triangle(LLI modele, int a, int b, int c, LLLI* faces)
{
    modele.l[0].l[0] = a, modele.l[0].l[1] = b, modele.l[0].l[2] = c;
    return Tllliappend(&modele, faces);
}

// The regular grid of the points (us[s], vs[t]).
int grille(const std::vector<double>& us, const std::vector<double>& vs, LLI modele, PG3* sommets, LI* debuts,
           LI* fins, LLLI* faces)
{
    // base and E are the counts before this grid is added, so a grid can be appended to lists that
    // already hold others. Vertex (s, t) gets number base + s * b + t, which the loop that appends
    // the vertices has to follow.
    const int a = (int)us.size(), b = (int)vs.size(), base = sommets->n, E = debuts->n;
    auto arete = [&](int p, int q) { return Tliappend(p, debuts) || Tliappend(q, fins) ? TK_MEMOIRE : 0; };
    auto pt = [&](int s, int t) { return base + s * b + t; };
    for (int s = 0; s < a; s++)
        for (int t = 0; t + 1 < b; t++)
            if (int r = arete(pt(s, t), pt(s, t + 1)))
                return r;
    // These edges come after the a * (b - 1) edges along v. Each strip s adds 2b - 1 of them,
    // alternating the edge along u at t with the diagonal of cell t; the last t has no cell above
    // it and so no diagonal. The face formulas below rely on exactly this order.
    for (int s = 0; s + 1 < a; s++)
        for (int t = 0; t < b; t++) {
            if (int r = arete(pt(s, t), pt(s + 1, t)))
                return r;
            if (t < b - 1)
                if (int r = arete(pt(s + 1, t), pt(s, t + 1)))
                    return r;
        }
    for (int s = 0; s < a; s++)
        for (int t = 0; t < b; t++)
            if (int r = PG3pgappend({us[s], vs[t], 0}, sommets))
                return r;
    for (int s = 0; s + 1 < a; s++)
        for (int t = 0; t + 1 < b; t++) {
            // V and U are the 0-based ranks of the cell's edge along v and edge along u. With a =
            // b = 2 and E = 0, V = 0 and U = 2: edges 1 and 2 run along v, 3 and 5 along u, 4 is
            // the diagonal. The triangles are (1, -4, -3) and (4, 5, -2), both turning the same
            // way and using the diagonal in opposite directions.
            const int V = E + s * (b - 1) + t, U = E + a * (b - 1) + s * (2 * b - 1) + 2 * t;
            if (int r = ajoute_triangle(modele, V + 1, -(U + 2), -(U + 1), faces))
                return r;
            if (int r = ajoute_triangle(modele, U + 2, U + 3, -(V + b), faces))
                return r;
        }
    return 0;
}

std::vector<double> valeurs(LD l) { return std::vector<double>(l.l, l.l + l.n); }

// Four two-point sides of the cell (a0, b0) - (a1, b1), in parameters and on the patch.
int cotes_cellule(const Eval& e, double a0, double a1, double b0, double b1, LPG3* cp, LPG3* c3)
{
    // Opposite sides run in the same direction: 0 and 2 by increasing u, 1 and 3 by increasing v
    // when the bounds increase. Points of equal rank therefore face each other, which egalise and
    // interpoler_pts_carreau depend on.
    const P3 q[4][2] = {{{a0, b0, 0}, {a1, b0, 0}},
                        {{a1, b0, 0}, {a1, b1, 0}},
                        {{a0, b1, 0}, {a1, b1, 0}},
                        {{a0, b0, 0}, {a0, b1, 0}}};
    for (int k = 0; k < 4; k++) {
        // On failure the sides already allocated stay in the lists, and the caller releases them
        // with libere_cotes.
        if (PG3pgalloc(2, &cp->l[k]) || PG3pgalloc(2, &c3->l[k]))
            return TK_MEMOIRE;
        for (int i = 0; i < 2; i++) {
            cp->l[k].p[i] = q[k][i];
            c3->l[k].p[i] = e.point(q[k][i].x, q[k][i].y);
        }
    }
    return 0;
}

// Overwrites both lists without freeing them, so earlier sides must go through libere_cotes first.
int alloue_cotes(LPG3* cp, LPG3* c3)
{
    *cp = PG3lpg0;
    *c3 = PG3lpg0;
    if (PG3lpgalloc(4, cp) || PG3lpgalloc(4, c3))
        return TK_MEMOIRE;
    // Empty slots allow libere_cotes to run on lists that cotes_cellule has filled only in part.
    for (int k = 0; k < 4; k++)
        cp->l[k] = c3->l[k] = PG3pg0;
    return 0;
}

void libere_cotes(LPG3* cp, LPG3* c3)
{
    for (LPG3* l : {cp, c3}) {
        for (int k = 0; k < l->n; k++)
            PG3pgfree(&l->l[k]);
        PG3lpgfree(l);
    }
}

// Side k replaced by side o's points at its own fixed value (x: 0 keeps u, 1 keeps v).
int egalise(LPG3* c, int k, int o, int fixe)
{
    // The copy is made before side k is touched, so a failed allocation leaves the side as it was.
    // For instance a bottom side of 3 points facing a top side of 5 takes the top's five u values
    // and keeps its own v.
    PG3 n = PG3pg0;
    if (int r = PG3pgduplic(c->l[o], &n))
        return r;
    // Taken before side k is freed below; the side must have at least one point.
    const P3 ref = c->l[k].p[0];
    for (int i = 0; i < n.n; i++)
        (fixe ? n.p[i].y : n.p[i].x) = fixe ? ref.y : ref.x;
    PG3pgfree(&c->l[k]);
    c->l[k] = n;
    return 0;
}

// Every value of the refined segments between neighbouring grid values, along every grid line.
int raffine_cotes(const Eval& e, double tol2, std::vector<double>& us, std::vector<double>& vs)
{
    // New values collect in nu and nv while us and vs stay unchanged until the end. Both passes
    // thus work on the original grid, and the references pas and fixes stay valid.
    std::vector<double> nu = us, nv = vs;
    for (int dir = 0; dir < 2; dir++) {
        const std::vector<double>& pas = dir == 0 ? us : vs;   // values along the line
        const std::vector<double>& fixes = dir == 0 ? vs : us;
        std::vector<double>& sortie = dir == 0 ? nu : nv;
        for (double f : fixes)
            for (size_t i = 0; i + 1 < pas.size(); i++) {
                PG3 cp = PG3pg0, c3 = PG3pg0;
                int r = PG3pgalloc(2, &cp) || PG3pgalloc(2, &c3) ? TK_MEMOIRE : 0;
                for (int k = 0; k < 2 && !r; k++) {
                    const double s = pas[i + k];
                    cp.p[k] = dir == 0 ? P3{s, f, 0} : P3{f, s, 0};
                    c3.p[k] = e.point(cp.p[k].x, cp.p[k].y);
                }
                // tol2 is a squared distance. The two ends go in, and the points added between
                // them come back in order.
                if (!r)
                    r = interpoler_2pts_carreau(e.mode, e.side, e.r1, e.r2, e.r3, e.bs, e.car, tol2, &cp, &c3);
                // The two ends are skipped because nu and nv started as copies of the grid values.
                for (int k = 1; k + 1 < cp.n; k++)
                    sortie.push_back(dir == 0 ? cp.p[k].x : cp.p[k].y);
                PG3pgfree(&cp);
                PG3pgfree(&c3);
                if (r)
                    return r;
            }
    }
    // The same cut can come from several grid lines, slightly displaced. After sorting, a value is
    // dropped when it is less than 1000 tolmC above the last one kept; measuring from the kept
    // value prevents a chain of small steps from collapsing into one.
    for (auto* l : {&nu, &nv}) {
        std::sort(l->begin(), l->end());
        std::vector<double> u;
        for (double x : *l)
            if (u.empty() || x - u.back() >= tolmC * 1000)
                u.push_back(x);
        *l = u;
    }
    us = nu;
    vs = nv;
    return 0;
}

int vers_ld(const std::vector<double>& v, LD* l)
{
    // l must already be a valid list, possibly empty, since its old content is freed before
    // refilling.
    Tldfree(l);
    *l = Tld0;
    for (double x : v)
        if (int r = Tldappend(x, l))
            return r;
    return 0;
}

// The grid of the points (us[s], vs[t]) split along each cell's diagonal from (s + 1, t) to
// (s, t + 1), its inner triangles thinned within tol, and appended to out in polyhedra of whole
// strips of cells (at least 51 triangles each but the last). The border points and the creases
// stay, so that a neighbouring patch meets the same points and the facets follow every crease.
int grille_eclaircie(const Eval& e, double tol, const std::vector<double>& us, const std::vector<double>& vs,
                     LLI modele, LPH* out)
{
    // The values must be sorted, because the first and last of each list are taken as the borders.
    // With fewer than two values in a direction there is no cell, and out is left unchanged.
    const int a = (int)us.size(), b = (int)vs.size();
    if (a < 2 || b < 2)
        return 0;
    PG3 uv = PG3pg0, pts = PG3pg0;
    if (PG3pgalloc(a * b, &uv) || PG3pgalloc(a * b, &pts)) {
        PG3pgfree(&uv);
        return TK_MEMOIRE;
    }
    const std::vector<double> pu = noeuds_anguleux(e.car, 0, us.front(), us.back()),
                              pv = noeuds_anguleux(e.car, 1, vs.front(), vs.back());
    auto pli = [](const std::vector<double>& plis, double x) {
        return std::any_of(plis.begin(), plis.end(), [&](double p) { return std::fabs(p - x) < tolmC; });
    };
    std::vector<char> fixe(a * b, 0);
    for (int s = 0; s < a; s++)
        for (int t = 0; t < b; t++) {
            const int k = s * b + t;
            uv.p[k] = {us[s], vs[t], 0};
            pts.p[k] = e.point(us[s], vs[t]);
            // Fixed points are the grid border and each point on a line of constant u or v that
            // carries a crease, not just the crossings of such lines.
            fixe[k] = s == 0 || t == 0 || s == a - 1 || t == b - 1 || pli(pu, us[s]) || pli(pv, vs[t]);
        }
    std::vector<std::array<int, 3>> tri;
    // Strip number of each triangle, kept parallel to tri. It goes through the thinning along with
    // tri, and the output loop then reads both with the same index.
    std::vector<int> bande;
    for (int s = 0; s + 1 < a; s++)
        for (int t = 0; t + 1 < b; t++) {
            // Corners A (s, t), B (s + 1, t), C (s + 1, t + 1), D (s, t + 1). Both triangles share
            // the diagonal B-D and turn the same way as those of grille.
            const int A = s * b + t, B = A + b, C = B + 1, D = A + 1;
            tri.push_back({A, D, B});
            tri.push_back({B, D, C});
            bande.push_back(s);
            bande.push_back(s);
        }
    // The pole evaluator is tried first, in mode 1 and when it reports ready. An error or a
    // coordinate that isn't finite sends that single point to the general evaluation, so one bad
    // point doesn't disable the quick path for the rest.
    EvaluateurPoles rapide(e.car);
    const bool poles = e.mode == 1 && rapide.pret();
    const std::function<bool(double, double, double*)> point = [&](double u, double v, double* q) {
        if (poles && rapide.point(u, v, q) == 0 && std::isfinite(q[0]) && std::isfinite(q[1]) && std::isfinite(q[2]))
            return true;
        return point_uv_3d_repli(e.mode, e.side, e.r1, e.r2, e.r3, e.bs, e.car, u, v, q) == 0;
    };
    eclaircir_triangles(pts, uv, tri, fixe, tol, point, true, &bande);
    PG3pgfree(&pts);
    // Each strip's triangles by their vertices and their edges, each edge once.
    Donnees d;
    // local maps a grid point to its vertex number in the polyhedron being built, -1 if it isn't
    // there yet. aretes is keyed by the lower and higher grid numbers; its value is the 1-based
    // edge number, negative when the edge is stored from higher to lower.
    std::vector<int> local(a * b, -1);
    std::map<std::pair<int, int>, int> aretes;
    int r = 0;
    for (size_t i = 0; i < tri.size() && !r; i++) {
        int c[3];
        for (int k = 0; k < 3 && !r; k++) {
            const int p = tri[i][k], q = tri[i][(k + 1) % 3];
            for (int x : {p, q})
                if (local[x] < 0) {
                    local[x] = d.sommets.n;
                    r = PG3pgappend(uv.p[x], &d.sommets);
                }
            const auto it = aretes.find({std::min(p, q), std::max(p, q)});
            if (it != aretes.end()) {
                // The sign is positive when this triangle runs the edge as stored. If edge 7 was
                // stored from point 3 to point 8, the map holds 7; a neighbour running from 8 to 3
                // gets -7.
                c[k] = (p < q) == (it->second > 0) ? std::abs(it->second) : -std::abs(it->second);
                continue;
            }
            if (!r)
                r = Tliappend(local[p], &d.debuts) || Tliappend(local[q], &d.fins) ? TK_MEMOIRE : 0;
            // Read after the append, so the count is the new edge's 1-based number.
            c[k] = d.debuts.n;
            aretes[{std::min(p, q), std::max(p, q)}] = p < q ? c[k] : -c[k];
        }
        // A face starts at an edge it runs along, as readers that take the first edge's ends as
        // stored expect.
        if (!r && c[0] < 0)
            std::rotate(c, c + (c[1] > 0 ? 1 : 2), c + 3);
        if (!r)
            r = ajoute_triangle(modele, c[0], c[1], c[2], &d.faces);
        // Cuts only where the strip number changes, which needs the triangles to be still grouped
        // by strip. With 40 triangles in each strip, nothing is emitted after the first and a
        // polyhedron of 80 after the second.
        if (!r && d.faces.n > 50 && (i + 1 == tri.size() || bande[i + 1] != bande[i])) {
            // No cleaning is needed, as local and aretes already make each vertex and edge unique.
            // Both must be reset with the data: numbering restarts at 0, and points on the line
            // between two polyhedra are stored again in the next one.
            r = vide(&d, false, out);
            std::fill(local.begin(), local.end(), -1);
            aretes.clear();
        }
    }
    if (!r && d.faces.n)
        r = vide(&d, false, out);
    d.libere();
    PG3pgfree(&uv);
    return r;
}

}  // namespace

int interpoler_2pts_carreau(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, double tol2,
                            PG3* cote, PG3* cote3d)
{
    const Eval e{mode, side, r1, r2, r3, bs, car};
    // Bisects depth first: after an insertion k stays put, so the left half is tested next and k
    // advances only once a segment is close enough. From 0 to 1, inserting 0.5 leads straight to
    // the segment 0 to 0.5. cote and cote3d must start with equal counts, as one index serves
    // both.
    for (int k = 1; k < cote->n;) {
        const P3 a = cote->p[k - 1], b = cote->p[k];
        const P3 M{(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
        // Bounds the halving: a segment short in both u and v, or a side that has reached COTE_MAX
        // points, is accepted without evaluating its middle. Without this, a jump in the surface
        // would be halved endlessly.
        const bool court = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) < GAP_MIN || cote->n >= COTE_MAX;
        const P3 P = court ? P3{} : e.point(M.x, M.y);
        if (!court && sqrdist_pt_seg(P, cote3d->p[k - 1], cote3d->p[k]) > tol2) {
            if (int r = PG3pginsert(k, M, cote))
                return r;
            if (int r = PG3pginsert(k, P, cote3d))
                return r;
        } else
            k++;
    }
    return 0;
}

int interpoler_pts_carreau(double tol, LPG3* cotes, LPG3* cotes3d)
{
    // Corners in order around the cell. D is the first point of side 2, because that side runs in
    // the same direction as side 0.
    const P3 A3 = cotes3d->l[0].p[0], B3 = cotes3d->l[0].p[1], C3 = cotes3d->l[1].p[1], D3 = cotes3d->l[2].p[0];
    const double e[4][3] = {{B3.x - A3.x, B3.y - A3.y, B3.z - A3.z},
                            {C3.x - B3.x, C3.y - B3.y, C3.z - B3.z},
                            {D3.x - C3.x, D3.y - C3.y, D3.z - C3.z},
                            {A3.x - D3.x, A3.y - D3.y, A3.z - D3.z}};
    double dmin = infiniC;
    // Each turn takes the plane of three successive corners and measures the height of the fourth
    // above it; the smallest height is kept. Three corners nearly in line give no usable normal
    // and are skipped. Once a height is below tol the result is settled, since N would be 0.
    for (int k = 0; k < 4; k++) {
        double n[3];
        const double l = vect_3d(e[k], e[(k + 1) % 4], n);
        if (l > tolmC) {
            const double* t = e[(k + 2) % 4];
            const double d = std::fabs((n[0] * t[0] + n[1] * t[1] + n[2] * t[2]) / l);
            dmin = std::min(dmin, d);
            if (d < tol)
                break;
        }
    }
    // Cutting both directions into N parts divides the twist of a bilinear cell by N squared,
    // hence the root. With dmin = 0.5 and tol = 0.03 the ratio is about 16.7 and N is 4, so three
    // points go into each side. No usable plane, or N below 2, leaves the cell whole.
    const int N = dmin == infiniC ? 0 : (int)std::sqrt(dmin / tol);
    if (N < 2)
        return 0;
    const P3 A = cotes->l[0].p[0], B = cotes->l[0].p[1], C = cotes->l[1].p[1];
    const double du = (B.x - A.x) / N, dv = (C.y - B.y) / N;
    // Inserting at rank t keeps the points ordered with the end corner last. Only the parameter
    // sides grow; cotes3d keeps its two points per side, so the lists no longer match in count
    // afterwards.
    for (int t = 1; t < N; t++)
        if (PG3pginsert(t, {A.x + t * du, A.y, 0}, &cotes->l[0]) || PG3pginsert(t, {B.x, A.y + t * dv, 0}, &cotes->l[1]) ||
            PG3pginsert(t, {A.x + t * du, C.y, 0}, &cotes->l[2]) || PG3pginsert(t, {A.x, A.y + t * dv, 0}, &cotes->l[3]))
            break;
    return 0;
}

int ldu_ldv_carreaux_triang(LD lu, LD lv, LLI modele, PG3* sommets, LI* debuts, LI* fins, LLLI* faces)
{
    return grille(valeurs(lu), valeurs(lv), modele, sommets, debuts, fins, faces);
}

int creer_carreau_triang(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, double tol,
                         double tol2, PG3, LPG3 cotes, LPG3 cotes3d, LLI modele, PG3* sommets, LI* debuts, LI* fins,
                         LLLI* faces)
{
    // Works on duplicates, so the caller's sides are unchanged. tol2 governs how closely the sides
    // follow the patch, tol the twist of the cells inside.
    const Eval e{mode, side, r1, r2, r3, bs, car};
    LPG3 cp = PG3lpg0, c3 = PG3lpg0, sp = PG3lpg0, s3 = PG3lpg0;
    int r = PG3lpgduplic(&cotes, &cp) || PG3lpgduplic(&cotes3d, &c3) ? TK_MEMOIRE : 0;
    int changes = 0;
    for (int k = 0; k < 4 && !r; k++) {
        const int n = cp.l[k].n;
        r = interpoler_2pts_carreau(mode, side, r1, r2, r3, bs, car, tol2, &cp.l[k], &c3.l[k]);
        changes += cp.l[k].n != n;
    }
    if (!r && changes) {
        // The cells below are read from sides 0 and 1, so a longer side 2 or 3 has to be copied
        // onto them first. Only parameters are equalised, as c3 isn't read again before it is
        // freed.
        const int A = std::max(cp.l[0].n, cp.l[2].n), B = std::max(cp.l[1].n, cp.l[3].n);
        if (cp.l[0].n < A)
            r = egalise(&cp, 0, 2, 1);
        else if (cp.l[2].n < A)
            r = egalise(&cp, 2, 0, 1);
        if (!r && cp.l[1].n < B)
            r = egalise(&cp, 1, 3, 0);
        else if (!r && cp.l[3].n < B)
            r = egalise(&cp, 3, 1, 0);
    }
    if (!r)
        r = alloue_cotes(&sp, &s3);
    // These copies share their arrays with cp, which therefore can't be freed until the loops are
    // done.
    const PG3 c0 = cp.l[0], c1 = cp.l[1];
    for (int p = 0; p + 1 < c0.n && !r; p++)
        for (int q = 0; q + 1 < c1.n && !r; q++) {
            // alloue_cotes overwrites the lists, so the previous cell's sides are released first.
            libere_cotes(&sp, &s3);
            r = alloue_cotes(&sp, &s3);
            if (!r)
                r = cotes_cellule(e, c0.p[p].x, c0.p[p + 1].x, c1.p[q].y, c1.p[q + 1].y, &sp, &s3);
            if (!r)
                interpoler_pts_carreau(tol, &sp, &s3);
            if (!r) {
                std::vector<double> us, vs;
                for (int i = 0; i < sp.l[0].n; i++)
                    us.push_back(sp.l[0].p[i].x);
                for (int i = 0; i < sp.l[1].n; i++)
                    vs.push_back(sp.l[1].p[i].y);
                // Each cell appends its own border points, so a side common to two cells appears
                // twice in the lists; nettoyer_donnees_ph can merge such copies.
                r = grille(us, vs, modele, sommets, debuts, fins, faces);
            }
        }
    libere_cotes(&sp, &s3);
    libere_cotes(&cp, &c3);
    return r;
}

int nettoyer_donnees_ph(LLLI* faces, LI* debuts, LI* fins, PG3* sommets)
{
    // vmap gives each old vertex its new number. The first of several points within tolmC in both
    // x and y is kept and stands for the rest; z isn't compared, as the points belong to the
    // parameter plane. The search is quadratic in the number of points.
    std::vector<int> vmap(sommets->n);
    PG3 nv = PG3pg0;
    for (int i = 0; i < sommets->n; i++) {
        int k = 0;
        for (; k < nv.n; k++)
            if (std::fabs(nv.p[k].x - sommets->p[i].x) < tolmC && std::fabs(nv.p[k].y - sommets->p[i].y) < tolmC)
                break;
        if (k == nv.n)
            if (int r = PG3pgappend(sommets->p[i], &nv)) {
                PG3pgfree(&nv);
                return r;
            }
        vmap[i] = k;
    }
    // emap gives each old edge its new signed 1-based number. If edge 1 joins 0 to 1 and edge 4
    // joins 1 to 0, edge 4 becomes -1.
    std::vector<int> emap(debuts->n);
    LI nd = Tli0, nf = Tli0;
    int r = 0;
    for (int e = 0; e < debuts->n && !r; e++) {
        const int a = vmap[debuts->l[e]], b = vmap[fins->l[e]];
        int k = 0;
        for (; k < nd.n; k++) {
            if (nd.l[k] == a && nf.l[k] == b) {
                emap[e] = k + 1;
                break;
            }
            if (nd.l[k] == b && nf.l[k] == a) {
                emap[e] = -(k + 1);
                break;
            }
        }
        if (k == nd.n) {
            r = Tliappend(a, &nd) || Tliappend(b, &nf) ? TK_MEMOIRE : 0;
            emap[e] = nd.n;
        }
    }
    // Up to this point the caller's lists haven't been modified, so a failure leaves them usable.
    if (r) {
        PG3pgfree(&nv);
        Tlifree(&nd);
        Tlifree(&nf);
        return r;
    }
    for (int f = 0; f < faces->n; f++) {
        if (faces->l[f].n == 0)
            continue;
        LI& b = faces->l[f].l[0];
        for (int i = 0; i < b.n; i++) {
            // The two signs multiply: a face using -4, where edge 4 became -1, now uses +1 and
            // still runs in the same direction.
            const int m = emap[std::abs(b.l[i]) - 1];
            b.l[i] = b.l[i] < 0 ? -m : m;
        }
    }
    // The old lists are freed and the new ones handed over to the caller, who owns them from then
    // on.
    Tlifree(debuts);
    Tlifree(fins);
    PG3pgfree(sommets);
    *debuts = nd;
    *fins = nf;
    *sommets = nv;
    return 0;
}

int interpoler_2pg(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, double tol, LD* lu,
                   LD* lv)
{
    const Eval e{mode, side, r1, r2, r3, bs, car};
    // Starting with the first value of each list makes back() valid in the loops, which run only
    // when both lists have at least two values.
    std::vector<double> nu, nv;
    if (lu->n)
        nu.push_back(lu->l[0]);
    if (lv->n)
        nv.push_back(lv->l[0]);
    LPG3 cp = PG3lpg0, c3 = PG3lpg0;
    int r = 0;
    for (int i = 1; i < lu->n && !r; i++)
        for (int j = 1; j < lv->n && !r; j++) {
            r = alloue_cotes(&cp, &c3);
            if (!r)
                r = cotes_cellule(e, lu->l[i - 1], lu->l[i], lv->l[j - 1], lv->l[j], &cp, &c3);
            if (!r)
                interpoler_pts_carreau(tol, &cp, &c3);
            // The first point of a side is skipped, being the last of the previous cell or the
            // starting value. Comparing with back() removes only immediate repeats: each row of
            // cells adds its values again, so the lists end up unordered and need the sort and
            // merge below.
            for (int k = 1; k < cp.l[0].n && !r; k++)
                if (cp.l[0].p[k].x != nu.back())
                    nu.push_back(cp.l[0].p[k].x);
            for (int k = 1; k < cp.l[1].n && !r; k++)
                if (cp.l[1].p[k].y != nv.back())
                    nv.push_back(cp.l[1].p[k].y);
            libere_cotes(&cp, &c3);
        }
    if (r)
        return r;
    if (int c = vers_ld(nu, lu))
        return c;
    if (int c = vers_ld(nv, lv))
        return c;
    Tldsort(lu);
    Tldsort(lv);
    Tldunique(lu, tolmC * 1000);
    Tldunique(lv, tolmC * 1000);
    return 0;
}

int lim_car_lzon(CARREAU car, double umin, double umax, double vmin, double vmax, LLPG3* zones)
{
    *zones = PG3llpg0;
    LPG3 lim = PG3lpg0, fen = PG3lpg0;
    if (int r = crblim_lpgcl(1, car.nbcl, car.adrnbp, car.adrlim, &lim))
        return r;
    int r = 0;
    // The window is built only when the range leaves out more than tolmC of the unit square on
    // some side. Otherwise fen stays empty. The rectangle repeats its first corner and is marked
    // closed.
    if (umin > tolmC || 1 - umax > tolmC || vmin > tolmC || 1 - vmax > tolmC) {
        PG3 rect = PG3pg0;
        const P3 q[5] = {{umin, vmin, 0}, {umax, vmin, 0}, {umax, vmax, 0}, {umin, vmax, 0}, {umin, vmin, 0}};
        for (const P3& p : q)
            if (!r)
                r = PG3pgappend(p, &rect);
        if (!r) {
            rect.close = 1;
            r = PG3lpgappend(&rect, &fen);
        }
        PG3pgfree(&rect);
    }
    if (!r)
        r = lpgcl_lzon(&lim, &fen, zones);
    PG3lpgfree(&lim);
    PG3lpgfree(&fen);
    return r;
}

int creer_carreaux_triang(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, double tol,
                          LPG3 grille_uv, LD lu, LD lv, LPH* out)
{
    (void)grille_uv;
    // modele points into these local arrays, which each new triangle overwrites; they last for the
    // whole call.
    int tri[3] = {0, 0, 0};
    LI boucle{3, tri};
    LLI modele{1, &boucle};
    Donnees d;
    int r = 0;
    // For these cases the cut values are used as they come, without refinement or thinning, and
    // each block becomes one polyhedron.
    if (mode == 1 && car.cas >= 11 && car.cas <= 14) {
        for (int p = 0; p < lu.n - 1 && !r;) {
            // Neighbouring blocks share a value, so the step is nu - 1. With 25 values the blocks
            // start at 0, 9 and 18 and hold 10, 10 and 7. As p stays below lu.n - 1, nu is at
            // least 2 and the loop always advances.
            const int nu = std::min(BLOC, lu.n - p);
            for (int q = 0; q < lv.n - 1 && !r;) {
                const int nv = std::min(BLOC, lv.n - q);
                r = grille(std::vector<double>(lu.l + p, lu.l + p + nu), std::vector<double>(lv.l + q, lv.l + q + nv),
                           modele, &d.sommets, &d.debuts, &d.fins, &d.faces);
                if (!r)
                    r = vide(&d, false, out);
                q += nv - 1;
            }
            p += nu - 1;
        }
        d.libere();
        return r;
    }
    // The cut values of every grid line refined together, so that neighbouring cells share the
    // vertices of their common sides.
    const Eval e{mode, side, r1, r2, r3, bs, car};
    std::vector<double> us = valeurs(lu), vs = valeurs(lv);
    if (us.size() < 2 || vs.size() < 2)
        return 0;
    // A crease of a spline patch is a cut value, whatever the samples gave.
    for (auto [l, dir] : {std::pair{&us, 0}, std::pair{&vs, 1}}) {
        for (double x : noeuds_anguleux(car, dir, l->front(), l->back()))
            l->push_back(x);
        // Creases were appended at the end, so the list is sorted again before exact repeats are
        // removed. Near repeats are merged later by raffine_cotes.
        std::sort(l->begin(), l->end());
        l->erase(std::unique(l->begin(), l->end()), l->end());
    }
    // Refinement goes from the grid lines to the twist of the cells, then to raffine_grille, each
    // step starting from the previous one's cuts. The tolerance is squared here because the sides
    // are tested by squared distance.
    r = raffine_cotes(e, tol * tol, us, vs);
    LD nu = Tld0, nv = Tld0;
    if (!r)
        r = vers_ld(us, &nu);
    if (!r)
        r = vers_ld(vs, &nv);
    if (!r)
        r = interpoler_2pg(mode, side, r1, r2, r3, bs, car, tol, &nu, &nv);
    if (!r)
        r = raffine_grille(mode, side, r1, r2, r3, bs, car, tol, 1, &nu, &nv);
    us = valeurs(nu);
    vs = valeurs(nv);
    Tldfree(&nu);
    Tldfree(&nv);
    if (!r)
        r = grille_eclaircie(e, tol, us, vs, modele, out);
    d.libere();
    return r;
}

int facettiser_carreau(int mode, BS3* bs, CARREAU car, double tol, int plan_sortie, int plan_carreau, int side,
                       int bords, double umin, double umax, double vmin, double vmax, double r1, double r2, double r3,
                       double xmin, double ymin, double xmax, double ymax, LPH* lph, LLPG3* lbords)
{
    PHlphinit(lph);
    // A NaN passes through this max unchanged, as it compares false; the negated test below then
    // catches it, along with values above infiniC, and falls back to 0.001.
    tol = std::max(tol, 0.001);
    if (!(tol <= infiniC))
        tol = 0.001;
    *lbords = PG3llpg0;
    LD lu = Tld0, lv = Tld0;
    P3 bmin, bmax;
    def_du_dv(car, tol, umin, umax, vmin, vmax, &lu, &lv, &bmin, &bmax);
    int err = 0;
    if (bords) {
        LLPG3 zones = PG3llpg0;
        lim_car_lzon(car, umin, umax, vmin, vmax, &zones);
        int r = PG3llpgallocC(1, lbords);
        if (!r) {
            lbords->l[0] = PG3lpg0;
            const int proj = validite_projection(plan_sortie, plan_carreau, &err);
            for (int z = 0; z < zones.n; z++)
                for (int k = 0; k < zones.l[z].n; k++)
                    if (pglim_pg3d(car, proj, 0, tol, zones.l[z].l[k], xmin, ymin, xmax, ymax, lbords))
                        break;
        }
        PG3llpgfree(&zones);
        if (r) {
            Tldfree(&lu);
            Tldfree(&lv);
            return r;
        }
    }
    int r = creer_carreaux_triang(mode, side, r1, r2, r3, bs, car, tol, PG3lpg0, lu, lv, lph);
    const int proj = validite_projection(plan_sortie, plan_carreau, &err);
    // Until here the vertices hold (u, v, 0). Mapping them last lets the meshing steps compare and
    // merge points in the plane.
    for (int i = 0; i < lph->n && !r; i++)
        for (int k = 0; k < lph->ph[i].lvert.n && !r; k++) {
            P3& p = lph->ph[i].lvert.p[k];
            // The result replaces the parameters in place, three doubles being written from p.x
            // on, so x, y and z must be adjacent in P3. Projection has to follow, since it works
            // on the point in space.
            r = point_uv_3d_repli(mode, side, r1, r2, r3, bs, car, p.x, p.y, &p.x);
            if (!r && proj)
                proj_3d(1, &p.x);
        }
    Tldfree(&lu);
    Tldfree(&lv);
    // After an error some vertices may be on the patch and others still in parameters, so the
    // whole list is dropped and the caller gets an empty one. The borders in lbords are kept.
    if (r) {
        PHlphfree(lph);
        PHlphinit(lph);
    }
    return r;
}
