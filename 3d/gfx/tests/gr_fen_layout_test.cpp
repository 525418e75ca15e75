// Working windows tiled over the main window on a real server with its window manager, the work
// window and the special window with the whole window table compared before and after, the
// dependence masks, and the decorations with the toggle-box column of every window.
#include "gx_test.h"

#include "../gx_int.h"
#include "gr_ent.h"
#include "io_fme.h"
#include "io_pan.h"
#include "ba_msg.h"
#include "io_fic.h"
#include "zvx11.h"

#include <Xm/Xm.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using gxtest::Graphics;

// The fixture opens a main window under a window manager, and each test then tiles its own windows
// with tuile(). The code under test works on global tables (istate, bstate, ordfen), so SetUp
// writes the entries that these tests start from, and TearDown closes what was opened before the
// base class ends its part.
class Layout : public Graphics {
protected:
    bool window_manager() const override { return true; }

    void SetUp() override
    {
        Graphics::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the rest would run on a set-up that failed.
        if (HasFatalFailure())
            return;
        istate[IS_LARGEUR_ICONE] = 28;
        istate[IS_HAUTEUR_ICONE] = 24;
        istate[IS_NB_FENETRES] = 0;
        for (int i : {371, 372, 374, 375, 22})
            bstate[i] = 1;
        // The window order of the state's start-up.
        for (int k = -DECALAGE_FEN; k <= FEN_TRAVAIL; k++)
            ordfen[k] = k;
        fmsg_init();
        // The boxes of a window take their labels from these messages, so they are loaded before a
        // test tiles its windows.
        messages(data_ + "/msg");
        principale_ = open_main_window();
        ASSERT_NE(principale_, FEN_NON_OUVERTE);
        init_boutons_fenetres();
        settle();
    }

    void TearDown() override
    {
        // Graphic windows go first, then the messages and the main window number, and the base
        // class last, the reverse of the order in SetUp.
        close_toutes_fen_graph();
        f_mess_menu_close();
        grx_affecte_nofen_principale(-1);
        Graphics::TearDown();
    }

    // Closes the open menu messages before opening those of dir, so a test can change the labels
    // midway. A failed open is recorded as a fatal failure, but it ends only this helper: the
    // caller carries on.
    void messages(const std::string& dir)
    {
        f_mess_menu_close();
        char t[256];
        ASSERT_EQ(f_mess_menu_open(dir.c_str(), t), 0);
    }

    // Tiles n windows as the start-up does and keeps them in display order.
    int tuile(int n)
    {
        int numeros[NB_FEN_UTIL] = {};
        // The count is passed by address and comes back as the number of windows made: asked for
        // 0, 17 or -3, it returns 1. Everything below must use the returned n.
        cree_desfenetres_pleines(&n, numeros);
        istate[IS_NB_FENETRES] = n;
        // Display positions start at 1 while numeros starts at 0, hence the shift: numeros[0] goes
        // to ordfen[1].
        for (int i = 0; i < n; i++)
            ordfen[i + 1] = numeros[i];
        numeros_.assign(numeros, numeros + n);
        settle();
        return n;
    }

    std::string data_ = (zvtest::source_dir() / "data").string();
    int principale_ = FEN_NON_OUVERTE;
    std::vector<int> numeros_;
};

// Everything the work and special windows may touch.
struct Etat {
    // One flat list: the open flags by window number, then the display order, then five single
    // values. Two snapshots compare index by index, so the order of filling must stay fixed.
    std::vector<int> v;
    bool operator==(const Etat&) const = default;
};

Etat etat()
{
    Etat e;
    for (int n = -DECALAGE_FEN; n <= FEN_TRAVAIL; n++)
        e.v.push_back(get_fenflag(n));
    for (int k = -DECALAGE_FEN; k <= FEN_TRAVAIL; k++)
        e.v.push_back(ordfen[k]);
    // Nof has to stay last: the tests overwrite v.back() when the current window is allowed to
    // differ.
    e.v.insert(e.v.end(), {bstate[BS_SUSPENDU_FENETRE_TRAVAIL], istate[IS_NB_FENETRES], test_fenetre_speciale(FEN_TRAVAIL), fenetre_speciale_existe(), Nof});
    return e;
}


