// The clipboard on the real annex database 4 and the altitude change, on the shared X server:
// cut and its undo, copy, pastes placed by a click and keys against a placement computed here,
// Escape leaving the pasted elements as they were copied, histories that do not travel, and the
// altitude written into source histories with and without re-execution.
#include "ge_mandlg.h"

#include "ba_boi.h"
#include "ba_dem.h"
#include "ba_mem.h"
#include "ba_ord.h"
#include "bd_cpy.h"
#include "ge_man.h"
#include "ge_poi.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace {

using getest::coords;
using getest::libre;
using getest::Pick;
using getest::record;
using V = std::vector<double>;

::testing::AssertionResult proches(const V& a, const V& b, double tol = 1e-7)
{
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    for (size_t i = 0; i < a.size(); i++)
        if (std::fabs(a[i] - b[i]) > tol)
            return ::testing::AssertionFailure() << "value " << i << ": " << a[i] << " against " << b[i];
    return ::testing::AssertionSuccess();
}

// p -> R (p - b) + d, R the turn by deg about X (right-handed).
V place(const V& c, double deg, const double* b, const double* d)
{
    // X is merely shifted; Y and Z turn. At 90 degrees, with b and d at the origin, (0, 1, 0)
    // becomes (0, 0, 1).
    const double a = deg * M_PI / 180, co = std::cos(a), s = std::sin(a);
    V r = c;
    for (size_t k = 0; k + 2 < c.size(); k += 3) {
        const double q[3] = {c[k] - b[0], c[k + 1] - b[1], c[k + 2] - b[2]};
        r[k] = q[0] + d[0];
        r[k + 1] = co * q[1] - s * q[2] + d[1];
        r[k + 2] = s * q[1] + co * q[2] + d[2];
    }
    return r;
}

using Geste = std::function<void()>;

