// Opening and saving through the running program: a piece saved and opened through the file
// chooser, a piece without windows, damaged files opened in its place, the view named in the
// window's title through redraws, saves and reopening, and the accelerator shown beside
// View > Redraw pressed.
#include "zvcam_program.h"
#include "zvcam_base.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_vue.h"
#include "bd_cou.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"

#include "zvtest.h"
#include "ai_att.h"
#include "bd_elr.h"
#include "ba_fic.h"
#include "fi_pce.h"
#include "zvacis.h"
#include "ba_mat.h"
#include "ge_blo_mat.h"
#include "zvtables.h"
#include "bd_grp.h"
#include "ai_ele.h"
#include "ai_cmd.h"
#include "bd_glo.h"
#include "bd_eta.h"
#include "ge_rec.h"
#include "po_con.h"

#include <set>

namespace {

// The name of the viewable window under w whose name holds the text; empty when there is none.
std::string nom_de(Display* d, Window w, const char* texte)
{
    const Window f = fenetre(d, w, texte);
    return f ? nom_fenetre(d, f) : std::string();
}

std::vector<char> octets(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void ecrit(const fs::path& p, const std::vector<char>& o)
{
    std::ofstream(p, std::ios::binary).write(o.data(), static_cast<std::streamsize>(o.size()));
}

// The file chooser's answer: the whole path typed into its selection field, then Return.
Geste choisit(const fs::path& chemin, bool* vu)
{
    return regarde([=](Display* d, int, int) {
        Window w = 0;
        *vu = attend([&] { return (w = fenetre(d, DefaultRootWindow(d), " a file")) != 0; });
        if (!*vu) {
            capture(DisplayString(d), "no_chooser.png");
            return;
        }
        usleep(500000);
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        int x = 0, y = 0;
        Window e;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &e);
        // The selection field lies across the dialog, above its row of buttons.
        zvtest::fake_click(d, x + a.width / 2, y + a.height - 93);
        usleep(200000);
        for (int i = 0; i < 80; ++i) zvtest::fake_key(d, XK_Delete);
        for (int i = 0; i < 80; ++i) zvtest::fake_key(d, XK_BackSpace);
        tape_chemin(d, chemin.string());
        capture(DisplayString(d), "chooser.png");
        zvtest::fake_key(d, XK_Return);
        attend([&] { return fenetre(d, DefaultRootWindow(d), " a file") == 0; });
        usleep(500000);
    });
}


// The saves of these tests leave no file in the installation: companion files that a save puts
// beside the bundled settings are taken away again.
class PieceOnScreen : public Program {
protected:
    void SetUp() override
    {
        Program::SetUp();
        avant_ = contenu();
    }
    void TearDown() override
    {
        for (const auto& f : contenu())
            if (!avant_.count(f)) fs::remove(f);
        Program::TearDown();
    }
    static std::set<fs::path> contenu()
    {
        std::set<fs::path> s;
        for (const auto& e : fs::directory_iterator(zvtest::source_dir() / "data"))
            if (e.is_regular_file()) s.insert(e.path());
        return s;
    }
    std::set<fs::path> avant_;
};

// A saved piece is open; its truncated copy, then a copy with a byte in a hundred changed, are
// opened in its place. Each time one box titled "Error" names the file; afterwards the drawing
// redrawn is the piece's, the title keeps its file and its changed mark, and a save writes the
// piece's own file again, byte for byte as before, leaving the damaged one alone.
TEST_F(PieceOnScreen, AFileThatCannotBeReadLeavesThePieceAsItWas)
{
    const int ax = 300, ay = 300, bx = 650, by = 650, cx = 500, cy = 250;
    const fs::path bon = dir_ / "GOOD.PCE", coupe = dir_ / "CUT.PCE", faux = dir_ / "FLIP.PCE";
    bool choix[4] = {false, false, false, false};
    std::vector<char> origine, premier, second;
    fs::file_time_type ecrit_le{};
    std::string titre_ouvert, titre_coupe, titre_faux, titre_change;
    bool boite_coupe = false, boite_faux = false, systeme = false;
    int a_coupe = 0, b_coupe = 0, a_faux = 0, c_faux = 0;

    const Geste sauve = regarde([&](Display*, int, int) {
        attend([&] { return fs::exists(bon) && fs::file_size(bon) > 0; });
        usleep(500000);
        origine = octets(bon);
        ecrit_le = fs::last_write_time(bon);
    });
    // The piece as opened from its file and saved again is the reference: it has been through
    // the reader as the piece put back will have been.
    const Geste reference = regarde([&](Display* d, int, int) {
        attend([&] { return fs::last_write_time(bon) != ecrit_le; });
        usleep(500000);
        premier = octets(bon);
        ecrit_le = fs::last_write_time(bon);
        titre_ouvert = nom_de(d, DefaultRootWindow(d), "Window #1");
        // The damaged copies.
        ecrit(coupe, std::vector<char>(premier.begin(), premier.begin() + static_cast<long>(premier.size() / 2)));
        std::vector<char> f = premier;
        for (size_t i = 37; i < f.size(); i += 100) f[i] = static_cast<char>(f[i] ^ 0x5A);
        ecrit(faux, f);
    });
    // The error box, then its key; the windows after a redraw by the accelerator.
    auto erreur = [&](bool* boite, const char* image) {
        return regarde([=, &systeme](Display* d, int, int) {
            *boite = attend([&] { return fenetre(d, DefaultRootWindow(d), "Error") != 0; });
            systeme = systeme || fenetre(d, DefaultRootWindow(d), "System error") != 0;
            capture(x_->name(), image);
            zvtest::fake_key(d, XK_Return);
            attend([&] { return fenetre(d, DefaultRootWindow(d), "Error") == 0; });
            usleep(300000);
            zvtest::fake_key(d, XK_r, ControlMask);
            usleep(1500000);
        });
    };
    const Geste apres_coupe = regarde([&](Display* d, int x, int y) {
        titre_coupe = nom_de(d, DefaultRootWindow(d), "Window #1");
        a_coupe = marques(d, x + ax, y + ay);
        b_coupe = marques(d, x + bx, y + by);
    });
    const Geste resauve = regarde([&](Display*, int, int) {
        attend([&] { return fs::last_write_time(bon) != ecrit_le; });
        usleep(500000);
        second = octets(bon);

    });
    const Geste change = regarde([&](Display* d, int, int) {
        usleep(500000);
        titre_change = nom_de(d, DefaultRootWindow(d), "Window #1");
    });
    const Geste apres_faux = regarde([&](Display* d, int x, int y) {
        titre_faux = nom_de(d, DefaultRootWindow(d), "Window #1");
        a_faux = marques(d, x + ax, y + ay);
        c_faux = marques(d, x + cx, y + cy);
        capture(x_->name(), "open_damaged_after.png");
    });
    const Geste non = touche(XK_n);
    // Points: two clicks, Escape; Save as GOOD.PCE; Open it, Save; Open CUT.PCE; Save; a third point; Open
    // FLIP.PCE, not saving the change; the end of work, not saving.
    const Execution r = run("", "",
                            {clic(21, 46), clic(ax, ay), clic(bx, by), touche(XK_Escape), frappe("!1033"),
                             choisit(bon, &choix[0]), sauve, frappe("!1030"), choisit(bon, &choix[3]),
                             frappe("!1031"), reference, frappe("!1030"), choisit(coupe, &choix[1]),
                             erreur(&boite_coupe, "open_cut.png"), apres_coupe, frappe("!1031"), resauve,
                             clic(21, 46), clic(cx, cy), touche(XK_Escape), change, frappe("!1030"), non,
                             choisit(faux, &choix[2]), erreur(&boite_faux, "open_flip.png"), apres_faux, FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(choix[0] && choix[1] && choix[2] && choix[3]) << "the file chooser came each time";
    ASSERT_FALSE(premier.empty()) << "the piece was saved";
    EXPECT_NE(titre_ouvert.find("File:GOOD.PCE"), std::string::npos) << titre_ouvert;
    EXPECT_TRUE(boite_coupe) << "a box for the truncated file";
    EXPECT_TRUE(boite_faux) << "a box for the changed bytes";
    EXPECT_FALSE(systeme) << "no system error";
    EXPECT_EQ(titre_coupe, titre_ouvert) << "the title keeps the piece's file";
    EXPECT_GT(a_coupe, 0) << "the first point is drawn again";
    EXPECT_GT(b_coupe, 0) << "the second point is drawn again";
    // The header before the body holds the windows' settings, which a reading gives back in its
    // own form; the body, the database, is what the three saves share.
    auto suffixe = [](const std::vector<char>& a, const std::vector<char>& b) {
        size_t n = 0;
        while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
        return n;
    };
    const size_t corps = suffixe(origine, premier);
    EXPECT_GT(corps, premier.size() / 3) << "the piece read back and saved keeps its database";
    EXPECT_GE(suffixe(premier, second), corps) << "the save after the failed open wrote the same database";
    EXPECT_EQ(octets(coupe).size(), premier.size() / 2) << "the damaged file is left alone";
    EXPECT_NE(titre_change.find("*"), std::string::npos) << titre_change;
    EXPECT_EQ(titre_faux, titre_change) << "the title keeps the file and the changed mark";
    EXPECT_GT(a_faux, 0);
    EXPECT_GT(c_faux, 0) << "the point added since the save is still there";
}

// The error boxes that come, each answered by Return, until none has come for 3 s (the first is
// waited for 10 s); how many there were, whether one was a system error. The first is captured.
Geste boites(int* n, bool* systeme, const char* image)
{
    return regarde([=](Display* d, int, int) {
        std::set<Window> vues;
        for (int i = 0, calme = 0; i < 200 && calme < 30; ++i, calme += !vues.empty()) {
            Window w = fenetre(d, DefaultRootWindow(d), "Error");
            *systeme = *systeme || fenetre(d, DefaultRootWindow(d), "System error") != 0;
            if (w && !vues.count(w)) {
                vues.insert(w);
                if (vues.size() == 1) capture(DisplayString(d), image);
                zvtest::fake_key(d, XK_Return);
                calme = 0;
            }
            usleep(100000);
        }
        *n = int(vues.size());
    });
}

// A saved piece is open. Its truncated copy is imported as a project (code !1036), then
// inserted on a plane of three picks (code !1099): each time one box names the file and nothing
// follows it; the title keeps the piece's file without a changed mark, a redraw draws the piece's
// points, and the picks leave no mark on the drawing.
TEST_F(PieceOnScreen, AnImportOrAnInsertionOfADamagedFileShowsOneBoxAndKeepsThePiece)
{
    const int ax = 300, ay = 300, bx = 650, by = 650;
    const int picks[3][2] = {{300, 780}, {500, 780}, {300, 620}};
    const fs::path bon = dir_ / "GOOD.PCE", coupe = dir_ / "CUT.PCE";
    bool choix[3] = {false, false, false}, systeme = false;
    int n_import = -1, n_insertion = -1, a_import = 0, b_import = 0, a_insertion = 0, b_insertion = 0;
    std::vector<int> restes;
    std::string titre, titre_import, titre_insertion;
    const Geste sauve = regarde([&](Display* d, int, int) {
        attend([&] { return fs::exists(bon) && fs::file_size(bon) > 0; });
        usleep(500000);
        const std::vector<char> o = octets(bon);
        ecrit(coupe, std::vector<char>(o.begin(), o.begin() + static_cast<long>(o.size() / 2)));
        titre = nom_de(d, DefaultRootWindow(d), "Window #1");
    });
    auto apres = [&](std::string* t, int* a, int* b, bool marques_des_picks) {
        return regarde([=, &restes](Display* d, int x, int y) {
            usleep(500000);
            *t = nom_de(d, DefaultRootWindow(d), "Window #1");
            if (marques_des_picks)
                for (const auto& p : picks) restes.push_back(marques(d, x + p[0], y + p[1]));
            zvtest::fake_key(d, XK_r, ControlMask);
            usleep(1500000);
            *a = marques(d, x + ax, y + ay);
            *b = marques(d, x + bx, y + by);
        });
    };
    std::vector<Geste> g = {clic(21, 46), clic(ax, ay), clic(bx, by), touche(XK_Escape), frappe("!1033"),
                            choisit(bon, &choix[0]), sauve, frappe("!1036"), choisit(coupe, &choix[1]),
                            boites(&n_import, &systeme, "import_damaged.png"),
                            apres(&titre_import, &a_import, &b_import, false), frappe("!1099"),
                            choisit(coupe, &choix[2])};
    for (const auto& p : picks) g.push_back(clic(p[0], p[1]));
    g.insert(g.end(), {boites(&n_insertion, &systeme, "insert_damaged.png"),
                       apres(&titre_insertion, &a_insertion, &b_insertion, true), FIN, touche(XK_n)});
    const Execution r = run("", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(choix[0] && choix[1] && choix[2]) << "the file chooser came each time";
    ASSERT_NE(titre.find("File:GOOD.PCE"), std::string::npos) << titre;
    EXPECT_EQ(titre.find('*'), std::string::npos) << titre;
    EXPECT_EQ(n_import, 1) << "one box for the import";
    EXPECT_EQ(n_insertion, 1) << "one box for the insertion";
    EXPECT_FALSE(systeme) << "no system error";
    EXPECT_EQ(titre_import, titre) << "the import keeps the piece's file and changed mark";
    EXPECT_EQ(titre_insertion, titre) << "the insertion keeps the piece's file and changed mark";
    EXPECT_GT(a_import, 0);
    EXPECT_GT(b_import, 0);
    EXPECT_GT(a_insertion, 0);
    EXPECT_GT(b_insertion, 0);
    EXPECT_EQ(restes, (std::vector<int>{0, 0, 0})) << "no mark of the picks is left";
}

// A drawing nesting its blocks 10,000 deep imported by code !1002: one box says the import
// stopped and how many elements it kept; the window titled after the drawing, marked changed,
// shows the frame and the lines read before the stop, and the end of work asks to save them.
TEST_F(PieceOnScreen, AnImportStoppedByNestedBlocksShowsOneBoxAndKeepsWhatItRead)
{
    const fs::path dessin = dir_ / "NEST.DXF";
    {
        std::string b;
        for (int k = 0; k < 10000; ++k) {
            b += "0\nBLOCK\n8\n0\n2\nB" + std::to_string(k) + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
            if (k < 3)
                b += "0\nLINE\n8\n0\n10\n20\n20\n" + std::to_string(20 + 20 * k) + "\n30\n0\n11\n180\n21\n" +
                     std::to_string(20 + 20 * k) + "\n31\n0\n";
            b += "0\nINSERT\n8\n0\n2\nB" + std::to_string(k + 1) + "\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n";
        }
        std::string e;
        const double c[5][2] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}};
        for (int i = 0; i < 4; ++i)
            e += "0\nLINE\n8\n0\n10\n" + std::to_string(c[i][0]) + "\n20\n" + std::to_string(c[i][1]) + "\n30\n0\n11\n" +
                 std::to_string(c[i + 1][0]) + "\n21\n" + std::to_string(c[i + 1][1]) + "\n31\n0\n";
        e += "0\nINSERT\n8\n0\n2\nB0\n10\n0\n20\n0\n30\n0\n";
        std::ofstream(dessin) << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" << b
                              << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" << e << "0\nENDSEC\n0\nEOF\n";
    }
    bool choix = false, systeme = false, question = false;
    int n = -1;
    std::string titre;
    const Geste apres = regarde([&](Display* d, int, int) {
        usleep(800000);
        titre = nom_de(d, DefaultRootWindow(d), "Window #1");
        capture(x_->name(), "nested_import_after.png");
    });
    const Geste fin = regarde([&](Display* d, int, int) {
        question = attend([&] { return fenetre(d, DefaultRootWindow(d), "Question") != 0; });
        usleep(300000);
        capture(x_->name(), "nested_import_quit.png");
    });
    const Execution r = run("", "",
                            {frappe("!1002"), choisit_fichier(dessin, &choix), boites(&n, &systeme, "nested_import_box.png"),
                             apres, FIN, fin, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(choix);
    EXPECT_EQ(n, 1) << "one box for the stopped import";
    EXPECT_FALSE(systeme);
    EXPECT_NE(titre.find("File:NEST.PCE"), std::string::npos) << titre;
    EXPECT_NE(titre.find('*'), std::string::npos) << titre;
    EXPECT_TRUE(question) << "the end of work asks to save what was kept";
}

// The window shows the view of the reference plane; View > Redraw (by its accelerator) keeps its
// name in the title, and so do a save and the opening of the saved file in another run.
TEST_F(PieceOnScreen, TheTitleKeepsTheViewThroughRedrawSaveAndReopen)
{
    const fs::path piece = dir_ / "VIEW.PCE";
    std::string avant, apres, relu;
    bool choix[2] = {false, false};
    const Geste debut = regarde([&](Display* d, int, int) {
        attend([&] { return !nom_de(d, DefaultRootWindow(d), "Window #1").empty(); });
        avant = nom_de(d, DefaultRootWindow(d), "Window #1");
    });
    const Geste redessine = regarde([&](Display* d, int, int) {
        zvtest::fake_key(d, XK_r, ControlMask);
        usleep(1500000);
        apres = nom_de(d, DefaultRootWindow(d), "Window #1");
        capture(x_->name(), "view_after_redraw.png");
    });
    const Geste non = touche(XK_n);
    Execution r = run("", "",
                      {debut, clic(21, 46), clic(300, 300), touche(XK_Escape), redessine, frappe("!1033"),
                       choisit(piece, &choix[0]), FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_NE(avant.find("View: REFERENCE"), std::string::npos) << avant;
    EXPECT_NE(apres.find("View: REFERENCE"), std::string::npos) << apres;
    ASSERT_TRUE(fs::exists(piece));

    const Geste ouvert = regarde([&](Display* d, int, int) {
        attend([&] { return nom_de(d, DefaultRootWindow(d), "Window #1").find("VIEW.PCE") != std::string::npos; });
        zvtest::fake_key(d, XK_r, ControlMask);
        usleep(1500000);
        relu = nom_de(d, DefaultRootWindow(d), "Window #1");
    });
    r = run("", "", {frappe("!1030"), choisit(piece, &choix[1]), ouvert, FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix[0] && choix[1]);
    EXPECT_NE(relu.find("File:VIEW.PCE"), std::string::npos) << relu;
    EXPECT_NE(relu.find("View: REFERENCE"), std::string::npos) << relu;
    EXPECT_EQ(relu.find("**********"), std::string::npos) << relu;
}

// The pixels of the drawing, inside the window's title, tabs and scroll bars, read once the
// program has drawn.
std::vector<unsigned long> dessin_fenetre(Display* d)
{
    usleep(1500000);
    const Place p = place(d, fenetre(d, DefaultRootWindow(d), "Window #1"));
    std::vector<unsigned long> v;
    if (p.l <= 60 || p.h <= 70) return v;
    Image im(d, p.x, p.y, p.l, p.h);
    for (int j = p.y + 40; j < p.y + p.h - 25; ++j)
        for (int i = p.x + 30; i < p.x + p.l - 25; ++i) v.push_back(im.pixel(i, j));
    return v;
}

// Segments drawn, a zoom, a segment added under the zoom and a redraw: the window shows what the
// same piece drawn from scratch shows once saved and opened in another run.
TEST_F(PieceOnScreen, TheRedrawAfterAZoomAndAChangeIsTheDrawingOfThePieceOpenedAnew)
{
    const fs::path piece = dir_ / "ZOOM.PCE";
    std::vector<unsigned long> avant, zoome, apres, relu;
    bool choix[2] = {false, false};
    std::vector<Geste> g = {frappe("!213"), frappe("-80,-40"), frappe("70,30"), touche(XK_Escape),
                            frappe("!213"), frappe("-60,20"), frappe("90,-50"), touche(XK_Escape),
                            frappe("!213"), frappe("-90,0"), frappe("30,60"), touche(XK_Escape),
                            regarde([&](Display* d, int, int) { avant = dessin_fenetre(d); }),
                            frappe("!30026"), ::clic(400, 500), touche(XK_Escape),
                            regarde([&](Display* d, int, int) { zoome = dessin_fenetre(d); }),
                            frappe("!213"), frappe("-70,-10"), frappe("40,25"), touche(XK_Escape),
                            regarde([&](Display* d, int, int) {
                                zvtest::fake_key(d, XK_r, ControlMask);
                                apres = dessin_fenetre(d);
                                capture(x_->name(), "redraw_after_zoom_and_change.png");
                            }),
                            frappe("!1033"), choisit(piece, &choix[0]), FIN, touche(XK_n)};
    Execution r = run("", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(fs::exists(piece));
    ASSERT_FALSE(apres.empty());
    EXPECT_NE(zoome, avant) << "the zoom shows";
    EXPECT_NE(apres, zoome) << "the added segment shows";

    const Geste ouvert = regarde([&](Display* d, int, int) {
        attend([&] { return nom_de(d, DefaultRootWindow(d), "Window #1").find("ZOOM.PCE") != std::string::npos; });
        relu = dessin_fenetre(d);
        capture(x_->name(), "piece_opened_anew.png");
    });
    r = run("", "", {frappe("!1030"), choisit(piece, &choix[1]), ouvert, FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix[0] && choix[1]);
    ASSERT_EQ(relu.size(), apres.size());
    size_t differents = 0;
    for (size_t i = 0; i < relu.size(); ++i) differents += relu[i] != apres[i];
    EXPECT_EQ(differents, 0u) << "pixels unlike the piece drawn from scratch";
}

// A screen without a window manager, where the program alone decides what lies on top.
class PieceOnBareScreen : public Program {
protected:
    static void SetUpTestSuite() { x_ = new zvtest::Xvfb(); }
};

// In the CAD/CAM edition the menu bar's window spans the screen: a piece opened there shows its
// drawing window above it, not buried beneath.
TEST_F(PieceOnBareScreen, AnOpenedPieceShowsItsWindowAboveTheMainWindow)
{
    const fs::path piece = dir_ / "TOP.PCE";
    bool choix[2] = {false, false};
    const Geste non = touche(XK_n);
    Execution r = run("-m", "", {clic(21, 46), clic(300, 300), touche(XK_Escape), frappe("!1033"),
                                 choisit(piece, &choix[0]), FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(fs::exists(piece));

    Window dessus = 0, dessin = 0, cadre = 0;
    const Geste ouvert = regarde([&](Display* d, int, int) {
        attend([&] { return nom_de(d, DefaultRootWindow(d), "Window #1").find("TOP.PCE") != std::string::npos; });
        usleep(1000000);
        dessin = fenetre(d, DefaultRootWindow(d), "Window #1");
        XWindowAttributes a;
        int x = 0, y = 0;
        Window e;
        if (dessin && XGetWindowAttributes(d, dessin, &a) &&
            XTranslateCoordinates(d, dessin, DefaultRootWindow(d), a.width / 2, a.height / 2, &x, &y, &e))
            XTranslateCoordinates(d, DefaultRootWindow(d), DefaultRootWindow(d), x, y, &x, &y, &dessus);
        // Under a window manager the drawing window would sit in its frame, a child of the root.
        for (Window w = dessin; w;) {
            Window racine = 0, parent = 0, *enfants = nullptr;
            unsigned nb = 0;
            if (!XQueryTree(d, w, &racine, &parent, &enfants, &nb)) break;
            if (enfants) XFree(enfants);
            if (parent == racine) {
                cadre = w;
                break;
            }
            w = parent;
        }
        capture(x_->name(), "opened_piece_cad.png");
    });
    r = run("-m", "", {frappe("!1030"), choisit(piece, &choix[1]), ouvert, FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix[0] && choix[1]);
    ASSERT_NE(dessin, 0u);
    EXPECT_EQ(dessus, cadre) << "the window on top at the drawing's centre";
}

// The accelerator the shipped menus show beside View > Redraw, pressed as shown, draws the window
// again over what covered it; it is not F5, which closes the floating panels.
TEST_F(PieceOnScreen, TheAcceleratorShownBesideRedrawRedraws)
{
    std::set<std::string> montres;
    for (const char* f : {"MNU_COMM.DAT", "MNU_MECA.DAT", "MNU_ARCH.DAT"}) {
        std::ifstream in(zvtest::source_dir() / "data" / f);
        for (std::string l; std::getline(in, l);)
            if (l.find("ITEM||&Redraw|") != std::string::npos) {
                const size_t a = l.find('|', l.find("&Redraw")) + 1;
                montres.insert(l.substr(a, l.find('|', a) - a));
            }
    }
    ASSERT_EQ(montres.size(), 1u) << "one accelerator in every menu";
    const std::string acc = *montres.begin();
    EXPECT_NE(acc, "F5");
    const size_t plus = acc.find('+');
    ASSERT_NE(plus, std::string::npos) << acc;
    ASSERT_EQ(acc.substr(0, plus), "Ctrl") << acc;
    std::string touche_montree = acc.substr(plus + 1);
    for (char& c : touche_montree) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const KeySym k = XStringToKeysym(touche_montree.c_str());
    ASSERT_NE(k, NoSymbol) << acc;

    int couverts = -1, rendus = -1, points = 0;
    const Geste essai = regarde([&](Display* d, int, int) {
        const Window cadre = fenetre(d, DefaultRootWindow(d), "Window #1");
        ASSERT_NE(cadre, 0u);
        // The drawing area: the largest window inside the graphic window's frame and narrower
        // than it (the frame's form has its size; the scroll bars stand beside the area).
        XWindowAttributes af;
        XGetWindowAttributes(d, cadre, &af);
        Window zone = 0;
        unsigned meilleure = 0;
        std::function<void(Window)> cherche = [&](Window w) {
            Window racine, parent, *enfants = nullptr;
            unsigned nb = 0;
            if (!XQueryTree(d, w, &racine, &parent, &enfants, &nb)) return;
            for (unsigned i = 0; i < nb; ++i) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d, enfants[i], &a) && a.width < af.width &&
                    unsigned(a.width * a.height) > meilleure) {
                    meilleure = unsigned(a.width * a.height);
                    zone = enfants[i];
                }
                cherche(enfants[i]);
            }
            if (enfants) XFree(enfants);
        };
        cherche(cadre);
        ASSERT_NE(zone, 0u);
        XWindowAttributes a;
        XGetWindowAttributes(d, zone, &a);
        int x = 0, y = 0;
        Window e;
        XTranslateCoordinates(d, zone, DefaultRootWindow(d), 0, 0, &x, &y, &e);
        // Painted white over by another client: the program does not know.
        GC gc = XCreateGC(d, zone, 0, nullptr);
        XSetForeground(d, gc, WhitePixel(d, DefaultScreen(d)));
        XFillRectangle(d, zone, gc, 0, 0, unsigned(a.width), unsigned(a.height));
        XFreeGC(d, gc);
        XSync(d, False);
        auto non_blancs = [&] {
            XImage* im = XGetImage(d, DefaultRootWindow(d), x, y, unsigned(a.width), unsigned(a.height), AllPlanes,
                                   ZPixmap);
            if (!im) return -1;
            int n = 0;
            for (int j = 0; j < a.height; j += 2)
                for (int i = 0; i < a.width; i += 2)
                    n += XGetPixel(im, i, j) != WhitePixel(d, DefaultScreen(d));
            XDestroyImage(im);
            return n;
        };
        usleep(300000);
        points = ((a.width + 1) / 2) * ((a.height + 1) / 2);
        couverts = non_blancs();
        zvtest::fake_key(d, k, ControlMask);
        attend([&] { return (rendus = non_blancs()) > points / 2; });
        capture(x_->name(), "redraw_accelerator.png");
    });
    const Execution r = run("", "", {essai, FIN});
    EXPECT_EQ(r.status, 0) << r.sortie;
    // Only the picker's cross follows the pointer over the white.
    ASSERT_GT(points, 0);
    EXPECT_GE(couverts, 0);
    EXPECT_LT(couverts, points / 20) << "the window was covered";
    EXPECT_GT(rendus, points / 2) << "the accelerator " << acc << " drew it again";
}

}  // namespace

namespace {

// A piece of one flat patch over (-90, -60)-(-10, -10) in plane 1, the plane the first window
// shows, written by the program's own writer from a database without windows; limited by the
// contour of (u, v) pairs lim when it is given.
void ecrit_piece_sans_fenetre(const fs::path& dir, const char* nom, const std::vector<double>& lim = {})
{
    const std::string rep = dir.string() + "/";
    ouvre_base_sans_fenetre(rep);
    const int n = aj_bdd_elt();
    e_type(110, n);
    e_plan(1, n);
    e_color(3, n);
    ASSERT_TRUE(cre_sur(n));
    SURF s;
    init_surface(&s);
    s.nbcu = s.nbcv = 1, s.rat = 0, s.cas = 1, s.nb = 10, s.nbu = 4, s.nbv = 3;
    ASSERT_EQ(e_struct_surface(&s, n), 1);
    CARREAU c;
    init_carreau(&c);
    c.cas = 1;
    c.nbpu = c.nbpv = 2;
    c.degu = c.degv = 1;
    ASSERT_EQ(alloue_adpts_car(2, 2, 0, &c.adrpts), 1);
    const double coins[12] = {-90, -60, 0, -10, -60, 0, -90, -10, 0, -10, -10, 0};
    std::memcpy(c.adrpts, coins, sizeof coins);
    if (!lim.empty()) {
        c.nbcl = 1;
        c.adrnbp = static_cast<int32_t*>(mallocC(sizeof(int32_t)));
        c.adrlim = static_cast<double**>(mallocC(sizeof(double*)));
        c.adrnbp[0] = int32_t(lim.size() / 2);
        c.adrlim[0] = static_cast<double*>(mallocC(unsigned(lim.size() * sizeof(double))));
        std::memcpy(c.adrlim[0], lim.data(), lim.size() * sizeof(double));
    }
    ASSERT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
    // A surface element keeps its box as its coordinates, minima then maxima; without them the
    // window's filter draws nothing of it.
    const double boite[6] = {-90, -60, 0, -10, -10, 0};
    ASSERT_EQ(e_tabfca(3, 2, boite, n), 1);
    e_exis(n);
    e_visu(n);
    ASSERT_EQ(ecrit_bdd_elt(rep.c_str(), nom, "FLAT.SAT", ""), 1);
    desalloue_init();
    desalloue_typevue();
    ferme_desalloue_bdd();
}

}  // namespace

// The lit pixels of the lower left quarter of the graphic window's drawing, kept off the axes and the
// scroll bar: their count and the rows and columns that bound the lines drawn there.
struct QuartBas {
    int lits = -1, gauche = -1, haut = -1, droite = -1, bas = -1;
    int colonnes = 0, lignes = 0;  // vertical and horizontal lines, neighbouring pixels taken as one
};
QuartBas quart_bas_gauche(Display* d)
{
    QuartBas q;
    const Place p = place(d, fenetre(d, DefaultRootWindow(d), "Window #1"));
    if (!p.w) return q;
    const int x = p.x + 20, y = p.y + p.h / 2 + 8, l = p.l / 2 - 28, h = p.h / 2 - 40;
    Image im(d, x, y, l, h);
    if (!im.ok()) return q;
    q.lits = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + l; ++i)
            q.lits += im.lit(i, j);
    im.frame(20, 20, &q.gauche, &q.haut, &q.droite, &q.bas);
    bool avant = false;
    for (int i = x; i < x + l; ++i) {
        int k = 0;
        for (int j = y; j < y + h; ++j) k += im.lit(i, j);
        q.colonnes += k > 20 && !avant;
        avant = k > 20;
    }
    avant = false;
    for (int j = y; j < y + h; ++j) {
        int k = 0;
        for (int i = x; i < x + l; ++i) k += im.lit(i, j);
        q.lignes += k > 20 && !avant;
        avant = k > 20;
    }
    return q;
}

// A piece saved without windows opens in the window already on the screen: the window stays, its
// title names the file and the patch's iso-curves are drawn where the patch lies.
TEST_F(PieceOnScreen, APieceWithoutWindowsOpensInTheWindowOnTheScreen)
{
    ecrit_piece_sans_fenetre(dir_, "FLAT.PCE");
    ASSERT_TRUE(fs::exists(dir_ / "FLAT.PCE"));
    if (const char* d = getenv("ZV_SHOT_DIR"))
        fs::copy_file(dir_ / "FLAT.PCE", fs::path(d) / "FLAT.PCE", fs::copy_options::overwrite_existing);
    std::string titre;
    bool choix = false;
    QuartBas avant, apres;
    const Geste debut = regarde([&](Display* d, int, int) {
        attend([&] { return fenetre(d, DefaultRootWindow(d), "Window #1") != 0; });
        usleep(500000);
        avant = quart_bas_gauche(d);
    });
    const Geste ouvert = regarde([&](Display* d, int, int) {
        attend([&] { return nom_de(d, DefaultRootWindow(d), "Window #1").find("FLAT.PCE") != std::string::npos; });
        attend([&] { return (apres = quart_bas_gauche(d)).lits > 0; });
        usleep(1000000);
        apres = quart_bas_gauche(d);
        titre = nom_de(d, DefaultRootWindow(d), "Window #1");
        capture(x_->name(), "piece_without_windows.png");
    });
    const Execution r = run("", "", {debut, frappe("!1030"), choisit(dir_ / "FLAT.PCE", &choix), ouvert, FIN});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix);
    EXPECT_NE(titre.find("File:FLAT.PCE"), std::string::npos) << titre;
    EXPECT_EQ(avant.lits, 0) << "the lower left quarter is empty before the open";
    ASSERT_GT(apres.lits, 0) << "no iso-curve drawn";
    // Four intervals in u and three in v: five iso-curves across, four along.
    EXPECT_EQ(apres.colonnes, 5);
    EXPECT_EQ(apres.lignes, 4);
    // The patch's border lines bound what is drawn: 80 by 50 units.
    ASSERT_GE(apres.gauche, 0);
    const double l = apres.droite - apres.gauche, h = apres.bas - apres.haut;
    ASSERT_GT(h, 20);
    EXPECT_NEAR(l / h, 80.0 / 50.0, 0.1) << l << " x " << h;
}

namespace {

// A patch limited by the triangle (0.1, 0.1), (0.9, 0.1), (0.5, 0.9) of its parameter square:
// its iso-curves stop at the triangle and the points of the patch outside it stay dark.
TEST_F(PieceOnScreen, ALimitedPatchIsDrawnInsideItsContour)
{
    ecrit_piece_sans_fenetre(dir_, "LIMITED.PCE", {0.1, 0.1, 0.9, 0.1, 0.5, 0.9, 0.1, 0.1});
    bool choix = false;
    double s = 0, x0 = 0, y0 = 0;
    int lits = 0, testes = 0, sombres = 0;
    // User point (x, y) on the screen, from the triangle's lower side: y = -55, x from -82 to -18.
    auto ecran = [&](double x, double y) {
        return std::array<int, 2>{int(std::lround(x0 + s * (x + 82))), int(std::lround(y0 - s * (y + 55)))};
    };
    const Geste ouvert = regarde([&](Display* d, int, int) {
        attend([&] { return nom_de(d, DefaultRootWindow(d), "Window #1").find("LIMITED.PCE") != std::string::npos; });
        attend([&] { return quart_bas_gauche(d).lits > 0; });
        usleep(1000000);
        capture(x_->name(), "limited_patch.png");
        const QuartBas q = quart_bas_gauche(d);
        if (q.bas < 0) return;
        Image im(d, 0, 0, 1280, 1024);
        int g = -1, dr = -1;
        // Along that row inside the window's left half, clear of its frame and of the Y axis.
        for (int i = 100; i < 600; ++i)
            if (im.lit(i, q.bas)) dr = i, g = g < 0 ? i : g;
        s = (dr - g) / 64.0, x0 = g, y0 = q.bas;
        if (s <= 1) return;
        // Inside: the line of constant v = 13 / 30, the line of constant u = 0.6, two sides.
        const double dedans[][2] = {{-62, -38.33}, {-54, -38.33}, {-46, -38.33}, {-38, -38.33}, {-42, -50},
                                    {-42, -45},    {-42, -32.5},  {-66, -35},    {-34, -35}};
        for (const auto& p : dedans) {
            const auto e = ecran(p[0], p[1]);
            ++testes;
            lits += im.lit_near(e[0], e[1], 2);
        }
        // On the patch but outside the triangle, where an unlimited grid would run.
        const double dehors[][2] = {{-78, -38.33}, {-22, -38.33}, {-42, -17.5}, {-86, -20}};
        for (const auto& p : dehors) {
            const auto e = ecran(p[0], p[1]);
            sombres += !im.lit_near(e[0], e[1], 1);
        }
    });
    const Execution r = run("", "", {frappe("!1030"), choisit(dir_ / "LIMITED.PCE", &choix), ouvert, FIN});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix);
    ASSERT_GT(s, 1) << "no lower side found";
    EXPECT_EQ(lits, testes) << "the iso-curves and the sides inside the triangle";
    EXPECT_EQ(sombres, 4) << "nothing drawn outside the triangle";
}

}  // namespace

namespace {

// A piece of two solids, a cylinder and a sphere, each numbered, written by the program's own
// writer with their solid file beside it.
// The database written as piece nom in rep, its solids beside it.
void ecrit_base(const std::string& rep, const char* nom)
{
    char zor[TAILLE_NOM_FIC], sat[TAILLE_NOM_FIC];
    std::snprintf(zor, sizeof zor, "%s", nom);
    gen_nom_acis(zor, sat);
    ASSERT_EQ(ecrit_bdd_elt(rep.c_str(), nom, sat, ""), 1);
}

// The body numbered and added to the database as a solid element of the type in plane 1.
void ajoute_solide(BODY* b, int type)
{
    ASSERT_EQ(cree_attrib_body(b), 0);
    const int n = aj_bdd_elt();
    e_type(type, n);
    e_plan(1, n);
    e_color(3, n);
    double boite[6];
    ASSERT_EQ(lecture_boite_body(b, boite), 0);
    ASSERT_EQ(e_tabfca(3, 2, boite, n), 1);
    cre_aci_elt(n);
    ACISBODY a{b};
    e_struct_aci_elt(&a, n);
    e_exis(n);
    e_visu(n);
}

void ecrit_piece_solides(const fs::path& dir, const char* nom)
{
    const std::string rep = dir.string() + "/";
    ouvre_base_sans_fenetre(rep);
    BODY* corps[2] = {nullptr, nullptr};
    ASSERT_TRUE(api_solid_cylinder_cone(position(-50, -40, 0), position(-50, -40, 30), 10, 10, 10, nullptr, corps[0]).ok());
    ASSERT_TRUE(api_solid_sphere(position(-30, -20, 0), 5, corps[1]).ok());
    for (BODY* b : corps) ajoute_solide(b, b == corps[0] ? 161 : 160);
    ecrit_base(rep, nom);
    for (BODY* b : corps) api_delent(b);
    desalloue_init();
    desalloue_typevue();
    ferme_desalloue_bdd();
}

// The body's volume by the kit.
double volume_kit(BODY* b)
{
    double v = 0, precision = 0, moments[3];
    position centre;
    tensor inertie;
    vector axes[3];
    EXPECT_TRUE(api_body_mass_pr(b, position(0, 0, 0), unit_vector(0, 0, 1), 0, 1e-9, v, centre, inertie, moments,
                                 axes, precision).ok());
    return v;
}

// A piece of two cylinders whose top circles carry elliptic rounds (set-backs 6 and 2, the
// first on the top of one and down the side of the other), made by the kit; their volumes.
std::vector<double> ecrit_piece_arrondie(const fs::path& dir, const char* nom)
{
    const std::string rep = dir.string() + "/";
    ouvre_base_sans_fenetre(rep);
    std::vector<double> volumes;
    std::vector<BODY*> corps;
    for (int k = 0; k < 2; ++k) {
        BODY* b = nullptr;
        const double x = -70 + 45 * k;
        EXPECT_TRUE(api_solid_cylinder_cone(position(x, -40, 0), position(x, -40, 30), 15, 15, 15, nullptr, b).ok());
        ENTITY_LIST aretes, haut;
        api_get_edges(b, aretes);
        for (int i = 0; i < aretes.count(); ++i) {
            auto* e = static_cast<EDGE*>(aretes[i]);
            if (std::fabs(e->start_pos().z() - 30) < 1e-9 && std::fabs(e->end_pos().z() - 30) < 1e-9) haut.add(e);
        }
        EXPECT_EQ(haut.count(), 1);
        var_radius* r = k == 0 ? var_rad_rot_ellipse(6, 2, 6, 2, 0, 0, 1) : var_rad_rot_ellipse(2, 6, 2, 6, 0, 0, 1);
        EXPECT_TRUE(api_set_abh_blends(haut, r, nullptr, nullptr, nullptr, nullptr, nullptr).ok());
        delete r;
        EXPECT_TRUE(api_fix_blends(haut).ok());
        ajoute_solide(b, 161);
        volumes.push_back(volume_kit(b));
        corps.push_back(b);
    }
    ecrit_base(rep, nom);
    for (BODY* b : corps) api_delent(b);
    desalloue_init();
    desalloue_typevue();
    ferme_desalloue_bdd();
    return volumes;
}

}  // namespace

// The program opens a piece with solids and saves it: the solid file is written again with both
// bodies, their numbers kept, and the journal shows no failure of the modeller.
TEST_F(PieceOnScreen, APieceWithSolidsOpensAndSavesWithItsBodies)
{
    ecrit_piece_solides(dir_, "SOLID.PCE");
    char zor[TAILLE_NOM_FIC] = "SOLID.PCE", sat[TAILLE_NOM_FIC];
    gen_nom_acis(zor, sat);
    const fs::path solides = dir_ / sat;
    ASSERT_TRUE(fs::exists(solides)) << solides;
    const std::vector<char> avant = octets(solides);
    fs::file_time_type ecrit_le = fs::last_write_time(solides);
    bool choix = false, resauve = false;
    const Geste ouvert = regarde([&](Display* d, int, int) {
        attend([&] { return nom_de(d, DefaultRootWindow(d), "Window #1").find("SOLID.PCE") != std::string::npos; });
        usleep(800000);
        capture(x_->name(), "piece_with_solids_open.png");
    });
    const Geste sauve = regarde([&](Display* d, int, int) {
        resauve = attend([&] { return fs::last_write_time(solides) != ecrit_le; });
        usleep(800000);
        (void)d;
        capture(x_->name(), "piece_with_solids_saved.png");
    });
    const Execution r = run("", "", {frappe("!1030"), choisit(dir_ / "SOLID.PCE", &choix), ouvert, frappe("!1031"), sauve, FIN});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix);
    EXPECT_TRUE(resauve);
    EXPECT_EQ(r.sortie.find("Erreur d'ecriture fichier acis"), std::string::npos) << r.sortie;
    EXPECT_EQ(r.sortie.find("erreur"), std::string::npos) << r.sortie;
    EXPECT_NE(std::find(r.journal.begin(), r.journal.end(), "ouvre_acis"), r.journal.end());
    EXPECT_NE(std::find(r.journal.begin(), r.journal.end(), "ferme_acis"), r.journal.end());
    // Read back here, the saved piece gives both bodies with their volumes and numbers.
    const std::string rep = dir_.string() + "/";
    ouvre_base_sans_fenetre(rep);
    char lu[TAILLE_NOM_FIC] = "";
    testing::internal::CaptureStdout();
    const int lecture = lire_bdd_elt(rep.c_str(), "SOLID.PCE", sat, lu);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(lecture, 1);
    std::vector<BODY*> corps;
    for (int n = 0; !fin_elt(n); ++n)
        if (valid_elt(n) && l_type(n) >= 160 && l_type(n) <= 161) {
            ACISBODY a;
            l_struct_aci_elt(&a, n);
            corps.push_back(static_cast<BODY*>(a.pnt));
        }
    ASSERT_EQ(corps.size(), 2u);
    for (BODY* b : corps) {
        ASSERT_TRUE(b);
        ENTITY_LIST e, f;
        api_get_edges(b, e);
        api_get_faces(b, f);
        for (int i = 0; i < e.count(); ++i) EXPECT_EQ(attrib_ptr_de(e[i])->ref_value, i + 1);
        for (int i = 0; i < f.count(); ++i) EXPECT_EQ(attrib_ptr_de(f[i])->ref_value, e.count() + i + 1);
        api_delent(b);
    }
    EXPECT_NE(octets(solides).size(), 0u);
    EXPECT_EQ(avant.size() > 0, true);
    desalloue_init();
    desalloue_typevue();
    ferme_desalloue_bdd();
}

// A piece with solids, opened, given a segment and saved by the program, then exported as
// PART1.DXF. In a new run the drawing imported names the piece PART1.PCE; its save asks before
// replacing the piece file it never came from: refused, the piece and its solids stay byte for
// byte; accepted, they are written; saved once more, nothing is asked.
TEST_F(PieceOnScreen, ASaveAfterAnImportAsksBeforeReplacingThePieceOfTheDrawingsName)
{
    ecrit_piece_solides(dir_, "PART1.PCE");
    const fs::path piece = dir_ / "PART1.PCE", solides = dir_ / "PART1.SAT", dessin = dir_ / "PART1.DXF";
    ASSERT_TRUE(fs::exists(solides));
    bool choix[3] = {}, panneau = false, question_premiere = true;
    fs::file_time_type ecrit_le{};
    const Geste ouvert = regarde([&](Display* d, int, int) {
        attend([&] { return nom_de(d, DefaultRootWindow(d), "Window #1").find("PART1.PCE") != std::string::npos; });
        usleep(500000);
        ecrit_le = fs::last_write_time(piece);
    });
    const Geste sauve = regarde([&](Display* d, int, int) {
        attend([&] { return fs::last_write_time(piece) != ecrit_le; });
        usleep(800000);
        question_premiere = fenetre(d, DefaultRootWindow(d), "Question") != 0;
    });
    Execution r = run("", "",
                      {frappe("!1030"), choisit(piece, &choix[0]), ouvert, frappe("!213"), frappe("-80,-40"),
                       frappe("70,0"), touche(XK_Escape), frappe("!1031"), sauve, frappe("!1093"),
                       choisit_fichier(dessin, &choix[1]), tolerance('V', &panneau, "part1_export.png"), FIN,
                       touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(choix[0] && choix[1] && panneau);
    EXPECT_FALSE(question_premiere) << "a save over the file the piece came from asks nothing";
    ASSERT_TRUE(fs::exists(dessin));
    const std::vector<char> pce = octets(piece), sat = octets(solides);
    ASSERT_FALSE(sat.empty());

    std::string titre;
    bool questions[3] = {}, remplace = false, resauve = false;
    std::vector<char> pce_refus, sat_refus;
    const Geste importe = regarde([&](Display* d, int, int) {
        attend([&] { return nom_de(d, DefaultRootWindow(d), "Window #1").find("PART1.PCE") != std::string::npos; });
        usleep(800000);
        titre = nom_de(d, DefaultRootWindow(d), "Window #1");
    });
    // The overwrite question, answered by its first (Yes) or last (No) button.
    auto reponse = [&](int i, bool non, const char* photo) {
        return regarde([&, i, non, photo](Display* d, int, int) {
            questions[i] = attend([&] { return fenetre(d, DefaultRootWindow(d), "Question") != 0; });
            usleep(300000);
            capture(x_->name(), photo);
            if (questions[i]) repond(d, non);
            usleep(800000);
        });
    };
    const Geste refuse = regarde([&](Display*, int, int) {
        pce_refus = octets(piece);
        sat_refus = octets(solides);
        ecrit_le = fs::last_write_time(piece);
    });
    const Geste accepte_ecrit = regarde([&](Display*, int, int) {
        remplace = attend([&] { return fs::last_write_time(piece) != ecrit_le; });
        usleep(500000);
        ecrit_le = fs::last_write_time(piece);
    });
    const Geste sans_question = regarde([&](Display* d, int, int) {
        resauve = attend([&] { return fs::last_write_time(piece) != ecrit_le; });
        usleep(500000);
        questions[2] = fenetre(d, DefaultRootWindow(d), "Question") != 0;
        capture(x_->name(), "import_saved_again.png");
    });
    r = run("", "",
            {frappe("!1002"), choisit_fichier(dessin, &choix[2]), importe, frappe("!1031"),
             reponse(0, true, "import_save_question.png"), refuse, frappe("!1031"),
             reponse(1, false, "import_save_accepted.png"), accepte_ecrit, frappe("!1031"), sans_question, FIN,
             touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(choix[2]);
    EXPECT_NE(titre.find("File:PART1.PCE"), std::string::npos) << titre;
    EXPECT_TRUE(questions[0]) << "the save asks before replacing PART1.PCE";
    EXPECT_TRUE(pce_refus == pce) << "refused, the piece file stays byte for byte";
    EXPECT_TRUE(sat_refus == sat) << "refused, the solid file stays byte for byte";
    EXPECT_TRUE(questions[1]) << "asked again on the next save";
    EXPECT_TRUE(remplace) << "accepted, the piece is written";
    EXPECT_TRUE(resauve) << "saved once more";
    EXPECT_FALSE(questions[2]) << "nothing asked once the piece was saved to its file";
}

// A piece of two solids whose solid file is cut in half, opened through File, Open by the
// pointer: one box says the solid file is damaged and kept; a hollow cylinder is added from its
// panel and the piece saved through File, Save, whose box says how many solids have no body. The
// kept ".DAMAGED" copy holds the cut bytes. Opened again by the menus, the piece has its three
// solids and the box says two have no body; read back, the new one has its body and volume.
TEST_F(PieceOnScreen, APieceWithACutSolidFileIsOpenedAddedToAndSavedThroughTheMenus)
{
    ecrit_piece_solides(dir_, "SOLID.PCE");
    char zor[TAILLE_NOM_FIC] = "SOLID.PCE", sat[TAILLE_NOM_FIC];
    gen_nom_acis(zor, sat);
    const fs::path piece = dir_ / "SOLID.PCE", solides = dir_ / sat, garde = dir_ / (std::string(sat) + ".DAMAGED");
    std::vector<char> coupe = octets(solides);
    ASSERT_GT(coupe.size(), 100u);
    coupe.resize(coupe.size() / 2);
    ecrit(solides, coupe);
    bool choix[2] = {}, boites[3] = {};
    size_t nb_champs = 0;
    // The error box, looked at and confirmed.
    auto boite = [&](bool* vue, const char* photo) {
        return regarde([this, vue, photo](Display* d, int, int) {
            Window w = 0;
            *vue = attend([&] { return (w = fenetre(d, DefaultRootWindow(d), "rror")) != 0; });
            usleep(500000);
            capture(x_->name(), photo);
            if (w) clique_bouton(d, w, false);
            attend([&] { return fenetre(d, DefaultRootWindow(d), "rror") == 0; });
            usleep(500000);
        });
    };
    const Geste cylindre = regarde([&](Display* d, int, int) {
        const std::vector<Place> c = champs_panneau(d, "Base solids");
        nb_champs = c.size();
        if (c.size() < 4) return;
        remplit_champ(d, c[0], "15");
        remplit_champ(d, c[1], "3");
        remplit_champ(d, c[3], "30");
    });
    Execution r = run("-m", "",
                      {menu_barre(1, 1), choisit(piece, &choix[0]), boite(&boites[0], "solids_cut_open.png"),
                       frappe("!30131"), cylindre, frappe("-45,-12"), touche(XK_Escape), menu_barre(1, 2),
                       boite(&boites[1], "solids_cut_saved.png"), FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix[0]) << "File, Open shows the chooser";
    EXPECT_TRUE(boites[0]) << "the open says the solid file is damaged";
    EXPECT_GE(nb_champs, 4u);
    EXPECT_TRUE(boites[1]) << "the save says how many solids have no body";
    EXPECT_TRUE(octets(garde) == coupe) << "the cut bytes are kept beside the piece";
    r = run("-m", "", {menu_barre(1, 1), choisit(piece, &choix[1]), boite(&boites[2], "solids_cut_reopened.png"), FIN,
                       touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix[1]);
    EXPECT_TRUE(boites[2]) << "the open says two solids have no body";
    EXPECT_TRUE(octets(garde) == coupe) << "and the kept copy stays as it was";
    // Read back here: the two solids of the cut file without a body, the new one with its own.
    const std::string rep = dir_.string() + "/";
    ouvre_base_sans_fenetre(rep);
    char lu[TAILLE_NOM_FIC] = "";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int lecture = lire_bdd_elt(rep.c_str(), "SOLID.PCE", sat, lu);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(lecture, 1);
    int sans_corps = 0;
    std::vector<double> volumes;
    for (int n = 0; !fin_elt(n); ++n)
        if (valid_elt(n) && l_type(n) >= 160 && l_type(n) <= 161) {
            ACISBODY a;
            l_struct_aci_elt(&a, n);
            if (!a.pnt) {
                ++sans_corps;
                continue;
            }
            volumes.push_back(std::fabs(volume_kit(static_cast<BODY*>(a.pnt))));
            api_delent(static_cast<BODY*>(a.pnt));
        }
    EXPECT_EQ(sans_corps, 2);
    ASSERT_EQ(volumes.size(), 1u);
    // Outer radius 15, wall 3, height 30.
    EXPECT_NEAR(volumes[0], M_PI * (15 * 15 - 12 * 12) * 30, 1e-3 * volumes[0]);
    desalloue_init();
    desalloue_typevue();
    ferme_desalloue_bdd();
}

namespace {

// A piece of one wall in plane 1 from (-90, -50) to (-10, -50), 18 wide (y -50 to -32) and 25
// high, of composite 20001 (layers 10, 5 and 3 thick, the middle one the strongest), its layer
// record laid out from a materials file written beside it.
void ecrit_piece_mur_composite(const fs::path& dir, const char* nom)
{
    const std::string rep = dir.string() + "/";
    // The materials tables of an earlier database of this process went with its allocator.
    zvtest::oublie_tables_allocateur();
    ouvre_base_sans_fenetre(rep);
    std::ofstream(dir / "M.MAT") << "#  Fichier de type materiau      : Ne pas modifier cette Ligne \n# nbf =  1\n"
                                    "F | 1 | 1 | 1 | 3\nA | 1 | 3 |  | 4 | 1 | 10\nB | 1 | 1 |  | 5 | 1 | 5\n"
                                    "C | 1 | 2 |  | 6 | 1 | 3\n# nbc =  1\n# tri =  0\nW | 20001 | 3 | A | B | C |\n";
    alloue_materiau_nom(rep.c_str(), "M.MAT");
    double coins[24], fca[6] = {-90, -50, 0, -10, -50, 0}, ang[4] = {};
    ASSERT_EQ(calcule_bloc(coins, fca, 1, 25, 25, 18, 18, ang), 0);
    const int n = aj_bdd_elt();
    e_type(200, n);
    e_plan(1, n);
    e_color(3, n);
    ASSERT_EQ(e_tabfca(3, 2, fca, n), 1);
    auto* p = static_cast<double*>(mallocC(sizeof coins));
    std::memcpy(p, coins, sizeof coins);
    ASSERT_EQ(ecrit_specifiques_aretes_faces(p, n), 0);
    e_ngda(20001, n);
    ASSERT_EQ(calcul_bloc_simple_composite(n, 0), 1);
    ASSERT_EQ(max_cps(n), 3);
    e_exis(n);
    e_visu(n);
    ecrit_base(rep, nom);
    desalloue_materiau();
    desalloue_init();
    desalloue_typevue();
    ferme_desalloue_bdd();
}

}  // namespace

// The wall opened in the running program is drawn from its stored layer record: read back
// from the X server, a column across the wall (in the lower left quarter of the screen, where
// the first window shows it) crosses four lines, the two long sides and the two layer bounds.
TEST_F(PieceOnScreen, ACompositeWallOpensWithItsLayers)
{
    ecrit_piece_mur_composite(dir_, "MUR.PCE");
    bool choix = false, vu = false;
    int traversees = 0;
    const Geste ouvert = regarde([&](Display* d, int, int) {
        vu = attend([&] { return nom_de(d, DefaultRootWindow(d), "Window #1").find("MUR.PCE") != std::string::npos; });
        usleep(800000);
        capture(x_->name(), "composite_wall_open.png");
        XWindowAttributes a;
        XGetWindowAttributes(d, DefaultRootWindow(d), &a);
        XImage* im = XGetImage(d, DefaultRootWindow(d), 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        ASSERT_TRUE(im);
        auto sombre = [&](int x, int y) {
            const unsigned long p = XGetPixel(im, x, y);
            return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 150;
        };
        for (int x = a.width / 20; x < a.width / 2; x++) {
            int n = 0;
            bool dans = false;
            for (int y = a.height * 55 / 100; y < a.height * 9 / 10; y++) {
                const bool s = sombre(x, y);
                if (s && !dans) n++;
                dans = s;
            }
            traversees = std::max(traversees, n);
        }
        XDestroyImage(im);
    });
    const Execution r = run("", "", {frappe("!1030"), choisit(dir_ / "MUR.PCE", &choix), ouvert, FIN});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix);
    EXPECT_TRUE(vu);
    EXPECT_EQ(traversees, 4);
}

namespace {

// A piece of one box made by the elevation of the rectangle (-90, -60)-(-30, -25) of plane 1
// along (10, 10, 20), its profile taken away so that only the solid is drawn, written with its
// solid file.
void ecrit_piece_elevation(const fs::path& dir, const char* nom)
{
    const std::string rep = dir.string() + "/";
    ouvre_base_sans_fenetre(rep);
    ASSERT_EQ(alloue_trav_poc(), 0);
    ASSERT_EQ(alloue_cree_poc_(), 0);
    const double a[3] = {-90, -60, 0}, b[3] = {-30, -25, 0};
    int r = MAXELT_gen;
    ASSERT_EQ(ecrit_rectanglegeom(1, 3200, 9, 0, 0, 0, 0, 3, 1, 0, 0, -1, -1, -1, -1, -1, 0, 0, 0, 0, a, b, 0, &r), 0);
    ASSERT_EQ(exec_rectanglegeom(223, r), 0);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = t.p1 = r;
    ETAT etat;
    std::memset(&etat, 0, sizeof etat);
    double v[3] = {10, 10, 20};
    int e = MAXELT_gen;
    ASSERT_EQ(ecrit_acis_objet_elevation(1, 30100, 1, &t, 1, -1, 0, -1, 0, v, 0, 0, 0, 3, 1, etat, 153, 0, 0, &e), 0);
    ASSERT_EQ(exec_acis_objet_elevation(30200, e), 0);
    e_visu(e);
    a_exis(r);
    ecrit_base(rep, nom);
    ACISBODY c;
    init_acisbody(&c);
    l_struct_aci_elt(&c, e);
    api_delent(static_cast<BODY*>(c.pnt));
    desalloue_cree_poc_();
    desalloue_trav_poc();
    desalloue_init();
    desalloue_typevue();
    ferme_desalloue_bdd();
}

}  // namespace

// The segment command started at a click near the corner (-80, -50, 20) of the box's top, which
// only the solid's edges reach in the top view: the point comes from the solid's edge, the
// second point is typed from there, and the saved piece holds a segment from that corner.
TEST_F(PieceOnScreen, ALineStartsAtTheCornerOfAnEdgeOfASolid)
{
    ecrit_piece_elevation(dir_, "BOX.PCE");
    bool choix = false, resauve = false;
    QuartBas q;
    const fs::path piece = dir_ / "BOX.PCE";
    fs::file_time_type ecrit_le = fs::last_write_time(piece);
    // The box in the top view: x from -90 to -20, y from -60 to -15.
    auto ecran = [&](double u, double v) {
        return std::pair<int, int>{int(std::lround(q.gauche + (u + 90) / 70 * (q.droite - q.gauche))),
                                   int(std::lround(q.bas - (v + 60) / 45 * (q.bas - q.haut)))};
    };
    const Geste ouvert = regarde([&](Display* d, int, int) {
        attend([&] { return nom_de(d, DefaultRootWindow(d), "Window #1").find("BOX.PCE") != std::string::npos; });
        attend([&] { return (q = quart_bas_gauche(d)).lits > 0; });
        usleep(1000000);
        q = quart_bas_gauche(d);
        capture(x_->name(), "solid_corner_box.png");
    });
    const Geste clic = regarde([&](Display* d, int, int) {
        if (q.gauche < 0) return;
        const auto [x, y] = ecran(-72, -50);
        zvtest::fake_click(d, x, y);
        usleep(800000);
    });
    const Geste vue = regarde([&](Display*, int, int) {
        usleep(800000);
        capture(x_->name(), "solid_corner_line.png");
    });
    const Geste sauve = regarde([&](Display*, int, int) {
        resauve = attend([&] { return fs::last_write_time(piece) != ecrit_le; });
        usleep(500000);
    });
    const Execution r = run("", "", {frappe("!1030"), choisit(piece, &choix), ouvert, frappe("!213"), clic, frappe("30,25"),
                                     touche(XK_Escape), vue, frappe("!1031"), sauve, FIN});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(choix);
    ASSERT_GE(q.gauche, 0) << "the box is not drawn";
    EXPECT_NEAR(double(q.droite - q.gauche) / (q.bas - q.haut), 70.0 / 45.0, 0.1);
    ASSERT_TRUE(resauve);
    // The saved piece read back: one segment, from the corner of the box's top.
    const std::string rep = dir_.string() + "/";
    ouvre_base_sans_fenetre(rep);
    char zor[TAILLE_NOM_FIC] = "BOX.PCE", sat[TAILLE_NOM_FIC], lu[TAILLE_NOM_FIC] = "";
    gen_nom_acis(zor, sat);
    testing::internal::CaptureStdout();
    const int lecture = lire_bdd_elt(rep.c_str(), "BOX.PCE", sat, lu);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(lecture, 1);
    std::vector<std::array<double, 6>> segments;
    for (int n = 0; !fin_elt(n); ++n) {
        if (valid_elt(n) && l_type(n) >= 150 && l_type(n) <= 169) {
            ACISBODY a;
            init_acisbody(&a);
            l_struct_aci_elt(&a, n);
            if (a.pnt) api_delent(static_cast<BODY*>(a.pnt));
        }
        if (!valid_elt(n) || l_type(n) != 2) continue;
        double p[6];
        int32_t nb = 2;
        l_tabfca(3, &nb, p, n);
        segments.push_back({p[0], p[1], p[2], p[3], p[4], p[5]});
    }
    desalloue_init();
    desalloue_typevue();
    ferme_desalloue_bdd();
    ASSERT_EQ(segments.size(), 1u);
    const auto& s = segments[0];
    EXPECT_NEAR(s[0], -80, 1e-9);
    EXPECT_NEAR(s[1], -50, 1e-9);
    // Both points lie at the altitude of the work plane, whatever the height of the corner.
    EXPECT_NEAR(s[5], s[2], 1e-9);
    EXPECT_NEAR(s[3], -50, 1e-9);
    EXPECT_NEAR(s[4], -25, 1e-9);
}

namespace {

// A piece of a block, a sphere and a flat patch side by side in plane 1, with the sphere's solid
// file beside it.
void ecrit_piece_ombree(const fs::path& dir, const char* nom)
{
    const std::string rep = dir.string() + "/";
    ouvre_base_sans_fenetre(rep);
    auto element = [](int type, int couleur, const std::vector<double>& boite) {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_plan(1, n);
        e_color(couleur, n);
        EXPECT_EQ(e_tabfca(3, int32_t(boite.size() / 3), boite.data(), n), 1);
        e_exis(n);
        e_visu(n);
        return n;
    };
    // The block: corners 0 to 3 the bottom, 4 to 7 above them.
    const double x0 = -90, y0 = -60, x1 = -60, y1 = -30, h = 20;
    const int b = element(200, 6, {x0, y0, 0, x1, y1, h});
    const double coins[24] = {x0, y0, 0, x0, y1, 0, x1, y1, 0, x1, y0, 0, x0, y0, h, x0, y1, h, x1, y1, h, x1, y0, h};
    auto* c = static_cast<double*>(mallocC(sizeof coins));
    std::memcpy(c, coins, sizeof coins);
    ASSERT_EQ(ecrit_specifiques_aretes_faces(c, b), 0);
    BODY* sphere = nullptr;
    ASSERT_TRUE(api_solid_sphere(position(-35, -45, 10), 12, sphere).ok());
    ASSERT_EQ(cree_attrib_body(sphere), 0);
    double boite[6];
    ASSERT_EQ(lecture_boite_body(sphere, boite), 0);
    const int s = element(160, 4, {boite, boite + 6});
    cre_aci_elt(s);
    ACISBODY a{sphere};
    e_struct_aci_elt(&a, s);
    const int p = element(110, 3, {-90, -20, 0, -10, 0, 0});
    ASSERT_TRUE(cre_sur(p));
    SURF sf;
    init_surface(&sf);
    sf.nbcu = sf.nbcv = 1, sf.rat = 0, sf.cas = 1, sf.nb = 4, sf.nbu = sf.nbv = 1;
    ASSERT_EQ(e_struct_surface(&sf, p), 1);
    CARREAU k;
    init_carreau(&k);
    k.nplan = 1, k.cas = 1, k.nbpu = k.nbpv = 2, k.degu = k.degv = 1;
    ASSERT_EQ(alloue_adpts_car(2, 2, 0, &k.adrpts), 1);
    const double poles[12] = {-90, -20, 0, -10, -20, 0, -90, 0, 0, -10, 0, 0};
    std::memcpy(k.adrpts, poles, sizeof poles);
    ASSERT_EQ(e_carreau_surface(&k, 0, 0, p), 1);
    char zor[TAILLE_NOM_FIC], sat[TAILLE_NOM_FIC];
    std::snprintf(zor, sizeof zor, "%s", nom);
    gen_nom_acis(zor, sat);
    ASSERT_EQ(ecrit_bdd_elt(rep.c_str(), nom, sat, ""), 1);
    api_delent(sphere);
    desalloue_init();
    desalloue_typevue();
    ferme_desalloue_bdd();
}

// The lit pixels of the rendering window, its background being the most frequent colour.
int lits_fenetre(Display* d, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return -1;
    int x = 0, y = 0;
    Window e;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &e);
    Image im(d, x, y, a.width, a.height);
    int n = 0;
    for (int j = y; j < y + a.height; ++j)
        for (int i = x; i < x + a.width; ++i) n += im.lit(i, j);
    return n;
}

}  // namespace

// The piece opened, 30601 shows its block, solid and patch shaded in the OpenGL window; a drag
// with button 1 turns the view; the window's close request closes it and the program goes on.
TEST_F(PieceOnScreen, TheShadedWindowShowsThePieceAndTurnsWithADrag)
{
    ecrit_piece_ombree(dir_, "OMBRE.PCE");
    bool choix = false, ouverte = false, fermee = false;
    int lits = -1, lits_tourne = -1;
    const Geste ouvert = regarde([&](Display* d, int, int) {
        attend([&] { return nom_de(d, DefaultRootWindow(d), "Window #1").find("OMBRE.PCE") != std::string::npos; });
        usleep(800000);
    });
    const Geste ombre = regarde([&](Display* d, int, int) {
        Window w = 0;
        ouverte = attend([&] { return (w = fenetre(d, DefaultRootWindow(d), "ZORVAN OpenGL")) != 0; });
        if (!ouverte) return;
        usleep(1500000);
        capture(DisplayString(d), "shaded_window.png");
        lits = lits_fenetre(d, w);
        // Across, turning the model about z.
        glisse_dans(d, w, 6, 1);
        usleep(1000000);
        capture(DisplayString(d), "shaded_window_turned.png");
        lits_tourne = lits_fenetre(d, w);
        zvtest::send_close_request(d, w);
        fermee = attend([&] { return fenetre(d, DefaultRootWindow(d), "ZORVAN OpenGL") == 0; });
        usleep(500000);
        capture(DisplayString(d), "shaded_window_closed.png");
    });
    const Execution r = run("", "", {frappe("!1030"), choisit(dir_ / "OMBRE.PCE", &choix), ouvert, frappe("!30601"), ombre, FIN});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix);
    EXPECT_TRUE(ouverte) << "no rendering window";
    EXPECT_GT(lits, 2000) << "the shaded piece";
    EXPECT_GT(lits_tourne, 2000) << "the piece after the drag";
    EXPECT_NE(lits, lits_tourne) << "the drag did not turn the view";
    EXPECT_TRUE(fermee) << "the close request did not close the window";
}

// The program opens a piece of solids with elliptic rounds: the screen shows them, and 30601
// shades them in the OpenGL window; read back, the bodies keep their volumes.
TEST_F(PieceOnScreen, APieceWithEllipticRoundsOpens)
{
    const std::vector<double> volumes = ecrit_piece_arrondie(dir_, "ROUND.PCE");
    ASSERT_EQ(volumes.size(), 2u);
    char zor[TAILLE_NOM_FIC] = "ROUND.PCE", sat[TAILLE_NOM_FIC];
    gen_nom_acis(zor, sat);
    bool choix = false, ouverte = false;
    int lits = -1;
    const Geste ombre = regarde([&](Display* d, int, int) {
        Window w = 0;
        ouverte = attend([&] { return (w = fenetre(d, DefaultRootWindow(d), "ZORVAN OpenGL")) != 0; });
        if (!ouverte) return;
        usleep(1500000);
        capture(DisplayString(d), "elliptic_rounds_shaded.png");
        lits = lits_fenetre(d, w);
        zvtest::send_close_request(d, w);
        attend([&] { return fenetre(d, DefaultRootWindow(d), "ZORVAN OpenGL") == 0; });
        usleep(500000);
    });
    const Geste ouvert = regarde([&](Display* d, int, int) {
        attend([&] { return nom_de(d, DefaultRootWindow(d), "Window #1").find("ROUND.PCE") != std::string::npos; });
        usleep(800000);
        capture(x_->name(), "elliptic_rounds_open.png");
    });
    const Execution r =
        run("", "", {frappe("!1030"), choisit(dir_ / "ROUND.PCE", &choix), ouvert, frappe("!30601"), ombre, FIN});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix);
    EXPECT_TRUE(ouverte) << "no rendering window";
    EXPECT_GT(lits, 2000) << "the shaded piece";
    EXPECT_EQ(r.sortie.find("erreur"), std::string::npos) << r.sortie;
    const std::string rep = dir_.string() + "/";
    ouvre_base_sans_fenetre(rep);
    char lu[TAILLE_NOM_FIC] = "";
    testing::internal::CaptureStdout();
    const int lecture = lire_bdd_elt(rep.c_str(), "ROUND.PCE", sat, lu);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(lecture, 1);
    std::vector<double> lus;
    for (int n = 0; !fin_elt(n); ++n)
        if (valid_elt(n) && l_type(n) == 161) {
            ACISBODY a;
            l_struct_aci_elt(&a, n);
            lus.push_back(volume_kit(static_cast<BODY*>(a.pnt)));
            api_delent(static_cast<BODY*>(a.pnt));
        }
    ASSERT_EQ(lus.size(), 2u);
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(lus[k], volumes[k], 1e-9 * volumes[k]) << k;
    EXPECT_GT(volumes[0], 0);
    desalloue_init();
    desalloue_typevue();
    ferme_desalloue_bdd();
}
