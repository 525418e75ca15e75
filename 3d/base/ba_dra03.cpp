// Pick index of the display cache: per element a box that holds every cursor position at which
// the exact pick test could find it, so that a pick tries only the elements near the cursor
// instead of the whole table. An element's box is taken from its geometry at its refresh and
// goes in a quadtree of the boxes: at once, or at the end of a run of refreshes (a piece read,
// a compaction), all in one pass. Elements of the planes a window shows projected are
// looked up in packed trees of their projected boxes, made again when the window's view of those
// planes changes.
#include "ba_dra.h"
#include "ba_drai.h"

#include "ba_cal.h"
#include "ba_fil.h"
#include "ba_sta.h"
#include "bd_par.h"
#include "bd_pla.h"
#include "bdd.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// What the exact test can do with an element, as far as the index knows.
enum Sorte : uint8_t {
    INCONNUE = 0,    // never seen: always tried, bounded when the snapshot is taken
    ENCADRE = 1,     // found only with the cursor inside its box widened by the margin
    NULLE_PART = 2,  // never found (a group without blocks)
    PARTOUT = 3,     // found anywhere for all the index knows (hatched, user types...)
    LIGNE = 4,       // an infinite line: found within the pick distance of it, in the window
    OUBLIEE = 5,     // changed and not yet refreshed: always tried
};

// Box in the element's plane, rounded outward to floats; marge is how many pick distances
// widen it.
struct Borne {
    float x0, y0, z0, x1, y1, z1;
    int16_t plan;
    uint8_t sorte;
    uint8_t marge;
};

constexpr Borne INCONNU{0, 0, 0, 0, 0, 0, 0, INCONNUE, 1};
constexpr Borne OUBLIE{0, 0, 0, 0, 0, 0, 0, OUBLIEE, 1};
constexpr int NB_FEN = 18;

// The next float from f up or down, as std::nextafter towards an infinity gives it, for any f but
// a NaN.
float voisin(float f, bool monte)
{
    uint32_t u = std::bit_cast<uint32_t>(f);
    if ((u & 0x7fffffffu) == 0x7f800000u && monte == !(u >> 31))
        return f;
    if ((u & 0x7fffffffu) == 0)
        u = monte ? 1u : 0x80000001u;
    else if (monte == !(u >> 31))
        u++;
    else
        u--;
    return std::bit_cast<float>(u);
}

float bas(double v)
{
    float f = float(v);
    return double(f) > v ? voisin(f, false) : f;
}

float haut(double v)
{
    float f = float(v);
    return double(f) < v ? voisin(f, true) : f;
}

struct Cadre {
    double x0 = INFINITY, y0 = INFINITY, z0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY, z1 = -INFINITY;
    void ajoute(const double* p, double r = 0)
    {
        x0 = std::min(x0, p[0] - r), y0 = std::min(y0, p[1] - r), z0 = std::min(z0, p[2]);
        x1 = std::max(x1, p[0] + r), y1 = std::max(y1, p[1] + r), z1 = std::max(z1, p[2]);
    }
    bool fini() const
    {
        return x0 <= x1 && y0 <= y1 && z0 <= z1 && std::isfinite(x1 - x0) && std::isfinite(y1 - y0) &&
               std::isfinite(z1 - z0);
    }
};

// The types the exact test can take at all; it answers no for every other one.
bool teste(int t)
{
    return t == 1 || t == 30 || (t >= 203 && t <= 207) || t == 8 || t == 18 || t == 2 || t == 38 ||
           (t >= 1011 && t <= 1013) || t == 5 || t == 3 || t == 6 || t == 4 || t == 9 || t == 19 ||
           (t >= 20 && t <= 24) || (t >= 26 && t <= 29) || t == 32 || t == 40 || t == 41 || t == 50 ||
           t == 63 || t == 66 || (t >= 100 && t <= 103) || (t >= 200 && t <= 202) || t == 210 ||
           (t >= 110 && t <= 115) || (t >= 120 && t <= 123) || type_solide(t) || (t >= 600 && t <= 999);
}

// The box of the points at which the exact test of one element may hit, from the points it
// reads (first three stored points, missing values 0; a polygon's point array). Types it does
// not bound are PARTOUT.
Borne borne_de(int ind)
{
    Borne b{0, 0, 0, 0, 0, 0, int16_t(l_plan(ind)), PARTOUT, 1};
    const int t = l_type(ind);
    double p[9] = {};
    double* fca = nullptr;
    int32_t nb = 0;
    if (l_adrfca(1, &nb, &fca, ind) && fca)
        for (int k = 0; k < 9 && k < nb; k++)
            p[k] = fca[k];
    const double *A = p, *B = p + 3, *C = p + 6;
    const double D[3] = {A[0] + B[0] - C[0], A[1] + B[1] - C[1], A[2] + B[2] - C[2]};
    Cadre c;
    switch (t) {
    case 1: case 30: case 203: case 204: case 205: case 206: case 207:
        c.ajoute(A);
        break;
    case 8: case 18:
        c.ajoute(C);
        break;
    case 2: case 38: case 1011: case 1012:
        c.ajoute(A);
        c.ajoute(B);
        break;
    case 3: case 6: case 1013: {
        // The chords lie in the disc through A around C, at heights from A's to B's.
        const double r = std::hypot(A[0] - C[0], A[1] - C[1]);
        const double a[3] = {C[0], C[1], A[2]}, z[3] = {C[0], C[1], B[2]};
        c.ajoute(a, r);
        c.ajoute(z, r);
        break;
    }
    case 4: {
        double* q = nullptr;
        int32_t n = 0;
        if (!l_adrelt(3, &n, &q, ind) || !q)
            n = 0;
        for (int32_t k = 0; k < n; k++)
            c.ajoute(q + 3 * k);
        b.marge = 3;  // the first and last sides answer within three pick distances
        if (n == 0) {
            b.sorte = NULLE_PART;
            return b;
        }
        break;
    }
    case 19: {
        // The half circles stand on CB and DA.
        const double r = std::max(std::hypot(B[0] - C[0], B[1] - C[1]), std::hypot(A[0] - D[0], A[1] - D[1])) / 2;
        for (const double* q : {A, B, C, D})
            c.ajoute(q, r);
        break;
    }
    case 9: case 26: case 27: case 28: case 29:
        for (const double* q : {A, B, C, D})
            c.ajoute(q);
        break;
    case 5:
        // Its two points, kept aside at full precision (lignes_de).
        b.sorte = LIGNE;
        return b;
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
        if (!teste(t))
            b.sorte = NULLE_PART;
        return b;
    }
    // Past 1e150 the squares in the exact test overflow and it may answer anywhere.
    if (!c.fini() || !(std::max({std::fabs(c.x0), std::fabs(c.x1), std::fabs(c.y0), std::fabs(c.y1), std::fabs(c.z0),
                                 std::fabs(c.z1)}) < 1e150))
        return b;
    b.x0 = bas(c.x0), b.y0 = bas(c.y0), b.z0 = bas(c.z0);
    b.x1 = haut(c.x1), b.y1 = haut(c.y1), b.z1 = haut(c.z1);
    b.sorte = ENCADRE;
    return b;
}
// How many threads for n shares of work: at most one a share, and eight.
unsigned fils_pour(size_t n)
{
    return unsigned(std::clamp<size_t>(std::min<size_t>(n, std::thread::hardware_concurrency()), 1, 8));
}
// f(t) for each t below fils, on this thread and the library's waiting ones. What a share throws
// is thrown again here.
template <class F> void en_parallele(unsigned fils, F&& f)
{
    std::vector<std::exception_ptr> erreurs(fils);
    fait_parts_bdd(int(fils), [&](int t) {
        try {
            f(unsigned(t));
        } catch (...) {
            erreurs[size_t(t)] = std::current_exception();
        }
    });
    for (const std::exception_ptr& e : erreurs)
        if (e)
            std::rethrow_exception(e);
}

struct Boite {
    float x0, y0, x1, y1;
    bool coupe(const Boite& q) const { return x0 <= q.x1 && q.x0 <= x1 && y0 <= q.y1 && q.y0 <= y1; }
};

// A point's box is its point rounded outward: each side at most one float wide. Any other box
// holds no point element.
bool point_possible(const Boite& b) { return voisin(b.x0, true) >= b.x1 && voisin(b.y0, true) >= b.y1; }

struct Entree {
    Boite b;
    int ind;
    uint8_t marge;
};

// Packed tree of boxes: the entries in the order of their centres along a Hilbert curve, then each
// level the boxes of runs of LARGEUR nodes of the level below, up to a single root. Each level
// keeps its bounds coordinate by coordinate, a node's LARGEUR children side by side (padded with
// boxes that meet nothing), so that a node is tested against the query in one sweep.
class Arbre {
public:
    static constexpr int LARGEUR = 16;

