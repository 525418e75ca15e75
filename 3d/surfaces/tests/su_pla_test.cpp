// Topological planes on a real database and the shared X server: the plane of a picked surface
// opened in annex database 2, profiles drawn there becoming the surface's contours (kept or
// refused), the selected geometry mapped onto the nearest grid node, and the polygons of the
// plane's elements snapped onto the square.
#include "ge_dialogue.h"
#include "su_cmd_test.h"

#include <cstring>
#include <random>

#include "ba_dem.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "io_fer.h"
#include "zvob.h"
#include "su_pla.h"
#include "zvco.h"
#include "zvsu.h"
#include "bd_loc.h"
#include "ba_dmo.h"
#include "ba_ini.h"

namespace {

class TopologicalPlane : public getest::Dialogue {
protected:
    void TearDown() override
    {
        passerelle_bdd(0);
        if (test_passerelle_bdd(2)) ferme_multi_bdd_annexe(2);
        getest::Dialogue::TearDown();
    }
    // One bilinear patch over 200 x 100 with one raised corner: S(u, v) by the test's own sum.
    static sucmd::P3 S(double u, double v)
    {
        sucmd::P3 p{};
        for (int c = 0; c < 3; c++)
            p[c] = (1 - u) * (1 - v) * P[0][c] + u * (1 - v) * P[1][c] + (1 - u) * v * P[2][c] + u * v * P[3][c];
        return p;
    }
    static constexpr double P[4][3] = {{0, 0, 0}, {200, 0, 0}, {0, 100, 0}, {200, 100, 40}};
    static int surface()
    {
        const int n = element(110, {0, 0, 0, 200, 100, 40});
        EXPECT_TRUE(cre_sur(n));
        SURF s;
        init_surface(&s);
        s.nbcu = s.nbcv = 1, s.rat = 0, s.cas = 1, s.nb = 5, s.nbu = s.nbv = 5;
        EXPECT_EQ(e_struct_surface(&s, n), 1);
        CARREAU c;
        init_carreau(&c);
        c.cas = 1, c.nbpu = c.nbpv = 2, c.degu = c.degv = 1;
        EXPECT_EQ(alloue_adpts_car(2, 2, 0, &c.adrpts), 1);
        std::memcpy(c.adrpts, P, sizeof P);
        EXPECT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
        e_color(5, n);
        return n;
    }
    // The contours of the surface's patch.
    static std::vector<std::vector<double>> contours(int e)
    {
        CARREAU c;
        init_carreau(&c);
        EXPECT_EQ(l_carreau_surface(&c, 0, 0, e), 1);
        std::vector<std::vector<double>> k;
        for (int i = 0; i < c.nbcl; i++) k.emplace_back(c.adrlim[i], c.adrlim[i] + 2 * c.adrnbp[i]);
        return k;
    }
    // A polyline of the current database, as one profile of its own.
    static int polyligne(std::vector<double> xy)
    {
        std::vector<double> p;
        double b[6] = {1e30, 1e30, 0, -1e30, -1e30, 0};
        for (size_t i = 0; i < xy.size(); i += 2) {
            p.insert(p.end(), {xy[i], xy[i + 1], 0});
            for (int c = 0; c < 2; c++) b[c] = std::min(b[c], xy[i + c]), b[3 + c] = std::max(b[3 + c], xy[i + c]);
        }
        const int n = element(4, std::vector<double>(b, b + 6));
        e_tabfca(3, 2, b, n);
        e_tabelt(3, int32_t(p.size() / 3), p.data(), n);
        e_plan(1, n);
        e_prof(n, MAXELT_gen, MAXELT_gen);
        return n;
    }
    // Opens the plane of surface s (its number typed), accepted at the question.
    int ouvre(int s)
    {
        const std::string no = std::to_string(s);
        return joue([] { return creation_plan_topologique(20352, 0); }, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            saisit(no.c_str());
            repond("a");
        });
    }
    void repond(const char* r)
    {
        char titre[256] = "";
        litmess(1317, 0, titre);
        EXPECT_TRUE(question_posee(titre));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        vers(300, 250), tape(r);
    }
    int limite(const char* r)
    {
        return joue([] { return recree_surface_limitee(20353, 0); }, [&] { repond(r); });
    }
    static double aire(const std::vector<double>& k)
    {
        double a = 0;
        for (size_t i = 0; i + 3 < k.size(); i += 2) a += k[i] * k[i + 3] - k[i + 2] * k[i + 1];
        return a / 2;
    }
};

