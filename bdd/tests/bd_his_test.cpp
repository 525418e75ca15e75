// Tests of history records, element sub-records and colours, links, groups and group members.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"

namespace {

// Holes and tail of the allocator: equal snapshots mean that everything obtained between them
// was given back.
struct AllocSnapshot {
    // Scalar part of the allocator state, copied field by field from ETAT_ALLOC. Two snapshots
    // with the same amount left can still differ here, through the frontier address or the
    // increment count.
    uint32_t reste = 0;
    char* frontiere = nullptr;
    int nb_incr = 0;
    // Address and size of each hole, in the order lit_trou_allocC lists them. Vector equality is
    // ordered, so the same holes listed in another order would compare as different.
    std::vector<std::pair<char*, uint32_t>> trous;
    // The defaulted comparison goes member by member, so a field added to the struct joins the
    // check without further work.
    bool operator==(const AllocSnapshot&) const = default;
};

// Reads the scalar state first, then enumerates the holes. Take one snapshot before the first
// allocation under test and one after the last release, then compare them with ==.
AllocSnapshot snapshot()
{
    AllocSnapshot s;
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    s.reste = e.reste;
    s.frontiere = e.frontiere;
    s.nb_incr = e.nb_incr;
    char* a = nullptr;
    uint32_t t = 0;
    // Hole indexes start at 0 and the walk ends at the first index for which the call returns 0,
    // so an allocator without holes gives an empty vector.
    for (int i = 0; lit_trou_allocC(i, &a, &t); i++)
        s.trous.emplace_back(a, t);
    return s;
}

// The two element references are the first and third arguments, each followed by its own integer:
// triplet(22, 2, 23, 3, ...) refers to elements 22 and 23. Passing MAXELT in either place means no
// element.
TRIPLET triplet(int p0, int m0, int p1, int m1, double x, double y, double z)
{
    TRIPLET t;
    t.p0 = p0;
    t.m0 = m0;
    t.p1 = p1;
    t.m1 = m1;
    t.pt[0] = x;
    t.pt[1] = y;
    t.pt[2] = z;
    return t;
}

// Slot 0 holds a small element table: the 12 reserved elements and working elements 12 to 39.
// Elements from 12 up keep real reference counts.
class HistDb : public ::testing::Test {
protected:
    // Elements 0 to 39 have records, so NB_ELTS itself is the first number without one. The tests
    // pass it as a bad number, and it is also the number the next aj_bdd_elt returns.
    static constexpr int NB_ELTS = 40;
    // Kept above NB_ELTS so that numbers 40 to 63 lie under the limit yet have no record. The
    // value 64 is what the reference readers return for no element.
    static constexpr int MAXELT = 64;

    // Prepares the allocator, then piece slot 0 and its limits, then the element table with 40
    // records. The limits are set before alloue_glo_elt is called.
    void SetUp() override
    {
        // The globals are saved before the first assertion. When an assertion here fails,
        // GoogleTest skips the test body but still runs TearDown, which must then find real values
        // to restore.
        ancien_ind = indpiece_bdd;
        ancien_maxelt = MAXELT_gen_bdd[0];
        ancien_maxpla = MAXPLA_gen_bdd[0];
        ASSERT_EQ(alloue_allocC(4000000, 10), 0);
        indpiece_bdd = 0;
        MAXELT_gen = MAXELT;
        MAXPLA_gen = 10;
        ASSERT_NE(alloue_glo_elt(), 0);
        // The assertion ties each new record to the next number from 0. The tests rely on it when
        // they use literals such as 20 or 21 as existing elements.
        for (int n = 0; n < NB_ELTS; n++)
            ASSERT_EQ(aj_bdd_elt(), n);
    }

    // Undoes SetUp in reverse: the element table goes first, while its allocator still exists and
    // slot 0 is still the current piece. The saved globals come back last.
    void TearDown() override
    {
        desalloue_glo_elt();
        desalloue_allocC();
        indpiece_bdd = ancien_ind;
        MAXELT_gen_bdd[0] = ancien_maxelt;
        MAXPLA_gen_bdd[0] = ancien_maxpla;
    }

    // Counts of elements 12 to NB_ELTS - 1.
    static std::vector<int> counts()
    {
        // Entry i of the result belongs to element i + NB_ELT_RESERVES: element 21 is at index 9,
        // and the vector has 28 entries. Comparing two such vectors also reveals a count that
        // moved on an element the test did not name.
        std::vector<int> c;
        for (int n = NB_ELT_RESERVES; n < NB_ELTS; n++)
            c.push_back(l_compt(n));
        return c;
    }

    // Shrinks element n's record to `nbt` fields, as a record read from an older file.
    static void shrink_record(int n, int nbt)
    {
        // A failed ASSERT in this helper returns from the helper alone; the calling test goes on
        // with the record as it is.
        ASSERT_EQ(realloue_stucture_globale(nbt, glo_elt(n)), 1);
    }

    // Values found by SetUp and put back by TearDown, so that a test leaves the piece index and
    // the slot 0 limits as it found them.
    int ancien_ind = 0;
    int32_t ancien_maxelt = 0;
    int32_t ancien_maxpla = 0;
};

using HistRecord = HistDb;
using HistSub = HistDb;
using HistLinks = HistDb;
using HistGroups = HistDb;

// ---------------------------------------------------------------------------------------------
// History records.

TEST_F(HistRecord, NoHistoryReadsDefaultsAndRefusesWrites)
{
    const int n = 20;
    EXPECT_EQ(tes_his(n), 0);

    // The destinations start with values other than the defaults, so each check proves that the
    // refused read wrote its default rather than leaving the variable alone.
    int i = 7;
    EXPECT_EQ(l_ent_his(0, &i, n), 0);
    EXPECT_EQ(i, 0);
    // The default of a reference is MAXELT, not 0, because 0 is the number of an existing element.
    int p = 7;
    EXPECT_EQ(l_pnt_his(0, &p, n), 0);
    EXPECT_EQ(p, MAXELT);
    double d = 7.0;
    EXPECT_EQ(l_dou_his(0, &d, n), 0);
    EXPECT_EQ(d, 0.0);
    char s[HIS_LONG_STR] = "junk";
    EXPECT_EQ(l_str_his(0, s, n), 0);
    EXPECT_EQ(s[0], '\0');
    unsigned char b = 7;
    EXPECT_EQ(l_bit_his(0, &b, n), 0);
    EXPECT_EQ(b, 0);
    TRIPLET t = triplet(1, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(l_tri_his(0, &t, n), 0);
    EXPECT_EQ(t.p0, MAXELT);
    EXPECT_EQ(t.p1, MAXELT);
    EXPECT_EQ(t.pt[2], 0.0);
    // The structure starts at zero, so the ones on the diagonal come from the call: without a
    // history, a placement reads as the identity matrix with no references.
    MTXCONV m{};
    EXPECT_EQ(l_mtx_his(0, &m, n), 0);
    EXPECT_EQ(m.mat[0], 1.0);
    EXPECT_EQ(m.mat[4], 1.0);
    EXPECT_EQ(m.mat[1], 0.0);
    EXPECT_EQ(m.ori.p0, MAXELT);

    int (*const tailles[])(int32_t, int) = {all_tri_his, all_ent_his, all_dou_his, all_str_his,
                                            all_pnt_his, all_mod_his, all_mtx_his, all_bit_his,
                                            rea_tri_his, rea_pnt_his};
    for (auto f : tailles)
        EXPECT_EQ(f(2, n), 0);
    int (*const parelt[])(int) = {tes_tri_his, tes_ent_his, tes_dou_his, tes_str_his, tes_pnt_his,
                                  tes_mod_his, tes_mtx_his, tes_bit_his, raz_tri_his, raz_mtx_his,
                                  des_tri_his, des_bit_his};
    for (auto f : parelt)
        EXPECT_EQ(f(n), 0);
    // Writes without a history are refused too. The reference write must fail before it counts its
    // target, which is why element 21 still has a count of 0.
    EXPECT_EQ(e_ent_his(0, 1, n), 0);
    EXPECT_EQ(e_pnt_his(0, 21, n), 0);
    EXPECT_EQ(l_compt(21), 0);
}

TEST_F(HistRecord, BadElementNumbers)
{
    // One number below the range, the first one without a record, the value for no element, and
    // INT_MIN, which cannot be negated in an int and so tests any handling of negative numbers.
    for (int n : {-1, NB_ELTS, MAXELT, INT_MIN}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(cre_his(n), 0);
        EXPECT_EQ(tes_his(n), 0);
        EXPECT_EQ(sup_his(n), 0);
        // A bad element number still gets the default written: 9 becomes 0.
        int v = 9;
        EXPECT_EQ(l_mod_his(0, &v, n), 0);
        EXPECT_EQ(v, 0);
    }
}

// Every array is sized, filled, rewritten in part and read back.
TEST_F(HistRecord, EightArraysWrittenRewrittenAndRead)
{
    const int n = 20;
    ASSERT_EQ(cre_his(n), 1);
    EXPECT_EQ(tes_his(n), 1);
    ASSERT_EQ(all_tri_his(2, n), 1);
    ASSERT_EQ(all_ent_his(3, n), 1);
    ASSERT_EQ(all_dou_his(4, n), 1);
    ASSERT_EQ(all_str_his(2, n), 1);
    ASSERT_EQ(all_pnt_his(3, n), 1);
    ASSERT_EQ(all_mod_his(2, n), 1);
    ASSERT_EQ(all_mtx_his(1, n), 1);
    ASSERT_EQ(all_bit_his(5, n), 1);
    // The expected sizes follow the order of the function table below and the sizes just
    // requested. Both tables are indexed up to HIS_NB_CHAMPS, so a new history array needs an
    // entry at the same position in each.
    const int attendus[] = {2, 3, 4, 2, 3, 2, 1, 5};
    int (*const tes[])(int) = {tes_tri_his, tes_ent_his, tes_dou_his, tes_str_his,
                               tes_pnt_his, tes_mod_his, tes_mtx_his, tes_bit_his};
    for (int k = 0; k < HIS_NB_CHAMPS; k++)
        EXPECT_EQ(tes[k](n), attendus[k]) << k;

    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(e_ent_his(i, 100 + i, n), 1);
        EXPECT_EQ(e_pnt_his(i, 21 + i, n), 1);
    }
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(e_dou_his(i, 0.5 * i, n), 1);
    EXPECT_EQ(e_mod_his(0, -3, n), 1);
    EXPECT_EQ(e_mod_his(1, 4, n), 1);
    EXPECT_EQ(e_str_his(0, "premier", n), 1);
    EXPECT_EQ(e_str_his(1, "second", n), 1);
    // The bytes run from 250 to 254, above the signed range, so reading 254 back at index 4 shows
    // that they are handled as unsigned.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(e_bit_his(i, static_cast<unsigned char>(250 + i), n), 1);
    // Triplet 0 refers to 25 and 26, triplet 1 to 27 alone, and the placement below to 28 alone.
    // The counts at the end of the test are derived from these and from the rewrites.
    EXPECT_EQ(e_tri_his(0, triplet(25, 1, 26, 2, 1.0, 2.0, 3.0), n), 1);
    EXPECT_EQ(e_tri_his(1, triplet(MAXELT, 0, 27, -1, -1.0, 0.0, 4.5), n), 1);
    MTXCONV m{};
    m.ori = triplet(28, 5, MAXELT, 6, 7.0, 8.0, 9.0);
    for (int k = 0; k < 9; k++)
        m.mat[k] = k + 1.0;
    EXPECT_EQ(e_mtx_his(0, m, n), 1);

    // Rewrite some values.
    EXPECT_EQ(e_ent_his(1, -7, n), 1);
    // The new text is longer than the former one, and text 1 is read back afterwards to show that
    // its neighbour was not touched.
    EXPECT_EQ(e_str_his(0, "remplace", n), 1);
    EXPECT_EQ(e_tri_his(0, triplet(29, 3, MAXELT, 4, 0.0, 0.0, -2.0), n), 1);
    EXPECT_EQ(e_pnt_his(2, 30, n), 1);

    int v;
    const int ent[] = {100, -7, 102};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(l_ent_his(i, &v, n), 1);
        EXPECT_EQ(v, ent[i]);
    }
    const int pnt[] = {21, 22, 30};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(l_pnt_his(i, &v, n), 1);
        EXPECT_EQ(v, pnt[i]);
    }
    double d;
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(l_dou_his(i, &d, n), 1);
        EXPECT_EQ(d, 0.5 * i);
    }
    EXPECT_EQ(l_mod_his(0, &v, n), 1);
    EXPECT_EQ(v, -3);
    char s[HIS_LONG_STR];
    EXPECT_EQ(l_str_his(0, s, n), 1);
    EXPECT_STREQ(s, "remplace");
    EXPECT_EQ(l_str_his(1, s, n), 1);
    EXPECT_STREQ(s, "second");
    unsigned char b;
    EXPECT_EQ(l_bit_his(4, &b, n), 1);
    EXPECT_EQ(b, 254);
    TRIPLET t;
    EXPECT_EQ(l_tri_his(0, &t, n), 1);
    EXPECT_EQ(t.p0, 29);
    EXPECT_EQ(t.m0, 3);
    EXPECT_EQ(t.p1, MAXELT);
    EXPECT_EQ(t.m1, 4);
    EXPECT_EQ(t.pt[2], -2.0);
    EXPECT_EQ(l_tri_his(1, &t, n), 1);
    EXPECT_EQ(t.p0, MAXELT);
    EXPECT_EQ(t.p1, 27);
    EXPECT_EQ(t.m1, -1);
    EXPECT_EQ(t.pt[0], -1.0);
    MTXCONV r{};
    EXPECT_EQ(l_mtx_his(0, &r, n), 1);
    EXPECT_EQ(r.ori.p0, 28);
    EXPECT_EQ(r.ori.p1, MAXELT);
    EXPECT_EQ(r.ori.m1, 6);
    EXPECT_EQ(r.ori.pt[1], 8.0);
    for (int k = 0; k < 9; k++)
        EXPECT_EQ(r.mat[k], k + 1.0);

    // Each value holds one reference to its current target; rewritten values let go of the former.
    const std::vector<int> c = counts();
    // Turns an element number into its index in the vector from counts(): compt(21) reads c[9].
    // Elements below NB_ELT_RESERVES have no entry and must not be passed.
    auto compt = [&](int e) { return c[e - NB_ELT_RESERVES]; };
    EXPECT_EQ(compt(21), 1);
    EXPECT_EQ(compt(22), 1);
    EXPECT_EQ(compt(23), 0);  // value 2 moved from 23 to 30
    EXPECT_EQ(compt(30), 1);
    EXPECT_EQ(compt(25), 0);  // triplet 0 moved from 25, 26 to 29
    EXPECT_EQ(compt(26), 0);
    EXPECT_EQ(compt(29), 1);
    EXPECT_EQ(compt(27), 1);
    EXPECT_EQ(compt(28), 1);
}

