// Message fields: defaults, supports of complex choices read back from Motif, toggles, option
// menus, the placement of message windows and page lists clicked through XTest.
#include "x11_test.h"

#include <Xm/Frame.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

namespace {

using x11test::Layer;

// The record is filled with 0x55 bytes first, so a field that grx_init_message leaves out keeps a
// wrong value and fails its check. rep is the exception: it is set by hand and has to come through
// unchanged, so a caller may attach it before initialising.
TEST(MessageFields, DefaultsLeaveTheSecondTableAlone)
{
    GRX_MSG m;
    memset(&m, 0x55, sizeof m);
    char* rep[1] = {nullptr};
    m.rep = rep;
    EXPECT_EQ(grx_init_message(&m), 0);
    EXPECT_EQ(m.rep, rep);
    EXPECT_EQ(m.clef, -1);
    EXPECT_EQ(m.x, -1);
    EXPECT_EQ(m.y, -1);
    EXPECT_EQ(m.type, 2);
    EXPECT_EQ(m.ival, 1);
    EXPECT_EQ(m.rval, 0.0);
    EXPECT_EQ(m.cval[0], 0);
    EXPECT_EQ(m.titre[0], 0);
    EXPECT_EQ(m.choix, nullptr);
    EXPECT_EQ(m.largeur, -1);
    EXPECT_EQ(m.hauteur, -1);
    EXPECT_EQ(m.attribut, 0);
    EXPECT_EQ(m.couleur, 1);
    EXPECT_EQ(m.nb_cara, 0);
    EXPECT_EQ(m.nb_deci, 0);
    EXPECT_EQ(m.prec, -1);
    EXPECT_EQ(m.suiv, -1);
    EXPECT_EQ(m.fen_mere, -1);
    EXPECT_EQ(m.ref_fen_mere, nullptr);
    EXPECT_EQ(m.nobou, -1);
    EXPECT_EQ(m.prebou, -1);
}

class Messages : public Layer {
protected:
    void SetUp() override
    {
        Layer::SetUp();
        if (HasFatalFailure()) return;
        f_ = window(1, 0x10, 100, 300, 500, 400);
    }
    // ref_fen_mere stays null here; tests that build a support store it there before calling
    // grx_detruit_bascule_complexe, which gets only the record.
    GRX_MSG champ(int type, int attribut)
    {
        GRX_MSG m;
        grx_init_message(&m);
        m.type = type;
        m.attribut = attribut;
        m.x = 20;
        m.y = 30;
        m.fen_mere = f_;
        return m;
    }
    static unsigned char orientation(Widget w)
    {
        unsigned char o = 0;
        XtVaGetValues(w, XmNorientation, &o, nullptr);
        return o;
    }
    static bool radio(Widget w)
    {
        Boolean r = False;
        XtVaGetValues(w, XmNradioBehavior, &r, nullptr);
        return r;
    }
    // Counts managed and unmanaged children alike, so the before and after comparisons catch a
    // hidden widget left behind.
    int enfants() const
    {
        Cardinal n = 0;
        XtVaGetValues(grx_recup_objet_fen(f_), XmNnumChildren, &n, nullptr);
        return int(n);
    }
    // The parent is the support widget, while fen_mere still names the window. The check is an
    // EXPECT because a fatal ASSERT cannot be used in a function returning int. The result is the
    // button number, to be turned into a widget with grx_recup_objet_bout.
    int toggle(Widget parent, const char* titre)
    {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 2;
        b.fen_mere = f_;
        b.ref_fen_mere = parent;
        snprintf(b.titre, sizeof b.titre, "%s", titre);
        EXPECT_EQ(grx_cree_bouton(&b), 0);
        return b.nobou;
    }
    // Root coordinates of the middle of entry `pos` (from 1) of a list.
    void entree(Widget l, int pos, int* rx, int* ry)
    {
        Position x = 0, y = 0;
        Dimension w = 0, h = 0;
        // XmListPosToBounds fails for an entry scrolled out of view, and rx and ry are then left
        // untouched. The bounds are relative to the list's window, so x 2 and width 100 give 52
        // before translation.
        ASSERT_TRUE(XmListPosToBounds(l, pos, &x, &y, &w, &h));
        Window e;
        XTranslateCoordinates(x11_disp, XtWindow(l), DefaultRootWindow(x11_disp), x + w / 2, y + h / 2, rx, ry, &e);
    }
    int f_ = 0;
};

TEST_F(Messages, SupportsFollowTheChoiceBits)
{
    struct Cas { int type, attribut; const char* quoi; };
    // 0x10 gives the frame of an option menu, 0x40 a row of independent toggles, 0x20 a radio box;
    // the first two win over 0x20, so 0x40 | 0x20 is a row without radio behaviour. Bit 2 makes a
    // row or radio box vertical and by itself creates nothing for type 8. Type 1 gives a form with
    // the message's own size.
    const Cas cas[] = {{8, 0x10 | 0x20, "frame"},  {8, 0x10, "frame"},       {8, 0x40 | 0x20, "row"},
                       {8, 0x40, "row"},           {8, 0x40 | 2, "row"},      {8, 0x20, "radio"},
                       {8, 0x20 | 2, "radio"},     {8, 0, "none"},            {8, 2, "none"},
                       {1, 0, "form"}};
    for (const Cas& c : cas) {
        GRX_MSG m = champ(c.type, c.attribut);
        m.largeur = 150;
        m.hauteur = 40;
        int avant = enfants();
        Widget s = grx_cree_support_message(f_, m);
        std::string quoi = c.quoi;
        if (quoi == "none") {
            EXPECT_EQ(s, nullptr) << c.attribut;
            EXPECT_EQ(enfants(), avant);
            continue;
        }
        ASSERT_NE(s, nullptr) << c.attribut;
        // The widgets nest as form, frame, then support. For an option menu the frame itself is
        // returned, so its parent is already the form; in the other cases one more step up is
        // needed.
        Widget cadre = quoi == "frame" ? s : XtParent(s);
        EXPECT_TRUE(XmIsFrame(cadre)) << c.attribut;
        EXPECT_STREQ(XtName(cadre), "Cadre");
        unsigned char ombre = 0;
        XtVaGetValues(cadre, XmNshadowType, &ombre, nullptr);
        EXPECT_EQ(ombre, XmSHADOW_ETCHED_IN);
        Widget forme = XtParent(cadre);
        EXPECT_STREQ(XtName(forme), "Support cadre");
        Position x = 0, y = 0;
        XtVaGetValues(forme, XtNx, &x, XtNy, &y, nullptr);
        EXPECT_EQ(x, 20);
        EXPECT_EQ(y, 30);
        if (quoi != "frame") {
            EXPECT_STREQ(XtName(s), "Support");
        }
        if (quoi == "row" || quoi == "radio") {
            EXPECT_TRUE(XmIsRowColumn(s));
            EXPECT_EQ(radio(s), quoi == "radio") << c.attribut;
            EXPECT_EQ(orientation(s), (c.attribut & 2) ? XmVERTICAL : XmHORIZONTAL) << c.attribut;
        }
        if (quoi == "form") {
            Dimension l = 0, h = 0;
            XtVaGetValues(s, XtNwidth, &l, XtNheight, &h, nullptr);
            EXPECT_EQ(l, 150);
            EXPECT_EQ(h, 40);
        }
        m.ref_fen_mere = s;
        // The form carries the rest, so the window gains one child however deep the support is,
        // and destroying from the inner widget has to remove that form too.
        EXPECT_EQ(enfants(), avant + 1);
        grx_detruit_bascule_complexe(m);
        EXPECT_EQ(enfants(), avant) << c.attribut;
    }
}

TEST_F(Messages, RadioAndRowTogglesAreSetAndCleared)
{
    GRX_MSG m = champ(8, 0x40);
    Widget s = grx_cree_support_message(f_, m);
    ASSERT_NE(s, nullptr);
    std::vector<int> t;
    for (const char* n : {"a", "b", "c"}) t.push_back(toggle(s, n));
    // Bit i stands for toggle i: 0b101 presses a and c and leaves b released.
    int ival = 0b101;
    for (int i = 0; i < 3; ++i)
        if (ival & (1 << i)) grx_enfonce_bascule(t[size_t(i)]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(XmToggleButtonGetState(grx_recup_objet_bout(t[size_t(i)])), (ival >> i) & 1) << i;
    grx_enfonce_bascule(t[0]);  // already set: stays set
    EXPECT_TRUE(XmToggleButtonGetState(grx_recup_objet_bout(t[0])));
    grx_relache_bascule(t[2]);
    grx_relache_bascule(t[1]);
    EXPECT_FALSE(XmToggleButtonGetState(grx_recup_objet_bout(t[2])));
    EXPECT_FALSE(XmToggleButtonGetState(grx_recup_objet_bout(t[1])));
    grx_enfonce_bascule(999);  // no widget: nothing
    for (int n : t) grx_detruit_bouton(n);
    m.ref_fen_mere = s;
    grx_detruit_bascule_complexe(m);
}

TEST_F(Messages, OptionMenuShowsTheChosenEntryAndItsTitle)
{
    GRX_MSG m = champ(8, 0x10);
    snprintf(m.titre, sizeof m.titre, "Matiere");
    Widget s = grx_cree_support_message(f_, m);
    ASSERT_NE(s, nullptr);
    // The pane has to exist before the entries, which take it as parent, and the entries before
    // the title, which needs one as the initial choice. It stays unmanaged because Motif shows a
    // pull-down pane only when its menu button posts it.
    Widget pull = grx_cree_support_bascule_liste(s);
    EXPECT_STREQ(XtName(pull), "Support bascule liste");
    EXPECT_FALSE(XtIsManaged(pull));
    std::vector<Widget> e;
    for (const char* n : {"acier", "alu", "bois"}) {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 512;
        b.fen_mere = f_;
        b.ref_fen_mere = pull;
        snprintf(b.titre, sizeof b.titre, "%s", n);
        ASSERT_EQ(grx_cree_bouton(&b), 0);
        e.push_back(grx_recup_objet_bout(b.nobou));
    }
    Widget menu = grx_cree_titre_bascule_liste(s, pull, e[1], m.titre);
    EXPECT_STREQ(XtName(menu), "Bascule liste");
    Widget h = nullptr, sub = nullptr;
    XmString t = nullptr;
    // XmNmenuHistory is the entry the option menu shows, here alu from e[1]. The label string is a
    // copy, released below with XmStringFree.
    XtVaGetValues(menu, XmNmenuHistory, &h, XmNsubMenuId, &sub, XmNlabelString, &t, nullptr);
    EXPECT_EQ(h, e[1]);
    EXPECT_EQ(sub, pull);
    char* texte = nullptr;
    ASSERT_TRUE(XmStringGetLtoR(t, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &texte));
    EXPECT_STREQ(texte, "Matiere");
    XtFree(texte);
    XmStringFree(t);
    m.ref_fen_mere = s;
    int avant = enfants();
    grx_detruit_bascule_complexe(m);
    EXPECT_EQ(enfants(), avant - 1);
}

TEST_F(Messages, MessageWindowsArePlacedInsideTheScreen)
{
    int bord = grx_get_tabord(), titre = grx_get_tatitre();
    struct Cas { int attrib, x, y, haut, x_attendu, y_attendu; };
    int H = grx_recup_hau_ecran();
    // Bit 1 removes the title and thins the border by one, bit 2 removes the border, and 3 has
    // neither. The input y counts up from the bottom of the screen, the result down from the top:
    // on a 1024-line screen attribute 3 gives 1024 - 200 - 80 = 744. In the last case the top edge
    // would be at 10 - 80 = -70 or higher still, which is held at 0.
    const Cas cas[] = {
        {0, 100, 200, 80, 100 - bord, H - 200 - 80 - titre - bord},
        {1, 100, 200, 80, 100 - (bord - 1), H - 200 - 80 - (bord - 1)},
        {2, 100, 200, 80, 100, H - 200 - 80 - titre},
        {3, 100, 200, 80, 100, H - 200 - 80},
        {0, 0, H - 10, 80, 0, 0},
    };
    for (const Cas& c : cas) {
        GRX_FENETRE f;
        grx_init_fenetre(&f);
        f.type = 5;
        f.attrib = c.attrib;
        f.x = c.x;
        f.y = c.y;
        f.droite = 200;
        f.haut = c.haut;
        ASSERT_EQ(grx_cree_fenetre(&f), 0);
        // The position and height are put back so that placement starts from the case's values,
        // whatever creation left in the record.
        f.x = c.x;
        f.y = c.y;
        f.haut = c.haut;
        EXPECT_EQ(grx_cree_fenetre_message_alpha(&f), 0);
        EXPECT_EQ(f.x, std::max(0, c.x_attendu)) << c.attrib;
        EXPECT_EQ(f.y, std::max(0, c.y_attendu)) << c.attrib;
        Widget shell = grx_recherche_shell(grx_recup_objet_fen(f.nofen));
        EXPECT_TRUE(XtIsRealized(shell));
        grx_detruit_fenetre(f.nofen);
    }
}

TEST_F(Messages, PageListsReportClicksAndSelections)
{
    const char* textes[] = {"un", "deux", "trois", "quatre"};
    GRX_MSG m = champ(64, 0);
    m.choix = const_cast<char**>(textes);
    // For a list, nb_deci is the number of entries and nb_cara the list's number, which
    // grx_lit_liste and grx_detruit_liste take as first argument.
    m.nb_deci = 4;
    m.nb_cara = 3;
    snprintf(m.titre, sizeof m.titre, "liste_simple");
    Widget l = grx_cree_liste(&m);
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(XtName(l), "liste_simple");
    int n = 0, visibles = 0;
    unsigned char politique = 0;
    XtVaGetValues(l, XmNitemCount, &n, XmNvisibleItemCount, &visibles, XmNselectionPolicy, &politique, nullptr);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(visibles, 4);
    EXPECT_EQ(politique, XmSINGLE_SELECT);
    drain();
    int rx, ry;
    entree(l, 2, &rx, &ry);
    zvtest::fake_click(peer_, rx, ry);
    _GRX_EVENEMENT r = wait_for([](const _GRX_EVENEMENT& e) { return e.type_evenement == GRX_EVT_ELEMENT; });
    ASSERT_EQ(r.type_evenement, GRX_EVT_ELEMENT);
    // A click reports the list as -1 minus its number, so list 3 gives -4 and list 0 gives -1.
    // nobou is the entry's position, counted from 1.
    EXPECT_EQ(r.element_clique.nofen, -1 - 3);
    EXPECT_EQ(r.element_clique.nobou, 2);
    EXPECT_EQ(r.element_clique.double_click, 0);
    EXPECT_EQ(caracs_entree.etatbouton, 1);
    EXPECT_EQ(caracs_entree.etat, 0);
    int pos[4] = {};
    grx_lit_liste(3, l, &n, pos);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(pos[0], 2);
    // A double click: a single selection, then the default action. Clicks elsewhere first wait
    // out the toolkit's double-click time.
    std::this_thread::sleep_for(std::chrono::milliseconds(XtGetMultiClickTime(x11_disp) + 300));
    entree(l, 4, &rx, &ry);
    zvtest::fake_click(peer_, rx, ry);
    zvtest::fake_click(peer_, rx, ry);
    r = wait_for([](const _GRX_EVENEMENT& e) { return e.type_evenement == GRX_EVT_ELEMENT && e.element_clique.double_click == 1; });
    ASSERT_EQ(r.type_evenement, GRX_EVT_ELEMENT);
    EXPECT_EQ(r.element_clique.nobou, 4);
    EXPECT_EQ(r.element_clique.nofen, -4);
    EXPECT_EQ(caracs_entree.etat, 1);
    grx_detruit_liste(3, l);
    // After destruction list number 3 reads as empty: n is set to 0 rather than left at its old
    // value.
    grx_lit_liste(3, l, &n, pos);
    EXPECT_EQ(n, 0);

    GRX_MSG mm = champ(64, 0x20);
    mm.choix = const_cast<char**>(textes);
    mm.nb_deci = 4;
    mm.nb_cara = 0;
    mm.x = 250;
    snprintf(mm.titre, sizeof mm.titre, "liste_multiple");
    Widget lm = grx_cree_liste(&mm);
    ASSERT_NE(lm, nullptr);
    XtVaGetValues(lm, XmNselectionPolicy, &politique, nullptr);
    EXPECT_EQ(politique, XmMULTIPLE_SELECT);
    drain();
    // Clicks toggle entries independently under XmMULTIPLE_SELECT, so 3 stays selected when 1 is
    // clicked. Without the pause a click could be taken as the second half of a double click.
    for (int p : {3, 1}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(XtGetMultiClickTime(x11_disp) + 300));
        entree(lm, p, &rx, &ry);
        zvtest::fake_click(peer_, rx, ry);
        r = wait_for([p](const _GRX_EVENEMENT& e) { return e.type_evenement == GRX_EVT_ELEMENT && e.element_clique.nobou == p; });
        EXPECT_EQ(r.element_clique.nofen, -1) << p;
    }
    grx_lit_liste(0, lm, &n, pos);
    ASSERT_EQ(n, 2);
    std::vector<int> v(pos, pos + 2);
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int>{1, 3}));
    grx_detruit_liste(0, lm);
}

}  // namespace
