// Interface trajectories: created, read and rewritten, checked against what the trajectory table
// of the database holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ag_his_db.h"
#include "agc_his.h"
#include "bd_loc.h"
#include "bd_olt.h"
#include "bd_tra.h"

namespace {

using agtest::AgDb;

// A trajectory as the table stores it.
struct Stored {
    int type, couche, couleur, plan, typp, sarc;
    // The length is the count that l_tabfcatra reports, so comparing two of these vectors checks
    // the number of reals as well as their values.
    std::vector<double> reals;
    std::string text;
};

// Each value is fetched through its own table accessor and not through agc_lit_tra, so the checks
// on creation and rewriting do not lean on the read function under test.
Stored stored(int n)
{
    Stored s;
    s.type = l_typetra(n);
    s.couche = l_couchetra(n);
    s.couleur = l_colortra(n);
    s.plan = l_plantra(n);
    s.typp = l_tyretra(n);
    s.sarc = l_sarctra(n);
    double r[BUF_TAM_NB_REE] = {};
    // nb goes in as the room available in r and comes back as the number of reals read, which then
    // bounds the copy.
    int32_t nb = BUF_TAM_NB_REE;
    l_tabfcatra(1, &nb, r, n);
    s.reals.assign(r, r + nb);
    char t[256] = {0};
    l_strtra(t, n);
    s.text = t;
    return s;
}

// agc_init_tra runs first, so the fields not set below keep their defaults, among them sens 1 and
// no extremity list.
AGC_TRA record(int type, int typp)
{
    AGC_TRA t;
    agc_init_tra(&t);
    t.type = type;
    t.typp = typp;
    t.plan = 1;
    t.couche = 6;
    t.couleur = 3;
    // elt becomes 10.25, 20.25, 30.25 and so on. The values differ, so a swapped index shows, and
    // quarters are exact in binary, so the tests can compare doubles with plain equality.
    for (int i = 0; i < AGC_NB_VEC; i++) t.elt[i] = 10.0 * (i + 1) + 0.25;
    std::strcpy(t.commentaire, "CONTOUR 1");
    return t;
}

// Expected reals of a trajectory that is not a drilling cycle: the elt values as given, then zeros
// up to the full BUF_TAM_NB_REE length.
std::vector<double> twelve_then_zero(const AGC_TRA& t)
{
    std::vector<double> v(t.elt, t.elt + AGC_NB_VEC);
    v.resize(BUF_TAM_NB_REE, 0.0);
    return v;
}

// Drilling reals worked out from the hole: x, y, z, diameter, depth, ..., clearance, cycle.
std::vector<double> drilling_reals(const double* e)
{
    std::vector<double> v(BUF_TAM_NB_REE, 0.0);
    const double x = e[0], y = e[1], z = e[2];
    // With the values from record(), the first point is 30.375, 20.25, -20 (10.25 + 40.25 / 2 and
    // 30.25 - 50.25), the second has z 110.5 (30.25 + 80.25) and the third is the hole position.
    // Entries 9 to 11 stay zero.
    const double r[9] = {x + e[3] / 2, y, z - e[4], x, y, z + e[7], x, y, z};
    std::copy(r, r + 9, v.begin());
    v[12] = e[5];
    v[13] = e[6];
    v[14] = e[8];
    return v;
}

using Trajectories = AgDb;

TEST_F(Trajectories, InitialValues)
{
    AGC_TRA t;
    // Filling the record with a nonzero byte first makes a field that agc_init_tra forgets show up
    // as a wrong value instead of an accidental zero.
    std::memset(&t, 0x6b, sizeof t);
    ASSERT_EQ(agc_init_tra(&t), 0);
    // MAXTRA_gen is one past the highest number the table can give, so an initialised record
    // points at no trajectory.
    EXPECT_EQ(t.pos_bdd, MAXTRA_gen);
    EXPECT_EQ(t.type, 0);
    EXPECT_EQ(t.couche, 0);
    EXPECT_EQ(t.couleur, 1);
    EXPECT_EQ(t.typp, 0);
    EXPECT_EQ(t.plan, 0);
    EXPECT_EQ(t.sens, 1);
    for (double v : t.elt) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(t.tempo, 0.0);
    EXPECT_EQ(t.pene1, 0.0);
    EXPECT_EQ(t.pene2, 0.0);
    // The whole array is compared, not just the text up to its first zero, so stale bytes after
    // the terminator fail too.
    EXPECT_EQ(std::string(t.commentaire, sizeof t.commentaire), std::string(80, '\0'));
    EXPECT_EQ(t.tdep, 0);
    EXPECT_EQ(t.type_pre, 0);
    EXPECT_EQ(t.type_sui, 0);
    EXPECT_EQ(t.elt_dep, nullptr);
    EXPECT_EQ(t.elt_dep_pre, nullptr);
    EXPECT_EQ(t.elt_dep_sui, nullptr);
    EXPECT_EQ(t.tpog, 0);
    EXPECT_EQ(t.nbextrems, 0);
    EXPECT_EQ(t.adrext, nullptr);
}

TEST_F(Trajectories, CreatedAsTheTableStoresThem)
{
    struct Case {
        const char* what;
        int type, typp;
        double cycle;  // elt[8]
        int sens;
        int stored_type;
        bool drilling;
    };
    // Type 255 is stored as 30. Type 1 becomes a drilling type only with real type 5008, and the
    // cycle in elt[8] then chooses 8 or 18. The pair 87.9 and 88.0 guards the choice: rounding
    // 87.9 up to 88 would give 18 instead of 8.
    const Case cases[] = {
        {"straight move", 2, 4000, 90.0, 1, 2, false},
        {"clockwise arc", 3, 4041, 90.0, 0, 3, false},
        {"provisional type", 255, 4100, 90.0, 1, 30, false},
        {"drilling cycle 83.7", 1, 5008, 83.7, 1, 8, true},
        {"drilling cycle 81", 1, 5008, 81.0, 0, 8, true},
        {"drilling cycle 87.9", 1, 5008, 87.9, 1, 8, true},
        {"drilling cycle 82", 1, 5008, 82.0, 1, 18, true},
        {"drilling cycle 88", 1, 5008, 88.0, 1, 18, true},
        {"type 1 of another real type", 1, 5009, 83.0, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AGC_TRA t = record(c.type, c.typp);
        t.elt[8] = c.cycle;
        t.sens = c.sens;
        // The cases share one database, so the expected number is worked out from the last one
        // before each creation.
        int last = dernier_tra();
        ASSERT_EQ(agc_cree_tra(&t), 0);
        EXPECT_EQ(t.pos_bdd, last + 1);
        EXPECT_EQ(dernier_tra(), last + 1);
        // Creation also writes the converted type back into the caller's record.
        EXPECT_EQ(t.type, c.stored_type);
        EXPECT_EQ(t.tpog, 0);
        Stored s = stored(t.pos_bdd);
        EXPECT_EQ(s.type, c.stored_type);
        EXPECT_EQ(s.couche, 6);
        EXPECT_EQ(s.couleur, 3);
        EXPECT_EQ(s.plan, 1);
        EXPECT_EQ(s.typp, c.typp);
        EXPECT_EQ(s.sarc, c.sens ? 1 : 0);
        EXPECT_EQ(s.text, "CONTOUR 1");
        EXPECT_EQ(s.reals, c.drilling ? drilling_reals(t.elt) : twelve_then_zero(t));
    }
}

// The first trajectory of an empty table is number 0, which the table's append also answers on
// failure: it is taken as made only when the table grew to it.
TEST_F(Trajectories, FirstTrajectoryIsNumberZero)
{
    // The test means something only on an empty table, where -1 stands for no last trajectory.
    ASSERT_EQ(dernier_tra(), -1);
    AGC_TRA t = record(2, 4000);
    ASSERT_EQ(agc_cree_tra(&t), 0);
    EXPECT_EQ(t.pos_bdd, 0);
    EXPECT_EQ(valid_tra(0), 1);
    EXPECT_EQ(stored(0).type, 2);
}

// An extremity list goes to the trajectory, which takes the array over.
TEST_F(Trajectories, ExtremityListIsHandedToTheTable)
{
    AGC_TRA t = record(4, 4000);
    t.nbextrems = 3;
    // Nine doubles make three points of three coordinates. Nothing in the test frees them, since
    // ownership passes to the table.
    t.adrext = static_cast<double*>(mallocC(9 * sizeof(double)));
    for (int i = 0; i < 9; i++) t.adrext[i] = i * 1.5;
    double* given = t.adrext;
    ASSERT_EQ(agc_cree_tra(&t), 0);
    EXPECT_EQ(t.tpog, 1);
    int32_t nb = 0;
    double* v = nullptr;
    ASSERT_EQ(l_adrtra_pol(3, &nb, &v, t.pos_bdd), 1);
    EXPECT_EQ(nb, 3);
    // Equal addresses, and not just equal contents, show that no copy was made.
    EXPECT_EQ(v, given);

    AGC_TRA r;
    ASSERT_EQ(agc_lit_tra(t.pos_bdd, &r), 0);
    EXPECT_EQ(r.tpog, 1);
    EXPECT_EQ(r.nbextrems, 3);
    // The record read back shares the table's own array. The check is an ASSERT because the loop
    // below dereferences the pointer.
    ASSERT_EQ(r.adrext, given);
    for (int i = 0; i < 9; i++) EXPECT_EQ(r.adrext[i], i * 1.5);
}

// Creation writes nothing of the record but its number, type and extremity flag, and never past
// it, whatever its comment holds.
TEST_F(Trajectories, CreationStaysWithinTheRecord)
{
    // The guard bytes follow the record directly, so a write running past its end changes them.
    struct Guarded {
        AGC_TRA t;
        unsigned char guard[512];
    };
    // The three types take the three conversions: 2 stays 2, 255 becomes 30, and 1 with real type
    // 5008 and cycle 81 becomes 8.
    for (int type : {2, 255, 1}) {
        SCOPED_TRACE(type);
        Guarded g;
        std::memset(&g, 0xc3, sizeof g);
        agc_init_tra(&g.t);
        g.t.type = type;
        g.t.typp = type == 1 ? 5008 : 4000;
        g.t.elt[8] = 81.0;
        std::memset(g.t.commentaire, 'C', sizeof g.t.commentaire);  // no terminating zero
        AGC_TRA expect;
        // The bytes are copied with memcpy because the later memcmp also compares any padding,
        // which a plain assignment need not preserve.
        std::memcpy(&expect, &g.t, sizeof expect);
        ASSERT_EQ(agc_cree_tra(&g.t), 0);
        for (unsigned char b : g.guard) ASSERT_EQ(b, 0xc3);
        expect.pos_bdd = g.t.pos_bdd;
        expect.type = type == 2 ? 2 : (type == 255 ? 30 : 8);
        EXPECT_EQ(std::memcmp(&expect, &g.t, sizeof expect), 0);
        // The comment is 80 bytes with no terminator, and 79 of them reach the table.
        EXPECT_EQ(stored(g.t.pos_bdd).text, std::string(79, 'C'));
    }
}

// A full table: -6401 and the database as it was.
TEST_F(Trajectories, FullTableCreatesNothing)
{
    // The loop asks for one append more than the table can hold, so it ends with a refused one.
    for (int k = 0; k <= MAXTRA_gen; k++) aj_bdd_tra();
    ASSERT_EQ(dernier_tra(), MAXTRA_gen - 1);
    std::string before = state();
    AGC_TRA t = record(2, 4000);
    EXPECT_EQ(agc_cree_tra(&t), -6401);
    EXPECT_EQ(t.pos_bdd, MAXTRA_gen);
    EXPECT_EQ(state(), before);
}

TEST_F(Trajectories, ReadGivesTheStoredValues)
{
    AGC_TRA t = record(3, 4041);
    t.sens = 0;
    ASSERT_EQ(agc_cree_tra(&t), 0);
    AGC_TRA r;
    // A nonzero fill shows that reading resets even the fields the table does not supply, such as
    // tempo and elt_dep.
    std::memset(&r, 0x11, sizeof r);
    ASSERT_EQ(agc_lit_tra(t.pos_bdd, &r), 0);
    EXPECT_EQ(r.pos_bdd, t.pos_bdd);
    EXPECT_EQ(r.type, 3);
    EXPECT_EQ(r.typp, 4041);
    EXPECT_EQ(r.plan, 1);
    EXPECT_EQ(r.couche, 6);
    EXPECT_EQ(r.couleur, 3);
    EXPECT_EQ(r.sens, 0);
    // elt[3] comes back as 40.25 although the real type is 4041: the adjustment of that real
    // belongs to rewriting, not to creation.
    for (int i = 0; i < AGC_NB_VEC; i++) EXPECT_EQ(r.elt[i], t.elt[i]) << i;
    EXPECT_STREQ(r.commentaire, "CONTOUR 1");
    EXPECT_EQ(r.tpog, 0);
    EXPECT_EQ(r.adrext, nullptr);
    EXPECT_EQ(r.tempo, 0.0);
    EXPECT_EQ(r.elt_dep, nullptr);
}

// The table keeps 255 characters of text; the record's comment takes 79 and nothing beyond.
TEST_F(Trajectories, ReadCutsALongTextToTheRecord)
{
    AGC_TRA t = record(2, 4000);
    ASSERT_EQ(agc_cree_tra(&t), 0);
    ASSERT_EQ(e_strtra(std::string(255, 'T').c_str(), t.pos_bdd), 1);
    struct Guarded {
        AGC_TRA t;
        unsigned char guard[256];
    } g;
    std::memset(g.guard, 0x3c, sizeof g.guard);
    ASSERT_EQ(agc_lit_tra(t.pos_bdd, &g.t), 0);
    EXPECT_EQ(std::string(g.t.commentaire), std::string(79, 'T'));
    for (unsigned char b : g.guard) ASSERT_EQ(b, 0x3c);
}

TEST_F(Trajectories, ReadOfAMissingTrajectory)
{
    AGC_TRA t = record(2, 4000);
    ASSERT_EQ(agc_cree_tra(&t), 0);
    ASSERT_EQ(sup_bdd_tra(t.pos_bdd), 1);
    // A deleted number, the number after it and a negative one must be refused alike.
    for (int n : {t.pos_bdd, t.pos_bdd + 1, -1}) {
        SCOPED_TRACE(n);
        AGC_TRA r, init;
        // Both records start from the same zero bytes, so memcmp cannot fail on padding that the
        // initialisation leaves alone.
        std::memset(&r, 0, sizeof r);
        std::memset(&init, 0, sizeof init);
        EXPECT_EQ(agc_lit_tra(n, &r), -6401);
        agc_init_tra(&init);
        EXPECT_EQ(std::memcmp(&r, &init, sizeof r), 0);
    }
}

TEST_F(Trajectories, RewriteStoresTheRecord)
{
    AGC_TRA t = record(2, 4000);
    ASSERT_EQ(agc_cree_tra(&t), 0);
    // A second trajectory stands next to the first, to show that rewriting one leaves its
    // neighbour alone.
    AGC_TRA other = record(3, 4000);
    ASSERT_EQ(agc_cree_tra(&other), 0);

    AGC_TRA r;
    ASSERT_EQ(agc_lit_tra(t.pos_bdd, &r), 0);
    r.type = 7;
    r.couche = 9;
    r.couleur = 12;
    r.plan = 2;
    r.typp = 4100;
    r.sens = 0;
    for (int i = 0; i < AGC_NB_VEC; i++) r.elt[i] = -1.0 - i;
    std::strcpy(r.commentaire, "REWRITTEN");
    ASSERT_EQ(agc_ecrit_tra(r.pos_bdd, r), 0);
    Stored s = stored(t.pos_bdd);
    EXPECT_EQ(s.type, 7);
    EXPECT_EQ(s.couche, 9);
    EXPECT_EQ(s.couleur, 12);
    EXPECT_EQ(s.plan, 2);
    EXPECT_EQ(s.typp, 4100);
    EXPECT_EQ(s.sarc, 0);
    EXPECT_EQ(s.text, "REWRITTEN");
    EXPECT_EQ(s.reals, twelve_then_zero(r));
    Stored o = stored(other.pos_bdd);
    EXPECT_EQ(o.type, 3);
    EXPECT_EQ(o.text, "CONTOUR 1");
}

TEST_F(Trajectories, RewriteOfRealType4041SetsReal3)
{
    struct Case {
        double elt3, real3;
    };
    // 0.0 gives 1.0 and 4.0 gives 3.0, while 2.5 and -4.0 both give 2.0.
    const Case cases[] = {{0.0, 1.0}, {4.0, 3.0}, {2.5, 2.0}, {-4.0, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elt3);
        AGC_TRA t = record(3, 4041);
        ASSERT_EQ(agc_cree_tra(&t), 0);
        ASSERT_EQ(agc_lit_tra(t.pos_bdd, &t), 0);
        t.elt[3] = c.elt3;
        ASSERT_EQ(agc_ecrit_tra(t.pos_bdd, t), 0);
        // Only entry 3 is replaced in the expected reals, so the others must pass through
        // unchanged.
        std::vector<double> want = twelve_then_zero(t);
        want[3] = c.real3;
        EXPECT_EQ(stored(t.pos_bdd).reals, want);
    }
}

// A trajectory that the table does not hold: its type is refused, nothing changes.
TEST_F(Trajectories, RewriteOfAMissingTrajectory)
{
    AGC_TRA t = record(2, 4000);
    ASSERT_EQ(agc_cree_tra(&t), 0);
    std::string before = state();
    // MAXTRA_gen is the number an initialised record carries, so this also covers writing a record
    // that was never created.
    for (int n : {t.pos_bdd + 1, -1, MAXTRA_gen}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(agc_ecrit_tra(n, t), -9063);
        EXPECT_EQ(state(), before);
    }
}

}  // namespace
