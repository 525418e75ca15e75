// The view of a graphic window turned, moved and zoomed with the mouse on a private X server:
// XTest drags played by a second client while the rotation mode waits, the view matrix and the
// extent compared with what the drag must give, computed here from the pixels moved.
#include "gx_test.h"

#include "ba_cal.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "zvx11.h"

#include <X11/keysym.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Matrice = std::array<double, 9>;

// Row-major products and turns written out here, apart from the base maths.
Matrice produit(const Matrice& a, const Matrice& b)
{
    Matrice r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return r;
}
Matrice tour_x(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {1, 0, 0, 0, c, s, 0, -s, c};
}
Matrice tour_z(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}

class Rotation : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        // The tolerances as the start-up sets them.
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        g_ = open_fenetre(200, 800, 200, 600);
        ASSERT_GT(g_, 0);
        select_fenetre(g_);
        setscale(0, 600, 0, 400);
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = g_;
        tp[g_] = 0;
        bd[g_] = 0;
        cl[g_] = 5;
        cl[0] = 9;
        // A view that is not the identity, so that the order of the products shows.
        m0_ = produit(tour_z(0.3), tour_x(-0.2));
        for (int i = 0; i < 9; ++i)
            ma[g_][i] = m0_[i];
        grx_recup_taille_fenetre(get_nofen_systeme(g_), &largeur_, &hauteur_);
        settle();
        // The lowest row of the drawing area; a drag from there the window's height up ends
        // outside it, still held by the press.
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(g_), &a);
        bas_ = a.height - 2;
    }

    void TearDown() override
    {
        affecte_tolc(0, 0, 0, 0);
        Graphics::TearDown();
    }

    Matrice vue() const
    {
        Matrice m;
        for (int i = 0; i < 9; ++i)
            m[i] = ma[g_][i];
        return m;
    }
    struct Etendue {
        double xmin, xmax, ymin, ymax;
    };
    Etendue etendue() const { return {get_xut_min(g_), get_xut_max(g_), get_yut_min(g_), get_yut_max(g_)}; }

    void vers(int x, int y)
    {
        int rx, ry;
        Window e;
        XTranslateCoordinates(peer_, xwindow(g_), DefaultRootWindow(peer_), x, y, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
    }
    // A drag with one button from (x0, y0) to (x1, y1), pixels counted down, in n steps.
    void glisse(unsigned bouton, int x0, int y0, int x1, int y1, int n = 8)
    {
        vers(x0, y0);
        zvtest::fake_button(peer_, bouton, true);
        for (int i = 1; i <= n; ++i) {
            vers(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n);
            XSync(peer_, False);
        }
        zvtest::fake_button(peer_, bouton, false);
        // Keys go to the window under the pointer.
        vers(300, 200);
    }

    // Runs the rotation mode while a second thread plays the script; a watchdog ends it with
    // Escape when the script's events were lost.
    int joue(const std::function<void()>& script, ENTREE* e)
    {
        std::atomic<bool> fini{false};
        std::thread utilisateur([&] {
            script();
            XSync(peer_, False);
            for (int i = 0; i < 3000 && !fini; ++i)
                std::this_thread::sleep_for(10ms);
            if (!fini) {
                vers(300, 200);
                zvtest::fake_key(peer_, XK_Escape);
            }
        });
        _GRX_EVENEMENT ev{};
        const int r = rotation_dynamique(ev, e);
        fini = true;
        utilisateur.join();
        return r;
    }

    static void proche(const Matrice& a, const Matrice& b)
    {
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(a[i], b[i], 1e-9) << "entry " << i;
    }

    int g_ = -1, largeur_ = 0, hauteur_ = 0, bas_ = 0;
    Matrice m0_{};
};

