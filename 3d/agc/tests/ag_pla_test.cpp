// Interface planes: planes read from the database against frames worked out here, rotary angles
// from scripted machining-plane solutions, projections, and the altitude change of a plane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "../../../bdd/tests/bd_test.h"
#include "ag_his_db.h"
#include "agc_bdd.h"
#include "agc_his.h"
#include "agc_pla.h"
#include "agc_svc.h"
#include "bd_olm.h"
#include "bd_pla.h"

namespace {

const double PI = std::numbers::pi;
const double IDENT[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// What the machining-plane calculation answers while a test runs, and what it was asked.
struct Solutions {
    // A non-zero value plays a failed calculation, for example 117; zero means the solutions below
    // may be used.
    int result = 0;          // of the calculation on a plane element
    int result_matrice = 0;  // of the calculation on axes
    // Tells which solutions exist: 0 none, 1 the pair a1, a2 only, 2 the pair b1, b2 only, 3 both.
    int mode = 0;
    // In degrees; the planes read back hold radians, so 30 here is expected as PI / 6 there.
    double a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int calls = 0;
    // Stays -1 until the calculation on a plane element is asked.
    int elt = -1;
    double axes[9] = {};
};
Solutions solutions;

int answer(int result, int* mode, double* a1, double* a2, double* mat, double* b1, double* b2)
{
    // The outputs are filled in even when result is an error, so a reader that used them after a
    // failure would show wrong angles instead of zeros.
    solutions.calls++;
    *mode = solutions.mode;
    *a1 = solutions.a1;
    *a2 = solutions.a2;
    *b1 = solutions.b1;
    *b2 = solutions.b2;
    std::memcpy(mat, solutions.m, sizeof solutions.m);
    return result;
}

}  // namespace

// The tests stand in for the machine's calculation with the scripted answers above.
int calcul_planusinage(int elt, int, int* mode, double* a1, double* a2, double* mat, double* b1,
                       double* b2, double*)
{
    // The element is kept so that a test can check that the plane being read was the one asked
    // about.
    solutions.elt = elt;
    return answer(solutions.result, mode, a1, a2, mat, b1, b2);
}

int calcul_planusinage_matrice(double* axes, int, int* mode, double* a1, double* a2, double* mat,
                               double* b1, double* b2, double*)
{
    // Copied, not pointed to, because the caller's array may be gone by the time the test looks at
    // it.
    std::memcpy(solutions.axes, axes, sizeof solutions.axes);
    return answer(solutions.result_matrice, mode, a1, a2, mat, b1, b2);
}

namespace {

using agtest::AgDb;

struct Frame {
    // Row i is axis i in base coordinates, so mat[3], mat[4], mat[5] are the Y axis.
    double mat[9];
    double ori[3];
};

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Base coordinates of a point of frame f: p x mat + ori (rows are the axes).
void to_base(const Frame& f, const double* p, double* q)
{
    // With identity axes and origin (0, 0, 10), the point (1, 2, 3) becomes (1, 2, 13).
    for (int j = 0; j < 3; j++)
        q[j] = p[0] * f.mat[j] + p[1] * f.mat[3 + j] + p[2] * f.mat[6 + j] + f.ori[j];
}

// Frame coordinates of a base point (orthonormal frame).
void from_base(const Frame& f, const double* q, double* p)
{
    // The origin must come off before the turn, the reverse order of to_base. The dot products
    // with the rows invert the turn only because the rows are orthonormal.
    double d[3] = {q[0] - f.ori[0], q[1] - f.ori[1], q[2] - f.ori[2]};
    for (int i = 0; i < 3; i++) p[i] = dot(d, f.mat + 3 * i);
}

// A random right-handed orthonormal frame.
Frame random_frame(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0), far(-300.0, 300.0);
    Frame f;
    // Draws again until the first two rows are long enough to normalise; a row shorter than 0.01
    // would magnify rounding errors.
    for (;;) {
        double* r = f.mat;
        for (int i = 0; i < 6; i++) r[i] = u(rng);
        double l0 = std::sqrt(dot(r, r));
        if (l0 < 1e-2) continue;
        for (int j = 0; j < 3; j++) r[j] /= l0;
        // Takes the part along the first row out of the second. With rows (1, 0, 0) and (0.5, 0.5,
        // 0), d is 0.5 and (0, 0.5, 0) is left, which is then scaled to length 1.
        double d = dot(r, r + 3);
        for (int j = 0; j < 3; j++) r[3 + j] -= d * r[j];
        double l1 = std::sqrt(dot(r + 3, r + 3));
        // Also catches a second row that was nearly parallel to the first, since almost nothing of
        // it is left after the subtraction.
        if (l1 < 1e-2) continue;
        for (int j = 0; j < 3; j++) r[3 + j] /= l1;
        // The cross product of the first two rows, in that order, makes the frame right-handed; it
        // needs no scaling because both are unit length and perpendicular.
        r[6] = r[1] * r[5] - r[2] * r[4];
        r[7] = r[2] * r[3] - r[0] * r[5];
        r[8] = r[0] * r[4] - r[1] * r[3];
        break;
    }
    for (double& o : f.ori) o = far(rng);
    return f;
}

// The turn about the tool axis worked out directly: the plane's X axis in the rows of m.
double expected_turn(const double* mat, const double* m)
{
    // Components of the plane's X axis along the first two rows of m. If X lies along the second
    // row, u0 is 0 and u1 is 1, giving PI / 2.
    double u0 = dot(mat, m), u1 = dot(mat, m + 3);
    double r = std::atan2(u1, u0);
    // Brings the angle into 0 to 2 PI: an X axis opposite to the second row gives -PI / 2,
    // returned as 3 PI / 2.
    return r < 0 ? r + 2 * PI : r;
}

class Planes : public AgDb {
protected:
    void SetUp() override
    {
        AgDb::SetUp();
        // Without this, the script and call count of one test would carry over into the next in
        // the same process.
        solutions = Solutions();
    }

