// Input requests on a private X server: XTest scripts played by a second client while an entry
// routine waits, each with what the request must give back.
#include "gx_test.h"

#include "ba_clc.h"
#include "agc.h"
#include "ba_msg.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

using gxtest::cherche;

// What an entry routine gave back.
struct Resultat {
    int code = -999;
    int fen = -999;
    double xu = 0, yu = 0;
    int nb = -1;
    double v[NB_VAL_ENTREE] = {};
    char texte[LONG_CHAINE_ENTREE] = "";
    int reponse = -1;
    int etat = -1;
};

class Entrees : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        // The calculator as the start-up configures it, and a user's who separates values with ";".
        ASSERT_TRUE(ouvre_messages((zvtest::source_dir() / "data" / "msg").string()));
        memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
        g_ = open_fenetre(200, 800, 200, 600);
        ASSERT_GT(g_, 0);
        select_fenetre(g_);
        setscale(0, 600, 0, 400);
        annule_double_clic();
        affecte_inter_clic(0);
        delai_script_ = std::chrono::milliseconds(400);
        settle();
    }
    void TearDown() override
    {
        if (!HasFatalFailure() || g_ > 0) {
            ferme_fenetre_liste();
            ferme_fenetre_message();
        }
        memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
        annule_double_clic();
        affecte_inter_clic(0);
        efface_question(0);
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }

    // Root position of pixel (x, y counted down) of graphic window n.
    void racine(int n, int x, int y, int* rx, int* ry)
    {
        Window e;
        XTranslateCoordinates(peer_, xwindow(n), DefaultRootWindow(peer_), x, y, rx, ry, &e);
    }
    void vers(int x, int y)
    {
        int rx, ry;
        racine(g_, x, y, &rx, &ry);
        zvtest::fake_motion(peer_, rx, ry);
    }
    // The close request the window manager sends to the shell of graphic window n.
    void ferme_par_gestionnaire(int n)
    {
        zvtest::send_close_request(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(n)))));
    }
    // The user coordinates of pixel (x, y counted down) of window g_, from the server's geometry:
    // the layer counts y up from the bottom of the window's shell.
    void attendu(int x, int y, double* xu, double* yu)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(g_)))), &a);
        select_fenetre(g_);
        systouser(x, a.height - y, xu, yu);
    }

    char separateur_[CLC_LONG_NOM];
    int g_ = -1;
};

Resultat point()
{
    Resultat r;
    PARAM_MIRE m;
    init_param_mire(&m);
    r.code = entreed(1279, 0, &m, &r.fen, &r.xu, &r.yu);
    r.etat = caracs_entree.etat;
    return r;
}

Resultat valeurs()
{
    Resultat r;
    PARAM_MIRE m;
    init_param_mire(&m);
    r.code = entreedvnm(1279, 0, &m, &r.fen, &r.xu, &r.yu, r.v, &r.nb);
    return r;
}

Resultat point_ou_texte()
{
    Resultat r;
    PARAM_MIRE m;
    init_param_mire(&m);
    r.code = entreedc(1279, 0, &m, &r.fen, &r.xu, &r.yu, r.texte, &r.nb);
    return r;
}

Resultat texte()
{
    Resultat r;
    PARAM_MIRE m;
    init_param_mire(&m);
    r.code = entreec(1279, 0, &m, &r.fen, r.texte);
    return r;
}

