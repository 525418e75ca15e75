// Window operations: show, hide, destroy, move, resize, titles, decorations, scroll bars, text windows.
#include "x11_xt.h"

#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <Xm/MwmUtil.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Turns window numbers into widgets and applies Xt, Motif or Xlib operations to them. Top-level
// operations go through the enclosing shell found here, while those on child windows use the
// registered widget itself. Screen heights are counted from the bottom, so top-level positions are
// flipped against grx_recup_hau_ecran(), whereas child positions stay as Xt gives them. Decoration
// changes share one routine that compensates size and place, and the scroll-bar state is kept as
// bits in the window record.
Widget shell_de(int n) { return grx_recherche_shell(grx_recup_objet_fen(n)); }

// The widget is checked before the record is looked up, and the result can be null, so callers
// test it.
STRUCTURE_FENETRE* record_de(int n)
{
    if (!grx_recup_objet_fen(n)) return nullptr;
    STRUCTURE_FENETRE* s = nullptr;
    grx_recup_structure_fenetre(n, &s);
    return s;
}

// Looks only at the direct parent: the window must be the immediate child of a scrolled window for
// its bars to be found.
Widget barre_de(int n, int vertical)
{
    Widget w = grx_recup_objet_fen(n);
    Widget parent = w ? XtParent(w) : nullptr;
    if (!parent || !XmIsScrolledWindow(parent)) return nullptr;
    Widget b = nullptr;
    XtVaGetValues(parent, vertical ? XmNverticalScrollBar : XmNhorizontalScrollBar, &b, nullptr);
    return (b && XmIsScrollBar(b)) ? b : nullptr;
}

// XtVaGetValues writes each value at the resource's own size, so these fields must keep the Xt
// types; an int here would be only partly written.
struct Cadre { Dimension w, h; Position x, y; };

Cadre lit_cadre(Widget s)
{
    Cadre c{0, 0, 0, 0};
    XtVaGetValues(s, XtNwidth, &c.w, XtNheight, &c.h, XtNx, &c.x, XtNy, &c.y, nullptr);
    return c;
}

// The resource is an int, so it is read into one and widened afterwards.
long lit_decor(Widget s)
{
    int d = 0;
    XtVaGetValues(s, XmNmwmDecorations, &d, nullptr);
    return d;
}

// Title and border changes keep the frame's outer size and place: the client area absorbs them.
void change_decoration(int n, long bits, bool retire, int t, int d, bool vide_avant)
{
    Widget s = shell_de(n);
    if (!s) return;
    Cadre c0 = lit_cadre(s);
    long decor = lit_decor(s);
    // Under Motif's convention, when MWM_DECOR_ALL is set the other bits name what is taken away.
    // Removal therefore sets the bits, and putting back flips them off, which relies on an earlier
    // removal having set them.
    decor = retire ? (decor | bits) : (decor ^ bits);
    XtVaSetValues(s, XmNmwmDecorations, static_cast<int>(decor), nullptr);
    // Handles pending events first, so that a resize already made by the window manager shows in
    // the next reading.
    if (vide_avant) grx_flush_tous_evenements();
    Cadre c1 = lit_cadre(s);
    int signe = retire ? 1 : -1;
    // Compensates only if the height has not already changed. Removing a title of 20 with a border
    // difference of 3 adds 26 to the height and 6 to the width; putting it back subtracts the
    // same.
    if (c1.h == c0.h)
        XtVaSetValues(s, XtNheight, static_cast<Dimension>(c0.h + signe * (t + 2 * d)),
                      XtNwidth, static_cast<Dimension>(c0.w + signe * 2 * d), nullptr);
    // Unmapping and mapping again makes the window manager take the window over anew, with the new
    // decorations.
    if (XtWindow(s)) {
        XUnmapWindow(x11_disp, XtWindow(s));
        XMapWindow(x11_disp, XtWindow(s));
    }
    Cadre c2 = lit_cadre(s);
    // The client area moves to where the frame began: in the same example 3 to the left and 23 up.
    // An ordinate that has already moved means the place was adjusted, and it is left alone.
    if (c2.y == c0.y)
        XtVaSetValues(s, XtNx, static_cast<Position>(c0.x - signe * d),
                      XtNy, static_cast<Position>(c0.y - signe * (t + d)), nullptr);
}

}  // namespace

