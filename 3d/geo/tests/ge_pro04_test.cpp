// Profile decomposition: the point list and the segment and arc list of profiles and outline
// elements; random profiles checked point by point against their elements and the deviation.
#include "ge_chain.h"

#include "../../../bdd/tests/bd_test.h"
#include "bd_gen.h"
#include "ge_tgt.h"

#include <filesystem>

namespace getest {

class Decomposition : public Chaine {
protected:
    // The point list of the profile of e; empty when the service fails.
    static std::vector<P3> points(int e, double tol, int entree = 0)
    {
        int n = entree;
        double* p = nullptr;
        if (!decompositionprofil(1, e, 0, tol, &n, &p))
            return {};
        std::vector<P3> v(static_cast<size_t>(n));
        for (int i = 0; i < n; i++)
            v[size_t(i)] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
        freeC(p, 24u * unsigned(n));
        return v;
    }
    struct Rec {
        int kind;
        std::array<double, 9> r;
    };
    static std::vector<Rec> records(int e, double tol)
    {
        int n = -1, *k = nullptr;
        double* r = nullptr;
        if (!decompositionprofil_segments_arcs(e, 0, tol, &n, &k, &r))
            return {};
        std::vector<Rec> v(static_cast<size_t>(n));
        for (int i = 0; i < n; i++) {
            v[size_t(i)].kind = k[i];
            std::copy(r + 9 * i, r + 9 * i + 9, v[size_t(i)].r.begin());
        }
        if (n > 0) {
            freeC(k, 4u * unsigned(n));
            freeC(r, 72u * unsigned(n));
        }
        return v;
    }
    static void proche(const P3& a, const P3& b, const char* quoi)
    {
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(a[i], b[i], 1e-9) << quoi << " " << i;
    }
};

TEST_F(Decomposition, PointListsOfProfiles)
{
    // Three segments: four points; closed by a fourth, the last repeats the first.
    const int a = seg(0, 0, 10, 0), b = seg(10, 0, 10, 10), c = seg(0, 10, 10, 10), d = seg(0, 10, 0, 0);
    chaine({a, b, -c});
    auto v = points(b, 0.01);
    ASSERT_EQ(v.size(), 4u);
    proche(v[0], {0, 0, 0}, "start");
    proche(v[3], {0, 10, 0}, "reversed segment's travel end");
    a_prof(c);
    chaine({a, b, -c, d});
    v = points(a, 0.01);
    ASSERT_EQ(v.size(), 5u);
    proche(v[4], v[0], "closed");
    for (int e : {a, b, c, d})
        a_prof(e);

    // A reversed arc: from its end to its start, its first point not repeated.
    const int s = seg(-5, 5, 0, 5), r = arc(0, 0, 5, 0, M_PI / 2);
    chaine({s, -r});
    v = points(s, 0.01);
    int nb = 0;
    double* l = nullptr;
    const double stored[9] = {5, 0, 0, 0, 5, 0, 0, 0, 0};
    ASSERT_EQ(segmente_arc_cercle(1, 0, stored, 1, 0.01, &nb, &l), 1);
    ASSERT_EQ(v.size(), size_t(nb) + 1);
    proche(v[0], {-5, 5, 0}, "segment start");
    proche(v[1], {0, 5, 0}, "arc's travel start once");
    for (int i = 1; i < nb; i++)
        proche(v[size_t(i) + 1], {l[3 * i], l[3 * i + 1], l[3 * i + 2]}, "arc point");
    proche(v.back(), {5, 0, 0}, "arc's stored start last");
    freeC(l, 24u * unsigned(nb));
    for (int e : {s, r})
        a_prof(e);

    // A reversed polygon of four vertices contributes its third, second and first vertex.
    const int p = polygone({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
    const int avant = seg(5, 5, 0, 1);
    chaine({avant, -p});
    v = points(avant, 0.01);
    ASSERT_EQ(v.size(), 5u);
    proche(v[2], {1, 1, 0}, "third vertex");
    proche(v[3], {1, 0, 0}, "second vertex");
    proche(v[4], {0, 0, 0}, "first vertex");
    for (int e : {p, avant})
        a_prof(e);

    // An element of type 63 adds nothing: the list jumps to the next element's start.
    const int x1 = seg(0, 20, 1, 20), x63 = montre(element(63, {1, 20, 0, 2, 20, 0, 1.5, 21, 0}));
    const int x2 = seg(2, 20, 3, 20);
    chaine({x1, x63, x2});
    v = points(x1, 0.01);
    ASSERT_EQ(v.size(), 3u);
    proche(v[1], {1, 20, 0}, "before");
    proche(v[2], {3, 20, 0}, "after");
}

TEST_F(Decomposition, OutlineElements)
{
    // Rectangle A = (0, 0), C = (4, 0), B = (4, 3): A, C, B, D, A.
    const int rect = montre(element(9, {0, 0, 0, 4, 3, 0, 4, 0, 0}));
    auto v = points(rect, 0.01);
    ASSERT_EQ(v.size(), 5u);
    const P3 att[5] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 0}};
    for (int i = 0; i < 5; i++)
        proche(v[size_t(i)], att[i], "rectangle");
    auto r = records(rect, 0.01);
    ASSERT_EQ(r.size(), 4u);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(r[size_t(i)].kind, 2);
        proche({r[size_t(i)].r[0], r[size_t(i)].r[1], r[size_t(i)].r[2]}, att[i], "segment start");
        proche({r[size_t(i)].r[3], r[size_t(i)].r[4], r[size_t(i)].r[5]}, att[i + 1], "segment end");
    }