// The table: each script with the answer it must give.
TEST_F(Entrees, ScriptsGiveTheirAnswers)
{
    double xu, yu;
    attendu(150, 100, &xu, &yu);
    struct Case {
        const char* nom;
        std::function<Resultat()> routine;
        std::function<void()> script;
        std::function<void(const Resultat&)> verifie;
    } cases[] = {
        {"left click gives the point", point, [&] { vers(150, 100), clic(); },
         [&](const Resultat& r) {
             EXPECT_EQ(r.code, 0);
             EXPECT_EQ(r.fen, g_);
             EXPECT_DOUBLE_EQ(r.xu, xu);
             EXPECT_DOUBLE_EQ(r.yu, yu);
         }},
        {"a click without the point bit does not end the request", texte,
         [&] { vers(150, 100), clic(), saisit("ab"); },
         [&](const Resultat& r) {
             EXPECT_EQ(r.code, 0);
             EXPECT_STREQ(r.texte, "ab");
         }},
        {"keys typed in a graphic window go on to the field", point_ou_texte,
         [&] {
             vers_bouton(Zone_info.Bou_saisie.nobou), clic(), vers(300, 200), tape("Layer 2");
             // The keys reach the field through the engine, after their own round trip.
             std::this_thread::sleep_for(1s);
             touche(XK_Return);
         },
         [&](const Resultat& r) {
             EXPECT_EQ(r.code, 0);
             EXPECT_STREQ(r.texte, "Layer 2");
             EXPECT_EQ(r.nb, 1);
         }},
        {"1+1;3;x gives two values", valeurs, [&] { saisit("1+1;3;x"); },
         [&](const Resultat& r) {
             EXPECT_EQ(r.code, 0);
             EXPECT_EQ(r.nb, 2);
             EXPECT_DOUBLE_EQ(r.v[0], 2);
             EXPECT_DOUBLE_EQ(r.v[1], 3);
             EXPECT_DOUBLE_EQ(r.v[2], 0);
         }},
        {"an invalid first value goes on waiting", valeurs,
         [&] {
             // The text stays in the field: the user rubs it out and types again.
             saisit("x;4");
             for (int i = 0; i < 3; i++)
                 touche(XK_BackSpace);
             tape("7"), touche(XK_Return);
         },
         [&](const Resultat& r) {
             EXPECT_EQ(r.nb, 1);
             EXPECT_DOUBLE_EQ(r.v[0], 7);
         }},
        {"a function code typed at a value prompt is chosen as from a menu", valeurs, [&] { saisit("!213"); },
         [&](const Resultat& r) { EXPECT_EQ(r.code, 213); }},
        {"and at a point prompt", point, [&] { saisit("!213"); }, [&](const Resultat& r) { EXPECT_EQ(r.code, 213); }},
        {"ten values give nine", valeurs, [&] { saisit("1;2;3;4;5;6;7;8;9;10"); },
         [&](const Resultat& r) {
             EXPECT_EQ(r.nb, 9);
             for (int i = 0; i < 9; i++)
                 EXPECT_DOUBLE_EQ(r.v[i], i + 1);
         }},
        {"Return on an empty field", valeurs, [&] { saisit(""); },
         [&](const Resultat& r) {
             EXPECT_EQ(r.code, 0);
             EXPECT_EQ(r.nb, 1);
         }},
        {"Escape gives 17", point, [&] { vers(300, 200), touche(XK_Escape); },
         [&](const Resultat& r) {
             EXPECT_EQ(r.code, 17);
             EXPECT_EQ(r.fen, 0);
         }},
        {"F9", valeurs, [&] { vers(300, 200), touche(XK_F9); }, [](const Resultat& r) { EXPECT_EQ(r.code, 30604); }},
        {"Delete in a graphic window", point, [&] { vers(300, 200), touche(XK_Delete); },
         [&](const Resultat& r) {
             EXPECT_EQ(r.code, 201);
             EXPECT_EQ(r.fen, g_);
         }},
        {"middle click gives the middle-click code", point, [&] { vers(150, 100), clic(2); },
         [&](const Resultat& r) {
             EXPECT_EQ(r.code, 0);
             EXPECT_EQ(r.fen, g_);
             EXPECT_EQ(r.etat, 0);
             EXPECT_DOUBLE_EQ(r.xu, xu);
         }},
        {"a double middle click nobody asked for finds no element and waits on", point,
         [&] { vers(150, 100), clic(2), clic(2), touche(XK_Escape); },
         [&](const Resultat& r) { EXPECT_EQ(r.code, 17); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        if (!get_fenflag(g_) || !xwindow(g_)) {
            g_ = open_fenetre(200, 800, 200, 600);
            ASSERT_GT(g_, 0);
            select_fenetre(g_);
            setscale(0, 600, 0, 400);
            settle();
        }
        c.verifie(joue(c.routine, c.script));
        settle();
    }
}

// A typed text of which no value is read keeps the request waiting and says why in the message
// line: another separator than the calculator's, letters, or anything else the calculator
// refuses. A later valid text is read as usual.
TEST_F(Entrees, ARefusedTextSaysWhy)
{
    const struct {
        const char* tape;
        const char* message;
    } cas[] = {
        {"10,20", "Not read: the separator is ';'"},
        {"10 20", "Not read: the separator is ';'"},
        {"1|2", "Not read: the separator is ';'"},
        {"ab", "Not read: letters are no value"},
        {"(3", "Not read: that is no value"},
        {"!x", "Not read: no function code here"},
        {"!0", "Not read: no function code here"},
        // Past the database's bound, in any field: none of the fields is read.
        {"1000000001;0", "Not read: the bound is 1e9 either side of 0"},
        {"0;-1000000001", "Not read: the bound is 1e9 either side of 0"},
        {"1;2;3e9", "Not read: the bound is 1e9 either side of 0"},
        {"2*6e8", "Not read: the bound is 1e9 either side of 0"},
    };
    // At a prompt that reads no typed text.
    std::string note;
    const Resultat pick = joue(point, [&] {
        saisit("10,20");
        std::this_thread::sleep_for(500ms);
        note = memo_mess;
        vers(300, 200), touche(XK_Escape);
    });
    EXPECT_EQ(note, "Not read: this asks for a pick");
    EXPECT_EQ(pick.code, 17);
    settle();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tape);
        std::string vu;
        const Resultat r = joue(valeurs, [&] {
            saisit(c.tape);
            std::this_thread::sleep_for(500ms);
            vu = memo_mess;
            for (size_t i = 0; i < strlen(c.tape); i++)
                touche(XK_BackSpace);
            tape("4;5"), touche(XK_Return);
        });
        EXPECT_EQ(vu, c.message);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.nb, 2);
        EXPECT_DOUBLE_EQ(r.v[0], 4);
        EXPECT_DOUBLE_EQ(r.v[1], 5);
        settle();
    }
}

