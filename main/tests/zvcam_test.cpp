// The program as a user starts it: the command line, a start-up that fails at each numbered
// step and undoes exactly what it opened, and a run to the end of work. Every run has its own X
// server and work directory; the journal the program writes lists the services it called.
#include <gtest/gtest.h>

#include "xvfb.h"
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Execution {
    int status = -1;
    std::string sortie;
    std::vector<std::string> journal;
};

class Program : public ::testing::Test {
protected:
    static void SetUpTestSuite() { x_ = new zvtest::Xvfb(); }
    static void TearDownTestSuite()
    {
        delete x_;
        x_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(x_->ok());
        dir_ = fs::path("/tmp") / ("zvcam" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Execution run(const std::string& arguments, const std::string& echec = "")
    {
        const fs::path journal = dir_ / "journal", sortie = dir_ / "sortie";
        fs::remove(journal);
        std::string commande = "cd " + std::string(ZV_DATA_DIR) + " && env ZZCUR=" + dir_.string() +
                               " ZV_JOURNAL=" + journal.string() + " ZV_ECHEC=" + echec +
                               " DISPLAY=" + x_->name() + " timeout 60 " + ZVCAM_FILE + " " +
                               arguments + " > " + sortie.string() + " 2>&1";
        Execution r;
        int s = system(commande.c_str());
        r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        std::ifstream o(sortie);
        std::stringstream t;
        t << o.rdbuf();
        r.sortie = t.str();
        std::ifstream j(journal);
        for (std::string l; std::getline(j, l);)
            r.journal.push_back(l);
        return r;
    }
    static zvtest::Xvfb* x_;
    fs::path dir_;
};

zvtest::Xvfb* Program::x_ = nullptr;

using Liste = std::vector<std::string>;
Liste operator+(Liste a, const Liste& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Program, UsageText)
{
    const Execution r = run("-h");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.sortie,
              "Usage :\n"
              "zvcam -m              ->CAD/CAM version \n"
              "   -a              ->CAE     version \n"
              "   -r              ->Get piece\n"
              "   -e 'piece name' -> Get piece and reexecution\n"
              "   -d              -> Debug mode \n");
    EXPECT_TRUE(r.journal.empty());
}

TEST_F(Program, EachStartUpFailureUndoesExactlyWhatWasOpened)
{
    const Liste A = {"ferme_desalloue_bdd"};
    const Liste B = Liste{"desalloue_init"} + A;
    const Liste C = Liste{"desalloue_ouvertures", "desalloue_materiau", "desalloue_couches",
                          "desalloue_equivalences_plotter", "ferme_fichiers_messages"} + B;
    const Liste D = Liste{"fermeture_graphique"} + C;
    const Liste E = Liste{"desalloue_ordre", "desalloue_cree_poc_", "desalloue_trav_poc",
                          "pr_desallocation_general_usinage", "ferme_bdd_dra"} + D;
    const Liste F = Liste{"desalloue_bdd_table_alt"} + E;
    const Liste G = Liste{"ferme_acis"} + F;
    const Liste H = Liste{"desalloue_vekinit", "ferme_lightworks"} + G;
    const Liste I = Liste{"ferme_fics_travail"} + H;
    const Liste J = Liste{"agu_ferme_principal", "desalloue_typevue", "gd_desalloue_vocab"} + I;
    const struct {
        const char* service;
        const char* message;
        Liste fermetures;
    } cases[] = {
        {"initialise_device", "Error 3 : Reading DEV.ZOR problem", C},
        {"initialisation_graphique", "Error 4 : Graphic initialisation problem", C},
        {"ouvre_bdd_dra", "Error 5 : Drawing database allocation problem", D},
        {"alloue_trav_poc", "Error 7 : Allocation problem", E},
        {"alloue_cree_poc_", "Error 7 : Allocation problem", E},
        {"alloue_ordre", "Error 7 : Allocation problem", E},
        {"ouvre_acis", "Error 9 : Modeling part initialisation problem", F},
        {"ouvre_lightworks", "Error 10 : Rendering part initialisation problem", G},
        {"alloue_vekinit", "Error 11 : Reading MSG_ENVI.DAT problem", H},
        {"gd_alloue_vocab", "Error 13 : Opening RES_VOCAB.DAT problem", I},
        {"cree_plan_fen", "Error 14 : Plan creation problem", J},
    };
    for (const auto& c : cases) {
        const Execution r = run("", c.service);
        EXPECT_EQ(r.status, 1) << c.service << "\n" << r.sortie;
        EXPECT_NE(r.sortie.find("INITIALISATION ERROR"), std::string::npos) << c.service;
        EXPECT_NE(r.sortie.find(c.message), std::string::npos) << c.service << "\n" << r.sortie;
        // What follows the failed opener in the journal is its undo list, and nothing else.
        auto p = std::find(r.journal.begin(), r.journal.end(), c.service);
        ASSERT_NE(p, r.journal.end()) << c.service;
        EXPECT_EQ(Liste(p + 1, r.journal.end()), c.fermetures) << c.service;
    }
}

TEST_F(Program, MachiningAllocationFailureIsNotFatal)
{
    const Execution r = run("", "pr_allocation_general_usinage");
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_NE(r.sortie.find("Error 6 : Machining allocation problem : "), std::string::npos);
    EXPECT_NE(std::find(r.journal.begin(), r.journal.end(), "redessine_toutes_fenetres"),
              r.journal.end());
}

TEST_F(Program, ARunEndsWithTheWholeShutdown)
{
    const Execution r = run("-m");
    EXPECT_EQ(r.status, 0) << r.sortie;
    const Liste fin = {"agu_ferme_principal", "gd_undef_fenetre_base_gdao", "gd_desalloue_vocab",
                       "tab_desalloue", "ferme_fics_travail", "desalloue_bdd_table_alt",
                       "ferme_acis", "ferme_lightworks", "fermeswapprincipal", "passerelle_bdd",
                       "annule_dmoins", "ferme_fenetres_de_base", "fermeture_graphique",
                       "desalloue_vekinit", "pr_desallocation_general_usinage",
                       "si_fin_simulation_rendu_tour", "desalloue_ordre", "desalloue_cree_poc_",
                       "desalloue_trav_poc", "ferme_bdd_dra", "ferme_bdd", "unlink_bdd_dmoins",
                       "desalloue_equivalences_plotter", "desalloue_escaliers", "desalloue_couches",
                       "desalloue_materiau", "desalloue_ouvertures", "ferme_fichiers_messages",
                       "desalloue_tampon_state_gfx", "desalloue_init", "desalloue_typevue",
                       "desalloue_allocC"};
    ASSERT_GE(r.journal.size(), fin.size());
    EXPECT_EQ(Liste(r.journal.end() - fin.size(), r.journal.end()), fin);
    EXPECT_EQ(r.journal.front(), "init_path");
}

TEST_F(Program, RecoveryOptions)
{
    const struct {
        const char* arguments;
        const char* relu;
        bool reexecute;
    } cases[] = {
        {"-r", "relit_bdd_general SAUV_BDD SAUV_ACI", false},
        {"-r PIECE", "relit_bdd_general SAUV_BDD SAUV_ACI", false},
        {"-e", "relit_bdd_general SAUV_BDD SAUV_ACI", true},
        {"-e PIECE", "relit_bdd_general PIECE ", true},
        {"-ePIECE -dAB12", "relit_bdd_general PIECE ", true},
        {"", nullptr, false},
    };
    for (const auto& c : cases) {
        const Execution r = run(c.arguments);
        EXPECT_EQ(r.status, 0) << c.arguments;
        auto relu = std::find_if(r.journal.begin(), r.journal.end(), [](const std::string& l) {
            return l.rfind("relit_bdd_general", 0) == 0;
        });
        if (c.relu) {
            ASSERT_NE(relu, r.journal.end()) << c.arguments;
            EXPECT_EQ(*relu, c.relu) << c.arguments;
        } else {
            EXPECT_EQ(relu, r.journal.end()) << c.arguments;
        }
        EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "reexe_source"), c.reexecute ? 1 : 0)
            << c.arguments;
    }
}

}  // namespace
