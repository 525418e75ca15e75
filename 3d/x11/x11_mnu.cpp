// Menu bar of the main window, read from the zone "#:ZONE_MENU_BAR" of the mode's menu file.
#include "x11_xt.h"

#include <Xm/CascadeB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ba_sta.h"
#include "ba_str.h"
#include "bd_unx.h"

// Builds the menu bar from a text file and turns a chosen entry into a button press event in the
// main window. grx_cree_menu_bar reads line by line; the decoder fills one LI_MENU and tracks
// brace depth, and the depth decides whether an entry becomes a menu, a submenu or a push button.
// Created widgets are noted in tables so the contents can be destroyed while the bar stays. To
// rebuild, call grx_detruit_menu_bar and then grx_recree_menu_bar, since each build takes a new
// Tab_objet and appends to the other tables.
XEvent evt_menu;

namespace {

const int MAX_POPUP = 100;

Widget Glob_menu_bar = nullptr;
// The menu bar goes with its window: no size is read from a destroyed one.
void oublie_menu_bar(Widget w, XtPointer, XtPointer)
{
    // Compared first, so the end of an older bar does not clear the pointer to a newer one.
    if (Glob_menu_bar == w) Glob_menu_bar = nullptr;
}
// Set while an existing bar is being refilled; creation then ignores its parent argument.
int Bcree = 0;
// Becomes 1 once the zone title has been read; each build sets it back to 0.
int Debut_Menu = 0;
Widget* Tab_objet = nullptr;
int Nb_objet = 0;
int MAX_OBJET = 100;
Widget Tab_pull[MAX_POPUP];
int Nb_pull = 0;
Widget Tab_cascade[MAX_POPUP];
int Nb_cascade = 0;

const char* const ZONE_MENU = "#:ZONE_MENU_BAR";

struct Args {
    Arg a[16];
    Cardinal n = 0;
    void set(const char* nom, XtArgVal v) { XtSetArg(a[n], const_cast<char*>(nom), v); ++n; }
    // Colormap, depth and visual go together: X refuses a window whose visual does not match the
    // other two, which matters when the program does not use the default visual.
    void communs()
    {
        set(XtNcolormap, static_cast<XtArgVal>(x11_cmap));
        set(XtNdepth, grx_recup_profondeur_ecran());
        set(XtNvisual, reinterpret_cast<XtArgVal>(x11_vis));
        if (grx_recup_couleur_application()) set(XtNbackground, grx_recup_couleur_application());
    }
};

// Run before each line is decoded, so itype 0 tells the builder that the line held no entry. -1
// means no mnemonic.
void vide_li_menu(LI_MENU* l)
{
    l->nom_fonction[0] = 0;
    l->accelerateur[0] = 0;
    l->mneumonic = -1;
    l->no_fo = 0;
    l->itype = 0;
}

// Field k (0 = the first after the keyword) of a line, fields ending at "|".
bool champ(const char* ligne, int k, char* dst, size_t taille)
{
    // In "POPUP|12|File", field 0 is "12" and field 1 is "File". When the field is missing, dst is
    // left untouched, so callers put an empty string or a default there first.
    const char* p = strchr(ligne, '|');
    if (!p) return false;
    for (int i = 0; i < k; ++i) {
        p = strchr(p + 1, '|');
        if (!p) return false;
    }
    ++p;
    const char* fin = strchr(p, '|');
    size_t l = fin ? static_cast<size_t>(fin - p) : strlen(p);
    char tampon[TAILLE_LIGNE_TEXTE];
    l = std::min(l, sizeof tampon - 1);
    memcpy(tampon, p, l);
    tampon[l] = 0;
    char net[TAILLE_LIGNE_TEXTE];
    str_trim(net, tampon);
    // Cut after trimming, so leading blanks do not use up room in dst.
    size_t n = strnlen(net, taille - 1);
    memcpy(dst, net, n);
    dst[n] = 0;
    return true;
}

void libelle(const char* ligne, LI_MENU* l)
{
    char numero[TAILLE_LIGNE_TEXTE] = "";
    champ(ligne, 0, numero, sizeof numero);
    // A message number wins over the text in the line: if its lookup fails the label is empty, and
    // field 1 is not tried.
    if (numero[0]) {
        char texte[TAILLE_LIGNE_TEXTE] = "";
        int longueur = 0;
        if (f_mess_menu_lire(0, atoi(numero), texte, &longueur) != 0) texte[0] = 0;
        char net[TAILLE_LIGNE_TEXTE];
        str_trim(net, texte);
        size_t n = strnlen(net, sizeof l->nom_fonction - 1);
        memcpy(l->nom_fonction, net, n);
        l->nom_fonction[n] = 0;
    } else {
        champ(ligne, 1, l->nom_fonction, sizeof l->nom_fonction);
    }
}

}  // namespace

