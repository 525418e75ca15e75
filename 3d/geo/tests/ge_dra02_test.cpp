// The decomposed kinds drawn by a window redraw from the display cache on the shared X server: the
// pixels of a rectangle, an oblong, a circle and a revolved blank lie where their cached polylines
// say, and nowhere off them.
#include "../../base/tests/ba_dra_test.h"
#include "ba_dra.h"

namespace {

class Figures : public batest::Display {
protected:
    int hauteur() const { return get_yfen_h(n_) - get_yfen_b(n_); }
};

// The window pixels of the polylines of element e, sampled every half unit along each piece.
std::vector<std::pair<int, int>> le_long(int e)
{
    std::vector<std::pair<int, int>> v;
    int nbc = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    if (!lit_dra(e, &nbc, &nbp, &pts, &pol))
        return v;
    const double* p = pts;
    for (int c = 0; c < nbc; c++) {
        for (int k = 0; k + 1 < nbp[c]; k++) {
            const double* a = p + 3 * k;
            const double* b = a + 3;
            const int n = int(std::hypot(b[0] - a[0], b[1] - a[1]) * 2) + 1;
            for (int i = 0; i <= n; i++)
                v.push_back({int(std::lround(a[0] + (b[0] - a[0]) * i / n)), int(std::lround(a[1] + (b[1] - a[1]) * i / n))});
        }
        p += 3 * nbp[c];
    }
    return v;
}

TEST_F(Figures, DecomposedKindsDrawnFromTheCache)
{
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.05;
    const int rect = element(9, {20, 20, 0, 120, 80, 0, 120, 20, 0}, 0, 3);
    const int obl = element(19, {160, 30, 0, 300, 90, 0, 300, 30, 0}, 0, 4);
    const int cer = element(6, {90, 180, 0, 90, 180, 0, 60, 180, 0}, 0, 3);
    const int brut = element(3001, {}, 0, 4);
    {
        auto* types = static_cast<int32_t*>(mallocC(4));
        auto* forms = static_cast<double*>(mallocC(72));
        const double f[9] = {200, 40, 0, 330, 40, 0, 0, 0, 0};
        types[0] = 2;
        memcpy(forms, f, sizeof f);
        const double bornes[6] = {200, 0, 0, 330, 40, 0};
        ASSERT_EQ(ecrit_brut_origine_2d(1, types, forms, bornes, brut), 1);
    }
    traite_bdd_dra(0, dernier_elt());
    cree_bdd_dra();
    bstate[BS_TRACE_CONTENU] = 1;
    bstate[BS_AXES_VISIBLES] = 0;
    bstate[BS_POLES] = 0;
    bstate[BS_AXES_ORIGINE_PLANS] = 0;
    istate[IS_GENRE_GRILLE] = 0;
    put_rap_dist_larg(0.5);
    const auto vide = trace([] {});
    EXPECT_TRUE(vide.empty());
    EXPECT_EQ(redessine_c(n_, 1), 0);
    settle();
    const auto allumes = lit();
    screenshot("decomposed_kinds");
    // The raw stock keeps its cached polylines, but a window draws it through the revolution
    // drawer, which draws nothing yet.
    EXPECT_FALSE(le_long(brut).empty());
    for (int e : {rect, obl, cer}) {
        const auto l = le_long(e);
        ASSERT_FALSE(l.empty()) << e;
        int touches = 0;
        int dedans = 0;
        for (auto [x, y] : l) {
            // The blank's meridians below the axis lie under the window.
            if (y < 1 || y > hauteur() - 2 || x < 1 || x > width() - 2)
                continue;
            dedans++;
            bool pres = false;
            for (int dx = -1; dx <= 1 && !pres; dx++)
                for (int dy = -1; dy <= 1 && !pres; dy++)
                    pres = allumes.count({x + dx, y + dy}) != 0;
            touches += pres;
        }
        EXPECT_GT(dedans, 100) << e;
        EXPECT_EQ(touches, dedans) << "every sample of element " << e << " is drawn";
    }
    // Inside the rectangle, the oblong and the circle nothing is drawn.
    for (auto [x, y] : {std::pair{70, 50}, {230, 60}, {60, 180}, {50, 170}})
        EXPECT_FALSE(on(x, y)) << x << " " << y;
    // The oblong's ends bulge out to x = 130 and x = 330 on its middle line.
    EXPECT_TRUE(on(130, 60) || on(131, 60) || on(129, 60));
    EXPECT_TRUE(on(330, 60) || on(329, 60) || on(331, 60));
    put_rap_dist_larg(1);
}

}  // namespace
