// The canonical form of solids in the shipped canonical-form panel on the shared X server: the
// title by the solid's history, the box, and the mass properties of a box, a cylinder and a
// sphere against their formulas; a sheet measured by its area; a failed computation shows zeros.
#include "gx_test.h"

#include "ge_panels.h"

#include "ai_att.h"
#include "ai_plan.h"
#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_fca.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "internal/kit_occt.h"
#include "io_fic.h"
#include "io_pan.h"
#include "zvacis.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int REFERENCE = 521;

class FormeSolide : public gxtest::Graphics {
  protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        initialise_globales_bdd(dir_.path().c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        indpiece_bdd = 0;
        affecte_tolc(1e-4, 1e-8, 4 * atan(1.0), 999999999.9);
        ASSERT_EQ(ouvre_acis(), 0);
        avant_ = kit_live_counts();
        char t[256];
        f_mess_fcan_close();
        ASSERT_EQ(f_mess_fcan_open(zvtest::data_file("msg").c_str(), t), 0) << t;
        ASSERT_EQ(getest::charge_panels_livres(dir_.path(), true), 0);
        // The calculator's words give the decimal separator of the values shown.
        snprintf(sstate[6], LONG_SSTATE, "%s", zvtest::data_file("msg").c_str());
        ASSERT_EQ(config_calculatrice(), 0);
        istate[IS_UNITES_NOMBRES] = 1;
        istate[IS_DECIMALES_NOMBRES] = 4;
        istate[IS_PLAN_ACTIF] = 1;
    }
    void TearDown() override
    {
        if (Tab_pan) fin_panels();
        f_mess_fcan_close();
        for (int n = 0; !fin_elt(n); ++n) {
            ACISBODY a;
            init_acisbody(&a);
            if (tes_aci_elt(n) && l_struct_aci_elt(&a, n) && a.pnt) api_delent(static_cast<BODY*>(a.pnt));
        }
        const kit_counts apres = kit_live_counts();
        EXPECT_TRUE(apres == avant_) << "bodies " << apres.bodies;
        ferme_bdd();
        Graphics::TearDown();
    }
    // A solid element of type 150 on the body, its box as coordinates, on the plane.
    static int solide(BODY* b, int plan = 1)
    {
        const int n = aj_bdd_elt();
        e_type(150, n);
        e_plan(plan, n);
        e_exis(n);
        cre_aci_elt(n);
        ACISBODY a;
        init_acisbody(&a);
        a.pnt = b;
        e_struct_aci_elt(&a, n);
        double boite[6];
        EXPECT_EQ(lecture_boite_body(b, boite), 0);
        e_tabfca(3, 2, boite, n);
        return n;
    }
    static void histoire(int n, int typdef, int nofo)
    {
        cre_his(n);
        all_ent_his(2, n);
        e_ent_his(0, typdef, n);
        e_ent_his(1, nofo, n);
    }
    // The panel shown for the element and filled; its title.
    std::string montre(int n)
    {
        EXPECT_EQ(trouve_nofo_panel_formes_canonique_elt(n), 50221);
        const int ipan = affiche_panel_question_nofo(2, 50221);
        EXPECT_EQ(ipan, recup_panel_fcan() + 11) << "the solid panel is the twelfth of the file";
        EXPECT_EQ(formes_canonique_objet_acis(n), 0);
        settle();
        char titre[256] = "";
        recup_titre_panel(ipan, titre);
        return titre;
    }
    static double valeur(int item)
    {
        const std::string t = getest::texte_montre(REFERENCE, FAM_LABEL, item);
        EXPECT_FALSE(t.empty() || t == "?") << "label " << item;
        return t.empty() || t == "?" ? std::nan("") : std::stod(t);
    }
    static std::vector<double> valeurs(int premier, int dernier)
    {
        std::vector<double> v;
        for (int i = premier; i <= dernier; ++i) v.push_back(valeur(i));
        return v;
    }
    zvtest::TempDir dir_;
    kit_counts avant_{};
};

