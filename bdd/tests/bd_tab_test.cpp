// Tests of the profile, trajectory, buffer and temporary tables, and of the references, boxes and
// named pitches that hang on profiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pro.h"
#include "bd_ref.h"
#include "bd_tam.h"
#include "bd_test.h"
#include "bd_tmp.h"
#include "bd_tra.h"
#include "zvtest.h"

namespace {

using namespace bdtest;

// Small tables so that the full-table cases are cheap; 500 elements, 100 temporary entries.
constexpr int kMaxPro = 8;
// These limits repeat the numbers in the settings text that SetUp hands to open_db, so a change
// here needs the same change there. SetUp compares them with the limits the program reports, and a
// mismatch stops the test before its body runs.
constexpr int kMaxTra = 12;
constexpr int kMaxTam = 8;

// Fixture that gives each test a freshly opened database and closes it afterwards. Its helpers
// build and walk the profile chain and check the two maps between profile numbers and storage
// slots, which the tests tell apart throughout: a number can change at compaction, while a stored
// reference holds a slot.
class TablesBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(open_db(dir_, "MAXLOC 1000000\nMAXPRO 8\nMAXTRA 12\nMAXTAM 8\nMAXTMP 100\nMAXELT 500\n"), 0);
        ASSERT_EQ(MAXPRO_gen, kMaxPro);
        ASSERT_EQ(MAXTRA_gen, kMaxTra);
        ASSERT_EQ(MAXTAM, kMaxTam);
    }
    void TearDown() override { ferme_desalloue_bdd(); }

    // Adds n profiles chained behind the last one, as the piece-file reader does.
    static void add_chained_profiles(int n)
    {
        // The last number is read before the new profile is added, because adding raises it. The
        // arguments of e_lien_pro are the profile, its predecessor and its successor, so the
        // second call passes the predecessor of prev back in to leave that link as it was. On the
        // first pass prev is 0 and p is 1. precedent_pro skips deleted profiles, so the tests call
        // this before deleting anything.
        for (int k = 0; k < n; ++k) {
            const int prev = dernier_pro();
            const int p = aj_bdd_pro();
            ASSERT_GT(p, 0);
            e_lien_pro(p, prev, MAXPRO_gen);
            e_lien_pro(prev, precedent_pro(prev), p);
        }
    }

    // The valid profiles met walking the chain forward from profile 0, and backward from the end.
    static std::vector<int> chain_forward()
    {
        std::vector<int> out;
        // The walk starts at the successor of 0, so 0 is not in the result. MAXPRO_gen marks the
        // end of the chain. The limit of 100 ends the loop if broken links form a cycle, so that
        // the comparison fails instead of the test hanging.
        for (int p = suivant_pro(0); p != MAXPRO_gen && out.size() < 100; p = suivant_pro(p)) out.push_back(p);
        return out;
    }
    static std::vector<int> chain_backward(int from)
    {
        std::vector<int> out;
        // Unlike the forward walk, the result includes the starting profile and runs down to
        // profile 0, whose predecessor is MAXPRO_gen. A chain 1, 2, 3 walked from 3 gives 3, 2, 1,
        // 0.
        for (int p = from; p != MAXPRO_gen && out.size() < 100; p = precedent_pro(p)) out.push_back(p);
        return out;
    }

    // Numbers and slots agree, and the free slots below the highest are (highest - last).
    static void expect_profile_table_sound()
    {
        // A slot counts as occupied when its block has fields (nbt above 0). Together the checks
        // prove a one-to-one match: there are as many occupied slots as numbers, each number leads
        // to an occupied slot, and that slot leads back to the same number, so two numbers cannot
        // share one.
        int occupied = 0;
        for (int s = 0; s <= denorec_pro(); ++s) occupied += tab_glo_pro_gen[s].nbt > 0;
        EXPECT_EQ(occupied, dernier_pro() + 1);
        for (int n = 0; n <= dernier_pro(); ++n) {
            const int s = tab_pos_pro_gen[n];
            // The range is asserted rather than expected, since s indexes two arrays just below
            // and must not do so when it is out of bounds.
            ASSERT_GE(s, 0);
            ASSERT_LE(s, denorec_pro());
            EXPECT_GT(tab_glo_pro_gen[s].nbt, 0) << "number " << n;
            EXPECT_EQ(tab_enr_pro_gen[s], n);
        }
        // A free slot must map to MAXPRO_gen and not keep its former number, otherwise a stored
        // slot could still be resolved to a profile that is gone.
        for (int s = 0; s <= denorec_pro(); ++s)
            if (tab_glo_pro_gen[s].nbt == 0) {
                EXPECT_EQ(tab_enr_pro_gen[s], MAXPRO_gen) << "slot " << s;
            }
    }

    static int new_element()
    {
        // The check has to be EXPECT_GE, because the fatal ASSERT macros can be used only in
        // functions that return void. Numbers below NB_ELT_RESERVES are not handed out to ordinary
        // elements.
        const int e = aj_bdd_elt();
        EXPECT_GE(e, NB_ELT_RESERVES);
        return e;
    }

    // Being a member, the directory outlives TearDown, so the database is closed before it goes.
    // TableReleasedWithDatabaseZero also opens the database a second time from this path.
    zvtest::TempDir dir_;
};

class TablesPro : public TablesBase {};
class TablesTmp : public TablesBase {};

// A free-standing block with one counted profile-reference field: how other records point at a
// profile. Released with desalloue_stucture_globale, which uncounts the reference.
struct ProfileHolder {
    GLOBALE glo{};
    // Builds the block step by step: the structure with one field, the field's type and value
    // count, the storage for the value, then the slot, and last the count. Counting comes last
    // because compt_chps_par_chps finds the profile through the slot stored in the field.
    explicit ProfileHolder(int profile)
    {
        alloue_stucture_globale(1, &glo);
        glo.typ[0] = GLO_PNTPRO;
        glo.nbe[0] = 1;
        alloue_champs_globale(1, GLO_PNTPRO, &glo.chp[0]);
        // A reference is kept as a slot, not as a number. noenr_pro returns the slot negated for a
        // deleted profile, so the sign is dropped; a deleted profile in slot 2 reports -2 and is
        // stored as 2.
        slot() = noenr_pro(profile) >= 0 ? noenr_pro(profile) : -noenr_pro(profile);
        compt_chps_par_chps(1, GLO_PNTPRO, glo.chp[0]);
    }
    // CompactionKeepsReferencedProfilesAndTheirSlots calls release itself, so the destructor then
    // runs desalloue_stucture_globale a second time on the same block. That second call must find
    // nothing left to uncount.
    ~ProfileHolder() { release(); }
    void release() { desalloue_stucture_globale(&glo); }
    // The reference points into the field's own storage and is valid only until release. A test
    // that needs the slot afterwards has to copy the value out first.
    int32_t& slot() { return *reinterpret_cast<int32_t*>(glo.chp[0]); }
};

// ---------------------------------------------------------------- profile table

TEST_F(TablesPro, FreshDatabaseHoldsProfileZeroOnly)
{
    EXPECT_EQ(dernier_pro(), 0);
    EXPECT_EQ(denorec_pro(), 0);
    // Profile 0 exists from the start but is left out of the total, while the last number and the
    // highest slot are 0 and not -1. Asking for its slot gives MAXPRO_gen, the same answer as for
    // a number that does not exist, although posno_pro still resolves slot 0 to number 0. Deleting
    // it is refused.
    EXPECT_EQ(total_pro(), 0);
    EXPECT_EQ(suivant_pro(0), MAXPRO_gen);
    EXPECT_EQ(precedent_pro(0), MAXPRO_gen);
    EXPECT_EQ(valid_pro(0), 1);
    EXPECT_EQ(noenr_pro(0), MAXPRO_gen);
    EXPECT_EQ(posno_pro(0), 0);
    EXPECT_EQ(sup_bdd_pro(0), 0);
    EXPECT_EQ(valid_pro(0), 1);
    // Profile 0 carries no count: it reads 1 and the count operations change nothing.
    EXPECT_EQ(l_comptpro(0), 1);
    EXPECT_EQ(i_comptpro(0), 1);
    EXPECT_EQ(d_comptpro(0), 1);
    EXPECT_EQ(d_comptpro(0), 1);
    // The value comes first and the profile second. The call reports success for profile 0
    // although nothing is stored, so a caller cannot tell from the result that the count was
    // ignored.
    EXPECT_EQ(e_comptpro(0, 0), 1);
    EXPECT_EQ(l_comptpro(0), 1);
    EXPECT_EQ(utilite_compact_pro(), 0);
}

TEST_F(TablesPro, AddDeleteRecoverAndQueries)
{
    // aj_bdd_pro returns the number of the new profile, starting at 1 because 0 is taken. That
    // leaves 0 free to mean refusal.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(aj_bdd_pro(), k);
    EXPECT_EQ(dernier_pro(), 3);
    EXPECT_EQ(denorec_pro(), 3);
    EXPECT_EQ(total_pro(), 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(noenr_pro(k), k);
        EXPECT_EQ(posno_pro(k), k);
    }

    EXPECT_EQ(sup_bdd_pro(2), 1);
    EXPECT_EQ(sup_bdd_pro(2), 0) << "already deleted";
    EXPECT_EQ(valid_pro(2), 0);
    // A negative result means deleted, not failed: the profile keeps its number and slot until
    // compaction, which is why recup_bdd_pro can bring it back. The total drops from 3 to 2 at
    // once, as it leaves deleted profiles out.
    EXPECT_EQ(noenr_pro(2), -2);
    EXPECT_EQ(posno_pro(2), -2);
    EXPECT_EQ(total_pro(), 2);
    EXPECT_EQ(recup_bdd_pro(2), 1);
    EXPECT_EQ(recup_bdd_pro(2), 0) << "not deleted";
    EXPECT_EQ(valid_pro(2), 1);

    // fin_pro answers 1 when a number lies outside 0 to the last number. With three profiles
    // added, 0 and 3 are inside, -1 and 4 outside.
    struct { int n, fin; } fins[] = {{-1, 1}, {0, 0}, {3, 0}, {4, 1}};
    for (auto c : fins) EXPECT_EQ(fin_pro(c.n), c.fin) << c.n;

    // Numbers outside 0..last are refused by everything; the chain walks give 0 above the last.
    for (int bad : {-1, 4, 100}) {
        EXPECT_EQ(valid_pro(bad), 0);
        EXPECT_EQ(sup_bdd_pro(bad), 0);
        EXPECT_EQ(recup_bdd_pro(bad), 0);
        EXPECT_EQ(noenr_pro(bad), MAXPRO_gen);
        EXPECT_EQ(i_comptpro(bad), 0);
        EXPECT_EQ(l_comptpro(bad), 0);
        EXPECT_EQ(e_lien_pro(bad, 0, 1), 0);
        EXPECT_EQ(tes_glo_pro(PRO_REF, bad), 0);
    }
    // The 0 returned here differs from MAXPRO_gen, which is the end of the chain. A loop that
    // waits for MAXPRO_gen must therefore not start from a number above the last.
    EXPECT_EQ(precedent_pro(4), 0);
    EXPECT_EQ(suivant_pro(4), 0);
    // Slot 7 is a real place in a table of 8, but no profile sits there. It gives MAXPRO_gen, as
    // does a slot outside the table.
    EXPECT_EQ(posno_pro(7), MAXPRO_gen) << "a free slot";
    EXPECT_EQ(posno_pro(-1), MAXPRO_gen);
    EXPECT_EQ(i_comptpro_enr(4), 0) << "above the highest slot";
}

