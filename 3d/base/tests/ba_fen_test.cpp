// The graphic window commands on the shared X server: window commands chosen by the user while
// another command waits (the interruption guard), the window order, closing, choice and redraw
// of windows, the definition of windows by corners, counts and rectangles, and their move and
// resize, with the window geometry read back from the server.
#include "ba_fen_test.h"

#include "io_dev.h"

#include <algorithm>
#include <random>

namespace {

using batest::AppelCommande;
using batest::appels;
using batest::Clic;
using batest::commande_en_attente;
using batest::espion;
using batest::Fenetres;

std::vector<int> ordre()
{
    std::vector<int> o;
    for (int k = 1; k <= istate[IS_NB_FENETRES]; k++)
        o.push_back(ordfen[k]);
    return o;
}

// ---- The interruption guard.

class Garde : public Fenetres {
protected:
    void SetUp() override
    {
        Fenetres::SetUp();
        if (HasFatalFailure())
            return;
        for (int i = 0; i < 3; i++)
            w_.push_back(ouvre_fen(60 + 300 * i, 340 + 300 * i, 300, 580));
        istate[IS_FENETRE_ACTIVE] = 0;
        appels().clear();
        agu_exec_essai = espion;
    }
    std::vector<int> w_;
};

// Ten different window commands, each chosen while the one before waits, run one inside the
// other; the eleventh shows error 105 and changes nothing; Escape then ends them one by one.
TEST_F(Garde, TenNestedWindowCommandsAndErrorAtTheEleventh)
{
    const std::vector<int> codes = {19, 23, 25, 30026, 30027, 30019, 37, 31, 20, 21, 30025};
    const std::vector<int> b = boutons(codes);
    const batest::EtatFenetres avant = etat();
    std::atomic<bool> erreur{false};
    const int r = joue(commande_en_attente, [&] {
        for (size_t k = 0; k < codes.size(); k++) {
            vers_bouton(b[k]);
            clic();
            pause(500);
        }
        erreur = ferme_erreur();
        for (int k = 0; k < 10; k++) {
            touche(XK_Escape);
            pause(300);
        }
        touche(XK_Escape);
    });
    EXPECT_TRUE(erreur) << "error 105 shown";
    EXPECT_EQ(r, 17) << "the waiting command ends on its own Escape";
    ASSERT_EQ(appels().size(), codes.size());
    for (size_t k = 0; k < codes.size(); k++) {
        SCOPED_TRACE(codes[k]);
        const AppelCommande& a = appels()[k];
        EXPECT_EQ(a.code, codes[k]);
        EXPECT_EQ(a.resultat, 0);
        if (k < 10) {
            EXPECT_EQ(a.niveau, int(k)) << "nested one level deeper";
            EXPECT_EQ(a.courant, k ? codes[k - 1] : 0);
            EXPECT_EQ(a.niveau_apres, int(k)) << "back to the level of the command outside";
            EXPECT_EQ(a.courant_apres, k ? codes[k - 1] : 0);
        } else {
            EXPECT_EQ(a.niveau, 10);
            EXPECT_EQ(a.niveau_apres, 10) << "the ten outer commands are unaffected";
            EXPECT_EQ(a.courant_apres, codes[9]);
        }
    }
    EXPECT_TRUE(etat() == avant) << "every command cancelled, the guard back at rest";
}

// A command chosen while the same command waits is ignored: the waiting one goes on.
TEST_F(Garde, TheSameCommandNeverRunsTwice)
{
    const std::vector<int> b = boutons({30026, 19});
    const batest::EtatFenetres avant = etat();
    const int r = joue(commande_en_attente, [&] {
        for (int k : {1, 1, 0, 0}) {
            vers_bouton(b[k]);
            clic();
            pause(500);
        }
        for (int k = 0; k < 3; k++) {
            touche(XK_Escape);
            pause(300);
        }
    });
    EXPECT_EQ(r, 17);
    ASSERT_EQ(appels().size(), 4u);
    const struct {
        int code, niveau, courant, niveau_apres, courant_apres;
    } attendus[] = {{19, 0, 0, 0, 0}, {19, 1, 19, 1, 19}, {30026, 1, 19, 1, 19}, {30026, 2, 30026, 2, 30026}};
    for (size_t k = 0; k < 4; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(appels()[k].code, attendus[k].code);
        EXPECT_EQ(appels()[k].niveau, attendus[k].niveau);
        EXPECT_EQ(appels()[k].courant, attendus[k].courant);
        EXPECT_EQ(appels()[k].resultat, 0);
        EXPECT_EQ(appels()[k].niveau_apres, attendus[k].niveau_apres);
        EXPECT_EQ(appels()[k].courant_apres, attendus[k].courant_apres);
    }
    EXPECT_TRUE(etat() == avant);
}

// Choosing another command (the segment, 213) while the window choice waits ends the whole
// nest with that code: the guard is back at rest and the switch of the search boxes restored.
TEST_F(Garde, AnotherCommandAbandonsTheNest)
{
    const std::vector<int> b = boutons({19, 23, 30019, 213});
    const batest::EtatFenetres avant = etat();
    const int r = joue(commande_en_attente, [&] {
        for (int k = 0; k < 4; k++) {
            vers_bouton(b[k]);
            clic();
            pause(500);
        }
    });
    EXPECT_EQ(r, 213) << "the chosen code comes back to run next";
    ASSERT_EQ(appels().size(), 3u);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(appels()[k].niveau, k);
        EXPECT_EQ(appels()[k].resultat, 213);
        EXPECT_EQ(appels()[k].niveau_apres, 0);
        EXPECT_EQ(appels()[k].courant_apres, 0);
    }
    EXPECT_EQ(nombinter, 0);
    EXPECT_EQ(noetat_com, 0);
    EXPECT_TRUE(etat() == avant);
}