    // Oblong: A, the half circle C to B, the half circle D to A; nA + nB + 1 points ending at A.
    const int obl = montre(element(19, {0, 0, 0, 4, 2, 0, 4, 0, 0}));
    v = points(obl, 0.01);
    int na = 0, nb = 0;
    double *la = nullptr, *lb = nullptr;
    const double h1[9] = {4, 0, 0, 4, 2, 0, 4, 1, 0}, h2[9] = {0, 2, 0, 0, 0, 0, 0, 1, 0};
    ASSERT_EQ(segmente_arc_cercle(1, 0, h1, 0, 0.01, &na, &la), 1);
    ASSERT_EQ(segmente_arc_cercle(1, 0, h2, 0, 0.01, &nb, &lb), 1);
    freeC(la, 24u * unsigned(na));
    freeC(lb, 24u * unsigned(nb));
    ASSERT_EQ(v.size(), size_t(na + nb + 1));
    proche(v[0], {0, 0, 0}, "A");
    proche(v[1], {4, 0, 0}, "C");
    proche(v[size_t(na)], {4, 2, 0}, "B");
    proche(v[size_t(na) + 1], {0, 2, 0}, "D");
    proche(v.back(), {0, 0, 0}, "A again");
    for (int i = 1; i <= na; i++) {
        EXPECT_NEAR(std::hypot(v[size_t(i)][0] - 4, v[size_t(i)][1] - 1), 1, 1e-9);
        EXPECT_GE(v[size_t(i)][0], 4 - 1e-9);  // bulging out, to the right
    }
    r = records(obl, 0.01);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].kind, 2);
    EXPECT_EQ(r[1].kind, 3);
    EXPECT_EQ(r[2].kind, 2);
    EXPECT_EQ(r[3].kind, 3);
    proche({r[1].r[6], r[1].r[7], r[1].r[8]}, {4, 1, 0}, "first half circle's centre");
    proche({r[3].r[6], r[3].r[7], r[3].r[8]}, {0, 1, 0}, "second half circle's centre");

    // Circle: subdivided with the first point repeated; as records two half circles.
    const int cer = montre(element(6, {7, 2, 0, 5, 2, 0, 5, 2, 0}));
    v = points(cer, 0.001);
    ASSERT_GT(v.size(), 10u);
    proche(v.back(), v.front(), "circle closed");
    for (const P3& q : v)
        EXPECT_NEAR(std::hypot(q[0] - 5, q[1] - 2), 2, 1e-9);
    r = records(cer, 0.001);
    ASSERT_EQ(r.size(), 2u);
    const std::array<double, 9> c1{7, 2, 0, 3, 2, 0, 5, 2, 0}, c2{3, 2, 0, 7, 2, 0, 5, 2, 0};
    EXPECT_EQ(r[0].kind, 3);
    EXPECT_EQ(r[1].kind, 3);
    for (int i = 0; i < 9; i++) {
        EXPECT_NEAR(r[0].r[size_t(i)], c1[size_t(i)], 1e-12);
        EXPECT_NEAR(r[1].r[size_t(i)], c2[size_t(i)], 1e-12);
    }
}