// The plane's base elements: four lines (the last one named as the marker), four frame segments
// and, for a surface already limited, its contours; the windows show annex database 2. A
// clockwise closed profile becomes a counter-clockwise contour, an open one stays as drawn;
// refusing a second limitation gives back the piece byte for byte.
TEST_F(TopologicalPlane, ProfilesBecomeTheSurfaceContours)
{
    const int s = surface();
    ASSERT_EQ(ouvre(s), 0);
    ASSERT_TRUE(test_passerelle_bdd(2));
    EXPECT_EQ(indice_passerelle_bdd(), 2);
    for (int k = 1; k <= istate[IS_NB_FENETRES]; k++) EXPECT_EQ(bd[ordfen[k]], 2);
    int marque = 0;
    for (int e = 8; !fin_elt(e) && !marque; e++) {
        char nom[256] = "";
        if (valid_elt(e) && l_snom(nom, e) > 0 && std::strcmp(nom, "FIN TOPOLOGIE") == 0) marque = e;
    }
    ASSERT_GT(marque, 3);
    std::vector<int> types;
    for (int e = marque - 3; e <= marque + 4; e++) types.push_back(l_type(e));
    EXPECT_EQ(types, (std::vector<int>{5, 5, 5, 5, 2, 2, 2, 2}));
    EXPECT_TRUE(fin_elt(marque + 5)) << "a surface without contours draws none";

    // A clockwise square and an open stroke.
    polyligne({20, 20, 20, 60, 60, 60, 60, 20, 20, 20});
    polyligne({70, 10, 90, 30});
    ASSERT_EQ(limite("a"), 0);
    passerelle_bdd(0);
    const auto k = contours(s);
    ASSERT_EQ(k.size(), 2u);
    ASSERT_EQ(k[0].size(), 10u);
    EXPECT_GT(aire(k[0]), 0.159) << "counter-clockwise";
    EXPECT_NEAR(aire(k[0]), 0.16, 1e-12);
    EXPECT_EQ(k[0][0], k[0][8]);
    EXPECT_EQ(k[0][1], k[0][9]);
    EXPECT_EQ(k[1], (std::vector<double>{0.7, 0.1, 0.9, 0.3}));

    // A second plane shows the limited surface's contours as polylines; a refused limitation
    // leaves the piece as it was.
    ASSERT_EQ(ouvre(s), 0);
    int polys = 0;
    for (int e = 8; !fin_elt(e); e++)
        if (valid_elt(e) && l_type(e) == 4) polys++;
    EXPECT_EQ(polys, 2) << "the first plane was discarded, the contours drawn";
    passerelle_bdd(0);
    const std::string avant = state();
    passerelle_bdd(2);
    polyligne({10, 10, 90, 10, 90, 90, 10, 10});
    ASSERT_EQ(limite("r"), 0);
    EXPECT_EQ(indice_passerelle_bdd(), 2) << "refusal shows the plane again";
    passerelle_bdd(0);
    EXPECT_EQ(state(), avant);
}

