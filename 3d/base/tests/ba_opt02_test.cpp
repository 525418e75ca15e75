// The curve and surface options on the shared X server: each key's text from the state with the
// shipped messages; the stepped choices and the switch clicked through the real input engine
// while a value is asked; the numbers typed into the band; refused or cancelled answers leave the
// whole state as it was; the interruption guard around the questions.
#include "gx_test.h"
#include "io_fme_fixture.h"

#include "ba_opt.h"
#include "ba_opt_note.h"

#include "ba_cal.h"
#include "ba_dra_test.h"
#include "ba_ini.h"
#include "ba_svc.h"
#include "gr_ent.h"
#include "io_fer.h"

#include <X11/keysym.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using batest::notes;

struct Etat {
    std::vector<int32_t> b, i;
    std::vector<double> r;
    int guard[2];
    bool operator==(const Etat&) const = default;
};

Etat etat()
{
    Etat e;
    e.b.assign(bstate, bstate + nbt_bstate);
    e.i.assign(istate, istate + nbt_istate);
    e.r.assign(rstate, rstate + nbt_rstate);
    e.guard[0] = nombinter;
    e.guard[1] = noetat_com;
    return e;
}

void compare(const Etat& a, const Etat& b)
{
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.i, b.i);
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.guard[0], b.guard[0]);
    EXPECT_EQ(a.guard[1], b.guard[1]);
}

// An option's item: one of the three state arrays and its index.
struct Item {
    char tableau;  // 'b', 'i' or 'r'
    int k;
    double lit() const { return tableau == 'b' ? bstate[k] : tableau == 'i' ? istate[k] : rstate[k]; }
    void pose(double v) const
    {
        if (tableau == 'b')
            bstate[k] = int32_t(v);
        else if (tableau == 'i')
            istate[k] = int32_t(v);
        else
            rstate[k] = v;
    }
    void pose(Etat& e, double v) const
    {
        if (tableau == 'b')
            e.b[k] = int32_t(v);
        else if (tableau == 'i')
            e.i[k] = int32_t(v);
        else
            e.r[k] = v;
    }
};

