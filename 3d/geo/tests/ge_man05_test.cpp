// The manipulation of marked elements with their ancestors on a real piece: the chronology of a
// fillet and its lines, linked copies that follow their sources when the piece is re-executed,
// repeated rotated copies, the undo of a move in place, diamond-shaped histories, a manipulation
// run inside another's re-execution, cut links and the openings of a plain copy.
#include "ge_man.h"
#include "ge_screen.h"

#include <functional>
#include <map>
#include <random>
#include <set>

#include "agc.h"
#include "ap_cmd.h"
#include "ba_dmo.h"
#include "ba_par.h"
#include "ba_svc.h"
#include "ge_coin.h"

namespace {

using getest::coords;
using getest::record;
using V = std::vector<double>;

void pt(TRIPLET& t, double x, double y, double z) { t.pt[0] = x, t.pt[1] = y, t.pt[2] = z; }

std::vector<ELT_MANIPULATION> chronologie()
{
    std::vector<ELT_MANIPULATION> v;
    ELT_MANIPULATION x;
    for (int k = 0; lit_chronologie_manipulation(k, &x); k++) v.push_back(x);
    return v;
}

void proche(const V& a, const V& b, const std::string& quoi, double tol = 1e-7)
{
    ASSERT_EQ(a.size(), b.size()) << quoi;
    for (size_t i = 0; i < a.size(); i++) EXPECT_NEAR(a[i], b[i], tol) << quoi << " value " << i;
}

V decale(V p, double dx, double dy, double dz)
{
    for (size_t k = 0; k + 2 < p.size(); k += 3) p[k] += dx, p[k + 1] += dy, p[k + 2] += dz;
    return p;
}

class ManipChrono : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_PLAN_ACTIF] = 0;
        bstate[BS_MODHIS] = 1;
        bstate[BS_ATTRIBUTS_COURANTS_MANIP] = 0;
        snprintf(sstate[1], LONG_SSTATE, "%s", undo_.path().c_str());
    }
    void TearDown() override
    {
        agu_exec_essai = nullptr;
        Screen::TearDown();
    }
    // Two lines meeting at the origin and their fillet of radius 4 (not trimmed).
    void coin()
    {
        a_ = segment(50, 0, 0, 0, 0, 0);
        b_ = segment(0, 0, 0, 0, 40, 0);
        f_ = MAXELT_gen;
        ASSERT_EQ(ecrit_ch_co_geom(3180, 1, 4, 0, 0, 3, 0, a_, b_, 0, 0, 0, 4, 0, -1, -1, 1, 0, &f_), 0);
        ASSERT_EQ(exec_conge_geom(220, f_), 0);
    }
    // The manipulation of the marked elements as the manipulation command runs it; its result.
    int lance(MANIPULATION& m, std::vector<int> marques, bool libere = true)
    {
        tab_ = marques;
        for (int e : marques) e_manip(e);
        m.tab_mar = tab_.data();
        m.nb_mar = int(tab_.size());
        int r = trouve_chronologie_manipulation(&m);
        if (!r) r = traite_manipulation(&m);
        if (!r && libere) r = libere_manipulation(&m);
        for (int e : marques) a_manip(e);
        return r;
    }
    static MANIPULATION translation(int typdef, double dx, double dy, double dz)
    {
        MANIPULATION m;
        init_structure_manip(&m);
        m.typdef = typdef;
        pt(m.tri[0], dx, dy, dz);
        return m;
    }
    static void histoire(int e, int typdef, int code, std::vector<std::pair<int, int>> tri)
    {
        ASSERT_TRUE(cre_his(e));
        all_ent_his(3, e);
        e_ent_his(0, typdef, e);
        e_ent_his(1, code, e);
        all_tri_his(int32_t(tri.size()), e);
        for (size_t i = 0; i < tri.size(); i++) {
            TRIPLET t;
            init_triplet(&t);
            t.p0 = tri[i].first;
            t.p1 = tri[i].second;
            e_tri_his(int(i), t, e);
        }
    }
    int a_ = 0, b_ = 0, f_ = 0;
    std::vector<int> tab_;
    zvtest::TempDir undo_;
};

