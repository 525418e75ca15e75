// Error window, message line and question boxes on a private X server: the error window found
// from a second client and closed by XTest input, band fields read back, answers looked up.
#include "gx_test.h"

#include "ba_msg.h"
#include "io_fer.h"
#include "io_fic.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <Xm/MessageB.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

using gxtest::cherche;

class Messages : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        std::string msg = (zvtest::source_dir() / "data" / "msg").string();
        char t[TAILLE_TEXTE_MSG];
        init_msg_std();
        ASSERT_EQ(f_er_open(msg.c_str(), t), 0) << t;
        ASSERT_EQ(f_me_open(msg.c_str(), t), 0) << t;
    }
    void TearDown() override
    {
        efface_question(0);
        for (GRX_BOUTON* b : {&Zone_info.Bou_mess, &Zone_info.Bou_fonction})
            if (b->nobou >= 0) {
                grx_detruit_bouton(b->nobou);
                b->nobou = -1;
            }
        memo_mess[0] = memo_fonction[0] = 0;
        gMsgFonctionSpecial = 0;
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }

    // Open auxiliary windows, as a set to compare before and after.
    std::vector<int> auxiliaires()
    {
        std::vector<int> v;
        for (int n = -1; n >= -DECALAGE_FEN; n--)
            if (get_fenflag(n))
                v.push_back(n);
        return v;
    }

    // Runs montre (which waits for the user) while a second client finds the error window by
    // its title and then acts on it; returns the error window's width, 0 when it never appeared.
    // An error of the user's is titled "Error"; only a system error shown by its number is a
    // "System error".
    int pendant_erreur(const std::function<void()>& montre, const std::function<void(Window)>& agit,
                       const char* titre = "Error")
    {
        std::atomic<bool> fini{false};
        int largeur = 0;
        std::thread utilisateur([&] {
            Window w = 0;
            auto limite = std::chrono::steady_clock::now() + 60s;
            while (!fini && std::chrono::steady_clock::now() < limite) {
                if (!w) {
                    w = cherche(peer_, DefaultRootWindow(peer_), titre);
                    if (w) {
                        XWindowAttributes a;
                        XGetWindowAttributes(peer_, w, &a);
                        largeur = a.width;
                    }
                }
                if (w)
                    agit(w);
                std::this_thread::sleep_for(100ms);
            }
        });
        montre();
        fini = true;
        utilisateur.join();
        return largeur;
    }

    // Centre of window w in root coordinates, seen from the second client.
    void centre(Window w, int* x, int* y)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, w, &a);
        Window e;
        XTranslateCoordinates(peer_, w, DefaultRootWindow(peer_), a.width / 2, a.height / 2, x, y, &e);
    }

    int champ(int fen, int x)
    {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 32;
        b.attrib = 0x11;
        b.x = x;
        b.y = 10;
        b.largeur = 300;
        b.hauteur = 24;
        b.tabi[0] = 30;
        b.fen_mere = get_nofen_systeme(fen);
        EXPECT_EQ(grx_cree_bouton(&b), 0);
        return b.nobou;
    }
    std::string texte(int nobou)
    {
        char t[256];
        grx_recup_texte_bouton(nobou, t, sizeof t);
        return t;
    }
};

// A key or a button, on the error window or on a graphic window, ends the wait; the window goes.
TEST_F(Messages, ErrorWindowClosesOnKeyOrButtonAnywhere)
{
    int g = open_fenetre(100, 500, 100, 400);
    ASSERT_GT(g, 0);
    settle();
    struct Case {
        const char* quoi;
        bool touche, sur_graphique;
    } cases[] = {{"key on it", true, false}, {"button on it", false, false}, {"key in a graphic window", true, true}};
    for (const auto& c : cases) {
        auto avant = auxiliaires();
        const char appel[] = "  Not enough room  ";
        char copie[sizeof appel];
        memcpy(copie, appel, sizeof appel);
        int largeur = pendant_erreur([&] { disperr(copie); },
                                     [&](Window w) {
                                         int x, y;
                                         if (c.sur_graphique) {
                                             Window e;
                                             XTranslateCoordinates(peer_, xwindow(g), DefaultRootWindow(peer_), 50,
                                                                   50, &x, &y, &e);
                                         } else {
                                             centre(w, &x, &y);
                                         }
                                         zvtest::fake_motion(peer_, x, y);
                                         if (c.touche)
                                             zvtest::fake_key(peer_, XK_a);
                                         else
                                             zvtest::fake_button(peer_, 1, true), zvtest::fake_button(peer_, 1, false);
                                     });
        EXPECT_EQ(largeur, (strlen("Not enough room") + 1) * grx_recup_lar_carac_alpha() + 50) << c.quoi;
        EXPECT_EQ(no_fen_err, FEN_NON_OUVERTE) << c.quoi;
        EXPECT_EQ(auxiliaires(), avant) << c.quoi;
        EXPECT_STREQ(copie, appel) << "the caller's text is trimmed in a copy";
    }
}

