// A 200-face solid (a round plate pierced by 197 round holes) rendered smooth (0xC0002) through its
// exact faces (meshes of its planes, trimmed cylinders) against the faceted road of the render
// command, on the same view. Set-up (the conversion, the scene list and the kit's ray scene)
// and rendering are timed apart; both roads' images are compared: silhouettes within a pixel and
// the PSNR away from the edges, reported with the pixels that differ.
#include "lw_bench.h"
#include "lw_aci.h"
#include "lw_rnd.h"
#include "lw_ini.h"

#include "ai_att.h"
#include "ba_sta.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "zvacis.h"
#include "zvlwk.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

// COTE is both the width and the height of the image, and the pixel functions below use it as the
// row length, so the view's resolution has to stay equal to it. TROUS makes the face count: 197
// hole sides, the rim and the two flat faces give 200.
constexpr int COTE = 400, TROUS = 197;

// Where the scan callbacks store the picture. It points into the scene during a render benchmark
// and is null otherwise, and debut and ligne use it without a test, so it must be set before
// LiExecute.
std::vector<uint8_t>* image = nullptr;
int32_t largeur = 0;
LiStatus ok_pilote(LiDriver) { return LI_STATUS_OK; }
LiStatus ok_type(int32_t) { return LI_STATUS_OK; }
LiStatus ok_fin() { return LI_STATUS_OK; }
// The bounds are inclusive: 0 and 399 give a width of 400. Clearing here means that repeated
// renderings leave the last image alone in the buffer instead of piling up.
LiStatus debut(int32_t x0, int32_t x1, int32_t, int32_t)
{
    largeur = x1 - x0 + 1;
    image->clear();
    return LI_STATUS_OK;
}
// Rows are appended in the order they arrive, three bytes a pixel, and the row number is ignored.
// The y used by the comparisons is therefore the rank of arrival, the same for both roads.
LiStatus ligne(int32_t, const uint8_t* p)
{
    image->insert(image->end(), p, p + 3 * largeur);
    return LI_STATUS_OK;
}
// Hands out the driver's callbacks by number. An attempt to replace one is refused, and a number
// outside the table gives a null function with an OK status.
LiStatus parties(int32_t set, int32_t n, LiFunction* out)
{
    if (set)
        return LI_STATUS_FIXED_CALLBACKS;
    static const std::map<int32_t, LiFunction> m = {
        {LI_CALLBACK_DISPLAY_BEGIN, reinterpret_cast<LiFunction>(ok_pilote)},
        {LI_CALLBACK_DISPLAY_END, reinterpret_cast<LiFunction>(ok_pilote)},
        {LI_CALLBACK_IMAGE_TYPE, reinterpret_cast<LiFunction>(ok_type)},
        {LI_CALLBACK_IMAGE_BEGIN, reinterpret_cast<LiFunction>(debut)},
        {LI_CALLBACK_IMAGE_END, reinterpret_cast<LiFunction>(ok_fin)},
        {LI_CALLBACK_SCAN_RGB, reinterpret_cast<LiFunction>(ligne)}};
    const auto f = m.find(n);
    *out = f == m.end() ? nullptr : f->second;
    return LI_STATUS_OK;
}
// Answers the questions put while the driver is created: a name for 6, the callback table for 12,
// and zeroed data for other numbers.
int entree(int32_t function, _data* d)
{
    *d = _data{};
    if (function == 6)
        d->type = LI_DATA_STRING, d->value.s = "bench";
    else if (function == 12)
        d->type = LI_DATA_FUNCTION, d->value.f = reinterpret_cast<LiFunction>(parties);
    return 0;
}

// Shared by the four benchmarks. The two images outlive the benchmark that rendered them, which is
// what lets the later road compare itself with the earlier one.
struct Scene {
    int element = 0, faces = 0;
    LiDriver pilote = 0;
    std::vector<uint8_t> exacte, facettee;
    bool ok = false;
};

