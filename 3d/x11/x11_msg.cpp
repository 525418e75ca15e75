// Message fields: the description's defaults, framed supports of complex choices, toggles, the
// placement of message windows, and the scrolled lists of message-window pages.
#include "x11_xt.h"

#include "ba_sta.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>

#include <algorithm>
#include <cstring>

namespace {

// List pages are slots 0 to 9 shared by these parallel tables. grx_cree_liste allocates a page's
// array of selected positions, the Motif callbacks fill it and publish the click in evt_global,
// grx_lit_liste copies it out and grx_detruit_liste frees it. The remaining functions build the
// form and frame around a choice, undo that nesting, set toggles and place message shells.
const int NB_PAGES = 10;
// Each entry equals its own index and lives as long as the program, so its address can serve as Xt
// client data whenever a callback fires.
int tab_ind_page[NB_PAGES] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
int* tab_select[NB_PAGES] = {};
// Entry count behind each array. An empty list still gets one int, so each grx_free call rebuilds
// the size as count or 1.
int taille_select[NB_PAGES] = {};

int page_de(XtPointer client) { return *static_cast<int*>(client); }

// Publishes a list click as an element event. The page travels as -1 - page, so page 0 gives -1
// and page 3 gives -4, and a reader recovers it with the same formula.
void ecrit_element(int page, int position, int double_click)
{
    GRX_ELEMENT_CLIQUE& e = evt_global.element_clique;
    e.type_evenement = GRX_EVT_ELEMENT;
    e.nofen = -1 - page;
    e.nobou = position;
    e.double_click = double_click;
    caracs_entree.etatbouton = 1;
    caracs_entree.etat = double_click;
}

// Slot 0 is written whether the click selected or deselected the item. That is enough because
// grx_lit_liste asks the widget how many selections count.
void selection_simp(Widget, XtPointer client, XtPointer appel)
{
    int p = page_de(client);
    auto* cb = static_cast<XmListCallbackStruct*>(appel);
    if (tab_select[p] && taille_select[p] > 0) tab_select[p][0] = cb->item_position;
    ecrit_element(p, cb->item_position, 0);
}

// Reports the double click only; the stored selection is left as it was.
void selection_dc(Widget, XtPointer client, XtPointer appel)
{
    ecrit_element(page_de(client), static_cast<XmListCallbackStruct*>(appel)->item_position, 1);
}

void selection_multi(Widget, XtPointer client, XtPointer appel)
{
    int p = page_de(client);
    auto* cb = static_cast<XmListCallbackStruct*>(appel);
    // The positions array belongs to Motif and is valid only during the callback, hence the copy.
    // With items 1 and 3 selected, slots 0 and 1 become 1 and 3; later slots keep old values,
    // which grx_lit_liste does not reach because it stops at the widget's count.
    for (int k = 0; tab_select[p] && k < cb->selected_item_count && k < taille_select[p]; ++k)
        tab_select[p][k] = cb->selected_item_positions[k];
    ecrit_element(p, cb->item_position, 0);
}

void test_appui_bouton(Widget, XtPointer, XEvent* ev, Boolean*)
{
    evt_global.souris_bouge.type_evenement = 2;
    evt_global.souris_bouge.x = ev->xbutton.x;
    evt_global.souris_bouge.y = ev->xbutton.y;
    grx_affiche_chaine(const_cast<char*>("Digit sur titre bascule\n"));
}

// Accepts the widget and the gadget form of a toggle, since radio boxes here hold gadgets. Any
// other object gives null, which turns the two callers into no-ops.
Widget toggle(int nobou)
{
    Widget w = grx_recup_objet_bout(nobou);
    return (w && (XmIsToggleButton(w) || XmIsToggleButtonGadget(w))) ? w : nullptr;
}

}  // namespace

int grx_init_message(GRX_MSG* m)
{
    m->clef = -1;
    // In grx_cree_liste, -1 for x or y means that the coordinate is not passed to the widget at
    // all.
    m->x = -1;
    m->y = -1;
    m->type = 2;
    m->ival = 1;
    m->rval = 0.0;
    m->cval[0] = 0;
    m->titre[0] = 0;
    m->choix = nullptr;
    m->largeur = -1;
    m->hauteur = -1;
    m->attribut = 0;
    m->couleur = 1;
    m->nb_cara = 0;
    m->nb_deci = 0;
    m->prec = -1;
    m->suiv = -1;
    m->fen_mere = -1;
    m->ref_fen_mere = nullptr;
    m->nobou = -1;
    m->prebou = -1;
    return 0;
}

