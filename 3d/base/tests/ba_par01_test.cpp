// Re-execution of the history on the shared X server: a chain of intersections, joins and
// middles over a base segment; the base moves at random and the piece is re-executed whole, as a
// range and one picked element, each dependent element checked against the test's own
// computation; errors, the stop key, the analysis, compaction and the undo.
#include "../../geo/tests/ge_rex_chain.h"

#include <X11/keysym.h>

#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "agc.h"
#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_msg.h"
#include "ba_par.h"
#include "bd_fic.h"
#include "bd_geo.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using getest::Chain;
using getest::coords;

std::vector<std::pair<int, int>> runs;
int observe(int code, int elt)
{
    runs.emplace_back(code, elt);
    return getest::exec_essai(code, elt);
}

std::string texte_erreur(int n)
{
    char t[1024] = "";
    int lg = 0;
    f_er_lire(0, n, t, &lg);
    return t;
}
int largeur_de(const std::string& t) { return (int)(t.size() + 1) * grx_recup_lar_carac_alpha() + 50; }
// The box of error n met by element e, which the run keeps as it was.
std::string texte_garde(int n, int e) { return texte_erreur(n) + " - " + texte_erreur(12150) + " " + std::to_string(e); }

class History : public getest::Screen {
protected:
    void before_window() override
    {
        for (const auto& f : fs::directory_iterator(zvtest::source_dir() / "data" / "msg"))
            fs::copy_file(f.path(), rep_.path() / f.path().filename());
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
    }
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        annule_double_clic();
        affecte_inter_clic(0);
        for (int b : {2, 11, 14, 15, 32, 40}) bstate[b] = 0;
        bstate[BS_OUI_3D] = 1;
        bstate[BS_SANS_PAUSE] = 1;
        bstate[BS_FILTRE_FENETRES] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
        snprintf(sstate[1], LONG_SSTATE, "%s", undo_.path().c_str());
        delai_script_ = 400ms;
        runs.clear();
        agu_exec_essai = observe;
        settle();
    }
    void TearDown() override
    {
        agu_exec_essai = nullptr;
        if (fen_ > 0) {
            ferme_fenetre_message();
            memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
            annule_double_clic();
            efface_question(0);
            f_me_close();
            f_er_close();
        }
        Screen::TearDown();
    }
    // Three free points, then the chain: deleting the points leaves room for a compaction.
    void build(double y0, double y1)
    {
        for (int k = 0; k < 3; k++) {
            spare_[k] = point(500, 300 + 20.0 * k, 0);
            e_visu(spare_[k]);
        }
        chain_.build(y0, y1);
    }
    void vers_user(double x, double y)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(fen_)))), &a);
        select_fenetre(fen_);
        double x0, y0;
        systouser(0, a.height, &x0, &y0);
        int rx, ry;
        Window e;
        XTranslateCoordinates(peer_, xwindow(fen_), DefaultRootWindow(peer_), (int)std::lround(x - x0),
                              (int)std::lround(y0 - y), &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
    }
    void on_s5(double* x, double* y)
    {
        const auto f = coords(chain_.s5);
        *x = f[0] + 0.25 * (f[3] - f[0]);
        *y = f[1] + 0.25 * (f[4] - f[1]);
    }
    // Every element as the tests see it: flags, points and record.
    static std::vector<std::string> empreintes()
    {
        std::vector<std::string> v;
        for (int n = 4; !fin_elt(n); n++) {
            std::string s = std::to_string(l_type(n)) + "|" + std::to_string(valid_elt(n)) +
                            std::to_string(l_exis(n)) + std::to_string(tes_his(n)) + "|";
            for (double x : coords(n)) s += std::to_string(x + 0.0) + ",";
            if (tes_his(n)) {
                const auto h = getest::record(n);
                for (int x : h.ent) s += std::to_string(x) + ";";
                for (const TRIPLET& t : h.tri) s += std::to_string(t.p0) + "/" + std::to_string(t.p1) + ";";
            }
            v.push_back(s);
        }
        return v;
    }
    Chain chain_;
    int spare_[3] = {-1, -1, -1};
    zvtest::TempDir rep_, undo_;
    char separateur_[CLC_LONG_NOM];
};

