// Drawing: pixels read back from the server against what each primitive must cover.
#include "x11_test.h"

#include <random>

namespace {

using x11test::Layer;

const int W = 200, H = 150;

class Drawing : public Layer {
protected:
    void SetUp() override
    {
        Layer::SetUp();
        if (HasFatalFailure()) return;
        n_ = window(2, 0x10, 100, 300, W, H);
        grx_affecte_nofen_active(n_);
        fond_ = pix(grx_recup_couleur_fond());
    }
    static unsigned long pix(int indice) { return static_cast<unsigned long>(grx_recup_couleur(indice)); }
    // The whole window as the server has it.
    std::vector<unsigned long> image()
    {
        XSync(x11_disp, False);
        XImage* im = XGetImage(peer_, xwindow(n_), 0, 0, W, H, AllPlanes, ZPixmap);
        std::vector<unsigned long> v;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) v.push_back(XGetPixel(im, x, y));
        XDestroyImage(im);
        return v;
    }
    static GRX_ATTRIBUTS_TRACER attr(int trace, int fond = -2, int mode = 0, int type = 0, int epaisseur = 0)
    {
        return GRX_ATTRIBUTS_TRACER{fond == -2 ? grx_recup_couleur_fond() : fond, trace, mode, 0, type, epaisseur};
    }
    GRX_SEGMENT segment(int x1, int y1, int x2, int y2, GRX_ATTRIBUTS_TRACER a)
    {
        GRX_SEGMENT s{};
        s.nofen = n_;
        s.x1 = x1; s.y1 = y1; s.x2 = x2; s.y2 = y2;
        s.attrib = a;
        return s;
    }
    GRX_RECTANGLE rectangle(int x1, int y1, int x2, int y2, GRX_ATTRIBUTS_TRACER a)
    {
        GRX_RECTANGLE r{};
        r.nofen = n_;
        r.x1 = x1; r.y1 = y1; r.x2 = x2; r.y2 = y2;
        r.attrib = a;
        return r;
    }
    int n_ = 0;
    unsigned long fond_ = 0;
};

TEST_F(Drawing, FilledRectanglesAreClippedToTheWindow)
{
    ASSERT_NE(pix(12), fond_);
    std::mt19937 alea(24);
    std::uniform_int_distribution<int> coord(-60, 260);
    struct R { int x1, y1, x2, y2; };
    std::vector<R> cas = {{10, 20, 5, 8}};
    for (int i = 0; i < 12; ++i) cas.push_back({coord(alea), coord(alea), coord(alea), coord(alea)});
    for (const R& r : cas) {
        grx_efface_zone_graphique(n_);
        grx_remplit_rectangle(rectangle(r.x1, r.y1, r.x2, r.y2, attr(12)));
        auto im = image();
        int x0 = std::min(r.x1, r.x2), x1 = std::max(r.x1, r.x2), y0 = std::min(r.y1, r.y2), y1 = std::max(r.y1, r.y2);
        int faux = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                bool dedans = x >= x0 && x <= x1 && y >= y0 && y <= y1;
                faux += im[size_t(y * W + x)] != (dedans ? pix(12) : fond_);
            }
        EXPECT_EQ(faux, 0) << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
    }
}

// Pixel rows run downward; the mouse counts upward: a click on a drawn point gives H - y.
TEST_F(Drawing, PixelsDownMouseUp)
{
    GRX_POINT p{};
    p.nofen = n_;
    p.x = 30;
    p.y = 40;
    p.attrib = attr(12);
    grx_trace_point(p);
    auto im = image();
    EXPECT_EQ(im[size_t(40 * W + 30)], pix(12));
    EXPECT_EQ(im[size_t(41 * W + 30)], fond_);
    int rx, ry;
    root_of(n_, 30, 40, &rx, &ry);
    zvtest::fake_click(peer_, rx, ry);
    _GRX_EVENEMENT e = wait_for([](const _GRX_EVENEMENT& ev) { return ev.type_evenement == GRX_EVT_APPUI; });
    EXPECT_EQ(e.bouton_appui.x, 30);
    EXPECT_EQ(e.bouton_appui.y, H - 40);
}

