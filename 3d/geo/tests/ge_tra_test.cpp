// Element drawing read back from the X server: an element reaches exactly the windows that show
// it; the window redraw pushes its image at the end of each 0.1 s slice, stops after one slice
// in quick mode and on Escape or mouse button 2; the pixel vertices saturate at 16 bits; the kept
// pass of a window is sent again while nothing changed and drawn anew after each kind of change,
// with the same pixels as a pass drawn element by element.
#include "ge_scene.h"

#include "ba_dra.h"
#include "ba_trc.h"
#include "bd_cpy.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_fon.h"
#include "gr_gfx.h"
#include "x11_des.h"

#include <X11/keysym.h>

#include <array>
#include <climits>
#include <chrono>
#include <functional>
#include <random>
#include <tuple>
#include <vector>

namespace {

class Drawing : public getest::Scene {};

// Window 0 draws in every window that is not independent; a named independent window is drawn
// too; a window that shows another database gets nothing.
TEST_F(Drawing, AnElementReachesExactlyTheWindowsThatShowIt)
{
    const int b = fenetre(720, 1000, 100, 400), c = fenetre(100, 400, 520, 800), d = fenetre(720, 1000, 520, 800);
    ASSERT_GT(d, 0);
    bd[c] = bd[fen_] + 1;
    indfen[d] = 1;
    const int s = segment(20, 20, 250, 200);
    settle();
    const int vides[4] = {allumes(fen_), allumes(b), allumes(c), allumes(d)};
    const int fens[4] = {fen_, b, c, d};
    pleltgeo_c(0, s, 0, 0);
    settle();
    const bool attendu0[4] = {true, true, false, false};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(allumes(fens[k]) > vides[k], attendu0[k]) << "window " << fens[k];
    pleltgeo_c(d, s, 0, 0);
    settle();
    EXPECT_GT(allumes(d), vides[3]) << "the named independent window";
    EXPECT_EQ(allumes(c), vides[2]);
    screenshot("element_in_its_windows");
    // No element: nothing drawn anywhere.
    const auto avant = grab(fen_);
    pleltgeo_c(0, MAXELT_gen, 0, 0);
    pleltgeo_c(0, -1, 0, 0);
    settle();
    EXPECT_EQ(grab(fen_), avant);
}

// Loose geometry (a polygon, a hatching, a polyhedron) reaches the window named and every window
// that is not independent; in single-window mode the named one alone; a negative window nothing. The polygon's pixels follow its sides.
TEST_F(Drawing, LooseGeometryReachesTheWindowsDrawnWithTheNamedOne)
{
    const int b = fenetre(720, 1000, 100, 400), d = fenetre(720, 1000, 520, 800);
    ASSERT_GT(d, 0);
    indfen[d] = 1;
    double poly[9] = {20, 20, 0, 250, 20, 0, 250, 200, 0};
    double hachure[6] = {30, 150, 0, 200, 150, 0};  // one line
    double sommets[9] = {40, 60, 0, 220, 60, 0, 220, 180, 0};
    int32_t aretes[4] = {0, 1, 1, 2};
    struct Cas {
        const char* nom;
        std::function<int(int)> trace;
    } cas[] = {
        {"polygon", [&](int w) { return plpolygone(3, w, 0, poly); }},
        {"hatching", [&](int w) { return plhachure(1, w, 0, hachure); }},
        {"polyhedron", [&](int w) { return plpolyedre(w, 0, aretes, sommets, 2); }},
    };
    const int fens[3] = {fen_, b, d};
    auto efface_fenetre = [](int w) {
        select_fenetre(w);
        sysclearall();
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const auto& [mode, nommee, attendu] :
             std::vector<std::tuple<int, int, std::array<bool, 3>>>{{0, fen_, {true, true, false}},
                                                                    {1, b, {false, true, false}},
                                                                    {0, d, {true, true, true}},
                                                                    {0, -1, {false, false, false}}}) {
            for (int w : fens)
                efface_fenetre(w);
            settle();
            int vides[3];
            for (int k = 0; k < 3; k++)
                vides[k] = allumes(fens[k]);
            istate[IS_MODE_FENETRE_UNIQUE] = mode;
            EXPECT_EQ(c.trace(nommee), 0);
            istate[IS_MODE_FENETRE_UNIQUE] = 0;
            settle();
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(allumes(fens[k]) > vides[k], attendu[k]) << "named " << nommee << ", window " << fens[k];
        }
    }
    // The polygon's first side: lit pixels lie on row 20 from x 20 to 250, none beyond 12 pixels.
    efface_fenetre(fen_);
    settle();
    const auto avant = grab(fen_);
    plpolygone(2, fen_, 0, poly);
    settle();
    const auto apres = grab(fen_);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, xwindow(fen_), &a);
    int lus = 0, hors = 0;
    for (size_t k = 0; k < apres.size(); k++) {
        if (apres[k] == avant[k])
            continue;
        const int y = int(k / size_t(a.width)), x = int(k % size_t(a.width));
        lus++;
        hors += std::abs(a.height - 1 - y - 20) > 12 || x < 8 || x > 262;
    }
    EXPECT_GT(lus, 200);
    EXPECT_EQ(hors, 0);
}