class CurveOptions : public gxtest::Graphics, protected batest::Base {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ouvre_messages((zvtest::source_dir() / "data" / "msg").string()));
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
        g_ = open_fenetre(200, 800, 200, 600);
        ASSERT_GT(g_, 0);
        ouvre(200);
        if (HasFatalFailure())
            return;
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = g_;
        istate[IS_COULEUR_OPTION_ALLUMEE] = 13;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        nombinter = noetat_com = 0;
        delai_script_ = std::chrono::milliseconds(400);
        settle();
        notes().vide();
        notes().actif = true;
    }
    void TearDown() override
    {
        notes().vide();
        ferme();
        ferme_fenetre_message();
        memo_mess[0] = memo_fonction[0] = 0;
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }
    // A key with that function code in its own small window at x along the bottom.
    int cle(int code, int x)
    {
        const int b = bouton_fonction(code);
        Widget s = grx_recherche_shell(grx_recup_objet_bout(b));
        XMoveWindow(x11_disp, XtWindow(s), x, 700);
        settle();
        return b;
    }
    // Texts shown on the key of that code, in order.
    static std::vector<std::string> textes(int code)
    {
        std::vector<std::string> v;
        for (const batest::Appel& a : notes().de("affiche"))
            if (a.a == code) {
                EXPECT_EQ(a.b, 13) << "the key is lit with istate[10]";
                v.push_back(a.texte);
            }
        return v;
    }
    static std::vector<std::pair<int, int>> erreurs()
    {
        std::vector<std::pair<int, int>> v;
        for (const batest::Appel& a : notes().de("erreur"))
            v.emplace_back(a.a, a.b);
        return v;
    }
    // Waits until the band shows a prompt beginning with that text; whether it came.
    static bool attend_invite(const char* texte)
    {
        for (int i = 0; i < 1000; i++) {
            if (strncmp(memo_mess, texte, strlen(texte)) == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The user closes the error window with a key once it is up; the question comes back.
    void ferme_erreur()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        zvtest::fake_key(peer_, XK_Escape);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // A plain value question of the interaction layer, as a curve command waiting for a number.
    static int question_valeur()
    {
        PARAM_MIRE_REDUIT mire{0, 0, 0.0, 0.0};
        int fenetre = 0;
        double v = 0.0;
        return entivn(447, 0, &mire, &fenetre, &v);
    }
    int g_ = -1;
};

struct Option {
    const char* nom;
    int code;
    int (*commande)(int, int);
    int (*initialiseur)(int, int);
    Item item;
    double initial;
};

const Option DEGRE{"smoothing degree", 20050, acdegrelissage, in_acdegrelissage, {'i', 29}, 4};
const Option SPLINE{"spline input", 20051, acentreespline, in_acentreespline, {'i', 26}, 1};
const Option CONICITE{"conicity", 20052, accoeffconicite, in_accoeffconicite, {'r', 22}, 1.0};
const Option DECOMPOSITION{"decomposition", 20053, acdecomposition, in_acdecomposition, {'i', 44}, 2};
const Option FORME{"NURBS or B-spline", 20054, acnurbsbspline, in_acnurbsbspline, {'b', 33}, 1};
const Option TOLERANCE{"curve tolerance", 20055, actolercourbe, in_actolercourbe, {'r', 16}, 0.1};
const Option TANGENTE{"forced tangents", 20056, actgteforcee, in_actgteforcee, {'i', 50}, 3};
const Option FLECHE{"smoothing sag", 20057, acflechelissage, in_acflechelissage, {'r', 23}, 0.1};
const Option POSITION{"surface position", 30009, acpossurf, in_acpossurf, {'i', 54}, 1};
const Option TGTSURF{"surface tangents", 30010, actgtsurf, in_actgtsurf, {'i', 55}, 1};

// Every option: its initial value from the state initialisation, and the text its initialiser
// shows for values in and out of its range, with the shipped message texts.
TEST_F(CurveOptions, InitialisersNameTheValueOfTheState)
{
    struct Cas {
        const Option& o;
        std::vector<std::pair<double, const char*>> textes;  // the first is the initial value's
    } cas[] = {
        {DEGRE, {{4, "Degree  4"}, {21, "Degree 21"}, {2, "Degree  2"}}},
        {SPLINE, {{1, "Input: points"}, {2, "Input: poles"}, {3, "Input: points and tangents"}, {0, ""}, {4, ""}}},
        {CONICITE, {{1.0, "Conic 1.00"}, {0.35, "Conic 0.35"}, {0.5, "Conic 0.50"}}},
        {DECOMPOSITION,
         {{2, "Decomposition: full"}, {0, "Decomposition: off"}, {1, "Decomposition: simple"}, {3, ""}, {-1, ""}}},
        {FORME, {{1, "NURBS"}, {0, "B-spline"}, {7, "NURBS"}}},
        {TOLERANCE, {{0.1, "Tol 0.100"}, {0.0001, "Tol 0.000"}, {12.5, "Tol 12.500"}}},
        {TANGENTE,
         {{3, "Tangents: both ends"}, {0, "Tangents: free"}, {1, "Tangents: start"}, {2, "Tangents: end"},
          {4, "Tangents: every point"}, {5, ""}, {INT_MAX, ""}}},
        {FLECHE, {{0.1, "Sag 0.100"}, {2, "Sag 2.000"}}},
        {POSITION, {{1, "Position: on edges"}, {0, "Position: free"}, {2, "Position: fixed"}, {5, "Position: fixed"}}},
        {TGTSURF, {{1, "Tangent: on edges"}, {0, "Tangent: free"}, {2, "Tangent: fixed"}, {-4, "Tangent: fixed"}}},
    };
    // The state initialisation of the start-up.
    int genre = 0;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    initialise_etats(&genre, "");
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.o.nom);
        EXPECT_EQ(c.o.item.lit(), c.o.initial) << "initial value";
        for (const auto& [valeur, texte] : c.textes) {
            if (&valeur != &c.textes.front().first)
                c.o.item.pose(valeur);
            notes().appels.clear();
            const Etat avant = etat();
            EXPECT_EQ(c.o.initialiseur(c.o.code, 0), 0);
            EXPECT_EQ(textes(c.o.code), std::vector<std::string>{texte}) << valeur;
            EXPECT_EQ(notes().appels.size(), 1u) << "one key shown, nothing else";
            compare(etat(), avant);
        }
    }
}

// A stepped choice or the switch from a value, and its values and key texts after each click.
struct Pas {
    const Option& o;
    double depuis;
    std::vector<double> valeurs;
    std::vector<const char*> textes;
};