    // A tree is made from a sample of its entries, voit (their bounds), then in two passes over
    // all of them, in the order they come: compte (how many in each cell), pose (each in its
    // place); then acheve. The entries go in the cells of a grid of 4^bits cells over the
    // sample's bounds (the entries outside in the cells at its edges), the cells in the
    // order of a Hilbert curve (no jumps, so that no run of entries spans far) and the entries in
    // their order within a cell, about 32 a cell.
    void commence()
    {
        niveaux_.clear();
        for (auto* c : {&x0_, &y0_, &x1_, &y1_})
            c->clear();
        ids_.clear();
        marges_.clear();
        marge_ = 1;
        n_ = 0;
        bx0_ = by0_ = INFINITY, bx1_ = by1_ = -INFINITY;
    }
    void voit(const Entree& a)
    {
        bx0_ = std::min(bx0_, a.b.x0), bx1_ = std::max(bx1_, a.b.x1), by0_ = std::min(by0_, a.b.y0), by1_ = std::max(by1_, a.b.y1);
    }
    // For about n entries.
    void dimensionne(size_t n)
    {
        bits_ = 1;
        while (bits_ < 10 && (size_t(1) << (2 * bits_ + 5)) < n)
            bits_++;
        cote_ = double(1u << bits_);
        sx_ = bx1_ > bx0_ ? cote_ / (2.0 * (double(bx1_) - bx0_)) : 0;
        sy_ = by1_ > by0_ ? cote_ / (2.0 * (double(by1_) - by0_)) : 0;
        comptes_.assign((size_t(1) << (2 * bits_)) + 1, 0);
    }
    void compte(const Entree& a)
    {
        n_++;
        marge_ = std::max(marge_, a.marge);
        comptes_[cellule(a) + 1]++;
    }
    // Level 0 holds the entries' own boxes, each put straight in its place: read in their
    // order, the entries near each other in the plane go to the few places their cells are at.
    void places()
    {
        for (size_t c = 1; c < comptes_.size(); c++)
            comptes_[c] += comptes_[c - 1];
        const size_t places = arrondi(n_) + arrondi(n_ / LARGEUR + 1) * 2 + LARGEUR;
        for (auto* c : {&x0_, &y0_, &x1_, &y1_})
            c->reserve(places);
        // Every place but the padding is written by pose.
        for (auto* c : {&x0_, &y0_, &x1_, &y1_})
            c->resize(arrondi(n_));
        ids_.resize(arrondi(n_));
        marges_.resize(arrondi(n_));
        for (size_t j = n_; j < arrondi(n_); j++)
            x0_[j] = y0_[j] = INFINITY, x1_[j] = y1_[j] = -INFINITY, ids_[j] = -1;
    }
    void pose(const Entree& a)
    {
        const uint32_t j = comptes_[cellule(a)]++;
        x0_[j] = a.b.x0, y0_[j] = a.b.y0, x1_[j] = a.b.x1, y1_[j] = a.b.y1;
        ids_[j] = a.ind;
        marges_[j] = a.marge;
    }
    // The levels above, each the boxes of runs of LARGEUR nodes of the level below.
    void acheve()
    {
        if (n_ == 0) {
            commence();
            return;
        }
        niveaux_.push_back(0);
        size_t n = n_;
        while (n > 1) {
            const size_t debut = niveaux_.back();
            niveaux_.push_back(x0_.size());
            for (size_t k = 0; k < n; k += LARGEUR) {
                Boite u{INFINITY, INFINITY, -INFINITY, -INFINITY};
                for (size_t j = debut + k; j < debut + std::min(n, k + LARGEUR); j++)
                    u = {std::min(u.x0, x0_[j]), std::min(u.y0, y0_[j]), std::max(u.x1, x1_[j]), std::max(u.y1, y1_[j])};
                ajoute(u);
            }
            complete();
            n = (n + LARGEUR - 1) / LARGEUR;
        }
    }

    // f(entry) for every entry whose box meets q.
    template <class F> void cherche(const Boite& q, F&& f) const
    {
        if (ids_.empty())
            return;
        struct Pas {
            int niveau;
            size_t k;
        };
        Pas pile[LARGEUR * 16];
        int haut = 0;
        const int sommet = int(niveaux_.size()) - 1;
        const size_t r = niveaux_[size_t(sommet)];
        if (!(x0_[r] <= q.x1 && q.x0 <= x1_[r] && y0_[r] <= q.y1 && q.y0 <= y1_[r]))
            return;
        if (sommet == 0) {
            f(entree(0));
            return;
        }
        pile[haut++] = {sommet, 0};
        while (haut > 0) {
            const Pas p = pile[--haut];
            const size_t premier = p.k * LARGEUR;
            uint32_t m = masque(niveaux_[size_t(p.niveau - 1)] + premier, q);
            // The entries met are given at once, not stacked.
            if (p.niveau == 1) {
                for (; m; m &= m - 1)
                    f(entree(premier + size_t(__builtin_ctz(m))));
                continue;
            }
            for (; m; m &= m - 1)
                pile[haut++] = {p.niveau - 1, premier + size_t(__builtin_ctz(m))};
        }
    }

    bool vide() const { return ids_.empty(); }
    // The widest margin of the entries.
    int marge() const { return marge_; }

private:
    // The cell of a coordinate (0 for one that is not a number).
    static uint32_t place(double v, double s, double cote, uint32_t dernier)
    {
        v *= s;
        return v >= 0 ? std::min(dernier, uint32_t(std::min(v, cote))) : 0;
    }
    static size_t arrondi(size_t n) { return (n + LARGEUR - 1) / LARGEUR * LARGEUR; }
    Entree entree(size_t j) const { return {{x0_[j], y0_[j], x1_[j], y1_[j]}, ids_[j], marges_[j]}; }
    void ajoute(const Boite& b)
    {
        x0_.push_back(b.x0), y0_.push_back(b.y0), x1_.push_back(b.x1), y1_.push_back(b.y1);
    }
    // Pads the last node of the level being made.
    void complete()
    {
        while ((x0_.size() - niveaux_.back()) % LARGEUR)
            ajoute({INFINITY, INFINITY, -INFINITY, -INFINITY});
    }
    // Bit j for the child j of the node at place debut whose box meets q.
    uint32_t masque(size_t debut, const Boite& q) const
    {
        const float *a = &x0_[debut], *b = &y0_[debut], *c = &x1_[debut], *d = &y1_[debut];
        uint32_t m = 0;
#if defined(__SSE2__)
        const __m128 qx0 = _mm_set1_ps(q.x0), qy0 = _mm_set1_ps(q.y0), qx1 = _mm_set1_ps(q.x1),
                     qy1 = _mm_set1_ps(q.y1);
#pragma GCC unroll 4
        for (int j = 0; j < LARGEUR; j += 4) {
            const __m128 x = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(a + j), qx1), _mm_cmple_ps(qx0, _mm_loadu_ps(c + j)));
            const __m128 y = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(b + j), qy1), _mm_cmple_ps(qy0, _mm_loadu_ps(d + j)));
            m |= uint32_t(_mm_movemask_ps(_mm_and_ps(x, y))) << j;
        }
#else
        for (int j = 0; j < LARGEUR; j++)
            m |= uint32_t((a[j] <= q.x1) & (q.x0 <= c[j]) & (b[j] <= q.y1) & (q.y0 <= d[j])) << j;
#endif
        return m;
    }
    // One step down the Hilbert curve: for a state (whether the quadrant is turned, whether it
    // is mirrored) and the next bits of x and y, the quadrant's rank and the state within it.
    static constexpr std::array<uint8_t, 16> pas_hilbert()
    {
        std::array<uint8_t, 16> t{};
        for (int e = 0; e < 4; e++)
            for (int q = 0; q < 4; q++) {
                const int tourne = e >> 1, miroir = e & 1, bx = q >> 1, by = q & 1;
                const int rx = (tourne ? by : bx) ^ miroir, ry = (tourne ? bx : by) ^ miroir;
                int t2 = tourne, m2 = miroir;
                if (!ry)
                    m2 ^= rx, t2 ^= 1;
                t[size_t(4 * e + q)] = uint8_t(((3 * rx) ^ ry) | (t2 << 1 | m2) << 2);
            }
        return t;
    }
    // Two steps at once: for a state and the next two bits of x and of y, the four bits of rank
    // and the state after.
    static constexpr std::array<uint8_t, 64> deux_pas_hilbert()
    {
        constexpr std::array<uint8_t, 16> t = pas_hilbert();
        std::array<uint8_t, 64> d{};
        for (int e = 0; e < 4; e++)
            for (int x = 0; x < 4; x++)
                for (int y = 0; y < 4; y++) {
                    const uint8_t a = t[size_t(4 * e + ((x >> 1) << 1 | (y >> 1)))];
                    const uint8_t b = t[size_t(4 * (a >> 2) + ((x & 1) << 1 | (y & 1)))];
                    d[size_t(16 * e + 4 * x + y)] = uint8_t((a & 3) << 2 | (b & 3) | (b >> 2) << 4);
                }
        return d;
    }
    // The rank of cell (x, y) along a Hilbert curve over 2^bits by 2^bits cells (with an odd
    // bits, the quadrant of a curve one step finer).
    static uint32_t rang(uint32_t x, uint32_t y, int bits)
    {
        static constexpr std::array<uint8_t, 64> T = deux_pas_hilbert();
        uint32_t d = 0, e = 0;
        for (int i = (bits + 1) / 2 * 2 - 2; i >= 0; i -= 2) {
            const uint8_t v = T[16 * e + ((x >> i & 3) << 2 | (y >> i & 3))];
            d = d << 4 | (v & 15u);
            e = v >> 4;
        }
        return d;
    }
    std::vector<size_t> niveaux_;  // start of each level in the bounds
    std::vector<float> x0_, y0_, x1_, y1_;
    std::vector<int> ids_;  // level 0's elements
    std::vector<uint8_t> marges_;
    uint8_t marge_ = 1;
    // While it is made.
    size_t n_ = 0;
    float bx0_ = 0, by0_ = 0, bx1_ = 0, by1_ = 0;
    int bits_ = 1;
    double cote_ = 2, sx_ = 0, sy_ = 0;
    std::vector<uint32_t> comptes_;
    uint32_t cellule(const Entree& a) const
    {
        const uint32_t dernier = (1u << bits_) - 1;
        const uint32_t qx = place(double(a.b.x0) + a.b.x1 - 2.0 * bx0_, sx_, cote_, dernier);
        const uint32_t qy = place(double(a.b.y0) + a.b.y1 - 2.0 * by0_, sy_, cote_, dernier);
        return rang(qx, qy, bits_);
    }
};

