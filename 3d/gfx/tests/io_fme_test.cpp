// Main window, information band and recall list on a private X server with mwm: the widget tree
// read by xwininfo, the band's geometry from the server against the layout rules, fields read
// back from the widgets.
#include "io_fme_fixture.h"

#include "gr_fen.h"
#include "gx_int.h"
#include "io_dev.h"
#include "io_fmn.h"

#include <Xm/TextF.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using gxtest::MainWindow;

// Opens the main window on a private X server and checks its information band from the outside:
// geometry through a second X connection, the window tree through xwininfo, texts from the
// widgets. A test usually sets the global state arrays, calls ouvre(), drives the band's functions
// and then reads back what is on the screen. The helpers here find the band's window and turn it
// into an X identifier. Those arrays and Zone_info are shared with the band's own code, so
// settings that shape the opening must be in place before ouvre(), and button numbers must be
// taken from Zone_info again after the band is closed or rebuilt.
class Band : public MainWindow {
protected:
    // The band's window-layer number: the one window the band test accepts.
    int bandeau()
    {
        // Layer numbers are tried from 1 up to, but not including, grx_recup_max_objet(); -1 tells
        // that no window passed the test.
        for (int sys = 1; sys < grx_recup_max_objet(); sys++)
            if (test_fenetre_info(sys))
                return sys;
        return -1;
    }
    Window xfenetre_sys(int sys)
    {
        Widget w = grx_recup_objet_fen(sys);
        return w ? XtWindow(w) : 0;
    }
    int largeur_bandeau()
    {
        // The size is read over another connection, which sees only what the server has already
        // processed, hence the settle() before the question.
        settle();
        XWindowAttributes a{};
        XGetWindowAttributes(peer_, xfenetre_sys(bandeau()), &a);
        return a.width;
    }
    // Descendants of an X window as xwininfo lists them.
    std::string arbre(Window w)
    {
        settle();
        char id[32];
        snprintf(id, sizeof id, "0x%lx", w);
        auto r = zvtest::run_program({"xwininfo", "-display", server_->name(), "-tree", "-id", id});
        // A failed xwininfo is recorded with its error text, but the output is still returned, so
        // the caller's own searches run and fail as well.
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    static std::string hex(Window w)
    {
        char t[32];
        // The blank after the number closes the match: without it 0x40001 would also be found
        // inside 0x400012.
        snprintf(t, sizeof t, "0x%lx ", w);
        return t;
    }
};

TEST_F(Band, MainWindowBandAndMessageLineAreInTheWidgetTree)
{
    // These three values go into the title compared below, so they are set before the window is
    // opened.
    istate[IS_VERSION_MAJEURE] = 3;
    istate[IS_VERSION_MINEURE] = 2;
    istate[IS_FORMAT_DATE] = 1;
    ouvre();
    // Kept in a variable because the identifier is searched for again after the window has been
    // closed, when No_fen_mess no longer leads to it.
    Window principale = xwindow(No_fen_mess);
    ASSERT_NE(principale, 0u);
    EXPECT_EQ(grx_recup_nofen_principale(), get_nofen_systeme(No_fen_mess));
    EXPECT_EQ(test_fenetre_message(get_nofen_systeme(No_fen_mess)), 1);
    ASSERT_GT(bandeau(), 0);
    EXPECT_EQ(fenetre_liste_ouverte(), 1);

    // The whole tree below the root names the main window by its title.
    auto racine = zvtest::run_program({"xwininfo", "-display", server_->name(), "-root", "-tree"});
    char titre[256];
    recup_chaine_copyright(titre);
    EXPECT_STREQ(titre, "ZORVAN  3 . 2    04-02-97    Copyright (c) the ZORVAN developers");
    // xwininfo prints window names between quotes; including both of them demands the whole title
    // and not just a part of it.
    EXPECT_NE(racine.out.find(std::string("\"") + titre + "\""), std::string::npos) << racine.out;

    std::string sous_principale = arbre(principale);
    Window bande = xfenetre_sys(bandeau());
    EXPECT_NE(sous_principale.find(hex(bande)), std::string::npos) << "band under the main window";
    std::string sous_bande = arbre(bande);
    for (GRX_BOUTON* b : {&Zone_info.Bou_mess, &Zone_info.Bou_fonction, &Zone_info.Bou_saisie, &Zone_info.Bou_aff_x,
                          &Zone_info.Bou_aff_y, &Zone_info.Bou_grille, &Zone_info.Bou_saisie_alt}) {
        ASSERT_GE(b->nobou, 0);
        EXPECT_NE(sous_bande.find(hex(xbouton(b->nobou))), std::string::npos) << b->nobou;
    }
    EXPECT_TRUE(visible(Zone_info.Bou_mess.nobou));
    EXPECT_TRUE(visible(Zone_info.Bou_saisie.nobou));
    EXPECT_FALSE(visible(Zone_info.Bou_grille.nobou)) << "the state row shows at double height only";
    EXPECT_TRUE(visible(No_bou_logo) || No_bou_logo >= 0);

    // The message line is the band's message field.
    dispm(447, 0);
    EXPECT_EQ(texte(Zone_info.Bou_mess.nobou), "Function or command: ");

    // ZV_CAPTURE_MAIN=file.png keeps pictures of the screen, at single and double height.
    if (const char* png = getenv("ZV_CAPTURE_MAIN")) {
        settle();
        zvtest::run_program({"import", "-display", server_->name(), "-window", "root", std::string(png) + ".simple.png"});
        agrandit_fenetre_liste();
        maj_champs_bandeau();
        // Arrays rather than literals, because change_affichage_xyz shortens its arguments in
        // place.
        char x[] = "123.5", y[] = "-40.25", z[] = "";
        change_affichage_xyz(x, y, z);
        settle();
        zvtest::run_program({"import", "-display", server_->name(), "-window", "root", png});
    }

    // Closed: no main window, nothing of the band left, the X window gone.
    ferme_fenetre_message();
    settle();
    EXPECT_EQ(No_fen_mess, FEN_NON_OUVERTE);
    EXPECT_EQ(grx_recup_nofen_principale(), -1);
    EXPECT_EQ(Zone_info.Bou_mess.nobou, -1);
    auto apres = zvtest::run_program({"xwininfo", "-display", server_->name(), "-root", "-tree"});
    EXPECT_EQ(apres.out.find(hex(principale)), std::string::npos);
    int px = 0, py = 0, pl = 0, ph = 0;
    // With the window closed the position and size come back as -1, replacing the zeros set above.
    recup_position_taille_fenetre_message(&px, &py, &pl, &ph);
    EXPECT_EQ(px, -1);
    EXPECT_EQ(ph, -1);
    dispm(447, 0);  // with no band this writes nothing
}

// Where each field lies, from the server, against the layout computed from the band's width.
TEST_F(Band, FieldsFollowTheBandWidth)
{
    // The widest area may leave the entry field more than its minimum; at 640 and 560 it is
    // expected at exactly 10 characters, so both branches of the layout are covered.
    for (int aire : {1200, 640, 560}) {
        SCOPED_TRACE(aire);
        // Both rows must be on the screen, since the state row is checked further down in the same
        // pass.
        bstate[BS_DOUBLE_HAUTEUR_MESSAGES] = 1;  // double height: both rows shown
        ouvre(aire, 700);
        int W = largeur_bandeau();
        int cw = grx_recup_lar_carac_alpha(), ch = grx_recup_hau_carac_alpha();
        ASSERT_GT(cw, 0);

        // Message row. The coordinate fields hold their 8 characters and the frame's margins;
        // the message field a whole message and its blank while the entry keeps 10 characters.
        int wf = 21 * cw, wm = 80 * cw, wxy = 9 * cw;
        // The entry takes what the other fields leave. The 7 * cw are the gaps: one before each of
        // the six items and one at the right end. With cw = 8, ch = 16 and W = 1200 this gives
        // 1200 - 16 - 168 - 640 - 144 - 56 = 176, above the minimum of 80.
        int ws = W - ch - wf - wm - 2 * wxy - 7 * cw;
        if (ws < 10 * cw) {
            ws = 10 * cw;
            // The message field gives way first, down to 35 characters. With cw = 8, ch = 16 and W
            // = 640, 176 would remain, so the floor of 280 applies.
            wm = std::max(W - ch - wf - ws - 2 * wxy - 7 * cw, 35 * cw);
            // The function field takes the rest: 640 - 16 - 280 - 80 - 144 - 56 = 64 in the same
            // example. When the 35-character floor is not reached, this gives back the original 21
            // characters.
            wf = W - ch - wm - ws - 2 * wxy - 7 * cw;
        }
        struct Attendu {
            GRX_BOUTON* b;
            int x, l;
            bool encadre;
        };
        // Starts past the left gap, the arrow, which is ch wide, and the gap after it.
        int x = cw + ch + cw;
        std::vector<Attendu> rang = {{&Zone_info.Bou_fleche_bas, cw, ch, false}};
        rang.push_back({&Zone_info.Bou_fonction, x, wf, true});
        x += wf + cw;
        rang.push_back({&Zone_info.Bou_mess, x, wm, true});
        x += wm + cw;
        rang.push_back({&Zone_info.Bou_saisie, x, ws, false});
        x += ws + cw;
        rang.push_back({&Zone_info.Bou_aff_x, x, wxy, true});
        x += wxy + cw;
        rang.push_back({&Zone_info.Bou_aff_y, x, wxy, true});
        for (const Attendu& a : rang) {
            auto g = geometrie(a.b->nobou);
            // A frame takes 2 pixels on each side, so the X window of a framed field starts 2
            // further in and is 4 narrower: a coordinate field of 72 pixels shows 68.
            int bord = a.encadre ? 2 : 0;
            EXPECT_EQ(g.x, a.x + bord) << a.b->nobou;
            EXPECT_EQ(g.y, ch + 4 + bord) << a.b->nobou;
            EXPECT_EQ(g.l, a.l - 2 * bord) << a.b->nobou;
        }
        if (aire == 1200) {
            EXPECT_GE(ws, 10 * cw);
        } else {
            EXPECT_EQ(geometrie(Zone_info.Bou_saisie.nobou).l, 10 * cw) << "entry kept at 10 characters";
        }

        // State row.
        int lab = 7 * cw, lab_alt = 10 * cw;
        // What is left after five labels, four entries of 5 characters, the altitude entry of 18,
        // two switches of 2 and seven fixed gaps. With cw = 8 and W = 1200: 1200 - 640 - 56 = 504.
        int spare = W - (4 * lab + lab_alt + 4 * 5 * cw + 18 * cw + 4 * cw) - 7 * cw;
        // A negative remainder shrinks all five labels to 3 characters, altitude included. With cw
        // = 8 and W = 560 it goes from -136 to 560 - 456 - 56 = 48.
        if (spare < 0) {
            lab = lab_alt = 3 * cw;
            spare = W - (5 * lab + 4 * 5 * cw + 18 * cw + 4 * cw) - 7 * cw;
        }
        // One share follows each of the five entries. The division drops the remainder: 504 gives
        // 100, and 4 pixels stay unused at the right.
        int esp = spare / 5;
        // Labels and entries alternate and the loop below relies on that order: even indices are
        // labels, odd ones entries, 8 and 9 the altitude pair, 10 and 11 the switches.
        GRX_BOUTON* etats[12] = {&Zone_info.Bou_fen,   &Zone_info.Bou_saisie_fen,    &Zone_info.Bou_plan,
                                 &Zone_info.Bou_saisie_plan, &Zone_info.Bou_couche, &Zone_info.Bou_saisie_couche,
                                 &Zone_info.Bou_force, &Zone_info.Bou_saisie_force, &Zone_info.Bou_alt,
                                 &Zone_info.Bou_saisie_alt, &Zone_info.Bou_grille,   &Zone_info.Bou_polaire};
        x = cw;
        for (int i = 0; i < 12; i++) {
            int l = i < 10 ? (i % 2 == 0 ? (i == 8 ? lab_alt : lab) : (i == 9 ? 18 * cw : 5 * cw)) : 2 * cw;
            auto g = geometrie(etats[i]->nobou);
            EXPECT_EQ(g.x, x) << i;
            EXPECT_EQ(g.y, 2) << i;
            EXPECT_EQ(g.l, l) << i;
            EXPECT_TRUE(visible(etats[i]->nobou)) << i;
            // A label is followed by one character, an entry by its share of the spare width, and
            // the two switches touch each other.
            x += l + (i >= 10 ? 0 : i % 2 == 0 ? cw : esp);
        }
        if (aire == 560) {
            EXPECT_EQ(geometrie(Zone_info.Bou_fen.nobou).l, 3 * cw) << "labels shrink on a narrow band";
        }
        // Closed on each pass so that the next width is laid out by a fresh opening.
        ferme_fenetre_message();
    }
}

// Every prompt and error text the program ships, up to the 79 characters of a message, is shown
// whole in the message field of the modeller's main window on a 1280-pixel screen: read back
// from the widget, and no wider than the field by the font's own measure of it.
TEST_F(Band, WholeMessagesFitTheMessageField)
{
    ouvre(1240, 900);
    const int n = Zone_info.Bou_mess.nobou;
    Widget w = grx_recup_objet_bout(n);
    ASSERT_TRUE(w);
    XmFontList fontes = nullptr;
    Dimension marge = 0, gauche = 0, droite = 0, ombre = 0, surlignage = 0;
    XtVaGetValues(w, XmNfontList, &fontes, XmNmarginWidth, &marge, XmNmarginLeft, &gauche, XmNmarginRight, &droite,
                  XmNshadowThickness, &ombre, XmNhighlightThickness, &surlignage, nullptr);
    ASSERT_TRUE(fontes);
    // The room left for text: margin, shadow and highlight count on both sides, the left and right
    // margins once each. The band's own frame is already outside this window's width.
    const int place = geometrie(n).l - 2 * (marge + ombre + surlignage) - gauche - droite;
    // Measures with the field's own font list, so the result is in the same pixels as place. The
    // string is created for the measure and has to be freed here.
    auto largeur = [&](const std::string& t) {
        XmString x = XmStringCreateLocalized(const_cast<char*>(t.c_str()));
        const int l = XmStringWidth(fontes, x);
        XmStringFree(x);
        return l;
    };
    std::vector<std::string> textes;
    for (const char* fichier : {"MSG_MESS.DAT", "MSG_ERRE.DAT"}) {
        std::ifstream f(zvtest::source_dir() / "data" / "msg" / fichier);
        for (std::string l; std::getline(f, l);) {
            if (l.empty() || l[0] != '|') continue;
            // The text lies between the third bar and the last one: in "|0|1164|Plot sent to the
            // plotter|" a is the bar after 1164. A line with a single bar makes the inner search
            // fail, its result plus 1 wraps to 0, and a and b both become 0, which the next test
            // rejects.
            const size_t a = l.find('|', l.find('|', 1) + 1), b = l.rfind('|');
            if (a == std::string::npos || b <= a) continue;
            const std::string t = l.substr(a + 1, b - a - 1);
            if (!t.empty() && t.size() <= 79) textes.push_back(t);
        }
    }
    // Protects what follows: with fewer than five texts resize(5) would pad the list with empty
    // strings, which fit any field.
    ASSERT_GT(textes.size(), 100u);
    // Widest first, in pixels and not in characters. If the five widest fit, the shorter ones do
    // too, and only those need to be displayed.
    std::sort(textes.begin(), textes.end(),
              [&](const std::string& x, const std::string& y) { return largeur(x) > largeur(y); });
    textes.resize(5);
    // The longest message allowed, made of a wide letter, is added as a limit case whatever texts
    // the files hold.
    textes.push_back(std::string(79, 'W'));
    for (const std::string& t : textes) {
        SCOPED_TRACE(t);
        // The text is shown with a blank after it and read back with that blank, while the width
        // is checked without it.
        change_message((t + " ").c_str());
        EXPECT_EQ(texte(n), t + " ");
        EXPECT_LE(largeur(t), place) << "cut on the screen";
    }
    dispm(1035, 0);
    EXPECT_EQ(texte(n), "Pick the edge of the wall where the opening goes ");
    EXPECT_LE(largeur("Pick the edge of the wall where the opening goes"), place);
}

// Labels from the panel message file, with the marked altitude; fields refreshed only on change.
TEST_F(Band, LabelsAndFieldsFollowTheState)
{
    // Set before the opening, because the label is expected to carry its "* " mark as soon as the
    // band exists.
    bstate[BS_ALTITUDE] = 1;
    istate[IS_FENETRE_ACTIVE] = 2;
    istate[IS_PLAN_ACTIF] = 14;
    istate[IS_COUCHE] = 255;
    istate[IS_MATERIAU] = 3;
    rstate[RS_ALTITUDE] = 12.5;
    istate[IS_UNITES_NOMBRES] = 1;  // metric
    istate[IS_DECIMALES_NOMBRES] = 3;
    ouvre();
    struct Cas {
        GRX_BOUTON* b;
        const char* texte;
        int code;
    } labels[] = {{&Zone_info.Bou_fen, "Window", 30019},     {&Zone_info.Bou_plan, "Plane", 38},
                  {&Zone_info.Bou_couche, "Layer", 30013},   {&Zone_info.Bou_force, "Force", 30017},
                  {&Zone_info.Bou_alt, "* Altitude", 39},    {&Zone_info.Bou_grille, "-", 56012},
                  {&Zone_info.Bou_polaire, "C", 56017},     {&Zone_info.Bou_saisie_fen, "", 53159},
                  {&Zone_info.Bou_saisie_alt, "", 54002},    {&Zone_info.Bou_saisie, "", -10},
                  {&Zone_info.Bou_fleche_haut, "", 56010},   {&Zone_info.Bou_fleche_bas, "", 56011}};
    for (const Cas& c : labels) {
        EXPECT_EQ(texte(c.b->nobou), c.texte) << c.code;
        STRUCTURE_BOUTON* s = nullptr;
        grx_recup_structure_bouton(c.b->nobou, &s);
        ASSERT_NE(s, nullptr);
        // The function code in the button's structure matters beyond this check: allumefctm lights
        // a state label by that code, 30013 being the layer's.
        EXPECT_EQ(s->no_fo, c.code);
    }
    // Passing 0 takes the mark off the label without reopening the band.
    valide_texte_altitude(0);
    EXPECT_EQ(texte(Zone_info.Bou_alt.nobou), "Altitude");

    maj_champs_bandeau();
    // 12.5 written with the three decimals set above; the separator comes from the calculator's
    // configuration loaded by the fixture.
    const char* longueur = "12.500";
    struct Champ {
        GRX_BOUTON* b;
        std::string texte;
    } champs[] = {{&Zone_info.Bou_saisie_fen, "2"},
                  {&Zone_info.Bou_saisie_plan, "14"},
                  {&Zone_info.Bou_saisie_couche, "255"},
                  {&Zone_info.Bou_saisie_force, "3"},
                  {&Zone_info.Bou_saisie_alt, longueur}};
    for (const Champ& c : champs)
        EXPECT_EQ(texte(c.b->nobou), c.texte);

    // Unchanged state: nothing is written, so text put there behind the band's back stays.
    for (const Champ& c : champs)
        grx_affecte_champ_texte(c.b->nobou, const_cast<char*>("zz"));
    maj_champs_bandeau();
    for (const Champ& c : champs)
        EXPECT_EQ(texte(c.b->nobou), "zz");
    istate[IS_COUCHE] = 7;
    // The altitude has not changed, so only this call gets it written again. The layer is
    // rewritten because 255 became 7, and the window field keeps "zz" because neither applies to
    // it.
    force_reaffiche_altitude();
    maj_champs_bandeau();
    EXPECT_EQ(texte(Zone_info.Bou_saisie_couche.nobou), "7");
    EXPECT_EQ(texte(Zone_info.Bou_saisie_alt.nobou), longueur);
    EXPECT_EQ(texte(Zone_info.Bou_saisie_fen.nobou), "zz");
    bstate[BS_POLAIRE] = 1;
    maj_champs_bandeau();
    EXPECT_EQ(texte(Zone_info.Bou_polaire.nobou), "P");

    // Coordinates: cut to 8 characters in the caller's texts; nothing while bstate[BS_AFFICHAGE_COORDONNEES] is clear.
    char x[] = "1234567890", y[] = "-0.5", z[] = "99";
    change_affichage_xyz(x, y, z);
    EXPECT_STREQ(x, "12345678");
    EXPECT_EQ(texte(Zone_info.Bou_aff_x.nobou), "12345678");
    EXPECT_EQ(texte(Zone_info.Bou_aff_y.nobou), "-0.5");
    bstate[BS_AFFICHAGE_COORDONNEES] = 0;
    // Nine characters, one over the limit: finding them intact shows that the function leaves the
    // caller's text alone while the display is off.
    char x2[] = "777777777";
    change_affichage_xyz(x2, y, z);
    EXPECT_STREQ(x2, "777777777");
    EXPECT_EQ(texte(Zone_info.Bou_aff_x.nobou), "12345678");
}

// The grid cycles through its three states, the flags follow, a rebuilt band shows the state.
TEST_F(Band, GridAndPolarSwitches)
{
    ouvre();
    // Each step sets at most one of the two flags: first, second, none, and round again. Five
    // steps make one full cycle and two more, which leaves the grid on "2" for the rebuild below.
    struct Pas {
        int b1, b19;
        const char* label;
    } pas[] = {{1, 0, "1"}, {0, 1, "2"}, {0, 0, "-"}, {1, 0, "1"}, {0, 1, "2"}};
    for (int i = 0; i < 5; i++) {
        change_etat_grille();
        EXPECT_EQ(bstate[BS_GRILLE], pas[i].b1) << i;
        EXPECT_EQ(bstate[BS_GRILLE_RETICULAIRE], pas[i].b19) << i;
        EXPECT_EQ(texte(Zone_info.Bou_grille.nobou), pas[i].label) << i;
    }
    retrace_fenetre_liste();
    // The rebuilt label has to come from the flags, as a new band with both clear would show "-".
    EXPECT_EQ(texte(Zone_info.Bou_grille.nobou), "2");

    // The switch goes by sign and does not simply invert: zero and negative values become 1,
    // positive ones become 0, so -3 gives 1 and 5 gives 0.
    struct Polaire {
        int avant, apres;
        const char* label;
    } polaires[] = {{0, 1, "P"}, {1, 0, "C"}, {-3, 1, "P"}, {5, 0, "C"}};
    for (const Polaire& p : polaires) {
        bstate[BS_POLAIRE] = p.avant;
        change_etat_polaire();
        EXPECT_EQ(bstate[BS_POLAIRE], p.apres) << p.avant;
        EXPECT_EQ(texte(Zone_info.Bou_polaire.nobou), p.label) << p.avant;
    }

    // A closed band changes nothing.
    cache_fenetre_liste();
    EXPECT_EQ(fenetre_liste_ouverte(), 0);
    int b1 = bstate[BS_GRILLE], b14 = bstate[BS_POLAIRE];
    change_etat_grille();
    change_etat_polaire();
    EXPECT_EQ(bstate[BS_GRILLE], b1);
    EXPECT_EQ(bstate[BS_POLAIRE], b14);
    // Starting from 1 shows that the values are really written. A closed band reports zeros,
    // unlike the closed main window, which reports -1.
    int x = 1, y = 1, l = 1, h = 1;
    recup_position_taille_fenetre_liste(&x, &y, &l, &h);
    EXPECT_EQ(x + y + l + h, 0);
    traite_fenetre_liste();
    EXPECT_EQ(fenetre_liste_ouverte(), 1);
    EXPECT_GE(Zone_info.Bou_grille.nobou, 0);
}

// Entry fields, the lit state buttons, the recall list newest first.
TEST_F(Band, EntryFieldsRecallAndLighting)
{
    ouvre();
    GRX_BOUTON* saisies[6] = {&Zone_info.Bou_saisie,        &Zone_info.Bou_saisie_fen,
                              &Zone_info.Bou_saisie_plan,   &Zone_info.Bou_saisie_couche,
                              &Zone_info.Bou_saisie_force,  &Zone_info.Bou_saisie_alt};
    for (GRX_BOUTON* b : saisies)
        EXPECT_EQ(is_bouton_saisie(b->nobou), 1);
    EXPECT_EQ(is_bouton_saisie(Zone_info.Bou_mess.nobou), 0);
    EXPECT_EQ(is_bouton_saisie(-1), 0);
    int memo = Zone_info.Bou_saisie_force.nobou;
    // Imitates a band with one field missing; the number is put back from memo before the entry
    // fields are used again.
    Zone_info.Bou_saisie_force.nobou = -1;
    for (GRX_BOUTON* b : saisies)
        EXPECT_EQ(is_bouton_saisie(b->nobou), 0) << "one field missing: none counts";
    Zone_info.Bou_saisie_force.nobou = memo;

    // This call replaces the whole entry, ajoute_texte_saisie adds at its end, and
    // init_saisie_fen_message empties it.
    force_texte_saisie("12;5");
    char t[256];
    recup_saisie_fen_message(t);
    EXPECT_STREQ(t, "12;5");
    ajoute_texte_saisie("+1");
    recup_saisie_fen_message(t);
    EXPECT_STREQ(t, "12;5+1");
    init_saisie_fen_message();
    recup_saisie_fen_message(t);
    EXPECT_STREQ(t, "");

    EXPECT_EQ(recup_nombre_elements_liste(), 0);
    for (const char* e : {"first", "", "second", "third"})
        ajoute_chaine_liste(e);
    ASSERT_EQ(recup_nombre_elements_liste(), 3) << "an empty text is not kept";
    const char* ordre[3] = {"third", "second", "first"};
    for (int i = 0; i < 3; i++) {
        // Elements are counted from 1, newest first: 1 gives "third" and 3 gives "first". A number
        // past the end returns 0.
        EXPECT_EQ(recup_chaine_liste(i + 1, t), 1);
        EXPECT_STREQ(t, ordre[i]);
    }
    EXPECT_EQ(recup_chaine_liste(4, t), 0);

    // Lit while its function runs: the band's state labels carry function codes.
    allumefctm(30013, istate[IS_COULEUR_FONCTION]);
    EXPECT_TRUE(grx_bouton_est_il_enfonce(Zone_info.Bou_couche.nobou));
    EXPECT_FALSE(grx_bouton_est_il_enfonce(Zone_info.Bou_fen.nobou));
    allumefctm(30013, COULEUR_ETEINT);
    EXPECT_FALSE(grx_bouton_est_il_enfonce(Zone_info.Bou_couche.nobou));

    // Without the band: no field, no list.
    ferme_fenetre_liste();
    EXPECT_EQ(recup_nombre_elements_liste(), 0);
    EXPECT_EQ(recup_chaine_liste(1, t), 0);
    // Old text in the buffer shows that reading without a band returns an empty string rather than
    // leaving the caller's content.
    strcpy(t, "left");
    recup_saisie_fen_message(t);
    EXPECT_STREQ(t, "");
    // Nothing is compared after these two calls: the check is that they return normally with no
    // band to write to.
    force_texte_saisie("x");
    allumefctm_liste(30013, istate[IS_COULEUR_FONCTION]);
}

// Double height: the band's height doubles; graphic windows reaching under it give way, others
// stay; single height gives the height back.
TEST_F(Band, DoubleHeightMovesTheWindowsUnderTheBand)
{
    ouvre(1200, 900);
    int x0 = 0, y0 = 0;
    // Window positions below are counted from this top edge: a window from y0 + 2 starts within
    // the band's height, one from y0 + 400 lies well below it.
    recup_position_fenetre_message(&x0, &y0);
    int bx = 0, by = 0, bl = 0, h1 = 0;
    recup_position_taille_fenetre_liste(&bx, &by, &bl, &h1);
    ASSERT_GT(h1, 0);
    // One window low enough to reach under the band, one well above it.
    int bas = open_fenetre(100, 500, y0 + 2, y0 + 300);
    int haut = open_fenetre(600, 1000, y0 + 400, y0 + 700);
    ASSERT_GT(bas, 0);
    ASSERT_GT(haut, 0);
    // The test enters its windows by hand in the count and in ordfen, which is filled from index
    // 1. The count goes back to 0 at the end so that these entries are not used afterwards.
    istate[IS_NB_FENETRES] = 2;
    ordfen[1] = bas;
    ordfen[2] = haut;
    settle();
    auto taille = [&](int n) {
        int l = 0, h = 0;
        grx_recup_taille_fenetre(get_nofen_systeme(n), &l, &h);
        return h;
    };
    // Heights before the change; only the lower limit of the effect is tested, that the first
    // window shrinks and the second keeps its height exactly.
    int hb = taille(bas), hh = taille(haut);
    agrandit_fenetre_liste();
    settle();
    int h2 = 0;
    recup_position_taille_fenetre_liste(&bx, &by, &bl, &h2);
    EXPECT_GT(h2, h1);
    EXPECT_EQ(bstate[BS_DOUBLE_HAUTEUR_MESSAGES], 1);
    EXPECT_EQ(recup_double_hauteur(), 1);
    EXPECT_TRUE(visible(Zone_info.Bou_grille.nobou));
    EXPECT_LT(taille(bas), hb);
    EXPECT_EQ(taille(haut), hh);
    reduit_fenetre_liste();
    settle();
    int h3 = 0;
    recup_position_taille_fenetre_liste(&bx, &by, &bl, &h3);
    EXPECT_LT(h3, h2);
    // One pixel is allowed for rounding when the doubled height is halved.
    EXPECT_LE(std::abs(h3 - h1), 1) << "the layer gives half the double height back";
    EXPECT_EQ(bstate[BS_DOUBLE_HAUTEUR_MESSAGES], 0);
    EXPECT_FALSE(visible(Zone_info.Bou_grille.nobou));
    EXPECT_EQ(taille(haut), hh);

    // The settings applied at once: the band shown or closed, its height.
    bstate[BS_DOUBLE_HAUTEUR_MESSAGES] = 1;
    EXPECT_EQ(reaffecte_attributs_fenetre_liste(), 1);
    EXPECT_TRUE(visible(Zone_info.Bou_grille.nobou));
    // The first call had something to apply and returned 1. The settings now agree with the
    // screen, so the same call returns 0.
    EXPECT_EQ(reaffecte_attributs_fenetre_liste(), 0);
    bstate[BS_FENETRE_LISTE_OUVERTE] = 0;
    EXPECT_EQ(reaffecte_attributs_fenetre_liste(), 1);
    EXPECT_EQ(fenetre_liste_ouverte(), 0);
    EXPECT_EQ(Zone_info.Bou_mess.nobou, -1);
    istate[IS_NB_FENETRES] = 0;
}

// Titles of the graphic windows, read back from the window manager's name of each shell.
TEST_F(Band, GraphicWindowTitles)
{
    ouvre();
    int a = open_fenetre(100, 400, 300, 500);
    int b = open_fenetre(500, 800, 300, 500);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    istate[IS_NB_FENETRES] = 2;
    ordfen[1] = a;
    ordfen[2] = b;
    // Both tables are indexed by window number. Base 0 appears in the title as "piece" and base 7
    // as "other".
    bd[a] = 0;
    nv[a] = 0;
    bd[b] = 7;
    nv[b] = 0;
    // One call with 0 names both windows, as the two titles checked below show.
    affecte_nom_fenetre(0);
    auto titre = [&](int n) {
        char t[256] = "";
        grx_recup_titre_fenetre(get_nofen_systeme(n), t);
        return std::string(t);
    };
    EXPECT_EQ(titre(a), "Base:piece    File:(no file)    Window #" + std::to_string(a) + "    ");
    EXPECT_EQ(titre(b), "Base:other    File:(no file)    Window #" + std::to_string(b) + "    ");
    istate[IS_NB_FENETRES] = 0;
}

// Full screen: the application area becomes the screen less the window manager's frame.
TEST_F(Band, FullScreenMainWindow)
{
    // Must be set before ouvre(), whose 600 by 400 area is then replaced by the full-screen one.
    bstate[BS_MESSAGE_PLEIN_ECRAN] = 1;
    ouvre(600, 400);
    int x = 0, y = 0, l = 0, h = 0;
    // The expected rectangle is asked from the layer rather than written as numbers, since it
    // depends on the screen and on the window manager's frame.
    grx_recup_taille_position_fenetre_message_plein_ecran(&x, &y, &l, &h);
    EXPECT_EQ(grx_get_pos_appli_x(), x);
    EXPECT_EQ(grx_get_pos_appli_y(), y);
    EXPECT_EQ(grx_get_nbr_xpel_crt(), l);
    EXPECT_EQ(grx_get_nbr_ypel_crt(), h);
    // The search distance follows the width of the application area, so it has to be worked out
    // again from the new width.
    EXPECT_DOUBLE_EQ(rap_search, l * rstate[RS_RAPPORT_RECHERCHE]);
    int lm = 0, hm = 0;
    recup_taille_fenetre_message(&lm, &hm);
    EXPECT_EQ(lm, l);
    EXPECT_EQ(hm, h);
    EXPECT_EQ(largeur_bandeau(), l);
    // bstate is global and outlives the test object, so the setting is cleared here.
    bstate[BS_MESSAGE_PLEIN_ECRAN] = 0;
}

}  // namespace