// The element lies in the window's plane: drawn from its own points, every pixel it lights on
// the band of rows around its height.
TEST_F(Drawing, ASegmentIsDrawnAlongItsPath)
{
    const int s = segment(50, 100, 350, 100, 4);
    settle();
    const auto avant = grab(fen_);
    pleltgeo_c(fen_, s, 0, 0);
    settle();
    const auto apres = grab(fen_);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, xwindow(fen_), &a);
    int allumes = 0, hors = 0;
    for (size_t k = 0; k < apres.size(); k++) {
        if (apres[k] == avant[k])
            continue;
        const int y = int(k / size_t(a.width)), x = int(k % size_t(a.width));
        allumes++;
        hors += std::abs(a.height - 1 - y - 100) > 12 || x < 40 || x > 370;
    }
    EXPECT_GT(allumes, 250);
    EXPECT_EQ(hors, 0);
}

// Attributes: the style's hundreds are the thickness only while thickness is shown; a profile
// element takes the profile colour, or 3 from 7 up; an element under manipulation colour 5.
TEST_F(Drawing, AttributesOfTheElement)
{
    const int s = segment(0, 0, 10, 0, 4);
    e_trait(204, s);
    bstate[BS_COULEURS_PROPRES] = 1;
    bstate[BS_EPAISSEUR_STYLE] = 1;
    istate[IS_MODE_TRACE] = 0;
    init_attribut_tracer_elt(-1, s);
    EXPECT_EQ(istate[IS_ATTR_COULEUR], istate[IS_COULEUR]) << "work items reset after use";
    // The drawing colour as the device got it.
    EXPECT_EQ(lecattribut_tracer_couleur() >= 0, true);
    bstate[BS_EPAISSEUR_STYLE] = 0;
    init_attribut_tracer_elt(-1, s);
    ASSERT_EQ(e_prof(s, MAXELT_gen, MAXELT_gen), 1);
    istate[IS_STYLE_TRACE] = 6;
    init_attribut_tracer_elt(-1, s);
    const int c6 = lecattribut_tracer_couleur();
    istate[IS_STYLE_TRACE] = 9;
    init_attribut_tracer_elt(-1, s);
    const int c3 = lecattribut_tracer_couleur();
    istate[IS_STYLE_TRACE] = 3;
    init_attribut_tracer_elt(-1, s);
    EXPECT_EQ(lecattribut_tracer_couleur(), c3);
    EXPECT_NE(c6, c3);
}

