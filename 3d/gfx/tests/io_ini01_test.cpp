// Graphics start-up and shutdown on a private X server: a failure at each level, forced or real,
// and exactly the releases of the levels reached; the message files of a language, read back.
#include "io_fme_fixture.h"

#include "ba_msg.h"
#include "io_fic.h"
#include "io_fme.h"
#include "io_ini.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Names the shutdown reports through its hook, in call order. This and the step below sit at
// namespace scope because the hooks are lambdas without a capture.
std::vector<std::string> liberations;
// Start-up step that the hook makes fail: the table uses 1 to 5, and 0 forces none of them.
int etape_en_echec = 0;

// The fixture prepares the state that start-up reads but leaves the start-up itself to each test.
// Tests steer it through etape_en_echec and read the outcome in liberations, niveau_ouverture and
// the two base probes.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = std::make_unique<zvtest::Xvfb>(24);
        ASSERT_TRUE(server_->ok());
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        std::string data = (zvtest::source_dir() / "data").string();
        for (int i : {1, 15, 18, 21})
            snprintf(sstate[i], LONG_SSTATE, "%s", data.c_str());
        snprintf(sstate[6], LONG_SSTATE, "%s/msg", data.c_str());
        gxtest::reglages_ecran();
        istate[IS_VERSION_AFFICHEE] = 1;
        // As the start-up does before the graphics: the palettes and "DEFAULT.COL".
        alloue_palette();
        // Both globals outlive a test, so they are reset here, before the hooks that use them are
        // installed.
        liberations.clear();
        etape_en_echec = 0;
        essai_echec_demarrage = [](int etape) { return etape == etape_en_echec ? 1 : 0; };
        essai_liberation = [](const char* nom) { liberations.emplace_back(nom); };
    }
    void TearDown() override
    {
        // With the hooks gone first, the closing shutdown records nothing. It runs whatever the
        // test left open, since a repeated shutdown is allowed, and the X server is still up
        // because server_ is destroyed only after TearDown.
        essai_echec_demarrage = nullptr;
        essai_liberation = nullptr;
        fermeture_graphique();
        ferme_fichiers_messages();
        desalloue_init();
    }

    // Runs the start-up with what it prints.
    int demarre(std::string* sortie)
    {
        // Only one stdout capture can be active at a time, so neither this nor the two probes
        // below may be called while a test is capturing.
        testing::internal::CaptureStdout();
        int r = initialisation_graphique();
        *sortie = testing::internal::GetCapturedStdout();
        return r;
    }
    // Whether each base is allocated (the layer says so on the output when it is not).
    static bool base_fenetres()
    {
        // Asks for a free window index and reads the answer as proof of the base: 1 or more counts
        // here, while for buttons 0 is already valid. The capture keeps the layer's complaint out
        // of the test output.
        testing::internal::CaptureStdout();
        bool b = grx_recup_indice_objet_fen_libre() >= 1;
        testing::internal::GetCapturedStdout();
        return b;
    }
    static bool base_boutons()
    {
        testing::internal::CaptureStdout();
        bool b = grx_recup_indice_objet_bout_libre() >= 0;
        testing::internal::GetCapturedStdout();
        return b;
    }

    std::unique_ptr<zvtest::Xvfb> server_;
};

using Liste = std::vector<std::string>;
// Reported by each shutdown, even one with nothing else to release.
const Liste TOUJOURS = {"desalloue_toutes_fenetre_debug", "ReleaseDeviceOutput"};
// Puts the names of a case after the two constant ones. The lists are compared as vectors, so the
// order of release counts as much as the names.
Liste avec(Liste l) {
    Liste r = TOUJOURS;
    r.insert(r.end(), l.begin(), l.end());
    return r;
}