// The selected points of the piece land on the grid node nearest to them, by brute force over
// the same grid; without a selection nothing is made. The check refuses when the first window
// does not show the piece.
TEST_F(TopologicalPlane, SelectedPointsGoToTheNearestGridNode)
{
    const int s = surface();
    ASSERT_EQ(ouvre(s), 0);
    passerelle_bdd(0);
    rstate[RS_PAS_BALAYAGE_UV] = 0.05;
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> t(0, 1), bruit(-3, 3);
    std::vector<std::array<double, 2>> attendu;
    for (int i = 0; i < 25; i++) {
        auto q = S(t(rng), t(rng));
        for (double& c : q) c += bruit(rng);
        const int e = point(q[0], q[1], q[2]);
        e_manip(e);
        double best = 1e300;
        std::array<double, 2> uv{};
        for (int a = 0; a <= 20; a++)
            for (int b = 0; b <= 20; b++) {
                const auto g = S(a * 0.05, b * 0.05);
                const double d = std::pow(g[0] - q[0], 2) + std::pow(g[1] - q[1], 2) + std::pow(g[2] - q[2], 2);
                if (d < best) best = d, uv = {a * 0.05, b * 0.05};
            }
        attendu.push_back(uv);
    }
    // The windows still show the plane: refused.
    passerelle_bdd(2);
    const int avant = dernier_elt();
    EXPECT_EQ(joue([] { return geometrie_plan_topologique(20355, 0); }, [&] { fait(getest::erreur()); }), 0);
    EXPECT_EQ(largeurs_.size(), 1u) << "message 385 shown";
    EXPECT_EQ(dernier_elt(), avant);
    traite_fenetre_bdd_quelconque_ssredess(0);
    EXPECT_EQ(geometrie_plan_topologique(20355, 0), 0);
    EXPECT_EQ(indice_passerelle_bdd(), 2);
    std::vector<std::array<double, 2>> lu;
    for (int e = avant + 1; !fin_elt(e); e++) {
        if (!valid_elt(e)) continue;
        EXPECT_EQ(l_type(e), 1);
        double* p = nullptr;
        int32_t nb = 0;
        ASSERT_TRUE(l_adrfca(3, &nb, &p, e) && p && nb == 1);
        lu.push_back({p[0] / 100, p[1] / 100});
    }
    ASSERT_EQ(lu.size(), attendu.size());
    for (size_t i = 0; i < lu.size(); i++) {
        EXPECT_NEAR(lu[i][0], attendu[i][0], 1e-9) << i;
        EXPECT_NEAR(lu[i][1], attendu[i][1], 1e-9) << i;
    }
}

// The polygon of a plane element: points within epsuv outside the square stay, points further
// out are put onto its border; an invalid element has none.
TEST_F(TopologicalPlane, PolygonsSnapOntoTheSquare)
{
    epsuv = 0.001;
    struct Cas {
        double x0, x1, ax0, ax1;
    } cas[] = {
        {10, 90, 10, 90}, {-0.0005, 100.0005, -0.0005, 100.0005}, {-1, 101, 0, 100}, {-50, 150, 0, 100},
    };
    for (const Cas& c : cas) {
        const int e = segment(c.x0, 50, 0, c.x1, 50, 0);
        int n = 0;
        double* p = nullptr;
        ASSERT_EQ(polygonise_elt(e, &n, &p), 1);
        ASSERT_EQ(n, 2);
        EXPECT_EQ(std::vector<double>(p, p + 4), (std::vector<double>{c.ax0, 50, c.ax1, 50})) << c.x0;
        freeC(p, 32);
    }
    int n = 5;
    double* p = reinterpret_cast<double*>(1);
    EXPECT_EQ(polygonise_elt(MAXELT_gen - 1, &n, &p), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(p, nullptr);
}

// Topological curves from the profiles of the plane: one curve element each, consecutive, on
// the surface (z = 40 u v where x = 200 u, y = 100 v, the test's own mapping), undone together.
TEST_F(TopologicalPlane, ProfilesBecomeCurvesOnTheSurface)
{
    const int s = surface();
    ASSERT_EQ(ouvre(s), 0);
    // Two circles drawn as polylines.
    auto cercle = [&](double cx, double cy, double r) {
        std::vector<double> xy;
        for (int i = 0; i <= 36; i++) xy.push_back(cx + r * std::cos(M_PI * (i % 36) / 18)), xy.push_back(cy + r * std::sin(M_PI * (i % 36) / 18));
        polyligne(xy);
    };
    cercle(40, 40, 20);
    cercle(80, 80, 10);
    passerelle_bdd(0);
    const int avant = dernier_elt();
    const std::string piece = state();
    passerelle_bdd(2);
    // The sag thins the samples: kept points in a straight run would be collinear for the fit.
    rstate[RS_FLECHE_LISSAGE] = 0.05;
    // The piece's tolerance, taken again at each switch of database: the fit decides collinearity
    // with it.
    const double tol = tolc_bdd_uni_gen[0];
    tolc_bdd_uni_gen[0] = 0.0001;
    const int r = cree_courbe_topologique(20340, 0);
    tolc_bdd_uni_gen[0] = tol;
    ASSERT_EQ(r, 0);
    EXPECT_EQ(indice_passerelle_bdd(), 0) << "the piece shown";
    std::vector<int> courbes;
    for (int e = avant + 1; !fin_elt(e); e++)
        if (valid_elt(e)) courbes.push_back(e);
    ASSERT_EQ(courbes.size(), 2u);
    EXPECT_EQ(courbes[1], courbes[0] + 1);
    EXPECT_EQ(nofo_dmoins, 150) << "undone as one creation";
    EXPECT_EQ(noel_dmoins, courbes[0]);
    const double carres[2][4] = {{0.2, 0.6, 0.2, 0.6}, {0.7, 0.9, 0.7, 0.9}};  // the circles' boxes
    for (int k = 0; k < 2; k++) {
        const int e = courbes[size_t(k)];
        EXPECT_GE(l_type(e), 100);
        EXPECT_LE(l_type(e), 103);
        COURBE c;
        init_courbe(&c);
        ASSERT_EQ(l_struct_courbe(&c, e), 1);
        double pire = 0;
        for (int i = 0; i <= 100; i++) {
            double q[3];
            ASSERT_EQ(pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, i / 100.0, q), 0);
            const double u = q[0] / 200, v = q[1] / 100;
            pire = std::max(pire, std::fabs(q[2] - 40 * u * v));
            EXPECT_GE(u, carres[k][0] - 0.01);
            EXPECT_LE(u, carres[k][1] + 0.01);
            EXPECT_GE(v, carres[k][2] - 0.01);
            EXPECT_LE(v, carres[k][3] + 0.01);
        }
        EXPECT_LT(pire, 0.05) << "on the surface";
    }
    annule_dmoins();
    (void)piece;
}

