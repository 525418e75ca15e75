// View windows of a sheet on a real X server: opened over the base window where the frames lie
// (read back from the server), refused when too small or outside, their zoom remembered, a
// page's zones applied to them and read back, and closed again.
#include "gd_test.h"

#include "gd_fen29.h"
#include "gd_fenetres.h"
#include "gd_structure.h"

#include "ba_ini.h"
#include "ba_zom.h"
#include "gr_fen.h"
#include "x11_xt.h"

#include <X11/Xutil.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Every field of a record, padding left out.
std::vector<double> champs(const GD_ATT_FEN_GDAO& a)
{
    std::vector<double> v = {double(a.gl), double(a.gi), double(a.di), double(a.cl), double(a.ax), double(a.bc),
                             double(a.bn), double(a.bp), double(a.ba), double(a.bt), double(a.bf), double(a.nc),
                             double(a.nn), double(a.np), double(a.nt), double(a.tp), a.al, a.ec, a.cf0, a.cf1,
                             a.xmin, a.xmax, a.ymin, a.ymax, a.echelle, double(a.ima_cadre)};
    v.insert(v.end(), a.ma, a.ma + 12);
    for (const uint32_t* e : {a.cv, a.fc, a.cn, a.fn, a.tv, a.ft, a.pv, a.fp})
        v.insert(v.end(), e, e + 8);
    return v;
}

class SheetWindows : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        gdtest::ouvre_bases(dir_);
        if (HasFatalFailure())
            return;
        for (int k = -7; k <= 17; k++)
            ordfen[k] = k;
        istate[IS_NB_FENETRES] = 0;
        istate[IS_MODE_FENETRE_UNIQUE] = 1;  // closing a window redraws nothing beneath
        bstate[BS_GD_OUVERTURE_FENETRE] = 1;
        base_ = open_fenetre(100, 900, 150, 750);
        ASSERT_GT(base_, 0);
        istate[IS_FENETRE_FEUILLE] = base_;
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = base_;
        pixel_units(base_);
        affecte_maxi_bdd_annexes(6, 120, 1, 10, 1);
        for (int w = 0; w < NB_FENETRES_STATE; w++)
            memozi[w][0] = 1, memozi[w][1] = 0;
        settle();
    }
    void TearDown() override
    {
        gd_libere_bdd();
        istate[IS_FENETRE_FEUILLE] = -1;
        gdtest::ferme_bases();
        Graphics::TearDown();
    }
    // A window element whose frame spans those base-window pixels.
    int fenetre(int type, double x1, double y1, double x2, double y2, int zone = 1)
    {
        passerelle_bdd(3);
        double a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
        int n = 0;
        EXPECT_EQ(gd_ecrit_fen_gdao(1, 3600, GD_NOFO_FEN_GDAO, nullptr, zone, 0, 0, 1, 0, 0, 1, type, 0, 0, a, b, 1,
                                    0, 0, -1, "f", &n),
                  0);
        EXPECT_EQ(gd_exec_fen_gdao(GD_NOFO_FEN_GDAO, n), 0);
        return n;
    }
    zvtest::TempDir dir_;
    int base_ = 0;
};