TEST_F(Decomposition, SegmentAndArcRecordsOfAProfile)
{
    const int s = seg(0, 0, 5, 0), a = arc(5, 5, 5, M_PI / 2, 3 * M_PI / 2), p = polygone({5, 10, 0, 0, 10, 0, 0, 5, 0});
    // s forward, the arc reversed (run from (5, 0) to (5, 10) clockwise), the polygon forward.
    chaine({s, -a, p});
    const auto r = records(s, 0.01);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].kind, 2);
    EXPECT_EQ(r[1].kind, -3);
    int32_t nb = 0;
    double* f = nullptr;
    l_adrfca(1, &nb, &f, a);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(r[1].r[size_t(i)], f[i]) << "stored arc kept";
    EXPECT_EQ(r[2].kind, 2);
    EXPECT_EQ(r[3].kind, 2);
    proche({r[3].r[3], r[3].r[4], r[3].r[5]}, {0, 5, 0}, "polygon's last vertex");
}

TEST_F(Decomposition, SmallArcsTakeTheEntryCount)
{
    const int s = seg(0, 0, 1, 0), a = arc(1.0005, 0, 0.0005, M_PI, 2 * M_PI);
    chaine({s, a});
    EXPECT_EQ(points(s, 0.01, 0).size(), 3u);  // 2 points for the arc, its first shared
    EXPECT_EQ(points(s, 0.01, 5).size(), 6u);  // 5
}

// Random profiles: every point lies on its element, in the order of travel, and no chord of an
// arc deviates from it by more than the tolerance.
TEST_F(Decomposition, RandomProfilesStayWithinTheDeviation)
{
    std::mt19937 g(31337);
    std::uniform_real_distribution<double> ut(0.001, 0.5);
    for (int k = 0; k < 25; k++) {
        const int first = dernier_elt() + 1;
        const auto pr = profil_aleatoire(g, 10, k % 2 == 0);
        std::vector<int> n;
        for (const Piece& x : pr)
            n.push_back(x.elt);
        chaine(n);
        const double tol = ut(g);
        const auto v = points(std::abs(n[3]), tol);
        ASSERT_FALSE(v.empty());
        size_t i = 0;
        auto egal = [&](const L3& q, const char* quoi) {
            ASSERT_LT(i, v.size()) << quoi;
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(v[i][c], double(q[c]), 1e-9) << quoi << " " << k;
        };
        egal(pr[0].trajet[0], "travel start");
        for (const Piece& x : pr) {
            if (x.type == 2) {
                ++i;
                egal(x.trajet[1], "segment end");
            } else if (x.type == 4) {
                for (size_t j = 1; j < x.trajet.size(); j++) {
                    ++i;
                    egal(x.trajet[j], "vertex");
                }
            } else {
                const long double a0 = std::atan2(x.trajet[0][1] - x.centre[1], x.trajet[0][0] - x.centre[0]);
                long double prec = 0;
                const size_t debut = i;
                for (;;) {
                    ++i;
                    ASSERT_LT(i, v.size());
                    const long double dx = v[i][0] - x.centre[0], dy = v[i][1] - x.centre[1];
                    EXPECT_NEAR(double(std::hypot(dx, dy)), double(x.rayon), 1e-9);
                    // Turned so far in the direction of travel, in [0, |sweep|].
                    long double t = std::atan2(dy, dx) - a0;
                    if (x.balayage < 0)
                        t = -t;
                    while (t < -1e-9)
                        t += 2 * M_PI;
                    if (t > std::fabs(x.balayage) + 1e-9)
                        t -= 2 * M_PI;
                    if (i > debut + 1) {
                        EXPECT_GT(t, prec) << "in the order of travel";
                    }
                    // The chord from the previous point stays within tol of the arc.
                    const L3 m{(v[i][0] + v[i - 1][0]) / 2.0L, (v[i][1] + v[i - 1][1]) / 2.0L, 0};
                    EXPECT_LE(double(x.rayon - std::hypot(m[0] - x.centre[0], m[1] - x.centre[1])), tol * (1 + 1e-9));
                    prec = t;
                    if (std::fabs(t - std::fabs(x.balayage)) < 1e-9)
                        break;
                }
                egal(x.trajet[1], "arc's travel end");
            }
        }
        EXPECT_EQ(i + 1, v.size()) << k;
        for (int e = first; e <= dernier_elt(); e++)
            a_prof(e);
    }
}

