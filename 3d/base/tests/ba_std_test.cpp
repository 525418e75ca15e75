// The standard data-file commands with a scripted chooser, on real files read back.
#include "ba_std.h"

#include "ba_cal.h"
#include "ba_cfg.h"
#include "ba_ini.h"
#include "ba_choix_test.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_gen.h"
#include "bd_max.h"
#include "../../obstacles/tests/ob_fichier.h"
#include "ba_dem.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The questions asked while the test below runs: validated at once, each message noted.
bool questions_validees = false;
// Holds the message numbers that question_mess below pushes, in the order asked. SymbolsAndFrames
// clears it before a case and compares it after the command, so it must not carry entries from one
// case to the next.
std::vector<int> questions;

}  // namespace

// question_mess, by its linker name: validated at once while questions_validees holds.
int question_mess(int message, int groupe, int* fenetre, int* reponse)
{
    using F = int (*)(int, int, int*, int*);
    // RTLD_NEXT finds the next definition after this one in the search order, which is the
    // function hidden by this override. The mangled name encodes the parameters (int, int, int*,
    // int*), so a change of signature needs a change of the string too. The static keeps the
    // address after the first call.
    static F suivante = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z13question_messiiPiS_"));
    // With the flag down the call goes through untouched, so tests that do not raise it keep the
    // ordinary behaviour.
    if (!questions_validees)
        return suivante(message, groupe, fenetre, reponse);
    questions.push_back(message);
    *fenetre = 0;
    *reponse = 2;
    return 0;
}

