// Alignment, stacking and merge of stored linear dimensions, checked on their records and their
// rebuilt drawings; failures leave the whole database as it was.
#include "ge_test.h"

#include "ge_alloc_echec.h"
#include "ge_cot91.h"
#include "ge_cotlin.h"
#include "ba_cot.h"
#include "gr_fon.h"
#include "zvtest.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kEps = 1e-9;

class CoteReprise : public getest::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (HasFatalFailure())
            return;
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.path().c_str());
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        rstate[RS_DECALAGE_COTE] = -8;  // the spacing; its magnitude counts
    }
    void TearDown() override
    {
        getest::echec_taille = 0;
        desalloue_tab_font();
        Base::TearDown();
    }
    static int point(double x, double y) { return element(1, {x, y, 0}); }
    // A linear dimension between point elements a and b, measured by case specif, its line dist
    // across the measuring direction from a; written and built.
    static int cote(int a, int b, int specif, double dist, double dmin = 0)
    {
        COTATION c;
        initialise_cotation(&c);
        c.type_cote_general = 20;
        c.type_cote_specif = specif;
        c.type_cote_format = 0;
        c.typdef = 7922;
        c.nofo_exec = 420;
        c.nplan = 0;
        c.nb_triplets = 2;
        c.t0.p0 = a, c.t1.p0 = b;
        c.flag_trait = 1 | 2 | 4;
        c.offset_attache = c.offset_ligne_cote = c.offset_retrait = 0;
        c.nb_double = 2;
        c.dou[0] = dist, c.dou[1] = dmin;
        c.tailfleche = 3, c.typfleche1 = c.typfleche2 = 2;
        c.justif = 0, c.dx = c.dy = 0;
        c.norme = 0, c.nb_car_ap = 0, c.flag_texte = 0;
        c.prfx[0] = c.cotnom[0] = c.sufx[0] = 0;
        c.tl1 = c.tl2 = 0;
        c.hautc = 2, c.ratiot = 1, c.anglet = 0, c.inclint = 0;
        snprintf(c.nom_font, 80, "%s", "ISO.ASC");
        c.typcadre = 0;
        int n = 0;
        EXPECT_EQ(ecrit_cote(1, &c, &n), 0);
        EXPECT_EQ(exec_cote(420, n), 0);
        e_type(20, n);
        return n;
    }
    static COTATION histo(int n)
    {
        COTATION c{};
        ELT_COTATION e1, e2, e3;
        EXPECT_EQ(lit_histo_cote(n, &c, &e1, &e2, &e3), 0);
        return c;
    }
    // The two arrow tips of the built drawing (x3, y3, x4, y4) and its value text.
    static std::vector<double> pointes(int n)
    {
        double fca[6], *seg, *arc, *pnt, *reel;
        unsigned char* ent;
        int ns, na, np;
        CH80* t80;
        CH20* t20;
        if (lit_fca_cote(n, fca, &ent, &ns, &seg, &na, &arc, &np, &pnt, &reel, &t80, &t20) != 0 || np < 8)
            return {};
        return {pnt[12], pnt[13], pnt[14], pnt[15]};
    }
    static std::string texte(int n)
    {
        double fca[6], *seg, *arc, *pnt, *reel;
        unsigned char* ent;
        int ns, na, np;
        CH80* t80;
        CH20* t20;
        if (lit_fca_cote(n, fca, &ent, &ns, &seg, &na, &arc, &np, &pnt, &reel, &t80, &t20) != 0)
            return "";
        return t80[0];
    }
    // Every element from 4 on: validity, type, existence, points, history and built drawing.
    static std::string etat()
    {
        std::string s;
        char b[512];
        for (int n = 4; n <= dernier_elt(); n++) {
            snprintf(b, sizeof b, "[%d v%d t%d e%d]", n, valid_elt(n), valid_elt(n) ? l_type(n) : -1,
                     valid_elt(n) ? l_exis(n) : -1);
            s += b;
            if (!valid_elt(n))
                continue;
            for (double v : stored(n))
                snprintf(b, sizeof b, " %.17g", v), s += b;
            COTATION c{};
            ELT_COTATION e1, e2, e3;
            if (l_type(n) == 20 && lit_histo_cote(n, &c, &e1, &e2, &e3) == 0) {
                snprintf(b, sizeof b, " h %d %d %d %d %.17g %.17g", c.typdef, c.type_cote_specif, c.t0.p0, c.t1.p0,
                         c.dou[0], c.dou[1]);
                s += b;
                double fca[6], *seg, *arc, *pnt, *reel;
                unsigned char* ent;
                int ns, na, np;
                CH80* t80;
                CH20* t20;
                if (lit_fca_cote(n, fca, &ent, &ns, &seg, &na, &arc, &np, &pnt, &reel, &t80, &t20) == 0) {
                    for (int i = 0; i < 4 * ns; i++)
                        snprintf(b, sizeof b, " s%.17g", seg[i]), s += b;
                    for (int i = 0; i < 2 * np; i++)
                        snprintf(b, sizeof b, " p%.17g", pnt[i]), s += b;
                    for (int i = 0; i < 7; i++)
                        snprintf(b, sizeof b, " b%d", ent[i]), s += b;
                    s += std::string(" ") + t80[0];
                }
            }
        }
        return s;
    }
    zvtest::TempDir dir_;
};

