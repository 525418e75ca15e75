// Textures of materials: image files written here, read through the renderer's image driver,
// uploaded and read back with glGetTexImage, and the generation planes they set.
#include "ogl_test.h"

#include "ba_cal.h"
#include "ogl_textures.h"
#include "x11_pal.h"
#include "zvlwk.h"

#include <dlfcn.h>
#include <unistd.h>

#include <functional>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace ogltest;
namespace fs = std::filesystem;

namespace {

using Rgb = Rgb8;

// Each test gets its own image directory, an empty mapping table and an open renderer. materiau
// feeds the first two; taille_texture and image_texture read whatever 2D texture is current, so a
// test has to call a list or assign a texture before using them.
class Textures : public OglBdd {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it opens slot 17, whose context the texture calls
        // need.
        OglBdd::SetUp();
        // The process id keeps two test programs running at once apart. Tests of one process share
        // the name, which is why TearDown removes the directory.
        dir_ = fs::temp_directory_path() / ("zvtex" + std::to_string(getpid()));
        fs::create_directories(dir_);
        ASSERT_EQ(ouvre_lightworks(nullptr), 0);
        mappings.clear();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the lists and the renderer's image go before the
        // renderer is closed, and the base class comes last.
        ogl_detruit_textures();
        lwk_libere_image();
        ferme_lightworks();
        mappings.clear();
        fs::remove_all(dir_);
        OglBdd::TearDown();
    }
    // Material m textured by an image of w x h pixels in those colours.
    void materiau(int m, int w, int h, const std::function<Rgb(int, int)>& c, double scale = 100, int scx = 10,
                  int scy = 10, int angle = 0)
    {
        // The file name depends on m alone, so giving the same material twice overwrites its image
        // and its mapping.
        const std::string nom = "M" + std::to_string(m) + ".TGA";
        ecrit_tga((dir_ / nom).string(), w, h, c);
        // path::string() gives the directory without a final slash, so one is added.
        mappings[m] = {dir_.string() + "/", nom, scale, scx, scy, angle};
    }
    static std::array<GLint, 2> taille_texture()
    {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        return {w, h};
    }
    static std::vector<unsigned char> image_texture()
    {
        const auto [w, h] = taille_texture();
        std::vector<unsigned char> p(static_cast<size_t>(w) * h * 3);
        // Rows are packed without padding to fit the buffer of w * h * 3 bytes. With the default
        // alignment of 4, a 1 x 4 texture would be written with rows 4 bytes apart and end at byte
        // 15 of a 12-byte buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    fs::path dir_;
};

TEST_F(Textures, ImagesAreUploadedInRgbAtPowersOfTwo)
{
    // Two different pixels show both the order of the columns and that of the channels: swapped
    // red and blue would read back as 0, 0, 255 first.
    materiau(1, 2, 1, [](int i, int) { return i == 0 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; });
    // The positive result is itself the display list's name, which is why it goes straight to
    // glCallList.
    const int dl = ogl_ajoute_bdd_texture(1);
    ASSERT_GT(dl, 0);
    EXPECT_EQ(ogl_cherche_bdd_texture(1), dl);
    glCallList(static_cast<GLuint>(dl));
    EXPECT_EQ(taille_texture(), (std::array<GLint, 2>{2, 1}));
    EXPECT_EQ(image_texture(), (std::vector<unsigned char>{255, 0, 0, 0, 0, 255})) << "red first";
    // Each dimension goes up to the next power of two on its own: 100 x 60 becomes 128 x 64, 5000
    // becomes 8192 and 3 becomes 4, while 1 and 256 stay.
    struct Cas {
        int w, h;
        std::array<GLint, 2> attendu;
    } cas[] = {{100, 60, {128, 64}}, {256, 256, {256, 256}}, {5000, 1, {8192, 1}}, {1, 3, {1, 4}}};
    // Incremented before use, so the cases take materials 11 to 14 and stay clear of material 1
    // loaded above.
    int m = 10;
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        materiau(++m, c.w, c.h, [](int, int) { return Rgb{10, 200, 30}; });
        const int l = ogl_ajoute_bdd_texture(m);
        ASSERT_GT(l, 0);
        glCallList(static_cast<GLuint>(l));
        EXPECT_EQ(taille_texture(), c.attendu);
        // Averaging equal pixels gives the same colour whatever the scaling filter, so the first
        // pixel can be compared exactly.
        const std::vector<unsigned char> p = image_texture();
        ASSERT_FALSE(p.empty());
        EXPECT_EQ((Rgb{p[0], p[1], p[2]}), (Rgb{10, 200, 30})) << "uniform colour kept through the scaling";
    }
}

