// State files written and read back on real files; the line grammar, lists, directories and
// the start values of the state.
#include "ba_etf.h"
#include "ba_fic.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_loc.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every regular item of the four blocks, for comparing the whole state.
struct Etat {
    // The vectors hold copies, so an Etat keeps the old values while the global blocks are
    // overwritten.
    std::vector<int32_t> b, i;
    std::vector<double> r;
    std::vector<std::string> s;
    // Reals are compared exactly, with no tolerance, so a round trip must give back the very same
    // double.
    bool operator==(const Etat&) const = default;
};

// Copies only the first nbt_ items of each block. An array entry past that count is not seen here
// and has to be checked on its own.
Etat etat()
{
    Etat e;
    e.b.assign(bstate, bstate + nbt_bstate);
    e.i.assign(istate, istate + nbt_istate);
    e.r.assign(rstate, rstate + nbt_rstate);
    // Each text is taken up to its terminating null; leftover bytes behind it do not count as a
    // difference.
    for (int n = 0; n < nbt_sstate; ++n)
        e.s.emplace_back(sstate[n]);
    return e;
}

// Fixture for tests that write, read and inspect one file, S.CFG, in the test's directory. The
// helpers share that name, so lit reads whatever fichier or ecriture_state wrote last.
class StateFiles : public batest::WorkDir {
protected:
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a reader opens it.
    void fichier(const std::string& texte) { std::ofstream(dir_ / "S.CFG") << texte; }
    std::string contenu()
    {
        std::ifstream in(dir_ / "S.CFG");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int lit(int applique = 0) { return lecture_state_general(applique, dir_.c_str(), "S.CFG"); }
};

// The spacing is part of the header: a line with the same words but fewer blanks is not accepted
// and the items after it are not read.
const char ENTETE[] = "#  Fichier de type config      : Ne pas modifier cette Ligne\n";

TEST_F(StateFiles, EveryItemWrittenAndReadBack)
{
    std::mt19937 g(7);
    std::uniform_int_distribution<int> entier(-100000, 100000);
    // Masking with 1 gives 0 or 1 for negative numbers too.
    for (int n = 0; n < nbt_bstate; ++n) bstate[n] = entier(g) & 1;
    for (int n = 0; n < nbt_istate; ++n) istate[n] = entier(g);
    // A multiple of 1/1024 has at most ten decimals, and ten is what the writer keeps, so these
    // come back exactly. Item 3 gets a million more, to cover a large value with a long fraction.
    for (int n = 0; n < nbt_rstate; ++n) rstate[n] = entier(g) / 1024.0 + (n == 3 ? 1e6 : 0);
    for (int n = 0; n < nbt_sstate; ++n) {
        std::string t;
        // Lengths run from 0 to 63, so empty texts are covered, and the characters run from '!' to
        // '`', which leaves out the blank.
        for (int k = entier(g) & 63; k > 0; --k) t += static_cast<char>('!' + (entier(g) & 63));
        for (char& c : t) if (c == '|') c = '_';
        snprintf(sstate[n], LONG_SSTATE, "%s", t.c_str());
        if (!t.empty() && t.back() == ' ') sstate[n][t.size() - 1] = 'x';
    }
    const Etat avant = etat();
    // Null lists with zero counts make the writer put out every item of the four blocks;
    // RealsAreWrittenShort passes lists to choose items.
    ASSERT_EQ(ecriture_state(dir_.c_str(), "S.CFG", nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), 0);
    // Every item is overwritten before the reading, so one missing from the file would keep its 9
    // and show in the comparison.
    for (int n = 0; n < nbt_bstate; ++n) bstate[n] = 9;
    for (int n = 0; n < nbt_istate; ++n) istate[n] = 9;
    for (int n = 0; n < nbt_rstate; ++n) rstate[n] = 9;
    for (int n = 0; n < nbt_sstate; ++n) strcpy(sstate[n], "9");
    ASSERT_EQ(lit(), 0);
    EXPECT_TRUE(etat() == avant);

    const std::string t = contenu();
    // One character more than the header is compared, to check the empty line that follows it.
    EXPECT_EQ(t.substr(0, strlen(ENTETE) + 1), std::string(ENTETE) + "\n");
    EXPECT_NE(t.find("\n# -- Sstate --\n   |SSTATE|0|"), std::string::npos);
    EXPECT_NE(t.find("\n\n# -- Rstate --\n   |RSTATE|0|"), std::string::npos);
}

// Reals are rounded to ten decimals and lose their trailing zeros, and the point too when nothing
// follows it: 1000.0 becomes 1000. 4e-11 rounds to 0, and -4e-11 gives 0 without a minus sign.
TEST_F(StateFiles, RealsAreWrittenShort)
{
    const struct {
        double valeur;
        const char* texte;
    } cases[] = {{0.5, "0.5"}, {1000.0, "1000"}, {1e-8, "0.00000001"}, {4e-11, "0"},
                 {-4e-11, "0"}, {-2.25, "-2.25"}, {1.0 / 3, "0.3333333333"}};
    for (const auto& c : cases) {
        rstate[RS_ZONE_YMIN] = c.valeur;
        // Item 7 is RS_ZONE_YMIN and goes in the third list, the one for reals. The empty list
        // still has one element because C++ has no arrays of length zero; its count of 0 is what
        // matters.
        int liste[] = {7}, vide[] = {0};
        ASSERT_EQ(ecriture_state(dir_.c_str(), "S.CFG", vide, 0, vide, 0, liste, 1, vide, 0), 0);
        // The closing bar and line end are part of the searched text, so extra digits such as 0.50
        // for 0.5 would not match.
        EXPECT_NE(contenu().find(std::string("   |RSTATE|7|") + c.texte + "|\n"), std::string::npos)
            << c.texte << "\n" << contenu();
    }
}

TEST_F(StateFiles, LineGrammar)
{
    // Each row starts from flag 12 at 0 and integer 40 at 5, so an expected 5 means the line was
    // passed over. A value that is no number is not passed over: abc stores 0. Of two lines for
    // one item the last wins. A negative flag loses its sign, so -1 is stored as 1.
    const struct {
        const char* lignes;
        int b12, i40;
        const char* sortie;
    } cases[] = {
        {"   |BSTATE|12|-1|\n", 1, 5, ""},
        {"\t|ISTATE|40|77|  \t\n", 0, 77, ""},
        {"|ISTATE|40|\n", 0, 5, ""},
        {"   |XSTATE|40|77|\n", 0, 5, "--> |XSTATE !!!\n"},
        {"|ISTATE|40|1|\n|ISTATE|40|2|\n", 0, 2, ""},
        {"|ISTATE|40|abc|\n", 0, 0, ""},
        {"# |ISTATE|40|1|\n", 0, 5, ""},
        // Past an int: held at its bounds.
        {"|BSTATE|12|2147483648|\n", 2147483647, 5, ""},
        {"|BSTATE|12|-2147483648|\n", 2147483647, 5, ""},
        {"|ISTATE|40|2147483647|\n", 0, 2147483647, ""},
        {"|ISTATE|40|2147483648|\n", 0, 2147483647, ""},
        {"|ISTATE|40|-2147483648|\n", 0, -2147483647 - 1, ""},
        {"|ISTATE|40|-99999999999999999999|\n", 0, -2147483647 - 1, ""},
    };
    for (const auto& c : cases) {
        // Reset for each row, since an ignored line leaves behind what the row before it stored.
        bstate[BS_COLILL] = 0;
        istate[IS_PAGE_DOCUMENT] = 5;
        fichier(std::string(ENTETE) + c.lignes);
        testing::internal::CaptureStdout();
        EXPECT_EQ(lit(), 0);
        // Also checks silence: of these rows only the unknown block name prints something, the
        // malformed lines do not.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.sortie) << c.lignes;
        EXPECT_EQ(bstate[BS_COLILL], c.b12) << c.lignes;
        EXPECT_EQ(istate[IS_PAGE_DOCUMENT], c.i40) << c.lignes;
    }
}

TEST_F(StateFiles, OnlyLinesAfterTheExactHeaderCount)
{
    istate[IS_PAGE_DOCUMENT] = 5;
    // The middle line differs from the header only in its blanks, so neither the item before it
    // nor the one after it is read.
    fichier("|ISTATE|40|1|\n#  Fichier de type config : Ne pas modifier cette Ligne\n|ISTATE|40|2|\n");
    EXPECT_EQ(lit(), 0);
    EXPECT_EQ(istate[IS_PAGE_DOCUMENT], 5);
    // The true header need not be the first line; reading starts from wherever it stands.
    fichier(std::string("|ISTATE|40|1|\n") + ENTETE + "|ISTATE|40|3|\n");
    EXPECT_EQ(lit(), 0);
    EXPECT_EQ(istate[IS_PAGE_DOCUMENT], 3);
}

TEST_F(StateFiles, ItemsOutsideTheirBlockChangeNothing)
{
    const Etat avant = etat();
    // Covers indexes too high, negative, too large for an int, and empty. An empty index must not
    // be taken as item 0.
    const char* lignes[] = {"|BSTATE|569|1|", "|ISTATE|353|1|", "|ISTATE|100000000|1|",
                            "|RSTATE|-1|1|", "|SSTATE|116|x|", "|SSTATE|99999999999|x|",
                            "|ISTATE||1|"};
    for (const char* l : lignes) {
        fichier(std::string(ENTETE) + l + "\n");
        testing::internal::CaptureStdout();
        // A bad index is reported on the output but is not a failure: the call still returns 0.
        EXPECT_EQ(lit(), 0);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("out of range"), std::string::npos) << l;
        EXPECT_EQ(lecture_adresses_general(0, dir_.c_str(), "S.CFG"), 0);
        // The whole state is compared, because a wrong index could write into some other item.
        EXPECT_TRUE(etat() == avant) << l;
    }
    const std::string hors_bloc = std::string(ENTETE) + "|SSTATE|140|x|\n";
    fichier(hors_bloc);
    testing::internal::CaptureStdout();
    lit();
    testing::internal::GetCapturedStdout();
    // Entry 140 lies past the items etat copies, so the comparison above would miss a write to it.
    EXPECT_STRNE(sstate[140], "x");
}

