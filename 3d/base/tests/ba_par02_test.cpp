// History editing: the modification code of every element kind, and on the shared X server the
// element editor, its take-over, the attribute editor and the move in the element order, on a
// circle and the point at its start built by their own executors.
#include "../../geo/tests/ge_dialogue.h"
#include "../../geo/tests/ge_repm.h"
#include "../../geo/tests/ge_test.h"

#include <cmath>
#include <string>
#include <vector>

#include "ap_cmd.h"
#include "ba_dmo.h"
#include "ba_ord.h"
#include "ba_svc.h"
#include "ba_par.h"
#include "bd_cpy.h"
#include "bd_fic.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_ecr.h"
#include "ge_ecr_arc.h"
#include "ge_poi.h"
#include "io_fer.h"

namespace {

using namespace std::chrono_literals;
using getest::coords;
using getest::record;

int avec_histoire(int type, int typdef, int rejeu)
{
    const int n = aj_bdd_elt();
    e_type(type, n);
    e_plan(0, n);
    cre_his(n);
    all_ent_his(3, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, rejeu, n);
    e_stock(n);
    return n;
}

class EditCodes : public getest::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_EQ(alloc_buf_elt(), 1);
    }
    void TearDown() override
    {
        desalloc_buf_elt();
        Base::TearDown();
    }
};

// The modification command of each kind under the element editor (9051) and the free
// modification (9050): manipulation elements only under 9051.
TEST_F(EditCodes, ModificationCodeOfEveryKind)
{
    struct Case {
        int type, typdef, rejeu, code;
    } cases[] = {
        {2, 4001, 0, 9084},  {1, 4014, 0, 9084},  {2, 4950, 1141, 291}, {2, 4950, 1225, 293},
        {2, 4950, 259, 260}, {2, 4950, 1226, 630}, {2, 4950, 1227, 632}, {2, 4950, 1, 0},
        {2, 1250, 0, 9094},  {2, 1500, 0, 9097},  {2, 1400, 0, 9065},  {5, 0, 0, 9064},
        {6, 2100, 0, 9070},  {6, 1600, 0, 9068},  {9, 0, 0, 9071},     {10, 323, 0, 9098},
        {10, 500, 0, 9099},  {10, 13000, 0, 9251}, {12, 0, 0, 9251},   {11, 0, 0, 9254},
        {14, 0, 0, 9250},    {19, 0, 0, 9072},    {26, 0, 0, 9085},    {28, 0, 0, 9253},
        {29, 0, 0, 25172},   {41, 0, 0, 9081},    {50, 752, 0, 9091},  {50, 753, 0, 9096},
        {50, 754, 0, 0},     {100, 20301, 0, 9095}, {103, 20008, 0, 9090}, {101, 20000, 0, 0},
        {110, 0, 0, 9255},   {125, 0, 0, 9255},   {150, 0, 0, 0},      {200, 0, 0, 9073},
        {200, 1500, 0, 9073}, {200, 721, 0, 9087}, {200, 500, 0, 9080}, {201, 0, 0, 9088},
        {202, 0, 0, 9092},   {1, 0, 0, 9060},     {1, 1069, 0, 9060},  {1, 1070, 0, 9061},
        {1, 1075, 0, 0},     {1, 1080, 0, 9062},  {1, 1081, 0, 9093},  {1, 1090, 0, 9063},
        {1, 1100, 0, 9086},  {3, 0, 0, 9083},     {3, 1750, 0, 9083},  {3, 1850, 0, 9069},
        {3, 2500, 0, 9070},  {3, 3185, 0, 9082},  {3, 3000, 0, 0},     {204, 0, 0, 30350},
        {80, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.typdef) + "/" + std::to_string(c.rejeu));
        const int n = avec_histoire(c.type, c.typdef, c.rejeu);
        EXPECT_EQ(nofo_edit(9051, c.type, n, c.typdef), c.code);
        const bool manip = c.typdef == 4001 || c.typdef == 4014;
        EXPECT_EQ(nofo_edit(9050, c.type, n, c.typdef), manip ? 0 : c.code);
    }
}