TEST_F(SheetWindows, ViewWindowsOpenWhereTheirFramesLie)
{
    const int e1 = fenetre(2, 20, 30, 320, 230), e2 = fenetre(3, 400, 300, 700, 550);
    gd_init_tab_ind_fen();
    ASSERT_EQ(gd_cree_fen_graphique(), 0);
    int s1 = -1, s2 = -1, w1 = 0, w2 = 0;
    gd_lit_indfen_fgx_gdao(e1, &s1);
    gd_lit_indfen_fgx_gdao(e2, &s2);
    EXPECT_EQ(s1, 0);
    EXPECT_EQ(s2, 1);
    gd_trouve_nofen_fgx_gdao(s1, &w1);
    gd_trouve_nofen_fgx_gdao(s2, &w2);
    ASSERT_GT(w1, 0);
    ASSERT_GT(w2, 0);
    EXPECT_EQ(istate[IS_NB_FENETRES], 3);
    EXPECT_EQ(ordfen[1], w2) << "the last window opened is in front";
    EXPECT_EQ(ordfen[2], w1);
    EXPECT_EQ(ordfen[3], base_);
    EXPECT_EQ(recup_type_fenetre(w1), 1);
    EXPECT_TRUE(gd_is_fenetre_presente(w1));
    // Each shell lies over the base window at its frame's pixels.
    int bx = 0, by = 0;
    grx_recup_position_fenetre(get_nofen_systeme(base_), &bx, &by);
    const struct {
        int w;
        int x1, x2, y1, y2;
    } attendus[] = {{w1, 20, 320, 30, 230}, {w2, 400, 700, 300, 550}};
    // The window layer places every shell by the same offset from its rectangle: the offset from
    // the base window's position plus the frame is the same for both, the sizes are the frames'.
    std::vector<std::array<int, 2>> decalages;
    for (const auto& a : attendus) {
        const std::array<int, 4> r = geometrie(a.w);
        EXPECT_EQ(r[1] - r[0], a.x2 - a.x1) << a.w;
        EXPECT_EQ(r[3] - r[2], a.y2 - a.y1) << a.w;
        decalages.push_back({r[0] - (bx + a.x1), r[2] - (by + a.y1)});
    }
    EXPECT_EQ(decalages[0], decalages[1]);
    // The element of each graphic window.
    EXPECT_EQ(gd_cherche_fen_bdd(w2), e2);
    screenshot("gd_fenetres");
    // Closing: every element has no window again.
    ASSERT_EQ(gd_detruit_fen_graphique(), 0);
    settle();
    gd_lit_indfen_fgx_gdao(e1, &s1);
    EXPECT_EQ(s1, -1);
    EXPECT_FALSE(gd_is_fenetre_presente(w1));
    EXPECT_EQ(istate[IS_NB_FENETRES], 1);
    EXPECT_EQ(ordfen[1], base_);
}

TEST_F(SheetWindows, FramesThatCannotBecomeWindows)
{
    const struct {
        double x1, y1, x2, y2;
        int visu, attendu;
    } cas[] = {{10, 10, 15, 15, 1, 1},    {10, 10, 14, 60, 1, 0},  {10, 10, 60, 14, 1, 0},
               {-1, 10, 60, 60, 1, 0},    {10, 10, 60, 60, 0, 0},  {700, 500, 900, 700, 1, 0}};
    for (const auto& c : cas) {
        double f[9] = {c.x1, c.y1, 0, c.x2, c.y2, 0, c.x2, c.y1, 0}, r[9];
        EXPECT_EQ(gd_test_ouverture_fenetre(c.visu, f, r), c.attendu) << c.x1 << " " << c.x2 << " " << c.y2;
        if (c.attendu == 0) {
            EXPECT_EQ(r[0], get_xfen_g(base_) + 1);
            EXPECT_EQ(r[4], get_yfen_b(base_) + 9);
        }
    }
    double f[9] = {10, 10, 0, 60, 60, 0, 60, 10, 0}, r[9];
    istate[IS_NB_FENETRES] = 16;
    EXPECT_EQ(gd_test_ouverture_fenetre(1, f, r), 2);
    // Sixteen windows open: the sheet's message, and no window.
    ASSERT_TRUE(ouvre_messages(zvtest::data_file("msg").string()));
    int active = 7, no_fen = 7, largeur = 0;
    joue_avec([&] { gd_ouvre_fenetre_gdao(2, f, 0, 0, 0, 0, &active, &no_fen); },
              [&] { largeur = ferme_fenetre_erreur(); });
    EXPECT_EQ(active, 0);
    EXPECT_EQ(no_fen, 0);
    EXPECT_GT(largeur, 0) << "the error window of message 9 of group 9";
    istate[IS_NB_FENETRES] = 1;
    // With opening switched off no window comes and the element keeps no slot.
    bstate[BS_GD_OUVERTURE_FENETRE] = 0;
    const int e = fenetre(2, 20, 30, 320, 230);
    gd_init_tab_ind_fen();
    gd_cree_fen_graphique();
    int s = 0;
    gd_lit_indfen_fgx_gdao(e, &s);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(istate[IS_NB_FENETRES], 1);
    double xa, xb, ya, yb, ech = 0;
    gd_lit_zoom_fenetre_gdao(0, &xa, &xb, &ya, &yb, &ech);
    EXPECT_EQ(std::vector<double>({xa, xb, ya, yb, ech}), (std::vector<double>{rstate[RS_ZONE_XMIN], rstate[RS_ZONE_XMAX], rstate[RS_ZONE_YMIN],
                                                                                rstate[RS_ZONE_YMAX], 1.0}));
}