    // A plane element numbered num, followed by its origin and axes, with a history of the
    // kind typdef built on the plane element `ref`; the plane table is rebuilt.
    int add_plane(const char* name, int type, int num, const Frame& f, int typdef, int ref,
                  const double* reals = nullptr, int nbtri = 1)
    {
        int e = aj_bdd_elt();
        // EXPECT rather than ASSERT, here and below, because the fatal macros can't be used in a
        // function that returns a value.
        EXPECT_GT(e, 0);
        e_type(type, e);
        e_snom(name, e);
        e_plan(num, e);
        // Packs 14 reals in the order they are stored: nine axis terms, three origin coordinates,
        // then 2 and 3, which are read back as coef0 and coef1.
        std::vector<double> v(f.mat, f.mat + 9);
        v.insert(v.end(), f.ori, f.ori + 3);
        v.push_back(2.0);
        v.push_back(3.0);
        e_tabfca(1, 14, v.data(), e);
        // One element of type 1 for the origin, then three of type 5 for the axes, all carrying
        // the plane's number. They must be created right after the plane element to follow it.
        for (int k = 0; k < 4; k++) {
            int a = aj_bdd_elt();
            e_type(k == 0 ? 1 : 5, a);
            e_plan(num, a);
        }
        AGC_HISTOGEO h;
        // Allocates room for nbtri triplets; the matching release comes after the history has been
        // stored.
        agc_alloue_init_histo_geo(nbtri, &h);
        h.typdef = typdef;
        h.nofo = 1101;
        // The link to the reference plane: its number is what comes back as no_plan_ref.
        h.poi0 = ref;
        // With nbtri 0 there is no triplet to fill, which gives a plane whose history has no point
        // to move.
        if (nbtri > 0) {
            h.tri[0].p0 = 4;
            h.tri[0].m0 = 3;
            h.tri[0].m1 = 4;
            // Three different values, so that a change to the wrong coordinate can be told apart.
            h.tri[0].pt[0] = 5.0;
            h.tri[0].pt[1] = 6.0;
            h.tri[0].pt[2] = 7.0;
        }
        if (reals)
            for (int i = 0; i < 6; i++) h.vec[i] = reals[i];
        std::strcpy(h.str, "PLANE TEXT");
        EXPECT_EQ(agc_remplace_histo_geo(e, nullptr, &h), 0);
        agc_libere_histo_geo(&h);
        maj_pla();
        return e;
    }

