// Re-execution on the shared X server: a chain of points on intersections and elements built on
// them, written with their history records; the base moves and a filtered walk re-executes a
// range; every element is compared with the test's own computation, errors and the stop key with
// the whole state before and after, and the piece is saved and read back.
#include "ge_rex_chain.h"

#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <random>
#include <thread>

#include "agc.h"
#include "ba_par.h"
#include "bd_fic.h"
#include "bd_geo.h"
#include "ge_rex.h"

namespace {

using namespace std::chrono_literals;
using getest::Chain;
using getest::coords;
using getest::record;

// What the command hook saw: (function code, element) for every command the walk ran.
std::vector<std::pair<int, int>> runs;
int observe(int code, int elt)
{
    runs.emplace_back(code, elt);
    return getest::exec_essai(code, elt);
}

class Reexec : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        bstate[BS_OUI_3D] = 1;
        bstate[BS_FILTRE_FENETRES] = 0;
        bstate[BS_SANS_PAUSE] = 1;
        runs.clear();
        agu_exec_essai = observe;
    }
    void TearDown() override
    {
        agu_exec_essai = nullptr;
        if (messages_) {
            f_me_close();
            f_er_close();
        }
        Screen::TearDown();
    }
    // Only the system error's title: the walks' own messages have no text, so they open no
    // window, while a system error opens one that the user closes.
    void before_window() override
    {
        namespace fs = std::filesystem;
        rep_.write("MSG_MESS.DAT", "|0|1279|System error|\n");
        rep_.write("MSG_ERRE.DAT", "|0|1|Error|\n");
        fs::copy_file(zvtest::source_dir() / "data" / "msg" / "MSG_CALC.DAT", rep_.path() / "MSG_CALC.DAT");
        messages_ = ouvre_messages(rep_.path().string());
        ASSERT_TRUE(messages_);
    }
    zvtest::TempDir rep_;
    bool messages_ = false;
    struct Walk {
        int result, bcar, ierreur, elt_err;
    };
    static Walk walk(int first, int last, int type = -1, int layer = -1, int colour = -1, int nofo = 9002)
    {
        Walk w{0, 0, 0, -1};
        int cri[3] = {type, layer, colour};
        w.result = reexecution_elts(first, last, 1, 0, &w.bcar, 1, nofo, cri, &w.ierreur, &w.elt_err);
        return w;
    }
    // A walk whose first error is a system error: its window is closed as the user would.
    Walk walk_shown(int first, int last, int nofo = 9002)
    {
        int largeur = 0;
        const Walk w = joue([&] { return walk(first, last, -1, -1, -1, nofo); },
                            [&] { largeur = ferme_fenetre_erreur(); });
        EXPECT_GT(largeur, 0) << "the system error is shown";
        return w;
    }
};

