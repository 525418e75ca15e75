// File and directory dialogs under a window manager, driven by toolkit time-outs that run inside
// the dialog's own event loop: names typed through XTest, buttons clicked, widgets read back.
#include "x11_test.h"

#include "ba_msg.h"
#include "io_fic.h"

#include <X11/keysym.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using x11test::Layer;
namespace fs = std::filesystem;

const char kMessages[] =
    "# Texts of the file dialogs\n"
    "|0|83|Replace the file? -Yes, replace -No|\n"
    "|0|1066|Files|\n"
    "|0|1107|Parts (*.PCE)|\n"
    "|0|1109|Drawings (*.DXF)|\n"
    "|0|1128|Drawings (*.DWG)|\n"
    "|0|1245|Save|\n"
    "|0|1246|Cancel|\n"
    "|0|1250|Open|\n"
    "|0|1251|Filter|\n"
    "|0|1315|Read|\n"
    "|0|1317|Question|\n"
    "|0|1335|Selection|\n"
    "|0|1336|Directories|\n";

std::string text_of(XmString s)
{
    if (!s) return "";
    char* t = static_cast<char*>(XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    std::string r = t ? t : "";
    XtFree(t);
    return r;
}

std::string resource_text(Widget w, const char* name)
{
    XmString s = nullptr;
    XtVaGetValues(w, name, &s, nullptr);
    std::string r = text_of(s);
    if (s) XmStringFree(s);
    return r;
}

std::string field_text(Widget w)
{
    char* t = XmTextFieldGetString(w);
    std::string r = t ? t : "";
    XtFree(t);
    return r;
}

bool viewable(Widget w)
{
    if (!w || !XtIsRealized(w)) return false;
    XWindowAttributes a;
    return XGetWindowAttributes(x11_disp, XtWindow(w), &a) && a.map_state == IsViewable;
}

// The box of the viewable dialog whose shell carries the title, found in the server's window
// tree as a user would find it; null when there is none.
Widget find_box(Window w, const std::string& title)
{
    Widget shell = XtWindowToWidget(x11_disp, w);
    if (shell && XtIsShell(shell)) {
        char* t = nullptr;
        XtVaGetValues(shell, XtNtitle, &t, nullptr);
        auto kids = x11test::children(shell);
        if (t && title == t && !kids.empty() && viewable(kids[0])) return kids[0];
    }
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    Widget found = nullptr;
    if (XQueryTree(x11_disp, w, &root, &parent, &kids, &n)) {
        for (unsigned i = 0; i < n && !found; ++i) found = find_box(kids[i], title);
        if (kids) XFree(kids);
    }
    return found;
}
Widget find_box(const std::string& title) { return find_box(DefaultRootWindow(x11_disp), title); }

// Steps run one after the other by time-outs of the layer's application context; a step
// returns false to be tried again at the next tick. Past the deadline every dialog still shown
// is unmanaged, which ends its wait as a close would; the ticks go on after the last step, so
// that a dialog left waiting is closed too.
class Script {
public:
    using Step = std::function<bool()>;
    Script(std::vector<std::string> titles) : titles_(std::move(titles)) {}
    ~Script()
    {
        if (id_) XtRemoveTimeOut(id_);
    }
    Script& then(Step s)
    {
        steps_.push_back(std::move(s));
        return *this;
    }
    void start()
    {
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        arm();
    }
    bool finished() const { return next_ == steps_.size() && !timed_out_; }
    std::vector<Step>& steps() { return steps_; }
    size_t step() const { return next_; }

private:
    static void tick(XtPointer self, XtIntervalId*)
    {
        auto* s = static_cast<Script*>(self);
        s->id_ = 0;
        s->run();
    }
    void arm() { id_ = XtAppAddTimeOut(contexte, 20, tick, this); }
    void run()
    {
        if (std::chrono::steady_clock::now() > deadline_) timed_out_ = true;
        if (timed_out_) {
            for (auto& t : titles_)
                if (Widget b = find_box(t)) XtUnmanageChild(b);
            arm();
            return;
        }
        if (next_ < steps_.size() && steps_[next_]()) ++next_;
        arm();
    }
    std::vector<std::string> titles_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool timed_out_ = false;
    XtIntervalId id_ = 0;
    std::chrono::steady_clock::time_point deadline_;
};

class FileDialogs : public Layer {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Layer::SetUp();
        if (HasFatalFailure()) return;
        init_msg_std();
        open_messages(kMessages);
        main_ = window(1, 0x10, 50, 50, 300, 200, "main");
        grx_affecte_nofen_principale(main_);
        // The first button of the process lays out the icon colours; each server needs its own.
        Pixel fond = 0;
        XtVaGetValues(grx_recup_objet_fen(main_), XtNbackground, &fond, nullptr);
        grx_init_palette_icone(int(fond));
        fs::create_directories(dir());
        init_sfichier(&def_);
        init_sfichier(&out_);
        init_sfiltre(&filters_);
        init_scatal(&cat_);
        string_realloc(&cat_.titre, kTitle, -1);
        string_realloc(&def_.adrs, (dir() + "/").c_str(), -1);
    }
    void TearDown() override
    {
        desalloc_sfichier(&def_);
        desalloc_sfichier(&out_);
        desalloc_sfiltre(&filters_);
        desalloc_scatal(&cat_);
        f_me_close();
        Layer::TearDown();
    }
    void open_messages(const std::string& contents)
    {
        f_me_close();
        fs::path m = dir_.path() / "msg";
        fs::create_directories(m);
        std::ofstream(m / "MSG_MESS.DAT") << contents;
        char t[TAILLE_TEXTE_MSG];
        ASSERT_EQ(f_me_open(m.c_str(), t), 0) << t;
    }
    std::string dir() const { return (dir_.path() / "work").string(); }
    void touch(const std::string& name) { std::ofstream(fs::path(dir()) / name) << "x\n"; }
    void filter(const char* ext) { ASSERT_EQ(ajout_sfiltre(const_cast<char*>(ext), &filters_), 0); }

    int run_file(Script& s, int type_operation)
    {
        cat_.type_operation = int16_t(type_operation);
        s.start();
        return select_fichier_x11(cat_, def_, filters_, &out_, &err_);
    }
    std::string chosen() const
    {
        if (out_.nb_fics != 1 || !out_.adrs.str) return "<" + std::to_string(out_.nb_fics) + " names>";
        return std::string(out_.adrs.str) + "|" + out_.fics[0].str;
    }

    // Root coordinates of a point of a widget, (fx, fy) as fractions of its size.
    void click(Widget w, double fx = 0.5, double fy = 0.5)
    {
        Dimension wd = 0, ht = 0;
        Position x = 0, y = 0;
        XtVaGetValues(w, XmNwidth, &wd, XmNheight, &ht, XmNx, &x, XmNy, &y, nullptr);
        if (XtIsWidget(w)) x = y = 0;  // a gadget draws in its parent's window
        int rx = 0, ry = 0;
        Window child;
        XTranslateCoordinates(x11_disp, XtWindowOfObject(w), DefaultRootWindow(x11_disp), x + int(wd * fx),
                              y + int(ht * fy), &rx, &ry, &child);
        zvtest::fake_click(peer_, rx, ry);
    }
    void type(const std::string& text)
    {
        for (char c : text) {
            unsigned long k = 0;
            unsigned mod = 0;
            if (islower(static_cast<unsigned char>(c))) k = XK_a + unsigned(c - 'a');
            else if (isupper(static_cast<unsigned char>(c))) k = XK_A + unsigned(c - 'A'), mod = ShiftMask;
            else if (isdigit(static_cast<unsigned char>(c))) k = XK_0 + unsigned(c - '0');
            else if (c == '/') k = XK_slash;
            else if (c == '.') k = XK_period;
            else if (c == '-') k = XK_minus;
            else if (c == '_') k = XK_underscore, mod = ShiftMask;
            ASSERT_NE(k, 0u) << "cannot type " << c;
            zvtest::fake_key(peer_, k, mod);
        }
    }
    // True when the keyboard goes to `w` inside the dialog `box`.
    static bool has_focus(Widget box, Widget w)
    {
        Window f;
        int revert;
        XGetInputFocus(x11_disp, &f, &revert);
        return f == XtWindow(XtParent(box)) && XmGetFocusWidget(box) == w;
    }

    // Steps: wait for the dialog titled `title`, give its text field `start`, click into it,
    // type `typed` through the keyboard, see it arrive, press `button` of the box.
    void enter(Script& s, const std::string& title, const std::string& start, const std::string& typed,
               unsigned char button = XmDIALOG_OK_BUTTON)
    {
        auto box = std::make_shared<Widget>(nullptr);
        auto tries = std::make_shared<int>(0);
        s.then([=, this] {
             if (!(*box = find_box(title))) return false;
             count_oks(*box);
             return true;
         })
            .then([=, this] {
                Widget t = XmFileSelectionBoxGetChild(*box, XmDIALOG_TEXT);
                XmTextFieldSetString(t, const_cast<char*>(start.c_str()));
                if (has_focus(*box, t)) return true;
                if (++*tries % 25 == 1) click(t, 0.95);
                return false;
            })
            .then([=, this] {
                Widget t = XmFileSelectionBoxGetChild(*box, XmDIALOG_TEXT);
                XmTextFieldSetInsertionPosition(t, XmTextFieldGetLastPosition(t));
                type(typed);
                return true;
            })
            .then([=, this] { return field_text(XmFileSelectionBoxGetChild(*box, XmDIALOG_TEXT)) == start + typed; })
            .then(press(title, button));
    }
    // oks_ counts the OK presses of every box after the layer has handled them.
    void count_oks(Widget box)
    {
        if (!counted_.insert(box).second) return;
        XtAddCallback(box, XmNokCallback, [](Widget, XtPointer n, XtPointer) { ++*static_cast<int*>(n); }, &oks_);
        XtAddCallback(box, XmNdestroyCallback, [](Widget w, XtPointer c, XtPointer) {
            static_cast<std::set<Widget>*>(c)->erase(w);
        }, &counted_);
    }
    // A step that clicks a button of the dialog titled `title` (a file or message box).
    Script::Step press(const std::string& title, unsigned char button)
    {
        return [=, this] {
            Widget b = find_box(title);
            if (!b) return false;
            Widget k = XmIsFileSelectionBox(b) ? XmFileSelectionBoxGetChild(b, button) : XmMessageBoxGetChild(b, button);
            click(k);
            return true;
        };
    }
    // A step that saves the screen as ZV_SHOT_DIR/<name>.png when that variable is set.
    Script::Step shot(const std::string& name)
    {
        return [=, this] {
            if (const char* d = getenv("ZV_SHOT_DIR")) {
                XSync(x11_disp, False);
                std::string c = "import -display " + server_->name() + " -window root " + d + "/" + name + ".png";
                EXPECT_EQ(system(c.c_str()), 0) << c;
            }
            return true;
        };
    }
    // A step that asks the window manager's way for the dialog to close.
    Script::Step close(const std::string& title)
    {
        return [=, this] {
            Widget b = find_box(title);
            if (!b) return false;
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = XtWindow(XtParent(b));
            e.xclient.message_type = XInternAtom(peer_, "WM_PROTOCOLS", False);
            e.xclient.format = 32;
            e.xclient.data.l[0] = long(XInternAtom(peer_, "WM_DELETE_WINDOW", False));
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(peer_, e.xclient.window, False, NoEventMask, &e);
            XFlush(peer_);
            return true;
        };
    }

    void check_preview();

    static constexpr const char* kTitle = "Choose a drawing";
    int main_ = 0;
    STRUCT_FICHIER def_{}, out_{};
    STRUCT_SFILTRE filters_{};
    STRUCT_CATAL cat_{};
    int err_ = -7;
    int oks_ = 0;
    std::set<Widget> counted_;
};

