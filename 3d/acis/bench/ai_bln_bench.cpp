// Blends: a piece of 50 edge blends (rounds and chamfers of box and plate edges) and 20 local
// face operations (top faces offset, boxes hollowed) re-executed through the dispatcher, against
// the same kit calls on copies of the same bodies without the database. Every result is checked
// against its closed form.
#include "ai_att.h"
#include "ai_bench.h"
#include "ai_bench_solide.h"
#include "ai_bln.h"
#include "ai_cmd.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "internal/kit_occt.h"

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Piece builds 70 boxes once, writes a blend or local operation on each and keeps the expected
// volume in a Cas; both benchmarks walk that same list. The value of code steers the work: below
// 30127 a case is an edge blend, above it a face operation. The replay runs the stored elements
// through appel_aci_geo_exec, while the direct benchmark finds the edge by position or the face by
// number on a fresh copy. Volumes are compared, and copies deleted, with the clock paused.
constexpr int NB_BLENDS = 50, NB_LOCALES = 20;

// Blends use arete, local operations use face. r1 is a radius, a chamfer distance, an offset or a
// wall thickness depending on code; r2 differs from r1 only for chamfers, and local operations
// leave it at 0.
struct Cas {
    int solide = 0, elt = 0, code = 0, arete = 0, face = 0;
    double r1 = 0, r2 = 0, attendu = 0;
};

struct Piece {
    std::filesystem::path dir = repertoire_bench("zv_acis_bln_bench");
    std::vector<Cas> cas;
    bool ok = false;
    Piece()
    {
        if (!ouvre_base_bench(dir, 4000)) return;
        // The draws depend on the branches taken: a plate skips the dz draw and a chamfer takes
        // one more than a round, so changing a condition changes the later cases too.
        std::mt19937 g(30220);
        std::uniform_real_distribution<double> l(10, 30), r(0.5, 3);
        std::uniform_int_distribution<int> quelle(0, 11);
        for (int i = 0; i < NB_BLENDS + NB_LOCALES; ++i) {
            Cas k;
            // Every fifth a plate: thin, wide.
            const double dx = l(g), dy = l(g), dz = i % 5 == 4 ? 4 : l(g);
            BODY* b = kit::make_registered_body(BRepPrimAPI_MakeBox(dx, dy, dz).Shape());
            k.solide = element(b);
            const double v = dx * dy * dz;
            int e = MAXELT_gen;
            if (i < NB_BLENDS) {
                // Even i gives a round (30120), odd i a chamfer (30121).
                k.code = 30120 + i % 2;
                k.arete = quelle(g);
                ENTITY_LIST aretes, faces;
                api_get_edges(b, aretes);
                EDGE* a = static_cast<EDGE*>(aretes[k.arete]);
                api_get_faces(a, faces);
                const double L = (a->end_pos() - a->start_pos()).len();
                // The cap at 1.5 keeps the cut under half of a plate's thickness of 4; a draw of
                // 2.7 becomes 1.5.
                k.r1 = std::min(r(g), 1.5), k.r2 = k.code == 30121 ? std::min(r(g), 1.5) : k.r1;
                // A chamfer removes a triangular prism: distances 1 and 1.5 over L = 20 take 15. A
                // round removes (1 - pi / 4) * r1 * r1 over the length.
                k.attendu = k.code == 30121 ? v - k.r1 * k.r2 * L / 2 : v - (1 - M_PI / 4) * k.r1 * k.r1 * L;
                if (ecrit_acis_objet_blend(1, k.code, k.solide, k.arete * 10, k.r1, k.r2, a6_numero_ref(faces[0]),
                                           a6_numero_ref(faces[1]), 0, 0, 1, 0, 0, 0, 0, 150, 0, 0, &e) != 0)
                    return;
            } else {
                // Odd i offsets the top face (30128) by a drawn distance; even i hollows the box
                // (30134) with walls of 1.
                k.code = i % 2 ? 30128 : 30134;
                k.r1 = k.code == 30128 ? r(g) : 1;
                // The top face: the one whose vertices all lie at dz.
                ENTITY_LIST faces;
                api_get_faces(b, faces);
                for (int f = 0; f < faces.count(); ++f) {
                    ENTITY_LIST s;
                    api_get_vertices(faces[f], s);
                    bool haut = true;
                    for (int j = 0; j < s.count(); ++j)
                        haut = haut && std::fabs(static_cast<VERTEX*>(s[j])->geometry()->coords().z() - dz) < 1e-9;
                    if (haut) k.face = a6_numero_ref(faces[f]);
                }
                // The offset adds a slab of r1 over the top. Hollowing leaves the top open, so the
                // cavity loses 2 in x and y but only 1 in z: a cube of side 10 keeps 1000 - 8 * 8
                // * 9 = 424.
                k.attendu = k.code == 30128 ? v + k.r1 * dx * dy : v - (dx - 2) * (dy - 2) * (dz - 1);
                if (ecrit_acis_operation_locale(1, k.code, k.solide, 1, &k.face, 0, k.code == 30128 ? 11 : 10, k.r1,
                                                0, 0, 0, 0, nullptr, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 150, 0, 0,
                                                &e) != 0)
                    return;
            }
            k.elt = e;
            cas.push_back(k);
        }
        ok = true;
    }
    ~Piece() { std::filesystem::remove_all(dir); }
};