TEST_F(HistRecord, ResizeKeepsTheFirstValues)
{
    const int n = 20;
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_ent_his(2, n), 1);
    ASSERT_EQ(e_ent_his(0, 11, n), 1);
    ASSERT_EQ(e_ent_his(1, 12, n), 1);
    // Growing from 2 to 5 keeps 11 and 12 and makes index 4 writable. The later cut to 1 keeps 11
    // alone, after which index 1 is refused.
    ASSERT_EQ(rea_ent_his(5, n), 1);
    EXPECT_EQ(tes_ent_his(n), 5);
    int v;
    EXPECT_EQ(l_ent_his(1, &v, n), 1);
    EXPECT_EQ(v, 12);
    ASSERT_EQ(e_ent_his(4, 15, n), 1);
    ASSERT_EQ(rea_ent_his(1, n), 1);
    EXPECT_EQ(tes_ent_his(n), 1);
    EXPECT_EQ(l_ent_his(0, &v, n), 1);
    EXPECT_EQ(v, 11);
    EXPECT_EQ(l_ent_his(1, &v, n), 0);
    // A negative size is refused and leaves the array at 1 value. A size of 0 is accepted and
    // empties it.
    EXPECT_EQ(rea_ent_his(-1, n), 0);
    EXPECT_EQ(tes_ent_his(n), 1);
    EXPECT_EQ(all_ent_his(-1, n), 0);
    EXPECT_EQ(all_ent_his(0, n), 1);
    EXPECT_EQ(tes_ent_his(n), 0);

    // Added reference values hold no reference: writing over them takes one, and nothing else moves.
    ASSERT_EQ(all_pnt_his(1, n), 1);
    ASSERT_EQ(e_pnt_his(0, 21, n), 1);
    ASSERT_EQ(rea_pnt_his(3, n), 1);
    EXPECT_EQ(l_compt(21), 1);
    EXPECT_EQ(e_pnt_his(2, 22, n), 1);
    EXPECT_EQ(l_compt(22), 1);
    // Index 1 was added by the resize and not written since, so it reads as no element rather than
    // as element 0.
    EXPECT_EQ(l_pnt_his(1, &v, n), 1);
    EXPECT_EQ(v, MAXELT);
}

TEST_F(HistRecord, IndexBounds)
{
    const int n = 20;
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_ent_his(3, n), 1);
    ASSERT_EQ(all_tri_his(3, n), 1);
    // With 3 values, index 3 is the first one past the end. INT_MIN and INT_MAX would overflow an
    // int offset if they were multiplied before being checked.
    for (int i : {3, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e_ent_his(i, 5, n), 0);
        EXPECT_EQ(e_tri_his(i, triplet(21, 0, 22, 0, 0, 0, 0), n), 0);
        int v = 9;
        EXPECT_EQ(l_ent_his(i, &v, n), 0);
        EXPECT_EQ(v, 0);
    }
    // The refused triplet writes named 21 and 22, so the bounds check has to come before the
    // references are taken.
    EXPECT_EQ(l_compt(21), 0);
    EXPECT_EQ(l_compt(22), 0);
    // Reading the three integers again shows that they still hold their initial 0 and that no
    // refused write landed inside the array.
    int v;
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(l_ent_his(i, &v, n), 1);
        EXPECT_EQ(v, 0);
    }
}

// Values read at once are those read one by one, zero past the array or without a history.
TEST_F(HistRecord, RangesReadAsOneByOne)
{
    const int n = 20;
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_dou_his(4, n), 1);
    ASSERT_EQ(all_mod_his(3, n), 1);
    // The reals are -2, -0.5, 1 and 2.5. None is 0, so a stored value cannot be mistaken for the
    // default written outside the array.
    for (int i = 0; i < 4; i++) ASSERT_EQ(e_dou_his(i, 1.5 * i - 2, n), 1);
    for (int i = 0; i < 3; i++) ASSERT_EQ(e_mod_his(i, 700 + i, n), 1);
    // Each case gives the first index, the number asked for and the number found among 4 values.
    // {2, 5, 2} covers indexes 2 to 6, of which 2 and 3 exist; {-1, 3, 2} covers -1, 0 and 1, and
    // its first output is a default.
    const struct {
        int premier, nb, trouves;
    } cas[] = {{0, 4, 4}, {1, 2, 2}, {2, 5, 2}, {4, 2, 0}, {-1, 3, 2}, {0, 0, 0}, {INT_MAX, 1, 0}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.premier);
        // The largest request is 5 values, so 6 places leave at least one behind the range. That
        // place keeps its 9 and reveals a write that goes too far.
        double d[6], u[6];
        int m[6], w[6];
        std::fill(d, d + 6, 9.0), std::fill(m, m + 6, 9);
        EXPECT_EQ(l_tab_dou_his(k.premier, k.nb, d, n), k.trouves);
        // The expected count is for 4 reals, but there are only 3 integers here, so it is capped
        // by what remains from the first index. {0, 4, 4} gives min(4, 3) = 3, {2, 5, 2} gives
        // min(2, 1) = 1, and {-1, 3, 2} stays at 2 because the start is clamped to 0.
        EXPECT_EQ(l_tab_mod_his(k.premier, k.nb, m, n), std::min(k.trouves, 3 - std::clamp(k.premier, 0, 3)));
        for (int i = 0; i < k.nb; i++) {
            // The case starting at INT_MAX asks for a single value, so this sum does not overflow.
            const int j = k.premier + i;
            // The results are ignored on purpose: outside the array the single readers return 0
            // but still write the default, and that default is what the range readers must match.
            l_dou_his(j, &u[i], n), l_mod_his(j, &w[i], n);
            EXPECT_EQ(d[i], u[i]) << i;
            EXPECT_EQ(m[i], w[i]) << i;
        }
        EXPECT_EQ(d[k.nb], 9.0);
        EXPECT_EQ(m[k.nb], 9);
    }
    double d[2] = {9, 9};
    ASSERT_EQ(tes_his(21), 0);
    EXPECT_EQ(l_tab_dou_his(0, 2, d, 21), 0);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[1], 0.0);
}

