// The shaded rendering window opened by 30601 on a real element table: pixels read back against
// the closed form of the light, drags through XTest, panel changes, the hand-over and failures.
#include "ogl_test.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_blo_mat.h"
#include "io_fic.h"
#include "ogl_int.h"
#include "ogl_rendu.h"
#include "x11_evt.h"
#include "x11_ini.h"
#include "x11_pal.h"
#include "xvfb.h"
#include "ogl_textures.h"
#include "zvlwk.h"
#include "zvogl.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <map>
#include <vector>

using namespace ogltest;
namespace fs = std::filesystem;

namespace {

constexpr int W = 200, H = 150;

// While a rendering-window test runs, the window filter shows every valid existing element,
// or none when a test hides them all.
bool filtre_test = false, tout_cache = false;
int type_cache = -1;  // elements of that type hidden too
// Renders started by the hand-over, and the camera targets refused, by the test program's own
// lwk_rendu and ecrit_lwk_camera_cible in front of the renderer's.
int nb_rendus = 0;
bool cible_refusee = false;
using Rgb = std::array<int, 3>;

// Materials' images written in a directory of their own, read through the renderer's image
// driver while the object lives.
class ImagesDeMateriaux {
public:
    ImagesDeMateriaux() : dir_(fs::temp_directory_path() / ("zvrnd" + std::to_string(getpid())))
    {
        fs::create_directories(dir_);
        ouvert_ = ouvre_lightworks(nullptr) == 0;
        EXPECT_TRUE(ouvert_);
    }
    ~ImagesDeMateriaux()
    {
        lwk_libere_image();
        if (ouvert_)
            ferme_lightworks();
        fs::remove_all(dir_);
    }
    ImagesDeMateriaux(const ImagesDeMateriaux&) = delete;
    ImagesDeMateriaux& operator=(const ImagesDeMateriaux&) = delete;
    // Material m textured by a uniform 4 x 4 image of that colour.
    void materiau(int m, Rgb8 c) const
    {
        const std::string nom = "R" + std::to_string(m) + ".TGA";
        ecrit_tga((dir_ / nom).string(), 4, 4, [c](int, int) { return c; });
        mappings[m] = {dir_.string() + "/", nom, 100, 10, 10, 0};
    }

private:
    fs::path dir_;
    bool ouvert_ = false;
};

class RenderingWindow : public OglBdd {
protected:
    void SetUp() override
    {
        OglBdd::SetUp();
        ferme_17();
        filtre_test = true;
        tout_cache = false;
        type_cache = -1;
        cible_refusee = plages_refusees = false;
        echap_au_test = 0;
        nb_rendus = 0;
        mappings.clear();
        erreurs_montrees.clear();
        textes_montres.clear();
        for (int i : {286, 287, 288, 289, 290, 291, 323, 324, 343, 159})
            istate_[i] = istate[i];
        for (int i : {79, 494, 495, 525})
            bstate_[i] = bstate[i];
        for (int i = 77; i <= 83; i++)
            rstate_[i] = rstate[i];
        rstate_[107] = rstate[RS_TAILLE_CAMERA];
        istate[IS_LARGEUR_SIMU] = W, istate[IS_HAUTEUR_SIMU] = H;
        istate[IS_LUMIERE_AMBIANTE_OGL] = 40, istate[IS_LUMIERE_DIFFUSE_OGL] = 60, istate[IS_LUMIERE_SPECULAIRE_OGL] = 0;
        istate[IS_MODE_SOURIS_OGL] = 1, istate[IS_RENDU_OMBRE_OGL] = 1, istate[IS_QUALITE_VUE_OGL] = 2, istate[IS_FENETRE_ACTIVE] = 0;
        bstate[BS_DECOUPE_VUE_OGL] = bstate[BS_VUE_MARCHE] = bstate[BS_TEXTURES_OGL] = 0;
    }
    void TearDown() override
    {
        ferme_17();
        filtre_test = false;
        cible_refusee = plages_refusees = false;
        echap_au_test = 0;
        mappings.clear();
        for (auto [i, v] : istate_)
            istate[i] = v;
        for (auto [i, v] : bstate_)
            bstate[i] = v;
        for (auto [i, v] : rstate_)
            rstate[i] = v;
        OglBdd::TearDown();
    }
    // Pixel (x, y) of slot 17 from the bottom left, drawn again once the window is viewable.
    static Rgb pixel(int x, int y)
    {
        int rx, ry;
        origine(rx, ry);
        auxAffiche(TK_FEN_OGL);
        glFinish();
        XSync(x11_disp, False);
        const unsigned long p = zvtest::read_pixel(peer(), tabWindInfo[TK_FEN_OGL].glwin, x, H - 1 - y);
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    }
    static Rgb palette(int c)
    {
        Rgb r;
        grx_recup_rgb(c, r.data());
        return r;
    }
    static void proche(const Rgb& a, const Rgb& b, const char* ou)
    {
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(a[k], b[k], 2) << ou << " component " << k;
    }
    // The window viewable and the pointer's position in root coordinates of its corner.
    static void origine(int& rx, int& ry)
    {
        Window w = tabWindInfo[TK_FEN_OGL].glwin;
        attend_visible(w);
        Window enfant;
        XTranslateCoordinates(peer(), w, DefaultRootWindow(peer()), 0, 0, &rx, &ry, &enfant);
    }
    // The events of the window layer handed to slot 17 until none has come for a while: the
    // callbacks read the pointer when they run, so each input is handled before the next.
    static void pompe()
    {
        XSync(peer(), False);
        _GRX_EVENEMENT ev;
        for (int calme = 0, i = 0; calme < 8 && i < 400; i++) {
            XSync(x11_disp, False);
            bool vu = false;
            while (grx_digitaliseur(&ev, 0)) {
                vu = true;
                const int t = ev.type_evenement;
                const bool liste = t == 1 || t == 2 || t == 3 || t == 4 || t == 7 || t == 10 || t == 11 || t == 13 ||
                                   t == 16;
                if ((liste && test_fenetre_opengl(ev.souris_bouge.nofen)) || t == GRX_EVT_RELACHE)
                    gere_action_opengl(ev);
            }
            calme = vu ? 0 : calme + 1;
            usleep(5000);
        }
    }
    static void bouge(int x, int y)
    {
        zvtest::fake_motion(peer(), x, y);
        pompe();
    }
    static void bouton(int b, bool appui)
    {
        zvtest::fake_button(peer(), static_cast<unsigned>(b), appui);
        pompe();
    }
    std::map<int, int> istate_, bstate_;
    std::map<int, double> rstate_;
};

TEST_F(RenderingWindow, CubeFromAboveFillsItsTopFaceWithTheLitColour)
{
    const int c = 4;
    bloc(0, 0, 0, 2, 2, 2, c);
    EXPECT_EQ(appel_opengl(30601, 0), 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    EXPECT_TRUE(erreurs_montrees.empty());
    // The sphere (r = sqrt 3) fills the 150 pixels of the height: one unit is 75 / sqrt 3 pixels;
    // the top face, 2 units wide, is seen from above around the centre.
    const double u = 75 / std::sqrt(3.0);
    // Facing the light fixed to the eye: ambient 0.4 + diffuse 0.6, no specular.
    const Rgb face = palette(c);
    const Rgb fond = palette(grx_recup_couleur_fond());
    struct Cas {
        const char* ou;
        int x, y;
        Rgb attendu;
    } cas[] = {
        {"centre", W / 2, H / 2, face},
        {"inside left", static_cast<int>(W / 2 - 0.9 * u), H / 2, face},
        {"inside top", W / 2, static_cast<int>(H / 2 + 0.9 * u), face},
        {"outside right", static_cast<int>(W / 2 + 1.1 * u), H / 2, fond},
        {"outside bottom", W / 2, static_cast<int>(H / 2 - 1.1 * u), fond},
    };
    for (const Cas& k : cas)
        proche(pixel(k.x, k.y), k.attendu, k.ou);
    // 30601 again only shows the open window: the view stays.
    ogl_vue.angleZ = 30;
    EXPECT_EQ(appel_opengl(30601, 0), 0);
    EXPECT_EQ(ogl_vue.angleZ, 30);
}

TEST_F(RenderingWindow, NearerBlockHidesTheFartherOne)
{
    bloc(0, 0, 0, 4, 4, 1, 2);
    bloc(1, 1, 2, 3, 3, 3, 4);
    lignes_message.clear();
    appel_opengl(30601, 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    const double u = 75 / ogl_vue.sphere_espace[3];
    proche(pixel(W / 2, H / 2), palette(4), "over both");
    proche(pixel(static_cast<int>(W / 2 + 1.5 * u), H / 2), palette(2), "the farther one alone");
    // The progress line before each element shown: the share of the two blocks composed so far,
    // never 100%.
    char texte[256] = "";
    int lg = 0;
    f_me_lire(13, 1, texte, &lg);
    std::vector<std::string> attendu;
    int composes = 0;
    for (int n = 5; !fin_elt(n); n++)
        if (valid_elt(n) && l_exis(n)) {
            attendu.push_back(std::string(texte) + " " + std::to_string(composes * 100 / 2) + "%");
            composes += l_type(n) == 200;
        }
    EXPECT_EQ(lignes_message, attendu);
    EXPECT_EQ(lignes_message.back(), std::string(texte) + " 50%");
}

// Blocks in a row seen from above, their colours in runs and alone, a hidden element of another
// colour between the first two: each top face shows its own lit colour, the gap nothing.
TEST_F(RenderingWindow, EachBlockShowsItsColourWhateverItsNeighbours)
{
    const int couleurs[] = {4, 4, 2, 4, 3, 3, 4};
    constexpr int N = 7;
    type_cache = 201;
    for (int i = 0; i < N; i++) {
        bloc(3 * i, 0, 0, 3 * i + 2, 2, 1, couleurs[i]);
        if (i == 0)
            bloc(2.2, 0, 0, 2.8, 2, 5, 5, 201);
    }
    appel_opengl(30601, 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    EXPECT_TRUE(erreurs_montrees.empty());
    const double u = 75 / ogl_vue.sphere_espace[3], centre = (3.0 * (N - 1) + 2) / 2;
    auto colonne = [&](double x) { return static_cast<int>(std::lround(W / 2 + (x - centre) * u)); };
    for (int i = 0; i < N; i++)
        proche(pixel(colonne(3 * i + 1), H / 2), palette(couleurs[i]), ("block " + std::to_string(i)).c_str());
    proche(pixel(colonne(2.5), H / 2), palette(grx_recup_couleur_fond()), "the hidden element");
}

// The keys of the window: shading, light placement and dithering.
TEST_F(RenderingWindow, KeysSwitchShadingLightAndDithering)
{
    bloc(0, 0, 0, 1, 1, 1, 3);
    appel_opengl(30601, 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    auto touche = [](char c) {
        _GRX_EVENEMENT e{};
        e.souris_bouge.type_evenement = GRX_EVT_TOUCHE;
        e.souris_bouge.nofen = tkGetNofenSys(TK_FEN_OGL);
        e.souris_bouge.carac = c;
        auxGereActionOpengl(&e);
    };
    auto ombrage = [] {
        GLint m = 0;
        glGetIntegerv(GL_SHADE_MODEL, &m);
        return m;
    };
    touche('Q');
    EXPECT_EQ(ombrage(), GL_FLAT);
    touche('A');
    EXPECT_EQ(ombrage(), GL_SMOOTH);
    touche('F');
    EXPECT_FALSE(glIsEnabled(GL_DITHER));
    touche('R');
    EXPECT_TRUE(glIsEnabled(GL_DITHER));
    touche('D');
    EXPECT_FALSE(ogl_vue.lumieres_fixes);
    touche('E');
    EXPECT_TRUE(ogl_vue.lumieres_fixes);
}

// Walking, button 2 moves the eye up whatever its orbit function; with button 1 held too, along
// the viewing direction.
TEST_F(RenderingWindow, WalkDragsMoveTheEye)
{
    bloc(0, 0, 0, 2, 2, 2, 4);
    bstate[BS_VUE_MARCHE] = 1;
    istate[IS_MODE_SOURIS_OGL] = 2;
    appel_opengl(30601, 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    int rx = 0, ry = 0;
    origine(rx, ry);
    pompe();
    const double r = std::sqrt(3.0);
    EXPECT_FLOAT_EQ(ogl_vue.eyex, static_cast<float>(1 + r));
    EXPECT_FLOAT_EQ(ogl_vue.eyey, static_cast<float>(1 - r));
    EXPECT_FLOAT_EQ(ogl_vue.eyez, 1);
    // Up by 30 pixels in steps: the eye rises by 30 / 150 of 4r.
    auto glisse = [&] {
        for (int i = 1; i <= 3; i++)
            bouge(rx + 100, ry + 100 - 10 * i);
    };
    bouge(rx + 100, ry + 100);
    bouton(2, true);
    glisse();
    bouton(2, false);
    EXPECT_EQ(ogl_vue.etat_clip, 0);
    const double k = 30.0 / H * r * 4;
    EXPECT_NEAR(ogl_vue.eyez, 1 + k, 1e-4);
    EXPECT_NEAR(ogl_vue.eyex, 1 + r, 1e-5);
    // Both buttons: along the direction (-1, 1, 0), which does not turn.
    bouge(rx + 100, ry + 100);
    bouton(1, true);
    bouton(2, true);
    glisse();
    bouton(2, false);
    bouton(1, false);
    EXPECT_NEAR(ogl_vue.eyex, 1 + r - k, 1e-4);
    EXPECT_NEAR(ogl_vue.eyey, 1 - r + k, 1e-4);
    EXPECT_NEAR(ogl_vue.eyez, 1 + k, 1e-4);
    EXPECT_FLOAT_EQ(ogl_vue.directx, -1);
    EXPECT_FLOAT_EQ(ogl_vue.directy, 1);
}

// Walking, the hand-over gives a perspective camera at the walk eye looking along its direction.
TEST_F(RenderingWindow, HandOverInWalkModeIsAPerspectiveFromTheEye)
{
    bloc(1, 2, 3, 3, 4, 7, 4);
    bstate[BS_VUE_MARCHE] = 1;
    istate[IS_ANGLE_VUE_OGL] = 30;
    appel_opengl(30601, 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    EXPECT_EQ(appel_opengl(30603, 0), 0);
    EXPECT_TRUE(erreurs_montrees.empty());
    const double r = std::sqrt(4 + 4 + 16) / 2;
    const double oeil[3] = {2 + r, 3 - r, 5}, cible[3] = {1 + r, 4 - r, 5};
    EXPECT_EQ(bstate[BS_CAMERA_FOCALE], 1);
    EXPECT_NEAR(rstate[RS_FOCALE], 54, 1e-9);
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(rstate[RS_CAMERA_CIBLE_X + k], oeil[k], 1e-5);
        EXPECT_NEAR(rstate[RS_CAMERA_OEIL_X + k], cible[k], 1e-5);
    }
    EXPECT_EQ(nb_rendus, 1);
}

TEST_F(RenderingWindow, EmptyOrHiddenOpensInTheBackgroundColour)
{
    for (bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "everything hidden" : "empty database");
        if (cache)
            bloc(0, 0, 0, 2, 2, 2, 4);
        tout_cache = cache;
        EXPECT_EQ(appel_opengl(30601, 0), 0);
        ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
        EXPECT_TRUE(erreurs_montrees.empty());
        EXPECT_TRUE(textes_montres.empty()) << textes_montres.front();
        proche(pixel(W / 2, H / 2), palette(grx_recup_couleur_fond()), "centre");
        ferme_17();
    }
}

TEST_F(RenderingWindow, FailuresCloseTheWindowWithTheirError)
{
    bloc(0, 0, 0, 1, 1, 1, 3);
    struct Cas {
        const char* nom;
        void (*prepare)();
        std::pair<int, int> erreur;
    } cas[] = {
        {"textures on and none loadable", [] { bstate[BS_TEXTURES_OGL] = 1; }, {6, 13}},
        {"indirect context refused", [] { indirect_force = true; }, {5, 13}},
        {"single buffer obtained for double", [] { buffer_inverse = true; }, {5, 13}},
        {"no list names", [] { plages_refusees = true; }, {-5, 13}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        erreurs_montrees.clear();
        c.prepare();
        EXPECT_EQ(appel_opengl(30601, 0), 0);
        bstate[BS_TEXTURES_OGL] = 0;
        indirect_force = buffer_inverse = plages_refusees = false;
        EXPECT_FALSE(tkContexteExiste(TK_FEN_OGL));
        ASSERT_EQ(erreurs_montrees.size(), 1u);
        EXPECT_EQ(erreurs_montrees[0], c.erreur);
    }
}

// A texture is loaded, then no list names are left for the elements: the window closes and the
// texture table is emptied.
TEST_F(RenderingWindow, FailureAfterTheTexturePassReleasesTheTextures)
{
    const ImagesDeMateriaux images;
    const int b = bloc(0, 0, 0, 1, 1, 1, 3);
    e_ngda(7, b);
    images.materiau(7, {10, 200, 30});
    bstate[BS_TEXTURES_OGL] = 1;
    plages_refusees = true;
    EXPECT_EQ(appel_opengl(30601, 0), 0);
    EXPECT_FALSE(tkContexteExiste(TK_FEN_OGL));
    ASSERT_EQ(erreurs_montrees.size(), 1u);
    EXPECT_EQ(erreurs_montrees[0], std::make_pair(-5, 13));
    EXPECT_EQ(ogl_cherche_bdd_texture(7), -1);
}

// With textures on, a material without texture after a textured one is drawn in its lit colour,
// the textured one in its image's colour (decal).
TEST_F(RenderingWindow, TexturedAndPlainMaterialsSideBySide)
{
    const ImagesDeMateriaux images;
    const int a = bloc(0, 0, 0, 2, 2, 1, 4), b = bloc(3, 0, 0, 5, 2, 1, 2);
    e_ngda(7, a);
    e_ngda(8, b);
    images.materiau(7, {10, 200, 30});
    bstate[BS_TEXTURES_OGL] = 1;
    istate[IS_RENDU_OMBRE_OGL] = 0;  // textures on: shaded all the same
    EXPECT_EQ(appel_opengl(30601, 0), 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    EXPECT_TRUE(erreurs_montrees.empty());
    EXPECT_EQ(istate[IS_RENDU_OMBRE_OGL], 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    const double u = 75 / ogl_vue.sphere_espace[3];
    proche(pixel(static_cast<int>(W / 2 - 1.5 * u), H / 2), Rgb{10, 200, 30}, "textured");
    proche(pixel(static_cast<int>(W / 2 + 1.5 * u), H / 2), palette(2), "plain");
}

// Escape while the lists are built: the pass ends after the element it was pressed at.
TEST_F(RenderingWindow, EscapeStopsTheBuildingAfterTheCurrentElement)
{
    const ImagesDeMateriaux images;
    const int a = bloc(0, 0, 0, 2, 2, 1, 4), b = bloc(3, 0, 0, 5, 2, 1, 2);
    e_ngda(7, a);
    e_ngda(8, b);
    const Rgb fond = palette(grx_recup_couleur_fond());
    struct Cas {
        const char* nom;
        bool textures;
        int echap_a;  // the element number whose break test sees Escape
        std::vector<std::pair<int, int>> erreurs;
        Rgb gauche, droite;
    } cas[] = {
        {"lists of the first block only", false, a, {}, palette(4), fond},
        {"textures of the first block, then no list built", true, a, {}, fond, fond},
        {"no texture yet: error 6", true, 5, {{6, 13}}, {}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_LT(c.echap_a, b);
        mappings.clear();
        if (c.textures)
            images.materiau(7, {10, 200, 30});
        erreurs_montrees.clear();
        bstate[BS_TEXTURES_OGL] = c.textures;
        echap_au_test = c.echap_a - 5 + 1;
        EXPECT_EQ(appel_opengl(30601, 0), 0);
        echap_au_test = 0;
        EXPECT_EQ(erreurs_montrees, c.erreurs);
        EXPECT_EQ(tkContexteExiste(TK_FEN_OGL), c.erreurs.empty());
        if (c.erreurs.empty()) {
            const double u = 75 / ogl_vue.sphere_espace[3];
            proche(pixel(static_cast<int>(W / 2 - 1.5 * u), H / 2), c.gauche, "first block");
            proche(pixel(static_cast<int>(W / 2 + 1.5 * u), H / 2), c.droite, "second block");
        }
        ferme_17();
    }
}

TEST_F(RenderingWindow, PanelChangesReachTheOpenWindow)
{
    EXPECT_EQ(ogl_valide_params(1), -1) << "no window";
    bloc(0, 0, 0, 1, 1, 1, 3);
    appel_opengl(30601, 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    ogl_maj_state(1, 494, 1, 0, nullptr, 0);
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE)) << "clipping shows the inside of cut solids";
    ogl_maj_state(1, 494, 0, 0, nullptr, 0);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    // Wire frame: no lighting, no depth test.
    ogl_maj_state(2, 291, 0, 0, nullptr, 0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    ogl_maj_state(2, 291, 1, 0, nullptr, 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    // D turns the light with the model; any panel change puts it back on the eye.
    _GRX_EVENEMENT e{};
    e.souris_bouge.type_evenement = GRX_EVT_TOUCHE;
    e.souris_bouge.nofen = tkGetNofenSys(TK_FEN_OGL);
    e.souris_bouge.carac = 'D';
    auxGereActionOpengl(&e);
    EXPECT_FALSE(ogl_vue.lumieres_fixes);
    ogl_maj_state(2, 287, 50, 0, nullptr, 0);
    EXPECT_TRUE(ogl_vue.lumieres_fixes);
}

// A drag of half the width with button 1 at zoom 2 turns the view by 90 degrees about z; a
// release outside the window ends it; button 2 zooms, no lower than 0.1.
TEST_F(RenderingWindow, DragsTurnAndZoomTheOrbit)
{
    bloc(0, 0, 0, 2, 2, 2, 4);
    appel_opengl(30601, 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    int rx = 0, ry = 0;
    origine(rx, ry);
    pompe();
    ogl_vue.scale = 2;
    bouge(rx + 40, ry + 75);
    bouton(1, true);
    bouge(rx + 40 + static_cast<int>(ogl_vue.lar) / 2, ry + 75);
    bouton(1, false);
    EXPECT_NEAR(ogl_vue.angleZ, 90, 1e-4);
    EXPECT_EQ(ogl_vue.etat_move, 0);
    // Pressed inside, released outside: the drag ends all the same.
    bouge(rx + 100, ry + 75);
    bouton(1, true);
    EXPECT_EQ(ogl_vue.etat_move, 1);
    bouge(rx + W + 40, ry + 75);
    bouton(1, false);
    EXPECT_EQ(ogl_vue.etat_move, 0);
    // Zoom: the pointer's y grows down the window, so a drag up most of the height takes away
    // most of the zoom; twice, it stops at 0.1.
    for (int i = 0; i < 2; i++) {
        bouge(rx + 100, ry + H - 5);
        bouton(2, true);
        bouge(rx + 100, ry + 5);
        bouton(2, false);
        EXPECT_LT(ogl_vue.scale, 2 * 0.3f);
    }
    EXPECT_FLOAT_EQ(ogl_vue.scale, 0.1f);
    EXPECT_EQ(ogl_vue.etat_scale, 0);
}

// The hand-over at the first view: the eye at the centre + (0, 0, r), the target one unit below,
// a parallel view 2r wide; a camera is made once and moved after.
TEST_F(RenderingWindow, HandOverPlacesTheCamera)
{
    const int premier = dernier_elt();
    std::vector<double> avant(rstate + 77, rstate + 84);
    EXPECT_EQ(appel_opengl(30603, 0), 0);
    EXPECT_EQ(dernier_elt(), premier) << "no window: nothing done";
    EXPECT_EQ(std::vector<double>(rstate + 77, rstate + 84), avant);
    bloc(1, 2, 3, 3, 4, 7, 4);
    appel_opengl(30601, 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    EXPECT_EQ(appel_opengl(30603, 0), 0);
    EXPECT_TRUE(erreurs_montrees.empty());
    const double r = std::sqrt(4 + 4 + 16) / 2;
    const double c[3] = {2, 3, 5};
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(rstate[RS_CAMERA_CIBLE_X + k], c[k] + (k == 2 ? r : 0), 1e-9);
        EXPECT_NEAR(rstate[RS_CAMERA_OEIL_X + k], c[k] + (k == 2 ? r - 1 : 0), 1e-9);
    }
    EXPECT_EQ(bstate[BS_CAMERA_FOCALE], 0);
    EXPECT_NEAR(rstate[RS_TAILLE_CAMERA], 2 * r, 1e-9);
    const int oeil = premier + 2, cible = premier + 3;
    ASSERT_EQ(dernier_elt(), cible);
    EXPECT_EQ(l_type(oeil), 206);
    EXPECT_EQ(l_type(cible), 207);
    EXPECT_EQ(l_liesu(oeil), cible);
    EXPECT_EQ(l_liepr(cible), oeil);
    // A second hand-over, after a turn: the same camera.
    ogl_vue.angleZ = 90;
    EXPECT_EQ(appel_opengl(30603, 0), 0);
    EXPECT_EQ(dernier_elt(), cible);
    EXPECT_EQ(nb_rendus, 2);
}

// The elements that exist, element by element.
std::vector<bool> existants()
{
    std::vector<bool> e;
    for (int n = 0; n <= dernier_elt(); n++)
        e.push_back(valid_elt(n) && l_exis(n));
    return e;
}

// A camera hidden by the window's filter is error 4; a camera that cannot be written is -2 and
// leaves no element behind; either way nothing is rendered and the camera items stay.
TEST_F(RenderingWindow, HandOverFailuresRenderNothing)
{
    bloc(1, 2, 3, 3, 4, 7, 4);
    appel_opengl(30601, 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    struct Cas {
        const char* nom;
        void (*prepare)();
        std::pair<int, int> erreur;
    } cas[] = {
        {"the camera's target cannot be written", [] { cible_refusee = true; }, {-2, 13}},
        {"the camera hidden by the filter", [] { type_cache = 206; }, {4, 13}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.erreur.first == 4) {
            ASSERT_EQ(appel_opengl(30603, 0), 0);  // the camera made
            ASSERT_EQ(l_type(dernier_elt()), 207);
        }
        erreurs_montrees.clear();
        nb_rendus = 0;
        const std::vector<bool> avant = existants();
        const std::vector<double> items(rstate + 77, rstate + 108);
        const int b79 = bstate[BS_CAMERA_FOCALE];
        c.prepare();
        EXPECT_EQ(appel_opengl(30603, 0), 0);
        ASSERT_EQ(erreurs_montrees.size(), 1u);
        EXPECT_EQ(erreurs_montrees[0], c.erreur);
        EXPECT_EQ(nb_rendus, 0);
        std::vector<bool> apres = existants();
        EXPECT_GE(apres.size(), avant.size());
        for (size_t k = avant.size(); k < apres.size(); k++)
            EXPECT_FALSE(apres[k]) << "element " << k << " left behind";
        apres.resize(avant.size());
        EXPECT_EQ(apres, avant);
        EXPECT_EQ(std::vector<double>(rstate + 77, rstate + 108), items);
        EXPECT_EQ(bstate[BS_CAMERA_FOCALE], b79);
        cible_refusee = false;
    }
    // With the window closed the hidden camera is not even looked at.
    ferme_17();
    erreurs_montrees.clear();
    EXPECT_EQ(appel_opengl(30603, 0), 0);
    EXPECT_TRUE(erreurs_montrees.empty());
    EXPECT_EQ(nb_rendus, 0);
}

}  // namespace

// In front of the search's filter while a rendering-window test runs.
int elt_filtre(int fen, int itab, int mem)
{
    if (filtre_test)
        return !tout_cache && valid_elt(itab) && l_exis(itab) && l_type(itab) != type_cache;
    using F = int (*)(int, int, int);
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z10elt_filtreiii"));
    return vrai(fen, itab, mem);
}

int lwk_rendu(int code, int elt)
{
    nb_rendus++;
    using F = int (*)(int, int);
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z9lwk_renduii"));
    return vrai(code, elt);
}

int ecrit_lwk_camera_cible(int ajoutbdd, int typdef, int plan, int trait, int couleur, int groupe, int couche,
                           int niveau, int type, int* noelt)
{
    if (cible_refusee) {
        *noelt = MAXELT_gen;
        return 6;
    }
    using F = int (*)(int, int, int, int, int, int, int, int, int, int*);
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z22ecrit_lwk_camera_cibleiiiiiiiiiPi"));
    return vrai(ajoutbdd, typdef, plan, trait, couleur, groupe, couche, niveau, type, noelt);
}