TEST_F(TablesPro, Flags)
{
    const int p = aj_bdd_pro();
    // Operation, result, then the two readers after it.
    struct Step {
        int (*op)(int);
        int result, manip, bit;
    } steps[] = {
        {nullptr, 0, 0, 1},     // created: manip clear, bit flag set
        {e_manippro, 1, 1, 1}, {e_manippro, 0, 1, 1}, {a_manippro, 1, 0, 1}, {a_manippro, 0, 0, 1},
        {a_bitpro, 1, 0, 0},   {a_bitpro, 0, 0, 0},   {e_bitpro, 1, 0, 1},   {e_bitpro, 0, 0, 1},
    };
    // The steps form one sequence on the same profile, and each expects the state the previous one
    // left. The operations return 1 when they change the flag and 0 when it already had that
    // value, so each is run twice in a row. The bit flag is set at creation, so it is cleared
    // before it is set. Reading both flags after each step shows that neither operation disturbs
    // the other flag.
    for (const Step& s : steps) {
        if (s.op) {
            EXPECT_EQ(s.op(p), s.result);
        }
        EXPECT_EQ(l_manippro(p), s.manip);
        EXPECT_EQ(l_bitpro(p), s.bit);
    }
    EXPECT_EQ(e_manippro(0), 1) << "profile 0 has its flags like any other";
    EXPECT_EQ(l_manippro(0), 1);
}

TEST_F(TablesPro, CountsAreSixteenBitAndSlotFormsFollowSlots)
{
    const int p = aj_bdd_pro();
    EXPECT_EQ(l_comptpro(p), 0);
    EXPECT_EQ(i_comptpro(p), 1);
    EXPECT_EQ(i_comptpro(p), 1);
    EXPECT_EQ(d_comptpro(p), 1);
    EXPECT_EQ(l_comptpro(p), 1);
    // The forms ending in _enr take a slot where the others take a number. Both reach the same
    // count, which goes from 1 to 2 here.
    EXPECT_EQ(i_comptpro_enr(noenr_pro(p)), 1);
    EXPECT_EQ(l_comptpro(p), 2);
    EXPECT_EQ(d_comptpro_enr(noenr_pro(p)), 1);
    EXPECT_EQ(e_comptpro(70000, p), 1);
    // The count keeps the low 16 bits: 70000 - 65536 = 4464. The write still returns 1, so the
    // loss is not reported.
    EXPECT_EQ(l_comptpro(p), 4464);
    EXPECT_EQ(e_comptpro(32767, p), 1);
    EXPECT_EQ(i_comptpro(p), 1) << "unchecked";
    // Adding 1 to 32767 wraps to the lowest 16-bit value.
    EXPECT_EQ(l_comptpro(p), -32768);
}