// Save: the name is upper-cased and ends with the first filter's extension, whatever the menu shows.
TEST_F(FileDialogs, SaveUpperCasesTheNameAndEnforcesTheFirstFiltersExtension)
{
    struct Case {
        const char* first_filter;  // empty: no filter
        const char* sub;           // directory below the start directory
        const char* typed;
        const char* name;
    };
    const Case cases[] = {
        {"DXF", "", "dessin", "DESSIN.DXF"}, {"DXF", "", "x.dwg", "X.DWG.DXF"}, {"DXF", "", "plan.dxf", "PLAN.DXF"},
        {"DXF", "", "p1.Dxf", "P1.DXF"},     {"", "", "dessin", "DESSIN"},      {"", "", "a.b", "A.B"},
        {"PCE", "A.PCE/", "a", "A.PCE"},
    };
    fs::create_directories(fs::path(dir()) / "A.PCE");
    for (const Case& c : cases) {
        desalloc_sfiltre(&filters_);
        if (c.first_filter[0]) {
            filter(c.first_filter);
            filter("DWG");
        }
        desalloc_sfichier(&out_);
        err_ = -7;
        Script s({kTitle, "Question"});
        std::string where = dir() + "/" + c.sub;
        enter(s, kTitle, where, c.typed);
        EXPECT_EQ(run_file(s, 1), 1) << c.typed;
        EXPECT_TRUE(s.finished()) << c.typed << " stopped at step " << s.step();
        EXPECT_EQ(chosen(), where + "|" + c.name) << c.typed;
        EXPECT_EQ(err_, 0);
        EXPECT_FALSE(fs::exists(where + c.name)) << "the dialog writes nothing";
    }
}