// The transfer into the panels answers the kind when a family applies, 0 when none does, and
// writing back a circle's radius changes its record only.
TEST_F(EditCodes, TransferFamilies)
{
    double pt[3] = {10, 20, 0};
    int c = MAXELT_gen;
    ASSERT_EQ(ecrit_cerclegeom(1, 1600, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, pt, pt, 5, &c), 0);
    const double f[9] = {10, 25, 0, 10, 25, 0, 10, 20, 0};
    e_tabfca(3, 3, const_cast<double*>(f), c);
    EXPECT_EQ(affecte_state_edit(6, 9068, c, 1600), 6);
    EXPECT_EQ(rstate[RS_RAYON], 5);
    rstate[RS_RAYON] = 8;
    EXPECT_EQ(reinjecte_state_edit(6, 9068, c, 1600), 6);
    EXPECT_EQ(record(c).dou, std::vector<double>{8});
    const int s = avec_histoire(50, 754, 0);
    EXPECT_EQ(affecte_state_edit(50, 0, s, 754), 0);
    EXPECT_EQ(reinjecte_state_edit(50, 0, s, 754), 0);
    const int k = avec_histoire(2, 4950, 77);
    EXPECT_EQ(affecte_state_edit(2, 0, k, 4950), 0);
    EXPECT_EQ(affecte_state_edit(80, 0, s, 0), 0);
}

// The X fixture: a circle of radius 40 about (300, 200) and the point at its start, both with
// their records, rebuilt by their executors; a free segment.
class Editor : public getest::CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        ax[fen_] = 0;
        put_rap_search(3 * get_xutsys(fen_));
        istate[IS_FENETRE_ACTIVE] = fen_;
        bstate[BS_REEXEC_APRES_EDITION] = 1;
        snprintf(sstate[1], LONG_SSTATE, "%s", undo_.path().c_str());
        double c[3] = {300, 200, 0};
        cercle_ = MAXELT_gen;
        ASSERT_EQ(ecrit_cerclegeom(1, 1600, 0, 0, 0, 0, 4, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, c, c, 40, &cercle_), 0);
        double z[3] = {0, 0, 0};
        ASSERT_EQ(ecrit_pointgeom(1, 1090, 0, 0, 0, 0, 4, 0, 0, cercle_, -1, 1, 0, z, z, &point_), 0);
        seg_ = segment(100, 350, 0, 200, 350, 0);
        for (int e : {cercle_, point_, seg_}) {
            e_visu(e);
            e_stock(e);
        }
        ASSERT_EQ(reexec(), "");
        settle();
    }
    // Re-executes the circle and its point by their recorded codes; the errors met.
    static std::string reexec()
    {
        std::string s;
        for (int e : {cercle_, point_}) {
            int code = 0;
            l_ent_his(1, &code, e);
            if (const int r = exec_fonction(code, e)) s += std::to_string(e) + ":" + std::to_string(r) + " ";
        }
        return s;
    }
    // The model: a circle of radius r about (300, 200) starts at its top, where the point is.
    static std::string differences(double r)
    {
        std::string s;
        const std::vector<double> top = {300, 200 + r, 0};
        const auto c = coords(cercle_), p = coords(point_);
        auto loin = [](const std::vector<double>& a, const std::vector<double>& b) {
            if (a.size() < b.size()) return true;
            for (size_t i = 0; i < b.size(); i++)
                if (std::fabs(a[i] - b[i]) > 1e-9) return true;
            return false;
        };
        if (loin(c, {300, 200 + r, 0, 300, 200 + r, 0, 300, 200, 0})) s += "circle ";
        if (loin(p, top)) s += "point ";
        return s;
    }
    void repond(const char* lettre, double rayon = -1)
    {
        ASSERT_NE(attend_fenetre("Question"), 0u);
        std::this_thread::sleep_for(200ms);
        if (rayon > 0) rstate[RS_RAYON] = rayon;  // what the user types in the circle's panel
        vers(500, 300), tape(lettre);
        std::this_thread::sleep_for(150ms);
    }
    // Written as a piece file, read back into a fresh database and re-executed whole.
    void relit_et_reexecute()
    {
        const std::string saved = state();
        ferme_bdd();
        ASSERT_EQ(initialise_globales_bdd(dir_.path().c_str()), 0);
        ASSERT_EQ(ouvre_bdd(), 0);
        GLOBALE h{};
        int version = 0;
        ASSERT_EQ(lire_bdd_bin(0, snap_.path().c_str(), "state.bin", 0, &version, &h), 0);
        desalloue_stucture_globale(&h);
        EXPECT_TRUE(state() == saved) << "the piece changed";
        EXPECT_EQ(reexe_source(9002, 0), 0);
    }
    static int cercle_, point_;
    int seg_ = -1;
    zvtest::TempDir undo_;
};
int Editor::cercle_ = -1;
int Editor::point_ = -1;

