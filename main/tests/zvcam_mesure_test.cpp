// A distance measured in the program as a user measures it: two points typed into the band, the
// measurement called by its code, the two points picked with the mouse, and each value shown in
// turn, read back from the window's pixels: the box between the points, the distance segment,
// then the x and y components, each named on the message line until a key is pressed.
#include "zvcam_program.h"

namespace {

// The root window's pixels in a rectangle, read once.
struct Pixels {
    int x0 = 0, y0 = 0, l = 0, h = 0;
    std::vector<unsigned long> p;
    Pixels() = default;
    Pixels(Display* d, int x, int y, int w, int hh) : x0(x), y0(y), l(w), h(hh)
    {
        XImage* im = XGetImage(d, DefaultRootWindow(d), x, y, unsigned(w), unsigned(hh), AllPlanes, ZPixmap);
        if (!im) {
            l = h = 0;
            return;
        }
        p.reserve(size_t(w) * size_t(hh));
        for (int j = 0; j < hh; ++j)
            for (int i = 0; i < w; ++i)
                p.push_back(XGetPixel(im, i, j));
        XDestroyImage(im);
    }
    bool ok() const { return !p.empty(); }
    // Root coordinates.
    unsigned long at(int x, int y) const { return p[size_t(y - y0) * size_t(l) + size_t(x - x0)]; }
};

// The places where two images of one rectangle differ.
struct Tache {
    int g = 1 << 30, h = 1 << 30, d = -1, b = -1, n = 0;
    int cx() const { return (g + d) / 2; }
    int cy() const { return (h + b) / 2; }
    void ajoute(int x, int y) { g = std::min(g, x), d = std::max(d, x), h = std::min(h, y), b = std::max(b, y), ++n; }
};

// The differing pixels split into the groups left and right of the widest gap in x.
std::vector<Tache> taches(const Pixels& a, const Pixels& b)
{
    std::vector<int> xs;
    for (int y = a.y0; y < a.y0 + a.h; ++y)
        for (int x = a.x0; x < a.x0 + a.l; ++x)
            if (a.at(x, y) != b.at(x, y)) xs.push_back(x);
    if (xs.empty()) return {};
    std::sort(xs.begin(), xs.end());
    int coupe = xs.back() + 1, ecart = 20;
    for (size_t i = 1; i < xs.size(); ++i)
        if (xs[i] - xs[i - 1] > ecart) ecart = xs[i] - xs[i - 1], coupe = xs[i];
    std::vector<Tache> t(coupe <= xs.back() ? 2 : 1);
    for (int y = a.y0; y < a.y0 + a.h; ++y)
        for (int x = a.x0; x < a.x0 + a.l; ++x)
            if (a.at(x, y) != b.at(x, y)) t[x >= coupe ? 1 : 0].ajoute(x, y);
    return t;
}

// The span of the columns of the message line that hold a pixel unlike its most frequent colour.
int largeur_texte(const Pixels& m)
{
    if (!m.ok()) return -1;
    std::map<unsigned long, int> n;
    for (unsigned long c : m.p) n[c]++;
    const unsigned long fond = std::max_element(n.begin(), n.end(), [](auto& u, auto& v) { return u.second < v.second; })->first;
    int g = -1, d = -1;
    for (int x = m.x0; x < m.x0 + m.l; ++x)
        for (int y = m.y0; y < m.y0 + m.h; ++y)
            if (m.at(x, y) != fond) {
                if (g < 0) g = x;
                d = x;
                break;
            }
    return g < 0 ? 0 : d - g + 1;
}

class MeasurementOnScreen : public Program {};

// Points (-40, -30) and (20, 50): the distance 100, its x component 60 and its y component 80.
// The box's sides stand 3 : 4 on the screen; the distance segment runs across it and goes when
// the user answers; the component segments take the box's bottom and left sides in the
// distance's colour, one after the other; each value has its own text on the message line, named
// by what it is; at the end the box is gone, the points stay and the next
// measurement is asked for.
TEST_F(MeasurementOnScreen, TheDistanceOfTwoPickedPointsAndItsComponentsShownInTurn)
{
    // The graphic window clear of its frame, and the message line, from the main window's corner.
    const int zx = 70, zy = 70, zl = 1100, zh = 820;
    const int mx = 193, my = 973, ml = 235, mh = 13;
    Pixels vide, m_distance, m_x, m_y, m_fin;
    Tache a, b;
    bool points = false, boite = false, x_vu = false, y_vu = false, fini = false;
    bool diagonale_partie = false, x_rendu = false, points_restent = false;
    unsigned long c_boite = 0, c_valeur = 0, fond = 0;
    auto attend = [](const std::function<bool()>& f) {
        for (int i = 0; i < 100; ++i) {
            if (f()) return true;
            usleep(100000);
        }
        return false;
    };
    auto message = [&](Display* d, int x, int y) { return Pixels(d, x + mx, y + my, ml, mh); };

    const Geste avant = regarde([&](Display* d, int x, int y) { vide = Pixels(d, x + zx, y + zy, zl, zh); });
    const Geste marques_des_points = regarde([&](Display* d, int x, int y) {
        points = attend([&] {
            const auto t = taches(vide, Pixels(d, x + zx, y + zy, zl, zh));
            if (t.size() != 2 || t[0].n < 6 || t[1].n < 6) return false;
            a = t[0], b = t[1];
            return true;
        });
        fond = vide.at(a.cx(), a.cy());
    });
    // The left point, then the right one; the distance stage once the box and its diagonal are up.
    const Geste picks = regarde([&](Display* d, int x, int y) {
        if (!points) return;
        zvtest::fake_click(d, a.cx(), a.cy());
        usleep(700000);
        zvtest::fake_click(d, b.cx(), b.cy());
        const int mix = (a.cx() + b.cx()) / 2, miy = (a.cy() + b.cy()) / 2;
        boite = attend([&] {
            const Pixels z(d, x + zx, y + zy, zl, zh);
            // The diagonal's middle, the left side's middle and the bottom side's middle.
            c_valeur = z.at(mix, miy);
            c_boite = z.at(a.cx(), miy);
            return c_valeur != fond && c_boite != fond && z.at(mix, a.cy()) == c_boite && c_valeur != c_boite;
        });
        usleep(300000);
        m_distance = message(d, x, y);
        if (const char* dir = getenv("ZV_SHOT_DIR")) {
            const std::string c = "import -display " + x_->name() + " -window root " + dir + "/distance.png";
            if (system(c.c_str()) != 0) ADD_FAILURE() << c;
        }
    });
    const Geste composante_x = regarde([&](Display* d, int x, int y) {
        const int mix = (a.cx() + b.cx()) / 2, miy = (a.cy() + b.cy()) / 2;
        x_vu = attend([&] {
            const Pixels z(d, x + zx, y + zy, zl, zh);
            diagonale_partie = z.at(mix, miy) == fond;
            return z.at(mix, a.cy()) == c_valeur && z.at(a.cx(), miy) == c_boite;
        });
        usleep(300000);
        m_x = message(d, x, y);
    });
    const Geste composante_y = regarde([&](Display* d, int x, int y) {
        const int mix = (a.cx() + b.cx()) / 2, miy = (a.cy() + b.cy()) / 2;
        y_vu = attend([&] {
            const Pixels z(d, x + zx, y + zy, zl, zh);
            x_rendu = z.at(mix, a.cy()) == c_boite;
            return z.at(a.cx(), miy) == c_valeur;
        });
        usleep(300000);
        m_y = message(d, x, y);
    });
    const Geste fin = regarde([&](Display* d, int x, int y) {
        const int mix = (a.cx() + b.cx()) / 2, miy = (a.cy() + b.cy()) / 2;
        fini = attend([&] {
            const Pixels z(d, x + zx, y + zy, zl, zh);
            for (auto [px, py] : {std::pair{a.cx(), miy}, {mix, a.cy()}, {b.cx(), miy}, {mix, b.cy()}, {mix, miy}})
                if (z.at(px, py) != vide.at(px, py)) return false;
            return true;
        });
        const auto t = taches(vide, Pixels(d, x + zx, y + zy, zl, zh));
        points_restent = t.size() == 2 && t[0].cx() == a.cx() && t[0].cy() == a.cy() && t[1].cx() == b.cx() &&
                         t[1].cy() == b.cy();
        usleep(300000);
        m_fin = message(d, x, y);
    });
    const Geste non = touche(XK_n);
    // The Points icon is the first of the menu window; Escape ends the points.
    const Execution r = run("-m", "",
                            {avant, clic(21, 46), frappe("-40,-30"), frappe("20,50"), touche(XK_Escape),
                             marques_des_points, frappe("!403"), picks, touche(XK_Return), composante_x,
                             touche(XK_Return), composante_y, touche(XK_Return), fin, touche(XK_Escape), FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(points) << "two point marks drawn";
    EXPECT_LT(a.cy(), vide.y0 + vide.h);
    const double dx = b.cx() - a.cx(), dy = a.cy() - b.cy();
    ASSERT_GT(dx, 30);
    EXPECT_NEAR(dx / dy, 60.0 / 80.0, 0.03) << dx << " x " << dy;
    EXPECT_TRUE(boite) << "the box and the distance segment";
    EXPECT_TRUE(x_vu) << "the x component along the bottom side";
    EXPECT_TRUE(diagonale_partie) << "the distance segment taken away";
    EXPECT_TRUE(y_vu) << "the y component along the left side";
    EXPECT_TRUE(x_rendu) << "the bottom side back in the box's colour";
    EXPECT_TRUE(fini) << "the windows given back their image";
    EXPECT_TRUE(points_restent) << "the two points stay where they were";
    // The texts, each naming what it shows: "Distance 100.0000", "dx 60.0000", "dy 80.0000"
    // (17, 10 and 10 characters of one width), then the prompt of the next measurement.
    const int l_d = largeur_texte(m_distance), l_x = largeur_texte(m_x), l_y = largeur_texte(m_y);
    EXPECT_GT(l_x, 20);
    EXPECT_EQ(l_x, l_y) << "two texts of one length";
    EXPECT_NEAR(double(l_d) / l_x, 17.0 / 10.0, 0.08) << l_d << " for " << l_x;
    EXPECT_NE(m_x.p, m_y.p) << "60 and 80 differ";
    EXPECT_NE(m_fin.p, m_y.p);
    EXPECT_NE(largeur_texte(m_fin), l_x) << "the prompt is back";
}

// The angle at a vertex measured from three picked points: while the third is asked, the arc
// about the vertex runs from the second point counter-clockwise to the cursor's angle and
// follows it; once the third point is picked the legs and the arc of the angle stay until the
// user answers.
class AngleOnScreen : public DessinOnScreen {
protected:
    // Samples of the circle of radius r about c every 10 degrees from a0 to a1: how many have a
    // lit pixel within 3 (the figure stands two pixels off the circle), or none (`sombre`).
    Trait arc(const Image& im, P c, double r, int a0, int a1, bool sombre) const
    {
        Trait t;
        for (int a = a0; a <= a1; a += 10) {
            const double q = a * M_PI / 180;
            const P p = ecran(c[0] + r * std::cos(q), c[1] + r * std::sin(q));
            ++t.testes;
            t.vus += im.lit_near(int(std::lround(p[0])), int(std::lround(p[1])), 3) != sombre;
        }
        return t;
    }
};

TEST_F(AngleOnScreen, TheArcOfAThreePointAngleFollowsTheCursor)
{
    const P V{-60, 20}, A{-30, 20}, B{-60 + 30 * std::cos(5 * M_PI / 6), 20 + 30 * std::sin(5 * M_PI / 6)};
    Trait quart, au_dela, au_dela2, jusqua_b, apres_b;  // the third point's mark at 150 degrees
    Trait jambe1, jambe2, montre, reste;
    std::string b = std::to_string(B[0]) + "," + std::to_string(B[1]);
    std::vector<Geste> g = segment();
    g.insert(g.end(), {::clic(21, 46), frappe("-60,20"), frappe("-30,20"), frappe(b.c_str()), touche(XK_Escape),
                       frappe("!405"), clic(V[0], V[1], 1, true), clic(A[0], A[1], 1, true), vers(-60, 50),
                       regarde([&](Display* d, int, int) {
                           photo("angle_mesure_quart");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           quart = arc(im, V, 30, 10, 80, false);
                           au_dela = arc(im, V, 30, 110, 130, true);
                           au_dela2 = arc(im, V, 30, 170, 340, true);
                       }),
                       vers(B[0], B[1]), regarde([&](Display* d, int, int) {
                           photo("angle_mesure_b");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           jusqua_b = arc(im, V, 30, 10, 140, false);
                           apres_b = arc(im, V, 30, 170, 340, true);
                       }),
                       clic(B[0], B[1], 1, false), regarde([&](Display* d, int, int) {
                           usleep(500000);
                           photo("angle_mesure_fin");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           jambe1 = trait(im, P{-55, 20}, P{-35, 20}, false);
                           jambe2 = trait(im, P{V[0] + 0.2 * (B[0] - V[0]), V[1] + 0.2 * (B[1] - V[1])},
                                          P{V[0] + 0.8 * (B[0] - V[0]), V[1] + 0.8 * (B[1] - V[1])}, false);
                           montre = arc(im, V, 30, 10, 140, false);
                       }),
                       touche(XK_Return), regarde([&](Display* d, int, int) {
                           usleep(500000);
                           photo("angle_mesure_vu");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           reste = arc(im, V, 30, 10, 140, true);
                       }),
                       touche(XK_Escape), touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_EQ(quart.vus, quart.testes) << "a quarter with the cursor above the vertex";
    EXPECT_EQ(au_dela.vus, au_dela.testes) << "nothing beyond the cursor's angle";
    EXPECT_EQ(au_dela2.vus, au_dela2.testes) << "nothing beyond the third point";
    EXPECT_EQ(jusqua_b.vus, jusqua_b.testes) << "on to the third point";
    EXPECT_EQ(apres_b.vus, apres_b.testes) << "nothing past the third point";
    EXPECT_GE(au_dela2.testes, 15);
    // The result: both legs and the arc between them until the answer, then nothing.
    EXPECT_EQ(jambe1.vus, jambe1.testes) << "the first leg";
    EXPECT_EQ(jambe2.vus, jambe2.testes) << "the second leg";
    EXPECT_EQ(montre.vus, montre.testes) << "the arc of the angle";
    EXPECT_EQ(reste.vus, reste.testes) << "the arc gone after the answer";
}

}  // namespace
