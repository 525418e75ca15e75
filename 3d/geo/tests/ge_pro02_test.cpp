// Profile properties: length against the sum of independently computed element lengths,
// tangency at the junctions, rational elements, and the point and direction of travel at an
// element end against finite differences.
#include "ge_chain.h"

#include <algorithm>

namespace getest {

class Proprietes : public Chaine {
protected:
    static std::vector<int> numeros(const std::vector<Piece>& p)
    {
        std::vector<int> v;
        for (const Piece& x : p)
            v.push_back(x.elt);
        return v;
    }
};

TEST_F(Proprietes, LengthIsTheSumOfTheElementLengths)
{
    std::mt19937 g(4242);
    std::uniform_int_distribution<int> un(1, 12);
    for (int k = 0; k < 25; k++) {
        const int first = dernier_elt() + 1;
        const auto p = profil_aleatoire(g, un(g), k % 2 == 0);
        chaine(numeros(p));
        long double somme = 0, court = 1e300L;
        for (const Piece& x : p) {
            somme += x.longueur;
            court = std::min(court, x.longueur);
        }
        double len = -1, shortest = -1;
        int found = -1;
        // Asked from any member of the chain.
        const int membre = std::abs(p[p.size() / 2].elt);
        EXPECT_EQ(calcul_long_profil(membre, 2, 1.0, &len, &found, &shortest), 0);
        EXPECT_NEAR(len, double(somme), 1e-9 * double(somme)) << k;
        EXPECT_NEAR(shortest, double(court), 1e-9) << k;
        EXPECT_EQ(found, 1);
        for (int e = first; e <= dernier_elt(); e++)
            a_prof(e);
    }
}

TEST_F(Proprietes, LengthEdgeCases)
{
    struct K {
        const char* quoi;
        int type;
        std::vector<double> fca;
        double attendu;
    } cas[] = {
        {"rectangle", 9, {0, 0, 0, 4, 3, 0, 4, 0, 0}, 14},
        {"oblong", 19, {0, 0, 0, 4, 3, 0, 4, 0, 0}, 8 + 3 * M_PI},
        {"circle of radius 5", 6, {5, 0, 0, 0, 0, 0, 0, 0, 0}, 10 * M_PI},
        {"arc whose ends coincide: a full turn", 3, {3, 0, 0, 3, 0, 0, 0, 0, 0}, 6 * M_PI},
        {"half turn rising 4: helical", 3, {2, 0, 0, -2, 0, 4, 0, 0, 0}, std::hypot(2 * M_PI, 4.0)},
        {"arc of null radius", 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"segment in 3D, no chain", 2, {0, 0, 0, 1, 2, 2, 0, 0, 0}, 3},
        {"a text counts nothing", 26, {0, 0, 0, 1, 0, 0, 0, 0, 0}, 0},
    };
    for (const K& k : cas) {
        const int e = montre(element(k.type, k.fca));
        double len = -1, shortest = -1;
        int found = -1;
        EXPECT_EQ(calcul_long_profil(e, k.type, 1.0, &len, &found, &shortest), 0) << k.quoi;
        EXPECT_NEAR(len, k.attendu, 1e-12) << k.quoi;
        if (k.type == 6 || k.type == 9 || k.type == 19) {
            EXPECT_EQ(found, 0) << k.quoi;
            EXPECT_EQ(shortest, 0) << k.quoi;
        } else {
            EXPECT_EQ(found, 1) << k.quoi;
            EXPECT_NEAR(shortest, k.attendu, 1e-12) << k.quoi;
        }
    }
    // Invalid elements are skipped: nothing found, shortest stays at infinity.
    const int mort = seg(0, 0, 1, 0);
    sup_bdd_elt(mort);
    double len = -1, shortest = -1;
    int found = -1;
    EXPECT_EQ(calcul_long_profil(mort, 2, 1.0, &len, &found, &shortest), 0);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(shortest, infiniC);
}

// The point at each end of every element of a random profile is its travel start or end, and
// the direction there the normalised finite difference along the travel.
TEST_F(Proprietes, EndPointsAndDirectionsAgainstFiniteDifferences)
{
    std::mt19937 g(77);
    const auto p = profil_aleatoire(g, 60, false, {2, 3});
    chaine(numeros(p));
    for (const Piece& x : p) {
        const int e = std::abs(x.elt), inv = x.elt < 0;
        // Travel parametrisation t in [0, 1].
        auto at = [&](long double t) {
            if (x.type == 2) {
                const L3 &a = x.trajet[0], &b = x.trajet[1];
                return L3{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
            }
            const long double a0 = std::atan2(x.trajet[0][1] - x.centre[1], x.trajet[0][0] - x.centre[0]);
            const long double a = a0 + t * x.balayage;
            return L3{x.centre[0] + x.rayon * std::cos(a), x.centre[1] + x.rayon * std::sin(a), 0};
        };
        for (int side : {0, 1}) {
            P3 pt, vec;
            int plan = -1;
            ASSERT_EQ(caracs_elt_profil(e, inv, side, pt.data(), vec.data(), &plan), 0);
            EXPECT_EQ(plan, 0);
            const long double t = side, h = 1e-7L;
            const L3 q = at(t), a = at(t - h), b = at(t + h);
            const long double dx = b[0] - a[0], dy = b[1] - a[1], n = std::hypot(dx, dy);
            for (int i = 0; i < 2; i++)
                EXPECT_NEAR(pt[i], double(q[i]), 1e-9);
            EXPECT_NEAR(vec[0], double(dx / n), 1e-6);
            EXPECT_NEAR(vec[1], double(dy / n), 1e-6);
        }
    }
    P3 pt{7, 7, 7}, vec{7, 7, 7};
    int plan = -5;
    EXPECT_EQ(caracs_elt_profil(399, 0, 0, pt.data(), vec.data(), &plan), 5);
    EXPECT_EQ(pt, (P3{7, 7, 7}));
    EXPECT_EQ(plan, -5);
}

TEST_F(Proprietes, TangencyOfRandomProfiles)
{
    std::mt19937 g(9);
    for (int k = 0; k < 20; k++) {
        const int first = dernier_elt() + 1;
        // Smooth profiles of segments and arcs: every junction is tangent.
        const auto p = profil_aleatoire(g, 8, true, {2, 3});
        chaine(numeros(p));
        EXPECT_EQ(teste_tgce_profil(std::abs(p[3].elt)), 1) << k;
        // A corner: the last element replaced by a segment turning off at its start.
        const Piece& der = p.back();
        const L3 a = der.trajet[0];
        const int coin = Chaine_seg(a, L3{a[0] + 3, a[1] + 7, 0});
        std::vector<int> n = numeros(p);
        for (int e : n)
            a_prof(std::abs(e));
        n.back() = coin;
        chaine(n);
        const bool tangent = [&] {
            // The corner is tangent only when it happens to leave along the previous direction.
            P3 pt, v1, v2;
            int pl;
            const int avant = n[n.size() - 2];
            caracs_elt_profil(std::abs(avant), avant < 0, 1, pt.data(), v1.data(), &pl);
            caracs_elt_profil(coin, 0, 0, pt.data(), v2.data(), &pl);
            return std::fabs(v1[0] * v2[1] - v1[1] * v2[0]) < tolC;
        }();
        EXPECT_EQ(teste_tgce_profil(coin), tangent ? 1 : 0) << k;
        for (int e = first; e <= dernier_elt(); e++)
            a_prof(e);
    }
}

TEST_F(Proprietes, TangencyEdgeCases)
{
    const int s1 = seg(0, 0, 10, 0), s2 = seg(10, 0, 20, 0), retour = seg(10, 0, 0, 0);
    const int a = arc(10, 5, 5, -M_PI / 2, 0), haut = seg(15, 5, 15, 15);
    const int seul = seg(50, 50, 60, 60);
    const int ecart = seg(10.01, 0, 20, 0);
    EXPECT_EQ(teste_tgce_profil(seul), 0);  // in no profile
    chaine({seul});
    EXPECT_EQ(teste_tgce_profil(seul), 1);  // one element, no junction
    chaine({s1, a, haut});
    EXPECT_EQ(teste_tgce_profil(haut), 1);
    for (int e : {s1, a, haut})
        a_prof(e);
    // A cusp: back along the same line.
    chaine({s1, retour});
    EXPECT_EQ(teste_tgce_profil(s1), 1);
    for (int e : {s1, retour})
        a_prof(e);
    // Straight on but with a gap larger than the tolerance.
    chaine({s1, ecart});
    EXPECT_EQ(teste_tgce_profil(s1), 0);
    for (int e : {s1, ecart})
        a_prof(e);
    chaine({s1, s2});
    EXPECT_EQ(teste_tgce_profil(s2), 1);
    for (int e : {s1, s2})
        a_prof(e);
    // A closed profile whose closing junction is a corner: that junction is not tested. The
    // last arc (about (10, 0)) leaves the top of the first arc along it and ends at the origin
    // going down, at a right angle to the first segment.
    const int t1 = seg(0, 0, 10, 0), t2 = arc(10, 5, 5, -M_PI / 2, M_PI / 2), t3 = arc(10, 0, 10, M_PI / 2, M_PI);
    chaine({t1, t2, t3});
    EXPECT_EQ(teste_tgce_profil(t1), 1);
    for (int e : {t1, t2, t3})
        a_prof(e);
    // The same with a corner inside.
    const int t4 = seg(10, 10, 0, 10), t5 = seg(0, 10, 0, 0);
    chaine({t1, t2, t4, t5});
    EXPECT_EQ(teste_tgce_profil(t1), 0);
    for (int e : {t1, t2, t4, t5})
        a_prof(e);
    const int u1 = arc(0, 0, 5, 0, M_PI), u2 = arc(0, 0, 5, M_PI, 2 * M_PI);
    chaine({u1, u2});
    EXPECT_EQ(teste_tgce_profil(u2), 1);
    (void)haut;
}

TEST_F(Proprietes, RationalElements)
{
    const int s1 = seg(0, 0, 1, 0), s2 = seg(1, 0, 2, 0), a = arc(2, 1, 1, -M_PI / 2, 0);
    const int c101 = montre(element(101, {0, 0, 0}));
    const int c100 = montre(element(100, {0, 0, 0}));
    const int p4 = polygone({0, 0, 0, 1, 1, 0});
    struct K {
        const char* quoi;
        std::vector<int> chaine;
        int demande;
        int attendu;
    } cas[] = {
        {"segments only", {s1, s2}, s2, 0},
        {"an arc at the end", {s1, s2, a}, s1, 1},
        {"a rational curve", {p4, c101}, p4, 1},
        {"a plain curve and a polygon", {c100, p4}, c100, 0},
        {"an arc in no profile", {}, a, 0},
    };
    for (const K& k : cas) {
        chaine(k.chaine);
        EXPECT_EQ(teste_rati_profil(k.demande), k.attendu) << k.quoi;
        for (int e : k.chaine)
            a_prof(e);
    }
}

}  // namespace getest
