// Work-plane elements: the record the writer leaves, the frames the re-execution computes against
// rotations built here, references that move the plane, a piece saved and read back, numbering
// after a deletion, and the duplicate test and default names of the plane steps.
#include "ge_screen.h"

#include <random>

#include "ap_cmd.h"
#include "ba_svc.h"
#include "bd_fic.h"
#include "bd_pla.h"
#include "ge_pla.h"
#include "io_fic.h"

namespace {

using getest::coords;
using getest::record;
using M3 = std::array<double, 9>;
using P3 = std::array<double, 3>;

// Elementary rotations for points as row vectors (v x R).
M3 rz(double a) { return {cos(a), sin(a), 0, -sin(a), cos(a), 0, 0, 0, 1}; }
M3 rx(double a) { return {1, 0, 0, 0, cos(a), sin(a), 0, -sin(a), cos(a)}; }
M3 ry(double a) { return {cos(a), 0, -sin(a), 0, 1, 0, sin(a), 0, cos(a)}; }
M3 mul(const M3& a, const M3& b)
{
    M3 c{};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++) c[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return c;
}
// The axes of a plane turned by (a1, a2, a3) in degrees, by convention digit.
M3 euler(int digit, double a1, double a2, double a3)
{
    const double k = M_PI / 180;
    a1 *= k, a2 *= k, a3 *= k;
    if (digit == 2) return mul(mul(rz(a3), ry(a2)), rz(a1));
    if (digit == 4) return mul(mul(rx(a3), ry(a2)), rz(a1));
    return mul(mul(rz(a3), rx(a2)), rz(a1));
}
P3 row(const std::vector<double>& f, int i) { return {f[3 * i], f[3 * i + 1], f[3 * i + 2]}; }
P3 sub(P3 a, P3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P3 cross(P3 a, P3 b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(P3 a, P3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
P3 unit(P3 a)
{
    const double n = sqrt(dot(a, a));
    return {a[0] / n, a[1] / n, a[2] / n};
}

class PlaneElement : public getest::Screen {
protected:
    std::string limits() const override { return "MAXELT 1000\nMAXPLA 100\n"; }
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        maj_pla();
    }
    struct Def {
        int typdef = 12110;
        std::array<double, 3> ang{0, 0, 0}, ori{0, 0, 0}, pt1{0, 0, 0}, pt2{0, 0, 0}, pt3{0, 0, 0};
        int p0 = -1, p2 = -1, p4 = -1, p6 = -1, pplan = 0, modf = 0, frenet_sensdev = 0;
        const char* nom = "P";
    };
    // Writes a plane; the plane element, or 0 with the writer's result in *err.
    static int ecrit(const Def& d, int* plan = nullptr, int* err = nullptr)
    {
        int p = lit_max_pla(), elt = 0;
        const int r = ecrit_plan(d.typdef, &p, d.frenet_sensdev, 7, d.p0, -1, d.p2, -1, d.p4, -1, d.p6, -1, d.pplan, 1, 0, 1, 0, 1,
                                 0, 1, 0, d.modf, d.ang.data(), d.ori.data(), d.pt1.data(), d.pt2.data(),
                                 d.pt3.data(), d.nom, &elt);
        if (err) *err = r;
        if (plan) *plan = p;
        return r == 0 ? elt : 0;
    }
    static int cree(const Def& d, int* plan = nullptr)
    {
        const int e = ecrit(d, plan);
        EXPECT_GT(e, 0);
        EXPECT_EQ(exec_plan(301, e), 0) << d.typdef;
        return e;
    }
    static int point(double x, double y, double z) { return element(1, {x, y, z}); }
    static void move(int n, std::vector<double> p) { e_tabfca(3, int32_t(p.size() / 3), p.data(), n); }
    // Axes unit and orthogonal, right-handed.
    static void expect_frame(const std::vector<double>& f, const std::string& quoi)
    {
        ASSERT_EQ(f.size(), 14u) << quoi;
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(dot(row(f, i), row(f, i)), 1.0, tolC) << quoi;
            for (int j = i + 1; j < 3; j++) EXPECT_NEAR(dot(row(f, i), row(f, j)), 0.0, tolC) << quoi;
        }
        const auto z = cross(row(f, 0), row(f, 1));
        for (int k = 0; k < 3; k++) EXPECT_NEAR(z[k], f[6 + k], tolC) << quoi;
    }
    static void expect_near(const std::vector<double>& f, const M3& m, P3 o, const std::string& quoi)
    {
        for (int k = 0; k < 9; k++) EXPECT_NEAR(f[k], m[k], tolC) << quoi << " axis value " << k;
        for (int k = 0; k < 3; k++) EXPECT_NEAR(f[9 + k], o[k], tolC) << quoi << " origin " << k;
    }
    void save(const char* name)
    {
        GLOBALE h{};
        alloue_stucture_globale(1, &h);
        h.typ[0] = GLO_GLOBALE;
        alloue_champs_globale(1, GLO_GLOBALE, &h.chp[0]);
        h.nbe[0] = 1;
        GLOBALE* v = reinterpret_cast<GLOBALE*>(h.chp[0]);
        alloue_stucture_globale(3, v);
        v->typ[0] = GLO_INT2;
        alloue_champs_globale(1, GLO_INT2, &v->chp[0]);
        v->nbe[0] = 1;
        *reinterpret_cast<int16_t*>(v->chp[0]) = FIC_VERSION_COURANTE;
        ASSERT_EQ(ecrit_bdd_bin(dir_.path().c_str(), name, &h), 0);
        desalloue_stucture_globale(&h);
    }
    void reload(const char* name)
    {
        ferme_bdd();
        ASSERT_EQ(ouvre_bdd(), 0);
        GLOBALE h{};
        int version = 0;
        ASSERT_EQ(lire_bdd_bin(0, dir_.path().c_str(), name, 0, &version, &h), 0);
        desalloue_stucture_globale(&h);
        maj_pla();
    }
};

// The writer's record: history arrays, references kept only for elements of the piece, the
// element's attributes, and the axes group right after it.
TEST_F(PlaneElement, TheWriterLeavesTheRecordAndTheAxesGroup)
{
    const int q = point(1, 2, 3);
    const int plans = lit_max_pla();
    Def d;
    d.typdef = 11210;
    d.ang = {10, 20, 30};
    d.ori = {1, 2, 3};
    d.p0 = q;
    d.modf = -2;
    d.nom = "WORK";
    int plan = 0;
    const int e = ecrit(d, &plan);
    ASSERT_GT(e, 0);
    EXPECT_EQ(plan, plans + 1);
    const auto h = record(e);
    EXPECT_EQ(h.ent, (std::vector<int>{11210, 301, 1}));
    EXPECT_EQ(h.dou, (std::vector<double>{10, 20, 30, 10, 20, 30}));
    EXPECT_EQ(h.mod, (std::vector<int>{-2, -1}));
    EXPECT_EQ(h.pnt, (std::vector<int>{MAXELT_gen}));
    ASSERT_EQ(h.tri.size(), 1u);
    EXPECT_EQ(h.tri[0].p0, q);
    EXPECT_EQ(h.tri[0].p1, MAXELT_gen);
    EXPECT_EQ(h.tri[0].m0, 1);
    EXPECT_EQ(std::vector<double>(h.tri[0].pt, h.tri[0].pt + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(l_type(e), 10);
    EXPECT_EQ(l_plan(e), plan);
    EXPECT_EQ(l_couche(e), 7);
    char nom[256];
    l_snom(nom, e);
    EXPECT_STREQ(nom, "WORK");

    // The group: origin point, then the X, Y and Z unit segments, in the plane.
    ASSERT_EQ(dernier_elt(), e + 4);
    const int msg[4] = {1051, 1054, 1052, 1053};
    const std::vector<double> pts[4] = {{0, 0, 0}, {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1}};
    for (int k = 0; k < 4; k++) {
        const int a = e + 1 + k;
        EXPECT_EQ(l_type(a), k == 0 ? 1 : 5);
        EXPECT_EQ(l_plan(a), plan);
        EXPECT_EQ(l_couche(a), 7);
        EXPECT_EQ(l_color(a), 2);
        EXPECT_EQ(coords(a), pts[k]);
        if (k > 0) {
            EXPECT_EQ(l_trait(a), 1);
        }
        char texte[256];
        litmess(msg[k], 0, texte);
        l_snom(nom, a);
        EXPECT_EQ(std::string(nom), std::string("WORK") + texte);
    }
    // Not computed yet: no frame.
    EXPECT_TRUE(coords(e).empty());

    // References outside the piece are stored as none.
    for (int p : {-1, 0, MAXELT_gen, MAXELT_gen + 5}) {
        Def n;
        n.p0 = p;
        const int f = ecrit(n);
        ASSERT_GT(f, 0);
        EXPECT_EQ(record(f).tri[0].p0, MAXELT_gen) << p;
    }
}

// Frames of the angle conventions, the views and the stored frame against rotations built here;
// seeded random angles and points.
TEST_F(PlaneElement, FramesAgainstRotationsBuiltHere)
{
    struct Cas {
        int typdef;
        std::array<double, 3> ang;
        M3 attendu;
    };
    const double d = 90;
    const Cas cas[] = {
        {12110, {30, 0, 0}, euler(1, 30, 0, 0)},   {12110, {10, 20, 30}, euler(1, 10, 20, 30)},
        {12210, {10, 20, 30}, euler(2, 10, 20, 30)}, {12410, {10, 20, 30}, euler(4, 10, 20, 30)},
        {12310, {-45, 360, 15}, euler(1, -45, 360, 15)},
        {12113, {}, euler(1, 0, d, 0)},            {12213, {}, euler(1, d, d, 0)},
        {12313, {}, euler(1, 2 * d, d, 0)},        {12413, {}, euler(1, 3 * d, d, 0)},
        {12513, {}, euler(2, 0, -d, 0)},           {12613, {}, euler(2, 0, d, 0)},
        {12713, {}, euler(1, 0, -d, 0)},           {12813, {}, euler(1, 0, d, 0)},
        {12913, {}, euler(1, 45, 45, 0)},          {13013, {}, euler(1, 45, 45, -45)},
        {13113, {}, euler(1, d, d, 0)},
    };
    for (const Cas& c : cas) {
        Def df;
        df.typdef = c.typdef;
        df.ang = c.ang;
        df.ori = {4, -5, 6};
        int plan = 0;
        const int e = cree(df, &plan);
        const auto f = coords(e);
        const std::string quoi = std::to_string(c.typdef);
        expect_frame(f, quoi);
        expect_near(f, c.attendu, {4, -5, 6}, quoi);
        EXPECT_EQ(f[12], 1.0);
        EXPECT_EQ(f[13], 1.0);
        EXPECT_NE(l_exis(e), 0);
        // The plane table follows.
        EXPECT_EQ(lire_pos_pla(plan), e);
        // Reals 3-5 are 0 after a re-execution; 0-2 keep the angles.
        const auto h = record(e);
        if (c.typdef % 100 == 10) {
            for (int k = 0; k < 3; k++) EXPECT_NEAR(h.dou[k], c.ang[k], 1e-9) << quoi;
        }
        for (int k = 3; k < 6; k++) EXPECT_NEAR(h.dou[k], 0.0, 1e-9) << quoi;
    }

    std::mt19937 g(4601);
    std::uniform_real_distribution<double> a(-360, 360), x(-50, 50);
    for (int i = 0; i < 20; i++) {
        const int digit = std::array<int, 3>{1, 2, 4}[i % 3];
        Def df;
        df.typdef = 12010 + 100 * digit;
        df.ang = {a(g), a(g), a(g)};
        df.ori = {x(g), x(g), x(g)};
        const int e = cree(df);
        expect_frame(coords(e), "random");
        expect_near(coords(e), euler(digit, df.ang[0], df.ang[1], df.ang[2]), df.ori, "random");
    }
}

// Planes by three typed points: X from the first to the second, Z normal to the three, origin
// as typed; the flags reverse the normal, turn the in-plane axes, or give Y first.
TEST_F(PlaneElement, ThreePointFramesFollowTheirPoints)
{
    std::mt19937 g(4602);
    std::uniform_real_distribution<double> x(-50, 50);
    for (int i = 0; i < 30; i++) {
        Def d;
        d.typdef = 13110;
        d.ori = {x(g), x(g), x(g)};
        d.pt1 = {x(g), x(g), x(g)};
        d.pt2 = {x(g), x(g), x(g)};
        d.pt3 = {x(g), x(g), x(g)};
        const int modfs[4] = {0, 2, -1, 0};
        d.modf = modfs[i % 4];
        const bool y_first = i % 4 == 3;
        if (y_first) d.typdef = 13610;
        const int e = cree(d);
        const auto f = coords(e);
        expect_frame(f, "points");
        const P3 p1{d.pt1[0], d.pt1[1], d.pt1[2]}, p2{d.pt2[0], d.pt2[1], d.pt2[2]},
            p3{d.pt3[0], d.pt3[1], d.pt3[2]};
        auto u = unit(sub(p2, p1));
        auto n = unit(cross(sub(p2, p1), sub(p3, p1)));
        if (d.modf == 2) n = {-n[0], -n[1], -n[2]};
        if (d.modf < 0) u = {-u[0], -u[1], -u[2]};
        const auto axe = row(f, y_first ? 1 : 0);
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(axe[k], u[k], 1e-6) << i;
            EXPECT_NEAR(f[6 + k], n[k], 1e-6) << i;
            EXPECT_NEAR(f[9 + k], d.ori[k], 1e-9) << i;
        }
    }
}

// A plane on a reference plane: its frame is its own frame taken through the reference's.
TEST_F(PlaneElement, APlaneOnAReferencePlaneComposesTheFrames)
{
    Def r;
    r.ang = {30, 40, 50};
    r.ori = {10, 20, 30};
    const int ref = cree(r);
    Def d;
    d.typdef = 12410;
    d.ang = {15, -25, 35};
    d.ori = {1, 2, 3};
    d.pplan = ref;
    const int e = cree(d);
    const M3 R = euler(1, 30, 40, 50), L = euler(4, 15, -25, 35);
    P3 o{10, 20, 30};
    for (int j = 0; j < 3; j++)
        for (int k = 0; k < 3; k++) o[j] += d.ori[k] * R[3 * k + j];
    expect_near(coords(e), mul(L, R), o, "on the reference");
    EXPECT_EQ(record(e).pnt[0], ref);

    // A view on the same reference.
    Def v;
    v.typdef = 12213;
    v.pplan = ref;
    const int w = cree(v);
    expect_near(coords(w), mul(euler(1, 90, 90, 0), R), {10, 20, 30}, "view on the reference");
}

// The element the origin was picked on, or the elements the points were picked on, drive the
// plane: moved and re-executed, the plane follows; a typed origin stays.
TEST_F(PlaneElement, MovedReferencesMoveThePlane)
{
    const int q = point(1, 1, 1);
    Def d;
    d.typdef = 11110;
    d.ang = {30, 0, 0};
    d.ori = {1, 1, 1};
    d.p0 = q;
    int plan = 0;
    const int e = cree(d, &plan);
    Def t = d;
    t.typdef = 12110;
    const int kept = cree(t);
    move(q, {5, -6, 7});
    ASSERT_EQ(exec_plan(301, e), 0);
    ASSERT_EQ(exec_plan(301, kept), 0);
    expect_near(coords(e), euler(1, 30, 0, 0), {5, -6, 7}, "origin on the point");
    expect_near(coords(kept), euler(1, 30, 0, 0), {1, 1, 1}, "typed origin");
    // The plane table, which places the axes group, follows.
    double m[9], o[3], c0, c1;
    int pos, ref, vue;
    char nom[256];
    ASSERT_EQ(lire_tab_pla(plan, &pos, &ref, &vue, m, o, &c0, &c1, nom), 1);
    EXPECT_EQ(pos, e);
    EXPECT_NEAR(o[0], 5, tolC);
    EXPECT_NEAR(o[2], 7, tolC);

    // Three points on point elements: the axes follow the points (origin recomputed: 14000 on).
    const int a = point(0, 0, 0), b = point(1, 0, 0), c = point(0, 1, 0);
    Def p;
    p.typdef = 14110;
    p.p0 = a, p.p2 = a, p.p4 = b, p.p6 = c;
    p.pt2 = {1, 0, 0};
    p.pt3 = {0, 1, 0};
    const int f = cree(p);
    expect_near(coords(f), euler(1, 0, 0, 0), {0, 0, 0}, "three points");
    move(b, {0, 0, 2});
    move(c, {0, 3, 0});
    move(a, {0, 0, 0});
    ASSERT_EQ(exec_plan(301, f), 0);
    const auto nf = coords(f);
    expect_frame(nf, "moved points");
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(nf[k], (P3{0, 0, 1})[k], 1e-9);
        EXPECT_NEAR(nf[6 + k], (P3{-1, 0, 0})[k], 1e-9);
    }
}

// Every kind that takes its origin from the record, in both origin modes, with the origin picked
// on a point element: moved and re-executed, the planes recomputing their origin (below 12000,
// above 14000) follow the point with their axes as they were and the plane table with them; the
// others keep the stored origin.
TEST_F(PlaneElement, OriginModesOfEveryKindAfterAMove)
{
    struct Cas {
        int typdef;
        bool suit;
    };
    const Cas cas[] = {
        {11110, true},  {12110, false},  // angles
        {11113, true},  {12313, false},  // views 1 and 3
        {11114, true},  {12214, false},  // section planes by angles
        {13110, false}, {14110, true},   // three typed points, origin kept or recomputed
        {13610, false}, {14610, true},   // the same, the first two points giving Y
    };
    for (const Cas& c : cas) {
        const std::string quoi = std::to_string(c.typdef);
        const int q = point(1, 2, 3);
        Def d;
        d.typdef = c.typdef;
        d.ang = {20, 30, 40};
        d.ori = {1, 2, 3};
        d.p0 = q;
        d.pt1 = {0, 0, 0}, d.pt2 = {1, 0, 0}, d.pt3 = {0, 1, 1};
        int plan = 0;
        const int e = cree(d, &plan);
        const auto avant = coords(e);
        ASSERT_EQ(avant.size(), 14u) << quoi;
        expect_frame(avant, quoi);
        expect_near(avant, {avant[0], avant[1], avant[2], avant[3], avant[4], avant[5], avant[6], avant[7], avant[8]},
                    {1, 2, 3}, quoi);
        move(q, {5, -6, 7});
        ASSERT_EQ(exec_plan(301, e), 0) << quoi;
        const P3 o = c.suit ? P3{5, -6, 7} : P3{1, 2, 3};
        const auto f = coords(e);
        expect_near(f, {avant[0], avant[1], avant[2], avant[3], avant[4], avant[5], avant[6], avant[7], avant[8]}, o,
                    quoi);
        double m[9], po[3], c0, c1;
        int pos, ref, vue;
        char nom[256];
        ASSERT_EQ(lire_tab_pla(plan, &pos, &ref, &vue, m, po, &c0, &c1, nom), 1) << quoi;
        EXPECT_EQ(pos, e) << quoi;
        for (int k = 0; k < 3; k++) EXPECT_NEAR(po[k], o[k], tolC) << quoi;
        // The axes group stays in the plane, in its own frame.
        for (int k = 1; k <= 4; k++) EXPECT_EQ(l_plan(e + k), plan) << quoi;
        EXPECT_EQ(coords(e + 2), (std::vector<double>{0, 0, 0, 1, 0, 0})) << quoi;
    }
}

// The frame of 14 reals, written as one point of 14, reads back as 4 points of 3 (12 values),
// which the planes on a reference read.
TEST_F(PlaneElement, TheFrameReadsBackAsFourPoints)
{
    Def d;
    d.ang = {12, 34, 56};
    d.ori = {7, 8, 9};
    const int e = cree(d);
    const auto f = coords(e);
    ASSERT_EQ(f.size(), 14u);
    int32_t n = 5;
    double t[15];
    ASSERT_EQ(l_tabfca(3, &n, t, e), 1);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::vector<double>(t, t + 12), std::vector<double>(f.begin(), f.begin() + 12));
}

// A stored frame (10010 to 10014) keeps its three axes and its coefficient.
TEST_F(PlaneElement, AStoredFrameKeepsItsAxes)
{
    const double s = sqrt(0.5);
    Def d;
    d.typdef = 10010;
    d.ang = {2.5, 0, 0};
    d.ori = {1, 2, 3};
    d.pt1 = {s, s, 0};
    d.pt2 = {-s, s, 0};
    d.pt3 = {0, 0, 1};
    const int e = cree(d);
    EXPECT_EQ(record(e).tri.size(), 4u);
    expect_near(coords(e), {s, s, 0, -s, s, 0, 0, 0, 1}, {1, 2, 3}, "stored");
    EXPECT_EQ(coords(e)[12], 2.5);
    EXPECT_EQ(coords(e)[13], 2.5);
}

// Failures leave the element not existing with the frame it had, and the record as it was.
TEST_F(PlaneElement, FailuresKeepThePreviousFrame)
{
    Def d;
    d.typdef = 14110;
    d.pt1 = {0, 0, 0};
    d.pt2 = {1, 0, 0};
    d.pt3 = {0, 1, 0};
    const int e = cree(d);
    const auto avant = coords(e);
    const auto h = record(e);

    // Collinear points.
    TRIPLET t;
    l_tri_his(3, &t, e);
    t.pt[0] = 2, t.pt[1] = 0;
    e_tri_his(3, t, e);
    EXPECT_EQ(exec_plan(301, e), PLA_ERR_ALIGNES);
    EXPECT_EQ(l_exis(e), 0);
    EXPECT_EQ(coords(e), avant);
    EXPECT_EQ(record(e).dou, h.dou);

    // A kind outside the planes.
    const int q = point(1, 1, 1);
    Def k;
    k.typdef = 11110;
    k.p0 = q;
    const int f = cree(k);
    const auto fk = coords(f);
    e_ent_his(0, 12115, f);
    EXPECT_EQ(exec_plan(301, f), PLA_ERR_GENRE);
    EXPECT_EQ(coords(f), fk);
    EXPECT_EQ(l_exis(f), 0);

    // A reference plane replaced by an element of another kind.
    Def r;
    const int ref = cree(r);
    Def s;
    s.pplan = ref;
    const int g = cree(s);
    e_type(12, ref);
    EXPECT_EQ(exec_plan(301, g), PLA_ERR_GENRE);

    // No history.
    const int n = point(0, 0, 0);
    EXPECT_EQ(exec_plan(301, n), PLA_ERR_SANS_HIS);
}

// Whatever happened to the elements or the table before, a re-execution leaves the plane table
// as a whole rebuild makes it: every record byte for byte and the count.
TEST_F(PlaneElement, ReExecutionLeavesTheTableAsARebuild)
{
    auto table = [] {
        std::vector<std::string> t;
        for (int i = 0; i <= MAXPLA_gen; i++) {
            double m[9], o[3], c0, c1;
            int pos, ref, vue;
            char nom[256];
            if (lire_tab_pla(i, &pos, &ref, &vue, m, o, &c0, &c1, nom) != 1) {
                t.push_back("none");
                continue;
            }
            std::string r(reinterpret_cast<const char*>(m), sizeof m);
            r.append(reinterpret_cast<const char*>(o), sizeof o);
            r.append(reinterpret_cast<const char*>(&c0), sizeof c0).append(reinterpret_cast<const char*>(&c1), sizeof c1);
            r += std::to_string(pos) + " " + std::to_string(ref) + " " + std::to_string(vue) + " ";
            t.push_back(r.append(nom, sizeof nom));
        }
        t.push_back(std::to_string(lit_max_pla()));
        return t;
    };
    // What happens between two re-executions of the first plane, to the second plane.
    const struct {
        const char* quoi;
        void (*entre)(int plan, int elt);
    } cases[] = {
        {"nothing", [](int, int) {}},
        {"deleted", [](int, int e) { sup_bdd_elt(e); }},
        {"renamed", [](int, int e) { e_snom("RENAMED", e); }},
        {"record overwritten", [](int p, int) {
             const double m[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2}, o[3] = {9, 9, 9};
             char nom[256] = "STALE";
             ecrit_tab_pla(p, 1, 0, 10, m, o, 3, 3, nom);
         }},
        {"failed", [](int, int e) {
             e_ent_his(0, 12115, e);
             EXPECT_EQ(exec_plan(301, e), PLA_ERR_GENRE);
         }},
    };
    std::mt19937 g(6301);
    std::uniform_real_distribution<double> x(-50, 50);
    for (const auto& c : cases) {
        std::vector<int> elts, plans, pts;
        for (int k = 0; k < 3; k++) {
            const int a = point(x(g), x(g), x(g)), b = point(x(g), x(g), x(g)), q = point(x(g), x(g), x(g));
            Def d;
            d.typdef = 14110;
            d.p0 = a, d.p2 = a, d.p4 = b, d.p6 = q;
            int p = 0;
            elts.push_back(cree(d, &p));
            plans.push_back(p);
            pts.insert(pts.end(), {a, b, q});
        }
        for (int n = 0; n < 2; n++) {
            for (int q : pts) move(q, {x(g), x(g), x(g)});
            if (n == 1) c.entre(plans[1], elts[1]);
            ASSERT_EQ(exec_plan(301, elts[0]), 0) << c.quoi;
            const auto apres = table();
            maj_pla();
            EXPECT_EQ(apres, table()) << c.quoi << ", re-execution " << n;
            ASSERT_EQ(exec_plan(301, elts[2]), 0) << c.quoi;
        }
    }
}

// A full table: 6, the no-element value, and nothing added.
TEST_F(PlaneElement, AFullTableWritesNothing)
{
    while (aj_bdd_elt() > 0) {
    }
    const int dernier = dernier_elt();
    int p = lit_max_pla(), elt = 0;
    const double z[3] = {0, 0, 0};
    EXPECT_EQ(ecrit_plan(12110, &p, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, z, z, z, z,
                         z, "FULL", &elt),
              PLA_ERR_PLEIN);
    EXPECT_EQ(elt, MAXELT_gen);
    EXPECT_EQ(dernier_elt(), dernier);
    EXPECT_EQ(p, lit_max_pla());
}

// After a plane was deleted, a new plane takes a number no plane holds, not the count plus one.
TEST_F(PlaneElement, ANewPlaneNeverTakesTheNumberOfAnother)
{
    std::vector<int> plans, elts;
    for (int i = 0; i < 3; i++) {
        int p = 0;
        elts.push_back(cree(Def{}, &p));
        plans.push_back(p);
    }
    // The middle one goes (the others keep their numbers).
    for (int k = 0; k < 5; k++) sup_bdd_elt(elts[1] + k);
    maj_pla();
    int p = 0;
    const int e = cree(Def{}, &p);
    EXPECT_NE(p, plans[0]);
    EXPECT_NE(p, plans[2]);
    EXPECT_EQ(lire_pos_pla(plans[2]), elts[2]);
    EXPECT_EQ(lire_pos_pla(p), e);
    for (int k = 1; k <= 4; k++) EXPECT_EQ(l_plan(e + k), p);
}

// Planes saved and read back into a fresh database re-execute to the same frames.
TEST_F(PlaneElement, SavedReadBackAndReExecuted)
{
    const int q = point(3, 4, 5);
    std::vector<Def> defs(4);
    defs[0].ang = {10, 20, 30};
    defs[1].typdef = 11410, defs[1].p0 = q, defs[1].ang = {5, 6, 7};
    defs[2].typdef = 13110, defs[2].pt1 = {0, 0, 0}, defs[2].pt2 = {1, 1, 0}, defs[2].pt3 = {0, 1, 1};
    defs[3].typdef = 12913;
    std::vector<int> made;
    for (auto& d : defs) {
        if (!made.empty()) d.pplan = made[0];
        made.push_back(cree(d));
    }
    std::vector<std::vector<double>> frames;
    for (int e : made) frames.push_back(coords(e));
    save("planes.bin");
    reload("planes.bin");
    for (size_t i = 0; i < made.size(); i++) {
        ASSERT_TRUE(valid_elt(made[i]));
        EXPECT_EQ(coords(made[i]), frames[i]) << "as read " << i;
        ASSERT_EQ(exec_plan(301, made[i]), 0) << i;
        const auto f = coords(made[i]);
        for (int k = 0; k < 14; k++) EXPECT_NEAR(f[k], frames[i][k], 1e-9) << i << " value " << k;
    }
}

// The duplicate test compares each plane's stored reference-plane element.
TEST_F(PlaneElement, TheDuplicateTestFindsPlanesOnTheSameReference)
{
    const int ref = cree(Def{});
    EXPECT_EQ(teste_plan(ref, 13, 1), 1);
    Def v;
    v.typdef = 12113;
    v.pplan = ref;
    cree(v);
    struct Cas {
        int poi, type, vue, attendu;
    };
    const Cas cas[] = {
        {ref, 13, 1, 0},   // the same view on the same reference
        {ref, 13, 2, 1},   // another view
        {-1, 13, 1, 1},    // no reference given
        {ref, 11, -1, 1},  // no revolution plane yet
    };
    for (const Cas& c : cas) EXPECT_EQ(teste_plan(c.poi, c.type, c.vue), c.attendu) << c.poi << " " << c.vue;
    v.typdef = 12913;
    cree(v);
    EXPECT_EQ(teste_plan(ref, 13, 0), 2);
    v.typdef = 12513;
    cree(v);
    EXPECT_EQ(teste_plan(ref, 13, 0), 0);
    // Any other kind on the same reference refuses.
    Def r;
    r.typdef = 12011;
    r.pplan = ref;
    cree(r);
    EXPECT_EQ(teste_plan(ref, 11, -1), 0);
}

// The default name: the case's prefix, "No " and the number of planes plus one in three places.
TEST_F(PlaneElement, TheDefaultNameNumbersTheNextPlane)
{
    struct Cas {
        int cas, message;
    };
    const Cas cas[] = {{0, 0}, {3, 0}, {1, 799}, {2, 800}, {4, 1301}, {6, 1302}, {7, 1311}};
    for (int planes : {1, 9}) {
        while (lit_max_pla() < planes) cree(Def{});
        ASSERT_EQ(lit_max_pla(), planes);
        for (const Cas& c : cas) {
            char nom[80] = "";
            EXPECT_EQ(moni_nom_plan(c.cas, nom), 0);
            std::string attendu;
            if (c.message) {
                char t[256], r[256];
                litmess(c.message, 0, t);
                str_trim(r, t);
                if (r[0]) attendu = std::string(r) + " ";
            }
            attendu += planes == 1 ? "No   2" : "No  10";
            EXPECT_EQ(std::string(nom), attendu) << c.cas;
            EXPECT_EQ(std::string(sstate[16]), attendu);
        }
    }
}

}  // namespace

