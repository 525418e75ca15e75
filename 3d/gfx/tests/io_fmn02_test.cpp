// Function-code source on a private X server with mwm: texts typed with XTest into the band's
// entry field, buttons clicked, the commands run heard through the dispatcher's test hook; the
// macro file loaded from fixtures, and loaded under an allocator too small for it.
#include "io_fme_fixture.h"

#include "bd_loc.h"
#include "bd_max.h"
#include "io_fmn.h"

#include <X11/XKBlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <utility>

int agu_exec_fonction(int code, int element);
extern int (*agu_exec_essai)(int code, int element);

namespace {

using gxtest::MainWindow;
using Appels = std::vector<std::pair<int, int>>;

Appels appels;
bool fen_allumee = false;
int bouton_fen = -1;

const char* const MACROS =
    "# Command words of the tests\n"
    "CUT 213-214   # cut in two\n"
    "AB 1\n"
    "LONGWORD\n"
    "QUITTER 99\n"
    "LATER 99-213\n"
    "PIECES 40000-213.9-32769-0\n"
    "dupe 301\n"
    "DUPE 302\n"
    "   # an indented comment\n"
    "HALF 215#no blank before the comment\n";

class Source : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        if (HasFatalFailure())
            return;
        tmp_.write("MSG_MACR.DAT", MACROS);
        snprintf(sstate[6], LONG_SSTATE, "%s", tmp_.path().string().c_str());
        ASSERT_EQ(ouvre_macro(), 0);
        appels.clear();
        agu_exec_essai = [](int code, int element) {
            appels.emplace_back(code, element);
            fen_allumee = bouton_fen >= 0 && grx_bouton_est_il_enfonce(bouton_fen);
            return code == 666 ? 17 : code + 1000;
        };
        ouvre();
        bouton_fen = Zone_info.Bou_fen.nobou;
    }
    void TearDown() override
    {
        agu_exec_essai = nullptr;
        bouton_fen = -1;
        ferme_macro();
        MainWindow::TearDown();
    }

    // A button of the main window that carries a function code.
    int bouton(int code, int x)
    {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 1;
        b.attrib = 0x11;
        b.x = x;
        b.y = 200;
        b.largeur = 80;
        b.hauteur = 30;
        b.no_fo = code;
        snprintf(b.titre, sizeof b.titre, "%d", code);
        b.fen_mere = get_nofen_systeme(No_fen_mess);
        EXPECT_EQ(grx_cree_bouton(&b), 0);
        return b.nobou;
    }

    // What the user does, seen from the second client only.
    struct Pas {
        enum Quoi { TEXTE, ECHAP, BOUTON } quoi;
        std::string texte;
        int nobou;
    };
    struct Point {
        int x, y;
    };

    // Plays the script once the request waits (the entry field, filled with a marker before the
    // call, has been cleared), while this thread runs the call.
    int joue(const std::vector<Pas>& script, const std::function<int()>& appel)
    {
        int champ = Zone_info.Bou_saisie.nobou;
        force_texte_saisie("WWWWWWWWWWWWWWWWWWWW");
        std::map<int, Point> centres;
        for (int n : {champ})
            centre_bouton(n, &centres[n].x, &centres[n].y);
        for (const Pas& p : script)
            if (p.quoi == Pas::BOUTON)
                centre_bouton(p.nobou, &centres[p.nobou].x, &centres[p.nobou].y);
        settle();
        Window fenetre_champ = xbouton(champ);
        std::atomic<bool> fini{false};
        std::thread utilisateur([&] {
            if (!attend_champ_vide(fenetre_champ, fini))
                return;
            for (const Pas& p : script) {
                Point c = centres[p.quoi == Pas::BOUTON ? p.nobou : champ];
                zvtest::fake_click(peer_, c.x, c.y);
                if (p.quoi == Pas::ECHAP)
                    zvtest::fake_key(peer_, XK_Escape);
                else if (p.quoi == Pas::TEXTE)
                    tape(p.texte);
            }
            XSync(peer_, False);
        });
        int r = appel();
        fini = true;
        utilisateur.join();
        return r;
    }
    // Whether the field shows no text right of its first characters, within a minute.
    bool attend_champ_vide(Window w, const std::atomic<bool>& fini)
    {
        auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fini && std::chrono::steady_clock::now() < limite) {
            XWindowAttributes a{};
            XGetWindowAttributes(peer_, w, &a);
            if (a.width > 40 && a.height > 8) {
                XImage* im = XGetImage(peer_, w, 20, 3, a.width - 30, a.height - 6, AllPlanes, ZPixmap);
                bool vide = im != nullptr;
                if (im) {
                    unsigned long fond = XGetPixel(im, im->width - 1, im->height / 2);
                    for (int y = 0; y < im->height && vide; y++)
                        for (int x = 0; x < im->width && vide; x++)
                            vide = XGetPixel(im, x, y) == fond;
                    XDestroyImage(im);
                }
                if (vide)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Keys of the text, then Return, from the second client.
    void tape(const std::string& texte)
    {
        for (char c : texte) {
            KeySym s = c == ' ' ? XK_space : KeySym(static_cast<unsigned char>(c));
            KeyCode k = XKeysymToKeycode(peer_, s);
            bool maj = XkbKeycodeToKeysym(peer_, k, 0, 0) != s;
            zvtest::fake_key(peer_, s, maj ? ShiftMask : 0);
        }
        zvtest::fake_key(peer_, XK_Return);
    }
    zvtest::TempDir tmp_;
};

// Each script is played before the call; the call answers once the script satisfies it.
TEST_F(Source, TypedTextsButtonsAndKeys)
{
    int b4321 = bouton(4321, 100), b35 = bouton(35, 200);
    const int sans = MAXELT_gen;
    struct Cas {
        const char* nom;
        std::vector<Pas> script;
        Appels appels;
        int resultat;
    } cas[] = {
        {"macro, lower case, blanks", {{Pas::TEXTE, " cut ", 0}}, {{213, 0}, {214, 0}}, 1214},
        {"a code", {{Pas::TEXTE, "!213", 0}}, {{213, sans}}, 1213},
        {"a code with zeros", {{Pas::TEXTE, "!  0213", 0}}, {{213, sans}}, 1213},
        {"only 99", {{Pas::TEXTE, "quitter", 0}}, {}, 99},
        {"the code of the end of work is not run here", {{Pas::TEXTE, "!99", 0}}, {}, 99},
        {"99 then a code", {{Pas::TEXTE, "Later", 0}}, {{213, 0}}, 1213},
        {"pieces out of range", {{Pas::TEXTE, "PIECES", 0}}, {{0, 0}, {213, 0}, {32769, 0}, {0, 0}}, 1000},
        {"the first of two equal words", {{Pas::TEXTE, "DUPE", 0}}, {{301, 0}}, 1301},
        {"a comment straight after the code", {{Pas::TEXTE, "half", 0}}, {{215, 0}}, 1215},
        {"a command that cancels", {{Pas::TEXTE, "!666", 0}}, {{666, sans}}, 0},
        {"Escape", {{Pas::ECHAP, "", 0}}, {}, 0},
        {"a button's code", {{Pas::BOUTON, "", b4321}}, {}, 4321},
        {"35 asks again", {{Pas::BOUTON, "", b35}, {Pas::TEXTE, "!214", 0}}, {{214, sans}}, 1214},
        {"nothing to run asks again",
         {{Pas::TEXTE, "!0", 0},
          {Pas::TEXTE, "!", 0},
          {Pas::TEXTE, "!abc", 0},
          {Pas::TEXTE, "AB", 0},
          {Pas::TEXTE, "LONGWORD", 0},
          {Pas::TEXTE, "nothing", 0},
          {Pas::TEXTE, "", 0},
          {Pas::TEXTE, "!7", 0}},
         {{7, sans}},
         1007},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        appels.clear();
        EXPECT_EQ(joue(c.script, [] { return appel_fonction(0, 0); }), c.resultat);
        EXPECT_EQ(appels, c.appels);
        EXPECT_EQ(texte(Zone_info.Bou_mess.nobou), "Function or command: ");
    }
}

// The function a dispatcher call names is lit while the prompt waits and cleared after it.
TEST_F(Source, TheCallersFunctionIsLitWhileItWaits)
{
    fen_allumee = false;
    EXPECT_EQ(joue({{Pas::TEXTE, "!52", 0}}, [] { return aller_menu(30019, 0); }), 1052);
    EXPECT_TRUE(fen_allumee);
    EXPECT_FALSE(grx_bouton_est_il_enfonce(Zone_info.Bou_fen.nobou));
}

// Loading: the table grows past its first 150 entries, a last line without its line end counts;
// a missing file gives 1 and no macro.
TEST_F(Source, LargeAndMissingMacroFiles)
{
    ferme_macro();
    std::string grand;
    // The last line has no line end.
    for (int i = 1; i <= 451; i++)
        grand += (i > 1 ? "\n" : "") + ("WORD" + std::to_string(i) + " " + std::to_string(i));
    tmp_.write("MSG_MACR.DAT", grand);
    ASSERT_EQ(ouvre_macro(), 0);
    for (int i : {1, 150, 151, 451}) {
        appels.clear();
        EXPECT_EQ(joue({{Pas::TEXTE, "word" + std::to_string(i), 0}}, [] { return appel_fonction(0, 0); }), 1000 + i);
        EXPECT_EQ(appels, (Appels{{i, 0}}));
    }
    ferme_macro();
    ferme_macro();  // a second close frees nothing

    std::filesystem::remove(tmp_.file("MSG_MACR.DAT"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(ouvre_macro(), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Code 15"), std::string::npos);
    appels.clear();
    EXPECT_EQ(joue({{Pas::TEXTE, "CUT", 0}, {Pas::TEXTE, "!9", 0}}, [] { return appel_fonction(0, 0); }), 1009);
    EXPECT_EQ(appels, (Appels{{9, MAXELT_gen}}));
}

// The largest block the allocator can hand out now.
unsigned plus_grand_bloc()
{
    // The allocator tells each refusal on the output.
    testing::internal::CaptureStdout();
    unsigned bas = 0, haut = 1u << 26;
    while (bas + 8 < haut) {
        unsigned m = bas + (haut - bas) / 2;
        if (void* p = mallocC(m)) {
            freeC(p, m);
            bas = m;
        } else {
            haut = m;
        }
    }
    testing::internal::GetCapturedStdout();
    return bas;
}

// A load that runs out of memory leaves no macro and gives back everything it took.
TEST(MacroMemory, AnAbandonedLoadGivesEverythingBack)
{
    ASSERT_EQ(alloue_allocC(4000000, 2), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    zvtest::TempDir tmp;
    snprintf(sstate[6], LONG_SSTATE, "%s", tmp.path().string().c_str());
    unsigned libre = plus_grand_bloc();
    ASSERT_GT(libre, 10000u);
    std::string mot(200, 'W');
    std::string texte;
    for (unsigned i = 0; i < libre / 200 + 200; i++)
        texte += mot + std::to_string(i) + " 12-13\n";
    tmp.write("MSG_MACR.DAT", texte);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ouvre_macro(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(plus_grand_bloc(), libre);
    EXPECT_EQ(ferme_macro(), 0);
    EXPECT_EQ(plus_grand_bloc(), libre);
    tmp.write("MSG_MACR.DAT", "SMALL 1-2\n");
    EXPECT_EQ(ouvre_macro(), 0);
    EXPECT_LT(plus_grand_bloc(), libre);
    ferme_macro();
    EXPECT_EQ(plus_grand_bloc(), libre);
    desalloue_init();
    desalloue_allocC();
}

}  // namespace