// A long redraw of many elements into the window's off-screen copy: quick mode stops at the end
// of the first slice, with that slice's image on the screen; a full redraw draws every element;
// an Escape or a press of button 2 waiting in the queue stops it at the first slice too.
class Redraw : public getest::Scene {
protected:
    int maxelt() const override { return 8000; }
    void SetUp() override
    {
        Scene::SetUp();
        if (HasFatalFailure())
            return;
        // Small circles bottom-up in element order, each drawn directly with many chords.
        put_rap_dist_larg(0.0001);
        for (int i = 0; i < N; i++) {
            const double y = 12 + 376.0 * i / N;
            element(6, {310, y, 0, 310, y, 0, 300, y, 0});
        }
        cadre_exact_fenetre(fen_, cadre_);
        Window e;
        int rx, ry;
        XTranslateCoordinates(peer_, xwindow(fen_), DefaultRootWindow(peer_), 300, 200, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
        settle();
    }
    // Redraws into the off-screen copy without the final push; the time it took.
    double redessine(int vitesse, bool pousse = false)
    {
        const int sys = get_nofen_systeme(fen_);
        select_fenetre(fen_);
        grx_alloue_image(sys);
        grx_enable_backingstore(sys, 1);
        const auto t0 = std::chrono::steady_clock::now();
        plgeo_matcalculee_c(0, fen_, vitesse, 1, cadre_, -1);
        const double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The copy's last slice reaches the screen only if it is pushed before the copy goes.
        if (pousse)
            grx_trace_image(1);
        grx_enable_backingstore(sys, 0);
        // The modeller's own requests reach the server before the second client looks.
        XSync(x11_disp, False);
        XSync(peer_, False);
        return d;
    }
    // Paints the screen's window with its background, so that only what a redraw pushes
    // afterwards shows there.
    void efface()
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        const auto im = grab(fen_);
        GC gc = XCreateGC(peer_, xwindow(fen_), 0, nullptr);
        XSetForeground(peer_, gc, im[size_t(a.height / 2) * a.width + 3]);
        XFillRectangle(peer_, xwindow(fen_), gc, 0, 0, unsigned(a.width), unsigned(a.height));
        XFreeGC(peer_, gc);
        XSync(peer_, False);
    }
    // Rows of the screen's window that carry drawing.
    int rangees()
    {
        const auto im = grab(fen_);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        const unsigned long fond = im[size_t(a.height / 2) * a.width + 3];
        int n = 0;
        for (int y = 0; y < a.height; y++) {
            bool trace = false;
            for (int x = 0; x < a.width && !trace; x++)
                trace = im[size_t(y) * a.width + size_t(x)] != fond;
            n += trace;
        }
        return n;
    }
    static constexpr int N = 6000;
    double cadre_[4];
};

TEST_F(Redraw, QuickModeStopsAfterOneSlice)
{
    const double rapide = redessine(2);
    const int vues = rangees();
    EXPECT_LT(rapide, 0.1 + 0.25) << "one slice and one element";
    EXPECT_GT(vues, 0) << "the slice's image was pushed";
    EXPECT_LT(vues, 380) << "stopped before the last rows";
    // The full redraw takes longer and every element is in the copy: pushed at the end, every
    // row shows.
    const double complet = redessine(1, true);
    EXPECT_GT(complet, rapide);
    EXPECT_GT(rangees(), 380);
}

TEST_F(Redraw, EscapeOrButtonTwoStopsIt)
{
    const double complet = redessine(1);
    ASSERT_GT(complet, 0.3) << "the redraw must span several slices for this test";
    struct Case {
        const char* nom;
        bool bouton;
    } cases[] = {{"Escape", false}, {"button 2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        // The slices the full redraw pushed stay on the screen otherwise.
        efface();
        if (c.bouton)
            zvtest::fake_button(peer_, 2, true);
        else
            touche(XK_Escape);
        XSync(peer_, False);
        XSync(x11_disp, False);
        const double d = redessine(1);
        if (c.bouton)
            zvtest::fake_button(peer_, 2, false);
        EXPECT_LT(d, complet / 2) << "stopped at the first slice";
        EXPECT_LT(rangees(), 380);
        XSync(x11_disp, False);
        XEvent e;
        while (XCheckMaskEvent(x11_disp, ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask, &e)) {
        }
    }
}

// Pixel vertices of a cached polyline far outside the window saturate at the 16-bit limits
// instead of wrapping round into the window.
TEST_F(Drawing, PixelVerticesSaturate)
{
    const int s = element(6, {40100, 100, 0, 40100, 100, 0, 40000, 100, 0});
    ASSERT_EQ(ouvre_bdd_dra(), 0);
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;  // the chord tolerance of sampled circles
    traite_bdd_dra(s, s);
    int n = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pix = nullptr;
    ASSERT_TRUE(lit_dra(s, &n, &nbp, &pts, &pix)) << "the circle has its cached polyline";
    double cadre[4];
    cadre_exact_fenetre(fen_, cadre);
    ASSERT_EQ(charge_direct(0, 0, 0, cadre, s, fen_), 1);
    EXPECT_EQ(lit_bit_dra(s), 1);
    for (int k = 0; k < nbp[0]; k++)
        EXPECT_EQ(pix[k].x, 32767) << k;
    // And to the other side.
    const int g = element(6, {-40100, 100, 0, -40100, 100, 0, -40000, 100, 0});
    traite_bdd_dra(g, g);
    ASSERT_TRUE(lit_dra(g, &n, &nbp, &pts, &pix));
    ASSERT_EQ(charge_direct(0, 0, 0, cadre, g, fen_), 1);
    for (int k = 0; k < nbp[0]; k++)
        EXPECT_EQ(pix[k].x, -32768) << k;
    ferme_bdd_dra();
}


// A window's redraw through the program's path with its kept pass: a few segments, one of them
// on layer 7, and a circle with its cached polylines.
class KeptPass : public getest::Scene {
protected:
    void SetUp() override
    {
        Scene::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ouvre_bdd_dra(), 0);
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.5;  // the chord tolerance of sampled circles
        bstate[BS_TRACE_CONTENU] = 1;     // the contents in a full redraw
        bstate[BS_AXES_VISIBLES] = bstate[BS_AXES_ORIGINE_PLANS] = bstate[BS_POLES] = 0;
        istate[IS_GENRE_GRILLE] = 0;
        s1_ = segment(20, 20, 250, 200);
        s2_ = segment(300, 50, 500, 350, 4);
        s3_ = segment(40, 300, 200, 320, 5);
        e_couche(7, s3_);
        c_ = element(6, {400, 200, 0, 400, 200, 0, 350, 200, 0}, 2);
        traite_bdd_dra(0, dernier_elt());
        settle();
    }
    void TearDown() override
    {
        ferme_bdd_dra();
        Scene::TearDown();
    }
    std::vector<unsigned long> redessine()
    {
        redessine_c(fen_, 1);
        XSync(x11_disp, False);
        XSync(peer_, False);
        return grab(fen_);
    }
    // A redraw that cannot use the kept pass nor anything taken from an element: every element
    // drawn again one by one.
    std::vector<unsigned long> sans_garde()
    {
        change_dessin_elts();
        change_elts();
        return redessine();
    }
    // Every element's record said changed, as after a load or a compaction.
    std::vector<unsigned long> apres_changement()
    {
        change_elts();
        return redessine();
    }
    int s1_ = 0, s2_ = 0, s3_ = 0, c_ = 0;
};

