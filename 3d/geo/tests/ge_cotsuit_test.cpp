// One piece holding a diameter, an angular, an axial and a profile dimension: the circle, a line,
// the point and the profile changed, the piece re-executed (9002) as a whole, and every
// dimension shows the new measure and stands on the new geometry.
#include "ge_screen.h"
#include "ge_cotcmd.h"
#include "ge_cotcon.h"
#include "ge_cycles.h"

#include "gr_fon.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using getest::DessinCote;
using getest::lit_dessin_cote;

class CotesSuivent : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.path().c_str());
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
    }
    void TearDown() override
    {
        desalloue_tab_font();
        Screen::TearDown();
    }
    static TRIPLET ref(int p)
    {
        TRIPLET t;
        init_triplet(&t);
        t.p0 = p;
        return t;
    }
    // A record of the kind: text 2 high, no decimals, every line drawn, nothing offset.
    static COTATION record(int kind, int typdef, int code)
    {
        COTATION c;
        initialise_cotation(&c);
        c.type_cote_general = kind;
        c.type_cote_specif = c.type_cote_format = 0;
        c.typdef = typdef;
        c.nofo_exec = code;
        c.nplan = 0;
        c.hautc = 2, c.ratiot = 1, c.anglet = c.inclint = 0;
        c.nb_car_ap = 0, c.norme = 0, c.flag_texte = 0, c.justif = 0, c.typcadre = 0;
        c.typfleche1 = c.typfleche2 = 2, c.tailfleche = 3, c.altitude = 0;
        c.flag_trait = 1 | 2 | 4;
        c.offset_attache = c.offset_ligne_cote = c.offset_retrait = 0;
        c.tl1 = c.tl2 = 0;
        c.prfx[0] = c.cotnom[0] = c.sufx[0] = 0;
        snprintf(c.nom_font, sizeof c.nom_font, "%s", "ISO.ASC");
        c.dx = c.dy = 0;
        return c;
    }
    static int stocke(COTATION& c)
    {
        int n = 0;
        EXPECT_EQ(ecrit_cote(1, &c, &n), 0);
        EXPECT_EQ(exec_cote(c.nofo_exec, n), 0);
        e_stock(n);
        return n;
    }
    static void deplace(int e, std::vector<double> f)
    {
        e_tabfca(1, int32_t(f.size()), f.data(), e);
    }
};

TEST_F(CotesSuivent, EveryKindFollowsItsChangedElementsThroughTheWholePiece)
{
    const int cercle = element(6, {120, 100, 0, 120, 100, 0, 100, 100, 0});
    const int a = segment(200, 100, 0, 400, 100, 0), b = segment(200, 100, 0, 200, 300, 0);
    const int p = point(300, 160, 0);
    std::vector<int> carre = {segment(500, 100, 0, 540, 100, 0), segment(540, 100, 0, 540, 140, 0),
                              segment(540, 140, 0, 500, 140, 0), segment(500, 140, 0, 500, 100, 0)};
    getest::chaine_profil(carre);

    COTATION d = record(21, 7910, 491);
    d.nb_triplets = 1;
    d.t0 = ref(cercle);
    const int nd = stocke(d);
    COTATION g = record(22, 8033, 499);
    g.nb_triplets = 2;
    g.t0 = ref(a), g.t1 = ref(b);
    g.dou[0] = M_PI / 4, g.dou[1] = 50;
    g.nb_modif = 2, g.mod0 = 1, g.mod1 = -1;
    const int ng = stocke(g);
    COTATION x = record(23, 8902, 416);
    x.nb_triplets = 2;
    x.t0 = ref(a), x.t1 = ref(p);
    x.dou[0] = 20;
    const int nx = stocke(x);
    COTATION f = record(24, 9000, 431);
    f.nb_triplets = 2;
    f.t0 = ref(carre[0]);
    f.t0.p1 = carre.back();  // the profile as its input gives it: first and last element
    init_triplet(&f.t1);  // the free position: no element
    f.t1.pt[0] = 520, f.t1.pt[1] = 60;
    f.flag_trait = 0;
    f.dou[0] = 520, f.dou[1] = 60;
    const int nf = stocke(f);

    EXPECT_EQ(lit_dessin_cote(nd).texte, "40");
    EXPECT_EQ(lit_dessin_cote(ng).texte, "90");
    EXPECT_EQ(lit_dessin_cote(nx).texte, "120");
    EXPECT_EQ(lit_dessin_cote(nf).texte, "160");

    // A larger circle elsewhere, the second line turned to 60 degrees, the point farther from the
    // axis, the square stretched into a rectangle.
    deplace(cercle, {140, 90, 0, 140, 90, 0, 110, 90, 0});
    deplace(b, {200, 100, 0, 200 + 100, 100 + 100 * std::sqrt(3.0), 0});
    deplace(p, {300, 190, 0});
    deplace(carre[0], {500, 100, 0, 560, 100, 0});
    deplace(carre[1], {560, 100, 0, 560, 140, 0});
    deplace(carre[2], {560, 140, 0, 500, 140, 0});
    ASSERT_EQ(getest::reexecute(fen_, cercle, nf), 0);

    const DessinCote dd = lit_dessin_cote(nd), dg = lit_dessin_cote(ng), dx = lit_dessin_cote(nx),
                     df = lit_dessin_cote(nf);
    EXPECT_EQ(dd.texte, "60");
    EXPECT_EQ(dg.texte, "60");
    EXPECT_EQ(dx.texte, "180");
    EXPECT_EQ(df.texte, "200");
    for (const DessinCote* k : {&dd, &dg, &dx, &df}) {
        EXPECT_EQ(k->r, 0);
        ASSERT_GE(k->pnt.size(), 16u);
    }
    // The diameter's arrows on the new circle, across its centre.
    EXPECT_NEAR(std::hypot(dd.pnt[12] - 110, dd.pnt[13] - 90), 30, 1e-9);
    EXPECT_NEAR(std::hypot(dd.pnt[14] - 110, dd.pnt[15] - 90), 30, 1e-9);
    EXPECT_NEAR(dd.pnt[12] + dd.pnt[14], 220, 1e-9);
    // The angle's arrows at its radius on the two rays: the end on the turned line.
    EXPECT_NEAR(dg.pnt[12], 200 + 50 * 0.5, 1e-6);
    EXPECT_NEAR(dg.pnt[13], 100 + 50 * std::sqrt(3.0) / 2, 1e-6);
    EXPECT_NEAR(dg.pnt[14], 250, 1e-6);
    EXPECT_NEAR(dg.pnt[15], 100, 1e-6);
    // The axial line from the axis up to the moved point.
    EXPECT_NEAR(dx.pnt[12], 280, 1e-5);
    EXPECT_NEAR(dx.pnt[13], 100, 1e-5);
    EXPECT_NEAR(dx.pnt[14], 280, 1e-5);
    EXPECT_NEAR(dx.pnt[15], 190, 1e-5);
    for (int n : {nd, ng, nx, nf}) EXPECT_NE(l_exis(n), 0) << n;
}

}  // namespace
