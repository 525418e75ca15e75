// Panel lists: records kept per (panel, list state), lists made from the list states and read
// back from Motif, clicks through XTest, refresh, change of selection mode, growth of the base.
#include "x11_test.h"

#include <Xm/Form.h>
#include <Xm/List.h>

namespace {

using x11test::Layer;

// Adds to the base fixture a window, three panels and a filled list state 3. The tests change the
// state arrays, create or refresh lists from them, and compare the records in Tab_liste with the
// Motif widgets.
class Lists : public Layer {
protected:
    void SetUp() override
    {
        Layer::SetUp();
        if (HasFatalFailure()) return;
        f_ = window(1, 0x10, 100, 300, 600, 500);
        // All three panels share this one description, so a change of item code made through any
        // panel is seen here.
        items_[0] = ITEM_PANEL{70, 1, 3, 0, 0, 10, 4, nullptr};
        for (PANEL& p : panneaux_) {
            p.nb_items = 1;
            p.tab_items = items_;
        }
        ASSERT_EQ(grx_alloue_base_items_panels(3, panneaux_), 0);
        // The layer reaches the panels through this global. It points into the fixture, so
        // TearDown clears it before the fixture is destroyed.
        Tab_pan = panneaux_;
        remplit(3, {"un", "deux", "trois", "quatre"}, {});
    }
    void TearDown() override
    {
        grx_desalloue_base_items_panels();
        Tab_pan = nullptr;
        Layer::TearDown();
    }
    // Replaces the entries and chosen indices of a state. Indices count from 0, while Motif
    // positions count from 1, so {1, 3} appears as positions 2 and 4.
    void remplit(int s, std::vector<const char*> textes, std::vector<int> choix)
    {
        // The old counts give the size of the blocks to free, so this has to come before the new
        // counts are stored.
        freeC(lsstate[s], unsigned(lnstate[s]) * LONG_SSTATE);
        freeC(lcstate[s], unsigned(listate[s]) * sizeof(int32_t));
        lnstate[s] = int(textes.size());
        lsstate[s] = textes.empty() ? nullptr : static_cast<char*>(mallocC(unsigned(textes.size()) * LONG_SSTATE));
        // Entries lie in slots of fixed length, entry i starting at i times LONG_SSTATE; a longer
        // text is cut to fit.
        for (size_t i = 0; i < textes.size(); ++i) snprintf(lsstate[s] + i * LONG_SSTATE, LONG_SSTATE, "%s", textes[i]);
        listate[s] = int(choix.size());
        lcstate[s] = choix.empty() ? nullptr : static_cast<int32_t*>(mallocC(unsigned(choix.size()) * sizeof(int32_t)));
        for (size_t i = 0; i < choix.size(); ++i) lcstate[s][i] = choix[i];
    }
    // Describes a list for a direct call, with type 0 for single selection and 1 for multiple. The
    // state has to be filled first, because the number of entries is taken from it.
    GRX_MSG liste(int s, int pan, int type = 0)
    {
        GRX_MSG m;
        grx_init_message(&m);
        m.clef = 55000 + s;
        m.type = type;
        m.ival = 0;
        m.x = 20;
        m.y = 20;
        m.largeur = 200;
        m.hauteur = 150;
        m.nb_cara = lnstate[s];
        m.fen_mere = f_;
        m.nobou = pan;
        return m;
    }
    Widget widget(int pan, int s) { return static_cast<Widget>(grx_recup_objet_item_liste(pan, s)); }
    static std::vector<std::string> textes(Widget l)
    {
        XmStringTable t = nullptr;
        int n = 0;
        // The table belongs to the widget and is not freed here; only the text made from each
        // entry is.
        XtVaGetValues(l, XmNitems, &t, XmNitemCount, &n, nullptr);
        std::vector<std::string> r;
        for (int i = 0; i < n; ++i) {
            char* c = nullptr;
            XmStringGetLtoR(t[i], const_cast<char*>("tag1"), &c);
            r.push_back(c ? c : "");
            XtFree(c);
        }
        return r;
    }
    static std::vector<int> choisis(Widget l)
    {
        // Starts as null for a list with nothing selected; XtFree accepts that. Otherwise Motif
        // allocates the array for the caller.
        int* pos = nullptr;
        int n = 0;
        std::vector<int> r;
        if (XmListGetSelectedPos(l, &pos, &n)) r.assign(pos, pos + n);
        XtFree(reinterpret_cast<char*>(pos));
        return r;
    }
    // Clicks the middle of a row, numbered from 1, a third of the way across the list.
    void clique(Widget l, int position)
    {
        Dimension w = 0;
        XtVaGetValues(l, XmNwidth, &w, nullptr);
        Position haut = 0;
        Dimension h = 0;
        // Motif answers false for a row that is not visible, which fails the test instead of
        // clicking somewhere else.
        ASSERT_TRUE(XmListPosToBounds(l, position, nullptr, &haut, nullptr, &h));
        int y = haut + h / 2;
        int rx, ry;
        Window e;
        XTranslateCoordinates(x11_disp, XtWindow(l), DefaultRootWindow(x11_disp), w / 3, y, &rx, &ry, &e);
        zvtest::fake_click(peer_, rx, ry);
    }
    // Waits for an element event of the wanted kind only, so the single click that may come before
    // a double click is passed over.
    _GRX_EVENEMENT element(bool double_click = false)
    {
        return wait_for([double_click](const _GRX_EVENEMENT& e) {
            return e.type_evenement == GRX_EVT_ELEMENT && e.element_clique.double_click == (double_click ? 1 : 0);
        });
    }
    PANEL panneaux_[3] = {};
    ITEM_PANEL items_[1];
    int f_ = 0;
};

// A list item of a panel shows the entries and the chosen ones of its state.
TEST_F(Lists, ListItemShowsItsState)
{
    remplit(3, {"un", "deux", "trois", "quatre"}, {1, 3});
    GRX_MSG m;
    grx_init_message(&m);
    // The plain number of the state: creating an item from a panel description leads to the record
    // 55003, whereas liste() passes the full number itself.
    m.clef = 3;
    m.type = 71;
    m.x = 30;
    m.y = 40;
    // In a panel item the height counts rows, hence the four visible entries.
    m.largeur = 10;
    m.hauteur = 4;
    m.fen_mere = f_;
    m.nobou = 0;
    m.prebou = 0;
    ASSERT_EQ(grx_cree_item(&m), 0);
    EXPECT_EQ(m.prebou, 0);
    // Lists are kept in Tab_liste and not among the item's buttons.
    EXPECT_EQ(Liste_btn[0][0].nb_bout, 0);
    Widget l = widget(0, 3);
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(XtName(l), "Liste");
    EXPECT_EQ(textes(l), (std::vector<std::string>{"un", "deux", "trois", "quatre"}));
    // The chosen indices 1 and 3 as Motif positions.
    EXPECT_EQ(choisis(l), (std::vector<int>{2, 4}));
    unsigned char politique = 0;
    int visibles = 0;
    XtVaGetValues(l, XmNselectionPolicy, &politique, XmNvisibleItemCount, &visibles, nullptr);
    EXPECT_EQ(politique, XmMULTIPLE_SELECT);
    EXPECT_EQ(visibles, 4);
    EXPECT_EQ(grx_test_liste_ouverte(3), 1);
    EXPECT_EQ(grx_test_liste_ouverte(4), 0);
    EXPECT_EQ(Tab_liste[0].ietat, 55003);
    EXPECT_EQ(Tab_liste[0].nb_item, 4);
}

// Clicks: a single selection, a double click, the state of the click record.
TEST_F(Lists, ClicksGiveElementEventsAndRecordPositions)
{
    GRX_MSG m = liste(3, 0);
    ASSERT_EQ(grx_cree_item_liste(&m), 0);
    Widget l = widget(0, 3);
    ASSERT_NE(l, nullptr);
    drain();
    // Filled with known values, so that what the click writes can be told from what it leaves,
    // such as the 7 in fen.
    caracs_entree = CARACS_ENTREE{7, 0, 5, {-1, -1, -1, -1}};
    clique(l, 3);
    _GRX_EVENEMENT e = element();
    ASSERT_EQ(e.type_evenement, GRX_EVT_ELEMENT);
    // Row 3 is reported as 2, counted from 0; no_fo gives the index of the list's record.
    EXPECT_EQ(e.element_clique.nobou, 2);
    EXPECT_EQ(e.element_clique.no_fo, 0);
    EXPECT_EQ(Tab_liste[0].nb_choix, 1);
    EXPECT_EQ(Tab_liste[0].tab_choix[0], 2);
    EXPECT_EQ(caracs_entree.etatbouton, 1);
    EXPECT_EQ(caracs_entree.etat, 0);
    EXPECT_EQ(caracs_entree.fen, 7);
    // Longer than the multi-click time, or the next click would be counted together with the one
    // before.
    std::this_thread::sleep_for(std::chrono::milliseconds(XtGetMultiClickTime(x11_disp) + 300));
    clique(l, 1);
    clique(l, 1);
    e = element(true);
    ASSERT_EQ(e.type_evenement, GRX_EVT_ELEMENT);
    EXPECT_EQ(e.element_clique.nobou, 0);
    // 1 after a double click, where the single click left 0.
    EXPECT_EQ(caracs_entree.etat, 1);
    EXPECT_EQ(Tab_liste[0].tab_choix[0], 0);
}

// Multiple selection records every chosen position in Motif's order.
TEST_F(Lists, MultipleSelectionRecordsAllPositions)
{
    GRX_MSG m = liste(3, 0, 1);
    ASSERT_EQ(grx_cree_item_liste(&m), 0);
    Widget l = widget(0, 3);
    drain();
    clique(l, 4);
    // Lets the first click be handled before the second is sent.
    element();
    std::this_thread::sleep_for(std::chrono::milliseconds(XtGetMultiClickTime(x11_disp) + 300));
    clique(l, 2);
    _GRX_EVENEMENT e = wait_for([](const _GRX_EVENEMENT& ev) {
        // Row 2 counted from 0, which tells this event from that of the first click, whose number
        // is 3.
        return ev.type_evenement == GRX_EVT_ELEMENT && ev.element_clique.nobou == 1;
    });
    ASSERT_EQ(e.type_evenement, GRX_EVT_ELEMENT);
    ASSERT_EQ(Tab_liste[0].nb_choix, 2);
    // Ordered by position and not by time: row 4 was clicked first but comes second.
    EXPECT_EQ(Tab_liste[0].tab_choix[0], 1);
    EXPECT_EQ(Tab_liste[0].tab_choix[1], 3);
}

// Refresh from the state: new entries and chosen ones, the size kept; an emptied list.
TEST_F(Lists, RefreshKeepsTheSize)
{
    GRX_MSG m = liste(3, 0);
    ASSERT_EQ(grx_cree_item_liste(&m), 0);
    Widget l = widget(0, 3);
    Dimension w0 = 0, h0 = 0;
    XtVaGetValues(l, XmNwidth, &w0, XmNheight, &h0, nullptr);
    // More entries than before, which could make the list grow if its size were not held. The
    // chosen index 5 is position 6.
    remplit(3, {"a", "b", "c", "d", "e", "f", "g", "h", "i"}, {5});
    ASSERT_EQ(grx_modif_items_liste(3), 0);
    EXPECT_EQ(textes(l).size(), 9u);
    EXPECT_EQ(choisis(l), std::vector<int>{6});
    Dimension w = 0, h = 0;
    XtVaGetValues(l, XmNwidth, &w, XmNheight, &h, nullptr);
    EXPECT_EQ(w, w0);
    EXPECT_EQ(h, h0);
    EXPECT_EQ(Tab_liste[0].nb_item, 9);
    // Both tables of the state are now null with a count of 0, and the refresh has to clear the
    // widget.
    remplit(3, {}, {});
    grx_modif_un_item_liste(3, 0);
    EXPECT_TRUE(textes(l).empty());
    XtVaGetValues(l, XmNwidth, &w, XmNheight, &h, nullptr);
    EXPECT_EQ(w, w0);
    EXPECT_EQ(h, h0);
}

// Changing the selection mode rewrites the panel's item code.
TEST_F(Lists, TypeChangeRewritesTheItemCode)
{
    GRX_MSG m = liste(3, 1);
    ASSERT_EQ(grx_cree_item_liste(&m), 0);
    // The second argument is the new mode: 1 turns item code 70 into 71, and 0 turns it back.
    ASSERT_EQ(grx_change_type_liste(3, 1), 0);
    unsigned char politique = 0;
    XtVaGetValues(widget(1, 3), XmNselectionPolicy, &politique, nullptr);
    EXPECT_EQ(politique, XmMULTIPLE_SELECT);
    EXPECT_EQ(items_[0].type, 71);
    grx_change_type_liste(3, 0);
    XtVaGetValues(widget(1, 3), XmNselectionPolicy, &politique, nullptr);
    EXPECT_EQ(politique, XmSINGLE_SELECT);
    EXPECT_EQ(items_[0].type, 70);
    grx_change_type_liste(9, 1);  // not shown: nothing
    EXPECT_EQ(items_[0].type, 70);
}

// Records keep their index: removed and shown again, in another panel, and past a growth.
TEST_F(Lists, RecordsKeepTheirIndexAcrossGrowth)
{
    GRX_MSG m = liste(3, 0);
    ASSERT_EQ(grx_cree_item_liste(&m), 0);
    grx_supprime_item_liste(0, 3);
    // The record is marked free but keeps its place, so the indices of the others do not move.
    EXPECT_EQ(Tab_liste[0].isys, -1);
    EXPECT_EQ(grx_test_liste_ouverte(3), 0);
    EXPECT_EQ(grx_recup_objet_item_liste(0, 3), nullptr);
    m = liste(3, 0);
    ASSERT_EQ(grx_cree_item_liste(&m), 0);
    // Nb_liste is the index of the last record and not a count. The same panel and state took slot
    // 0 again, so it stays 0.
    EXPECT_EQ(Nb_liste, 0);
    EXPECT_EQ(Tab_liste[0].isys, 0);
    m = liste(3, 1);
    // Beside the first list, which spans 20 to 220, because that one still has to be clicked at
    // the end.
    m.x = 300;
    ASSERT_EQ(grx_cree_item_liste(&m), 0);
    EXPECT_EQ(Nb_liste, 1);
    // Nine more states in a third panel take the records 2 to 10, making eleven in all.
    for (int s = 4; s < 13; ++s) {
        remplit(s, {"x", "y"}, {});
        GRX_MSG k = liste(s, 2);
        // Steps of 40 for lists 35 wide, below the first two, so that none covers another.
        k.x = 20 + 40 * (s - 4);
        k.y = 250;
        k.largeur = 35;
        k.hauteur = 60;
        ASSERT_EQ(grx_cree_item_liste(&k), 0);
    }
    EXPECT_EQ(Nb_liste, 10);
    EXPECT_EQ(Nb_max_liste, 20);
    EXPECT_EQ(Tab_liste[10].ietat, 55012);
    // Places gained by the growth have to be marked free, or a search would take them for lists.
    EXPECT_EQ(Tab_liste[11].isys, -1);
    // The first list still reports its own record after the base moved.
    drain();
    clique(widget(0, 3), 2);
    _GRX_EVENEMENT e = element();
    ASSERT_EQ(e.type_evenement, GRX_EVT_ELEMENT);
    EXPECT_EQ(e.element_clique.no_fo, 0);
    ASSERT_NE(Tab_liste[0].tab_choix, nullptr);
    EXPECT_EQ(Tab_liste[0].tab_choix[0], 1);
}

// Negative sizes and positions attach the list to the edges of a window that is a form.
TEST_F(Lists, NegativeValuesAttachToTheWindow)
{
    GRX_MSG m = liste(3, 0);
    // Style 0 is used here because it gives a form, and only a form has these attachments; the
    // next check makes sure of it.
    m.fen_mere = window(4, 0, 100, 300, 300, 300);
    ASSERT_TRUE(XmIsForm(grx_recup_objet_fen(m.fen_mere)));
    // A negative height becomes a top attachment at a distance of 20, and a negative x a left
    // attachment at 5.
    m.hauteur = -20;
    m.x = -5;
    ASSERT_EQ(grx_cree_item_liste(&m), 0);
    Widget l = widget(0, 3);
    Widget support = XtParent(l);  // the scrolled window carries the attachments
    // Attachments are read as unsigned char and offsets as int, the sizes Xt writes for these
    // resources.
    unsigned char haut = 0, gauche = 0;
    int decalage_haut = 0, decalage_gauche = 0;
    XtVaGetValues(support, XmNtopAttachment, &haut, XmNtopOffset, &decalage_haut, XmNleftAttachment, &gauche,
                  XmNleftOffset, &decalage_gauche, nullptr);
    EXPECT_EQ(haut, XmATTACH_WIDGET);
    EXPECT_EQ(decalage_haut, 20);
    EXPECT_EQ(gauche, XmATTACH_WIDGET);
    EXPECT_EQ(decalage_gauche, 5);
}

}  // namespace
