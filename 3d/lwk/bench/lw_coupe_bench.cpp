// The section of 500 walls with openings and 50 box solids by one horizontal plane, recorded
// into annex database 2, against the polygon toolkit's plane cut of every triangle of the same
// shapes as the renderer facets them (the walls through their solid bodies); both give the same
// total cut length, within tolC a segment.
#include "lw_bench.h"
#include "lw_mur.h"

#include "lw_rnd.h"
#include "lw_tab.h"

#include "ai_att.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_svc.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "ge_blo_mat.h"
#include "tk_ph.h"
#include "zvacis.h"
#include "zvlwk.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

using namespace lwtest::geo;

// The plane passes through all the shapes: the walls rise to 2500 and the solids to 3000. It also
// lies within both kinds of opening, 0 to 2100 and 900 to 2000, so each opening interrupts the cut
// of its wall.
constexpr double HAUTEUR = 1234.5;

struct Scene {
    std::vector<int> murs, solides;
    // The triangles of every shape, 9 doubles each.
    std::vector<double> triangles;
    bool ok = false;
};

// Expands the indexed meshes of a chain into separate triangles. Shared vertices are repeated, so
// the cut can walk the array without an index.
void ajoute_triangles(LiReference chaine, std::vector<double>& t)
{
    if (!chaine)
        return;
    LiReference r = chaine;
    do {
        const LiPrimitive p = LiPrimitiveReferenceGetPrimitive(r);
        // The first call, with a null buffer, gives the count that sizes the array; the second
        // fills it. The triangles are read the same way.
        std::vector<double> v(3 * size_t(rkit_primitive_vertices(p, nullptr, 0)));
        rkit_primitive_vertices(p, v.data(), int32_t(v.size() / 3));
        std::vector<uint32_t> k(3 * size_t(rkit_primitive_triangles(p, nullptr, 0)));
        rkit_primitive_triangles(p, k.data(), int32_t(k.size() / 3));
        for (uint32_t i : k)
            t.insert(t.end(), v.begin() + 3 * long(i), v.begin() + 3 * long(i) + 3);
        r = LiPrimitiveReferenceGetNext(r);
    } while (r && r != chaine);
}

// Built once, and a failure is remembered through ok, which stays false unless every shape was
// made and faceted.
Scene& scene()
{
    static Scene s;
    static bool fait = false;
    if (fait)
        return s;
    fait = true;
    if (!lwbench::ouvre_piece("zvlwc", "MAXLOC 64000000\nMAXBOC 1000\n"))
        return s;
    coef_bdd_uni_gen[0] = 1;
    fenetre_des_blocs();
    // A fixed seed gives the same walls and solids on every run.
    std::mt19937 g(500);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 500; i++) {
        const Mur m{2000 + 3000 * u(g), 150 + 200 * u(g), 150 + 200 * u(g), 2500, 2500, 6.28 * u(g),
                    {60000 * u(g), 60000 * u(g), 0}};
        const int n = element(200, m.coins());
        // Every wall gets the first opening and every odd one a second, 750 in all. The shortest
        // wall is 2000 long, so an opening ending at 1900 still fits.
        lwbench::ouverture(n, m.ouverture(300, 1100, 0, 2100));
        if (i % 2)
            lwbench::ouverture(n, m.ouverture(1500, 1900, 900, 2000));
        s.murs.push_back(n);
    }
    // Called once the last opening is recorded and before the first wall is converted.
    creation_liste_ouvertures();
    for (int i = 0; i < 50; i++) {
        const Mur m{500 + 1000 * u(g), 500 + 1000 * u(g), 500 + 1000 * u(g), 3000, 3000, 6.28 * u(g),
                    {60000 * u(g), 60000 * u(g), 0}};
        Coins c = m.coins();
        BODY* b = nullptr;
        if (cree_bloc_acis(c.data(), &b) != 0)
            return s;
        int n = aj_bdd_elt();
        e_type(150, n);
        e_plan(0, n);
        e_exis(n);
        e_visu(n);
        cre_aci_elt(n);
        ACISBODY a;
        init_acisbody(&a);
        a.pnt = b;
        e_struct_aci_elt(&a, n);
        s.solides.push_back(n);
    }
    // The shapes as the renderer facets them.
    for (int n : s.murs) {
        // The chain serves only to collect the triangles and is destroyed at once, so the
        // reference holds plain coordinates.
        LiReference h = 0;
        if (passe_bloc_acis(n, -1, &h, 1, 0) != 0)
            return s;
        ajoute_triangles(h, s.triangles);
        LiPrimitiveReferenceDestroy(h, 1);
    }
    for (int n : s.solides) {
        LiReference h = 0;
        if (facettise_objet_acis(n, -1, &h, 0, 0, 0, nullptr) != 0)
            return s;
        ajoute_triangles(h, s.triangles);
        LiPrimitiveReferenceDestroy(h, 1);
    }
    s.ok = true;
    return s;
}