// Values at the database's bound and just under it are read as typed.
TEST_F(Entrees, ValuesAtTheBoundAreRead)
{
    const struct {
        const char* tape;
        int nb;
        double v0, v1;
    } cas[] = {
        {"1000000000;-1000000000", 2, 1e9, -1e9},
        {"999999999.9;0", 2, 999999999.9, 0},
        {"-1e9", 1, -1e9, 0},
        {"2*5e8;1e9-1", 2, 1e9, 999999999},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tape);
        const Resultat r = joue(valeurs, [&] { saisit(c.tape); });
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.nb, c.nb);
        EXPECT_DOUBLE_EQ(r.v[0], c.v0);
        EXPECT_DOUBLE_EQ(r.v[1], c.v1);
        settle();
    }
}

// The shipped prompts that invite typed coordinates write them with the separator the shipped
// calculator reads.
TEST(ShippedPrompts, TypedCoordinatesUseTheCalculatorsSeparator)
{
    const auto dir = zvtest::source_dir() / "data" / "msg";
    std::ifstream calc(dir / "MSG_CALC.DAT");
    std::string sep;
    for (std::string l; std::getline(calc, l);) {
        // SEPA = "c"
        size_t i = 0;
        if (l.rfind("SEPA", 0) != 0) continue;
        i = l.find_first_not_of(" \t", 4);
        if (i == std::string::npos || l[i] != '=') continue;
        i = l.find_first_not_of(" \t", i + 1);
        if (i != std::string::npos && i + 2 < l.size() && l[i] == '"' && l[i + 2] == '"') sep = l.substr(i + 1, 1);
    }
    ASSERT_EQ(sep.size(), 1u);
    std::ifstream mess(dir / "MSG_MESS.DAT");
    // Each "x?y", "dx?dy" or "length?angle" standing as a word, ? being one sign.
    auto mot = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
    auto lit = [&](const std::string& l, size_t i, std::initializer_list<const char*> mots) -> size_t {
        for (const char* m : mots) {
            const size_t n = strlen(m);
            if (l.compare(i, n, m) == 0) return n;
        }
        return 0;
    };
    int vus = 0;
    for (std::string l; std::getline(mess, l);) {
        for (size_t i = 0; i < l.size(); ++i) {
            if (i > 0 && mot(l[i - 1])) continue;
            const size_t n1 = lit(l, i, {"x", "dx", "length"});
            const size_t j = i + n1;
            if (!n1 || j + 1 >= l.size() || mot(l[j]) || std::isspace(static_cast<unsigned char>(l[j]))) continue;
            const size_t n2 = lit(l, j + 1, {"y", "dy", "angle"});
            if (!n2 || (j + 1 + n2 < l.size() && mot(l[j + 1 + n2]))) continue;
            ++vus;
            EXPECT_EQ(l.substr(j, 1), sep) << l;
        }
    }
    EXPECT_GE(vus, 8);
}