// Built on the first call. The flag is raised before the work, so a failed attempt is not retried:
// later calls get the same scene with ok still false, which callers must test.
Scene& scene()
{
    static Scene s;
    static bool fait = false;
    if (fait)
        return s;
    fait = true;
    if (!lwbench::ouvre_piece("zvlwa", "MAXLOC 64000000\nMAXBOC 1000\n"))
        return s;
    istate[IS_QUALITE_FACETTES] = 100;
    // A round plate and its holes, 16 apart, as many as leave it 200 faces.
    BODY* plaque = nullptr;
    // The cutting cylinders run from z = -10 to 10 while the plate runs from -5 to 5. They stick
    // out by 5 on both sides, so no end face coincides with a face of the plate.
    BODY* outil = nullptr;
    if (!api_solid_cylinder_cone(position(0, 0, -5), position(0, 0, 5), 160, 160, 160, nullptr, plaque).ok())
        return s;
    int n = 0;
    for (int i = 0; i < 19 && n < TROUS; i++)
        for (int j = 0; j < 19 && n < TROUS; j++) {
            // The centres go from -144 to 144, with i = 9 giving 0. A pitch of 16 for a radius of
            // 5 leaves 6 between neighbours, and a centre at most 150 from the middle reaches 155,
            // inside the rim at 160.
            const double x = -144 + 16 * i, y = -144 + 16 * j;
            if (std::hypot(x, y) > 150)
                continue;
            BODY* c = nullptr;
            if (!api_solid_cylinder_cone(position(x, y, -10), position(x, y, 10), 5, 5, 5, nullptr, c).ok())
                return s;
            // The cylinders are disjoint, so they can be gathered into one body, and a single
            // subtraction then pierces all the holes.
            if (!outil)
                outil = c;
            else if (!api_combine_body(c, outil).ok())
                return s;
            n++;
        }
    // The first argument is the tool and the second the blank, which keeps the result: plaque is
    // the pierced plate from here on.
    if (!api_subtract(outil, plaque).ok())
        return s;
    ENTITY_LIST f;
    api_get_faces(plaque, f);
    s.faces = f.count();
    // Both converters take an element number rather than a body, so the plate is attached to a new
    // element of type 150.
    s.element = aj_bdd_elt();
    e_type(150, s.element);
    e_plan(1, s.element);
    e_exis(s.element);
    e_visu(s.element);
    cre_aci_elt(s.element);
    ACISBODY a;
    init_acisbody(&a);
    a.pnt = plaque;
    e_struct_aci_elt(&a, s.element);
    s.pilote = LiDriverCreate(entree);
    s.ok = s.pilote != 0;
    return s;
}

// The chain in the scene list, its ray scene built, through an oblique view.
void prepare(Scene& s, LiReference chaine)
{
    LiDriverSet(s.pilote);
    const double oeil[3] = {200, -260, 300}, cible[3] = {0, 0, 0}, haut[3] = {0, 0, 1};
    LiViewSetPinhole(0, oeil, cible, haut, LI_VIEW_PARALLEL, 420);
    LiViewSetResolution(0, COTE, COTE, 1);
    LiLightListSet(0);
    LiBackgroundSet(0);
    LiForegroundSet(0);
    LiPrimitiveListSet(chaine);
    LiViewAutoClipping(0);
    // Building the ray scene here charges it to the set-up timing and keeps it out of the first
    // rendering.
    int64_t triangles = 0;
    rkit_build_scene(&triangles);
}

// The scene list is emptied before the chain is destroyed, so that it does not go on referring to
// freed primitives. The caller's handle is zeroed as well.
void libere(LiReference& chaine)
{
    LiPrimitiveListSet(0);
    LiPrimitiveReferenceDestroy(chaine, 1);
    chaine = 0;
}

// Either road returns its chain, or 0 when its converter reports a nonzero code.
LiReference construit(const Scene& s, bool exacte)
{
    LiReference h = 0;
    const int r = exacte ? acisbody_lwk_prim(s.element, &h, 1) : facettise_objet_acis(s.element, -1, &h, 1, 0, 0, nullptr);
    return r == 0 ? h : 0;
}

// A pixel belongs to the silhouette as soon as one of its three components is nonzero; pure black
// counts as background.
bool allume(const std::vector<uint8_t>& im, int x, int y)
{
    const size_t k = 3 * (size_t(y) * COTE + size_t(x));
    return im[k] | im[k + 1] | im[k + 2];
}

// Pixels of a's silhouette with none of b's within a pixel.
int hors(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int n = 0;
    for (int y = 0; y < COTE; y++)
        for (int x = 0; x < COTE; x++) {
            // One-sided test: it finds what a has and b lacks. The caller adds the result with the
            // arguments swapped to cover both directions.
            if (!allume(a, x, y) || allume(b, x, y))
                continue;
            bool vu = false;
            for (int dy = -1; dy <= 1 && !vu; dy++)
                for (int dx = -1; dx <= 1 && !vu; dx++) {
                    const int u = x + dx, v = y + dy;
                    // The bounds are tested before the pixel is read, since the 3 x 3
                    // neighbourhood of a border pixel leaves the image.
                    vu = u >= 0 && v >= 0 && u < COTE && v < COTE && allume(b, u, v);
                }
            n += !vu;
        }
    return n;
}

