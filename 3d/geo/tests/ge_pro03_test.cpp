// Closed profiles: signed area against the shoelace formula with exact circular segments,
// counterclockwise orientation with the whole state compared, reversal, and the section markers
// of several profiles.
#include "ge_chain.h"

#include "bd_elr.h"

namespace getest {

class Fermes : public Chaine {
protected:
    // A random closed profile round a star-shaped polygon, each side a segment or an arc
    // bulging out or in, run counterclockwise or clockwise. Gives the elements in the order
    // of travel (negative when reversed) and the signed area, counterclockwise positive.
    template <class G>
    std::vector<int> ferme(G& g, bool ccw, long double* aire)
    {
        std::uniform_real_distribution<double> u(0, 1);
        std::uniform_int_distribution<int> um(3, 9);
        const int m = um(g);
        const L3 o{u(g) * 100 - 50, u(g) * 100 - 50, 0};
        std::vector<L3> v;
        for (int i = 0; i < m; i++) {
            const long double a = 2 * M_PI * (i + 0.2 + 0.6 * u(g)) / m, r = 5 + 20 * u(g);
            v.push_back(L3{o[0] + r * std::cos(a), o[1] + r * std::sin(a), 0});
        }
        if (!ccw)
            std::reverse(v.begin(), v.end());
        std::vector<int> chaine;
        long double s = 0;
        for (int i = 0; i < m; i++) {
            const L3 &A = v[size_t(i)], &B = v[size_t((i + 1) % m)];
            s += (A[0] * B[1] - B[0] * A[1]) / 2;
            if (u(g) < 0.4) {
                chaine.push_back(Chaine_seg(A, B));
                continue;
            }
            // Signed sweep in the order of travel (positive: counterclockwise about the centre).
            const long double sw = (u(g) < 0.5 ? 1 : -1) * (0.2 + 1.6 * u(g));
            const long double c = std::hypot(B[0] - A[0], B[1] - A[1]);
            const long double r = c / (2 * std::sin(std::fabs(sw) / 2)), d = r * std::cos(std::fabs(sw) / 2);
            const long double ux = (B[0] - A[0]) / c, uy = (B[1] - A[1]) / c;
            const long double sg = sw > 0 ? 1 : -1;
            const L3 C{(A[0] + B[0]) / 2 - sg * d * uy, (A[1] + B[1]) / 2 + sg * d * ux, 0};
            s += r * r / 2 * (sw - std::sin(sw));
            chaine.push_back(sw > 0 ? Chaine_arc(A, B, C) : -Chaine_arc(B, A, C));
        }
        *aire = s;
        return chaine;
    }
    static std::vector<int> numeros_libres(const std::vector<int>& c)
    {
        std::vector<int> v;
        for (int e : c)
            v.push_back(std::abs(e));
        return v;
    }
};

TEST_F(Fermes, SignedAreaAgainstTheShoelaceFormula)
{
    std::mt19937 g(2026);
    for (int k = 0; k < 60; k++) {
        long double aire = 0;
        const auto c = ferme(g, k % 2 == 0, &aire);
        chaine(c);
        const double s = calcul_surf_profil_ferme(0, std::abs(c[0]));
        EXPECT_NEAR(s, -double(aire), 1e-9 * std::fabs(double(aire))) << k;
        for (int e : c)
            a_prof(std::abs(e));
    }
}

TEST_F(Fermes, OrientationMakesEveryClosedProfileCounterclockwise)
{
    std::mt19937 g(515);
    for (int k = 0; k < 40; k++) {
        long double aire = 0;
        const auto c = ferme(g, k % 3 != 0, &aire);
        // Deep inward arcs may turn a side over: the computed area decides.
        const bool ccw = aire > 0;
        chaine(c);
        const auto avant = liens();
        int first = std::abs(c.front()), first_inv = c.front() < 0, last = std::abs(c.back()),
            last_inv = c.back() < 0, side = 2;
        ASSERT_EQ(oriente_trigo_profil_ferme(0, 0, &first, &first_inv, &last, &last_inv, &side), 1) << k;
        if (ccw) {
            EXPECT_EQ(liens(), avant) << k;
            EXPECT_EQ(first, std::abs(c.front()));
            EXPECT_EQ(last, std::abs(c.back()));
            EXPECT_EQ(side, 2);
        } else {
            // The chain run the other way: every link exchanged, every direction toggled.
            std::vector<int> inverse;
            for (auto it = c.rbegin(); it != c.rend(); ++it)
                inverse.push_back(-*it);
            EXPECT_EQ(liens(), avec_chaine(avant, inverse)) << k;
            EXPECT_EQ(first, std::abs(c.back()));
            EXPECT_EQ(first_inv, c.back() < 0 ? 0 : 1);
            EXPECT_EQ(last, std::abs(c.front()));
            EXPECT_EQ(last_inv, c.front() < 0 ? 0 : 1);
            EXPECT_EQ(side, 3);
        }
        EXPECT_LT(calcul_surf_profil_ferme(0, first), 0) << k;
        for (int e : c)
            a_prof(std::abs(e));
    }
}

TEST_F(Fermes, OpenOrFlatProfilesAreLeftAsTheyAre)
{
    // Open: three sides of a square.
    const int a = seg(0, 0, 10, 0), b = seg(10, 0, 10, 10), c = seg(10, 10, 0, 10);
    // Flat: there and back.
    const int d = seg(50, 0, 60, 0), e = seg(60, 0, 50, 0);
    // Closed only in x-y: the end 5 above the start.
    const int f = seg(0, 100, 10, 100), h = seg(10, 100, 10, 110), i = seg(10, 110, 0, 100, 0, 5);
    struct K {
        const char* quoi;
        std::vector<int> c;
        int oui_3d;
        int attendu;
    } cas[] = {
        {"open", {a, b, c}, 0, 0},
        {"no area", {d, e}, 0, 0},
        {"closed in x-y, open in 3D", {f, h, i}, 1, 0},
        {"closed in x-y", {f, h, i}, 0, 1},
    };
    for (const K& k : cas) {
        chaine(k.c);
        const auto avant = liens();
        int first = k.c.front(), first_inv = 0, last = k.c.back(), last_inv = 0, side = 2;
        EXPECT_EQ(oriente_trigo_profil_ferme(k.oui_3d, 0, &first, &first_inv, &last, &last_inv, &side), k.attendu)
            << k.quoi;
        EXPECT_EQ(liens(), avant) << k.quoi;  // f, h, i run counterclockwise
        EXPECT_EQ(first, k.c.front()) << k.quoi;
        EXPECT_EQ(last, k.c.back()) << k.quoi;
        EXPECT_EQ(first_inv, 0) << k.quoi;
        EXPECT_EQ(last_inv, 0) << k.quoi;
        EXPECT_EQ(side, 2) << k.quoi;
        for (int x : k.c)
            a_prof(x);
    }
}

TEST_F(Fermes, AreaEdgeCases)
{
    const int s1 = seg(0, 0, 1, 0), s2 = seg(1, 0, 1, 1), s3 = seg(1, 1, 0, 1), s4 = seg(0, 1, 0, 0);
    chaine({s1, s2, s3, s4});
    EXPECT_NEAR(calcul_surf_profil_ferme(0, s1), -1, 1e-12);
    for (int e : {s1, s2, s3, s4})
        e_sinv(e);
    EXPECT_NEAR(calcul_surf_profil_ferme(0, s1), 1, 1e-12);
    struct K {
        const char* quoi;
        int type;
        std::vector<double> fca;
        double attendu;
    } cas[] = {
        {"circle of radius 2", 6, {2, 0, 0, 0, 0, 0, 0, 0, 0}, -4 * M_PI},
        {"rectangle 4 by 3", 9, {0, 0, 0, 4, 3, 0, 4, 0, 0}, -12},
        {"oblong a = 4, d = 2", 19, {0, 0, 0, 4, 2, 0, 4, 0, 0}, -8 - M_PI},
        {"an arc in space adds nothing", 63, {0, 0, 0, 1, 0, 0, 0, 1, 0}, 0},
    };
    for (const K& k : cas)
        EXPECT_NEAR(calcul_surf_profil_ferme(0, montre(element(k.type, k.fca))), k.attendu, 1e-12) << k.quoi;
}

// Curves count by their pole polygon, rational poles divided by their weights.
TEST_F(Fermes, CurvesByTheirPoles)
{
    auto courbe = [&](int type, std::vector<double> poles, int rat) {
        const int n = montre(element(type, {0, 0, 0}));
        EXPECT_EQ(cre_cou(n), 1);
        COURBE k;
        init_courbe(&k);
        k.cas = 1, k.rat = rat, k.nbp = int(poles.size()) / (3 + rat), k.nb = 10;
        EXPECT_EQ(alloue_adpts_cou(k.nbp, rat, &k.adrpts), 1);
        std::memcpy(k.adrpts, poles.data(), poles.size() * sizeof(double));
        EXPECT_EQ(e_struct_courbe(&k, n), 1);
        return n;
    };
    // The lower and upper halves of a 2 by 2 square, as two curves.
    const int c1 = courbe(100, {0, 0, 0, 2, 0, 0, 2, 2, 0}, 0);
    const int c2 = courbe(101, {4, 4, 0, 2, 0, 2, 0, 1, 0, 0, 0, 1}, 1);
    chaine({c1, c2});
    EXPECT_NEAR(calcul_surf_profil_ferme(0, c1), -4, 1e-12);
}

TEST_F(Fermes, ReversalOfAWholeProfile)
{
    const int a = seg(0, 0, 1, 0), b = arc(1, 1, 1, -M_PI / 2, 0), c = seg(2, 1, 2, 5);
    chaine({a, b, -c});
    const auto avant = liens();
    EXPECT_EQ(inverse_tout_profil(b), 1);
    EXPECT_EQ(liens(), avec_chaine(avant, {c, -b, -a}));
    EXPECT_EQ(inverse_tout_profil(c), 1);
    EXPECT_EQ(liens(), avant);
    // A lone element is run the other way.
    const int d = seg(9, 9, 10, 10);
    chaine({d});
    const auto seul = liens();
    inverse_tout_profil(d);
    EXPECT_EQ(liens(), avec_chaine(seul, {-d}));
}

TEST_F(Fermes, MarkersOfSeveralProfiles)
{
    auto marque = [](int e, int m1, int m2) {
        if (!tes_edm_elt(e)) {
            ASSERT_TRUE(cre_edm_elt(e));
        }
        EDM edm{};
        edm.mar1 = m1, edm.mar2 = m2;
        e_struct_edm_elt(&edm, e);
    };
    // Three profiles of three elements.
    std::vector<std::vector<int>> p(3);
    for (int i = 0; i < 3; i++) {
        const double y = 10.0 * i;
        p[size_t(i)] = {seg(0, y, 1, y), seg(1, y, 2, y), seg(2, y, 3, y)};
        chaine(p[size_t(i)]);
    }
    std::vector<int> firsts{p[0][0], p[1][0], p[2][0]};
    EXPECT_EQ(test_validite_marqueurs_multi(3, firsts.data()), 0);
    // Two first markers in each: equal counts pass.
    for (int i = 0; i < 3; i++) {
        marque(p[size_t(i)][0], 1, 0);
        marque(p[size_t(i)][1], 1, 0);
    }
    EXPECT_EQ(test_validite_marqueurs_multi(3, firsts.data()), 0);
    // Markers on the last elements are never inspected, the second one included.
    marque(p[1][2], 1, 1);
    EXPECT_EQ(test_validite_marqueurs_multi(3, firsts.data()), 0);
    // A second marker before the last element: 300.
    marque(p[2][1], 1, 1);
    EXPECT_EQ(test_validite_marqueurs_multi(3, firsts.data()), 300);
    marque(p[2][1], 1, 0);
    // Two against three first markers: 301.
    marque(p[0][2], 0, 0);
    const int x = seg(3, 0, 4, 0);
    for (int e : p[0])
        a_prof(e);
    p[0].push_back(x);
    chaine(p[0]);
    marque(p[0][2], 1, 0);
    EXPECT_EQ(test_validite_marqueurs_multi(3, firsts.data()), 301);
    // A profile of one element counts no marker.
    const int seul = seg(50, 50, 51, 51);
    chaine({seul});
    marque(seul, 1, 1);
    std::vector<int> deux{seul, seul};
    EXPECT_EQ(test_validite_marqueurs_multi(2, deux.data()), 0);
}

}  // namespace getest
