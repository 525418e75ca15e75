// Panel state of the surface commands on a real database: the change hook, and the transfers of
// each creation code's recorded options into the panel and back, slot by slot.
#include "su_fit.h"
#include "su_cmd_test.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_his.h"

namespace {

class SurfacePanel : public sufit::Base {
protected:
    void SetUp() override
    {
        sufit::Base::SetUp();
        tolC = 0.01;
    }
    // A surface element whose record carries creation code `code` and nd doubles 100 + i
    // (double 7 the flag 1, doubles 9 to 11 the choices 2, 3, 4), and for a blend the radii 5, 6 and
    // the law 2.
    static int element_code(int code, int nd)
    {
        const int n = aj_bdd_elt();
        e_type(110, n);
        e_plan(0, n);
        EXPECT_TRUE(cre_his(n));
        all_ent_his(4, n);
        e_ent_his(0, code, n);
        e_ent_his(1, 20200, n);
        all_tri_his(1, n);
        TRIPLET t;
        init_triplet(&t);
        t.p0 = t.p1 = MAXELT_gen;
        t.pt[0] = 5, t.pt[1] = 6;
        e_tri_his(0, t, n);
        all_mod_his(1, n);
        e_mod_his(0, 2, n);
        all_dou_his(nd, n);
        for (int i = 0; i < nd; i++) e_dou_his(i, valeur(i), n);
        return n;
    }
    static double valeur(int i) { return i == 7 ? 1 : i >= 9 ? i - 7 : 100 + i; }
    // The panel items the table names, in its order.
    static std::vector<double> panel()
    {
        return {rstate[RS_COEFF_CONICITE], double(bstate[BS_NURBSBSPLINE]), rstate[RS_TOLERANCE_COURBE], double(istate[IS_TANGENTE_FORCEE]), double(istate[IS_POSITION_SURFACE]),
                rstate[RS_FLECHE_LISSAGE], double(istate[IS_TANGENTE_SURFACE]), rstate[RS_RAYON_RACCORD_SURFACE_1], rstate[RS_RAYON_RACCORD_SURFACE_2], double(istate[IS_LOI_RACCORD_SURFACE])};
    }
    static void sentinelles()
    {
        rstate[RS_COEFF_CONICITE] = -1, bstate[BS_NURBSBSPLINE] = 0, rstate[RS_TOLERANCE_COURBE] = -2, istate[IS_TANGENTE_FORCEE] = -3, istate[IS_POSITION_SURFACE] = -4, rstate[RS_FLECHE_LISSAGE] = -5;
        istate[IS_TANGENTE_SURFACE] = -6, rstate[RS_RAYON_RACCORD_SURFACE_1] = -7, rstate[RS_RAYON_RACCORD_SURFACE_2] = -8, istate[IS_LOI_RACCORD_SURFACE] = -9;
    }
};

// The hook: which items are the surfaces', and the values it refuses.
TEST_F(SurfacePanel, ChangeHookTakesItsItemsAndRefusesBadValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Cas {
        int genre, item, entier;
        double reel;
        int drapeau, rendu;
        double apres;
    } cas[] = {
        {1, 33, 0, 0, 0, 1, 1},     {1, 33, 0, 0, 1, 1, 0},     {1, 34, 0, 0, 0, 0, 0},
        {2, 50, 3, 0, 0, 1, 3},     {2, 54, 2, 0, 0, 1, 2},     {2, 346, 1, 0, 0, 1, 1},
        {2, 51, 9, 0, 0, 0, -99},   {3, 16, 0, 0.5, 0, 1, 0.5}, {3, 16, 0, 0.005, 0, 1, -99},
        {3, 16, 0, nan, 0, 1, -99}, {3, 322, 0, inf, 0, 1, -99}, {3, 323, 0, 2.5, 0, 1, 2.5},
        {3, 22, 0, -0.3, 0, 1, -0.3}, {3, 22, 0, nan, 0, 1, -99}, {3, 24, 0, 1, 0, 0, -99},
    };
    for (const Cas& c : cas) {
        int32_t* ent = c.genre == 1 ? &bstate[c.item] : c.genre == 2 ? &istate[c.item] : nullptr;
        double* re = c.genre == 3 ? &rstate[c.item] : nullptr;
        if (ent) *ent = c.genre == 1 ? 0 : -99;
        if (re) *re = -99;
        int resultat = 0;
        EXPECT_EQ(maj_state_surfaces(c.genre, c.item, c.entier, c.reel, nullptr, c.drapeau, &resultat), c.rendu)
            << c.genre << " " << c.item;
        EXPECT_EQ(ent ? double(*ent) : *re, c.apres) << c.genre << " " << c.item << " " << c.reel;
    }
}

// For each creation code the panel takes only the slots its record carries; writing back changes
// only those doubles and never extends a record.
TEST_F(SurfacePanel, EachCodeLoadsAndWritesItsOwnSlots)
{
    struct Cas {
        int code, nd;
        std::vector<double> panel;  // after loading, in the order of panel()
        std::vector<int> portes;    // the doubles written back
    } cas[] = {
        {20231, 12, {106, 1, 108, 3, 4, -5, 5, -7, -8, -9}, {6, 7, 8, 9, 10, 11}},  // ruled: 10 a choice
        {20222, 10, {106, 1, 108, 3, -4, -5, -6, -7, -8, -9}, {6, 7, 8, 9}},       // standard
        {20250, 11, {106, 1, 108, 3, -4, 3, -6, -7, -8, -9}, {6, 7, 8, 9, 10}},  // parallel: 10 a real
        {20258, 11, {106, 1, 108, 3, -4, 3, -6, 5, 6, 2}, {6, 7, 8, 9, 10}},     // blend: radii, law
        {20256, 11, {-1, 0, -2, -3, -4, 3, -6, -7, -8, -9}, {10}},               // intersection
        {20263, 12, {106, 0, -2, -3, -4, -5, -6, -7, -8, -9}, {6}},                // link: coefficient
        {20225, 2, {-1, 0, -2, -3, -4, -5, -6, -7, -8, -9}, {}},                   // base surface
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        const int e = element_code(c.code, c.nd);
        sentinelles();
        EXPECT_EQ(affecte_state_surfaces(e), c.code);
        EXPECT_EQ(panel(), c.panel);
        // Change every item, write back: the carried doubles follow, the others stay.
        rstate[RS_COEFF_CONICITE] = 0.5, bstate[BS_NURBSBSPLINE] = 0, rstate[RS_TOLERANCE_COURBE] = 0.25, istate[IS_TANGENTE_FORCEE] = 1, istate[IS_POSITION_SURFACE] = 2, rstate[RS_FLECHE_LISSAGE] = 0.125;
        istate[IS_TANGENTE_SURFACE] = 3, rstate[RS_RAYON_RACCORD_SURFACE_1] = 7, rstate[RS_RAYON_RACCORD_SURFACE_2] = 8, istate[IS_LOI_RACCORD_SURFACE] = 0;
        EXPECT_EQ(reinjecte_state_surfaces(e), c.code);
        EXPECT_EQ(tes_dou_his(e), c.nd) << "not extended";
        const double attendu[12] = {0, 0, 0, 0, 0, 0, 0.5, 0, 0.25, 0, c.code >= 20230 && c.code <= 20249 ? 1 : 0.125, 2};
        for (int i = 0; i < c.nd; i++) {
            double x = 0;
            l_dou_his(i, &x, e);
            const bool porte = std::find(c.portes.begin(), c.portes.end(), i) != c.portes.end();
            EXPECT_EQ(x, porte ? attendu[i] : valeur(i)) << "double " << i;
        }
        TRIPLET t;
        l_tri_his(0, &t, e);
        const bool blend = c.code == 20258;
        EXPECT_EQ(t.pt[0], blend ? 7 : 5);
        EXPECT_EQ(t.pt[1], blend ? 8 : 6);
        int loi = -1;
        l_mod_his(0, &loi, e);
        EXPECT_EQ(loi, blend ? 0 : 2);
    }
}

// A recorded choice 0.0 loads as item 1 and goes back as 0.0; a circle tolerance of 0 recorded
// by a standard surface does not reach the panel.
TEST_F(SurfacePanel, ChoicesAndToleranceRoundTrip)
{
    const int e = element_code(20231, 12);
    e_dou_his(9, 0.0, e);
    e_dou_his(8, 0.0, e);
    sentinelles();
    ASSERT_EQ(affecte_state_surfaces(e), 20231);
    EXPECT_EQ(istate[IS_TANGENTE_FORCEE], 1);
    EXPECT_EQ(rstate[RS_TOLERANCE_COURBE], -2) << "tolerance 0 refused";
    rstate[RS_TOLERANCE_COURBE] = 0.5;
    ASSERT_EQ(reinjecte_state_surfaces(e), 20231);
    double x = -1;
    l_dou_his(9, &x, e);
    EXPECT_EQ(x, 0.0);
    l_dou_his(8, &x, e);
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(affecte_state_surfaces(aj_bdd_elt()), 0) << "no history";
}

// Editing a sphere through the panel and executing it again keeps its geometry.
TEST_F(SurfacePanel, EditedSphereKeepsItsGeometry)
{
    const int e = sucmd::sphere(60);
    std::vector<sucmd::P3> avant;
    for (double u : {0.0, 0.3, 0.8})
        for (double v : {0.1, 0.5, 1.0}) avant.push_back(sucmd::point_element(e, u, v));
    sentinelles();
    ASSERT_EQ(affecte_state_surfaces(e), 20225);
    ASSERT_EQ(reinjecte_state_surfaces(e), 20225);
    ASSERT_EQ(exec_surf_base(0, e), 0);
    size_t k = 0;
    for (double u : {0.0, 0.3, 0.8})
        for (double v : {0.1, 0.5, 1.0}) EXPECT_LT(sucmd::dist(sucmd::point_element(e, u, v), avant[k++]), 1e-12);
}

}  // namespace