// Computes each tile's rectangle from the table and compares it with what the window layer
// reports, for counts inside the table, at its ends and outside it.
TEST_F(Layout, TilesFollowTheGridOverTheFreeArea)
{
    // Windows per row, from the top, as the layout's table gives them; other counts are one.
    const std::vector<std::vector<int>> grille = {
        {1},          {1},          {1, 1},       {2, 1},       {2, 2},       {2, 2, 1},
        {2, 2, 2},    {2, 2, 3},    {2, 3, 3},    {3, 3, 3},    {2, 2, 3, 3}, {2, 3, 3, 3},
        {3, 3, 3, 3}, {3, 3, 3, 4}, {3, 3, 4, 4}, {3, 4, 4, 4}, {4, 4, 4, 4}};
    // The free area is the message window's rectangle less the menu bar's height. Y grows upward
    // here: bas is the lower edge and haut, the top of the first row, is bas + H.
    int mx = 0, my = 0, mw = 0, mh = 0;
    recup_position_fenetre_message(&mx, &my);
    recup_taille_fenetre_message(&mw, &mh);
    const int gauche = mx, bas = my, W = mw, H = mh - grx_recup_tamenubar(), haut = bas + H;
    const int b = grx_get_tabord(), t = grx_get_tatitre();
    for (int n : {0, 1, 2, 3, 5, 7, 10, 13, 16, 17, -3}) {
        SCOPED_TRACE(n);
        // Counts outside 1 to 16 fall back on entry 0, a single window. So 17, though it has an
        // entry in the table, is expected to give one window as well.
        const auto& rangs = grille[n >= 1 && n <= 16 ? n : 0];
        int attendu = 0;
        for (int c : rangs)
            attendu += c;
        ASSERT_EQ(tuile(n), attendu);
        int k = 0;
        for (size_t i = 0; i < rangs.size(); i++) {
            // Integer division, so a remainder stays unused at the right and at the bottom: a
            // width of 1000 in three columns gives 333 each and leaves one pixel.
            int rh = H / int(rangs.size()), cw = W / rangs[i];
            for (int j = 0; j < rangs[i]; j++, k++) {
                int w = numeros_[k];
                // Window numbers are handed out row by row from the top left, without gaps.
                EXPECT_EQ(w, k + 1);
                // The border is taken off on both sides. With W = 1000, two columns and a border
                // of 5, the second window runs from 505 to 995, 490 wide.
                int x1 = gauche + j * cw + b, x2 = gauche + (j + 1) * cw - b;
                // The title bar is taken off at the top only, so the height loses two borders and
                // one title.
                int y1 = haut - int(i + 1) * rh + b, y2 = haut - int(i) * rh - (b + t);
                // Where the window layer put the window on the server.
                int sys = get_nofen_systeme(w), px = 0, py = 0, pw = 0, ph = 0;
                grx_recup_position_fenetre(sys, &px, &py);
                grx_recup_taille_fenetre(sys, &pw, &ph);
                // The position may be one pixel off, but the size must match exactly.
                EXPECT_NEAR(px, x1, 1) << w;
                EXPECT_NEAR(py, y1, 1) << w;
                EXPECT_EQ(pw, x2 - x1) << w;
                EXPECT_EQ(ph, y2 - y1) << w;
                double rx = 0, ry = 0, rw = 0, rhh = 0;
                get_rapports_fenetre(w, &rx, &ry, &rw, &rhh);
                // The ratios are checked against the measured position and size, not the computed
                // ones; otherwise the pixel allowed above would break the 1e-12 tolerance.
                EXPECT_NEAR(rx, double(px - gauche) / W, 1e-12);
                EXPECT_NEAR(ry, double(py - bas) / H, 1e-12);
                EXPECT_NEAR(rw, double(pw) / W, 1e-12);
                EXPECT_NEAR(rhh, double(ph) / H, 1e-12);
            }
        }
        if (n == 5)
            screenshot("tiles_5");
        EXPECT_EQ(get_fenflag(FEN_TRAVAIL), 0);
    }
    // The same table read directly: five windows give three rows of 2, 2 and 1, and par counts
    // rows from 0, so par[2] is the last one.
    int lignes = 0, par[4] = {};
    repartition_fenetre(5, &lignes, par);
    EXPECT_EQ(lignes, 3);
    EXPECT_EQ(par[2], 1);
}

