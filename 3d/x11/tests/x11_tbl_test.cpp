// Spreadsheet choice menus: choices built as buttons of the base, the default shown, a choice's
// activation giving the function code and value, replaced and destroyed menus.
#include "x11_test.h"

#include <Xm/PushB.h>
#include <Xm/RowColumn.h>

namespace {

using x11test::Layer;

// Each test gets a fresh server and window from Layer plus an empty entry 3 of the global table
// Taffiche, which Itbl selects. The menu functions leave their button numbers in that entry, so
// the tests read the outcome from Taffiche[Itbl] and from the widgets themselves.
class Choices : public Layer {
protected:
    void SetUp() override
    {
        Layer::SetUp();
        // A fatal assertion in Layer::SetUp only returns from that function. Without this test the
        // window below would be created without a started layer.
        if (HasFatalFailure()) return;
        f_ = window(1, 0x10, 100, 300, 400, 300);
        grx_tbl_init_boutons_choix();
        Itbl = 3;
        // Globals outlive a test in the same process, so the entry is cleared before the first
        // menu is built.
        Taffiche[Itbl] = TBL_TABLEUR_AFF{};
    }
    void TearDown() override
    {
        // This runs while the server is still up, since server_ goes only with the fixture. It
        // also runs after tests that already destroyed their menu, so it relies on a second
        // destruction doing nothing.
        grx_tbl_detruit_boutons_choix();
        Layer::TearDown();
    }
    void cree(std::vector<const char*> textes, int idef, int nofo = 4711)
    {
        // `idef` counts from 1: with {"A", "BBB", "CC"}, 2 stands for "BBB". The sync afterwards
        // makes the server handle the creation requests before the test looks at the widgets.
        grx_tbl_cree_boutons_choix(f_, 40, 30, nofo, int(textes.size()), const_cast<char**>(textes.data()), idef);
        XSync(x11_disp, False);
    }
    Widget menu() const
    {
        // Finds the option menu by widget name among the window's children, and gives null when
        // there is none. With several it gives the first, so the replacement test counts them
        // itself.
        for (Widget w : x11test::children(grx_recup_objet_fen(f_)))
            if (strcmp(XtName(w), "OptionMenu") == 0) return w;
        return nullptr;
    }
    Widget historique() const
    {
        Widget h = nullptr;
        // XmNmenuHistory is the button the option menu currently displays: the default at first,
        // then the last one chosen.
        XtVaGetValues(menu(), XmNmenuHistory, &h, nullptr);
        return h;
    }
    static std::string libelle(int n)
    {
        XmString x = nullptr;
        XtVaGetValues(grx_recup_objet_bout(n), XmNlabelString, &x, nullptr);
        char* t = nullptr;
        std::string r;
        // Only text tagged "tag1" is read, so a label built under another tag gives an empty
        // string. Both the compound string and the extracted text are copies owned here, hence the
        // two frees.
        if (x && XmStringGetLtoR(x, const_cast<char*>("tag1"), &t) && t) r = t;
        if (t) XtFree(t);
        if (x) XmStringFree(x);
        return r;
    }
    int f_ = 0;
};

TEST_F(Choices, ChoicesAreButtonsOfTheBaseWithTheDefaultShown)
{
    cree({"A", "BBB", "CC"}, 2);
    TBL_TABLEUR_AFF& t = Taffiche[Itbl];
    ASSERT_EQ(t.nb_choix, 3);
    ASSERT_NE(menu(), nullptr);
    Widget pull = nullptr;
    XtVaGetValues(menu(), XmNsubMenuId, &pull, nullptr);
    ASSERT_NE(pull, nullptr);
    EXPECT_STREQ(XtName(pull), "PullMenu");
    const char* textes[] = {"A", "BBB", "CC"};
    for (int i = 0; i < 3; ++i) {
        int n = t.tbou_choix[i];
        Widget w = grx_recup_objet_bout(n);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(XtParent(w), pull);
        STRUCTURE_BOUTON* s = nullptr;
        grx_recup_structure_bouton(n, &s);
        // Values count from 1 like `idef`, while tbou_choix is indexed from 0: the button in slot
        // 2 carries the value 3.
        EXPECT_EQ(s->valeur, i + 1);
        EXPECT_EQ(s->no_fo, 4711);
        EXPECT_EQ(s->nofen, f_);
        EXPECT_EQ(libelle(n), textes[i]);
        Dimension l = 0;
        XtVaGetValues(w, XtNwidth, &l, nullptr);
        // Every button is as wide as the longest text, here the three characters of "BBB", even
        // the one that shows "A".
        EXPECT_EQ(l, 3 * grx_recup_lar_carac_alpha()) << i;
    }
    EXPECT_EQ(historique(), grx_recup_objet_bout(t.tbou_choix[1]));
    EXPECT_LT(t.tbou_choix[0], t.tbou_choix[1]);
    EXPECT_LT(t.tbou_choix[1], t.tbou_choix[2]);
}

TEST_F(Choices, WithoutAValidDefaultTheFirstIsShown)
{
    // The values lie just outside the valid range 1 to 3 on both sides, plus a negative one. Each
    // must fall back to the first choice.
    for (int idef : {0, 4, -1}) {
        cree({"un", "deux", "trois"}, idef);
        EXPECT_EQ(historique(), grx_recup_objet_bout(Taffiche[Itbl].tbou_choix[0])) << idef;
        // Each round starts from a window without choices, so menu() cannot pick up the option
        // menu of the round before.
        grx_tbl_detruit_boutons_choix();
    }
}

TEST_F(Choices, ChoosingAnEntrySendsTheCodeAndItsNumber)
{
    cree({"A", "BBB", "CC"}, 1, 812);
    Widget troisieme = grx_recup_objet_bout(Taffiche[Itbl].tbou_choix[2]);
    // Its activation gives the function code and the choice's number.
    XmPushButtonCallbackStruct cb{};
    cb.reason = XmCR_ACTIVATE;
    // Clears the record so that one left by an earlier event is not taken for the result of this
    // activation.
    grx_init_evenement(&evt_global);
    // Runs the callbacks directly and at once, with no X event involved, so the record can be read
    // from evt_global on return. The RealChoices tests go through real input instead.
    XtCallCallbacks(troisieme, XmNactivateCallback, &cb);
    const _GRX_EVENEMENT& r = evt_global;
    ASSERT_EQ(r.type_evenement, GRX_EVT_FONCTION) << x11test::describe(r);
    EXPECT_EQ(r.exec_fonction.no_fo, 812);
    EXPECT_EQ(r.exec_fonction.nofen, f_);
    EXPECT_EQ(r.exec_fonction.valeur, 3);
}

TEST_F(Choices, ReplacingLeavesOnlyTheNewChoicesAndDestroyingTwiceIsHarmless)
{
    cree({"A", "BBB", "CC"}, 2);
    // The numbers are copied because the array belongs to the entry and does not survive the
    // replacement.
    std::vector<int> anciens(Taffiche[Itbl].tbou_choix, Taffiche[Itbl].tbou_choix + 3);
    const char* autres[] = {"XX", "Y"};
    grx_tbl_change_boutons_choix(f_, 40, 30, 99, 2, const_cast<char**>(autres), 2);
    TBL_TABLEUR_AFF& t = Taffiche[Itbl];
    ASSERT_EQ(t.nb_choix, 2);
    int menus = 0;
    // Each comparison adds 0 or 1, so a menu left over from before the replacement would give 2.
    for (Widget w : x11test::children(grx_recup_objet_fen(f_))) menus += strcmp(XtName(w), "OptionMenu") == 0;
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(libelle(t.tbou_choix[1]), "Y");
    EXPECT_EQ(historique(), grx_recup_objet_bout(t.tbou_choix[1]));
    // The old slots are free again: the base hands them out to the next buttons.
    for (int n : anciens) {
        // Three numbers were in use and two are needed now, so at least one old number must have
        // no widget left. The others may have been given to the new buttons.
        bool repris = n == t.tbou_choix[0] || n == t.tbou_choix[1];
        EXPECT_TRUE(repris || grx_recup_objet_bout(n) == nullptr) << n;
    }
    grx_tbl_detruit_boutons_choix();
    EXPECT_EQ(t.nb_choix, 0);
    EXPECT_EQ(t.tbou_choix, nullptr);
    // A bytewise snapshot shows a change to any field of the entry, not just the two tested above.
    TBL_TABLEUR_AFF avant = t;
    grx_tbl_detruit_boutons_choix();
    EXPECT_EQ(memcmp(&avant, &t, sizeof t), 0);
}

}  // namespace

