// The manipulation command driven by picks and typed values on the shared X server: copies of
// every kind of a seeded piece against transformations computed here, moves in place and their
// undo, moved copies, copies with their own history, linked copies of a fillet followed through
// a re-execution, refused steps leaving the whole piece as it was, the panel hook and the edit
// hooks of manipulation elements.
#include "ge_mandlg.h"

#include "agc.h"
#include "ba_maj_svc.h"
#include "ba_ord.h"
#include "ba_par.h"
#include "ba_boi.h"
#include "bd_cpy.h"
#include "ge_coin.h"
#include "ge_man.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>

namespace {

using getest::clic_;
using getest::coords;
using getest::echap;
using getest::erreur;
using getest::frappe;
using getest::Geste;
using getest::libre;
using getest::Pick;
using getest::record;
using V = std::vector<double>;
using P3 = std::array<double, 3>;
using Transfo = std::function<P3(P3)>;

V applique(const V& c, const Transfo& t)
{
    V r = c;
    for (size_t k = 0; k + 2 < c.size(); k += 3) {
        const P3 p = t({c[k], c[k + 1], c[k + 2]});
        r[k] = p[0], r[k + 1] = p[1], r[k + 2] = p[2];
    }
    return r;
}

bool proches(const V& a, const V& b, double tol = 1e-7)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::fabs(a[i] - b[i]) > tol) return false;
    return true;
}

// The two ends of a segment or of an arc exchanged (a mirror keeps the direction of an arc).
V inverse(const V& c)
{
    V r = c;
    for (int k = 0; k < 3; k++) std::swap(r[k], r[3 + k]);
    return r;
}

class ManipCommand : public getest::ManipDialogue {
protected:
    void SetUp() override
    {
        ManipDialogue::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_NB_REPETITIONS] = 1;
        istate[IS_GENRE_MANIPULATION] = 1;
    }
    void TearDown() override
    {
        ManipDialogue::TearDown();
    }
    // The piece against a former state, selection marks aside (the undo brings back the marks
    // the piece was saved with); only where they first differ is told.
    ::testing::AssertionResult meme_piece(const std::string& avant)
    {
        for (int e = 4; !fin_elt(e); e++) a_manip(e);
        const std::string s = state();
        if (s == avant) return ::testing::AssertionSuccess();
        size_t i = 0;
        while (i < s.size() && i < avant.size() && s[i] == avant[i]) i++;
        return ::testing::AssertionFailure() << "sizes " << s.size() << " and " << avant.size() << ", first difference at " << i;
    }
    static void marque(const std::vector<int>& v)
    {
        for (int e : v) e_visu(e), e_manip(e);
    }
    int lance(int nofo, const std::vector<Pick>& p, const std::vector<Geste>& g)
    {
        script_picks(p);
        return dialogue([nofo] { return manipulation(nofo, 0); }, g);
    }
    // A seeded piece: three segments, two points and an arc, each visible.
    void piece(unsigned graine)
    {
        std::mt19937 g(graine);
        std::uniform_real_distribution<double> d(-40, 40), z(-5, 5);
        for (int k = 0; k < 3; k++) segs_.push_back(segment(d(g), d(g), z(g), d(g), d(g), z(g)));
        for (int k = 0; k < 2; k++) pts_.push_back(point(d(g), d(g), z(g)));
        const double cx = d(g), cy = d(g), cz = z(g), r = 5 + std::fabs(d(g)) / 4, a0 = 0.3, a1 = 2.1;
        arc_ = element(3, {cx + r * cos(a0), cy + r * sin(a0), cz, cx + r * cos(a1), cy + r * sin(a1), cz, cx, cy, cz});
        for (int e : tous()) e_visu(e);
    }
    std::vector<int> tous() const
    {
        std::vector<int> v = segs_;
        v.insert(v.end(), pts_.begin(), pts_.end());
        v.push_back(arc_);
        return v;
    }
    // The new elements from premier on are the copies of sources by the transformation raised to
    // 1 .. fois, in some order; a mirror may give a copy with its ends exchanged.
    void copies_attendues(int premier, const std::vector<int>& sources, const std::function<Transfo(int)>& t,
                          int fois, bool miroir, const std::string& quoi)
    {
        std::vector<int> nouveaux;
        for (int e = premier; !fin_elt(e); e++)
            if (valid_elt(e)) nouveaux.push_back(e);
        ASSERT_EQ(nouveaux.size(), sources.size() * fois) << quoi;
        std::vector<bool> pris(nouveaux.size(), false);
        for (int s : sources)
            for (int i = 1; i <= fois; i++) {
                const V attendu = applique(coords(s), t(i));
                bool trouve = false;
                for (size_t k = 0; k < nouveaux.size() && !trouve; k++) {
                    if (pris[k] || l_type(nouveaux[k]) != l_type(s)) continue;
                    const V c = coords(nouveaux[k]);
                    if (proches(c, attendu) || (miroir && l_type(s) != 1 && proches(c, inverse(attendu))))
                        pris[k] = trouve = true;
                }
                EXPECT_TRUE(trouve) << quoi << ": source " << s << " repetition " << i;
            }
    }
    std::vector<int> segs_, pts_;
    int arc_ = 0;
};

