// The state display buffer shown as a real item window on the shared X server: the user types a
// value and confirms or cancels with the two buttons, through XTest.
#include "gx_test.h"

#include "ba_aff.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_itm.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

// A minimal panel set for charge_panels() to open the main window with; the tests do not touch its
// Count item.
const char* const PANELS = R"(#:ZONE_PANELS
DEBUT
|TITRE||Ordinary|
|NOFO|201|
|TAILLE|100,300|
|REFERENCE|10|
|ISTATE|12|0|1||Count|10,150,6|
FIN
FIN_PANELS
)";

// The item window's changes go to the buffer's handler.
int vers_tampon(int genre, int indice, int* ival, double* dval, char* texte)
{
    // The handler takes values where the window hands over pointers, so a null ival or dval
    // becomes 0, while texte is passed on as it is.
    return pmaj_mod_aff(genre, indice, ival ? *ival : 0, dval ? *dval : 0.0, texte);
}

// Defaults come first from pinit_mod_aff(), then the given fields replace them. In these tests
// type 1 has its value in bstate, 2 in istate and 4 in sstate, while 5 is a plain label.
PROC_AFFICHE item(const char* cle, int type, const char* chaine, int col, int larg, int haut, const char* dom = "")
{
    PROC_AFFICHE a;
    pinit_mod_aff(&a);
    std::snprintf(a.label, sizeof a.label, "%s", cle);
    a.type = type;
    std::snprintf(a.chaine, sizeof a.chaine, "%s", chaine);
    std::snprintf(a.domaine, sizeof a.domaine, "%s", dom);
    a.col = col, a.larg = larg, a.haut = haut;
    return a;
}

class DisplayBufferWindow : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        // A fatal assertion in the base SetUp() only leaves that function, so it has to be tested
        // for here before going on.
        if (HasFatalFailure()) return;
        main_ = charge_panels(dir_, PANELS, "|0|1|Title|\n|0|63|Cancel|\n|0|64|OK|\n|0|1316|Accepted values:|\n");
        ASSERT_NE(main_, FEN_NON_OUVERTE);
        pinit_tampon_aff();
        ASSERT_EQ(pajout_liste_tampon_aff(), 0);
        pajout_titre_tampon_aff("  Vocabulary  ");
        compte_ = item("count", 2, "Count", 150, 6, 2, "1..20");
        nom_ = item("name", 4, "Name", 150, 12, 2);
        choix_ = item("flag", 1, "Bold", 10, 2, 2);
        PROC_AFFICHE l = item("lab", 5, "Fields of the sheet", 10, 20, 1);
        for (PROC_AFFICHE* a : {&l, &compte_, &nom_, &choix_})
            ASSERT_EQ(pajout_tampon_aff(1, a), 0);
        // The starting values can be written only now: their slots are given by indice, which is
        // read after the items have gone into the buffer. The 4 lies within the domain 1..20.
        istate[compte_.indice] = 4;
        std::snprintf(sstate[nom_.indice], LONG_SSTATE, "first");
        bstate[choix_.indice] = 0;
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse: the item windows, then the buffer they show, then the
        // panels, and the graphics last.
        fin_creation_fenetres_items();
        pdesalloc_tampon_aff();
        decharge_panels();
        Graphics::TearDown();
    }
    // The two buttons are the last two items of the window.
    int bouton(int depuis_la_fin)
    {
        // An argument of 2 gives the confirm button and 1 the cancel button. n goes in as the
        // capacity of b and comes back as the number of buttons found; with none the result is -1.
        const int ipan = indice_panel_items(3);
        int b[8], n = 8;
        recup_boutons_item(ipan, Tab_pan[ipan].nb_items - depuis_la_fin, &n, b);
        return n > 0 ? b[0] : -1;
    }
    int montre(const std::function<void()>& script)
    {
        // The handler is registered before the window is shown. resultat starts at -1, which
        // matches neither the 1 of a confirmation nor the 0 of a cancel, so a call that never sets
        // it fails the test.
        debut_creation_fenetres_items(vers_tampon);
        int resultat = -1;
        joue_avec([&] { paffiche_tampon_aff(&resultat); }, script);
        return resultat;
    }
    zvtest::TempDir dir_;
    int main_ = FEN_NON_OUVERTE;
    PROC_AFFICHE compte_, nom_, choix_;
};

