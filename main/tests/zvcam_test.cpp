// The program as a user starts it: the command line, a start-up that fails at each numbered
// step and undoes exactly what it opened, and a run to the end of work. Every run has its own X
// server and work directory; the journal the program writes lists the services it called.
#include <gtest/gtest.h>

#include "zvcam_program.h"
#include "zvtest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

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
    // The failure is made for real where it can be: a directory where the device file must be
    // written, limits whose pocketing table the allocator cannot give; elsewhere the switch of
    // the failing service (the service itself when empty).
    const struct {
        const char* service;
        const char* message;
        Liste fermetures;
        const char* echec = "";
        const char* limites = nullptr;
        const char* environnement = nullptr;
    } cases[] = {
        {"initialise_device", "Error 3 : Reading DEV.ZOR problem", C, "-"},
        {"ouvre_bdd_dra", "Error 5 : Drawing database allocation problem", D},
        // Blocks of at most 64,000 bytes: the 30,000 work elements do not fit in one. The
        // sequence store cannot fail alone so (the database's own tables need more for as many
        // trajectories): its failure is shown by the contour tests.
        {"alloue_trav_poc", "Error 7 : Allocation problem", E, "-", "MAXLOC 64000\nMAXPOC 30000\n"},
        // The modeller's start fails in the kit itself.
        {"ouvre_acis", "Error 9 : Modeling part initialisation problem", F, "none", nullptr,
         "ZV_KIT_ECHEC=api_start_modeller"},
        // The renderer's start fails in the kit itself.
        {"ouvre_lightworks", "Error 10 : Rendering part initialisation problem", G, "none", nullptr,
         "ZV_RKIT_ECHEC=LiSystemStart"},
        {"alloue_vekinit", "Error 11 : Reading MSG_ENVI.DAT problem", H, "agp_debut_applic"},
        // The sheet vocabulary is read whatever its files hold, so error 13 has no opener left
        // to fail either (a run with it named is shown below).
        // The planes of the windows are always created (the views that find no room are taken
        // back), so error 14 has no opener left to fail.
    };
    for (const auto& c : cases) {
        const bool reel = std::string(c.echec) == "-";
        if (reel && c.limites) {
            std::ofstream(dir_ / "INI_MBDD.MAX") << c.limites;
        } else if (reel) {
            fs::create_directories(dir_ / "DEV.ZOR");
        }
        std::vector<std::string> env;
        if (c.environnement)
            env.push_back(c.environnement);
        const Execution r = run("", reel ? "" : *c.echec ? c.echec : c.service, {}, "", env);
        if (reel) {
            fs::remove_all(dir_ / "DEV.ZOR");
            fs::remove(dir_ / "INI_MBDD.MAX");
        }
        EXPECT_EQ(r.status, 1) << c.service << "\n" << r.sortie;
        EXPECT_NE(r.sortie.find("INITIALISATION ERROR"), std::string::npos) << c.service;
        EXPECT_NE(r.sortie.find(c.message), std::string::npos) << c.service << "\n" << r.sortie;
        // What follows the failed opener in the journal is its undo list, and nothing else.
        auto p = std::find(r.journal.begin(), r.journal.end(), c.service);
        ASSERT_NE(p, r.journal.end()) << c.service;
        EXPECT_EQ(Liste(p + 1, r.journal.end()), c.fermetures) << c.service;
    }
    // Without an X server the graphics fail for real.
    const Execution r = run("", "", {}, ":99999");
    EXPECT_EQ(r.status, 1) << r.sortie;
    EXPECT_NE(r.sortie.find("Error 4 : Graphic initialisation problem"), std::string::npos) << r.sortie;
    auto p = std::find(r.journal.begin(), r.journal.end(), "initialisation_graphique");
    ASSERT_NE(p, r.journal.end());
    EXPECT_EQ(Liste(p + 1, r.journal.end()), C);
}

