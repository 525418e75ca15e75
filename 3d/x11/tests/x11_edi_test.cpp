// Text editor window: one editor at a time, the menus and dialogs read back from Motif, files
// loaded and saved (line feed rule, odd names, failed saves), the clipboard, and the blocking form
// driven through XTest by toolkit time-outs under mwm.
#include "x11_test.h"

#include <X11/IntrinsicP.h>
#include <X11/keysym.h>
#include <Xm/Label.h>
#include <Xm/FileSB.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using x11test::Layer;

std::string lit(const fs::path& f) { return fs::exists(f) ? zvtest::read_file(f) : std::string("<none>"); }

class Editor : public Layer {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Layer::SetUp();
        // A fatal failure in Layer::SetUp leaves only that function, so it has to be tested here
        // before a window is asked for.
        if (HasFatalFailure()) return;
        principale_ = window(1, 0x10, 20, 1000, 300, 200, "principale");
        grx_affecte_nofen_principale(principale_);
    }
    // Ending an editor that a test has already ended just returns 0, so tests may leave one
    // running or not. The drain lets the widgets' destruction finish while the base fixture is
    // still up.
    void TearDown() override
    {
        grx_fin_editeur();
        drain();
        Layer::TearDown();
    }
    // Starts the editor on a file of the test's directory holding `contenu`.
    void ouvre(const std::string& nom, const std::string& contenu)
    {
        dir_.write(nom, contenu);
        ASSERT_EQ(grx_debut_editeur(), 1);
        ASSERT_EQ(grx_editeur(), 0);
        // Directory and name go in separate writable arrays; snprintf cuts a path longer than 255
        // characters rather than running past the end.
        char adr[256], n[256];
        snprintf(adr, sizeof adr, "%s", dir_.path().c_str());
        snprintf(n, sizeof n, "%s", nom.c_str());
        grx_file_editeur(adr, n);
        attend_visible(shell());
    }
    // Looked up afresh at each call, because the widget goes away with its editor. A null result
    // is how the tests see that no editor window exists; after grx_fin_editeur a drain must come
    // first.
    Widget shell() const
    {
        Widget appli = grx_recherche_shell(grx_recup_objet_fen(principale_));
        return appli ? XtNameToWidget(appli, "Editeur") : nullptr;
    }
    // By resource path; "Save As..." holds the path separator and is looked up in its pane.
    Widget w(const char* chemin) const
    {
        Widget s = shell();
        if (s && std::string(chemin) == "*Save As...") {
            Widget pane = XtNameToWidget(s, "*menu_pane1");
            for (Widget x : pane ? x11test::children(pane) : std::vector<Widget>{})
                if (std::string(XtName(x)) == "Save As...") return x;
            return nullptr;
        }
        // A leading "*" matches at any depth below the shell. With no editor the result is null,
        // as it is for a name that is not found.
        return s ? XtNameToWidget(s, chemin) : nullptr;
    }
    Widget texte() const { return w("*text"); }
    std::string contenu() const
    {
        // Motif returns an allocated copy of the text, which the caller must release with XtFree.
        char* t = XmTextGetString(texte());
        std::string r = t ? t : "";
        XtFree(t);
        return r;
    }
    // IsViewable means that the window and all its ancestors are mapped, so a widget inside a
    // hidden dialog counts as not visible. The realized test comes first because there is no
    // window to query before that.
    static bool visible(Widget x)
    {
        XWindowAttributes at;
        return x && XtIsRealized(x) && XGetWindowAttributes(x11_disp, XtWindow(x), &at) && at.map_state == IsViewable;
    }
    // Polls for about five seconds, dispatching events between looks, since the widgets belong to
    // this process and change only when its events are handled. It does not fail on time-out: a
    // caller that depends on the result checks it afterwards. A null widget counts as hidden, so
    // waiting for it to disappear ends at once.
    void attend_visible(Widget x, bool v = true)
    {
        for (int i = 0; i < 500 && visible(x) != v; ++i) {
            drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        drain();
    }
    // A gadget's place is counted in its parent's window.
    void centre(Widget x, int* rx, int* ry) const
    {
        Dimension l = 0, h = 0;
        Position px = 0, py = 0;
        XtVaGetValues(x, XtNwidth, &l, XtNheight, &h, XtNx, &px, XtNy, &py, nullptr);
        // XtWindowOfObject gives a widget its own window, where its origin is 0,0, but gives a
        // gadget the window of its parent. A gadget at x 4 that is 60 wide is therefore clicked at
        // 4 + 30 = 34 in that window.
        int ox = XtIsWidget(x) ? 0 : px, oy = XtIsWidget(x) ? 0 : py;
        Window e;
        XTranslateCoordinates(x11_disp, XtWindowOfObject(x), DefaultRootWindow(x11_disp), ox + l / 2, oy + h / 2, rx, ry,
                              &e);
    }
    // The event goes in through the second connection, peer_. Callbacks run only when the toolkit
    // next dispatches, so callers follow with drain, attend_visible or the blocking loop.
    void clique(Widget x)
    {
        int rx, ry;
        centre(x, &rx, &ry);
        zvtest::fake_click(peer_, rx, ry);
    }
    // Waits past the toolkit's multi-click time, so that the next click starts afresh instead of
    // counting as the second half of a double click.
    static void pause_clic()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(XtGetMultiClickTime(x11_disp) + 150));
    }
    // The window manager keeps the click that gives a window the focus: a click on the dialog's
    // label first.
    void focalise(Widget dialogue)
    {
        clique(XmSelectionBoxGetChild(dialogue, XmDIALOG_SELECTION_LABEL));
        drain();
        pause_clic();
    }
    // A real choice in the menu bar: a click posts the pane, a click on the item chooses it.
    void choisit(const char* cascade, const char* pane, const char* article)
    {
        clique(w(cascade));
        // The pane's parent is the menu shell, and it is the shell that is mapped and unmapped
        // when the menu is posted and taken down.
        attend_visible(XtParent(w(pane)));
        pause_clic();
        clique(w(article));
        // Waiting for the menu to go also dispatches the click on the article, so callers can look
        // at its effect as soon as this returns.
        attend_visible(XtParent(w(pane)), false);
    }
    // Presses keys as a user would, so the widget with the focus decides what they do: Return adds
    // a line in the editor but validates a dialog's text field. A capital is the key of its small
    // letter with Shift: 'B' gives XK_a + 1 and ShiftMask.
    void tape(const std::string& s)
    {
        for (char c : s) {
            if (c == '\n') zvtest::fake_key(peer_, XK_Return);
            else if (c == ' ') zvtest::fake_key(peer_, XK_space);
            else if (c == '/') zvtest::fake_key(peer_, XK_slash);
            else if (c == '.') zvtest::fake_key(peer_, XK_period);
            else if (c == '_') zvtest::fake_key(peer_, XK_underscore, ShiftMask);
            else if (c >= 'A' && c <= 'Z') zvtest::fake_key(peer_, XK_a + (c - 'A'), ShiftMask);
            else if (c >= '0' && c <= '9') zvtest::fake_key(peer_, XK_0 + (c - '0'));
            else zvtest::fake_key(peer_, XK_a + (c - 'a'));
        }
    }
    // Puts the insertion point at the end of the text through a click and Ctrl+End.
    void au_bout()
    {
        clique(texte());
        // The click must be handled before the key is sent, so that the text already has the focus
        // when Ctrl+End arrives.
        drain();
        zvtest::fake_key(peer_, XK_End, ControlMask);
        drain();
    }
    // A compound-string resource's text.
    static std::string texte_de(Widget x, const char* ressource)
    {
        XmString s = nullptr;
        XtVaGetValues(x, ressource, &s, nullptr);
        char* c = nullptr;
        std::string r;
        if (s && XmStringGetLtoR(s, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &c) && c) r = c;
        XtFree(c);
        // Motif hands out a copy of a compound-string resource, so both the string and the
        // characters extracted from it are released here. A resource that is not set gives an
        // empty result.
        if (s) XmStringFree(s);
        return r;
    }
    static std::string message(Widget dialogue)
    {
        return texte_de(XtNameToWidget(dialogue, "*text_label"), XmNlabelString);
    }
    // The shown warning of the two that share the name.
    Widget avertissement_montre() const
    {
        Widget m = w("*main");
        if (!m) return nullptr;
        // Dialog shells hang on the popup list, not among the ordinary children, hence the private
        // Intrinsic header. A lookup by name from the top would return just one of the two
        // warnings; the managed one is the one on screen.
        for (Cardinal k = 0; k < m->core.num_popups; ++k) {
            Widget e = XtNameToWidget(m->core.popup_list[k], "Avertissement");
            if (e && XtIsManaged(e)) return e;
        }
        return nullptr;
    }
    int principale_ = 0;
};

