// The contour geometry's stores and the geometry of one element, against closed forms and
// against dense sampling of the elements.
#include <gtest/gtest.h>

#include "po_test.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;

elt_trav ligne(double x1, double y1, double x2, double y2)
{
    elt_trav e{};
    e.type = 2;
    e.g[0] = x1, e.g[1] = y1, e.g[3] = x2, e.g[4] = y2;
    e.g[2] = angle_p(x2 - x1, y2 - y1);
    return e;
}

elt_trav arc(double cx, double cy, double r, double a1, double a2)
{
    elt_trav e{};
    e.type = 3;
    e.g[0] = cx, e.g[1] = cy, e.g[2] = r, e.g[3] = a1, e.g[4] = a2;
    return e;
}

// Distance to an element by sampling it finely: the independent reference.
double distance_echantillons(const double* pt, const elt_trav& e)
{
    double best = 1e300;
    for (int k = 0; k <= 20000; k++) {
        const double t = k / 20000.0;
        double x, y;
        if (e.type == 2) {
            x = e.g[0] + t * (e.g[3] - e.g[0]), y = e.g[1] + t * (e.g[4] - e.g[1]);
        } else {
            const double a = e.g[3] + t * (e.g[4] - e.g[3]);
            x = e.g[0] + std::fabs(e.g[2]) * std::cos(a), y = e.g[1] + std::fabs(e.g[2]) * std::sin(a);
        }
        best = std::fmin(best, std::hypot(pt[0] - x, pt[1] - y));
    }
    return best;
}

class Contours : public potest::Stores {
  protected:
    Contours() : Stores(64000, 40, 30) {}
    elt_trav lit(int i)
    {
        elt_trav e{};
        EXPECT_EQ(lect_seque(i, &e), 0) << i;
        return e;
    }
    // Header, the elements, in order of travel.
    void ecrit(int kind, const std::vector<elt_trav>& elts)
    {
        ecriture_poche_elt(kind, 0, 0, 0, 0, 0, 0, 0);
        for (const elt_trav& e : elts)
            ecriture_poche_elt(e.type, e.g[0], e.g[1], e.g[2], e.g[3], e.g[4], e.g[5], e.g[6]);
    }
};

TEST(ContourGeometry, AnglesLieInTheOpenTurn)
{
    struct Cas {
        double dx, dy, angle;
    } cas[] = {{1, 0, 2 * pi}, {0, 1, pi / 2}, {-1, 0, pi}, {0, -1, 3 * pi / 2}, {1e-11, -1e-11, 0}, {1, 1, pi / 4}};
    for (const Cas& c : cas)
        EXPECT_NEAR(angle_p(c.dx, c.dy), c.angle, 1e-14) << c.dx << " " << c.dy;
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(-10, 10);
    for (int k = 0; k < 1000; k++) {
        const double dx = u(g), dy = u(g);
        double ref = std::atan2(dy, dx);
        if (ref <= 0)
            ref += 2 * pi;
        EXPECT_NEAR(angle_p(dx, dy), ref, 1e-12);
    }
}