TEST_F(TablesPro, ChainWalksSkipDeletedProfiles)
{
    add_chained_profiles(3);
    EXPECT_EQ(chain_forward(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sup_bdd_pro(2), 1);
    EXPECT_EQ(suivant_pro(1), 3);
    EXPECT_EQ(precedent_pro(3), 1);
    // Profile 2 is deleted but not compacted, so 1 and 3 keep their numbers and the walks simply
    // pass over it in both directions.
    EXPECT_EQ(chain_forward(), (std::vector<int>{1, 3}));
    EXPECT_EQ(chain_backward(3), (std::vector<int>{3, 1, 0}));
    EXPECT_EQ(suivant_pro(3), MAXPRO_gen);

    // Links given as numbers: an absolute value above the last number stores none.
    EXPECT_EQ(e_lien_pro(3, -1, 99), 1);
    // The predecessor given as -1 was taken as 1, and the successor 99, above the last number 3,
    // ended the chain. The call returns 1 in spite of the value it could not use.
    EXPECT_EQ(precedent_pro(3), 1);
    EXPECT_EQ(suivant_pro(3), MAXPRO_gen);
    // Links given as slots: below MAXPRO stored as given.
    EXPECT_EQ(e_lien_pro_enr(1, 0, -3), 1);
    // The slot was stored as -3, yet the walk still arrives at profile 3, so the readers take the
    // absolute value of a stored link.
    EXPECT_EQ(suivant_pro(1), 3);
    EXPECT_EQ(e_lien_pro_enr(1, 0, MAXPRO_gen), 1);
    EXPECT_EQ(suivant_pro(1), MAXPRO_gen);
}

TEST_F(TablesPro, FullTableRefusesAndChangesNothing)
{
    // Profile 0 already fills one of the 8 places, so seven more can be added, numbered 1 to 7.
    // The eighth call has to be refused without touching the last number, the highest slot or the
    // maps.
    for (int k = 1; k < kMaxPro; ++k) ASSERT_EQ(aj_bdd_pro(), k);
    EXPECT_EQ(denorec_pro(), kMaxPro - 1);
    EXPECT_EQ(aj_bdd_pro(), 0);
    EXPECT_EQ(dernier_pro(), kMaxPro - 1);
    EXPECT_EQ(denorec_pro(), kMaxPro - 1);
    expect_profile_table_sound();
}

TEST_F(TablesPro, NestedListsResizeCopyAndHandOut)
{
    const int p = aj_bdd_pro();
    GLOBALE* list = nullptr;
    EXPECT_EQ(tes_glo_pro(PRO_CYC, p), 0);
    // cre_glo_pro sets the length of the list held in a field and hands back the address of its
    // first record. The address belongs to the profile, so the list is released through
    // sup_glo_pro or by shrinking and not by the caller.
    ASSERT_EQ(cre_glo_pro(PRO_CYC, 2, &list, p), 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(tes_glo_pro(PRO_CYC, p), 2);
    EXPECT_EQ(list[0].nbt, 0) << "added records are empty";

    // Give nested record 1 a field of three 16-bit values and copy values in and out.
    ASSERT_EQ(alloue_stucture_globale(1, &list[1]), 1);
    list[1].typ[0] = GLO_INT2;
    list[1].nbe[0] = 3;
    ASSERT_EQ(alloue_champs_globale(3, GLO_INT2, &list[1].chp[0]), 1);
    int16_t v = 77, w = 0;
    // The arguments are the list field of the profile, the field inside the nested record, the
    // index of the value, its size in bytes, the buffer, the nested record and the profile. The
    // refusals below change one of them at a time. The field holds 3 x 2 = 6 bytes, so a 4-byte
    // value at index 2 would end beyond it.
    EXPECT_EQ(e_glo_pro(PRO_CYC, 0, 2, 2, &v, 1, p), 1);
    EXPECT_EQ(l_glo_pro(PRO_CYC, 0, 2, 2, &w, 1, p), 1);
    EXPECT_EQ(w, 77);
    EXPECT_EQ(e_glo_pro(PRO_CYC, 0, 3, 2, &v, 1, p), 0) << "index not below the value count";
    EXPECT_EQ(e_glo_pro(PRO_CYC, 0, 2, 4, &v, 1, p), 0) << "would write past the field";
    EXPECT_EQ(e_glo_pro(PRO_CYC, 0, 0, 2, &v, 2, p), 0) << "no nested record 2";
    EXPECT_EQ(e_glo_pro(PRO_CYC, 1, 0, 2, &v, 1, p), 0) << "no such nested field";

    GLOBALE* one = nullptr;
    EXPECT_EQ(lit_glo_pro(PRO_CYC, &one, 1, p), 1);
    // The pointer leads into the list itself and is not a copy. The shrink to one record further
    // down releases record 1, so such a pointer must not be used after the list is resized.
    EXPECT_EQ(one, &list[1]);
    EXPECT_EQ(lit_glo_pro(PRO_CYC, &one, 2, p), 0);
    EXPECT_EQ(cre_glo_pro(2, 1, &list, p), 0) << "field 2 holds the chain, not a list";

    ASSERT_EQ(cre_glo_pro(PRO_CYC, 1, &list, p), 1) << "shrinking releases record 1";
    EXPECT_EQ(tes_glo_pro(PRO_CYC, p), 1);
    EXPECT_EQ(sup_glo_pro(PRO_CYC, p), 1);
    EXPECT_EQ(sup_glo_pro(PRO_CYC, p), 1) << "also when already empty";
    EXPECT_EQ(tes_glo_pro(PRO_CYC, p), 0);
}

TEST_F(TablesPro, CompactionKeepsReferencedProfilesAndTheirSlots)
{
    add_chained_profiles(6);
    // Profile 4 is pointed at by another record, through its slot.
    ProfileHolder holder(4);
    // The slot is copied now because the holder gives up its storage before the test ends.
    // Profiles were added in order without gaps, so profile 4 sits in slot 4.
    const int32_t slot4 = holder.slot();
    EXPECT_EQ(l_comptpro(4), 1);
    ASSERT_EQ(sup_bdd_pro(2), 1);
    ASSERT_EQ(sup_bdd_pro(4), 1);

    EXPECT_EQ(utilite_compact_pro(), 1);
    EXPECT_EQ(compact_pro(), 1);
    expect_profile_table_sound();
    // 2 went; 4 stays (deleted, referenced) and the numbers above 2 moved down by one.
    EXPECT_EQ(dernier_pro(), 5);
    // Of the six, 2 is gone and 3, 4, 5, 6 have become 2, 3, 4, 5. Number 3 is the former 4, still
    // deleted, so it is missing from the total and from both walks: 1, 2, 4 and 5 remain.
    EXPECT_EQ(total_pro(), 4);
    // A referenced profile may change its number but not its slot, because other records store the
    // slot and compaction does not rewrite them. The negative sign shows that the profile is still
    // deleted.
    EXPECT_EQ(posno_pro(slot4), -3) << "the stored slot still names the former profile 4";
    EXPECT_EQ(tab_pos_pro_gen[3], slot4);
    EXPECT_EQ(chain_forward(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(chain_backward(5), (std::vector<int>{5, 4, 2, 1, 0}));
    // The free slot was filled from the top by a profile without references.
    EXPECT_EQ(denorec_pro(), 5);
    EXPECT_EQ(utilite_compact_pro(), 0) << "the only deleted profile is referenced";

    holder.release();
    // Releasing the holder takes the count to 0, which makes the deleted profile removable. The
    // count is read under the new number 3, as number 4 now belongs to another profile.
    EXPECT_EQ(l_comptpro(3), 0);
    EXPECT_EQ(utilite_compact_pro(), 1);
    EXPECT_EQ(compact_pro(), 1);
    expect_profile_table_sound();
    // The second compaction removes number 3, so 4 and 5 become 3 and 4, and the highest slot
    // drops with them to 4.
    EXPECT_EQ(dernier_pro(), 4);
    EXPECT_EQ(denorec_pro(), 4);
    EXPECT_EQ(chain_forward(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(chain_backward(4), (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST_F(TablesPro, CompactionOfTheTopFreesSlotsForReuse)
{
    add_chained_profiles(5);
    ASSERT_EQ(sup_bdd_pro(4), 1);
    ASSERT_EQ(sup_bdd_pro(5), 1);
    EXPECT_EQ(compact_pro(), 1);
    // The deleted profiles hold the two highest numbers and slots, so nothing has to move: both
    // limits drop from 5 to 3. Profile 3 used to link to 4 and must now end the chain.
    EXPECT_EQ(dernier_pro(), 3);
    EXPECT_EQ(denorec_pro(), 3);
    EXPECT_EQ(suivant_pro(3), MAXPRO_gen);
    EXPECT_EQ(aj_bdd_pro(), 4);
    EXPECT_EQ(noenr_pro(4), 4) << "the freed slot is used again";
    expect_profile_table_sound();
}

TEST_F(TablesPro, CompactionReturnsEveryBlock)
{
    add_chained_profiles(2);
    // The state is taken after the two lasting profiles are in place, so the difference measured
    // at the end comes from the third one alone. Its record, its list of three pitches and its
    // references with their nested lists all have to be given back.
    const ETAT_ALLOC before = allocator_state();
    const int p = aj_bdd_pro();
    ASSERT_EQ(cre_pas_pro(3, p), 1);
    ASSERT_EQ(cre_ref_pro(2, p), 1);
    REFERENCE r;
    init_reference(&r);
    // Kind 9 stores islands, points and boxes, so these counts create three nested lists and the
    // release has to go down through several levels.
    r.cas = 9;
    r.nbil = 2;
    r.nbpt = 3;
    r.nbbo = 1;
    ASSERT_EQ(e_struct_ref_pro(&r, 1, p), 1);
    ASSERT_EQ(sup_bdd_pro(p), 1);
    ASSERT_EQ(compact_pro(), 1);
    EXPECT_EQ(dernier_pro(), 2);
    expect_allocator_back_to(before);
}

// ---------------------------------------------------------------- trajectory and buffer tables

// The operations the trajectory and buffer tables share, to run the same cases on both.
struct Family {
    const char* name;
    int (*aj)();
    int (*insere)(int);
    int (*sup)(int);
    int (*recup)(int);
    int (*valid)(int);
    int (*noenr)(int);
    int (*posno)(int);
    int (*fin)(int);
    int (*dernier)();
    int (*denorec)();
    int (*total)();
    int (*utilite)();
    int (*compact)();
    int (*e_type)(int, int);
    int (*l_type)(int);
    int (*e_tabfca)(int, int32_t, const double*, int);
    // The count is both input and output: the room in the array on the way in, the number read on
    // the way out, in groups of the size given by the first argument. What is left in it after a
    // failure differs between the two tables, so test the result before using it.
    int (*l_tabfca)(int, int32_t*, double*, int);
    int (*l_stock)(int);
    int (*e_stock)(int);
    int (*a_stock)(int);
    int (*l_sarc)(int);
    int (*e_sarc)(int);
    int (*a_sarc)(int);
    int (*e_str)(const char*, int);
    int (*l_str)(char*, int);
    int (*tes_edm)(int);
    int (*cre_edm)(int);
    int (*sup_edm)(int);
    int (*lit_edm)(GLOBALE**, int);
    // Returns the size of the table, which the record functions also use to say that there is no
    // slot or no number.
    int (*none)();
    int (*slot_map)(int);  // slot -> number as stored
};

// The limits and slot maps are variables, so these small functions let Family reach them like
// everything else. They also read the limit at the time of the call; kFamilies is built before a
// database is open, when the limits are not yet set.
int max_tra() { return MAXTRA_gen; }
int max_tam() { return MAXTAM; }
int enr_tra(int s) { return tab_enr_tra_gen[s]; }
int enr_tam(int s) { return tab_enr_tam[s]; }

// The rows are filled by position, in the order of the members of Family. Many members share a
// type, so two swapped entries would compile and test the wrong function.
const Family kFamilies[] = {
    {"trajectories", aj_bdd_tra, insere_tra, sup_bdd_tra, recup_bdd_tra, valid_tra, noenr_tra, posno_tra,
     fin_tra, dernier_tra, denorec_tra, total_tra, utilite_compact_tra, compact_tra, e_typetra, l_typetra,
     e_tabfcatra, l_tabfcatra, l_stocktra, e_stocktra, a_stocktra, l_sarctra, e_sarctra, a_sarctra, e_strtra,
     l_strtra, tes_edm_tra, cre_edm_tra, sup_edm_tra, lit_edm_tra, max_tra, enr_tra},
    {"buffer table", aj_bdd_tam, insere_tam, sup_bdd_tam, recup_bdd_tam, valid_tam, noenr_tam, posno_tam,
     fin_tam, dernier_tam, denorec_tam, total_tam, utilite_compact_tam, compact_tam, e_typetam, l_typetam,
     e_tabfcatam, l_tabfcatam, l_stocktam, e_stocktam, a_stocktam, l_sarctam, e_sarctam, a_sarctam, e_strtam,
     l_strtam, tes_edm_tam, cre_edm_tam, sup_edm_tam, lit_edm_tam, max_tam, enr_tam},
};

class TablesRecords : public TablesBase {
protected:
    void SetUp() override
    {
        TablesBase::SetUp();
        // The buffer table is not created by opening the database and needs its own allocation,
        // with 0 for success. TearDown goes the other way round and releases it before the
        // database is closed.
        ASSERT_EQ(allocation_tampon(""), 0);
    }
    void TearDown() override
    {
        desallocation_tampon("");
        TablesBase::TearDown();
    }
    // Adds records 0..n-1, each tagged with its first number in its type value (100 + k).
    static void fill(const Family& f, int n)
    {
        for (int k = 0; k < n; ++k) {
            // The table must be empty on entry, since the numbers are expected to start at 0. For
            // these tables 0 is both the number of the first record and the answer to a refused
            // addition, so only the last number tells the two apart.
            ASSERT_EQ(f.aj(), k) << f.name;
            f.e_type(100 + k, k);
        }
    }
};

TEST_F(TablesRecords, EmptyTableAndFirstRecord)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.dernier(), -1);
        // With no built-in first record, both the last number and the highest slot start at -1,
        // where the profile table starts at 0.
        EXPECT_EQ(f.denorec(), -1);
        EXPECT_EQ(f.fin(0), 1);
        EXPECT_EQ(f.utilite(), 0);
        EXPECT_EQ(f.valid(0), 0);
        EXPECT_EQ(f.aj(), 0);
        EXPECT_EQ(f.valid(0), 1);
        EXPECT_EQ(f.noenr(0), f.none()) << "number 0 has no slot to report";
        EXPECT_EQ(f.posno(0), 0);
        EXPECT_EQ(f.total(), 0) << "number 0 is not counted";
        EXPECT_EQ(f.sup(0), 1) << "record 0 is ordinary";
        EXPECT_EQ(f.sup(0), 0);
        EXPECT_EQ(f.valid(0), 0);
        EXPECT_EQ(f.utilite(), 1);
        EXPECT_EQ(f.recup(0), 1);
        EXPECT_EQ(f.recup(0), 0);
    }
}

TEST_F(TablesRecords, InsertMovesNumbersNotRecords)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        fill(f, 5);
        ASSERT_EQ(f.insere(2), 1);
        EXPECT_EQ(f.dernier(), 5);
        EXPECT_EQ(f.l_type(2), 0) << "the new record";
        EXPECT_EQ(f.noenr(2), 5) << "in the next free slot";
        // Insertion at 2 puts the new record in slot 5 and raises the former numbers 2, 3, 4 to 3,
        // 4, 5. The tags travel with the records, so tag 102 is now read under number 3, while its
        // slot is still 2. References that store slots therefore stay right.
        const int tags[] = {100, 101, 0, 102, 103, 104};
        for (int n = 0; n <= 5; ++n) EXPECT_EQ(f.l_type(n), tags[n]) << n;
        for (int n = 3; n <= 5; ++n) {
            EXPECT_EQ(f.noenr(n), n - 1) << "old slot kept";
            EXPECT_EQ(f.slot_map(n - 1), n);
        }
        // The last number is 5 and 9 lies beyond it, so the record gets number 6 and no gap is
        // left in the numbering.
        EXPECT_EQ(f.insere(9), 1) << "past the end: appended";
        EXPECT_EQ(f.dernier(), 6);
        EXPECT_EQ(f.insere(-1), 0);
        EXPECT_EQ(f.dernier(), 6) << "a negative number adds nothing";
    }
}

TEST_F(TablesRecords, InsertIntoEmptyTableAddsRecordZero)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        // The returned 0 is the new record's number here, although it looks like the refusal below
        // for -1. The last number, now 0 instead of -1, shows that a record was added.
        EXPECT_EQ(f.insere(0), 0) << "the first record has number 0";
        EXPECT_EQ(f.dernier(), 0);
    }
}

TEST_F(TablesRecords, FullTableRefuses)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        // Record 0 takes a place like the others, so the table is full at 12 trajectories or 8
        // buffer records, with last number 11 or 7.
        fill(f, f.none());
        EXPECT_EQ(f.aj(), 0);
        EXPECT_EQ(f.insere(1), 0);
        EXPECT_EQ(f.dernier(), f.none() - 1);
    }
}

TEST_F(TablesRecords, CompactionRenumbersInPlace)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        fill(f, 4);
        const int slot1 = f.noenr(1);
        ASSERT_EQ(f.sup(1), 1);
        EXPECT_EQ(f.posno(slot1), -1) << "a stored slot sees a deleted record";
        EXPECT_EQ(f.compact(), 1);
        EXPECT_EQ(f.dernier(), 2);
        EXPECT_EQ(f.l_type(1), 102);
        EXPECT_EQ(f.l_type(2), 103);
        // Numbers close up while slots stay: the former 2 and 3 are now 1 and 2, still in slots 2
        // and 3. Slot 1 is left as a gap, so the highest slot remains 3 although the last number
        // is 2. The profile table differs, since it can move an unreferenced profile down from the
        // top.
        EXPECT_EQ(f.noenr(1), 2);
        EXPECT_EQ(f.noenr(2), 3);
        EXPECT_EQ(f.slot_map(slot1), f.none());
        EXPECT_EQ(f.posno(slot1), f.none()) << "the freed slot names no record";
        EXPECT_EQ(f.denorec(), 3) << "records do not move";
        EXPECT_EQ(f.utilite(), 0);

        // The next record takes the freed slot.
        EXPECT_EQ(f.aj(), 3);
        EXPECT_EQ(f.noenr(3), slot1);
    }
}