P3 tourne(P3 p, P3 c, double deg, double dz)
{
    const double a = deg * M_PI / 180, co = cos(a), si = sin(a);
    const double x = p[0] - c[0], y = p[1] - c[1];
    return {c[0] + co * x - si * y, c[1] + si * x + co * y, p[2] + dz};
}

// Copies (512) of a seeded piece by every kind given through picks and typed values, repeated
// where the kind repeats: the copies against the transformation computed here, the sources
// untouched, the selection cleared.
TEST_F(ManipCommand, CopiesOfEveryKindAgainstTheirTransformations)
{
    piece(4811);
    const int ligne = segment(-100, -60, 0, 80, 30, 0);  // the mirror line, not selected
    std::mt19937 g(4812);
    std::uniform_real_distribution<double> d(-30, 30);
    // Values typed with six decimals are exact.
    auto r6 = [](double v) { return std::round(v * 1e6) / 1e6; };
    const P3 a{d(g), d(g), 0}, b{d(g), d(g), 0}, c{r6(d(g)), r6(d(g)), 3};
    std::vector<V> sources;
    for (int e : tous()) sources.push_back(coords(e));
    std::vector<int> sans_arc = segs_;
    sans_arc.insert(sans_arc.end(), pts_.begin(), pts_.end());

    struct Cas {
        const char* nom;
        int genre, fois;
        std::vector<int> marques;
        std::vector<Pick> picks;
        std::vector<Geste> gestes;
        std::function<Transfo(int)> t;
        bool miroir;
    };
    char centre2[64], centre3[64];
    snprintf(centre2, sizeof centre2, "%.6f;%.6f", c[0], c[1]);
    snprintf(centre3, sizeof centre3, "%.6f;%.6f;%.6f", c[0], c[1], c[2]);
    const P3 c3 = c;
    const Cas cas[] = {
        {"translation, three copies", 1, 3, tous(), {libre(a[0], a[1]), libre(b[0], b[1])}, {clic_(), clic_()},
         [&](int i) {
             return Transfo([=](P3 p) { return P3{p[0] + i * (b[0] - a[0]), p[1] + i * (b[1] - a[1]), p[2]}; });
         },
         false},
        {"rotation 30 degrees rising 10, three copies", 3, 3, tous(), {}, {frappe(centre2)},
         [&](int i) { return Transfo([=](P3 p) { return tourne(p, c3, 30.0 * i, 10.0 * i); }); }, false},
        {"mirror about a picked line", 2, 1, tous(), {{1, 1, 2, ligne, 0, -1, 0, {0, 0, 0}}}, {clic_()},
         [&](int) {
             return Transfo([=](P3 p) {
                 const double ux = 180, uy = 90, n = std::hypot(ux, uy), x = p[0] + 100, y = p[1] + 60;
                 const double s = (x * ux + y * uy) / (n * n);
                 return P3{2 * s * ux - x - 100, 2 * s * uy - y - 60, p[2]};
             });
         },
         true},
        {"scaling by 2, 3, 0.5, two copies", 4, 2, sans_arc, {}, {frappe(centre3)},
         [&](int i) {
             return Transfo([=](P3 p) {
                 const double f[3] = {std::pow(2.0, i), std::pow(3.0, i), std::pow(0.5, i)};
                 return P3{c3[0] + f[0] * (p[0] - c3[0]), c3[1] + f[1] * (p[1] - c3[1]), c3[2] + f[2] * (p[2] - c3[2])};
             });
         },
         false},
    };
    rstate[RS_ANGLE_ROTATION_MANIP] = 30, rstate[RS_PAS_HAUTEUR_ROTATION] = 10;
    rstate[RS_FACTEUR_ECHELLE_X] = 2, rstate[RS_FACTEUR_ECHELLE_Y] = 3, rstate[RS_FACTEUR_ECHELLE_Z] = 0.5;
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        istate[IS_GENRE_MANIPULATION] = k.genre;
        istate[IS_NB_REPETITIONS] = k.fois;
        marque(k.marques);
        const int premier = dernier_elt() + 1;
        nofo_dmoins = 0;
        ASSERT_EQ(lance(512, k.picks, k.gestes), 0);
        std::vector<int> s = k.marques;
        copies_attendues(premier, s, k.t, k.fois, k.miroir, k.nom);
        EXPECT_EQ(nofo_dmoins, 198);
        EXPECT_EQ(nofo_select, 0);
        const auto t = tous();
        for (size_t i = 0; i < t.size(); i++) {
            EXPECT_EQ(coords(t[i]), sources[i]) << "source " << t[i];
            EXPECT_FALSE(l_manip(t[i])) << "mark of " << t[i];
        }
        // The copies are plain: no link without flag 69.
        EXPECT_EQ(tes_his(premier), 0);
    }
}

