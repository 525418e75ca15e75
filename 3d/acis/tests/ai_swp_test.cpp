// Loops of kit edges and buffer contours swept into solids, measured by the kernel and checked
// against the same prism made by the kernel directly or against the area worked out here.
#include "ai_prof_test.h"

#include "bd_gen.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "ba_tam.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <vector>

namespace {

using aitest::debut;
using aitest::dist;
using aitest::fin;
using aitest::milieu;
using aitest::P;

class Balayage : public aitest::Profils {
  protected:
    void SetUp() override
    {
        Profils::SetUp();
        desallocation_tampon(nullptr);
        ASSERT_EQ(allocation_tampon(nullptr), 0);
    }
    void TearDown() override
    {
        desallocation_tampon(nullptr);
        Profils::TearDown();
    }
    // A buffer line or arc (start, end, centre, counter-clockwise from start to end); sens sets
    // the arc's sense flag. Its index.
    static int pose(int type, const std::vector<double>& v, bool sens = true)
    {
        double f[9] = {0};
        for (std::size_t i = 0; i < v.size() && i < 9; ++i) f[i] = v[i];
        raz_tam();
        e_fcatam(f);
        int n = -1;
        EXPECT_EQ(ajoute_elt_tam(type, 1, 1, &n), 0);
        e_plantam(0, n);
        if (sens)
            e_sarctam(n);
        else
            a_sarctam(n);
        return n;
    }
    static int ligne(double x0, double y0, double x1, double y1) { return pose(2, {x0, y0, 0, x1, y1, 0}); }
    static int arc(double cx, double cy, double r, double a0, double a1, bool sens = true)
    {
        return pose(3, {cx + r * std::cos(a0), cy + r * std::sin(a0), 0, cx + r * std::cos(a1), cy + r * std::sin(a1), 0,
                        cx, cy, 0},
                    sens);
    }
};

// The kernel's own prism of the polygon along v.
double volume_occ(const std::vector<P>& poly, const P& v)
{
    BRepBuilderAPI_MakePolygon m;
    for (const P& p : poly) m.Add(gp_Pnt(p[0], p[1], p[2]));
    m.Close();
    BRepPrimAPI_MakePrism prisme(BRepBuilderAPI_MakeFace(m.Wire()).Face(), gp_Vec(v[0], v[1], v[2]));
    GProp_GProps g;
    BRepGProp::VolumeProperties(prisme.Shape(), g);
    return std::fabs(g.Mass());
}

// A 10 x 20 rectangle of buffer lines swept by (0, 0, 10) gives the kernel's prism of 2000,
// whichever way the rectangle runs and whichever way the sweep goes.
TEST_F(Balayage, ARectangleBecomesABox)
{
    const std::vector<P> trigo = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}};
    for (bool horaire : {false, true})
        for (double h : {10.0, -10.0}) {
            std::vector<P> p = trigo;
            if (horaire) std::reverse(p.begin(), p.end());
            int premier = -1, dernier = -1;
            for (int i = 0; i < 4; ++i) {
                const int n = ligne(p[i][0], p[i][1], p[(i + 1) % 4][0], p[(i + 1) % 4][1]);
                if (premier < 0) premier = n;
                dernier = n;
            }
            EDGE** a = nullptr;
            int n = 0;
            ASSERT_EQ(cree_profil_edges_tam(0, premier, dernier, 0, 0, &a, &n), 0);
            ASSERT_EQ(n, 4);
            BODY* b = nullptr;
            ASSERT_EQ(rswp_profil(n, a, vector(0, 0, h), &b), 0) << horaire << " " << h;
            freeC(a, n * sizeof(EDGE*));
            ASSERT_NE(b, nullptr);
            EXPECT_NEAR(aitest::volume(b), 2000, 1e-6) << horaire << " " << h;
            EXPECT_NEAR(aitest::volume(b), volume_occ(p, {0, 0, h}), 1e-6);
            api_delent(b);
        }
}