TEST_F(TablesRecords, CompactionOfEverythingEmptiesTheTable)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        fill(f, 3);
        for (int n = 0; n < 3; ++n) f.sup(n);
        EXPECT_EQ(f.compact(), 1);
        EXPECT_EQ(f.dernier(), -1);
        // With no record left the highest slot also returns to -1, and the next record starts
        // again at number 0.
        EXPECT_EQ(f.denorec(), -1);
        EXPECT_EQ(f.aj(), 0);
        EXPECT_EQ(f.noenr(0), f.none());
    }
}

TEST_F(TablesRecords, CompactionAfterDeletingRecordZero)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        fill(f, 3);
        f.sup(0);
        f.compact();
        // Record 0 has no special standing here: once it is removed, the record tagged 101 becomes
        // number 0.
        EXPECT_EQ(f.l_type(0), 101);
        EXPECT_EQ(f.l_type(1), 102);
        EXPECT_EQ(f.dernier(), 1);
    }
}

TEST_F(TablesRecords, FlagsAreStoredInverted)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        const int n = f.aj();
        EXPECT_EQ(f.l_stock(n), 1) << "set when created";
        EXPECT_EQ(f.l_sarc(n), 1);
        // Setting returns 0 because the flag is already set at creation; as with the profile
        // flags, 1 means the value changed. The first clearing returns 1 and the second 0.
        EXPECT_EQ(f.e_stock(n), 0);
        EXPECT_EQ(f.a_stock(n), 1);
        EXPECT_EQ(f.a_stock(n), 0);
        EXPECT_EQ(f.l_stock(n), 0);
        EXPECT_EQ(f.l_sarc(n), 1) << "independent bytes";
        EXPECT_EQ(f.a_sarc(n), 1);
        EXPECT_EQ(f.e_sarc(n), 1);
        EXPECT_EQ(f.l_sarc(n), 1);
        EXPECT_EQ(f.e_stock(n + 1), 0);
        EXPECT_EQ(f.l_stock(-1), 0);
    }
    // This flag exists for trajectories alone and so is not part of Family. Record 0 is the one
    // added in the loop above, where its l_sarctra flag was cleared and set again; clearing the
    // third flag must leave that one at 1.
    const int t = 0;
    EXPECT_EQ(l_ftectra(t), 1);
    EXPECT_EQ(a_ftectra(t), 1);
    EXPECT_EQ(l_ftectra(t), 0);
    EXPECT_EQ(l_sarctra(t), 1);
}

TEST_F(TablesRecords, HeaderValuesKeepSixteenBits)
{
    ASSERT_EQ(aj_bdd_tra(), 0);
    ASSERT_EQ(aj_bdd_tam(), 0);
    struct Header {
        int (*e)(int, int);
        int (*l)(int);
    } headers[] = {
        {e_tyretra, l_tyretra},     {e_typetra, l_typetra},   {e_colortra, l_colortra},
        {e_couchetra, l_couchetra}, {e_traittra, l_traittra}, {e_groupetra, l_groupetra},
        {e_ngdatra, l_ngdatra},     {e_plantra, l_plantra},   {e_tyretam, l_tyretam},
        {e_typetam, l_typetam},     {e_colortam, l_colortam}, {e_couchetam, l_couchetam},
        {e_traittam, l_traittam},   {e_groupetam, l_groupetam}, {e_ngdatam, l_ngdatam},
        {e_plantam, l_plantam},
    };
    int k = 0;
    // The first pass writes a different value through each setter, 1000 to 1015, and the second
    // reads them all back after the last write. Two setters sharing a place would pass the first
    // loop but show up in the second, as the later value would have replaced the earlier.
    for (const Header& h : headers) {
        EXPECT_EQ(h.l(0), 0) << k;
        EXPECT_EQ(h.e(1000 + k, 0), 1);
        EXPECT_EQ(h.e(7, 1), 0) << "no record 1";
        EXPECT_EQ(h.l(1), 0);
        ++k;
    }
    k = 0;
    for (const Header& h : headers) EXPECT_EQ(h.l(0), 1000 + k++) << "each value its own place";
    EXPECT_EQ(e_colortra(70000, 0), 1);
    EXPECT_EQ(l_colortra(0), 4464);
    EXPECT_EQ(e_couchetam(-2, 0), 1);
    EXPECT_EQ(l_couchetam(0), -2);
    EXPECT_EQ(e_ngdatra(0x18000, 0), 1);
    // 0x18000 is 98304; its low 16 bits are 0x8000, which read as a signed value give -32768.
    EXPECT_EQ(l_ngdatra(0), -32768);
    // The third value is the colour, the fourth the layer.
    GLOBALE* g = &tab_glo_tra_gen[tab_pos_tra_gen[0]];
    EXPECT_EQ(reinterpret_cast<int16_t*>(g->chp[TRA_ENT])[TRA_ENT_COLOR], 4464);
}

TEST_F(TablesRecords, RealsGrowButNeverShrink)
{
    const double src[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    double out[24];
    ASSERT_EQ(aj_bdd_tra(), 0);
    int32_t nb = 5;
    EXPECT_EQ(l_tabfcatra(1, &nb, out, 0), 1);
    EXPECT_EQ(nb, 0) << "a new trajectory has no reals";
    EXPECT_EQ(e_tabfcatra(1, 20, src, 0), 1);
    // Only three of the 17 values are given, so the other 14 are zero. That is why out[3] is 0.0
    // below, while the three stored reals from index 17 on keep the values of the first write.
    const double again[17] = {-1, -2, -3};
    EXPECT_EQ(e_tabfcatra(1, 17, again, 0), 1);
    int32_t count = 0;
    double* adr = nullptr;
    EXPECT_EQ(l_adrfcatra(1, &count, &adr, 0), 1);
    EXPECT_EQ(count, 20) << "the count stays at 20";
    nb = 17;
    EXPECT_EQ(l_tabfcatra(1, &nb, out, 0), 1);
    EXPECT_EQ(nb, 17);
    EXPECT_EQ(out[0], -1.0);
    EXPECT_EQ(out[3], 0.0);
    EXPECT_EQ(adr[18], 18.0) << "beyond the rewrite, the old values stay";
    nb = 100;
    EXPECT_EQ(l_tabfcatra(3, &nb, out, 0), 1);
    // The 20 stored reals hold six full groups of 3, and the two left over are not returned. The
    // room is stated as 100 groups, so it is the stored count that limits the copy to 18 values,
    // which fit into out.
    EXPECT_EQ(nb, 6) << "whole groups of 3";

    double v = 0;
    EXPECT_EQ(e_reetra(19, 9.5, 0), 1);
    EXPECT_EQ(l_reetra(19, &v, 0), 1);
    EXPECT_EQ(v, 9.5);
    EXPECT_EQ(e_reetra(20, 1.0, 0), 0);
    EXPECT_EQ(l_reetra(-1, &v, 0), 0);
    EXPECT_EQ(e_tabfcatra(0, 3, src, 0), 0) << "dim must not be 0";

    // A buffer-table element starts with 16 reals.
    ASSERT_EQ(aj_bdd_tam(), 0);
    nb = 20;
    EXPECT_EQ(l_tabfcatam(1, &nb, out, 0), 1);
    // All 16 reals exist before anything is written, unlike a trajectory's, which start at none.
    // Writing 17 makes the array grow by one.
    EXPECT_EQ(nb, 16);
    EXPECT_EQ(e_tabfcatam(1, 17, src, 0), 1);
    nb = 20;
    EXPECT_EQ(l_tabfcatam(1, &nb, out, 0), 1);
    EXPECT_EQ(nb, 17);
    EXPECT_EQ(out[16], 16.0);
}

TEST_F(TablesRecords, FailedReadersTreatTheCountDifferently)
{
    double out[4];
    double* adr = nullptr;
    struct Case {
        const char* what;
        int (*l_tabfca)(int, int32_t*, double*, int);
        int32_t after;
    } cases[] = {{"trajectory", l_tabfcatra, 0}, {"buffer table", l_tabfcatam, 4}};
    // Both tables are empty here, so record 3 does not exist and each call fails. The trajectory
    // reader sets the count to 0, while the buffer table reader leaves the 4 it was given, so the
    // count after a failure says nothing about what was read.
    for (const Case& c : cases) {
        int32_t nb = 4;
        EXPECT_EQ(c.l_tabfca(1, &nb, out, 3), 0) << c.what;
        EXPECT_EQ(nb, c.after) << c.what;
    }
    int32_t nb = 9;
    EXPECT_EQ(l_adrfcatra(1, &nb, &adr, 3), 0);
    EXPECT_EQ(nb, 0);
    nb = 9;
    EXPECT_EQ(l_adrfcatam(1, &nb, &adr, 3), 0);
    EXPECT_EQ(nb, 0);
    nb = 9;
    EXPECT_EQ(l_adrtra_pol(3, &nb, &adr, 3), 0);
    EXPECT_EQ(nb, 9) << "the polyline reader leaves the count";
}

TEST_F(TablesRecords, ArraysHandedOverBelongToTheRecord)
{
    ASSERT_EQ(aj_bdd_tra(), 0);
    // Record 0 stays to the end, so the state is taken after it is added. Removing record 1 has to
    // give back the three arrays and the stored time as well as the record.
    const ETAT_ALLOC before = allocator_state();
    ASSERT_EQ(aj_bdd_tra(), 1);
    struct Field {
        int (*e)(int, int32_t, double*, int);
        int (*l)(int, int32_t*, double**, int);
    } fields[] = {{e_adrfcatra, l_adrfcatra}, {e_adrtra_pol, l_adrtra_pol}, {e_adrtra_nor, l_adrtra_nor}};
    for (const Field& f : fields) {
        // The array comes from mallocC because the record takes it over and later releases it. The
        // same address comes back from the reader, which shows that nothing was copied; the caller
        // must not free it after the call.
        auto* pts = static_cast<double*>(mallocC(12 * sizeof(double)));
        for (int k = 0; k < 12; ++k) pts[k] = k;
        EXPECT_EQ(f.e(3, 4, pts, 1), 1);
        int32_t nb = 0;
        double* back = nullptr;
        EXPECT_EQ(f.l(3, &nb, &back, 1), 1);
        EXPECT_EQ(back, pts);
        EXPECT_EQ(nb, 4);
        // The array holds 4 x 3 = 12 reals, and the reader divides them by the size asked for: 12
        // / 2 = 6 groups.
        EXPECT_EQ(f.l(2, &nb, &back, 1), 1);
        EXPECT_EQ(nb, 6);
    }
    double t = -1;
    // A missing time is reported by the result 0, and the variable is set to 0.0 as well,
    // replacing the -1. The value alone cannot be told from a stored time of zero.
    EXPECT_EQ(l_tempstra(&t, 1), 0);
    EXPECT_EQ(t, 0.0) << "no time stored";
    EXPECT_EQ(e_tempstra(12.5, 1), 1);
    EXPECT_EQ(e_tempstra(13.5, 1), 1);
    EXPECT_EQ(l_tempstra(&t, 1), 1);
    EXPECT_EQ(t, 13.5);
    ASSERT_EQ(sup_bdd_tra(1), 1);
    ASSERT_EQ(compact_tra(), 1);
    expect_allocator_back_to(before);
}

TEST_F(TablesRecords, TextIsCutAt255)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        const int n = f.aj();
        char buf[256];
        // The buffer is filled with a visible character so that an empty string can only come from
        // the reader ending it. Its 256 places are what a text of 255 characters and its
        // terminator need, and a reader's buffer must be that large.
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(f.l_str(buf, n), 1);
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(f.e_str("PROFILE A", n), 1);
        EXPECT_EQ(f.l_str(buf, n), 1);
        EXPECT_STREQ(buf, "PROFILE A");
        const std::string lng(300, 'k');
        EXPECT_EQ(f.e_str(lng.c_str(), n), 1);
        EXPECT_EQ(f.l_str(buf, n), 1);
        EXPECT_EQ(std::string(buf), std::string(255, 'k'));
        EXPECT_EQ(f.e_str("x", n + 1), 0);
    }
}

