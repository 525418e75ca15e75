// Fictitious history records built from the stored geometry of elements that have none.
#include "agc_svc.h"

#include "ge_screen.h"

#include "ba_cnv.h"
#include "bd_cou.h"
#include "bd_olg.h"
#include "bd_olm.h"

namespace {

using getest::Record;
using getest::record;

class Fictif : public getest::Screen {};

// One row of the table: fca goes into the element as coordinate triples, while ent, pt and dou are
// what the record must hold afterwards.
struct Cas {
    const char* quoi;
    int type;
    std::vector<double> fca;
    std::vector<int> ent;                // kind, code, count; empty: no record
    std::vector<std::vector<double>> pt;  // the points of the references, {} an empty one
    std::vector<double> dou;
};

// Every reference is a free point: no element, modifiers 0.
void libre(const TRIPLET& t, const std::vector<double>& pt, const char* quoi, size_t k)
{
    EXPECT_GE(t.p0, MAXELT_gen) << quoi << " " << k;
    EXPECT_GE(t.p1, MAXELT_gen) << quoi << " " << k;
    EXPECT_EQ(t.m0, 0) << quoi;
    EXPECT_EQ(t.m1, 0) << quoi;
    // An empty point stands for a reference at the origin, so the second reference of "line" must
    // read exactly 0, 0, 0.
    const std::vector<double> attendu = pt.empty() ? std::vector<double>{0, 0, 0} : pt;
    for (int c = 0; c < 3; c++) EXPECT_EQ(t.pt[c], attendu[size_t(c)]) << quoi << " " << k << " " << c;
}

TEST_F(Fictif, RecordsByKind)
{
    const double r = std::sqrt(2.0);
    // The doubles follow from the coordinates: the line towards (1, 1) gives 45 degrees, the
    // circle its radius 3, the rectangle 4, the distance from its first point to its third.
    // Rectangle and oblong references swap the second and third stored points. The segment variant
    // keeps only 9 of its last triple, as an x. The circle counts 2 in ent yet carries three
    // references.
    const Cas cas[] = {
        {"point", 1, {1, 2, 3}, {1000, 202, 1}, {{1, 2, 3}}, {}},
        {"segment", 2, {1, 2, 3, 4, 5, 6}, {1400, 212, 2}, {{1, 2, 3}, {4, 5, 6}}, {}},
        {"segment variant", 1011, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1400, 212, 3}, {{1, 2, 3}, {4, 5, 6}, {9, 0, 0}}, {}},
        {"line", 5, {0, 0, 0, 1, 1, 0}, {1200, 210, 2}, {{0, 0, 0}, {}}, {45}},
        {"line straight down", 5, {2, 2, 0, 2, 2.00001, 5}, {1400, 212, 2}, {{2, 2, 0}, {2, 2.00001, 5}}, {}},
        {"arc", 3, {1, 1, 0, -1, 1, 0, 0, 0, 0}, {1700, 297, 3}, {{0, 0, 0}, {1, 1, 0}, {-1, 1, 0}}, {r}},
        {"circle", 6, {3, 0, 1, 3, 0, 1, 0, 0, 1}, {1600, 230, 2}, {{0, 0, 1}, {}, {}}, {3}},
        {"rectangle", 9, {0, 0, 0, 4, 3, 0, 4, 0, 0}, {3400, 289, 3}, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, {4}},
        {"oblong", 19, {0, 0, 0, 0, 5, 0, 0, 2, 0}, {3400, 289, 3}, {{0, 0, 0}, {0, 2, 0}, {0, 5, 0}}, {2}},
        {"circle in space", 66, {1, 0, 0, 0, 1, 5, -1, 0, 2}, {20000, 20001, 3},
         {{1, 0, 0}, {0, 1, 5}, {-1, 0, 2}}, {}},
        {"rational curve", 101, {0, 0, 0, 1, 1, 1}, {}, {}, {}},
        {"arc variant", 1013, {1, 0, 0, 0, 1, 0, 0, 0, 0}, {}, {}, {}},
        {"hatching", 41, {1, 0, 0, 0, 1, 0, 0, 0, 0}, {}, {}, {}},
    };
    for (const Cas& c : cas) {
        const int n = element(c.type, c.fca);
        a_sarc(n);
        ASSERT_FALSE(tes_his(n));
        // The answer is 0 for the kinds that get no record too, so only tes_his tells whether one
        // was made.
        EXPECT_EQ(cree_historique_fictif(n), 0) << c.quoi;
        if (c.ent.empty()) {
            EXPECT_FALSE(tes_his(n)) << c.quoi;
            continue;
        }
        const Record h = record(n);
        EXPECT_EQ(h.ent, c.ent) << c.quoi;
        // Fatal, because the loop below indexes h.tri by the expected count and would run past a
        // shorter list.
        ASSERT_EQ(h.tri.size(), c.pt.size()) << c.quoi;
        for (size_t k = 0; k < c.pt.size(); k++) libre(h.tri[k], c.pt[k], c.quoi, k);
        ASSERT_EQ(h.dou.size(), c.dou.size()) << c.quoi;
        for (size_t k = 0; k < c.dou.size(); k++) EXPECT_NEAR(h.dou[k], c.dou[k], 1e-12) << c.quoi;
        // Only rows that got a record reach this check, so the arc variant 1013 is not covered by
        // it.
        EXPECT_EQ(l_sarc(n), c.type == 3 ? 1 : 0) << c.quoi;
        // The geometry is the element's own, untouched.
        EXPECT_EQ(getest::coords(n), c.fca) << c.quoi;
    }
}

