// Tests of the work planes, of the projections between them and of the usage of the shown elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bd_cpy.h"
#include "bd_gen.h"
#include "bd_grp.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_par.h"
#include "bd_pla.h"
#include "zvtest.h"

namespace {

const double IDENT[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const double ZERO3[3] = {0, 0, 0};

// A frame as a plane element stores it: axes as rows, origin, two coefficients.
struct Frame {
    double mat[9];
    double ori[3];
    double coe0 = 1.0;
    double coe1 = 1.0;
};

Frame identity_frame()
{
    Frame f;
    std::memcpy(f.mat, IDENT, sizeof f.mat);
    std::memcpy(f.ori, ZERO3, sizeof f.ori);
    return f;
}

// Base coordinates of a point given in frame f: p x mat + ori.
void to_base(const Frame& f, const double* p, double* q)
{
    for (int j = 0; j < 3; j++)
        q[j] = p[0] * f.mat[j] + p[1] * f.mat[3 + j] + p[2] * f.mat[6 + j] + f.ori[j];
}

// Frame coordinates of a base point, for an orthonormal frame: (q - ori) . each axis.
void from_base(const Frame& f, const double* q, double* p)
{
    double d[3] = {q[0] - f.ori[0], q[1] - f.ori[1], q[2] - f.ori[2]};
    for (int i = 0; i < 3; i++)
        p[i] = d[0] * f.mat[3 * i] + d[1] * f.mat[3 * i + 1] + d[2] * f.mat[3 * i + 2];
}

// Random orthonormal frame of either handedness, by Gram-Schmidt on random rows.
Frame random_frame(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_real_distribution<double> far(-500.0, 500.0);
    Frame f;
    double* r = f.mat;
    for (;;) {
        for (int i = 0; i < 9; i++) r[i] = u(rng);
        bool ok = true;
        for (int i = 0; i < 3 && ok; i++) {
            double* a = r + 3 * i;
            for (int k = 0; k < i; k++) {
                const double* b = r + 3 * k;
                double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
                for (int j = 0; j < 3; j++) a[j] -= d * b[j];
            }
            double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
            if (l < 1e-3) ok = false;
            else
                for (int j = 0; j < 3; j++) a[j] /= l;
        }
        if (ok) break;
    }
    for (double& o : f.ori) o = far(rng);
    return f;
}

// Adds a plane element of the given type and number, followed by its origin and its three
// axes, as the plane commands do; `ncoef` values of mat, ori, coe0, coe1 are stored.
int add_plane(const char* name, int type, int num, const Frame& f, int ncoef = 14)
{
    int e = aj_bdd_elt();
    EXPECT_GT(e, 0);
    e_type(type, e);
    e_snom(name, e);
    e_plan(num, e);
    std::vector<double> v(f.mat, f.mat + 9);
    v.insert(v.end(), f.ori, f.ori + 3);
    v.push_back(f.coe0);
    v.push_back(f.coe1);
    while (static_cast<int>(v.size()) < ncoef) v.push_back(99.0);
    e_tabfca(1, ncoef, v.data(), e);
    for (int k = 0; k < 4; k++) {
        int a = aj_bdd_elt();
        EXPECT_GT(a, 0);
        e_type(k == 0 ? 1 : 5, a);
        e_plan(num, a);
    }
    return e;
}

class PlanesDb : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ouvre_alloue_bdd(dir_.path().c_str()), 0); }
    void TearDown() override { ferme_desalloue_bdd(); }

    // The frame of plane p as the table reports it.
    static Frame frame_of(int p, int* kind = nullptr, int* position = nullptr)
    {
        Frame f;
        int k = 0, pos = 0;
        caracs_plan_ref(-1, p, &pos, &k, f.mat, f.ori, &f.coe0, &f.coe1);
        if (kind) *kind = k;
        if (position) *position = pos;
        return f;
    }

    static std::string plane_name(int p)
    {
        char nom[256];
        EXPECT_EQ(det_nom_plan(p, nom), 1);
        return nom;
    }

    zvtest::TempDir dir_;
};

void expect_near3(const double* a, const double* b, double tol, const char* what)
{
    for (int i = 0; i < 3; i++) EXPECT_NEAR(a[i], b[i], tol) << what << " component " << i;
}

// ---------------------------------------------------------------- the opening's plane

