// The value and element choices on the shared X server: the user types into the band or picks
// in a window (XTest) while a choice waits; refused answers leave the whole state as it was; the
// interruption guard with choices and switches nested inside a waiting choice.
#include "gx_test.h"
#include "io_fme_fixture.h"

#include "ba_opt.h"
#include "ba_opt_note.h"

#include "ba_dra_test.h"
#include "ba_cal.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_voisins.h"
#include "ba_msg.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ag_script_recherche.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"

#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using batest::notes;

struct Etat {
    std::vector<int32_t> b, i;
    std::vector<double> r;
    std::vector<int32_t> nc_, np_;
    std::vector<double> al_;
    std::vector<int> ordre;
    int guard[2];
    bool operator==(const Etat& o) const
    {
        return b == o.b && i == o.i && r == o.r && nc_ == o.nc_ && np_ == o.np_ && al_ == o.al_ && ordre == o.ordre &&
               guard[0] == o.guard[0] && guard[1] == o.guard[1];
    }
};

void compare(const Etat& a, const Etat& b)
{
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.i, b.i);
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.nc_, b.nc_);
    EXPECT_EQ(a.np_, b.np_);
    EXPECT_EQ(a.al_, b.al_);
    EXPECT_EQ(a.ordre, b.ordre);
    EXPECT_EQ(a.guard[0], b.guard[0]);
    EXPECT_EQ(a.guard[1], b.guard[1]);
}

Etat etat()
{
    Etat e;
    e.b.assign(bstate, bstate + nbt_bstate);
    e.i.assign(istate, istate + nbt_istate);
    e.r.assign(rstate, rstate + nbt_rstate);
    e.nc_.assign(nc, nc + NB_FENETRES_STATE);
    e.np_.assign(np, np + NB_FENETRES_STATE);
    e.al_.assign(al, al + NB_FENETRES_STATE);
    e.ordre.assign(ordfen_p, ordfen_p + 25);
    e.guard[0] = nombinter;
    e.guard[1] = noetat_com;
    return e;
}

// What the point recognition answers (resultat 0: no point) and the arguments of its last call.
struct SCRIPT_POINT_DIGIT {
    int resultat;
    double point[3];
    int plan;  // 0: the plane passed in is kept
    int element, nombre;
    int appels;
    int mode, fenetre, limite, plan_recu;
    double x, y;
};
SCRIPT_POINT_DIGIT script_point_digit;

int point_scripte(int mode, int, int fen, int limite, double x, double y, double* point, int* plane, int* p0,
                  int* m0, int* p1, int* m1, int* type, int* nombre)
{
    SCRIPT_POINT_DIGIT& s = script_point_digit;
    s.appels++;
    s.mode = mode;
    s.fenetre = fen;
    s.limite = limite;
    s.plan_recu = *plane;
    s.x = x;
    s.y = y;
    *p0 = s.element;
    *p1 = 0;
    *m0 = *m1 = 0;
    *type = 0;
    *nombre = s.resultat ? s.nombre : 0;
    if (!s.resultat)
        return 0;
    for (int i = 0; i < 3; i++)
        point[i] = s.point[i];
    if (s.plan > 0)
        *plane = s.plan;
    return 1;
}

