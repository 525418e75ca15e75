// Event record and event pump: one X event at a time, translated into the one global record.
#include "x11_xt.h"

#include <X11/keysym.h>
#include <Xm/ScrollBar.h>
#include <Xm/Command.h>

#include <cstdlib>
#include <cstring>
#include <sys/time.h>
#include <unistd.h>

// Pumps X events and turns them into records that the application reads. The pump clears
// evt_global, takes one event and dispatches it through the toolkit; the window handler and the
// widget callbacks fill evt_global, and the pump copies it to the caller. A type of 0 means that
// the event had nothing to report. The waits for a double click or a new window are loops over
// this pump, whereas the flush and purge functions dispatch events without reporting them. Since
// there is a single record, its content lasts only until the next call.
_GRX_EVENEMENT evt_global;
// The last key press taken by the pump, kept so that grx_envoie_dernier_evenement_a_bouton can
// send it on to a field.
XEvent Memo_event;
// Movement allowed during a click, in pixels; grx_init_double_clic sets both values.
int Dep_double_click_x = 0;
int Dep_double_click_y = 0;

namespace {

// Button pressed last in one of the windows, 0 when none is held as far as the handler knows.
int memo_bouton = 0;
// Window whose close requests grx_digitaliseur_fenetre accepts; -1 until one is chosen.
int fenetre_a_digitaliser = -1;
// Click delay in microseconds. It is 0 until grx_init_double_clic runs, and any time elapsed then
// counts as late.
long TEMPO_CLIC = 0;

STRUCTURE_FENETRE* record_de(XtPointer client) { return static_cast<STRUCTURE_FENETRE*>(client); }

// The button held at a motion: the one last pressed while the event's state still holds it, else
// the first of 1, 2, 3 that it holds: a press made on a button widget, or a release made outside
// every window of the program, is not in memo_bouton, but it is in the state.
int bouton_tenu(unsigned etat)
{
    const unsigned masques[] = {Button1Mask, Button2Mask, Button3Mask};
    if (memo_bouton >= 1 && memo_bouton <= 3 && (etat & masques[memo_bouton - 1]))
        return memo_bouton;
    memo_bouton = 0;
    // Runs downwards so that the lowest button wins: with 1 and 3 held, 3 is stored first and then
    // replaced by 1. The result stays in memo_bouton for the next motions, or 0 if the state holds
    // none.
    for (int b = 3; b >= 1; --b)
        if (etat & masques[b - 1])
            memo_bouton = b;
    return memo_bouton;
}

void fixe_position_taille(int n, GRX_AFFICHAGE& a)
{
    int x = 0, y = 0, w = 0, h = 0;
    grx_recup_position_fenetre(n, &x, &y);
    grx_recup_taille_fenetre(n, &w, &h);
    a.x = x;
    a.y = y;
    a.largeur = w;
    a.hauteur = h;
}

// Gives the height of the shell around window n, or 0 when there is no shell.
int hauteur_shell(int n)
{
    Widget shell = grx_recherche_shell(grx_recup_objet_fen(n));
    Dimension h = 0;
    if (shell) XtVaGetValues(shell, XtNheight, &h, nullptr);
    return h;
}

void evenement_souris(int type, int n, int x, int y, int bouton, unsigned etat)
{
    GRX_DIGIT& d = evt_global.souris_bouge;
    d.type_evenement = type;
    d.nofen = n;
    d.x = x;
    // X counts y downwards from the top, the record upwards from the bottom: in a shell 600 high,
    // an event at 20 is reported at 580.
    d.y = hauteur_shell(n) - y;
    d.bouton = bouton;
    // The -1 values clear what an earlier event may have left in the shared record.
    d.nobou = -1;
    d.no_fo = -1;
    d.carac = -1;
    // Shift adds 2 and Control adds 4, so both together give 6.
    d.etat = ((etat & ShiftMask) ? 2 : 0) + ((etat & ControlMask) ? 4 : 0);
}

// Pointer-event handling with the window as the client data: the number comes from the record.
void gere_expose(int n, STRUCTURE_FENETRE* s)
{
    // Takes the waiting exposures of this window off the queue first, so a burst of them is
    // reported once. The purge removes this handler while it works, so it does not come back in
    // here.
    grx_supprime_tous_evenement_pour_fenetre(4, n);
    bool rapport = true;
    // The first exposure is reported whatever the type. After that a window of type 2 is redrawn
    // from its backing bitmap, and the application hears of it only if that call returns nonzero;
    // other types are always reported.
    if (s->affiche == 0)
        s->affiche = 1;
    else if (s->type == 2)
        rapport = grx_affiche_bitmap_backingstore(n) != 0;
    if (rapport) {
        evt_global.affichage.type_evenement = GRX_EVT_EXPOSE;
        evt_global.affichage.nofen = n;
        fixe_position_taille(n, evt_global.affichage);
    }
}

// X sends the same event for a move and a resize. The size is compared with the one last seen:
// from 800 x 600 to 800 x 500 is a resize, while an unchanged size is a move.
void gere_configure(int n, STRUCTURE_FENETRE* s)
{
    int W = 0, H = 0;
    grx_recup_taille_fenetre(n, &W, &H);
    GRX_AFFICHAGE& a = evt_global.affichage;
    if (W != old_lar[n] || H != old_hau[n]) {
        old_lar[n] = W;
        old_hau[n] = H;
        // Exposures still waiting belong to the old size and are dropped before the bitmap is made
        // again.
        grx_supprime_tous_evenement_pour_fenetre(4, n);
        if (s->type == 2)
            grx_recree_bitmap_backingstore(n);
        a.type_evenement = GRX_EVT_TAILLE;
    } else {
        a.type_evenement = GRX_EVT_DEPLACEMENT;
    }
    a.nofen = n;
    fixe_position_taille(n, a);
}

// Wall clock time in microseconds: 2 seconds and 500 microseconds give 2000500.
long maintenant_us()
{
    timeval t;
    gettimeofday(&t, nullptr);
    return t.tv_sec * 1000000L + t.tv_usec;
}

// Takes one event, as the pump does; `fenetre_seule` refuses close requests of other windows.
int pompe(_GRX_EVENEMENT* ev, int attendre, bool fenetre_seule)
{
    grx_init_evenement(&evt_global);
    // Without waiting, an empty queue ends the call at once. The check also flushes pending
    // requests and reads what has arrived, so a polling loop still gets its drawing to the server.
    if (!attendre && XEventsQueued(x11_disp, QueuedAfterFlush) == 0) {
        ev->type_evenement = 0;
        return 0;
    }
    XEvent e;
    XtAppNextEvent(contexte, &e);
    // Saved before the dispatch, so the key is at hand for any code that forwards it.
    if (e.type == KeyPress)
        Memo_event = e;
    if (e.type == ClientMessage) {
        Widget w = XtWindowToWidget(x11_disp, e.xclient.window);
        int n = grx_recup_indice_fen(grx_recherche_shell(w));
        // In this mode a client message to any window but the chosen one beeps and is dropped
        // without being dispatched. The record of the caller is not written here; the 0 returned
        // tells it that nothing came.
        if (fenetre_seule) {
            Widget cible = grx_recherche_shell(grx_recup_objet_fen(fenetre_a_digitaliser));
            Window fc = cible ? XtWindow(cible) : None;
            if (e.xclient.window != fc) {
                grx_bipbip(0, 0);
                return 0;
            }
        } else if (n > 0 && n < MAXOBJETFEN) {
            STRUCTURE_FENETRE* s = nullptr;
            grx_recup_structure_fenetre(n, &s);
            // A close asked of a window that its application closes itself is only reported.
            const bool fermeture = e.xclient.message_type == XInternAtom(x11_disp, "WM_PROTOCOLS", False) &&
                                   static_cast<Atom>(e.xclient.data.l[0]) ==
                                       XInternAtom(x11_disp, "WM_DELETE_WINDOW", False);
            // Returning before the dispatch keeps the toolkit from acting on the request, so the
            // window stays until the application closes it. For a window with fen_opengl set, any
            // client message is reported this way.
            if (s->fen_opengl || (s->ferme_par_application && fermeture)) {
                ev->destruction.type_evenement = GRX_EVT_DESTRUCTION;
                ev->destruction.nofen = n;
                return 1;
            }
        }
    }
    // The handlers run inside this call and fill evt_global, which is copied just after.
    XtDispatchEvent(&e);
    *ev = evt_global;
    return ev->type_evenement != 0 ? 1 : 0;
}

}  // namespace