// Each level's failure stops there, says why, and the shutdown releases exactly what it holds.
TEST_F(StartUp, FailureAtEachLevelReleasesExactlyTheLevelsReached)
{
    // CROCHET forces the failure through the hook; SANS_HAUTEUR and SANS_SERVEUR provoke a real
    // one, through a screen height of 0 or a dead display. Each real failure must end like the
    // forced one at the same place: no X server gives level 3 and code 16, just as step 4 does.
    enum Comment { CROCHET, SANS_HAUTEUR, SANS_SERVEUR, AUCUN };
    // The step counts only with CROCHET. The level is the last one reached, so failing step 3
    // leaves level 2 and two bases to release, buttons before windows. Step 5 also stays at level
    // 3. A null message means that no "GFX ERROR" may be printed.
    struct Cas {
        const char* quoi;
        Comment comment;
        int etape;
        int resultat, niveau;
        const char* message;
        Liste liberations;
    } cas[] = {
        {"window base", CROCHET, 1, 0, 0, "Code 12: Error on window base allocation", avec({})},
        {"button base", CROCHET, 2, 0, 1, "Code 13: Error on button base allocation",
         avec({"grx_desalloue_base_fenetres"})},
        {"screen settings", CROCHET, 3, 0, 2, "Code 3: Reading problem on config file",
         avec({"grx_desalloue_base_boutons", "grx_desalloue_base_fenetres"})},
        {"screen of no height", SANS_HAUTEUR, 0, 0, 2, "Code 3: Reading problem on config file",
         avec({"grx_desalloue_base_boutons", "grx_desalloue_base_fenetres"})},
        {"X application", CROCHET, 4, 0, 3, "Code 16: Graphic initialisation problem",
         avec({"closegfxkbd", "grx_desalloue_base_boutons", "grx_desalloue_base_fenetres"})},
        {"no X server", SANS_SERVEUR, 0, 0, 3, "Code 16: Graphic initialisation problem",
         avec({"closegfxkbd", "grx_desalloue_base_boutons", "grx_desalloue_base_fenetres"})},
        {"first set-up", CROCHET, 5, 0, 3, nullptr,
         avec({"closegfxkbd", "grx_desalloue_base_boutons", "grx_desalloue_base_fenetres"})},
        {"all levels", AUCUN, 0, 1, 5, nullptr,
         avec({"desalloue_bdd_tableur", "grx_fin_editeur", "grx_fin_menu_bar", "closedigit", "closegfxkbd",
               "grx_desalloue_base_boutons", "grx_desalloue_base_fenetres"})},
    };
    // Kept because the loop overwrites DISPLAY for the whole process; it is restored for each case
    // that needs the server and again after the loop.
    std::string display = server_->name();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        etape_en_echec = c.comment == CROCHET ? c.etape : 0;
        // Set on every turn, otherwise the 0 of one case would make the following ones fail too
        // early.
        istate[IS_HAUTEUR_ECRAN] = c.comment == SANS_HAUTEUR ? 0 : 1024;
        // A display number that no server answers.
        setenv("DISPLAY", c.comment == SANS_SERVEUR ? ":4093" : display.c_str(), 1);
        std::string sortie;
        EXPECT_EQ(demarre(&sortie), c.resultat);
        EXPECT_EQ(niveau_ouverture, c.niveau);
        if (c.message) {
            EXPECT_NE(sortie.find(std::string("GFX ERROR\n") + c.message + "\n"), std::string::npos) << sortie;
        } else {
            EXPECT_EQ(sortie.find("GFX ERROR"), std::string::npos) << sortie;
        }
        // Level 1 stands for the window base and level 2 for the button base, so a failed start-up
        // must keep what it had already allocated until the shutdown.
        EXPECT_EQ(base_fenetres(), c.niveau >= 1);
        EXPECT_EQ(base_boutons(), c.niveau >= 2);
        // Drops whatever was recorded before this point, so that the list holds the work of the
        // shutdown alone.
        liberations.clear();
        EXPECT_EQ(fermeture_graphique(), 0);
        EXPECT_EQ(liberations, c.liberations);
        EXPECT_FALSE(base_fenetres());
        EXPECT_FALSE(base_boutons());
        EXPECT_EQ(niveau_ouverture, c.niveau) << "the shutdown leaves the level for whoever reads it";
        // A second shutdown has nothing more to release.
        liberations.clear();
        // The level still has its old value here, 5 in the last case, yet only the two constant
        // names may appear: the level alone does not decide what is released.
        fermeture_graphique();
        EXPECT_EQ(liberations, TOUJOURS);
    }
    setenv("DISPLAY", display.c_str(), 1);
}

