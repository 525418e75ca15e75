// Curve elements for the command tests: a curve of arrays written into the piece with its
// extents and display record, and read back.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_dra.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "zvco.h"

namespace cotest {

// The element of type 99 + kind holding the curve (poles 3 or 4 doubles, knots for kinds 3, 4),
// its extents as coordinates, existing, in plane 0 and in the display cache.
inline int courbe_elt(int kind, int degree, const std::vector<double>& poles, const std::vector<double>& knots)
{
    const int rat = kind == 2 || kind == 4 ? 1 : 0, dim = 3 + rat;
    const int np = int(poles.size()) / dim;
    const int n = aj_bdd_elt();
    EXPECT_GE(n, 12);
    e_type(99 + kind, n);
    e_plan(0, n);
    double box[6];
    cal_max_min_liste_points(np, poles.data(), rat, box);
    e_tabfca(3, 2, box, n);
    e_exis(n);
    e_stock(n);
    EXPECT_EQ(cre_cou(n), 1);
    COURBE c;
    init_courbe(&c);
    c.cas = kind, c.rat = rat, c.nbp = np, c.deg = degree, c.nb = 40, c.nbn = int(knots.size());
    EXPECT_EQ(alloue_adpts_cou(np, rat, &c.adrpts), 1);
    std::copy(poles.begin(), poles.end(), c.adrpts);
    if (!knots.empty()) {
        EXPECT_EQ(alloue_adnod_cou(c.nbn, &c.adrnod), 1);
        std::copy(knots.begin(), knots.end(), c.adrnod);
    }
    EXPECT_EQ(e_struct_courbe(&c, n), 1);
    traitebdddra(n);
    return n;
}

// The arc of radius r about (cx, cy) from angle a0 to a1 (a whole circle when a1 - a0 is 2 pi)
// as its exact rational curve element.
inline int arc_elt(double cx, double cy, double r, double a0, double a1)
{
    double a[9] = {cx + r * std::cos(a0), cy + r * std::sin(a0), 0, cx + r * std::cos(a1), cy + r * std::sin(a1), 0,
                   cx, cy, 0};
    if (a1 - a0 >= 2 * M_PI - 1e-12) std::memcpy(a + 3, a, 3 * sizeof(double));
    double *p = nullptr, *k = nullptr;
    int np = 0, deg = 0, nk = 0, type = 0;
    EXPECT_EQ(cercle2nurbs(a, &p, &np, &deg, &k, &nk, &type), 0);
    const std::vector<double> poles(p, p + 4 * np), knots = k ? std::vector<double>(k, k + nk) : std::vector<double>{};
    freeC(p, unsigned(4 * np * sizeof(double)));
    if (k) freeC(k, unsigned(nk * sizeof(double)));
    return courbe_elt(type - 99, deg, poles, knots);
}

inline COURBE courbe_de(int e)
{
    COURBE c;
    init_courbe(&c);
    EXPECT_EQ(l_struct_courbe(&c, e), 1);
    return c;
}

// The curve of element e at t.
inline std::array<double, 3> point_de(int e, double t)
{
    const COURBE c = courbe_de(e);
    std::array<double, 3> q{};
    pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, t, q.data());
    return q;
}

// Largest |distance to (cx, cy) - r| in x-y over 1000 samples of element e.
inline double ecart_rayon(int e, double cx, double cy, double r)
{
    double worst = 0;
    for (int i = 0; i <= 1000; i++) {
        const auto q = point_de(e, i / 1000.0);
        worst = std::max(worst, std::fabs(std::hypot(q[0] - cx, q[1] - cy) - r));
    }
    return worst;
}

}  // namespace cotest
