// Contour analysis of limitation polylines and the limitation editing command: the polylines of
// a patch become segment elements, are repaired, chained, joined, smoothed, closed along the
// border on the chosen side and handed back in a fixed order.
#include "su_pla.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_fen.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "ba_svc.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "su_pla_int.h"
#include "tk_lpg.h"
#include "tk_pg2.h"
#include "zvsu.h"

namespace sulim {
namespace {

using Poly = std::vector<P2>;
// A polygon while it is worked on: its points and whether it is closed.
struct Contour {
    // Successive vertices in (u, v); lisse, joint_un and tour_de_bord rewrite the list in place.
    Poly p;
    // Set by recupereSD when the ends coincide, then by fermeturePolylines or ajouteContours once
    // the contour is closed. Open contours that remain are output first by assemble.
    bool ferme = false;
};

double dist(P2 a, P2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

double longueur(const Poly& p)
{
    double l = 0;
    for (size_t i = 1; i < p.size(); i++) l += dist(p[i - 1], p[i]);
    return l;
}

// Tests each coordinate separately, so it accepts a small square around the point rather than a
// disc. An empty polygon is not closed, a single point is.
bool bouts_confondus(const Poly& p)
{
    return !p.empty() && std::fabs(p.front().x - p.back().x) < tole && std::fabs(p.front().y - p.back().y) < tole;
}

// Recognises the outline of the unit square, which assemble may have added in an earlier pass:
// five points and four sides of 1, a sum that is exact in floating point, hence the test without
// tolerance.
bool contour_carre(const PG2& pg)
{
    double l = 0;
    PG2pglength(pg, &l);
    return pg.n == 5 && l == 4.0;
}

// Scales the three alpha values on the longest polyline, leaving out those of length exactly 4: a
// longest one of 0.5 gives 0.5 * 0.02 * 10000 = 100. They stay at 0 when no other polyline has a
// length.
void determineFacteurs(const LPG2& entree)
{
    double L = 0;
    for (int i = 0; i < entree.n; i++) {
        double l = 0;
        PG2pglength(entree.l[i], &l);
        if (l != 4.0 && l > L) L = l;
    }
    alpha1 = alpha2 = alpha3 = L * 0.02 * 10000;
}

// One segment element per pair of points at least tole apart; the chain follows the stored ones.
int constructionSD(const LPG2& entree)
{
    if (entree.n > MAX_POLYLINES) return -1;
    nb_polyline = 0;
    for (int i = 0; i < entree.n; i++) {
        const PG2& pg = entree.l[i];
        // Skipped polylines take no number, so nb_polyline can end below entree.n.
        if (pg.n < 2 || contour_carre(pg)) continue;
        const bool ferme = pg.close || (std::fabs(pg.p[0].x - pg.p[pg.n - 1].x) < tole &&
                                        std::fabs(pg.p[0].y - pg.p[pg.n - 1].y) < tole);
        // Stays -1 when every segment is shorter than tole; recupereSD then passes over this
        // polyline.
        int premier = -1, precedent = -1;
        for (int j = 0; j + 1 < pg.n; j++) {
            if (dist(pg.p[j], pg.p[j + 1]) < tole) continue;
            ELEMENT e{};
            e.itype = 2;
            const double g[6] = {pg.p[j].x, pg.p[j].y, 0, pg.p[j + 1].x, pg.p[j + 1].y, 0};
            std::memcpy(e.elt, g, sizeof g);
            // Bit 1 tells that a segment comes before, bit 2 that one follows. An open polyline of
            // four points gives 2, 3, 1; a closed one gives 3 throughout.
            e.attache = ferme ? 3 : (j > 0 ? 1 : 0) | (j + 2 < pg.n ? 2 : 0);
            e.no_polyline = nb_polyline;
            e.position = -1;
            e.liste = nullptr;
            // The table count is read before the insertion because it is the index the new element
            // is expected to get; reading it afterwards would shift the links by one.
            const int indice = nbElementTable();
            if (AjouterTable(e) != 0) return -1;
            if (precedent >= 0) {
                ELEMENT p;
                // ElementTable fills a local element, so the link to the new segment counts only
                // once ModifierTable has written it back.
                ElementTable(precedent, &p);
                p.position = indice;
                ModifierTable(precedent, p);
            } else {
                premier = indice;
            }
            precedent = indice;
        }
        positionInitiale[nb_polyline++] = premier;
    }
    return 0;
}

// Rebuilds polygons from the table by following position from each initial element: every segment
// gives its start point, and the last one, with position -1, also gives its end.
std::vector<Contour> recupereSD()
{
    std::vector<Contour> l;
    for (int k = 0; k < nb_polyline; k++) {
        if (positionInitiale[k] < 0) continue;
        Contour c;
        // The step count bounds the walk, so a chain that loops back on itself cannot run for
        // ever.
        for (int i = positionInitiale[k], pas = 0; i != -1 && pas <= nbElementTable(); pas++) {
            ELEMENT e;
            if (ElementTable(i, &e) != 0) break;
            c.p.push_back({e.elt[0], e.elt[1]});
            if (e.position == -1) c.p.push_back({e.elt[3], e.elt[4]});
            i = e.position;
        }
        // Closure is judged again from the points, since the segments may have been altered after
        // constructionSD noted it.
        c.ferme = bouts_confondus(c.p);
        l.push_back(std::move(c));
    }
    return l;
}

// b without its first point after a.
Poly suivi(const Poly& a, const Poly& b)
{
    // The dropped point is the junction both polygons hold; where the two differ by less than
    // tole, the one from a is kept.
    Poly r = a;
    r.insert(r.end(), b.begin() + (b.empty() ? 0 : 1), b.end());
    return r;
}

Poly inverse(Poly p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

// Joins c with the first polygon of l that meets it within tole; false when none does.
bool joint_un(Poly& c, std::vector<Contour>& l)
{
    // The ends are taken by value because c is reassigned in the branches below.
    const P2 S = c.front(), E = c.back();
    for (size_t k = 0; k < l.size(); k++) {
        Poly& d = l[k].p;
        if (d.empty()) continue;
        const P2 S2 = d.front(), E2 = d.back();
        // When two starts or two ends meet, one polygon must be reversed. The shorter one is, so
        // the longer keeps its direction: 2 points joined with 5 give 6 in the order of the 5.
        const bool c_court = c.size() < d.size();
        if (dist(S, S2) < tole) {
            c = c_court ? suivi(inverse(c), d) : suivi(inverse(d), c);
        } else if (dist(S, E2) < tole) {
            c = suivi(d, c);
        } else if (dist(E, S2) < tole) {
            c = suivi(c, d);
        } else if (dist(E, E2) < tole) {
            c = c_court ? suivi(d, inverse(c)) : suivi(c, inverse(d));
        } else {
            continue;
        }
        // Erased only after the join, as d refers to this entry. The search stops here because the
        // ends of c have changed; the caller starts it again with the new ones.
        l.erase(l.begin() + long(k));
        return true;
    }
    return false;
}

// Takes the first polygon and extends it until it closes or nothing meets it any more. Each join
// removes one polygon from l, so the loop ends.
void fermeturePolylines(std::vector<Contour>& l)
{
    std::vector<Contour> r;
    while (!l.empty()) {
        Contour c = std::move(l.front());
        l.erase(l.begin());
        while (!c.ferme && !c.p.empty()) {
            const bool joint = joint_un(c.p, l);
            c.ferme = dist(c.p.front(), c.p.back()) < tole;
            if (!joint) break;
        }
        r.push_back(std::move(c));
    }
    l = std::move(r);
}

// Removes zigzags shorter than a tenth of the polygon's length.
void lisse(Poly& p)
{
    struct Sens {
        bool u, v;
    };
    auto sens = [&](size_t k) { return Sens{p[k + 1].x - p[k].x > 0, p[k + 1].y - p[k].y > 0}; };
    // Below three points there is no next segment to compare with, and sens(0) needs at least two.
    if (p.size() < 3) return;
    Sens avant = sens(0);
    double seuil = -1;
    // The first segment equals its own reference direction and the last point is never p[k + 1],
    // so both end points stay where they are. The exact border test in sur_bord relies on this.
    for (size_t k = 0; k + 2 < p.size();) {
        const Sens s = sens(k);
        const double du = p[k + 1].x - p[k].x, dv = p[k + 1].y - p[k].y;
        const double du2 = p[k + 2].x - p[k + 1].x, dv2 = p[k + 2].y - p[k + 1].y;
        bool change = false;
        auto essaie = [&](double d, double d2) {
            // Goes on only if the next segment runs back against this one. With v constant and u =
            // 0, 0.5, 0.48, 1, the step of -0.02 is followed by +0.52; it is below the threshold
            // 0.104, and the two middle points become 0.49.
            if (!((d2 > 0 && !(d > 0)) || (d2 < 0 && d > 0))) return;
            // Measured once, at the first reversal met, so later merges do not shift the
            // threshold.
            if (seuil < 0) seuil = 0.1 * longueur(p);
            if (std::fabs(d) < seuil) {
                p[k] = {(p[k].x + p[k + 1].x) / 2, (p[k].y + p[k + 1].y) / 2};
                p.erase(p.begin() + long(k + 1));
                change = true;
            }
        };
        if (s.u != avant.u)
            essaie(du, du2);
        else if (s.v != avant.v)
            essaie(dv, dv2);
        avant = s;
        // After a merge k stays put, so the new point is examined with the segment that now
        // follows it.
        if (!change) k++;
    }
}

void lissagePolylines(std::vector<Contour>& l)
{
    for (Contour& c : l) lisse(c.p);
}

// Exact comparison on purpose: tour_de_bord recognises the sides with the same equalities, and a
// point merely close to the border would match none of them.
bool sur_bord(P2 p) { return p.x == 0 || p.y == 0 || p.x == 1 || p.y == 1; }

// The chord of p runs along a side of the square.
bool le_long_d_un_cote(const Poly& p)
{
    const P2 F = p.front(), L = p.back();
    return (std::fabs(F.x) < tole && std::fabs(L.x - F.x) < tole) ||
           (std::fabs(F.x - 1) < tole && std::fabs(L.x - F.x) < tole) ||
           (std::fabs(F.y) < tole && std::fabs(L.y - F.y) < tole) ||
           (std::fabs(F.y - 1) < tole && std::fabs(L.y - F.y) < tole);
}

// Chooses the way round that leaves the reference corner outside the closed contour; coin is 1 to
// 4 for (0,0), (0,1), (1,0), (1,1). For corner 1, F = (0.5, 0) and L = (0, 0.5) give 1, and
// tour_de_bord then passes by the three other corners.
int orientation_par_coin(int coin, P2 F, P2 L)
{
    switch (coin) {
    case 1: return L.x < F.x ? (L.y > 0 ? 1 : 0) : (F.y > 0 ? 0 : 1);
    case 2: return L.x < F.x ? (L.y < 1 ? 0 : 1) : (F.y < 1 ? 1 : 0);
    case 3: return L.x > F.x ? (L.y > 0 ? 0 : 1) : (F.y > 0 ? 1 : 0);
    default: return L.x > F.x ? (L.y < 1 ? 1 : 0) : (F.y < 1 ? 0 : 1);
    }
}

// Corners put before the first point until the path from the last point along the border
// reaches it: clockwise for orientation 1, counter-clockwise for 0.
void tour_de_bord(Poly& p, int orientation)
{
    // Copied, since the insertions at the front may move the points.
    const P2 L = p.back();
    for (int pas = 0; pas < 8; pas++) {
        const P2 F = p.front();
        P2 coin;
        if (orientation == 1) {
            // The test on L ends the walk once the side of the last point is reached. From F =
            // (0.5, 0) with L = (0, 0.5) this adds (1,0), (1,1), (0,1), while orientation 0 adds
            // only (0,0).
            if (F.y == 1 && F.x != 0 && L.y != 1) coin = {0, 1};
            else if (F.x == 0 && F.y != 0 && L.x != 0) coin = {0, 0};
            else if (F.y == 0 && F.x != 1 && L.y != 0) coin = {1, 0};
            else if (F.x == 1 && F.y != 1 && L.x != 1) coin = {1, 1};
            else break;
        } else {
            if (F.y == 1 && F.x != 1 && L.y != 1) coin = {1, 1};
            else if (F.x == 1 && F.y != 0 && L.x != 1) coin = {1, 0};
            else if (F.y == 0 && F.x != 0 && L.y != 0) coin = {0, 0};
            else if (F.x == 0 && F.y != 1 && L.x != 0) coin = {0, 1};
            else break;
        }
        p.insert(p.begin(), coin);
    }
    // Repeating the last point in front makes the polygon explicitly closed. Two ends on the same
    // side get no corner, just this straight closing piece.
    p.insert(p.begin(), L);
}

bool ajouteContours(std::vector<Contour>& l, int cote)
{
    // Holds the open polylines with both ends on the border, taken out of l so that they come back
    // closed at its end.
    std::vector<Poly> b;
    for (size_t k = 0; k < l.size();) {
        if (!l[k].ferme && l[k].p.size() >= 2 && sur_bord(l[k].p.front()) && sur_bord(l[k].p.back())) {
            b.push_back(std::move(l[k].p));
            l.erase(l.begin() + long(k));
        } else {
            k++;
        }
    }
    if (b.empty()) return false;
    double meilleur = infiniC;
    size_t ref = 0;
    int coin_ref = 1;
    static const P2 coins[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (size_t k = 0; k < b.size(); k++) {
        // The line of such a chord passes through two corners; at distance 0 it would win over
        // every real crossing.
        if (le_long_d_un_cote(b[k])) continue;
        const P2 F = b[k].front(), L = b[k].back();
        const double corde[6] = {F.x, F.y, 0, L.x, L.y, 0};
        for (int c = 0; c < 4; c++) {
            const P2 q = coins[c];
            // Line through the corner perpendicular to the chord. For the chord (0.5, 0) to (0,
            // 0.5) and corner (0, 0) it meets at (0.25, 0.25), a distance of about 0.354.
            const double droite[6] = {q.x, q.y, 0, q.x - (L.y - F.y), q.y + (L.x - F.x), 0};
            double x[2] = {0, 0}, x2[2];
            int n = 0;
            if (intersec(2, 5, corde, droite, x, x2, &n) != 0 || n < 1) continue;
            const double d = std::hypot(x[0] - q.x, x[1] - q.y);
            // The strict comparison keeps the first polyline and corner on a tie. If nothing
            // qualifies, polyline 0 and corner 1 stay the reference.
            if (d < meilleur) meilleur = d, ref = k, coin_ref = c + 1;
        }
    }
    for (size_t k = 0; k < b.size(); k++) {
        // Only the reference polyline follows the side asked for; the others are placed relative
        // to its corner, so changing cote leaves them as they are.
        const int o = k == ref ? cote : orientation_par_coin(coin_ref, b[k].front(), b[k].back());
        tour_de_bord(b[k], o);
        l.push_back({std::move(b[k]), true});
    }
    return true;
}

// Box of the closed polygons: false when it lies strictly inside the square (the empty box
// included).
bool boite_dans_carre(const std::vector<Contour>& l)
{
    double b[4] = {infiniC, infiniC, -infiniC, -infiniC};
    for (const Contour& c : l)
        if (c.ferme)
            for (P2 p : c.p) b[0] = std::min(b[0], p.x), b[1] = std::min(b[1], p.y), b[2] = std::max(b[2], p.x), b[3] = std::max(b[3], p.y);
    return 0 < b[0] && b[2] < 1 && 0 < b[1] && b[3] < 1;
}

// The local polygon is released on both exits, which relies on PG2lpgappend keeping its own
// points.
int ajoute(const Poly& p, bool ferme, LPG2* sortie)
{
    PG2 pg = PG2pg0;
    pg.close = ferme ? 1 : 0;
    for (P2 q : p)
        if (int r = PG2pgappend(q, &pg)) {
            PG2pgfree(&pg);
            return r;
        }
    const int r = PG2lpgappend(&pg, sortie);
    PG2pgfree(&pg);
    return r;
}

int assemble(const std::vector<Contour>& l, bool a_ferme, int cote, LPG2* sortie)
{
    for (const Contour& c : l)
        if (!c.ferme)
            if (int r = ajoute(c.p, false, sortie)) return r;
    // The square is added as an outer contour only for side 0, when no polyline was closed along
    // the border and the closed contours do not touch it. Side 1 gives the same contours without
    // it.
    if (!a_ferme && cote == 0 && boite_dans_carre(l)) {
        const Poly carre = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        if (int r = ajoute(carre, true, sortie)) return r;
    }
    for (const Contour& c : l)
        if (c.ferme)
            if (int r = ajoute(c.p, true, sortie)) return r;
    return 0;
}

}  // namespace

// Length along the points as stored: the closing segment of a polygon marked close is not counted
// unless its first point is repeated.
int PG2pglength(PG2 pg, double* l)
{
    *l = 0;
    for (int i = 1; i < pg.n; i++) *l += dist(pg.p[i - 1], pg.p[i]);
    return 0;
}

// Works through globals (the element table, positionInitiale, the alpha values and the flag), so
// calls must not overlap.
int traiterLPG2(LPG2* entree, LPG2* sortie, int cote)
{
    prioMethode[0] = 1, prioMethode[1] = 2, prioMethode[2] = 0, prioMethode[3] = 3;
    intersectionNonValide = 0;
    if (CreerTable(10) != 0) return -1;
    determineFacteurs(*entree);
    int r = constructionSD(*entree);
    if (r == 0) {
        Analyse();
        // Analyse reports failure through the flag rather than a return value, hence the test
        // before each further stage.
        if (!intersectionNonValide) r = Traitement();
    }
    if (r == 0 && !intersectionNonValide) {
        std::vector<Contour> l = recupereSD();
        fermeturePolylines(l);
        lissagePolylines(l);
        const bool a_ferme = ajouteContours(l, cote);
        r = assemble(l, a_ferme, cote, sortie);
    }
    // Reached by every path once the table exists; the contours have been copied out of it by
    // then.
    DetruitTable();
    return intersectionNonValide ? -1 : r;
}

}  // namespace sulim

namespace {

void libere_tableaux(int nb, int32_t* nbp, double** lim) { su_libere_contours(nb, nbp, lim); }

}  // namespace

// Takes over the input arrays: they are released and the caller's fields emptied before the
// analysis, so after a failure the caller holds nothing. Success may also leave zero contours.
int su_calcul_limitation(int* nb, int32_t** nbp, double*** lim, int cote)
{
    LPG2 entree = PG2lpg0, sortie = PG2lpg0;
    int r = 0;
    for (int i = 0; i < *nb && r == 0; i++) {
        PG2 pg = PG2pg0;
        for (int j = 0; j < (*nbp)[i] && r == 0; j++) r = PG2pgappend({(*lim)[i][2 * j], (*lim)[i][2 * j + 1]}, &pg);
        if (r == 0) r = PG2lpgappend(&pg, &entree);
        PG2pgfree(&pg);
    }
    libere_tableaux(*nb, *nbp, *lim);
    *nb = 0, *nbp = nullptr, *lim = nullptr;
    if (r == 0) r = sulim::traiterLPG2(&entree, &sortie, cote);
    PG2lpgfree(&entree);
    if (r == 0 && sortie.n > 0) {
        auto* n = static_cast<int32_t*>(mallocC(unsigned(sortie.n * sizeof(int32_t))));
        auto* l = static_cast<double**>(mallocC(unsigned(sortie.n * sizeof(double*))));
        if (n && l) {
            std::memset(l, 0, sortie.n * sizeof(double*));
            for (int i = 0; i < sortie.n && r == 0; i++) {
                const PG2& pg = sortie.l[i];
                n[i] = pg.n;
                l[i] = static_cast<double*>(mallocC(unsigned(16 * pg.n)));
                if (!l[i] && pg.n > 0) r = -1;
                for (int j = 0; l[i] && j < pg.n; j++) l[i][2 * j] = pg.p[j].x, l[i][2 * j + 1] = pg.p[j].y;
            }
            // The caller's fields are set only when every contour has been copied, never with a
            // partial result.
            if (r == 0) *nb = sortie.n, *nbp = n, *lim = l;
            else libere_tableaux(sortie.n, n, l);
        } else {
            if (n) freeC(n, unsigned(sortie.n * sizeof(int32_t)));
            if (l) freeC(l, unsigned(sortie.n * sizeof(double*)));
            r = -1;
        }
    }
    PG2lpgfree(&sortie);
    return r;
}

namespace {

constexpr int GROUPE = 4, MSG_SURFACE = 25, FILTRE_SURFACE = 61, QUESTION = 1032, GARDE = 2, REPONSE_ANNULE = 3;

// The contours of a patch record, owned by whoever holds the record.
struct Limites {
    int nb = 0;
    int32_t* nbp = nullptr;
    double** lim = nullptr;
    void libere()
    {
        libere_tableaux(nb, nbp, lim);
        *this = {};
    }
};

// Shares the pointers of the patch without copying; the arrays still have a single owner to
// release them.
Limites limites(const CARREAU& c) { return {c.nbcl, c.adrnbp, c.adrlim}; }

// Does not release what c held before, so the caller must still have those pointers elsewhere.
void pose(CARREAU& c, const Limites& l) { c.nbcl = l.nb, c.adrnbp = l.nbp, c.adrlim = l.lim; }

// New copies of the contours; false when memory ran out (nothing is then held).
bool copie(const Limites& s, Limites* d)
{
    SU_CONTOURS k;
    if (!su_copie_contours(s.nb, s.nbp, s.lim, &k)) return *d = {}, false;
    *d = {k.nb, k.nbp, k.lim};
    return true;
}

void redessine_fenetres()
{
    for (int w = istate[IS_NB_FENETRES]; w >= 1; w--) {
        const int f = ordfen[w];
        if (np[f] == MAXPLA_gen) {
            gere_plan_fen(f);
            trace_plan(1, f, np[f], tp[f], cf0[f], cf1[f]);
        } else {
            trace_fenetre_commune(1, 0, 1, f);
        }
    }
}

// Stores the patch and shows it.
void range(CARREAU& c, int e, bool affiche)
{
    // The element is updated even when nothing is drawn; limite uses this to put the original back
    // without a redraw just before showing the other side.
    e_carreau_surface(&c, 0, 0, e);
    if (!affiche) return;
    traitebdddra(e);
    redessine_fenetres();
}

// Shows the limitation for one side and asks: GARDE keeps it, REPONSE_ANNULE restores the
// original, and any other answer tries the other side, so cote runs 0, 1, 0 and so on.
int limite(int code, int e, CARREAU& c)
{
    const Limites origine = limites(c);
    for (int cote = 0;;) {
        Limites k;
        // The calculation consumes its input, so each attempt works on a fresh copy and origine
        // stays intact for the next side.
        if (!copie(origine, &k)) return 0;
        if (su_calcul_limitation(&k.nb, &k.nbp, &k.lim, cote) != 0) return 0;
        pose(c, k);
        range(c, e, true);
        AGT_ENTREE entree{};
        init_entrees(&entree);
        bufi[1] = 0, bufi[0] = QUESTION;
        agt_entree(10, &entree);
        if (entree.ires == GARDE) {
            // The new contours are now in the element, so the original ones are released here,
            // through a copy because origine is const.
            Limites o = origine;
            o.libere();
            return code;
        }
        // The original goes back into c and the element before k is released, so c does not keep
        // pointers to freed arrays.
        pose(c, origine);
        range(c, e, entree.ires == REPONSE_ANNULE);
        k.libere();
        if (entree.ires == REPONSE_ANNULE) return code;
        cote = 1 - cote;
    }
}

}  // namespace

int moni_modif_limitation(int code, int)
{
    agt_allumefctm(code, 2);
    int r = 0;
    for (;;) {
        AGT_ENTREE entree{};
        AGT_RECHERCHE s{};
        init_entrees(&entree);
        init_recherche(&s);
        bufi[1] = GROUPE, bufi[0] = MSG_SURFACE, bufi[2] = FILTRE_SURFACE;
        r = agt_ref_volee_ret(&entree, &s);
        if (r != 0) break;
        // The pick gave no element: the window is switched to MAXPLA_gen and the command ends with
        // 0.
        if (s.pos1 == MAXELT_gen) {
            const int f = entree.fen;
            if (f >= 0 && f < NB_FENETRES_STATE) {
                np[f] = MAXPLA_gen, tp[f] = 15;
                trace_plan(1, f, MAXPLA_gen, 15, 1.0, 1.0);
            }
            break;
        }
        CARREAU c;
        init_carreau(&c);
        // An element that is not a usable surface leads to a new pick instead of ending the
        // command.
        if (s.pos1 < 0 || !valid_elt(s.pos1) || l_carreau_surface(&c, 0, 0, s.pos1) != 1) continue;
        // A patch without contours has nothing to edit and is left untouched.
        r = c.nbcl == 0 ? code : limite(code, s.pos1, c);
        break;
    }
    // Every way out of the loop is a break, so this call always pairs with the one at the start.
    agt_allumefctm(code, 15);
    return r == ANNULE ? 0 : r;
}
