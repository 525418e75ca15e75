// The break command: pieces of seeded random lines and arcs cut at free, typed, polar, tied and
// intersection points against the test's own cut, followed through the re-execution of the
// piece after their references moved; the refusals; the command under the X server and its
// undo.
#include "ge_repm.h"

#include "ap_cmd.h"
#include "ba_dmo.h"
#include "ge_man11.h"
#include "ge_rex.h"
#include "gr_fen.h"
#include "io_fic.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <thread>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using getest::coords;
using V3 = std::array<double, 3>;

// k counts from 0, and f must hold at least 3 * (k + 1) values.
V3 point_de(const std::vector<double>& f, int k) { return {f[3 * k], f[3 * k + 1], f[3 * k + 2]}; }

void proche(const V3& a, const V3& b, const std::string& quoi, double tol = 1e-8)
{
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(a[c], b[c], tol) << quoi << " coordinate " << c;
}

// Angle swept counter-clockwise from a0 to a, from 0 up to but not including a full turn. The
// added 8 * M_PI keeps the argument of fmod positive for any two results of atan2: from 3 to -3
// the difference -6 becomes 0.283.
double angle_ccw(double a0, double a) { return std::fmod(a - a0 + 8 * M_PI, 2 * M_PI); }

// casse() makes the two pieces through the program's own functions, and verifie() works out the
// same pieces from the current coordinates of the broken element. The check therefore holds as
// well after reexecute() as after creation, provided the break point passed in is the current one.
class BreakCommand : public getest::CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        bd[0] = bd[fen_], bf[0] = gl[0] = gi[0] = di[0] = cl[0] = ax[0] = 1, bp[0] = 0, np[0] = 0;
    }
    static int visible(int e)
    {
        e_visu(e);
        return e;
    }
    // Points in the order start, end, centre, with the centre at the mean z of the two ends, the
    // rule that verifie() also checks on the pieces.
    static std::vector<double> arc_fca(const V3& C, double r, double a0, double a1, double z0, double z1)
    {
        return {C[0] + r * std::cos(a0), C[1] + r * std::sin(a0), z0, C[0] + r * std::cos(a1),
                C[1] + r * std::sin(a1), z1, C[0], C[1], (z0 + z1) / 2};
    }
    // Overwrites the points of an existing element; six values make a line's two points, nine an
    // arc's three.
    static void place(int e, const std::vector<double>& f) { e_tabfca(3, int32_t(f.size() / 3), f.data(), e); }
    static int dernier_elt()
    {
        // The search starts at 12, so the result is never lower, even when no element follows.
        int n = 12;
        while (!fin_elt(n + 1)) n++;
        return n;
    }
    int reexecute(int premier)
    {
        // err and last are dropped; the returned code is what the tests check.
        int bcar = 0, err = 0, last = -1;
        int cri[3] = {-1, -1, -1};
        return reexecution_elts(premier, dernier_elt(), 1, 0, &bcar, 0, 9002, cri, &err, &last);
    }
    // Both pieces of the break of e at pt, written and computed as the command does.
    static std::array<int, 2> casse(int typdef, int e, int p1, int m1, V3 pt, int* err)
    {
        // Each entry is replaced by the number of the piece when it is written; after a failure on
        // the first piece the second entry keeps MAXELT_gen.
        std::array<int, 2> n = {MAXELT_gen, MAXELT_gen};
        *err = 0;
        // m chooses the piece: 0 runs from the start of e to the break, 1 from the break to its
        // end. The first error stops the loop.
        for (int m = 0; m < 2 && !*err; m++) {
            *err = ecrit_casse_elt(typdef, l_plan(e), e, p1, m, 0, m1, pt.data(), &n[m]);
            if (!*err) *err = exec_casse_elt(256, n[m]);
            e_visu(n[m]);
        }
        return n;
    }
    // The test's own pieces of element e cut at the point P (x, y).
    static void verifie(const std::array<int, 2>& n, int e, const V3& P, const std::string& quoi)
    {
        // Read at each call, so a moved element gives moved expectations.
        const auto f = coords(e);
        const V3 S = point_de(f, 0), E = point_de(f, 1);
        V3 X;
        if (l_type(e) == 2) {
            const double dx = E[0] - S[0], dy = E[1] - S[1], l = std::hypot(dx, dy);
            // t is the share of the line at which P projects, and z follows it; the z of P plays
            // no part. On the line from (0, 0, 0) to (100, 0, 10) the point (40, 5) gives t = 0.4
            // and X = (40, 0, 4).
            const double t = ((P[0] - S[0]) * dx + (P[1] - S[1]) * dy) / (l * l);
            X = {S[0] + t * dx, S[1] + t * dy, S[2] + t * (E[2] - S[2])};
        } else {
            const V3 C = point_de(f, 2);
            const double r = std::hypot(S[0] - C[0], S[1] - C[1]), d = std::hypot(P[0] - C[0], P[1] - C[1]);
            const double a0 = std::atan2(S[1] - C[1], S[0] - C[0]), a1 = std::atan2(E[1] - C[1], E[0] - C[0]);
            const double ap = std::atan2(P[1] - C[1], P[0] - C[0]);
            // k is the share of the sweep up to the direction of P, and z grows linearly with it.
            // P is moved along its radius onto the circle, so its distance from the centre does
            // not matter: on a quarter of radius 50 from 0 degrees, (30, 30) gives k = 0.5 and X
            // near (35.36, 35.36).
            const double k = angle_ccw(a0, ap) / angle_ccw(a0, a1);
            X = {C[0] + r * (P[0] - C[0]) / d, C[1] + r * (P[1] - C[1]) / d, S[2] + k * (E[2] - S[2])};
        }
        const auto p0 = coords(n[0]), p1 = coords(n[1]);
        // The comparisons below read up to index 5, so a shorter piece must end the check here.
        ASSERT_GE(p0.size(), 6u) << quoi;
        ASSERT_GE(p1.size(), 6u) << quoi;
        proche(point_de(p0, 0), S, quoi + " piece 0 start");
        proche(point_de(p0, 1), X, quoi + " piece 0 end");
        proche(point_de(p1, 0), X, quoi + " piece 1 start");
        proche(point_de(p1, 1), E, quoi + " piece 1 end");
        if (l_type(e) == 3) {
            const V3 C = point_de(f, 2);
            // The centre of a piece takes the mean z of that piece's ends, not that of the whole
            // arc.
            proche(point_de(p0, 2), {C[0], C[1], (S[2] + X[2]) / 2}, quoi + " piece 0 centre");
            proche(point_de(p1, 2), {C[0], C[1], (X[2] + E[2]) / 2}, quoi + " piece 1 centre");
        }
        for (int k : {0, 1}) {
            EXPECT_NE(l_exis(n[k]), 0) << quoi;
            EXPECT_EQ(l_type(n[k]), l_type(e)) << quoi;
            EXPECT_EQ(l_ngda(n[k]), l_ngda(e)) << quoi;
        }
    }
};