// A fillet copied alone with links: its lines enter the chronology before it, transformed and
// then deleted (they are not marked), the fillet itself is copied as it is and rebuilt by the
// re-execution on the copies of its lines, which its references name.
TEST_F(ManipChrono, FilletCopiedAloneTakesItsLinesAlong)
{
    coin();
    const V fillet = coords(f_);
    MANIPULATION m = translation(4001, 100, 30, 0);
    tab_ = {f_};
    e_manip(f_);
    m.tab_mar = tab_.data();
    m.nb_mar = 1;
    ASSERT_EQ(trouve_chronologie_manipulation(&m), 0);
    const auto c = chronologie();
    ASSERT_EQ(c.size(), 3u);
    const int attendu[3][3] = {{f_, 1, 0}, {b_, 0, 1}, {a_, 0, 1}};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(c[size_t(k)].ind, attendu[k][0]) << k;
        EXPECT_EQ(c[size_t(k)].action, attendu[k][1]) << k;
        EXPECT_EQ(c[size_t(k)].sup, attendu[k][2]) << k;
        EXPECT_EQ(c[size_t(k)].fils, -1) << k;
    }
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(traite_manipulation(&m), 0);
    ASSERT_EQ(libere_manipulation(&m), 0);
    EXPECT_EQ(nb_chronologie_manipulation(), 0);
    // a', b' (deleted, linked to a and b), then F'.
    ASSERT_EQ(dernier_elt(), premier + 2);
    const int a2 = premier, b2 = premier + 1, f2 = premier + 2;
    EXPECT_EQ(valid_elt(a2), 0);
    EXPECT_EQ(valid_elt(b2), 0);
    EXPECT_EQ(record(a2).ent[1], 552);
    EXPECT_EQ(record(a2).pnt[0], a_);
    EXPECT_EQ(std::abs(record(f2).tri[0].p0), a2);
    EXPECT_EQ(std::abs(record(f2).tri[0].p1), b2);
    EXPECT_NE(l_exis(f2), 0);
    proche(coords(f2), decale(fillet, 100, 30, 0), "copied fillet");
    proche(coords(f_), fillet, "source fillet");
}

// Copy of a fillet with its lines, links kept; then an original line moves and the piece is
// re-executed: the copies follow, and the fillet's copy names the copies of the lines.
TEST_F(ManipChrono, LinkedCopiesFollowTheirSources)
{
    coin();
    MANIPULATION m = translation(4001, -70, 20, 5);
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(lance(m, {a_, b_, f_}), 0);
    ASSERT_EQ(dernier_elt(), premier + 2);
    const int a2 = premier, b2 = premier + 1, f2 = premier + 2;
    for (int e : {a2, b2, f2}) EXPECT_NE(valid_elt(e), 0) << e;
    EXPECT_EQ(record(a2).pnt[0], a_);
    EXPECT_EQ(record(b2).pnt[0], b_);
    EXPECT_EQ(std::abs(record(f2).tri[0].p0), a2);
    EXPECT_EQ(std::abs(record(f2).tri[0].p1), b2);
    EXPECT_EQ(record(f2).ent[1], 220);
    proche(coords(f2), decale(coords(f_), -70, 20, 5), "fillet copy");

    // Line a turns about the corner; the piece is re-executed.
    e_tabfca(3, 2, V{40, 30, 0, 0, 0, 0}.data(), a_);
    ASSERT_EQ(reexec_elt_elt_exec(4, dernier_elt(), -1, -1, -1), 0);
    proche(coords(a2), decale(coords(a_), -70, 20, 5), "line copy");
    proche(coords(b2), decale(coords(b_), -70, 20, 5), "other line copy");
    proche(coords(f2), decale(coords(f_), -70, 20, 5), "fillet copy after the move");
    // The fillet itself was rebuilt on the moved line: its centre is 4 from both lines.
    const V f = coords(f_);
    EXPECT_NEAR(f[6], 4, 1e-7);
    EXPECT_NEAR(std::fabs(30 * f[6] - 40 * f[7]) / 50, 4, 1e-7);
}

