// Start-up of the window layer: the settings file, directories, the display, the measured
// metrics, and what happens when the X server goes away.
#include "x11_test.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using x11test::Layer;

// A snapshot of eight settings taken through their getters, so that one case can look at several
// of them and two snapshots can be compared byte by byte.
struct Reglages {
    char font[40];
    int lar, tabord, sans_titre, titre, trace, rendu, appli;
};

Reglages lit_reglages()
{
    // Zeroed first, because whole snapshots are compared with memcmp: the bytes after the end of
    // the font name would otherwise hold whatever was on the stack.
    Reglages r{};
    grx_recup_font(r.font);
    r.lar = grx_recup_lar_carac_alpha();
    r.tabord = grx_get_tabord();
    r.sans_titre = grx_get_tabord_sans_titre();
    r.titre = grx_get_tatitre();
    r.trace = grx_recup_max_couleur_trace();
    r.rendu = grx_recup_max_couleur_rendu();
    r.appli = grx_recup_couleur_application();
    return r;
}

// The settings outlive a case, so each load has to start from these values. A refused line then
// shows as the start value still in place: 48 for the trace colours leaves 32, while 64 replaces
// it.
void remet_reglages()
{
    grx_affecte_font(const_cast<char*>("initial"));
    grx_affecte_lar_carac_alpha(1);
    grx_set_tabord(1);
    grx_set_tabord_sans_titre(1);
    grx_set_tatitre(1);
    grx_affecte_max_couleur_trace(32);
    grx_affecte_max_couleur_rendu(0);
    // Has to be 0 again before each load, or a colour taken by one case would keep out the colour
    // of the next.
    grx_affecte_couleur_application(0);
}

TEST(IniFile, KeysValuesAndRefusals)
{
    zvtest::TempDir d;
    x11test::prepare_state(d.path().string() + "/");
    struct Cas {
        const char* ligne;
        // A predicate instead of a single expected number, since some cases also check that a
        // neighbouring setting stayed as it was.
        std::function<bool(const Reglages&)> attendu;
    };
    // Limits and syntax side by side: 16 rendering colours leave 0 but 17 are taken, and a bad
    // border leaves 1. Blanks around key and value are dropped, text from # on is ignored, and =
    // does not separate key from value. A key alone empties the font name, and a name of 43
    // characters is cut to 39, which with its terminator fills the 40 bytes.
    const Cas cas[] = {
        {"MAX_COULEUR_TRACE 48", [](const Reglages& r) { return r.trace == 32; }},
        {"MAX_COULEUR_TRACE 64", [](const Reglages& r) { return r.trace == 64; }},
        {"MAX_COULEUR_RENDU 16", [](const Reglages& r) { return r.rendu == 0; }},
        {"MAX_COULEUR_RENDU 17", [](const Reglages& r) { return r.rendu == 17; }},
        {"BORD_SANS_TITRE 0", [](const Reglages& r) { return r.sans_titre == 1 && r.titre == 1; }},
        {"BORD_SANS_TITRE 4", [](const Reglages& r) { return r.sans_titre == 4 && r.titre == 1; }},
        {"TITRE 22", [](const Reglages& r) { return r.titre == 22; }},
        {"LARG_CARACTERE   9  # comment", [](const Reglages& r) { return r.lar == 9; }},
        {"# LARG_CARACTERE 9", [](const Reglages& r) { return r.lar == 1; }},
        {"LARG_CARACTERE=9", [](const Reglages& r) { return r.lar == 1; }},
        {"  FONT_CARACTERE   7x13  ", [](const Reglages& r) { return strcmp(r.font, "7x13") == 0; }},
        {"FONT_CARACTERE", [](const Reglages& r) { return r.font[0] == 0; }},
        {"FONT_CARACTERE 0123456789012345678901234567890123456789xyz",
         [](const Reglages& r) { return strcmp(r.font, "012345678901234567890123456789012345678") == 0; }},
        {"COULEUR_APPLICATION 0", [](const Reglages& r) { return r.appli == 0; }},
        {"COULEUR_APPLICATION 77", [](const Reglages& r) { return r.appli == 77; }},
        {"BORD_NORMAL -3", [](const Reglages& r) { return r.tabord == 1; }},
        {"", [](const Reglages& r) { return r.tabord == 1 && r.trace == 32; }},
    };
    for (const Cas& c : cas) {
        remet_reglages();
        // The line end belongs to the test: an unfinished last line is skipped, so without it
        // every case would look refused. The empty case becomes a file with one blank line.
        d.write("INI_SYST.DAT", std::string(c.ligne) + "\n");
        ASSERT_EQ(grx_initialise_globales(), 0);
        EXPECT_TRUE(c.attendu(lit_reglages())) << '"' << c.ligne << '"';
    }
    // The application colour is taken only while it is still 0.
    remet_reglages();
    // The first line finds 0 and stores 5; the second then finds 5 and is ignored.
    d.write("INI_SYST.DAT", "COULEUR_APPLICATION 5\nCOULEUR_APPLICATION 6\n");
    grx_initialise_globales();
    EXPECT_EQ(grx_recup_couleur_application(), 5);
    // A last line without its line end is not read.
    remet_reglages();
    d.write("INI_SYST.DAT", "TITRE 30\nTITRE 31");
    grx_initialise_globales();
    EXPECT_EQ(grx_get_tatitre(), 30);
    // No file: -1 and nothing changed.
    remet_reglages();
    std::filesystem::remove(d.file("INI_SYST.DAT"));
    Reglages avant = lit_reglages();
    EXPECT_EQ(grx_initialise_globales(), -1);
    Reglages apres = lit_reglages();
    // Covers all the fields at once, so a load that fails may not reset even one of them.
    EXPECT_EQ(memcmp(&avant, &apres, sizeof avant), 0);
}