TEST_F(PlanesDb, OpeningCreatesReferencePlane)
{
    EXPECT_EQ(lit_max_pla(), 1);
    EXPECT_EQ(plane_name(1), "REFERENCE");
    EXPECT_EQ(lire_pos_pla(1), 7);
    EXPECT_EQ(lire_pos_ori(1), 8);
    EXPECT_EQ(nom_plan("REFERENCE", 0), 1);

    int kind = 0, pos = 0;
    Frame f = frame_of(1, &kind, &pos);
    for (int i = 0; i < 9; i++) EXPECT_EQ(f.mat[i], IDENT[i]);
    expect_near3(f.ori, ZERO3, 0.0, "origin");
    EXPECT_EQ(kind, 10);
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(f.coe0, 1.0);
    EXPECT_EQ(f.coe1, 1.0);

    struct Row {
        int e;
        const char* name;
        int type, colour, trait, plane, npts;
        double pts[6];
    };
    const Row rows[] = {
        {4, "REFERENCE P1", 1, 2, 0, 0, 1, {0, 0, 0}},
        {5, "REFERENCE P2", 1, 2, 0, 0, 1, {1, 0, 0}},
        {6, "REFERENCE P3", 1, 2, 0, 0, 1, {0, 1, 0}},
        {8, "REFERENCE ORIGIN", 1, 2, 0, 1, 1, {0, 0, 0}},
        {9, "REFERENCE OX AXIS ", 5, 2, 1, 1, 2, {0, 0, 0, 1, 0, 0}},
        {10, "REFERENCE OY AXIS ", 5, 2, 1, 1, 2, {0, 0, 0, 0, 1, 0}},
        {11, "REFERENCE OZ AXIS ", 5, 2, 1, 1, 2, {0, 0, 0, 0, 0, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        char nom[256];
        l_snom(nom, r.e);
        EXPECT_STREQ(nom, r.name);
        EXPECT_EQ(l_type(r.e), r.type);
        EXPECT_EQ(l_color(r.e), r.colour);
        EXPECT_EQ(l_trait(r.e), r.trait);
        EXPECT_EQ(l_plan(r.e), r.plane);
        double pts[6] = {};
        int32_t n = 2;
        l_tabfca(3, &n, pts, r.e);
        ASSERT_EQ(n, r.npts);
        for (int i = 0; i < 3 * n; i++) EXPECT_EQ(pts[i], r.pts[i]);
        EXPECT_EQ(tes_his(r.e), r.e <= 6 ? 1 : 0);
    }

    // The plane element itself: type 10 on plane 1, 14 values, built from P1, P1, P2, P3.
    EXPECT_EQ(l_type(7), 10);
    EXPECT_EQ(l_plan(7), 1);
    int32_t n = 0;
    double* v = nullptr;
    ASSERT_EQ(l_adrfca(1, &n, &v, 7), 1);
    ASSERT_EQ(n, 14);
    const double expect_v[14] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1};
    for (int i = 0; i < 14; i++) EXPECT_EQ(v[i], expect_v[i]);
    int code = 0;
    l_ent_his(0, &code, 7);
    EXPECT_EQ(code, 14110);
    EXPECT_EQ(tes_tri_his(7), 4);
    const int refs[4] = {4, 4, 5, 6};
    for (int i = 0; i < 4; i++) {
        TRIPLET t;
        l_tri_his(i, &t, 7);
        EXPECT_EQ(t.p0, refs[i]) << i;
    }
    int base = -1;
    l_pnt_his(0, &base, 7);
    EXPECT_EQ(base, 0);

    // The points' construction records give their own points.
    for (int e = 4; e <= 6; e++) {
        int ents[3] = {};
        for (int i = 0; i < 3; i++) l_ent_his(i, &ents[i], e);
        EXPECT_EQ(ents[0], 1000);
        EXPECT_EQ(ents[1], 202);
        EXPECT_EQ(ents[2], 1);
        TRIPLET t;
        l_tri_his(0, &t, e);
        EXPECT_EQ(t.pt[0], e == 5 ? 1.0 : 0.0);
        EXPECT_EQ(t.pt[1], e == 6 ? 1.0 : 0.0);
    }
}

TEST_F(PlanesDb, AxisTest)
{
    struct Case {
        int e, p, want;
    };
    const Case cases[] = {
        {0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 0, -1}, {2, -5, 3},
        {6, 1, -1}, {7, 1, 0}, {8, 1, 1}, {9, 1, 2}, {10, 1, 3}, {11, 1, 4}, {12, 1, -1},
        // Planes that no element fills own no element, the base axes least of all.
        {2, 5, -1}, {0, MAXPLA_gen, -1}, {3, MAXPLA_gen + 4, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(test_axe_plan(c.e, c.p), c.want) << c.e << " on " << c.p;
}

// ---------------------------------------------------------------- readers out of range

TEST_F(PlanesDb, ReadersOutsideTheTable)
{
    const int m = MAXPLA_gen;
    for (int p : {0, -1, -3, m + 1, 1000}) {
        SCOPED_TRACE(p);
        double c0 = 7, c1 = 7;
        EXPECT_EQ(lire_coe_pla(p, &c0, &c1), 0);
        EXPECT_EQ(c0, 1.0);
        EXPECT_EQ(c1, 1.0);
        EXPECT_EQ(lire_pos_pla(p), 0);
        EXPECT_EQ(lire_pos_ori(p), 0);
        EXPECT_EQ(plane_name(p), "ORIGINAL");
        int plane = 9, kind = 9;
        EXPECT_EQ(plan_specifique(p, &plane, &kind), 0);
        EXPECT_EQ(plane, 0);
        EXPECT_EQ(kind, 0);
        plane = 9;
        EXPECT_EQ(reference_vue(1, p, &plane), 0);
        EXPECT_EQ(plane, 0);
    }

    // Neither the fictive plane nor an unfilled one has elements.
    EXPECT_EQ(lire_pos_pla(m), 0);
    EXPECT_EQ(lire_pos_ori(m), 0);
    EXPECT_EQ(lire_pos_pla(5), 0);
    EXPECT_EQ(lire_pos_ori(5), 0);

    EXPECT_EQ(plane_name(m), "PLAN FICTIF");
    int plane = 0, kind = 0;
    EXPECT_EQ(plan_specifique(m, &plane, &kind), 0);
    EXPECT_EQ(plane, m);
    EXPECT_EQ(kind, 15);
    EXPECT_EQ(reference_vue(0, m, &plane), 1);
    EXPECT_EQ(plane, m);
    EXPECT_EQ(plan_usinage(0, m, &plane), 1);
}

TEST_F(PlanesDb, FrameOfBaseFictiveAndElementPlanes)
{
    int kind = 0, pos = -1;
    Frame f = frame_of(0, &kind, &pos);
    for (int i = 0; i < 9; i++) EXPECT_EQ(f.mat[i], IDENT[i]);
    EXPECT_EQ(kind, 10);
    EXPECT_EQ(pos, 0);

    frame_of(MAXPLA_gen, &kind, &pos);
    EXPECT_EQ(kind, 15);

    // A negative plane with an element reads the element's plane.
    std::mt19937 rng(7);
    Frame g = random_frame(rng);
    int pe = add_plane("OTHER", 11, 2, g);
    maj_pla();
    Frame r;
    ASSERT_EQ(caracs_plan_ref(pe + 1, -1, &pos, &kind, r.mat, r.ori, &r.coe0, &r.coe1), 0);
    EXPECT_EQ(kind, 11);
    EXPECT_EQ(pos, pe + 1);
    for (int i = 0; i < 9; i++) EXPECT_EQ(r.mat[i], g.mat[i]);
    expect_near3(r.ori, g.ori, 0.0, "origin");

    // A number beyond the table keeps the base frame.
    Frame b = frame_of(MAXPLA_gen + 3, &kind, &pos);
    for (int i = 0; i < 9; i++) EXPECT_EQ(b.mat[i], IDENT[i]);
}

// ---------------------------------------------------------------- names and views

TEST_F(PlanesDb, FindPlaneByName)
{
    std::mt19937 rng(3);
    add_plane("SIDE", 11, 2, random_frame(rng));
    add_plane("ORIGINAL", 11, 3, random_frame(rng));
    add_plane("PLAN FICTIF", 14, 4, random_frame(rng));
    maj_pla();

    struct Case {
        const char* name;
        int t, want;
    };
    const Case cases[] = {
        {"ORIGINAL", 0, 0},
        {"ORIGINAL", 10, 0},
        {"ORIGINAL", 11, 3},       // searched among type 11 elements
        {"PLAN FICTIF", 15, MAXPLA_gen},
        {"PLAN FICTIF", 0, 4},     // searched: an element bears the name
        {"PLAN FICTIF", 11, -1},
        {"SIDE", 0, 2},
        {"SIDE", 11, 2},
        {"SIDE", 12, -1},
        {"side", 0, -1},           // case counts
        {"SIDE ", 0, -1},          // blanks count
        {"REFERENCE P1", 1, 0},    // any type given: the point's plane
        {"NOWHERE", 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(nom_plan(c.name, c.t), c.want) << c.name << " / " << c.t;
}

TEST_F(PlanesDb, DeletedPlaneIsNotFoundByName)
{
    std::mt19937 rng(5);
    int e = add_plane("GONE", 11, 2, random_frame(rng));
    maj_pla();
    EXPECT_EQ(nom_plan("GONE", 0), 2);
    sup_bdd_elt(e);
    EXPECT_EQ(nom_plan("GONE", 0), -1);
}

TEST_F(PlanesDb, ViewPlanesAndSpecialPlanes)
{
    std::mt19937 rng(11);
    int ordinary = 2, axo = 3, front = 4;
    add_plane("ORDINARY", 10, ordinary, random_frame(rng));
    struct View {
        int num, code;
    };
    for (View v : {View{axo, 12913}, View{front, 12113}}) {
        int e = add_plane("VIEW", 13, v.num, random_frame(rng));
        ASSERT_EQ(cre_his(e), 1);
        all_ent_his(1, e);
        e_ent_his(0, v.code, e);
        all_pnt_his(1, e);
        e_pnt_his(0, 7, e);  // made from the reference plane's element (plane 1)
    }
    maj_pla();

    int plane = 0, kind = 0;
    EXPECT_EQ(plan_specifique(ordinary, &plane, &kind), 0);
    EXPECT_EQ(plane, ordinary);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(plan_specifique(axo, &plane, &kind), 1);
    EXPECT_EQ(plane, 1);
    EXPECT_EQ(kind, 9);
    EXPECT_EQ(plan_specifique(front, &plane, &kind), 1);
    EXPECT_EQ(kind, 1);

    struct Case {
        int flag, p, want_plane, want;
    };
    const Case cases[] = {
        {1, axo, 1, 1},
        {0, axo, axo, 0},
        {1, front, front, 0},  // only axonometric and isometric views resolve
        {1, ordinary, ordinary, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reference_vue(c.flag, c.p, &plane), c.want) << c.p;
        EXPECT_EQ(plane, c.want_plane) << c.p;
        EXPECT_EQ(plan_usinage(c.flag, c.p, &plane), c.want) << c.p;
        EXPECT_EQ(plane, c.want_plane) << c.p;
    }
}

// ---------------------------------------------------------------- rebuilding the table

TEST_F(PlanesDb, RebuildFromPlaneElements)
{
    std::mt19937 rng(13);
    Frame a = random_frame(rng), b = random_frame(rng);
    a.coe0 = 2.5;
    a.coe1 = 4.0;
    b.coe0 = 5.0;  // not stored: only 12 values are written
    b.coe1 = 6.0;
    int ea = add_plane("A", 11, 2, a);
    int eb = add_plane("B", 14, 3, b, 12);  // no coefficients stored
    maj_pla();
    EXPECT_EQ(lit_max_pla(), 3);

    int kind = 0, pos = 0;
    Frame ra = frame_of(2, &kind, &pos);
    EXPECT_EQ(kind, 11);
    EXPECT_EQ(pos, ea + 1);
    for (int i = 0; i < 9; i++) EXPECT_EQ(ra.mat[i], a.mat[i]);
    expect_near3(ra.ori, a.ori, 0.0, "A origin");
    double c0 = 0, c1 = 0;
    EXPECT_EQ(lire_coe_pla(2, &c0, &c1), 1);
    EXPECT_EQ(c0, 2.5);
    EXPECT_EQ(c1, 4.0);
    EXPECT_EQ(lire_coe_pla(3, &c0, &c1), 1);
    EXPECT_EQ(c0, 1.0);
    EXPECT_EQ(c1, 1.0);
    EXPECT_EQ(lire_pos_pla(3), eb);
    EXPECT_EQ(plane_name(3), "B");

    // Deleting a plane element and rebuilding resets its record.
    sup_bdd_elt(ea);
    maj_pla();
    EXPECT_EQ(lit_max_pla(), 2);
    EXPECT_EQ(plane_name(2), "ORIGINAL");
    EXPECT_EQ(lire_pos_pla(2), 0);
    int plane = 0;
    EXPECT_EQ(plan_specifique(2, &plane, &kind), 1);
    EXPECT_EQ(kind, 10);
    EXPECT_EQ(plane_name(3), "B");

    // Recovering it brings the record back.
    recup_bdd_elt(ea);
    maj_pla();
    EXPECT_EQ(lit_max_pla(), 3);
    EXPECT_EQ(plane_name(2), "A");
}

TEST_F(PlanesDb, RebuildIgnoresExtraValuesAndForeignNumbers)
{
    std::mt19937 rng(17);
    Frame a = random_frame(rng);
    add_plane("LONG", 10, 2, a, 20);  // values past the 14th are ignored
    Frame f = random_frame(rng);
    add_plane("BEYOND", 10, MAXPLA_gen + 5, f);
    add_plane("ON FICTIVE", 10, MAXPLA_gen, f);
    add_plane("ON BASE", 10, 0, f);
    maj_pla();

    // Every plane element is counted, even those that have no record.
    EXPECT_EQ(lit_max_pla(), 5);
    double c0 = 0, c1 = 0;
    lire_coe_pla(2, &c0, &c1);
    EXPECT_EQ(c0, 1.0);
    EXPECT_EQ(c1, 1.0);

    // The fictive plane and the base stay what they are.
    int kind = 0, pos = 0;
    Frame fic = frame_of(MAXPLA_gen, &kind, &pos);
    EXPECT_EQ(kind, 15);
    for (int i = 0; i < 9; i++) EXPECT_EQ(fic.mat[i], IDENT[i]);
    EXPECT_EQ(plane_name(MAXPLA_gen), "PLAN FICTIF");
    int plane = 0;
    EXPECT_EQ(plan_specifique(MAXPLA_gen, &plane, &kind), 0);
    EXPECT_EQ(kind, 15);
    Frame base = frame_of(0, &kind, &pos);
    for (int i = 0; i < 9; i++) EXPECT_EQ(base.mat[i], IDENT[i]);
}

TEST_F(PlanesDb, TableIsPerSlot)
{
    ASSERT_EQ(ouvre_bdd_annexe(3), 0);
    ASSERT_EQ(indice_passerelle_bdd(), 3);
    EXPECT_EQ(lit_max_pla(), 1);
    EXPECT_EQ(plane_name(1), "REFERENCE");
    std::mt19937 rng(47);
    add_plane("ANNEX", 11, 2, random_frame(rng));
    maj_pla();
    EXPECT_EQ(lit_max_pla(), 2);
    EXPECT_EQ(nom_plan("ANNEX", 0), 2);

    ASSERT_EQ(passerelle_seule_bdd(0), 0);
    EXPECT_EQ(lit_max_pla(), 1);
    EXPECT_EQ(plane_name(2), "ORIGINAL");
    EXPECT_EQ(nom_plan("ANNEX", 0), -1);
    EXPECT_EQ(ferme_bdd_annexe(3), 1);
}

TEST_F(PlanesDb, TableAllocation)
{
    // A table too large for the allocator is refused and the slot keeps its table.
    ENRPLA** before = adpla_gen;
    int32_t keep = MAXPLA_gen;
    MAXPLA_gen = 1000000;
    EXPECT_EQ(alloue_tab_pla(), 0);
    MAXPLA_gen = keep;
    EXPECT_EQ(adpla_gen, before);
    EXPECT_EQ(plane_name(1), "REFERENCE");

    // Without a table every reader answers as for a plane outside it.
    desalloue_tab_pla();
    EXPECT_EQ(adpla_gen, nullptr);
    EXPECT_EQ(lit_max_pla(), 0);
    EXPECT_EQ(lire_pos_pla(1), 0);
    EXPECT_EQ(plane_name(1), "ORIGINAL");
    EXPECT_EQ(test_axe_plan(7, 1), -1);
    double c0 = 0, c1 = 0;
    EXPECT_EQ(lire_coe_pla(1, &c0, &c1), 0);
    int plane = 5, kind = 5;
    EXPECT_EQ(plan_specifique(1, &plane, &kind), 0);
    maj_pla();
    EXPECT_EQ(lit_max_pla(), 1);  // counted, nowhere to write

    // A fresh table starts reset, before any rebuild.
    ASSERT_EQ(alloue_tab_pla(), 1);
    EXPECT_EQ(lit_max_pla(), 0);
    EXPECT_EQ(plane_name(1), "ORIGINAL");
    EXPECT_EQ(plane_name(MAXPLA_gen), "PLAN FICTIF");
    int pos = 0;
    frame_of(MAXPLA_gen, &kind, &pos);
    EXPECT_EQ(kind, 15);
    maj_pla();
    EXPECT_EQ(plane_name(1), "REFERENCE");
}

// ---------------------------------------------------------------- numbering new planes

TEST_F(PlanesDb, NewPlaneNeverTakesAnExistingNumber)
{
    std::mt19937 rng(19);
    int e2 = add_plane("TWO", 11, 2, random_frame(rng));
    add_plane("THREE", 11, 3, random_frame(rng));
    maj_pla();
    sup_bdd_elt(e2);
    maj_pla();
    ASSERT_EQ(lit_max_pla(), 2);  // so lit_max_pla() + 1 would be plane 3's number

    int n = cree_planreference();
    EXPECT_EQ(n, 4);
    EXPECT_EQ(plane_name(3), "THREE");
    EXPECT_EQ(plane_name(4), "REFERENCE");
    EXPECT_EQ(nom_plan("THREE", 0), 3);
    // Plane 2's element may come back: its number stays its own.
    recup_bdd_elt(e2);
    maj_pla();
    EXPECT_EQ(plane_name(2), "TWO");
}

TEST_F(PlanesDb, NewPlaneNeverTakesTheFictiveNumber)
{
    std::mt19937 rng(23);
    const int m = MAXPLA_gen;
    int e5 = 0;
    for (int p = 2; p < m; p++) {
        int e = add_plane("P", 11, p, random_frame(rng));
        if (p == 5) e5 = e;
    }
    maj_pla();
    ASSERT_EQ(lit_max_pla(), m - 1);

    // Every real number is held: nothing is added.
    EXPECT_EQ(num_plan_libre(), 0);
    int last = dernier_elt();
    EXPECT_EQ(cree_planreference(), 0);
    EXPECT_EQ(dernier_elt(), last);
    int kind = 0;
    frame_of(m, &kind);
    EXPECT_EQ(kind, 15);

    // Once plane 5 is deleted, its number is the only one left below the fictive plane.
    sup_bdd_elt(e5);
    maj_pla();
    EXPECT_EQ(cree_planreference(), 5);
    EXPECT_EQ(plane_name(5), "REFERENCE");
    EXPECT_EQ(plane_name(m), "PLAN FICTIF");
}

TEST_F(PlanesDb, FreeNumberPrefersNumbersNoElementHeld)
{
    std::mt19937 rng(29);
    const int m = MAXPLA_gen;
    int e3 = 0;
    for (int p = 2; p < m; p++) {
        if (p == 4) continue;  // never used
        int e = add_plane("P", 11, p, random_frame(rng));
        if (p == 3) e3 = e;
    }
    sup_bdd_elt(e3);
    maj_pla();
    // 3 is held by a deleted element that undo may recover; 4 was never used.
    EXPECT_EQ(num_plan_libre(), 4);
}

// ---------------------------------------------------------------- matrix helpers

TEST(PlanesMatrix, DeterminantAndInverse)
{
    const double rot[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const double refl[9] = {1, 0, 0, 0, 1, 0, 0, 0, -1};
    const double diag2[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    const double gen[9] = {1, 2, 3, 0, 1, 4, 5, 6, 0};
    EXPECT_DOUBLE_EQ(mat_det_bdd(IDENT), 1.0);
    EXPECT_DOUBLE_EQ(mat_det_bdd(refl), -1.0);
    EXPECT_DOUBLE_EQ(mat_det_bdd(diag2), 8.0);
    EXPECT_DOUBLE_EQ(mat_det_bdd(gen), 1.0);

    struct Case {
        const double* m;
        double scale;  // expected: transpose times scale
    };
    const Case cases[] = {{rot, 1.0}, {refl, 1.0}, {diag2, 0.125}, {gen, 1.0}};
    for (const Case& c : cases) {
        double r[9];
        EXPECT_EQ(mat_moins1_bdd(c.m, r), 0);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) EXPECT_DOUBLE_EQ(r[3 * i + j], c.m[3 * j + i] * c.scale);
    }
    double d[9];
    mat_moins1_bdd(diag2, d);
    EXPECT_DOUBLE_EQ(d[0], 0.25);
    EXPECT_DOUBLE_EQ(d[4], 0.25);

    // In place.
    double m[9];
    std::memcpy(m, rot, sizeof m);
    mat_moins1_bdd(m, m);
    EXPECT_EQ(m[1], -1.0);
    EXPECT_EQ(m[3], 1.0);
}

TEST(PlanesMatrix, ProductOrderAndAliasing)
{
    const double a[9] = {1, 2, 0, 0, 1, 0, 3, 0, 1};
    const double b[9] = {0, 1, 0, -1, 0, 0, 0, 0, 2};
    double ba[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            ba[3 * i + j] = 0;
            for (int k = 0; k < 3; k++) ba[3 * i + j] += b[3 * i + k] * a[3 * k + j];
        }
    double c[9];
    EXPECT_EQ(mat_pro_bdd(a, b, c), 1);
    for (int i = 0; i < 9; i++) EXPECT_DOUBLE_EQ(c[i], ba[i]);

    double a2[9], b2[9];
    std::memcpy(a2, a, sizeof a2);
    mat_pro_bdd(a2, b, a2);
    for (int i = 0; i < 9; i++) EXPECT_DOUBLE_EQ(a2[i], ba[i]);
    std::memcpy(b2, b, sizeof b2);
    mat_pro_bdd(a, b2, b2);
    for (int i = 0; i < 9; i++) EXPECT_DOUBLE_EQ(b2[i], ba[i]);

    // Row vector times matrix, in place.
    double v[3] = {1, 2, 3};
    mat_coo_bdd(a, v, v);
    const double want[3] = {1 + 9, 2 + 2, 3};
    expect_near3(v, want, 1e-15, "v x a");
}

// ---------------------------------------------------------------- frames and transforms

TEST(PlanesFrames, SettersReadersAndDerivedProducts)
{
    std::mt19937 rng(31);
    Frame s = random_frame(rng), d = random_frame(rng), w = random_frame(rng);
    double dinv[9], winv[9];
    mat_moins1_bdd(d.mat, dinv);
    mat_moins1_bdd(w.mat, winv);

    affecte_repere_3d(s.mat, s.ori, dinv, d.ori);
    double m1[9], p1[3], m2[9], p2[3], rot[9], tra[3];
    lecture_repere_3d(m1, p1, m2, p2);
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(m1[i], s.mat[i]);
        EXPECT_EQ(m2[i], dinv[i]);
    }
    expect_near3(p1, s.ori, 0.0, "source origin");
    expect_near3(p2, d.ori, 0.0, "destination origin");

    // A source point maps through the derived products as through base coordinates.
    double p[3] = {3.0, -2.0, 7.5}, q[3], want[3];
    to_base(s, p, q);
    from_base(d, q, want);
    lecture_matrice_3d(rot, tra);
    double got[3];
    mat_coo_bdd(rot, p, got);
    for (int i = 0; i < 3; i++) got[i] += tra[i];
    expect_near3(got, want, 1e-9, "derived");

    // Changing only the destination keeps the source, and the other way round.
    affecte_repere_fen_3d(winv, w.ori);
    lecture_repere_3d(m1, p1, m2, p2);
    for (int i = 0; i < 9; i++) EXPECT_EQ(m1[i], s.mat[i]);
    double pts[3] = {p[0], p[1], p[2]};
    proj_3d(1, pts);
    from_base(w, q, want);
    expect_near3(pts, want, 1e-9, "window destination");

    affecte_repere_elt_3d(d.mat, d.ori);
    lecture_repere_3d(m1, p1, m2, p2);
    for (int i = 0; i < 9; i++) EXPECT_EQ(m2[i], winv[i]);
}

TEST(PlanesFrames, TransformsInPlace)
{
    std::mt19937 rng(37);
    Frame s = random_frame(rng), d = random_frame(rng);
    double dinv[9];
    mat_moins1_bdd(d.mat, dinv);
    affecte_repere_3d(s.mat, s.ori, dinv, d.ori);

    std::uniform_real_distribution<double> u(-100, 100);
    const int n = 64;
    std::vector<double> pts(3 * n);
    for (double& x : pts) x = u(rng);
    std::vector<double> work = pts;

    proj_3d(n, work.data());
    for (int i = 0; i < n; i++) {
        double q[3], want[3];
        to_base(s, &pts[3 * i], q);
        from_base(d, q, want);
        expect_near3(&work[3 * i], want, 1e-9, "proj_3d");
    }
    invproj_3d(n, work.data());
    for (int i = 0; i < 3 * n; i++) EXPECT_NEAR(work[i], pts[i], 1e-9);

    // Directions turn without moving.
    work = pts;
    rotproj_3d(n, work.data());
    for (int i = 0; i < n; i++) {
        double q[3], o[3], want[3];
        to_base(s, &pts[3 * i], q);
        for (int j = 0; j < 3; j++) q[j] -= s.ori[j];
        for (int j = 0; j < 3; j++) o[j] = q[j] + d.ori[j];
        from_base(d, o, want);
        expect_near3(&work[3 * i], want, 1e-9, "rotproj_3d");
    }
    invrotproj_3d(n, work.data());
    for (int i = 0; i < 3 * n; i++) EXPECT_NEAR(work[i], pts[i], 1e-9);

    work = pts;
    traproj_3d(n, work.data());
    for (int i = 0; i < 3 * n; i++)
        EXPECT_NEAR(work[i], pts[i] + s.ori[i % 3] - d.ori[i % 3], 1e-9);

    // No points: nothing is touched.
    work = pts;
    for (auto f : {proj_3d, invproj_3d, rotproj_3d, invrotproj_3d, traproj_3d, devproj_3d,
                   rotdevproj_3d}) {
        f(0, work.data());
        f(-3, work.data());
    }
    EXPECT_EQ(work, pts);
}

TEST(PlanesCone, Development)
{
    struct Case {
        double r0, r1, p[3], want[3];
    };
    const double s2 = std::sqrt(0.5);
    const Case cases[] = {
        {1, 1, {0, 90, 0}, {0, 0, 1}},
        {1, 1, {0, 0, 0.5}, {0, 1.5, 0}},
        {2, 2, {3, 180, 0}, {3, -2, 0}},               // cylinder: the radius stays
        {1, 2, {1, 0, 0}, {1, 2, 0}},                  // radius 2 at x = 1
        {0, 1, {0.5, 0, s2}, {0.5 - 0.5, 0.5 + 0.5, 0}},  // normal offset on a 45-degree cone
        {1, -1, {1, 0, 0}, {1, 1, 0}},                 // negative radius turns over
    };
    for (const Case& c : cases) {
        double q[3];
        EXPECT_EQ(calcul_point_developpe_conique(c.r0, c.r1, c.p, q), 1);
        expect_near3(q, c.want, 1e-12, "cone");
        double same[3] = {c.p[0], c.p[1], c.p[2]};
        calcul_point_developpe_conique(c.r0, c.r1, same, same);
        expect_near3(same, c.want, 1e-12, "cone in place");
    }
}

TEST(PlanesCone, AngleAndNorm)
{
    const double pi = std::numbers::pi;
    struct A {
        double x, y, want;
    };
    for (A a : {A{1, 0, 0}, A{0, -1, 1.5 * pi}, A{-1, 0, pi}, A{0, 1, 0.5 * pi},
                A{1, -1e-9, -1e-9}, A{1, -1, 1.75 * pi}})
        EXPECT_NEAR(angle_bdd(a.x, a.y), a.want, 1e-15) << a.x << "," << a.y;

    double tiny[3] = {0, 0, 1e-9};
    EXPECT_EQ(norme_vecteur_bdd(tiny), 0);
    EXPECT_EQ(tiny[2], 1e-9);
    double v[3] = {3, 0, -4};
    EXPECT_EQ(norme_vecteur_bdd(v), 1);
    const double want[3] = {0.6, 0, -0.8};
    expect_near3(v, want, 1e-15, "norm");
    double small[3] = {2e-8, 0, 0};
    EXPECT_EQ(norme_vecteur_bdd(small), 1);
    EXPECT_DOUBLE_EQ(small[0], 1.0);
}

// ---------------------------------------------------------------- projections between planes

class PlanesProjection : public PlanesDb {
protected:
    void SetUp() override
    {
        PlanesDb::SetUp();
        std::mt19937 rng(41);
        for (int p = 2; p <= 6; p++) frames_[p] = random_frame(rng);
        frames_[4].coe0 = 1.0;
        frames_[4].coe1 = 3.0;
        add_plane("A", 10, 2, frames_[2]);
        add_plane("B", 11, 3, frames_[3]);
        add_plane("CONE", 12, 4, frames_[4]);
        add_plane("C", 14, 5, frames_[5]);
        add_plane("D", 13, 6, frames_[6]);
        frames_[1] = identity_frame();
        maj_pla();
    }

    Frame frames_[7];
};

TEST_F(PlanesProjection, RoundTripBetweenRandomPlanes)
{
    std::mt19937 rng(43);
    std::uniform_real_distribution<double> u(-1000, 1000);
    const int planes[] = {1, 2, 3, 5, 6};
    for (int a : planes)
        for (int b : planes) {
            if (a == b) continue;
            SCOPED_TRACE(std::to_string(a) + " -> " + std::to_string(b));
            double p[3] = {u(rng), u(rng), u(rng)};

            // Plane a to base, then base to plane b.
            double step[3] = {p[0], p[1], p[2]};
            int err = 0;
            ASSERT_EQ(validite_projection(0, a, &err), 1);
            proj_3d(1, step);
            double base[3];
            to_base(frames_[a], p, base);
            expect_near3(step, base, 1e-9, "to base");
            ASSERT_EQ(validite_projection(b, 0, &err), 1);
            proj_3d(1, step);

            // Directly from a to b, and independently.
            double direct[3] = {p[0], p[1], p[2]};
            ASSERT_EQ(validite_projection(b, a, &err), 1);
            proj_3d(1, direct);
            double want[3];
            from_base(frames_[b], base, want);
            expect_near3(direct, step, 1e-9, "direct against two steps");
            expect_near3(direct, want, 1e-9, "direct against computed");
            EXPECT_EQ(err, 0);

            // And back.
            invproj_3d(1, direct);
            expect_near3(direct, p, 1e-9, "back to a");
        }
}

TEST_F(PlanesProjection, PlaneFramesAreOrthonormal)
{
    for (int a : {0, 1, 2, 3, 5, 6})
        for (int b : {0, 1, 2, 3, 5, 6}) {
            int err = 0;
            validite_projection(a, b, &err);
            double rot[9], tra[3];
            lecture_matrice_3d(rot, tra);
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++) {
                    double d = 0;
                    for (int k = 0; k < 3; k++) d += rot[3 * i + k] * rot[3 * j + k];
                    EXPECT_NEAR(d, i == j ? 1.0 : 0.0, 1e-12) << a << "->" << b;
                }
            EXPECT_NEAR(std::fabs(mat_det_bdd(rot)), 1.0, 1e-12);
            // Handedness is kept: the product's sign is that of the two planes' signs.
            double sa = mat_det_bdd(frame_of(a).mat), sb = mat_det_bdd(frame_of(b).mat);
            EXPECT_NEAR(mat_det_bdd(rot), sa * sb, 1e-12);
        }
}

TEST_F(PlanesProjection, ValidityCodes)
{
    const int m = MAXPLA_gen;
    struct Case {
        int a, b, code, want, err;
    };
    const Case cases[] = {
        {2, 3, 0, 1, 0},
        {0, 2, 0, 1, 0},
        {2, 2, 0, 0, 0},
        {4, 4, 0, 0, 0},     // same developed plane: nothing to change
        {m, m, 0, 0, 0},
        {0, 4, 20, 20, 117},
        {4, 0, 2, 2, 117},
        {0, m, 30, 30, 117},
        {m, 0, 3, 3, 117},
        {4, m, 32, 32, 117},
        {m, 4, 23, 23, 117},
        {2, -1, 100, 0, 117},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " <- " + std::to_string(c.b));
        EXPECT_EQ(calcule_repere_3d(c.a, c.b), c.code);
        int err = 0;
        EXPECT_EQ(validite_projection(c.a, c.b, &err), c.want);
        EXPECT_EQ(err, c.err);
    }

    // The error is only ever set.
    int err = 55;
    validite_projection(2, 3, &err);
    EXPECT_EQ(err, 55);
}

TEST_F(PlanesProjection, SamePlaneIsIdentity)
{
    for (int p : {1, 2, 3, 5}) {
        int err = 0;
        EXPECT_EQ(validite_projection(p, p, &err), 0);
        EXPECT_EQ(err, 0);
        double v[3] = {12.5, -3, 800};
        double w[3] = {v[0], v[1], v[2]};
        proj_3d(1, w);
        expect_near3(w, v, 1e-9, "identity");
    }
}

TEST_F(PlanesProjection, OrdinaryPlaneToBaseMapsOriginAndAxis)
{
    int err = 0;
    ASSERT_EQ(validite_projection(0, 3, &err), 1);
    double pts[6] = {0, 0, 0, 1, 0, 0};
    proj_3d(2, pts);
    const Frame& f = frames_[3];
    expect_near3(pts, f.ori, 1e-12, "origin");
    const double x[3] = {f.ori[0] + f.mat[0], f.ori[1] + f.mat[1], f.ori[2] + f.mat[2]};
    expect_near3(pts + 3, x, 1e-12, "origin + X axis");
}

TEST_F(PlanesProjection, NegativeSourceKeepsFrames)
{
    int err = 0;
    validite_projection(3, 2, &err);
    double before[9], bt[3];
    lecture_matrice_3d(before, bt);
    EXPECT_EQ(calcule_repere_3d(5, -1), 100);
    err = 0;
    EXPECT_EQ(validite_projection(5, -2, &err), 0);
    EXPECT_EQ(err, 117);
    double after[9], at[3];
    lecture_matrice_3d(after, at);
    for (int i = 0; i < 9; i++) EXPECT_EQ(after[i], before[i]);
    expect_near3(at, bt, 0.0, "translation");
}

TEST_F(PlanesProjection, NegativeDestinationKeepsWindowFrame)
{
    Frame w = frames_[5];
    double winv[9];
    mat_moins1_bdd(w.mat, winv);
    affecte_repere_fen_3d(winv, w.ori);
    EXPECT_EQ(calcule_repere_3d(-1, 2), 0);
    double p[3] = {1, 2, 3}, q[3], want[3];
    to_base(frames_[2], p, q);
    from_base(w, q, want);
    proj_3d(1, p);
    expect_near3(p, want, 1e-9, "window");
}

TEST_F(PlanesProjection, DevelopedSource)
{
    int err = 0;
    ASSERT_EQ(validite_projection(0, 4, &err), 20);
    EXPECT_EQ(err, 117);
    const Frame& f = frames_[4];
    double p[3] = {0.5, 30, 0.25}, cone[3], want[3];
    calcul_point_developpe_conique(f.coe0, f.coe1, p, cone);
    to_base(f, cone, want);
    double got[3] = {p[0], p[1], p[2]};
    devproj_3d(1, got);
    expect_near3(got, want, 1e-9, "devproj_3d");

    double dir[3] = {p[0], p[1], p[2]};
    rotdevproj_3d(1, dir);
    norme_vecteur_bdd(cone);
    double turned[3];
    for (int j = 0; j < 3; j++)
        turned[j] = cone[0] * f.mat[j] + cone[1] * f.mat[3 + j] + cone[2] * f.mat[6 + j];
    expect_near3(dir, turned, 1e-12, "rotdevproj_3d");
}

TEST_F(PlanesProjection, ForcedWindowFrame)
{
    const int m = MAXPLA_gen;
    auto forced = [](const Frame& f) {
        std::vector<double> v(f.mat, f.mat + 9);
        v.insert(v.end(), f.ori, f.ori + 3);
        return v;
    };
    std::vector<double> own = forced(frames_[3]);
    std::vector<double> near = own;
    near[10] += 5e-5;
    std::vector<double> moved = own;
    moved[4] += 2e-4;

    struct Case {
        const std::vector<double>* f;
        int a, b, want, err;
    };
    const Case cases[] = {
        {&own, 3, 3, 0, 0},
        {&near, 3, 3, 0, 0},     // differences up to 1e-4 count as the same frame
        {&moved, 3, 3, 1, 0},
        {&own, 2, 3, 1, 0},
        {&own, 4, 3, 2, 117},    // destination plane developed
        {&own, m, 3, 0 + 1, 0},  // the fictive plane's element is none: no code
        {&own, 2, 4, 20, 117},
        {&own, 2, m, 30, 117},
        {&own, 2, -1, 0, 117},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " <- " + std::to_string(c.b));
        int err = 0;
        EXPECT_EQ(validite_projection_fen_forcee(c.f->data(), c.a, c.b, &err), c.want);
        EXPECT_EQ(err, c.err);
    }
    EXPECT_EQ(test_existence_projection_reelle(own.data(), 2, 3), 1);
    EXPECT_EQ(test_existence_projection_reelle(own.data(), 3, 3), 0);
    EXPECT_EQ(calcule_repere_fen_forcee_3d(own.data(), 2, -1), 100);

    // The destination is the forced frame, whatever plane a is.
    std::vector<double> win = forced(frames_[6]);
    EXPECT_EQ(calcule_repere_fen_forcee_3d(win.data(), 5, 2), 0);
    double p[3] = {4, -1, 9}, q[3], want[3];
    to_base(frames_[2], p, q);
    from_base(frames_[6], q, want);
    proj_3d(1, p);
    expect_near3(p, want, 1e-9, "forced");
}

// The plane of element e moved to frame f, written as the plane command writes it.
bool move_plane(int e, const Frame& f)
{
    std::vector<double> v(f.mat, f.mat + 9);
    v.insert(v.end(), f.ori, f.ori + 3);
    v.push_back(1.0);
    v.push_back(1.0);
    if (e_tabfca(1, 14, v.data(), e) != 1) return false;
    maj_pla_repere(e);
    return true;
}

}  // namespace

// The frames between two planes are kept from one call to the next: after each kind of change of
// the planes, or of the frames in between, every pair maps points as the planes now stand.
TEST_F(PlanesProjection, KeptFramesFollowEachChangeOfThePlanes)
{
    const int pairs[][2] = {{2, 3}, {3, 2}, {0, 3}, {3, 0}, {3, 3}, {5, 3}, {3, 5}, {2, 5}, {6, 2}};
    Frame now[7];
    for (int p = 0; p < 7; p++) now[p] = p == 0 ? identity_frame() : frames_[p];
    const double p[3] = {12.5, -40.25, 7.0};
    auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        // Backwards, so that the pairs the last check left kept come first, then forwards; each
        // pair twice, so that the second call finds what the first one kept.
        const int n = static_cast<int>(std::size(pairs));
        for (int k = 0; k < 4 * n; k++) {
                const int i = k < 2 * n ? n - 1 - k / 2 : (k - 2 * n) / 2;
                const int a = pairs[i][0], b = pairs[i][1];
                SCOPED_TRACE(std::to_string(a) + " <- " + std::to_string(b));
                int err = 0;
                const int v = validite_projection(a, b, &err);
                ASSERT_EQ(v, a == b ? 0 : 1);
                ASSERT_EQ(err, 0);
                double got[3] = {p[0], p[1], p[2]}, base[3], want[3];
                if (v == 1) proj_3d(1, got);
                to_base(now[b], p, base);
                from_base(now[a], base, want);
                expect_near3(got, a == b ? p : want, 1e-9, "mapped point");
            }
    };
    check("first use");

    // A plane moved, as the plane command writes its frame.
    std::mt19937 rng(53);
    const int e3 = lire_pos_pla(3);
    now[3] = random_frame(rng);
    ASSERT_TRUE(move_plane(e3, now[3]));
    check("plane 3 moved");

    // Deleted: its number falls back to the base frame; then brought back.
    ASSERT_EQ(sup_bdd_elt(e3), 1);
    maj_pla();
    const Frame moved = now[3];
    now[3] = identity_frame();
    check("plane 3 deleted");
    recup_bdd_elt(e3);
    maj_pla();
    now[3] = moved;
    check("plane 3 brought back");

    // A record written straight into the table.
    now[5] = random_frame(rng);
    char nom[256] = "C";
    ASSERT_EQ(ecrit_tab_pla(5, lire_pos_pla(5), 5, 0, now[5].mat, now[5].ori, 1.0, 1.0, nom), 1);
    check("plane 5 rewritten");

    // Frames set by hand in between do not stay.
    double winv[9];
    mat_moins1_bdd(frames_[6].mat, winv);
    affecte_repere_3d(IDENT, ZERO3, winv, frames_[6].ori);
    check("frames set by hand");

    // The element of plane 3 turned into a developed plane: the code says so at once.
    e_type(12, e3);
    int err = 0;
    EXPECT_EQ(validite_projection(0, 3, &err), 20);
    EXPECT_EQ(err, 117);
    EXPECT_EQ(calcule_repere_3d(3, 0), 2);
    e_type(11, e3);
    EXPECT_EQ(calcule_repere_3d(0, 3), 0);
    check("plane 3 ordinary again");

    // The table freed and made again from the elements: plane 5 is its element's again.
    desalloue_tab_pla();
    ASSERT_EQ(alloue_tab_pla(), 1);
    maj_pla();
    now[5] = frames_[5];
    check("table made again");
}

