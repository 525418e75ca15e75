// Tests of element copies, moves in the numbering, compaction, the renumbering of a piece file
// read into a database, and the version identity, init files and string helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bd_cpy.h"
#include "bd_cyc.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "bd_ref.h"
#include "bd_ren.h"
#include "bd_test.h"
#include "bd_tra.h"
#include "bd_uti.h"
#include "zvtest.h"

namespace {

using namespace bdtest;

// It has to equal the MAXELT written in SetUp's parameter text. Numbers run from 0 to 59, and 60
// itself serves in these tests as the "no element" reference.
constexpr int kMaxElt = 60;

// Each test gets its own database with small tables (60 elements, 8 profiles, 12 trajectories, 10
// planes), so full tables and out-of-range slots can be reached with little filling. A new
// database already holds elements 0 to 11, so the first element a test adds is 12. Many literal
// numbers below rest on that.
class CopiesBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(open_db(dir_, "MAXLOC 1000000\nMAXELT 60\nMAXPRO 8\nMAXTRA 12\nMAXPLA 10\n"), 0);
        ASSERT_EQ(MAXELT_gen, kMaxElt);
        ASSERT_EQ(dernier_elt(), 11);
    }
    void TearDown() override
    {
        // Annex databases are closed first and slot 0 is made current before the main one is
        // closed, because a test that stopped on a failed assertion may have left an annex open
        // and selected.
        for (int s = 1; s < NB_BDD; ++s)
            if (test_passerelle_bdd(s)) ferme_bdd_annexe(s);
        indpiece_bdd = 0;
        ferme_desalloue_bdd();
    }

    // Adds elements of the given type until the last number is `last`.
    static void fill_to(int last, int type = 1)
    {
        // ASSERT_GT returns from this helper only, not from the test. It is still needed: with a
        // full table the last number would stop moving and the loop would not end. Nothing is
        // added when `last` is already reached.
        while (dernier_elt() < last) {
            int n = aj_bdd_elt();
            ASSERT_GT(n, 0);
            e_type(type, n);
        }
    }

    // Gives n a history whose element references name the targets.
    static void refer(int n, std::vector<int> targets)
    {
        // The order matters: the history is created, then given its number of entries, then
        // filled. Setting an entry also counts a reference on the target, which is what later
        // holds a deleted target back in a compaction.
        ASSERT_EQ(cre_his(n), 1);
        ASSERT_EQ(all_pnt_his((int32_t)targets.size(), n), 1);
        for (size_t i = 0; i < targets.size(); ++i) ASSERT_EQ(e_pnt_his((int)i, targets[i], n), 1);
    }

    static int his_ref(int i, int n)
    {
        // The result of l_pnt_his is not looked at here. A read that writes nothing gives back
        // this odd value, which no test expects, so the caller's comparison fails.
        int v = -12345;
        l_pnt_his(i, &v, n);
        return v;
    }

    // Numbers and slots agree both ways and the free slots are (highest - last).
    static void expect_table_sound()
    {
        // A slot is in use when its record has at least one field. As each number must also be
        // found again from its slot, no two numbers can share one; with equal counts the two
        // tables then match one to one. The check looks at the current database, so set
        // indpiece_bdd before calling it.
        int occupied = 0;
        for (int s = 0; s <= denorec_elt(); ++s) occupied += tab_glo_elt_gen[s].nbt > 0;
        EXPECT_EQ(occupied, dernier_elt() + 1);
        for (int n = 0; n <= dernier_elt(); ++n) {
            int s = tab_pos_elt_gen[n];
            ASSERT_GE(s, 0);
            ASSERT_LE(s, denorec_elt());
            EXPECT_EQ(tab_enr_elt_gen[s], n);
        }
    }

    zvtest::TempDir dir_;
};

// --- copies ---

using CopiesCopy = CopiesBase;