void grx_init_evenement(_GRX_EVENEMENT* ev)
{
    // Clearing the type is what marks the record as empty, because the pump looks only at the type
    // to decide whether something happened.
    ev->souris_bouge.type_evenement = 0;
    ev->souris_bouge.nobou = -1;
    ev->souris_bouge.etat = 0;
}

int grx_digitaliseur(_GRX_EVENEMENT* ev, int attendre) { return pompe(ev, attendre, false); }
int grx_digitaliseur_fenetre(_GRX_EVENEMENT* ev, int attendre) { return pompe(ev, attendre, true); }
// Takes effect at the next call of grx_digitaliseur_fenetre; the plain pump ignores it.
void grx_affecte_fenetre_a_digitaliser(int n) { fenetre_a_digitaliser = n; }
int grx_recup_fenetre_a_digitaliser() { return fenetre_a_digitaliser; }

// Looks for one kind of event and leaves the others queued: genre 3 is a key, 2 a mouse button.
// Without waiting, it returns 1 for the kind asked for and 2 when a key came while a button was
// wanted.
int grx_cherche_evenement(int genre, _GRX_EVENEMENT* ev, int attendre)
{
    XEvent e;
    grx_init_evenement(&evt_global);
    // Batch runs and the programming interface work without a display: no event ever comes.
    if (!x11_disp) {
        ev->type_evenement = 0;
        return 0;
    }
    if (attendre) {
        // Blocks until such an event arrives. Events of other kinds stay in the queue for the
        // pump.
        if (genre == 3) XMaskEvent(x11_disp, KeyPressMask, &e);
        else if (genre == 2) XMaskEvent(x11_disp, ButtonPressMask, &e);
        else return 0;
        XtDispatchEvent(&e);
        *ev = evt_global;
        return 1;
    }
    if (XEventsQueued(x11_disp, QueuedAfterReading) == 0) {
        ev->type_evenement = 0;
        return 0;
    }
    // A button press is looked for before a key, so with both waiting the button is returned and
    // the key remains.
    int resultat = 0;
    if (genre == 3 && XCheckMaskEvent(x11_disp, KeyPressMask, &e)) resultat = 1;
    else if (genre == 2 && XCheckMaskEvent(x11_disp, ButtonPressMask, &e)) resultat = 1;
    else if (genre == 2 && XCheckMaskEvent(x11_disp, KeyPressMask, &e)) resultat = 2;
    if (resultat) {
        XtDispatchEvent(&e);
        *ev = evt_global;
    }
    return resultat;
}

