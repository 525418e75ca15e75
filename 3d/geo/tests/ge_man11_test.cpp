// The mirror command: mirrored copies of seeded random lines and arcs about random lines against
// the test's own reflection, followed through the re-execution of the piece after their sources
// moved; the refusals of the re-execution; the command under the X server with its picks.
#include "ge_repm.h"

#include "ap_cmd.h"
#include "ba_dmo.h"
#include "io_fic.h"
#include "gr_fen.h"
#include "ge_man11.h"
#include "ge_rex.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using getest::coords;

using V3 = std::array<double, 3>;

// The reflection of P about the line through A and B (x, y), z kept.
V3 reflet(const V3& A, const V3& B, const V3& P)
{
    const double ux = B[0] - A[0], uy = B[1] - A[1], l = std::hypot(ux, uy);
    const double nx = -uy / l, ny = ux / l;
    const double d = (P[0] - A[0]) * nx + (P[1] - A[1]) * ny;
    return {P[0] - 2 * d * nx, P[1] - 2 * d * ny, P[2]};
}

V3 point_de(const std::vector<double>& f, int k) { return {f[3 * k], f[3 * k + 1], f[3 * k + 2]}; }

void proche(const V3& a, const V3& b, const std::string& quoi)
{
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(a[c], b[c], 1e-9) << quoi << " coordinate " << c;
}

class MirrorCommand : public getest::CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        poi_droite_sym = 0;
        num_fenetre = 0;
        istate[IS_TRAIT] = 3, istate[IS_COUCHE] = 7, istate[IS_GROUPE] = 0, istate[IS_COULEUR] = 5;
        bd[0] = bd[fen_], bf[0] = gl[0] = gi[0] = di[0] = cl[0] = ax[0] = 1, bp[0] = 0, np[0] = 0;
    }
    void TearDown() override
    {
        poi_droite_sym = 0;
        num_fenetre = 0;
        CommandScreen::TearDown();
    }
    static int visible(int e)
    {
        e_visu(e);
        return e;
    }
    // An arc of centre C and radius r from angle a0 to a1, counter-clockwise.
    static std::vector<double> arc_fca(const V3& C, double r, double a0, double a1, double z0, double z1)
    {
        return {C[0] + r * std::cos(a0), C[1] + r * std::sin(a0), z0, C[0] + r * std::cos(a1),
                C[1] + r * std::sin(a1), z1, C[0], C[1], (z0 + z1) / 2};
    }
    static void place(int e, const std::vector<double>& f) { e_tabfca(3, int32_t(f.size() / 3), f.data(), e); }
    // The mirror of source about axis written and computed as the command does.
    static int miroir(int axe, int source, int* err)
    {
        int n = MAXELT_gen;
        *err = ecrit_miroirgeom(1, 3360, 3, 7, 0, 0, 5, l_plan(source), axe, source, &n);
        if (!*err) *err = exec_miroirgeom(225, n);
        e_visu(n);
        return n;
    }
    // The expected mirror: a line's points in order, an arc's start and end exchanged.
    static void verifie(int m, int axe, int source, const std::string& quoi)
    {
        const auto a = coords(axe), s = coords(source), r = coords(m);
        ASSERT_GE(r.size(), s.size()) << quoi;
        const V3 A = point_de(a, 0), B = point_de(a, 1);
        if (l_type(source) == 3) {
            proche(point_de(r, 0), reflet(A, B, point_de(s, 1)), quoi + " start");
            proche(point_de(r, 1), reflet(A, B, point_de(s, 0)), quoi + " end");
            proche(point_de(r, 2), reflet(A, B, point_de(s, 2)), quoi + " centre");
        } else {
            proche(point_de(r, 0), reflet(A, B, point_de(s, 0)), quoi + " start");
            proche(point_de(r, 1), reflet(A, B, point_de(s, 1)), quoi + " end");
        }
        EXPECT_NE(l_exis(m), 0) << quoi;
        EXPECT_EQ(l_type(m), l_type(source)) << quoi;
    }
    int reexecute(int premier)
    {
        int bcar = 0, err = 0, last = -1;
        int cri[3] = {-1, -1, -1};
        return reexecution_elts(premier, dernier_elt(), 1, 0, &bcar, 0, 9002, cri, &err, &last);
    }
    static int dernier_elt()
    {
        int n = 12;
        while (!fin_elt(n + 1)) n++;
        return n;
    }
};

