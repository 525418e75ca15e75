// End vectors of profiles against an independent computation on random segments and arcs, and
// the cancelling of a chain.
#include "ag_pro_test.h"

#include <cmath>
#include <random>

namespace {

using agpro::Lien;
using agpro::liens;

class Vectors : public agpro::Base {};

// The travel direction at one end of an element run one way or the other, worked out from the
// geometry alone: a segment's direction, an arc's radius turned a quarter.
struct Attendu {
    double point[2];
    double angle;
};
Attendu attendu_segment(const double* a, const double* b, int sinv, int extremite)
{
    const bool au_debut_elt = (extremite == 0) == (sinv == 0);
    const double* p = au_debut_elt ? a : b;
    double dx = b[0] - a[0], dy = b[1] - a[1];
    if (sinv) dx = -dx, dy = -dy;
    return {{p[0], p[1]}, std::atan2(dy, dx)};
}
Attendu attendu_arc(double cx, double cy, double r, double a0, double a1, bool trigo, int sinv,
                    int extremite)
{
    const bool au_debut_elt = (extremite == 0) == (sinv == 0);
    const double t = au_debut_elt ? a0 : a1;
    // Counter-clockwise the travel runs a quarter turn ahead of the radius.
    double dir = t + (trigo ? M_PI / 2 : -M_PI / 2);
    if (sinv) dir += M_PI;
    return {{cx + r * std::cos(t), cy + r * std::sin(t)}, dir};
}

// Angles compared on the circle, so that 2 pi - e and e are close.
void expect_angle(double a, double b, const char* quoi, int i)
{
    EXPECT_NEAR(std::cos(a), std::cos(b), 1e-9) << quoi << " " << i;
    EXPECT_NEAR(std::sin(a), std::sin(b), 1e-9) << quoi << " " << i;
    EXPECT_GE(a, -1e-8) << quoi << " " << i;
    EXPECT_LT(a, 2 * M_PI) << quoi << " " << i;
}

TEST_F(Vectors, RandomSegmentsAndArcs)
{
    std::mt19937 gen(29);
    std::uniform_real_distribution<double> c(-50, 50), r(0.5, 20), a(-M_PI, M_PI);
    for (int i = 0; i < 200; ++i) {
        const int sinv = i % 2, extremite = (i / 2) % 2;
        double ang = 0, pt[3] = {7, 7, 7};
        Attendu att;
        int e;
        if (i % 3 == 0) {
            const double p[3] = {c(gen), c(gen), 0}, q[3] = {c(gen), c(gen), 0};
            e = segment(p[0], p[1], q[0], q[1]);
            att = attendu_segment(p, q, sinv, extremite);
        } else {
            const double cx = c(gen), cy = c(gen), rr = r(gen), a0 = a(gen);
            const double a1 = a0 + 0.1 + std::fabs(a(gen));
            const bool trigo = i % 5 != 1;
            e = arc(cx, cy, rr, a0, a1, trigo);
            att = attendu_arc(cx, cy, rr, a0, a1, trigo, sinv, extremite);
        }
        if (sinv) e_sinv(e);
        ASSERT_EQ(agc_calcul_vecteur_profil(0, e, extremite, &ang, pt), 0) << i;
        EXPECT_NEAR(pt[0], att.point[0], 1e-9) << i;
        EXPECT_NEAR(pt[1], att.point[1], 1e-9) << i;
        expect_angle(ang, att.angle, i % 3 == 0 ? "segment" : "arc", i);
    }
}

// The reversed start of a profile: its end point and the negated end tangent.
TEST_F(Vectors, ReversedStartGivesTheEndAndTheNegatedTangent)
{
    const int e = segment(1, 2, 4, 6);
    e_sinv(e);
    double ang = -1, pt[3];
    ASSERT_EQ(agc_calcul_vecteur_profil(0, e, 0, &ang, pt), 0);
    EXPECT_DOUBLE_EQ(pt[0], 4);
    EXPECT_DOUBLE_EQ(pt[1], 6);
    EXPECT_NEAR(ang, std::atan2(-4, -3) + 2 * M_PI, 1e-12);
}

// An element that cannot be read gives its reading code and writes nothing.
TEST_F(Vectors, UnreadableElementWritesNothing)
{
    const int e = segment(1, 2, 4, 6);
    sup_bdd_elt(e);
    double ang = -1, pt[3] = {7, 8, 9};
    EXPECT_NE(agc_calcul_vecteur_profil(0, e, 0, &ang, pt), 0);
    EXPECT_EQ(ang, -1);
    EXPECT_EQ(pt[0], 7);
    EXPECT_EQ(pt[1], 8);
    EXPECT_EQ(pt[2], 9);
}

TEST_F(Vectors, CancelUnlinksTheWholeChainOnly)
{
    const int a = segment(0, 0, 1, 0), b = segment(1, 0, 2, 0), c = segment(2, 0, 3, 0);
    const int x = segment(0, 5, 1, 5);
    const auto libre = liens();
    agc_ecrit_un_elt_profil(a, 0, b);
    agc_ecrit_un_elt_profil(b, a, c);
    agc_ecrit_un_elt_profil(c, b, 0);
    e_sinv(b);
    agc_ecrit_un_elt_profil(x, 0, 0);
    auto attendu = libre;
    attendu[x] = liens()[x];
    EXPECT_EQ(agc_annule_efface_profil(a, 1), 0);
    EXPECT_EQ(liens(), attendu);
}

}  // namespace