// A zoom in chosen while a command waits ends with one redraw of its own window: that window
// shows the element at the new extent, the others are not drawn.
TEST_F(Garde, NestedZoomRedrawsItsWindowAtItsEnd)
{
    element(2, {-70, -70, 0, 70, 70, 0}, 0, 3);
    traite_bdd_dra(0, dernier_elt());
    cree_bdd_dra();
    bstate[BS_TRACE_CONTENU] = 1;
    bstate[BS_AXES_VISIBLES] = 0;
    bstate[BS_POLES] = 0;
    istate[IS_GENRE_GRILLE] = 0;
    // Every window painted over: a redraw clears it.
    select_fenetre(w_[0]);
    sysclearall();
    settle();
    const unsigned long fond = pixel(w_[0], 30, 30);
    for (int w : w_) {
        select_fenetre(w);
        sysattribut_tracer(0, 2, 0, 0, 0);
        xfill(-200, -200, 200, 200);
    }
    settle();
    const unsigned long peinture = pixel(w_[1], 30, 30);
    ASSERT_NE(peinture, fond);
    auto peinte = [&](int w) { return pixel(w, 30, 30) == peinture; };
    const std::vector<int> b = boutons({30026});
    const Clic c = clic_user(w_[1], 20, 20);
    const batest::Ext e = ext(w_[1]);
    const int r = joue(commande_en_attente, [&] {
        vers_bouton(b[0]);
        clic();
        pause(500);
        clique(c);
        pause(500);
        touche(XK_Escape);
    });
    EXPECT_EQ(r, 17);
    ASSERT_EQ(appels().size(), 1u);
    const batest::Ext attendu = proportions(w_[1], {c.xu - (e.x1 - e.x0) / 4, c.xu + (e.x1 - e.x0) / 4,
                                                    c.yu - (e.y1 - e.y0) / 4, c.yu + (e.y1 - e.y0) / 4});
    const batest::Ext z = ext(w_[1]);
    EXPECT_NEAR(z.x0, attendu.x0, 1e-9);
    EXPECT_NEAR(z.x1, attendu.x1, 1e-9);
    EXPECT_NEAR(z.y0, attendu.y0, 1e-9);
    EXPECT_NEAR(z.y1, attendu.y1, 1e-9);
    EXPECT_EQ(ordfen[1], w_[1]);
    EXPECT_EQ(memozi[w_[1]][0], 2);
    // The picked window was cleared and shows the diagonal through the new extent.
    settle();
    const auto px = grab(w_[1]);
    ASSERT_FALSE(px.empty());
    std::set<unsigned long> couleurs(px.begin(), px.end());
    EXPECT_GE(couleurs.size(), 2u);
    select_fenetre(w_[1]);
    double sx = 0, sy = 0;
    usertosys(c.xu, c.xu, &sx, &sy);
    const int H = grx_recup_hauteur_fenetre(get_nofen_systeme(w_[1]));
    bool sur = false;
    for (int dx = -1; dx <= 1 && !sur; dx++)
        for (int dy = -1; dy <= 1 && !sur; dy++)
            sur = pixel(w_[1], int(sx) + dx, H - int(sy) + dy) != px[0];
    EXPECT_TRUE(sur) << "the element drawn at the new extent";
    EXPECT_TRUE(peinte(w_[0])) << "other windows not redrawn";
    EXPECT_TRUE(peinte(w_[2]));
    screenshot("nested_zoom");
}

