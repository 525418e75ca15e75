// The test triangle (30600), and the milling and turning simulations driven as a machining module
// would: objects from a real element table, matrices per step, tool primitives and stock
// segments; pixels read back from the server against our own rasterisation of the placed boxes.
#include "ogl_test.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "ogl_compose.h"
#include "ogl_int.h"
#include "ogl_simu.h"
#include "ogl_tri.h"
#include "x11_evt.h"
#include "x11_ini.h"
#include "x11_pal.h"
#include "xvfb.h"
#include "zvogl.h"
#include "zvtest.h"
#include "io_fic.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace ogltest;

namespace {

using Rgb = std::array<int, 3>;

Rgb pixel_17(int x, int y)
{
    glFinish();
    XSync(x11_disp, False);
    const int h = tkGetWindHeight(TK_FEN_OGL);
    const unsigned long p = zvtest::read_pixel(peer(), tabWindInfo[TK_FEN_OGL].glwin, x, h - 1 - y);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

Rgb palette(int c)
{
    Rgb r;
    grx_recup_rgb(c, r.data());
    return r;
}

bool proche(const Rgb& a, const Rgb& b, int tol = 3)
{
    for (int k = 0; k < 3; k++)
        if (std::abs(a[k] - b[k]) > tol)
            return false;
    return true;
}

std::string texte(const Rgb& c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// A key of the window layer handed to slot 17.
void touche(int carac)
{
    _GRX_EVENEMENT e{};
    e.souris_bouge.type_evenement = GRX_EVT_TOUCHE;
    e.souris_bouge.nofen = tkGetNofenSys(TK_FEN_OGL);
    e.souris_bouge.carac = carac;
    auxGereActionOpengl(&e);
}

// The events of the layer handed to slot 17 until none has come for a while.
void pompe()
{
    XSync(peer(), False);
    _GRX_EVENEMENT ev;
    for (int calme = 0, i = 0; calme < 8 && i < 400; i++) {
        XSync(x11_disp, False);
        bool vu = false;
        while (grx_digitaliseur(&ev, 0)) {
            vu = true;
            if (test_fenetre_opengl(ev.souris_bouge.nofen) || ev.type_evenement == GRX_EVT_RELACHE)
                gere_action_opengl(ev);
        }
        calme = vu ? 0 : calme + 1;
        usleep(5000);
    }
}

void origine(int& rx, int& ry)
{
    Window w = tabWindInfo[TK_FEN_OGL].glwin;
    attend_visible(w);
    Window enfant;
    XTranslateCoordinates(peer(), w, DefaultRootWindow(peer()), 0, 0, &rx, &ry, &enfant);
}

// ---------------------------------------------------------------- test triangle

class Triangle : public Ogl {
protected:
    void SetUp() override
    {
        Ogl::SetUp();
        ferme_17();
        textes_montres.clear();
    }
};

TEST_F(Triangle, CornersAndListingsAt100)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(appel_opengl(30600, 0), 0);
    const std::string sortie = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    EXPECT_EQ(tkGetWindWidth(TK_FEN_OGL), 100);
    EXPECT_EQ(tkGetWindHeight(TK_FEN_OGL), 100);
    // The listings, in the order and form of the implementation listings, and nothing after.
    const char* vendeur = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    ASSERT_NE(vendeur, nullptr);
    EXPECT_EQ(sortie.find("Informations distributeur/version:\nVendor:     " + std::string(vendeur) + "\n"), 0u);
    const size_t var = sortie.find("Variables environnement graphique:\nGL_RED_BITS=");
    ASSERT_NE(var, std::string::npos);
    EXPECT_GT(var, sortie.find("Extensions: "));
    const size_t fin = sortie.find("GL_INDEX_BITS=", var);
    ASSERT_NE(fin, std::string::npos);
    EXPECT_EQ(sortie.find('\n', fin), sortie.size() - 1) << sortie.substr(fin);
    EXPECT_TRUE(textes_montres.empty()) << textes_montres[0];
    attend_visible(tabWindInfo[TK_FEN_OGL].glwin);
    etat_fen[TK_FEN_OGL].displayFunc();
    struct Cas {
        int x, y, dominante;  // 0 red, 1 green, 2 blue, -1 black
    } cas[] = {{20, 20, 0}, {73, 20, 1}, {20, 73, 2}, {80, 80, -1}};
    for (const Cas& c : cas) {
        const Rgb p = pixel_17(c.x, c.y);
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + ": " + texte(p));
        if (c.dominante < 0) {
            EXPECT_EQ(p, (Rgb{0, 0, 0}));
            continue;
        }
        for (int k = 0; k < 3; k++) {
            if (k != c.dominante) {
                EXPECT_GT(p[c.dominante], p[k] + 100);
            }
        }
    }
    // A second 30600 while the window is open does nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(appel_opengl(30600, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The shorter side always spans 30 units.
TEST_F(Triangle, ReshapeKeepsTheShape)
{
    ASSERT_EQ(appel_opengl(30600, 0), 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    struct Cas {
        int w, h;
        double xmax, ymax;
    } cas[] = {{200, 100, 60, 30}, {100, 200, 30, 60}, {100, 100, 30, 30}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        myReshapeTriangle(c.w, c.h);
        GLdouble p[16], vp[4];
        glGetDoublev(GL_PROJECTION_MATRIX, p);
        glGetDoublev(GL_VIEWPORT, vp);
        // x' = p0 x + p12: -1 at 0, 1 at xmax.
        EXPECT_NEAR(p[12], -1, 1e-6);
        EXPECT_NEAR(p[0] * c.xmax + p[12], 1, 1e-6);
        EXPECT_NEAR(p[5] * c.ymax + p[13], 1, 1e-6);
        EXPECT_EQ(vp[2], c.w);
        EXPECT_EQ(vp[3], c.h);
    }
}

// A slot opened in another mode than the one asked for is closed: the next window opens.
TEST_F(Triangle, WrongModeLeavesTheSlotFree)
{
    buffer_inverse = true;
    EXPECT_EQ(appel_opengl(30600, 0), 0);
    EXPECT_FALSE(tkContexteExiste(TK_FEN_OGL));
    buffer_inverse = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(appel_opengl(30600, 0), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(tkContexteExiste(TK_FEN_OGL));
}

// ---------------------------------------------------------------- milling simulation

constexpr int W = 200, H = 200;

struct Boite {
    double x0, y0, z0, x1, y1, z1;
};

// The placement (12 doubles) of a translation.
std::array<double, 12> translation(double x, double y, double z) { return {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z}; }

class Milling : public OglBdd {
protected:
    void SetUp() override
    {
        OglBdd::SetUp();
        ferme_17();
        erreurs_montrees.clear();
        for (int i : {287, 288, 289, 323, 324})
            sauve_[i] = istate[i];
        istate[IS_LARGEUR_SIMU] = W, istate[IS_HAUTEUR_SIMU] = H;
        istate[IS_LUMIERE_AMBIANTE_OGL] = 40, istate[IS_LUMIERE_DIFFUSE_OGL] = 60, istate[IS_LUMIERE_SPECULAIRE_OGL] = 0;
        // The messages, as the program has them: the window's title among them, by which a
        // step sees that the window is still there.
        init_msg_std();
        char t[256];
        ASSERT_EQ(f_me_open(zvtest::data_file("msg").string().c_str(), t), 0) << t;
    }
    void TearDown() override
    {
        if (tkContexteExiste(TK_FEN_OGL))
            ogl_termine_simu();
        ferme_17();
        f_me_close();
        for (auto [i, v] : sauve_)
            istate[i] = v;
        for (LI& l : listes_)
            delete[] l.l;
        OglBdd::TearDown();
    }
    // The objects of the scene, one list of elements each, placed by translations.
    LLI objets(const std::vector<std::vector<int>>& elts)
    {
        for (LI& l : listes_)
            delete[] l.l;
        listes_.clear();
        for (const auto& e : elts) {
            LI l{static_cast<int>(e.size()), new int[e.size() + 1]};
            std::copy(e.begin(), e.end(), l.l);
            listes_.push_back(l);
        }
        return LLI{static_cast<int>(listes_.size()), listes_.data()};
    }
    // One step with the objects moved by those translations.
    int pas(const std::vector<std::array<double, 3>>& mvt, int outil)
    {
        std::vector<std::array<double, 12>> m;
        for (const auto& t : mvt)
            m.push_back(translation(t[0], t[1], t[2]));
        std::vector<double*> p;
        for (auto& x : m)
            p.push_back(x.data());
        return ogl_affiche_simu(p.data(), outil);
    }
    // Our own rasterisation of the top view: pixel centres inside the xy rectangle of the
    // highest box (the tool a disc), seen with the eye's origin at `o`; -1 for the background,
    // -2 within a pixel of an edge.
    static int couvert(int px, int py, const std::vector<Boite>& boites, const double o[3], double disque[3])
    {
        const double k = ogl_simu.sphere_espace[3] / ogl_simu.scale;
        const double x = o[0] + ((px + 0.5) / (W / 2.0) - 1) * k, y = o[1] + ((py + 0.5) / (H / 2.0) - 1) * k;
        const double marge = 1.5 * 2 * k / W;
        if (disque) {
            const double d = std::hypot(x - disque[0], y - disque[1]);
            if (d < disque[2] * 0.3)
                return 100;
            if (d < disque[2] + marge)
                return -2;
        }
        int haut = -1;
        double zh = -1e9;
        for (size_t b = 0; b < boites.size(); b++) {
            const Boite& c = boites[b];
            if (x > c.x0 - marge && x < c.x1 + marge && y > c.y0 - marge && y < c.y1 + marge) {
                if (!(x > c.x0 + marge && x < c.x1 - marge && y > c.y0 + marge && y < c.y1 - marge))
                    return -2;
                if (c.z1 > zh)
                    zh = c.z1, haut = static_cast<int>(b);
            }
        }
        return haut;
    }
    // Every tenth pixel against the rasterisation: the boxes in their colours, the tool grey.
    void compare(const std::vector<Boite>& boites, const std::vector<int>& couleurs, const double o[3],
                 double disque[3])
    {
        int vus = 0, faux = 0;
        std::string premier;
        const Rgb fond = palette(grx_recup_couleur_fond()), gris = {153, 153, 153};
        for (int py = 5; py < H; py += 10)
            for (int px = 5; px < W; px += 10) {
                const int c = couvert(px, py, boites, o, disque);
                if (c == -2)
                    continue;
                const Rgb attendu = c == -1 ? fond : c == 100 ? gris : palette(couleurs[static_cast<size_t>(c)]);
                const Rgb p = pixel_17(px, py);
                vus++;
                if (!proche(p, attendu, c == 100 ? 12 : 3) && faux++ == 0)
                    premier = std::to_string(px) + "," + std::to_string(py) + ": " + texte(p) + " for " +
                              texte(attendu);
            }
        EXPECT_GT(vus, 300);
        EXPECT_EQ(faux, 0) << premier;
    }
    std::map<int, int> sauve_;
    std::vector<LI> listes_;
};

// Two blocks placed by their matrices, a sphere tool on the first, four steps: the objects move
// with their step matrices and the tool with its carrier; the fourth step draws nothing.
TEST_F(Milling, StepsMoveObjectsAndToolAsTheRasterisationSays)
{
    const int a = bloc(0, 0, 0, 2, 2, 1, 4), b = bloc(4, 0, 0, 5, 1, 1, 2);
    auto pa = translation(0, 0, 0), pb = translation(0, 2, 0);
    double* pos[2] = {pa.data(), pb.data()};
    ASSERT_EQ(ogl_init_simulation(objets({{a}, {b}}), pos), 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    EXPECT_TRUE(erreurs_montrees.empty());
    // The scene box is that of the elements: (0, 0, 0) to (5, 2, 1).
    EXPECT_NEAR(ogl_simu.sphere_espace[3], std::sqrt(30.0) / 2, 1e-9);
    const double c[3] = {2.5, 1, 0.5};
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(ogl_simu.sphere_espace[k], c[k], 1e-9);
    // A sphere of radius 0.4 placed at (1, 1, 1), on top of the first block.
    P3 pts[6] = {{3, 0.4, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
    PG3 sphere{0, 6, pts};
    auto mo = translation(1, 1, 1);
    EXPECT_EQ(ogl_affecte_outil(LPG3{1, &sphere}, mo.data()), 0);
    attend_visible(tabWindInfo[TK_FEN_OGL].glwin);
    pompe();
    // A top view.
    ogl_simu.angleZ = ogl_simu.angleP = 0;
    const int swaps = nb_swaps;
    for (int s = 0; s < 4; s++) {
        SCOPED_TRACE("step " + std::to_string(s));
        const double dxa = 0.3 * s, dyb = -0.2 * s;
        EXPECT_EQ(pas({{dxa, 0, 0}, {0, dyb, 0}}, 0), 0);
        if (s == 3) {
            EXPECT_EQ(nb_swaps, swaps + 3) << "of four steps three draw";
            EXPECT_FLOAT_EQ(ogl_simu.matrices_position[0][12], 0.3f * 2) << "the skipped step keeps the matrices";
            continue;
        }
        const std::vector<Boite> boites = {{dxa, 0, 0, 2 + dxa, 2, 1}, {4, 2 + dyb, 0, 5, 3 + dyb, 1}};
        double disque[3] = {1 + dxa, 1, 0.4};
        compare(boites, {4, 2}, c, disque);
    }
    EXPECT_EQ(ogl_termine_simu(), 0);
    EXPECT_EQ(pas({{0, 0, 0}, {0, 0, 0}}, 0), -1) << "ended";
}

// With "H" the view follows the tool: it stays at the window's centre while the machine moves.
TEST_F(Milling, KeyHKeepsTheToolAtTheCentre)
{
    const int a = bloc(0, 0, 0, 2, 2, 1, 4), b = bloc(4, 0, 0, 5, 1, 1, 2);
    auto p0 = translation(0, 0, 0);
    double* pos[2] = {p0.data(), p0.data()};
    ASSERT_EQ(ogl_init_simulation(objets({{a}, {b}}), pos), 0);
    P3 pts[6] = {{3, 0.4, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
    PG3 sphere{0, 6, pts};
    auto mo = translation(1, 1, 1);
    ogl_affecte_outil(LPG3{1, &sphere}, mo.data());
    attend_visible(tabWindInfo[TK_FEN_OGL].glwin);
    pompe();
    ogl_simu.angleZ = ogl_simu.angleP = 0;
    touche('H');
    EXPECT_FALSE(ogl_simu.centre_scene);
    for (int s = 0; s < 3; s++) {
        SCOPED_TRACE("step " + std::to_string(s));
        const double dxa = 0.5 * s, dya = -0.25 * s;
        EXPECT_EQ(pas({{dxa, dya, 0}, {0, 0, 0}}, 0), 0);
        // The eye's origin is the tool's: its carrier's motion applied to its placement.
        const double o[3] = {1 + dxa, 1 + dya, 1};
        double disque[3] = {o[0], o[1], 0.4};
        compare({{dxa, dya, 0, 2 + dxa, 2 + dya, 1}, {4, 0, 0, 5, 1, 1}}, {4, 2}, o, disque);
        EXPECT_TRUE(proche(pixel_17(W / 2, H / 2), {153, 153, 153}, 12)) << texte(pixel_17(W / 2, H / 2));
    }
}

// Keys only change state; Escape ends the simulation and closes the window.
TEST_F(Milling, KeysAndEscape)
{
    const int a = bloc(0, 0, 0, 1, 1, 1, 4);
    auto p0 = translation(0, 0, 0);
    double* pos[1] = {p0.data()};
    ASSERT_EQ(ogl_init_simulation(objets({{a}}), pos), 0);
    ASSERT_EQ(pas({{0, 0, 0}}, 0), 0);
    touche('S');
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(ogl_simu.lumieres_actives);
    GLint mode[2];
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    touche('Z');
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(ogl_simu.depth_test_actif);
    touche('G');
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
    touche('T');
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    for (auto [k, f] : {std::pair{'0', 0}, std::pair{'2', 2}, std::pair{'1', 1}}) {
        touche(k);
        EXPECT_EQ(ogl_simu.right_func, f);
    }
    touche('D');
    EXPECT_FALSE(ogl_simu.lumieres_fixes);
    touche('E');
    EXPECT_TRUE(ogl_simu.lumieres_fixes);
    // A key alone does not draw.
    const int swaps = nb_swaps;
    touche('Q');
    EXPECT_EQ(nb_swaps, swaps);
    touche(27);
    EXPECT_FALSE(tkContexteExiste(TK_FEN_OGL));
    EXPECT_EQ(pas({{0, 0, 0}}, 0), -1);
}

// A left drag of half the width at zoom 2 turns the view by 90 degrees about z only.
TEST_F(Milling, HalfWidthDragAtScale2TurnsAQuarter)
{
    const int a = bloc(0, 0, 0, 1, 1, 1, 4);
    auto p0 = translation(0, 0, 0);
    double* pos[1] = {p0.data()};
    ASSERT_EQ(ogl_init_simulation(objets({{a}}), pos), 0);
    ASSERT_EQ(pas({{0, 0, 0}}, 0), 0);
    int rx = 0, ry = 0;
    origine(rx, ry);
    pompe();
    ogl_simu.scale = 2;
    const float z0 = ogl_simu.angleZ, p0a = ogl_simu.angleP;
    zvtest::fake_motion(peer(), rx + 40, ry + 100);
    pompe();
    zvtest::fake_button(peer(), 1, true);
    pompe();
    zvtest::fake_motion(peer(), rx + 40 + W / 2, ry + 100);
    pompe();
    zvtest::fake_button(peer(), 1, false);
    pompe();
    EXPECT_NEAR(ogl_simu.angleZ - z0, 90, 1e-3);
    EXPECT_EQ(ogl_simu.angleP, p0a);
    EXPECT_EQ(ogl_simu.etat_move, 0);
}

// The tool's primitives under its placement: every vertex on its analytic surface, as many
// polygons as GLU gives called directly for the same quadrics, and kind 5 skipped. (Mesa's
// feedback mode falls over on spheres in lists; the sphere is checked on screen above.)
TEST_F(Milling, ToolPrimitivesOnTheirSurfaces)
{
    const int a = bloc(0, 0, 0, 1, 1, 1, 4);
    auto p0 = translation(0, 0, 0);
    double* pos[1] = {p0.data()};
    ASSERT_EQ(ogl_init_simulation(objets({{a}}), pos), 0);
    auto prim = [](int genre, double r0, double r1, P3 n, P3 debut, P3 fin) {
        return std::array<P3, 6>{P3{static_cast<double>(genre), r0, 0}, P3{0, r1, 0}, P3{0, 0, 0}, n, debut, fin};
    };
    std::array<P3, 6> pts[] = {
        prim(1, 0.5, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 2}),   // cylinder along z
        prim(5, 9, 9, {0, 0, 1}, {0, 0, 0}, {5, 5, 5}),     // no such kind
        prim(2, 1, 0.5, {0, 0, 0}, {0, 3, 0}, {0, 3, 2}),   // cone along z
        prim(4, 1, 0, {0, 0, 2}, {-3, 0, 1}, {0, 0, 0}),    // disk facing z, at height 1
    };
    std::vector<PG3> l;
    for (auto& p : pts)
        l.push_back(PG3{0, 6, p.data()});
    auto mo = translation(1, 2, 3);
    ASSERT_EQ(ogl_affecte_outil(LPG3{static_cast<int>(l.size()), l.data()}, mo.data()), 0);
    vue_ortho(VUE_TAILLE, VUE_DEMI);
    glDisable(GL_CULL_FACE);
    const auto t = triangles([] { X86_glCallList(static_cast<GLuint>(ogl_simu.liste_outil)); });
    // GLU's quadrics compiled into a list of their own too: Mesa hands some of a list's
    // polygons back merged under feedback.
    const GLuint l_glu = glGenLists(1);
    GLUquadric* q = gluNewQuadric();
    glNewList(l_glu, GL_COMPILE);
    gluCylinder(q, 0.5, 0.5, 2, 12, 2);
    gluCylinder(q, 1, 0.5, 2, 12, 2);
    gluDisk(q, 0, 1, 8, 2);
    glEndList();
    gluDeleteQuadric(q);
    const size_t direct = triangles([&] { glCallList(l_glu); }).size();
    glDeleteLists(l_glu, 1);
    glEnable(GL_CULL_FACE);
    EXPECT_EQ(t.size(), direct);
    const double e = 2e-3 * VUE_DEMI;  // a window coordinate's rounding, in model units
    int hors = 0;
    for (const auto& poly : t)
        for (const P& v : poly) {
            const double x = v[0] - 1, y = v[1] - 2, z = v[2] - 3;
            const bool cyl = z > -e && z < 2 + e && std::fabs(std::hypot(x, y) - 0.5) < e;
            const bool cone = z > -e && z < 2 + e && std::fabs(std::hypot(x, y - 3) - (1 - 0.25 * z)) < e;
            const bool disque = std::fabs(z - 1) < e && std::hypot(x + 3, y) < 1 + e;
            hors += !(cyl || cone || disque);
        }
    EXPECT_EQ(hors, 0);
}

// An empty scene gets the unit cube; refusals leave slot 17 free and set nothing up.
TEST_F(Milling, EmptySceneAndRefusals)
{
    const int point = element(1, {3, 4, 5});
    auto p0 = translation(0, 0, 0);
    double* pos[8] = {p0.data(), p0.data(), p0.data(), p0.data(), p0.data(), p0.data(), p0.data(), p0.data()};
    ASSERT_EQ(ogl_init_simulation(objets({{point}}), pos), 0);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(ogl_simu.sphere_espace[k], 0);
    EXPECT_NEAR(ogl_simu.sphere_espace[3], std::sqrt(3.0), 1e-12);
    // A carrier outside the objects: -1, nothing drawn.
    const int swaps = nb_swaps;
    EXPECT_EQ(pas({{0, 0, 0}}, 1), -1);
    EXPECT_EQ(pas({{0, 0, 0}}, -1), -1);
    EXPECT_EQ(nb_swaps, swaps);
    ogl_termine_simu();
    ferme_17();
    EXPECT_EQ(pas({{0, 0, 0}}, 0), -1) << "no context";
    struct Cas {
        const char* nom;
        int n;
        bool inverse;
        int resultat;
    } cas[] = {{"8 objects", 8, false, -1}, {"no object", 0, false, -1}, {"wrong mode", 1, true, 5}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        erreurs_montrees.clear();
        buffer_inverse = c.inverse;
        std::vector<std::vector<int>> e(static_cast<size_t>(c.n), std::vector<int>{point});
        EXPECT_EQ(ogl_init_simulation(objets(e), pos), c.resultat);
        buffer_inverse = false;
        EXPECT_FALSE(tkContexteExiste(TK_FEN_OGL));
        ASSERT_EQ(erreurs_montrees.size(), 1u);
        EXPECT_EQ(erreurs_montrees[0], std::make_pair(c.resultat, 13));
    }
    // The slot is free: the next simulation opens.
    EXPECT_EQ(ogl_init_simulation(objets({{point}}), pos), 0);
    EXPECT_TRUE(tkContexteExiste(TK_FEN_OGL));
    // Open: a second one is refused with error 5, and the first one keeps its window.
    erreurs_montrees.clear();
    EXPECT_EQ(ogl_init_simulation(objets({{point}}), pos), 5);
    EXPECT_TRUE(tkContexteExiste(TK_FEN_OGL));
}

// ---------------------------------------------------------------- turning simulation

// The stock segments that the machining module's contour cutting gives (nine doubles each).
std::vector<std::array<double, 9>> segments_decoupe;

class Turning : public OglBdd {
protected:
    void SetUp() override
    {
        OglBdd::SetUp();
        ferme_17();
        erreurs_montrees.clear();
        for (int i : {287, 288, 289, 290, 323, 324})
            sauve_[i] = istate[i];
        b495_ = bstate[BS_VUE_MARCHE];
        istate[IS_LARGEUR_SIMU] = W, istate[IS_HAUTEUR_SIMU] = H;
        istate[IS_LUMIERE_AMBIANTE_OGL] = 40, istate[IS_LUMIERE_DIFFUSE_OGL] = 60, istate[IS_LUMIERE_SPECULAIRE_OGL] = 0;
        bstate[BS_VUE_MARCHE] = 0;
    }
    void TearDown() override
    {
        ferme_17();
        segments_decoupe.clear();
        for (auto [i, v] : sauve_)
            istate[i] = v;
        bstate[BS_VUE_MARCHE] = b495_;
        OglBdd::TearDown();
    }
    std::map<int, int> sauve_;
    int b495_ = 0;
};

TEST_F(Turning, SceneSphereAndASecondOpening)
{
    const double boite[6] = {0, -50, -50, 200, 50, 50};
    EXPECT_EQ(ogl_init_simu_tour(boite), 0);
    ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
    EXPECT_TRUE(erreurs_montrees.empty());
    EXPECT_NEAR(ogl_tour.sphere_espace[3], 183.71, 0.005);
    EXPECT_NEAR(ogl_tour.sphere_espace[3], 1.5 * std::sqrt(60000.0) / 2, 1e-9);
    EXPECT_EQ((std::array<double, 3>{ogl_tour.sphere_espace[0], ogl_tour.sphere_espace[1], ogl_tour.sphere_espace[2]}),
              (std::array<double, 3>{100, 0, 0}));
    // The camera starts level, at r sqrt 2 from the centre.
    const double r = ogl_tour.sphere_espace[3];
    EXPECT_NEAR(ogl_tour.eyex, 100 + r, 1e-3);
    EXPECT_NEAR(ogl_tour.eyey, -r, 1e-3);
    EXPECT_GT(ogl_tour.liste_cycle, 0);
    const GLint listes[3] = {ogl_tour.liste_lum, ogl_tour.liste_cycle, ogl_tour.liste_outil};
    ogl_tour.angleZ = 30;
    EXPECT_EQ(ogl_init_simu_tour(boite), 0);
    EXPECT_EQ(ogl_tour.angleZ, 30) << "a second opening only redraws";
    EXPECT_EQ(ogl_tour.liste_cycle, listes[1]);
    EXPECT_EQ(ogl_ferme_simu_tour(), 0);
    EXPECT_TRUE(tkContexteExiste(TK_FEN_OGL)) << "the window stays until the user closes it";
}

// The tool at (10, 20) is drawn as the outline drawn directly, moved by (10, 20, 0).
TEST_F(Turning, ToolDrawnAtItsPosition)
{
    const double boite[6] = {0, -50, -50, 200, 50, 50};
    ASSERT_EQ(ogl_init_simu_tour(boite), 0);
    P3 carre[5] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 3, 0}};
    PG3 pg{0, 5, carre};
    const LPG3 outil{1, &pg};
    EXPECT_EQ(ogl_affecte_outil_tour(outil), 0);
    const double pos[2] = {10, 20};
    EXPECT_EQ(ogl_affecte_position_outil_tour(pos), 0);
    EXPECT_EQ(ogl_affiche_simu_tour(), 0);
    const auto dessine = feedback([] { etat_fen[TK_FEN_OGL].displayFunc(); });
    auto direct = [&](float dx, float dy) {
        return feedback([&] {
            glPushMatrix();
            glPushAttrib(GL_ENABLE_BIT);
            glDisable(GL_CULL_FACE);
            glTranslatef(dx, dy, 0);
            ogl_compose_outil(outil);
            glPopAttrib();
            glPopMatrix();
        });
    };
    ASSERT_FALSE(dessine.empty());
    EXPECT_EQ(dessine, direct(10, 20));
    EXPECT_NE(dessine, direct(0, 0));
}

// Voxel centres inside a mesh of triangles, by the parity of the crossings of a ray along +z.
bool dedans(const std::vector<std::vector<P>>& polys, const P& o)
{
    int n = 0;
    for (const auto& p : polys)
        for (size_t j = 1; j + 1 < p.size(); j++) {
            const P &a = p[0], &b = p[j], &c = p[j + 1];
            // The crossing of the vertical through o with the triangle's plane, in barycentric form.
            const double d = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
            if (std::fabs(d) < 1e-12)
                continue;
            const double u = ((o[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (o[1] - a[1])) / d;
            const double v = ((b[0] - a[0]) * (o[1] - a[1]) - (o[0] - a[0]) * (b[1] - a[1])) / d;
            if (u < 0 || v < 0 || u + v > 1)
                continue;
            if (a[2] + u * (b[2] - a[2]) + v * (c[2] - a[2]) > o[2])
                n++;
        }
    return n % 2 == 1;
}

// The stock of a cut profile (radius 3 over x 0..2, a cone to 1.5 at x 4, 1.5 to x 6, with its
// end and step discs) encloses the solid of revolution: our own voxel count agrees.
TEST_F(Turning, StockOfACutProfileEnclosesTheSolid)
{
    istate[IS_PRECISION_OGL] = 100;
    const double boite[6] = {0, -3, -3, 6, 3, 3};
    ASSERT_EQ(ogl_init_simu_tour(boite), 0);
    segments_decoupe = {{0, 0, 0, 0, 3, 0, 0, 0, 0}, {0, 3, 0, 2, 3, 0, 0, 0, 0}, {2, 3, 0, 4, 1.5, 0, 0, 0, 0},
                        {4, 1.5, 0, 6, 1.5, 0, 0, 0, 0}, {6, 1.5, 0, 6, 0, 0, 0, 0, 0}};
    int typ[1] = {1};
    double fca[9] = {};
    EXPECT_EQ(ogl_affecte_cycle_tour(1, typ, fca), 0);
    vue_ortho(VUE_TAILLE, VUE_DEMI);
    glTranslated(-3, 0, 0);
    const auto t = triangles([] { X86_glCallList(static_cast<GLuint>(ogl_tour.liste_cycle)); });
    glLoadIdentity();
    ASSERT_GT(t.size(), 100u);
    auto rayon = [](double x) { return x < 2 ? 3 : x < 4 ? 3 - 0.75 * (x - 2) : 1.5; };
    int n_maillage = 0, n_solide = 0;
    const double h = 0.2;
    for (double x = -3 + h / 2; x < 3; x += h)
        for (double y = -3.1 + h / 2; y < 3.1; y += h)
            for (double z = -3.1 + h / 2 + 0.0123; z < 3.1; z += h) {
                n_maillage += dedans(t, {x, y, z});
                n_solide += std::hypot(y, z) < rayon(x + 3);
            }
    // 32 slices: the inscribed polygons lose under 1% of the area of their circles.
    EXPECT_NEAR(static_cast<double>(n_maillage) / n_solide, 0.994, 0.01);
    // An empty profile leaves an empty stock list.
    EXPECT_EQ(ogl_affecte_cycle_tour(0, nullptr, nullptr), 0);
    EXPECT_TRUE(feedback([] { X86_glCallList(static_cast<GLuint>(ogl_tour.liste_cycle)); }).empty());
}

// Without its window, the stock and the tool are refused and nothing is drawn; closing clears
// the list numbers, so another window in slot 17 is never drawn into; a wrong mode is closed.
TEST_F(Turning, NoWindowAndWrongMode)
{
    P3 carre[5] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 3, 0}};
    PG3 pg{0, 5, carre};
    int typ[1] = {1};
    double fca[9] = {};
    const double boite[6] = {0, -3, -3, 6, 3, 3};
    ASSERT_EQ(ogl_init_simu_tour(boite), 0);
    auxCloseWindow(TK_FEN_OGL);
    EXPECT_EQ((std::array<GLint, 3>{ogl_tour.liste_lum, ogl_tour.liste_cycle, ogl_tour.liste_outil}),
              (std::array<GLint, 3>{0, 0, 0}));
    for (bool triangle : {false, true}) {
        SCOPED_TRACE(triangle ? "the test triangle in slot 17" : "slot 17 closed");
        if (triangle) {
            testing::internal::CaptureStderr();
            appel_opengl(30600, 0);
            testing::internal::GetCapturedStderr();
            ASSERT_TRUE(tkContexteExiste(TK_FEN_OGL));
        }
        const int swaps = nb_swaps;
        EXPECT_EQ(ogl_affecte_cycle_tour(1, typ, fca), -1);
        EXPECT_EQ(ogl_affecte_outil_tour(LPG3{1, &pg}), -1);
        EXPECT_EQ(ogl_affiche_simu_tour(), 0);
        EXPECT_EQ(nb_swaps, swaps);
    }
    ferme_17();
    buffer_inverse = true;
    EXPECT_EQ(ogl_init_simu_tour(boite), 0);
    buffer_inverse = false;
    EXPECT_FALSE(tkContexteExiste(TK_FEN_OGL));
    ASSERT_EQ(erreurs_montrees.size(), 1u);
    EXPECT_EQ(erreurs_montrees[0], std::make_pair(5, 13));
    EXPECT_EQ(ogl_init_simu_tour(boite), 0);
    EXPECT_TRUE(tkContexteExiste(TK_FEN_OGL));
}

}  // namespace

// The machining module's contour cutting, played by the test: the scripted segments in blocks
// from the tracked allocator, which the stock drawing frees.
extern "C" int __real__Z18si_decoupe_contouriPiPdS_PS_PS0_d(int, int*, double*, int*, int**, double**, double);
extern "C" int __wrap__Z18si_decoupe_contouriPiPdS_PS_PS0_d(int nb, int* ttyp, double* tfca, int* nseg, int** types,
                                                             double** coords, double tol)
{
    if (segments_decoupe.empty())
        return __real__Z18si_decoupe_contouriPiPdS_PS_PS0_d(nb, ttyp, tfca, nseg, types, coords, tol);
    const int n = static_cast<int>(segments_decoupe.size());
    *nseg = n;
    *types = static_cast<int*>(mallocC(static_cast<unsigned>(n * sizeof(int))));
    *coords = static_cast<double*>(mallocC(static_cast<unsigned>(n * 9 * sizeof(double))));
    for (int i = 0; i < n; i++) {
        (*types)[i] = 1;
        std::memcpy(*coords + 9 * i, segments_decoupe[static_cast<size_t>(i)].data(), 9 * sizeof(double));
    }
    return 0;
}
