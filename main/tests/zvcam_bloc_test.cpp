// A wall drawn in a running zvcam from two typed points (!701), then two openings placed in it
// by clicks on its edge (!706): the wall's outline and the openings' jambs read back from the
// screen in the top view, and the openings' outlines in the front view of the four views.
#include "zvcam_program.h"

#include <fstream>

namespace {

class BlocksOnScreen : public DessinOnScreen {
protected:
    // A wall 4 thick and 25 high; openings 9 wide on their axis,
    // sill 0 and head 21, at the clicked position of the edge.
    void SetUp() override
    {
        Program::SetUp();
        std::ofstream ini(dir_ / "DEFAULT.INI");
        ini << "#  Fichier de type config      : Ne pas modifier cette Ligne\n\n"
               "# -- Bstate --\n   |BSTATE|73|1|\n\n"
               "# -- Istate --\n   |ISTATE|80|1|\n   |ISTATE|81|1|\n   |ISTATE|97|2|\n   |ISTATE|149|1|\n"
               "   |ISTATE|277|1|\n\n"
               "# -- Rstate --\n   |RSTATE|47|4|\n   |RSTATE|60|4|\n   |RSTATE|48|25|\n   |RSTATE|139|25|\n"
               "   |RSTATE|61|21|\n   |RSTATE|62|0|\n   |RSTATE|63|21|\n   |RSTATE|64|9|\n";
    }
    void photo(const char* nom)
    {
        if (const char* dir = getenv("ZV_SHOT_DIR")) {
            const std::string c = "import -display " + x_->name() + " -window root " + dir + "/" + nom + ".png";
            if (system(c.c_str()) != 0) ADD_FAILURE() << c;
        }
    }
    // How many of the user points are lit in one image of the screen.
    int allumes(Display* d, const std::vector<P>& pts) const
    {
        Image im(d, 0, 0, 1280, 1024);
        int n = 0;
        for (const P& u : pts) {
            const P p = ecran(u[0], u[1]);
            n += im.lit_near(int(std::lround(p[0])), int(std::lround(p[1])), 1);
        }
        return n;
    }
};

// The wall runs from (-70, -10) to (-10, -10), its thickness towards +y (justification 1): its
// long edges at y -10 and -6. A door clicked at x -55 stands from -59.5 to -50.5, a second
// opening clicked at -25 from -29.5 to -20.5: their jambs cross the wall, inside them the
// wall's thickness stays background.
TEST_F(BlocksOnScreen, AWallWithTwoOpenings)
{
    const std::vector<P> mur = {{-65, -10}, {-40, -10}, {-15, -10}, {-65, -6}, {-40, -6}, {-15, -6}, {-70, -8}, {-10, -8}};
    const std::vector<P> jambages = {{-59.5, -8}, {-50.5, -8}, {-29.5, -8}, {-20.5, -8}};
    const std::vector<P> interieurs = {{-55, -8}, {-25, -8}, {-40, -8}};
    int vu_mur = 0, vu_jambages = 0, jambages_avant = 0, sombres = 0;
    std::vector<Geste> g = segment();
    for (const Geste& e : std::vector<Geste>{frappe("!701"), frappe("-70,-10"), frappe("60,0"), touche(XK_Escape),
                                             regarde([&](Display* d, int, int) {
                                                 usleep(600000);
                                                 vu_mur = allumes(d, mur);
                                                 jambages_avant = allumes(d, jambages);
                                                 photo("bloc_mur");
                                             }),
                                             frappe("!706"), clic(-55, -10, 1, false), clic(-25, -10, 1, false),
                                             touche(XK_Escape),
                                             regarde([&](Display* d, int, int) {
                                                 for (int i = 0; i < 30 && vu_jambages < 4; ++i) {
                                                     usleep(200000);
                                                     vu_jambages = allumes(d, jambages);
                                                 }
                                                 Image im(d, 0, 0, 1280, 1024);
                                                 for (const P& u : interieurs) {
                                                     const P p = ecran(u[0], u[1]);
                                                     sombres += !im.lit(int(std::lround(p[0])), int(std::lround(p[1])));
                                                 }
                                                 photo("bloc_ouvertures");
                                             }),
                                             FIN, touche(XK_n)})
        g.push_back(e);
    const Execution r = run("", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 0) << "the view was not measured";
    EXPECT_EQ(vu_mur, int(mur.size())) << "the wall's outline";
    EXPECT_EQ(jambages_avant, 0) << "no jamb before the openings";
    EXPECT_EQ(vu_jambages, int(jambages.size())) << "the openings' jambs";
    EXPECT_EQ(sombres, int(interieurs.size())) << "inside the wall and the openings";
}

// The same wall and openings, then the four views (!309): the lower left window shows the wall
// in front, x to the right and z up. Its outline found on the screen gives the scale; on it the
// openings' jambs and heads are lit in the wall's own colour, and inside each opening and on the
// wall's face between them the background shows through.
TEST_F(BlocksOnScreen, AWallWithTwoOpeningsInFront)
{
    // Wall from x -70 to -10 and z 0 to 25; openings from -59.5 to -50.5 and -29.5 to -20.5, z 0 to 21.
    const std::vector<P> contours = {{-59.5, 10}, {-50.5, 10}, {-29.5, 10}, {-20.5, 10}, {-55, 21}, {-25, 21},
                                     {-59.5, 18}, {-20.5, 3}, {-40, 25}, {-65, 25}, {-70, 12}, {-10, 12}};
    const std::vector<P> fonds = {{-55, 10}, {-25, 10}, {-55, 18}, {-40, 12}, {-65, 12}, {-15, 12}, {-40, 23}};
    int g = -1, h = -1, d = -1, b = -1, sur = 0, teinte = 0, dehors = 0;
    std::vector<Geste> gestes = segment();
    for (const Geste& e : std::vector<Geste>{frappe("!701"), frappe("-70,-10"), frappe("60,0"), touche(XK_Escape),
                                             frappe("!706"), clic(-55, -10, 1, false), clic(-25, -10, 1, false),
                                             touche(XK_Escape), frappe("!309"),
                                             regarde([&](Display* dpy, int x, int y) {
                                                 // The lower left window, away from its edges.
                                                 for (int i = 0; i < 40; ++i) {
                                                     usleep(200000);
                                                     Image im(dpy, x + 63, y + 516, 545, 400);
                                                     if (im.ok() && im.frame(100, 40, &g, &h, &d, &b) && d - g > 100 &&
                                                         b - h > 40)
                                                         break;
                                                 }
                                                 photo("bloc_face");
                                                 if (d - g <= 100 || b - h <= 40) return;
                                                 Image im(dpy, x + 63, y + 516, 545, 400);
                                                 const double sx = (d - g) / 60.0, sz = (b - h) / 25.0;
                                                 const auto px = [&](const P& u) {
                                                     return std::pair<int, int>{int(std::lround(g + (u[0] + 70) * sx)),
                                                                                int(std::lround(b - u[1] * sz))};
                                                 };
                                                 // The wall's colour: the middle of its top edge.
                                                 const auto [tx, ty] = px({-40, 25});
                                                 const unsigned long mur = im.pixel(tx, ty);
                                                 for (const P& u : contours) {
                                                     const auto [cx, cy] = px(u);
                                                     bool vu = false, meme = false;
                                                     for (int j = -1; j <= 1; ++j)
                                                         for (int k = -1; k <= 1; ++k)
                                                             if (im.lit(cx + k, cy + j)) {
                                                                 vu = true;
                                                                 meme = meme || im.pixel(cx + k, cy + j) == mur;
                                                             }
                                                     sur += vu;
                                                     teinte += meme;
                                                 }
                                                 for (const P& u : fonds) {
                                                     const auto [cx, cy] = px(u);
                                                     dehors += im.lit_near(cx, cy, 1);
                                                 }
                                             }),
                                             FIN, touche(XK_n)})
        gestes.push_back(e);
    const Execution r = run("", "", gestes);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(d - g, 100) << "the wall was not found in the front view";
    EXPECT_NEAR((d - g) / 60.0, (b - h) / 25.0, 0.1) << "one scale across and up";
    EXPECT_EQ(sur, int(contours.size())) << "the outlines of the wall and its openings";
    EXPECT_EQ(teinte, int(contours.size())) << "drawn in the wall's colour";
    EXPECT_EQ(dehors, 0) << "background inside the openings and on the face between them";
}

// Two walls drawn as one polyline of typed points meet at (-10, -10) and are joined in an L as
// they are made (automatic join on). The corner's outline is closed: the outer edges run on to
// the corner, the first wall's end across the second is not drawn.
TEST_F(BlocksOnScreen, TwoWallsJoinedInAnL)
{
    const std::vector<P> contour = {{-40, -10}, {-12, -10}, {-10, -8}, {-10, 10}, {-14, 10}, {-30, -6}};
    const std::vector<P> cachees = {{-12, -7}};
    int vu_contour = 0, sombres = 0;
    std::vector<Geste> g = segment();
    for (const Geste& e : std::vector<Geste>{frappe("!701"), frappe("-70,-10"), frappe("60,0"), frappe("0,40"),
                                             touche(XK_Escape),
                                             regarde([&](Display* d, int, int) {
                                                 for (int i = 0; i < 30; ++i) {
                                                     usleep(200000);
                                                     vu_contour = allumes(d, contour);
                                                     sombres = int(cachees.size()) - allumes(d, cachees);
                                                     if (vu_contour == int(contour.size()) && sombres == int(cachees.size())) break;
                                                 }
                                                 photo("bloc_raccord");
                                             }),
                                             FIN, touche(XK_n)})
        g.push_back(e);
    const Execution r = run("", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 0) << "the view was not measured";
    EXPECT_EQ(vu_contour, int(contour.size())) << "the corner's outline";
    EXPECT_EQ(sombres, int(cachees.size())) << "the joined faces' edges";
}


// A door whose frame is chosen in the openings' panel is placed by a click: the frame, a
// diagonal of the door's 9 x 4 in its file, is drawn in the opening in the top view. The file
// then changes to a cross; "Update obstacle files" (!126) redraws the door with the cross.
// Both files were made by zvcam: a 9 x 4 x 21 reference block and lines on layer 1.
class FramesOnScreen : public BlocksOnScreen {
protected:
    void SetUp() override
    {
        BlocksOnScreen::SetUp();
        copie("porte_diagonale.HUI");
        std::ofstream sat(dir_ / "DOOR.SAT");
        sat << "zvkit-solid 1\n0 body\n";
    }
    void copie(const char* modele)
    {
        fs::copy_file(fs::path(ZV_DATA_DIR) / ".." / "main" / "tests" / "data" / modele, dir_ / "DOOR.HUI",
                      fs::copy_options::overwrite_existing);
    }
    // The openings' panel, shown by the right button, and its button of the frame file.
    static bool choisit_cadre(Display* d)
    {
        Window w = attend_fenetre(d, "Openings");
        if (!w) return false;
        usleep(300000);
        const Place p = place(d, w);
        std::vector<Window> f;
        feuilles(d, w, &f);
        std::vector<Place> boutons;
        for (Window c : f)
            if (Place q = place(d, c); q.x < p.x + p.l / 2 && q.h > 10) boutons.push_back(q);
        // Its two buttons are the lowest widgets on the left: the frame file, then no frame.
        if (boutons.size() < 2) return false;
        std::sort(boutons.begin(), boutons.end(), [](auto& a, auto& b) { return a.y < b.y; });
        clique_centre(d, boutons[boutons.size() - 2]);
        return true;
    }
    // The question answered by the first button of its lowest row (Yes).
    static bool oui(Display* d)
    {
        Window q = attend_fenetre(d, "Question");
        if (!q) return false;
        usleep(300000);
        std::vector<Window> f;
        feuilles(d, q, &f);
        std::vector<Place> boutons;
        for (Window w : f)
            if (Place p = place(d, w); p.l > 20 && p.h > 10) boutons.push_back(p);
        if (boutons.empty()) return false;
        const int bas = std::max_element(boutons.begin(), boutons.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
        std::erase_if(boutons, [&](const Place& p) { return p.y < bas - 5; });
        clique_centre(d, *std::min_element(boutons.begin(), boutons.end(), [](auto& a, auto& b) { return a.x < b.x; }));
        return attend([&] { return fenetre(d, DefaultRootWindow(d), "Question") != q; });
    }
};

TEST_F(FramesOnScreen, ADoorShowsItsFrameAndTheUpdatedFrame)
{
    // The opening clicked at x -55 runs from -59.5 to -50.5 and from y -10 to -6; the frame's
    // lines, from its corner (-59.5, -10): the diagonal to (+9, +4), the cross's second line
    // from (0, +4) to (+9, 0).
    const std::vector<P> diagonale = {{-57.25, -9}, {-52.75, -7}};
    const std::vector<P> seconde = {{-57.25, -7}, {-52.75, -9}};
    int diag_avant = -1, diag = -1, sec = -1, diag_apres = -1, sec_apres = -1;
    bool question = false, panneau = false, choisi = false;
    const auto compte = [&](Display* d, const std::vector<P>& pts, int voulu) {
        int n = 0;
        for (int i = 0; i < 25 && n < voulu; ++i) {
            usleep(200000);
            n = allumes(d, pts);
        }
        return n;
    };
    std::vector<Geste> g = segment();
    for (const Geste& e : std::vector<Geste>{frappe("!701"), frappe("-70,-10"), frappe("60,0"), touche(XK_Escape),
                                             regarde([&](Display* d, int, int) {
                                                 usleep(600000);
                                                 diag_avant = allumes(d, diagonale);
                                             }),
                                             frappe("!706"), clic(-40, 10, 3, false),
                                             regarde([&](Display* d, int, int) { panneau = choisit_cadre(d); }),
                                             choisit_fichier(dir_ / "DOOR.HUI", &choisi),
                                             clic(-55, -10, 1, false), touche(XK_Escape),
                                             regarde([&](Display* d, int, int) {
                                                 diag = compte(d, diagonale, 2);
                                                 usleep(300000);
                                                 sec = allumes(d, seconde);
                                                 photo("bloc_porte_cadre");
                                                 copie("porte_croix.HUI");
                                             }),
                                             frappe("!126"),
                                             regarde([&](Display* d, int, int) {
                                                 question = oui(d);
                                                 sec_apres = compte(d, seconde, 2);
                                                 diag_apres = allumes(d, diagonale);
                                                 photo("bloc_porte_cadre_maj");
                                             }),
                                             FIN, touche(XK_n)})
        g.push_back(e);
    const Execution r = run("", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 0) << "the view was not measured";
    EXPECT_TRUE(panneau) << "the openings' panel";
    EXPECT_TRUE(choisi) << "the frame file chooser";
    EXPECT_EQ(diag_avant, 0) << "no frame before the door";
    EXPECT_EQ(diag, 2) << "the frame's diagonal in the opening";
    EXPECT_EQ(sec, 0) << "the cross is not in the file yet";
    EXPECT_TRUE(question);
    EXPECT_EQ(sec_apres, 2) << "the updated frame's second line";
    EXPECT_EQ(diag_apres, 2) << "the updated frame keeps its diagonal";
}

}  // namespace

namespace {

// Windows instead of doors: 9 wide, their sill 8 high and their head at 21; the shaded
// rendering of 400 x 300 lit by the first light and the sun.
class WindowsOnScreen : public BlocksOnScreen {
protected:
    void SetUp() override
    {
        BlocksOnScreen::SetUp();
        std::ofstream ini(dir_ / "DEFAULT.INI");
        ini << "#  Fichier de type config      : Ne pas modifier cette Ligne\n\n"
               "# -- Bstate --\n   |BSTATE|73|1|\n\n"
               "# -- Istate --\n   |ISTATE|80|1|\n   |ISTATE|81|1|\n   |ISTATE|97|2|\n   |ISTATE|149|1|\n"
               "   |ISTATE|277|1|\n   |ISTATE|85|3|\n   |ISTATE|104|400|\n   |ISTATE|105|300|\n"
               "   |ISTATE|117|40|\n   |ISTATE|193|80|\n\n"
               "# -- Rstate --\n   |RSTATE|47|4|\n   |RSTATE|60|4|\n   |RSTATE|48|25|\n   |RSTATE|139|25|\n"
               "   |RSTATE|61|21|\n   |RSTATE|62|8|\n   |RSTATE|63|13|\n   |RSTATE|64|9|\n";
    }
};

// Ground pixels of an image that wall pixels enclose both along their row and along their
// column: what shows through the openings of a wall.
int enclos(const std::vector<unsigned long>& p, int l, int h)
{
    const unsigned long fond = p[size_t(2 * l + 2)];
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) {
            if (p[size_t(y * l + x)] != fond) continue;
            bool g = false, d = false, haut = false, bas = false;
            for (int i = 0; i < x && !g; ++i) g = p[size_t(y * l + i)] != fond;
            for (int i = x + 1; i < l && !d; ++i) d = p[size_t(y * l + i)] != fond;
            for (int j = 0; j < y && !haut; ++j) haut = p[size_t(j * l + x)] != fond;
            for (int j = y + 1; j < h && !bas; ++j) bas = p[size_t(j * l + x)] != fond;
            n += g && d && haut && bas;
        }
    return n;
}

}  // namespace