TEST_F(StateFiles, MissingFileChangesNothing)
{
    const Etat avant = etat();
    EXPECT_EQ(lecture_state_general(0, dir_.c_str(), "NONE.CFG"), 1);
    EXPECT_EQ(lecture_adresses_general(0, dir_.c_str(), "NONE.CFG"), 1);
    EXPECT_TRUE(etat() == avant);
}

// On Linux /dev/full opens normally and refuses the data, often only when the buffer is flushed,
// so checking the open alone is not enough. The second call covers a directory that does not
// exist, where the open itself fails.
TEST_F(StateFiles, AFailedWriteIsReported)
{
    EXPECT_EQ(ecriture_state("/dev", "full", nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), 1);
    EXPECT_EQ(ecriture_state((dir_ / "none").c_str(), "S.CFG", nullptr, 0, nullptr, 0, nullptr, 0,
                             nullptr, 0), 1);
}

// Here a null list with a zero count selects nothing, unlike in ecriture_state, where it stands
// for everything: integer 40 is in the file but keeps its 5.
TEST_F(StateFiles, PartialReadTakesOnlyListedItems)
{
    strcpy(sstate[95], "old95");
    strcpy(sstate[11], "old11");
    istate[IS_PAGE_DOCUMENT] = 5;
    fichier(std::string(ENTETE) + "|SSTATE|95|new95|\n|SSTATE|11|new11|\n|ISTATE|40|1|\n");
    int textes[] = {95};
    EXPECT_EQ(lecture_state_partiel(0, dir_.c_str(), "S.CFG", nullptr, 0, nullptr, 0, nullptr, 0,
                                    textes, 1), 0);
    EXPECT_STREQ(sstate[95], "new95");
    EXPECT_STREQ(sstate[11], "old11");
    EXPECT_EQ(istate[IS_PAGE_DOCUMENT], 5);
}

