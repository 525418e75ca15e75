// The 3D commands reached from the shipped menus as a user reaches them: the 3D curves icon of the
// menu window builds the B-spline of typed points, the architectural door icon starts the
// opening command, Rendering > OpenGL settings opens its panel,
// Exchange > Export as DXF opens the file chooser; every shipped menu file holds the exchange
// commands and the mechanical one the 3D families.
#include "zvcam_program.h"
#include "zvtest.h"

#include <set>

namespace {

// The function codes of a menu file: the last field of its entry lines.
std::set<int> codes_menu(const char* nom)
{
    std::set<int> vus;
    for (const zvtest::MenuEntry& e : zvtest::menu_entries(fs::path(ZV_DATA_DIR) / nom)) vus.insert(e.code);
    return vus;
}

TEST(ShippedMenus, ReachThe3DCommandFamilies)
{
    const std::set<int> echanges = {1002, 1093, 1094, 1097, 1098};
    const std::set<int> trois_d = {20003, 20004, 20005, 20006, 20007, 20009, 20010, 20011, 20012, 20015, 20016,
                                   20017, 20018, 20019, 20023, 20025, 20028, 20030, 20032, 20034, 20320, 20330,
                                   20350, 30100, 30101, 30102, 30103, 30106, 30108, 30109, 30110, 30111, 30112,
                                   30113, 30114, 30115, 30135, 30300, 30310, 30312, 30315, 30316, 30318, 30321,
                                   30328, 30601, 30602, 30605, 30606};
    for (const char* nom : {"MNU_COMM.DAT", "MNU_MECA.DAT", "MNU_ARCH.DAT"}) {
        const std::set<int> vus = codes_menu(nom);
        ASSERT_FALSE(vus.empty()) << nom;
        for (int c : echanges) EXPECT_TRUE(vus.count(c)) << nom << " lacks " << c;
    }
    const std::set<int> meca = codes_menu("MNU_MECA.DAT");
    for (int c : trois_d) EXPECT_TRUE(meca.count(c)) << "MNU_MECA.DAT lacks " << c;
}

// The pull-downs of a menu file (the entries at level 2 of ZONE_MENU under each main entry),
// read here without the program's reader: each main label with the icon files of its entries.
std::vector<std::pair<std::string, std::vector<std::string>>> deroulants(const fs::path& fichier)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> r;
    std::ifstream f(fichier);
    std::string zone;
    int niveau = 0;
    for (std::string l; std::getline(f, l);) {
        const size_t d = l.find_first_not_of(" \t");
        l = d == std::string::npos ? "" : l.substr(d);
        if (l.rfind("#:", 0) == 0) {
            zone = l.substr(2);
            niveau = 0;
            continue;
        }
        if (zone != "ZONE_MENU" || l.empty()) continue;
        if (l[0] == '{') ++niveau;
        else if (l[0] == '}') --niveau;
        if (l.rfind("||", 0) != 0) continue;
        std::vector<std::string> champs;
        std::stringstream c(l);
        for (std::string x; std::getline(c, x, '|');) champs.push_back(x);
        if (champs.size() < 5) continue;
        std::string icone = champs[3];
        if (!icone.empty() && icone[0] == '@') icone.erase(0, 1);
        if (niveau == 1) r.push_back({champs[2], {}});
        else if (niveau == 2 && !r.empty()) r.back().second.push_back(icone);
    }
    return r;
}