TEST_F(Decomposition, FailuresHandOutNothingAndCurvesAreCut)
{
    const int s = seg(0, 0, 10, 0), a = arc(10, 5, 5, -M_PI / 2, M_PI / 2);
    chaine({s, a});
    const int64_t avant = bdtest::bytes_in_use();
    // A tolerance below tolmC: the arc cannot be subdivided.
    int n = 0;
    double* p = reinterpret_cast<double*>(0x1);
    EXPECT_EQ(decompositionprofil(1, s, 0, 1e-12, &n, &p), 0);
    EXPECT_EQ(p, reinterpret_cast<double*>(0x1));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(bdtest::bytes_in_use(), avant);
    int* k = reinterpret_cast<int*>(0x1);
    double* r = reinterpret_cast<double*>(0x1);
    n = -1;
    EXPECT_EQ(decompositionprofil_segments_arcs(s, 0, 1e-12, &n, &k, &r), 1);  // the arc is kept whole
    EXPECT_EQ(n, 2);
    freeC(k, 8);
    freeC(r, 144);
    // A curve in the chain: the curve library cuts it too, and the profile ends on its end.
    const int c = montre(element(100, {0, 0, 0}));
    ASSERT_EQ(cre_cou(c), 1);
    COURBE kc;
    init_courbe(&kc);
    kc.cas = 1, kc.nbp = 2, kc.nb = 10;
    ASSERT_EQ(alloue_adpts_cou(2, 0, &kc.adrpts), 1);
    const double pts[6] = {15, 5, 0, 20, 5, 0};
    std::memcpy(kc.adrpts, pts, sizeof pts);
    ASSERT_EQ(e_struct_courbe(&kc, c), 1);
    a_prof(s);
    a_prof(a);
    chaine({s, a, c});
    const int64_t avec_courbe = bdtest::bytes_in_use();
    p = nullptr;
    n = 0;
    ASSERT_EQ(decompositionprofil(1, s, 0, 0.01, &n, &p), 1);
    ASSERT_GT(n, 2);
    EXPECT_NEAR(p[3 * (n - 1)], 20, 1e-12);
    EXPECT_NEAR(p[3 * (n - 1) + 1], 5, 1e-12);
    freeC(p, (unsigned)(n * 3 * sizeof(double)));
    EXPECT_EQ(bdtest::bytes_in_use(), avec_courbe);
}

}  // namespace getest

