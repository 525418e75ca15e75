// The automatic dimensioning of blocks and openings, run on a placement given to the dialogue
// record: the corners of the plan each once, the side facing the row, the axis of an opening;
// and the row drawn where it lies.
#include "ge_fca.h"

#include <cmath>

#include "ba_cot.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_olg.h"
#include "ge_cotaut.h"

namespace {

using getest::boite;
using getest::ecrit_bloc_essai;

class CoteAutoBlocs : public getest::Ecran {
protected:
    void SetUp() override
    {
        Ecran::SetUp();
        if (HasFatalFailure()) return;
        rstate[RS_DECALAGE_TEXTE_COTE] = 0;
        istate[IS_JUSTIFICATION_COTE] = 0;
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        rstate[RS_HAUTEUR_TEXTE_COTE] = 4, rstate[RS_RAPPORT_TEXTE_COTE] = 1;
        bstate[BS_COTE_TRAIT_BIT1] = bstate[BS_COTE_TRAIT_BIT2] = 1;
        bstate[BS_COTE_TRAIT_BIT4] = bstate[BS_COTE_TRAIT_BIT8] = bstate[BS_COTE_TRAIT_BIT16] = 0;
        istate[IS_CAS_COTE_REFERENCE] = 0;
        bstate[BS_POSE_COTE] = 0, bstate[BS_TYPE_ORIGINE_COTE] = 0;
        rstate[RS_TOLERANCE_COTE] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_COULEUR] = 3;  // drawing colour of new elements
        zoom(fen_, 1);
    }
    void TearDown() override
    {
        desalloue_tab_font();
        Ecran::TearDown();
    }
    // The row of the selection placed at (x, y) in the window.
    int rangee(double x, double y)
    {
        COTATION_AUTO c;
        initialise_cote_auto(429, &c);
        EXPECT_EQ(c.inter, 0);
        calc_max_min_elt_select(&c);
        c.xref = x, c.yref = y;
        c.f1 = fen_;
        c.sortie = 1;
        return creation_cote_auto(&c);
    }
};

// A point and a box of 100 x 50 x 30 seen from above, the row above them: a block gives the two
// corners of its side facing the row (the far ones share their x and are passed over); an
// opening gives nothing unless asked, its sides, or with the facing side alone its axis,
// referenced by its two corners (code 9) and rebuilt there. A slanted block gives its four
// corners, or with the facing side alone the two of that side. Each row is drawn on its line.
TEST_F(CoteAutoBlocs, BlocksAndOpenings)
{
    // One dimension: its code, the modifiers of its ends (and of the axis' second corner), and
    // where its ends lie.
    struct Dim {
        int typdef, m0, m1, m1b;
        double x0, x1, y1;
    };
    const std::vector<double> droit = boite(200, 100, 0, 300, 150, 30);
    const std::vector<double> penche = {200, 100, 0, 300, 100, 0, 320, 150, 0, 220, 150, 0,
                                        200, 100, 30, 300, 100, 30, 320, 150, 30, 220, 150, 30};
    struct Cas {
        const char* quoi;
        int type, ouverture, contour;
        const std::vector<double>* coins;
        std::vector<Dim> dims;
    } cas[] = {
        {"block", 200, 1, 0, &droit, {{7926, 1, 0, 0, 120, 200, 150}, {7966, 0, 15, 0, 200, 300, 150}}},
        {"block, facing side", 200, 1, 1, &droit, {{7926, 1, 0, 0, 120, 200, 150}, {7966, 0, 15, 0, 200, 300, 150}}},
        {"opening not dimensioned", 201, 1, 0, &droit, {}},
        {"opening sides", 201, 3, 0, &droit, {{7926, 1, 0, 0, 120, 200, 150}, {7966, 0, 15, 0, 200, 300, 150}}},
        {"opening axis", 201, 2, 1, &droit, {{7929, 1, 0, 15, 120, 250, 150}}},
        {"slanted block",
         200,
         1,
         0,
         &penche,
         {{7926, 1, 115, 0, 120, 200, 100},
          {7966, 115, 0, 0, 200, 220, 150},
          {7966, 0, 100, 0, 220, 300, 100},
          {7966, 100, 15, 0, 300, 320, 150}}},
        {"slanted block, facing side",
         200,
         1,
         1,
         &penche,
         {{7926, 1, 0, 0, 120, 220, 150}, {7966, 0, 15, 0, 220, 320, 150}}},
    };
    constexpr double Y = 300;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        istate[IS_OUVERTURE_COTE] = c.ouverture;
        bstate[BS_CONTOUR_COTE] = c.contour;
        const int p = point(120, 130);
        const int b = ecrit_bloc_essai(*c.coins);
        e_type(c.type, b);
        e_manip(p);
        e_manip(b);
        efface(fen_);
        const auto avant = grab(fen_);
        const int dernier = dernier_elt();
        EXPECT_EQ(rangee(250, Y), 429);
        ASSERT_EQ(dernier_elt(), dernier + int(c.dims.size()));
        const auto lus_ = lus(fen_, avant);
        auto allume = [&](double x) {
            return std::any_of(lus_.begin(), lus_.end(), [&](const getest::Lu& q) {
                return std::fabs(q.y - Y) <= 2 && std::fabs(q.x - x) <= 1;
            });
        };
        for (size_t k = 0; k < c.dims.size(); k++) {
            SCOPED_TRACE(k);
            const Dim& d = c.dims[k];
            const int n = dernier + 1 + int(k);
            COTATION l;
            ELT_COTATION e1, e2, e3;
            initialise_cotation(&l);
            ASSERT_EQ(lit_histo_cote(n, &l, &e1, &e2, &e3), 0);
            EXPECT_EQ(l.typdef, d.typdef);
            EXPECT_EQ(l.nb_triplets, 2);
            EXPECT_EQ(l.t0.p0, k == 0 ? p : b);
            EXPECT_EQ(l.t0.m0, d.m0);
            EXPECT_EQ(l.t1.p0, b);
            EXPECT_EQ(l.t1.m0, d.m1);
            EXPECT_NEAR(l.t0.pt[0], d.x0, 1e-9);
            EXPECT_NEAR(l.t1.pt[0], d.x1, 1e-9);
            EXPECT_NEAR(l.t1.pt[1], d.y1, 1e-9);
            EXPECT_NEAR(e2.fcaproj[0], d.x1, 1e-9) << "rebuilt from its references";
            if (d.typdef == 7929) {
                EXPECT_EQ(l.t1.p1, b);
                EXPECT_EQ(l.t1.m1, d.m1b);
            }
            EXPECT_NE(l_exis(n), 0);
            // On the row's line: the arrows at both points and the value between them.
            EXPECT_TRUE(allume(d.x0 + 2)) << "first arrow";
            EXPECT_TRUE(allume(d.x1 - 2)) << "second arrow";
            EXPECT_TRUE(allume((d.x0 + d.x1) / 2)) << "value";
        }
        for (int k = dernier_elt(); k >= p; k--) supprime_elt(k);
    }
}

}  // namespace