// ---- Window order, closing, choice and redraw.

TEST(OrdreFenetres, FrontTakeOutAndAdd)
{
    std::vector<int32_t> is(600);
    int32_t* ancien = istate;
    istate = is.data();
    std::mt19937 g(5);
    for (int essai = 0; essai < 200; essai++) {
        // A model of the order beside the table.
        std::vector<int> modele;
        istate[IS_NB_FENETRES] = 0;
        std::vector<int> libres = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        std::shuffle(libres.begin(), libres.end(), g);
        for (int i = 0; i < 40; i++) {
            const int op = int(g() % 3);
            if (op == 0 && !libres.empty()) {
                const int w = libres.back();
                libres.pop_back();
                ajoute_ordfen(w);
                modele.insert(modele.begin(), w);
            } else if (op == 1 && !modele.empty()) {
                const int w = modele[g() % modele.size()];
                devant_ordfen(w);
                modele.erase(std::find(modele.begin(), modele.end(), w));
                modele.insert(modele.begin(), w);
            } else if (!modele.empty()) {
                const int w = modele[g() % modele.size()];
                retire_ordfen(w);
                modele.erase(std::find(modele.begin(), modele.end(), w));
                libres.push_back(w);
            }
            ASSERT_EQ(ordre(), modele);
        }
        // A window that is not open changes nothing.
        const std::vector<int> o = ordre();
        devant_ordfen(17);
        retire_ordfen(0);
        EXPECT_EQ(ordre(), o);
    }
    istate = ancien;
}

// Geometry on the server is that of a desktop: the window manager puts the frames around the
// windows where the window layer asks.
class Commandes : public Fenetres {
protected:
    bool window_manager() const override { return true; }
};

TEST_F(Commandes, KillTakesTheWindowOutAndTheFrontOneBecomesCurrent)
{
    const int a = ouvre_fen(60, 340, 300, 580), b = ouvre_fen(360, 640, 300, 580), c = ouvre_fen(660, 940, 300, 580);
    // Order (c, b, a); the current window is b.
    istate[IS_FENETRE_ACTIVE] = b;
    ASSERT_EQ(ordre(), (std::vector<int>{c, b, a}));
    const struct {
        int fen, courant_avant;
        std::vector<int> ordre_apres;
        int courant_apres;
    } cases[] = {
        {b, b, {c, a}, c},  // the current window closed: the front one takes its place
        {a, c, {c}, c},     // another window closed: the current one stays
        {c, c, {}, 0},      // the last one closed: no current window
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.fen);
        istate[IS_FENETRE_ACTIVE] = k.courant_avant;
        EXPECT_EQ(kill_fenetre(1, k.fen), 17);
        EXPECT_EQ(ordre(), k.ordre_apres);
        EXPECT_EQ(istate[IS_NB_FENETRES], int(k.ordre_apres.size()));
        EXPECT_EQ(istate[IS_FENETRE_ACTIVE], k.courant_apres);
        EXPECT_FALSE(visible(k.fen)) << "gone from the server";
        for (int w : k.ordre_apres)
            EXPECT_TRUE(visible(w));
    }
}

