// OpenGL window event layer: callbacks, key and mouse bindings, dispatch of window-layer events.
#include "ogl_aux.h"

#include "x11_evt.h"
#include "x11_ope.h"

#include <cstdio>
#include <initializer_list>

// Routes window-layer events to the callbacks registered for each OpenGL window slot. Callers open
// a slot, then register drawing, key and mouse callbacks, which are kept in this per-slot table.
// Events arrive either one by one through auxGereActionOpengl or drained from the queue by
// auxTraiteEvenements, and both end in traite_evenement, which makes the slot's context current,
// runs the bindings and redraws if needed. Closing a slot empties its entry, and the dispatch code
// relies on that when a callback closes its own window.
ETAT_FEN_OGL etat_fen[TK_NB_FEN];

namespace {

// Slot that holds the projection flag, or -1 for none; one value serves all slots, so setting it
// for one slot takes it from another.
int projection_courante = -1;

bool slot_ok(int nofen) { return nofen >= 0 && nofen < TK_NB_FEN; }

// Resetting the counts is enough to drop the key and mouse bindings, since the tables are scanned
// only up to them. closeFunc is left alone, so auxCloseWindow has to clear it itself.
void vide_callbacks(ETAT_FEN_OGL& e)
{
    e.displayFunc = e.idleFunc = nullptr;
    e.exposeFunc = e.reshapeFunc = nullptr;
    e.resizeFunc = nullptr;
    e.nbCaracTable = e.mouseDownTableCount = e.mouseUpTableCount = e.mouseLocTableCount = 0;
    e.projection_valide = GL_FALSE;
}

// Returns 1 once the window is open. On failure the slot is closed again, which lets auxOpenWindow
// make a second attempt on the same slot with another mask.
int tente_ouverture(int nofen, GLenum mask, int x, int y, int width, int height, const char* title)
{
    tkInitDisplayMode(nofen, mask);
    tkInitPosition(nofen, x, y, width, height);
    if (tkInitWindow(nofen, title))
        return 1;
    tkCloseWindow(nofen);
    return 0;
}

int traite_touche(int nofen, int carac)
{
    ETAT_FEN_OGL& e = etat_fen[nofen];
    int r = 0;
    // There is no early exit, so several bindings on one key all run, in the order they were
    // registered. The count is read again at each turn: a binding that closes the window sets it
    // to 0 and ends the loop.
    for (int i = 0; i < e.nbCaracTable; i++) {
        if (e.tableTouche[i].carac == carac && e.tableTouche[i].caracFonction) {
            e.tableTouche[i].caracFonction();
            r = 1;
        }
    }
    return r;
}

// The table is read through the slot on each step: a binding may close the slot.
int dispatch_souris(int nofen, SOURIS* table, const int* nb, int event, int x, int y, int button)
{
    int r = 0;
    // nb points into the slot rather than holding a copy, so a close made by a binding is seen at
    // the next turn.
    for (int i = 0; i < *nb; i++) {
        for (int b : {1, 2, 4}) {
            // Each button bit is tested separately. With button 4 and a binding on 4, bits 1 and 2
            // give 0 and do not match, then bit 4 matches and the callback receives 4 in data[3].
            if ((button & b) == table[i].mouseField && table[i].MouseFunc) {
                _AUX_EVENTREC rec{};
                rec.event = event;
                rec.data[0] = x;
                rec.data[1] = y;
                rec.data[3] = b;
                table[i].MouseFunc(&rec);
                r = 1;
            }
        }
    }
    (void)nofen;
    return r;
}

int MouseDown(int nofen, int x, int y, int button)
{
    ETAT_FEN_OGL& e = etat_fen[nofen];
    return dispatch_souris(nofen, e.mouseDownTable, &e.mouseDownTableCount, AUX_MOUSEDOWN, x, y, button);
}

int MouseUp(int nofen, int x, int y, int button)
{
    ETAT_FEN_OGL& e = etat_fen[nofen];
    return dispatch_souris(nofen, e.mouseUpTable, &e.mouseUpTableCount, AUX_MOUSEUP, x, y, button);
}

int MouseLoc(int nofen, int x, int y, int button)
{
    ETAT_FEN_OGL& e = etat_fen[nofen];
    return dispatch_souris(nofen, e.mouseLocTable, &e.mouseLocTableCount, AUX_MOUSELOC, x, y, button);
}

// Turns a button number into the bit the bindings are compared with: 1, 2, 3 become 1, 2, 4. Any
// other number gives 0, which the callers take as no button.
int masque_bouton(int bouton) { return bouton == 1 ? 1 : bouton == 2 ? 2 : bouton == 3 ? 4 : 0; }

void expose(int nofen)
{
    if (etat_fen[nofen].exposeFunc)
        etat_fen[nofen].exposeFunc(tkGetWindWidth(nofen), tkGetWindHeight(nofen));
}

// Returns 1 only when an expose, a resize, a move or a bound key was handled, and those are the
// cases that redraw. Mouse and destruction events return 0 directly and leave drawing to their
// callbacks.
int traite_evenement(_GRX_EVENEMENT* evt)
{
    int type = evt->type_evenement;
    // The window is read through souris_bouge before the type is known, so each handled event type
    // must carry its window there.
    int nofen = tkGetNofenZor(evt->souris_bouge.nofen);
    bool ouverte = slot_ok(nofen) && tkTestFenetreOpengl(nofen);
    const GRX_DIGIT& d = evt->souris_bouge;
    int r = 0;
    if (ouverte)
        tkSetContexteCourant(nofen);
    switch (type) {
    case GRX_EVT_EXPOSE:
        if (!ouverte)
            return 0;
        expose(nofen);
        r = 1;
        break;
    case GRX_EVT_TAILLE:
    case GRX_EVT_DEPLACEMENT: {
        if (!ouverte)
            return 0;
        const GRX_CHGT_TAILLE& t = evt->chgt_taille;
        // The new geometry goes to the tk layer before the callbacks run, because expose asks that
        // layer for the size. A plain move skips resizeFunc but still exposes and redraws.
        tkInitPosition(nofen, t.x, t.y, t.largeur, t.hauteur);
        if (type == GRX_EVT_TAILLE && etat_fen[nofen].resizeFunc)
            etat_fen[nofen].resizeFunc(nofen);
        expose(nofen);
        r = 1;
        break;
    }
    case GRX_EVT_DESTRUCTION:
        if (ouverte)
            auxCloseWindow(nofen);
        return 0;
    case GRX_EVT_TOUCHE:
        if (!ouverte)
            return 0;
        r = traite_touche(nofen, d.carac);
        break;
    case GRX_EVT_APPUI:
        if (ouverte && masque_bouton(d.bouton))
            MouseDown(nofen, d.x, d.y, masque_bouton(d.bouton));
        return 0;
    case GRX_EVT_RELACHE: {
        int m = masque_bouton(d.bouton);
        if (ouverte && m)
            MouseUp(nofen, d.x, d.y, m);
        // A release in another window, even one that is not an open slot here, is also passed to
        // TK_FEN_OGL, with its coordinates unchanged. That window's context stays current
        // afterwards.
        if (nofen != TK_FEN_OGL && tkTestFenetreOpengl(TK_FEN_OGL) && m) {
            tkSetContexteCourant(TK_FEN_OGL);
            MouseUp(TK_FEN_OGL, d.x, d.y, m);
        }
        return 0;
    }
    case GRX_EVT_MOUVEMENT:
        if (!ouverte)
            return 0;
        if (masque_bouton(d.bouton))
            MouseLoc(nofen, d.x, d.y, masque_bouton(d.bouton));
        // The idle callback runs on every motion, with or without a button held, whereas MouseLoc
        // needs a button.
        if (etat_fen[nofen].idleFunc)
            etat_fen[nofen].idleFunc();
        return 0;
    default:
        return 0;
    }
    // A key binding may have closed the slot; displayFunc is then null and nothing is drawn.
    if (r == 1 && etat_fen[nofen].displayFunc)
        etat_fen[nofen].displayFunc();
    return r;
}

}  // namespace

