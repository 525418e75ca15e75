// Palette modification window and selection panel: the colour conversions, the scales read back
// from Motif, real drags and clicks through XTest, reset, the window manager's close, the modal
// loop, no writes without an active colour; the selection panel's size, place and codes.
#include "x11_test.h"

#include <Xm/Scale.h>

#include <cstdlib>
#include <random>

namespace {

using x11test::Layer;

// ---- Conversions.

struct Conversion {
    int rvb[3];
    // Hue in degrees, then the largest component as a percent of 255, then the saturation in
    // percent, each cut to a whole number. 200, 100, 50 gives a hue of 60 * 50 / 150 = 20, then
    // 200 * 100 / 255 = 78 and (200 - 50) / 200 = 75 percent.
    int hls[3];
    // Differs from rvb by what the whole percents drop: 78 percent of 255 is 198.9, so 200 comes
    // back as 198.
    int retour[3];  // HLS_to_RVB of hls
};

TEST(PaletteConversions, KnownColoursBothWays)
{
    const Conversion cas[] = {
        {{255, 128, 0}, {30, 100, 100}, {255, 127, 0}},
        {{128, 128, 128}, {0, 50, 0}, {127, 127, 127}},
        {{0, 0, 255}, {240, 100, 100}, {0, 0, 255}},
        {{200, 100, 50}, {20, 78, 75}, {198, 99, 49}},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{255, 0, 0}, {0, 100, 100}, {255, 0, 0}},
    };
    for (const Conversion& c : cas) {
        // The outputs start at -1, which no expected row contains, so a conversion that returns 1
        // without writing its result still fails.
        int rvb[3] = {c.rvb[0], c.rvb[1], c.rvb[2]}, hls[3] = {-1, -1, -1}, retour[3] = {-1, -1, -1};
        EXPECT_EQ(RVB_to_HLS(rvb, hls), 1);
        EXPECT_EQ(std::vector<int>(hls, hls + 3), std::vector<int>(c.hls, c.hls + 3)) << c.rvb[0] << " " << c.rvb[1];
        EXPECT_EQ(HLS_to_RVB(hls, retour), 1);
        EXPECT_EQ(std::vector<int>(retour, retour + 3), std::vector<int>(c.retour, c.retour + 3)) << c.rvb[0];
    }
}

TEST(PaletteConversions, HuesAtTheEdgesAndGreys)
{
    struct Cas { int hls[3]; int resultat; int rvb[3]; };
    // Hue is taken modulo a full turn: 420 acts as 60 and -120 as 240. At 359 the blue part is 255
    // * 1 / 60 = 4.25, cut to 4. With S at 0 only hue 0 is accepted, which is why 200, 50, 0
    // returns 0 while 0, 50, 0 gives a grey.
    const Cas cas[] = {
        {{360, 100, 100}, 1, {255, 0, 0}},
        {{0, 100, 100}, 1, {255, 0, 0}},
        {{359, 100, 100}, 1, {255, 0, 4}},
        {{0, 50, 0}, 1, {127, 127, 127}},
        {{200, 50, 0}, 0, {-7, -7, -7}},  // refused: output untouched
        {{420, 100, 100}, 1, {255, 255, 0}},  // a turn and 60 degrees
        {{-120, 100, 100}, 1, {0, 0, 255}},
    };
    for (const Cas& c : cas) {
        int hls[3] = {c.hls[0], c.hls[1], c.hls[2]}, rvb[3] = {-7, -7, -7};
        EXPECT_EQ(HLS_to_RVB(hls, rvb), c.resultat) << c.hls[0];
        EXPECT_EQ(std::vector<int>(rvb, rvb + 3), std::vector<int>(c.rvb, c.rvb + 3)) << c.hls[0];
    }
}

