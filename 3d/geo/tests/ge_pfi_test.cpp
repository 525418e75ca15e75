// Point files: lines read back from files the tests write (comments, short and long lines), the
// nearest-neighbour order with its direction tie-break, and the point command in file mode
// making one point per line, with its depth, its undo, and nothing left after a failure.
#include "ge_screen.h"

#include <array>
#include <string>
#include <vector>

#include "ba_dmo.h"
#include "ba_ord.h"
#include "bd_cpy.h"
#include "bd_pla.h"
#include "ge_pfi.h"
#include "ge_poi.h"

namespace {

using getest::coords;
using getest::record;
using P4 = std::array<double, 4>;

class PointFile : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        bstate[BS_POLAIRE] = 0;
        istate[IS_ENTREE_SPLINE] = 1;
        nofo_dmoins = noel_dmoins = 0;
    }
    void TearDown() override
    {
        istate[IS_ENTREE_SPLINE] = 1;
        Screen::TearDown();
    }
    // The file read into a fresh store: the result and the records.
    std::pair<int, std::vector<P4>> lit(const std::string& texte, int typelec)
    {
        files_.write("pts.txt", texte);
        ba_alloc_tampon_bdd();
        int nb = -1;
        const int r = traite_fic_points(files_.file("pts.txt").c_str(), typelec, &nb);
        std::vector<P4> v;
        for (int i = 0; i < nb; i++) {
            P4 p{};
            ba_lit_tampon_bdd(i, 4, p.data());
            v.push_back(p);
        }
        int compte = 0;
        ba_lit_nb_tampon_bdd(&compte);
        EXPECT_EQ(compte, nb);
        ba_desalloc_tampon_bdd();
        return {r, v};
    }
    zvtest::TempDir files_;
};

// Lines with two to four numbers are points (z and depth 0 when missing); a line with one number,
// a comment line and an empty line are skipped; a line longer than the reader keeps is cut, its
// numbers kept; tabs are blanks.
TEST_F(PointFile, LinesReadBack)
{
    const std::string longue = "7 8" + std::string(400, ' ') + "99";
    struct Cas {
        const char* nom;
        std::string texte;
        std::vector<P4> attendu;
    } cas[] = {
        {"two numbers", "10 20\n", {{10, 20, 0, 0}}},
        {"one number", "5\n", {}},
        {"comment line", "# 1 2 3\n", {}},
        {"four and a comment", "1 2 3 4 # the depth\n", {{1, 2, 3, 4}}},
        {"signs, exponents, tabs", "\t-1.5e1\t+2  3.25\n\n", {{-15, 2, 3.25, 0}}},
        {"a long line is cut", longue + "\n3 4\n", {{7, 8, 0, 0}, {3, 4, 0, 0}}},
        {"last line without its end", "1 1\n2 2", {{1, 1, 0, 0}, {2, 2, 0, 0}}},
        {"more than four numbers", "1 2 3 4 5 6\n", {{1, 2, 3, 4}}},
    };
    for (const Cas& c : cas) {
        const auto [r, v] = lit(c.texte, 1);
        if (c.attendu.empty()) {
            EXPECT_EQ(r, 148) << c.nom;
        } else {
            EXPECT_EQ(r, 0) << c.nom;
        }
        EXPECT_EQ(v, c.attendu) << c.nom;
    }
    ba_alloc_tampon_bdd();
    int nb = -1;
    EXPECT_EQ(traite_fic_points(files_.file("absent.txt").c_str(), 1, &nb), 13);
    EXPECT_EQ(nb, 0);
    ba_desalloc_tampon_bdd();
}

// The sorted order: from the first point, always the nearest free one (height difference plus
// plane distance); between two at the same distance, the one whose direction is nearer the
// previous step's.
TEST_F(PointFile, NearestNeighbourOrder)
{
    struct Cas {
        const char* nom;
        std::string texte;
        std::vector<P4> attendu;
    } cas[] = {
        {"along a line", "0 0\n10 0\n1 0\n2 0\n", {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {10, 0, 0, 0}}},
        {"tie, straight on eastwards", "0 0\n1 1\n1 0\n2 0\n",
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {1, 1, 0, 0}}},
        {"tie, straight on northwards", "0 0\n1 1\n0 1\n0 2\n",
         {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 2, 0, 0}, {1, 1, 0, 0}}},
        {"height counts", "0 0 0\n1 0 5\n3 0 0\n", {{0, 0, 0, 0}, {3, 0, 0, 0}, {1, 0, 5, 0}}},
    };
    for (const Cas& c : cas) {
        const auto [r, v] = lit(c.texte, 2);
        EXPECT_EQ(r, 0) << c.nom;
        EXPECT_EQ(v, c.attendu) << c.nom;
    }
}

