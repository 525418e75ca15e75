// Panel lists: a base of records that keep their index for life, scrolled lists made from the
// list states, the selection callbacks, refresh and change of selection mode.
#include "x11_xt.h"

#include "ba_sta.h"
#include "bd_loc.h"

#include <Xm/List.h>

#include <cstdio>

// Shows list states as Motif lists and turns clicks on them into program events. Creation looks up
// the pair of panel and key, takes its old record or the next free one, builds the widget and
// gives the record's index to the callbacks. These go back through Tab_liste to store the chosen
// rows, then fill evt_global and caracs_entree. Refresh and mode change walk records 0 to Nb_liste
// and act on those that still show a widget. The base must be allocated first: while Tab_liste is
// null, creation, refresh and queries do nothing.
LISTE_PANEL* Tab_liste = nullptr;
int32_t Nb_max_liste = 10;
// Allocator generation of Tab_liste: a table taken under an allocator since re-created is gone
// and is not freed again.
static uint32_t Generation_liste = 0;
// Highest index handed out, not a count: -1 is an empty base and 0 means one record. Deletion does
// not lower it, so loops run up to and including it.
int32_t Nb_liste = -1;

namespace {

// A list key is this base plus the number of the list state: 55012 stands for state 12.
const int BASE_ETAT = 55000;
const int LONG_TEXTE = 80;

void init_item_Tab_liste(LISTE_PANEL& r) { r = LISTE_PANEL{-1, -1, -1, -1, 0, 0, nullptr, nullptr}; }

// grx_free is given the block size, so nb_choix must still hold the allocated count here and is
// zeroed last.
void libere_choix(LISTE_PANEL& r)
{
    grx_free(reinterpret_cast<char*>(r.tab_choix), unsigned(r.nb_choix > 0 ? r.nb_choix : 1) * sizeof(int32_t));
    r.tab_choix = nullptr;
    r.nb_choix = 0;
}

// false when the base cannot grow.
bool test_realloue_Tab_liste()
{
    // Called once Nb_liste has been raised: with room for 10, index 9 fits and index 10 doubles
    // the table to 20.
    if (Nb_liste < Nb_max_liste) return true;
    unsigned ancien = unsigned(Nb_max_liste) * sizeof(LISTE_PANEL);
    auto* t = reinterpret_cast<LISTE_PANEL*>(grx_realloc(reinterpret_cast<char*>(Tab_liste), ancien, 2 * ancien));
    if (!t) return false;
    Tab_liste = t;
    // The new half is blanked because freeing the base looks for tab_choix over the whole
    // capacity, not just the records in use.
    for (int i = Nb_max_liste; i < 2 * Nb_max_liste; ++i) init_item_Tab_liste(Tab_liste[i]);
    Nb_max_liste *= 2;
    return true;
}

// Panel and key alone decide, so a deleted record is found too and its index serves again.
int test_liste_deja_affichee(int pan, int etat)
{
    for (int i = 0; i <= Nb_liste; ++i)
        if (Tab_liste[i].ipan == pan && Tab_liste[i].ietat == etat) return i;
    return -1;
}

// A deleted record keeps its key, hence the extra tests on isys and obj.
bool montree(const LISTE_PANEL& r, int s) { return r.isys != -1 && r.ietat == BASE_ETAT + s && r.obj; }

// The texts of list state s as compound strings; none when the table cannot be had.
XmString* textes_liste(int s, int n)
{
    auto* t = reinterpret_cast<XmString*>(grx_malloc(unsigned(n) * sizeof(XmString)));
    if (!t) return nullptr;
    for (int k = 0; k < n; ++k) {
        char texte[LONG_TEXTE + 1];
        // Rows lie end to end, 80 bytes each: row 2 starts at byte 160. The precision stops the
        // copy at 80 even when a row fills its width and has no terminator.
        snprintf(texte, sizeof texte, "%.80s", lsstate[s] + k * LONG_TEXTE);
        t[k] = XmStringCreateLtoR(texte, const_cast<char*>("tag1"));
    }
    return t;
}

void libere_textes(XmString* t, int n)
{
    for (int k = 0; k < n; ++k) XmStringFree(t[k]);
    grx_free(reinterpret_cast<char*>(t), unsigned(n) * sizeof(XmString));
}

void montre_choix(Widget l, int s)
{
    // Stored choices count from 0 and Motif positions from 1. False keeps the callbacks quiet, so
    // restoring a selection raises no event.
    for (int k = 0; k < listate[s]; ++k) XmListSelectPos(l, lcstate[s][k] + 1, False);
}

int index_de(XtPointer client) { return int(reinterpret_cast<intptr_t>(client)); }

void ecrit_evenement(int index, int position, int double_click)
{
    GRX_ELEMENT_CLIQUE& e = evt_global.element_clique;
    e.type_evenement = GRX_EVT_ELEMENT;
    e.no_fo = index;
    // Motif position 3 is reported as row 2.
    e.nobou = position - 1;
    e.double_click = double_click;
}

void select_simp(Widget, XtPointer client, XtPointer appel)
{
    int i = index_de(client);
    auto* cb = static_cast<XmListCallbackStruct*>(appel);
    LISTE_PANEL& r = Tab_liste[i];
    ecrit_evenement(i, cb->item_position, 0);
    if (!r.tab_choix) {
        // The one-entry block is taken at the first click and overwritten by later ones.
        r.tab_choix = reinterpret_cast<int32_t*>(grx_malloc(sizeof(int32_t)));
        if (!r.tab_choix) return;
        r.nb_choix = 1;
    }
    r.tab_choix[0] = cb->item_position - 1;
    caracs_entree.etatbouton = 1;
    caracs_entree.etat = 0;
}

// Motif passes the whole selection each time, so the old block is dropped and a new one sized to
// fit. The positions belong to the callback and are copied: 1 and 3 are stored as 0 and 2. With
// nothing selected, or no memory, the record holds no choice but the event is still written.
void select_multi(Widget, XtPointer client, XtPointer appel)
{
    int i = index_de(client);
    auto* cb = static_cast<XmListCallbackStruct*>(appel);
    LISTE_PANEL& r = Tab_liste[i];
    int n = cb->selected_item_count;
    libere_choix(r);
    if (n > 0) r.tab_choix = reinterpret_cast<int32_t*>(grx_malloc(unsigned(n) * sizeof(int32_t)));
    if (r.tab_choix) {
        r.nb_choix = n;
        for (int k = 0; k < n; ++k) r.tab_choix[k] = cb->selected_item_positions[k] - 1;
    }
    ecrit_evenement(i, cb->item_position, 0);
    caracs_entree.etatbouton = 1;
    caracs_entree.etat = 0;
}

// Leaves the stored choice alone; etat 1 and the double_click flag set this apart from a plain
// selection.
void select_dc(Widget, XtPointer client, XtPointer appel)
{
    ecrit_evenement(index_de(client), static_cast<XmListCallbackStruct*>(appel)->item_position, 1);
    caracs_entree.etatbouton = 1;
    caracs_entree.etat = 1;
}

}  // namespace

