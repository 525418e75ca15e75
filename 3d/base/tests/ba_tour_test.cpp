// The automatic-save count, the classes of function codes, the debug word and the annex slots.
#include "ba_dem.h"
#include "ba_sta.h"
#include "ba_tour.h"
#include "bd_loc.h"
#include "bd_max.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Saves are counted by the initialisation file each save writes into the work directory.
class AutoSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so the template has to be a writable array
        // and not a string literal.
        char modele[] = "/tmp/zvtourXXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        rep_ = modele;
        // The state blocks are shared by the whole process and are taken only if no earlier test
        // did so; TearDown leaves them in place.
        if (!bstate) {
            ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
            ASSERT_EQ(alloue_init(nullptr), 0);
        }
        // The slot is kept before it is overwritten, so that TearDown can put it back for later
        // tests. The new value ends in a slash, and saves() looks for the file directly under that
        // directory.
        std::memcpy(garde_, sstate[1], sizeof garde_);
        std::snprintf(sstate[1], LONG_SSTATE, "%s/", rep_.c_str());
        raz_compteur_sauve_bdd();
        istate[IS_PERIODE_SAUVEGARDE_AUTO] = 20;
    }
    void TearDown() override
    {
        std::memcpy(sstate[1], garde_, sizeof garde_);
        std::string cmd = "rm -rf '" + rep_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // The saves made since the last call are counted, one initialisation file each.
    int saves()
    {
        // The file name is fixed, so two saves between calls would count as one: call this after
        // each expected save. Removing the file arms the next detection, and the result is the
        // running total, not the number of new saves.
        const std::string f = rep_ + "/DEFAULT.INI";
        if (access(f.c_str(), F_OK) == 0) {
            unlink(f.c_str());
            vus_++;
        }
        return vus_;
    }
    std::string rep_;
    char garde_[LONG_SSTATE];
    // Starts at 0 in each test, as gtest builds a new fixture object for each one.
    int vus_ = 0;
};

TEST_F(AutoSave, PeriodTwentySavesBeforeTheTwentySecondCountedCode)
{
    // With a period of 20, the count may reach 21 without a save. The next call saves and leaves
    // the count at 0, not 1, so the second round again takes 21 quiet calls and one that saves.
    for (int k = 0; k < 21; ++k)
        sauvegarde(100);
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(compteur_sauve_bdd(), 21);
    sauvegarde(100);
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(compteur_sauve_bdd(), 0);
    for (int k = 0; k < 21; ++k)
        sauvegarde(100);
    EXPECT_EQ(saves(), 1);
    sauvegarde(100);
    EXPECT_EQ(saves(), 2);
}

TEST_F(AutoSave, CodesThatChangeNothingNeverCount)
{
    // Thirty calls are more than the 22 that trigger a save, so a code wrongly counted would show
    // both in the count and in saves().
    const int codes[] = {0, 17, 36, 11, 16, 19, 25, 1, 10, 201, 261, 290, 450, 480, 1015, 2001,
                         2899, 2910, 2929, 3003, 3199, 30300, 33399, 30000, 30099, 292, 615, 714};
    for (int c : codes) {
        raz_compteur_sauve_bdd();
        for (int k = 0; k < 30; ++k)
            sauvegarde(c);
        EXPECT_EQ(compteur_sauve_bdd(), 0) << c;
    }
    EXPECT_EQ(saves(), 0);
    // Many of these sit just outside a range tried above, such as 2000 beside 2001 and 33400
    // beside 33399. A negative code counts too.
    const int comptent[] = {100, 2000, 2900, 3002, 3200, 33400, 30299, 18, 34, 35, -5};
    for (int c : comptent) {
        raz_compteur_sauve_bdd();
        sauvegarde(c);
        EXPECT_EQ(compteur_sauve_bdd(), 1) << c;
    }
}

TEST_F(AutoSave, ResetsAndTheEndOfWork)
{
    for (int k = 0; k < 5; ++k)
        sauvegarde(100);
    // Five counted calls and then 98 leave 1, not 6.
    sauvegarde(98);
    EXPECT_EQ(compteur_sauve_bdd(), 1);
    sauvegarde(9002);
    EXPECT_EQ(compteur_sauve_bdd(), 1);
    // The second decrement finds 0 and must not take the count below it.
    dec_compteur_sauve_bdd();
    dec_compteur_sauve_bdd();
    EXPECT_EQ(compteur_sauve_bdd(), 0);

    // A period of 0 turns the periodic save off, yet code 99 still saves at once and clears the
    // count.
    istate[IS_PERIODE_SAUVEGARDE_AUTO] = 0;
    for (int k = 0; k < 50; ++k)
        sauvegarde(100);
    EXPECT_EQ(saves(), 0);
    EXPECT_LE(compteur_sauve_bdd(), 1);
    sauvegarde(99);
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(compteur_sauve_bdd(), 0);
}

