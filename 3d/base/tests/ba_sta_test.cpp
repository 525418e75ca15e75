// State blocks: allocation in the tracked allocator, a failure at every step giving back what was
// taken, list release, extension offsets and the copy of a window's attributes.
#include "ba_sta.h"
#include "bd_loc.h"
#include "ba_alloc_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Every test of this program finds the state blocks allocated, as the modeller's start-up leaves
// them; a test that rebuilds the allocator allocates them again when it needs them.
class StateBlocks : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
    }
};
const auto* const environnement = ::testing::AddGlobalTestEnvironment(new StateBlocks);

using Snapshot = batest::EtatAllocateur;
Snapshot snapshot() { return batest::etat_allocateur(); }

class StateAlloc : public ::testing::Test {
protected:
    void SetUp() override
    {
        desalloue_init();
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    }
    void TearDown() override
    {
        desalloue_init();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
    }
};

TEST_F(StateAlloc, BlocksAreClearedAndGivenBackWhole)
{
    Snapshot avant = snapshot();
    ASSERT_EQ(alloue_init(nullptr), 0);
    EXPECT_EQ(istate[IS_UNITES_NOMBRES], 0);
    EXPECT_EQ(rstate[RS_COEF_UNITE], 0.0);
    EXPECT_EQ(sstate[156][79], 0);  // last string of the third extension block
    EXPECT_EQ(istate[IS_EXTENSION_DERNIER], 0);
    EXPECT_EQ(rstate[RS_EXTENSION_DERNIER], 0.0);
    for (int i = 0; i < nbt_lstate; ++i) {
        EXPECT_EQ(lsstate[i], nullptr);
        EXPECT_EQ(lnstate[i], 0);
    }
    // A filled list is freed with the blocks.
    lnstate[2] = 3;
    lsstate[2] = static_cast<char*>(mallocC(3 * LONG_SSTATE));
    listate[2] = 2;
    lcstate[2] = static_cast<int32_t*>(mallocC(2 * sizeof(int32_t)));
    EXPECT_EQ(desalloue_init(), 0);
    EXPECT_TRUE(snapshot() == avant);
    EXPECT_EQ(bstate, nullptr);
    EXPECT_EQ(gl, nullptr);
    EXPECT_EQ(desalloue_init(), 0);  // nothing to free twice
}

// The allocator is made so small that the blocks run it out at a different step each time.
TEST_F(StateAlloc, FailureAtAnyStepGivesBackEverything)
{
    int echecs = 0;
    for (unsigned avance = 0; avance <= 32000; avance += 800) {
        ASSERT_EQ(alloue_allocC(MAXLOC_MIN, 2), 0);
        void* occupe = avance ? mallocC(avance) : nullptr;
        Snapshot avant = snapshot();
        int r = alloue_init(nullptr);
        if (r == 0) {
            desalloue_init();
        } else {
            ++echecs;
            EXPECT_EQ(r, ERR_ALLOUE_STATE);
            EXPECT_EQ(bstate, nullptr);
            EXPECT_EQ(istate, nullptr);
            EXPECT_EQ(memo_sstate, nullptr);
            EXPECT_EQ(desalloue_init(), 0);
        }
        EXPECT_TRUE(snapshot() == avant) << "advance " << avance;
        freeC(occupe, avance);
    }
    EXPECT_GT(echecs, 10);
}

TEST(StateBlocks, ExtensionOffsets)
{
    struct Cas { int bloc, genre, attendu; };
    const Cas cas[] = {{1, 1, 116}, {2, 1, 123}, {3, 1, 140}, {1, 3, 353}, {2, 3, 394}, {3, 3, 410},
                       {1, 4, 339}, {2, 4, 380}, {3, 4, 401}, {1, 2, 0}, {0, 1, 0}, {4, 3, 0}};
    for (const Cas& c : cas) EXPECT_EQ(offset_state(c.bloc, c.genre), c.attendu) << c.bloc << "," << c.genre;
}

TEST(StateBlocks, WindowCopyKeepsTheViewNumber)
{
    for (int f = 0; f < NB_FENETRES_STATE; ++f) {
        gl[f] = f; bd[f] = 100 + f; nv[f] = 200 + f; ec[f] = 0.5 * f; cf1[f] = f;
        for (int k = 0; k < 12; ++k) ma[f][k] = f * 12 + k;
        memset(cv[f], '0' + f % 2, LONG_MASQUE_STATE);
        memset(ft[f], 'a' + f, LONG_MASQUE_STATE);
        memset(fp[f], 'A' + f, LONG_MASQUE_PLAN_STATE);
    }
    EXPECT_EQ(copietatfen(3, 7), 1);
    EXPECT_EQ(gl[7], 3);
    EXPECT_EQ(bd[7], 103);
    EXPECT_EQ(nv[7], 207);
    EXPECT_EQ(ec[7], 1.5);
    EXPECT_EQ(cf1[7], 3.0);
    EXPECT_EQ(memcmp(ma[7], ma[3], sizeof ma[3]), 0);
    EXPECT_EQ(memcmp(cv[7], cv[3], LONG_MASQUE_STATE), 0);
    EXPECT_EQ(memcmp(ft[7], ft[3], LONG_MASQUE_STATE), 0);
    EXPECT_EQ(memcmp(fp[7], fp[3], LONG_MASQUE_PLAN_STATE), 0);
    // The neighbours are untouched.
    EXPECT_EQ(ft[6][0], 'a' + 6);
    EXPECT_EQ(ft[8][0], 'a' + 8);
    EXPECT_EQ(gl[8], 8);
}

}  // namespace

namespace {

// A second start-up in one process: the blocks of the first, and its filled lists, are given
// back, also when the allocator was made again in between.
TEST_F(StateAlloc, SecondStartInOneProcess)
{
    for (bool nouvel_allocateur : {false, true}) {
        SCOPED_TRACE(nouvel_allocateur);
        ASSERT_EQ(alloue_init(nullptr), 0);
        lnstate[4] = 2;
        lsstate[4] = static_cast<char*>(mallocC(2 * LONG_SSTATE));
        listate[4] = 1;
        lcstate[4] = static_cast<int32_t*>(mallocC(sizeof(int32_t)));
        istate[IS_VERSION_MAJEURE] = 99;
        if (nouvel_allocateur) {
            ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        }
        Snapshot vide = snapshot();
        ASSERT_EQ(alloue_init(nullptr), 0);
        EXPECT_EQ(istate[IS_VERSION_MAJEURE], 0);
        EXPECT_EQ(lnstate[4], 0);
        EXPECT_EQ(lsstate[4], nullptr);
        ASSERT_EQ(desalloue_init(), 0);
        if (nouvel_allocateur) {
            EXPECT_TRUE(snapshot() == vide);
        }
    }
}

}  // namespace
