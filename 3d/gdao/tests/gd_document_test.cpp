// The sheet document: the paper fitted into a screen rectangle, the levels of each view type, the
// state panel chain, and on a real X server the base window laid on the paper with its border,
// switched to landscape and removed with the settings it changed given back.
#include "gd_feuille_test.h"

#include "ba_clc.h"

#include <X11/Xutil.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Feuille = gdtest::Feuille;

TEST_F(Feuille, PaperFittedIntoTheRectangle)
{
    // W = 210, H = 297: portrait A4 in units of the sheet.
    rstate[RS_LARGEUR_PAPIER] = 210, rstate[RS_HAUTEUR_PAPIER] = 297;
    const struct {
        int typ, xg, xd, yb, yh;
        std::array<int, 4> rect;
        std::array<double, 4> extent;
    } cas[] = {
        // Wider than the paper, kept proportions: narrowed by 323 pixels each side.
        {1, 0, 1000, 0, 500, {323, 677, 0, 500}, {-105, 105, -148.5, 148.5}},
        // Taller: raised and lowered.
        {1, 0, 210, 0, 1000, {0, 210, 351, 649}, {-105, 105, -148.5, 148.5}},
        // A correction of less than 2 pixels is not applied.
        {1, 0, 211, 0, 299, {0, 211, 0, 299}, {-105, 105, -148.5, 148.5}},
        // Window filled: the extent widened to the window's proportions.
        {0, 0, 1000, 0, 500, {0, 1000, 0, 500}, {-297, 297, -148.5, 148.5}},
        {0, 0, 210, 0, 1000, {0, 210, 0, 1000}, {-105, 105, -500, 500}},
        // Nothing to fit in an empty window.
        {1, 0, 0, 0, 500, {0, 0, 0, 500}, {-105, 105, -148.5, 148.5}},
    };
    for (const auto& c : cas) {
        int r[4] = {c.xg, c.xd, c.yb, c.yh};
        double e[4];
        gd_calcul_format_papier_gdao(c.typ, &r[0], &r[1], &r[2], &r[3], &e[0], &e[1], &e[2], &e[3]);
        EXPECT_EQ((std::array<int, 4>{r[0], r[1], r[2], r[3]}), c.rect) << c.typ << " " << c.xd << "x" << c.yh;
        for (int k = 0; k < 4; k++)
            EXPECT_NEAR(e[k], c.extent[k], 1e-9) << c.typ << " " << c.xd << "x" << c.yh << " " << k;
    }
    // Zero paper: the rectangle stays, the extent is the (empty) paper.
    rstate[RS_LARGEUR_PAPIER] = 0;
    int r[4] = {0, 1000, 0, 500};
    double e[4];
    gd_calcul_format_papier_gdao(1, &r[0], &r[1], &r[2], &r[3], &e[0], &e[1], &e[2], &e[3]);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 1000);
}

TEST_F(Feuille, LevelsOfEachViewType)
{
    istate[IS_FENETRE_FEUILLE] = 2;
    const struct {
        int type;
        std::string niveaux;
    } cas[] = {{1, "0137"}, {2, "0238"}, {4, "0345"}, {5, "0369"}, {6, "0369"}, {8, "0123456789"}, {9, "05789"}};
    for (const auto& c : cas) {
        memset(qk[2], 'x', LONG_MASQUE_STATE);
        gd_couche_version_gdao(c.type);
        std::string vus;
        for (int n = 0; n < LONG_MASQUE_STATE; n++) {
            ASSERT_TRUE(qk[2][n] == '0' || qk[2][n] == '1') << n;
            if (qk[2][n] == '1')
                vus += char('0' + n);
        }
        EXPECT_EQ(vus, c.niveaux) << c.type;
    }
    istate[IS_FENETRE_FEUILLE] = -1;
}