    // Plane 2 anywhere on the opening's reference plane, plane 3 built on plane 2.
    void two_planes(std::mt19937& rng)
    {
        f2_ = random_frame(rng);
        f3_ = random_frame(rng);
        // Element 7 is plane 1, the reference plane of the opening. e2_ must exist before plane 3
        // names it as its reference.
        e2_ = add_plane("P2", 10, 2, f2_, 11110, 7);
        e3_ = add_plane("P3", 10, 3, f3_, 12210, e2_);
    }

    Frame f2_{}, f3_{};
    int e2_ = 0, e3_ = 0;
};

void expect_near(const double* a, const double* b, int n, double tol, const char* what)
{
    // A tolerance of 0.0 demands equal values, used where numbers are copied and not computed.
    for (int i = 0; i < n; i++) EXPECT_NEAR(a[i], b[i], tol) << what << " " << i;
}

TEST(PlaneAxisTypes, EveryKindOfTheTable)
{
    const int table[][2] = {
        {11010, 19}, {11110, 1}, {12110, 1}, {11210, 2}, {12210, 2}, {11310, 3}, {12310, 3},
        {11410, 4}, {12410, 4}, {13010, 5}, {14010, 5}, {13510, 6}, {14510, 6}, {13110, 7},
        {14110, 7}, {13610, 8}, {14610, 8}, {11113, 9}, {12113, 9}, {11213, 12}, {12213, 12},
        {11313, 10}, {12313, 10}, {11413, 11}, {12413, 11}, {12513, 13}, {12613, 14},
        {12713, 15}, {12813, 16}, {12913, 17}, {12013, 18}, {323, 20},
    };
    for (const auto& row : table) {
        // A starting value found nowhere in the table, so an entry that left it untouched would
        // fail.
        int t = -5;
        EXPECT_EQ(agc_typdef2typeaxes(row[0], &t), 0);
        EXPECT_EQ(t, row[1]) << row[0];
    }
    // A kind outside the table is not an error: the call still returns 0 and leaves the output
    // alone, so the caller must set a default first. Negative kinds are not folded onto positive
    // ones.
    for (int kind : {0, 11111, 12000, 324, -11110, 13210}) {
        int t = 77;
        EXPECT_EQ(agc_typdef2typeaxes(kind, &t), 0);
        EXPECT_EQ(t, 77) << kind;
    }
}

TEST_F(Planes, OpeningsReferencePlane)
{
    // The same plane is reached by its number, 1, and by its element, 7; both ways must give the
    // same record.
    for (bool by_number : {true, false}) {
        SCOPED_TRACE(by_number);
        AGC_PLAN p;
        // Filled with a non-zero pattern so that any checked field the read fails to write shows
        // up.
        std::memset(&p, 0x44, sizeof p);
        ASSERT_EQ(by_number ? agc_lit_plan_no(1, &p) : agc_lit_plan_ind(7, &p), 0);
        EXPECT_EQ(p.ind_bdd, 7);
        EXPECT_EQ(p.no_plan, 1);
        EXPECT_EQ(p.no_plan_ref, 0);
        EXPECT_STREQ(p.nom, "REFERENCE");
        EXPECT_EQ(p.type, 10);
        EXPECT_EQ(p.type_axes, 7);  // kind 14110
        EXPECT_EQ(p.coef0, 1.0);
        EXPECT_EQ(p.coef1, 1.0);
        expect_near(p.mat, IDENT, 9, 0.0, "axes");
        expect_near(p.mati, IDENT, 9, 0.0, "inverse");
        for (int i = 0; i < 3; i++) EXPECT_EQ(p.ori[i], 0.0);
        for (int i = 0; i < 3; i++) EXPECT_EQ(p.ori_ref[i], 0.0);
        for (double a : p.angles) EXPECT_EQ(a, 0.0);
    }
}

// Planes the table does not hold read as the defaults, with what the table gives for them.
TEST_F(Planes, PlaneNotHeld)
{
    // A free number inside the table, zero, and numbers at and above MAXPLA_gen are all answered
    // with defaults and a result of 0, so a caller must look at ind_bdd to know whether the plane
    // exists.
    for (int no : {0, 4, MAXPLA_gen, MAXPLA_gen + 3}) {
        SCOPED_TRACE(no);
        AGC_PLAN p;
        std::memset(&p, 0x21, sizeof p);
        ASSERT_EQ(agc_lit_plan_no(no, &p), 0);
        EXPECT_EQ(p.no_plan, no);
        EXPECT_EQ(p.ind_bdd, -1);
        EXPECT_EQ(p.no_plan_ref, 0);
        EXPECT_STREQ(p.nom, "ORIGINAL");
        // The text takes 8 characters and its terminator, so everything from index 9 must be zero:
        // the whole name field is written, not only the text.
        EXPECT_EQ(std::string(p.nom + 9, sizeof p.nom - 9), std::string(sizeof p.nom - 9, '\0'));
        EXPECT_EQ(p.type, 10);
        EXPECT_EQ(p.type_axes, 0);
        expect_near(p.mat, IDENT, 9, 0.0, "axes");
        for (int i = 0; i < 3; i++) EXPECT_EQ(p.ori_ref[i], 0.0);
        for (double a : p.angles) EXPECT_EQ(a, 0.0);
    }
    EXPECT_EQ(solutions.calls, 0);
}

// Frames, inverses and the reference origin against what is worked out here, on random planes.
TEST_F(Planes, RandomPlanesAgainstTheirFrames)
{
    // A fixed seed keeps the frames the same from run to run.
    std::mt19937 rng(1234);
    for (int round = 0; round < 8; round++) {
        SCOPED_TRACE(round);
        // Each round starts from a newly opened database so that numbers 2 and 3 are free again;
        // opened_ is cleared by hand because the database was closed behind the fixture's back.
        ferme_desalloue_bdd();
        opened_ = false;
        open();
        two_planes(rng);
        AGC_PLAN p;
        ASSERT_EQ(agc_lit_plan_no(3, &p), 0);
        EXPECT_EQ(p.ind_bdd, e3_);
        EXPECT_EQ(p.no_plan, 3);
        EXPECT_EQ(p.no_plan_ref, 2);
        EXPECT_STREQ(p.nom, "P3");
        EXPECT_EQ(p.type_axes, 2);
        EXPECT_EQ(p.coef0, 2.0);
        EXPECT_EQ(p.coef1, 3.0);
        expect_near(p.mat, f3_.mat, 9, 0.0, "axes");
        expect_near(p.ori, f3_.ori, 3, 0.0, "origin");
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) {
                double s = 0;
                // Term (i, j) of mat times mati, which must be the identity matrix.
                for (int k = 0; k < 3; k++) s += p.mat[3 * i + k] * p.mati[3 * k + j];
                EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
            }
        double want[3];
        // For a stored plane, ori_ref is the reference plane's origin in the plane's own frame,
        // not in base coordinates.
        from_base(f3_, f2_.ori, want);
        expect_near(p.ori_ref, want, 3, 1e-9, "reference origin");

        AGC_PLAN q;
        ASSERT_EQ(agc_lit_plan_ind(e2_, &q), 0);
        EXPECT_EQ(q.no_plan, 2);
        EXPECT_EQ(q.no_plan_ref, 1);
        // Plane 2 refers to plane 1, whose origin is the base origin.
        const double base_origin[3] = {0, 0, 0};
        from_base(f2_, base_origin, want);
        expect_near(q.ori_ref, want, 3, 1e-9, "reference origin of plane 2");
    }
}

