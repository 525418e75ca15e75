// Piece files saved and read back through the header record, the annex names they carry, the
// list of files read, the undo pair and failed reads and saves, on real files in a private work
// directory. The whole database is compared through its own binary save.
#include "kit_frame.h"
#include "zvacis.h"
#include "ba_dem.h"
#include "ba_dra.h"
#include "ba_cou.h"
#include "ba_dmo.h"
#include "ba_ini.h"
#include "ba_mat.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "ba_plt.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "ba_vue.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_loc.h"
#include "bd_tra.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each test an open database in a private directory, with fresh states and no windows. Tests
// add elements with ajoute, save or read them through the piece functions, then compare: types
// gives the elements in order, octets the whole database as bytes, textes_entete the texts stored
// in a saved file's header. The states live outside the database, so a test that wants both fresh
// must close the database and call ouvre_piece again.
class Pieces : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        // The forced failures are cleared before anything is opened, so a failure armed by one
        // test cannot reach the next.
        unsetenv("ZV_ECHEC");
        kit_test_fail_call("", 0);
        ASSERT_EQ(ouvre_acis(), 0);
        // ouvre_piece runs alloue_init again, so the tables of the earlier initialisation are
        // given back first.
        desalloue_init();
        ouvre_piece();
        init_undo();
    }
    // A fresh database and state, as start-up leaves them, without windows.
    void ouvre_piece()
    {
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        // The start-up messages are captured and dropped. The capture must end before a test
        // starts its own, as googletest allows one at a time.
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        // Set after initialise_etats, which fills the states and could otherwise replace these
        // values.
        strcpy(sstate[1], dir_.c_str());
        istate[IS_NB_FENETRES] = 0;
        // A layout without standard views: a new piece holds only what the tests add.
        istate[IS_DISPOSITION_VUES] = 0;
    }
    void TearDown() override
    {
        unsetenv("ZV_ECHEC");
        desalloue_init();
        // The tables that live in the allocator that closes go first, as at exit.
        desalloue_equivalences_plotter();
        desalloue_couches();
        desalloue_materiau();
        desalloue_ouvertures();
        desalloue_bdd_dra();
        desalloue_typevue();
        ferme_desalloue_bdd();
        // The allocator was closed with the database. It is reopened at its default sizes and the
        // tables are rebuilt, so the base class ends on an initialised program.
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    // Adds elements of the given types past the standard views.
    static void ajoute(std::initializer_list<int> types)
    {
        for (int t : types) {
            int n = aj_bdd_elt();
            e_type(t, n);
        }
    }
    // A deleted element below the end of the database counts as -1, so two lists are equal only
    // when their holes match as well as their types.
    static std::vector<int> types()
    {
        std::vector<int> t;
        for (int n = 0; !fin_elt(n); ++n)
            t.push_back(valid_elt(n) ? l_type(n) : -1);
        return t;
    }
    // The database's own save, as bytes.
    std::vector<char> octets()
    {
        // An empty header structure goes into this save, so no piece or annex name handed over by
        // the helper can make two results differ.
        GLOBALE vide{};
        alloue_stucture_globale(0, &vide);
        EXPECT_EQ(ecrit_bdd_bin(dir_.c_str(), "ETAT.BIN", &vide), 0);
        desalloue_stucture_globale(&vide);
        std::ifstream in(dir_ / "ETAT.BIN", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The header comes back as a GLOBALE held inside the first block of another. Its table 1 is a
    // run of 80-byte texts: text 2, the first annex name, starts at byte 160. The texts are copied
    // into strings before the structure is released. A failed read gives an empty list, which the
    // caller's size check catches.
    std::vector<std::string> textes_entete(const char* nom)
    {
        GLOBALE e{};
        int version = 0;
        std::vector<std::string> t;
        if (lire_bdd_bin(2, dir_.c_str(), nom, 0, &version, &e) != 0)
            return t;
        GLOBALE* g = reinterpret_cast<GLOBALE*>(e.chp[0]);
        for (int i = 0; i < g->nbe[1]; ++i)
            t.emplace_back(g->chp[1] + 80 * i);
        desalloue_stucture_globale(&e);
        return t;
    }
};

// A final ".ZOR" and the blanks around the name are removed, but ".ZOR" alone stays whole, as does
// a name without the dot. A name holding that of a save file, even inside a longer one such as
// "XSAUV_ELT.ZOR", gives 0 and an empty base.
TEST(PieceNames, BaseNames)
{
    const struct {
        const char* nom;
        int resultat;
        const char* base;
    } cases[] = {{"PART.ZOR", 1, "PART"}, {" PART.ZOR ", 1, "PART"}, {"A.ZO", 1, "A.ZO"},
                 {".ZOR", 1, ".ZOR"}, {"PARTZOR", 1, "PARTZOR"}, {"SAUV_BDD", 0, ""},
                 {"XSAUV_ELT.ZOR", 0, ""}, {"", 0, ""}, {"    ", 0, ""}};
    for (const auto& c : cases) {
        // Starts as "x" so that an empty result proves the function wrote it.
        char base[256] = "x";
        EXPECT_EQ(determine_entete_nom(base, c.nom), c.resultat) << c.nom;
        EXPECT_STREQ(base, c.base) << c.nom;
    }
}

TEST_F(Pieces, OnlyTheStandardViewsIsNothingToSave)
{
    EXPECT_EQ(existe_elts_autres_que_vue(), 0);
    EXPECT_EQ(utilite_sauvegarde(), 0);
    EXPECT_EQ(save_bdd_elt(0, 0), 0);
    EXPECT_FALSE(fs::exists(dir_ / "SAUV_BDD"));
    ajoute({1});
    EXPECT_EQ(existe_elts_autres_que_vue(), 1);
    bstate[BS_PIECE_MODIFIEE] = 1;
    EXPECT_EQ(utilite_sauvegarde(), 1);
    // The piece still counts as modified here; with this flag set and no current file name, the
    // answer goes back to 0.
    bstate[BS_SAUVE_FIN_TRAVAIL] = 1;
    sstate[10][0] = 0;
    EXPECT_EQ(utilite_sauvegarde(), 0);
}

TEST_F(Pieces, SavedPieceReadsBackWhole)
{
    ajoute({1, 2, 5, 6, 2});
    const std::vector<int> avant = types();
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "part.zor", "PART.SAT", ""), 1);
    // Taken after the save, so anything the save itself changes in the database is part of the
    // reference.
    const std::vector<char> sauve = octets();
    // The view types and plane occupations go before the allocator that holds them.
    desalloue_typevue();
    ferme_desalloue_bdd();
    ouvre_piece();
    char lu[256];
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "part.zor", "PART.SAT", lu), 1);
    EXPECT_EQ(types(), avant);
    EXPECT_EQ(octets(), sauve);
    // The name was given in small letters; the caller's buffer, the current name and the list of
    // files read all hold it in capitals.
    EXPECT_STREQ(lu, "PART.ZOR");
    EXPECT_STREQ(sstate[10], "PART.ZOR");
    EXPECT_EQ(istate[IS_NB_PIECES_LUES], 1);
    EXPECT_STREQ(cstate[0], "PART.ZOR");
    EXPECT_EQ(rstate[RS_TOLERANCE], tolc_bdd_uni_gen[indpiece_bdd]);
}

