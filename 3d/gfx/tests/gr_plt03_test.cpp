// Plotter port queries, and the print-abort window on a private X server with its window
// manager: its place and texts read back from the widgets, and which events it takes.
#include "io_fme_fixture.h"

#include "gr_ent.h"
#include "io_dev.h"

#include <Xm/Label.h>

#include <string>
#include <vector>

namespace {

TEST(PlotterPorts, OnlyAFileTakesThePlot)
{
    // The range runs past both sides of the one accepted value, 2, so -1, 0 and 8 must answer 0 as
    // well.
    for (int port = -1; port <= 8; ++port) {
        EXPECT_EQ(is_plt_on_file(port), port == 2 ? 1 : 0) << port;
        EXPECT_EQ(is_plt_on_reseau_port(port), 0) << port;
        EXPECT_EQ(is_plt_on_serial_port(port), 0) << port;
    }
    EXPECT_EQ(getnetqueue(), 0);
}

// Fixture for the abort window. It opens a main window for the abort window to be centred on, and
// finds the abort window only through the events its handler accepts, since opening it returns a
// status and not a number.
class AbortWindow : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested here before going on.
        if (HasFatalFailure())
            return;
        const std::string msg = (zvtest::source_dir() / "data" / "msg").string();
        char t[256];
        init_msg_std();
        ASSERT_EQ(f_me_open(msg.c_str(), t), 0) << t;
        principale_ = open_main_window();
        ASSERT_NE(principale_, FEN_NON_OUVERTE);
        settle();
    }
    void TearDown() override
    {
        // Runs even when a test has closed the window itself or never opened it; a close with
        // nothing open returns 0.
        ferme_fen_abandon_impression();
        f_me_close();
        grx_affecte_nofen_principale(-1);
        Graphics::TearDown();
    }
    static _GRX_EVENEMENT evenement(int type, int nofen)
    {
        _GRX_EVENEMENT e{};
        e.type_evenement = type;
        // Every type other than GRX_EVT_FONCTION gets its number through destruction, including
        // the press and key events that the handler must refuse.
        if (type == GRX_EVT_FONCTION)
            e.exec_fonction.nofen = nofen;
        else
            e.destruction.nofen = nofen;
        return e;
    }
    // The window the handler owns: the one whose close it takes.
    int fenetre()
    {
        // Probes numbers 0 to 399 and gives -1 when none is taken. This works because the handler
        // accepts a close event without closing the window, so probing can be repeated.
        int trouvee = -1;
        for (int n = 0; n < 400; ++n)
            if (gere_actions_fen_abandon_impression(evenement(GRX_EVT_DESTRUCTION, n)) == 1) {
                EXPECT_EQ(trouvee, -1) << "two windows";
                trouvee = n;
            }
        return trouvee;
    }
    // Label and button texts of the window's widgets, in creation order.
    std::vector<std::string> textes(int nofen)
    {
        std::vector<std::string> v;
        Widget w = grx_recup_objet_fen(nofen);
        WidgetList fils = nullptr;
        Cardinal n = 0;
        XtVaGetValues(w, XmNchildren, &fils, XmNnumChildren, &n, nullptr);
        for (Cardinal i = 0; i < n; ++i) {
            // A Motif push button is a subclass of the label, so this test keeps the button as
            // well as the message.
            if (!XmIsLabel(fils[i]))
                continue;
            XmString s = nullptr;
            // Motif returns a copy of the label string, which is freed below; the text extracted
            // from it is a separate allocation released with XtFree.
            XtVaGetValues(fils[i], XmNlabelString, &s, nullptr);
            char* c = nullptr;
            // Only text stored under the font tag "tag1" is extracted; a label using another tag
            // would be absent from the result.
            if (s && XmStringGetLtoR(s, const_cast<char*>("tag1"), &c) && c) {
                v.push_back(c);
                XtFree(c);
            }
            if (s)
                XmStringFree(s);
        }
        return v;
    }
    int principale_ = FEN_NON_OUVERTE;
};

TEST_F(AbortWindow, CentredOnTheMainWindowWithItsMessageAndButton)
{
    EXPECT_EQ(fenetre(), -1);
    ASSERT_EQ(ouvre_fen_abandon_impression("Plotting DRAWING.PLT"), 0);
    settle();
    const int n = fenetre();
    ASSERT_GE(n, 0);
    const int lc = grx_recup_lar_carac_alpha(), hc = grx_recup_hau_carac_alpha();
    int x, y, l, h, mx, my, ml, mh;
    grx_recup_position_fenetre(n, &x, &y);
    grx_recup_taille_fenetre(n, &l, &h);
    grx_recup_position_fenetre(grx_recup_nofen_principale(), &mx, &my);
    grx_recup_taille_fenetre(grx_recup_nofen_principale(), &ml, &mh);
    EXPECT_EQ(l, 80 * lc);
    // The height is cut to whole pixels: a character height of 13 gives 45.5, hence 45.
    EXPECT_EQ(h, int(3.5 * hc));
    EXPECT_NEAR(x, mx + (ml - l) / 2, 2);
    EXPECT_NEAR(y, my + (mh - h) / 2, 2);
    EXPECT_EQ(textes(n), (std::vector<std::string>{"Plotting DRAWING.PLT", "Abort plot"}));
    screenshot("abort_window");

    // A second opening changes nothing.
    EXPECT_EQ(ouvre_fen_abandon_impression("Other"), -1);
    settle();
    EXPECT_EQ(fenetre(), n);
    EXPECT_EQ(textes(n), (std::vector<std::string>{"Plotting DRAWING.PLT", "Abort plot"}));
}

TEST_F(AbortWindow, TakesOnlyItsOwnButtonAndClose)
{
    ASSERT_EQ(ouvre_fen_abandon_impression("Plotting"), 0);
    settle();
    const int n = fenetre();
    ASSERT_GE(n, 0);
    // The last two rows carry the right window number but the wrong event type, so both must match
    // for an event to be taken.
    struct Cas {
        int type, nofen, pris;
    } cas[] = {{GRX_EVT_FONCTION, n, 1},   {GRX_EVT_DESTRUCTION, n, 1}, {GRX_EVT_FONCTION, principale_, 0},
               {GRX_EVT_DESTRUCTION, n + 1, 0}, {GRX_EVT_APPUI, n, 0},   {GRX_EVT_TOUCHE, n, 0}};
    for (const Cas& c : cas)
        EXPECT_EQ(gere_actions_fen_abandon_impression(evenement(c.type, c.nofen)), c.pris)
            << "type " << c.type << " window " << c.nofen;
    // Taken, but the window stays until it is closed.
    EXPECT_EQ(fenetre(), n);
    EXPECT_NE(grx_recup_objet_fen(n), nullptr);

    EXPECT_EQ(ferme_fen_abandon_impression(), 0);
    settle();
    EXPECT_EQ(fenetre(), -1);
    // The number that was accepted before the close must now be refused.
    EXPECT_EQ(gere_actions_fen_abandon_impression(evenement(GRX_EVT_FONCTION, n)), 0);
    // Closing again is harmless, and the window opens anew.
    EXPECT_EQ(ferme_fen_abandon_impression(), 0);
    ASSERT_EQ(ouvre_fen_abandon_impression("Again"), 0);
    settle();
    // The new number is not compared with n, as reopening need not give the same one.
    EXPECT_GE(fenetre(), 0);
}

}  // namespace