// The base moves at random; the whole piece re-executed, every dependent follows it.
TEST_F(Reexec, ChainFollowsTheMovedBase)
{
    Chain c;
    c.build(100, 300);
    ASSERT_EQ(c.differences(), "") << "the chain as built";
    std::mt19937 rng(37);
    std::uniform_real_distribution<double> y(60, 340);
    std::vector<double> old_s5;
    for (int k = 0; k < 8; k++) {
        old_s5 = coords(c.s5);
        c.move_base(y(rng), y(rng));
        runs.clear();
        const Walk w = walk(4, dernier_elt());
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(w.bcar, 0);
        EXPECT_EQ(w.ierreur, 0);
        EXPECT_EQ(w.elt_err, dernier_elt());
        c.walk([](int) { return true; });
        EXPECT_EQ(c.differences(), "") << "move " << k;
        for (int e : c.order) EXPECT_NE(l_exis(e), 0) << e;
        // Each element with a record was run once, in increasing order, by its own code.
        std::vector<std::pair<int, int>> want;
        for (int e : c.order)
            if (e != c.base) want.emplace_back(e == c.s2 || e == c.s3 || e == c.s4 || e == c.s5 ? 212 : 202, e);
        std::vector<std::pair<int, int>> chain_runs;
        for (const auto& r : runs)
            if (r.second >= c.base) chain_runs.push_back(r);
        EXPECT_EQ(chain_runs, want);
        EXPECT_EQ(nb_erreur_reexec, 0) << "no error shown";
    }
    // What the window shows: the moved segments are drawn along their new paths.
    settle();
    const auto image = grab(fen_);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, xwindow(fen_), &a);
    auto at = [&](long x, long y) { return image[(size_t)(a.height - 1 - y) * (size_t)a.width + (size_t)x]; };
    const unsigned long fond = at(590, 10);
    auto lit_near = [&](double x, double y) {
        for (long dy = -1; dy <= 1; dy++)
            for (long dx = -1; dx <= 1; dx++)
                if (at(std::lround(x) + dx, std::lround(y) + dy) != fond) return true;
        return false;
    };
    // (The base was moved by the test, not drawn: the walk only refreshes its display record.)
    // Erasing an element draws its former path in the background, which may cut a gap where
    // that path crosses one drawn before it: most samples, not all, are lit.
    for (int e : {c.s2, c.s3, c.s4, c.s5}) {
        const auto f = coords(e);
        int lit = 0;
        for (int k = 1; k < 10; k++) lit += lit_near(f[0] + k * (f[3] - f[0]) / 10, f[1] + k * (f[4] - f[1]) / 10);
        EXPECT_GE(lit, 7) << e;
    }
    // The segment's former path was erased before it was drawn again, wherever nothing else lies.
    auto far_from_all = [&](double x, double y) {
        for (int e : c.order) {
            if (e == c.base) continue;
            const auto f = coords(e);
            if (f.size() == 3) {
                if (std::hypot(x - f[0], y - f[1]) < 8) return false;
                continue;
            }
            const double dx = f[3] - f[0], dy = f[4] - f[1];
            double t = ((x - f[0]) * dx + (y - f[1]) * dy) / (dx * dx + dy * dy);
            t = std::clamp(t, 0.0, 1.0);
            if (std::hypot(f[0] + t * dx - x, f[1] + t * dy - y) < 4) return false;
        }
        return true;
    };
    int checked = 0;
    for (int k = 1; k < 10; k++) {
        const double x = old_s5[0] + k * (old_s5[3] - old_s5[0]) / 10, y = old_s5[1] + k * (old_s5[4] - old_s5[1]) / 10;
        if (!far_from_all(x, y)) continue;
        checked++;
        EXPECT_FALSE(lit_near(x, y)) << "former path at " << k;
    }
    EXPECT_GT(checked, 3);
    screenshot("reexec_chain");
}

// Filters by range, type, layer and colour: only the elements that pass are recomputed, the
// others keep their geometry and are handed to the redrawing with flag 1.
// Without a hook the point and segment commands run on their records alone, the element buffer
// not loaded for them: the chain follows its base as with the buffer loaded for every element,
// and the piece written after either walk is the same byte for byte.
TEST_F(Reexec, OwnExecutorsFollowTheBaseWithoutTheBuffer)
{
    Chain c;
    c.build(100, 300);
    std::mt19937 rng(53);
    std::uniform_real_distribution<double> y(60, 340);
    for (int k = 0; k < 4; k++) {
        c.move_base(y(rng), y(rng));
        std::string ecrit[2];
        for (int n = 0; n < 2; n++) {
            const bool sans_hook = (n + k) % 2 == 0;
            if (sans_hook) agu_exec_essai = nullptr;
            const Walk w = walk(4, dernier_elt());
            agu_exec_essai = observe;
            EXPECT_EQ(w.result, 0) << k << " " << n;
            EXPECT_EQ(w.ierreur, 0) << k << " " << n;
            EXPECT_EQ(w.elt_err, dernier_elt()) << k << " " << n;
            c.walk([](int) { return true; });
            EXPECT_EQ(c.differences(), "") << "move " << k << (sans_hook ? ", no hook" : ", hook");
            for (int e : c.order) EXPECT_NE(l_exis(e), 0) << e;
            ecrit[n] = state();
        }
        EXPECT_EQ(ecrit[0], ecrit[1]) << "move " << k;
    }
}