TEST_F(Planes, AnglesFromTheHistory)
{
    // Degrees in the history: 90 and 45 must come back as PI / 2 and PI / 4.
    const double reals[6] = {90, 0, 45, 0, 0, 0};
    Frame f{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 10}};
    // Kind 323 has axis type 20, for which the six angles are taken from the history's reals with
    // no calculation asked.
    int e = add_plane("TILTED", 10, 2, f, 323, 7, reals);
    AGC_PLAN p;
    ASSERT_EQ(agc_lit_plan_ind(e, &p), 0);
    EXPECT_EQ(p.type_axes, 20);
    const double want[6] = {PI / 2, 0, PI / 4, 0, 0, 0};
    expect_near(p.angles, want, 6, 1e-15, "angles");
    EXPECT_EQ(solutions.calls, 0);
}

TEST_F(Planes, AnglesFromTheMachiningSolutions)
{
    std::mt19937 rng(99);
    struct Case {
        const char* what;
        int type, typdef, result, mode;
        // Whether the read is expected to call the calculation at all; axis types 9 to 12 and
        // element type 12 must skip it and keep zero angles.
        bool asked;
    };
    const Case cases[] = {
        {"no solution", 10, 11110, 0, 0, true},
        {"first only", 10, 11110, 0, 1, true},
        {"second only", 13, 12013, 0, 2, true},
        {"both", 10, 11010, 0, 3, true},
        {"calculation failed", 10, 11110, 117, 3, true},
        {"axis type 9", 10, 11113, 0, 3, false},
        {"axis type 10", 10, 11313, 0, 3, false},
        {"axis type 11", 10, 11413, 0, 3, false},
        {"axis type 12", 10, 11213, 0, 3, false},
        {"developed plane", 12, 11110, 0, 3, false},
        {"kind outside the table: axis type 0", 10, 5, 0, 3, true},
    };
    int num = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame f = random_frame(rng);
        Frame m = random_frame(rng);
        // Reset for each case, since the check below expects the call count of one read.
        solutions = Solutions();
        solutions.result = c.result;
        solutions.mode = c.mode;
        // The second solution is the first turned by 180 with the tilt reversed: 30 + 180 = 210
        // and -60 becomes 60. Four different values reveal a swapped pair.
        solutions.a1 = 30;
        solutions.a2 = -60;
        solutions.b1 = 210;
        solutions.b2 = 60;
        std::memcpy(solutions.m, m.mat, sizeof m.mat);
        int e = add_plane("M", c.type, num++, f, c.typdef, 7);
        // Keeps the plane number below the table's limit by starting again at 2.
        if (num >= MAXPLA_gen) num = 2;
        AGC_PLAN p;
        ASSERT_EQ(agc_lit_plan_ind(e, &p), 0);
        EXPECT_EQ(solutions.calls, c.asked ? 1 : 0);
        // Starts at 0 because a kind outside the table, such as 5, leaves it untouched, and the
        // read gives axis type 0 for it.
        int axes = 0;
        agc_typdef2typeaxes(c.typdef, &axes);
        EXPECT_EQ(p.type_axes, axes);
        if (c.asked) {
            EXPECT_EQ(solutions.elt, e);
        }
        // One matrix serves both solutions, so the third angle is the same in both halves.
        double r = expected_turn(f.mat, m.mat);
        const double first[3] = {PI / 6, -PI / 3, r};
        const double second[3] = {7 * PI / 6, PI / 3, r};
        const double zero[3] = {0, 0, 0};
        const double* lo = zero;
        const double* hi = zero;
        // With no solution, or after a failed calculation, the read itself still succeeds and all
        // six angles are zero.
        if (c.asked && c.result == 0) {
            // A single solution fills both halves; only mode 3 gives each half its own.
            if (c.mode == 1) lo = hi = first;
            if (c.mode == 2) lo = hi = second;
            if (c.mode == 3) lo = first, hi = second;
        }
        expect_near(p.angles, lo, 3, 1e-12, "first half");
        expect_near(p.angles + 3, hi, 3, 1e-12, "second half");
    }
}

