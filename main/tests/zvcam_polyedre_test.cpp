// The polyhedron from a surface in the program: a typed sphere selected by a click on its
// outline, turned into a polyhedron (its code typed, then a tolerance): the polyhedron's edges
// fill the sphere's outline seen from above and stay inside it; read back from the screen.
#include "zvcam_program.h"

namespace {

class PolyedreOnScreen : public DessinOnScreen {
protected:
    // Lit sample points inside the disc of radius r around (cx, cy), away from the axes.
    int allumes_dedans(const Image& im, double cx, double cy, double r, int* testes) const
    {
        int n = 0;
        *testes = 0;
        for (int k = 0; k < 60; ++k) {
            const double a = k * 2 * M_PI / 60 + 0.05, rr = r * (0.2 + 0.6 * ((k * 7) % 10) / 10.0);
            const P e = ecran(cx + rr * std::cos(a), cy + rr * std::sin(a));
            if (std::fabs(e[0] - x0_) < 6 || std::fabs(e[1] - y0_) < 6) continue;
            ++*testes;
            n += im.lit_near(int(std::lround(e[0])), int(std::lround(e[1])), 2);
        }
        return n;
    }
    int allumes_dehors(const Image& im, double cx, double cy, double r) const
    {
        int n = 0;
        for (int k = 0; k < 72; ++k) {
            const double a = k * 2 * M_PI / 72;
            const P f = ecran(cx + r * std::cos(a), cy + r * std::sin(a));
            if (std::fabs(f[0] - x0_) > 6 && std::fabs(f[1] - y0_) > 6)
                n += im.lit_near(int(std::lround(f[0])), int(std::lround(f[1])), 1);
        }
        return n;
    }
};

TEST_F(PolyedreOnScreen, SphereBecomesAPolyhedronInsideItsOutline)
{
    int avant = 0, apres = 0, testes = 0, dehors = -1;
    std::vector<Geste> g = segment();
    g.insert(g.end(), {frappe("!20225"), frappe("-45,40,0"), frappe("60"), touche(XK_Escape),
                       regarde([&](Display* d, int, int) {
                           usleep(400000);
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           avant = allumes_dedans(im, -45, 40, 30, &testes);
                       }),
                       frappe("!20251")});
    // The selection: the outline clicked, the middle button ends it; then the tolerance.
    g.push_back(clic(-45 + 30, 40, 1, false));
    g.push_back(clic(-45 + 30, 40, 2, true));
    g.push_back(regarde([&](Display*, int, int) { usleep(300000); photo("polyedre_tol"); }));
    g.insert(g.end(), {frappe("0.5"), regarde([&](Display* d, int, int) {
                           usleep(800000);
                           photo("polyedre");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           apres = allumes_dedans(im, -45, 40, 30, &testes);
                           dehors = allumes_dehors(im, -45, 40, 36);
                       }),
                       touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;

    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_GE(testes, 40);
    EXPECT_GT(apres, avant + testes / 4) << "the polyhedron's edges fill the outline";
    EXPECT_EQ(dehors, 0);
}

}  // namespace