TEST_F(Layout, WorkWindowSavesAndRestoresTheTable)
{
    tuile(3);
    istate[IS_COTE_FENETRE_AUXILIAIRE] = 0;
    // Taken after tiling and before the request, this is the state that kill_fenetretravail must
    // bring back.
    Etat avant = etat();
    // The mode is an offset around 100. With 102 the only flags left set are those of window -2
    // and of the work window; the three tiles are no longer listed.
    ASSERT_EQ(fenetretravail(102), 0);
    for (int n = -DECALAGE_FEN; n <= FEN_TRAVAIL; n++)
        EXPECT_EQ(get_fenflag(n), n == -2 || n == FEN_TRAVAIL ? 1 : 0) << n;
    // While the work window is up this entry holds the work window's number, not the count of open
    // windows, so the saved count of 3 must come back later.
    EXPECT_EQ(istate[IS_NB_FENETRES], FEN_TRAVAIL);
    EXPECT_EQ(ordfen[FEN_TRAVAIL], FEN_TRAVAIL);
    EXPECT_EQ(bstate[BS_SUSPENDU_FENETRE_TRAVAIL], 0);
    EXPECT_EQ(Nof, FEN_TRAVAIL);
    // Cleared: every pixel of window 17 is its background.
    auto px = grab(FEN_TRAVAIL);
    ASSERT_FALSE(px.empty());
    for (unsigned long p : px)
        ASSERT_EQ(p, px[0]);
    // Busy: a second request changes nothing.
    Etat pendant = etat();
    // A second work window is refused with -20009 and a special window with -1, and neither may
    // touch the table, which still holds the state to restore.
    EXPECT_EQ(fenetretravail(101), -20009);
    EXPECT_TRUE(etat() == pendant);
    EXPECT_EQ(open_fenetre_speciale(10, 300, 100, 300, 5), -1);
    EXPECT_TRUE(etat() == pendant);
    kill_fenetretravail(-1);
    Etat apres = etat();
    apres.v.back() = avant.v.back();  // the current window is the caller's business
    // Compared entry by entry rather than as a whole, so that a failure prints the index that
    // differs.
    for (size_t i = 0; i < avant.v.size(); i++)
        EXPECT_EQ(apres.v[i], avant.v[i]) << i;
    EXPECT_EQ(get_fenflag(FEN_TRAVAIL), 0);
}

TEST_F(Layout, WorkWindowRefusesWindowsThatDoNotExist)
{
    tuile(2);
    // Offsets from 100 with no matching window when two are tiled: 5 is just a window not open, 40
    // and -30 are further out, and the last two lie far beyond the tables. Each must be refused
    // before anything is written.
    for (int mode : {100 + 40, 100 - 30, 100 + 5, 100 + 18, 100 - 8, 1000000, -1000000}) {
        Etat avant = etat();
        EXPECT_EQ(fenetretravail(mode), -20009) << mode;
        EXPECT_TRUE(etat() == avant) << mode;
    }
}

TEST_F(Layout, SpecialWindowLeavesTheTableAsItWas)
{
    tuile(2);
    // The mark passed at opening is what fenetre_speciale_existe() returns. With mark 0 its answer
    // is the same open or closed, so only test_fenetre_speciale() tells the two apart.
    for (int marque : {42, 0}) {
        Etat avant = etat();
        ASSERT_EQ(open_fenetre_speciale(100, 500, 100, 400, marque), FEN_TRAVAIL);
        EXPECT_EQ(get_fenflag(FEN_TRAVAIL), 0) << "not listed as an open graphic window";
        EXPECT_EQ(test_fenetre_speciale(FEN_TRAVAIL), 1);
        EXPECT_EQ(test_fenetre_speciale(1), 0);
        EXPECT_EQ(fenetre_speciale_existe(), marque);
        EXPECT_EQ(redess_fen_graph(FEN_TRAVAIL), 1) << "the layout's redraw leaves it alone";
        close_fenetre_speciale();
        EXPECT_EQ(test_fenetre_speciale(FEN_TRAVAIL), 0);
        EXPECT_EQ(fenetre_speciale_existe(), 0);
        Etat apres = etat();
        // The current window is left out of the comparison; every other entry must be back as it
        // was.
        apres.v.back() = avant.v.back();
        EXPECT_TRUE(apres == avant);
    }
}

