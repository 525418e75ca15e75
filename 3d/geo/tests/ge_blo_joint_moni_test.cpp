// The join and break commands' monitors run on the X server, their walls picked by clicks on
// their outlines in a top view of about 10 units a pixel: an L join of two walls picked near their
// corner, the same wall picked twice asked again, a T join of a preselected stem, a break at a
// clicked point, and back and Escape leaving the piece as it was.
#include "ge_dialogue.h"

#include "ba_sta.h"
#include "bd_geo.h"
#include "ge_blo.h"
#include "ge_blo_coins.h"
#include "ge_blo_mat.h"
#include "ge_blo_volume.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

using namespace getest;

namespace {

class JoinMonitor : public getest::Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_CHOIX_224_226] = 2, istate[IS_ENTREE_SPLINE] = 1, istate[IS_PLAN_ACTIF] = 0;
        bstate[BS_LARGEUR_BLOC_UNIQUE] = bstate[BS_JOINT_AUTO_BLOC] = bstate[BS_SUITE] = 0;
        rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = 200, rstate[RS_HAUTEUR_BLOC_DEPART] = rstate[RS_HAUTEUR_BLOC_ARRIVEE] = 2500;
        for (int i : {45, 46, 49, 50, 51, 52, 53, 54, 101, 102, 103, 104, 105, 106}) rstate[i] = 0;
        select_fenetre(fen_);
        setscale(0, 6000, 0, 4000);
    }
    // The clicks at points of the top view (in the walls' frame), each after the previous one
    // was taken, then the gestures.
    int clics(const std::function<int()>& commande, const std::vector<std::array<double, 2>>& points,
              const std::vector<getest::Geste>& apres = {})
    {
        std::vector<std::array<int, 2>> ecran;
        for (const auto& p : points) ecran.push_back(racine_user(fen_, X0 + p[0], Y0 + p[1]));
        return joue(commande, [&] {
            for (const auto& p : ecran) {
                vers_racine(p), clic();
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
            for (const auto& g : apres) {
                fait(g);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
    }
    // A centred wall 200 x 2500 along its centre line, placed off the plane's axes by (X0, Y0).
    static constexpr double X0 = 1000, Y0 = 1000;
    static int mur(double x0, double y0, double x1, double y1)
    {
        double a[3] = {X0 + x0, Y0 + y0, 0}, b[3] = {X0 + x1, Y0 + y1, 0}, z[9] = {0};
        const int L = MAXELT_gen;
        int n = -1;
        EXPECT_EQ(creation_bloc_unitaire(L, 701, 0, 0, 0, z, L, L, L, L, 0, 0, 0, 0, a, b, z, z, 0, 0, &n), 0);
        return n;
    }
    // The volumes of the existing blocks after `depuis`.
    static double volume_apres(int depuis, int* nb)
    {
        double v = 0;
        *nb = 0;
        for (int e = depuis + 1; !fin_elt(e); e++)
            if (valid_elt(e) && l_exis(e) && l_type(e) == 200) {
                v += volume_divergence(coins(e).data());
                ++*nb;
            }
        return v;
    }
};

}  // namespace

// Two walls meeting at (4000, 0), each picked near the corner: two join elements whose volumes
// sum to w (L1 + L2) h, the walls gone; a first wall picked twice is asked for again and joins
// the same way.
TEST_F(JoinMonitor, LJoinOfTwoPickedWalls)
{
    struct Cas {
        const char* nom;
        bool deux_fois;
    };
    for (const Cas& c : {Cas{"two picks", false}, Cas{"the first wall picked twice", true}}) {
        SCOPED_TRACE(c.nom);
        const int a = mur(0, 0, 4000, 0), b = mur(4000, 0, 4000, 3000);
        const int avant = dernier_elt();
        std::vector<std::array<double, 2>> p = {{3500, -100}};
        if (c.deux_fois) p.push_back({3000, -100});
        p.push_back({4100, 500});
        EXPECT_EQ(clics([] { return raclgeom(703, 0); }, p), 703);
        EXPECT_FALSE(valid_elt(a) && l_exis(a));
        EXPECT_FALSE(valid_elt(b) && l_exis(b));
        int nb = 0;
        EXPECT_NEAR(volume_apres(avant, &nb), 200.0 * (4000 + 3000) * 2500, 1e-3);
        EXPECT_EQ(nb, 2);
        // The L's outline: nothing in the inner notch beyond x 3900 and y 100.
        for (int e = avant + 1; !fin_elt(e); e++) {
            if (!valid_elt(e) || !l_exis(e)) continue;
            const Coins k = coins(e);
            for (int i = 0; i < 8; i++) {
                const double x = k[size_t(3 * i)] - X0, y = k[size_t(3 * i + 1)] - Y0;
                EXPECT_FALSE(x < 3900 - 1e-6 && y > 100 + 1e-6) << x << " " << y;
                EXPECT_LE(x, 4100 + 1e-6);
                EXPECT_GE(y, -100 - 1e-6);
            }
        }
        for (int e = 12; !fin_elt(e); e++)
            if (valid_elt(e)) recup_bdd_elt(e), sup_bdd_elt(e);
    }
}

// A stem preselected for the T join asks only for the master: it ends on the master's face at
// y 100 (stem volume w d h).
TEST_F(JoinMonitor, TJoinOfAPreselectedStem)
{
    const int maitre = mur(0, 0, 4000, 0), tige = mur(2000, 1000, 2000, 500);
    e_manip(tige);
    const int avant = dernier_elt();
    EXPECT_EQ(clics([] { return ractgeom(705, 0); }, {{1000, 100}}), 705);
    EXPECT_TRUE(valid_elt(maitre) && l_exis(maitre));
    int nb = 0;
    const double v = volume_apres(avant, &nb);
    ASSERT_EQ(nb, 1);
    EXPECT_NEAR(v, 200.0 * 900 * 2500, 1e-3);
    double ymin = 1e9;
    const Coins k = coins(dernier_elt());
    for (int i = 0; i < 8; i++) ymin = std::min(ymin, k[size_t(3 * i + 1)] - Y0);
    EXPECT_NEAR(ymin, 100, 1e-6);
}

// A wall picked on its outline and broken at a point clicked off it (a click on the outline
// designates the wall, not a point): two halves whose volumes sum to the wall's, cut at the
// point's abscissa.
TEST_F(JoinMonitor, BreakAtAPickedPoint)
{
    const int b = mur(0, 0, 4000, 0);
    const int avant = dernier_elt();
    EXPECT_EQ(clics([] { return casseblocgeom(707, 0); }, {{1000, -100}, {1500, -600}}), 707);
    EXPECT_FALSE(valid_elt(b) && l_exis(b));
    int nb = 0;
    EXPECT_NEAR(volume_apres(avant, &nb), 200.0 * 4000 * 2500, 1e-3);
    EXPECT_EQ(nb, 2);
    double court = 1e18;
    for (int e = avant + 1; !fin_elt(e); e++)
        if (valid_elt(e) && l_exis(e)) court = std::min(court, volume_divergence(coins(e).data()));
    // The click's point is the nearest pixel's: within 11 units of x 1500.
    EXPECT_NEAR(court, 200.0 * 1500 * 2500, 200.0 * 11 * 2500);
}

// Back and Escape before the last pick: the piece as it was, for each command.
TEST_F(JoinMonitor, BackAndEscapeChangeNothing)
{
    mur(0, 0, 4000, 0), mur(4000, 0, 4000, 3000);
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return raclgeom(703, 0); }, {echap()}), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(clics([] { return raclgeom(703, 0); }, {{3500, -100}}, {echap()}), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(clics([] { return casseblocgeom(707, 0); }, {{1000, -100}}, {retour(), echap()}), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(dialogue([] { return ractgeom(705, 0); }, {echap()}), 0);
    EXPECT_EQ(state(), avant);
}
