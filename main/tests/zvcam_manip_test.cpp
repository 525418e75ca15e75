// The manipulations run in the program as a user runs them: a segment typed into the band, a copy
// of it moved through the Copies panel's X and Y, and the segment placed by hand with a base
// point and a destination clicked; the window's pixels are read back after each.
#include "zvcam_program.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace {

class ManipulationOnScreen : public DessinOnScreen {
protected:
    // The selection: a click on the segment marks it, the middle button ends the selection.
    std::vector<Geste> choisit(double u, double v) { return {clic(u, v, 1, false), clic(u, v, 2, true)}; }
    // The colour drawn near most samples of the typed segment, and at how many samples it is;
    // the background above it in fond.
    unsigned long couleur(Display* d, unsigned long* fond, int* n) const
    {
        const std::array<P, 2> place{P{-80, -40}, P{-10, -40}};
        Image im(d, 0, 0, 1280, 1024);
        const P o = ecran(-50, -40);
        *fond = im.pixel(int(std::lround(o[0])), int(std::lround(o[1])) - 8);
        std::map<unsigned long, int> c;
        for (int k = 2; k <= 18; ++k) {
            const P p = ecran(place[0][0] + (place[1][0] - place[0][0]) * k / 20, place[0][1]);
            std::set<unsigned long> vus;
            for (int j = -2; j <= 2; ++j)
                for (int i = -2; i <= 2; ++i) {
                    const unsigned long v = im.pixel(int(std::lround(p[0])) + i, int(std::lround(p[1])) + j);
                    if (v != *fond) vus.insert(v);
                }
            for (unsigned long v : vus) c[v]++;
        }
        if (c.empty()) return *n = 0, *fond;
        auto m = std::max_element(c.begin(), c.end(), [](auto& a, auto& b) { return a.second < b.second; });
        *n = m->second;
        return m->first;
    }
};

// Types a value into a text field of a panel: the field clicked, its text erased, the value
// typed and Return.
void tape_champ(Display* d, int x, int y, const char* valeur)
{
    zvtest::fake_click(d, x, y);
    usleep(150000);
    zvtest::fake_key(d, XK_End);
    for (int i = 0; i < 14; ++i) zvtest::fake_key(d, XK_BackSpace);
    for (const char* c = valeur; *c; ++c) zvtest::fake_key(d, static_cast<unsigned long>(*c));
    zvtest::fake_key(d, XK_Return);
    usleep(150000);
}

// Manipulations, Copies, kind Translation: X 20 and Y 30 typed into the panel and Apply give one
// copy 20 to the right and 30 above; the segment stays and the panel closes. The click that
// chooses the segment, in the program's start-up state (the 3D search on, the start-up piece's
// planes projected into the window), is answered through the pick index, not by walking every
// element.
TEST_F(ManipulationOnScreen, TheCopiesPanelMovesACopyByItsValues)
{
    bool panneau = false, ferme = false;
    Vue v;
    std::vector<Geste> g = segment();
    g.push_back(frappe("!512"));
    for (const Geste& c : choisit(-50, -40)) g.push_back(c);
    g.push_back(regarde([&](Display* d, int, int) {
        if (s_ <= 0) return;
        Window w = 0;
        for (int i = 0; i < 200 && !w; ++i) {
            w = fenetre(d, DefaultRootWindow(d), "Copies");
            if (!w) usleep(50000);
        }
        panneau = w != 0;
        if (!w) return;
        usleep(300000);
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        int px = 0, py = 0;
        Window enfant;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &px, &py, &enfant);
        // The values' fields stand on the right, X then Y below the number of copies; Apply is
        // centred at the bottom.
        tape_champ(d, px + a.width - 83, py + 145, "20");
        tape_champ(d, px + a.width - 83, py + 183, "30");
        photo("copie_panneau");
        zvtest::fake_click(d, px + a.width / 2, py + a.height - 15);
        for (int i = 0; i < 200 && !ferme; ++i) {
            usleep(50000);
            ferme = fenetre(d, DefaultRootWindow(d), "Copies") == 0;
        }
        v = vue(d, {{P{-80, -40}, P{-10, -40}}, {P{-60, -10}, P{10, -10}}}, {});
        photo("copie");
    }));
    g.insert(g.end(), {FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    ASSERT_TRUE(panneau) << "no Copies panel";
    EXPECT_TRUE(ferme) << "Apply closes the panel";
    verifie(v, "copy");
    EXPECT_GE(std::count(r.journal.begin(), r.journal.end(), "candidats_pick_dra"), 1) << "no search through the index";
    EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "parcours_elements"), 0) << "a search walked every element";
}

