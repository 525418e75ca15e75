// Removal of superposed elements: the cases one by one, the kept copies, seeded pieces against a
// hash-based dedupe of the same data, and which elements have their coordinates read.
#include "../../geo/tests/ge_test.h"

#include "ba_boi.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>

// The coordinate reads, by element number, while `compte_lectures` is set; each call passed on.
namespace {
bool compte_lectures = false;
std::vector<int> lectures;
}  // namespace

extern "C" int __real__Z8l_adrfcaiPiPPdi(int dim, int32_t* nbpt, double** tab, int n);
extern "C" int __wrap__Z8l_adrfcaiPiPPdi(int dim, int32_t* nbpt, double** tab, int n)
{
    if (compte_lectures) lectures.push_back(n);
    return __real__Z8l_adrfcaiPiPPdi(dim, nbpt, tab, n);
}
extern "C" int __real__Z15l_struct_courbeP6COURBEi(COURBE* c, int n);
extern "C" int __wrap__Z15l_struct_courbeP6COURBEi(COURBE* c, int n)
{
    if (compte_lectures) lectures.push_back(n);
    return __real__Z15l_struct_courbeP6COURBEi(c, n);
}

namespace {

// One element as the test writes it and reads it back: its attributes and its points.
struct Elt {
    int type = 2;
    std::vector<double> p;  // 3 doubles a point; a curve's 4 when rational
    int couche = 1, trait = 0, couleur = 8, plan = 0;
    int rat = 0, deg = 1;
    bool operator==(const Elt&) const = default;
};

std::string texte(const Elt& e)
{
    std::string s = "type " + std::to_string(e.type) + " layer " + std::to_string(e.couche) + " style " +
                    std::to_string(e.trait) + " colour " + std::to_string(e.couleur) + " plane " +
                    std::to_string(e.plan) + " rat " + std::to_string(e.rat) + " :";
    for (double v : e.p) s += " " + std::to_string(v);
    return s;
}

// Elements 4 to 11 are the reference work plane of every database: the test's own start at 12.
class SuperposedElements : public getest::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        while (dernier_elt() < 11) element(0, {});
    }
    void TearDown() override
    {
        compte_lectures = false;
        lectures.clear();
        Base::TearDown();
    }
    static int ecrit(const Elt& e)
    {
        int n = 0;
        if (e.type >= 100) {
            n = element(e.type, {}, e.plan);
            EXPECT_EQ(cre_cou(n), 1);
            COURBE c;
            init_courbe(&c);
            const int dim = e.rat ? 4 : 3;
            c.cas = 1, c.nb = 10, c.rat = e.rat, c.deg = e.deg, c.nbp = int(e.p.size()) / dim;
            EXPECT_EQ(alloue_adpts_cou(c.nbp, c.rat, &c.adrpts), 1);
            std::memcpy(c.adrpts, e.p.data(), e.p.size() * sizeof(double));
            EXPECT_EQ(e_struct_courbe(&c, n), 1);
        } else {
            n = element(e.type, e.p, e.plan);
        }
        e_couche(e.couche, n), e_trait(e.trait, n), e_color(e.couleur, n);
        e_exis(n), e_stock(n);
        return n;
    }
    static Elt lit(int n)
    {
        Elt e;
        e.type = l_type(n), e.couche = l_couche(n), e.trait = l_trait(n), e.couleur = l_color(n);
        e.plan = l_plan(n);
        if (e.type >= 100) {
            COURBE c;
            init_courbe(&c);
            if (l_struct_courbe(&c, n) && c.adrpts) {
                e.rat = c.rat, e.deg = c.deg;
                e.p.assign(c.adrpts, c.adrpts + c.nbp * (c.rat ? 4 : 3));
            }
        } else {
            e.p = stored(n);
        }
        return e;
    }
    // Every element left after the removal, in number order.
    static std::vector<Elt> restants()
    {
        std::vector<Elt> r;
        for (int n = 12; !fin_elt(n); ++n)
            if (valid_elt(n)) r.push_back(lit(n));
        return r;
    }
    static std::vector<Elt> garde(const std::vector<Elt>& v, const std::vector<int>& idx)
    {
        std::vector<Elt> r;
        for (int i : idx) r.push_back(v[size_t(i)]);
        return r;
    }
};

