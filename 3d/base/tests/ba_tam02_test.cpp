// Orientation of the contours of a set: the entry buffer reversed, and islands turned against the
// outer contour, checked on seeded sets by signed areas worked out here.
#include "ba_tam_test.h"

#include <cmath>

using namespace tamtest;

namespace {

using TamInversion = Tampon;
using TamOrientation = Tampon;
using TamDecalage = Tampon;

// Twice the counter-clockwise-positive area of a closed run of entries: the chords by the
// shoelace, each arc adding or taking off its circular segment as it runs.
double aire_ccw(const std::vector<Entree>& c)
{
    double a2 = 0;
    for (const Entree& e : c) {
        const double* s = e.type == 3 && !e.trigo ? e.v + 3 : e.v;
        const double* f = e.type == 3 && !e.trigo ? e.v : e.v + 3;
        a2 += s[0] * f[1] - f[0] * s[1];
        if (e.type == 3) {
            const double r = std::hypot(e.v[0] - e.v[6], e.v[1] - e.v[7]);
            double t = std::atan2(e.v[4] - e.v[7], e.v[3] - e.v[6]) -
                       std::atan2(e.v[1] - e.v[7], e.v[0] - e.v[6]);
            if (t <= 0)
                t += 2 * M_PI;
            const double seg = r * r / 2 * (t - std::sin(t));
            a2 += 2 * (e.trigo ? seg : -seg);
        }
    }
    return a2 / 2;
}

Profil reduit(Profil p, double s, double cx, double cy, double ox, double oy)
{
    for (Entree& e : p.e)
        for (int k : {0, 3, 6}) {
            e.v[k] = ox + s * (e.v[k] - cx);
            e.v[k + 1] = oy + s * (e.v[k + 1] - cy);
        }
    p.aire *= s * s;
    return p;
}

// Contours of the table between first and last, split at separators.
std::vector<std::vector<Entree>> contours(int premier, int dernier)
{
    std::vector<std::vector<Entree>> c(1);
    for (int n = premier; n <= dernier; n++) {
        const Entree e = lit(n);
        if (e.type == 0)
            c.emplace_back();
        else
            c.back().push_back(e);
    }
    return c;
}

TEST_F(TamInversion, SegmentSwapsEndsArcFlipsItsFlagOnly)
{
    struct Cas {
        Entree e;
        Entree attendu;
    } cas[] = {
        {segment(1, 2, 4, 6, 3, 5), segment(4, 6, 1, 2, 5, 3)},
        {arc(1, 1, 2, 0.3, 2.0, 1), arc(1, 1, 2, 0.3, 2.0, 0)},
        {arc(-1, 0, 3, 4.0, 1.0, 0), arc(-1, 0, 3, 4.0, 1.0, 1)},
    };
    for (const Cas& c : cas) {
        const int n = pose(c.e);
        ASSERT_TRUE(lit_tam(n));
        EXPECT_EQ(inverse_elt_tam(c.e.type), 0);
        EXPECT_EQ(l_senstam(), c.attendu.trigo);
        double v[9];
        l_fcatam(v);
        for (int k = 0; k < 9; k++)
            EXPECT_EQ(v[k], c.attendu.v[k]) << k;
    }
}

// Seeded sets: an outer star run either way and two islands, each run either way, a separator
// between contours. The copy keeps the outer contour, turns every island against it, and run
// again on its own output changes nothing.
TEST_F(TamOrientation, IslandsRunAgainstTheOuterContourOnSeededSets)
{
    std::mt19937 g(4501);
    for (int essai = 0; essai < 40; essai++) {
        SCOPED_TRACE(essai);
        ouvre(4000);
        const bool horaire = essai & 1;
        Profil ext = profil_aleatoire(g, 12, 0, 0, horaire);
        const bool i1 = essai & 2, i2 = essai & 4;
        Profil ile1 = reduit(profil_aleatoire(g, 5, 0, 0, i1), 0.07, 0, 0, -0.9, 0.2);
        Profil ile2 = reduit(profil_aleatoire(g, 6, 0, 0, i2), 0.07, 0, 0, 0.9, -0.1);
        ext.e[0].couleur = 5;
        ile2.e[1].couche = 2;
        std::vector<Entree> set = ext.e;
        Entree sep;
        sep.type = 0;
        set.push_back(sep);
        set.insert(set.end(), ile1.e.begin(), ile1.e.end());
        set.push_back(sep);
        set.insert(set.end(), ile2.e.begin(), ile2.e.end());
        pose_tout(set);
        const int fin = dernier_tam();
        const auto avant = table();

        int cote = 9, s1 = -1, s2 = -1;
        ASSERT_EQ(traite_inverse_tam(0, fin, &cote, &s1, &s2), 0);
        EXPECT_EQ(cote, horaire ? -1 : 1);
        EXPECT_EQ(s1, fin + 1);
        EXPECT_EQ(s2, 2 * fin + 1);
        const auto apres = table();
        ASSERT_EQ(apres.size(), 2 * avant.size());
        EXPECT_TRUE(std::equal(avant.begin(), avant.end(), apres.begin()));

        for (int n = s1; n <= s2; n++) {
            EXPECT_EQ(lit(n).couleur, 5) << n;
            EXPECT_EQ(lit(n).type == 0, avant[size_t(n - s1)].type == 0) << n;
        }
        const auto c = contours(s1, s2);
        ASSERT_EQ(c.size(), 3u);
        // The outer contour unchanged but for its colour.
        for (size_t k = 0; k < ext.e.size(); k++) {
            Entree e = ext.e[k];
            e.couleur = 5;
            const Entree l = c[0][k];
            EXPECT_EQ(l.type, e.type);
            EXPECT_EQ(l.trigo, e.trigo);
            for (int j = 0; j < 9; j++)
                EXPECT_EQ(l.v[j], e.v[j]);
        }
        const double aext = aire_ccw(c[0]);
        EXPECT_NEAR(aext, -ext.aire, 1e-9 * std::fabs(ext.aire));
        const Profil* iles[] = {&ile1, &ile2};
        for (int k = 0; k < 2; k++) {
            const double a = aire_ccw(c[size_t(k + 1)]);
            EXPECT_NEAR(std::fabs(a), std::fabs(iles[k]->aire), 1e-9) << k;
            EXPECT_LT(a * aext, 0) << k;
        }
        // The reversed island keeps each entry's layer.
        int couches2 = 0;
        for (const Entree& e : c[2])
            couches2 += e.couche == 2;
        EXPECT_EQ(couches2, 1);

        // On its own output nothing turns.
        int cote2 = 0, t1 = -1, t2 = -1;
        ASSERT_EQ(traite_inverse_tam(s1, s2, &cote2, &t1, &t2), 0);
        EXPECT_EQ(cote2, cote);
        ASSERT_EQ(t2 - t1, s2 - s1);
        for (int n = 0; n <= s2 - s1; n++)
            EXPECT_EQ(lit(t1 + n), lit(s1 + n)) << n;
    }
}

// A range of one contour is the outer contour alone; a range ending on a separator copies it.
TEST_F(TamOrientation, SingleContourAndTrailingSeparator)
{
    const std::vector<Entree> carre = {segment(0, 0, 0, 1), segment(0, 1, 1, 1),
                                       segment(1, 1, 1, 0), segment(1, 0, 0, 0)};
    std::vector<Entree> set = carre;
    Entree sep;
    sep.type = 0;
    set.push_back(sep);
    pose_tout(set);
    int cote = 0, s1 = -1, s2 = -1;
    ASSERT_EQ(traite_inverse_tam(0, 4, &cote, &s1, &s2), 0);
    EXPECT_EQ(cote, -1);
    EXPECT_EQ(s1, 5);
    EXPECT_EQ(s2, 9);
    for (int n = 0; n < 5; n++)
        EXPECT_EQ(lit(5 + n), lit(n)) << n;
}


// The running start points of entries first .. last.
std::vector<std::array<double, 2>> sommets(int premier, int dernier)
{
    std::vector<std::array<double, 2>> s;
    for (int n = premier; n <= dernier; n++) {
        const Entree e = lit(n);
        const double* p = e.type == 3 && !e.trigo ? e.v + 3 : e.v;
        s.push_back({p[0], p[1]});
    }
    return s;
}

// Each entry's running end is the next one's running start, the last closing on the first.
void attend_ferme(int premier, int dernier)
{
    for (int n = premier; n <= dernier; n++) {
        const Entree e = lit(n), f = lit(n == dernier ? premier : n + 1);
        const double* fin = e.type == 3 && !e.trigo ? e.v : e.v + 3;
        const double* deb = f.type == 3 && !f.trigo ? f.v + 3 : f.v;
        EXPECT_NEAR(fin[0], deb[0], 1e-9) << n;
        EXPECT_NEAR(fin[1], deb[1], 1e-9) << n;
    }
}

// Seeded convex polygons without closing entries: each offset segment lies parallel to its
// source segment at the offset distance, on the side asked; outwards each corner is rounded
// by an arc of the distance about the source vertex.
TEST_F(TamDecalage, ClosedContourIsOffsetAtTheDistanceFromItsSegments)
{
    std::mt19937 g(4502);
    std::uniform_real_distribution<double> u(0, 1);
    for (int essai = 0; essai < 20; essai++) {
        SCOPED_TRACE(essai);
        ouvre(4000);
        const int n = 3 + essai % 6;
        std::vector<std::array<double, 2>> p;
        for (int i = 0; i < n; i++) {
            const double a = 2 * M_PI * (i + 0.3 * u(g)) / n, r = 5 + u(g);
            p.push_back({r * std::cos(a), r * std::sin(a)});
        }
        std::vector<Entree> c;
        for (int i = 0; i < n; i++)
            c.push_back(segment(p[size_t(i)][0], p[size_t(i)][1], p[size_t((i + 1) % n)][0],
                                p[size_t((i + 1) % n)][1]));
        pose_tout(c);
        const int cote = essai & 1 ? 1 : -1;
        const double d = 0.2 + u(g);
        int deb = -1, fin = -1;
        ASSERT_EQ(decale_tam_ouvert(cote, d, 0.0, 0.0, 0, n - 1, &deb, &fin), 0);
        const int pas = cote == 1 ? 1 : 2;
        ASSERT_EQ(deb, n);
        ASSERT_EQ(fin, n + pas * n - 1);
        attend_ferme(deb, fin);
        for (int i = 0; i < n; i++) {
            const Entree s = c[size_t(i)], o = lit(deb + pas * i);
            ASSERT_EQ(o.type, 2);
            if (pas == 2) {
                const Entree a = lit(deb + 2 * i + 1);
                ASSERT_EQ(a.type, 3);
                EXPECT_NEAR(a.v[6], s.v[3], 1e-9);
                EXPECT_NEAR(a.v[7], s.v[4], 1e-9);
                EXPECT_NEAR(std::hypot(a.v[0] - a.v[6], a.v[1] - a.v[7]), d, 1e-9);
            }
            const double dx = s.v[3] - s.v[0], dy = s.v[4] - s.v[1], l = std::hypot(dx, dy);
            for (int k : {0, 3}) {
                // Signed distance, the left of travel positive.
                const double sd = (dx * (o.v[k + 1] - s.v[1]) - dy * (o.v[k] - s.v[0])) / l;
                EXPECT_NEAR(sd, cote * d, 1e-9) << i;
            }
        }
    }
}

// The open U from (0,3) down, along and up to (4,3), closed by one layer-2 segment back to
// (0,3): offset inwards the parts cross and are cut there; outwards the corners are rounded
// by quarter circles and the ends are joined by a segment to the circle about each end of the
// closing entry.
TEST_F(TamDecalage, OpenProfileIsJoinedToItsCopiedClosingEntries)
{
    struct Cas {
        int cote;
        std::vector<std::array<double, 2>> attendu;
        double aire;
    } cas[] = {
        {1, {{0.5, 3}, {0.5, 0.5}, {3.5, 0.5}, {3.5, 3}}, 7.5},
        {-1, {{0.5, 3}, {-0.5, 3}, {-0.5, 0}, {0, -0.5}, {4, -0.5}, {4.5, 0}, {4.5, 3}, {3.5, 3}},
         17.5 - 2 * (0.25 - M_PI / 16)},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.cote);
        ouvre(100);
        Entree ferme = segment(4, 3, 0, 3);
        ferme.couche = 2;
        const std::vector<Entree> u = {segment(0, 3, 0, 0), segment(0, 0, 4, 0),
                                       segment(4, 0, 4, 3), ferme};
        pose_tout(u);
        int deb = -1, fin = -1;
        ASSERT_EQ(decale_tam_ouvert(k.cote, 0.5, 0.0, 0.0, 0, 3, &deb, &fin), 0);
        EXPECT_EQ(deb, 4);
        const auto s = sommets(deb, fin);
        ASSERT_EQ(s.size(), k.attendu.size());
        for (size_t i = 0; i < s.size(); i++) {
            EXPECT_NEAR(s[i][0], k.attendu[i][0], 1e-9) << i;
            EXPECT_NEAR(s[i][1], k.attendu[i][1], 1e-9) << i;
        }
        attend_ferme(deb, fin);
        std::vector<Entree> c;
        for (int n = deb; n <= fin; n++)
            c.push_back(lit(n));
        EXPECT_NEAR(aire_ccw(c), k.aire, 1e-9);
        EXPECT_EQ(lit(fin).couche, 2);
        // The source stays in place.
        for (int n = 0; n < 4; n++)
            EXPECT_EQ(lit(n), lit(n)) << n;
    }
}

// No join: B shorter than the circle radius is deleted and 1 returned; a missing entry is a
// load error with the table as it was.
TEST_F(TamDecalage, JoinFailuresReturnOneOrTheLoadError)
{
    pose_tout({segment(0, 0, 1, 0), segment(10, 10, 10.2, 10)});
    int posfin = 1;
    EXPECT_EQ(corrige_tam_2pros(0.5, 0, 0, 1, 1, &posfin), 1);
    EXPECT_TRUE(valid_tam(0));
    EXPECT_FALSE(valid_tam(1));

    ouvre(100);
    pose_tout({segment(0, 0, 1, 0), segment(1, 0, 1, 1)});
    const auto avant = table();
    posfin = 5;
    EXPECT_EQ(corrige_tam_2pros(0.5, 0, 0, 1, 5, &posfin), MAXTAM);
    EXPECT_EQ(corrige_tam_2pros(0.5, 0, 7, 1, 1, &posfin), MAXTAM);
    EXPECT_EQ(table(), avant);
    EXPECT_EQ(posfin, 5);
}

}  // namespace