// The middle-click code a command sets, and a double click given to a command that asked for it.
TEST_F(Entrees, MiddleClicksForTheCommand)
{
    affecte_inter_clic(9999);
    Resultat r = joue(point, [&] { vers(150, 100), clic(2); });
    EXPECT_EQ(r.code, 9999);
    EXPECT_EQ(r.etat, 0);
    attend_double_clic();
    EXPECT_EQ(test_double_clic(), 1);
    r = joue(point, [&] { vers(150, 100), clic(2), clic(2); });
    EXPECT_EQ(r.code, 9999);
    EXPECT_EQ(r.etat, 1);
    EXPECT_EQ(caracs_entree.fen, g_);
    EXPECT_EQ(caracs_entree.etatbouton, 2);
    annule_double_clic();
    EXPECT_EQ(test_double_clic(), 0);
}

// A colour function chosen during a point request runs at once and the point is asked again;
// the routine without a filter gives the code back.
TEST_F(Entrees, InterruptionFunctionsAskAgain)
{
    int b = bouton_fonction(13);
    Resultat r = joue(point, [&] { vers_bouton(b), clic(), vers(150, 100), clic(); });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.fen, g_);
    r = joue(
        [] {
            Resultat r;
            PARAM_MIRE_REDUIT m = {0, 0, 0, 0};
            r.code = enthd(1279, 0, &m, &r.fen, &r.xu, &r.yu);
            return r;
        },
        [&] { vers_bouton(b), clic(); });
    EXPECT_EQ(r.code, 13);
    // Colour codes come back to the colour entry, not window functions.
    EXPECT_EQ(interrupcoul(13, 1), 13);
    EXPECT_EQ(interruption(13, 1), 0);
    EXPECT_EQ(interrupfen(13, 1), 0);
    EXPECT_EQ(interruption(9999, 1), 9999);
    // In the sheet, a sheet window function runs at once: centring a window asks for it, and
    // Escape there ends it; the request is then asked again.
    istate[IS_MODE_FENETRE_UNIQUE] = 1;
    r = joue(
        [] {
            Resultat r;
            r.code = interruption(25161, 1);
            return r;
        },
        [&] { vers(150, 100), touche(XK_Escape); });
    EXPECT_EQ(r.code, 0);
    istate[IS_MODE_FENETRE_UNIQUE] = 0;
    EXPECT_EQ(interruption(25161, 1), 25161);
}