// The zoom of a view window is its extent, widened to its proportions, and memorised.
TEST_F(SheetWindows, ZoomIsRemembered)
{
    fenetre(2, 20, 30, 320, 230);
    gd_init_tab_ind_fen();
    gd_cree_fen_graphique();
    int w = 0;
    gd_trouve_nofen_fgx_gdao(0, &w);
    ASSERT_GT(w, 0);
    const int avant = get_fenetre();
    gd_ecrit_zoom_fenetre_gdao(w, -100, 100, -50, 50);
    EXPECT_EQ(get_fenetre(), avant);
    double xa, xb, ya, yb, ech = 42;
    gd_lit_zoom_fenetre_gdao(w, &xa, &xb, &ya, &yb, &ech);
    EXPECT_EQ(ech, 42);
    EXPECT_LE(xa, -100 + 1e-9);
    EXPECT_GE(xb, 100 - 1e-9);
    EXPECT_LE(ya, -50 + 1e-9);
    EXPECT_GE(yb, 50 - 1e-9);
    EXPECT_TRUE(std::fabs(xa + 100) < 1e-9 || std::fabs(ya + 50) < 1e-9) << "one axis is kept";
    // The memory's newest extent is the window's.
    bool trouve = false;
    for (int i = 0; i < 6; i++)
        trouve = trouve || (memozr[w][i] == xa && memozr[w][6 + i] == xb && memozr[w][12 + i] == ya &&
                            memozr[w][18 + i] == yb);
    EXPECT_TRUE(trouve);
}