// The DWG entry chosen in the menu shows DWG files, and the name still gets DXF.
TEST_F(FileDialogs, FilterMenuChangesThePatternOnly)
{
    filter("DXF");
    filter("DWG");
    filter("XYZ");
    std::vector<std::string> labels;
    std::string pattern;
    bool sensitive = false;
    Script s({kTitle});
    auto box = std::make_shared<Widget>(nullptr);
    s.then([&, box] {
         if (!(*box = find_box(kTitle))) return false;
         Widget menu = XtNameToWidget(*box, "*OptionMenu");
         sensitive = menu && XtIsSensitive(menu);
         Widget pull = nullptr;
         if (menu) XtVaGetValues(menu, XmNsubMenuId, &pull, nullptr);
         if (pull)
             for (Widget b : x11test::children(pull)) labels.push_back(resource_text(b, XmNlabelString));
         return true;
     })
        .then([&, box] {
            // The menu is a toolkit popup; its entry is activated as the menu would activate it.
            Widget pull = nullptr;
            XtVaGetValues(XtNameToWidget(*box, "*OptionMenu"), XmNsubMenuId, &pull, nullptr);
            XtCallCallbacks(x11test::children(pull)[1], XmNactivateCallback, nullptr);
            pattern = resource_text(*box, XmNpattern);
            return true;
        });
    enter(s, kTitle, dir() + "/", "plan");
    EXPECT_EQ(run_file(s, 1), 1);
    EXPECT_TRUE(s.finished()) << s.step();
    EXPECT_EQ(labels, (std::vector<std::string>{"Drawings (*.DXF)", "Drawings (*.DWG)", "(*.XYZ)"}));
    EXPECT_TRUE(sensitive);
    EXPECT_EQ(pattern, "*.DWG");
    EXPECT_EQ(chosen(), dir() + "/|PLAN.DXF");
}