// The sheet vocabulary at start-up: read from the shipped file, from none (an empty resource
// directory), from a user's file (its repeated key reported), and with its opener named to
// fail: the run goes on to its end each time, and its end frees the vocabulary.
TEST_F(Program, SheetVocabularyNeverStopsTheStartUp)
{
    // A program started on a resource directory of its own.
    auto lanceur = [&](const std::string& nom, const std::string& fichier) {
        const fs::path ressources = dir_ / nom, l = dir_ / ("zvcam_" + nom);
        fs::create_directories(ressources);
        if (!fichier.empty())
            std::ofstream(ressources / "RES_VUSR.DAT") << fichier;
        std::ofstream(l) << "#!/bin/sh\nexport ZZRES=" << ressources.string() << "\nexec " << ZVCAM_FILE << " \"$@\"\n";
        fs::permissions(l, fs::perms::owner_all);
        return "ZVCAM=" + l.string();
    };
    const struct {
        const char* quoi;
        const char* echec;
        std::vector<std::string> env;
        const char* sortie;  // what the reading of the file prints, "" nothing
    } cas[] = {{"shipped file", "", {}, ""},
               {"no vocabulary file", "", {lanceur("vide", "")}, ""},
               {"a user file with a repeated key", "",
                {lanceur("usr", "STDBDD|P|S|a|||0|1|\nSTDBDD|P|S|b|||0|101|\n")}, "Clef deja existante [STDBDD:P:b:201]"},
               {"opener named to fail", "gd_alloue_vocab", {}, ""}};
    for (const auto& c : cas) {
        const Execution r = run("-m", c.echec, {FIN}, "", c.env);
        EXPECT_EQ(r.status, 0) << c.quoi << "\n" << r.sortie;
        EXPECT_EQ(r.sortie.find("Error 13"), std::string::npos) << c.quoi;
        if (*c.sortie) {
            EXPECT_NE(r.sortie.find(c.sortie), std::string::npos) << c.quoi << "\n" << r.sortie;
        } else {
            EXPECT_EQ(r.sortie.find("Clef deja existante"), std::string::npos) << c.quoi;
        }
        auto debut = std::find(r.journal.begin(), r.journal.end(), "gd_alloue_vocab");
        auto fin = std::find(r.journal.begin(), r.journal.end(), "gd_desalloue_vocab");
        EXPECT_NE(debut, r.journal.end()) << c.quoi;
        EXPECT_NE(fin, r.journal.end()) << c.quoi;
        EXPECT_LT(debut, fin) << c.quoi;
    }
}