TEST_F(Editor, OneEditorAtATime)
{
    EXPECT_EQ(grx_fin_editeur(), 0);
    EXPECT_EQ(grx_debut_editeur(), 1);
    EXPECT_EQ(grx_debut_editeur(), 0);
    EXPECT_EQ(grx_editeur(), 0);
    attend_visible(shell());
    EXPECT_TRUE(visible(shell()));
    EXPECT_EQ(grx_fin_editeur(), 1);
    drain();
    EXPECT_EQ(shell(), nullptr);
    EXPECT_EQ(grx_fin_editeur(), 0);
    EXPECT_EQ(grx_debut_editeur(), 1);
    EXPECT_EQ(grx_fin_editeur(), 1);  // ended before its window was built
    // Left running on purpose: a start must work again after an editor that never had a window,
    // and TearDown ends this one.
    EXPECT_EQ(grx_debut_editeur(), 1);
}

TEST_F(Editor, MenusAndDialogsAsMotifHoldsThem)
{
    ouvre("notes.txt", "une ligne\ndeux\n");
    EXPECT_EQ(contenu(), "une ligne\ndeux\n");
    EXPECT_TRUE(XtIsSensitive(texte()));
    // An empty `raccourci` means that the accelerator text is not checked. "Coller" is expected
    // insensitive because nothing has been copied yet; the clipboard test sees it become sensitive
    // after "Copier".
    struct Article { const char* nom; const char* label; const char* raccourci; bool sensible; };
    const Article a[] = {
        {"*File", "Fichier", "", true},           {"*Edit", "Editer", "", true},
        {"*Open", "Ouvrir", "", true},            {"*New", "Nouveau", "", true},
        {"*close", "Fermeture", "", true},        {"*Save", "Sauver", "", true},
        {"*Save As...", "Sauver sous", "", true}, {"*Exit", "Fin", "F3", true},
        {"*Couper", "Couper", "Shift+Del", true}, {"*Copier", "Copier", "Ctrl+Ins", true},
        {"*Coller", "Coller", "Shift+Ins", false}, {"*Clear", "Supprimer", "Del", true},
    };
    for (const Article& e : a) {
        Widget x = w(e.nom);
        ASSERT_NE(x, nullptr) << e.nom;
        EXPECT_EQ(texte_de(x, XmNlabelString), e.label) << e.nom;
        if (e.raccourci[0]) {
            EXPECT_EQ(texte_de(x, XmNacceleratorText), e.raccourci) << e.nom;
        }
        EXPECT_EQ(XtIsSensitive(x), e.sensible) << e.nom;
    }
    ASSERT_NE(w("*menu_bar"), nullptr);
    Widget avert = w("*Avertissement");
    ASSERT_NE(avert, nullptr);
    EXPECT_EQ(message(avert), "Sauvegarde des modifications?");
    EXPECT_EQ(texte_de(XmSelectionBoxGetChild(avert, XmDIALOG_OK_BUTTON), XmNlabelString), "Save");
    EXPECT_EQ(texte_de(XmSelectionBoxGetChild(avert, XmDIALOG_APPLY_BUTTON), XmNlabelString), "Discard");
    // The question is a selection box used without its entry field, so the text child exists but
    // must stay unmanaged.
    EXPECT_FALSE(XtIsManaged(XmSelectionBoxGetChild(avert, XmDIALOG_TEXT)));
    EXPECT_EQ(texte_de(XmSelectionBoxGetChild(w("*new file dialog"), XmDIALOG_SELECTION_LABEL), XmNlabelString),
              "Entrer le nom du nouveau fichier");
    EXPECT_EQ(texte_de(XmSelectionBoxGetChild(w("*save dialog"), XmDIALOG_SELECTION_LABEL), XmNlabelString),
              "Sauver sous");
    ASSERT_NE(w("*file selection dialog"), nullptr);
    // XtVaGetValues writes through the pointer with the resource's own size, and rows and columns
    // are shorts; another type here would be filled wrongly.
    short lignes = 0, colonnes = 0;
    XtVaGetValues(texte(), XmNrows, &lignes, XmNcolumns, &colonnes, nullptr);
    EXPECT_EQ(lignes, 24);
    EXPECT_EQ(colonnes, 80);
    // Only when ZV_SHOT names a file: takes a picture of the whole screen with the menus and text
    // as built.
    if (getenv("ZV_SHOT")) system((std::string("import -window root ") + getenv("ZV_SHOT")).c_str());
}