void supprime_gestion_expose_pour_fenetre(int n)
{
    STRUCTURE_FENETRE* s = nullptr;
    Widget w = grx_recup_objet_fen(n);
    if (!w) return;
    grx_recup_structure_fenetre(n, &s);
    // The toolkit finds the handler by function and client data together, so s must be the same
    // record that was given when it was added.
    XtRemoveEventHandler(w, ExposureMask, False, grx_gere_evenements_fenetre, s);
}

void ajoute_gestion_expose_pour_fenetre(int n)
{
    STRUCTURE_FENETRE* s = nullptr;
    Widget w = grx_recup_objet_fen(n);
    if (!w) return;
    grx_recup_structure_fenetre(n, &s);
    // Adding the same function with the same data twice only merges the masks, so the handler does
    // not run twice for one event.
    XtAddEventHandler(w, ExposureMask, False, grx_gere_evenements_fenetre, s);
}

void grx_supprime_tous_evenement_pour_fenetre(int genre, int n)
{
    Widget w = grx_recup_objet_fen(n);
    if (!w) return;
    // With the handler off, the exposures dispatched below still reach the widget but no longer
    // write into evt_global or call gere_expose again.
    supprime_gestion_expose_pour_fenetre(n);
    // Waits for the server to process the requests sent so far, so that the exposures they cause
    // are in the queue before it is emptied.
    XSync(x11_disp, False);
    // Only genre 4 purges anything, and only for a window that already exists on the server. The
    // handler is put back in either case.
    if (XtWindow(w) && genre == 4 && XPending(x11_disp)) {
        XEvent e;
        while (XCheckWindowEvent(x11_disp, XtWindow(w), ExposureMask, &e))
            XtDispatchEvent(&e);
    }
    ajoute_gestion_expose_pour_fenetre(n);
}