// The stepped choices and the switch, clicked while a curve command asks a value: each click
// runs the option through the dispatchers at once and the value is asked again; the key shows
// each new value; nothing but the item changes; the segment key ends the question.
class SteppedOptions : public CurveOptions {
protected:
    void clique(const std::vector<Pas>& cas)
    {
        const int fin = cle(213, 900);
        std::map<int, int> cles;
        for (const Pas& c : cas) {
            SCOPED_TRACE(std::string(c.o.nom) + " from " + std::to_string(c.depuis));
            if (!cles.count(c.o.code))
                cles[c.o.code] = cle(c.o.code, 20 + 140 * int(cles.size()));
            const int b = cles[c.o.code];
            c.o.item.pose(c.depuis);
            Etat attendu = etat();
            std::vector<double> vus;
            notes().appels.clear();
            const int r = joue(question_valeur, [&] {
                for (size_t k = 0; k < c.valeurs.size(); k++) {
                    vers_bouton(b), clic();
                    // The option has run once the key shows its next text.
                    for (int i = 0; i < 500 && textes(c.o.code).size() <= k; i++)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    vus.push_back(c.o.item.lit());
                }
                vers_bouton(fin), clic();
            });
            EXPECT_EQ(r, 213) << "the command code ends the question";
            EXPECT_EQ(vus, c.valeurs);
            EXPECT_EQ(textes(c.o.code), std::vector<std::string>(c.textes.begin(), c.textes.end()));
            c.o.item.pose(attendu, c.valeurs.back());
            compare(etat(), attendu);
        }
        screenshot(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
};

TEST_F(SteppedOptions, CurveOptionsClickedThroughTheInputEngine)
{
    clique({
        {SPLINE, 0, {1, 2, 3, 1}, {"Input: points", "Input: poles", "Input: points and tangents", "Input: points"}},
        {SPLINE, 7, {1}, {"Input: points"}},
        {DECOMPOSITION, 2, {0, 1, 2}, {"Decomposition: off", "Decomposition: simple", "Decomposition: full"}},
        {DECOMPOSITION, -3, {-2}, {""}},
        {FORME, 1, {0, 1}, {"B-spline", "NURBS"}},
        {FORME, 5, {1}, {"NURBS"}},
        {TANGENTE, 2, {3, 4, 0}, {"Tangents: both ends", "Tangents: every point", "Tangents: free"}},
        {TANGENTE, 9, {0}, {"Tangents: free"}},
    });
}

TEST_F(SteppedOptions, SurfaceOptionsClickedThroughTheInputEngine)
{
    clique({
        {POSITION, 1, {2, 0, 1}, {"Position: fixed", "Position: free", "Position: on edges"}},
        {POSITION, 5, {6}, {"Position: fixed"}},
        {TGTSURF, 0, {1, 2, 0}, {"Tangent: on edges", "Tangent: fixed", "Tangent: free"}},
    });
}

// The top of int steps to 0 instead of past it; the forced-tangent key of a value whose message
// number would pass it shows no text.
TEST_F(CurveOptions, SteppedChoicesAtTheEndsOfInt)
{
    const struct {
        const Option& o;
        int depuis, apres;
    } cas[] = {
        {TANGENTE, INT_MAX, 0}, {POSITION, INT_MAX, 0}, {TGTSURF, INT_MAX, 0},
        {SPLINE, INT_MIN, INT_MIN + 1}, {DECOMPOSITION, INT_MAX, 0}, {TANGENTE, INT_MIN, INT_MIN + 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.o.nom);
        c.o.item.pose(c.depuis);
        Etat attendu = etat();
        EXPECT_EQ(c.o.commande(c.o.code, 0), 0);
        c.o.item.pose(attendu, c.apres);
        compare(etat(), attendu);
    }
    istate[IS_TANGENTE_FORCEE] = INT_MAX - 20;
    notes().appels.clear();
    in_actgteforcee(20056, 0);
    EXPECT_EQ(textes(20056), std::vector<std::string>{""});
}

// The numbers typed into the band after their own prompt: the value stored at once, a refused
// one shown with its error and asked again, a tolerance below tolC raised to it. The key text is
// left to the interaction layer.
TEST_F(CurveOptions, NumbersTypedIntoTheBand)
{
    struct Cas {
        const Option& o;
        const char* invite;
        std::vector<const char*> tapes;
        double stocke;
        std::vector<std::pair<int, int>> erreurs;
    } cas[] = {
        {DEGRE, "Smoothing degree", {"7.95"}, 8, {}},
        {DEGRE, "Smoothing degree", {"21"}, 21, {}},
        {DEGRE, "Smoothing degree", {"2"}, 2, {}},
        {DEGRE, "Smoothing degree", {"1.5", "21.5", "12.3"}, 12, {{226, 0}, {226, 0}}},
        {CONICITE, "Conicity coefficient", {"1"}, 1, {}},
        {CONICITE, "Conicity coefficient", {"0.35"}, 0.35, {}},
        {CONICITE, "Conicity coefficient", {"0", "1.01", "0.5"}, 0.5, {{25, 4}, {25, 4}}},
        {TOLERANCE, "Curve tolerance", {"0"}, 0.0001, {}},
        {TOLERANCE, "Curve tolerance", {"-3"}, 0.0001, {}},
        {TOLERANCE, "Curve tolerance", {"0.25"}, 0.25, {}},
        {FLECHE, "Smoothing sag", {"0"}, 0.0001, {}},
        {FLECHE, "Smoothing sag", {"0.02"}, 0.02, {}},
    };
    ASSERT_EQ(tolC, 0.0001);
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.o.nom) + " " + c.tapes.front());
        c.o.item.pose(c.o.initial);
        Etat attendu = etat();
        notes().appels.clear();
        bool invite = false;
        const int r = joue([&] { return c.o.commande(c.o.code, 0); },
                           [&] {
                               invite = attend_invite(c.invite);
                               for (const char* t : c.tapes)
                                   saisit(t);
                           });
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(invite) << "prompt of message group 4";
        c.o.item.pose(attendu, c.stocke);
        compare(etat(), attendu);
        EXPECT_EQ(erreurs(), c.erreurs);
        EXPECT_TRUE(notes().de("affiche").empty()) << "the key text is not rewritten";
        EXPECT_TRUE(notes().de("allume").empty()) << "no key is lit";
    }
}