// Fixture for commands that switch between the drawing's database and annex 4. It remembers the
// drawing's index in ibdd_, and each test has to be back there before it reads elements.
class Clipboard : public getest::ManipDialogue {
protected:
    void SetUp() override
    {
        ManipDialogue::SetUp();
        // A fatal failure in the base SetUp leaves that function but not this one, so it is tested
        // before the database is used.
        if (HasFatalFailure()) return;
        // Re-execution is off unless a test asks for it; the altitude test sets it for each of its
        // cases.
        bstate[BS_REEXEC_APRES_EDITION] = 0;
        ibdd_ = indice_passerelle_bdd();
    }
    void TearDown() override
    {
        // The annex is closed so that no test inherits the clipboard of another. The drawing's
        // index is set before and again after, since closing involves switching databases, and the
        // base fixture must find the drawing current.
        passerelle_bdd(ibdd_);
        if (test_passerelle_bdd(4)) ferme_multi_bdd_annexe(4);
        passerelle_bdd(ibdd_);
        ManipDialogue::TearDown();
    }
    // Segments and points, seeded, visible and selected.
    std::vector<int> piece(unsigned graine)
    {
        std::mt19937 g(graine);
        std::uniform_real_distribution<double> d(-40, 40), z(-5, 5);
        std::vector<int> v;
        for (int k = 0; k < 3; k++) v.push_back(segment(d(g), d(g), z(g), d(g), d(g), z(g)));
        for (int k = 0; k < 2; k++) v.push_back(point(d(g), d(g), z(g)));
        for (int e : v) e_visu(e), e_manip(e);
        return v;
    }
    std::string etat()
    {
        // Same precaution as the reading of state() elsewhere: marks are part of it, so they are
        // lifted and then restored for the command that follows.
        std::vector<int> marques;
        for (int e = 4; !fin_elt(e); e++)
            if (l_manip(e)) marques.push_back(e), a_manip(e);
        const std::string s = state();
        for (int e : marques) e_manip(e);
        return s;
    }
    // New elements are found by number: callers pass dernier_elt() + 1 read just before a paste.
    // valid_elt() skips numbers whose element has been deleted.
    static std::vector<int> valides_depuis(int premier)
    {
        std::vector<int> v;
        for (int e = premier; !fin_elt(e); e++)
            if (valid_elt(e)) v.push_back(e);
        return v;
    }
    // The centre of the box of the coordinates, at z 0 as a free base point takes it.
    static std::array<double, 3> centre(const std::vector<V>& cs)
    {
        // Bounds start reversed so that the first point sets both: x from -10 to 30 gives 10. The
        // paste takes this centre as its base point, which is why no pick is given for it.
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (const V& c : cs)
            for (size_t k = 0; k + 2 < c.size(); k += 3)
                for (int i = 0; i < 2; i++) lo[i] = std::min(lo[i], c[k + i]), hi[i] = std::max(hi[i], c[k + i]);
        return {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, 0};
    }
    Geste clic_() { return [this] { vers(150, 100), clic(); }; }
    Geste cle(unsigned long k) { return [this, k] { vers(150, 100), touche(k); }; }
    // Plays a paste and returns its result. A pick stands for the destination, so a paste ended by
    // Escape is given none.
    int colle(const std::vector<Pick>& p, const std::vector<Geste>& g)
    {
        script_picks(p);
        return joue([] { return coller_geom(522, 0); }, [&] {
            bool premier = true;
            for (const Geste& f : g) {
                if (!premier) std::this_thread::sleep_for(std::chrono::milliseconds(300));
                premier = false;
                f();
            }
        });
    }
    // Every element of sources placed has exactly one match among the new ones.
    void copies(const std::vector<V>& sources, const std::vector<int>& nouveaux, double deg, const double* b,
                const double* d)
    {
        // A fatal failure here leaves this helper and not the calling test, which goes on with its
        // next check.
        ASSERT_EQ(nouveaux.size(), sources.size());
        for (const V& s : sources) {
            // Copies are matched by position in space, not by number, so the order in which the
            // paste creates them does not matter. 0 would mean a lost element and 2 a doubled one.
            int vus = 0;
            for (int n : nouveaux) vus += proches(coords(n), place(s, deg, b, d));
            EXPECT_EQ(vus, 1);
        }
        for (int n : nouveaux) {
            EXPECT_TRUE(record(n).ent.empty()) << "no history after placement: " << n;
            EXPECT_FALSE(l_manip(n));
        }
    }

    int ibdd_ = 0;
};

TEST_F(Clipboard, CutIsUndoneAndThePasteIsPlacedWhereTheUserPutsIt)
{
    const auto elts = piece(9101);
    const std::string avant = etat();
    std::vector<V> sources;
    for (int e : elts) sources.push_back(coords(e));

    // A value other than 0, so that the reset checked after the cut can be seen.
    rstate[RS_ALTITUDE] = 4;
    ASSERT_EQ(couper_geom(520, 0), 0);
    EXPECT_EQ(rstate[RS_ALTITUDE], 0) << "the database switches reset the altitude";
    for (int e : elts) EXPECT_FALSE(valid_elt(e)) << e;
    EXPECT_EQ(nofo_dmoins, 160);
    traite_dmoins(180, 0);
    // avant was taken without marks, so any that the undo brings back are lifted before comparing.
    for (int e = 4; !fin_elt(e); e++) a_manip(e);
    EXPECT_EQ(state(), avant) << "the undo of the cut brings the elements back";

    // The marks have just been cleared, and the cut needs a selection. This second cut is the one
    // that is pasted.
    for (int e : elts) e_manip(e);
    ASSERT_EQ(couper_geom(520, 0), 0);
    // Read after the cut and before the paste, so the numbers from here on belong to the pasted
    // elements.
    const int premier = dernier_elt() + 1;
    // The centre comes from coordinates saved before the cut, as the elements themselves are
    // deleted by now.
    const auto b = centre(sources);
    const double d[3] = {15, -25, 0};
    ASSERT_EQ(colle({libre(d[0], d[1])}, {cle(XK_Tab), cle(XK_8), clic_()}), 0);
    copies(sources, valides_depuis(premier), 90, b.data(), d);
    EXPECT_EQ(nofo_dmoins, 150) << "the undo deletes what the paste made";
}