// A sheet of two view windows on two pages: each page's zones go into the windows and come back
// from them equal; the window's database follows the zone's.
TEST_F(SheetWindows, PageZonesAppliedAndReadBack)
{
    // Type 5: no window type spreads its attributes to the other pages.
    const int e1 = fenetre(5, 20, 30, 320, 230, 1), e2 = fenetre(5, 400, 300, 700, 550, 2);
    rstate[RS_HAUTEUR_PAPIER] = 297, rstate[RS_LARGEUR_PAPIER] = 420;
    // Millimetres in the sheet and in the blank database.
    for (int b : {3, 6})
        coef_bdd_uni_gen[b] = 1, tolc_bdd_uni_gen[b] = 0.0001;
    gd_init_tab_ind_fen();
    gd_cree_fen_graphique();
    ASSERT_EQ(gd_cree_struct_fen(), 0);
    gd_cree_page_supp(gd_bdd_presente(0, GD_NOM_BDD_VIERGE));
    int w[2];
    for (int k = 0; k < 2; k++)
        gd_trouve_nofen_fgx_gdao(k, &w[k]);
    (void)e1, (void)e2;
    // Distinct attributes per window and page, at the windows' own proportions.
    GD_FEN_TYP* t = gd_entree_liste_fen(0);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->fen_zab.nb_zab, 4);
    std::vector<GD_SZAB> zones(4);
    for (int k = 0; k < 4; k++) {
        gd_get_membre_liste_zab(&t->fen_zab, k, &zones[k]);
        GD_ATT_FEN_GDAO& a = zones[k].att_fen;
        a.nc = 10 + k, a.np = 1, a.gi = 1, a.bc = uint8_t(k % 2);
        char ch[256];
        for (int i = 0; i < 255; i++)
            ch[i] = (i * (k + 3)) % 7 < 3 ? '1' : '0';
        gd_chaine_long(255, ch, a.cv);
        gd_chaine_long(128, ch, a.pv);
        const int wk = w[k % 2];
        const double l = get_xfen_d(wk) - get_xfen_g(wk), h = get_yfen_h(wk) - get_yfen_b(wk);
        const double s = 0.5 + k;
        a.xmin = 10 + k, a.xmax = 10 + k + s * l, a.ymin = 20 + k, a.ymax = 20 + k + s * h;
        gd_put_membre_liste_zab(&t->fen_zab, k, &zones[k]);
    }
    GD_SBDDGDAO m;
    gd_trouve_membre_liste_bdd(gd_bdd_presente(0, GD_NOM_BDD_VIERGE), &m);
    for (int page : {1, 2}) {
        ASSERT_EQ(gd_affecte_fenetre_remplie(page), 0);
        for (int k = 0; k < 2; k++) {
            const GD_ATT_FEN_GDAO& a = zones[2 * (page - 1) + k].att_fen;
            EXPECT_EQ(nc[w[k]], a.nc);
            EXPECT_EQ(bc[w[k]], a.bc);
            EXPECT_EQ(bd[w[k]], m.no_bdd);
            uint32_t v[8];
            gd_chaine_long(255, cv[w[k]], v);
            EXPECT_EQ(std::vector<uint32_t>(v, v + 8), std::vector<uint32_t>(a.cv, a.cv + 8));
            // The extent is set through setscale: it holds the zone's, widened on one axis.
            EXPECT_LE(get_xut_min(w[k]), a.xmin + 1e-9);
            EXPECT_GE(get_xut_max(w[k]), a.xmax - 1e-9);
            EXPECT_LE(get_yut_min(w[k]), a.ymin + 1e-9);
            EXPECT_GE(get_yut_max(w[k]), a.ymax - 1e-9);
            EXPECT_LT(std::min(std::fabs(get_xut_max(w[k]) - a.xmax), std::fabs(get_yut_max(w[k]) - a.ymax)), 1e-9);
        }
        // Read back into the zones: what was applied, with the scale of the extent.
        ASSERT_EQ(gd_recup_attrib_fenetre(page), 0);
        for (int k = 0; k < 2; k++) {
            GD_SZAB lu;
            gd_get_membre_liste_zab(&t->fen_zab, 2 * (page - 1) + k, &lu);
            GD_ATT_FEN_GDAO a = zones[2 * (page - 1) + k].att_fen, b = lu.att_fen;
            EXPECT_GT(b.echelle, 0);
            for (double* d : {&a.xmin, &a.xmax, &a.ymin, &a.ymax, &a.echelle, &b.xmin, &b.xmax, &b.ymin, &b.ymax,
                              &b.echelle})
                *d = 0;
            EXPECT_EQ(champs(a), champs(b)) << page << " " << k;
            EXPECT_EQ(lu.ind_bdd, zones[2 * (page - 1) + k].ind_bdd);
        }
    }
    // A zone whose database is in no list shows the blank database, never slot -1.
    GD_SZAB z;
    gd_get_membre_liste_zab(&t->fen_zab, 0, &z);
    z.ind_bdd = 99;
    gd_put_membre_liste_zab(&t->fen_zab, 0, &z);
    bd[w[0]] = 0;
    gd_put_attrib_fenetre(1);
    EXPECT_EQ(bd[w[0]], m.no_bdd);
    EXPECT_EQ(gd_put_attrib_fenetre(3), 1);
}

}  // namespace