TEST(ContourGeometry, DistancesToElementsAgreeWithSampling)
{
    toler_po = 1e-6;
    std::mt19937 g(11);
    // Start angles within one turn, as the contours keep them; sweeps of either sense.
    std::uniform_real_distribution<double> u(-10, 10), a(0, 2 * pi), w(-2 * pi, 2 * pi);
    for (int k = 0; k < 200; k++) {
        elt_trav l = ligne(u(g), u(g), u(g), u(g));
        const double a1 = a(g);
        elt_trav c = arc(u(g), u(g), 1 + std::fabs(u(g)) / 2, a1, a1 + w(g));
        double pt[2] = {u(g), u(g)};
        EXPECT_NEAR(pdiste_p(pt, l), distance_echantillons(pt, l), 2e-3);
        EXPECT_NEAR(pdiste_p(pt, c), distance_echantillons(pt, c), 2e-3);
    }
    // Unbounded: the distance to the infinite line, beyond the ends too.
    elt_trav l = ligne(0, 0, 1, 0);
    double loin[2] = {5, 2};
    EXPECT_NEAR(pdistd_p(loin, l.g, 0), 2.0, 1e-12);
    EXPECT_NEAR(pdistd_p(loin, l.g, 1), std::hypot(4, 2), 1e-12);
    elt_trav c = arc(1, 1, 3, 0, pi);
    double centre[2] = {1, 1};
    EXPECT_NEAR(pdistc_p(centre, c.g, 1), 3.0, 1e-12);
    // An arc given a turn lower or higher is the same arc.
    elt_trav bas = arc(0, 0, 2, -pi / 2, pi / 2), haut = arc(0, 0, 2, 7 * pi / 2, 9 * pi / 2);
    double droite[2] = {3, 0};
    EXPECT_NEAR(pdistc_p(droite, bas.g, 1), 1.0, 1e-12);
    EXPECT_NEAR(pdistc_p(droite, haut.g, 1), 1.0, 1e-12);
}

TEST(ContourGeometry, EndsOffsetsAndReversals)
{
    toler_po = 1e-4;
    // A negative radius reads as its absolute value and is made positive in the record.
    elt_trav n = arc(0, 0, -2, 0, pi / 2), p = arc(0, 0, 2, 0, pi / 2);
    double a[2], b[2];
    rech_ext_p(2, 3, n.g, a);
    rech_ext_p(2, 3, p.g, b);
    EXPECT_NEAR(a[0], b[0], 1e-15);
    EXPECT_NEAR(a[1], b[1], 1e-15);
    EXPECT_EQ(n.g[2], 2.0);
    // Offsets of a counter-clockwise arc of radius 5 to the left: 3, then a point.
    elt_trav c = arc(0, 0, 5, 0, pi / 2);
    int kind = 0;
    double out[5];
    decale_p(3, c.g, 1, 2, &kind, out);
    EXPECT_EQ(kind, 3);
    EXPECT_NEAR(out[2], 3.0, 1e-15);
    decale_p(3, c.g, 1, 5, &kind, out);
    EXPECT_EQ(kind, 1);
    EXPECT_NEAR(std::hypot(out[0] - 5, out[1]), 5.0, 1e-12);
    EXPECT_NEAR(std::hypot(out[0], out[1] - 5), 5.0, 1e-12);
    // A line moves along its left normal.
    elt_trav l = ligne(0, 0, 4, 0);
    decale_p(2, l.g, 1, 1.5, &kind, out);
    EXPECT_NEAR(out[1], 1.5, 1e-15);
    EXPECT_NEAR(out[4], 1.5, 1e-15);
    // 350 to 370 degrees becomes 10 to -10 degrees, clockwise.
    elt_trav r = arc(0, 0, 1, 350 * pi / 180, 370 * pi / 180);
    reorg_p(3, r.g);
    EXPECT_NEAR(r.g[3], 10 * pi / 180, 1e-12);
    EXPECT_NEAR(r.g[4], -10 * pi / 180, 1e-12);
    reorg_p(2, l.g);
    EXPECT_EQ(l.g[0], 4.0);
    EXPECT_NEAR(l.g[2], pi, 1e-15);
    // Exactly the tolerance away is not on the element.
    double sur[2] = {2, 1e-4}, pres[2] = {2, 0.5e-4};
    elt_trav h = ligne(0, 0, 4, 0);
    EXPECT_EQ(app_elt_p(2, h.g, sur), 0);
    EXPECT_EQ(app_elt_p(2, h.g, pres), 1);
    // Tangents: a counter-clockwise arc's at its start.
    double t[2];
    vect_tgt_p(1, 3, c.g, t);
    EXPECT_NEAR(t[0], 0, 1e-15);
    EXPECT_NEAR(t[1], 1, 1e-15);
}

