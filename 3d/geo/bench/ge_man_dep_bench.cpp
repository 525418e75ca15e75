// A surface of 10,000 patches of 16 poles and a polyhedron of 100,000 vertices moved in place by
// the manipulation engine (one element each, kind 20: the 3 x 4 map given), against a bare 3 x 4
// affine loop over the same stored doubles, run as many times right after the engine's in the
// same benchmark (its ratio is reported) and timed on its own too. Every run is checked against
// the closed form of the repeated map (a screw motion about a tilted axis, computed here in long
// double), and the engine's allocations are counted per call: they follow the table's entries,
// never its points.
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_man.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

// Allocation counts: mallocC and reallocC of the tracked allocator (every library's calls come
// here before the library's own) and operator new, counted while `compte` is set.
namespace {
bool compte = false;
long nb_allocs = 0;

template <class F>
F suivant(const char* nom)
{
    void* f = dlsym(RTLD_NEXT, nom);
    if (!f) {
        fprintf(stderr, "no %s\n", nom);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}
}  // namespace

void* mallocC(unsigned int taille)
{
    static auto* vrai = suivant<void* (*)(unsigned int)>("_Z7mallocCj");
    if (compte)
        ++nb_allocs;
    return vrai(taille);
}

void* reallocC(void* bloc, unsigned int ancienne, unsigned int nouvelle)
{
    static auto* vrai = suivant<void* (*)(void*, unsigned int, unsigned int)>("_Z8reallocCPvjj");
    if (compte)
        ++nb_allocs;
    return vrai(bloc, ancienne, nouvelle);
}

// The C library serves operator new here, so that its delete is free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n)
{
    if (compte)
        ++nb_allocs;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int CU = 100, CV = 100;        // patches of the surface
constexpr int PU = 4, PV = 4;            // poles of a patch
constexpr int SU = 250, SV = 400;        // vertices of the polyhedron
constexpr int PATCHES = CU * CV;
constexpr int SOMMETS = SU * SV;

// The screw motion: a turn of ANGLE about the unit axis U through the origin, then STEP along U.
constexpr long double ANGLE = 0.0123L, STEP = 0.0007L;
const long double U[3] = {0.36L, 0.48L, 0.8L};

// The map applied n times: matrix (axis images, as the manipulations store it) and vector.
void vissage(long n, long double m[9], long double v[3])
{
    const long double a = ANGLE * (long double)n, c = std::cos(a), s = std::sin(a), t = 1 - c;
    const long double x = U[0], y = U[1], z = U[2];
    // Row-major rotation R, stored by columns: m[3 j + i] = R[i][j].
    const long double r[3][3] = {{c + x * x * t, x * y * t - z * s, x * z * t + y * s},
                                 {y * x * t + z * s, c + y * y * t, y * z * t - x * s},
                                 {z * x * t - y * s, z * y * t + x * s, c + z * z * t}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[3 * j + i] = r[i][j];
    for (int i = 0; i < 3; i++)
        v[i] = STEP * (long double)n * U[i];
}

struct Piece {
    bool ok = false;
    int surface = 0, polyedre = 0;
    std::vector<double*> patchs;     // the stored pole arrays of the surface
    double* sommets = nullptr;       // the stored vertices
    Piece()
    {
        if (alloue_allocC(8 * MAXLOC_DEFAUT, 100) != 0 || alloue_init(nullptr) != 0) {
            fprintf(stderr, "no allocator\n");
            return;
        }
        MAXELT_gen = 64;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        ok = ecrit_surface() && ecrit_polyedre();
    }
    int element(int type, const double box[6])
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_plan(0, n);
        e_tabfca(3, 2, box, n);
        e_exis(n);
        return n;
    }
    // A grid of bicubic patches over [0, 100] x [0, 100], each pole at its own height.
    bool ecrit_surface()
    {
        const double box[6] = {0, 0, -1, 100, 100, 1};
        surface = element(110, box);
        SURF s;
        init_surface(&s);
        s.nbcu = CU, s.nbcv = CV, s.rat = 0, s.cas = 1;
        if (!cre_sur(surface) || e_struct_surface(&s, surface) != 1)
            return false;
        for (int i = 0; i < CV; i++)
            for (int j = 0; j < CU; j++) {
                CARREAU c;
                init_carreau(&c);
                c.cas = 1, c.rat = 0, c.nbpu = PU, c.nbpv = PV, c.degu = PU - 1, c.degv = PV - 1;
                if (alloue_adpts_car(PU, PV, 0, &c.adrpts) != 1)
                    return false;
                for (int k = 0; k < PU * PV; k++) {
                    double* p = c.adrpts + 3 * k;
                    p[0] = j + (k % PU) / 3.0;
                    p[1] = i + (k / PU) / 3.0;
                    p[2] = std::sin(0.37 * (j * PU + k)) + 0.01 * i;
                }
                c.mincar[0] = j, c.mincar[1] = i, c.mincar[2] = -1.1;
                c.maxcar[0] = j + 1, c.maxcar[1] = i + 1, c.maxcar[2] = 1.1;
                if (e_carreau_surface(&c, i, j, surface) != 1)
                    return false;
            }
        for (int i = 0; i < CV; i++)
            for (int j = 0; j < CU; j++) {
                CARREAU c;
                init_carreau(&c);
                if (!l_carreau_surface(&c, i, j, surface) || c.nbpu * c.nbpv != PU * PV)
                    return false;
                patchs.push_back(c.adrpts);
            }
        return true;
    }
    // A height field of SU x SV vertices and the edges of its grid.
    bool ecrit_polyedre()
    {
        const double box[6] = {0, 0, -2, SU - 1.0, SV - 1.0, 2};
        polyedre = element(80, box);
        auto* v = static_cast<double*>(mallocC(unsigned(SOMMETS) * 3u * sizeof(double)));
        const int aretes = (SU - 1) * SV + SU * (SV - 1);
        auto* a = static_cast<int32_t*>(mallocC(unsigned(aretes) * 2u * sizeof(int32_t)));
        if (!v || !a || !cre_pol(polyedre))
            return false;
        int na = 0;
        for (int i = 0; i < SV; i++)
            for (int j = 0; j < SU; j++) {
                const int k = i * SU + j;
                v[3 * k] = j, v[3 * k + 1] = i, v[3 * k + 2] = std::cos(0.11 * j) * std::sin(0.07 * i);
                // An edge end is the index of its vertex's x among the doubles.
                if (j + 1 < SU) a[2 * na] = 3 * k, a[2 * na + 1] = 3 * (k + 1), na++;
                if (i + 1 < SV) a[2 * na] = 3 * k, a[2 * na + 1] = 3 * (k + SU), na++;
            }
        if (!e_adrpol(0, SOMMETS, v, polyedre) || !e_adrpol(1, na, a, polyedre))
            return false;
        int nb = 0;
        void* s = nullptr;
        if (!l_adrpol(0, &nb, &s, polyedre) || nb != SOMMETS)
            return false;
        sommets = static_cast<double*>(s);
        return true;
    }
    // The stored arrays of one element: (address, points) pairs.
    std::vector<std::pair<double*, int>> tableaux(int quoi) const
    {
        std::vector<std::pair<double*, int>> t;
        if (quoi == 0)
            for (double* p : patchs) t.push_back({p, PU * PV});
        else
            t.push_back({sommets, SOMMETS});
        return t;
    }
    std::vector<double> copie(int quoi) const
    {
        std::vector<double> c;
        for (auto [p, n] : tableaux(quoi)) c.insert(c.end(), p, p + 3 * size_t(n));
        return c;
    }
    // Every point of `quoi` where n applications of the map put its point of `avant`.
    bool verifie(int quoi, const std::vector<double>& avant, long n) const
    {
        long double m[9], v[3];
        vissage(n, m, v);
        size_t k = 0;
        double pire = 0;
        for (auto [p, nb] : tableaux(quoi))
            for (int i = 0; i < nb; i++, k += 3) {
                const double* a = &avant[k];
                for (int c = 0; c < 3; c++) {
                    const long double e = a[0] * m[c] + a[1] * m[3 + c] + a[2] * m[6 + c] + v[c];
                    pire = std::max(pire, double(std::fabs(e - (long double)p[3 * i + c])));
                }
            }
        if (k != avant.size() || pire > 1e-10 * (1.0 + double(n))) {
            fprintf(stderr, "element %d: a point is %g away after %ld moves\n", quoi, pire, n);
            return false;
        }
        return true;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

// The map of one step, as the manipulations store it.
void pas(double mat[12])
{
    long double m[9], v[3];
    vissage(1, m, v);
    for (int i = 0; i < 9; i++) mat[i] = double(m[i]);
    for (int i = 0; i < 3; i++) mat[9 + i] = double(v[i]);
}

const char* const NOMS[2] = {"surface", "polyhedron"};

// p := M p + v over the same stored doubles, the matrix taken by axis images. The map is held in
// locals, so that the stores into the points cannot make the loop read it again.
void boucle_nue(const std::vector<std::pair<double*, int>>& tableaux, const double mat[12])
{
    const double m0 = mat[0], m1 = mat[1], m2 = mat[2], m3 = mat[3], m4 = mat[4], m5 = mat[5];
    const double m6 = mat[6], m7 = mat[7], m8 = mat[8], v0 = mat[9], v1 = mat[10], v2 = mat[11];
    for (auto [pts, nb] : tableaux) {
        double* __restrict p = pts;
        for (int i = 0; i < nb; i++, p += 3) {
            const double x = p[0], y = p[1], z = p[2];
            p[0] = x * m0 + y * m3 + z * m6 + v0;
            p[1] = x * m1 + y * m4 + z * m7 + v1;
            p[2] = x * m2 + y * m5 + z * m8 + v2;
        }
    }
    benchmark::ClobberMemory();
}

void BM_BareAffineLoopOverTheSameDoubles(benchmark::State& state)
{
    Piece& pc = piece();
    const int quoi = int(state.range(0));
    if (!pc.ok) {
        state.SkipWithError("no piece");
        return;
    }
    double mat[12];
    pas(mat);
    const auto tableaux = pc.tableaux(quoi);
    const std::vector<double> avant = pc.copie(quoi);
    long n = 0;
    for (auto _ : state) {
        boucle_nue(tableaux, mat);
        n++;
    }
    if (!pc.verifie(quoi, avant, n)) {
        state.SkipWithError("a point is not where the map puts it");
        return;
    }
    state.SetItemsProcessed(state.iterations() * (quoi == 0 ? PATCHES * PU * PV : SOMMETS));
    state.SetLabel(NOMS[quoi]);
}

void BM_MoveInPlaceByTheEngine(benchmark::State& state)
{
    Piece& pc = piece();
    const int quoi = int(state.range(0));
    if (!pc.ok) {
        state.SkipWithError("no piece");
        return;
    }
    const int ind = quoi == 0 ? pc.surface : pc.polyedre;
    MANIPULATION man;
    init_structure_manip(&man);
    man.typdef = 4520;
    man.bcree = 0;
    man.histo = 1;
    man.blien = 0;
    man.ind = ind;
    man.noelt = ind;
    man.nplan_ref = 0;
    pas(man.mat);
    const std::vector<double> avant = pc.copie(quoi);
    long n = 0, allocs_max = 0;
    double total = 0;
    for (auto _ : state) {
        nb_allocs = 0;
        compte = true;
        const auto t0 = std::chrono::steady_clock::now();
        const int r = cree_manipulation(&man);
        const auto t1 = std::chrono::steady_clock::now();
        compte = false;
        total += std::chrono::duration<double>(t1 - t0).count();
        allocs_max = std::max(allocs_max, nb_allocs);
        if (r != 0) {
            state.SkipWithError("the move failed");
            return;
        }
        n++;
    }
    if (!pc.verifie(quoi, avant, n)) {
        state.SkipWithError("a point is not where the map puts it");
        return;
    }
    // Per patch: its two box corners; besides, a handful for the table and the coordinates. The
    // polyhedron's 100,000 vertices need no allocation of their own.
    const long entrees = quoi == 0 ? 1 + 3L * PATCHES : 2;
    const long borne = (quoi == 0 ? 2L * PATCHES : 0) + 64;
    if (allocs_max > borne) {
        fprintf(stderr, "%s: %ld allocations for %ld entries\n", NOMS[quoi], allocs_max, entrees);
        state.SkipWithError("allocations grow with the points");
        return;
    }
    // The bare loop in the same run, as many times over the same doubles, checked the same way.
    double mat[12];
    pas(mat);
    const auto tableaux = pc.tableaux(quoi);
    const auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < n; i++) boucle_nue(tableaux, mat);
    const double base = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!pc.verifie(quoi, avant, 2 * n)) {
        state.SkipWithError("the bare loop put a point elsewhere");
        return;
    }
    const double ratio = total / base;
    state.counters["bare_loop_ms"] = 1000.0 * base / double(n);
    state.counters["ratio"] = ratio;
    state.counters["within_3"] = ratio <= 3.0 ? 1 : 0;
    state.counters["allocations"] = double(allocs_max);
    state.counters["entries"] = double(entrees);
    state.SetItemsProcessed(state.iterations() * (quoi == 0 ? PATCHES * PU * PV : SOMMETS));
    state.SetLabel(NOMS[quoi]);
}

BENCHMARK(BM_MoveInPlaceByTheEngine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareAffineLoopOverTheSameDoubles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