// A window's forced frame asked again gives the same answer and sets the same frames, whatever
// frames were set in between, and follows a moved plane and a change of its element's type.
TEST_F(PlanesProjection, ForcedFramesAskedAgainFollowEachChange)
{
    auto forced = [](const Frame& f) {
        std::vector<double> v(f.mat, f.mat + 9);
        v.insert(v.end(), f.ori, f.ori + 3);
        return v;
    };
    Frame now[7];
    for (int p = 0; p < 7; p++) now[p] = p == 0 ? identity_frame() : frames_[p];
    const std::vector<double> win = forced(frames_[6]);
    const double p[3] = {-3.5, 8.25, 1.5};
    auto check = [&](const char* after, int a, int b, int want, int want_err) {
        SCOPED_TRACE(std::string(after) + " " + std::to_string(a) + " <- " + std::to_string(b));
        for (int k = 0; k < 3; k++) {
            // Other frames set in between, by a pair of planes or by hand.
            if (k == 1) calcule_repere_3d(2, 5);
            if (k == 2) affecte_repere_3d(IDENT, ZERO3, IDENT, ZERO3);
            int err = 0;
            ASSERT_EQ(validite_projection_fen_forcee(win.data(), a, b, &err), want);
            ASSERT_EQ(err, want_err);
            double got[3] = {p[0], p[1], p[2]}, base[3], mapped[3];
            proj_3d(1, got);
            to_base(now[b], p, base);
            from_base(frames_[6], base, mapped);
            expect_near3(got, mapped, 1e-9, "mapped point");
        }
    };
    check("first use", 6, 3, 1, 0);
    check("first use", 2, 3, 1, 0);

    std::mt19937 rng(71);
    const int e3 = lire_pos_pla(3);
    now[3] = random_frame(rng);
    ASSERT_TRUE(move_plane(e3, now[3]));
    check("plane 3 moved", 6, 3, 1, 0);

    e_type(12, e3);
    check("plane 3 developed", 6, 3, 20, 117);
    e_type(11, e3);
    check("plane 3 ordinary again", 6, 3, 1, 0);
}

