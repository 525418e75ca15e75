// The manipulation of one element on a real piece: copies and moves of seeded random elements
// against the test's own geometry of each kind, the points of history triplets, the repairs
// after a mirror, the attributes of copies, the linked copy's record and its replay after the
// source moved, and the failures, checked on the whole database before and after.
#include "ge_man.h"
#include "ge_screen.h"

#include <functional>
#include <random>

#include "ba_cot.h"
#include "bd_cpy.h"
#include "bd_elr.h"
#include "bd_pla.h"
#include "ba_svc.h"
#include "ge_blo.h"

namespace {

using getest::coords;
using getest::record;
using V = std::vector<double>;
using P3 = std::array<double, 3>;

void pt(TRIPLET& t, double x, double y, double z) { t.pt[0] = x, t.pt[1] = y, t.pt[2] = z; }

class ManipOne : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_PLAN_ACTIF] = 0;
        bstate[BS_MODHIS] = 0;
        bstate[BS_ATTRIBUTS_COURANTS_MANIP] = 0;
        istate[IS_TRAIT] = 1, istate[IS_COULEUR] = 5, istate[IS_GROUPE] = 3, istate[IS_COUCHE] = 7, istate[IS_MATERIAU] = 2;
    }
    static MANIPULATION manip(int typdef, int ind, int bcree)
    {
        MANIPULATION m;
        init_structure_manip(&m);
        m.typdef = typdef;
        m.ind = ind;
        m.noelt = ind;
        m.bcree = bcree;
        m.histo = 1;
        return m;
    }
    // Gives element e a history of n triplets (the first one's reference r0) and code `code`.
    static void histoire(int e, int code, std::vector<int> refs)
    {
        ASSERT_TRUE(cre_his(e));
        all_ent_his(3, e);
        e_ent_his(0, 1234, e);
        e_ent_his(1, code, e);
        all_tri_his(int32_t(refs.size()), e);
        for (size_t i = 0; i < refs.size(); i++) {
            TRIPLET t;
            init_triplet(&t);
            t.p0 = refs[i];
            pt(t, 1.0 + double(i), 2.0, 3.0);
            e_tri_his(int(i), t, e);
        }
    }
};

// The test's own geometry of the kinds: p in the reference plane, i the repetition index.
struct Genre {
    const char* nom;
    int typdef;
    std::function<void(MANIPULATION&)> regle;
    std::function<P3(P3)> image;
};

std::vector<Genre> genres()
{
    const double a = 35.0 * M_PI / 180.0;
    return {
        {"translation", 4001, [](MANIPULATION& m) { pt(m.tri[0], 3, -4, 2); m.imanip = 2; },
         [](P3 p) { return P3{p[0] + 6, p[1] - 8, p[2] + 4}; }},
        {"rotation with a step", 4003,
         [](MANIPULATION& m) { pt(m.tri[0], 5, 1, 0); m.tri[1].pt[0] = 35, m.tri[1].pt[1] = 7; },
         [a](P3 p) {
             const double x = p[0] - 5, y = p[1] - 1;
             return P3{5 + x * std::cos(a) - y * std::sin(a), 1 + x * std::sin(a) + y * std::cos(a), p[2] + 7};
         }},
        {"scale", 4014,
         [](MANIPULATION& m) { pt(m.tri[0], 1, 2, 3); m.tri[1].pt[0] = 2, m.tri[1].pt[1] = 0.5, m.tri[1].pt[2] = 3; },
         [](P3 p) { return P3{1 + 2 * (p[0] - 1), 2 + 0.5 * (p[1] - 2), 3 + 3 * (p[2] - 3)}; }},
        {"mirror of the plane", 4012, [](MANIPULATION&) {}, [](P3 p) { return P3{p[0], p[1], -p[2]}; }},
        {"given", 4020,
         [](MANIPULATION& m) {
             const double g[12] = {0, 1, 0, -1, 0, 0, 0, 0, 2, 10, 20, 30};
             std::memcpy(m.mat, g, sizeof g);
         },
         [](P3 p) { return P3{-p[1] + 10, p[0] + 20, 2 * p[2] + 30}; }},
    };
}

V mappe(const Genre& g, const V& f)
{
    V r = f;
    for (size_t k = 0; k + 3 <= f.size(); k += 3) {
        const P3 q = g.image({f[k], f[k + 1], f[k + 2]});
        r[k] = q[0], r[k + 1] = q[1], r[k + 2] = q[2];
    }
    return r;
}