TEST_F(CopiesCopy, HistoryKeptOrLeftOutAndCopyStartsClean)
{
    fill_to(15);
    refer(13, {14});
    e_prof(13, 12, 15);
    e_snom("AXE", 13);
    // The source is deleted before it is copied. A copy that carried over the hidden fields would
    // come out deleted too, and valid_elt(n) would not be 1.
    ASSERT_EQ(sup_bdd_elt(13), 1);
    struct Case {
        int keep;
        int his_refs;
        int target_gain;
    } cases[] = {{0, 0, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        // Read again for each case, since the copy made with its history adds a lasting reference
        // to 14. The expected gain is 0 without the history and 1 with it.
        int before = l_compt(14);
        int n = aj_cpy_bdd_elt(c.keep, 13);
        ASSERT_GT(n, 15);
        EXPECT_EQ(valid_elt(n), 1);
        EXPECT_EQ(l_compt(n), 0);
        EXPECT_EQ(l_prof(n), 0);
        EXPECT_EQ(tes_pnt_his(n), c.his_refs);
        EXPECT_EQ(l_compt(14), before + c.target_gain);
        char nom[LONG_NOM_MAX + 1];
        l_snom(nom, n);
        EXPECT_STREQ(nom, "AXE");
        if (c.keep) {
            EXPECT_EQ(his_ref(0, n), 14);
        }
        // The source keeps its hidden fields.
        EXPECT_EQ(l_prof(13), 1);
        EXPECT_EQ(tes_pnt_his(13), 1);
    }
    expect_table_sound();
}

TEST_F(CopiesCopy, FailuresChangeNothing)
{
    // Elements 0 to 14 exist, so 15 is the first number past the end and -1 is below the start.
    fill_to(14);
    EXPECT_EQ(aj_cpy_bdd_elt(1, 15), 0);
    EXPECT_EQ(aj_cpy_bdd_elt(1, -1), 0);
    EXPECT_EQ(aj_cpy_bdd_elt_2bdd(1, 0, 7, 12), 0);  // closed slot
    EXPECT_EQ(aj_cpy_bdd_elt_2bdd(1, 0, NB_BDD, 12), 0);
    // Numbers 0 to 59 are now taken. Element 12 is a valid source, so the refusal can only come
    // from the lack of room.
    fill_to(kMaxElt - 1);
    EXPECT_EQ(aj_cpy_bdd_elt(1, 12), 0);  // full table
    EXPECT_EQ(dernier_elt(), kMaxElt - 1);
}

TEST_F(CopiesCopy, CopyTakesHighestFreeSlot)
{
    // Opening an annex makes it the current database: the filling, the deletions and the
    // compaction that follow act on database 3 until indpiece_bdd is set back to 0.
    ASSERT_EQ(ouvre_bdd_annexe(3), 0);
    fill_to(17);
    refer(12, {14, 16, 17});
    ASSERT_EQ(sup_bdd_elt(13), 1);
    ASSERT_EQ(sup_bdd_elt(15), 1);
    compact_elt();
    // Everything above is referenced: slots 13 and 15 stay free.
    ASSERT_EQ(denorec_elt(), 17);
    // Of 18 elements two went, so the last number is 15. The last slot is still 17, because an
    // element that others name does not change slot.
    ASSERT_EQ(dernier_elt(), 15);
    ASSERT_EQ(tab_glo_elt_gen[13].nbt, 0);
    ASSERT_EQ(tab_glo_elt_gen[15].nbt, 0);
    indpiece_bdd = 0;
    fill_to(20);
    // The arguments are the history flag, the source database, the target database and the
    // element. The call works in database 3 but has to leave database 0 selected, as the next line
    // checks.
    int n = aj_cpy_bdd_elt_2bdd(0, 0, 3, 20);
    EXPECT_EQ(indpiece_bdd, 0);
    // The new number follows the last one, 15. The slot is chosen apart from it: 13 and 15 are
    // free, and the copy must take 15 rather than 13 or a new slot 18.
    ASSERT_EQ(n, 16);
    indpiece_bdd = 3;
    EXPECT_EQ(noenr_elt(16), 15);
    expect_table_sound();
    indpiece_bdd = 0;
}

TEST_F(CopiesCopy, CopyBetweenDatabasesKeepsNoSourceReference)
{
    fill_to(20);
    refer(20, {5, 14, 19});
    ETAT e;
    init_trietat(&e);
    e.couche = 7;
    ASSERT_NE(e_struct_eta_elt(&e, 20), 0);
    // Taken before the copy. A copy kept inside one database would add a reference to 14 and 19; a
    // copy that goes to another database must leave both counts as they are.
    int counts[] = {l_compt(14), l_compt(19)};
    ASSERT_EQ(ouvre_bdd_annexe(2), 0);
    int annex_last = dernier_elt();
    indpiece_bdd = 0;
    int n = aj_cpy_bdd_elt_2bdd(1, 0, 2, 20);
    ASSERT_EQ(n, annex_last + 1);
    EXPECT_EQ(l_compt(14), counts[0]);
    EXPECT_EQ(l_compt(19), counts[1]);
    indpiece_bdd = 2;
    // The reserved element 5 exists in every database; the others do not exist here.
    EXPECT_EQ(his_ref(0, n), 5);
    // Entries 1 and 2 named 14 and 19, which the annex does not have. They become MAXELT_gen, the
    // "none" value, and the entries keep their places, so the history still has three.
    EXPECT_EQ(his_ref(1, n), MAXELT_gen);
    EXPECT_EQ(his_ref(2, n), MAXELT_gen);
    ETAT lu;
    ASSERT_NE(l_struct_eta_elt(&lu, n), 0);
    // The display state is not a reference to something in the source database, so it has to
    // arrive with its value unchanged.
    EXPECT_EQ(lu.couche, 7);
    expect_table_sound();
    indpiece_bdd = 0;
}

TEST_F(CopiesCopy, GroupMemberCopy)
{
    fill_to(14);
    // A group element holding one member: a copy of element 13.
    ASSERT_EQ(cre_grp(1, 14), 1);
    // Type 44 marks the member, so the type of the new element shows that it was made from the
    // record stored in the group.
    e_type(44, 13);
    ASSERT_EQ(e_eltgrp(0, 13, 14), 1);
    int n = aj_cpy_grp_elt(0, 14);
    ASSERT_EQ(n, 15);
    EXPECT_EQ(l_type(n), 44);
    // Member index 1 is past the only member, and element 13 has no group at all. Both return 0.
    EXPECT_EQ(aj_cpy_grp_elt(1, 14), 0);
    EXPECT_EQ(aj_cpy_grp_elt(0, 13), 0);
}

// A member's copy taken back: numbers, slots and memory as before the copy; only the last
// element is taken back.
TEST_F(CopiesCopy, ACopyTakenBackLeavesTheTableAsItWas)
{
    fill_to(14);
    ASSERT_EQ(cre_grp(1, 14), 1);
    e_type(44, 13);
    e_snom("MEMBRE", 13);
    ASSERT_EQ(e_eltgrp(0, 13, 14), 1);
    // The last number, the last slot and the allocated bytes are noted together, because taking a
    // copy back has to restore all three, not only the numbering.
    const int dernier = dernier_elt(), slots = denorec_elt();
    const int64_t octets = bytes_in_use();
    const int n = aj_cpy_grp_elt(0, 14);
    ASSERT_EQ(n, 15);
    EXPECT_GT(bytes_in_use(), octets);
    // Element 13 exists but is not the last one. Removing it would leave a hole in the numbers, so
    // the call refuses and changes nothing.
    EXPECT_EQ(retire_cpy_elt(13), 0);
    EXPECT_EQ(dernier_elt(), 15);
    ASSERT_EQ(retire_cpy_elt(n), 1);
    EXPECT_EQ(dernier_elt(), dernier);
    EXPECT_EQ(denorec_elt(), slots);
    EXPECT_EQ(bytes_in_use(), octets);
    expect_table_sound();
    // After the removal the last element is 14, so 15 no longer exists and a second call on it
    // must fail.
    EXPECT_EQ(retire_cpy_elt(n), 0);
    EXPECT_EQ(retire_cpy_elt(5), 0);
    // The next element takes the same number and slot.
    EXPECT_EQ(aj_cpy_grp_elt(0, 14), n);
    expect_table_sound();
}

TEST_F(CopiesCopy, ReplacingDerivedFields)
{
    fill_to(14);
    // The source has two points and the target one, so the copy has to change the size of the
    // target's point table, not just its values.
    const double a_pts[6] = {1, 2, 3, 4, 5, 6};
    const double b_pts[3] = {9, 9, 9};
    ASSERT_EQ(e_tabfca(3, 2, a_pts, 12), 1);
    ASSERT_EQ(cre_geo(12), 1);
    ASSERT_EQ(all_ent_geo(1, 12), 1);
    ASSERT_EQ(e_ent_geo(0, 777, 12), 1);
    ASSERT_EQ(e_tabfca(3, 1, b_pts, 13), 1);
    e_snom("B", 13);
    refer(13, {14});
    ASSERT_EQ(copie_bdd_elt(12, 13), 1);
    int32_t nb = 2;
    double pts[6] = {};
    l_tabfca(3, &nb, pts, 13);
    EXPECT_EQ(nb, 2);
    // This is the third coordinate of the second point, which the former one-point table of 13 did
    // not have.
    EXPECT_EQ(pts[5], 6.0);
    int v = 0;
    EXPECT_EQ(l_ent_geo(0, &v, 13), 1);
    EXPECT_EQ(v, 777);
    char nom[LONG_NOM_MAX + 1];
    l_snom(nom, 13);
    // The name and the history belong to the target and survive the copy; the points and the
    // geometry are the fields replaced.
    EXPECT_STREQ(nom, "B");
    EXPECT_EQ(his_ref(0, 13), 14);
    // Onto itself: nothing changes, nothing is freed.
    ASSERT_EQ(copie_bdd_elt(12, 12), 1);
    nb = 2;
    l_tabfca(3, &nb, pts, 12);
    EXPECT_EQ(nb, 2);
    EXPECT_EQ(pts[0], 1.0);
    EXPECT_EQ(l_ent_geo(0, &v, 12), 1);
    EXPECT_EQ(copie_bdd_elt(12, 15), 0);
    EXPECT_EQ(copie_bdd_elt(-1, 12), 0);
}

// Records equal field by field, nested blocks included.
bool same_record(const GLOBALE* a, const GLOBALE* b)
{
    if (a->nbt != b->nbt) return false;
    for (int i = 0; i < a->nbt; ++i) {
        // The two pointers are compared only for being null or not, since equal records live at
        // different addresses.
        if (a->typ[i] != b->typ[i] || a->nbe[i] != b->nbe[i] || !a->chp[i] != !b->chp[i]) return false;
        // An empty field has no bytes to compare. Count and null state were already found equal,
        // so testing one side is enough.
        if (a->nbe[i] <= 0 || !a->chp[i]) continue;
        // Such a field holds an array of records that themselves contain pointers. Comparing its
        // bytes would compare addresses, so each nested record is walked in turn.
        if (a->typ[i] == GLO_GLOBALE) {
            for (int32_t k = 0; k < a->nbe[i]; ++k)
                if (!same_record(reinterpret_cast<const GLOBALE*>(a->chp[i]) + k,
                                 reinterpret_cast<const GLOBALE*>(b->chp[i]) + k))
                    return false;
        } else if (std::memcmp(a->chp[i], b->chp[i], size_t(a->nbe[i]) * size_t(taille_globale(a->typ[i])))) {
            return false;
        }
    }
    return true;
}

// A copy onto an element whose derived fields have the source's form, onto one whose fields
// differ, and onto an empty one give the same record, and the counted references of the
// fields replaced are given back.
TEST_F(CopiesCopy, CopiesOntoEveryFormGiveTheSameRecord)
{
    fill_to(20);
    const double a_pts[6] = {1, 2, 3, 4, 5, 6}, b_pts[6] = {7, 8, 9, 10, 11, 12}, c_pts[3] = {0, 0, 1};
    // Builds points, one or more geometry entries and one counted reference to `ref`. Only entry 0
    // is given a value. A failed assertion leaves the lambda, not the test.
    auto geometry = [](int n, const double* pts, int nb, int ent, int ref, int nb_ent = 1) {
        ASSERT_EQ(e_tabfca(3, nb, pts, n), 1);
        ASSERT_EQ(cre_geo(n), 1);
        ASSERT_EQ(all_ent_geo(nb_ent, n), 1);
        ASSERT_EQ(e_ent_geo(0, ent, n), 1);
        ASSERT_EQ(all_pnt_geo(1, n), 1);
        ASSERT_EQ(e_pnt_geo(0, ref, n), 1);
    };
    geometry(12, a_pts, 2, 777, 18);
    geometry(13, b_pts, 2, 555, 19);  // the same form
    geometry(14, c_pts, 1, 555, 19);  // another form
    geometry(16, b_pts, 2, 555, 19, 3);  // the same fields, one of another count
    // The counts are taken once all references are set: 12 names 18, while 13, 14 and 16 name 19.
    // Element 15 has no geometry and names nothing.
    const int before18 = l_compt(18), before19 = l_compt(19);
    ETAT_ALLOC avant{}, apres{};
    // The allocator state is read on both sides of this one copy only. The copies onto the other
    // forms may allocate, so they are made after the second reading.
    lit_etat_allocC(&avant);
    ASSERT_EQ(copie_bdd_elt(12, 13), 1);
    lit_etat_allocC(&apres);
    // Overwritten where it is: nothing allocated or freed.
    EXPECT_EQ(apres.nb_incr, avant.nb_incr);
    EXPECT_EQ(apres.frontiere, avant.frontiere);
    EXPECT_EQ(apres.nb_trous, avant.nb_trous);
    EXPECT_EQ(apres.plus_grand_trou, avant.plus_grand_trou);
    EXPECT_EQ(apres.nb_desc_libres, avant.nb_desc_libres);
    ASSERT_EQ(copie_bdd_elt(12, 14), 1);
    ASSERT_EQ(copie_bdd_elt(12, 15), 1);
    ASSERT_EQ(copie_bdd_elt(12, 16), 1);
    // Four targets now name 18, which makes +4. Only three of them named 19 before, as 15 was
    // empty, which makes -3.
    EXPECT_EQ(l_compt(18), before18 + 4);
    EXPECT_EQ(l_compt(19), before19 - 3);
    for (int n : {13, 14, 15, 16}) {
        SCOPED_TRACE(n);
        for (int champ : {ELT_FCA, ELT_ETA, ELT_SPE, ELT_EDM, ELT_REE, ELT_GEO}) {
            SCOPED_TRACE(champ);
            const GLOBALE *a = glo_elt(12), *b = glo_elt(n);
            int32_t na = a->nbe[champ];
            int16_t ta = a->typ[champ];
            char* va = a->chp[champ];
            int32_t nb = b->nbe[champ];
            int16_t tb = b->typ[champ];
            char* vb = b->chp[champ];
            // Wraps one field in a record of its own so that same_record can compare it, nested
            // blocks included. Comparing the whole elements would also take in fields that the
            // copy is not meant to make equal, such as the history.
            const GLOBALE fa = {1, &na, &ta, &va}, fb = {1, &nb, &tb, &vb};
            EXPECT_TRUE(same_record(&fa, &fb));
        }
        int v = 0;
        EXPECT_EQ(l_ent_geo(0, &v, n), 1);
        EXPECT_EQ(v, 777);
        EXPECT_EQ(l_pnt_geo(0, &v, n), 1);
        EXPECT_EQ(v, 18);
    }
    // The copy gives up its reference when the geometry goes.
    ASSERT_EQ(des_pnt_geo(13), 1);
    // Of the four references added by the copies, the one held by 13 is given back, which leaves
    // three.
    EXPECT_EQ(l_compt(18), before18 + 3);
}

// --- moves in the numbering ---

using CopiesMove = CopiesBase;

TEST_F(CopiesMove, MovesShiftTheNumbersBetween)
{
    fill_to(20);
    refer(20, {10, 5});
    struct Case {
        int from, to;
        std::vector<std::pair<int, int>> slot_of;  // (number, slot) afterwards
        int ref0, ref1;
    } cases[] = {
        {10, 5, {{5, 10}, {6, 5}, {10, 9}, {11, 11}}, 5, 6},
        {5, 10, {{5, 5}, {10, 10}, {9, 9}}, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ASSERT_EQ(deplace_elt(c.from, c.to), 1);
        for (auto [n, s] : c.slot_of) EXPECT_EQ(noenr_elt(n), s) << n;
        EXPECT_EQ(his_ref(0, 20), c.ref0);
        EXPECT_EQ(his_ref(1, 20), c.ref1);
        expect_table_sound();
    }
    EXPECT_EQ(deplace_elt(21, 3), 0);
    EXPECT_EQ(deplace_elt(3, -1), 0);
}

// --- compaction ---

using CopiesCompact = CopiesBase;

TEST_F(CopiesCompact, AllDeletedGivesBackTheTableAndTheMemory)
{
    ETAT_ALLOC before{};
    lit_etat_allocC(&before);
    fill_to(20);
    // Each element names the one below it: 12 names 11, and so on up to 20 naming 19. Eight of the
    // nine deleted elements are thus named by a neighbour, yet one compaction has to clear them
    // all.
    for (int n = 12; n <= 20; ++n) {
        refer(n, {n - 1});
        ASSERT_EQ(sup_bdd_elt(n), 1);
    }
    EXPECT_EQ(utilite_compact_elt(), 1);
    // Set to 0 first, so that the 1 found afterwards is known to come from compact_elt.
    type_progression_bdd = 0;
    EXPECT_EQ(compact_elt(), 1);
    EXPECT_EQ(type_progression_bdd, 1);
    EXPECT_EQ(dernier_elt(), 11);
    EXPECT_EQ(denorec_elt(), 11);
    EXPECT_EQ(utilite_compact_elt(), 0);
    ETAT_ALLOC after{};
    lit_etat_allocC(&after);
    // The histories and records of nine elements must all have been given back: the free space,
    // the holes and the largest hole are the same as before the elements were made.
    EXPECT_EQ(after.reste, before.reste);
    EXPECT_EQ(after.nb_trous, before.nb_trous);
    EXPECT_EQ(after.plus_grand_trou, before.plus_grand_trou);
    EXPECT_EQ(after.nb_incr, before.nb_incr);
    expect_table_sound();
    EXPECT_EQ(aj_bdd_elt(), 12);
    EXPECT_EQ(noenr_elt(12), 12);
}

// A compaction that leaves no deleted element answers the next question itself; the answer
// follows the deletions made afterwards, and one left standing behind a reference is still seen.
TEST_F(CopiesCompact, AnswerLeftByACompactionFollowsLaterDeletions)
{
    // Whether some element from 12 on is deleted with no reference: the walk the answer stands for.
    auto a_retirer = [] {
        // Goes through the elements afresh, so it can be set against the answer that
        // utilite_compact_elt may have kept from the last compaction.
        for (int n = dernier_elt(); n >= NB_ELT_RESERVES; --n)
            if (!valid_elt(n) && l_compt(n) == 0) return 1;
        return 0;
    };
    fill_to(24);
    refer(20, {16});
    for (int n : {13, 16}) ASSERT_EQ(sup_bdd_elt(n), 1);
    compact_elt();
    // 16 stayed behind the reference of 20: both one lower now.
    ASSERT_EQ(dernier_elt(), 23);
    ASSERT_FALSE(valid_elt(15));
    EXPECT_EQ(utilite_compact_elt(), a_retirer());
    // The referring element deleted: both go with the next compaction.
    ASSERT_EQ(sup_bdd_elt(19), 1);
    EXPECT_EQ(utilite_compact_elt(), 1);
    compact_elt();
    EXPECT_EQ(dernier_elt(), 21);
    EXPECT_EQ(utilite_compact_elt(), 0);
    EXPECT_EQ(a_retirer(), 0);
    // After a compaction that left nothing deleted, a new deletion is seen at once.
    ASSERT_EQ(sup_bdd_elt(17), 1);
    EXPECT_EQ(utilite_compact_elt(), 1);
    // Bringing the element back has to withdraw the answer as well: the yes obtained one step
    // earlier becomes a no without any compaction in between.
    ASSERT_EQ(recup_bdd_elt(17), 1);
    EXPECT_EQ(utilite_compact_elt(), 0);
    expect_table_sound();
}

TEST_F(CopiesCompact, ReferencedSurvivorsKeepTheirSlotsAndReferences)
{
    fill_to(22);
    refer(18, {16});
    refer(22, {18, 21});
    int slot16 = noenr_elt(16), slot18 = noenr_elt(18), slot21 = noenr_elt(21);
    for (int n : {13, 14, 16}) ASSERT_EQ(sup_bdd_elt(n), 1);
    EXPECT_EQ(utilite_compact_elt(), 1);
    compact_elt();
    // 13 and 14 go; 16 stays (referenced) as 14, 18 as 16, 21 as 19, 22 as 20.
    EXPECT_EQ(dernier_elt(), 20);
    // The minus sign marks a deleted element: it still has its slot, and both its slot and the
    // references to it read as negative. This is why his_ref(0, 16) gives -14 and not 14.
    EXPECT_EQ(noenr_elt(14), -slot16);
    EXPECT_EQ(noenr_elt(16), slot18);
    EXPECT_EQ(std::abs(noenr_elt(19)), slot21);
    EXPECT_EQ(his_ref(0, 16), -14);
    EXPECT_EQ(his_ref(0, 20), 16);
    EXPECT_EQ(his_ref(1, 20), 19);
    // The unreferenced former 22 and 20 moved down into slots 13 and 14.
    EXPECT_EQ(noenr_elt(20), 13);
    EXPECT_EQ(noenr_elt(18), 14);
    // The 21 elements left fill slots 0 to 21 except slot 20, emptied when its element moved down.
    // The former 21 is named by another element, so it stays in slot 21 and holds the last slot
    // there.
    EXPECT_EQ(denorec_elt(), 21);
    expect_table_sound();
    // Nothing left to remove: a second compaction changes nothing.
    std::vector<int> slots;
    for (int n = 0; n <= dernier_elt(); ++n) slots.push_back(noenr_elt(n));
    compact_elt();
    for (int n = 0; n <= dernier_elt(); ++n) EXPECT_EQ(noenr_elt(n), slots[(size_t)n]);
}

TEST_F(CopiesCompact, RemovedPlaneRenumbersLaterPlanes)
{
    fill_to(24);
    // Plane element 14 of plane 3; elements on planes 4 and 5, one of them below it.
    e_type(10, 14);
    e_plan(3, 14);
    // Element 13 comes before the plane element, so its own number does not change, but its plane
    // still has to go from 5 to 4. Renumbering only the elements after the removed one would miss
    // it.
    e_plan(5, 13);
    e_plan(4, 20);
    e_plan(5, 21);
    e_plan(2, 22);
    ASSERT_EQ(sup_bdd_elt(14), 1);
    // Plane numbers are also held outside the elements: in a trajectory, in a profile's reference
    // and in a trajectory of a profile's cycle. One of each is set above plane 3, so each has to
    // come down by one.
    int t = aj_bdd_tra();
    ASSERT_GE(t, 0);
    ASSERT_EQ(e_plantra(4, t), 1);
    int p = aj_bdd_pro();
    ASSERT_GT(p, 0);
    ASSERT_EQ(cre_ref_pro(1, p), 1);
    REFERENCE r;
    init_reference(&r);
    r.cas = 2;
    r.plan = 5;
    ASSERT_EQ(e_struct_ref_pro(&r, 0, p), 1);
    ASSERT_EQ(cre_cyc_pro(1, p), 1);
    CYCLE c;
    init_cycle(&c);
    c.nbsscyc = 1;
    ASSERT_EQ(e_struct_cyc_pro(&c, 0, p), 1);
    CYCTRAJET ct;
    init_cyctrajet(&ct);
    ct.npla = 4;
    ASSERT_EQ(e_struct_cyc_tra_pro(&ct, 0, 0, p), 1);

    compact_elt();
    EXPECT_EQ(l_plan(13), 4);
    EXPECT_EQ(l_plan(19), 3);  // former 20
    EXPECT_EQ(l_plan(20), 4);  // former 21
    EXPECT_EQ(l_plan(21), 2);  // former 22
    EXPECT_EQ(l_plantra(t), 3);
    REFERENCE lu;
    ASSERT_EQ(l_struct_ref_pro(&lu, 0, p), 1);
    EXPECT_EQ(lu.plan, 4);
    CYCTRAJET ctl;
    ASSERT_EQ(l_struct_cyc_tra_pro(&ctl, 0, 0, p), 1);
    EXPECT_EQ(ctl.npla, 3);
}

// Two planes removed by one compaction, the later element first: the other's number is taken
// after that removal, and every number goes down for each plane below it.
TEST_F(CopiesCompact, PlanesRemovedTogetherRenumberAsOneAfterTheOther)
{
    fill_to(24);
    e_type(10, 22);
    e_plan(2, 22);
    e_type(11, 14);
    e_plan(5, 14);
    // Element 22, plane 2, goes first, and the other removed plane drops from 5 to 4. Plane 6 then
    // goes to 5 and on to 4; with the old number 5 used for the second removal it would stop at 5.
    // Plane 5 becomes 4 and stays there, as only numbers above the removed one go down.
    const struct {
        int avant, plan, apres;  // element number before, its plane, its number and plane after
        int plan_apres;
    } cas[] = {
        {13, 6, 13, 4}, {20, 3, 19, 2}, {21, 5, 20, 4}, {23, 2, 21, 2}, {24, 1, 22, 1},
    };
    for (const auto& c : cas) e_plan(c.plan, c.avant);
    ASSERT_EQ(sup_bdd_elt(22), 1);
    ASSERT_EQ(sup_bdd_elt(14), 1);
    int t = aj_bdd_tra();
    ASSERT_GE(t, 0);
    ASSERT_EQ(e_plantra(6, t), 1);
    compact_elt();
    for (const auto& c : cas) EXPECT_EQ(l_plan(c.apres), c.plan_apres) << "element " << c.avant;
    EXPECT_EQ(l_plantra(t), 4);
}

// Every record of the plane table and its count.
std::vector<std::string> plane_table()
{
    // The count comes first, then one line for each index that can be read. Numbers are written
    // with six decimals, so a smaller difference would not show; the origins used below differ by
    // whole units.
    std::vector<std::string> t{std::to_string(lit_max_pla())};
    for (int i = 0; i <= MAXPLA_gen; ++i) {
        int pos = 0, ref = 0, vue = 0;
        double mat[9], ori[3], c0 = 0, c1 = 0;
        char nom[256];
        if (!lire_tab_pla(i, &pos, &ref, &vue, mat, ori, &c0, &c1, nom)) continue;
        std::string r = std::to_string(pos) + " " + std::to_string(ref) + " " + std::to_string(vue) + " " + nom;
        for (double v : mat) r += " " + std::to_string(v);
        for (double v : ori) r += " " + std::to_string(v);
        t.push_back(r + " " + std::to_string(c0) + " " + std::to_string(c1));
    }
    return t;
}

// After a compaction the plane table is the one a rebuild from every element gives, marked up
// to date, whether planes, elements below them or nothing were removed, planes deleted but still
// named staying.
TEST_F(CopiesCompact, PlaneTableIsTheFullRebuildsWhateverGoes)
{
    const struct {
        const char* what;
        std::vector<int> planes;       // numbers of the plane elements, planes 1, 2, ... in turn
        std::vector<int> deleted;      // deleted, nothing naming them: they go
        std::vector<int> kept_deleted;  // deleted but named by element 40: they stay
    } cases[] = {
        {"nothing goes", {14, 20, 31}, {}, {}},
        {"a plane goes", {14, 20, 31}, {20}, {}},
        {"elements below the planes go", {25, 33}, {13, 15, 24}, {}},
        {"planes and others go, one plane stays deleted", {14, 18, 27, 35}, {14, 16, 27, 30}, {18}},
        {"the last element goes", {12, 22}, {39}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is run again by hand so that each case starts from an empty database. The
        // last case is closed by the fixture's own TearDown.
        TearDown();
        SetUp();
        fill_to(40);
        // The 14 values are a 3 by 3 unit matrix, three origin coordinates and two more values, in
        // the order in which lire_tab_pla gives them back. Index 9 is therefore the first origin
        // coordinate.
        double frame[14] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1};
        for (size_t k = 0; k < c.planes.size(); ++k) {
            const int n = c.planes[k];
            e_type(10 + (int)k % 3, n);
            e_plan((int)k + 1, n);
            frame[9] = n;  // each origin tells the planes apart
            ASSERT_EQ(e_tabfca(1, 14, frame, n), 1);
            e_snom(("P" + std::to_string(n)).c_str(), n);
        }
        for (int n = 12; n <= 40; n += 5) e_plan(1 + n % 4, n);
        // Element 40 gets a history in every case; when no deleted plane has to be held back it
        // names 11, which exists in any database.
        refer(40, c.kept_deleted.empty() ? std::vector<int>{11} : c.kept_deleted);
        for (int n : c.deleted) ASSERT_EQ(sup_bdd_elt(n), 1);
        for (int n : c.kept_deleted) ASSERT_EQ(sup_bdd_elt(n), 1);
        // The plane table is made current before the compaction, so the compaction starts from a
        // valid table and has to keep it so. The content is copied out before the second maj_pla,
        // which rebuilds it and would hide any difference.
        maj_pla();
        compact_elt();
        EXPECT_EQ(tab_pla_a_jour(), 1);
        const std::vector<std::string> after = plane_table();
        maj_pla();
        EXPECT_EQ(after, plane_table());
        EXPECT_EQ(dernier_elt(), 40 - (int)c.deleted.size());
        expect_table_sound();
    }
}

// --- renumbering of a file read into the database ---

using CopiesRenumber = CopiesBase;

TEST_F(CopiesRenumber, InitialContentTest)
{
    EXPECT_EQ(test_existence_vues_revol_seules(), 1);
    fill_to(21, 11);
    e_type(13, 17);
    EXPECT_EQ(test_existence_vues_revol_seules(), 1);
    // One element of type 5 is enough to turn the answer, while types 11 and 13 left it at 1.
    e_type(5, 17);
    EXPECT_EQ(test_existence_vues_revol_seules(), 0);
}

TEST_F(CopiesRenumber, ElementConversionsByVersionAndSkips)
{
    struct Case {
        const char* name;
        int version;
        int type12;  // type of element 12: 11 makes a plane-only database
        int sauts, decal;
        std::vector<std::pair<int32_t, int>> dec, pnt;
    } cases[] = {
        {"4002 plain", 4002, 5, 0, 17, {{4, 21}, {3, 3}}, {{4, 21}, {3, 3}, {-1, -1}, {kMaxElt, kMaxElt}, {-kMaxElt, kMaxElt}}},
        {"4002 skips", 4002, 11, 8, 9, {{12, 21}}, {{11, 11}, {12, 21}, {-1, -1}}},
        {"3000", 3000, 5, 0, 16, {{2, 1}, {0, -1}}, {{0, -1}, {2, 9}, {5, 21}, {-1, -2}}},
    };
    fill_to(20);
    e_type(13, 17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e_type(c.type12, 12);
        // The shift is worked out from the database as it stands at this call, so the type of 12
        // has to be set first. The last slot in use is 20 and the first element taken from the
        // file must go to 21. Value 4 gives 21 - 4 = 17, value 12 with 8 skipped gives 21 - 12 =
        // 9, and value 5 at version 3000 gives 21 - 5 = 16.
        ASSERT_EQ(init_bin_statiques(c.version), 0);
        EXPECT_EQ(nb_elts_sautes_lecture(), c.sauts);
        EXPECT_EQ(bin_decal, c.decal);
        for (auto [v, r] : c.dec) EXPECT_EQ(maj_bin_dec_geo(v), r) << v;
        for (auto [v, r] : c.pnt) EXPECT_EQ(maj_bin_pnt_geo(v), r) << v;
    }
}

TEST_F(CopiesRenumber, ShiftsStayInsideTheTables)
{
    fill_to(20);
    // Type 5 keeps the number of skipped elements at 0, so the element shift is 17, as in the
    // plain case above.
    e_type(5, 12);
    for (int k = 0; k < 3; ++k) aj_bdd_tra();
    aj_bdd_pro();
    aj_bdd_pro();
    ASSERT_EQ(init_bin_statiques(4002), 0);
    // The profile and trajectory shifts are read back rather than written as numbers, so the table
    // below can be built around them: 8 - dp and 12 - dt are the first file values that land just
    // past capacities 8 and 12.
    const int dp = bin_depro, dt = bin_detra;
    EXPECT_EQ(dp, denorec_pro());
    EXPECT_GE(dt, 3);
    // A slot in which a record would be written gives an error when it falls outside, but a
    // reference falls back to the capacity, which means none. File value 50 shifted by 17 is 67,
    // past 60: an error as a slot, 60 as a reference.
    struct Case {
        const char* name;
        int (*f)(int32_t);
        int32_t v;
        int expected;
    } cases[] = {
        {"element slot past the table", maj_bin_dec_geo, kMaxElt - 10, ERR_REN_HORS_TABLE},
        {"element slot at capacity", maj_bin_dec_geo, kMaxElt, ERR_REN_HORS_TABLE},
        {"element reference past the table", maj_bin_pnt_geo, kMaxElt - 10, kMaxElt},
        {"profile slot", maj_bin_dec_pro, 3, 3 + dp},
        {"profile slot past the table", maj_bin_dec_pro, 8 - dp, ERR_REN_HORS_TABLE},
        {"profile reference", maj_bin_pnt_pro, 3, 3 + dp},
        {"profile reference past the table", maj_bin_pnt_pro, 8 - dp, 8},
        {"profile none", maj_bin_pnt_pro, -1, -1},
        {"trajectory slot", maj_bin_dec_tra, 2, 2 + dt},
        {"trajectory slot past the table", maj_bin_dec_tra, 12 - dt, ERR_REN_HORS_TABLE},
        {"trajectory reference past the table", maj_bin_pnt_tra, 12 - dt, 12},
        {"trajectory none", maj_bin_pnt_tra, -1, -1},
        {"trajectory at capacity", maj_bin_pnt_tra, 12, 12},
        {"display state", maj_bin_pnt_eta, 0, bin_deeta},
        {"display state below the table", maj_bin_pnt_eta, -5 - bin_deeta, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(c.v), c.expected) << c.name;
}

TEST_F(CopiesRenumber, NoElementStaysNoElementWhateverTheWriterCapacity)
{
    // A file written by a database of capacity 40 with 25 slots in use stores none as 40.
    fill_to(20);
    e_type(5, 12);
    ASSERT_EQ(init_bin_statiques(4002), 0);
    // 40 + 17 = 57 is below 60, so without the file's own bound its "none" would pass for a real
    // slot.
    EXPECT_EQ(maj_bin_pnt_geo(40), 57);  // bound not known yet: only the capacity is checked
    // The bounds are the last slots used in the file and are inclusive: 25 still converts to 42,
    // while 40 lies above and becomes none. Profiles with bound 3 and trajectories with bound 4
    // follow the same rule.
    maj_bin_bornes_geo(25);
    maj_bin_bornes_pro(3);
    maj_bin_bornes_tra(4);
    struct Case {
        int (*f)(int32_t);
        int32_t v;
        int expected;
    } cases[] = {
        {maj_bin_pnt_geo, 40, kMaxElt}, {maj_bin_pnt_geo, 25, 42},           {maj_bin_pnt_geo, -1, -1},
        {maj_bin_pnt_pro, 4, 8},        {maj_bin_pnt_pro, 3, 3 + bin_depro}, {maj_bin_pnt_tra, 5, 12},
        {maj_bin_pnt_tra, 4, 4 + bin_detra},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(c.v), c.expected) << c.v;
    // A new file forgets the bounds.
    ASSERT_EQ(init_bin_statiques(4002), 0);
    EXPECT_EQ(maj_bin_pnt_geo(40), 57);
}

TEST_F(CopiesRenumber, PlaneNumbers)
{
    fill_to(20);
    e_type(5, 12);
    ASSERT_EQ(init_bin_statiques(4002), 0);
    struct Case {
        int sauts, nplan;
        std::vector<std::pair<int, int>> map;
    } cases[] = {
        {0, 3, {{0, 0}, {1, 4}, {-2, -2}, {7, 10}, {9, 10}}},
        {8, 2, {{1, 1}, {2, 4}, {0, 0}}},
    };
    for (const Case& c : cases) {
        // The statics are set directly, so no planes have to be built. With 3 planes present, 1
        // becomes 4 and 7 becomes 10, while 9 would give 12 and is held at the capacity of 10.
        // Zero and negative numbers pass unchanged. With 8 skipped and 2 planes, plane 1 stays and
        // 2 becomes 4.
        bin_sauts = c.sauts;
        bin_nplan = c.nplan;
        for (auto [v, r] : c.map) EXPECT_EQ(maj_bin_numero_plan(v), r) << c.sauts << " " << v;
    }
    bin_nover = 3000;
    bin_nplan = 3;
    EXPECT_EQ(maj_bin_numero_plan(1), 1);
    EXPECT_EQ(maj_bin_numero_plan(2), 5);
}

TEST_F(CopiesRenumber, ProfileChainHeadJoinsTheChains)
{
    int a = aj_bdd_pro();
    // Builds a chain of one: profile 0 is the head, a follows it, and MAXPRO_gen stands for no
    // neighbour on either side.
    e_lien_pro(a, 0, MAXPRO_gen);
    e_lien_pro(0, MAXPRO_gen, a);
    fill_to(13);
    e_type(5, 12);
    ASSERT_EQ(init_bin_statiques(4002), 0);
    EXPECT_EQ(bin_prpro, a);
    EXPECT_EQ(maj_premier_dernier_pro(), 0);  // no head met: nothing
    EXPECT_EQ(suivant_pro(a), MAXPRO_gen);
    int b = aj_bdd_pro();
    // Converting reference 0, the head of the file's chain, does more than return a slot: it gives
    // the last profile of the database chain and notes b in bin_supro. The next call uses that to
    // hang b behind a.
    EXPECT_EQ(maj_bin_pnt_pro(0), noenr_pro(a));
    EXPECT_EQ(bin_supro, b);
    EXPECT_EQ(maj_premier_dernier_pro(), 0);
    EXPECT_EQ(suivant_pro(a), b);
    // No profile has this number. The call must find that out before it writes a link, so a still
    // leads to b afterwards.
    bin_supro = MAXPRO_gen - 1;
    EXPECT_EQ(maj_premier_dernier_pro(), ERR_REN_HORS_TABLE);
    EXPECT_EQ(suivant_pro(a), b);
}

class CopiesPlanes : public CopiesBase {
protected:
    // A run of five elements from n whose plane element has the type, code and plane given.
    static void plane_run(int n, int type, int code, int plane)
    {
        // The elements are added before the type is set, since fill_to would give type 1 to those
        // it adds. It also makes sure that all five members of the run exist.
        fill_to(n + 4);
        e_type(type, n);
        e_plan(plane, n);
        ASSERT_EQ(cre_geo(n), 1);
        ASSERT_EQ(all_ent_geo(1, n), 1);
        ASSERT_EQ(e_ent_geo(0, code, n), 1);
    }
};

TEST_F(CopiesPlanes, FilePlaneMergesIntoTheDatabaseRun)
{
    plane_run(20, 13, 12113, 2);
    fill_to(24);
    e_type(5, 12);
    // Has to come after the database's run and before the file's, because the slots in use at this
    // moment (0 to 24) fix the shift at 25 - 4 = 21.
    ASSERT_EQ(init_bin_statiques(4002), 0);
    // The file's elements as the reader would have appended them: 25 to 29, then 30.
    plane_run(25, 13, 12113, 6);
    fill_to(30);
    // Element 26 is the second of the file's run and matches 21, the second of the database's. Its
    // two references have to move there, which is what the counts below show.
    e_compt(2, 26);
    int before = l_compt(21);
    int dernier = -1;
    // `dernier` carries the start of the run from one call to the next: the call for 25 sets it,
    // and 26 to 29 are then handled as members of that run. Element 30 lies past the five and
    // stays valid. The elements are therefore passed in rising order.
    for (int n = 25; n <= 30; ++n) ASSERT_EQ(maj_bin_position_plan(n, &dernier), 0) << n;
    EXPECT_EQ(dernier, 25);
    EXPECT_EQ(pos_old_pla[1], 25);
    EXPECT_EQ(pos_new_pla[1], 20);
    EXPECT_EQ(bin_ouipla[1], 6);
    EXPECT_EQ(bin_poipla[1], 2);
    for (int n = 25; n <= 29; ++n) EXPECT_EQ(valid_elt(n), 0) << n;
    EXPECT_EQ(valid_elt(30), 1);
    EXPECT_EQ(l_compt(21), before + 2);
    EXPECT_EQ(l_compt(26), 0);
    // References to the file's run now go to the database's, and plane 6 is plane 2.
    int r = maj_bin_pnt_geo(tab_pos_elt_gen[27] - bin_decal);
    EXPECT_EQ(r, noenr_elt(22));
    EXPECT_EQ(l_compt(22), 1);
    // With no shift for planes left, the result 2 can only come from the pair 6 and 2 noted during
    // the merge.
    bin_nplan = 0;
    EXPECT_EQ(maj_bin_numero_plan(6), 2);
}

TEST_F(CopiesPlanes, BadNumbersOrRunsChangeNothing)
{
    plane_run(20, 13, 12113, 2);
    e_type(5, 12);
    ASSERT_EQ(init_bin_statiques(4002), 0);
    int dernier = -1;
    EXPECT_EQ(maj_bin_position_plan(dernier_elt() + 1, &dernier), ERR_REN_HORS_TABLE);
    EXPECT_EQ(maj_bin_position_plan(-3, &dernier), ERR_REN_HORS_TABLE);
    EXPECT_EQ(maj_bin_position_plan(12, nullptr), ERR_REN_HORS_TABLE);
    // A file plane element so near the end that its run leaves the table.
    fill_to(kMaxElt - 4);
    int n = kMaxElt - 3;
    fill_to(n);
    e_type(13, n);
    cre_geo(n);
    all_ent_geo(1, n);
    e_ent_geo(0, 12113, n);
    EXPECT_EQ(maj_bin_position_plan(n, &dernier), ERR_REN_HORS_TABLE);
    EXPECT_EQ(dernier, -1);
    EXPECT_EQ(pos_old_pla[1], 0);
    EXPECT_EQ(valid_elt(n), 1);
}

// --- version identity, init files and string helpers ---

TEST(CopiesVersion, IdentityAndLogos)
{
    int v = 0, r = 0;
    char date[16], nom[256], texte[64];
    struct Mode {
        int mode;
        const char* date;
    } modes[] = {{1, "04-02-97"}, {0, "02-04-97"}, {2, "02-04-97"}};
    // Mode 1 gives the first two parts of the date in one order, modes 0 and 2 in the other.
    for (const Mode& m : modes) {
        EXPECT_EQ(lit_caracs_version(m.mode, &v, &r, date), 0);
        EXPECT_EQ(v, 4002);
        EXPECT_EQ(r, 7);
        EXPECT_STREQ(date, m.date);
    }
    struct Edition {
        int cas;
        const char* nom;
    } editions[] = {{0, "USAGE INTERNE"}, {1, "ZORVAN"}, {2, "MERIDOVALCE"}, {5, ""}};
    for (const Edition& e : editions) {
        EXPECT_EQ(initialise_version_nom(e.cas, &v, &r, date, nom), 0);
        EXPECT_STREQ(nom, e.nom);
        EXPECT_STREQ(date, "04-02-97");
        // Starts with some text so that the empty name of the unknown case 5 is seen to be
        // written, not just left over.
        char lu[256] = "x";
        indique_nom_version(lu);
        EXPECT_STREQ(lu, e.nom);
    }
    convert_logo_version(4002, 7, texte);
    // 4002 is read as 4 thousands and a rest of 2, which gives 4.2.
    EXPECT_STREQ(texte, "Ver. 4.2 ");
    chaine_logo_version(4002, 7, "04-02-97", texte);
    EXPECT_STREQ(texte, "04-02-97");
    chaine_logo_release(4002, 0, texte);
    EXPECT_STREQ(texte, "");
    chaine_logo_release(4002, 10, texte);
    EXPECT_STREQ(texte, "");
    // Releases 1 to 9 have a text of fixed length that starts with a dash and three blanks; 0 and
    // 10, just outside, give an empty one.
    for (int rel = 1; rel <= 9; ++rel) {
        chaine_logo_release(4002, rel, texte);
        EXPECT_EQ(std::strlen(texte), 15u) << rel;
        EXPECT_EQ(std::string(texte, 4), "-   ");
    }
}

TEST(CopiesVersion, StateFlags)
{
    char t[TAILLE_ETAT] = {};
    // The character '0' is not a zero byte, so it counts as set: a flag is on for any of these
    // non-zero bytes, not for a digit of value one.
    t[5] = '0';
    t[79] = 1;
    ouvre_etat(t);
    EXPECT_EQ(trie_etat(5), 1);
    EXPECT_EQ(trie_etat(4), 0);
    EXPECT_EQ(trie_etat(79), 1);
    EXPECT_EQ(trie_etat(80), 0);
    EXPECT_EQ(trie_etat(-1), 0);
}

TEST(CopiesStrings, TrimPadAndFixedPoint)
{
    char t[100] = "  ab  ";
    // Source and destination are the same buffer, so the trim has to work in place, also when
    // nothing but blanks is there.
    uti_trim(t, t);
    EXPECT_STREQ(t, "ab");
    char blancs[8] = "   ";
    uti_trim(blancs, blancs);
    EXPECT_STREQ(blancs, "");
    char p[8] = "ab";
    bdd_str_blanc(p, 5);
    EXPECT_STREQ(p, "ab   ");
    // The text is already 5 characters long; asking for 3 neither cuts nor pads it.
    uti_blanc(p, 3);
    EXPECT_STREQ(p, "ab   ");
    // Width 0 uses just the room the number needs. A width or a number of decimals of 35 is
    // refused with 0, and the output buffer is then left as it was.
    struct Case {
        double v;
        int w, d;
        int result;
        const char* text;
    } cases[] = {
        {3.14159, 8, 2, 1, "    3.14"}, {-2.5, 0, 1, 1, "-2.5"}, {7.0, 3, 0, 1, "  7"},
        {1.0, 35, 2, 0, "unchanged"},   {1.0, 2, 35, 0, "unchanged"},
    };
    for (const Case& c : cases) {
        char out[64] = "unchanged";
        EXPECT_EQ(bdd_str_ftoa(out, c.v, c.w, c.d), c.result);
        EXPECT_STREQ(out, c.text);
    }
}

class CopiesInit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(open_db(dir_, "MAXLOC 1000000\n"), 0);
    }
    void TearDown() override { ferme_desalloue_bdd(); }

    struct Record {
        std::vector<int32_t> ent;
        std::vector<double> ree;
        std::vector<std::string> str;
    };
    // The content follows from k alone, so a test can rebuild what it wrote instead of keeping it.
    // Record 4 has the integers 400 to 403, the real 4.0 and one text; record 5 has five integers,
    // two reals and two texts, the second empty; record 3 has no real. Steps of 0.25 are exact in
    // binary, so reals can be compared for equality.
    static Record record(int k)
    {
        Record r;
        for (int i = 0; i < k; ++i) r.ent.push_back(100 * k + i);
        for (int i = 0; i < k % 3; ++i) r.ree.push_back(k + 0.25 * i);
        for (int i = 0; i < k % 2 + 1; ++i) r.str.push_back(i ? "" : "REC " + std::to_string(k));
        return r;
    }
    static std::vector<char> slots(const Record& r)
    {
        // Texts lie one after another in slots of fixed size. The extra byte keeps the buffer
        // non-empty for a record without texts.
        std::vector<char> s(r.str.size() * INIT_LONG_TEXTE + 1, 0);
        for (size_t i = 0; i < r.str.size(); ++i) std::strcpy(&s[i * INIT_LONG_TEXTE], r.str[i].c_str());
        return s;
    }
    static int write(int (*f)(int, const int32_t*, int, const double*, int, char*, int), int k, const Record& r)
    {
        // A new buffer is made for each write because the write may pad the texts in place; the
        // record itself stays as it was.
        std::vector<char> s = slots(r);
        return f(k, r.ent.data(), (int)r.ent.size(), r.ree.data(), (int)r.ree.size(), s.data(), (int)r.str.size());
    }
    static void expect_reads(int k, const Record& r)
    {
        int32_t ent[INIT_MAX_ENT];
        double ree[10];
        char str[10 * INIT_LONG_TEXTE];
        // The three counts go in as the room available and come back as the numbers read, so they
        // must be set before each call.
        int ni = INIT_MAX_ENT, nr = 10, ns = 10;
        ASSERT_EQ(lecture_init(k, ent, &ni, ree, &nr, str, &ns), 0) << k;
        ASSERT_EQ(ni, (int)r.ent.size());
        ASSERT_EQ(nr, (int)r.ree.size());
        ASSERT_EQ(ns, (int)r.str.size());
        for (int i = 0; i < ni; ++i) EXPECT_EQ(ent[i], r.ent[(size_t)i]);
        for (int i = 0; i < nr; ++i) EXPECT_EQ(ree[i], r.ree[(size_t)i]);
        for (int i = 0; i < ns; ++i) EXPECT_STREQ(&str[(size_t)i * INIT_LONG_TEXTE], r.str[(size_t)i].c_str());
    }
    static int32_t size_of(const Record& r)
    {
        // 22 bytes for the record itself, 4 for each integer, 8 for each real and a full slot for
        // each text, however short.
        return (int32_t)(22 + 4 * r.ent.size() + 8 * r.ree.size() + r.str.size() * INIT_LONG_TEXTE);
    }

    zvtest::TempDir dir_;
};

TEST_F(CopiesInit, CreateAppendRewriteAndRead)
{
    ASSERT_EQ(cree_init(dir_.path().c_str(), "DEV.INI", 11, 0, 0, 0), 0);
    // Record 0 holds one size per record, its own included: 12 integers for 11 records, so 22 + 4
    // * 12 = 70 bytes.
    EXPECT_EQ(taille_init, 70);
    int64_t total = 70;
    for (int k = 1; k <= 11; ++k) {
        Record r = record(k);
        std::vector<char> s = slots(r);
        ASSERT_EQ(premiers_init(k, r.ent.data(), (int)r.ent.size(), r.ree.data(), (int)r.ree.size(), s.data(),
                                (int)r.str.size()),
                  0);
        // The caller's texts come back padded to 79 characters.
        EXPECT_EQ(std::strlen(s.data()), 79u);
        total += size_of(r);
    }
    EXPECT_EQ(taille_init, total);
    ASSERT_EQ(ferme_init(), 0);
    EXPECT_EQ((int64_t)zvtest::read_file(dir_.path() / "DEV.INI").size(), total);

    // The file is closed and opened again so that the values read below come from the disk.
    ASSERT_EQ(ouvre_init(dir_.path().c_str(), "DEV.INI"), 0);
    // Record 0 gives the sizes.
    int32_t sizes[INIT_MAX_ENT];
    int ni = INIT_MAX_ENT, nr = 0, ns = 0;
    ASSERT_EQ(lecture_init(0, sizes, &ni, nullptr, &nr, nullptr, &ns), 0);
    ASSERT_EQ(ni, 12);
    EXPECT_EQ(sizes[0], 70);
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(sizes[k], size_of(record(k))) << k;
    for (int k = 1; k <= 11; ++k) expect_reads(k, record(k));

    Record again = record(4);
    // The values change but their numbers do not, so the record keeps its size and can be
    // rewritten in place. Record 5 is read next because it would be damaged if the write ran too
    // far.
    again.ent[0] = -7;
    again.ree[0] = 9.5;
    again.str[0] = "NEW";
    ASSERT_EQ(write(ecriture_init, 4, again), 0);
    expect_reads(4, again);
    expect_reads(5, record(5));
    ASSERT_EQ(ferme_init(), 0);
}

TEST_F(CopiesInit, BadRecordNumbersAndSizes)
{
    ASSERT_EQ(cree_init(dir_.path().c_str(), "DEV.INI", 2, 0, 0, 0), 0);
    ASSERT_EQ(write(premiers_init, 1, record(1)), 0);
    ASSERT_EQ(write(premiers_init, 2, record(2)), 0);
    int32_t ent[INIT_MAX_ENT];
    double ree[4];
    char str[4 * INIT_LONG_TEXTE];
    int ni = INIT_MAX_ENT, nr = 4, ns = 4;
    EXPECT_EQ(lecture_init(3, ent, &ni, ree, &nr, str, &ns), 1);
    EXPECT_EQ(write(ecriture_init, 3, record(2)), 1);
    EXPECT_EQ(write(ecriture_init, 0, record(2)), 1);
    // Another size would overwrite record 2.
    EXPECT_EQ(write(ecriture_init, 1, record(2)), ERR_INIT_CAPACITE);
    Record wide;
    // 31 integers are one more than a record may have. The same limit stops a file of 30 records
    // further down, as its record 0 would need 31 sizes.
    wide.ent.assign(31, 1);
    EXPECT_EQ(write(premiers_init, 2, wide), ERR_INIT_CAPACITE);
    // A record that does not fit the caller's arrays is refused, nothing written past them.
    ni = 1;
    EXPECT_LT(lecture_init(2, ent, &ni, ree, &nr, str, &ns), 0);
    expect_reads(2, record(2));
    ASSERT_EQ(ferme_init(), 0);
    EXPECT_EQ(cree_init(dir_.path().c_str(), "BIG.INI", 30, 0, 0, 0), 1);
    EXPECT_EQ(ouvre_init(dir_.path().c_str(), "MISSING.INI"), -1);
    EXPECT_EQ(cree_init("/nonexistent/dir", "X.INI", 1, 0, 0, 0), -1);
}

}  // namespace