// Seeded moves of the base: the whole piece (9002) and a range follow it, the undo of each run
// gives the piece back as it was before the run.
TEST_F(History, WholePieceAndRangesFollowSeededMoves)
{
    build(100, 300);
    ASSERT_EQ(chain_.differences(), "");
    for (unsigned seed = 1; seed <= 100; seed++) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> y(60, 340);
        const double y0 = y(rng), y1 = y(rng);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": base to " + std::to_string(y0) + ", " + std::to_string(y1));
        chain_.move_base(y0, y1);
        const bool range = seed % 2 == 0;
        if (range) {
            // From the join on: the crossings keep their old places, the rest follows them.
            EXPECT_EQ(reexec_elt_elt_exec(dernier_elt(), chain_.s4, -1, -1, -1), 0);
            chain_.walk([&](int e) { return e >= chain_.s4; });
        } else {
            const auto avant = empreintes();
            EXPECT_EQ(reexe_source(9002, 0), 0);
            chain_.walk([](int) { return true; });
            EXPECT_EQ(nofo_dmoins, 198);
            EXPECT_EQ(nb_erreur_reexec, 0);
            if (seed % 25 == 1) {
                // The undo reads back the piece saved before the run; the run is made again.
                traite_dmoins(36, 0);
                EXPECT_EQ(empreintes(), avant);
                chain_.move_base(y0, y1);
                ASSERT_EQ(reexec_elt_elt_exec(chain_.s2, dernier_elt(), -1, -1, -1), 0);
            }
        }
        ASSERT_EQ(chain_.differences(), "");
    }
}

