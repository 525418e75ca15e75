// The render road on the shared X server with a real database: the render command's window and
// grounds read back from the server, the overwrite question asked of the file that will be
// written, primitives rendered through the program's driver against closed forms, the break key,
// and the view setters of windows and cameras.
#include "lw_ecran.h"

#include "lw_rnd.h"

#include "ba_cal.h"
#include "ba_fen.h"
#include "ba_mem.h"
#include "bd_gen.h"
#include "bd_max.h"
#include "io_ini.h"
#include "x11_ini.h"
#include "x11_xt.h"

#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using lwtest::DisplayDriver;

class RenderRoad : public DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        if (HasFatalFailure())
            return;
        // The piece in the allocator the application started with.
        initialise_globales_bdd(dir_.c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        images_ = dir_ / "images";
        pieces_ = dir_ / "pieces";
        fs::create_directories(images_);
        fs::create_directories(pieces_);
        std::snprintf(sstate[83], 80, "%s/", images_.c_str());
        std::snprintf(sstate[109], 80, "%s/", pieces_.c_str());
        sstate[27][0] = 0;
        bstate[BS_TAILLE_IMAGE_ETAT] = 0;
        bstate[BS_PALETTE_GRIS] = 0;
        bstate[BS_CAMERA_FOCALE] = 0;
        istate[IS_TYPE_RENDU] = 3;
        istate[IS_LARGEUR_IMAGE] = 160;
        istate[IS_HAUTEUR_IMAGE] = 120;
        istate[IS_FOND_RENDU] = 0;
        istate[IS_AVANT_PLAN_RENDU] = 0;
        istate[IS_FENETRE_ACTIVE] = 1;
        rstate[RS_CLIP_PROCHE] = 0;
        tolC = 1e-4, tolmC = 1e-8, infiniC = 999999999.9;
        // Window 1 looks down on plane 1.
        std::memset(ma[1], 0, sizeof ma[1]);
        ma[1][0] = ma[1][4] = ma[1][8] = 1;
        np[1] = 1;
        // Its extent: 160 x 120 pixels showing x from -80 to 80, y from -60 to 60.
        put_xfen_g(1, 0), put_xfen_d(1, 159), put_yfen_b(1, 0), put_yfen_h(1, 119);
        put_xut_min(1, -80.0), put_xut_max(1, 80.0), put_yut_min(1, -60.0), put_yut_max(1, 60.0);
    }
    // Rendering palette entries for the ground colours.
    void before_application() override { grx_affecte_max_couleur_rendu(16); }
    void TearDown() override
    {
        passerelle_bdd(0);
        ferme_bdd();
        DisplayDriver::TearDown();
    }
    // The graduated ground's two palette colours.
    static void graduated(const int* top, const int* bottom)
    {
        const int p = premier_indice_palette();
        int a[3] = {top[0], top[1], top[2]}, b[3] = {bottom[0], bottom[1], bottom[2]};
        put_RGB_palette(p, a);
        put_RGB_palette(p + 1, b);
        lwk_recup_couleur(112);
        istate[IS_FOND_RENDU] = 4;
    }
    fs::path images_, pieces_;
};

int ramp(int a, int b, int y, int h) { return int(std::lround(255 * ((a + (b - a) * double(y) / (h - 1)) / 255.0))); }

// "!30300" opens the rendering window and shows the grounds: the rows of the graduated ground
// follow the linear ramp from the top colour to the bottom one; the plain ground is its colour.
TEST_F(RenderRoad, TheRenderCommandShowsItsGrounds)
{
    const int top[3] = {250, 20, 0}, bottom[3] = {10, 200, 120};
    graduated(top, bottom);
    EXPECT_EQ(lwk_rendu(30300, 0), 0);
    ASSERT_NE(fen_visu, -1);
    ASSERT_TRUE(fenetre_speciale_existe());
    screenshot("render-graduated");
    const std::vector<uint8_t> e = ecran(150, 110);
    ASSERT_EQ(e.size(), size_t(150 * 110 * 3));
    for (int y = 0; y < 110; y++)
        for (int x = 0; x < 150; x += 37)
            for (int c = 0; c < 3; c++)
                ASSERT_EQ(e[3 * (size_t(y) * 150 + size_t(x)) + size_t(c)], ramp(top[c], bottom[c], y, 120)) << y;
    // Rendering again into the open window reuses it; a plain ground.
    const int p = premier_indice_palette();
    int grey[3] = {90, 91, 92};
    put_RGB_palette(p, grey);
    lwk_recup_couleur(111);
    istate[IS_FOND_RENDU] = 2;
    const int fenetre = fen_visu;
    EXPECT_EQ(lwk_rendu(30300, 0), 0);
    EXPECT_EQ(fen_visu, fenetre);
    const std::vector<uint8_t> f = ecran(150, 110);
    for (size_t i = 0; i < f.size(); i += 3)
        ASSERT_TRUE(f[i] == 90 && f[i + 1] == 91 && f[i + 2] == 92) << i;
    // The list is rebuilt while the window exists.
    EXPECT_EQ(lwk_maj_bdd(30314, 0), 0);
    EXPECT_EQ(fen_visu, fenetre);
}

