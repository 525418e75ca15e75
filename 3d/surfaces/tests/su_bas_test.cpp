// The base surfaces in process: their dialogue played by gestures on the shared X server, on a
// real database; the element, its history record and its patch read back and evaluated;
// re-execution after the centre element moved, after a save and read back, and through the
// dispatcher.
#include "ge_dialogue.h"
#include "su_cmd_test.h"

#include <cmath>
#include <limits>
#include <tuple>

#include "ap_app.h"
#include "ba_dmo.h"
#include "bd_cou.h"
#include "zvsu.h"

namespace {

using getest::echap;
using getest::erreur;
using getest::frappe;
using getest::retour;

class BaseSurfaces : public getest::Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_NB_COURBES] = 8, istate[IS_NBV_SURFACES] = 5, istate[IS_NBU_SURFACES] = 7;
        istate[IS_TRAIT] = 1, istate[IS_COUCHE] = 4, istate[IS_MATERIAU] = 2, istate[IS_COULEUR] = 6;
    }
    static int derniere()
    {
        int n = 0;
        for (int e = 12; e < MAXELT_gen; e++)
            if (l_type(e) >= 120 && l_type(e) <= 123 && valid_elt(e)) n = e;
        return n;
    }
    static CARREAU patch(int e)
    {
        CARREAU c;
        init_carreau(&c);
        EXPECT_EQ(l_carreau_surface(&c, 0, 0, e), 1);
        return c;
    }
    static std::vector<double> poles(int e)
    {
        const CARREAU c = patch(e);
        return c.adrpts ? std::vector<double>(c.adrpts, c.adrpts + 9) : std::vector<double>{};
    }
    static std::vector<double> boite(int e)
    {
        double* fca = nullptr;
        int32_t nb = 0;
        if (!l_adrfca(3, &nb, &fca, e) || !fca) return {};
        return std::vector<double>(fca, fca + 3 * nb);
    }
    // Each living element with its type, points and history record.
    static std::vector<std::tuple<int, int, std::vector<double>, std::vector<int>, std::vector<double>>> vivants()
    {
        std::vector<std::tuple<int, int, std::vector<double>, std::vector<int>, std::vector<double>>> v;
        for (int e = 12; e < MAXELT_gen; e++)
            if (valid_elt(e) && l_type(e) > 0) {
                const getest::Record h = getest::record(e);
                v.emplace_back(e, l_type(e), getest::coords(e), h.ent, h.dou);
            }
        return v;
    }
    int cree(int code, std::vector<getest::Geste> g)
    {
        return dialogue([code] { return cree_surf_base(code, 0); }, g);
    }
};

