// Pole dragging: the pole service on curve and patch elements of a real database (pole codes,
// clamped indices, weighted poles, extents), and the command played on the shared X server with
// the element found by the element search near its pole.
#include "co_crb_dlg.h"

#include "bd_cou.h"
#include "bd_olg.h"
#include "co_crb_elt.h"
#include "zvco.h"

namespace {

using cotest::courbe_de;
using cotest::courbe_elt;
using getest::libre;

class PoleDrag : public cotest::CurveDialogue {
protected:
    // A surface of nbcu rows of nbcv patches of 3 x 3 poles 40 apart (stored by column, row),
    // the patch of row u and column v shifted by 1000 u + 300 v in x so that every pole tells
    // its patch.
    static int surface(int nbcu, int nbcv)
    {
        const int e = element(110, {0, 0, 0, 1, 1, 0});
        EXPECT_TRUE(cre_sur(e));
        SURF s;
        init_surface(&s);
        s.nbcu = nbcu, s.nbcv = nbcv, s.cas = 1, s.nb = 4, s.nbu = s.nbv = 1;
        EXPECT_EQ(e_struct_surface(&s, e), 1);
        for (int u = 0; u < nbcu; u++)
            for (int v = 0; v < nbcv; v++) {
                CARREAU k;
                init_carreau(&k);
                k.cas = 1, k.nbpu = k.nbpv = 3, k.nb = 4, k.nbu = k.nbv = 1;
                EXPECT_EQ(alloue_adpts_car(3, 3, 0, &k.adrpts), 1);
                for (int i = 0; i < 9; i++) {
                    k.adrpts[3 * i] = 1000.0 * u + 300 * v + 40 * (i % 3);
                    k.adrpts[3 * i + 1] = 40.0 * (i / 3);
                    k.adrpts[3 * i + 2] = 0;
                }
                EXPECT_EQ(e_carreau_surface(&k, v, u, e), 1);
            }
        traitebdddra(e);
        return e;
    }
    // The poles of the patch of row u and column v.
    static std::vector<double> poles_carreau(int e, int u, int v)
    {
        CARREAU k;
        init_carreau(&k);
        EXPECT_EQ(l_carreau_surface(&k, v, u, e), 1);
        return k.adrpts ? std::vector<double>(k.adrpts, k.adrpts + 3 * k.nbpu * k.nbpv) : std::vector<double>{};
    }
};

// The pole of a curve's position code: 60 % of 5 poles is pole 2, 63 % pole 3; codes past the
// net are clamped. Mode 0 makes a copy of 50 segments, mode 1 frees it.
TEST_F(PoleDrag, CurvePoleOfItsCode)
{
    const int e = courbe_elt(3, 2, {0, 0, 0, 10, 0, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0}, {0, 0, 0, 1. / 3, 2. / 3, 1, 1, 1});
    const struct {
        int code, pole;
    } cas[] = {{60, 2}, {63, 3}, {0, 0}, {100, 4}, {250, 4}, {-40, 0}};
    for (const auto& c : cas) {
        int i = -9;
        CARREAU k;
        COURBE copie;
        init_carreau(&k);
        init_courbe(&copie);
        EXPECT_EQ(charge_pole(0, e, c.code, &i, &k, &copie, nullptr), 1);
        EXPECT_EQ(i, c.pole) << c.code;
        EXPECT_EQ(copie.nb, 50);
        ASSERT_NE(copie.adrpts, nullptr);
        EXPECT_NE(copie.adrpts, courbe_de(e).adrpts) << "a copy";
        EXPECT_EQ(copie.adrpts[3 * 4], 40);
        EXPECT_EQ(charge_pole(1, e, c.code, &i, &k, &copie, nullptr), 1);
        EXPECT_EQ(copie.adrpts, nullptr);
    }
    int i = 0;
    CARREAU k;
    COURBE copie;
    const int l = segment(0, 0, 0, 10, 0, 0);
    const std::string avant = state();
    EXPECT_EQ(charge_pole(0, l, 50, &i, &k, &copie, nullptr), 1) << "another type: nothing done";
    supprime_elt(e);
    EXPECT_EQ(charge_pole(0, e, 50, &i, &k, &copie, nullptr), 0) << "an element no longer valid";
}

// Moving a pole of a rational curve writes w times the point and keeps the weight; the
// element's extents follow the poles.
TEST_F(PoleDrag, RationalPoleTakesWTimesThePoint)
{
    const int e = courbe_elt(2, 2, {0, 0, 0, 1, 20, 40, 0, 2, 100, 0, 0, 1}, {});
    int i = 0;
    CARREAU k;
    COURBE copie;
    ASSERT_EQ(charge_pole(0, e, 50, &i, &k, &copie, nullptr), 1);
    ASSERT_EQ(i, 1);
    double p[3] = {30, 70, 5};
    EXPECT_EQ(charge_pole(2, e, 50, &i, &k, &copie, p), 1);
    EXPECT_EQ(copie.adrpts, nullptr) << "the copy is freed";
    const COURBE c = courbe_de(e);
    EXPECT_EQ(std::vector<double>(c.adrpts + 4, c.adrpts + 8), (std::vector<double>{60, 140, 10, 2}));
    EXPECT_EQ(getest::coords(e), (std::vector<double>{0, 0, 0, 100, 70, 5}));
}

// Patch pole codes: -305 and 3005 are pole 5 of patch 3; on 4 patches a row, patch 6 is row 1,
// column 2. Indices past the net are clamped; the extents cover every patch.
TEST_F(PoleDrag, PatchPoleOfItsCode)
{
    const int e = surface(2, 4);
    const struct {
        int code, u, v, pole;
    } cas[] = {{-305, 0, 3, 5}, {3005, 0, 3, 5}, {6001, 1, 2, 1}, {-603, 1, 2, 3}, {7040, 1, 3, 8}, {99000, 1, 3, 0}};
    double z = 1;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.code);
        int i = -1;
        CARREAU k;
        COURBE copie;
        ASSERT_EQ(charge_pole(0, e, c.code, &i, &k, &copie, nullptr), 1);
        EXPECT_EQ(i, c.pole);
        EXPECT_EQ(k.nb, 50);
        ASSERT_NE(k.adrpts, nullptr);
        EXPECT_EQ(k.adrpts[0], 1000.0 * c.u + 300 * c.v) << "the copy of that patch";
        std::vector<double> attendu = poles_carreau(e, c.u, c.v);
        double p[3] = {-5, -7, z};
        std::copy(p, p + 3, attendu.begin() + 3 * c.pole);
        EXPECT_EQ(charge_pole(2, e, c.code, &i, &k, &copie, p), 1);
        EXPECT_EQ(poles_carreau(e, c.u, c.v), attendu);
        const auto f = getest::coords(e);
        ASSERT_GE(f.size(), 6u);
        EXPECT_EQ(f[0], -5);
        EXPECT_EQ(f[3], 1000 + 900 + 80) << "the extents of every patch";
        EXPECT_EQ(f[5], z);
        z += 1;
    }
}

