// The deformation command's monitor on the X server, its wall picked by a click on its outline in
// a top view of about 10 units a pixel: the picked face pushed by a typed distance or by the
// dialog's distance, measured by Open CASCADE's volume; Escape and a pick beside the wall leave
// the piece as it was.
#include "ge_dialogue.h"

#include "ba_sta.h"
#include "bd_geo.h"
#include "ge_blo.h"
#include "ge_blo_coins.h"
#include "ge_blo_mat.h"
#include "ge_blo_volume.h"

#include <array>
#include <cmath>
#include <functional>

using namespace getest;

namespace {

class DeformationMonitor : public getest::Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_CHOIX_224_226] = 2, istate[IS_ENTREE_SPLINE] = 1, istate[IS_PLAN_ACTIF] = 0;
        bstate[BS_LARGEUR_BLOC_UNIQUE] = bstate[BS_JOINT_AUTO_BLOC] = bstate[BS_SUITE] = bstate[BS_MODHIS] = bstate[BS_DEFORMATION_DISTANCE_TAPEE] = 0;
        bstate[BS_REEXEC_APRES_EDITION] = 1;
        rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = 200, rstate[RS_HAUTEUR_BLOC_DEPART] = rstate[RS_HAUTEUR_BLOC_ARRIVEE] = 2500;
        for (int i : {45, 46, 49, 50, 51, 52, 53, 54, 101, 102, 103, 104, 105, 106}) rstate[i] = 0;
        select_fenetre(fen_);
        setscale(0, 6000, 0, 4000);
    }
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
    static constexpr double X0 = 1000, Y0 = 1000;
    static int mur(double x0, double y0, double x1, double y1)
    {
        double a[3] = {X0 + x0, Y0 + y0, 0}, b[3] = {X0 + x1, Y0 + y1, 0}, z[9] = {0};
        const int L = MAXELT_gen;
        int n = -1;
        EXPECT_EQ(creation_bloc_unitaire(L, 701, 0, 0, 0, z, L, L, L, L, 0, 0, 0, 0, a, b, z, z, 0, 0, &n), 0);
        return n;
    }
    // The growth of the wall's volume is that of one of its faces pushed out by d.
    static void pousse_une_face(const Coins& avant, const Coins& apres, double d)
    {
        const double croit = volume_occt(apres.data()) - volume_occt(avant.data());
        bool une = false;
        for (const auto& f : FACES_BOITE) {
            double n[3] = {0, 0, 0};
            for (int k = 0; k < 4; k++) {
                const double* a = avant.data() + 3 * f[k];
                const double* b = avant.data() + 3 * f[(k + 1) % 4];
                n[0] += a[1] * b[2] - a[2] * b[1], n[1] += a[2] * b[0] - a[0] * b[2], n[2] += a[0] * b[1] - a[1] * b[0];
            }
            une = une || std::fabs(croit - std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2 * d) < 1;
        }
        EXPECT_TRUE(une) << "volume grew by " << croit;
    }
};

}  // namespace

// A click on the wall's outline then a typed 100: the picked face goes out by 100; with the
// dialog's distance (bstate 364, rstate 59) the click alone does it.
TEST_F(DeformationMonitor, FacePushedByADistance)
{
    const int b = mur(0, 0, 4000, 0);
    Coins avant = coins(b);
    EXPECT_EQ(clics([] { return deforme_bloc(717, 0); }, {{2000, 100}}, {frappe("100")}), 717);
    pousse_une_face(avant, coins(b), 100);
    EXPECT_FALSE(tes_his(b));

    bstate[BS_DEFORMATION_DISTANCE_TAPEE] = 1, rstate[RS_DISTANCE_DEFORMATION] = 250;
    avant = coins(b);
    EXPECT_EQ(clics([] { return deforme_bloc(717, 0); }, {{2000, 100}}), 717);
    pousse_une_face(avant, coins(b), 250);
}

// Escape at the target, and a pick beside the wall then Escape: nothing changes.
TEST_F(DeformationMonitor, EscapeChangesNothing)
{
    mur(0, 0, 4000, 0);
    const std::string avant = state();
    EXPECT_EQ(clics([] { return deforme_bloc(717, 0); }, {{2000, 100}}, {echap()}), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(clics([] { return deforme_bloc(715, 0); }, {{2000, 1500}}, {echap()}), 0);
    EXPECT_EQ(state(), avant);
}