// Entries typed earlier come back with Up and Down, newest first; Up and Down share a place.
TEST_F(Entrees, RecallOfEarlierEntries)
{
    auto une = [&](const std::function<void()>& script) { return joue(valeurs, script).v[0]; };
    EXPECT_EQ(une([&] { saisit("5"); }), 5);
    EXPECT_EQ(une([&] { saisit("6"); }), 6);
    EXPECT_EQ(une([&] { saisit("7"); }), 7);
    EXPECT_EQ(recup_nombre_elements_liste(), 3);
    EXPECT_EQ(une([&] { vers(300, 200), touche(XK_Up), touche(XK_Up), touche(XK_Return); }), 6);
    // The list is now 6 7 6 5: Down starts at the newest, then wraps to the oldest.
    EXPECT_EQ(une([&] { vers(300, 200), touche(XK_Down), touche(XK_Down), touche(XK_Return); }), 5);
    char t[LONG_CHAINE_ENTREE];
    init_recall();
    EXPECT_NE(recall_up(t), 0);
    EXPECT_STREQ(t, "5");
}

// A question takes the only matching letter, a click on an answer button, or a point.
TEST_F(Entrees, QuestionsAnswered)
{
    auto pose = [](const char* texte, const char* reponses) {
        return [=] {
            Resultat r;
            r.code = question_mess_str(texte, reponses, &r.fen, &r.reponse);
            return r;
        };
    };
    // "Keep" and "kill" share their letter: K answers nothing, U answers "Undo".
    Resultat r = joue(pose("Delete the layer ?", "-Keep-kill-Undo"), [&] {
        attend_fenetre("Question");
        vers(300, 200), tape("k"), tape("u");
    });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.reponse, 4);
    r = joue(pose("Delete the layer ?", "-Keep-kill-Undo"), [&] {
        attend_fenetre("Question");
        vers(300, 200), touche(XK_Escape);
    });
    EXPECT_EQ(r.code, 17);
    // A click in a graphic window answers with the question itself.
    r = joue(
        [] {
            Resultat r;
            PARAM_MIRE m;
            init_param_mire(&m);
            int drapeau = -1;
            r.code = quesmire(1317, 0, &m, &r.fen, &r.xu, &r.yu, &r.reponse, &drapeau);
            r.etat = drapeau;
            return r;
        },
        [&] { vers(150, 100), clic(); });
    double xu, yu;
    attendu(150, 100, &xu, &yu);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.reponse, 1);
    EXPECT_EQ(r.etat, 0);
    EXPECT_EQ(r.fen, g_);
    EXPECT_DOUBLE_EQ(r.xu, xu);
    EXPECT_DOUBLE_EQ(r.yu, yu);
}

// The question and its answers are composed in a buffer of the routine's own: a long question
// is cut to leave 80 characters with the answers, and the caller's texts stay as they were.
TEST_F(Entrees, QuestionTextComposedInItsOwnBuffer)
{
    std::string longue(70, 'q');
    longue[10] = '-';
    const std::string appel = longue;
    std::string reponses = "-Yes-No-Cancel-Later-X";  // 22 characters
    const std::string appel_r = reponses;
    Window box = 0;
    int largeur = 0;
    Resultat r = joue(
        [&] {
            Resultat r;
            r.code = question_mess_str(longue.data(), reponses.data(), &r.fen, &r.reponse);
            return r;
        },
        [&] {
            box = attend_fenetre("Question");
            XWindowAttributes a;
            if (box && XGetWindowAttributes(peer_, box, &a))
                largeur = a.width;
            vers(300, 200), tape("c");
        });
    EXPECT_EQ(r.reponse, 4);
    EXPECT_EQ(longue, appel);
    EXPECT_EQ(reponses, appel_r);
    // Width of the box: 5 answers of at most 6 characters; the question of 58 characters is
    // longer than 5 x 6 and sets the width.
    int cw = grx_recup_lar_carac_alpha(), sw = grx_recup_lar_sup_alpha();
    EXPECT_EQ(largeur, 4 * cw + 20 + 58 * cw + sw);
}

