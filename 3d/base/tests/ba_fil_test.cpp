// Pick masks against the table of accepted types, every type from 0 to 1013 and 3001 tried for
// each row; the layer, level, plane and trajectory filters of a window; the altitude band of
// elements in the element database.
#include "ba_dra_test.h"
#include "ba_fil.h"

#include <set>
#include <sstream>
#include <string>

namespace {

// A row's accepted types: "P" for the point-like types, single types and ranges a-b.
std::set<int> types(const std::string& liste)
{
    // An empty list gives no word at all and so an empty set, which is how the row of mask 8 says
    // that nothing is accepted.
    std::set<int> s;
    std::stringstream in(liste);
    std::string mot;
    while (std::getline(in, mot, ',')) {
        if (mot == "P") {
            for (int t : {1, 8, 18, 30, 38})
                s.insert(t);
        } else if (mot == "all") {
            // Stops at 1013, so type 3001 is not part of "all".
            for (int t = 0; t <= 1013; t++)
                s.insert(t);
        } else if (!mot.empty()) {
            // Without a dash, find returns npos, and substr then takes the whole word: "9" gives 9
            // to 9, while "200-202" gives 200 to 202.
            const auto tiret = mot.find('-');
            const int a = std::stoi(mot.substr(0, tiret));
            const int b = tiret == std::string::npos ? a : std::stoi(mot.substr(tiret + 1));
            // A range whose end lies below its start adds nothing, as with "3001-3000" in the last
            // row.
            for (int t = a; t <= b; t++)
                s.insert(t);
        }
    }
    return s;
}

// Masks listed together must behave identically for each type tried, so a mask that starts to
// differ needs a row of its own.
struct Ligne {
    std::vector<int> masques;
    const char* acceptes;
};

// The rows of the pick-mask table, each with the masks that share it.
const Ligne lignes[] = {
    {{0}, "P,2-6,9,19,32,200-202,210,1011-1013"},
    {{1, 501, 1001}, "1,32"},
    {{2}, "P,2,1011-1012"},
    {{3}, "P,3,1013"},
    {{4}, "P,4"},
    {{5}, "P,5"},
    {{6, 23}, "P,6"},
    {{7, 10, 18, 24, 25, 44, 51, 54, 59, 79, 83, 96, 103, 149, 158, 199, 201, 205, 207, 300, 302, 500}, "P"},
    {{8, 508, 1008}, ""},
    {{9}, "P,9"},
    {{19}, "P,2-6,9,19,32,1011-1013"},
    {{20, 26, 102}, "P,2,5,1011-1012"},
    {{21, 27}, "P,3,6,1013"},
    {{22, 30, 52}, "P,2-3,1011-1013"},
    {{28}, "P,2-3,5-6,1011-1013"},
    {{29}, "P,2-3,32,1011-1013"},
    {{31}, "P,2-3,5-6,32,1011-1013"},
    {{32, 53}, "P,2-3,6,9,19,1011-1013"},
    {{33}, "P,19"},
    {{34}, "20-24"},
    {{35}, "26-28"},
    {{36}, "P,2-3,5-6,9,19,1011-1013"},
    {{37}, "P,2-3,6,1011-1013"},
    {{38}, "P,2-3,5,1011-1013"},
    {{39}, "P,6,9,19"},
    {{40}, "P,5-6"},
    {{41}, "P,40-41"},
    {{42}, "P,29"},
    {{43}, "P,4,40-41"},
    {{60, 63, 64, 70, 73, 80}, "P,63,100-103"},
    {{61, 62, 81}, "P,110-115,120-123"},
    {{65, 82}, "P,63,100-103,110-115,120-123"},
    {{66, 71}, "P,2-4,63,100-103,150-169,200-202,210,1011-1013"},
    {{67}, "P,2-4,6,9,19,63,100-103,200-202,210,1011-1013"},
    {{68}, "P,2-3,5,63,100-103,1011-1013"},
    {{72}, "P,2-3,5-6,63,100-103,1011-1013"},
    {{74}, "P,2-6,29,63,66,100-103,150-169,200-202,210,1011-1013"},
    {{75}, "P,2-6,63,66,100-103,150-169,200-202,210,1011-1013"},
    {{76}, "P,5-6,66"},
    {{77}, "P,2-3,6,63,66,100-103,110-115,120-123,1011-1013"},
    {{78}, "20-24,26,28"},
    {{97}, "110-115,120-123,150-169,200-202,210"},
    {{98}, "150-169"},
    {{99, 599, 1099}, "30"},
    {{100, 101}, "P,2-3,6,9,19,63,100-103,1011-1013"},
    {{150}, "P,200,202"},
    {{151}, "P,201,210"},
    {{152}, "P,2-6,9,19,32,63,100-103,150-169,200-202,210,1011-1013"},
    {{153}, "P,2,5,200-202,210,1011-1012"},
    {{154}, "P,2,200,202,1011-1012"},
    {{155}, "P,2-3,6,9,19,200,202,1011-1013"},
    {{156}, "P,2-3,200-202,210,1011-1013"},
    {{157}, "P,2-3,63,100-103,200-202,210,1011-1013"},
    {{200}, "P,50"},
    {{206}, "206-207"},
    {{301, 801, 1301}, "P,3001"},
    {{69, 569, 1069}, "all,3001-3000"},
};

TEST(PickMask, EveryTypeAgainstItsRow)
{
    for (const Ligne& l : lignes) {
        std::set<int> a = types(l.acceptes);
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix "all".
        const bool tous = std::string(l.acceptes).rfind("all", 0) == 0;
        for (int m : l.masques) {
            for (int t = 0; t <= 1013; t++) {
                // User types go to the programming interface's hook, which refuses by default.
                const int attendu = tous ? 1 : (t >= 600 && t <= 999) ? 0 : int(a.count(t));
                // An assertion that ends the test at the first mismatch, since one wrong mask
                // could otherwise print up to 1014 failures.
                ASSERT_EQ(traite_masque_type(m, t), attendu) << "mask " << m << " type " << t;
            }
            // Type 3001 lies outside the loop's range. The "all" masks refuse it although they
            // take each type from 0 to 1013; of the other rows, only the one with mask 301 lists
            // it.
            EXPECT_EQ(traite_masque_type(m, 3001), tous ? 0 : int(a.count(3001))) << "mask " << m;
        }
    }
}

TEST(PickMask, ReductionsAndUnlistedTypes)
{
    // Spells out the edges of the table. Masks 69, 569 and 1069 take the types 600 to 999 that
    // mask 5 refuses, and a negative or unlisted mask such as -3 or 9999 refuses even type 1. Type
    // 17 separates the broad mask 75, which refuses it, from 69.
    struct {
        int masque, type, attendu;
    } cas[] = {
        {69, 650, 1},  {569, 999, 1}, {1069, 600, 1}, {69, 3001, 0}, {1069, 3001, 0}, {5, 650, 0},
        {8, 1, 0},     {99, 30, 1},   {99, 1, 0},     {1, 1, 1},     {1, 32, 1},      {1, 2, 0},
        {301, 3001, 1}, {801, 3001, 1}, {1301, 3001, 1}, {0, 3001, 0}, {0, 7, 0},     {69, 7, 1},
        {75, 17, 0},   {69, 17, 1},   {0, 1011, 1},   {2, 1013, 0},  {-3, 1, 0},      {9999, 1, 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(traite_masque_type(c.masque, c.type), c.attendu) << c.masque << " " << c.type;
}

// Gives each test freshly allocated tables, an open element database and window 3 open, which is
// why both tests work on index 3.
class Filters : public ::testing::Test, protected batest::Base {
protected:
    void SetUp() override
    {
        // The allocations come before the database and the window. A failed assertion here skips
        // the test body, but TearDown still runs.
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        ouvre(64);
        batest::fenetre_ouverte(3);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the database is closed before the tables are released.
        ferme();
        desalloue_init();
        desalloue_allocC();
    }
};

TEST_F(Filters, LayerLevelPlaneAndTrajectory)
{
    const int w = 3;
    // The rows hold characters, so '0' is written and not the number 0. Layer 7 passes while nc[w]
    // is 7 and fails as soon as nc[w] moves to 2, with both rows unchanged.
    cv[w][7] = '0';
    fc[w][7] = '0';
    nc[w] = 7;
    EXPECT_EQ(couchefen_valid(w, 7), 1) << "the current layer, hidden or not";
    nc[w] = 2;
    EXPECT_EQ(couchefen_valid(w, 7), 0);
    EXPECT_EQ(couchesearch_valid(w, 7), 0);
    EXPECT_EQ(couchefen_valid(w, 8), 1);
    // Layer 8 passed just before and is now refused; only layer 2, equal to nc[w], gets through.
    // The flag is reset afterwards so that it does not affect the following checks.
    bc[w] = 1;
    EXPECT_EQ(couchefen_valid(w, 8), 0) << "current layer only";
    EXPECT_EQ(couchefen_valid(w, 2), 1);
    bc[w] = 0;
    qk[w][1] = '0';
    fn[w][1] = '0';
    nn[w] = 5;
    // One character covers 32 levels, at index (level - 1) / 32: level 33 gives 32 / 32 = 1 and
    // level 64 gives 63 / 32 = 1, both refused, while 32 falls on index 0 and 65 on index 2. Zero,
    // negative and very large levels pass.
    struct {
        int niveau, attendu;
    } niveaux[] = {{0, 1}, {-4, 1}, {32, 1}, {33, 0}, {64, 0}, {65, 1}, {5, 1}, {9000, 1}};
    for (const auto& n : niveaux) {
        EXPECT_EQ(niveaufen_valid(w, n.niveau), n.attendu) << n.niveau;
        EXPECT_EQ(niveausearch_valid(w, n.niveau), n.attendu) << n.niveau;
    }
    pv[w][4] = '0';
    EXPECT_EQ(projecfen_valid(w, 4), 0);
    // The same plane stays open to the search, which therefore does not depend on the character
    // just written.
    EXPECT_EQ(projecsearch_valid(w, 4), 1);
    // Planes past the 128 characters of the row pass, without reading beyond it.
    EXPECT_EQ(projecfen_valid(w, 128), 1);
    EXPECT_EQ(projecsearch_valid(w, 5000), 1);
    // Planes 5 and 500 were not closed by any character, yet both are refused once this flag is
    // set.
    bp[w] = 1;
    EXPECT_EQ(projecfen_valid(w, 5), 0);
    EXPECT_EQ(projecsearch_valid(w, 500), 0);
    bp[w] = 0;
    // Opens the whole row first, so that trajectory 9 is the only one closed. It is refused while
    // nt[w] is 1 and accepted when nt[w] is 9, the same exception as for the current layer.
    memset(tv[w], '1', LONG_MASQUE_STATE);
    tv[w][9] = '0';
    nt[w] = 1;
    EXPECT_EQ(trajetfen_valid(w, 9), 0);
    nt[w] = 9;
    EXPECT_EQ(trajetfen_valid(w, 9), 1);
    // A window that shows another database: every test refuses.
    bd[w] = 2;
    EXPECT_EQ(couchefen_valid(w, 8), 0);
    EXPECT_EQ(niveaufen_valid(w, 0), 0);
    EXPECT_EQ(projecsearch_valid(w, 1), 0);
    EXPECT_EQ(trajetsearch_valid(w, 9), 0);
    int proj = 0;
    // Assigning a plane is refused as well while the window shows the other database.
    EXPECT_EQ(affecte_proj_valid(0, w, 0, &proj), 0);
}

TEST_F(Filters, AltitudeBands)
{
    const int w = 3;
    const int haut = element(1, {4, 5, 12});
    // Lies 0.00005 above altitude 10, so it is accepted in a band from 10 to 10 only because the
    // comparison has a tolerance.
    const int juste = element(1, {4, 5, 10 + 0.00005});
    const int seg = element(2, {0, 0, 2, 10, 0, 8});
    // An element with a type but no coordinates has no altitude to compare; it is refused even in
    // case 0, which lets the point at 12 through a band at 10.
    const int vide = aj_bdd_elt();
    e_type(1, vide);
    // The segment runs from altitude 2 to 8. Case 1 asks for an overlap: 5 to 5 lies inside, 9 to
    // 9 and 0 to 1 outside. Case 2 looks at the lowest altitude, so a band at 1 fails and one at 2
    // passes. Case 3 looks at the highest, so 8 passes and 8.1 to 9 fails.
    struct {
        int elt, cas;
        double alb, alh;
        int attendu;
    } cas[] = {
        {haut, 2, 10, 10, 0},  {juste, 2, 10, 10, 1}, {haut, 0, 10, 10, 1}, {haut, 4, 10, 10, 1},
        {haut, 3, 10, 10, 1},  {haut, 3, 13, 13, 0},  {seg, 1, 5, 5, 1},    {seg, 1, 9, 9, 0},
        {seg, 1, 0, 1, 0},     {seg, 2, 1, 1, 0},     {seg, 2, 2, 2, 1},    {seg, 3, 8, 8, 1},
        {seg, 3, 8.1, 9, 0},   {vide, 0, 0, 0, 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(tri_2altitudesfen(0, w, c.elt, c.cas, c.alb, c.alh), c.attendu)
            << "element " << c.elt << " case " << c.cas << " band " << c.alb << " " << c.alh;
    // Here the case and the altitude come from the window's own settings instead of arguments; 2
    // and 10 must give the same answers as the first two rows above.
    ba[w] = 2;
    al[w] = 10;
    EXPECT_EQ(tri_altitudefen(0, w, haut), 0);
    EXPECT_EQ(tri_altitudefen(0, w, juste), 1);
}

}  // namespace