namespace {

// Editing a plane by axes: the history into the panel items and back, the convention shown as
// 1 to 3, an origin on an element kept, a typed origin replaced.
TEST_F(PlaneElement, EditingHooksOfAPlaneByAxes)
{
    const int q = point(1, 2, 3);
    Def d;
    d.typdef = 11210;
    d.ang = {10, 20, 30};
    d.ori = {1, 2, 3};
    d.p0 = q;
    const int e = cree(d);
    ASSERT_EQ(affecte_state_plan_naxes(e), 11210);
    EXPECT_EQ(istate[IS_CONVENTION_PLAN], 2);
    EXPECT_EQ(istate[IS_ELEMENT_MEMO_1], q);
    EXPECT_EQ(istate[IS_ELEMENT_MEMO_2], MAXELT_gen);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(rstate[RS_ANGC_PLAN + k], 10.0 * (k + 1), 1e-9);
    EXPECT_EQ((std::vector<double>{rstate[RS_POINTS_PLAN_X1], rstate[RS_POINTS_PLAN_Y1], rstate[RS_POINTS_PLAN_Z1]}), (std::vector<double>{1, 2, 3}));
    istate[IS_CONVENTION_PLAN] = 3;
    rstate[RS_ANGC_PLAN] = 40, rstate[RS_POINTS_PLAN_X1] = 9;
    EXPECT_EQ(reinjecte_state_plan_naxes(e), 11410);
    auto h = record(e);
    EXPECT_EQ(h.ent[0], 11410);
    EXPECT_EQ(h.dou[0], 40);
    EXPECT_EQ(h.tri[0].pt[0], 1);
    EXPECT_EQ(h.tri[0].p0, q);

    Def t;
    t.typdef = 12410;
    t.ori = {4, 5, 6};
    const int f = cree(t);
    ASSERT_EQ(affecte_state_plan_naxes(f), 12410);
    EXPECT_EQ(istate[IS_CONVENTION_PLAN], 3);
    rstate[RS_POINTS_PLAN_X1] = 7, rstate[RS_POINTS_PLAN_Y1] = 8, rstate[RS_POINTS_PLAN_Z1] = 9;
    istate[IS_CONVENTION_PLAN] = 1;
    EXPECT_EQ(reinjecte_state_plan_naxes(f), 12110);
    h = record(f);
    EXPECT_EQ(std::vector<double>(h.tri[0].pt, h.tri[0].pt + 3), (std::vector<double>{7, 8, 9}));
    ASSERT_EQ(exec_plan(301, f), 0);
    EXPECT_EQ(coords(f)[9], 7);
}

// The dispatcher replays a plane with code 301.
TEST_F(PlaneElement, TheDispatcherReplaysAPlane)
{
    const int q = point(1, 1, 1);
    Def d;
    d.typdef = 11110;
    d.p0 = q;
    const int e = cree(d);
    move(q, {2, 3, 4});
    exec_fonction(301, e);
    const auto f = coords(e);
    EXPECT_EQ(std::vector<double>(f.begin() + 9, f.begin() + 12), (std::vector<double>{2, 3, 4}));
}

}  // namespace