int grx_affiche_fenetre(int n)
{
    Widget s = shell_de(n);
    if (!s) return 0;
    // Transient shells go through Xt's popup calls, which keep its popup state right and realize
    // the shell if needed. Other shells are mapped directly and must already have a window.
    if (XtIsTransientShell(s)) { XtPopup(s, XtGrabNone); return 0; }
    return XtWindow(s) ? XMapWindow(x11_disp, XtWindow(s)) : 0;
}

int grx_cache_fenetre(int n)
{
    Widget s = shell_de(n);
    if (!s) return 0;
    if (XtIsTransientShell(s)) { XtPopdown(s); return 0; }
    return XtWindow(s) ? XUnmapWindow(x11_disp, XtWindow(s)) : 0;
}

// Maps at the X level only, so the widget's managed state in Xt does not change.
int grx_affiche_fenetre_fille(int n)
{
    Widget w = grx_recup_objet_fen(n);
    return (w && XtWindow(w)) ? XMapWindow(x11_disp, XtWindow(w)) : 0;
}

int grx_cache_fenetre_fille(int n)
{
    Widget w = grx_recup_objet_fen(n);
    return (w && XtWindow(w)) ? XUnmapWindow(x11_disp, XtWindow(w)) : 0;
}

int grx_detruit_fenetre(int n)
{
    Widget s = shell_de(n);
    if (!s) return 0;
    XtDestroyWidget(s);
    // The number is released last because the shell was found through it.
    grx_libere_indice_objet_fen(n);
    return 0;
}

int grx_detruit_fenetre_fille(int n)
{
    Widget w = grx_recup_objet_fen(n);
    if (!w) return 0;
    XtDestroyWidget(w);
    grx_libere_indice_objet_fen(n);
    return 0;
}

int grx_reaffiche_fenetre(int n)
{
    Widget s = shell_de(n);
    if (!s) return 0;
    XtWidgetGeometry g;
    g.request_mode = CWStackMode;
    g.stack_mode = Above;
    // The value returned is an XtGeometryResult, in which XtGeometryYes is 0, so zero here means
    // granted as well as no shell.
    return XtMakeGeometryRequest(s, &g, nullptr);
}

int grx_iconifie_fenetre(int n)
{
    Widget s = shell_de(n);
    return (s && XtWindow(s)) ? XIconifyWindow(x11_disp, XtWindow(s), DefaultScreen(x11_disp)) : 0;
}

// Mapping an iconic top-level window is the standard request to return it to its normal state.
int grx_desiconifie_fenetre(int n)
{
    Widget s = shell_de(n);
    return (s && XtWindow(s)) ? XMapWindow(x11_disp, XtWindow(s)) : 0;
}

int grx_restack_fenetre(int n, int m)
{
    Widget a = shell_de(n), b = shell_de(m);
    if (!a || !b || !XtWindow(a) || !XtWindow(b)) return 0;
    XWindowChanges c;
    c.sibling = XtWindow(b);
    c.stack_mode = Above;
    // Window managers usually reparent shells, so the two may not be siblings and a plain restack
    // would fail. This call then passes the request to the window manager.
    XReconfigureWMWindow(x11_disp, XtWindow(a), DefaultScreen(x11_disp), CWSibling | CWStackMode, &c);
    return 1;
}

int grx_iconifie_application(int) { return 0; }

void grx_deplace_fenetre(int n, int x, int y)
{
    Widget s = shell_de(n);
    if (!s) return;
    XtWidgetGeometry g;
    g.request_mode = CWX | CWY | CWStackMode;
    g.x = static_cast<Position>(x);
    // The ordinate given is that of the top edge, counted from the bottom of the screen: 300 on a
    // screen of 1000 becomes 700. grx_recup_position_fenetre reports the bottom edge instead, so
    // the two values differ by the height.
    g.y = static_cast<Position>(grx_recup_hau_ecran() - y);
    g.stack_mode = Above;
    XtMakeGeometryRequest(s, &g, nullptr);
}