void proche(const V& a, const V& b, const std::string& quoi, double tol = 1e-9)
{
    ASSERT_EQ(a.size(), b.size()) << quoi;
    for (size_t i = 0; i < a.size(); i++) EXPECT_NEAR(a[i], b[i], tol) << quoi << " value " << i;
}

V aleatoires(std::mt19937& rng, size_t n)
{
    std::uniform_real_distribution<double> u(-40, 40);
    V v(n);
    for (double& x : v) x = u(rng);
    return v;
}

// Seeded random points, lines and polygons, copied and moved by each kind: the copy holds the
// source's points moved, the source stays; moved in place, the element itself holds them; a
// polygon's vertices move where it keeps them and its coordinates become their box.
TEST_F(ManipOne, CopiesAndMovesOfRandomElements)
{
    std::mt19937 rng(48103);
    for (const Genre& g : genres())
        for (int type : {1, 2, 5, 4})
            for (int copie : {1, 0}) {
                SCOPED_TRACE(::testing::Message() << g.nom << ", type " << type << (copie ? ", copy" : ", in place"));
                const int npts = type == 1 ? 1 : 2;
                const int e = element(type, aleatoires(rng, size_t(3 * npts)));
                V sommets;
                if (type == 4) {
                    sommets = aleatoires(rng, 15);
                    auto* s = static_cast<double*>(mallocC(15 * sizeof(double)));
                    std::memcpy(s, sommets.data(), sizeof(double) * 15);
                    ASSERT_TRUE(e_adrelt(3, 5, s, e));
                }
                const V avant = coords(e);
                MANIPULATION m = manip(copie ? g.typdef : g.typdef + 500, e, copie);
                g.regle(m);
                const int dernier = dernier_elt();
                ASSERT_EQ(cree_manipulation(&m), 0);
                const int res = copie ? m.noelt : e;
                EXPECT_EQ(dernier_elt(), dernier + (copie ? 1 : 0));
                EXPECT_EQ(l_type(res), type);
                EXPECT_NE(l_exis(res), 0);
                if (copie) {
                    EXPECT_EQ(res, dernier + 1);
                    EXPECT_EQ(coords(e), avant);
                }
                if (type != 4) {
                    proche(coords(res), mappe(g, avant), "coordinates");
                    continue;
                }
                int32_t nb = 0;
                double* s = nullptr;
                ASSERT_TRUE(l_adrelt(3, &nb, &s, res));
                const V moved = mappe(g, sommets);
                proche(V(s, s + 3 * nb), moved, "vertices");
                // The coordinates become the box of the 8 corners of the old box, moved.
                V coins;
                for (int k = 0; k < 8; k++)
                    for (int c = 0; c < 3; c++) {
                        const double lo = std::min(avant[size_t(c)], avant[size_t(3 + c)]);
                        const double hi = std::max(avant[size_t(c)], avant[size_t(3 + c)]);
                        coins.push_back(k >> c & 1 ? hi : lo);
                    }
                const V cm = mappe(g, coins);
                V boite = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
                for (size_t k = 0; k < cm.size(); k += 3)
                    for (size_t c = 0; c < 3; c++) {
                        boite[c] = std::min(boite[c], cm[k + c]);
                        boite[3 + c] = std::max(boite[3 + c], cm[k + c]);
                    }
                const V b = coords(res);
                proche(V(b.begin(), b.begin() + std::min<long>(6, long(b.size()))), boite, "box");
            }
}