// Bezier and B-spline curves give one reference per pole.
TEST_F(Fictif, CurvesByTheirPoles)
{
    for (int type : {100, 102}) {
        const int n = element(type, {0, 0, 0, 6, 0, 0});
        ASSERT_EQ(cre_cou(n), 1);
        COURBE k;
        init_courbe(&k);
        const std::vector<double> poles = {0, 0, 0, 2, 3, 1, 4, -1, 2, 6, 0, 0};
        // nbp must be set before the allocation that takes it, and must match the poles copied
        // next: 4 poles of 3 doubles, 12 values.
        k.cas = 1, k.rat = 0, k.nbp = 4, k.nb = 10, k.deg = 3;
        ASSERT_EQ(alloue_adpts_cou(k.nbp, 0, &k.adrpts), 1);
        memcpy(k.adrpts, poles.data(), poles.size() * sizeof(double));
        ASSERT_EQ(e_struct_courbe(&k, n), 1);
        EXPECT_EQ(cree_historique_fictif(n), 0);
        const Record h = record(n);
        // The first code depends on the curve type, the second does not, and the third is the
        // number of poles.
        EXPECT_EQ(h.ent, (std::vector<int>{type == 100 ? 20001 : 20002, 20002, 4}));
        ASSERT_EQ(h.tri.size(), 4u);
        for (size_t p = 0; p < 4; p++)
            libre(h.tri[p], {poles[3 * p], poles[3 * p + 1], poles[3 * p + 2]}, "curve", p);
    }
}

// No coordinates: 357 and no record.
TEST_F(Fictif, WithoutCoordinates)
{
    const int n = element(2, {});
    // Taken once the element exists, so the comparison covers the refused call alone.
    const std::string avant = state();
    EXPECT_EQ(cree_historique_fictif(n), 357);
    EXPECT_FALSE(tes_his(n));
    EXPECT_EQ(state(), avant);
}

// Work-plane elements get the older record of the element buffer, written back to the element.
TEST_F(Fictif, WorkPlaneOlderRecord)
{
    std::vector<double> f(15);
    // The values 1 to 15 make each coordinate name its place: triple n starts at 3n + 1.
    for (int k = 0; k < 15; k++) f[size_t(k)] = k + 1;
    const int n = element(11, f);
    EXPECT_EQ(cree_historique_fictif(n), 0);
    // The l_ calls below take no element number, so the element has to be read back first.
    ASSERT_TRUE(lit_elt(n));
    int err = 0;
    int32_t v = 0;
    EXPECT_TRUE(test_hys());
    l_lhys(0, &v, &err);
    EXPECT_EQ(v, 10011);
    l_lhys(1, &v, &err);
    EXPECT_EQ(v, 301);
    l_lhys(2, &v, &err);
    EXPECT_EQ(v, 4);
    double d = 0;
    l_vhys(0, &d, &err);
    // 13 is the first value of the fifth triple.
    EXPECT_EQ(d, 13);
    // The fourth triple comes first: reference 0 is (10, 11, 12), then reference 1 is (1, 2, 3).
    const int ordre[4] = {3, 0, 1, 2};
    for (int i = 0; i < 4; i++) {
        double pt[3];
        // The modifiers start at 1 so that reading 0 proves the call wrote them.
        int p0 = 0, p1 = 0, m0 = 1, m1 = 1;
        l_touthys(i, pt, &p0, &p1, &m0, &m1);
        for (int c = 0; c < 3; c++) EXPECT_EQ(pt[c], 3 * ordre[i] + c + 1) << i;
        EXPECT_EQ(m0, 0);
        EXPECT_EQ(m1, 0);
    }
}

}  // namespace