// Boxes much larger than most go to a tree of their own, so that they do not widen the nodes of
// the small ones.
struct Arbres {
    Arbre petits, grands;
    // The trees of the entries entree(k, a) gives, k < n (false for none). The median size, the
    // bounds of each tree and how many entries it gets are taken from a sample of them.
    template <class F> void construit(size_t n, F&& entree)
    {
        auto taille = [](const Entree& a) { return std::max(a.b.x1 - a.b.x0, a.b.y1 - a.b.y0); };
        constexpr size_t NB_ECHANTILLON = 1024;
        std::array<float, NB_ECHANTILLON> t;
        std::array<Entree, NB_ECHANTILLON> echantillon;
        const size_t pris = std::min(n, NB_ECHANTILLON);
        size_t m = 0;
        Entree a;
        for (size_t j = 0; j < pris; j++)
            if (entree(j * n / pris, a))
                echantillon[m] = a, t[m] = taille(a), m++;
        float seuil = INFINITY;
        if (m > 0) {
            std::nth_element(t.begin(), t.begin() + ptrdiff_t(m / 2), t.begin() + ptrdiff_t(m));
            if (t[m / 2] > 0)
                seuil = 32 * t[m / 2];
        }
        petits.commence(), grands.commence();
        size_t nb_grands = 0;
        for (size_t j = 0; j < m; j++) {
            const bool grand = !(taille(echantillon[j]) <= seuil);
            (grand ? grands : petits).voit(echantillon[j]);
            nb_grands += grand;
        }
        petits.dimensionne(pris ? (m - nb_grands) * n / pris + 1 : 0);
        grands.dimensionne(pris ? nb_grands * n / pris + 1 : 0);
        auto passe = [&](auto&& f) {
            for (size_t k = 0; k < n; k++)
                if (entree(k, a))
                    f(taille(a) <= seuil ? petits : grands, a);
        };
        passe([](Arbre& r, const Entree& e) { r.compte(e); });
        petits.places(), grands.places();
        passe([](Arbre& r, const Entree& e) { r.pose(e); });
        petits.acheve(), grands.acheve();
    }
    template <class F> void cherche(double xc, double yc, double d, double e, F&& f) const
    {
        for (const Arbre* a : {&petits, &grands}) {
            if (a->vide())
                continue;
            const double r = a->marge() * d + e;
            const Boite q{bas(xc - r), bas(yc - r), haut(xc + r), haut(yc + r)};
            a->cherche(q, f);
        }
    }
};