// Integers and triplets read at once are those read one by one: references as numbers (negated
// for a deleted element), defaults past the array or without a history.
TEST_F(HistRecord, IntegerAndTripletRangesReadAsOneByOne)
{
    const int n = 20;
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_ent_his(3, n), 1);
    ASSERT_EQ(all_tri_his(3, n), 1);
    for (int i = 0; i < 3; i++) ASSERT_EQ(e_ent_his(i, 1420 + i, n), 1);
    ASSERT_EQ(e_tri_his(0, triplet(21, 1, MAXELT, 0, 1.0, 2.0, 3.0), n), 1);
    ASSERT_EQ(e_tri_his(1, triplet(22, 2, 23, 3, -4.0, 0.5, 6.0), n), 1);
    // Element 23 is deleted after triplet 1 has stored it. The reference stays in place and reads
    // back as -23 from then on.
    ASSERT_EQ(sup_bdd_elt(23), 1);
    const struct {
        int premier, nb, trouves;
    } cas[] = {{0, 3, 3}, {1, 2, 2}, {2, 4, 1}, {3, 2, 0}, {-1, 3, 2}, {0, 0, 0}, {INT_MAX, 1, 0}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.premier);
        int e[6], u[6];
        TRIPLET t[6], v[6];
        std::fill(e, e + 6, 9);
        for (auto& x : t) x = triplet(9, 9, 9, 9, 9, 9, 9);
        EXPECT_EQ(l_tab_ent_his(k.premier, k.nb, e, n), k.trouves);
        EXPECT_EQ(l_tab_tri_his(k.premier, k.nb, t, n), k.trouves);
        for (int i = 0; i < k.nb; i++) {
            const int j = k.premier + i;
            l_ent_his(j, &u[i], n), l_tri_his(j, &v[i], n);
            EXPECT_EQ(e[i], u[i]) << i;
            // Compares the whole structure byte by byte, so both readers must agree on each field,
            // including the integers and the point that no separate check names.
            EXPECT_EQ(std::memcmp(&t[i], &v[i], sizeof(TRIPLET)), 0) << i;
        }
        EXPECT_EQ(e[k.nb], 9);
        EXPECT_EQ(t[k.nb].p0, 9);
    }
    TRIPLET t[2];
    // The output is filled from its own start: value 1 of the array arrives in t[0].
    ASSERT_EQ(l_tab_tri_his(1, 1, t, n), 1);
    EXPECT_EQ(t[0].p0, 22);
    EXPECT_EQ(t[0].p1, -23);
    // Reading takes no reference. Element 22 still has the single one held by the stored triplet,
    // however many times it was read.
    EXPECT_EQ(l_compt(22), 1);
    ASSERT_EQ(tes_his(21), 0);
    int e[2] = {9, 9};
    EXPECT_EQ(l_tab_ent_his(0, 2, e, 21), 0);
    EXPECT_EQ(l_tab_tri_his(0, 2, t, 21), 0);
    EXPECT_EQ(e[0], 0);
    EXPECT_EQ(e[1], 0);
    // Without a history, the defaults written for a range are the same bytes as those set by
    // init_triplet.
    for (const auto& x : t) {
        TRIPLET d;
        init_triplet(&d);
        EXPECT_EQ(std::memcmp(&x, &d, sizeof d), 0);
    }
}

TEST_F(HistRecord, ResetValues)
{
    const int n = 20;
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_tri_his(3, n), 1);
    TRIPLET t = triplet(1, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(l_tri_his(2, &t, n), 1);
    EXPECT_EQ(t.p0, MAXELT);
    EXPECT_EQ(t.p1, MAXELT);
    EXPECT_EQ(t.m0, 0);
    EXPECT_EQ(t.m1, 0);
    EXPECT_EQ(t.pt[0], 0.0);
    EXPECT_EQ(t.pt[2], 0.0);

    ASSERT_EQ(all_mtx_his(1, n), 1);
    MTXCONV m{};
    EXPECT_EQ(l_mtx_his(0, &m, n), 1);
    // A placement that exists but was not written reads as a matrix of zeros. The identity is the
    // default of a failed read, as index 1 shows below, so callers can tell the two only by the
    // return value or the matrix.
    for (double x : m.mat)
        EXPECT_EQ(x, 0.0);
    EXPECT_EQ(m.ori.p0, MAXELT);
    EXPECT_EQ(l_mtx_his(1, &m, n), 0);
    EXPECT_EQ(m.mat[0], 1.0);
    EXPECT_EQ(m.mat[8], 1.0);

    ASSERT_EQ(all_str_his(1, n), 1);
    ASSERT_EQ(e_str_his(0, "texte", n), 1);
    ASSERT_EQ(all_dou_his(1, n), 1);
    ASSERT_EQ(e_dou_his(0, 3.5, n), 1);
    ASSERT_EQ(all_bit_his(1, n), 1);
    ASSERT_EQ(e_bit_his(0, 9, n), 1);
    // Resetting clears the values but keeps the array sizes, so index 0 can still be read with
    // success afterwards.
    EXPECT_EQ(raz_str_his(n), 1);
    EXPECT_EQ(raz_dou_his(n), 1);
    EXPECT_EQ(raz_bit_his(n), 1);
    char s[HIS_LONG_STR];
    EXPECT_EQ(l_str_his(0, s, n), 1);
    EXPECT_EQ(s[0], '\0');
    double d;
    EXPECT_EQ(l_dou_his(0, &d, n), 1);
    EXPECT_EQ(d, 0.0);
    unsigned char b;
    EXPECT_EQ(l_bit_his(0, &b, n), 1);
    EXPECT_EQ(b, 0);
}

TEST_F(HistRecord, TextsAreCutTo255Characters)
{
    const int n = 20;
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_str_his(1, n), 1);
    const std::string longue(300, 'x');
    ASSERT_EQ(e_str_his(0, longue.c_str(), n), 1);
    // The buffer is 8 bytes longer than a stored text and filled with 'G'. The 300 characters are
    // cut to 255 plus the terminator, which fills bytes 0 to 255 and must leave byte 256 as it
    // was.
    char s[HIS_LONG_STR + 8];
    std::memset(s, 'G', sizeof s);
    EXPECT_EQ(l_str_his(0, s, n), 1);
    EXPECT_EQ(std::string(s), std::string(255, 'x'));
    EXPECT_EQ(s[HIS_LONG_STR], 'G');  // exactly 256 bytes copied
}

// A reference is stored as the target's slot; the interface gives numbers.
TEST_F(HistRecord, ReferencesReadBackAsNumbers)
{
    const int n = 20;
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_pnt_his(1, n), 1);
    // Deleted before the writes, so that the case for 24 stores a reference to an element that is
    // already deleted. It is accepted, counted and read back as -24.
    ASSERT_EQ(sup_bdd_elt(24), 1);
    struct Cas {
        // The number passed to e_pnt_his. Its sign is not kept: -21 is stored as a reference to
        // element 21 and, since 21 is not deleted, reads back as 21.
        int ecrit;
        int lu;
        int cible;  // element whose count gains the reference, 0 for none
    };
    const Cas cas[] = {
        {21, 21, 21},           {-21, 21, 21},         {24, -24, 24},
        {MAXELT, MAXELT, 0},    {MAXELT + 5, MAXELT, 0}, {INT_MIN, MAXELT, 0},
        {NB_ELTS + 3, MAXELT, 0},  // a number without a record is stored as no slot
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ecrit);
        const std::vector<int> avant = counts();
        EXPECT_EQ(e_pnt_his(0, c.ecrit, n), 1);
        int v = 0;
        EXPECT_EQ(l_pnt_his(0, &v, n), 1);
        EXPECT_EQ(v, c.lu);
        std::vector<int> apres = counts();
        // Takes the expected new reference off the target, so that the whole vector can be
        // compared with the one from before. For target 21 this lowers entry 9; a count changed
        // anywhere else makes the comparison fail.
        if (c.cible)
            apres[c.cible - NB_ELT_RESERVES]--;
        EXPECT_EQ(apres, avant) << "one reference taken, only by the target";
        // Writing no element releases the reference just taken, so the next case starts from the
        // same counts.
        EXPECT_EQ(e_pnt_his(0, MAXELT, n), 1);
        EXPECT_EQ(counts()[21 - NB_ELT_RESERVES], 0);
    }
}

TEST_F(HistRecord, TripletAndPlacementReferences)
{
    const int n = 20;
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_tri_his(1, n), 1);
    ASSERT_EQ(all_mtx_his(1, n), 1);
    // Both ends name element 21, once with a minus sign. Each end holds its own reference, hence
    // the count of 2.
    ASSERT_EQ(e_tri_his(0, triplet(21, 0, -21, 0, 0, 0, 0), n), 1);
    EXPECT_EQ(l_compt(21), 2);
    MTXCONV m{};
    m.ori = triplet(22, 0, 23, 0, 0, 0, 0);
    ASSERT_EQ(e_mtx_his(0, m, n), 1);
    ASSERT_EQ(sup_bdd_elt(23), 1);
    MTXCONV r{};
    EXPECT_EQ(l_mtx_his(0, &r, n), 1);
    EXPECT_EQ(r.ori.p0, 22);
    EXPECT_EQ(r.ori.p1, -23);
    // Overwriting moves the references.
    ASSERT_EQ(e_tri_his(0, triplet(22, 0, MAXELT, 0, 0, 0, 0), n), 1);
    // Element 21 loses both references at once. Element 22 now has two, one from the triplet and
    // one from the placement.
    EXPECT_EQ(l_compt(21), 0);
    EXPECT_EQ(l_compt(22), 2);
    m.ori = triplet(MAXELT, 0, 21, 0, 0, 0, 0);
    ASSERT_EQ(e_mtx_his(0, m, n), 1);
    // The placement moved from 22 and 23 to 21 alone. Element 22 keeps the reference of the
    // triplet, and the deleted element 23 gives up its own like a live one.
    EXPECT_EQ(l_compt(21), 1);
    EXPECT_EQ(l_compt(22), 1);
    EXPECT_EQ(l_compt(23), 0);
}