// A question composed of a text and its answers keeps a '-' of its text (a file's path) as it
// is: drawn, it differs from the same text with a blank there, its answers are still three, and
// the message line says that the box waits for an answer, and once answered what it said before.
TEST_F(Entrees, AQuestionKeepsTheDashesOfItsText)
{
    std::vector<unsigned long> images[2];
    std::string invites[2];
    int largeurs[2] = {0, 0};
    const char* textes[2] = {"Save changes to < /tmp/a-b/p.PCE >", "Save changes to < /tmp/a b/p.PCE >"};
    for (int k = 0; k < 2; k++) {
        change_message("Pick the file");
        Resultat r = joue(
            [&] {
                Resultat r;
                r.code = question_mess_str(textes[k], "-Yes-No-Cancel", &r.fen, &r.reponse);
                return r;
            },
            [&] {
                Window q = attend_fenetre("Question");
                std::this_thread::sleep_for(300ms);
                XWindowAttributes a;
                if (q && XGetWindowAttributes(peer_, q, &a)) {
                    largeurs[k] = a.width;
                    if (XImage* im = XGetImage(peer_, q, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap)) {
                        for (int y = 0; y < a.height; y++)
                            for (int x = 0; x < a.width; x++) images[k].push_back(XGetPixel(im, x, y));
                        XDestroyImage(im);
                    }
                }
                invites[k] = memo_mess;
                vers(300, 200), tape("n");
            });
        EXPECT_EQ(r.code, 0) << textes[k];
        EXPECT_EQ(r.reponse, 3) << textes[k] << ": N answers No, the second of three answers";
        EXPECT_EQ(invites[k], "Answer: a button, or its letter ") << textes[k];
        EXPECT_STREQ(memo_mess, "Pick the file") << textes[k] << ": the prompt before the question is back";
    }
    // Answers of at most 6 characters: the whole question sets the width.
    const int cw = grx_recup_lar_carac_alpha(), sw = grx_recup_lar_sup_alpha();
    EXPECT_EQ(largeurs[0], 4 * cw + 20 + int(strlen(textes[0])) * cw + sw);
    EXPECT_EQ(largeurs[1], largeurs[0]);
    ASSERT_FALSE(images[0].empty());
    EXPECT_EQ(images[0].size(), images[1].size());
    EXPECT_NE(images[0], images[1]) << "the dash is drawn";
}

// A panel validated during a request ends it with the panel's three values; the question stays.
TEST_F(Entrees, PanelValidation)
{
    PANEL panel{};
    PANEL* tab = Tab_pan;
    int nb = Nb_pan;
    Tab_pan = &panel;
    Nb_pan = 1;
    rstate[RS_VALEUR_VALIDATION_1] = 1.5;
    rstate[RS_VALEUR_VALIDATION_2] = -2;
    rstate[RS_ALTITUDE_COPIE] = 40;
    int b = bouton_fonction(51000);
    auto valide = [&] { vers_bouton(b), clic(); };
    Resultat r = joue(valeurs, valide);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.nb, 3);
    EXPECT_DOUBLE_EQ(r.v[0], 1.5);
    EXPECT_DOUBLE_EQ(r.v[1], -2);
    EXPECT_DOUBLE_EQ(r.v[2], 40);
    EXPECT_EQ(recup_panel_validation(), 0);
    r = joue(
        [] {
            Resultat r;
            PARAM_MIRE m;
            init_param_mire(&m);
            int fen = 0, touche = -1, panel_valide = -1;
            double xu, yu;
            r.code = entrot(1279, 0, &m, &fen, &xu, &yu, &touche, nullptr, &panel_valide);
            r.etat = panel_valide;
            r.nb = touche;
            return r;
        },
        valide);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.etat, 3);
    EXPECT_EQ(r.nb, 0) << "no key";
    r = joue(
        [] {
            Resultat r;
            r.code = question_mess_str("Go on ?", "-Yes-No", &r.fen, &r.reponse);
            return r;
        },
        [&] {
            attend_fenetre("Question");
            valide();
        });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.reponse, 0);
    EXPECT_NE(cherche(peer_, DefaultRootWindow(peer_), "Question"), 0u) << "the question stays";
    efface_question(0);
    // The next request starts with no validation.
    r = joue(point, [&] { vers(150, 100), clic(); });
    EXPECT_EQ(recup_panel_validation(), -1);
    Tab_pan = tab;
    Nb_pan = nb;
}