TEST_F(StateFiles, AppliedValuesGoThroughTheHandler)
{
    // Directories belong to the configuration: a loaded state file leaves them as they are.
    fs::create_directories(dir_ / "mat");
    strcpy(sstate[49], "old49");
    strcpy(sstate[11], "old11");
    // The directory given for item 49 exists, so its keeping old49 comes from the rule on
    // directories and not from a failed check of the path.
    fichier(std::string(ENTETE) + "|SSTATE|49|" + (dir_ / "mat").string() + "|\n" +
            "|SSTATE|11|NEW.ASC|\n|ISTATE|40|8|\n|ISTATE|41|8|\n|BSTATE|12|-1|\n");
    istate[IS_PAGE_DOCUMENT] = 3;
    EXPECT_EQ(lecture_maj_state(dir_.c_str(), "S.CFG"), 0);
    EXPECT_STREQ(sstate[49], "old49");
    EXPECT_STREQ(sstate[11], "NEW.ASC");
    // Integer 40 is never changed through the handler; 41 is stored.
    EXPECT_EQ(istate[IS_PAGE_DOCUMENT], 3);
    EXPECT_EQ(istate[IS_MODE_XYZ], 8);
    // The sign is dropped on this path as well: -1 in the file is stored as 1.
    EXPECT_EQ(bstate[BS_COLILL], 1);
}