TEST_F(Clipboard, CopyKeepsTheSelectionAndTwoPastesAreIndependent)
{
    const auto elts = piece(9102);
    std::vector<V> sources;
    for (int e : elts) sources.push_back(coords(e));
    // state() is used directly and not etat(), because here the marks must survive too.
    const std::string avant = state();
    nofo_dmoins = 0;
    ASSERT_EQ(copier_geom(521, 0), 0);
    EXPECT_EQ(state(), avant) << "nothing changes, marks included";
    for (int e : elts) EXPECT_TRUE(l_manip(e));
    EXPECT_EQ(nofo_dmoins, 0) << "no undo recorded";

    const auto b = centre(sources);
    const double d1[3] = {100, 0, 0}, d2[3] = {0, 100, 0};
    int premier = dernier_elt() + 1;
    // The pasted elements keep their own attributes though manipulated elements take the
    // current ones.
    bstate[BS_ATTRIBUTS_COURANTS_MANIP] = 1;
    // Set after the piece was drawn, so the sources do not carry these values. All sources were
    // drawn under the same settings, which lets elts[0] stand for them.
    istate[IS_COULEUR] = 9, istate[IS_GROUPE] = 3, istate[IS_COUCHE] = 4;
    ASSERT_EQ(colle({libre(d1[0], d1[1])}, {clic_()}), 0);
    // The paste must leave the user's setting as it found it, even though it does not apply it to
    // the pasted elements.
    EXPECT_EQ(bstate[BS_ATTRIBUTS_COURANTS_MANIP], 1);
    for (int e = premier; !fin_elt(e); e++)
        if (valid_elt(e)) {
            EXPECT_EQ(l_color(e), l_color(elts[0])) << e;
            EXPECT_EQ(l_groupe(e), l_groupe(elts[0])) << e;
            EXPECT_EQ(l_couche(e), l_couche(elts[0])) << e;
        }
    bstate[BS_ATTRIBUTS_COURANTS_MANIP] = 0;
    for (int e : elts) EXPECT_FALSE(l_manip(e)) << "the paste cleared the marks first";
    const auto un = valides_depuis(premier);
    copies(sources, un, 0, b.data(), d1);
    // Moved past the first paste, or its copies would be counted among those of the second.
    premier = dernier_elt() + 1;
    ASSERT_EQ(colle({libre(d2[0], d2[1])}, {clic_()}), 0);
    const auto deux = valides_depuis(premier);
    copies(sources, deux, 0, b.data(), d2);
    // Independent: moving the first copies leaves the second ones alone.
    std::vector<V> avant_deux;
    // Read before the first copies are written over: if the two pastes shared their coordinates,
    // the change would show in the second ones.
    for (int n : deux) avant_deux.push_back(coords(n));
    for (int n : un) { const double z[3] = {0, 0, 0}; e_tabfca(1, 1, z, n); }
    for (size_t i = 0; i < deux.size(); i++) EXPECT_TRUE(proches(coords(deux[i]), avant_deux[i]));
    for (size_t i = 0; i < elts.size(); i++) EXPECT_TRUE(proches(coords(elts[i]), sources[i])) << "sources stay";
}

