// The blank database in a real annex slot and the default structure of a sheet, its release, the
// filling of zones (paths, shared windows, templates, image placement), and the scale arithmetic
// against its inverse on random windows.
#include "gd_test.h"

#include "gd_fen29.h"
#include "gd_structure.h"
#include "ba_dem.h"

#include "gr_fen.h"

#include <random>
#include <tuple>
#include <string>
#include <vector>

namespace {

// Snapshot of the database list and the window list as text, taken by printing both under gtest's
// stdout capture. Tests compare two snapshots to prove that a refused call changed nothing. The
// captures cannot be nested.
std::string modele()
{
    testing::internal::CaptureStdout();
    gd_print_liste_bdd();
    gd_print_liste_fen();
    return testing::internal::GetCapturedStdout();
}

class SheetStructure : public gdtest::Feuille {
protected:
    void SetUp() override
    {
        Feuille::SetUp();
        // Slot 6 is sized before anything opens it; the tests below expect the blank database to
        // land there.
        affecte_maxi_bdd_annexes(6, 120, 1, 10, 1);
        istate[IS_FENETRE_FEUILLE] = -1;
    }
    void TearDown() override
    {
        // The lists outlive a test, so they are released before the base fixture is torn down;
        // otherwise the next test would start with their entries.
        gd_libere_bdd();
        Feuille::TearDown();
    }
    // A window element of the sheet's database.
    static int fenetre(int type, int zone, int ref, int cre, int slot = -1)
    {
        // The element goes into the current database, so 3 is selected first, and it stays
        // selected for the caller.
        passerelle_bdd(3);
        double a[3] = {0, 0, 0}, b[3] = {10, 10, 0};
        int n = 0;
        EXPECT_EQ(gd_ecrit_fen_gdao(1, 3600, GD_NOFO_FEN_GDAO, nullptr, zone, 0, 0, 1, 0, 0, 1, type, ref, cre, a,
                                    b, 1, 0, 0, slot, "f", &n),
                  0);
        return n;
    }
    // Returns a copy, and the result of the lookup is not checked: ind_rep must be a valid index
    // of the list.
    static GD_SBDDGDAO membre(int ind_rep)
    {
        GD_SBDDGDAO m;
        gd_trouve_membre_liste_bdd(ind_rep, &m);
        return m;
    }
    // k runs through the pages one after the other: views per page * (page - 1) + rank of the
    // view. The result is a copy, so a change must be written back with gd_put_membre_liste_zab.
    static GD_SZAB zone(int ind_typ, int k)
    {
        GD_SZAB z;
        gd_get_membre_liste_zab(&gd_entree_liste_fen(ind_typ)->fen_zab, k, &z);
        return z;
    }
};

TEST_F(SheetStructure, BlankDatabaseAndDefaultStructure)
{
    for (int i = 0; i < 3; i++)
        fenetre(2, i + 1, 0, 0);
    fenetre(5, 1, 1, 0);
    ASSERT_EQ(gd_cree_struct_fen(), 0);
    // Building opens slot 6 but must give back database 3 as the current one.
    EXPECT_EQ(indice_passerelle_bdd(), 3);
    EXPECT_TRUE(test_passerelle_bdd(6));
    const int vierge = gd_bdd_presente(0, GD_NOM_BDD_VIERGE);
    ASSERT_GE(vierge, 0);
    const GD_SBDDGDAO m = membre(vierge);
    EXPECT_EQ(m.no_bdd, 6);
    EXPECT_EQ(m.flag_gdao, 1);
    // One use per zone: three windows of type 2 and one of type 5.
    EXPECT_EQ(m.nb_util, 4);
    EXPECT_EQ(gd_nb_liste_fen_type(), 2);
    EXPECT_EQ(gd_cherche_derniere_page(), 1);
    EXPECT_EQ(gd_entree_liste_fen(0)->fen_fgx.nb_fgx, 3);
    EXPECT_EQ(gd_entree_liste_fen(1)->fen_zab.nb_zab, 1);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(zone(0, k).ind_bdd, vierge);
    // The blank database holds one text, of the current attributes.
    passerelle_bdd(6);
    int textes = 0;
    for (int n = 0; !fin_elt(n); n++)
        if (valid_elt(n) && l_type(n) == 26)
            textes++;
    EXPECT_EQ(textes, 1);
    // Release closes the slot the sheet opened and empties the list.
    passerelle_bdd(3);
    EXPECT_EQ(gd_libere_bdd(), 0);
    EXPECT_FALSE(test_passerelle_bdd(6));
    // Slot 3 was opened by the fixture and not through the list, so the release must leave it
    // open.
    EXPECT_TRUE(test_passerelle_bdd(3));
    EXPECT_EQ(gd_nb_liste_bdd(), 0);
}

TEST_F(SheetStructure, NoFreeSlotBuildsNothing)
{
    fenetre(2, 1, 0, 0);
    // Every annex slot the sheet may take is open already.
    auto elements = [](int s) {
        // Counts the valid elements of slot s, then returns to database 3, which the build needs
        // as the current one.
        passerelle_bdd(s);
        int n = 0;
        for (int e = 0; !fin_elt(e); e++)
            n += valid_elt(e);
        passerelle_bdd(3);
        return n;
    };
    std::vector<int> avant_slots;
    for (int s = 6; s < NB_BDD; s++) {
        affecte_maxi_bdd_annexes(s, 20, 1, 2, 1);
        ouvre_multi_bdd_annexe(s);
        // The count is taken right after opening, so the later check does not assume that a new
        // slot is empty.
        avant_slots.push_back(elements(s));
    }
    const std::string avant = modele();
    EXPECT_EQ(gd_cree_struct_fen(), 1);
    EXPECT_EQ(modele(), avant);
    for (int s = 6; s < NB_BDD; s++) {
        EXPECT_TRUE(test_passerelle_bdd(s)) << s;
        EXPECT_EQ(elements(s), avant_slots[size_t(s - 6)]) << s << ": no blank text written";
        // These slots were opened by the test itself, so it closes them itself.
        ferme_multi_bdd_annexe(s);
    }
}

TEST_F(SheetStructure, WindowOfAGraphicWindow)
{
    const int a = fenetre(2, 1, 0, 0, 0), b = fenetre(2, 2, 0, 0, 1);
    gd_init_tab_ind_fen();
    int s = -1;
    // Entries are handed out in order: graphic window 4 takes entry 0 and window 9 entry 1, the
    // values stored in a and b. That link is what gd_cherche_fen_bdd follows.
    gd_trouve_indfen_libre(4, &s);
    gd_trouve_indfen_libre(9, &s);
    EXPECT_EQ(gd_cherche_fen_bdd(4), a);
    EXPECT_EQ(gd_cherche_fen_bdd(9), b);
    EXPECT_EQ(gd_cherche_fen_bdd(5), -1);
    // Only a is closed; b still holds entry 1, yet it can no longer be reached because a comes
    // first.
    gd_ecrit_indfen_fgx_gdao(a, -1);
    EXPECT_EQ(gd_cherche_fen_bdd(9), -1) << "the walk stops at a closed window";
    // Database 0 is made current while window 2 is tied to database 3, so the call has to come
    // back to 0 by itself.
    passerelle_bdd(0);
    const double r9 = rstate[RS_COEF_UNITE];
    bd[2] = 3;
    gd_get_rstate9(2);
    EXPECT_EQ(indice_passerelle_bdd(), 0);
    EXPECT_EQ(rstate[RS_COEF_UNITE], r9);
}

TEST_F(SheetStructure, FillingPathsAndSharedWindows)
{
    GD_SBDDGDAO m;
    for (int i = 0; i < 3; i++) {
        gd_init_membre_liste_bdd(&m);
        m.no_bdd = int16_t(10 + i);
        gd_append_membre_liste_bdd(&m);
    }
    // Type 3: zones 1 to 4; type 7: three views of zone 1 reference 1 and one of reference 2.
    for (int z = 1; z <= 4; z++)
        gd_cree_sfen_default(3, z, 0, 0, -1, 0);
    for (int c = 0; c < 3; c++)
        gd_cree_sfen_default(7, 1, 1, c, -1, 0);
    gd_cree_sfen_default(7, 1, 2, 0, -1, 0);
    gd_cree_page_supp(0);
    // The type 3 paths fit 11 + zone + (page - 1) * (highest zone + 1): zone 2 gives 13 on page 1
    // and 13 + 5 = 18 on page 2. Type 7 gets 10 on both pages.
    const struct {
        int page, type, zone, ref, cre, chemin, remplies;
    } cas[] = {{1, 3, 2, 0, 0, 13, 1}, {2, 3, 2, 0, 0, 18, 1}, {1, 7, 1, 1, 1, 10, 3}, {2, 7, 1, 2, 0, 10, 1}};
    for (const auto& c : cas) {
        int nb = 0;
        ASSERT_EQ(gd_maj_liste_fen(c.page, c.type, c.zone, c.ref, c.cre, 1, 1, &nb), 0);
        EXPECT_EQ(nb, c.remplies);
        int bdd = -1;
        gd_trouve_bdd2(c.type, c.page, c.zone, c.ref, c.cre, &bdd);
        EXPECT_EQ(bdd, 1);
        const int i = gd_fen_presente(c.type);
        int k = 0;
        GD_SFGX v;
        gd_trouve_fen(i, c.zone, c.ref, c.cre, &k, &v);
        // For type 7, page 2, reference 2: 4 views * 1 + rank 3 = index 7.
        const GD_SZAB z = zone(i, gd_entree_liste_fen(i)->fen_fgx.nb_fgx * (c.page - 1) + k);
        EXPECT_EQ(z.att_fen.nt, c.chemin) << c.type << " " << c.page;
        EXPECT_EQ(z.att_fen.gl, c.type == 3 ? 0 : 1);
        EXPECT_EQ(z.att_fen.cl, 1);
    }
    // Eight views on two pages make 16 zones, all starting on database 0. The four fillings move 1
    // + 1 + 3 + 1 = 6 of those uses to database 1.
    EXPECT_EQ(membre(1).nb_util, 6);
    EXPECT_EQ(membre(0).nb_util, 16 - 6);
    // The other windows of reference 1 on page 1 took the template of the first.
    const int i7 = gd_fen_presente(7);
    EXPECT_EQ(zone(i7, 0).ind_bdd, 1);
    EXPECT_EQ(zone(i7, 2).ind_bdd, 1);
    // View 3 is reference 2, filled on page 2 only, so on page 1 it keeps its first database.
    EXPECT_EQ(zone(i7, 3).ind_bdd, 0);
    // A database already shown elsewhere gives its attributes (then flags, plane, path).
    GD_FEN_TYP* t3 = gd_entree_liste_fen(gd_fen_presente(3));
    GD_SZAB z = zone(0, 1);
    z.ind_bdd = 2;
    z.att_fen.nc = 77;
    // Written straight into the list, this zone of type 3 now shows database 2, and the filling of
    // a type 7 window below must find its attributes there.
    gd_put_membre_liste_zab(&t3->fen_zab, 1, &z);
    int nb = 0;
    ASSERT_EQ(gd_maj_liste_fen(2, 7, 1, 2, 0, 2, 1, &nb), 0);
    EXPECT_EQ(zone(i7, 7).att_fen.nc, 77);
    // Absent windows and pages.
    for (auto [page, type, zone_] : {std::tuple{3, 3, 1}, {1, 9, 1}, {1, 3, 6}}) {
        const std::string avant = modele();
        nb = 0;
        EXPECT_EQ(gd_maj_liste_fen(page, type, zone_, 0, 0, 2, 1, &nb), 1);
        EXPECT_EQ(nb, 0);
        EXPECT_EQ(modele(), avant);
    }
}

// A type-3 window whose path would pass 254 is not filled: the zone and the uses stay.
TEST_F(SheetStructure, PathPast254IsNotFilled)
{
    GD_SBDDGDAO m;
    gd_init_membre_liste_bdd(&m);
    gd_append_membre_liste_bdd(&m);
    gd_init_membre_liste_bdd(&m);
    gd_append_membre_liste_bdd(&m);
    gd_cree_sfen_default(3, 200, 0, 0, -1, 0);
    gd_cree_page_supp(0);
    int nb = 0;
    ASSERT_EQ(gd_maj_liste_fen(1, 3, 200, 0, 0, 1, 1, &nb), 0) << "path 211";
    EXPECT_EQ(zone(0, 0).att_fen.nt, 211);
    const std::string avant = modele();
    nb = 0;
    // With 200 as the highest zone, page 2 adds 201 to the path: 211 + 201 = 412.
    EXPECT_EQ(gd_maj_liste_fen(2, 3, 200, 0, 0, 1, 1, &nb), 1) << "path 412";
    EXPECT_EQ(nb, 0);
    EXPECT_EQ(modele(), avant);
}

TEST_F(SheetStructure, ImagePlacementAndAttributesAcrossPages)
{
    GD_SBDDGDAO m;
    for (int i = 0; i < 2; i++) {
        gd_init_membre_liste_bdd(&m);
        gd_append_membre_liste_bdd(&m);
    }
    gd_cree_sfen_default(13, 1, 0, 0, -1, 0);
    gd_cree_sfen_default(2, 1, 0, 0, -1, 0);
    gd_cree_sfen_default(2, 2, 0, 0, -1, 0);
    gd_cree_page_supp(0);
    gd_cree_page_supp(0);
    int ima = -1;
    // Here the type comes before the page, the reverse of gd_maj_liste_fen.
    EXPECT_EQ(gd_get_att_ima_cadre(13, 1, 1, 0, 0, &ima), 0);
    EXPECT_EQ(ima, 1);
    EXPECT_EQ(gd_put_att_ima_cadre(13, 2, 1, 0, 0, 0), 0);
    EXPECT_EQ(gd_get_att_ima_cadre(13, 2, 1, 0, 0, &ima), 0);
    EXPECT_EQ(ima, 0);
    // The preset 5 shows that a failed read still writes 0; page 4 does not exist, as there are
    // three.
    ima = 5;
    EXPECT_EQ(gd_get_att_ima_cadre(13, 4, 1, 0, 0, &ima), 1);
    EXPECT_EQ(ima, 0);
    EXPECT_EQ(gd_get_att_ima_cadre(12, 1, 1, 0, 0, &ima), 1);
    // Type 2: page 2 spreads its attributes to the pages that show the same database.
    const int i2 = gd_fen_presente(2);
    int nb = 0;
    // Page 3 now shows database 1 in its second view, index 2 * 2 + 1 = 5, so that zone must be
    // left out of the copy.
    gd_maj_liste_fen(3, 2, 2, 0, 0, 1, 1, &nb);
    GD_FEN_TYP* t = gd_entree_liste_fen(i2);
    // Indices 2 and 3 are the two views of page 2, which receive 42 and 43.
    for (int k : {2, 3}) {
        GD_SZAB z = zone(i2, k);
        z.att_fen.nc = 40 + k;
        gd_put_membre_liste_zab(&t->fen_zab, k, &z);
    }
    gd_copie_attrib_fenetre_piece(2);
    EXPECT_EQ(zone(i2, 0).att_fen.nc, 42) << "page 1, view 1: same database";
    EXPECT_EQ(zone(i2, 4).att_fen.nc, 42);
    EXPECT_EQ(zone(i2, 1).att_fen.nc, 43);
    EXPECT_EQ(zone(i2, 5).ind_bdd, 1);
    EXPECT_EQ(zone(i2, 5).att_fen.nc, 255) << "page 3 shows another database there";
    // With no type 2 left, the copy must do nothing.
    gd_delete_membre_liste_fen(i2);
    const std::string avant = modele();
    gd_copie_attrib_fenetre_piece(1);
    EXPECT_EQ(modele(), avant);
}

// The scale of an extent and the extent of that scale on random windows: the extent has the
// same length in the chosen direction, centred on the window's present extent and keeping its
// proportions.
TEST_F(SheetStructure, ScaleArithmeticAgainstItsInverse)
{
    // The fixed seed replays the same 500 windows on each run, so a failure can be reproduced.
    std::mt19937 alea(1302);
    std::uniform_int_distribution<int> pixels(20, 900);
    std::uniform_real_distribution<double> u(-500, 500), l(1, 800);
    istate[IS_FENETRE_FEUILLE] = 1;
    bd[1] = bd[2] = 3;
    for (int essai = 0; essai < 500; essai++) {
        for (int w : {1, 2}) {
            // With the left and bottom edges at 0, the right and top edges are directly the width
            // and height used below.
            put_xfen_g(w, 0);
            put_yfen_b(w, 0);
            put_xfen_d(w, pixels(alea));
            put_yfen_h(w, pixels(alea));
        }
        rstate[RS_HAUTEUR_PAPIER] = l(alea);
        rstate[RS_LARGEUR_PAPIER] = l(alea);
        const double x1 = u(alea), y1 = u(alea), x2 = x1 + l(alea), y2 = y1 + l(alea);
        put_xut_min(2, x1), put_xut_max(2, x2), put_yut_min(2, y1), put_yut_max(2, y2);
        const double a = u(alea), b = a + l(alea), c = u(alea), d = c + l(alea);
        double e = -1;
        // The two functions report success in opposite ways: minmax2echelle returns 1,
        // echelle2minmax returns 0.
        ASSERT_EQ(minmax2echelle(2, a, b, c, d, &e), 1);
        // The longer side of the window chooses the direction; a square window counts as
        // horizontal.
        const bool vertical = get_yfen_h(2) > get_xfen_d(2);
        const double P = vertical ? rstate[RS_HAUTEUR_PAPIER] : rstate[RS_LARGEUR_PAPIER];
        const double dB = vertical ? get_yfen_h(1) : get_xfen_d(1), dF = vertical ? get_yfen_h(2) : get_xfen_d(2);
        // Paper length of the window over the user length shown.
        EXPECT_NEAR(e, P * dF / dB / (vertical ? d - c : b - a), 1e-9 * e);
        double xa, xb, ya, yb;
        ASSERT_EQ(echelle2minmax(2, e, &xa, &xb, &ya, &yb), 0);
        EXPECT_NEAR(vertical ? yb - ya : xb - xa, vertical ? d - c : b - a, 1e-7);
        EXPECT_NEAR(xa + xb, x1 + x2, 1e-7);
        EXPECT_NEAR(ya + yb, y1 + y2, 1e-7);
        // Proportions are compared by cross products, which needs no division, with a tolerance
        // relative to their size.
        EXPECT_NEAR((xb - xa) * (y2 - y1), (yb - ya) * (x2 - x1), 1e-6 * (xb - xa) * (y2 - y1));
    }
    // No scale from an empty direction, no extent from a scale of 0.
    put_xfen_d(2, 400), put_yfen_h(2, 100);
    double e = 7;
    EXPECT_EQ(minmax2echelle(2, 3, 3, 0, 10, &e), 0);
    EXPECT_EQ(e, 7);
    put_xfen_d(2, 100), put_yfen_h(2, 400);
    EXPECT_EQ(minmax2echelle(2, 0, 10, 5, 5, &e), 0);
    double xa = 1, xb = 2, ya = 3, yb = 4;
    EXPECT_EQ(echelle2minmax(2, 0, &xa, &xb, &ya, &yb), 1);
    EXPECT_EQ(std::vector<double>({xa, xb, ya, yb}), (std::vector<double>{1, 2, 3, 4}));
    // A sheet window of no size would be a zero divisor in the scale. Both functions refuse it,
    // even with a valid extent or a scale of 2.
    put_xfen_d(1, 0), put_yfen_h(1, 0);
    EXPECT_EQ(minmax2echelle(2, 0, 10, 0, 10, &e), 0);
    EXPECT_EQ(echelle2minmax(2, 2, &xa, &xb, &ya, &yb), 1);
}

}  // namespace