// The circle edited: its panel shows the radius; the radius validated rewrites the circle's
// record, the circle and the point built on it follow. Saved, read
// back and re-executed, the piece keeps the new radius; the undo gives the old piece back.
TEST_F(Editor, EditingTheAncestorRebuildsItsDescendants)
{
    e_manip(cercle_);
    const int r = joue([&] { return edit_element(9051, 0); }, [&] { repond("v", 65); });
    EXPECT_EQ(r, 9051) << "starts again";
    EXPECT_EQ(record(cercle_).dou, std::vector<double>{65});
    EXPECT_EQ(record(cercle_).ent, (std::vector<int>{1600, 230, 2}));
    EXPECT_EQ(differences(65), "");
    EXPECT_EQ(nofo_dmoins, 198);
    EXPECT_EQ(l_manip(cercle_), 0) << "the marks are cleared";
    EXPECT_NE(rstate[RS_RAYON], 65) << "the user's own panel values come back";
    relit_et_reexecute();
    EXPECT_EQ(differences(65), "");
    EXPECT_EQ(record(cercle_).dou, std::vector<double>{65});
    // The undo reads back the piece saved before the edit.
    e_manip(cercle_);
    joue([&] { return edit_element(9051, 0); }, [&] { repond("v", 20); });
    EXPECT_EQ(differences(20), "");
    traite_dmoins(36, 0);
    EXPECT_EQ(differences(65), "");
    EXPECT_EQ(record(cercle_).dou, std::vector<double>{65});
}