// Up, the base windows open, down, and up again as around an external program.
TEST_F(StartUp, TwoCyclesAroundAnExternalProgram)
{
    etape_en_echec = 0;
    // Opened once, outside the loop: the message read in the second cycle shows that the files
    // remain usable after a graphics shutdown.
    ASSERT_EQ(init_fichiers_messages(), 0);
    for (int cycle = 0; cycle < 2; cycle++) {
        SCOPED_TRACE(cycle);
        std::string sortie;
        ASSERT_EQ(demarre(&sortie), 1) << sortie;
        EXPECT_EQ(niveau_ouverture, 5);
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetres_de_base();
        // A fatal check, since the rest of the cycle needs the message window. Closing must bring
        // back FEN_NON_OUVERTE and button -1, the state from which the next cycle opens again.
        ASSERT_NE(No_fen_mess, FEN_NON_OUVERTE);
        EXPECT_GE(Zone_info.Bou_mess.nobou, 0);
        char texte[TAILLE_TEXTE_MSG];
        litmess(447, 0, texte);
        EXPECT_STREQ(texte, "Function or command: ");
        EXPECT_EQ(ferme_fenetres_de_base(), 1);
        EXPECT_EQ(No_fen_mess, FEN_NON_OUVERTE);
        EXPECT_EQ(Zone_info.Bou_mess.nobou, -1);
        fermeture_graphique();
        EXPECT_FALSE(base_fenetres());
    }
}

// The message files of a language: its own directory when there is one, else the default one.
TEST_F(StartUp, MessageFilesOfTheLanguage)
{
    zvtest::TempDir tmp;
    fs::path msg = tmp.path() / "msg";
    fs::create_directories(msg / "2");
    fs::path source = zvtest::source_dir() / "data" / "msg";
    const char* fichiers[] = {"MSG_ERRE.DAT", "MSG_MESS.DAT", "MSG_PROC.DAT", "MSG_MENU.DAT", "MSG_PANE.DAT",
                              "MSG_FCAN.DAT", "MSG_MACR.DAT"};
    for (const char* f : fichiers) {
        // The default directory gets all seven files, and directory 2 gets six copies plus its own
        // MSG_MESS.DAT. The text of message 447 therefore tells which directory was really opened.
        fs::copy_file(source / f, msg / f);
        if (std::string(f) != "MSG_MESS.DAT")
            fs::copy_file(source / f, msg / "2" / f);
    }
    tmp.write("msg/2/MSG_MESS.DAT", "# second language\n|0|447|Fonction ou commande : |\n");

    // At start-up the address names the language; after an external program the state does.
    struct Cas {
        const char* quoi;
        bool demarrage;
        std::string adresse;
        int langue;
        int langue_apres;
        std::string repertoire_apres, invite;
    } cas[] = {
        {"language 1", true, msg.string(), 2, 1, msg.string(), "Function or command: "},
        {"the address names language 2", true, (msg / "2").string(), 1, 2, (msg / "2").string(),
         "Fonction ou commande : "},
        {"the address names language 3, which has none", true, (msg / "3").string(), 1, 1, msg.string(),
         "Function or command: "},
        {"language 2 in the state", false, msg.string(), 2, 2, (msg / "2").string(), "Fonction ou commande : "},
        {"language 3 in the state, which has none", false, msg.string(), 3, 1, msg.string(),
         "Function or command: "},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Rewritten for each case because the opening call changes both the address and the
        // language.
        snprintf(sstate[6], LONG_SSTATE, "%s", c.adresse.c_str());
        istate[IS_VERSION_AFFICHEE] = c.langue;
        testing::internal::CaptureStdout();
        int r = c.demarrage ? init_fichiers_messages() : ouvre_fichiers_messages();
        std::string sortie = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, 0) << sortie;
        EXPECT_EQ(istate[IS_VERSION_AFFICHEE], c.langue_apres);
        EXPECT_EQ(I_lang, c.langue_apres);
        EXPECT_EQ(std::string(sstate[6]), c.repertoire_apres);
        char texte[TAILLE_TEXTE_MSG];
        litmess(447, 0, texte);
        EXPECT_EQ(std::string(texte), c.invite);
        // State and I_lang agree at this point, so nothing is reopened and the address must not
        // gain a second "/2".
        EXPECT_EQ(reaffecte_attributs_messages(), 0) << "an unchanged language does nothing";
        EXPECT_EQ(std::string(sstate[6]), c.repertoire_apres);
        // Closed so that the next case reads from files it opened itself.
        ferme_fichiers_messages();
    }

    // A file missing from the list: the ones before it open, the ones after it do not.
    fs::remove(msg / "MSG_PROC.DAT");
    snprintf(sstate[6], LONG_SSTATE, "%s", msg.string().c_str());
    istate[IS_VERSION_AFFICHEE] = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(init_fichiers_messages(), 1);
    std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_NE(sortie.find("Code 15: Opening problem on file 'MSG*.DAT'"), std::string::npos);
    char texte[TAILLE_TEXTE_MSG];
    int l = 0;
    EXPECT_EQ(f_er_lire(0, 1, texte, &l), 0);
    EXPECT_EQ(f_me_lire(0, 447, texte, &l), 0);
    EXPECT_NE(f_mess_menu_lire(0, 1, texte, &l), 0);
    EXPECT_NE(f_mess_pane_lire(0, 1, texte, &l), 0);
}