// The message directory may end in a language number. Splitting and joining are checked as
// opposites, with language 1 standing for a path that has no number.
TEST(IniDirectories, MessageLanguageAndIcons)
{
    struct Cas { const char* adr; const char* reste; int langue; };
    const Cas cas[] = {{"/opt/msg", "/opt/msg", 1}, {"/opt/msg/12", "/opt/msg", 12},
                       {"/opt/msg/2", "/opt/msg", 2}, {"123", "", 123}, {"", "", 1}};
    for (const Cas& c : cas) {
        // A writable copy, because the number is cut off in place: "/opt/msg/12" becomes
        // "/opt/msg" and the language 12.
        char adr[256];
        strcpy(adr, c.adr);
        // Not a language any case expects, so a result that was never written is noticed.
        int langue = -1;
        grx_decompose_adresse_fichier_message(adr, &langue);
        EXPECT_STREQ(adr, c.reste) << c.adr;
        EXPECT_EQ(langue, c.langue) << c.adr;
    }
    char adr[256] = "/opt/msg";
    int un = 1, sept = 7;
    // Language 1 adds nothing, which leaves the same buffer ready for language 7 to append "/7".
    grx_recup_repertoire_message(adr, &un);
    EXPECT_STREQ(adr, "/opt/msg");
    grx_recup_repertoire_message(adr, &sept);
    EXPECT_STREQ(adr, "/opt/msg/7");

    grx_init_repertoire_icones(const_cast<char*>("/icones"));
    const std::pair<int, const char*> formats[] = {{0, "/icones"}, {2, "/icones/S"}, {3, "/icones/M"},
                                                   {4, "/icones/L"}, {5, "/icones"}};
    // Formats 2, 3 and 4 choose a subdirectory; 0 and 5 fall back to the plain one. The format is
    // kept between the two calls, so it has to be set before the directory is asked for.
    for (auto& [f, attendu] : formats) {
        grx_affecte_format_icone(f);
        char rep[256];
        grx_recup_repertoire_icones(rep);
        EXPECT_STREQ(rep, attendu) << f;
    }
}