// A segment between two free points and the point built on its end: the end's coordinates
// edited in the panel rewrite the segment's record, the segment and its point follow; the undo
// gives back the piece as it was when the edit began, its selection mark included.
TEST_F(Editor, EditingASegmentsEndMovesItAndThePointOnIt)
{
    const double a[3] = {100, 400, 0}, b[3] = {250, 400, 0};
    double z[3] = {0, 0, 0};
    int s = MAXELT_gen, p = MAXELT_gen;
    ASSERT_EQ(ecrit_segmentgeom(1, 1400, 2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, a, b, a,
                                b, 0, 0, &s),
              0);
    ASSERT_EQ(ecrit_pointgeom(1, 1090, 0, 0, 0, 0, 4, 0, 0, s, -1, 2, 0, z, z, &p), 0);
    for (int e : {s, p}) {
        e_visu(e);
        e_stock(e);
        int code = 0;
        l_ent_his(1, &code, e);
        ASSERT_EQ(exec_fonction(code, e), 0) << e;
    }
    // The model: the segment from (100, 400) to the end, the point on the end.
    auto ecarts = [&](double x, double y) {
        std::string d;
        const std::vector<double> cs = coords(s), cp = coords(p), attendu = {100, 400, 0, x, y, 0};
        for (size_t i = 0; i < 6; i++)
            if (cs.size() < 6 || std::fabs(cs[i] - attendu[i]) > 1e-9) d = "segment ";
        for (size_t i = 0; i < 3; i++)
            if (cp.size() < 3 || std::fabs(cp[i] - attendu[3 + i]) > 1e-9) return d + "point";
        return d;
    };
    ASSERT_EQ(ecarts(250, 400), "");
    e_manip(s);
    const std::string avant = state();
    bool montre = false;
    const int r = joue([&] { return edit_element(9051, 0); }, [&] {
        ASSERT_NE(attend_fenetre("Question"), 0u);
        std::this_thread::sleep_for(200ms);
        // The panel shows the two ends; the user types the new end.
        montre = rstate[RS_POINTS_PLAN_X1] == 100 && rstate[RS_POINTS_PLAN_Y1] == 400 && rstate[RS_POINTS_PLAN_X2] == 250 && rstate[RS_POINTS_PLAN_Y2] == 400;
        rstate[RS_POINTS_PLAN_X2] = 180, rstate[RS_POINTS_PLAN_Y2] = 250;
        vers(500, 300), tape("v");
        std::this_thread::sleep_for(150ms);
    });
    EXPECT_EQ(r, 9051);
    EXPECT_TRUE(montre) << "the ends in the panel";
    ASSERT_EQ(record(s).tri.size(), 2u);
    EXPECT_EQ(record(s).tri[1].pt[0], 180);
    EXPECT_EQ(record(s).tri[1].pt[1], 250);
    EXPECT_EQ(ecarts(180, 250), "");
    EXPECT_EQ(nofo_dmoins, 198);
    traite_dmoins(36, 0);
    EXPECT_EQ(ecarts(250, 400), "");
    EXPECT_TRUE(state() == avant) << "the undo gives the piece back";
}

// The free modification of a segment picked by its number: the elements after it are hidden
// while its ends are asked again, then shown; the segment takes the new ends and keeps its
// number; the point built on it stays until the next re-execution, which moves it.
TEST_F(Editor, FreeModificationOfASegmentHidesWhatFollows)
{
    const double a[3] = {100, 400, 0}, b[3] = {250, 400, 0};
    double z[3] = {0, 0, 0};
    int s = MAXELT_gen, p = MAXELT_gen;
    ASSERT_EQ(ecrit_segmentgeom(1, 1400, 2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, a, b, a,
                                b, 0, 0, &s),
              0);
    ASSERT_EQ(ecrit_pointgeom(1, 1090, 0, 0, 0, 0, 4, 0, 0, s, -1, 2, 0, z, z, &p), 0);
    for (int e : {s, p}) {
        e_visu(e);
        e_stock(e);
        int code = 0;
        l_ent_his(1, &code, e);
        ASSERT_EQ(exec_fonction(code, e), 0) << e;
    }
    const int dernier = dernier_elt();
    bool cache = false, avant_cache = false;
    const int r = joue([&] { return modification_degres_liberte(9050, fen_); }, [&] {
        EXPECT_TRUE(attend_invite(261));
        avant_cache = l_visu(p) == 0;
        saisit(std::to_string(s).c_str());
        std::this_thread::sleep_for(400ms);
        cache = l_visu(p) == 0 && l_visu(s) != 0;
        saisit("120;380;0");
        std::this_thread::sleep_for(300ms);
        saisit("300;330;0");
    });
    EXPECT_EQ(r, 9050) << "the segment's code becomes the command's";
    EXPECT_FALSE(avant_cache);
    EXPECT_TRUE(cache) << "the point after the segment is hidden during the modification";
    EXPECT_NE(l_visu(p), 0) << "and shown again";
    EXPECT_EQ(dernier_elt(), dernier);
    EXPECT_EQ(l_type(s), 2);
    EXPECT_EQ(coords(s), (std::vector<double>{120, 380, 0, 300, 330, 0}));
    EXPECT_EQ(coords(p), (std::vector<double>{250, 400, 0})) << "not re-executed yet";
    int code = 0;
    l_ent_his(1, &code, p);
    ASSERT_EQ(exec_fonction(code, p), 0);
    EXPECT_EQ(coords(p), (std::vector<double>{300, 330, 0}));
}