// Aligned on the first one: each line is put on the reference's line, y = 10, whatever side it
// lay on; the first one stays the reference.
TEST_F(CoteReprise, AlignmentPutsEachLineOnTheFirst)
{
    const int r = cote(point(0, 0), point(100, 0), 1, 10);
    const int d1 = cote(point(200, 5), point(300, 5), 1, 30);
    const int d2 = cote(point(400, -20), point(450, -20), 1, -7);
    ASSERT_EQ(aligne_superpose_deux_cotes(r, d1, 0), 0);
    ASSERT_EQ(aligne_superpose_deux_cotes(r, d2, 0), 0);
    EXPECT_NEAR(histo(d1).dou[0], 5, kEps);
    EXPECT_NEAR(histo(d2).dou[0], 30, kEps);
    EXPECT_EQ(histo(d1).dou[1], 0);
    const auto p1 = pointes(d1), p2 = pointes(d2);
    ASSERT_EQ(p1.size(), 4u);
    ASSERT_EQ(p2.size(), 4u);
    EXPECT_NEAR(p1[1], 10, kEps);
    EXPECT_NEAR(p1[3], 10, kEps);
    EXPECT_NEAR(p2[1], 10, kEps);
    EXPECT_NEAR(p1[0], 200, kEps);
    EXPECT_NEAR(p1[2], 300, kEps);
    EXPECT_EQ(texte(d2), "50");
    EXPECT_NEAR(histo(r).dou[0], 10, kEps) << "the reference stays";
    // A slanted reference: the line of a parallel dimension lands on it.
    const int s = cote(point(0, 0), point(30, 40), 0, 5);
    const int t = cote(point(100, 0), point(130, 40), 0, 50);
    ASSERT_EQ(aligne_superpose_deux_cotes(s, t, 0), 0);
    const auto q = pointes(t);
    // The reference's line: through (-4, 3) along (0.6, 0.8); its normal (-0.8, 0.6).
    EXPECT_NEAR(-0.8 * (q[0] + 4) + 0.6 * (q[1] - 3), 0, 1e-9);
    EXPECT_NEAR(-0.8 * (q[2] + 4) + 0.6 * (q[3] - 3), 0, 1e-9);
}

// Stacked: each one spacing (|rstate 119| = 8) beyond the last one placed, on the side where it
// lay.
TEST_F(CoteReprise, StackingPlacesEachOneSpacingBeyondTheLast)
{
    const int r = cote(point(0, 0), point(100, 0), 1, 10);
    const int d1 = cote(point(0, 5), point(100, 5), 1, 35);
    const int d2 = cote(point(0, 0), point(100, 0), 1, 60);
    const int d3 = cote(point(0, 0), point(100, 0), 1, -30);
    ASSERT_EQ(aligne_superpose_deux_cotes(r, d1, 1), 0);
    ASSERT_EQ(aligne_superpose_deux_cotes(d1, d2, 1), 0);
    ASSERT_EQ(aligne_superpose_deux_cotes(r, d3, 1), 0);
    EXPECT_NEAR(pointes(d1)[1], 18, kEps) << "one spacing above the first";
    EXPECT_NEAR(pointes(d2)[1], 26, kEps) << "two spacings above the first";
    EXPECT_NEAR(pointes(d3)[1], 2, kEps) << "below, one spacing under";
    EXPECT_NEAR(histo(d1).dou[0], 13, kEps);
}

// Parallel lines cannot be aligned (278); an element that is no linear dimension is left alone
// (0); a rebuild that fails gives its error with the dimension as it was. Each time the whole
// database is as before.
TEST_F(CoteReprise, FailedAlignmentsChangeNothing)
{
    const int r = cote(point(0, 0), point(100, 0), 1, 10);
    const int v = cote(point(200, 0), point(200, 50), 2, 10);
    const int d = cote(point(200, 5), point(300, 5), 1, 30);
    const int p = point(7, 7);
    struct Cas {
        const char* quoi;
        int ref, dep, attendu;
        bool echec_alloc;
    } cas[] = {
        {"parallel", r, v, 278, false},
        {"the reference is a point", p, d, 0, false},
        {"the moved one is a point", r, p, 0, false},
        {"the rebuild runs out of memory", r, d, 6, true},
    };
    for (const auto& k : cas) {
        const std::string avant = etat();
        if (k.echec_alloc)
            getest::echec_taille = getest::TAILLE_POINTS_COTE_LIN;
        EXPECT_EQ(aligne_superpose_deux_cotes(k.ref, k.dep, 1), k.attendu) << k.quoi;
        getest::echec_taille = 0;
        EXPECT_EQ(etat(), avant) << k.quoi;
    }
}