// Each slot has its own planes: frames kept for one slot are not served in another.
TEST_F(PlanesDb, KeptFramesBelongToTheirSlot)
{
    std::mt19937 rng(59);
    const Frame here = random_frame(rng), there = random_frame(rng);
    add_plane("HERE", 11, 2, here);
    maj_pla();
    const double p[3] = {3, -2, 9};
    auto mapped = [&](double* q) {
        q[0] = p[0], q[1] = p[1], q[2] = p[2];
        int err = 0;
        ASSERT_EQ(validite_projection(0, 2, &err), 1);
        proj_3d(1, q);
    };
    double q[3], want[3];
    mapped(q);
    to_base(here, p, want);
    expect_near3(q, want, 1e-9, "slot 0");

    ASSERT_EQ(ouvre_bdd_annexe(3), 0);
    add_plane("THERE", 11, 2, there);
    maj_pla();
    mapped(q);
    to_base(there, p, want);
    expect_near3(q, want, 1e-9, "slot 3");

    ASSERT_EQ(passerelle_seule_bdd(0), 0);
    mapped(q);
    to_base(here, p, want);
    expect_near3(q, want, 1e-9, "slot 0 again");
    EXPECT_EQ(ferme_bdd_annexe(3), 1);
}

// The usage of the shown elements in one walk against the readers of each element one by one.
TEST_F(PlanesDb, UsageOfTheShownElementsMatchesAWalkOfEachReader)
{
    std::mt19937 rng(61);
    for (int num : {2, 3, 4}) add_plane(("P" + std::to_string(num)).c_str(), 11, num, random_frame(rng));
    maj_pla();
    std::uniform_int_distribution<int> couche(-3, 300), materiau(-2, 40), plan(0, 4), sort(0, 9);
    // As many elements as the table takes after the planes.
    for (int k = 0; k < 450; k++) {
        const int e = aj_bdd_elt();
        ASSERT_GT(e, 0);
        e_type(2, e);
        e_couche(k % 50 == 0 ? 32767 : couche(rng), e);
        e_ngda(k % 70 == 0 ? -32768 : k % 3 == 0 ? 20000 + materiau(rng) : materiau(rng), e);
        e_plan(plan(rng), e);
        const int s = sort(rng);
        if (s == 0) a_visu(e);
        if (s == 1) a_exis(e);
        if (s == 2) sup_bdd_elt(e);
    }
    for (int premier : {0, 12, 40, dernier_elt(), dernier_elt() + 5}) {
        SCOPED_TRACE(premier);
        std::set<int> couches, materiaux, plans;
        int montres = 0;
        for (int e = std::max(premier, 0); !fin_elt(e); e++) {
            if (!valid_elt(e) || !l_exis(e) || !l_visu(e)) continue;
            montres++;
            couches.insert(l_couche(e));
            materiaux.insert(l_ngda(e));
            if (test_axe_plan(e, l_plan(e)) < 0) plans.insert(l_plan(e));
        }
        auto u = std::make_unique<USAGE_ELTS>();
        // Twice: the second walk starts from what the first one left.
        for (int fois = 0; fois < 2; fois++) {
            EXPECT_EQ(usage_elts(premier, u.get()), montres);
            const std::vector<int> c(u->couches, u->couches + u->nb_couches),
                m(u->materiaux, u->materiaux + u->nb_materiaux), p(u->plans, u->plans + u->nb_plans);
            EXPECT_EQ(std::set<int>(c.begin(), c.end()), couches);
            EXPECT_EQ(c.size(), couches.size()) << "each layer once";
            EXPECT_EQ(std::set<int>(m.begin(), m.end()), materiaux);
            EXPECT_EQ(m.size(), materiaux.size()) << "each material once";
            EXPECT_EQ(std::set<int>(p.begin(), p.end()), plans);
            EXPECT_EQ(p.size(), plans.size()) << "each plane once";
        }
    }
}

