// The rendering panels as a user drives them: "!30310" opens the rendering options, whose typed
// background and image width change the image the render command then shows; "!30323" opens the
// batch panel, where two facades of a typed wall are added by name and computed into their piece
// files. The graphic window's panel switches every window to the obstacle database and back.
#include "zvcam_program.h"

#include <X11/Xutil.h>

#include <csignal>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// Replaces the text of a panel field and validates it with Return.
void saisit_champ(Display* d, const Place& champ, const std::string& texte)
{
    clique_centre(d, champ);
    usleep(100000);
    zvtest::fake_key(d, XK_End);
    for (int i = 0; i < 24; ++i) zvtest::fake_key(d, XK_BackSpace);
    for (char c : texte) {
        unsigned long k = static_cast<unsigned long>(c);
        unsigned m = 0;
        if (c == '.') k = XK_period;
        else if (c >= 'A' && c <= 'Z') m = ShiftMask;
        zvtest::fake_key(d, k, m);
    }
    zvtest::fake_key(d, XK_Return);
    usleep(300000);
}

// The leaves of a panel window, in rows from the top, each row from the left.
std::vector<std::vector<Place>> rangees(Display* d, Window w)
{
    std::vector<Place> r;
    std::vector<Window> f;
    if (w) feuilles(d, w, &f);
    for (Window c : f)
        if (Place q = place(d, c); q.l > 10 && q.h > 10) r.push_back(q);
    std::sort(r.begin(), r.end(), [](const Place& a, const Place& b) { return a.y < b.y; });
    std::vector<std::vector<Place>> rangs;
    for (const Place& q : r) {
        if (rangs.empty() || q.y > rangs.back().front().y + 6) rangs.emplace_back();
        rangs.back().push_back(q);
    }
    for (auto& g : rangs)
        std::sort(g.begin(), g.end(), [](const Place& a, const Place& b) { return a.x < b.x; });
    return rangs;
}

// The graphic window's panel: its title is the start of the window's, without its number.
Window panneau_fenetre(Display* d, Window w)
{
    const std::string n = nom_fenetre(d, w);
    XWindowAttributes a;
    if (n.rfind("Base:", 0) == 0 && n.find("Window #") == std::string::npos && XGetWindowAttributes(d, w, &a) &&
        a.map_state == IsViewable)
        return w;
    Window racine, parent, *enfants = nullptr;
    unsigned nb = 0;
    Window r = 0;
    if (XQueryTree(d, w, &racine, &parent, &enfants, &nb)) {
        for (unsigned i = 0; i < nb && !r; ++i)
            r = panneau_fenetre(d, enfants[i]);
        if (enfants) XFree(enfants);
    }
    return r;
}

// A viewable window named exactly so under w, or 0: the rendering window, not the panels whose
// titles begin with its name.
Window fenetre_exacte(Display* d, Window w, const char* nom)
{
    XWindowAttributes a;
    if (nom_fenetre(d, w) == nom && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
    Window racine, parent, *enfants = nullptr;
    unsigned nb = 0;
    Window r = 0;
    if (XQueryTree(d, w, &racine, &parent, &enfants, &nb)) {
        for (unsigned i = 0; i < nb && !r; ++i)
            r = fenetre_exacte(d, enfants[i], nom);
        if (enfants) XFree(enfants);
    }
    return r;
}

// The colours of a window's pixels (of its middle column only with `colonne`), and its width.
std::set<unsigned long> couleurs(Display* d, Window w, int* largeur, bool colonne = false)
{
    std::set<unsigned long> c;
    XWindowAttributes a;
    *largeur = 0;
    if (!w || !XGetWindowAttributes(d, w, &a)) return c;
    *largeur = a.width;
    XImage* im = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!im) return c;
    // The last row and column are the window's border.
    for (int y = 0; y + 1 < a.height; ++y)
        for (int x = colonne ? a.width / 2 : 0; x + 1 < a.width && (!colonne || x == a.width / 2); ++x)
            c.insert(XGetPixel(im, x, y));
    XDestroyImage(im);
    return c;
}

