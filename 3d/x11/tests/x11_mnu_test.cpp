// Menu bar: built from a small menu file, then driven by callback, by real clicks and by its
// accelerator, each giving the item's function code.
#include "x11_test.h"

#include <X11/keysym.h>
#include <Xm/CascadeB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>

#include <algorithm>

namespace {

using x11test::Layer;

// A number in the second field takes the place of the label: POPUP 12 comes out as Fichier, and
// ITEM 57 as Ouvrir although its text is Open. The ampersand marks the mnemonic and is dropped
// from the label. Before lies ahead of the zone and FINISH is left out of the bar, so the first
// popup ends up with eight entries. Adding a line here changes the counts and indexes the tests
// use.
const char* const kMenu =
    "MNU file of the tests\n"
    "ITEM||Before||1|\n"
    "#:ZONE_MENU_BAR\n"
    "{\n"
    "  POPUP|12||\n"
    "  {\n"
    "    ITEM||&Open|Ctrl+O|1205|\n"
    "    ITEM||Quit|F3|9999|\n"
    "    ITEM||Cut|Ctrl+X, Shift+Del|1301|\n"
    "    ITEM||-|||0|\n"
    "    ITEM|57|Open||1400|\n"
    "# a comment inside the zone\n"
    "    POPUP||Sous|\n"
    "    {\n"
    "      ITEM||Deep||1500|\n"
    "    }\n"
    "    ITEM||After||1600|\n"
    "    ITEM||FINISH||1700|\n"
    "    ITEM||Debut||1800|\n"
    "  }\n"
    "  POPUP||Second|\n"
    "  {\n"
    "    ITEM||Two||2000|\n"
    "  }\n"
    "}\n";

// XmNlabelString hands back a copy that the caller frees with XmStringFree, while the text drawn
// from it goes to XtFree, which accepts null. A label with no segment in the default tag gives an
// empty string.
std::string label(Widget w)
{
    XmString s = nullptr;
    XtVaGetValues(w, XmNlabelString, &s, nullptr);
    char* t = nullptr;
    if (s) XmStringGetLtoR(s, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &t);
    std::string r = t ? t : "";
    XtFree(t);
    if (s) XmStringFree(s);
    return r;
}

// XmNchildren gives the toolkit's own array, which must not be freed, so the managed entries are
// copied into a vector that stays usable when the array changes. Unmanaged children are skipped,
// so indexes count managed entries only.
std::vector<Widget> children(Widget w)
{
    WidgetList l = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &l, XmNnumChildren, &n, nullptr);
    std::vector<Widget> v;
    for (Cardinal i = 0; i < n; ++i)
        if (XtIsManaged(l[i])) v.push_back(l[i]);
    return v;
}

Widget submenu(Widget cascade)
{
    Widget s = nullptr;
    XtVaGetValues(cascade, XmNsubMenuId, &s, nullptr);
    return s;
}

class MenuBar : public Layer {
protected:
    void SetUp() override
    {
        Layer::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // tested here before the display is used.
        if (HasFatalFailure()) return;
        d_.write("MNU_COMM.DAT", kMenu);
        d_.write("MNU_ARCH.DAT", "#:ZONE_MENU_BAR\n{\nPOPUP||Arch|\n{\nITEM||Mur||3000|\n}\n}\n");
        // The directory and both files must be in place before the window is made, since the bar
        // is filled during the steps below without any call to grx_recree_menu_bar.
        snprintf(sstate[15], LONG_SSTATE, "%s", d_.path().c_str());
        principale_ = window(2, 0x2010, 100, 300, 500, 300, "principale");
        grx_affecte_nofen_principale(principale_);
        drain();
        bar_ = grx_get_Glob_menu_bar();
    }
    std::vector<Widget> cascades() { return children(bar_); }
    // XTest needs root coordinates, so the widget's middle is translated from its own window; a 60
    // by 20 widget is hit at 30, 10. The widget must be realized, or it has no window to translate
    // from.
    void click_on(Widget w)
    {
        Dimension l = 0, h = 0;
        XtVaGetValues(w, XtNwidth, &l, XtNheight, &h, nullptr);
        int rx, ry;
        Window e;
        XTranslateCoordinates(x11_disp, XtWindow(w), DefaultRootWindow(x11_disp), l / 2, h / 2, &rx, &ry, &e);
        zvtest::fake_click(peer_, rx, ry);
    }
    zvtest::TempDir d_;
    int principale_ = 0;
    Widget bar_ = nullptr;
};

