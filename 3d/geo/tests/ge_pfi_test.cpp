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
        bstate[14] = 0;
        istate[26] = 1;
        nofo_dmoins = noel_dmoins = 0;
    }
    void TearDown() override
    {
        istate[26] = 1;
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
    istate[26] = 2;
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

    istate[26] = 3;
    bstate[14] = 1;
    files_.write("pts.txt", "0 0\n10 0\n1 0\n");
    const int second = dernier_elt() + 1;
    EXPECT_EQ(pointfichier(237, 0), 0);
    bstate[14] = 0;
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
        istate[26] = 2;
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
    istate[26] = 2;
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