int decode_chaine_ressource_menu(char* ligne, LI_MENU* l)
{
    // POPUP is tested first, so a line with both words is a popup. Popups take only a label; their
    // mnemonic stays -1.
    bool popup = strstr(ligne, "POPUP");
    if (!popup && !strstr(ligne, "ITEM")) return -1;
    libelle(ligne, l);
    if (popup) {
        l->itype = 1;
        return 0;
    }
    l->itype = 2;
    // "Sa&ve" gives mnemonic 'v' and label "Save"; the length moved includes the terminator.
    if (char* et = strchr(l->nom_fonction, '&')) {
        l->mneumonic = static_cast<int8_t>(et[1]);
        memmove(et, et + 1, strlen(et + 1) + 1);
    }
    champ(ligne, 2, l->accelerateur, sizeof l->accelerateur);
    char code[TAILLE_LIGNE_TEXTE] = "";
    champ(ligne, 3, code, sizeof code);
    l->no_fo = atoi(code);
    return 0;
}

// Returns 0 for a line dealt with, 1 for one to skip, -1 for an unknown entry and -2 for a closing
// brace too many. On 1 the LI_MENU still holds the previous line, so callers must not use it.
int decode_ligne_ressource_menu(const char* zone, char* ligne, LI_MENU* l, int* niveau)
{
    if (Debut_Menu && ligne[0] == '#') return 1;
    if (strstr(ligne, "DEBUT") || strstr(ligne, "FIN")) return 1;
    vide_li_menu(l);
    // The title itself starts with '#', and gets past the first test only because Debut_Menu is
    // still 0.
    if (strstr(ligne, zone)) {
        Debut_Menu = 1;
        return 0;
    }
    char net[TAILLE_LIGNE_TEXTE];
    str_trim(net, ligne);
    if (!Debut_Menu) return 0;
    if (net[0] == '{') { ++*niveau; return 0; }
    if (net[0] == '}') { --*niveau; return *niveau < 0 ? -2 : 0; }
    return decode_chaine_ressource_menu(net, l);
}

void copie_li_menu(LI_MENU* dst, const LI_MENU* src)
{
    memcpy(dst->nom_fonction, src->nom_fonction, sizeof dst->nom_fonction);
    memcpy(dst->accelerateur, src->accelerateur, sizeof dst->accelerateur);
    dst->mneumonic = src->mneumonic;
    dst->no_fo = src->no_fo;
    dst->itype = src->itype;
}

Widget grx_debut_menu_bar(Widget parent)
{
    Args a;
    a.communs();
    return XmCreateMenuBar(parent, const_cast<char*>("Menu_bar"), a.a, a.n);
}

Widget grx_debut_sous_menu_bar(Widget parent)
{
    Args a;
    a.communs();
    return XmCreatePulldownMenu(parent, const_cast<char*>("Sous_menu_bar"), a.a, a.n);
}

