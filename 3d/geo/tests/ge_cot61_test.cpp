// The overall-size dimensioning on the shared X server: the two dimension lines placed by clicks,
// the extremes of seeded selections against the test's own bounding box, the construction
// points, back, no selection, failures, undo and the piece read back and re-executed.
#include "ge_repm.h"
#include "ge_cotcmd.h"

#include <array>
#include <cmath>
#include <random>

#include "ap_cmd.h"
#include "ba_cot.h"
#include "ba_ord.h"
#include "ge_alloc_echec.h"
#include "bd_cou.h"
#include "ge_cotenc.h"

namespace {

using namespace getest;

struct Pt {
    double x, y;
};

// What the test expects of one extreme: the point, and the element and modifier that give it
// (-1: a computed point, written as a point element first).
struct Extreme {
    Pt p;
    int elt = -1, mod = 0;
    bool defini = false;
};

// The test's own extremes: pieces offered in the command's order, a strict comparison keeping
// the first point on a tie. [0] smallest x, [1] largest x, [2] smallest y, [3] largest y.
struct Boite {
    Extreme e[4];
    void offre(Pt p, int elt, int mod)
    {
        auto prend = [&](Extreme& x, bool mieux) {
            if (!x.defini || mieux) x = {p, elt, mod, true};
        };
        prend(e[0], p.x < e[0].p.x);
        prend(e[1], p.x > e[1].p.x);
        prend(e[2], p.y < e[2].p.y);
        prend(e[3], p.y > e[3].p.y);
    }
};

constexpr Pt HORIZONTALE = {250, 360}, VERTICALE = {540, 200};

class CoteEncombre : public CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        rstate[RS_DECALAGE_TEXTE_COTE] = 0;
        istate[IS_JUSTIFICATION_COTE] = 0;
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        rstate[RS_HAUTEUR_TEXTE_COTE] = 4, rstate[RS_RAPPORT_TEXTE_COTE] = 1;
        nofo_select = 0;
    }
    void TearDown() override
    {
        echec_taille = 0;
        desalloue_tab_font();
        CommandScreen::TearDown();
    }
    static int arc_(double cx, double cy, double r, double a0, double a1)
    {
        return element(3, {cx + r * std::cos(a0), cy + r * std::sin(a0), 0, cx + r * std::cos(a1),
                           cy + r * std::sin(a1), 0, cx, cy, 0});
    }
    static int cercle_(double cx, double cy, double r) { return element(6, {cx + r, cy, 0, cx + r, cy, 0, cx, cy, 0}); }
    // A cubic Bezier curve element of four poles (x, y pairs, z 0) with its curve record.
    static int bezier_(const std::array<Pt, 4>& q)
    {
        const int n = element(100, {q[0].x, q[0].y, 0, q[3].x, q[3].y, 0});
        EXPECT_EQ(cre_cou(n), 1);
        COURBE c;
        init_courbe(&c);
        c.cas = 1, c.nbp = 4, c.deg = 3, c.nb = 20;
        EXPECT_EQ(alloue_adpts_cou(4, 0, &c.adrpts), 1);
        for (int i = 0; i < 4; i++) c.adrpts[3 * i] = q[i].x, c.adrpts[3 * i + 1] = q[i].y, c.adrpts[3 * i + 2] = 0;
        EXPECT_EQ(e_struct_courbe(&c, n), 1);
        return n;
    }
    // The test's own extremes of a cubic Bezier: its ends (modifiers 1 and 2), then the points
    // where the quadratic derivative of x, then of y, has a root inside, from the closed form.
    static void offre_bezier(Boite& b, int n, const std::array<Pt, 4>& q)
    {
        b.offre(q[0], n, 1);
        b.offre(q[3], n, 2);
        auto point = [&](double t) {
            const double u = 1 - t, w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
            Pt p{0, 0};
            for (int i = 0; i < 4; i++) p.x += w[i] * q[i].x, p.y += w[i] * q[i].y;
            return p;
        };
        // The candidates in the command's order: smallest x, smallest y, largest x, largest y.
        std::vector<Pt> ix, iy;
        for (int k = 0; k < 2; k++) {
            auto v = [&](int i) { return k ? q[i].y : q[i].x; };
            const double a = v(1) - v(0), bb = v(2) - v(1), c = v(3) - v(2);
            // d/dt = 3 (a u^2 + 2 bb u t + c t^2) = 3 (A t^2 + B t + a).
            const double A = a - 2 * bb + c, B = 2 * (bb - a);
            std::vector<double> r;
            if (std::fabs(A) < 1e-12) {
                if (std::fabs(B) > 1e-12) r.push_back(-a / B);
            } else if (B * B - 4 * A * a >= 0) {
                const double d = std::sqrt(B * B - 4 * A * a);
                r = {(-B - d) / (2 * A), (-B + d) / (2 * A)};
            }
            for (double t : r)
                if (t > 0 && t < 1) (k ? iy : ix).push_back(point(t));
        }
        auto plus_petit = [](const std::vector<Pt>& v, bool y, bool min) {
            Pt best = v[0];
            for (const Pt& p : v) {
                const double a = y ? p.y : p.x, c = y ? best.y : best.x;
                if (min ? a < c : a > c) best = p;
            }
            return best;
        };
        const Pt ends[2] = {q[0], q[3]};
        std::vector<Pt> tx = ix, ty = iy;
        tx.insert(tx.begin(), ends, ends + 2);
        ty.insert(ty.begin(), ends, ends + 2);
        for (const Pt& p : {plus_petit(tx, false, true), plus_petit(ty, true, true), plus_petit(tx, false, false),
                            plus_petit(ty, true, false)})
            b.offre(p, -1, 0);
    }
    // The command run with both positions clicked (gestures given as the script otherwise).
    int lance(const std::function<void()>& script = {})
    {
        return joue([] { return cote_lin_encombre(418, 0); }, script ? script : [this] {
            clique_u(202, HORIZONTALE.x, HORIZONTALE.y);
            clique_u(202, VERTICALE.x, VERTICALE.y);
        });
    }
    // The extremes of element n as the test sees them.
    static void offre_elt(Boite& b, int n)
    {
        const auto p = coords(n);
        const int t = l_type(n);
        if (t == 1) b.offre({p[0], p[1]}, n, 1);
        if (t == 2 || t == 3) {
            b.offre({p[0], p[1]}, n, 1);
            b.offre({p[3], p[4]}, n, 2);
        }
        if (t == 3 || t == 6) {
            const double r = std::hypot(p[0] - p[6], p[1] - p[7]);
            const Pt q[4] = {{p[6] + r, p[7]}, {p[6] - r, p[7]}, {p[6], p[7] + r}, {p[6], p[7] - r}};
            const double a0 = std::atan2(p[1] - p[7], p[0] - p[6]), a1 = std::atan2(p[4] - p[7], p[3] - p[6]);
            auto norm = [](double v) { return std::fmod(v + 4 * M_PI, 2 * M_PI); };
            for (const Pt& c : q) {
                const double a = std::atan2(c.y - p[7], c.x - p[6]);
                if (t == 3 && norm(a - a0) > norm(a1 - a0) + 1e-9) continue;
                b.offre(c, -1, 0);
            }
        }
    }
    // One end of a written dimension against the expected extreme: an element's own point, or
    // a new point element with the attributes of the element it lies on.
    static void expect_bout(const TRIPLET& t, const Extreme& x, int typdef_lu, const char* quoi, double tol)
    {
        SCOPED_TRACE(quoi);
        EXPECT_NEAR(t.pt[0], x.p.x, tol);
        EXPECT_NEAR(t.pt[1], x.p.y, tol);
        if (x.elt >= 0) {
            EXPECT_EQ(t.p0, x.elt);
            EXPECT_EQ(t.m0, x.mod);
            EXPECT_EQ(typdef_lu, l_type(x.elt) == 1 ? 2 : 6);
        } else {
            EXPECT_EQ(typdef_lu, 2);
            ASSERT_EQ(l_type(t.p0), 1);
            const auto p = coords(t.p0);
            EXPECT_NEAR(p[0], x.p.x, tol);
            EXPECT_NEAR(p[1], x.p.y, tol);
            EXPECT_EQ(record(t.p0).ent, (std::vector<int>{1000, 202, 1}));
            EXPECT_NE(l_exis(t.p0), 0);
        }
    }
    // The two dimensions n (horizontal) and n + 1 (vertical) against the box, points within tol.
    static void expect_cotes(int n, const Boite& b, double tol = 1e-9)
    {
        const Lu h = lu(n), v = lu(n + 1);
        EXPECT_EQ(l_type(n), 20);
        EXPECT_EQ(l_type(n + 1), 20);
        EXPECT_EQ(h.c.type_cote_specif, 1);
        EXPECT_EQ(v.c.type_cote_specif, 2);
        EXPECT_EQ(h.c.justif, 4);
        expect_bout(h.c.t0, b.e[0], h.c.typdef / 10 - 790, "smallest x", tol);
        expect_bout(h.c.t1, b.e[1], h.c.typdef % 10, "largest x", tol);
        expect_bout(v.c.t0, b.e[2], v.c.typdef / 10 - 790, "smallest y", tol);
        expect_bout(v.c.t1, b.e[3], v.c.typdef % 10, "largest y", tol);
        // The lines go through the clicked positions: across x for the horizontal dimension.
        EXPECT_NEAR(h.c.dou[0], HORIZONTALE.y - b.e[0].p.y, tol);
        EXPECT_NEAR(v.c.dou[0], -(VERTICALE.x - b.e[2].p.x), tol);
        EXPECT_NE(l_exis(n), 0);
        EXPECT_NE(l_exis(n + 1), 0);
        EXPECT_EQ(istate[IS_ELEMENT_SUITE], n + 1);
    }
};

