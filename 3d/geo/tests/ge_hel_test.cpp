// Helix sampling: the point-count rule on the larger of an element's own radius and its helix
// radius, the helix boxes of elements against a dense sampling mapped onto the helix, and a
// polygon of a developed plane drawn on the X server along its mapped edges.
#include "bd_gen.h"
#include "bd_pla.h"
#include "bd_loc.h"
#include "ge_hel.h"
#include "ge_scene.h"
#include "ge_test.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// A piece on disk with a developed plane (number 4, type 12) whose radius is r(X) = 1 + 2 X.
class HelixDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        char modele[] = "/tmp/zvgeo_helixXXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        dir_ = modele;
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        const int e = aj_bdd_elt();
        e_type(12, e);
        e_snom(const_cast<char*>("CONE"), e);
        e_plan(4, e);
        const double v[14] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 3};
        e_tabfca(1, 14, v, e);
        for (int k = 0; k < 4; k++) {
            const int a = aj_bdd_elt();
            e_type(k == 0 ? 1 : 5, a);
            e_plan(4, a);
        }
        maj_pla();
    }
    void TearDown() override
    {
        desalloue_init();
        ferme_desalloue_bdd();
        std::filesystem::remove_all(dir_);
    }
    std::string dir_;
};

// The rule, written out: samples for radius rho over theta radians within chord deviation t.
int regle(double rho, double theta, double t)
{
    if (t >= rho)
        return 2;
    return std::max(2, int(theta / (2 * std::acos((rho - t) / rho))) + 2);
}

struct Boite {
    double b[6] = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    void ajoute(const double* q)
    {
        for (int i = 0; i < 3; i++) {
            b[i] = std::min(b[i], q[i]);
            b[3 + i] = std::max(b[3 + i], q[i]);
        }
    }
};

// A dense sampling of the path (param 0..1 -> developed point), mapped onto the helix.
template <class F> Boite dense(F chemin)
{
    Boite r;
    for (int i = 0; i <= 20000; i++) {
        double q[3];
        chemin(i / 20000.0, q);
        devproj_3d(1, q);
        r.ajoute(q);
    }
    return r;
}

Boite helice(int type, std::vector<double> p, double k1, double k2)
{
    Boite r;
    p.resize(9, 0.0);
    EXPECT_EQ(cal_max_min_elt_helice(type, p.data(), k1, k2, &r.b[0], &r.b[1], &r.b[2], &r.b[3], &r.b[4], &r.b[5]), 0);
    return r;
}

// The sampled box lies within the path's box and reaches it within the chord tolerance.
void compare(const Boite& echant, const Boite& ref, double t, const char* nom, int i)
{
    for (int k = 0; k < 3; k++) {
        EXPECT_GE(echant.b[k], ref.b[k] - 1e-7) << nom << " " << i << " min " << k;
        EXPECT_LE(echant.b[k], ref.b[k] + t + 1e-7) << nom << " " << i << " min " << k;
        EXPECT_LE(echant.b[3 + k], ref.b[3 + k] + 1e-7) << nom << " " << i << " max " << k;
        EXPECT_GE(echant.b[3 + k], ref.b[3 + k] - t - 1e-7) << nom << " " << i << " max " << k;
    }
}