// Works on plain integers, so it needs no fixture and no window. Window w owns bit w - 1: window 1
// gives 1 and window 16 gives 32768.
TEST(DependenceMasks, BitsOfWindowsOneToSixteen)
{
    struct Cas {
        int w, apres_dep;
    } cas[] = {{1, 1}, {2, 2}, {16, 32768}, {0, 0}, {17, 0}, {-3, 0}, {99, 0}};
    for (const auto& c : cas) {
        int m = 0;
        // The return value is 1 even for a number outside 1 to 16; that such a number is ignored
        // shows only in the unchanged mask.
        EXPECT_EQ(depfen(&m, c.w), 1);
        EXPECT_EQ(m, c.apres_dep) << c.w;
        EXPECT_EQ(test_depfen(m, c.w), c.apres_dep ? 1 : 0);
        EXPECT_EQ(indepfen(&m, c.w), 1);
        EXPECT_EQ(m, 0);
    }
    // Random masks against a set of window numbers kept here.
    std::mt19937 g(27);
    // The generator has a fixed seed, so a failing sequence comes back on the next run.
    for (int essai = 0; essai < 500; essai++) {
        int m = 0;
        std::vector<bool> dans(17, false);
        for (int k = 0; k < 20; k++) {
            // Gives -2 to 17, so numbers just outside both ends are mixed in with the valid ones.
            int w = int(g() % 20) - 2;
            if (g() % 2) {
                depfen(&m, w);
                if (w >= 1 && w <= 16)
                    dans[w] = true;
            } else {
                indepfen(&m, w);
                if (w >= 1 && w <= 16)
                    dans[w] = false;
            }
        }
        // The range test comes before dans[w], which has only the indices 0 to 16.
        for (int w = -2; w <= 18; w++)
            ASSERT_EQ(test_depfen(m, w), w >= 1 && w <= 16 && dans[w] ? 1 : 0) << w;
        // With every bit of the mask set, window 17 must still read as not dependent.
        EXPECT_EQ(test_depfen(-1, 17), 0);
    }
}

TEST_F(Layout, DependenceOfTheWorkingWindowsIsCleared)
{
    tuile(3);
    // Filled with a value other than 0, so that a cleared entry can be told from one left alone.
    // Only windows 1 to 3 may be cleared; entry 0 and those past 3 keep the 7.
    for (int w = 0; w < NB_FENETRES_STATE; w++)
        indfen[w] = 7;
    EXPECT_EQ(dependance_fenetre(), 0);
    for (int w = 0; w < NB_FENETRES_STATE; w++)
        EXPECT_EQ(indfen[w], w >= 1 && w <= 3 ? 0 : 7) << w;
}

// The pressed state and the place of each box of window n; -1 for a box that does not exist.
struct Boite {
    // When nobou is -1 the position and height stay -1 too and the text is empty.
    int nobou, x, y, h;
    std::string texte;
};

// Returns one entry for each slot of Bou_gi[n], missing boxes included, so that v[b] and
// Bou_gi[n][b] speak of the same box.
std::vector<Boite> boites(int n)
{
    std::vector<Boite> v;
    for (int b = 0; b < NB_BOUTONS_GI; b++) {
        Boite d{Bou_gi[n][b], -1, -1, -1, ""};
        if (d.nobou >= 0) {
            int w = 0;
            grx_recup_position_bouton(d.nobou, &d.x, &d.y);
            grx_recup_taille_bouton(d.nobou, &w, &d.h);
            XmString x = nullptr;
            // Motif hands out a copy of the label and a newly allocated text, so both are freed
            // here. The text is found only under the tag "tag1"; with another tag it stays empty.
            XtVaGetValues(grx_recup_objet_bout(d.nobou), XmNlabelString, &x, nullptr);
            char* t = nullptr;
            if (x && XmStringGetLtoR(x, const_cast<char*>("tag1"), &t) && t) {
                d.texte = t;
                XtFree(t);
            }
            if (x)
                XmStringFree(x);
        }
        v.push_back(d);
    }
    return v;
}