TEST_F(StateFiles, DirectoryCheck)
{
    fs::create_directories(dir_ / "env");
    strcpy(sstate[1], dir_.c_str());
    // Copied into a string at once, because the setenv calls below may invalidate the pointer
    // getenv returned.
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("ZZMAT", (dir_ / "env").c_str(), 1);
    struct Cas {
        int item;
        std::string texte, attendu;
    };
    // The replacements are tried in order: the item's own variable, the work directory, then home.
    // Item 49 has ZZMAT set and takes it, 51 falls to the work directory, and item 1, being the
    // work directory itself, goes on to home.
    const Cas cases[] = {
        {49, "/no/such", (dir_ / "env").string()},   // its variable wins
        {51, "/no/such", dir_.string()},             // the work directory
        {1, "/no/such", home},                       // the work directory itself: home
        {11, "/no/such", "/no/such"},                // not a directory item
        {51, "", ""},                                // empty passes the directory test
    };
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        char t[LONG_SSTATE];
        // The check rewrites the text in place, so it needs a full-size buffer that it can change.
        strcpy(t, c.texte.c_str());
        // Returns 0 whether the text was kept or replaced; only the text tells which.
        EXPECT_EQ(verifie_init_adresses(t, c.item), 0);
        EXPECT_EQ(t, c.attendu) << c.item;
    }
    // Neither the work directory nor home: empty, never a shared directory.
    strcpy(sstate[1], "/no/work");
    setenv("HOME", "/no/home", 1);
    char t[LONG_SSTATE] = "/no/such";
    // With both the work directory and home missing there is nothing left to fall back on, and the
    // text is emptied.
    verifie_init_adresses(t, 52);
    EXPECT_STREQ(t, "");
    setenv("HOME", home.c_str(), 1);
    unsetenv("ZZMAT");
    testing::internal::GetCapturedStdout();
    char variable[32];
    // The result says whether the item is a directory, and the buffer receives its variable's
    // name, here with a trailing blank. Item 9 is a directory without a variable, so an empty name
    // does not mean "not a directory".
    EXPECT_EQ(sstate_est_adresse(22, variable), 1);
    EXPECT_STREQ(variable, "ZZMAC ");
    EXPECT_EQ(sstate_est_adresse(9, variable), 1);
    EXPECT_STREQ(variable, "");
    EXPECT_EQ(sstate_est_adresse(8, variable), 0);
}