// Every way of dropping values gives their references back.
TEST_F(HistRecord, ReleasingValuesReleasesReferences)
{
    const int n = 20;
    struct Cas {
        const char* nom;
        // The table entries are lambdas without captures, so they convert to plain function
        // pointers. They join their results with &, not &&, so that the remaining drops still run
        // when one returns 0.
        int (*drop)(int n);
    };
    const Cas cas[] = {
        {"raz", [](int e) { return raz_pnt_his(e) & raz_tri_his(e) & raz_mtx_his(e); }},
        {"des", [](int e) { return des_pnt_his(e) & des_tri_his(e) & des_mtx_his(e); }},
        {"rea 0", [](int e) { return rea_pnt_his(0, e) & rea_tri_his(0, e) & rea_mtx_his(0, e); }},
        {"all", [](int e) { return all_pnt_his(3, e) & all_tri_his(1, e) & all_mtx_his(2, e); }},
        {"sup_his", sup_his},
        {"cre_his", cre_his},
    };
    const std::vector<int> vide = counts();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_EQ(cre_his(n), 1);
        ASSERT_EQ(all_pnt_his(2, n), 1);
        ASSERT_EQ(all_tri_his(1, n), 1);
        ASSERT_EQ(all_mtx_his(1, n), 1);
        ASSERT_EQ(e_pnt_his(0, 21, n), 1);
        ASSERT_EQ(e_pnt_his(1, 22, n), 1);
        ASSERT_EQ(e_tri_his(0, triplet(22, 0, 23, 0, 0, 0, 0), n), 1);
        MTXCONV m{};
        m.ori = triplet(24, 0, 21, 0, 0, 0, 0);
        ASSERT_EQ(e_mtx_his(0, m, n), 1);
        // Element 21 is held by reference value 0 and by the second end of the placement. Element
        // 22 likewise has two holders, while 23 and 24 have one each.
        EXPECT_EQ(l_compt(21), 2);
        EXPECT_EQ(c.drop(n), 1);
        // Comparing all the counts with the starting ones proves that no reference is kept and
        // that none is released twice.
        EXPECT_EQ(counts(), vide);
    }
    // Shrinking drops only the values cut off.
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_pnt_his(3, n), 1);
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(e_pnt_his(i, 21 + i, n), 1);
    ASSERT_EQ(rea_pnt_his(1, n), 1);
    EXPECT_EQ(l_compt(21), 1);
    EXPECT_EQ(l_compt(22), 0);
    EXPECT_EQ(l_compt(23), 0);
}

TEST_F(HistRecord, EmptiedAndRemovedArrays)
{
    const int n = 20;
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_tri_his(2, n), 1);
    EXPECT_EQ(des_tri_his(n), 1);
    EXPECT_EQ(tes_tri_his(n), 0);
    EXPECT_EQ(all_tri_his(4, n), 1);
    EXPECT_EQ(tes_tri_his(n), 4);
    EXPECT_EQ(sup_his(n), 1);
    EXPECT_EQ(tes_his(n), 0);
    EXPECT_EQ(tes_tri_his(n), 0);
    // Removing a history that is already gone counts as success, so callers need not test for it
    // first.
    EXPECT_EQ(sup_his(n), 1);
}

// A history block of fewer than 8 fields (an older record): the missing arrays are empty.
TEST_F(HistRecord, ShortHistoryBlock)
{
    const int n = 20;
    ASSERT_EQ(cre_his(n), 1);
    GLOBALE* h = reinterpret_cast<GLOBALE*>(glo_elt(n)->chp[ELT_HIS]);
    // Five fields leave the triplets, integers, reals, texts and references. The three arrays
    // after them are missing: sizing and writing them is refused, and reading gives the usual
    // defaults.
    ASSERT_EQ(realloue_stucture_globale(5, h), 1);
    EXPECT_EQ(all_pnt_his(2, n), 1);
    EXPECT_EQ(all_mod_his(2, n), 0);
    EXPECT_EQ(all_mtx_his(1, n), 0);
    EXPECT_EQ(tes_bit_his(n), 0);
    EXPECT_EQ(e_mod_his(0, 1, n), 0);
    int v = 5;
    EXPECT_EQ(l_mod_his(0, &v, n), 0);
    EXPECT_EQ(v, 0);
    MTXCONV m{};
    EXPECT_EQ(l_mtx_his(0, &m, n), 0);
    EXPECT_EQ(m.mat[4], 1.0);
}

// ---------------------------------------------------------------------------------------------
// Sub-records and colours.

TEST_F(HistSub, DisplayStateLink)
{
    const int n = 20;
    EXPECT_EQ(tes_eta_elt(n), 0);
    EXPECT_EQ(e_eta_elt(5, n), 0);
    // The value 0 is returned both without a sub-record and for a new one. Only tes_eta_elt tells
    // the two apart.
    EXPECT_EQ(l_eta_elt(n), 0);
    ASSERT_EQ(cre_eta_elt(n), 1);
    EXPECT_EQ(tes_eta_elt(n), 1);
    EXPECT_EQ(l_eta_elt(n), 0);
    EXPECT_EQ(e_eta_elt(5, n), 1);
    EXPECT_EQ(l_eta_elt(n), 5);
    // Creating again replaces the sub-record, so the stored 5 is lost and the value starts again
    // from 0.
    ASSERT_EQ(cre_eta_elt(n), 1);
    EXPECT_EQ(l_eta_elt(n), 0);
    EXPECT_EQ(sup_eta_elt(n), 1);
    EXPECT_EQ(tes_eta_elt(n), 0);
    EXPECT_EQ(sup_eta_elt(n), 1);
    EXPECT_EQ(cre_eta_elt(-1), 0);
    EXPECT_EQ(sup_eta_elt(NB_ELTS), 0);
}

TEST_F(HistSub, SpecialAndSolidShareField8)
{
    const int n = 20;
    EXPECT_EQ(tes_spe(n), 0);
    EXPECT_EQ(max_spe(n), 0);
    ASSERT_EQ(cre_spe(3, n), 1);
    EXPECT_EQ(max_spe(n), 3);
    EXPECT_EQ(tes_spe(n), 1);
    EXPECT_EQ(tes_spe_glb(glo_elt(n)), 1);
    EXPECT_EQ(max_spe_glb(glo_elt(n)), 3);
    GLOBALE* b = nullptr;
    EXPECT_EQ(lit_spe_glb(&b, n), 1);
    EXPECT_EQ(b->nbt, 3);

    // The solid sub-record replaces the special one in the same field. It starts without fields,
    // so max_spe falls to 0 while tes_spe still reports that the field is occupied.
    ASSERT_EQ(cre_aci_elt(n), 1);
    EXPECT_EQ(max_spe(n), 0);
    EXPECT_EQ(tes_spe(n), 1);
    EXPECT_EQ(tes_aci_elt(n), 1);
    // An arbitrary address that the test stores and compares but does not dereference.
    ACISBODY corps{reinterpret_cast<void*>(0x1234)};
    ASSERT_EQ(e_struct_aci_elt(&corps, n), 1);
    ACISBODY lu{nullptr};
    EXPECT_EQ(l_struct_aci_elt(&lu, n), 1);
    EXPECT_EQ(lu.pnt, corps.pnt);

    GLOBALE* c = nullptr;
    ASSERT_EQ(cre_spe_glb(2, &c, n), 1);
    EXPECT_EQ(c->nbt, 2);
    // The field is occupied again by a special sub-record, and the solid reader must refuse it
    // rather than take its contents for a handle.
    EXPECT_EQ(l_struct_aci_elt(&lu, n), 0);
    EXPECT_EQ(sup_spe(n), 1);
    EXPECT_EQ(tes_spe(n), 0);
    EXPECT_EQ(lit_spe_glb(&b, n), 0);
    EXPECT_EQ(lit_aci_elt(&b, n), 0);
    EXPECT_EQ(sup_aci_elt(n), 1);
}

TEST_F(HistSub, FieldsOfTheSpecialSubRecord)
{
    const int n = 20;
    // The array comes from mallocC because a successful e_tout_adrspe hands it to the element. The
    // refused calls do not take it, which is why the same pointer can be offered again until one
    // succeeds.
    int32_t* a = static_cast<int32_t*>(mallocC(12 * sizeof(int32_t)));
    ASSERT_NE(a, nullptr);
    int t = 0;
    int32_t c = 0;
    void* p = nullptr;
    EXPECT_EQ(e_tout_adrspe(3, 1, GLO_INT4, 4, a, n), 0);  // no special sub-record yet
    ASSERT_EQ(cre_spe(3, n), 1);
    // Fields are numbered from 0, so index 3 is one past the end of a sub-record with 3 fields.
    EXPECT_EQ(e_tout_adrspe(3, 3, GLO_INT4, 4, a, n), 0);
    EXPECT_EQ(e_tout_adrspe(3, -1, GLO_INT4, 4, a, n), 0);
    EXPECT_EQ(e_tout_adrspe(0, 1, GLO_INT4, 4, a, n), 0);
    ASSERT_EQ(e_tout_adrspe(3, 1, GLO_INT4, 4, a, n), 1);
    EXPECT_EQ(l_tout_adrspe(3, 1, &t, &c, &p, n), 1);
    EXPECT_EQ(t, GLO_INT4);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(p, a);
    // The count is given in units of the first argument. The 12 integers written as 4 units of 3
    // read as 12 units of 1, and as 3 units of 4 below.
    EXPECT_EQ(l_tout_adrspe(1, 1, &t, &c, &p, n), 1);
    EXPECT_EQ(c, 12);
    EXPECT_EQ(l_tout_adrspe(1, 3, &t, &c, &p, n), 0);
    EXPECT_EQ(l_tout_adrspe(0, 1, &t, &c, &p, n), 0);
    EXPECT_EQ(l_tout_adrspe_glb(4, 1, &t, &c, &p, glo_elt(n)), 1);
    EXPECT_EQ(c, 3);
    // The array is the element's now: it goes with the sub-record.
}

// Records read from older files have fewer fields; the solid and attribute accessors grow them.
TEST_F(HistSub, OlderRecordsGrowForSolidAndAttributes)
{
    shrink_record(20, 12);
    // Testing for attributes already changes the record: it grows from 12 to 13 fields, just
    // enough to contain the attribute field, which is typed but empty.
    EXPECT_EQ(tes_att_elt(20), 0);
    EXPECT_EQ(glo_elt(20)->nbt, 13);
    EXPECT_EQ(glo_elt(20)->typ[ELT_ATT], GLO_GLOBALE);
    EXPECT_EQ(cre_att_elt(20), 1);
    GLOBALE* b = nullptr;
    EXPECT_EQ(lit_att_elt(&b, 20), 1);
    EXPECT_EQ(b->nbt, 0);

    shrink_record(21, 8);
    EXPECT_EQ(tes_spe(21), 0);
    EXPECT_EQ(cre_spe(2, 21), 0);  // the special accessors do not grow
    EXPECT_EQ(glo_elt(21)->nbt, 8);
    // The solid accessors grow the record to 9 fields, so that field 8 exists. The fields after it
    // are still missing, and the draft, geometry, colour and real accessors below refuse instead
    // of growing the record.
    EXPECT_EQ(tes_aci_elt(21), 0);
    EXPECT_EQ(glo_elt(21)->nbt, 9);
    EXPECT_EQ(glo_elt(21)->typ[ELT_SPE], GLO_GLOBALE);
    EXPECT_EQ(cre_aci_elt(21), 1);
    EXPECT_EQ(tes_edm_elt(21), 0);
    EXPECT_EQ(cre_edm_elt(21), 0);
    EXPECT_EQ(cre_geo(21), 0);
    EXPECT_EQ(e_color(3, 21), 0);
    EXPECT_EQ(l_color(21), 0);
    const double x[3] = {1, 2, 3};
    EXPECT_EQ(e_tabelt(3, 1, x, 21), 0);
}