TEST_F(Layout, ToggleBoxesShowTheWindowsSwitches)
{
    // Set before tiling, so that the boxes are made from these values. The two windows differ,
    // which shows a column that reads the other window's switches.
    gl[1] = 1;
    gi[1] = 0;
    di[1] = 1;
    cl[1] = 0;
    gl[2] = gi[2] = di[2] = cl[2] = 0;
    ASSERT_EQ(tuile(2), 2);
    const int h = grx_recup_taille_icone_y();
    const char* textes[5] = {"G", "E", "D", "M", "P"};
    for (int n : {1, 2}) {
        auto v = boites(n);
        for (int b = 0; b < 6; b++) {
            ASSERT_GE(v[b].nobou, 0) << n << " " << b;
            EXPECT_EQ(v[b].x, 0);
            EXPECT_EQ(v[b].y, b * h);
            // Box 5 carries no label to check. It starts below the five others and is 2000 high:
            // with h = 24 the tops are 0, 24, 48, 72, 96 and 120.
            EXPECT_EQ(v[b].h, b == 5 ? 2000 : h);
            if (b < 5) {
                EXPECT_EQ(v[b].texte, textes[b]);
            }
            EXPECT_EQ(test_bouton_gi(v[b].nobou), 1);
        }
        EXPECT_EQ(grx_bouton_est_il_enfonce(v[0].nobou), n == 1);
        EXPECT_EQ(grx_bouton_est_il_enfonce(v[1].nobou), false);
        EXPECT_EQ(grx_bouton_est_il_enfonce(v[2].nobou), n == 1);
        EXPECT_EQ(grx_bouton_est_il_enfonce(v[3].nobou), false);
        EXPECT_TRUE(grx_is_fenetre_avec_bgi(get_nofen_systeme(n)));
    }
    screenshot("tiles_boxes");
    // A missing box is stored as -1 in Bou_gi, so -1 must not be taken for a box.
    EXPECT_EQ(test_bouton_gi(-1), 0);
    EXPECT_EQ(test_bouton_gi(999), 0);
    // Codes 4 to 7 light the boxes of the current window, other codes change nothing.
    select_fenetre(2);
    istate[IS_COULEUR_FONCTION] = 13;
    // Reads the pressed state of all slots of both windows, so a change in the wrong window is
    // caught too.
    auto etats = [&] {
        std::vector<int> e;
        for (int n : {1, 2})
            for (const Boite& b : boites(n))
                e.push_back(grx_bouton_est_il_enfonce(b.nobou));
        return e;
    };
    auto avant = etats();
    // 3 and 8 are the neighbours of the valid range 4 to 7, the other two lie far outside it.
    for (int code : {3, 8, -1, 50002})
        affcasegfx(code, 13, nullptr);
    EXPECT_EQ(etats(), avant);
    // The box is the code less 4, so 5 lights box 1, in window 2 alone because it is the current
    // one. The same code with COULEUR_ETEINT puts it out.
    affcasegfx(5, 13, nullptr);
    EXPECT_TRUE(grx_bouton_est_il_enfonce(Bou_gi[2][1]));
    EXPECT_FALSE(grx_bouton_est_il_enfonce(Bou_gi[1][1]));
    affcasegfx(5, COULEUR_ETEINT, nullptr);
    EXPECT_FALSE(grx_bouton_est_il_enfonce(Bou_gi[2][1]));
    // The switches changed behind the boxes' back are shown again.
    gi[2] = 1;
    remet_a_jour_boutons_fenetre(2);
    EXPECT_TRUE(grx_bouton_est_il_enfonce(Bou_gi[2][1]));
    // Hidden: no longer a box of a shown column; removed and shown again: a new column.
    cache_boutons_fenetre(1);
    EXPECT_EQ(test_bouton_gi(Bou_gi[1][0]), 0);
    EXPECT_FALSE(grx_is_fenetre_avec_bgi(get_nofen_systeme(1)));
    reaffiche_boutons_fenetre(1);
    EXPECT_EQ(test_bouton_gi(Bou_gi[1][0]), 1);
    // Hiding keeps the numbers in Bou_gi, which is why Bou_gi[1][0] could be tested above.
    // Removing sets them to -1, so showing the column again has to make new boxes.
    supprime_boutons_fenetre(1);
    for (int b = 0; b < 6; b++)
        EXPECT_EQ(Bou_gi[1][b], -1);
    reaffiche_boutons_fenetre(1);
    auto v = boites(1);
    for (int b = 0; b < 6; b++)
        EXPECT_GE(v[b].nobou, 0);
}