void grx_recup_position_fenetre(int n, int* x, int* y)
{
    *x = *y = 0;
    Widget s = shell_de(n);
    if (!s) return;
    Cadre c = lit_cadre(s);
    // Under a window manager the shell's own place can be lost by a resize: the server's holds.
    if (XtWindow(s)) {
        int rx = 0, ry = 0;
        Window e;
        // Translates the window's own origin into root coordinates. If the call fails, the place
        // read from the shell stands.
        if (XTranslateCoordinates(x11_disp, XtWindow(s), DefaultRootWindow(x11_disp), 0, 0, &rx, &ry, &e))
            c.x = static_cast<Position>(rx), c.y = static_cast<Position>(ry);
    }
    *x = c.x;
    *y = grx_recup_hau_ecran() - (c.y + c.h);
}

// The position is relative to the parent and counted from its top, without the flip used for
// top-level windows.
void grx_recup_position_fenetre_fille(int n, int* x, int* y)
{
    *x = *y = 0;
    Widget w = grx_recup_objet_fen(n);
    if (!w) return;
    Position px = 0, py = 0;
    XtVaGetValues(w, XtNx, &px, XtNy, &py, nullptr);
    *x = px;
    *y = py;
}

void grx_change_taille_fenetre(int n, int w, int h)
{
    Widget s = shell_de(n);
    if (n < 0 || !s) return;
    XtVaSetValues(s, XtNwidth, static_cast<Dimension>(w), XtNheight, static_cast<Dimension>(h), nullptr);
    STRUCTURE_FENETRE* r = record_de(n);
    // This type has a backing bitmap tied to the window size. It is rebuilt only after the resize
    // has been sent and the server synchronised.
    if (r && r->type == 2) {
        grx_sync_server();
        grx_recree_bitmap_backingstore(n);
    }
}

void grx_change_taille_fenetre_fille(int n, int w, int h)
{
    Widget c = grx_recup_objet_fen(n);
    if (n < 0 || !c) return;
    XtVaSetValues(c, XtNwidth, static_cast<Dimension>(w), XtNheight, static_cast<Dimension>(h), nullptr);
}

void grx_recup_taille_fenetre(int n, int* w, int* h)
{
    Widget s = shell_de(n);
    // An unknown window leaves both outputs untouched, so callers should set them beforehand; the
    // position functions write zeros instead.
    if (n < 0 || !s) return;
    Cadre c = lit_cadre(s);
    *w = c.w;
    *h = c.h;
}

void grx_recup_taille_fenetre_fille(int n, int* w, int* h)
{
    Widget c = grx_recup_objet_fen(n);
    if (!c) return;
    Dimension dw = 0, dh = 0;
    XtVaGetValues(c, XtNwidth, &dw, XtNheight, &dh, nullptr);
    *w = dw;
    *h = dh;
}

void grx_coord_relative_to_absolues(int n, int x, int y, int* ax, int* ay)
{
    *ax = x;
    *ay = y;
    Widget w = grx_recup_objet_fen(n);
    Widget s = grx_recherche_shell(w);
    if (!w || !s) return;
    Cadre c = lit_cadre(s);
    Position rx = 0, ry = 0;
    // The y given counts up from the bottom of the shell, and Xt wants it from the top. With a
    // shell 400 high at root height 100, a widget at its origin and a screen of 1000, y 50 becomes
    // 350, then 450 in the root, and 550 is returned. Without a shell the inputs come back
    // unchanged.
    XtTranslateCoords(w, static_cast<Position>(x), static_cast<Position>(c.h - y), &rx, &ry);
    *ax = rx;
    *ay = grx_recup_hau_ecran() - ry;
}

// These four work on stored sizes only: they neither resize the widget nor read it, and
// grx_change_taille_fenetre does not update them.
void grx_affecte_largeur_fenetre(int n, int w) { if (largeur_fen && n >= 0 && n < MAXOBJETFEN) largeur_fen[n] = w; }
void grx_affecte_hauteur_fenetre(int n, int h) { if (hauteur_fen && n >= 0 && n < MAXOBJETFEN) hauteur_fen[n] = h; }
int grx_recup_largeur_fenetre(int n) { return (largeur_fen && n >= 0 && n < MAXOBJETFEN) ? largeur_fen[n] : 0; }
int grx_recup_hauteur_fenetre(int n) { return (hauteur_fen && n >= 0 && n < MAXOBJETFEN) ? hauteur_fen[n] : 0; }