TEST_F(Planes, ReadFailures)
{
    Frame f{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 2, 3}};
    // A plane whose reference element is gone, and one without history.
    int gone = aj_bdd_elt();
    e_type(1, gone);
    int e = add_plane("ORPHAN", 10, 2, f, 11110, gone);
    // Deleted only after the plane is built, so the history names an element that no longer
    // exists.
    ASSERT_EQ(sup_bdd_elt(gone), 1);
    int bare = add_plane("BARE", 10, 3, f, 11110, 7);
    ASSERT_EQ(sup_his(bare), 1);
    for (int elt : {e, bare}) {
        AGC_PLAN p;
        EXPECT_EQ(agc_lit_plan_ind(elt, &p), -16200) << elt;
    }
    AGC_PLAN p;
    // Reading by number meets the same missing reference and gives the same error as reading by
    // element.
    EXPECT_EQ(agc_lit_plan_no(2, &p), -16200);
    // A fictitious plane fails too when its reference plane can't be read.
    EXPECT_EQ(agc_lit_plan_fictif(3, p.mat, p.ori, &p), -16200);
}

TEST_F(Planes, FictitiousPlaneOnAReferencePlane)
{
    std::mt19937 rng(7);
    two_planes(rng);
    // Gives the reference plane angles that are not zero, PI / 4 and PI / 2, which the failure
    // check at the end depends on.
    solutions.mode = 1;
    solutions.a1 = 45;
    solutions.a2 = 90;
    Frame m = random_frame(rng);
    std::memcpy(solutions.m, m.mat, sizeof m.mat);
    AGC_PLAN ref;
    ASSERT_EQ(agc_lit_plan_no(3, &ref), 0);

    Frame g = random_frame(rng);
    // The script changes after ref was read, so angles taken over from the reference plane can't
    // pass for newly calculated ones.
    solutions.mode = 2;
    solutions.b1 = -90;
    solutions.b2 = 180;
    AGC_PLAN p;
    ASSERT_EQ(agc_lit_plan_fictif(3, g.mat, g.ori, &p), 0);
    // Both are -1 because the plane has neither a number nor an element; the name, type and
    // coefficients come from the reference plane.
    EXPECT_EQ(p.no_plan, -1);
    EXPECT_EQ(p.ind_bdd, -1);
    EXPECT_EQ(p.no_plan_ref, 3);
    EXPECT_STREQ(p.nom, "P3");
    EXPECT_EQ(p.type, 10);
    EXPECT_EQ(p.type_axes, ref.type_axes);
    EXPECT_EQ(p.coef0, ref.coef0);
    EXPECT_EQ(p.coef1, ref.coef1);
    // Here ori_ref is the reference plane's origin in base coordinates, unlike a stored plane,
    // where it is in the plane's own frame.
    expect_near(p.ori_ref, f3_.ori, 3, 0.0, "reference origin");
    expect_near(p.mat, g.mat, 9, 0.0, "axes");
    expect_near(p.ori, g.ori, 3, 0.0, "origin");
    expect_near(solutions.axes, g.mat, 9, 0.0, "axes given to the calculation");
    for (int i = 0; i < 9; i++) {
        // The inverse must be the transpose: i = 5 is row 1, column 2, compared with g.mat[7].
        int r = i / 3, c = i % 3;
        EXPECT_NEAR(p.mati[i], g.mat[3 * c + r], 1e-12) << i;
    }
    // Rotary angles are converted without wrapping, so -90 stays -PI / 2; only the turn is brought
    // into 0 to 2 PI.
    const double second[3] = {-PI / 2, PI, expected_turn(g.mat, m.mat)};
    expect_near(p.angles, second, 3, 1e-12, "first half");
    expect_near(p.angles + 3, second, 3, 1e-12, "second half");

    // A failing calculation is the result; the angles stay the reference plane's.
    solutions.mode = 1;
    solutions.result_matrice = 117;
    AGC_PLAN q;
    EXPECT_EQ(agc_lit_plan_fictif(3, g.mat, g.ori, &q), 117);
    expect_near(q.angles, ref.angles, 6, 0.0, "reference angles");
    // If the reference angles were zero, the comparison above could not tell kept angles from
    // cleared ones.
    EXPECT_NE(ref.angles[0], 0.0);
}