P3 p3(const double* p) { return {p[0], p[1], p[2]}; }

// Unit vector from a to b, or a zero vector when the points coincide, which avoids a division by
// zero on a degenerate triangle.
P3 unite(P3 a, P3 b)
{
    const double l = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    return l > 0 ? P3{(b.x - a.x) / l, (b.y - a.y) / l, (b.z - a.z) / l} : P3{0, 0, 0};
}

// The toolkit's cut of every triangle: total length and pieces.
double coupe_triangles(const std::vector<double>& t, size_t* pieces)
{
    const P3 o{0, 0, HAUTEUR}, n{0, 0, 1};
    double total = 0;
    *pieces = 0;
    for (size_t k = 0; k + 9 <= t.size(); k += 9) {
        const P3 a = p3(&t[k]), b = p3(&t[k + 3]), c = p3(&t[k + 6]);
        P3 p1{}, p2{};
        int code = 0;
        plan_triang(a, b, c, unite(a, b), unite(b, c), unite(c, a), o, n, &p1, &p2, &code);
        // Only code 2 adds a piece, from p1 to p2. The plane is horizontal, so x and y are enough
        // for the length.
        if (code == 2) {
            total += std::sqrt((p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y));
            ++*pieces;
        }
    }
    return total;
}

// The section recorded into a fresh database 2: total length of its segments and their count.
double coupe_scene(const Scene& s, size_t* nb)
{
    // Database 2 is closed and reopened on each call; otherwise the segments of earlier iterations
    // would be added to the total.
    if (test_passerelle_bdd(2))
        ferme_bdd_annexe(2);
    MAXELT_gen_bdd[2] = 200000;
    // A failed opening returns -1, which no real cut length can equal.
    if (ouvre_bdd_annexe(2) != 0)
        return -1;
    // Database 2 is made current just to receive its tolerance, then 0 again, because the walls
    // and solids to be cut are there.
    passerelle_bdd(2);
    tolc_bdd_uni_gen[2] = tolC;
    passerelle_bdd(0);
    ftracer = ptracer = 1;
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    double o[3] = {0, 0, HAUTEUR}, n[3] = {0, 0, 1};
    for (int m : s.murs)
        lwk_coupe_bloc(m, -1, 1, o, n, 0);
    for (int m : s.solides)
        lwk_coupe_objet_acis(m, 1, o, n, 0);
    passerelle_bdd(2);
    double total = 0;
    *nb = 0;
    // Reads the section back from the recorded elements of type 2: the first end is in p[0] to
    // p[2], the second in p[3] to p[5].
    for (int k = 1; k <= dernier_elt(); k++)
        if (valid_elt(k) && l_type(k) == 2) {
            double p[6] = {};
            int32_t c = 2;
            l_tabfca(3, &c, p, k);
            total += std::hypot(p[3] - p[0], p[4] - p[1]);
            ++*nb;
        }
    passerelle_bdd(0);
    return total;
}

void BM_SectionOfBlocksAndSolids(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ok)
        return state.SkipWithError("no scene");
    size_t p = 0, nb = 0;
    // The reference is worked out before the timed loop and so costs the measure nothing.
    const double reference = coupe_triangles(s.triangles, &p);
    double total = 0;
    for (auto _ : state)
        total = coupe_scene(s, &nb);
    // The allowance grows with the number of segments: 4000 segments may put the totals 4000 tolC
    // apart.
    if (std::fabs(total - reference) > tolC * double(nb))
        state.SkipWithError("the cut lengths differ from the toolkit's");
    state.counters["length"] = total;
    state.counters["segments"] = double(nb);
}

void BM_SectionOfTheirTrianglesByTheToolkit(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ok)
        return state.SkipWithError("no scene");
    size_t p = 0;
    double total = 0;
    for (auto _ : state) {
        total = coupe_triangles(s.triangles, &p);
        // Keeps the compiler from dropping a computation whose result would otherwise go unread
        // between iterations.
        benchmark::DoNotOptimize(total);
    }
    state.counters["length"] = total;
    state.counters["segments"] = double(p);
    state.counters["triangles"] = double(s.triangles.size() / 9);
}

} // namespace

BENCHMARK(BM_SectionOfBlocksAndSolids)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionOfTheirTrianglesByTheToolkit)->Unit(benchmark::kMillisecond);