TEST_F(Reexec, FilteredRanges)
{
    struct Case {
        const char* name;
        int first, last;  // -2: the chain's element named below
        int type, layer, colour;
    };
    const Case cases[] = {
        {"whole piece", 4, -1, -1, -1, -1},
        {"points only", 4, -1, 1, -1, -1},
        {"segments only", 4, -1, 2, -1, -1},
        {"layer 7", 4, -1, -1, 7, -1},
        {"colour 3", 4, -1, -1, -1, 3},
        {"up to the second crossing", 0, -2, -1, -1, -1},
        {"from the join on", -2, -1, -1, -1, -1},
        {"reversed range", -2, 4, -1, -1, -1},
        {"layer 7 and colour 3", 4, -1, -1, 7, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ferme_bdd();
        ASSERT_EQ(initialise_globales_bdd(dir_.path().c_str()), 0);
        ASSERT_EQ(ouvre_bdd(), 0);
        Chain c;
        c.build(120, 280);
        e_couche(7, c.p1), e_couche(7, c.s4), e_couche(7, c.p4);
        e_color(3, c.p2), e_color(3, c.s4), e_color(3, c.p3);
        c.move_base(90, 310);
        int first = k.first, last = k.last < 0 ? dernier_elt() : k.last;
        if (k.last == -2) last = c.p2;
        if (k.first == -2) first = k.last == 4 ? c.p2 : c.s4;
        const int lo = std::max(4, std::min(first, last)), hi = std::max(first, last);
        auto passes = [&](int e) {
            return e >= lo && e <= hi && (k.type < 0 || l_type(e) == k.type) &&
                   (k.layer < 0 || l_couche(e) == k.layer) && (k.colour < 0 || l_color(e) == k.colour);
        };
        EXPECT_EQ(reexec_elt_elt_exec(first, last, k.type, k.layer, k.colour), 0);
        c.walk(passes);
        EXPECT_EQ(c.differences(), "");
        for (const auto& r : runs) {
            EXPECT_TRUE(r.second >= lo && r.second <= hi) << "walked outside the range: " << r.second;
            EXPECT_TRUE(passes(r.second)) << "run though filtered out: " << r.second;
        }
        for (int e = 0; e < lo; e++)
            for (const auto& r : runs) EXPECT_NE(r.second, e) << "elements below the range are not run";
        runs.clear();
    }
}

// An element that is not visible is not recomputed; an element whose code is 0 or less is not
// run; elements without a record only get their display record.
TEST_F(Reexec, InvisibleAndCodelessElements)
{
    Chain c;
    c.build(100, 300);
    a_visu(c.p1);
    e_ent_his(1, 0, c.p2);
    c.move_base(150, 250);
    const Walk w = walk(4, dernier_elt());
    EXPECT_EQ(w.result, 0);
    c.walk([&](int e) { return e != c.p1 && e != c.p2; });
    EXPECT_EQ(c.differences(), "");
    for (const auto& r : runs) {
        EXPECT_NE(r.second, c.p1);
        EXPECT_NE(r.second, c.p2);
        EXPECT_NE(r.second, c.base);
    }
}

// Errors: with the range commands' code a message does not stop the walk, it is kept as the last
// error gone past; a system error stops it; with code 9035 a message stops it too. Elements after
// a stop are left exactly as they were; an element its command cannot rebuild keeps what it was.
TEST_F(Reexec, ErrorsAndWhereTheWalkStops)
{
    Chain c;
    c.build(100, 300);
    // The second crossing segment collapses to a point: it fails with its message and stays
    // where it was; the second crossing and everything built on it are rebuilt on it.
    const double same[3] = {420, 20, 0};
    e_tri_his(1, Chain::ref(-1, -1, same), c.s3);
    const std::vector<double> s3_avant = coords(c.s3);
    c.move_base(130, 270);
    Walk w = walk(c.base, dernier_elt());
    EXPECT_EQ(w.result, 0) << "the elements after the failed one are rebuilt";
    EXPECT_EQ(w.ierreur, 100) << "the failed segment's own message";
    EXPECT_EQ(w.elt_err, dernier_elt());
    EXPECT_EQ(coords(c.s3), s3_avant) << "the failed segment keeps its place";
    for (int e : {c.s3, c.p2, c.s4, c.p3, c.s5, c.p4}) EXPECT_EQ(l_exis(e), 1) << e;
    // The first crossing followed the base all the same.
    c.walk([&](int e) { return e == c.p1; });
    EXPECT_EQ(coords(c.p1), c.nodes[c.p1].fca);
    EXPECT_EQ(nb_erreur_reexec, 1) << "only the first error is shown";

    // Code 9035: the first message ends the walk there; nothing after it changes, not even the
    // existence flags.
    const double d[3] = {400, 380, 0};
    e_tri_his(1, Chain::ref(-1, -1, d), c.s3);
    ASSERT_EQ(walk(c.base, dernier_elt()).result, 0);
    e_tri_his(1, Chain::ref(-1, -1, same), c.s3);
    c.move_base(140, 260);
    std::vector<std::vector<double>> after;
    std::vector<int> exist;
    for (int e = c.s3 + 1; e <= dernier_elt(); e++) after.push_back(coords(e)), exist.push_back(l_exis(e));
    runs.clear();
    w = walk(c.base, dernier_elt(), -1, -1, -1, 9035);
    EXPECT_EQ(w.result, 100);
    EXPECT_EQ(w.elt_err, c.s3);
    for (int e = c.s3 + 1, i = 0; e <= dernier_elt(); e++, i++) {
        EXPECT_EQ(coords(e), after[(size_t)i]) << e;
        EXPECT_EQ(l_exis(e), exist[(size_t)i]) << e;
    }
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().second, c.s3);
    e_tri_his(1, Chain::ref(-1, -1, d), c.s3);

    // A system error (a construction kind no executor serves) stops the walk at once whatever
    // the caller's code; what comes after the broken point is left whole.
    ASSERT_EQ(walk(c.base, dernier_elt()).result, 0);
    e_ent_his(0, 1999, c.p1);
    c.move_base(110, 290);
    const auto snapshot = [&] {
        std::vector<std::string> v;
        for (int e = c.p1 + 1; e <= dernier_elt(); e++) {
            std::string t = std::to_string(l_exis(e)) + ":";
            for (double x : coords(e)) t += std::to_string(x) + ",";
            const auto h = record(e);
            for (int x : h.ent) t += std::to_string(x) + ",";
            for (const TRIPLET& r : h.tri) t += std::to_string(r.p0) + "/" + std::to_string(r.p1) + ",";
            v.push_back(t);
        }
        return v;
    };
    const auto before = snapshot();
    const std::vector<double> p1_avant = coords(c.p1);
    runs.clear();
    w = walk_shown(c.base, dernier_elt());
    EXPECT_EQ(w.result, -30003);
    EXPECT_EQ(w.elt_err, c.p1);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().second, c.p1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(l_exis(c.p1), 1) << "the broken point is kept";
    EXPECT_EQ(coords(c.p1), p1_avant);
    w = walk_shown(c.base, dernier_elt(), 9035);
    EXPECT_EQ(w.result, -30003);
    EXPECT_EQ(nb_erreur_reexec, 1);
    EXPECT_EQ(snapshot(), before);
}