TEST_F(Layout, AnEmptyFirstMessageLeavesItsBoxOut)
{
    zvtest::TempDir dir;
    // Message 266, the first box's label, is a single blank; the four others have text.
    dir.write("MSG_MENU.DAT", "|0|266| |\n|0|267|Ent|\n|0|268|Dim|\n|0|269|Mach|\n|0|519|Plane|\n");
    messages(dir.path().string());
    ASSERT_EQ(tuile(1), 1);
    auto v = boites(1);
    EXPECT_EQ(v[0].nobou, -1);
    ASSERT_GE(v[1].nobou, 0);
    // The boxes below move up by one place: box 1 starts at 0, and box 5 at four box heights
    // instead of five.
    EXPECT_EQ(v[1].y, 0);
    EXPECT_EQ(v[1].texte, "Ent");
    EXPECT_EQ(v[5].y, 4 * grx_recup_taille_icone_y());
}

// The room a label needs in its box: its text in the box's font, with the box's margins,
// shadows and highlight on both sides, as Motif reports them.
int place_du_texte(int nobou, const std::string& texte)
{
    Widget w = grx_recup_objet_bout(nobou);
    XmFontList fontes = nullptr;
    Dimension marge = 0, gauche = 0, droite = 0, ombre = 0, surlignage = 0;
    XtVaGetValues(w, XmNfontList, &fontes, XmNmarginWidth, &marge, XmNmarginLeft, &gauche, XmNmarginRight, &droite,
                  XmNshadowThickness, &ombre, XmNhighlightThickness, &surlignage, nullptr);
    XmString x = XmStringCreateLocalized(const_cast<char*>(texte.c_str()));
    // Without a font list the width is set to about a million, so the comparisons fail instead of
    // passing on a width of 0.
    const int l = fontes ? XmStringWidth(fontes, x) : 1 << 20;
    XmStringFree(x);
    // Margin, shadow and highlight count on both sides, the left and right margins once each. A
    // text 30 wide with 2, 2 and 1, and no side margins, needs 30 + 2 * 5 = 40.
    return l + 2 * (marge + ombre + surlignage) + gauche + droite;
}