// The overwrite question is about the file the rendering writes: the piece file of a line
// rendering in its directory, the image in the image directory. Declining leaves everything
// as it was; where the written file does not exist, no question comes and the rendering runs.
TEST_F(RenderRoad, TheOverwriteQuestionTestsTheFileThatWillBeWritten)
{
    struct Case {
        const char* what;
        int type;
        bool in_pieces, in_images;
        bool asked;
    };
    const Case cases[] = {{"line rendering, piece exists", 1, true, false, true},
                          {"line rendering, only an image of that name", 1, false, true, false},
                          {"image, image exists", 3, false, true, true},
                          {"image, only a piece of that name", 3, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (fenetre_speciale_existe())
            close_fenetre_speciale();
        fen_visu = -1;
        istate[IS_TYPE_RENDU] = c.type;
        istate[IS_LARGEUR_IMAGE] = 160;
        istate[IS_HAUTEUR_IMAGE] = 120;
        istate[IS_FORMAT_IMAGE_RENDU] = 1;
        bstate[BS_TAILLE_IMAGE_ETAT] = 1;
        std::snprintf(sstate[27], 80, "RENDU.PCE");
        fs::remove(pieces_ / "RENDU.PCE");
        fs::remove(images_ / "RENDU.PCE");
        const std::string old = "not to be lost";
        for (const auto& [there, dir] : {std::pair{c.in_pieces, pieces_}, std::pair{c.in_images, images_}})
            if (there)
                std::ofstream(dir / "RENDU.PCE") << old;
        const auto taille = [](const fs::path& f) { return fs::exists(f) ? int64_t(fs::file_size(f)) : -1; };
        const int64_t avant_p = taille(pieces_ / "RENDU.PCE"), avant_i = taille(images_ / "RENDU.PCE");
        // Where the question is due the user declines it with Escape; elsewhere a question would
        // wait for the watchdog's Escape and the rendering would not run.
        joue([] { return lwk_rendu(30300, 0); }, [&] {
            if (!c.asked)
                return;
            std::this_thread::sleep_for(1500ms);
            touche(XK_Escape);
        });
        settle();
        if (c.asked) {
            EXPECT_FALSE(fenetre_speciale_existe());
            EXPECT_EQ(taille(pieces_ / "RENDU.PCE"), avant_p);
            EXPECT_EQ(taille(images_ / "RENDU.PCE"), avant_i);
        } else {
            EXPECT_TRUE(fenetre_speciale_existe());
            // The other directory's file is left alone; the rendering wrote its own.
            const fs::path mine = c.type == 1 ? pieces_ / "RENDU.PCE" : images_ / "RENDU.PCE";
            const fs::path other = c.type == 1 ? images_ / "RENDU.PCE" : pieces_ / "RENDU.PCE";
            EXPECT_EQ(taille(other), int64_t(old.size()));
            EXPECT_TRUE(fs::exists(mine));
        }
        bstate[BS_TAILLE_IMAGE_ETAT] = 0;
    }
}

// Primitives through the program's driver: a flat square of a palette colour, a sphere lit by
// the eye light, in a parallel view set from a graphic window's extent.
TEST_F(RenderRoad, PrimitivesRenderThroughTheDriverAsTheirClosedForms)
{
    ASSERT_TRUE(fenetre_rendu(100, 100));
    put_xut_min(1, -50.0), put_xut_max(1, 50.0), put_yut_min(1, -50.0), put_yut_max(1, 50.0);
    double oeil[3], cible[3], up[3], fov = 0, dist = 0;
    ASSERT_EQ(lwk_cree_camera_fen(1, 1, 250000.0, 0.0, oeil, cible, up, &fov, &dist), 0);
    EXPECT_EQ(fov, 100.0);
    EXPECT_EQ(oeil[2], 250000.0);
    EXPECT_EQ(up[1], 1.0);
    init_vue_render_lwk(100, 100, oeil, cible, up, fov);
    // A sphere of radius 40 as a fine mesh with exact normals.
    std::vector<double> pos, nor;
    const int nu = 128, nv = 64;
    const double pi = std::acos(-1.0);
    for (int j = 0; j <= nv; j++)
        for (int i = 0; i <= nu; i++) {
            const double th = pi * j / nv, ph = 2 * pi * i / nu;
            const double n[3] = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
            for (int k = 0; k < 3; k++)
                pos.push_back(40 * n[k]), nor.push_back(n[k]);
        }
    std::vector<uint32_t> idx;
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++) {
            const uint32_t a = uint32_t(j * (nu + 1) + i), b = a + 1, c = a + uint32_t(nu + 1), d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    const std::vector<uint32_t> counts(idx.size() / 3, 3);
    const int32_t tokens[2] = {LI_TOKEN_POSITION, LI_TOKEN_NORMAL};
    _data rec[2] = {};
    rec[0].type = rec[1].type = LI_DATA_TRIPLES;
    rec[0].value.p = pos.data(), rec[1].value.p = nor.data();
    const LiPrimitive s = LiPrimitiveCreateMesh(int32_t(counts.size()), nullptr, counts.data(), idx.data(), 2, tokens, rec);
    ASSERT_NE(s, 0u);
    const LiReference l = LiPrimitiveReferenceCreate(s);
    LiPrimitiveListSet(l);
    lwk_set_clipping(0, 0);
    lwk_set_control_values(5, 1);
    ASSERT_EQ(LiExecute(code_execution_lwk(3)), LI_STATUS_OK);
    std::vector<uint8_t> rgb(100 * 100 * 3);
    ASSERT_EQ(lwk_recup_image_rgb(rgb.data(), nullptr, 100, 100), 0);
    double se = 0;
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 100; x++) {
            const double r = std::hypot(x + 0.5 - 50, 50 - y - 0.5) / 40;
            const double ref = r < 1 ? 255 * std::sqrt(1 - r * r) : 0;
            const double e = rgb[3 * (size_t(y) * 100 + size_t(x)) + 1] - ref;
            se += e * e;
        }
    EXPECT_GE(10 * std::log10(255.0 * 255.0 / (se / 1e4)), 35.0);
    // The screen shows the same image; the driver keeps blue, green, red.
    std::vector<uint8_t> vu = rgb;
    for (size_t i = 0; i + 2 < vu.size(); i += 3)
        std::swap(vu[i], vu[i + 2]);
    EXPECT_TRUE(montre(vu, 100, 100));
    lwk_libere_image();
    LiPrimitiveListSet(0);
    LiPrimitiveReferenceDestroy(l, 1);
}