// The walk cut in shares on several threads gives what one walk gives: the same counts, the same
// values in the same order first met, the same types. The values repeat across the shares, one
// share alone holds some, and a plane's own elements do not count for it.
TEST_F(PlanesDb, UsageWalkedOnSeveralThreadsIsTheWalkOfOne)
{
    std::mt19937 rng(67);
    for (int num : {2, 3}) add_plane(("T" + std::to_string(num)).c_str(), 11, num, random_frame(rng));
    maj_pla();
    std::uniform_int_distribution<int> couche(-3, 120), materiau(-2, 30), plan(0, 3), sort(0, 9), type(0, 200);
    for (int k = 0; k < 440; k++) {
        const int e = aj_bdd_elt();
        ASSERT_GT(e, 0);
        e_type(k % 11 == 0 ? 150 + k % 20 : type(rng) == 0 ? 2 : 3, e);
        // Late values only: met first in the last share.
        e_couche(k > 400 ? 30000 + k : couche(rng), e);
        e_ngda(k % 90 == 0 ? -32768 : materiau(rng), e);
        e_plan(plan(rng), e);
        const int s = sort(rng);
        if (s == 0) a_visu(e);
        if (s == 1) a_exis(e);
        if (s == 2) sup_bdd_elt(e);
    }
    struct Vu {
        int montres = 0;
        std::vector<int16_t> couches, materiaux, plans, types;
        bool operator==(const Vu&) const = default;
    };
    auto walk = [](int fils, int premier) {
        int f = fils;
        int32_t par = 16;
        regle_parts_bdd(&f, &par);
        change_elts();
        Vu v;
        auto u = std::make_unique<USAGE_ELTS>();
        v.montres = usage_elts(premier, u.get());
        v.couches.assign(u->couches, u->couches + u->nb_couches);
        v.materiaux.assign(u->materiaux, u->materiaux + u->nb_materiaux);
        v.plans.assign(u->plans, u->plans + u->nb_plans);
        change_elts();
        int32_t nb = 0;
        const int16_t* t = types_elts(&nb);
        if (t) v.types.assign(t, t + nb);
        regle_parts_bdd(&f, &par);
        return v;
    };
    for (int premier : {0, 12, 200, dernier_elt(), dernier_elt() + 5}) {
        SCOPED_TRACE(premier);
        const Vu one = walk(1, premier);
        EXPECT_FALSE(one.types.empty());
        if (premier <= 200) {
            EXPECT_GT(one.couches.size(), 50u);
        }
        for (int fils : {2, 3, 8}) EXPECT_TRUE(walk(fils, premier) == one) << fils << " threads";
    }
}

