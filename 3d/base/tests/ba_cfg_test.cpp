// The configuration file, its buffer and handler, and the initialisation files, on real files in
// a private work directory.
#include "ba_cal.h"
#include "ba_cfg.h"
#include "ba_etf.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_loc.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh set of state arrays whose settings and initialisation directories lie
// inside its own work directory, so that saving and loading touch nothing else. The arrays are
// global, and a test changes them directly, then calls the code that reads or writes the files.
class Configuration : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        fs::create_directories(dir_ / "ini");
        unsetenv("ZZMAT");
        testing::internal::CaptureStdout();
        int genre = 0;
        // The state arrays are filled first: the two directories below are then written over what
        // this call left, and the tolerance passed to affecte_tolc is read from rstate. Its
        // standard output is captured to keep the test log short.
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        strcpy(sstate[1], dir_.c_str());
        strcpy(sstate[3], (dir_ / "ini").c_str());
        ASSERT_EQ(alloue_tampon_state_gfx(), 1);
        affecte_tolc(rstate[RS_TOLERANCE], 1e-8, 4 * atan(1.0), 999999999.9);
    }
    void TearDown() override
    {
        // The buffer allocated in SetUp is given back here, and ZZMAT is removed because the
        // environment belongs to the whole process and would reach the tests that follow.
        desalloue_tampon_state_gfx();
        unsetenv("ZZMAT");
        WorkDir::TearDown();
    }
    // Returns the file's bytes as they are. A file that cannot be opened gives an empty string, so
    // existence has to be checked separately where it matters.
    std::string lu(const fs::path& f)
    {
        std::ifstream in(f);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Configuration, ItemsAndTheirOrder)
{
    // The position is the item's rank in the list of its genre, and -1 means that the item is not
    // part of the configuration. Genre 2 stands for istate, 3 for rstate and 0 for sstate. The
    // same number may exist in several genres, so both values are needed to find an item.
    const struct {
        int item, genre, position;
    } cases[] = {{86, 1, 0},  {380, 1, 16}, {87, 2, -1}, {59, 2, 0},  {345, 2, 13},
                 {225, 3, 0}, {285, 3, 3},  {1, 0, 0},   {114, 0, 32}, {8, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(state_de_config(c.item, c.genre), c.position) << c.item;
    // Adding or removing a configuration item changes this total and may shift the positions
    // above.
    EXPECT_EQ(tampon_state_gfx.nb_bstate + tampon_state_gfx.nb_istate + tampon_state_gfx.nb_rstate +
                  tampon_state_gfx.nb_sstate, 68);
    // The two arrays run in parallel: entry 14 ties this variable name, whose trailing blank
    // counts in the comparison, to string item 22.
    EXPECT_STREQ(tampon_state_gfx.var_sys[14], "ZZMAC ");
    EXPECT_EQ(tampon_state_gfx.index_sstate[14], 22);
}

TEST_F(Configuration, SavingUnderAnotherNameRewritesTheDefault)
{
    istate[IS_NB_FENETRES_DEMARRAGE] = 3;
    ASSERT_EQ(ecrit_fichier_config_nom(dir_.c_str(), "MINE.CFG"), 0);
    const std::string mine = lu(dir_ / "MINE.CFG");
    EXPECT_EQ(lu(dir_ / "DEFAULT.CFG"), mine);
    // A saved line holds the array's name, the item number and the value. Item 12 is not a
    // configuration item, so no line may carry it.
    EXPECT_NE(mine.find("   |ISTATE|345|3|\n"), std::string::npos);
    EXPECT_EQ(mine.find("|ISTATE|12|"), std::string::npos);
    // Loading another file applies it and rewrites the default.
    istate[IS_NB_FENETRES_DEMARRAGE] = 5;
    ASSERT_EQ(ecrit_fichier_config_nom(dir_.c_str(), "OTHER.CFG"), 0);
    // Memory is set to 1 before loading so that the 5 can only have come from the file.
    istate[IS_NB_FENETRES_DEMARRAGE] = 1;
    ASSERT_EQ(lit_fichier_config_nom(dir_.c_str(), "OTHER.CFG", 1), 0);
    EXPECT_EQ(istate[IS_NB_FENETRES_DEMARRAGE], 5);
    EXPECT_NE(lu(dir_ / "DEFAULT.CFG").find("   |ISTATE|345|5|\n"), std::string::npos);
    // A file that does not exist is reported by 1, where a successful load gives 0.
    EXPECT_EQ(lit_fichier_config_nom(dir_.c_str(), "NONE.CFG", 1), 1);
}

TEST_F(Configuration, TheEnvironmentWinsOverTheFile)
{
    fs::create_directories(dir_ / "frommat");
    fs::create_directories(dir_ / "fileat");
    strcpy(sstate[49], (dir_ / "fileat").c_str());
    ASSERT_EQ(ecrit_fichier_config(), 0);
    setenv("ZZMAT", (dir_ / "frommat").c_str(), 1);
    // String 49 now holds neither directory, so finding frommat after init_config shows that the
    // value was taken from ZZMAT, although the file was saved while the string named fileat.
    strcpy(sstate[49], "x");
    EXPECT_EQ(init_config(), 0);
    EXPECT_EQ(std::string(sstate[49]), (dir_ / "frommat").string());
    // Only integer 345 in mode 3.
    istate[IS_NB_FENETRES_DEMARRAGE] = 9;
    istate[IS_DOUBLE_CLIC] = 77;
    ecrit_fichier_config();
    // Both integers are changed after the save, so each shows by itself whether the load touched
    // it: 345 returns to 9 and the other keeps its 1.
    istate[IS_NB_FENETRES_DEMARRAGE] = 1;
    istate[IS_DOUBLE_CLIC] = 1;
    lit_fichier_config_nom(sstate[1], "DEFAULT.CFG", 3);
    EXPECT_EQ(istate[IS_NB_FENETRES_DEMARRAGE], 9);
    EXPECT_EQ(istate[IS_DOUBLE_CLIC], 1);
}

TEST_F(Configuration, HandlerLimits)
{
    // Every row starts from 7 in istate and 2 in rstate, so an expected 7 or 2 means that the
    // value was refused and the old one kept. Item 242, for example, refuses 10 and takes 11. The
    // pris column is 1 even for a refused value, since it tells that the handler knows the item;
    // only item 12 gives 0.
    const struct {
        int genre, item, valeur;
        double reel;
        int pris;
        int attendu_i;
        double attendu_r;
    } cases[] = {
        {2, 345, 0, 0, 1, 7, 0},   {2, 345, 4, 0, 1, 4, 0},   {2, 236, -1, 0, 1, 7, 0},
        {2, 236, 0, 0, 1, 0, 0},   {2, 242, 10, 0, 1, 7, 0},  {2, 242, 11, 0, 1, 11, 0},
        {3, 226, 0, 0.0, 1, 0, 2}, {3, 226, 0, 3.5, 1, 0, 3.5}, {3, 225, 0, 1e-9, 1, 0, 2},
        {2, 12, 40, 0, 0, 7, 0},
    };
    for (const auto& c : cases) {
        istate[c.item] = 7;
        rstate[c.item] = 2;
        int resultat = -5;
        EXPECT_EQ(maj_state_config(c.genre, c.item, 0, c.valeur, c.reel, nullptr, 0, &resultat), c.pris)
            << c.item;
        // The handler leaves this output alone for all these items, and the later calls pass null
        // for it.
        EXPECT_EQ(resultat, -5);
        if (c.genre == 2)
            EXPECT_EQ(istate[c.item], c.attendu_i) << c.item << " " << c.valeur;
        else
            EXPECT_EQ(rstate[c.item], c.attendu_r) << c.item << " " << c.reel;
    }
    // The icon size choice computes the icon width and height.
    istate[IS_TAILLE_ICONES] = 1;
    // Choice 4 is stored and sets both dimensions to 32; choice 5 is then refused and the 4 stays.
    maj_state_config(2, 244, 0, 4, 0, nullptr, 0, nullptr);
    EXPECT_EQ(istate[IS_LARGEUR_ICONE], 32);
    EXPECT_EQ(istate[IS_HAUTEUR_ICONE], 32);
    maj_state_config(2, 244, 0, 5, 0, nullptr, 0, nullptr);
    EXPECT_EQ(istate[IS_TAILLE_ICONES], 4);
    // Loaded values are claimed and left as they are.
    istate[IS_NB_FENETRES_DEMARRAGE] = 7;
    EXPECT_EQ(maj_state_config(2, 345, 0, 3, 0, nullptr, 1, nullptr), 1);
    EXPECT_EQ(istate[IS_NB_FENETRES_DEMARRAGE], 7);
    // A typed directory that does not resolve is refused.
    char t[80] = "/no/such/directory";
    strcpy(sstate[61], "keep");
    testing::internal::CaptureStdout();
    maj_state_config(0, 61, 0, 0, 0, t, 0, nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(sstate[61], "keep");
    char u[80];
    // The path of the work directory must fit in the 80 characters of this buffer, terminator
    // included.
    strcpy(u, dir_.c_str());
    maj_state_config(0, 61, 0, 0, 0, u, 0, nullptr);
    EXPECT_EQ(std::string(sstate[61]), dir_.string());
}

TEST_F(Configuration, InitialisationFiles)
{
    // Two files are written with different values: MY.INI holds 42 and names no other file, while
    // the default one holds 43 and names MY.INI. Reading 42 back after memory was set to 1 shows
    // that the named file has the last word.
    istate[IS_LIBRE_100] = 42;
    strcpy(sstate[95], "");
    ASSERT_EQ(ecrit_init_nom(sstate[3], "MY.INI"), 0);
    istate[IS_LIBRE_100] = 43;
    strcpy(sstate[95], "MY.INI");
    ASSERT_EQ(ecrit_init(), 0);
    istate[IS_LIBRE_100] = 1;
    sstate[95][0] = 0;
    // DEFAULT.INI names MY.INI in the initialisation directory: its values are loaded.
    EXPECT_EQ(lecture_init_stocke(), 0);
    EXPECT_EQ(istate[IS_LIBRE_100], 42);
    // A named file that is missing loads no values.
    // (The name loaded last is what DEFAULT.INI records: write the file by hand.)
    strcpy(sstate[95], "GONE.INI");
    // The integer is still 42 when this file is written, yet it stays at 1 after the reading: when
    // the named file is missing, the values in DEFAULT.INI itself are not applied either, and the
    // call still returns 0.
    ASSERT_EQ(ecrit_init_nom(sstate[1], "DEFAULT.INI"), 0);
    istate[IS_LIBRE_100] = 1;
    EXPECT_EQ(lecture_init_stocke(), 0);
    EXPECT_EQ(istate[IS_LIBRE_100], 1);
    for (int item : {95, 75, 76, 77, 94})
        strcpy(sstate[item], "X");
    reinit_init_default(30035, 0);
    for (int item : {95, 75, 76, 77, 94})
        EXPECT_STREQ(sstate[item], "") << item;
    // The remembered names serve once: the first call puts A.INI back over B.INI, the second
    // returns 1 as well but has nothing left to restore, so C.INI stays.
    strcpy(sstate[95], "A.INI");
    ASSERT_EQ(memorise_noms_fichiers_ini(), 1);
    strcpy(sstate[95], "B.INI");
    EXPECT_EQ(reinjecte_noms_fichiers_ini(), 1);
    EXPECT_STREQ(sstate[95], "A.INI");
    strcpy(sstate[95], "C.INI");
    EXPECT_EQ(reinjecte_noms_fichiers_ini(), 1);
    EXPECT_STREQ(sstate[95], "C.INI");
}

// Each settings file is set aside alone when it cannot be read whole, and the installation's
// copy takes its place when the installation ships a whole one; the sound files beside them,
// however they end their lines or whatever 8-bit characters they hold, stay where they are.
TEST_F(Configuration, ASettingsFileThatCannotBeReadWholeIsSetAsideAlone)
{
    const std::string entete = "#  Fichier de type materiau      : Ne pas modifier cette Ligne \n";
    const fs::path inst = dir_ / "inst", vide = dir_ / "vide";
    fs::create_directories(inst);
    fs::create_directories(vide);
    const std::string col_livre = "#  Fichier de type palette :\nnombre de couleurs : 0\n";
    std::ofstream(inst / "DEFAULT.COL", std::ios::binary) << col_livre;
    // Shipped cut: not taken.
    std::ofstream(inst / "DEFAULT.TTU", std::ios::binary) << "#  Fichier de type texture :\nx";
    // These strings lead to an empty directory, so the only shipped copies to be found are those
    // in inst, named by strings 50 and 52.
    for (int item : {3, 49, 51, 93})
        strcpy(sstate[item], vide.c_str());
    strcpy(sstate[52], inst.c_str());
    strcpy(sstate[50], inst.c_str());
    // The damaged rows each break one rule: no end of line after the last record, an empty file,
    // null bytes, no heading line with the file's type, and a control character. A heading alone
    // is whole, and so are CR LF endings, tabs and bytes above 127. The contents are kept as
    // std::string because null bytes would end a C string early.
    const struct {
        const char* nom;
        std::string octets;
        bool entier;
        const char* apres;  // the file in place after the start, null: none
    } cas[] = {
        {"DEFAULT.MAT", entete + "# nbf =  1\nF | 1 | 1 | 1 | 3\n", true, nullptr},
        {"DEFAULT.LAY", "#  Fichier de type couche :\r\nG\xe9n\xe9ral\t|  1   |  1   |  1\r\n", true, nullptr},
        {"DEFAULT.EQU", entete, true, nullptr},
        {"DEFAULT.INI", entete + "# -- Bstate --\n   |BSTATE|126|1", false, nullptr},
        {"DEFAULT.COL", "", false, col_livre.c_str()},
        {"DEFAULT.TTU", entete + std::string(8, '\0') + "\n", false, nullptr},
        {"DEFAULT.CPO", "# nbf =  1\n", false, nullptr},
        {"DEFAULT.CAM", entete + "x\x1b\n", false, nullptr},
    };
    for (const auto& c : cas) std::ofstream(dir_ / c.nom, std::ios::binary) << c.octets;
    // Not one of the settings: left alone whatever it holds.
    std::ofstream(dir_ / "DEFAULT.PLT") << "cut";
    // Five rows are marked as not whole, and the count returned is that of the files set aside,
    // whether or not a replacement was found.
    EXPECT_EQ(ecarte_reglages_illisibles(dir_.c_str()), 5);
    for (const auto& c : cas) {
        const fs::path f = dir_ / c.nom, garde = dir_ / (std::string(c.nom) + ".DAMAGED");
        EXPECT_EQ(fs::exists(garde), !c.entier) << c.nom;
        // The bytes must be unchanged in either place: a damaged file is renamed with its contents
        // intact, so the user can still recover something from it.
        EXPECT_EQ(lu(c.entier ? f : garde), c.octets) << c.nom;
        if (!c.entier) {
            EXPECT_EQ(fs::exists(f), c.apres != nullptr) << c.nom;
            if (c.apres) {
                EXPECT_EQ(lu(f), c.apres) << c.nom;
            }
        }
    }
    EXPECT_EQ(lu(dir_ / "DEFAULT.PLT"), "cut");
    // The shipped file is copied, not moved, so it can serve again.
    EXPECT_EQ(lu(inst / "DEFAULT.COL"), col_livre);
    // Said once to the standard error without windows, then nothing more.
    testing::internal::CaptureStderr();
    EXPECT_EQ(dit_reglages_ecartes(), 1);
    const std::string dit = testing::internal::GetCapturedStderr();
    EXPECT_NE(dit.find("DEFAULT.INI, DEFAULT.COL, DEFAULT.TTU, DEFAULT.CPO, DEFAULT.CAM cannot be read whole"),
              std::string::npos)
        << dit;
    // Saying the names empties the list, hence the 0. The second scan also finds nothing, because
    // the damaged files have left their names and the copy of DEFAULT.COL now in place is whole.
    EXPECT_EQ(dit_reglages_ecartes(), 0);
    EXPECT_EQ(ecarte_reglages_illisibles(dir_.c_str()), 0);
}

}  // namespace
