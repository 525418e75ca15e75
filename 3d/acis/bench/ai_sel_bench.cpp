// Group picking: 1,000 face picks on a numbered plate with the answer scripted (the first
// candidate taken), against the kit's ray test on a copy of the same body, and on the body
// itself, from the same start;
// 10,000 edge reads by modifier against the same kit evaluations. Each side sums what it found,
// and the two sums must agree.
#include "ai_are.h"
#include "ai_att.h"
#include "ai_bench.h"
#include "ai_sel.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "zvacis.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// The pick's question answered at once: the first candidate.
int question_mess(int, int, int*, int* reponse)
{
    *reponse = 2;
    return 0;
}

// No server to synchronise with.
void grx_sync_server() {}

namespace {

constexpr int NB_PICKS = 1000, NB_LECTURES = 10000;

struct Piece {
    std::filesystem::path dir;
    int plaque = -1;
    std::vector<double> xy;  // the pick points
    bool ok = false;
    Piece()
    {
        dir = repertoire_bench("zv_acis_sel_bench");
        if (!ouvre_base_bench(dir, 4000)) return;
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;
        istate[IS_NB_FENETRES] = 0;
        const double vue[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        std::copy(vue, vue + 12, ma[1]);
        np[1] = 1;
        BODY* b = nullptr;
        api_solid_cylinder_cone(position(0, 0, 0), position(0, 0, 5), 100, 100, 100, nullptr, b);
        if (!b) return;
        plaque = element(b);
        std::mt19937 g(3);
        std::uniform_real_distribution<double> u(-70, 70);
        for (int i = 0; i < NB_PICKS; ++i) xy.insert(xy.end(), {u(g), u(g)});
        ok = true;
    }
    ~Piece() { std::filesystem::remove_all(dir); }
    static int element(BODY* b)
    {
        cree_attrib_body(b);
        const int n = aj_bdd_elt();
        e_type(150, n);
        e_plan(1, n);
        e_color(3, n);
        // A solid keeps its body's box as its two points.
        double boite[6];
        lecture_boite_body(b, boite);
        e_tabfca(3, 2, boite, n);
        e_exis(n);
        cre_aci_elt(n);
        ACISBODY a{b};
        e_struct_aci_elt(&a, n);
        return n;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

int numero(ENTITY* e)
{
    ATTRIB* a = find_attrib(e, ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE, -1, -1);
    return a ? static_cast<ATTRIB_PTR*>(a)->ref_value : -1;
}

// The numbers the kit's first hits give, summed: the reference of both sides. The ray is cast
// on a copy of the body, or on the body itself as the pick does for a solid of plane 1; with
// montre, the first hit's edges are faceted at the pick's display tolerance as its highlight
// needs them.
long somme_kit(const Piece& p, bool sur_copie = true, bool montre = false)
{
    std::vector<position> pts(500);
    const double tol = 10 * rstate[RS_CACHE_AFFICHAGE_REGLAGE];
    long s = 0;
    BODY* corps = corps_elt(p.plaque);
    const box bx = get_body_box(corps);
    const double z = std::max(bx.low().z(), bx.high().z()) + 1;
    for (int i = 0; i < NB_PICKS; ++i) {
        BODY* copie = nullptr;
        if (sur_copie) api_copy_body(corps, copie);
        ENTITY_LIST l;
        double* par = nullptr;
        api_ray_test_body(position(p.xy[2 * i], p.xy[2 * i + 1], z), unit_vector(0, 0, -1), tolC, 0,
                          sur_copie ? copie : corps, l, par);
        if (l.count() > 0) s += numero(l[0]);
        if (montre && l.count() > 0) {
            ENTITY_LIST aretes;
            api_get_edges(l[0], aretes);
            for (int k = 0; k < aretes.count(); ++k) {
                EDGE* e = static_cast<EDGE*>(aretes[k]);
                int n = 0;
                if (e->geometry())
                    api_facet_curve(e->geometry()->equation(), e->start_param(), e->end_param(), tol, 500, n, pts.data(), nullptr);
                if (n < 2) s = -1000000;  // a highlight that cannot be drawn
            }
        }
        std::free(par);
        if (copie) api_delent(copie);
    }
    return s;
}

void BM_Pick(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    static const long attendu = p.ok ? somme_kit(p) : 0;
    long s = 0;
    for (auto _ : state) {
        s = 0;
        for (int i = 0; i < NB_PICKS; ++i) {
            int genre = -1, n = -1;
            a6_select_face(p.plaque, 1, p.xy[2 * i], p.xy[2 * i + 1], &genre, &n);
            if (genre >= 0) s += n;
        }
    }
    if (s != attendu) state.SkipWithError("the picks differ from the kit's hits");
    state.counters["sum"] = double(s);
}

void BM_PickKit(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    const bool montre = state.range(0) == 2;
    const long attendu = p.ok ? somme_kit(p) : 0;
    long s = 0;
    for (auto _ : state) s = somme_kit(p, state.range(0) == 1, montre);
    if (s != attendu) state.SkipWithError("the hits differ from those on a copy");
    state.counters["sum"] = double(s);
}

// The same evaluations made on the kit's edges directly, summed as the bridge's side sums them.
double somme_aretes(BODY* corps)
{
    double s = 0;
    for (int i = 0; i < NB_LECTURES; ++i) {
        ENTITY_LIST l;
        api_get_edges(corps, l);
        EDGE* e = static_cast<EDGE*>(l[i % l.count()]);
        const curve& c = e->geometry()->equation();
        const double d = e->start_param(), f = e->end_param();
        position a = c.eval_position(d), b = c.eval_position(f);
        c.eval_position((d + f) / 2);
        const position t1 = c.eval_position(d + (f - d) / 3), t2 = c.eval_position(d + 2 * (f - d) / 3);
        static_cast<void>(t1);
        // A whole circle ends at its point at two thirds.
        if (c.type() == 2 && std::fabs(f - d - 2 * M_PI) <= tolC) b = t2;
        if (i % 3 == 2) std::swap(a, b);
        s += a.x() + 2 * a.y() + 3 * a.z() - b.x();
    }
    return s;
}

// The ends of the plate's edges (two circles and a seam) by modifier: end codes 0, 1 and 2 in
// turn.
void BM_Lecture(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    const int n = a6_lit_nb_arete(p.plaque);
    double s = 0;
    for (auto _ : state) {
        s = 0;
        for (int i = 0; i < NB_LECTURES; ++i) {
            double a[3], b[3];
            if (a6_lit_modf(p.plaque, (i % n) * 10 + i % 3, a, b) == 0) s += a[0] + 2 * a[1] + 3 * a[2] - b[0];
        }
    }
    if (std::fabs(s - somme_aretes(corps_elt(p.plaque))) > 1e-6) state.SkipWithError("the ends differ from the kit's");
    state.counters["sum"] = s;
}

void BM_LectureKit(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    double s = 0;
    for (auto _ : state) s = somme_aretes(corps_elt(p.plaque));
    state.counters["sum"] = s;
}

}  // namespace

BENCHMARK(BM_Pick)->Name("acis/picking-faces/bridge")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
// On a copy (1), or on the body itself (0), the work the pick does for a solid of plane 1; on
// the body with the hit face's edges faceted for its highlight (2).
BENCHMARK(BM_PickKit)->Name("acis/picking-faces/kit")->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_Lecture)->Name("acis/picking-edges/bridge")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_LectureKit)->Name("acis/picking-edges/kit")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
