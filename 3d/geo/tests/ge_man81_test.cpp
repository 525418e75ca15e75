// The dynamic manipulation on the shared X server: keys turn and scale the placement before the
// destination click, checked against rotations computed here; moves and their undo, copies with
// Control held, the chain of placements, Escape and Return.
#include "ge_mandlg.h"

#include "ba_boi.h"
#include "ba_ord.h"
#include "ge_man.h"

#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace {

using getest::coords;
using getest::record;
using getest::libre;
using getest::Pick;
using V = std::vector<double>;
using M3 = std::array<double, 9>;  // row-major

M3 identite() { return {1, 0, 0, 0, 1, 0, 0, 0, 1}; }
// Right-handed turn for column vectors: axe 0 is X, 1 is Y and other values give Z. rot(2, 90)
// sends (1, 0, 0) to (0, 1, 0).
M3 rot(int axe, double deg)
{
    const double a = deg * M_PI / 180, c = std::cos(a), s = std::sin(a);
    if (axe == 0) return {1, 0, 0, 0, c, -s, 0, s, c};
    if (axe == 1) return {c, 0, s, 0, 1, 0, -s, 0, c};
    return {c, -s, 0, s, c, 0, 0, 0, 1};
}
// All nine values are multiplied, so a turned matrix keeps its angle and lengths change alike in
// all directions.
M3 echelle(const M3& m, double f)
{
    M3 r = m;
    for (double& v : r) v *= f;
    return r;
}

// p -> m (p - b) + d for every point of the coordinates.
V place(const V& c, const M3& m, const double* b, const double* d)
{
    // Starting from a copy keeps the size, and k + 2 < size() also holds up for an empty vector,
    // where size() - 2 would wrap round.
    V r = c;
    for (size_t k = 0; k + 2 < c.size(); k += 3) {
        // The base point lands on d whatever m is: with b = (3, -4, 0) and d = (12, 7, 0), a point
        // at b gives q = 0 and comes out at (12, 7, 0).
        const double q[3] = {c[k] - b[0], c[k + 1] - b[1], c[k + 2] - b[2]};
        for (int i = 0; i < 3; i++) r[k + i] = m[3 * i] * q[0] + m[3 * i + 1] * q[1] + m[3 * i + 2] * q[2] + d[i];
    }
    return r;
}

::testing::AssertionResult proches(const V& a, const V& b, double tol = 1e-7)
{
    // Sizes are compared first because the loop indexes b by the positions of a.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    for (size_t i = 0; i < a.size(); i++)
        if (std::fabs(a[i] - b[i]) > tol)
            return ::testing::AssertionFailure() << "value " << i << ": " << a[i] << " against " << b[i];
    return ::testing::AssertionSuccess();
}

using Geste = std::function<void()>;

class DynamicManip : public getest::ManipDialogue {
protected:
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed ASSERT, so an outline left by a command
        // that stopped halfway is released before the next test.
        libere_contour_dynamique();
        ManipDialogue::TearDown();
    }
    // Three segments and two points, seeded, visible and selected.
    void piece(unsigned graine)
    {
        std::mt19937 g(graine);
        std::uniform_real_distribution<double> d(-40, 40), z(-5, 5);
        // A test may call piece() several times: the elements of earlier calls stay in the
        // database but leave this list.
        elts_.clear();
        // The compiler chooses the order in which the d(g) arguments are evaluated, so tests read
        // the coordinates back with sources() instead of expecting fixed numbers.
        for (int k = 0; k < 3; k++) elts_.push_back(segment(d(g), d(g), z(g), d(g), d(g), z(g)));
        for (int k = 0; k < 2; k++) elts_.push_back(point(d(g), d(g), z(g)));
        for (int e : elts_) e_visu(e), e_manip(e);
    }
    // Values copied in the order of elts_. Take them before the command runs, since a move changes
    // the elements in place; index i then pairs a source with its element.
    std::vector<V> sources() const
    {
        std::vector<V> v;
        for (int e : elts_) v.push_back(coords(e));
        return v;
    }
    // The piece without its selection marks, which stay as they are.
    std::string etat()
    {
        // Marks show up in state(), so they are lifted for the reading and put back, leaving the
        // command under test its selection. The scan starts at 4, past the piece's own elements 0
        // to 3.
        std::vector<int> marques;
        for (int e = 4; !fin_elt(e); e++)
            if (l_manip(e)) marques.push_back(e), a_manip(e);
        const std::string s = state();
        for (int e : marques) e_manip(e);
        return s;
    }
    ::testing::AssertionResult meme_piece(const std::string& avant)
    {
        // Unlike etat(), this drops the marks for good, to compare with a text taken without them.
        // A test that needs the selection afterwards has to mark the elements again.
        for (int e = 4; !fin_elt(e); e++) a_manip(e);
        return state() == avant ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the piece changed";
    }
    // The pointer goes to the same pixel for the base point and the destination; what tells the
    // two apart is the picks queued by lance().
    Geste clic_() { return [this] { vers(150, 100), clic(); }; }
    Geste cle(unsigned long k) { return [this, k] { vers(150, 100), touche(k); }; }
    Geste clic_controle()
    {
        return [this] {
            vers(150, 100);
            // Key codes depend on the server's keyboard mapping, so the code is looked up from the
            // symbol.
            const KeyCode c = XKeysymToKeycode(peer_, XK_Control_L);
            XTestFakeKeyEvent(peer_, c, True, 0);
            // Xlib buffers requests: without the flush the Control press could still be waiting in
            // this client when the click is made.
            XFlush(peer_);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            clic();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Without this release Control would stay down on the shared server, and later clicks
            // would count as copies.
            XTestFakeKeyEvent(peer_, c, False, 0);
            XFlush(peer_);
        };
    }
    // Runs the command under number nofo and returns its result. Picks are queued before it
    // starts; gestures are then played in order with 300 ms between them, none before the first.
    int lance(int nofo, const std::vector<Pick>& p, const std::vector<Geste>& g)
    {
        script_picks(p);
        return joue([nofo] { return manipulation_dynamique(nofo, 0); }, [&] {
            bool premier = true;
            for (const Geste& f : g) {
                if (!premier) std::this_thread::sleep_for(std::chrono::milliseconds(300));
                premier = false;
                f();
            }
        });
    }

    std::vector<int> elts_;
};

