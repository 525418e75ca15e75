// Offsets of a table of contours by both instances of the offset run, against Clipper's offset
// of the same contours flattened finely, closed-form distances to the source and the closed-form
// areas of slots and rounded rectangles; the rules of the second instance and its plain entry.
#include <gtest/gtest.h>

#include "po_ref.h"
#include "po_test.h"
#include "../contour/po_in.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double fleche = 1e-5;

struct Elt {
    int type;
    double g[5];
};

Elt seg(double x1, double y1, double x2, double y2) { return {2, {x1, y1, angle_p(x2 - x1, y2 - y1), x2, y2}}; }
Elt arc(double cx, double cy, double r, double a1, double a2) { return {3, {cx, cy, r, a1, a2}}; }

std::vector<Elt> polygone(std::initializer_list<std::array<double, 2>> pts)
{
    std::vector<std::array<double, 2>> p(pts);
    std::vector<Elt> v;
    for (std::size_t i = 0; i < p.size(); i++)
        v.push_back(seg(p[i][0], p[i][1], p[(i + 1) % p.size()][0], p[(i + 1) % p.size()][1]));
    return v;
}

double distance_elt(const Elt& m, const double* p) { return potest::distance_elt(m.type, m.g, p); }

elt_trav en_trav(const Elt& e)
{
    elt_trav t{};
    t.type = e.type;
    std::copy(e.g, e.g + 5, t.g);
    return t;
}

struct Cas {
    std::string nom;
    std::vector<Elt> source;
    double d;
    int cote;       // +1 inwards of a counter-clockwise contour, -1 outwards
    int coins;      // 1 sharp extensions, 0 arcs
    int ouvert;     // an open path with caps
    int contours;   // contours kept
    int arcs;       // arcs among their elements, -1 not counted
    double aire;    // the closed form of the area, or -1
};

// Kinds of the two instances.
using Course = void (*)(int, int, int, int, double, int*);

class Offsets : public potest::Stores, public ::testing::WithParamInterface<std::tuple<Cas, int>> {
  protected:
    Offsets() : Stores(8000000, 4000, 4000) {}

    // Writes the contour, sets its offset side and runs one instance; the kept contours.
    std::vector<std::vector<elt_trav>> lance(const Cas& c, Course run, int* err)
    {
        // Outwards is the offset of an island.
        ecriture_poche_elt(c.cote == 1 ? 11 : 12, 0, 0, 0, 0, 0, 0, 0);
        for (const Elt& e : c.source)
            ecriture_poche_elt(e.type, e.g[0], e.g[1], e.g[2], e.g[3], e.g[4], 0, 0);
        traitement_cont_precedent(0, ifentp - 1);
        elt_trav h;
        lect_seque(1, &h);
        h.g[6] = c.cote;
        modif_seque(1, h);
        p_poche = 1;
        *err = 0;
        run(1, 0, c.coins, c.ouvert, c.d, err);
        std::vector<std::vector<elt_trav>> v;
        for (int pos = 1; pos < p_poche; pos++) {
            std::vector<elt_trav> k;
            const int last = std::abs(t_poche[pos][0]);
            int i = std::abs(t_trav[last].lien);
            for (int n = 0; n < 4000; n++) {
                if (t_trav[i].type == 2 || t_trav[i].type == 3)
                    k.push_back(t_trav[i]);
                if (i == last || t_trav[i].lien < 1)
                    break;
                i = t_trav[i].lien;
            }
            v.push_back(k);
        }
        return v;
    }
};

