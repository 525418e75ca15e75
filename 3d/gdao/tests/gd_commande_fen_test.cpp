// The window command and the window modification driven by the user on a real X server: windows
// laid by two clicks or one, refused picks asked again, a cancelled or failed command leaving the
// sheet as it was, and a window moved by its handle; the window-type state and its numbering.
#include "gd_feuille_test.h"

#include "gd_cadre.h"
#include "gd_commande_fen.h"

#include "ba_sta.h"
#include "ba_trc.h"
#include "io_dev.h"
#include "bd_geo.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using gdtest::Feuille;

TEST_F(Feuille, WindowTypeChoicesAndNumbering)
{
    const int codes[16] = {0, 1, 2, 3, 4, 5, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    for (int c = 1; c <= 15; c++) {
        EXPECT_EQ(gd_init_state_typfen(c), codes[c]);
        EXPECT_EQ(gd_transfert_state_typfen(codes[c]), c);
    }
    for (int code : {0, 6, 8, 9, 19, 200})
        EXPECT_EQ(gd_transfert_state_typfen(code), 1) << code;
    EXPECT_EQ(gd_init_state_typfen(16), 0);
    const struct {
        int b310, b311, typdef;
    } kinds[] = {{0, 0, 3600}, {1, 0, 3601}, {0, 1, 3602}, {1, 1, 3603}};
    for (const auto& k : kinds) {
        bstate[BS_COMMANDE_FENETRE_BIT1] = k.b310, bstate[BS_COMMANDE_FENETRE_BIT2] = k.b311;
        EXPECT_EQ(gd_evalue_typdef(), k.typdef);
        EXPECT_EQ(gd_evalue_sortie(), k.typdef == 3603 ? 3603 : 0);
    }
    bstate[BS_COMMANDE_FENETRE_BIT1] = bstate[BS_COMMANDE_FENETRE_BIT2] = 0;
    // Windows of code 7 in zone 0 with reference indices 0 and 3; one of code 2.
    for (auto [type, ref, cre] : std::vector<std::array<int, 3>>{{7, 0, 0}, {7, 3, 0}, {7, 3, 1}, {2, 0, 0}}) {
        double a[3] = {0, 0, 0}, b[3] = {10, 10, 0};
        int n = 0;
        ASSERT_EQ(gd_ecrit_fen_gdao(1, 3600, GD_NOFO_FEN_GDAO, nullptr, 0, 0, 0, 1, 0, 0, 1, type, ref, cre, a, b, 1, 0,
                                    0, -1, "f", &n),
                  0);
    }
    int maxi = 0;
    gd_cherche_fenetre_identique(0, 7, 3, &maxi);
    EXPECT_EQ(maxi, 1);
    gd_cherche_fenetre_identique(0, 5, 0, &maxi);
    EXPECT_EQ(maxi, -1);
    istate[IS_TYPE_FENETRE_GDAO] = 6;
    EXPECT_EQ(gd_ind_creation_fen(), 4);
    istate[IS_TYPE_FENETRE_GDAO] = 5;
    EXPECT_EQ(gd_ind_creation_fen(), 0);
    char vide[1] = "";
    int res = 0;
    // The sub-kind shortcut and the proposal that follows the choice.
    EXPECT_EQ(gd_maj_state_fenetre(2, 198, 6, 0, vide, 0, &res), 1);
    EXPECT_EQ(istate[IS_REFERENCE_FENETRE_GDAO], 4);
    EXPECT_EQ(gd_maj_state_fenetre(2, 200, 9, 0, vide, 1, &res), 1);
    EXPECT_EQ(istate[IS_REFERENCE_FENETRE_GDAO], 4) << "a loaded proposal is ignored";
    rstate[RS_HAUTEUR_CADRE_FEUILLE] = 12;
    EXPECT_EQ(gd_maj_state_fenetre(3, 196, 0, 0, vide, 1, &res), 1);
    EXPECT_EQ(rstate[RS_HAUTEUR_CADRE_FEUILLE], 12);
    char nom[81];
    gd_get_nom_fenetre(10, nom);
    EXPECT_STRNE(nom, "");
    char autre[81];
    gd_get_nom_fenetre(99, autre);
    char six[81];
    gd_get_nom_fenetre(6, six);
    EXPECT_STREQ(autre, six) << "message 217 for a code without a name";
}

// A window element loaded into the panel state and written back: re-executed, it has the frame
// of the new kind and sizes from the same points.
TEST_F(Feuille, PanelStateLoadedAndWrittenBack)
{
    double a[3] = {10, 20, 0}, b[3] = {70, 60, 0};
    int n = 0;
    ASSERT_EQ(gd_ecrit_fen_gdao(1, 3600, GD_NOFO_FEN_GDAO, nullptr, 0, 0, 0, 1, 0, 0, 1, 8, 2, 0, a, b, 1, 0, 0, -1,
                                "f", &n),
              0);
    ASSERT_EQ(gd_exec_fen_gdao(GD_NOFO_FEN_GDAO, n), 0);
    gd_affecte_state_fen_gdao(n);
    EXPECT_EQ(istate[IS_TYPE_FENETRE_GDAO], 1) << "code 8 shows choice 1";
    EXPECT_EQ(rstate[RS_LARGEUR_CADRE_FEUILLE], 60);
    EXPECT_EQ(rstate[RS_HAUTEUR_CADRE_FEUILLE], 40);
    EXPECT_EQ(istate[IS_REFERENCE_FENETRE_GDAO], 2);
    EXPECT_EQ(bstate[BS_COMMANDE_FENETRE_BIT1] + bstate[BS_COMMANDE_FENETRE_BIT2], 0);
    // Fixed width 30 and height 20, attached at the first point's bottom left.
    bstate[BS_COMMANDE_FENETRE_BIT1] = bstate[BS_COMMANDE_FENETRE_BIT2] = 1;
    rstate[RS_HAUTEUR_CADRE_FEUILLE] = 20, rstate[RS_LARGEUR_CADRE_FEUILLE] = 30;
    istate[IS_TYPE_FENETRE_GDAO] = 2, istate[IS_ATTACHE_FENETRE_GDAO] = 1;
    EXPECT_EQ(gd_reinjecte_state_fen_gdao(n), 3603);
    ASSERT_EQ(gd_exec_fen_gdao(GD_NOFO_FEN_GDAO, n), 0);
    int attach = 0, typ = 0;
    double c[9];
    gd_recup_cadre_fenetre(n, &attach, c);
    gd_lit_typ_fen_gdao(n, &typ);
    EXPECT_EQ(typ, 2);
    EXPECT_EQ((std::vector<double>{c[0], c[1], c[3], c[4]}), (std::vector<double>{10, 20, 40, 40}));
    bstate[BS_COMMANDE_FENETRE_BIT1] = bstate[BS_COMMANDE_FENETRE_BIT2] = 0;
}

class WindowCommand : public gdtest::Document {
protected:
    void SetUp() override
    {
        Document::SetUp();
        if (HasFatalFailure())
            return;
        ouvre_zone_messages();
        if (HasFatalFailure())
            return;
        base_ = ouvre_base(100, 1100, 100, 600);
        ASSERT_GT(base_, 0);
        bstate[BS_COMMANDE_FENETRE_BIT1] = bstate[BS_COMMANDE_FENETRE_BIT2] = 0;
        bstate[BS_ATTACHE] = 0;
        bstate[BS_GRILLE] = 0;
        istate[IS_TYPE_FENETRE_GDAO] = 1, istate[IS_ATTACHE_FENETRE_GDAO] = 1, istate[IS_REFERENCE_FENETRE_GDAO] = 0;
        istate[IS_PLAN_ACTIF] = 1;
        np[base_] = 1;
        // A pick aperture of 3 pixels.
        put_rap_search(3 * get_xutsys(base_));
        delai_script_ = std::chrono::milliseconds(300);
    }
    void clique(int x, int y) { clique_dans(base_, x, y); }
    std::array<double, 2> point(int x, int y) { return point_dans(base_, x, y); }
    std::array<int, 2> pixel(double x, double y) { return pixel_dans(base_, x, y); }
    int base_ = 0;
};

TEST_F(WindowCommand, LaidByTwoClicks)
{
    const int avant = dernier_elt();
    const int r = joue([&] { return appel_gdao(25171, 0); }, [&] {
        clique(50, 100);
        clique(250, 300);
    });
    EXPECT_EQ(r, 25171);
    passerelle_bdd(3);
    const int n = dernier_elt();
    ASSERT_EQ(n, avant + 1);
    EXPECT_EQ(l_type(n), GD_TYPE_FEN_GDAO);
    int attach = 0, z = 0, t = 0, ref = 0, cre = 0, w = 0;
    double c[9];
    gd_recup_cadre_fenetre(n, &attach, c);
    gd_recup_histo_fenetre_gdao(n, &z, &t, &ref, &cre, &w);
    const auto p1 = point(50, 100), p2 = point(250, 300);
    const double tol = (get_xut_max(base_) - get_xut_min(base_)) / 300;
    EXPECT_NEAR(c[0], p1[0], tol);
    EXPECT_NEAR(c[3], p2[0], tol);
    EXPECT_NEAR(c[4], p1[1], tol);
    EXPECT_NEAR(c[1], p2[1], tol);
    EXPECT_EQ(gd_lit_typdef_fen_gdao(n), 3600);
    EXPECT_EQ((std::array<int, 4>{z, t, ref, cre}), (std::array<int, 4>{0, 1, 0, 0}));
    // A second one of the same kind is numbered after it.
    joue([&] { return appel_gdao(25171, 0); }, [&] {
        clique(60, 320);
        clique(200, 400);
    });
    passerelle_bdd(3);
    gd_recup_histo_fenetre_gdao(dernier_elt(), &z, &t, &ref, &cre, &w);
    EXPECT_EQ(cre, 1);
    screenshot("gd_commande_fen");
}

TEST_F(WindowCommand, FixedSizeWindowTakesOnePoint)
{
    bstate[BS_COMMANDE_FENETRE_BIT1] = bstate[BS_COMMANDE_FENETRE_BIT2] = 1;
    rstate[RS_HAUTEUR_CADRE_FEUILLE] = 40, rstate[RS_LARGEUR_CADRE_FEUILLE] = 60;
    istate[IS_ATTACHE_FENETRE_GDAO] = 5;
    const int r = joue([&] { return appel_gdao(25171, 0); }, [&] { clique(177, 250); });
    EXPECT_EQ(r, 25171);
    passerelle_bdd(3);
    const int n = dernier_elt();
    int attach = 0;
    double c[9];
    gd_recup_cadre_fenetre(n, &attach, c);
    const auto p = point(177, 250);
    const double tol = (get_xut_max(base_) - get_xut_min(base_)) / 300;
    EXPECT_NEAR((c[0] + c[3]) / 2, p[0], tol);
    EXPECT_NEAR((c[1] + c[4]) / 2, p[1], tol);
    EXPECT_NEAR(c[3] - c[0], 60, 1e-9);
    EXPECT_NEAR(c[4] - c[1], 40, 1e-9);
    EXPECT_EQ(gd_lit_typdef_fen_gdao(n), 3603);
}

TEST_F(WindowCommand, CancelledOrFailedLeavesTheSheetAsItWas)
{
    const std::string avant = etat_feuille();
    // Escape at the first prompt.
    int r = joue([&] { return appel_gdao(25171, 0); }, [&] { touche(XK_Escape); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(etat_feuille(), avant);
    // A write that fails (an attachment that no byte holds): shown, and the new window deleted.
    bstate[BS_COMMANDE_FENETRE_BIT1] = bstate[BS_COMMANDE_FENETRE_BIT2] = 1;
    rstate[RS_HAUTEUR_CADRE_FEUILLE] = 40, rstate[RS_LARGEUR_CADRE_FEUILLE] = 60;
    istate[IS_ATTACHE_FENETRE_GDAO] = 300;
    int largeur = 0;
    r = joue([&] { return appel_gdao(25171, 0); }, [&] {
        clique(177, 250);
        largeur = ferme_fenetre_erreur();
    });
    EXPECT_EQ(r, 0);
    EXPECT_GT(largeur, 0);
    EXPECT_EQ(etat_feuille(), avant);
}

// Moving a window by a pick keeps its size and puts its attachment point on the new place; a
// single typed value is refused with message 99.
TEST_F(WindowCommand, MovedByItsHandle)
{
    const int n = fenetre(5, -60, -40, 0, 20, 0);
    passerelle_bdd(3);
    redessine_c(base_, 0);
    settle();
    int attach = 0;
    double c[9];
    gd_recup_cadre_fenetre(n, &attach, c);
    // Grabbed on its left edge at mid-height.
    const auto p = pixel(c[0], (c[1] + c[4]) / 2);
    int largeur = 0;
    const int r = joue([&] { return appel_gdao(25169, 0); }, [&] {
        clique(p[0], p[1]);
        saisit("5");
        largeur = ferme_fenetre_erreur();
        saisit("20;30");
    });
    EXPECT_EQ(r, 25169);
    EXPECT_GT(largeur, 0) << "message 99 for one value";
    double d[9];
    gd_recup_cadre_fenetre(n, &attach, d);
    EXPECT_NEAR(d[3] - d[0], 60, 1e-9);
    EXPECT_NEAR(d[4] - d[1], 60, 1e-9);
    EXPECT_NEAR(d[0], 20, 1e-9) << "attached at its bottom-left corner";
    EXPECT_NEAR(d[1], 30, 1e-9);
    EXPECT_EQ(gd_lit_typdef_fen_gdao(n), 3600);
}

}  // namespace
