// 100 material previews of the sphere model with a checkered colour shader through the material
// dialog (the preview's set-up, render into the panel's zone and "IMGTMP" saved), against the
// same scene rendered through LiExecute directly into the same zone. The last images of both
// must be equal.
#include <benchmark/benchmark.h>

#include "lw_compare.h"

#include "lw_ecran.h"

#include "lw_rnd.h"
#include "lw_tab.h"
#include "lw_txt.h"

#include "io_pan.h"

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The dialog's test fixture, started once for the whole run.
class Banc : public lwtest::DisplayDriver {
public:
    // GoogleTest declares this pure virtual; the empty body lets the fixture be created by hand,
    // outside the test runner.
    void TestBody() override {}
    // Does by hand what the runner would do, then loads the shader and texture tables, shows the
    // panel, opens the shader editor and notes the preview zone. The order counts: the zone is
    // asked for only after the panel is up and settle has run.
    bool demarre()
    {
        SetUp();
        // A failed assertion in SetUp does not come back as a return value, so the failure flag is
        // read instead.
        if (::testing::Test::HasFailure())
            return false;
        cfg = dir_ / "cfg";
        fs::create_directories(cfg);
        std::snprintf(sstate[1], LONG_SSTATE, "%s", cfg.c_str());
        std::snprintf(sstate[15], LONG_SSTATE, "%s", (zvtest::source_dir() / "data").c_str());
        rstate[RS_COEF_UNITE] = 1;
        // Both tables are emptied before loading, so nothing from SetUp remains in them.
        libere_tableau_textures();
        libere_tableau_shaders();
        if (lit_tableau_shaders((zvtest::source_dir() / "data").c_str()) != 0)
            return false;
        lit_tableau_textures(cfg.c_str(), "DEFAULT.TTU");
        istate[IS_SHADER_PAGE_1] = 4, istate[IS_SHADER_PAGE_2] = 0, istate[IS_SHADER_PAGE_3] = 0, istate[IS_SHADER_PAGE_4] = 0;
        istate[IS_PRIMITIVE_APERCU] = 2, istate[IS_PUISSANCE_UNITE] = 2;
        if (!montre_panels(110))
            return false;
        lwk_edit_shader(30321, 0);
        settle();
        int nb = 1, z[5] = {}, W[5] = {}, H[5] = {};
        recupere_info_zone_graph(&nb, 10, 1, z, W, H);
        if (nb < 1)
            return false;
        // Only the first zone is kept. Its size is the one both images must have.
        zone = z[0], largeur = W[0], hauteur = H[0];
        return true;
    }
    void arrete() { TearDown(); }
    fs::path cfg;
    int zone = -1, largeur = 0, hauteur = 0;
};

// Starts the fixture on the first call and keeps it for the whole run. A failed start is
// remembered too, so later calls return nullptr without trying again.
Banc* banc()
{
    static std::unique_ptr<Banc> b;
    static bool ok = false;
    if (!b) {
        b = std::make_unique<Banc>();
        ok = b->demarre();
    }
    return ok ? b.get() : nullptr;
}

// The image last saved as "IMGTMP", read through the driver.
std::vector<unsigned char> imgtmp(Banc& b)
{
    // The directory and name go into writable local buffers, because the calls below are given
    // plain char arrays.
    char d[LONG_SSTATE], n[LONG_SSTATE] = "IMGTMP";
    std::snprintf(d, sizeof d, "%s", b.cfg.c_str());
    int l = 0, h = 0;
    // An unreadable file, or one whose size is not the zone's, gives an empty vector, which the
    // caller reports as an error.
    if (lwk_taille_fichier(d, n, &l, &h) != 0 || l != b.largeur || h != b.hauteur)
        return {};
    lwk_set_control_values(4, 1);
    lwk_lit_fichier(d, n);
    // Three bytes a pixel for the colours and one for the index: a 200 x 100 image takes 60,000
    // and 20,000 bytes. The index buffer is filled but not used.
    std::vector<unsigned char> rgb(size_t(l) * size_t(h) * 3), index(size_t(l) * size_t(h));
    // The height comes before the width here, the reverse of lwk_taille_fichier above.
    lwk_recup_image_rgb(rgb.data(), index.data(), h, l);
    lwk_libere_image();
    return rgb;
}

