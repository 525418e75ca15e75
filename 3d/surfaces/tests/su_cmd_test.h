// Shared pieces of the surface command tests: a built patch list owned by the test, and the
// piece saved by the fixture read back by the database's own file routines.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_glo.h"
#include "bd_max.h"
#include "su_test.h"
#include "zvsu.h"

namespace sucmd {

using P3 = std::array<double, 3>;

// The patch list a builder hands back, with its counts, type and box.
struct Surface {
    CARREAU** lis = nullptr;
    int nu = 0, nv = 0, type = 0;
    double mini[3] = {infiniC, infiniC, infiniC}, maxi[3] = {-infiniC, -infiniC, -infiniC};
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() { libere_liste_carreau(lis, nu, nv); }
    P3 at(double u, double v) const
    {
        P3 p{};
        EXPECT_EQ(point_carreau(lis[0][0], u, v, p.data()), 1);
        return p;
    }
};

inline double dist(const P3& a, const P3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Closes the database of directory dir and reads back the piece that was saved into snap.
inline void relit(const std::filesystem::path& dir, const std::filesystem::path& snap)
{
    ferme_bdd();
    ASSERT_EQ(initialise_globales_bdd(dir.c_str()), 0);
    ASSERT_EQ(ouvre_bdd(), 0);
    GLOBALE entete{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(0, snap.c_str(), "state.bin", 0, &version, &entete), 0);
    desalloue_stucture_globale(&entete);
}

// Patch (0, 0) of surface element e at (u, v), its kind and weights from the header.
inline P3 point_element(int e, double u, double v)
{
    CARREAU c;
    init_carreau(&c);
    EXPECT_EQ(l_carreau_surface(&c, 0, 0, e), 1);
    SURF s;
    init_surface(&s);
    l_struct_surface(&s, e);
    c.cas = s.cas, c.rat = s.rat;
    P3 p{};
    EXPECT_EQ(point_carreau(c, u, v, p.data()), 1);
    return p;
}

// Patch p as a new one-patch surface element of plane 0, existing and stored.
inline int surface_element(const sutest::Patch& p)
{
    const int n = aj_bdd_elt();
    e_type(109 + p.cas, n);
    e_plan(0, n);
    e_exis(n);
    EXPECT_TRUE(cre_sur(n));
    SURF s;
    init_surface(&s);
    s.nbcu = s.nbcv = 1, s.rat = p.cas == 2 || p.cas == 4, s.cas = p.cas, s.nb = 8, s.nbu = 5, s.nbv = 5;
    EXPECT_EQ(e_struct_surface(&s, n), 1);
    sutest::ecrit_patch(p, n);
    e_stock(n);
    return n;
}

// A sphere of that diameter about the origin, written and executed.
inline int sphere(double diametre)
{
    TRIPLET centre;
    init_triplet(&centre);
    centre.p0 = centre.p1 = MAXELT_gen;
    int e = 0;
    EXPECT_EQ(ecrit_surf_base(1, 20225, 1, 1, 1, 3, 8, 5, 5, 0, centre, diametre, diametre, &e), 0);
    EXPECT_EQ(exec_surf_base(0, e), 0);
    return e;
}

}  // namespace sucmd
