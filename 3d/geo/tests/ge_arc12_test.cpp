// Loops: the records of the loop and its limited elements, the loop and the trimming computed
// from them against the test's own closed forms on seeded random pairs, sources moved and
// re-executed, and the dialogue on the shared X server with its undo and what a failed run leaves.
#include "ge_dialogue.h"

#include <random>

#include "ap_app.h"
#include "ba_cnv.h"
#include "bd_olg.h"
#include "ge_arc12.h"
#include "ge_int.h"

namespace {

using namespace getest;
using LD = long double;

class Loop : public Dialogue {
protected:
    std::vector<const char*> messages() const override { return {"|0|100|E100 no solution|"}; }
    static int circle(double cx, double cy, double r) { return element(6, {cx, cy + r, 0, cx, cy + r, 0, cx, cy, 0}); }
    static void move(int n, std::vector<double> p) { e_tabfca(3, int32_t(p.size() / 3), p.data(), n); }
};

// Writes a loop and computes it and its limited elements as the command does; 0 or the error.
int boucle(int typdef, int e1, int e2, int ref, double r, std::array<int, 6> m, int* loop, int coin = 1)
{
    int err = ecrit_boucle_geom(1, typdef, 1, 4, 0, 5, 3, 0, e1, e2, ref, coin, coin, r, m[0], m[1], m[2], m[3], m[4], m[5], loop);
    if (err) return err;
    return 0;
}
int recalcule(int loop)
{
    lit_elt(loop) || litsup_elt(loop);
    int err = exec_boucle_geom(251, loop);
    for (int e = loop + 1; !err && !fin_elt(e) && record(e).ent.size() && record(e).ent[0] == 3390 &&
                           std::abs(record(e).tri[0].p1) == loop;
         e++)
        err = exec_lim_elt(244, e);
    return err;
}

// The writer: the loop (type 3, 251) and its limited elements (3390, 244) in consecutive
// numbers, only for the limited ones among the two elements, with their replaced extremities.
TEST_F(Loop, RecordsOfTheLoopAndItsLimitedElements)
{
    const int s1 = segment(-10, 0, 0, 10, 0, 0), s2 = segment(0, -10, 0, 0, 10, 0);
    const int l = element(5, {-10, 5, 0, 10, 5, 0}), k = circle(0, 0, 4);
    const struct {
        int typdef, e1, e2, ref;
        std::array<int, 6> m;
        std::vector<int> remplaces, index, modes;
        std::vector<double> dou;
    } cases[] = {
        {3083, s1, s2, -1, {1, -1, 0, 1, 0, 1}, {s1, s2}, {0, 1}, {0, 1}, {6, 1, -1, 0, 1}},
        {3081, s1, l, k, {-1, 1, 1, 0, 1, 0}, {s1}, {1}, {1}, {6, -1, 1, 1, 0}},
        {3082, l, s2, -1, {1, 1, 0, 1, 0, 1}, {s2}, {1}, {1}, {6, 1, 1, 0, 1}},
        {3093, s1, s2, -1, {1, -1, -1, 1, 0, 1}, {s1, s2}, {0, 1}, {1, -1}, {6, -1, 1, -1, 1}},
        {3090, l, k, -1, {1, -1, -1, 1, 0, 0}, {}, {}, {}, {6, -1, 1, -1, 1}},
    };
    for (const auto& c : cases) {
        const int last = dernier_elt();
        int loop = MAXELT_gen;
        ASSERT_EQ(boucle(c.typdef, c.e1, c.e2, c.ref, 6, c.m, &loop), 0) << c.typdef;
        EXPECT_EQ(loop, last + 1);
        EXPECT_EQ(dernier_elt(), last + 1 + (int)c.remplaces.size()) << c.typdef;
        const auto h = record(loop);
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, 251, 1, 0, 0, 0, 0, 0})) << c.typdef;
        ASSERT_EQ(h.tri.size(), 1u);
        EXPECT_EQ(h.tri[0].p0, c.e1);
        EXPECT_EQ(h.tri[0].p1, c.e2);
        EXPECT_EQ(h.pnt[0], c.ref >= 0 ? c.ref : MAXELT_gen) << c.typdef;
        EXPECT_EQ(std::vector<double>(h.dou.begin(), h.dou.begin() + 5), c.dou) << c.typdef;
        EXPECT_EQ(l_type(loop), 3);
        EXPECT_EQ(l_trait(loop), 1);
        EXPECT_EQ(l_couche(loop), 4);
        EXPECT_EQ(l_groupe(loop), 5);
        EXPECT_EQ(l_color(loop), 3);
        for (size_t i = 0; i < c.remplaces.size(); i++) {
            const int n = loop + 1 + (int)i;
            const auto g = record(n);
            EXPECT_EQ(g.ent, (std::vector<int>{3390, 244, 1, 0, 0, 0, 0, 0})) << c.typdef;
            EXPECT_EQ(g.tri[0].p0, c.remplaces[i]) << c.typdef;
            EXPECT_EQ(g.tri[0].p1, loop) << c.typdef;
            EXPECT_EQ(g.tri[0].m0, c.modes[i]) << c.typdef;
            EXPECT_EQ(g.tri[0].m1, c.modes[i]) << c.typdef;
            EXPECT_EQ(g.mod[0], c.index[i]) << c.typdef;
            EXPECT_EQ(l_type(n), l_type(c.remplaces[i]));
            EXPECT_EQ(l_couche(n), 4);
        }
    }
}