TEST_F(HistSub, DraftOrderAndAttributeContainers)
{
    const int n = 20;
    struct Cas {
        const char* nom;
        int (*tes)(int);
        int (*cre)(int);
        int (*sup)(int);
        int (*lit)(GLOBALE**, int);
    };
    const Cas cas[] = {
        {"edm", tes_edm_elt, cre_edm_elt, sup_edm_elt, lit_edm_elt},
        {"att", tes_att_elt, cre_att_elt, sup_att_elt, lit_att_elt},
        {"aci", tes_aci_elt, cre_aci_elt, sup_aci_elt, lit_aci_elt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        GLOBALE* b = nullptr;
        EXPECT_EQ(c.tes(n), 0);
        EXPECT_EQ(c.lit(&b, n), 0);
        // A failed lookup must leave the caller with a null pointer, since there is no sub-record
        // to point to.
        EXPECT_EQ(b, nullptr);
        ASSERT_EQ(c.cre(n), 1);
        EXPECT_EQ(c.tes(n), 1);
        EXPECT_EQ(c.lit(&b, n), 1);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->nbt, 0);
        EXPECT_EQ(c.sup(n), 1);
        EXPECT_EQ(c.tes(n), 0);
        EXPECT_EQ(c.sup(n), 1);
        EXPECT_EQ(c.cre(-1), 0);
    }
    EDM e{};
    init_triedm(&e);
    e.sgn1 = -1;
    // The loop removed the draft sub-record, so this write has to create it again by itself.
    // tes_cps then sees it, because both families use field 9.
    ASSERT_EQ(e_struct_edm_elt(&e, n), 1);
    EXPECT_EQ(tes_edm_elt(n), 1);
    EXPECT_EQ(tes_cps(n), 1);  // the same field
}

TEST_F(HistSub, Colours)
{
    const int n = 20;
    // Negative values and both ends of the 32-bit range must come back unchanged, through the
    // short and the long accessors in either direction.
    for (int c : {0, 7, -1, -123456, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(c);
        ASSERT_EQ(e_color(c, n), 1);
        EXPECT_EQ(l_color(n), c);
        EXPECT_EQ(l_colorlong(n), c);
        EXPECT_EQ(l_colorlong_glb(glo_elt(n)), c);
        ASSERT_EQ(e_colorlong(c, n), 1);
        EXPECT_EQ(l_color(n), c);
    }
    // 0x100000005 is 2 to the power 32 plus 5, so dropping the upper bits leaves 5.
    ASSERT_EQ(e_colorlong(0x100000005L, n), 1);  // only 32 bits are kept
    EXPECT_EQ(l_colorlong(n), 5);
    EXPECT_EQ(e_color(3, NB_ELTS), 0);
    EXPECT_EQ(l_color(NB_ELTS), 0);
    EXPECT_EQ(l_colorlong(-1), 0);
    // A record without fields has no colour to look up, and the reader must give 0 without
    // following the null pointers.
    GLOBALE vide{0, nullptr, nullptr, nullptr};
    EXPECT_EQ(l_colorlong_glb(&vide), 0);
}

TEST_F(HistSub, ElementRealsCopiedIn)
{
    const int n = 20;
    double a[12], a2[6], b[16];
    for (int k = 0; k < 12; k++)
        a[k] = k + 0.25;
    for (int k = 0; k < 6; k++)
        a2[k] = -k - 1.0;
    ASSERT_EQ(e_tabelt(3, 4, a, n), 1);
    // The count goes both ways: on entry it is the room in units of 3 reals, on return the number
    // of units read.
    int32_t c = 4;
    ASSERT_EQ(l_tabelt(3, &c, b, n), 1);
    EXPECT_EQ(c, 4);
    for (int k = 0; k < 12; k++)
        EXPECT_EQ(b[k], a[k]);

    ASSERT_EQ(e_tabelt(3, 2, a2, n), 1);  // a smaller write keeps the larger field
    // Room for 5 units is 15 reals, which fits in the 16 of b. The answer is 4, because the field
    // still holds 12 reals: the first 6 are the new ones and the last 6 the former ones.
    c = 5;
    ASSERT_EQ(l_tabelt(3, &c, b, n), 1);
    EXPECT_EQ(c, 4);
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(b[k], a2[k]);
    for (int k = 6; k < 12; k++)
        EXPECT_EQ(b[k], a[k]);
    int32_t nb = 0;
    double* p = nullptr;
    EXPECT_EQ(l_adrelt(1, &nb, &p, n), 1);
    EXPECT_EQ(nb, 12);

    EXPECT_EQ(e_tabelt(0, 2, a, n), 0);
    EXPECT_EQ(e_tabelt(3, -1, a, n), 0);
    c = 4;
    EXPECT_EQ(l_tabelt(3, &c, b, NB_ELTS), 0);
    EXPECT_EQ(c, 0);
}

// The reader never writes past the room the caller gives.
TEST_F(HistSub, ElementRealsReaderStaysWithinTheRoomGiven)
{
    const int n = 20;
    double a[12];
    for (int k = 0; k < 12; k++)
        a[k] = k + 1.0;
    ASSERT_EQ(e_tabelt(3, 4, a, n), 1);
    struct Cas {
        int unite;
        // Room given to the reader, in units and not in reals. A negative room must be treated as
        // 0.
        int32_t place;
        int32_t lus;
    };
    // The field holds 12 reals. With units of 5 and room for 3, the reader reports 2, the number
    // of whole units in 12, although all 12 reals are copied.
    const Cas cas[] = {{3, 2, 2}, {3, 0, 0}, {3, -4, 0}, {1, 5, 5}, {5, 3, 2}, {2, 6, 6}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.unite * 100 + k.place);
        double b[20];
        for (double& x : b)
            x = -99.0;
        int32_t c = k.place;
        EXPECT_EQ(l_tabelt(k.unite, &c, b, n), 1);
        EXPECT_EQ(c, k.lus);
        // The limit is the smaller of the 12 stored reals and the room in reals: {3, 2} gives 6,
        // {5, 3} gives min(12, 15) = 12, and {3, -4} gives 0. From there on the buffer must still
        // hold -99.
        const int copies = std::min<int>(12, std::max<int>(0, k.place) * k.unite);
        for (int i = 0; i < copies; i++)
            EXPECT_EQ(b[i], a[i]);
        for (int i = copies; i < 20; i++)
            EXPECT_EQ(b[i], -99.0) << i;
    }
}

TEST_F(HistSub, ElementRealsHandedOver)
{
    const int n = 20;
    int32_t c = 7;
    // A pointer that is not null, so that the check below proves the reader wrote null for an
    // element without reals. That read succeeds with a count of 0.
    double* p = reinterpret_cast<double*>(0x1);
    EXPECT_EQ(l_adrelt(3, &c, &p, n), 1);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(p, nullptr);
    double* a = static_cast<double*>(mallocC(6 * sizeof(double)));
    ASSERT_NE(a, nullptr);
    for (int k = 0; k < 6; k++)
        a[k] = k;
    ASSERT_EQ(e_adrelt(3, 2, a, n), 1);
    EXPECT_EQ(l_adrelt(3, &c, &p, n), 1);
    EXPECT_EQ(c, 2);
    // The same address comes back: the array is handed over and not copied, so the caller must not
    // free it or use it once the element is gone.
    EXPECT_EQ(p, a);
    EXPECT_EQ(l_adrelt_glb(2, &c, &p, glo_elt(n)), 1);
    EXPECT_EQ(c, 3);
    c = 9;
    // A bad element number fails and clears the count, unlike the successful read of an empty
    // field above.
    EXPECT_EQ(l_adrelt(3, &c, &p, -5), 0);
    EXPECT_EQ(c, 0);
}