// Three rotated copies (30 degrees, step 10): at 30, 60 and 90 degrees, rising by 10, 20 and
// 30, with links or without; re-executing the piece gives them again.
TEST_F(ManipChrono, RepeatedRotatedCopiesRise)
{
    for (int lien : {1, 0}) {
        SCOPED_TRACE(lien ? "linked" : "plain");
        const int p = point(10, 0, 1);
        const int s = segment(10, 0, 0, 20, 0, 0);
        MANIPULATION m;
        init_structure_manip(&m);
        m.typdef = 4003;
        m.blien = lien;
        m.nb_fois = 3;
        m.tri[1].pt[0] = 30, m.tri[1].pt[1] = 10;
        const int premier = dernier_elt() + 1;
        ASSERT_EQ(lance(m, {p, s}), 0);
        ASSERT_EQ(dernier_elt(), premier + 5);
        auto verifie = [&](const char* quoi) {
            for (int i = 1; i <= 3; i++) {
                const double a = 30.0 * i * M_PI / 180.0, c = std::cos(a), sn = std::sin(a);
                proche(coords(premier + 2 * (i - 1)), {10 * c, 10 * sn, 1.0 + 10 * i}, std::string(quoi) + " point " + std::to_string(i));
                proche(coords(premier + 2 * (i - 1) + 1), {10 * c, 10 * sn, 10.0 * i, 20 * c, 20 * sn, 10.0 * i},
                      std::string(quoi) + " line " + std::to_string(i));
            }
        };
        verifie("made");
        if (lien) {
            for (int i = 0; i < 3; i++) {
                EXPECT_EQ(record(premier + 2 * i).ent[4], i + 1);
                EXPECT_EQ(record(premier + 2 * i).tri[1].pt[1], 10.0 * (i + 1));
            }
            ASSERT_EQ(reexec_elt_elt_exec(4, dernier_elt(), -1, -1, -1), 0);
            verifie("re-executed");
        } else {
            EXPECT_EQ(tes_his(premier), 0);
        }
    }
}

// A move in place of a fillet with its lines, undone: the whole piece as it was.
TEST_F(ManipChrono, UndoOfAMoveInPlaceRestoresThePiece)
{
    coin();
    const int autre = segment(-5, -5, 0, -9, -1, 0);
    const std::string avant = state();
    const V fillet = coords(f_);
    sauv_bdd_dmoins(0, 0);
    istate[IS_ELEMENT_SUITE] = dernier_elt() + 1;
    MANIPULATION m = translation(4501, 7, -3, 2);
    ASSERT_EQ(lance(m, {a_, b_, f_}), 0);
    EXPECT_EQ(dernier_elt(), istate[IS_ELEMENT_SUITE] - 1);
    proche(coords(a_), {57, -3, 2, 7, -3, 2}, "moved line");
    proche(coords(f_), decale(fillet, 7, -3, 2), "moved fillet");
    EXPECT_EQ(coords(autre), (V{-5, -5, 0, -9, -1, 0}));
    // Moved elements are independent now: no manipulation record.
    EXPECT_EQ(tes_his(a_), 0);
    prep_dmoins(777, 198, fen_, 0);
    EXPECT_EQ(traite_dmoins(36, 0), 777);
    EXPECT_EQ(state(), avant);
}

