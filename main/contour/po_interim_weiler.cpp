// Polygon-list intersections by a plain overlay: the polygons' edges split at every contact, the
// faces of the arrangement walked and each face located against every polygon. A result face is
// a whole piece of the region, given by its boundary cycles: cells of the arrangement that share
// an edge would read as nested in the containment tests of their callers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ba_cal.h"
#include "po_wei.h"
#include "tk_lpg.h"
#include "tk_pg3.h"

namespace {

// Contacts closer than this (parameter-plane units) are one point.
constexpr double eps = 1e-10;

struct Poly {
    std::vector<P2> p;  // closed: the last point repeats the first
    int poids;          // +1 material, -1 hole
    int groupe;
};

struct Demi {
    int org, dst;  // vertex numbers
    int jumeau;
    int suivant = -1;
    int cycle = -1;
    double angle;
    int arete;
};

// An edge of the arrangement and the polygons that run along it (+k+1 in its direction, -k-1
// against it).
struct Arete {
    int a, b;
    std::vector<int> polys;
};

struct Overlay {
    std::vector<Poly> polys;
    std::vector<P2> sommets;
    std::unordered_map<int64_t, std::vector<int>> grille;
    std::vector<Arete> aretes;
    std::unordered_map<int64_t, int> index_aretes;
    std::vector<Demi> demis;
    std::vector<std::vector<int>> cycles;
    std::vector<std::vector<char>> dedans;  // per cycle: inside polygon k or not
};

constexpr double cellule = 1e-9;

int64_t cle(int64_t i, int64_t j) { return (i << 32) ^ (j & 0xffffffff); }

int sommet(Overlay& o, P2 p)
{
    const int64_t i = (int64_t)std::floor(p.x / cellule), j = (int64_t)std::floor(p.y / cellule);
    for (int64_t di = -1; di <= 1; di++)
        for (int64_t dj = -1; dj <= 1; dj++) {
            auto it = o.grille.find(cle(i + di, j + dj));
            if (it == o.grille.end()) continue;
            for (int v : it->second)
                if (std::fabs(o.sommets[v].x - p.x) <= cellule && std::fabs(o.sommets[v].y - p.y) <= cellule) return v;
        }
    o.sommets.push_back(p);
    o.grille[cle(i, j)].push_back((int)o.sommets.size() - 1);
    return (int)o.sommets.size() - 1;
}

double cross(P2 o, P2 a, P2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

struct Seg {
    P2 a, b;
    int poly;
    std::vector<double> coupes;  // parameters in [0, 1]
};

// Parameter of q on segment s when q lies on it within eps.
bool sur_segment(const Seg& s, P2 q, double* t)
{
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double l2 = dx * dx + dy * dy;
    double u = ((q.x - s.a.x) * dx + (q.y - s.a.y) * dy) / l2;
    if (u < 0 || u > 1) return false;
    const double ex = s.a.x + u * dx - q.x, ey = s.a.y + u * dy - q.y;
    if (ex * ex + ey * ey > eps * eps) return false;
    *t = u;
    return true;
}

void coupe_paire(Seg& s, Seg& r)
{
    if (std::max(s.a.x, s.b.x) < std::min(r.a.x, r.b.x) - eps || std::max(r.a.x, r.b.x) < std::min(s.a.x, s.b.x) - eps ||
        std::max(s.a.y, s.b.y) < std::min(r.a.y, r.b.y) - eps || std::max(r.a.y, r.b.y) < std::min(s.a.y, s.b.y) - eps)
        return;
    double t;
    if (sur_segment(s, r.a, &t)) s.coupes.push_back(t);
    if (sur_segment(s, r.b, &t)) s.coupes.push_back(t);
    if (sur_segment(r, s.a, &t)) r.coupes.push_back(t);
    if (sur_segment(r, s.b, &t)) r.coupes.push_back(t);
    const double d1 = cross(s.a, s.b, r.a), d2 = cross(s.a, s.b, r.b);
    const double d3 = cross(r.a, r.b, s.a), d4 = cross(r.a, r.b, s.b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        const double ts = d3 / (d3 - d4), tr = d1 / (d1 - d2);
        s.coupes.push_back(ts);
        r.coupes.push_back(tr);
    }
}

void ajoute_arete(Overlay& o, int a, int b, int poly)
{
    if (a == b) return;
    const int lo = std::min(a, b), hi = std::max(a, b);
    const int64_t k = ((int64_t)lo << 32) | (uint32_t)hi;
    auto it = o.index_aretes.find(k);
    int e;
    if (it == o.index_aretes.end()) {
        e = (int)o.aretes.size();
        o.aretes.push_back(Arete{lo, hi, {}});
        o.index_aretes.emplace(k, e);
    } else {
        e = it->second;
    }
    o.aretes[e].polys.push_back(a == lo ? poly + 1 : -(poly + 1));
}

void decoupe(Overlay& o)
{
    std::vector<Seg> segs;
    for (int k = 0; k < (int)o.polys.size(); k++) {
        const auto& p = o.polys[k].p;
        for (size_t i = 0; i + 1 < p.size(); i++) {
            const double dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
            if (dx * dx + dy * dy > eps * eps) segs.push_back(Seg{p[i], p[i + 1], k, {0.0, 1.0}});
        }
    }
    // Sweep over x so that only segments whose x ranges meet are paired.
    std::vector<int> ordre(segs.size());
    for (size_t i = 0; i < segs.size(); i++) ordre[i] = (int)i;
    auto xmin = [&](int i) { return std::min(segs[i].a.x, segs[i].b.x); };
    auto xmax = [&](int i) { return std::max(segs[i].a.x, segs[i].b.x); };
    std::sort(ordre.begin(), ordre.end(), [&](int i, int j) { return xmin(i) < xmin(j); });
    for (size_t i = 0; i < ordre.size(); i++)
        for (size_t j = i + 1; j < ordre.size() && xmin(ordre[j]) <= xmax(ordre[i]) + eps; j++)
            coupe_paire(segs[ordre[i]], segs[ordre[j]]);
    for (auto& s : segs) {
        std::sort(s.coupes.begin(), s.coupes.end());
        int prec = -1;
        for (double t : s.coupes) {
            const P2 q = t <= 0 ? s.a : (t >= 1 ? s.b : P2{s.a.x + t * (s.b.x - s.a.x), s.a.y + t * (s.b.y - s.a.y)});
            const int v = sommet(o, q);
            if (prec >= 0) ajoute_arete(o, prec, v, s.poly);
            prec = v;
        }
    }
}

// Half-edges around each vertex by angle; the successor keeps the face on the right.
void relie(Overlay& o)
{
    o.demis.clear();
    for (int e = 0; e < (int)o.aretes.size(); e++) {
        const P2 a = o.sommets[o.aretes[e].a], b = o.sommets[o.aretes[e].b];
        const int i = (int)o.demis.size();
        o.demis.push_back(Demi{o.aretes[e].a, o.aretes[e].b, i + 1, -1, -1, std::atan2(b.y - a.y, b.x - a.x), e});
        o.demis.push_back(Demi{o.aretes[e].b, o.aretes[e].a, i, -1, -1, std::atan2(a.y - b.y, a.x - b.x), e});
    }
    std::vector<std::vector<int>> sortants(o.sommets.size());
    for (int h = 0; h < (int)o.demis.size(); h++) sortants[o.demis[h].org].push_back(h);
    std::vector<int> rang(o.demis.size());
    for (auto& s : sortants) {
        std::sort(s.begin(), s.end(), [&](int x, int y) { return o.demis[x].angle < o.demis[y].angle; });
        for (int i = 0; i < (int)s.size(); i++) rang[s[i]] = i;
    }
    // Next counter-clockwise from the twin at the end vertex.
    for (int h = 0; h < (int)o.demis.size(); h++) {
        const int t = o.demis[h].jumeau;
        const auto& s = sortants[o.demis[t].org];
        o.demis[h].suivant = s[(rang[t] + 1) % s.size()];
    }
    o.cycles.clear();
    for (int h = 0; h < (int)o.demis.size(); h++) {
        if (o.demis[h].cycle >= 0) continue;
        std::vector<int> c;
        for (int g = h; o.demis[g].cycle < 0; g = o.demis[g].suivant) {
            o.demis[g].cycle = (int)o.cycles.size();
            c.push_back(g);
        }
        o.cycles.push_back(std::move(c));
    }
}

bool dans_polygone(P2 q, const std::vector<P2>& p)
{
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > q.y) != (p[j].y > q.y)) {
            const double x = p[j].x + (q.y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y);
            if (q.x < x) in = !in;
        }
    }
    return in;
}