// Loose quadtree of the boxes of the elements of every plane, kept up to date as elements are
// noted, changed and forgotten. A node covers a square cell and holds the boxes that lie within
// the cell widened by half its side on each side (twice its side in all); a box goes down to the
// deepest node it fits (its centre in the node's cell), a leaf splitting once when it holds more
// than PLEIN boxes; the boxes that fit no child stay in the node, which then takes new boxes as a
// node with children does, so that boxes that fit no child (long lines) cost no more than others
// to add. The root grows towards a box outside it. Each element's node and place in the node's
// list are kept, so that an element leaves its node at once.
class Quadtree {
public:
    void ajoute(int ind, const Boite& b, uint8_t marge)
    {
        if (size_t(ind) >= noeud_de_.size()) {
            noeud_de_.resize(std::max(size_t(ind) + 1, noeud_de_.size() + noeud_de_.size() / 2), AUCUN);
            rang_de_.resize(noeud_de_.size(), 0);
        }
        const double bx0 = b.x0, by0 = b.y0, bx1 = b.x1, by1 = b.y1;
        marge_ = std::max(marge_, marge);
        // A box reaching past what a float holds stays aside.
        if (!std::isfinite(bx1 - bx0) || !std::isfinite(by1 - by0)) {
            range(dehors_, Entree{b, ind, marge}, DEHORS);
            return;
        }
        if (noeuds_.empty()) {
            const double cote = std::max({bx1 - bx0, by1 - by0, 1e-6 * (1 + std::fabs(bx0) + std::fabs(by0))});
            noeuds_.push_back({(bx0 + bx1) / 2, (by0 + by1) / 2, cote, {-1, -1, -1, -1}, false, {}});
            racine_ = 0;
        }
        // The root's cell holds the box's centre, as each node's holds those of its boxes.
        const double x = (bx0 + bx1) / 2, y = (by0 + by1) / 2;
        for (;;) {
            const Noeud& r = noeuds_[size_t(racine_)];
            if (contient(r, bx0, by0, bx1, by1) && std::fabs(x - r.cx) <= r.demi && std::fabs(y - r.cy) <= r.demi)
                break;
            agrandit(x, y);
        }
        place(racine_, Entree{b, ind, marge}, 0);
    }
    void retire(int ind)
    {
        if (size_t(ind) >= noeud_de_.size() || noeud_de_[size_t(ind)] == AUCUN)
            return;
        const int k = noeud_de_[size_t(ind)];
        std::vector<Entree>& v = k == DEHORS ? dehors_ : noeuds_[size_t(k)].entrees;
        const size_t r = rang_de_[size_t(ind)];
        v[r] = v.back();
        rang_de_[size_t(v[r].ind)] = uint32_t(r);
        v.pop_back();
        noeud_de_[size_t(ind)] = AUCUN;
    }
    // f(entry) for every entry whose box meets q.
    template <class F> void cherche(const Boite& q, F&& f) const
    {
        for (const Entree& a : dehors_)
            if (a.b.coupe(q))
                f(a);
        if (racine_ < 0)
            return;
        std::vector<int>& pile = pile_;
        pile.assign(1, racine_);
        while (!pile.empty()) {
            const Noeud& n = noeuds_[size_t(pile.back())];
            pile.pop_back();
            if (!(n.cx - n.demi * 2 <= q.x1 && q.x0 <= n.cx + n.demi * 2 && n.cy - n.demi * 2 <= q.y1 &&
                  q.y0 <= n.cy + n.demi * 2))
                continue;
            for (const Entree& a : n.entrees)
                if (a.b.coupe(q))
                    f(a);
            for (int c : n.enfants)
                if (c >= 0)
                    pile.push_back(c);
        }
    }
    bool vide() const { return racine_ < 0 && dehors_.empty(); }
    // The widest margin of the entries.
    int marge() const { return marge_; }
    bool tient(int ind) const { return size_t(ind) < noeud_de_.size() && noeud_de_[size_t(ind)] != AUCUN; }
    // The entries of v (of distinct elements below n, in ascending order) instead of the ones
    // held, made top down in one pass: a root over all of them, and each node holding what fits
    // none of its children, or all its entries when they are PLEIN or fewer, as adding them one
    // by one would leave it.
    void charge(std::vector<Entree>& v, size_t n)
    {
        noeuds_.clear();
        dehors_.clear();
        racine_ = -1;
        profondeur_racine_ = 0;
        marge_ = 1;
        noeud_de_.assign(n, AUCUN);
        rang_de_.assign(n, 0);
        double ux0 = INFINITY, uy0 = INFINITY, ux1 = -INFINITY, uy1 = -INFINITY;
        size_t m = 0;
        for (const Entree& a : v) {
            if (size_t(a.ind) >= noeud_de_.size()) {
                noeud_de_.resize(size_t(a.ind) + 1, AUCUN);
                rang_de_.resize(noeud_de_.size(), 0);
            }
            marge_ = std::max(marge_, a.marge);
            if (!std::isfinite(double(a.b.x1) - a.b.x0) || !std::isfinite(double(a.b.y1) - a.b.y0)) {
                range(dehors_, a, DEHORS);
                continue;
            }
            ux0 = std::min(ux0, double(a.b.x0)), uy0 = std::min(uy0, double(a.b.y0));
            ux1 = std::max(ux1, double(a.b.x1)), uy1 = std::max(uy1, double(a.b.y1));
            v[m++] = a;
        }
        v.resize(m);
        if (m == 0)
            return;
        Noeud r{(ux0 + ux1) / 2, (uy0 + uy1) / 2,
                std::max({ux1 - ux0, uy1 - uy0, 1e-6 * (1 + std::fabs(ux0) + std::fabs(uy0))}), {-1, -1, -1, -1}, false, {}};
        auto tenu = [&r](const Entree& a) {
            const double x = (double(a.b.x0) + a.b.x1) / 2, y = (double(a.b.y0) + a.b.y1) / 2;
            return contient(r, a.b.x0, a.b.y0, a.b.x1, a.b.y1) && std::fabs(x - r.cx) <= r.demi &&
                   std::fabs(y - r.cy) <= r.demi;
        };
        while (!std::all_of(v.begin(), v.end(), tenu))
            r.demi *= 2;
        noeuds_.reserve(m / 4 + 16);
        noeuds_.push_back(std::move(r));
        racine_ = 0;
        // Each written before it is read: left unset.
        tampon_ = std::make_unique_for_overwrite<Entree[]>(m);
        cles_ = std::make_unique_for_overwrite<uint16_t[]>(m);
        // The subtrees below the first pass's levels are made apart, at once on a large piece.
        Chantier principal{noeuds_, {}};
        std::vector<Differe> differes;
        batit(principal, 0, v.data(), tampon_.get(), 0, m, 0, &differes);
        fait_differes(differes, v);
        tampon_.reset();
        cles_.reset();
    }

private:
    static constexpr size_t PLEIN = 16;
    static constexpr int AUCUN = -1, DEHORS = -2;  // in noeud_de_
    static constexpr int PROFONDEUR = 48;  // below the root; the deepest nodes never split
    static constexpr size_t PARALLELE = 16384;  // entries from which charge makes subtrees at once
    struct Noeud {
        double cx, cy, demi;  // the cell's centre and half its side
        std::array<int, 4> enfants;
        bool divise;  // split once (or made a root over another): new boxes go down from it
        std::vector<Entree> entrees;
    };
    // Where batit makes its nodes, and the starts of the paths of its passes, one pass's above
    // the one's that called it.
    struct Chantier {
        std::vector<Noeud>& noeuds;
        std::vector<size_t> debuts;
    };
    // A subtree left to make: node k's entries, tampon_[debut, debut + m), at that depth.
    struct Differe {
        int k;
        size_t debut, m;
        int profondeur;
    };
    // Entry a at the end of list v, that of node k (or DEHORS).
    void range(std::vector<Entree>& v, const Entree& a, int k)
    {
        noeud_de_[size_t(a.ind)] = k;
        rang_de_[size_t(a.ind)] = uint32_t(v.size());
        v.push_back(a);
    }
    // The cell of centre (cx, cy) and half side demi holds the box: each node's reaches twice its
    // half side from its centre.
    static bool contient(double cx, double cy, double demi, double x0, double y0, double x1, double y1)
    {
        return x0 >= cx - demi * 2 && x1 <= cx + demi * 2 && y0 >= cy - demi * 2 && y1 <= cy + demi * 2;
    }
    static bool contient(const Noeud& n, double x0, double y0, double x1, double y1)
    {
        return contient(n.cx, n.cy, n.demi, x0, y0, x1, y1);
    }
    // A root twice as large with the old one as the quadrant towards (x, y).
    void agrandit(double x, double y)
    {
        const Noeud& r = noeuds_[size_t(racine_)];
        const int qx = x >= r.cx ? 1 : 0, qy = y >= r.cy ? 1 : 0;
        // The old root is quadrant (1 - qx, 1 - qy) of the new one.
        Noeud n{r.cx + (qx ? r.demi : -r.demi), r.cy + (qy ? r.demi : -r.demi), 2 * r.demi, {-1, -1, -1, -1}, true, {}};
        n.enfants[size_t((1 - qx) | (1 - qy) << 1)] = racine_;
        noeuds_.push_back(std::move(n));
        racine_ = int(noeuds_.size()) - 1;
        profondeur_racine_++;
    }
    int enfant(int k, int q) { return enfant(noeuds_, k, q); }
    static int enfant(std::vector<Noeud>& noeuds, int k, int q)
    {
        if (noeuds[size_t(k)].enfants[size_t(q)] < 0) {
            const Noeud& n = noeuds[size_t(k)];
            const double h = n.demi / 2;
            Noeud c{n.cx + (q & 1 ? h : -h), n.cy + (q & 2 ? h : -h), h, {-1, -1, -1, -1}, false, {}};
            noeuds.push_back(std::move(c));
            noeuds[size_t(k)].enfants[size_t(q)] = int(noeuds.size()) - 1;
        }
        return noeuds[size_t(k)].enfants[size_t(q)];
    }
    // The child of node k that a fits, or -1.
    int loge(int k, const Entree& a, int profondeur) const
    {
        if (profondeur >= PROFONDEUR + profondeur_racine_)
            return -1;
        const Noeud& n = noeuds_[size_t(k)];
        const double x = (double(a.b.x0) + a.b.x1) / 2, y = (double(a.b.y0) + a.b.y1) / 2;
        const int q = (x >= n.cx ? 1 : 0) | (y >= n.cy ? 2 : 0);
        // The child as it is (a former root), or as it is made.
        const int c = n.enfants[size_t(q)];
        double cx, cy, demi;
        if (c >= 0) {
            const Noeud& e = noeuds_[size_t(c)];
            cx = e.cx, cy = e.cy, demi = e.demi;
        } else {
            demi = n.demi / 2;
            cx = n.cx + (q & 1 ? demi : -demi), cy = n.cy + (q & 2 ? demi : -demi);
        }
        return contient(cx, cy, demi, a.b.x0, a.b.y0, a.b.x1, a.b.y1) ? q : -1;
    }
    void place(int k, const Entree& a, int profondeur)
    {
        for (;;) {
            Noeud& n = noeuds_[size_t(k)];
            const bool feuille = !n.divise;
            const int q = feuille && n.entrees.size() < PLEIN ? -1 : loge(k, a, profondeur);
            if (q < 0) {
                range(noeuds_[size_t(k)].entrees, a, k);
                if (feuille && noeuds_[size_t(k)].entrees.size() > PLEIN)
                    divise(k, profondeur);
                return;
            }
            k = enfant(k, q);
            profondeur++;
        }
    }
    // Moves down the entries of leaf k that fit a child; k splits no more.
    void divise(int k, int profondeur)
    {
        std::vector<Entree> v;
        v.swap(noeuds_[size_t(k)].entrees);
        noeuds_[size_t(k)].divise = true;
        for (const Entree& a : v) {
            const int q = loge(k, a, profondeur);
            if (q < 0) {
                range(noeuds_[size_t(k)].entrees, a, k);
            } else {
                const int c = enfant(k, q);
                range(noeuds_[size_t(c)].entrees, a, c);
            }
        }
    }
    // Node k gets the entries src[debut, debut + m), in ascending element order: all of them as a
    // leaf when they are few, else those that fit none of its children, the others going down to
    // the child each fits (its children are not made yet). dst is as long as src, for the entries
    // in their new order. One pass sorts the entries by the path each takes over the next few
    // levels (one to four, more for more entries), each level a digit: 0 where it stops, else its
    // quadrant + 1; the nodes of those levels are then made from the runs of that order.
    // The nodes go in c; with differes, the subtrees below the pass's levels are not made but
    // noted there.
    void batit(Chantier& c, int k, Entree* src, Entree* dst, size_t debut, size_t m,
               int profondeur, std::vector<Differe>* differes = nullptr)
    {
        std::vector<Noeud>& noeuds = c.noeuds;
        if (m <= PLEIN) {
            noeuds[size_t(k)].entrees.reserve(m);
            for (size_t j = debut; j < debut + m; j++)
                range(noeuds[size_t(k)].entrees, src[j], k);
            return;
        }
        const int niveaux = m >= 20000 ? 4 : m >= 2000 ? 3 : m >= 200 ? 2 : 1;
        size_t seaux = 1;
        for (int j = 0; j < niveaux; j++)
            seaux *= 5;
        const int limite = PROFONDEUR + profondeur_racine_;
        const Noeud& n = noeuds[size_t(k)];
        const double cx0 = n.cx, cy0 = n.cy, demi0 = n.demi;
        std::vector<size_t>& debuts = c.debuts;
        const size_t base = debuts.size();
        debuts.resize(base + seaux + 1, 0);
        auto chemin = [&](const Entree& a) {
            const double x = (double(a.b.x0) + a.b.x1) / 2, y = (double(a.b.y0) + a.b.y1) / 2;
            double cx = cx0, cy = cy0, demi = demi0;
            unsigned cle = 0;
            bool suit = true;
            for (int l = 0; l < niveaux; l++) {
                unsigned chiffre = 0;
                if (suit && profondeur + l < limite) {
                    const double h = demi / 2;
                    const int q = (x >= cx ? 1 : 0) | (y >= cy ? 2 : 0);
                    const double ccx = cx + (q & 1 ? h : -h), ccy = cy + (q & 2 ? h : -h);
                    if (contient(ccx, ccy, h, a.b.x0, a.b.y0, a.b.x1, a.b.y1)) {
                        chiffre = unsigned(q) + 1;
                        cx = ccx, cy = ccy, demi = h;
                    }
                }
                suit = chiffre != 0;
                cle = cle * 5 + chiffre;
            }
            return cle;
        };
        // The entries in runs, one a thread (one alone on a small piece): each run counts its
        // paths, then puts its entries after those of the same path in the runs before it.
        const unsigned runs = differes && m >= PARALLELE ? fils_pour(m / 4096) : 1;
        std::vector<size_t> places(size_t(runs) * seaux, 0);
        auto run = [&](unsigned t) { return debut + m * t / runs; };
        en_parallele(runs, [&](unsigned t) {
            size_t* compte = places.data() + size_t(t) * seaux;
            for (size_t j = run(t); j < run(t + 1); j++) {
                const unsigned cle = chemin(src[j]);
                cles_[j] = uint16_t(cle);
                compte[cle]++;
            }
        });
        // debuts[base + p]: where the entries of path p start in dst; past the last, the end.
        size_t pos = debut;
        for (size_t p = 0; p < seaux; p++) {
            debuts[base + p] = pos;
            for (unsigned t = 0; t < runs; t++) {
                const size_t nb = places[size_t(t) * seaux + p];
                places[size_t(t) * seaux + p] = pos;
                pos += nb;
            }
        }
        debuts[base + seaux] = pos;
        en_parallele(runs, [&](unsigned t) {
            size_t* place = places.data() + size_t(t) * seaux;
            for (size_t j = run(t); j < run(t + 1); j++)
                dst[place[cles_[j]]++] = src[j];
        });
        descend(c, k, src, dst, base, 0, seaux, 0, niveaux, profondeur, differes);
        debuts.resize(base);
    }
    // Node k at level l of a pass of batit over niveaux levels: its entries are those of the paths
    // [p, p + largeur), sorted in dst, each path's start at c.debuts[base + p].
    void descend(Chantier& c, int k, Entree* src, Entree* dst, size_t base, size_t p,
                 size_t largeur, int l, int niveaux, int profondeur, std::vector<Differe>* differes)
    {
        std::vector<size_t>& debuts = c.debuts;
        const size_t debut = debuts[base + p], fin = debuts[base + p + largeur], m = fin - debut;
        if (l == niveaux) {
            if (differes)
                differes->push_back({k, debut, m, profondeur + l});
            else
                batit(c, k, dst, src, debut, m, profondeur + l);
            return;
        }
        if (m <= PLEIN) {
            // Of several paths: back in ascending element order, as the leaf takes them.
            std::array<Entree, PLEIN> e;
            std::copy(dst + debut, dst + fin, e.begin());
            std::sort(e.begin(), e.begin() + std::ptrdiff_t(m),
                      [](const Entree& a, const Entree& b) { return a.ind < b.ind; });
            c.noeuds[size_t(k)].entrees.reserve(m);
            for (size_t j = 0; j < m; j++)
                range(c.noeuds[size_t(k)].entrees, e[j], k);
            return;
        }
        c.noeuds[size_t(k)].divise = true;
        // Those that stop here have the path p alone (every digit after a 0 is 0).
        const size_t restent = debuts[base + p + 1] - debut, sous = largeur / 5;
        c.noeuds[size_t(k)].entrees.reserve(restent);
        for (size_t j = debut; j < debut + restent; j++)
            range(c.noeuds[size_t(k)].entrees, dst[j], k);
        for (int q = 0; q < 4; q++) {
            const size_t d = p + size_t(q + 1) * sous;
            if (debuts[base + d + sous] > debuts[base + d])
                descend(c, enfant(c.noeuds, k, q), src, dst, base, d, sous, l + 1, niveaux, profondeur, differes);
        }
    }
    // The subtrees the first pass of charge left, each from its node's entries in tampon_ (v
    // for their new order), each made apart in nodes of its own: on several threads when they
    // are many entries. Their nodes then follow the others', and their entries are told their
    // nodes' numbers.
    void fait_differes(const std::vector<Differe>& differes, std::vector<Entree>& v)
    {
        std::vector<std::vector<Noeud>> faits(differes.size());
        auto fait = [&](size_t i) {
            const Differe& d = differes[i];
            const Noeud& n = noeuds_[size_t(d.k)];
            faits[i].push_back({n.cx, n.cy, n.demi, {-1, -1, -1, -1}, false, {}});
            Chantier c{faits[i], {}};
            batit(c, 0, tampon_.get(), v.data(), d.debut, d.m, d.profondeur);
        };
        size_t total = 0;
        for (const Differe& d : differes)
            total += d.m;
        std::atomic<size_t> suivant{0};
        en_parallele(total >= PARALLELE ? fils_pour(differes.size()) : 1, [&](unsigned) {
            for (size_t i; (i = suivant.fetch_add(1)) < differes.size();)
                fait(i);
        });
        for (size_t i = 0; i < differes.size(); i++) {
            std::vector<Noeud>& f = faits[i];
            const int k = differes[i].k, decale = int(noeuds_.size()) - 1;
            auto numero = [k, decale](int j) { return j == 0 ? k : j + decale; };
            for (size_t j = 0; j < f.size(); j++) {
                for (int& e : f[j].enfants)
                    if (e >= 0)
                        e = numero(e);
                for (const Entree& a : f[j].entrees)
                    noeud_de_[size_t(a.ind)] = numero(int(j));
            }
            Noeud& n = noeuds_[size_t(k)];
            n.enfants = f[0].enfants;
            n.divise = f[0].divise;
            n.entrees = std::move(f[0].entrees);
            for (size_t j = 1; j < f.size(); j++)
                noeuds_.push_back(std::move(f[j]));
        }
    }
    std::vector<Noeud> noeuds_;
    std::unique_ptr<Entree[]> tampon_;  // while charge works
    std::unique_ptr<uint16_t[]> cles_;  // per entry its path in the pass of batit
    std::vector<int> noeud_de_;  // per element its node, AUCUN or DEHORS
    std::vector<uint32_t> rang_de_;  // per element noted its place in its node's list
    std::vector<Entree> dehors_;
    int racine_ = -1;
    int profondeur_racine_ = 0;  // how many times the root grew
    uint8_t marge_ = 1;
    mutable std::vector<int> pile_;  // kept from one search to the next for its memory only
};