// After each kind of change the next redraw draws the elements anew: its pixels are those of a
// redraw element by element, they differ from before the change when the change shows, and the
// kept pass holds the segments now drawn. With nothing changed, the kept pass is sent again with
// the same pixels.
TEST_F(KeptPass, EachKindOfChangeIsDrawnAnew)
{
    double* fca = nullptr;
    int32_t nb = 0;
    struct Cas {
        const char* nom;
        std::function<void()> change;
        bool se_voit;
        long segments;  // segments added to the kept pass; LONG_MIN when the view decides
    } cas[] = {
        {"an element added", [&] { segment(100, 380, 500, 380); }, true, 1},
        {"an element moved", [&] { const double p[6] = {20, 60, 0, 250, 240, 0}; e_tabfca(3, 2, p, s1_); }, true, 0},
        {"a colour changed", [&] { e_color(6, s2_); }, true, 0},
        {"an element deleted", [&] { sup_bdd_elt(s2_); }, true, -1},
        {"its deletion undone", [&] { recup_bdd_elt(s2_); }, true, 1},
        {"a layer hidden in the window", [&] { cv[fen_][7] = '0'; }, true, -1},
        {"the layer shown again", [&] { cv[fen_][7] = '1'; }, true, 1},
        {"a circle moved in place and refreshed",
         [&] {
             ASSERT_TRUE(l_adrfca(3, &nb, &fca, c_) && fca);
             for (int k = 0; k < 3; k++)
                 fca[3 * k] += 60;
             traitebdddra(c_);
         },
         true, 0},
        {"the elements shown in the current colour", [&] { bstate[BS_COULEURS_PROPRES] = 0; istate[IS_COULEUR] = 7; }, true, 0},
        {"a zoom", [&] { setscale(0, 300, 0, 200); }, true, LONG_MIN},
        {"a pan", [&] { setscale(100, 400, 50, 250); }, true, LONG_MIN},
    };
    redessine();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto avant = redessine();
        const long gardes = segments_passe_gardee(fen_);
        ASSERT_GT(gardes, 0) << "a whole pass is kept";
        EXPECT_EQ(redessine(), avant) << "the kept pass sent again";
        EXPECT_EQ(sans_garde(), avant) << "the same pixels as element by element";
        select_fenetre(fen_);
        c.change();
        const auto apres = redessine();
        EXPECT_EQ(apres != avant, c.se_voit);
        if (c.segments != LONG_MIN) {
            EXPECT_EQ(segments_passe_gardee(fen_), gardes + c.segments);
        }
        EXPECT_EQ(sans_garde(), apres) << "the same pixels as element by element";
    }
    screenshot("kept_pass_after_changes");
}