// A full-height drag is half a turn; the layer counts y up, so a drag upwards is a positive turn.
TEST_F(Rotation, DragsTurnTheViewByTheirLength)
{
    struct Cas {
        const char* nom;
        int vue;  // view type
        int x0, y0, x1, y1;
    } cas[] = {
        {"up the whole height", 0, 300, bas_, 300, bas_ - hauteur_},
        {"down a quarter", 0, 300, 100, 300, 100 + hauteur_ / 4},
        {"right a third of the height", 0, 100, 200, 100 + hauteur_ / 3, 200},
        {"up in an inverted view", 11, 300, 300, 300, 100},
        {"left in an inverted view", 11, 500, 200, 300, 200},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (int i = 0; i < 9; ++i)
            ma[g_][i] = m0_[i];
        tp[g_] = c.vue;
        ENTREE e{};
        const int r = joue([&] { glisse(1, c.x0, c.y0, c.x1, c.y1), zvtest::fake_key(peer_, XK_Return); }, &e);
        EXPECT_EQ(r, 0);
        const bool horizontal = std::abs(c.y1 - c.y0) < std::abs(c.x1 - c.x0);
        Matrice attendue;
        if (horizontal) {
            const Matrice t = tour_z(-double(c.x1 - c.x0) / hauteur_ * M_PI);
            attendue = c.vue == 11 ? produit(t, m0_) : produit(m0_, t);
        } else {
            const Matrice t = tour_x(double(c.y0 - c.y1) / hauteur_ * M_PI);
            attendue = c.vue == 11 ? produit(m0_, t) : produit(t, m0_);
        }
        proche(vue(), attendue);
        EXPECT_EQ(cl[g_], 5);
    }
    // The whole height: the second and third axes turned round.
    for (int i = 0; i < 9; ++i)
        ma[g_][i] = 0;
    ma[g_][0] = ma[g_][4] = ma[g_][8] = 1;
    tp[g_] = 0;
    ENTREE e{};
    joue([&] { glisse(1, 300, bas_, 300, bas_ - hauteur_), zvtest::fake_key(peer_, XK_Return); }, &e);
    proche(vue(), {1, 0, 0, 0, -1, 0, 0, 0, -1});
}

TEST_F(Rotation, MiddleDragPansAndRightDragZooms)
{
    rstate[RS_ALTITUDE] = 0;
    const Etendue avant = etendue();
    const double xr = avant.xmax - avant.xmin, yr = avant.ymax - avant.ymin;
    double m[12];
    memcpy(m, ma[g_], sizeof m);
    ENTREE e{};
    joue([&] { glisse(2, 300, 200, 360, 160), zvtest::fake_key(peer_, XK_Return); }, &e);
    Etendue apres = etendue();
    EXPECT_NEAR(apres.xmax - apres.xmin, xr, 1e-9);
    EXPECT_NEAR(apres.ymax - apres.ymin, yr, 1e-9);
    // Dragged right by 60 and up by 40 pixels: the centre goes the other way. The window is
    // re-centred: the user origin at its centre, the view's point there moved to what it shows.
    EXPECT_NEAR(apres.xmin + apres.xmax, 0, 1e-6);
    EXPECT_NEAR(apres.ymin + apres.ymax, 0, 1e-6);
    const double c[3] = {(avant.xmin + avant.xmax) / 2 - 60.0 * xr / largeur_,
                         (avant.ymin + avant.ymax) / 2 - 40.0 * yr / hauteur_, 0};
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(ma[g_][9 + j], m[9 + j] + c[0] * m[j] + c[1] * m[3 + j] + c[2] * m[6 + j], 1e-6) << j;

    // Each motion to the right widens the extent by 5%, about the same centre; to the left narrows it.
    struct Cas {
        int dx;
        double facteur;
    } cas[] = {{+80, 1.05}, {-80, 0.95}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.dx);
        const Etendue a = etendue();
        joue([&] { glisse(3, 300, 200, 300 + c.dx, 200), zvtest::fake_key(peer_, XK_Return); }, &e);
        const Etendue b = etendue();
        const double k = std::log((b.xmax - b.xmin) / (a.xmax - a.xmin)) / std::log(c.facteur);
        // One step per motion of the drag, none for the release where the last motion ended.
        EXPECT_GE(k, 0.999);
        EXPECT_LE(k, 8.001);
        EXPECT_NEAR(k, std::round(k), 1e-6) << "not a whole number of steps";
        EXPECT_NEAR((b.ymax - b.ymin) / (a.ymax - a.ymin), (b.xmax - b.xmin) / (a.xmax - a.xmin), 1e-9);
        EXPECT_NEAR(b.xmin + b.xmax, a.xmin + a.xmax, 1e-6);
        EXPECT_NEAR(b.ymin + b.ymax, a.ymin + a.ymax, 1e-6);
    }
}