// A move in place (513) runs again on the same selection and is undone to the whole piece; a
// scaling in place likewise. A moved copy (523) deletes its sources, undone too.
TEST_F(ManipCommand, MovesInPlaceAndMovedCopiesAreUndone)
{
    piece(4813);
    const std::string avant = state();
    marque(tous());
    std::vector<V> sources;
    for (int e : tous()) sources.push_back(coords(e));
    const int dernier = dernier_elt();

    istate[IS_GENRE_MANIPULATION] = 1;
    istate[IS_NB_REPETITIONS] = 3;  // forced to one application
    ASSERT_EQ(lance(513, {libre(1, 2), libre(11, -3)}, {clic_(), clic_()}), 513);
    EXPECT_EQ(dernier_elt(), dernier) << "nothing created";
    const auto t = tous();
    for (size_t i = 0; i < t.size(); i++) {
        EXPECT_TRUE(proches(coords(t[i]), applique(sources[i], [](P3 p) { return P3{p[0] + 10, p[1] - 5, p[2]}; })))
            << t[i];
        EXPECT_TRUE(l_manip(t[i])) << "the selection stays for the next run";
    }
    EXPECT_EQ(nofo_dmoins, 198);
    EXPECT_EQ(nofo_dapp, 513);
    traite_dmoins(180, 0);
    EXPECT_TRUE(meme_piece(avant)) << "the undo restores the piece";

    // Scaling in place by 2 about the origin, three factors of the panel.
    marque(tous());
    istate[IS_GENRE_MANIPULATION] = 4;
    rstate[RS_FACTEUR_ECHELLE_X] = rstate[RS_FACTEUR_ECHELLE_Y] = rstate[RS_FACTEUR_ECHELLE_Z] = 2;
    ASSERT_EQ(lance(513, {}, {frappe("0;0;0")}), 513);
    for (size_t i = 0; i < t.size(); i++)
        EXPECT_TRUE(proches(coords(t[i]), applique(sources[i], [](P3 p) { return P3{2 * p[0], 2 * p[1], 2 * p[2]}; })))
            << t[i];
    traite_dmoins(180, 0);
    EXPECT_TRUE(meme_piece(avant));

    // A moved copy: the sources go, one copy each, at the vector.
    marque(tous());
    istate[IS_GENRE_MANIPULATION] = 1;
    ASSERT_EQ(lance(523, {libre(0, 0), libre(-7, 4)}, {clic_(), clic_()}), 0);
    for (int e : t) EXPECT_FALSE(valid_elt(e)) << e;
    std::vector<int> nouveaux;
    for (int e = dernier + 1; !fin_elt(e); e++)
        if (valid_elt(e)) nouveaux.push_back(e);
    ASSERT_EQ(nouveaux.size(), t.size());
    for (size_t i = 0; i < t.size(); i++)
        EXPECT_TRUE(proches(coords(nouveaux[i]), applique(sources[i], [](P3 p) { return P3{p[0] - 7, p[1] + 4, p[2]}; })))
            << nouveaux[i];
    traite_dmoins(180, 0);
    EXPECT_TRUE(meme_piece(avant));
}

