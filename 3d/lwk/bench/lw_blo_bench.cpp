// 1,000 walls with two openings each made into rendering primitives by the block converter, from
// the database, against the same quadrilaterals and pierced faces created in one mesh from arrays
// worked out beforehand from the walls' geometry; both give the same triangles and area.
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "ge_blo_mat.h"
#include "lw_cmd.h"
#include "lw_mur.h"
#include "lw_rnd.h"
#include "rkit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace lwtest::geo;

constexpr int MURS = 1000;

struct Scene {
    std::vector<int> blocs;
    std::vector<Mur> murs;
    std::vector<std::array<double, 4>> trous;  // the two openings of every wall: x0, x1, z0, z1
};

const Scene* scene()
{
    static Scene s;
    static bool fait = false, ok = false;
    if (fait)
        return ok ? &s : nullptr;
    fait = true;
    const auto dir = std::filesystem::temp_directory_path() / ("zvlwo" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("ZZCUR", dir.c_str(), 1);
    if (FILE* f = fopen((dir / "INI_MBDD.MAX").c_str(), "w")) {
        fputs("MAXELT 4000\n", f);
        fclose(f);
    }
    if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) || alloue_init(nullptr) || ouvre_alloue_bdd(dir.c_str()) ||
        alloue_init(nullptr))
        return nullptr;
    reinit_tout_etat();
    affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
    fenetre_des_blocs();
    // The kit and the box tables, as the renderer's start makes them.
    if (LiInitialise() != LI_STATUS_OK || LiSystemStart() != LI_STATUS_OK)
        return nullptr;
    lwk_init_pts_face();
    while (dernier_elt() < 11)
        aj_bdd_elt();
    std::mt19937 g(42);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < MURS; k++) {
        const Mur m{3000 + 2000 * u(g), 150 + 100 * u(g), 150 + 100 * u(g), 2400 + 600 * u(g), 2400 + 600 * u(g),
                    6.28 * u(g), {20000 * u(g), 20000 * u(g), 0}};
        const double L = m.L;
        const std::array<double, 4> a{0.1 * L, 0.1 * L + 900, 0, 2100}, b{0.55 * L, 0.55 * L + 1000, 900, 2000};
        const int n = element(200, m.coins());
        if (n < 0)
            return nullptr;
        for (const auto& t : {a, b}) {
            const int o = element(201, m.ouverture(t[0], t[1], t[2], t[3]));
            if (o < 0 || !cre_his(o) || !all_tri_his(1, o))
                return nullptr;
            TRIPLET tr;
            init_triplet(&tr);
            tr.p0 = n;
            e_tri_his(0, tr, o);
        }
        s.blocs.push_back(n);
        s.murs.push_back(m);
        s.trous.push_back(a);
        s.trous.push_back(b);
    }
    creation_liste_ouvertures();
    ok = true;
    return &s;
}

// Triangles and area of a reference chain.
void mesure(LiReference l, int64_t* triangles, double* aire)
{
    *triangles = 0, *aire = 0;
    if (!l)
        return;
    LiReference e = l;
    do {
        const LiPrimitive p = LiPrimitiveReferenceGetPrimitive(e);
        const int nv = rkit_primitive_vertices(p, nullptr, 0), nt = rkit_primitive_triangles(p, nullptr, 0);
        std::vector<double> v(size_t(3 * nv));
        std::vector<uint32_t> t(size_t(3 * nt));
        rkit_primitive_vertices(p, v.data(), nv);
        rkit_primitive_triangles(p, t.data(), nt);
        for (int i = 0; i < nt; i++) {
            const V3 a = pt(v.data(), int(t[3 * i])), b = pt(v.data(), int(t[3 * i + 1])),
                     c = pt(v.data(), int(t[3 * i + 2]));
            *aire += len(cross(sub(b, a), sub(c, a))) / 2;
        }
        *triangles += nt;
        e = LiPrimitiveReferenceGetNext(e);
    } while (e && e != l);
}

int64_t triangles_attendus = -1;
double aire_attendue = 0;