void auxDisplayFunc(int nofen, AUX_FUNC f) { if (slot_ok(nofen)) etat_fen[nofen].displayFunc = f; }
void auxIdleFunc(int nofen, AUX_FUNC f) { if (slot_ok(nofen)) etat_fen[nofen].idleFunc = f; }
void auxCloseFunc(int nofen, AUX_FUNC f) { if (slot_ok(nofen)) etat_fen[nofen].closeFunc = f; }
void auxExposeFunc(int nofen, AUX_FUNC_TAILLE f) { if (slot_ok(nofen)) etat_fen[nofen].exposeFunc = f; }
void auxResizeFunc(int nofen, AUX_FUNC_FEN f) { if (slot_ok(nofen)) etat_fen[nofen].resizeFunc = f; }

void auxReshapeFunc(int nofen, AUX_FUNC_TAILLE f)
{
    if (!slot_ok(nofen))
        return;
    // The same function also serves expose events. To use a different one for these, call
    // auxExposeFunc afterwards, since this call overwrites it.
    etat_fen[nofen].exposeFunc = f;
    etat_fen[nofen].reshapeFunc = f;
}

// Appends without looking for an existing binding on the key, so a second registration adds to the
// first. Returns 0 when the slot is out of range or its table is full.
int auxKeyFunc(int nofen, int key, AUX_FUNC f)
{
    if (!slot_ok(nofen))
        return 0;
    ETAT_FEN_OGL& e = etat_fen[nofen];
    if (e.nbCaracTable >= AUX_NB_TOUCHES)
        return 0;
    e.tableTouche[e.nbCaracTable++] = TOUCHE{key, f};
    return 1;
}

