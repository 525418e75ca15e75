// The blend, break and Bezier blend commands in process: their dialogues played by clicks on
// drawn elements and typed values on the shared X server, on a real database; the elements and
// records they write, their re-execution after a source moved, the undo mark, and the piece
// left as it was by a failed command.
#include "co_dialogue.h"

#include "bd_cou.h"
#include "bd_olg.h"
#include "ge_tra.h"
#include "zvco.h"

namespace {

using getest::coords;
using V = std::vector<double>;

// The live elements of the piece with their records: what a failed command leaves as it found.
struct Vivant {
    int n, type;
    std::vector<double> fca;
    std::vector<int> ent, refs;
    std::vector<double> pts;
    bool operator==(const Vivant&) const = default;
};
std::vector<Vivant> vivants()
{
    std::vector<Vivant> v;
    for (int n = 0; !fin_elt(n); n++) {
        if (!valid_elt(n)) continue;
        const auto h = getest::record(n);
        std::vector<int> refs;
        std::vector<double> pts;
        for (const TRIPLET& t : h.tri) refs.insert(refs.end(), {t.p0, t.m0, t.p1, t.m1}), pts.insert(pts.end(), t.pt, t.pt + 3);
        v.push_back({n, l_type(n), coords(n), h.ent, refs, pts});
    }
    return v;
}

void expect_near(const V& a, const V& b, double tol, const char* what)
{
    ASSERT_GE(a.size(), b.size()) << what;
    for (size_t i = 0; i < b.size(); i++) EXPECT_NEAR(a[i], b[i], tol) << what << " [" << i << "]";
}

class BlendCommands : public cotest::Clics {
protected:
    void SetUp() override
    {
        Clics::SetUp();
        if (HasFatalFailure()) return;
        bstate[BS_RAYON_CONGE_PANEL] = 0;
        bstate[BS_NURBSBSPLINE] = 0;
        rstate[RS_RAYON_CONGE] = 0;
        istate[IS_NB_COURBES] = 12;
    }
    int seg(double x0, double y0, double x1, double y1)
    {
        const int e = segment(x0, y0, 0, x1, y1, 0);
        pleltgeo_c(fen_, e, 0, 0);
        return e;
    }
    // Re-executes element e as the piece's re-execution does: the element in the buffer, then
    // the entry of its record.
    static int reexec(int e, int (*entree)(int, int), int code)
    {
        lit_elt(e) || litsup_elt(e);
        return entree(code, e);
    }
};

// Two crossing lines blended at their meeting point: two trimmed lines from the crossing, the
// point element deleted, the sources deleted, the undo of a blend. Moving a source and
// re-executing the blend element before the copies carries the copies to the new crossing; the
// deleted point is rebuilt all the same.
TEST_F(BlendCommands, MeetingPointBlendAndItsReexecution)
{
    const int a = seg(50, 50, 350, 350), b = seg(50, 350, 350, 50);
    const int F = dernier_elt() + 1;
    const int r = lance([] { return cree_raccord_courbe(20011, 0); },
                        {en(100, 100), en(100, 300), tape_("0"), tape_("0")});
    EXPECT_EQ(r, 20011) << "the command repeats";
    ASSERT_EQ(dernier_elt(), F + 2);
    EXPECT_EQ(l_type(F), 1);
    EXPECT_FALSE(valid_elt(F)) << "the meeting point is deleted";
    EXPECT_FALSE(valid_elt(a));
    EXPECT_FALSE(valid_elt(b));
    EXPECT_EQ(nofo_dmoins, 162);
    expect_near(coords(F + 1), {200, 200, 0, 350, 350, 0}, 1e-3, "first copy");
    expect_near(coords(F + 2), {200, 200, 0, 350, 50, 0}, 1e-3, "second copy");
    const getest::Record h = getest::record(F);
    ASSERT_GE(h.ent.size(), 3u);
    EXPECT_EQ(h.ent[0], 20014);
    EXPECT_EQ(h.ent[1], 20013);
    EXPECT_EQ(getest::record(F + 1).ent[0], 20111);
    EXPECT_EQ(getest::record(F + 2).ent[0], 20112);
    EXPECT_EQ(getest::record(F + 2).ent[1], 20014);

    // The first source moves: its end to (350, 250); the new crossing is (230, 170).
    double ailleurs[6] = {50, 50, 0, 350, 250, 0};
    e_tabfca(1, 6, ailleurs, a);
    // The copies alone still read the old blend.
    EXPECT_EQ(reexec(F + 1, exec_limi_rac_courbe, 20014), 0);
    expect_near(coords(F + 1), {200, 200, 0, 350, 250, 0}, 1e-3, "copy before its blend");
    EXPECT_EQ(reexec(F, exec_calc_rac_courbe, 20013), 0);
    EXPECT_FALSE(valid_elt(F)) << "rebuilt and still deleted";
    expect_near(coords(F), {230, 170, 0, 230, 170, 0}, 1e-3, "blend");
    EXPECT_EQ(reexec(F + 1, exec_limi_rac_courbe, 20014), 0);
    EXPECT_EQ(reexec(F + 2, exec_limi_rac_courbe, 20014), 0);
    expect_near(coords(F + 1), {230, 170, 0, 350, 250, 0}, 1e-3, "first copy");
    expect_near(coords(F + 2), {230, 170, 0, 350, 50, 0}, 1e-3, "second copy");
}

// The fillet with a typed radius between two crossing lines, the kept parts picked: the arc of
// that radius in the quadrant of the picks, drawn as its short arc, and the two trimmed lines.
// With the order flag clear the elements are exchanged in the record; the geometry is the same.
TEST_F(BlendCommands, FilletWithATypedRadius)
{
    for (int ordre : {1, 0}) {
        bstate[BS_HORAIRE] = ordre;
        const double x = ordre ? 0 : 300;
        const int a = seg(x + 30, 100, x + 250, 100), b = seg(x + 100, 30, x + 100, 250);
        const int F = dernier_elt() + 1;
        lance([] { return cree_raccord_courbe(20016, 0); },
              {en(x + 200, 100), en(x + 100, 200), tape_("40"), en(x + 230, 100), en(x + 100, 230)});
        ASSERT_EQ(dernier_elt(), F + 2) << ordre;
        EXPECT_EQ(l_type(F), 3);
        EXPECT_TRUE(valid_elt(F));
        // Counter-clockwise from (100, 140) to (140, 100) about (140, 140).
        expect_near(coords(F), {x + 100, 140, 0, x + 140, 100, 0, x + 140, 140, 0}, 1e-3, "arc");
        const getest::Record h = getest::record(F);
        EXPECT_EQ(h.ent[0], 20012);
        ASSERT_EQ(h.tri.size(), 1u);
        // References to deleted elements are held negative.
        EXPECT_EQ(std::abs(h.tri[0].p0), ordre ? a : b);
        EXPECT_EQ(std::abs(h.tri[0].p1), ordre ? b : a);
        EXPECT_EQ(h.tri[0].pt[2], 40);
        const int ca = ordre ? F + 1 : F + 2, cb = ordre ? F + 2 : F + 1;
        expect_near(coords(ca), {x + 140, 100, 0, x + 250, 100, 0}, 1e-3, "first line kept beyond");
        expect_near(coords(cb), {x + 100, 140, 0, x + 100, 250, 0}, 1e-3, "second line kept beyond");
        EXPECT_EQ(nofo_dmoins, 162);
    }
}

// A radius below the tolerance is refused at its prompt (message 43) and asked again.
TEST_F(BlendCommands, RadiusBelowTheToleranceIsAskedAgain)
{
    seg(30, 100, 250, 100), seg(100, 30, 100, 250);
    const int F = dernier_elt() + 1;
    lance([] { return cree_raccord_courbe(20016, 0); },
          {en(200, 100), en(100, 200), tape_("0.00001"), ferme(), tape_("20"), tape_("0"), tape_("0")});
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("The radius cannot be zero"));
    ASSERT_EQ(dernier_elt(), F + 2);
    EXPECT_EQ(getest::record(F).tri[0].pt[2], 20);
}

