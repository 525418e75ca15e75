// Blend kinds: a piece of 20 sequence blends (fixed width, two equal ends), 20 entity-pair blends
// (two faces of a box) and 20 corners (three equal rounds closed by a vertex blend) re-executed
// through the dispatcher, against the same kit calls on copies of the same bodies without the
// database. Every result is checked against its closed form.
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

// A single Piece, built on the first call of piece(), feeds both benchmarks: its constructor makes
// boxes, writes one blend element per box and records in a Cas the volume that the blend should
// leave. The replay benchmark passes each element's code and number to appel_aci_geo_exec; the
// direct one copies the solid and calls sequence, paire or coin according to the genre. Both stop
// the clock while they compare volumes with attendu. Face numbers taken at construction are looked
// up again on the copies, so a copy must carry the same numbers.
constexpr int NB = 20;
enum Genre { SEQUENCE, PAIRE, COIN };

// The number of the face of b whose vertices all have coordinate c equal to v.
int face_a(BODY* b, int c, double v)
{
    ENTITY_LIST faces;
    api_get_faces(b, faces);
    for (int f = 0; f < faces.count(); ++f) {
        ENTITY_LIST s;
        api_get_vertices(faces[f], s);
        // One vertex off the plane by 1e-9 or more rules the face out. On a box with a corner at
        // the origin, c = 2 and v = dz select the top.
        bool tous = true;
        for (int j = 0; j < s.count(); ++j) {
            const position p = static_cast<VERTEX*>(s[j])->geometry()->coords();
            tous = tous && std::fabs((c == 0 ? p.x() : c == 1 ? p.y() : p.z()) - v) < 1e-9;
        }
        if (tous) return a6_numero_ref(faces[f]);
    }
    return 0;
}

// The genre decides which fields count: arete and sorte serve SEQUENCE, while faces holds two
// numbers for PAIRE and three for COIN. arete is a position in the api_get_edges list, not an
// entity number.
struct Cas {
    Genre genre = SEQUENCE;
    int solide = 0, elt = 0, code = 0, arete = 0, sorte = 3;
    int faces[3] = {0, 0, 0};
    double r = 0, attendu = 0;
};