int grx_flush_tous_evenements()
{
    // Without a display (a program or test that opened no window) there is nothing to flush.
    if (!x11_disp)
        return 0;
    // Client messages are taken off the queue but not dispatched, so a close request that arrives
    // during a flush has no effect. What the handlers record here is not returned to anyone.
    while (XEventsQueued(x11_disp, QueuedAfterFlush) > 0) {
        XEvent e;
        XtAppNextEvent(contexte, &e);
        if (e.type != ClientMessage)
            XtDispatchEvent(&e);
    }
    return 0;
}

// Waits for the first exposure of window n, one second at most, and gives no sign if it never
// comes. Other events are dispatched meanwhile, but their records are lost to the application.
void grx_attend_creation_fenetre(int n)
{
    double top;
    chrono_top(&top);
    _GRX_EVENEMENT ev;
    while (!chrono_delai(top, 1.0)) {
        if (grx_digitaliseur(&ev, 0) && ev.type_evenement == GRX_EVT_EXPOSE && ev.affichage.nofen == n)
            return;
    }
}

namespace {

// Whether X window w is s or lies inside it.
bool dans_fenetre(Window w, Window s)
{
    // Climbs from w to its parent until it meets s. The bound of 64 levels keeps the climb finite.
    for (int k = 0; w && k < 64; ++k) {
        if (w == s) return true;
        Window racine = 0, parent = 0, *enfants = nullptr;
        unsigned nb = 0;
        if (!XQueryTree(x11_disp, w, &racine, &parent, &enfants, &nb)) return false;
        // The server's list of children is allocated at each level and must be freed, though only
        // the parent is used.
        if (enfants) XFree(enfants);
        // The parent being the root means that w is a top-level window and s was not on the way
        // up.
        if (parent == racine) return false;
        w = parent;
    }
    return false;
}

}  // namespace

// Puts the keyboard back on field b of the main window after window nofen has opened and taken it.
// It returns early if either window does not exist yet, if both are the same or if the field lies
// elsewhere.
void grx_garde_clavier_sur_bouton(int nofen, int b)
{
    Widget fen = grx_recherche_shell(grx_recup_objet_fen(nofen));
    Widget champ = grx_recup_objet_bout(b);
    Widget sien = champ ? grx_recherche_shell(champ) : nullptr;
    // Only the main window's fields keep the keyboard.
    Widget principale = grx_recherche_shell(grx_recup_objet_fen(grx_recup_nofen_principale()));
    if (!x11_disp || !fen || !XtWindow(fen) || !sien || sien != principale || !XtWindow(sien) || fen == sien)
        return;
    XmProcessTraversal(champ, XmTRAVERSE_CURRENT);
    // A window manager that focuses the windows it maps does so once it has mapped this one:
    // the mapping is waited for (two seconds at most), then the focus (a third of a second),
    // which is given back.
    double top;
    chrono_top(&top);
    bool vue = false;
    while (!vue && !chrono_delai(top, 2.0)) {
        XSync(x11_disp, False);
        // Events have to be dispatched while waiting, or the new window would not finish
        // appearing.
        grx_flush_tous_evenements();
        XWindowAttributes a;
        // Viewable means that the window and all its ancestors are mapped, which is later than the
        // map request.
        vue = XGetWindowAttributes(x11_disp, XtWindow(fen), &a) && a.map_state == IsViewable;
        if (!vue) usleep(10000);
    }
    // If the window did not appear in time the focus is left alone.
    if (!vue) return;
    chrono_top(&top);
    bool prise = false;
    while (!prise && !chrono_delai(top, 0.3)) {
        XSync(x11_disp, False);
        grx_flush_tous_evenements();
        Window f = 0;
        int retour = 0;
        XGetInputFocus(x11_disp, &f, &retour);
        // None and PointerRoot are special values and not windows, so they are ruled out before
        // the tree is searched.
        prise = f != None && f != PointerRoot && dans_fenetre(f, XtWindow(fen));
        if (!prise) usleep(10000);
    }
    // The window manager did not move the focus, so there is nothing to give back.
    if (!prise) return;
    // The focus first goes back to the shell; the traversal that follows then selects the field
    // within it.
    XSetInputFocus(x11_disp, XtWindow(sien), RevertToParent, CurrentTime);
    XmProcessTraversal(champ, XmTRAVERSE_CURRENT);
    XSync(x11_disp, False);
}