// Without a sheet the chain takes its own items only and re-lays nothing.
TEST_F(Feuille, StateChainAnswersItsOwnItems)
{
    istate[IS_FENETRE_FEUILLE] = -1;
    char vide[1] = "";
    int res = 0;
    rstate[RS_HAUTEUR_PAPIER] = 297, rstate[RS_LARGEUR_PAPIER] = 210;
    EXPECT_EQ(maj_state_gdao(2, 196, 2, 0, vide, 0, &res), 1);
    EXPECT_EQ(istate[IS_ORIENTATION_PAPIER], 2);
    EXPECT_EQ(rstate[RS_HAUTEUR_PAPIER], 210);
    EXPECT_EQ(rstate[RS_LARGEUR_PAPIER], 297);
    EXPECT_EQ(maj_state_gdao(2, 196, 1, 0, vide, 1, &res), 1);
    EXPECT_EQ(rstate[RS_HAUTEUR_PAPIER], 297);
    EXPECT_EQ(rstate[RS_LARGEUR_PAPIER], 210);
    // A size of 0 or less is refused, still answered.
    EXPECT_EQ(maj_state_gdao(3, 192, 0, -5, vide, 0, &res), 1);
    EXPECT_EQ(rstate[RS_HAUTEUR_PAPIER], 297);
    EXPECT_EQ(maj_state_gdao(3, 193, 0, 250, vide, 0, &res), 1);
    EXPECT_EQ(rstate[RS_LARGEUR_PAPIER], 250);
    // The base window's number is taken only outside a reading.
    EXPECT_EQ(maj_state_gdao(2, 197, 5, 0, vide, 1, &res), 1);
    EXPECT_EQ(istate[IS_FENETRE_FEUILLE], -1);
    // Scale fraction reduced.
    istate[IS_ECHELLE_FEUILLE_NUM] = 4;
    EXPECT_EQ(maj_state_gdao(2, 269, 8, 0, vide, 1, &res), 1);
    EXPECT_EQ(istate[IS_ECHELLE_FEUILLE_NUM], 1);
    EXPECT_EQ(istate[IS_ECHELLE_FEUILLE_DEN], 2);
    EXPECT_EQ(maj_state_gdao(2, 268, 0, 0, vide, 1, &res), 1);
    EXPECT_EQ(istate[IS_ECHELLE_FEUILLE_NUM], 1);
    // The window command's items.
    EXPECT_EQ(maj_state_gdao(3, 196, 0, 0, vide, 1, &res), 1);
    EXPECT_EQ(maj_state_gdao(1, 310, 1, 0, vide, 1, &res), 1);
    EXPECT_EQ(bstate[BS_COMMANDE_FENETRE_BIT1], 1);
    // Stored but left to the general handler; and items that are not the sheet's.
    EXPECT_EQ(maj_state_gdao(2, 334, 3, 0, vide, 1, &res), 0);
    EXPECT_EQ(istate[IS_MODE_AFFICHAGE_VOCAB], 3);
    for (auto [type, item] : std::vector<std::pair<int, int>>{{2, 41}, {1, 547}, {3, 191}, {0, 87}, {2, 4}})
        EXPECT_EQ(maj_state_gdao(type, item, 1, 1, vide, 1, &res), 0) << type << " " << item;
    bstate[BS_COMMANDE_FENETRE_BIT1] = 0;
}

using Document = gdtest::Document;