// A refused OK leaves the dialog on the screen; the next answer is the one handed back.
TEST_F(FileDialogs, RefusedOkKeepsTheDialogOpen)
{
    struct Case {
        const char* what;
        int type_operation;
        bool with_dir;
        const char* first;
    };
    const Case cases[] = {
        {"save, no slash", 1, false, "dessin"},
        {"save, empty name", 1, true, ""},
        {"open, neither name exists", 0, true, "abc"},
        {"open, no slash", 0, false, "abc"},
    };
    filter("DXF");
    touch("GOOD.DXF");
    for (const Case& c : cases) {
        desalloc_sfichier(&out_);
        Script s({kTitle, "Question"});
        enter(s, kTitle, c.with_dir ? dir() + "/" : "", c.first);
        // The second entry starts only once the first OK has been handled and left the box as it was.
        oks_ = 0;
        std::string text;
        s.then([&] {
            Widget b = find_box(kTitle);
            if (oks_ != 1 || !b) return false;
            text = field_text(XmFileSelectionBoxGetChild(b, XmDIALOG_TEXT));
            return true;
        });
        enter(s, kTitle, dir() + "/", c.type_operation == 1 ? "other" : "good");
        EXPECT_EQ(run_file(s, c.type_operation), 1) << c.what;
        EXPECT_TRUE(s.finished()) << c.what << " stopped at step " << s.step();
        EXPECT_EQ(chosen(), dir() + (c.type_operation == 1 ? "/|OTHER.DXF" : "/|GOOD.DXF")) << c.what;
        EXPECT_EQ(text, (c.with_dir ? dir() + "/" : std::string()) + c.first) << c.what;
        EXPECT_EQ(oks_, 2) << c.what;
    }
}

// Open: a path as typed is taken when it exists; else the corrected one, not written back.
TEST_F(FileDialogs, OpenTakesTheTypedPathOrItsCorrection)
{
    filter("DXF");
    touch("ABC.DXF");
    touch("lower.dxf");
    struct Case {
        const char* typed;
        const char* name;
    };
    for (const Case& c : {Case{"abc", "ABC.DXF"}, Case{"lower.dxf", "lower.dxf"}, Case{"abc.dxf", "ABC.DXF"}}) {
        desalloc_sfichier(&out_);
        Script s({kTitle});
        enter(s, kTitle, dir() + "/", c.typed);
        EXPECT_EQ(run_file(s, 0), 1) << c.typed;
        EXPECT_TRUE(s.finished()) << c.typed << " stopped at step " << s.step();
        EXPECT_EQ(chosen(), dir() + "/|" + c.name);
    }
}