class FullLoop : public Loop {
protected:
    std::string limits() const override { return "MAXELT 20\n"; }
};

// A table with room for the loop only: 6, and neither element 0 nor any other gets the
// attributes of an element that was not added.
TEST_F(FullLoop, FullTableWritesNoAttributeElsewhere)
{
    const int s1 = segment(-10, 0, 0, 10, 0, 0), s2 = segment(0, -10, 0, 0, 10, 0);
    for (int room : {1, 0}) {
        while (dernier_elt() + 1 + room < MAXELT_gen) ASSERT_GT(point(0, 0, 0), 0);
        std::vector<std::vector<int>> avant;
        for (int e = 0; !fin_elt(e); e++) avant.push_back({l_type(e), l_couche(e), l_color(e), l_trait(e)});
        int loop = MAXELT_gen;
        EXPECT_EQ(boucle(3083, s1, s2, -1, 5, {1, 1, 0, 0, 0, 0}, &loop), 6) << room;
        for (int e = 0; e < (int)avant.size(); e++)
            EXPECT_EQ((std::vector<int>{l_type(e), l_couche(e), l_color(e), l_trait(e)}), avant[e]) << room << " " << e;
        EXPECT_EQ(dernier_elt() + 1, (int)avant.size() + room) << room;
    }
}

// The closed forms: for crossing lines through P with unit directions d1, d2 and side values
// s1, s2, the centre X solves n1.(X - P) = s1 r, n2.(X - P) = s2 r (n the left normals); the
// contacts are X - si r ni.
struct Droite {
    LD x0, y0, x1, y1;
    LD dx() const { return (x1 - x0) / len(); }
    LD dy() const { return (y1 - y0) / len(); }
    LD len() const { return std::hypot(x1 - x0, y1 - y0); }
};

