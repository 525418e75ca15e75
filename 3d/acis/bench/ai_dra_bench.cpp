// Group elevation, decomposition: 1,000 solids (boxes, cylinders, spheres and plates) turned into
// the display cache's polylines by the bridge, against the same kit calls (edges, faces,
// iso-curves, curve faceting) without the arrays. Both count the polylines and points they made.
#include "ai_att.h"
#include "ai_bench.h"
#include "ai_dra.h"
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
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Times two routes from one set of bodies to polylines. The shared fixture, built on the first
// call of piece(), stores each solid in a database element and also keeps its BODY pointer, so
// BM_Pont goes through the elements while BM_Kit works on the pointers. The polyline and point
// counters published by each show how much output its time paid for. The fixture's display
// settings have to agree with the values BM_Kit uses, or the two would not do comparable work.
constexpr int NB_SOLIDES = 1000;

// elements[i] and corps[i] describe the same solid, as both are pushed together. ok stays false
// after any early return of the constructor, which is how the benchmarks learn that the set is
// incomplete.
struct Piece {
    std::filesystem::path dir;
    std::vector<int> elements;
    std::vector<BODY*> corps;
    bool ok = false;
    Piece()
    {
        dir = repertoire_bench("zv_acis_dra_bench");
        if (!ouvre_base_bench(dir, 4000)) return;
        // BM_Kit repeats the 4 by 4 as literals but reads the 0.01 back from rstate, so a change
        // of the iso-curve counts must be made in both places.
        istate[IS_NBU_SURFACES] = istate[IS_NBV_SURFACES] = 4;
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;
        for (int i = 0; i < NB_SOLIDES; ++i) {
            BODY* b = nullptr;
            // Lays the solids out 25 to a row, 40 apart: i = 27 lands at x = 80, y = 40. The
            // widest solid is 24 across, so neighbours never touch.
            const double x = 40.0 * (i % 25), y = 40.0 * (i / 25);
            switch (i % 4) {
            case 0: api_solid_cylinder_cone(position(x, y, 0), position(x, y, 10), 5, 5, 5, nullptr, b); break;
            case 1: api_solid_sphere(position(x, y, 0), 6, b); break;
            case 2: api_solid_cylinder_cone(position(x, y, 0), position(x, y, 0.5), 12, 12, 12, nullptr, b); break;
            default: api_solid_torus(position(x, y, 0), 8, 2, b); break;
            }
            if (!b) return;
            const int n = aj_bdd_elt();
            if (n < 1) return;
            e_type(150, n);
            e_exis(n);
            cre_aci_elt(n);
            ACISBODY a{b};
            e_struct_aci_elt(&a, n);
            elements.push_back(n);
            corps.push_back(b);
        }
        ok = true;
    }
    // Runs at program exit for the static in piece(), and also when the constructor returned
    // early, since the object still counts as constructed.
    ~Piece() { std::filesystem::remove_all(dir); }
};

Piece& piece()
{
    static Piece p;
    return p;
}

struct Compte {
    long polylignes = 0, points = 0;
};

void BM_Pont(benchmark::State& state)
{
    Piece& p = piece();
    // SkipWithError does not leave the function; it makes the loop below run no pass, and the
    // counters are then published as zero.
    if (!p.ok) state.SkipWithError("piece");
    Compte c;
    for (auto _ : state) {
        // Cleared on each pass, so the counters describe one pass and not the sum of all.
        c = {};
        for (int e : p.elements) {
            int n = 0, *nbp = nullptr;
            double* pts = nullptr;
            GRX_POINT_POLY* pol = nullptr;
            // nbp gives the point count of each polyline and pts holds three doubles per point.
            // The total therefore sizes the releases too: polylines of 2 and 5 points make 7
            // points and 21 doubles.
            decompose_objetacis_bdd_dra(-1, e, &n, &nbp, &pts, &pol);
            int total = 0;
            for (int i = 0; i < n; ++i) total += nbp[i];
            c.polylignes += n, c.points += total;
            if (nbp) freeC(nbp, n * sizeof(int));
            if (pts) freeC(pts, total * 3 * sizeof(double));
            if (pol) freeC(pol, total * sizeof(GRX_POINT_POLY));
        }
    }
    state.counters["polylines"] = double(c.polylignes);
    state.counters["points"] = double(c.points);
}

// The same kit calls on the same bodies: edges and faces gathered, iso-curves asked for, every
// edge faceted into a buffer, the iso-curves deleted.
void BM_Kit(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    Compte c;
    // Allocated once, outside the timing; its size must not fall below the 500 passed to
    // api_facet_curve as the limit.
    std::vector<position> pts(500);
    const double tol = std::max(tolC, rstate[RS_CACHE_AFFICHAGE_REGLAGE]);
    for (auto _ : state) {
        c = {};
        for (BODY* b : p.corps) {
            ENTITY_LIST aretes, faces, isos;
            api_get_edges(b, aretes);
            api_get_faces(b, faces);
            // Marks where the body's own edges end. The iso-curves are appended after this index
            // and deleted from it on; the edges before it belong to bodies that later passes use
            // again.
            const int propres = aretes.count();
            for (int i = 0; i < faces.count(); ++i) {
                FACE* f = static_cast<FACE*>(faces[i]);
                const int k = f->geometry()->equation().type();
                const bool ok = k == 3 || k == 4 ? api_face_nu_nv_isolines(4, 4, f, nullptr, isos).ok()
                                : k == 2         ? api_face_nu_nv_isolines(8, 0, f, nullptr, isos).ok()
                                                 : false;
                if (ok)
                    for (int j = 0; j < isos.count(); ++j) aretes.add(isos[j]);
            }
            for (int i = 0; i < aretes.count(); ++i) {
                EDGE* e = static_cast<EDGE*>(aretes[i]);
                int n = 0;
                // An edge without a curve still counts as a polyline, with no points.
                if (e->has_curve())
                    api_facet_curve(e->geometry()->equation(), e->start_param(), e->end_param(), tol, 500, n,
                                    pts.data(), nullptr);
                c.polylignes += 1, c.points += n;
            }
            for (int i = propres; i < aretes.count(); ++i) api_del_entity(aretes[i]);
        }
    }
    state.counters["polylines"] = double(c.polylignes);
    state.counters["points"] = double(c.points);
}

}  // namespace

BENCHMARK(BM_Pont)->Name("acis/elevation-decompose/bridge")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_Kit)->Name("acis/elevation-decompose/kit")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