// entrot's keys, asked again after a key it does not know.
TEST_F(Entrees, RotationKeys)
{
    struct Case {
        KeySym touche;
        int attendue;
    } cases[] = {{XK_7, 55}, {XK_Escape, 1}, {XK_Up, 7}, {XK_F6, 66}, {XK_period, 46}};
    for (const auto& c : cases) {
        int cle = -1;
        Resultat r = joue(
            [&] {
                Resultat r;
                PARAM_MIRE m;
                init_param_mire(&m);
                int panel = -1;
                double xu, yu;
                r.code = entrot(1279, 0, &m, &r.fen, &xu, &yu, &cle, nullptr, &panel);
                return r;
            },
            [&] { vers(300, 200), tape("a"), touche(c.touche); });
        EXPECT_EQ(r.code, 0) << c.touche;
        EXPECT_EQ(cle, c.attendue) << c.touche;
    }
}

// Waiting for a file: there at once, found when it appears, or broken off by Escape.
TEST_F(Entrees, WaitingForAFile)
{
    zvtest::TempDir d;
    std::string rep = d.path().string();
    std::ofstream((d.path() / "LA.TXT").string()) << "x\n";
    EXPECT_EQ(entreefic(1279, 0, rep.c_str(), "LA.TXT"), 0);
    std::thread ecrit([&] {
        std::this_thread::sleep_for(300ms);
        std::ofstream((d.path() / "PLUS.TXT").string()) << "x\n";
    });
    EXPECT_EQ(entreefic(1279, 0, rep.c_str(), "PLUS.TXT"), 0);
    ecrit.join();
    // A second of waiting costs next to no processor time: the tries are spaced out.
    std::thread utilisateur([&] {
        std::this_thread::sleep_for(1s);
        vers(300, 200), touche(XK_Escape);
    });
    auto debut = std::chrono::steady_clock::now();
    std::clock_t processeur = std::clock();
    EXPECT_EQ(entreefic(1279, 0, rep.c_str(), "JAMAIS.TXT"), 17);
    double cpu = double(std::clock() - processeur) / CLOCKS_PER_SEC;
    utilisateur.join();
    std::chrono::duration<double> mur = std::chrono::steady_clock::now() - debut;
    EXPECT_GE(mur.count(), 0.9);
    EXPECT_LT(cpu, 0.25 * mur.count()) << "the wait spins";
    // The Escape was taken by the wait, not left for the next input.
    settle();
    Resultat r = joue(point, [&] { vers(150, 100), clic(); });
    EXPECT_EQ(r.code, 0);
}

}  // namespace

namespace {

// The same requests with mwm managing the windows.
class EntreesGerees : public Entrees {
protected:
    bool window_manager() const override { return true; }
    // With ZV_CAPTURE_DIR set, a picture of the screen as the user sees it.
    void photo(const char* nom)
    {
        if (const char* d = getenv("ZV_CAPTURE_DIR")) {
            std::string c = std::string("import -window root ") + d + "/" + nom + ".png";
            EXPECT_EQ(std::system(c.c_str()), 0);
        }
    }
};

// A question with its icon row answered by a click on its first answer button.
TEST_F(EntreesGerees, QuestionAnsweredByItsButton)
{
    Resultat r = joue(
        [] {
            Resultat r;
            r.code = question_mess_str("Save the piece ?", "-Yes-No-Cancel", &r.fen, &r.reponse);
            return r;
        },
        [&] {
            Window q = attend_fenetre("Question");
            ASSERT_NE(q, 0u);
            std::this_thread::sleep_for(300ms);
            photo("question");
            // The answer buttons share the bottom row: "Yes" is the first of three.
            XWindowAttributes a;
            XGetWindowAttributes(peer_, q, &a);
            Window e;
            int rx, ry;
            int cw = grx_recup_lar_carac_alpha(), ch = grx_recup_hau_carac_alpha(), sw = grx_recup_lar_sup_alpha();
            int B = 7 * cw + sw, G = (a.width - 3 * B) / 4;
            XTranslateCoordinates(peer_, q, DefaultRootWindow(peer_), G + B / 2, ch + 32 + ch / 4 + ch / 2, &rx, &ry,
                                  &e);
            zvtest::fake_click(peer_, rx, ry);
        });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.reponse, 2);
    EXPECT_LT(r.fen, 0) << "answered in the question's own window";
}

