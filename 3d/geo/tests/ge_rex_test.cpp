// Re-execution on the shared X server: a chain of points on intersections and elements built on
// them, written with their history records; the base moves and a filtered walk re-executes a
// range; every element is compared with the test's own computation, errors and the stop key with
// the whole state before and after, and the piece is saved and read back.
#include "ge_rex_chain.h"

#include <X11/keysym.h>

#include <random>
#include <thread>

#include "agc.h"
#include "ba_interim_37b.h"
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
    return exec_fonction(code, elt);
}

class Reexec : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        runs.clear();
        agu_exec_essai = observe;
    }
    void TearDown() override
    {
        agu_exec_essai = nullptr;
        Screen::TearDown();
    }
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
    static std::vector<int> reported()
    {
        std::vector<int> v;
        for (int i = 0; i < nb_erreurs_reexec(); i++) v.push_back(erreur_reexec(i));
        return v;
    }
    static std::vector<std::pair<int, int>> traced()
    {
        std::vector<std::pair<int, int>> v;
        for (int i = 0; i < nb_traces_reexec(); i++) {
            int flag = -1;
            const int e = trace_reexec(i, &flag);
            v.emplace_back(e, flag);
        }
        return v;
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
    for (int k = 0; k < 8; k++) {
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
        EXPECT_EQ(reported(), std::vector<int>(runs.size(), 0)) << "every result reported";
    }
}

// Filters by range, type, layer and colour: only the elements that pass are recomputed, the
// others keep their geometry and are handed to the redrawing with flag 1.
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
        for (const auto& [e, flag] : traced()) {
            EXPECT_TRUE(e >= lo && e <= hi) << "walked outside the range: " << e;
            if (tes_his(e)) {
                EXPECT_EQ(flag, passes(e) ? 0 : 1) << e;
            }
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
    int flag = -1;
    bool seen = false;
    for (const auto& [e, f] : traced())
        if (e == c.p1) seen = true, flag = f;
    EXPECT_TRUE(seen);
    EXPECT_EQ(flag, 1);
}

// Errors: with the range commands' code a message does not stop the walk, it is kept as the last
// error gone past; a system error stops it; with code 9035 a message stops it too. Elements after
// a stop are left exactly as they were.
TEST_F(Reexec, ErrorsAndWhereTheWalkStops)
{
    Chain c;
    c.build(100, 300);
    // The second crossing segment collapses to a point: it fails with its message, and the
    // second crossing and everything built on it lose their existence.
    const double same[3] = {420, 20, 0};
    e_tri_his(1, Chain::ref(-1, -1, same), c.s3);
    c.move_base(130, 270);
    Walk w = walk(c.base, dernier_elt());
    EXPECT_EQ(w.result, 158) << "the last element's own message";
    EXPECT_EQ(w.ierreur, 158);
    EXPECT_EQ(w.elt_err, dernier_elt());
    for (int e : {c.s3, c.p2, c.s4, c.p3, c.s5, c.p4}) EXPECT_EQ(l_exis(e), 0) << e;
    // The first crossing followed the base all the same.
    c.walk([&](int e) { return e == c.p1; });
    EXPECT_EQ(coords(c.p1), c.nodes[c.p1].fca);
    EXPECT_EQ(reported(), (std::vector<int>{0, 100, 0, 158, 158, 158, 158, 158}));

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
    runs.clear();
    w = walk(c.base, dernier_elt());
    EXPECT_EQ(w.result, -30003);
    EXPECT_EQ(w.elt_err, c.p1);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().second, c.p1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(l_exis(c.p1), 0);
    w = walk(c.base, dernier_elt(), -1, -1, -1, 9035);
    EXPECT_EQ(w.result, -30003);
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

}  // namespace
