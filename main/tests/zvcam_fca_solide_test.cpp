// The canonical form of a Boolean result in the running program: two overlapping cylinders
// made with their code typed (!30131), the second taken from the first (!30112), then the
// properties panel of the result (!74). Its box, volume and centre of gravity are read on the
// screen against the same texts drawn by the test in the program's font.
#include "zvcam_program.h"

#include <cmath>
#include <cstdio>

namespace {

class CanonicalFormOnScreen : public Program {};

// Dark pixels of the whole screen, row after row.
std::vector<char> encre_ecran(Display* d, int* l, int* h)
{
    XWindowAttributes a;
    XGetWindowAttributes(d, DefaultRootWindow(d), &a);
    *l = a.width, *h = a.height;
    std::vector<char> e;
    XImage* im = XGetImage(d, DefaultRootWindow(d), 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!im) return e;
    for (int j = 0; j < a.height; ++j)
        for (int i = 0; i < a.width; ++i) {
            const unsigned long p = XGetPixel(im, i, j);
            e.push_back(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 300);
        }
    XDestroyImage(im);
    return e;
}

// How many places of the screen show the text as the font draws it, pixel for pixel.
int occurrences_texte(Display* d, const std::vector<char>& ecran, int l, int h, const std::string& texte,
                      const char* police)
{
    XFontStruct* f = XLoadQueryFont(d, police);
    if (!f) return -1;
    const int w = XTextWidth(f, texte.c_str(), int(texte.size())), t = f->ascent + f->descent;
    const Window racine = DefaultRootWindow(d);
    const Pixmap pm = XCreatePixmap(d, racine, unsigned(w), unsigned(t), unsigned(DefaultDepth(d, DefaultScreen(d))));
    GC gc = XCreateGC(d, pm, 0, nullptr);
    XSetFont(d, gc, f->fid);
    XSetForeground(d, gc, WhitePixel(d, DefaultScreen(d)));
    XFillRectangle(d, pm, gc, 0, 0, unsigned(w), unsigned(t));
    XSetForeground(d, gc, BlackPixel(d, DefaultScreen(d)));
    XDrawString(d, pm, gc, 0, f->ascent, texte.c_str(), int(texte.size()));
    XImage* im = XGetImage(d, pm, 0, 0, unsigned(w), unsigned(t), AllPlanes, ZPixmap);
    std::vector<char> motif;
    for (int j = 0; j < t; ++j)
        for (int i = 0; i < w; ++i) motif.push_back(XGetPixel(im, i, j) == BlackPixel(d, DefaultScreen(d)));
    XDestroyImage(im);
    XFreeGC(d, gc);
    XFreePixmap(d, pm);
    XFreeFont(d, f);
    int n = 0;
    for (int y = 0; y + t <= h; ++y)
        for (int x = 0; x + w <= l; ++x) {
            bool egal = true;
            for (int j = 0; j < t && egal; ++j)
                for (int i = 0; i < w && egal; ++i)
                    egal = ecran[size_t(y + j) * size_t(l) + size_t(x + i)] == motif[size_t(j) * size_t(w) + size_t(i)];
            n += egal;
        }
    return n;
}

std::string quatre(double v)
{
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", v);
    return t;
}

// Cylinders of radius 10 and height 20 on (-45, -12) and (-35, -12): the first less the second is
// a crescent whose box runs from the first's left to the two circles' crossings at x = -40.
TEST_F(CanonicalFormOnScreen, TheBooleanResultShowsItsBoxVolumeAndCentre)
{
    const double r = 10, e = 10, h = 20, x1 = -45, x2 = -35, y = -12;
    const double disque = M_PI * r * r, lentille = 2 * r * r * std::acos(e / (2 * r)) - e / 2 * std::sqrt(4 * r * r - e * e);
    const double aire = disque - lentille;
    // The lens is symmetric about the crossings' line.
    const double gx = (disque * x1 - lentille * (x1 + x2) / 2) / aire;
    const std::vector<std::string> attendus = {
        quatre(h * aire), quatre(gx), quatre(x1 - r), quatre((x1 + x2) / 2), quatre(y - r), quatre(y + r), quatre(y)};
    double s = 0, ox = 0, oy = 0;
    const Geste vue = regarde([&](Display* d, int x, int yy) { mesure_vue(d, x, yy, &s, &ox, &oy); });
    auto clic_a = [&](double X, double Y, unsigned bouton = 1) {
        return regarde([&, X, Y, bouton](Display* d, int, int) {
            zvtest::fake_click(d, int(std::lround(ox + X * s)), int(std::lround(oy - Y * s)), bouton);
            usleep(1000000);
        });
    };
    size_t nb_champs = 0;
    const Geste panneau = regarde([&](Display* d, int, int) {
        const std::vector<Place> c = champs_panneau(d, "Base solids");
        nb_champs = c.size();
        if (c.size() < 4) return;
        remplit_champ(d, c[0], "10");
        remplit_champ(d, c[1], "0");
        remplit_champ(d, c[3], "20");
    });
    std::vector<int> vus;
    int faux = -1;
    const Geste lit = regarde([&](Display* d, int, int) {
        usleep(1500000);
        capture(DisplayString(d), "canonical_form_boolean.png");
        int l = 0, hh = 0;
        const std::vector<char> ecran = encre_ecran(d, &l, &hh);
        for (const std::string& t : attendus) vus.push_back(occurrences_texte(d, ecran, l, hh, t, "7x13"));
        // A volume off by one in its last digit is not found: the reading tells digits apart.
        faux = occurrences_texte(d, ecran, l, hh, quatre(h * aire + 0.0001), "7x13");
        zvtest::fake_key(d, XK_Escape);
        usleep(500000);
    });
    const Execution res =
        run("-m", "",
            {frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape), vue, frappe("!30131"), panneau,
             frappe("-45,-12"), frappe("-35,-12"), touche(XK_Escape), frappe("!30112"), clic_a(x1 - r, y),
             clic_a(x2 + r, y), touche(XK_Escape), frappe("!74"), clic_a(x1 - r, y), clic_a(x1 - r, y, 2), lit, FIN,
             touche(XK_n)});
    EXPECT_EQ(res.status, 0) << res.sortie;
    ASSERT_GT(s, 0) << "no segment measured";
    EXPECT_GE(nb_champs, 4u);
    ASSERT_EQ(vus.size(), attendus.size());
    for (size_t k = 0; k < attendus.size(); ++k)
        EXPECT_GE(vus[k], 1) << "\"" << attendus[k] << "\" not on the screen";
    EXPECT_EQ(faux, 0);
}

}  // namespace
