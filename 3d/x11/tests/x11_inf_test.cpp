// Information strip: sizes from the character height, framed fields, the one- and two-row forms
// and the coordinate fields shown and hidden, read back from the widgets and the server.
#include "x11_test.h"

namespace {

using x11test::Layer;

class InfoStrip : public Layer {
protected:
    void SetUp() override
    {
        Layer::SetUp();
        if (HasFatalFailure()) return;
        GRX_FENETRE f;
        grx_init_fenetre(&f);
        f.type = 1;
        f.attrib = 0x10;
        f.x = 0;
        f.y = 100;
        f.droite = 1200;
        ASSERT_EQ(grx_cree_fenetre_info(&f), 0);
        // Copied only now, because creation fills in the window number and the height that the
        // tests use.
        fen_ = f;
        haut_ = f.haut;
        grx_affiche_fenetre(f.nofen);
        // The window has to exist on the server before the buttons are put into it.
        grx_attend_creation_fenetre(f.nofen);
        int h = grx_recup_hau_carac_alpha();
        auto b = [&](GRX_BOUTON& d, int type, int x, int y, int l, const char* titre) {
            grx_init_bouton(&d);
            d.fen_mere = f.nofen;
            d.type = type;
            d.x = x;
            d.y = y;
            d.largeur = l;
            d.hauteur = h;
            snprintf(d.titre, sizeof d.titre, "%s", titre);
        };
        // The type decides how a field is built: those of type 16 get a frame as a button of their
        // own, while type 32 stays bare. This matters for the button numbers, which the tests use
        // to find frames and separators.
        b(z_.Bou_fleche_haut, 8, 2, 2, h, "haut");
        b(z_.Bou_fonction, 16, 100, 2, 200, "Function");
        b(z_.Bou_mess, 16, 310, 2, 300, "Message");
        b(z_.Bou_saisie, 32, 620, 2, 200, "");
        b(z_.Bou_aff_x, 16, 830, 2, 150, "x");
        b(z_.Bou_aff_y, 16, 990, 2, 150, "y");
        GRX_BOUTON* seconde[13] = {&z_.Bou_fleche_bas, &z_.Bou_plan, &z_.Bou_saisie_plan, &z_.Bou_fen,
                                   &z_.Bou_saisie_fen, &z_.Bou_couche, &z_.Bou_saisie_couche, &z_.Bou_alt,
                                   &z_.Bou_saisie_alt, &z_.Bou_force, &z_.Bou_saisie_force, &z_.Bou_grille,
                                   &z_.Bou_polaire};
        for (int i = 0; i < 13; ++i) {
            // The order of the list sets the types: the arrow first, entry fields at the even
            // places 2 to 10, plain buttons elsewhere, including the last place, 12.
            int type = i == 0 ? 8 : (i % 2 == 0 && i < 11) ? 32 : 1;
            // The second row starts at h + 6, below the separator, and ends at 2h + 6, the height
            // of the strip.
            b(*seconde[i], type, 2 + 80 * i, h + 6, 70, "s");
            seconde_[i] = seconde[i];
        }
        // Fills in the button numbers and also moves and shrinks the framed fields inside z_, so
        // positions read from it later are the adjusted ones.
        grx_cree_boutons_fenetre_info(&z_, &rang_);
        XSync(x11_disp, False);
    }
    struct Geo { int x, y, l, h; };
    static Geo geometrie(int n)
    {
        Widget w = grx_recup_objet_bout(n);
        // Xt writes through these pointers in the size of each resource, so the variables must
        // have exactly these types and not int.
        Position x = 0, y = 0;
        Dimension l = 0, h = 0;
        XtVaGetValues(w, XtNx, &x, XtNy, &y, XtNwidth, &l, XtNheight, &h, nullptr);
        return Geo{x, y, l, h};
    }
    static bool visible(int n)
    {
        XSync(x11_disp, False);
        XWindowAttributes a;
        XGetWindowAttributes(x11_disp, XtWindow(grx_recup_objet_bout(n)), &a);
        // A button that is mapped inside an unmapped parent counts as visible, since its own state
        // is what is tested.
        return a.map_state != IsUnmapped;
    }
    // The button created just before `n` whose geometry is the described one: its frame.
    static int cadre_de(int n) { return n - 1; }
    GRX_FENETRE fen_{};
    GRX_ZONE_INFO z_{};
    GRX_BOUTON* seconde_[13] = {};
    int haut_ = 0, rang_ = 0;
};

TEST_F(InfoStrip, SizesFollowTheCharacterHeight)
{
    int h = grx_recup_hau_carac_alpha();
    // With a character height of 14, the strip is 34 high, the second row is offset by 18, and the
    // separator takes rows 16 and 17.
    EXPECT_EQ(haut_, 2 * h + 6);
    EXPECT_EQ(rang_, h + 4);
    int l = 0, hf = 0;
    grx_recup_taille_fenetre_fille(fen_.nofen, &l, &hf);
    EXPECT_EQ(hf, 2 * h + 6);
    // The separator of the one-row form lies below the first row; the first button made is it.
    Geo s = geometrie(z_.Bou_fleche_haut.nobou - 1);
    EXPECT_EQ(s.y, h + 2);
    EXPECT_EQ(s.h, 2);
}

TEST_F(InfoStrip, FramedFieldsSitInsideASunkenFrame)
{
    struct Cas { GRX_BOUTON* champ; int x; };
    for (Cas c : {Cas{&z_.Bou_fonction, 100}, Cas{&z_.Bou_mess, 310}, Cas{&z_.Bou_aff_x, 830}, Cas{&z_.Bou_aff_y, 990}}) {
        int h = grx_recup_hau_carac_alpha();
        // The frame keeps the position and height that were asked for. The field moves in by 2 on
        // each side, so y goes from 2 to 4 and the height drops by 4.
        EXPECT_EQ(c.champ->x, c.x + 2);
        EXPECT_EQ(c.champ->y, 4);
        Geo g = geometrie(c.champ->nobou);
        EXPECT_EQ(g.x, c.x + 2);
        EXPECT_EQ(g.y, 4);
        EXPECT_EQ(g.l, c.champ->largeur);
        EXPECT_EQ(g.h, h - 4);
        Geo f = geometrie(cadre_de(c.champ->nobou));
        EXPECT_EQ(f.x, c.x);
        EXPECT_EQ(f.y, 2);
        EXPECT_EQ(f.h, h);
        EXPECT_TRUE(grx_bouton_est_il_enfonce(cadre_de(c.champ->nobou))) << c.x;
    }
    EXPECT_EQ(geometrie(z_.Bou_saisie.nobou).x, 620);  // no frame
}

TEST_F(InfoStrip, EnlargingAndReducingShowTheSecondRow)
{
    // Separators have no field in z_ and are found by creation order: one comes just before the
    // first arrow, the other just after the y field.
    int sep0 = z_.Bou_fleche_haut.nobou - 1;
    int sep1 = z_.Bou_aff_y.nobou + 1;
    // The arrow and separator of the one-row form go away when the second row appears and return
    // when it is hidden. The message field belongs to both forms.
    auto etat = [&](bool agrandi) {
        EXPECT_EQ(visible(z_.Bou_fleche_haut.nobou), !agrandi);
        for (GRX_BOUTON* b : seconde_) EXPECT_EQ(visible(b->nobou), agrandi) << b->nobou;
        EXPECT_EQ(visible(sep0), !agrandi);
        EXPECT_EQ(visible(sep1), agrandi);
        EXPECT_TRUE(visible(z_.Bou_mess.nobou));
    };
    etat(false);
    int h = 0;
    grx_agrandit_fenetre_info(fen_, z_, &h);
    etat(true);
    EXPECT_EQ(h, haut_);
    grx_reduit_fenetre_info(fen_, z_, &h);
    etat(false);
    // Half of 2h + 6, that is h + 3.
    EXPECT_EQ(h, haut_ / 2);
    // The coordinate fields and their frames go and come back; the message field stays.
    Geo avant = geometrie(z_.Bou_mess.nobou);
    grx_affiche_cache_xy(0, z_);
    for (int n : {z_.Bou_aff_x.nobou, z_.Bou_aff_y.nobou, cadre_de(z_.Bou_aff_x.nobou), cadre_de(z_.Bou_aff_y.nobou)})
        EXPECT_FALSE(visible(n)) << n;
    Geo apres = geometrie(z_.Bou_mess.nobou);
    EXPECT_EQ(avant.x, apres.x);
    EXPECT_EQ(avant.l, apres.l);
    // Enlarging must not bring back coordinate fields that were hidden on purpose.
    grx_agrandit_fenetre_info(fen_, z_, &h);
    EXPECT_FALSE(visible(z_.Bou_aff_x.nobou));
    grx_affiche_cache_xy(1, z_);
    for (int n : {z_.Bou_aff_x.nobou, z_.Bou_aff_y.nobou, cadre_de(z_.Bou_aff_x.nobou), cadre_de(z_.Bou_aff_y.nobou)})
        EXPECT_TRUE(visible(n)) << n;
}

TEST_F(InfoStrip, FullScreenMessageWindowLeavesTheBordersAndTitle)
{
    // Border and title sizes are settings of the layer as a whole, so they are saved here and
    // restored at the end.
    int memo_bord = grx_get_tabord(), memo_titre = grx_get_tatitre();
    grx_set_tabord(4);
    grx_set_tatitre(20);
    int x = 0, y = 0, l = 0, h = 0;
    grx_recup_taille_position_fenetre_message_plein_ecran(&x, &y, &l, &h);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(l, grx_recup_lar_ecran() - 8);
    // Two borders of 4 and a title of 20 make 28; with a height of 996 the screen is 1024 high.
    EXPECT_EQ(h, grx_recup_hau_ecran() - 28);
    EXPECT_EQ(grx_recup_lar_ecran(), 1280);
    EXPECT_EQ(l, 1272);
    EXPECT_EQ(h, 996);
    grx_set_tabord(memo_bord);
    grx_set_tatitre(memo_titre);
}

}  // namespace