int grx_alloue_base_liste_panels()
{
    // Must come before Nb_max_liste is reset, since the old table is freed with its grown size.
    grx_desalloue_base_liste_panels();
    Nb_max_liste = 10;
    Nb_liste = -1;
    Tab_liste = reinterpret_cast<LISTE_PANEL*>(grx_malloc(unsigned(Nb_max_liste) * sizeof(LISTE_PANEL)));
    if (!Tab_liste) return 1;
    Generation_liste = generation_allocC();
    for (int i = 0; i < Nb_max_liste; ++i) init_item_Tab_liste(Tab_liste[i]);
    return 0;
}

int grx_desalloue_base_liste_panels()
{
    if (!Tab_liste) return 0;
    if (Generation_liste != generation_allocC()) {
        Tab_liste = nullptr;
        Nb_liste = -1;
        return 0;
    }
    for (int i = 0; i < Nb_max_liste; ++i)
        if (Tab_liste[i].tab_choix) libere_choix(Tab_liste[i]);
    grx_free(reinterpret_cast<char*>(Tab_liste), unsigned(Nb_max_liste) * sizeof(LISTE_PANEL));
    Tab_liste = nullptr;
    Nb_liste = -1;
    return 0;
}

int grx_cree_item_liste(GRX_MSG* m)
{
    if (!Tab_liste) return 0;
    int index = test_liste_deja_affichee(m->nobou, m->clef);
    if (index < 0) {
        ++Nb_liste;
        if (!test_realloue_Tab_liste()) {
            // Takes the index back, so Nb_liste never points past the table.
            --Nb_liste;
            return 0;
        }
        index = Nb_liste;
    }
    return grx_cree_item_liste_general(index, m);
}