void expect_same(const std::vector<Elt>& got, const std::vector<Elt>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(texte(got[i]), texte(want[i])) << i;
}

Elt seg(double x0, double y0, double x1, double y1, int couleur = 8)
{
    Elt e;
    e.type = 2, e.p = {x0, y0, 0, x1, y1, 0}, e.couleur = couleur;
    return e;
}
Elt arc(double cx, double cy, double r)
{
    Elt e;
    e.type = 3, e.p = {cx + r, cy, 0, cx, cy + r, 0, cx, cy, 0};
    return e;
}
Elt pt(double x, double y, double z)
{
    Elt e;
    e.type = 1, e.p = {x, y, z};
    return e;
}
Elt courbe(std::vector<double> p, int rat = 0)
{
    Elt e;
    e.type = 100, e.p = std::move(p), e.rat = rat, e.deg = 2;
    return e;
}
Elt avec(Elt e, int couche, int trait, int plan)
{
    e.couche = couche, e.trait = trait, e.plan = plan;
    return e;
}
Elt renverse(Elt e)
{
    const size_t d = e.type >= 100 && e.rat ? 4 : 3;
    std::vector<double> r;
    for (size_t k = e.p.size(); k >= d; k -= d) r.insert(r.end(), e.p.begin() + long(k - d), e.p.begin() + long(k));
    e.p = r;
    return e;
}

