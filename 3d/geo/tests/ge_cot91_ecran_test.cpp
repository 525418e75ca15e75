// The stacking, alignment and merge commands under the X server: dimensions picked by clicks on
// their lines, the records and the drawing afterwards.
#include "ge_repm.h"

#include "ap_cmd.h"
#include "ba_cot.h"
#include "ba_dmo.h"
#include "gr_fon.h"
#include "io_fic.h"

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class CoteRepriseEcran : public getest::CommandScreen {
protected:
    void before_window() override
    {
        CommandScreen::before_window();
        const char* invites[] = {"|0|1073|Second dimension of the merge|", "|0|1074|Next dimension|"};
        zvtest::ajoute_messages(rep_.path() / "MSG_MESS.DAT", invites, 2);
        f_me_close();
        f_er_close();
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
    }
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.path().c_str());
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        rstate[RS_DECALAGE_COTE] = 8;
    }
    void TearDown() override
    {
        desalloue_tab_font();
        CommandScreen::TearDown();
    }
    // A horizontal dimension between new point elements, its line dist above them, drawn.
    int cote(double x1, double x2, double y, double dist)
    {
        const int a = point(x1, y, 0), b = point(x2, y, 0);
        COTATION c;
        initialise_cotation(&c);
        c.type_cote_general = 20;
        c.type_cote_specif = 1;
        c.type_cote_format = 0;
        c.typdef = 7922;
        c.nofo_exec = 420;
        c.nplan = 0;
        c.nb_triplets = 2;
        c.t0.p0 = a, c.t1.p0 = b;
        c.flag_trait = 1 | 2 | 4;
        c.offset_attache = c.offset_ligne_cote = c.offset_retrait = 0;
        c.nb_double = 2;
        c.dou[0] = dist, c.dou[1] = 0;
        c.tailfleche = 3, c.typfleche1 = c.typfleche2 = 2;
        c.justif = 0, c.dx = c.dy = 0;
        c.norme = 0, c.nb_car_ap = 0, c.flag_texte = 0;
        c.prfx[0] = c.cotnom[0] = c.sufx[0] = 0;
        c.tl1 = c.tl2 = 0;
        c.hautc = 4, c.ratiot = 1, c.anglet = 0, c.inclint = 0;
        snprintf(c.nom_font, 80, "%s", "ISO.ASC");
        c.typcadre = 0;
        int n = 0;
        EXPECT_EQ(ecrit_cote(1, &c, &n), 0);
        EXPECT_EQ(exec_cote(420, n), 0);
        e_stock(n);
        pleltgeo_c(fen_, n, 0, 0);
        settle();
        return n;
    }
    static COTATION histo(int n)
    {
        COTATION c{};
        ELT_COTATION e1, e2, e3;
        EXPECT_EQ(lit_histo_cote(n, &c, &e1, &e2, &e3), 0);
        return c;
    }
    // The first question shows no prompt of its own: the pick is made once the command runs.
    void premier_clic(double x, double y)
    {
        std::this_thread::sleep_for(600ms);
        int px, py;
        pixel_de(x, y, &px, &py);
        clique(px, py);
        std::this_thread::sleep_for(150ms);
    }
};

// Alignment: a dimension is picked on its text. The reference (text at (300, 220)), then a
// dimension whose line lies at y 290; the reference picked again is ignored; Escape ends with 0. The moved dimension has its
// line on the reference's, is drawn there, and the undo rewrites (198).
TEST_F(CoteRepriseEcran, AlignmentByClicks)
{
    const int r = cote(200, 400, 200, 20);
    const int d = cote(500, 650, 250, 40);
    const auto avant = grab(fen_);
    const int res = joue([] { return cote_alignement(414, 0); }, [&] {
        premier_clic(300, 220);
        clique_u(1074, 575, 290);
        clique_u(1074, 300, 220);
        echap(1074);
    });
    EXPECT_EQ(res, 0);
    EXPECT_NEAR(histo(d).dou[0], -30, 1e-9);
    EXPECT_NEAR(histo(r).dou[0], 20, 1e-9);
    EXPECT_EQ(nofo_dmoins, 198);
    EXPECT_NE(l_exis(d), 0);
    settle();
    const auto apres = grab(fen_);
    EXPECT_TRUE(change(avant, apres, 520, 220)) << "drawn on the reference's line";
    EXPECT_TRUE(change(avant, apres, 520, 290)) << "erased where it was";
    screenshot("dimension_alignment");
}

// Merge: A (200 to 300) and B (300 to 400) share (300, 200); A runs from 200 to 400 with its
// value 200, B goes, and the command starts again (its own code).
TEST_F(CoteRepriseEcran, MergeByClicks)
{
    const int a = cote(200, 300, 200, 20);
    const int b = cote(300, 400, 200, 20);
    const int res = joue([] { return cote_fusion(415, 0); }, [&] {
        premier_clic(250, 220);
        clique_u(1073, 350, 220);
    });
    EXPECT_EQ(res, 415);
    EXPECT_FALSE(valid_elt(b));
    const COTATION h = histo(a);
    EXPECT_NEAR(h.dou[0], 20, 1e-9);
    double fca[6], *seg, *arc, *pnt, *reel;
    unsigned char* ent;
    int ns, na, np;
    CH80* t80;
    CH20* t20;
    ASSERT_EQ(lit_fca_cote(a, fca, &ent, &ns, &seg, &na, &arc, &np, &pnt, &reel, &t80, &t20), 0);
    EXPECT_STREQ(t80[0], "200");
    EXPECT_NEAR(pnt[12], 200, 1e-9);
    EXPECT_NEAR(pnt[14], 400, 1e-9);
    EXPECT_EQ(nofo_dmoins, 198);
}

}  // namespace