// Random colours come back within what the whole degrees and percents lose.
TEST(PaletteConversions, RoundTripsStayClose)
{
    // The fixed seed makes a failing colour come up again on the next run with the same library.
    std::mt19937 g(1234);
    std::uniform_int_distribution<int> d(0, 255);
    for (int i = 0; i < 5000; ++i) {
        int rvb[3] = {d(g), d(g), d(g)}, hls[3], retour[3];
        RVB_to_HLS(rvb, hls);
        int max = std::max({rvb[0], rvb[1], rvb[2]});
        EXPECT_EQ(hls[1], max * 100 / 255);
        // For example 254, 254, 255 keeps a hue of 240, but its spread of 1 in 255 is under one
        // percent, so S becomes 0 and HLS_to_RVB refuses the pair.
        if (hls[2] == 0 && hls[0] != 0) {
            // A tint too faint for a whole percent of saturation has no way back.
            EXPECT_EQ(HLS_to_RVB(hls, retour), 0);
            continue;
        }
        ASSERT_EQ(HLS_to_RVB(hls, retour), 1);
        // One percent of L is worth 2.55 levels and one degree of hue up to 4.25, and these losses
        // add up; the bound of 8 leaves room for that.
        for (int k = 0; k < 3; ++k) ASSERT_LE(std::abs(retour[k] - rvb[k]), 8) << rvb[0] << " " << rvb[1] << " " << rvb[2];
    }
}

// ---- Palette window.