TEST_F(Pieces, AnnexNamesFollowTheFileName)
{
    ajoute({1});
    const struct {
        const char* nom;
        std::vector<std::string> annexes;
    } cases[] = {
        {"PART.ZOR", {"PART.MAT", "PART.LAY", "PART.COL", "PART.INI", "PART.EQU", "PART.TTU",
                      "PART.CPO", "PART.CAM"}},
        {"SAUV_BDD", {"", "", "", "", "", "", "", ""}},
        {"DEFAULT.ZOR", {"", "", "", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), c.nom, "S.SAT", ""), 1) << c.nom;
        const std::vector<std::string> t = textes_entete(c.nom);
        ASSERT_EQ(t.size(), 13u) << c.nom;
        // Texts 2 to 9 are the eight annex names, in the order of the table above. A save file or
        // the default piece carries eight empty ones.
        EXPECT_EQ(std::vector<std::string>(t.begin() + 2, t.begin() + 10), c.annexes) << c.nom;
        EXPECT_EQ(t[1], "04-02-97");
        EXPECT_EQ(t[10] + t[11] + t[12], "");
    }
    // The palette is written next to the piece under its annex name.
    EXPECT_TRUE(fs::exists(fs::path(sstate[52]) / "PART.COL")) << sstate[52];
}

