// Preview, sheet image and printing of a sheet with two view windows on a real X server: the
// special window of the preview with the page and the plotter paper's frame, the sheet image of
// the catalogue, the document printed page after page, and the preview refused without a sheet.
#include "gd_feuille_test.h"

#include "gd_impression.h"

#include "gr_fen_trav.h"
#include "gr_plt.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class SheetPreview : public gdtest::DeuxVues {
protected:
    void TearDown() override
    {
        if (fenetre_speciale_existe())
            close_fenetre_speciale();
        plot = garde_;
        unsetenv("ZZCUR");
        DeuxVues::TearDown();
    }
    // The plotter writes HP-GL into the test's directory, on portrait paper.
    void traceur()
    {
        gdtest::traceur_hpgl(plots_.path().c_str());
        istate[IS_ECHELLE_NUMERATEUR] = 1, istate[IS_ECHELLE_DENOMINATEUR] = 1;
    }
    size_t traces() const
    {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(plots_.path()))
            n += e.path().extension() == ".PL";
        return n;
    }
    // The special window's size on the server.
    std::array<int, 2> taille_speciale()
    {
        settle();
        XWindowAttributes a{};
        XGetWindowAttributes(peer_, xwindow(GD_FEN_SPECIALE), &a);
        return {a.width, a.height};
    }
    // The preview at the place and size it computes, with each view window's middle, from the
    // server's geometry of the windows, scaled into it: the pixel there is drawn, and nothing a
    // quarter of the window higher. Gives the preview's pixels.
    std::vector<unsigned long> verifie_apercu()
    {
        int x = 0, y = 0, l = 0, h = 0, dx = 0, dy = 0;
        double cf = 0;
        gd_taille_pos_fenetre_apercu(&x, &y, &l, &h, &dx, &dy, &cf);
        const auto t = taille_speciale();
        EXPECT_NEAR(t[0], l, 1);
        EXPECT_NEAR(t[1], h, 1);
        const std::vector<unsigned long> px = grab(GD_FEN_SPECIALE);
        const unsigned long fond = px[size_t(t[1] - 2) * size_t(t[0]) + size_t(t[0] / 2)];
        auto trace_pres = [&](int i, int j) {
            for (int dj = -3; dj <= 3; dj++)
                for (int di = -3; di <= 3; di++) {
                    const int u = i + di, v = j + dj;
                    if (u >= 0 && v >= 0 && u < t[0] && v < t[1] && px[size_t(v) * size_t(t[0]) + size_t(u)] != fond)
                        return true;
                }
            return false;
        };
        for (int w : w_) {
            XWindowAttributes a;
            XGetWindowAttributes(peer_, xwindow(w), &a);
            int ox = 0, oy = 0;
            Window e;
            XTranslateCoordinates(peer_, xwindow(w), xwindow(base_), 0, 0, &ox, &oy, &e);
            const double mx = ox + a.width / 2.0, my = oy + a.height / 2.0;
            EXPECT_TRUE(trace_pres(int((dx + mx) * cf), int((dy + my) * cf))) << "window " << w;
            EXPECT_FALSE(trace_pres(int((dx + mx) * cf), int((dy + my - a.height / 4.0) * cf)))
                << "window " << w << ": nothing off the segments";
        }
        return px;
    }
    PLOTTER garde_ = plot;
    zvtest::TempDir plots_;
};

// The preview shows the page in the special window at the place and scale it computes, with the
// segments of each view window crossing at that window's middle; the display state and the sheet
// come back as they were. A base window in layout 1 stays in layout 1.
TEST_F(SheetPreview, PreviewShowsThePageInTheSpecialWindow)
{
    ouvre_zone_messages();
    ASSERT_FALSE(HasFatalFailure());
    traceur();
    for (int disposition : {2, 1}) {
        istate[IS_FENETRE_BASE_DOCUMENT] = disposition;
        bstate[BS_VISUEXT] = 1, bstate[BS_MARQUE_TEXTES_VOCAB] = 1;
        const std::string feuille = etat_feuille();
        EXPECT_EQ(appel_gdao(25052, 0), 0);
        ASSERT_TRUE(fenetre_speciale_existe());
        EXPECT_EQ(istate[IS_FENETRE_BASE_DOCUMENT], disposition);
        EXPECT_EQ(bstate[BS_VISUEXT], 1);
        EXPECT_EQ(bstate[BS_MARQUE_TEXTES_VOCAB], 1);
        EXPECT_EQ(etat_feuille(), feuille) << "the window elements shown again";
        screenshot(disposition == 2 ? "gd_apercu" : "gd_apercu_disposition1");
        verifie_apercu();
        close_fenetre_speciale();
    }
}

