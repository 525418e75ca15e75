// Matrices against Mesa's own on random cases, and the materials, clear colour and box drawer read
// back from a real context.
#include "ogl_test.h"

#include "ogl_materiel.h"
#include "ogl_matrice.h"
#include "ba_cal.h"
#include "x11_ini.h"
#include "x11_pal.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

using namespace ogltest;

namespace {

// Feeds random angles and axes both to the matrix routines and to the matching GL calls, compares
// the sixteen entries, then chains products and inverses from the same rotation. The tests that
// need GL open a window first; the edge cases are pure arithmetic and open none. The colour tests
// set state through the routines under test and read it back as GL state, as back-buffer pixels
// and, after a swap, as a screen pixel seen by another X client. The box test works on window
// coordinates captured in feedback.
class Matrices : public Ogl {};

TEST_F(Matrices, RotationIsGlRotated)
{
    ASSERT_TRUE(ouvre_17());
    // The fixed seed repeats the same cases on a given standard library, so a reported case number
    // can be replayed.
    std::mt19937 g(128);
    std::uniform_real_distribution<double> u(-3, 3), a(-720, 720);
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < 200; i++) {
        double ang = a(g), x = u(g), y = u(g), z = u(g);
        double m[16], gl[16];
        ASSERT_EQ(ogl_matrice_rotation(ang, x, y, z, m), 0);
        glLoadIdentity();
        glRotated(ang, x, y, z);
        glGetDoublev(GL_MODELVIEW_MATRIX, gl);
        for (int k = 0; k < 16; k++)
            ASSERT_NEAR(m[k], gl[k], 1e-6) << "case " << i << " index " << k;
        // The product against Mesa's.
        double t[16], p[16], glp[16];
        ogl_matrice_translation(x, z, y, t);
        // GL multiplies each new matrix on the right, so glTranslated followed by glRotated is t
        // times m. Swapping the two arguments would rotate the translation as well.
        ogl_mult_matrice4_4(t, m, p);
        glLoadIdentity();
        glTranslated(x, z, y);
        glRotated(ang, x, y, z);
        glGetDoublev(GL_MODELVIEW_MATRIX, glp);
        for (int k = 0; k < 16; k++)
            ASSERT_NEAR(p[k], glp[k], 1e-6);
        // A placement times its inverse is the identity, in both precisions.
        double inv[16], id[16];
        ogl_inverse_matrice_transf_double(p, inv);
        ogl_mult_matrice4_4(p, inv, id);
        float pf[16], invf[16];
        for (int k = 0; k < 16; k++)
            pf[k] = static_cast<float>(p[k]);
        ogl_inverse_matrice_transf(pf, invf);
        for (int k = 0; k < 16; k++) {
            // In a 4 by 4 array the indices divisible by 5, namely 0, 5, 10 and 15, are the
            // diagonal. The 1e-12 bound is possible because both factors are in double precision;
            // the float inverse below gets 1e-5.
            ASSERT_NEAR(id[k], k % 5 == 0 ? 1.0 : 0.0, 1e-12);
            ASSERT_NEAR(invf[k], inv[k], 1e-5);
        }
        double v[4] = {u(g), u(g), u(g), 1}, w[4], r[4];
        ogl_mult_vect_matrice4_4(p, v, w);
        ogl_mult_vect_matrice4_4(inv, w, r);
        for (int k = 0; k < 4; k++)
            ASSERT_NEAR(r[k], v[k], 1e-12);
    }
}

TEST_F(Matrices, EdgeCases)
{
    double m[16];
    // The 7s are a marker: a refused axis must return -1 and leave the output untouched. An axis
    // of length 1e-9 is refused just like the zero axis.
    for (double& v : m)
        v = 7;
    EXPECT_EQ(ogl_matrice_rotation(30, 0, 0, 0, m), -1);
    EXPECT_EQ(ogl_matrice_rotation(30, 1e-9, 0, 0, m), -1);
    for (double v : m)
        EXPECT_EQ(v, 7);
    // The axis has length 2, so this also checks that it is normalised. A quarter turn about z
    // takes x to y: m[1], the second entry of the first column, is sin 90 = 1, and m[4] is its
    // opposite.
    ASSERT_EQ(ogl_matrice_rotation(90, 0, 0, 2, m), 0);
    EXPECT_NEAR(m[1], 1, 1e-15);
    EXPECT_NEAR(m[4], -1, 1e-15);
    double t[16], inv[16];
    ogl_matrice_translation(1, -2, 3, t);
    ogl_inverse_matrice_transf_double(t, inv);
    EXPECT_EQ(inv[12], -1);
    EXPECT_EQ(inv[13], 2);
    EXPECT_EQ(inv[14], -3);
    ogl_matrice_ident(t);
    ogl_inverse_matrice_transf_double(t, inv);
    // Exact equality still accepts a -0.0 produced by negating a zero translation, since it
    // compares equal to 0.0.
    for (int k = 0; k < 16; k++)
        EXPECT_EQ(inv[k], t[k]);
}

