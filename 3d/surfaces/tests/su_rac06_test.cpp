// Joint-plane curves: base surfaces against their closed forms, random bicubic patches against
// Open CASCADE's silhouette contour, the printed line of each curve, bounded work on degenerate
// patches, and the command element with its history and re-execution.
#include "su_test.h"

#include <Adaptor3d_TopolTool.hxx>
#include <Contap_Contour.hxx>
#include <Contap_Line.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <IntSurf_LineOn2S.hxx>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "ba_dra_test.h"
#include "bdd.h"
#include "su_mtl_f.h"
#include "su_rac_f.h"
#include "su_rac_test.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

using sutest::Patch;
using V = std::array<double, 3>;
using sutest::directed;

double dot(V a, V b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V unit(V a)
{
    const double l = std::sqrt(dot(a, a));
    return {a[0] / l, a[1] / l, a[2] / l};
}

// A bicubic Bezier dome over [0, 2]^2 with random heights, the silhouettes of a side view
// crossing it from border to border.
Patch dome(std::mt19937& rng)
{
    std::uniform_real_distribution<double> h(-0.15, 0.15);
    Patch p;
    p.cas = 1, p.nbpu = p.nbpv = 4, p.degu = p.degv = 3;
    const double z[4] = {0, 1, 1, 0};
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) p.poles.insert(p.poles.end(), {2 * i / 3.0, 2 * j / 3.0, z[i] * z[j] + h(rng)});
    return p;
}

// The curves of one planjoint call, owned by the test.
struct Curves {
    int m = 0;
    int* nbp = nullptr;
    double **pts = nullptr, **tgt = nullptr, **uv = nullptr;
    int r = 0;
    Curves(V d, const CARREAU& c) { r = planjoint(d.data(), c, &m, &nbp, &pts, &tgt, &uv); }
    Curves(const Curves&) = delete;
    Curves& operator=(const Curves&) = delete;
    ~Curves()
    {
        for (int i = 0; i < m; i++) {
            freeC(pts[i], (unsigned)(nbp[i] * 24));
            freeC(tgt[i], (unsigned)(nbp[i] * 24));
            freeC(uv[i], (unsigned)(nbp[i] * 16));
        }
        if (m) {
            freeC(nbp, (unsigned)(m * sizeof(int)));
            freeC(pts, (unsigned)(m * sizeof(void*)));
            freeC(tgt, (unsigned)(m * sizeof(void*)));
            freeC(uv, (unsigned)(m * sizeof(void*)));
        }
    }
    std::vector<std::vector<V>> lines() const
    {
        std::vector<std::vector<V>> r(m);
        for (int i = 0; i < m; i++)
            for (int j = 0; j < nbp[i]; j++) r[i].push_back({pts[i][3 * j], pts[i][3 * j + 1], pts[i][3 * j + 2]});
        return r;
    }
};

// The walking lines of Open CASCADE's silhouette contour of the patch for direction d.
std::vector<std::vector<V>> oracle_contour(const Patch& p, V d)
{
    Handle(GeomAdaptor_Surface) s = new GeomAdaptor_Surface(sutest::oracle(p));
    Handle(Adaptor3d_TopolTool) t = new Adaptor3d_TopolTool(s);
    Contap_Contour c(s, t, gp_Vec(d[0], d[1], d[2]));
    std::vector<std::vector<V>> r;
    if (!c.IsDone()) return r;
    for (int i = 1; i <= c.NbLines(); i++) {
        const Contap_Line& l = c.Line(i);
        if (l.TypeContour() != Contap_Walking) continue;
        std::vector<V> q;
        for (int k = 1; k <= l.NbPnts(); k++) {
            const gp_Pnt g = l.Point(k).Value();
            q.push_back({g.X(), g.Y(), g.Z()});
        }
        if (!q.empty()) r.push_back(q);
    }
    return r;
}

// The number of connected curves of a set of polylines (ends closer than tol joined).
int connected(const std::vector<std::vector<V>>& l, double tol = 1e-5)
{
    std::vector<int> g(l.size());
    for (size_t i = 0; i < l.size(); i++) g[i] = (int)i;
    std::function<int(int)> root = [&](int i) { return g[i] == i ? i : g[i] = root(g[i]); };
    auto near = [&](V a, V b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]) < tol; };
    for (size_t i = 0; i < l.size(); i++)
        for (size_t j = i + 1; j < l.size(); j++)
            for (V a : {l[i].front(), l[i].back()})
                for (V b : {l[j].front(), l[j].back()})
                    if (near(a, b)) g[root((int)i)] = root((int)j);
    int n = 0;
    for (size_t i = 0; i < l.size(); i++) n += root((int)i) == (int)i;
    return n;
}

