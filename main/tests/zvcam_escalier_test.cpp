// Staircases in a running zvcam of the building application: the composite stair's panel opened
// by its typed code (!751), the stair placed by two clicks; the helical panel (!753) and a
// circular stair by its centre and access point; the composite stair edited again through the
// free modification (!9050) and moved by two new clicks; the piece re-executed (!9002). The
// stairs' outlines and the panels are read back from the screen.
#include "zvcam_program.h"

#include <fstream>

namespace {

class StaircasesOnScreen : public DessinOnScreen {
protected:
    // Small stairs for the view: a model unit of 100 mm, 6 steps 40 wide, a well of 30;
    // stringers 4 thick. The values pass the dialog's checks as the settings are read.
    void SetUp() override
    {
        Program::SetUp();
        std::ofstream ini(dir_ / "DEFAULT.INI");
        ini << "#  Fichier de type config      : Ne pas modifier cette Ligne\n\n"
               "# -- Istate --\n   |ISTATE|194|6|\n\n"
               "# -- Rstate --\n   |RSTATE|9|0.01|\n   |RSTATE|176|40|\n   |RSTATE|178|30|\n   |RSTATE|180|0|\n";
    }
    // How many of the user points are lit in one image of the screen.
    int allumes(Display* d, const std::vector<P>& pts) const
    {
        Image im(d, 0, 0, 1280, 1024);
        int n = 0;
        for (const P& u : pts) {
            const P p = ecran(u[0], u[1]);
            n += im.lit_near(int(std::lround(p[0])), int(std::lround(p[1])), 2);
        }
        return n;
    }
    // Waits up to 6 s until all the points are lit; how many were.
    int attend_allumes(Display* d, const std::vector<P>& pts) const
    {
        int n = 0;
        for (int i = 0; i < 30 && n < int(pts.size()); ++i) {
            usleep(200000);
            n = allumes(d, pts);
        }
        return n;
    }
};

// The panels stand over the right half of the drawing while their command asks: the points are
// clicked in the left half. The composite stair from (-100, 70) toward +x: its left edge on
// y = 70, its right edge 40 across on y = 30, 6 treads of going 26 (the going the panel sets) up
// to x = 56. The helical stair about (-50, -25) with its access point at (-10, -25): outer circle
// of radius 40, the well of radius 15, both drawn as polygons of the 18 thirds of its steps. The edited composite stair runs from (-105, 75): its edges
// on y = 75 and 35, and the former right edge at y = 30 is gone.
TEST_F(StaircasesOnScreen, CompositeAndHelicalStairsMadeAndEdited)
{
    const std::vector<P> compo = {{-90, 70}, {-50, 70}, {-10, 70}, {30, 70}, {-90, 30}, {-50, 30}, {-10, 30}, {30, 30}};
    // Corners of the outer edge and of the well, every 20 degrees for the 6 steps of a turn in
    // thirds, away from the measuring segment on y = -40.
    std::vector<P> helice;
    for (double a : {20.0, 40.0, 100.0, 140.0, 180.0}) {
        const double r = a * M_PI / 180;
        helice.push_back({-50 + 40 * std::cos(r), -25 + 40 * std::sin(r)});
        helice.push_back({-50 + 15 * std::cos(r), -25 + 15 * std::sin(r)});
    }
    const std::vector<P> edite = {{-95, 75}, {-55, 75}, {-15, 75}, {-95, 35}, {-55, 35}, {-15, 35}};
    const std::vector<P> ancien = {{-92, 30}, {-48, 30}, {-8, 30}};
    bool panel93 = false, panel94 = false;
    int vu_compo = 0, vu_helice = 0, vu_edite = 0, reste = -1, rejoue = 0;
    std::vector<Geste> g = segment();
    for (const Geste& e : std::vector<Geste>{
             frappe("!751"),
             regarde([&](Display* d, int, int) {
                 panel93 = attend_fenetre(d, "Staircase") != 0;
                 photo("escalier_panel");
             }),
             clic(-100, 70, 1, true), clic(-60, 70, 1, false),
             regarde([&](Display* d, int, int) {
                 vu_compo = attend_allumes(d, compo);
                 photo("escalier_compose");
             }),
             frappe("!753"),
             regarde([&](Display* d, int, int) {
                 panel94 = attend_fenetre(d, "Helical staircase") != 0;
                 photo("escalier_panel_helicoidal");
             }),
             clic(-50, -25, 1, true), clic(-10, -25, 1, false),
             regarde([&](Display* d, int, int) {
                 vu_helice = attend_allumes(d, helice);
                 photo("escalier_helicoidal");
             }),
             // The free modification: the composite stair picked on its left edge, the pick
             // ended by the middle button, then its two new points.
             frappe("!9050"), clic(-70, 70, 1, false), clic(-70, 70, 2, true), clic(-105, 75, 1, true),
             clic(-60, 75, 1, false),
             regarde([&](Display* d, int, int) {
                 vu_edite = attend_allumes(d, edite);
                 reste = allumes(d, ancien);
                 photo("escalier_modifie");
             }),
             // The piece re-executed: both stairs replayed from their records, drawn again.
             touche(XK_Escape), frappe("!9002"),
             regarde([&](Display* d, int, int) {
                 usleep(1500000);
                 rejoue = attend_allumes(d, edite) + attend_allumes(d, helice);
                 photo("escalier_reexecute");
             }),
             FIN, touche(XK_n)})
        g.push_back(e);
    const Execution r = run("-a", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 0) << "the view was not measured";
    EXPECT_TRUE(panel93) << "the composite stair's panel";
    EXPECT_TRUE(panel94) << "the helical stair's panel";
    EXPECT_EQ(vu_compo, int(compo.size())) << "the composite stair's edges";
    EXPECT_EQ(vu_helice, int(helice.size())) << "the helical stair's circles";
    EXPECT_EQ(vu_edite, int(edite.size())) << "the edited stair's edges";
    EXPECT_EQ(reste, 0) << "the former place left as background";
    EXPECT_EQ(rejoue, int(edite.size() + helice.size())) << "both stairs after the re-execution";
}

// A composite stair made, the piece saved by the automatic save (!98), then the program started
// again on it: read back ("-r") and re-executed ("-e"), the stair's edges are drawn where they
// were made, the re-execution replaying its record once.
TEST_F(StaircasesOnScreen, StairReadBackAndReexecuted)
{
    const std::vector<P> compo = {{-90, 70}, {-50, 70}, {-10, 70}, {30, 70}, {-90, 30}, {-50, 30}, {-10, 30}, {30, 30}};
    int vu = 0;
    std::vector<Geste> g = segment();
    for (const Geste& e : std::vector<Geste>{frappe("!751"), clic(-100, 70, 1, true), clic(-60, 70, 1, false),
                                             regarde([&](Display* d, int, int) { vu = attend_allumes(d, compo); }),
                                             SAUVE_AUTO, FIN, touche(XK_n)})
        g.push_back(e);
    Execution r = run("-a", "", g);
    ASSERT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 0) << "the view was not measured";
    EXPECT_EQ(vu, int(compo.size())) << "the stair as made";
    ASSERT_TRUE(fs::exists(dir_ / "SAUV_BDD"));
    for (const char* option : {"-a -r", "-a -e"}) {
        int lu = 0;
        r = run(option, "",
                {regarde([&](Display* d, int, int) {
                     lu = attend_allumes(d, compo);
                     if (option[4] == 'e') photo("escalier_reexecute_e");
                 }),
                 FIN, touche(XK_n)});
        EXPECT_EQ(r.status, 0) << option << "\n" << r.sortie;
        EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "reexe_source"), option[4] == 'e' ? 1 : 0) << option;
        EXPECT_EQ(lu, int(compo.size())) << option;
    }
}

}  // namespace