TEST_F(DisplayBufferWindow, ConfirmKeepsTheTypedValues)
{
    const int r = montre([&] {
        // An assertion in this lambda ends the script only; the checks after montre() still run.
        ASSERT_NE(attend_fenetre("Vocabulary"), 0u);
        // The window is mapped before its buttons take clicks.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        screenshot("display_buffer");
        vers_bouton(bouton(2));
        clic();
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(bstate[BS_VALIDATION_FENETRE_ITEM], 1);
    // The script clicks without typing, so the values written in SetUp() must come through the
    // confirmation unchanged.
    EXPECT_EQ(istate[compte_.indice], 4);
    EXPECT_STREQ(sstate[nom_.indice], "first");
}

TEST_F(DisplayBufferWindow, CancelGivesZeroWhateverWasSet)
{
    bstate[choix_.indice] = 1;
    const int r = montre([&] {
        ASSERT_NE(attend_fenetre("Vocabulary"), 0u);
        // The window is mapped before its buttons take clicks.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        vers_bouton(bouton(1));
        clic();
    });
    // Result and validation flag are both 0 here, where a confirmation gives 1 for both.
    EXPECT_EQ(r, 0);
    EXPECT_EQ(bstate[BS_VALIDATION_FENETRE_ITEM], 0);
}

}  // namespace

#include "ba_choix_test.h"
#include "ba_std.h"
#include "io_ini.h"
#include "x11_pal.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A file that cannot be opened gives an empty string, so callers check for emptiness before
// comparing: two missing files would compare equal.
std::string contenu_fichier(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The palette commands on the window layer's real colours: saved under the chosen name, read
// back into the colours.
class PaletteFile : public gxtest::Graphics {
protected:
    void TearDown() override
    {
        // The scripted answer is shared state that outlives the test, so it is reset to keep it
        // from answering a chooser in a later one.
        batest::script_choix() = batest::ScriptChoix{};
        Graphics::TearDown();
    }
    zvtest::TempDir dir_;
};

TEST_F(PaletteFile, SavedAndLoadedUnderTheChosenName)
{
    grx_affecte_max_couleur_trace(32);
    // Taken beyond the reserved colours, so that the test does not alter one of those.
    const int k = grx_recup_max_couleur_reserve() + 4;
    snprintf(sstate[52], LONG_SSTATE, "%s", dir_.path().c_str());
    // The scripted chooser answers with this directory and name; the 1 accepts, and the 0 used
    // further down cancels.
    batest::script_choix() = batest::ScriptChoix{true, 1, dir_.path().string(), "MINE.COL"};
    ASSERT_EQ(fichier_couleurs(0), 0);
    EXPECT_STREQ(sstate[77], "MINE.COL");
    // What the palette writer itself writes.
    ecrit_palette_nom(dir_.path().c_str(), "OTHER.COL");
    const std::string ecrit = contenu_fichier(dir_.path() / "MINE.COL");
    EXPECT_FALSE(ecrit.empty());
    EXPECT_EQ(ecrit, contenu_fichier(dir_.path() / "OTHER.COL"));
    int avant[3];
    grx_recup_rgb(k, avant);
    // The modulo keeps each component within 0..255, and no shift is a multiple of 256, so all
    // three really change: 200 + 100 gives 44.
    int autre[3] = {(avant[0] + 100) % 256, (avant[1] + 50) % 256, (avant[2] + 10) % 256};
    grx_modif_rgb(k, autre);
    ASSERT_EQ(fichier_couleurs(1), 0);
    int apres[3];
    grx_recup_rgb(k, apres);
    EXPECT_EQ(std::vector<int>(apres, apres + 3), std::vector<int>(avant, avant + 3));
    // A cancelled chooser leaves the colours as they are.
    grx_modif_rgb(k, autre);
    batest::script_choix() = batest::ScriptChoix{true, 0, dir_.path().string(), "MINE.COL"};
    // A cancelled load returns 0 just as a successful one does, so only the colours tell the two
    // apart.
    ASSERT_EQ(fichier_couleurs(1), 0);
    grx_recup_rgb(k, apres);
    EXPECT_EQ(std::vector<int>(apres, apres + 3), std::vector<int>(autre, autre + 3));
}

}  // namespace

#include "ba_asc.h"
#include "ba_clc.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "io_fer.h"
#include "ba_dem.h"

#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <thread>

namespace {

// The image store asks for a name in the message band: an empty answer asks again, a name is
// stored with "/" for "\" and the extension "BMP", Escape ends the command.
class ImageStore : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ouvre_messages((zvtest::source_dir() / "data" / "msg").string()));
        // The message band with its entry field.
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
        g_ = open_fenetre(200, 800, 200, 600);
        ASSERT_GT(g_, 0);
        select_fenetre(g_);
        delai_script_ = std::chrono::milliseconds(400);
        journal_ = dir_.path() / "journal.txt";
        setenv("ZV_JOURNAL", journal_.c_str(), 1);
        // Follows each change of ZV_JOURNAL, here and in TearDown(), so that the journal takes up
        // the new setting.
        journal_relu();
        // The tests look for the stored image in this same directory.
        snprintf(sstate[48], LONG_SSTATE, "%s", dir_.path().c_str());
        settle();
    }
    void TearDown() override
    {
        unsetenv("ZV_JOURNAL");
        journal_relu();
        // g_ stays at -1 until the graphic window is opened, so a set-up that failed earlier skips
        // the closing, while a test that failed later still closes the band.
        if (!HasFatalFailure() || g_ > 0) ferme_fenetre_message();
        efface_question(0);
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }
    // Reading also removes the file, so a second call returns only what was written since. A
    // missing file gives an empty list.
    std::vector<std::string> journal()
    {
        std::vector<std::string> l;
        std::ifstream f(journal_);
        for (std::string s; std::getline(f, s);) l.push_back(s);
        std::filesystem::remove(journal_);
        return l;
    }
    zvtest::TempDir dir_;
    std::filesystem::path journal_;
    int g_ = -1;
};