// Escape at the keyboard stops the walk after the element it was processing: 9999, and nothing
// after that element is touched.
TEST_F(Reexec, StopKeyEndsTheWalk)
{
    Chain c;
    c.build(100, 300);
    c.move_base(160, 240);
    std::vector<std::vector<double>> after;
    for (int e = c.s2 + 1; e <= dernier_elt(); e++) after.push_back(coords(e));
    int rx, ry;
    Window enfant;
    XTranslateCoordinates(peer_, xwindow(fen_), DefaultRootWindow(peer_), 300, 200, &rx, &ry, &enfant);
    zvtest::fake_motion(peer_, rx, ry);
    touche(XK_Escape);
    XSync(peer_, False);
    std::this_thread::sleep_for(200ms);
    runs.clear();
    const Walk w = walk(c.s2, dernier_elt());
    EXPECT_EQ(w.result, 9999);
    EXPECT_EQ(w.elt_err, c.s2);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].second, c.s2);
    for (int e = c.s2 + 1, i = 0; e <= dernier_elt(); e++, i++) EXPECT_EQ(coords(e), after[(size_t)i]) << e;
}

// Escape pressed while the walk runs stops it, whether pressed in the middle of the walk or
// while its last command runs: 9999, the element it stopped after at or past the one running at
// the press, nothing after that element touched, and no key left for the next command.
TEST_F(Reexec, StopKeyPressedDuringTheWalkStopsIt)
{
    for (bool last : {false, true}) {
        const char* name = last ? "at the last command" : "in the middle";
        Chain c;
        c.build(100, 300);
        c.move_base(160, 240);
        int rx, ry;
        Window enfant;
        XTranslateCoordinates(peer_, xwindow(fen_), DefaultRootWindow(peer_), 300, 200, &rx, &ry, &enfant);
        zvtest::fake_motion(peer_, rx, ry);
        XSync(peer_, False);
        std::this_thread::sleep_for(100ms);
        static int cible, appuye_a;
        static std::function<void()> appuie;
        cible = c.s2 + 2;
        if (last)
            for (int e = c.s2; e <= dernier_elt(); e++)
                if (tes_his(e)) cible = e;
        appuye_a = -1;
        appuie = [this] {
            touche(XK_Escape);
            XSync(peer_, False);
            std::this_thread::sleep_for(100ms);  // the key reaches the program's queue
        };
        std::vector<std::vector<double>> before;
        for (int e = 0; e <= dernier_elt(); e++) before.push_back(coords(e));
        runs.clear();
        agu_exec_essai = [](int code, int elt) {
            runs.emplace_back(code, elt);
            const int r = getest::exec_essai(code, elt);
            if (elt == cible) {
                appuye_a = elt;
                appuie();
            }
            return r;
        };
        const Walk w = walk(c.s2, dernier_elt());
        agu_exec_essai = observe;
        EXPECT_EQ(w.result, 9999) << name;
        ASSERT_GE(appuye_a, 0) << name;
        EXPECT_GE(w.elt_err, appuye_a) << name;
        ASSERT_FALSE(runs.empty());
        EXPECT_LE(runs.back().second, w.elt_err) << name;
        for (int e = w.elt_err + 1; e <= dernier_elt(); e++)
            EXPECT_EQ(coords(e), before[size_t(e)]) << name << ": element " << e;
        EXPECT_EQ(stop_reexec(), 0) << name;
    }
}

