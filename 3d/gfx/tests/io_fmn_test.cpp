// Function highlighting: the lighting mode and colour of each colour passed, and the current
// function kept by lighting and clearing.
#include "ba_sta.h"
#include "bd_loc.h"
#include "io_fmn.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with freshly allocated state and two known colours, 3 for the function and 4
// for a lit option, so the expected modes below can be fixed numbers. Release runs in the reverse
// order of allocation.
class Highlighting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        istate[IS_COULEUR_FONCTION] = 3;
        istate[IS_COULEUR_OPTION_ALLUMEE] = 4;
    }
    void TearDown() override
    {
        desalloue_init();
        desalloue_allocC();
    }
};

TEST_F(Highlighting, ModesAndColours)
{
    // Colours 3 and 4 match the state colours and give modes 1 and 2; 6 gives mode 3. Colour 15
    // gives mode 0, and there the lit colour depends on the code: 11 for 70, 102, 9501 and 9698,
    // 15 for 9051 and 19998, 10 for the others.
    struct Case {
        int nofo, couleur, mode, allume, affiche;
    } cases[] = {
        {213, 3, 1, 14, 14},   {213, 4, 2, 13, 13},   {213, 6, 3, 12, 12},   {213, 15, 0, 10, 10},
        {9501, 15, 0, 11, 10}, {9698, 15, 0, 11, 10}, {70, 15, 0, 11, 10},   {102, 15, 0, 11, 10},
        {9051, 15, 0, 15, 10}, {19998, 15, 0, 15, 10}, {9500, 15, 0, 10, 10}, {103, 15, 0, 10, 10},
    };
    for (const auto& c : cases) {
        int mode = -1, couleur = c.couleur;
        traite_couleur_allume(c.nofo, &mode, &couleur);
        EXPECT_EQ(mode, c.mode) << c.nofo << " " << c.couleur;
        EXPECT_EQ(couleur, c.allume) << c.nofo << " " << c.couleur;
        // The lighting call wrote its result over the input colour, so it is put back before the
        // second call.
        couleur = c.couleur;
        traite_couleur_affiche(c.nofo, &mode, &couleur);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(couleur, c.affiche) << c.nofo << " " << c.couleur;
    }
    // Two equal state colours: the running colour wins.
    istate[IS_COULEUR_OPTION_ALLUMEE] = 3;
    int mode = 0, couleur = 3;
    traite_couleur_allume(213, &mode, &couleur);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(recup_couleur_enfoncage(), 7);
}

TEST_F(Highlighting, CurrentFunction)
{
    // The same -9999 must come back once 213 is cleared.
    set_nofo_courant(-9999);
    allumefctm(213, istate[IS_COULEUR_FONCTION]);
    EXPECT_EQ(get_nofo_courant(), 213);
    allumefctm(213, COULEUR_ETEINT);
    EXPECT_EQ(get_nofo_courant(), -9999);
    // Code 36, and codes below 7, leave the current function alone.
    allumefctm(213, istate[IS_COULEUR_FONCTION]);
    // With 213 lit, a stored 36 or a reset to -9999 would show in the check below.
    allumefctm(36, istate[IS_COULEUR_FONCTION]);
    allumefctm(5, COULEUR_ETEINT);
    allumefctm(36, COULEUR_ETEINT);
    EXPECT_EQ(get_nofo_courant(), 213);
    testing::internal::CaptureStdout();
    allumefct(1);
    eteintfct(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FCT allumefct fantomisee !!!\nFCT eteintfct fantomisee !!!\n");
}

}  // namespace