TEST_F(Commandes, KillOfTheSpecialWindowOrOfAWindowNotOpenChangesNoOrder)
{
    const int a = ouvre_fen(60, 340, 300, 580);
    ouvre_fen(360, 640, 300, 580);
    EXPECT_EQ(kill_fenetre(1, a), 17);
    const batest::EtatFenetres avant = etat();
    EXPECT_EQ(kill_fenetre(1, 17), 0);
    EXPECT_TRUE(etat() == avant);
    for (int fen : {a, 0, 12, -3}) {
        EXPECT_EQ(kill_fenetre(1, fen), 0) << fen;
        EXPECT_TRUE(etat() == avant) << fen;
    }
}

TEST_F(Commandes, ChoiceOfAWindow)
{
    const int a = ouvre_fen(60, 340, 300, 580);
    istate[IS_FENETRE_ACTIVE] = 0;
    // One window: no question.
    EXPECT_EQ(choix_fenetre(30019, 0), 0);
    EXPECT_EQ(istate[IS_FENETRE_ACTIVE], a);
    const int b = ouvre_fen(360, 640, 300, 580), c = ouvre_fen(660, 940, 300, 580);
    // Several: the picked window comes to the front and becomes current; a pick in an
    // auxiliary window (the main window) is asked again.
    const Clic dans_b = clic_user(b, 0, 0);
    const Clic principale = clic_ecran(600, 760);
    EXPECT_EQ(joue([] { return choix_fenetre(30019, 0); }, [&] {
                  clique(principale);
                  pause();
                  clique(dans_b);
              }),
              0);
    EXPECT_EQ(istate[IS_FENETRE_ACTIVE], b);
    EXPECT_EQ(ordre(), (std::vector<int>{b, c, a}));
    EXPECT_EQ(nombinter, 0);
    // Escape: nothing changes.
    const batest::EtatFenetres avant = etat();
    EXPECT_EQ(joue([] { return choix_fenetre(30019, 0); }, [&] { touche(XK_Escape); }), 0);
    EXPECT_TRUE(etat() == avant);
}