// A text longer than the window record's 79 characters is shown whole in the error window,
// which is as wide as the whole text.
TEST_F(Messages, ALongErrorIsShownWhole)
{
    std::string t = "/tmp/a-very/long/path/of/a/piece/SOLIDS.SAT is damaged or is not a solid file";
    t += " (kept as /tmp/a-very/long/path/of/a/piece/SOLIDS.SAT.DAMAGED) : 3 solids of the piece";
    ASSERT_GT(t.size(), 150u);
    const int n = ouvre_fenetre_erreur(t.c_str());
    ASSERT_NE(n, FEN_NON_OUVERTE);
    settle();
    Widget w = grx_recup_objet_fen(get_nofen_systeme(n));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(XmIsMessageBox(w));
    XmString m = nullptr;
    XtVaGetValues(w, XmNmessageString, &m, nullptr);
    char* lu = nullptr;
    ASSERT_TRUE(m && XmStringGetLtoR(m, const_cast<char*>("tag1"), &lu) && lu);
    EXPECT_EQ(std::string(lu), t);
    XtFree(lu);
    XmStringFree(m);
    Dimension l = 0;
    XtVaGetValues(XtParent(w), XmNwidth, &l, nullptr);
    EXPECT_GE(int(l), int(t.size() + 1) * grx_recup_lar_carac_alpha() + 50);
    close_fenetre(n);
    no_fen_err = FEN_NON_OUVERTE;
}

// The system error number padded to five characters, a longer one in full: seen in the width.
TEST_F(Messages, SystemErrorNumbers)
{
    struct Case {
        int erreur;
        int longueur;  // "System error :   -12", "System error : -123456"
    } cases[] = {{-12, 20}, {-123456, 22}, {7, 20}};
    for (const auto& c : cases) {
        int largeur = pendant_erreur([&] { xerreur(c.erreur); }, [&](Window w) {
            int x, y;
            centre(w, &x, &y);
            zvtest::fake_click(peer_, x, y);
        }, "System error");
        EXPECT_EQ(largeur, (c.longueur + 1) * grx_recup_lar_carac_alpha() + 50) << c.erreur;
    }
}

// An error message that the file does not hold shows nothing and gives the reader's status.
TEST_F(Messages, UnreadableErrorShowsNothing)
{
    auto avant = auxiliaires();
    EXPECT_NE(dispe(999, 0, 0), 0);
    EXPECT_NE(dispe(1, 77, 1), 0);
    EXPECT_NE(dispetc(999, 0, 0, " x"), 0);
    EXPECT_EQ(auxiliaires(), avant);
    EXPECT_EQ(no_fen_err, FEN_NON_OUVERTE);
    // A held one is shown with its suffix.
    int largeur = pendant_erreur([&] { EXPECT_EQ(dispetc(1, 0, 0, " 42"), 0); }, [&](Window w) {
        int x, y;
        centre(w, &x, &y);
        zvtest::fake_click(peer_, x, y);
    });
    EXPECT_EQ(largeur, (strlen("Error 42") + 1) * grx_recup_lar_carac_alpha() + 50);
}

