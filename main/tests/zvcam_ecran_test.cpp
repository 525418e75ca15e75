// The screen around the commands: the panels of the commands beside the drawing with the
// keyboard left to the prompt, the screen after a command as a redraw draws it, the band laid
// out for the main window's width, a picture for each entry of the work-plane pull-down, and the
// labels of the toggle boxes of the graphic windows shown whole on two screen sizes. The X
// server's windows, focus and pixels are read back.
#include "zvcam_program.h"
#include "zvtest.h"

#include <array>
#include <cctype>
#include <memory>
#include <set>
#include <utility>

namespace {

using P = std::array<double, 2>;

// The pixels of a rectangle of the root window.
std::vector<unsigned long> pixels(Display* d, const Place& r)
{
    std::vector<unsigned long> v;
    if (r.l <= 0 || r.h <= 0) return v;
    XImage* im = XGetImage(d, DefaultRootWindow(d), r.x, r.y, unsigned(r.l), unsigned(r.h), AllPlanes, ZPixmap);
    if (!im) return v;
    v.reserve(size_t(r.l) * size_t(r.h));
    for (int j = 0; j < r.h; ++j)
        for (int i = 0; i < r.l; ++i) v.push_back(XGetPixel(im, i, j));
    XDestroyImage(im);
    return v;
}

// Whether the keyboard focus of the server lies in window w or inside it.
bool focus_dans(Display* d, Window w)
{
    Window f = 0;
    int retour = 0;
    XGetInputFocus(d, &f, &retour);
    for (int k = 0; f && f != PointerRoot && k < 64; ++k) {
        if (f == w) return true;
        Window racine, parent, *enfants = nullptr;
        unsigned nb = 0;
        if (!XQueryTree(d, f, &racine, &parent, &enfants, &nb)) return false;
        if (enfants) XFree(enfants);
        f = parent;
    }
    return false;
}

// The windows stacked above the frame of the graphic window: the panels left over the drawing.
std::vector<Place> par_dessus(Display* d)
{
    std::vector<Place> v;
    Window racine, parent, *enfants = nullptr;
    unsigned nb = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &nb)) return v;
    bool dessus = false;
    for (unsigned i = 0; i < nb; ++i) {
        XWindowAttributes a;
        if (dessus && XGetWindowAttributes(d, enfants[i], &a) && a.map_state == IsViewable)
            v.push_back(place(d, enfants[i]));
        dessus = dessus || fenetre(d, enfants[i], "Window #1");
    }
    if (enfants) XFree(enfants);
    return v;
}

void photo(const std::string& ecran, const char* nom)
{
    if (const char* dir = getenv("ZV_SHOT_DIR")) {
        const std::string c = "import -display " + ecran + " -window root " + dir + "/" + nom + ".png";
        if (system(c.c_str()) != 0) ADD_FAILURE() << c;
    }
}

class Screen : public Program {
public:
    // The screen point of user point (u, v), root coordinates.
    P ecran(double u, double v) const { return {x0_ + s_ * u, y0_ - s_ * v}; }

    // The segment typed from (-80, -40) to (-10, -40), and the view measured on it.
    std::vector<Geste> segment()
    {
        return {frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape),
                regarde([this](Display* d, int x, int y) { mesure_vue(d, x, y, &s_, &x0_, &y0_); })};
    }
    // A click of the button at user point (u, v), then a moment for the program.
    Geste clic_en(double u, double v, unsigned bouton = 1)
    {
        return regarde([this, u, v, bouton](Display* d, int, int) {
            if (s_ <= 0) return;
            const P p = ecran(u, v);
            zvtest::fake_click(d, int(std::lround(p[0])), int(std::lround(p[1])), bouton);
            usleep(600000);
        });
    }
    // A rectangle typed below the segment, x from -90 to -40 and y from -72 to -47, and a lasso
    // about it.
    static std::vector<Geste> rectangle()
    {
        return {frappe("!224"), frappe("-90,-72"), frappe("50,0"), frappe("25"), touche(XK_Escape)};
    }
    std::vector<Geste> lasso() { return {clic_en(-95, -76), clic_en(-35, -43)}; }
    // The rectangle, the command typed, what is set on its panel, and the lasso about the
    // rectangle. For a command the user leaves, the drawing before it is kept first, as a redraw
    // draws it.
    std::vector<Geste> lasso_pour(const char* code, bool laisse = false, std::vector<Geste> panneau = {})
    {
        std::vector<Geste> g = rectangle();
        if (laisse)
            for (const Geste& e : garde_avant()) g.push_back(e);
        g.push_back(frappe(code));
        g.insert(g.end(), panneau.begin(), panneau.end());
        for (const Geste& e : lasso()) g.push_back(e);
        return g;
    }
    // The drawing as a redraw draws it, kept as the one before a command.
    std::vector<Geste> garde_avant()
    {
        return {frappe("!30"), regarde([this](Display* d, int, int) {
                    usleep(1500000);
                    avant_ = pixels(d, dessin(d));
                })};
    }
    // The elevation of that rectangle asking its vector, the profile taken by the lasso.
    std::vector<Geste> elevation_lasso(bool laisse = false)
    {
        return lasso_pour("!30100", laisse, {regarde([](Display* d, int, int) { coche_vecteur(d); })});
    }
    // The selection for a manipulation: the segment marked, the middle button ends it.
    std::vector<Geste> choisit() { return {clic_en(-50, -40), clic_en(-50, -40, 2)}; }

    // The drawing area of the graphic window: its client window, decorations left out.
    static Place dessin(Display* d) { return place(d, fenetre(d, DefaultRootWindow(d), "Window #1")); }

    double s_ = 0, x0_ = 0, y0_ = 0;
    std::vector<unsigned long> avant_;  // the drawing before a command left
};