// Each kind from a typed centre and its values: the element's type and attributes, the record's
// slots, the three poles, the header and the box; every sample of the patch lies on the
// surface the values describe.
TEST_F(BaseSurfaces, EachKindFromATypedCentre)
{
    struct Cas {
        int code;
        std::vector<const char*> valeurs;
        int type;
        double v1, v2, r1, r2;
        std::vector<double> boite;
    };
    const Cas cas[] = {
        {20225, {"40"}, 120, 40, 40, 20, 20, {-10, 0, -15, 30, 40, 25}},
        {20226, {"40", "30"}, 121, 40, 30, 20, 30, {-10, 0, 5, 30, 40, 35}},
        {20227, {"40", "-30"}, 122, 40, -30, 20, -30, {-10, 0, -25, 30, 40, 5}},
        {20228, {"60", "10"}, 123, 60, 10, 30, 5, {-25, -15, 0, 45, 55, 10}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.code);
        std::vector<getest::Geste> g = {frappe("10;20;5")};
        for (const char* v : k.valeurs) g.push_back(frappe(v));
        nofo_dmoins = 0;
        EXPECT_EQ(cree(k.code, g), k.code) << "the command repeats";
        const int e = derniere();
        ASSERT_GT(e, 0);
        EXPECT_EQ(l_type(e), k.type);
        EXPECT_EQ(l_trait(e), 1);
        EXPECT_EQ(l_couche(e), 4);
        EXPECT_EQ(l_ngda(e), 2);
        EXPECT_EQ(l_color(e), 6);
        EXPECT_EQ(nofo_dmoins, 150);
        const getest::Record h = getest::record(e);
        EXPECT_EQ(h.ent, (std::vector<int>{k.code, 20205, 1}));
        ASSERT_EQ(h.tri.size(), 1u);
        EXPECT_EQ(std::vector<double>(h.tri[0].pt, h.tri[0].pt + 3), (std::vector<double>{10, 20, 5}));
        EXPECT_EQ(h.tri[0].p0, MAXELT_gen);
        EXPECT_EQ(h.tri[0].p1, MAXELT_gen);
        EXPECT_EQ(h.dou, (std::vector<double>{k.v1, k.v2}));
        SURF s;
        init_surface(&s);
        ASSERT_EQ(l_struct_surface(&s, e), 1);
        EXPECT_EQ(s.cas, k.code - 20214);
        EXPECT_EQ(s.nbcu * s.nbcv, 1);
        EXPECT_EQ(s.nb, 8);
        EXPECT_EQ(s.nbu, 5);
        EXPECT_EQ(s.nbv, 7);
        EXPECT_EQ(poles(e), (std::vector<double>{10, 20, 5, 10, 20 + k.r2, 5, 10 + k.r1, 20, 5}));
        EXPECT_EQ(boite(e), k.boite);
        CARREAU c = patch(e);
        EXPECT_EQ(c.cas, k.code - 20214);
        EXPECT_EQ(std::vector<double>(c.mincar, c.mincar + 3), std::vector<double>(k.boite.begin(), k.boite.begin() + 3));
        // Local frame: x towards pole 2, y towards pole 1 (the world's x and y here), z = x × y.
        for (int i = 0; i <= 6; i++)
            for (int j = 0; j <= 8; j++) {
                const double u = i / 6.0, v = j / 8.0;
                double p[3];
                ASSERT_EQ(point_carreau(c, u, v, p), 1) << u << " " << v;
                const double x = p[0] - 10, y = p[1] - 20, z = p[2] - 5;
                const double rho = std::hypot(x, y);
                switch (k.code) {
                case 20225: EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 20, 1e-9); break;
                case 20226:
                    EXPECT_NEAR(rho, 20, 1e-9);
                    EXPECT_NEAR(z, 30 * u, 1e-9);
                    break;
                case 20227:
                    // The local z follows pole 1: the cone runs below the centre for a negative height.
                    EXPECT_NEAR(rho, 20 * (1 - u), 1e-9);
                    EXPECT_NEAR(z, k.r2 * u, 1e-9);
                    break;
                default: EXPECT_NEAR(std::hypot(rho - 30, z), 5, 1e-9); break;
                }
                for (int a = 0; a < 3; a++) {
                    EXPECT_GE(p[a], k.boite[a] - 1e-9);
                    EXPECT_LE(p[a], k.boite[3 + a] + 1e-9);
                }
            }
    }
}