// F8 and a window closed by the window manager give their codes to a request without a filter; the
// point and text routines run those functions at once (both are state functions) and ask again.
TEST_F(Entrees, FunctionKeyEightAndAClosedWindowWithoutAFilter)
{
    auto brut = [] {
        Resultat r;
        PARAM_MIRE_REDUIT m = {0, 0, 0, 0};
        r.code = enthd(1279, 0, &m, &r.fen, &r.xu, &r.yu);
        return r;
    };
    Resultat r = joue(brut, [&] { vers(300, 200), touche(XK_F8); });
    EXPECT_EQ(r.code, 30051);
    r = joue(brut, [&] { vers(150, 100), ferme_par_gestionnaire(g_); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.fen, g_);
}

// The functions the filter runs at once, recorded in place of the commands.
std::vector<std::pair<int, int>> executees;

class EntreesFiltrees : public Entrees {
protected:
    void SetUp() override
    {
        Entrees::SetUp();
        executees.clear();
        agu_exec_essai = [](int code, int fen) {
            executees.emplace_back(code, fen);
            return 0;
        };
    }
    void TearDown() override
    {
        agu_exec_essai = nullptr;
        Entrees::TearDown();
    }
};

TEST_F(EntreesFiltrees, FunctionKeyEightRunsAtOnceAndThePointIsAskedAgain)
{
    Resultat r = joue(point, [&] {
        vers(300, 200), touche(XK_F8);
        std::this_thread::sleep_for(300ms);
        vers(150, 100), clic();
    });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.fen, g_);
    ASSERT_EQ(executees.size(), 1u);
    EXPECT_EQ(executees[0].first, 30051);
}

TEST_F(EntreesFiltrees, AClosedWindowRunsAtOnceAndTheRequestGoesOn)
{
    int ferme = g_;
    Resultat r = joue(point, [&] {
        vers(150, 100), ferme_par_gestionnaire(ferme);
        std::this_thread::sleep_for(300ms);
        touche(XK_Escape);
    });
    EXPECT_EQ(r.code, 17);
    ASSERT_EQ(executees.size(), 1u);
    EXPECT_EQ(executees[0], std::make_pair(1, ferme));
}

// An entry waiting for a text, its window then closed with the window manager's key: the close
// runs at once and the text is asked again, in an emptied field.
TEST_F(EntreesGerees, WindowClosedWithTheManagersKeyAsksTheTextAgain)
{
    executees.clear();
    agu_exec_essai = [](int code, int fen) {
        executees.emplace_back(code, fen);
        return 0;
    };
    int ferme = g_;
    Resultat r = joue(texte, [&] {
        vers_bouton(Zone_info.Bou_saisie.nobou), clic(), tape("PIECE01");
        std::this_thread::sleep_for(300ms);
        photo("entree");
        // mwm gives the keyboard to the window clicked; Alt+F4 asks it to close.
        vers(300, 200), clic();
        std::this_thread::sleep_for(200ms);
        zvtest::fake_key(peer_, XK_F4, Mod1Mask);
        std::this_thread::sleep_for(500ms);
        saisit("PIECE02");
    });
    agu_exec_essai = nullptr;
    EXPECT_EQ(r.code, 0);
    EXPECT_STREQ(r.texte, "PIECE02");
    ASSERT_EQ(executees.size(), 1u);
    EXPECT_EQ(executees[0], std::make_pair(1, ferme));
}

}  // namespace