class JointPlane : public sutest::MarchPiece {
protected:
    // A base surface (20225 sphere, 20226 cylinder, 20228 torus) about c, written and executed.
    static int base(int code, V c, double v1, double v2)
    {
        TRIPLET centre;
        init_triplet(&centre);
        centre.p0 = centre.p1 = MAXELT_gen;
        for (int k = 0; k < 3; k++) centre.pt[k] = c[k];
        int e = 0;
        EXPECT_EQ(ecrit_surf_base(1, code, 1, 1, 1, 3, 8, 5, 5, 0, centre, v1, v2, &e), 0);
        EXPECT_EQ(exec_surf_base(0, e), 0);
        return e;
    }
    // The joint-plane element of surface s for d, written and executed; the executor's result.
    static int joint(int s, V d, int* e, int ref = -1, int mode = 0)
    {
        int r = ecrit_surf_planjoint(20260, s, 0, 0.01, 20, 0, 0, 0, 1, 0, d.data(), ref, mode, 0, 0.01, e);
        if (r) return r;
        return exec_surf_planjoint(20260, *e);
    }
    static std::vector<int> chain(int e) { return sutest::chain(e); }
    // Points along the fitted curve of element e.
    static std::vector<V> along(int e, int n = 100)
    {
        std::vector<V> r;
        COURBE k;
        init_courbe(&k);
        if (l_struct_courbe(&k, e) != 1 || k.nbp < 2) return r;
        for (int i = 0; i <= n; i++) {
            double q[3];
            const double t = k.adrnod[0] + (k.adrnod[k.nbn - 1] - k.adrnod[0]) * i / n;
            pt_courbe(k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, t, q);
            r.push_back({q[0], q[1], q[2]});
        }
        return r;
    }
};

// Base surfaces whose joint-plane curves are known: every point of every curve lies on the
// expected circles or lines, and the curves cover them.
TEST_F(JointPlane, BaseSurfacesGiveTheirKnownCurves)
{
    struct Case {
        const char* name;
        int code;
        V centre;
        double v1, v2;
        V d;
        // distance of a point to the expected set
        double (*ecart)(V);
        size_t courbes_min, courbes_max;
    };
    const Case cases[] = {
        {"sphere, equator", 20225, {10, -5, 3}, 60, 60, {0, 0, 1},
         [](V p) { return std::hypot(std::hypot(p[0] - 10, p[1] + 5) - 30, p[2] - 3); }, 1, 2},
        {"sphere, a meridian circle through its poles", 20225, {10, -5, 3}, 60, 60, {1, 0, 0},
         [](V p) { return std::hypot(std::hypot(p[1] + 5, p[2] - 3) - 30, p[0] - 10); }, 1, 4},
        {"cylinder across its axis, two generators", 20226, {0, 0, 0}, 40, 50, {1, 0, 0},
         [](V p) { return std::hypot(p[0], std::fabs(p[1]) - 20) + std::max({0.0, -p[2], p[2] - 50}); }, 2, 2},
        {"torus, inner and outer circles", 20228, {0, 0, 0}, 80, 20, {0, 0, 1},
         [](V p) {
             const double r = std::hypot(p[0], p[1]);
             return std::hypot(std::min(std::fabs(r - 50), std::fabs(r - 30)), p[2]);
         },
         2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int s = base(c.code, c.centre, c.v1, c.v2);
        int e = -1;
        testing::internal::CaptureStdout();
        const int r = joint(s, c.d, &e);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, 0);
        const std::vector<int> elts = chain(e);
        EXPECT_GE(elts.size(), c.courbes_min);
        EXPECT_LE(elts.size(), c.courbes_max);
        double worst = 0;
        size_t points = 0;
        for (int k : elts) {
            EXPECT_TRUE(l_exis(k));
            for (V p : along(k)) worst = std::max(worst, c.ecart(p)), points++;
        }
        EXPECT_GT(points, 0u);
        EXPECT_LT(worst, 0.05);
    }
}

