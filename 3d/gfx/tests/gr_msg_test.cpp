// Message window pages on a real X server: items built and read back from their widgets, user
// actions typed and clicked through XTest, list references, and refused pages and items.
#include "gx_test.h"

#include "ba_clc.h"
#include "gr_msg.h"

#include <X11/keysym.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

std::string label(Widget w)
{
    XmString x = nullptr;
    XtVaGetValues(w, XmNlabelString, &x, nullptr);
    char* t = nullptr;
    std::string r;
    if (x && XmStringGetLtoR(x, const_cast<char*>("tag1"), &t) && t) r = t;
    else if (x && XmStringGetLtoR(x, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &t) && t) r = t;
    XtFree(t);
    if (x) XmStringFree(x);
    return r;
}

std::string field(Widget w)
{
    char* t = XmTextFieldGetString(w);
    std::string r = t ? t : "";
    XtFree(t);
    return r;
}

// Every table of the pages, to compare before and after a refused operation.
struct Tables {
    std::vector<GRX_MSG*> clefs;
    std::vector<GRX_MSG_BOU_CLEF*> boutons;
    std::vector<int> nb, nofen;
    std::vector<void*> liste;
    int page, nb_clefs, ind_bou, courante;
    std::vector<char> partage;
    static Tables lit()
    {
        Tables t;
        t.clefs.assign(tab_clefs, tab_clefs + GRX_MSG_NB_PAGES);
        t.boutons.assign(tab_boutons_clefs, tab_boutons_clefs + GRX_MSG_NB_PAGES);
        t.nb.assign(tab_nb_clefs, tab_nb_clefs + GRX_MSG_NB_PAGES);
        t.nofen.assign(tab_nofen, tab_nofen + GRX_MSG_NB_PAGES);
        t.liste.assign(tab_liste, tab_liste + GRX_MSG_NB_PAGES);
        t.page = msg_ind_page;
        t.nb_clefs = msg_nb_clefs;
        t.ind_bou = msg_ind_bou;
        t.courante = msg_ind_page_courante;
        auto* a = reinterpret_cast<const char*>(grx_tab_clefs);
        auto* b = reinterpret_cast<const char*>(grx_tab_boutons_clefs);
        t.partage.assign(a, a + sizeof grx_tab_clefs);
        t.partage.insert(t.partage.end(), b, b + sizeof grx_tab_boutons_clefs);
        return t;
    }
    bool operator==(const Tables&) const = default;
};

class MessagePages : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        snprintf(sstate[6], LONG_SSTATE, "%s", zvtest::data_file("msg").c_str());
        ASSERT_EQ(config_calculatrice(), 0);
        msg_ind_page_courante = 0;
        // saisie_messages waits without end for an accepted action: a lost click ends the run.
        alarm(120);
    }
    void TearDown() override
    {
        alarm(0);
        for (int p = 0; p < GRX_MSG_NB_PAGES; ++p)
            if (tab_nofen[p] >= 0) {
                select_page(p);
                supprime_fentre_message_alpha();
            }
        Graphics::TearDown();
    }

    // Starts page p with the three fixed buttons or without them.
    int start(int p, bool fixes, int nb = 0, GRX_MSG* items = nullptr, GRX_MSG_BOU_CLEF* boutons = nullptr)
    {
        grx_init_fenetre(&fen_);
        fen_.x = 40 + 30 * p;
        fen_.y = 950;
        fen_.droite = 760;
        fen_.haut = 560;
        snprintf(fen_.titre, sizeof fen_.titre, "Page %d", p);
        char b1[] = "OK", b2[] = "Cancel", b3[] = "Help";
        return init_creation_fenetre_message_alpha(1, &fen_, fixes ? b1 : nullptr, fixes ? b2 : nullptr,
                                                   fixes ? b3 : nullptr, p, nb, items, boutons);
    }
    int finish()
    {
        int r = cree_fenetre_message_alpha(&fen_);
        settle();
        std::this_thread::sleep_for(200ms);
        settle();
        return r;
    }
    GRX_MSG item(int clef, int type, int x, int y, int attribut = 0, const char* cval = "")
    {
        GRX_MSG m;
        grx_init_message(&m);
        m.clef = clef;
        m.type = type;
        m.x = x;
        m.y = y;
        m.attribut = attribut;
        m.fen_mere = fen_.nofen;
        snprintf(m.cval, sizeof m.cval, "%s", cval);
        return m;
    }
    GRX_MSG choice(int clef, int x, int y, int attribut, int ival, std::vector<const char*> textes)
    {
        GRX_MSG m = item(clef, 8, x, y, attribut);
        textes_ = textes;
        m.choix = const_cast<char**>(textes_.data());
        m.nb_deci = int(textes_.size());
        m.ival = ival;
        m.nb_cara = 8;
        snprintf(m.titre, sizeof m.titre, "Shape");
        return m;
    }
    // The stored item of a key on the current page.
    GRX_MSG stored(int clef)
    {
        GRX_MSG m;
        grx_init_message(&m);
        EXPECT_GE(lit_message(clef, &m), 0) << clef;
        return m;
    }
    Widget widget(int nobou) { return grx_recup_objet_bout(nobou); }
    // A button of that label in the shell of w.
    static Widget by_label(Widget w, const char* texte)
    {
        while (w && !XtIsShell(w)) w = XtParent(w);
        return w ? search_label(w, texte) : nullptr;
    }
    static Widget search_label(Widget w, const char* texte)
    {
        if (!XtIsComposite(w)) return (XmIsPushButton(w) && label(w) == texte) ? w : nullptr;
        WidgetList l = nullptr;
        Cardinal n = 0;
        XtVaGetValues(w, XmNchildren, &l, XmNnumChildren, &n, nullptr);
        for (Cardinal i = 0; i < n; ++i)
            if (Widget r = search_label(l[i], texte)) return r;
        return nullptr;
    }
    // The widget of button k of page p (choice buttons included).
    Widget button(int p, int k) { return widget(tab_boutons_clefs[p][k].nobou); }
    void click(Widget w)
    {
        ASSERT_NE(w, nullptr);
        Dimension W = 0, H = 0;
        XtVaGetValues(w, XtNwidth, &W, XtNheight, &H, nullptr);
        Position rx = 0, ry = 0;
        XtTranslateCoords(w, Position(W / 2), Position(H / 2), &rx, &ry);
        zvtest::fake_click(peer_, rx, ry);
        XSync(peer_, False);
    }
    // Clicks into a text field, empties it and types the keys, then Return.
    void type_into(Widget w, std::vector<KeySym> keys)
    {
        click(w);
        settle();
        XmTextFieldSetString(w, const_cast<char*>(""));
        for (KeySym k : keys) zvtest::fake_key(peer_, k);
        zvtest::fake_key(peer_, XK_Return);
        XSync(peer_, False);
    }

    GRX_FENETRE fen_;
    std::vector<const char*> textes_;
};

