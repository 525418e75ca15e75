// The standard-surface element on a real database: a surface of revolution of a profile about
// an axis element, its record (angles kept in degrees), re-executed after its profile moved, after
// a save and read back and through the executor table; a tabulated cylinder; the kind without
// construction.
#include "ge_dialogue.h"
#include "su_cmd_test.h"

#include <array>

#include "ap_app.h"
#include "bd_cou.h"
#include "su_cmd.h"
#include "zvsu.h"

namespace {

class StandardSurfaces : public getest::Dialogue {
protected:
    static int profil(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        const int n = segment(x0, y0, z0, x1, y1, z1);
        e_prof(n, MAXELT_gen, MAXELT_gen);
        return n;
    }
    static int ecrit(int code, int a, int b, int bm, const double* v1, const double* v2)
    {
        ETAT etat{};
        int e = 0;
        EXPECT_EQ(ecrit_surf_standards(1, code, 1, 2, 3, 4, 8, 5, 6, 0, etat, a, 0, a, 0, b, bm, -1, 0, -1, 0, -1, 0,
                                       0.9, 0, 0.01, 0, v1, v2, &e),
                  0);
        return e;
    }
    static sucmd::P3 at(int e, double u, double v) { return sucmd::point_element(e, u, v); }
};

TEST_F(StandardSurfaces, RevolutionFollowsItsProfile)
{
    const int p = profil(10, 0, 0, 10, 0, 30);
    const int axe = segment(0, 0, 0, 0, 0, 1);
    const double v1[3] = {0, 0, 0}, angles[3] = {0, 90, 0};
    const int e = ecrit(20221, p, axe, 1, v1, angles);
    const getest::Record h = getest::record(e);
    EXPECT_EQ(h.ent, (std::vector<int>{20221, 20200, 3}));
    ASSERT_EQ(h.tri.size(), 3u);
    EXPECT_EQ(h.tri[0].p0, p);
    EXPECT_EQ(h.tri[1].p0, axe);
    EXPECT_EQ(h.tri[2].p0, MAXELT_gen);
    EXPECT_EQ(std::vector<double>(h.tri[2].pt, h.tri[2].pt + 3), (std::vector<double>{0, 90, 0}));
    ASSERT_EQ(exec_surf_standards(0, e), 0);
    EXPECT_EQ(l_type(e), 111) << "a quarter turn of a segment is one rational patch";
    for (int k = 0; k <= 10; k++) {
        const auto q = at(e, k / 10.0, 1 - k / 10.0);
        EXPECT_NEAR(std::hypot(q[0], q[1]), 10, 1e-9);
        EXPECT_GE(q[0], -1e-9);
        EXPECT_GE(q[1], -1e-9);
    }
    // The profile moved out to radius 20: saved, read back and re-executed by the dispatcher.
    const double loin[6] = {20, 0, 0, 20, 0, 30};
    e_tabfca(1, 6, loin, p);
    e_stock(p);
    state();
    sucmd::relit(dir_.path(), snap_.path());
    if (HasFatalFailure()) return;
    appel_sur_geo(20200, e);
    for (int k = 0; k <= 10; k++) EXPECT_NEAR(std::hypot(at(e, k / 10.0, 0.5)[0], at(e, k / 10.0, 0.5)[1]), 20, 1e-9);
    const getest::Record apres = getest::record(e);
    EXPECT_EQ(std::vector<double>(apres.tri[2].pt, apres.tri[2].pt + 3), (std::vector<double>{0, 90, 0}))
        << "the record keeps degrees";
}

// A tabulated cylinder between two typed offsets; code 20224 gives 1 and the element is marked
// not existing.
TEST_F(StandardSurfaces, TabulatedCylinderAndKindWithoutConstruction)
{
    const int p = profil(0, 0, 0, 30, 10, 0);
    const double a[3] = {0, 0, -5}, b[3] = {0, 0, 5};
    const int e = ecrit(20220, p, -1, 0, a, b);
    ASSERT_EQ(exec_surf_standards(0, e), 0);
    double* fca = nullptr;
    int32_t nb = 0;
    ASSERT_TRUE(l_adrfca(3, &nb, &fca, e));
    EXPECT_EQ(std::vector<double>(fca, fca + 6), (std::vector<double>{0, 0, -5, 30, 10, 5}));
    const int q = profil(0, 0, 0, 30, 10, 0), r = profil(0, 10, 0, 30, 20, 0);
    const int f = ecrit(20224, q, r, 0, a, b);
    EXPECT_EQ(exec_surf_standards(0, f), 1);
    EXPECT_FALSE(l_exis(f));
}

}  // namespace