TEST_F(TablesRecords, DraftOrderAndAttributeRecords)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        const int n = f.aj();
        GLOBALE* sub = nullptr;
        EXPECT_EQ(f.tes_edm(n), 0);
        EXPECT_EQ(f.lit_edm(&sub, n), 0);
        EXPECT_EQ(f.cre_edm(n), 1);
        EXPECT_EQ(f.tes_edm(n), 1);
        ASSERT_EQ(f.lit_edm(&sub, n), 1);
        EXPECT_EQ(sub->nbt, 0) << "empty, for the draft-order layer to fill";
        ASSERT_EQ(alloue_stucture_globale(2, sub), 1);
        // Creating the record a second time releases the two-field structure put in it and starts
        // over with an empty one. Its address is fetched again, because the earlier pointer
        // belonged to the former record.
        EXPECT_EQ(f.cre_edm(n), 1) << "replaces the former record";
        ASSERT_EQ(f.lit_edm(&sub, n), 1);
        EXPECT_EQ(sub->nbt, 0);
        EXPECT_EQ(f.sup_edm(n), 1);
        EXPECT_EQ(f.tes_edm(n), 0);
        EXPECT_EQ(f.cre_edm(n + 1), 0);
    }

    // A trajectory record of an older file, without the attribute field, grows first.
    const int t = dernier_tra();
    GLOBALE* rec = &tab_glo_tra_gen[tab_pos_tra_gen[t]];
    // The record is cut to nine fields to stand for the older form. The mere question tes_att_tra
    // then extends it to ten, so this reader can change the record. rec stays usable because it
    // points at the table entry, not at the fields inside it.
    ASSERT_EQ(realloue_stucture_globale(9, rec), 1);
    EXPECT_EQ(tes_att_tra(t), 0);
    EXPECT_EQ(rec->nbt, 10);
    EXPECT_EQ(rec->typ[TRA_ATT], GLO_GLOBALE);
    EXPECT_EQ(cre_att_tra(t), 1);
    EXPECT_EQ(tes_att_tra(t), 1);
    GLOBALE* att = nullptr;
    EXPECT_EQ(lit_att_tra(&att, t), 1);
    EXPECT_EQ(sup_att_tra(t), 1);
    EXPECT_EQ(tes_att_tra(t), 0);
}

TEST_F(TablesRecords, BufferTableIsOneForTheProgram)
{
    fill(kFamilies[1], 3);
    ASSERT_EQ(aj_bdd_tra(), 0);
    affecte_maxi_bdd_annexes(3, 500, 1, 10, 1);
    ASSERT_EQ(ouvre_bdd_annexe(3), 0);
    EXPECT_EQ(indice_passerelle_bdd(), 3);
    EXPECT_EQ(dernier_tam(), 2) << "the same buffer table in every database";
    EXPECT_EQ(l_typetam(2), 102);
    EXPECT_EQ(dernier_tra(), -1) << "but each database has its trajectories";
    // Both calls return 0 for different reasons: the first adds trajectory number 0, the second is
    // refused because the table is full.
    EXPECT_EQ(aj_bdd_tra(), 0);
    EXPECT_EQ(aj_bdd_tra(), 0) << "the annex holds one trajectory";
    ferme_bdd_annexe(3);
    EXPECT_EQ(dernier_tra(), 0);

    desallocation_tampon("");
    // The state is taken while there is no buffer table, so the later comparison covers the table
    // itself and what its records hold: the nested record and the text.
    const ETAT_ALLOC before = allocator_state();
    EXPECT_EQ(dernier_tam(), -1);
    EXPECT_EQ(aj_bdd_tam(), 0) << "no table: nothing added";
    EXPECT_EQ(valid_tam(0), 0);
    ASSERT_EQ(allocation_tampon(""), 0);
    EXPECT_EQ(dernier_tam(), -1) << "a fresh table";
    fill(kFamilies[1], 4);
    ASSERT_EQ(cre_edm_tam(0), 1);
    ASSERT_EQ(e_strtam("TEXT", 2), 1);
    desallocation_tampon("");
    expect_allocator_back_to(before);
    // The table is allocated once more so that TearDown has one to release.
    ASSERT_EQ(allocation_tampon(""), 0);
}

// ---------------------------------------------------------------- profile references and boxes

class TablesRefs : public TablesBase {
protected:
    void SetUp() override
    {
        TablesBase::SetUp();
        // Six elements and one profile are ready before each test. The tests write the elements
        // into records and compare counts(), whose list follows the order of elt_, to see which
        // references were gained or lost.
        for (int& e : elt_) e = new_element();
        prof_ = aj_bdd_pro();
        ASSERT_GT(prof_, 0);
    }
    std::vector<int> counts() const
    {
        std::vector<int> c;
        for (int e : elt_) c.push_back(l_compt(e));
        return c;
    }
    int elt_[6] = {};
    int prof_ = 0;
};

TEST_F(TablesRefs, ProfileReferenceWithoutListReadsInitialValues)
{
    REFPROFIL r;
    // The structure is filled with garbage first, so the values checked below must have been
    // written by the reader. It sets the initial values even when it returns 0; MAXELT_gen stands
    // for no element.
    std::memset(&r, 0x5a, sizeof r);
    EXPECT_EQ(l_struct_prf_pro(&r, 0, prof_), 0);
    EXPECT_EQ(r.deb, MAXELT_gen);
    EXPECT_EQ(r.fin, MAXELT_gen);
    EXPECT_EQ(r.palt, MAXELT_gen);
    EXPECT_EQ(r.invdeb, 0);
    EXPECT_EQ(r.alt, 0.0);
    EXPECT_EQ(r.eta.couleur, 10);
    EXPECT_EQ(e_struct_prf_pro(&r, 0, prof_), 0) << "no list";
    ASSERT_EQ(cre_prf_pro(1, prof_), 1);
    EXPECT_EQ(l_struct_prf_pro(&r, 0, prof_), 0) << "never written";
    EXPECT_EQ(e_struct_prf_pro(&r, 1, prof_), 0) << "index beyond the list";
}

TEST_F(TablesRefs, ProfileReferenceCountsFollowRewrites)
{
    ASSERT_EQ(cre_prf_pro(2, prof_), 1);
    EXPECT_EQ(tes_prf_pro(prof_), 2);
    REFPROFIL r;
    init_refprofil(&r);
    r.deb = elt_[0];
    r.fin = elt_[1];
    r.palt = elt_[2];
    r.invdeb = 5;
    r.iextra = 1;
    r.alt = 12.25;
    r.eta.couche = 3;
    ASSERT_EQ(e_struct_prf_pro(&r, 1, prof_), 1);
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0, 0, 0}));
    // Rewriting has to release the old references as well as count the new ones. If it only
    // counted, each of the three elements would now stand at 2.
    ASSERT_EQ(e_struct_prf_pro(&r, 1, prof_), 1);
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0, 0, 0})) << "same elements, same counts";

    r.fin = elt_[3];
    ASSERT_EQ(e_struct_prf_pro(&r, 1, prof_), 1);
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 1, 1, 0, 0})) << "one reference moved from end to end";

    REFPROFIL back;
    ASSERT_EQ(l_struct_prf_pro(&back, 1, prof_), 1);
    EXPECT_EQ(back.deb, elt_[0]);
    EXPECT_EQ(back.fin, elt_[3]);
    EXPECT_EQ(back.palt, elt_[2]);
    EXPECT_EQ(back.invdeb, 1) << "flags read back as 0 or 1";
    EXPECT_EQ(back.invfin, 0);
    EXPECT_EQ(back.iextra, 1);
    EXPECT_EQ(back.alt, 12.25);
    EXPECT_EQ(back.eta.couche, 3);
    EXPECT_EQ(comp_trietat(&back.eta, &r.eta), 1);

    // A deleted element reads back negated; a missing one as MAXELT_gen.
    ASSERT_EQ(sup_bdd_elt(elt_[0]), 1);
    r.palt = MAXELT_gen;
    ASSERT_EQ(e_struct_prf_pro(&r, 1, prof_), 1);
    ASSERT_EQ(l_struct_prf_pro(&back, 1, prof_), 1);
    EXPECT_EQ(back.deb, -elt_[0]);
    EXPECT_EQ(back.palt, MAXELT_gen);
    // Element 0 is deleted but still referenced, so its count stays at 1, and rewriting with its
    // number keeps the link. Element 2 drops to 0 because palt no longer names it.
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 0, 1, 0, 0}));

    EXPECT_EQ(sup_prf_pro(prof_), 1);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 0, 0})) << "released with the list";
}