TEST_F(MenuBar, BuiltFromTheZone)
{
    ASSERT_NE(bar_, nullptr);
    auto c = cascades();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(label(c[0]), "Fichier");
    EXPECT_EQ(label(c[1]), "Second");
    EXPECT_STREQ(XtName(c[0]), "Fin sous_menu");
    auto items = children(submenu(c[0]));
    std::vector<std::string> labels;
    for (Widget w : items) labels.push_back(XmIsSeparator(w) ? "-" : label(w));
    EXPECT_EQ(labels, (std::vector<std::string>{"Open", "Quit", "Cut", "-", "Ouvrir", "Sous", "After", "Debut"}));
    KeySym mn = 0;
    char* acc = nullptr;
    XmString acct = nullptr;
    XtVaGetValues(items[0], XmNmnemonic, &mn, XmNaccelerator, &acc, XmNacceleratorText, &acct, nullptr);
    EXPECT_EQ(mn, KeySym('O'));
    EXPECT_STREQ(acc, "Ctrl<Key>O");
    XtVaGetValues(items[1], XmNaccelerator, &acc, nullptr);
    EXPECT_STREQ(acc, "<Key>F3");
    char* t = nullptr;
    // Two accelerators are given for Cut, Ctrl+X and Shift+Del, but only the part before the comma
    // is shown beside the entry.
    XtVaGetValues(items[2], XmNacceleratorText, &acct, nullptr);
    XmStringGetLtoR(acct, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &t);
    EXPECT_STREQ(t, "Ctrl+X");
    XtFree(t);
    EXPECT_TRUE(XmIsCascadeButton(items[5]));
    auto profond = children(submenu(items[5]));
    ASSERT_EQ(profond.size(), 1u);
    EXPECT_EQ(label(profond[0]), "Deep");
}

// The callback, a click through the pull-down, and the accelerator all give the same record.
TEST_F(MenuBar, ChoicesGiveFunctionCodes)
{
    auto items = children(submenu(cascades()[0]));
    // Only the reason is filled in; the event pointer stays null, so the callback has to manage
    // without an X event.
    XmPushButtonCallbackStruct cb{};
    cb.reason = XmCR_ACTIVATE;
    grx_init_evenement(&evt_global);
    evt_global.bouton_appui.x = 123;
    XtCallCallbacks(items[0], XmNactivateCallback, &cb);
    EXPECT_EQ(evt_global.bouton_appui.type_evenement, GRX_EVT_APPUI);
    EXPECT_EQ(evt_global.bouton_appui.nofen, principale_);
    EXPECT_EQ(evt_global.bouton_appui.bouton, 1);
    EXPECT_EQ(evt_global.bouton_appui.no_fo, 1205);
    EXPECT_EQ(evt_global.bouton_appui.x, 123);  // other fields keep what they held

    auto choisi = [](int code) {
        return [code](const _GRX_EVENEMENT& ev) {
            return ev.type_evenement == GRX_EVT_APPUI && ev.bouton_appui.no_fo == code;
        };
    };
    click_on(cascades()[1]);
    drain();
    Widget deux = children(submenu(cascades()[1]))[0];
    // XtIsRealized comes first because the widget has no window before that. IsViewable also
    // requires each ancestor to be mapped, so it turns true only once the pull-down is posted.
    auto visible = [&] {
        XWindowAttributes a{};
        return XtIsRealized(deux) && XGetWindowAttributes(x11_disp, XtWindow(deux), &a) && a.map_state == IsViewable;
    };
    // Posting is asynchronous, so this polls for up to 300 rounds of 10 ms, about 3 seconds plus
    // the drains.
    for (int i = 0; i < 300 && !visible(); ++i) { drain(); usleep(10000); }
    ASSERT_TRUE(visible());
    click_on(deux);
    _GRX_EVENEMENT e = wait_for(choisi(2000));
    EXPECT_EQ(e.bouton_appui.no_fo, 2000);
    EXPECT_EQ(e.bouton_appui.nofen, principale_);

    // The accelerator, typed anywhere in the main window.
    int rx, ry;
    root_of(principale_, 100, 100, &rx, &ry);
    zvtest::fake_motion(peer_, rx, ry);
    drain();
    zvtest::fake_key(peer_, XK_o, ControlMask);
    e = wait_for(choisi(1205));
    EXPECT_EQ(e.bouton_appui.no_fo, 1205);
    EXPECT_EQ(e.bouton_appui.nofen, principale_);
    EXPECT_EQ(e.bouton_appui.bouton, 1);
    // An untranslated key is sent on to the main window once, never back to itself.
    XFlush(x11_disp);
    evt_menu.xkey.window = xwindow(principale_);
    // NextRequest is the serial number the next Xlib request will get, so the difference counts
    // requests issued without asking the server: 0 when the event already names the main window, 1
    // when it names the root window.
    unsigned long avant = NextRequest(x11_disp);
    grx_envoie_dernier_evenement_a_fenetre_menu();
    EXPECT_EQ(NextRequest(x11_disp) - avant, 0u);
    evt_menu.type = KeyPress;
    evt_menu.xkey.window = DefaultRootWindow(x11_disp);
    grx_envoie_dernier_evenement_a_fenetre_menu();
    EXPECT_EQ(NextRequest(x11_disp) - avant, 1u);
    EXPECT_EQ(evt_menu.xkey.window, xwindow(principale_));
    drain();
    // A separator gives nothing.
    XtCallCallbacks(items[3], XmNactivateCallback, &cb);
}

