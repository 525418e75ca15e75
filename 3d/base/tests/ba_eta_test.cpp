// Window snapshots put back as they were taken, the one-layer and one-plane switches, the filter
// test by element kind, colour and line, and the memorised snapshot.
#include "ba_eta.h"
#include "ba_sta.h"
#include "bd_loc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Fixture over the global state blocks. Nothing here frees them, so whatever one test leaves in
// them is still there for the next, and SetUp has to bring the flags and masks back to a known
// start.
class Snapshots : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The blocks are allocated only while bstate is null, so a test program that already holds
        // them keeps the same ones.
        if (!bstate) {
            ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
            ASSERT_EQ(alloue_init(nullptr), 0);
        }
        reinit_tout_etat();
        // The mask holds the characters '0' and '1', not numbers: filling it with the value 1
        // would not mean "shown".
        memset(bits_filtre_couleur, '1', LONG_MASQUE_STATE);
        // These flags let element kinds through the filter. All start on, so FilterTest can turn
        // off one at a time and blame a refusal on that one.
        for (int d : {8, 9, 306, 10, 549, 307, 34, 38, 41, 59, 65, 122, 144, 191, 192, 332, 333, 57})
            bstate[d] = 1;
        bstate[BS_COLILL] = 0;
    }
    // Compares raw bytes, padding included. This works only because prise clears the whole ETAT
    // before it is filled.
    static bool egal(const ETAT& a, const ETAT& b) { return memcmp(&a, &b, sizeof a) == 0; }
    static ETAT prise(int w)
    {
        ETAT e;
        memset(&e, 0, sizeof e);
        initialise_etats_a_t(w, 0, &e);
        return e;
    }
};

TEST_F(Snapshots, PutBackAsTaken)
{
    // The fixed seed replays the same sequence, so the trial number printed on a failure is enough
    // to find the case again.
    std::mt19937 g(3);
    for (int essai = 0; essai < 50; ++essai) {
        const int w = static_cast<int>(g() % NB_FENETRES_STATE);
        bc[w] = g() & 1;
        bn[w] = g() & 1;
        bp[w] = g() & 1;
        np[w] = static_cast<int>(g() % 9);
        istate[IS_COUCHE] = 1 + static_cast<int>(g() % 200);
        istate[IS_MATERIAU] = 1 + static_cast<int>(g() % 200);
        istate[IS_COULEUR] = static_cast<int>(g() % 150);
        istate[IS_PROFIL] = static_cast<int>(g() % 50);
        for (int d : {8, 9, 306, 10, 549, 307, 34, 38, 41, 59, 65, 122, 144, 191, 192, 332, 333, 39, 12})
            bstate[d] = g() & 1;
        gi[w] = g() & 1;
        gl[w] = g() & 1;
        di[w] = g() & 1;
        cl[w] = g() & 1;
        ba[w] = g() & 1;
        // Multiples of 1/8, from 0 to 124.875, are exact in binary, so the byte comparison meets
        // no rounding.
        al[w] = static_cast<double>(g() % 1000) / 8;
        for (char(*m)[LONG_MASQUE_STATE] : {cv, qk, fc, fn})
            for (int i = 0; i < LONG_MASQUE_STATE; ++i)
                m[w][i] = '0' + (g() & 1);
        for (char(*m)[LONG_MASQUE_PLAN_STATE] : {pv, fp})
            for (int i = 0; i < LONG_MASQUE_PLAN_STATE; ++i)
                m[w][i] = '0' + (g() & 1);
        for (int i = 0; i < LONG_MASQUE_STATE; ++i)
            bits_filtre_couleur[i] = '0' + (g() & 1);
        ETAT avant = prise(w);
        // The state is wiped between capture and restore; otherwise a restore that did nothing
        // would pass as well.
        reinit_tout_etat();
        istate[IS_COULEUR] = istate[IS_COUCHE] = istate[IS_MATERIAU] = istate[IS_PROFIL] = 0;
        reinjecte_etats_a_t(w, 0, &avant);
        // Two captures are compared rather than the globals, because a switch joined to a zero
        // value need not come back as it was set; the next test shows such a case.
        EXPECT_TRUE(egal(prise(w), avant)) << essai;
    }
}