class PaletteWindow : public Layer {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Layer::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this test
        // the fixture would go on to create windows on a display that may not be open.
        if (HasFatalFailure()) return;
        principale_ = window(1, 0x10, 50, 500, 300, 200, "principale");
        grx_affecte_nofen_principale(principale_);
        const char* t[8] = {"Palette", "Rouge", "Vert", "Bleu", "H", "L", "S", "Reset"};
        // Entries 1 to 6 follow the order of the scales, Rouge to Bou_s; the first window test
        // reads them back from Motif.
        for (int i = 0; i < 8; ++i) snprintf(titres_[i], sizeof titres_[i], "%s", t[i]);
        // The colour is set before a test makes it active, because activation copies the current
        // palette value into memo_rvb, the value that reset returns to.
        int c[3] = {200, 100, 50};
        grx_modif_rgb(COULEUR, c);
    }
    void TearDown() override
    {
        // The window goes first, while the layer is still up. The variables below are globals that
        // outlive the fixture, so a colour left active here would reach the next test, and
        // ScalesAreIgnoredWhileNoColourIsActive depends on there being none.
        grx_detruit_fenetre_modif_palette_couleurs();
        Couleur_active = -1;
        for (int i = 0; i < 3; ++i) rvb_glob[i] = hls_glob[i] = memo_rvb[i] = 0;
        Layer::TearDown();
    }
    void ouvre(int x = -1, int y = -1)
    {
        // The last argument, 0, makes the call return at once instead of running the modal loop.
        // The wait for the expose record makes sure the window is on screen before a test sends
        // pointer events, and the drain afterwards keeps opening records out of what gere
        // collects.
        grx_affiche_fenetre_modif_palette_couleurs(x, y, titres_, 0);
        ASSERT_NE(No_fen_mod_coul, -1);
        _GRX_EVENEMENT e = wait_for([](const _GRX_EVENEMENT& r) {
            return r.type_evenement == GRX_EVT_EXPOSE && r.affichage.nofen == No_fen_mod_coul;
        });
        ASSERT_EQ(e.type_evenement, GRX_EVT_EXPOSE);
        drain();
    }
    static int valeur(int nobou)
    {
        int v = -1;
        // Reads the Motif widget itself rather than rvb_glob or hls_glob, so a test can tell a
        // scale that was not updated from a variable that was. The -1 lies outside the range of
        // all six scales.
        XmScaleGetValue(grx_recup_objet_bout(nobou), &v);
        return v;
    }
    static std::vector<int> echelles()
    {
        return {valeur(Rouge), valeur(Vert), valeur(Bleu), valeur(Bou_h), valeur(Bou_l), valeur(Bou_s)};
    }
    static std::vector<int> palette(int c)
    {
        int rvb[3];
        grx_recup_rgb(c, rvb);
        return {rvb[0], rvb[1], rvb[2]};
    }
    // Everything the window and the colour are made of.
    struct Etat {
        std::vector<int> rvb, hls, memo, echelles, couleur;
        int active;
        // Compares the members one by one, so one EXPECT_EQ on two snapshots covers the variables,
        // the scales and the palette entry. The stream operator below lets a failure print both
        // states.
        bool operator==(const Etat&) const = default;
        friend std::ostream& operator<<(std::ostream& o, const Etat& e)
        {
            for (const auto* v : {&e.rvb, &e.hls, &e.memo, &e.echelles, &e.couleur}) {
                for (int x : *v) o << x << " ";
                o << "| ";
            }
            return o << e.active;
        }
    };
    Etat etat() const
    {
        return {std::vector<int>(rvb_glob, rvb_glob + 3), std::vector<int>(hls_glob, hls_glob + 3),
                std::vector<int>(memo_rvb, memo_rvb + 3), echelles(), palette(COULEUR), Couleur_active};
    }
    // Every record the pump gives while `action` runs goes to the window's handler; the results.
    std::vector<int> gere(const std::function<void()>& action, int attendus = 1)
    {
        // The action runs to its end first; records it drains itself are not seen here. The loop
        // then polls until enough results are in or ten seconds have passed, so an action that
        // produces no matching record costs the full ten seconds.
        action();
        std::vector<int> r;
        auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < fin && int(r.size()) < attendus) {
            for (auto& e : drain()) {
                // Only these types are handed over and counted, so an expose record cannot end the
                // wait early.
                bool echelle = e.type_evenement == GRX_EVT_SCROLL || e.type_evenement == GRX_EVT_FONCTION ||
                               e.type_evenement == GRX_EVT_DESTRUCTION;
                if (echelle) r.push_back(grx_gere_action_modif_palette(e));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // What is still queued goes to the handler without the type filter, so the result can hold
        // more than attendus values, including some for other record types.
        for (auto& e : drain()) r.push_back(grx_gere_action_modif_palette(e));
        return r;
    }
    void centre(Widget w, int dx, int* rx, int* ry)
    {
        Dimension l = 0, h = 0;
        XtVaGetValues(w, XtNwidth, &l, XtNheight, &h, nullptr);
        Window e;
        // The fake pointer events take root window coordinates, hence the translation from the
        // widget's own. The widget must be realized, since XtWindow has to name a real window.
        XTranslateCoordinates(x11_disp, XtWindow(w), DefaultRootWindow(x11_disp), l / 2 + dx, h / 2, rx, ry, &e);
    }
    // A real drag of the red scale's slider by dx pixels, from wherever its slider is.
    void tire_rouge(int dx)
    {
        Widget sb = XtNameToWidget(grx_recup_objet_bout(Rouge), "Scrollbar");
        ASSERT_NE(sb, nullptr);
        Dimension l = 0, h = 0;
        XtVaGetValues(sb, XtNwidth, &l, XtNheight, &h, nullptr);
        int v = valeur(Rouge);
        // The press has to land on the slider, not on the trough beside it, so its place is worked
        // out from the value with 8 pixels left at each end. In a scroll bar 271 pixels wide,
        // value 200 is at 8 + 255 * 200 / 255 = 208.
        int x = 8 + (static_cast<int>(l) - 16) * v / 255;
        Window e;
        int rx, ry;
        XTranslateCoordinates(x11_disp, XtWindow(sb), DefaultRootWindow(x11_disp), x, h / 2, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
        zvtest::fake_button(peer_, 1, true);
        drain();
        // The pointer moves in four equal steps so that Motif sees a drag and not a single jump:
        // dx = -60 goes through -15, -30, -45 and -60. The records these drains return are
        // dropped, so gere judges only those that arrive after the last one.
        for (int i = 1; i <= 4; ++i) {
            zvtest::fake_motion(peer_, rx + dx * i / 4, ry);
            drain();
        }
        zvtest::fake_button(peer_, 1, false);
    }
    void ferme_par_le_gestionnaire() { close_request(No_fen_mod_coul); }
    static constexpr int COULEUR = 9;
    int principale_ = 0;
    GRX_TITRE_PALETTE titres_[8];
};

TEST_F(PaletteWindow, OpensWithTheActiveColourInAllSixScales)
{
    // Activation alone fills memo_rvb and hls_glob, before any window exists; opening then copies
    // the colour into the scales.
    grx_affecte_couleur_active(COULEUR);
    EXPECT_EQ(grx_recup_couleur_active(), COULEUR);
    EXPECT_EQ(std::vector<int>(memo_rvb, memo_rvb + 3), (std::vector<int>{200, 100, 50}));
    EXPECT_EQ(std::vector<int>(hls_glob, hls_glob + 3), (std::vector<int>{20, 78, 75}));
    EXPECT_EQ(grx_is_fenetre_modif_palette_ouverte(), 0);
    ouvre();
    EXPECT_EQ(grx_is_fenetre_modif_palette_ouverte(), 1);
    EXPECT_EQ(grx_recup_no_fenetre_modif_palette(), No_fen_mod_coul);
    EXPECT_EQ(echelles(), (std::vector<int>{200, 100, 50, 20, 78, 75}));
    // Ranges, orientation and titles as Motif holds them.
    struct Attendu { int nobou; int maxi; unsigned char orientation; const char* titre; };
    const Attendu a[] = {{Rouge, 255, XmHORIZONTAL, "Rouge"}, {Vert, 255, XmHORIZONTAL, "Vert"},
                         {Bleu, 255, XmHORIZONTAL, "Bleu"},   {Bou_h, 360, XmVERTICAL, "H"},
                         {Bou_l, 100, XmVERTICAL, "L"},       {Bou_s, 100, XmVERTICAL, "S"}};
    for (const Attendu& e : a) {
        // The starting values differ from the expected ones, so a resource that Motif does not
        // fill in is noticed.
        int mini = -1, maxi = -1;
        unsigned char o = 0;
        XmString t = nullptr;
        XtVaGetValues(grx_recup_objet_bout(e.nobou), XmNminimum, &mini, XmNmaximum, &maxi, XmNorientation, &o,
                      XmNtitleString, &t, nullptr);
        EXPECT_EQ(mini, 0);
        EXPECT_EQ(maxi, e.maxi);
        EXPECT_EQ(o, e.orientation);
        char* c = nullptr;
        // The text is looked up under the font tag tag1, so a title built with another tag fails
        // here. Both the extracted text and the XmString are copies owned by this loop, which
        // frees them below.
        ASSERT_TRUE(t && XmStringGetLtoR(t, const_cast<char*>("tag1"), &c));
        EXPECT_STREQ(c, e.titre);
        XtFree(c);
        XmStringFree(t);
    }
    int w = 0, h = 0;
    grx_recup_taille_fenetre(No_fen_mod_coul, &w, &h);
    // The size follows the font: with characters 8 wide and 16 high the window is 38 * 8 + 2 * 16
    // = 336 by 8 * 16 + 4 = 132.
    EXPECT_EQ(w, 38 * grx_recup_lar_carac_alpha() + 2 * grx_recup_hau_carac_alpha());
    EXPECT_EQ(h, 8 * grx_recup_hau_carac_alpha() + 4);
    // Showing it again only raises it and shows the colour again.
    int n = No_fen_mod_coul;
    // Moves the widget alone and leaves the colour as it was, so the 200 read back below can only
    // come from the second call refreshing the scales.
    grx_change_valeur_echelle(Rouge, 3);
    grx_affiche_fenetre_modif_palette_couleurs(-1, -1, titres_, 0);
    EXPECT_EQ(No_fen_mod_coul, n);
    EXPECT_EQ(valeur(Rouge), 200);
    if (getenv("ZV_SHOT")) system((std::string("import -window root ") + getenv("ZV_SHOT")).c_str());
}

// A real drag of the red scale writes the colour into the palette and moves the HLS scales.
TEST_F(PaletteWindow, DraggingAScaleChangesTheColourEverywhere)
{
    grx_affecte_couleur_active(COULEUR);
    ouvre();
    auto r = gere([&] { tire_rouge(-60); });
    int v = valeur(Rouge);
    // Stops here if the slider was missed: v would still be 200 and the comparisons below would
    // pass without any change having been made.
    ASSERT_LT(v, 200) << "the drag did not move the scale";
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(std::count(r.begin(), r.end(), 1), static_cast<long>(r.size()));
    EXPECT_EQ(std::vector<int>(rvb_glob, rvb_glob + 3), (std::vector<int>{v, 100, 50}));
    EXPECT_EQ(palette(COULEUR), (std::vector<int>{v, 100, 50}));
    int hls[3];
    int rvb[3] = {v, 100, 50};
    // The final value depends on pixel positions, so the expected H, L and S are computed from the
    // v that was read instead of being fixed numbers.
    RVB_to_HLS(rvb, hls);
    EXPECT_EQ(echelles(), (std::vector<int>{v, 100, 50, hls[0], hls[1], hls[2]}));
    EXPECT_EQ(std::vector<int>(memo_rvb, memo_rvb + 3), (std::vector<int>{200, 100, 50})) << "reset value kept";
}

// S to 0 under H 200 is refused; H to 0 then gives the grey of L. Reset restores everything.
TEST_F(PaletteWindow, GreyRuleAndReset)
{
    grx_affecte_couleur_active(COULEUR);
    ouvre();
    // The record of a scale the user moved to v.
    auto evenement = [](int nobou, int type, int v, bool bouge = true) {
        // A real user move has already shifted the slider when its record arrives, so the scale is
        // set first. Negative values and buttons without a widget skip this, and bouge = false
        // leaves the scale alone so that a snapshot taken earlier still matches.
        if (bouge && v >= 0 && grx_recup_objet_bout(nobou)) grx_change_valeur_echelle(nobou, v);
        _GRX_EVENEMENT e;
        grx_init_evenement(&e);
        e.exec_fonction.type_evenement = type;
        e.exec_fonction.nofen = No_fen_mod_coul;
        e.exec_fonction.nobou = nobou;
        e.exec_fonction.valeur = v;
        return e;
    };
    EXPECT_EQ(grx_gere_action_modif_palette(evenement(Bou_h, GRX_EVT_SCROLL, 200)), 1);
    std::vector<int> bleute = palette(COULEUR);
    // HLS_to_RVB refuses S 0 under hue 200. The handler still returns 1 and keeps the 0 in
    // hls_glob, but the colour stays as it was.
    EXPECT_EQ(grx_gere_action_modif_palette(evenement(Bou_s, GRX_EVT_FONCTION, 0)), 1);
    EXPECT_EQ(palette(COULEUR), bleute);
    EXPECT_EQ(std::vector<int>(rvb_glob, rvb_glob + 3), bleute);
    EXPECT_EQ(std::vector<int>(hls_glob, hls_glob + 3), (std::vector<int>{200, 78, 0}));
    // With hue 0 the stored S of 0 becomes acceptable, and L 78 gives the grey 78 * 255 / 100 =
    // 198.
    EXPECT_EQ(grx_gere_action_modif_palette(evenement(Bou_h, GRX_EVT_FONCTION, 0)), 1);
    EXPECT_EQ(palette(COULEUR), (std::vector<int>{198, 198, 198}));
    EXPECT_EQ(echelles(), (std::vector<int>{198, 198, 198, 0, 78, 0}));
    // Refused events change nothing.
    Etat avant = etat();
    // Three refusals: a negative value, a button number the window does not own, and a record that
    // belongs to another window.
    EXPECT_EQ(grx_gere_action_modif_palette(evenement(Rouge, GRX_EVT_SCROLL, -3)), 0);
    EXPECT_EQ(grx_gere_action_modif_palette(evenement(998, GRX_EVT_SCROLL, 10)), 0);
    _GRX_EVENEMENT autre = evenement(Rouge, GRX_EVT_SCROLL, 10, false);
    autre.exec_fonction.nofen = principale_;
    EXPECT_EQ(grx_gere_action_modif_palette(autre), 0);
    EXPECT_EQ(etat(), avant);
    // A real click on reset.
    int rx, ry;
    centre(grx_recup_objet_bout(Bou_reset), 0, &rx, &ry);
    auto r = gere([&] { zvtest::fake_click(peer_, rx, ry); });
    EXPECT_NE(std::find(r.begin(), r.end(), 1), r.end());
    EXPECT_EQ(palette(COULEUR), (std::vector<int>{200, 100, 50}));
    EXPECT_EQ(echelles(), (std::vector<int>{200, 100, 50, 20, 78, 75}));
    EXPECT_EQ(std::vector<int>(rvb_glob, rvb_glob + 3), (std::vector<int>{200, 100, 50}));
    EXPECT_EQ(std::vector<int>(hls_glob, hls_glob + 3), (std::vector<int>{20, 78, 75}));
    // A later HLS move starts from the restored values.
    EXPECT_EQ(grx_gere_action_modif_palette(evenement(Bou_l, GRX_EVT_FONCTION, 100)), 1);
    int attendu[3];
    // If reset left the old H 0 and S 0 in hls_glob, L 100 would give plain white instead of this
    // tint.
    int hls[3] = {20, 100, 75};
    HLS_to_RVB(hls, attendu);
    EXPECT_EQ(palette(COULEUR), std::vector<int>(attendu, attendu + 3));
}

// Without an active colour, a real drag is not the window's to use: nothing changes anywhere.
TEST_F(PaletteWindow, ScalesAreIgnoredWhileNoColourIsActive)
{
    ouvre();
    std::vector<std::vector<int>> couleurs;
    // The whole table is recorded, not just COULEUR, because a write with no active colour could
    // land on any index.
    for (int c = 0; c < 256; ++c) couleurs.push_back(palette(c));
    Etat avant = etat();
    auto r = gere([&] { tire_rouge(60); });
    for (int v : r) EXPECT_EQ(v, 0);
    Etat apres = etat();
    apres.echelles = avant.echelles;  // the slider itself moves under the pointer
    EXPECT_EQ(apres, avant);
    for (int c = 0; c < 256; ++c) EXPECT_EQ(palette(c), couleurs[c]) << c;
}

TEST_F(PaletteWindow, ClosedByTheWindowManagerFreesItsButtons)
{
    grx_affecte_couleur_active(COULEUR);
    ouvre();
    // The numbers are copied before the close, which sets the globals to -1; without the copy
    // there would be nothing left to look the widgets up with.
    std::vector<int> boutons = {Rouge, Vert, Bleu, Bou_h, Bou_l, Bou_s, Bou_reset};
    auto r = gere([&] { ferme_par_le_gestionnaire(); });
    EXPECT_NE(std::find(r.begin(), r.end(), 1), r.end());
    EXPECT_EQ(grx_is_fenetre_modif_palette_ouverte(), 0);
    for (int b : boutons) EXPECT_EQ(grx_recup_objet_bout(b), nullptr) << b;
    for (int b : {Rouge, Vert, Bleu, Bou_h, Bou_l, Bou_s}) EXPECT_EQ(b, -1);
    // The colour outlives the window; operations on the closed window do nothing.
    EXPECT_EQ(grx_recup_couleur_active(), COULEUR);
    EXPECT_EQ(grx_detruit_fenetre_modif_palette_couleurs(), 0);
    grx_cache_retrace_fenetre_modif_palette_couleurs(1);
    grx_affecte_palette_rvb(1, 2, 3);
}

// Modal: the call runs its own loop until the window is closed; a time-out clicks reset after a
// change, then closes the window.
TEST_F(PaletteWindow, ModalLoopUntilClosed)
{
    grx_affecte_couleur_active(COULEUR);
    // The modal loop may change which window is being digitised; the last check expects this one
    // to be in force again after the call.
    grx_affecte_fenetre_a_digitaliser(principale_);
    int c[3] = {10, 20, 30};
    grx_modif_rgb(COULEUR, c);  // changed behind the window's back: reset goes back to 200, 100, 50
    using Moi = std::remove_pointer_t<decltype(this)>;
    // Xt takes a plain function pointer, so the lambda cannot capture and the fixture travels as
    // client data. The cast goes to the test's own class because centre and peer_ are protected.
    auto reset = [](XtPointer p, XtIntervalId*) {
        auto* t = static_cast<Moi*>(p);
        int rx, ry;
        t->centre(grx_recup_objet_bout(Bou_reset), 0, &rx, &ry);
        zvtest::fake_click(t->peer_, rx, ry);
        XtAppAddTimeOut(contexte, 600, [](XtPointer q, XtIntervalId*) {
            static_cast<Moi*>(q)->ferme_par_le_gestionnaire();
        }, t);
    };
    // The timer must be set before the modal call, which does not return until the window is
    // closed. Reset is clicked after 800 ms and the close follows 600 ms later, both from inside
    // the loop.
    XtAppAddTimeOut(contexte, 800, reset, this);
    grx_affiche_fenetre_modif_palette_couleurs(-1, -1, titres_, 1);
    EXPECT_EQ(grx_is_fenetre_modif_palette_ouverte(), 0);
    EXPECT_EQ(palette(COULEUR), (std::vector<int>{200, 100, 50}));
    EXPECT_EQ(grx_recup_fenetre_a_digitaliser(), principale_);
}

TEST_F(PaletteWindow, APointGivenIsTheWindowsTop)
{
    ouvre(100, 700);
    int x = 0, y = 0;
    grx_recup_position_fenetre(No_fen_mod_coul, &x, &y);
    int h = 8 * grx_recup_hau_carac_alpha() + 4;
    EXPECT_EQ(x, 100);
    // x is kept, while the y read back is smaller than the given one by the title bar, two borders
    // and the height: with 20, 5 and 132 it would be 700 - 20 - 10 - 132 = 538.
    EXPECT_EQ(y, 700 - grx_get_tatitre() - 2 * grx_get_tabord_sans_resize() - h);
}

// ---- Selection panel.

class SelectionPanel : public Layer {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Layer::SetUp();
        if (HasFatalFailure()) return;
        principale_ = window(1, 0x10, 0, 300, 400, 300, "principale");
        grx_affecte_nofen_principale(principale_);
        grx_put_nbr_xpel_crt(1280);
        grx_put_nbr_ypel_crt(1024);
        grx_set_pos_appli_x(0);
        grx_set_pos_appli_y(0);
        const char* textes[7] = {"", "", "Nom", "Titre", "Choisir", "Voir", "Fermer"};
        for (int i = 0; i < 7; ++i) {
            snprintf(messages_[i], sizeof messages_[i], "%s", textes[i]);
            // Each item points into messages_, so the texts have to live as long as the items;
            // both are fixture members.
            items_[i] = ITEM_PANEL{uint8_t(i == 0 ? 70 : 10), 1, 0, 0, 0, 10, 1, messages_[i]};
        }
        // All nine panels share the one items_ array. A nofen of -1 marks a panel that is not
        // shown, which retire relies on.
        for (PANEL& p : panneaux_) {
            p.nb_items = 7;
            p.tab_items = items_;
            p.nofen = -1;
        }
        PANEL& p = panneaux_[8];
        snprintf(p.titre, sizeof p.titre, "%s", "Catalogue");
        p.tx = 520;
        p.ty = 360;
        ASSERT_EQ(grx_alloue_base_items_panels(9, panneaux_), 0);
        Tab_pan = panneaux_;
        Nb_pan = 9;
        // The old list is freed with the size given by its old count, so this has to come before
        // lnstate[7] becomes 3. The new block holds fixed slots of LONG_SSTATE bytes, one per
        // entry.
        freeC(lsstate[7], unsigned(lnstate[7]) * LONG_SSTATE);
        const char* entrees[3] = {"PIECE A", "PIECE B", "PIECE C"};
        lnstate[7] = 3;
        lsstate[7] = static_cast<char*>(mallocC(3 * LONG_SSTATE));
        for (int i = 0; i < 3; ++i) snprintf(lsstate[7] + i * LONG_SSTATE, LONG_SSTATE, "%s", entrees[i]);
        // Forgets any position and size that an earlier test stored; -1 stands for none.
        grx_affecte_position_taille_panel_selection(-1, -1, -1, -1);
    }
    void TearDown() override
    {
        // The panel is removed while the item base still exists, since retire works through it.
        // Tab_pan is cleared afterwards because it points into this fixture, which is about to go.
        retire();
        grx_desalloue_base_items_panels();
        Tab_pan = nullptr;
        Nb_pan = 0;
        Layer::TearDown();
    }
    int montre(int a = -1, int b = -1, int c = -1)
    {
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. Codes
        // left at -1 keep the panel's defaults.
        EXPECT_EQ(grx_affiche_panel_selection_g(a, b, c), 0);
        int n = panneaux_[8].nofen;
        _GRX_EVENEMENT e = wait_for([n](const _GRX_EVENEMENT& r) {
            return r.type_evenement == GRX_EVT_EXPOSE && r.affichage.nofen == n;
        });
        EXPECT_EQ(e.type_evenement, GRX_EVT_EXPOSE);
        drain();
        return n;
    }
    // As the panel layer removes it.
    void retire()
    {
        int n = panneaux_[8].nofen;
        // Makes a second call harmless, such as the one in TearDown after a test has already
        // removed the panel.
        if (n <= 0 || !grx_recup_objet_fen(n)) return;
        grx_supprime_item_liste(8, 7);
        grx_supprime_items(8);
        grx_detruit_fenetre(n);
        panneaux_[8].nofen = -1;
        drain();
    }
    std::vector<int> boutons(int item)
    {
        // n goes in as the room in out and comes back as the number of buttons written.
        int n = 16, out[16];
        recup_boutons_item(8, item, &n, out);
        return std::vector<int>(out, out + n);
    }
    PANEL panneaux_[9] = {};
    ITEM_PANEL items_[7];
    char messages_[7][40];
    int principale_ = 0;
};