// The trees of the boxes projected into one window, for the planes it shows projected; cles
// holds, per plane, the images of the origin and of the three unit points, which fix the
// projection.
struct Vue {
    uint32_t generation = 0;
    uint32_t epoque = 0;  // of the window's planes seen (Vus) it was made or found good for
    bool vide = false;
    std::vector<std::pair<int, std::array<double, 12>>> cles;
    Arbres arbres;
};

// How the exact test treats the elements of one work plane in window fen.
enum Etat { SAUTE, DIRECT, PROJETE };

struct Vu {
    int plan;
    Etat etat;
    std::array<double, 12> carte;  // a projected plane's images of the origin and unit points
};

// An infinite line as a window shows it: its first point and direction there, and the hair
// for the rounding of its projection; partout when the window keeps it wherever the cursor is.
struct Trait {
    int ind;
    bool saute, partout;
    double x0, y0, dx, dy, l, h;
    int plan = 0, axe = -1;  // axe: which axis of its plane it is (test_axe_plan), or -1
};

// The infinite lines of the snapshot in one window, made again when the snapshot or how the
// window shows one of their planes changes.
struct Traits {
    uint32_t generation = 0;
    uint32_t epoque = 0;
    std::vector<Vu> cles;
    std::vector<Trait> traits;
    // The lines the search's filter leaves to the pick (every one but the axes it hides), for
    // the axes switch and active plane they were taken with; taken again when traits changes.
    bool montres_faits = false;
    int montres_axes = 0, montres_plan = 0;
    std::vector<int> montres;
};

// How one window showed the planes at the last picks, kept while what the projection reads stays
// the same: the element records, the plane table, the window's frame, plane and base.
struct Vus {
    bool plein = false;
    uint32_t epoque = 0;  // grows each time the planes seen are forgotten
    ETAT_TABLE_ELTS elts;
    uint64_t plans = 0;
    int piece = 0, maxpla = 0, plan = 0, seul = 0, oui_3d = 0, base = 0, passerelle = 0;
    std::array<double, 12> repere{};
    std::deque<Vu> vus;  // kept in place as planes are added

    // Forgets the planes seen when anything the projection reads changed.
    std::deque<Vu>& pour(int fen, int oui)
    {
        const int b = bd ? bd[fen] : -1, p = indice_passerelle_bdd();
        const bool meme = plein && ma && elts == etat_table_elts() && plans == version_tab_pla() &&
                          piece == indpiece_bdd && maxpla == MAXPLA_gen && plan == np[fen] &&
                          seul == istate[IS_MODE_FENETRE_UNIQUE] && oui_3d == oui && base == b && passerelle == p &&
                          std::equal(repere.begin(), repere.end(), ma[fen]);
        if (!meme) {
            vus.clear();
            epoque++;
            plein = ma != nullptr;
            elts = etat_table_elts(), plans = version_tab_pla();
            piece = indpiece_bdd, maxpla = MAXPLA_gen, plan = np[fen], seul = istate[IS_MODE_FENETRE_UNIQUE], oui_3d = oui;
            base = b, passerelle = p;
            if (ma)
                std::copy(ma[fen], ma[fen] + 12, repere.begin());
        }
        return vus;
    }
};

// Index of one database. bornes and the quadtree of the boxes are kept at every refresh; the
// lists and the runs of planes the projected trees are made from are a snapshot of elements 0 to
// nfige - 1, and the elements changed since (marked in change) are tried from their current
// bornes instead.
struct Index {
    std::vector<Borne> bornes;
    std::map<int, int> plans;  // boxes per work plane
    // The count of plans last changed, while it stays in plans: boxes follow each other by plane.
    int* compte_du_plan = nullptr;
    int plan_du_compte = 0;
    // Snapshot.
    bool fige = false;
    int nfige = 0;
    uint32_t generation = 0;
    Quadtree quad_;  // the boxes of every element, kept up to date: reached through quad(x)
    // A charge of quad_ from a whole run of refreshes goes on on a thread of its own.
    std::thread fond;
    std::atomic<bool> fond_echoue{false};
    // Within a run of refreshes (lot > 0), the elements boxed whose box goes in the quadtree at
    // its end.
    int lot = 0;
    std::vector<int> attente;
    // Within a run, the elements refreshed whose boxes are not taken yet, in the order noted:
    // taken all at once before the index serves or changes otherwise.
    std::vector<int> a_borner;
    // The packed tree of the snapshot's boxes, made once enough picks went through the quadtree
    // since the snapshot, and tried instead of it.
    bool arbres_faits = false;
    int picks_sans_arbres = 0;
    Arbres arbres;
    // Per plane, runs of elements [first, end) in which every boxed element is of that plane.
    std::map<int, std::vector<std::pair<int, int>>> par_plan;
    std::vector<int> toujours, lignes_figees;
    std::map<int, std::array<double, 6>> lignes;  // the two points of each infinite line
    std::vector<uint8_t> change;
    std::vector<int> changes;
    Vue vues[NB_FEN];
    std::vector<int> plans_lignes;  // the planes of lignes_figees
    Traits traits[NB_FEN];
    std::vector<int> reponse;
    std::vector<int> points;  // of reponse, those that may be points
    Vus vus[NB_FEN];
    // Kept from one pick to the next for their memory only.
    std::vector<std::pair<int, std::array<double, 12>>> cles;
    ~Index()
    {
        if (fond.joinable())
            fond.join();
    }
};