// A compaction that removes planes renumbers the planes the records keep on several threads as
// one walk does: the same plane for every element, the same plane table.
TEST_F(PlanesDb, PlanesRemovedAreRenumberedOnSeveralThreadsAsByOne)
{
    struct Vu {
        std::vector<int> plans, positions;
        bool operator==(const Vu&) const = default;
    };
    std::vector<int> avant, retires;
    auto compacte = [&](int fils) {
        ferme_desalloue_bdd();
        EXPECT_EQ(ouvre_alloue_bdd(dir_.path().c_str()), 0);
        std::mt19937 rng(71);
        std::vector<int> plans;
        for (int num = 2; num <= 9; num++)
            plans.push_back(add_plane(("R" + std::to_string(num)).c_str(), 11, num, random_frame(rng)));
        maj_pla();
        std::uniform_int_distribution<int> plan(0, 9);
        for (int k = 0; k < 380; k++) {
            const int e = aj_bdd_elt();
            EXPECT_GT(e, 0);
            e_type(2, e);
            e_plan(plan(rng), e);
        }
        avant.clear();
        for (int e = 0; !fin_elt(e); e++) avant.push_back(l_plan(e));
        // Planes 3, 6 and 8 go, the last first.
        retires.clear();
        for (int i : {6, 4, 1}) {
            sup_bdd_elt(plans[(size_t)i]);
            retires.push_back(plans[(size_t)i]);
        }
        int f = fils;
        int32_t par = 16;
        regle_parts_bdd(&f, &par);
        compact_elt();
        regle_parts_bdd(&f, &par);
        Vu v;
        for (int e = 0; !fin_elt(e); e++) v.plans.push_back(l_plan(e));
        for (int p = 1; p <= lit_max_pla(); p++) v.positions.push_back(lire_pos_pla(p));
        return v;
    };
    const Vu one = compacte(1);
    // Each element left keeps its plane less one for each removal below it, in the order made.
    std::vector<int> attendus;
    for (size_t e = 0; e < avant.size(); e++) {
        if (std::find(retires.begin(), retires.end(), (int)e) != retires.end()) continue;
        int v = avant[e];
        for (int p : {8, 6, 3})
            if (v > p) v--;
        attendus.push_back(v);
    }
    EXPECT_EQ(one.plans, attendus);
    EXPECT_GT(std::count_if(avant.begin(), avant.end(), [](int v) { return v > 3; }), 200);
    for (int fils : {2, 3, 8}) EXPECT_TRUE(compacte(fils) == one) << fils << " threads";
}