TEST_F(Planes, ProjectionsOfTheCurrentFrame)
{
    std::mt19937 rng(42);
    two_planes(rng);
    std::uniform_real_distribution<double> u(-100.0, 100.0);
    // The validity call has to come first: agc_projection_3d takes no plane numbers and works on
    // the pair given there.
    int valid = -1;
    // Points of plane 3 expressed in plane 2.
    ASSERT_EQ(agc_validite_projection(2, 3, &valid), 0);
    EXPECT_EQ(valid, 1);
    for (int mode = 0; mode <= 4; mode++) {
        SCOPED_TRACE(mode);
        std::vector<double> pts(12), want(12);
        for (double& x : pts) x = u(rng);
        for (int k = 0; k < 4; k++) {
            const double* p = &pts[3 * k];
            double* w = &want[3 * k];
            double b[3];
            // Mode 0 goes from plane 3 to plane 2 and mode 1 goes back; both pass through base
            // coordinates.
            switch (mode) {
            case 0: to_base(f3_, p, b); from_base(f2_, b, w); break;
            case 1: to_base(f2_, p, b); from_base(f3_, b, w); break;
            case 2:
                to_base(f3_, p, b);
                // Replaces plane 3's origin with plane 2's, which from_base then removes. Only the
                // difference between the axes is left, with no shift.
                for (int j = 0; j < 3; j++) b[j] -= f3_.ori[j] - f2_.ori[j];
                from_base(f2_, b, w);
                break;
            case 3:  // in base axes
                // Only the shift between origins: with X origins 10 and 4, an X of 1 becomes 7.
                for (int j = 0; j < 3; j++) w[j] = p[j] + f3_.ori[j] - f2_.ori[j];
                break;
            default: std::copy(p, p + 3, w);
            }
        }
        // The mode travels in bufi[0]; the other entries are filled with leftovers to show that
        // they don't affect the points.
        for (int i = 0; i < 10; i++) {
            bufi[i] = i == 0 ? mode : 5 + i;
            bufr[i] = 1.5 * i;
        }
        std::strcpy(bufs, "LEFT OVER");
        ASSERT_EQ(agc_projection_3d(4, pts.data()), 0);
        expect_near(pts.data(), want.data(), 12, 1e-9, "points");
        for (int i = 0; i < 10; i++) {
            // The call clears the buffers, mode included, so a caller must set the mode again
            // before each projection.
            EXPECT_EQ(bufi[i], 0);
            EXPECT_EQ(bufr[i], 0.0);
        }
        EXPECT_STREQ(bufs, "");
    }
}

