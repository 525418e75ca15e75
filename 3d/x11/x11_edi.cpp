// The text editor window: a scrolled text under a file and an edit menu, its file dialogs, the
// save warning and the clipboard; blocking or not.
#include "x11_xt.h"

#include <X11/Shell.h>
#include <X11/Xatom.h>
#include <Xm/AtomMgr.h>
#include <Xm/CascadeB.h>
#include <Xm/CutPaste.h>
#include <Xm/FileSB.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bd_unx.h"

// The editor's warning sign, 32 x 32, one bit a pixel, least significant bit first.
#include "warning_image.xbm"

// Runs a Motif text editor window whose menu and dialog callbacks are told apart by numeric codes.
// The calls go in order: grx_debut_editeur allocates the widget table, grx_editeur builds the
// window and fills the table, and grx_file_editeur loads a file, while grx_file_editeur_bloquant
// also dispatches events until the editor ends. The callbacks work on shared state: the table, the
// current file name, the saved flag and the exit status. CloseFile keeps the last name in
// memo_filename, from which the blocking call hands a changed file back to its caller.
// grx_fin_editeur destroys the widgets, and the main window's destroy callback frees the table and
// the name.
char memo_filename[256] = "";

namespace {

// Slots of the widget table. NB_WIDGETS must stay last: it sizes both tab_wid and a_detruire, so a
// new slot goes before it.
enum {
    W_TEXT, W_CUT, W_COPY, W_PASTE, W_CLEAR, W_OPEN, W_NEW, W_CLOSE_WARNING, W_EXIT_WARNING,
    W_GENERAL_WARNING, W_SAVE, W_PRINT_WARNING, W_MAIN, W_MENU_BAR, W_SHELL, NB_WIDGETS
};

// Nonzero from grx_debut_editeur until grx_fin_editeur or the destruction of the main window. The
// blocking call loops on it, so both ways of ending must clear it.
unsigned short editeur_ouvert = 0;
Widget* tab_wid = nullptr;  // NB_WIDGETS slots from grx_debut_editeur to the main window's end
char* filename = nullptr;   // grx_malloc'd, strlen + 1 bytes
// Cleared by each change of the text's value and set again after a load, a close or a successful
// save. Close and Exit ask before dropping the text when it is False.
Boolean file_saved = True;
// Becomes 1 when the user leaves through Exit with nothing left unsaved, or after a save that
// worked. Discarding the changes on exit leaves it at 0.
int exit_status = 0;
XmStringCharSet charset = const_cast<char*>(XmFONTLIST_DEFAULT_TAG);
bool image_installee = false;

// The widgets ending with the editor; each slot is cleared by its widget's destroy callback.
Widget a_detruire[NB_WIDGETS];

// Buffer size for a file whose length fstat cannot give; a longer text is cut there.
const size_t LECTURE_MAX = 1000000;

// Gives null once the table is freed as well as for a slot not yet filled, so one test covers both
// cases.
Widget wid(int k) { return tab_wid ? tab_wid[k] : nullptr; }

XmString chaine(const char* t) { return XmStringCreateLtoR(const_cast<char*>(t), charset); }

// The length passed to grx_free is worked out from the string, so the name must not be shortened
// or extended in place after change_nom has allocated it.
void oublie_nom()
{
    if (filename) grx_free(filename, static_cast<unsigned>(strlen(filename) + 1));
    filename = nullptr;
}

// The old name is freed before the new one is read, so nom must not point into filename. If the
// allocation fails the name stays null, and OpenFile and SaveFile then return 0.
void change_nom(const char* nom)
{
    oublie_nom();
    size_t n = strlen(nom) + 1;
    filename = grx_malloc(static_cast<unsigned>(n));
    if (filename) memcpy(filename, nom, n);
}

// Paste is left out on purpose of the list below: it depends on the clipboard, not on an open
// file, and CopyFileToClipboard enables it.
void sensibles(bool texte, bool edition)
{
    if (wid(W_TEXT)) XtSetSensitive(wid(W_TEXT), texte);
    for (int k : {W_CUT, W_COPY, W_CLEAR})
        if (wid(k)) XtSetSensitive(wid(k), edition);
}

// Puts a text into the widget without counting it as a change.
void pose_texte(const char* t)
{
    // Setting the string fires the value-changed callback, which clears file_saved. The flag must
    // therefore be set after this call, not before.
    XmTextSetString(wid(W_TEXT), const_cast<char*>(t));
    file_saved = True;
}

// ---- Files.

int OpenFile()
{
    if (!filename || !wid(W_TEXT)) return 0;
    FILE* f = nullptr;
    // ftext_open gives 0 on success. The second mode is tried only when the first fails; if both
    // fail, the text and its state stay as they were.
    if (ftext_open(&f, "", filename, MODE_FIC_RP) != 0 && ftext_open(&f, "", filename, MODE_FIC_R) != 0) return 0;
    struct stat st;
    // The size only bounds the read. The terminator is placed after the bytes that fread really
    // delivered, which may be fewer.
    size_t taille = fstat(fileno(f), &st) == 0 && st.st_size >= 0 ? static_cast<size_t>(st.st_size) : LECTURE_MAX;
    char* tampon = grx_malloc(static_cast<unsigned>(taille + 1));
    if (!tampon) {
        ftext_close(f);
        return 0;
    }
    size_t lu = fread(tampon, 1, taille, f);
    tampon[lu] = 0;
    ftext_close(f);
    pose_texte(tampon);
    // The size given back is the one allocated, taille + 1, not the number of bytes read.
    grx_free(tampon, static_cast<unsigned>(taille + 1));
    sensibles(true, true);
    return 1;
}

// One write may accept only part of the block. With 10000 bytes to write and 4096 accepted, p
// moves on by 4096 and n falls to 5904 for the next round. An interrupted call is repeated; zero
// bytes to write is a success without any call.
bool ecrit_tout(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t k = write(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// Copies the file at `source` onto `cible` byte for byte; no command interpreter sees a name.
bool copie_fichier(const char* source, const char* cible)
{
    int in = open(source, O_RDONLY);
    if (in < 0) return false;
    // Truncation empties the target at once, so SaveFile calls this only when the whole text is
    // already in the temporary file. The mode 0666, reduced by the umask, matters only for a file
    // created here; an existing one keeps its permissions.
    int out = open(cible, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    bool ok = out >= 0;
    char bloc[8192];
    while (ok) {
        ssize_t k = read(in, bloc, sizeof bloc);
        if (k < 0 && errno == EINTR) continue;
        // Zero is the end of the source and counts as success; a negative result is a read error
        // and makes the copy fail.
        if (k <= 0) {
            ok = k == 0;
            break;
        }
        ok = ecrit_tout(out, bloc, static_cast<size_t>(k));
    }
    // Some write errors are only reported at close, so its result counts too.
    if (out >= 0 && close(out) != 0) ok = false;
    close(in);
    return ok;
}

int SaveFile()
{
    if (!filename || !wid(W_TEXT)) return 0;
    // mkstemp writes the final name over the X letters, so this must be a writable array and not a
    // pointer to a literal. The same array then names the file for the copy and for unlink.
    char temporaire[] = "/tmp/xmeditXXXXXX";
    int fd = mkstemp(temporaire);
    if (fd < 0) return 0;
    char* texte = XmTextGetString(wid(W_TEXT));
    size_t n = texte ? strlen(texte) : 0;
    bool ok = ecrit_tout(fd, texte ? texte : "", n);
    // An empty text gives an empty file.
    if (ok && n > 0 && texte[n - 1] != '\n') ok = ecrit_tout(fd, "\n", 1);
    XtFree(texte);
    if (close(fd) != 0) ok = false;
    // The target is touched only if the temporary file was written and closed without error. A
    // full temporary disk thus leaves the user's file as it was.
    ok = ok && copie_fichier(temporaire, filename);
    unlink(temporaire);
    if (!ok) return 0;
    // Set only after the copy has succeeded, so that after a failed save Close and Exit still ask
    // about the changes.
    file_saved = True;
    return 1;
}

// Empties the text, which also counts as saved, then moves the name to memo_filename and disables
// editing. Without a current name memo_filename keeps its earlier value.
void CloseFile()
{
    if (wid(W_TEXT)) pose_texte("");
    if (filename) {
        // Must come before oublie_nom, which frees the string. A name longer than 255 characters
        // is cut.
        snprintf(memo_filename, sizeof memo_filename, "%s", filename);
        oublie_nom();
    }
    sensibles(false, false);
}

// ---- Clipboard.

Time temps(XmAnyCallbackStruct* cb)
{
    // Key and button events have the same layout up to their time field, so xbutton.time also
    // serves a command started by an accelerator. Without an event the last time seen by the
    // toolkit is used.
    return cb && cb->event ? cb->event->xbutton.time : XtLastTimestampProcessed(x11_disp);
}

// Copies the selected text, not the file. Each clipboard step is repeated while another client
// holds the lock, and without a selection nothing happens.
void CopyFileToClipboard(Time t)
{
    Widget text = wid(W_TEXT);
    char* selection = XmTextGetSelection(text);
    if (!selection) return;
    Window w = XtWindow(text);
    XmString label = chaine("XM_EDITOR");
    long item = 0, donnee = 0;
    while (XmClipboardStartCopy(x11_disp, w, label, t, text, nullptr, &item) == ClipboardLocked) {}
    // The terminating zero is stored with the text: a selection of 5 characters is passed with
    // length 6.
    while (XmClipboardCopy(x11_disp, w, item, const_cast<char*>("STRING"), selection,
                           static_cast<unsigned long>(strlen(selection) + 1), 0, &donnee) == ClipboardLocked) {}
    while (XmClipboardEndCopy(x11_disp, w, item) == ClipboardLocked) {}
    // The Paste item starts disabled and this is the one place that enables it.
    if (wid(W_PASTE)) XtSetSensitive(wid(W_PASTE), True);
    XmStringFree(label);
    XtFree(selection);
}

// The text's own removal of its primary selection: the toolkit's text does not act on a
// KILL_SELECTION client message.
void DeletePrimarySelection() { XmTextRemove(wid(W_TEXT)); }

// Asks for the length first, then fetches the data into a buffer of that size. The insertion fires
// the value-changed callback, so a paste marks the text as unsaved.
void PasteItemFromClipboard()
{
    Widget text = wid(W_TEXT);
    Window w = XtWindow(text);
    unsigned long longueur = 0;
    int r;
    while ((r = XmClipboardInquireLength(x11_disp, w, const_cast<char*>("STRING"), &longueur)) == ClipboardLocked) {}
    // Nothing is inserted when the clipboard holds no STRING data or an empty item.
    if (r != ClipboardSuccess || longueur == 0) return;
    char* tampon = grx_malloc(static_cast<unsigned>(longueur + 1));
    if (!tampon) return;
    unsigned long lus = 0;
    long prive = 0;
    while ((r = XmClipboardRetrieve(x11_disp, w, const_cast<char*>("STRING"), tampon, longueur, &lus, &prive)) ==
           ClipboardLocked) {}
    if (r == ClipboardSuccess) {
        // Data put there by another client need not end with a zero. The buffer has one byte more
        // than longueur for this terminator, and the index is held to longueur at most.
        tampon[lus < longueur ? lus : longueur] = 0;
        XmTextInsert(text, XmTextGetInsertionPosition(text), tampon);
    }
    grx_free(tampon, static_cast<unsigned>(longueur + 1));
}

// ---- Callbacks.

void fin_sur_sauvegarde()
{
    // CloseFile needs the text widget and the name, so it runs before grx_fin_editeur, which leads
    // to both being freed. The status is set here and not in grx_fin_editeur, so that a discard
    // does not report 1.
    exit_status = 1;
    CloseFile();
    grx_fin_editeur();
}

// Handles the menu items; the codes are those that CreateMenuBar gives to article.
void MenuCB(Widget, XtPointer client, XtPointer appel)
{
    auto* cb = static_cast<XmAnyCallbackStruct*>(appel);
    switch (static_cast<int>(reinterpret_cast<intptr_t>(client))) {
    case 202: XtManageChild(wid(W_OPEN)); break;
    case 203: XtManageChild(wid(W_NEW)); break;
    // With unsaved changes only the warning is shown. The work goes on in DialogAcceptCB or
    // DialogApplyCB under code 301, and under 302 for Exit.
    case 204:
        if (file_saved) CloseFile();
        else XtManageChild(wid(W_CLOSE_WARNING));
        break;
    // A failure needs no handling here: file_saved stays False, and closing will ask again.
    case 205: SaveFile(); break;
    case 206: {
        // The dialog opens with the current name filled in, or empty if there is none.
        XmString s = chaine(filename ? filename : "");
        XtVaSetValues(wid(W_SAVE), XmNtextString, s, nullptr);
        XmStringFree(s);
        XtManageChild(wid(W_SAVE));
        break;
    }
    case 201:
        if (file_saved) fin_sur_sauvegarde();
        else XtManageChild(wid(W_EXIT_WARNING));
        break;
    // The copy comes first, since the removal also takes away the selection that it reads.
    case 208:
        CopyFileToClipboard(temps(cb));
        DeletePrimarySelection();
        break;
    case 209: CopyFileToClipboard(temps(cb)); break;
    case 210: PasteItemFromClipboard(); break;
    case 211: DeletePrimarySelection(); break;
    default: break;
    }
}

// Gives an empty string for a null or unconvertible label. XtFree accepts null, so the temporary
// is released on each path.
std::string texte_de(XmString s)
{
    char* c = nullptr;
    std::string r;
    if (s && XmStringGetLtoR(s, charset, &c) && c) r = c;
    XtFree(c);
    return r;
}

// Serves the OK button of the dialogs, told apart by code: 300 opens a file, 303 names a new one,
// 301 and 302 save before a close or an exit, 304 saves under another name.
void DialogAcceptCB(Widget w, XtPointer client, XtPointer appel)
{
    auto* cb = static_cast<XmSelectionBoxCallbackStruct*>(appel);
    switch (static_cast<int>(reinterpret_cast<intptr_t>(client))) {
    case 300: {
        auto* f = static_cast<XmFileSelectionBoxCallbackStruct*>(appel);
        change_nom(texte_de(f->value).c_str());
        OpenFile();
        XtUnmanageChild(w);
        break;
    }
    case 303:
        change_nom(texte_de(cb->value).c_str());
        // An existing file of that name is loaded. Otherwise the user starts with an empty,
        // editable text, and the file appears on disk only at the first save.
        if (!OpenFile()) {
            pose_texte("");
            sensibles(true, true);
        }
        XtUnmanageChild(w);
        break;
    case 301:
        // If the save fails, the text and its name stay in the editor.
        if (SaveFile()) CloseFile();
        break;
    case 302:
        if (SaveFile()) fin_sur_sauvegarde();
        break;
    case 304:
        change_nom(texte_de(cb->value).c_str());
        SaveFile();
        XtUnmanageChild(w);
        break;
    default: break;
    }
}

// Serves the Discard button of the two warnings. Code 301 only closes the file; 302 also ends the
// editor and leaves exit_status alone.
void DialogApplyCB(Widget w, XtPointer client, XtPointer)
{
    switch (static_cast<int>(reinterpret_cast<intptr_t>(client))) {
    case 301:
        CloseFile();
        file_saved = True;
        // The toolkit takes a dialog down by itself after OK or Cancel, but not after Apply, so
        // this has to be explicit.
        XtUnmanageChild(w);
        break;
    case 302:
        // Closing first records the file name in memo_filename for the blocking call. The dialog
        // is destroyed with the editor, so it needs no unmanaging.
        CloseFile();
        grx_fin_editeur();
        break;
    default: break;
    }
}

// Only the file selection dialog, code 300, has to be taken down by hand; a prompt dialog
// unmanages itself on Cancel.
void DialogCancelCB(Widget w, XtPointer client, XtPointer)
{
    if (reinterpret_cast<intptr_t>(client) == 300) XtUnmanageChild(w);
}

// Also runs when the program itself sets the text, which is why pose_texte restores the flag
// afterwards.
void TextChangedCB(Widget, XtPointer, XtPointer) { file_saved = False; }

// The client data is the address of a slot in a_detruire. That array is static, so the address
// still holds when the destruction is carried out later.
void oublie_widget(Widget, XtPointer client, XtPointer) { *static_cast<Widget*>(client) = nullptr; }

// ---- Construction.

XtPointer code(int c) { return reinterpret_cast<XtPointer>(static_cast<intptr_t>(c)); }

// Creates one menu item. The optional resources are added only when given, so n is 3 for "Fin"
// with F3 but 1 for "Ouvrir". "Supprimer" shows "Del" but registers no accelerator. The widget
// copies its strings, so they are freed once it exists.
Widget article(Widget pane, const char* nom, const char* label, const char* acc_texte, const char* acc, int c)
{
    Arg a[3];
    int n = 0;
    XmString l = chaine(label);
    XmString t = acc_texte ? chaine(acc_texte) : nullptr;
    XtSetArg(a[n], XmNlabelString, l); n++;
    if (t) { XtSetArg(a[n], XmNacceleratorText, t); n++; }
    if (acc) { XtSetArg(a[n], XmNaccelerator, acc); n++; }
    Widget b = XmCreatePushButton(pane, const_cast<char*>(nom), a, static_cast<Cardinal>(n));
    XtAddCallback(b, XmNactivateCallback, MenuCB, code(c));
    XtManageChild(b);
    XmStringFree(l);
    if (t) XmStringFree(t);
    return b;
}

// The pane is made before its cascade button because the button is tied to it at creation. It is
// returned unmanaged: the toolkit shows it when the menu is opened.
Widget menu(Widget barre, const char* cascade, const char* pane, const char* label)
{
    Widget p = XmCreatePulldownMenu(barre, const_cast<char*>(pane), nullptr, 0);
    XmString l = chaine(label);
    Widget c = XtVaCreateManagedWidget(cascade, xmCascadeButtonWidgetClass, barre, XmNlabelString, l,
                                       XmNsubMenuId, p, nullptr);
    (void)c;
    XmStringFree(l);
    return p;
}

// Turns a prompt dialog into a warning: the text field, its label and Help are hidden, a row with
// a picture and a message is added, and OK and Apply become Save and Discard. Cancel has no
// callback and merely closes the dialog.
Widget CreateSpecialWarningDialog(Widget parent, const char* nom, const char* image, const char* message,
                                  ArgList args, Cardinal nargs)
{
    Widget d = XmCreatePromptDialog(parent, const_cast<char*>(nom), args, nargs);
    Pixel fg = 0, bg = 0;
    XtVaGetValues(d, XmNforeground, &fg, XmNbackground, &bg, nullptr);
    Widget zone = XtVaCreateWidget("workarea", xmRowColumnWidgetClass, d, XmNorientation, XmHORIZONTAL, nullptr);
    // The picture is looked up by name in the toolkit's image cache, so installe_image must have
    // run before. The dialog's own colours are read first because the image holds one bit a pixel
    // and takes both colours from here.
    Pixmap p = XmGetPixmap(XtScreen(d), const_cast<char*>(image), fg, bg);
    XtVaCreateManagedWidget("pixmap_label", xmLabelWidgetClass, zone, XmNlabelType, XmPIXMAP, XmNlabelPixmap, p,
                            XmNtraversalOn, False, nullptr);
    XmString m = chaine(message);
    XtVaCreateManagedWidget("text_label", xmLabelWidgetClass, zone, XmNlabelString, m, XmNtraversalOn, False,
                            nullptr);
    XmStringFree(m);
    XtManageChild(zone);
    XmString sauver = chaine("Save"), jeter = chaine("Discard");
    XtVaSetValues(d, XmNokLabelString, sauver, XmNapplyLabelString, jeter, nullptr);
    XmStringFree(sauver);
    XmStringFree(jeter);
    // A prompt dialog creates its Apply button but does not show it until it is managed.
    XtManageChild(XmSelectionBoxGetChild(d, XmDIALOG_APPLY_BUTTON));
    XtUnmanageChild(XmSelectionBoxGetChild(d, XmDIALOG_TEXT));
    XtUnmanageChild(XmSelectionBoxGetChild(d, XmDIALOG_SELECTION_LABEL));
    XtUnmanageChild(XmSelectionBoxGetChild(d, XmDIALOG_HELP_BUTTON));
    return d;
}

// The code c reaches both callbacks, so DialogAcceptCB must have a case for it. With annuler
// false, Cancel simply lets the toolkit close the dialog.
Widget prompt(Widget parent, const char* nom, const char* label, int c, bool annuler)
{
    XmString l = chaine(label);
    Arg a[1];
    XtSetArg(a[0], XmNselectionLabelString, l);
    Widget d = XmCreatePromptDialog(parent, const_cast<char*>(nom), a, 1);
    XmStringFree(l);
    XtAddCallback(d, XmNokCallback, DialogAcceptCB, code(c));
    if (annuler) XtAddCallback(d, XmNcancelCallback, DialogCancelCB, code(c));
    XtUnmanageChild(XmSelectionBoxGetChild(d, XmDIALOG_HELP_BUTTON));
    return d;
}

// Save and Discard get the same code and differ by callback: 301 goes on to close the file, 302 to
// leave the editor.
Widget avertissement(Widget parent, int c)
{
    Widget d = CreateSpecialWarningDialog(parent, "Avertissement", "warning_image", "Sauvegarde des modifications?",
                                          nullptr, 0);
    XtAddCallback(d, XmNokCallback, DialogAcceptCB, code(c));
    XtAddCallback(d, XmNapplyCallback, DialogApplyCB, code(c));
    return d;
}

// Accelerators are event specifications without the translation's closing colon, which the
// toolkit's menus do not match.
void CreateMenuBar(Widget parent)
{
    Widget barre = XmCreateMenuBar(parent, const_cast<char*>("menu_bar"), nullptr, 0);
    tab_wid[W_MENU_BAR] = barre;
    Widget f = menu(barre, "File", "menu_pane1", "Fichier");
    article(f, "Open", "Ouvrir", nullptr, nullptr, 202);
    article(f, "New", "Nouveau", nullptr, nullptr, 203);
    article(f, "close", "Fermeture", nullptr, nullptr, 204);
    article(f, "Save", "Sauver", nullptr, nullptr, 205);
    article(f, "Save As...", "Sauver sous", nullptr, nullptr, 206);
    article(f, "Exit", "Fin", "F3", "<Key>F3", 201);
    Widget e = menu(barre, "Edit", "menu_pane2", "Editer");
    tab_wid[W_CUT] = article(e, "Couper", "Couper", "Shift+Del", "Shift<Key>Delete", 208);
    tab_wid[W_COPY] = article(e, "Copier", "Copier", "Ctrl+Ins", "Ctrl<Key>Insert", 209);
    tab_wid[W_PASTE] = article(e, "Coller", "Coller", "Shift+Ins", "Shift<Key>Insert", 210);
    tab_wid[W_CLEAR] = article(e, "Clear", "Supprimer", "Del", nullptr, 211);
    // Nothing can be edited before a file is loaded; sensibles later enables these items, except
    // Paste.
    for (int k : {W_CUT, W_COPY, W_PASTE, W_CLEAR}) XtSetSensitive(tab_wid[k], False);

    // The dialogs are created once, unmanaged, and MenuCB shows them by managing them. They are
    // descendants of the main window and go with it.
    Widget o = XmCreateFileSelectionDialog(parent, const_cast<char*>("file selection dialog"), nullptr, 0);
    XtAddCallback(o, XmNokCallback, DialogAcceptCB, code(300));
    XtAddCallback(o, XmNcancelCallback, DialogCancelCB, code(300));
    XtUnmanageChild(XmFileSelectionBoxGetChild(o, XmDIALOG_HELP_BUTTON));
    tab_wid[W_OPEN] = o;
    tab_wid[W_NEW] = prompt(parent, "new file dialog", "Entrer le nom du nouveau fichier", 303, true);
    tab_wid[W_CLOSE_WARNING] = avertissement(parent, 301);
    tab_wid[W_EXIT_WARNING] = avertissement(parent, 302);
    tab_wid[W_SAVE] = prompt(parent, "save dialog", "Sauver sous", 304, false);
    XtManageChild(barre);
}

// Returns the text itself. The scrolled window around it is its parent, which grx_editeur needs
// for the layout.
Widget CreateText(Widget parent)
{
    Arg a[8];
    int n = 0;
    XtSetArg(a[n], XmNrows, 24); n++;
    XtSetArg(a[n], XmNcolumns, 80); n++;
    // With both resize resources off, the widget keeps its 24 by 80 size and scrolls instead of
    // growing with its content.
    XtSetArg(a[n], XmNresizeWidth, False); n++;
    XtSetArg(a[n], XmNresizeHeight, False); n++;
    XtSetArg(a[n], XmNscrollVertical, True); n++;
    XtSetArg(a[n], XmNscrollHorizontal, True); n++;
    XtSetArg(a[n], XmNeditMode, XmMULTI_LINE_EDIT); n++;
    Widget t = XmCreateScrolledText(parent, const_cast<char*>("text"), a, static_cast<Cardinal>(n));
    XtAddCallback(t, XmNvalueChangedCallback, TextChangedCB, nullptr);
    return t;
}

void installe_image()
{
    // The image is shared by the whole process, so opening the editor again must not install it a
    // second time.
    if (image_installee) return;
    XImage* i = XCreateImage(x11_disp, DefaultVisual(x11_disp, DefaultScreen(x11_disp)), 1, XYBitmap, 0,
                             reinterpret_cast<char*>(const_cast<unsigned char*>(warning_image_bits)),
                             warning_image_width, warning_image_height, 8, 0);
    if (!i) return;
    // XCreateImage fills in the server's byte and bit order. The table is least significant bit
    // first, so both fields are overwritten, or the sign could come out scrambled on some servers.
    i->byte_order = LSBFirst;
    i->bitmap_bit_order = LSBFirst;
    // The toolkit keeps the image for the process; its bits are the constant table.
    image_installee = XmInstallImage(i, const_cast<char*>("warning_image"));
}

}  // namespace

// Runs when the main window goes, whoever destroyed it, and is called directly when there was no
// main window. Clearing the flag is what releases the blocking loop.
void grx_editeur_est_detruit(Widget, XtPointer, XtPointer)
{
    editeur_ouvert = 0;
    if (tab_wid) grx_free(reinterpret_cast<char*>(tab_wid), NB_WIDGETS * sizeof(Widget));
    tab_wid = nullptr;
    oublie_nom();
}

// Returns 1 when the table is ready, 0 if an editor is already open or memory is short. The slots
// are nulled because a null slot means "not created" to wid, grx_editeur and grx_fin_editeur.
int grx_debut_editeur()
{
    if (editeur_ouvert) return 0;
    tab_wid = reinterpret_cast<Widget*>(grx_malloc(NB_WIDGETS * sizeof(Widget)));
    if (!tab_wid) return 0;
    for (int k = 0; k < NB_WIDGETS; ++k) tab_wid[k] = nullptr;
    editeur_ouvert = 1;
    return 1;
}

// Builds the window once per grx_debut_editeur: a filled shell slot makes a second call return.
// The result is 0 on each path and tells the caller nothing.
int grx_editeur()
{
    if (!editeur_ouvert || !tab_wid || tab_wid[W_SHELL]) return 0;
    exit_status = 0;
    file_saved = True;
    installe_image();
    Widget appli = grx_recherche_shell(grx_recup_objet_fen(grx_recup_nofen_principale()));
    Arg a[3];
    int n = 0;
    // Colormap, depth and visual are set together: a window whose visual differs from its parent's
    // needs a matching depth and colormap, or the server refuses it.
    XtSetArg(a[n], XtNcolormap, x11_cmap); n++;
    XtSetArg(a[n], XtNdepth, grx_recup_profondeur_ecran()); n++;
    XtSetArg(a[n], XtNvisual, x11_vis); n++;
    // With a main application window the editor is a transient popup of it; without one it gets a
    // top-level shell of its own.
    Widget shell = appli ? XtCreatePopupShell("Editeur", transientShellWidgetClass, appli, a, static_cast<Cardinal>(n))
                         : XtAppCreateShell("Editeur", "TopLevelShell", applicationShellWidgetClass, x11_disp, a,
                                            static_cast<Cardinal>(n));
    tab_wid[W_SHELL] = shell;
    Widget main = XmCreateMainWindow(shell, const_cast<char*>("main"), nullptr, 0);
    tab_wid[W_MAIN] = main;
    // Attached before anything is built inside, so the table is freed even if the window manager
    // closes the window.
    XtAddCallback(main, XmNdestroyCallback, grx_editeur_est_detruit, nullptr);
    CreateMenuBar(main);
    Widget text = CreateText(main);
    tab_wid[W_TEXT] = text;
    // The work area is the text's parent, the scrolled window, and not the text itself.
    XmMainWindowSetAreas(main, tab_wid[W_MENU_BAR], nullptr, nullptr, nullptr, XtParent(text));
    XtManageChild(text);
    XmAddTabGroup(text);
    // Typing is possible only after OpenFile succeeds or a new file is named.
    XtSetSensitive(text, False);
    XtManageChild(main);
    // A popup shell is shown by XtPopup, without a grab so that the other windows stay usable; a
    // top-level shell is shown by realizing it.
    if (appli) XtPopup(shell, XtGrabNone);
    else XtRealizeWidget(shell);
    return 0;
}

// Does nothing without a name or an open editor. The name is kept even if the file cannot be read,
// so a later save goes to that address.
void grx_file_editeur(char* adr, char* name)
{
    if (!name || !name[0] || !editeur_ouvert) return;
    char chemin[TAILLE_ADRESSE_FIC];
    if (compose_adresse_fichier(adr ? adr : "", name, chemin) != 0) return;
    change_nom(chemin);
    XSync(x11_disp, False);
    OpenFile();
}

// adr and name are both input and output: if the user ended on another file, its folder and name
// are written over them. Both buffers must be large enough for that.
int grx_file_editeur_bloquant(char* adr, char* name)
{
    // Emptied first, so that a name found there afterwards comes from a file closed during this
    // call.
    memo_filename[0] = 0;
    if (!name || !name[0]) return exit_status;
    char chemin[TAILLE_ADRESSE_FIC] = "";
    compose_adresse_fichier(adr ? adr : "", name, chemin);
    grx_file_editeur(adr, name);
    while (editeur_ouvert) {
        XEvent e;
        XtAppNextEvent(contexte, &e);
        XtDispatchEvent(&e);
    }
    // Compared with the composed address, so the arguments are rewritten only when the last file
    // closed differs from the one asked for.
    if (memo_filename[0] && strcmp(memo_filename, chemin) != 0) {
        char* barre = strrchr(memo_filename, '/');
        if (barre) {
            // Splits at the last slash: "/tmp/a/b.txt" gives l = 6, the folder "/tmp/a" and the
            // name "b.txt".
            size_t l = static_cast<size_t>(barre - memo_filename);
            memcpy(adr, memo_filename, l);
            adr[l] = 0;
            strcpy(name, barre + 1);
        } else {
            adr[0] = 0;
            strcpy(name, memo_filename);
        }
    }
    return exit_status;
}

// Returns 1 when it ended an editor, 0 when none was open. The flag is cleared first, so a second
// call made while the widgets wait for destruction returns at once.
int grx_fin_editeur()
{
    if (!editeur_ouvert || !tab_wid) return 0;
    editeur_ouvert = 0;
    // The table goes with the main window; a widget destroyed with an earlier one clears its slot.
    for (int k = 0; k < NB_WIDGETS; ++k) {
        // Works on a copy because destroying the main window frees tab_wid, possibly in the middle
        // of the loop below.
        a_detruire[k] = tab_wid[k];
        if (a_detruire[k]) XtAddCallback(a_detruire[k], XtNdestroyCallback, oublie_widget, &a_detruire[k]);
    }
    // Read before the loop, since the table may be gone after it.
    bool principale = tab_wid[W_MAIN] != nullptr;
    // Outside event dispatch a widget is destroyed at once, with its children, whose slots are
    // then null and skipped. Inside a callback the toolkit puts the destruction off until the
    // dispatch ends, and ignores a second request for the same widget.
    for (Widget& w : a_detruire)
        if (w) XtDestroyWidget(w);
    if (!principale) grx_editeur_est_detruit(nullptr, nullptr, nullptr);
    return 1;
}