TEST_F(ImageStore, AnEmptyAnswerAsksAgainAndANameIsStored)
{
    // The user names the image, then points at the graphic window.
    const auto pointe = [&] {
        Window e;
        int rx = 0, ry = 0;
        // The click takes screen coordinates, so the point (300, 200) of the graphic window is
        // first translated to the root window.
        XTranslateCoordinates(peer_, xwindow(g_), DefaultRootWindow(peer_), 300, 200, &rx, &ry, &e);
        // Leaves the command time to take the name and start waiting for the point.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        zvtest::fake_click(peer_, rx, ry);
    };
    const int r = joue([] { return mac_stocke_image(1029, 0); }, [&] {
        saisit("");
        saisit("IMAGE");
        pointe();
    });
    EXPECT_EQ(r, 0);
    // A 320 x 232 black-and-white bitmap, as its header says.
    std::ifstream f(dir_.path() / "IMAGE.BMP", std::ios::binary);
    ASSERT_TRUE(f) << "no image written";
    std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The last header field read below covers bytes 28 and 29, so 30 bytes are needed before mot()
    // may index them.
    ASSERT_GE(octets.size(), 30u);
    const auto mot = [&](size_t i, int n) {
        uint32_t v = 0;
        // BMP numbers are little-endian, so the bytes are taken from the last to the first: 40 01
        // 00 00 in hexadecimal gives 0x140 = 320. The unsigned cast keeps bytes from 0x80 up from
        // being sign-extended.
        for (int k = n - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(octets[i + size_t(k)]);
        return v;
    };
    EXPECT_EQ(octets.substr(0, 2), "BM");
    // In a BMP header the width is at offset 18, the height at 22, the bits per pixel at 28 and
    // the file size at 2.
    EXPECT_EQ(mot(18, 4), 320u);
    EXPECT_EQ(mot(22, 4), 232u);
    EXPECT_EQ(mot(28, 2), 1u);
    EXPECT_EQ(mot(2, 4), octets.size());
}

TEST_F(ImageStore, AnImageThatCannotBeWrittenIsNeitherCopiedNorLeft)
{
    const int r = joue([] { return mac_stocke_image(1029, 0); }, [&] {
        saisit("b:\\IMAGE");
        Window e;
        int rx = 0, ry = 0;
        XTranslateCoordinates(peer_, xwindow(g_), DefaultRootWindow(peer_), 300, 200, &rx, &ry, &e);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        zvtest::fake_click(peer_, rx, ry);
    });
    // The command returns 0 here as it does after a stored image, so the search of the directory
    // is what shows that nothing was left.
    EXPECT_EQ(r, 0);
    // "b:/IMAGE.BMP" names a directory that is not there: nothing is written or copied.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().filename().string().find("IMAGE"), std::string::npos) << e.path();
}

TEST_F(ImageStore, EscapeEndsTheCommand)
{
    // Escape is the only input, with no name and no click, so the command has to end on it by
    // itself.
    const int r = joue([] { return mac_stocke_image(1029, 0); }, [&] { touche(XK_Escape); });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(journal().empty());
}

}  // namespace