// Seeded pieces of segments, arcs, circles and point elements, about half of them selected:
// the two dimensions join the extremes of the selection alone, computed points are written as
// point elements first, the undo is recorded once with the first element written and takes
// everything back; the selection is cleared.
TEST_F(CoteEncombre, SeededSelectionsAgainstTheirBoundingBox)
{
    std::mt19937 gen(4518);
    std::uniform_real_distribution<double> X(100, 400), Y(80, 300), R(5, 40), A(0, 2 * M_PI);
    for (int tour = 0; tour < 4; tour++) {
        SCOPED_TRACE(tour);
        Boite b;
        std::vector<int> choisis;
        for (int k = 0; k < 8; k++) {
            int n = -1;
            switch (gen() % 4) {
            case 0: n = segment(X(gen), Y(gen), 0, X(gen), Y(gen), 0); break;
            case 1: n = point(X(gen), Y(gen), 0); break;
            case 2: n = cercle_(X(gen), Y(gen), R(gen)); break;
            default: {
                const double a0 = A(gen);
                n = arc_(X(gen), Y(gen), R(gen), a0, a0 + 0.3 + A(gen) * 0.8);
            }
            }
            if (k == 0 || gen() % 2) choisis.push_back(n);
        }
        // Far away and not selected: it must not count.
        segment(5, 5, 0, 590, 390, 0);
        const std::string avant = state();
        for (int n : choisis) {
            e_manip(n);
            offre_elt(b, n);
        }
        int crees = 0;
        for (const Extreme& x : b.e) crees += x.elt < 0;
        const int dernier = dernier_elt();
        EXPECT_EQ(lance(), 0);
        ASSERT_EQ(dernier_elt(), dernier + crees + 2);
        expect_cotes(dernier + crees + 1, b);
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, dernier + 1) << "the first element written";
        for (int n = 4; !fin_elt(n); n++) EXPECT_EQ(l_manip(n), 0) << n;
        traite_dmoins(36, 0);
        EXPECT_EQ(dernier_elt(), dernier);
        EXPECT_TRUE(state() == avant) << "the undo gives the piece back";
    }
}

