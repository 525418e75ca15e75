// Points carried between work planes: random orthonormal planes stored as plane elements, each
// conversion checked against the test's own products of the planes' matrices.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "ba_cal.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "ge_prj.h"
#include "zvtest.h"

namespace {

using V3 = std::array<double, 3>;

// A plane as its element stores it: axes as rows, then the origin.
struct Frame {
    double mat[9];
    V3 ori;
};

V3 to_base(const Frame& f, const double* p)
{
    V3 q;
    for (int j = 0; j < 3; j++) q[j] = p[0] * f.mat[j] + p[1] * f.mat[3 + j] + p[2] * f.mat[6 + j] + f.ori[j];
    return q;
}
V3 from_base(const Frame& f, const double* q)
{
    const double d[3] = {q[0] - f.ori[0], q[1] - f.ori[1], q[2] - f.ori[2]};
    V3 p;
    for (int i = 0; i < 3; i++) p[i] = d[0] * f.mat[3 * i] + d[1] * f.mat[3 * i + 1] + d[2] * f.mat[3 * i + 2];
    return p;
}
double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Frame random_frame(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0), far(-300.0, 300.0);
    Frame f;
    for (;;) {
        for (double& v : f.mat) v = u(rng);
        bool ok = true;
        for (int i = 0; i < 3 && ok; i++) {
            double* a = f.mat + 3 * i;
            for (int k = 0; k < i; k++) {
                const double d = dot(a, f.mat + 3 * k);
                for (int j = 0; j < 3; j++) a[j] -= d * f.mat[3 * k + j];
            }
            const double l = std::sqrt(dot(a, a));
            if (l < 0.1) ok = false;
            else
                for (int j = 0; j < 3; j++) a[j] /= l;
        }
        // Planes far from perpendicular, so that every placement between two of them exists.
        if (ok && std::fabs(f.mat[8]) > 0.3) break;
    }
    for (double& o : f.ori) o = far(rng);
    return f;
}

class Projection : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_.write("INI_MBDD.MAX", "MAXELT 1000\n");
        ASSERT_EQ(ouvre_alloue_bdd(dir_.path().c_str()), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        std::mt19937 rng(20261219);
        for (int p = 1; p <= 3; p++) frames_[p] = add_plane(p, 10, random_frame(rng));
        frames_[0] = Frame{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
        maj_pla();
    }
    void TearDown() override { ferme_desalloue_bdd(); }

    // A plane element numbered num, then its origin and three axes, as the plane commands write
    // them; its element number in *elt.
    static Frame add_plane(int num, int type, const Frame& f, int* elt = nullptr)
    {
        const int e = aj_bdd_elt();
        EXPECT_GT(e, 0);
        e_type(type, e);
        e_plan(num, e);
        std::vector<double> v(f.mat, f.mat + 9);
        v.insert(v.end(), f.ori.begin(), f.ori.end());
        v.push_back(1.0);
        v.push_back(1.0);
        e_tabfca(1, (int32_t)v.size(), v.data(), e);
        for (int k = 0; k < 4; k++) {
            const int a = aj_bdd_elt();
            e_type(k == 0 ? 1 : 5, a);
            e_plan(num, a);
        }
        if (elt) *elt = e;
        return f;
    }
    // The placement the conversion must give: the point on `to`'s normal through (x, y) of
    // `to` whose height in `from` is h; its x, y in `from` and its height in `to`.
    static void placement(const Frame& to, const Frame& from, const double* src, V3* in_from, double* t)
    {
        const double xy0[3] = {src[0], src[1], 0};
        const V3 P0 = to_base(to, xy0);
        const double d[3] = {P0[0] - from.ori[0], P0[1] - from.ori[1], P0[2] - from.ori[2]};
        *t = (src[2] - dot(d, from.mat + 6)) / dot(to.mat + 6, from.mat + 6);
        const double xyt[3] = {src[0], src[1], *t};
        *in_from = from_base(from, to_base(to, xyt).data());
    }

    zvtest::TempDir dir_;
    Frame frames_[4];
};