// The command: the curve picked near its pole 2, the new position given: the pole moves and the
// command repeats. Back at the new position returns to the element; Escape leaves it as it was.
TEST_F(PoleDrag, DialogueMovesThePickedPole)
{
    const int e = courbe_elt(1, 4, {100, 100, 0, 150, 200, 0, 250, 250, 0, 350, 200, 0, 400, 100, 0}, {});
    script_picks({libre(260, 320)});
    const int r = joue([] { return dep_pole_courbe_carreau(20350, 0); }, [&] {
        clique_user(250, 250);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        clique_user(260, 320);
    });
    EXPECT_EQ(r, 20350);
    const COURBE c = courbe_de(e);
    EXPECT_EQ(std::vector<double>(c.adrpts + 6, c.adrpts + 9), (std::vector<double>{260, 320, 0}));
    const std::string avant = state();
    const int r2 = joue([] { return dep_pole_courbe_carreau(20351, 0); }, [&] {
        clique_user(350, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        vers_bouton(retour_), clic();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        vers(300, 200), touche(XK_Escape);
    });
    EXPECT_EQ(r2, 0);
    EXPECT_TRUE(state() == avant) << "nothing moved";
}

// The command on a patch: its pole found by the search, moved to the given point.
TEST_F(PoleDrag, DialogueMovesAPatchPole)
{
    const int e = surface(1, 2);
    script_picks({libre(150, 60)});
    const int r = joue([] { return dep_pole_courbe_carreau(20350, 0); }, [&] {
        clique_user(340, 40);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        clique_user(150, 60);
    });
    EXPECT_EQ(r, 20350);
    const auto p = poles_carreau(e, 0, 1);
    EXPECT_EQ(std::vector<double>(p.begin() + 12, p.begin() + 15), (std::vector<double>{150, 60, 0}))
        << "pole 4 of patch (0, 1)";
}

}  // namespace