// The edge cases of the extremes: a horizontal segment alone gives its first extremity as both
// vertical extremes; a full circle alone gives its four quadrant points; an arc whose quadrant
// points lie off it gives its extremities only; dimensions and blocks of type 202 are ignored.
TEST_F(CoteEncombre, ExtremesOfSingleElements)
{
    struct Cas {
        const char* quoi;
        std::function<int()> fait;
        int crees;
    } cas[] = {
        {"horizontal segment", [] { return segment(150, 200, 0, 400, 200, 0); }, 0},
        {"full circle", [] { return cercle_(300, 200, 60); }, 4},
        {"arc from 10 to 80 degrees", [] { return arc_(250, 180, 80, 10 * M_PI / 180, 80 * M_PI / 180); }, 0},
        {"arc over the top", [] { return arc_(250, 180, 80, 30 * M_PI / 180, 150 * M_PI / 180); }, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const int n = c.fait();
        // Ignored: a dimension element and an element of type 202, both far out.
        const int cote = element(20, {5, 5, 0, 590, 390, 0});
        const int bloc = element(202, {5, 5, 0, 590, 390, 0});
        e_manip(n);
        e_manip(cote);
        e_manip(bloc);
        Boite b;
        offre_elt(b, n);
        const int dernier = dernier_elt();
        EXPECT_EQ(lance(), 0);
        ASSERT_EQ(dernier_elt(), dernier + c.crees + 2);
        expect_cotes(dernier + c.crees + 1, b);
        if (std::string(c.quoi) == "horizontal segment") {
            const Lu v = lu(dernier + 2);
            EXPECT_EQ(v.c.t0.p0, n);
            EXPECT_EQ(v.c.t0.m0, 1);
            EXPECT_EQ(v.c.t1.p0, n);
            EXPECT_EQ(v.c.t1.m0, 1);
        }
        for (int k = dernier_elt(); k >= n; k--) supprime_elt(k);
    }
}

// Back at the second position returns to the first; back at the first asks it again. Escape at
// either ends the command with 0, nothing written and nothing left selected: the selection is not
// kept for the next command, which would otherwise take over what an abandoned command left.
TEST_F(CoteEncombre, BackAndCancel)
{
    const int s = segment(150, 120, 0, 400, 300, 0);
    e_manip(s);
    Boite b;
    offre_elt(b, s);
    const int dernier = dernier_elt();
    EXPECT_EQ(lance([this] {
                  retour();
                  clique_u(202, 100, 100);
                  retour();
                  clique_u(202, HORIZONTALE.x, HORIZONTALE.y);
                  clique_u(202, VERTICALE.x, VERTICALE.y);
              }),
              0);
    ASSERT_EQ(dernier_elt(), dernier + 2);
    expect_cotes(dernier + 1, b);
    for (int k = dernier_elt(); k > dernier; k--) supprime_elt(k);

    for (int clics = 0; clics < 2; clics++) {
        SCOPED_TRACE(clics);
        const std::string avant = state();
        e_manip(s);
        EXPECT_EQ(lance([&] {
                      if (clics) clique_u(202, HORIZONTALE.x, HORIZONTALE.y);
                      echap(202);
                  }),
                  0);
        EXPECT_TRUE(state() == avant) << "the piece as before the selection";
        EXPECT_EQ(l_manip(s), 0) << "nothing stays selected";
        EXPECT_EQ(nofo_select, 0);
    }
}

// Without a selection the command hands over to the selection command (500), which comes back
// to 418; nothing changes.
TEST_F(CoteEncombre, WithoutSelectionAsksForOne)
{
    segment(150, 120, 0, 400, 300, 0);
    const std::string avant = state();
    EXPECT_EQ(cote_lin_encombre(418, 0), 500);
    EXPECT_EQ(nofo_select, 418);
    EXPECT_TRUE(state() == avant);
}

// Nothing in the selection gives an extreme: message 278 and nothing written. A circle whose
// horizontal dimension cannot be rebuilt: that dimension is deleted, the vertical one and the
// construction points stay, nothing is shown.
TEST_F(CoteEncombre, NoExtremeAndAFailedRebuild)
{
    const int cote = element(20, {5, 5, 0, 590, 390, 0});
    e_manip(cote);
    const auto avant = vivants();
    nofo_dmoins = noel_dmoins = 0;
    int largeur = 0;
    EXPECT_EQ(lance([&] {
                  clique_u(202, HORIZONTALE.x, HORIZONTALE.y);
                  clique_u(202, VERTICALE.x, VERTICALE.y);
                  largeur = ferme_fenetre_erreur();
              }),
              0);
    EXPECT_EQ(largeur, (int)(strlen("The dimension line cannot be placed") + 1) * grx_recup_lar_carac_alpha() + 50);
    EXPECT_EQ(vivants(), avant);
    EXPECT_EQ(nofo_dmoins, 0);

    const int c = cercle_(300, 200, 60);
    e_manip(c);
    Boite b;
    offre_elt(b, c);
    const int dernier = dernier_elt();
    echec_taille = TAILLE_POINTS_COTE_LIN;
    EXPECT_EQ(lance(), 0);
    echec_taille = 0;
    ASSERT_EQ(dernier_elt(), dernier + 6);
    for (int k = 1; k <= 4; k++) EXPECT_TRUE(valid_elt(dernier + k)) << "construction point " << k;
    EXPECT_FALSE(valid_elt(dernier + 5)) << "the dimension that could not be rebuilt";
    ASSERT_TRUE(valid_elt(dernier + 6));
    EXPECT_NE(l_exis(dernier + 6), 0);
    EXPECT_EQ(lu(dernier + 6).c.type_cote_specif, 2);
    EXPECT_EQ(noel_dmoins, dernier + 1);
}

// The dimensions of a circle and a segment follow their points when the piece is written, read
// back and re-executed: the same records and histories; then the circle grows and the
// re-execution carries the dimensions with the construction points, which stay where they were
// written (they refer to nothing).
TEST_F(CoteEncombre, SavedReadBackAndReexecuted)
{
    const int s = segment(120, 100, 0, 250, 300, 0);
    const int c = cercle_(380, 200, 50);
    e_manip(s);
    e_manip(c);
    const int dernier = dernier_elt();
    ASSERT_EQ(lance(), 0);
    std::vector<Record> avant;
    for (int n = s; n <= dernier_elt(); n++) avant.push_back(record(n));
    const int fin = dernier_elt();
    sauve_relit_reexecute(dir_.path().string(), fen_, s, fin);
    for (int n = s; n <= fin; n++) {
        SCOPED_TRACE(n);
        const Record r = record(n);
        const Record& a = avant[size_t(n - s)];
        EXPECT_EQ(r.ent, a.ent);
        EXPECT_EQ(r.dou, a.dou);
        ASSERT_EQ(r.tri.size(), a.tri.size());
        for (size_t i = 0; i < r.tri.size(); i++) {
            EXPECT_EQ(r.tri[i].p0, a.tri[i].p0);
            EXPECT_EQ(r.tri[i].m0, a.tri[i].m0);
            for (int k = 0; k < 3; k++) EXPECT_EQ(r.tri[i].pt[k], a.tri[i].pt[k]);
        }
        EXPECT_NE(l_exis(n), 0);
    }
    // The segment's first end gives the smallest x: moved, the horizontal dimension follows.
    const double neuf[6] = {100, 100, 0, 250, 300, 0};
    e_tabfca(1, 6, const_cast<double*>(neuf), s);
    int bcar = 0, err = 0, last = -1;
    int cri[3] = {-1, -1, -1};
    ASSERT_EQ(reexecution_elts(s, fin, 1, 0, &bcar, 0, 9002, cri, &err, &last), 0);
    const Lu h = lu(fin - 1);
    EXPECT_EQ(h.c.t0.p0, s);
    EXPECT_NEAR(h.e1.fcaproj[0], 100, 1e-9);
    EXPECT_EQ(dernier_elt(), dernier + 3) << "one construction point: the circle's largest x";
}

// Curves in the selection: each joins the scan with its ends and the points of its extreme x
// and y, which the dimensions reach through construction points written where the curve turns;
// against the test's own roots of the derivatives of seeded cubic Bezier curves, with a segment.
// The elements of a round stay, unselected, under the next one.
TEST_F(CoteEncombre, CurvesJoinTheScanAtTheirTurningPoints)
{
    std::mt19937 gen(61);
    std::uniform_real_distribution<double> X(120, 480), Y(90, 300);
    for (int tour = 0; tour < 4; tour++) {
        SCOPED_TRACE(tour);
        Boite b;
        std::vector<int> choisis;
        for (int k = 0; k < 3; k++) {
            std::array<Pt, 4> q;
            for (Pt& p : q) p = {X(gen), Y(gen)};
            const int n = bezier_(q);
            choisis.push_back(n);
            offre_bezier(b, n, q);
        }
        const int s = segment(X(gen), Y(gen), 0, X(gen), Y(gen), 0);
        choisis.push_back(s);
        offre_elt(b, s);
        for (int n : choisis) e_manip(n);
        int crees = 0;
        for (const Extreme& x : b.e) crees += x.elt < 0;
        const int dernier = dernier_elt();
        EXPECT_EQ(lance(), 0);
        ASSERT_EQ(dernier_elt(), dernier + crees + 2);
        // A turning point is where |x'| or |y'| < tolC: the other coordinate moves by a hair.
        expect_cotes(dernier + crees + 1, b, 1e-4);
    }
}

}  // namespace