// Answers the question on the screen with the first button of its bottom row (Validate), the
// text above being wider than the buttons, and waits until it goes.
bool valide_question(Display* d)
{
    const Window q = attend_fenetre(d, "Question");
    if (!q) return false;
    usleep(300000);
    const auto f = rangees(d, q);
    if (f.empty()) return false;
    clique_centre(d, f.back().front());
    return attend([&] { return fenetre(d, DefaultRootWindow(d), "Question") != q; });
}

// The pull-down on the screen: a viewable top-level window the manager leaves alone.
Place deroulant(Display* d)
{
    Window racine, parent, *enfants = nullptr;
    unsigned nb = 0;
    Place p;
    if (XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &nb)) {
        for (unsigned i = 0; i < nb && !p.w; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, enfants[i], &a) && a.override_redirect && a.map_state == IsViewable &&
                a.width > 20)
                p = place(d, enfants[i]);
        }
        if (enfants) XFree(enfants);
    }
    return p;
}

class RenderPanelsOnScreen : public Program {
protected:
    // A 240 x 180 smooth image on the graduated ground; the section dialog in facade mode,
    // looking from the north.
    void SetUp() override
    {
        Program::SetUp();
        std::ofstream(dir_ / "DEFAULT.INI") << "#  Fichier de type config      : Ne pas modifier cette Ligne\n"
                                              "   |ISTATE|85|3|\n"
                                              "   |ISTATE|104|240|\n"
                                              "   |ISTATE|105|180|\n"
                                              "   |ISTATE|113|4|\n"
                                              "   |ISTATE|114|2|\n"
                                              "   |BSTATE|447|1|\n"
                                              "   |RSTATE|207|0|\n"
                                              "   |RSTATE|208|-100|\n"
                                              "   |RSTATE|209|0|\n"
                                              "   |RSTATE|47|4|\n   |RSTATE|60|4|\n   |RSTATE|48|25|\n"
                                              "   |RSTATE|139|25|\n";
    }
    void photo(const char* nom) { capture(x_->name(), (std::string(nom) + ".png").c_str()); }
    // The render command typed, and the rendering window's colours and width once it shows.
    Geste rendu(std::set<unsigned long>* c, int* largeur)
    {
        return regarde([this, c, largeur](Display* d, int, int) {
            Window w = 0;
            for (int i = 0; i < 500 && !w; ++i, usleep(20000))
                w = fenetre_exacte(d, DefaultRootWindow(d), "Rendering");
            usleep(800000);
            *c = couleurs(d, w, largeur, true);
        });
    }
};

TEST_F(RenderPanelsOnScreen, TheOptionsPanelChangesTheRenderedImage)
{
    std::set<unsigned long> avant, apres;
    int l_avant = 0, l_apres = 0;
    size_t champs = 0;
    const std::vector<Geste> gestes = {
        frappe("!30300"), rendu(&avant, &l_avant),
        frappe("!30310"),
        regarde([&](Display* d, int, int) {
            // The number fields of the right column, narrower than its toggles with their
            // labels: rendering type, width, height, file kind, background, foreground, fog
            // distance (and the Turn button).
            std::vector<Place> f;
            for (const Place& q : champs_panneau(d, "Rendering options"))
                if (q.l < 80) f.push_back(q);
            champs = f.size();
            photo("render-options-panel");
            if (f.size() < 7) return;
            saisit_champ(d, f[4], "1");
            saisit_champ(d, f[1], "200");
        }),
        frappe("!30300"), rendu(&apres, &l_apres),
        regarde([&](Display*, int, int) { photo("render-options-result"); }),
        FIN};
    const Execution r = run("-m", "", gestes);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GE(champs, 7u) << r.sortie;
    // The graduated ground has a row of its own colour per shade; the plain one is the graphic
    // windows' background alone.
    EXPECT_GT(avant.size(), 100u);
    EXPECT_EQ(apres.size(), 1u);
    EXPECT_GE(l_avant, 239);
    EXPECT_LE(l_avant, 241);
    EXPECT_GE(l_apres, 199);
    EXPECT_LE(l_apres, 201);
}