TEST_F(TablesRefs, ScratchModeStoresWithoutCounting)
{
    GLOBALE blk{};
    REFPROFIL r;
    init_refprofil(&r);
    r.deb = elt_[0];
    r.fin = elt_[1];
    // The first argument 1 asks for storage without counting. Such a block must also be released
    // without uncounting, or the elements would lose counts they were never given.
    ASSERT_EQ(e_struct_prf(1, &blk, &r), 1);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    REFPROFIL back;
    init_refprofil(&back);
    ASSERT_EQ(l_struct_prf(&blk, &back), 1);
    EXPECT_EQ(back.fin, elt_[1]);
    // The temporary table takes such a block over and releases it without counting.
    TMPGEOMPROCESS t;
    init_tmpgeomprocess(&t);
    t.cas = TMP_PRF;
    t.adr = &blk;
    ASSERT_EQ(e_struct_tmpgeomprocess(&t, 0), 1);
    EXPECT_EQ(sup_tmpgeomprocess(0), 1);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(TablesRefs, BoxesKeepCornersAndStateWithoutElementReferences)
{
    GLOBALE blk{};
    BOITE b, back;
    init_boite(&b);
    EXPECT_EQ(l_struct_boi(&blk, &back), 0) << "empty block";
    b.pmi.pt[0] = -1.5;
    b.pma.pt[2] = 4.0;
    b.pmi.m0 = 3;
    b.pma.p0 = elt_[0];  // an element named in a corner is not kept
    b.eta.niveau = 7;
    ASSERT_EQ(e_struct_boi(&blk, &b), 1);
    EXPECT_EQ(blk.nbt, BOI_NB_CHAMPS);
    EXPECT_EQ(l_compt(elt_[0]), 0);
    ASSERT_EQ(l_struct_boi(&blk, &back), 1);
    EXPECT_EQ(back.pmi.pt[0], -1.5);
    EXPECT_EQ(back.pma.pt[2], 4.0);
    EXPECT_EQ(back.pmi.m0, 3);
    // Both corners come back without an element, although pma was given one. The block therefore
    // holds no reference, and the ordinary release below has nothing to uncount.
    EXPECT_EQ(back.pmi.p0, MAXELT_gen);
    EXPECT_EQ(back.pma.p0, MAXELT_gen);
    EXPECT_EQ(back.eta.niveau, 7);
    desalloue_stucture_globale(&blk);
    EXPECT_EQ(l_compt(elt_[0]), 0) << "releasing uncounts nothing it never counted";
}

// Field count of each stored kind, and what a kind carries.
struct KindCase {
    // The flags say which members of REFERENCE survive storage in a kind: depth covers pprf,
    // iextrp and prf; approach covers nbpa and nbpr; islands covers nbil; points covers nbpt.
    // Members outside the kind read back at their initial values.
    int cas, fields;
    bool depth, ipr1, approach, islands, points;
};
// Kind 4 is missing because it is refused at the top level of a profile and is accepted only as an
// island.
const KindCase kKinds[] = {
    {1, 11, false, false, false, false, true}, {2, 9, true, true, true, false, false},
    {3, 10, true, true, true, true, false},    {5, 9, false, true, true, false, false},
    {6, 11, false, false, true, false, true},  {7, 11, false, false, true, false, true},
    {8, 1, false, false, false, false, false}, {9, 12, false, false, false, true, true},
    {10, 13, false, true, true, false, false},
};

TEST_F(TablesRefs, EveryKindStoresAndReadsItsOwnMembers)
{
    ASSERT_EQ(cre_ref_pro(1, prof_), 1);
    // The same list entry is rewritten by each kind in turn, so every round also checks that the
    // former block was released. Element 0 is counted once under kind 2, still once under kind 3,
    // and drops to 0 when kind 5 replaces it.
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.cas);
        REFERENCE r;
        init_reference(&r);
        r.cas = k.cas;
        std::strcpy(r.lab, "LABEL");
        r.grp = 4;
        r.ind = 9;
        r.plan = 2;
        r.ipr1 = 11;
        r.ipr2 = 12;
        r.pprf = elt_[0];
        r.iextrp = 1;
        r.prf = -3.5;
        r.nbil = 2;
        r.nbpa = 2;
        r.nbpr = 1;
        r.nbpt = 3;
        r.nbbo = 2;
        r.vecd.pt[0] = 1.0;
        r.vecf.pt[1] = 2.0;
        ASSERT_EQ(e_struct_ref_pro(&r, 0, prof_), 1);
        GLOBALE* stored = nullptr;
        ASSERT_EQ(lit_glo_pro(PRO_REF, &stored, 0, prof_), 1);
        EXPECT_EQ(stored->nbt, k.fields);
        EXPECT_EQ(l_compt(elt_[0]), k.depth ? 1 : 0);

        REFERENCE b;
        ASSERT_EQ(l_struct_ref_pro(&b, 0, prof_), 1);
        EXPECT_EQ(b.cas, k.cas);
        EXPECT_EQ(b.ind, 9);
        const bool full = k.cas != 8;
        EXPECT_STREQ(b.lab, full ? "LABEL" : "");
        EXPECT_EQ(b.plan, full ? 2 : 1);
        EXPECT_EQ(b.grp, k.cas == 1 ? 4 : 0);
        EXPECT_EQ(b.ipr1, k.ipr1 ? 11 : -1);
        EXPECT_EQ(b.ipr2, k.cas == 5 ? 12 : -1);
        EXPECT_EQ(b.pprf, k.depth ? elt_[0] : MAXELT_gen);
        EXPECT_EQ(b.iextrp, k.depth ? 1 : 0);
        EXPECT_EQ(b.prf, k.depth ? -3.5 : 0.0);
        EXPECT_EQ(b.nbpa, k.approach ? 2 : 0);
        EXPECT_EQ(b.nbpr, k.approach ? 1 : 0);
        EXPECT_EQ(b.nbil, k.islands ? 2 : 0);
        EXPECT_EQ(b.nbpt, k.points ? 3 : 0);
        EXPECT_EQ(b.nbbo, k.cas == 9 ? 2 : 0);
        EXPECT_EQ(b.vecd.pt[0], k.cas == 10 ? 1.0 : 0.0);
        EXPECT_EQ(b.vecf.pt[1], k.cas == 10 ? 2.0 : 0.0);
        // Of the two vectors, kind 10 brings back the coordinates; no element was named in them,
        // so p0 reads MAXELT_gen.
        EXPECT_EQ(b.vecd.p0, MAXELT_gen);
    }
    EXPECT_EQ(sup_ref_pro(prof_), 1);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(TablesRefs, RefusedKindsWriteNothing)
{
    ASSERT_EQ(cre_ref_pro(1, prof_), 1);
    REFERENCE r;
    init_reference(&r);
    for (int cas : {0, 4, 11, -1}) {
        r.cas = cas;
        EXPECT_EQ(e_struct_ref_pro(&r, 0, prof_), 0) << cas;
    }
    GLOBALE* stored = nullptr;
    ASSERT_EQ(lit_glo_pro(PRO_REF, &stored, 0, prof_), 1);
    EXPECT_EQ(stored->nbt, 0);
    r.cas = 2;
    r.nbpa = -1;
    EXPECT_EQ(e_struct_ref_pro(&r, 0, prof_), 0) << "a negative count";
    // The negative count is refused before anything is stored, so the entry is as empty as it was,
    // even though kind 2 itself is valid.
    EXPECT_EQ(stored->nbt, 0);
    r.nbpa = 0;
    EXPECT_EQ(e_struct_ref_pro(&r, 1, prof_), 0) << "index beyond the list";
    EXPECT_EQ(e_struct_ref_pro(&r, 0, prof_ + 1), 0) << "no such profile";
}

TEST_F(TablesRefs, KindEightHasOneField)
{
    ASSERT_EQ(cre_ref_pro(1, prof_), 1);
    REFERENCE r;
    init_reference(&r);
    r.cas = 8;
    r.ind = 42;
    std::strcpy(r.lab, "IGNORED");
    ASSERT_EQ(e_struct_ref_pro(&r, 0, prof_), 1);
    REFERENCE b;
    ASSERT_EQ(l_struct_ref_pro(&b, 0, prof_), 1);
    EXPECT_EQ(b.cas, 8);
    EXPECT_EQ(b.ind, 42);
    EXPECT_STREQ(b.lab, "");
    EXPECT_EQ(b.plan, 1);
    EXPECT_EQ(b.ipr1, -1);
}

TEST_F(TablesRefs, RewritingWithAnotherKindRebuilds)
{
    ASSERT_EQ(cre_ref_pro(1, prof_), 1);
    REFERENCE r;
    init_reference(&r);
    r.cas = 2;
    r.pprf = elt_[0];
    r.nbpa = 2;
    ASSERT_EQ(e_struct_ref_pro(&r, 0, prof_), 1);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = elt_[4];
    t.p1 = elt_[5];
    ASSERT_EQ(e_struct_ref_app_pro(&t, 1, 0, prof_), 1);
    // Element 0 is counted through the reference itself, elements 4 and 5 through entry 1 of its
    // approach list. The change of kind below has to find and release both levels.
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 0, 0, 1, 1}));

    r.cas = 3;
    r.pprf = elt_[1];
    r.nbpa = 0;
    ASSERT_EQ(e_struct_ref_pro(&r, 0, prof_), 1);
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0, 0, 0, 0})) << "the old block went with its references";
    GLOBALE* stored = nullptr;
    ASSERT_EQ(lit_glo_pro(PRO_REF, &stored, 0, prof_), 1);
    EXPECT_EQ(stored->nbt, 10);

    // Same kind again: sub-records below the new counts stay.
    r.nbpa = 2;
    ASSERT_EQ(e_struct_ref_pro(&r, 0, prof_), 1);
    ASSERT_EQ(e_struct_ref_app_pro(&t, 0, 0, prof_), 1);
    r.nbpa = 1;
    ASSERT_EQ(e_struct_ref_pro(&r, 0, prof_), 1);
    // Going from two entries to one keeps entry 0 with its elements 4 and 5, so a caller can write
    // the reference again without filling the lists anew. Setting the count to 0 then releases
    // that entry.
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0, 0, 1, 1})) << "entry 0 kept";
    r.nbpa = 0;
    ASSERT_EQ(e_struct_ref_pro(&r, 0, prof_), 1);
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0, 0, 0, 0})) << "released entries drop their references";
}

