// Revolution drawing read back from the X server: raw-stock half-profiles and their mirror in
// plan (the initial contour dashed, records on the axis left out, clockwise arcs drawn
// clockwise), and surfaces swept about the x axis drawn and measured.
#include "ge_scene.h"

#include "bd_bru.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_rev.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "io_dev.h"

#include <cmath>
#include <vector>

namespace {

// Window 1 with the user origin at its middle.
class Revolution : public getest::Scene {
protected:
    void SetUp() override
    {
        Scene::SetUp();
        if (HasFatalFailure())
            return;
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        w_ = a.width;
        h_ = a.height;
        put_xut_min(fen_, -w_ / 2.0);
        put_xut_max(fen_, w_ / 2.0);
        put_yut_min(fen_, -h_ / 2.0);
        put_yut_max(fen_, h_ / 2.0);
        select_fenetre(fen_);
        sysclearall();
        sysattribut_tracer(0, 3, 0, 0, 0);
        vide_ = grab(fen_);
        tol_ = get_rap_dist_larg();
        put_rap_dist_larg(1.0);
    }
    void TearDown() override
    {
        put_rap_dist_larg(tol_);
        Scene::TearDown();
    }
    // Whether a pixel around user point (x, y) is lit.
    bool lit(const std::vector<unsigned long>& im, double x, double y, int marge = 2)
    {
        const int px = int(std::lround(x + w_ / 2.0)), py = h_ - 1 - int(std::lround(y + h_ / 2.0));
        for (int dy = -marge; dy <= marge; dy++)
            for (int dx = -marge; dx <= marge; dx++) {
                const int X = px + dx, Y = py + dy;
                if (X >= 0 && Y >= 0 && X < w_ && Y < h_ && im[size_t(Y) * size_t(w_) + size_t(X)] != vide_[0])
                    return true;
            }
        return false;
    }
    int ligne(const std::vector<unsigned long>& im, double y, double x0, double x1)
    {
        int n = 0;
        for (double x = x0; x <= x1; x += 1)
            n += lit(im, x, y, 0) || lit(im, x, y + 1, 0) || lit(im, x, y - 1, 0) || lit(im, x, y + 2, 0) ||
                         lit(im, x, y - 2, 0)
                     ? 1
                     : 0;
        return n;
    }
    // A raw-stock element with its initial contour, and a current one when given.
    int brut(std::vector<int32_t> t0, std::vector<double> f0, std::vector<int32_t> t1 = {},
             std::vector<double> f1 = {})
    {
        const int n = element(TYPE_BRUT, {0, 0, 0});
        auto donne = [](std::vector<int32_t>& t, std::vector<double>& f, int32_t** pt, double** pf) {
            *pt = static_cast<int32_t*>(mallocC(unsigned(4 * t.size())));
            *pf = static_cast<double*>(mallocC(unsigned(8 * f.size())));
            memcpy(*pt, t.data(), 4 * t.size());
            memcpy(*pf, f.data(), 8 * f.size());
        };
        int32_t* pt = nullptr;
        double* pf = nullptr;
        donne(t0, f0, &pt, &pf);
        const double boite[6] = {-300, -200, 0, 300, 200, 0};
        EXPECT_TRUE(ecrit_brut_origine_2d(int(t0.size()), pt, pf, boite, n));
        if (!t1.empty()) {
            donne(t1, f1, &pt, &pf);
            EXPECT_TRUE(ajoute_brut_2d(int(t1.size()), pt, pf, n));
        }
        return n;
    }
    std::vector<unsigned long> vide_;
    int w_ = 0, h_ = 0;
    double tol_ = 0;
};

// Initial and current contours in plan: the initial one dashed above and below the axis, the
// current one solid; a record on the axis is not drawn.
TEST_F(Revolution, RawStockInPlan)
{
    const int e = brut({2, 2}, {-250, 100, 0, 250, 100, 0, 0, 0, 0, -250, 0, 0, 250, 0, 0, 0, 0, 0}, {2},
                       {-250, 150, 0, 250, 150, 0, 0, 0, 0});
    ASSERT_GT(ind_dernier_brut_2d(e), 0);
    double cadre[4] = {-300, -200, 300, 200};
    EXPECT_EQ(plrevolution(0, 0, cadre, e, fen_), 1);
    const auto im = grab(fen_);
    const int plein = ligne(im, 150, -240, 240), plein_bas = ligne(im, -150, -240, 240);
    const int tirets = ligne(im, 100, -240, 240), tirets_bas = ligne(im, -100, -240, 240);
    EXPECT_GT(plein, 470);
    EXPECT_GT(plein_bas, 470);
    EXPECT_GT(tirets, 50);
    EXPECT_LT(tirets, plein - 50) << "the initial contour is dashed";
    EXPECT_GT(tirets_bas, 50);
    EXPECT_LT(tirets_bas, plein_bas - 50);
    EXPECT_EQ(ligne(im, 0, -240, 240), 0) << "a record on the axis";
    EXPECT_EQ(lecattribut_tracer_trait(), 0);
    // Another flag, or a stock without contour, draws nothing.
    sysclearall();
    EXPECT_EQ(plrevolution(1, 0, cadre, e, fen_), 0);
    EXPECT_EQ(plrevolution(0, 0, cadre, element(TYPE_BRUT, {0, 0, 0}), fen_), 0);
    EXPECT_EQ(grab(fen_), vide_);
    // Projected, without a display-cache record: nothing.
    EXPECT_EQ(plrevolution(0, 1, cadre, e, fen_), 0);
}

// A clockwise arc record (negative code) runs clockwise from its start to its end in plan; its
// mirror below the axis turns the other way. A counter-clockwise one bulges the other side.
TEST_F(Revolution, ClockwiseArcsInPlan)
{
    double cadre[4] = {-300, -200, 300, 200};
    struct Cas {
        int32_t type;
        double haut, bas;  // y of the arc's middle above the axis, and where it must not pass
    } cas[] = {{-3, 130, 30}, {3, 30, 130}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.type);
        sysclearall();
        const int e = brut({c.type}, {-50, 80, 0, 50, 80, 0, 0, 80, 0});
        EXPECT_EQ(plrevolution(0, 0, cadre, e, fen_), 1);
        const auto im = grab(fen_);
        EXPECT_TRUE(lit(im, 0, c.haut));
        EXPECT_FALSE(lit(im, 0, c.bas, 4));
        EXPECT_TRUE(lit(im, 0, -c.haut)) << "mirror";
        EXPECT_FALSE(lit(im, 0, -c.bas, 4)) << "mirror";
    }
}