namespace getest {
namespace {

// A piece opened on disk with work plane 2 of a given frame (rows of mat, origin ori), its
// element followed by its origin and three axes.
class PlanIncline : public ::testing::Test {
protected:
    void ouvre(const double mat[9], const double ori[3])
    {
        char modele[] = "/tmp/zvgeo_decompXXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        dir_ = modele;
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        std::copy(mat, mat + 9, mat_);
        std::copy(ori, ori + 3, ori_);
        const int e = aj_bdd_elt();
        e_type(10, e);
        e_snom(const_cast<char*>("A"), e);
        e_plan(2, e);
        std::vector<double> v(mat_, mat_ + 9);
        v.insert(v.end(), ori_, ori_ + 3);
        v.push_back(1);
        v.push_back(1);
        e_tabfca(1, int32_t(v.size()), v.data(), e);
        for (int k = 0; k < 4; k++) {
            const int a = aj_bdd_elt();
            e_type(k == 0 ? 1 : 5, a);
            e_plan(2, a);
        }
        maj_pla();
    }
    void TearDown() override
    {
        if (!dir_.empty()) {
            ferme_desalloue_bdd();
            std::filesystem::remove_all(dir_);
        }
    }
    // Plane 2's coordinates of a base point.
    void depuis_base(const double* q, double* p) const
    {
        const double d[3] = {q[0] - ori_[0], q[1] - ori_[1], q[2] - ori_[2]};
        for (int i = 0; i < 3; i++)
            p[i] = d[0] * mat_[3 * i] + d[1] * mat_[3 * i + 1] + d[2] * mat_[3 * i + 2];
    }
    std::string dir_;
    double mat_[9] = {}, ori_[3] = {};
};

}  // namespace

// A circle of plane 2 decomposed in plane 0: its points, carried back into plane 2, lie on the
// circle. As records it comes out as segments whenever it needs converting: on a parallel
// plane as the rule says, and on a tilted plane too, where an arc record would not follow the
// projected curve.
TEST_F(PlanIncline, CirclesOfAnotherPlane)
{
    const double c = std::cos(0.7), s = std::sin(0.7);
    const struct {
        const char* quoi;
        double mat[9];
    } cas[] = {
        {"parallel, turned about z", {c, s, 0, -s, c, 0, 0, 0, 1}},
        {"tilted about x", {1, 0, 0, 0, c, s, 0, -s, c}},
    };
    for (const auto& k : cas) {
        const double ori[3] = {10, -20, 5};
        ouvre(k.mat, ori);
        if (HasFatalFailure())
            return;
        const int cer = aj_bdd_elt();
        e_type(6, cer);
        const double f[9] = {8, 3, 0, 5, 3, 0, 5, 3, 0};
        e_tabfca(3, 3, f, cer);
        e_plan(2, cer);
        int n = 0;
        double* p = nullptr;
        ASSERT_EQ(decompositionprofil(1, cer, 0, 0.001, &n, &p), 1) << k.quoi;
        ASSERT_GT(n, 10);
        for (int i = 0; i < n; i++) {
            double q[3];
            depuis_base(p + 3 * i, q);
            EXPECT_NEAR(std::hypot(q[0] - 5, q[1] - 3), 3, 1e-9) << k.quoi;
            EXPECT_NEAR(q[2], 0, 1e-9) << k.quoi;
        }
        freeC(p, 24u * unsigned(n));
        int m = 0, *kinds = nullptr;
        double* r = nullptr;
        ASSERT_EQ(decompositionprofil_segments_arcs(cer, 0, 0.001, &m, &kinds, &r), 1) << k.quoi;
        ASSERT_GT(m, 10) << k.quoi;
        for (int i = 0; i < m; i++) {
            EXPECT_EQ(kinds[i], 2) << k.quoi;
            for (int e = 0; e < 2; e++) {
                double q[3];
                depuis_base(r + 9 * i + 3 * e, q);
                EXPECT_NEAR(std::hypot(q[0] - 5, q[1] - 3), 3, 1e-9) << k.quoi;
            }
        }
        freeC(kinds, 4u * unsigned(m));
        freeC(r, 72u * unsigned(m));
        ferme_desalloue_bdd();
        std::filesystem::remove_all(dir_);
        dir_.clear();
    }
}

}  // namespace getest