// Copies with their own history (533): each copy replays its rank's translation from its
// source; when a source moves, re-executing a copy follows it. Removing the links (514) leaves
// the copies where they are, without their records.
TEST_F(ManipCommand, CopiesWithTheirOwnHistoryFollowTheirSource)
{
    const int s = segment(0, 0, 0, 10, 5, 1), p = point(3, 4, 2);
    marque({s, p});
    istate[IS_GENRE_MANIPULATION] = 1;
    istate[IS_NB_REPETITIONS] = 2;
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(lance(533, {libre(0, 0), libre(5, 1)}, {clic_(), clic_()}), 0);
    ASSERT_EQ(dernier_elt(), premier + 3);
    const int copies[4] = {premier, premier + 1, premier + 2, premier + 3};
    const int src[4] = {s, s, p, p};
    for (int k = 0; k < 4; k++) {
        const auto h = record(copies[k]);
        ASSERT_GE(h.ent.size(), 5u) << k;
        EXPECT_EQ(h.ent[0], 4001);
        EXPECT_EQ(h.ent[1], 552);
        EXPECT_EQ(h.ent[3], 0) << "two free points";
        EXPECT_EQ(h.ent[4], k % 2 + 1) << "rank";
        EXPECT_EQ(h.pnt[0], src[k]);
        const int i = k % 2 + 1;
        EXPECT_TRUE(proches(coords(copies[k]), applique(coords(src[k]), [i](P3 q) { return P3{q[0] + 5 * i, q[1] + i, q[2]}; })))
            << k;
    }
    e_tabfca(3, 2, V{-10, -10, 0, -20, 0, 0}.data(), s);
    for (int k = 0; k < 2; k++) {
        ASSERT_EQ(exec_manipulation(552, copies[k]), 0);
        const int i = k + 1;
        EXPECT_TRUE(proches(coords(copies[k]), applique(coords(s), [i](P3 q) { return P3{q[0] + 5 * i, q[1] + i, q[2]}; })));
    }

    // 514 without a selection asks for one; with the copies selected it cuts their links.
    EXPECT_EQ(sup_liens_manip(514, 0), 500);
    EXPECT_EQ(nofo_select, 514);
    const V ici = coords(copies[0]);
    marque({copies[0], copies[1]});
    EXPECT_EQ(sup_liens_manip(514, 0), 0);
    EXPECT_EQ(nofo_select, 0);
    EXPECT_FALSE(tes_his(copies[0]));
    EXPECT_FALSE(tes_his(copies[1]));
    EXPECT_TRUE(tes_his(copies[2])) << "not selected";
    EXPECT_EQ(coords(copies[0]), ici);
    EXPECT_FALSE(l_manip(copies[0]));
}