// Builds form, then frame, then an inner container, and returns the innermost one made. For type 8
// the bits are tested in the order 0x10, 0x40, 0x20, so 0x30 counts as a menu; with none of them
// set nothing is built. Other types get an inner form of the requested size.
Widget grx_cree_support_message(int nofen, GRX_MSG m)
{
    Widget parent = grx_recup_objet_fen(nofen);
    if (!parent) return nullptr;
    bool choix = m.type == 8;
    bool menu = choix && (m.attribut & 0x10);
    bool rangee = choix && !menu && (m.attribut & 0x40);
    bool radio = choix && !menu && !rangee && (m.attribut & 0x20);
    if (choix && !menu && !rangee && !radio) return nullptr;
    Widget forme = XtVaCreateManagedWidget("Support cadre", xmFormWidgetClass, parent, XtNx, m.x, XtNy, m.y, nullptr);
    Arg a[6];
    int n = 0;
    XtSetArg(a[n], XmNshadowType, XmSHADOW_ETCHED_IN); n++;
    XtSetArg(a[n], XmNleftAttachment, XmATTACH_FORM); n++;
    XtSetArg(a[n], XmNrightAttachment, XmATTACH_FORM); n++;
    if (menu) { XtSetArg(a[n], XmNtopAttachment, XmATTACH_FORM); n++; }
    if (radio) { XtSetArg(a[n], XmNtopAttachment, XmATTACH_WIDGET); n++; }
    Widget cadre = XmCreateFrame(forme, const_cast<char*>("Cadre"), a, Cardinal(n));
    XtManageChild(cadre);
    // An option menu goes straight into the frame, so there is one level less here.
    // grx_detruit_bascule_complexe depends on this difference.
    if (menu) return cadre;
    Widget s = nullptr;
    n = 0;
    // Both containers stack their entries vertically by default; bit 2 keeps that, and its absence
    // asks for a row.
    if (!(m.attribut & 2) && (rangee || radio)) { XtSetArg(a[n], XmNorientation, XmHORIZONTAL); n++; }
    if (rangee) {
        s = XmCreateRowColumn(cadre, const_cast<char*>("Support"), a, Cardinal(n));
    } else if (radio) {
        XtSetArg(a[n], XmNentryClass, xmToggleButtonGadgetClass); n++;
        s = XmCreateRadioBox(cadre, const_cast<char*>("Support"), a, Cardinal(n));
    } else {
        XtSetArg(a[n], XtNheight, m.hauteur); n++;
        XtSetArg(a[n], XtNwidth, m.largeur); n++;
        s = XmCreateForm(cadre, const_cast<char*>("Support"), a, Cardinal(n));
    }
    XtManageChild(s);
    return s;
}

int grx_detruit_bascule_complexe(GRX_MSG m)
{
    auto support = static_cast<Widget>(m.ref_fen_mere);
    if (!support) return 0;
    // Climbs back to the outer form: one parent from a menu's frame, two from an inner support.
    // Destroying the form takes the frame and its contents with it, so a change of nesting in
    // grx_cree_support_message must be matched here.
    Widget forme = (m.attribut & 0x10) ? grx_recup_parent(support) : grx_recup_parent(grx_recup_parent(support));
    if (forme) XtDestroyWidget(forme);
    return 0;
}

Widget grx_cree_support_bascule_liste(Widget parent)
{
    return XmCreatePulldownMenu(parent, const_cast<char*>("Support bascule liste"), nullptr, 0);
}

