// Machining planes on the shared X server, with a two-axis machine defined through the test hook:
// the solutions against rotations built here on seeded random references, the axes' limits and
// the choice between solutions, the refusals, the existing plane found again, the command
// without a machine and on an existing plane, and the edit hooks.
#include "ge_dialogue.h"
#include "ge_pla_etat.h"

#include <random>

#include "agc_svc.h"
#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_maj_svc.h"
#include "bd_pla.h"
#include "fi_abs.h"
#include "ge_pla.h"

namespace {

using getest::Dialogue;
using getest::erreur;
using getest::frappe;
using getest::largeur_attendue;
using M3 = std::array<double, 9>;

M3 rz(double a) { return {cos(a), sin(a), 0, -sin(a), cos(a), 0, 0, 0, 1}; }
M3 rx(double a) { return {1, 0, 0, 0, cos(a), sin(a), 0, -sin(a), cos(a)}; }
M3 mul(const M3& a, const M3& b)
{
    M3 c{};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++) c[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return c;
}
// Axes of a frame turned about Z by psi, then about the new X by teta, then about Z by phi.
M3 zxz(double psi, double teta, double phi)
{
    const double k = M_PI / 180;
    return mul(mul(rz(phi * k), rx(teta * k)), rz(psi * k));
}

class MachiningPlane : public Dialogue {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|420|E420 no machine defined|"};
    }
    void before_window() override
    {
        Dialogue::before_window();
        if (HasFatalFailure()) return;
        const char* invites[] = {"|0|228|Plane number or pick|"};
        zvtest::ajoute_messages(rep_.path() / "MSG_MESS.DAT", invites, 1);
        f_me_close();
        f_er_close();
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
    }
    std::string limits() const override { return "MAXELT 1000\nMAXPLA 20\n"; }
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        maj_pla();
        bstate[BS_TRACE_PLAN] = 0;
        istate[IS_COUCHE] = 3;
        istate[IS_FENETRE_ACTIVE] = fen_;
        istate[IS_PLAN_ACTIF] = 1;
        // Rotary axes about Z, then about X.
        machine_ = {1, 2, {2, 0, 0}, {-360, -360, 0}, {360, 360, 0}};
        machine_essai = &machine_;
    }
    void TearDown() override
    {
        machine_essai = nullptr;
        Dialogue::TearDown();
    }
    // A plane by Z-X-Z angles (degrees) at ori; its element.
    static int plan(std::array<double, 3> a, std::array<double, 3> o = {0, 0, 0}, int typdef = 12110)
    {
        int p = lit_max_pla(), e = 0;
        const double z[3] = {0, 0, 0};
        EXPECT_EQ(ecrit_plan(typdef, &p, 0, 3, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, a.data(),
                             o.data(), z, z, z, "R", &e),
                  0);
        EXPECT_EQ(exec_plan(301, e), 0);
        maj_pla();
        return e;
    }
    // The machining plane of reference element ref, made silently; its element, 0 on a failure
    // (the code in *ier).
    static int usinage(int ref, int* ier)
    {
        int noplan = l_plan(ref);
        EXPECT_EQ(determine_planusinage_commun(0, &noplan, ier), 0);
        return *ier == 0 ? lire_pos_pla(noplan) : 0;
    }
    static void expect_axes(const std::vector<double>& f, const M3& m, const std::string& quoi)
    {
        for (int k = 0; k < 9; k++) EXPECT_NEAR(f[k], m[k], 1e-9) << quoi << " " << k;
    }
    MACHINE_ESSAI machine_{};
};