// An open contour and its offset: one closed band (the contour, a join, the offset backwards, a
// join) whose solid is the band's area times the height, for lines and for arcs of both senses.
TEST_F(Balayage, AnOpenContourAndItsOffsetMakeABand)
{
    struct Cas {
        const char* quoi;
        double aire;
    };
    for (int c = 0; c < 3; ++c) {
        desallocation_tampon(nullptr);
        ASSERT_EQ(allocation_tampon(nullptr), 0);
        int p1, d1, p2, d2;
        double aire;
        if (c == 0) {
            // An L and its offset by 1 inside it.
            p1 = ligne(0, 0, 10, 0);
            d1 = ligne(10, 0, 10, 5);
            p2 = ligne(0, 1, 9, 1);
            d2 = ligne(9, 1, 9, 5);
            aire = 10 * 5 - 9 * 4;
        } else {
            // A half ring between radii 5 and 4, its arcs of one sense or the other.
            const bool sens = c == 1;
            p1 = d1 = sens ? arc(0, 0, 5, 0, M_PI, true) : arc(0, 0, 5, 0, M_PI, false);
            p2 = d2 = arc(0, 0, 4, 0, M_PI, sens);
            aire = M_PI * (25 - 16) / 2;
        }
        EDGE** a = nullptr;
        int n = 0;
        ASSERT_EQ(cree_profil_edges_tam(0, p1, d1, p2, d2, &a, &n), 0) << c;
        const int attendu = (d1 - p1 + 1) + (d2 - p2 + 1) + 2;
        ASSERT_EQ(n, attendu) << c;
        for (int i = 0; i < n; ++i) EXPECT_LT(dist(fin(a[i]), debut(a[(i + 1) % n])), 1e-7) << c << " " << i;
        // The first join goes from the contour's end to the offset's end.
        const int joint = d1 - p1 + 1;
        EXPECT_LT(dist(debut(a[joint]), fin(a[joint - 1])), 1e-7);
        BODY* b = nullptr;
        ASSERT_EQ(rswp_profil(n, a, vector(0, 0, 3), &b), 0) << c;
        freeC(a, n * sizeof(EDGE*));
        EXPECT_NEAR(aitest::volume(b), 3 * aire, 1e-6) << c;
        api_delent(b);
    }
}

// A buffer arc of either sense flag gives its own arc, run one way or the other.
TEST_F(Balayage, AnArcOfEitherSense)
{
    const int a = arc(1, 2, 3, 0.2, 2.0, true);
    const int b = arc(1, 2, 3, 0.2, 2.0, false);
    const P s{1 + 3 * std::cos(0.2), 2 + 3 * std::sin(0.2), 0}, e{1 + 3 * std::cos(2.0), 2 + 3 * std::sin(2.0), 0};
    const P m{1 + 3 * std::cos(1.1), 2 + 3 * std::sin(1.1), 0};
    for (int k : {a, b}) {
        EDGE** t = nullptr;
        int n = 0;
        ASSERT_EQ(cree_profil_edges_tam(0, k, k, 0, 0, &t, &n), 0);
        ASSERT_EQ(n, 1);
        EXPECT_LT(dist(milieu(t[0]), m), 1e-7);
        EXPECT_LT(dist(debut(t[0]), k == a ? s : e), 1e-7);
        EXPECT_LT(dist(fin(t[0]), k == a ? e : s), 1e-7);
        libere(t, n);
    }
}

// A vector shorter than tolC: 3, no body, the kit as it was; the edges stay the caller's.
TEST_F(Balayage, AZeroVectorBuildsNothing)
{
    const int r = rectangle({0, 0, 0}, {3, 4, 0});
    EDGE** a = nullptr;
    int n = 0;
    ASSERT_EQ(cree_profil_edges(0, r, &a, &n), 0);
    const kit_counts avant = kit_live_counts();
    for (vector v : {vector(0, 0, 0), vector(0, 0, 0.5 * tolC)}) {
        BODY* b = reinterpret_cast<BODY*>(&n);
        EXPECT_EQ(rswp_profil(n, a, v, &b), 3);
        EXPECT_EQ(b, nullptr);
        EXPECT_TRUE(kit_live_counts() == avant);
    }
    libere(a, n);
}