// Typing marks the text changed; "Sauver" writes it with a line feed at the end when it has none.
TEST_F(Editor, SavingAddsTheMissingLineFeedOnly)
{
    struct Cas { const char* avant; const char* tape; const char* fichier; };
    // "abc" plus "de" has no final line feed, so the file gets one; "ligne\n" plus "xy\n" already
    // ends with one and is written unchanged.
    const Cas cas[] = {{"abc", "de", "abcde\n"}, {"ligne\n", "xy\n", "ligne\nxy\n"}};
    for (const Cas& c : cas) {
        ouvre("f.txt", c.avant);
        au_bout();
        tape(c.tape);
        drain();
        EXPECT_EQ(contenu(), std::string(c.avant) + c.tape);
        choisit("*File", "*menu_pane1", "*Save");
        EXPECT_EQ(lit(dir_.file("f.txt")), c.fichier);
        // Each round ends its editor, because the next call of ouvre requires grx_debut_editeur to
        // return 1.
        grx_fin_editeur();
        drain();
    }
}

// A name with blanks and shell characters is saved like any other, and runs nothing.
TEST_F(Editor, OddNamesAreJustNames)
{
    ouvre("seed.txt", "contenu\n");
    std::string nom = (dir_.path() / "a b;touch pris;'x'.txt").string();
    Widget d = w("*save dialog");
    choisit("*File", "*menu_pane1", "*Save As...");
    attend_visible(XtParent(d));
    XmTextSetString(XmSelectionBoxGetChild(d, XmDIALOG_TEXT), const_cast<char*>(nom.c_str()));
    focalise(d);
    clique(XmSelectionBoxGetChild(d, XmDIALOG_OK_BUTTON));
    attend_visible(XtParent(d), false);
    EXPECT_EQ(lit(nom), "contenu\n");
    // A shell given this name would split it at the semicolons and run "touch pris". The file is
    // looked for both in the test's directory and in the current one, wherever such a command
    // might have run.
    EXPECT_FALSE(fs::exists(dir_.file("pris")));
    EXPECT_FALSE(fs::exists("pris"));
}