// A piece saved into a folder of its own, away from the annex directories and the current folder:
// its annex files lie beside it and nowhere else, and opening it applies them from there.
TEST_F(Pieces, AnnexFilesGoBesideThePiece)
{
    const fs::path pieces = dir_ / "pieces", annexes = dir_ / "annexes", courant = dir_ / "ailleurs";
    for (const fs::path& d : {pieces, annexes, courant}) fs::create_directories(d);
    // The annex directories all point to one empty folder, so a file written through any of these
    // states would show there.
    for (int slot : {3, 49, 51, 52, 93}) snprintf(sstate[slot], LONG_SSTATE, "%s/", annexes.c_str());
    const fs::path avant = fs::current_path();
    fs::current_path(courant);
    ajoute({1, 2});
    const bool ecrit = ecrit_bdd_elt((pieces.string() + "/").c_str(), "PART.ZOR", "PART.SAT", "") == 1;
    // The current folder is put back before the assertion: a failed ASSERT leaves the test at
    // once, and the later tests would run from the wrong place.
    fs::current_path(avant);
    ASSERT_TRUE(ecrit);
    // No layer table here: the layer file has nothing to hold.
    for (const char* nom : {"PART.ZOR", "PART.MAT", "PART.COL", "PART.INI", "PART.EQU"})
        EXPECT_TRUE(fs::exists(pieces / nom)) << nom;
    EXPECT_TRUE(fs::is_empty(annexes));
    EXPECT_TRUE(fs::is_empty(courant));

    // Opened again, each annex is taken from beside the piece and becomes the current one.
    for (int slot : {75, 77, 94}) sstate[slot][0] = 0;
    desalloue_typevue();
    ferme_desalloue_bdd();
    ouvre_piece();
    // ouvre_piece has initialised the states again, so the annex directories must be redirected a
    // second time.
    for (int slot : {3, 49, 51, 52, 93}) snprintf(sstate[slot], LONG_SSTATE, "%s/", annexes.c_str());
    char lu[256];
    ASSERT_EQ(lire_bdd_elt((pieces.string() + "/").c_str(), "PART.ZOR", "PART.SAT", lu), 1);
    // These three names were emptied before the read, so what they hold now was set by the
    // reopening.
    EXPECT_STREQ(sstate[75], "PART.MAT");
    EXPECT_STREQ(sstate[77], "PART.COL");
    EXPECT_STREQ(sstate[94], "PART.EQU");
    EXPECT_TRUE(fs::is_empty(annexes));
}

TEST_F(Pieces, TheListOfFilesReadKeepsTheLastTen)
{
    ajoute({1});
    // Eleven names go through a list of ten: P1 drops out, P2 moves to place 0 and P11 takes place
    // 9. Closing and reopening the database leaves the states alone, so the list grows from one
    // turn to the next.
    for (int k = 1; k <= 11; ++k) {
        const std::string nom = "P" + std::to_string(k) + ".ZOR";
        ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), nom.c_str(), "S.SAT", ""), 1);
        // Each file is read into an empty piece.
        ferme_bdd();
        ASSERT_EQ(ouvre_bdd(), 0);
        char lu[256];
        ASSERT_EQ(lire_bdd_elt(dir_.c_str(), nom.c_str(), "S.SAT", lu), 1);
    }
    EXPECT_EQ(istate[IS_NB_PIECES_LUES], 10);
    EXPECT_STREQ(cstate[0], "P2.ZOR");
    EXPECT_STREQ(cstate[9], "P11.ZOR");
    // The save files clear the current name, the undo pair keeps it; both are listed.
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "SAUV_BDD", "SAUV_ACI", ""), 1);
    ferme_bdd();
    ASSERT_EQ(ouvre_bdd(), 0);
    char lu[256];
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "SAUV_BDD", "SAUV_ACI", lu), 1);
    EXPECT_STREQ(sstate[10], "");
    EXPECT_STREQ(cstate[9], "SAUV_BDD");
}