TEST_F(Loop, TangentAndCentredLoopsOnRandomPairs)
{
    std::mt19937 rng(1220);
    std::uniform_real_distribution<double> u(-40, 40), ua(0, 2 * M_PI), ur(1, 6);
    int faits = 0;
    for (int iter = 0; iter < 40; iter++) {
        const double Px = u(rng), Py = u(rng), a1 = ua(rng), a2 = ua(rng), r = ur(rng);
        const double sinus = std::sin(a2 - a1);
        if (std::fabs(sinus) < 0.3) continue;
        // Segments through P reaching 30 to 60 past it on one side, 3 to 8 on the other.
        std::uniform_real_distribution<double> loin(30, 60), pres(3, 8);
        const double l1a = pres(rng), l1b = loin(rng), l2a = pres(rng), l2b = loin(rng);
        Droite D1{Px - l1a * std::cos(a1), Py - l1a * std::sin(a1), Px + l1b * std::cos(a1), Py + l1b * std::sin(a1)};
        Droite D2{Px - l2a * std::cos(a2), Py - l2a * std::sin(a2), Px + l2b * std::cos(a2), Py + l2b * std::sin(a2)};
        const int e1 = segment(double(D1.x0), double(D1.y0), 0, double(D1.x1), double(D1.y1), 0);
        const int e2 = segment(double(D2.x0), double(D2.y0), 0, double(D2.x1), double(D2.y1), 0);
        // The side point in the sector of the long parts, as the dialogue takes it.
        const double Sx = Px + 10 * (std::cos(a1) + std::cos(a2)), Sy = Py + 10 * (std::sin(a1) + std::sin(a2));
        auto cote = [&](const Droite& D) {
            return signe(double(D.dx() * (Sy - Py) - D.dy() * (Sx - Px)));
        };
        const int s1 = cote(D1), s2 = cote(D2);
        // The corner is nearer the start of each segment.
        const int f1 = 0, f2 = 0;
        for (bool centree : {false, true}) {
            const std::string quoi = (centree ? "centred " : "tangent ") + std::to_string(iter);
            int loop = MAXELT_gen;
            int M1 = -s1, M2 = -s2;
            double corner[3] = {Px, Py, 0};
            if (centree) {
                ASSERT_EQ(det_modifieur_boucle2(&M1, &M2, e1, e2, 0, corner, r), 0) << quoi;
            }
            const std::array<int, 6> m = centree ? std::array<int, 6>{M1, M2, -s1, -s2, f1, f2}
                                                 : std::array<int, 6>{s1, s2, f1, f2, f1, f2};
            ASSERT_EQ(boucle(centree ? 3093 : 3083, e1, e2, -1, r, m, &loop), 0) << quoi;
            ASSERT_EQ(recalcule(loop), 0) << quoi;
            for (int pas = 0; pas < 2; pas++) {
                const std::string q = quoi + (pas ? " moved" : "");
                const auto C = coords(loop);
                ASSERT_GE(C.size(), 9u);
                EXPECT_NE(l_exis(loop), 0) << q;
                // The crossing of the two supports.
                const LD det = D1.dx() * D2.dy() - D1.dy() * D2.dx();
                const LD t = ((D2.x0 - D1.x0) * D2.dy() - (D2.y0 - D1.y0) * D2.dx()) / det;
                const LD X0 = D1.x0 + t * D1.dx(), Y0 = D1.y0 + t * D1.dy();
                LD cx, cy, T1x, T1y, T2x, T2y;
                if (centree) {
                    cx = X0, cy = Y0;
                    // On each line, the point at r from the corner past it, away from the kept
                    // part: the loop goes round the corner.
                    T1x = X0 - r * D1.dx(), T1y = Y0 - r * D1.dy();
                    T2x = X0 - r * D2.dx(), T2y = Y0 - r * D2.dy();
                } else {
                    const LD n1x = -D1.dy(), n1y = D1.dx(), n2x = -D2.dy(), n2y = D2.dx();
                    const LD b1 = s1 * r, b2 = s2 * r, dd = n1x * n2y - n1y * n2x;
                    cx = X0 + (b1 * n2y - b2 * n1y) / dd;
                    cy = Y0 + (n1x * b2 - n2x * b1) / dd;
                    T1x = cx - s1 * r * n1x, T1y = cy - s1 * r * n1y;
                    T2x = cx - s2 * r * n2x, T2y = cy - s2 * r * n2y;
                }
                EXPECT_NEAR(C[6], double(cx), 1e-7) << q;
                EXPECT_NEAR(C[7], double(cy), 1e-7) << q;
                const bool direct = std::hypot(C[0] - double(T1x), C[1] - double(T1y)) < 1e-7 &&
                                    std::hypot(C[3] - double(T2x), C[4] - double(T2y)) < 1e-7;
                const bool inverse = std::hypot(C[0] - double(T2x), C[1] - double(T2y)) < 1e-7 &&
                                     std::hypot(C[3] - double(T1x), C[4] - double(T1y)) < 1e-7;
                EXPECT_TRUE(direct || inverse) << q;
                // Each segment keeps its far end; its end at the corner is at its contact.
                const auto L1 = coords(loop + 1), L2 = coords(loop + 2);
                EXPECT_NEAR(L1[0], double(T1x), 1e-7) << q;
                EXPECT_NEAR(L1[1], double(T1y), 1e-7) << q;
                EXPECT_NEAR(L1[3], double(D1.x1), 1e-9) << q;
                EXPECT_NEAR(L2[0], double(T2x), 1e-7) << q;
                EXPECT_NEAR(L2[4], double(D2.y1), 1e-9) << q;
                EXPECT_FALSE(valid_elt(e1)) << q << " replaced";
                EXPECT_FALSE(valid_elt(e2)) << q << " replaced";
                if (pas) break;
                // The source moves along its normal: loop, then limited elements follow.
                const double dx = -std::sin(a1) * 0.5, dy = std::cos(a1) * 0.5;
                D1.x0 += dx, D1.x1 += dx, D1.y0 += dy, D1.y1 += dy;
                move(e1, {double(D1.x0), double(D1.y0), 0, double(D1.x1), double(D1.y1), 0});
                ASSERT_EQ(recalcule(loop), 0) << q;
            }
            faits++;
            // The sources back for the other form.
            recup_bdd_elt(e1);
            recup_bdd_elt(e2);
            D1 = Droite{Px - l1a * std::cos(a1), Py - l1a * std::sin(a1), Px + l1b * std::cos(a1), Py + l1b * std::sin(a1)};
            move(e1, {double(D1.x0), double(D1.y0), 0, double(D1.x1), double(D1.y1), 0});
        }
    }
    EXPECT_GT(faits, 40);
}