// With the panel's radius the prompt is skipped and the panel's radius is the fillet's, whether
// or not the side picks hit; a panel radius below the tolerance creates nothing.
TEST_F(BlendCommands, PanelRadiusIsTheFilletsOnEveryPath)
{
    bstate[BS_RAYON_CONGE_PANEL] = 1;
    rstate[RS_RAYON_CONGE] = 30;
    seg(30, 100, 250, 100), seg(100, 30, 100, 250);
    const int F = dernier_elt() + 1;
    lance([] { return cree_raccord_courbe(20016, 0); }, {en(200, 100), en(100, 200), tape_("0"), tape_("0")});
    ASSERT_EQ(dernier_elt(), F + 2);
    EXPECT_EQ(getest::record(F).tri[0].pt[2], 30);
    expect_near(coords(F), {100, 130, 0, 130, 100, 0, 130, 130, 0}, 1e-3, "arc of the panel's radius");

    rstate[RS_RAYON_CONGE] = 0;
    seg(330, 100, 550, 100), seg(400, 30, 400, 250);
    const auto avant = vivants();
    const int G = dernier_elt() + 1;
    lance([] { return cree_raccord_courbe(20016, 0); }, {en(500, 100), en(400, 200), tape_("0"), tape_("0"), ferme()});
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("The radius cannot be zero"));
    EXPECT_EQ(dernier_elt(), G - 1) << "nothing made";
    EXPECT_TRUE(vivants() == avant);
}