// ok becomes true only once all 60 elements are written; an early return leaves it false and the
// benchmarks report an error.
struct Piece {
    std::filesystem::path dir = repertoire_bench("zv_acis_blk_bench");
    std::vector<Cas> cas;
    bool ok = false;
    Piece()
    {
        if (!ouvre_base_bench(dir, 4000)) return;
        // The fixed seed repeats the same boxes from run to run; adding or reordering a draw
        // shifts those after it.
        std::mt19937 g(30244);
        std::uniform_real_distribution<double> l(10, 30), r(0.5, 2);
        std::uniform_int_distribution<int> quelle(0, 11);
        for (int i = 0; i < 3 * NB; ++i) {
            Cas k;
            // Blocks of 20 follow the order of Genre: i = 0 to 19 gives SEQUENCE, 20 to 39 PAIRE,
            // 40 to 59 COIN.
            k.genre = Genre(i / NB);
            const double dx = l(g), dy = l(g), dz = l(g), v = dx * dy * dz;
            BODY* b = kit::make_registered_body(BRepPrimAPI_MakeBox(dx, dy, dz).Shape());
            // This numbers the faces, so it must precede the a6_numero_ref and face_a calls below.
            k.solide = element(b);
            k.r = r(g);
            int e = MAXELT_gen;
            int err = 0;
            if (k.genre == SEQUENCE) {
                k.code = 30244;
                k.arete = quelle(g);
                k.sorte = i % 2 ? 3 : 5;
                ENTITY_LIST aretes, faces;
                api_get_edges(b, aretes);
                EDGE* a = static_cast<EDGE*>(aretes[k.arete]);
                api_get_faces(a, faces);
                const double L = (a->end_pos() - a->start_pos()).len();
                // A width w rounds a square edge with radius w / sqrt 2.
                const double rr = k.sorte == 3 ? k.r / std::sqrt(2.0) : k.r;
                // A round of radius r cuts r * r * (1 - pi / 4) from the square section. With r =
                // 2 and L = 10, 0.2146 * 4 * 10 = 8.58 goes.
                k.attendu = v - (1 - M_PI / 4) * rr * rr * L;
                const double valeurs[4] = {k.r, k.r, k.r, k.r};
                const int n = k.sorte == 3 ? 1 : 4;
                // The packed argument is 1301 for a fixed width (sorte 3, one value) and 4501 for
                // two ends (sorte 5, four values). The edge position is passed times ten: 7
                // becomes 70.
                err = ecrit_acis_objet_blend_avseq(1, 30144, k.solide, k.arete * 10, a6_numero_ref(faces[0]),
                                                   a6_numero_ref(faces[1]), 0, 0, 1 + 100 * k.sorte + 1000 * n,
                                                   valeurs, nullptr, MAXELT_gen, 0, 0, 0, 0, 150, 0, 0, &e);
            } else if (k.genre == PAIRE) {
                k.code = 30240;
                // The top face and the face at y = 0: their edge along x.
                k.faces[0] = face_a(b, 2, dz), k.faces[1] = face_a(b, 1, 0);
                k.attendu = v - (1 - M_PI / 4) * k.r * k.r * dx;
                TRIPLET t;
                init_triplet(&t);
                // The help point sits halfway along the edge shared by the two faces.
                t.pt[0] = dx / 2, t.pt[2] = dz;
                err = ecrit_acis_objet_blend_av(1, 30140, 1, k.solide, k.r, k.faces[0], k.faces[1], &t, 0, 0, 0, 0,
                                                150, 0, 0, &e);
            } else {
                k.code = 30221;
                k.faces[0] = face_a(b, 0, 0), k.faces[1] = face_a(b, 1, 0), k.faces[2] = face_a(b, 2, 0);
                // The corner loses a cube of side r less an eighth of a sphere; each edge then
                // loses its round over len - r, so the corner is not counted twice. For r = 1 and
                // sides of 10: 0.476 + 3 * 0.2146 * 9 = 6.27.
                double enleve = k.r * k.r * k.r * (1 - M_PI / 6);
                for (double len : {dx, dy, dz}) enleve += (1 - M_PI / 4) * k.r * k.r * (len - k.r);
                k.attendu = v - enleve;
                err = ecrit_acis_objet_blend_ext(1, 30124, k.solide, 0, k.r, k.r, k.r, 0, k.faces[0], k.faces[1],
                                                 k.faces[2], 0, 0, 0, 0, 0, 0, 150, 0, 0, &e);
            }
            if (err != 0) return;
            k.elt = e;
            cas.push_back(k);
        }
        ok = true;
    }
    ~Piece() { std::filesystem::remove_all(dir); }
};

Piece& piece()
{
    // Built once however often the library calls the benchmarks, and before their timed loops.
    static Piece p;
    return p;
}