// A radius taken from a circle follows it; a circle of no radius leaves the loop without
// geometry and not existing, with no error; a segment and a circle trim the segment only.
TEST_F(Loop, RadiusFromACircleAndOneLimitedElement)
{
    const int s = segment(-5, 0, 0, 40, 0, 0), k = circle(0, 0, 20), ref = circle(100, 100, 3);
    int loop = MAXELT_gen;
    // Crossing at (20, 0); the centred loop of radius 3 around it.
    int M1 = 1, M2 = 1;
    double P[3] = {20, 0, 0};
    ASSERT_EQ(det_modifieur_boucle2(&M1, &M2, s, k, 0, P, 3), 0);
    // The corner's selector: the crossing at (20, 0), not the one at (-20, 0).
    const double S[9] = {-5, 0, 0, 40, 0, 0, 0, 0, 0}, K[9] = {0, 20, 0, 0, 20, 0, 0, 0, 0};
    const int coin = modif_inter2elts(2, 6, S, K, P);
    ASSERT_EQ(boucle(3091, s, k, ref, 0, {M1, M2, 1, 1, 1, 0}, &loop, coin), 0);
    EXPECT_EQ(dernier_elt(), loop + 1) << "the circle is not trimmed";
    EXPECT_EQ(record(loop + 1).tri[0].p0, s);
    ASSERT_EQ(recalcule(loop), 0);
    auto C = coords(loop);
    EXPECT_NEAR(std::hypot(C[0] - 20, C[1]), 3, 1e-7);
    EXPECT_NEAR(std::hypot(C[3] - 20, C[4]), 3, 1e-7);
    move(ref, {100, 107, 0, 100, 107, 0, 100, 100, 0});
    ASSERT_EQ(recalcule(loop), 0);
    C = coords(loop);
    EXPECT_NEAR(std::hypot(C[0] - 20, C[1]), 7, 1e-7) << "follows the circle";
    move(ref, {100, 100, 0, 100, 100, 0, 100, 100, 0});
    lit_elt(loop);
    EXPECT_EQ(exec_boucle_geom(251, loop), 0);
    EXPECT_EQ(l_exis(loop), 0);
    // Its limited element then has nothing to end on.
    EXPECT_EQ(exec_lim_elt(244, loop + 1), 158);
    EXPECT_TRUE(valid_elt(loop));
}

