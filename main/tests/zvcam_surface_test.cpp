// The sphere in the program: its code typed, a typed centre and diameter draw its iso-curves,
// the outer one on the outline of the sphere seen from above; read back from the screen.
#include "zvcam_program.h"

namespace {

TEST_F(DessinOnScreen, TypedSphereLightsItsOutline)
{
    int allumes = 0, testes = 0, dehors = 0;
    std::vector<Geste> g = segment();
    g.insert(g.end(), {frappe("!20225"), frappe("-45,40,0"), frappe("60"),
                       regarde([&](Display* d, int, int) {
                           usleep(500000);
                           photo("sphere");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           for (int k = 0; k < 36; ++k) {
                               const double a = k * 2 * M_PI / 36;
                               const P e = ecran(-45 + 30 * std::cos(a), 40 + 30 * std::sin(a));
                               if (std::fabs(e[0] - x0_) < 6 || std::fabs(e[1] - y0_) < 6) continue;
                               ++testes;
                               allumes += im.lit_near(int(std::lround(e[0])), int(std::lround(e[1])), 2);
                               // Just outside the outline nothing of the sphere is drawn.
                               const P f = ecran(-45 + 36 * std::cos(a), 40 + 36 * std::sin(a));
                               if (std::fabs(f[0] - x0_) > 6 && std::fabs(f[1] - y0_) > 6)
                                   dehors += im.lit_near(int(std::lround(f[0])), int(std::lround(f[1])), 1);
                           }
                       }),
                       touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_GE(testes, 28);
    EXPECT_EQ(allumes, testes) << "the outer iso-curve runs on the outline of the sphere";
    EXPECT_EQ(dehors, 0);
}

}  // namespace

namespace {

// The measuring segment taken as the profile (picked twice: first and last element, each
// accepted) and turned a whole turn about the typed Y axis: seen from the front the surface
// mirrors the segment across the axis.
TEST_F(DessinOnScreen, RevolvedSegmentMirrorsAcrossTheAxis)
{
    int allumes = 0, testes = 0;
    std::vector<Geste> g = segment();
    g.insert(g.end(), {frappe("!20221"), clic(-45, -40, 1, false), touche(XK_a), clic(-30, -40, 1, false),
                       touche(XK_a), frappe("0,1,0"), frappe("0"), frappe("360"),
                       regarde([&](Display* d, int, int) {
                           usleep(500000);
                           photo("revolution");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           for (int k = 0; k <= 20; ++k) {
                               const P e = ecran(15 + 3 * k, -40);
                               ++testes;
                               allumes += im.lit_near(int(std::lround(e[0])), int(std::lround(e[1])), 2);
                           }
                       }),
                       touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_EQ(allumes, testes) << "the far side of the turn lies on the mirrored segment";
}

}  // namespace

namespace {

// The measuring segment turned a whole turn about the Y axis is a flat ring seen edge on; its
// parallel surface at 10, picked on the ring, typed and its side answered, is the same ring
// 10 above or below: one of the two rows is lit across, the other stays dark.
TEST_F(DessinOnScreen, ParallelOfARingIsTheRingMoved)
{
    int haut = 0, bas = 0, testes = 0;
    std::vector<Geste> g = segment();
    g.insert(g.end(), {frappe("!20221"), clic(-45, -40, 1, false), touche(XK_a), clic(-30, -40, 1, false),
                       touche(XK_a), frappe("0,1,0"), frappe("0"), frappe("360"), touche(XK_Escape),
                       frappe("!20250"), clic(50, -40, 1, true), frappe("10"),
                       regarde([](Display* d, int, int) { accepte(d); }),
                       regarde([&](Display* d, int, int) {
                           usleep(800000);
                           photo("parallele");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           for (int k = 0; k <= 20; ++k) {
                               const P a = ecran(20 + 2.5 * k, -30), b = ecran(20 + 2.5 * k, -50);
                               ++testes;
                               haut += im.lit_near(int(std::lround(a[0])), int(std::lround(a[1])), 1);
                               bas += im.lit_near(int(std::lround(b[0])), int(std::lround(b[1])), 1);
                           }
                       }),
                       touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_EQ(std::max(haut, bas), testes) << "the moved ring is lit along its length";
    EXPECT_EQ(std::min(haut, bas), 0) << "and only on one side";
}

}  // namespace

namespace {

// Surfaces between profiles made of one curve each, and the Coons patch of four segments, picked
// with the first button and the chain's question answered by its letter ("a", Accept): each
// profile is its curve picked twice, as its first and as its last element.
class ProfileSurfacesOnScreen : public DessinOnScreen {
protected:
    // The gestures of one profile of one curve picked at (u, v), then at (u2, v2).
    std::vector<Geste> profil(double u, double v, double u2, double v2)
    {
        return {clic(u, v, 1, false), touche(XK_a), clic(u2, v2, 1, false), touche(XK_a)};
    }
    // The pixels of a window of the screen, row after row.
    static std::vector<unsigned long> pixels_de(Display* d, const Place& p)
    {
        Image im(d, p.x, p.y, p.l, p.h);
        std::vector<unsigned long> v;
        for (int y = p.y; y < p.y + p.h; ++y)
            for (int x = p.x; x < p.x + p.l; ++x) v.push_back(im.pixel(x, y));
        return v;
    }
    // Whether an Error box is up; it is confirmed with Return.
    static bool erreur(Display* d)
    {
        if (!fenetre(d, DefaultRootWindow(d), "Error")) return false;
        zvtest::fake_key(d, XK_Return);
        usleep(400000);
        return true;
    }
};

// The surface between two profiles (code typed, as the menu entry gives it), for profiles of one
// curve each: two B-splines of three points, the second going on from the end of the first,
// picked in the middle, at their far ends (each then runs reversed) or the second one first;
// the same with splines through the points; two concentric circles. The surface's own edge (the
// straight line from the first curve's start to the second's, or the radial lines of the ring)
// is dark before and lit after, and no Error box comes up.
TEST_F(ProfileSurfacesOnScreen, ASurfaceIsMadeBetweenTwoOneCurveProfiles)
{
    struct Cas {
        const char* nom;
        const char* code;  // the curve command, or "" for the circles
        std::vector<double> picks;  // u, v of the clicks of the first, then the second profile
    };
    const std::vector<Cas> cas = {
        {"bspline_milieu", "!20004", {-50, 35, -50, 35, 10, 5, 10, 5}},
        {"bspline_bouts", "!20004", {-24, 22, -24, 22, 36, 18, 36, 18}},
        {"bspline_second_premier", "!20004", {10, 5, 10, 5, -50, 35, -50, 35}},
        {"bspline_deux_bouts", "!20004", {-76, 22, -24, 22, -16, 18, 36, 18}},
        {"bezier_milieu", "!20003", {-50, 35, -50, 35, 10, 5, 10, 5}},
        // A circle is a whole profile at its first pick.
        {"cercles", "", {55, -50, 65, -50}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        s_ = 0;
        Trait avant, apres;
        bool boite = true;
        // The straight edge of the surface, or two radial lines of the ring.
        const auto bord = [&](const Image& im) {
            if (*c.code) return trait(im, {-74, 20}, {-26, 20}, false);
            const Trait a = trait(im, {57, -50}, {63, -50}, false), b = trait(im, {17, -50}, {23, -50}, false);
            return Trait{a.vus + b.vus, a.testes + b.testes};
        };
        std::vector<Geste> g = segment();
        if (*c.code)
            g.insert(g.end(), {frappe(c.code), regarde([](Display*, int, int) { usleep(1000000); }), clic(40, 60, 2, false),
                               frappe("-80,20"), frappe("-50,50"), frappe("-20,20"), frappe("0"), touche(XK_Escape),
                               frappe(c.code), regarde([](Display*, int, int) { usleep(1000000); }),
                               frappe("-20,20"), frappe("10,-10"), frappe("40,20"), frappe("0"), touche(XK_Escape)});
        else
            g.insert(g.end(), {frappe("!231"), frappe("40,-50"), frappe("15"), frappe("!231"), frappe("40,-50"),
                               frappe("25"), touche(XK_Escape)});
        g.push_back(regarde([&](Display* d, int, int) {
            usleep(800000);
            avant = bord(Image(d, 0, 0, 1280, 1024));
        }));
        g.push_back(frappe("!20222"));
        if (!*c.code)
            for (size_t k = 0; k + 1 < c.picks.size(); k += 2) g.push_back(clic(c.picks[k], c.picks[k + 1], 1, false));
        else
            for (size_t k = 0; k + 3 < c.picks.size(); k += 4)
                for (const Geste& x : profil(c.picks[k], c.picks[k + 1], c.picks[k + 2], c.picks[k + 3])) g.push_back(x);
        g.insert(g.end(), {regarde([&](Display* d, int, int) {
                               usleep(1000000);
                               photo((std::string("entre_profils_") + c.nom).c_str());
                               boite = erreur(d);
                               apres = bord(Image(d, 0, 0, 1280, 1024));
                           }),
                           touche(XK_Escape), FIN, touche(XK_n)});
        const Execution r = run("-m", "", g);
        EXPECT_EQ(r.status, 0) << r.sortie;
        ASSERT_GT(s_, 2) << "no view measured";
        EXPECT_FALSE(boite) << "an error was shown";
        EXPECT_GE(avant.testes, 12);
        EXPECT_EQ(avant.vus, 0) << "nothing drawn on the edge before";
        EXPECT_EQ(apres.vus, apres.testes) << "the surface's edge is drawn";
    }
}

// The Coons patch of four boundaries picked on a closed loop of four segments (the measuring
// segment and three more going on from its end), one segment each: after the fourth boundary
// the patch's inner iso-curves fill the loop, which was empty.
TEST_F(ProfileSurfacesOnScreen, ACoonsPatchIsMadeOnALoopOfFourSegments)
{
    int avant = -1, apres = -1;
    bool boite = true;
    // Lit pixels inside the loop, off the view's X axis (y = 0).
    const auto dedans = [this](Display* d) { return dans_la_boucle(d); };
    std::vector<Geste> g = segment();
    g.insert(g.end(), {frappe("!213"), frappe("0,50"), frappe("-70,0"), frappe("0,-50"), touche(XK_Escape),
                       regarde([&](Display* d, int, int) {
                           usleep(800000);
                           avant = dedans(d);
                       }),
                       frappe("!20238")});
    // Each side picked near its start, then near its end: on the loop, one segment picked twice at
    // the same end would be the whole loop.
    const double cotes[4][4] = {{-70, -40, -20, -40}, {-10, -30, -10, 0}, {-20, 10, -70, 10}, {-80, 0, -80, -30}};
    for (const auto& c : cotes)
        for (const Geste& x : profil(c[0], c[1], c[2], c[3])) g.push_back(x);
    g.insert(g.end(), {regarde([&](Display* d, int, int) {
                           usleep(1000000);
                           photo("coons_quatre_segments");
                           boite = erreur(d);
                           apres = dedans(d);
                       }),
                       touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_FALSE(boite) << "an error was shown";
    EXPECT_EQ(avant, 0) << "the loop is empty before";
    EXPECT_GT(apres, 100) << "the patch's iso-curves fill the loop";
}

// A profile of two segments meeting at a corner is refused with its reason in an Error box, and
// its segments are released: the view is as it was before the pick, and the same segment is
// then taken again as a profile of one element.
TEST_F(ProfileSurfacesOnScreen, ACornerProfileIsRefusedAndReleased)
{
    std::vector<unsigned long> avant, apres;
    Place vue{};
    bool boite = false, reprise = false;
    std::vector<Geste> g = segment();
    // The pointer away from every element, so that no end is shown under it.
    const auto ailleurs = [this](Display* d) {
        const P p = ecran(-60, 60);
        zvtest::fake_motion(d, int(p[0]), int(p[1]));
        usleep(800000);
    };
    g.insert(g.end(), {frappe("!213"), frappe("0,50"), touche(XK_Escape), regarde([&](Display* d, int, int) {
                           ailleurs(d);
                           vue = place(d, fenetre(d, DefaultRootWindow(d), "Window #1"));
                           avant = pixels_de(d, vue);
                       }),
                       frappe("!20222"), clic(-75, -40, 1, false), touche(XK_a), clic(-10, 5, 1, false), touche(XK_a),
                       regarde([&](Display* d, int, int) {
                           usleep(1000000);
                           photo("profil_a_coin_refuse");
                           boite = erreur(d);
                           ailleurs(d);
                           apres = pixels_de(d, vue);
                           photo("profil_libere");
                       }),
                       clic(-45, -40, 1, false),
                       regarde([&](Display* d, int, int) {
                           // The segment picked again: the chain's question comes up.
                           reprise = attend_fenetre(d, "Question") != 0;
                           photo("profil_repris");
                       }),
                       touche(XK_Escape), touche(XK_Escape), touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_TRUE(boite) << "the refusal is shown";
    ASSERT_FALSE(avant.empty());
    ASSERT_EQ(avant.size(), apres.size());
    size_t changes = 0;
    for (size_t i = 0; i < avant.size(); ++i) changes += avant[i] != apres[i];
    EXPECT_EQ(changes, 0u) << "the picked segments are drawn as before";
    EXPECT_TRUE(reprise) << "the segment is picked again";
}

}  // namespace
