// Window base and creation: frame position, slots, a full base, hints read by the window
// manager, message windows, cursors; the title and border allowances under mwm.
#include "x11_test.h"

#include <Xm/MessageB.h>
#include <X11/Xlibint.h>

#include <cstdio>

namespace {

using x11test::Layer;

int root_children(Display* d)
{
    Window r, p, *enfants = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &r, &p, &enfants, &n);
    if (enfants) XFree(enfants);
    return static_cast<int>(n);
}

std::string run(const std::vector<std::string>& argv) { return zvtest::run_program(argv).out; }

using Windows = Layer;

// Without a window manager the frame's corner is where the window lands: the allowances of the
// settings file are taken off, and a negative corner is raised to 0.
TEST_F(Windows, FrameCornerFromBottomUpPosition)
{
    const int t = grx_get_tatitre(), b = grx_get_tabord(), br = grx_get_tabord_sans_resize();
    const int bt = grx_get_tabord_sans_titre();
    ASSERT_GT(t, 0);
    ASSERT_GT(b, 0);
    struct Cas { int x, y, w, h, attrib, rx, ry; };
    const Cas cas[] = {
        {0, 0, 200, 100, 0x10, 0, 1024 - 100 - t - b},
        {100, 300, 200, 100, 0x10, 100 - b, 1024 - 300 - 100 - t - b},
        {100, 300, 200, 100, 0x15, 100 - bt, 1024 - 300 - 100 - bt},  // no title
        {100, 300, 200, 100, 0x18, 100 - br, 1024 - 300 - 100 - t - br},  // not resizable
        {100, 300, 200, 100, 0x17, 100, 1024 - 300 - 100},  // no title, no border
        {3, 300, 200, 100, 0x12, 3, 1024 - 300 - 100 - t},  // no border
    };
    for (const Cas& c : cas) {
        int n = window(2, c.attrib, c.x, c.y, c.w, c.h);
        ASSERT_GT(n, 0);
        int rx, ry;
        root_of(n, 0, 0, &rx, &ry);
        EXPECT_EQ(rx, c.rx) << c.x << "," << c.y << " attrib " << c.attrib;
        EXPECT_EQ(ry, c.ry) << c.x << "," << c.y << " attrib " << c.attrib;
        int w = 0, h = 0;
        grx_recup_taille_fenetre(n, &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        grx_detruit_fenetre(n);
    }
}

// A full base prints the overflow and gives back the widgets it made; numbers are reused.
TEST_F(Windows, FullBaseAndReuse)
{
    std::vector<int> nums;
    for (int i = 0; i < 99; ++i) {
        GRX_FENETRE f;
        grx_init_fenetre(&f);
        f.type = 1;
        f.attrib = 0;
        f.droite = f.haut = 20;
        ASSERT_EQ(grx_cree_fenetre(&f), 0) << i;
        nums.push_back(f.nofen);
    }
    EXPECT_EQ(nums.front(), 1);
    EXPECT_EQ(nums.back(), 99);
    EXPECT_EQ(grx_recup_max_objet(), 99);
    XSync(x11_disp, False);
    int avant = root_children(peer_);
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.type = 1;
    f.attrib = 0;
    f.droite = f.haut = 20;
    testing::internal::CaptureStdout();
    EXPECT_EQ(grx_cree_fenetre(&f), -2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Depassement de taille de la base des fenetres\n");
    XSync(x11_disp, False);
    EXPECT_EQ(root_children(peer_), avant);
    grx_detruit_fenetre(5);
    EXPECT_EQ(grx_recup_objet_fen(5), nullptr);
    EXPECT_EQ(grx_cree_fenetre(&f), 0);
    EXPECT_EQ(f.nofen, 5);
}

TEST_F(Windows, ContentShellAndCursor)
{
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.type = 2;
    f.droite = 120;
    f.haut = 80;
    f.curseur = 7;
    ASSERT_EQ(grx_cree_fenetre(&f), 0);
    EXPECT_EQ(f.curseur, grx_recup_curseur_graphique());
    EXPECT_EQ(f.curseur, 1);
    Widget w = grx_recup_objet_fen(f.nofen);
    EXPECT_EQ(grx_recup_indice_fen(w), f.nofen);
    EXPECT_EQ(grx_recup_indice_fen(grx_recherche_shell(w)), f.nofen);
    EXPECT_EQ(grx_recup_indice_fen(nullptr), MAXOBJETFEN);
    EXPECT_EQ(grx_affecte_curseur(23, w), 1);
    EXPECT_EQ(grx_affecte_curseur(-1, w), 1);
    EXPECT_EQ(grx_recup_objet_fen(0), nullptr);
    EXPECT_EQ(grx_recup_objet_fen(100), nullptr);
    // Types without a content widget are refused and take no slot.
    for (int t : {0, 6, 8}) {
        GRX_FENETRE g;
        grx_init_fenetre(&g);
        g.type = t;
        EXPECT_EQ(grx_cree_fenetre(&g), -1);
    }
    GRX_FENETRE g;
    grx_init_fenetre(&g);
    g.type = 1;
    g.fen_mere = 42;
    EXPECT_EQ(grx_cree_fenetre(&g), -1);
    EXPECT_EQ(g.nofen, -1);
}

TEST_F(Windows, MessageWindowShowsOnlyConfirm)
{
    int n = window(5, 0x10, 100, 600, 300, 120);
    Widget box = grx_recup_objet_fen(n);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)));
    EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON)));
    Widget ok = XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON);
    EXPECT_TRUE(XtIsManaged(ok));
    XmString s = nullptr;
    XtVaGetValues(ok, XmNlabelString, &s, nullptr);
    char* texte = nullptr;
    XmStringGetLtoR(s, const_cast<char*>("tag1"), &texte);
    EXPECT_STREQ(texte, "CONFIRM");
    XtFree(texte);
    XmStringFree(s);
    // A real click on it answers 1.
    // The buttons of a message box are gadgets, drawn in the box's own window.
    Dimension w = 0, h = 0;
    Position gx = 0, gy = 0;
    XtVaGetValues(ok, XtNwidth, &w, XtNheight, &h, XtNx, &gx, XtNy, &gy, nullptr);
    Window enfant;
    int rx, ry;
    XTranslateCoordinates(x11_disp, XtWindow(box), DefaultRootWindow(x11_disp), gx + w / 2, gy + h / 2, &rx, &ry,
                          &enfant);
    zvtest::fake_click(peer_, rx, ry);
    _GRX_EVENEMENT e = wait_for([](const _GRX_EVENEMENT& ev) { return ev.type_evenement == GRX_EVT_REPONSE; });
    EXPECT_EQ(e.type_evenement, GRX_EVT_REPONSE);
    EXPECT_EQ(e.reponse_question.nofen, n);
    EXPECT_EQ(e.reponse_question.reponse, 1);
}