// Every label of the column is shown whole: the column is as wide as its widest label needs,
// a scroll bar at least, and the drawing area starts beyond it, also once the column was
// hidden and shown again.
TEST_F(Layout, EveryLabelOfTheColumnIsShownWhole)
{
    struct Cas {
        const char* nom;
        const char* fichier;  // empty: the shipped messages
        std::vector<std::string> textes;
    };
    const std::vector<Cas> cas = {
        {"shipped", "", {"G", "E", "D", "M", "P"}},
        {"a word each", "|0|266|Geo|\n|0|267|Ent|\n|0|268|Dim|\n|0|269|Mach|\n|0|519|Plane|\n",
         {"Geo", "Ent", "Dim", "Mach", "Plane"}},
        {"a long one", "|0|266|Geometry|\n|0|267|Ent|\n|0|268|Dim|\n|0|269|Machining elements|\n|0|519|Pl|\n",
         {"Geometry", "Ent", "Dim", "Machining elements", "Pl"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Made anew for each case and kept until its end, so the message file is there while the
        // case's windows are in use.
        zvtest::TempDir dir;
        if (c.fichier[0]) {
            dir.write("MSG_MENU.DAT", c.fichier);
            messages(dir.path().string());
        } else {
            messages(data_ + "/msg");
        }
        ASSERT_EQ(tuile(2), 2);
        // The scroll bar's width is the lower limit, and each label can only raise it. Measured on
        // window 1, the result must hold for window 2 as well.
        int besoin = grx_recup_largeur_scrollbar();
        for (int b = 0; b < 5; b++)
            besoin = std::max(besoin, place_du_texte(Bou_gi[1][b], c.textes[size_t(b)]));
        EXPECT_EQ(largeur_colonne_boites(), besoin);
        // The shipped labels fit a column a scroll bar wide.
        if (c.fichier[0] == 0) {
            EXPECT_EQ(besoin, grx_recup_largeur_scrollbar());
        }
        for (int n : {1, 2}) {
            // The first round checks the column as created, the second the column after it was
            // hidden and shown again. The boxes are read afresh in each round, since their numbers
            // may have changed.
            for (int k = 0; k < 2; k++) {
                auto v = boites(n);
                for (int b = 0; b < 6; b++) {
                    ASSERT_GE(v[b].nobou, 0);
                    int w = 0, h = 0;
                    grx_recup_taille_bouton(v[b].nobou, &w, &h);
                    EXPECT_EQ(w, besoin) << n << " " << b;
                    if (b < 5) {
                        EXPECT_EQ(v[b].texte, c.textes[size_t(b)]);
                        EXPECT_GE(w, place_du_texte(v[b].nobou, v[b].texte)) << v[b].texte;
                    }
                }
                EXPECT_EQ(get_xfen_g(n), besoin) << n;
                // Hidden, the drawing area takes the whole width; shown again, it leaves the
                // column its room.
                if (k == 0) {
                    // This call flips the column of all windows at once, so it is made twice: the
                    // second call puts it back before the next round.
                    traite_gi_sur_fenetres(3);
                    settle();
                    EXPECT_EQ(get_xfen_g(n), 0);
                    traite_gi_sur_fenetres(3);
                    settle();
                }
            }
        }
        if (c.fichier[0] == 0)
            screenshot("tiles_labels");
        // The windows are closed and the count reset so that the next case builds its columns from
        // its own labels.
        close_toutes_fen_graph();
        istate[IS_NB_FENETRES] = 0;
        settle();
    }
}

TEST_F(Layout, DecorationsSwitchedOnAllWindows)
{
    ASSERT_EQ(tuile(3), 3);
    // The drawing area on the server, which the scroll bars narrow.
    auto largeur = [&](int n) {
        // Pending window changes have to be through before the server is asked, or the width could
        // be the old one.
        settle();
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(n), &a);
        return a.width;
    };
    // Indexed by window number, so entry 0 is unused. These widths, taken with boxes and scroll
    // bars on, are the reference for the rest of the test.
    int avec[4] = {};
    for (int n = 1; n <= 3; n++) {
        avec[n] = largeur(n);
        EXPECT_TRUE(grx_is_fenetre_avec_scroll(get_nofen_systeme(n)));
    }
    // The toggle boxes and the scroll bars, one switch each, for all windows.
    traite_gi_sur_fenetres(3);
    EXPECT_EQ(recup_bgi(), 0);
    EXPECT_EQ(bstate[BS_COLONNE_BOITES], 0);
    for (int n = 1; n <= 3; n++)
        EXPECT_EQ(test_bouton_gi(Bou_gi[n][0]), 0);
    traite_gi_sur_fenetres(2);
    settle();
    EXPECT_EQ(recup_bscroll(), 0);
    EXPECT_EQ(bstate[BS_BARRES_DEFILEMENT], 0);
    EXPECT_EQ(test_presence_scroll(), 0);
    for (int n = 1; n <= 3; n++) {
        EXPECT_FALSE(grx_is_fenetre_avec_scroll(get_nofen_systeme(n)));
        EXPECT_GT(largeur(n), avec[n]) << n;
    }
    screenshot("tiles_bare");
    // The settings say otherwise: applied to every window, then the switches follow them.
    bstate[BS_COLONNE_BOITES] = bstate[BS_BARRES_DEFILEMENT] = 1;
    EXPECT_EQ(reaffecte_attributs_fenetres_graphiques(), 0);
    settle();
    EXPECT_EQ(recup_bgi(), 1);
    EXPECT_EQ(recup_bscroll(), 1);
    for (int n = 1; n <= 3; n++) {
        EXPECT_EQ(test_bouton_gi(Bou_gi[n][0]), 1) << n;
        EXPECT_TRUE(grx_is_fenetre_avec_scroll(get_nofen_systeme(n)));
        // Equality, not just a smaller width: off and on again must give back exactly the first
        // layout.
        EXPECT_EQ(largeur(n), avec[n]) << n;
    }
    // Nothing changed: nothing to do.
    EXPECT_EQ(reaffecte_attributs_fenetres_graphiques(), 0);
    // The title and border switches were not touched by any of this and still read 1.
    EXPECT_EQ(recup_btitre(), 1);
    EXPECT_EQ(recup_bbord(), 1);
}

// ---- Rebuild of the layout.

TEST_F(Layout, RebuildTilesTheWindowsAgainAtTheirCurrentZoom)
{
    ASSERT_EQ(tuile(3), 3);
    // The server's window ids are kept by display position, to tell at the end whether the windows
    // were made again.
    std::vector<Window> avant;
    for (int k = 1; k <= 3; ++k)
        avant.push_back(xwindow(ordfen[k]));
    // Each window's current zoom entry differs.
    for (int k = 1; k <= 3; ++k) {
        const int w = ordfen[k];
        memozi[w][0] = 3;
        // memozi[w][1] is the index of the current zoom, and memozr holds four blocks of six: x
        // minimum, x maximum, y minimum, y maximum. For k = 2 the index is 1, so entries 1, 7, 13
        // and 19 get -20, 20, -10 and 10.
        memozi[w][1] = k - 1;
        memozr[w][k - 1] = -10.0 * k;
        memozr[w][6 + k - 1] = 10.0 * k;
        memozr[w][12 + k - 1] = -5.0 * k;
        memozr[w][18 + k - 1] = 5.0 * k;
    }
    ASSERT_EQ(redefinition_fenetres_graphiques(1), 0);
    settle();
    ASSERT_EQ(istate[IS_NB_FENETRES], 3);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const int w = ordfen[k];
        EXPECT_NE(xwindow(w), 0u);
        const int e = memozi[w][1];
        // The extent keeps the zoom's centre; it is at least the zoom's range in each direction.
        EXPECT_NEAR((get_xut_min(w) + get_xut_max(w)) / 2, (memozr[w][e] + memozr[w][6 + e]) / 2, 1e-9);
        EXPECT_NEAR((get_yut_min(w) + get_yut_max(w)) / 2, (memozr[w][12 + e] + memozr[w][18 + e]) / 2, 1e-9);
        // Only a lower bound, as the extent may be wider than the zoom in one direction. For k = 2
        // it must be at least 40 in x and 20 in y.
        EXPECT_GE(get_xut_max(w) - get_xut_min(w), memozr[w][6 + e] - memozr[w][e] - 1e-9);
        EXPECT_GE(get_yut_max(w) - get_yut_min(w), memozr[w][18 + e] - memozr[w][12 + e] - 1e-9);
    }
    // The windows were made again.
    for (int k = 1; k <= 3; ++k)
        EXPECT_NE(xwindow(ordfen[k]), avant[k - 1]) << k;
}