TEST_F(DynamicManip, KeysTurnAndScaleThePlacementBeforeTheClick)
{
    struct Cas {
        const char* quoi;
        std::vector<unsigned long> cles;
        M3 m;
    };
    // "-" divides by 1.01 and "+" by 0.99, so the pair leaves 1 / 0.9999, about 1.0001. On a
    // coordinate 40 from the base that is 0.004, far over the 1e-7 tolerance, so an exact identity
    // would fail here.
    const Cas cas[] = {
        {"no key: a translation", {}, identite()},
        {"8 three times then *: 10 degrees about X", {XK_8, XK_8, XK_8, XK_asterisk}, rot(0, 10)},
        {"2: -2 degrees about X", {XK_2}, rot(0, -2)},
        {"Tab then 8: 90 degrees", {XK_Tab, XK_8}, rot(0, 90)},
        {"6: -2 degrees about Y", {XK_6}, rot(1, -2)},
        {"9 then 9: 4 degrees about Z", {XK_9, XK_9}, rot(2, 4)},
        {"Tab 8 then 5: the rotation put back", {XK_Tab, XK_8, XK_5}, identite()},
        {"- then +", {XK_minus, XK_plus}, echelle(identite(), 1 / (1.01 * 0.99))},
        // A turned matrix scaled as a whole, not sheared by its diagonal alone.
        {"Tab 8, Tab, -: turned then smaller", {XK_Tab, XK_8, XK_Tab, XK_minus}, echelle(rot(0, 90), 1 / 1.01)},
        {"7 then -, then 7: the scale kept through the turn", {XK_7, XK_minus, XK_7}, echelle(rot(2, -4), 1 / 1.01)},
    };
    unsigned graine = 8100;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        piece(graine++);
        const auto avant = sources();
        const double b[3] = {3, -4, 0}, d[3] = {12, 7, 0};
        // The first click takes the base point and the last one the destination, so the keys fall
        // while the outline is being placed.
        std::vector<Geste> g{clic_()};
        for (unsigned long k : c.cles) g.push_back(cle(k));
        g.push_back(clic_());
        // Cleared in each round, so that the 198 checked below was written by this move and not
        // left by the previous case.
        nofo_dmoins = 0;
        const int dernier = dernier_elt();
        ASSERT_EQ(lance(516, {libre(b[0], b[1]), libre(d[0], d[1])}, g), 524);
        EXPECT_EQ(dernier_elt(), dernier) << "a move creates nothing";
        for (size_t i = 0; i < elts_.size(); i++) {
            EXPECT_TRUE(proches(coords(elts_[i]), place(avant[i], c.m, b, d))) << elts_[i];
            EXPECT_TRUE(l_manip(elts_[i])) << "the selection is kept for the next placement";
            EXPECT_TRUE(record(elts_[i]).ent.empty()) << "moved in place, no history";
        }
        EXPECT_EQ(nofo_dmoins, 198);
        // The move keeps its selection; without this the next case would move these elements along
        // with its own.
        for (int e : elts_) a_manip(e);
        affecte_fenetre_ref(0);
    }
}

TEST_F(DynamicManip, MoveIsUndoneAndTheChainGoesOnFromTheDestination)
{
    piece(8201);
    const auto s = sources();
    // The second move starts at d1, so d1 cancels out: a point at (5, 5) goes to (15, 5), then to
    // (15, 25), the same as one move from b to d2.
    const double b[3] = {0, 0, 0}, d1[3] = {10, 0, 0}, d2[3] = {10, 20, 0};
    ASSERT_EQ(lance(516, {libre(0, 0), libre(10, 0)}, {clic_(), clic_()}), 524);
    // 524: the base point is where the last placement ended; no base point asked.
    ASSERT_EQ(lance(524, {libre(10, 20)}, {clic_()}), 524);
    for (size_t i = 0; i < elts_.size(); i++)
        EXPECT_TRUE(proches(coords(elts_[i]), place(s[i], identite(), b, d2))) << elts_[i];
    // One undo takes back one placement, which leaves the piece at d1 and not at its starting
    // place.
    traite_dmoins(180, 0);
    for (size_t i = 0; i < elts_.size(); i++)
        EXPECT_TRUE(proches(coords(elts_[i]), place(s[i], identite(), b, d1))) << "undo of the second move";
}

