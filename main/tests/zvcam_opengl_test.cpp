// The OpenGL rendering panel in the program: shown by its code, an out-of-range light value
// typed into it is kept within 0 to 100.
#include "zvcam_program.h"

#include <algorithm>
#include <cstdlib>

namespace {

class OpenGlPanelOnScreen : public DessinOnScreen {};

// Empties the field before typing: End puts the cursor after the text, then ten BackSpaces remove
// up to ten characters, so a longer value would keep its start. Return validates the entry.
void tape_valeur(Display* d, int x, int y, const char* valeur)
{
    zvtest::fake_click(d, x, y);
    usleep(150000);
    zvtest::fake_key(d, XK_End);
    for (int i = 0; i < 10; ++i) zvtest::fake_key(d, XK_BackSpace);
    // The keysym of a printable ASCII character equals its code, so digits pass without a table.
    for (const char* c = valeur; *c; ++c) zvtest::fake_key(d, static_cast<unsigned long>(*c));
    zvtest::fake_key(d, XK_Return);
    usleep(300000);
}

// The text fields of the panel's right column, top-down.
std::vector<Place> champs(Display* d, Window w, const Place& p)
{
    std::vector<Window> f;
    feuilles(d, w, &f);
    std::vector<Place> c;
    // Leaves less than 5 pixels apart in y count as one row and the first found is kept, so the
    // index in the result is the row's rank.
    for (Window e : f)
        if (Place q = place(d, e); q.l > 25 && q.l < 140 && q.h > 12 && q.h < 40 && q.x > p.x + p.l / 2)
            if (std::none_of(c.begin(), c.end(), [&](const Place& o) { return std::abs(o.y - q.y) < 5; }))
                c.push_back(q);
    std::sort(c.begin(), c.end(), [](const Place& a, const Place& b) { return a.y < b.y; });
    return c;
}

// Reads the root window, hence what the screen shows at that place, row by row; empty when the
// capture fails.
std::vector<unsigned long> pixels(Display* d, const Place& r)
{
    std::vector<unsigned long> v;
    XImage* im = XGetImage(d, DefaultRootWindow(d), r.x, r.y, unsigned(r.l), unsigned(r.h), AllPlanes, ZPixmap);
    if (!im) return v;
    for (int j = 0; j < r.h; ++j)
        for (int i = 0; i < r.l; ++i) v.push_back(XGetPixel(im, i, j));
    XDestroyImage(im);
    return v;
}

// Polls every 50 ms, 200 times, about 10 seconds in all; returns 0 if the panel has not appeared
// by then.
Window attend_panneau(Display* d)
{
    Window w = 0;
    for (int i = 0; i < 200 && !w; ++i) {
        w = fenetre(d, DefaultRootWindow(d), "OpenGL rendering");
        if (!w) usleep(50000);
    }
    return w;
}

TEST_F(OpenGlPanelOnScreen, AmbientLightTypedAbove100Stores100)
{
    bool vu = false, revu = false;
    Place p, ambiant;
    size_t nb = 0;
    std::vector<unsigned long> cent, relu;
    std::vector<Geste> g = {frappe("!30602")};
    g.push_back(regarde([&](Display* d, int, int) {
        Window w = attend_panneau(d);
        vu = w != 0;
        if (!w) return;
        usleep(500000);
        p = place(d, w);
        photo("opengl_panel");
        // Ambient light: the second field of the right column, under the field of view.
        std::vector<Place> c = champs(d, w, p);
        nb = c.size();
        // Leaving here keeps `cent` empty, which fails the test after the run.
        if (c.size() < 12) return;
        ambiant = c[1];
        tape_valeur(d, ambiant.x + ambiant.l / 2, ambiant.y + ambiant.h / 2, "150");
        photo("opengl_panel_150");
        // A typed 100 gives the reference image. 150 is then typed again, so that the last entry
        // before the panel is reopened is the out-of-range one.
        tape_valeur(d, c[1].x + c[1].l / 2, c[1].y + c[1].h / 2, "100");
        cent = pixels(d, ambiant);
        tape_valeur(d, c[1].x + c[1].l / 2, c[1].y + c[1].h / 2, "150");
        zvtest::fake_key(d, XK_Escape);
    }));
    g.push_back(frappe("!30602"));
    g.push_back(regarde([&](Display* d, int, int) {
        Window w = attend_panneau(d);
        revu = w != 0;
        usleep(500000);
        photo("opengl_panel_again");
        // The panel shows what was stored: the field reads as the 100 typed earlier.
        if (revu && ambiant.l > 0) {
            // The field is located afresh, since the panel may come back at another place.
            Place q = champs(d, w, place(d, w))[1];
            relu = pixels(d, q);
        }
    }));
    g.insert(g.end(), {touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(vu) << "no OpenGL rendering panel";
    EXPECT_TRUE(revu) << "the panel did not come back";
    EXPECT_EQ(nb, 13u) << "fields of the right column";
    // Without this check two failed captures, both empty, would compare equal.
    ASSERT_FALSE(cent.empty());
    EXPECT_EQ(relu, cent) << "item 287 given 150 does not read as 100";
}

}  // namespace