// A fillet copied with its lines, links kept: the copy's references name the copies of the
// lines; an original line moves and the piece is re-executed: the copies follow.
TEST_F(ManipCommand, LinkedCopyOfAFilletFollowsItsLines)
{
    const int a = segment(50, 0, 0, 0, 0, 0), b = segment(0, 0, 0, 0, 40, 0);
    int f = MAXELT_gen;
    ASSERT_EQ(ecrit_ch_co_geom(3180, 1, 4, 0, 0, 3, 0, a, b, 0, 0, 0, 4, 0, -1, -1, 1, 0, &f), 0);
    ASSERT_EQ(exec_conge_geom(220, f), 0);
    marque({a, b, f});
    bstate[BS_MODHIS] = 1;
    istate[IS_GENRE_MANIPULATION] = 1;
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(lance(512, {libre(0, 0), libre(-70, 20)}, {clic_(), clic_()}), 0);
    ASSERT_EQ(dernier_elt(), premier + 2);
    const int a2 = premier, b2 = premier + 1, f2 = premier + 2;
    EXPECT_EQ(record(a2).pnt[0], a);
    EXPECT_EQ(std::abs(record(f2).tri[0].p0), a2);
    EXPECT_EQ(std::abs(record(f2).tri[0].p1), b2);
    auto decale = [](P3 p) { return P3{p[0] - 70, p[1] + 20, p[2]}; };
    EXPECT_TRUE(proches(coords(f2), applique(coords(f), decale)));

    e_tabfca(3, 2, V{40, 30, 0, 0, 0, 0}.data(), a);
    ASSERT_EQ(reexec_elt_elt_exec(4, dernier_elt(), -1, -1, -1), 0);
    EXPECT_TRUE(proches(coords(a2), applique(coords(a), decale)));
    EXPECT_TRUE(proches(coords(b2), applique(coords(b), decale)));
    EXPECT_TRUE(proches(coords(f2), applique(coords(f), decale)));
}

// Refused: no selection (500, handed to the selection), cancel at the first or second point, a
// copy without room for it (error 6), a move in place stopped by an element whose points cannot
// be read after others moved. Each leaves the whole piece as it was.
TEST_F(ManipCommand, RefusedStepsLeaveThePieceAsItWas)
{
    piece(4814);
    std::string avant = state();
    EXPECT_EQ(manipulation(512, 0), 500);
    EXPECT_EQ(nofo_select, 512);
    EXPECT_TRUE(meme_piece(avant));
    nofo_select = 0;

    for (int n = 0; n < 2; n++) {
        SCOPED_TRACE(n);
        marque(tous());
        std::vector<Geste> g(n, clic_());
        g.push_back(echap());
        EXPECT_EQ(lance(512, {libre(1, 1)}, g), 0);
        EXPECT_TRUE(meme_piece(avant));
        for (int e : tous()) EXPECT_FALSE(l_manip(e));
    }

    // In place, a segment moves before a surface without its patches refuses (262).
    const int surface = element(110, {0, 0, 0, 1, 1, 1});
    e_visu(surface);
    avant = state();
    marque(tous());
    e_manip(surface);
    EXPECT_EQ(lance(513, {libre(0, 0), libre(5, 5)}, {clic_(), clic_()}), 513);
    EXPECT_TRUE(meme_piece(avant)) << "the elements moved before the refusal come back";
    sup_bdd_elt(surface);
    sup_elts_manipes(0, 1);

}

class ManipFull : public ManipCommand {
protected:
    std::string limits() const override { return "MAXELT 40\n"; }
};