// The decorations and functions the window manager reads, as xprop shows them.
TEST_F(Windows, ManagerHintsFromAttributes)
{
    struct Cas { int attrib; const char* hints; };
    const Cas cas[] = {
        {0x10, "0x3, 0x1, 0x1"},
        {0x11, "0x3, 0x1, 0x9"},
        {0x18, "0x3, 0x3, 0x5"},
        {0x14, "0x3, 0x1, 0x71"},
        {0x70, "0x3, 0x19, 0x61"},
        {0x12, "0x3, 0x1, 0x7"},
    };
    for (const Cas& c : cas) {
        int n = window(1, c.attrib, 50, 50, 100, 50);
        Window shell = XtWindow(grx_recherche_shell(grx_recup_objet_fen(n)));
        std::string out = run({"xprop", "-display", server_->name(), "-id", std::to_string(shell), "_MOTIF_WM_HINTS"});
        EXPECT_NE(out.find(c.hints), std::string::npos) << "attrib " << c.attrib << ": " << out;
        grx_detruit_fenetre(n);
    }
    int n = window(1, 0x10, 50, 50, 100, 50, "Titre de test");
    Window shell = XtWindow(grx_recherche_shell(grx_recup_objet_fen(n)));
    std::string out = run({"xprop", "-display", server_->name(), "-id", std::to_string(shell), "WM_NAME", "WM_CLASS"});
    EXPECT_NE(out.find("\"Titre de test\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"TopLevelShell\""), std::string::npos) << out;
}

class UnderMwm : public Layer {
protected:
    bool window_manager() const override { return true; }
};

// Under mwm the client area lands where it was asked, for every kind of frame; removing and
// showing the title keeps the frame in place.
TEST_F(UnderMwm, TitleAndBorderAllowances)
{
    struct Cas { int attrib; };
    const Cas cas[] = {{0x10}, {0x15}, {0x18}, {0x17}, {0x12}};
    for (const Cas& c : cas) {
        int n = window(2, c.attrib, 200, 300, 300, 200);
        ASSERT_GT(n, 0);
        int rx = -1, ry = -1;
        for (int i = 0; i < 1000; ++i) {
            drain();
            root_of(n, 0, 0, &rx, &ry);
            if (rx == 200 && ry == 1024 - 300 - 200) break;
            usleep(10000);
        }
        EXPECT_EQ(rx, 200) << "attrib " << c.attrib;
        EXPECT_EQ(ry, 1024 - 300 - 200) << "attrib " << c.attrib;
        grx_detruit_fenetre(n);
        drain();
    }
}

}  // namespace

