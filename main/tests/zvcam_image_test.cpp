// An image file shown in the rendering window as a user asks for it: the image-file panel opened
// by its code, the file's name and directory typed into it, then the show code; the pixels read
// back from the window are the file's, as ImageMagick wrote them.
#include <gtest/gtest.h>

#include "zvcam_program.h"

#include <X11/Xutil.h>

#include <random>
#include <string>
#include <vector>

namespace {

class ImageOnScreen : public Program {};

// The text fields of a panel window, top first: its leaves wider than tall enough to hold text.
std::vector<Place> champs(Display* d, Window panel)
{
    std::vector<Window> f;
    feuilles(d, panel, &f);
    std::vector<Place> r;
    for (Window w : f)
        if (Place p = place(d, w); p.l > 100 && p.h >= 15 && p.h < 60)
            r.push_back(p);
    std::sort(r.begin(), r.end(), [](const Place& a, const Place& b) { return a.y < b.y; });
    return r;
}

// What the field held is rubbed out first.
void tape(Display* d, const std::string& t)
{
    zvtest::fake_key(d, XK_End);
    for (int i = 0; i < 90; i++)
        zvtest::fake_key(d, XK_BackSpace);
    for (char c : t)
        zvtest::fake_key(d, c == '/' ? XK_slash : c == '.' ? XK_period : static_cast<unsigned long>(c));
    zvtest::fake_key(d, XK_Return);
    usleep(200000);
}

// The largest viewable leaf window under w: the drawing area of the rendering window.
Place zone(Display* d, Window w)
{
    std::vector<Window> f;
    feuilles(d, w, &f);
    Place best;
    for (Window c : f)
        if (Place p = place(d, c); p.l * p.h > best.l * best.h)
            best = p;
    return best;
}

TEST_F(ImageOnScreen, AnImageFileIsShownInTheRenderingWindow)
{
    const int l = 120, h = 70;
    // Bands of colour with noise: every pixel its own.
    std::mt19937 g(12);
    std::vector<uint8_t> p(size_t(l) * h * 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < l; x++) {
            uint8_t* q = &p[(size_t(y) * l + size_t(x)) * 3];
            q[0] = uint8_t(x * 2), q[1] = uint8_t(y * 3), q[2] = uint8_t(g());
        }
    const fs::path raw = dir_ / "src.rgb";
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(p.data()), long(p.size()));
    const std::string cmd = "convert -size " + std::to_string(l) + "x" + std::to_string(h) + " -depth 8 rgb:'" +
                            raw.string() + "' '" + (dir_ / "image.png").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::vector<uint8_t> vu;
    int zl = 0, zh = 0;
    bool panel = false;
    const std::vector<Geste> gestes = {
        frappe("!30328"),
        regarde([&](Display* d, int, int) {
            const Window w = attend_fenetre(d, "Image file");
            if (!w) return;
            const auto c = champs(d, w);
            if (c.size() < 2) return;
            panel = true;
            clique_centre(d, c[0]);
            usleep(200000);
            tape(d, "image.png");
            clique_centre(d, c[1]);
            usleep(200000);
            tape(d, dir_.string());
            if (const char* dir = getenv("ZV_SHOT_DIR")) {
                const std::string c = "import -display " + x_->name() + " -window root " + dir + "/image-panel.png";
                if (system(c.c_str()) != 0) ADD_FAILURE() << c;
            }
        }),
        frappe("!30329"),
        regarde([&](Display* d, int, int) {
            const Window w = attend_fenetre(d, "Rendering");
            usleep(800000);
            if (const char* dir = getenv("ZV_SHOT_DIR")) {
                const std::string c = "import -display " + x_->name() + " -window root " + dir + "/image-file.png";
                if (system(c.c_str()) != 0) ADD_FAILURE() << c;
            }
            if (!w) return;
            const Place z = zone(d, w);
            zl = std::min(z.l, l), zh = std::min(z.h, h);
            XImage* im = XGetImage(d, z.w, 0, 0, unsigned(zl), unsigned(zh), AllPlanes, ZPixmap);
            if (!im) return;
            for (int y = 0; y < zh; y++)
                for (int x = 0; x < zl; x++) {
                    const unsigned long v = XGetPixel(im, x, y);
                    vu.insert(vu.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
                }
            XDestroyImage(im);
        }),
        FIN};
    const Execution r = run("-m", "", gestes);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(panel) << "no panel with two fields";
    ASSERT_GE(zl, l - 1) << "the window is narrower than the image";
    ASSERT_GE(zh, h - 1);
    std::vector<uint8_t> attendu;
    for (int y = 0; y < zh; y++)
        attendu.insert(attendu.end(), p.begin() + long(y) * l * 3, p.begin() + long(y) * l * 3 + long(zl) * 3);
    EXPECT_TRUE(vu == attendu);
}

}  // namespace