// The kept pass is what is sent while nothing says the elements changed: a point written in place
// without a refresh shows only once the elements are said to have changed.
TEST_F(KeptPass, AWriteInPlaceShowsOnceTheElementsAreSaidToHaveChanged)
{
    // The second redraw starts from the drawing attributes the first left, as the next ones do.
    redessine();
    const auto avant = redessine();
    ASSERT_GT(segments_passe_gardee(fen_), 0);
    double* fca = nullptr;
    int32_t nb = 0;
    ASSERT_TRUE(l_adrfca(3, &nb, &fca, s1_) && fca);
    fca[4] += 150;
    EXPECT_EQ(redessine(), avant);
    const auto apres = apres_changement();
    EXPECT_NE(apres, avant);
    EXPECT_EQ(redessine(), apres);
    EXPECT_EQ(sans_garde(), apres);
}

// The search rectangles of every element in the window, with their flag, as the search reads them.
std::vector<std::array<int, 5>> rectangles(int fen)
{
    boites_a_jour_dra(fen);
    std::vector<std::array<int, 5>> v;
    const enr_fic_dra* t = addra_gen[indpiece_bdd];
    for (int e = 0; t && e <= dernier_elt(); e++) {
        const enr_fic_dra* s = t + e;
        const enr_fic_rec* r = s ? s->rec : nullptr;
        if (!r || fen >= r->nbfen)
            continue;
        for (int k = 0; k < r->nb; k++) {
            const uint16_t* q = r->cad[k] + 4 * fen;
            v.push_back({e * 1000 + k, q[0], q[1], q[2], q[3]});
        }
        v.push_back({e * 1000 + 999, r->vis[fen], 0, 0, 0});
    }
    return v;
}

// A piece of many segments of all colours and line styles, some across the edges of the window,
// redrawn after a change, a zoom and a pan: each redraw leaves the pixels and the search
// rectangles of a redraw from scratch (every element said changed), and so does the redraw sent
// again after it.
TEST_F(KeptPass, ARedrawAfterAChangeAZoomOrAPanIsARedrawFromScratch)
{
    std::mt19937 hasard(7);
    std::uniform_real_distribution<double> x(-100, 1100), y(-100, 500);
    std::vector<int> segs;
    for (int i = 0; i < 400; i++) {
        const double x0 = x(hasard), y0 = y(hasard);
        const double x1 = i % 3 ? x0 + (x(hasard) - 500) / 10 : x(hasard), y1 = i % 3 ? y0 + (y(hasard) - 200) / 10 : y(hasard);
        segs.push_back(segment(x0, y0, x1, y1, 1 + i % 7));
        if (i % 5 == 0)
            e_trait(1 + i % 4, segs.back());
    }
    const int c = element(6, {600, 100, 0, 600, 100, 0, 650, 100, 0}, 4);
    traite_bdd_dra(0, dernier_elt());
    setscale(0, 1000, 0, 400);
    const auto bouge = [&](int e, double dx, double dy) {
        double* fca = nullptr;
        int32_t nb = 0;
        ASSERT_TRUE(l_adrfca(3, &nb, &fca, e) && fca);
        double p[6] = {fca[0] + dx, fca[1] + dy, 0, fca[3], fca[4], 0};
        e_tabfca(3, 2, p, e);
        traitebdddra(e);
    };
    struct Cas {
        const char* nom;
        std::function<void()> change;
    } cas[] = {
        {"a segment moved", [&] { bouge(segs[10], 40, 25); }},
        {"a segment moved out of the window", [&] { bouge(segs[11], 3000, 0); }},
        {"a colour changed", [&] { e_color(6, segs[20]); }},
        {"a zoom in", [&] { setscale(200, 700, 100, 300); }},
        {"a segment moved in the zoom", [&] { bouge(segs[30], -20, 10); }},
        {"a pan", [&] { setscale(50, 550, 150, 350); }},
        {"a segment deleted", [&] { sup_bdd_elt(segs[40]); }},
        {"a segment added", [&] { segment(60, 160, 500, 330, 2); }},
        {"the circle moved", [&] { bouge(c, 30, 30); }},
        {"a zoom out", [&] { setscale(-500, 1500, -300, 700); }},
        {"back to the start", [&] { setscale(0, 1000, 0, 400); }},
        {"the elements in the current colour", [&] { bstate[BS_COULEURS_PROPRES] = 0; istate[IS_COULEUR] = 5; }},
    };
    redessine();
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        select_fenetre(fen_);
        k.change();
        const auto apres = redessine();
        const auto boites = rectangles(fen_);
        EXPECT_GT(allumes(fen_), 0);
        EXPECT_EQ(redessine(), apres) << "sent again";
        EXPECT_EQ(sans_garde(), apres) << "the pixels of a redraw from scratch";
        EXPECT_EQ(rectangles(fen_), boites) << "the rectangles of a redraw from scratch";
    }
    screenshot("redraw_after_change_zoom_pan");
}