// A lit grey quad whose normal is at 45 degrees to a directional light: ambient 0.4, diffuse 0.6,
// no specular light, no global ambient.
TEST_F(Matrices, GreyFaceAt45DegreesReadsTheClosedForm)
{
    ASSERT_TRUE(ouvre_17(TK_DOUBLE | TK_DEPTH, 64, 64));
    vue_ortho(64, 1);
    const GLfloat zero[4] = {0, 0, 0, 1}, amb[4] = {0.4f, 0.4f, 0.4f, 1}, dif[4] = {0.6f, 0.6f, 0.6f, 1};
    // A fourth component of 0 makes the light directional. The normalised direction has a dot
    // product of 0.7071 with the quad's normal (0, 0, 1).
    const GLfloat dir[4] = {0, 1, 1, 0};
    // GL's default global ambient is 0.2, which would add up to 51 levels to the result.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
    glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
    // Light 0 is specular white by default. With the white specular and shininess 50 read back
    // below, it would add about 5 levels, more than the tolerance of 2.
    glLightfv(GL_LIGHT0, GL_SPECULAR, zero);
    glLightfv(GL_LIGHT0, GL_POSITION, dir);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    for (float c : {0.5f, 0.8f, 1.0f, 0.2f}) {
        SCOPED_TRACE(c);
        glClear(GL_COLOR_BUFFER_BIT);
        ogl_affecte_materiel_rgb(c, c, c);
        glBegin(GL_QUADS);
        glNormal3d(0, 0, 1);
        glVertex2d(-1, -1);
        glVertex2d(1, -1);
        glVertex2d(1, 1);
        glVertex2d(-1, 1);
        glEnd();
        glFinish();
        GLubyte px[4];
        glReadBuffer(GL_BACK);
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // For c = 1 this is (0.4 + 0.6 * 0.7071) * 255, about 210; for c = 0.5, about 105.
        double attendu = (0.4 * c + 0.6 * c * std::cos(piC / 4)) * 255;
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(px[k], attendu, 2.0);
    }
    glDisable(GL_LIGHTING);
    GLfloat a[4], s[4], sh;
    ogl_affecte_materiel_rgb(0, 0, 0);
    // Front and back are queried in turn, so a material set on one side only would show up.
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, a);
    glGetMaterialfv(GL_BACK, GL_SPECULAR, s);
    glGetMaterialfv(GL_BACK, GL_SHININESS, &sh);
    EXPECT_EQ(std::vector<GLfloat>(a, a + 4), (std::vector<GLfloat>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<GLfloat>(s, s + 4), (std::vector<GLfloat>{1, 1, 1, 0}));
    EXPECT_EQ(sh, 50);
}

TEST_F(Matrices, MaterialOfAPaletteColourAndTheClearColour)
{
    ASSERT_TRUE(ouvre_17(TK_DOUBLE | TK_DEPTH, 64, 64));
    for (int couleur : {0, 1, 4, 7, 15, 100}) {
        int rgb[3];
        grx_recup_rgb(couleur, rgb);
        ogl_affecte_materiel(couleur);
        GLfloat d[4], c[4];
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, d);
        // The current colour is checked too, because the same call must also serve drawing without
        // lighting.
        glGetFloatv(GL_CURRENT_COLOR, c);
        for (int k = 0; k < 3; k++) {
            EXPECT_FLOAT_EQ(d[k], static_cast<float>(rgb[k] / 255.0));
            EXPECT_FLOAT_EQ(c[k], static_cast<float>(rgb[k] / 255.0));
        }
        EXPECT_EQ(d[3], 0);
    }
    ogl_affecte_couleur_fond();
    glViewport(0, 0, 64, 64);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    GLubyte px[4];
    glReadBuffer(GL_BACK);
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    int rgb[3];
    grx_recup_rgb(grx_recup_couleur_fond(), rgb);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(px[k], rgb[k]);
    // And on the screen after the swap, read by the second client.
    tkSwapBuffers(TK_FEN_OGL);
    glFinish();
    // The second client has its own connection, with no ordering against this one, so the requests
    // must have been processed before it reads.
    XSync(x11_disp, False);
    unsigned long p = zvtest::read_pixel(peer(), tabWindInfo[TK_FEN_OGL].glwin, 10, 10);
    EXPECT_EQ(static_cast<int>((p >> 16) & 255), rgb[0]);
    EXPECT_EQ(static_cast<int>((p >> 8) & 255), rgb[1]);
    EXPECT_EQ(static_cast<int>(p & 255), rgb[2]);
}

TEST_F(Matrices, BoxDrawerGivesSixQuadsWhateverTheBoundsOrder)
{
    ASSERT_TRUE(ouvre_17(TK_DOUBLE | TK_DEPTH, 100, 100));
    // One hundred pixels cover -10 to 10, five per unit, so window x is 50 + 5x and y = 5 falls at
    // 75.
    vue_ortho(100, 10);
    // Culled polygons never reach the feedback buffer, and the count of twelve needs all six
    // faces.
    glDisable(GL_CULL_FACE);
    auto a = feedback([] { ogl_boite(0, 1, 2, 5, 0, 3, GL_QUADS); });
    auto b = feedback([] { ogl_boite(1, 0, 5, 2, 3, 0, GL_QUADS); });
    // Mesa hands each quad back as two triangles, in drawing order.
    ASSERT_EQ(a.size(), 12u);
    // Equality covers the order of faces and vertices too, so swapped bounds must not reverse a
    // face's winding.
    EXPECT_EQ(a, b);
    for (auto& p : a)
        EXPECT_EQ(p.size(), 3u);
    // Face 0 is x = x0 = 0: window x 50; face 2 x = 1: window x 55; face 1 y = 5: window y 75.
    for (int t : {0, 1}) {
        // Face f occupies triangles 2f and 2f + 1, hence the offsets 0, 4 and 2.
        for (auto& v : a[t])
            EXPECT_FLOAT_EQ(v[0], 50);
        for (auto& v : a[4 + t])
            EXPECT_FLOAT_EQ(v[0], 55);
        for (auto& v : a[2 + t])
            EXPECT_FLOAT_EQ(v[1], 75);
    }
    // Flat boxes: the faces of zero area are still sent (feedback keeps them).
    auto c = feedback([] { ogl_boite(0, 1, 2, 5, 0, 0, GL_QUADS); });
    EXPECT_EQ(c.size(), 12u);
}

}  // namespace