TEST_F(HistSub, GeometrySubRecord)
{
    const int n = 20;
    EXPECT_EQ(tes_geo(n), 0);
    EXPECT_EQ(all_ent_geo(3, n), 0);
    ASSERT_EQ(cre_geo(n), 1);
    EXPECT_EQ(tes_geo(n), 1);
    const GLOBALE* g = reinterpret_cast<const GLOBALE*>(glo_elt(n)->chp[ELT_GEO]);
    ASSERT_EQ(g->nbt, GEO_NB_CHAMPS);
    // The field types expected from a new sub-record, in field order. The arrays are typed from
    // the start but have no values until an all_ function sizes them.
    const int types[] = {GLO_VIDE, GLO_INT4, GLO_REEL8, GLO_TXT80, GLO_PNTELT, GLO_INT4};
    for (int k = 0; k < GEO_NB_CHAMPS; k++) {
        EXPECT_EQ(g->typ[k], types[k]);
        EXPECT_EQ(g->nbe[k], 0);
    }

    ASSERT_EQ(all_ent_geo(3, n), 1);
    ASSERT_EQ(all_dou_geo(2, n), 1);
    ASSERT_EQ(all_str_geo(1, n), 1);
    ASSERT_EQ(all_pnt_geo(2, n), 1);
    ASSERT_EQ(all_mod_geo(1, n), 1);
    EXPECT_EQ(e_ent_geo(2, 42, n), 1);
    EXPECT_EQ(e_dou_geo(1, 2.5, n), 1);
    EXPECT_EQ(e_mod_geo(0, -8, n), 1);
    EXPECT_EQ(e_pnt_geo(1, 21, n), 1);
    EXPECT_EQ(l_compt(21), 1);
    int v = 0;
    EXPECT_EQ(l_ent_geo(2, &v, n), 1);
    EXPECT_EQ(v, 42);
    EXPECT_EQ(l_pnt_geo(1, &v, n), 1);
    EXPECT_EQ(v, 21);
    // Value 0 was sized but not written, and reads as no element.
    EXPECT_EQ(l_pnt_geo(0, &v, n), 1);
    EXPECT_EQ(v, MAXELT);
    EXPECT_EQ(l_mod_geo(0, &v, n), 1);
    EXPECT_EQ(v, -8);
    double d = 0;
    EXPECT_EQ(l_dou_geo(1, &d, n), 1);
    EXPECT_EQ(d, 2.5);

    // Writing none releases the reference the value held.
    EXPECT_EQ(e_pnt_geo(1, MAXELT, n), 1);
    EXPECT_EQ(l_compt(21), 0);

    // A failed read leaves the destination as it was.
    v = 77;
    // This differs from the history readers, which write a default when they fail. Callers of the
    // geometry readers must set the destination themselves or check the result.
    EXPECT_EQ(l_ent_geo(5, &v, n), 0);
    EXPECT_EQ(v, 77);
    d = 7.5;
    EXPECT_EQ(l_dou_geo(-1, &d, n), 0);
    EXPECT_EQ(d, 7.5);
    EXPECT_EQ(e_ent_geo(3, 1, n), 0);

    // The 100 characters are cut to 79 plus the terminator, and the byte at GEO_LONG_STR shows
    // that nothing is copied beyond that.
    const std::string longue(100, 'y');
    ASSERT_EQ(e_str_geo(0, longue.c_str(), n), 1);
    char s[GEO_LONG_STR + 4];
    std::memset(s, 'G', sizeof s);
    EXPECT_EQ(l_str_geo(0, s, n), 1);
    EXPECT_EQ(std::string(s), std::string(79, 'y'));
    EXPECT_EQ(s[GEO_LONG_STR], 'G');

    EXPECT_EQ(raz_ent_geo(n), 1);
    EXPECT_EQ(l_ent_geo(2, &v, n), 1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(e_pnt_geo(0, 22, n), 1);
    EXPECT_EQ(raz_pnt_geo(n), 1);
    EXPECT_EQ(l_compt(22), 0);
    // After the reset the array keeps its size, so this write is accepted. Once des_pnt_geo has
    // emptied it, the same write is refused.
    EXPECT_EQ(e_pnt_geo(0, 22, n), 1);
    EXPECT_EQ(des_pnt_geo(n), 1);
    EXPECT_EQ(l_compt(22), 0);
    EXPECT_EQ(e_pnt_geo(0, 22, n), 0);
    EXPECT_EQ(sup_geo(n), 1);
    EXPECT_EQ(tes_geo(n), 0);
}

// An element carrying every sub-record gives all its memory and references back when its record
// is freed, and so does a replaced sub-record.
TEST_F(HistSub, SubRecordsGoWithTheirElement)
{
    // Taken before the element is added, so the final comparison covers the record itself as well
    // as its sub-records.
    const AllocSnapshot avant = snapshot();
    const std::vector<int> comptes = counts();
    const int n = aj_bdd_elt();
    ASSERT_EQ(n, NB_ELTS);

    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_pnt_his(2, n), 1);
    ASSERT_EQ(e_pnt_his(0, 21, n), 1);
    ASSERT_EQ(all_tri_his(1, n), 1);
    ASSERT_EQ(e_tri_his(0, triplet(22, 0, 23, 0, 1, 2, 3), n), 1);
    ASSERT_EQ(all_str_his(3, n), 1);
    ASSERT_EQ(cre_eta_elt(n), 1);
    ASSERT_EQ(cre_spe(2, n), 1);
    double* pts = static_cast<double*>(mallocC(9 * sizeof(double)));
    ASSERT_EQ(e_tout_adrspe(3, 0, GLO_REEL8, 3, pts, n), 1);
    int32_t* refs = static_cast<int32_t*>(mallocC(2 * sizeof(int32_t)));
    // The array is handed over as it stands, so the test must store what the record expects: a
    // slot and not an element number, with the reference counted by hand. The entry of -1 names no
    // element and needs no count.
    refs[0] = num_vers_enr_elt(24);
    refs[1] = -1;
    i_compt(24);
    ASSERT_EQ(e_tout_adrspe(1, 1, GLO_PNTELT, 2, refs, n), 1);
    ASSERT_EQ(cre_edm_elt(n), 1);
    EDM e{};
    init_triedm(&e);
    ASSERT_EQ(e_struct_edm_elt(&e, n), 1);
    const double ree[4] = {1, 2, 3, 4};
    ASSERT_EQ(e_tabelt(2, 2, ree, n), 1);
    ASSERT_EQ(cre_geo(n), 1);
    ASSERT_EQ(all_pnt_geo(1, n), 1);
    ASSERT_EQ(e_pnt_geo(0, 25, n), 1);
    ASSERT_EQ(all_str_geo(2, n), 1);
    ASSERT_EQ(cre_att_elt(n), 1);
    ASSERT_EQ(e_color(-5, n), 1);
    ASSERT_EQ(e_lien(n, 26, 27), 1);
    EXPECT_NE(counts(), comptes);

    // Replacing sub-records frees the former ones.
    ASSERT_EQ(cre_spe(1, n), 1);
    // The former geometry held a reference to 25 and the former history held ones to 21, 22 and
    // 23. Replacing them must release these; otherwise the counts would still be too high at the
    // end.
    ASSERT_EQ(cre_geo(n), 1);
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_pnt_his(1, n), 1);
    ASSERT_EQ(e_pnt_his(0, 28, n), 1);

    GLOBALE* rec = glo_elt(n);
    ASSERT_EQ(desalloue_stucture_globale(rec), 1);
    // The record is freed directly, so the end of the table is moved back by hand. It must no
    // longer cover element 40 when the counts are read and when TearDown frees the table.
    pos_fin_elt_gen--;
    EXPECT_EQ(counts(), comptes);
    EXPECT_EQ(snapshot(), avant);
}

// ---------------------------------------------------------------------------------------------
// Links.

TEST_F(HistLinks, NeighboursAreStoredAsCountedSlots)
{
    ASSERT_EQ(e_lien(25, 0, 27), 1);
    EXPECT_EQ(l_lien(25), 1);
    // A neighbour passed as 0 is stored as none and read back as MAXELT.
    EXPECT_EQ(l_liepr(25), MAXELT);
    EXPECT_EQ(l_liesu(25), 27);
    EXPECT_EQ(l_compt(27), 1);

    ASSERT_EQ(e_lien(25, MAXELT, -30), 1);  // the former links are released
    EXPECT_EQ(l_compt(27), 0);
    EXPECT_EQ(l_compt(30), 1);
    // The sign of a neighbour is dropped: -30 links to element 30 and takes a reference on it.
    EXPECT_EQ(l_liesu(25), 30);
    EXPECT_EQ(l_liepr(25), MAXELT);
    ASSERT_EQ(e_lien(26, NB_ELTS, INT_MIN), 1);  // beyond the last element: none
    EXPECT_EQ(l_liepr(26), MAXELT);
    EXPECT_EQ(l_liesu(26), MAXELT);

    EXPECT_EQ(a_lien(25), 1);
    EXPECT_EQ(l_compt(30), 0);
    EXPECT_EQ(l_lien(25), 0);
    // The return value tells whether there were links to remove, so the second call gives 0
    // without being an error.
    EXPECT_EQ(a_lien(25), 0);
    EXPECT_EQ(l_liesu(25), MAXELT);

    // For a bad element number the neighbour readers return 0, whereas MAXELT means that an
    // existing element has no neighbour.
    EXPECT_EQ(l_liepr(-1), 0);
    EXPECT_EQ(l_liesu(NB_ELTS), 0);
    EXPECT_EQ(e_lien(NB_ELTS, 20, 21), 0);
    // The refused call must not have counted the neighbours it was given.
    EXPECT_EQ(l_compt(20), 0);
}

TEST_F(HistLinks, OlderRecordsGrowToFifteenFields)
{
    shrink_record(25, 8);
    // Asking for the links is enough to extend the record from 8 fields to ELT_NB_CHAMPS, so a
    // read here changes the record.
    EXPECT_EQ(l_lien(25), 0);
    EXPECT_EQ(glo_elt(25)->nbt, ELT_NB_CHAMPS);
    EXPECT_EQ(glo_elt(25)->typ[ELT_LIEN], GLO_PNTELT);
    shrink_record(26, 12);
    ASSERT_EQ(e_lien(26, 27, 28), 1);
    EXPECT_EQ(l_liesu(26), 28);
}

// Chain 20 -> 21 -> 22, both sides set.
class HistChain : public HistDb {
protected:
    void SetUp() override
    {
        HistDb::SetUp();
        // Each link is written from both sides, and each side holds a reference. Element 21
        // therefore has a count of 2, while 20 and 22 have 1 each.
        ASSERT_EQ(e_lien(20, 0, 21), 1);
        ASSERT_EQ(e_lien(21, 20, 22), 1);
        ASSERT_EQ(e_lien(22, 21, 0), 1);
    }
};

TEST_F(HistChain, EndsOfAChain)
{
    EXPECT_EQ(pre_lie(22), 20);
    EXPECT_EQ(pre_lie(21), 20);
    EXPECT_EQ(pre_lie(20), 20);
    EXPECT_EQ(der_lie(20), 22);
    EXPECT_EQ(der_lie(22), 22);
    EXPECT_EQ(pre_lie(30), 30);  // unlinked
    EXPECT_EQ(pre_lie(NB_ELTS), 0);

    // Deleted members still read as their positive numbers.
    ASSERT_EQ(sup_bdd_elt(21), 1);
    // Unlike the history references, which turn negative when their target is deleted, links keep
    // giving the positive number, and the walks pass through the deleted member.
    EXPECT_EQ(l_liesu(20), 21);
    EXPECT_EQ(l_liepr(22), 21);
    EXPECT_EQ(der_lie(20), 22);

    ASSERT_EQ(e_lien(22, 21, 20), 1);  // close it
    ASSERT_EQ(e_lien(20, 22, 21), 1);
    // In a closed chain there is no end to find. The walk reports this with the negated number of
    // the element it started from.
    EXPECT_EQ(pre_lie(21), -21);
    EXPECT_EQ(der_lie(21), -21);
    EXPECT_EQ(annule_lien(21), 0);
    for (int x : {20, 21, 22})
        EXPECT_EQ(l_lien(x), 0) << x;
    for (int x : {20, 21, 22})
        EXPECT_EQ(l_compt(x), 0) << x;
}