// Replace question: its texts from message 83, "No" keeps the dialog, "Yes" accepts.
TEST_F(FileDialogs, ReplaceQuestionGuardsAnExistingFile)
{
    filter("DXF");
    touch("DESSIN.DXF");
    std::vector<std::string> seen;
    Script s({kTitle, "Question"});
    auto ask = [&](unsigned char answer) {
        s.then([&] {
             Widget q = find_box("Question");
             if (!q) return false;
             Widget fsb = find_box(kTitle);
             seen.push_back(resource_text(q, XmNmessageString) + "|" + resource_text(q, XmNokLabelString) + "|" +
                            resource_text(q, XmNcancelLabelString) + "|" +
                            field_text(XmFileSelectionBoxGetChild(fsb, XmDIALOG_TEXT)));
             return true;
         }).then(shot("replace_question")).then(press("Question", answer));
    };
    enter(s, kTitle, dir() + "/", "dessin");
    ask(XmDIALOG_CANCEL_BUTTON);
    s.then([&] { return find_box("Question") == nullptr && find_box(kTitle) != nullptr; });
    s.then(press(kTitle, XmDIALOG_OK_BUTTON));
    ask(XmDIALOG_OK_BUTTON);
    EXPECT_EQ(run_file(s, 1), 1);
    EXPECT_TRUE(s.finished()) << s.step();
    std::string q = "Replace the file|Yes, replace|No|" + dir() + "/DESSIN.DXF";
    EXPECT_EQ(seen, (std::vector<std::string>{q, q}));
    EXPECT_EQ(chosen(), dir() + "/|DESSIN.DXF");
    std::ifstream f(fs::path(dir()) / "DESSIN.DXF");
    std::string line;
    std::getline(f, line);
    EXPECT_EQ(line, "x");
}

TEST_F(FileDialogs, ReplaceQuestionWithoutItsMessageUsesItsOwnText)
{
    std::string without83 = kMessages;
    without83.erase(without83.find("|0|83|"), without83.find("|0|1066|") - without83.find("|0|83|"));
    open_messages(without83);
    touch("A");
    std::string seen;
    Script s({kTitle, "Question"});
    enter(s, kTitle, dir() + "/", "a");
    s.then([&] {
         Widget q = find_box("Question");
         if (!q) return false;
         seen = resource_text(q, XmNmessageString) + "|" + resource_text(q, XmNokLabelString) + "|" +
                resource_text(q, XmNcancelLabelString);
         return true;
     }).then(press("Question", XmDIALOG_OK_BUTTON));
    EXPECT_EQ(run_file(s, 1), 1);
    EXPECT_EQ(seen, "Replace File|Yes|No");
    EXPECT_EQ(chosen(), dir() + "/|A");
}

// Cancel, a close by the window manager and an accepted directory path all give 0 and leave
// the caller's list and error word as they were.
TEST_F(FileDialogs, NothingChosenLeavesTheCallersStateAlone)
{
    filter("PCE");
    fs::create_directories(fs::path(dir()) / "sub");
    ASSERT_EQ(string_realloc(&out_.adrs, "/kept/", -1), 0);
    ASSERT_EQ(ajout_sfichier(const_cast<char*>("KEPT.PCE"), &out_), 0);
    struct Case {
        const char* what;
        std::function<void(Script&)> act;
    };
    const Case cases[] = {
        {"cancel", [&](Script& s) { enter(s, kTitle, dir() + "/", "new", XmDIALOG_CANCEL_BUTTON); }},
        {"closed", [&](Script& s) { s.then(close(kTitle)); }},
        {"directory path", [&](Script& s) { enter(s, kTitle, dir() + "/", "sub/"); }},
    };
    for (const Case& c : cases) {
        err_ = -7;
        Script s({kTitle});
        c.act(s);
        EXPECT_EQ(run_file(s, 0), 0) << c.what;
        EXPECT_TRUE(s.finished()) << c.what << " stopped at step " << s.step();
        EXPECT_EQ(chosen(), "/kept/|KEPT.PCE") << c.what;
        EXPECT_EQ(err_, -7) << c.what;
    }
}

// Labels and title come from the message file and the description.
TEST_F(FileDialogs, LabelsFollowTheKindOfOperation)
{
    filter("PCE");
    for (auto [kind, ok] : {std::pair{0, "Open"}, std::pair{1, "Save"}, std::pair{2, "Read"}, std::pair{5, "Open"}}) {
        std::vector<std::string> seen;
        bool help = true, menu_sensitive = true;
        Script s({kTitle});
        s.then([&] {
             Widget b = find_box(kTitle);
             if (!b) return false;
             for (const char* r : {XmNokLabelString, XmNcancelLabelString, XmNapplyLabelString, XmNfilterLabelString,
                                   XmNselectionLabelString, XmNdirListLabelString, XmNfileListLabelString,
                                   XmNdialogTitle, XmNpattern})
                 seen.push_back(resource_text(b, r));
             help = XtIsManaged(XmFileSelectionBoxGetChild(b, XmDIALOG_HELP_BUTTON));
             Widget menu = XtNameToWidget(b, "*OptionMenu");
             menu_sensitive = XtIsSensitive(menu);
             seen.push_back(resource_text(XmOptionButtonGadget(menu), XmNlabelString));
             return true;
         }).then(press(kTitle, XmDIALOG_CANCEL_BUTTON));
        EXPECT_EQ(run_file(s, kind), 0);
        EXPECT_EQ(seen, (std::vector<std::string>{ok, "Cancel", "Filter", "Filter", "Selection", "Directories",
                                                  "Files", kTitle, "*.PCE", "Parts (*.PCE)"}))
            << kind;
        EXPECT_FALSE(help);
        EXPECT_FALSE(menu_sensitive) << "one filter: the menu cannot change";
    }
}