// History triplets: a point naming no element or an axis of its plane moves with the element,
// one on an ordinary element keeps its point; a linked copy's own record is left alone; without
// histo the history goes.
TEST_F(ManipOne, TripletPointsOfTheHistory)
{
    const int autre = segment(0, 0, 0, 1, 0, 0);
    const int e = segment(0, 0, 0, 5, 0, 0);
    histoire(e, 213, {MAXELT_gen, autre, 0, 1});
    MANIPULATION m = manip(4501, e, 0);
    pt(m.tri[0], 10, 20, 30);
    ASSERT_EQ(cree_manipulation(&m), 0);
    const auto h = record(e);
    ASSERT_EQ(h.tri.size(), 4u);
    // Element 0 is axis 1 of plane 0 (test_axe_plan answers 1), element 1 answers 2.
    const double attendu[4][3] = {{11, 22, 33}, {2, 2, 3}, {13, 22, 33}, {4, 2, 3}};
    for (int i = 0; i < 4; i++)
        for (int c = 0; c < 3; c++) EXPECT_NEAR(h.tri[size_t(i)].pt[c], attendu[i][c], 1e-12) << i << " " << c;
    EXPECT_EQ(h.tri[1].p0, autre);

    const int lie = segment(0, 0, 0, 5, 0, 0);
    histoire(lie, 552, {MAXELT_gen});
    MANIPULATION l = manip(4501, lie, 0);
    pt(l.tri[0], 10, 20, 30);
    ASSERT_EQ(cree_manipulation(&l), 0);
    EXPECT_NEAR(record(lie).tri[0].pt[0], 1, 1e-12);

    MANIPULATION s = manip(4501, lie, 0);
    s.histo = 0;
    ASSERT_EQ(cree_manipulation(&s), 0);
    EXPECT_EQ(tes_his(lie), 0);
}

// After a mirror about a line the arc runs from the old end (its Z kept) to the old start, the
// rectangle's diagonal is turned back, the text's first two points exchange and its third is
// rebuilt on the new base; draft orders swap their ends (arc) or their signs.
TEST_F(ManipOne, RepairsAfterAMirror)
{
    // Mirror about the X axis: the line from the first point (3, 0) to the second, left at the
    // origin.
    auto miroir = [&](int e) {
        MANIPULATION m = manip(4502, e, 0);
        pt(m.tri[0], 3, 0, 0);
        return cree_manipulation(&m);
    };
    const int arc = element(3, {10, 0, 1, 0, 10, 2, 0, 0, 0});
    EDM d;
    init_triedm(&d);
    d.depdeb = 1.5, d.depfin = 2.5, d.sgn1 = 1, d.sgn2 = -1;
    ASSERT_TRUE(e_struct_edm_elt(&d, arc));
    ASSERT_EQ(miroir(arc), 0);
    proche(coords(arc), {0, -10, 2, 10, 0, 2, 0, 0, 0}, "arc");
    EDM a;
    ASSERT_TRUE(l_struct_edm_elt(&a, arc));
    EXPECT_EQ(a.depdeb, 2.5);
    EXPECT_EQ(a.depfin, 1.5);
    EXPECT_EQ(a.sgn1, 1);

    const int ligne = segment(0, 0, 0, 4, 0, 0);
    ASSERT_TRUE(e_struct_edm_elt(&d, ligne));
    ASSERT_EQ(miroir(ligne), 0);
    EDM b;
    ASSERT_TRUE(l_struct_edm_elt(&b, ligne));
    EXPECT_EQ(b.sgn1, -1);
    EXPECT_EQ(b.sgn2, 1);
    EXPECT_EQ(b.depdeb, 1.5);

    // Rectangle P0, P1, P2: mirrored (0, 0), (4, 0), (4, -3); then P0 and P2 exchange and P1
    // moves by the new P2 - new P0.
    const int rect = element(9, {0, 0, 0, 4, 0, 0, 4, 3, 0});
    ASSERT_EQ(miroir(rect), 0);
    proche(coords(rect), {4, -3, 0, 0, 3, 0, 0, 0, 0}, "rectangle");

    const int texte = element(26, {0, 0, 0, 10, 0, 0, 0, 2, 0});
    auto* q = static_cast<double*>(mallocC(9 * sizeof(double)));
    const double qs[9] = {0, 0, 0, 10, 0, 0, 0, 2, 0};
    std::memcpy(q, qs, sizeof qs);
    ASSERT_TRUE(e_adrelt(3, 3, q, texte));
    ASSERT_EQ(miroir(texte), 0);
    int32_t nb = 0;
    double* p = nullptr;
    ASSERT_TRUE(l_adrelt(3, &nb, &p, texte));
    proche(V(p, p + 9), {10, 0, 0, 0, 0, 0, 10, -2, 0}, "text points");
}