// Keys typed for a text.
std::vector<KeySym> keys_of(const char* t)
{
    std::vector<KeySym> v;
    for (const char* c = t; *c; ++c) {
        if (*c == '.') v.push_back(XK_period);
        else if (*c == '/') v.push_back(XK_KP_Divide);
        else if (*c == '-') v.push_back(XK_minus);
        else v.push_back(XStringToKeysym(std::string(1, *c).c_str()));
    }
    return v;
}

}  // namespace

// Every kind of item is built on one page; its stored record, its button codes and its widgets
// agree with what was asked.
TEST_F(MessagePages, APageOfEveryKindReadsBackFromItsWidgets)
{
    ASSERT_EQ(start(0, true), 0);
    ASSERT_GE(fen_.nofen, 0);
    EXPECT_EQ(msg_ind_bou, 3);
    EXPECT_EQ(tab_nb_clefs[0], -1);

    GRX_MSG lab = item(1, 1, 10, 10, 0, "Diameter");
    GRX_MSG txt = item(2, 2, 150, 10, 0, "flange");
    GRX_MSG ent = item(3, 2, 150, 50, 0x20);
    ent.ival = 12;
    ent.nb_cara = 6;
    GRX_MSG ree = item(4, 2, 150, 90, 0x40);
    ree.rval = 3.14159;
    ree.nb_cara = 8;
    ree.nb_deci = 2;
    GRX_MSG bas = item(5, 4, 10, 130, 0, "Hidden lines");
    GRX_MSG opt = choice(6, 10, 170, 0, 1, {"Circle", "Square", "Hexagon"});
    ASSERT_EQ(cree_message(&lab), 0);
    ASSERT_EQ(cree_message(&txt), 0);
    ASSERT_EQ(cree_message(&ent), 0);
    ASSERT_EQ(cree_message(&ree), 0);
    ASSERT_EQ(cree_message(&bas), 0);
    ASSERT_EQ(cree_message(&opt), 0);
    GRX_MSG radio = choice(7, 10, 220, 0x20, 2, {"Left", "Centre", "Right"});
    ASSERT_EQ(cree_message(&radio), 0);
    GRX_MSG cases = choice(8, 10, 290, 0x40, 0b101, {"X", "Y", "Z"});
    ASSERT_EQ(cree_message(&cases), 0);
    GRX_MSG menu = choice(9, 400, 220, 0x10, 1, {"Steel", "Brass"});
    ASSERT_EQ(cree_message(&menu), 0);
    GRX_MSG pous = item(10, 16, 400, 10, 0, "Apply");
    ASSERT_EQ(cree_message(&pous), 0);
    GRX_MSG sel = item(11, 32, 400, 300);
    sel.largeur = 200;
    sel.hauteur = 60;
    sel.nb_cara = 0;
    sel.nb_deci = 50;
    sel.ival = 20;
    ASSERT_EQ(cree_message(&sel), 0);
    ASSERT_EQ(finish(), 0);
    screenshot("message_page");

    EXPECT_EQ(tab_nb_clefs[0], 11);
    EXPECT_EQ(tab_nofen[0], fen_.nofen);
    // Buttons: 3 fixed, 6 single items, 3 + 3 + 2 choice toggles, 2 more single items.
    EXPECT_EQ(msg_ind_bou, 3 + 6 + 3 + 3 + 2 + 2);
    // A text item without a width takes the length of its text; the caller gets the size back.
    EXPECT_EQ(lab.nb_cara, 8);
    EXPECT_EQ(lab.largeur, 8 * grx_recup_lar_carac_alpha() + grx_recup_lar_sup_alpha());
    EXPECT_EQ(ent.largeur, 6 * grx_recup_lar_carac_alpha());

    select_page(0);
    struct Cas {
        int clef, index, prebou;
    } cas[] = {{1, 0, 3}, {2, 1, 4}, {3, 2, 5}, {4, 3, 6}, {5, 4, 7}, {6, 5, 8},
               {7, 6, 9}, {8, 7, 12}, {9, 8, 15}, {10, 9, 17}, {11, 10, 18}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.clef);
        GRX_MSG m;
        grx_init_message(&m);
        m.clef = -77;
        EXPECT_EQ(lit_message(c.clef, &m), c.index);
        EXPECT_EQ(m.clef, -77);  // the key is not copied
        EXPECT_EQ(m.prebou, c.prebou);
        EXPECT_EQ(tab_boutons_clefs[0][c.prebou].clef, c.clef);
        EXPECT_EQ(tab_boutons_clefs[0][c.prebou].bouton, 0);
        STRUCTURE_BOUTON* s = nullptr;
        grx_recup_structure_bouton(tab_boutons_clefs[0][c.prebou].nobou, &s);
        if (m.type == 8 && m.attribut) continue;  // choice toggles: below
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->no_fo, c.prebou);
        EXPECT_EQ(tab_boutons_clefs[0][c.prebou].nobou, m.nobou);
    }

    EXPECT_EQ(label(widget(stored(1).nobou)), "Diameter");
    EXPECT_EQ(field(widget(stored(2).nobou)), "flange");
    EXPECT_EQ(field(widget(stored(3).nobou)), "12");
    EXPECT_EQ(field(widget(stored(4).nobou)), "3.14");
    EXPECT_TRUE(XmIsTextField(widget(stored(4).nobou)));
    EXPECT_EQ(label(widget(stored(5).nobou)), "Hidden lines");
    EXPECT_EQ(label(widget(stored(6).nobou)), "Square");
    EXPECT_EQ(label(widget(stored(10).nobou)), "Apply");
    int v = -1;
    XmScaleGetValue(widget(stored(11).nobou), &v);
    EXPECT_EQ(v, 20);

    // Choice groups: one toggle per choice, codes in order, pressed as ival says.
    struct Groupe {
        int clef, prebou;
        std::vector<std::string> textes;
        std::vector<bool> presse;
    } groupes[] = {
        {7, 9, {"Left", "Centre", "Right"}, {false, false, true}},
        {8, 12, {"X", "Y", "Z"}, {true, false, true}},
    };
    for (const Groupe& g : groupes) {
        SCOPED_TRACE(g.clef);
        EXPECT_NE(stored(g.clef).ref_fen_mere, nullptr);
        for (size_t i = 0; i < g.textes.size(); ++i) {
            const GRX_MSG_BOU_CLEF& bc = tab_boutons_clefs[0][g.prebou + int(i)];
            EXPECT_EQ(bc.clef, g.clef);
            EXPECT_EQ(bc.bouton, int(i));
            Widget w = widget(bc.nobou);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(label(w), g.textes[i]);
            EXPECT_EQ(bool(XmToggleButtonGetState(w)), g.presse[i]);
            STRUCTURE_BOUTON* s = nullptr;
            grx_recup_structure_bouton(bc.nobou, &s);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->no_fo, g.prebou + int(i));
        }
    }
    // The titled list box shows its choices as entries of its own.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(label(button(0, 15 + i)), i ? "Brass" : "Steel");

    // The stored choice texts are the item's own copies.
    GRX_MSG o = tab_clefs[0][5];
    ASSERT_NE(o.choix, nullptr);
    EXPECT_NE(o.choix, opt.choix);
    EXPECT_STREQ(o.choix[2], "Hexagon");
    char t0[80] = "", t1[80] = "", t2[80] = "";
    char* dest[3] = {t0, t1, t2};
    GRX_MSG copie;
    grx_init_message(&copie);
    copie.choix = dest;
    ASSERT_EQ(lit_message(6, &copie), 5);
    EXPECT_EQ(copie.choix, dest);
    EXPECT_STREQ(t0, "Circle");
    EXPECT_STREQ(t2, "Hexagon");
}