// Pixels of a pixmap of the layer's display.
std::vector<unsigned long> pixels(Pixmap p, int l, int h)
{
    XImage* im = XGetImage(x11_disp, p, 0, 0, unsigned(l), unsigned(h), AllPlanes, ZPixmap);
    std::vector<unsigned long> v;
    if (!im) return v;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) v.push_back(XGetPixel(im, x, y));
    XDestroyImage(im);
    return v;
}

// The icon colour (not the background 8) whose channel `c` most exceeds the two others.
int icon_colour(int c)
{
    int best = -1, score = -1000;
    for (int i = 0; i < 16; ++i) {
        int v[3];
        grx_recup_rgb_icone(i, v);
        int d = 2 * v[c] - v[(c + 1) % 3] - v[(c + 2) % 3];
        if (i != 8 && d > score) best = i, score = d;
    }
    return best;
}

// The proposed file is selected at start without a preview; a click on a list item shows the
// picture of the same name with the extension BMP, in the screen's own pixel values.
TEST_F(FileDialogs, ListSelectionShowsTheFilesPicture) { check_preview(); }

class FileDialogs8 : public FileDialogs {
protected:
    int depth() const override { return 8; }
};

TEST_F(FileDialogs8, ListSelectionShowsTheFilesPictureInColourCells) { check_preview(); }

void FileDialogs::check_preview()
{
    const int red = icon_colour(0), green = icon_colour(1), blue = icon_colour(2);

    std::set<int> cells = {grx_recup_couleur_icone(red), grx_recup_couleur_icone(green), grx_recup_couleur_icone(blue)};
    ASSERT_EQ(cells.size(), 3u) << "three distinct screen colours";
    // A dot in the directory's name must not take the place of the file's extension.
    std::string pics = (dir_.path() / "pics.v1").string();
    fs::create_directories(pics);
    const int L = 40, H = 30;
    std::vector<uint8_t> two(L * H), one(L * H, uint8_t(green));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < L; ++x) two[size_t(y * L + x)] = uint8_t(x < L / 2 ? red : blue);
    std::vector<uint8_t> copie = two;
    ASSERT_EQ(ecrit_fichier_bitmap(const_cast<char*>(pics.c_str()), const_cast<char*>("P1.BMP"), copie.data(), L, H), 0);
    copie = one;
    ASSERT_EQ(ecrit_fichier_bitmap(const_cast<char*>(pics.c_str()), const_cast<char*>("Q2.BMP"), copie.data(), L, H), 0);
    std::ofstream(pics + "/P1.PCE") << "x";
    std::ofstream(pics + "/Q2") << "x";
    string_realloc(&def_.adrs, (pics + "/").c_str(), -1);
    ASSERT_EQ(ajout_sfichier(const_cast<char*>("P1.PCE"), &def_), 0);

    std::string selected_at_start, field_at_start;
    unsigned char type_at_start = 0;
    std::vector<unsigned long> first, second;
    bool shown_in_window = false;
    std::chrono::steady_clock::time_point clicked;
    int red_shown = 0;
    auto box = std::make_shared<Widget>(nullptr);
    auto preview = [box] { return XtNameToWidget(*box, "*test.test"); };
    auto pixmap = [preview] {
        Pixmap p = 0;
        unsigned char t = 0;
        XtVaGetValues(preview(), XmNlabelPixmap, &p, XmNlabelType, &t, nullptr);
        return t == XmPIXMAP ? p : Pixmap(0);
    };
    auto click_item = [this, box](const std::string& path) {
        Widget list = XmFileSelectionBoxGetChild(*box, XmDIALOG_LIST);
        XmString s = XmStringCreateLocalized(const_cast<char*>(path.c_str()));
        int pos = XmListItemPos(list, s);
        XmStringFree(s);
        EXPECT_GT(pos, 0) << path;
        XmListSetPos(list, pos);
        Position x, y;
        Dimension w, h;
        if (pos > 0 && XmListPosToBounds(list, pos, &x, &y, &w, &h)) {
            Dimension lw, lh;
            XtVaGetValues(list, XmNwidth, &lw, XmNheight, &lh, nullptr);
            click(list, (x + 4.0) / lw, (y + h / 2.0) / lh);
        }
    };
    Script s({kTitle});
    s.then([&, box] {
         if (!(*box = find_box(kTitle))) return false;
         Widget list = XmFileSelectionBoxGetChild(*box, XmDIALOG_LIST);
         int* pos = nullptr;
         int n = 0;
         if (XmListGetSelectedPos(list, &pos, &n) && n == 1) {
             XmString* items = nullptr;
             XtVaGetValues(list, XmNitems, &items, nullptr);
             selected_at_start = text_of(items[pos[0] - 1]);
         }
         XtFree(reinterpret_cast<char*>(pos));
         field_at_start = field_text(XmFileSelectionBoxGetChild(*box, XmDIALOG_TEXT));
         XtVaGetValues(preview(), XmNlabelType, &type_at_start, nullptr);
         return true;
     })
        .then(shot("file_dialog_start_" + std::to_string(depth())))
        .then([&] {
            click_item(pics + "/Q2");
            return true;
        })
        .then([&] {
            if (!pixmap()) return false;
            first = pixels(pixmap(), L, H);
            clicked = std::chrono::steady_clock::now();
            return true;
        })
        .then([&] {
            // A second click within the multi-click time would be a double click, an OK.
            auto wait = std::chrono::milliseconds(3 * XtGetMultiClickTime(x11_disp));
            if (std::chrono::steady_clock::now() - clicked < wait) return false;
            click_item(pics + "/P1.PCE");
            return true;
        })
        .then([&] {
            Pixmap p = pixmap();
            if (!p || pixels(p, L, H) == first) return false;
            second = pixels(p, L, H);
            return true;
        })
        .then(shot("file_dialog_preview_" + std::to_string(depth())))
        .then([&, tries = 0]() mutable {
            // The picture is on the screen: the button's window holds its red pixels.
            Widget b = preview();
            Dimension w, h;
            XtVaGetValues(b, XmNwidth, &w, XmNheight, &h, nullptr);
            XSync(x11_disp, False);
            XImage* im = XGetImage(peer_, XtWindow(b), 0, 0, w, h, AllPlanes, ZPixmap);
            int n = 0;
            for (int y = 0; im && y < h; ++y)
                for (int x = 0; x < w; ++x) n += XGetPixel(im, x, y) == static_cast<unsigned long>(grx_recup_couleur_icone(red));
            if (im) XDestroyImage(im);
            red_shown = n;
            shown_in_window = n == L / 2 * H;
            return shown_in_window || ++tries > 100;
        })
        .then(press(kTitle, XmDIALOG_CANCEL_BUTTON));
    EXPECT_EQ(run_file(s, 0), 0);
    EXPECT_TRUE(s.finished()) << s.step();
    EXPECT_EQ(selected_at_start, pics + "/P1.PCE");
    EXPECT_EQ(field_at_start, pics + "/P1.PCE");
    EXPECT_EQ(type_at_start, XmSTRING) << "no preview for the proposed file";
    std::vector<unsigned long> want_one, want_two;
    for (uint8_t i : one) want_one.push_back(static_cast<unsigned long>(grx_recup_couleur_icone(i)));
    for (uint8_t i : two) want_two.push_back(static_cast<unsigned long>(grx_recup_couleur_icone(i)));
    EXPECT_EQ(first, want_one);
    EXPECT_EQ(second, want_two);
    EXPECT_TRUE(shown_in_window) << red_shown << " red pixels on the screen";
}