Index* index_bdd[50] = {};
constexpr int PICKS_AVANT_ARBRES = 32;
constexpr size_t CHARGE_A_PART = 8192;  // boxes from which a run's charge goes on its own thread

// The boxes of every boxed element, in element order.
std::vector<Entree> boites_encadrees(const Index& x)
{
    size_t encadres = 0;
    for (const auto& [plan, nb] : x.plans)
        encadres += size_t(nb);
    std::vector<Entree> v;
    v.reserve(encadres);
    for (size_t i = 0; i < x.bornes.size(); i++) {
        const Borne& b = x.bornes[i];
        if (b.sorte == ENCADRE)
            v.push_back({{b.x0, b.y0, b.x1, b.y1}, int(i), b.marge});
    }
    return v;
}

// The quadtree, once a charge on its own thread is over; one that failed is made again here.
Quadtree& quad(Index& x)
{
    if (x.fond.joinable()) {
        x.fond.join();
        if (x.fond_echoue.exchange(false)) {
            std::vector<Entree> v = boites_encadrees(x);
            x.quad_.charge(v, x.bornes.size());
        }
    }
    return x.quad_;
}

Index* courant(bool cree)
{
    Index*& x = index_bdd[indpiece_bdd];
    if (!x && cree)
        x = new Index;
    return x;
}

void compte_plan(Index& x, const Borne& b, int sens)
{
    if (b.sorte != ENCADRE)
        return;
    if (!x.compte_du_plan || x.plan_du_compte != b.plan) {
        x.compte_du_plan = &x.plans[b.plan];
        x.plan_du_compte = b.plan;
    }
    *x.compte_du_plan += sens;
    if (*x.compte_du_plan == 0) {
        x.plans.erase(b.plan);
        x.compte_du_plan = nullptr;
    }
}

void pose(Index& x, int ind, const Borne& b)
{
    if (ind < 0)
        return;
    if (size_t(ind) >= x.bornes.size()) {
        if (b.sorte == INCONNUE)
            return;
        x.bornes.resize(std::max(size_t(ind) + 1, x.bornes.size() + x.bornes.size() / 2), INCONNU);
    }
    Borne& a = x.bornes[size_t(ind)];
    compte_plan(x, a, -1);
    compte_plan(x, b, 1);
    if (a.sorte == ENCADRE)
        quad(x).retire(ind);
    if (b.sorte == ENCADRE) {
        if (x.lot > 0)
            x.attente.push_back(ind);
        else
            quad(x).ajoute(ind, {b.x0, b.y0, b.x1, b.y1}, b.marge);
    }
    a = b;
    if (x.fige && ind < x.nfige && !x.change[size_t(ind)]) {
        x.change[size_t(ind)] = 1;
        x.changes.push_back(ind);
    }
}

const Borne& borne(const Index& x, int i) { return size_t(i) < x.bornes.size() ? x.bornes[size_t(i)] : INCONNU; }

// The boxes waiting for the end of a run of refreshes put in the quadtree: the whole of it made
// again when they are most of its boxes, else each added to it.
// At the end of a run (a_part), a large charge goes on on a thread of its own while the caller
// draws: whatever reaches the quadtree next waits for it.
void vide_attente(Index& x, bool a_part = false)
{
    if (x.attente.empty())
        return;
    size_t encadres = 0;
    for (const auto& [plan, nb] : x.plans)
        encadres += size_t(nb);
    if (2 * x.attente.size() >= encadres) {
        auto v = std::make_shared<std::vector<Entree>>(boites_encadrees(x));
        Quadtree& q = quad(x);
        const size_t n = x.bornes.size();
        bool lance = false;
        if (a_part && v->size() >= CHARGE_A_PART) {
            try {
                x.fond = std::thread([&q, &echoue = x.fond_echoue, v, n] {
                    try {
                        q.charge(*v, n);
                    } catch (...) {
                        echoue = true;
                    }
                });
                lance = true;
            } catch (const std::system_error&) {
            }
        }
        if (!lance)
            q.charge(*v, n);
    } else {
        Quadtree& q = quad(x);
        for (int i : x.attente) {
            const Borne& b = borne(x, i);
            if (b.sorte == ENCADRE && !q.tient(i))
                q.ajoute(i, {b.x0, b.y0, b.x1, b.y1}, b.marge);
        }
    }
    x.attente.clear();
    x.attente.shrink_to_fit();
}

// Element ind's box b from its geometry; an infinite line's two points go aside in lignes.
Borne notee(Index& x, int ind, Borne b)
{
    if (b.sorte == LIGNE) {
        double* f = nullptr;
        int32_t nb = 0;
        std::array<double, 6> l{};
        if (l_adrfca(1, &nb, &f, ind) && f && nb >= 6) {
            std::copy(f, f + 6, l.begin());
            x.lignes[ind] = l;
        } else {
            x.lignes.erase(ind);
            b.sorte = PARTOUT;
        }
    } else if (!x.lignes.empty()) {
        x.lignes.erase(ind);
    }
    return b;
}

Borne notee(Index& x, int ind) { return notee(x, ind, borne_de(ind)); }

// Elements from which the boxes of a run are taken on several threads.
constexpr size_t BORNES_EN_PARALLELE = 16384;

// The boxes of a run whose elements are noted once each, in increasing order, all but its first
// ones never boxed (a piece just read), put in the index as pose puts them one after the other:
// the first ones here, the others on several threads, each share counting its planes and queuing
// its boxed elements, the queues then joined in the order noted. False, with nothing changed, for
// any other run.
bool pose_d_un_coup(Index& x, const std::vector<int>& notes, const Borne* bornes, unsigned fils)
{
    const size_t n = notes.size();
    if (x.fige || fils < 2 || n == 0 || notes.front() < 0 || size_t(notes.back()) >= x.bornes.size())
        return false;
    struct Part {
        bool croissant = true;
        size_t vu = 0;  // one past the last element boxed before, 0 if none
        std::map<int, int> plans;
        std::vector<int> encadres;
    };
    std::vector<Part> parts(fils);
    auto de = [&](unsigned t) { return n * t / fils; };
    en_parallele(fils, [&](unsigned t) {
        Part& p = parts[t];
        p.encadres.reserve(de(t + 1) - de(t));
        for (size_t k = de(t); k < de(t + 1) && p.croissant; k++) {
            const int ind = notes[k];
            p.croissant = k == 0 || notes[k - 1] < ind;
            if (x.bornes[size_t(ind)].sorte != INCONNUE || (!x.lignes.empty() && x.lignes.count(ind)))
                p.vu = k + 1;
        }
    });
    size_t premier = 0;
    for (const Part& p : parts) {
        if (!p.croissant)
            return false;
        premier = std::max(premier, p.vu);
    }
    for (size_t k = 0; k < premier; k++)
        pose(x, notes[k], notee(x, notes[k], bornes[k]));
    en_parallele(fils, [&](unsigned t) {
        Part& p = parts[t];
        int plan = 0;
        int* compte = nullptr;
        for (size_t k = std::max(premier, de(t)); k < de(t + 1); k++) {
            const Borne& b = bornes[k];
            // A line's box goes in with its two points, below.
            if (b.sorte == LIGNE)
                continue;
            x.bornes[size_t(notes[k])] = b;
            if (b.sorte != ENCADRE)
                continue;
            p.encadres.push_back(notes[k]);
            if (!compte || plan != b.plan) {
                plan = b.plan;
                compte = &p.plans[plan];
            }
            ++*compte;
        }
    });
    for (size_t k = premier; k < n; k++)
        if (bornes[k].sorte == LIGNE)
            x.bornes[size_t(notes[k])] = notee(x, notes[k], bornes[k]);
    for (const Part& p : parts) {
        x.attente.insert(x.attente.end(), p.encadres.begin(), p.encadres.end());
        for (const auto& [plan, nb] : p.plans)
            x.plans[plan] += nb;
    }
    x.compte_du_plan = nullptr;
    return true;
}

// The boxes of the elements noted in the run, from their geometry now, put in the index in the
// order noted, as each refresh would have put its own.
void borne_les_notes(Index& x)
{
    if (x.a_borner.empty())
        return;
    std::vector<int> notes;
    notes.swap(x.a_borner);
    const size_t n = notes.size();
    // Each written before it is read: left unset.
    auto bornes = std::make_unique_for_overwrite<Borne[]>(n);
    const unsigned fils = n >= BORNES_EN_PARALLELE ? fils_pour(n / 4096) : 1;
    en_parallele(fils, [&](unsigned t) {
        for (size_t k = n * t / fils, fin = n * (t + 1) / fils; k < fin; k++)
            bornes[k] = borne_de(notes[k]);
    });
    x.attente.reserve(x.attente.size() + n);
    if (pose_d_un_coup(x, notes, bornes.get(), fils))
        return;
    for (size_t k = 0; k < n; k++)
        pose(x, notes[k], notee(x, notes[k], bornes[k]));
}

// The index of the current database with every box noted in it.
Index* a_jour(bool cree)
{
    Index* x = courant(cree);
    if (x)
        borne_les_notes(*x);
    return x;
}