// A preview in layout 1 straight after one in layout 2 shows the same page: the same window at the
// same place, each view window's segments at its middle, pixel for pixel the same image.
TEST_F(SheetPreview, PreviewInLayoutOneAfterLayoutTwoShowsTheSamePage)
{
    ouvre_zone_messages();
    ASSERT_FALSE(HasFatalFailure());
    traceur();
    std::vector<unsigned long> images[2];
    std::array<int, 4> places[2];
    for (int disposition : {2, 1}) {
        istate[IS_FENETRE_BASE_DOCUMENT] = disposition;
        EXPECT_EQ(appel_gdao(25052, 0), 0);
        ASSERT_TRUE(fenetre_speciale_existe());
        images[disposition - 1] = verifie_apercu();
        settle();
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(GD_FEN_SPECIALE), &a);
        int rx = 0, ry = 0;
        Window e;
        XTranslateCoordinates(peer_, xwindow(GD_FEN_SPECIALE), DefaultRootWindow(peer_), 0, 0, &rx, &ry, &e);
        places[disposition - 1] = {rx, ry, a.width, a.height};
        close_fenetre_speciale();
        settle();
    }
    EXPECT_EQ(places[0], places[1]);
    ASSERT_EQ(images[0].size(), images[1].size());
    size_t differents = 0;
    for (size_t i = 0; i < images[0].size(); i++)
        differents += images[0][i] != images[1][i];
    EXPECT_EQ(differents, 0u) << "pixels of the preview that differ";
}

// The base window widened by the user and laid again on the paper: the preview still shows each
// view window's segments at its middle, and its place on the screen reads as the server has it.
TEST_F(SheetPreview, PreviewAfterTheBaseWindowWasResized)
{
    ouvre_zone_messages();
    ASSERT_FALSE(HasFatalFailure());
    traceur();
    const int sys = get_nofen_systeme(base_);
    int l = 0, h = 0;
    grx_recup_taille_fenetre(sys, &l, &h);
    grx_change_taille_fenetre(sys, l + 80, h);
    settle();
    EXPECT_EQ(gd_traite_resize_fen_gdao(base_), 0);
    settle();
    int x = 0, y = 0, rx = 0, ry = 0, ls = 0, hs = 0;
    grx_recup_position_fenetre(sys, &x, &y);
    grx_recup_taille_fenetre(sys, &ls, &hs);
    Window e;
    XTranslateCoordinates(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(sys))), DefaultRootWindow(peer_), 0,
                          0, &rx, &ry, &e);
    EXPECT_EQ(x, rx);
    EXPECT_EQ(y, grx_recup_hau_ecran() - (ry + hs));
    EXPECT_EQ(appel_gdao(25052, 0), 0);
    ASSERT_TRUE(fenetre_speciale_existe());
    verifie_apercu();
}

// The sheet image of 200 x 100 pixels of the portrait sheet: a special window of 202 x 102, given
// to the catalogue as window 17 and closed by its second call.
TEST_F(SheetPreview, SheetImageHasTheSizeAskedForPlusTwo)
{
    int fen = 0;
    ASSERT_EQ(gd_image_fenetre_fiche(0, 200, 100, &fen), 0);
    EXPECT_EQ(fen, GD_FEN_SPECIALE);
    EXPECT_EQ(taille_speciale(), (std::array<int, 2>{202, 102}));
    ASSERT_EQ(gd_image_fenetre_fiche(1, 0, 0, &fen), 0);
    EXPECT_FALSE(fenetre_speciale_existe());
}

// A document of three pages printed: one plot a page, and the page that was current again.
TEST_F(SheetPreview, DocumentPrintedPageAfterPageEndsOnTheCurrentPage)
{
    traceur();
    EXPECT_EQ(appel_gdao(25127, 0), 0);
    EXPECT_EQ(appel_gdao(25127, 0), 0);
    ASSERT_EQ(gd_cherche_derniere_page(), 3);
    gd_change_page(2);
    EXPECT_EQ(appel_gdao(25190, 0), 0);
    EXPECT_EQ(traces(), 3u);
    EXPECT_EQ(istate[IS_PAGE_DOCUMENT], 2);
}

// Preview then print with a device that cannot be opened: message 197, no plot, and the display
// state as before the print.
TEST_F(SheetPreview, PreviewAndPrintOnADeviceThatCannotBeOpened)
{
    ASSERT_TRUE(ouvre_messages(zvtest::data_file("msg").string()));
    traceur();
    bstate[BS_SORTIE_TRACEUR] = 0;
    device_output = 0;
    bstate[BS_VISUEXT] = 1, bstate[BS_MARQUE_TEXTES_VOCAB] = 1;
    const std::string avant = etat();
    int largeur = 0;
    joue_avec([&] { EXPECT_EQ(appel_gdao(25192, 0), 0); }, [&] { largeur = ferme_fenetre_erreur(); });
    EXPECT_GT(largeur, 0) << "the error window of message 197";
    EXPECT_TRUE(fenetre_speciale_existe()) << "the preview was made";
    EXPECT_EQ(bstate[BS_VISUEXT], 1);
    EXPECT_EQ(bstate[BS_MARQUE_TEXTES_VOCAB], 1);
    EXPECT_EQ(etat(), avant);
    EXPECT_EQ(traces(), 0u);
}

// Without a sheet the commands do nothing.
TEST_F(SheetPreview, NothingWithoutABaseWindow)
{
    gd_undef_fenetre_base_gdao(0);
    ASSERT_EQ(istate[IS_FENETRE_FEUILLE], -1);
    for (int code : {25052, 25192, 25190})
        EXPECT_EQ(appel_gdao(code, 0), 0) << code;
    EXPECT_FALSE(fenetre_speciale_existe());
}

}  // namespace
