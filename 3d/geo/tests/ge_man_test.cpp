// The manipulation record on the real element database: initial values and copy, the types a
// manipulation accepts, the transformation of every kind against hand results and, for the axis
// rotation, against Rodrigues' formula on seeded random axes; the reference window and the
// selection tests over a table of selections.
#include "ge_man.h"
#include "ge_test.h"

#include <climits>
#include <random>

namespace {

using Mat = std::array<double, 12>;

// p'i = px M[i] + py M[3 + i] + pz M[6 + i]
getest::P3 image(const double* m, getest::P3 p)
{
    getest::P3 r{};
    for (int i = 0; i < 3; i++)
        r[i] = p[0] * m[i] + p[1] * m[3 + i] + p[2] * m[6 + i];
    return r;
}

void attendu(const double* m, const Mat& e, const char* quoi)
{
    for (int k = 0; k < 12; k++)
        EXPECT_NEAR(m[k], e[k], 1e-12) << quoi << " value " << k;
}

class ManipRecord : public getest::Base {
protected:
    void SetUp() override
    {
        getest::Base::SetUp();
        istate[IS_PLAN_ACTIF] = 0;
        bstate[BS_MODHIS] = 0;
    }
    static MANIPULATION manip(int typdef, int creat = 0)
    {
        MANIPULATION m;
        init_structure_manip(&m);
        m.typdef = typdef;
        m.creat = creat;
        return m;
    }
    static void point(TRIPLET& t, double x, double y, double z)
    {
        t.pt[0] = x, t.pt[1] = y, t.pt[2] = z;
    }
    // The transformation of m for element ind, with the kind and plane it reports.
    static int calcule(const MANIPULATION& m, double* mat, int ind = 4, int* genre = nullptr)
    {
        int g = -1, plan = -1;
        const int r = calcul_matrice_manip(ind, m, &g, &plan, mat);
        EXPECT_EQ(plan, m.nplan_ref);
        if (genre) *genre = g;
        return r;
    }
};

TEST_F(ManipRecord, InitialValues)
{
    istate[IS_PLAN_ACTIF] = 7;
    bstate[BS_MODHIS] = 1;
    MANIPULATION m;
    std::memset(&m, 0x5a, sizeof m);
    EXPECT_EQ(init_structure_manip(&m), 0);
    EXPECT_EQ(m.typdef, 0);
    EXPECT_EQ(m.creat, 0);
    EXPECT_EQ(m.bcree, 1);
    EXPECT_EQ(m.bmat, 0);
    EXPECT_EQ(m.blien, 1);
    EXPECT_EQ(m.histo, 0);
    EXPECT_EQ(m.ind, -1);
    EXPECT_EQ(m.nplan_ref, 7);
    EXPECT_EQ(m.noelt, MAXELT_gen);
    EXPECT_EQ(m.tab_mar, nullptr);
    EXPECT_EQ(m.nb_mar, 0);
    EXPECT_EQ(m.nb_fois, 1);
    EXPECT_EQ(m.imanip, 1);
    const Mat id{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    attendu(m.mat, id, "mat");
    attendu(m.matm, id, "matm");
    for (const TRIPLET& t : m.tri) {
        TRIPLET v;
        init_triplet(&v);
        EXPECT_EQ(t.p0, v.p0);
        EXPECT_EQ(t.m0, v.m0);
        EXPECT_EQ(t.p1, v.p1);
        EXPECT_EQ(t.m1, v.m1);
        for (int c = 0; c < 3; c++) EXPECT_EQ(t.pt[c], v.pt[c]);
    }
    bstate[BS_MODHIS] = 0;
    init_structure_manip(&m);
    EXPECT_EQ(m.blien, 0);
}

// The copy takes every field, and the marked elements go into the target's own array; a target
// without an array refuses a copy that has entries, and stays as it was.
TEST_F(ManipRecord, Copy)
{
    int source[3] = {12, 40, 7};
    MANIPULATION a = manip(4513, 35);
    a.bcree = 0, a.bmat = 1, a.blien = 1, a.histo = 1, a.ind = -9, a.nplan_ref = 4, a.noelt = 30;
    a.nb_fois = 5, a.imanip = 3, a.tab_mar = source, a.nb_mar = 3;
    for (int k = 0; k < 12; k++) a.mat[k] = k + 0.5, a.matm[k] = -k;
    a.tri[0].p0 = 6, a.tri[0].m0 = 2, a.tri[1].p1 = 8, a.tri[1].m1 = 1;
    point(a.tri[1], 45, 2, 3);

    int cible[3] = {};
    MANIPULATION b = manip(4001);
    b.tab_mar = cible;
    EXPECT_EQ(copie_structure_manip(&b, a), 0);
    EXPECT_EQ(b.tab_mar, cible);
    EXPECT_EQ(std::vector<int>(cible, cible + 3), std::vector<int>(source, source + 3));
    MANIPULATION sans = b;
    sans.tab_mar = a.tab_mar;
    EXPECT_EQ(std::memcmp(&sans, &a, sizeof a), 0);

    // The same array on both sides is left as it is.
    MANIPULATION c = a;
    EXPECT_EQ(copie_structure_manip(&c, a), 0);
    EXPECT_EQ(std::vector<int>(source, source + 3), (std::vector<int>{12, 40, 7}));

    MANIPULATION d = manip(4001);
    const MANIPULATION avant = d;
    EXPECT_EQ(copie_structure_manip(&d, a), -1);
    EXPECT_EQ(std::memcmp(&d, &avant, sizeof d), 0);
    // Nothing to copy: no array is needed.
    a.nb_mar = 0;
    EXPECT_EQ(copie_structure_manip(&d, a), 0);
    EXPECT_EQ(d.tab_mar, nullptr);
    EXPECT_EQ(d.typdef, 4513);
}

TEST_F(ManipRecord, ManipulableTypes)
{
    const std::vector<int> oui = {1,   2,   3,   4,   5,   6,   9,   19,  20,  25,  29,  40,   41,   63,  66,
                                  80,  100, 103, 110, 118, 125, 150, 160, 169, 200, 204, 1011, 1012, 1013};
    const std::vector<int> non = {INT_MIN, -1, 0, 7, 8, 10, 18, 30, 39, 42, 62, 64, 65, 67, 79, 81, 99,
                                  104,     109, 126, 149, 170, 199, 205, 300, 1010, 1014, INT_MAX};
    for (int t : oui) EXPECT_EQ(type_manip(t), 1) << t;
    for (int t : non) EXPECT_EQ(type_manip(t), 0) << t;
}

// Each kind against its values worked by hand, with the point methods by coordinates,
// extremity, characteristic points and intersection.
TEST_F(ManipRecord, HandResults)
{
    const int seg = element(2, {1, 1, 0, 4, 5, 0});
    const int diag = element(2, {1, 0, 0, 2, 1, 0});
    const int nul = element(2, {3, 2, 0, 3, 2, 0});
    const int x1 = element(2, {0, 0, 0, 2, 2, 0});
    const int x2 = element(2, {0, 2, 0, 2, 0, 0});
    const int axe = element(2, {2, 1, 7, 5, 1, 7});
    const int texte = element(110, {6, 6, 6, 8, 8, 8});
    const int bloc = element(200, {});
    const double r2 = std::sqrt(0.5);
    struct Case {
        const char* nom;
        int typdef, creat, imanip;
        int e0, m0, e1, m1;        // references of tri[0] (p0, m0; p1, m1 for intersections)
        int f0, fm0;               // reference of tri[1]
        getest::P3 pt0, pt1;
        Mat mat;
    } cases[] = {
        {"translation by coordinates, three times", 4001, 0, 3, 0, 0, 0, 0, 0, 0, {1, 2, 3}, {}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 6, 9}},
        {"translation along a segment, twice", 4501, 30, 2, seg, 0, 0, 0, 0, 0, {9, 9, 9}, {}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 6, 8, 0}},
        {"translation from an end to an end", 4001, 22, 1, seg, 1, 0, 0, diag, 2, {}, {}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0}},
        {"symmetry about a line at 45 degrees", 4002, 30, 1, -diag, 0, 0, 0, 0, 0, {}, {}, {0, 1, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0}},
        {"symmetry about a line of no length", 4502, 30, 1, nul, 0, 0, 0, 0, 0, {}, {}, {1, 0, 0, 0, -1, 0, 0, 0, 1, -3, -2, 0}},
        {"rotation of 90 degrees rising by 5", 4003, 0, 1, 0, 0, 0, 0, 0, 0, {0, 0, 0}, {90, 5, 0}, {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 5}},
        {"rotation of 30 degrees, twice", 4503, 0, 2, 0, 0, 0, 0, 0, 0, {2, 3, 4}, {30, 0, 0}, {0.5, std::sqrt(0.75), 0, -std::sqrt(0.75), 0.5, 0, 0, 0, 1, 2, 3, 0}},
        {"rotation about the end of a segment", 4003, 20, 1, seg, 2, 0, 0, diag, 1, {}, {180, -1, 0}, {-1, 0, 0, 0, -1, 0, 0, 0, 1, 4, 5, -1}},
        {"rotation about an intersection", 4503, 50, 1, x1, 0, x2, 0, 0, 0, {}, {-90, 0, 0}, {0, -1, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0}},
        {"shift and scaling of X, three times", 4004, 0, 3, 0, 0, 0, 0, 0, 0, {1, -2, 3}, {2, 0, 0}, {8, 0, 0, 0, 1, 0, 0, 0, 1, 1, -2, 3}},
        {"symmetry about the plane", 4512, 0, 1, 0, 0, 0, 0, 0, 0, {5, 5, 5}, {}, {1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0}},
        {"rotation of 90 degrees about +X", 4013, 30, 1, axe, 0, 0, 0, 0, 0, {}, {90, 0, 0}, {1, 0, 0, 0, 0, 1, 0, -1, 0, 2, 1, 7}},
        {"rotation of 45 degrees about +X", 4013, 30, 1, axe, 0, 0, 0, 0, 0, {}, {45, 0, 0}, {1, 0, 0, 0, r2, r2, 0, -r2, r2, 2, 1, 7}},
        {"scaling by three factors, twice", 4014, 0, 2, 0, 0, 0, 0, 0, 0, {1, 2, 3}, {2, 3, 1}, {4, 0, 0, 0, 9, 0, 0, 0, 1, 1, 2, 3}},
        {"rotation about a text's points: none, the origin", 4503, 30, 1, texte, 0, 0, 0, 0, 0, {5, 5, 5}, {90, 2, 0}, {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 2}},
        {"translation along an unread block edge: none", 4001, 30, 1, bloc, 3, 0, 0, 0, 0, {5, 5, 5}, {}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {"scaling about a segment's start", 4514, 30, 1, seg, 0, 0, 0, 0, 0, {}, {0.5, 2, -1}, {0.5, 0, 0, 0, 2, 0, 0, 0, -1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        MANIPULATION m = manip(c.typdef, c.creat);
        m.imanip = c.imanip;
        m.tri[0].p0 = c.e0, m.tri[0].m0 = c.m0, m.tri[0].p1 = c.e1, m.tri[0].m1 = c.m1;
        m.tri[1].p0 = c.f0, m.tri[1].m0 = c.fm0;
        point(m.tri[0], c.pt0[0], c.pt0[1], c.pt0[2]);
        point(m.tri[1], c.pt1[0], c.pt1[1], c.pt1[2]);
        const MANIPULATION avant = m;
        double mat[12];
        std::fill(mat, mat + 12, 99.0);
        int genre = -1;
        EXPECT_EQ(calcule(m, mat, seg, &genre), 0) << c.nom;
        EXPECT_EQ(genre, c.typdef < 4501 ? c.typdef - 4000 : c.typdef - 4500) << c.nom;
        attendu(mat, c.mat, c.nom);
        EXPECT_EQ(std::memcmp(&m, &avant, sizeof m), 0) << c.nom;
    }
}

// What the points become, as the application of each kind says.
TEST_F(ManipRecord, PointsMapped)
{
    double mat[12];
    MANIPULATION r = manip(4003);
    point(r.tri[1], 90, 5, 0);
    ASSERT_EQ(calcule(r, mat), 0);
    const getest::P3 p = image(mat, {1, 0, 0});
    EXPECT_NEAR(p[0], 0, 1e-12);
    EXPECT_NEAR(p[1], 1, 1e-12);
    EXPECT_NEAR(p[2] + mat[11], 5, 1e-12);

    // Symmetry: M(p + v) - v keeps the points of the line and mirrors the others.
    const int diag = element(2, {1, 0, 0, 2, 1, 0});
    MANIPULATION s = manip(4002, 30);
    s.tri[0].p0 = diag;
    ASSERT_EQ(calcule(s, mat), 0);
    const double* v = mat + 9;
    auto sym = [&](getest::P3 q) {
        const getest::P3 w = image(mat, {q[0] + v[0], q[1] + v[1], q[2] + v[2]});
        return getest::P3{w[0] - v[0], w[1] - v[1], w[2] - v[2]};
    };
    for (const auto& [q, e] : std::vector<std::pair<getest::P3, getest::P3>>{
             {{3, 2, 0}, {3, 2, 0}}, {{0, 1, 4}, {2, -1, 4}}, {{1, 1, 0}, {2, 0, 0}}}) {
        const getest::P3 w = sym(q);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(w[k], e[k], 1e-12);
    }

    // An axis along -Z turns counter-clockwise seen from +Z, as one along +Z does.
    for (double z : {-3.0, 3.0}) {
        const double a[6] = {1, 1, 0, 1, 1, z};
        double m[9];
        ASSERT_EQ(matrice_rotat_axe(a, piC / 2, m), 0);
        const Mat rz{0, 1, 0, -1, 0, 0, 0, 0, 1};
        for (int k = 0; k < 9; k++) EXPECT_NEAR(m[k], rz[k], 1e-12) << z;
    }
}

// The axis rotation against Rodrigues' formula on seeded random axes and angles.
TEST_F(ManipRecord, AxisRotationAgainstRodrigues)
{
    std::mt19937 rng(46);
    std::uniform_real_distribution<double> u(-10, 10), a(-7, 7);
    for (int n = 0; n < 500; n++) {
        double axe[6];
        for (double& c : axe) c = u(rng);
        if (n % 50 == 0) axe[3] = axe[0] + 1e-3, axe[4] = axe[1];  // nearly vertical
        const double t = a(rng);
        double m[9];
        ASSERT_EQ(matrice_rotat_axe(axe, t, m), 0) << n;
        double k[3] = {axe[3] - axe[0], axe[4] - axe[1], axe[5] - axe[2]};
        const double l = std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
        for (double& c : k) c /= l;
        for (int j = 0; j < 3; j++) {
            double e[3] = {0, 0, 0};
            e[j] = 1;
            const double kxe[3] = {k[1] * e[2] - k[2] * e[1], k[2] * e[0] - k[0] * e[2], k[0] * e[1] - k[1] * e[0]};
            for (int i = 0; i < 3; i++) {
                const double r = e[i] * std::cos(t) + kxe[i] * std::sin(t) + k[i] * k[j] * (1 - std::cos(t));
                EXPECT_NEAR(m[3 * j + i], r, 1e-9) << n << " axis " << j << " coordinate " << i;
            }
        }
    }
    // An axis of no length turns about Z.
    const double p[6] = {2, 2, 2, 2, 2, 2};
    double m[9];
    EXPECT_EQ(matrice_rotat_axe(p, piC, m), 0);
    const Mat rz{-1, 0, 0, 0, -1, 0, 0, 0, 1};
    for (int k = 0; k < 9; k++) EXPECT_NEAR(m[k], rz[k], 1e-12);
}

// The plane transfers and the altitude give the element the reference plane and move nothing;
// the altitude of a vertical line leaves a point, of any other element keeps its type. The
// given transformation is copied whole.
TEST_F(ManipRecord, PlanesAltitudeAndGiven)
{
    struct Case {
        int typdef, type;
        std::vector<double> p;
        int type_apres;
    } cases[] = {
        {4005, 2, {0, 0, 0, 0, 0, 5}, 2},          {4517, 2, {0, 0, 0, 0, 0, 5}, 2},
        {4016, 2, {1, 1, 0, 1, 1, 5}, 1},          {4516, 5, {1, 1, 0, 1, 1 + 1e-9, -2}, 1},
        {4016, 2, {1, 1, 0, 1, 1.001, 5}, 2},      {4016, 3, {1, 0, 0, 1, 0, 0, 0, 0, 0}, 3},
        {4016, 1, {3, 3, 3}, 1},
    };
    for (const auto& c : cases) {
        const int e = element(c.type, c.p, 0);
        MANIPULATION m = manip(c.typdef);
        m.nplan_ref = 3;
        point(m.tri[0], 12.5, 1, 1);
        double mat[12];
        ASSERT_EQ(calcule(m, mat, e), 0) << c.typdef;
        const double x = (c.typdef % 500) == 16 ? 12.5 : 0;
        attendu(mat, {1, 0, 0, 0, 1, 0, 0, 0, 1, x, 0, 0}, "transfer or altitude");
        EXPECT_EQ(l_plan(e), 3);
        EXPECT_EQ(l_type(e), c.type_apres) << c.typdef << " " << c.type;
        EXPECT_EQ(stored(e), c.p);
    }
    MANIPULATION m = manip(4020);
    for (int k = 0; k < 12; k++) m.mat[k] = 1.0 / (k + 1);
    double mat[12];
    ASSERT_EQ(calcule(m, mat), 0);
    for (int k = 0; k < 12; k++) EXPECT_EQ(mat[k], m.mat[k]);
}

// Invalid kinds give 262 with the identity; a point that cannot be computed gives its code,
// for the first and for the second point.
TEST_F(ManipRecord, Refusals)
{
    const int seg = element(2, {0, 0, 0, 1, 0, 0});
    const int par = element(2, {0, 1, 0, 1, 1, 0});
    const int texte = element(110, {0, 0, 0, 1, 0, 0});
    for (int typdef : {4500, 4000, 0, 4006, 4021, 4506, 4515, 4518, 5020, -1}) {
        MANIPULATION m = manip(typdef);
        double mat[12];
        std::fill(mat, mat + 12, 99.0);
        int genre = 0;
        EXPECT_EQ(calcule(m, mat, seg, &genre), MAN_TYPE_INVALIDE) << typdef;
        EXPECT_EQ(genre, typdef < 4501 ? typdef - 4000 : typdef - 4500);
        attendu(mat, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "invalid kind");
        EXPECT_EQ(l_plan(seg), 0);
    }
    struct Case {
        int creat, e0, m0, e1, f0, fm0, code;
    } cases[] = {
        {20, texte, 1, 0, 0, 0, 71},     // no extremities
        {20, seg, 7, 0, 0, 0, 71},       // no such extremity
        {50, seg, 0, par, 0, 0, 66},     // parallel lines
        {22, seg, 1, 0, texte, 1, 71},   // the second point
        {25, seg, 1, 0, seg, 0, 66},     // the second point: an element with itself
    };
    for (const auto& c : cases) {
        MANIPULATION m = manip(4003, c.creat);
        m.tri[0].p0 = c.e0, m.tri[0].m0 = c.m0, m.tri[0].p1 = c.e1;
        m.tri[1].p0 = c.f0, m.tri[1].m0 = c.fm0, m.tri[1].p1 = c.f0;
        double mat[12];
        EXPECT_EQ(calcule(m, mat), c.code) << c.creat << " " << c.e0;
    }
}

// The reference window keeps any value.
TEST(ManipWindow, KeepsAnyValue)
{
    const int avant = recup_fenetre_ref();
    for (int f : {1, -5, 0, 7, INT_MIN, INT_MAX}) {
        EXPECT_EQ(affecte_fenetre_ref(f), 0);
        EXPECT_EQ(recup_fenetre_ref(), f);
    }
    affecte_fenetre_ref(avant);
}

class ManipSelection : public getest::Base {};

// Each selection: elements 4 to 9 with their flags, then what each test answers.
TEST_F(ManipSelection, Table)
{
    enum { M = 1, SUP = 2, ABSENT = 4, CACHE = 8 };
    struct Case {
        const char* nom;
        std::vector<int> drapeaux;  // elements 4, 5, ...
        bool fixes;                 // elements 0 to 3 marked too
        int r, last, rv, lastv;
    } cases[] = {
        {"nothing marked", {0, 0, 0}, false, 118, 3, 118, 3},
        {"only the piece's own elements", {0, 0}, true, 118, 3, 118, 3},
        {"one element", {0, M, 0}, false, 0, 5, 0, 5},
        {"the first and the last", {M, 0, 0, M}, true, 0, 7, 0, 7},
        {"the highest is hidden", {0, M, 0, M | CACHE}, false, 0, 5, 0, 5},
        {"the highest no longer exists", {M, 0, M | ABSENT}, false, 0, 4, 0, 4},
        {"the highest is deleted", {0, M, 0, M | SUP}, false, 0, 7, 0, 5},
        {"only deleted ones", {M | SUP, M | SUP, 0}, false, 0, 5, 118, 3},
        {"deleted and hidden", {M | SUP | CACHE}, false, 118, 3, 118, 3},
        {"hidden, absent and unmarked", {M | CACHE, M | ABSENT, SUP, CACHE}, false, 118, 3, 118, 3},
    };
    for (const auto& c : cases) {
        desalloue_glo_elt();
        ASSERT_NE(alloue_glo_elt(), 0);
        for (int n = 0; n < 4; n++) {
            ASSERT_EQ(aj_bdd_elt(), n);
            if (c.fixes) e_manip(n);
        }
        for (int d : c.drapeaux) {
            const int n = element(2, {0, 0, 0, 1, 1, 0});
            e_exis(n), e_visu(n);
            if (d & M) e_manip(n);
            if (d & ABSENT) a_exis(n);
            if (d & CACHE) a_visu(n);
            if (d & SUP) sup_bdd_elt(n);
        }
        istate[IS_PLAN_ACTIF] = 6;
        for (int valide : {0, 1}) {
            int fen = -7, last = -7, plan = -7;
            const int r = valide ? test_manip_valid(&fen, &last, &plan) : test_manip(&fen, &last, &plan);
            EXPECT_EQ(r, valide ? c.rv : c.r) << c.nom << " valid " << valide;
            EXPECT_EQ(last, valide ? c.lastv : c.last) << c.nom << " valid " << valide;
            EXPECT_EQ(fen, 0);
            EXPECT_EQ(plan, 6);
            int f2 = 0, l2 = 0, p2 = 0;
            EXPECT_EQ(test_manip_general(valide, &f2, &l2, &p2), r);
            EXPECT_EQ(l2, last);
        }
    }
}

}  // namespace
