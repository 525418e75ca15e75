// The ellipse and offset curve commands in the program: the ellipse of the panel's axes (50 and
// 20, the first at 30 degrees) about a typed centre, then its inner offset by the panel's 10
// picked on it, both read back from the screen against their closed forms.
#include "zvcam_program.h"

namespace {

class EllipseOnScreen : public DessinOnScreen {
protected:
    static constexpr double A = 50, B = 20, TH = 30 * M_PI / 180, CX = -30, CY = 10, D = 10;
    // The point of the ellipse at angle t of its frame, moved by d along its inner normal.
    static P point(double t, double d)
    {
        const double x = A * std::cos(t), y = B * std::sin(t);
        const double nx = B * std::cos(t), ny = A * std::sin(t), n = std::hypot(nx, ny);
        const double u = x - d * nx / n, v = y - d * ny / n;
        return {CX + u * std::cos(TH) - v * std::sin(TH), CY + u * std::sin(TH) + v * std::cos(TH)};
    }
    // Whether the point at t moved by d keeps d from the whole ellipse: past the ellipse's
    // curvature the moved points form loops nearer to it, which the offset cuts away.
    static bool sur_decalee(double t, double d)
    {
        const P q = point(t, d);
        double m = 1e30;
        for (int k = 0; k < 20000; ++k) {
            const P e = point(2 * M_PI * k / 20000, 0);
            m = std::min(m, std::hypot(q[0] - e[0], q[1] - e[1]));
        }
        return m > d - 0.05;
    }
    // Which of 40 samples of the curve at distance d are lit. Left out (-1): samples on the axes,
    // and those within two samples of its loops, where the offset's span joins across the cut.
    std::vector<int> lus(Display* d, double dist)
    {
        Image im(d, 0, 0, 1280, 1024);
        std::vector<bool> garde(40);
        for (int k = 0; k < 40; ++k) garde[k] = sur_decalee(2 * M_PI * k / 40, dist);
        std::vector<int> v;
        for (int k = 0; k < 40; ++k) {
            const P q = point(2 * M_PI * k / 40, dist), e = ecran(q[0], q[1]);
            bool loin = true;
            for (int j = -2; j <= 2; ++j) loin = loin && garde[(k + j + 40) % 40];
            if (!loin || std::fabs(e[0] - x0_) < 6 || std::fabs(e[1] - y0_) < 6)
                v.push_back(-1);
            else
                v.push_back(im.lit_near(int(std::lround(e[0])), int(std::lround(e[1])), 2));
        }
        return v;
    }
    // How many of the samples dark in `avant` are lit in `apres`, and how many were looked at.
    static std::pair<int, int> allumes(const std::vector<int>& avant, const std::vector<int>& apres)
    {
        int vus = 0, testes = 0;
        for (size_t k = 0; k < apres.size() && k < avant.size(); ++k)
            if (avant[k] == 0 && apres[k] >= 0) ++testes, vus += apres[k];
        return {vus, testes};
    }
};

TEST_F(EllipseOnScreen, EllipseOfThePanelAndItsInnerOffset)
{
    std::vector<int> ellipse_avant, ellipse, offset_avant, offset;
    std::vector<Geste> g = segment();
    const P sur = point(M_PI / 2, 0);
    g.insert(g.end(), {regarde([&](Display* d, int, int) {
                           if (s_ <= 0) return;
                           ellipse_avant = lus(d, 0);
                           offset_avant = lus(d, D);
                       }),
                       frappe("!20009"), frappe("-30,10"),
                       regarde([&](Display* d, int, int) {
                           usleep(500000);
                           photo("ellipse");
                           if (s_ > 0) ellipse = lus(d, 0), offset_avant = lus(d, D);
                       }),
                       touche(XK_Escape), frappe("!20330"), clic(sur[0], sur[1], 1, false),
                       regarde([&](Display* d, int, int) {
                           usleep(800000);
                           photo("ellipse_decalee");
                           if (s_ > 0) offset = lus(d, D);
                       }),
                       touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    const auto e = allumes(ellipse_avant, ellipse), o = allumes(offset_avant, offset);
    EXPECT_GE(e.second, 30);
    EXPECT_EQ(e.first, e.second) << "the ellipse is drawn along its equation";
    EXPECT_GE(o.second, 12);
    EXPECT_EQ(o.first, o.second) << "the offset runs 10 inside the ellipse";
}

}  // namespace