// No two entries of a pull-down of a shipped menu show the same picture: the pixels of their
// icon files, as ImageMagick decodes them, differ.
TEST(ShippedMenus, EveryEntryOfAPullDownShowsAPictureOfItsOwn)
{
    std::map<std::string, std::string> vus;
    const auto image = [&](const std::string& nom) -> const std::string& {
        auto i = vus.find(nom);
        if (i == vus.end()) {
            const fs::path f = fs::path(ZV_DATA_DIR) / "icons" / nom;
            std::string p;
            if (fs::exists(f)) p = zvtest::run_program({"convert", f.string(), "-depth", "8", "rgb:-"}).out;
            i = vus.emplace(nom, p).first;
        }
        return i->second;
    };
    size_t entrees = 0;
    for (const char* nom : {"MNU_COMM.DAT", "MNU_MECA.DAT", "MNU_ARCH.DAT"}) {
        const auto d = deroulants(fs::path(ZV_DATA_DIR) / nom);
        ASSERT_GE(d.size(), 9u) << nom;
        for (const auto& [famille, icones] : d) {
            std::map<std::string, std::string> par_image;
            for (const std::string& i : icones) {
                ++entrees;
                const std::string& p = image(i);
                EXPECT_EQ(p.size(), 28u * 24 * 3) << nom << ", " << famille << ": " << i << " is a picture";
                auto [it, neuf] = par_image.emplace(p, i);
                EXPECT_TRUE(neuf) << nom << ", " << famille << ": " << i << " shows the picture of " << it->second;
            }
        }
    }
    EXPECT_GT(entrees, 300u);
}

class MenuOnScreen : public DessinOnScreen {
protected:
    // A title of the menu bar at x from the main window's corner, then the entry of that row.
    static Geste barre(int x, int entree)
    {
        return regarde([=](Display* d, int cx, int cy) {
            zvtest::fake_click(d, cx + x, cy + 16);
            for (int i = 0; i < 300 && !menu_deroule(d); ++i) usleep(10000);
            usleep(300000);
            zvtest::fake_click(d, cx + x + 10, cy + 15 + 23 * entree);
            usleep(300000);
        });
    }
    // The entry of that rank (from 0, left to right) of the pull-down the view window shows
    // during a drag; false when there is none.
    static bool entree_deroulee(Display* d, int rang, Place* p)
    {
        const std::vector<Place> boutons = entrees_deroulees(d);
        if (int(boutons.size()) <= rang) {
            ADD_FAILURE() << "the pull-down shows " << boutons.size() << " entries";
            return false;
        }
        *p = boutons[size_t(rang)];
        return true;
    }
    // The main icon at (x, y) from the main window's corner pressed and dragged, the button held,
    // to the point `cible` gives once the pull-down shows, and released there (on the icon when
    // it gives none).
    static Geste tire(int x, int y, std::function<bool(Display*, int, int, int*, int*)> cible)
    {
        return regarde([=](Display* d, int cx, int cy) {
            const int px = cx + x, py = cy + y;
            presse_et_deroule(d, px, py);
            int ex = px, ey = py;
            if (cible(d, cx, cy, &ex, &ey)) usleep(300000);
            zvtest::fake_motion(d, ex - 2, ey);
            usleep(100000);
            zvtest::fake_motion(d, ex, ey);
            usleep(200000);
            zvtest::fake_button(d, 1, false);
            usleep(1000000);
        });
    }
    // Onto the entry of that rank of the pull-down.
    static Geste tire(int x, int y, int rang)
    {
        return tire(x, y, [rang](Display* d, int, int, int* ex, int* ey) {
            Place e;
            if (!entree_deroulee(d, rang, &e)) return false;
            *ex = e.x + e.l / 2;
            *ey = e.y + e.h / 2;
            return true;
        });
    }
    static constexpr int ECHANGE = 339, RENDU = 414;
};