TEST(ContourGeometry, AreaTermsSumToMinusTheEnclosedArea)
{
    // A 4 x 2 rectangle closed on its left side by a half disc, counter-clockwise.
    std::vector<elt_trav> cont = {ligne(0, 0, 4, 0), ligne(4, 0, 4, 2), ligne(4, 2, 0, 2),
                                  arc(0, 1, 1, pi / 2, 3 * pi / 2)};
    double somme = 0, longueur = 0;
    for (const elt_trav& e : cont)
        somme += surf_elt_p(e, &longueur);
    EXPECT_NEAR(somme, -(8 + pi / 2), 1e-12);
    EXPECT_NEAR(longueur, 10 + pi, 1e-12);
}

TEST_F(Contours, AnOuterContourAndItsIslandAreClosedAndOpposed)
{
    // Outer square counter-clockwise, island (two half circles) counter-clockwise too.
    ecrit(11, {ligne(0, 0, 10, 0), ligne(10, 0, 10, 10), ligne(10, 10, 0, 0)});
    ecrit(12, {arc(5, 5, 1, 0, pi), arc(5, 5, 1, pi, 2 * pi)});
    traitement_cont_precedent(0, ifentp - 1);
    const elt_trav h1 = lit(1), h2 = lit(5);
    EXPECT_EQ(ider_cont, 5);
    EXPECT_EQ(h1.lien, 5);
    EXPECT_EQ(h1.src, 4);
    EXPECT_EQ(lit(4).lien, -2);
    EXPECT_EQ(h2.lien, -1);
    EXPECT_EQ(h2.type, 12);
    EXPECT_EQ(isens_p, 1);
    EXPECT_EQ(h1.g[6], 1.0);
    // The island ran the same way as the outer contour: it was reversed.
    EXPECT_EQ(h2.g[5], 1.0);
    EXPECT_EQ(sens_cont_seque(5), -1);
    const int last = h2.src;
    EXPECT_EQ(lit(std::abs(lit(last).lien)).marque, 1);
    // The walk from the island's first element comes back to its last one in two steps.
    int i = std::abs(lit(last).lien), n = 0;
    for (; i > 0 && n < 5; n++)
        i = lit(i).lien;
    EXPECT_EQ(n, 2);
}

TEST_F(Contours, AReversalTwiceGivesTheContourBack)
{
    ecrit(11, {ligne(0, 0, 3, 0), arc(3, 1, 1, -pi / 2, pi / 2), ligne(3, 2, 0, 2), ligne(0, 2, 0, 0)});
    traitement_cont_precedent(0, ifentp - 1);
    std::vector<elt_trav> avant;
    for (int i = 1; i <= 5; i++)
        avant.push_back(lit(i));
    EXPECT_EQ(sens_cont_seque(1), 1);
    inverse_cont(1);
    EXPECT_EQ(sens_cont_seque(1), -1);
    inverse_cont(1);
    for (int i = 1; i <= 5; i++) {
        const elt_trav e = lit(i);
        EXPECT_EQ(e.lien, avant[i - 1].lien) << i;
        EXPECT_EQ(e.src, avant[i - 1].src) << i;
        // Coordinates exactly; angles (a line's direction, an arc's ends) up to whole turns.
        for (int k = 0; k < 5; k++) {
            const bool angle = (e.type == 2 && k == 2) || (e.type == 3 && k >= 3);
            if (angle) {
                EXPECT_NEAR(std::cos(e.g[k]), std::cos(avant[i - 1].g[k]), 1e-12) << i << " " << k;
                EXPECT_NEAR(std::sin(e.g[k]), std::sin(avant[i - 1].g[k]), 1e-12) << i << " " << k;
            } else {
                EXPECT_NEAR(e.g[k], avant[i - 1].g[k], 1e-12) << i << " " << k;
            }
        }
    }
}