// Each benchmark fills its own image and then calls compare, so both are there only once the
// second benchmark has run.
std::vector<unsigned char> dialogue_image, direct_image;

void compare(benchmark::State& state)
{
    lwbench::compare(state, dialogue_image, direct_image, "the dialog's preview and the direct rendering differ");
}

void BM_PreviewThroughTheDialog(benchmark::State& state)
{
    Banc* b = banc();
    if (!b) {
        state.SkipWithError("no preview zone");
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < 100; i++)
            affiche_prim_preview(0, 1);
    // Read after the timed loop, so loading the file is not part of the measured time; this is the
    // last of the 100 previews.
    dialogue_image = imgtmp(*b);
    if (dialogue_image.empty())
        state.SkipWithError("no IMGTMP of the zone's size");
    compare(state);
}

// The same floor, sphere, materials, lights, camera and background made once with the kit,
// then rendered into the zone 100 times.
void BM_PreviewThroughTheKit(benchmark::State& state)
{
    Banc* b = banc();
    if (!b) {
        state.SkipWithError("no preview zone");
        return;
    }
    // Passes one shader argument: a double goes into value.d, any other type as three doubles into
    // value.v. A scalar type other than LI_DATA_DOUBLE would therefore be filled in wrongly.
    auto arg = [](LiShader s, const char* nom, int32_t type, double x, double y = 0, double z = 0) {
        _data d{};
        d.type = type;
        if (type == LI_DATA_DOUBLE)
            d.value.d = x;
        else
            d.value.v[0] = x, d.value.v[1] = y, d.value.v[2] = z;
        LiShaderSetArg(s, nom, &d);
    };
    // The floor is a 6 x 6 square at z = -3. The sphere of radius 0.6 sits at the origin, so its
    // lowest point is 2.4 above the floor.
    double coins[12] = {-3, 3, -3, -3, -3, -3, 3, -3, -3, 3, 3, -3};
    const int32_t token = LI_TOKEN_POSITION;
    _data r{};
    r.type = LI_DATA_TRIPLES;
    r.value.p = coins;
    const LiPrimitive sol = LiPrimitiveCreatePolygon(4, 1, &token, &r);
    const double o[3] = {0, 0, 0};
    const LiPrimitive sphere = LiPrimitiveCreateSphere(o, 0.6);
    LiPrimitiveSetSidedness(sol, 1);
    LiPrimitiveSetSidedness(sphere, 1);
    const LiMaterial damier = LiMaterialCreate();
    // The floor's checker is given only its size; the sphere's also gets its two colours
    // explicitly.
    const LiShader sd = LiShaderCreate(LI_SHADER_COLOUR, "wrapped checker");
    arg(sd, "size", LI_DATA_DOUBLE, 1.0);
    LiMaterialSetShader(damier, sd);
    // The vocabulary's checker at its defaults: size 1, white and black.
    const LiMaterial modele = LiMaterialCreate();
    const LiShader sm = LiShaderCreate(LI_SHADER_COLOUR, "wrapped checker");
    arg(sm, "size", LI_DATA_DOUBLE, 1.0);
    arg(sm, "colour", LI_DATA_COLOUR, 1, 1, 1);
    arg(sm, "alternate colour", LI_DATA_COLOUR, 0, 0, 0);
    LiMaterialSetShader(modele, sm);
    const LiShader spherique = LiShaderCreate(LI_SHADER_TEXTURE_SPACE, "spherical");
    arg(spherique, "origin", LI_DATA_POINT, 1, 0, 0);
    arg(spherique, "axis direction", LI_DATA_VECTOR, 0, 0, 0);
    arg(spherique, "latitude scale", LI_DATA_DOUBLE, 1 / 3.6);
    arg(spherique, "longitude scale", LI_DATA_DOUBLE, 1 / 3.6);
    LiPrimitiveSetMaterial(sol, damier);
    LiPrimitiveSetMaterial(sphere, modele);
    // Only the sphere gets the spherical mapping; the floor has no texture space set.
    LiPrimitiveSetTextureSpace(sphere, spherique);
    // Joins floor and sphere into one chain, so the clean-up needs a single destroy call on liste.
    LiReference liste = LiPrimitiveReferenceAppend(LiPrimitiveReferenceCreate(sol), LiPrimitiveReferenceCreate(sphere));
    LiShader lumieres[2] = {LiShaderCreate(LI_SHADER_LIGHT, "ambient"), LiShaderCreate(LI_SHADER_LIGHT, "distant")};
    arg(lumieres[0], "intensity", LI_DATA_DOUBLE, 0.2);
    arg(lumieres[1], "intensity", LI_DATA_DOUBLE, 0.7);
    arg(lumieres[1], "location", LI_DATA_POINT, 1.0, -1.0, 3.0);
    const LiShaderList ll = LiShaderListCreate(2, lumieres);
    const LiShader fond = LiShaderCreate(LI_SHADER_BACKGROUND, "graduated");
    const double oeil[3] = {0, -1.5, 1.5}, haut[3] = {0, 0, 1};
    // The eye is about 2.12 from the sphere's centre, so it stands outside the sphere, whose
    // nearest point, about 1.52 away, is well beyond the near clipping distance of 0.01.
    LiViewSetPinhole(0, oeil, o, haut, LI_VIEW_PERSPECTIVE, 50.0);
    // Rendering at the zone's size makes this image comparable, pixel for pixel, with the
    // dialog's.
    LiViewSetResolution(0, b->largeur, b->hauteur, 1.0);
    LiViewSetClipping(0, 0.01, 100000);
    LiLightListSet(ll);
    LiBackgroundSet(fond);
    LiForegroundSet(0);
    LiPrimitiveListSet(liste);
    lwk_set_control_values(4, 1);
    lwk_set_control_values(2, 1);
    lwk_set_control_values(6, 0);
    lwk_set_control_values(7, 0);
    lwk_set_control_values(11, 0);
    lwk_bouton(1, &b->zone);
    lwk_definition_palette(0);
    // Everything above is made once and not timed, whereas the dialog's figure covers whatever
    // affiche_prim_preview does on each call.
    for (auto _ : state)
        for (int i = 0; i < 100; i++) {
            LiExecute(0x200002);
            // Each image is released before the next render except the last, i = 99, which is read
            // after the loop and released then.
            if (i < 99)
                lwk_libere_image();
        }
    direct_image.assign(size_t(b->largeur) * size_t(b->hauteur) * 3, 0);
    std::vector<unsigned char> index(size_t(b->largeur) * size_t(b->hauteur));
    // On failure the image is emptied, and that serves as the error flag further down, so the
    // clean-up in between runs in either case.
    if (lwk_recup_image_rgb(direct_image.data(), index.data(), b->hauteur, b->largeur) != 0)
        direct_image.clear();
    lwk_libere_image();
    // The scene's lists are set to none before their contents are destroyed, so the kit is not
    // left pointing at dead objects.
    LiPrimitiveListSet(0);
    LiBackgroundSet(0);
    LiLightListSet(0);
    // No separate destroy call follows for the floor and the sphere: the 1 makes them go with
    // their references.
    LiPrimitiveReferenceDestroy(liste, 1);
    LiShaderReferenceDestroy(ll, 1);
    LiShaderDestroy(fond);
    lwk_delete_materiau(const_cast<LiMaterial*>(&damier));
    lwk_delete_materiau(const_cast<LiMaterial*>(&modele));
    LiShaderDestroy(spherique);
    if (direct_image.empty())
        state.SkipWithError("no image");
    compare(state);
}

// A single iteration already holds 100 renders, so the time shown is for 100 images. The kit runs
// first, and its image is ready when the dialog's benchmark compares.
BENCHMARK(BM_PreviewThroughTheKit)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PreviewThroughTheDialog)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