namespace {

using WindowKinds = x11test::Layer;

// A child window is placed from its parent's bottom; a dialog pops up and down over its parent.
TEST_F(WindowKinds, ChildAndDialogWindows)
{
    int p = window(4, 0x10, 100, 300, 300, 200);
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.type = 1;
    f.attrib = 0x4010;
    f.fen_mere = p;
    f.x = 10;
    f.y = 20;
    f.droite = 80;
    f.haut = 50;
    ASSERT_EQ(grx_cree_fenetre(&f), 0);
    int x = -1, y = -1;
    grx_recup_position_fenetre_fille(f.nofen, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 200 - 20 - 50);
    int w = 0, h = 0;
    grx_recup_taille_fenetre_fille(f.nofen, &w, &h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 50);
    grx_detruit_fenetre_fille(f.nofen);
    EXPECT_EQ(grx_recup_objet_fen(f.nofen), nullptr);
    EXPECT_NE(grx_recup_objet_fen(p), nullptr);

    GRX_FENETRE d;
    grx_init_fenetre(&d);
    d.type = 1;
    d.attrib = 0;  // created hidden
    d.fen_mere = p;
    d.x = 500;
    d.y = 500;
    d.droite = 120;
    d.haut = 90;
    snprintf(d.titre, sizeof d.titre, "dialogue");
    ASSERT_EQ(grx_cree_fenetre(&d), 0);
    Widget shell = grx_recherche_shell(grx_recup_objet_fen(d.nofen));
    EXPECT_TRUE(XtIsTransientShell(shell));
    auto montre = [&] {
        drain();
        XWindowAttributes a{};
        return XtIsRealized(shell) && XGetWindowAttributes(x11_disp, XtWindow(shell), &a) && a.map_state == IsViewable;
    };
    EXPECT_FALSE(montre());
    grx_affiche_fenetre(d.nofen);
    EXPECT_TRUE(montre());
    grx_cache_fenetre(d.nofen);
    EXPECT_FALSE(montre());
    // Static labels and separators get no number.
    GRX_BOUTON g;
    grx_init_bouton(&g);
    g.type = 16;
    g.fen_mere = p;
    snprintf(g.titre, sizeof g.titre, "etiquette");
    EXPECT_EQ(grx_cree_gadget(&g), 0);
    g.type = 768;
    EXPECT_EQ(grx_cree_gadget(&g), 0);
    EXPECT_EQ(XtNameToWidget(grx_recup_objet_fen(p), "etiquette") != nullptr, true);
    EXPECT_EQ(XtNameToWidget(grx_recup_objet_fen(p), "Gadget_Separateur") != nullptr, true);
    g.fen_mere = 77;
    EXPECT_EQ(grx_cree_gadget(&g), -1);
}

// Whether the server still knows graphic context id: a request naming it, sent by client dpy,
// is refused with BadGC once it is freed.
bool contexte_connu(Display* dpy, GContext id)
{
    static int code;
    code = 0;
    XSync(dpy, False);
    auto avant = XSetErrorHandler([](Display*, XErrorEvent* e) {
        code = e->error_code;
        return 0;
    });
    LockDisplay(dpy);
    xPolyPointReq* req;
    GetReq(PolyPoint, req);
    req->coordMode = CoordModeOrigin;
    req->drawable = DefaultRootWindow(dpy);
    req->gc = id;
    UnlockDisplay(dpy);
    SyncHandle();
    XSync(dpy, False);
    XSetErrorHandler(avant);
    return code != BadGC;
}

// Each top-level window makes the layer's two graphic contexts again; the pair it replaces is
// given back to the server, so that none is left behind.
TEST_F(Windows, ANewTopLevelWindowGivesBackTheOldContexts)
{
    ASSERT_TRUE(g_c && gc);
    std::vector<GContext> vieux;
    for (int i = 0; i < 3; i++) {
        const GContext a = XGContextFromGC(g_c), b = XGContextFromGC(gc);
        EXPECT_TRUE(contexte_connu(peer_, a));
        EXPECT_TRUE(contexte_connu(peer_, b));
        vieux.push_back(a), vieux.push_back(b);
        ASSERT_GT(window(2, 0x10, 40 + 20 * i, 40, 120, 80), 0);
        EXPECT_NE(XGContextFromGC(g_c), a) << "a new pair";
    }
    for (GContext v : vieux) EXPECT_FALSE(contexte_connu(peer_, v)) << v;
    EXPECT_TRUE(contexte_connu(peer_, XGContextFromGC(g_c)));
    EXPECT_TRUE(contexte_connu(peer_, XGContextFromGC(gc)));
}

}  // namespace