// Each kind of break point on seeded random geometry; the broken elements deleted as the command
// leaves them; every reference moved and the piece re-executed, the pieces following.
TEST_F(BreakCommand, PiecesFollowTheirReferencesOnReexecution)
{
    // The seed is fixed so that a failing turn comes back on the next run. frac stays between 0.15
    // and 0.85 to keep break points clear of the ends, where a break is refused.
    std::mt19937 rng(47121);
    std::uniform_real_distribution<double> u(-150, 150), z(-20, 20), ang(0, 2 * M_PI), lon(10, 80), frac(0.15, 0.85);
    auto dir = [&] {
        const double a = ang(rng);
        return V3{std::cos(a), std::sin(a), 0};
    };
    // A line through the neighbourhood of P (P projects strictly inside it).
    auto ligne_par = [&](const V3& P) {
        // The line lies up to 4 units beside P, so the break is a true projection. With P at the
        // origin, d = (1, 0), a = 20, b = 30 and o = 2 the line runs from (-20, 2) to (30, 2), and
        // P lands at (0, 2), t = 0.4.
        const V3 d = dir();
        const double a = lon(rng), b = lon(rng), o = z(rng) * 0.2;
        return std::vector<double>{P[0] - a * d[0] - o * d[1], P[1] - a * d[1] + o * d[0], z(rng),
                                   P[0] + b * d[0] - o * d[1], P[1] + b * d[1] + o * d[0], z(rng)};
    };
    auto interieur = [&](const std::vector<double>& f) {
        const double t = frac(rng);
        return V3{f[0] + t * (f[3] - f[0]), f[1] + t * (f[4] - f[1]), 0};
    };
    // An arc whose sweep holds the direction of P from its centre.
    auto arc_par = [&](const V3& P) {
        // The radius is 0.86 to 1.14 times the distance from C to P, plus 1 so that it stays
        // positive when P is close to C. The sweep reaches 0.35 to 1.05 radians to either side of
        // P, so the break is well inside.
        const V3 C = {P[0] + u(rng) * 0.3, P[1] + u(rng) * 0.3, 0};
        const double r = std::hypot(P[0] - C[0], P[1] - C[1]) * (0.8 + 0.4 * frac(rng)) + 1;
        const double ap = std::atan2(P[1] - C[1], P[0] - C[0]);
        return arc_fca(C, r, ap - 0.2 - frac(rng), ap + 0.2 + frac(rng), z(rng), z(rng));
    };

    const int premier = dernier_elt() + 1;
    // These points never move: the free and polar cases instead redraw their elements around them.
    const V3 libre = {u(rng), u(rng), 0}, libre_arc = {u(rng), u(rng), 0};
    const V3 polaire = {90, 35, 4};  // radius, degrees, z
    const V3 P_polaire = {90 * std::cos(35 * M_PI / 180), 90 * std::sin(35 * M_PI / 180), 4};

    const int l_libre = visible(element(2, ligne_par(libre)));
    const int a_libre = visible(element(3, arc_par(libre_arc)));
    const int l_polaire = visible(element(2, ligne_par(P_polaire)));
    const int l_point = visible(element(2, ligne_par({u(rng), u(rng), 0})));
    // The positions given here to pe, ce and coupe are provisional; replace_liees() puts them on
    // their lines.
    const int pe = visible(point(0, 0, 0));
    const int l_centre = visible(element(2, ligne_par({u(rng), u(rng), 0})));
    const int ce = visible(element(3, arc_fca({0, 0, 0}, 10, 0, 1, 0, 0)));
    const int l_inter = visible(element(2, ligne_par({u(rng), u(rng), 0})));
    const int coupe = visible(segment(0, 0, 0, 1, 1, 0));

    // The references that follow their broken element, placed inside it.
    auto replace_liees = [&] {
        // Reads the current coordinates of the lines, so it must run after they have moved and
        // before the pieces are computed.
        const V3 q = interieur(coords(l_point));
        place(pe, {q[0], q[1], 0});
        const V3 c = interieur(coords(l_centre));
        place(ce, arc_fca(c, 5 + frac(rng) * 10, ang(rng), ang(rng) + 1, 0, 0));
        const V3 x = interieur(coords(l_inter));
        const V3 d = dir();
        // A segment of 60 units centred on x, so that it crosses l_inter there.
        place(coupe, {x[0] - 30 * d[0], x[1] - 30 * d[1], 0, x[0] + 30 * d[0], x[1] + 30 * d[1], 0});
    };
    replace_liees();

    // point is a function because the expected break has to be read again after each move; pt is
    // what is written in the record, and the cases tied to another element pass zeros there.
    struct Cas {
        const char* quoi;
        int typdef, e, p1, m1;
        V3 pt;
        std::function<V3()> point;  // the break point now
        std::array<int, 2> n{};
    };
    std::vector<Cas> cas = {
        {"line, free point", 3380, l_libre, -1, 0, libre, [&] { return libre; }},
        {"arc, free point", 3380, a_libre, -1, 0, libre_arc, [&] { return libre_arc; }},
        {"line, polar point", 3381, l_polaire, -1, 0, polaire, [&] { return P_polaire; }},
        {"line, point element", 3380, l_point, pe, 1, {0, 0, 0}, [&] { return point_de(coords(pe), 0); }},
        {"line, centre of an arc", 3380, l_centre, ce, 3, {0, 0, 0}, [&] { return point_de(coords(ce), 2); }},
        {"line, intersection", 3382, l_inter, coupe, 0, {0, 0, 0},
         [&] {
             // Both lines are taken as unbounded and t is the share along the broken one. For (0,
             // 0)-(10, 0) cut by (4, -5)-(4, 5), t = 40 / 100 = 0.4, the point (4, 0). The z of 0
             // is harmless because verifie() ignores it.
             const auto a = coords(l_inter), b = coords(coupe);
             const double d1x = a[3] - a[0], d1y = a[4] - a[1], d2x = b[3] - b[0], d2y = b[4] - b[1];
             const double t = ((b[0] - a[0]) * d2y - (b[1] - a[1]) * d2x) / (d1x * d2y - d1y * d2x);
             return V3{a[0] + t * d1x, a[1] + t * d1y, 0};
         }},
    };
    // Taken by reference: the numbers stored in c.n serve again in the re-execution turns.
    for (Cas& c : cas) {
        int err = -1;
        c.n = casse(c.typdef, c.e, c.p1, c.m1, c.pt, &err);
        ASSERT_EQ(err, 0) << c.quoi;
        verifie(c.n, c.e, c.point(), std::string(c.quoi) + " created");
    }
    // The record of one piece.
    const getest::Record h = getest::record(cas[3].n[1]);
    EXPECT_EQ(h.ent, (std::vector<int>{3380, 256, 1, 0, 0, 0, 0, 0}));
    ASSERT_EQ(h.tri.size(), 1u);
    // One triplet names both the broken element and the element that defines the point, which lets
    // the piece follow either.
    EXPECT_EQ(h.tri[0].p0, l_point);
    EXPECT_EQ(h.tri[0].p1, pe);
    EXPECT_EQ(h.tri[0].m1, 1);
    EXPECT_EQ(h.mod, (std::vector<int>{1, 0}));
    EXPECT_EQ(getest::record(cas[2].n[0]).tri[0].pt[1], 35) << "polar values kept as typed";
    // Deleted elements keep coordinates that can be read and rewritten: the turns below still move
    // them, and both the re-execution and verifie() work from them.
    for (const Cas& c : cas) sup_bdd_elt(c.e);

    for (int tour = 0; tour < 6; tour++) {
        place(l_libre, ligne_par(libre));
        place(a_libre, arc_par(libre_arc));
        place(l_polaire, ligne_par(P_polaire));
        for (int e : {l_point, l_centre, l_inter}) place(e, ligne_par({u(rng), u(rng), 0}));
        replace_liees();
        ASSERT_EQ(reexecute(premier), 0) << tour;
        for (const Cas& c : cas) verifie(c.n, c.e, c.point(), std::string(c.quoi) + " turn " + std::to_string(tour));
    }
}