// A loop and its limited elements saved in a piece, read back and recomputed through the
// dispatcher: the same records and forms; the replaced elements stay deleted.
TEST_F(Loop, SavedReadBackAndRecomputed)
{
    const int a = segment(-10, 0, 0, 50, 0, 0), b = segment(0, -10, 0, 0, 50, 0);
    int loop = MAXELT_gen;
    ASSERT_EQ(boucle(3083, a, b, -1, 5, {1, -1, 0, 0, 0, 0}, &loop), 0);
    ASSERT_EQ(recalcule(loop), 0);
    std::vector<std::vector<double>> formes;
    std::vector<Record> recs;
    for (int e = loop; e <= loop + 2; e++) formes.push_back(coords(e)), recs.push_back(record(e));
    GLOBALE h{};
    alloue_stucture_globale(1, &h);
    h.typ[0] = GLO_GLOBALE;
    alloue_champs_globale(1, GLO_GLOBALE, &h.chp[0]);
    h.nbe[0] = 1;
    GLOBALE* v = reinterpret_cast<GLOBALE*>(h.chp[0]);
    alloue_stucture_globale(3, v);
    v->typ[0] = GLO_INT2;
    alloue_champs_globale(1, GLO_INT2, &v->chp[0]);
    v->nbe[0] = 1;
    *reinterpret_cast<int16_t*>(v->chp[0]) = FIC_VERSION_COURANTE;
    ASSERT_EQ(ecrit_bdd_bin(dir_.path().c_str(), "loop.bin", &h), 0);
    desalloue_stucture_globale(&h);
    ferme_bdd();
    ASSERT_EQ(ouvre_bdd(), 0);
    GLOBALE g{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(0, dir_.path().c_str(), "loop.bin", 0, &version, &g), 0);
    desalloue_stucture_globale(&g);
    EXPECT_FALSE(valid_elt(a));
    EXPECT_FALSE(valid_elt(b));
    lit_elt(loop);
    EXPECT_EQ(appel_geo(251, loop), 0);
    EXPECT_EQ(appel_geo(244, loop + 1), 0);
    EXPECT_EQ(appel_geo(244, loop + 2), 0);
    for (int i = 0; i < 3; i++) {
        const auto r = record(loop + i);
        EXPECT_EQ(r.ent, recs[i].ent) << i;
        EXPECT_EQ(r.dou, recs[i].dou) << i;
        EXPECT_EQ(r.mod, recs[i].mod) << i;
        const auto f = coords(loop + i);
        ASSERT_GE(f.size(), 6u);
        for (size_t c = 0; c < std::min<size_t>(9, formes[i].size()); c++)
            EXPECT_NEAR(f[c], formes[i][c], 1e-9) << i << " " << c;
        EXPECT_NE(l_exis(loop + i), 0) << i;
    }
    EXPECT_FALSE(valid_elt(a));
}

// ---- The dialogue.

struct Etat {
    std::vector<std::vector<double>> formes;
    std::vector<int> valides;
};
Etat etat()
{
    Etat e;
    for (int n = 0; !fin_elt(n); n++)
        if (valid_elt(n)) e.valides.push_back(n), e.formes.push_back(coords(n));
    return e;
}

