// Panel items: every kind built from its description and read back from Motif, new values and
// sensitivity, title looks, option-menu choices replaced, typing and clicks through XTest.
#include "x11_test.h"

#include "ba_clc.h"
#include "ba_str.h"

#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/SeparatoG.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>

namespace {

using x11test::Layer;

// Has to stay above the highest item index the tests use, which is 6, and below the 99 that stands
// for an index out of range.
const int NB_ITEMS = 8;

// Adds to the base fixture a window and two panels, the first with eight item slots and the second
// with none. The tests fill a message with item(), create the item from it, then compare the
// button base with what Motif reports for the widgets.
class Items : public Layer {
protected:
    void SetUp() override
    {
        Layer::SetUp();
        // A failed ASSERT in the base set-up only leaves that function, so without this check the
        // window would be made with no working layer.
        if (HasFatalFailure()) return;
        f_ = window(1, 0x10, 100, 300, 600, 400);
        // The item counts must be in place before the allocation, which sizes the base from them.
        // The empty second panel serves to test a refusal.
        panneaux_[0].nb_items = NB_ITEMS;
        panneaux_[1].nb_items = 0;
        ASSERT_EQ(grx_alloue_base_items_panels(2, panneaux_), 0);
        cw_ = grx_recup_lar_carac_alpha();
        ch_ = grx_recup_hau_carac_alpha();
    }
    void TearDown() override
    {
        // The buttons are released while the item base still lists them; only then can the base
        // itself go, and the layer last.
        grx_supprime_items(0);
        grx_desalloue_base_items_panels();
        Layer::TearDown();
    }
    // Each call takes the next slot and the next row: the first item is at y 40 in slot 0, the
    // fourth at y 160 in slot 3. One width argument serves as both pixels and characters, because
    // the item codes differ in which they use; -1 gives a title without a field.
    GRX_MSG item(int code, int clef, const char* titre, int largeur = -1, int hauteur = -1)
    {
        GRX_MSG m;
        grx_init_message(&m);
        m.clef = clef;
        m.type = code;
        m.x = 200;
        m.y = 40 + 40 * suivant_;
        m.ival = 0;
        m.rval = 0;
        snprintf(m.titre, sizeof m.titre, "%s", titre);
        m.largeur = m.nb_cara = largeur;
        m.hauteur = hauteur;
        m.couleur = 1;
        m.fen_mere = f_;
        m.nobou = 0;
        // Carries the slot in. Creation overwrites it with the button number of the field, or 0
        // when there is none, so tests that need the slot later save it first.
        m.prebou = suivant_++;
        return m;
    }
    // The buttons of an item that carry a value, which leaves out titles. The count goes in as the
    // room in the array and comes back as the number found, so it has to be set anew for each
    // call.
    std::vector<int> valeurs(int item)
    {
        int out[100];
        int n = 100;
        recup_boutons_item(0, item, &n, out);
        return std::vector<int>(out, out + n);
    }
    // A reference into the live base, not a copy: it shows later changes to the item.
    const BOUTONS_PANEL& boutons(int item) const { return Liste_btn[0][item]; }
    // Both the label and the text made from it are allocated for the caller, hence the two frees.
    // The tag has to match the one the string was built with, otherwise no text is found and the
    // result is empty.
    static std::string libelle(Widget w)
    {
        XmString x = nullptr;
        XtVaGetValues(w, XmNlabelString, &x, nullptr);
        char* t = nullptr;
        std::string r;
        if (x && XmStringGetLtoR(x, const_cast<char*>("tag1"), &t) && t) r = t;
        if (t) XtFree(t);
        if (x) XmStringFree(x);
        return r;
    }
    static std::string champ(int nobou)
    {
        // Motif returns an allocated copy of the field's text, which is released once it is in the
        // string.
        char* t = XmTextFieldGetString(grx_recup_objet_bout(nobou));
        std::string r = t ? t : "";
        XtFree(t);
        return r;
    }
    static bool coche(int nobou)
    {
        // Xt writes the value straight into the variable, so its type must have the size of the
        // resource.
        Boolean s = False;
        XtVaGetValues(grx_recup_objet_bout(nobou), XmNset, &s, nullptr);
        return s;
    }
    // Fake clicks take screen positions, so the middle of the widget is translated to the root
    // window. This needs a realized widget with a window of its own, which a gadget does not have.
    void centre(Widget w, int* rx, int* ry)
    {
        Dimension l = 0, h = 0;
        XtVaGetValues(w, XtNwidth, &l, XtNheight, &h, nullptr);
        Window e;
        XTranslateCoordinates(x11_disp, XtWindow(w), DefaultRootWindow(x11_disp), l / 2, h / 2, rx, ry, &e);
    }
    PANEL panneaux_[2] = {};
    int f_ = 0, cw_ = 0, ch_ = 0, suivant_ = 0;
};

// Field items: the value shown, its function code, the title ending at x, the number handed back.
TEST_F(Items, FieldItemsShowTheirValueAndHandBackTheField)
{
    struct Cas {
        int code, ival;
        double rval;
        const char* cval;
        int nb_cara;
        const char* attendu;
        // A base number for the kind of field plus the item's key, here 7: 53007 for whole
        // numbers, 51507 for text, 54007 for reals. 0 marks the case without a field, which never
        // gets that far.
        int no_fo;
    } cas[] = {
        {30, 42, 0, "", 6, "42", 53000 + 7},
        {34, -7, 0, "", 6, "-7", 53000 + 7},
        {12, 0, 0, "bonjour", 10, "bonjour", 51500 + 7},
        {40, 0, 2.5, "", 10, nullptr, 54000 + 7},
        {12, 0, 0, "sans champ", -1, nullptr, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        GRX_MSG m = item(c.code, 7, "Titre", c.nb_cara);
        m.ival = c.ival;
        m.rval = c.rval;
        snprintf(m.cval, sizeof m.cval, "%s", c.cval);
        // Saved before creation, which moves x and y by one and replaces the slot number.
        int x0 = m.x, y0 = m.y, it = m.prebou;
        ASSERT_EQ(grx_cree_item(&m), 0);
        EXPECT_EQ(m.x, x0 + 1);
        EXPECT_EQ(m.y, y0 + 1);
        const BOUTONS_PANEL& b = boutons(it);
        Widget titre = grx_recup_objet_bout(b.tab_bout[0]);
        ASSERT_NE(titre, nullptr);
        // The flag is 0 for a title and 1 for a button that carries a value; valeurs() relies on
        // it.
        EXPECT_EQ(b.valide[0], 0);
        EXPECT_EQ(libelle(titre), "Titre");
        // A title alone: one button is recorded and no field number is handed back.
        if (c.nb_cara < 1) {
            EXPECT_EQ(b.nb_bout, 1);
            EXPECT_EQ(m.prebou, 0);
            continue;
        }
        ASSERT_EQ(b.nb_bout, 2);
        EXPECT_EQ(b.valide[1], 1);
        EXPECT_EQ(m.prebou, b.tab_bout[1]);
        STRUCTURE_BOUTON* s = nullptr;
        grx_recup_structure_bouton(m.prebou, &s);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->no_fo, c.no_fo);
        std::string attendu;
        if (c.attendu) attendu = c.attendu;
        else {
            char brut[128], net[128];
            // The text of a real depends on the unit and decimal settings, so it is made with the
            // same settings as the field instead of being written out for 2.5.
            clc_convert_to_string(c.rval, brut, 0, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
            str_trim(net, brut);
            attendu = net;
        }
        EXPECT_EQ(champ(m.prebou), attendu);
        EXPECT_EQ(grx_recup_type_istate(m.prebou), 0);
        // The title ends where the field starts.
        int x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(grx_recup_position_taille_item(0, it, c.code, &x, &y, &w, &h), 1);
        Dimension lw = 0, fw = 0;
        XtVaGetValues(titre, XmNwidth, &lw, nullptr);
        XtVaGetValues(grx_recup_objet_bout(m.prebou), XmNwidth, &fw, nullptr);
        // The item is exactly as wide as title and field together, which leaves no gap between
        // them.
        EXPECT_EQ(w, lw + fw);
        // Five letters and one spare cell: 42 pixels when a cell is 7 wide.
        EXPECT_EQ(lw, 6 * cw_);
    }
    // New values and greying through grx_modif_item.
    grx_modif_item(0, 0, 30, 0, 123, 0, nullptr);
    EXPECT_EQ(champ(valeurs(0)[0]), "123");
    EXPECT_FALSE(XtIsSensitive(grx_recup_objet_bout(valeurs(0)[0])));
    EXPECT_TRUE(XtIsSensitive(grx_recup_objet_bout(boutons(0).tab_bout[0])));
    grx_modif_item(0, 2, 12, 1, 0, 0, const_cast<char*>("autre"));
    EXPECT_EQ(champ(valeurs(2)[0]), "autre");
}

// A text typed into a string field comes back with its function code when Return is pressed.
TEST_F(Items, TypingIntoAStringFieldGivesItsCode)
{
    // Key 3 with a string field gives the code 51503 expected at the end.
    GRX_MSG m = item(10, 3, "Nom", 12);
    ASSERT_EQ(grx_cree_item(&m), 0);
    ASSERT_GT(m.prebou, 0);
    drain();
    int rx, ry;
    centre(grx_recup_objet_bout(m.prebou), &rx, &ry);
    zvtest::fake_click(peer_, rx, ry);
    drain();
    grx_force_focus_sur_bouton(m.prebou);
    drain();
    for (KeySym k : {XK_a, XK_b, XK_c}) zvtest::fake_key(peer_, k);
    zvtest::fake_key(peer_, XK_Return);
    // Events of other types may come first, so the wait names the one it wants.
    _GRX_EVENEMENT e = wait_for([](const _GRX_EVENEMENT& ev) { return ev.type_evenement == GRX_EVT_FONCTION; });
    ASSERT_EQ(e.type_evenement, GRX_EVT_FONCTION);
    EXPECT_EQ(e.exec_fonction.no_fo, 51503);
    EXPECT_STREQ(e.exec_fonction.chaine, "abc");
}

// Radio items: the toggles from the message's parts, the set one from the value, a real click.
TEST_F(Items, RadioItemsSetTheirTogglesAndReportClicks)
{
    for (int code : {21, 23}) {
        SCOPED_TRACE(code);
        // The text is split at the dash and the blanks around it are dropped, giving the toggles
        // "Oui" and "Non" and no title.
        GRX_MSG m = item(code, 5, "Oui - Non");
        // 1 sets the first toggle and 0 the second, as the change further down shows.
        m.ival = 1;
        int it = m.prebou;
        ASSERT_EQ(grx_cree_item(&m), 0);
        EXPECT_EQ(m.prebou, 0);
        std::vector<int> v = valeurs(it);
        ASSERT_EQ(v.size(), 2u);
        Widget t0 = grx_recup_objet_bout(v[0]), t1 = grx_recup_objet_bout(v[1]);
        ASSERT_NE(t0, nullptr);
        EXPECT_EQ(libelle(t0), "Oui");
        EXPECT_EQ(libelle(t1), "Non");
        // Toggles sit in a row-column inside an outer form. The form is the widget whose position
        // is reported for the item, so both levels are checked.
        Widget radio = XtParent(t0);
        EXPECT_STREQ(XtName(radio), "Support");
        EXPECT_STREQ(XtName(XtParent(radio)), "Support Radio");
        unsigned char orient = 0;
        XtVaGetValues(radio, XmNorientation, &orient, nullptr);
        EXPECT_EQ(orient, code == 21 ? XmHORIZONTAL : XmVERTICAL);
        EXPECT_TRUE(coche(v[0]));
        EXPECT_FALSE(coche(v[1]));
        // Radio toggles are of type 1; the flag and push buttons of a later test are of type 2.
        EXPECT_EQ(grx_recup_type_bstate(v[0]), 1);
        grx_modif_item(0, it, code, 1, 0, 0, nullptr);
        EXPECT_FALSE(coche(v[0]));
        EXPECT_TRUE(coche(v[1]));
        int x, y, w, h;
        ASSERT_EQ(grx_recup_position_taille_item(0, it, code, &x, &y, &w, &h), 1);
        Widget form = XtParent(radio);
        Position fx = 0;
        XtVaGetValues(form, XmNx, &fx, nullptr);
        EXPECT_EQ(x, fx);
        EXPECT_GT(w, 0);
    }
    // A click on the first toggle of the first item.
    std::vector<int> v = valeurs(0);
    drain();
    int rx, ry;
    centre(grx_recup_objet_bout(v[0]), &rx, &ry);
    zvtest::fake_click(peer_, rx, ry);
    _GRX_EVENEMENT e = wait_for([](const _GRX_EVENEMENT& ev) { return ev.type_evenement == GRX_EVT_FONCTION; });
    ASSERT_EQ(e.type_evenement, GRX_EVT_FONCTION);
    // 52000 plus the key 5.
    EXPECT_EQ(e.exec_fonction.no_fo, 52005);
    EXPECT_EQ(e.exec_fonction.nobou, v[0]);
    // The event counts toggles from 0, so the first one gives 0, although the value 1 was what set
    // it at creation.
    EXPECT_EQ(e.exec_fonction.valeur, 0);
    EXPECT_TRUE(coche(v[0]));
}

// Option-menu items: the title, the padded choices, the choice shown, choices replaced.
TEST_F(Items, OptionMenuItemsShowTheirChoice)
{
    // The first part is the title and the other three are choices. The value counts them from 1,
    // so 2 shows "BB".
    GRX_MSG m = item(31, 9, "Mode-A-BB-CCC", 6);
    m.ival = 2;
    ASSERT_EQ(grx_cree_item(&m), 0);
    const BOUTONS_PANEL& b = boutons(0);
    ASSERT_EQ(b.nb_bout, 4);
    EXPECT_EQ(libelle(grx_recup_objet_bout(b.tab_bout[0])), "Mode");
    std::vector<int> v = valeurs(0);
    ASSERT_EQ(v.size(), 3u);
    // Only the last choice is padded with blanks, up to the six characters asked for, yet all
    // three buttons end up equally wide.
    const char* textes[] = {"A", "BB", "CCC   "};
    for (int i = 0; i < 3; ++i) {
        Widget w = grx_recup_objet_bout(v[i]);
        EXPECT_EQ(libelle(w), textes[i]);
        Dimension l = 0;
        XtVaGetValues(w, XmNwidth, &l, nullptr);
        // Six characters and one spare cell.
        EXPECT_EQ(l, 7 * cw_);
        STRUCTURE_BOUTON* s = nullptr;
        grx_recup_structure_bouton(v[i], &s);
        EXPECT_EQ(s->no_fo, 53009);
        EXPECT_EQ(s->valeur, i + 1);
    }
    // The menu widget is kept in the item's record apart from the buttons of its choices.
    Widget menu = static_cast<Widget>(b.objet_defaut);
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(XtName(menu), "OptionMenu");
    // Asks Motif which choice button the menu shows at the moment.
    auto montre = [&] {
        Widget h = nullptr;
        XtVaGetValues(menu, XmNmenuHistory, &h, nullptr);
        return h;
    };
    EXPECT_EQ(montre(), grx_recup_objet_bout(v[1]));
    grx_modif_item(0, 0, 31, 1, 1, 0, nullptr);
    EXPECT_EQ(montre(), grx_recup_objet_bout(v[0]));
    // 9 lies beyond the three choices, so the one shown stays.
    grx_modif_item(0, 0, 31, 1, 9, 0, nullptr);
    EXPECT_EQ(montre(), grx_recup_objet_bout(v[0]));

    // New choices: the title stays, the old choices go, the state's value is shown.
    istate[IS_GENRE_GRILLE] = 2;
    const char* nouveaux[] = {"X", "YY"};
    ITEM_PANEL ip{31, 1, 9, 0, 0, 4, 1, nullptr};
    // Read before the change, to prove that the title keeps its button number.
    int titre = b.tab_bout[0];
    // With 2 as the third argument the item keeps its four buttons. With 3, in the next call, the
    // title and two new choices remain.
    ASSERT_EQ(grx_change_choix_item(0, 0, 2, 9, &ip, 2, const_cast<char**>(nouveaux)), 0);
    EXPECT_EQ(boutons(0).nb_bout, 4);
    ASSERT_EQ(grx_change_choix_item(0, 0, 3, 9, &ip, 2, const_cast<char**>(nouveaux)), 0);
    ASSERT_EQ(boutons(0).nb_bout, 3);
    EXPECT_EQ(boutons(0).tab_bout[0], titre);
    // v still holds the old numbers here, and the third must now name an empty slot. The list is
    // read again before the new choices are looked at.
    EXPECT_EQ(grx_recup_objet_bout(v[2]), nullptr);
    v = valeurs(0);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(libelle(grx_recup_objet_bout(v[0])), "X");
    Dimension l = 0;
    XtVaGetValues(grx_recup_objet_bout(v[1]), XmNwidth, &l, nullptr);
    // The width 4 from the new description plus one spare cell.
    EXPECT_EQ(l, 5 * cw_);
    EXPECT_EQ(montre(), grx_recup_objet_bout(v[1]));
}

// Flag, push, function, validation and scale items; their codes and looks.
TEST_F(Items, ButtonItemsCarryTheirCodes)
{
    struct Cas {
        // With key 4 the codes follow the kind of item: 52004 for flags, 53004 for scales, a fixed
        // 51000 for code 55, and the key itself for code 61.
        int code, ival, no_fo;
    } cas[] = {{20, 1, 52004}, {22, 1, 52004}, {55, 1, 51000}, {61, 0, 4}, {33, 30, 53004}, {32, 70, 53004}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        GRX_MSG m = item(c.code, 4, "Appliquer", 10, 3);
        m.ival = c.ival;
        int it = m.prebou;
        ASSERT_EQ(grx_cree_item(&m), 0);
        std::vector<int> v = valeurs(it);
        ASSERT_EQ(v.size(), 1u);
        STRUCTURE_BOUTON* s = nullptr;
        grx_recup_structure_bouton(v[0], &s);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->no_fo, c.no_fo);
        Widget w = grx_recup_objet_bout(v[0]);
        ASSERT_NE(w, nullptr);
        // Scales have no pressed state, so they are checked through their Motif resources and skip
        // the button checks below.
        if (c.code == 32 || c.code == 33) {
            int val = -1, mini = -1, maxi = -1;
            unsigned char o = 0;
            XtVaGetValues(w, XmNvalue, &val, XmNminimum, &mini, XmNmaximum, &maxi, XmNorientation, &o, nullptr);
            EXPECT_EQ(val, c.ival);
            EXPECT_EQ(mini, 0);
            EXPECT_EQ(maxi, 100);
            EXPECT_EQ(o, c.code == 32 ? XmVERTICAL : XmHORIZONTAL);
            EXPECT_EQ(grx_recup_type_istate(v[0]), 2);
            grx_modif_item(0, it, c.code, 1, 55, 0, nullptr);
            XtVaGetValues(w, XmNvalue, &val, nullptr);
            EXPECT_EQ(val, 55);
            continue;
        }
        EXPECT_EQ(grx_recup_type_bstate(v[0]), 2);
        // Only codes 20 and 22 are created pressed. Code 55 also gets the value 1 but stays
        // released, as does 61 with 0.
        EXPECT_EQ(grx_bouton_est_il_enfonce(v[0]), c.ival == 1 && c.code < 50 ? 1 : 0);
    }
    // Flag released: the initial background comes back.
    grx_modif_item(0, 0, 20, 1, 0, 0, nullptr);
    EXPECT_EQ(grx_bouton_est_il_enfonce(valeurs(0)[0]), 0);
    Pixel fond = 0;
    XtVaGetValues(grx_recup_objet_bout(valeurs(0)[0]), XmNbackground, &fond, nullptr);
    EXPECT_EQ(fond, Pixel(grx_recup_couleur_init_fond_bouton()));
    // Title operations on an item of value buttons only act on its first button.
    grx_change_titre_item(0, 1, const_cast<char*>("Nouveau"));
    EXPECT_EQ(libelle(grx_recup_objet_bout(valeurs(1)[0])), "Nouveau");
    grx_change_etat_fonction(0, 1, 0);
    EXPECT_EQ(grx_bouton_est_il_enfonce(valeurs(1)[0]), 0);
    grx_change_etat_fonction(0, 1, 1);
    EXPECT_EQ(grx_bouton_est_il_enfonce(valeurs(1)[0]), 1);
    // A real click on the function button gives its own code.
    drain();
    int rx, ry;
    // Slot 3 holds code 61, whose event gives the bare key 4.
    centre(grx_recup_objet_bout(valeurs(3)[0]), &rx, &ry);
    zvtest::fake_click(peer_, rx, ry);
    _GRX_EVENEMENT e = wait_for([](const _GRX_EVENEMENT& ev) { return ev.type_evenement == GRX_EVT_FONCTION; });
    ASSERT_EQ(e.type_evenement, GRX_EVT_FONCTION);
    EXPECT_EQ(e.exec_fonction.no_fo, 4);
}

// Separators and labels are gadgets outside the item, except the placeholder of a label field.
TEST_F(Items, SeparatorsAndLabels)
{
    Widget fen = grx_recup_objet_fen(f_);
    // Counts the window's direct children, since separators and labels are not recorded in the
    // item and leave no other trace there.
    auto compte = [&] { return x11test::children(fen).size(); };
    size_t avant = compte();
    // The title does not fit into 50 pixels, so it is left out and four children are added.
    GRX_MSG m = item(82, 0, "Un titre bien trop long pour le cadre", 50, 30);
    ASSERT_EQ(grx_cree_item(&m), 0);
    EXPECT_EQ(compte(), avant + 4);
    m = item(82, 0, "Cadre", 200, 30);
    ASSERT_EQ(grx_cree_item(&m), 0);
    // Four from the first item and five from this one: at 200 pixels the title fits and comes
    // last.
    EXPECT_EQ(compte(), avant + 9);
    EXPECT_EQ(libelle(x11test::children(fen).back()), "Cadre");
    EXPECT_EQ(boutons(0).nb_bout, 0);
    m = item(91, 0, "Longueur", 8);
    int it = m.prebou;
    ASSERT_EQ(grx_cree_item(&m), 0);
    ASSERT_EQ(boutons(it).nb_bout, 1);
    // The placeholder is recorded like a title, so it counts as a button of the item but not as a
    // value.
    EXPECT_EQ(valeurs(it).size(), 0u);
    Widget place = grx_recup_objet_bout(boutons(it).tab_bout[0]);
    EXPECT_EQ(libelle(place), "-?-");
    grx_change_champ_label(0, it, const_cast<char*>("12.5"));
    EXPECT_EQ(libelle(place), "12.5");
    int x, y, w, h;
    ASSERT_EQ(grx_recup_position_taille_item(0, it, 91, &x, &y, &w, &h), 1);
    EXPECT_EQ(x, m.x);
    EXPECT_EQ(w, 8 * cw_);
}

// The item base: buttons appended in order, value buttons collected, slots freed on closing.
TEST_F(Items, ItemBaseRecordsAndFreesButtons)
{
    EXPECT_EQ(Nb_pan, 2);
    EXPECT_EQ(Nb_item[0], NB_ITEMS);
    EXPECT_EQ(Nb_item[1], 0);
    // Numbers below 0 name no slot of the button base, so closing the panel frees nothing of it.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(grx_memorise_bouton_item(0, 6, i % 2, -10 - i), 0);
    int out[100];
    int n = 50;
    recup_boutons_item(0, 6, &n, out);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(out[0], -11);
    EXPECT_EQ(out[1], -13);
    // Room for two returns only one: the call stops one short of the size it is given.
    n = 2;
    recup_boutons_item(0, 6, &n, out);
    EXPECT_EQ(n, 1);
    n = 0;
    recup_boutons_item(0, 6, &n, out);
    EXPECT_EQ(n, 0);
    // The second panel has no items, so there is nowhere to record the button.
    EXPECT_EQ(grx_memorise_bouton_item(1, 0, 1, 5), GRX_ERR_ALLOC_PANEL);
    // Out-of-range items do nothing.
    grx_change_titre_item(0, 99, const_cast<char*>("x"));
    grx_modif_item(7, 0, 30, 1, 1, 0, nullptr);

    GRX_MSG m = item(30, 1, "N", 4);
    ASSERT_EQ(grx_cree_item(&m), 0);
    int champ_no = m.prebou;
    Widget w = grx_recup_objet_bout(champ_no);
    ASSERT_NE(w, nullptr);
    // TearDown makes the same call again, so it also has to accept a panel that is already empty.
    grx_supprime_items(0);
    EXPECT_EQ(boutons(0).nb_bout, 0);
    EXPECT_EQ(boutons(0).tab_bout, nullptr);
    EXPECT_EQ(grx_recup_objet_bout(champ_no), nullptr);
    EXPECT_TRUE(XtIsManaged(w));  // the widget goes with the window
    int a = 10, b = 20;
    // Both sizes are passed by address and grow by 2.
    grx_demande_taille_optimale_panel(&a, &b);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 22);
}

}  // namespace