// A refused value then a cancel, a cancel at once, or a command chosen meanwhile: the whole
// state stays as it was (the command code is returned and drops the nesting).
TEST_F(CurveOptions, RefusedOrCancelledNumbersLeaveTheState)
{
    const int segment = cle(213, 600);
    struct Cas {
        const Option& o;
        const char* refuse;  // typed first, or null
        std::vector<std::pair<int, int>> erreurs;
    } cas[] = {
        {DEGRE, "1.5", {{226, 0}}}, {DEGRE, "22", {{226, 0}}}, {DEGRE, nullptr, {}},
        {CONICITE, "0", {{25, 4}}}, {CONICITE, "-2", {{25, 4}}}, {CONICITE, nullptr, {}},
        {TOLERANCE, nullptr, {}},   {FLECHE, nullptr, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.o.nom) + " " + (c.refuse ? c.refuse : "cancelled"));
        c.o.item.pose(c.o.initial);
        const Etat avant = etat();
        notes().appels.clear();
        const int r = joue([&] { return c.o.commande(c.o.code, 0); },
                           [&] {
                               if (c.refuse) {
                                   saisit(c.refuse);
                                   ferme_erreur();
                               }
                               zvtest::fake_key(peer_, XK_Escape);
                           });
        EXPECT_EQ(r, 0);
        compare(etat(), avant);
        EXPECT_EQ(erreurs(), c.erreurs);
    }
    // The segment command chosen while the degree is asked inside an outer command.
    nombinter = 2;
    noetat_com = 31;
    Etat attendu = etat();
    const int r = joue([&] { return acdegrelissage(20050, 0); }, [&] {
        saisit("0.5");
        ferme_erreur();
        vers_bouton(segment), clic();
    });
    EXPECT_EQ(r, 213);
    attendu.guard[0] = attendu.guard[1] = 0;
    compare(etat(), attendu);
}

// The guard: ten commands running already shows error 105; the same question open already does
// nothing; a normal end gives the counters back.
TEST_F(CurveOptions, QuestionsInsideTheGuard)
{
    for (const Option* o : {&DEGRE, &CONICITE, &TOLERANCE, &FLECHE}) {
        SCOPED_TRACE(o->nom);
        nombinter = 10;
        noetat_com = 0;
        Etat avant = etat();
        notes().appels.clear();
        EXPECT_EQ(joue([&] { return o->commande(o->code, 0); }, [&] { ferme_erreur(); }), 0);
        compare(etat(), avant);
        EXPECT_EQ(erreurs(), (std::vector<std::pair<int, int>>{{105, 0}}));
        nombinter = 3;
        noetat_com = o->code;
        avant = etat();
        notes().appels.clear();
        EXPECT_EQ(o->commande(o->code, 0), 0);
        compare(etat(), avant);
        EXPECT_TRUE(notes().appels.empty());
    }
    nombinter = 4;
    noetat_com = 213;
    EXPECT_EQ(joue([&] { return actolercourbe(20055, 0); }, [&] { saisit("0.5"); }), 0);
    EXPECT_EQ(rstate[RS_TOLERANCE_COURBE], 0.5);
    EXPECT_EQ(nombinter, 4);
    EXPECT_EQ(noetat_com, 213);
}

// The degree asked through the curve dispatcher's route, and the smoothing sag's question with
// the spline key clicked meanwhile: the option runs, the sag is asked again and stored.
TEST_F(CurveOptions, OptionClickedWhileANumberIsAsked)
{
    const int spline = cle(20051, 20);
    istate[IS_ENTREE_SPLINE] = 1;
    Etat attendu = etat();
    const int r = joue([&] { return exec_fonction(20057, 0); },
                       [&] {
                           attend_invite("Smoothing sag");
                           vers_bouton(spline), clic();
                           saisit("0.75");
                       });
    EXPECT_EQ(r, 0);
    attendu.i[26] = 2;
    attendu.r[23] = 0.75;
    compare(etat(), attendu);
    EXPECT_EQ(textes(20051), std::vector<std::string>{"Input: poles"});
}

}  // namespace