// button is compared with the bits from masque_bouton, not with button numbers: the third button
// is 4.
int auxMouseFunc(int nofen, int button, int mode, AUX_FUNC_SOURIS f)
{
    if (!slot_ok(nofen))
        return 0;
    ETAT_FEN_OGL& e = etat_fen[nofen];
    SOURIS* table = nullptr;
    int* nb = nullptr;
    switch (mode) {
    case AUX_MOUSEDOWN: table = e.mouseDownTable; nb = &e.mouseDownTableCount; break;
    case AUX_MOUSEUP: table = e.mouseUpTable; nb = &e.mouseUpTableCount; break;
    case AUX_MOUSELOC: table = e.mouseLocTable; nb = &e.mouseLocTableCount; break;
    default: return 1;
    }
    if (*nb >= AUX_NB_SOURIS)
        return 0;
    table[(*nb)++] = SOURIS{button, f};
    return 1;
}

int auxOpenWindow(int nofen, GLenum mask, int x, int y, int width, int height, const char* title)
{
    if (!slot_ok(nofen) || tkContexteExiste(nofen))
        return 0;
    if (!tente_ouverture(nofen, mask, x, y, width, height, title)) {
        // Only a single-buffer request gets a second try, with TK_DOUBLE added; a double-buffer
        // request that fails is final.
        if (mask & TK_DOUBLE)
            return 0;
        if (!tente_ouverture(nofen, mask | TK_DOUBLE, x, y, width, height, title))
            return 0;
        fputs("Can't initialize a single buffer visual.\n", stderr);
        fputs("Will use a double buffer visual instead,", stderr);
        fputs("only drawing into the front buffer.\n", stderr);
    }
    ETAT_FEN_OGL& e = etat_fen[nofen];
    // Callbacks registered before the window was opened are dropped here, except closeFunc, so
    // registration belongs after a successful open.
    vide_callbacks(e);
    // glGenLists returns the first of two consecutive names, or 0 on failure. If it returns 5, the
    // state list is 5 and the light list 6; on 0 both stay 0 and auxCloseWindow deletes nothing.
    GLuint l = glGenLists(2);
    e.liste_etat = static_cast<GLint>(l);
    e.liste_lumiere = l ? static_cast<GLint>(l + 1) : 0;
    return 1;
}

int auxCloseWindow(int nofen)
{
    if (!tkContexteExiste(nofen))
        return 0;
    ETAT_FEN_OGL& e = etat_fen[nofen];
    // Called first, while the context, the lists and the other callbacks still exist, so it can
    // release its own GL objects.
    if (e.closeFunc)
        e.closeFunc();
    if (e.liste_etat != 0) {
        tkSetContexteCourant(nofen);
        // Deletes both lists at once, as they are consecutive. This must come before
        // tkCloseWindow, with the slot's own context current.
        glDeleteLists(static_cast<GLuint>(e.liste_etat), 2);
    }
    e.liste_etat = e.liste_lumiere = 0;
    vide_callbacks(e);
    // Keeps the next window opened in this slot from inheriting the callback.
    e.closeFunc = nullptr;
    return tkCloseWindow(nofen);
}