// A copy takes the current attributes only when boolean item 315 is set; a move keeps its own;
// a block of kind 202 keeps its line style and colour.
TEST_F(ManipOne, AttributesOfCopies)
{
    struct Cas {
        int b315, typdef, type;
        std::array<int, 5> attendu;  // style, colour, group, layer, level
    } cases[] = {
        {0, 4001, 2, {0, 0, 0, 0, 0}},
        {1, 4001, 2, {1, 5, 3, 7, 2}},
        {1, 4501, 2, {0, 0, 0, 0, 0}},
        {1, 4001, 202, {0, 0, 3, 7, 2}},
    };
    for (const Cas& c : cases) {
        bstate[BS_ATTRIBUTS_COURANTS_MANIP] = c.b315;
        const int e = element(c.type, {0, 0, 0, 1, 1, 0});
        for (auto f : {e_trait, e_color, e_groupe, e_couche, e_ngda}) f(0, e);
        MANIPULATION m = manip(c.typdef, e, c.typdef < 4500 ? 1 : 0);
        ASSERT_EQ(cree_manipulation(&m), 0);
        const int r = std::abs(m.noelt);
        const std::array<int, 5> lu = {l_trait(r), l_color(r), l_groupe(r), l_couche(r), l_ngda(r)};
        EXPECT_EQ(lu, c.attendu) << c.b315 << " " << c.typdef << " " << c.type;
    }
}

// The linked copy's record, and its replay after the source moved: the copy follows, through
// the re-execution function and through the dispatcher, and keeps its draft orders.
TEST_F(ManipOne, LinkedCopyFollowsItsSource)
{
    std::mt19937 rng(5520);
    for (const Genre& g : genres()) {
        // A given transformation is not part of the record: kind 20 is never linked.
        if (g.typdef == 4020) continue;
        SCOPED_TRACE(g.nom);
        const int s = element(2, aleatoires(rng, 6));
        MANIPULATION m = manip(g.typdef, s, 1);
        g.regle(m);
        ASSERT_EQ(cree_manipulation(&m), 0);
        ASSERT_EQ(ecrit_manipulation(&m), 0);
        const int c = m.noelt;
        const auto h = record(c);
        EXPECT_EQ(h.ent, (std::vector<int>{g.typdef, 552, 2, m.creat, m.imanip}));
        EXPECT_EQ(h.pnt, (std::vector<int>{s, lire_pos_pla(0)}));
        ASSERT_EQ(h.tri.size(), 2u);
        for (int k = 0; k < 2; k++)
            for (int x = 0; x < 3; x++) EXPECT_EQ(h.tri[size_t(k)].pt[x], m.tri[k].pt[x]);
        EDM d;
        init_triedm(&d);
        d.valray = 4.25;
        ASSERT_TRUE(e_struct_edm_elt(&d, c));
        for (int voie = 0; voie < 2; voie++) {
            const V nouveau = aleatoires(rng, 6);
            e_tabfca(3, 2, nouveau.data(), s);
            ASSERT_EQ(voie ? exec_fonction(552, c) : exec_manipulation(552, c), 0);
            proche(coords(c), mappe(g, nouveau), voie ? "through the dispatcher" : "replayed");
            EXPECT_EQ(record(c).ent[1], 552);
            EDM lu;
            ASSERT_TRUE(l_struct_edm_elt(&lu, c));
            EXPECT_EQ(lu.valray, 4.25);
        }
    }
}

// Failures: a type a manipulation refuses (262), an invalid kind (262), a replay without history
// (119) or without its source (158) leave the whole piece as it was; a copy that finds no room
// gives 6 and adds nothing.
TEST_F(ManipOne, FailuresLeaveThePiece)
{
    const int refuse = element(7, {1, 2, 3, 4, 5, 6});
    const int ligne = segment(1, 2, 3, 4, 5, 6);
    const int orphelin = segment(0, 0, 0, 1, 1, 1);
    histoire(orphelin, 552, {MAXELT_gen});
    all_pnt_his(2, orphelin);  // point 0: no source
    const int sans = segment(0, 0, 0, 2, 2, 2);
    struct Cas {
        const char* quoi;
        std::function<int()> f;
        int code;
    } cases[] = {
        {"refused type", [&] { MANIPULATION m = manip(4501, refuse, 0); pt(m.tri[0], 1, 1, 1); return cree_manipulation(&m); }, 262},
        {"invalid kind", [&] { MANIPULATION m = manip(4530, ligne, 0); return cree_manipulation(&m); }, 262},
        {"replay without history", [&] { return exec_manipulation(552, sans); }, 119},
        {"replay without its source", [&] { return exec_manipulation(552, orphelin); }, 158},
        {"copy without room",
         [&] {
             const int garde = MAXELT_gen;
             MAXELT_gen = dernier_elt() + 1;
             MANIPULATION m = manip(4001, ligne, 1);
             const int r = cree_manipulation(&m);
             MAXELT_gen = garde;
             return r;
         },
         6},
    };
    for (const Cas& c : cases) {
        const std::string avant = state();
        EXPECT_EQ(c.f(), c.code) << c.quoi;
        EXPECT_EQ(state(), avant) << c.quoi;
    }
}