// The directory dialog: no file list, its selection text handed back without any check.
TEST_F(FileDialogs, DirectoryDialogHandsBackItsSelectionText)
{
    struct Case {
        const char* what;
        const char* typed;
        unsigned char button;  // XmDIALOG_NONE: closed by the window manager
        int result;
    };
    const Case cases[] = {
        {"ok", "nowhere/x", XmDIALOG_OK_BUTTON, 1},
        {"cancel", "y", XmDIALOG_CANCEL_BUTTON, 0},
        {"closed", "", XmDIALOG_NONE, 0},
    };
    const char* title = "Choose a directory";
    for (const Case& c : cases) {
        char rep[1000];
        memset(rep, '#', sizeof rep);
        snprintf(rep, 200, "%s/", dir().c_str());
        char before[1000];
        memcpy(before, rep, sizeof rep);
        bool file_list = true, dir_list = false, help = true, label = true;
        Script s({title});
        s.then([&] {
            Widget b = find_box(title);
            if (!b) return false;
            file_list = XtIsManaged(XtParent(XmFileSelectionBoxGetChild(b, XmDIALOG_LIST)));
            label = XtIsManaged(XmFileSelectionBoxGetChild(b, XmDIALOG_LIST_LABEL));
            help = XtIsManaged(XmFileSelectionBoxGetChild(b, XmDIALOG_HELP_BUTTON));
            dir_list = XtIsManaged(XmFileSelectionBoxGetChild(b, XmDIALOG_DIR_LIST));
            return true;
        });
        if (c.button == XmDIALOG_OK_BUTTON) s.then(shot("directory_dialog"));
        if (c.button == XmDIALOG_NONE) s.then(close(title));
        else enter(s, title, "/", c.typed, c.button);
        s.start();
        EXPECT_EQ(select_repertoire_x11(const_cast<char*>(title), rep), c.result) << c.what;
        EXPECT_TRUE(s.finished()) << c.what << " stopped at step " << s.step();
        if (c.result) EXPECT_STREQ(rep, (std::string("/") + c.typed).c_str());
        else EXPECT_EQ(memcmp(rep, before, sizeof rep), 0) << c.what;
        EXPECT_FALSE(file_list);
        EXPECT_FALSE(label);
        EXPECT_FALSE(help);
        EXPECT_TRUE(dir_list);
    }
}