// Diamonds of histories: element k is built on k - 1 and k - 2. The complete ancestor list holds
// each ancestor once, in descending order, however many paths lead to it, and the chronology
// is the one the list with its repeats blanked gives.
TEST_F(ManipChrono, DiamondHistoriesStayLinear)
{
    std::vector<int> e = {segment(0, 0, 0, 1, 0, 0), segment(0, 0, 0, 0, 1, 0)};
    for (int k = 2; k < 40; k++) {
        const int n = segment(0, 0, 0, 1, 1, 0);
        histoire(n, 3183, 220, {{e[size_t(k - 1)], e[size_t(k - 2)]}});
        e.push_back(n);
    }
    int* l = nullptr;
    const int nb = trouve_liste_complete_aieux(&l, e.back());
    ASSERT_EQ(nb, 40);
    std::vector<int> attendu(e.rbegin(), e.rend());
    EXPECT_EQ(std::vector<int>(l, l + nb), attendu);
    freeC(l, unsigned(nb) * sizeof(int));

    // A small diamond: D on B and C, both on A (and B also on X).
    const int A = segment(0, 0, 0, 1, 0, 0), X = segment(0, 0, 0, 2, 0, 0);
    const int B = segment(0, 0, 0, 3, 0, 0), C = segment(0, 0, 0, 4, 0, 0), D = segment(0, 0, 0, 5, 0, 0);
    histoire(B, 3183, 220, {{A, X}});
    histoire(C, 3390, 244, {{A, MAXELT_gen}});
    histoire(D, 3183, 220, {{B, C}});
    MANIPULATION m = translation(4001, 1, 0, 0);
    tab_ = {D, C};
    e_manip(D);
    m.tab_mar = tab_.data();
    m.nb_mar = 2;
    ASSERT_EQ(trouve_chronologie_manipulation(&m), 0);
    const auto c = chronologie();
    // D's list D, C, B, X, A: D newest (action 1), C a trim record (raised to 1); C's own list
    // brings nothing new.
    const std::vector<std::array<int, 3>> att = {{D, 1, 0}, {C, 1, 1}, {B, 0, 1}, {X, 0, 1}, {A, 0, 1}};
    ASSERT_EQ(c.size(), att.size());
    for (size_t k = 0; k < att.size(); k++) {
        EXPECT_EQ(c[k].ind, att[k][0]) << k;
        EXPECT_EQ(c[k].action, att[k][1]) << k;
        EXPECT_EQ(c[k].sup, att[k][2]) << k;
    }
    // Once treated, a reference to an entry at or after k names itself.
    EXPECT_EQ(raj_pointeurs(A, 4), A);
    EXPECT_EQ(raj_pointeurs(-B, 5), B);
    EXPECT_EQ(raj_pointeurs(MAXELT_gen, 5), MAXELT_gen);
    a_manip(D);
}

// A manipulation run inside another's final re-execution, as a group element does: it sees no
// chronology of its own level, builds and drops its own, rebuilds only what it made, and the
// outer run re-executes every element once; a failing inner run leaves its chronology to the
// outer release, which frees it once.
TEST_F(ManipChrono, ManipulationInsideAReexecutionKeepsTheOuterRun)
{
    coin();
    const int x = segment(100, 100, 0, 110, 100, 0);
    // The group element: a kind no manipulation accepts.
    const int g = element(50, {0, 0, 0, 1, 1, 0});
    histoire(g, 4601, 571, {});
    static std::map<int, int>* vus;
    static int* interieur;
    static int echec;
    std::map<int, int> compte;
    int copie_x = 0, vu_avant = -1;
    static int* p_copie_x;
    static int* p_vu_avant;
    static int x_;
    vus = &compte, p_copie_x = &copie_x, p_vu_avant = &vu_avant, x_ = x;
    int dedans = 0;
    interieur = &dedans;
    echec = 0;
    agu_exec_essai = [](int code, int e) {
        (*vus)[e]++;
        if (code != 571) return exec_fonction(code, e);
        (*interieur)++;
        *p_vu_avant = nb_chronologie_manipulation();
        MANIPULATION m;
        init_structure_manip(&m);
        m.typdef = 4001;
        m.blien = 1;
        pt(m.tri[0], 0, 50, 0);
        int t = echec ? e : x_;  // the group element itself is refused
        m.tab_mar = &t;
        m.nb_mar = 1;
        const int d = dernier_elt() + 1;
        e_manip(t);
        int r = trouve_chronologie_manipulation(&m);
        if (!r) r = traite_manipulation_unitaire(&m);
        a_manip(t);
        if (r) return echec ? 0 : r;
        *p_copie_x = d;
        return libere_manipulation(&m);
    };
    MANIPULATION m = translation(4001, 0, -80, 0);
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(lance(m, {a_, b_, f_}), 0);
    EXPECT_EQ(dedans, 1);
    EXPECT_EQ(vu_avant, 0);
    EXPECT_EQ(nb_chronologie_manipulation(), 0);
    // Each element of the outer range re-executed once, the inner copy once, by the inner run.
    for (const auto& [e, n] : compte) EXPECT_EQ(n, 1) << e;
    for (int e : {f_, g, premier, premier + 1, premier + 2}) EXPECT_EQ(compte.count(e), 1u) << e;
    ASSERT_GT(copie_x, premier + 2);
    EXPECT_EQ(compte.count(copie_x), 1u);
    proche(coords(copie_x), {100, 150, 0, 110, 150, 0}, "inner copy");
    proche(coords(premier + 2), decale(coords(f_), 0, -80, 0), "outer fillet copy");

    // The inner run fails and keeps its chronology: the outer release frees it.
    echec = 1;
    compte.clear();
    MANIPULATION n = translation(4001, 0, -160, 0);
    ASSERT_EQ(lance(n, {a_, b_, f_}), 0);
    EXPECT_EQ(nb_chronologie_manipulation(), 0);
    for (const auto& [e, k] : compte) EXPECT_EQ(k, 1) << e;
}