// What saisie_messages reports for clicks and typing on a page with fixed buttons.
TEST_F(MessagePages, UserActionsChangeTheItems)
{
    ASSERT_EQ(start(2, true), 0);
    GRX_MSG opt = choice(1, 10, 10, 0, 2, {"Circle", "Square", "Hexagon"});
    ASSERT_EQ(cree_message(&opt), 0);
    GRX_MSG ent = item(2, 2, 10, 60, 0x20);
    ent.ival = 5;
    ent.nb_cara = 6;
    ASSERT_EQ(cree_message(&ent), 0);
    GRX_MSG ree = item(3, 2, 10, 110, 0x40);
    ree.rval = 1.5;
    ree.nb_cara = 8;
    ree.nb_deci = 3;
    ASSERT_EQ(cree_message(&ree), 0);
    GRX_MSG txt = item(4, 2, 10, 160, 0, "flange");
    txt.nb_cara = 12;
    ASSERT_EQ(cree_message(&txt), 0);
    GRX_MSG cases = choice(5, 10, 210, 0x40, 0, {"X", "Y", "Z"});
    ASSERT_EQ(cree_message(&cases), 0);
    GRX_MSG radio = choice(6, 10, 280, 0x20, 0, {"Left", "Centre", "Right"});
    ASSERT_EQ(cree_message(&radio), 0);
    ASSERT_EQ(finish(), 0);
    select_page(0);  // a click makes the button's page current

    GRX_MSG_EVT e;
    // The option choice at its last choice wraps to the first, then moves on.
    for (int attendu : {0, 1}) {
        click(widget(tab_boutons_clefs[2][3].nobou));
        memset(&e, 0, sizeof e);
        ASSERT_EQ(saisie_messages(1, &e), 100);
        EXPECT_EQ(e.type, 1);
        EXPECT_EQ(e.ind_page, 2);
        EXPECT_EQ(e.message.clef, 1);
        EXPECT_EQ(e.message.ival, attendu);
        EXPECT_EQ(msg_ind_page_courante, 2);
        EXPECT_EQ(stored(1).ival, attendu);
        EXPECT_EQ(label(widget(stored(1).nobou)), attendu ? "Square" : "Circle");
    }

    // Typed values: the calculator's result, cut for an integer field; an empty or wrong text
    // keeps the old value, and the field shows the value.
    struct Frappe {
        int clef;
        const char* texte;
        int ival;
        double rval;
        const char* cval;
        const char* montre;
    } frappes[] = {
        {2, "2.7", 2, 1.5, "", "2"},
        {2, "", 2, 1.5, "", "2"},
        {2, "-8/3", -2, 1.5, "", "-2"},
        {2, "q", -2, 1.5, "", "-2"},
        {3, "1/4", -2, 0.25, "", "0.250"},
        {3, "", -2, 0.25, "", "0.250"},
        {4, "bolt", -2, 0.25, "bolt", "bolt"},
    };
    for (const Frappe& f : frappes) {
        SCOPED_TRACE(f.texte);
        GRX_MSG avant = stored(f.clef);
        type_into(widget(avant.nobou), keys_of(f.texte));
        memset(&e, 0, sizeof e);
        ASSERT_EQ(saisie_messages(1, &e), 100);
        EXPECT_EQ(e.type, 1);
        EXPECT_EQ(e.message.clef, f.clef);
        GRX_MSG m = stored(f.clef);
        if (f.clef == 2) {
            EXPECT_EQ(m.ival, f.ival);
        } else if (f.clef == 3) {
            EXPECT_DOUBLE_EQ(m.rval, f.rval);
        } else {
            EXPECT_STREQ(m.cval, f.cval);
        }
        EXPECT_EQ(field(widget(m.nobou)), f.montre);
    }

    // Check boxes flip their own bit; the exclusive group takes the pressed choice.
    click(button(2, 7 + 2));
    ASSERT_EQ(saisie_messages(1, &e), 100);
    EXPECT_EQ(e.message.clef, 5);
    EXPECT_EQ(stored(5).ival, 0b100);
    click(button(2, 7));
    ASSERT_EQ(saisie_messages(1, &e), 100);
    EXPECT_EQ(stored(5).ival, 0b101);
    click(button(2, 7 + 2));
    ASSERT_EQ(saisie_messages(1, &e), 100);
    EXPECT_EQ(stored(5).ival, 0b001);
    click(button(2, 10 + 1));
    // The toggle released by the radio box reports too; the pressed one comes last.
    for (int k = 0; k < 2 && stored(6).ival != 1; ++k) ASSERT_EQ(saisie_messages(1, &e), 100);
    EXPECT_EQ(stored(6).ival, 1);
    EXPECT_EQ(e.message.ival, 1);

    // The fixed buttons give 0, 1, 2 and the page.
    for (int k : {2, 0, 1}) {
        select_page(0);
        const char* textes[] = {"OK", "Cancel", "Help"};
        Widget w = by_label(grx_recup_objet_fen(fen_.nofen), textes[k]);
        ASSERT_NE(w, nullptr) << k;
        click(w);
        memset(&e, 0, sizeof e);
        EXPECT_EQ(saisie_messages(0x1, &e), k);
        EXPECT_EQ(e.ind_page, 2);
    }

    // Escape typed into a field is reported though the mask takes only buttons.
    EXPECT_EQ(msg_ind_page_courante, 0);  // fixed buttons leave the current page
    select_page(2);
    click(widget(stored(4).nobou));
    settle();
    zvtest::fake_key(peer_, XK_Escape);
    XSync(peer_, False);
    memset(&e, 0, sizeof e);
    EXPECT_EQ(saisie_messages(1, &e), 0);
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(e.cara, 27);
    EXPECT_EQ(e.ind_page, 2);
}