// The break key stops an image at a row with 64, and what follows runs cleanly.
TEST_F(RenderRoad, TheBreakKeyStopsTheImage)
{
    ASSERT_TRUE(fenetre_rendu(400, 300));
    const double e[3] = {0, 0, 10}, t[3] = {0, 0, 0}, u[3] = {0, 1, 0};
    LiViewSetPinhole(0, e, t, u, LI_VIEW_PARALLEL, 4);
    LiViewSetResolution(0, 400, 300, 1.0);
    lwk_set_control_values(11, 1);
    // The key is waiting before the first row is sent.
    touche(XK_Escape);
    for (int i = 0; i < 200; i++) {
        XSync(x11_disp, False);
        if (XEventsQueued(x11_disp, QueuedAfterFlush) > 0)
            break;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(LiExecute(code_execution_lwk(8)), LI_STATUS_INTERRUPTED);
    lwk_libere_image();
    lwk_set_control_values(11, 0);
    EXPECT_EQ(LiExecute(code_execution_lwk(2)), LI_STATUS_OK);
    lwk_libere_image();
}

// Clipping: automatic values from the scene's box, explicit ones kept, a near value closer
// than the automatic one raised to it when the far one is automatic.
TEST_F(RenderRoad, ClippingFallsBackOnTheAutomaticValues)
{
    // A square tilted through depths 8 to 12 from the eye.
    const double p[12] = {-1, -1, -2, 1, -1, -2, 1, 1, 2, -1, 1, 2};
    const int32_t token = LI_TOKEN_POSITION;
    _data r{};
    r.type = LI_DATA_TRIPLES;
    r.value.p = const_cast<double*>(p);
    const LiReference l = LiPrimitiveReferenceCreate(LiPrimitiveCreatePolygon(4, 1, &token, &r));
    LiPrimitiveListSet(l);
    const double e[3] = {0, 0, 10}, t[3] = {0, 0, 0}, u[3] = {0, 1, 0};
    LiViewSetPinhole(0, e, t, u, LI_VIEW_PERSPECTIVE, 40);
    struct Case {
        double pres, loin;
        bool automatic_near, automatic_far;
    };
    const Case cases[] = {{0, 0, true, true}, {2, 30, false, false}, {1e-3, 30, false, false}, {2, 0, true, true},
                          {9, 0, false, true}};
    double an = 0, af = 0;
    LiViewAutoClipping(0);
    LiViewGetClipping(0, &an, &af);
    EXPECT_NEAR(an, 8, 0.05);
    EXPECT_NEAR(af, 12, 0.05);
    for (const Case& c : cases) {
        lwk_set_clipping(c.pres, c.loin);
        double n = 0, f = 0;
        LiViewGetClipping(0, &n, &f);
        EXPECT_EQ(n, c.automatic_near ? an : c.pres) << c.pres << " " << c.loin;
        EXPECT_EQ(f, c.automatic_far ? af : c.loin) << c.pres << " " << c.loin;
    }
    LiPrimitiveListSet(0);
    LiPrimitiveReferenceDestroy(l, 1);
}

} // namespace