// A reference gone: the base no longer exists (it has no record to rebuild it); the crossings
// on it fail with 158 and keep their records and what they were, the elements after them still
// run, one error is shown, naming the first crossing; the base restored, they follow it again.
TEST_F(History, LostReferenceAndItsReturn)
{
    build(100, 300);
    std::map<size_t, std::vector<double>> avant;
    for (int e : {chain_.p1, chain_.p2}) avant[size_t(e)] = coords(e);
    chain_.move_base(140, 260);
    a_exis(chain_.base);
    std::vector<int> widths;
    runs.clear();
    const int r = joue([&] { return reexe_source(9002, 0); }, [&] { widths.push_back(ferme_fenetre_erreur()); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(widths, std::vector<int>{largeur_de(texte_garde(158, chain_.p1))}) << texte_garde(158, chain_.p1);
    EXPECT_EQ(nb_erreur_reexec, 1);
    for (int e : {chain_.p1, chain_.p2}) {
        EXPECT_EQ(l_exis(e), 1) << e << " kept";
        EXPECT_EQ(coords(e), avant[size_t(e)]) << e << " where it was";
        EXPECT_TRUE(tes_his(e)) << "the record is kept";
        EXPECT_EQ(getest::record(e).ent, (std::vector<int>{1070, 202, 1}));
    }
    bool later = false;
    for (const auto& x : runs) later = later || x.second == chain_.p4;
    EXPECT_TRUE(later) << "the elements after them still ran";
    e_exis(chain_.base);
    EXPECT_EQ(reexe_source(9002, 0), 0);
    EXPECT_EQ(nb_erreur_reexec, 0);
    for (int e : chain_.order) EXPECT_NE(l_exis(e), 0) << e;
    chain_.walk([](int) { return true; });
    EXPECT_EQ(chain_.differences(), "");
}

// The analysis (9035) stops at the first error and undoes the run: the piece is as before. It
// asks before deleting the failed element's history: No keeps it, Yes deletes it with an undo.
TEST_F(History, AnalysisUndoesAndAsksBeforeDeletingHistory)
{
    build(100, 300);
    a_exis(chain_.base);
    chain_.move_base(150, 250);
    sauv_bdd_dmoins(0, 0);  // the save compacts: the state compared is the compacted one
    const auto avant = empreintes();
    auto repond = [&](const char* lettre) {
        ASSERT_NE(attend_fenetre("Question"), 0u);
        std::this_thread::sleep_for(200ms);
        vers(500, 300), tape(lettre);
    };
    std::vector<int> widths;
    int r = joue([&] { return analyse_reexec(9035, 0); }, [&] {
        widths.push_back(ferme_fenetre_erreur());
        repond("n");
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(widths, std::vector<int>{largeur_de(texte_garde(158, chain_.p1))});
    EXPECT_EQ(empreintes(), avant) << "undone, the history kept";
    r = joue([&] { return analyse_reexec(9035, 0); }, [&] {
        ferme_fenetre_erreur();
        repond("y");
    });
    EXPECT_EQ(r, 9035) << "the analysis starts again";
    EXPECT_FALSE(tes_his(chain_.p1)) << "the failed element's history deleted";
    EXPECT_TRUE(tes_his(chain_.p2));
    EXPECT_EQ(nofo_dmoins, 198);
    traite_dmoins(36, 0);
    EXPECT_EQ(empreintes(), avant) << "the undo gives the history back";
}

// A key pending: the element loop stops after the element it ran (9999); under 9002 the
// command ends normally, under 9035 the stop is reported and nothing is returned.
TEST_F(History, StopKey)
{
    build(100, 300);
    chain_.move_base(160, 240);
    for (int nofo : {9002, 9035}) {
        SCOPED_TRACE(nofo);
        int rx, ry;
        Window enfant;
        XTranslateCoordinates(peer_, xwindow(fen_), DefaultRootWindow(peer_), 300, 200, &rx, &ry, &enfant);
        zvtest::fake_motion(peer_, rx, ry);
        touche(XK_Escape);
        XSync(peer_, False);
        std::this_thread::sleep_for(200ms);
        runs.clear();
        int der = 0, elt = 0, cyc = 0;
        EXPECT_EQ(reexecution_totale(nofo, &der, &elt, &cyc), 0);
        ASSERT_EQ(runs.size(), 1u) << "stopped after the first element run";
        EXPECT_EQ(elt, nofo == 9035 ? runs[0].second : MAXELT_gen);
        EXPECT_EQ(cyc, nofo == 9035 ? MAXPRO_gen : 0) << "the processes run after a stop under 9002 only";
    }
}

// Compaction by the bracket: three deleted points before the chain go; a range given by old
// numbers starts three lower, on the same element.
TEST_F(History, RangeShiftsAfterCompaction)
{
    build(100, 300);
    chain_.move_base(130, 270);
    for (int e : spare_) ASSERT_EQ(sup_bdd_elt(e), 1);
    const int s4 = chain_.s4, last = dernier_elt();
    runs.clear();
    EXPECT_EQ(reexec_elt_elt_exec(s4, last, -1, -1, -1), 0);
    EXPECT_EQ(dernier_elt(), last - 3);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().second, s4 - 3);
    EXPECT_EQ(runs.back().second, last - 3);
    // Bounds are swapped and clamped.
    runs.clear();
    EXPECT_EQ(reexec_elt_elt_exec(dernier_elt() + 50, 1, -1, -1, -1), 0);
    ASSERT_FALSE(runs.empty());
    EXPECT_GE(runs.front().second, 4);
    EXPECT_EQ(runs.back().second, dernier_elt());
}

// The selection (9204): a picked element is re-executed alone, under the number it bears after
// the compaction; Return re-executes the whole piece.
TEST_F(History, SelectionPicksOneElement)
{
    build(100, 300);
    ax[fen_] = 0;
    put_rap_search(3 * get_xutsys(fen_));
    istate[IS_FENETRE_ACTIVE] = fen_;
    for (int e : spare_) ASSERT_EQ(sup_bdd_elt(e), 1);
    // s5 from a moved p3: only s5 follows.
    const auto old_s5 = coords(chain_.s5);
    const double p3[3] = {320, 210, 0};
    e_tabfca(1, 3, const_cast<double*>(p3), chain_.p3);
    double x, y;
    on_s5(&x, &y);
    runs.clear();
    int r = joue([&] { return reexec_select(9204, 0); }, [&] { vers_user(x, y), clic(); });
    EXPECT_EQ(r, 9204);
    EXPECT_EQ(dernier_elt(), chain_.p4 - 3) << "compacted";
    ASSERT_EQ(runs.size(), 1u);
    const int s5 = chain_.s5 - 3;
    EXPECT_EQ(runs[0], std::make_pair(212, s5));
    const auto got = coords(s5);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(std::vector<double>(got.begin(), got.begin() + 3), std::vector<double>(p3, p3 + 3));
    EXPECT_EQ(std::vector<double>(got.begin() + 3, got.end()), std::vector<double>(old_s5.begin() + 3, old_s5.end()));
    EXPECT_EQ(nofo_dmoins, 198);
    // The answer Elements: every element, back to the menu.
    runs.clear();
    r = joue([&] { return reexec_select(9204, 0); }, [&] {
        std::this_thread::sleep_for(500ms);
        vers(150, 100), tape("e");
    });
    EXPECT_EQ(r, 0);
    size_t with_code = 0;
    for (int e = 4; !fin_elt(e); e++) {
        int code = 0;
        if (tes_his(e) && l_ent_his(1, &code, e) && code > 0) with_code++;
    }
    EXPECT_EQ(runs.size(), with_code);
    EXPECT_EQ(nofo_dmoins, 198);
}

// Saved, read back and re-executed, the piece is unchanged.
TEST_F(History, SavedReadBackAndReexecuted)
{
    build(100, 300);
    chain_.move_base(170, 230);
    ASSERT_EQ(reexe_source(9002, 0), 0);
    const std::string saved = state();
    const auto avant = empreintes();
    ferme_bdd();
    ASSERT_EQ(initialise_globales_bdd(dir_.path().c_str()), 0);
    ASSERT_EQ(ouvre_bdd(), 0);
    GLOBALE h{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(0, snap_.path().c_str(), "state.bin", 0, &version, &h), 0);
    desalloue_stucture_globale(&h);
    EXPECT_EQ(reexe_source(9002, 0), 0);
    EXPECT_EQ(empreintes(), avant);
    EXPECT_EQ(state(), saved);
}

// The silent run after an edit: from the element given to the end, nothing shown, the undo
// recorded under the caller's code; a cycle run re-executes nothing.
TEST_F(History, SilentRunFromAnElement)
{
    build(100, 300);
    chain_.move_base(120, 280);
    a_exis(chain_.base);  // the crossings would fail and show an error if they ran
    runs.clear();
    EXPECT_EQ(reexec_simplifiee(9051, chain_.s4), 0);
    EXPECT_EQ(bstate[BS_SANS_PAUSE], 1);
    EXPECT_EQ(nb_erreur_reexec, 0);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().second, chain_.s4);
    EXPECT_EQ(nofo_dapp, 9051);
    EXPECT_EQ(nofo_dmoins, 198);
    e_exis(chain_.base);
    chain_.walk([&](int e) { return e >= chain_.s4; });
    EXPECT_EQ(chain_.differences(), "");
    const auto avant = empreintes();
    runs.clear();
    EXPECT_EQ(reexec_1cycle_exec(0, 1), 0);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(empreintes(), avant);
}

// The display and error services: only the first error of a run is shown, none while bstate
// 141 is 0; a plane whose values did not move updates no window.
TEST_F(History, ErrorServices)
{
    init_erreur_reexec();
    EXPECT_EQ(print_erreur_reexec(0, 0), 1);
    EXPECT_EQ(nb_erreur_reexec, 0) << "0 is no error";
    EXPECT_EQ(print_erreur_reexec(9999, 0), 1) << "a message number no file holds shows nothing";
    EXPECT_EQ(nb_erreur_reexec, 1);
    EXPECT_EQ(print_erreur_reexec(158, 0), 0) << "a second error is not shown";
    init_erreur_reexec();
    bstate[BS_SANS_PAUSE] = 0;
    EXPECT_EQ(print_erreur_reexec(158, 0), 0);
    EXPECT_EQ(stop_reexec(), 0);
    bstate[BS_SANS_PAUSE] = 1;
    EXPECT_EQ(nb_erreur_reexec, 0);
    double v[12] = {0};
    int32_t nb = 4;
    l_tabfca(3, &nb, v, 4);
    EXPECT_EQ(maj_fenetre_reexec(v, 4), 0);
}

}  // namespace
