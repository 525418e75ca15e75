// Shared fixture of the obstacle tests: a fresh element database of the current piece with its
// environment, elements 0 to 3 its own, the tolerances of a piece.
#pragma once

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_blo_mat.h"
#include "zvtables.h"
#include "zvtest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace obtest {

using V3 = std::array<double, 3>;

inline V3 operator+(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline V3 operator-(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline V3 operator*(const V3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }

class ObBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        snprintf(sstate[1], LONG_SSTATE, "%s", travail_.path().c_str());
        ancien_ = MAXELT_gen;
        MAXELT_gen = 400;
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        ouvre();
    }
    void TearDown() override
    {
        ferme();
        MAXELT_gen = ancien_;
        desalloue_init();
        desalloue_allocC();
        zvtest::oublie_tables_allocateur();
    }
    void ouvre()
    {
        ASSERT_NE(alloue_glo_elt(), 0);
        ASSERT_NE(alloue_glo_env(), 0);
        for (int n = 0; n < 4; n++)
            ASSERT_EQ(aj_bdd_elt(), n);
    }
    void ferme()
    {
        desalloue_glo_env();
        desalloue_glo_elt();
    }
    // An empty database again.
    void vide()
    {
        ferme();
        ouvre();
    }
    // A valid, existing, visible element of plane 0 on that layer.
    static int element(int type, const std::vector<double>& p, int couche)
    {
        const int n = aj_bdd_elt();
        EXPECT_GT(n, 0);
        e_type(type, n);
        if (!p.empty())
            e_tabfca(3, int32_t(p.size() / 3), p.data(), n);
        e_plan(0, n);
        e_exis(n);
        e_visu(n);
        e_couche(couche, n);
        return n;
    }
    static int segment(const V3& a, const V3& b, int couche)
    {
        return element(2, {a[0], a[1], a[2], b[0], b[1], b[2]}, couche);
    }
    // A block of that type with those material points (8 corners, a ninth of scales).
    static int bloc_coins(const std::vector<double>& c, int couche, int type = 200)
    {
        const int n = element(type, {c[0], c[1], c[2], c[18], c[19], c[20]}, couche);
        auto copie = [](const double* d, size_t k) {
            auto* m = static_cast<double*>(mallocC(unsigned(k * sizeof(double))));
            std::memcpy(m, d, k * sizeof(double));
            return m;
        };
        EXPECT_EQ(ecrit_specifiques_aretes_faces(copie(c.data(), 24), n), 0);
        if (c.size() > 24) {
            remplace_caracs_points_matiere_bloc(int(c.size() / 3), copie(c.data(), c.size()), n);
            EXPECT_EQ(coins(n).size(), c.size());
        }
        return n;
    }
    // The box between two corners: the bottom 0 to 3 clockwise seen from above, 4 to 7 above.
    static int bloc(const V3& a, const V3& b, int couche, int type = 200)
    {
        const double x0 = a[0], y0 = a[1], z0 = a[2], x1 = b[0], y1 = b[1], z1 = b[2];
        return bloc_coins({x0, y0, z0, x0, y1, z0, x1, y1, z0, x1, y0, z0,
                           x0, y0, z1, x0, y1, z1, x1, y1, z1, x1, y0, z1},
                          couche, type);
    }
    static std::vector<double> coins(int n)
    {
        int nb = 0;
        double* p = nullptr;
        if (!lit_adr_liste_points_matiere_bloc(&nb, &p, n) || !p)
            return {};
        return std::vector<double>(p, p + 3 * nb);
    }
    int ancien_ = 0;
    zvtest::TempDir travail_;
};

}  // namespace obtest