// Profiles of the piece swept, against the kernel's prism of the same outline.
TEST_F(Balayage, PieceProfilesSweepAsTheKernelDoes)
{
    const int r = rectangle({2, 1, 0}, {7, 9, 0});
    EDGE** a = nullptr;
    int n = 0;
    ASSERT_EQ(cree_profil_edges(0, r, &a, &n), 0);
    BODY* b = nullptr;
    ASSERT_EQ(rswp_profil(n, a, vector(1, 2, 4), &b), 0);
    freeC(a, n * sizeof(EDGE*));
    EXPECT_NEAR(aitest::volume(b), volume_occ({{2, 1, 0}, {7, 1, 0}, {7, 9, 0}, {2, 9, 0}}, {1, 2, 4}), 1e-6);
    api_delent(b);
    // An oblong: its straight part and two half discs.
    const int o = rectangle({0, 0, 0}, {10, 0, 0}, 19, 2);
    ASSERT_EQ(cree_profil_edges(0, o, &a, &n), 0);
    ASSERT_EQ(rswp_profil(n, a, vector(0, 0, 5), &b), 0);
    freeC(a, n * sizeof(EDGE*));
    EXPECT_NEAR(aitest::volume(b), 5 * (10 * 4 + M_PI * 4), 1e-6);
    api_delent(b);
}

// An open loop is no wire to cover: 437 and the edges gone.
TEST_F(Balayage, AnOpenLoopIsRefused)
{
    const int s = segment({0, 0, 0}, {5, 0, 0});
    const int t = segment({5, 0, 0}, {5, 5, 0});
    chaine({s, t});
    const kit_counts avant = kit_live_counts();
    EDGE** a = nullptr;
    int n = 0;
    ASSERT_EQ(cree_profil_edges(0, s, &a, &n), 0);
    BODY* b = nullptr;
    EXPECT_EQ(rswp_profil(n, a, vector(0, 0, 1), &b), 437);
    EXPECT_EQ(b, nullptr);
    freeC(a, n * sizeof(EDGE*));
    EXPECT_TRUE(kit_live_counts() == avant);
}

// Each kit step failed in turn, over the band's edges and over the sweep: the Part's numbers,
// a whole solid or none, and the kit's counts back.
TEST_F(Balayage, FaultSweep)
{
    const int p1 = ligne(0, 0, 10, 0), d1 = arc(10, 3, 3, -M_PI / 2, M_PI / 2);
    const int p2 = ligne(0, 1, 10, 1), d2 = arc(10, 3, 2, -M_PI / 2, M_PI / 2);
    const double aire = 10 * 1 + M_PI * (9 - 4) / 2;
    const kit_counts avant = kit_live_counts();
    bool fin_ = false;
    long k = 1;
    for (; k < 3000 && !fin_; ++k) {
        EDGE** a = nullptr;
        int n = 0;
        kit_test_fail_at(k);
        const int r = cree_profil_edges_tam(0, p1, d1, p2, d2, &a, &n);
        const bool tam = kit_test_fault_fired();
        EXPECT_TRUE(r == 0 || (tam && (r == 438 || r == 3))) << k << " " << r;
        for (int i = 0; i < n; ++i) EXPECT_NE(a[i], nullptr);
        BODY* b = nullptr;
        int s = -1;
        if (r == 0) {
            s = rswp_profil(n, a, vector(0, 0, 2), &b);
            EXPECT_TRUE(s == 0 || s == 437 || s == 438) << k << " " << s;
            EXPECT_EQ(s == 0, b != nullptr) << k;
            freeC(a, n * sizeof(EDGE*));
        } else {
            libere(a, n);
        }
        fin_ = !kit_test_fault_fired();
        kit_test_fail_at(0);
        if (b) {
            EXPECT_NEAR(aitest::volume(b), 2 * aire, 1e-6) << k;
            api_delent(b);
        }
        EXPECT_TRUE(kit_live_counts() == avant) << k;
    }
    EXPECT_TRUE(fin_);
    EXPECT_GT(k, 10);
}

}  // namespace