// The wall with two windows, the four views, the oblique one (window 4) made the current window
// in the band's window field, and "!30300": in the shaded rendering the ground shows through
// both windows, two patches of about their size enclosed by the wall.
TEST_F(WindowsOnScreen, TheWindowsShowThroughTheRenderingOfTheObliqueView)
{
    int fonds = -1, murs = 0;
    std::vector<Geste> gestes = segment();
    for (const Geste& e : std::vector<Geste>{
             frappe("!701"), frappe("-70,-10"), frappe("60,0"), touche(XK_Escape), frappe("!706"),
             clic(-55, -10, 1, false), clic(-25, -10, 1, false), touche(XK_Escape), frappe("!309"),
             regarde([&](Display* d, int x, int y) {
                 usleep(1500000);
                 // The window field of the band, left of the plane's.
                 for (int i = 0; i < 3; ++i) zvtest::fake_click(d, x + 80, y + 957);
                 zvtest::fake_key(d, XK_a, ControlMask);
                 zvtest::fake_key(d, XK_BackSpace);
                 zvtest::fake_key(d, XK_BackSpace);
                 zvtest::fake_key(d, XK_4);
                 zvtest::fake_key(d, XK_Return);
                 usleep(500000);
             }),
             frappe("!30300"),
             regarde([&](Display* d, int, int) {
                 Window w = attend_fenetre(d, "Rendering");
                 if (!w) return;
                 XWindowAttributes a;
                 std::vector<unsigned long> p;
                 for (int i = 0; i < 40; ++i) {
                     usleep(250000);
                     if (!XGetWindowAttributes(d, w, &a)) return;
                     XImage* im = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
                     if (!im) continue;
                     p.clear();
                     for (int j = 0; j < a.height; ++j)
                         for (int k = 0; k < a.width; ++k) p.push_back(XGetPixel(im, k, j));
                     XDestroyImage(im);
                     murs = 0;
                     for (unsigned long v : p) murs += v != p[size_t(2 * a.width + 2)];
                     if (murs > 500) break;
                 }
                 photo("bloc_rendu_fenetres");
                 fonds = enclos(p, a.width, a.height);
             }),
             FIN, touche(XK_n)})
        gestes.push_back(e);
    const Execution r = run("", "", gestes);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(murs, 500) << "the wall was not rendered";
    // Each window is 9 x 13 of a wall 60 x 25: together about an eighth of the wall's face.
    EXPECT_GT(fonds, murs / 30) << "the ground through the windows";
}

