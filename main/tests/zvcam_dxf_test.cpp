// The DXF exports of the running program: a segment drawn, then codes !1093 and !1097 typed,
// each answered through the file chooser and the tolerance panel; ezdxf opens both files with
// a clean audit. A cancelled tolerance panel writes nothing, and the command says it failed.
#include "zvcam_program.h"

#include "ba_vue.h"

#include "zvtest.h"

#include "ba_ini.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "dw_kit.h"
#include "zvacis.h"

namespace {

Geste nomme(const fs::path& chemin, bool* vu) { return choisit_fichier(chemin, vu, 300000); }

class DxfExportOnScreen : public Program {};

TEST_F(DxfExportOnScreen, BothReleasesThroughThePanelAndTheChooser)
{
    const fs::path douze = dir_ / "PIECE12.DXF", treize = dir_ / "PIECE13.DXF", annule = dir_ / "NONE.DXF";
    bool choix[3] = {}, panneau[3] = {};
    // The cancelled export is a failed one for the command: its error box is confirmed.
    bool boite = false;
    const Geste erreur = regarde([&](Display* d, int, int) {
        Window w = 0;
        boite = attend([&] { return (w = fenetre(d, DefaultRootWindow(d), "Error")) != 0; });
        usleep(300000);
        capture(DisplayString(d), "dxf_cancelled.png");
        if (boite) {
            std::vector<Window> f;
            feuilles(d, w, &f);
            Place bouton;
            for (Window x : f)
                if (Place q = place(d, x); q.l > 20 && q.h > 10 && q.y > bouton.y) bouton = q;
            clique_centre(d, bouton);
            attend([&] { return fenetre(d, DefaultRootWindow(d), "Error") == 0; });
        }
    });
    // The drawing window stays on the screen after an export; the tolerance panel goes.
    bool reste[2] = {}, parti[2] = {};
    auto fenetre_restee = [&](bool* vu, bool* sans_panneau, const char* photo_nom) {
        return regarde([=](Display* d, int, int) {
            *vu = attend_fenetre(d, "Base:piece") != 0;
            *sans_panneau = fenetre(d, DefaultRootWindow(d), "DWG/DXF export") == 0;
            capture(DisplayString(d), photo_nom);
        });
    };
    const Execution r = run("", "",
                            {frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape),
                             frappe("!1093"), nomme(douze, &choix[0]), tolerance('V', &panneau[0], "dxf12_panel.png"),
                             fenetre_restee(&reste[0], &parti[0], "dxf12_after.png"),
                             frappe("!1097"), nomme(treize, &choix[1]), tolerance('V', &panneau[1], "dxf13_panel.png"),
                             frappe("!1093"), nomme(annule, &choix[2]), tolerance('C', &panneau[2], "dxf_cancel.png"),
                             erreur, fenetre_restee(&reste[1], &parti[1], "dxf_cancelled_after.png"), FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(choix[i]) << "the file chooser came, export " << i;
        EXPECT_TRUE(panneau[i]) << "the tolerance panel came, export " << i;
    }
    ASSERT_TRUE(fs::exists(douze)) << r.sortie;
    ASSERT_TRUE(fs::exists(treize)) << r.sortie;
    EXPECT_FALSE(fs::exists(annule));
    EXPECT_TRUE(boite) << "the cancelled export's error box came";
    EXPECT_TRUE(reste[0]) << "the drawing window after the export";
    EXPECT_TRUE(reste[1]) << "the drawing window after the failed export";
    EXPECT_TRUE(parti[0]) << "the tolerance panel gone after the export";
    EXPECT_TRUE(parti[1]) << "the tolerance panel gone after the cancelled export";
    EXPECT_NE(zvtest::read_file(douze).find("$ACADVER\n1\nAC1009\n"), std::string::npos);
    EXPECT_NE(zvtest::read_file(treize).find("$ACADVER\n1\nAC1012\n"), std::string::npos);
    // ezdxf reads both with nothing to report.
    const std::string oracle = (zvtest::source_dir() / "3d" / "dwg" / "kit" / "tests" / "dk_oracle.py").string();
    const std::string commande = "/usr/bin/python3 " + oracle + " check " + douze.string() + " " + treize.string() + " 2>&1";
    FILE* p = popen(commande.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string sortie;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) sortie.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << sortie;
    EXPECT_NE(sortie.find("AC1009\nAUDIT 0\n"), std::string::npos) << sortie;
    EXPECT_NE(sortie.find("AC1015\nAUDIT 0\n"), std::string::npos) << sortie;
}

// A drawing imported by code !1002 through the file chooser, first as DXF and then, into the
// place of the first piece (not saved), as the kit's DWG of it: each time the window takes the
// drawing's extents and the frame of the drawing is on the screen; the piece saved after each
// import holds the segments and the circle ezdxf reads in the drawing.
TEST_F(DxfExportOnScreen, ADxfThenADwgImportedThroughTheChooser)
{
    const fs::path dxf = dir_ / "FRAME.DXF", dwg = dir_ / "FRAME.DWG";
    const std::string script =
        "import ezdxf, sys\n"
        "doc = ezdxf.new('R2000')\n"
        "m = doc.modelspace()\n"
        "for a, b in (((0, 0), (200, 0)), ((200, 0), (200, 100)), ((200, 100), (0, 100)), ((0, 100), (0, 0)),\n"
        "             ((0, 0), (200, 100))):\n"
        "    m.add_line(a, b)\n"
        "m.add_circle((150, 50), 30)\n"
        "m.reset_extents((0, 0, 0), (200, 100, 0))\n"
        "doc.saveas(sys.argv[1])\n"
        "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
        "    d = e.dxf\n"
        "    if e.dxftype() == 'LINE': print('2 %.12g %.12g %.12g %.12g' % (d.start.x, d.start.y, d.end.x, d.end.y))\n"
        "    else: print('6 %.12g %.12g %.12g' % (d.center.x, d.center.y, d.radius))\n";
    std::ofstream(dir_ / "frame.py") << script;
    FILE* p = popen(("/usr/bin/python3 " + (dir_ / "frame.py").string() + " " + dxf.string()).c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string lu_ezdxf;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) lu_ezdxf += buf;
    ASSERT_EQ(pclose(p), 0);
    ASSERT_EQ(adInitAd2(16, 4096, 4096, 1024, 4096, &adct), 1);
    const AD_DB_HANDLE h = adLoadFile(dxf.c_str(), 1);
    ASSERT_NE(h, 0);
    ASSERT_EQ(adSaveFile(h, dwg.c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    adCloseAd2();

    bool choix[2] = {}, cadre[2] = {};
    int largeur[2] = {}, hauteur[2] = {};
    // The drawing's frame: its sides are the longest lit rows and columns of the main window.
    auto vu = [&](int i, const char* photo) {
        return regarde([=, &cadre, &largeur, &hauteur](Display* d, int, int) {
            usleep(1500000);
            capture(DisplayString(d), photo);
            const Window w = attend_fenetre(d, "Base:piece");
            if (!w) return;
            const Place q = place(d, w);
            // The frame's top and bottom run across the window; the grid, the circle and the
            // window's own borders (left out, 30 pixels each way) do not.
            const int y0 = q.y + 30, y1 = q.y + q.h - 30;
            Image im(d, q.x, y0, q.l, y1 - y0);
            int haut = -1, bas = -1, long_haut = 0;
            for (int y = y0; y < y1; ++y) {
                int k = 0;
                for (int x = q.x; x < q.x + q.l; ++x) k += im.lit(x, y);
                if (k > q.l * 4 / 5) {
                    if (haut < 0) haut = y, long_haut = k;
                    bas = y;
                }
            }
            cadre[i] = haut >= 0 && bas > haut + 50;
            largeur[i] = long_haut;
            hauteur[i] = bas - haut;
        });
    };
    const fs::path ici = dir_;
    auto garde = [ici](const char* nom) {
        return regarde([ici, nom](Display*, int, int) {
            attend([&] { return fs::exists(ici / "SAUV_BDD"); });
            usleep(800000);
            fs::copy_file(ici / "SAUV_BDD", ici / nom, fs::copy_options::overwrite_existing);
        });
    };
    const Execution r = run("", "",
                            {frappe("!1002"), nomme(dxf, &choix[0]), vu(0, "import_dxf.png"), SAUVE_AUTO,
                             garde("APRES_DXF"), frappe("!1002"), touche(XK_n), nomme(dwg, &choix[1]), vu(1, "import_dwg.png"),
                             SAUVE_AUTO, garde("APRES_DWG"), FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    for (int i = 0; i < 2; i++) {
        EXPECT_TRUE(choix[i]) << "the file chooser came, import " << i;
        EXPECT_TRUE(cadre[i]) << "the drawing's frame is on the screen, import " << i;
        // The extents fill the window: the frame's sides keep the drawing's proportion, 2 to 1.
        EXPECT_GT(largeur[i], 300) << i;
        EXPECT_NEAR(double(largeur[i]) / std::max(1, hauteur[i]), 2.0, 0.1) << i << ": " << largeur[i] << " x " << hauteur[i];
    }
    // The saved pieces: the elements of the drawing, each time once.
    std::vector<std::string> attendu;
    {
        std::istringstream in(lu_ezdxf);
        for (std::string l; std::getline(in, l);) attendu.push_back(l);
    }
    ASSERT_EQ(attendu.size(), 6u);
    const std::string rep = dir_.string() + "/";
    ASSERT_EQ(ouvre_acis(), 0);
    for (const char* nom : {"APRES_DXF", "APRES_DWG"}) {
        SCOPED_TRACE(nom);
        ASSERT_TRUE(fs::exists(dir_ / nom));
        ASSERT_EQ(ouvre_alloue_bdd(rep.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, rep.c_str());
        char lu[256] = "";
        const int lecture = lire_bdd_elt(rep.c_str(), nom, "SAUV_ACI", lu);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(lecture, 1);
        std::vector<std::string> elements;
        for (int n = 0; !fin_elt(n); ++n) {
            if (!valid_elt(n) || (l_type(n) != 2 && l_type(n) != 6) || l_plan(n) != 1) continue;
            double f[9] = {};
            int32_t nb = 3;
            l_tabfca(3, &nb, f, n);
            char b[160];
            if (l_type(n) == 2)
                snprintf(b, sizeof b, "2 %.12g %.12g %.12g %.12g", f[0], f[1], f[3], f[4]);
            else
                snprintf(b, sizeof b, "6 %.12g %.12g %.12g", f[6], f[7], std::hypot(f[0] - f[6], f[1] - f[7]));
            elements.push_back(b);
        }
        const std::vector<std::string>& voulu = attendu;
        // The base plane's axes come first: the drawing's elements are the last ones.
        ASSERT_GE(elements.size(), voulu.size());
        EXPECT_EQ(std::vector<std::string>(elements.end() - long(voulu.size()), elements.end()), voulu);
        // The view types and the plane occupation live in this allocator: they go with it.
        desalloue_typevue();
        desalloue_init();
        ferme_desalloue_bdd();
    }
}

// A release 12 drawing whose header gives no extents, far from the window the program starts
// with (-80..80): a frame of four lines and its two diagonals from (500, 500) to (700, 700).
// Imported by code !1002, the window takes the box of what was read: the diagonals cross at the
// drawing window's centre, where nothing of the drawing was before.
TEST_F(DxfExportOnScreen, ADrawingWithoutHeaderExtentsComesIntoSight)
{
    const fs::path loin = dir_ / "LOIN.DXF";
    {
        std::string t = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        const double c[][4] = {{500, 500, 700, 500}, {700, 500, 700, 700}, {700, 700, 500, 700},
                               {500, 700, 500, 500}, {500, 500, 700, 700}, {500, 700, 700, 500}};
        for (const auto& l : c)
            t += "0\nLINE\n8\n0\n10\n" + std::to_string(l[0]) + "\n20\n" + std::to_string(l[1]) + "\n30\n0\n11\n" +
                 std::to_string(l[2]) + "\n21\n" + std::to_string(l[3]) + "\n31\n0\n";
        std::ofstream(loin) << t + "0\nENDSEC\n0\nEOF\n";
    }
    // Points of the lower-left half of the drawing window's rising diagonal, from its centre
    // (634, 489 from the main window's corner).
    auto diagonale = [](Display* d, int x, int y) {
        const int cx = x + 634, cy = y + 489;
        int n = 0;
        for (int k : {60, 90, 120, 150, 180}) {
            Image im(d, cx - k - 10, cy + k - 10, 21, 21);
            n += im.lit_near(cx - k, cy + k, 3);
        }
        return n;
    };
    int avant = -1, apres = -1;
    bool choix = false;
    const Execution r = run("", "",
                            {regarde([&](Display* d, int x, int y) { avant = diagonale(d, x, y); }), frappe("!1002"),
                             nomme(loin, &choix), regarde([&](Display* d, int x, int y) {
                                 usleep(1500000);
                                 capture(DisplayString(d), "import_without_extents.png");
                                 apres = diagonale(d, x, y);
                             }),
                             FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix);
    EXPECT_EQ(avant, 0) << "nothing of the drawing on that diagonal before";
    EXPECT_EQ(apres, 5) << "the drawing's diagonal crosses the window after";
}

}  // namespace
