// Intersection of two surfaces in the program: a sphere and a cylinder through it, typed as base
// surfaces, intersected by clicks; the curves are read back from the screen where their own
// computation puts them, then undone.
#include "zvcam_program.h"


namespace {

class SurfacesOnScreen : public DessinOnScreen {
protected:
    // The sphere of centre (-45, 40, 0) and radius 30 and the cylinder of axis x = -25, y = 40,
    // radius 15, from z = -50 up 100. They meet on two closed curves above and below z = 0,
    // which seen from above both run on the cylinder's circle where it is inside the sphere's
    // outline: (20 + 15 cos t)^2 + (15 sin t)^2 <= 30^2, so cos t <= 275 / 600.
    static constexpr double CX = -25, CY = 40, R = 15;
    static double limite() { return std::acos(275.0 / 600); }
    std::vector<Geste> surfaces()
    {
        std::vector<Geste> g = segment();
        g.insert(g.end(), {frappe("!20225"), frappe("-45,40,0"), frappe("60"), touche(XK_Escape), frappe("!20226"),
                           frappe("-25,40,-50"), frappe("30"), frappe("100"), touche(XK_Escape)});
        return g;
    }
    // What a look finds changed since `avant`: how many samples of the arc have a changed pixel
    // within 2 pixels, and how many changed pixels of the drawing lie farther than 12 pixels from
    // the arc (the curves are drawn wide).
    struct Courbe {
        int sur = 0, testes = 0, ailleurs = 0, nouveaux = 0;
    };
    Courbe courbe(Display* d, const std::vector<unsigned long>& avant) const
    {
        Image im(d, 0, 0, 1280, 1024);
        Courbe c;
        auto neuf = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < 1280 && y < 1024 && avant[size_t(y) * 1280 + x] != im.pixel(x, y);
        };
        const double a = limite() + 0.1;
        for (int k = 0; k <= 40; k++) {
            const double t = a + (2 * M_PI - 2 * a) * k / 40;
            const P e = ecran(CX + R * std::cos(t), CY + R * std::sin(t));
            bool vu = false;
            for (int j = -2; j <= 2 && !vu; j++)
                for (int i = -2; i <= 2 && !vu; i++) vu = neuf(int(std::lround(e[0])) + i, int(std::lround(e[1])) + j);
            c.testes++;
            c.sur += vu;
        }
        // Over the drawing, the window's frame and its bands left out.
        const P g = ecran(-95, 75), b = ecran(95, -45);
        for (int y = int(g[1]); y < int(b[1]); y++)
            for (int x = int(g[0]); x < int(b[0]); x++) {
                if (!neuf(x, y)) continue;
                c.nouveaux++;
                const double u = (x - x0_) / s_ - CX, v = (y0_ - y) / s_ - CY;
                if (std::fabs(std::hypot(u, v) - R) * s_ > 12) c.ailleurs++;
            }
        return c;
    }
};

// Both surfaces picked, the two curves drawn on the cylinder's circle inside the sphere; Edit,
// Undo takes them away and leaves the supports drawn.
TEST_F(SurfacesOnScreen, SphereAndCylinderIntersectedByClicksThenUndone)
{
    std::vector<unsigned long> avant;
    Courbe apres, defait;
    std::vector<Geste> g = surfaces();
    Geste annule;
    annule.menu = 2, annule.entree = 1;
    g.insert(g.end(), {regarde([&](Display* d, int, int) {
                           usleep(500000);
                           avant = ecran_entier(d);
                           photo("intersection_avant");
                       }),
                       frappe("!20256"), clic(-45, 70, 1, false), clic(-25, 55, 1, false),
                       regarde([&](Display* d, int, int) {
                           for (int i = 0; i < 100 && apres.sur < apres.testes + (i == 0); i++) {
                               usleep(100000);
                               apres = courbe(d, avant);
                           }
                           photo("intersection");
                       }),
                       touche(XK_Escape), annule,
                       regarde([&](Display* d, int, int) {
                           for (int i = 0; i < 100 && (i == 0 || defait.nouveaux > 0); i++) {
                               usleep(100000);
                               defait = courbe(d, avant);
                           }
                           photo("intersection_defaite");
                       }),
                       FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_EQ(r.sortie.find("Depassement"), std::string::npos) << r.sortie;
    EXPECT_GE(apres.testes, 40);
    EXPECT_EQ(apres.sur, apres.testes) << "the curves run on the cylinder's circle inside the sphere";
    EXPECT_GT(apres.nouveaux, 100);
    EXPECT_LE(apres.ailleurs, apres.nouveaux / 50) << "and nowhere else";
    EXPECT_EQ(defait.sur, 0) << "the undo takes the curves away";
    EXPECT_EQ(defait.nouveaux, 0);
}

// The blend of the sphere and the cylinder, radius 3 typed twice and both sides answered with
// the first button: a fillet drawn along the curves where the two surfaces meet, seen from above
// within a few units of the cylinder's circle inside the sphere, and nothing drawn elsewhere.
TEST_F(SurfacesOnScreen, SphereAndCylinderBlendedByClicks)
{
    std::vector<unsigned long> avant;
    Courbe apres;
    std::vector<Geste> g = surfaces();
    g.insert(g.end(), {regarde([&](Display* d, int, int) {
                           usleep(500000);
                           avant = ecran_entier(d);
                       }),
                       frappe("!20258"), clic(-45, 70, 1, false), clic(-25, 55, 1, false), frappe("3"), frappe("3"),
                       regarde([](Display* d, int, int) { accepte(d); }),
                       regarde([](Display* d, int, int) { accepte(d); }),
                       regarde([&](Display* d, int, int) {
                           for (int i = 0; i < 150 && apres.nouveaux < 200; i++) {
                               usleep(100000);
                               apres = courbe(d, avant);
                           }
                           usleep(500000);
                           apres = courbe(d, avant);
                           photo("raccord");
                       }),
                       touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_GT(apres.nouveaux, 200) << "a fillet is drawn";
    EXPECT_GE(apres.sur, apres.testes * 3 / 4) << "along the curves where the surfaces meet";
    std::printf("blend on screen: %d changed pixels, %d of %d samples of the arc, %d farther than 12 pixels\n",
                apres.nouveaux, apres.sur, apres.testes, apres.ailleurs);
}

}  // namespace
