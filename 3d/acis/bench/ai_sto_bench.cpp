// Group storage: the solid file of a piece of 1,000 numbered solids (cylinders and spheres),
// written and read by the bridge, against the kit's own writer and reader on the same bodies.
#include "ai_att.h"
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

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int NB_SOLIDES = 1000;

// One piece serves all four benchmarks. corps[i] and elements[i] go together: the body and the
// element that holds it. ok turns true at the very end of the constructor, so an early return for
// whatever reason leaves it false.
struct Piece {
    std::filesystem::path dir;
    std::vector<BODY*> corps;
    std::vector<int> elements;
    bool ok = false;
    Piece()
    {
        // The process number in the name gives each running process its own directory, which the
        // destructor removes.
        dir = std::filesystem::temp_directory_path() / ("zv_acis_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Room for the 1,000 solids past the table's default size.
        if (FILE* m = std::fopen((dir / "INI_MBDD.MAX").c_str(), "w")) {
            std::fputs("MAXELT 4000\n", m);
            std::fclose(m);
        }
        setenv("ZZCUR", dir.c_str(), 1);
        // Each opening is tried only once the one before it has returned 0.
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || ouvre_acis() != 0) return;
        if (ouvre_alloue_bdd(dir.c_str()) != 0 || alloue_init(nullptr) != 0) return;
        for (int i = 0; i < NB_SOLIDES; ++i) {
            BODY* b = nullptr;
            // Solids stand 30 apart along x. The widest sphere has radius 7 and its neighbours are
            // cylinders of radius 4, so at least 30 - 7 - 4 = 19 stays free between two solids.
            const double x = 30.0 * i;
            if (i % 2 == 0) {
                // Heights run from 5 to 11 and sphere radii from 3 to 7: i = 6 gives a cylinder 11
                // high, i = 9 a sphere of radius 7 at x = 270.
                api_solid_cylinder_cone(position(x, 0, 0), position(x, 0, 5 + i % 7), 4, 4, 4, nullptr, b);
            } else {
                api_solid_sphere(position(x, 0, 0), 3 + i % 5, b);
            }
            if (!b) return;
            cree_attrib_body(b);
            const int n = aj_bdd_elt();
            if (n < 1) return;
            e_type(i % 2 ? 150 : 161, n);
            e_exis(n);
            cre_aci_elt(n);
            ACISBODY a{b};
            e_struct_aci_elt(&a, n);
            // Both lists grow together, and only once the element has its body, so one index
            // serves for both.
            corps.push_back(b);
            elements.push_back(n);
        }
        ok = true;
    }
    ~Piece() { std::filesystem::remove_all(dir); }
};

// Built at the first call. Each benchmark calls it ahead of its loop, which keeps the building out
// of the times.
Piece& piece()
{
    static Piece p;
    return p;
}

// The number of edges and faces, over all the bodies of the list, that carry a pointer attribute.
// The read benchmarks compare it before and after a file, so a read that loses attributes fails
// even with the right number of bodies.
long attributs_de(const ENTITY_LIST& l)
{
    long n = 0;
    for (int i = 0; i < l.count(); ++i) {
        ENTITY_LIST e, f;
        api_get_edges(l[i], e);
        api_get_faces(l[i], f);
        for (ENTITY_LIST* x : {&e, &f})
            for (int k = 0; k < x->count(); ++k) n += attrib_ptr_de((*x)[k]) ? 1 : 0;
    }
    return n;
}

// Counted on the piece's own bodies, not through the elements, whose bodies the bridge's read
// replaces.
long attendus()
{
    ENTITY_LIST l;
    for (BODY* b : piece().corps) l.add(b);
    return attributs_de(l);
}

void BM_EcritPont(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    for (auto _ : state)
        if (ecrit_bdd_objets_acis(p.dir.c_str(), "B.SAT") != 0) state.SkipWithError("write failed");
    state.counters["bytes"] = double(std::filesystem::file_size(p.dir / "B.SAT"));
}

void BM_EcritKit(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    for (auto _ : state) {
        // The list is filled inside the loop, so its cost is part of the time measured.
        ENTITY_LIST l;
        for (BODY* b : p.corps) l.add(b);
        FILE* f = std::fopen((p.dir / "K.SAT").c_str(), "w");
        if (!f || !api_save_entity_list(f, 1, l).ok()) state.SkipWithError("write failed");
        if (f) std::fclose(f);
    }
    state.counters["bytes"] = double(std::filesystem::file_size(p.dir / "K.SAT"));
}

// Each read gives the bodies to the same 1,000 elements; they are checked and deleted untimed.
void BM_LitPont(benchmark::State& state)
{
    Piece& p = piece();
    // The file is written here, untimed, so this benchmark can run alone without the write
    // benchmark before it.
    if (!p.ok || ecrit_bdd_objets_acis(p.dir.c_str(), "B.SAT") != 0) state.SkipWithError("piece");
    const long n = attendus();
    for (auto _ : state) {
        lire_bdd_objets_acis(p.dir.c_str(), "B.SAT", p.elements.front());
        state.PauseTiming();
        ENTITY_LIST l;
        for (int e : p.elements) {
            ACISBODY a;
            l_struct_aci_elt(&a, e);
            l.add(static_cast<ENTITY*>(a.pnt));
        }
        // The check must come before the deletion, since counting the attributes walks the edges
        // and faces of the bodies read.
        const bool juste = l.count() == NB_SOLIDES && attributs_de(l) == n;
        for (int i = 0; i < l.count(); ++i) api_delent(l[i]);
        state.ResumeTiming();
        if (!juste) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("wrong read");
            break;
        }
    }
    // The piece keeps its own bodies.
    for (size_t i = 0; i < p.elements.size(); ++i) {
        // The loop deleted the bodies its read gave to the elements. Without putting the originals
        // back, the next repetition would begin by writing elements whose bodies are gone.
        ACISBODY a{p.corps[i]};
        e_struct_aci_elt(&a, p.elements[i]);
    }
}

void BM_LitKit(benchmark::State& state)
{
    Piece& p = piece();
    ENTITY_LIST tous;
    for (BODY* b : p.corps) tous.add(b);
    // Written outside the loop from the original bodies, so that only opening, restoring and
    // closing are timed.
    FILE* f = std::fopen((p.dir / "K.SAT").c_str(), "w");
    if (!p.ok || !f || !api_save_entity_list(f, 1, tous).ok()) state.SkipWithError("piece");
    if (f) std::fclose(f);
    const long n = attendus();
    for (auto _ : state) {
        FILE* g = std::fopen((p.dir / "K.SAT").c_str(), "r");
        ENTITY_LIST l;
        if (!g || !api_restore_entity_list(g, 1, l).ok()) state.SkipWithError("read failed");
        if (g) std::fclose(g);
        state.PauseTiming();
        const bool juste = l.count() == NB_SOLIDES && attributs_de(l) == n;
        // The restored bodies are new ones, held by this list alone; the piece's bodies and
        // elements are left as they were.
        for (int i = 0; i < l.count(); ++i) api_delent(l[i]);
        state.ResumeTiming();
        if (!juste) {
            state.SkipWithError("wrong read");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_EcritPont)->Name("acis/storage-write/bridge")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_EcritKit)->Name("acis/storage-write/kit")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_LitPont)->Name("acis/storage-read/bridge")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_LitKit)->Name("acis/storage-read/kit")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