// Refused breaks: the piece keeps its coordinates and no longer exists; nothing else changes.
TEST_F(BreakCommand, RefusedBreaksLeaveThePiece)
{
    const int l = visible(segment(0, 0, 0, 100, 0, 10));
    const int a = visible(element(3, arc_fca({0, 0, 0}, 50, 0, M_PI / 2, 0, 0)));
    int err = 0;
    // A valid break first; its second piece is then rewritten to carry each refused case.
    const auto n = casse(3380, l, -1, 0, {40, 5, 0}, &err);
    ASSERT_EQ(err, 0);
    // On the line the shares are 1.2 for (120, 3), -0.05 for (-5, 3) and 1 for (100, 0). On the
    // arc (-10, -10) lies at 225 degrees, outside 0 to 90; (0, 80) is off the circle but in the
    // direction of the end; the centre has no direction at all.
    struct Cas {
        const char* quoi;
        int typdef, e;
        V3 pt;
        int attendu;
    } cas[] = {
        {"beyond the end", 3380, l, {120, 3, 0}, 100},
        {"before the start", 3380, l, {-5, 3, 0}, 100},
        {"at the start within tolmC", 3380, l, {1e-9, 0, 0}, 100},
        {"at the end", 3380, l, {100, 0, 0}, 100},
        {"arc, outside its sweep", 3380, a, {-10, -10, 0}, 100},
        {"arc, at its end", 3380, a, {0, 80, 0}, 100},
        {"arc, at its centre", 3380, a, {0, 0, 0}, 100},
        {"unknown variant", 3390, l, {40, 0, 0}, -30003},
    };
    for (const Cas& c : cas) {
        const std::vector<double> avant = coords(n[1]);
        TRIPLET t;
        l_tri_his(0, &t, n[1]);
        t.p0 = c.e;
        for (int k = 0; k < 3; k++) t.pt[k] = c.pt[k];
        e_tri_his(0, t, n[1]);
        e_ent_his(0, c.typdef, n[1]);
        // The piece must have the type of the element it is now cut from, or the arc cases would
        // run on a piece still marked as a line.
        e_type(l_type(c.e), n[1]);
        // The expected state is taken with the piece already marked as gone, then the mark is put
        // back. The refused execution must arrive at that same state, so loss of existence is the
        // one change it may make.
        a_exis(n[1]);
        const std::string attendu = state();
        e_exis(n[1]);
        EXPECT_EQ(exec_casse_elt(256, n[1]), c.attendu) << c.quoi;
        EXPECT_TRUE(state() == attendu) << c.quoi;
        EXPECT_EQ(coords(n[1]), avant) << c.quoi;
    }
    // A plain segment carries no record to execute: 119 comes back and, unlike the refusals above,
    // the element still exists.
    const int sans = visible(segment(0, 0, 0, 3, 3, 0));
    const std::string avant = state();
    EXPECT_EQ(exec_casse_elt(256, sans), 119);
    EXPECT_TRUE(state() == avant);
}