// A transfer in place keeping positions (kind 17) carries the points from the element's own
// plane into the reference plane, as the copy does: the plane is read before it changes.
TEST_F(ManipOne, TransferInPlaceKeepsPositions)
{
    const int pl = aj_bdd_elt();
    e_type(10, pl);
    const int numero = lit_max_pla() + 1;
    e_plan(numero, pl);
    const double f[14] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 0, 0, 1, 1};
    e_tabfca(1, 14, f, pl);
    e_exis(pl);
    for (int k = 0; k < 4; k++) {
        const int a = aj_bdd_elt();
        e_type(k == 0 ? 1 : 5, a);
        e_plan(numero, a);
    }
    maj_pla();
    ASSERT_EQ(lit_max_pla(), numero);
    const int copie_de = segment(1, 0, 0, 2, 0, 0);
    const int e = segment(1, 0, 0, 2, 0, 0);
    e_plan(numero, copie_de);
    e_plan(numero, e);
    MANIPULATION c = manip(4017, copie_de, 1);
    ASSERT_EQ(cree_manipulation(&c), 0);
    MANIPULATION m = manip(4517, e, 0);
    ASSERT_EQ(cree_manipulation(&m), 0);
    EXPECT_EQ(l_plan(e), 0);
    EXPECT_EQ(l_plan(c.noelt), 0);
    proche(coords(c.noelt), {5, 1, 0, 5, 2, 0}, "copy");
    proche(coords(e), coords(c.noelt), "in place");
}

// The three point arrays of a dimension move with it and are written back.
TEST_F(ManipOne, DimensionArraysMove)
{
    const int n = element(20, {0, 0, 0, 10, 0, 0});
    ASSERT_TRUE(cre_spe(7, n));
    const int nbd[3] = {4, 6, 2};  // X and Y of 2, 3 and 1 points
    for (int k = 1; k <= 3; k++) {
        auto* v = static_cast<double*>(mallocC(unsigned(nbd[k - 1]) * sizeof(double)));
        for (int i = 0; i < nbd[k - 1]; i++) v[i] = 10 * k + i;
        ASSERT_TRUE(e_tout_adrspe(1, k, GLO_REEL8, nbd[k - 1], v, n));
    }
    double *a[3] = {}, *b[3] = {};
    int na[3] = {}, nbb[3] = {};
    lit_pnt_cote(n, &a[0], &na[0], &a[1], &na[1], &a[2], &na[2]);
    MANIPULATION m = manip(4501, n, 0);
    pt(m.tri[0], 100, 200, 0);
    ASSERT_EQ(cree_manipulation(&m), 0);
    lit_pnt_cote(n, &b[0], &nbb[0], &b[1], &nbb[1], &b[2], &nbb[2]);
    for (int k = 0; k < 3; k++) {
        ASSERT_EQ(nbb[k], na[k]);
        // The point array ends with an origin of its own that the element does not store.
        for (int i = 0; i < na[k] - (k == 2 ? 1 : 0); i++) {
            EXPECT_NEAR(b[k][3 * i], a[k][3 * i] + 100, 1e-9) << k << " " << i;
            EXPECT_NEAR(b[k][3 * i + 1], a[k][3 * i + 1] + 200, 1e-9);
        }
        freeC(a[k], unsigned(na[k]) * 3u * sizeof(double));
        freeC(b[k], unsigned(nbb[k]) * 3u * sizeof(double));
    }
    proche(coords(n), {100, 200, 0, 110, 200, 0}, "coordinates");
}

// A solid is copied with its box moved; its body is the solid bridge's.
TEST_F(ManipOne, SolidBoxMoves)
{
    const int s = element(155, {0, 0, 0, 2, 3, 4});
    MANIPULATION m = manip(4001, s, 1);
    pt(m.tri[0], 1, 1, 1);
    ASSERT_EQ(cree_manipulation(&m), 0);
    proche(coords(m.noelt), {1, 1, 1, 3, 4, 5}, "box");
    EXPECT_NE(l_exis(m.noelt), 0);
}

}  // namespace