TEST_F(HistChain, WalksStopAtAClearedBlieFlag)
{
    ASSERT_EQ(e_lien(23, 22, 0), 1);
    ASSERT_EQ(e_lien(22, 21, 23), 1);
    // 20 -> 21 -> 22 -> 23
    ASSERT_EQ(a_blie(21), 1);
    EXPECT_EQ(pre_lie(23), 20);
    // The backward walk reaches 22 and stops there because the flag of 21 is cleared. The plain
    // walk ignores the flag and goes on to 20.
    EXPECT_EQ(pre_lie_blien(23), 22);
    EXPECT_EQ(pre_lie_blien(22), 22);
    EXPECT_EQ(der_lie_blien(20), 20);
    EXPECT_EQ(der_lie_blien(22), 23);
    // The first argument selects the walk: 1 respects the flag, 0 ignores it.
    EXPECT_EQ(pre_lie_glb(1, 23), pre_lie_blien(23));
    EXPECT_EQ(der_lie_glb(0, 20), der_lie(20));
    ASSERT_EQ(e_blie(21), 1);
    ASSERT_EQ(a_blie(20), 1);
    // With the flag of 21 set again and that of 20 cleared, the walk gets one step further and
    // stops at 21.
    EXPECT_EQ(pre_lie_blien(23), 21);
}

TEST_F(HistChain, OrderOfTwoNeighbours)
{
    // The pair is given backwards, so ord_lie swaps it to 21, 22. A second call finds it in order
    // and changes nothing.
    int a = 22, b = 21;
    EXPECT_EQ(ord_lie(&a, &b), 1);
    EXPECT_EQ(a, 21);
    EXPECT_EQ(b, 22);
    EXPECT_EQ(ord_lie(&a, &b), 1);
    EXPECT_EQ(a, 21);
    EXPECT_EQ(b, 22);
    a = 30;
    b = 31;
    EXPECT_EQ(ord_lie(&a, &b), 0);
    EXPECT_EQ(a, 30);
    EXPECT_EQ(b, 31);
    // Both belong to the same chain but 21 lies between them, so they are not neighbours.
    a = 20;
    b = 22;
    EXPECT_EQ(ord_lie(&a, &b), 0);
    a = 22;
    b = MAXELT;  // 22 has no next element: none is not a neighbour
    EXPECT_EQ(ord_lie(&a, &b), 0);
}

TEST_F(HistChain, AnnulRemovesAnOpenChain)
{
    // Called on the middle member, so the links have to be removed in both directions. The
    // references go with them, and a second call on the unlinked element still returns 0.
    EXPECT_EQ(annule_lien(21), 0);
    for (int x : {20, 21, 22}) {
        EXPECT_EQ(l_lien(x), 0) << x;
        EXPECT_EQ(l_compt(x), 0) << x;
    }
    EXPECT_EQ(annule_lien(21), 0);
}

// Links that loop without passing through the starting element: every walk ends.
TEST_F(HistChain, WalksEndOnALoopAwayFromTheStart)
{
    // Back from 30: 20, 22, 21, 20, ... never 30 again.
    ASSERT_EQ(e_lien(30, 20, 0), 1);
    ASSERT_EQ(e_lien(20, 22, 21), 1);
    // The walk cannot detect the loop by meeting 30 again, since 30 is outside it. It must still
    // end, and it reports the loop with the negated start.
    EXPECT_EQ(pre_lie(30), -30);
    EXPECT_EQ(pre_lie_blien(30), -30);
    EXPECT_EQ(annule_lien(30), 0);
    EXPECT_EQ(l_lien(30), 0);

    // Forward from 31: 21, 22, 20, 21, ...
    ASSERT_EQ(e_lien(22, 21, 20), 1);
    ASSERT_EQ(e_lien(31, 0, 21), 1);
    EXPECT_EQ(der_lie(31), -31);
    EXPECT_EQ(der_lie_blien(31), -31);
    EXPECT_EQ(valid_lie(31), 1);  // 21 has one reference more than its neighbours explain
    // Element 21 is held by 20, 22 and 31. Setting its count to 2 by hand removes the excess that
    // made valid_lie keep the chain.
    ASSERT_EQ(e_compt(2, 21), 1);
    EXPECT_EQ(valid_lie(31), 0);  // the member walk goes round the loop, then stops
    for (int x : {31, 20, 21, 22})
        EXPECT_EQ(l_lien(x), 0) << x;
}

TEST_F(HistChain, ValidLieDissolvesAChainOnlyItsMembersUse)
{
    for (int x : {20, 21, 22}) {
        ASSERT_EQ(cre_his(x), 1);
        ASSERT_EQ(all_pnt_his(1, x), 1);
    }
    ASSERT_EQ(e_pnt_his(0, 21, 22), 1);  // a later member's history
    ASSERT_EQ(sup_bdd_elt(20), 1);
    // Two references come from the neighbours 20 and 22, the third from the history of 22. All of
    // them are held by members of the chain, so nothing outside it needs 21.
    EXPECT_EQ(l_compt(21), 3);
    EXPECT_EQ(valid_lie(20), 0);
    for (int x : {20, 21, 22}) {
        EXPECT_EQ(l_lien(x), 0) << x;
        EXPECT_EQ(tes_his(x), 0) << x;
        EXPECT_EQ(l_compt(x), 0) << x;
    }
}

TEST_F(HistChain, ValidLieKeepsAChainUsedFromOutside)
{
    ASSERT_EQ(cre_his(30), 1);
    ASSERT_EQ(all_tri_his(1, 30), 1);
    // Element 30 is alive and outside the chain, so its reference to 22 keeps the whole chain,
    // even though the head is deleted.
    ASSERT_EQ(e_tri_his(0, triplet(MAXELT, 0, 22, 0, 0, 0, 0), 30), 1);
    ASSERT_EQ(sup_bdd_elt(20), 1);
    EXPECT_EQ(valid_lie(20), 1);
    for (int x : {20, 21, 22})
        EXPECT_EQ(l_lien(x), 1) << x;
    // The result 1 also covers elements for which there is nothing to dissolve: here one that is
    // not the head, and below one without links.
    EXPECT_EQ(valid_lie(21), 1);  // not the head
    EXPECT_EQ(valid_lie(33), 1);  // unlinked
}

TEST_F(HistChain, ValidLieCountsDeadElementsAsExplained)
{
    ASSERT_EQ(cre_his(30), 1);
    ASSERT_EQ(all_pnt_his(1, 30), 1);
    ASSERT_EQ(e_pnt_his(0, 22, 30), 1);
    ASSERT_EQ(sup_bdd_elt(30), 1);  // dead, unreferenced, unlinked
    ASSERT_EQ(sup_bdd_elt(20), 1);
    EXPECT_EQ(valid_lie(20), 0);
    EXPECT_EQ(l_lien(22), 0);
    EXPECT_EQ(tes_his(30), 1);  // not a member: its history stays
    // The remaining reference is the one in the history of 30. Dissolving the chain released the
    // links only, and did not touch what a dead outsider holds.
    EXPECT_EQ(l_compt(22), 1);
}

// ---------------------------------------------------------------------------------------------
// Groups.