// A layer or plane number carries its switch in its sign, and zero has none. With layer 0, bc was
// 1 and comes back 0; with plane 0, bp was 1 and stays 1.
TEST_F(Snapshots, SwitchesComeBackFromTheSigns)
{
    const int w = 2;
    bc[w] = 1;
    istate[IS_COUCHE] = 0;
    bp[w] = 1;
    np[w] = 0;
    ETAT e = prise(w);
    EXPECT_EQ(e.plan, 0);
    reinjecte_etats_a_t(w, 0, &e);
    EXPECT_EQ(bc[w], 0);
    EXPECT_EQ(bp[w], 1);
    EXPECT_EQ(np[w], 0);
    // Without activation the current layer, material, colour and profile stay.
    bc[w] = 0;
    istate[IS_COUCHE] = 5;
    e = prise(w);
    istate[IS_COUCHE] = 9;
    // The snapshot holds layer 5 and the current one is 9. The window's switch is taken from the
    // snapshot while 9 stays current.
    reinjecte_etats_ss_activation(w, &e);
    EXPECT_EQ(istate[IS_COUCHE], 9);
    EXPECT_EQ(bc[w], 0);
}

TEST_F(Snapshots, FilterTest)
{
    // Rows expecting 1 mark where a flag's reach ends: with 192 off, kind 20 is refused but 27
    // passes; with 38 off, 125 is refused but 126 passes.
    const struct {
        int drapeau;  // flag turned off, 0 for none
        int genre;
        int attendu;
    } cases[] = {
        {191, 27, 0}, {191, 26, 0}, {192, 27, 1}, {192, 20, 0}, {8, 1, 0},   {8, 205, 0},
        {8, 208, 1},  {9, 2, 0},    {10, 63, 0},  {307, 66, 0}, {34, 103, 0}, {38, 125, 0},
        {38, 126, 1}, {59, 150, 0}, {144, 210, 0}, {333, 202, 0}, {57, 999, 0}, {0, 7, 1},
        {41, 80, 0},  {549, 4, 0},  {306, 5, 0},  {122, 41, 0},
    };
    for (const auto& c : cases) {
        if (c.drapeau)
            bstate[c.drapeau] = 0;
        EXPECT_EQ(traite_etat_a_t(c.genre, 3, 1), c.attendu) << c.drapeau << " " << c.genre;
        // Turned on again so that the next row has just its own flag off.
        if (c.drapeau)
            bstate[c.drapeau] = 1;
    }
    // Kind 7 only asks the colour, the line style and the width.
    bits_filtre_couleur[3] = '0';
    EXPECT_EQ(traite_etat_a_t(7, 3, 1), 0);
    bits_filtre_couleur[3] = '1';
    bits_filtre_couleur[150 + 4] = '0';
    // The last argument packs two values: 204 is 2 hundreds and 4. The 4 looks up entry 150 + 4,
    // which is off, so the element is refused; 203 looks up 150 + 3 and passes.
    EXPECT_EQ(traite_etat_a_t(7, 3, 204), 0);
    EXPECT_EQ(traite_etat_a_t(7, 3, 203), 1);
    bits_filtre_couleur[200 + 2] = '0';
    // The hundreds of 203 look up entry 200 + 2, now off, so the value that passed a line earlier
    // is refused.
    EXPECT_EQ(traite_etat_a_t(7, 3, 203), 0);
    bits_filtre_couleur[200 + 2] = '1';
    // A line of a hidden colour passes while lines ignore colours; a segment does not.
    bits_filtre_couleur[3] = '0';
    bstate[BS_COLILL] = 1;
    EXPECT_EQ(traite_etat_a_t(5, 3, 1), 1);
    EXPECT_EQ(traite_etat_a_t(2, 3, 1), 0);
}

TEST_F(Snapshots, MemorisedSnapshot)
{
    // One flag is off before the memorising, so that a true restore can be told from one that
    // simply turns everything on.
    bstate[BS_DROITE] = 0;
    memorise_annule_etat_a_t();
    for (int genre : {1, 2, 3, 4, 5, 6, 20, 26, 40, 63, 66, 80, 100, 110, 150, 200, 201, 202, 210})
        EXPECT_EQ(traite_etat_a_t(genre, 3, 1), 0) << genre;
    EXPECT_EQ(traite_etat_a_t(700, 3, 1), 1);
    bstate[BS_CARREAU] = 1;
    // One flag turned on after the clearing is enough to let kind 110 through again.
    EXPECT_EQ(traite_etat_a_t(110, 3, 1), 1);
    recupere_etat_a_t();
    EXPECT_EQ(bstate[BS_POINTTROU], 1);
    EXPECT_EQ(bstate[BS_DROITE], 0);
    EXPECT_EQ(bstate[BS_CARREAU], 1);
    // Checked on one flag that was on and one that was off, so that setting them all to the same
    // value would fail.
    inverse_affiche_etat_a_t();
    EXPECT_EQ(bstate[BS_POINTTROU], 0);
    EXPECT_EQ(bstate[BS_DROITE], 1);
}

}  // namespace