TEST_F(Clipboard, EscapeLeavesThePastedElementsWithoutTheirClipboardHistory)
{
    // A linked copy: its history names its source, which the clipboard does not hold.
    const int a = segment(1, 2, 0, 5, 6, 0);
    MANIPULATION m;
    // A linked copy is made in this order: initial values, kind and source, a new element copied
    // from the source, the record written, then executed. The segment from (1, 2, 0) to (5, 6, 0)
    // gives one from (11, 2, 3) to (15, 6, 3).
    init_structure_manip(&m);
    m.typdef = 4001;
    m.creat = 0;
    m.tri[0].pt[0] = 10, m.tri[0].pt[1] = 0, m.tri[0].pt[2] = 3;
    m.ind = a;
    m.noelt = aj_cpy_bdd_elt(1, a);
    ASSERT_GT(m.noelt, 0);
    ASSERT_EQ(ecrit_manipulation(&m), 0);
    ASSERT_EQ(exec_manipulation(552, m.noelt), 0);
    const int lie = m.noelt;
    ASSERT_FALSE(record(lie).ent.empty());
    e_visu(a), e_visu(lie), e_manip(lie);
    ASSERT_EQ(copier_geom(521, 0), 0);
    const int premier = dernier_elt() + 1;
    // The 8 turns the outline before Escape, so finding the copied coordinates below also shows
    // that the pending turn was dropped.
    ASSERT_EQ(colle({}, {cle(XK_8), cle(XK_Escape)}), 0);
    const auto colles = valides_depuis(premier);
    ASSERT_EQ(colles.size(), 1u);
    EXPECT_TRUE(proches(coords(colles[0]), coords(lie))) << "at the clipboard's coordinates";
    EXPECT_TRUE(l_manip(colles[0])) << "still selected";
    EXPECT_TRUE(record(colles[0]).ent.empty()) << "nothing would rebuild it from unrelated elements";

    // A closed clipboard gives nothing to paste.
    ferme_multi_bdd_annexe(4);
    // Back to the drawing's database before state() is read, as closing the annex may leave
    // another one current.
    passerelle_bdd(ibdd_);
    const std::string avant = state();
    EXPECT_EQ(coller_geom(522, 0), 17);
    EXPECT_EQ(state(), avant);
}

// A clipboard too small for the selection: what could not be copied is not deleted.
TEST_F(Clipboard, CutKeepsWhatTheClipboardCouldNotTake)
{
    const auto elts = piece(9104);
    std::vector<V> sources;
    for (int e : elts) sources.push_back(coords(e));
    // The drawing annex is sized by the limits it was opened with: they come back once it is closed.
    struct Limite {
        // The limits are read when the object is built, before they are lowered. The destructor
        // restores them even when an ASSERT leaves the test early, and closes the annex first so
        // that the next opening uses them.
        int ibdd, maxelt = MAXELT_gen, maxpla = MAXPLA_gen;
        ~Limite()
        {
            if (test_passerelle_bdd(4)) ferme_multi_bdd_annexe(4);
            passerelle_bdd(ibdd);
            affecte_maxi_bdd_annexes(4, maxelt, 1, maxpla, 1);
        }
    } limite{ibdd_};
    // An annex already open would keep its old size, so it is closed before the new limit is set.
    if (test_passerelle_bdd(4)) ferme_multi_bdd_annexe(4);
    passerelle_bdd(ibdd_);
    affecte_maxi_bdd_annexes(4, 14, 1, MAXPLA_gen, 1);
    // The cut runs under joue() because the shortage opens an error window that has to be closed.
    // The gesture closes it and notes the value returned, which is above 0 when there was a
    // window.
    const int r = joue([] { return couper_geom(520, 0); }, [this] { largeurs_.push_back(ferme_fenetre_erreur()); });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_GT(largeurs_[0], 0) << "the shortage is told";
    int gardes = 0;
    for (size_t i = 0; i < elts.size(); i++)
        if (valid_elt(elts[i])) {
            gardes++;
            EXPECT_TRUE(proches(coords(elts[i]), sources[i]));
        }
    // Without an element kept back there was no shortage, and the test would have shown nothing.
    EXPECT_GT(gardes, 0);
    // The cut ones are in the clipboard: a paste gives them back beside the kept ones.
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(colle({}, {cle(XK_Escape)}), 0);
    // How many fit is not fixed here, just the sum: if 2 of the 5 were kept, the paste must bring
    // back 3.
    EXPECT_EQ(valides_depuis(premier).size() + gardes, elts.size()) << "nothing lost";
}

