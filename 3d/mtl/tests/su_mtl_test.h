// Shared helpers of the marching engine's tests: the engine constants, the tracked allocator with
// its range checks, and small builders of value types.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "../../../bdd/tests/bd_test.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "su_mtl_f.h"

namespace mtltest {

inline t_v v3(double x, double y, double z) { return t_v{{x, y, z}}; }
// Exactly equal, or within tol in every component.
inline bool same(t_v a, t_v b, double tol = 0)
{
    for (int i = 0; i < 3; i++)
        if (!(std::fabs(a.x[i] - b.x[i]) <= tol)) return false;
    return true;
}
inline t_c c2(double x, double y) { return t_c{{x, y}}; }
inline t_q q4(double a, double b, double c, double d)
{
    t_q q;
    q.q = t_q_q{{a, b, c, d}};
    return q;
}

// The engine constants set, the abort flag clear, traces off; the tracked allocator created
// with its range checks on, and every byte back at the end of each test.
class Engine : public ::testing::Test {
protected:
    void SetUp() override
    {
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        int_su_su_init();
        reset_abort_consulte();
        traces_ = mtl_traces;
        mtl_traces = 0;
        ASSERT_EQ(alloue_allocC(4000000, 4), 0);
        checks_ = verif_plages_allocC(1);
        before_ = bdtest::bytes_in_use();
    }
    void TearDown() override
    {
        EXPECT_EQ(bdtest::bytes_in_use(), before_) << "bytes kept by the engine";
        verif_plages_allocC(checks_);
        desalloue_allocC();
        reset_abort_consulte();
        mtl_traces = traces_;
    }

    std::mt19937 rng{20261229};
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    t_v random_v(double r) { return v3(uniform(-r, r), uniform(-r, r), uniform(-r, r)); }

private:
    int checks_ = 0;
    int traces_ = 1;
    int64_t before_ = 0;
};

}  // namespace mtltest
