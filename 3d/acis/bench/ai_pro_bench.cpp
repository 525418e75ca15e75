// Group profiles: 1,000 closed profiles of 4 to 20 lines and arcs drawn in the piece, turned into
// kit edges and swept by the bridge, against the same kit calls made from the same points held
// in memory. Every swept solid is measured against the profile's area worked out here.
#include "ai_att.h"
#include "ai_ele.h"
#include "ai_pro.h"
#include "ai_cmd.h"
#include "ba_dra.h"
#include "bd_his.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_olg.h"
#include "ge_arc31.h"
#include "ge_ecr.h"
#include "ge_tgt.h"
#include "internal/kit_occt.h"
#include "zvacis.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int NB_PROFILS = 1000, NB_ELEVATIONS = 100;
constexpr double HAUTEUR = 3;

// One element of a profile as the kit takes it: start, middle (arcs) and end.
struct Morceau {
    bool arc;
    double s[3], m[3], e[3];
};

struct Piece {
    std::filesystem::path dir;
    std::vector<int> premiers;
    std::vector<std::vector<Morceau>> morceaux;
    std::vector<double> volumes;
    std::vector<int> elevations;  // elevations of the first profiles
    bool ok = false;
    Piece()
    {
        dir = std::filesystem::temp_directory_path() / ("zv_acis_prof_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        if (FILE* m = std::fopen((dir / "INI_MBDD.MAX").c_str(), "w")) {
            std::fputs("MAXLOC 64000000\nMAXBOC 100\nMAXELT 20000\n", m);
            std::fclose(m);
        }
        setenv("ZZCUR", dir.c_str(), 1);
        // Blocks larger than the default for a table of 20,000 elements.
        if (alloue_allocC(64000000, 100) != 0 || ouvre_acis() != 0) return;
        if (ouvre_alloue_bdd(dir.c_str()) != 0 || alloue_init(nullptr) != 0) return;
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        std::mt19937 g(1000);
        for (int p = 0; p < NB_PROFILS; ++p)
            if (!profil(g, 4 + p % 17, 50.0 * (p % 40), 50.0 * (p / 40))) return;
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        for (int p = 0; p < NB_ELEVATIONS; ++p) {
            TRIPLET t;
            init_triplet(&t);
            t.p0 = premiers[p];
            double v[3] = {0, 0, HAUTEUR};
            int e = MAXELT_gen;
            if (ecrit_acis_objet_elevation(1, 30100, 1, &t, 0, -1, 0, -1, 0, v, 0, 0, 0, 0, 0, etat, 153, 0, 0, &e) != 0)
                return;
            elevations.push_back(e);
        }
        ok = true;
    }
    ~Piece() { std::filesystem::remove_all(dir); }