TEST_F(Rotation, EscapeGoesBackToTheViewFromBeforeTheFirstDrag)
{
    const Etendue avant = etendue();
    ENTREE e{};
    const int r = joue(
        [&] {
            glisse(1, 300, 300, 300, 100);
            glisse(1, 100, 200, 400, 200);
            glisse(2, 300, 200, 350, 250);
            zvtest::fake_key(peer_, XK_Escape);
        },
        &e);
    EXPECT_EQ(r, 0);
    proche(vue(), m0_);
    const Etendue apres = etendue();
    EXPECT_NEAR(apres.xmin, avant.xmin, 1e-9);
    EXPECT_NEAR(apres.xmax, avant.xmax, 1e-9);
    EXPECT_NEAR(apres.ymin, avant.ymin, 1e-9);
    EXPECT_NEAR(apres.ymax, avant.ymax, 1e-9);
    EXPECT_EQ(cl[g_], 5);
}

TEST_F(Rotation, AClickInAWindowThatDoesNotTurnEndsWithoutAFunction)
{
    tp[g_] = 12;
    ENTREE e{};
    e.no_fo = -7;
    const int r = joue([&] { vers(300, 200), zvtest::fake_button(peer_, 1, true), zvtest::fake_button(peer_, 1, false); }, &e);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(e.no_fo, -7);
    proche(vue(), m0_);
    EXPECT_EQ(cl[g_], 5);
}

TEST_F(Rotation, AFunctionChosenInAnotherWindowEndsTheRequestWithIt)
{
    const int nobou = bouton_fonction(4242);
    Widget w = grx_recup_objet_bout(nobou);
    ASSERT_NE(w, nullptr);
    int rx, ry;
    Window fils;
    XTranslateCoordinates(peer_, XtWindow(w), DefaultRootWindow(peer_), 20, 10, &rx, &ry, &fils);
    ENTREE e{};
    const int r = joue([&] {
        glisse(1, 300, 300, 300, 250);
        zvtest::fake_motion(peer_, rx, ry);
        zvtest::fake_button(peer_, 1, true);
        zvtest::fake_button(peer_, 1, false);
    }, &e);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(e.no_fo, 4242);
    EXPECT_EQ(cl[g_], 5);
}

// The release of the click that started the mode, or a key, comes with no press of this drag:
// no display switch is touched.
TEST_F(Rotation, EventsWithoutAPressLeaveTheDisplaySwitches)
{
    struct Cas {
        const char* nom;
        std::function<void()> script;
    };
    std::vector<Cas> cas = {
        {"release then Return", [&] { vers(300, 200), zvtest::fake_button(peer_, 1, false), zvtest::fake_key(peer_, XK_Return); }},
        {"a key then Escape", [&] { vers(300, 200), zvtest::fake_key(peer_, XK_a), zvtest::fake_key(peer_, XK_Escape); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<int32_t> avant(cl, cl + NB_FEN_UTIL);
        ENTREE e{};
        joue(c.script, &e);
        EXPECT_EQ(std::vector<int32_t>(cl, cl + NB_FEN_UTIL), avant);
        proche(vue(), m0_);
    }
}

}  // namespace