// Each command's panel opens beside the drawing, not over its middle, and the keyboard stays
// with the entry field of the band: a key pressed without a click goes there.
TEST_F(Screen, PanelsOpenBesideTheDrawingAndLeaveTheKeyboardToTheEntryField)
{
    struct Cas {
        const char* panneau;
        std::vector<Geste> avant;
    };
    std::vector<Cas> cas = {
        {"Fillet", {frappe("!221")}},
        {"Text", {frappe("!479"), frappe("-50,20")}},
        {"Copies", {frappe("!512")}},
        {"Move", {frappe("!513")}},
    };
    for (Cas& c : cas) {
        SCOPED_TRACE(c.panneau);
        s_ = 0;
        bool vu = false, beside = false, clavier = false, tape = false;
        Place p, g;
        std::vector<Geste> gestes = segment();
        gestes.insert(gestes.end(), c.avant.begin(), c.avant.end());
        if (std::string(c.panneau) == "Copies" || std::string(c.panneau) == "Move")
            for (const Geste& e : choisit()) gestes.push_back(e);
        gestes.push_back(regarde([&](Display* d, int x, int y) {
            Window w = attend_fenetre(d, c.panneau);
            vu = w != 0;
            if (!w) return;
            usleep(700000);
            p = place(d, w);
            g = dessin(d);
            // The middle of the drawing is left in view.
            const Place milieu{0, g.x + g.l / 3, g.y + g.h / 3, g.l / 3, g.h / 3};
            beside = g.l > 0 && !p.coupe(milieu);
            Window principale = fenetre(d, DefaultRootWindow(d), "Copyright");
            clavier = focus_dans(d, principale);
            // The entry field of the band: the widest field of its lower row in the right half
            // (the message field before it is wider).
            XWindowAttributes a;
            XGetWindowAttributes(d, principale, &a);
            std::vector<Window> f;
            feuilles(d, principale, &f);
            Place champ;
            for (Window e : f)
                if (Place q = place(d, e); q.y > y + a.height - 30 && q.x + q.l / 2 > x + a.width / 2 && q.l > champ.l)
                    champ = q;
            const std::vector<unsigned long> avant = pixels(d, champ);
            zvtest::fake_key(d, XK_7);
            for (int i = 0; i < 30 && !tape; ++i) {
                usleep(100000);
                tape = pixels(d, champ) != avant;
            }
            photo(x_->name(), (std::string("panel_") + c.panneau).c_str());
        }));
        gestes.insert(gestes.end(), {touche(XK_Escape), touche(XK_Escape), FIN, touche(XK_n)});
        const Execution r = run("-m", "", gestes);
        EXPECT_EQ(r.status, 0) << r.sortie;
        ASSERT_GT(s_, 2) << "no segment measured";
        ASSERT_TRUE(vu) << "no panel";
        EXPECT_TRUE(beside) << "panel at " << p.x << "," << p.y << " " << p.l << "x" << p.h << " over the middle of "
                            << g.x << "," << g.y << " " << g.l << "x" << g.h;
        EXPECT_TRUE(clavier) << "the keyboard went to the panel";
        EXPECT_TRUE(tape) << "a key typed without a click did not reach the entry field";
    }
}