void grx_envoie_dernier_evenement_a_bouton(int b)
{
    Widget w = grx_recup_objet_bout(b);
    // The event sent below comes back through the pump, which stores it with this window. This
    // test then stops it from being sent again and again.
    if (!w || !XtWindow(w) || Memo_event.xkey.window == XtWindow(w))
        return;
    Memo_event.xkey.window = XtWindow(w);
    grx_force_focus_sur_bouton(b);
    XSendEvent(x11_disp, XtWindow(w), False, KeyPressMask, &Memo_event);
}

// Key codes of the layer: 0xFF74 stands for back-Tab throughout.
int grx_translate_touche(void* evenement, int* code)
{
    // Returns 1 with a code for a key the application should see, 0 for one that goes to the
    // menus. Lookups work on a copy; the event itself is changed only to drop lock modifiers
    // before the menus get it.
    XKeyEvent* origine = static_cast<XKeyEvent*>(evenement);
    XKeyEvent copie = *origine;
    *code = 0;
    // Control and Alt send the key to the menu accelerators; Num Lock and the other lock
    // modifiers must not hide the symbol of Shift and a letter.
    KeySym s = NoSymbol;
    // With Control or Alt held, s stays NoSymbol and the next test sends the key to the menus.
    // Otherwise the Shift and Lock bits serve as the column of the key table: Shift alone gives 1.
    if (!(copie.state & (ControlMask | Mod1Mask)))
        s = XLookupKeysym(&copie, static_cast<int>(copie.state & (ShiftMask | LockMask)));
    if (s == NoSymbol && (copie.state & (ShiftMask | ControlMask | Mod1Mask))) {
        // Only Shift, Control and Alt remain, so that an accelerator still matches when Num Lock
        // is on.
        origine->state &= (ShiftMask | ControlMask | Mod1Mask);
        return 0;
    }
    // Special keys are recognised by their symbol in column 0, whatever the modifiers. The symbol
    // itself becomes the code.
    KeySym k = XLookupKeysym(&copie, 0);
    if (k >= 0xFFBE && k <= 0xFFE0) { *code = static_cast<int>(k); return 1; }
    if (k >= 0xFF50 && k <= 0xFF57) { *code = static_cast<int>(k); return 1; }
    if (k >= 0xFF58 && k <= 0xFF5F) return 0;
    if (k == 0xFFFF) { *code = 0xFFFF; return 1; }
    // Must come before the range 0xFF60 to 0xFF6B further down, which would refuse this key.
    if (k == 0xFF63) { *code = 0xFF63; return 1; }
    // Back-Tab can arrive as Tab with Shift or as a symbol of its own, handled on the next line.
    // Both end as 0xFF74, and a plain Tab is 9.
    if (k == XK_Tab) { *code = (copie.state & ShiftMask) ? 0xFF74 : 9; return 1; }
    if (k == 0x1000FF74 || k == XK_ISO_Left_Tab) { *code = 0xFF74; return 1; }
    if ((k >= 0xFFE1 && k <= 0xFFEE) || k == 0xFF7E || k == 0xFF7F) return 0;
    if (k >= 0xFF60 && k <= 0xFF6B) return 0;
    char octet[1];
    // The remaining keys give their character with Shift applied, one byte at most. The unsigned
    // cast keeps a byte such as 233 from becoming -23. A key without a character returns 0.
    if (XLookupString(&copie, octet, 1, nullptr, nullptr) == 1) {
        *code = static_cast<unsigned char>(octet[0]);
        return 1;
    }
    return 0;
}

// Asks the server for the state at this moment, not at the last event. One modifier is reported,
// in the order Shift, Control, Alt: Shift with Control gives 1.
int grx_recup_etat_clavier()
{
    Window r, f;
    int rx, ry, wx, wy;
    unsigned m = 0;
    XQueryPointer(x11_disp, RootWindow(x11_disp, DefaultScreen(x11_disp)), &r, &f, &rx, &ry, &wx, &wy, &m);
    if (m & ShiftMask) return 1;
    if (m & ControlMask) return 2;
    if (m & Mod1Mask) return 3;
    return 0;
}

// The position is relative to the screen and y is turned upwards: on a screen 1080 high, a pointer
// at 100 from the top gives 980.
void grx_recup_position_absolue_souris(int* x, int* y)
{
    Window r, f;
    int rx = 0, ry = 0, wx, wy;
    unsigned m;
    XQueryPointer(x11_disp, RootWindow(x11_disp, DefaultScreen(x11_disp)), &r, &f, &rx, &ry, &wx, &wy, &m);
    *x = rx;
    *y = grx_recup_hau_ecran() - ry;
}