// Without fixed buttons the first three item buttons still read as the fixed results.
TEST_F(MessagePages, WithoutFixedButtonsTheFirstThreeButtonsAreFixedResults)
{
    ASSERT_EQ(start(4, false), 0);
    EXPECT_EQ(msg_ind_bou, 0);
    const char* noms[] = {"Zero", "One", "Two", "Three"};
    for (int k = 0; k < 4; ++k) {
        GRX_MSG b = item(k + 1, 16, 10 + 100 * k, 10, 0, noms[k]);
        ASSERT_EQ(cree_message(&b), 0);
    }
    ASSERT_EQ(finish(), 0);
    GRX_MSG_EVT e;
    for (int k : {1, 0, 2}) {
        click(button(4, k));
        memset(&e, 0, sizeof e);
        EXPECT_EQ(saisie_messages(1, &e), k);
        EXPECT_EQ(e.ind_page, 4);
    }
    click(button(4, 3));
    memset(&e, 0, sizeof e);
    EXPECT_EQ(saisie_messages(1, &e), 100);
    EXPECT_EQ(e.type, 1);
    EXPECT_EQ(e.message.clef, 4);
    EXPECT_STREQ(e.message.cval, "Three");
}

// A list is the page's list until another item follows it; a click in it reports the element.
TEST_F(MessagePages, AListThenALabelClearsTheListReference)
{
    ASSERT_EQ(start(3, false), 0);
    const char* el[] = {"alpha", "beta", "gamma"};
    GRX_MSG l = item(1, 64, 10, 10);
    l.choix = const_cast<char**>(el);
    l.nb_deci = 3;
    ASSERT_EQ(cree_message(&l), 0);
    EXPECT_EQ(l.nb_cara, 3);
    ASSERT_NE(tab_liste[3], nullptr);
    ASSERT_EQ(finish(), 0);
    select_page(3);
    int n = -1, pos[8] = {};
    EXPECT_EQ(lit_liste(&n, pos), 0);
    EXPECT_EQ(n, 0);

    // A click on the second entry: the element and the page.
    auto* liste = static_cast<Widget>(tab_liste[3]);
    Dimension W = 0, H = 0;
    XtVaGetValues(liste, XtNwidth, &W, XtNheight, &H, nullptr);
    Position rx = 0, ry = 0;
    XtTranslateCoords(liste, Position(W / 2), Position(H / 2), &rx, &ry);
    zvtest::fake_click(peer_, rx, ry);
    XSync(peer_, False);
    GRX_MSG_EVT e;
    memset(&e, 0, sizeof e);
    ASSERT_EQ(saisie_messages(16, &e), 100);
    EXPECT_EQ(e.type, 16);
    EXPECT_EQ(e.ind_page, 3);
    EXPECT_EQ(e.cara, 2);
    EXPECT_EQ(lit_liste(&n, pos), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(pos[0], 2);

    // The next page: a list, then a label.
    supprime_fentre_message_alpha();
    ASSERT_EQ(start(3, false), 0);
    GRX_MSG l2 = item(1, 64, 10, 10);
    l2.choix = const_cast<char**>(el);
    l2.nb_deci = 3;
    ASSERT_EQ(cree_message(&l2), 0);
    GRX_MSG lab = item(2, 1, 10, 200, 0, "After");
    ASSERT_EQ(cree_message(&lab), 0);
    EXPECT_EQ(tab_liste[3], nullptr);
    ASSERT_EQ(finish(), 0);
    select_page(3);
    n = -5;
    EXPECT_EQ(lit_liste(&n, pos), -1);
    EXPECT_EQ(n, -5);
}

// Page 10 is refused with nothing created, and so is a negative page.
TEST_F(MessagePages, PagesFromTenOnAreRefused)
{
    settle();
    auto fenetres = [&] {
        Window r, p, *f = nullptr;
        unsigned n = 0;
        XQueryTree(peer_, DefaultRootWindow(peer_), &r, &p, &f, &n);
        if (f) XFree(f);
        return n;
    };
    Tables avant = Tables::lit();
    unsigned x_avant = fenetres();
    for (int p : {10, 11, -1}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(start(p, true), -1);
        settle();
        EXPECT_TRUE(Tables::lit() == avant);
        EXPECT_EQ(fenetres(), x_avant);
    }
    EXPECT_EQ(select_page(10), -1);
    EXPECT_TRUE(Tables::lit() == avant);
}

// An item that would not fit in the page's own arrays is refused; nothing moves.
TEST_F(MessagePages, AFullPageRefusesTheExtraItem)
{
    // Own arrays of 2 items and 40 buttons, with a guard after each.
    GRX_MSG items[3];
    GRX_MSG_BOU_CLEF boutons[2 * GRX_MSG_BOUTONS_PAR_CLEF + 1];
    memset(items, 0x5a, sizeof items);
    memset(boutons, 0x5a, sizeof boutons);
    ASSERT_EQ(start(5, false, 2, items, boutons), 0);
    EXPECT_EQ(tab_clefs[5], items);
    GRX_MSG a = item(1, 1, 10, 10, 0, "First");
    ASSERT_EQ(cree_message(&a), 0);

    auto enfants = [&] {
        WidgetList l = nullptr;
        Cardinal n = 0;
        XtVaGetValues(grx_recup_objet_fen(fen_.nofen), XmNchildren, &l, XmNnumChildren, &n, nullptr);
        return n;
    };
    // A group of 40 choices needs more buttons than are left.
    std::vector<std::string> noms(40);
    std::vector<const char*> textes;
    for (int i = 0; i < 40; ++i) {
        noms[i] = "c" + std::to_string(i);
        textes.push_back(noms[i].c_str());
    }
    GRX_MSG trop = choice(2, 10, 60, 0x40, 0, textes);
    std::vector<char> items_avant(reinterpret_cast<char*>(items), reinterpret_cast<char*>(items + 3));
    std::vector<char> boutons_avant(reinterpret_cast<char*>(boutons), reinterpret_cast<char*>(boutons + 41));
    Tables avant = Tables::lit();
    Cardinal n_avant = enfants();
    GRX_MSG trop_avant = trop;
    EXPECT_EQ(cree_message(&trop), -1);
    EXPECT_TRUE(Tables::lit() == avant);
    EXPECT_EQ(enfants(), n_avant);
    EXPECT_EQ(memcmp(&trop, &trop_avant, sizeof trop), 0);
    EXPECT_EQ(std::vector<char>(reinterpret_cast<char*>(items), reinterpret_cast<char*>(items + 3)), items_avant);
    EXPECT_EQ(std::vector<char>(reinterpret_cast<char*>(boutons), reinterpret_cast<char*>(boutons + 41)),
              boutons_avant);

    // The second item fits; a third does not, and nothing is written past the arrays.
    GRX_MSG b = choice(3, 10, 60, 0x40, 0, {"X", "Y"});
    ASSERT_EQ(cree_message(&b), 0);
    items_avant.assign(reinterpret_cast<char*>(items), reinterpret_cast<char*>(items + 3));
    boutons_avant.assign(reinterpret_cast<char*>(boutons), reinterpret_cast<char*>(boutons + 41));
    avant = Tables::lit();
    n_avant = enfants();
    GRX_MSG c = item(4, 1, 10, 120, 0, "Third");
    EXPECT_EQ(cree_message(&c), -1);
    EXPECT_TRUE(Tables::lit() == avant);
    EXPECT_EQ(enfants(), n_avant);
    EXPECT_EQ(std::vector<char>(reinterpret_cast<char*>(items), reinterpret_cast<char*>(items + 3)), items_avant);
    EXPECT_EQ(std::vector<char>(reinterpret_cast<char*>(boutons), reinterpret_cast<char*>(boutons + 41)),
              boutons_avant);
    ASSERT_EQ(finish(), 0);
    EXPECT_EQ(tab_nb_clefs[5], 2);
    // The arrays end with this test.
    select_page(5);
    EXPECT_EQ(supprime_fentre_message_alpha(), 0);
}

// Rewriting items by key changes the stored record and what the widgets show; an unknown key
// changes nothing.
TEST_F(MessagePages, RewritingItemsFollowsOnTheScreen)
{
    ASSERT_EQ(start(1, true), 0);
    GRX_MSG ent = item(1, 2, 10, 10, 0x20);
    ent.ival = 5;
    ent.nb_cara = 6;
    GRX_MSG ree = item(2, 2, 10, 50, 0x40);
    ree.rval = 1.5;
    ree.nb_cara = 8;
    ree.nb_deci = 2;
    GRX_MSG txt = item(3, 2, 10, 90, 0, "old");
    txt.nb_cara = 10;
    GRX_MSG opt = choice(4, 10, 130, 0, 0, {"Circle", "Square", "Hexagon"});
    for (GRX_MSG* m : {&ent, &ree, &txt, &opt}) ASSERT_EQ(cree_message(m), 0);
    GRX_MSG radio = choice(5, 10, 180, 0x20, 0, {"Left", "Centre", "Right"});
    ASSERT_EQ(cree_message(&radio), 0);
    ASSERT_EQ(finish(), 0);
    select_page(1);

    GRX_MSG m = stored(1);
    m.ival = -42;
    EXPECT_EQ(ecrit_message(1, m), 0);
    m = stored(2);
    m.rval = 2.0 / 3.0;
    EXPECT_EQ(recree_message(2, m), 0);
    m = stored(3);
    snprintf(m.cval, sizeof m.cval, "  new text  ");
    m.couleur = 5;
    EXPECT_EQ(ecrit_message(3, m), 0);
    m = stored(4);
    m.ival = 2;
    const char* nouveaux[] = {"Disc", "Box", "Prism"};
    m.choix = const_cast<char**>(nouveaux);
    EXPECT_EQ(ecrit_message(4, m), 0);
    settle();

    EXPECT_EQ(stored(1).ival, -42);
    EXPECT_EQ(field(widget(stored(1).nobou)), "-42");
    EXPECT_DOUBLE_EQ(stored(2).rval, 2.0 / 3.0);
    EXPECT_EQ(field(widget(stored(2).nobou)), "0.67");
    EXPECT_STREQ(stored(3).cval, "  new text  ");
    EXPECT_EQ(stored(3).couleur, 5);
    EXPECT_EQ(field(widget(stored(3).nobou)), "new text");
    EXPECT_EQ(label(widget(stored(4).nobou)), "Prism");
    EXPECT_STREQ(tab_clefs[1][3].choix[0], "Disc");
    EXPECT_NE(tab_clefs[1][3].choix, m.choix);  // copied into the stored texts

    // The group is rebuilt with the new choice pressed, in the same buttons of the page.
    m = stored(5);
    m.ival = 2;
    EXPECT_EQ(ecrit_message(5, m), 0);
    settle();
    GRX_MSG g = stored(5);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GRX_MSG_BOU_CLEF& bc = tab_boutons_clefs[1][g.prebou + i];
        EXPECT_EQ(bc.clef, 5);
        Widget w = widget(bc.nobou);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(bool(XmToggleButtonGetState(w)), i == 2);
        STRUCTURE_BOUTON* s = nullptr;
        grx_recup_structure_bouton(bc.nobou, &s);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->no_fo, 100 + g.prebou + i);
    }
    // One group on the screen, not two.
    int groupes = 0;
    Widget shell = grx_recup_objet_fen(fen_.nofen);
    while (shell && !XtIsShell(shell)) shell = XtParent(shell);
    std::function<void(Widget)> compte = [&](Widget w) {
        if (XmIsToggleButton(w) && label(w) == "Left" && XtIsManaged(w)) ++groupes;
        if (!XtIsComposite(w)) return;
        WidgetList l = nullptr;
        Cardinal n = 0;
        XtVaGetValues(w, XmNchildren, &l, XmNnumChildren, &n, nullptr);
        for (Cardinal i = 0; i < n; ++i) compte(l[i]);
    };
    compte(shell);
    EXPECT_EQ(groupes, 1);

    // An unknown key: nothing changes, neither the tables nor the stored items.
    Tables avant = Tables::lit();
    std::vector<char> items(reinterpret_cast<char*>(tab_clefs[1]), reinterpret_cast<char*>(tab_clefs[1] + 5));
    GRX_MSG x = stored(1);
    x.ival = 999;
    EXPECT_EQ(ecrit_message(77, x), 0);
    GRX_MSG lu;
    grx_init_message(&lu);
    GRX_MSG lu_avant = lu;
    EXPECT_EQ(lit_message(77, &lu), -1);
    EXPECT_EQ(memcmp(&lu, &lu_avant, sizeof lu), 0);
    EXPECT_TRUE(Tables::lit() == avant);
    EXPECT_EQ(std::vector<char>(reinterpret_cast<char*>(tab_clefs[1]), reinterpret_cast<char*>(tab_clefs[1] + 5)), items);
    EXPECT_EQ(field(widget(stored(1).nobou)), "-42");
}