// Limitation editing on a surface whose contours overshoot each other: kept, the patch holds the
// analysed contours; cancelled, or refused after an unrepairable crossing, the piece is as it was
// byte for byte.
TEST_F(TopologicalPlane, LimitationEditingKeepsOrCancels)
{
    const int s = surface();
    auto pose_contours = [&](std::vector<std::vector<double>> k) {
        CARREAU c;
        init_carreau(&c);
        ASSERT_EQ(l_carreau_surface(&c, 0, 0, s), 1);
        c.nbcl = int(k.size());
        c.adrnbp = static_cast<int32_t*>(mallocC(unsigned(4 * k.size())));
        c.adrlim = static_cast<double**>(mallocC(unsigned(8 * k.size())));
        for (size_t i = 0; i < k.size(); i++) {
            c.adrnbp[i] = int32_t(k[i].size() / 2);
            c.adrlim[i] = static_cast<double*>(mallocC(unsigned(8 * k[i].size())));
            std::memcpy(c.adrlim[i], k[i].data(), 8 * k[i].size());
        }
        ASSERT_EQ(e_carreau_surface(&c, 0, 0, s), 1);
    };
    auto modifie = [&](std::vector<const char*> reponses) {
        const std::string no = std::to_string(s);
        return joue([] { return moni_modif_limitation(20341, 0); }, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            saisit(no.c_str());
            for (const char* r : reponses) repond(r);
        });
    };
    pose_contours({{0.3, 0.705, 0.3, 0.3, 0.7, 0.3, 0.7, 0.705}, {0.295, 0.7, 0.705, 0.7}});
    const std::string avant = state();
    EXPECT_EQ(modifie({"c"}), 20341);
    EXPECT_EQ(state(), avant) << "cancelled";
    EXPECT_EQ(modifie({"o", "k"}), 20341) << "the other side, then kept";
    const auto k = contours(s);
    ASSERT_EQ(k.size(), 1u) << "the other side brings no outline";
    EXPECT_EQ(k[0], (std::vector<double>{0.7, 0.7, 0.3, 0.7, 0.3, 0.3, 0.7, 0.3, 0.7, 0.7}));
    EXPECT_EQ(modifie({"o", "o", "k"}), 20341) << "side 0 again";
    EXPECT_EQ(contours(s).size(), 2u) << "the outline, then the contour";

    pose_contours({{0.2, 0.2, 0.8, 0.8}, {0.2, 0.8, 0.8, 0.2}});
    const std::string croise = state();
    EXPECT_EQ(joue([] { return moni_modif_limitation(20341, 0); },
                   [&] {
                       std::this_thread::sleep_for(std::chrono::milliseconds(300));
                       saisit(std::to_string(s).c_str());
                       std::this_thread::sleep_for(std::chrono::milliseconds(300));
                       fait(getest::erreur());
                   }),
              0);
    EXPECT_EQ(state(), croise) << "an unrepairable crossing changes nothing";
    EXPECT_EQ(largeurs_.size(), 1u) << "error 348 shown";
}

}  // namespace