// Points copied into another plane's frame and back: each against the frames' own products.
TEST_F(Projection, PointsBetweenRandomPlanesAndBack)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-200, 200);
    const int pairs[][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 3}, {3, 1}, {2, 0}};
    for (const auto& pr : pairs) {
        const int to = pr[0], from = pr[1];
        SCOPED_TRACE(::testing::Message() << from << " -> " << to);
        std::vector<double> src(3 * 25), dst(src.size(), -1), back(src.size(), -1);
        for (double& v : src) v = u(rng);
        ASSERT_EQ(validite_point(to, from, 25, src.data(), dst.data()), 1);
        for (int k = 0; k < 25; k++) {
            const V3 want = from_base(frames_[to], to_base(frames_[from], &src[3 * k]).data());
            for (int c = 0; c < 3; c++) EXPECT_NEAR(dst[3 * k + c], want[c], 1e-9);
        }
        ASSERT_EQ(validite_point(from, to, 25, dst.data(), back.data()), 1);
        for (size_t i = 0; i < src.size(); i++) EXPECT_NEAR(back[i], src[i], 1e-9);
        // In place, the same conversion.
        std::vector<double> same = src;
        ASSERT_EQ(validite_point(to, from, 25, same.data(), same.data()), 1);
        for (size_t i = 0; i < src.size(); i++) EXPECT_NEAR(same[i], dst[i], 1e-12);
    }
}

// The same plane copies; a conversion that cannot be set up leaves dst as it was.
TEST_F(Projection, CopyAndImpossibleConversion)
{
    const double src[6] = {1, 2, 3, 4, 5, 6};
    double dst[6] = {0};
    ASSERT_EQ(validite_point(2, 2, 2, src, dst), 1);
    EXPECT_EQ(0, std::memcmp(src, dst, sizeof dst));
    const double before[6] = {9, 8, 7, 6, 5, 4};
    std::memcpy(dst, before, sizeof dst);
    EXPECT_EQ(validite_point(1, -1, 2, src, dst), 0);
    EXPECT_EQ(0, std::memcmp(before, dst, sizeof dst));
    // A developed plane cannot be reached by a plain change of frame.
    add_plane(4, 12, frames_[1]);
    maj_pla();
    EXPECT_EQ(validite_point(1, 4, 2, src, dst), 0);
    EXPECT_EQ(0, std::memcmp(before, dst, sizeof dst));
}

// A point placed at a height of another plane, on random cases: x and y in the source plane,
// the height written back into src, against the test's own solution of the placement.
TEST_F(Projection, PlacementOnRandomPlanes)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-150, 150);
    const int pairs[][2] = {{1, 2}, {2, 1}, {0, 3}, {3, 0}, {2, 3}};
    for (const auto& pr : pairs) {
        const int to = pr[0], from = pr[1];
        for (int k = 0; k < 30; k++) {
            double src[3] = {u(rng), u(rng), u(rng)}, dst[3] = {0, 0, 0};
            const double given[3] = {src[0], src[1], src[2]};
            V3 want;
            double t = 0;
            placement(frames_[to], frames_[from], given, &want, &t);
            ASSERT_EQ(point_projete(to, from, src, dst), 1);
            EXPECT_NEAR(dst[0], want[0], 1e-8);
            EXPECT_NEAR(dst[1], want[1], 1e-8);
            EXPECT_EQ(dst[2], given[2]) << "the target height stays as given";
            EXPECT_NEAR(src[2], t, 1e-8) << "src's z gets the height in the other plane";
            EXPECT_EQ(src[0], given[0]);
            EXPECT_EQ(src[1], given[1]);
            // The placed point lies on the normal: back in `to` it has the given x and y.
            const V3 in_to = from_base(frames_[to], to_base(frames_[from], dst).data());
            EXPECT_NEAR(in_to[0], given[0], 1e-8);
            EXPECT_NEAR(in_to[1], given[1], 1e-8);
            // One array for both: the placed point with the target height.
            double one[3] = {given[0], given[1], given[2]};
            ASSERT_EQ(point_projete(to, from, one, one), 1);
            EXPECT_NEAR(one[0], want[0], 1e-8);
            EXPECT_NEAR(one[1], want[1], 1e-8);
            EXPECT_EQ(one[2], given[2]);
        }
    }
}