TEST_F(CoteReprise, SharedPointsCompared)
{
    ELT_COTATION a, b;
    initialise_elt_cotation(&a);
    initialise_elt_cotation(&b);
    a.fcaproj[0] = 1, a.fcaproj[1] = 2;
    const struct {
        double x, y;
        int attendu;
    } cas[] = {{1, 2, 1}, {1.0001, 2, 1}, {1, 1.9999, 1}, {1.0002, 2, 0}, {1, 2.0002, 0}};
    for (const auto& k : cas) {
        b.fcaproj[0] = k.x, b.fcaproj[1] = k.y;
        EXPECT_EQ(cmp_pts(a, b), k.attendu) << k.x << " " << k.y;
    }
}

// Merges by the shared point: the merged dimension runs between the two points not shared, and
// its line stays on the line of the dimension whose offset it takes.
TEST_F(CoteReprise, MergeByTheSharedPoint)
{
    struct Cas {
        const char* quoi;
        double P[2], Q[2], S[2];
        int specif;
        int forme;    // 0: B = (Q, S); 1: B = (S, P); 2: B = (P, S); 3: B = (S, Q)
        double da, db;
        int premier, second;  // which points A runs between after: 0 P, 1 Q, 2 S
        double ligne;         // the y (horizontal) or x (vertical) of the merged line
    } cas[] = {
        {"A2 = B1: A's offset kept", {0, 0}, {100, 0}, {150, 0}, 1, 0, 10, 25, 0, 2, 10},
        {"A1 = B2: B's offset", {0, 0}, {100, 0}, {-50, 0}, 1, 1, 10, 25, 2, 1, 25},
        {"A1 = B1: the line stays on B's", {0, 0}, {100, 0}, {-50, -20}, 1, 2, 10, 15, 2, 1, 15},
        {"A1 = B1, vertical", {0, 0}, {0, 100}, {20, -50}, 2, 2, 10, 15, 2, 1, -15},
        {"A2 = B2", {0, 0}, {100, 0}, {150, 0}, 1, 3, 10, 25, 0, 2, 10},
    };
    for (const auto& k : cas) {
        const int P = point(k.P[0], k.P[1]), Q = point(k.Q[0], k.Q[1]), S = point(k.S[0], k.S[1]);
        const int pts[3] = {P, Q, S};
        const int a = cote(P, Q, k.specif, k.da, 6);
        int b = 0;
        switch (k.forme) {
        case 0: b = cote(Q, S, k.specif, k.db, 4); break;
        case 1: b = cote(S, P, k.specif, k.db, 4); break;
        case 2: b = cote(P, S, k.specif, k.db, 4); break;
        default: b = cote(S, Q, k.specif, k.db, 4); break;
        }
        ASSERT_EQ(fusion_cotes(0, a, b), 0) << k.quoi;
        EXPECT_FALSE(valid_elt(b)) << k.quoi << ": B deleted";
        const COTATION h = histo(a);
        EXPECT_EQ(std::abs(h.t0.p0), pts[k.premier]) << k.quoi;
        EXPECT_EQ(std::abs(h.t1.p0), pts[k.second]) << k.quoi;
        EXPECT_EQ(h.typdef, 7922) << k.quoi;
        EXPECT_EQ(h.dou[1], 4) << k.quoi << ": the smaller minimum";
        const auto t = pointes(a);
        ASSERT_EQ(t.size(), 4u) << k.quoi;
        const int i = k.specif == 1 ? 1 : 0;
        EXPECT_NEAR(t[i], k.ligne, 1e-9) << k.quoi;
        EXPECT_NEAR(t[i + 2], k.ligne, 1e-9) << k.quoi;
        // The value between the two points kept, measured along the case's direction.
        const double* u = k.premier == 2 ? k.S : k.P;
        const double* w = k.second == 1 ? k.Q : k.S;
        const double attendu = std::fabs(k.specif == 1 ? w[0] - u[0] : w[1] - u[1]);
        EXPECT_NEAR(std::stod(texte(a)), attendu, 1e-9) << k.quoi;
    }
}

// No shared point, the same dimension twice, no linear dimension, a rebuild out of memory: the
// whole database as before, B kept.
TEST_F(CoteReprise, FailedMergesChangeNothing)
{
    const int P = point(0, 0), Q = point(100, 0), S = point(150, 0), T = point(300, 0);
    const int a = cote(P, Q, 1, 10), b = cote(S, T, 1, 20), c = cote(Q, S, 1, 20);
    struct Cas {
        const char* quoi;
        int x, y, attendu;
        bool echec_alloc;
    } cas[] = {
        {"no shared point", a, b, FUSION_SANS_POINT, false},
        {"itself", a, a, FUSION_SANS_POINT, false},
        {"a point", a, P, FUSION_SANS_POINT, false},
        {"out of memory", a, c, 6, true},
    };
    for (const auto& k : cas) {
        const std::string avant = etat();
        if (k.echec_alloc)
            getest::echec_taille = getest::TAILLE_POINTS_COTE_LIN;
        EXPECT_EQ(fusion_cotes(0, k.x, k.y), k.attendu) << k.quoi;
        getest::echec_taille = 0;
        EXPECT_EQ(etat(), avant) << k.quoi;
    }
}

}  // namespace