TEST_F(Pieces, AFailedReadChangesNothing)
{
    ajoute({1, 2});
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "GOOD.ZOR", "S.SAT", ""), 1);
    std::vector<char> bon;
    {
        std::ifstream in(dir_ / "GOOD.ZOR", std::ios::binary);
        bon.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Half of a good file. The temporary stream closes at the end of the statement, so the bytes
    // are on disk before the read.
    std::ofstream(dir_ / "CUT.ZOR", std::ios::binary).write(bon.data(), bon.size() / 2);
    // The piece in memory now differs from the saved one in both its elements and its name, so a
    // read that replaced even part of it would show.
    ajoute({5});
    strcpy(sstate[10], "KEEP.ZOR");
    const std::vector<char> avant = octets();
    char lu[256];
    testing::internal::CaptureStdout();
    EXPECT_EQ(lire_bdd_elt(dir_.c_str(), "CUT.ZOR", "S.SAT", lu), 0);
    EXPECT_EQ(lire_bdd_elt(dir_.c_str(), "NONE.ZOR", "S.SAT", lu), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(octets(), avant);
    EXPECT_STREQ(sstate[10], "KEEP.ZOR");
}

TEST_F(Pieces, ASaveWhoseSolidsFailedIsAFailure)
{
    ajoute({1});
    // Makes the solid modeller's save call fail while the rest of the save can go on; the result
    // must then be 0, not the 1 of a complete save.
    kit_test_fail_call("api_save_entity_list", 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ecrit_bdd_elt(dir_.c_str(), "PART.ZOR", "PART.SAT", ""), 0);
    testing::internal::GetCapturedStdout();
}

TEST_F(Pieces, UndoPairRestoresThePieceAndGoes)
{
    ajoute({1, 2});
    strcpy(sstate[10], "CURRENT.ZOR");
    const std::vector<char> sauve = octets();
    ASSERT_EQ(sauv_bdd_dmoins(0, 0), 1);
    // The pair is written first and recorded after. The first argument is the command that can be
    // undone, the second its undo code.
    prep_dmoins(500, 198, 0, 0);
    EXPECT_TRUE(fs::exists(dir_ / "SAUV_ELT"));
    // Three elements added after the undo save; the bytes match again only if all three go.
    ajoute({5, 6, 6});
    EXPECT_EQ(relit_bdd_dmoins(199, 0), 0);
    EXPECT_EQ(octets(), sauve);
    EXPECT_STREQ(sstate[10], "CURRENT.ZOR");
    EXPECT_FALSE(fs::exists(dir_ / "SAUV_ELT"));
    EXPECT_FALSE(fs::exists(dir_ / "SAUV_GRD"));
}

TEST_F(Pieces, AnUnreadableUndoPairKeepsThePieceAndThePair)
{
    ajoute({1, 2});
    ASSERT_EQ(sauv_bdd_dmoins(0, 0), 1);
    std::vector<char> paire;
    {
        std::ifstream in(dir_ / "SAUV_ELT", std::ios::binary);
        paire.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(dir_ / "SAUV_ELT", std::ios::binary).write(paire.data(), paire.size() / 2);
    ajoute({5});
    strcpy(sstate[10], "CURRENT.ZOR");
    const std::vector<char> avant = octets();
    testing::internal::CaptureStdout();
    // The result is 0 here just as after a successful undo, so it tells nothing about failure; the
    // bytes, the name and the remaining file do.
    EXPECT_EQ(relit_bdd_dmoins(199, 0), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(octets(), avant);
    EXPECT_STREQ(sstate[10], "CURRENT.ZOR");
    EXPECT_TRUE(fs::exists(dir_ / "SAUV_ELT"));
    fs::remove(dir_ / "SAUV_ELT");
    // With one file of the pair gone, the undo again leaves the piece as it is.
    EXPECT_EQ(relit_bdd_dmoins(199, 0), 0);
    EXPECT_EQ(octets(), avant);
}

TEST_F(Pieces, AFailedUndoSaveIsNotRecorded)
{
    // An empty piece gives no undo save, even with no failure armed.
    EXPECT_EQ(sauv_bdd_dmoins(0, 0), 0);
    ajoute({1});
    kit_test_fail_call("api_save_entity_list", 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(sauv_bdd_dmoins(0, 0), 0);
    testing::internal::GetCapturedStdout();
}

TEST_F(Pieces, UndoRecord)
{
    EXPECT_EQ(traite_dmoins(36, 0), 0);
    prep_dmoins(213, 0, 0, 0);
    // A second preparation replaces the first: 231 is kept, not 213. The third argument is the
    // window that fenetre_dmoins gives back.
    prep_dmoins(231, 0, 4, 17);
    EXPECT_EQ(bstate[BS_PIECE_MODIFIEE], 1);
    EXPECT_EQ(nofo_dapp, 231);
    EXPECT_EQ(fenetre_dmoins(), 4);
    EXPECT_EQ(undo(), 0);
    // The undo code 0 runs nothing: the command that prepared it starts again.
    EXPECT_EQ(traite_dmoins(36, 0), 231);
    // Running the undo uses up the record, so its fields are back to zero.
    EXPECT_EQ(nofo_dapp + nofo_dmoins + f_dmoins + noel_dmoins + b_dmoins, 0);
}

TEST_F(Pieces, CancellingKeepsTheContinuationElementAcrossCompaction)
{
    ajoute({1, 2, 5});
    // Of the three new elements, the first is deleted and the last is the continuation. Closing
    // the hole moves the last down by one, hence suite - 1 below.
    const int premier = dernier_elt() - 2, suite = dernier_elt();
    sup_bdd_elt(premier);
    bstate[BS_SUITE] = 1;
    istate[IS_ELEMENT_SUITE] = suite;
    annule_dmoins();
    EXPECT_TRUE(valid_elt(istate[IS_ELEMENT_SUITE]));
    EXPECT_EQ(istate[IS_ELEMENT_SUITE], suite - 1);
    // A valid number could belong to another element; type 5 shows that it still names the same
    // one.
    EXPECT_EQ(l_type(istate[IS_ELEMENT_SUITE]), 5);
    // Without a continuation under way, cancelling drops the element number and stores MAXELT_gen
    // in its place.
    bstate[BS_SUITE] = 0;
    annule_dmoins();
    EXPECT_EQ(istate[IS_ELEMENT_SUITE], MAXELT_gen);
}

}  // namespace
