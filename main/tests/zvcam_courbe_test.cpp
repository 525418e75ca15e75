// The curve through points in the program: its code typed, three clicks in the view and 0 typed
// draw the B-spline of the three points, the rubber band gone; read back from the screen.
#include "zvcam_program.h"

#include <memory>

namespace {

class CourbeOnScreen : public DessinOnScreen {
protected:
    // The quadratic through the first and last point pulled by the middle one: the B-spline of
    // three poles, as the samples (u(t), v(t)) from t0 to t1.
    static P quadratique(P a, P b, P c, double t)
    {
        const double s = 1 - t;
        return {s * s * a[0] + 2 * s * t * b[0] + t * t * c[0], s * s * a[1] + 2 * s * t * b[1] + t * t * c[1]};
    }
};

TEST_F(CourbeOnScreen, ThreeClicksAndZeroDrawTheBSplineOfThePoints)
{
    const P a{-70, -30}, b{0, 70}, c{70, -30};
    int allumes = 0, testes = 0;
    Trait bande;
    std::vector<Geste> g = segment();
    // After the segment continued digitising would start the curve at its end: the middle click
    // switches it off.
    g.insert(g.end(), {frappe("!20004"), clic(40, 60, 2, false), clic(a[0], a[1], 1, false), clic(b[0], b[1], 1, false),
                       clic(c[0], c[1], 1, false),
                       regarde([this](Display*, int, int) { photo("courbe_elastique"); }), frappe("0"),
                       regarde([&](Display* d, int, int) {
                           usleep(500000);
                           photo("courbe_tracee");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           const Trait t = le_long(im, [&](double u) { return quadratique(a, b, c, u); });
                           allumes = t.vus, testes = t.testes;
                           // The middle of the rubber band's first side, away from the curve.
                           bande = trait(im, P{-42, 10}, P{-28, 30}, true);
                       }),
                       touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_GE(testes, 15);
    EXPECT_EQ(allumes, testes) << "the curve is drawn along the quadratic of the three clicks";
    EXPECT_GE(bande.testes, 18);
    EXPECT_EQ(bande.vus, bande.testes) << "nothing is left of the rubber band";
}

// The cutting display of that curve into a polyline within 3 units: the chords and their point
// marks drawn over the curve, every changed pixel of the view within the tolerance of the curve
// (and the marks' size), the report on the message line; a key takes the report away.
TEST_F(CourbeOnScreen, TheCuttingDisplayKeepsItsPiecesWithinTheTolerance)
{
    const P a{-70, -30}, b{0, 70}, c{70, -30};
    const double tol = 3;
    std::unique_ptr<Image> avant;
    int changes = 0, loin = 0, message = 0;
    std::vector<Geste> g = segment();
    g.insert(g.end(), {frappe("!20004"), clic(40, 60, 2, false), clic(a[0], a[1], 1, false), clic(b[0], b[1], 1, false),
                       clic(c[0], c[1], 1, false), frappe("0"), regarde([&](Display* d, int, int) {
                           usleep(500000);
                           avant = std::make_unique<Image>(d, 0, 0, 1280, 1024);
                       }),
                       frappe("!20032"), frappe("3"), clic(0, 20, 1, false),
                       // The kind of cutting: the question's first button, Polyline.
                       regarde([](Display* d, int, int) { EXPECT_TRUE(accepte(d)) << "the cutting question"; }),
                       regarde([&](Display* d, int x, int y) {
                           usleep(800000);
                           photo("decoupe_polyligne");
                           if (s_ <= 0 || !avant) return;
                           Image im(d, 0, 0, 1280, 1024);
                           const P g0 = ecran(-90, 75), g1 = ecran(90, -35);
                           const double marge = tol + 6 / s_;
                           for (int j = int(g0[1]); j <= int(g1[1]); ++j)
                               for (int i = int(g0[0]); i <= int(g1[0]); ++i) {
                                   if (im.pixel(i, j) == avant->pixel(i, j)) continue;
                                   ++changes;
                                   const double u = (i - x0_) / s_, v = (y0_ - j) / s_;
                                   double best = 1e300;
                                   for (int k = 0; k <= 1000; ++k) {
                                       const P q = quadratique(a, b, c, k / 1000.0);
                                       best = std::min(best, std::hypot(q[0] - u, q[1] - v));
                                   }
                                   loin += best > marge;
                               }
                           const auto m0 = invite(d, x, y);
                           message = int(m0.size());
                       }),
                       touche(XK_Return), regarde([&](Display*, int, int) {
                           usleep(500000);
                           photo("decoupe_apres");
                       }),
                       touche(XK_Escape), touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_GT(changes, 50) << "the pieces are drawn";
    EXPECT_EQ(loin, 0) << "every piece within the tolerance of the curve";
    EXPECT_GT(message, 0);
}

// The same curve from typed points, for each construction of points without end tangents: the
// three points typed and 0 typed draw the curve, with no error box; for the B-spline it lies along
// the quadratic of the points.
TEST_F(CourbeOnScreen, TypedPointsBuildTheCurve)
{
    const P a{-70, -30}, b{0, 70}, c{70, -30};
    for (const char* code : {"!20004", "!20003", "!20007"}) {
        SCOPED_TRACE(code);
        // Each run starts from the bundled settings, continued digitising on.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        s_ = 0;
        int allumes = 0, testes = 0;
        bool erreur = false;
        std::vector<Geste> g = segment();
        g.insert(g.end(), {frappe(code), regarde([](Display*, int, int) { usleep(1000000); }), clic(40, 60, 2, false),
                           frappe("-70,-30"), frappe("0,70"), frappe("70,-30"),
                           frappe("0"), regarde([&](Display* d, int, int) {
                               usleep(800000);
                               erreur = fenetre(d, DefaultRootWindow(d), "rror") != 0;
                               photo(code[5] == '4' ? "courbe_tapee" : code[5] == '3' ? "bezier_tape" : "lisse_tape");
                               if (erreur) zvtest::fake_key(d, XK_Return), usleep(300000);
                               if (s_ <= 0) return;
                               Image im(d, 0, 0, 1280, 1024);
                               const Trait t = le_long(im, [&](double u) { return quadratique(a, b, c, u); });
                               allumes = t.vus, testes = t.testes;
                           }),
                           touche(XK_Escape), FIN, touche(XK_n)});
        const Execution r = run("-m", "", g);
        EXPECT_EQ(r.status, 0) << r.sortie;
        ASSERT_GT(s_, 2) << "no view measured";
        EXPECT_FALSE(erreur) << "no error box";
        EXPECT_GE(testes, 15);
        // The Bezier of three poles is that quadratic too; the smoothed one passes near it.
        if (code[5] != '7') EXPECT_EQ(allumes, testes) << "the curve is drawn along the quadratic of the points";
        else EXPECT_GT(allumes, 0) << "the smoothed curve is drawn";
    }
}

}  // namespace