TEST_F(Planes, ValidityOfAProjection)
{
    std::mt19937 rng(5);
    two_planes(rng);
    struct Case {
        int a, b, valid, err;
    };
    // The same plane twice is not valid but is no error. Number 0 is accepted, while -1 gives
    // error 117 and valid is still set to 0.
    const Case cases[] = {{2, 2, 0, 0}, {3, 3, 0, 0}, {2, 3, 1, 0}, {0, 3, 1, 0}, {2, -1, 0, 117}};
    for (const Case& c : cases) {
        int valid = -9;
        EXPECT_EQ(agc_validite_projection(c.a, c.b, &valid), c.err) << c.a << " " << c.b;
        EXPECT_EQ(valid, c.valid) << c.a << " " << c.b;
    }
}

TEST_F(Planes, RotationFromAHistory)
{
    Frame f{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
    // Only the first three reals are the rotation, returned as stored with no change of unit; 4, 5
    // and 6 would reveal a wrong offset.
    const double reals[6] = {1.5, -2.5, 33.0, 4, 5, 6};
    int e = add_plane("R", 10, 2, f, 11110, 7, reals);
    double a = 0, b = 0, c = 0;
    EXPECT_EQ(agc_lit_rotation_histo(e, &a, &b, &c), 0);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, -2.5);
    EXPECT_EQ(c, 33.0);
    // An element without history: the reads' error word; a missing element: -1.
    int bare = aj_bdd_elt();
    EXPECT_EQ(agc_lit_rotation_histo(bare, &a, &b, &c), ERR_HYS_L_VEC);
    // On this failure the output is cleared and does not keep the earlier 1.5.
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(agc_lit_rotation_histo(bare + 1, &a, &b, &c), -1);
}

