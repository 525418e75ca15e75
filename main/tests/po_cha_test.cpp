// Chains of the work table and the contour table: contours loaded from the sequence, cut,
// relinked, placed against each other (against an independent even-odd test on their samples)
// and classified.
#include <gtest/gtest.h>

#include "po_test.h"

#include <cmath>
#include <cstring>
#include <array>
#include <random>
#include <vector>

namespace {

// Angles are in radians: arc() passes its start and end angle straight to the table, and the
// sampling feeds them to cos and sin.
constexpr double pi = 3.141592653589793;

class Chains : public potest::Stores {
  protected:
    // The last argument sizes the work table. AFullWorkTableAppendsNothing fills it with exactly
    // 120 elements, so the two numbers have to change together.
    Chains() : Stores(1000000, 200, 120) {}
    static void ligne(double x1, double y1, double x2, double y2)
    {
        ecriture_poche_elt(2, x1, y1, 0, x2, y2, 0, 0);
    }
    static void arc(double cx, double cy, double r, double a1, double a2)
    {
        ecriture_poche_elt(3, cx, cy, r, a1, a2, 0, 0);
    }
    // A rounded square: 4 x 4 with its right side bulging as a half disc of radius 2.
    static void contour_arrondi(int kind, double ox, double oy)
    {
        // A contour starts with a header element whose kind, 11 for an outer contour or 12 for an
        // island, sets the sign it gets in t_poche.
        ecriture_poche_elt(kind, 0, 0, 0, 0, 0, 0, 0);
        ligne(ox, oy, ox + 4, oy);
        // From -pi/2 to pi/2 about (ox + 4, oy + 2) the arc starts at (ox + 4, oy) and ends at (ox
        // + 4, oy + 4), exactly where the neighbouring sides stop and resume.
        arc(ox + 4, oy + 2, 2, -pi / 2, pi / 2);
        ligne(ox + 4, oy + 4, ox, oy + 4);
        ligne(ox, oy + 4, ox, oy);
    }
    static void carre(int kind, double ox, double oy, double c)
    {
        ecriture_poche_elt(kind, 0, 0, 0, 0, 0, 0, 0);
        ligne(ox, oy, ox + c, oy);
        ligne(ox + c, oy, ox + c, oy + c);
        ligne(ox + c, oy + c, ox, oy + c);
        ligne(ox, oy + c, ox, oy);
    }
    // t_poche holds the signed number of a contour's last element, and that element's link is
    // minus the first one, hence the two absolute values.
    static int premier(int pos) { return std::abs(t_trav[std::abs(t_poche[pos][0])].lien); }
};

// Even-odd test on a dense polygon of the contour's samples.
bool dedans_echantillons(int first, double x, double y)
{
    std::vector<std::array<double, 2>> p;
    int i = first;
    // The bound ends the walk even if a broken chain never reaches a negative link.
    for (int pas = 0; pas < 200; pas++) {
        elt_trav e;
        lect_elt(&i, &e);
        // t stops at 399/400 because the end point is the next element's first sample.
        for (int k = 0; k < 400; k++) {
            const double t = k / 400.0;
            if (e.type == 2)
                p.push_back({e.g[0] + t * (e.g[3] - e.g[0]), e.g[1] + t * (e.g[4] - e.g[1])});
            else {
                // An arc keeps its centre in g[0] and g[1], its radius in g[2] and its angles in
                // g[3] and g[4]; a line has its end point in those last two.
                const double a = e.g[3] + t * (e.g[4] - e.g[3]);
                p.push_back({e.g[0] + e.g[2] * std::cos(a), e.g[1] + e.g[2] * std::sin(a)});
            }
        }
        if (e.lien < 1)
            break;
        i = e.lien;
    }
    bool in = false;
    // An edge counts only if its ends lie on different sides of y, so a horizontal edge is skipped
    // and the division never meets zero.
    for (std::size_t a = 0, b = p.size() - 1; a < p.size(); b = a++)
        if ((p[a][1] > y) != (p[b][1] > y) && x < (p[b][0] - p[a][0]) * (y - p[a][1]) / (p[b][1] - p[a][1]) + p[a][0])
            in = !in;
    return in;
}

TEST_F(Chains, LoadedContoursAreClosedChainsInTheTable)
{
    contour_arrondi(11, 0, 0);
    carre(12, 1, 1, 1);
    ecriture_poche_elt(12, 0, 0, 0, 0, 0, 0, 0);
    arc(10, 10, 1, 0, 2 * pi);  // a contour of one element
    traitement_cont_precedent(0, ifentp - 1);
    // Starting at 1 shows that a successful load resets the error itself.
    int err = 1;
    charge_contour_poche(1, &err);
    EXPECT_EQ(err, 0);
    // Position 0 is not used and p_poche is the next free one, so three contours give 4.
    ASSERT_EQ(p_poche, 4);
    EXPECT_GT(t_poche[1][0], 0);
    EXPECT_LT(t_poche[2][0], 0);
    EXPECT_LT(t_poche[3][0], 0);
    // Each chain runs from its first element back to minus it.
    for (int pos = 1; pos < p_poche; pos++) {
        const int last = std::abs(t_poche[pos][0]);
        const int first = premier(pos);
        int i = first, n = 0;
        while (i > 0 && n < 10) {
            EXPECT_EQ(t_trav[i].niveau, 2);
            if (t_trav[i].lien < 0)
                break;
            i = t_trav[i].lien;
            n++;
        }
        EXPECT_EQ(i, last) << pos;
        EXPECT_EQ(t_trav[last].lien, -first);
    }
    const int seul = std::abs(t_poche[3][0]);
    // With one element, first and last coincide, so the closing link is minus its own number.
    EXPECT_EQ(t_trav[seul].lien, -seul);
    EXPECT_EQ(t_trav[seul].frere, -seul);
}

TEST_F(Chains, PositionsAgreeWithAnEvenOddTestOnSamples)
{
    contour_arrondi(11, 0, 0);
    traitement_cont_precedent(0, ifentp - 1);
    int err = 0;
    charge_contour_poche(1, &err);
    const int f = premier(1);
    std::mt19937 g(8);
    std::uniform_real_distribution<double> u(-1, 7);
    int dedans = 0;
    for (int k = 0; k < 500; k++) {
        double pt[2] = {u(g), u(g)};
        const int r = position_point_p(f, pt);
        // 0 means on the contour, which the even-odd test cannot judge.
        ASSERT_NE(r, 0);
        EXPECT_EQ(r == 1, dedans_echantillons(f, pt[0], pt[1])) << pt[0] << " " << pt[1];
        dedans += r == 1;
    }
    // The shape covers 16 + 2 pi, about 22.3 of the 64 square units sampled, so some 174 hits are
    // expected; a count near zero would make the agreement above meaningless.
    EXPECT_GT(dedans, 100);
    double sur[2] = {4 + 2 * std::cos(0.3), 2 + 2 * std::sin(0.3)};
    EXPECT_EQ(position_point_p(f, sur), 0);
    EXPECT_EQ(position_contour_p(f, f), 0);
    EXPECT_EQ(sens_boucle_p(f, 1), 1);
    EXPECT_EQ(sens_boucle_p(f, -1), -1);
}

TEST_F(Chains, TheTableKeepsItsIslandMarkAndRefusesAFifty) 
{
    int err = 0;
    for (int k = 1; k <= 50; k++) {
        ins_poche_p(p_poche - 1, k, &err);
        ASSERT_EQ(err, 0);
    }
    m_ilot = 10;
    int avant[51][2];
    std::memcpy(avant, t_poche, sizeof avant);
    // Insertion goes after the given position, so 0 means the front. With 50 contours held it must
    // fail and leave every row as it was.
    ins_poche_p(0, 99, &err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(std::memcmp(avant, t_poche, sizeof avant), 0);
    EXPECT_EQ(p_poche, 51);
    // The mark follows its row: removing position 3 shifts it to 9, inserting at the front brings
    // it back to 10, and removing the marked row clears it.
    sup_poche_p(3);
    EXPECT_EQ(m_ilot, 9);
    ins_poche_p(0, 77, &err);
    EXPECT_EQ(m_ilot, 10);
    EXPECT_EQ(t_poche[1][0], 77);
    sup_poche_p(10);
    EXPECT_EQ(m_ilot, 0);
}

TEST_F(Chains, CuttingTwoElementsKeepsBothInTheirRings)
{
    int prev = -1, err = 0;
    elt_trav a{}, b{};
    a.type = b.type = 2;
    a.g[0] = 0, a.g[1] = 0, a.g[3] = 4, a.g[4] = 4, a.g[2] = angle_p(4, 4);
    b.g[0] = 0, b.g[1] = 4, b.g[3] = 4, b.g[4] = 0, b.g[2] = angle_p(4, -4);
    // An element that was never cut is a ring of one, written as minus its own number; the appends
    // below hand out 1 and 2.
    a.frere = -1, b.frere = -2;
    ajout_trav_p(&prev, a, &err);
    ajout_trav_p(&prev, b, &err);
    // The diagonals (0,0)-(4,4) and (0,4)-(4,0) cross here.
    double p[3] = {2, 2, 0};
    coupe_elts_p(1, 2, p, &err);
    ASSERT_EQ(err, 0);
    // 1 -> 3 (its second part) -> 2 -> 4 -> end.
    EXPECT_EQ(t_trav[1].lien, 3);
    EXPECT_EQ(t_trav[3].lien, 2);
    EXPECT_EQ(t_trav[2].lien, 4);
    EXPECT_EQ(t_trav[4].lien, -1);
    EXPECT_EQ(t_trav[1].g[3], 2.0);
    EXPECT_EQ(t_trav[3].g[0], 2.0);
    EXPECT_EQ(t_trav[1].frere, 3);
    EXPECT_EQ(t_trav[3].frere, -1);
    sup_elt_frere(3);
    EXPECT_EQ(t_trav[1].frere, -1);
    // Freeing a chain puts it in front of the free list.
    const int libre = libre_p;
    // The chain is given by its first and last element; the last one is then linked to the former
    // head of the free list.
    libere_chaine_p(2, 4);
    EXPECT_EQ(libre_p, 2);
    EXPECT_EQ(t_trav[4].lien, libre);
}

TEST_F(Chains, AFullWorkTableAppendsNothing)
{
    int prev = -1, err = 0;
    elt_trav e{};
    e.type = 2;
    for (int k = 0; k < 120; k++)
        ajout_trav_p(&prev, e, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(libre_p, -1);
    // A refused append must leave both the caller's last element and its end mark untouched.
    const int p = prev;
    ajout_trav_p(&prev, e, &err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(prev, p);
    EXPECT_EQ(t_trav[p].lien, -1);
}

TEST_F(Chains, IslandsFollowTheirOuterContourAndStrayOnesGo)
{
    carre(11, 0, 0, 10);
    carre(11, 20, 0, 10);
    // The islands are written in the opposite order to their outer contours, so classement_p has
    // to reorder them.
    carre(12, 22, 2, 2);   // inside the second
    carre(12, 2, 2, 2);    // inside the first
    carre(12, 40, 40, 1);  // in nothing
    traitement_cont_precedent(0, ifentp - 1);
    int err = 0;
    charge_contour_poche(1, &err);
    ASSERT_EQ(p_poche, 6);
    sup_ilots_ext();
    ASSERT_EQ(p_poche, 5);
    classement_p();
    // Each outer contour is followed by its island.
    for (int pos : {1, 3}) {
        ASSERT_GT(t_poche[pos][0], 0);
        ASSERT_LT(t_poche[pos + 1][0], 0);
        EXPECT_EQ(position_contour_p(premier(pos + 1), premier(pos)), 1);
    }
    // A contour inside another is the inner pocket.
    poche_interieure();
    EXPECT_EQ(p_poche, 2);
    EXPECT_LT(t_poche[1][0], 0);
}

}  // namespace