// After a change that may have touched every record (nothing said which), the redraw draws
// what the records hold: the pixels and the search rectangles of a redraw from scratch, whether
// no record changed, some were written in place, or the numbers moved along the table.
TEST_F(KeptPass, AfterAChangeOfUnknownRecordsWhatTheyHoldIsDrawn)
{
    std::mt19937 hasard(11);
    std::uniform_real_distribution<double> x(-50, 1050), y(-50, 450);
    std::vector<int> segs;
    for (int i = 0; i < 300; i++) {
        const double x0 = x(hasard), y0 = y(hasard);
        segs.push_back(segment(x0, y0, x0 + (x(hasard) - 500) / 8, y0 + (y(hasard) - 200) / 8, 1 + i % 7));
    }
    const int arc = element(3, {640, 300, 0, 600, 340, 0, 600, 300, 0}, 5);
    const int point = element(1, {700, 120, 0}, 6);
    traite_bdd_dra(0, dernier_elt());
    setscale(0, 1000, 0, 400);
    const auto en_place = [](int e, double dx, double dy) {
        double* fca = nullptr;
        int32_t nb = 0;
        ASSERT_TRUE(l_adrfca(3, &nb, &fca, e) && fca && nb >= 1);
        fca[0] += dx;
        fca[1] += dy;
    };
    struct Cas {
        const char* nom;
        std::function<void()> change;
        bool se_voit;
    } cas[] = {
        {"no record written", [] {}, false},
        {"segments written in place", [&] { for (int i = 0; i < 300; i += 37) en_place(segs[size_t(i)], 15, -10); }, true},
        {"the arc and the point written in place", [&] { en_place(arc, 0, 20); en_place(point, 30, 0); }, true},
        // The same segments under other numbers.
        {"an element moved along the table", [&] { ASSERT_EQ(deplace_elt(segs[5], segs[200]), 1); }, false},
        {"segments deleted and the table compacted",
         [&] {
             for (int i = 0; i < 300; i += 29) sup_bdd_elt(segs[size_t(i)]);
             ASSERT_EQ(compact_elt(), 1);
         },
         true},
        {"no record written again", [] {}, false},
    };
    redessine();
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        const auto avant = redessine();
        select_fenetre(fen_);
        k.change();
        const auto apres = apres_changement();
        const auto boites = rectangles(fen_);
        EXPECT_EQ(apres != avant, k.se_voit);
        EXPECT_EQ(redessine(), apres) << "sent again";
        EXPECT_EQ(sans_garde(), apres) << "the pixels of a redraw from scratch";
        EXPECT_EQ(rectangles(fen_), boites) << "the rectangles of a redraw from scratch";
    }
}

// A pass drawn on the plotter, or for one colour, or stopped, is not what the screen's next
// redraw sends: the pixels stay those of a redraw element by element.
TEST_F(KeptPass, APassForOneColourIsNotSentForAll)
{
    const auto tout = sans_garde();
    double cadre[4];
    cadre_exact_fenetre(fen_, cadre);
    select_fenetre(fen_);
    sysclearall();
    plgeo_matcalculee_c(0, fen_, 1, 1, cadre, 4);
    plgeo_matcalculee_c(0, fen_, 1, 1, cadre, 4);
    EXPECT_EQ(segments_passe_gardee(fen_), 1) << "the one segment of colour 4";
    EXPECT_EQ(redessine(), tout);
    EXPECT_GT(segments_passe_gardee(fen_), 1);
}

}  // namespace