// What the walks take from the records (the usage of the shown elements, whether a compaction
// removes anything, the plane table) is taken again after each kind of change, and always equals
// a plain walk of the readers done here.
TEST_F(PlanesDb, WalksOfTheTableFollowEachKindOfChange)
{
    std::mt19937 rng(7);
    for (int num : {2, 3}) add_plane(("Q" + std::to_string(num)).c_str(), 11, num, random_frame(rng));
    maj_pla();
    std::vector<int> elts;
    for (int k = 0; k < 60; k++) {
        const int e = aj_bdd_elt();
        ASSERT_GT(e, 0);
        e_type(2, e);
        e_couche(k % 7, e);
        e_ngda(k % 5, e);
        e_plan(k % 3, e);
        elts.push_back(e);
    }
    const auto plain_usage = [](std::set<int>& c, std::set<int>& m, std::set<int>& p) {
        int montres = 0;
        for (int e = 12; !fin_elt(e); e++) {
            if (!valid_elt(e) || !l_exis(e) || !l_visu(e)) continue;
            montres++;
            c.insert(l_couche(e));
            m.insert(l_ngda(e));
            if (test_axe_plan(e, l_plan(e)) < 0) p.insert(l_plan(e));
        }
        return montres;
    };
    const auto plain_utility = [] {
        for (int e = NB_ELT_RESERVES; !fin_elt(e); e++)
            if (!valid_elt(e) && (l_compt(e) == 0 || !valid_lie(e))) return 1;
        return 0;
    };
    const int a = elts[3], b = elts[10], c = elts[20];
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"a layer", [&] { e_couche(40, a); }},
        {"a material", [&] { e_ngda(33, b); }},
        {"a plane", [&] { e_plan(2, c); }},
        {"hidden", [&] { a_visu(b); }},
        {"not existing", [&] { a_exis(c); }},
        {"existing again", [&] { e_exis(c); }},
        {"a display change only", [] { change_dessin_elts(); }},
        {"its coordinates written", [&] { const double q[6] = {1, 2, 0, 4, 5, 0}; e_tabfca(3, 2, q, c); }},
        {"deleted, then its coordinates written", [&] {
             const double q[6] = {7, 1, 0, 2, 8, 0};
             sup_bdd_elt(c);
             e_tabfca(3, 2, q, c);
         }},
        {"recovered, then its coordinates written", [&] {
             const double q[6] = {3, 3, 0, 9, 1, 0};
             recup_bdd_elt(c);
             e_tabfca(3, 2, q, c);
         }},
        {"referenced, then deleted", [&] { i_compt(a); sup_bdd_elt(a); }},
        {"its last reference released", [&] { d_compt(a); }},
        {"recovered", [&] { recup_bdd_elt(a); }},
        {"its count written", [&] { sup_bdd_elt(b); e_compt(3, b); }},
        {"its count written back to none", [&] { e_compt(0, b); }},
        {"compacted", [] { compact_elt(); }},
        {"an element added", [] { const int e = aj_bdd_elt(); e_type(2, e); e_couche(77, e); }},
        {"a plane element added", [&] { add_plane("Q9", 11, 9, random_frame(rng)); }},
    };
    auto u = std::make_unique<USAGE_ELTS>();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        // Twice: the second answer may be the one kept from the first.
        for (int fois = 0; fois < 2; fois++) {
            EXPECT_EQ(utilite_compact_elt(), plain_utility());
            std::set<int> cs, ms, ps;
            const int montres = plain_usage(cs, ms, ps);
            EXPECT_EQ(usage_elts(12, u.get()), montres);
            EXPECT_EQ(std::set<int>(u->couches, u->couches + u->nb_couches), cs);
            EXPECT_EQ(std::set<int>(u->materiaux, u->materiaux + u->nb_materiaux), ms);
            EXPECT_EQ(std::set<int>(u->plans, u->plans + u->nb_plans), ps);
            EXPECT_EQ(u->nb_couches, (int)cs.size());
            // A plane table taken as current is the one a rebuild gives.
            if (tab_pla_a_jour()) {
                std::vector<int> avant;
                for (int p = 1; p <= lit_max_pla(); p++) avant.push_back(lire_pos_pla(p));
                const int max_avant = lit_max_pla();
                maj_pla();
                std::vector<int> apres;
                for (int p = 1; p <= lit_max_pla(); p++) apres.push_back(lire_pos_pla(p));
                EXPECT_EQ(max_avant, lit_max_pla());
                EXPECT_EQ(avant, apres);
            }
        }
    }
}