// Redraw: code 30028 all windows, 30 the current one; nothing in single-window mode.
TEST_F(Commandes, RedrawOfOneOrAllWindows)
{
    std::vector<int> w;
    for (int i = 0; i < 3; i++)
        w.push_back(ouvre_fen(60 + 300 * i, 340 + 300 * i, 300, 580));
    auto peins = [&] {
        for (int f : w) {
            select_fenetre(f);
            sysattribut_tracer(0, 2, 0, 0, 0);
            xfill(-200, -200, 200, 200);
        }
        settle();
    };
    select_fenetre(w[0]);
    sysclearall();
    settle();
    const unsigned long fond = pixel(w[0], 30, 30);
    peins();
    const unsigned long peinture = pixel(w[0], 30, 30);
    ASSERT_NE(peinture, fond);
    auto peinte = [&](int f) { return pixel(f, 30, 30) == peinture; };
    const struct {
        int code, courant, seul;
        std::vector<bool> redessinee;
    } cases[] = {
        {30028, w[0], 0, {true, true, true}},
        {30, w[1], 0, {false, true, false}},
        {30, 0, 0, {true, true, true}},
        {30028, w[0], 1, {false, false, false}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        peins();
        istate[IS_FENETRE_ACTIVE] = k.courant;
        istate[IS_MODE_FENETRE_UNIQUE] = k.seul;
        EXPECT_EQ(redess(k.code, 0), 0);
        settle();
        for (size_t i = 0; i < w.size(); i++)
            EXPECT_EQ(!peinte(w[i]), k.redessinee[i]) << "window " << w[i];
        EXPECT_EQ(nombinter, 0);
    }
    istate[IS_MODE_FENETRE_UNIQUE] = 0;
    // All windows are drawn from the back one: the front window is selected last.
    EXPECT_EQ(redess(30028, 0), 0);
    EXPECT_EQ(get_fenetre(), ordfen[1]);
}

TEST_F(Commandes, UncoveredWindowsFollowTheDependenceMasks)
{
    std::vector<int> w;
    for (int i = 0; i < 4; i++)
        w.push_back(ouvre_fen(60 + 200 * i, 240 + 200 * i, 300, 480));
    // Order w3, w2, w1, w0.
    int t[NB_FENETRES_STATE];
    superposition_fenetre(w[0], t);
    EXPECT_EQ(std::count(t, t + NB_FENETRES_STATE, 1), 0) << "no dependence: nothing uncovered";
    // w2 depends on w0, and on w3 in front of it: the change spreads to w3.
    depfen(&indfen[w[2]], w[0]);
    depfen(&indfen[w[2]], w[3]);
    superposition_fenetre(w[0], t);
    for (int f = 0; f < NB_FENETRES_STATE; f++)
        EXPECT_EQ(t[f], f == w[2] || f == w[3] ? 1 : 0) << f;
    // w0 depends on w1 itself.
    depfen(&indfen[w[0]], w[1]);
    superposition_fenetre(w[0], t);
    EXPECT_EQ(t[w[1]], 1);
    dependance_fenetre();
}

TEST_F(Commandes, TracePlanDrawsOnlyWhenAsked)
{
    const int a = ouvre_fen(60, 340, 300, 580);
    const batest::EtatFenetres avant = etat();
    EXPECT_EQ(trace_plan(1, 0, 0, 0, 0, 0), 0);
    EXPECT_TRUE(etat() == avant);
    bstate[BS_REDESSIN_AUTO] = 0;
    np[a] = 7;
    EXPECT_EQ(trace_plan(0, a, 0, 0, 0, 0), 0);
    EXPECT_EQ(np[a], 7) << "no view given";
    bstate[BS_REDESSIN_AUTO] = 1;
    EXPECT_EQ(trace_plan(0, a, 0, 0, 0, 0), 0);
    EXPECT_EQ(np[a], 0) << "the window shows the plane";
}

// ---- Definition of windows.

TEST_F(Commandes, DirectCreationAtARectangle)
{
    const int a = ouvre_fen(100, 400, 120, 300);
    EXPECT_EQ(geometrie(a), (std::array<int, 4>{100, 400, 120, 300}));
    EXPECT_EQ(ordre(), (std::vector<int>{a}));
    const int b = ouvre_fen(500, 700, 200, 400);
    EXPECT_EQ(ordre(), (std::vector<int>{b, a}));
    EXPECT_EQ(def_fenetre_general(31, 0, 2, 9, 720, 900, 200, 400), 0);
    EXPECT_EQ(nc[ordfen[1]], 9) << "the layer given";
    EXPECT_EQ(memozi[ordfen[1]][0], 1);
}

// The window layer refuses a rectangle: error 95, and the table is as it was.
TEST_F(Commandes, RefusedRectangleIsAFailure)
{
    ouvre_fen(100, 400, 120, 300);
    const batest::EtatFenetres avant = etat();
    std::atomic<bool> erreur{false};
    EXPECT_EQ(joue([] { return def_fenetre_general(31, 0, 2, 0, 500, 500, 200, 200); }, [&] { erreur = ferme_erreur(); }),
              0);
    EXPECT_TRUE(erreur) << "error 95 shown";
    EXPECT_TRUE(etat() == avant);
}

TEST_F(Commandes, WindowByTwoCornersOnTheScreen)
{
    const int fond = ouvre_fen(40, 1000, 60, 640);
    // Corners at screen pixels (100, 300) and (400, 120).
    const Clic c1 = clic_ecran(100, 300), c2 = clic_ecran(400, 120);
    EXPECT_EQ(joue([] { return def_fenetre(31, 0); }, [&] {
                  clique(c1);
                  pause();
                  clique(c2);
              }),
              0);
    ASSERT_EQ(istate[IS_NB_FENETRES], 2);
    const int w = ordfen[1];
    EXPECT_NE(w, fond);
    EXPECT_EQ(ordre(), (std::vector<int>{w, fond}));
    EXPECT_EQ(istate[IS_FENETRE_ACTIVE], w) << "the front window becomes current";
    const auto g = geometrie(w);
    EXPECT_NEAR(g[0], 100, 1);
    EXPECT_NEAR(g[1], 400, 1);
    EXPECT_NEAR(g[2], 120, 1);
    EXPECT_NEAR(g[3], 300, 1);
    EXPECT_EQ(nombinter, 0);
    screenshot("window_by_corners");
}

TEST_F(Commandes, TypedCountsLayFullWindows)
{
    const struct {
        const char* texte;
        int nombre;
    } cases[] = {{"4", 4}, {"20", 1}, {"-0.5", 1}, {"2.7", 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.texte);
        ouvre_fen(100, 300, 100, 300);
        EXPECT_EQ(joue([] { return def_fenetre(31, 0); }, [&] { saisit(k.texte); }), 0);
        EXPECT_EQ(istate[IS_NB_FENETRES], k.nombre);
        int ouvertes = 0;
        for (int w = 1; w <= 16; w++)
            ouvertes += visible(w);
        EXPECT_EQ(ouvertes, k.nombre) << "on the server";
        for (int i = 1; i <= k.nombre; i++)
            EXPECT_TRUE(visible(ordfen[i]));
        EXPECT_EQ(istate[IS_FENETRE_ACTIVE], ordfen[1]);
    }
}

TEST_F(Commandes, TypedValueAtTheSecondCornerKeepsTheFirstWindowsSettings)
{
    const int a = ouvre_fen(40, 500, 60, 640);
    ouvre_fen(520, 1000, 60, 640);
    np[a] = 3, tp[a] = 13, cf0[a] = 0.25, cf1[a] = -2, gl[a] = 0, gi[a] = 1, di[a] = 1, cl[a] = 1, bc[a] = 1, nc[a] = 7;
    select_fenetre(a);
    setscale(-10, 30, -5, 35);
    const batest::Ext e = ext(a);
    const Clic c1 = clic_user(a, 0, 0);
    EXPECT_EQ(joue([] { return def_fenetre(31, 0); }, [&] {
                  clique(c1);
                  pause();
                  saisit("1");
              }),
              0);
    ASSERT_EQ(istate[IS_NB_FENETRES], 1);
    const int w = ordfen[1];
    EXPECT_EQ(np[w], 3);
    EXPECT_EQ(tp[w], 13);
    EXPECT_EQ(cf0[w], 0.25);
    EXPECT_EQ(cf1[w], -2);
    EXPECT_EQ(gl[w], 0);
    EXPECT_EQ(gi[w], 1);
    EXPECT_EQ(di[w], 1);
    EXPECT_EQ(cl[w], 1);
    EXPECT_EQ(bc[w], 1);
    EXPECT_EQ(nc[w], 7);
    const batest::Ext z = ext(w), attendu = proportions(w, e);
    EXPECT_NEAR(z.x0, attendu.x0, 1e-9);
    EXPECT_NEAR(z.x1, attendu.x1, 1e-9);
    EXPECT_NEAR(z.y0, attendu.y0, 1e-9);
    EXPECT_NEAR(z.y1, attendu.y1, 1e-9);
    int ouvertes = 0;
    for (int f = 1; f <= 16; f++)
        ouvertes += visible(f);
    EXPECT_EQ(ouvertes, 1);
}

TEST_F(Commandes, SixteenWindowsOpenGiveErrorAtTheSecondCorner)
{
    for (int i = 0; i < 16; i++)
        ouvre_fen(40 + 70 * i, 100 + 70 * i, 100 + 20 * i, 200 + 20 * i);
    ASSERT_EQ(istate[IS_NB_FENETRES], 16);
    // The command ends normally: the front window is current before and after.
    istate[IS_FENETRE_ACTIVE] = ordfen[1];
    const batest::EtatFenetres avant = etat();
    const Clic c1 = clic_user(ordfen[1], 0, 0), c2 = clic_user(ordfen[1], 20, 20);
    std::atomic<bool> erreur{false};
    EXPECT_EQ(joue([] { return def_fenetre(31, 0); }, [&] {
                  clique(c1);
                  pause();
                  clique(c2);
                  erreur = ferme_erreur();
              }),
              0);
    EXPECT_TRUE(erreur) << "error 94";
    batest::EtatFenetres apres = etat();
    EXPECT_TRUE(apres == avant);
}

TEST_F(Commandes, SingleWindowModeIgnoresACountAndMoves)
{
    const int a = ouvre_fen(100, 400, 120, 300);
    istate[IS_MODE_FENETRE_UNIQUE] = 1;
    istate[IS_FENETRE_ACTIVE] = a;
    const batest::EtatFenetres avant = etat();
    EXPECT_EQ(joue([] { return def_fenetre(31, 0); }, [&] {
                  saisit("4");
                  pause();
                  touche(XK_Escape);
              }),
              0);
    const batest::EtatFenetres apres = etat();
    for (size_t i = 0; i < avant.v.size(); i++)
        EXPECT_EQ(apres.v[i], avant.v[i]) << i;
    EXPECT_EQ(dep_fenetre(119, a), 0);
    EXPECT_TRUE(etat() == avant);
    bstate[BS_MODE_FEUILLE] = 1;
    istate[IS_MODE_FENETRE_UNIQUE] = 0;
    const batest::EtatFenetres hors = etat();
    EXPECT_EQ(def_fenetre(31, 0), 0);
    EXPECT_TRUE(etat() == hors) << "definition switched off";
}

// ---- Move and resize.

TEST_F(Commandes, ResizeByAnEdgePutsTheBoundsInOrder)
{
    int g = 0, d = 0, b = 0, h = 0;
    caracs_fenetrepleine(&g, &d, &b, &h);
    const int fond = ouvre_fen(g + 2, d - 2, b + 2, h - 2);
    const struct {
        int code, x, y;
        std::array<int, 4> attendu;
    } cases[] = {
        {113, 250, 0, {250, 400, 200, 400}},  // left edge dragged from the right one
        {113, 450, 0, {400, 450, 200, 400}},  // past it: the pair is put in order
        {117, 700, 0, {100, 700, 200, 400}},  // right edge
        {111, 0, 300, {100, 400, 300, 400}},  // bottom edge from the top one
        {116, 500, 600, {100, 500, 200, 600}},  // top right corner from the bottom left one
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        const int w = ouvre_fen(100, 400, 200, 400);
        const int autre = ordfen[2];
        const Clic c = clic_ecran(k.x ? k.x : 250, k.y ? k.y : 300);
        EXPECT_EQ(joue([&] { return dep_fenetre(k.code, w); }, [&] { clique(c); }), 0);
        const auto g = geometrie(w);
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(g[i], k.attendu[i], 1) << i;
        EXPECT_EQ(ordfen[1], w);
        EXPECT_EQ(ordfen[2], autre);
        EXPECT_EQ(kill_fenetre(1, w), 17);
        EXPECT_EQ(ordfen[1], fond);
    }
}

TEST_F(Commandes, MoveStopsInsideTheWorkingArea)
{
    int g = 0, d = 0, b = 0, h = 0;
    caracs_fenetrepleine(&g, &d, &b, &h);
    ouvre_fen(g + 2, d - 2, b + 2, h - 2);
    const int w = ouvre_fen(g + 100, g + 400, b + 100, b + 300);
    // Far to the right: the right side stops one pixel inside.
    const Clic c = clic_ecran(d - 40, b + 250);
    EXPECT_EQ(joue([&] { return dep_fenetre(119, w); }, [&] { clique(c); }), 0);
    auto r = geometrie(w);
    EXPECT_NEAR(r[1], d - 1, 1);
    EXPECT_NEAR(r[1] - r[0], 300, 1);
    // Far to the left: the left side stops one pixel inside; the grab point lands on the pick.
    const Clic c2 = clic_ecran(g + 40, b + 60);
    EXPECT_EQ(joue([&] { return dep_fenetre(119, w); }, [&] { clique(c2); }), 0);
    r = geometrie(w);
    EXPECT_NEAR(r[0], g + 1, 1);
    EXPECT_NEAR(r[2], b + 60 - int((get_hauteurcar() * get_interlig() + 4) / 2), 1);
    EXPECT_NEAR(r[1] - r[0], 300, 1);
    EXPECT_NEAR(r[3] - r[2], 200, 1);
    EXPECT_NEAR(r[3] - r[2], 200, 1);
    EXPECT_EQ(ordfen[1], w);
}

}  // namespace