Widget grx_cree_titre_bascule_liste(Widget parent, Widget pull, Widget affiche, char* titre)
{
    XmString t = XmStringCreateLtoR(titre, const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
    Arg a[3];
    int n = 0;
    XtSetArg(a[n], XmNlabelString, t); n++;
    // The history widget is the entry shown as current, so it has to be a button already created
    // in the pulldown.
    XtSetArg(a[n], XmNmenuHistory, affiche); n++;
    XtSetArg(a[n], XmNsubMenuId, pull); n++;
    Widget w = XmCreateOptionMenu(parent, const_cast<char*>("Bascule liste"), a, Cardinal(n));
    XtManageChild(w);
    XtAddEventHandler(w, ButtonPressMask, False, test_appui_bouton, nullptr);
    // The label keeps its own copy of the compound string, so this one is released once the menu
    // exists.
    XmStringFree(t);
    return w;
}

// Setting XmNset as a resource does not run the toggle's value-changed callbacks, so a change made
// by the program is not reported as a user action.
int grx_enfonce_bascule(int nobou)
{
    if (Widget w = toggle(nobou))
        if (!XmToggleButtonGetState(w)) XtVaSetValues(w, XmNset, True, nullptr);
    return 0;
}

int grx_relache_bascule(int nobou)
{
    if (Widget w = toggle(nobou))
        if (XmToggleButtonGetState(w)) XtVaSetValues(w, XmNset, False, nullptr);
    return 0;
}

// Converts a position counted from the bottom of the screen into X's top-left one and writes it
// back into f, so the same record must not be passed again unconverted. With a screen of 1000, y
// 300, height 200, title 20 and border 5, the top is 1000 - 300 - 200 - 25 = 475.
int grx_cree_fenetre_message_alpha(GRX_FENETRE* f)
{
    Widget w = grx_recup_objet_fen(f->nofen);
    Widget shell = w ? grx_recherche_shell(w) : nullptr;
    if (!shell) return 0;
    int y = grx_recup_hau_ecran() - f->y;
    int dx = 0, dy = 0;
    if (!(f->attrib & 1)) dy += grx_get_tatitre();
    if (!(f->attrib & 2)) {
        int bord = (f->attrib & 1) ? grx_get_tabord() - 1 : grx_get_tabord();
        dx += bord;
        dy += bord;
    }
    f->x = std::max(0, f->x - dx);
    f->y = std::max(0, y - f->haut - dy);
    char geometrie[40];
    snprintf(geometrie, sizeof geometrie, "+%d+%d", f->x, f->y);
    // The shell takes its geometry into account when it is realized, so this comes first. The
    // backing-store change below needs the window that realizing creates.
    XtVaSetValues(shell, XmNgeometry, geometrie, nullptr);
    XtRealizeWidget(shell);
    XSetWindowAttributes at;
    at.backing_store = WhenMapped;
    XChangeWindowAttributes(x11_disp, XtWindow(shell), CWBackingStore, &at);
    grx_attend_creation_fenetre(f->nofen);
    return 0;
}

// Reads nb_cara as the page, nb_deci as the number of entries and choix as their texts. An empty
// list is accepted without choix.
Widget grx_cree_liste(GRX_MSG* m)
{
    int p = m->nb_cara, n = m->nb_deci;
    Widget parent = grx_recup_objet_fen(m->fen_mere);
    if (p < 0 || p >= NB_PAGES || n < 0 || !parent || (n > 0 && !m->choix)) return nullptr;
    unsigned taille_items = unsigned(n) * unsigned(sizeof(XmString));
    auto* items = reinterpret_cast<XmString*>(grx_malloc(taille_items ? taille_items : 1));
    auto* select = reinterpret_cast<int*>(grx_malloc(unsigned(n ? n : 1) * unsigned(sizeof(int))));
    if (!items || !select) {
        if (items) grx_free(reinterpret_cast<char*>(items), taille_items ? taille_items : 1);
        if (select) grx_free(reinterpret_cast<char*>(select), unsigned(n ? n : 1) * unsigned(sizeof(int)));
        return nullptr;
    }
    // The page's former array is dropped only after both allocations succeeded, so a failure
    // leaves the page as it was.
    if (tab_select[p]) grx_free(reinterpret_cast<char*>(tab_select[p]), unsigned(taille_select[p] ? taille_select[p] : 1) * unsigned(sizeof(int)));
    tab_select[p] = select;
    taille_select[p] = n;
    for (int i = 0; i < n; ++i) {
        select[i] = 0;
        items[i] = XmStringCreateLtoR(m->choix[i], const_cast<char*>("tag1"));
    }
    Arg a[8];
    int k = 0;
    XtSetArg(a[k], XmNscrollBarDisplayPolicy, XmAS_NEEDED); k++;
    XtSetArg(a[k], XmNitems, items); k++;
    XtSetArg(a[k], XmNitemCount, n); k++;
    // Motif requires a visible count above zero, even for an empty list.
    XtSetArg(a[k], XmNvisibleItemCount, n > 0 ? n : 1); k++;
    XtSetArg(a[k], XmNselectionPolicy, (m->attribut & 0x20) ? XmMULTIPLE_SELECT : XmSINGLE_SELECT); k++;
    if (m->x != -1) { XtSetArg(a[k], XtNx, m->x); k++; }
    if (m->y != -1) { XtSetArg(a[k], XtNy, m->y); k++; }
    Widget l = XmCreateScrolledList(parent, m->titre, a, Cardinal(k));
    // The list widget copied the items, so both the strings and the temporary array can go.
    for (int i = 0; i < n; ++i) XmStringFree(items[i]);
    grx_free(reinterpret_cast<char*>(items), taille_items ? taille_items : 1);
    XtManageChild(l);
    XtPointer client = &tab_ind_page[p];
    XtAddCallback(l, XmNsingleSelectionCallback, selection_simp, client);
    XtAddCallback(l, XmNdefaultActionCallback, selection_dc, client);
    XtAddCallback(l, XmNmultipleSelectionCallback, selection_multi, client);
    return l;
}

// The count comes from the widget and the positions from the page's array. The caller's pos must
// have room for as many entries as the list was created with.
int grx_lit_liste(int page, void* liste, int* n, int* pos)
{
    *n = 0;
    if (page < 0 || page >= NB_PAGES || !liste) return 0;
    int compte = 0;
    XtVaGetValues(static_cast<Widget>(liste), XmNselectedItemCount, &compte, nullptr);
    // The widget's count is cut to the array's capacity, so reading stays within it even if the
    // list has gained entries.
    if (compte > taille_select[page]) compte = taille_select[page];
    for (int i = 0; i < compte && tab_select[page]; ++i) pos[i] = tab_select[page][i];
    *n = tab_select[page] ? compte : 0;
    return 0;
}

// The array was sized for the entries the list had when it was made.
int grx_detruit_liste(int page, void*)
{
    // Frees only the selection array, not the widget. A repeated call finds null and does nothing,
    // and callbacks that still fire skip the copy.
    if (page < 0 || page >= NB_PAGES || !tab_select[page]) return 0;
    grx_free(reinterpret_cast<char*>(tab_select[page]), unsigned(taille_select[page] ? taille_select[page] : 1) * unsigned(sizeof(int)));
    tab_select[page] = nullptr;
    taille_select[page] = 0;
    return 0;
}
