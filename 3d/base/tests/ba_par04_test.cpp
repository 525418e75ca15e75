// History reinitialisation of one element and of every element.
#include "../../geo/tests/ge_dialogue.h"
#include "../../geo/tests/ge_repm.h"
#include "../../geo/tests/ge_test.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "agc.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_par.h"
#include "ba_pce.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "ba_svc.h"
#include "ge_cyc.h"
#include "ge_poi.h"
#include "tk_lis.h"

namespace {

using namespace std::chrono_literals;

class HistoryReset : public getest::Base {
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
    static int avec_histoire(int type, int typdef)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_plan(0, n);
        cre_his(n);
        all_ent_his(3, n);
        e_ent_his(0, typdef, n);
        e_ent_his(1, 202, n);
        e_stock(n);
        return n;
    }
};

// Plain geometry loses its history; work planes, solids, openings and type 3001 keep theirs.
TEST_F(HistoryReset, KindsThatKeepTheirHistory)
{
    struct Case {
        int type;
        bool garde;
    } cases[] = {{1, false}, {2, false}, {6, false}, {26, false}, {110, false}, {200, false},
                 {10, true},  {12, true},  {14, true}, {150, true}, {169, true}, {201, true},
                 {210, true}, {3001, true}, {149, false}, {170, false}, {202, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int n = avec_histoire(c.type, 1000);
        EXPECT_EQ(reinit_historique_un_elt(n), 0);
        EXPECT_EQ(tes_his(n) != 0, c.garde);
    }
    const int sans = aj_bdd_elt();
    e_type(2, sans);
    EXPECT_EQ(reinit_historique_un_elt(sans), 0) << "no history: nothing to do";
    EXPECT_EQ(reinit_historique_un_elt(-3), 0);
}

// Every element from 12 on; the reserved elements before it keep their histories.
TEST_F(HistoryReset, EveryElementFromTwelve)
{
    std::vector<int> elts;
    for (int k = 0; k < 12; k++) elts.push_back(avec_histoire(1, 1000));
    ASSERT_LE(elts.front(), 11);
    reinit_historique_tous_elts();
    for (int e : elts) EXPECT_EQ(tes_his(e) != 0, e < 12) << e;
}

// A profile cycle of three segments: the history of any one of its elements deleted, the head
// and every element of the ring lose theirs and keep their geometry; a second cycle left alone
// keeps its own. Through the whole piece, the second goes too.
TEST_F(HistoryReset, ACycleBecomesPlainGeometryWhole)
{
    auto cycle = [](double dy) {
        const int h = aj_bdd_elt();
        cre_his(h);
        all_ent_his(2, h);
        e_ent_his(0, GE_CYCLE, h);
        e_ent_his(1, 1141, h);
        all_pnt_his(1, h);
        LI li = Tli0;
        int no = h, err = 0;
        std::vector<int> v{h};
        for (int i = 0; i < 3 && err == 0; i++) {
            double e[6] = {double(i), dy, 0, double(i) + 1, dy, 0};
            err = ge_stock_elt_geo(i == 0 ? 1 : i == 2 ? 2 : 0, &li, i, GE_CYCLE, 2, 3, 4, 0, 5, e, &no);
            v.push_back(no);
        }
        EXPECT_EQ(err, 0);
        e_pnt_his(0, no, h);
        Tlifree(&li);
        return v;
    };
    while (aj_bdd_elt() < 12) {
    }
    const auto a = cycle(0), b = cycle(5);
    std::map<int, std::vector<double>> geometrie;
    for (const auto& c : {a, b})
        for (int e : c) {
            ASSERT_TRUE(tes_his(e)) << e;
            geometrie[e] = stored(e);
        }
    EXPECT_EQ(reinit_historique_un_elt(a[2]), 0);
    for (int e : a) {
        EXPECT_FALSE(tes_his(e)) << e;
        EXPECT_TRUE(valid_elt(e)) << e;
        EXPECT_EQ(stored(e), geometrie[e]) << e;
    }
    for (int e : b) EXPECT_TRUE(tes_his(e)) << "the other cycle keeps its history: " << e;
    reinit_historique_tous_elts();
    for (int e : b) {
        EXPECT_FALSE(tes_his(e)) << e;
        EXPECT_EQ(stored(e), geometrie[e]) << e;
    }
}

// On the shared X server: a segment, two points built on it, a curve without history.
class HistoryCommands : public getest::CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_FENETRE_ACTIVE] = fen_;
        snprintf(sstate[1], LONG_SSTATE, "%s/", work_.path().c_str());
        seg_ = segment(100, 100, 0, 300, 100, 0);
        double z[3] = {0, 0, 0};
        for (int m : {1, 2}) {
            int p = 0;
            ASSERT_EQ(ecrit_pointgeom(1, 1090, 0, 0, 0, 0, 4, 0, 0, seg_, -1, m, 0, z, z, &p), 0);
            e_stock(p);
            pts_.push_back(p);
        }
        for (int p : pts_) {
            int code = 0;
            l_ent_his(1, &code, p);
            ASSERT_EQ(exec_fonction(code, p), 0);
        }
        for (int e : {seg_, pts_[0], pts_[1]}) e_visu(e);
        settle();
    }
    void TearDown() override
    {
        agu_exec_essai = nullptr;
        bstate[BS_REEXEC_APRES_SAUVEGARDE] = 0;
        bstate[BS_MODE_PARAMETRIQUE] = 1;
        CommandScreen::TearDown();
    }
    void repond(const char* lettre)
    {
        ASSERT_NE(attend_fenetre("Question"), 0u);
        std::this_thread::sleep_for(200ms);
        vers(500, 300), tape(lettre);
        std::this_thread::sleep_for(150ms);
    }
    zvtest::TempDir work_;
    int seg_ = -1;
    std::vector<int> pts_;
};

