// The view-window commands on a real X server: the scale of a picked view window set through its
// panel, two view windows aligned on points caught on their elements, and the picks they refuse.
#include "gd_feuille_test.h"

#include "gd_vues.h"

#include "ba_zom.h"
#include "io_pan.h"
#include "x11_itm.h"

#include <chrono>
#include <thread>

namespace {

class ViewCommands : public gdtest::DeuxVues {
protected:
    // The middle of a view window, clicked.
    void clique_milieu(int w)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(w), &a);
        clique_dans(w, a.width / 2, a.height / 2);
    }
    // A click on the screen pixel of user point (x, y) of window w.
    void clique_point(int w, double x, double y)
    {
        const auto p = pixel_dans(w, x, y);
        clique_dans(w, p[0], p[1]);
    }
};

// The scale panel validated with a numerator twice the one proposed: the window's extent halves
// about its centre, and the command asks again.
TEST_F(ViewCommands, ScaleValidatedInItsPanelSetsTheWindowsExtent)
{
    ASSERT_TRUE(montre_panels(32));
    int panel = -1;
    for (int i = 0; i < Nb_pan; i++)
        if (reference_panel(i) == 32)
            panel = i;
    ASSERT_GE(panel, 0);
    int ok[4] = {}, n = 4;
    recup_boutons_item(panel, 1, &n, ok);
    ASSERT_GT(n, 0) << "the panel's OK";
    const int w = w_[1];
    // A scale of 1 / 2 to start from.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    ASSERT_EQ(echelle2minmax(w, 0.5, &x1, &x2, &y1, &y2), 0);
    select_fenetre(w);
    setscale(x1, x2, y1, y2);
    memozoom(w);
    const double l0 = get_xut_max(w) - get_xut_min(w), h0 = get_yut_max(w) - get_yut_min(w);
    const double cx = (get_xut_max(w) + get_xut_min(w)) / 2, cy = (get_yut_max(w) + get_yut_min(w)) / 2;
    int propose[2] = {};
    const int r = joue([&] { return appel_gdao(25160, 0); },
                       [&] {
                           clique_milieu(w);
                           // The panel's numerator as its field hands it to the state, doubled.
                           std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                           propose[0] = istate[IS_ECHELLE_FEUILLE_NUM], propose[1] = istate[IS_ECHELLE_FEUILLE_DEN];
                           istate[IS_ECHELLE_FEUILLE_NUM] = 2 * propose[0];
                           vers_bouton(ok[0]);
                           clic();
                       });
    settle();
    EXPECT_EQ(r, 25160);
    EXPECT_EQ(propose[0] * 2, propose[1]) << "1 / 2 proposed";
    EXPECT_NEAR(get_xut_max(w) - get_xut_min(w), l0 / 2, 1e-6 * l0);
    EXPECT_NEAR(get_yut_max(w) - get_yut_min(w), h0 / 2, 1e-6 * h0);
    EXPECT_NEAR((get_xut_max(w) + get_xut_min(w)) / 2, cx, 1e-6 * l0);
    EXPECT_NEAR((get_yut_max(w) + get_yut_min(w)) / 2, cy, 1e-6 * h0);
    // The page keeps it.
    gd_affecte_fenetre_remplie(1);
    EXPECT_NEAR(get_xut_max(w) - get_xut_min(w), l0 / 2, 1e-6 * l0);
}

// An image window picked for the scale: message 23 of group 9 and the pick asked again; the base
// window asks again without a message; Escape then leaves the whole sheet as it was.
TEST_F(ViewCommands, ScaleRefusesAnImageWindowAndChangesNothing)
{
    const int image = fenetre(10, -90, -120, -10, -20, 3);
    gd_montre_petite_fenetre(0, 0);
    settle();
    const int wi = vue(image);
    ASSERT_GT(wi, 0);
    const std::string avant = etat();
    int largeur = -1;
    const int r = joue([&] { return appel_gdao(25160, 0); },
                       [&] {
                           clique_milieu(wi);
                           largeur = ferme_fenetre_erreur();
                           clique_dans(base_, 5, 5);
                           std::this_thread::sleep_for(std::chrono::milliseconds(300));
                           touche(XK_Escape);
                       });
    settle();
    EXPECT_EQ(r, 0);
    EXPECT_GT(largeur, 0) << "the error window of message 23";
    EXPECT_EQ(etat(), avant);
}

