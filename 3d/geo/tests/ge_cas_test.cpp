// Cutting the selected segments and arcs at their intersections: the command on its selection,
// the cases of the cut, random sets against a brute-force list of crossings, and a table that
// runs full during the cut.
#include "ge_cas.h"

#include "ge_screen.h"

#include "ba_dmo.h"
#include "ba_ord.h"
#include "bd_geo.h"

#include <algorithm>
#include <functional>
#include <random>

namespace {

using getest::coords;

struct Morceau {
    int type;
    std::vector<double> p;
};

class Coupe : public getest::Screen {
protected:
    static int elt(int type, std::vector<double> p, int couleur = 1, int couche = 0, bool marque = true)
    {
        const int n = element(type, p);
        e_color(couleur, n);
        e_couche(couche, n);
        if (marque) e_manip(n);
        return n;
    }
    static int arc(double cx, double cy, double r, double a0, double a1, int couleur = 1)
    {
        a0 *= M_PI / 180, a1 *= M_PI / 180;
        return elt(3, {cx + r * cos(a0), cy + r * sin(a0), 0, cx + r * cos(a1), cy + r * sin(a1), 0, cx, cy, 0},
                   couleur);
    }
    // The valid elements above 3 after the command, by type.
    static std::vector<Morceau> morceaux(int type)
    {
        std::vector<Morceau> v;
        for (int n = 4; !fin_elt(n); n++)
            if (valid_elt(n) && l_type(n) == type) v.push_back({type, coords(n)});
        return v;
    }
    static int compte(int type) { return int(morceaux(type).size()); }
    static bool touche(const std::vector<double>& p, double x, double y)
    {
        return (hypot(p[0] - x, p[1] - y) < 1e-6) || (hypot(p[3] - x, p[4] - y) < 1e-6);
    }
};

// Without a selection the command asks for one and is called again by it.
TEST_F(Coupe, WithoutSelection)
{
    elt(2, {0, 0, 0, 10, 10, 0}, 1, 0, false);
    elt(2, {0, 10, 0, 10, 0, 0}, 1, 0, false);
    nofo_select = 0;
    const std::string avant = state();
    EXPECT_EQ(casse_segments_arcs(30508, 0), 500);
    EXPECT_EQ(nofo_select, 30508);
    EXPECT_EQ(state(), avant);
    nofo_select = 0;
}

// Two crossing segments become four meeting at the crossing; the marks and nofo_select are
// cleared; elements of another colour or layer, or not selected, are not cut.
TEST_F(Coupe, CrossingSegments)
{
    elt(2, {0, 0, 0, 10, 10, 0});
    elt(2, {0, 10, 0, 10, 0, 0});
    elt(2, {0, 5, 0, 10, 5, 0}, 2);
    elt(2, {5, 0, 0, 5, 10, 0}, 1, 3);
    elt(2, {1, 0, 0, 1, 10, 0}, 1, 0, false);
    nofo_select = 30508;
    EXPECT_EQ(casse_segments_arcs(30508, 0), 0);
    EXPECT_EQ(nofo_select, 0);
    const auto s = morceaux(2);
    ASSERT_EQ(s.size(), 7u);
    int au_centre = 0;
    for (const auto& m : s) au_centre += touche(m.p, 5, 5);
    EXPECT_EQ(au_centre, 4);
    for (int n = 4; !fin_elt(n); n++) EXPECT_FALSE(l_manip(n)) << n;
    // Compacted: no deleted element is left.
    for (int n = 4; !fin_elt(n); n++) EXPECT_TRUE(valid_elt(n)) << n;
}

// The cases of the cut, each a fresh selection: element counts by type afterwards.
TEST_F(Coupe, Cases)
{
    struct Cas {
        const char* nom;
        std::function<void()> pose;
        int segments, arcs, lignes;
    } cas[] = {
        {"segment ending on another", [] { elt(2, {0, 0, 0, 10, 0, 0}), elt(2, {5, 0, 0, 5, 8, 0}); }, 3, 0, 0},
        {"line across an arc", [] { elt(5, {-20, 0, 0, 20, 0.001, 0}), arc(0, 0, 10, 0.5, 180.5); }, 0, 2, 1},
        {"segment across an arc twice", [] { arc(0, 0, 10, 10, 170), elt(2, {-20, 5, 0, 20, 5, 0}); }, 3, 3, 0},
        {"identical segments", [] { elt(2, {0, 0, 0, 10, 3, 0}), elt(2, {0, 0, 0, 10, 3, 0}); }, 1, 0, 0},
        {"reversed segments", [] { elt(2, {0, 0, 0, 10, 3, 0}), elt(2, {10, 3, 0, 0, 0, 0}); }, 1, 0, 0},
        {"arcs completing a circle", [] { arc(0, 0, 10, 0, 180), arc(0, 0, 10, 180, 360); }, 0, 2, 0},
        {"identical arcs", [] { arc(0, 0, 10, 0, 90), arc(0, 0, 10, 0, 90); }, 0, 1, 0},
        {"apart", [] { elt(2, {0, 0, 0, 1, 0, 0}), elt(2, {0, 1, 0, 1, 1, 0}); }, 2, 0, 0},
        {"crossing at other heights", [] { elt(2, {0, 0, 0, 10, 10, 0}), elt(2, {0, 10, 1, 10, 0, 1}); }, 2, 0, 0},
    };
    for (const Cas& c : cas) {
        for (int n = 4; !fin_elt(n); n++) sup_bdd_elt(n);
        annule_dmoins();
        c.pose();
        EXPECT_EQ(casse_segments_arcs(30508, 0), 0) << c.nom;
        EXPECT_EQ(compte(2), c.segments) << c.nom;
        EXPECT_EQ(compte(3), c.arcs) << c.nom;
        EXPECT_EQ(compte(5), c.lignes) << c.nom;
    }
}

// The pieces of an arc keep its centre, direction flag and attributes.
TEST_F(Coupe, ArcPiecesKeepTheirCircle)
{
    const int a = arc(2, 3, 10, 0, 180);
    e_sarc(a);
    e_trait(205, a);
    e_groupe(7, a);
    e_ngda(4, a);
    elt(2, {2, -20, 0, 2, 20, 0});
    EXPECT_EQ(casse_segments_arcs(30508, 0), 0);
    int arcs = 0;
    for (int n = 4; !fin_elt(n); n++) {
        if (l_type(n) != 3) continue;
        arcs++;
        const auto p = coords(n);
        EXPECT_EQ(p[6], 2);
        EXPECT_EQ(p[7], 3);
        EXPECT_NEAR(hypot(p[0] - 2, p[1] - 3), 10, 1e-9);
        EXPECT_NEAR(hypot(p[3] - 2, p[4] - 3), 10, 1e-9);
        EXPECT_TRUE(touche(p, 2, 13));
        EXPECT_EQ(l_sarc(n), 1);
        EXPECT_EQ(l_trait(n), 205);
        EXPECT_EQ(l_groupe(n), 7);
        EXPECT_EQ(l_ngda(n), 4);
        EXPECT_FALSE(tes_his(n));
    }
    EXPECT_EQ(arcs, 2);
}

// Our own crossing of two segments' interiors (ends excluded by tol).
bool croise(const double* a, const double* b, double* x, double tol)
{
    const double dx = a[3] - a[0], dy = a[4] - a[1], ex = b[3] - b[0], ey = b[4] - b[1];
    const double d = dx * ey - dy * ex;
    if (fabs(d) < 1e-12) return false;
    const double t = ((b[0] - a[0]) * ey - (b[1] - a[1]) * ex) / d;
    const double u = ((b[0] - a[0]) * dy - (b[1] - a[1]) * dx) / d;
    const double la = hypot(dx, dy), lb = hypot(ex, ey);
    if (t * la <= tol || (1 - t) * la <= tol || u * lb <= tol || (1 - u) * lb <= tol) return false;
    x[0] = a[0] + t * dx, x[1] = a[1] + t * dy;
    return true;
}

// Random segments: each ends in one more piece than it has crossings in the brute-force pair
// list, the pieces lie on their segment, and no two pieces cross inside their length.
TEST_F(Coupe, RandomSegmentsAgainstPairList)
{
    std::mt19937 g(3816);
    std::uniform_real_distribution<double> u(0, 100);
    for (int essai = 0; essai < 4; essai++) {
        for (int n = 4; !fin_elt(n); n++) sup_bdd_elt(n);
        annule_dmoins();
        const int nb = 12 + essai * 4;
        std::vector<std::vector<double>> s;
        for (int k = 0; k < nb; k++) {
            s.push_back({u(g), u(g), 0, u(g), u(g), 0});
            elt(2, s.back());
        }
        std::vector<int> attendu(nb, 1);
        int total = nb;
        for (int i = 0; i < nb; i++)
            for (int j = i + 1; j < nb; j++) {
                double x[2];
                if (croise(s[i].data(), s[j].data(), x, 1e-3)) attendu[i]++, attendu[j]++, total += 2;
            }
        EXPECT_EQ(casse_segments_arcs(30508, 0), 0);
        const auto m = morceaux(2);
        ASSERT_EQ(int(m.size()), total) << essai;
        std::vector<int> trouve(nb, 0);
        for (const auto& p : m) {
            int porteur = -1;
            for (int k = 0; k < nb && porteur < 0; k++) {
                const double* a = s[k].data();
                const double l = hypot(a[3] - a[0], a[4] - a[1]);
                const auto sur = [&](const double* q) {
                    const double c = ((q[0] - a[0]) * (a[4] - a[1]) - (q[1] - a[1]) * (a[3] - a[0])) / l;
                    const double t = ((q[0] - a[0]) * (a[3] - a[0]) + (q[1] - a[1]) * (a[4] - a[1])) / (l * l);
                    return fabs(c) < 1e-6 && t > -1e-9 && t < 1 + 1e-9;
                };
                if (sur(p.p.data()) && sur(p.p.data() + 3)) porteur = k;
            }
            ASSERT_GE(porteur, 0);
            trouve[porteur]++;
        }
        EXPECT_EQ(trouve, attendu) << essai;
        for (size_t i = 0; i < m.size(); i++)
            for (size_t j = i + 1; j < m.size(); j++) {
                double x[2];
                EXPECT_FALSE(croise(m[i].p.data(), m[j].p.data(), x, 1e-3)) << essai << " " << i << " " << j;
            }
    }
}

// The spatial intersection: straight elements out of one horizontal plane meet in space; an arc
// out of the other's plane is not served.
TEST_F(Coupe, IntersectionInSpace)
{
    double a[9] = {0, 0, 0, 10, 10, 10, 0, 0, 0}, b[9] = {0, 10, 0, 10, 0, 10, 0, 0, 0};
    double p1[3], p2[3];
    int n = -1;
    EXPECT_EQ(intersec_3d(2, 2, a, b, p1, p2, &n), 0);
    EXPECT_EQ(n, 1);
    EXPECT_NEAR(p1[0], 5, 1e-9);
    EXPECT_NEAR(p1[1], 5, 1e-9);
    EXPECT_NEAR(p1[2], 5, 1e-9);
    EXPECT_EQ(memcmp(p1, p2, sizeof p1), 0);
    double c[9] = {0, 10, 0, 10, 0, 20, 0, 0, 0};
    EXPECT_EQ(intersec_3d(2, 2, a, c, p1, p2, &n), -1);
    EXPECT_EQ(n, 0);
    double h[9] = {-5, 0, 3, 5, 0, 3, 0, 0, 0}, arc[9] = {4, 0, 3, 0, 4, 3, 0, 0, 3};
    EXPECT_EQ(intersec_3d(2, 3, h, arc, p1, p2, &n), 0);
    EXPECT_EQ(n, 1);
    EXPECT_NEAR(p1[0], 4, 1e-9);
    EXPECT_EQ(p1[2], 3);
    arc[8] = 4, arc[2] = arc[5] = 4;
    EXPECT_EQ(intersec_3d(2, 3, h, arc, p1, p2, &n), -30003);
    EXPECT_EQ(intersec_3d(1, 3, h, arc, p1, p2, &n), -30003);
    EXPECT_EQ(n, 0);
}

// Duplicates: same ends, reversed ends for segments only, arcs with their centres.
TEST_F(Coupe, Duplicates)
{
    ELEMENT a{{0, 0, 0, 10, 0, 0, 0, 0, 0}, 2, 0, 1, 0, 0, 0, 0, 0};
    ELEMENT b = a;
    EXPECT_EQ(supperpose_element(&a, &b), 0);
    b.tabfca[0] = 10, b.tabfca[3] = 0;
    EXPECT_EQ(supperpose_element(&a, &b), 0);
    b.tabfca[3] = 0.001;
    EXPECT_EQ(supperpose_element(&a, &b), -1);
    ELEMENT c{{10, 0, 0, -10, 0, 0, 0, 0, 0}, 3, 0, 1, 0, 0, 0, 0, 0}, d = c;
    EXPECT_EQ(supperpose_element(&c, &d), 0);
    d.tabfca[0] = -10, d.tabfca[3] = 10;
    EXPECT_EQ(supperpose_element(&c, &d), -1);
    d = c, d.tabfca[7] = 0.5;
    EXPECT_EQ(supperpose_element(&c, &d), -1);
}

class CoupePleine : public Coupe {
protected:
    std::string limits() const override { return "MAXELT 24\n"; }
};

// The table runs full in the middle of the cut: the pieces of the run go, the elements it had
// cut come back, and nothing is written over element 0.
TEST_F(CoupePleine, FullTableKeepsThePiece)
{
    for (int k = 0; k < 4; k++) elt(2, {0, 1.0 + k, 0, 10, 1.0 + k, 0}, 1, 0, false);
    elt(2, {5, 0, 0, 5, 10, 0}, 1, 0, false);
    elt(2, {6, 0, 0, 6, 10, 0}, 1, 0, false);
    const std::string avant = state();
    const auto zero = coords(0);
    const int type0 = l_type(0);
    for (int n = 12; !fin_elt(n); n++) e_manip(n);
    EXPECT_EQ(casse_seg_arc(), 6);
    for (int n = 12; !fin_elt(n); n++) a_manip(n);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(coords(0), zero);
    EXPECT_EQ(l_type(0), type0);
}

}  // namespace
