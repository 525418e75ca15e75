// The topological plane of a sphere in the program: the plane shown, a circle drawn in it with
// the circle command and made a profile becomes a curve lying on the sphere, and limits it.
#include "zvcam_program.h"

namespace {

class TopologyOnScreen : public DessinOnScreen {
protected:
    // A click at point (x, y) of the topological plane, as the program frames it: the square
    // from -5 to 105 fills the window (root pixels measured on its screenshot).
    static Geste clic_plan(double x, double y, unsigned bouton = 1)
    {
        return regarde([x, y, bouton](Display* d, int, int) {
            zvtest::fake_click(d, int(std::lround(311.4 + 6.562 * x)), int(std::lround(841.2 - 6.584 * y)), bouton);
            usleep(600000);
        });
    }
};

TEST_F(TopologyOnScreen, TopologicalPlaneCurveOnTheSphere)
{
    // Lit pixels of the drawing over the sphere's place, high in the window.
    auto compte = [](Display* d, int* n) {
        Image im(d, 0, 0, 1280, 1024);
        *n = 0;
        for (int j = 90; j < 400; ++j)
            for (int i = 250; i < 800; ++i) *n += im.lit(i, j);
    };
    int courbe = 0, limitee = 0;
    std::vector<Geste> g = segment();
    g.insert(g.end(), {frappe("!20225"), frappe("-45,40,0"), frappe("60"), touche(XK_Escape),
                       frappe("!20352"), clic(-15, 40, 1, false),
                       regarde([](Display* d, int, int) { accepte(d); }),
                       regarde([&](Display*, int, int) {
                           usleep(800000);
                           photo("topo_plan");
                       }),
                       frappe("!231"), frappe("50,50,0"), frappe("30"), touche(XK_Escape),
                       regarde([&](Display*, int, int) {
                           usleep(500000);
                           photo("topo_cercle");
                       }),
                       frappe("!95"), clic_plan(80, 50),
                       regarde([&](Display*, int, int) {
                           usleep(500000);
                           photo("topo_profil1");
                       }),
                       clic_plan(80, 50),
                       regarde([&](Display*, int, int) {
                           usleep(500000);
                           photo("topo_profil2");
                       }),
                       touche(XK_Escape), frappe("!20340"),
                       regarde([&](Display* d, int, int) {
                           usleep(1500000);
                           photo("topo_courbe");
                           compte(d, &courbe);
                       }),
                       frappe("!20353"), regarde([](Display* d, int, int) { accepte(d); }),
                       regarde([&](Display* d, int, int) {
                           usleep(1500000);
                           photo("topo_limitee");
                           compte(d, &limitee);
                       }),
                       touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    // The curve stays drawn; the limited sphere keeps only the iso-curves inside the circle.
    EXPECT_GT(courbe, 0);
    EXPECT_GT(limitee, 0);
    EXPECT_LT(limitee, courbe * 3 / 4) << courbe << " lit before, " << limitee << " after";
}

// The surface preferences (20299) show their panel.
TEST_F(TopologyOnScreen, SurfacePreferencesShowTheirPanel)
{
    bool vu = false;
    std::vector<Geste> g = {frappe("!20299"), regarde([&](Display* d, int, int) {
                                vu = attend_fenetre(d, "Surface preferences") != 0;
                                usleep(500000);
                                photo("topo_preferences");
                            }),
                            FIN, touche(XK_n)};
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(vu) << "the panel's window";
}

}  // namespace