TEST_F(HistGroups, MembersAreCopiesOfElements)
{
    const int g = 20, m = 21;
    // Each property gets its own value, so that a reader returning the wrong field of the member
    // would be noticed.
    ASSERT_EQ(e_type(42, m), 1);
    ASSERT_EQ(e_couche(3, m), 1);
    ASSERT_EQ(e_trait(2, m), 1);
    ASSERT_EQ(e_ngda(6, m), 1);
    ASSERT_EQ(e_blov(9, m), 1);
    ASSERT_EQ(e_plan(4, m), 1);
    ASSERT_EQ(e_sinv(m), 1);
    ASSERT_EQ(e_manip(m), 1);
    ASSERT_EQ(a_sarc(m), 1);
    ASSERT_EQ(e_color(-17, m), 1);
    ASSERT_EQ(e_snom("PIECE", m), 1);
    ASSERT_EQ(e_font("STANDARD", m), 1);
    const double fca[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(e_tabfca(3, 2, fca, m), 1);
    ASSERT_EQ(e_tabelt(2, 3, fca, m), 1);
    ASSERT_EQ(cre_his(m), 1);
    ASSERT_EQ(e_lien(m, 0, 22), 1);
    // The source is given a false count and a deletion mark. Both must be absent from the copy,
    // whose count is 0 and which is not deleted.
    ASSERT_EQ(e_compt(5, m), 1);
    ASSERT_EQ(sup_bdd_elt(m), 1);

    EXPECT_EQ(tes_grp(g), 0);
    ASSERT_EQ(cre_grp(3, g), 1);
    EXPECT_EQ(tes_grp(g), 3);
    // Members are numbered from 0. Filling only member 1 leaves 0 and 2 empty, which the checks on
    // member 0 use later.
    EXPECT_EQ(e_eltgrp(1, m, g), 1);
    EXPECT_EQ(e_eltgrp(3, m, g), 0);
    EXPECT_EQ(e_eltgrp(-1, m, g), 0);
    EXPECT_EQ(e_eltgrp(0, NB_ELTS, g), 0);

    EXPECT_EQ(l_type_grp(1, g), 42);
    EXPECT_EQ(l_couche_grp(1, g), 3);
    EXPECT_EQ(l_trait_grp(1, g), 2);
    EXPECT_EQ(l_ngda_grp(1, g), 6);
    EXPECT_EQ(l_blov_grp(1, g), 9);
    EXPECT_EQ(l_plan_grp(1, g), 4);
    EXPECT_EQ(l_sinv_grp(1, g), 0);   // the copy's flags are cleared...
    EXPECT_EQ(l_manip_grp(1, g), 0);
    EXPECT_EQ(l_sarc_grp(1, g), 0);   // ...but sarc keeps the source's (cleared) state
    EXPECT_EQ(l_color_grp(1, g), -17);
    EXPECT_EQ(l_colorlong_grp(1, g), -17);
    char nom[LONG_NOM_MAX + 1] = "x";
    EXPECT_EQ(l_snom_grp(nom, 1, g), 1);
    EXPECT_STREQ(nom, "PIECE");
    EXPECT_EQ(l_font_grp(nom, 1, g), 1);
    EXPECT_STREQ(nom, "STANDARD");
    int32_t nb = 0;
    double* p = nullptr;
    EXPECT_EQ(l_adrfca_grp(3, &nb, &p, 1, g), 1);
    EXPECT_EQ(nb, 2);
    EXPECT_EQ(p[5], 6.0);
    EXPECT_EQ(l_adrelt_grp(2, &nb, &p, 1, g), 1);
    EXPECT_EQ(nb, 3);

    GLOBALE* mb = nullptr;
    ASSERT_EQ(l_eltgrp_glb(1, &mb, g), 1);
    EXPECT_EQ(mb->nbe[ELT_HIS], 0);   // no history,
    EXPECT_EQ(mb->nbe[ELT_LIEN], 0);  // no links
    EXPECT_EQ(l_sinv_glb(mb), 0);
    EXPECT_EQ(reinterpret_cast<int16_t*>(mb->chp[ELT_ATTR])[ATTR_COMPT], 0);
    EXPECT_EQ(mb->chp[ELT_FLAGS][FLAG_SUP], 0);  // not deleted

    // Members that do not exist, or are empty.
    EXPECT_EQ(l_eltgrp_glb(3, &mb, g), 0);
    EXPECT_EQ(l_type_grp(3, g), 0);
    // The text is reset to something non-empty, so the check proves that a failed read empties the
    // buffer.
    std::strcpy(nom, "reste");
    EXPECT_EQ(l_snom_grp(nom, 3, g), 0);
    EXPECT_STREQ(nom, "");
    std::strcpy(nom, "reste");
    EXPECT_EQ(l_font_grp(nom, -1, g), 0);
    EXPECT_STREQ(nom, "");
    nb = 9;
    EXPECT_EQ(l_adrfca_grp(3, &nb, &p, 3, g), 0);
    EXPECT_EQ(nb, 0);
    nb = 9;
    EXPECT_EQ(l_adrelt_grp(3, &nb, &p, 5, g), 0);
    EXPECT_EQ(nb, 0);
    // Member 0 exists but was not filled: its readers return 0, just as they do for a member
    // outside the group.
    EXPECT_EQ(l_type_grp(0, g), 0);
    EXPECT_EQ(l_color_grp(0, g), 0);
    EXPECT_EQ(l_type_grp(0, 30), 0);  // not a group

    EXPECT_EQ(sup_grp(g), 1);
    EXPECT_EQ(tes_grp(g), 0);
}

TEST_F(HistGroups, SpecialAndSolidOfAMember)
{
    const int g = 20, m = 21, s = 22;
    ASSERT_EQ(cre_spe(2, m), 1);
    double* v = static_cast<double*>(mallocC(6 * sizeof(double)));
    for (int k = 0; k < 6; k++)
        v[k] = k;
    ASSERT_EQ(e_tout_adrspe(3, 1, GLO_REEL8, 2, v, m), 1);
    ACISBODY corps{reinterpret_cast<void*>(0xabc0)};
    ASSERT_EQ(e_struct_aci_elt(&corps, s), 1);
    ASSERT_EQ(cre_grp(2, g), 1);
    ASSERT_EQ(e_eltgrp(0, m, g), 1);
    ASSERT_EQ(e_eltgrp(1, s, g), 1);

    EXPECT_EQ(tes_spe_grp(0, g), 1);
    EXPECT_EQ(max_spe_grp(0, g), 2);
    EXPECT_EQ(max_spe_grp(1, g), NB_CHAMPS_ACI);  // the solid sub-record holds the handle
    int t = 0;
    int32_t nb = 0;
    void* p = nullptr;
    EXPECT_EQ(l_tout_adrspe_grp(3, 1, &t, &nb, &p, 0, g), 1);
    EXPECT_EQ(t, GLO_REEL8);
    EXPECT_EQ(nb, 2);
    EXPECT_NE(p, v);  // the member holds its own copy
    EXPECT_EQ(static_cast<double*>(p)[5], 5.0);
    // The group has members 0 and 1, so 2 is the first number outside it.
    EXPECT_EQ(l_tout_adrspe_grp(3, 1, &t, &nb, &p, 2, g), 0);

    ACISBODY lu{reinterpret_cast<void*>(0x1)};
    EXPECT_EQ(l_struct_aci_elt_grp(&lu, 1, g), 1);
    EXPECT_EQ(lu.pnt, corps.pnt);  // handles are shared by copies
    lu.pnt = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(l_struct_aci_elt_grp(&lu, 0, g), 0);  // a special sub-record, not a solid one
    lu.pnt = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(l_struct_aci_elt_grp(&lu, 4, g), 0);
    EXPECT_EQ(lu.pnt, nullptr);
}

// The references held in a member are counted like any record's.
TEST_F(HistGroups, MemberReferencesFollowCopyRewriteAndRelease)
{
    const int g = 20, m = 21, k = 22;
    const std::vector<int> vide = counts();
    ASSERT_EQ(cre_geo(m), 1);
    ASSERT_EQ(all_pnt_geo(2, m), 1);
    ASSERT_EQ(e_pnt_geo(0, 30, m), 1);
    ASSERT_EQ(e_pnt_geo(1, 31, m), 1);
    ASSERT_EQ(cre_his(m), 1);  // left out of the copy
    ASSERT_EQ(all_pnt_his(1, m), 1);
    ASSERT_EQ(e_pnt_his(0, 32, m), 1);
    ASSERT_EQ(e_lien(m, 0, 33), 1);  // left out too
    ASSERT_EQ(cre_geo(k), 1);
    ASSERT_EQ(all_pnt_geo(1, k), 1);
    ASSERT_EQ(e_pnt_geo(0, 34, k), 1);

    ASSERT_EQ(cre_grp(2, g), 1);
    ASSERT_EQ(e_eltgrp(0, m, g), 1);
    ASSERT_EQ(e_eltgrp(1, m, g), 1);
    // One reference from the geometry of m itself and one from each of the two copies. Elements 32
    // and 33 stay at 1, because the copies hold neither the history nor the links.
    EXPECT_EQ(l_compt(30), 3);
    EXPECT_EQ(l_compt(31), 3);
    EXPECT_EQ(l_compt(32), 1);
    EXPECT_EQ(l_compt(33), 1);

    ASSERT_EQ(e_eltgrp(1, k, g), 1);  // rewriting a member releases what it held
    // Member 1 gives up its reference to 30 and takes one to 34. The latter then has two holders,
    // the geometry of k and the member.
    EXPECT_EQ(l_compt(30), 2);
    EXPECT_EQ(l_compt(34), 2);

    ASSERT_EQ(cre_grp(1, g), 1);  // recreating frees every member
    EXPECT_EQ(l_compt(30), 1);
    EXPECT_EQ(l_compt(34), 1);
    ASSERT_EQ(e_eltgrp(0, k, g), 1);
    ASSERT_EQ(sup_grp(g), 1);

    // The sources are cleared last, once the group is gone. The counts return to their starting
    // values only if the copies released exactly what they had taken.
    ASSERT_EQ(sup_geo(m), 1);
    ASSERT_EQ(sup_geo(k), 1);
    ASSERT_EQ(sup_his(m), 1);
    ASSERT_EQ(a_lien(m), 1);
    EXPECT_EQ(counts(), vide);
}

TEST_F(HistGroups, AGroupMayHoldACopyOfItself)
{
    const int g = 20;
    const AllocSnapshot avant = snapshot();
    ASSERT_EQ(e_type(7, g), 1);
    ASSERT_EQ(cre_grp(2, g), 1);
    ASSERT_EQ(e_eltgrp(0, 21, g), 1);
    // The group is copied while it is being filled. The copy is a record with its own members, so
    // removing the group must free a nested group too, which the final snapshot confirms.
    ASSERT_EQ(e_eltgrp(1, g, g), 1);
    EXPECT_EQ(l_type_grp(1, g), 7);
    GLOBALE* mb = nullptr;
    ASSERT_EQ(l_eltgrp_glb(1, &mb, g), 1);
    // Members are kept in the geometry field, so the copy shows the group's 2 members there.
    EXPECT_EQ(mb->nbe[ELT_GEO], 2);
    ASSERT_EQ(sup_grp(g), 1);
    EXPECT_EQ(snapshot(), avant);
}

TEST_F(HistGroups, CreationFailures)
{
    EXPECT_EQ(cre_grp(-1, 20), 0);
    EXPECT_EQ(cre_grp(2, NB_ELTS), 0);
    // A size of 0 is accepted, but the result cannot be told from an element that is not a group,
    // and there is no member to write.
    EXPECT_EQ(cre_grp(0, 20), 1);
    EXPECT_EQ(tes_grp(20), 0);
    EXPECT_EQ(e_eltgrp(0, 21, 20), 0);
    // Eight fields leave no geometry field to hold the members, and cre_grp refuses instead of
    // extending the record.
    shrink_record(21, 8);
    EXPECT_EQ(cre_grp(2, 21), 0);
    EXPECT_EQ(tes_grp(21), 0);
}

TEST_F(HistGroups, CpsSubRecord)
{
    const int n = 20;
    EXPECT_EQ(tes_cps(n), 0);
    EXPECT_EQ(max_cps(n), 0);
    ASSERT_EQ(cre_cps(4, n), 1);
    EXPECT_EQ(tes_cps(n), 1);
    EXPECT_EQ(tes_cps_glb(glo_elt(n)), 1);
    EXPECT_EQ(max_cps(n), 4);
    EXPECT_EQ(max_cps_glb(glo_elt(n)), 4);
    EXPECT_EQ(tes_spe(n), 0);  // field 9, not 8
    int32_t* a = static_cast<int32_t*>(mallocC(6 * sizeof(int32_t)));
    // Field 3 is the last of the 4, and 3 units of 2 take the 6 integers. The accepted call hands
    // the array to the element, so the refused call on field 4 that follows must not take it
    // again.
    ASSERT_EQ(e_tout_adrcps(2, 3, GLO_INT4, 3, a, n), 1);
    EXPECT_EQ(e_tout_adrcps(2, 4, GLO_INT4, 3, a, n), 0);
    int t = 0;
    int32_t nb = 0;
    void* p = nullptr;
    EXPECT_EQ(l_tout_adrcps(2, 3, &t, &nb, &p, n), 1);
    EXPECT_EQ(t, GLO_INT4);
    EXPECT_EQ(nb, 3);
    EXPECT_EQ(p, a);
    // The same 6 integers read in units of 6 make a single unit.
    EXPECT_EQ(l_tout_adrcps_glb(6, 3, &t, &nb, &p, glo_elt(n)), 1);
    EXPECT_EQ(nb, 1);
    GLOBALE* b = nullptr;
    EXPECT_EQ(lit_cps_glb(&b, n), 1);
    EXPECT_EQ(b->nbt, 4);
    // Creating again replaces the sub-record and its 4 fields by one with a single field, and
    // gives back a pointer to the new one. The former value of b must not be used after this.
    ASSERT_EQ(cre_cps_glb(1, &b, n), 1);
    EXPECT_EQ(b->nbt, 1);
    EXPECT_EQ(max_cps(n), 1);
    EXPECT_EQ(sup_cps(n), 1);
    EXPECT_EQ(tes_cps(n), 0);
    EXPECT_EQ(lit_cps_glb(&b, n), 0);
    EXPECT_EQ(cre_cps(1, NB_ELTS), 0);
}

} // namespace