// 252 typed radius, corner on the crossing, side point: 3083 with two limited elements, undo
// 153; 253 after it starts at the corner with the same radius; back at the corner goes to the
// radius; the undo gives the drawing back.
TEST_F(Loop, DialogueTangentThenAgainThenUndo)
{
    const int a = segment(-10, 0, 0, 50, 0, 0), b = segment(0, -10, 0, 0, 50, 0);
    const Etat avant = etat();
    script_picks({croisement(a, 1, b, 1, 0, 0), libre(10, 10)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return bouclegeom(252, 0); }, {frappe("5"), clic_(), clic_()}), 253);
    ASSERT_EQ(dernier_elt(), last + 3);
    const int loop = last + 1;
    EXPECT_EQ(record(loop).ent[0], 3083);
    EXPECT_EQ(record(loop).dou[0], 5);
    EXPECT_NE(l_exis(loop), 0);
    auto C = coords(loop);
    EXPECT_NEAR(C[6], 5, 1e-9);
    EXPECT_NEAR(C[7], 5, 1e-9);
    EXPECT_FALSE(valid_elt(a));
    EXPECT_FALSE(valid_elt(b));
    EXPECT_NEAR(coords(loop + 1)[0], 5, 1e-9);
    EXPECT_NEAR(coords(loop + 2)[1], 5, 1e-9);
    EXPECT_EQ(nofo_dmoins, 153);
    EXPECT_EQ(noel_dmoins, loop);

    // The undo: the loop and its limited elements go, the segments come back.
    traite_dmoins(36, 0);
    const Etat apres = etat();
    EXPECT_EQ(apres.valides, avant.valides);
    EXPECT_EQ(apres.formes, avant.formes);

    // 253: the corner first, with the kept radius; back there asks the radius again.
    const int c = segment(100, 0, 0, 160, 0, 0), d = segment(110, -10, 0, 110, 50, 0);
    script_picks({croisement(c, 1, d, 1, 110, 0), libre(120, 10)});
    const int last2 = dernier_elt();
    EXPECT_EQ(dialogue([] { return bouclegeom(253, 0); }, {clic_(), clic_()}), 253);
    EXPECT_EQ(record(last2 + 1).dou[0], 5);
    const int g = segment(200, 0, 0, 260, 0, 0), h = segment(210, -10, 0, 210, 50, 0);
    script_picks({croisement(g, 1, h, 1, 210, 0), libre(220, 10)});
    const int last3 = dernier_elt();
    EXPECT_EQ(dialogue([] { return bouclegeom(253, 0); }, {retour(), frappe("7"), clic_(), clic_()}), 253);
    EXPECT_EQ(record(last3 + 1).dou[0], 7);
    C = coords(last3 + 1);
    EXPECT_NEAR(C[6], 217, 1e-9);
    EXPECT_NEAR(C[7], 7, 1e-9);
}

// The centred loop, and the corner given by one pick on each element.
TEST_F(Loop, DialogueCentredByTwoPicks)
{
    const int a = segment(-10, 0, 0, 50, 0, 0), b = segment(0, -10, 0, 0, 50, 0);
    script_picks({sur_elt(a, 2, 20, 0), croisement(a, 1, b, 1, 0, 0), libre(10, 10)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return bouclegeom(254, 0); }, {frappe("4"), clic_(), clic_(), clic_()}), 255);
    ASSERT_EQ(dernier_elt(), last + 3);
    const int loop = last + 1;
    EXPECT_EQ(record(loop).ent[0], 3093);
    const auto C = coords(loop);
    EXPECT_NEAR(C[6], 0, 1e-9);
    EXPECT_NEAR(C[7], 0, 1e-9);
    EXPECT_NEAR(std::hypot(C[0], C[1]), 4, 1e-9);
    EXPECT_NEAR(std::hypot(C[3], C[4]), 4, 1e-9);
    // The kept parts run through the corner to the loop's ends; the arc goes round the side
    // point from the second element's end to the first one's.
    EXPECT_NEAR(coords(loop + 1)[0], -4, 1e-9);
    EXPECT_NEAR(coords(loop + 2)[1], -4, 1e-9);
    EXPECT_NEAR(C[0], 0, 1e-9);
    EXPECT_NEAR(C[1], -4, 1e-9);
    EXPECT_NEAR(C[3], -4, 1e-9);
    EXPECT_NEAR(C[4], 0, 1e-9);
}