void BM_BlendKinds_ReplayPiece(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    for (auto _ : state) {
        int err = 0;
        // Errors are OR-ed, so one failure does not stop the remaining elements from running.
        for (const Cas& k : p.cas) err |= appel_aci_geo_exec(k.code, k.elt);
        state.PauseTiming();
        bool ok = err == 0;
        for (size_t i = 0; i < p.cas.size() && ok; ++i) {
            BODY* b = corps_elt(p.cas[i].elt);
            ok = b && proche(volume(b), p.cas[i].attendu);
        }
        state.ResumeTiming();
        if (!ok) {
            // SkipWithError does not leave a running range-for loop, hence the break.
            state.SkipWithError("wrong result");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 3 * NB);
}

ENTITY* par_numero(BODY* b, bool aretes, int ref)
{
    ENTITY_LIST l;
    if (aretes)
        api_get_edges(b, l);
    else
        api_get_faces(b, l);
    for (int i = 0; i < l.count(); ++i)
        if (a6_numero_ref(l[i]) == ref) return l[i];
    return nullptr;
}

bool sequence(BODY* b, const Cas& k)
{
    ENTITY_LIST aretes, liste;
    api_get_edges(b, aretes);
    // The position was drawn on the original solid, so this relies on the copy listing its edges
    // in the same order.
    liste.add(aretes[k.arete]);
    bs3_curve courbe = nullptr;
    EDGE *premier = nullptr, *final = nullptr;
    bool ok = api_smooth_edges_to_curve(liste, courbe, premier, final).ok();
    var_radius* r = k.sorte == 3 ? var_rad_fixed_width(k.r) : var_rad_two_ends(k.r, k.r);
    var_radius* s = k.sorte == 3 ? nullptr : var_rad_two_ends(k.r, k.r);
    ok = ok && api_set_abh_blends(liste, r, s, nullptr, courbe, premier, final).ok();
    ok = ok && api_blend_graph(liste[0], liste).ok() && api_fix_blends(liste).ok();
    // The radius objects stay owned here and are freed even when a call failed; s is null for a
    // fixed width, which delete accepts.
    delete r;
    delete s;
    if (courbe) bs3_curve_delete(courbe);
    return ok;
}

bool paire(BODY* b, const Cas& k, const position& aide)
{
    ENTITY* f1 = par_numero(b, false, k.faces[0]);
    ENTITY* f2 = par_numero(b, false, k.faces[1]);
    ENTITY_LIST l;
    l.add(b);
    // The null tests come first, so a face number not found on the copy gives false instead of
    // reaching the kit.
    return f1 && f2 && api_set_ee_cr_blend(b, f1, f2, 1, aide, k.r).ok() && api_fix_blends(l).ok();
}

bool coin(BODY* b, const Cas& k)
{
    ENTITY_LIST s[3];
    for (int i = 0; i < 3; ++i) api_get_vertices(par_numero(b, false, k.faces[i]), s[i]);
    VERTEX* v = nullptr;
    // The corner is the vertex present in all three faces' lists.
    for (int i = 0; i < s[0].count(); ++i)
        if (s[1].lookup(s[0][i]) >= 0 && s[2].lookup(s[0][i]) >= 0) v = static_cast<VERTEX*>(s[0][i]);
    if (!v) return false;
    ENTITY_LIST e;
    api_get_edges(v, e);
    bool ok = e.count() == 3;
    for (int i = 0; ok && i < 3; ++i) {
        ENTITY_LIST une;
        une.add(e[i]);
        ok = api_set_const_rounds(une, k.r).ok();
    }
    // The vertex blend is set after the rounds of its three edges.
    ok = ok && api_set_vblend_auto(v, 1.0, 2, 0).ok();
    ENTITY_LIST l;
    for (int i = 0; i < 3; ++i) l.add(e[i]);
    l.add(v);
    ENTITY *feuille = nullptr, *fil = nullptr;
    // Each step feeds the next: the sheet gives the wire, and both go into the completion on b. A
    // failure stops the chain.
    ok = ok && api_make_blend_sheet(l, feuille).ok() && api_make_blend_wire(feuille, b, fil).ok() &&
         api_complete_blends(fil, feuille, b).ok();
    return ok;
}

// The same kit calls on copies of the same bodies: the copy, the entities by their numbers, the
// blends set and fixed, and the numbering.
void BM_BlendKinds_KitDirect(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    std::vector<position> aides;
    for (const Cas& k : p.cas) {
        TRIPLET t;
        init_triplet(&t);
        // Help points are read from the elements before timing starts. Other genres keep the
        // initial triplet, so aides stays aligned with cas.
        if (k.genre == PAIRE) l_tri_his(0, &t, k.elt);
        aides.emplace_back(t.pt[0], t.pt[1], t.pt[2]);
    }
    std::vector<BODY*> res(p.cas.size(), nullptr);
    for (auto _ : state) {
        bool ok = true;
        for (size_t i = 0; i < p.cas.size(); ++i) {
            const Cas& k = p.cas[i];
            BODY* b = nullptr;
            ok &= api_copy_body(corps_elt(k.solide), b).ok();
            // res[i] stays null here, which the check below counts as a wrong result.
            if (!b) continue;
            ok &= k.genre == SEQUENCE ? sequence(b, k) : k.genre == PAIRE ? paire(b, k, aides[i]) : coin(b, k);
            cree_attrib_body(b);
            res[i] = b;
        }
        state.PauseTiming();
        for (size_t i = 0; i < p.cas.size(); ++i) {
            ok = ok && res[i] && proche(volume(res[i]), p.cas[i].attendu);
            // Deletion goes on after a failed check, so no copy from this pass is left behind.
            if (res[i]) api_delent(res[i]);
            res[i] = nullptr;
        }
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong result");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 3 * NB);
}

BENCHMARK(BM_BlendKinds_ReplayPiece)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendKinds_KitDirect)->Unit(benchmark::kMillisecond);

}  // namespace