// A save that cannot write leaves the text unsaved: "Fin" then asks the question again.
TEST_F(Editor, AFailedSaveKeepsTheChanges)
{
    ouvre("g.txt", "base\n");
    au_bout();
    tape("plus");
    drain();
    Widget d = w("*save dialog");
    choisit("*File", "*menu_pane1", "*Save As...");
    attend_visible(XtParent(d));
    // The directory "absent" is never created, so the file cannot be opened for writing whatever
    // rights the test runs with.
    std::string nul = (dir_.path() / "absent" / "g.txt").string();
    XmTextSetString(XmSelectionBoxGetChild(d, XmDIALOG_TEXT), const_cast<char*>(nul.c_str()));
    focalise(d);
    clique(XmSelectionBoxGetChild(d, XmDIALOG_OK_BUTTON));
    attend_visible(XtParent(d), false);
    EXPECT_FALSE(fs::exists(nul));
    EXPECT_EQ(contenu(), "base\nplus");
    choisit("*File", "*menu_pane1", "*Exit");
    Widget montre = nullptr;
    // The question appears only after the choice has been dispatched, so it is polled for up to
    // about three seconds.
    for (int i = 0; i < 300 && !(montre = avertissement_montre()); ++i) {
        drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(montre, nullptr);
    attend_visible(XtParent(montre));
    EXPECT_TRUE(visible(XtParent(montre)));
    EXPECT_NE(shell(), nullptr) << "the editor stays";
    EXPECT_EQ(lit(dir_.file("g.txt")), "base\n");
}

// "Ouvrir" loads the file chosen in the file selection dialog; "Nouveau" with a name that does not
// exist yet starts an empty text that "Sauver" then creates.
TEST_F(Editor, OpenAndNewThroughTheirDialogs)
{
    ouvre("premier.txt", "un\n");
    dir_.write("second.txt", "deux\ntrois\n");
    Widget o = w("*file selection dialog");
    choisit("*File", "*menu_pane1", "*Open");
    attend_visible(XtParent(o));
    ASSERT_TRUE(visible(XtParent(o)));
    std::string second = dir_.file("second.txt").string();
    XmTextSetString(XmFileSelectionBoxGetChild(o, XmDIALOG_TEXT), const_cast<char*>(second.c_str()));
    clique(XmFileSelectionBoxGetChild(o, XmDIALOG_SELECTION_LABEL));
    drain();
    pause_clic();
    clique(XmFileSelectionBoxGetChild(o, XmDIALOG_OK_BUTTON));
    attend_visible(XtParent(o), false);
    EXPECT_EQ(contenu(), "deux\ntrois\n");

    Widget n = w("*new file dialog");
    choisit("*File", "*menu_pane1", "*New");
    attend_visible(XtParent(n));
    std::string neuf = dir_.file("neuf.txt").string();
    XmTextSetString(XmSelectionBoxGetChild(n, XmDIALOG_TEXT), const_cast<char*>(neuf.c_str()));
    focalise(n);
    clique(XmSelectionBoxGetChild(n, XmDIALOG_OK_BUTTON));
    attend_visible(XtParent(n), false);
    EXPECT_EQ(contenu(), "");
    EXPECT_TRUE(XtIsSensitive(texte()));
    EXPECT_TRUE(XtIsSensitive(w("*Couper")));
    // "Nouveau" only records the name; the file comes into being at the first "Sauver". The later
    // check on second.txt shows that saving no longer goes to the file opened before.
    EXPECT_FALSE(fs::exists(neuf));
    au_bout();
    tape("nouveau");
    drain();
    choisit("*File", "*menu_pane1", "*Save");
    EXPECT_EQ(lit(neuf), "nouveau\n");
    EXPECT_EQ(lit(second), "deux\ntrois\n");
}

// Copy, paste and cut through the edit menu and the Motif clipboard; an empty clipboard pastes
// nothing.
TEST_F(Editor, ClipboardThroughTheEditMenu)
{
    ouvre("c.txt", "alpha beta\n");
    Widget coller = w("*Coller");
    // The entry is insensitive while the clipboard is empty and a click would not reach it, so its
    // callback is called directly.
    XtCallCallbacks(coller, XmNactivateCallback, nullptr);  // nothing on the clipboard yet
    drain();
    EXPECT_EQ(contenu(), "alpha beta\n");
    // Positions count characters and the end is excluded: 0 to 5 is "alpha". Position 11 below is
    // the end of "alpha beta\n", so the paste lands after the line feed.
    XmTextSetSelection(texte(), 0, 5, XtLastTimestampProcessed(x11_disp));
    choisit("*Edit", "*menu_pane2", "*Copier");
    EXPECT_TRUE(XtIsSensitive(coller));
    XmTextSetInsertionPosition(texte(), 11);
    XmTextClearSelection(texte(), XtLastTimestampProcessed(x11_disp));
    choisit("*Edit", "*menu_pane2", "*Coller");
    EXPECT_EQ(contenu(), "alpha beta\nalpha");
    // In "alpha beta\nalpha", 6 to 10 is "beta". Cutting it leaves the blank before it, and the
    // last paste at 0 shows that the cut replaced "alpha" on the clipboard.
    XmTextSetSelection(texte(), 6, 10, XtLastTimestampProcessed(x11_disp));
    choisit("*Edit", "*menu_pane2", "*Couper");
    for (int i = 0; i < 100 && contenu() != "alpha \nalpha"; ++i) drain();
    EXPECT_EQ(contenu(), "alpha \nalpha");
    XmTextSetInsertionPosition(texte(), 0);
    choisit("*Edit", "*menu_pane2", "*Coller");
    EXPECT_EQ(contenu(), "betaalpha \nalpha");
}

// ---- The blocking form, driven by time-outs while the call runs its own loop.

class BlockingEditor : public Editor {
protected:
    // Steps run one after another inside the editor's loop, `pas` milliseconds apart.
    // When the steps are over and the editor is still there, a last one ends it, so that a
    // failing script fails the test instead of hanging it.
    void script(std::vector<std::function<void()>> etapes, unsigned long pas = 700)
    {
        etapes_ = std::move(etapes);
        etapes_.push_back([this] {
            secours_ = true;
            grx_fin_editeur();
        });
        suivante_ = 0;
        pas_ = pas;
        secours_ = false;
        // Must be armed before the blocking call, whose loop then fires it. With five steps at the
        // default pace they run at about 1000, 1700, 2400, 3100 and 3800 ms, and the rescue step
        // at 4500 ms.
        minuterie_ = XtAppAddTimeOut(contexte, 1000, suivante, this);
    }
    static void suivante(XtPointer p, XtIntervalId*)
    {
        auto* t = static_cast<BlockingEditor*>(p);
        // This time-out has fired and its identifier is spent; clearing it first keeps arrete from
        // removing it again.
        t->minuterie_ = 0;
        if (t->suivante_ >= t->etapes_.size()) return;
        // The index moves on before the step runs, and the next time-out is armed only after it
        // returns, so steps keep their order. One is armed even if this step ended the editor,
        // which is why arrete must follow the blocking call.
        t->etapes_[t->suivante_++]();
        if (t->suivante_ < t->etapes_.size()) t->minuterie_ = XtAppAddTimeOut(contexte, t->pas_, suivante, t);
    }
    // The loop has returned: no step is left to run.
    void arrete()
    {
        // A step left pending would fire at a later drain, using references to locals of a
        // finished test round and ending whatever editor is then open.
        if (minuterie_) XtRemoveTimeOut(minuterie_);
        minuterie_ = 0;
    }
    void TearDown() override
    {
        // Before the base TearDown, because that one drains events and could otherwise run a
        // leftover step.
        arrete();
        Editor::TearDown();
    }
    XtIntervalId minuterie_ = 0;
    bool secours_ = false;
    std::vector<std::function<void()>> etapes_;
    size_t suivante_ = 0;
    unsigned long pas_ = 700;
};

TEST_F(BlockingEditor, FinWithChangesAsksThenDiscardOrSave)
{
    struct Cas { const char* bouton; int statut; const char* fichier; };
    // Ctrl+End goes past the final line feed and Left steps back before it, so typing "neuf" turns
    // "vieux\n" into "vieuxneuf\n". The call returns 1 when the text was saved and 0 when it was
    // discarded.
    const Cas cas[] = {{"Discard", 0, "vieux\n"}, {"Save", 1, "vieuxneuf\n"}};
    for (const Cas& c : cas) {
        dir_.write("b.txt", "vieux\n");
        ASSERT_EQ(grx_debut_editeur(), 1);
        grx_editeur();
        std::string question;
        script({[&] { clique(texte()); },
                [&] { zvtest::fake_key(peer_, XK_End, ControlMask); zvtest::fake_key(peer_, XK_Left); },
                [&] { tape("neuf"); },
                [&] { zvtest::fake_key(peer_, XK_F3); },
                [&] {
                    Widget a = avertissement_montre();
                    // With no warning on screen the step does nothing; the rescue step then ends
                    // the editor and `secours_` reports the failure.
                    if (!a) return;
                    question = message(a);
                    clique(XmSelectionBoxGetChild(a, std::string(c.bouton) == "Save" ? XmDIALOG_OK_BUTTON
                                                                                   : XmDIALOG_APPLY_BUTTON));
                }});
        char adr[256], nom[256] = "b.txt";
        snprintf(adr, sizeof adr, "%s", dir_.path().c_str());
        int r = grx_file_editeur_bloquant(adr, nom);
        arrete();
        EXPECT_FALSE(secours_) << c.bouton << ": the script did not end the editor";
        EXPECT_EQ(question, "Sauvegarde des modifications?") << c.bouton;
        EXPECT_EQ(r, c.statut) << c.bouton;
        EXPECT_EQ(lit(dir_.file("b.txt")), c.fichier) << c.bouton;
        // Both arrays are also outputs of the call; saved in place or discarded, they come back
        // unchanged.
        EXPECT_STREQ(adr, dir_.path().c_str());
        EXPECT_STREQ(nom, "b.txt");
        EXPECT_EQ(shell(), nullptr);
    }
}

// Saved under another directory, the blocking edit hands that directory and name back.
TEST_F(BlockingEditor, SavedElsewhereReturnsTheNewPlace)
{
    dir_.write("src.txt", "texte\n");
    // The target directory must exist, since the save is expected to succeed there.
    fs::create_directories(dir_.file("ailleurs"));
    std::string cible = (dir_.path() / "ailleurs" / "copie.txt").string();
    ASSERT_EQ(grx_debut_editeur(), 1);
    grx_editeur();
    Widget d = w("*save dialog");
    // One action per step, leaving the editor's own loop to post the menu, open the dialog and
    // move the focus in between. The typed path ends with a line feed, so Return validates the
    // dialog; F3 then finds nothing unsaved and ends the editor without a question.
    script({[&] { clique(w("*File")); },
            [&] { clique(w("*Save As...")); },
            [&] {
                Widget t = XmSelectionBoxGetChild(d, XmDIALOG_TEXT);
                XmTextSetString(t, const_cast<char*>(""));
                clique(t);
            },
            [&] { tape(cible + "\n"); },
            [&] { zvtest::fake_key(peer_, XK_F3); }});
    char adr[256], nom[256] = "src.txt";
    snprintf(adr, sizeof adr, "%s", dir_.path().c_str());
    int r = grx_file_editeur_bloquant(adr, nom);
    arrete();
    EXPECT_FALSE(secours_) << "the script did not end the editor";
    EXPECT_EQ(r, 1);
    EXPECT_EQ(std::string(adr), (dir_.path() / "ailleurs").string());
    EXPECT_STREQ(nom, "copie.txt");
    EXPECT_EQ(lit(cible), "texte\n");
    // The layer's remembered file name holds the full path, while the caller gets it split into
    // directory and name.
    EXPECT_EQ(std::string(memo_filename), cible);
}

TEST_F(BlockingEditor, AnEmptyNameReturnsAtOnce)
{
    ASSERT_EQ(grx_debut_editeur(), 1);
    grx_editeur();
    char adr[256] = "/x", nom[256] = "";
    EXPECT_EQ(grx_file_editeur_bloquant(adr, nom), 0);
    EXPECT_STREQ(adr, "/x");
    // With an empty name the call returns 0, leaves the directory untouched and does not end the
    // editor, which stays for TearDown to close.
    EXPECT_NE(shell(), nullptr);
}

}  // namespace