TEST_F(Textures, MaterialsWithoutImageAreDrawnInTheirColour)
{
    // No mapping, then a mapping whose file is missing: -2, nothing added.
    EXPECT_EQ(ogl_ajoute_bdd_texture(3), -2);
    mappings[4] = {dir_.string() + "/", "NONE.TGA", 100, 10, 10, 0};
    EXPECT_EQ(ogl_ajoute_bdd_texture(4), -2);
    EXPECT_EQ(ogl_cherche_bdd_texture(3), -1);
    EXPECT_EQ(ogl_cherche_bdd_texture(4), -1);
    // Lighting is off so that the plain current colour is what would be drawn. It has to be
    // palette colour 5, the second argument, although no list comes back.
    glDisable(GL_LIGHTING);
    EXPECT_LE(ogl_affecte_texture(3, 5, -1), 0);
    EXPECT_TRUE(couleur_courante(5));
}

TEST_F(Textures, TheTableGrowsByTenAndKeepsEveryMaterial)
{
    // Eleven materials go one past the first ten entries. Each image is a single pixel whose red
    // is the material number, so a list paired with the wrong material shows at once.
    std::vector<int> listes;
    for (int m = 1; m <= 11; m++) {
        materiau(m, 1, 1, [m](int, int) { return Rgb{static_cast<unsigned char>(m), 0, 0}; });
        listes.push_back(ogl_ajoute_bdd_texture(m));
        ASSERT_GT(listes.back(), 0) << m;
    }
    for (int m = 1; m <= 11; m++) {
        EXPECT_EQ(ogl_cherche_bdd_texture(m), listes[static_cast<size_t>(m - 1)]);
        glCallList(static_cast<GLuint>(listes[static_cast<size_t>(m - 1)]));
        EXPECT_EQ(image_texture()[0], m);
    }
    EXPECT_EQ(ogl_detruit_textures(), 0);
    EXPECT_EQ(ogl_cherche_bdd_texture(1), -1);
    // The list itself has to be gone from OpenGL, not just the table entry that held its name.
    EXPECT_FALSE(glIsList(static_cast<GLuint>(listes[0])));
}

// The sizes of the blocks grown by reallocC while recording is on, old then new.
bool suit_croissances = false;
// Filled by the reallocC at the end of this file. A test clears it and raises the flag around the
// one call it wants to observe.
std::vector<std::pair<unsigned, unsigned>> croissances;

// The table of 21 materials: room for ten more at the 1st, the 11th and the 21st, never between,
// and every material found with its own image after the moves.
TEST_F(Textures, TheTableGrowsByTenAtTheEleventhAndTwentyFirstMaterials)
{
    std::vector<int> listes;
    std::vector<std::vector<std::pair<unsigned, unsigned>>> par_materiau;
    for (int m = 1; m <= 21; m++) {
        // Red is 10 * m, at most 210 for material 21, which still fits in a byte.
        materiau(m, 1, 1, [m](int, int) { return Rgb{static_cast<unsigned char>(10 * m), 0, 0}; });
        croissances.clear();
        suit_croissances = true;
        listes.push_back(ogl_ajoute_bdd_texture(m));
        suit_croissances = false;
        ASSERT_GT(listes.back(), 0) << m;
        par_materiau.push_back(croissances);
    }
    ASSERT_EQ(par_materiau[0].size(), 1u);
    // The size of ten entries is taken from the first growth, so the test does not depend on the
    // entry's layout. If that growth were 0 to 400 bytes, the 11th material would have to give 400
    // to 800 and the 21st 800 to 1200.
    const unsigned dix = par_materiau[0][0].second;
    EXPECT_EQ(par_materiau[0][0].first, 0u);
    EXPECT_GT(dix, 0u);
    for (int m = 1; m <= 21; m++) {
        const auto& c = par_materiau[static_cast<size_t>(m - 1)];
        if (m == 11 || m == 21) {
            const unsigned avant = m == 11 ? dix : 2 * dix;
            ASSERT_EQ(c.size(), 1u) << m;
            EXPECT_EQ(c[0], std::make_pair(avant, avant + dix)) << m;
        } else if (m != 1) {
            EXPECT_TRUE(c.empty()) << m;
        }
    }
    for (int m = 1; m <= 21; m++) {
        EXPECT_EQ(ogl_cherche_bdd_texture(m), listes[static_cast<size_t>(m - 1)]) << m;
        glCallList(static_cast<GLuint>(listes[static_cast<size_t>(m - 1)]));
        EXPECT_EQ(image_texture()[0], 10 * m) << m;
    }
}

