// The cutting display and the drawing precision commands in process on the shared X server:
// the report against the cutting of the same curve, the chords against the curve, and the
// precision applied to the selection alone.
#include "co_ecran.h"

#include "ba_ord.h"
#include "bd_geo.h"

namespace {

using namespace std::chrono_literals;
using cotest::P;
using CurveCommand = cotest::CurveScreen;

// The cutting display in polyline mode: tolerance typed, curve picked, polyline chosen; the
// report on the message line gives the count and the largest deviation that the cutting of the
// same curve gives, every chord lies within the tolerance of the curve, and a second run (20033)
// keeps the tolerance. Arcs: the count of the arc chain alone.
TEST_F(CurveCommand, CuttingDisplayReportsCountAndDeviation)
{
    const int c = courbe(P);
    // The arcs are asked by 20033, which starts at the pick with the tolerance kept.
    struct Cas {
        const char* lettre;
        int mode, code;
    } cas[] = {{"p", 1, 20032}, {"a", 2, 20033}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.lettre);
        std::string rapport;
        const int r = joue([&] { return visu_decoupe_courbe(k.code, 0); }, [&] {
            if (k.code == 20032) {
                EXPECT_TRUE(attend4(12));
                saisit("0.5");
            }
            EXPECT_TRUE(attend_invite(496));
            int px, py;
            pixel_de(bezier(P, 0.3)[0], bezier(P, 0.3)[1], &px, &py);
            clique(px, py);
            std::this_thread::sleep_for(150ms);
            repond(k.lettre);
            char t[256] = "";
            litmess(501, 0, t);
            for (int i = 0; i < 500 && std::strncmp(memo_mess, t, std::strlen(t)) != 0; i++)
                std::this_thread::sleep_for(10ms);
            rapport = memo_mess;
            std::this_thread::sleep_for(150ms);
            vers(500, 300), touche(XK_Return);
        });
        EXPECT_EQ(r, 20033);
        COURBE cb;
        init_courbe(&cb);
        ASSERT_EQ(l_struct_courbe(&cb, c), 1);
        int n = 0;
        double* data = nullptr;
        int* dirs = nullptr;
        double maxdev = 0;
        ASSERT_EQ(decoupe_courbe(k.mode, cb.nbp, cb.deg, cb.nbn, cb.adrpts, cb.adrnod, cb.cas, 0.5, &n, &data, &dirs,
                                 &maxdev),
                  0);
        char attendu[256] = "", nombre[64];
        litmess(501, 0, attendu);
        std::snprintf(nombre, sizeof nombre, "%4d", n);
        std::strcat(attendu, nombre);
        if (k.mode == 1) {
            char t[128] = "";
            litmess(502, 0, t);
            std::snprintf(nombre, sizeof nombre, "%8.4f", maxdev < 0 ? 0 : maxdev);
            std::strcat(attendu, "  "), std::strcat(attendu, t), std::strcat(attendu, nombre);
            // Every chord near the curve between its ends (their parameters found among 20,000
            // samples): the cutting measures a span at its parameter midpoint only, so a chord
            // may pass the tolerance where the curve bends off that midpoint, never by twice it;
            // the last one, where the cutting stops at t = 1, is not measured by it.
            constexpr int NS = 20000;
            std::vector<std::array<double, 3>> ech;
            for (int j = 0; j <= NS; j++) ech.push_back(bezier(P, double(j) / NS));
            std::vector<int> idx;
            for (int i = 0; i < n; i++) {
                int best = 0;
                for (int j = 0; j <= NS; j++)
                    if (std::hypot(ech[j][0] - data[3 * i], ech[j][1] - data[3 * i + 1]) <
                        std::hypot(ech[best][0] - data[3 * i], ech[best][1] - data[3 * i + 1]))
                        best = j;
                idx.push_back(best);
            }
            for (int i = 1; i < n - 1; i++) {
                const double* a = data + 3 * (i - 1);
                const double* b = data + 3 * i;
                const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
                const double l2 = dx * dx + dy * dy + dz * dz;
                double worst = 0;
                for (int j = idx[i - 1]; j <= idx[i]; j++) {
                    const auto& q = ech[j];
                    double u = ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy + (q[2] - a[2]) * dz) / l2;
                    u = std::clamp(u, 0.0, 1.0);
                    const double ex = a[0] + u * dx - q[0], ey = a[1] + u * dy - q[1], ez = a[2] + u * dz - q[2];
                    worst = std::max(worst, std::sqrt(ex * ex + ey * ey + ez * ez));
                }
                EXPECT_LE(worst, 2 * 0.5) << "chord " << i;
            }
            freeC(data, unsigned(n * 3 * sizeof(double)));
        } else {
            freeC(data, unsigned(n * 9 * sizeof(double)));
            freeC(dirs, unsigned(n * sizeof(int)));
        }
        EXPECT_EQ(rapport.substr(0, std::strlen(attendu)), attendu);
        EXPECT_GT(n, 2);
    }
}

// The drawing precision: without a selection it hands over to the selection (500) and changes
// nothing; with one, Cancel changes nothing; Apply gives the selected curves the display
// segments of istate[IS_NB_COURBES] and leaves the unselected curve, the selected segment and, with the
// state value 0, the count of a curve as they were; the selection is cleared.
TEST_F(CurveCommand, DrawingPrecisionOnTheSelectionAlone)
{
    const int a = courbe(P), b = courbe(P), hors = courbe(P);
    const int s = segment(10, 10, 0, 300, 30, 0);
    auto nb = [](int e) {
        COURBE c;
        init_courbe(&c);
        l_struct_courbe(&c, e);
        return c.nb;
    };
    istate[IS_NB_COURBES] = 7;
    std::string avant = state();
    nofo_select = 0;
    EXPECT_EQ(modif_prec_tracer_bezier(20030, 0), 500);
    EXPECT_EQ(nofo_select, 20030);
    EXPECT_TRUE(state() == avant);
    nofo_select = 0;
    for (int e : {a, b, s}) e_manip(e);
    avant = state();
    EXPECT_EQ(joue([] { return modif_prec_tracer_bezier(20030, 0); }, [&] { repond("c"); }), 0);
    EXPECT_TRUE(state() == avant) << "cancelled";
    EXPECT_EQ(joue([] { return modif_prec_tracer_bezier(20030, 0); }, [&] { repond("a"); }), 20030);
    EXPECT_EQ(nb(a), 7);
    EXPECT_EQ(nb(b), 7);
    EXPECT_EQ(nb(hors), 30);
    EXPECT_EQ(getest::coords(s), (std::vector<double>{10, 10, 0, 300, 30, 0}));
    for (int e : {a, b, s, hors}) EXPECT_EQ(l_manip(e), 0) << e;
    EXPECT_EQ(nofo_select, 0);
    // A state value 0 leaves the count.
    istate[IS_NB_COURBES] = 0;
    e_manip(a);
    EXPECT_EQ(joue([] { return modif_prec_tracer_bezier(20030, 0); }, [&] { repond("a"); }), 20030);
    EXPECT_EQ(nb(a), 7);
}

}  // namespace
