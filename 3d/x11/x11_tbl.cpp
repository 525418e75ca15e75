// Choice menus of spreadsheet windows: an option menu whose entries are buttons of the base.
#include "x11_xt.h"

#include <Xm/RowColumn.h>

#include <algorithm>
#include <cstring>

namespace {

// Builds and removes the option menu of the current spreadsheet, the one Itbl designates in
// Taffiche. Creation makes a pull-down, fills it with base buttons and hangs an option menu on it;
// the menu widget is kept in Tab_option and the button numbers in the spreadsheet's record.
// Destruction needs both, and a change is a destruction followed by a creation. The result is 0 in
// all cases, so it does not tell a caller that a creation was refused.
const int NB_TABLEURS = 10;
Widget Tab_option[NB_TABLEURS] = {};

// Itbl must lie in 0..9 before it may index Tab_option, and Taffiche must exist.
bool tableur_valide() { return Taffiche && Itbl >= 0 && Itbl < NB_TABLEURS; }

}  // namespace

int grx_tbl_init_boutons_choix()
{
    // Only forgets the widgets; it destroys none.
    for (Widget& w : Tab_option) w = nullptr;
    return 0;
}

int grx_tbl_init_bouton_choix(int ind)
{
    if (ind >= 0 && ind < NB_TABLEURS) Tab_option[ind] = nullptr;
    return 0;
}

int grx_tbl_cree_boutons_choix(int nofen, int pox, int poy, int nofo, int nb, char** tab, int idef)
{
    Widget parent = grx_recup_objet_fen(nofen);
    if (!parent || !tableur_valide() || nb <= 0 || !tab) return 0;
    TBL_TABLEUR_AFF& t = Taffiche[Itbl];
    Arg a[8];
    int n = 0;
    XtSetArg(a[n], XmNcolormap, x11_cmap); n++;
    XtSetArg(a[n], XmNdepth, grx_recup_profondeur_ecran()); n++;
    XtSetArg(a[n], XmNvisual, x11_vis); n++;
    Widget pull = XmCreatePulldownMenu(parent, const_cast<char*>("PullMenu"), a, n);
    // The count stays 0 until the array exists, so a failed allocation leaves no entries to walk.
    t.nb_choix = 0;
    t.tbou_choix = reinterpret_cast<int*>(grx_malloc(unsigned(nb) * sizeof(int)));
    if (!t.tbou_choix) {
        XtDestroyWidget(pull);
        return 0;
    }
    t.nb_choix = nb;
    size_t plus_long = 0;
    for (int i = 0; i < nb; ++i) plus_long = std::max(plus_long, strlen(tab[i] ? tab[i] : ""));
    Widget defaut = nullptr;
    for (int i = 0; i < nb; ++i) {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 512;
        b.attrib = 17;
        b.x = pox;
        b.y = poy;
        // All entries take the width of the longest label: 12 characters of width 8 give 96.
        b.largeur = grx_recup_lar_carac_alpha() * int(plus_long);
        b.hauteur = grx_recup_hau_carac_alpha() - 4;
        snprintf(b.titre, sizeof b.titre, "%s", tab[i] ? tab[i] : "");
        b.tabi[4] = i + 1;
        b.no_fo = nofo;
        b.fen_mere = nofen;
        b.ref_fen_mere = pull;
        // Stored before the creation, so an entry whose button fails keeps -1 and the ranks still
        // follow tab; destruction skips it.
        t.tbou_choix[i] = -1;
        if (grx_cree_bouton(&b) != 0) continue;
        STRUCTURE_BOUTON* s = nullptr;
        grx_recup_structure_bouton(b.nobou, &s);
        if (s) s->nofen = nofen;
        t.tbou_choix[i] = b.nobou;
        // idef counts from 1: 2 selects tab[1], while 0 selects none and XmNmenuHistory is then
        // left unset.
        if (i + 1 == idef) defaut = grx_recup_objet_bout(b.nobou);
    }
    XmString vide = XmStringCreateLtoR(const_cast<char*>(""), const_cast<char*>("tag1"));
    n = 0;
    Arg o[14];
    if (grx_recup_couleur_application()) { XtSetArg(o[n], XmNbackground, grx_recup_couleur_application()); n++; }
    XtSetArg(o[n], XmNlabelString, vide); n++;
    XtSetArg(o[n], XmNx, pox - 6); n++;
    XtSetArg(o[n], XmNy, poy - 2); n++;
    XtSetArg(o[n], XmNmarginWidth, 0); n++;
    XtSetArg(o[n], XmNmarginHeight, 0); n++;
    XtSetArg(o[n], XmNspacing, 0); n++;
    XtSetArg(o[n], XmNsubMenuId, pull); n++;
    XtSetArg(o[n], XmNcolormap, x11_cmap); n++;
    XtSetArg(o[n], XmNdepth, grx_recup_profondeur_ecran()); n++;
    XtSetArg(o[n], XmNvisual, x11_vis); n++;
    if (defaut) { XtSetArg(o[n], XmNmenuHistory, defaut); n++; }
    Widget menu = XmCreateOptionMenu(parent, const_cast<char*>("OptionMenu"), o, n);
    XmStringFree(vide);
    Tab_option[Itbl] = menu;
    XtManageChild(menu);
    return 0;
}

int grx_tbl_detruit_boutons_choix()
{
    if (!tableur_valide() || !Tab_option[Itbl]) return 0;
    TBL_TABLEUR_AFF& t = Taffiche[Itbl];
    Widget menu = Tab_option[Itbl];
    Widget pull = nullptr;
    XtVaGetValues(menu, XmNsubMenuId, &pull, nullptr);
    for (int i = 0; i < t.nb_choix; ++i)
        if (t.tbou_choix[i] >= 0) grx_detruit_bouton(t.tbou_choix[i]);
    // The size must be that of the allocation, so this comes before nb_choix returns to 0.
    grx_free(reinterpret_cast<char*>(t.tbou_choix), unsigned(t.nb_choix) * sizeof(int));
    t.tbou_choix = nullptr;
    t.nb_choix = 0;
    XtDestroyWidget(menu);
    // The pull-down was created under the window's widget, not under the option menu, so it needs
    // its own destruction.
    if (pull) XtDestroyWidget(pull);
    Tab_option[Itbl] = nullptr;
    return 0;
}

int grx_tbl_change_boutons_choix(int nofen, int pox, int poy, int nofo, int nb, char** tab, int idef)
{
    grx_tbl_detruit_boutons_choix();
    return grx_tbl_cree_boutons_choix(nofen, pox, poy, nofo, nb, tab, idef);
}