// The snapshot of elements 0 to n - 1. The elements never seen (there before the index, or
// added and not refreshed yet) are bounded now from their geometry, as a refresh would.
void fige(Index& x, int n)
{
    if (x.bornes.size() < size_t(n))
        x.bornes.resize(size_t(n), INCONNU);
    x.nfige = n;
    x.fige = true;
    x.generation++;
    x.change.assign(size_t(n), 0);
    x.changes.clear();
    x.toujours.clear();
    x.lignes_figees.clear();
    x.par_plan.clear();
    std::vector<std::pair<int, int>>* suite = nullptr;
    int plan = 0;
    for (int i = 0; i < n; i++) {
        Borne& b = x.bornes[size_t(i)];
        if (b.sorte == INCONNUE && valid_elt(i) && l_exis(i)) {
            b = notee(x, i);
            compte_plan(x, b, 1);
            if (b.sorte == ENCADRE)
                quad(x).ajoute(i, {b.x0, b.y0, b.x1, b.y1}, b.marge);
        }
        if (b.sorte == ENCADRE) {
            if (!suite || plan != b.plan) {
                suite = &x.par_plan[plan = b.plan];
                suite->emplace_back(i, i);
            }
            suite->back().second = i + 1;
        } else if (b.sorte == LIGNE) {
            x.lignes_figees.push_back(i);
        } else if (b.sorte != NULLE_PART) {
            x.toujours.push_back(i);
        }
    }
    x.plans_lignes.clear();
    for (int i : x.lignes_figees)
        x.plans_lignes.push_back(borne(x, i).plan);
    std::sort(x.plans_lignes.begin(), x.plans_lignes.end());
    x.plans_lignes.erase(std::unique(x.plans_lignes.begin(), x.plans_lignes.end()), x.plans_lignes.end());
    x.arbres_faits = false;
    x.picks_sans_arbres = 0;
}

// The packed tree of the boxes of the snapshot's elements.
void fait_arbres(Index& x)
{
    x.arbres.construit(size_t(x.nfige), [&x](size_t i, Entree& a) {
        const Borne& b = x.bornes[i];
        if (b.sorte != ENCADRE)
            return false;
        a = {{b.x0, b.y0, b.x1, b.y1}, int(i), b.marge};
        return true;
    });
    x.arbres_faits = true;
}

struct Plans {
    int fen, oui_3d;
    uint32_t epoque;
    std::deque<Vu>& vus;  // kept in place as planes are added
    const Vu& vu(int plan)
    {
        for (const Vu& v : vus)
            if (v.plan == plan)
                return v;
        int proj = 0;
        Etat e = SAUTE;
        if (oui_3d || plan == np[fen])
            e = !affecte_proj_valid(fen, fen, plan, &proj) ? SAUTE : proj == 0 ? DIRECT : PROJETE;
        vus.push_back({plan, e, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}});
        // The frame the test just set is the plane's.
        if (e == PROJETE)
            proj_3d(4, vus.back().carte.data());
        return vus.back();
    }
    Etat etat(int plan) { return vu(plan).etat; }
    const double* carte(int plan)
    {
        const Vu& v = vu(plan);
        return v.etat == PROJETE ? v.carte.data() : nullptr;
    }
};

// The projection of plane plan into window fen: its frame set for proj_3d, and the images of the
// origin and the unit points in c.
void repere(int fen, int plan, std::array<double, 12>& c)
{
    int proj = 0;
    affecte_proj_valid(fen, fen, plan, &proj);
    c = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    proj_3d(4, c.data());
}

using Cartes = std::vector<std::pair<int, std::array<double, 12>>>;

// The planes with boxes that window fen shows projected, each with its projection, in c.
void cartes(const Index& x, Plans& plans, Cartes& c)
{
    c.clear();
    for (const auto& [plan, n] : x.plans)
        if (const double* m = plans.carte(plan)) {
            c.emplace_back(plan, std::array<double, 12>{});
            std::copy(m, m + 12, c.back().second.begin());
        }
}

// The trees of window fen's projected planes, made again when the snapshot or the projection of
// one of them changed; null when the window projects no plane that has boxes.
const Arbres* vue(Index& x, Plans& plans)
{
    Vue& v = x.vues[plans.fen];
    // Nothing the trees were made from changed since the last pick in this window.
    if (v.epoque == plans.epoque && v.generation == x.generation)
        return v.vide ? nullptr : &v.arbres;
    Cartes& cles = x.cles;
    cartes(x, plans, cles);
    v.epoque = plans.epoque;
    v.vide = cles.empty();
    if (v.vide) {
        v.cles.clear();
        v.generation = x.generation;
        return nullptr;
    }
    if (v.generation == x.generation && v.cles == cles)
        return &v.arbres;
    std::vector<Entree> e;
    for (auto& [plan, c] : cles) {
        auto it = x.par_plan.find(plan);
        if (it == x.par_plan.end())
            continue;
        repere(plans.fen, plan, c);
        for (const auto& [debut, fin] : it->second)
            for (int i = debut; i < fin; i++) {
                const Borne& b = x.bornes[size_t(i)];
                if (b.sorte != ENCADRE)
                    continue;
                double p[24];
                for (int k = 0; k < 8; k++) {
                    p[3 * k] = k & 1 ? b.x1 : b.x0;
                    p[3 * k + 1] = k & 2 ? b.y1 : b.y0;
                    p[3 * k + 2] = k & 4 ? b.z1 : b.z0;
                }
                proj_3d(8, p);
                Cadre q;
                for (int k = 0; k < 8; k++)
                    q.ajoute(p + 3 * k);
                if (!q.fini())
                    continue;
                // A hair for the rounding of the projection of the element's own points.
                const double h = 1e-12 * (1 + std::max({std::fabs(q.x0), std::fabs(q.x1), std::fabs(q.y0), std::fabs(q.y1)}));
                e.push_back({{bas(q.x0 - h), bas(q.y0 - h), haut(q.x1 + h), haut(q.y1 + h)}, i, b.marge});
            }
    }
    v.arbres.construit(e.size(), [&e](size_t k, Entree& a) {
        a = e[k];
        return true;
    });
    v.cles.swap(cles);
    v.generation = x.generation;
    return &v.arbres;
}

void transforme(const double* m, double* p)
{
    const double q[3] = {p[0], p[1], p[2]};
    for (int j = 0; j < 3; j++)
        p[j] = m[j] + q[0] * (m[3 + j] - m[j]) + q[1] * (m[6 + j] - m[j]) + q[2] * (m[9 + j] - m[j]);
}

// The infinite line ind through the two points of q, of that plane, in window fen.
Trait trait_de(int ind, int plan, const double* q, Plans& plans)
{
    Trait t{ind, false, false, 0, 0, 0, 0, 0, 0, plan, -1};
    const Etat s = plans.etat(plan);
    if (s == SAUTE) {
        t.saute = true;
        return t;
    }
    double p[6];
    std::copy(q, q + 6, p);
    if (s == PROJETE) {
        const double* m = plans.carte(plan);
        if (!m) {
            t.partout = true;
            return t;
        }
        transforme(m, p);
        transforme(m, p + 3);
    }
    t.x0 = p[0], t.y0 = p[1];
    t.dx = p[3] - p[0], t.dy = p[4] - p[1], t.l = std::sqrt(t.dx * t.dx + t.dy * t.dy);
    t.h = 1e-9 * (1 + std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[3]), std::fabs(p[4])}));
    return t;
}

// The lines of the snapshot in window fen.
const std::vector<Trait>& traits(Index& x, Plans& plans)
{
    Traits& t = x.traits[plans.fen];
    if (t.epoque == plans.epoque && t.generation == x.generation)
        return t.traits;
    t.epoque = plans.epoque;
    bool meme = t.generation == x.generation && t.cles.size() == x.plans_lignes.size();
    for (size_t k = 0; k < x.plans_lignes.size() && meme; k++) {
        const Vu& v = plans.vu(x.plans_lignes[k]);
        const Vu& w = t.cles[k];
        meme = v.plan == w.plan && v.etat == w.etat && (v.etat != PROJETE || v.carte == w.carte);
    }
    if (meme)
        return t.traits;
    t.cles.clear();
    for (int plan : x.plans_lignes)
        t.cles.push_back(plans.vu(plan));
    t.traits.clear();
    t.montres_faits = false;
    for (int i : x.lignes_figees) {
        const int plan = borne(x, i).plan;
        auto it = x.lignes.find(i);
        if (it != x.lignes.end()) {
            t.traits.push_back(trait_de(i, plan, it->second.data(), plans));
        } else {
            Trait a{i, plans.etat(plan) == SAUTE, true, 0, 0, 0, 0, 0, 0, plan, -1};
            t.traits.push_back(a);
        }
        t.traits.back().axe = test_axe_plan(i, plan);
    }
    t.generation = x.generation;
    return t.traits;
}

}  // namespace

void note_pick_dra(int ind)
{
    if (ind < 0)
        return;
    Index& x = *courant(true);
    if (x.lot > 0)
        x.a_borner.push_back(ind);
    else
        pose(x, ind, notee(x, ind));
}

void oublie_pick_dra(int ind)
{
    if (Index* x = a_jour(false)) {
        x->lignes.erase(ind);
        pose(*x, ind, OUBLIE);
    }
}

void libere_pick_dra(void)
{
    Index* x = index_bdd[indpiece_bdd];
    index_bdd[indpiece_bdd] = nullptr;
    // A large index's thousands of blocks are given back on a thread of its own.
    if (x && x->bornes.size() >= CHARGE_A_PART) {
        try {
            std::thread([x] { delete x; }).detach();
            return;
        } catch (const std::system_error&) {
        }
    }
    delete x;
}