// Only the chosen coordinate of the history point changes; the rest of the history, the
// element and the plane table stay as they were.
TEST_F(Planes, AltitudeOfAPlane)
{
    std::mt19937 rng(3);
    for (int axis = 0; axis < 3; axis++) {
        SCOPED_TRACE(axis);
        ferme_desalloue_bdd();
        opened_ = false;
        open();
        two_planes(rng);
        // Taken before the change, as the stored history is compared part by part afterwards.
        agtest::StoredHistory before = agtest::stored_history(e3_);
        AGC_HISTOGEO hb;
        ASSERT_EQ(agc_lit_histo_geo(&hb, e3_), 0);
        AGC_PLAN pb, pa;
        // Both records start at zero so that bytes the read does not write, such as padding, are
        // equal when the two are compared with memcmp.
        std::memset(&pb, 0, sizeof pb);
        std::memset(&pa, 0, sizeof pa);
        ASSERT_EQ(agc_lit_plan_no(3, &pb), 0);
        int elt = -7;
        // Success is 1 here, not 0, and elt receives the plane's element.
        ASSERT_EQ(agc_modif_alti_plan(3, axis, -42.5, &elt), 1);
        EXPECT_EQ(elt, e3_);

        agtest::StoredHistory after = agtest::stored_history(e3_);
        ASSERT_EQ(after.tri.size(), before.tri.size());
        TRIPLET want = before.tri[0];
        // The point starts as (5, 6, 7), so axis 1 must give (5, -42.5, 7).
        want.pt[axis] = -42.5;
        EXPECT_TRUE(agtest::same_triplet(after.tri[0], want));
        EXPECT_EQ(after.pnt, before.pnt);
        EXPECT_EQ(after.mod, before.mod);
        EXPECT_EQ(after.dou, before.dou);
        AGC_HISTOGEO ha;
        ASSERT_EQ(agc_lit_histo_geo(&ha, e3_), 0);
        EXPECT_EQ(ha.typdef, hb.typdef);
        EXPECT_EQ(ha.nofo, hb.nofo);
        EXPECT_EQ(ha.nbtri, hb.nbtri);
        EXPECT_STREQ(ha.str, hb.str);
        agc_libere_histo_geo(&ha);
        agc_libere_histo_geo(&hb);

        ASSERT_EQ(agc_lit_plan_no(3, &pa), 0);
        // The frame read from the element is unchanged: moving the history point does not by
        // itself move the plane.
        EXPECT_EQ(std::memcmp(&pa, &pb, sizeof pa), 0);
        char nom[256];
        l_snom(nom, e3_);
        EXPECT_STREQ(nom, "P3");
        EXPECT_EQ(l_type(e3_), 10);
    }
}

TEST_F(Planes, AltitudeRefused)
{
    std::mt19937 rng(8);
    two_planes(rng);
    Frame f = random_frame(rng);
    // Its history holds no triplet, so there is no point whose coordinate could be set.
    add_plane("NO POINT", 10, 4, f, 11110, 7, nullptr, 0);
    // Taken after all the planes are added, so any difference later comes from the refused calls.
    std::string before = state();
    struct Case {
        int plane, axis, result;
    };
    // An axis outside 0 to 2 gives -10010, a plane that is not in the table -16200, and a plane
    // without a history point -10000.
    const Case cases[] = {
        {3, 3, -10010}, {3, -1, -10010}, {5, 0, -16200}, {MAXPLA_gen + 1, 1, -16200},
        {4, 2, -10000},
    };
    for (const Case& c : cases) {
        // Plane and axis in one number: plane 4 with axis 2 shows as 42.
        SCOPED_TRACE(c.plane * 10 + c.axis);
        int elt = -7;
        EXPECT_EQ(agc_modif_alti_plan(c.plane, c.axis, 9.0, &elt), c.result);
        // On refusal elt is still written, with MAXELT_gen, so the starting -7 must not survive.
        EXPECT_EQ(elt, MAXELT_gen);
        EXPECT_EQ(state(), before);
    }
}

// The element cannot be written back: -9997, and the database is as it was.
TEST_F(Planes, AltitudeWhenThePlaneCannotBeWritten)
{
    std::mt19937 rng(11);
    two_planes(rng);
    std::string before = state();
    int elt = -7, r = 0;
    {
        // Lives only inside these braces, so its scope has ended before the state is read for the
        // comparison.
        bdtest::Exhaust dry(0);
        r = agc_modif_alti_plan(3, 2, 1.0, &elt);
    }
    EXPECT_EQ(r, -9997);
    EXPECT_EQ(elt, MAXELT_gen);
    EXPECT_EQ(state(), before);
}

}  // namespace