// Same planes copy without writing src; a normal parallel to the other plane and an impossible
// conversion give 0.
TEST_F(Projection, PlacementEdges)
{
    double src[3] = {3, 4, 5}, dst[3] = {0, 0, 0};
    ASSERT_EQ(point_projete(2, 2, src, dst), 1);
    EXPECT_EQ(std::vector<double>(dst, dst + 3), (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(std::vector<double>(src, src + 3), (std::vector<double>{3, 4, 5}));
    // Plane 5 stands upright on the base frame: its normal lies in the base plane.
    add_plane(5, 10, Frame{{1, 0, 0, 0, 0, 1, 0, -1, 0}, {10, 20, 30}});
    maj_pla();
    EXPECT_EQ(point_projete(5, 0, src, dst), 0);
    EXPECT_EQ(point_projete(0, 5, src, dst), 0);
    EXPECT_EQ(point_projete(0, -1, src, dst), 0);
}

// Towards the reference plane of an axonometric view: the placement from the window's plane into
// the reference plane; a view without one only copies the point.
TEST_F(Projection, ReferencePlaneOfAView)
{
    std::mt19937 rng(5);
    int vue = 0;
    const Frame f = add_plane(6, 13, random_frame(rng), &vue);
    ASSERT_EQ(cre_his(vue), 1);
    all_ent_his(1, vue);
    e_ent_his(0, 12913, vue);  // axonometric view made from plane 1's element
    all_pnt_his(1, vue);
    e_pnt_his(0, lire_pos_pla(1), vue);
    maj_pla();
    int ref = -7;
    ASSERT_EQ(reference_vue(1, 6, &ref), 1);
    ASSERT_EQ(ref, 1);
    std::uniform_real_distribution<double> u(-100, 100);
    for (int k = 0; k < 20; k++) {
        double src[3] = {u(rng), u(rng), u(rng)}, dst[3];
        const double given[3] = {src[0], src[1], src[2]};
        V3 want;
        double t;
        placement(f, frames_[1], given, &want, &t);
        int plan_ref = -1;
        ASSERT_EQ(point_planref(1, 6, src, dst, &plan_ref), 1);
        EXPECT_EQ(plan_ref, 1);
        EXPECT_NEAR(dst[0], want[0], 1e-8);
        EXPECT_NEAR(dst[1], want[1], 1e-8);
        EXPECT_EQ(dst[2], given[2]);
        EXPECT_EQ(0, std::memcmp(src, given, sizeof given)) << "src is not written";
    }
    // Without the option, and for an ordinary plane, there is no reference plane.
    for (int option : {0, 1}) {
        double src[3] = {1, 2, 3}, dst[3] = {0, 0, 0};
        int plan_ref = -1;
        ASSERT_EQ(point_planref(option, option ? 2 : 6, src, dst, &plan_ref), 1);
        EXPECT_EQ(std::vector<double>(dst, dst + 3), (std::vector<double>{1, 2, 3}));
    }
}

// Lists of points and of weighted poles converted in place; a pole of weight 0 as a plain point.
TEST_F(Projection, ListsOfPointsAndPoles)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-80, 80), w(0.2, 3);
    const int to = 2, from = 3;
    std::vector<double> pts(3 * 12);
    for (double& v : pts) v = u(rng);
    std::vector<double> conv = pts;
    ASSERT_EQ(projete_liste_points(to, from, 0, 12, conv.data()), 0);
    for (int k = 0; k < 12; k++) {
        const V3 want = from_base(frames_[to], to_base(frames_[from], &pts[3 * k]).data());
        for (int c = 0; c < 3; c++) EXPECT_NEAR(conv[3 * k + c], want[c], 1e-9);
    }
    std::vector<double> poles(4 * 10);
    for (int k = 0; k < 10; k++) {
        const double wk = k == 4 ? 0.0 : w(rng);
        for (int c = 0; c < 3; c++) poles[4 * k + c] = u(rng) * (k == 4 ? 1 : wk);
        poles[4 * k + 3] = wk;
    }
    std::vector<double> pconv = poles;
    ASSERT_EQ(projete_liste_points(to, from, 1, 10, pconv.data()), 0);
    for (int k = 0; k < 10; k++) {
        const double wk = poles[4 * k + 3];
        const double s = k == 4 ? 1 : wk;
        const double p[3] = {poles[4 * k] / s, poles[4 * k + 1] / s, poles[4 * k + 2] / s};
        const V3 want = from_base(frames_[to], to_base(frames_[from], p).data());
        for (int c = 0; c < 3; c++) EXPECT_NEAR(pconv[4 * k + c], want[c] * s, 1e-9) << k;
        EXPECT_EQ(pconv[4 * k + 3], wk);
    }
    // Nothing to convert, and a conversion that cannot be set up: the list as it was.
    std::vector<double> same = pts;
    EXPECT_EQ(projete_liste_points(2, 2, 0, 12, same.data()), 0);
    EXPECT_EQ(same, pts);
    EXPECT_EQ(projete_liste_points(2, -1, 0, 12, same.data()), 117);
    EXPECT_EQ(same, pts);
}

}  // namespace