void grx_change_titre_fenetre(int n, char* titre)
{
    Widget s = shell_de(n);
    if (n >= 0 && s) XtVaSetValues(s, XtNtitle, titre, nullptr);
}

void grx_recup_titre_fenetre(int n, char* buffer)
{
    buffer[0] = 0;
    Widget s = shell_de(n);
    if (n < 0 || !s) return;
    char* titre = nullptr;
    XtVaGetValues(s, XtNtitle, &titre, nullptr);
    // The buffer must hold 80 bytes; a longer title is cut to 79 characters.
    if (titre) snprintf(buffer, 80, "%s", titre);
}

int grx_supprime_titre_fenetre(int n)
{
    change_decoration(n, MWM_DECOR_MENU | MWM_DECOR_TITLE, true, grx_get_tatitre(),
                      grx_get_tabord() - grx_get_tabord_sans_titre(), false);
    return 0;
}

int grx_affiche_titre_fenetre(int n)
{
    change_decoration(n, MWM_DECOR_MENU | MWM_DECOR_TITLE, false, grx_get_tatitre(),
                      grx_get_tabord() - grx_get_tabord_sans_titre(), true);
    return 0;
}

namespace {

// A set title bit means the title has been removed, so the border difference is taken from the
// untitled widths. The value is worked out before change_decoration alters the mask.
int ecart_bord(int n)
{
    Widget s = shell_de(n);
    if (s && (lit_decor(s) & MWM_DECOR_TITLE))
        return grx_get_tabord_sans_titre() - grx_get_tabord_sans_decor();
    return grx_get_tabord() - grx_get_tabord_sans_resize();
}

}  // namespace

int grx_supprime_bord_fenetre(int n)
{
    // The title height is passed as 0, so only the border difference is compensated.
    change_decoration(n, MWM_DECOR_RESIZEH, true, 0, ecart_bord(n), true);
    return 0;
}

int grx_affiche_bord_fenetre(int n)
{
    change_decoration(n, MWM_DECOR_RESIZEH, false, 0, ecart_bord(n), true);
    return 0;
}

int grx_active_modifications_shell(int n)
{
    shell_de(n);
    return 0;
}

void grx_change_visual_fenetre(int n, Visual* v)
{
    Widget s = shell_de(n);
    if (s) XtVaSetValues(s, XtNvisual, v, nullptr);
}

int grx_recup_tamenubar()
{
    int w = 0, h = 0;
    grx_recup_taille_menu_bar(grx_recup_nofen_principale(), &w, &h);
    return h;
}

void grx_recup_carac_scroll_fenetre(int n, int vertical, int* taille, int* mini, int* maxi, int* valeur)
{
    *taille = *mini = *maxi = *valeur = 0;
    Widget b = barre_de(n, vertical);
    if (!b) return;
    // Scroll-bar resources are ints, so the caller's pointers can be handed over directly.
    XtVaGetValues(b, XmNmaximum, maxi, XmNminimum, mini, XmNsliderSize, taille, XmNvalue, valeur, nullptr);
}

// The slider size argument is ignored and the bar keeps its present one. The value must therefore
// lie between mini and maxi less that slider size.
void grx_affecte_carac_scroll_fenetre(int n, int vertical, int, int mini, int maxi, int valeur)
{
    Widget b = barre_de(n, vertical);
    if (b) XtVaSetValues(b, XmNmaximum, maxi, XmNminimum, mini, XmNvalue, valeur, nullptr);
}

// Each bar's thickness is its short side: height for the horizontal one, width for the vertical.
// Without a horizontal bar neither output is written.
void grx_recup_taille_scrollbars_fenetre(int n, int* h, int* w)
{
    Widget hb = barre_de(n, 0);
    if (!hb) return;
    Dimension d = 0;
    XtVaGetValues(hb, XtNheight, &d, nullptr);
    *h = d;
    if (Widget vb = barre_de(n, 1)) {
        XtVaGetValues(vb, XtNwidth, &d, nullptr);
        *w = d;
    }
}

