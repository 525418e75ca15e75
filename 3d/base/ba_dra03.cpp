// Pick index of the display cache: per element a plan box that holds every cursor position at
// which the exact pick test could find it, in a uniform grid, so that a pick tries only the
// elements near the cursor instead of the whole table. A refresh only notes the element; its box
// is taken from its geometry at the next pick.
#include "ba_dra.h"
#include "ba_drai.h"

#include "ba_fil.h"
#include "ba_sta.h"
#include "bdd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace {

// What the exact test can do with an element, as far as the index knows.
enum Sorte : uint8_t {
    INCONNUE = 0,  // not seen since its last change: always tried
    ENCADRE = 1,     // found only with the cursor inside its box widened by the margin
    NULLE_PART = 2,    // never found (a group without blocks)
    PARTOUT = 3,  // found anywhere for all the index knows (projected, hatched, user types...)
};

// Box in plan, rounded outward to floats; marge is how many pick distances widen it.
struct Borne {
    float x0, y0, x1, y1;
    int16_t plan;
    uint8_t sorte;
    uint8_t marge;
};

constexpr int MAX_CELLULES_ELT = 16;  // an element over more cells goes to the large list
constexpr int MAX_COTE = 1024;        // cells along each side of the grid at most
constexpr int MAX_CELLULES_PICK = 4096;

// Index of one database. bornes is kept at every change; the grid is a snapshot of the boxes
// of elements 0 to nfige - 1, and the elements changed since (marked in change) are tried from
// their current bornes instead of the grid.
struct Index {
    std::vector<Borne> bornes;
    std::map<int, int> plans;  // boxes per work plane
    // Snapshot.
    bool fige = false;
    int nfige = 0;
    double gx = 0, gy = 0, cote = 1;  // grid origin and cell size
    int nx = 0, ny = 0;
    std::vector<int> debut;  // nx * ny + 1 offsets into cellules
    std::vector<int> cellules;
    std::vector<int> grands, toujours;
    std::vector<uint8_t> change;
    std::vector<int> changes;
    // Elements refreshed since the last pick, bounded at the next one (marked in attente).
    std::vector<uint8_t> attente;
    std::vector<int> a_borner;
    // Answer buffer and the stamp that keeps an element once in it.
    std::vector<int> reponse;
    std::vector<uint32_t> vu;
    uint32_t tour = 0;
};

Index* index_bdd[50] = {};

Index* courant(bool cree)
{
    Index*& x = index_bdd[indpiece_bdd];
    if (!x && cree)
        x = new Index;
    return x;
}

float bas(double v)
{
    float f = float(v);
    return double(f) > v ? std::nextafter(f, -INFINITY) : f;
}

float haut(double v)
{
    float f = float(v);
    return double(f) < v ? std::nextafter(f, INFINITY) : f;
}

struct Cadre {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void ajoute(double x, double y, double r = 0)
    {
        x0 = std::min(x0, x - r), y0 = std::min(y0, y - r);
        x1 = std::max(x1, x + r), y1 = std::max(y1, y + r);
    }
};