// The first point of a move is picked or given by the panel: its prompt invites no typed values,
// and values typed there move nothing.
TEST_F(Screen, TheFirstPointOfAMoveInvitesNoTypedValues)
{
    std::ifstream in(std::string(ZV_DATA_DIR) + "/msg/MSG_MESS.DAT");
    std::string invite;
    for (std::string l; std::getline(in, l);)
        if (l.rfind("|0|320|", 0) == 0) invite = l.substr(7);
    ASSERT_FALSE(invite.empty());
    std::string bas = invite;
    std::transform(bas.begin(), bas.end(), bas.begin(), ::tolower);
    EXPECT_EQ(bas.find("type"), std::string::npos) << invite;

    std::vector<unsigned long> avant, apres;
    std::vector<Geste> g = segment();
    g.push_back(frappe("!513"));
    for (const Geste& e : choisit()) g.push_back(e);
    g.push_back(regarde([&](Display* d, int, int) {
        if (!attend_fenetre(d, "Move")) return;
        usleep(500000);
        avant = pixels(d, dessin(d));
    }));
    g.push_back(frappe("20,30"));
    g.push_back(regarde([&](Display* d, int, int) {
        usleep(800000);
        apres = pixels(d, dessin(d));
    }));
    g.insert(g.end(), {touche(XK_Escape), touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_FALSE(avant.empty()) << "no Move panel";
    EXPECT_TRUE(avant == apres) << "typed values changed the drawing";
}

// After each command the drawing is what View, Redraw draws: no highlight, mark or gap is left.
TEST_F(Screen, EachCommandLeavesTheDrawingAsARedrawDrawsIt)
{
    struct Cas {
        const char* nom;
        std::function<std::vector<Geste>(Screen&)> commande;
    };
    const Cas cas[] = {
        // A rectangle across the segment, hatched: its bottom side picked near its left end,
        // the chain accepted, its left side picked as the last one and accepted.
        {"hatching",
         [](Screen& t) {
             std::vector<Geste> g = {frappe("!224"), frappe("-50,-50"), frappe("30,0"), frappe("20"),
                                     touche(XK_Escape), frappe("!287"), t.clic_en(-45, -50)};
             g.push_back(regarde([](Display* d, int, int) { accepte(d); }));
             g.push_back(t.clic_en(-50, -47));
             g.push_back(regarde([](Display* d, int, int) { accepte(d); }));
             g.push_back(regarde([](Display*, int, int) { usleep(800000); }));
             return g;
         }},
        // A linear dimension of the segment: its two ends, then the place of its line.
        {"linear_dimension",
         [](Screen& t) {
             return std::vector<Geste>{frappe("!420"), t.clic_en(-80, -40), t.clic_en(-10, -40), t.clic_en(-45, -30)};
         }},
        // The overall size of the segment, which the command asks to be selected first: its
        // horizontal dimension line placed over the segment itself, then the vertical one.
        {"overall_size_dimension",
         [](Screen& t) {
             std::vector<Geste> g = {frappe("!418")};
             for (const Geste& e : t.choisit()) g.push_back(e);
             g.insert(g.end(), {t.clic_en(-45, -40), t.clic_en(5, -45)});
             return g;
         }},
        // A rectangle below the segment elevated by the typed vector (0, 0, 20), the flag of the
        // panel set for it, the profile taken by a lasso about the rectangle.
        {"elevation_lasso",
         [](Screen& t) {
             std::vector<Geste> g = t.elevation_lasso();
             g.push_back(frappe("0,0,20"));
             return g;
         }},
        // The same rectangle elevated by (0, 0, 20), its bottom side picked near its left end, the
        // chain accepted, its left side picked as the last one and accepted.
        {"elevation_sides",
         [](Screen& t) {
             std::vector<Geste> g = t.rectangle();
             g.insert(g.end(), {frappe("!30100"), t.clic_en(-80, -72)});
             g.push_back(regarde([](Display* d, int, int) { accepte(d); }));
             g.push_back(t.clic_en(-90, -67));
             g.push_back(regarde([](Display* d, int, int) { accepte(d); }));
             g.push_back(frappe("0,0,20"));
             return g;
         }},
        // The profile taken by the lasso, then the command left with Escape when it asks the
        // vector: back to the profile, then out.
        {"elevation_left",
         [](Screen& t) {
             std::vector<Geste> g = t.elevation_lasso(true);
             g.push_back(touche(XK_Escape));
             return g;
         }},
        // A profile of the rectangle made by the profile command (a lasso, then Escape), which a
        // redraw draws lit; the elevation takes it by its bottom side and is left when it asks the
        // vector: the profile, lit before the command, stays lit.
        {"elevation_of_a_profile_kept_left",
         [](Screen& t) {
             std::vector<Geste> g = t.lasso_pour("!95");
             g.push_back(touche(XK_Escape));
             for (const Geste& e : t.garde_avant()) g.push_back(e);
             g.insert(g.end(), {frappe("!30100"), regarde([](Display* d, int, int) { coche_vecteur(d); }),
                                t.clic_en(-80, -72), touche(XK_Escape)});
             return g;
         }},
        // An ellipse of the panel's axes (50 and 20, the first at 30 degrees) about (-65, -58),
        // elevated by (0, 0, 24): the box of the lasso, inside it, takes it as the nearest element.
        {"elevation_ellipse_lasso",
         [](Screen& t) {
             return std::vector<Geste>{frappe("!20009"), frappe("-65,-58"),
                                       regarde([](Display*, int, int) { usleep(800000); }), touche(XK_Escape),
                                       frappe("!30100"), regarde([](Display* d, int, int) { coche_vecteur(d); }),
                                       t.clic_en(-77, -69), t.clic_en(-53, -47), frappe("0,0,24")};
         }},
        // The same rectangle turned about the typed axis (0, 1, 0) by the panel's angle.
        {"revolution_lasso",
         [](Screen& t) {
             std::vector<Geste> g = t.lasso_pour("!30101");
             g.push_back(frappe("0,1,0"));
             return g;
         }},
        // The rectangle's parallel profile at the panel's offset, the profile taken by the lasso.
        {"parallel_profile_lasso", [](Screen& t) { return t.lasso_pour("!291"); }},
        // The rectangle's length or area, the dimension placed below it.
        {"profile_length_lasso",
         [](Screen& t) {
             std::vector<Geste> g = t.lasso_pour("!430");
             g.push_back(t.clic_en(-65, -85));
             return g;
         }},
        // The same, left with Escape when it asks the place of the dimension.
        {"profile_length_left", [](Screen& t) { return t.lasso_pour("!430", true); }},
        // A tabulated cylinder of the rectangle: the profiles done, the offsets (0, 0, 20) and
        // (0, 0, 5) typed.
        {"tabulated_cylinder_lasso",
         [](Screen& t) {
             std::vector<Geste> g = t.lasso_pour("!20220");
             g.push_back(regarde([](Display* d, int, int) { accepte(d); }));
             g.insert(g.end(), {frappe("0,0,20"), frappe("0,0,5")});
             return g;
         }},
        // The same, left with Escape when it asks the first offset.
        {"tabulated_cylinder_left",
         [](Screen& t) {
             std::vector<Geste> g = t.lasso_pour("!20220", true);
             g.push_back(regarde([](Display* d, int, int) { accepte(d); }));
             return g;
         }},
        // Blocks of the panel's settings along the rectangle's sides.
        {"blocks_lasso", [](Screen& t) { return t.lasso_pour("!719"); }},
        // Hatchings of the rectangle made of polygons.
        {"polygon_hatching_lasso", [](Screen& t) { return t.lasso_pour("!30518"); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        s_ = 0;
        avant_.clear();
        std::vector<unsigned long> commande, redessin;
        Place zone;
        std::vector<Place> panneaux;
        std::vector<Geste> g = segment();
        for (const Geste& e : c.commande(*this)) g.push_back(e);
        g.push_back(touche(XK_Escape));
        g.push_back(regarde([&](Display* d, int, int) {
            usleep(800000);
            zone = dessin(d);
            commande = pixels(d, zone);
            photo(x_->name(), (std::string("apres_") + c.nom).c_str());
        }));
        g.push_back(frappe("!30"));
        g.push_back(regarde([&](Display* d, int, int) {
            usleep(1500000);
            redessin = pixels(d, zone);
            panneaux = par_dessus(d);
            photo(x_->name(), (std::string("redessin_") + c.nom).c_str());
        }));
        g.insert(g.end(), {FIN, touche(XK_n)});
        const Execution r = run("-m", "", g);
        EXPECT_EQ(r.status, 0) << r.sortie;
        ASSERT_GT(s_, 2) << "no segment measured";
        ASSERT_EQ(commande.size(), redessin.size());
        ASSERT_FALSE(commande.empty());
        size_t differents = 0;
        for (size_t i = 0; i < commande.size(); ++i) differents += commande[i] != redessin[i];
        EXPECT_EQ(differents, 0u) << "pixels the command left unlike the redraw";
        // A command left gives the piece back as it was: nothing of it stays lit.
        if (!avant_.empty()) {
            ASSERT_EQ(avant_.size(), redessin.size());
            // Its panel stays open over the drawing.
            differents = 0;
            for (size_t i = 0; i < avant_.size(); ++i) {
                const Place p{0, zone.x + int(i % size_t(zone.l)), zone.y + int(i / size_t(zone.l)), 1, 1};
                differents += avant_[i] != redessin[i] &&
                              std::none_of(panneaux.begin(), panneaux.end(), [&](const Place& q) { return q.coupe(p); });
            }
            EXPECT_EQ(differents, 0u) << "pixels the command left drawn otherwise than before it";
        }
    }
}

// Narrowed to 1100 pixels, the main window lays its band out again: every field of the band
// stays inside the window, and the coordinates keep their last digit clear of the field's edge.
TEST_F(Screen, TheBandIsLaidOutForTheWidthOfTheMainWindow)
{
    int largeur = 0, champs = 0;
    std::vector<std::string> dehors, coupes;
    std::vector<Geste> g = {regarde([&](Display* d, int, int) {
        Window w = fenetre(d, DefaultRootWindow(d), "Copyright");
        XWindowAttributes a;
        if (!w || !XGetWindowAttributes(d, w, &a)) return;
        XResizeWindow(d, w, 1100, unsigned(a.height));
        XSync(d, False);
        for (int i = 0; i < 50 && largeur != 1100; ++i) {
            usleep(100000);
            XGetWindowAttributes(d, w, &a);
            largeur = a.width;
        }
        usleep(1500000);
        // The pointer in the drawing, so that the coordinates are shown.
        const Place z = dessin(d);
        zvtest::fake_motion(d, z.x + z.l / 5, z.y + z.h * 3 / 4);
        usleep(800000);
        const Place m = place(d, w);
        std::vector<Window> f;
        feuilles(d, w, &f);
        std::vector<Place> bas;
        for (Window e : f) {
            const Place q = place(d, e);
            if (q.y < m.y + m.h - 60 || q.h < 8) continue;
            ++champs;
            if (q.x + q.l > m.x + m.l) dehors.push_back(std::to_string(q.x) + "+" + std::to_string(q.l));
            if (q.y > m.y + m.h - 30) bas.push_back(q);
        }
        // The coordinates: the two rightmost fields of the lower row. Their text ends clear of
        // the border: the two columns inside its shadow hold only the field's background.
        std::sort(bas.begin(), bas.end(), [](auto& p, auto& q) { return p.x < q.x; });
        for (size_t k = bas.size() >= 2 ? bas.size() - 2 : 0; k < bas.size(); ++k) {
            const Place& q = bas[k];
            const std::vector<unsigned long> p = pixels(d, q);
            if (p.empty()) continue;
            const unsigned long fond = p[size_t(q.h / 2) * size_t(q.l) + size_t(q.l) - 3];
            int texte = 0, bord = 0;
            for (int j = 2; j < q.h - 2; ++j)
                for (int i = 2; i < q.l - 2; ++i) {
                    const bool encre = p[size_t(j) * size_t(q.l) + size_t(i)] != fond;
                    texte += encre;
                    bord += encre && i >= q.l - 4;
                }
            if (texte == 0 || bord > 0)
                coupes.push_back(std::to_string(q.x) + ": " + std::to_string(texte) + " lit, " + std::to_string(bord) +
                                 " at the edge");
        }
        photo(x_->name(), "bandeau_1100");
    }), FIN, touche(XK_n)};
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_EQ(largeur, 1100);
    EXPECT_GE(champs, 19);
    for (const std::string& s : dehors) ADD_FAILURE() << "a field of the band beyond the window: " << s;
    for (const std::string& s : coupes) ADD_FAILURE() << "a coordinate field cut: " << s;
}

// The work-plane pull-down, dragged out of its main icon (the ninth of the menu window), shows
// thirteen entries, each with a picture of its own.
TEST_F(Screen, EachEntryOfTheWorkPlanePullDownHasItsOwnPicture)
{
    size_t entrees = 0;
    std::set<std::vector<unsigned long>> images;
    std::vector<Geste> g = {regarde([&](Display* d, int x, int y) {
        const int px = x + 21, py = y + 46 + 24 * 8;
        presse_et_deroule(d, px, py);
        // The pull-down: a viewable window of the root, one row of icons and its label strip high.
        Window vue = 0;
        for (int i = 0; i < 50 && !vue; ++i) {
            usleep(100000);
            Window racine, parent, *enfants = nullptr;
            unsigned nb = 0;
            if (!XQueryTree(d, DefaultRootWindow(d), &racine, &parent, &enfants, &nb)) continue;
            for (unsigned k = 0; k < nb && !vue; ++k) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d, enfants[k], &a) && a.map_state == IsViewable && a.height < 100 &&
                    a.width > 260)
                    vue = enfants[k];
            }
            if (enfants) XFree(enfants);
        }
        if (vue) {
            usleep(500000);
            std::vector<Window> f;
            feuilles(d, vue, &f);
            for (Window e : f) {
                const Place q = place(d, e);
                if (q.l < 16 || q.h < 16 || q.l > 40) continue;
                ++entrees;
                images.insert(pixels(d, q));
            }
            photo(x_->name(), "plans_de_travail");
        }
        // Back onto the main icon and released there; Escape ends its command.
        zvtest::fake_motion(d, px, py);
        usleep(200000);
        zvtest::fake_button(d, 1, false);
        usleep(500000);
    }), touche(XK_Escape), touche(XK_Escape), FIN, touche(XK_n)};
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_EQ(entrees, 13u);
    EXPECT_EQ(images.size(), entrees) << "entries share a picture";
}

// The drawing areas of the piece's graphic windows on the screen (x, y, width, height), by the
// view their title names; under a window manager the titled windows lie inside its frames.
void cadres_des_vues(Display* d, Window w, std::map<std::string, std::array<int, 4>>& m)
{
    const std::string t = nom_fenetre(d, w);
    const size_t v = t.find("View: "), f = t.find("    Window");
    XWindowAttributes a;
    if (t.rfind("Base:", 0) == 0 && v != std::string::npos && f != std::string::npos && f > v &&
        XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
        int x = 0, y = 0;
        Window e = 0;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &e);
        m[t.substr(v + 6, f - v - 6)] = {x, y, a.width, a.height};
        return;
    }
    Window racine = 0, parent = 0, *enfants = nullptr;
    unsigned nb = 0;
    if (!XQueryTree(d, w, &racine, &parent, &enfants, &nb)) return;
    for (unsigned i = 0; i < nb; ++i) cadres_des_vues(d, enfants[i], m);
    if (enfants) XFree(enfants);
}