// Message and function fields of the band: written once, an unchanged text sends no X request.
TEST_F(Messages, MessageLineWritesOnlyChanges)
{
    // Without the band nothing is written.
    dispm(1279, 0);
    EXPECT_STREQ(memo_mess, "");
    int g = open_fenetre(100, 900, 100, 400);
    ASSERT_GT(g, 0);
    Zone_info.Bou_mess.nobou = champ(g, 10);
    Zone_info.Bou_fonction.nobou = champ(g, 400);
    settle();
    dispm(1279, 0);
    EXPECT_EQ(texte(Zone_info.Bou_mess.nobou), "System error ");
    unsigned long requete = XNextRequest(x11_disp);
    dispm(1279, 0);
    outmsg(0, 0, "System error ", 0);
    EXPECT_EQ(XNextRequest(x11_disp), requete);
    dispmtc(1279, 0, ": disk");
    EXPECT_EQ(texte(Zone_info.Bou_mess.nobou), "System error: disk");
    dispm(4444, 0);
    EXPECT_EQ(texte(Zone_info.Bou_mess.nobou), " ") << "an unreadable message gives an empty text";
    efface_anc_mess();
    EXPECT_EQ(texte(Zone_info.Bou_mess.nobou), "");

    // A special function text stays until it is cleared.
    change_message_fonction("PIECE01.PIE");
    EXPECT_EQ(texte(Zone_info.Bou_fonction.nobou), "PIECE01.PIE");
    dispm(1279, 0);
    EXPECT_EQ(texte(Zone_info.Bou_fonction.nobou), "PIECE01.PIE");
    change_message_fonction("");
    EXPECT_EQ(texte(Zone_info.Bou_fonction.nobou), "");
    EXPECT_EQ(gMsgFonctionSpecial, 0);
    change_message_fonction("PIECE02.PIE");
    change_message_fonction("");
    dispm(1279, 0);
    EXPECT_EQ(texte(Zone_info.Bou_fonction.nobou), "");
}

// A question: answers by their only matching letter, Return the question, a click on its buttons.
TEST_F(Messages, QuestionTakesTheOnlyMatchingLetter)
{
    auto avant = auxiliaires();
    affiche_question(-1, 16, "No separator here", '|');
    EXPECT_EQ(recherche_no_reponse_carac('n'), -1);
    EXPECT_EQ(auxiliaires(), avant);

    const char appel[] = "Delete the layer ?|Keep|kill|Undo";
    char copie[sizeof appel];
    memcpy(copie, appel, sizeof appel);
    affiche_question(-1, 16, copie, '|');
    EXPECT_STREQ(copie, appel);
    auto ouvertes = auxiliaires();
    ASSERT_EQ(ouvertes.size(), avant.size() + 1);
    // A second question while one is open is ignored.
    affiche_question(-1, 16, "Other ?|Yes|No", '|');
    EXPECT_EQ(auxiliaires(), ouvertes);
    struct Case {
        int touche, reponse;
    } cases[] = {{13, 1}, {'d', 1}, {'D', 1}, {'k', -1}, {'K', -1}, {'u', 4}, {'U', 4}, {'y', -1}, {'1', -1}};
    for (const auto& c : cases)
        EXPECT_EQ(recherche_no_reponse_carac(c.touche), c.reponse) << char(c.touche);

    int q = -1;
    for (int n : auxiliaires())
        if (std::find(avant.begin(), avant.end(), n) == avant.end())
            q = n;
    int sys = get_nofen_systeme(q);
    EXPECT_EQ(recherche_no_reponse_digit(sys, 3), 3);
    EXPECT_EQ(recherche_no_reponse_digit(sys, 4), 4);
    EXPECT_EQ(recherche_no_reponse_digit(sys, 9), -1);
    EXPECT_EQ(test_question_panel(), 0);
    int x = 0, y = 0;
    recup_position_fenetre_question(&x, &y);
    EXPECT_NE(x, -1);

    efface_question(0);
    EXPECT_EQ(auxiliaires(), avant);
    EXPECT_EQ(recherche_no_reponse_carac('u'), -1);
    EXPECT_EQ(recherche_no_reponse_digit(sys, 3), -1);

    // The next question, with its icon row, opens at the remembered place.
    affiche_question(-1, 0x40, "Save ?|Yes|No", '|');
    EXPECT_EQ(recherche_no_reponse_carac('y'), 2);
    EXPECT_EQ(recherche_no_reponse_carac('n'), 3);
    EXPECT_EQ(recherche_no_reponse_carac('s'), 1);
    int x2 = 0, y2 = 0;
    recup_position_fenetre_question(&x2, &y2);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);
}

}  // namespace
