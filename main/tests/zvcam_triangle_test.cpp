// The OpenGL test typed at the command prompt: "!30600" opens a window of 100 x 100 pixels with
// one red, one green and one blue corner on black, and lists the implementation on the error
// stream.
#include "zvcam_program.h"

#include <array>

namespace {

class TriangleOnScreen : public Program {};

// Red, green and blue of a pixel of window w, counted from its top-left corner.
std::array<int, 3> couleur(Display* d, Window w, int x, int y)
{
    XImage* im = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!im) return {-1, -1, -1};
    const unsigned long p = XGetPixel(im, 0, 0);
    XDestroyImage(im);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

TEST_F(TriangleOnScreen, TheTestTriangleShowsItsThreeCornersAndListsTheImplementation)
{
    bool vu = false;
    int largeur = 0, hauteur = 0;
    // Points of the drawing, OpenGL's y counted from the bottom: near each corner, then outside.
    const int points[4][2] = {{20, 20}, {73, 20}, {20, 73}, {80, 80}};
    std::array<std::array<int, 3>, 4> lus{};
    const Geste triangle = regarde([&](Display* d, int, int) {
        Window w = 0;
        vu = attend([&] { return (w = fenetre(d, DefaultRootWindow(d), "ZORVAN OpenGL")) != 0; });
        if (!vu) return;
        usleep(1000000);
        capture(DisplayString(d), "test_triangle.png");
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        largeur = a.width, hauteur = a.height;
        for (int k = 0; k < 4; ++k) lus[k] = couleur(d, w, points[k][0], a.height - 1 - points[k][1]);
    });
    const Execution r = run("-m", "", {frappe("!30600"), triangle, FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(vu) << "no OpenGL window";
    EXPECT_EQ(largeur, 100);
    EXPECT_EQ(hauteur, 100);
    // Each corner's own colour leads near it; outside the triangle the clear colour is black.
    for (int k = 0; k < 3; ++k) {
        const auto& c = lus[k];
        SCOPED_TRACE(k);
        EXPECT_GT(c[k], 100);
        for (int j = 0; j < 3; ++j) {
            if (j != k) {
                EXPECT_GT(c[k], c[j] + 50) << c[0] << " " << c[1] << " " << c[2];
            }
        }
    }
    EXPECT_EQ(lus[3], (std::array<int, 3>{0, 0, 0}));
    // The listings, in their order, with no OpenGL error after them.
    const size_t v = r.sortie.find("Informations distributeur/version:\nVendor:     ");
    const size_t e = r.sortie.find("Variables environnement graphique:\nGL_RED_BITS=");
    ASSERT_NE(v, std::string::npos) << r.sortie;
    ASSERT_NE(e, std::string::npos) << r.sortie;
    EXPECT_LT(v, e);
    EXPECT_NE(r.sortie.find("COLORS)\nGL_ALPHA_BITS=", e), std::string::npos) << r.sortie;
    EXPECT_EQ(r.sortie.find("GL_TES01"), std::string::npos) << r.sortie;
}

}  // namespace
