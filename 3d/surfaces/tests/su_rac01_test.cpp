// Point lists of parameter curves and the simplifying and closing of (u, v) polylines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bd_loc.h"
#include "su_cal_f.h"
#include "su_rac_f.h"
#include "su_test.h"

namespace {

using Pairs = std::vector<double>;

class PointLists : public sutest::Fixture {};
class UvPolylines : public sutest::Fixture {};

RC_PT pt(double u, double v) { return RC_PT{u, v, u + 1, v + 2, 3}; }

RC_LPT list_of(const Pairs& uv)
{
    RC_LPT l;
    lpt_init(&l);
    for (size_t i = 0; i + 1 < uv.size(); i += 2) EXPECT_EQ(lpt_ajout(pt(uv[i], uv[i + 1]), &l), 0);
    return l;
}

Pairs pairs_of(const RC_LPT& l)
{
    Pairs r;
    for (int i = 0; i < l.n; i++) r.push_back(l.pt[i].u), r.push_back(l.pt[i].v);
    return r;
}

// The entry on a polyline; the result read back and released with its byte size.
int entry(const Pairs& in, int simplify, int sense, Pairs* out)
{
    int nb = -1;
    double* r = nullptr;
    Pairs copy = in;
    const int code = iso_ferme_uv((int)in.size() / 2, copy.data(), simplify, sense, &nb, &r);
    EXPECT_EQ(copy, in);  // the input is not touched
    out->clear();
    if (code == 0) out->assign(r, r + 2 * nb);
    if (code == 0 && nb > 0) {
        EXPECT_EQ(freeC(r, (unsigned)(nb * 16)), 0);
    }
    return code;
}

TEST_F(PointLists, GrowByOneAndReleaseWithTheirSizes)
{
    RC_LPT l;
    lpt_init(&l);
    EXPECT_EQ(l.n, 0);
    lpt_libere(&l);  // an empty list is left as it is
    EXPECT_EQ(l.n, 0);
    for (int i = 0; i < 50; i++) {
        ASSERT_EQ(lpt_ajout(pt(i / 50.0, 1 - i / 50.0), &l), 0);
        ASSERT_EQ(l.n, i + 1);
    }
    for (int i = 0; i < 50; i++) {
        EXPECT_EQ(l.pt[i].u, i / 50.0);
        EXPECT_EQ(l.pt[i].x, i / 50.0 + 1);
    }
    RC_LLPT ll;
    llpt_init(&ll);
    llpt_libere(&ll);
    EXPECT_EQ(ll.n, 0);
    ASSERT_EQ(llpt_ajout(l, &ll), 0);  // takes over the array
    RC_LPT m = list_of({0.2, 0.2, 0.4, 0.4});
    ASSERT_EQ(llpt_ajout(m, &ll), 0);
    EXPECT_EQ(ll.n, 2);
    EXPECT_EQ(ll.lpt[0].pt, l.pt);
    EXPECT_EQ(ll.lpt[1].n, 2);
    llpt_libere(&ll);
    EXPECT_EQ(ll.n, 0);
}

// A full allocator refuses an append: the list keeps its count and its array.
TEST_F(PointLists, AFailedAppendLeavesTheList)
{
    ASSERT_EQ(alloue_allocC(MAXLOC_MIN, 2), 0);
    RC_LPT l;
    lpt_init(&l);
    int code = 0;
    for (int i = 0; i < 100000 && code == 0; i++) {
        const RC_LPT before = l;
        std::vector<RC_PT> copy(l.pt, l.pt + l.n);
        code = lpt_ajout(pt(0.5, 0.5), &l);
        if (code != 0) {
            EXPECT_EQ(code, -1);
            EXPECT_EQ(l.n, before.n);
            EXPECT_EQ(l.pt, before.pt);
            EXPECT_EQ(std::memcmp(copy.data(), l.pt, copy.size() * sizeof(RC_PT)), 0);
        }
    }
    EXPECT_EQ(code, -1);
    lpt_libere(&l);
}

TEST_F(PointLists, SameCurveByItsEnds)
{
    RC_LLPT ll;
    llpt_init(&ll);
    RC_LPT a = list_of({0.1, 0.1, 0.5, 0.3, 0.9, 0.2});
    EXPECT_EQ(lpt_nouvelle(a, &ll), 1);  // nothing to match
    ASSERT_EQ(llpt_ajout(a, &ll), 0);
    struct Case {
        const char* name;
        Pairs uv;
        int fresh;
    };
    const Case cases[] = {
        {"same ends", {0.1, 0.1, 0.7, 0.7, 0.9, 0.2}, 0},
        {"reversed", {0.9, 0.2, 0.1, 0.1}, 0},
        {"ends 0.0009 apart", {0.1009, 0.1, 0.9, 0.2009}, 0},
        {"ends 0.0011 apart", {0.1011, 0.1, 0.9, 0.2}, 1},
        {"one end only", {0.1, 0.1, 0.5, 0.5}, 1},
    };
    for (const Case& c : cases) {
        RC_LPT b = list_of(c.uv);
        EXPECT_EQ(lpt_nouvelle(b, &ll), c.fresh) << c.name;
        lpt_libere(&b);
    }
    double p[2] = {0, 0}, q[2] = {0.3, 0.4};
    EXPECT_DOUBLE_EQ(dist_2pts_uv_2d(p, q), 0.5);
    llpt_libere(&ll);
}

TEST_F(UvPolylines, SimplifiedAndClosedAsTheTablesSay)
{
    struct Case {
        const char* name;
        Pairs in;
        int simplify, sense;
        Pairs out;
    };
    const Case cases[] = {
        {"iso run to its ends", {0, 0, 0, 0.25, 0, 0.5, 0, 1}, 1, 0, {0, 0, 0, 0, 0, 1, 0, 1}},
        {"run turning back", {0, 0, 0, 0.5, 0, 0.3}, 1, 0, {0, 0, 0, 0, 0, 0.5, 0, 0.5, 0, 0.3, 0, 0.3}},
        {"run along v", {0.2, 0.4, 0.5, 0.4, 0.8, 0.4, 0.9, 0.7}, 1, 0, {0.2, 0.4, 0.2, 0.4, 0.8, 0.4, 0.8, 0.4, 0.9, 0.7}},
        {"duplicates removed", {0.3, 0.3, 0.30005, 0.30005, 0.6, 0.7}, 1, 0, {0.3, 0.3, 0.6, 0.7}},
        {"not simplified", {0, 0, 0, 0.25, 0, 0.5}, 0, 0, {0, 0, 0, 0.25, 0, 0.5}},
        {"closed counter-clockwise", {0, 0.5, 0.5, 0.6, 1, 0.5}, 1, 1,
         {0, 0.5, 0.5, 0.6, 1, 0.5, 1, 0.5, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0.5, 0, 0.5}},
        {"closed clockwise", {0, 0.5, 0.5, 0.6, 1, 0.5}, 1, -1,
         {0, 0.5, 0.5, 0.6, 1, 0.5, 1, 0.5, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0.5, 0, 0.5}},
        {"ends on one line, no corner", {0, 0.2, 0.4, 0.5, 0, 0.8}, 1, 1, {0, 0.2, 0.4, 0.5, 0, 0.8, 0, 0.8, 0, 0.2, 0, 0.2}},
        {"ends on one line, four corners", {0, 0.2, 0.4, 0.5, 0, 0.8}, 1, -1,
         {0, 0.2, 0.4, 0.5, 0, 0.8, 0, 0.8, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0.2, 0, 0.2}},
        {"already closed", {0.5, 0, 0.7, 0.5, 0.5, 0}, 1, 1, {0.5, 0, 0.7, 0.5, 0.5, 0}},
        {"end inside", {0, 0.5, 0.5, 0.6}, 1, 1, {0, 0.5, 0.5, 0.6}},
        {"along its border line", {0, 0.2, 0, 0.8}, 1, 1, {0, 0.2, 0, 0.2, 0, 0.8, 0, 0.8}},
        {"along its border line, around", {0, 0.2, 0, 0.8}, 1, -1,
         {0, 0.2, 0, 0.2, 0, 0.8, 0, 0.8, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0.2, 0, 0.2}},
        {"empty", {}, 1, 1, {}},
    };
    for (const Case& c : cases) {
        Pairs out;
        ASSERT_EQ(entry(c.in, c.simplify, c.sense, &out), 0) << c.name;
        ASSERT_EQ(out.size(), c.out.size()) << c.name;
        for (size_t i = 0; i < out.size(); i++) EXPECT_NEAR(out[i], c.out[i], 1e-12) << c.name << " " << i;
    }
}

TEST_F(UvPolylines, RefusalsAndCorners)
{
    Pairs out;
    // An end on a border that fits no row of the table cannot be: every border point fits. A
    // sense other than 1 or -1 given to the closing itself is refused.
    RC_LPT l = list_of({0, 0.5, 0.5, 0.6, 1, 0.5});
    const Pairs before = pairs_of(l);
    EXPECT_EQ(ferme_lpt(&l, 2), -1);
    EXPECT_EQ(pairs_of(l), before);
    EXPECT_EQ(bghd(4, &l), -1);
    EXPECT_EQ(bghd(3, &l), 0);
    EXPECT_EQ(l.n, 5);
    EXPECT_EQ(bghd(3, &l), 0);  // the corner stands already last
    EXPECT_EQ(l.n, 5);
    lpt_libere(&l);
    RC_LPT e;
    lpt_init(&e);
    EXPECT_EQ(meme(&e, 2), 1);
    EXPECT_EQ(meme(&e, 4), 0);
    EXPECT_EQ(entry({0.5, 0.5}, 1, 0, &out), 0);
    EXPECT_EQ(out, Pairs({0.5, 0.5}));
    EXPECT_EQ(iso_ferme_uv(-1, nullptr, 1, 0, nullptr, nullptr), -1);
}

// Shoelace area of a closed (u, v) polygon.
double area(const Pairs& p)
{
    double a = 0;
    const size_t n = p.size() / 2;
    for (size_t i = 0; i < n; i++) {
        const size_t j = (i + 1) % n;
        a += p[2 * i] * p[2 * j + 1] - p[2 * j] * p[2 * i + 1];
    }
    return a / 2;
}

// A random border point of the square.
void border_point(std::mt19937& rng, double* u, double* v)
{
    std::uniform_real_distribution<double> t(0.05, 0.95);
    const int side = (int)(rng() % 4);
    const double s = t(rng);
    *u = side == 0 ? 0 : side == 1 ? 1 : s;
    *v = side == 2 ? 0 : side == 3 ? 1 : s;
}

// Closing a polyline from border to border both ways gives the two sides of the square it cuts:
// whatever the polyline, the counter-clockwise contour's area less the clockwise one's is the
// whole square, each contour is closed and every point the closing adds to the simplified
// polyline lies on the border.
TEST_F(UvPolylines, BothClosingsMakeUpTheSquare)
{
    std::mt19937 rng(75);
    std::uniform_real_distribution<double> in(0.1, 0.9);
    for (int trial = 0; trial < 500; trial++) {
        Pairs p(2);
        border_point(rng, &p[0], &p[1]);
        const int inner = 1 + (int)(rng() % 6);
        for (int k = 0; k < inner; k++) p.push_back(in(rng)), p.push_back(in(rng));
        double u, v;
        border_point(rng, &u, &v);
        p.push_back(u), p.push_back(v);
        Pairs plus, minus, simple;
        ASSERT_EQ(entry(p, 1, 0, &simple), 0);
        ASSERT_EQ(entry(p, 1, 1, &plus), 0);
        ASSERT_EQ(entry(p, 1, -1, &minus), 0);
        EXPECT_NEAR(area(plus) - area(minus), 1, 1e-9) << trial;
        for (const Pairs* c : {&plus, &minus}) {
            ASSERT_GE(c->size(), simple.size());
            EXPECT_TRUE(std::equal(simple.begin(), simple.end(), c->begin()));
            EXPECT_NEAR((*c)[0], c->at(c->size() - 2), epsuv);
            EXPECT_NEAR((*c)[1], c->back(), epsuv);
            for (size_t i = simple.size(); i < c->size(); i += 2) {
                const double a = (*c)[i], b = (*c)[i + 1];
                EXPECT_TRUE(std::min({a, 1 - a, b, 1 - b}) < 1e-12) << trial;
            }
        }
    }
}

}  // namespace