double aire(const std::vector<P2>& p)
{
    double s = 0;
    for (size_t i = 0; i + 1 < p.size(); i++) s += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
    return s / 2;
}

// Which polygons hold the face on the right of each cycle: the polygons that run along the
// cycle's longest edge say it by their direction, the others by the edge's midpoint.
void localise(Overlay& o)
{
    std::vector<bool> horaire(o.polys.size());
    for (size_t k = 0; k < o.polys.size(); k++) horaire[k] = aire(o.polys[k].p) < 0;
    o.dedans.assign(o.cycles.size(), std::vector<char>(o.polys.size(), 0));
    for (size_t c = 0; c < o.cycles.size(); c++) {
        int best = o.cycles[c][0];
        double lmax = -1;
        for (int h : o.cycles[c]) {
            const P2 a = o.sommets[o.demis[h].org], b = o.sommets[o.demis[h].dst];
            const double l = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
            if (l > lmax) lmax = l, best = h;
        }
        const Demi& d = o.demis[best];
        const Arete& e = o.aretes[d.arete];
        const P2 a = o.sommets[d.org], b = o.sommets[d.dst];
        const P2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        std::vector<char> le_long(o.polys.size(), 0);
        for (int s : e.polys) {
            const int k = std::abs(s) - 1;
            // The polygon's right side is its inside when it runs clockwise.
            const bool meme_sens = (s > 0) == (d.org == e.a);
            o.dedans[c][k] = meme_sens == horaire[k];
            le_long[k] = 1;
        }
        for (size_t k = 0; k < o.polys.size(); k++)
            if (!le_long[k]) o.dedans[c][k] = dans_polygone(m, o.polys[k].p);
    }
}