// Each small piece and the elements left of it (indices into the piece, in order).
TEST_F(SuperposedElements, CasesOneByOne)
{
    const double t = 0.0001;  // tolC
    struct Case {
        const char* nom;
        std::vector<Elt> piece;
        std::vector<int> restent;
    } cases[] = {
        {"a segment drawn backwards is a copy", {seg(0, 0, 10, 5), seg(10, 5, 0, 0)}, {0}},
        {"a segment moved by half the tolerance is a copy", {seg(0, 0, 10, 5), seg(0, t / 2, 10, 5)}, {0}},
        {"a segment moved by twice the tolerance is not", {seg(0, 0, 10, 5), seg(0, 2 * t, 10, 5)}, {0, 1}},
        {"segments of another colour both stay", {seg(0, 0, 10, 5), seg(0, 0, 10, 5, 9)}, {0, 1}},
        {"nor on another layer, line style or plane",
         {seg(0, 0, 10, 5), avec(seg(0, 0, 10, 5), 2, 0, 0), avec(seg(0, 0, 10, 5), 1, 1, 0),
          avec(seg(0, 0, 10, 5), 1, 0, 1)},
         {0, 1, 2, 3}},
        {"a segment shorter than the tolerance goes alone", {seg(3, 3, 3 + t / 2, 3), seg(0, 0, 1, 1)}, {1}},
        {"a point is never too short; its later copy goes",
         {pt(1, 2, 3), pt(1, 2, 3 + t / 2), pt(1, 2, 3 + 3 * t)},
         {0, 2}},
        {"three copies of an arc: the first stays", {arc(5, 5, 2), arc(5, 5, 2), arc(5, 5, 2)}, {0}},
        {"an arc of the other sense is not a copy", {arc(5, 5, 2), renverse(arc(5, 5, 2))}, {0, 1}},
        {"a curve backwards is a copy",
         {courbe({0, 0, 0, 1, 2, 0, 3, 0, 0}), renverse(courbe({0, 0, 0, 1, 2, 0, 3, 0, 0}))},
         {0}},
        {"curves of other point counts are not",
         {courbe({0, 0, 0, 1, 2, 0, 3, 0, 0}), courbe({0, 0, 0, 1, 2, 0, 2, 1, 0, 3, 0, 0})},
         {0, 1}},
        {"a curve whose control polygon is too short goes",
         {courbe({0, 0, 0, t / 4, 0, 0, t / 2, 0, 0}), courbe({0, 0, 0, 1, 0, 0, 2, 0, 0})},
         {1}},
        {"rational curves with the same weights are copies",
         {courbe({0, 0, 0, 1, 1, 2, 0, .5, 3, 0, 0, 1}, 1), renverse(courbe({0, 0, 0, 1, 1, 2, 0, .5, 3, 0, 0, 1}, 1))},
         {0}},
        {"the same control points with other weights make another curve",
         {courbe({0, 0, 0, 1, 1, 2, 0, .5, 3, 0, 0, 1}, 1), courbe({0, 0, 0, 1, 1, 2, 0, 2, 3, 0, 0, 1}, 1)},
         {0, 1}},
        {"a rational curve is not compared with a plain one",
         {courbe({0, 0, 0, 1, 2, 0, 3, 0, 0}), courbe({0, 0, 0, 1, 1, 2, 0, 1, 3, 0, 0, 1}, 1),
          courbe({0, 0, 0, 1, 2, 0, 3, 0, 0, 1, 0, 0})},
         {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        SetUp();
        for (const Elt& e : c.piece) ecrit(e);
        EXPECT_EQ(suppres_superposes(), 0);
        expect_same(restants(), garde(c.piece, c.restent));
        TearDown();
    }
    SetUp();
}

// A rational curve's length runs over its points, not over its weights: with the weights as
// coordinates these short polygons would look long.
TEST_F(SuperposedElements, RationalCurveLengthIgnoresTheWeights)
{
    const std::vector<Elt> piece = {courbe({0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0, 1}, 1), seg(0, 0, 1, 1)};
    for (const Elt& e : piece) ecrit(e);
    suppres_superposes();
    expect_same(restants(), {piece[1]});
}

// A copy that another element refers to, or that carries a history, stays, and so does the
// reference; an unreferenced copy without a history goes.
TEST_F(SuperposedElements, ReferencedOrRecordedCopiesStay)
{
    const Elt s = seg(0, 0, 10, 5);
    const int e = ecrit(s);
    const int ref = ecrit(s);
    const int his = ecrit(renverse(s));
    const int libre = ecrit(s);
    const int lien = ecrit(pt(20, 0, 0));
    ASSERT_EQ(l_compt(libre), 0);
    ASSERT_EQ(cre_his(lien), 1);
    ASSERT_EQ(all_pnt_his(1, lien), 1);
    ASSERT_EQ(e_pnt_his(0, ref, lien), 1);
    ASSERT_GT(l_compt(ref), 0);
    ASSERT_EQ(cre_his(his), 1);
    (void)e;
    suppres_superposes();
    const std::vector<Elt> r = restants();
    expect_same(r, {s, s, renverse(s), pt(20, 0, 0)});
    // The reference survived the compaction: the point's history still names the kept copy.
    int lie = -1;
    ASSERT_EQ(l_pnt_his(0, &lie, 12 + 3), 1);
    EXPECT_EQ(lie, 12 + 1);
    EXPECT_EQ(lit(lie), s);
}

// Seeded pieces of segments, arcs, points and curves with copies (some reversed, some moved
// within the tolerance), elements of no length, elements differing by one attribute, and
// deleted elements, against a dedupe by hashing the same data written here.
TEST_F(SuperposedElements, SeededPiecesMatchAHashDedupe)
{
    for (unsigned graine = 1; graine <= 12; ++graine) {
        SCOPED_TRACE("seed " + std::to_string(graine));
        SetUp();
        std::mt19937 rng(graine);
        auto u = [&](int n) { return int(rng() % unsigned(n)); };
        // Points on a grid of step 1; a copy is moved by less than a fifth of the tolerance.
        auto bruit = [&] { return (double(rng() % 1000) / 1000.0 - 0.5) * 0.2 * tolC; };
        std::vector<Elt> piece;
        std::vector<bool> efface;
        for (int i = 0; i < 300; ++i) {
            Elt e;
            const int genre = u(10);
            if (!piece.empty() && genre < 4) {
                e = piece[size_t(u(int(piece.size())))];
                if (u(2) && e.type != 1 && e.type != 3) e = renverse(e);
                const int d = e.type >= 100 && e.rat ? 4 : 3;
                for (size_t k = 0; k < e.p.size(); ++k)
                    if (int(k) % d != 3) e.p[k] += bruit();
                if (u(4) == 0) e.couleur = 8 + u(2);
                if (u(6) == 0) e.plan = u(2);
            } else {
                const int t = u(4);
                auto v = [&] { return double(u(4)); };
                if (t == 0) e = pt(v(), v(), v());
                if (t == 1) e = seg(v(), v(), v(), v());  // often of no length
                if (t == 2) e = arc(v(), v(), 1 + u(2));
                if (t == 3) {
                    e = courbe({v(), v(), 0, v(), v(), 0, v(), v(), 0});
                    if (u(2)) e = courbe({v(), v(), 0, 1, v(), v(), 0, double(1 + u(2)), v(), v(), 0, 1}, 1);
                }
                e.couche = 1 + u(2), e.couleur = 8 + u(2);
            }
            piece.push_back(e);
            efface.push_back(u(25) == 0);
        }
        for (size_t i = 0; i < piece.size(); ++i) {
            const int n = ecrit(piece[i]);
            if (efface[i]) sup_bdd_elt(n);
        }
        // The reference: points rounded to the grid, a segment or curve keyed by the smaller of
        // its two orders, the first of each key kept.
        std::set<std::vector<long long>> vus;
        std::vector<Elt> attendu;
        for (size_t i = 0; i < piece.size(); ++i) {
            if (efface[i]) continue;
            const Elt& e = piece[i];
            const int d = e.type >= 100 && e.rat ? 4 : 3;
            const size_t np = e.p.size() / size_t(d);
            std::vector<std::vector<long long>> pts;
            double l = 0;
            for (size_t k = 0; k < np; ++k) {
                std::vector<long long> q;
                for (int j = 0; j < d; ++j) q.push_back(std::llround(e.p[k * size_t(d) + size_t(j)] * 2));
                pts.push_back(q);
                if (k > 0 && (e.type == 2 || e.type >= 100)) l += std::abs(q[0] - pts[k - 1][0]) + std::abs(q[1] - pts[k - 1][1]);
            }
            if ((e.type == 2 || e.type >= 100) && l == 0) continue;
            auto cle = [&](bool inverse) {
                std::vector<long long> c = {e.type, e.couche, e.trait, e.couleur, e.plan, e.rat};
                for (size_t k = 0; k < np; ++k) {
                    const auto& q = pts[inverse ? np - 1 - k : k];
                    c.insert(c.end(), q.begin(), q.end());
                }
                return c;
            };
            std::vector<long long> c = cle(false);
            if (e.type == 2 || e.type >= 100) c = std::min(c, cle(true));
            if (vus.insert(c).second) attendu.push_back(e);
        }
        const long presents = std::count(efface.begin(), efface.end(), false);
        EXPECT_LT(long(attendu.size()), presents - 50) << "the piece holds copies and elements of no length";
        suppres_superposes();
        const std::vector<Elt> r = restants();
        ASSERT_EQ(r.size(), attendu.size());
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].type, attendu[i].type) << i;
            EXPECT_EQ(r[i].couleur, attendu[i].couleur) << i;
            EXPECT_EQ(r[i].plan, attendu[i].plan) << i;
            ASSERT_EQ(r[i].p.size(), attendu[i].p.size()) << i;
            for (size_t k = 0; k < r[i].p.size(); ++k) EXPECT_EQ(r[i].p[k], attendu[i].p[k]) << i << " " << k;
        }
        TearDown();
    }
    SetUp();
}