// Two windows aligned on a segment end caught in each: horizontally the second end comes to the
// first's screen row and keeps its column, vertically its column and keeps its row.
TEST_F(ViewCommands, AlignmentBringsTheSecondPointOntoTheFirstsRowOrColumn)
{
    bstate[BS_ATTACHE] = 1;
    const struct {
        int code;
        bool horizontal;
    } cas[] = {{25163, true}, {25164, false}};
    for (const auto& c : cas) {
        // The first window's end (50, 30), the second's (-50, 30).
        const auto s1 = ecran(w_[0], 50, 30), s2 = ecran(w_[1], -50, 30);
        const int r = joue([&] { return appel_gdao(c.code, 0); },
                           [&] {
                               clique_point(w_[0], 48, 28);
                               clique_point(w_[1], -48, 28);
                           });
        settle();
        EXPECT_EQ(r, c.code);
        const auto apres = ecran(w_[1], -50, 30);
        if (c.horizontal) {
            EXPECT_NEAR(apres[1], s1[1], 1) << c.code;
            EXPECT_NEAR(apres[0], s2[0], 1) << c.code;
        } else {
            EXPECT_NEAR(apres[0], s1[0], 1) << c.code;
            EXPECT_NEAR(apres[1], s2[1], 1) << c.code;
        }
        EXPECT_EQ(ecran(w_[0], 50, 30), s1) << "the first window stays";
        // Put back for the next case.
        gd_ecrit_zoom_fenetre_gdao(w_[1], -60, 60, -60, 60);
        gd_redessine_toutes_fenetres();
        settle();
    }
}

// The alignment chosen in the panel runs its command; none chosen, nothing.
TEST_F(ViewCommands, PanelAlignmentRunsTheChosenCommand)
{
    const int attendu[][2] = {{1, 25163}, {2, 25164}, {0, 0}};
    for (const auto& a : attendu) {
        istate[IS_ALIGNEMENT_FENETRE] = a[0];
        EXPECT_EQ(appel_gdao(25165, 0), a[1]) << a[0];
    }
}

// Escape at the first point, or at the second after a pick in the base window, changes nothing.
TEST_F(ViewCommands, CancelledAlignmentChangesNothing)
{
    bstate[BS_ATTACHE] = 1;
    const std::string avant = etat();
    int r = joue([&] { return appel_gdao(25163, 0); }, [&] { touche(XK_Escape); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(etat(), avant);
    r = joue([&] { return appel_gdao(25164, 0); },
             [&] {
                 clique_point(w_[0], 48, 28);
                 clique_dans(base_, 5, 5);
                 std::this_thread::sleep_for(std::chrono::milliseconds(300));
                 touche(XK_Escape);
             });
    settle();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(etat(), avant);
}

}  // namespace

namespace {

// The base window as the server has it: its drawable's place on the screen and its size, and
// the shell's size that the window layer reads back.
struct Geometrie {
    int x, y, l, h, ls, hs;
    bool operator==(const Geometrie&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Geometrie& g)
{
    return o << g.x << "," << g.y << " " << g.l << "x" << g.h << " shell " << g.ls << "x" << g.hs;
}

class BaseWindowEvents : public gdtest::DeuxVues {
protected:
    Geometrie geometrie()
    {
        settle();
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(base_), &a);
        int rx = 0, ry = 0;
        Window e;
        XTranslateCoordinates(peer_, xwindow(base_), DefaultRootWindow(peer_), 0, 0, &rx, &ry, &e);
        int ls = 0, hs = 0;
        grx_recup_taille_fenetre(get_nofen_systeme(base_), &ls, &hs);
        return {rx, ry, a.width, a.height, ls, hs};
    }
};

// A base window already laid on the paper's proportions keeps its place and size however often
// it is laid again, and its view windows come back on their frames.
TEST_F(BaseWindowEvents, ReLayKeepsTheBaseWindowsGeometry)
{
    const Geometrie premiere = geometrie();
    const std::array<double, 4> etendue = {get_xut_min(base_), get_xut_max(base_), get_yut_min(base_),
                                           get_yut_max(base_)};
    for (int fois = 1; fois <= 4; fois++) {
        EXPECT_EQ(gd_traite_resize_fen_gdao(base_), 0);
        EXPECT_EQ(geometrie(), premiere) << "re-lay " << fois;
        EXPECT_EQ((std::array<double, 4>{get_xut_min(base_), get_xut_max(base_), get_yut_min(base_),
                                         get_yut_max(base_)}),
                  etendue)
            << "re-lay " << fois;
        EXPECT_EQ(gd_is_petite_fenetre_ok(), 0) << "the view windows closed";
    }
    gd_montre_petite_fenetre(0, 0);
    settle();
    EXPECT_EQ(gd_is_petite_fenetre_ok(), 1);
}

}  // namespace