TEST_F(MenuOnScreen, The3DCurvesIconBuildsTheCurveOfTypedPoints)
{
    int allumes = 0, testes = 0;
    bool erreur = false;
    std::vector<Geste> g = segment();
    // The tenth icon of the menu window, 3D curves, dragged onto the second entry of its
    // pull-down, starts the B-spline of the points.
    g.insert(g.end(), {tire(21, 46 + 9 * 24, 1), clic(40, 60, 2, false), frappe("-70,-30"),
                       frappe("0,70"), frappe("70,-30"), frappe("0"),
                       regarde([&](Display* d, int, int) {
                           usleep(800000);
                           erreur = fenetre(d, DefaultRootWindow(d), "rror") != 0;
                           photo("menu_courbes_3d");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           // The quadratic of the three points.
                           const Trait l = le_long(im, [](double t) {
                               const double s = 1 - t;
                               return P{s * s * -70 + t * t * 70, s * s * -30 + 2 * s * t * 70 + t * t * -30};
                           });
                           allumes = l.vus, testes = l.testes;
                       }),
                       touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_FALSE(erreur);
    EXPECT_GE(testes, 15);
    EXPECT_EQ(allumes, testes) << "the B-spline of the three points is drawn";
}

TEST_F(MenuOnScreen, TheArchitecturalDoorIconStartsTheOpening)
{
    std::vector<unsigned long> repos, porte;
    // The eighth icon of the architectural menu window, Building (the wall), dragged: its pull-down
    // opens over it, the door beside the wall, where the button is released. The opening command
    // then asks for a wall's edge: the prompt is no longer the menu's, and the main window keeps
    // its title (the label of the door was on the pull-down's strip).
    const int y = 46 + 7 * 24;
    const Geste vers_porte = tire(21, y, [y](Display* d, int cx, int cy, int* ex, int* ey) {
        for (int i = 0; i < 50 && !menu_deroule(d); ++i) usleep(100000);
        *ex = cx + 49;
        *ey = cy + y;
        return true;
    });
    std::vector<Geste> g = {regarde([&](Display* d, int x, int y) { repos = invite(d, x, y); }), vers_porte,
                            regarde([&](Display* d, int x, int y) {
                                usleep(800000);
                                porte = invite(d, x, y);
                                photo("menu_porte");
                            }),
                            touche(XK_Escape), FIN, touche(XK_n)};
    const Execution r = run("-a", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_FALSE(repos.empty());
    ASSERT_EQ(porte.size(), repos.size());
    EXPECT_NE(porte, repos) << "the opening command prompts for the wall";
}

TEST_F(MenuOnScreen, RenderingAndExchangeFromTheMenuBar)
{
    bool panneau = false, choix = false;
    const Execution r =
        run("-m", "",
            {barre(RENDU, 2), regarde([&](Display* d, int, int) {
                 panneau = attend([&] { return fenetre(d, DefaultRootWindow(d), "OpenGL rendering") != 0; });
                 usleep(500000);
                 photo("menu_rendu");
                 zvtest::fake_key(d, XK_Escape);
                 usleep(500000);
             }),
             barre(ECHANGE, 2), regarde([&](Display* d, int, int) {
                 choix = attend([&] { return fenetre(d, DefaultRootWindow(d), " a file") != 0; });
                 usleep(500000);
                 photo("menu_export_dxf");
                 zvtest::fake_key(d, XK_Escape);
                 attend([&] { return fenetre(d, DefaultRootWindow(d), " a file") == 0; });
                 usleep(500000);
             }),
             FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(panneau) << "Rendering > OpenGL settings opens its panel";
    EXPECT_TRUE(choix) << "Exchange > Export as DXF opens the file chooser";
}

// The first icon of the tool bar along the main window's right side, Zoom.
Place icone_zoom(Display* d)
{
    const Place p = place(d, fenetre(d, DefaultRootWindow(d), "Copyright"));
    std::vector<Window> f;
    if (p.w) feuilles(d, p.w, &f);
    Place r;
    for (Window w : f)
        if (Place q = place(d, w); q.x > p.x + p.l - 80 && q.l >= 16 && q.l <= 40 && q.h >= 16 && q.h <= 40 &&
                                   (!r.w || q.y < r.y))
            r = q;
    return r;
}

// The prompt's pixels of the message line, low on the left of the main window of height h
// whose corner is (x, y).
std::vector<unsigned long> ligne_message(Display* d, int x, int y, int h)
{
    std::vector<unsigned long> p;
    if (h <= 22) return p;
    Image im(d, x + 200, y + h - 22, 240, 20);
    for (int j = 0; j < 20 && im.ok(); ++j)
        for (int i = 0; i < 240; ++i) p.push_back(im.pixel(x + 200 + i, y + h - 22 + j));
    return p;
}

// The zoom reached by the icon or by View > Zoom, on the segment typed from (-80, -40) to
// (-10, -40), then the corners (-85, -55) and (-5, -25): its prompt, and the view after the
// corners, measured on the segment, now alone across the middle of the window.
struct Zoom {
    std::vector<unsigned long> repos, invite;
    int hauteur = 0;  // the main window's, whatever title a command gives it
    double s_avant = 0, s_apres = 0;
    int rangee = -1;
};

TEST_F(MenuOnScreen, TheZoomIconZoomsAsTheViewMenuDoes)
{
    Zoom z[2];
    for (int icone = 0; icone < 2; ++icone) {
        SCOPED_TRACE(icone ? "icon" : "menu");
        Zoom& v = z[icone];
        s_ = 0;
        std::vector<Geste> g = segment();
        g.push_back(regarde([&](Display* d, int x, int y) {
            v.s_avant = s_;
            v.hauteur = place(d, fenetre(d, DefaultRootWindow(d), "Copyright")).h;
            v.repos = ligne_message(d, x, y, v.hauteur);
        }));
        if (icone) {
            g.push_back(regarde([&](Display* d, int, int) {
                const Place i = icone_zoom(d);
                if (!i.w) ADD_FAILURE() << "no tool bar";
                else clique_centre(d, i);
            }));
        } else {
            Geste menu;
            menu.menu = 3;
            menu.entree = 1;
            g.push_back(menu);
        }
        g.push_back(regarde([&](Display* d, int x, int y) {
            attend([&] {
                const std::vector<unsigned long> i = ligne_message(d, x, y, v.hauteur);
                return !i.empty() && i != v.repos;
            });
            usleep(300000);
            v.invite = ligne_message(d, x, y, v.hauteur);
            photo(icone ? "zoom_icone_invite" : "zoom_menu_invite");
        }));
        // The corners are given a moment each: the icon titles the main window with the command's
        // name, where the prompt the gesture would wait for is looked up by its first title.
        g.push_back(clic(-85, -55, 1, false));
        g.push_back(clic(-5, -25, 1, false));
        g.push_back(regarde([&](Display* d, int, int) {
            usleep(1000000);
            photo(icone ? "zoom_icone_vue" : "zoom_menu_vue");
            const Place w = place(d, fenetre(d, DefaultRootWindow(d), "Window #1"));
            if (w.l < 200 || w.h < 200) return;
            Image im(d, w.x, w.y, w.l, w.h);
            // The row of the band about the middle with the most lit pixels: the segment.
            int meilleur = 0;
            for (int j = w.y + w.h / 2 - 40; j < w.y + w.h / 2 + 40; ++j) {
                int n = 0, a = -1, b = -1;
                for (int i = w.x + 30; i < w.x + w.l - 30; ++i)
                    if (im.lit(i, j)) ++n, b = i, a = a < 0 ? i : a;
                if (n > meilleur) meilleur = n, v.rangee = j, v.s_apres = (b - a) / 70.0;
            }
        }));
        g.insert(g.end(), {touche(XK_Escape), FIN, touche(XK_n)});
        const Execution r = run("-m", "", g);
        EXPECT_EQ(r.status, 0) << r.sortie;
        ASSERT_GT(v.s_avant, 1) << "no view measured";
        ASSERT_FALSE(v.invite.empty());
        EXPECT_NE(v.invite, v.repos) << "the zoom prompts for its first corner";
        // The corners span 80 units where the view showed far more: the segment is drawn larger.
        EXPECT_GT(v.s_apres, 2 * v.s_avant) << "before " << v.s_avant << ", after " << v.s_apres;
    }
    EXPECT_EQ(z[1].invite, z[0].invite) << "the icon's prompt is the menu's";
    EXPECT_NEAR(z[1].s_apres, z[0].s_apres, 2.0 / 70) << "the icon's view is the menu's";
    EXPECT_NEAR(z[1].rangee, z[0].rangee, 1);
}

// Surfaces from the Surfaces pull-down, dragged from the menu window's eleventh icon onto the
// entry: "Between two profiles" on two B-splines of three points (the second going on from the
// end of the first), and "Coons, four profiles" on a closed loop of four segments. Each curve is
// clicked twice, each chain's question answered by a click on its Accept button; while the
// question waits the prompt is neither the command prompt nor the pick's. The surface's straight
// edge, or the patch's iso-curves inside the loop, are dark before and drawn after, without an
// Error box.
TEST_F(MenuOnScreen, SurfacesAreMadeFromTheSurfacesPullDownAndTheQuestionsButtons)
{
    struct Cas {
        const char* nom;
        int rang;                   // of the entry in the Surfaces pull-down
        std::vector<double> picks;  // u, v of the two clicks of each profile
    };
    const Cas cas[] = {
        {"entre_profils", 6, {-50, 35, -50, 35, 10, 5, 10, 5}},
        {"coons", 11, {-70, -40, -20, -40, -10, -30, -10, 0, -20, 10, -70, 10, -80, 0, -80, -30}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        s_ = 0;
        const bool coons = c.rang == 11;  // else 6, "Between two profiles"
        std::vector<unsigned long> repos, pique, question;
        int avant = -1, apres = -1, questions = 0, acceptes = 0;
        bool boite = true;
        // Lit samples of the surface: its straight edge from the first curve's start to the
        // second's, or inside the loop off the view's X axis.
        const auto dessin = [&](Display* d) {
            if (coons) return dans_la_boucle(d);
            return trait(Image(d, 0, 0, 1280, 1024), {-74, 20}, {-26, 20}, false).vus;
        };
        std::vector<Geste> g = {regarde([&](Display* d, int x, int y) { repos = invite(d, x, y); })};
        for (const Geste& x : segment()) g.push_back(x);
        if (coons)
            g.insert(g.end(), {frappe("!213"), frappe("0,50"), frappe("-70,0"), frappe("0,-50"), touche(XK_Escape)});
        else
            g.insert(g.end(), {frappe("!20004"), regarde([](Display*, int, int) { usleep(1000000); }),
                               clic(40, 60, 2, false), frappe("-80,20"), frappe("-50,50"), frappe("-20,20"),
                               frappe("0"), touche(XK_Escape), frappe("!20004"),
                               regarde([](Display*, int, int) { usleep(1000000); }), frappe("-20,20"),
                               frappe("10,-10"), frappe("40,20"), frappe("0"), touche(XK_Escape)});
        g.insert(g.end(), {regarde([&](Display* d, int, int) {
                               usleep(800000);
                               avant = dessin(d);
                           }),
                           tire(21, 46 + 10 * 24, c.rang),
                           regarde([&](Display* d, int x, int y) { pique = invite(d, x, y); })});
        for (size_t k = 0; k + 1 < c.picks.size(); k += 2) {
            g.push_back(clic(c.picks[k], c.picks[k + 1], 1, false));
            g.push_back(regarde([&, k](Display* d, int x, int y) {
                if (!attend_fenetre(d, "Question")) return;
                ++questions;
                usleep(300000);
                if (k == 0) {
                    question = invite(d, x, y);
                    photo((std::string("menu_surfaces_") + c.nom + "_question").c_str());
                }
                acceptes += accepte(d);
                usleep(300000);
            }));
        }
        g.insert(g.end(), {regarde([&](Display* d, int, int) {
                               usleep(1000000);
                               photo((std::string("menu_surfaces_") + c.nom).c_str());
                               boite = fenetre(d, DefaultRootWindow(d), "Error") != 0;
                               if (boite) zvtest::fake_key(d, XK_Return);
                               apres = dessin(d);
                           }),
                           touche(XK_Escape), FIN, touche(XK_n)});
        const Execution r = run("-m", "", g);
        EXPECT_EQ(r.status, 0) << r.sortie;
        ASSERT_GT(s_, 2) << "no view measured";
        const int attendues = int(c.picks.size() / 2);
        EXPECT_EQ(questions, attendues) << "each click's chain is asked about";
        EXPECT_EQ(acceptes, attendues) << "and accepted by its button";
        ASSERT_FALSE(repos.empty());
        EXPECT_NE(pique, repos) << "the pull-down's entry started the command";
        EXPECT_NE(question, repos) << "the question's prompt is not the command prompt";
        EXPECT_NE(question, pique) << "nor the pick's";
        EXPECT_FALSE(boite) << "an error was shown";
        EXPECT_EQ(avant, 0) << "nothing of the surface before";
        EXPECT_GT(apres, coons ? 100 : 10) << "the surface is drawn";
    }
}

// The pull-down of a drag: the viewable top-level window of one row of icons and its strip,
// wider than 300 pixels; an empty place when none shows.
Place vue_deroulee(Display* d)
{
    Place r;
    Window racine, parent, *enfants = nullptr;
    unsigned nb = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &nb)) {
        for (unsigned i = 0; i < nb && !r.w; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, enfants[i], &a) && a.map_state == IsViewable && a.width > 300 &&
                a.height < 80)
                r = place(d, enfants[i]);
        }
        if (enfants) XFree(enfants);
    }
    return r;
}

// The pixels of a rectangle of the screen, row after row.
std::vector<unsigned long> pixels_de(Display* d, int x, int y, int l, int h)
{
    std::vector<unsigned long> p;
    if (l <= 0 || h <= 0) return p;
    Image im(d, x, y, l, h);
    for (int j = 0; j < h && im.ok(); ++j)
        for (int i = 0; i < l; ++i) p.push_back(im.pixel(x + i, y + j));
    return p;
}

// Pixels that are not the most frequent colour: the ink.
int encre(const std::vector<unsigned long>& p)
{
    std::map<unsigned long, int> n;
    for (unsigned long v : p) n[v]++;
    int fond = 0;
    for (auto& [v, k] : n) fond = std::max(fond, k);
    return int(p.size()) - fond;
}

// What a user sees of a pull-down dragged from a main icon of the menu window: the entries it
// shows, the label strip above them with the entry under the pointer named, and the title of
// the main window meanwhile.
struct Deroule {
    size_t entrees = 0, images = 0;     // entries, and how many different pictures among them
    std::vector<int> encres;            // ink of the strip over the entries looked at
    std::vector<std::vector<unsigned long>> bandeaux;
    int encre_hors = -1;                // ink of the strip with the pointer off the entries
    bool titre_principal = false;       // the main window keeps its title
    bool ferme_par_echap = false;
};

Deroule deroule(Display* d, int x, int y, const std::vector<int>& rangs, const char* photo_nom)
{
    Deroule r;
    presse_et_deroule(d, x, y);
    const std::vector<Place> e = entrees_deroulees(d);
    const Place v = vue_deroulee(d);
    r.entrees = e.size();
    if (e.empty() || !v.w) {
        zvtest::fake_button(d, 1, false);
        return r;
    }
    // The strip over the entries, inside the window's frame.
    const int haut = 18, gauche = e[0].x + 2, large = e.back().x + e.back().l - 2 - gauche, dessus = e[0].y - 19;
    for (int k : rangs) {
        if (k >= int(e.size())) continue;
        zvtest::fake_motion(d, e[size_t(k)].x + e[size_t(k)].l / 2 - 2, e[size_t(k)].y + e[size_t(k)].h / 2);
        usleep(100000);
        zvtest::fake_motion(d, e[size_t(k)].x + e[size_t(k)].l / 2, e[size_t(k)].y + e[size_t(k)].h / 2);
        usleep(600000);
        r.bandeaux.push_back(pixels_de(d, gauche, dessus, large, haut));
        r.encres.push_back(encre(r.bandeaux.back()));
        if (k == rangs.front()) capture(DisplayString(d), photo_nom);
    }
    r.titre_principal = fenetre(d, DefaultRootWindow(d), "Copyright") != 0;
    // The pointer on the strip itself, off the entries: no label and no entry lit; every
    // entry's picture then read.
    zvtest::fake_motion(d, v.x + v.l / 2, dessus + 4);
    usleep(100000);
    zvtest::fake_motion(d, v.x + v.l / 2 + 1, dessus + 4);
    usleep(600000);
    r.encre_hors = encre(pixels_de(d, gauche, dessus, large, haut));

    std::set<std::vector<unsigned long>> vues;
    for (const Place& p : e) vues.insert(pixels_de(d, p.x + 2, p.y + 2, p.l - 4, p.h - 4));
    r.images = vues.size();
    // Escape, the button still held: the pull-down goes and the release chooses nothing.
    zvtest::fake_key(d, XK_Escape);
    r.ferme_par_echap = attend([&] { return !vue_deroulee(d).w; });
    zvtest::fake_button(d, 1, false);
    usleep(500000);
    return r;
}

// The pull-downs of 3D curves, Surfaces and Solids, dragged out of the menu window: as the pointer
// rests on an entry, its label shows on the strip above the entries (none off them, none after
// Escape), the main window keeps its title, and every entry shows a picture of its own.
TEST_F(MenuOnScreen, ThePullDownNamesTheEntryUnderThePointerAndShowsEachItsOwnPicture)
{
    Deroule courbes, surfaces, solides;
    std::vector<unsigned long> repos, apres;
    bool titre_apres = false;
    const Execution r = run(
        "-m", "",
        {regarde([&](Display* d, int x, int y) {
             repos = invite(d, x, y);
             // 3D curves, the tenth icon: "Bezier of the points", "Ellipse", "B-spline of the points".
             courbes = deroule(d, x + 21, y + 46 + 9 * 24, {0, 6, 1}, "deroule_courbes.png");
             // Surfaces, the eleventh: "Between two profiles", "Sphere", "Coons, four profiles".
             surfaces = deroule(d, x + 21, y + 46 + 10 * 24, {6, 0, 11}, "deroule_surfaces.png");
             // Solids, the twelfth: "Elevation", "Union", "Cut into pieces".
             solides = deroule(d, x + 21, y + 46 + 11 * 24, {0, 13, 19}, "deroule_solides.png");
             zvtest::fake_motion(d, x + 600, y + 400);
             usleep(800000);
             apres = invite(d, x, y);
             titre_apres = fenetre(d, DefaultRootWindow(d), "Copyright") != 0;
         }),
         FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    for (const Deroule* p : {&courbes, &surfaces, &solides}) {
        SCOPED_TRACE(p == &courbes ? "3D curves" : p == &surfaces ? "Surfaces" : "Solids");
        EXPECT_EQ(p->entrees, p == &courbes ? 23u : p == &surfaces ? 42u : 33u);
        EXPECT_EQ(p->images, p->entrees) << "no two entries show the same picture";
        ASSERT_EQ(p->encres.size(), 3u);
        for (int k = 0; k < 3; ++k) EXPECT_GT(p->encres[size_t(k)], 20) << "a label is shown over entry " << k;
        EXPECT_NE(p->bandeaux[0], p->bandeaux[1]);
        EXPECT_NE(p->bandeaux[1], p->bandeaux[2]);
        EXPECT_NE(p->bandeaux[0], p->bandeaux[2]);
        EXPECT_EQ(p->encre_hors, 0) << "no label off the entries";
        EXPECT_TRUE(p->titre_principal) << "the main window keeps its title";
        EXPECT_TRUE(p->ferme_par_echap);
    }
    // "Ellipse" is shorter than "Bezier of the points", "Union" than "Elevation", "Sphere" than
    // "Between two profiles".
    if (courbes.encres.size() == 3) {
        EXPECT_LT(courbes.encres[1], courbes.encres[0]);
    }
    if (solides.encres.size() == 3) {
        EXPECT_LT(solides.encres[1], solides.encres[0]);
    }
    if (surfaces.encres.size() == 3) {
        EXPECT_LT(surfaces.encres[1], surfaces.encres[0]);
    }
    EXPECT_EQ(apres, repos) << "Escape then the release chose no command";
    EXPECT_TRUE(titre_apres);
}

}  // namespace