// The rules that recognise profile commands and count their references, and the codes whose
// result is not reported.
TEST_F(Reexec, ProfileRules)
{
    const int profil[] = {259,   278,   288,   431,   1141,  1225,  2099,  20200, 20210,
                          20302, 30200, 30201, 30202, 30203, 30206, 30208, 30209, 30530};
    for (int code : profil) EXPECT_EQ(profil_elt(code), 1) << code;
    for (int code : {0, -259, 202, 212, 258, 260, 30531, 30207, 20201, 9200}) EXPECT_EQ(profil_elt(code), 0) << code;
    for (int code : {30530, 30531}) EXPECT_EQ(test_affichage_erreur_reexec(code), 0) << code;
    for (int code : {0, 202, 212, 259, 30529, 30532}) EXPECT_EQ(test_affichage_erreur_reexec(code), 1) << code;
    struct Case {
        int typdef, count, want;
    };
    const Case cases[] = {
        {20220, 5, 1}, {20221, 0, 1}, {9000, 4, 1}, {9009, 3, 1}, {8999, 3, 3}, {9010, 2, 2}, {20222, 4, 4}, {1400, 2, 2},
    };
    for (const Case& c : cases) {
        const int e = aj_bdd_elt();
        cre_his(e);
        all_ent_his(3, e);
        e_ent_his(0, c.typdef, e);
        e_ent_his(1, 259, e);
        e_ent_his(2, c.count, e);
        EXPECT_EQ(nb_profil_elt(e), c.want) << c.typdef;
    }
}