void BM_BlockConverter(benchmark::State& state)
{
    const Scene* s = scene();
    if (!s)
        return state.SkipWithError("no database");
    double dir[3] = {0, 0, 0};
    for (auto _ : state) {
        LiReference tout = 0;
        for (int n : s->blocs) {
            LiReference l = 0;
            if (const int r = transf_blocs_lwk(n, -1, &l, 1, 0, 0, 0, dir); r != 0) {
                fprintf(stderr, "wall %d: %d\n", n, r);
                return state.SkipWithError("a wall was not converted");
            }
            tout = LiPrimitiveReferenceAppend(tout, l);
        }
        state.PauseTiming();
        int64_t t = 0;
        double a = 0;
        mesure(tout, &t, &a);
        if (triangles_attendus >= 0 && (t != triangles_attendus || std::fabs(a - aire_attendue) > 1e-9 * a))
            state.SkipWithError("the converter's triangles differ from the direct meshes'");
        state.counters["triangles"] = double(t);
        LiPrimitiveReferenceDestroy(tout, 1);
        state.ResumeTiming();
    }
}

// The same primitives from arrays worked out from the walls: for each wall its front and back
// faces with their two holes and the twelve quadrilaterals across the thickness, all in one mesh.
void BM_DirectMesh(benchmark::State& state)
{
    const Scene* s = scene();
    if (!s)
        return state.SkipWithError("no database");
    std::vector<double> pos;
    std::vector<uint32_t> loops, counts, idx;
    auto sommet = [&](const V3& p) {
        idx.push_back(uint32_t(pos.size() / 3));
        pos.insert(pos.end(), p.begin(), p.end());
    };
    for (size_t k = 0; k < s->murs.size(); k++) {
        const Mur& m = s->murs[k];
        const auto& a = s->trous[2 * k];
        const auto& b = s->trous[2 * k + 1];
        // The front and back outlines: round the door at the bottom, then the window as a hole.
        const double xs[8] = {0, a[0], a[0], a[1], a[1], m.L, m.L, 0};
        const double zs[8] = {0, 0, a[3], a[3], 0, 0, m.h1, m.h0};
        for (int cote = 0; cote < 2; cote++) {
            loops.push_back(2);
            counts.push_back(8);
            counts.push_back(4);
            for (int j = 0; j < 8; j++) {
                const int i = cote ? 7 - j : j;
                sommet(m.monde(xs[i], cote ? m.ep(xs[i]) : 0, zs[i]));
            }
            const double wx[4] = {b[0], b[0], b[1], b[1]}, wz[4] = {b[2], b[3], b[3], b[2]};
            for (int j = 0; j < 4; j++) {
                const int i = cote ? 3 - j : j;
                sommet(m.monde(wx[i], cote ? m.ep(wx[i]) : 0, wz[i]));
            }
        }
        // The quadrilaterals: each edge of the outline and of the window across the thickness.
        auto quad = [&](double x0, double z0, double x1, double z1) {
            loops.push_back(1);
            counts.push_back(4);
            sommet(m.monde(x1, 0, z1));
            sommet(m.monde(x0, 0, z0));
            sommet(m.monde(x0, m.ep(x0), z0));
            sommet(m.monde(x1, m.ep(x1), z1));
        };
        for (int j = 0; j < 8; j++)
            quad(xs[j], zs[j], xs[(j + 1) % 8], zs[(j + 1) % 8]);
        const double wx[4] = {b[0], b[0], b[1], b[1]}, wz[4] = {b[2], b[3], b[3], b[2]};
        for (int j = 0; j < 4; j++)
            quad(wx[j], wz[j], wx[(j + 1) % 4], wz[(j + 1) % 4]);
    }
    const int32_t token = LI_TOKEN_POSITION;
    _data d{};
    d.type = LI_DATA_TRIPLES;
    d.value.p = pos.data();
    for (auto _ : state) {
        const LiPrimitive p =
            LiPrimitiveCreateMesh(int32_t(loops.size()), loops.data(), counts.data(), idx.data(), 1, &token, &d);
        state.PauseTiming();
        const LiReference l = LiPrimitiveReferenceCreate(p);
        mesure(l, &triangles_attendus, &aire_attendue);
        state.counters["triangles"] = double(triangles_attendus);
        LiPrimitiveReferenceDestroy(l, 1);
        state.ResumeTiming();
    }
}

}  // namespace

// The direct meshes first: they give the count and area the converter must match.
BENCHMARK(BM_DirectMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockConverter)->Unit(benchmark::kMillisecond);