// The three results of init_path: 0 when the directory named by the variable exists, 2 when it is
// missing, 1 when the variable is unset or too long. In the last two cases "tmp" is used if it is
// there.
TEST(IniDirectories, WorkDirectoryFromTheEnvironment)
{
    zvtest::TempDir d;
    std::filesystem::create_directories(d.path() / "work" / "sub");
    std::filesystem::create_directories(d.path() / "tmp");
    std::string ici = std::filesystem::current_path().string();
    // The names are looked up relative to the current directory, so the test moves into its own
    // one.
    std::filesystem::current_path(d.path());
    char path[256];

    // Blanks are trimmed, letters lowered, backslashes turned round and a final slash added,
    // giving "work/sub/".
    setenv("ZZCUR", "  WORK\\SUB  ", 1);
    EXPECT_EQ(init_path(path), 0);
    EXPECT_STREQ(path, "work/sub/");
    setenv("ZZCUR", "absent", 1);
    EXPECT_EQ(init_path(path), 2);
    EXPECT_STREQ(path, "tmp");
    setenv("ZZCUR", std::string(60, 'x').c_str(), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(init_path(path), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GFX ERROR\nCode 6: Environment variable(XXSYS) too long\n");
    unsetenv("ZZCUR");
    EXPECT_EQ(init_path(path), 1);
    EXPECT_STREQ(path, "tmp");
    // Without the fallback directory the result stays 1, but the path comes back empty.
    std::filesystem::remove(d.path() / "tmp");
    EXPECT_EQ(init_path(path), 1);
    EXPECT_STREQ(path, "");
    // Put back for later tests in the same process. The checks above are all EXPECT, so a failed
    // one still gets here.
    std::filesystem::current_path(ici);
}

TEST(IniStart, NoDisplayIsError11)
{
    x11test::prepare_state((zvtest::source_dir() / "data").string());
    ASSERT_EQ(grx_alloue_base_fenetres(), 0);
    setenv("DISPLAY", ":65000", 1);
    testing::internal::CaptureStdout();
    // Here 0 means failure, unlike the allocation above, where 0 is success.
    EXPECT_EQ(grx_init_application(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GFX ERROR\nCode 11: Error opening DISPLAY\n");
}

using IniStartup = Layer;

// The shipped settings are read, then the display replaces the metrics by measured ones.
TEST_F(IniStartup, ScreenDepthAndMeasuredMetrics)
{
    char font[40];
    grx_recup_font(font);
    EXPECT_STREQ(font, "7x13");
    EXPECT_EQ(grx_recup_lar_ecran(), 1280);
    EXPECT_EQ(grx_recup_hau_ecran(), 1024);
    EXPECT_GT(grx_recup_lar_ecran_mm(), 0);
    EXPECT_EQ(grx_recup_profondeur_ecran(), 24);
    // Bit positions of the colour parts in a 24-bit pixel: red from bit 16, green from bit 8, blue
    // from bit 0.
    EXPECT_EQ(dec_red, 16);
    EXPECT_EQ(dec_green, 8);
    EXPECT_EQ(dec_blue, 0);
    ASSERT_NE(fontstruct, nullptr);
    EXPECT_EQ(fontstruct->max_bounds.width, 7);
    // Columns of a text field are as wide as the font's characters.
    EXPECT_EQ(grx_recup_lar_carac_alpha(), 7);
    EXPECT_GT(grx_recup_hau_carac_alpha(), 13);
    EXPECT_NE(grx_recup_hau_carac_alpha(), 24);
    EXPECT_GT(grx_recup_lar_sup_alpha(), 0);
    EXPECT_GE(grx_recup_hau_exact_carac_alpha(), 13);
    EXPECT_GT(grx_recup_largeur_scrollbar(), 8);
    // The measuring window and its buttons are gone; slot 0 is the marker.
    EXPECT_EQ(grx_recup_objet_fen(1), nullptr);
    EXPECT_EQ(grx_recup_objet_bout(0), nullptr);
    int x = 1, y = 1;
    // x starts at 1, so the 8 checked next can only have come from this call.
    EXPECT_EQ(grx_recup_taille_scrollbar(1, &x), 0);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(Dep_double_click_x, 10);
    EXPECT_EQ(Dep_double_click_y, 12);
    (void)y;
}

// Losing the server prints a message and saves the piece before the program ends.
TEST_F(IniStartup, LostServerSavesThePiece)
{
    std::string marque = (dir_.path() / "sauv").string();
    // Set before the fork, so that the child inherits the path of the file that proves the save.
    setenv("ZV_TEST_SAUV", marque.c_str(), 1);
    // Text still buffered would be copied into the child and could be printed twice when it exits.
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        int e = open("/dev/null", 1);
        dup2(e, 1);
        close(e);
        std::string log = (dir_.path() / "err").string();
        // The child's messages go to a file, where the parent can read them once it has ended.
        freopen(log.c_str(), "w", stderr);
        // The layer's process: the server goes, the next request meets a broken connection.
        server_->kill_server();
        // XSync waits for an answer from the server, so the broken connection is met here. The
        // loop gives it up to 100 times 20 ms, about two seconds.
        for (int i = 0; i < 100; ++i) {
            XNoOp(x11_disp);
            XSync(x11_disp, False);
            usleep(20000);
        }
        // Reached only if the loss went unnoticed. Status 0 then fails the parent's check for 1,
        // and _exit keeps the child from running the rest of the test program.
        _exit(0);
    }
    int etat = 0;
    waitpid(pid, &etat, 0);
    // Tells a normal exit from death by a signal, for which the exit status has no meaning.
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 1);
    EXPECT_EQ(zvtest::read_file(marque), "saved\n");
    EXPECT_NE(zvtest::read_file(dir_.path() / "err").find("Connection to the X server lost"), std::string::npos);
    unsetenv("ZV_TEST_SAUV");
    // The peer's connection is broken too: closing it would end this process.
    peer_ = nullptr;
}

}  // namespace