// On random references: a machining plane with the reference's origin, coefficients and tool
// axis (Z), whose axes are the rotation of its two angles; re-executed it stays; asked again
// for the same reference, it is found, not made twice.
TEST_F(MachiningPlane, SolutionsAgainstRotationsBuiltHere)
{
    std::mt19937 g(4680);
    std::uniform_real_distribution<double> a(0, 360), t(5, 175), c(-50, 50);
    for (int i = 0; i < 8; i++) {
        const std::array<double, 3> ang = {a(g), t(g), a(g)}, ori = {c(g), c(g), c(g)};
        const int ref = plan(ang, ori);
        int ier = -1;
        const int e = usinage(ref, &ier);
        ASSERT_EQ(ier, 0) << i;
        ASSERT_GT(e, 0);
        const std::string quoi = "machining " + std::to_string(i);
        const auto h = getest::record(e);
        EXPECT_EQ(h.ent, (std::vector<int>{323, 323, 0})) << quoi;
        EXPECT_EQ(h.pnt, (std::vector<int>{ref})) << quoi;
        EXPECT_EQ(h.mod, (std::vector<int>{1})) << quoi;
        EXPECT_EQ(l_type(e), 10);
        const auto f = getest::coords(e), fr = getest::coords(ref);
        ASSERT_EQ(f.size(), 14u);
        expect_axes(f, zxz(h.dou[0], h.dou[1], 0), quoi + " first solution");
        for (int k = 6; k < 14; k++) EXPECT_NEAR(f[k], fr[k], 1e-9) << quoi << " tool axis, origin " << k;
        // The other solution gives the same tool axis.
        const M3 autre = zxz(h.dou[3], h.dou[4], 0);
        for (int k = 6; k < 9; k++) EXPECT_NEAR(autre[k], fr[k], 1e-9) << quoi << " other " << k;
        EXPECT_EQ(h.dou[2], 0);
        EXPECT_EQ(h.dou[5], 0);
        ASSERT_EQ(exec_planusinage(323, e), 0);
        EXPECT_EQ(getest::coords(e), f) << quoi;
        const std::string avant = getest::etat_plans();
        int noplan = l_plan(ref);
        ASSERT_EQ(determine_planusinage_commun(0, &noplan, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(noplan, l_plan(e)) << quoi;
        EXPECT_TRUE(getest::etat_plans() == avant) << quoi;
    }
}

// The axes' limits: 270 degrees is taken as -90 within [-180, 180] and refused within [0, 90];
// the available solutions, a preset choice, and the refusals of the machine.
TEST_F(MachiningPlane, LimitsChoiceAndRefusals)
{
    double fca[9];
    mat_dir1(-90 * piC / 180, 45 * piC / 180, 0, fca);
    struct Cas {
        const char* quoi;
        MACHINE_ESSAI m;
        int casref, r, type;
        double psi0, teta0, psi1, teta1;
    } cas[] = {
        {"wide limits", {1, 2, {2, 0, 0}, {-360, -360, 0}, {360, 360, 0}}, 0, 0, 3, 90, 315, 270, 45},
        {"270 taken as -90", {1, 2, {2, 0, 0}, {-180, -180, 0}, {180, 180, 0}}, 0, 0, 3, 90, -45, -90, 45},
        {"270 refused in [0, 90]", {1, 2, {2, 0, 0}, {0, -360, 0}, {90, 360, 0}}, 0, 0, 1, 90, 315, -90, 45},
        {"only the second", {1, 2, {2, 0, 0}, {200, -360, 0}, {300, 360, 0}}, 0, 0, 2, -270, 315, 270, 45},
        {"none within the limits", {1, 2, {2, 0, 0}, {100, -360, 0}, {110, 360, 0}}, 0, 500, 0, -270, 315, -90, 45},
        {"the second chosen", {1, 2, {2, 0, 0}, {-360, -360, 0}, {360, 360, 0}}, 2, 0, 2, 90, 315, 270, 45},
        {"one rotary axis", {1, 1, {2, 0, 0}, {-360, -360, 0}, {360, 360, 0}}, 0, 37, 0, 0, 0, 0, 0},
        {"two axes about X", {1, 2, {0, 0, 0}, {-360, -360, 0}, {360, 360, 0}}, 0, 37, 0, 0, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        machine_ = c.m;
        int type = -1;
        double p0 = 0, t0 = 0, p1 = 0, t1 = 0, m0[9], m1[9];
        EXPECT_EQ(calcul_planusinage_matrice(fca, c.casref, &type, &p0, &t0, m0, &p1, &t1, m1), c.r) << c.quoi;
        EXPECT_EQ(type, c.type) << c.quoi;
        if (c.r == 37) continue;
        EXPECT_NEAR(p0, c.psi0, 1e-9) << c.quoi;
        EXPECT_NEAR(t0, c.teta0, 1e-9) << c.quoi;
        EXPECT_NEAR(p1, c.psi1, 1e-9) << c.quoi;
        EXPECT_NEAR(t1, c.teta1, 1e-9) << c.quoi;
    }
    machine_essai = nullptr;
    int type = -1;
    double p0, t0, p1, t1, m0[9], m1[9];
    EXPECT_EQ(calcul_planusinage_matrice(fca, 0, &type, &p0, &t0, m0, &p1, &t1, m1), 102);
    for (int k = 0; k < 9; k++) EXPECT_EQ(m0[k], fca[k]);
    machine_essai = &machine_;
}

// The replay follows the choice held in the record when both solutions are available, and only
// the available one otherwise; the edit hooks load and write back the choice, and the panel
// handler swaps the two flags only when both solutions exist.
TEST_F(MachiningPlane, TheChoiceReplayedAndEdited)
{
    const int ref = plan({-90, 45, 0});
    int ier = -1;
    const int e = usinage(ref, &ier);
    ASSERT_GT(e, 0);
    auto h = getest::record(e);
    expect_axes(getest::coords(e), zxz(90, 315, 0), "first");
    e_mod_his(0, 2, e);
    ASSERT_EQ(exec_planusinage(323, e), 0);
    h = getest::record(e);
    EXPECT_EQ(std::vector<double>(h.dou.begin(), h.dou.begin() + 5), (std::vector<double>{270, 45, 0, 90, 315}));
    expect_axes(getest::coords(e), zxz(270, 45, 0), "second chosen");
    // Limits that keep the first only: the choice gives way.
    machine_.amin[0] = 0, machine_.amax[0] = 90;
    ASSERT_EQ(exec_planusinage(323, e), 0);
    expect_axes(getest::coords(e), zxz(90, 315, 0), "first only");
    // None within the limits: not existing, frame kept.
    machine_.amin[0] = 100, machine_.amax[0] = 110;
    const auto f = getest::coords(e);
    EXPECT_EQ(exec_planusinage(323, e), 500);
    EXPECT_EQ(l_exis(e), 0);
    EXPECT_EQ(getest::coords(e), f);
    machine_.amin[0] = -360, machine_.amax[0] = 360;

    ASSERT_EQ(affecte_state_plan_usinage(e), 323);
    EXPECT_EQ(istate[IS_PLAN_REFERENCE], l_plan(ref));
    EXPECT_EQ(bstate[BS_PLAN_USINAGE_BIT1], 0);
    EXPECT_EQ(bstate[BS_PLAN_USINAGE_BIT2], 1);
    EXPECT_EQ((std::vector<double>{rstate[RS_PLAN_PSI0], rstate[RS_PLAN_TETA0], rstate[RS_PLAN_PSI1], rstate[RS_PLAN_TETA1]}),
              (std::vector<double>{90, 315, 270, 45}));
    EXPECT_EQ(maj_state_plan(1, 492, 0, 0.0, nullptr, 0, nullptr), 1);
    EXPECT_EQ(bstate[BS_PLAN_USINAGE_BIT1], 1);
    EXPECT_EQ(bstate[BS_PLAN_USINAGE_BIT2], 0);
    ASSERT_EQ(reinjecte_state_plan_usinage(e), 323);
    EXPECT_EQ(getest::record(e).mod, (std::vector<int>{1}));
    // With one solution the flags do not move.
    machine_.amin[0] = 0, machine_.amax[0] = 90;
    ASSERT_EQ(affecte_state_plan_usinage(e), 323);
    EXPECT_EQ(maj_state_plan(1, 493, 0, 0.0, nullptr, 0, nullptr), 1);
    EXPECT_EQ(bstate[BS_PLAN_USINAGE_BIT1], 1);
    EXPECT_EQ(bstate[BS_PLAN_USINAGE_BIT2], 0);
    EXPECT_EQ(planusinage_modif(9098, 0), 0);
}

// References that carry no machining plane (a revolution plane, the view 12913), and a replay
// without history, leave nothing written.
TEST_F(MachiningPlane, ReferencesThatCarryNone)
{
    const int base = plan({0, 0, 0});
    int p = lit_max_pla(), rev = 0;
    const double z[3] = {0, 0, 0};
    ASSERT_EQ(ecrit_plan(12011, &p, 0, 3, -1, -1, -1, -1, -1, -1, -1, -1, base, 0, 0, 0, 0, 0, 0, 0, 0, 0, z, z, z, z, z,
                         "REV", &rev),
              0);
    ASSERT_EQ(exec_plan(301, rev), 0);
    const int vue = plan({0, 0, 0}, {0, 0, 0}, 12913);
    maj_pla();
    const std::string avant = getest::etat_plans();
    for (int ref : {rev, vue}) {
        int ier = 0;
        EXPECT_EQ(usinage(ref, &ier), 0) << ref;
        EXPECT_EQ(ier, 117) << ref;
        EXPECT_TRUE(getest::etat_plans() == avant) << ref;
    }
    EXPECT_EQ(exec_planusinage(323, element(1, {0, 0, 0})), 119);
}

// The command: without a machine, message 420 and back to the menu, nothing changed; on a plane
// that has its machining plane already, typed or kept as current (0 or a number beyond the
// planes), that plane is drawn and nothing is made.
TEST_F(MachiningPlane, TheCommandWithoutAMachineAndOnAnExistingPlane)
{
    machine_essai = nullptr;
    const std::string vide = state();
    EXPECT_EQ(dialogue([] { return determine_planusinage(322, 0); }, {erreur()}), 0);
    EXPECT_TRUE(state() == vide);
    EXPECT_EQ(largeurs_, std::vector<int>{largeur_attendue("E420 no machine defined")});
    machine_essai = &machine_;

    const int ref = plan({30, 40, 0});
    int ier = -1;
    ASSERT_GT(usinage(ref, &ier), 0);
    istate[IS_PLAN_ACTIF] = l_plan(ref);
    const std::string avant = getest::etat_plans();
    char numero[16];
    snprintf(numero, sizeof numero, "%d", l_plan(ref));
    for (const char* tape : {static_cast<const char*>(numero), "0", "-3", "99"}) {
        EXPECT_EQ(dialogue([] { return determine_planusinage(322, 0); }, {frappe(tape)}), 322) << tape;
        EXPECT_TRUE(getest::etat_plans() == avant) << tape;
    }
}

}  // namespace
