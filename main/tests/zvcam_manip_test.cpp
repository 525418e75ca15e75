// The manipulations run in the program as a user runs them: a segment typed into the band, a copy
// of it moved through the Copies panel's X and Y, and the segment placed by hand with a base
// point and a destination clicked; the window's pixels are read back after each.
#include "zvcam_program.h"

#include <algorithm>
#include <array>

namespace {

class ManipulationOnScreen : public DessinOnScreen {
protected:
    // The selection: a click on the segment marks it, the middle button ends the selection.
    std::vector<Geste> choisit(double u, double v) { return {clic(u, v, 1, false), clic(u, v, 2, true)}; }
};

// Types a value into a text field of a panel: the field clicked, its text erased, the value
// typed and Return.
void tape_champ(Display* d, int x, int y, const char* valeur)
{
    zvtest::fake_click(d, x, y);
    usleep(150000);
    zvtest::fake_key(d, XK_End);
    for (int i = 0; i < 14; ++i) zvtest::fake_key(d, XK_BackSpace);
    for (const char* c = valeur; *c; ++c) zvtest::fake_key(d, static_cast<unsigned long>(*c));
    zvtest::fake_key(d, XK_Return);
    usleep(150000);
}

// Manipulations, Copies, kind Translation: X 20 and Y 30 typed into the panel and Apply give one
// copy 20 to the right and 30 above; the segment stays and the panel closes. The click that
// chooses the segment, in the program's start-up state (the 3D search on, the start-up piece's
// planes projected into the window), is answered through the pick index, not by walking every
// element.
TEST_F(ManipulationOnScreen, TheCopiesPanelMovesACopyByItsValues)
{
    bool panneau = false, ferme = false;
    Vue v;
    std::vector<Geste> g = segment();
    g.push_back(frappe("!512"));
    for (const Geste& c : choisit(-50, -40)) g.push_back(c);
    g.push_back(regarde([&](Display* d, int, int) {
        if (s_ <= 0) return;
        Window w = 0;
        for (int i = 0; i < 200 && !w; ++i) {
            w = fenetre(d, DefaultRootWindow(d), "Copies");
            if (!w) usleep(50000);
        }
        panneau = w != 0;
        if (!w) return;
        usleep(300000);
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        int px = 0, py = 0;
        Window enfant;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &px, &py, &enfant);
        // The values' fields stand on the right, X then Y below the number of copies; Apply is
        // centred at the bottom.
        tape_champ(d, px + a.width - 83, py + 145, "20");
        tape_champ(d, px + a.width - 83, py + 183, "30");
        photo("copie_panneau");
        zvtest::fake_click(d, px + a.width / 2, py + a.height - 15);
        for (int i = 0; i < 200 && !ferme; ++i) {
            usleep(50000);
            ferme = fenetre(d, DefaultRootWindow(d), "Copies") == 0;
        }
        v = vue(d, {{P{-80, -40}, P{-10, -40}}, {P{-60, -10}, P{10, -10}}}, {});
        photo("copie");
    }));
    g.insert(g.end(), {FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    ASSERT_TRUE(panneau) << "no Copies panel";
    EXPECT_TRUE(ferme) << "Apply closes the panel";
    verifie(v, "copy");
    EXPECT_GE(std::count(r.journal.begin(), r.journal.end(), "candidats_pick_dra"), 1) << "no search through the index";
    EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "parcours_elements"), 0) << "a search walked every element";
}

// Manipulations, Dynamic placement: the segment chosen, a free base point clicked at (-50, -60)
// and the destination at (-50, -75) move it by (0, -15): lit at its new place, its old place
// background. The destination lies on the angular grid, which snaps the placement from the base
// point. The next placement is offered at once; Escape ends it.
TEST_F(ManipulationOnScreen, TheDynamicPlacementPutsTheSelectionWhereClicked)
{
    Vue v;
    std::vector<Geste> g = segment();
    g.push_back(frappe("!516"));
    for (const Geste& c : choisit(-50, -40)) g.push_back(c);
    g.push_back(clic(-50, -60, 1, true));
    g.push_back(clic(-50, -75, 1, false));
    g.push_back(regarde([&](Display* d, int, int) {
        if (s_ <= 0) return;
        v = vue(d, {{P{-80, -55}, P{-10, -55}}}, {{P{-80, -40}, P{-10, -40}}});
        photo("placement");
    }));
    g.insert(g.end(), {touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    verifie(v, "placement");
}

// Delete (201) takes the segment clicked and the middle button: it goes from the window; Ctrl+Z
// brings it back, drawn. The segment brought back is clicked and deleted again, and comes back
// again: each time the window shows it gone or drawn along its whole length, so the click on the
// restored segment found it. Every click is answered through the pick index.
TEST_F(ManipulationOnScreen, ADeletedSegmentBroughtBackIsDeletedAgain)
{
    const std::array<P, 2> place{P{-80, -40}, P{-10, -40}};
    std::vector<Vue> vues;
    auto regarde_segment = [&](bool drawn, const char* nom) {
        return regarde([&, drawn, nom](Display* d, int, int) {
            if (s_ <= 0) return;
            vues.push_back(drawn ? vue(d, {place}, {}) : vue(d, {}, {place}));
            photo(nom);
        });
    };
    const Geste annule = regarde([](Display* d, int, int) {
        zvtest::fake_key(d, XK_z, ControlMask);
        usleep(800000);
    });
    std::vector<Geste> g = segment();
    for (int tour = 0; tour < 2; ++tour) {
        g.push_back(frappe("!201"));
        g.push_back(clic(-50, -40, 1, false));
        g.push_back(clic(-50, -40, 2, false));
        g.push_back(regarde_segment(false, tour ? "supprime_2" : "supprime_1"));
        g.push_back(touche(XK_Escape));
        g.push_back(annule);
        g.push_back(regarde_segment(true, tour ? "rendu_2" : "rendu_1"));
    }
    g.insert(g.end(), {FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    ASSERT_EQ(vues.size(), 4u);
    const char* quoi[] = {"deleted", "brought back", "deleted again", "brought back again"};
    for (size_t i = 0; i < vues.size(); ++i) verifie(vues[i], quoi[i]);
    EXPECT_GE(std::count(r.journal.begin(), r.journal.end(), "candidats_pick_dra"), 2) << "no search through the index";
    EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "parcours_elements"), 0) << "a search walked every element";
}

}  // namespace