Widget grx_fin_sous_menu_bar(char* label, Widget pull, Widget parent)
{
    Args a;
    a.communs();
    XmString s = XmStringCreateLtoR(label, const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
    // This link is what makes the button open the pulldown, so the pulldown must exist before its
    // cascade button.
    a.set(XmNsubMenuId, reinterpret_cast<XtArgVal>(pull));
    a.set(XmNlabelString, reinterpret_cast<XtArgVal>(s));
    a.set(XmNfontList, reinterpret_cast<XtArgVal>(fontlist));
    Widget c = XmCreateCascadeButton(parent, const_cast<char*>("Fin sous_menu"), a.a, a.n);
    XmStringFree(s);
    if (c) XtManageChild(c);
    return c;
}

void grx_menu_est_active(Widget, XtPointer client, XtPointer)
{
    GRX_DIGIT& d = evt_global.bouton_appui;
    d.type_evenement = GRX_EVT_APPUI;
    d.nofen = grx_recup_nofen_principale();
    d.bouton = 1;
    // The function number travels as the callback's client data, set when the button was made.
    d.no_fo = static_cast<int32_t>(reinterpret_cast<intptr_t>(client));
}

Widget grx_cree_atome(char* label, char* accelerateur, int mnemonic, int no_fo, Widget parent)
{
    // Room is made before the widget, so one that is created can be recorded for later
    // destruction.
    if (Nb_objet == MAX_OBJET) {
        Widget* t = reinterpret_cast<Widget*>(grx_realloc(reinterpret_cast<char*>(Tab_objet),
                                                          static_cast<unsigned>(MAX_OBJET * sizeof(Widget)),
                                                          static_cast<unsigned>(2 * MAX_OBJET * sizeof(Widget))));
        if (!t) return nullptr;
        Tab_objet = t;
        MAX_OBJET *= 2;
    }
    Args a;
    a.communs();
    XmString s = XmStringCreateLtoR(label, const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
    a.set(XmNlabelString, reinterpret_cast<XtArgVal>(s));
    a.set(XmNfontList, reinterpret_cast<XtArgVal>(fontlist));
    char texte[40] = "", traduction[128] = "";
    XmString acc = nullptr;
    char net[TAILLE_LIGNE_TEXTE];
    str_trim(net, accelerateur);
    if (net[0]) {
        // Text after a comma is dropped. "Ctrl+S" then becomes the translation "Ctrl<Key>S" and
        // "F5" becomes "<Key>F5", while the menu shows the text as written.
        if (char* v = strchr(net, ',')) *v = 0;
        str_trim(texte, net);
        // Motif takes no accelerator whose text ends in ":" like a translation: none is added.
        if (char* plus = strchr(texte, '+')) {
            snprintf(traduction, sizeof traduction, "%.*s<Key>%s", static_cast<int>(plus - texte), texte, plus + 1);
        } else {
            snprintf(traduction, sizeof traduction, "<Key>%s", texte);
        }
        acc = XmStringCreateLtoR(texte, const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
        a.set(XmNacceleratorText, reinterpret_cast<XtArgVal>(acc));
        a.set(XmNaccelerator, reinterpret_cast<XtArgVal>(traduction));
    }
    // The cast undoes the sign of an 8-bit character: -23 becomes 233 rather than a huge key
    // symbol.
    if (mnemonic != -1) a.set(XmNmnemonic, static_cast<XtArgVal>(static_cast<unsigned char>(mnemonic)));
    Widget w;
    // A label starting with '-' is a separator: it gets neither the text resources nor a callback,
    // but is recorded like a button.
    if (label[0] == '-') {
        Args sep;
        sep.communs();
        sep.set(XmNorientation, XmHORIZONTAL);
        w = XmCreateSeparator(parent, const_cast<char*>("Gadget_Separateur"), sep.a, sep.n);
    } else {
        w = XmCreatePushButton(parent, const_cast<char*>("atome"), a.a, a.n);
        if (w) XtAddCallback(w, XmNactivateCallback, grx_menu_est_active, reinterpret_cast<XtPointer>(static_cast<intptr_t>(no_fo)));
    }
    XmStringFree(s);
    if (acc) XmStringFree(acc);
    if (!w) return nullptr;
    Tab_objet[Nb_objet++] = w;
    XtManageChild(w);
    return w;
}

int grx_cree_menu_bar(Widget parent)
{
    const int mode = istate[IS_MODE_METIER];
    const char* nom = mode == 0 ? "MNU_COMM.DAT" : mode == 1 ? "MNU_MECA.DAT" : "MNU_ARCH.DAT";
    FILE* fic = nullptr;
    if (ftext_open(&fic, sstate[15], nom, MODE_FIC_R) != 0) {
        grx_erreur(2);
        return 0;
    }
    MAX_OBJET = 100;
    Tab_objet = reinterpret_cast<Widget*>(grx_malloc(static_cast<unsigned>(MAX_OBJET * sizeof(Widget))));
    if (!Tab_objet) {
        ftext_close(fic);
        return 0;
    }
    Nb_objet = 0;
    if (!Bcree) {
        Glob_menu_bar = grx_debut_menu_bar(parent);
        if (Glob_menu_bar) XtAddCallback(Glob_menu_bar, XmNdestroyCallback, oublie_menu_bar, nullptr);
    }
    if (!Glob_menu_bar) {
        ftext_close(fic);
        return 0;
    }
    Widget pull = nullptr, sous = nullptr;
    LI_MENU popup{}, popup_sous{}, li{};
    int niveau = 0;
    Debut_Menu = 0;

    // A submenu's cascade button is created only on closing, and buttons appear in creation order.
    // It is therefore closed before anything else is added to the parent menu, or it would land
    // below later entries.
    auto ferme_sous = [&]() {
        if (sous) grx_fin_sous_menu_bar(popup_sous.nom_fonction, sous, pull);
        sous = nullptr;
    };
    auto ferme_pull = [&]() {
        if (!pull) return;
        Widget c = grx_fin_sous_menu_bar(popup.nom_fonction, pull, Glob_menu_bar);
        if (c && Nb_cascade < MAX_POPUP) Tab_cascade[Nb_cascade++] = c;
        pull = nullptr;
    };

    char ligne[TAILLE_LIGNE_TEXTE];
    while (ftext_lec(fic, ligne) == 1) {
        if (decode_ligne_ressource_menu(ZONE_MENU, ligne, &li, &niveau) != 0) continue;
        if (!Debut_Menu) continue;
        char net[TAILLE_LIGNE_TEXTE];
        str_trim(net, ligne);
        bool accolade = net[0] == '{' || net[0] == '}';
        // Depth 1 lies inside the zone's outer braces, where a POPUP starts a top menu. The
        // previous one is closed here, and the last one after the loop.
        if (niveau == 1 && li.itype == 1) {
            ferme_sous();
            ferme_pull();
            // Past MAX_POPUP menus, or if creation fails, pull stays null and the entries under it
            // are skipped.
            if (Nb_pull < MAX_POPUP && (pull = grx_debut_sous_menu_bar(Glob_menu_bar)))
                Tab_pull[Nb_pull++] = pull;
            // The label is needed only when the menu closes, and li is overwritten by each line,
            // hence the copy.
            copie_li_menu(&popup, &li);
        } else if (niveau == 1 && li.itype == 2) {
            if (pull) grx_cree_atome(li.nom_fonction, li.accelerateur, li.mneumonic, li.no_fo, pull);
        } else if (niveau == 2 && (li.itype != 0 || accolade)) {
            ferme_sous();
            if (li.itype == 1 && pull) {
                sous = grx_debut_sous_menu_bar(pull);
                copie_li_menu(&popup_sous, &li);
            } else if (li.itype == 2 && pull) {
                grx_cree_atome(li.nom_fonction, li.accelerateur, li.mneumonic, li.no_fo, pull);
            }
        } else if (niveau == 3 && li.itype == 2) {
            if (sous) grx_cree_atome(li.nom_fonction, li.accelerateur, li.mneumonic, li.no_fo, sous);
        }
    }
    ferme_sous();
    ferme_pull();
    XtManageChild(Glob_menu_bar);
    ftext_close(fic);
    return 0;
}

int grx_recree_menu_bar()
{
    Bcree = 1;
    grx_cree_menu_bar(nullptr);
    Bcree = 0;
    return 0;
}

// Drops the tables only; the widgets and the bar live on. MAX_OBJET must still hold the size of
// the block being freed.
int grx_fin_menu_bar()
{
    if (Tab_objet) grx_free(reinterpret_cast<char*>(Tab_objet), static_cast<unsigned>(MAX_OBJET * sizeof(Widget)));
    Tab_objet = nullptr;
    Nb_objet = Nb_cascade = Nb_pull = 0;
    return 0;
}

void grx_detruit_menu_bar()
{
    // Entries go before the pulldowns that contain them: destroying a parent takes its children
    // along, and Tab_objet would then hold pointers to widgets already gone.
    for (int i = 0; i < Nb_objet; ++i) XtDestroyWidget(Tab_objet[i]);
    for (int i = 0; i < Nb_cascade; ++i) XtDestroyWidget(Tab_cascade[i]);
    for (int i = 0; i < Nb_pull; ++i) XtDestroyWidget(Tab_pull[i]);
    grx_fin_menu_bar();
}

Widget grx_get_Glob_menu_bar() { return Glob_menu_bar; }

int grx_recup_taille_menu_bar(int, int* w, int* h)
{
    // Xt writes these as Dimension, which is narrower than int, so w and h cannot be passed
    // directly. Without a bar both come out 0.
    Dimension dw = 0, dh = 0;
    if (Glob_menu_bar) XtVaGetValues(Glob_menu_bar, XtNwidth, &dw, XtNheight, &dh, nullptr);
    *w = dw;
    *h = dh;
    return 0;
}

void grx_envoie_dernier_evenement_a_fenetre_menu()
{
    Widget w = grx_recup_objet_fen(grx_recup_nofen_principale());
    // A widget has no window until it is realized.
    if (!w || !XtWindow(w)) return;
    Window cible = XtWindow(w);
    // The window field doubles as a mark: after a send it equals the target, so the same event is
    // not sent twice.
    if (evt_menu.xany.window == cible) return;
    evt_menu.xany.window = cible;
    XSendEvent(x11_disp, cible, True, KeyPressMask, &evt_menu);
}