// Seeded random lines and arcs mirrored about random lines, then the sources and axes moved and
// the piece re-executed: every mirror follows.
TEST_F(MirrorCommand, MirrorsFollowTheirSourcesOnReexecution)
{
    std::mt19937 rng(47120);
    std::uniform_real_distribution<double> u(-200, 200), z(-20, 20), ang(0, 2 * M_PI), ray(5, 80);
    auto ligne = [&] { return std::vector<double>{u(rng), u(rng), z(rng), u(rng), u(rng), z(rng)}; };
    auto arc = [&] {
        const double a0 = ang(rng);
        return arc_fca({u(rng), u(rng), 0}, ray(rng), a0, a0 + 0.2 + ang(rng) * 0.8, z(rng), z(rng));
    };
    struct Trio {
        int axe, source, m;
    };
    std::vector<Trio> trios;
    const int premier = dernier_elt() + 1;
    for (int k = 0; k < 12; k++) {
        const int axe = visible(segment(0, 0, 0, 1, 1, 0));
        place(axe, ligne());
        const int source = visible(k % 2 ? element(3, arc()) : element(2, ligne()));
        int err = -1;
        const int m = miroir(axe, source, &err);
        ASSERT_EQ(err, 0) << k;
        verifie(m, axe, source, "created " + std::to_string(k));
        trios.push_back({axe, source, m});
    }
    // The record and the attributes.
    const getest::Record h = getest::record(trios[0].m);
    EXPECT_EQ(h.ent, (std::vector<int>{3360, 225, 2, 0, 0, 0, 0, 0}));
    ASSERT_EQ(h.tri.size(), 2u);
    EXPECT_EQ(h.tri[0].p0, trios[0].axe);
    EXPECT_EQ(h.tri[1].p0, trios[0].source);
    EXPECT_EQ(h.mod, (std::vector<int>{0, 0}));
    EXPECT_EQ(l_trait(trios[0].m), 3);
    EXPECT_EQ(l_couche(trios[0].m), 7);
    EXPECT_EQ(l_color(trios[0].m), 5);

    for (int tour = 0; tour < 5; tour++) {
        for (const Trio& t : trios) {
            place(t.axe, ligne());
            place(t.source, l_type(t.source) == 3 ? arc() : ligne());
        }
        ASSERT_EQ(reexecute(premier), 0) << tour;
        for (size_t k = 0; k < trios.size(); k++)
            verifie(trios[k].m, trios[k].axe, trios[k].source, "turn " + std::to_string(tour) + " mirror " + std::to_string(k));
    }
}

// The point order of the mirror per source type: a point, a two-point line and a segment keep
// theirs, an arc's start and end are exchanged so that it still runs counter-clockwise.
TEST_F(MirrorCommand, PointOrdersPerType)
{
    const int axe = visible(segment(0, 0, 0, 100, 100, 0));  // y = x: (x, y) -> (y, x)
    struct Cas {
        const char* quoi;
        int type;
        std::vector<double> source, attendu;
    } cas[] = {
        {"point", 1, {10, 2, 3}, {2, 10, 3}},
        {"two-point line", 5, {10, 2, 0, 20, 5, 7}, {2, 10, 0, 5, 20, 7}},
        {"segment", 2, {10, 2, 1, 20, 5, 2}, {2, 10, 1, 5, 20, 2}},
        {"arc", 3, {30, 20, 1, 20, 30, 2, 20, 20, 0}, {30, 20, 2, 20, 30, 1, 20, 20, 0}},
    };
    for (const Cas& c : cas) {
        const int s = visible(element(c.type, c.source));
        int err = -1;
        const int m = miroir(axe, s, &err);
        ASSERT_EQ(err, 0) << c.quoi;
        const auto f = coords(m);
        ASSERT_EQ(f.size(), c.attendu.size()) << c.quoi;
        for (size_t k = 0; k < f.size(); k++) EXPECT_NEAR(f[k], c.attendu[k], 1e-12) << c.quoi << " value " << k;
        EXPECT_EQ(l_type(m), c.type) << c.quoi;
    }
}