// Removing the page takes its window off the server and gives back the choice texts.
TEST_F(MessagePages, RemovingThePageTakesItsWindowAndTexts)
{
    auto etat = [] {
        ETAT_ALLOC e;
        lit_etat_allocC(&e);
        return std::make_tuple(e.nb_incr, e.reste, e.nb_trous, e.plus_grand_trou);
    };
    settle();
    ASSERT_EQ(start(6, false), 0);
    GRX_MSG lab = item(1, 1, 10, 10, 0, "Label");
    ASSERT_EQ(cree_message(&lab), 0);
    auto avant = etat();
    GRX_MSG opt = choice(2, 10, 50, 0, 0, {"a", "b"});
    ASSERT_EQ(cree_message(&opt), 0);
    GRX_MSG cases = choice(3, 10, 100, 0x40, 1, {"X", "Y", "Z"});
    ASSERT_EQ(cree_message(&cases), 0);
    ASSERT_EQ(finish(), 0);
    Widget shell = grx_recup_objet_fen(fen_.nofen);
    while (shell && !XtIsShell(shell)) shell = XtParent(shell);
    ASSERT_NE(shell, nullptr);
    Window xw = XtWindow(shell);
    XWindowAttributes a;
    ASSERT_NE(XGetWindowAttributes(peer_, xw, &a), 0);

    select_page(6);
    EXPECT_EQ(supprime_fentre_message_alpha(), 0);
    settle();
    EXPECT_EQ(tab_nofen[6], -1);
    EXPECT_EQ(tab_clefs[6][1].choix, nullptr);
    EXPECT_EQ(tab_clefs[6][2].choix, nullptr);
    // The choice texts are back: the allocator is as it was before the choices.
    EXPECT_EQ(etat(), avant);
    select_page(6);
    GRX_MSG m;
    grx_init_message(&m);
    EXPECT_EQ(lit_message(1, &m), -1);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    EXPECT_EQ(XGetWindowAttributes(peer_, xw, &a), 0);
}