// Exclusive-or feedback shows the drawing colour and, drawn again, leaves the screen as it was.
TEST_F(Drawing, XorFeedbackOnAndOff)
{
    grx_remplit_rectangle(rectangle(0, 0, 60, 60, attr(5)));
    auto avant = image();
    GRX_ATTRIBUTS_TRACER x = attr(12, -2, 2048);
    grx_trace_segment(segment(10, 100, 180, 100, x));
    grx_trace_rectangle(rectangle(20, 20, 120, 80, x));
    auto pendant = image();
    EXPECT_EQ(pendant[size_t(100 * W + 90)], pix(12));
    EXPECT_EQ(pendant[size_t(80 * W + 100)], pix(12));
    EXPECT_NE(pendant, avant);
    grx_trace_segment(segment(10, 100, 180, 100, x));
    grx_trace_rectangle(rectangle(20, 20, 120, 80, x));
    EXPECT_EQ(image(), avant);
}

// Dashed lines follow the dash table, their gaps in the background colour; widths follow the
// thickness table.
TEST_F(Drawing, DashAndWidthTables)
{
    const std::vector<std::vector<int>> tirets = {
        {16, 6, 6, 6}, {8, 8}, {4, 4}, {16, 16}, {16, 4, 1, 4}, {16, 4, 1, 4, 1, 4}, {16, 8, 4, 8, 4, 8}};
    for (int t = 1; t <= 7; ++t) {
        grx_efface_zone_graphique(n_);
        grx_trace_segment(segment(0, 50, W - 1, 50, attr(12, 5, 0, t)));
        auto im = image();
        const auto& d = tirets[size_t(t - 1)];
        int faux = 0, p = 0, k = 0, reste = d[0];
        for (int x = 0; x < W - 8; ++x) {
            unsigned long attendu = (k % 2 == 0) ? pix(12) : pix(5);
            faux += im[size_t(50 * W + x)] != attendu;
            if (--reste == 0) { k = (k + 1) % int(d.size()); reste = d[size_t(k)]; }
            ++p;
        }
        EXPECT_EQ(faux, 0) << "line type " << t;
    }
    const int largeurs[] = {0, 2, 3, 4, 5, 6, 7, 8};
    for (int e = 0; e < 10; ++e) {
        grx_efface_zone_graphique(n_);
        grx_trace_segment(segment(20, 75, 180, 75, attr(12, -2, 0, 0, e)));
        auto im = image();
        int rangs = 0;
        for (int y = 0; y < H; ++y) rangs += im[size_t(y * W + 100)] == pix(12);
        EXPECT_EQ(rangs, std::max(1, largeurs[e % 8])) << "thickness " << e;
        EXPECT_EQ(grx_recup_epaisseur(e), largeurs[e % 8]);
    }
}

// Text is drawn with the whole pixel of its colour: at depth 24 the low byte alone is another.
TEST_F(Drawing, TextColoursAtDepth24)
{
    ASSERT_NE(pix(12) & 0xFF, pix(12));
    GRX_TEXTE t{};
    t.nofen = n_;
    t.x = 10;
    t.y = 40;
    strcpy(t.chaine, "MMMM");
    t.coul_trace = 12;
    t.coul_fond = 5;
    grx_ecrit_fenetre(t);
    auto im = image();
    int encre = 0, autre = 0;
    int l, a, d;
    grx_recup_taille_chaine(t.chaine, &l, &a, &d);
    EXPECT_EQ(l, 28);
    for (int y = 40 - a; y < 40 + d; ++y)
        for (int x = 10; x < 10 + l; ++x) {
            unsigned long p = im[size_t(y * W + x)];
            encre += p == pix(12);
            autre += p != pix(12) && p != fond_;
        }
    EXPECT_GT(encre, 20);
    EXPECT_EQ(autre, 0);
    grx_efface_chaine(t);
    im = image();
    EXPECT_EQ(im[size_t(38 * W + 12)], pix(5));
}