// Manipulations, Dynamic placement: the segment chosen, a free base point clicked at (-50, -60)
// and the destination at (-50, -75) move it by (0, -15): lit at its new place, its old place
// background. The destination lies on the angular grid, which snaps the placement from the base
// point. The next placement is offered at once; Escape ends it.
TEST_F(ManipulationOnScreen, TheDynamicPlacementPutsTheSelectionWhereClicked)
{
    Vue v;
    std::vector<Geste> g = segment();
    g.push_back(frappe("!516"));
    for (const Geste& c : choisit(-50, -40)) g.push_back(c);
    g.push_back(clic(-50, -60, 1, true));
    g.push_back(clic(-50, -75, 1, false));
    g.push_back(regarde([&](Display* d, int, int) {
        if (s_ <= 0) return;
        v = vue(d, {{P{-80, -55}, P{-10, -55}}}, {{P{-80, -40}, P{-10, -40}}});
        photo("placement");
    }));
    g.insert(g.end(), {touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    verifie(v, "placement");
}

// Delete (201) takes the segment clicked and the middle button: it goes from the window; Ctrl+Z
// brings it back, drawn. The segment brought back is clicked and deleted again, and comes back
// again: each time the window shows it gone or drawn along its whole length, so the click on the
// restored segment found it. Every click is answered through the pick index.
TEST_F(ManipulationOnScreen, ADeletedSegmentBroughtBackIsDeletedAgain)
{
    const std::array<P, 2> place{P{-80, -40}, P{-10, -40}};
    std::vector<Vue> vues;
    auto regarde_segment = [&](bool drawn, const char* nom) {
        return regarde([&, drawn, nom](Display* d, int, int) {
            if (s_ <= 0) return;
            vues.push_back(drawn ? vue(d, {place}, {}) : vue(d, {}, {place}));
            photo(nom);
        });
    };
    const Geste annule = regarde([](Display* d, int, int) {
        zvtest::fake_key(d, XK_z, ControlMask);
        usleep(800000);
    });
    std::vector<Geste> g = segment();
    for (int tour = 0; tour < 2; ++tour) {
        g.push_back(frappe("!201"));
        g.push_back(clic(-50, -40, 1, false));
        g.push_back(clic(-50, -40, 2, false));
        g.push_back(regarde_segment(false, tour ? "supprime_2" : "supprime_1"));
        g.push_back(touche(XK_Escape));
        g.push_back(annule);
        g.push_back(regarde_segment(true, tour ? "rendu_2" : "rendu_1"));
    }
    g.insert(g.end(), {FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    ASSERT_EQ(vues.size(), 4u);
    const char* quoi[] = {"deleted", "brought back", "deleted again", "brought back again"};
    for (size_t i = 0; i < vues.size(); ++i) verifie(vues[i], quoi[i]);
    EXPECT_GE(std::count(r.journal.begin(), r.journal.end(), "candidats_pick_dra"), 2) << "no search through the index";
    EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "parcours_elements"), 0) << "a search walked every element";
}

// The title's changed mark after Ctrl+Z: a segment drawn, a second one from its end up to
// (-10, -20), the second undone (gone from the window), the first still in the piece: the title
// keeps its "*", and so it does after the second drawn again; Quit then asks about the changes,
// as the mark says.
TEST_F(ManipulationOnScreen, TheChangedMarkStaysAfterAnUndoWhileWorkRemains)
{
    const std::array<P, 2> second{P{-10, -38}, P{-10, -22}};
    std::vector<std::string> titres;
    std::vector<Vue> vues;
    auto lit_titre = [&](bool drawn) {
        return regarde([&, drawn](Display* d, int, int) {
            usleep(800000);
            const Window w = fenetre(d, DefaultRootWindow(d), "Window #1");
            titres.push_back(w ? nom_fenetre(d, w) : std::string());
            if (s_ > 0) vues.push_back(drawn ? vue(d, {second}, {}) : vue(d, {}, {second}));
            photo(("undo_" + std::to_string(titres.size())).c_str());
        });
    };
    const Geste annule = regarde([](Display* d, int, int) {
        zvtest::fake_key(d, XK_z, ControlMask);
        usleep(800000);
    });
    bool question = false;
    const Geste fin = regarde([&](Display* d, int, int) {
        question = attend([&] { return fenetre(d, DefaultRootWindow(d), "Question") != 0; });
        photo("undo_quit");
    });
    // Segments go on from the last end: the second runs up from (-10, -40).
    const std::vector<Geste> monte = {frappe("!213"), frappe("0,20"), touche(XK_Escape)};
    std::vector<Geste> g = segment();
    g.insert(g.end(), monte.begin(), monte.end());
    g.insert(g.end(), {lit_titre(true), annule, lit_titre(false)});
    g.insert(g.end(), monte.begin(), monte.end());
    g.insert(g.end(), {lit_titre(true), FIN, fin, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    ASSERT_EQ(titres.size(), 3u);
    ASSERT_EQ(vues.size(), 3u);
    const char* quand[] = {"two segments", "the second undone", "the second drawn again"};
    for (size_t i = 0; i < titres.size(); ++i) {
        verifie(vues[i], quand[i]);
        EXPECT_NE(titres[i].find('*'), std::string::npos) << quand[i] << ": " << titres[i];
    }
    EXPECT_TRUE(question) << "Quit asks about the changes the mark shows";
}

// Delete (201): the segment clicked at once, before any highlight, is drawn in the marked
// colour, neither the background nor the colour it had. Clicked after the cursor rested on it long
// enough for the highlight to light it, it is drawn in that same marked colour, and the middle
// button takes it away.
TEST_F(ManipulationOnScreen, ASegmentClickedUnderTheHighlightIsDrawnMarked)
{
    const std::array<P, 2> place{P{-80, -40}, P{-10, -40}};
    struct Couleurs {
        unsigned long fond = 0, avant = 0, survol = 0, apres = 0;
        int n = 0;
    };
    // The segment's colour before and after the click at (-45, -40); with `survol` the cursor
    // first rests there: two small motions start the search and, 0.4 s later, light it.
    auto essai = [&](bool survol, const char* nom, Vue* fin) {
        Couleurs c;
        std::vector<Geste> g = segment();
        g.push_back(frappe("!201"));
        g.push_back(regarde([&, survol, nom](Display* d, int, int) {
            if (s_ <= 0) return;
            usleep(300000);
            int n;
            c.avant = couleur(d, &c.fond, &n);
            const P p = ecran(-45, -40);
            const int x = int(std::lround(p[0])), y = int(std::lround(p[1]));
            if (survol) {
                zvtest::fake_motion(d, x - 1, y);
                usleep(150000);
                zvtest::fake_motion(d, x, y);
                usleep(400000);
                zvtest::fake_motion(d, x + 1, y);
                usleep(400000);
                photo((std::string(nom) + "_surligne").c_str());
                unsigned long f;
                c.survol = couleur(d, &f, &n);
            }
            zvtest::fake_click(d, x + 1, y);
            usleep(800000);
            photo(nom);
            unsigned long f;
            c.apres = couleur(d, &f, &c.n);
        }));
        if (fin) {
            g.push_back(clic(-45, -40, 2, false));
            g.push_back(regarde([&](Display* d, int, int) {
                if (s_ <= 0) return;
                *fin = vue(d, {}, {place});
                photo("supprime");
            }));
        }
        g.insert(g.end(), {touche(XK_Escape), FIN, touche(XK_n)});
        const Execution r = run("-m", "", g);
        EXPECT_EQ(r.status, 0) << nom << ": " << r.sortie;
        EXPECT_GT(s_, 2) << nom << ": no segment measured";
        return c;
    };
    const Couleurs sans = essai(false, "marque", nullptr);
    Vue fin;
    const Couleurs sous = essai(true, "marque_surligne", &fin);
    ASSERT_GT(s_, 2);
    EXPECT_NE(sans.apres, sans.fond) << "the segment clicked at once is drawn";
    EXPECT_NE(sans.apres, sans.avant) << "the segment clicked at once is drawn marked";
    EXPECT_GE(sans.n, 15) << "the marked colour along the segment clicked at once";
    EXPECT_EQ(sous.avant, sans.avant) << "the same segment before the click";
    EXPECT_NE(sous.survol, sous.avant) << "the cursor resting on the segment lights it";
    EXPECT_EQ(sous.apres, sans.apres) << std::hex << "clicked under the highlight: " << sous.apres << ", marked "
                                      << sans.apres;
    EXPECT_GE(sous.n, 15) << "the marked colour along the segment clicked under the highlight";
    verifie(fin, "deleted");
}

// A command chosen by a click on its icon of the menu window, then Delete (201): while the cursor
// rests on the segment the segment alone is lit, and after the click and a rest elsewhere the
// drawing is as it was before the pick, but for the segment, marked. The drawing's whole window
// is compared, but for the segment's rows and the cursor's place.
TEST_F(ManipulationOnScreen, APickAfterAnIconClickLeavesNothingOnTheDrawing)
{
    struct Ecart {
        int n = 0, x = 0, y = 0;
    };
    struct Zone {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool dedans(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    };
    Place dessin;
    std::vector<unsigned long> avant;
    Ecart survol, clique, ailleurs;
    int allumes = 0, testes = 0;
    // The drawing window's pixels, row after row.
    auto pixels = [&dessin](Display* d) {
        Image im(d, dessin.x, dessin.y, dessin.l, dessin.h);
        std::vector<unsigned long> p;
        for (int y = dessin.y; y < dessin.y + dessin.h; ++y)
            for (int x = dessin.x; x < dessin.x + dessin.l; ++x) p.push_back(im.pixel(x, y));
        return p;
    };
    // The pixels that differ from `avant` outside the segment's band and 12 pixels around the
    // cursor at (cx, cy); the first one found.
    auto ecart = [&](Display* d, int cx, int cy) {
        const P a = ecran(-80, -40), b = ecran(-10, -40);
        const Zone bande{int(a[0]) - 6, int(a[1]) - 5, int(b[0]) + 6, int(a[1]) + 5};
        const Zone curseur{cx - 12, cy - 12, cx + 12, cy + 12};
        const std::vector<unsigned long> p = pixels(d);
        Ecart e;
        for (int j = 0; j < dessin.h; ++j)
            for (int i = 0; i < dessin.l; ++i) {
                const int x = dessin.x + i, y = dessin.y + j;
                const size_t k = size_t(j) * size_t(dessin.l) + size_t(i);
                if (bande.dedans(x, y) || curseur.dedans(x, y) || k >= p.size() || k >= avant.size() ||
                    p[k] == avant[k])
                    continue;
                if (e.n++ == 0) e.x = x, e.y = y;
            }
        return e;
    };
    // Two small motions at (x, y) start the search; the cursor then rests.
    auto repose = [](Display* d, int x, int y) {
        zvtest::fake_motion(d, x - 1, y);
        usleep(150000);
        zvtest::fake_motion(d, x, y);
        usleep(400000);
        zvtest::fake_motion(d, x + 1, y);
        usleep(800000);
    };
    // Edit, Delete: the sixth entry of the menu bar's second title.
    Geste supprime;
    supprime.menu = 2;
    supprime.entree = 5;
    std::vector<Geste> g = segment();
    // The second icon of the menu window, the segment, clicked; Escape leaves its command.
    g.insert(g.end(), {::clic(21, 46 + 24), touche(XK_Escape), supprime});
    g.push_back(regarde([&](Display* d, int, int) {
        if (s_ <= 0) return;
        for (int i = 0; i < 50 && !dessin.w; ++i) {
            dessin = place(d, fenetre(d, DefaultRootWindow(d), "View: "));
            if (!dessin.w) usleep(100000);
        }
        if (!dessin.w) return;
        usleep(500000);
        avant = pixels(d);
        photo("icone_avant");
        const P p = ecran(-45, -40), q = ecran(-60, 30);
        const int x = int(std::lround(p[0])), y = int(std::lround(p[1]));
        repose(d, x, y);
        photo("icone_survol");
        survol = ecart(d, x + 1, y);
        const std::vector<unsigned long> maintenant = pixels(d);
        // Lit: the segment's samples show another colour than before the rest.
        for (int k = 2; k <= 18; ++k) {
            const P s = ecran(-80 + 70.0 * k / 20, -40);
            const int i = int(std::lround(s[0])) - dessin.x, j = int(std::lround(s[1])) - dessin.y;
            bool autre = false;
            for (int dj = -2; dj <= 2 && !autre; ++dj) {
                const size_t n = size_t(j + dj) * size_t(dessin.l) + size_t(i);
                autre = n < avant.size() && maintenant[n] != avant[n];
            }
            ++testes;
            allumes += autre;
        }
        zvtest::fake_click(d, x + 1, y);
        usleep(800000);
        photo("icone_clic");
        clique = ecart(d, x + 1, y);
        const int ax = int(std::lround(q[0])), ay = int(std::lround(q[1]));
        repose(d, ax, ay);
        photo("icone_ailleurs");
        ailleurs = ecart(d, ax + 1, ay);
    }));
    g.insert(g.end(), {clic(-60, 30, 2, false), touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    ASSERT_TRUE(dessin.w) << "no drawing window";
    EXPECT_GE(testes, 15);
    EXPECT_EQ(allumes, testes) << "the cursor resting on the segment lights it along its length";
    const std::pair<const char*, Ecart> cas[] = {
        {"while the cursor rests on the segment", survol}, {"after the click", clique}, {"after a rest elsewhere", ailleurs}};
    for (const auto& [quand, e] : cas)
        EXPECT_EQ(e.n, 0) << quand << ": " << e.n << " pixels changed off the segment, the first at " << e.x << ", " << e.y;
}


// Move (513) and Move as a copy (523) on the segment chosen by the pointer: in the Move panel the
// Kind is changed by the pointer from Translation to Rotation in the plane; the command starts
// again with the rotation's prompt and the segment stays drawn marked, the selection it runs on.
TEST_F(ManipulationOnScreen, TheKindChangedInTheMovePanelKeepsTheSelection)
{
    for (const char* code : {"!513", "!523"}) {
        SCOPED_TRACE(code);
        // A work directory of its own: the kind the run before kept stays out.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        unsigned long fond = 0, avant = 0, marque = 0, apres = 0;
        int n = 0, n_apres = 0;
        bool panneau = false, invite_change = false;
        std::vector<Geste> g = segment();
        g.push_back(regarde([&](Display* d, int, int) {
            if (s_ > 0) avant = couleur(d, &fond, &n);
        }));
        g.push_back(frappe(code));
        for (const Geste& c : choisit(-50, -40)) g.push_back(c);
        g.push_back(regarde([&](Display* d, int x, int y) {
            if (s_ <= 0) return;
            const Window w = attend_fenetre(d, "Move");
            panneau = w != 0;
            if (!w) return;
            usleep(500000);
            unsigned long f;
            marque = couleur(d, &f, &n);
            const std::vector<unsigned long> invite_avant = invite(d, x, y);
            // The Kind button stands at the top of the panel; its list opens below it, one
            // entry every 17 pixels, Rotation in the plane the third.
            const Place p = place(d, w);
            zvtest::fake_click(d, p.x + 197, p.y + 32);
            usleep(800000);
            photo(code[2] == '1' ? "genre_liste" : "genre_liste_copie");
            zvtest::fake_click(d, p.x + 188, p.y + 67);
            for (int i = 0; i < 60 && !invite_change; ++i) {
                usleep(100000);
                invite_change = invite(d, x, y) != invite_avant;
            }
            usleep(500000);
            photo(code[2] == '1' ? "genre_rotation" : "genre_rotation_copie");
            apres = couleur(d, &f, &n_apres);
        }));
        g.insert(g.end(), {touche(XK_Escape), touche(XK_Escape), FIN, touche(XK_n)});
        const Execution r = run("-m", "", g);
        EXPECT_EQ(r.status, 0) << r.sortie;
        ASSERT_GT(s_, 2) << "no segment measured";
        ASSERT_TRUE(panneau) << "no Move panel";
        EXPECT_NE(marque, avant) << "the chosen segment is drawn marked";
        EXPECT_TRUE(invite_change) << "the rotation's prompt";
        EXPECT_EQ(apres, marque) << std::hex << "after the kind changed: " << apres << ", marked " << marque;
        EXPECT_GE(n_apres, 15) << "the marked colour along the segment";
    }
}

}  // namespace