// Back from the second value returns to the first, from the first to the centre, and at the
// centre asks the centre again; only the last values count.
TEST_F(BaseSurfaces, BackStepsThroughTheDialogue)
{
    const int r = cree(20226, {retour(), frappe("0;0;0"), frappe("10"), retour(), retour(), frappe("1;2;3"),
                               frappe("50"), retour(), frappe("60"), frappe("8")});
    EXPECT_EQ(r, 20226);
    const int e = derniere();
    ASSERT_GT(e, 0);
    const getest::Record h = getest::record(e);
    EXPECT_EQ(std::vector<double>(h.tri[0].pt, h.tri[0].pt + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(h.dou, (std::vector<double>{60, 8}));
}

// Values the dialogue asks again: below tolC, not finite, a height of size below tolC; a torus
// whose tube does not fit shows message 42 first. The sphere asks one value only.
TEST_F(BaseSurfaces, RefusedValuesAreAskedAgain)
{
    EXPECT_EQ(cree(20225, {frappe("0;0;0"), frappe("0"), frappe("-4"), frappe("12")}), 20225);
    int e = derniere();
    ASSERT_GT(e, 0);
    EXPECT_EQ(getest::record(e).dou, (std::vector<double>{12, 12}));
    EXPECT_EQ(cree(20227, {frappe("0;0;0"), frappe("12"), frappe("0.00001"), frappe("-0.00001"), frappe("7")}),
              20227);
    e = derniere();
    EXPECT_EQ(getest::record(e).dou, (std::vector<double>{12, 7}));
    largeurs_.clear();
    EXPECT_EQ(cree(20228, {frappe("0;0;0"), frappe("10"), frappe("10"), erreur(), frappe("-2"), frappe("4")}),
              20228);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("The tube diameter must be smaller than the torus diameter"));
    EXPECT_EQ(getest::record(derniere()).dou, (std::vector<double>{10, 4}));
}

// Escape leaves the piece as it was and records no undo; 20229 builds nothing at all.
TEST_F(BaseSurfaces, CancelAndCodeWithoutSurfaceLeaveThePiece)
{
    const std::string avant = state();
    nofo_dmoins = 0;
    EXPECT_EQ(cree(20226, {frappe("0;0;0"), frappe("10"), echap()}), 0);
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(nofo_dmoins, 0);
    EXPECT_EQ(cree_surf_base(20229, 0), 0);
    EXPECT_TRUE(state() == avant);
}

// A centre on a point element: moved, the surface follows at re-execution, also after a save
// and read back and through the executor table; without its record the element is marked not
// existing (119).
TEST_F(BaseSurfaces, ReexecutionFollowsTheCentre)
{
    const int p = point(100, 50, 0);
    script_picks({getest::point_elt(p, 100, 50)});
    // Through the surface table of the dispatcher.
    EXPECT_EQ(dialogue([] { return appel_sur_geo(20225, 0); }, {getest::clic_(), frappe("20")}), 20225);
    const int e = derniere();
    ASSERT_GT(e, 0);
    EXPECT_EQ(getest::record(e).tri[0].p0, p);
    EXPECT_EQ(poles(e), (std::vector<double>{100, 50, 0, 100, 60, 0, 110, 50, 0}));
    double ailleurs[3] = {130, 70, 10};
    e_tabfca(1, 3, ailleurs, p);
    e_stock(p);
    ASSERT_EQ(exec_surf_base(0, e), 0);
    EXPECT_EQ(poles(e), (std::vector<double>{130, 70, 10, 130, 80, 10, 140, 70, 10}));
    EXPECT_EQ(boite(e), (std::vector<double>{120, 60, 0, 140, 80, 20}));
    // Saved, read back, moved again and re-executed through the executor table.
    const std::string avant = state();
    sucmd::relit(dir_.path(), snap_.path());
    if (HasFatalFailure()) return;
    EXPECT_EQ(poles(e), (std::vector<double>{130, 70, 10, 130, 80, 10, 140, 70, 10}));
    double encore[3] = {0, 0, 0};
    e_tabfca(1, 3, encore, p);
    e_stock(p);
    appel_sur_geo(20205, e);
    EXPECT_EQ(poles(e), (std::vector<double>{0, 0, 0, 0, 10, 0, 10, 0, 0}));
    EXPECT_TRUE(valid_elt(e));
    sup_his(e);
    EXPECT_EQ(exec_surf_base(20205, e), 119);
    EXPECT_EQ(l_exis(e), 0) << "marked not existing";
}

// A centre at the crossing of two parallel segments cannot be computed: the failure is shown,
// and the piece and the undo are as they were.
TEST_F(BaseSurfaces, FailedCreationLeavesNoElementAndNoUndo)
{
    const int a = segment(0, 0, 0, 100, 0, 0), b = segment(0, 10, 0, 100, 10, 0);
    script_picks({getest::croisement(a, 0, b, 0, 50, 5)});
    const auto avant = vivants();
    nofo_dmoins = 0;
    largeurs_.clear();
    EXPECT_EQ(cree(20225, {getest::clic_(), frappe("20"), erreur()}), 0);
    EXPECT_EQ(largeurs_.size(), 1u) << "the failure is shown";
    EXPECT_TRUE(vivants() == avant) << "the elements that live are those from before";
    EXPECT_EQ(nofo_dmoins, 0);
}

}  // namespace