TEST(FunctionClasses, Boundaries)
{
    // Expected results stand in the order of the four calls below. Codes are paired across the
    // limits, as 10 and 11 or 25160 and 25161; some, such as 1 and 30090, belong to two classes at
    // once.
    const struct {
        int code, gfx, etat, coul, gdao;
    } cases[] = {
        {0, 0, 0, 0, 0},     {1, 1, 1, 0, 0},       {10, 1, 1, 0, 0},      {11, 0, 0, 1, 0},
        {16, 0, 0, 1, 0},    {17, 0, 0, 0, 0},      {18, 0, 0, 0, 0},      {19, 0, 1, 0, 0},
        {33, 0, 1, 0, 0},    {34, 0, 0, 0, 0},      {36, 0, 0, 0, 0},      {37, 0, 1, 0, 0},
        {65, 0, 1, 0, 0},    {66, 0, 1, 0, 0},      {67, 0, 0, 0, 0},      {70, 0, 0, 0, 0},
        {80, 0, 1, 0, 0},    {94, 0, 0, 0, 0},      {95, 0, 1, 0, 0},      {500, 0, 1, 0, 0},
        {20049, 0, 0, 0, 0}, {20050, 0, 1, 0, 0},   {20059, 0, 1, 0, 0},   {20060, 0, 0, 0, 0},
        {30000, 0, 1, 0, 0}, {30001, 0, 0, 0, 0},   {30089, 0, 1, 0, 0},   {30090, 1, 1, 0, 0},
        {30099, 1, 1, 0, 0}, {30100, 0, 0, 0, 0},   {25160, 0, 0, 0, 0},   {25161, 0, 0, 0, 1},
        {25167, 0, 0, 0, 1}, {25168, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fonc_gfx_c(c.code), c.gfx) << c.code;
        EXPECT_EQ(fonc_etat_c(c.code), c.etat) << c.code;
        EXPECT_EQ(fonc_coul_c(c.code), c.coul) << c.code;
        EXPECT_EQ(fonc_etat_gdao_c(c.code), c.gdao) << c.code;
        EXPECT_EQ(fonc_fen_c(c.code), 0);
    }
}

TEST(DebugWord, PositionsAfterTheKeyword)
{
    strcpy(debug_general, "AB12");
    EXPECT_EQ(traite_debug("AB", 0), 1);
    EXPECT_EQ(traite_debug("AB", 1), 2);
    EXPECT_EQ(traite_debug("AB", 3), 0);
    EXPECT_EQ(traite_debug("ZZ", 0), 0);
    // Position 0 only tells that the keyword is present: it gives 1 although the character there
    // is y. Later positions give the digit found, so 2 reads 9, while the letter z at 1 and the
    // end of the word at 3 give 0.
    strcpy(debug_general, "xAByz9");
    EXPECT_EQ(traite_debug("AB", 0), 1);
    EXPECT_EQ(traite_debug("AB", 2), 9);
    EXPECT_EQ(traite_debug("AB", 1), 0);
    EXPECT_EQ(traite_debug("AB", 3), 0);
    // The word is global, so it is emptied for the tests that follow.
    debug_general[0] = 0;
}

TEST(AnnexSlots, CurrentDatabaseNames)
{
    if (!bstate) {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
    }
    strcpy(sstate[2], "  /pieces/ ");
    strcpy(sstate[10], " PART.ZOR ");
    char rep[80], nom[80], genre[8];
    // Slot 0 stands for the current database, whose directory and name are read from sstate[2] and
    // sstate[10]; the checks below depend on it.
    ASSERT_EQ(indice_passerelle_bdd(), 0);
    EXPECT_EQ(get_caracs_fichier_bdd_annexe(rep, nom, genre), 1);
    EXPECT_STREQ(rep, "/pieces/");
    EXPECT_STREQ(nom, "PART.ZOR");
    EXPECT_STREQ(genre, "PCE");
    // The name is trimmed in the caller's own buffer as well as in the state, so it must be
    // writable.
    char nouveau[80] = "  NEW.ZOR  ";
    EXPECT_EQ(put_nom_fichier_bdd_annexe(nouveau), 1);
    EXPECT_STREQ(nouveau, "NEW.ZOR");
    EXPECT_STREQ(sstate[10], "NEW.ZOR");
    EXPECT_EQ(get_nom_fichier_bdd_annexe(nom), 1);
    EXPECT_STREQ(nom, "NEW.ZOR");
}

}  // namespace