// A rendering saved as the user asks in the options panel ("Save the result", the result file's
// name): the image replaces the file only once it is whole on disk; a save that fails part way
// (here the process's file-size limit) keeps the former image byte for byte and leaves nothing
// beside it.
TEST_F(RenderPanelsOnScreen, ASavedRenderingThatFailsKeepsTheFormerImage)
{
    bool question_vue = false, boite = false;
    const auto sauve = [&](bool remplace, const char* vue) {
        std::vector<Geste> g = {
            frappe("!30310"),
            regarde([&](Display* d, int, int) {
                const auto rangs = rangees(d, attend_fenetre(d, "Rendering options"));
                if (rangs.size() < 5) return;
                clique_centre(d, rangs[3].front());
                usleep(300000);
                saisit_champ(d, rangs[4].back(), "R.TGA");
            }),
            frappe("!30300")};
        // "Replace File": Yes, the middle one of the question's row.
        if (remplace)
            g.push_back(regarde([&](Display* d, int, int) {
                const auto rangs = rangees(d, attend_fenetre(d, "Question"));
                photo("render-replace-question");
                if (rangs.empty() || rangs.back().size() != 3) return;
                clique_centre(d, rangs.back()[1]);
                for (int i = 0; i < 100 && fenetre(d, DefaultRootWindow(d), "Question"); ++i) usleep(50000);
                question_vue = true;
            }));
        g.push_back(regarde([&, remplace, vue](Display* d, int, int) {
            for (int i = 0; i < 500 && !fenetre_exacte(d, DefaultRootWindow(d), "Rendering"); ++i)
                usleep(20000);
            if (remplace) {
                // The failed save is said in a box the user confirms.
                Window w = attend_fenetre(d, "Error");
                boite = w != 0;
                usleep(300000);
                photo(vue);
                if (w) {
                    zvtest::fake_key(d, XK_Return);
                    for (int i = 0; i < 100 && fenetre(d, DefaultRootWindow(d), "Error"); ++i) usleep(50000);
                }
                return;
            }
            usleep(1500000);
            photo(vue);
        }));
        g.push_back(FIN);
        return run("-m", "", g);
    };
    const auto image = [&] {
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.path().filename() == "R.TGA") return e.path();
        return fs::path();
    };
    const auto lit = [](const fs::path& f) {
        std::ifstream i(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(i), {});
    };
    // Nothing but the image bears its name, whatever the suffix.
    const auto seule = [&](const fs::path& f) {
        for (const auto& e : fs::directory_iterator(f.parent_path()))
            if (e.path().filename().string().rfind("R.TGA", 0) == 0 && e.path() != f) return false;
        return true;
    };

    Execution r = sauve(false, "render-saved");
    EXPECT_EQ(r.status, 0) << r.sortie;
    const fs::path f = image();
    ASSERT_FALSE(f.empty()) << r.sortie;
    EXPECT_EQ(std::system(("test \"$(identify -format %wx%h '" + f.string() + "')\" = 240x180").c_str()), 0);
    const std::string avant = lit(f);
    EXPECT_TRUE(seule(f));

    // The image (129,618 bytes) cannot be written whole under a 100,000-byte limit.
    struct rlimit ancienne {};
    getrlimit(RLIMIT_FSIZE, &ancienne);
    struct rlimit petite = ancienne;
    petite.rlim_cur = 100000;
    const auto signal_avant = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &petite);
    r = sauve(true, "render-save-failed");
    setrlimit(RLIMIT_FSIZE, &ancienne);
    std::signal(SIGXFSZ, signal_avant);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(question_vue);
    EXPECT_TRUE(boite);
    EXPECT_TRUE(lit(f) == avant);
    EXPECT_TRUE(seule(f));
}