// The equator is found whole: its points cover every angle about the axis.
TEST_F(JointPlane, SphereEquatorIsClosed)
{
    const int s = base(20225, {0, 0, 0}, 100, 100);
    int e = -1;
    testing::internal::CaptureStdout();
    ASSERT_EQ(joint(s, {0, 0, 1}, &e), 0);
    testing::internal::GetCapturedStdout();
    std::vector<bool> secteurs(36, false);
    for (int k : chain(e))
        for (V p : along(k, 400)) {
            const double a = std::atan2(p[1], p[0]) + M_PI;
            secteurs[std::min(35, int(a / (2 * M_PI) * 36))] = true;
        }
    for (int i = 0; i < 36; i++) EXPECT_TRUE(secteurs[i]) << "sector " << i;
}

// Random bicubic domes seen from the side against the oracle's silhouette contour: N . d
// vanishes at every point, the two sets of curves lie within tolerance of each other and their
// counts agree.
TEST_F(JointPlane, RandomPatchesAgainstTheOraclesContour)
{
    std::mt19937 rng(7611);
    std::uniform_real_distribution<double> a(0, 2 * M_PI), z(-0.3, 0.3);
    int compared = 0;
    for (int n = 0; n < 12; n++) {
        const Patch p = dome(rng);
        const double t = a(rng);
        const V d = unit({std::cos(t), std::sin(t), z(rng)});
        const CARREAU c = p.c();
        testing::internal::CaptureStdout();
        Curves ours(d, c);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(ours.r, 0);
        for (int i = 0; i < ours.m; i++)
            for (int j = 0; j < ours.nbp[i]; j++) {
                double q[3], nn[3];
                ASSERT_EQ(point_normale_carreau(c, ours.uv[i][2 * j], ours.uv[i][2 * j + 1], q, nn), 0);
                const double l = std::sqrt(dot({nn[0], nn[1], nn[2]}, {nn[0], nn[1], nn[2]}));
                EXPECT_LT(std::fabs(dot({nn[0], nn[1], nn[2]}, d)) / l, 1e-6);
                // The tangent is unit and lies in the tangent plane.
                const V g{ours.tgt[i][3 * j], ours.tgt[i][3 * j + 1], ours.tgt[i][3 * j + 2]};
                EXPECT_NEAR(dot(g, g), 1.0, 1e-9);
                EXPECT_LT(std::fabs(dot(g, {nn[0], nn[1], nn[2]})) / l, 1e-6);
            }
        const auto theirs = oracle_contour(p, d);
        if (theirs.empty() && ours.m == 0) continue;
        const auto mine = ours.lines();
        EXPECT_EQ(connected(mine), connected(theirs)) << "case " << n;
        if (ours.m == 0 || theirs.empty()) continue;
        EXPECT_LT(directed(mine, theirs), 0.02) << "case " << n;
        EXPECT_LT(directed(theirs, mine), 0.05) << "case " << n;
        compared++;
    }
    EXPECT_GE(compared, 8);
}

// Each retained curve prints one line, byte for byte, with the Latin-1 byte 0xC8.
TEST_F(JointPlane, EachCurveIsReportedOnStandardOutput)
{
    std::mt19937 rng(3);
    const Patch p = dome(rng);
    testing::internal::CaptureStdout();
    Curves ours({1, 0, 0}, p.c());
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ours.r, 0);
    ASSERT_GE(ours.m, 1);
    std::string expected;
    for (int i = 0; i < ours.m; i++) {
        char line[64];
        std::snprintf(line, sizeof line, "Nouvelle courbe \xC8 %d points\n", ours.nbp[i]);
        expected += line;
    }
    EXPECT_EQ(out, expected);
}

