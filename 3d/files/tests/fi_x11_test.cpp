// The file commands on the shared X server: the renaming log read back from the text editor,
// and the converter's overwrite question answered from the keyboard through XTest. They sort
// after the other tests of the program: the window layer keeps its display once a fixture of
// the X server has ended, so no test without a server may follow them in one run.
#include "gx_test.h"

#include <X11/keysym.h>
#include <Xm/Text.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "ba_msg.h"
#include "fi_gin.h"
#include "fi_ren.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "io_fer.h"
#include "io_fic.h"
#include "x11_edi.h"
#include "x11_fen.h"

namespace {

namespace fs = std::filesystem;


class OverwriteQuestion : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ouvre_messages((zvtest::source_dir() / "data" / "msg").string()));
        ouvre_fenetre_message();
        g_ = open_fenetre(200, 800, 200, 600);
        ASSERT_GT(g_, 0);
        select_fenetre(g_);
        delai_script_ = std::chrono::milliseconds(400);
        settle();
        snprintf(sstate[88], LONG_SSTATE, "%s", dir_.path().c_str());
        dir_.write("THERE.IGS", "x");
        istate[IS_CHOIX_INTERFACE] = 1;
        no_nofo = 1096;
    }
    void TearDown() override
    {
        if (g_ > 0) {
            ferme_fenetre_liste();
            ferme_fenetre_message();
        }
        efface_question(0);
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }
    void vers_fenetre()
    {
        Window e;
        int rx = 0, ry = 0;
        XTranslateCoordinates(peer_, xwindow(g_), DefaultRootWindow(peer_), 300, 200, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
    }
    zvtest::TempDir dir_;
    int g_ = -1;
};

TEST_F(OverwriteQuestion, YesOverwritesNoKeepsThePreviousName)
{
    // The answers of question 83 are "-Yes -No", given as 2 and 3 (1 is a click on the question
    // itself): Yes, answer 2, takes the existing file.
    const struct {
        const char* touche;
        int resultat;
        const char* garde;
    } cases[] = {{"y", 0, "THERE.IGS"}, {"n", 1, "OLD.IGS"}};
    for (const auto& c : cases) {
        snprintf(sstate[89], LONG_SSTATE, "%s", "OLD.IGS");
        char nom[] = "THERE.";
        const int r = joue([&] { return verifie_inter(nom, 1); }, [&] {
            attend_fenetre("Question");
            vers_fenetre();
            tape(c.touche);
        });
        EXPECT_EQ(r, c.resultat) << c.touche;
        EXPECT_STREQ(sstate[89], c.garde) << c.touche;
    }
}


// ---- the renaming command ----

class RenamingCommand : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        principale_ = open_main_window();
        ASSERT_NE(principale_, FEN_NON_OUVERTE);
        dir_.write("MSG_ERRE.DAT", "# errors\n|0|506|No catalogue|\n|9|1|-|\n");
        dir_.write("MSG_MESS.DAT", "# messages\n|0|1274|Part files renamed|\n"
                                   "|0|1278|No file renamed|\n|9|1|-|\n");
        char t[TAILLE_TEXTE_MSG];
        init_msg_std();
        ASSERT_EQ(f_er_open(dir_.path().c_str(), t), 0) << t;
        ASSERT_EQ(f_me_open(dir_.path().c_str(), t), 0) << t;
        fs::create_directories(dir_.path() / "tmp");
        // A work directory is needed for temporary names (read in lower case: not the test's).
        setenv("ZZCUR", "/tmp", 1);
        snprintf(sstate[48], LONG_SSTATE, "%s", (dir_.path() / "tmp").c_str());
        snprintf(sstate[2], LONG_SSTATE, "%s", dir_.path().c_str());
    }
    void TearDown() override
    {
        grx_fin_editeur();
        settle();
        unsetenv("ZZCUR");
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }
    std::string editeur()
    {
        Widget appli = grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(principale_)));
        Widget shell = appli ? XtNameToWidget(appli, "Editeur") : nullptr;
        Widget texte = shell ? XtNameToWidget(shell, "*text") : nullptr;
        if (!texte)
            return "<no editor>";
        char* t = XmTextGetString(texte);
        std::string r = t ? t : "";
        XtFree(t);
        return r;
    }
    zvtest::TempDir dir_;
    int principale_ = FEN_NON_OUVERTE;
};

void le32(std::string& s, int32_t v)
{
    for (int k = 0; k < 4; ++k)
        s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xff);
}

TEST_F(RenamingCommand, TheLogIsShownInTheEditor)
{
    std::string cat;
    for (int v : {7, 1, 5, 0, 0, 0, 0, 0})
        le32(cat, v);
    for (const auto& [type, nom] : std::vector<std::pair<int, std::string>>{{4000, "TITLE"}, {301, "BRACKET"}}) {
        le32(cat, type);
        cat += std::string(32, '\0');
        // The title record carries the catalogue's date.
        for (std::string t : {nom, std::string(type == 4000 ? "19/12/126 16:36" : "")}) {
            t.resize(40, '\0');
            cat += t;
        }
        cat += std::string(120, '\0');
    }
    dir_.write("ELEM.CAT", cat);
    dir_.write("!EL_BRAC.002", "part");
    EXPECT_EQ(renomme_fichier_zorvancv3(1050, 0), 0);
    settle();

    const std::string d = dir_.path().string();
    EXPECT_EQ(editeur(), "\n*** " + d + " ***\nPart files renamed\n" + d + "/!EL_BRAC.002 --> " + d +
                             "/BRACKET.PCE\n");
    EXPECT_TRUE(fs::exists(dir_.path() / "BRACKET.PCE"));
}


}  // namespace