// Drawing into memory lands in the active window's image, whatever window a primitive names,
// and reaches the screen only when the image is copied.
TEST_F(Drawing, OffScreenImageOfTheActiveWindow)
{
    int autre = window(2, 0x10, 600, 300, W, H);
    grx_affecte_nofen_active(n_);
    auto vide = image();
    grx_alloue_image(0);
    EXPECT_EQ(grx_backingstore_deja_cours(), 1);
    grx_remplit_rectangle(rectangle(10, 10, 30, 30, attr(12)));
    GRX_RECTANGLE r = rectangle(50, 50, 60, 60, attr(13));
    r.nofen = autre;
    grx_remplit_rectangle(r);
    EXPECT_EQ(image(), vide);
    grx_trace_image(1);
    auto im = image();
    EXPECT_EQ(im[size_t(20 * W + 20)], pix(12));
    EXPECT_EQ(im[size_t(55 * W + 55)], pix(13));
    grx_efface_zone_graphique(n_);
    grx_trace_image(0);  // copies, then clears the image
    EXPECT_EQ(image()[size_t(20 * W + 20)], pix(12));
    grx_efface_zone_graphique(n_);
    grx_trace_image(1);
    EXPECT_EQ(image(), vide);
    grx_desalloue_image();
    EXPECT_EQ(grx_backingstore_deja_cours(), 0);
}

TEST_F(Drawing, SaveAndRestoreZone)
{
    grx_remplit_rectangle(rectangle(10, 10, 40, 40, attr(12)));
    auto garde = image();
    EXPECT_EQ(grx_sauve_fenetre(n_), 1);
    grx_remplit_rectangle(rectangle(0, 0, W, H, attr(13)));
    EXPECT_EQ(grx_restore_fenetre(n_), 1);
    EXPECT_EQ(image(), garde);
    grx_change_taille_fenetre(n_, W + 10, H);
    drain();
    EXPECT_EQ(grx_restore_fenetre(n_), 0);
    EXPECT_EQ(sauve_zone[n_].image, 0u);
    EXPECT_EQ(grx_restore_fenetre(n_), 0);
    EXPECT_EQ(grx_sauve_fenetre(77), 0);
}

// Only what changed travels to the server: one request per primitive when the attributes repeat.
TEST_F(Drawing, AttributeMemoCountsRequests)
{
    // Xlib joins a line to the one before it in its buffer: each count starts after a flush.
    auto requetes = [&](const std::function<void()>& f) {
        XFlush(x11_disp);
        unsigned long avant = NextRequest(x11_disp);
        f();
        return NextRequest(x11_disp) - avant;
    };
    grx_trace_segment(segment(0, 0, 10, 10, attr(12)));
    EXPECT_EQ(requetes([&] { grx_trace_segment(segment(0, 0, 10, 10, attr(12))); }), 1u);
    EXPECT_EQ(requetes([&] { grx_trace_segment(segment(0, 0, 10, 10, attr(13))); }), 2u);
    EXPECT_EQ(requetes([&] { grx_trace_segment(segment(0, 0, 10, 10, attr(13, -2, 0, 3))); }), 3u);
    EXPECT_EQ(requetes([&] { grx_trace_segment(segment(0, 0, 10, 10, attr(13, -2, 0, 3))); }), 1u);
    // Drawing in the background colour keeps the remembered drawing colour.
    grx_trace_segment(segment(0, 0, 10, 10, attr(13, -2, -1, 3)));
    EXPECT_EQ(requetes([&] { grx_trace_segment(segment(0, 0, 10, 10, attr(13, -2, 0, 3))); }), 2u);
    // A window number that names nothing sends nothing.
    GRX_SEGMENT s = segment(0, 0, 10, 10, attr(9));
    s.nofen = 50;
    EXPECT_EQ(requetes([&] { grx_trace_segment(s); }), 0u);
}

}  // namespace

namespace {

// An exposed graphic window is repainted from its off-screen copy, with no record for the caller.
TEST_F(Drawing, ExposureRepaintsFromTheCopy)
{
    grx_remplit_rectangle(rectangle(20, 20, 80, 60, attr(12)));
    grx_memorise_bitmap_backingstore(n_);
    auto avant = image();
    XClearArea(peer_, xwindow(n_), 0, 0, W, H, True);  // the server wipes it and sends Expose
    XSync(peer_, False);
    auto vide = image();
    EXPECT_NE(vide, avant);
    auto records = drain();
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(image(), avant);
    EXPECT_EQ(grx_affiche_bitmap_backingstore(n_), 0);
    grx_interdit_backingstore(n_, 1);
    EXPECT_EQ(grx_affiche_bitmap_backingstore(n_), 1);
}

}  // namespace
