// Shared fixture of the geometric calculation tests: a fresh element database of the current piece,
// elements 0 to 3 its own, the tolerances of a piece and a chord tolerance.
#pragma once

#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_vue.h"
#include "bd_loc.h"
#include "bdd.h"
#include "zvtables.h"
#include "zvtest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace getest {

using P3 = std::array<double, 3>;
using L3 = std::array<long double, 3>;

class Base : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        bstate[BS_MODE_PARAMETRIQUE] = 1;  // the parametric mode's default: elements keep their histories
        // Undo pieces and settings files go to this test's own directory, never a shared one.
        snprintf(sstate[1], LONG_SSTATE, "%s", travail_.path().c_str());
        ancien_ = MAXELT_gen;
        MAXELT_gen = 400;
        ASSERT_NE(alloue_glo_elt(), 0);
        for (int n = 0; n < 4; n++)
            ASSERT_EQ(aj_bdd_elt(), n);
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;
    }
    void TearDown() override
    {
        desalloue_glo_elt();
        MAXELT_gen = ancien_;
        desalloue_init();
        desalloue_allocC();
        zvtest::oublie_tables_allocateur();
    }
    static int element(int type, std::vector<double> p, int plan = 0)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        if (!p.empty())
            e_tabfca(3, int32_t(p.size() / 3), p.data(), n);
        e_plan(plan, n);
        return n;
    }
    // Replaces the coordinates of element n.
    static void coords(int n, std::vector<double> p) { e_tabfca(3, int32_t(p.size() / 3), p.data(), n); }
    // The stored coordinates of element n, for comparing the whole state around a failure.
    static std::vector<double> stored(int n)
    {
        int32_t nb = 0;
        double* f = nullptr;
        if (!l_adrfca(1, &nb, &f, n) || !f)
            return {};
        return std::vector<double>(f, f + nb);
    }
    int ancien_ = 0;
    zvtest::TempDir travail_;
};

inline long double dist(const L3& a, const L3& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
inline L3 lp(const double* p) { return {p[0], p[1], p[2]}; }

}  // namespace getest
