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
#include "ba_interim.h"

#include <gtest/gtest.h>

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

std::map<std::string, int> reponses;  // scripted answers of the architecture services

int repond(const char* nom, int, int, int defaut)
{
    const auto i = reponses.find(nom);
    return i == reponses.end() ? defaut : i->second;
}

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
        for (int i : {3, 49, 51, 52, 61, 62, 93, 112})
            strcpy(sstate[i], (dir_ / "ini").c_str());
        for (int i : {63, 64, 75, 76, 77, 94, 95, 96, 97, 98, 113})
            sstate[i][0] = 0;
        ASSERT_EQ(alloue_tampon_state_gfx(), 1);
        affecte_tolc(rstate[4], 1e-8, 4 * atan(1.0), 999999999.9);
        journal_ = dir_ / "journal.txt";
        setenv("ZV_JOURNAL", journal_.c_str(), 1);
        reponses.clear();
        script_interim_etat = repond;
    }
    void TearDown() override
    {
        script_interim_etat = nullptr;
        batest::script_choix() = batest::ScriptChoix{};
        unsetenv("ZV_JOURNAL");
        desalloue_tampon_state_gfx();
        WorkDir::TearDown();
    }
    std::vector<std::string> journal()
    {
        std::vector<std::string> l;
        std::ifstream f(journal_);
        for (std::string s; std::getline(f, s);)
            l.push_back(s);
        fs::remove(journal_);
        return l;
    }
    // Every text item and the files of the work directory.
    std::pair<std::vector<std::string>, std::map<std::string, std::string>> etat()
    {
        std::vector<std::string> s;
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
                if (reponse == 1 && mode != 2)
                    continue;
                const auto avant = etat();
                EXPECT_EQ(c.fct(mode), 0);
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
        EXPECT_EQ(c.fct(7), 0);
        EXPECT_TRUE(journal().empty()) << c.nom;
    }
}

TEST_F(DataFiles, ConfigurationSavedAndLoadedUnderTheChosenName)
{
    istate[345] = 3;
    batest::script_choix() = batest::ScriptChoix{true, 1, (dir_ / "ini").string(), "MINE.CFG"};
    EXPECT_EQ(fichier_config(0), 0);
    EXPECT_STREQ(sstate[113], "MINE.CFG");
    std::ifstream f(dir_ / "ini" / "MINE.CFG");
    const std::string texte((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(texte.find("   |ISTATE|345|3|\n"), std::string::npos) << texte;
    istate[345] = 1;
    EXPECT_EQ(fichier_config(1), 0);
    EXPECT_EQ(istate[345], 3);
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
    ASSERT_EQ(ecrit_init_nom(sstate[3], "OTHER.INI"), 0);
    std::ifstream b(dir_ / "ini" / "OTHER.INI");
    EXPECT_EQ(ecrit, std::string((std::istreambuf_iterator<char>(b)), {}));
    EXPECT_FALSE(ecrit.empty());
    EXPECT_EQ(fichier_init(1), 0);
}

// Symbols and door frames: the library's answers decide what follows the choice.
TEST_F(DataFiles, SymbolsAndFrames)
{
    const std::string rep = (dir_ / "ini").string();
    const struct {
        int (*fct)(int);
        int mode;
        int resultat;  // the answer of the writer, reader or existence test
        int courant;   // the current-name item
        const char* avant_nom;
        const char* apres_nom;
        std::vector<std::string> suite;  // journal after the chooser
    } cases[] = {
        {fichier_obstacle, 0, 0, 64, "KEEP", "KEEP",
         {"ecriture_obstacle_huisserie_symbole_nom_affecte " + rep + " S1.SYM", "retour_fenetre_bddbase"}},
        {fichier_obstacle, 0, 1, 64, "KEEP", "KEEP", {"ecriture_obstacle_huisserie_symbole_nom_affecte " + rep + " S1.SYM"}},
        {fichier_obstacle, 1, 0, 64, "KEEP", "",
         {"lecture_obstacle_symbole_nom_affecte " + rep + " S1.SYM", "traitement_params_lecture_huisserie_symbole"}},
        {fichier_obstacle, 1, 3, 64, "KEEP", "KEEP", {"lecture_obstacle_symbole_nom_affecte " + rep + " S1.SYM"}},
        {fichier_obstacle, 3, 0, 64, "KEEP", "S1.SYM",
         {"test_existence_obstacle_huisserie_symbole_nom_affecte " + rep + " S1.SYM", "decodage_caracs_symbole_bloc"}},
        {fichier_obstacle, 3, 1, 64, "KEEP", "KEEP", {"test_existence_obstacle_huisserie_symbole_nom_affecte " + rep + " S1.SYM"}},
        {fichier_huisserie, 0, 0, 63, "KEEP", "KEEP",
         {"ecriture_obstacle_huisserie_symbole_nom_affecte " + rep + " S1.SYM", "retour_fenetre_bddbase"}},
        {fichier_huisserie, 1, 0, 63, "KEEP", "",
         {"lecture_obstacle_huisserie_nom_affecte " + rep + " S1.SYM", "traitement_params_lecture_huisserie_symbole"}},
        {fichier_huisserie, 1, 2, 63, "KEEP", "KEEP", {"lecture_obstacle_huisserie_nom_affecte " + rep + " S1.SYM"}},
        {fichier_huisserie, 3, 0, 63, "KEEP", "S1.SYM",
         {"test_existence_obstacle_huisserie_symbole_nom_affecte " + rep + " S1.SYM", "decodage_caracs_huisserie_ouverture"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        reponses = {{"ecriture_obstacle_huisserie_symbole_nom_affecte", c.resultat},
                    {"lecture_obstacle_symbole_nom_affecte", c.resultat},
                    {"lecture_obstacle_huisserie_nom_affecte", c.resultat},
                    {"test_existence_obstacle_huisserie_symbole_nom_affecte", c.resultat}};
        batest::script_choix() = batest::ScriptChoix{true, 1, rep, "S1.SYM"};
        strcpy(sstate[63], c.avant_nom);
        strcpy(sstate[64], c.avant_nom);
        const int autre = c.courant == 64 ? 63 : 64;
        EXPECT_EQ(c.fct(c.mode), 0);
        std::vector<std::string> attendu{std::string("select_un_fic ") + (c.mode == 0 ? "1" : "0") +
                                         (c.courant == 64 ? " SYM" : " HUI")};
        attendu.insert(attendu.end(), c.suite.begin(), c.suite.end());
        EXPECT_EQ(journal(), attendu) << "case " << n;
        EXPECT_STREQ(sstate[c.courant], c.apres_nom) << "case " << n;
        EXPECT_STREQ(sstate[autre], c.avant_nom) << "case " << n;
        ++n;
    }
}

}  // namespace