// Climbs from the widget to the nearest scrolled window, at any depth, unlike barre_de. An arrow
// click and a page click then move by the same amount.
void grx_affecte_increment_scrollbar(int n, int inc)
{
    Widget w = grx_recup_objet_fen(n);
    while (w && !XmIsScrolledWindow(w)) w = XtParent(w);
    if (!w) return;
    Widget v = nullptr, h = nullptr;
    XtVaGetValues(w, XmNverticalScrollBar, &v, XmNhorizontalScrollBar, &h, nullptr);
    for (Widget b : {v, h})
        if (b) XtVaSetValues(b, XmNincrement, inc, XmNpageIncrement, inc, nullptr);
}

int grx_is_fenetre_avec_scroll(int n)
{
    STRUCTURE_FENETRE* s = record_de(n);
    return s ? (s->attributs_fen_graph & 1) : 0;
}

// Bit 1 records visible scroll bars and bit 2 the bgi state; each setter changes its own bit and
// keeps the rest.
void grx_affecte_fenetre_avec_scroll(int n, int on)
{
    if (STRUCTURE_FENETRE* s = record_de(n))
        s->attributs_fen_graph = static_cast<char>(on ? (s->attributs_fen_graph | 1) : (s->attributs_fen_graph & ~1));
}

int grx_is_fenetre_avec_bgi(int n)
{
    STRUCTURE_FENETRE* s = record_de(n);
    return (s && (s->attributs_fen_graph & 2)) ? 1 : 0;
}

void grx_affecte_fenetre_avec_bgi(int n, int on)
{
    if (STRUCTURE_FENETRE* s = record_de(n))
        s->attributs_fen_graph = static_cast<char>(on ? (s->attributs_fen_graph | 2) : (s->attributs_fen_graph & ~2));
}

int grx_cache_scrollbars_fenetre_graphique(int n)
{
    // The flag guards against a second hide and is cleared once the bars are unmanaged, which lets
    // the reverse function run.
    if (!grx_is_fenetre_avec_scroll(n)) return 0;
    for (int v : {0, 1})
        if (Widget b = barre_de(n, v)) XtUnmanageChild(b);
    grx_affecte_fenetre_avec_scroll(n, 0);
    return 0;
}

int grx_reaffiche_scrollbars_fenetre_graphique(int n)
{
    // The window is tested separately because the flag also reads 0 for an unknown one.
    if (!grx_recup_objet_fen(n) || grx_is_fenetre_avec_scroll(n)) return 0;
    for (int v : {0, 1})
        if (Widget b = barre_de(n, v)) XtManageChild(b);
    grx_affecte_fenetre_avec_scroll(n, 1);
    return 0;
}

namespace {

// Backing store is a hint to the server on an existing window, so an unrealized widget is skipped.
int sauvegarde_auto(int n, int mode)
{
    Widget w = grx_recup_objet_fen(n);
    if (!w || !XtWindow(w)) return 0;
    XSetWindowAttributes a;
    a.backing_store = mode;
    XChangeWindowAttributes(x11_disp, XtWindow(w), CWBackingStore, &a);
    return 0;
}

}  // namespace

int grx_autorise_sauvegarde_auto(int n) { return sauvegarde_auto(n, WhenMapped); }
int grx_supprime_sauvegarde_auto(int n) { return sauvegarde_auto(n, NotUseful); }

void grx_affiche_texte_dans_fenetre(int n, char* texte)
{
    if (Widget w = grx_recup_objet_fen(n)) XmTextSetString(w, texte);
}

// Inserts at the cursor, not at the end, then scrolls to the end of the new text and leaves the
// cursor there, so successive calls follow on. A cursor at 10 and "abc" give 13; the advance
// counts one position per byte.
void grx_ajoute_texte_dans_fenetre(int n, char* texte)
{
    Widget w = grx_recup_objet_fen(n);
    if (!w) return;
    XmTextPosition p = XmTextGetInsertionPosition(w);
    XmTextInsert(w, p, texte);
    XmTextPosition fin = p + static_cast<XmTextPosition>(strlen(texte));
    XmTextShowPosition(w, fin);
    XmTextSetInsertionPosition(w, fin);
}

int grx_reactive_topmost() { return 0; }
int grx_desactive_topmost() { return 0; }
int grx_flush_fenetres_graphiques() { return 0; }
int test_client_fenetre_graphique(int, int, int) { return 1; }
int test_fenetre_principale(int) { return 0; }