// Degenerate input ends in bounded time with a code: a flat patch along and across d, a patch
// whose every normal is undefined, a null or undefined direction.
TEST_F(JointPlane, DegenerateInputEndsInBoundedTime)
{
    Patch plat;
    plat.cas = 1, plat.nbpu = plat.nbpv = 2, plat.degu = plat.degv = 1;
    plat.poles = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    Patch ligne = plat;  // every pole on one line: no normal anywhere
    ligne.poles = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    struct Case {
        const char* name;
        const Patch* p;
        V d;
        int r;
        bool curves;
    };
    // A bicubic sheet extruded along y: d along its generators makes N . d vanish everywhere.
    Patch extrude;
    extrude.cas = 1, extrude.nbpu = extrude.nbpv = 4, extrude.degu = extrude.degv = 3;
    const double hz[4] = {0, 0.8, -0.5, 0.2};
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) extrude.poles.insert(extrude.poles.end(), {i / 3.0, j / 3.0, hz[i]});
    const double nan = std::nan("");
    const Case cases[] = {
        {"extruded sheet, d along its generators", &extrude, {0, 1, 0}, 0, true},
        {"flat patch, d normal to it", &plat, {0, 0, 1}, 0, false},
        {"flat patch, d in its plane", &plat, {1, 0, 0}, 0, true},
        {"no normal anywhere", &ligne, {0, 0, 1}, 0, false},
        {"null direction", &plat, {0, 0, 0}, -1, false},
        {"undefined direction", &plat, {nan, 0, 1}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t0 = std::chrono::steady_clock::now();
        testing::internal::CaptureStdout();
        Curves k(c.d, c.p->c());
        testing::internal::GetCapturedStdout();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(s, 5.0);
        EXPECT_EQ(k.r, c.r);
        if (!c.curves) {
            EXPECT_EQ(k.m, 0);
        } else {
            EXPECT_GE(k.m, 1);
        }
    }
}

// A cylinder whose axis runs along d is refused before any patch is marched; across its axis it
// is no special case.
TEST_F(JointPlane, CylinderAlongItsAxisIsRefused)
{
    const int s = base(20226, {0, 0, 0}, 40, 50);
    int special = -1;
    double z[3] = {0, 0, 2}, x[3] = {1, 0, 0};
    EXPECT_EQ(gestion_cas_particulier_planjoint(0, s, z, &special), 1);
    EXPECT_EQ(special, 3);
    EXPECT_EQ(gestion_cas_particulier_planjoint(0, s, x, &special), 1);
    EXPECT_EQ(special, 0);
    const int sphere = base(20225, {0, 0, 0}, 10, 10);
    EXPECT_EQ(gestion_cas_particulier_planjoint(0, sphere, z, &special), 0);
    EXPECT_EQ(gestion_cas_particulier_planjoint(0, MAXELT_gen + 5, z, &special), 158);
    int e = -1;
    EXPECT_EQ(joint(s, {0, 0, 1}, &e), 317);
    EXPECT_FALSE(l_exis(e));
}

// The record holds the surface, the direction and its element, the tolerance; failures leave
// the element not existing and add no result element.
TEST_F(JointPlane, RecordAndFailures)
{
    const int s = base(20225, {0, 0, 0}, 60, 60);
    int e = -1;
    const V d{0, 0, 3};
    ASSERT_EQ(ecrit_surf_planjoint(20261, s, 0, 0.5, 20, 7, 2, 3, 4, 1, d.data(), -1, 0, 0, 0.02, &e), 0);
    int v = 0;
    l_ent_his(0, &v, e);
    EXPECT_EQ(v, 20261);
    l_ent_his(1, &v, e);
    EXPECT_EQ(v, 20218);
    l_ent_his(2, &v, e);
    EXPECT_EQ(v, 1) << "no copies until the curves can limit a surface";
    l_ent_his(3, &v, e);
    EXPECT_EQ(v, 7);
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(0, &t, e);
    EXPECT_EQ(t.p0, s);
    EXPECT_EQ(t.p1, MAXELT_gen);
    EXPECT_EQ(t.pt[2], 3);
    double x = 0;
    l_dou_his(10, &x, e);
    EXPECT_EQ(x, 0.02);
    l_dou_his(0, &x, e);
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(l_type(e), 102);
    testing::internal::CaptureStdout();
    EXPECT_EQ(exec_surf_planjoint(0, e), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(l_exis(e));
    // No curve: 100, the element no longer existing and no element added.
    int f = -1;
    const int flat = sutest::surface_element(sutest::sheet(false, 1));
    const int fin = pos_fin_elt_gen_bdd[indpiece_bdd];
    testing::internal::CaptureStdout();
    EXPECT_EQ(joint(flat, {0, 0, 1}, &f), 100);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(l_exis(f));
    EXPECT_EQ(pos_fin_elt_gen_bdd[indpiece_bdd], fin + 1);
    // A zero direction stored in the record: 317.
    int g = -1;
    EXPECT_EQ(joint(s, {0, 0, 0}, &g), 317);
    // No history record: 119.
    const int nu = batest::Base::element(102, {0, 0, 0});
    EXPECT_EQ(exec_surf_planjoint(0, nu), 119);
}

}  // namespace