// No room for every copy: the ones made are deleted and message 6 is shown; every element that
// was there is as it was.
TEST_F(ManipFull, CopiesWithoutRoomAreDeleted)
{
    piece(4815);
    while (dernier_elt() < MAXELT_gen - 4) point(0, 0, 0);
    const int dernier = dernier_elt();
    std::vector<std::pair<getest::Record, V>> avant;
    for (int e = 4; e <= dernier; ++e) avant.push_back({record(e), coords(e)});
    marque(tous());
    istate[IS_NB_REPETITIONS] = 1;
    EXPECT_EQ(lance(512, {libre(0, 0), libre(5, 5)}, {clic_(), clic_(), erreur()}), 0);
    EXPECT_EQ(largeurs_, (std::vector<int>{getest::largeur_attendue("No room is left for another element")}));
    EXPECT_GT(dernier_elt(), dernier) << "some copies were made";
    for (int e = dernier + 1; e <= dernier_elt(); ++e) EXPECT_FALSE(valid_elt(e)) << e;
    for (int e = 4; e <= dernier; ++e) {
        const auto h = record(e);
        const auto& a = avant[e - 4].first;
        EXPECT_TRUE(h.ent == a.ent && h.mod == a.mod && h.pnt == a.pnt && h.dou == a.dou && h.tri.size() == a.tri.size()) << e;
        EXPECT_EQ(coords(e), avant[e - 4].second) << e;
        EXPECT_EQ(valid_elt(e) != 0, true) << e;
        EXPECT_FALSE(l_manip(e)) << e;
    }
}

// The panel hook: the kind titles its items and restarts the running command, the copies and
// scale factors refuse values out of range, the group items follow their mode.
TEST_F(ManipCommand, PanelHook)
{
    int suite = -1;
    rstate[RS_TRANSLATION_MANIP_X] = 1, rstate[RS_TRANSLATION_MANIP_Y] = 2, rstate[RS_TRANSLATION_MANIP_Z] = 3;
    rstate[RS_ANGLE_ROTATION_MANIP] = 45, rstate[RS_PAS_HAUTEUR_ROTATION] = 7;
    rstate[RS_FACTEUR_ECHELLE_X] = 2, rstate[RS_FACTEUR_ECHELLE_Y] = 3, rstate[RS_FACTEUR_ECHELLE_Z] = 4;
    struct Genre {
        int genre;
        P3 valeurs;
    } genres[] = {{1, {1, 2, 3}}, {2, {0, 0, 0}}, {3, {45, 7, 0}}, {4, {2, 3, 4}}, {5, {0, 0, 0}}, {6, {45, 0, 0}}};
    for (const Genre& g : genres) {
        EXPECT_EQ(maj_state_manipulation(2, 202, g.genre, 0, nullptr, 0, &suite), 1);
        EXPECT_EQ(istate[IS_GENRE_MANIPULATION], g.genre);
        EXPECT_EQ(suite, get_nofo_courant());
        for (int k = 0; k < 3; k++) EXPECT_EQ(rstate[RS_VECTEUR_REPETITION_X + k], g.valeurs[k]) << g.genre;
    }
    struct Reel {
        int genre, item;
        double v;
        std::vector<std::pair<int, double>> apres;
    } reels[] = {
        {1, 198, 9, {{198, 9}, {136, 9}}},
        {1, 200, -4, {{200, -4}, {138, -4}}},
        {3, 198, 60, {{198, 60}, {84, 60}}},
        {3, 199, 12, {{199, 12}, {321, 12}}},
        {4, 198, 5, {{198, 5}, {199, 5}, {200, 5}, {85, 5}, {86, 5}, {87, 5}}},
        {4, 199, 1e-9, {{199, 5}, {86, 5}}},
        {4, 198, 0, {{198, 5}, {85, 5}, {87, 5}}},
        {4, 200, 0.5, {{200, 0.5}, {87, 0.5}, {86, 5}}},
        {2, 198, 8, {{198, 0}}},
    };
    for (const Reel& r : reels) {
        istate[IS_GENRE_MANIPULATION] = r.genre;
        if (r.genre == 2) rstate[RS_VECTEUR_REPETITION_X] = 0;
        EXPECT_EQ(maj_state_manipulation(3, r.item, 0, r.v, nullptr, 0, &suite), 1);
        for (auto [i, v] : r.apres) EXPECT_DOUBLE_EQ(rstate[i], v) << r.genre << " item " << r.item << " -> " << i;
    }
    istate[IS_NB_REPETITIONS] = 4;
    EXPECT_EQ(maj_state_manipulation(2, 95, 0, 0, nullptr, 0, &suite), 1);
    EXPECT_EQ(istate[IS_NB_REPETITIONS], 4) << "0 copies keeps the former value";
    EXPECT_EQ(maj_state_manipulation(2, 95, 2, 0, nullptr, 0, &suite), 1);
    EXPECT_EQ(istate[IS_NB_REPETITIONS], 2);
    istate[IS_NB_REPETITIONS_BLOC] = 3;
    EXPECT_EQ(maj_state_manipulation(2, 229, -1, 0, nullptr, 0, &suite), 1);
    EXPECT_EQ(istate[IS_NB_REPETITIONS_BLOC], 3);
    EXPECT_EQ(maj_state_manipulation(1, 359, 1, 0, nullptr, 0, &suite), 1);
    EXPECT_EQ(bstate[BS_RESEAU_GARDE_ORIENTATION], 1);
    // Group modes: counts accept positive reals, steps whole numbers of at least one.
    rstate[RS_RESEAU_X] = 7;
    EXPECT_EQ(maj_state_manipulation(2, 216, 2, 0, nullptr, 0, &suite), 1);
    EXPECT_EQ(rstate[RS_RESEAU_X], 0);
    EXPECT_EQ(maj_state_manipulation(3, 205, 0, 2.5, nullptr, 0, &suite), 1);
    EXPECT_EQ(rstate[RS_RESEAU_Y], 2.5);
    EXPECT_EQ(maj_state_manipulation(3, 205, 0, -1, nullptr, 0, &suite), 1);
    EXPECT_EQ(rstate[RS_RESEAU_Y], 2.5);
    EXPECT_EQ(maj_state_manipulation(2, 216, 3, 0, nullptr, 0, &suite), 1);
    EXPECT_EQ(maj_state_manipulation(3, 206, 0, 3.7, nullptr, 0, &suite), 1);
    EXPECT_EQ(rstate[RS_RESEAU_Z], 3);
    EXPECT_EQ(maj_state_manipulation(3, 206, 0, 0.5, nullptr, 0, &suite), 1);
    EXPECT_EQ(rstate[RS_RESEAU_Z], 3);
    EXPECT_EQ(maj_state_manipulation(3, 217, 0, -8, nullptr, 0, &suite), 1);
    EXPECT_EQ(rstate[RS_ECART_REPETITION_BLOC], -8);
    EXPECT_EQ(maj_state_manipulation(3, 300, 0, 1, nullptr, 0, &suite), 0);
    EXPECT_EQ(maj_state_manipulation(2, 203, 1, 0, nullptr, 0, &suite), 0);
}