class Choices : public gxtest::Graphics, protected batest::Base {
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
        select_fenetre(g_);
        setscale(0, 600, 0, 400);
        annule_double_clic();
        affecte_inter_clic(0);
        ouvre(200);
        if (HasFatalFailure())
            return;
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = g_;
        istate[IS_COULEUR_OPTION_ALLUMEE] = 13;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        istate[IS_FENETRE_FEUILLE] = -1;
        nombinter = noetat_com = 0;
        script_recherche = SCRIPT_RECHERCHE{};
        recherche_scriptee = true;
        script_point_digit = SCRIPT_POINT_DIGIT{};
        script_digit.point_digit = point_scripte;
        voisins_appels.clear();
        voisins_notes = true;
        delai_script_ = std::chrono::milliseconds(400);
        settle();
        notes().vide();
        notes().actif = true;
    }
    void TearDown() override
    {
        notes().vide();
        voisins_notes = false;
        script_recherche = SCRIPT_RECHERCHE{};
        recherche_scriptee = false;
        script_point_digit = SCRIPT_POINT_DIGIT{};
        script_digit.point_digit = nullptr;
        ferme();
        ferme_fenetre_message();
        annule_double_clic();
        memo_mess[0] = memo_fonction[0] = 0;
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }
    void vers(int x, int y)
    {
        int rx, ry;
        Window e;
        XTranslateCoordinates(peer_, xwindow(g_), DefaultRootWindow(peer_), x, y, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
    }
    void pique(int x, int y)
    {
        vers(x, y);
        zvtest::fake_button(peer_, 1, true);
        zvtest::fake_button(peer_, 1, false);
    }
    // User coordinates of pixel (x, y counted down) of window g_.
    void attendu(int x, int y, double* xu, double* yu)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(g_)))), &a);
        select_fenetre(g_);
        systouser(x, a.height - y, xu, yu);
    }
    void echap() { zvtest::fake_key(peer_, XK_Escape); }
    // As the user does: the answer after the window question is on the message line (showing
    // a prompt processes the events queued until then, answers typed ahead with them).
    void attend_question_fenetre()
    {
        for (int i = 0; i < 500 && strncmp(memo_mess, "Choose a window", 15) != 0; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::vector<int> redessinees()
    {
        std::vector<int> v;
        for (const batest::Appel& a : notes().de("redessine"))
            v.push_back(a.a);
        return v;
    }
    // Two more windows beside g_, open and showing the piece: the order g_, w2, w3.
    void trois_fenetres(int* w2, int* w3)
    {
        *w2 = open_fenetre(820, 1000, 200, 390);
        *w3 = open_fenetre(820, 1000, 410, 600);
        ASSERT_GT(*w2, 0);
        ASSERT_GT(*w3, 0);
        for (int w : {*w3, *w2, g_})
            batest::fenetre_ouverte(w);
        istate[IS_NB_FENETRES] = 3;
        ordfen[1] = g_;
        ordfen[2] = *w2;
        ordfen[3] = *w3;
        settle();
    }
    // A work plane named nom with coefficients 2 and 3; its number.
    static int plan_nomme(const char* nom)
    {
        int e = aj_bdd_elt();
        while (e > 0 && e < 12)
            e = aj_bdd_elt();
        const int num = lit_max_pla() + 1;
        e_type(10, e);
        e_plan(num, e);
        e_snom(nom, e);
        std::vector<double> v = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 3};
        e_tabfca(1, 14, v.data(), e);
        for (int k = 0; k < 4; k++) {
            const int a = aj_bdd_elt();
            e_type(k == 0 ? 1 : 5, a);
            e_plan(num, a);
        }
        maj_pla();
        return num;
    }
    std::vector<int> erreurs()
    {
        std::vector<int> v;
        for (const batest::Appel& a : notes().de("erreur"))
            v.push_back(a.a);
        return v;
    }
    int g_ = -1;
};