void refait_pick_dra(void)
{
    libere_pick_dra();
    const int fin = dernier_elt();
    debut_lot_pick_dra(fin);
    for (int i = 0; i <= fin; i++)
        if (valid_elt(i) && l_exis(i))
            note_pick_dra(i);
    fin_lot_pick_dra();
}

void debut_lot_pick_dra(int dernier)
{
    Index& x = *courant(true);
    x.lot++;
    if (dernier >= 0 && x.bornes.size() <= size_t(dernier))
        x.bornes.resize(size_t(dernier) + 1, INCONNU);
}

void fin_lot_pick_dra(void)
{
    Index* x = a_jour(false);
    if (x && x->lot > 0 && --x->lot == 0)
        vide_attente(*x, true);
}

int candidats_pick_dra(int fen, int oui_3d, double xc, double yc, double d, const int** liste, int* nb)
{
    *liste = nullptr;
    *nb = 0;
    Index* px = a_jour(false);
    if (!px || !addra_gen[indpiece_bdd] || fen < 0 || fen >= NB_FEN || !(d >= 0) || !std::isfinite(d) ||
        !std::isfinite(xc) || !std::isfinite(yc))
        return 0;
    Index& x = *px;
    // A pick within a run of refreshes sees the boxes noted so far.
    vide_attente(x);
    const int n = dernier_elt() + 1;
    if (!x.fige || x.nfige > n || int(x.changes.size()) > 256 + x.nfige / 16 || n - x.nfige > 256 + x.nfige / 16)
        fige(x, n);
    // The quadtree answers at once after the snapshot; the packed tree, quicker to search, is made
    // once it has served enough picks to pay for its making.
    if (!x.arbres_faits && ++x.picks_sans_arbres > PICKS_AVANT_ARBRES)
        fait_arbres(x);
    const bool par_quad = !x.arbres_faits;
    std::deque<Vu>& vus = x.vus[fen].pour(fen, oui_3d);
    Plans plans{fen, oui_3d, x.vus[fen].epoque, vus};
    x.reponse.clear();
    x.points.clear();
    // A hair for the rounding of the test's own arithmetic.
    const double e = 1e-9 * (1 + std::fabs(xc) + std::fabs(yc));
    auto dedans = [&](const Boite& b, int marge) {
        const double m = marge * d + e;
        return xc >= b.x0 - m && xc <= b.x1 + m && yc >= b.y0 - m && yc <= b.y1 + m;
    };
    auto fige_ok = [&](int i) { return !x.change[size_t(i)]; };
    // With no change since the snapshot and every boxed plane shown as it is, an entry of the
    // trees needs neither its change flag nor its plane read.
    const bool sans_changes = x.changes.empty();
    bool tous_directs = true;
    for (const auto& [plan, nb_boites] : x.plans)
        tous_directs = tous_directs && plans.etat(plan) == DIRECT;
    // Every element boxed in a plane the window shows as it is: from the packed tree, but for the
    // elements changed since the snapshot, or from the quadtree.
    auto retient = [&](const Entree& a) {
        x.reponse.push_back(a.ind);
        if (point_possible(a.b))
            x.points.push_back(a.ind);
    };
    if (!par_quad) {
        x.arbres.cherche(xc, yc, d, e, [&](const Entree& a) {
            if ((sans_changes || fige_ok(a.ind)) && dedans(a.b, a.marge) &&
                (tous_directs || plans.etat(borne(x, a.ind).plan) == DIRECT))
                retient(a);
        });
    } else if (const Quadtree& q = quad(x); !q.vide()) {
        const double r = q.marge() * d + e;
        q.cherche({bas(xc - r), bas(yc - r), haut(xc + r), haut(yc + r)}, [&](const Entree& a) {
            if (a.ind < n && dedans(a.b, a.marge) && (tous_directs || plans.etat(borne(x, a.ind).plan) == DIRECT))
                retient(a);
        });
    }
    auto carte = [&](int plan) { return plans.carte(plan); };
    // An infinite line is kept when the cursor is within the pick distance of it in the window.
    auto pres_trait = [&](const Trait& t) {
        if (t.saute || t.partout)
            return !t.saute;
        const double a = std::sqrt((xc - t.x0) * (xc - t.x0) + (yc - t.y0) * (yc - t.y0));
        // The test measures from the line, or from its first point when it is seen end on; the
        // direction of a short line is only known to h / l.
        if (t.l > t.h)
            return std::fabs((xc - t.x0) * t.dy - (yc - t.y0) * t.dx) / t.l <= d + e + t.h + t.h / t.l * a;
        return t.l > tolC || a <= d + e + t.h;
    };
    auto pres_points = [&](int plan, const double* q) { return pres_trait(trait_de(0, plan, q, plans)); };
    auto pres_ligne = [&](int i) {
        auto it = x.lignes.find(i);
        return it == x.lignes.end() ? plans.etat(borne(x, i).plan) != SAUTE : pres_points(borne(x, i).plan, it->second.data());
    };
    // The axes of a plane a window does not show, which the search's filter leaves.
    const std::vector<Trait>& lignes = traits(x, plans);
    Traits& tr = x.traits[fen];
    const int axes_vus = ax[fen] ? 1 : 0;
    const int plan_actif = istate[IS_PLAN_ACTIF];
    if (!tr.montres_faits || tr.montres_axes != axes_vus || tr.montres_plan != plan_actif) {
        auto axe_cache = [&](const Trait& t) { return t.axe >= 0 && (!axes_vus || t.plan != plan_actif || t.axe == 4); };
        tr.montres.clear();
        for (size_t k = 0; k < lignes.size(); k++)
            if (!axe_cache(lignes[k]))
                tr.montres.push_back(int(k));
        tr.montres_faits = true, tr.montres_axes = axes_vus, tr.montres_plan = plan_actif;
    }
    for (int k : tr.montres) {
        const Trait& t = lignes[size_t(k)];
        if (fige_ok(t.ind) && pres_trait(t))
            x.reponse.push_back(t.ind);
    }
    const size_t avant_projetes = x.reponse.size();
    if (const Arbres* v = vue(x, plans))
        v->cherche(xc, yc, d, e, [&](const Entree& a) {
            if (fige_ok(a.ind) && dedans(a.b, a.marge) && plans.etat(borne(x, a.ind).plan) == PROJETE)
                x.reponse.push_back(a.ind);
        });
    // A projected box says nothing of the element's own: any of them may be a point.
    x.points.insert(x.points.end(), x.reponse.begin() + ptrdiff_t(avant_projetes), x.reponse.end());
    // A box of an element's plane, in the window.
    auto pres_boite = [&](const Borne& b) {
        const Etat s = plans.etat(b.plan);
        if (s == DIRECT)
            return dedans({b.x0, b.y0, b.x1, b.y1}, b.marge);
        if (s != PROJETE)
            return false;
        const double* m = carte(b.plan);
        if (!m)
            return true;
        Cadre q;
        for (int k = 0; k < 8; k++) {
            double p[3] = {k & 1 ? b.x1 : b.x0, k & 2 ? b.y1 : b.y0, k & 4 ? b.z1 : b.z0};
            transforme(m, p);
            q.ajoute(p);
        }
        if (!q.fini())
            return true;
        const double h = 1e-9 * (1 + std::max({std::fabs(q.x0), std::fabs(q.x1), std::fabs(q.y0), std::fabs(q.y1)}));
        return dedans({bas(q.x0 - h), bas(q.y0 - h), haut(q.x1 + h), haut(q.y1 + h)}, b.marge);
    };
    // Elements changed since the snapshot, from their current boxes. One whose box is not known
    // is bounded now, from the geometry the exact test would read.
    auto essaie = [&](int i) {
        Borne b = borne(x, i);
        const bool tenue = par_quad && b.sorte == ENCADRE;  // answered from the quadtree
        if (b.sorte == INCONNUE || b.sorte == OUBLIEE) {
            if (!valid_elt(i) || !l_exis(i))
                return;
            b = borne_de(i);
            if (b.sorte == LIGNE) {
                double* f = nullptr;
                int32_t nf = 0;
                if (!l_adrfca(1, &nf, &f, i) || !f || nf < 6 ? plans.etat(b.plan) != SAUTE : pres_points(b.plan, f))
                    x.reponse.push_back(i);
                return;
            }
        }
        bool garde = false;
        switch (b.sorte) {
        case PARTOUT:
            garde = plans.etat(b.plan) != SAUTE;
            break;
        case ENCADRE:
            garde = !(tenue && plans.etat(b.plan) == DIRECT) && pres_boite(b);
            break;
        case LIGNE:
            garde = pres_ligne(i);
            break;
        default:
            break;
        }
        if (garde) {
            x.reponse.push_back(i);
            if (b.sorte != ENCADRE || plans.etat(b.plan) != DIRECT || point_possible({b.x0, b.y0, b.x1, b.y1}))
                x.points.push_back(i);
        }
    };
    for (int i : x.toujours)
        if (fige_ok(i))
            essaie(i);
    for (int i : x.changes)
        essaie(i);
    for (int i = x.nfige; i < n; i++)
        essaie(i);
    std::sort(x.reponse.begin(), x.reponse.end());
    std::sort(x.points.begin(), x.points.end());
    *liste = x.reponse.data();
    *nb = int(x.reponse.size());
    return 1;
}

int candidats_points_pick_dra(const int** liste, int* nb)
{
    *liste = nullptr;
    *nb = 0;
    Index* x = a_jour(false);
    if (!x)
        return 0;
    *liste = x->points.data();
    *nb = int(x->points.size());
    return 1;
}