TEST_F(Layout, RebuildKeepsDrawingSheetWindowsInFront)
{
    ASSERT_EQ(tuile(3), 3);
    // Taken from the second position on purpose, so that its move to position 1 can be seen.
    const int feuille = ordfen[2];
    const Window x = xwindow(feuille);
    istate[IS_FENETRE_FEUILLE] = feuille;
    ASSERT_EQ(redefinition_fenetres_graphiques(0), 0);
    settle();
    EXPECT_EQ(istate[IS_NB_FENETRES], 3);
    EXPECT_EQ(ordfen[1], feuille);
    // The same server window as before: the sheet was moved in the order but not closed and made
    // again.
    EXPECT_EQ(xwindow(feuille), x);
    for (int k = 2; k <= istate[IS_NB_FENETRES]; ++k)
        EXPECT_NE(ordfen[k], feuille);
    // SetUp in this class does not write this entry, so it is put back here for the tests that
    // follow.
    istate[IS_FENETRE_FEUILLE] = 0;
}

TEST_F(Layout, RebuildWithOnlyDrawingSheetWindowsClosesAndCreatesNothing)
{
    ASSERT_EQ(tuile(1), 1);
    const int feuille = ordfen[1];
    const Window x = xwindow(feuille);
    istate[IS_FENETRE_FEUILLE] = feuille;
    // The table has negative indices, so the copy starts at ordfen - DECALAGE_FEN and ends one
    // past FEN_TRAVAIL.
    std::vector<int> avant(ordfen - DECALAGE_FEN, ordfen + FEN_TRAVAIL + 1);
    // Finding no window to rebuild is not an error: the call still returns 0, and the count, the
    // order and the sheet's window stay the same.
    ASSERT_EQ(redefinition_fenetres_graphiques(0), 0);
    settle();
    EXPECT_EQ(istate[IS_NB_FENETRES], 1);
    EXPECT_EQ(std::vector<int>(ordfen - DECALAGE_FEN, ordfen + FEN_TRAVAIL + 1), avant);
    EXPECT_EQ(xwindow(feuille), x);
    istate[IS_FENETRE_FEUILLE] = 0;
}

}  // namespace
