// The render command as a draughtsman types it: "!30300" opens the rendering window on its
// graduated ground (rows read back from the server against the linear ramp), "!30314" rebuilds
// the list while the window stays, "!30319" and "!30320" open the colour panels of the
// background and the foreground.
#include <gtest/gtest.h>

#include "zvcam_program.h"

#include <X11/Xutil.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The rows of a window's middle column, red, green, blue each.
std::vector<std::array<int, 3>> colonne(Display* d, Window w)
{
    XWindowAttributes a;
    std::vector<std::array<int, 3>> r;
    if (!w || !XGetWindowAttributes(d, w, &a))
        return r;
    XImage* im = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!im)
        return r;
    for (int y = 0; y < a.height; ++y) {
        const unsigned long p = XGetPixel(im, a.width / 2, y);
        r.push_back({int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)});
    }
    XDestroyImage(im);
    return r;
}

void photo(const char* nom)
{
    if (const char* dir = getenv("ZV_SHOT_DIR")) {
        const std::string c = "import -display " + std::string(getenv("DISPLAY") ? getenv("DISPLAY") : "") +
                              " -window root " + dir + "/" + nom + ".png";
        (void)!system(c.c_str());
    }
}

// A suite of its own: each test file's fixture is its own class.
class RenderWindowOnScreen : public Program {
protected:
    // The rendering settings a user keeps in the work directory: a 240 x 180 smooth image on the
    // graduated ground, a plain foreground.
    void SetUp() override
    {
        Program::SetUp();
        std::ofstream(dir_ / "DEFAULT.INI") << "#  Fichier de type config      : Ne pas modifier cette Ligne\n"
                                              "   |ISTATE|85|3|\n"
                                              "   |ISTATE|104|240|\n"
                                              "   |ISTATE|105|180|\n"
                                              "   |ISTATE|113|4|\n"
                                              "   |ISTATE|114|2|\n";
    }
};

TEST_F(RenderWindowOnScreen, TheRenderCommandShowsTheGroundAndItsPanels)
{
    std::vector<std::array<int, 3>> rangs;
    bool rendu = false, apres_maj = false, fond = false, avant = false;
    const std::vector<Geste> gestes = {
        frappe("!30300"),
        regarde([&](Display* d, int, int) {
            Window w = 0;
            for (int i = 0; i < 500 && !w; ++i, usleep(20000))
                w = fenetre(d, DefaultRootWindow(d), "Rendering");
            rendu = w != 0;
            usleep(800000);
            rangs = colonne(d, w);
            setenv("DISPLAY", x_->name().c_str(), 1);
            photo("render-window");
        }),
        frappe("!30314"),
        regarde([&](Display* d, int, int) {
            usleep(500000);
            apres_maj = fenetre(d, DefaultRootWindow(d), "Rendering") != 0;
        }),
        frappe("!30319"),
        regarde([&](Display* d, int, int) {
            for (int i = 0; i < 200 && !fond; ++i, usleep(20000))
                fond = fenetre(d, DefaultRootWindow(d), "Graduated background") != 0;
            photo("render-background-panel");
        }),
        frappe("!30320"),
        regarde([&](Display* d, int, int) {
            for (int i = 0; i < 200 && !avant; ++i, usleep(20000))
                avant = fenetre(d, DefaultRootWindow(d), "Fog colour") != 0;
            photo("render-foreground-panel");
        }),
        FIN};
    const Execution r = run("-m", "", gestes);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(rendu) << r.sortie;
    EXPECT_TRUE(apres_maj);
    EXPECT_TRUE(fond) << r.sortie;
    EXPECT_TRUE(avant);
    // The ground runs from black at the top row to white at the bottom one; the window's rows
    // are the image's (its last row may be its border).
    ASSERT_GE(rangs.size(), 179u);
    int pire = 0;
    for (int y = 0; y < 179; ++y) {
        const int attendu = int(std::lround(255.0 * y / 179));
        for (int c = 0; c < 3; ++c)
            pire = std::max(pire, std::abs(rangs[size_t(y)][size_t(c)] - attendu));
    }
    EXPECT_EQ(pire, 0);
}

}  // namespace