// This reader needs no header, as it expects the directories at the top of the file. Item 3 names
// an existing directory but stands behind lines of another kind, so it is never reached.
TEST_F(StateFiles, DirectoryReadStopsAtTheFirstOtherKind)
{
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    strcpy(sstate[2], "keep2");
    strcpy(sstate[11], "keep11");
    strcpy(sstate[3], "keep3");
    fichier("# no header needed\n|SSTATE|2|" + (dir_ / "a").string() + "|\n|SSTATE|11|x|\n|ISTATE|40|1|\n" +
            "|SSTATE|3|" + (dir_ / "b").string() + "|\n");
    EXPECT_EQ(lecture_adresses_general(0, dir_.c_str(), "S.CFG"), 0);
    EXPECT_EQ(sstate[2], (dir_ / "a").string());
    EXPECT_STREQ(sstate[11], "keep11");
    EXPECT_STREQ(sstate[3], "keep3");
}

TEST_F(StateFiles, StartValues)
{
    // The bare directory names are looked for from the current directory: an empty one.
    const fs::path ici = fs::current_path();
    // The current directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    fs::current_path(dir_);
    strcpy(sstate[1], dir_.c_str());
    testing::internal::CaptureStdout();
    // The mode is passed by address and ends up in IS_MODE_METIER; the second call below repeats
    // this with 0, to show that 2 is not a fixed value.
    int genre = 2;
    ASSERT_EQ(initialise_etats(&genre, dir_.c_str()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(istate[IS_MODE_METIER], 2);
    EXPECT_EQ(istate[IS_VERSION_MAJEURE], 4);
    EXPECT_EQ(istate[IS_VERSION_MINEURE], 2);
    EXPECT_EQ(istate[IS_ELEMENT_SUITE], MAXELT_gen);
    EXPECT_EQ(istate[IS_ELEMENT_MEMO_8], MAXELT_gen);
    EXPECT_EQ(istate[IS_COPIE_21_JEU1], 1);
    EXPECT_EQ(istate[IS_FENETRE_FEUILLE], -1);
    EXPECT_STRNE(sstate[8], "");
    EXPECT_STREQ(sstate[0], "04-02-97");
    for (int n : {24, 27, 33, 38, 100, 277})
        EXPECT_EQ(rstate[n], 5.0) << n;
    EXPECT_EQ(rstate[RS_DECALAGE_ATTACHE_COTE], 2.5);
    EXPECT_EQ(rstate[RS_POURCENT_POINT], 100.0 / 3);
    int uns = 0;
    // Item 0 is left out of the count.
    for (int n = 1; n < nbt_bstate; ++n)
        uns += bstate[n] == 1;
    // The total catches a start value that was changed, but not two that were swapped; the named
    // flags below cover some of those cases.
    EXPECT_EQ(uns, 212);
    // With flags of 0 or 1, a sum of 3 means that all three are on; the next line uses a sum of 0
    // in the same way for off.
    EXPECT_EQ(bstate[BS_HORAIRE] + bstate[BS_COULEUR_FIN_FONCTION] + bstate[BS_POINT_A_POINT_RELATIF], 3);
    EXPECT_EQ(bstate[BS_GRILLE] + bstate[BS_VISUEXT] + bstate[BS_LIBRE_567], 0);
    for (int p = 0; p < NB_BDD; ++p)
        EXPECT_EQ(tolc_bdd_uni_gen[p], 0.0001);
    for (int f = 0; f < NB_FENETRES_STATE; ++f) {
        // The length is given explicitly because a mask is a block of characters and need not end
        // with a null.
        EXPECT_EQ(std::string(cv[f], LONG_MASQUE_STATE), std::string(LONG_MASQUE_STATE, '1'));
        EXPECT_EQ(std::string(fp[f], LONG_MASQUE_PLAN_STATE), std::string(LONG_MASQUE_PLAN_STATE, '1'));
        EXPECT_EQ(nv[f], -1);
        EXPECT_EQ(ma[f][4], 1.0);
        EXPECT_EQ(memozi[f][0], 1);
    }
    // The directory slots name existing directories, or the work directory in their place.
    EXPECT_EQ(std::string(sstate[2]), dir_.string());
    EXPECT_STREQ(sstate[11], "TEST.ASC");
    genre = 0;
    testing::internal::CaptureStdout();
    initialise_etats(&genre, dir_.c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(istate[IS_MODE_METIER], 0);
    fs::current_path(ici);
}

// The line after AREA ZORSYS gives the directory for item 2: its first word is kept, the alias is
// dropped and a slash is added. The TOOL area leaves items 3 and 17 alone.
TEST_F(StateFiles, MainDirectoriesFromTheTable)
{
    fs::create_directories(dir_ / "d1");
    fs::create_directories(dir_ / "d2");
    strcpy(sstate[2], "keep2");
    strcpy(sstate[3], "keep3");
    strcpy(sstate[17], "keep17");
    std::ofstream(dir_ / "VEKDIR.DAT") << "STATUS FILE ON\nSTATUS INPUT OFF\nAREA ZORSYS\n"
                                       << (dir_ / "d1").string() << " alias D1\nAREA TOOL\n"
                                       << (dir_ / "d2").string() << "\n";
    EXPECT_EQ(initialise_vekdir(), 0);
    EXPECT_EQ(std::string(sstate[2]), (dir_ / "d1").string() + "/");
    EXPECT_STREQ(sstate[3], "keep3");
    EXPECT_STREQ(sstate[17], "keep17");
    std::ofstream(dir_ / "VEKDIR.DAT") << "STATUS FILE OFF\nSTATUS INPUT OFF\nAREA ZORSYS\n/x\n";
    strcpy(sstate[2], "keep2");
    // With STATUS FILE OFF the table changes nothing, and the call still returns 0.
    EXPECT_EQ(initialise_vekdir(), 0);
    EXPECT_STREQ(sstate[2], "keep2");
}

}  // namespace

namespace {

// Runs without the fixture, so it allocates the state itself when no earlier test has done so.
TEST(DataFileDirectories, ByCommonType)
{
    if (!bstate) {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
    }
    // Each slot's text holds its own number, so the result shows directly which slot was chosen.
    for (int slot : {2, 3, 4, 7, 12, 17, 21})
        snprintf(sstate[slot], LONG_SSTATE, "/dir%d", slot);
    // The variant matters for type 301, which moves from slot 2 to slot 12. Types 303 and 0 have
    // no directory and give an empty text, with the same return value of 0.
    const struct {
        int type, variante;
        const char* attendu;
    } cases[] = {{1, 0, "/dir17"}, {502, 0, "/dir17"}, {40, 0, "/dir4"}, {540, 0, "/dir4"},
                 {301, 0, "/dir2"}, {301, 1, "/dir12"}, {302, 0, "/dir7"}, {305, 0, "/dir12"},
                 {308, 0, "/dir21"}, {400, 0, "/dir3"}, {303, 0, ""}, {0, 0, ""}};
    for (const auto& c : cases) {
        // Starts non-empty, so that an expected empty text proves the call wrote it.
        char rep[LONG_SSTATE] = "x";
        EXPECT_EQ(get_adresse_fic(c.type, c.variante, rep), 0);
        EXPECT_STREQ(rep, c.attendu) << c.type;
    }
}

}  // namespace
