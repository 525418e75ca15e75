// The renderer as a user meets it: zvcam starts and ends with it, the camera entry and the
// turned-part rendering come back to the menu without changing what is on the screen, and a
// rendering command still to come is reached.
#include <gtest/gtest.h>

#include "zvcam_program.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The pixels of the main window above its band (whose entry field shows what was typed).
std::vector<unsigned long> ecran(Display* d)
{
    Window w = fenetre(d, DefaultRootWindow(d), "Copyright");
    XWindowAttributes a;
    if (!w || !XGetWindowAttributes(d, w, &a)) return {};
    const int h = a.height - 60;
    XImage* im = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(h), AllPlanes, ZPixmap);
    if (!im) return {};
    std::vector<unsigned long> p;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < a.width; ++i) p.push_back(XGetPixel(im, i, j));
    XDestroyImage(im);
    return p;
}

// A suite of its own: each test file's fixture is its own class.
class RendererOnScreen : public Program {};

TEST_F(RendererOnScreen, TheRendererComesAndGoesWithTheProgram)
{
    std::vector<unsigned long> avant, apres;
    // The material dialog's command shows the material panel.
    bool materiau = false;
    const Geste textures = frappe("!30321");
    const Geste panel = regarde([&](Display* d, int, int) {
        for (int i = 0; i < 300 && !materiau; ++i) {
            materiau = fenetre(d, DefaultRootWindow(d), "Material") != 0;
            usleep(20000);
        }
    });
    const std::vector<Geste> gestes = {
        regarde([&](Display* d, int, int) { usleep(500000); avant = ecran(d); }),
        frappe("!30311"), frappe("!30330"),
        regarde([&](Display* d, int, int) {
            usleep(500000);
            apres = ecran(d);
            if (const char* dir = getenv("ZV_SHOT_DIR")) {
                const std::string c = "import -display " + x_->name() + " -window root " + dir + "/renderer.png";
                if (system(c.c_str()) != 0) ADD_FAILURE() << c;
            }
        }),
        textures, panel, FIN};
    const Execution r = run("-m", "", gestes);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_EQ(r.sortie.find("Error 10"), std::string::npos) << r.sortie;
    const auto& j = r.journal;
    EXPECT_NE(std::find(j.begin(), j.end(), "ouvre_lightworks"), j.end());
    EXPECT_TRUE(materiau) << "no material panel";
    EXPECT_NE(std::find(j.begin(), j.end(), "ferme_lightworks"), j.end());
    ASSERT_FALSE(avant.empty());
    EXPECT_EQ(avant.size(), apres.size());
    size_t differents = 0;
    for (size_t i = 0; i < std::min(avant.size(), apres.size()); ++i) differents += avant[i] != apres[i];
    EXPECT_EQ(differents, 0u) << "pixels changed by the two codes";
}

}  // namespace
