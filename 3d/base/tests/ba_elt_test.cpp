// Stepped tool profiles read exactly their values, and the pixel arrays of the search boxes grow
// only past the windows the record holds, whatever its window flags say.
#include "ba_dra_test.h"
#include "ba_drai.h"
#include "io_dev.h"

#include <memory>

namespace {

using batest::Display;

// A profile of count + 1 sections in an array of exactly its size: the last section rises to z0.
TEST_F(Display, SteppedToolReadsOnlyItsSections)
{
    double cadre[4];
    cadre_exact_fenetre(n_, cadre);
    put_rap_dist_larg(0.5);
    char vide[1] = "";
    for (int count : {0, 1, 2}) {
        SCOPED_TRACE(count);
        const int n = 6 + 3 * (count + 1);
        std::unique_ptr<double[]> obj(new double[size_t(n)]);
        // Axis at (200, 150), tip at z 0, top at z 100; section k of radius 20 + 15 k, no cone,
        // starting 30 k above the tip.
        const double tete[6] = {200, 150, 100, 200, 150, 0};
        for (int i = 0; i < 6; i++)
            obj[size_t(i)] = tete[i];
        for (int k = 0; k <= count; k++) {
            obj[size_t(6 + 3 * k)] = 20 + 15 * k;
            obj[size_t(7 + 3 * k)] = 0;
            obj[size_t(8 + 3 * k)] = 30 * k;
        }
        auto p = trace([&] { plelt_3d(0, 0, cadre, obj.get(), vide, 38, count, n_, vide, 0, 0); });
        ASSERT_FALSE(p.empty());
        // Seen along the axis: the circle of every section about the axis.
        for (int k = 0; k <= count; k++) {
            const double r = 20 + 15 * k;
            int sur = 0;
            for (auto [x, y] : p)
                sur += std::fabs(std::hypot(x - 200, y - 150) - r) < 1.5;
            EXPECT_GT(sur, 20) << "section " << k;
        }
        for (auto [x, y] : p)
            EXPECT_LE(std::hypot(x - 200, y - 150), 20 + 15 * count + 1.5);
    }
    put_rap_dist_larg(1);
}

TEST_F(Display, PixelArraysGrowOnlyPastTheirOwnWindows)
{
    const int s = element(2, {20, 20, 0, 200, 100, 0});
    cree_bdd_dra();
    const int m = open_fenetre(520, 800, 100, 300);
    ASSERT_GT(m, 0);
    settle();
    batest::fenetre_ouverte(m);
    Graphics::pixel_units(m);
    const int haut = std::max(m, n_), bas = std::min(m, n_);
    ASSERT_EQ(calc_boite_bdd_dra(haut, s, 0), 1);
    const enr_fic_rec* r = slot_dra(s)->rec;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->nbfen, haut + 1);
    // Deleted, the element loses its flag in a window; back again, a lower window is computed in
    // the arrays it has.
    ASSERT_EQ(sup_bdd_elt(s), 1);
    EXPECT_EQ(calc_boite_bdd_dra(haut, s, 0), 0);
    EXPECT_EQ(r->vis[haut], 0);
    ASSERT_EQ(recup_bdd_elt(s), 1);
    uint16_t* avant = r->cad[0];
    ASSERT_EQ(calc_boite_bdd_dra(bas, s, 0), 1);
    EXPECT_EQ(r->nbfen, haut + 1) << "no growth for a window it holds";
    EXPECT_EQ(r->cad[0], avant);
    EXPECT_EQ(r->vis[bas], 1);
    // Emptied, the rectangle takes no pixel.
    supp_boite_bdd_dra(bas, s);
    double px = 0, py = 0;
    select_fenetre(bas);
    usertosys(100, 56, &px, &py);
    EXPECT_EQ(validite_elt_bdd_dra(bas, 0, s, int(px), int(py)), 0);
    ASSERT_EQ(calc_boite_bdd_dra(bas, s, 0), 1);
    EXPECT_EQ(validite_elt_bdd_dra(bas, 0, s, int(px), int(py)), 1);
    // Released with the size each array was given.
    supp_bdd_dra();
    EXPECT_EQ(slot_dra(s)->rec, nullptr);
    close_fenetre(m);
}

}  // namespace