int grx_cree_item_liste_general(int index, GRX_MSG* m)
{
    Widget fen = grx_recup_objet_fen(m->fen_mere);
    if (!Tab_liste || index < 0 || index >= Nb_max_liste || !fen) return 0;
    int n = m->nb_cara, s = m->clef - BASE_ETAT;
    if (s < 0 || s >= nbt_lstate) return 0;
    // The longest path below fills 20 entries. XtSetArg is a macro that uses its first argument
    // twice, so k is raised in a separate statement.
    Arg a[24];
    int k = 0;
    XtSetArg(a[k], XmNscrollBarDisplayPolicy, XmAS_NEEDED); k++;
    XtSetArg(a[k], XmNfontList, fontlist); k++;
    XmString* textes = nullptr;
    if (n > 0) {
        textes = textes_liste(s, n);
        if (!textes) return 0;
        XtSetArg(a[k], XmNitems, textes); k++;
        XtSetArg(a[k], XmNitemCount, n); k++;
        XtSetArg(a[k], XmNvisibleItemCount, n); k++;
    }
    XtSetArg(a[k], XmNselectionPolicy, m->type == 1 ? XmMULTIPLE_SELECT : XmSINGLE_SELECT); k++;
    // From here the sign selects the meaning: a positive height is a size, while -40 attaches the
    // top to the window with an offset of 40. Width works alike on the right; x and y do so on the
    // left and bottom, but there 0 is still a position.
    if (m->hauteur >= 1) { XtSetArg(a[k], XmNheight, m->hauteur); k++; }
    else {
        XtSetArg(a[k], XmNtopAttachment, XmATTACH_WIDGET); k++;
        XtSetArg(a[k], XmNtopWidget, fen); k++;
        XtSetArg(a[k], XmNtopOffset, -m->hauteur); k++;
    }
    if (m->largeur >= 1) { XtSetArg(a[k], XmNwidth, m->largeur); k++; }
    else {
        XtSetArg(a[k], XmNrightAttachment, XmATTACH_WIDGET); k++;
        XtSetArg(a[k], XmNrightWidget, fen); k++;
        XtSetArg(a[k], XmNrightOffset, -m->largeur); k++;
    }
    if (m->x >= 0) { XtSetArg(a[k], XmNx, m->x); k++; }
    else {
        XtSetArg(a[k], XmNleftAttachment, XmATTACH_WIDGET); k++;
        XtSetArg(a[k], XmNleftWidget, fen); k++;
        XtSetArg(a[k], XmNleftOffset, -m->x); k++;
    }
    if (m->y >= 0) { XtSetArg(a[k], XmNy, m->y); k++; }
    else {
        XtSetArg(a[k], XmNbottomAttachment, XmATTACH_WIDGET); k++;
        XtSetArg(a[k], XmNbottomWidget, fen); k++;
        XtSetArg(a[k], XmNbottomOffset, -m->y); k++;
    }
    if (grx_recup_couleur_application()) { XtSetArg(a[k], XmNbackground, grx_recup_couleur_application()); k++; }
    XtSetArg(a[k], XmNscrollBarPlacement, XmBOTTOM_RIGHT); k++;
    Widget l = XmCreateScrolledList(fen, const_cast<char*>("Liste"), a, k);
    // The list widget copies its items, so the strings can go as soon as it exists.
    if (textes) libere_textes(textes, n);
    XtManageChild(l);
    LISTE_PANEL& r = Tab_liste[index];
    r.nb_item = n > 0 ? n : 0;
    r.obj = l;
    r.isys = index;
    r.ietat = m->clef;
    r.ind = m->ival;
    r.ipan = m->nobou;
    // The index is passed, not the record's address, because growing the base may move the table.
    XtPointer client = reinterpret_cast<XtPointer>(intptr_t(index));
    XtAddCallback(l, XmNdefaultActionCallback, select_dc, client);
    XtAddCallback(l, XmNsingleSelectionCallback, select_simp, client);
    XtAddCallback(l, XmNmultipleSelectionCallback, select_multi, client);
    montre_choix(l, s);
    return 0;
}