TEST_F(RenderPanelsOnScreen, TheBatchPanelComputesTheFacadesOfItsEntries)
{
    bool panneau = false, calcule = false;
    std::set<unsigned long> facade;
    int largeur = 0;
    std::vector<std::string> liste;
    const std::vector<Geste> gestes = {
        // A wall 60 long from (-70, -10), 4 thick and 25 high.
        frappe("!701"), frappe("-70,-10"), frappe("60,0"), touche(XK_Escape),
        frappe("!30323"),
        regarde([&](Display* d, int, int) {
            const auto f = rangees(d, attend_fenetre(d, "Batch rendering"));
            photo("batch-panel");
            // Rows: the name and its field, the chooser, the results directory, the count, the
            // list, then the buttons Add, Remove, Empty; Compute; Save, Load.
            size_t k = 0;
            while (k < f.size() && f[k].size() != 3) ++k;
            if (f.empty() || k + 1 >= f.size()) return;
            const Place nom = f[0].back(), ajoute = f[k][0], calcul = f[k + 1][0];
            panneau = true;
            saisit_champ(d, nom, "NORD.PCE");
            clique_centre(d, ajoute);
            usleep(500000);
            saisit_champ(d, nom, "SUD.PCE");
            clique_centre(d, ajoute);
            usleep(500000);
            photo("batch-panel-entries");
            clique_centre(d, calcul);
            calcule = attend([&] { return fs::exists(dir_ / "NORD.PCE") && fs::exists(dir_ / "SUD.PCE"); });
            Window w = 0;
            for (int i = 0; i < 200 && !w; ++i, usleep(50000))
                w = fenetre_exacte(d, DefaultRootWindow(d), "Facade");
            usleep(800000);
            facade = couleurs(d, w, &largeur);
            photo("batch-facade");
        }),
        // The piece holds the wall: it is not saved.
        FIN, touche(XK_n)};
    const Execution r = run("-m", "", gestes);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(panneau) << r.sortie;
    EXPECT_TRUE(calcule);
    for (const char* n : {"NORD.PCE", "SUD.PCE"}) {
        ASSERT_TRUE(fs::exists(dir_ / n)) << n;
        EXPECT_GT(fs::file_size(dir_ / n), 0u) << n;
    }
    // The last facade stays in its 500 x 500 window, the wall's outline drawn over the ground.
    EXPECT_GE(largeur, 499);
    EXPECT_GE(facade.size(), 2u);
}

// "!111" makes a new obstacle file: every window shows the obstacle database. The database item
// of the graphic window's panel (its fifth box) shows the piece again, then the obstacle database.
TEST_F(RenderPanelsOnScreen, TheWindowPanelSwitchesTheShownDatabase)
{
    bool question = false;
    std::vector<std::string> titres;
    auto titre = [&](Display* d) {
        usleep(800000);
        Window w = attend_fenetre(d, "Window #1");
        titres.push_back(w ? nom_fenetre(d, w).substr(0, 12) : "");
    };
    auto choisit = [&](int rang) {
        return regarde([&, rang](Display* d, int, int) {
            const Place g = place(d, attend_fenetre(d, "Window #1"));
            zvtest::fake_click(d, g.x + 7, g.y + 108);
            Window p = 0;
            attend([&] { return (p = panneau_fenetre(d, DefaultRootWindow(d))) != 0; });
            const auto f = rangees(d, p);
            if (f.empty()) return;
            // The option menu is the panel's last row; its pull-down lists the three databases
            // one under the other.
            clique_centre(d, f.back().back());
            Place menu;
            attend([&] { return (menu = deroulant(d)).w != 0; });
            usleep(400000);
            photo(rang == 0 ? "window-panel-databases" : "window-panel-databases-2");
            if (!menu.w) return;
            // The pointer enters the entry before the click, as a hand does.
            const int x = menu.x + menu.l / 2, y = menu.y + menu.h * (2 * rang + 1) / 6;
            zvtest::fake_motion(d, x, y);
            usleep(300000);
            zvtest::fake_click(d, x, y);
            titre(d);
        });
    };
    const std::vector<Geste> gestes = {
        regarde([&](Display* d, int, int) { titre(d); }),
        frappe("!111"),
        regarde([&](Display* d, int, int) {
            question = valide_question(d);
            titre(d);
        }),
        choisit(0), choisit(1),
        regarde([&](Display*, int, int) { photo("window-panel-obstacles"); }),
        FIN, touche(XK_n)};
    const Execution r = run("-m", "", gestes);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(question);
    const std::vector<std::string> attendus = {"Base:piece  ", "Base:annex 1", "Base:piece  ", "Base:annex 1"};
    EXPECT_EQ(titres, attendus);
}

}  // namespace
