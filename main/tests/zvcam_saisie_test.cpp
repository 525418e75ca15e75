// Typed input, prompts and menus: the point prompts name the separator the reader takes, a refused
// entry says so, continuation shows in the prompt, Escape leaves no selection behind, and the
// menus reach the commands. Each is played with the mouse and the keyboard and read back from
// the window's pixels.
#include "zvcam_program.h"
#include "zvcam_base.h"

#include <set>

#include "zvtest.h"

#include "ba_ini.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_vue.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_cou.h"
#include "bd_fic.h"
#include "bd_loc.h"
#include "zvacis.h"

namespace {

class SaisieOnScreen : public DessinOnScreen {
protected:
    // Remembers the prompt's pixels once they hold still (the band may still be repainting).
    Geste note_invite(std::vector<unsigned long>* p)
    {
        return regarde([p](Display* d, int x, int y) {
            usleep(300000);
            std::vector<unsigned long> avant;
            for (int i = 0; i < 20; ++i) {
                *p = invite(d, x, y);
                if (*p == avant) break;
                avant = *p;
                usleep(150000);
            }
        });
    }
    // The refused text rubbed out of the entry field, as the user does.
    static Geste efface(int n)
    {
        return regarde([n](Display* d, int, int) {
            for (int i = 0; i < n; ++i) zvtest::fake_key(d, XK_BackSpace);
            usleep(200000);
        });
    }
    // A pick of the menu bar: title m, entry e from the top.
    static Geste menu(int m, int e)
    {
        Geste g;
        g.menu = m;
        g.entree = e;
        return g;
    }
    // The colours along the segment noted after a moment, and a screenshot when named.
    Geste note_couleurs(std::multiset<unsigned long>* c, const char* nom = nullptr)
    {
        return regarde([this, c, nom](Display* d, int, int) {
            usleep(500000);
            *c = couleurs(d);
            if (nom) photo(nom);
        });
    }
    // The colours along the typed segment (-80, -40) to (-10, -40), away from the Y axis.
    std::multiset<unsigned long> couleurs(Display* d) const
    {
        std::multiset<unsigned long> c;
        XImage* im = XGetImage(d, DefaultRootWindow(d), 0, 0, 1280, 1024, AllPlanes, ZPixmap);
        if (!im) return c;
        for (int k = 1; k < 20; ++k) {
            const P p = ecran(-80 + 70.0 * k / 20, -40);
            c.insert(XGetPixel(im, int(std::lround(p[0])), int(std::lround(p[1]))));
        }
        XDestroyImage(im);
        return c;
    }
};

// A point typed with another separator than the calculator's is refused with a note in the
// message line, and nothing is drawn; typed as the prompt shows it, the same point is read.
TEST_F(SaisieOnScreen, ThePointPromptReadsWhatItShowsAndARefusalSaysWhy)
{
    std::vector<unsigned long> invite_point, refus, invite_fin;
    Vue rien, trace;
    std::vector<Geste> g = {frappe("!213"), note_invite(&invite_point), frappe("-80;-40"), note_invite(&refus),
                            regarde([this](Display*, int, int) { photo("saisie_refus"); }), touche(XK_End),
                            efface(7), frappe("-80,-40"),
                            note_invite(&invite_fin), frappe("70,0"), touche(XK_Escape),
                            regarde([this, &trace](Display* d, int x, int y) {
                                mesure_vue(d, x, y, &s_, &x0_, &y0_);
                                if (s_ > 0) trace = vue(d, {{P{-80, -40}, P{-10, -40}}}, {});
                            }),
                            FIN, touche(XK_n)};
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_FALSE(invite_point.empty());
    EXPECT_NE(refus, invite_point) << "the refusal is noted in the message line";
    EXPECT_NE(invite_fin, invite_point) << "the end's prompt says it is typed from the start";
    EXPECT_NE(invite_fin, refus);
    ASSERT_GT(s_, 2) << "the point typed as the prompt shows it draws the segment";
    verifie(trace, "typed segment");
}

// The segments of a piece that the automatic save wrote, kept under `nom` in the work directory:
// start and end, x and y.
std::vector<std::array<double, 4>> segments_de(const fs::path& dir, const char* nom)
{
    std::vector<std::array<double, 4>> r;
    const std::string rep = dir.string() + "/";
    ouvre_base_sans_fenetre(rep);
    testing::internal::CaptureStdout();
    char lu[256] = "";
    const int lecture = lire_bdd_elt(rep.c_str(), nom, "SAUV_ACI", lu);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(lecture, 1) << nom;
    for (int n = 4; !fin_elt(n); ++n) {
        if (!valid_elt(n) || l_type(n) != 2) continue;
        double f[9] = {};
        int32_t nb = 3;
        l_tabfca(3, &nb, f, n);
        r.push_back({f[0], f[1], f[3], f[4]});
    }
    desalloue_typevue();
    desalloue_init();
    ferme_desalloue_bdd();
    return r;
}

// Typed values past the database's bound of 1e9 (in either field, either sign) are refused with
// a word in the message line, the command still waiting: the piece saved before and after them
// is the same byte for byte. Values at the bound and just under it are taken, and the segments
// they make are read back from the next save where they were typed.
TEST_F(SaisieOnScreen, AValuePastTheDatabasesBoundIsRefusedAndOneAtTheBoundTaken)
{
    std::vector<unsigned long> invite_suite, refus[3];
    std::vector<Geste> g = segment();
    g.insert(g.end(), {SAUVE_AUTO, garde("AVANT"), frappe("!213"), note_invite(&invite_suite),
                       frappe("1000000001,0"), note_invite(&refus[0]),
                       regarde([this](Display*, int, int) { photo("saisie_hors_borne"); }), touche(XK_End),
                       efface(12), frappe("0,-1000000001"), note_invite(&refus[1]), touche(XK_End), efface(13),
                       frappe("-1e10,0"), note_invite(&refus[2]), touche(XK_Escape), SAUVE_AUTO, garde("REFUS"),
                       // From the last end (-10, -40): the bound itself, then just under it back.
                       frappe("!213"), touche(XK_End), efface(20), frappe("1000000000,40"), touche(XK_End),
                       efface(20), frappe("-999999999.9,0"), touche(XK_Escape), SAUVE_AUTO, garde("APRES"), FIN,
                       touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_FALSE(invite_suite.empty());
    for (const auto& v : refus) EXPECT_TRUE(v != invite_suite) << "the refusal is said in the message line";
    ASSERT_TRUE(fs::exists(dir_ / "AVANT") && fs::exists(dir_ / "REFUS") && fs::exists(dir_ / "APRES"));
    std::ifstream a(dir_ / "AVANT", std::ios::binary), b(dir_ / "REFUS", std::ios::binary);
    const std::string avant{std::istreambuf_iterator<char>(a), {}}, refuse{std::istreambuf_iterator<char>(b), {}};
    EXPECT_FALSE(avant.empty());
    EXPECT_TRUE(avant == refuse) << "the refused values leave the piece as it was";
    const auto s_avant = segments_de(dir_, "AVANT");
    const auto s_apres = segments_de(dir_, "APRES");
    ASSERT_EQ(s_avant.size(), 1u);
    ASSERT_EQ(s_apres.size(), 3u);
    EXPECT_EQ(s_apres[0], s_avant[0]);
    const std::array<double, 4> au_bord = {-10, -40, 999999990, 0}, en_deca = {999999990, 0, 999999990 - 999999999.9, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s_apres[1][size_t(i)], au_bord[size_t(i)], 1e-6) << i;
        EXPECT_NEAR(s_apres[2][size_t(i)], en_deca[size_t(i)], 1e-6) << i;
    }
}

// The view zoomed out about the origin by a factor of 5e-8, so that it reaches some 2e9 either
// side: a point picked near a corner of the window lies past the bound and is refused with a
// word, the segment still asking for its start (a typed point takes it), the piece saved before
// and after the same byte for byte; one picked near the middle of the window is taken, and the
// segment from it is saved.
TEST_F(SaisieOnScreen, APointPickedPastTheBoundIsRefusedAndOneWithinItTaken)
{
    std::vector<unsigned long> invite_debut, refus, invite_encore, invite_fin;
    const auto pique = [](int dx, int dy) {
        return regarde([dx, dy](Display* d, int x, int y) {
            zvtest::fake_motion(d, x + dx - 3, y + dy - 3);
            usleep(200000);
            zvtest::fake_motion(d, x + dx, y + dy);
            usleep(500000);
            zvtest::fake_click(d, x + dx, y + dy);
            usleep(800000);
        });
    };
    std::vector<Geste> g = segment();
    g.insert(g.end(), {frappe("!19"), clic(0, 0, 1, true), frappe("0.00000005"), touche(XK_Escape), SAUVE_AUTO,
                       garde("AVANT"), frappe("!213"), clic(40, 60, 2, false), note_invite(&invite_debut),
                       pique(110, 130), note_invite(&refus),
                       regarde([this](Display*, int, int) { photo("pique_hors_borne"); }),
                       // Taken, that pick would start a segment this end closes.
                       frappe("10,0"), SAUVE_AUTO, garde("REFUS"),
                       // The save typed ended the segment: it is asked again, continuation still off.
                       frappe("!213"), note_invite(&invite_encore), pique(640, 500), note_invite(&invite_fin),
                       frappe("10000000,0"), touche(XK_Escape), SAUVE_AUTO,
                       garde("APRES"), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    ASSERT_FALSE(invite_debut.empty());
    EXPECT_TRUE(refus != invite_debut) << "the pick past the bound is refused with a word";
    EXPECT_TRUE(invite_fin != invite_encore) << "the pick within the bound is taken: the end is asked";
    std::ifstream a(dir_ / "AVANT", std::ios::binary), b(dir_ / "REFUS", std::ios::binary);
    const std::string avant{std::istreambuf_iterator<char>(a), {}}, refuse{std::istreambuf_iterator<char>(b), {}};
    EXPECT_FALSE(avant.empty());
    EXPECT_TRUE(avant == refuse) << "the refused pick leaves the piece as it was";
    const auto s_apres = segments_de(dir_, "APRES");
    ASSERT_EQ(s_apres.size(), 2u);
    const auto& n = s_apres[1];
    EXPECT_LT(std::fabs(n[0]), 1e9);
    EXPECT_LT(std::fabs(n[1]), 1e9);
    EXPECT_NEAR(n[2] - n[0], 1e7, 1e-3);
    EXPECT_NEAR(n[3], n[1], 1e-3);
}

// A B-spline of points typed at the bound, a point past it refused on the way: the save holds the
// curve with the three poles as typed, and reads back with nothing left out.
TEST_F(SaisieOnScreen, ACurveTypedAtTheBoundIsSavedAndReadBackWhole)
{
    std::vector<unsigned long> invite_point, refus;
    std::vector<Geste> g = segment();
    g.insert(g.end(), {frappe("!20004"), clic(40, 60, 2, false), frappe("-1000000000,0"), note_invite(&invite_point),
                       frappe("0,1000000001"), note_invite(&refus), touche(XK_End), efface(13),
                       frappe("0,1000000000"), frappe("1000000000,0"), frappe("0"), touche(XK_Escape), SAUVE_AUTO,
                       garde("COURBE"), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_TRUE(refus != invite_point) << "the point past the bound is refused with a word";
    const std::string rep = dir_.string() + "/";
    ouvre_base_sans_fenetre(rep);
    testing::internal::CaptureStdout();
    char lu[256] = "";
    const int lecture = lire_bdd_elt(rep.c_str(), "COURBE", "SAUV_ACI", lu);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(lecture, 1);
    EXPECT_EQ(elts_ecartes_lecture(0, nullptr, nullptr), 0) << "nothing left out";
    std::vector<std::vector<double>> poles;
    for (int n = 4; !fin_elt(n); ++n) {
        COURBE c{};
        if (!valid_elt(n) || l_type(n) == 2 || l_struct_courbe(&c, n) != 1) continue;
        const int w = c.rat ? 4 : 3;
        poles.emplace_back(c.adrpts, c.adrpts + size_t(c.nbp) * size_t(w));
    }
    desalloue_typevue();
    desalloue_init();
    ferme_desalloue_bdd();
    ASSERT_EQ(poles.size(), 1u);
    ASSERT_GE(poles[0].size(), 9u);
    const double attendu[3][2] = {{-1e9, 0}, {0, 1e9}, {1e9, 0}};
    const size_t w = poles[0].size() / 3;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(poles[0][i * w], attendu[i][0]) << i;
        EXPECT_DOUBLE_EQ(poles[0][i * w + 1], attendu[i][1]) << i;
    }
}

// With a segment drawn last, the next segment's prompt says it starts at the last end, and a
// typed end is read from there; a middle click switches continuation off, and the prompt then
// asks for a free point, whose typed point is absolute, and names the middle button that
// switches continuation on again, as a second click does.
TEST_F(SaisieOnScreen, ContinuationShowsInThePromptAndTheMiddleClickSwitchesItOff)
{
    std::vector<unsigned long> libre, suite, apres_clic, rallume, recoupe;
    Vue v;
    Trait montant;
    std::vector<Geste> g = {frappe("!213"), note_invite(&libre), frappe("-80,-40"), frappe("70,0"),
                            regarde([this](Display* d, int x, int y) { mesure_vue(d, x, y, &s_, &x0_, &y0_); }),
                            note_invite(&suite), regarde([this](Display*, int, int) { photo("saisie_suite"); }),
                            // From the last end (-10, -40) up to (-10, -10).
                            frappe("0,30"), note_invite(&suite), clic(40, 60, 2, true), note_invite(&apres_clic),
                            regarde([this](Display*, int, int) { photo("saisie_suite_coupee"); }),
                            clic(40, 60, 2, true), note_invite(&rallume), clic(40, 60, 2, true),
                            note_invite(&recoupe),
                            frappe("-80,-10"), frappe("70,0"), touche(XK_Escape),
                            regarde([this, &v, &montant](Display* d, int, int) {
                                if (s_ <= 0) return;
                                v = vue(d, {{P{-80, -40}, P{-10, -40}}, {P{-80, -10}, P{-10, -10}}}, {});
                                Image im(d, 0, 0, 1280, 1024);
                                montant = trait(im, P{-10, -37}, P{-10, -13}, false);
                            }),
                            FIN, touche(XK_n)};
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    ASSERT_FALSE(libre.empty());
    EXPECT_NE(suite, libre) << "the prompt shows that continuation takes the last end";
    EXPECT_NE(apres_clic, libre) << "after the middle click the prompt names the button that switches back";
    EXPECT_NE(apres_clic, suite) << "after the middle click the first point is free again";
    EXPECT_EQ(rallume, suite) << "a second middle click switches continuation on again";
    EXPECT_EQ(recoupe, apres_clic) << "and a third off";
    verifie(v, "the first segment and the free one");
    EXPECT_GE(montant.testes, 18);
    EXPECT_EQ(montant.vus, montant.testes) << "the continued segment rises from the last end";
}

// The arc and the three-point arc: with a segment drawn last their first prompt says the arc
// starts at the last end; a middle click switches continuation off and the arc's prompt asks
// for a free point, naming the middle button that switches continuation on again.
TEST_F(SaisieOnScreen, ContinuationShowsInTheArcPrompts)
{
    std::vector<unsigned long> arc_libre, trois_libre, arc_suite, trois_suite, apres_clic;
    std::vector<Geste> g = {frappe("!233"), note_invite(&arc_libre), touche(XK_Escape), frappe("!235"),
                            note_invite(&trois_libre), touche(XK_Escape)};
    const std::vector<Geste> s = segment();
    g.insert(g.end(), s.begin(), s.end());
    g.insert(g.end(), {frappe("!235"), note_invite(&trois_suite), touche(XK_Escape), frappe("!233"),
                       note_invite(&arc_suite), regarde([this](Display*, int, int) { photo("arc_suite"); }),
                       clic(40, 60, 2, true), note_invite(&apres_clic),
                       regarde([this](Display*, int, int) { photo("arc_suite_coupee"); }), touche(XK_Escape), FIN,
                       touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    ASSERT_FALSE(arc_libre.empty());
    ASSERT_FALSE(trois_libre.empty());
    EXPECT_NE(arc_suite, arc_libre) << "the arc's prompt shows that it starts at the last end";
    EXPECT_NE(trois_suite, trois_libre) << "so does the three-point arc's";
    EXPECT_NE(apres_clic, arc_libre) << "after the middle click the prompt names the button that switches back";
    EXPECT_NE(apres_clic, arc_suite) << "after the middle click the arc's start is free again";
}

// Modify, Return (everything selected), Escape: nothing stays selected, so Modify asks for a
// selection again instead of taking over the abandoned one, and the drawing keeps its place and
// its colours.
TEST_F(SaisieOnScreen, EscapeLeavesNoSelectionForTheNextCommand)
{
    std::vector<unsigned long> selection, encore;
    std::multiset<unsigned long> avant, choisi, apres;
    Vue v;
    std::vector<Geste> g = segment();
    g.insert(g.end(),
             {regarde([&](Display* d, int, int) { avant = couleurs(d); }), frappe("!9050"), note_invite(&selection),
              frappe(""), note_couleurs(&choisi, "selection_tout"),
              touche(XK_Escape), frappe("!9050"), note_invite(&encore),
              regarde([&](Display* d, int, int) {
                  apres = couleurs(d);
                  photo("selection_abandonnee");
              }),
              clic(20, -70, 1, false), touche(XK_Escape), touche(XK_Escape),
              regarde([&](Display* d, int, int) {
                  if (s_ > 0) v = vue(d, {{P{-80, -40}, P{-10, -40}}}, {});
              }),
              FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    ASSERT_FALSE(selection.empty());
    EXPECT_NE(choisi, avant) << "Return marks everything";
    EXPECT_EQ(apres, avant) << "after Escape nothing is marked";
    EXPECT_EQ(encore, selection) << "Modify asks for a selection again";
    verifie(v, "the drawing after the abandoned modification");
}

// Everything selected, the overall-size dimension asks where its lines go; Escape there leaves
// nothing marked, so the same command asks for a selection again instead of taking the old one.
TEST_F(SaisieOnScreen, EscapeAtADimensionLeavesNoSelection)
{
    std::vector<unsigned long> position, encore;
    std::multiset<unsigned long> avant, choisi, apres;
    std::vector<Geste> g = segment();
    g.insert(g.end(),
             {note_couleurs(&avant), frappe("!507"), note_couleurs(&choisi), frappe("!418"), note_invite(&position),
              regarde([this](Display*, int, int) { photo("cote_position"); }), touche(XK_Escape),
              note_couleurs(&apres, "cote_abandonnee"), frappe("!418"), note_invite(&encore), touche(XK_Escape),
              touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    ASSERT_FALSE(position.empty());
    EXPECT_NE(choisi, avant) << "everything is marked";
    EXPECT_EQ(apres, avant) << "after Escape nothing is marked";
    EXPECT_NE(encore, position) << "the command asks for a selection, not for a position";
}

// The menus: Edit, Delete (below Undo, the three re-executions and two separators) asks for the
// selection, which the segment and a middle click end; the segment is gone. A function code
// typed at a point prompt is taken: "!201" at the segment's prompt asks for the same selection.
TEST_F(SaisieOnScreen, TheMenuDeletesAndACodeTypedAtAPromptIsTaken)
{
    std::vector<unsigned long> par_menu, par_code, repos;
    Vue v;
    std::vector<Geste> g = segment();
    g.insert(g.end(), {note_invite(&repos), menu(2, 5), note_invite(&par_menu), clic(-50, -40, 1, false),
                       clic(-50, -40, 2, false), regarde([&](Display* d, int, int) {
                           if (s_ > 0) v = vue(d, {}, {{P{-80, -40}, P{-10, -40}}});
                           photo("supprime");
                       }),
                       touche(XK_Escape), frappe("!213"), frappe("!201"), note_invite(&par_code),
                       regarde([this](Display*, int, int) { photo("code_tape"); }), touche(XK_Escape), FIN,
                       touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    ASSERT_FALSE(repos.empty());
    EXPECT_NE(par_menu, repos) << "Edit, Delete asks for a selection";
    verifie(v, "the deleted segment");
    EXPECT_EQ(par_code, par_menu) << "!201 typed at a point prompt is Delete";
}

// File, Open shows the chooser; Measure, Distance asks for its first point.
TEST_F(SaisieOnScreen, TheMenusOpenTheChooserAndMeasure)
{
    bool chooser = false;
    std::vector<unsigned long> repos, mesure;
    std::vector<Geste> g = {note_invite(&repos),
                            menu(1, 1),
                            regarde([&](Display* d, int, int) {
                                for (int i = 0; i < 100 && !chooser; ++i) {
                                    chooser = fenetre(d, DefaultRootWindow(d), "Open a file") != 0;
                                    if (!chooser) usleep(100000);
                                }
                                usleep(300000);
                                photo("ouvrir");
                            }),
                            touche(XK_Escape),
                            menu(4, 1),
                            note_invite(&mesure),
                            regarde([this](Display*, int, int) { photo("mesure"); }),
                            touche(XK_Escape),
                            FIN,
                            touche(XK_n)};
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(chooser) << "File, Open shows the file chooser";
    EXPECT_NE(mesure, repos) << "Measure, Distance asks for its points";
}

// Every shipped menu file reaches the commands a draughtsman uses beyond drawing: open, save as,
// delete, selection, the distance and angle measures and the profile commands.
TEST(ShippedMenus, ReachTheDraughtsmansCommands)
{
    const std::set<int> voulus = {1030, 1033, 201, 500, 502, 403, 405, 407, 95, 91, 92, 93};
    for (const char* nom : {"MNU_COMM.DAT", "MNU_MECA.DAT", "MNU_ARCH.DAT"}) {
        std::ifstream f(fs::path(ZV_DATA_DIR) / nom);
        ASSERT_TRUE(f) << nom;
        std::set<int> vus;
        for (std::string l; std::getline(f, l);) {
            // The function code is the last field: "|123|" at the end of the line.
            const size_t fin = l.find_last_not_of(" \t\r");
            if (fin == std::string::npos || l[fin] != '|') continue;
            const size_t debut = l.rfind('|', fin - 1);
            if (debut == std::string::npos || debut + 1 == fin) continue;
            const std::string n = l.substr(debut + 1, fin - debut - 1);
            if (n.find_first_not_of("0123456789") == std::string::npos) vus.insert(std::stoi(n));
        }
        for (int c : voulus) EXPECT_TRUE(vus.count(c)) << nom << " lacks " << c;
    }
}

}  // namespace