// The edit hooks of manipulation elements: each kind's values into the panel items and back.
TEST_F(ManipCommand, EditHooks)
{
    const int s = segment(0, 0, 0, 1, 0, 0);
    auto copie = [&](int typdef, int creat, P3 t0, P3 t1) {
        MANIPULATION m;
        init_structure_manip(&m);
        m.typdef = typdef;
        m.creat = creat;
        m.ind = s;
        m.imanip = 1;
        for (int k = 0; k < 3; k++) m.tri[0].pt[k] = t0[k], m.tri[1].pt[k] = t1[k];
        m.noelt = aj_cpy_bdd_elt(1, s);
        EXPECT_EQ(ecrit_manipulation(&m), 0);
        return m.noelt;
    };
    const int t1 = copie(4001, 0, {4, 5, 6}, {0, 0, 0});
    const int t2 = copie(4001, 22, {1, 1, 1}, {4, 6, 8});
    const int r = copie(4003, 0, {0, 0, 0}, {30, 10, 0});
    const int x = copie(4013, 30, {0, 0, 0}, {75, 0, 0});
    const int h = copie(4014, 0, {0, 0, 0}, {2, 3, 4});
    EXPECT_EQ(affecte_state_manip(t1), 4001);
    EXPECT_EQ(istate[IS_GENRE_MANIPULATION], 1);
    EXPECT_EQ((P3{rstate[RS_TRANSLATION_MANIP_X], rstate[RS_TRANSLATION_MANIP_Y], rstate[RS_TRANSLATION_MANIP_Z]}), (P3{4, 5, 6}));
    EXPECT_EQ(affecte_state_manip(t2), 4001);
    EXPECT_EQ((P3{rstate[RS_TRANSLATION_MANIP_X], rstate[RS_TRANSLATION_MANIP_Y], rstate[RS_TRANSLATION_MANIP_Z]}), (P3{3, 5, 7}));
    EXPECT_EQ(affecte_state_manip(r), 4003);
    EXPECT_EQ(istate[IS_GENRE_MANIPULATION], 3);
    EXPECT_EQ(rstate[RS_ANGLE_ROTATION_MANIP], 30);
    EXPECT_EQ(rstate[RS_PAS_HAUTEUR_ROTATION], 10);
    EXPECT_EQ(affecte_state_manip(x), 4013);
    EXPECT_EQ(istate[IS_GENRE_MANIPULATION], 3) << "4013 shows kind 3";
    EXPECT_EQ(rstate[RS_ANGLE_ROTATION_MANIP], 75);
    EXPECT_EQ(affecte_state_manip(h), 4014);
    EXPECT_EQ(istate[IS_GENRE_MANIPULATION], 4);
    EXPECT_EQ((P3{rstate[RS_FACTEUR_ECHELLE_X], rstate[RS_FACTEUR_ECHELLE_Y], rstate[RS_FACTEUR_ECHELLE_Z]}), (P3{2, 3, 4}));
    EXPECT_EQ(bstate[BS_MODHIS], 1);
    EXPECT_EQ(istate[IS_NB_REPETITIONS], 1);

    rstate[RS_TRANSLATION_MANIP_X] = -1, rstate[RS_TRANSLATION_MANIP_Y] = -2, rstate[RS_TRANSLATION_MANIP_Z] = -3;
    rstate[RS_ANGLE_ROTATION_MANIP] = 15, rstate[RS_PAS_HAUTEUR_ROTATION] = 2;
    rstate[RS_FACTEUR_ECHELLE_X] = 5, rstate[RS_FACTEUR_ECHELLE_Y] = 6, rstate[RS_FACTEUR_ECHELLE_Z] = 7;
    for (int e : {t1, t2, r, x, h}) EXPECT_EQ(reinjecte_state_manip(e), record(e).ent[0]);
    auto pt = [](const TRIPLET& t) { return P3{t.pt[0], t.pt[1], t.pt[2]}; };
    EXPECT_EQ(pt(record(t1).tri[0]), (P3{-1, -2, -3}));
    EXPECT_EQ(pt(record(t2).tri[0]), (P3{1, 1, 1})) << "a linked translation keeps its points";
    EXPECT_EQ(pt(record(t2).tri[1]), (P3{4, 6, 8}));
    EXPECT_EQ(pt(record(r).tri[1]), (P3{15, 2, 0}));
    EXPECT_EQ(pt(record(x).tri[1]), (P3{15, 0, 0}));
    EXPECT_EQ(pt(record(h).tri[1]), (P3{5, 6, 7}));
}


// A moved copy (523) or copies with their own history (533) handed their own code while they
// wait for their points, as a change of the panel's Kind hands it: the command comes back as
// itself, the selection stays for it and the piece is as it was; another command typed there
// clears the selection.
TEST_F(ManipCommand, TheCommandStartedAgainByItsKindKeepsTheSelection)
{
    piece(5023);
    marque(tous());
    const std::string avant = state();
    for (auto [nofo, texte] : {std::pair{523, "!523"}, std::pair{533, "!533"}}) {
        SCOPED_TRACE(nofo);
        istate[IS_GENRE_MANIPULATION] = 1;
        EXPECT_EQ(lance(nofo, {}, {frappe(texte)}), nofo);
        for (int e : tous()) EXPECT_TRUE(l_manip(e)) << e;
        EXPECT_EQ(state(), avant);
    }
    EXPECT_EQ(lance(523, {}, {frappe("!201")}), 201);
    for (int e : tous()) EXPECT_FALSE(l_manip(e)) << e;
}

}  // namespace