// Settings files of the work directory cut inside a line (as a killed write leaves them), emptied
// and holding a block of zeros: the start says each in one box, keeps its bytes beside it as
// ".DAMAGED" and takes the defaults (the installation's copy where it ships one), which the end
// of work writes whole, the same as a start without the file writes. The whole files beside them
// are read and left alone, and the next start finds nothing to say.
TEST_F(Program, ASettingsFileThatCannotBeReadWholeIsSaidAtTheStartAndKeptAside)
{
    auto lit = [](const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    auto ecrit = [](const fs::path& p, const std::string& t) { std::ofstream(p, std::ios::binary) << t; };
    // The error box on the screen within a few seconds of the start, its text kept on a
    // screenshot, confirmed.
    auto boite = [&](bool* vue, const char* photo, int dixiemes) {
        return regarde([=](Display* d, int, int) {
            Window w = 0;
            for (int i = 0; i < dixiemes && !w; ++i) {
                w = fenetre(d, DefaultRootWindow(d), "rror");
                if (!w) usleep(100000);
            }
            *vue = w != 0;
            usleep(300000);
            capture(x_->name(), photo);
            if (w) clique_bouton(d, w, false);
            usleep(500000);
        });
    };
    // A start without the files: the defaults, as the end of work writes them.
    bool vue = false;
    Execution r = run("-m", "", {boite(&vue, "settings_none.png", 20), FIN, touche(XK_n)});
    ASSERT_EQ(r.status, 0) << r.sortie;
    EXPECT_FALSE(vue);
    const std::string ini = lit(dir_ / "DEFAULT.INI"), mat = lit(dir_ / "DEFAULT.MAT"), col = lit(dir_ / "DEFAULT.COL");
    const std::string lay = lit(dir_ / "DEFAULT.LAY");
    ASSERT_GT(ini.size(), 100u);
    ASSERT_FALSE(mat.empty());
    // Cut where no line ends.
    size_t coupe = ini.size() * 2 / 3;
    while (ini[coupe - 1] == '\n') --coupe;
    const std::string ini_coupe = ini.substr(0, coupe), col_coupe = col.substr(0, col.size() / 2 + 1);
    ASSERT_NE(col_coupe.back(), '\n');
    std::string mat_zeros = mat;
    mat_zeros.replace(mat.size() / 2, std::min<size_t>(64, mat.size() / 3), std::min<size_t>(64, mat.size() / 3), '\0');
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ecrit(dir_ / "DEFAULT.INI", ini_coupe);
    ecrit(dir_ / "DEFAULT.MAT", mat_zeros);
    ecrit(dir_ / "DEFAULT.COL", col_coupe);
    ecrit(dir_ / "DEFAULT.LAY", "");
    r = run("-m", "", {boite(&vue, "settings_damaged.png", 100), FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(vue) << "the start says which files it set aside";
    EXPECT_EQ(lit(dir_ / "DEFAULT.INI.DAMAGED"), ini_coupe);
    EXPECT_EQ(lit(dir_ / "DEFAULT.MAT.DAMAGED"), mat_zeros);
    EXPECT_EQ(lit(dir_ / "DEFAULT.COL.DAMAGED"), col_coupe);
    EXPECT_TRUE(fs::exists(dir_ / "DEFAULT.LAY.DAMAGED") && fs::file_size(dir_ / "DEFAULT.LAY.DAMAGED") == 0);
    EXPECT_EQ(lit(dir_ / "DEFAULT.INI"), ini) << "the defaults, written whole";
    // The installation ships a material library, which the work directory takes in its place.
    const fs::path data = fs::path(ZVCAM_RUN).parent_path().parent_path() / "data";
    EXPECT_EQ(lit(dir_ / "DEFAULT.MAT"), lit(data / "DEFAULT.MAT")) << "the shipped materials, written whole";
    const std::string col_nouveau = lit(dir_ / "DEFAULT.COL"), lay_nouveau = lit(dir_ / "DEFAULT.LAY");
    EXPECT_TRUE(!col_nouveau.empty() && col_nouveau.back() == '\n');
    EXPECT_EQ(col_nouveau, col) << "the shipped palette, as a start without the file takes it";
    EXPECT_EQ(lay_nouveau, lay) << "the shipped layers, as a start without the file takes them";
    EXPECT_TRUE(!lay_nouveau.empty() && lay_nouveau.back() == '\n');
    for (const char* f : {"DEFAULT.EQU", "DEFAULT.TTU", "DEFAULT.CPO", "DEFAULT.CAM"})
        EXPECT_FALSE(fs::exists(dir_ / (std::string(f) + ".DAMAGED"))) << f << " is whole and stays";
    // Said in the box, with the windows up, not printed.
    EXPECT_EQ(r.sortie.find("cannot be read whole"), std::string::npos) << r.sortie;
    const auto ecrits = fs::last_write_time(dir_ / "DEFAULT.INI.DAMAGED");
    r = run("-m", "", {boite(&vue, "settings_again.png", 30), FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_FALSE(vue) << "the files written by the end of work read whole";
    EXPECT_EQ(fs::last_write_time(dir_ / "DEFAULT.INI.DAMAGED"), ecrits);
    EXPECT_EQ(lit(dir_ / "DEFAULT.INI"), ini);
}

TEST_F(Program, MachiningAllocationFailureIsNotFatal)
{
    const Execution r = run("", "pr_allocation_general_usinage", {FIN});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_NE(r.sortie.find("Error 6 : Machining allocation problem : "), std::string::npos);
    EXPECT_NE(std::find(r.journal.begin(), r.journal.end(), "redessine_toutes_fenetres"),
              r.journal.end());
}

TEST_F(Program, ARunEndsWithTheWholeShutdown)
{
    // Once as make run starts it, once with every symbol bound at load time.
    for (const auto& env : {std::vector<std::string>{}, std::vector<std::string>{"LD_BIND_NOW=1"}}) {
    const Execution r = run("-m", "", {FIN}, "", env);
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
}

TEST_F(Program, TheMenuEndsTheWork)
{
    // File, then Quit (the second entry row).
    const Execution r = run("", "", {FIN});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_EQ(r.journal.empty() ? "" : r.journal.back(), "desalloue_allocC");
}

TEST_F(Program, TheAutomaticSaveComesAtItsPeriod)
{
    // Counted codes picked on the Lines icon of the menu window (211): the first click starts the
    // line dialogue, each further one ends it with 211, which runs again. Twenty-one codes make no
    // save; the twenty-second brings it.
    Geste lignes;
    lignes.cx = 21;
    lignes.cy = 70;
    for (size_t n : {21u, 22u}) {
        std::vector<Geste> g(n, lignes);
        g.push_back(FIN);
        const Execution r = run("", "", g);
        EXPECT_EQ(r.status, 0) << r.sortie;
        EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "sauv_bdd_elt"), n == 22u ? 1 : 0)
            << n << " codes\n" << r.sortie;
    }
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
        // A piece that cannot be read is reported in a box that waits for a key.
        Geste retour;
        retour.touche = XK_Return;
        const Execution r = run(c.arguments, "", {retour, FIN});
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

// Two points picked with the Points icon, the second undone from the Edit menu, the piece saved
// by the automatic save; the next run recovers the save and draws the first point only.
TEST_F(Program, PointsPickedUndoneSavedAndRecovered)
{
    auto menu = [](int m, int e, const char* attendu = "") {
        Geste g;
        g.menu = m;
        g.entree = e;
        g.attendu = attendu;
        return g;
    };
    const int ax = 300, ay = 300, bx = 450, by = 750;
    // Polls the square about a point of the main window until it holds a mark or 10 s pass.
    auto vue = [](int px, int py, int* n) {
        Geste g;
        g.regarde = [=](Display* d, int x, int y) {
            for (int i = 0; i < 100 && (*n = marques(d, x + px, y + py)) <= 0; ++i)
                usleep(100000);
        };
        return g;
    };
    int a1 = 0, b1 = 0, a2 = 0, b2 = 0, vide = 0;
    Geste rien;
    rien.regarde = [&](Display* d, int x, int y) {
        for (int i = 0; i < 100 && (b1 = marques(d, x + bx, y + by)) != 0; ++i)
            usleep(100000);
        vide = marques(d, x + 200, y + 650);
    };
    // The end of a changed piece asks whether to save it into its file: No.
    Geste non;
    non.touche = XK_n;
    // Points, the first point, the second, its mark; Edit, Undo; the automatic save; the end of work.
    Execution r = run("", "", {clic(21, 46), clic(ax, ay), clic(bx, by), vue(bx, by, &b1), menu(2, 1), vue(ax, ay, &a1),
                               rien, touche(XK_Escape), touche(XK_Escape), SAUVE_AUTO, FIN, non});
    ASSERT_EQ(r.status, 0) << r.sortie;
    EXPECT_GT(a1, 0) << "the first point is drawn";
    EXPECT_EQ(b1, 0) << "the undone point is gone from the window";
    EXPECT_EQ(vide, 0);
    ASSERT_TRUE(fs::exists(dir_ / "SAUV_BDD"));

    Geste relu = vue(ax, ay, &a2);
    Geste autre;
    autre.regarde = [&](Display* d, int x, int y) { b2 = marques(d, x + bx, y + by); };
    r = run("-r", "", {relu, autre, FIN, non});
    ASSERT_EQ(r.status, 0) << r.sortie;
    EXPECT_NE(std::find(r.journal.begin(), r.journal.end(), "relit_bdd_general SAUV_BDD SAUV_ACI"), r.journal.end());
    EXPECT_EQ(a2, a1) << "the recovered point is drawn as it was";
    EXPECT_EQ(b2, 0);
}

// Circles, a click for the centre and one for a point of the circle: the circle is drawn through
// that point and round the centre, whose place stays empty; the end of work asks to save it.
TEST_F(Program, ACircleDrawnFromTheMenu)
{
    const int cx = 300, cy = 700, r = 150;
    const int d45 = static_cast<int>(r / std::sqrt(2.0) + 0.5);
    const int autour[][2] = {{r, 0}, {-r, 0}, {0, r}, {0, -r}, {d45, d45}, {-d45, -d45}};
    int sur[6] = {0}, centre = -1;
    Geste vue;
    vue.regarde = [&](Display* d, int x, int y) {
        for (int i = 0; i < 100 && marques(d, x + cx - r, y + cy) <= 0; ++i)
            usleep(100000);
        for (int k = 0; k < 6; ++k)
            sur[k] = marques(d, x + cx + autour[k][0], y + cy + autour[k][1]);
        centre = marques(d, x + cx, y + cy);
        if (const char* dir = getenv("ZV_SHOT_DIR")) {
            const std::string c = "import -display " + x_->name() + " -window root " + dir + "/circle_menu.png";
            if (system(c.c_str()) != 0)
                ADD_FAILURE() << c;
        }
    };
    Geste non;
    non.touche = XK_n;
    // The Circles icon is the third of the menu window, under Points and Lines.
    Execution e = run("", "", {clic(21, 94), clic(cx, cy), clic(cx + r, cy), vue, FIN, non});
    ASSERT_EQ(e.status, 0) << e.sortie;
    for (int k = 0; k < 6; ++k)
        EXPECT_GT(sur[k], 0) << "the circle is drawn at (" << autour[k][0] << ", " << autour[k][1] << ")";
    EXPECT_EQ(centre, 0) << "nothing is drawn at its centre";
}

}  // namespace

namespace {

// Every file under a folder with its bytes, by its path from the folder.
std::map<std::string, std::string> contenu(const fs::path& dossier)
{
    std::map<std::string, std::string> c;
    for (const auto& e : fs::recursive_directory_iterator(dossier)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream t;
        t << in.rdbuf();
        c[fs::relative(e.path(), dossier).string()] = t.str();
    }
    return c;
}

// The files of a folder (not its sub-folders), by name.
std::vector<std::string> fichiers(const fs::path& dossier)
{
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dossier))
        if (e.is_regular_file()) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// An installation copied for the test, started as make run starts the bundled one: a point is
// drawn, File > Save asks for a name in a chooser that starts in the work folder, the name typed
// there saves the piece and its companion files beside it; Save as under another name puts that
// one's companions beside it too. The installation's data folder is byte for byte as it was.
TEST_F(Program, SavesGoWhereTheUserPutsThemAndNeverIntoTheInstallation)
{
    const fs::path source = fs::path(ZVCAM_RUN).parent_path().parent_path();
    const fs::path inst = dir_ / "installation";
    fs::create_directories(inst / "tools");
    fs::copy(source / "data", inst / "data", fs::copy_options::recursive);
    fs::copy_file(ZVCAM_RUN, inst / "tools" / "zvcam-run");
    lanceur_ = (inst / "tools" / "zvcam-run").string();
    const auto avant = contenu(inst / "data");

    const char* photos = getenv("ZV_SHOT_DIR");
    auto photo = [&](const char* nom) {
        if (!photos) return;
        const std::string c = "import -display " + x_->name() + " -window root " + photos + "/" + nom + ".png";
        if (system(c.c_str()) != 0) ADD_FAILURE() << c;
    };
    // The chooser's title and the folder its selection field starts from, as the user sees them.
    bool choix1 = false, choix2 = false;
    auto choisit = [&](bool* vu, const char* photo_nom) {
        Geste g;
        g.regarde = [&, vu, photo_nom](Display* d, int, int) {
            *vu = attend_fenetre(d, "Save a file") != 0;
            usleep(500000);
            photo(photo_nom);
        };
        return g;
    };
    // At the end of the chooser's selection field, rubs out `efface` characters and types the name.
    auto tape = [](int efface, const char* t) {
        Geste g;
        g.regarde = [efface, t](Display* d, int, int) {
            zvtest::fake_key(d, XK_End);
            for (int i = 0; i < efface; ++i) zvtest::fake_key(d, XK_BackSpace);
            for (const char* c = t; *c; ++c) zvtest::fake_key(d, static_cast<unsigned long>(*c));
            zvtest::fake_key(d, XK_Return);
            usleep(500000);
        };
        return g;
    };
    Geste sauve;
    sauve.menu = 1;
    sauve.entree = 2;
    Geste apres;
    apres.regarde = [&](Display*, int, int) {
        for (int i = 0; i < 100 && !fs::exists(dir_ / "AUTRE.PCE"); ++i) usleep(100000);
        usleep(500000);
        photo("saved_as");
    };
    // The project export (1035) offers the work folder too.
    bool choix3 = false;
    Geste exporte;
    exporte.regarde = [&](Display*, int, int) {
        for (int i = 0; i < 100 && !fs::exists(dir_ / "PROJET.PCE"); ++i) usleep(100000);
        usleep(500000);
    };
    // A drawing exported for another system (1093) is offered the work folder as well.
    bool choix4 = false, panneau = false;
    Geste dessin;
    dessin.regarde = [&](Display*, int, int) {
        for (int i = 0; i < 100 && !fs::exists(dir_ / "DESSIN.DXF"); ++i) usleep(100000);
    };
    Geste non;
    non.touche = XK_n;
    Execution r = run("", "", {clic(21, 46), clic(300, 300), touche(XK_Escape), sauve, choisit(&choix1, "save_asks"),
                               tape(0, "PIECE.PCE"), touche(XK_Escape), touche(XK_Escape), frappe("!1033"), choisit(&choix2, "save_as"), tape(9, "AUTRE.PCE"),
                               apres, frappe("!1035"), choisit(&choix3, "export"), tape(9, "PROJET.PCE"), exporte,
                               frappe("!1093"), choisit(&choix4, "export_dxf"), tape(0, "DESSIN.DXF"),
                               tolerance('V', &panneau, "export_dxf_panel.png"), dessin, FIN, non});
    ASSERT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix1) << "File > Save on a piece without a name asks for one";
    EXPECT_TRUE(choix2);
    EXPECT_TRUE(choix3);
    EXPECT_TRUE(fs::exists(dir_ / "PROJET.PCE")) << "the project goes to the work folder the chooser starts in";
    EXPECT_TRUE(choix4 && panneau);
    EXPECT_TRUE(fs::exists(dir_ / "DESSIN.DXF")) << "so does the exported drawing";
    for (const char* nom : {"PIECE.PCE", "PIECE.COL", "PIECE.EQU", "PIECE.INI", "PIECE.LAY", "PIECE.MAT",
                            "AUTRE.PCE", "AUTRE.COL", "AUTRE.EQU", "AUTRE.INI", "AUTRE.LAY", "AUTRE.MAT"})
        EXPECT_TRUE(fs::exists(dir_ / nom)) << nom << " beside the piece, in " << ::testing::PrintToString(fichiers(dir_));
    const auto apres_tout = contenu(inst / "data");
    std::vector<std::string> changes;
    for (const auto& [nom, octets] : apres_tout)
        if (!avant.count(nom) || avant.at(nom) != octets) changes.push_back(nom);
    for (const auto& [nom, octets] : avant)
        if (!apres_tout.count(nom)) changes.push_back(nom);
    EXPECT_TRUE(changes.empty()) << "the installation is unchanged: " << ::testing::PrintToString(changes);
}

}  // namespace

namespace {

// The launcher's directories, read from the environment it hands the program (the program
// replaced by env): what the user writes (pieces, exchanges, images, record cards) goes to the
// work directory, what the installation ships is read from its data folder.
TEST(Launcher, UserFilesGoToTheWorkDirectoryAndShippedOnesAreReadFromTheInstallation)
{
    zvtest::TempDir travail;
    const zvtest::RunResult r =
        zvtest::run_program({ZVCAM_RUN}, {}, {{"ZVCAM", "/usr/bin/env"}, {"ZZCUR", travail.path().string()}});
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> v;
    std::istringstream lignes(r.out);
    for (std::string l; std::getline(lignes, l);)
        if (const size_t k = l.find('='); k != std::string::npos) v[l.substr(0, k)] = l.substr(k + 1);
    const std::string w = fs::canonical(travail.path()).string();
    for (const char* n : {"ZZCUR", "ZZEXCHANGE", "ZZASC", "ZZIMA", "ZZFIC", "ZZCOUPE", "ZZTRANS", "ZZSYM", "ZZHUI"})
        EXPECT_EQ(v[n], w) << n;
    const fs::path data = fs::canonical(fs::path(ZVCAM_RUN).parent_path().parent_path() / "data");
    for (const char* n : {"ZZINI", "ZZMNU", "ZZMAT"})
        EXPECT_EQ(v[n], data.string()) << n;
}

// Frame and symbol files an installation ships are copied into the work directory once, where
// the user's own are written: a second start keeps the user's version of one of them.
TEST(Launcher, ShippedFramesAndSymbolsAreCopiedOnceIntoTheWorkDirectory)
{
    zvtest::TempDir inst, travail;
    fs::create_directories(inst.path() / "tools");
    fs::create_directories(inst.path() / "data");
    fs::copy_file(ZVCAM_RUN, inst.path() / "tools" / "zvcam-run");
    const fs::path data = fs::path(ZVCAM_RUN).parent_path().parent_path() / "data";
    for (const char* f : {"DEFAULT.COL", "DEFAULT.LAY", "DEFAULT.PLT", "DEFAULT.EQU", "INI_MBDD.MAX", "DEFAULT.TTU",
                          "DEFAULT.CPO", "DEFAULT.CAM"})
        fs::copy_file(data / f, inst.path() / "data" / f);
    auto ecrit = [](const fs::path& p, const std::string& t) { std::ofstream(p, std::ios::binary) << t; };
    auto lit = [](const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    ecrit(inst.path() / "data" / "PORTE.HUI", "shipped frame");
    ecrit(inst.path() / "data" / "ARBRE.SYM", "shipped symbol");
    const std::string launcher = (inst.path() / "tools" / "zvcam-run").string();
    const std::map<std::string, std::string> env{{"ZVCAM", "/usr/bin/true"}, {"ZZCUR", travail.path().string()}};
    ASSERT_EQ(zvtest::run_program({launcher}, {}, env).status, 0);
    EXPECT_EQ(lit(travail.path() / "PORTE.HUI"), "shipped frame");
    EXPECT_EQ(lit(travail.path() / "ARBRE.SYM"), "shipped symbol");
    ecrit(travail.path() / "PORTE.HUI", "the user's frame");
    const zvtest::RunResult r = zvtest::run_program({launcher}, {}, env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lit(travail.path() / "PORTE.HUI"), "the user's frame");
    EXPECT_EQ(lit(inst.path() / "data" / "PORTE.HUI"), "shipped frame");
}

}  // namespace