// File mode of the point command: one point element per line with a kind 1000 record whose
// reference is the element after the plane's position element; a depth extends the coordinates
// to 13 values; one undo mark from the first element; the polar option gives kind 1010; the
// sorted mode creates them in path order.
TEST_F(PointFile, PointCommandMakesOnePointPerLine)
{
    files_.write("pts.txt", "0 0 1\n30 40 2 5\n# end\n1 0\n");
    snprintf(sstate[36], LONG_SSTATE, "%s", files_.file("pts.txt").c_str());
    istate[IS_ENTREE_SPLINE] = 2;
    const int premier = dernier_elt() + 1;
    EXPECT_EQ(pointfichier(237, 0), 0);
    ASSERT_EQ(dernier_elt(), premier + 2);
    const int pos = lire_pos_pla(0);
    const std::vector<std::vector<double>> attendu = {{0, 0, 1}, {30, 40, 2}, {1, 0, 0}};
    for (int i = 0; i < 3; i++) {
        const auto h = record(premier + i);
        EXPECT_EQ(h.ent, (std::vector<int>{1000, 202, 1})) << i;
        ASSERT_EQ(h.tri.size(), 1u);
        EXPECT_EQ(h.tri[0].p0, pos ? pos + 1 : 0) << i;
        EXPECT_EQ(h.tri[0].p1, MAXELT_gen) << i;
        EXPECT_EQ(h.mod[1], 0);
        auto c = coords(premier + i);
        ASSERT_GE(c.size(), 3u);
        EXPECT_EQ(std::vector<double>(c.begin(), c.begin() + 3), attendu[i]) << i;
        EXPECT_EQ(c.size(), i == 1 ? 13u : 3u) << i;
        if (i == 1) {
            EXPECT_EQ(c[12], 5);
        }
        EXPECT_TRUE(l_exis(premier + i));
    }
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, premier);

    istate[IS_ENTREE_SPLINE] = 3;
    bstate[BS_POLAIRE] = 1;
    files_.write("pts.txt", "0 0\n10 0\n1 0\n");
    const int second = dernier_elt() + 1;
    EXPECT_EQ(pointfichier(237, 0), 0);
    bstate[BS_POLAIRE] = 0;
    ASSERT_EQ(dernier_elt(), second + 2);
    EXPECT_EQ(record(second).ent[0], 1010);
    EXPECT_EQ(record(second + 1).tri[0].pt[0], 1);
    EXPECT_EQ(record(second + 2).tri[0].pt[0], 10);
}

// A file that cannot be opened or holds no point ends the command with nothing written.
TEST_F(PointFile, NothingFromAnUnreadableOrEmptyFile)
{
    files_.write("vide.txt", "# nothing\n3\n");
    for (const std::string& nom : {files_.file("absent.txt").string(), files_.file("vide.txt").string()}) {
        snprintf(sstate[36], LONG_SSTATE, "%s", nom.c_str());
        istate[IS_ENTREE_SPLINE] = 2;
        const std::string avant = state();
        EXPECT_EQ(pointfichier(237, 0), 0);
        EXPECT_TRUE(state() == avant) << nom;
        EXPECT_EQ(nofo_dmoins, 0);
    }
}

class PointFileFull : public PointFile {
protected:
    std::string limits() const override { return "MAXELT 16\n"; }
};

// The database fills up in the middle of the file: every point the run made is removed and
// the piece is as it was.
TEST_F(PointFileFull, AFailureRemovesEveryPointOfTheFile)
{
    std::string texte;
    for (int i = 0; i < 10; i++) texte += std::to_string(i) + " 1\n";
    files_.write("pts.txt", texte);
    snprintf(sstate[36], LONG_SSTATE, "%s", files_.file("pts.txt").c_str());
    istate[IS_ENTREE_SPLINE] = 2;
    const std::string avant = state();
    const int dernier = dernier_elt();
    EXPECT_EQ(pointfichier(237, 0), 0);
    EXPECT_FALSE(valid_elt(dernier_elt()));
    EXPECT_GT(dernier_elt(), dernier) << "the table was filled";
    compact_elt();
    EXPECT_EQ(dernier_elt(), dernier);
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(nofo_dmoins, 0);
}

}  // namespace

namespace {

using getest::coords;
using getest::record;

class AltitudePoint : public getest::Screen {
protected:
    static TRIPLET ref(int p0, double x, double y, double z, int m1 = 0, int m0 = 0)
    {
        TRIPLET t;
        init_triplet(&t);
        if (p0 >= 0) {
            t.p0 = p0;
            t.m0 = m0;
        }
        t.m1 = m1;
        t.pt[0] = x, t.pt[1] = y, t.pt[2] = z;
        return t;
    }
    static int ecrit(int genre, TRIPLET a, TRIPLET b, TRIPLET d, std::array<double, 4> v, int balt = 0)
    {
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_point_altitudegeom(1, 1100 + genre, 3, 7, 2, 5, 4, 0, balt, a, b, d, v[0], v[1], v[2],
                                           v[3], &n),
                  0);
        return n;
    }
};