// The box of the cursor positions at which the exact test of one element may hit, from the
// points it reads (first three stored points, missing values 0; a polygon's point array).
// Types it does not bound are PARTOUT.
Borne borne_de(int ind)
{
    Borne b{0, 0, 0, 0, int16_t(l_plan(ind)), PARTOUT, 1};
    const int t = l_type(ind);
    double p[9] = {};
    double* fca = nullptr;
    int32_t nb = 0;
    if (l_adrfca(1, &nb, &fca, ind) && fca)
        for (int k = 0; k < 9 && k < nb; k++)
            p[k] = fca[k];
    const double *A = p, *B = p + 3, *C = p + 6;
    const double D[2] = {A[0] + B[0] - C[0], A[1] + B[1] - C[1]};
    Cadre c;
    switch (t) {
    case 1: case 30: case 203: case 204: case 205: case 206: case 207:
        c.ajoute(A[0], A[1]);
        break;
    case 8: case 18:
        c.ajoute(C[0], C[1]);
        break;
    case 2: case 38: case 1011: case 1012:
        c.ajoute(A[0], A[1]);
        c.ajoute(B[0], B[1]);
        break;
    case 3: case 6: case 1013:
        // The chords lie in the disc through A around C.
        c.ajoute(C[0], C[1], std::hypot(A[0] - C[0], A[1] - C[1]));
        break;
    case 4: {
        double* q = nullptr;
        int32_t n = 0;
        if (!l_adrelt(3, &n, &q, ind) || !q)
            n = 0;
        for (int32_t k = 0; k < n; k++)
            c.ajoute(q[3 * k], q[3 * k + 1]);
        b.marge = 3;  // the first and last sides answer within three pick distances
        if (n == 0)
            return Borne{0, 0, 0, 0, b.plan, NULLE_PART, 1};
        break;
    }
    case 19: {
        // The half circles stand on CB and DA.
        const double r = std::max(std::hypot(B[0] - C[0], B[1] - C[1]), std::hypot(A[0] - D[0], A[1] - D[1])) / 2;
        for (const double* q : {A, B, C, D})
            c.ajoute(q[0], q[1], r);
        break;
    }
    case 9: case 26: case 27: case 28: case 29:
        for (const double* q : {A, B, C, D})
            c.ajoute(q[0], q[1]);
        break;
    case 50: {
        const int n = tes_grp(ind);
        for (int j = 0; j < n; j++) {
            const int tm = l_type_grp(j, ind);
            if (tm >= 200 && tm <= 202)
                return b;
        }
        b.sorte = NULLE_PART;
        return b;
    }
    default:
        return b;
    }
    if (!(c.x0 <= c.x1 && c.y0 <= c.y1) || !std::isfinite(c.x1 - c.x0) || !std::isfinite(c.y1 - c.y0))
        return b;
    b.x0 = bas(c.x0), b.y0 = bas(c.y0), b.x1 = haut(c.x1), b.y1 = haut(c.y1);
    b.sorte = ENCADRE;
    return b;
}

void compte_plan(Index& x, const Borne& b, int sens)
{
    if (b.sorte != ENCADRE)
        return;
    int& n = x.plans[b.plan];
    n += sens;
    if (n == 0)
        x.plans.erase(b.plan);
}

void pose(Index& x, int ind, const Borne& b)
{
    if (ind < 0)
        return;
    if (size_t(ind) >= x.bornes.size()) {
        if (b.sorte == INCONNUE)
            return;
        x.bornes.resize(size_t(ind) + 1, Borne{0, 0, 0, 0, 0, INCONNUE, 1});
    }
    Borne& a = x.bornes[size_t(ind)];
    if (a.sorte != b.sorte || a.plan != b.plan) {
        compte_plan(x, a, -1);
        compte_plan(x, b, 1);
    }
    a = b;
    if (x.fige && ind < x.nfige && !x.change[size_t(ind)]) {
        x.change[size_t(ind)] = 1;
        x.changes.push_back(ind);
    }
}

int cellule_x(const Index& x, double v) { return std::clamp(int(std::floor((v - x.gx) / x.cote)), 0, x.nx - 1); }
int cellule_y(const Index& x, double v) { return std::clamp(int(std::floor((v - x.gy) / x.cote)), 0, x.ny - 1); }