TEST_F(HelixDrawing, ArcCountIsTheLargerOfItsOwnAndItsHelixCount)
{
    struct Cas {
        const char* nom;
        int complet;
        std::vector<double> arc;  // start, end, centre
        double t, k1, k2;
        int attendu;
    } cas[] = {
        // trunc(2 pi / (2 acos(0.999))) + 2.
        {"circle of radius 10, its own count", 1, {10, 0, 0, 10, 0, 0, 0, 0, 0}, 0.01, 10, 10, 72},
        // 60 degrees of extent on a helix of radius 5000 need more than the circle itself.
        {"circle on a wide helix", 1, {30, 0, 0, 30, 0, 0, 0, 0, 0}, 0.01, 5000, 5000,
         regle(5000, 60 * M_PI / 180, 0.01)},
        {"tolerance above both radii", 1, {0.5, 0, 0, 0.5, 0, 0, 0, 0, 0}, 2, 1, 1, 2},
        // Quarter arc from (10, 0) to (0, 10): its box gives x 0..10, y 0..10; r(10) = 21.
        {"quarter arc, helix larger", 0, {10, 0, 0, 0, 10, 0, 0, 0, 0}, 0.001, 1, 3,
         std::max(regle(10, M_PI / 2, 0.001), regle(21, 10 * M_PI / 180, 0.001))},
        {"quarter arc, own larger", 0, {10, 0, 0, 0, 10, 0, 0, 0, 0}, 0.001, 0.1, 0.1,
         std::max(regle(10, M_PI / 2, 0.001), regle(0.1, 10 * M_PI / 180, 0.001))},
    };
    for (const Cas& c : cas) {
        int n = 0;
        EXPECT_EQ(calcul_nbpoints_helice_arc_2d(c.complet, c.arc.data(), c.t, c.k1, c.k2, &n), 0);
        EXPECT_EQ(n, c.attendu) << c.nom;
    }
    EXPECT_EQ(regle(10, 2 * M_PI, 0.01), 72);
}

// Seeded random segments and arcs of the developed plane: the helix box against a dense sampling.
TEST_F(HelixDrawing, BoxesFollowThePathOnTheHelix)
{
    double k1 = 0, k2 = 0;
    ASSERT_EQ(lire_coe_pla(4, &k1, &k2), 1);
    std::mt19937 rng(1604);
    std::uniform_real_distribution<double> x(0, 5), y(-400, 400), z(-3, 3), tol(0.001, 0.2), r(0.5, 3);
    for (int i = 0; i < 60; i++) {
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = tol(rng);
        const double t = rstate[RS_CACHE_AFFICHAGE_REGLAGE];
        const double p0[3] = {x(rng), y(rng), z(rng)}, p1[3] = {x(rng), y(rng), z(rng)};
        const Boite s = helice(i % 2 ? 2 : 1011, {p0[0], p0[1], p0[2], p1[0], p1[1], p1[2]}, k1, k2);
        compare(s, dense([&](double u, double* q) {
                    for (int c = 0; c < 3; c++)
                        q[c] = p0[c] + u * (p1[c] - p0[c]);
                }),
                t, "segment", i);
        const double cx = x(rng), cy = y(rng), R = r(rng), a0 = 2 * M_PI * (i / 60.0), a1 = a0 + 2.5;
        const double z0 = z(rng), z1 = z(rng);
        const std::vector<double> arc = {cx + R * std::cos(a0), cy + R * std::sin(a0), z0,
                                         cx + R * std::cos(a1), cy + R * std::sin(a1), z1, cx, cy, 0};
        compare(helice(3, arc, k1, k2), dense([&](double u, double* q) {
                    q[0] = cx + R * std::cos(a0 + 2.5 * u);
                    q[1] = cy + R * std::sin(a0 + 2.5 * u);
                    q[2] = z0 + u * (z1 - z0);
                }),
                t, "arc", i);
    }
}

// A point is only mapped; a type 8 element is its axis and two circles; type 38 and other types
// leave the box as it was; 1013 is an arc.
TEST_F(HelixDrawing, BoxesByType)
{
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;
    const double k1 = 1, k2 = 3;
    double q[3] = {2, 30, 1};
    const Boite p = helice(1, {2, 30, 1}, k1, k2);
    devproj_3d(1, q);
    for (int c = 0; c < 3; c++) {
        EXPECT_NEAR(p.b[c], q[c], 1e-12);
        EXPECT_NEAR(p.b[3 + c], q[c], 1e-12);
    }
    // Start on the circle (cx + R, cy, z0), centre (cx, cy, cz).
    const std::vector<double> cyl = {3, 10, 0, 0, 0, 0, 2, 10, 2};
    Boite attendu;
    const double R = 1;
    for (double zc : {0.0, 2.0})
        for (const Boite& b : {dense([&](double u, double* r) {
                 r[0] = 2 + R * std::cos(2 * M_PI * u);
                 r[1] = 10 + R * std::sin(2 * M_PI * u);
                 r[2] = zc;
             })})
            for (int k = 0; k < 2; k++)
                attendu.ajoute(b.b + 3 * k);
    compare(helice(8, cyl, k1, k2), attendu, 0.01, "type 8", 0);
    compare(helice(18, cyl, k1, k2), attendu, 0.01, "type 18", 0);
    for (int type : {38, 4, 99}) {
        const Boite b = helice(type, cyl, k1, k2);
        EXPECT_EQ(b.b[0], 1e300) << type;
        EXPECT_EQ(b.b[3], -1e300) << type;
    }
    const std::vector<double> arc = {3, 10, 0, 2, 11, 0, 2, 10, 0};
    const Boite a = helice(3, arc, k1, k2), b = helice(1013, arc, k1, k2);
    for (int c = 0; c < 6; c++)
        EXPECT_EQ(a.b[c], b.b[c]);
}

}  // namespace