TEST_F(TablesRefs, ApproachRetractAndDirectionPoints)
{
    ASSERT_EQ(cre_ref_pro(2, prof_), 1);
    REFERENCE r;
    init_reference(&r);
    r.cas = 6;
    r.nbpa = 2;
    r.nbpr = 1;
    r.nbpt = 1;
    ASSERT_EQ(e_struct_ref_pro(&r, 1, prof_), 1);

    TRIPLET t;
    for (int j = 0; j < 2; ++j) {
        std::memset(&t, 0x33, sizeof t);
        // An approach entry that was never filled still reads with result 1 and gives initial
        // values, because the entries are created along with the reference. Boxes behave
        // differently and return 0 until written.
        ASSERT_EQ(l_struct_ref_app_pro(&t, j, 1, prof_), 1);
        EXPECT_EQ(t.p0, MAXELT_gen);
        EXPECT_EQ(t.p1, MAXELT_gen);
        EXPECT_EQ(t.m0, 0);
        EXPECT_EQ(t.m1, 0);
        EXPECT_EQ(t.pt[0], 0.0);
        EXPECT_EQ(t.pt[2], 0.0);
    }
    EXPECT_EQ(e_struct_ref_app_pro(&t, 2, 1, prof_), 0) << "j beyond the list";
    EXPECT_EQ(e_struct_ref_ret_pro(&t, 1, 1, prof_), 0);
    EXPECT_EQ(e_struct_ref_app_pro(&t, 0, 0, prof_), 0) << "reference 0 never written";

    init_triplet(&t);
    t.p0 = elt_[0];
    t.m0 = 2;
    t.p1 = -elt_[1];  // a negative number stores the slot of its absolute value
    t.pt[1] = 6.5;
    ASSERT_EQ(e_struct_ref_ret_pro(&t, 0, 1, prof_), 1);
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 0, 0, 0, 0}));
    TRIPLET back;
    ASSERT_EQ(l_struct_ref_ret_pro(&back, 0, 1, prof_), 1);
    EXPECT_EQ(back.p0, elt_[0]);
    EXPECT_EQ(back.p1, elt_[1]);
    EXPECT_EQ(back.m0, 2);
    EXPECT_EQ(back.pt[1], 6.5);
    t.p1 = elt_[2];
    ASSERT_EQ(e_struct_ref_ret_pro(&t, 0, 1, prof_), 1);
    // Only p1 changed, so element 1 loses its count and element 2 gains one, while element 0 keeps
    // the single count it had.
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 1, 0, 0, 0}));

    PNTSENS p{elt_[3], -1}, pb{};
    ASSERT_EQ(e_struct_ref_pts_pro(&p, 0, 1, prof_), 1);
    ASSERT_EQ(l_struct_ref_pts_pro(&pb, 0, 1, prof_), 1);
    EXPECT_EQ(pb.p0, elt_[3]);
    EXPECT_EQ(pb.m0, -1);
    // The list has one point, so index 1 is refused and element 3 stays at one count.
    EXPECT_EQ(e_struct_ref_pts_pro(&p, 1, 1, prof_), 0);
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 1, 1, 0, 0}));

    BOITE box;
    init_boite(&box);
    EXPECT_EQ(e_struct_ref_boi_pro(&box, 0, 1, prof_), 0) << "kind 6 has no boxes";

    // Deleting the profile and compacting releases everything it held.
    ASSERT_EQ(sup_bdd_pro(prof_), 1);
    ASSERT_EQ(compact_pro(), 1);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(TablesRefs, BoxesOfAReference)
{
    ASSERT_EQ(cre_ref_pro(1, prof_), 1);
    REFERENCE r;
    init_reference(&r);
    r.cas = 2;
    ASSERT_EQ(e_struct_ref_pro(&r, 0, prof_), 1);
    BOITE b;
    init_boite(&b);
    EXPECT_EQ(e_struct_ref_boi_pro(&b, 0, 0, prof_), 0) << "a kind-2 reference (9 fields) has no boxes";

    r.cas = 9;
    r.nbbo = 2;
    ASSERT_EQ(e_struct_ref_pro(&r, 0, prof_), 1);
    BOITE back;
    std::memset(&back, 0x11, sizeof back);
    // The box list exists with two places, but this place is empty. The reader returns 0 after
    // setting the structure to its initial values, which replaces the garbage put there above.
    EXPECT_EQ(l_struct_ref_boi_pro(&back, 1, 0, prof_), 0) << "never written";
    EXPECT_EQ(back.pmi.p0, MAXELT_gen) << "left at the initial values";
    b.pma.pt[0] = 8.0;
    ASSERT_EQ(e_struct_ref_boi_pro(&b, 1, 0, prof_), 1);
    ASSERT_EQ(l_struct_ref_boi_pro(&back, 1, 0, prof_), 1);
    EXPECT_EQ(back.pma.pt[0], 8.0);
    EXPECT_EQ(e_struct_ref_boi_pro(&b, 2, 0, prof_), 0);
}

TEST_F(TablesRefs, IslandsAreKindFourReferences)
{
    ASSERT_EQ(cre_ref_pro(1, prof_), 1);
    REFERENCE r;
    init_reference(&r);
    r.cas = 3;
    r.nbil = 2;
    ASSERT_EQ(e_struct_ref_pro(&r, 0, prof_), 1);

    REFERENCE ilot;
    init_reference(&ilot);
    ilot.cas = 3;
    // The list has room for two islands and index 0 is valid, so it is the kind alone that is
    // refused.
    EXPECT_EQ(e_struct_ref_ilo_pro(&ilot, 0, 0, prof_), 0) << "an island must be of kind 4";
    ilot.cas = 4;
    ilot.ipr1 = 5;
    std::strcpy(ilot.lab, "ISLAND");
    EXPECT_EQ(e_struct_ref_ilo_pro(&ilot, 2, 0, prof_), 0) << "no island 2";
    ASSERT_EQ(e_struct_ref_ilo_pro(&ilot, 1, 0, prof_), 1);
    REFERENCE back;
    ASSERT_EQ(l_struct_ref_ilo_pro(&back, 1, 0, prof_), 1);
    EXPECT_EQ(back.cas, 4);
    EXPECT_EQ(back.ipr1, 5);
    EXPECT_STREQ(back.lab, "ISLAND");
    EXPECT_EQ(l_struct_ref_ilo_pro(&back, 0, 0, prof_), 0) << "island 0 never written";

    // A kind-4 record at the top level is read but refused.
    GLOBALE* stored = nullptr;
    ASSERT_EQ(lit_glo_pro(PRO_REF, &stored, 0, prof_), 1);
    // e_struct_ref writes straight into the block of the list entry and so passes by the kind
    // check that e_struct_ref_pro makes. This is how a kind-4 record gets to the top level here.
    ASSERT_EQ(e_struct_ref(0, stored, &ilot), 1);
    std::memset(&back, 0, sizeof back);
    // The result says that the kind is not accepted, yet the structure holds the data read. A
    // caller has to go by the result, not by whether the members look filled.
    EXPECT_EQ(l_struct_ref_pro(&back, 0, prof_), 0);
    EXPECT_EQ(back.cas, 4) << "the record is filled all the same";
    EXPECT_EQ(back.ipr1, 5);
}

TEST_F(TablesRefs, NamedPitches)
{
    ASSERT_EQ(cre_pas_pro(1, prof_), 1);
    char name[40] = "FIRST";
    ASSERT_EQ(e_nom_pas_pro(name, 65537, 0, prof_), 1);
    char got[40];
    int number = 0;
    ASSERT_EQ(l_nom_pas_pro(got, &number, 0, prof_), 1);
    // The number keeps 16 bits: 65537 - 65536 = 1.
    EXPECT_EQ(number, 1);
    EXPECT_STREQ(got, "FIRST");
    EXPECT_EQ(e_nom_pas_pro("X", -2, 0, prof_), 1) << "a short literal is read up to its end";
    ASSERT_EQ(l_nom_pas_pro(got, &number, 0, prof_), 1);
    EXPECT_EQ(number, -2);
    EXPECT_STREQ(got, "X");

    ASSERT_EQ(cre_pas_pro(3, prof_), 1);
    EXPECT_EQ(tes_pas_pro(prof_), 3);
    ASSERT_EQ(l_nom_pas_pro(got, &number, 0, prof_), 1);
    // Growing from one pitch to three leaves the first one alone and adds pitches that already
    // have their fields, with an empty name and number 0, so they can be read at once.
    EXPECT_STREQ(got, "X") << "pitch 0 as it was";
    ASSERT_EQ(l_nom_pas_pro(got, &number, 2, prof_), 1);
    EXPECT_STREQ(got, "");
    EXPECT_EQ(number, 0);
    GLOBALE* pitch = nullptr;
    ASSERT_EQ(lit_glo_pro(PRO_PAS, &pitch, 2, prof_), 1);
    EXPECT_EQ(pitch->nbt, PAS_NB_CHAMPS);
    EXPECT_EQ(pitch->typ[PAS_MOD], GLO_GLOBALE);
    EXPECT_EQ(pitch->nbe[PAS_MOD], 0);
    EXPECT_EQ(l_nom_pas_pro(got, &number, 3, prof_), 0);
    EXPECT_EQ(e_nom_pas_pro(name, 1, 3, prof_), 0);

    ASSERT_EQ(cre_pas_pro(1, prof_), 1);
    EXPECT_EQ(tes_pas_pro(prof_), 1);
    EXPECT_EQ(sup_pas_pro(prof_), 1);
    EXPECT_EQ(tes_pas_pro(prof_), 0);
}

TEST_F(TablesRefs, EverythingHungOnAProfileComesBack)
{
    const ETAT_ALLOC before = allocator_state();
    ASSERT_EQ(cre_pas_pro(2, prof_), 1);
    ASSERT_EQ(cre_prf_pro(1, prof_), 1);
    ASSERT_EQ(cre_ref_pro(3, prof_), 1);
    REFPROFIL pr;
    init_refprofil(&pr);
    pr.deb = elt_[0];
    ASSERT_EQ(e_struct_prf_pro(&pr, 0, prof_), 1);
    REFERENCE r;
    init_reference(&r);
    r.cas = 9;
    r.nbil = 1;
    r.nbpt = 2;
    r.nbbo = 2;
    ASSERT_EQ(e_struct_ref_pro(&r, 0, prof_), 1);
    // Entry 1 of the three is left empty, so the release also meets a reference that was never
    // written between two that were. Kind 10 adds an approach list of three entries.
    r.cas = 10;
    r.nbpa = 3;
    ASSERT_EQ(e_struct_ref_pro(&r, 2, prof_), 1);
    BOITE b;
    init_boite(&b);
    ASSERT_EQ(e_struct_ref_boi_pro(&b, 1, 0, prof_), 1);
    EXPECT_EQ(l_compt(elt_[0]), 1);
    EXPECT_EQ(sup_prf_pro(prof_), 1);
    EXPECT_EQ(sup_ref_pro(prof_), 1);
    EXPECT_EQ(sup_pas_pro(prof_), 1);
    EXPECT_EQ(l_compt(elt_[0]), 0);
    expect_allocator_back_to(before);
}

// ---------------------------------------------------------------- temporary table

TEST_F(TablesTmp, EntryNumbersAreBoundedByBothLimits)
{
    TMPGEOMPROCESS t;
    init_tmpgeomprocess(&t);
    t.cas = TMP_GROUPE;
    t.groupe = 3;
    // With MAXTMP at 100 the entries run from 0 to 99, well under the element limit of 500 in the
    // main database.
    EXPECT_EQ(e_struct_tmpgeomprocess(&t, 100), 0);
    EXPECT_EQ(e_struct_tmpgeomprocess(&t, -1), 0);
    EXPECT_EQ(e_struct_tmpgeomprocess(&t, 99), 1);
    EXPECT_EQ(l_cas_tmpgeomprocess(99), TMP_GROUPE);

    // The table is shared by every database, but an entry must also lie below the element limit
    // of the current one.
    affecte_maxi_bdd_annexes(2, 50, 1, 10, 1);
    ASSERT_EQ(ouvre_bdd_annexe(2), 0);
    EXPECT_EQ(l_cas_tmpgeomprocess(99), 0);
    // Entry 60 exists in the table of 100 but is not below the 50 elements of the annex, so it is
    // refused; 49 is the last one accepted.
    EXPECT_EQ(e_struct_tmpgeomprocess(&t, 60), 0);
    EXPECT_EQ(e_struct_tmpgeomprocess(&t, 49), 1);
    ferme_bdd_annexe(2);
    // Entry 99 was out of reach while the annex was current but was not erased. Entry 49, written
    // from the annex, is visible here because both databases use the one table.
    EXPECT_EQ(l_cas_tmpgeomprocess(99), TMP_GROUPE);
    EXPECT_EQ(l_cas_tmpgeomprocess(49), TMP_GROUPE);
}