// Cancelled, the panel leaves the whole piece as it was; the same with nothing editable (error
// 231, a point of kind 1075) and with nothing selected (the selection command comes first).
TEST_F(Editor, RefusedEditsChangeNothing)
{
    const int odd = point(500, 100, 0);
    cre_his(odd);
    all_ent_his(3, odd);
    e_ent_his(0, 1075, odd);
    e_ent_his(1, 202, odd);
    e_visu(odd);
    const std::string before = state();
    e_manip(cercle_);
    int r = joue([&] { return edit_element(9051, 0); }, [&] { repond("c", 90); });
    EXPECT_EQ(r, 9051);
    EXPECT_TRUE(state() == before) << "the piece changed";
    EXPECT_EQ(differences(40), "");
    e_manip(odd);
    std::vector<int> widths;
    r = joue([&] { return edit_element(9051, 0); }, [&] { widths.push_back(ferme_fenetre_erreur()); });
    EXPECT_EQ(r, 0);
    char t[256] = "";
    int lg = 0;
    f_er_lire(0, 231, t, &lg);
    EXPECT_EQ(widths, std::vector<int>{getest::largeur_attendue(t)});
    EXPECT_EQ(l_manip(odd), 0);
    EXPECT_TRUE(state() == before) << "the piece changed";
    nofo_select = 0;
    EXPECT_EQ(edit_element(9051, 0), 500);
    EXPECT_EQ(nofo_select, 9051);
    EXPECT_EQ(edit_attribut(9052, 0), 500);
    EXPECT_EQ(formes_can(74, 0), 500);
    nofo_select = 0;
    EXPECT_TRUE(state() == before) << "the piece changed";
}