TEST_F(Clipboard, NothingSelectedHandsOverToTheSelection)
{
    piece(9103);
    for (int e = 4; !fin_elt(e); e++) a_manip(e);
    const std::string avant = state();
    // 777 is no command's own number in these tests, so finding it in nofo_select shows that the
    // caller's number is passed on as given.
    for (auto f : {couper_geom, copier_geom, change_altitude}) {
        nofo_select = 0;
        EXPECT_EQ(f(777, 0), 500);
        EXPECT_EQ(nofo_select, 777);
        EXPECT_EQ(state(), avant);
    }
}

TEST_F(Clipboard, AltitudeChangeRewritesTheSourceHistories)
{
    // A point with its history, selected, and a linked copy of it moved by (10, 0, 3).
    struct Cas {
        bool reexec;
        double alt;
    } cas[] = {{false, 7}, {true, 7}, {true, -2.5}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.reexec ? "re-executed" : "history only");
        for (int e = 4; !fin_elt(e); e++) a_manip(e);
        double pt[3] = {3, 4, 1};
        // MAXELT_gen goes in as the number; the call writes back the element it used, which the
        // following lines work on.
        int p = MAXELT_gen;
        ASSERT_EQ(ecrit_pointgeom(1, 1000, 1, 0, 0, 0, 1, 0, 0, -1, -1, 0, 0, pt, pt, &p), 0);
        ASSERT_EQ(exec_pointgeom(202, p), 0);
        e_visu(p);
        MANIPULATION m;
        init_structure_manip(&m);
        m.typdef = 4001;
        m.creat = 0;
        m.tri[0].pt[0] = 10, m.tri[0].pt[2] = 3;
        m.ind = p;
        m.noelt = aj_cpy_bdd_elt(1, p);
        ASSERT_EQ(ecrit_manipulation(&m), 0);
        ASSERT_EQ(exec_manipulation(552, m.noelt), 0);
        const int lie = m.noelt;
        e_visu(lie);
        // Just the source is marked; its linked copy must change through re-execution or not at
        // all.
        e_manip(p);
        const auto copie_avant = record(lie);
        bstate[BS_REEXEC_APRES_EDITION] = c.reexec;
        rstate[RS_ALTITUDE] = c.alt;
        nofo_dmoins = 0;
        ASSERT_EQ(change_altitude(525, 0), 0);
        EXPECT_EQ(record(p).tri[0].pt[2], c.alt) << "the source's point takes the altitude";
        EXPECT_EQ(record(p).tri[0].pt[0], 3);
        EXPECT_EQ(record(lie).tri.size(), copie_avant.tri.size());
        // This 3 is the copy's offset and not an altitude: overwritten with 7, it would put the
        // copy at 14 instead of 10.
        EXPECT_EQ(record(lie).tri[0].pt[2], 3) << "an unselected linked copy keeps its record";
        EXPECT_FALSE(l_manip(p));
        EXPECT_EQ(nofo_dmoins, 198);
        if (c.reexec) {
            // The geometry is rebuilt from the new record: at altitude -2.5 the point is at z -2.5
            // and its copy at 0.5.
            EXPECT_TRUE(proches(coords(p), {3, 4, c.alt}));
            EXPECT_TRUE(proches(coords(lie), {13, 4, c.alt + 3})) << "the copy follows";
        } else {
            // The record already says 7 while the geometry still stands at 1, and the copy at 1 +
            // 3 = 4.
            EXPECT_TRUE(proches(coords(p), {3, 4, 1})) << "moved at the next re-execution";
            EXPECT_TRUE(proches(coords(lie), {13, 4, 4}));
        }
    }
}

}  // namespace