TEST_F(MenuBar, RebuildKeepsOneSet)
{
    // Two rounds would show leftovers: cascades that survived destruction would push the count
    // above 2.
    for (int i = 0; i < 2; ++i) {
        grx_detruit_menu_bar();
        grx_recree_menu_bar();
    }
    // The bar widget itself outlives destruction; only its contents are replaced, so bar_ stays
    // valid.
    EXPECT_EQ(grx_get_Glob_menu_bar(), bar_);
    auto c = cascades();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(children(submenu(c[0])).size(), 8u);
    // The working mode picks the file.
    istate[IS_MODE_METIER] = 5;
    grx_detruit_menu_bar();
    grx_recree_menu_bar();
    c = cascades();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(label(c[0]), "Arch");
    istate[IS_MODE_METIER] = 1;
    // SetUp wrote no file for mode 1, so the rebuild prints the error and leaves the bar without
    // cascades, yet still with a width.
    grx_detruit_menu_bar();
    testing::internal::CaptureStdout();
    grx_recree_menu_bar();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GFX ERROR\nCode 2: Opening problem on file 'MNU*.DAT' \n");
    EXPECT_TRUE(cascades().empty());
    int w = 0, h = 0;
    grx_recup_taille_menu_bar(0, &w, &h);
    EXPECT_GT(w, 0);
}

}  // namespace

namespace {

class ShippedMenus : public x11test::Layer {};

// The shipped menu files build their menu bar, one per working mode.
TEST_F(ShippedMenus, EveryModeBuilds)
{
    struct Cas { int mode; std::vector<std::string> popups; };
    const Cas cas[] = {{0, {"File", "Edit", "View", "Measure", "Sheet", "Exchange", "Help"}},
                       {1, {"File", "Edit", "View", "Measure", "Piece", "Sheet", "Exchange", "Rendering", "Help"}},
                       {2, {"File", "Edit", "View", "Measure", "Building", "Sheet", "Exchange", "Rendering", "Help"}}};
    istate[IS_MODE_METIER] = 0;
    int n = window(2, 0x2010, 100, 300, 500, 300, "principale");
    grx_affecte_nofen_principale(n);
    for (const Cas& c : cas) {
        istate[IS_MODE_METIER] = c.mode;
        grx_detruit_menu_bar();
        testing::internal::CaptureStdout();
        grx_recree_menu_bar();
        // A menu file that fails to open is reported on stdout, so empty output shows that the
        // mode found its file.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        std::vector<std::string> noms;
        for (Widget w : children(grx_get_Glob_menu_bar())) noms.push_back(label(w));
        EXPECT_EQ(noms, c.popups) << c.mode;
        auto fichier = children(submenu(children(grx_get_Glob_menu_bar())[0]));
        ASSERT_EQ(fichier.size(), 5u);
        EXPECT_EQ(label(fichier[4]), "Quit");
        XmPushButtonCallbackStruct cb{};
        cb.reason = XmCR_ACTIVATE;
        XtCallCallbacks(fichier[4], XmNactivateCallback, &cb);
        EXPECT_EQ(evt_global.bouton_appui.no_fo, 99);
    }
}

}  // namespace
