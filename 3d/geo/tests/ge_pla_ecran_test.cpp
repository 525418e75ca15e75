// The plane by three points under the X server: three clicks, the orientation accepted, the
// origin picked on a point element; then the four views, each window read back where the new
// plane's axes must be drawn (computed from the stored frame through the window's view) and
// where nothing must be.
#include "ge_repm.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ap_cmd.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "ba_vue.h"
#include "ba_zom.h"
#include "bd_pla.h"
#include "ge_pla.h"
#include "gr_fen.h"

namespace {

using namespace std::chrono_literals;
using getest::coords;
using P3 = std::array<double, 3>;

P3 sub(P3 a, P3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(P3 a, P3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
P3 unit(P3 a)
{
    const double n = std::sqrt(dot(a, a));
    return {a[0] / n, a[1] / n, a[2] / n};
}

// A pixel of a window, x to the right and y counted down.
struct Pixel {
    double x, y;
};

class PlaneOnScreen : public getest::CommandScreen {
protected:
    std::string limits() const override { return "MAXELT 1000\nMAXPLA 20\n"; }
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        // The window in pixels, the base origin in its middle.
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        select_fenetre(fen_);
        setscale(-a.width / 2.0, a.width / 2.0, -a.height / 2.0, a.height / 2.0);
        memozoom(fen_);
        // A plane of the base frame, shown in the window as the start-up shows it.
        maj_pla();
        int p = lit_max_pla(), e = 0;
        const double z[3] = {0, 0, 0};
        ASSERT_EQ(ecrit_plan(12110, &p, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, z, z, z,
                             z, z, "BASE", &e),
                  0);
        ASSERT_EQ(exec_plan(301, e), 0);
        maj_tab_pla();
        base_ = p;
        np[fen_] = p;
        tp[fen_] = 10;
        maj_matrice_fen(fen_);
        istate[IS_PLAN_ACTIF] = p;
        istate[IS_FENETRE_ACTIVE] = fen_;
        istate[IS_COUCHE] = 4;
        bstate[BS_TRACE_PLAN] = 1;    // the new plane becomes the current one
        bstate[BS_MODE_FEUILLE] = 0;   // the window layouts are on
        istate[IS_DISPOSITION_VUES] = 1;   // the layout of the four views: oblique, top and left views
        istate[IS_GENRE_GRILLE] = 0;     // no grid
        bstate[BS_AXES_ORIGINE_PLANS] = 0;    // no axes of the other planes: only the axes group is drawn
        bstate[BS_TRACE_CONTENU] = 1;    // the elements are drawn
        // Every window shows the piece, as after the start-up.
        for (int w = 1; w < NB_FENETRES_STATE; w++) bf[w] = ax[w] = 1, bd[w] = bd[fen_];
        redessine_c(fen_, 0);
        settle();
    }
    int base_ = 0;
    // The plane element written last.
    static int dernier_plan()
    {
        for (int e = dernier_elt(); e >= 4; --e)
            if (valid_elt(e) && l_type(e) >= 10 && l_type(e) <= 14) return e;
        return 0;
    }
    // The user point (x, y) of window w as a pixel of its X window. The system coordinates run
    // up from the bottom of the window's shell, whose bottom scroll bar lies under the drawing.
    Pixel pixel_w(int w, double x, double y)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(w)))), &a);
        select_fenetre(w);
        double sx = 0, sy = 0;
        usertosys(x, y, &sx, &sy);
        return {sx, a.height - sy};
    }
    // A point of the database seen in window w: its coordinates in the frame of the window's view.
    static std::array<double, 2> vue(int w, P3 p)
    {
        const double* m = ma[w];
        const P3 d = sub(p, {m[9], m[10], m[11]});
        return {dot(d, {m[0], m[1], m[2]}), dot(d, {m[3], m[4], m[5]})};
    }
    // Whether a pixel within r of (x, y) differs from the background.
    static bool trace_pres(const std::vector<unsigned long>& im, int largeur, int hauteur, unsigned long fond,
                           Pixel p, int r)
    {
        for (int j = int(p.y) - r; j <= int(p.y) + r; j++)
            for (int i = int(p.x) - r; i <= int(p.x) + r; i++)
                if (i >= 0 && j >= 0 && i < largeur && j < hauteur && im[size_t(j) * largeur + i] != fond) return true;
        return false;
    }
    static unsigned long fond(const std::vector<unsigned long>& im)
    {
        std::map<unsigned long, size_t> n;
        for (unsigned long v : im) n[v]++;
        return std::max_element(n.begin(), n.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    }
};