// What the re-execution refuses: the element keeps its coordinates (a degenerate axis gives the
// source's points unmirrored) and no longer exists; nothing else of the piece changes.
TEST_F(MirrorCommand, RefusedReexecutionsLeaveThePiece)
{
    const int axe = visible(segment(0, 0, 0, 100, 0, 0));
    const int nul = visible(segment(5, 5, 0, 5, 5, 0));
    const int ligne = visible(segment(10, 10, 0, 40, 30, 0));
    // Four points would not fit in the nine values.
    const int quatre = visible(element(4, {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0}));
    struct Cas {
        const char* quoi;
        int axe, source, attendu;
        bool non_miroir;  // the source's own points written
    } cas[] = {
        {"degenerate axis", nul, ligne, 66, true},
        {"four-point source", axe, quatre, 71, false},
        {"source gone", axe, 999, 158, false},
        {"axis gone", 999, ligne, 158, false},
    };
    for (const Cas& c : cas) {
        int err = 0;
        const int m = miroir(axe, ligne, &err);
        ASSERT_EQ(err, 0) << c.quoi;
        TRIPLET t;
        l_tri_his(0, &t, m);
        t.p0 = c.axe;
        e_tri_his(0, t, m);
        l_tri_his(1, &t, m);
        t.p0 = c.source;
        e_tri_his(1, t, m);
        const std::vector<double> reflechi = coords(m);
        place(m, c.non_miroir ? coords(ligne) : reflechi);
        a_exis(m);
        const std::string attendu = state();
        e_exis(m);
        place(m, reflechi);
        EXPECT_EQ(exec_miroirgeom(225, m), c.attendu) << c.quoi;
        EXPECT_TRUE(state() == attendu) << c.quoi;
    }
    const int sans = visible(segment(0, 0, 0, 3, 3, 0));
    const std::string avant = state();
    EXPECT_EQ(exec_miroirgeom(225, sans), 119);
    EXPECT_TRUE(state() == avant);
}

// The command: the axis picked, then the element; the mirror drawn and its undo prepared. The
// same element as axis and source is refused; 227 mirrors the next one about the same axis;
// undo takes the mirror back.
TEST_F(MirrorCommand, PicksUnderTheServer)
{
    const int axe = visible(segment(100, 200, 0, 500, 200, 0));
    const int src = visible(segment(150, 240, 0, 250, 300, 0));
    const int arc = visible(element(3, arc_fca({400, 260, 0}, 30, 0.3, 2.0, 0, 0)));
    for (int e : {axe, src, arc}) pleltgeo_c(fen_, e, 0, 0);
    settle();
    int r = joue([&] { return miroirgeom(226, 0); }, [&] {
        clique_u(58, 300, 200);
        clique_u(2, 200, 270);
    });
    EXPECT_EQ(r, 227);
    EXPECT_EQ(poi_droite_sym, axe);
    EXPECT_EQ(num_fenetre, fen_);
    const int m1 = dernier_elt();
    ASSERT_GT(m1, arc);
    verifie(m1, axe, src, "first mirror");
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, m1);
    const std::string apres1 = state();

    // 227: the axis is remembered; picking the axis as the element is refused with 84.
    int largeur = 0;
    r = joue([&] { return miroirgeom(227, 0); }, [&] {
        clique_u(2, 350, 200);
        largeur = ferme_fenetre_erreur();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        clique_u(2, 400 + 30 * std::cos(1.0), 260 + 30 * std::sin(1.0));
    });
    EXPECT_EQ(r, 227);
    char texte[256] = "";
    int lg = 0;
    f_er_lire(0, 84, texte, &lg);
    EXPECT_EQ(largeur, int(strlen(texte) + 1) * grx_recup_lar_carac_alpha() + 50) << "message 84";
    const int m2 = dernier_elt();
    ASSERT_EQ(m2, m1 + 1);
    verifie(m2, axe, arc, "arc mirrored by 227");
    EXPECT_NEAR(coords(m2)[7], 140, 1e-9) << "the centre below the axis";

    // Undo of the last creation.
    traite_dmoins(180, 0);
    EXPECT_FALSE(valid_elt(m2));
    EXPECT_TRUE(valid_elt(m1));
    EXPECT_TRUE(state() == apres1) << "the undo takes the second mirror back";

    // Escape at the first step leaves: 0, nothing written.
    const int avant_n = dernier_elt();
    r = joue([&] { return miroirgeom(226, 0); }, [&] { echap(58); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(dernier_elt(), avant_n);
}

// Code 227 before any mirror: no search without a known window, so the command stays at the
// element step until the user goes back to the axis.
TEST_F(MirrorCommand, RepeatBeforeAnyAxisGoesBackToTheAxis)
{
    const int axe = visible(segment(100, 200, 0, 500, 200, 0));
    const int src = visible(segment(150, 240, 0, 250, 300, 0));
    for (int e : {axe, src}) pleltgeo_c(fen_, e, 0, 0);
    settle();
    const int avant_n = dernier_elt();
    const int r = joue([&] { return miroirgeom(227, 0); }, [&] {
        clique_u(2, 200, 270);  // no axis known: asked again
        retour();
        clique_u(58, 300, 200);
        clique_u(2, 200, 270);
    });
    EXPECT_EQ(r, 227);
    ASSERT_EQ(dernier_elt(), avant_n + 1);
    verifie(avant_n + 1, axe, src, "after going back");
}

}  // namespace
