// Shared set-up of the profile-buffer tests: an open buffer table, entries written and read
// back, the whole table as a value, and seeded profiles with their area and centroid worked
// out independently (chord polygon by the shoelace, each arc by its circular segment).
#pragma once

#include "po_con.h"

#include "ba_cal_test.h"
#include "ba_tam.h"
#include "bd_gen.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "zvtables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace tamtest {

struct Entree {
    int type = 2, trigo = 1, couche = 1, couleur = 3;
    double v[9] = {};
    double r[17] = {};
    bool operator==(const Entree& o) const
    {
        if (type != o.type || trigo != o.trigo || couche != o.couche || couleur != o.couleur)
            return false;
        for (int k = 0; k < 17; k++)
            if (r[k] != o.r[k])
                return false;
        return true;
    }
};

inline Entree segment(double x0, double y0, double x1, double y1, double z0 = 0, double z1 = 0)
{
    Entree e;
    e.v[0] = x0, e.v[1] = y0, e.v[2] = z0, e.v[3] = x1, e.v[4] = y1, e.v[5] = z1;
    return e;
}

// The arc of centre (cx, cy), radius r, counter-clockwise from angle a0 to a1, run as trigo says.
inline Entree arc(double cx, double cy, double r, double a0, double a1, int trigo = 1)
{
    Entree e;
    e.type = 3, e.trigo = trigo;
    e.v[0] = cx + r * std::cos(a0), e.v[1] = cy + r * std::sin(a0);
    e.v[3] = cx + r * std::cos(a1), e.v[4] = cy + r * std::sin(a1);
    e.v[6] = cx, e.v[7] = cy;
    return e;
}

// Appends e; its index.
inline int pose(const Entree& e)
{
    raz_tam();
    e_fcatam(e.v);
    if (e.trigo)
        e_sensttam();
    else
        e_senshtam();
    int n = -1;
    EXPECT_EQ(ajoute_elt_tam(e.type, e.couche, e.couleur, &n), 0);
    return n;
}

inline int pose_tout(const std::vector<Entree>& es)
{
    int premier = -1;
    for (const Entree& e : es) {
        const int n = pose(e);
        if (premier < 0)
            premier = n;
    }
    return premier;
}

inline Entree lit(int n)
{
    Entree e;
    EXPECT_TRUE(lit_tam(n)) << n;
    e.type = l_typetam(n), e.couche = l_couchetam(n), e.couleur = l_colortam(n);
    e.trigo = l_senstam();
    l_fcatam(e.v);
    int err = 0;
    for (int k = 0; k < 17; k++)
        l_rtam(k, &e.r[k], &err);
    return e;
}

inline std::vector<Entree> table()
{
    std::vector<Entree> t;
    for (int n = 0; n <= dernier_tam(); n++)
        t.push_back(lit(n));
    return t;
}

// Every test starts from the start-up tolerances, a fresh tracked allocator and an empty
// buffer table of cap entries.
class Tampon : public caltest::Cal {
protected:
    int32_t ancien_ = MAXTAM;
    void ouvre(int cap)
    {
        desallocation_tampon(nullptr);
        MAXTAM = cap;
        ASSERT_EQ(allocation_tampon(nullptr), 0);
    }
    void SetUp() override
    {
        caltest::Cal::SetUp();
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ouvre(4000);
        // The contour geometry's stores, as the start-up takes them.
        ASSERT_EQ(alloue_trav_poc(), 0);
        ASSERT_EQ(alloue_cree_poc_(), 0);
    }
    void TearDown() override
    {
        desalloue_cree_poc_();
        desalloue_trav_poc();
        desallocation_tampon(nullptr);
        MAXTAM = ancien_;
        desalloue_allocC();
        zvtest::oublie_tables_allocateur();
    }
};

// A closed profile and its measures computed here: area with the modeller's sign (negative for
// a counter-clockwise profile) and centroid.
struct Profil {
    std::vector<Entree> e;
    double aire = 0, xg = 0, yg = 0;
};

// Star-shaped profile of n vertices about (cx, cy), some edges arcs bulging either way, run
// counter-clockwise or clockwise.
inline Profil profil_aleatoire(std::mt19937& g, int n, double cx, double cy, bool horaire)
{
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> ang(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        ang[size_t(i)] = 2 * M_PI * (i + 0.2 + 0.6 * u(g)) / n;
    std::vector<std::array<double, 2>> p(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        const double r = 5 + 5 * u(g);
        p[size_t(i)] = {cx + r * std::cos(ang[size_t(i)]), cy + r * std::sin(ang[size_t(i)])};
    }
    if (horaire)
        std::reverse(p.begin(), p.end());
    Profil pr;
    double a2 = 0, mx = 0, my = 0;  // twice the Green area, and the moments, counter-clockwise positive
    for (int i = 0; i < n; i++) {
        const auto P = p[size_t(i)], Q = p[size_t((i + 1) % n)];
        const double cr = P[0] * Q[1] - Q[0] * P[1];
        a2 += cr;
        mx += (P[0] + Q[0]) * cr / 6;
        my += (P[1] + Q[1]) * cr / 6;
        if (u(g) < 0.6) {
            pr.e.push_back(segment(P[0], P[1], Q[0], Q[1]));
            continue;
        }
        // An arc of sweep t from P to Q, run counter-clockwise about its centre or not.
        const double t = 0.2 + 2.2 * u(g);
        const int trigo = u(g) < 0.5;
        const double dx = Q[0] - P[0], dy = Q[1] - P[1], c = std::hypot(dx, dy);
        const double r = c / 2 / std::sin(t / 2), h = r * std::cos(t / 2);
        const double nx = -dy / c, ny = dx / c;  // left of P -> Q
        const double s = trigo ? 1 : -1;
        const double C[2] = {(P[0] + Q[0]) / 2 + s * h * nx, (P[1] + Q[1]) / 2 + s * h * ny};
        Entree e;
        e.type = 3, e.trigo = trigo;
        const auto& S = trigo ? P : Q;
        const auto& E = trigo ? Q : P;
        e.v[0] = S[0], e.v[1] = S[1], e.v[3] = E[0], e.v[4] = E[1], e.v[6] = C[0], e.v[7] = C[1];
        pr.e.push_back(e);
        // The circular segment between chord and arc, on the side the arc runs around.
        const double aseg = r * r / 2 * (t - std::sin(t));
        const double d = 4 * r * std::pow(std::sin(t / 2), 3) / (3 * (t - std::sin(t)));
        const double mxp = (P[0] + Q[0]) / 2, myp = (P[1] + Q[1]) / 2;
        const double bx = (mxp - C[0]) / h, by = (myp - C[1]) / h;  // centre to chord middle
        const double gx = C[0] + bx * d, gy = C[1] + by * d;
        a2 += 2 * s * aseg;
        mx += s * aseg * gx;
        my += s * aseg * gy;
    }
    pr.aire = -a2 / 2;
    pr.xg = mx / (a2 / 2);
    pr.yg = my / (a2 / 2);
    return pr;
}

}  // namespace tamtest