void auxAffiche(int nofen)
{
    if (!slot_ok(nofen))
        return;
    tkSetContexteCourant(nofen);
    auxReshape(nofen);
    if (etat_fen[nofen].displayFunc)
        etat_fen[nofen].displayFunc();
}

void auxReshape(int nofen)
{
    if (slot_ok(nofen) && etat_fen[nofen].reshapeFunc)
        etat_fen[nofen].reshapeFunc(tkGetWindWidth(nofen), tkGetWindHeight(nofen));
}

// Makes one pass and returns, so the caller has to repeat it. f replaces the slot's displayFunc
// for good, not just for this pass.
void auxTraiteEvenements(int nofen, AUX_FUNC f)
{
    if (!slot_ok(nofen))
        return;
    tkSetContexteCourant(nofen);
    etat_fen[nofen].displayFunc = f;
    auxReshape(nofen);
    _GRX_EVENEMENT ev;
    grx_init_evenement(&ev);
    // With an idle callback, the queue is drained and each event dispatched. Without one, a single
    // read is made and only triggers a redraw, so no key or mouse binding runs on that path.
    if (etat_fen[nofen].idleFunc) {
        etat_fen[nofen].idleFunc();
        int r = 0;
        while (grx_digitaliseur(&ev, 0))
            r |= traite_evenement(&ev);
        if (r == 1 && etat_fen[nofen].displayFunc)
            etat_fen[nofen].displayFunc();
    } else if (grx_digitaliseur(&ev, 0) && etat_fen[nofen].displayFunc) {
        etat_fen[nofen].displayFunc();
    }
}

// Returns 0 on success and -1 without a context, unlike the open and register functions, where 0
// means failure.
int auxReafficheFenetre(int nofen)
{
    if (!tkContexteExiste(nofen))
        return -1;
    tkSetContexteCourant(nofen);
    grx_reaffiche_fenetre(tkGetNofenSys(nofen));
    return 0;
}

int auxGereActionOpengl(_GRX_EVENEMENT* evt) { return evt ? traite_evenement(evt) : 0; }

int auxContexteExiste(int nofen) { return tkContexteExiste(nofen); }
int auxSetContexteCourant(int nofen) { return tkSetContexteCourant(nofen); }
int auxSetContextePartage(void) { return tkSetContextePartage(); }
GLenum auxGetDisplayMode(int nofen) { return tkGetDisplayMode(nofen); }
int auxSwapBuffers(int nofen) { return tkSwapBuffers(nofen); }
// Takes a system window number, which is translated to a slot first; the neighbouring functions
// take the slot itself.
int auxTestFenetreOpengl(int nofen_sys) { return tkTestFenetreOpengl(tkGetNofenZor(nofen_sys)); }
int auxTestFenetreOpenGL_special(int nofen) { return tkTestFenetreOpengl_special(nofen); }

int auxAffecteCurseurOpenGL(int nofen)
{
    tkAffecteCurseurOpenGL(nofen);
    return 0;
}

// -1 means no context, while 0 means an open window whose lists could not be allocated.
GLint auxGetListeEtat(int nofen) { return tkContexteExiste(nofen) ? etat_fen[nofen].liste_etat : -1; }
GLint auxGetListeLumiere(int nofen) { return tkContexteExiste(nofen) ? etat_fen[nofen].liste_lumiere : -1; }
void auxSetProjection(int nofen, int boo) { projection_courante = boo ? nofen : -1; }
int auxGetProjection(int nofen) { return projection_courante == nofen ? 1 : 0; }

// y is flipped against the window height: with a height of 300, 40 becomes 260. Mouse bindings, by
// contrast, receive y as the event carries it.
void auxGetMouseLoc(int nofen, int* x, int* y)
{
    grx_recup_position_absolue_souris(x, y);
    *y = tkGetWindHeight(nofen) - *y;
}

int auxGetOffsetEcran(void) { return 0; }
