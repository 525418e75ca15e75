// Buttons: the base, kinds and their resources, texts copied within their buffers, lists,
// scales, and the records of a real click and of keys in a text field.
#include "x11_test.h"

#include <X11/keysym.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>

#include <algorithm>

namespace {

using x11test::Layer;

// Creates buttons of each kind on a real display and checks the layer's return codes, the numbers
// it gives out and the state of the Motif widgets. The fixture opens a window for every test;
// bouton only fills a record, which the test may change before grx_cree_bouton creates the widget
// and writes its number into nobou. For input, centre turns a widget into root coordinates, a peer
// connection sends clicks or keys, and wait_for picks the expected record, with drain between the
// steps.
class Buttons : public Layer {
protected:
    void SetUp() override
    {
        Layer::SetUp();
        if (HasFatalFailure()) return;
        f_ = window(1, 0x10, 100, 300, 500, 400);
    }
    GRX_BOUTON bouton(int type, const char* titre, int x, int y)
    {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = type;
        b.fen_mere = f_;
        b.x = x;
        b.y = y;
        snprintf(b.titre, sizeof b.titre, "%s", titre);
        return b;
    }
    void centre(int nobou, int* rx, int* ry)
    {
        Widget w = grx_recup_objet_bout(nobou);
        Dimension l = 0, h = 0;
        XtVaGetValues(w, XtNwidth, &l, XtNheight, &h, nullptr);
        Window e;
        XTranslateCoordinates(x11_disp, XtWindow(w), DefaultRootWindow(x11_disp), l / 2, h / 2, rx, ry, &e);
    }
    int f_ = 0;
};

TEST_F(Buttons, DefaultsAndKinds)
{
    GRX_BOUTON b;
    // Filling the record first proves that the defaults are written by grx_init_bouton and were
    // not there by luck.
    memset(&b, 0x55, sizeof b);
    grx_init_bouton(&b);
    EXPECT_EQ(b.nobou, -1);
    EXPECT_EQ(b.type, 1);
    EXPECT_EQ(b.attrib, 8209);
    EXPECT_EQ(b.no_fo, -1);
    EXPECT_EQ(b.ref_fen_mere, nullptr);
    EXPECT_EQ(b.titre[0], 0);
    for (int t : {1, 2, 4, 8, 16, 32, 128, 512, 768, 1024, 4096}) {
        GRX_BOUTON c = bouton(t, "k", 10, 10);
        c.largeur = 60;
        c.hauteur = 30;
        EXPECT_EQ(grx_cree_bouton(&c), 0) << t;
        EXPECT_GE(c.nobou, 0) << t;
        EXPECT_NE(grx_recup_objet_bout(c.nobou), nullptr) << t;
    }
    GRX_BOUTON e = bouton(64, "echelle", 10, 10);
    e.largeur = 200;
    e.hauteur = 30;
    e.attrib = 0x11 | 0x200;
    // Lower bound 0, upper bound 100, starting value 100; the start is dropped because it equals
    // the upper bound.
    e.tabi[1] = 0; e.tabi[2] = 100; e.tabi[3] = 100;
    ASSERT_EQ(grx_cree_bouton(&e), 0);
    int v = -1;
    XmScaleGetValue(grx_recup_objet_bout(e.nobou), &v);
    EXPECT_EQ(v, 0);  // 100 is not strictly inside the bounds
    // Kind 256 lives three widgets above the window's: a top-level panel has no such parent.
    GRX_BOUTON bas = bouton(256, "bas", 0, 0);
    bas.tabi[1] = 2;
    EXPECT_EQ(grx_cree_bouton(&bas), -1);
    // The codes differ by cause: an unknown kind gives -2, a parent window that cannot be used
    // gives -1.
    GRX_BOUTON x = bouton(3, "inconnu", 0, 0);
    EXPECT_EQ(grx_cree_bouton(&x), -2);
    GRX_BOUTON sans = bouton(1, "s", 0, 0);
    sans.fen_mere = -1;
    EXPECT_EQ(grx_cree_bouton(&sans), -1);
    // No window has the number 60 here; a number of plausible form is refused as well as -1.
    sans.fen_mere = 60;
    EXPECT_EQ(grx_cree_bouton(&sans), -1);
    // Kind 4096 without a colour takes colour 0.
    GRX_BOUTON c = bouton(4096, "c", 0, 0);
    ASSERT_EQ(grx_cree_bouton(&c), 0);
    EXPECT_EQ(c.coul_fond, 0);
    EXPECT_EQ(grx_recup_couleur_bouton(c.nobou), grx_recup_couleur(0));
}

TEST_F(Buttons, FullBaseAndReuse)
{
    // Numbers are given in order from 0 to 999, which fills the base.
    for (int i = 0; i < 1000; ++i) {
        GRX_BOUTON b = bouton(16, "l", 0, 0);
        b.attrib = 0x10;
        ASSERT_EQ(grx_cree_bouton(&b), 0) << i;
        ASSERT_EQ(b.nobou, i);
    }
    GRX_BOUTON b = bouton(16, "l", 0, 0);
    // The refusal also prints a message, captured here so that it can be compared.
    testing::internal::CaptureStdout();
    EXPECT_EQ(grx_cree_bouton(&b), -3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Depassement de taille de la base des boutons\n");
    // A refused creation leaves the number at its default, so the same record can be used again
    // below.
    EXPECT_EQ(b.nobou, -1);
    grx_detruit_bouton(417);
    EXPECT_EQ(grx_recup_objet_bout(417), nullptr);
    EXPECT_EQ(grx_cree_bouton(&b), 0);
    // The only free place is the one just released, so its number comes back.
    EXPECT_EQ(b.nobou, 417);
    EXPECT_EQ(grx_recup_objet_bout(1000), nullptr);
    EXPECT_EQ(grx_recup_objet_bout(-1), nullptr);
    // The reverse search, from the widget to its number.
    EXPECT_EQ(grx_recup_indice_bout(grx_recup_objet_bout(12)), 12);
}

// The field's text is copied up to what the caller's buffer holds, never past it.
TEST_F(Buttons, TextCopiesStayInTheirBuffers)
{
    GRX_BOUTON b = bouton(32, "initial", 10, 10);
    b.tabi[0] = 20;
    ASSERT_EQ(grx_cree_bouton(&b), 0);
    std::string longue(600, 'z');
    grx_change_texte(b.nobou, longue.data());
    // All 600 characters are accepted although the field was created with 20 in tabi[0], which
    // does not limit the text.
    EXPECT_EQ(XmTextFieldGetInsertionPosition(grx_recup_objet_bout(b.nobou)), 600);
    // Sixteen bytes for the text and eight guard characters behind them; a copy that runs over
    // would change a #.
    std::vector<char> petit(16 + 8, '#');
    grx_recup_texte_bouton(b.nobou, petit.data(), 16);
    // A size of 16 gives 15 characters and the terminating zero.
    EXPECT_EQ(std::string(petit.data()), std::string(15, 'z'));
    EXPECT_TRUE(std::all_of(petit.begin() + 16, petit.end(), [](char c) { return c == '#'; }));
    char grand[700];
    grx_recup_texte_bouton(b.nobou, grand, sizeof grand);
    EXPECT_EQ(strlen(grand), 600u);
    char defaut[256];
    // Without a size the call assumes 256 bytes, so 255 characters arrive.
    grx_recup_texte_bouton(b.nobou, defaut);
    EXPECT_EQ(strlen(defaut), 255u);
    // Columns from a width: 10 characters and a little more.
    GRX_BOUTON c = bouton(32, "", 10, 60);
    // With -1 the columns are worked out from the width: 10 characters and 3 spare pixels give 10,
    // the remainder being dropped.
    c.tabi[0] = -1;
    c.largeur = 10 * grx_recup_lar_carac_alpha() + 3;
    ASSERT_EQ(grx_cree_bouton(&c), 0);
    short colonnes = 0;
    XtVaGetValues(grx_recup_objet_bout(c.nobou), XmNcolumns, &colonnes, nullptr);
    EXPECT_EQ(colonnes, 10);
    // The width for an entry counts one character more than asked: 4 gives 5.
    EXPECT_EQ(grx_calc_larg_saisie(4), 5 * grx_recup_lar_carac_alpha());
}

TEST_F(Buttons, ListNewestFirst)
{
    GRX_BOUTON b = bouton(128, "liste", 10, 10);
    b.largeur = 200;
    b.hauteur = 100;
    ASSERT_EQ(grx_cree_bouton(&b), 0);
    // The empty text is not added, hence the count of 3.
    for (const char* t : {"A", "B", "C", ""}) grx_ajoute_element_dans_liste(b.nobou, const_cast<char*>(t));
    EXPECT_EQ(grx_recup_nombre_elements_dans_list(b.nobou), 3);
    char buf[256] = "untouched";
    // Positions start at 1 and the newest element comes first, so 1 is C and 3 is A.
    EXPECT_EQ(grx_recup_element_dans_liste(b.nobou, 1, buf), 1);
    EXPECT_STREQ(buf, "C");
    EXPECT_EQ(grx_recup_element_dans_liste(b.nobou, 3, buf), 1);
    EXPECT_STREQ(buf, "A");
    // Marks the buffer again, to show that positions 4 and 0 return 0 without writing to it.
    strcpy(buf, "untouched");
    EXPECT_EQ(grx_recup_element_dans_liste(b.nobou, 4, buf), 0);
    EXPECT_EQ(grx_recup_element_dans_liste(b.nobou, 0, buf), 0);
    EXPECT_STREQ(buf, "untouched");
    // An unknown button gives -1, which keeps it apart from a position that is out of range.
    EXPECT_EQ(grx_recup_nombre_elements_dans_list(999), -1);
    EXPECT_EQ(grx_recup_element_dans_liste(999, 1, buf), -1);
}

TEST_F(Buttons, LooksAndSensitivity)
{
    GRX_BOUTON b = bouton(1, "look", 10, 10);
    b.attrib = 0x1;  // shown, not sensitive
    ASSERT_EQ(grx_cree_bouton(&b), 0);
    Widget w = grx_recup_objet_bout(b.nobou);
    EXPECT_FALSE(XtIsSensitive(w));
    // The argument works against the name: 0 makes the button sensitive and -1 makes it
    // insensitive.
    grx_desactive_bouton(b.nobou, 0);
    EXPECT_TRUE(XtIsSensitive(w));
    grx_desactive_bouton(b.nobou, -1);
    EXPECT_FALSE(XtIsSensitive(w));
    EXPECT_EQ(grx_bouton_est_il_enfonce(b.nobou), 0);
    grx_enfonce_bouton(b.nobou);
    EXPECT_EQ(grx_bouton_est_il_enfonce(b.nobou), 1);
    grx_souligne_bouton(b.nobou);
    unsigned char s1 = 0, s2 = 0;
    XtVaGetValues(w, XmNshadowType, &s1, nullptr);
    // Releasing the button this way clears the pressed state but keeps the shadow type set by
    // grx_souligne_bouton.
    grx_relache_bouton_ras(b.nobou);
    XtVaGetValues(w, XmNshadowType, &s2, nullptr);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(grx_bouton_est_il_enfonce(b.nobou), 0);
    EXPECT_EQ(grx_bouton_est_il_enfonce(999), 0);
    // Marks that must survive a request for a button that does not exist.
    int lw = -7, lh = -7;
    grx_recup_taille_bouton(999, &lw, &lh);
    EXPECT_EQ(lw, -7);
}

// A real click on a push button gives its function code; keys in a text field give Tab records.
TEST_F(Buttons, ClickAndKeysGiveRecords)
{
    GRX_BOUTON b = bouton(512, "Valider", 20, 20);
    b.no_fo = 4321;
    // This value returns in the record as valeur, next to the function code from no_fo.
    b.tabi[4] = 77;
    ASSERT_EQ(grx_cree_bouton(&b), 0);
    GRX_BOUTON t = bouton(32, "texte", 20, 100);
    t.no_fo = 55;
    t.tabi[0] = 10;
    ASSERT_EQ(grx_cree_bouton(&t), 0);
    drain();
    int rx, ry;
    centre(b.nobou, &rx, &ry);
    zvtest::fake_click(peer_, rx, ry);
    _GRX_EVENEMENT e = wait_for([](const _GRX_EVENEMENT& ev) { return ev.type_evenement == GRX_EVT_FONCTION; });
    ASSERT_EQ(e.type_evenement, GRX_EVT_FONCTION);
    EXPECT_EQ(e.exec_fonction.nofen, f_);
    EXPECT_EQ(e.exec_fonction.nobou, b.nobou);
    EXPECT_EQ(e.exec_fonction.no_fo, 4321);
    EXPECT_EQ(e.exec_fonction.valeur, 77);

    centre(t.nobou, &rx, &ry);
    zvtest::fake_click(peer_, rx, ry);
    drain();
    // The focus is put on the field again before every key, so each key reaches it whatever the
    // previous one did.
    grx_force_focus_sur_bouton(t.nobou);
    drain();
    zvtest::fake_key(peer_, XK_Tab);
    e = wait_for([](const _GRX_EVENEMENT& ev) { return ev.type_evenement == GRX_EVT_TAB; });
    EXPECT_EQ(e.type_evenement, GRX_EVT_TAB);
    EXPECT_EQ(e.exec_fonction.no_fo, 55);
    EXPECT_STREQ(e.exec_fonction.chaine, "texte");
    grx_force_focus_sur_bouton(t.nobou);
    drain();
    // Tab with Shift has a record type of its own, not a flag in the Tab record.
    zvtest::fake_key(peer_, XK_Tab, ShiftMask);
    e = wait_for([](const _GRX_EVENEMENT& ev) { return ev.type_evenement == GRX_EVT_BACKTAB; });
    EXPECT_EQ(e.type_evenement, GRX_EVT_BACKTAB);
    grx_force_focus_sur_bouton(t.nobou);
    drain();
    // Return gives the same record type as a click on a push button, here with the field's text in
    // chaine.
    zvtest::fake_key(peer_, XK_Return);
    e = wait_for([](const _GRX_EVENEMENT& ev) { return ev.type_evenement == GRX_EVT_FONCTION; });
    EXPECT_EQ(e.exec_fonction.nobou, t.nobou);
    EXPECT_STREQ(e.exec_fonction.chaine, "texte");
}

}  // namespace

namespace {

using ButtonLists = x11test::Layer;

// Choosing a list element by a click gives record 32 with its text; a double click gives it again
// with the double-click mark.
TEST_F(ButtonLists, ClickedElements)
{
    int f = window(1, 0x10, 100, 300, 400, 300);
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.type = 128;
    b.fen_mere = f;
    b.x = 10;
    b.y = 10;
    b.largeur = 200;
    b.hauteur = 120;
    snprintf(b.titre, sizeof b.titre, "liste");
    ASSERT_EQ(grx_cree_bouton(&b), 0);
    // Added in reverse, since the newest goes to the front: the list shows un, deux, trois.
    for (const char* t : {"trois", "deux", "un"}) grx_ajoute_element_dans_liste(b.nobou, const_cast<char*>(t));
    drain();
    Widget w = grx_recup_objet_bout(b.nobou);
    int rx, ry;
    Window e;
    // The second element, a little below the first line.
    Dimension hl = 0;
    XtVaGetValues(w, XtNheight, &hl, nullptr);
    int ligne = fontstruct->ascent + fontstruct->descent;
    // Aims at the middle of the second line: with a line height of 13 pixels, y is 4 + 13 + 6 =
    // 23.
    XTranslateCoordinates(x11_disp, XtWindow(w), DefaultRootWindow(x11_disp), 30, 4 + ligne + ligne / 2, &rx, &ry, &e);
    zvtest::fake_click(peer_, rx, ry);
    _GRX_EVENEMENT r = wait_for([](const _GRX_EVENEMENT& ev) { return ev.type_evenement == GRX_EVT_ELEMENT; });
    ASSERT_EQ(r.type_evenement, GRX_EVT_ELEMENT);
    EXPECT_EQ(r.element_clique.nofen, f);
    EXPECT_EQ(r.element_clique.nobou, b.nobou);
    EXPECT_EQ(r.element_clique.no_fo, -1);
    EXPECT_EQ(r.element_clique.double_click, 0);
    EXPECT_STREQ(r.element_clique.chaine, "deux");
    // A second click at the same point completes the double click, so it has to follow soon after
    // the first. The condition asks for the mark and passes over a single-click record that comes
    // before it.
    zvtest::fake_click(peer_, rx, ry);
    r = wait_for([](const _GRX_EVENEMENT& ev) {
        return ev.type_evenement == GRX_EVT_ELEMENT && ev.element_clique.double_click == 1;
    });
    EXPECT_EQ(r.element_clique.double_click, 1);
    EXPECT_STREQ(r.element_clique.chaine, "deux");
}

}  // namespace