// The PSNR over the pixels at least 4 pixels from an edge of either image; the pixels that
// differ anywhere.
double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int* differents)
{
    std::vector<uint8_t> arete(size_t(COTE) * COTE, 0);
    *differents = 0;
    // A pixel is marked when either image jumps by more than 24 in some component towards its
    // right or lower neighbour. The loops stop one short of the border so that both neighbours
    // exist.
    for (const std::vector<uint8_t>* im : {&a, &b})
        for (int y = 0; y + 1 < COTE; y++)
            for (int x = 0; x + 1 < COTE; x++) {
                const size_t k = 3 * (size_t(y) * COTE + size_t(x));
                // Byte offsets of the two neighbours: 3 for the next pixel, 1200 for the same
                // column one row on.
                for (size_t o : {size_t(3), size_t(3 * COTE)})
                    for (int c = 0; c < 3; c++)
                        if (std::abs(int((*im)[k + c]) - int((*im)[k + o + c])) > 24)
                            arete[size_t(y) * COTE + size_t(x)] = 1;
            }
    double se = 0;
    long n = 0;
    for (int y = 0; y < COTE; y++)
        for (int x = 0; x < COTE; x++) {
            const size_t k = 3 * (size_t(y) * COTE + size_t(x));
            *differents += a[k] != b[k] || a[k + 1] != b[k + 1] || a[k + 2] != b[k + 2];
            bool pres = false;
            for (int dy = -4; dy <= 4 && !pres; dy++)
                for (int dx = -4; dx <= 4 && !pres; dx++) {
                    const int u = x + dx, v = y + dy;
                    pres = u >= 0 && v >= 0 && u < COTE && v < COTE && arete[size_t(v) * COTE + size_t(u)];
                }
            // Pixels near an edge leave the error sum, but they have already been counted in
            // differents.
            if (pres)
                continue;
            for (int c = 0; c < 3; c++) {
                const double d = double(a[k + c]) - double(b[k + c]);
                se += d * d;
            }
            n += 3;
        }
    // A zero error would make the ratio infinite, so 99 stands for it, also when no pixel was
    // kept. Otherwise a mean squared error of 6.5 gives 10 log10(65025 / 6.5), about 40 dB.
    return se == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (se / double(n)));
}

void set_up(benchmark::State& state, bool exacte)
{
    Scene& s = scene();
    if (!s.ok)
        return state.SkipWithError("no scene");
    size_t primitives = 0;
    for (auto _ : state) {
        LiReference h = construit(s, exacte);
        if (!h)
            return state.SkipWithError("the conversion failed");
        prepare(s, h);
        // Counting the primitives and destroying the chain are kept out of the set-up time.
        state.PauseTiming();
        primitives = 0;
        LiReference r = h;
        // The chain may end in null or loop back to its head, and the walk stops on either.
        do {
            primitives++;
            r = LiPrimitiveReferenceGetNext(r);
        } while (r && r != h);
        libere(h);
        LiDriverSet(v_driver);
        state.ResumeTiming();
    }
    state.counters["faces"] = s.faces;
    state.counters["primitives"] = double(primitives);
}

void render(benchmark::State& state, bool exacte)
{
    Scene& s = scene();
    if (!s.ok)
        return state.SkipWithError("no scene");
    LiReference h = construit(s, exacte);
    if (!h)
        return state.SkipWithError("the conversion failed");
    prepare(s, h);
    std::vector<uint8_t>& im = exacte ? s.exacte : s.facettee;
    image = &im;
    for (auto _ : state)
        if (LiExecute(LI_EXECUTE_SMOOTH) != LI_STATUS_OK)
            return state.SkipWithError("the rendering failed");
    image = nullptr;
    libere(h);
    LiDriverSet(v_driver);
    // A complete image holds 3 x 400 x 400 = 480000 bytes; the comparisons index that far without
    // checking.
    if (im.size() != size_t(3 * COTE * COTE))
        return state.SkipWithError("no image");
    state.counters["faces"] = s.faces;
    // The second road to run compares its image with the first's.
    const std::vector<uint8_t>& autre = exacte ? s.facettee : s.exacte;
    // The other image is still empty when the first road runs, so the comparison is skipped then.
    if (autre.size() == im.size()) {
        int differents = 0;
        const double p = psnr(im, autre, &differents);
        const int silhouette = hors(im, autre) + hors(autre, im);
        state.counters["psnr_dB"] = p;
        state.counters["pixels_differing"] = differents;
        state.counters["silhouette_off"] = silhouette;
        if (p < 35 || silhouette > 0)
            state.SkipWithError("the exact faces' image is not the faceted road's");
    }
}

void BM_ExactFacesSetUp(benchmark::State& state) { set_up(state, true); }
void BM_FacetedRoadSetUp(benchmark::State& state) { set_up(state, false); }
void BM_ExactFacesRender(benchmark::State& state) { render(state, true); }
void BM_FacetedRoadRender(benchmark::State& state) { render(state, false); }

} // namespace

BENCHMARK(BM_ExactFacesSetUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FacetedRoadSetUp)->Unit(benchmark::kMillisecond);
// The faceted road renders first, so the comparison and its counters appear on the exact faces'
// line.
BENCHMARK(BM_FacetedRoadRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactFacesRender)->Unit(benchmark::kMillisecond);