// The same material twice calls its list once: the image changed in between stays.
TEST_F(Textures, OneMaterialTwiceLoadsItsImageOnce)
{
    materiau(1, 1, 1, [](int, int) { return Rgb{200, 0, 0}; });
    materiau(2, 1, 1, [](int, int) { return Rgb{0, 200, 0}; });
    const int a = ogl_ajoute_bdd_texture(1), b = ogl_ajoute_bdd_texture(2);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(ogl_affecte_texture(1, 3, -1), a);
    EXPECT_EQ(image_texture()[0], 200);
    // A marker written over the current texture: calling the list of material 1 again would bring
    // back its red of 200.
    const unsigned char autre[3] = {7, 7, 7};
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, autre);
    EXPECT_EQ(ogl_affecte_texture(1, 3, a), a);
    EXPECT_EQ(image_texture()[0], 7) << "the list was called again";
    // The third argument is the list in force. Here it is a, not b, so the list of material 2 has
    // to be called.
    EXPECT_EQ(ogl_affecte_texture(2, 3, a), b);
    EXPECT_EQ(image_texture()[1], 200);
    EXPECT_EQ(ogl_affecte_texture(1, 3, b), a);
    EXPECT_EQ(image_texture()[0], 200);
}

TEST_F(Textures, PlanesRepeatTheImageAtTheScaledExtent)
{
    // The planes are minus one over the extent scaled by scale / 100: 200 at 50 gives 100, hence
    // -0.01 on x and y for s, and 40 gives 20, hence -0.05 on z for t. The angle leaves the planes
    // alone.
    struct Cas {
        const char* nom;
        double scale;
        int scx, scy, angle, resultat;
        std::array<GLfloat, 4> s, t;
    } cas[] = {
        {"scale 50 of 200 by 40", 50, 200, 40, 0, 0, {-0.01f, -0.01f, 0, 0}, {0, 0, -0.05f, 0}},
        {"turned by 30 degrees", 100, 10, 20, 30, 0, {-0.1f, -0.1f, 0, 0}, {0, 0, -0.05f, 0}},
        {"no extent along s", 100, 0, 20, 0, -1, {}, {}},
        {"scale 0", 0, 10, 20, 0, -1, {}, {}},
    };
    int m = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        materiau(++m, 1, 1, [](int, int) { return Rgb{1, 2, 3}; }, c.scale, c.scx, c.scy, c.angle);
        ASSERT_GT(ogl_ajoute_bdd_texture(m), 0);
        // Recognisable planes set beforehand: a refused mapping must leave them exactly so.
        const GLfloat avant[4] = {9, 8, 7, 6};
        glTexGenfv(GL_S, GL_OBJECT_PLANE, avant);
        glTexGenfv(GL_T, GL_OBJECT_PLANE, avant);
        // The rotation goes into the texture matrix, so it is reset for each case; otherwise the
        // 30 degrees of one case would still be there in the next, refused one.
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        EXPECT_EQ(ogl_affecte_uv_mapping(m, -1, -1, 0, 0, 0, -1), c.resultat);
        GLfloat s[4], t[4], tm[16];
        glGetTexGenfv(GL_S, GL_OBJECT_PLANE, s);
        glGetTexGenfv(GL_T, GL_OBJECT_PLANE, t);
        glGetFloatv(GL_TEXTURE_MATRIX, tm);
        for (int k = 0; k < 4; k++) {
            // A zero extent or scale must not reach the planes as a division by zero.
            EXPECT_TRUE(std::isfinite(s[k]) && std::isfinite(t[k]));
            EXPECT_NEAR(s[k], c.resultat ? avant[k] : c.s[k], 1e-6);
            EXPECT_NEAR(t[k], c.resultat ? avant[k] : c.t[k], 1e-6);
        }
        // The matrix is stored by columns, so elements 0 and 1 are the cosine and sine: about
        // 0.866 and 0.5 for 30 degrees, 1 and 0 when the mapping is refused.
        const double a = c.resultat ? 0 : c.angle * piC / 180;
        EXPECT_NEAR(tm[0], std::cos(a), 1e-6);
        EXPECT_NEAR(tm[1], std::sin(a), 1e-6);
        EXPECT_NEAR(tm[5], std::cos(a), 1e-6);
    }
    EXPECT_EQ(ogl_affecte_uv_mapping(99, -1, -1, 0, 0, 0, -1), -1) << "no texture loaded";
}

}  // namespace

// The library's reallocC, its growths recorded while a test asks.
void* reallocC(void* bloc, unsigned int ancienne, unsigned int nouvelle)
{
    using F = void* (*)(void*, unsigned, unsigned);
    // Looked up once, by the mangled name of reallocC(void*, unsigned, unsigned). A change of the
    // parameter types has to be made in this string too, or dlsym finds nothing and the call below
    // goes through a null pointer.
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z8reallocCPvjj"));
    if (suit_croissances)
        croissances.emplace_back(ancienne, nouvelle);
    return vrai(bloc, ancienne, nouvelle);
}