// The four views of a piece saved with "!98" come back from the recovery ("-r") each where it
// stood and at its size, under the window manager.
TEST_F(Screen, RecoveredWindowsStandWhereTheyWereSaved)
{
    std::map<std::string, std::array<int, 4>> avant, apres;
    auto releve = [](std::map<std::string, std::array<int, 4>>& m) {
        return regarde([&m](Display* d, int, int) {
            usleep(800000);
            m.clear();
            cadres_des_vues(d, DefaultRootWindow(d), m);
        });
    };
    Execution r = run("-m", "",
                      {frappe("!309"), frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape),
                       releve(avant), SAUVE_AUTO, FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_EQ(avant.size(), 4u);
    r = run("-m -r", "", {releve(apres), FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_EQ(apres, avant);
}

// The value of a key of the window layer's settings file of the installation.
std::string reglage(const char* cle)
{
    std::ifstream f(zvtest::source_dir() / "data" / "INI_SYST.DAT");
    for (std::string l; std::getline(f, l);) {
        std::istringstream m(l);
        std::string k, v;
        if (m >> k >> v && k == cle) return v;
    }
    return "";
}

// The menu text of group 0 under that number, as the shipped message file writes it.
std::string texte_menu(int numero)
{
    std::ifstream f(zvtest::source_dir() / "data" / "msg" / "MSG_MENU.DAT");
    const std::string debut = "|0|" + std::to_string(numero) + "|";
    for (std::string l; std::getline(f, l);)
        if (l.rfind(debut, 0) == 0) return l.substr(debut.size(), l.size() - debut.size() - 1);
    return "";
}

// The pixels of the text as the font draws it, black on white: one flag a pixel, row after row.
struct Dessin {
    int l = 0, h = 0;
    std::vector<char> encre;
};
Dessin dessine(Display* d, XFontStruct* f, const std::string& t)
{
    Dessin r;
    r.l = XTextWidth(f, t.c_str(), int(t.size()));
    r.h = f->ascent + f->descent;
    const int ecran = DefaultScreen(d);
    const Pixmap pm = XCreatePixmap(d, DefaultRootWindow(d), unsigned(r.l), unsigned(r.h), unsigned(DefaultDepth(d, ecran)));
    GC gc = XCreateGC(d, pm, 0, nullptr);
    XSetFont(d, gc, f->fid);
    XSetForeground(d, gc, WhitePixel(d, ecran));
    XFillRectangle(d, pm, gc, 0, 0, unsigned(r.l), unsigned(r.h));
    XSetForeground(d, gc, BlackPixel(d, ecran));
    XDrawString(d, pm, gc, 0, f->ascent, t.c_str(), int(t.size()));
    XImage* im = XGetImage(d, pm, 0, 0, unsigned(r.l), unsigned(r.h), AllPlanes, ZPixmap);
    for (int j = 0; j < r.h; ++j)
        for (int i = 0; i < r.l; ++i) r.encre.push_back(XGetPixel(im, i, j) == BlackPixel(d, ecran));
    XDestroyImage(im);
    XFreeGC(d, gc);
    XFreePixmap(d, pm);
    return r;
}

// Whether the black pixels of the box are exactly the text drawn whole somewhere inside it,
// clear of its two outer columns on each side: nothing of the label cut off, nothing else black.
bool texte_entier(Display* d, const Place& boite, const Dessin& t)
{
    const std::vector<unsigned long> p = pixels(d, boite);
    if (p.empty() || t.l + 4 > boite.l || t.h > boite.h) return false;
    const unsigned long noir = BlackPixel(d, DefaultScreen(d));
    auto noir_en = [&](int i, int j) { return p[size_t(j) * size_t(boite.l) + size_t(i)] == noir; };
    int dans_la_boite = 0, dans_le_texte = 0;
    for (int j = 0; j < boite.h; ++j)
        for (int i = 0; i < boite.l; ++i) dans_la_boite += noir_en(i, j);
    for (char c : t.encre) dans_le_texte += c;
    if (dans_la_boite != dans_le_texte) return false;
    for (int y = 0; y + t.h <= boite.h; ++y)
        for (int x = 2; x + t.l <= boite.l - 2; ++x) {
            bool pareil = true;
            for (int j = 0; j < t.h && pareil; ++j)
                for (int i = 0; i < t.l && pareil; ++i)
                    pareil = t.encre[size_t(j) * size_t(t.l) + size_t(i)] == noir_en(x + i, y + j);
            if (pareil) return true;
        }
    return false;
}

// The toggle boxes of a graphic window, top to bottom: the leaves of its client window that
// stand at the left end of its drawing area, the labelled ones and the filler below them.
std::vector<Place> boites_de(Display* d, Window w)
{
    std::vector<Window> f;
    feuilles(d, w, &f);
    std::vector<Place> v;
    for (Window e : f) v.push_back(place(d, e));
    if (v.empty()) return v;
    const int gauche = std::min_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
    // The horizontal scroll bar starts there too.
    std::erase_if(v, [&](const Place& q) { return q.x != gauche || q.l > 200; });
    std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.y < b.y; });
    return v;
}

// The column of the vertical axis in the drawing area: the one with most pixels of the axes'
// colour along the middle rows, from the left end of the area to the vertical scroll bar.
int axe_vertical(Display* d, const Place& zone)
{
    const Place milieu{0, zone.x, zone.y + zone.h / 4, zone.l, zone.h / 2};
    const std::vector<unsigned long> p = pixels(d, milieu);
    if (p.empty()) return -1;
    std::map<unsigned long, int> n;
    for (unsigned long c : p) n[c]++;
    const unsigned long fond = std::max_element(n.begin(), n.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    int meilleure = -1, plus = 0;
    for (int i = 0; i < milieu.l; ++i) {
        int k = 0;
        for (int j = 0; j < milieu.h; ++j) k += p[size_t(j) * size_t(milieu.l) + size_t(i)] != fond;
        if (k > plus) plus = k, meilleure = i;
    }
    return plus > milieu.h / 3 ? milieu.x + meilleure : -1;
}

// Every label of the toggle boxes along the left edge of each graphic window is drawn whole in
// its box, pixel for pixel as its font draws it, on a screen of 1280 x 1024 and of 1600 x 1200,
// with one view and with four; the boxes make one column of one width, and the drawing area
// starts beyond it: the vertical axis of the start-up view stands in the middle between the
// column and the vertical scroll bar.
TEST_F(Screen, TheLabelsOfTheToggleBoxesAreShownWhole)
{
    std::vector<std::string> textes;
    for (int n : {266, 267, 268, 269, 519}) textes.push_back(texte_menu(n));
    for (const std::string& t : textes) ASSERT_FALSE(t.empty());
    const std::string police = reglage("FONT_CARACTERE");
    ASSERT_FALSE(police.empty());
    struct Taille {
        int l, h;
    };
    for (const Taille& t : {Taille{1280, 1024}, Taille{1600, 1200}}) {
        const std::string ecran = std::to_string(t.l) + "x" + std::to_string(t.h);
        SCOPED_TRACE(ecran);
        // A server of that size, with its window manager, for this run only.
        auto propre = std::make_unique<zvtest::Xvfb>(24, t.l, t.h);
        ASSERT_TRUE(propre->ok());
        propre->start_wm();
        std::map<int, std::vector<std::string>> fautes;  // views: what is wrong
        std::map<int, int> vues;                          // views: windows looked at
        int axe = -1, centre = -1;
        auto releve = [&](int nb) {
            return regarde([&, nb](Display* d, int, int) {
                XFontStruct* f = XLoadQueryFont(d, police.c_str());
                if (!f) {
                    fautes[nb].push_back("no font " + police);
                    return;
                }
                std::vector<Dessin> dessins;
                for (const std::string& x : textes) dessins.push_back(dessine(d, f, x));
                XFreeFont(d, f);
                for (int k = 1; k <= nb; ++k) {
                    const std::string nom = "Window #" + std::to_string(k);
                    std::vector<Place> b;
                    // Once drawn, the column is what the window shows.
                    attend([&] {
                        const Window w = fenetre(d, DefaultRootWindow(d), nom.c_str());
                        b = w ? boites_de(d, w) : std::vector<Place>{};
                        if (b.size() < 6) return false;
                        for (size_t i = 0; i < 5; ++i)
                            if (!texte_entier(d, b[i], dessins[i])) return false;
                        return true;
                    });
                    if (b.size() < 6) {
                        fautes[nb].push_back(nom + ": " + std::to_string(b.size()) + " boxes");
                        continue;
                    }
                    ++vues[nb];
                    for (size_t i = 0; i < 5; ++i) {
                        if (!texte_entier(d, b[i], dessins[i]))
                            fautes[nb].push_back(nom + ": \"" + textes[i] + "\" not whole in a box " +
                                                 std::to_string(b[i].l) + " wide for a text " +
                                                 std::to_string(dessins[i].l) + " wide");
                        if (i > 0 && b[i].y != b[i - 1].y + b[i - 1].h)
                            fautes[nb].push_back(nom + ": box " + std::to_string(i) + " not under the one above");
                    }
                    for (const Place& q : b)
                        if (q.l != b[0].l) fautes[nb].push_back(nom + ": boxes of different widths");
                    if (nb == 1) {
                        // The drawing area: from the column's right side to the vertical scroll bar,
                        // the leftmost leaf of the window right of the column.
                        std::vector<Window> f;
                        feuilles(d, fenetre(d, DefaultRootWindow(d), nom.c_str()), &f);
                        Place barre{0, 1 << 20, 0, 0, 0};
                        const int droite = b[0].x + b[0].l;
                        for (Window e : f)
                            if (const Place q = place(d, e); q.x > droite && q.h > 200 && q.x < barre.x) barre = q;
                        if (barre.h == 0) {
                            fautes[nb].push_back(nom + ": no vertical scroll bar");
                            continue;
                        }
                        centre = (droite + barre.x) / 2;
                        axe = axe_vertical(d, Place{0, droite, barre.y, barre.x - droite, barre.h});
                    }
                }
                capture(DisplayString(d), ("colonne_" + ecran + "_" + std::to_string(nb) + ".png").c_str());
            });
        };
        zvtest::Xvfb* commun = std::exchange(x_, propre.get());
        const Execution r = run("-m", "", {releve(1), frappe("!309"), releve(4), FIN, touche(XK_n)});
        x_ = commun;
        EXPECT_EQ(r.status, 0) << r.sortie;
        EXPECT_EQ(vues[1], 1);
        EXPECT_EQ(vues[4], 4);
        for (auto& [nb, v] : fautes)
            for (const std::string& s : v) ADD_FAILURE() << nb << " view(s): " << s;
        EXPECT_GE(axe, 0) << "no vertical axis in the view";
        EXPECT_NEAR(axe, centre, 2) << "the view is not centred on the drawing area beyond the column";
    }
}

}  // namespace
