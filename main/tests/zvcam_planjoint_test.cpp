// Joint plane of a surface in the program: a typed sphere picked, the direction z typed, and the
// equator drawn where the test's own circle puts it, seen from above; the curve then undone.
#include "zvcam_program.h"

namespace {

class JointPlaneOnScreen : public DessinOnScreen {
protected:
    // The sphere of centre (-45, 40, 0) and radius 30: for the direction z its joint-plane curve
    // is the equator, which seen from above is the circle of radius 30 about (-45, 40).
    static constexpr double CX = -45, CY = 40, R = 30;
    // Samples of the circle with a pixel lit in another colour than the background within two
    // pixels, and the pixels changed since `avant` farther than 6 pixels from the circle.
    struct Vue {
        int sur = 0, testes = 0, ailleurs = 0, nouveaux = 0;
    };
    Vue regarde_cercle(Display* d, const std::vector<unsigned long>& avant) const
    {
        Image im(d, 0, 0, 1280, 1024);
        Vue v;
        auto neuf = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < 1280 && y < 1024 && avant[size_t(y) * 1280 + x] != im.pixel(x, y);
        };
        for (int k = 0; k < 48; k++) {
            const double t = 2 * M_PI * k / 48;
            const P e = ecran(CX + R * std::cos(t), CY + R * std::sin(t));
            bool vu = false;
            for (int j = -2; j <= 2 && !vu; j++)
                for (int i = -2; i <= 2 && !vu; i++) vu = neuf(int(std::lround(e[0])) + i, int(std::lround(e[1])) + j);
            v.testes++;
            v.sur += vu;
        }
        const P g = ecran(CX - 40, CY + 40), b = ecran(CX + 40, CY - 40);
        for (int y = int(g[1]); y < int(b[1]); y++)
            for (int x = int(g[0]); x < int(b[0]); x++) {
                if (!neuf(x, y)) continue;
                v.nouveaux++;
                const double u = (x - x0_) / s_ - CX, w = (y0_ - y) / s_ - CY;
                if (std::fabs(std::hypot(u, w) - R) * s_ > 6) v.ailleurs++;
            }
        return v;
    }
};

// The sphere picked, the direction typed as three values: the equator is drawn on the sphere's
// outline and, once the window is redrawn, nothing else has changed; Edit, Undo takes it away.
TEST_F(JointPlaneOnScreen, SphereEquatorForTheDirectionZ)
{
    std::vector<unsigned long> avant;
    Vue apres, defait;
    std::vector<Geste> g = segment();
    // The curve in colour 12, so that it shows over the sphere's own outline.
    g.insert(g.end(), {frappe("!20225"), frappe("-45,40,0"), frappe("60"), touche(XK_Escape), frappe("!30024"),
                       frappe("12"), touche(XK_Escape)});
    Geste annule;
    annule.menu = 2, annule.entree = 1;
    g.insert(g.end(), {regarde([&](Display* d, int, int) {
                           usleep(500000);
                           avant = ecran_entier(d);
                           photo("planjoint_avant");
                       }),
                       frappe("!20260"), clic(CX, CY + R, 1, false), frappe("0,0,1"),
                       regarde([&](Display* d, int, int) {
                           for (int i = 0; i < 100 && apres.sur < apres.testes + (i == 0); i++) {
                               usleep(100000);
                               apres = regarde_cercle(d, avant);
                           }
                           photo("planjoint");
                       }),
                       // Redrawn: the marks of the march go, the curve element stays.
                       touche(XK_Escape), frappe("!30"),
                       regarde([&](Display* d, int, int) {
                           usleep(800000);
                           apres = regarde_cercle(d, avant);
                           photo("planjoint_redessine");
                       }),
                       touche(XK_Escape), annule,
                       regarde([&](Display* d, int, int) {
                           for (int i = 0; i < 100 && (i == 0 || defait.nouveaux > 0); i++) {
                               usleep(100000);
                               defait = regarde_cercle(d, avant);
                           }
                           photo("planjoint_defait");
                       }),
                       FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_NE(r.sortie.find("Nouvelle courbe \xC8 "), std::string::npos) << r.sortie;
    EXPECT_EQ(apres.sur, apres.testes) << "the equator is drawn on the circle";
    EXPECT_GT(apres.nouveaux, 100);
    EXPECT_LE(apres.ailleurs, apres.nouveaux / 50) << "and nowhere else";
    EXPECT_EQ(defait.nouveaux, 0) << "the undo takes it away";
    std::printf("joint plane on screen: %d changed pixels, %d of %d samples of the circle, %d off it\n",
                apres.nouveaux, apres.sur, apres.testes, apres.ailleurs);
}

}  // namespace