// Without memory for its choice texts a choice is refused and holds nothing.
TEST_F(MessagePages, ShortMemoryRefusesTheChoice)
{
    auto etat = [] {
        ETAT_ALLOC e;
        lit_etat_allocC(&e);
        return std::make_tuple(e.nb_incr, e.reste, e.nb_trous, e.plus_grand_trou);
    };
    ASSERT_EQ(start(7, false), 0);
    GRX_MSG lab = item(1, 1, 10, 10, 0, "Label");
    ASSERT_EQ(cree_message(&lab), 0);
    std::vector<std::pair<void*, unsigned>> pris;
    testing::internal::CaptureStdout();
    for (unsigned t = 1u << 16; t >= 8; t /= 2)
        while (void* b = mallocC(t)) pris.emplace_back(b, t);
    auto libre = etat();
    Tables avant = Tables::lit();
    GRX_MSG opt = choice(2, 10, 50, 0, 0, {"a", "b", "c"});
    EXPECT_EQ(cree_message(&opt), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(etat(), libre);
    Tables apres = Tables::lit();
    // The stored slot may hold the half-added record; nothing counts it.
    EXPECT_EQ(apres.nb_clefs, avant.nb_clefs);
    EXPECT_EQ(apres.ind_bou, avant.ind_bou);
    EXPECT_EQ(apres.nb, avant.nb);
    EXPECT_EQ(tab_clefs[7][1].choix, nullptr);
    for (auto& [b, t] : pris) freeC(b, t);
    ASSERT_EQ(finish(), 0);
    EXPECT_EQ(tab_nb_clefs[7], 1);
}

// An item the window layer cannot place is refused: not counted, and its texts given back.
TEST_F(MessagePages, AnItemWithoutAParentIsRefused)
{
    auto etat = [] {
        ETAT_ALLOC e;
        lit_etat_allocC(&e);
        return std::make_tuple(e.nb_incr, e.reste, e.nb_trous, e.plus_grand_trou);
    };
    ASSERT_EQ(start(8, false), 0);
    auto mem = etat();
    for (int attribut : {0, 0x40}) {
        SCOPED_TRACE(attribut);
        GRX_MSG opt = choice(1, 10, 10, attribut, 0, {"a", "b"});
        opt.fen_mere = -1;
        Tables avant = Tables::lit();
        EXPECT_EQ(cree_message(&opt), -1);
        Tables apres = Tables::lit();
        EXPECT_EQ(apres.nb_clefs, avant.nb_clefs);
        EXPECT_EQ(apres.ind_bou, avant.ind_bou);
        EXPECT_EQ(tab_clefs[8][0].choix, nullptr);
        EXPECT_EQ(etat(), mem);
    }
    ASSERT_EQ(finish(), 0);
    EXPECT_EQ(tab_nb_clefs[8], 0);
}