// Swept segments: a cylinder draws its end circles (coincident seen along the axis), a cone
// with an end on the axis only the other circle and its meridians from the axis; a segment
// across the axis and an arc below the chord tolerance draw nothing.
TEST_F(Revolution, SweptSurfacesDrawn)
{
    double cadre[4] = {-300, -200, 300, 200};
    char nom[1] = "";
    double cylindre[6] = {-50, 100, 0, 50, 100, 0};
    plelt_revolution(2, cylindre, fen_, cadre, 0, nom);
    auto im = grab(fen_);
    for (int k = 0; k < 12; k++) {
        const double a = k * M_PI / 6;
        EXPECT_TRUE(lit(im, 100 * std::cos(a), 100 * std::sin(a))) << k;
        EXPECT_FALSE(lit(im, 60 * std::cos(a + 0.1), 60 * std::sin(a + 0.1))) << k;
    }
    sysclearall();
    double cone[6] = {-50, 0, 0, 50, 100, 0};
    plelt_revolution(1012, cone, fen_, cadre, 0, nom);
    im = grab(fen_);
    EXPECT_TRUE(lit(im, 50, 0)) << "meridian at angle 0";
    EXPECT_TRUE(lit(im, 100, 0));
    EXPECT_TRUE(lit(im, 0, 100));
    sysclearall();
    double travers[6] = {20, 10, 0, 20, 150, 0};
    plelt_revolution(2, travers, fen_, cadre, 0, nom);
    const double t = get_rap_dist_larg();
    double petit[9] = {t / 4, 0, 0, -t / 4, 0, 0, 0, 0, 0};
    plelt_revolution(3, petit, fen_, cadre, 0, nom);
    plelt_revolution(40, cylindre, fen_, cadre, 0, nom);
    EXPECT_EQ(grab(fen_), vide_);
}

// The box of swept surfaces, seen through the identity frame in the turned axis order: the
// turning axis is the third coordinate and the circles reach within their chords of the radius.
TEST_F(Revolution, SweptBoxes)
{
    struct Cas {
        const char* nom;
        int type;
        std::vector<double> p;
        double rayon, z0, z1;
    } cas[] = {
        {"cylinder", 2, {-50, 100, 0, 50, 100, 0}, 100, -50, 50},
        {"cone", 1011, {0, 0, 0, 80, 60, 0}, 60, 0, 80},
        {"half circle arc", 3, {100, 0, 0, -100, 0, 0, 0, 0, 0}, 100, -100, 100},
    };
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, zero[3] = {0, 0, 0};
    affecte_repere_3d(id, zero, id, zero);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<double> p = c.p;
        p.resize(9, 0.0);
        double b[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
        EXPECT_EQ(cal_max_min_elt_revolution(c.type, p.data(), &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]), 0);
        for (int k = 0; k < 2; k++) {
            EXPECT_GE(b[k], -c.rayon - 1e-9);
            EXPECT_LE(b[k], -c.rayon * 0.98);
            EXPECT_LE(b[3 + k], c.rayon + 1e-9);
            EXPECT_GE(b[3 + k], c.rayon * 0.98);
        }
        EXPECT_NEAR(b[2], c.z0, 1e-9);
        EXPECT_NEAR(b[5], c.z1, 1e-9);
    }
    double b[6] = {1, 2, 3, 4, 5, 6};
    double pt[3] = {7, 8, 9};
    cal_max_min_elt_revolution(1, pt, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    const double attendu[6] = {1, 2, 3, 8, 9, 7};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(b[k], attendu[k]) << k;
}

}  // namespace