// Profile commands: their references are rebuilt and written back, the command is run with the
// profile in place and the walk notes that it met one; a profile whose elements are gone is not
// run and its error is reported; a result of code 30530 is not reported.
TEST_F(Reexec, ProfileCommands)
{
    Chain c;
    c.build(100, 300);
    // A command on the one-segment profile s4 and the single element p4, and one on s4 alone.
    auto profile_user = [](int code, std::vector<std::pair<int, int>> refs) {
        const int e = aj_bdd_elt();
        cre_his(e);
        all_ent_his(3, e);
        e_ent_his(0, 5000, e);
        e_ent_his(1, code, e);
        e_ent_his(2, (int)refs.size(), e);
        all_tri_his((int)refs.size(), e);
        for (size_t i = 0; i < refs.size(); i++) {
            TRIPLET t = Chain::ref(refs[i].first, refs[i].second, nullptr);
            t.m0 = 0;
            t.m1 = 0;
            e_tri_his((int)i, t, e);
        }
        e_type(4, e);
        e_plan(0, e);
        e_stock(e);
        return e;
    };
    const int u1 = profile_user(259, {{c.s4, c.s4}, {c.p4, c.p4}});
    const int u2 = profile_user(30530, {{c.s4, c.s4}});
    // The profile commands answer through the hook: 0, or 66 for the second.
    static std::vector<std::pair<int, int>> profile_runs;
    profile_runs.clear();
    agu_exec_essai = [](int code, int elt) {
        if (code == 259 || code == 30530) {
            profile_runs.emplace_back(code, elt);
            return code == 259 ? 0 : 66;
        }
        return getest::exec_essai(code, elt);
    };
    c.move_base(150, 250);
    Walk w = walk(c.base, dernier_elt());
    EXPECT_EQ(w.bcar, 1);
    EXPECT_EQ(w.result, 66) << "the last element's message";
    EXPECT_EQ(profile_runs, (std::vector<std::pair<int, int>>{{259, u1}, {30530, u2}}));
    c.walk([](int) { return true; });
    EXPECT_EQ(c.differences(), "");
    auto h = record(u1);
    ASSERT_EQ(h.tri.size(), 2u);
    EXPECT_EQ(h.tri[0].p0, c.s4);
    EXPECT_EQ(h.tri[0].m0, 0);
    EXPECT_EQ(h.tri[0].p1, c.s4);
    EXPECT_EQ(h.tri[1].p0, c.p4);
    // Reported: every element run but u2 (code 30530), whose 66 is not among them.
    int with_code = 0;
    for (int e = c.base; e <= dernier_elt(); e++) {
        int code = 0;
        if (tes_his(e) && l_ent_his(1, &code, e) && code > 0) with_code++;
    }
    EXPECT_GT(with_code, 1);
    EXPECT_EQ(nb_erreur_reexec, 0);

    // The first element of u1's profile gone: its profile cannot be rebuilt, it is not run.
    ASSERT_EQ(sup_bdd_elt(c.s4), 1);
    profile_runs.clear();
    w = walk(u1, u1);
    EXPECT_EQ(w.result, 203);
    EXPECT_TRUE(profile_runs.empty());
    EXPECT_EQ(nb_erreur_reexec, 1);
    EXPECT_EQ(l_exis(u1), 1) << "its existence flag was set before the attempt";
    // A walk that does not take non-profile elements still runs the profile commands.
    ASSERT_EQ(recup_bdd_elt(c.s4), 1);
    runs.clear();
    profile_runs.clear();
    int cri[3] = {-1, -1, -1}, bcar = 0, err = 0, last = 0;
    EXPECT_EQ(reexecution_elts(c.base, dernier_elt(), 0, 0, &bcar, 0, 9002, cri, &err, &last), 66);
    EXPECT_EQ(profile_runs, (std::vector<std::pair<int, int>>{{259, u1}, {30530, u2}}));
    agu_exec_essai = observe;
}

// After re-execution the piece is saved and read back: every element, its points and its record
// come back, and re-executing the read piece changes nothing.
TEST_F(Reexec, SavedAndReadBack)
{
    Chain c;
    c.build(100, 300);
    c.move_base(170, 230);
    ASSERT_EQ(walk(4, dernier_elt()).result, 0);
    c.walk([](int) { return true; });
    ASSERT_EQ(c.differences(), "");
    const std::string saved = state();
    const int last = dernier_elt();
    std::vector<getest::Record> records;
    for (int e : c.order) records.push_back(record(e));
    ferme_bdd();
    ASSERT_EQ(initialise_globales_bdd(dir_.path().c_str()), 0);
    ASSERT_EQ(ouvre_bdd(), 0);
    GLOBALE h{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(0, snap_.path().c_str(), "state.bin", 0, &version, &h), 0);
    desalloue_stucture_globale(&h);
    ASSERT_EQ(dernier_elt(), last);
    EXPECT_EQ(c.differences(), "") << "the points read back";
    for (size_t i = 0; i < c.order.size(); i++) {
        const auto r = record(c.order[i]);
        EXPECT_EQ(r.ent, records[i].ent);
        ASSERT_EQ(r.tri.size(), records[i].tri.size());
        for (size_t k = 0; k < r.tri.size(); k++) {
            EXPECT_EQ(r.tri[k].p0, records[i].tri[k].p0);
            EXPECT_EQ(r.tri[k].p1, records[i].tri[k].p1);
        }
        EXPECT_NE(l_exis(c.order[i]), 0);
    }
    EXPECT_EQ(walk(4, dernier_elt()).result, 0);
    EXPECT_EQ(c.differences(), "") << "re-executed after reading";
    EXPECT_EQ(state(), saved) << "and written again byte for byte";
    // The read piece follows a new move of its base.
    c.move_base(120, 330);
    ASSERT_EQ(walk(4, dernier_elt()).result, 0);
    c.walk([](int) { return true; });
    EXPECT_EQ(c.differences(), "");
}

}  // namespace