// Cycles on the boundary of a set of faces, walked with the set on their right.
std::vector<std::vector<int>> contour_de(const Overlay& o, const std::vector<char>& pris)
{
    std::vector<char> bord(o.demis.size(), 0);
    std::vector<std::vector<int>> sortants(o.sommets.size());
    for (int h = 0; h < (int)o.demis.size(); h++) {
        if (pris[o.demis[h].cycle] && !pris[o.demis[o.demis[h].jumeau].cycle]) {
            bord[h] = 1;
            sortants[o.demis[h].org].push_back(h);
        }
    }
    for (auto& s : sortants)
        std::sort(s.begin(), s.end(), [&](int x, int y) { return o.demis[x].angle < o.demis[y].angle; });
    std::vector<char> vu(o.demis.size(), 0);
    std::vector<std::vector<int>> res;
    for (int h = 0; h < (int)o.demis.size(); h++) {
        if (!bord[h] || vu[h]) continue;
        std::vector<int> c;
        for (int g = h; !vu[g];) {
            vu[g] = 1;
            c.push_back(g);
            // The first boundary half-edge counter-clockwise from the way back.
            const Demi& d = o.demis[g];
            const double retour = o.demis[d.jumeau].angle;
            const auto& s = sortants[d.dst];
            int next = s[0];
            for (int x : s)
                if (o.demis[x].angle > retour) {
                    next = x;
                    break;
                }
            g = next;
        }
        res.push_back(std::move(c));
    }
    return res;
}

int vers_pg3(const Overlay& o, const std::vector<int>& c, LPG3* l)
{
    PG3 pg = PG3pg0;
    if (PG3pgalloc((int)c.size() + 1, &pg)) return TK_MEMOIRE;
    for (size_t i = 0; i < c.size(); i++) {
        const P2 p = o.sommets[o.demis[c[i]].org];
        pg.p[i] = P3{p.x, p.y, 0};
    }
    pg.p[c.size()] = pg.p[0];
    pg.close = 1;
    int r = PG3lpgappend(&pg, l);
    PG3pgfree(&pg);
    return r ? TK_MEMOIRE : 0;
}