// Side picks: on another element message 9 and the question again; on nothing message 22 and
// the default side.
TEST_F(BlendCommands, SidePicksOnAnotherElementOrOnNothing)
{
    seg(50, 50, 350, 350), seg(50, 350, 350, 50), seg(500, 50, 500, 350);
    const int F = dernier_elt() + 1;
    lance([] { return cree_raccord_courbe(20011, 0); },
          {en(100, 100), en(100, 300), en(500, 200), ferme(), en(330, 330), en(560, 380), ferme()});
    ASSERT_EQ(largeurs_.size(), 2u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("Pick on the element being trimmed"));
    EXPECT_EQ(largeurs_[1], getest::largeur_attendue("No element there: the longer part is kept"));
    ASSERT_EQ(dernier_elt(), F + 2);
    expect_near(coords(F + 1), {200, 200, 0, 350, 350, 0}, 1e-3, "the picked part");
    expect_near(coords(F + 2), {200, 200, 0, 350, 50, 0}, 1e-3, "the default part");
}

// The break of two crossing lines gives four segments meeting at the crossing; two elements
// that do not cross give 307 and leave the piece as it was.
TEST_F(BlendCommands, BreakAtTheCrossing)
{
    const int a = seg(50, 50, 350, 350), b = seg(50, 350, 350, 50);
    const int F = dernier_elt() + 1;
    EXPECT_EQ(lance([] { return casse_courbe(20010, 0); }, {en(100, 100), en(100, 300)}), 20010);
    ASSERT_EQ(dernier_elt(), F + 4);
    EXPECT_FALSE(valid_elt(F));
    EXPECT_FALSE(valid_elt(a));
    EXPECT_FALSE(valid_elt(b));
    expect_near(coords(F + 1), {50, 50, 0, 200, 200, 0}, 1e-3, "1");
    expect_near(coords(F + 2), {200, 200, 0, 350, 350, 0}, 1e-3, "11");
    expect_near(coords(F + 3), {50, 350, 0, 200, 200, 0}, 1e-3, "2");
    expect_near(coords(F + 4), {200, 200, 0, 350, 50, 0}, 1e-3, "12");
    EXPECT_EQ(nofo_dmoins, 162);

    seg(400, 100, 550, 100), seg(450, 150, 450, 350);
    const auto avant = vivants();
    lance([] { return casse_courbe(20010, 0); }, {en(500, 100), en(450, 250), ferme()});
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("No blend was found between these two elements"));
    EXPECT_TRUE(vivants() == avant);
}