// Cut links: the copy keeps its place when its source moves again.
TEST_F(ManipChrono, CutLinksMakeIndependentCopies)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    MANIPULATION m = translation(4001, 0, 5, 0);
    const int c = dernier_elt() + 1;
    ASSERT_EQ(lance(m, {s}), 0);
    EXPECT_EQ(record(c).ent[1], 552);
    EXPECT_EQ(sup_liens_manip_elt(c), 0);
    EXPECT_EQ(tes_his(c), 0);
    e_tabfca(3, 2, V{0, 0, 0, 0, 10, 0}.data(), s);
    ASSERT_EQ(reexec_elt_elt_exec(4, dernier_elt(), -1, -1, -1), 0);
    EXPECT_EQ(coords(c), (V{0, 5, 0, 10, 5, 0}));
}

// Without links a block copied with its opening: the opening's copy refers to the block's copy
// and is re-executed as an opening (702); without the block, it keeps its block.
TEST_F(ManipChrono, PlainCopyOfABlockAndItsOpening)
{
    const int bloc = element(200, {0, 0, 0, 4, 1, 3});
    const int ouv = element(201, {1, 0, 0, 2, 1, 2});
    histoire(ouv, 701, 702, {{bloc, MAXELT_gen}});
    MANIPULATION m = translation(4001, 10, 0, 0);
    m.blien = 0;
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(lance(m, {bloc, ouv}), 0);
    ASSERT_EQ(dernier_elt(), premier + 1);
    EXPECT_EQ(tes_his(premier), 0);
    EXPECT_EQ(record(premier + 1).ent[1], 702);
    EXPECT_EQ(std::abs(record(premier + 1).tri[0].p0), premier);
    proche(coords(premier + 1), {11, 0, 0, 12, 1, 2}, "opening");
    MANIPULATION o = translation(4001, 10, 0, 0);
    o.blien = 0;
    ASSERT_EQ(lance(o, {ouv}), 0);
    EXPECT_EQ(std::abs(record(dernier_elt()).tri[0].p0), bloc);
}

// A refused element stops the treatment with its code; the chronology stays until the next
// manipulation drops it. Without a chronology the release does nothing.
TEST_F(ManipChrono, FailureKeepsTheChronologyUntilTheNext)
{
    MANIPULATION vide;
    init_structure_manip(&vide);
    EXPECT_EQ(libere_manipulation(&vide), 0);
    const int r = element(7, {0, 0, 0, 1, 1, 1});
    MANIPULATION m = translation(4001, 1, 0, 0);
    ASSERT_EQ(lance(m, {r}, false), MAN_TYPE_INVALIDE);
    EXPECT_EQ(nb_chronologie_manipulation(), 1);
    const int s = segment(0, 0, 0, 1, 0, 0);
    MANIPULATION n = translation(4001, 1, 0, 0);
    ASSERT_EQ(lance(n, {s}), 0);
    EXPECT_EQ(nb_chronologie_manipulation(), 0);
}

}  // namespace