Piece& piece()
{
    // The static makes both benchmarks share one database and one set of elements.
    static Piece p;
    return p;
}

void BM_Blends_ReplayPiece(benchmark::State& state)
{
    Piece& p = piece();
    // Set before the loop, the error makes it run zero times.
    if (!p.ok) state.SkipWithError("piece");
    for (auto _ : state) {
        int err = 0;
        // Creation codes map to two dispatcher codes: 30120 and 30121 go to 30220, 30128 and 30134
        // to 30227.
        for (const Cas& k : p.cas) err |= appel_aci_geo_exec(k.code < 30127 ? 30220 : 30227, k.elt);
        state.PauseTiming();
        bool ok = err == 0;
        for (size_t i = 0; i < p.cas.size() && ok; ++i) {
            BODY* b = corps_elt(p.cas[i].elt);
            ok = b && proche(volume(b), p.cas[i].attendu);
        }
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong result");
            break;
        }
    }
    // Both benchmarks count 70 items per pass, so their rates compare directly.
    state.SetItemsProcessed(state.iterations() * (NB_BLENDS + NB_LOCALES));
}

// The same kit calls on copies of the same bodies: the copy, the edge or face by its number,
// the blend set and fixed or the face operation, and the numbering.
void BM_Blends_KitDirect(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    std::vector<BODY*> res(p.cas.size(), nullptr);
    for (auto _ : state) {
        bool ok = true;
        for (size_t i = 0; i < p.cas.size(); ++i) {
            const Cas& k = p.cas[i];
            BODY* b = nullptr;
            // The source is the solid before its blend or operation, never the result element.
            ok &= api_copy_body(corps_elt(k.solide), b).ok();
            if (!b) continue;
            if (k.code < 30127) {
                ENTITY_LIST aretes;
                api_get_edges(b, aretes);
                ENTITY_LIST liste;
                liste.add(aretes[k.arete]);
                ok &= (k.code == 30121 ? api_set_const_chamfers(liste, k.r1, k.r2) : api_set_const_rounds(liste, k.r1))
                          .ok();
                // The list goes through the blend graph before the fix; if the graph fails, the
                // fix is not tried.
                ok &= api_blend_graph(liste[0], liste).ok() && api_fix_blends(liste).ok();
            } else {
                FACE* f = nullptr;
                int n = 0;
                a6_carac_face_edge(b, &k.face, 0, 1, 0, &f, &n, nullptr);
                // n == 1 is tested first, so f is used only when the number matched exactly one
                // face.
                ok &= n == 1 && (k.code == 30128 ? api_offset_faces(1, &f, k.r1) : api_hollow_body(b, 1, &f, k.r1)).ok();
            }
            // Numbering the result is part of the timed work.
            cree_attrib_body(b);
            res[i] = b;
        }
        state.PauseTiming();
        for (size_t i = 0; i < p.cas.size(); ++i) {
            ok = ok && res[i] && proche(volume(res[i]), p.cas[i].attendu);
            if (res[i]) api_delent(res[i]);
            // Cleared so that a copy failing in the next pass cannot be mistaken for this pass's
            // body.
            res[i] = nullptr;
        }
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong result");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * (NB_BLENDS + NB_LOCALES));
}

BENCHMARK(BM_Blends_ReplayPiece)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blends_KitDirect)->Unit(benchmark::kMillisecond);

}  // namespace