// The snapshot of elements 0 to n - 1: the grid over their boxes.
void fige(Index& x, int n)
{
    x.nfige = n;
    x.fige = true;
    x.change.assign(size_t(n), 0);
    x.changes.clear();
    x.grands.clear();
    x.toujours.clear();
    Cadre tout;
    int nboites = 0;
    for (int i = 0; i < n; i++) {
        const Borne& b = i < int(x.bornes.size()) ? x.bornes[size_t(i)] : Borne{0, 0, 0, 0, 0, INCONNUE, 1};
        if (b.sorte == ENCADRE) {
            tout.ajoute(b.x0, b.y0);
            tout.ajoute(b.x1, b.y1);
            nboites++;
        } else if (b.sorte != NULLE_PART) {
            x.toujours.push_back(i);
        }
    }
    const double w = nboites ? tout.x1 - tout.x0 : 1, h = nboites ? tout.y1 - tout.y0 : 1;
    x.gx = nboites ? tout.x0 : 0, x.gy = nboites ? tout.y0 : 0;
    // About one cell per box, square cells.
    double c = std::sqrt(std::max(w * h, 1e-300) / std::max(nboites, 1));
    c = std::max({c, w / MAX_COTE, h / MAX_COTE, 1e-300});
    x.cote = c;
    x.nx = std::clamp(int(w / c) + 1, 1, MAX_COTE);
    x.ny = std::clamp(int(h / c) + 1, 1, MAX_COTE);
    x.debut.assign(size_t(x.nx) * size_t(x.ny) + 1, 0);
    // Two passes: count per cell, then place.
    for (int passe = 0; passe < 2; passe++) {
        if (passe == 1) {
            for (size_t k = 1; k < x.debut.size(); k++)
                x.debut[k] += x.debut[k - 1];
            x.cellules.assign(size_t(x.debut.back()), 0);
        }
        for (int i = 0; i < n && i < int(x.bornes.size()); i++) {
            const Borne& b = x.bornes[size_t(i)];
            if (b.sorte != ENCADRE)
                continue;
            const int cx0 = cellule_x(x, b.x0), cx1 = cellule_x(x, b.x1);
            const int cy0 = cellule_y(x, b.y0), cy1 = cellule_y(x, b.y1);
            if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > MAX_CELLULES_ELT) {
                if (passe == 1)
                    x.grands.push_back(i);
                continue;
            }
            for (int cy = cy0; cy <= cy1; cy++)
                for (int cx = cx0; cx <= cx1; cx++) {
                    const size_t k = size_t(cy) * size_t(x.nx) + size_t(cx);
                    if (passe == 0)
                        x.debut[k + 1]++;
                    else
                        x.cellules[size_t(--x.debut[k + 1])] = i;
                }
        }
    }
    // The second pass counted each cell's offset back down to its start; shift them back up.
    // (debut[k + 1] now holds the start of cell k.)
    x.debut.erase(x.debut.begin());
    x.debut.push_back(int(x.cellules.size()));
}

// How the exact test treats the elements of one work plane in window fen.
enum Etat { SAUTE, DIRECT, PROJETE };

struct Plans {
    int fen, oui_3d;
    std::map<int, Etat> vus;
    Etat etat(int plan)
    {
        auto it = vus.find(plan);
        if (it != vus.end())
            return it->second;
        int proj = 0;
        Etat e = SAUTE;
        if (oui_3d || plan == np[fen])
            e = !affecte_proj_valid(fen, fen, plan, &proj) ? SAUTE : proj == 0 ? DIRECT : PROJETE;
        vus.emplace(plan, e);
        return e;
    }
};

}  // namespace

void note_pick_dra(int ind)
{
    if (ind < 0)
        return;
    Index& x = *courant(true);
    if (x.attente.size() <= size_t(ind))
        x.attente.resize(std::max(size_t(ind) + 1, 2 * x.attente.size()), 0);
    if (!x.attente[size_t(ind)]) {
        x.attente[size_t(ind)] = 1;
        x.a_borner.push_back(ind);
    }
}

void oublie_pick_dra(int ind)
{
    if (Index* x = courant(false))
        pose(*x, ind, Borne{0, 0, 0, 0, 0, INCONNUE, 1});
}

void libere_pick_dra(void)
{
    delete index_bdd[indpiece_bdd];
    index_bdd[indpiece_bdd] = nullptr;
}