// Back at the second element and at the side point returns to the corner; Escape at any step
// ends the dialogue with 17 and writes nothing.
TEST_F(Loop, DialogueBackStepsAndCancel)
{
    const int a = segment(-10, 0, 0, 50, 0, 0), b = segment(0, -10, 0, 0, 50, 0);
    script_picks({sur_elt(a, 2, 20, 0), croisement(a, 1, b, 1, 0, 0), croisement(a, 1, b, 1, 0, 0), libre(10, 10)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return bouclegeom(252, 0); },
                       {frappe("5"), clic_(), retour(), clic_(), retour(), clic_(), clic_()}),
              253);
    ASSERT_EQ(dernier_elt(), last + 3);
    EXPECT_EQ(record(last + 1).ent[0], 3083);
    EXPECT_EQ(pick_no(), picks().size());
    for (int etapes = 0; etapes < 3; etapes++) {
        const int c = segment(100, 0, 0, 160, 0, 0), d = segment(110, -10, 0, 110, 50, 0);
        std::vector<Geste> g = {frappe("5"), clic_(), clic_()};
        g.resize(etapes);
        g.push_back(echap());
        script_picks({croisement(c, 1, d, 1, 110, 0), libre(120, 10)});
        const std::string avant = state();
        EXPECT_EQ(dialogue([] { return bouclegeom(252, 0); }, g), 17) << etapes;
        EXPECT_EQ(state(), avant) << etapes;
    }
}

// A trimming that would turn a segment backwards: error 100 shown, what was added taken back,
// the segments given back with their geometry; the command still answers 253; no undo mark.
TEST_F(Loop, FailedTrimmingGivesTheElementsBack)
{
    const int a = segment(-1, 0, 0, 10, 0, 0), b = segment(0, -1, 0, 0, 10, 0);
    const Etat avant = etat();
    script_picks({croisement(a, 1, b, 1, 0, 0), libre(5, 5)});
    EXPECT_EQ(dialogue([] { return bouclegeom(252, 0); }, {frappe("20"), clic_(), clic_(), erreur()}), 253);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E100 no solution")}));
    const Etat apres = etat();
    EXPECT_EQ(apres.valides, avant.valides);
    EXPECT_EQ(apres.formes, avant.formes);
    EXPECT_EQ(nofo_dmoins, 0);
}

// A typed radius too small is asked again and does not replace the kept one.
TEST_F(Loop, SmallTypedRadiusKeepsTheKeptOne)
{
    const int a = segment(-10, 0, 0, 50, 0, 0), b = segment(0, -10, 0, 0, 50, 0);
    script_picks({croisement(a, 1, b, 1, 0, 0), libre(10, 10)});
    ASSERT_EQ(dialogue([] { return bouclegeom(252, 0); }, {frappe("5"), clic_(), clic_()}), 253);
    EXPECT_EQ(dialogue([] { return bouclegeom(252, 0); }, {frappe("0"), echap()}), 17);
    const int c = segment(100, 0, 0, 160, 0, 0), d = segment(110, -10, 0, 110, 50, 0);
    script_picks({croisement(c, 1, d, 1, 110, 0), libre(120, 10)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return bouclegeom(253, 0); }, {clic_(), clic_()}), 253);
    EXPECT_EQ(record(last + 1).dou[0], 5);
}

}  // namespace