// With bstate 426 at 0 only the edited circle changes; its point keeps its place until the next
// re-execution, and the undo is recorded all the same. The take-over (9053) leaves the circle's radius in the panels.
TEST_F(Editor, WithoutFollowAndTakeOver)
{
    bstate[BS_REEXEC_APRES_EDITION] = 0;
    e_manip(cercle_);
    int r = joue([&] { return edit_element(9051, 0); }, [&] { repond("v", 55); });
    EXPECT_EQ(r, 9051);
    EXPECT_EQ(record(cercle_).dou, std::vector<double>{55});
    EXPECT_EQ(coords(point_), (std::vector<double>{300, 240, 0})) << "not re-executed";
    EXPECT_EQ(nofo_dmoins, 198) << "the edit can be undone all the same";
    EXPECT_EQ(reexec(), "");
    EXPECT_EQ(differences(55), "");
    rstate[RS_RAYON] = 1;
    const std::string before = state();
    e_manip(cercle_);
    r = edit_element(9053, 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(rstate[RS_RAYON], 55) << "the circle's radius stays in the panels";
    EXPECT_TRUE(state() == before) << "the piece changed";
}

// A circle and an arc of kind 1850 are not edited together: the arc is unmarked and unchanged.
TEST_F(Editor, DifferentCommandsAreNotEditedTogether)
{
    double pt[3] = {0, 0, 0};
    int arc = MAXELT_gen;
    ASSERT_EQ(ecrit_arcgeom(1, 1850, 3, 0, 0, 0, 0, 4, 0, 0, 1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, pt, pt,
                            12, &arc),
              0);
    const auto avant = record(arc);
    e_manip(cercle_);
    e_manip(arc);
    const int r = joue([&] { return edit_element(9051, 0); }, [&] { repond("v", 70); });
    EXPECT_EQ(r, 9051);
    EXPECT_EQ(record(cercle_).dou, std::vector<double>{70});
    EXPECT_EQ(record(arc).dou, avant.dou);
    EXPECT_EQ(l_manip(arc), 0);
}

// The attribute editor over elements of two colours and one line style: the colour is left
// unset in the mask, a new line style is written to both, each keeps its colour; the selection
// and the mask come back.
TEST_F(Editor, AttributesOfSeveralElements)
{
    e_color(4, seg_);
    e_color(6, cercle_);
    e_trait(1, seg_);
    e_trait(1, cercle_);
    e_manip(seg_);
    e_manip(cercle_);
    istate[IS_MASQUE_ATTRIBUTS] = 32767;
    int masque = -1;
    const int r = joue([&] { return edit_attribut(9052, 0); }, [&] {
        ASSERT_NE(attend_fenetre("Question"), 0u);
        std::this_thread::sleep_for(200ms);
        masque = istate[IS_MASQUE_ATTRIBUTS];
        istate[IS_TRAIT] = 3;  // the line style the user chooses
        vers(500, 300), tape("v");
    });
    EXPECT_EQ(r, 9052);
    EXPECT_EQ(masque, 32767 - 2);
    EXPECT_EQ(l_trait(seg_), 3);
    EXPECT_EQ(l_trait(cercle_), 3);
    EXPECT_EQ(l_color(seg_), 4);
    EXPECT_EQ(l_color(cercle_), 6);
    EXPECT_EQ(istate[IS_MASQUE_ATTRIBUTS], 32765);
    EXPECT_EQ(l_manip(seg_), 0);
    // The take-over keeps the model's attributes in the panels.
    e_manip(seg_);
    istate[IS_TRAIT] = 0;
    EXPECT_EQ(edit_attribut(9054, 0), 0);
    EXPECT_EQ(istate[IS_TRAIT], 3);
    EXPECT_EQ(istate[IS_COULEUR], 4);
}

// The move in the element order: the point may not go before its circle (257) nor, the mend,
// past the element built on it; a place in between renumbers the elements between.
TEST_F(Editor, PositionInTheElementOrder)
{
    double z[3] = {0, 0, 0};
    int mid = 0;
    ASSERT_EQ(ecrit_pointgeom(1, 1080, 0, 0, 0, 0, 4, 0, 0, point_, -1, 0, 0, z, z, &mid), 0);
    e_stock(mid);
    const int free1 = point(600, 100, 0), free2 = point(620, 100, 0);
    // The order: circle, point, segment, mid (built on the point), free1, free2.
    ASSERT_LT(point_, seg_);
    ASSERT_LT(seg_, mid);
    const std::string before = state();
    std::vector<int> widths;
    auto essai = [&](int pos, bool refuse) {
        widths.clear();
        const int r = joue([&] { return modif_positionbdd(9021, 0); }, [&] {
            clique_u(261, 300, 240);
            EXPECT_TRUE(attend_invite(690));
            saisit(std::to_string(pos).c_str());
            std::this_thread::sleep_for(300ms);
            if (refuse) {
                widths.push_back(ferme_fenetre_erreur());
                EXPECT_TRUE(attend_invite(690));
                vers(500, 300), touche(XK_Escape);
            }
        });
        return r;
    };
    char t[256] = "";
    int lg = 0;
    f_er_lire(0, 257, t, &lg);
    for (int pos : {cercle_, mid, free2}) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(essai(pos, true), 0);
        EXPECT_EQ(widths, std::vector<int>{getest::largeur_attendue(t)});
        EXPECT_TRUE(state() == before) << "the piece changed";
    }
    // Just before the element built on it: the segment moves down one place.
    const int p = point_, s = seg_;
    EXPECT_EQ(essai(seg_, false), 9021);
    EXPECT_EQ(l_type(s), 1);
    EXPECT_EQ(l_type(p), 2);
    EXPECT_EQ(record(s).ent[0], 1090);
    int ref = 0;
    TRIPLET tr;
    l_tri_his(0, &tr, mid);
    ref = tr.p0;
    EXPECT_EQ(ref, s) << "the middle follows the point's new number";
    EXPECT_EQ(reexe_source(9002, 0), 0);
    point_ = s;
    EXPECT_EQ(differences(40), "");
    (void)free1;
}

}  // namespace