TEST_F(Document, BaseWindowOnThePaperCreatedRelaidAndRemoved)
{
    bstate[BS_COLONNE_BOITES] = 1, bstate[BS_BARRES_DEFILEMENT] = 1, istate[IS_PERIODE_SAUVEGARDE_AUTO] = 3, bstate[BS_REEXEC_APRES_SAUVEGARDE] = 1;
    gd_memorise_bstate();
    gd_set_etat_fenetre();
    // A working window of the modeller stays open beside the sheet.
    const int travail = gd_def_fenetre_gdao(0, 20, 80, 20, 80);
    ASSERT_GT(travail, 0);
    const int b = ouvre_base(100, 1100, 100, 600);
    ASSERT_GT(b, 0);
    EXPECT_EQ(b, istate[IS_FENETRE_FEUILLE]);
    EXPECT_TRUE(test_passerelle_bdd(3));
    EXPECT_EQ(indice_passerelle_bdd(), 3);
    EXPECT_EQ(bd[b], 3);
    // The window as the server has it: the paper's proportions in the rectangle.
    const std::array<int, 4> g = geometrie(b);
    EXPECT_EQ(g[1] - g[0], 354);
    EXPECT_EQ(g[3] - g[2], 500);
    // The extent holds the paper, the kernel widening one axis to the drawable's proportions.
    EXPECT_DOUBLE_EQ(get_yut_min(b), -148.5);
    EXPECT_DOUBLE_EQ(get_yut_max(b), 148.5);
    EXPECT_NEAR(get_xut_min(b), -105, 1.5);
    EXPECT_LE(get_xut_min(b), -105);
    EXPECT_NEAR(get_xut_max(b), 105, 1.5);
    // The border: four segments round the paper.
    passerelle_bdd(3);
    std::vector<std::vector<double>> segs;
    for (int e = 0; !fin_elt(e); e++)
        if (valid_elt(e) && l_type(e) == 2) {
            double* t = nullptr;
            int32_t nb = 0;
            ASSERT_TRUE(l_adrfca(3, &nb, &t, e));
            segs.push_back(std::vector<double>(t, t + 6));
        }
    const std::vector<std::vector<double>> bord = {{-105, -148.5, 0, 105, -148.5, 0},
                                                   {105, -148.5, 0, 105, 148.5, 0},
                                                   {105, 148.5, 0, -105, 148.5, 0},
                                                   {-105, 148.5, 0, -105, -148.5, 0}};
    EXPECT_EQ(segs, bord);
    // Drawn: a point on the border inside the window differs from the background.
    settle();
    const std::vector<unsigned long> px = grab(b);
    const int larg = g[1] - g[0];
    auto a = [&](int x, int y) { return px[size_t(y) * size_t(larg) + size_t(x)]; };
    const auto fond = a(larg / 2, 250);
    int traits = 0;
    for (int x = 0; x < larg; x++)
        traits += a(x, 250) != fond;
    EXPECT_GE(traits, 2) << "both upright sides at mid-height";
    screenshot("gd_document");
    // Landscape: the paper sizes swap and the border is rewritten in place.
    rstate[RS_HAUTEUR_PAPIER] = 210, rstate[RS_LARGEUR_PAPIER] = 297;
    gd_format_papier_gdao(1, 1, 100, 1100, 100, 600);
    settle();
    const std::array<int, 4> g2 = geometrie(b);
    EXPECT_EQ(g2[3] - g2[2], 500);
    EXPECT_NEAR(double(g2[1] - g2[0]), 500.0 * 297 / 210, 2);
    EXPECT_NEAR(get_xut_max(b), 148.5, 1.5);
    EXPECT_DOUBLE_EQ(get_yut_max(b), 105);
    passerelle_bdd(3);
    int n = 0;
    for (int e = 0; !fin_elt(e); e++)
        n += valid_elt(e) && l_type(e) == 2;
    EXPECT_EQ(n, 4);
    // Removal: window and sheet database gone, the settings given back.
    EXPECT_EQ(appel_gdao(25051, 0), 0);
    settle();
    EXPECT_EQ(istate[IS_FENETRE_FEUILLE], -1);
    EXPECT_FALSE(gd_is_fenetre_presente(b));
    EXPECT_TRUE(gd_is_fenetre_presente(travail));
    EXPECT_EQ(istate[IS_NB_FENETRES], 1);
    EXPECT_FALSE(test_passerelle_bdd(3));
    EXPECT_EQ(bstate[BS_MODE_FEUILLE], 0);
    EXPECT_EQ((std::array<int, 4>{bstate[BS_COLONNE_BOITES], bstate[BS_BARRES_DEFILEMENT], istate[IS_PERIODE_SAUVEGARDE_AUTO], bstate[BS_REEXEC_APRES_SAUVEGARDE]}), (std::array<int, 4>{1, 1, 3, 1}));
    EXPECT_EQ(istate[IS_REFERENCE_FENETRE_GDAO], 1);
    EXPECT_EQ(istate[IS_CHAMP_VOCAB], 1);
    // Code 25050 in the free screen area above the message window: opened once, re-laid without
    // a second saving of the settings and with its lists kept; the sheet database opened afresh.
    ouvre_zone_messages();
    bstate[BS_COLONNE_BOITES] = 0;
    int xg = 0, xd = 0, yb = 0, yh = 0;
    gd_espace_fenetre_libre(&xg, &xd, &yb, &yh);
    ASSERT_GT(xd - xg, 100) << "free area " << xg << " " << xd;
    ASSERT_GT(yh - yb, 100) << "free area " << yb << " " << yh;
    bstate[BS_COLONNE_BOITES] = 1;
    EXPECT_EQ(appel_gdao(25050, 0), 0);
    settle();
    const int b2 = istate[IS_FENETRE_FEUILLE];
    ASSERT_GT(b2, 0);
    EXPECT_EQ(bstate[BS_MODE_FEUILLE], 1);
    EXPECT_EQ(bstate[BS_COLONNE_BOITES], 0);
    // The paper's proportions, within the free area.
    const std::array<int, 4> g3 = geometrie(b2);
    EXPECT_NEAR(double(g3[1] - g3[0]) / (g3[3] - g3[2]), 210.0 / 297, 0.01);
    EXPECT_LE(g3[3] - g3[2], yh - yb);
    passerelle_bdd(3);
    n = 0;
    for (int e = 0; !fin_elt(e); e++)
        n += valid_elt(e) && l_type(e) == 2;
    EXPECT_EQ(n, 4) << "a fresh sheet database with its border only";
    GD_SBDDGDAO m;
    gd_init_membre_liste_bdd(&m);
    m.famille = 1;
    gd_append_membre_liste_bdd(&m);
    EXPECT_EQ(gd_nb_liste_bdd(), 1);
    bstate[BS_COLONNE_BOITES] = 1;
    EXPECT_EQ(appel_gdao(25050, 0), 0);
    EXPECT_EQ(istate[IS_FENETRE_FEUILLE], b2) << "re-laid, not opened again";
    EXPECT_EQ(gd_nb_liste_bdd(), 1);
    EXPECT_EQ(appel_gdao(25051, 0), 0);
    EXPECT_EQ(bstate[BS_COLONNE_BOITES], 1) << "the first saving is the one given back";
    EXPECT_EQ(istate[IS_FENETRE_FEUILLE], -1);
}

}  // namespace