// A selection made before: No (answer 3) leaves the whole piece as it was; Yes deletes the
// histories of the marked elements only, keeps the marks and records no undo.
TEST_F(HistoryCommands, DeletingTheHistoriesOfASelection)
{
    e_manip(pts_[0]);
    const std::string before = state();
    int r = joue([&] { return reinit_historique(9036, 0); }, [&] { repond("n"); });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(state() == before) << "the piece changed";
    nofo_dmoins = 36;
    r = joue([&] { return reinit_historique(9036, 0); }, [&] { repond("y"); });
    EXPECT_EQ(r, 0) << "a selection made before: back to the menu";
    EXPECT_FALSE(tes_his(pts_[0]));
    EXPECT_TRUE(tes_his(pts_[1]));
    EXPECT_EQ(l_manip(pts_[0]), 1) << "the selection made before stays";
    EXPECT_EQ(nofo_dmoins, 0) << "the pending undo is dropped";
    // Without history the point is no longer rebuilt: it keeps its place when the segment moves.
    const auto p0 = getest::coords(pts_[0]), p1 = getest::coords(pts_[1]);
    const double moved[6] = {100, 150, 0, 300, 150, 0};
    e_tabfca(1, 6, const_cast<double*>(moved), seg_);
    EXPECT_EQ(reexe_source(9002, 0), 0);
    EXPECT_EQ(getest::coords(pts_[0]), p0);
    EXPECT_NE(getest::coords(pts_[1]), p1);
}

// With the parametric mode off the display update drops the history at once.
TEST_F(HistoryCommands, ParametricModeOff)
{
    ASSERT_EQ(ouvre_bdd_dra(), 0);
    bstate[BS_MODE_PARAMETRIQUE] = 0;
    traitebdddra(pts_[1]);
    EXPECT_FALSE(tes_his(pts_[1]));
    EXPECT_TRUE(tes_his(pts_[0]));
    desalloue_bdd_dra();
}

// Links of the selection are broken; the other chains keep theirs.
TEST_F(HistoryCommands, BreakingLinks)
{
    const int a = point(10, 10, 0), b = point(20, 10, 0), c = point(30, 10, 0), d = point(40, 10, 0);
    ASSERT_EQ(e_lien(a, MAXELT_gen, b), 1);
    ASSERT_EQ(e_lien(b, a, MAXELT_gen), 1);
    ASSERT_EQ(e_lien(c, MAXELT_gen, d), 1);
    ASSERT_EQ(e_lien(d, c, MAXELT_gen), 1);
    ASSERT_TRUE(l_lien(a));
    e_manip(a);
    EXPECT_EQ(reinit_lien(9037, 0), 0);
    EXPECT_FALSE(l_lien(a));
    EXPECT_FALSE(l_lien(b));
    EXPECT_TRUE(l_lien(c));
    EXPECT_TRUE(l_lien(d));
}

// The save writes the piece that reads back equal and the configuration files of the work
// directory; with bstate 6 the piece is re-executed after it.
TEST_F(HistoryCommands, SavingThePieceAndItsConfiguration)
{
    namespace fs = std::filesystem;
    static std::vector<std::pair<int, int>> vus;
    vus.clear();
    agu_exec_essai = [](int code, int elt) {
        vus.emplace_back(code, elt);
        return 0;
    };
    const std::string saved = state();
    EXPECT_EQ(sauv_bdd_elt(98, 0), 0);
    EXPECT_TRUE(vus.empty());
    for (const char* f : {"SAUV_BDD", "DEFAULT.INI", "DEFAULT.COL"})
        EXPECT_TRUE(fs::exists(work_.path() / f)) << f;
    bstate[BS_REEXEC_APRES_SAUVEGARDE] = 1;
    EXPECT_EQ(sauv_bdd_elt(98, 0), 0);
    EXPECT_EQ(vus, (std::vector<std::pair<int, int>>{{9002, 0}}));
    agu_exec_essai = nullptr;
    // Read back into an empty piece.
    for (int e = dernier_elt(); e >= 12; e--) sup_bdd_elt(e);
    compact_elt();
    char lu[256] = "";
    ASSERT_EQ(lire_bdd_elt(sstate[1], "SAUV_BDD", "SAUV_ACI", lu), 1);
    EXPECT_TRUE(state() == saved) << "the piece read back differs";
}

// Histories rebuilt from geometry: the points built on the segment become plain points with
// a history of their own, the one the segment had stays; no reference count is left below 0
// and each is the number of references the new histories hold.
TEST_F(HistoryCommands, HistoriesFromGeometry)
{
    const int lone = point(400, 300, 0);
    ASSERT_FALSE(tes_his(lone));
    ASSERT_EQ(l_compt(seg_), 2);
    EXPECT_EQ(reinit_histo_geom(0, 0), 0);
    EXPECT_TRUE(tes_his(lone));
    std::map<int, int> refs;
    for (int e = 4; !fin_elt(e); e++) {
        if (!tes_his(e)) continue;
        for (const TRIPLET& t : getest::record(e).tri)
            for (int x : {t.p0, t.p1})
                if (x >= 0 && x < MAXELT_gen) refs[x]++;
        for (int x : getest::record(e).pnt)
            if (x >= 0 && x < MAXELT_gen) refs[x]++;
    }
    for (int e = 12; !fin_elt(e); e++) {
        EXPECT_GE(l_compt(e), 0) << e;
        EXPECT_EQ(l_compt(e), refs[e]) << e;
    }
    for (int p : pts_) {
        EXPECT_TRUE(tes_his(p));
        EXPECT_NE(getest::record(p).ent.at(0), 1090) << "no longer built on the segment";
    }
}

}  // namespace