// Typed answers: the value taken, or the current one kept (out of range), per choice.
TEST_F(Choices, TypedValuesSetTheirItemOrKeepIt)
{
    struct Cas {
        const char* nom;
        int (*commande)(int, int);
        int code;
        const char* tape;
        std::function<void()> avant;
        std::function<void(Etat&)> attendu;
        std::vector<int> erreurs;
    } cas[] = {
        {"layer 255.7", choix_no_couche, 30013, "255.7", [] { istate[IS_COUCHE] = 3; },
         [](Etat& e) {
             EXPECT_EQ(voisins_appels["maj_nom_couche_active"], std::vector<int>{255});
             e.i[67] = 255;
         }, {}},
        {"layer 256 kept", choix_no_couche, 30013, "256", [] { istate[IS_COUCHE] = 3; },
         [](Etat&) { EXPECT_EQ(voisins_appels["maj_nom_couche_active"], std::vector<int>{3}); }, {}},
        {"material 0 kept", choix_no_force, 30017, "0", [] { istate[IS_MATERIAU] = 7; },
         [](Etat&) { EXPECT_EQ(voisins_appels["maj_nom_materiau_actif"], std::vector<int>{7}); }, {}},
        {"material 8159", choix_no_force, 30017, "8159", [] { istate[IS_MATERIAU] = 7; },
         [](Etat& e) {
             EXPECT_EQ(voisins_appels["maj_nom_materiau_actif"], std::vector<int>{8159});
             e.i[74] = 8159;
         }, {}},
        {"colour 12, style kept", choix_couleur_trait, 30024, "12", [] { istate[IS_COULEUR] = 9, istate[IS_TRAIT] = 2; },
         [](Etat& e) { e.i[2] = 12, e.b.assign(bstate, bstate + nbt_bstate); }, {}},
        // The redisplay of the colour and line items keeps flags of its own.
        {"colour 32 kept", choix_couleur_trait, 30024, "32", [] { istate[IS_COULEUR] = 9, istate[IS_TRAIT] = 2; },
         [](Etat& e) { e.b.assign(bstate, bstate + nbt_bstate); }, {}},
        {"group 32767 refused, then 40", choix_no_groupe, 30014, "32767", [] { istate[IS_GROUPE] = 1; },
         [](Etat& e) { e.i[56] = 40; }, {326}},
        {"plane 2", choix_no_travail, 38, "2", [] { istate[IS_PLAN_ACTIF] = 1; },
         [](Etat&) { EXPECT_EQ(voisins_appels["maj_nom_plan_actif"], std::vector<int>{1}); }, {}},
        {"label size 0 refused, then 40", choix_taille_lab, 26, "0", [] {}, [](Etat& e) { e.r[277] = 40; }, {267}},
        {"offset -0.5 refused, then 40", choix_offset_obs, 30021, "-0.5", [] {}, [](Etat& e) { e.r[37] = 40; }, {267}},
        {"offset xy 3", choix_offset_obs, 30020, "3", [] {}, [](Etat& e) { e.r[36] = 3; }, {}},
        {"option 59 -4", acvisudep, 59, "-4", [] {}, [](Etat& e) { e.r[14] = -4; }, {}},
        {"option 47 -1 refused, then 40", acsurfacage, 47, "-1", [] {}, [](Etat& e) { e.r[19] = 40; }, {76}},
        {"technologies 0.5 refused, then 40", multitechnos, 60, "0.5", [] {}, [](Etat& e) { e.i[22] = 40; }, {226}},
        {"technologies 2.95", multitechnos, 60, "2.95", [] {}, [](Etat& e) { e.i[22] = 3; }, {}},
        {"altitude", choix_altitude, 39, "-12.5", [] {}, [](Etat& e) { e.r[2] = e.r[58] = -12.5; }, {}},
        {"window altitude", choix_altitude, 30030, "7.25", [] {}, [](Etat& e) { e.al_[1] = e.r[123] = 7.25; }, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.avant();
        voisins_appels.clear();
        notes().appels.clear();
        Etat attendu = etat();
        const bool refuse = !c.erreurs.empty();
        const int r = joue([&] { return c.commande(c.code, 1); },
                           [&] {
                               saisit(c.tape);
                               if (refuse)
                                   saisit("40");
                           });
        EXPECT_EQ(r, 0);
        c.attendu(attendu);
        compare(etat(), attendu);
        EXPECT_EQ(erreurs(), c.erreurs);
    }
}

// Picked answers: the element found under the pick gives its property; the search is asked at
// the picked point of the picked window.
TEST_F(Choices, PickedElementsGiveTheirProperty)
{
    const int e = element(2, {0, 0, 0, 10, 10, 0}, 2, 6);
    e_couche(44, e);
    e_trait(3, e);
    e_groupe(12, e);
    e_ngda(77, e);
    script_recherche.nombre = 1;
    script_recherche.element[0] = e;
    script_recherche.type[0] = 2;
    struct Cas {
        const char* nom;
        int (*commande)(int, int);
        int code;
        std::function<void()> verifie;
    } cas[] = {
        {"layer", choix_no_couche, 30013, [] { EXPECT_EQ(voisins_appels["maj_nom_couche_active"], std::vector<int>{44}); }},
        {"material", choix_no_force, 30017, [] { EXPECT_EQ(voisins_appels["maj_nom_materiau_actif"], std::vector<int>{77}); }},
        {"colour and style", choix_couleur_trait, 30024, [] {
             EXPECT_EQ(istate[IS_COULEUR], 6);
             EXPECT_EQ(istate[IS_TRAIT], 3);
         }},
        {"group", choix_no_groupe, 30014, [] { EXPECT_EQ(istate[IS_GROUPE], 12); }},
        {"plane", choix_no_travail, 38, [] { EXPECT_EQ(voisins_appels["maj_nom_plan_actif"], std::vector<int>{2}); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        voisins_appels.clear();
        script_recherche.appels = 0;
        EXPECT_EQ(joue([&] { return c.commande(c.code, 1); }, [&] { pique(300, 200); }), 0);
        c.verifie();
        EXPECT_EQ(script_recherche.appels, 1);
        EXPECT_EQ(script_recherche.fenetre, g_);
        EXPECT_EQ(script_recherche.nofo, 69);
        double xu = 0, yu = 0;
        attendu(300, 200, &xu, &yu);
        EXPECT_NEAR(script_recherche.x, xu, 1.5);
        EXPECT_NEAR(script_recherche.y, yu, 1.5);
    }
    // Nothing under the pick: the window's plane for the work plane.
    script_recherche.nombre = 0;
    np[g_] = 3;
    voisins_appels.clear();
    EXPECT_EQ(joue([&] { return choix_no_travail(38, 1); }, [&] { pique(100, 100); }), 0);
    EXPECT_EQ(voisins_appels["maj_nom_plan_actif"], std::vector<int>{3});
}

// The layer of one window: with one window open no window is asked; the value above 255 is
// refused with error 97 and asked again.
TEST_F(Choices, WindowLayerWithOneWindow)
{
    nc[g_] = 0;
    Etat attendu = etat();
    EXPECT_EQ(joue([&] { return choix_couche(32, 1); }, [&] { saisit("255.6"), saisit("255.0"); }), 0);
    attendu.nc_[g_] = 255;
    EXPECT_EQ(etat(), attendu);
    EXPECT_EQ(erreurs(), std::vector<int>{97});
    // Single-window mode with one window: nothing asked, nothing done.
    istate[IS_MODE_FENETRE_UNIQUE] = 1;
    attendu = etat();
    EXPECT_EQ(choix_couche(32, 1), 0);
    EXPECT_EQ(choix_plan(29, 1), 0);
    EXPECT_EQ(etat(), attendu);
}

// Cancelling any choice changes nothing at all.
TEST_F(Choices, CancelChangesNothing)
{
    for (auto f : {choix_no_couche, choix_no_groupe, choix_couche, choix_plan, choix_altitude, choix_taille_lab,
                   multitechnos, origine_grille_reticulaire, visualt}) {
        Etat avant = etat();
        voisins_appels.clear();
        EXPECT_EQ(joue([&] { return f(f == visualt ? 30090 : 26, 1); }, [&] { echap(); }), 0);
        EXPECT_EQ(etat(), avant);
        EXPECT_TRUE(voisins_appels["maj_nom_couche_active"].empty());
    }
}

// The grid angle from a picked segment, against the angle of its ends.
TEST_F(Choices, GridAngleFromAPickedSegment)
{
    const double a = 2.5;
    const int e = element(2, {1, 1, 0, 1 + 10 * std::cos(a), 1 + 10 * std::sin(a), 0});
    script_recherche.nombre = 1;
    script_recherche.element[0] = e;
    EXPECT_EQ(joue([&] { return origine_grille_reticulaire(30038, 0); }, [&] { pique(200, 150); }), 0);
    EXPECT_NEAR(rstate[RS_ANGLE_GRILLE_RETICULAIRE], a, 1e-9);
    EXPECT_EQ(script_recherche.nofo, 153);
}

// The guard: ten choices may wait one inside another; the eleventh shows error 105; the same
// choice is never run twice; a function code chosen while waiting drops the whole nesting.
TEST_F(Choices, GuardAtTheEleventhLevelAndTheSameCodeNeverTwice)
{
    nombinter = 10;
    noetat_com = 5000;
    Etat avant = etat();
    for (auto f : {choix_no_couche, choix_plan, choix_taille_lab, multitechnos}) {
        bool montree = false;
        EXPECT_EQ(joue([&] { return f(26, 1); },
                       [&] {
                           montree = attend_fenetre("Error") != 0;
                           touche(XK_Return);
                       }),
                  0);
        EXPECT_TRUE(montree) << "error window of 105";
    }
    EXPECT_EQ(etat(), avant);
    EXPECT_EQ(erreurs(), (std::vector<int>{105, 105, 105, 105}));
    nombinter = 3;
    noetat_com = 26;
    avant = etat();
    notes().appels.clear();
    EXPECT_EQ(choix_taille_lab(26, 1), 0);
    EXPECT_EQ(visualt(26, 1), 0);
    EXPECT_EQ(etat(), avant);
    EXPECT_TRUE(notes().appels.empty());
    // A normal end gives the counters back; the interrupted command's key is lit again.
    nombinter = 4;
    noetat_com = 213;
    notes().appels.clear();
    EXPECT_EQ(joue([&] { return choix_no_couche(30013, 1); }, [&] { saisit("9"); }), 0);
    EXPECT_EQ(nombinter, 4);
    EXPECT_EQ(noetat_com, 213);
    std::vector<batest::Appel> cles;
    for (const batest::Appel& a : notes().de("allume"))
        cles.push_back(a);
    EXPECT_EQ(cles, (std::vector<batest::Appel>{
                        {"allume", 30013, 2, ""}, {"allume", 213, 2, ""}, {"allume", 30013, 15, ""}}));
}

// Switches and choices run nested inside a waiting choice, through the real input engine: a key
// of a switch chosen while the group is asked runs at once and the group is asked again; a choice
// chosen meanwhile nests one level deeper; a command code ends the nesting.
TEST_F(Choices, SwitchesAndChoicesNestedInsideAWaitingChoice)
{
    // Each key in its own small window, side by side.
    auto cle = [&](int code, int x) {
        const int b = bouton_fonction(code);
        Widget s = grx_recherche_shell(grx_recup_objet_bout(b));
        XMoveWindow(x11_disp, XtWindow(s), x, 700);
        settle();
        return b;
    };
    const int droite = cle(41, 20);
    const int taille = cle(26, 300);
    const int segment = cle(213, 600);
    bstate[BS_DROITE] = 1;
    istate[IS_GROUPE] = 0;
    const int r = joue([&] { return choix_no_groupe(30014, 1); },
                       [&] {
                           vers_bouton(droite), clic();
                           vers_bouton(taille), clic();
                           saisit("12.5");
                           saisit("77");
                       });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(bstate[BS_DROITE], 0) << "the switch ran while the group was asked";
    EXPECT_EQ(rstate[RS_HAUTEUR_ETIQUETTE], 12.5) << "the nested choice took its value";
    EXPECT_EQ(istate[IS_GROUPE], 77);
    EXPECT_EQ(nombinter, 0);
    EXPECT_EQ(noetat_com, 0);
    // The segment command while the group waits: nothing set, the counters back to rest even
    // with outer commands, and the code returned to run next.
    nombinter = 2;
    noetat_com = 31;
    istate[IS_GROUPE] = 5;
    const int r2 = joue([&] { return choix_no_groupe(30014, 1); }, [&] { vers_bouton(segment), clic(); });
    EXPECT_EQ(r2, 213);
    EXPECT_EQ(istate[IS_GROUPE], 5);
    EXPECT_EQ(nombinter, 0);
    EXPECT_EQ(noetat_com, 0);
}

// With three windows the window is asked: a typed answer gives the layer to all of them and
// redraws them back to front; a picked window alone gets it and comes to the front.
TEST_F(Choices, WindowLayerOfAllWindowsOrOfThePickedOne)
{
    int w2 = 0, w3 = 0;
    trois_fenetres(&w2, &w3);
    for (int w : {g_, w2, w3})
        nc[w] = 1;
    Etat attendu = etat();
    notes().appels.clear();
    EXPECT_EQ(joue([&] { return choix_couche(32, 1); }, [&] { saisit("12"), attend_question_fenetre(), saisit("0"); }), 0);
    for (int w : {g_, w2, w3})
        attendu.nc_[w] = 12;
    compare(etat(), attendu);
    EXPECT_EQ(redessinees(), (std::vector<int>{w3, w2, g_}));
    // Picked: window g_, last in the order, gets the layer and comes to the front.
    ordfen[1] = w2;
    ordfen[2] = w3;
    ordfen[3] = g_;
    attendu = etat();
    notes().appels.clear();
    EXPECT_EQ(joue([&] { return choix_couche(32, 1); },
                   [&] { saisit("40"), attend_question_fenetre(), pique(300, 200); }),
              0);
    attendu.nc_[g_] = 40;
    attendu.ordre[7 + 1] = g_;
    attendu.ordre[7 + 2] = w2;
    attendu.ordre[7 + 3] = w3;
    compare(etat(), attendu);
    EXPECT_EQ(redessinees(), std::vector<int>{g_});
    // Back from the window question to the layer question.
    attendu = etat();
    EXPECT_EQ(joue([&] { return choix_couche(32, 1); },
                   [&] {
                       saisit("50");
                       attend_question_fenetre();
                       zvtest::fake_key(peer_, XK_BackSpace);
                       echap();
                   }),
              0);
    compare(etat(), attendu);
}

// The plane of a window by its typed name (blanks and case do not matter), then a number that no
// plane has: the plane list, where nothing is marked, so nothing changes; the drawing-sheet base
// window never changes.
TEST_F(Choices, WindowPlaneByNameOrList)
{
    const int p = plan_nomme("PLAN A");
    ASSERT_EQ(nom_plan("PLAN A", 0), p);
    np[g_] = 0;
    istate[IS_PLAN_ACTIF] = 1;
    Etat attendu = etat();
    notes().appels.clear();
    EXPECT_EQ(joue([&] { return choix_plan(29, 1); }, [&] { saisit("  plan a "); }), 0);
    attendu.np_[g_] = p;
    attendu.i[35] = p;
    compare(etat(), attendu);
    EXPECT_EQ(tp[g_], 10);
    EXPECT_EQ(cf0[g_], 2.0);
    EXPECT_EQ(cf1[g_], 3.0);
    EXPECT_EQ(redessinees(), std::vector<int>{g_});
    for (const char* t : {"0", "99"}) {
        SCOPED_TRACE(t);
        attendu = etat();
        EXPECT_EQ(joue([&] { return choix_plan(29, 1); }, [&] { saisit(t); }), 0);
        compare(etat(), attendu);
    }
    istate[IS_FENETRE_FEUILLE] = g_;
    np[g_] = 0;
    attendu = etat();
    EXPECT_EQ(joue([&] { return choix_plan(29, 1); }, [&] { saisit("PLAN A"); }), 0);
    compare(etat(), attendu);
}

// The altitude from a pick: a recognised point gives its z; an element of another plane shows
// message 98 and asks again; one of the current plane gives the z of its first point.
TEST_F(Choices, AltitudeFromAPickedPoint)
{
    istate[IS_PLAN_ACTIF] = 4;
    script_point_digit.resultat = 1;
    script_point_digit.nombre = 1;
    script_point_digit.point[2] = 7.5;
    EXPECT_EQ(joue([&] { return choix_altitude(39, 1); }, [&] { pique(300, 200); }), 0);
    EXPECT_EQ(rstate[RS_ALTITUDE], 7.5);
    EXPECT_EQ(rstate[RS_ALTITUDE_COPIE], 7.5);
    EXPECT_EQ(script_point_digit.plan_recu, 4);
    EXPECT_EQ(script_point_digit.fenetre, g_);
    EXPECT_EQ(script_point_digit.limite, MAXELT_gen);
    const int ailleurs = element(2, {0, 0, 9, 1, 1, 9}, 3);
    const int ici = element(2, {0, 0, -2.25, 1, 1, 5}, 4);
    script_point_digit.resultat = 0;
    script_point_digit.element = ailleurs;
    notes().appels.clear();
    EXPECT_EQ(joue([&] { return choix_altitude(39, 1); }, [&] { pique(300, 200), saisit("3"); }), 0);
    EXPECT_EQ(rstate[RS_ALTITUDE], 3.0);
    EXPECT_EQ(erreurs(), std::vector<int>{98});
    script_point_digit.element = ici;
    EXPECT_EQ(joue([&] { return choix_altitude(30030, 2); }, [&] { pique(300, 200); }), 0);
    EXPECT_EQ(al[2], -2.25);
    EXPECT_EQ(rstate[RS_AL_FENETRE], -2.25);
    EXPECT_EQ(rstate[RS_ALTITUDE], 3.0);
}

// The altitude display of a window whose case is 0 asks the altitude: the window gets case 1 and
// the typed altitude, comes to the front and is redrawn; the guard's counters are back at rest.
TEST_F(Choices, AltitudeDisplayAsksTheAltitude)
{
    int w2 = 0, w3 = 0;
    trois_fenetres(&w2, &w3);
    ba[w3] = 0;
    Etat attendu = etat();
    notes().appels.clear();
    EXPECT_EQ(joue([&] { return visualt(30090, w3); }, [&] { saisit("12.5"); }), 0);
    EXPECT_EQ(ba[w3], 1);
    attendu.al_[w3] = 12.5;
    attendu.ordre[7 + 1] = w3;
    attendu.ordre[7 + 2] = g_;
    attendu.ordre[7 + 3] = w2;
    compare(etat(), attendu);
    EXPECT_EQ(redessinees(), std::vector<int>{w3});
}

// The same choice chosen while it waits is ignored and its question comes back.
TEST_F(Choices, TheSameChoiceChosenWhileItWaitsIsIgnored)
{
    const int b = bouton_fonction(26);
    rstate[RS_HAUTEUR_ETIQUETTE] = 1;
    notes().appels.clear();
    EXPECT_EQ(joue([&] { return choix_taille_lab(26, 1); },
                   [&] {
                       vers_bouton(b), clic();
                       saisit("5");
                   }),
              0);
    EXPECT_EQ(rstate[RS_HAUTEUR_ETIQUETTE], 5.0);
    EXPECT_EQ(nombinter, 0);
    EXPECT_EQ(noetat_com, 0);
    EXPECT_TRUE(erreurs().empty());
}

}  // namespace
