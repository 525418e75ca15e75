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
#include <random>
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

// The lines and arcs of every kept contour of the table, in order.
std::vector<std::vector<elt_trav>> gardes()
{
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
        return gardes();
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
    // A notch between two sides shorter than the distance: the loop cut off at the first
    // crossing takes the joint that limits the offsets after it.
    {"notch_between_short_sides",
     {seg(4.7820754137616648, 1.2183593979665519, 4.4545291937238929, 5.3349572950112547),
      seg(4.4545291937238929, 5.3349572950112547, 1.47467755776248, 6.0881693145445253),
      seg(1.47467755776248, 6.0881693145445253, -0.52417604764911319, 3.5712139528016049),
      seg(-0.52417604764911319, 3.5712139528016049, -3.1603467097996312, 6.1837047219716874),
      seg(-3.1603467097996312, 6.1837047219716874, -3.9625662117721809, 1.6330513219940861),
      arc(-6.4575891826920415, 0.57070683076411444, 2.711773486754459, 0.40253574685014332, -0.34092446449072572),
      arc(-2.8153384376195696, -1.4447141644662078, 1.5523674938297576, 2.3460977770147187, 4.0029311427299019),
      seg(-3.8265855823983248, -2.6225189225123353, -2.3589032324036157, -3.5896364693327802),
      seg(-2.3589032324036157, -3.5896364693327802, 0.090645616273754753, -5.9800940653126808),
      arc(2.8339521518152337, -8.1727901762953543, 3.5119292394726767, 2.467285092840326, 1.6529530851694407),
      seg(2.5457479023050062, -4.6727065639187328, 2.9092740338254433, -2.883993619764929),
      seg(2.9092740338254433, -2.883993619764929, 4.5462796029671226, -0.59448434113844983),
      seg(4.5462796029671226, -0.59448434113844983, 4.7820754137616648, 1.2183593979665519)},
     3.40914, 1, 0, 0, 1, -1, -1},
    {"vanishes", polygone({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), 2.5, 1, 0, 0, 0, -1, -1},
    // One side and the two caps; the way back from the end cap to the start cap is the other side.
    {"open_path_caps", {seg(0, 0, 10, 0)}, 1, 1, 0, 1, 1, 2, 2 * 10 + pi},
};

INSTANTIATE_TEST_SUITE_P(Contours, Offsets, ::testing::Combine(::testing::ValuesIn(cas), ::testing::Values(1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<Cas, int>>& i) {
                             return std::get<0>(i.param).nom + (std::get<1>(i.param) == 1 ? "_first" : "_second");
                         });

// The plain offset of the sequence by d refused: nothing stored, the whole sequence, its free
// index and its top as they were.
void offset_refuse_sans_rien_changer(double d)
{
    std::vector<elt_trav> avant;
    for (int i = 0; i <= MAXTRA_gen; i++) {
        elt_trav e{};
        lect_seque(i, &e);
        avant.push_back(e);
    }
    const int libre = ifentp, haut = max_seque;
    int res = -1;
    exec_offset(d, &res);
    EXPECT_EQ(res, 0);
    EXPECT_EQ(ifentp, libre);
    EXPECT_EQ(max_seque, haut);
    for (int i = 0; i <= MAXTRA_gen; i++) {
        elt_trav e{};
        lect_seque(i, &e);
        EXPECT_EQ(std::memcmp(&e, &avant[i], sizeof e), 0) << i;
    }
}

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
    offset_refuse_sans_rien_changer(1.0);
}


// --- random star-shaped contours through both instances ---------------------------------------

// A counter-clockwise star of n sides around the origin, radii between half and the whole of
// `taille`; about a third of the sides are arcs bulging in or out.
std::vector<Elt> etoile(std::mt19937& g, int n, double taille)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<std::array<double, 2>> p;
    for (int k = 0; k < n; k++) {
        const double a = 2 * pi * (k + 0.15 + 0.7 * u(g)) / n, r = taille * (0.5 + 0.5 * u(g));
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<Elt> v;
    for (int k = 0; k < n; k++) {
        const auto &a = p[k], &b = p[(k + 1) % n];
        if (u(g) >= 1.0 / 3) {
            v.push_back(seg(a[0], a[1], b[0], b[1]));
            continue;
        }
        const bool dehors = u(g) < 0.5;
        const double phi = dehors ? 0.3 + 2.2 * u(g) : 0.2 + 0.8 * u(g);
        const double c = std::hypot(b[0] - a[0], b[1] - a[1]), ux = (b[0] - a[0]) / c, uy = (b[1] - a[1]) / c;
        const double r = c / (2 * std::sin(phi / 2)), l = r * std::cos(phi / 2) * (dehors ? 1 : -1);
        const double cx = (a[0] + b[0]) / 2 - l * uy, cy = (a[1] + b[1]) / 2 + l * ux;
        const double a1 = angle_p(a[0] - cx, a[1] - cy);
        v.push_back(arc(cx, cy, r, a1, dehors ? a1 + phi : a1 - phi));
    }
    return v;
}

// The distance from p to the contour.
double distance_contour(const std::vector<Elt>& c, const double* p)
{
    double best = 1e300;
    for (const Elt& e : c)
        best = std::min(best, distance_elt(e, p));
    return best;
}

// Winding numbers of closed polygons on a grid, row by row.
struct Grille {
    double x0, y0, pas;
    int n;
    std::vector<int> tours;
    Grille(double xa, double ya, double xb, double yb, int cotes) : x0(xa), y0(ya), n(cotes)
    {
        pas = std::max(xb - xa, yb - ya) / n;
        tours.assign(std::size_t(n) * n, 0);
    }
    std::array<double, 2> centre(int i, int j) const { return {x0 + (i + 0.5) * pas, y0 + (j + 0.5) * pas}; }
    void ajoute(const potest::Points& p, int signe)
    {
        for (int j = 0; j < n; j++) {
            const double y = y0 + (j + 0.5) * pas;
            for (std::size_t k = 0; k < p.size(); k++) {
                const auto &a = p[k], &b = p[(k + 1) % p.size()];
                if ((a[1] <= y) == (b[1] <= y))
                    continue;
                const double x = a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
                const int w = (b[1] > a[1] ? -1 : 1) * signe;
                // Every centre to the right of the crossing sees it on its left.
                const int i0 = std::max(0, int(std::ceil((x - x0) / pas - 0.5)));
                for (int i = i0; i < n; i++)
                    tours[std::size_t(j) * n + i] += w;
            }
        }
    }
    int tour(int i, int j) const { return tours[std::size_t(j) * n + i]; }
};

// The unit tangent at the element's end (or start).
std::array<double, 2> tangente(const Elt& e, bool fin)
{
    if (e.type == 2)
        return {std::cos(e.g[2]), std::sin(e.g[2])};
    const double s = e.g[4] > e.g[3] ? 1 : -1, w = fin ? e.g[4] : e.g[3];
    return {-s * std::sin(w), s * std::cos(w)};
}

// The corner of a sharp offset at the joint of a and b (a ends where b starts): the region
// between the two offset ends, their extensions up to where they meet and the source corner; empty
// when the offsets overlap there or the extensions do not meet.
potest::Points coin_vif(const Elt& a, const Elt& b, double d, int cote)
{
    const auto u1 = tangente(a, true), u2 = tangente(b, false);
    const double t1[2] = {u1[0], u1[1]}, t2[2] = {u2[0], u2[1]};
    const double x = t1[0] * t2[1] - t1[1] * t2[0];
    if (x * cote >= -1e-9 || t1[0] * t2[0] + t1[1] * t2[1] < -0.999)
        return {};
    const auto v = potest::point_sur(en_trav(b), 0.0);
    // The offsets as lines or circles: a point and a direction, or a centre, a radius and a sense.
    struct Courbe {
        bool cercle;
        double p[2], t[2], r, s;
    };
    auto courbe = [&](const Elt& e, const double* t) {
        Courbe c{};
        if (e.type == 2) {
            c.cercle = false;
            c.p[0] = v[0] - cote * d * t[1], c.p[1] = v[1] + cote * d * t[0];
            c.t[0] = t[0], c.t[1] = t[1];
        } else {
            c.cercle = true;
            c.s = e.g[4] > e.g[3] ? 1 : -1;
            c.p[0] = e.g[0], c.p[1] = e.g[1];
            c.r = e.g[2] - cote * c.s * d;
        }
        return c;
    };
    const Courbe X = courbe(a, t1), Y = courbe(b, t2);
    if ((X.cercle && X.r <= 1e-9) || (Y.cercle && Y.r <= 1e-9))
        return {};
    const double e1[2] = {v[0] - cote * d * t1[1], v[1] + cote * d * t1[0]};
    const double e2[2] = {v[0] - cote * d * t2[1], v[1] + cote * d * t2[0]};
    // Position along X from its end e1 (forwards) and along Y from its start e2 (backwards).
    auto le_long = [](const Courbe& c, const double* o, const double* q, double sens) {
        if (!c.cercle)
            return sens * ((q[0] - o[0]) * c.t[0] + (q[1] - o[1]) * c.t[1]);
        const double a0 = std::atan2(o[1] - c.p[1], o[0] - c.p[0]), a1 = std::atan2(q[1] - c.p[1], q[0] - c.p[0]);
        double w = sens * c.s * (a1 - a0);
        while (w < 0)
            w += 2 * pi;
        while (w >= 2 * pi)
            w -= 2 * pi;
        return w * c.r;
    };
    auto limite = [](const Courbe& c) { return c.cercle ? pi * c.r : 10000.0; };
    std::vector<std::array<double, 2>> q;
    auto ligne_ligne = [&](const Courbe& l, const Courbe& m) {
        const double den = l.t[0] * m.t[1] - l.t[1] * m.t[0];
        if (std::fabs(den) < 1e-12)
            return;
        const double s = ((m.p[0] - l.p[0]) * m.t[1] - (m.p[1] - l.p[1]) * m.t[0]) / den;
        q.push_back({l.p[0] + s * l.t[0], l.p[1] + s * l.t[1]});
    };
    auto ligne_cercle = [&](const Courbe& l, const Courbe& c) {
        const double fx = l.p[0] - c.p[0], fy = l.p[1] - c.p[1];
        const double bb = fx * l.t[0] + fy * l.t[1], cc = fx * fx + fy * fy - c.r * c.r, disc = bb * bb - cc;
        if (disc < 0)
            return;
        for (double s : {-bb - std::sqrt(disc), -bb + std::sqrt(disc)})
            q.push_back({l.p[0] + s * l.t[0], l.p[1] + s * l.t[1]});
    };
    auto cercle_cercle = [&](const Courbe& c, const Courbe& k) {
        const double dx = k.p[0] - c.p[0], dy = k.p[1] - c.p[1], l = std::hypot(dx, dy);
        if (l < 1e-12 || l > c.r + k.r || l < std::fabs(c.r - k.r))
            return;
        const double m = (l * l + c.r * c.r - k.r * k.r) / (2 * l), h = std::sqrt(std::max(0.0, c.r * c.r - m * m));
        for (double sg : {-1.0, 1.0})
            q.push_back({c.p[0] + m * dx / l - sg * h * dy / l, c.p[1] + m * dy / l + sg * h * dx / l});
    };
    if (!X.cercle && !Y.cercle)
        ligne_ligne(X, Y);
    else if (!X.cercle)
        ligne_cercle(X, Y);
    else if (!Y.cercle)
        ligne_cercle(Y, X);
    else
        cercle_cercle(X, Y);
    double meilleur = 1e300;
    std::array<double, 2> P{};
    for (const auto& c : q) {
        const double sx = le_long(X, e1, c.data(), 1), sy = le_long(Y, e2, c.data(), -1);
        if (sx >= -1e-9 && sx <= limite(X) && sy >= -1e-9 && sy <= limite(Y) && sx < meilleur)
            meilleur = sx, P = c;
    }
    if (meilleur > 1e299)
        return {};
    // The region: the corner, the end of a's offset, along it to P, back along b's to its start.
    potest::Points w = {{v[0], v[1]}};
    auto suit = [&](const Courbe& c, const double* o, double sens, double jusqua, bool inverse) {
        potest::Points pts;
        for (int k = 0; k <= 64; k++) {
            const double s = jusqua * k / 64;
            if (!c.cercle)
                pts.push_back({o[0] + sens * s * c.t[0], o[1] + sens * s * c.t[1]});
            else {
                const double a0 = std::atan2(o[1] - c.p[1], o[0] - c.p[0]) + sens * c.s * s / c.r;
                pts.push_back({c.p[0] + c.r * std::cos(a0), c.p[1] + c.r * std::sin(a0)});
            }
        }
        if (inverse)
            std::reverse(pts.begin(), pts.end());
        w.insert(w.end(), pts.begin(), pts.end());
    };
    suit(X, e1, 1, meilleur, false);
    suit(Y, e2, -1, le_long(Y, e2, P.data(), -1), true);
    return w;
}

class RandomOffsets : public potest::Stores {
  protected:
    RandomOffsets() : Stores(16000000, 4000, 4000) {}
    // One run on a fresh sequence and work table; the kept contours, flattened, in the
    // orientation they were built with.
    std::vector<potest::Points> lance(const std::vector<Elt>& src, double d, int cote, int coins, Course run, double fin,
                                      int* err)
    {
        int e = 0;
        supp_poc_();
        init_poche(1e-6, &e);
        alloue_trav(&e);
        m_ilot = 0;
        ecriture_poche_elt(cote == 1 ? 11 : 12, 0, 0, 0, 0, 0, 0, 0);
        for (const Elt& x : src)
            ecriture_poche_elt(x.type, x.g[0], x.g[1], x.g[2], x.g[3], x.g[4], 0, 0);
        traitement_cont_precedent(0, ifentp - 1);
        elt_trav h;
        lect_seque(1, &h);
        // Inwards the side the contour's own orientation gives it, its left when counter-clockwise;
        // outwards its other side.
        if (cote != 1)
            h.g[6] = -sens_cont_seque(1);
        modif_seque(1, h);
        p_poche = 1;
        *err = 0;
        testing::internal::CaptureStdout();
        run(1, 0, coins, 0, d, err);
        testing::internal::GetCapturedStdout();
        std::vector<potest::Points> v;
        for (const auto& c : gardes()) {
            potest::Points k;
            for (const elt_trav& e : c)
                potest::aplatit(e, fin, k);
            v.push_back(k);
        }
        return v;
    }
};

// The reference of an offset: Clipper's round offset of the contour flattened to `fin`, with the
// regions of the sharp corners (`coins` 1) cut from it inwards (`cote` 1) or added outwards;
// `gauche` is the offset side as the source runs, +1 its left.
struct Reference {
    ClipperLib::Paths region, vifs;
};

Reference reference(const std::vector<Elt>& src, double d, int cote, int gauche, int coins, double fin)
{
    std::vector<elt_trav> st;
    for (const Elt& e : src)
        st.push_back(en_trav(e));
    Reference r;
    const ClipperLib::Paths rond = potest::decale({potest::contour_clipper(st, fin)}, -cote * d, ClipperLib::jtRound, fin);
    if (coins == 1)
        for (std::size_t k = 0; k < src.size(); k++) {
            const auto w = coin_vif(src[k], src[(k + 1) % src.size()], d, gauche);
            if (!w.empty()) {
                ClipperLib::Path p = potest::vers_clipper(w);
                if (!ClipperLib::Orientation(p))
                    ClipperLib::ReversePath(p);
                r.vifs.push_back(p);
            }
        }
    r.region = r.vifs.empty() ? rond
                              : potest::combine(rond, r.vifs, cote == 1 ? ClipperLib::ctDifference : ClipperLib::ctUnion);
    return r;
}

// Empty when the kept contours (counter-clockwise outer ones) cover the reference's region, or
// else, where they differ, when a grid test of the region at the distance from the source
// agrees with them: points inside the source and beyond d from it (inwards), or inside or within
// d (outwards), the sharp corners added or cut; points near a boundary are not judged. Otherwise
// what is wrong.
std::string juge(const std::vector<Elt>& src, double taille, double d, int cote, const Reference& ref,
                 const std::vector<potest::Points>& kept, double fin, int* grilles)
{
    ClipperLib::Paths ours;
    double perimetre = 0;
    for (const auto& k : kept) {
        ours.push_back(potest::vers_clipper(k));
        for (std::size_t i = 0; i < k.size(); i++)
            perimetre += std::hypot(k[(i + 1) % k.size()][0] - k[i][0], k[(i + 1) % k.size()][1] - k[i][1]);
    }
    const double tol = 10 * fin * std::max(perimetre, 1.0);
    const double ecart = potest::aire_ecart(ours, ref.region), da = std::fabs(potest::aire(ours) - potest::aire(ref.region));
    if (ecart < tol && da < tol)
        return "";
    ++*grilles;
    const double m = cote == 1 ? 0 : 1.05 * d + taille * 0.01;
    Grille gr(-taille - m, -taille - m, taille + m, taille + m, 600);
    Grille source = gr, vifs = gr;
    potest::Points s;
    for (const Elt& e : src)
        potest::aplatit(en_trav(e), gr.pas * 1e-3, s);
    source.ajoute(s, 1);
    std::vector<potest::Points> coinsv;
    for (const auto& p : ref.vifs) {
        potest::Points w;
        for (const auto& q : p)
            w.push_back({q.X / potest::echelle, q.Y / potest::echelle});
        vifs.ajoute(w, 1);
        coinsv.push_back(w);
    }
    for (const auto& k : kept)
        gr.ajoute(k, 1);
    int mauvais = 0;
    for (int j = 0; j < gr.n; j++)
        for (int i = 0; i < gr.n; i++) {
            const auto c = gr.centre(i, j);
            const double dist = distance_contour(src, c.data());
            if (std::fabs(dist - d) < 2 * gr.pas || dist < 2 * gr.pas)
                continue;
            bool pres = false;
            for (const auto& w : coinsv)
                for (std::size_t k = 0; k < w.size() && !pres; k++) {
                    const auto &a = w[k], &b = w[(k + 1) % w.size()];
                    const double sg[5] = {a[0], a[1], 0, b[0], b[1]};
                    pres = potest::distance_elt(2, sg, c.data()) < 2 * gr.pas;
                }
            if (pres)
                continue;
            const bool dedans = source.tour(i, j) != 0;
            bool vrai = cote == 1 ? dedans && dist > d : dedans || dist < d;
            if (vifs.tour(i, j) != 0)
                vrai = cote == 1 ? false : true;
            mauvais += gr.tour(i, j) != (vrai ? 1 : 0);
        }
    if (mauvais == 0)
        return "";
    return std::to_string(mauvais) + " grid points wrong, area " + std::to_string(potest::aire(ours)) + " against " +
           std::to_string(potest::aire(ref.region));
}

// Every offset either matches Clipper's offset of the contour flattened finely (sharp corners:
// with the sharp corners of the arcs' own circles added or cut) or, where they differ, a grid
// test of the region at the distance from the source.
TEST_F(RandomOffsets, StarShapedContoursWithArcsMatchAnIndependentOffset)
{
    std::mt19937 g(160);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int essais = 0, grilles = 0;
    std::vector<std::string> faux;
    while (essais < 1200) {
        const int n = 3 + int(u(g) * 12);
        const double taille = 5 + 35 * u(g);
        const auto src = etoile(g, n, taille);
        const int cote = u(g) < 0.5 ? 1 : -1, coins = u(g) < 0.5 ? 1 : 0;
        const double d = taille * (0.01 + 0.49 * u(g));
        potest::Points grossier;
        for (const Elt& e : src)
            potest::aplatit(en_trav(e), taille * 1e-3, grossier);
        // No cusps: every corner turns by less than 175 degrees.
        bool pointe = false;
        for (std::size_t k = 0; k < src.size(); k++) {
            const Elt &a = src[k], &b = src[(k + 1) % src.size()];
            const auto t1 = tangente(a, true), t2 = tangente(b, false);
            pointe = pointe || t1[0] * t2[0] + t1[1] * t2[1] < std::cos(175 * pi / 180);
        }
        if (pointe || potest::se_croise(grossier))
            continue;
        essais++;
        // Flattened to 1e-5 of the size.
        const double fin = 1e-5 * taille;
        const Reference ref = reference(src, d, cote, cote, coins, fin);
        for (int instance : {1, 2}) {
            int err = 1;
            const auto kept = lance(src, d, cote, coins, instance == 1 ? exec_co : exec_co99, fin, &err);
            const std::string nom = "case " + std::to_string(essais) + " instance " + std::to_string(instance) +
                                    " sides " + std::to_string(n) + " d " + std::to_string(d) + " size " +
                                    std::to_string(taille) + (cote == 1 ? " in" : " out") +
                                    (coins == 1 ? " sharp" : " round");
            if (err != 0) {
                faux.push_back(nom + ": error");
                continue;
            }
            const std::string f = juge(src, taille, d, cote, ref, kept, fin, &grilles);
            if (!f.empty())
                faux.push_back(nom + ": " + f);
        }
    }
    for (const auto& f : faux)
        ADD_FAILURE() << f;
    RecordProperty("grids", grilles);
}

// The contour turning back by nearly 180 degrees at a reflex corner: offset inwards, its joint
// turns about the corner and the pocket stays, as Clipper and the grid have it.
TEST_F(RandomOffsets, AContourTurningBackAtAReflexCornerKeepsItsPocket)
{
    const std::vector<Elt> src = {
        seg(5.1004436475092465, 10.168420322498742, -3.5513391291848757, 9.2706154612587817),
        seg(-3.5513391291848757, 9.2706154612587817, -9.0029545420651615, 7.1047952926266937),
        arc(-5.530975120059761, 6.7390907787624315, 3.4911861735361023, 3.0366493432766877, 4.5351078247765262),
        seg(-6.1466597564236656, 3.3026226315457143, -9.1664186916595956, 3.8458420162743385),
        seg(-9.1664186916595956, 3.8458420162743385, -8.6851397155981456, -1.3865820430266511),
        arc(-8.547083168559416, -2.3971932570472649, 1.019997370626256, 1.7065629353556044, 0.28419278925228553),
        arc(-10.671545064002139, -15.209011772101045, 13.460481877746739, 1.3381357928164463, 0.7308560707627344),
        arc(-27.221218385152998, 12.300040994944261, 32.391876192107759, -0.60878886501878116, -0.065854851907982903)};
    const double d = 1.112508092741693, fin = 1e-5 * 20;
    const Reference ref = reference(src, d, 1, 1, 0, fin);
    EXPECT_NEAR(potest::aire(ref.region), 100.77, 0.01);
    for (int instance : {1, 2}) {
        SCOPED_TRACE(instance);
        int err = 1, grilles = 0;
        const auto kept = lance(src, d, 1, 0, instance == 1 ? exec_co : exec_co99, fin, &err);
        ASSERT_EQ(err, 0);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(juge(src, 20, d, 1, ref, kept, fin, &grilles), "");
        EXPECT_EQ(grilles, 0);
    }
}

// A slit whose second side, an arc of radius 205, bulges across the first by 0.004: the offset
// inwards would come nearer the source than the distance along the crossing; both instances
// refuse it and the plain offset stores nothing; outwards, as an island alone, it is refused or
// right. The same slit with that side straight (its end 0.003 clear of the first side) is
// offset either way.
TEST_F(RandomOffsets, ASourceCrossingItselfAlongASlitIsRefusedAndItsSoundNeighbourOffset)
{
    const Elt premier = seg(4.3585929050257892, 3.8969789780973776, 1.961044902427737, 1.7062938517069168);
    const Elt courbe = arc(-135.27401128705415, 154.07623179657787, 205.06110951775835, 5.4455742122403956,
                           5.4598903950668483);
    const auto fin_c = potest::point_sur(en_trav(courbe), 1.0);
    const std::vector<Elt> suite = {
        arc(4.2287003060701505, -8.6652629785970703, 12.352194292493699, 1.5789275353290204, 2.357569250581979),
        seg(-4.5176193807631764, 0.057041520514715831, 1.8321008115262052, -4.4574413711478051),
        arc(-47.660023479462197, 15.068893757730246, 53.204775447321467, 5.9073996984540171, 6.0716312642936474)};
    const double d = 0.0858, fin = 1e-5 * 7;
    std::vector<Elt> croise = {premier, courbe}, sain = {premier, seg(1.961044902427737, 1.7062938517069168, fin_c[0], fin_c[1])};
    croise.insert(croise.end(), suite.begin(), suite.end());
    sain.insert(sain.end(), suite.begin(), suite.end());
    potest::Points a, b;
    for (const Elt& e : croise)
        potest::aplatit(en_trav(e), 1e-7, a);
    for (const Elt& e : sain)
        potest::aplatit(en_trav(e), 1e-7, b);
    ASSERT_TRUE(potest::se_croise(a));
    ASSERT_FALSE(potest::se_croise(b));
    const Reference ref = reference(sain, d, 1, 1, 0, fin);
    for (int instance : {1, 2}) {
        SCOPED_TRACE(instance);
        const Course run = instance == 1 ? exec_co : exec_co99;
        int err = 0;
        lance(croise, d, 1, 0, run, fin, &err);
        EXPECT_EQ(err, 2);
        int grilles = 0;
        const auto kept = lance(sain, d, 1, 0, run, fin, &err);
        ASSERT_EQ(err, 0);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(juge(sain, 7, d, 1, ref, kept, fin, &grilles), "");
        // Outwards, as an island alone: refused, or nowhere nearer the source than the distance.
        const auto croise_dehors = lance(croise, d, -1, 0, run, fin, &err);
        double pire = 0;
        for (const auto& k : croise_dehors)
            for (const auto& q : k)
                pire = std::max(pire, d - distance_contour(croise, q.data()));
        EXPECT_TRUE(err == 2 || (err == 0 && !croise_dehors.empty() && pire <= 1e-6)) << err << " " << pire;
        auto dehors = lance(sain, d, -1, 0, run, fin, &err);
        ASSERT_EQ(err, 0);
        ASSERT_EQ(dehors.size(), 1u);
        double aire = 0;
        for (std::size_t i = 0; i < dehors[0].size(); i++)
            aire += dehors[0][i][0] * dehors[0][(i + 1) % dehors[0].size()][1] -
                    dehors[0][i][1] * dehors[0][(i + 1) % dehors[0].size()][0];
        if (aire < 0)
            std::reverse(dehors[0].begin(), dehors[0].end());
        EXPECT_EQ(juge(sain, 7, d, -1, reference(sain, d, -1, -1, 0, fin), dehors, fin, &grilles), "");
    }
    // The plain offset: the whole sequence as it was.
    int e = 0;
    supp_poc_();
    init_poche(1e-6, &e);
    alloue_trav(&e);
    ecriture_poche_elt(11, 0, 0, 0, 0, 0, 0, 0);
    for (const Elt& x : croise)
        ecriture_poche_elt(x.type, x.g[0], x.g[1], x.g[2], x.g[3], x.g[4], 0, 0);
    traitement_cont_precedent(0, ifentp - 1);
    offset_refuse_sans_rien_changer(d);
}

// A star with notches and spikes: at some vertices the contour runs in towards the centre (or out
// from it) along a line and back beside it, turning at the tip by 170 to 180 degrees less a
// millionth of a radian; the other sides straight or arcs, some bulging so little that
// they are nearly tangent to their neighbours, of radius many times the contour's size. Run
// clockwise when `sens` is -1; one way back from a tip in ten on the wrong side, so that some
// contours cross themselves there.
std::vector<Elt> entaille(std::mt19937& g, int n, double taille, int sens)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<std::array<double, 2>> p;
    std::vector<bool> fente;  // the side from this point is a side of a notch or spike
    for (int k = 0; k < n; k++) {
        const double a = 2 * pi * (k + 0.15 + 0.5 * u(g)) / n, r = taille * (0.6 + 0.4 * u(g));
        p.push_back({r * std::cos(a), r * std::sin(a)});
        fente.push_back(false);
        if (u(g) < 0.4) {
            const double rt = r * (u(g) < 0.7 ? 0.2 + 0.5 * u(g) : 1.15 + 0.3 * u(g));
            const double at = a + 0.1 * (u(g) - 0.5) / n;
            const std::array<double, 2> t = {rt * std::cos(at), rt * std::sin(at)};
            const double dx = p.back()[0] - t[0], dy = p.back()[1] - t[1];
            const double tourne = std::pow(10.0, -6 + 5.25 * u(g));
            const double l = 0.7 + 0.3 * u(g);
            // Back outside a notch, inside a spike, or at times the other way.
            auto retour = [&](double w) {
                const double c = std::cos(w), s = std::sin(w);
                return std::array<double, 2>{t[0] + l * (c * dx - s * dy), t[1] + l * (s * dx + c * dy)};
            };
            std::array<double, 2> q = retour(tourne);
            const bool gauche = -dx * (q[1] - p.back()[1]) + dy * (q[0] - p.back()[0]) > 0;
            if ((gauche == (rt > r)) != (u(g) < 0.9))
                q = retour(-tourne);
            fente.back() = true;
            p.push_back(t);
            fente.push_back(true);
            p.push_back(q);
            fente.push_back(false);
        }
    }
    if (sens == -1) {
        std::reverse(p.begin(), p.end());
        std::rotate(fente.begin(), fente.end() - 1, fente.end());
        std::reverse(fente.begin(), fente.end());
    }
    std::vector<Elt> v;
    for (std::size_t k = 0; k < p.size(); k++) {
        const auto &a = p[k], &b = p[(k + 1) % p.size()];
        const double c = std::hypot(b[0] - a[0], b[1] - a[1]);
        if (fente[k] || u(g) < 0.5 || c < 1e-3 * taille) {
            v.push_back(seg(a[0], a[1], b[0], b[1]));
            continue;
        }
        // Sweeps from a hundredth of a radian (a radius of a hundred chords) to one.
        const bool gauche = u(g) < 0.5;
        const double phi = std::pow(10.0, -2 + 2 * u(g));
        const double ux = (b[0] - a[0]) / c, uy = (b[1] - a[1]) / c;
        const double r = c / (2 * std::sin(phi / 2)), l = r * std::cos(phi / 2) * (gauche ? 1 : -1);
        const double cx = (a[0] + b[0]) / 2 - l * uy, cy = (a[1] + b[1]) / 2 + l * ux;
        const double a1 = angle_p(a[0] - cx, a[1] - cy);
        v.push_back(arc(cx, cy, r, a1, gauche ? a1 + phi : a1 - phi));
    }
    return v;
}