namespace {

// A developed plane 4 on a cylinder of radius 100 in the database of the shared window.
class HelixWindow : public getest::Scene {
protected:
    void SetUp() override
    {
        Scene::SetUp();
        if (HasFatalFailure())
            return;
        const int e = aj_bdd_elt();
        e_type(12, e);
        e_snom(const_cast<char*>("CYL"), e);
        e_plan(4, e);
        const double v[14] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 100, 100};
        e_tabfca(1, 14, v, e);
        for (int k = 0; k < 4; k++) {
            const int a = aj_bdd_elt();
            e_type(k == 0 ? 1 : 5, a);
            e_plan(4, a);
        }
        maj_pla();
        int err = 0;
        ASSERT_EQ(validite_projection(0, 4, &err), 20);
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.05;
        select_fenetre(fen_);
        sysclearall();
        sysattribut_tracer(0, 3, 0, 0, 0);
        vide_ = grab(fen_);
    }
    std::vector<unsigned long> vide_;
};

// A polygon of the developed plane is drawn edge by edge along the mapped helix segments: every
// lit pixel lies near a dense sampling of the mapped edges; a polyhedron draws nothing.
TEST_F(HelixWindow, PolygonEdgesFollowTheHelix)
{
    std::vector<double> sommets = {50, 0, 0, 300, 60, 0, 400, 80, 0};
    const int n = element(4, {50, 0, 0});
    e_plan(4, n);
    auto* tab = static_cast<double*>(mallocC(unsigned(8 * sommets.size())));
    memcpy(tab, sommets.data(), 8 * sommets.size());
    ASSERT_TRUE(e_adrelt(3, 3, tab, n));
    double cadre[4] = {0, 0, 600, 400};
    EXPECT_EQ(plhelice(0, 20, cadre, n, fen_), 0);
    const auto im = grab(fen_);
    std::vector<std::array<double, 2>> dense;
    for (int a = 0; a < 2; a++)
        for (int i = 0; i <= 2000; i++) {
            double q[3];
            for (int c = 0; c < 3; c++)
                q[c] = sommets[3 * a + c] + i / 2000.0 * (sommets[3 * a + 3 + c] - sommets[3 * a + c]);
            devproj_3d(1, q);
            dense.push_back({q[0], q[1]});
        }
    XWindowAttributes w;
    XGetWindowAttributes(peer_, xwindow(fen_), &w);
    int allumes = 0, loin = 0;
    for (size_t k = 0; k < im.size(); k++) {
        if (im[k] == vide_[k])
            continue;
        allumes++;
        const double x = double(k % size_t(w.width)), y = double(w.height - 1 - int(k / size_t(w.width)));
        double d = 1e9;
        for (const auto& p : dense)
            d = std::min(d, std::hypot(p[0] - x, p[1] - y));
        loin += d > 3;
    }
    EXPECT_GT(allumes, 300);
    EXPECT_EQ(loin, 0);

    sysclearall();
    const int p = element(80, {0, 0, 0});
    e_plan(4, p);
    EXPECT_EQ(plhelice(0, 20, cadre, p, fen_), 0);
    EXPECT_EQ(grab(fen_), vide_);
}

}  // namespace