TEST_F(SelectionPanel, TakesThePanelsSizeUntilOneIsStored)
{
    // The first showing stores the centred position but leaves the size at -1, so the second round
    // proves that the panel's own size is used again. The position is (1280 - 520) / 2 = 380 and
    // (1024 - 360) / 2 = 332.
    for (int tour = 0; tour < 2; ++tour) {
        int n = montre();
        EXPECT_EQ(panneaux_[8].type, 2);
        int w = 0, h = 0, x = 0, y = 0;
        grx_recup_taille_fenetre(n, &w, &h);
        EXPECT_EQ(w, 520) << tour;
        EXPECT_EQ(h, 360) << tour;
        int px, py, tx, ty;
        grx_recup_position_taille_panel_selection(&px, &py, &tx, &ty);
        EXPECT_EQ(px, (1280 - 520) / 2);
        EXPECT_EQ(py, (1024 - 360) / 2);
        EXPECT_EQ(tx, -1);
        grx_recup_position_fenetre(n, &x, &y);
        EXPECT_EQ(x, px);
        EXPECT_EQ(y, py);
        char titre[256] = {};
        grx_recup_titre_fenetre(n, titre);
        EXPECT_STREQ(titre, "Catalogue");
        if (tour == 0 && getenv("ZV_SHOT")) system((std::string("import -window root ") + getenv("ZV_SHOT")).c_str());
        retire();
    }
    grx_affecte_position_taille_panel_selection(100, 50, 400, 300);
    int n = montre();
    int w = 0, h = 0, x = 0, y = 0;
    grx_recup_taille_fenetre(n, &w, &h);
    grx_recup_position_fenetre(n, &x, &y);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({100, 50, 400, 300}));
}