// A new language while running: the message files and every window that shows their texts
// come back in it.
TEST_F(StartUp, LanguageChangeRebuildsTheBaseWindows)
{
    zvtest::TempDir tmp;
    fs::path msg = tmp.path() / "msg";
    fs::create_directories(msg / "2");
    fs::path source = zvtest::source_dir() / "data" / "msg";
    for (const char* f : {"MSG_ERRE.DAT", "MSG_MESS.DAT", "MSG_PROC.DAT", "MSG_MENU.DAT", "MSG_PANE.DAT",
                          "MSG_FCAN.DAT", "MSG_MACR.DAT", "MSG_CALC.DAT"}) {
        // Directory 2 receives every file but the panel texts. Its own MSG_PANE.DAT holds entry
        // 668 alone, which gives one button a translated text and leaves another with none.
        fs::copy_file(source / f, msg / f);
        if (std::string(f) != "MSG_PANE.DAT")
            fs::copy_file(source / f, msg / "2" / f);
    }
    tmp.write("msg/2/MSG_PANE.DAT", "# second language\n|0|668|Fenetre|\n");
    snprintf(sstate[6], LONG_SSTATE, "%s", msg.string().c_str());
    snprintf(sstate[8], LONG_SSTATE, "ZORVAN");
    ASSERT_EQ(init_fichiers_messages(), 0);
    std::string sortie;
    ASSERT_EQ(demarre(&sortie), 1) << sortie;
    bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
    ouvre_fenetres_de_base();
    // Fatal, because the button number is used as an index on the next line.
    ASSERT_GE(Zone_info.Bou_fen.nobou, 0);
    EXPECT_EQ(gxtest::texte_bouton(Zone_info.Bou_fen.nobou), "Window");
    EXPECT_EQ(reaffecte_attributs_messages(), 0);

    // Changing the state is the whole request: the next call sees that it differs from I_lang,
    // reopens the files and rebuilds the windows, and returns 1 instead of 0.
    istate[IS_VERSION_AFFICHEE] = 2;
    EXPECT_EQ(reaffecte_attributs_messages(), 1);
    EXPECT_EQ(I_lang, 2);
    EXPECT_EQ(std::string(sstate[6]), (msg / "2").string());
    // The number is read again from Zone_info, as the rebuilt button need not have the one it had
    // before.
    ASSERT_GE(Zone_info.Bou_fen.nobou, 0);
    EXPECT_EQ(gxtest::texte_bouton(Zone_info.Bou_fen.nobou), "Fenetre");
    EXPECT_EQ(gxtest::texte_bouton(Zone_info.Bou_plan.nobou), "") << "a text the language lacks is empty";
    char titre[256], attendu[256];
    // The main window must also carry its title after the change, compared with the string the
    // program builds now rather than with a fixed text.
    grx_recup_titre_fenetre(grx_recup_nofen_principale(), titre);
    recup_chaine_copyright(attendu);
    EXPECT_STREQ(titre, attendu);
    // I_lang has caught up with the state, so a repeated call must not rebuild anything.
    EXPECT_EQ(reaffecte_attributs_messages(), 0);

    EXPECT_EQ(ferme_fenetres_de_base(), 1);
    EXPECT_EQ(Zone_info.Bou_fen.nobou, -1);
}

}  // namespace