void refait_pick_dra(void)
{
    libere_pick_dra();
    const int fin = dernier_elt();
    for (int i = 0; i <= fin; i++)
        if (valid_elt(i) && l_exis(i))
            note_pick_dra(i);
}

int candidats_pick_dra(int fen, int oui_3d, double xc, double yc, double d, const int** liste, int* nb)
{
    *liste = nullptr;
    *nb = 0;
    Index* px = courant(false);
    if (!px || !addra_gen[indpiece_bdd] || !(d >= 0) || !std::isfinite(xc) || !std::isfinite(yc))
        return 0;
    Index& x = *px;
    for (int i : x.a_borner) {
        x.attente[size_t(i)] = 0;
        pose(x, i, borne_de(i));
    }
    x.a_borner.clear();
    Plans plans{fen, oui_3d, {}};
    for (const auto& [plan, n] : x.plans)
        if (plans.etat(plan) == PROJETE)
            return 0;
    const int n = dernier_elt() + 1;
    if (!x.fige || x.nfige > n || int(x.changes.size()) > 256 + x.nfige / 16 || n - x.nfige > 256 + x.nfige / 16)
        fige(x, n);
    // The widest margin, and a hair for the rounding of the test's own arithmetic.
    const double r = 3 * d + 1e-9 * (1 + std::fabs(xc) + std::fabs(yc));
    const int cx0 = cellule_x(x, xc - r), cx1 = cellule_x(x, xc + r);
    const int cy0 = cellule_y(x, yc - r), cy1 = cellule_y(x, yc + r);
    if (double(cx1 - cx0 + 1) * double(cy1 - cy0 + 1) > MAX_CELLULES_PICK)
        return 0;
    if (x.vu.size() < size_t(n))
        x.vu.resize(size_t(n), 0);
    if (++x.tour == 0) {
        std::fill(x.vu.begin(), x.vu.end(), 0);
        x.tour = 1;
    }
    x.reponse.clear();
    const double e = 1e-9 * (1 + std::fabs(xc) + std::fabs(yc));
    auto essaie = [&](int i) {
        if (i >= n || x.vu[size_t(i)] == x.tour)
            return;
        const Borne b = i < int(x.bornes.size()) ? x.bornes[size_t(i)] : Borne{0, 0, 0, 0, 0, INCONNUE, 1};
        bool garde = false;
        switch (b.sorte) {
        case INCONNUE:
            garde = true;
            break;
        case PARTOUT:
            garde = plans.etat(b.plan) != SAUTE;
            break;
        case ENCADRE: {
            const double m = b.marge * d + e;
            garde = plans.etat(b.plan) == DIRECT && xc >= b.x0 - m && xc <= b.x1 + m && yc >= b.y0 - m && yc <= b.y1 + m;
            break;
        }
        default:
            break;
        }
        x.vu[size_t(i)] = x.tour;
        if (garde)
            x.reponse.push_back(i);
    };
    auto fige_ok = [&](int i) { return !x.change[size_t(i)]; };
    for (int cy = cy0; cy <= cy1; cy++)
        for (int cx = cx0; cx <= cx1; cx++) {
            const size_t k = size_t(cy) * size_t(x.nx) + size_t(cx);
            for (int j = x.debut[k]; j < x.debut[k + 1]; j++)
                if (fige_ok(x.cellules[size_t(j)]))
                    essaie(x.cellules[size_t(j)]);
        }
    for (int i : x.grands)
        if (fige_ok(i))
            essaie(i);
    for (int i : x.toujours)
        if (fige_ok(i))
            essaie(i);
    for (int i : x.changes)
        essaie(i);
    for (int i = x.nfige; i < n; i++)
        essaie(i);
    std::sort(x.reponse.begin(), x.reponse.end());
    *liste = x.reponse.data();
    *nb = int(x.reponse.size());
    return 1;
}