TEST_P(Offsets, ResultsLieAtTheDistanceAndCoverClippersRegion)
{
    const Cas& c = std::get<0>(GetParam());
    const Course run = std::get<1>(GetParam()) == 1 ? exec_co : exec_co99;
    int err = 1;
    const auto kept = lance(c, run, &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(int(kept.size()), c.contours);
    // Distances, arcs, self-crossings.
    int arcs = 0;
    for (const auto& k : kept) {
        potest::Points p;
        for (const elt_trav& e : k) {
            arcs += e.type == 3;
            potest::aplatit(e, 1e-3, p);
            if (c.coins == 1)
                continue;
            for (int s = 0; s <= 40; s++) {
                const auto q = potest::point_sur(e, s / 40.0);
                double best = 1e300;
                for (const Elt& w : c.source)
                    best = std::min(best, distance_elt(w, q.data()));
                EXPECT_NEAR(best, c.d, toler_po) << c.nom;
            }
        }
        EXPECT_FALSE(potest::se_croise(p)) << c.nom;
    }
    if (c.arcs >= 0) {
        EXPECT_EQ(arcs, c.arcs) << c.nom;
    }

    // The region against Clipper's offset of the flattened source.
    ClipperLib::Paths ours;
    double perimetre = 0;
    for (const auto& k : kept) {
        ClipperLib::Path p = potest::contour_clipper(k, fleche);
        if (!ClipperLib::Orientation(p))
            ClipperLib::ReversePath(p);
        ours.push_back(p);
        for (const elt_trav& e : k)
            perimetre += potest::longueur(e);
    }
    std::vector<elt_trav> src;
    for (const Elt& e : c.source)
        src.push_back(en_trav(e));
    ClipperLib::Paths ref;
    if (c.ouvert == 1) {
        potest::Points pts;
        for (const elt_trav& e : src)
            potest::aplatit(e, fleche, pts);
        pts.push_back(potest::point_sur(src.back(), 1.0));
        ref = potest::decale({potest::vers_clipper(pts)}, c.d, ClipperLib::jtRound, fleche, ClipperLib::etOpenRound);
    } else {
        ClipperLib::Path s = potest::contour_clipper(src, fleche);
        ref = potest::decale({s}, -c.cote * c.d, c.coins == 1 ? ClipperLib::jtMiter : ClipperLib::jtRound, fleche);
    }
    ASSERT_EQ(ref.size(), kept.size()) << c.nom;
    EXPECT_LT(potest::aire_ecart(ours, ref), 1e-4 * std::max(perimetre, 1.0)) << c.nom;
    if (c.aire >= 0) {
        double a = 0;
        for (const auto& k : kept) {
            double s = 0, l = 0;
            for (const elt_trav& e : k)
                s += surf_elt_p(e, &l);
            // The way back of an open path's band.
            const auto f = potest::point_sur(k.back(), 1.0), d = potest::point_sur(k.front(), 0.0);
            s += (d[0] - f[0]) * (f[1] + d[1]) / 2;
            a += std::fabs(s);
        }
        EXPECT_NEAR(a, c.aire, 1e-9 * std::max(1.0, c.aire)) << c.nom;
    }
}

std::vector<Elt> fente(double L, double r)
{
    return {seg(0, 0, L, 0), arc(L, r, r, -pi / 2, pi / 2), seg(L, 2 * r, 0, 2 * r), arc(0, r, r, pi / 2, 3 * pi / 2)};
}

std::vector<Elt> rectangle_arrondi(double w, double h, double r)
{
    return {seg(r, 0, w - r, 0),         arc(w - r, r, r, -pi / 2, 0),     seg(w, r, w, h - r),
            arc(w - r, h - r, r, 0, pi / 2), seg(w - r, h, r, h),           arc(r, h - r, r, pi / 2, pi),
            seg(0, h - r, 0, r),         arc(r, r, r, pi, 3 * pi / 2)};
}

const std::vector<Cas> cas = {
    {"convex_inwards", polygone({{0, 0}, {12, 0}, {15, 7}, {6, 12}, {-2, 6}}), 1.5, 1, 0, 0, 1, 0, -1},
    {"convex_outwards_round", polygone({{0, 0}, {12, 0}, {15, 7}, {6, 12}, {-2, 6}}), 1.5, -1, 0, 0, 1, 5, -1},
    {"convex_outwards_mitre", polygone({{0, 0}, {12, 0}, {15, 7}, {6, 12}, {-2, 6}}), 1.5, -1, 1, 0, 1, 0, -1},
    {"concave_inwards", polygone({{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}}), 0.7, 1, 0, 0, 1, 1, -1},
    {"concave_outwards", polygone({{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}}), 0.7, -1, 0, 0, 1, 4, -1},
    {"disc_inwards", {arc(0, 0, 5, 0, pi), arc(0, 0, 5, pi, 2 * pi)}, 2, 1, 0, 0, 1, 2, pi * 9},
    {"slot_inwards", fente(10, 3), 1, 1, 0, 0, 1, 2, 10 * 4 + pi * 4},
    {"slot_outwards", fente(10, 3), 1, -1, 0, 0, 1, 2, 10 * 8 + pi * 16},
    {"rounded_rectangle_outwards", rectangle_arrondi(20, 10, 2), 1, -1, 0, 0, 1, 4, 22 * 12 - (4 - pi) * 9},
    {"rounded_rectangle_inwards", rectangle_arrondi(20, 10, 2), 1, 1, 0, 0, 1, 4, 18 * 8 - (4 - pi) * 1},
    {"dumbbell_splits",
     polygone({{0, 0}, {10, 0}, {10, 4}, {14, 4}, {14, 0}, {24, 0}, {24, 10}, {14, 10}, {14, 6}, {10, 6}, {10, 10}, {0, 10}}),
     1.5, 1, 0, 0, 2, 4, -1},
    {"vanishes", polygone({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), 2.5, 1, 0, 0, 0, -1, -1},
    // One side and the two caps; the way back from the end cap to the start cap is the other side.
    {"open_path_caps", {seg(0, 0, 10, 0)}, 1, 1, 0, 1, 1, 2, 2 * 10 + pi},
};

INSTANTIATE_TEST_SUITE_P(Contours, Offsets, ::testing::Combine(::testing::ValuesIn(cas), ::testing::Values(1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<Cas, int>>& i) {
                             return std::get<0>(i.param).nom + (std::get<1>(i.param) == 1 ? "_first" : "_second");
                         });

class SecondInstance : public potest::Stores {
  protected:
    SecondInstance() : Stores(8000000, 4000, 400) {}
    static void carre(int kind, double x0, double y0, double c)
    {
        ecriture_poche_elt(kind, 0, 0, 0, 0, 0, 0, 0);
        ecriture_poche_elt(2, x0, y0, 0, x0 + c, y0, 0, 0);
        ecriture_poche_elt(2, x0 + c, y0, 0, x0 + c, y0 + c, 0, 0);
        ecriture_poche_elt(2, x0 + c, y0 + c, 0, x0, y0 + c, 0, 0);
        ecriture_poche_elt(2, x0, y0 + c, 0, x0, y0, 0, 0);
    }
    // The stored contours of a header chain: their areas and boxes.
    struct Range {
        double aire, xmin, xmax;
        int type;
    };
    static std::vector<Range> stockes(int h)
    {
        std::vector<Range> v;
        for (int n = 0; h >= 1 && n < 100; n++) {
            elt_trav t, e;
            lect_seque(h, &t);
            lect_seque(t.src, &e);
            Range r{0, 1e300, -1e300, t.type};
            double l = 0;
            for (int i = std::abs(e.lien), k = 0; k < 1000; k++) {
                elt_trav x;
                lect_seque(i, &x);
                r.aire -= surf_elt_p(x, &l);
                for (double t2 : {0.0, 1.0}) {
                    const auto p = potest::point_sur(x, t2);
                    r.xmin = std::min(r.xmin, p[0]), r.xmax = std::max(r.xmax, p[0]);
                }
                if (x.lien < 0)
                    break;
                i = x.lien;
            }
            v.push_back(r);
            h = t.lien;
        }
        return v;
    }
};

TEST_F(SecondInstance, AnArcCutPastHalfATurnBeyondItsSweepIsRefused)
{
    struct {
        double a1, a2, at;
        bool refuse;
    } cas[] = {{0, pi / 2, pi / 4, false}, {0, pi / 2, 7 * pi / 4, true}, {pi, pi / 2, 3 * pi / 4, false},
               {pi, pi / 2, pi / 4 - 0.3, false}, {pi, pi / 2, 3 * pi / 2 - 0.3, true}};
    for (const auto& c : cas) {
        double g[5] = {1, 2, 3, c.a1, c.a2}, h[5] = {1, 2, 3, c.a1, c.a2};
        double p[3] = {1 + 3 * std::cos(c.at), 2 + 3 * std::sin(c.at), 0};
        int k = 3, k1 = 3;
        testing::internal::CaptureStdout();
        limelt99_p(&k, g, p, 1);
        const std::string dit = testing::internal::GetCapturedStdout();
        limelt_p(&k1, h, p, 1);
        if (c.refuse) {
            EXPECT_EQ(dit, " err limcr1\n") << c.at;
            EXPECT_EQ(k, 3);
            EXPECT_EQ(g[3], c.a1);
            EXPECT_EQ(g[4], c.a2);
        } else {
            EXPECT_EQ(dit, "") << c.at;
            EXPECT_EQ(k, k1);
            for (int i = 0; i < 5; i++)
                EXPECT_EQ(g[i], h[i]);
        }
    }
}

TEST_F(SecondInstance, ALoopWithAGapIsOrientedAsTheClosedPolygon)
{
    // Two sides of a counter-clockwise triangle; the third is the gap.
    elt_trav a{}, b{};
    a.type = b.type = 2;
    a.g[0] = 0, a.g[1] = 0, a.g[2] = angle_p(10, 0), a.g[3] = 10, a.g[4] = 0;
    b.g[0] = 10, b.g[1] = 0, b.g[2] = angle_p(0, 10), b.g[3] = 10, b.g[4] = 10;
    int prev = -1, err = 0;
    ajout_trav_p(&prev, a, &err);
    const int first = prev;
    ajout_trav_p(&prev, b, &err);
    t_trav[prev].lien = -first;
    EXPECT_EQ(sens_boucle99_p(first, 1), 1);
    EXPECT_EQ(sens_boucle99_p(first, -1), -1);
    // Without the way back the two sides enclose nothing.
    EXPECT_EQ(sens_boucle_p(first, 1), 0);
}

TEST_F(SecondInstance, AContourOfNoDirectionIsOffsetAwayFromItsOwn)
{
    // An island written alone runs as written: counter-clockwise.
    carre(12, 0, 0, 10);
    traitement_cont_precedent(0, ifentp - 1);
    elt_trav h;
    lect_seque(1, &h);
    h.g[6] = 0;
    modif_seque(1, h);
    for (int instance : {1, 2}) {
        int err = 0;
        alloue_trav(&err);
        (instance == 1 ? exec_co : exec_co99)(1, 1, 0, 0, 1.0, &err);
        ASSERT_EQ(err, 0);
        ASSERT_EQ(p_poche, 2) << instance;
        double s = 0, l = 0;
        const int last = std::abs(t_poche[1][0]);
        for (int i = std::abs(t_trav[last].lien), k = 0; k < 100; k++) {
            s -= surf_elt_p(t_trav[i], &l);
            if (i == last)
                break;
            i = t_trav[i].lien;
        }
        // The first takes the left of travel, inwards; the second the other side, outwards.
        EXPECT_NEAR(std::fabs(s), instance == 1 ? 64.0 : 144.0 - (4 - pi), 1e-9) << instance;
    }
}

TEST_F(SecondInstance, ThePlainOffsetTakesTheFirstGroupOnly)
{
    carre(11, 0, 0, 10);
    carre(12, 3, 3, 2);
    carre(11, 20, 0, 10);
    traitement_cont_precedent(0, ifentp - 1);
    const int libre = ifentp;
    int res = 0;
    exec_offset(1.0, &res);
    EXPECT_EQ(ifentp, libre);
    ASSERT_GT(res, 0);
    const auto v = stockes(res);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].type, 11);
    EXPECT_NEAR(v[0].aire, 64.0, 1e-9);
    EXPECT_EQ(v[1].type, 12);
    EXPECT_NEAR(std::fabs(v[1].aire), 16.0 - (4 - pi), 1e-9);
    for (const auto& r : v)
        EXPECT_LT(r.xmax, 12.0);
}

TEST_F(SecondInstance, APlainOffsetThatRunsOutOfRoomStoresNothing)
{
    // 400 records of work table: the offset of a contour of 500 sides does not fit.
    ecriture_poche_elt(11, 0, 0, 0, 0, 0, 0, 0);
    for (int k = 0; k < 500; k++) {
        const double a = 2 * pi * k / 500, b = 2 * pi * (k + 1) / 500;
        ecriture_poche_elt(2, 50 * std::cos(a), 50 * std::sin(a), 0, 50 * std::cos(b), 50 * std::sin(b), 0, 0);
    }
    traitement_cont_precedent(0, ifentp - 1);
    std::vector<elt_trav> avant;
    for (int i = 0; i <= MAXTRA_gen; i++) {
        elt_trav e{};
        lect_seque(i, &e);
        avant.push_back(e);
    }
    const int libre = ifentp, haut = max_seque;
    int res = -1;
    exec_offset(1.0, &res);
    EXPECT_EQ(res, 0);
    EXPECT_EQ(ifentp, libre);
    EXPECT_EQ(max_seque, haut);
    for (int i = 0; i <= MAXTRA_gen; i++) {
        elt_trav e{};
        lect_seque(i, &e);
        EXPECT_EQ(std::memcmp(&e, &avant[i], sizeof e), 0) << i;
    }
}

}  // namespace