namespace {

// Openings placed at the picked point of the wall's edge (kind 5), the doors of the first test.
class PickedPointOnScreen : public BlocksOnScreen {
protected:
    void SetUp() override
    {
        BlocksOnScreen::SetUp();
        std::ofstream ini(dir_ / "DEFAULT.INI");
        ini << "#  Fichier de type config      : Ne pas modifier cette Ligne\n\n"
               "# -- Bstate --\n   |BSTATE|73|1|\n\n"
               "# -- Istate --\n   |ISTATE|80|1|\n   |ISTATE|81|5|\n   |ISTATE|97|2|\n   |ISTATE|149|1|\n"
               "   |ISTATE|277|1|\n\n"
               "# -- Rstate --\n   |RSTATE|47|4|\n   |RSTATE|60|4|\n   |RSTATE|48|25|\n   |RSTATE|139|25|\n"
               "   |RSTATE|61|21|\n   |RSTATE|62|0|\n   |RSTATE|63|21|\n   |RSTATE|64|9|\n";
    }
};

}  // namespace

// A door clicked in the middle of the wall's edge, far from both corners, stands centred under
// the cursor: its jambs at -44.5 and -35.5 cross the wall, and nothing is placed at a corner.
TEST_F(PickedPointOnScreen, ADoorClickedMidEdgeStandsUnderTheCursor)
{
    const std::vector<P> jambages = {{-44.5, -8}, {-35.5, -8}};
    const std::vector<P> coins = {{-65.5, -8}, {-61, -8}, {-19, -8}, {-14.5, -8}};
    int vu_jambages = 0, vu_coins = 0;
    std::vector<Geste> g = segment();
    for (const Geste& e : std::vector<Geste>{frappe("!701"), frappe("-70,-10"), frappe("60,0"), touche(XK_Escape),
                                             frappe("!706"), clic(-40, -10, 1, false), touche(XK_Escape),
                                             regarde([&](Display* d, int, int) {
                                                 for (int i = 0; i < 30 && vu_jambages < 2; ++i) {
                                                     usleep(200000);
                                                     vu_jambages = allumes(d, jambages);
                                                 }
                                                 vu_coins = allumes(d, coins);
                                                 photo("bloc_point_pique");
                                             }),
                                             FIN, touche(XK_n)})
        g.push_back(e);
    const Execution r = run("", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 0) << "the view was not measured";
    EXPECT_EQ(vu_jambages, int(jambages.size())) << "the door's jambs under the cursor";
    EXPECT_EQ(vu_coins, 0) << "nothing across the wall near its corners";
}