// 314 on the base plane: P1, P2, P3 clicked as free points, the orientation accepted, the origin
// picked on a point element. The record and the frame (first axis from P1 to P2, normal +Z,
// origin on the element), and the window now showing the new plane; then the four views, and in
// each the plane's X and Y axes drawn where its frame puts them and an empty square left empty.
TEST_F(PlaneOnScreen, ThreeClickedPointsThenTheFourViews)
{
    const P3 p1{-150, -100, 0}, p2{150, -50, 0}, p3{-100, 120, 0}, o{60, 40, 0};
    const int q = point(o[0], o[1], o[2]);
    const int plans = lit_max_pla();
    const int res = joue([] { return plan3points(314, 0); }, [&] {
        clique_u(12, p1[0], p1[1]);
        clique_u(13, p2[0], p2[1]);
        clique_u(571, p3[0], p3[1]);
        // The orientation question in its window: its first answer, "Accept the orientation".
        char titre[256] = "";
        litmess(1317, 0, titre);
        EXPECT_TRUE(question_posee(titre)) << "question 594";
        std::this_thread::sleep_for(100ms);
        vers(300, 200);
        tape("a");
        clique_u(243, o[0], o[1]);
    });
    EXPECT_EQ(res, 314);
    ASSERT_EQ(lit_max_pla(), plans + 1);
    const int e = dernier_plan();
    ASSERT_GT(e, 0);
    const int plan = l_plan(e);
    EXPECT_EQ(istate[IS_PLAN_ACTIF], plan);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, e);
    const auto h = getest::record(e);
    EXPECT_EQ(h.ent, (std::vector<int>{14110, 301, 4}));
    EXPECT_EQ(h.mod[0], 1);
    ASSERT_EQ(h.tri.size(), 4u);
    EXPECT_EQ(h.tri[0].p0, q);
    EXPECT_EQ(h.pnt[0], lire_pos_pla(base_));
    const auto f = coords(e);
    ASSERT_EQ(f.size(), 14u);
    // The points as the clicks gave them: within a pixel of the aimed ones, in the base plane.
    const P3 q1{h.tri[1].pt[0], h.tri[1].pt[1], h.tri[1].pt[2]}, q2{h.tri[2].pt[0], h.tri[2].pt[1], h.tri[2].pt[2]};
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(q1[k], p1[k], 1.0) << k;
        EXPECT_NEAR(q2[k], p2[k], 1.0) << k;
        EXPECT_NEAR(h.tri[3].pt[k], p3[k], 1.0) << k;
    }
    const P3 x = unit(sub(q2, q1)), y{-x[1], x[0], 0}, z{0, 0, 1};
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(f[k], x[k], 1e-7) << k;
        EXPECT_NEAR(f[3 + k], y[k], 1e-7) << k;
        EXPECT_NEAR(f[6 + k], z[k], 1e-7) << k;
        EXPECT_NEAR(f[9 + k], o[k], 1e-9) << k;
    }
    // The axes group follows the plane; the window of the clicks shows the new plane.
    for (int k = 1; k <= 4; k++) EXPECT_EQ(l_plan(e + k), plan) << k;
    EXPECT_EQ(np[fen_], plan);

    // The four views.
    ASSERT_EQ(quatre_vues(309, 0), 0);
    ASSERT_EQ(istate[IS_NB_FENETRES], 4);
    // The layout gives every window its plane and makes plane 1 current; only the current
    // plane shows its axes, so the user makes the new plane current again.
    EXPECT_EQ(istate[IS_PLAN_ACTIF], 1);
    istate[IS_PLAN_ACTIF] = plan;
    const P3 origine{f[9], f[10], f[11]};
    std::vector<int> vues;
    for (int k = 1; k <= 4; k++) {
        const int w = ordfen[k];
        SCOPED_TRACE("window " + std::to_string(w) + " plane " + std::to_string(np[w]));
        vues.push_back(np[w]);
        // Zoomed on the plane's origin, 4 units across.
        const auto c = vue(w, origine);
        select_fenetre(w);
        setscale(c[0] - 2, c[0] + 2, c[1] - 2, c[1] + 2);
        memozoom(w);
        redessine_c(w, 0);
        const auto im = grab(w);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(w), &a);
        ASSERT_EQ(im.size(), size_t(a.width) * a.height);
        const unsigned long bg = fond(im);
        const Pixel po = pixel_w(w, c[0], c[1]);
        // The axes are lines (type 5) through the origin, drawn across the window in a broken
        // line style: along each, most of the rectangles of 5 pixels laid over it every 10
        // pixels hold a drawn pixel.
        std::vector<std::pair<Pixel, Pixel>> droites;  // a point and a unit direction, in pixels
        int vus = 0;
        // The X and Y axes: the filter of the display leaves the Z axis of a plane undrawn.
        for (int i = 0; i < 2; i++) {
            const P3 bout{origine[0] + f[3 * i], origine[1] + f[3 * i + 1], origine[2] + f[3 * i + 2]};
            const auto b = vue(w, bout);
            const Pixel pb = pixel_w(w, b[0], b[1]);
            const double l = std::hypot(pb.x - po.x, pb.y - po.y);
            // An axis seen end on is a point: nothing to look for along it.
            if (l < 20) continue;
            vus++;
            const Pixel d{(pb.x - po.x) / l, (pb.y - po.y) / l};
            droites.push_back({po, d});
            int essais = 0, touches = 0;
            for (double t = -400; t <= 400; t += 10) {
                const Pixel s{po.x + t * d.x, po.y + t * d.y};
                if (std::fabs(t) < 15 || s.x < 3 || s.y < 3 || s.x > a.width - 4 || s.y > a.height - 4) continue;
                essais++;
                touches += trace_pres(im, a.width, a.height, bg, s, 2);
            }
            EXPECT_GT(essais, 20) << "axis " << i;
            EXPECT_GE(touches, essais * 8 / 10) << "axis " << i << ": " << touches << " of " << essais;
        }
        EXPECT_GE(vus, 1);
        // A square of 30 pixels where the axes are not: the farthest from their lines of eight
        // places a unit from the origin.
        Pixel vide{0, 0};
        double loin = -1;
        for (double ax : {-1.0, 0.0, 1.0})
            for (double ay : {-1.0, 0.0, 1.0}) {
                if (ax == 0 && ay == 0) continue;
                const Pixel cand = pixel_w(w, c[0] + ax, c[1] + ay);
                double dist = 1e9;
                for (const auto& [p, d] : droites)
                    dist = std::min(dist, std::fabs((cand.x - p.x) * d.y - (cand.y - p.y) * d.x));
                if (dist > loin) loin = dist, vide = cand;
            }
        ASSERT_GT(loin, 40);
        EXPECT_FALSE(trace_pres(im, a.width, a.height, bg, vide, 15)) << "empty square at " << vide.x << " " << vide.y;
    }
    // Plane 1 and three views.
    std::sort(vues.begin(), vues.end());
    EXPECT_EQ(std::unique(vues.begin(), vues.end()), vues.end());
    screenshot("plane_three_points_four_views");
}

}  // namespace