// The command under the server: a point element refused (71); the line picked and broken at a
// free point; the broken element deleted, both pieces drawn; the undo brings the piece back.
// Then a polar break typed with flag item 14.
TEST_F(BreakCommand, PicksUnderTheServerAndUndo)
{
    const int l = visible(segment(100, 100, 10, 300, 100, 30));
    const int pe = visible(point(200, 250, 0));
    for (int e : {l, pe}) pleltgeo_c(fen_, e, 0, 0);
    settle();
    // A value that the command has to give back, checked after the break.
    rstate[RS_ALTITUDE] = 99;
    const std::string avant = state();
    int largeur = 0;
    int r = joue([&] { return casse_elt(257, 0); }, [&] {
        // The first click falls on the point element and is refused; its error window must be
        // closed before the line can be picked.
        clique_u(2, 200, 250);
        largeur = ferme_fenetre_erreur();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        clique_u(2, 150, 100);
        clique_u(229, 180, 130);
    });
    EXPECT_EQ(r, 257);
    char texte[256] = "";
    int lg = 0;
    f_er_lire(0, 71, texte, &lg);
    // The message is recognised by the width of its window: a text of 40 characters gives 41
    // character widths plus 50.
    EXPECT_EQ(largeur, int(strlen(texte) + 1) * grx_recup_lar_carac_alpha() + 50) << "message 71";
    EXPECT_EQ(rstate[RS_ALTITUDE], 99) << "real item 2 restored";
    const int p0 = pe + 1;
    ASSERT_EQ(dernier_elt(), p0 + 1);
    EXPECT_FALSE(valid_elt(l)) << "the broken element is deleted";
    // The click at (180, 130) projects to (180, 100), 80 of the 200 units along the line, so z =
    // 10 + 0.4 * 20 = 18.
    EXPECT_EQ(coords(p0), (std::vector<double>{100, 100, 10, 180, 100, 18}));
    EXPECT_EQ(coords(p0 + 1), (std::vector<double>{180, 100, 18, 300, 100, 30}));
    EXPECT_EQ(nofo_dmoins, 153);
    // The undo is recorded from the first piece, yet it has to remove both pieces and bring back
    // the line.
    EXPECT_EQ(noel_dmoins, p0);
    traite_dmoins(180, 0);
    EXPECT_TRUE(state() == avant) << "the undo restores the piece";

    // Typed polar values: radius 200, 30 degrees, from the origin.
    bstate[BS_POLAIRE] = 1;
    // The line passes through the typed point: 200 at 30 degrees is (173.205, 100).
    const int l2 = visible(segment(100, 100, 0, 300, 100, 0));
    pleltgeo_c(fen_, l2, 0, 0);
    settle();
    r = joue([&] { return casse_elt(257, 0); }, [&] {
        clique_u(2, 250, 100);
        // The text is typed only once the prompt for the point is up.
        EXPECT_TRUE(attend_invite(229));
        saisit("200;30");
    });
    bstate[BS_POLAIRE] = 0;
    EXPECT_EQ(r, 257);
    const int q = dernier_elt() - 1;
    const getest::Record h = getest::record(q);
    ASSERT_EQ(h.ent.size(), 8u);
    EXPECT_EQ(h.ent[0], 3381);
    // The record keeps the radius and the angle as typed, while the coordinates of the pieces hold
    // the computed point.
    EXPECT_EQ(h.tri[0].pt[0], 200);
    EXPECT_EQ(h.tri[0].pt[1], 30);
    EXPECT_NEAR(coords(q)[3], 200 * std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(coords(q + 1)[0], 200 * std::cos(M_PI / 6), 1e-9);

    // A point beyond the end: message 100, both pieces gone, the line kept.
    const int l3 = visible(segment(100, 300, 0, 300, 300, 0));
    pleltgeo_c(fen_, l3, 0, 0);
    settle();
    // Taken before the command, since a refused break must leave the line exactly as it was.
    const std::string empreinte_l3 = empreinte(l3);
    r = joue([&] { return casse_elt(257, 0); }, [&] {
        clique_u(2, 250, 300);
        // x = 350 on a line from 100 to 300 gives a share of 1.25, past the end.
        clique_u(229, 350, 330);
        largeur = ferme_fenetre_erreur();
    });
    EXPECT_EQ(r, 257);
    f_er_lire(0, 100, texte, &lg);
    EXPECT_EQ(largeur, int(strlen(texte) + 1) * grx_recup_lar_carac_alpha() + 50) << "message 100";
    EXPECT_EQ(empreinte(l3), empreinte_l3);
    // Numbers after l3 may have been used for the pieces, but none may still be a valid element.
    for (int n = l3 + 1; !fin_elt(n); n++) EXPECT_FALSE(valid_elt(n)) << n;
}

}  // namespace