// A box, a cylinder and a sphere: the box of the element, the volume, the centre of gravity and
// the principal moments of their formulas, ascending, and the principal axes where the moments
// differ; the title of a solid without history.
TEST_F(FormeSolide, MassPropertiesMatchTheFormulas)
{
    const double a = 10, b = 20, c = 30, r = 5, h = 20, R = 10;
    const double vb = a * b * c, vc = M_PI * r * r * h, vs = 4 * M_PI * R * R * R / 3;
    struct Cas {
        const char* quoi;
        TopoDS_Shape forme;
        std::vector<double> boite, masse;  // volume, centre, moments
        std::vector<std::vector<double>> axes;  // empty: not fixed by the moments
    };
    const std::vector<Cas> cas = {
        {"box", BRepPrimAPI_MakeBox(a, b, c).Shape(), {0, 0, 0, a, b, c},
         {vb, a / 2, b / 2, c / 2, vb * (a * a + b * b) / 12, vb * (a * a + c * c) / 12, vb * (b * b + c * c) / 12},
         {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}},
        {"cylinder", BRepPrimAPI_MakeCylinder(r, h).Shape(), {-r, -r, 0, r, r, h},
         {vc, 0, 0, h / 2, vc * r * r / 2, vc * (3 * r * r + h * h) / 12, vc * (3 * r * r + h * h) / 12},
         {{0, 0, 1}}},
        {"sphere", BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), R).Shape(), {1 - R, 2 - R, 3 - R, 1 + R, 2 + R, 3 + R},
         {vs, 1, 2, 3, 0.4 * vs * R * R, 0.4 * vs * R * R, 0.4 * vs * R * R},
         {}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        const int n = solide(kit::make_registered_body(k.forme));
        EXPECT_EQ(montre(n), "Solid");
        const std::vector<double> boite = valeurs(10, 15), masse = valeurs(20, 26);
        for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(boite[i], k.boite[i], 1e-4) << i;
        for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(masse[i], k.masse[i], 1e-4 * std::max(1.0, k.masse[i])) << i;
        for (size_t j = 0; j < k.axes.size(); ++j) {
            const std::vector<double> axe = valeurs(27 + 3 * int(j), 29 + 3 * int(j));
            const double d = axe[0] * k.axes[j][0] + axe[1] * k.axes[j][1] + axe[2] * k.axes[j][2];
            EXPECT_NEAR(std::fabs(d), 1, 1e-4) << j;
        }
        for (int j = 0; j < 3; ++j) {
            const std::vector<double> axe = valeurs(27 + 3 * j, 29 + 3 * j);
            EXPECT_NEAR(std::hypot(axe[0], axe[1], axe[2]), 1, 1e-3) << j;
        }
    }
    screenshot("solid_form");
}

// Titles by history: each basic solid's shape, a slice and a covered face (sheets measured by
// their area, selector 1), any other command. A sheet rectangle of 10 by 20 shows its area
// and the centre of its surface.
TEST_F(FormeSolide, TheTitleFollowsTheHistoryAndSheetsShowTheirArea)
{
    const struct {
        int typdef, nofo;
        const char* titre;
        bool feuille;
    } cas[] = {
        {31000, 30230, "Sphere solid", false}, {32008, 30230, "Cylinder solid", false},
        {33000, 30230, "Cone solid", false},   {34000, 30230, "Torus solid", false},
        {30104, 30204, "Sheet solid", true},   {30109, 30209, "Sheet solid", true},
        {30101, 30201, "Solid", false},        {35000, 30230, "Solid", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.titre + std::to_string(c.nofo));
        const TopoDS_Shape s = c.feuille ? BRepBuilderAPI_MakeFace(gp_Pln(), 0, 10, 0, 20).Shape()
                                         : BRepPrimAPI_MakeBox(2, 3, 4).Shape();
        const int n = solide(kit::make_registered_body(s));
        histoire(n, c.typdef, c.nofo);
        EXPECT_EQ(montre(n), c.titre);
        if (c.feuille)
            EXPECT_EQ(valeurs(20, 23), (std::vector<double>{200, 5, 10, 0}));
        else
            EXPECT_NEAR(valeur(20), 24, 1e-9);
    }
}

// A failed mass computation shows zeros in every mass label, not what a previous solid left;
// the box is still shown.
TEST_F(FormeSolide, AFailedComputationShowsZeros)
{
    const int plein = solide(kit::make_registered_body(BRepPrimAPI_MakeBox(4, 5, 6).Shape()));
    montre(plein);
    ASSERT_NEAR(valeur(20), 120, 1e-9);
    const int n = solide(kit::make_registered_body(BRepPrimAPI_MakeBox(1, 2, 3).Shape()));
    kit_test_fail_call("api_body_mass_pr", 1);
    montre(n);
    kit_test_fail_call("", 0);
    EXPECT_EQ(valeurs(20, 35), std::vector<double>(16, 0.0));
    EXPECT_EQ(valeurs(10, 15), (std::vector<double>{0, 0, 0, 1, 2, 3}));
}

// A box on plane 2 seen from plane 1: its corners and centre in plane 1's frame; a solid
// without body leaves the panel as it was.
TEST_F(FormeSolide, TheBoxAndCentreAreShownInTheCurrentFrame)
{
    aitest::plan_2_tourne();
    const int n = solide(kit::make_registered_body(BRepPrimAPI_MakeBox(2, 1, 1).Shape()), 2);
    montre(n);
    EXPECT_EQ(valeurs(10, 15), (std::vector<double>{100, 50, 0, 102, 49, 1}));
    EXPECT_EQ(valeurs(21, 23), (std::vector<double>{101, 49.5, 0.5}));
    auto tout = [] {
        std::vector<double> v = valeurs(10, 15), m = valeurs(20, 35);
        v.insert(v.end(), m.begin(), m.end());
        return v;
    };
    const std::vector<double> avant = tout();
    const int vide = aj_bdd_elt();
    e_type(150, vide);
    EXPECT_EQ(formes_canonique_objet_acis(vide), 0);
    settle();
    EXPECT_EQ(tout(), avant);
}

}  // namespace