double aire_cycle(const Overlay& o, const std::vector<int>& c)
{
    std::vector<P2> p;
    for (int h : c) p.push_back(o.sommets[o.demis[h].org]);
    p.push_back(p[0]);
    return aire(p);
}

// The outline of the chosen faces, outer boundaries (clockwise) first, then the holes.
int ecrit_contour(const Overlay& o, const std::vector<char>& pris, LPG3* l)
{
    auto bords = contour_de(o, pris);
    std::stable_partition(bords.begin(), bords.end(), [&](const std::vector<int>& c) { return aire_cycle(o, c) < 0; });
    for (const auto& c : bords)
        if (int r = vers_pg3(o, c, l)) return r;
    return 0;
}

void prend_polygone(Overlay& o, PG3* pg, int poids, int groupe)
{
    pg->close = 1;
    if (pg->n == 0) return;
    Poly p{{}, poids, groupe};
    for (int i = 0; i < pg->n; i++) p.p.push_back(P2{pg->p[i].x, pg->p[i].y});
    const P2 a = p.p.front(), b = p.p.back();
    if (std::fabs(a.x - b.x) > tolmC || std::fabs(a.y - b.y) > tolmC) p.p.push_back(a);
    if (p.p.size() >= 4) o.polys.push_back(std::move(p));
}

void construit(Overlay& o)
{
    decoupe(o);
    relie(o);
    localise(o);
}

// The face of a cycle lies in the region of polygons ks when more material polygons than hole
// polygons of them hold it.
bool dans_region(const Overlay& o, size_t c, int groupe)
{
    int compte = 0;
    for (size_t k = 0; k < o.polys.size(); k++)
        if ((groupe < 0 || o.polys[k].groupe == groupe) && o.dedans[c][k]) compte += o.polys[k].poids;
    return compte > 0;
}

int alloue_resultat(int n, LLPG3* res)
{
    *res = PG3llpg0;
    return PG3llpgalloc(n, res) ? TK_MEMOIRE : 0;
}

}  // namespace

int PG2W_inter3(LPG3* lpg, int nflags, int* flags, LLPG3* res)
{
    Overlay o;
    for (int i = 0; i < lpg->n; i++) prend_polygone(o, &lpg->l[i], i < nflags && flags[i] == 1 ? -1 : 1, 0);
    if (int r = alloue_resultat(3, res)) return r;
    if (o.polys.empty()) return 0;
    construit(o);
    std::vector<char> pris(o.cycles.size());
    for (size_t c = 0; c < o.cycles.size(); c++) pris[c] = dans_region(o, c, 0);
    int r = ecrit_contour(o, pris, &res->l[0]);
    if (!r) r = ecrit_contour(o, pris, &res->l[1]);
    if (r) PG3llpgfree(res);
    return r;
}

int PG2W_intersection(LLPG3 groupes, LLI flags, LLPG3* res)
{
    Overlay o;
    for (int g = 0; g < groupes.n; g++)
        for (int j = 0; j < groupes.l[g].n; j++) {
            const bool trou = g < flags.n && j < flags.l[g].n && flags.l[g].l[j] == 1;
            prend_polygone(o, &groupes.l[g].l[j], trou ? -1 : 1, g);
        }
    if (int r = alloue_resultat(2, res)) return r;
    if (o.polys.empty()) return 0;
    construit(o);
    std::vector<char> tout(o.cycles.size()), commun(o.cycles.size());
    for (size_t c = 0; c < o.cycles.size(); c++) {
        bool dans_chaque = true;
        bool dans_un = false;
        for (int g = 0; g < groupes.n; g++) dans_chaque = dans_chaque && dans_region(o, c, g);
        for (size_t k = 0; k < o.polys.size(); k++) dans_un = dans_un || o.dedans[c][k];
        tout[c] = dans_un;
        commun[c] = dans_chaque;
    }
    int r = ecrit_contour(o, tout, &res->l[0]);
    if (!r) r = ecrit_contour(o, commun, &res->l[1]);
    if (r) PG3llpgfree(res);
    return r;
}