// ---- Double click.
int grx_init_double_clic()
{
    Dep_double_click_x = 10;
    int l = grx_recup_lar_ecran(), h = grx_recup_hau_ecran();
    // The vertical tolerance is scaled by the screen's proportions: 1920 x 1080 gives 10 * 1920 /
    // 1080, cut to 17. An unknown height falls back to 10.
    Dep_double_click_y = h > 0 ? static_cast<int>(10.0 * l / h) : 10;
    // The setting is multiplied by 1000 to compare with maintenant_us: 300 becomes 300000
    // microseconds.
    TEMPO_CLIC = grx_recup_cst_dc() * 1000L;
    return 0;
}

// Takes up a changed delay without touching the movement tolerances.
int grx_reinit_double_clic()
{
    TEMPO_CLIC = grx_recup_cst_dc() * 1000L;
    return 0;
}

// Follows a first press: mode 0 waits for the release, mode 3 for another press. Returns 0 if it
// came in time, 1 if the pointer moved too far, 2 if the delay ran out, 3 if it came late, 4 for a
// late function event and 5 for another button.
int grx_double_clic(int mode, int x, int y, int bouton)
{
    long debut = maintenant_us();
    for (;;) {
        _GRX_EVENEMENT ev;
        // Polls without blocking, since the delay must also run out when no event comes.
        int recu = grx_digitaliseur(&ev, 0);
        bool tard = maintenant_us() - debut > TEMPO_CLIC;
        if (recu) {
            const GRX_DIGIT& d = ev.souris_bouge;
            switch (ev.type_evenement) {
            case GRX_EVT_MOUVEMENT:
                // The limit itself is allowed: with a tolerance of 10, a shift of 10 pixels is
                // still a click and 11 is not.
                if (mode == 0 && (std::abs(d.x - x) > Dep_double_click_x || std::abs(d.y - y) > Dep_double_click_y))
                    return 1;
                break;
            case GRX_EVT_APPUI:
                if (d.bouton != bouton) return 5;
                if (mode == 3) return tard ? 3 : 0;
                break;
            case GRX_EVT_RELACHE:
                if (mode == 0) return tard ? 3 : 0;
                break;
            case GRX_EVT_FONCTION:
                return tard ? 4 : 0;
            default:
                break;
            }
        }
        // Tested after the event, so a late press or release is reported as 3 and not as a plain
        // timeout.
        if (tard) return 2;
    }
}

int grx_ote_mire_si_necessaire(_GRX_EVENEMENT*, double, double, int) { return 0; }
int grx_met_mire_si_necessaire(_GRX_EVENEMENT*, double, double, int) { return 0; }