int grx_modif_items_liste(int s)
{
    if (!Tab_liste || s < 0 || s >= nbt_lstate) return 0;
    for (int i = 0; i <= Nb_liste; ++i) {
        LISTE_PANEL& r = Tab_liste[i];
        if (!montree(r, s)) continue;
        libere_choix(r);
        Widget l = static_cast<Widget>(r.obj);
        Dimension w = 0, h = 0;
        // Emptying and refilling a list can change its size, so the current one is noted here and
        // set again afterwards.
        XtVaGetValues(l, XmNwidth, &w, XmNheight, &h, nullptr);
        XmListDeleteAllItems(l);
        int n = lnstate[s];
        if (n > 0) {
            XmString* t = textes_liste(s, n);
            if (!t) return 0;
            XmListAddItems(l, t, n, 1);
            libere_textes(t, n);
            montre_choix(l, s);
        }
        XtVaSetValues(l, XmNwidth, w, XmNheight, h, nullptr);
        r.nb_item = n;
    }
    return 0;
}

// A single item is refreshed by rebuilding every shown list of that state.
int grx_modif_un_item_liste(int indice, int) { return grx_modif_items_liste(indice); }

// Acts on the first shown list of the state, then stops. The panel's own item is changed as well:
// types 70 to 79 are lists, and kind 1 turns the type into 71.
int grx_change_type_liste(int s, int kind)
{
    if (!Tab_liste) return 0;
    for (int i = 0; i <= Nb_liste; ++i) {
        LISTE_PANEL& r = Tab_liste[i];
        if (!montree(r, s)) continue;
        XtVaSetValues(static_cast<Widget>(r.obj), XmNselectionPolicy, kind == 1 ? XmMULTIPLE_SELECT : XmSINGLE_SELECT,
                      nullptr);
        if (Tab_pan && r.ipan >= 0 && r.ipan < Nb_pan) {
            PANEL& p = Tab_pan[r.ipan];
            for (int j = 0; j < p.nb_items && p.tab_items; ++j)
                if (p.tab_items[j].type / 10 == 7 && p.tab_items[j].indice == s) {
                    p.tab_items[j].type = uint8_t(70 + kind);
                    break;
                }
        }
        break;
    }
    return 0;
}

int grx_test_liste_ouverte(int s)
{
    if (!Tab_liste) return 0;
    for (int i = 0; i <= Nb_liste; ++i)
        if (montree(Tab_liste[i], s)) return 1;
    return 0;
}

void* grx_recup_objet_item_liste(int pan, int s)
{
    if (!Tab_liste) return nullptr;
    for (int i = 0; i <= Nb_liste; ++i)
        if (Tab_liste[i].ipan == pan && Tab_liste[i].ietat == BASE_ETAT + s) return Tab_liste[i].obj;
    return nullptr;
}

int grx_supprime_item_liste(int pan, int s)
{
    if (!Tab_liste) return 0;
    int i = test_liste_deja_affichee(pan, BASE_ETAT + s);
    if (i < 0) return 0;
    LISTE_PANEL& r = Tab_liste[i];
    libere_choix(r);
    // The widget is only forgotten here, not destroyed. ipan and ietat stay, so creating the same
    // list again gets the same index.
    r.isys = -1;
    r.obj = nullptr;
    r.nb_item = 0;
    return 0;
}