    // k pieces round (cx, cy), counter-clockwise, every third an arc bulging outwards.
    bool profil(std::mt19937& g, int k, double cx, double cy)
    {
        std::uniform_real_distribution<double> r(12, 20);
        std::vector<std::array<double, 3>> v(k);
        for (int i = 0; i < k; ++i) {
            const double a = 2 * M_PI * i / k, ri = r(g);
            v[i] = {cx + ri * std::cos(a), cy + ri * std::sin(a), 0};
        }
        double aire = 0;
        std::vector<int> elts;
        std::vector<Morceau> ms;
        for (int i = 0; i < k; ++i) {
            const auto& a = v[i];
            const auto& b = v[(i + 1) % k];
            aire += (a[0] * b[1] - b[0] * a[1]) / 2;
            int n = MAXELT_gen;
            Morceau m{i % 3 == 2, {a[0], a[1], 0}, {}, {b[0], b[1], 0}};
            if (m.arc) {
                // Through the point half a chord's height out of the chord's middle.
                const double dx = b[0] - a[0], dy = b[1] - a[1], c = std::hypot(dx, dy), h = c / 4;
                double mid[3] = {(a[0] + b[0]) / 2 + dy / c * h, (a[1] + b[1]) / 2 - dx / c * h, 0};
                const double rayon = (c * c / 4 + h * h) / (2 * h), theta = 2 * std::asin(c / (2 * rayon));
                aire += rayon * rayon * (theta - std::sin(theta)) / 2;
                double pa[3] = {a[0], a[1], 0}, pb[3] = {b[0], b[1], 0};
                if (ecrit_arc3geom(1, 3, 2000, 0, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                                   0, 0, 0, 0, 0, pa, mid, pb, 0, &n) != 0)
                    return false;
                lit_elt(n);
                if (exec_arc3geom(234, n) != 0) return false;
                double q[9];
                lit_extrema_eltgeo(q, n);
                // Stored counter-clockwise: the profile runs it backwards when it starts at b.
                if (std::hypot(q[0] - a[0], q[1] - a[1]) > 1e-6) e_sinv(n);
                std::copy(mid, mid + 3, m.m);
            } else {
                if (ecrit_segmentgeom_s(1, 1400, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, m.s, m.e, &n) != 0 ||
                    exec_segmentgeom(212, n) != 0)
                    return false;
            }
            elts.push_back(n);
            ms.push_back(m);
        }
        for (std::size_t i = 0; i < elts.size(); ++i)
            e_prof(elts[i], i ? elts[i - 1] : 0, i + 1 < elts.size() ? elts[i + 1] : 0);
        premiers.push_back(elts[0]);
        morceaux.push_back(ms);
        volumes.push_back(aire * HAUTEUR);
        return true;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

double volume(BODY* b)
{
    GProp_GProps p;
    BRepGProp::VolumeProperties(kit::shape_of(b), p);
    return p.Mass();
}

// Every solid of the round measured, then deleted; false when one is missing or wrong.
bool juste(std::vector<BODY*>& corps)
{
    const Piece& p = piece();
    bool ok = corps.size() == p.volumes.size();
    for (std::size_t i = 0; i < corps.size(); ++i) {
        ok = ok && corps[i] && std::fabs(volume(corps[i]) - p.volumes[i]) < 1e-6 * p.volumes[i];
        if (corps[i]) api_delent(corps[i]);
    }
    corps.clear();
    return ok;
}

// The kit's calls on one profile's points: its edges, the wire, its cover, the sweep of the face.
BODY* balaie_kit(const std::vector<Morceau>& ms, std::vector<EDGE*>& aretes)
{
    aretes.clear();
    for (const Morceau& m : ms) {
        EDGE* e = nullptr;
        const position s(m.s[0], m.s[1], m.s[2]), f(m.e[0], m.e[1], m.e[2]);
        if (m.arc)
            api_curve_arc_3pt(s, position(m.m[0], m.m[1], m.m[2]), f, 0, e);
        else
            api_curve_line(s, f, e);
        aretes.push_back(e);
    }
    BODY* b = nullptr;
    ENTITY_LIST faces;
    if (api_make_ewire(int(aretes.size()), aretes.data(), b).ok() && api_cover_wires(b, nullptr, faces).ok())
        for (int i = 0; i < faces.count(); ++i) api_rsw_face_vec(static_cast<FACE*>(faces[i]), 1, vector(0, 0, HAUTEUR));
    return b;
}

// The round's solids checked untimed; false with the error set when one is wrong.
bool verifie(benchmark::State& state, std::vector<BODY*>& corps)
{
    state.PauseTiming();
    const bool ok = juste(corps);
    state.ResumeTiming();
    if (!ok) state.SkipWithError("wrong solid");
    return ok;
}

void BM_Pont(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    std::vector<BODY*> corps;
    for (auto _ : state) {
        for (int premier : p.premiers) {
            EDGE** a = nullptr;
            int n = 0;
            BODY* b = nullptr;
            if (cree_profil_edges(0, premier, &a, &n) == 0) rswp_profil(n, a, vector(0, 0, HAUTEUR), &b);
            freeC(a, n * sizeof(EDGE*));
            corps.push_back(b);
        }
        if (!verifie(state, corps)) break;
    }
}

// The same kit calls on the points in memory: edges, wire, cover, the sweep of its face.
void BM_Kit(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    std::vector<BODY*> corps;
    std::vector<EDGE*> aretes;
    for (auto _ : state) {
        for (const std::vector<Morceau>& ms : p.morceaux) {
            corps.push_back(balaie_kit(ms, aretes));
        }
        if (!verifie(state, corps)) break;
    }
}

// Group elevation: the piece's 100 elevations re-executed, each body numbered, stored and drawn
// into the display cache; every body checked untimed.
void BM_Reexecution(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    for (auto _ : state) {
        bool ok = true;
        for (int e : p.elevations) ok = exec_acis_objet_elevation(30200, e) == 0 && ok;
        state.PauseTiming();
        for (std::size_t i = 0; i < p.elevations.size() && ok; ++i) {
            ACISBODY a;
            l_struct_aci_elt(&a, p.elevations[i]);
            ok = a.pnt && std::fabs(volume(static_cast<BODY*>(a.pnt)) - p.volumes[i]) < 1e-6 * p.volumes[i];
        }
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong solid");
            break;
        }
    }
}

// The same kit calls from the same points: edges, wire, cover, sweep, the union into a body of
// its own, the numbering, the old body deleted.
void BM_ReexecutionKit(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    std::vector<BODY*> corps(p.elevations.size(), nullptr);
    std::vector<EDGE*> aretes;
    for (auto _ : state) {
        for (std::size_t k = 0; k < p.elevations.size(); ++k) {
            BODY* b = balaie_kit(p.morceaux[k], aretes);
            BODY *r = nullptr, *copie = nullptr;
            api_body(r);
            api_copy_body(b, copie);
            api_boolean(copie, r, UNION);
            api_del_entity(b);
            cree_attrib_body(r);
            if (corps[k]) api_delent(corps[k]);
            corps[k] = r;
        }
        state.PauseTiming();
        bool ok = true;
        for (std::size_t i = 0; i < corps.size() && ok; ++i)
            ok = corps[i] && std::fabs(volume(corps[i]) - p.volumes[i]) < 1e-6 * p.volumes[i];
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong solid");
            break;
        }
    }
    for (BODY* b : corps)
        if (b) api_delent(b);
}

}  // namespace

BENCHMARK(BM_Reexecution)->Name("acis/elevation-reexecute/bridge")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ReexecutionKit)->Name("acis/elevation-reexecute/kit")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_Pont)->Name("acis/profiles/bridge")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_Kit)->Name("acis/profiles/kit")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