namespace {

// A point element has no Frenet frame: the Frenet plane on it is refused, 101, nothing existing.
TEST_F(PlaneElement, AFrenetPlaneOnAPointIsRefused)
{
    // Points mode, the first point on an element, the second free: the Frenet frame.
    const int q = point(1, 0, 0);
    Def fr;
    fr.typdef = 14110;
    fr.frenet_sensdev = 1;
    fr.p2 = q;
    fr.pt2 = {5, 5, 0};
    fr.pt3 = {0, 0, 1};
    int err = 0;
    const int f = ecrit(fr, nullptr, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(exec_plan(301, f), PLA_ERR_FRENET);
    EXPECT_EQ(l_exis(f), 0);
}

// A reference plane of random axes and origin, as the writer takes it (Z-X-Z angles).
struct Reference {
    M3 m;
    P3 o;
    int e;
};

class RevolutionPlane : public PlaneElement {
protected:
    Reference reference(std::mt19937& g)
    {
        std::uniform_real_distribution<double> a(-180, 180), c(-50, 50);
        Def d;
        d.ang = {a(g), a(g), a(g)};
        d.ori = {c(g), c(g), c(g)};
        return {euler(1, d.ang[0], d.ang[1], d.ang[2]), {d.ori[0], d.ori[1], d.ori[2]}, cree(d)};
    }
    // A local point of the reference into the base frame.
    static P3 base(const Reference& r, P3 v)
    {
        P3 b = r.o;
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++) b[j] += v[k] * r.m[3 * k + j];
        return b;
    }
    static M3 axes(const Reference& r, const M3& local)
    {
        return mul(local, r.m);
    }
    // A developed plane on ref: typed radius (12012) when pt1 is not given, else two points.
    int developpe(int ref, P3 o, const P3* p1, int sens, int* err)
    {
        Def d;
        d.typdef = p1 ? 11012 : 12012;
        d.pplan = ref;
        d.ori = o;
        if (p1) d.pt1 = *p1;
        d.frenet_sensdev = sens;
        const int e = ecrit(d, nullptr, err);
        if (*err == 0) *err = exec_plan(301, e);
        return e;
    }
};

// Revolution planes on random references: the reference's Z, X, Y as axes, its origin raised by
// the height along the absolute Z axis; re-executed, the whole element stays.
TEST_F(RevolutionPlane, AxesFollowTheReferenceAxis)
{
    std::mt19937 g(4670);
    std::uniform_real_distribution<double> h(-30, 30);
    for (int i = 0; i < 8; i++) {
        const Reference r = reference(g);
        Def d;
        d.typdef = 12011;
        d.pplan = r.e;
        int err = 0;
        const int e = ecrit(d, nullptr, &err);
        ASSERT_EQ(err, 0);
        const double dz = i == 0 ? 0.0 : h(g);
        e_dou_his(0, dz, e);
        ASSERT_EQ(exec_plan(301, e), 0) << i;
        const auto f = coords(e);
        expect_frame(f, "revolution " + std::to_string(i));
        const M3 m = {r.m[6], r.m[7], r.m[8], r.m[0], r.m[1], r.m[2], r.m[3], r.m[4], r.m[5]};
        expect_near(f, m, {r.o[0], r.o[1], r.o[2] + dz}, "revolution " + std::to_string(i));
        EXPECT_EQ(f[12], 1.0);
        EXPECT_EQ(f[13], 1.0);
        const auto h0 = record(e);
        ASSERT_EQ(exec_plan(301, e), 0);
        EXPECT_EQ(coords(e), f);
        EXPECT_EQ(record(e).dou, h0.dou);
    }
    // Only a plane by axes is a reference.
    Def v;
    v.typdef = 12913;
    const int vue = cree(v);
    Def d;
    d.typdef = 12011;
    d.pplan = vue;
    int err = 0;
    const int e = ecrit(d, nullptr, &err);
    EXPECT_EQ(exec_plan(301, e), PLA_ERR_GENRE);
    EXPECT_EQ(l_exis(e), 0);
}

// Developed planes on random references of kind 10: the cone's radii about the reference's Z
// axis and the axes turned to the origin's polar angle, against a construction made here.
TEST_F(RevolutionPlane, DevelopedPlanesAgainstTheirCone)
{
    std::mt19937 g(4671);
    std::uniform_real_distribution<double> c(-40, 40), rr(1, 30), zz(1, 20), aa(0, 2 * M_PI);
    for (int i = 0; i < 10; i++) {
        const Reference r = reference(g);
        const double r0 = rr(g), r1 = rr(g) + 31, a0 = aa(g), a1 = aa(g), z0 = c(g), dz = zz(g) * (i % 2 ? 1 : -1);
        const P3 o = {r0 * cos(a0), r0 * sin(a0), z0}, p = {r1 * cos(a1), r1 * sin(a1), z0 + dz};
        int err = 0;
        const int e = developpe(r.e, o, &p, i % 3 == 0 ? 2 : 1, &err);
        ASSERT_EQ(err, 0) << i;
        const auto f = coords(e);
        const std::string quoi = "developed " + std::to_string(i);
        expect_frame(f, quoi);
        const M3 local = {0, 0, 1, cos(a0), sin(a0), 0, -sin(a0), cos(a0), 0};
        expect_near(f, axes(r, local), base(r, {0, 0, z0}), quoi);
        const double s = i % 3 == 0 ? -1 : 1;
        EXPECT_NEAR(f[12], s * r0, 1e-9) << quoi;
        EXPECT_NEAR(f[13], s * (r0 + (r1 - r0) / dz), 1e-9) << quoi;
        ASSERT_EQ(exec_plan(301, e), 0);
        EXPECT_EQ(coords(e), f) << quoi;
    }
}

// The cases of the coefficients: a typed radius, a second point not used, a reference of
// kind 11, and the refusals.
TEST_F(RevolutionPlane, DevelopedCoefficientsAndRefusals)
{
    const int base = cree(Def{});
    Def rv;
    rv.typdef = 12011;
    rv.pplan = base;
    const int revol = cree(rv);
    Def v;
    v.typdef = 12913;
    const int vue = cree(v);
    const P3 origine0 = {0, 0, 0};
    struct Cas {
        const char* quoi;
        int ref;
        P3 o;
        bool deux;
        P3 p;
        int sens, err;
        double c0, c1;
        M3 m;
        P3 ori;
    } cas[] = {
        {"typed radius 40", base, {0, 40, 0}, false, {}, 1, 0, 40, 40, {0, 0, 1, 1, 0, 0, 0, 1, 0}, {0, 0, 0}},
        {"typed radius, negative sense", base, {0, 40, 0}, false, {}, 2, 0, -40, -40, {0, 0, 1, 1, 0, 0, 0, 1, 0},
         {0, 0, 0}},
        {"second point unused: |y|, not the radius", base, {3, 4, 7}, true, origine0, 1, 0, 4, 4,
         {0, 0, 1, 0.6, 0.8, 0, -0.8, 0.6, 0}, {0, 0, 7}},
        {"radii 10 and 20, 5 apart", base, {10, 0, 0}, true, {0, 20, 5}, 1, 0, 10, 12, {0, 0, 1, 1, 0, 0, 0, 1, 0},
         {0, 0, 0}},
        {"on a revolution plane: |y| and the axial x", revol, {2, 10, 0}, true, {7, 20, 3}, 1, 0, 10, 12,
         {0, 0, 1, 1, 0, 0, 0, 1, 0}, {0, 0, 2}},
        {"equal radii at different heights", base, {10, 0, 0}, true, {0, 10, 5}, 1, PLA_ERR_CONE, 0, 0, {}, {}},
        {"different radii at one height", base, {10, 0, 0}, true, {0, 20, 0}, 1, PLA_ERR_CONE, 0, 0, {}, {}},
        {"a zero typed radius", base, {0, 0, 0}, false, {}, 1, PLA_ERR_RAYON_NUL, 0, 0, {}, {}},
        {"a view plane as reference", vue, {0, 10, 0}, false, {}, 1, PLA_ERR_GENRE, 0, 0, {}, {}},
    };
    for (const Cas& k : cas) {
        int err = 0;
        const int e = developpe(k.ref, k.o, k.deux ? &k.p : nullptr, k.sens, &err);
        EXPECT_EQ(err, k.err) << k.quoi;
        if (k.err != 0) {
            EXPECT_EQ(l_exis(e), 0) << k.quoi;
            continue;
        }
        const auto f = coords(e);
        expect_near(f, k.m, k.ori, k.quoi);
        EXPECT_NEAR(f[12], k.c0, 1e-9) << k.quoi;
        EXPECT_NEAR(f[13], k.c1, 1e-9) << k.quoi;
        EXPECT_EQ(record(e).mod[1], k.sens - 1) << k.quoi;
    }
}

// The second point on an element: moving it changes the cone at the next re-execution.
TEST_F(RevolutionPlane, APickedSecondPointFollowsItsElement)
{
    const int base = cree(Def{});
    const int q = point(0, 20, 5);
    Def d;
    d.typdef = 11012;
    d.pplan = base;
    d.ori = {10, 0, 0};
    d.p2 = q;
    d.pt1 = {0, 20, 5};
    d.frenet_sensdev = 1;
    const int e = cree(d);
    EXPECT_NEAR(coords(e)[13], 12, 1e-9);
    move(q, {0, 30, 5});
    ASSERT_EQ(exec_plan(301, e), 0);
    EXPECT_NEAR(coords(e)[13], 14, 1e-9);
}

// Revolution and developed planes saved and read back re-execute to the same elements.
TEST_F(RevolutionPlane, SavedReadBackAndReExecuted)
{
    std::mt19937 g(4672);
    const Reference r = reference(g);
    Def rv;
    rv.typdef = 12011;
    rv.pplan = r.e;
    int err = 0;
    const int a = ecrit(rv, nullptr, &err);
    e_dou_his(0, 12.5, a);
    ASSERT_EQ(exec_plan(301, a), 0);
    const P3 o = {5, 6, 7}, p = {1, 30, 12};
    const int b = developpe(r.e, o, &p, 2, &err);
    ASSERT_EQ(err, 0);
    const int c = developpe(r.e, {0, 25, 0}, nullptr, 1, &err);
    ASSERT_EQ(err, 0);
    const std::vector<int> made = {a, b, c};
    std::vector<std::vector<double>> frames;
    std::vector<getest::Record> recs;
    for (int e : made) frames.push_back(coords(e)), recs.push_back(record(e));
    save("revol.bin");
    reload("revol.bin");
    for (size_t i = 0; i < made.size(); i++) {
        ASSERT_TRUE(valid_elt(made[i]));
        EXPECT_EQ(coords(made[i]), frames[i]) << i;
        ASSERT_EQ(exec_plan(301, made[i]), 0) << i;
        EXPECT_EQ(coords(made[i]), frames[i]) << i;
        EXPECT_EQ(record(made[i]).ent, recs[i].ent) << i;
        EXPECT_EQ(record(made[i]).dou, recs[i].dou) << i;
        EXPECT_EQ(record(made[i]).mod, recs[i].mod) << i;
        EXPECT_EQ(l_type(made[i]), i == 0 ? 11 : 12) << i;
    }
}

// The edit hooks of a revolution plane: the height in real item 298, written back and replayed.
TEST_F(RevolutionPlane, EditHooksMoveTheOrigin)
{
    const int base = cree(Def{});
    Def rv;
    rv.typdef = 12011;
    rv.pplan = base;
    const int e = cree(rv);
    rstate[RS_POINTS_PLAN_X1] = -1;
    ASSERT_EQ(affecte_state_plan_revol(e), 12011);
    EXPECT_EQ(rstate[RS_POINTS_PLAN_X1], 0.0);
    EXPECT_EQ(istate[IS_PLAN_REFERENCE], l_plan(base));
    rstate[RS_POINTS_PLAN_X1] = 50;
    ASSERT_EQ(reinjecte_state_plan_revol(e), 12011);
    EXPECT_EQ(record(e).dou[0], 50);
    ASSERT_EQ(exec_plan(301, e), 0);
    expect_near(coords(e), {0, 0, 1, 1, 0, 0, 0, 1, 0}, {0, 0, 50}, "raised");
    EXPECT_EQ(plan_revol_modif(9254, 0), 0);
}

class SectionPlane : public RevolutionPlane {};

// Section planes on random references and at random angles: first axis the horizontal direction
// at the angle, second axis the reference's Z, origin through the reference; the reals stay as
// written, and re-executed the whole element stays.
TEST_F(SectionPlane, AxesAgainstTheSectionLine)
{
    std::mt19937 g(4673);
    std::uniform_real_distribution<double> a(-360, 360), c(-50, 50);
    for (int i = 0; i < 10; i++) {
        const Reference r = reference(g);
        const double psi = i == 0 ? 0 : i == 1 ? 90 : a(g);
        Def d;
        d.typdef = 12014;
        d.pplan = r.e;
        d.ang = {psi, 90, 0};
        d.ori = {c(g), c(g), c(g)};
        const int e = cree(d);
        const auto f = coords(e);
        const std::string quoi = "section " + std::to_string(i);
        expect_frame(f, quoi);
        const double k = M_PI / 180;
        const M3 local = {cos(psi * k), sin(psi * k), 0, 0, 0, 1, sin(psi * k), -cos(psi * k), 0};
        expect_near(f, axes(r, local), base(r, d.ori), quoi);
        const auto h = record(e);
        EXPECT_EQ(h.dou, (std::vector<double>{psi, 90, 0, psi, 90, 0})) << quoi;
        EXPECT_EQ(l_type(e), 14);
        ASSERT_EQ(exec_plan(301, e), 0);
        EXPECT_EQ(coords(e), f) << quoi;
        EXPECT_EQ(record(e).dou, h.dou) << quoi;
    }
}

// A section plane whose origin was picked follows the element; saved and read back it
// re-executes to the same element; the edit hooks change only the angle of a picked origin and
// move a typed one.
TEST_F(SectionPlane, PickedOriginSavedAndEdited)
{
    const int base = cree(Def{});
    const int q = point(1, 2, 3);
    Def d;
    d.typdef = 11014;
    d.pplan = base;
    d.ang = {30, 90, 0};
    d.ori = {1, 2, 3};
    d.p0 = q;
    const int e = cree(d);
    move(q, {4, 5, 6});
    ASSERT_EQ(exec_plan(301, e), 0);
    const auto moved = coords(e);
    EXPECT_EQ(std::vector<double>(moved.begin() + 9, moved.begin() + 12), (std::vector<double>{4, 5, 6}));
    Def t;
    t.typdef = 12014;
    t.pplan = base;
    t.ang = {-45, 90, 0};
    t.ori = {7, 8, 9};
    const int f = cree(t);

    const auto fe = coords(e), ff = coords(f);
    const auto he = record(e), hf = record(f);
    save("section.bin");
    reload("section.bin");
    for (int n : {e, f}) ASSERT_EQ(exec_plan(301, n), 0) << n;
    EXPECT_EQ(coords(e), fe);
    EXPECT_EQ(coords(f), ff);
    EXPECT_EQ(record(e).dou, he.dou);
    EXPECT_EQ(record(f).tri[0].pt[2], hf.tri[0].pt[2]);

    ASSERT_EQ(affecte_state_plan_coupe(e), 11014);
    EXPECT_EQ(istate[IS_ELEMENT_MEMO_1], q);
    EXPECT_EQ(istate[IS_ELEMENT_MEMO_2], MAXELT_gen);
    EXPECT_EQ(istate[IS_PLAN_REFERENCE], l_plan(base));
    EXPECT_EQ(rstate[RS_ANGC_PLAN], 30);
    rstate[RS_ANGC_PLAN] = 60;
    rstate[RS_POINTS_PLAN_X1] = 100;
    ASSERT_EQ(reinjecte_state_plan_coupe(e), 11014);
    auto h = record(e);
    EXPECT_EQ(h.dou[0], 60);
    EXPECT_EQ(h.dou[1], 90);
    EXPECT_EQ(h.tri[0].p0, q);
    EXPECT_EQ(h.tri[0].pt[0], he.tri[0].pt[0]);
    ASSERT_EQ(exec_plan(301, e), 0);
    expect_near(coords(e), {0.5, sqrt(3) / 2, 0, 0, 0, 1, sqrt(3) / 2, -0.5, 0}, {4, 5, 6}, "edited angle");

    ASSERT_EQ(affecte_state_plan_coupe(f), 12014);
    EXPECT_EQ((std::vector<double>{rstate[RS_POINTS_PLAN_X1], rstate[RS_POINTS_PLAN_Y1], rstate[RS_POINTS_PLAN_Z1]}), (std::vector<double>{7, 8, 9}));
    EXPECT_EQ(rstate[RS_ANGC_PLAN], -45);
    rstate[RS_POINTS_PLAN_X1] = 10, rstate[RS_POINTS_PLAN_Y1] = 11, rstate[RS_POINTS_PLAN_Z1] = 12;
    ASSERT_EQ(reinjecte_state_plan_coupe(f), 12014);
    h = record(f);
    EXPECT_EQ(h.ent[0], 12014);
    EXPECT_EQ(h.pnt, hf.pnt);
    ASSERT_EQ(exec_plan(301, f), 0);
    const auto edited = coords(f);
    EXPECT_EQ(std::vector<double>(edited.begin() + 9, edited.begin() + 12), (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(plan_coupe_modif(9250, 0), 0);
}

}  // namespace