// Coordinates are read only of elements that may take part: never of a deleted element or of
// another type, and of each element once however many others share its attributes.
TEST_F(SuperposedElements, CoordinatesReadOnlyOfCandidatesOnce)
{
    std::vector<int> candidats;
    for (int i = 0; i < 6; ++i) candidats.push_back(ecrit(seg(i, 0, i, 5, 8 + i)));  // no two alike
    for (int i = 0; i < 4; ++i) candidats.push_back(ecrit(arc(i * 10, 0, 1)));      // one group
    const int efface = ecrit(seg(0, 0, 0, 5, 8));
    sup_bdd_elt(efface);
    Elt autre = seg(0, 0, 0, 5, 8);
    autre.type = 5;
    const int autre_n = ecrit(autre);
    Elt texte_e = pt(0, 0, 0);
    texte_e.type = 26;
    const int texte_n = ecrit(texte_e);
    compte_lectures = true;
    suppres_superposes();
    compte_lectures = false;
    std::vector<int> lus = lectures;
    std::sort(lus.begin(), lus.end());
    EXPECT_EQ(lus, candidats);
    EXPECT_EQ(std::count(lectures.begin(), lectures.end(), efface), 0);
    EXPECT_EQ(std::count(lectures.begin(), lectures.end(), autre_n), 0);
    EXPECT_EQ(std::count(lectures.begin(), lectures.end(), texte_n), 0);
}

}  // namespace