// Offsets of contours with cusps, clockwise or not, against the reference. Sources that cross
// themselves (their sides nearly along each other) have no reference region: their offsets,
// inwards or outwards, are refused or come nowhere nearer the source than the distance. None
// comes back empty as a success where the reference has a region.
TEST_F(RandomOffsets, ContoursTurningBackAtTheirCornersMatchAnIndependentOffset)
{
    std::mt19937 g(193);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int essais = 0, grilles = 0, pointes = 0, vides = 0, croises = 0, refus = 0, proches = 0;
    std::vector<std::string> faux;
    while (essais < 600) {
        const int n = 3 + int(u(g) * 8);
        const double taille = 5 + 35 * u(g);
        const int sens = u(g) < 0.5 ? 1 : -1;
        const auto src = entaille(g, n, taille, sens);
        const int cote = u(g) < 0.6 ? 1 : -1;
        const double d = taille * std::pow(10.0, -2 + 1.5 * u(g));
        // Sides nearly along each other: a fine flattening to see them cross.
        potest::Points fin_src;
        for (const Elt& e : src)
            potest::aplatit(en_trav(e), taille * 1e-6, fin_src);
        const bool croise = potest::se_croise(fin_src);
        double s = 0;
        for (std::size_t k = 0; k < fin_src.size(); k++) {
            const auto &a = fin_src[k], &b = fin_src[(k + 1) % fin_src.size()];
            s += a[0] * b[1] - a[1] * b[0];
        }
        if ((s > 0 ? 1 : -1) != sens)
            continue;
        bool pointe = false;
        for (std::size_t k = 0; k < src.size(); k++) {
            const auto t1 = tangente(src[k], true), t2 = tangente(src[(k + 1) % src.size()], false);
            pointe = pointe || t1[0] * t2[0] + t1[1] * t2[1] < std::cos(170 * pi / 180);
        }
        pointes += pointe;
        croises += croise;
        essais++;
        const double fin = 1e-5 * taille;
        const Reference ref = reference(src, d, cote, cote * sens, 0, fin);
        for (int instance : {1, 2}) {
            int err = 1;
            auto kept = lance(src, d, cote, 0, instance == 1 ? exec_co : exec_co99, fin, &err);
            const std::string nom = "case " + std::to_string(essais) + " instance " + std::to_string(instance) +
                                    " elements " + std::to_string(src.size()) + " d " + std::to_string(d) + " size " +
                                    std::to_string(taille) + (cote == 1 ? " in" : " out") +
                                    (sens == 1 ? "" : " clockwise") + (croise ? " crossing itself" : "");
            if (err != 0) {
                refus++;
                if (!croise)
                    faux.push_back(nom + ": error");
                continue;
            }
            if (kept.empty() && !ref.region.empty())
                vides++, faux.push_back(nom + ": empty");
            if (croise) {
                double pire = 0;
                for (const auto& k : kept)
                    for (const auto& q : k)
                        pire = std::max(pire, d - distance_contour(src, q.data()));
                proches += pire > 1e-6 * std::max(1.0, d);
                continue;
            }
            // Every point of a round offset at the distance from the source.
            double ecart = 0;
            for (const auto& k : kept)
                for (const auto& q : k)
                    ecart = std::max(ecart, std::fabs(distance_contour(src, q.data()) - d));
            if (ecart > 1e-6 * std::max(1.0, d))
                faux.push_back(nom + ": a point " + std::to_string(ecart) + " off the distance");
            // Outer contours counter-clockwise.
            double aire = 0;
            for (const auto& k : kept)
                for (std::size_t i = 0; i < k.size(); i++)
                    aire += k[i][0] * k[(i + 1) % k.size()][1] - k[i][1] * k[(i + 1) % k.size()][0];
            if (aire < 0)
                for (auto& k : kept)
                    std::reverse(k.begin(), k.end());
            const std::string f = juge(src, taille, d, cote, ref, kept, fin, &grilles);
            if (!f.empty())
                faux.push_back(nom + ": " + f);
        }
    }
    for (const auto& f : faux)
        ADD_FAILURE() << f;
    EXPECT_EQ(vides, 0);
    EXPECT_EQ(proches, 0);
    EXPECT_GT(pointes, 200);
    EXPECT_GT(croises, 10);
    RecordProperty("grids", grilles);
    RecordProperty("crossing", croises);
    RecordProperty("refused", refus);
    RecordProperty("near", proches);
    std::printf("%d contours, %d with cusps, %d crossing themselves, %d runs refused, %d runs on those nearer the "
                "source than the distance, %d grids\n",
                essais, pointes, croises, refus, proches, grilles);
}

}  // namespace