namespace {

// Gives a test a scratch directory with an "ini" subdirectory, a fresh set of state items pointing
// there, and a journal of the chooser calls. The state arrays and the chooser script are global,
// so SetUp puts in place what the tests rely on and TearDown resets the script and the journal.
class DataFiles : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        fs::create_directories(dir_ / "ini");
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        strcpy(sstate[1], dir_.c_str());
        // These items hold the directories of the commands table, such as 3 for "init" and 112 for
        // "configuration". They all point to "ini", the directory that etat() reads, so that a
        // file written by a command shows up in the comparison.
        for (int i : {3, 49, 51, 52, 61, 62, 93, 112})
            strcpy(sstate[i], (dir_ / "ini").c_str());
        // The current-name items start empty, so a name found there later, such as "MINE.CFG" in
        // 113, came from the command.
        for (int i : {63, 64, 75, 76, 77, 94, 95, 96, 97, 98, 113})
            sstate[i][0] = 0;
        ASSERT_EQ(alloue_tampon_state_gfx(), 1);
        affecte_tolc(rstate[RS_TOLERANCE], 1e-8, 4 * atan(1.0), 999999999.9);
        journal_ = dir_ / "journal.txt";
        // The variable changes before journal_relu is called, here and in TearDown; in the other
        // order the call would run under the old value.
        setenv("ZV_JOURNAL", journal_.c_str(), 1);
        journal_relu();
    }
    void TearDown() override
    {
        // script_choix() hands out a shared object, so the answers scripted by one test would
        // otherwise still be there for the next.
        batest::script_choix() = batest::ScriptChoix{};
        unsetenv("ZV_JOURNAL");
        journal_relu();
        desalloue_tampon_state_gfx();
        WorkDir::TearDown();
    }
    std::vector<std::string> journal()
    {
        std::vector<std::string> l;
        std::ifstream f(journal_);
        for (std::string s; std::getline(f, s);)
            l.push_back(s);
        // Removing the file makes a call return just the lines noted since the call before. With
        // no file the stream fails at once and the result is empty, which the tests use to show
        // that no chooser was opened.
        fs::remove(journal_);
        return l;
    }
    // Every text item and the files of the work directory.
    std::pair<std::vector<std::string>, std::map<std::string, std::string>> etat()
    {
        std::vector<std::string> s;
        // Copies the texts rather than the pointers, since the snapshot has to survive a command
        // that rewrites the items in place.
        for (int i = 0; i < 120; ++i)
            s.emplace_back(sstate[i]);
        std::map<std::string, std::string> f;
        for (const auto& e : fs::recursive_directory_iterator(dir_ / "ini")) {
            std::ifstream in(e.path());
            f[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return {s, f};
    }
    fs::path journal_;
};

// One row ties a command to its file extension, which is the last word expected in the journal
// line; repertoire and item are indices into sstate, with item 0 in the two obstacle rows.
struct Commande {
    const char* nom;
    int (*fct)(int);
    const char* ext;
    int repertoire, item;
};

const Commande commandes[] = {
    {"init", fichier_init, "INI", 3, 95},          {"materials", fichier_materiaux, "MAT", 49, 75},
    {"layers", fichier_couches, "LAY", 51, 76},     {"equivalences", fichier_equivalences, "EQU", 93, 94},
    {"colours", fichier_couleurs, "COL", 52, 77},   {"configuration", fichier_config, "CFG", 112, 113},
    {"symbols", fichier_obstacle, "SYM", 61, 0},    {"frames", fichier_huisserie, "HUI", 62, 0},
};

// A chooser that chooses nothing (or only shows itself, mode 2) leaves files and state as they
// were; each mode opens the chooser in its own mode.
TEST_F(DataFiles, TheChooserAloneChangesNothing)
{
    for (const Commande& c : commandes) {
        for (int reponse : {0, 1, -1, 17}) {
            for (int mode : {0, 1, 2}) {
                batest::script_choix() = batest::ScriptChoix{true, reponse, (dir_ / "ini").string(), "CHOSEN"};
                // An accepted choice in mode 0 or 1 would really save or load, so those pairs are
                // left out. Answer 1 therefore goes on with mode 2 alone.
                if (reponse == 1 && mode != 2)
                    continue;
                const auto avant = etat();
                EXPECT_EQ(c.fct(mode), 0);
                // Command and chooser number their modes differently: 0 becomes 1, 1 becomes 0 and
                // 2 stays 2. For instance fichier_init(0) must note "select_un_fic 1 INI".
                const int attendu = mode == 0 ? 1 : mode == 1 ? 0 : 2;
                EXPECT_EQ(journal(), std::vector<std::string>{"select_un_fic " + std::to_string(attendu) + " " + c.ext})
                    << c.nom << " mode " << mode;
                if (reponse != 1) {
                    EXPECT_EQ(etat(), avant) << c.nom << " mode " << mode << " answer " << reponse;
                }
            }
        }
        // A mode that no caller passes opens nothing.
        batest::script_choix() = batest::ScriptChoix{true, 1, "", "X"};
        // The script would accept "X", so an empty journal here shows that the mode itself is
        // turned away, still with result 0.
        EXPECT_EQ(c.fct(7), 0);
        EXPECT_TRUE(journal().empty()) << c.nom;
    }
}

TEST_F(DataFiles, ConfigurationSavedAndLoadedUnderTheChosenName)
{
    istate[IS_NB_FENETRES_DEMARRAGE] = 3;
    batest::script_choix() = batest::ScriptChoix{true, 1, (dir_ / "ini").string(), "MINE.CFG"};
    EXPECT_EQ(fichier_config(0), 0);
    EXPECT_STREQ(sstate[113], "MINE.CFG");
    std::ifstream f(dir_ / "ini" / "MINE.CFG");
    const std::string texte((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(texte.find("   |ISTATE|345|3|\n"), std::string::npos) << texte;
    // Overwrites the saved 3 with 1, so that a load that did nothing would be caught by the
    // comparison below.
    istate[IS_NB_FENETRES_DEMARRAGE] = 1;
    EXPECT_EQ(fichier_config(1), 0);
    EXPECT_EQ(istate[IS_NB_FENETRES_DEMARRAGE], 3);
    EXPECT_EQ(journal(), (std::vector<std::string>{"select_un_fic 1 CFG", "select_un_fic 0 CFG"}));
}

TEST_F(DataFiles, InitialisationSavedUnderTheChosenName)
{
    batest::script_choix() = batest::ScriptChoix{true, 1, (dir_ / "ini").string(), "MINE.INI"};
    EXPECT_EQ(fichier_init(0), 0);
    EXPECT_STREQ(sstate[95], "MINE.INI");
    ASSERT_TRUE(fs::exists(dir_ / "ini" / "MINE.INI"));
    // What was written is what the initialisation writer writes under that name.
    std::ifstream a(dir_ / "ini" / "MINE.INI");
    const std::string ecrit((std::istreambuf_iterator<char>(a)), {});
    // sstate[3] is the "ini" directory from SetUp, so the reference file lands beside MINE.INI.
    ASSERT_EQ(ecrit_init_nom(sstate[3], "OTHER.INI"), 0);
    std::ifstream b(dir_ / "ini" / "OTHER.INI");
    EXPECT_EQ(ecrit, std::string((std::istreambuf_iterator<char>(b)), {}));
    // Two empty files would also compare equal, hence this separate check.
    EXPECT_FALSE(ecrit.empty());
    EXPECT_EQ(fichier_init(1), 0);
}

// Symbols and door frames on real files of the obstacle database: a file written only when the
// obstacle database is open, read back (the current name emptied), tested and its dimensions
// decoded into the dialog; a missing file reads and tests as missing.
TEST_F(DataFiles, SymbolsAndFrames)
{
    const std::string rep = (dir_ / "ini").string();
    // The limits file must exist before initialise_globales_bdd is given its directory.
    std::ofstream(dir_ / "INI_MBDD.MAX") << "MAXELT 400\n";
    ASSERT_EQ(initialise_globales_bdd(dir_.c_str()), 0);
    ASSERT_EQ(ouvre_bdd(), 0);
    affecte_tolc(0.0001, 1e-8, 4 * atan(1.0), 999999999.9);
    // S1.SYM is the one real source for the table: the read and test rows use it for frames as
    // well as symbols, and 900, 200 and 2150 are the dimensions expected back in mode 3.
    ASSERT_TRUE(obtest::ecrit_fichier_obstacle(rep.c_str(), "S1.SYM", 900, 200, 2150));
    // Mode 0 saves and leaves the current name alone, mode 1 reads and empties it, mode 3 tests
    // the file and makes it current. W2.SYM has no open block to save, so no file may appear. A
    // missing file in mode 3 leaves "KEEP", but in mode 1 the name is emptied all the same.
    const struct {
        int (*fct)(int);
        int mode;
        const char* fichier;
        bool ouverte;  // the obstacle database open, with a reference block, before the command
        int courant;   // the current-name item
        const char* apres_nom;
        bool existe;  // the file is there afterwards
    } cases[] = {
        {fichier_obstacle, 0, "W1.SYM", true, 64, "KEEP", true},
        {fichier_obstacle, 0, "W2.SYM", false, 64, "KEEP", false},
        {fichier_obstacle, 1, "S1.SYM", false, 64, "", true},
        {fichier_obstacle, 1, "NO.SYM", false, 64, "", false},
        {fichier_obstacle, 3, "S1.SYM", false, 64, "S1.SYM", true},
        {fichier_obstacle, 3, "NO.SYM", false, 64, "KEEP", false},
        {fichier_huisserie, 0, "W3.HUI", true, 63, "KEEP", true},
        {fichier_huisserie, 1, "S1.SYM", false, 63, "", true},
        {fichier_huisserie, 1, "NO.HUI", false, 63, "", false},
        {fichier_huisserie, 3, "S1.SYM", false, 63, "S1.SYM", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A mode 1 case leaves base 1 open and current, so it is closed and base 0 selected before
        // the next case starts.
        if (test_passerelle_bdd(1))
            ferme_multi_bdd_annexe(1);
        passerelle_bdd(0);
        if (c.ouverte) {
            // Loads the block that mode 0 will save, then goes back to base 0, which is the index
            // expected after a save.
            ASSERT_EQ(lecture_obstacle_symbole_nom_affecte(rep.c_str(), "S1.SYM"), 0);
            passerelle_bdd(0);
        }
        batest::script_choix() = batest::ScriptChoix{true, 1, rep, c.fichier};
        // Both names get a marker, so the checks can tell an emptied name from an untouched one
        // and see a write to the wrong item.
        strcpy(sstate[63], "KEEP");
        strcpy(sstate[64], "KEEP");
        // No real dimension is -1, so a value that was not decoded stands out.
        rstate[RS_BLOC_LONGUEUR] = rstate[RS_BLOC_LARGEUR] = rstate[RS_BLOC_HAUTEUR] = rstate[RS_BLOC_CADRE_LONGUEUR] = -1;
        questions.clear();
        questions_validees = true;
        const int autre = c.courant == 64 ? 63 : 64;
        EXPECT_EQ(c.fct(c.mode), 0);
        questions_validees = false;
        // A file read asks for its reference dimensions.
        EXPECT_EQ(questions, (c.mode == 1 && c.existe ? std::vector<int>{1143} : std::vector<int>{})) << "case " << n;
        EXPECT_STREQ(sstate[c.courant], c.apres_nom) << "case " << n;
        EXPECT_STREQ(sstate[autre], "KEEP") << "case " << n;
        EXPECT_EQ(fs::exists(dir_ / "ini" / c.fichier), c.existe) << "case " << n;
        if (c.mode == 3 && c.existe) {
            if (c.courant == 64)
                EXPECT_EQ(std::vector<double>({rstate[RS_BLOC_LONGUEUR], rstate[RS_BLOC_LARGEUR], rstate[RS_BLOC_HAUTEUR]}),
                          std::vector<double>({900, 200, 2150})) << "case " << n;
            else
                EXPECT_EQ(rstate[RS_BLOC_CADRE_LONGUEUR], 900) << "case " << n;
        }
        // A file read stays current in the obstacle database.
        EXPECT_EQ(indice_passerelle_bdd(), c.mode == 1 && c.existe ? 1 : 0) << "case " << n;
        ++n;
    }
    // The last pass through the loop has no reset after it, so the annex base is closed here
    // before the main one.
    if (test_passerelle_bdd(1))
        ferme_multi_bdd_annexe(1);
    passerelle_bdd(0);
    ferme_bdd();
}

}  // namespace