// A Bezier blend from the end of one line to the start of another leaves the first along its
// direction and enters the second along its own; the record keeps the code it was computed
// with, so that its re-execution gives the same curve. Ends facing each other on one line give a
// 2-pole curve; coinciding ends give 66 and nothing.
TEST_F(BlendCommands, BezierBlendBetweenTwoEnds)
{
    seg(50, 50, 150, 50), seg(250, 150, 250, 250);
    const int F = dernier_elt() + 1;
    EXPECT_EQ(lance([] { return cree_raccord_bezier(20027, 0); }, {en(145, 50), en(250, 155)}), 20027);
    ASSERT_EQ(dernier_elt(), F);
    EXPECT_EQ(l_type(F), 101);
    COURBE c;
    init_courbe(&c);
    ASSERT_EQ(l_struct_courbe(&c, F), 1);
    ASSERT_EQ(c.nbp, 4);
    EXPECT_EQ(c.cas, 2);
    auto pole = [&](int i) {
        const double* q = c.adrpts + 4 * i;
        return V{q[0] / q[3], q[1] / q[3], q[2] / q[3]};
    };
    expect_near(pole(0), {150, 50, 0}, 1e-9, "start");
    expect_near(pole(3), {250, 150, 0}, 1e-9, "end");
    EXPECT_GT(pole(1)[0], 150);
    EXPECT_NEAR(pole(1)[1], 50, 1e-9) << "leaves along the first line";
    EXPECT_NEAR(pole(2)[0], 250, 1e-9) << "enters along the second";
    EXPECT_LT(pole(2)[1], 150);
    const getest::Record h = getest::record(F);
    EXPECT_EQ(h.ent[0], 20027);
    EXPECT_EQ(h.ent[1], 20024) << "computed with conic spans allowed";
    EXPECT_EQ(nofo_dmoins, 150);
    const std::string avant = state();
    EXPECT_EQ(reexec(F, exec_calc_rac_bezier, h.ent[1]), 0);
    EXPECT_TRUE(state() == avant) << "rebuilt the same";

    seg(50, 300, 150, 300), seg(250, 300, 350, 300);
    const int G = dernier_elt() + 1;
    lance([] { return cree_raccord_bezier(20025, 0); }, {en(145, 300), en(255, 300)});
    ASSERT_EQ(dernier_elt(), G);
    init_courbe(&c);
    ASSERT_EQ(l_struct_courbe(&c, G), 1);
    EXPECT_EQ(c.nbp, 2);

    seg(400, 50, 480, 50), seg(480, 50, 480, 150);
    const auto vivant = vivants();
    lance([] { return cree_raccord_bezier(20025, 0); }, {en(480, 50), ferme()});
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("The length is zero"));
    EXPECT_TRUE(vivants() == vivant);
}

// Records without history are not rebuilt; a trimmed copy whose blend is not a blend element
// gives 231 and leaves the copy's data as it was; a fillet of no radius is not rebuilt.
TEST_F(BlendCommands, ReexecutionFailures)
{
    const int s = seg(100, 100, 200, 100);
    EXPECT_EQ(reexec(s, exec_calc_rac_courbe, 20013), 119);
    EXPECT_EQ(reexec(s, exec_limi_rac_courbe, 20014), 119);
    EXPECT_EQ(reexec(s, exec_calc_rac_bezier, 20024), 119);
    const int t = element(6, {0, 0, 0, 0, 0, 0, 50, 50, 0});
    int copie = 0;
    ASSERT_EQ(ecrit_limi_rac_courbe(1, s, t, 12, &copie), 0);
    double g[6] = {1, 2, 0, 3, 4, 0};
    e_tabfca(1, 6, g, copie);
    EXPECT_EQ(reexec(copie, exec_limi_rac_courbe, 20014), 231);
    const V apres = coords(copie);
    EXPECT_EQ(V(apres.begin(), apres.begin() + 6), (V{1, 2, 0, 3, 4, 0}));
    EXPECT_EQ(l_type(copie), 2);
    // A fillet record of no radius is refused at its re-execution too: 307, its data kept.
    const int u = seg(100, 200, 100, 300);
    int blend = 0;
    ASSERT_EQ(ecrit_calc_rac_courbe(2, 3, 0, 0, 3, s, u, 0, 0, 1, 0.5, 0.5, 0, &blend), 0);
    const V avant = coords(blend);
    EXPECT_EQ(reexec(blend, exec_calc_rac_courbe, 20013), 307);
    EXPECT_EQ(coords(blend), avant);
}

}  // namespace