// Position in the root window's stacking order (bottom first) of the top-level window that
// holds `w`; -1 when there is none.
int stacking_rank(Display* d, Window w)
{
    Window root = DefaultRootWindow(d), parent = w, *kids = nullptr;
    unsigned n = 0;
    Window top = w;
    while (true) {
        Window r;
        if (!XQueryTree(d, top, &r, &parent, &kids, &n)) return -1;
        if (kids) XFree(kids);
        if (parent == root) break;
        top = parent;
    }
    int rank = -1;
    if (XQueryTree(d, root, &root, &parent, &kids, &n)) {
        for (unsigned i = 0; i < n; ++i)
            if (kids[i] == top) rank = int(i);
        if (kids) XFree(kids);
    }
    return rank;
}

// A dialog that another application's window covers whole asks to be put back on top.
TEST_F(FileDialogs, CoveredDialogComesBackOnTop)
{
    Window cover = 0;
    bool covered = false;
    int above = -1;
    Script s({kTitle});
    auto box = std::make_shared<Widget>(nullptr);
    s.then([&, box] {
         if (!(*box = find_box(kTitle))) return false;
         XtAddEventHandler(*box, VisibilityChangeMask, False, [](Widget, XtPointer c, XEvent* e, Boolean*) {
             if (e->type == VisibilityNotify && e->xvisibility.state == VisibilityFullyObscured)
                 *static_cast<bool*>(c) = true;
         }, &covered);
         Widget shell = XtParent(*box);
         int x, y;
         Window child;
         XTranslateCoordinates(x11_disp, XtWindow(shell), DefaultRootWindow(x11_disp), 0, 0, &x, &y, &child);
         Dimension w, h;
         XtVaGetValues(shell, XmNwidth, &w, XmNheight, &h, nullptr);
         cover = XCreateSimpleWindow(peer_, DefaultRootWindow(peer_), x - 40, y - 60, w + 80u, h + 120u, 0, 0,
                                     BlackPixel(peer_, DefaultScreen(peer_)));
         XSizeHints hints{};
         hints.flags = USPosition | USSize;
         hints.x = x - 40;
         hints.y = y - 60;
         hints.width = w + 80;
         hints.height = h + 120;
         XSetWMNormalHints(peer_, cover, &hints);
         XMapRaised(peer_, cover);
         XSync(peer_, False);
         return true;
     })
        .then([&, box] {
            // The window manager puts the new window on top first, then the dialog asks back.
            int d = stacking_rank(peer_, XtWindow(XtParent(*box))), c = stacking_rank(peer_, cover);
            above = d - c;
            return covered && above > 0;
        })
        .then(shot("covered_dialog"))
        .then(press(kTitle, XmDIALOG_CANCEL_BUTTON));
    EXPECT_EQ(run_file(s, 0), 0);
    EXPECT_TRUE(s.finished()) << s.step();
    EXPECT_TRUE(covered) << "the other window never covered the dialog";
    EXPECT_GT(above, 0);
    if (cover) XDestroyWindow(peer_, cover);
}

// With the allocator exhausted when OK is pressed, the choice is still 1 and the failed copy
// is reported; the caller's list gets nothing.
TEST_F(FileDialogs, StoringFailureIsReportedAndTheChoiceStands)
{
    std::vector<std::pair<void*, unsigned>> taken;
    Script s({kTitle});
    enter(s, kTitle, dir() + "/", "plan");
    // Exhausted between the typing and the press: the press is the last step.
    auto press_ok = std::move(s.steps().back());
    s.steps().pop_back();
    s.then([&] {
         for (unsigned t = 1u << 20; t >= 8; t /= 2)
             while (void* p = mallocC(t)) taken.emplace_back(p, t);
         return true;
     }).then(press_ok);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_file(s, 1), 1);
    for (auto [p, t] : taken) freeC(p, t);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(s.finished()) << s.step();
    EXPECT_FALSE(taken.empty());
    EXPECT_EQ(err_, 1);
    EXPECT_EQ(out_.adrs.len, -1);
    EXPECT_EQ(out_.nb_fics, 0);
}

}  // namespace
