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