namespace {

// Real input on the menu. The toolkit takes a release that comes within the multi-click time of
// the press that posted the menu for a click that leaves the menu posted, so each gesture waits
// that long, as a hand does.
class RealChoices : public Choices {
protected:
    void centre(Widget w, int* rx, int* ry) const
    {
        Dimension l = 0, h = 0;
        Position x = 0, y = 0;
        XtVaGetValues(w, XtNwidth, &l, XtNheight, &h, XtNx, &x, XtNy, &y, nullptr);
        // A gadget has no window of its own: it lies in its parent's, at its own x and y. A gadget
        // at x 10 with width 40 has its centre at 30 in the parent's window, while a widget of
        // that width has it at 20 in its own.
        Widget porteur = XtIsWidget(w) ? w : XtParent(w);
        int ox = XtIsWidget(w) ? 0 : x, oy = XtIsWidget(w) ? 0 : y;
        Window e;
        XTranslateCoordinates(x11_disp, XtWindow(porteur), DefaultRootWindow(x11_disp), ox + l / 2, oy + h / 2, rx,
                              ry, &e);
    }
    bool affiche(Widget w) const
    {
        XWindowAttributes at;
        // XtWindow gives nothing usable before the widget is realized, hence the first test.
        // IsViewable also needs every ancestor mapped, so a pane mapped inside an unmapped shell
        // counts as hidden.
        return XtIsRealized(w) && XGetWindowAttributes(x11_disp, XtWindow(w), &at) && at.map_state == IsViewable;
    }
    // Pumps until the choices' pane is shown (or gone, when `montre` is false).
    void attend_menu(Widget pane, bool montre, std::vector<_GRX_EVENEMENT>* vus)
    {
        // Waits at least 5 s (500 rounds of 10 ms) before giving up, and reports no failure then,
        // so callers test affiche() themselves. Draining in each round is what lets the toolkit
        // handle its events, and the records are kept for verifie_choix.
        for (int i = 0; i < 500 && affiche(pane) != montre; ++i) {
            for (auto& e : drain()) vus->push_back(e);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (auto& e : drain()) vus->push_back(e);
    }
    void attend_clic_passe() const
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(XtGetMultiClickTime(x11_disp) + 150));
    }
    void verifie_choix(const std::vector<_GRX_EVENEMENT>& avant, Widget troisieme)
    {
        // `avant` holds the records made before the final release. None of them may be a function
        // code, or the choice was activated too early.
        _GRX_EVENEMENT r = wait_for([](const _GRX_EVENEMENT& e) { return e.type_evenement == GRX_EVT_FONCTION; });
        for (auto& e : avant) EXPECT_NE(e.type_evenement, GRX_EVT_FONCTION) << x11test::describe(e);
        ASSERT_EQ(r.type_evenement, GRX_EVT_FONCTION) << x11test::describe(r);
        EXPECT_EQ(r.exec_fonction.no_fo, 812);
        EXPECT_EQ(r.exec_fonction.nofen, f_);
        EXPECT_EQ(r.exec_fonction.valeur, 3);
        EXPECT_EQ(historique(), troisieme);
        std::vector<_GRX_EVENEMENT> apres;
        // Choosing must also take the pane down. The records gathered meanwhile are ignored.
        attend_menu(XtParent(troisieme), false, &apres);
        EXPECT_FALSE(affiche(XtParent(troisieme)));
    }
};