// The writer's record: head, the three references, the option word at index 1, the four values;
// the state functions show it and write it back.
TEST_F(AltitudePoint, RecordAndStateFunctions)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    const int n = ecrit(3, ref(-1, 1, 2, 3), ref(s, 4, 5, 6, 0, 2), ref(s, 7, 8, 9, -1, 1), {10, 20, 30, 40}, 1);
    const auto h = record(n);
    EXPECT_EQ(h.ent, (std::vector<int>{1103, 30500, 3}));
    ASSERT_EQ(h.tri.size(), 3u);
    EXPECT_EQ(h.tri[0].p0, MAXELT_gen);
    EXPECT_EQ(h.tri[1].p0, s);
    EXPECT_EQ(h.tri[1].m0, 2);
    EXPECT_EQ(h.tri[2].m1, -1);
    EXPECT_EQ(h.tri[2].pt[2], 9);
    EXPECT_EQ(h.mod, (std::vector<int>{0, 1}));
    EXPECT_EQ(h.dou, (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(l_type(n), 1);
    EXPECT_EQ(l_color(n), 4);

    EXPECT_EQ(affecte_state_point_altitude(n), 1103);
    EXPECT_EQ(istate[IS_GENRE_POINTS_FICHIER], 4);
    EXPECT_EQ(rstate[RS_PENTE_POINT_ALTITUDE], 10);
    EXPECT_EQ(rstate[RS_LONGUEUR_POINT_ALTITUDE], 40);
    EXPECT_EQ(rstate[RS_ALTITUDE], 3);
    istate[IS_GENRE_POINTS_FICHIER] = 6;
    rstate[RS_POURCENT_POINT_ALTITUDE] = 25;
    EXPECT_EQ(reinjecte_state_point_altitude(n), 1105);
    EXPECT_EQ(record(n).ent[0], 1105);
    EXPECT_EQ(record(n).dou, (std::vector<double>{10, 25, 30, 40}));
    const int nu = point(0, 0, 0);
    sup_his(nu);
    ASSERT_FALSE(tes_his(nu));
    EXPECT_EQ(exec_point_altitudegeom(30500, nu), 119);
    // Loading the element gives it the fictitious record of a plain point.
    EXPECT_EQ(affecte_state_point_altitude(nu), 1000);
    // A kind outside 0 to 8 is not served.
    const int autre = ecrit(0, ref(-1, 0, 0, 0), ref(-1, 1, 0, 0), ref(-1, 0, 0, 0), {0, 0, 0, 0});
    e_ent_his(0, 1109, autre);
    EXPECT_EQ(exec_point_altitudegeom(30500, autre), -30003);
}

// Each kind against its closed form, from free points, a direction point, a direction element
// (its cosine with the first-to-second vector), a reversed direction and the altitude option.
TEST_F(AltitudePoint, KindsAgainstTheirClosedForms)
{
    const int dir = segment(0, 0, 0, 10, 0, 0);
    const int pe = point(0, 0, 4);
    const double r2 = std::sqrt(2.0);
    struct Cas {
        const char* nom;
        int genre;
        TRIPLET a, b, d;
        std::array<double, 4> v;
        int balt;
        std::array<double, 3> attendu;
    } cas[] = {
        {"kind 1: 10 percent over 50", 1, ref(-1, 0, 0, 2), ref(-1, 30, 40, 0), ref(-1, 0, 0, 0), {0, 10, 0, 0}, 0,
         {30, 40, 7}},
        {"kind 0: 30 degrees over 10", 0, ref(-1, 0, 0, 1), ref(-1, 10, 0, 0), ref(-1, 0, 0, 0), {30, 0, 0, 0}, 0,
         {10, 0, 1 + 10 * std::tan(M_PI / 6)}},
        {"kind 0: a negative angle goes down", 0, ref(-1, 0, 0, 1), ref(-1, 10, 0, 0), ref(-1, 0, 0, 0),
         {-45, 0, 0, 0}, 0, {10, 0, -9}},
        {"kind 2: a height", 2, ref(-1, 0, 0, 1), ref(-1, 5, 5, 0), ref(-1, 0, 0, 0), {0, 0, 3, 0}, 0, {5, 5, 4}},
        {"kind 3: height over length", 3, ref(-1, 0, 0, 0), ref(-1, 6, 8, 0), ref(-1, 0, 0, 0), {0, 0, 2, 4}, 0,
         {6, 8, 5}},
        {"kind 4: 45 degrees and 2 high", 4, ref(-1, 0, 0, 0), ref(-1, 0, 0, 0), ref(-1, 10, 0, 0), {45, 0, 2, 0}, 0,
         {2, 0, 2}},
        {"kind 5: 50 percent and 2 high", 5, ref(-1, 1, 1, 0), ref(-1, 0, 0, 0), ref(-1, 1, 11, 0), {0, 50, 2, 0}, 0,
         {1, 5, 2}},
        {"kind 6: -45 degrees along 3", 6, ref(-1, 0, 0, 0), ref(-1, 0, 0, 0), ref(-1, 10, 0, 0), {-45, 0, 0, 3}, 0,
         {3, 0, -3}},
        {"kind 7: 20 percent along 5, diagonal", 7, ref(-1, 0, 0, 0), ref(-1, 0, 0, 0), ref(-1, 1, 1, 0),
         {0, 20, 0, 5}, 0, {5 / r2, 5 / r2, 1}},
        {"kind 8: reversed direction", 8, ref(-1, 0, 0, 0), ref(-1, 0, 0, 0), ref(-1, 10, 0, 0, -1), {0, 0, 2, 3}, 0,
         {-3, 0, 2}},
        {"kind 8: direction element", 8, ref(-1, 5, 5, 0), ref(-1, 0, 0, 0), ref(dir, 0, 9, 0, 1), {0, 0, 1, 3}, 0,
         {8, 5, 1}},
        {"kind 1 along an element: the cosine", 1, ref(-1, 0, 0, 0), ref(-1, 30, 40, 0), ref(dir, 0, 0, 0, 1),
         {0, 10, 0, 0}, 0, {30, 40, 3}},
        {"kind 2 on a point element", 2, ref(pe, 0, 0, 9), ref(-1, 5, 0, 0), ref(-1, 0, 0, 0), {0, 0, 1, 0}, 0,
         {5, 0, 5}},
        {"kind 2 on a point element, altitude option", 2, ref(pe, 0, 0, 9), ref(-1, 5, 0, 0), ref(-1, 0, 0, 0),
         {0, 0, 1, 0}, 1, {5, 0, 10}},
    };
    for (const Cas& c : cas) {
        const int n = ecrit(c.genre, c.a, c.b, c.d, c.v, c.balt);
        ASSERT_EQ(exec_point_altitudegeom(30500, n), 0) << c.nom;
        const auto p = coords(n);
        ASSERT_GE(p.size(), 3u);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(p[k], c.attendu[k], 1e-9) << c.nom << " " << k;
        EXPECT_TRUE(l_exis(n)) << c.nom;
    }
}

// Refused values and degenerate vectors: the result, and the point no longer exists.
TEST_F(AltitudePoint, RefusedValues)
{
    struct Cas {
        const char* nom;
        int genre;
        std::array<double, 4> v;
        double x2, dx;  // second point's x, direction point's x
        int attendu;
    } cas[] = {
        {"kind 0 at 90 degrees", 0, {90, 0, 0, 0}, 10, 10, 104},
        {"kind 6 at -89.99999", 6, {-89.99999, 0, 0, 1}, 10, 10, 104},
        {"kind 4 flat: its length would divide by zero", 4, {0, 0, 2, 0}, 10, 10, 104},
        {"kind 5 at 0 percent", 5, {0, 0, 2, 0}, 10, 10, 363},
        {"kind 3 with a negative length", 3, {0, 0, 2, -1}, 10, 10, 359},
        {"kind 3 with no length: it divides by it", 3, {0, 0, 2, 0}, 10, 10, 359},
        {"kind 8 with a negative length", 8, {0, 0, 2, -1}, 10, 10, 359},
        {"kind 2 on one point", 2, {0, 0, 2, 0}, 0, 10, 100},
        {"kind 7 toward the first point", 7, {0, 5, 0, 1}, 10, 0, 100},
    };
    for (const Cas& c : cas) {
        const int n = ecrit(c.genre, ref(-1, 0, 0, 0), ref(-1, c.x2, 0, 0), ref(-1, c.dx, 0, 0), c.v);
        e_exis(n);
        EXPECT_EQ(exec_point_altitudegeom(30500, n), c.attendu) << c.nom;
        EXPECT_FALSE(l_exis(n)) << c.nom;
    }
    // Kind 8 with no length is a point above the first one.
    const int n = ecrit(8, ref(-1, 1, 2, 0), ref(-1, 0, 0, 0), ref(-1, 5, 2, 0), {0, 0, 2, 0});
    EXPECT_EQ(exec_point_altitudegeom(30500, n), 0);
    EXPECT_EQ(coords(n), (std::vector<double>{1, 2, 2}));
}

}  // namespace