TEST_F(SelectionPanel, ItemsCarryTheirButtonsAndCodes)
{
    montre();
    struct Attendu { int item; std::vector<int> codes; };
    const Attendu a[] = {{1, {52106}}, {2, {51537}}, {3, {51538}}, {4, {52107}}, {5, {52108}}, {6, {52109}}};
    for (const Attendu& e : a) {
        std::vector<int> codes;
        for (int b : boutons(e.item)) {
            STRUCTURE_BOUTON* s = nullptr;
            grx_recup_structure_bouton(b, &s);
            codes.push_back(s->no_fo);
        }
        EXPECT_EQ(codes, e.codes) << e.item;
    }
    // Index 7 comes just after the fixture's items 0 to 6; its list shows the three entries placed
    // in lsstate[7].
    Widget l = static_cast<Widget>(grx_recup_objet_item_liste(8, 7));
    ASSERT_NE(l, nullptr);
    int nb = 0;
    XtVaGetValues(l, XmNitemCount, &nb, nullptr);
    EXPECT_EQ(nb, 3);
    // A real click on the third command button sends its code.
    Widget fermer = grx_recup_objet_bout(boutons(6)[0]);
    Dimension w = 0, h = 0;
    XtVaGetValues(fermer, XtNwidth, &w, XtNheight, &h, nullptr);
    int rx, ry;
    Window e;
    XTranslateCoordinates(x11_disp, XtWindow(fermer), DefaultRootWindow(x11_disp), w / 2, h / 2, &rx, &ry, &e);
    zvtest::fake_click(peer_, rx, ry);
    _GRX_EVENEMENT r = wait_for([](const _GRX_EVENEMENT& v) { return v.type_evenement == GRX_EVT_FONCTION; });
    ASSERT_EQ(r.type_evenement, GRX_EVT_FONCTION);
    EXPECT_EQ(r.exec_fonction.no_fo, 52109);
}

TEST_F(SelectionPanel, GivenCodesReplaceTheDefaults)
{
    // The -1 in the middle leaves item 5 with its default, 52108, while its neighbours take the
    // given codes.
    montre(7001, -1, 7003);
    std::vector<int> codes;
    for (int item : {4, 5, 6}) {
        STRUCTURE_BOUTON* s = nullptr;
        grx_recup_structure_bouton(boutons(item)[0], &s);
        codes.push_back(s->no_fo);
    }
    EXPECT_EQ(codes, (std::vector<int>{7001, 52108, 7003}));
}

}  // namespace
