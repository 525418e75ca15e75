// The DXF exports of the running program: a segment drawn, then codes !1093 and !1097 typed,
// each answered through the file chooser and the tolerance panel; ezdxf opens both files with
// a clean audit. A cancelled tolerance panel writes nothing, and the command says it failed.
#include "zvcam_program.h"

#include "zvtest.h"

namespace {

// The path typed into the chooser's selection field, key by key, then Return.
Geste nomme(const fs::path& chemin, bool* vu)
{
    return regarde([=](Display* d, int, int) {
        Window w = 0;
        *vu = attend([&] { return (w = fenetre(d, DefaultRootWindow(d), " a file")) != 0; });
        if (!*vu) return;
        usleep(500000);
        const Place p = place(d, w);
        zvtest::fake_click(d, p.x + p.l / 2, p.y + p.h - 93);
        usleep(200000);
        for (int i = 0; i < 80; ++i) zvtest::fake_key(d, XK_Delete);
        for (int i = 0; i < 80; ++i) zvtest::fake_key(d, XK_BackSpace);
        tape_chemin(d, chemin.string());
        zvtest::fake_key(d, XK_Return);
        attend([&] { return fenetre(d, DefaultRootWindow(d), " a file") == 0; });
        usleep(300000);
    });
}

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
    // The drawing window stays on the screen after an export.
    bool reste[2] = {};
    auto fenetre_restee = [&](bool* vu, const char* photo_nom) {
        return regarde([=](Display* d, int, int) {
            *vu = attend_fenetre(d, "Base:piece") != 0;
            capture(DisplayString(d), photo_nom);
        });
    };
    const Execution r = run("", "",
                            {frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape),
                             frappe("!1093"), nomme(douze, &choix[0]), tolerance('V', &panneau[0], "dxf12_panel.png"),
                             fenetre_restee(&reste[0], "dxf12_after.png"),
                             frappe("!1097"), nomme(treize, &choix[1]), tolerance('V', &panneau[1], "dxf13_panel.png"),
                             frappe("!1093"), nomme(annule, &choix[2]), tolerance('C', &panneau[2], "dxf_cancel.png"),
                             erreur, fenetre_restee(&reste[1], "dxf_cancelled_after.png"), FIN, touche(XK_n)});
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

}  // namespace