TEST_F(TablesTmp, RealsLabelsAndGroups)
{
    TMPGEOMPROCESS t;
    init_tmpgeomprocess(&t);
    t.cas = TMP_REELS;
    t.type = 70000;
    t.nbd = 3;
    t.fca[0] = 1.5;
    t.fca[1] = 2.5;
    t.fca[2] = 3.5;
    t.fca[3] = 99.0;
    ASSERT_EQ(e_struct_tmpgeomprocess(&t, 4), 1);

    TMPGEOMPROCESS back;
    init_tmpgeomprocess(&back);
    for (double& v : back.fca) v = 7.0;
    ASSERT_EQ(l_struct_tmpgeomprocess(&back, 4), 1);
    EXPECT_EQ(back.cas, TMP_REELS);
    // The type keeps 16 bits here too, so 70000 comes back as 4464.
    EXPECT_EQ(back.type, 4464);
    EXPECT_EQ(back.nbd, 3);
    EXPECT_EQ(back.fca[2], 3.5);
    EXPECT_EQ(back.fca[3], 7.0) << "the reals beyond nbd are left as they were";

    t.nbd = 10;
    EXPECT_EQ(e_struct_tmpgeomprocess(&t, 4), 0) << "more than nine reals";
    // The old entry is released before the new values are checked, so a refused write still loses
    // what was there. The unknown kind 12 below empties entry 6 in the same way.
    EXPECT_EQ(l_cas_tmpgeomprocess(4), 0) << "the entry was released first";

    init_tmpgeomprocess(&t);
    t.cas = TMP_LABEL;
    std::strcpy(t.lab, "NAME");
    t.type = 5;
    ASSERT_EQ(e_struct_tmpgeomprocess(&t, 5), 1);
    init_tmpgeomprocess(&back);
    ASSERT_EQ(l_struct_tmpgeomprocess(&back, 5), 1);
    EXPECT_STREQ(back.lab, "NAME");
    EXPECT_EQ(tab_glo_tmp[5].typ, 0) << "a label keeps no type value";

    init_tmpgeomprocess(&t);
    t.cas = TMP_GROUPE;
    t.groupe = -12;
    ASSERT_EQ(e_struct_tmpgeomprocess(&t, 6), 1);
    ASSERT_EQ(l_struct_tmpgeomprocess(&back, 6), 1);
    EXPECT_EQ(back.groupe, -12);
    EXPECT_EQ(tab_glo_tmp[6].glo.nbt, 0) << "a group holds no block";

    t.cas = 12;
    EXPECT_EQ(e_struct_tmpgeomprocess(&t, 6), 0);
    EXPECT_EQ(l_cas_tmpgeomprocess(6), 0);
    EXPECT_EQ(l_struct_tmpgeomprocess(&back, 6), 0);
    // Reading a free entry fails and sets cas to 0, so the kind left over from the earlier read is
    // not mistaken for the content of the entry.
    EXPECT_EQ(back.cas, 0);
    EXPECT_EQ(sup_tmpgeomprocess(6), 0) << "already free";
    EXPECT_EQ(sup_tmpgeomprocess(5), 1);
    EXPECT_EQ(sup_tmpgeomprocess(5), 0);
}

TEST_F(TablesTmp, ValueCopies)
{
    const int e = new_element();
    struct Case {
        int cas;
        int (*e_tri)(TRIPLET*, int, int);
        int (*l_tri)(TRIPLET*, int*, int);
        int (*e_pnt)(PNTSENS*, int, int);
        int (*l_pnt)(PNTSENS*, int*, int);
    } cases[] = {
        {TMP_APP, e_struct_app_tmp, l_struct_app_tmp, nullptr, nullptr},
        {TMP_RET, e_struct_ret_tmp, l_struct_ret_tmp, nullptr, nullptr},
        {TMP_PTS, nullptr, nullptr, e_struct_pts_tmp, l_struct_pts_tmp},
        {TMP_PTO, nullptr, nullptr, e_struct_pto_tmp, l_struct_pto_tmp},
        {TMP_PTA, nullptr, nullptr, e_struct_pta_tmp, l_struct_pta_tmp},
    };
    // The cases use entries 10 to 14 in the order of the list, and the entries stay filled until
    // the end. Entry 11 thus holds the retract point that the approach reader is refused below.
    int i = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cas);
        int type = 0;
        if (c.e_tri) {
            TRIPLET t{e, 1, MAXELT_gen, 2, {1.0, 2.0, 3.0}}, back{};
            ASSERT_EQ(c.e_tri(&t, 33, i), 1);
            ASSERT_EQ(c.l_tri(&back, &type, i), 1);
            EXPECT_EQ(std::memcmp(&back, &t, sizeof t), 0) << "copied as given, numbers and all";
        } else {
            PNTSENS p{e, 1}, back{};
            ASSERT_EQ(c.e_pnt(&p, 33, i), 1);
            ASSERT_EQ(c.l_pnt(&back, &type, i), 1);
            EXPECT_EQ(back.p0, e);
            EXPECT_EQ(back.m0, 1);
        }
        EXPECT_EQ(type, 33);
        EXPECT_EQ(l_cas_tmpgeomprocess(i), c.cas);
        ++i;
    }
    EXPECT_EQ(l_compt(e), 0) << "nothing counted";
    TRIPLET t{};
    int type = 0;
    // The typed readers compare the kind of the entry before they copy, although both kinds hold
    // the same structure.
    EXPECT_EQ(l_struct_app_tmp(&t, &type, 11), 0) << "entry 11 holds a retract point";
    EXPECT_EQ(l_struct_ret_tmp(&t, &type, 11), 1);
    for (int k = 10; k < i; ++k) EXPECT_EQ(sup_tmpgeomprocess(k), 1);
    EXPECT_EQ(l_compt(e), 0);
}

TEST_F(TablesTmp, RecordCopiesNeverCount)
{
    int elts[3];
    for (int& e : elts) e = new_element();
    // The state is taken after the elements are created, since these stay. The entries written
    // later have to return all their memory when released.
    const ETAT_ALLOC before = allocator_state();

    REFPROFIL pr, prb;
    init_refprofil(&pr);
    pr.deb = elts[0];
    pr.fin = elts[1];
    pr.palt = elts[2];
    ASSERT_EQ(e_struct_prf_tmp(&pr, 7, 20), 1);
    for (int e : elts) EXPECT_EQ(l_compt(e), 0);
    int type = 0;
    init_refprofil(&prb);
    ASSERT_EQ(l_struct_prf_tmp(&prb, &type, 20), 1);
    EXPECT_EQ(type, 7);
    EXPECT_EQ(prb.fin, elts[1]);

    REFERENCE r, rb;
    init_reference(&r);
    r.cas = 3;
    r.pprf = elts[0];
    r.nbpa = 2;
    r.nbil = 1;
    ASSERT_EQ(e_struct_ref_tmp(&r, 8, 21), 1);
    EXPECT_EQ(l_compt(elts[0]), 0);
    BOITE box;
    init_boite(&box);
    EXPECT_EQ(l_struct_boi_tmp(&box, &type, 21), 0) << "entry 21 holds a reference";
    init_reference(&rb);
    ASSERT_EQ(l_struct_ref_tmp(&rb, &type, 21), 1);
    EXPECT_EQ(type, 8);
    EXPECT_EQ(rb.cas, 3);
    EXPECT_EQ(rb.pprf, elts[0]);
    EXPECT_EQ(rb.nbpa, 2);

    box.pmi.pt[1] = 2.5;
    ASSERT_EQ(e_struct_boi_tmp(&box, 9, 22), 1);
    BOITE boxb;
    ASSERT_EQ(l_struct_boi_tmp(&boxb, &type, 22), 1);
    EXPECT_EQ(boxb.pmi.pt[1], 2.5);
    EXPECT_EQ(type, 9);

    // The block of a kind-4 entry is handed out in place.
    TMPGEOMPROCESS t;
    init_tmpgeomprocess(&t);
    ASSERT_EQ(l_struct_tmpgeomprocess(&t, 21), 1);
    EXPECT_EQ(t.adr, &tab_glo_tmp[21].glo);
    // The source is the block the entry itself holds. Releasing the entry before storing, as in
    // other writes, would destroy what is to be stored, so this case has to be recognised; the
    // reference read back afterwards must still be of kind 3.
    EXPECT_EQ(e_struct_tmpgeomprocess(&t, 21), 1) << "stored again from itself";
    ASSERT_EQ(l_struct_ref_tmp(&rb, &type, 21), 1);
    EXPECT_EQ(rb.cas, 3);

    // Rewriting an entry releases what it held; releasing touches no count.
    ASSERT_EQ(e_struct_prf_tmp(&pr, 7, 21), 1);
    for (int k : {20, 21, 22}) EXPECT_EQ(sup_tmpgeomprocess(k), 1);
    for (int e : elts) EXPECT_EQ(l_compt(e), 0);
    expect_allocator_back_to(before);
}

TEST_F(TablesTmp, TableReleasedWithDatabaseZero)
{
    TMPGEOMPROCESS t;
    init_tmpgeomprocess(&t);
    t.cas = TMP_REELS;
    t.nbd = 9;
    // Steps of 7 fill entries 0 to 98 with gaps between them, and entry 3 gets a box, so closing
    // has to release used entries of two kinds scattered among free ones.
    for (int i = 0; i < 100; i += 7) ASSERT_EQ(e_struct_tmpgeomprocess(&t, i), 1);
    BOITE b;
    init_boite(&b);
    ASSERT_EQ(e_struct_boi_tmp(&b, 1, 3), 1);
    ASSERT_NE(tab_glo_tmp, nullptr);
    ferme_desalloue_bdd();
    EXPECT_EQ(tab_glo_tmp, nullptr);
    // With the table gone the functions still answer 0 instead of reading through the null
    // pointer.
    EXPECT_EQ(l_cas_tmpgeomprocess(0), 0);
    EXPECT_EQ(sup_tmpgeomprocess(0), 0);
    // The database is opened again from its directory, which leaves one for TearDown to close and
    // shows that the entries do not outlive the table.
    ASSERT_EQ(ouvre_alloue_bdd(dir_.path().c_str()), 0);
    EXPECT_EQ(l_cas_tmpgeomprocess(0), 0) << "a fresh table";
}

}  // namespace