TEST_F(DynamicManip, UndoOfOneMoveRestoresThePiece)
{
    piece(8202);
    const std::string avant = etat();
    ASSERT_EQ(lance(516, {libre(1, 1), libre(-6, 9)}, {clic_(), cle(XK_8), clic_()}), 524);
    // Shows that the move did change something, without which the equality after the undo would
    // prove nothing.
    EXPECT_FALSE(meme_piece(avant));
    EXPECT_EQ(nofo_dmoins, 198);
    traite_dmoins(180, 0);
    EXPECT_TRUE(meme_piece(avant));
}

TEST_F(DynamicManip, ControlClickCopiesAndFurtherCopiesStartFromTheFirstBase)
{
    piece(8203);
    const auto s = sources();
    const int dernier = dernier_elt();
    const double b[3] = {2, 2, 0}, d1[3] = {30, 2, 0}, d2[3] = {2, -30, 0};
    ASSERT_EQ(lance(516, {libre(2, 2), libre(30, 2)}, {clic_(), cle(XK_9), clic_controle()}), 524);
    EXPECT_EQ(nofo_dmoins, 150) << "undo deletes the copies";
    // With Control the sources have not moved, so this second placement is measured from b again
    // and not from d1.
    ASSERT_EQ(lance(524, {libre(2, -30)}, {clic_controle()}), 524);
    for (size_t i = 0; i < elts_.size(); i++) EXPECT_TRUE(proches(coords(elts_[i]), s[i])) << "sources stay";
    std::vector<V> nouveaux;
    for (int e = dernier + 1; !fin_elt(e); e++)
        if (valid_elt(e)) nouveaux.push_back(coords(e));
    ASSERT_EQ(nouveaux.size(), 2 * elts_.size());
    // Each copy matches its source placed by one of the two placements.
    for (size_t i = 0; i < elts_.size(); i++) {
        // The 2 degrees of key 9 belong to the first placement; the second is expected unturned.
        const V a = place(s[i], rot(2, 2), b, d1), c = place(s[i], identite(), b, d2);
        int vus = 0;
        // A match with the first placement counts 1 and with the second 2, so one of each gives 3;
        // a missing second copy leaves 1, a missing first one 2.
        for (const V& n : nouveaux) vus += proches(n, a) + 2 * proches(n, c);
        EXPECT_EQ(vus, 3) << "source " << elts_[i];
    }
}

TEST_F(DynamicManip, EscapeAndReturnAndNoSelection)
{
    piece(8204);
    const std::string avant = etat();
    // Escape at the destination: nothing moves, the selection is cleared.
    ASSERT_EQ(lance(516, {libre(0, 0)}, {clic_(), cle(XK_8), cle(XK_Escape)}), 0);
    // Checked before meme_piece(), which clears the marks itself and would hide a selection left
    // in place.
    for (int e : elts_) EXPECT_FALSE(l_manip(e));
    EXPECT_TRUE(meme_piece(avant));

    // Return before a destination: the selection is put down where the outline was, turned
    // about the base point; the outline follows the cursor, left where the click of the base
    // point put it (pixel 150, 100 of the window, counted down).
    for (int e : elts_) e_manip(e);
    const auto s = sources();
    const double b[3] = {5, 5, 0};
    // One pick is enough: it serves the base point, and Return takes the outline's position
    // instead of a destination.
    ASSERT_EQ(lance(516, {libre(5, 5)}, {clic_(), cle(XK_Tab), cle(XK_8), cle(XK_Return)}), 524);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(fen_)))), &a);
    select_fenetre(fen_);
    double u0 = 0, v0 = 0;
    systouser(0, 0, &u0, &v0);
    // Pixels are counted down and user coordinates up, hence the height: in a window 400 high, row
    // 100 is 300 above the bottom. The sum takes one pixel as one user unit from the origin that
    // systouser gives.
    const double curseur[3] = {150 + u0, a.height - 100 + v0, 0};
    for (size_t i = 0; i < elts_.size(); i++)
        EXPECT_TRUE(proches(coords(elts_[i]), place(s[i], rot(0, 90), b, curseur)));

    // A middle click asks for the selection: the command hands over and comes back.
    nofo_select = 0;
    // 500 means the selection command takes over, and nofo_select holds the number to come back
    // to.
    ASSERT_EQ(lance(516, {}, {[this] { vers(150, 100), clic(2); }}), 500);
    EXPECT_EQ(nofo_select, 516);

    // Nothing selected: the selection command first.
    for (int e : elts_) a_manip(e);
    // Called without gestures: with nothing selected it returns at once instead of waiting for a
    // click.
    EXPECT_EQ(manipulation_dynamique(516, 0), 500);
    EXPECT_EQ(nofo_select, 516);
}

}  // namespace