TEST_F(Contours, StoreReadsAndWritesKeepTheCallersRecord)
{
    elt_trav e = ligne(0, 0, 1, 1), x = arc(9, 9, 9, 9, 9);
    e.g[2] = 7.0;  // recomputed from the ends
    EXPECT_EQ(ecr_seque(e), 0);
    EXPECT_NEAR(lit(1).g[2], pi / 4, 1e-15);
    elt_trav garde = x;
    EXPECT_EQ(lit_poc_(3, &x), -2);
    EXPECT_EQ(std::memcmp(&x, &garde, sizeof x), 0);
    EXPECT_EQ(lit_poc_(41, &x), -1);
    // A write past the store is refused and stops the operation.
    EXPECT_EQ(erreur_seque, 0);
    ifentp = 40;
    EXPECT_EQ(ecr_seque(e), 0);
    EXPECT_EQ(erreur_seque, 0);
    EXPECT_EQ(ecr_seque(e), -1);
    EXPECT_EQ(erreur_seque, -1);
    int err = 1;
    init_poche(1e-6, &err);
    EXPECT_EQ(erreur_seque, 0);
    EXPECT_EQ(max_seque, 40);
    supp_poc_();
    EXPECT_EQ(max_seque, 1);
    EXPECT_EQ(lit_poc_(1, &x), -2);
}

TEST_F(Contours, StoresTheAllocatorCannotGiveAreRefusedAndNothingIsKept)
{
    // Blocks of at most 64,000 bytes: 10,000 work elements or 10,000 store entries do not fit.
    desalloue_trav_poc();
    desalloue_cree_poc_();
    MAXPOC = 10000;
    EXPECT_EQ(alloue_trav_poc(), 1);
    EXPECT_EQ(t_trav, nullptr);
    EXPECT_EQ(libre_p, -1);
    MAXTRA_gen_bdd[indpiece_bdd] = 10000;
    EXPECT_EQ(alloue_cree_poc_(), -41);
    EXPECT_EQ(tab_seque, nullptr);
    elt_trav e = ligne(0, 0, 1, 0);
    EXPECT_EQ(ecrit_poc_(1, &e), -1);
    // Sizes that fit are taken again.
    MAXPOC = 300;
    MAXTRA_gen_bdd[indpiece_bdd] = 300;
    EXPECT_EQ(alloue_trav_poc(), 0);
    EXPECT_EQ(alloue_cree_poc_(), 0);
    EXPECT_EQ(ecrit_poc_(300, &e), 0);
}

TEST_F(Contours, TheWorkTableSkipsWhatIsNeitherLineNorArc)
{
    int err = 1;
    alloue_trav(&err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(libre_p, 1);
    EXPECT_EQ(t_trav[29].lien, 30);
    EXPECT_EQ(t_trav[30].lien, -1);
    // 1 point -> 2 line -> 3 mark -> 4 arc -> back to 2.
    t_trav[1] = elt_trav{};
    t_trav[1].type = 1, t_trav[1].lien = 2;
    t_trav[2] = ligne(0, 0, 1, 0), t_trav[2].lien = 3;
    t_trav[3] = elt_trav{};
    t_trav[3].type = 4, t_trav[3].lien = 4;
    t_trav[4] = arc(1, 1, 1, -pi / 2, 0), t_trav[4].lien = -2;
    int i = 1;
    elt_trav e;
    lect_elt(&i, &e);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(e.lien, 4);
    i = 4;
    lect_elt(&i, &e);
    EXPECT_EQ(e.lien, -2);
    // The pocket table: empty, then one island.
    int k = 0, kind = 0, first = 0;
    lect_poche(&k, &kind, &first);
    EXPECT_EQ(k, 0);
    t_poche[1][0] = -4;
    p_poche = 2;
    lect_poche(&k, &kind, &first);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(first, 2);
    lect_poche(&k, &kind, &first);
    EXPECT_EQ(k, 0);
}

}  // namespace