// ---- Handlers and callbacks of windows.
void grx_gere_evenements_fenetre(Widget, XtPointer client, XEvent* e, Boolean*)
{
    STRUCTURE_FENETRE* s = record_de(client);
    int n = s->nofen;
    // Valid window numbers run from 1 to MAXOBJETFEN - 1. The check also protects the old size
    // tables indexed in gere_configure.
    if (n <= 0 || n >= MAXOBJETFEN) return;
    switch (e->type) {
    case Expose: gere_expose(n, s); break;
    case ConfigureNotify: gere_configure(n, s); break;
    case UnmapNotify:
        evt_global.iconification.type_evenement = GRX_EVT_ICONIFICATION;
        evt_global.iconification.nofen = n;
        break;
    case MapNotify:
        evt_global.desiconification.type_evenement = GRX_EVT_DESICONIFICATION;
        evt_global.desiconification.nofen = n;
        break;
    case LeaveNotify:
        evt_global.sortie = GRX_SORTIE{GRX_EVT_SORTIE, n, -1, -1};
        break;
    case EnterNotify:
        evt_global.souris_bouge.type_evenement = GRX_EVT_ENTREE;
        evt_global.souris_bouge.nofen = n;
        evt_global.souris_bouge.nobou = -1;
        evt_global.souris_bouge.no_fo = -1;
        break;
    case ButtonPress:
        evenement_souris(GRX_EVT_APPUI, n, e->xbutton.x, e->xbutton.y, static_cast<int>(e->xbutton.button), e->xbutton.state);
        // Remembered for the motions that follow, in which the event gives only a mask of the
        // buttons held.
        memo_bouton = static_cast<int>(e->xbutton.button);
        break;
    case ButtonRelease:
        evenement_souris(GRX_EVT_RELACHE, n, e->xbutton.x, e->xbutton.y, static_cast<int>(e->xbutton.button), e->xbutton.state);
        // From here a motion finds its button from the event's state alone.
        memo_bouton = 0;
        break;
    case MotionNotify:
        // The button comes from bouton_tenu. Shift and Control are not reported for motions, so
        // the state is passed as 0.
        evenement_souris(GRX_EVT_MOUVEMENT, n, e->xmotion.x, e->xmotion.y, bouton_tenu(e->xmotion.state), 0);
        evt_global.souris_bouge.etat = 0;
        break;
    case KeyPress: {
        int code = 0;
        if (grx_translate_touche(&e->xkey, &code)) {
            GRX_DIGIT& d = evt_global.carac_appui;
            d.type_evenement = GRX_EVT_TOUCHE;
            d.nofen = n;
            d.x = e->xkey.x;
            // Unlike for the mouse, y is not turned here and counts from the top.
            d.y = e->xkey.y;
            d.bouton = 0;
            d.nobou = -1;
            d.no_fo = -1;
            d.carac = code;
        } else {
            // An untranslated key is passed to the menu window for its accelerators and leaves no
            // record for the application.
            evt_menu = *e;
            grx_envoie_dernier_evenement_a_fenetre_menu();
        }
        break;
    }
    default:
        break;
    }
}

// The number is read before the slot is freed, and the record carries it on to the application,
// which learns of the destruction after the slot is already free.
void grx_shell_est_detruit(Widget, XtPointer client, XtPointer)
{
    STRUCTURE_FENETRE* s = record_de(client);
    int n = s->nofen;
    if (n <= 0 || n >= MAXOBJETFEN) return;
    evt_global.destruction.type_evenement = GRX_EVT_DESTRUCTION;
    evt_global.destruction.nofen = n;
    grx_libere_indice_objet_fen(n);
}

void grx_reponse_a_message(Widget, XtPointer client, XtPointer appel)
{
    auto* cb = static_cast<XmAnyCallbackStruct*>(appel);
    evt_global.reponse_question.type_evenement = GRX_EVT_REPONSE;
    evt_global.reponse_question.nofen = record_de(client)->nofen;
    // Any reason other than OK, such as Cancel, counts as 2.
    evt_global.reponse_question.reponse = cb->reason == XmCR_OK ? 1 : 2;
}

void grx_scroll_change(Widget w, XtPointer client, XtPointer appel)
{
    auto* cb = static_cast<XmScrollBarCallbackStruct*>(appel);
    // The default stands if the widget does not fill it in. In the record, nobou is 0 for a
    // horizontal bar and 1 for a vertical one.
    unsigned char orientation = XmVERTICAL;
    XtVaGetValues(w, XmNorientation, &orientation, nullptr);
    evt_global.exec_fonction.type_evenement = GRX_EVT_SCROLL;
    evt_global.exec_fonction.nofen = record_de(client)->nofen;
    evt_global.exec_fonction.valeur = cb->value;
    evt_global.exec_fonction.nobou = orientation == XmHORIZONTAL ? 0 : 1;
}

void grx_gere_evenement_scroll_menu(Widget w, XtPointer, XtPointer)
{
    // Sets the increment again at each call, so a value changed in the meantime does not last.
    XtVaSetValues(w, XmNincrement, 44, nullptr);
}

void grx_commande_entree(Widget, XtPointer client, XtPointer appel)
{
    auto* cb = static_cast<XmCommandCallbackStruct*>(appel);
    char* texte = nullptr;
    // The converted text belongs to this function and is freed at the end. It stays null if the
    // conversion fails, and the command is then reported as empty.
    XmStringGetLtoR(cb->value, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &texte);
    evt_global.commande_entree.type_evenement = GRX_EVT_COMMANDE;
    evt_global.commande_entree.nofen = record_de(client)->nofen;
    // A command longer than the field is cut to fit and still ends with a zero.
    snprintf(evt_global.commande_entree.chaine, sizeof evt_global.commande_entree.chaine, "%s", texte ? texte : "");
    XtFree(texte);
}