// Pressing on the option menu posts the choices; dragging to one and releasing activates it.
TEST_F(RealChoices, RealPressDragAndReleaseOnAChoiceActivatesIt)
{
    cree({"A", "BBB", "CC"}, 1, 812);
    Widget bouton = XmOptionButtonGadget(menu());
    ASSERT_NE(bouton, nullptr);
    Widget troisieme = grx_recup_objet_bout(Taffiche[Itbl].tbou_choix[2]);
    // Discards the records caused by building the menu, so that `avant` holds only those of the
    // gesture.
    drain();
    int rx, ry;
    centre(bouton, &rx, &ry);
    zvtest::fake_motion(peer_, rx, ry);
    zvtest::fake_button(peer_, 1, true);
    std::vector<_GRX_EVENEMENT> avant;
    attend_menu(XtParent(troisieme), true, &avant);
    ASSERT_TRUE(affiche(XtParent(troisieme)));
    centre(troisieme, &rx, &ry);
    zvtest::fake_motion(peer_, rx, ry);
    // Lets the toolkit handle the motion, so the pointer is known to be on the choice before the
    // button is released.
    for (auto& e : drain()) avant.push_back(e);
    attend_clic_passe();
    zvtest::fake_button(peer_, 1, false);
    verifie_choix(avant, troisieme);
}

// A click on the option menu leaves the choices posted; a click on one activates it.
TEST_F(RealChoices, RealClickToPostThenClickOnAChoiceActivatesIt)
{
    cree({"A", "BBB", "CC"}, 1, 812);
    Widget bouton = XmOptionButtonGadget(menu());
    Widget troisieme = grx_recup_objet_bout(Taffiche[Itbl].tbou_choix[2]);
    drain();
    int rx, ry;
    centre(bouton, &rx, &ry);
    zvtest::fake_click(peer_, rx, ry);
    std::vector<_GRX_EVENEMENT> avant;
    attend_menu(XtParent(troisieme), true, &avant);
    attend_clic_passe();
    for (auto& e : drain()) avant.push_back(e);
    ASSERT_TRUE(affiche(XtParent(troisieme))) << "a click leaves the menu posted";
    // Posting alone must not change the selection: the default, choice 1, is still displayed.
    EXPECT_EQ(historique(), grx_recup_objet_bout(Taffiche[Itbl].tbou_choix[0]));
    centre(troisieme, &rx, &ry);
    zvtest::fake_click(peer_, rx, ry);
    verifie_choix(avant, troisieme);
}

}  // namespace
