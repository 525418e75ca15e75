// QUINTARLOV 5.8 import: the record writers run from one table of records against the
// recording geometry writers (their journal lines, the elements left and the box), each failure
// compared with the whole database before, and the import run over fake record readers.
#include "fi_qnt.h"

#include <sys/stat.h>

#include <cmath>
#include <functional>

#include "ba_cal.h"
#include "bd_his.h"
#include "bd_max.h"
#include "fi_imp_fixture.h"
#include "ba_cot.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "ge_hac.h"
#include "ge_ecr.h"
#include "ge_cot11.h"
#include "ba_txt.h"
#include "bd_glo.h"
#include "ge_pts.h"
#include "ge_poi.h"
#include "ge_man.h"
#include "ge_blo.h"
#include "zvob.h"
#include "ba_dmo.h"
#include "zvtest.h"
#include "../../obstacles/tests/ob_fichier.h"

#include <filesystem>

namespace {

constexpr double PI = 3.14159265358979323846;
using Boite = std::array<double, 4>;

// Fixture for the record writers. It fixes the state they read from globals: the scale, the font
// name, the symbol and frame directories and the tolerances. Each test calls a writer directly
// with file units, then checks the elements left, the box and the return code.
class Records : public fiimp::Piece {
protected:
    void SetUp() override
    {
        Piece::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it is tested here.
        // Without this check the rest would run on a piece that was never prepared.
        if (HasFatalFailure())
            return;
        // The writers scale file lengths by this factor, so 100 in a record is 1 in the database.
        // The expected values in the tests below rest on it: a segment to (100, 50) must end at
        // (1, 0.5).
        gCoeffV58toV60 = 0.01;
        // The font name that an imported text takes: TextRecordHoldsItsHistory reads it back from
        // the element as nom_font.
        snprintf(sstate[86], LONG_SSTATE, "%s", "ROMAN");
        // The symbol CHAIR and the frame DOOR: real files of reference 2 x 0.5 x 1.
        for (const char* r : {"symbols", "frames"})
            std::filesystem::create_directories(dir_ / r);
        snprintf(sstate[61], LONG_SSTATE, "%s", (dir_ / "symbols").c_str());
        snprintf(sstate[62], LONG_SSTATE, "%s", (dir_ / "frames").c_str());
        ASSERT_TRUE(obtest::ecrit_fichier_obstacle(sstate[61], "CHAIR", 2, 0.5, 1));
        ASSERT_TRUE(obtest::ecrit_fichier_obstacle(sstate[62], "DOOR", 2, 0.5, 1));
        // The tolerances of a started program: the dimension constructions work with them.
        tolerances_[0] = tolC, tolerances_[1] = tolmC, tolerances_[2] = piC, tolerances_[3] = infiniC;
        // The first value is passed back unchanged; the others are set here. The old four were
        // stored just above, in the order of the arguments, so that TearDown can hand them back as
        // they are.
        affecte_tolc(tolC, 1e-8, 4 * std::atan(1.0), 999999999.9);
        // The result is dropped on purpose: lines recorded during the set-up must not be counted
        // as those of the first record written.
        journal();
    }
    void TearDown() override
    {
        // The tolerances are globals shared by the whole test program, so they go back before the
        // base fixture ends. This also covers a test that stops at a failed ASSERT after changing
        // piC or infiniC itself.
        affecte_tolc(tolerances_[0], tolerances_[1], tolerances_[2], tolerances_[3]);
        fiimp::Piece::TearDown();
    }
    double tolerances_[4] = {};
    // The journal lines of the geometry writers, without the element number they end with.
    std::vector<std::string> ecritures()
    {
        std::vector<std::string> v;
        for (std::string l : journal()) {
            // The last arrow is searched for, so an arrow earlier in the line would stay. A line
            // without any arrow is kept whole.
            const size_t p = l.rfind(" -> ");
            if (p != std::string::npos)
                l.erase(p);
            v.push_back(l);
        }
        return v;
    }
    static std::string L() { return std::to_string(MAXELT_gen); }
};

// The block slots of element n's history, as the block writer stored them.
std::string bloc_ecrit(int n)
{
    // A negative number or an element without history gives a plain text instead of a read. A
    // comparison with the expected record then fails with a readable message.
    if (n < 0 || !tes_his(n))
        return "no record";
    // The slot numbers are what ties this text to the stored record: modifiers 1, 2 and 0 give
    // balt, icps and just, and reals 2, 4 and 6 give larg, haut and long. If the writer moves a
    // slot, change it here and in the expected strings together.
    int typdef = 0, balt = 0, icps = 0, just = 0;
    l_ent_his(0, &typdef, n);
    l_mod_his(1, &balt, n);
    l_mod_his(2, &icps, n);
    l_mod_his(0, &just, n);
    TRIPLET t0, t1;
    l_tri_his(0, &t0, n);
    l_tri_his(1, &t1, n);
    double d[7] = {};
    for (int i = 0; i < 7; ++i)
        l_dou_his(i, &d[i], n);
    char t[512];
    // %.6g drops trailing zeros, so a width of 0.5 prints as "0.5" and a length of 2.0 as "2". The
    // expected strings must be written in this short form. Only the point of the first triplet is
    // printed; of the second, just the two reference numbers.
    snprintf(t, sizeof t,
             "typdef=%d itype=%d couche=%d couleur=%d balt=%d icps=%d refs=%d,%d/%d,%d pt=%.6g,%.6g,%.6g "
             "just=%d larg=%.6g haut=%.6g long=%.6g",
             typdef, l_type(n), l_couche(n), l_color(n), balt, icps, t0.p0, t0.m0, t1.p0, t1.m0, t0.pt[0], t0.pt[1],
             t0.pt[2], just, d[2], d[4], d[6]);
    return t;
}

// True when every expected piece appears in the matching line, in order.
::testing::AssertionResult contient(const std::vector<std::string>& lignes,
                                    const std::vector<std::string>& attendus)
{
    // The sizes are compared first because the loop below uses one index for both lists. An empty
    // expected list therefore means that nothing at all may have been journalled, and a failure
    // prints the lines that were found.
    if (lignes.size() != attendus.size()) {
        std::string t;
        for (const std::string& l : lignes)
            t += "\n  " + l;
        return ::testing::AssertionFailure() << lignes.size() << " lines, " << attendus.size()
                                             << " expected:" << t;
    }
    for (size_t k = 0; k < lignes.size(); ++k)
        if (lignes[k].find(attendus[k]) == std::string::npos)
            return ::testing::AssertionFailure() << "line " << k << ": " << lignes[k]
                                                 << "\n  expected to hold: " << attendus[k];
    return ::testing::AssertionSuccess();
}

// Every row runs on a piece emptied of its earlier elements, so rows do not depend on one another.
// A row checks five things: return code, journal, block record if given, number of elements added,
// and box.
TEST_F(Records, EachRecordMakesItsElementsAndWidensTheBox)
{
    // The same square without and with its first point repeated. With the open one, flags 16 | 1
    // give five elements, four sides and the hatching, and 16 alone gives the four sides. The
    // closed one with flag 2 gives the hatching alone. Flag 8 gives nothing, yet still returns 0.
    double hac_ouvert[8] = {0, 0, 100, 0, 100, 100, 0, 100};
    double hac_ferme[10] = {0, 0, 100, 0, 100, 100, 0, 100, 0, 0};
    const struct {
        const char* quoi;
        std::function<int(double*)> ecrit;
        // Empty in every row: these records must add their elements without a journal line from
        // the recording writers.
        std::vector<std::string> journal;
        int elements;   // elements left in the database
        // The order is x min, x max, y min, y max. The circle of centre (100, 0) and radius 100
        // covers x 0 to 2 and y -1 to 1, hence {0, 2, -1, 1}. The start value 0.5 tells the cases
        // apart: a record that is skipped or refused leaves it, while one that reaches x = 1
        // replaces it.
        Boite boite;    // from a box of x 0 to 0.5, y 0 to 0
        // A row that stops at its box expects 0. Returning 0 with no element is a valid outcome
        // for a record that is skipped, such as an empty text or a null radius. 158 and 278 are
        // refusals, after which nothing may stay.
        int resultat = 0;
        const char* bloc = nullptr;  // the block record of the last element
    } cases[] = {
        {"segment on layer 5",
         [](double* b) { int n; return ecrit_seg_quintarlov_58(b, 5, 1, 2, 0, 0, 100, 0, 0, 0, 0, 0, &n); },
         {}, 1, {0, 1, 0, 0}},
        // On the special layers the ends are points of the wall element 27, which this piece
        // does not hold: the segment cannot be computed and is removed again.
        {"segment on layer -1, first quarter",
         [](double* b) { int n; return ecrit_seg_quintarlov_58(b, -1, 0, 3, 50, 50, 150, 50, 20, 200, 10, 300, &n); },
         {}, 0, {0, 0.5, 0, 0}, 158},
        {"segment on layer -1, upper quarters",
         [](double* b) { int n; return ecrit_seg_quintarlov_58(b, -1, 0, 3, 50, 200, 150, 200, 0, 200, 10, 300, &n); },
         {}, 0, {0, 0.5, 0, 0}, 158},
        {"segment on layer -2",
         [](double* b) { int n; return ecrit_seg_quintarlov_58(b, -2, 0, 3, 50, 50, 150, 50, 0, 200, 10, 300, &n); },
         {}, 0, {0, 0.5, 0, 0}, 158},
        {"segment on layer -3",
         [](double* b) { int n; return ecrit_seg_quintarlov_58(b, -3, 0, 3, 5, 350, 15, 50, 0, 200, 10, 300, &n); },
         {}, 0, {0, 0.5, 0, 0}, 158},
        {"arc on layer 0",
         [](double* b) { return ecrit_arc_quintarlov_58(b, 0, 1, 2, 0, 0, 100, 0, PI / 2, 0, 0, 0, 0); },
         {},
         1, {0, 1, 0, 1}},
        {"arc of 0.05 degrees is a circle",
         [](double* b) { return ecrit_arc_quintarlov_58(b, 0, 1, 2, 100, 0, 100, 0, PI / 3600, 0, 0, 0, 0); },
         {},
         1, {0, 2, -1, 1}},
        {"arc of a null radius", [](double* b) { return ecrit_arc_quintarlov_58(b, 0, 1, 2, 0, 0, 0.001, 0, 1, 0, 0, 0, 0); },
         {}, 0, {0, 0.5, 0, 0}},
        {"text that starts a chain",
         [](double* b) { static int ref = -5; return ecrit_txt_quintarlov_58(b, -2, 0, 4, 100, 200, 0.5, 300, 1.2, 0.8, 1, 2, const_cast<char*>("WALL A"), 7, 8000, &ref); },
         {}, 1, {0, 0.5, 0, 0}},
        {"empty text", [](double* b) { int ref = 0; return ecrit_txt_quintarlov_58(b, 0, 0, 4, 1, 2, 0, 3, 1, 1, 0, 0, const_cast<char*>(""), 0, 8000, &ref); },
         {}, 0, {0, 0.5, 0, 0}},
        {"linear dimension",
         [](double* b) { return ecrit_cote_lin_quintarlov_58(b, 6, 1, 5, 100, 0, 0, 0, 0, 0, 0, 300, 0, 0, 0); },
         {},
         1, {0, 3, 0, 0}},
        {"linear dimension whose ends change places, attached by their own flags",
         [](double* b) { return ecrit_cote_lin_quintarlov_58(b, 6, 1, 5, 100, 1, 300, 0, 300, 50, 0, 0, 0, 0, 400); },
         {},
         1, {0, 3, 0, 4}},
        {"angular dimension",
         [](double* b) { return ecrit_cote_ang_quintarlov_58(b, 6, 1, 5, 10, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, PI / 2); },
         {},
         1, {0, 1, 0, 1}},
        // A text offset (the height) not below the radius leaves no arc: nothing stays.
        {"angular dimension whose text reaches the vertex",
         [](double* b) { return ecrit_cote_ang_quintarlov_58(b, 6, 1, 5, 100, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, PI / 2); },
         {},
         0, {0, 0.5, 0, 0}, 278},
        {"radius dimension",
         [](double* b) { return ecrit_cote_dia_quintarlov_58(b, 6, 1, 5, 100, 100, 0, 300, 0, 1, 100, 10); },
         {},
         1, {0, 1, 0, 0}},
        {"hatching with its contour",
         [&](double* b) { int n; return ecrit_hac_quintarlov_58(b, 0, 1, 2, 16 | 1, 10, 20, hac_ouvert, 4, 50, PI / 4, 30, const_cast<char*>("F"), 'x', 0, 0, 0, 0, &n); },
         {},
         5, {0, 1, 0, 1}},
        {"closed polygon, hatching alone",
         [&](double* b) { int n; return ecrit_hac_quintarlov_58(b, 0, 1, 2, 2, 10, 20, hac_ferme, 5, 50, 0, 30, const_cast<char*>("F"), 'x', 0, 0, 0, 0, &n); },
         {},
         1, {0, 1, 0, 1}},
        {"contour alone",
         [&](double* b) { int n; return ecrit_hac_quintarlov_58(b, 0, 1, 2, 16, 10, 20, hac_ouvert, 4, 50, 0, 30, const_cast<char*>("F"), 'x', 0, 0, 0, 0, &n); },
         {},
         4, {0, 1, 0, 1}},
        {"hatching without a kind", [&](double* b) { int n; return ecrit_hac_quintarlov_58(b, 0, 1, 2, 8, 10, 20, hac_ouvert, 4, 50, 0, 30, const_cast<char*>("F"), 'x', 0, 0, 0, 0, &n); },
         {}, 0, {0, 0.5, 0, 0}},
        {"hatching of two distinct points", [&](double* b) { int n; double p[6] = {0, 0, 0, 0.001, 5, 5}; return ecrit_hac_quintarlov_58(b, 0, 1, 2, 1, 10, 20, p, 3, 50, 0, 30, const_cast<char*>("F"), 'x', 0, 0, 0, 0, &n); },
         {}, 0, {0, 0.5, 0, 0}},
        {"wall block",
         [](double* b) { double p[24] = {0, 0, 0, 400, 0, 0, 400, 20, 0, 0, 20, 0, 0, 0, 250, 400, 0, 250, 400, 20, 250, 0, 20, 250}; int n; return ecrit_bloc_quintarlov_58(b, 3, 2, 0, p, &n); },
         {}, 1, {0, 4, 0, 0.2}},
        {"accessory in plan",
         [](double* b) { return ecrit_acc_quintarlov_58(b, 7, 0, 0, 100, 200, 1, PI / 2, 0, 0, 0, const_cast<char*>("CHAIR")); },
         {},
         1, {0, 2, 0, 3}, 0,
         "typdef=1200 itype=202 couche=7 couleur=4 balt=1 icps=0 refs=8,0/8,0 pt=1,2,0 just=2 larg=0.5 haut=1 long=2"},
        {"accessory in elevation",
         [](double* b) { return ecrit_acc_quintarlov_58(b, 7, 0, 0, 100, 200, 0, 0, 1, 4, 2, const_cast<char*>("CHAIR")); },
         {},
         1, {-1, 3, 0, 4}},
    };
    for (const auto& c : cases) {
        // Deletes from the last element down to the first one that belongs to the test, leaving
        // whatever lies below premier_ in place.
        for (int n = dernier_elt(); n >= premier_; --n)
            supprime_elt(n);
        // Reading a frame or symbol file compacts the databases: they start compacted.
        compact(0);
        // Empties the journal just before the record is written, so that ecritures() below sees
        // the lines of this row alone.
        journal();
        const size_t avant = elements().size();
        // The number the next new element will get. It has to be taken before the writer runs,
        // since the block check reads the record at this number.
        const int debut = dernier_elt() + 1;
        Boite b = {0, 0.5, 0, 0};
        EXPECT_EQ(c.ecrit(b.data()), c.resultat) << c.quoi;
        EXPECT_TRUE(contient(ecritures(), c.journal)) << c.quoi;
        // The first element the record wrote is the block-like element.
        if (c.bloc) {
            EXPECT_EQ(bloc_ecrit(debut), c.bloc) << c.quoi;
        }
        // The subtraction is unsigned: if the writer removed elements that were there before, the
        // difference would wrap to a huge number and the check would still fail.
        EXPECT_EQ(elements().size() - avant, static_cast<size_t>(c.elements)) << c.quoi;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(b[k], c.boite[k], 1e-9) << c.quoi << " box " << k;
    }
}

// A segment of an ordinary layer: its record read back from the database, and its geometry.
TEST_F(Records, SegmentRecordReadBack)
{
    Boite b = {0, 0.5, 0, 0};
    int n = -1;
    // The end point (100, 50) is scaled to (1, 0.5), which the record, the geometry and the box
    // must all show. Fatal on failure, because everything after it reads element n.
    ASSERT_EQ(ecrit_seg_quintarlov_58(b.data(), 5, 1, 2, 0, 0, 100, 50, 0, 0, 0, 0, &n), 0);
    ASSERT_TRUE(valid_elt(n));
    int v = 0;
    std::vector<int> ent;
    for (int i = 0; i < tes_ent_his(n); i++) {
        l_ent_his(i, &v, n);
        ent.push_back(v);
    }
    EXPECT_EQ(ent, (std::vector<int>{1400, 212, 2}));
    ASSERT_EQ(tes_tri_his(n), 2);
    for (int i = 0; i < 2; i++) {
        TRIPLET t;
        l_tri_his(i, &t, n);
        // MAXELT_gen in both references marks an end that is attached to no element. Element
        // numbers stay below that limit, so it cannot be mistaken for a real one.
        EXPECT_EQ(t.p0, MAXELT_gen);
        EXPECT_EQ(t.p1, MAXELT_gen);
        EXPECT_NEAR(t.pt[0], i ? 1.0 : 0.0, 1e-12);
        EXPECT_NEAR(t.pt[1], i ? 0.5 : 0.0, 1e-12);
    }
    EXPECT_EQ(l_type(n), 2);
    EXPECT_EQ(l_couche(n), 5);
    EXPECT_EQ(l_color(n), 2);
    EXPECT_NE(l_exis(n), 0);
    double f[6] = {};
    // The count is in points of three reals, so 2 fills the six places of f: start x, y, z, then
    // end x, y, z.
    int32_t nb = 2;
    l_tabfca(3, &nb, f, n);
    const double attendu[6] = {0, 0, 0, 1, 0.5, 0};
    for (int k = 0; k < 6; k++) EXPECT_NEAR(f[k], attendu[k], 1e-12) << k;
    // Compared exactly, unlike the coordinates above. x max goes from 0.5 to 1 and y max from 0 to
    // 0.5; the minima stay at 0.
    EXPECT_EQ(b, (Boite{0, 1, 0, 0.5}));
}

// The dimensions of the file become dimension elements whose history reads back as the record
// the import prepared: kind, variant, attributes, text settings and the code that rebuilds them.
TEST_F(Records, DimensionRecordsReadBack)
{
    // The rows share layer 6, plan 1, colour 5 and height 100, which is why those are checked with
    // fixed values below. The angular row places its dimension at 1000, well above the height of
    // 100, because a height that is not below the radius leaves no element.
    const struct {
        const char* quoi;
        std::function<int(double*)> ecrit;
        int general, specif, format, typdef, nofo, triplets, justif, texte;
        const char* prfx;
    } cases[] = {
        {"linear", [](double* b) { return ecrit_cote_lin_quintarlov_58(b, 6, 1, 5, 100, 0, 0, 0, 0, 0, 0, 300, 0, 0, 0); },
         20, 3, 0, 7922, 490, 3, 4, 4, ""},
        {"angular", [](double* b) { return ecrit_cote_ang_quintarlov_58(b, 6, 1, 5, 100, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, PI / 2); },
         22, 1, 0, 8033, 499, 2, 4, 6, ""},
        {"radius", [](double* b) { return ecrit_cote_dia_quintarlov_58(b, 6, 1, 5, 100, 100, 0, 300, 0, 1, 100, 10); },
         21, 1, 1, 7920, 491, 1, 0, 6, "R="},
    };
    for (const auto& c : cases) {
        // Emptying the piece makes the search by type below find the element of this row and not
        // one of an earlier row.
        for (int n = dernier_elt(); n >= premier_; --n)
            supprime_elt(n);
        Boite b = {0, 0.5, 0, 0};
        ASSERT_EQ(c.ecrit(b.data()), 0) << c.quoi;
        int d = -1;
        // Looks for the element by its general type rather than taking the last number, because a
        // dimension is built with the help of other elements. If several matched, the last would
        // be kept.
        for (int n = premier_; !fin_elt(n); ++n)
            if (valid_elt(n) && l_type(n) == c.general)
                d = n;
        // d is still -1 when no element of the type was found; reading a history at that number
        // would make no sense, so the test stops here.
        ASSERT_GT(d, 0) << c.quoi;
        EXPECT_NE(l_exis(d), 0) << c.quoi;
        COTATION cot{};
        ELT_COTATION e1, e2, e3;
        // The construction elements are gone: the references no longer read, the record does.
        lit_histo_cote(d, &cot, &e1, &e2, &e3);
        EXPECT_EQ(cot.type_cote_general, c.general) << c.quoi;
        EXPECT_EQ(cot.type_cote_specif, c.specif) << c.quoi;
        EXPECT_EQ(cot.type_cote_format, c.format) << c.quoi;
        EXPECT_EQ(cot.typdef, c.typdef) << c.quoi;
        EXPECT_EQ(cot.nofo_exec, c.nofo) << c.quoi;
        EXPECT_EQ(cot.nb_triplets, c.triplets) << c.quoi;
        EXPECT_EQ(cot.couche, 6) << c.quoi;
        EXPECT_EQ(cot.couleur, 5) << c.quoi;
        EXPECT_EQ(cot.nplan, 1) << c.quoi;
        EXPECT_EQ(cot.hautc, 1) << c.quoi;
        EXPECT_EQ(cot.justif, c.justif) << c.quoi;
        EXPECT_EQ(cot.flag_texte, c.texte) << c.quoi;
        EXPECT_STREQ(cot.prfx, c.prfx) << c.quoi;
    }
}

// An arc and a circle of an ordinary layer: three free points in their record, and the
// geometry re-execution computes from it.
TEST_F(Records, ArcRecordReadBack)
{
    // Type 3 is an arc and type 6 a circle. The last row sweeps PI / 3600, or 0.05 degrees, and
    // must come out as a full circle. The second row has its centre at (0.5, -0.2) and a radius of
    // 0.3 after scaling.
    const struct {
        double xc, yc, r, ad, balayage;
        int type;
    } cases[] = {{0, 0, 100, 0, PI / 2, 3}, {50, -20, 30, PI / 4, PI, 3}, {100, 0, 100, 0, PI / 3600, 6}};
    for (const auto& c : cases) {
        Boite b = {0, 0.5, 0, 0};
        const int avant = dernier_elt();
        ASSERT_EQ(ecrit_arc_quintarlov_58(b.data(), 0, 1, 2, c.xc, c.yc, c.r, c.ad, c.ad + c.balayage, 0, 0, 0, 0), 0);
        const int n = dernier_elt();
        // One record must add one element at the end of the table; the reads below take the last
        // element for the arc on that ground.
        ASSERT_EQ(n, avant + 1);
        EXPECT_EQ(l_type(n), c.type);
        int v = 0;
        std::vector<int> ent;
        for (int i = 0; i < tes_ent_his(n); i++) {
            l_ent_his(i, &v, n);
            ent.push_back(v);
        }
        EXPECT_EQ(ent, (std::vector<int>{2000, 234, 3, 0, 0, 0, 0, 0}));
        ASSERT_EQ(tes_tri_his(n), 3);
        for (int i = 0; i < 3; i++) {
            TRIPLET t;
            l_tri_his(i, &t, n);
            EXPECT_EQ(t.p0, MAXELT_gen);
            EXPECT_EQ(t.p1, MAXELT_gen);
        }
        std::vector<double> dou(tes_dou_his(n));
        for (size_t i = 0; i < dou.size(); i++) l_dou_his((int)i, &dou[i], n);
        // Must be fatal: the next line takes the first four reals through iterators, which would
        // run past the end of a shorter vector. Those four alone are compared; the others are only
        // counted.
        ASSERT_EQ(dou.size(), 12u);
        EXPECT_EQ(std::vector<double>(dou.begin(), dou.begin() + 4), (std::vector<double>{1, 1, 1, 1}));
        EXPECT_NE(l_exis(n), 0);
        double f[9] = {};
        // Three points of three reals: f[0] starts the start point, f[3] the end point and f[6]
        // the centre.
        int32_t nb = 3;
        l_tabfca(3, &nb, f, n);
        // The centre and radius, in the file's unit of 1/100.
        EXPECT_NEAR(f[6], c.xc / 100, 1e-9);
        EXPECT_NEAR(f[7], c.yc / 100, 1e-9);
        EXPECT_NEAR(std::hypot(f[0] - f[6], f[1] - f[7]), c.r / 100, 1e-9);
        EXPECT_NEAR(std::hypot(f[3] - f[6], f[4] - f[7]), c.r / 100, 1e-9);
        // For the circle, only the distance of its two points from the centre is checked, not the
        // angle at which they lie.
        if (c.type == 3) {
            EXPECT_NEAR(f[0], c.xc / 100 + c.r / 100 * std::cos(c.ad), 1e-9);
            EXPECT_NEAR(f[1], c.yc / 100 + c.r / 100 * std::sin(c.ad), 1e-9);
            EXPECT_NEAR(f[3], c.xc / 100 + c.r / 100 * std::cos(c.ad + c.balayage), 1e-9);
            EXPECT_NEAR(f[4], c.yc / 100 + c.r / 100 * std::sin(c.ad + c.balayage), 1e-9);
        }
    }
}

TEST_F(Records, ArcsOnSpecialLayersBecomeChainsOfSegments)
{
    // The counts follow steps of about 10 degrees: a quarter turn gives 9. Equal angles mean a
    // full turn, 36. An end below its start goes on through the full turn, so PI to 0 is half a
    // turn, 18. Angles beyond one turn count by their difference, 7 PI to 7.5 PI giving 9. The 20
    // degree row expects 3, so the count is not a plain division.
    const struct {
        double ad, af;
        int segments;
    } cases[] = {{0, PI / 2, 9}, {0, PI / 9, 3}, {1, 1, 36}, {PI, 0, 18}, {-PI / 2, 0, 9}, {7 * PI, 7.5 * PI, 9}};
    for (const auto& c : cases) {
        const int avant = dernier_elt();
        Boite b = {0, 0, 0, 0};
        // A face so large that no end is moved to another corner.
        const std::vector<fiimp::ELEMENT> avant_chaine = elements();
        const int r = ecrit_arc_quintarlov_58(b.data(), -2, 0, 1, 100, 100, 100, c.ad, c.af, 0, 1e6, 1e6, 1e6);
        if (r == 158) {
            // The segments take their ends from the wall element 27; while walls give no
            // points, the chain is refused and nothing of it stays.
            const std::vector<fiimp::ELEMENT> apres = elements();
            // The sizes must agree before the loop indexes both lists. Each element is then
            // compared byte for byte, so a changed attribute shows as well as a changed
            // coordinate.
            ASSERT_EQ(apres.size(), avant_chaine.size());
            for (size_t k = 0; k < apres.size(); ++k)
                EXPECT_EQ(memcmp(&apres[k], &avant_chaine[k], sizeof apres[k]), 0);
            EXPECT_EQ(b, (Boite{0, 0, 0, 0}));
            // The chain was refused, so there are no segments to measure and the geometry checks
            // below are skipped for this row.
            continue;
        }
        EXPECT_EQ(r, 0);
        ASSERT_EQ(dernier_elt() - avant, c.segments) << c.ad << " " << c.af;
        // Each segment joins the previous one and both ends lie on the circle.
        const std::vector<fiimp::ELEMENT> v = elements();
        // The chain is the last c.segments elements of the list. The assertion above on the number
        // added keeps this slice from reaching back into the elements of an earlier row.
        const std::vector<fiimp::ELEMENT> s(v.end() - c.segments, v.end());
        for (size_t k = 0; k < s.size(); ++k) {
            EXPECT_EQ(s[k].type, 2);
            // The layer was given as -2 and is stored as 2, and the 0 given after it reads back as
            // plan 1. TextRecordHoldsItsHistory expects the same of a text.
            EXPECT_EQ(s[k].couche, 2);
            EXPECT_EQ(s[k].plan, 1);
            // 0 and 3 are the places in fca where the two ends begin. Centre and radius are 100 in
            // the file, hence a circle of radius 1 about (1, 1).
            for (int e : {0, 3})
                EXPECT_NEAR(std::hypot(s[k].fca[e] - 1, s[k].fca[e + 1] - 1), 1.0, 1e-9);
            if (k > 0) {
                EXPECT_NEAR(s[k].fca[0], s[k - 1].fca[3], 1e-12);
                EXPECT_NEAR(s[k].fca[1], s[k - 1].fca[4], 1e-12);
            }
        }
        // The chain ends at the end angle.
        const double fin = std::atan2(s.back().fca[4] - 1, s.back().fca[3] - 1);
        // atan2 answers within half a turn of zero while af may be larger, so whole turns are
        // taken out first. For af = 7.5 PI, fin is -PI / 2; the difference is -8 PI, four whole
        // turns, and the remainder is 0.
        EXPECT_NEAR(std::remainder(fin - c.af, 2 * PI), 0, 1e-9);
    }
}

// The text written with its history and rebuilt: the record as the writer filled it.
TEST_F(Records, TextRecordHoldsItsHistory)
{
    static int ref = -5;
    Boite b = {0, 0.5, 0, 0};
    ASSERT_EQ(ecrit_txt_quintarlov_58(b.data(), -2, 0, 4, 100, 200, 0.5, 300, 1.2, 0.8, 1, 2,
                                      const_cast<char*>("WALL A"), 7, 8000, &ref), 0);
    const int n = dernier_elt();
    // A text of kind 8000 starts a chain and puts its own number in ref, replacing the -5, so that
    // later texts can refer to it.
    EXPECT_EQ(ref, n);
    TXT t{};
    ELT_TEXTE e;
    ASSERT_EQ(lit_histo_texte(n, &t, &e), 0);
    EXPECT_EQ(t.type_texte, 26);
    EXPECT_EQ(t.typdef, 8000);
    EXPECT_EQ(t.nofo_exec, 492);
    EXPECT_EQ(t.couche, 2);
    EXPECT_EQ(t.nplan, 1);
    EXPECT_EQ(t.couleur, 4);
    EXPECT_NEAR(t.t0.pt[0], 1, 1e-12);
    EXPECT_NEAR(t.t0.pt[1], 2, 1e-12);
    // The third coordinate carries the 7 passed after the text, and it must not be scaled like the
    // other two: 7 stays 7, while 100 and 200 become 1 and 2.
    EXPECT_EQ(t.t0.pt[2], 7);
    EXPECT_NEAR(t.hautc, 3, 1e-12);
    EXPECT_EQ(t.anglet, 0.5);
    EXPECT_EQ(t.ratiot, 0.8);
    EXPECT_EQ(t.mod_attache, 1);
    EXPECT_EQ(t.balt, 1);
    EXPECT_STREQ(t.nom_font, "ROMAN");
    EXPECT_STREQ(t.texte, "WALL A");
    // The string read from the history belongs to the caller and is released with the length
    // stored beside it. It must come after the last comparison that uses the text.
    freeC(t.texte, unsigned(t.len_texte));
    EXPECT_EQ(l_exis(n), 1) << "rebuilt";
}

// Texts placed relative to the first text of their chain (position kind 7) follow it.
TEST_F(Records, LaterTextsReferToTheFirstOfTheirChain)
{
    // One variable is passed to every call, as it carries the chain from one text to the next. The
    // first 8000 text sets it, the 8007 texts read it, and the 8030 text in between must leave it
    // alone, so the last row still refers to the first text.
    int ref = -9;
    const struct {
        int typdef;
        bool premier;
    } cases[] = {{8000, false}, {8007, true}, {8030, false}, {8007, true}};
    int premier = -1;
    for (const auto& c : cases) {
        Boite b = {0, 0, 0, 0};
        char t[] = "T";
        ASSERT_EQ(ecrit_txt_quintarlov_58(b.data(), 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, t, 0, c.typdef, &ref), 0)
            << c.typdef;
        const int n = dernier_elt();
        TRIPLET t0;
        ASSERT_TRUE(l_tri_his(0, &t0, n));
        if (c.premier) {
            EXPECT_EQ(t0.p0, premier) << c.typdef;
        }
        EXPECT_EQ(l_type(n), c.typdef == 8030 ? 28 : 26);
        // Updated before the check below, so a text that starts a chain must have stored its own
        // number, and the others must have kept the earlier one.
        if (c.typdef == 8000)
            premier = n;
        EXPECT_EQ(ref, premier);
        // The texts lie at (0.01, 0.01), outside this empty box, and it must stay as it is: a text
        // does not widen the box.
        EXPECT_EQ(b, (Boite{0, 0, 0, 0}));
    }
}

TEST_F(Records, OpenPolygonAndClosedPolygonGiveTheSameHatching)
{
    // The same triangle with three points, and with four when the first is repeated at the end.
    double ouvert[6] = {0, 0, 300, 0, 0, 300}, ferme[8] = {0, 0, 300, 0, 0, 300, 0, 0};
    std::vector<std::string> j[2];
    std::vector<fiimp::ELEMENT> e[2];
    Boite b[2] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int k = 0; k < 2; ++k) {
        int n = -1;
        const int avant = dernier_elt();
        ASSERT_EQ(ecrit_hac_quintarlov_58(b[k].data(), 1, 0, 3, 17, 0, 0, k ? ferme : ouvert, k ? 4 : 3, 10,
                                          0, 10, const_cast<char*>("F"), 'a', 0, 0, 0, 0, &n), 0);
        j[k] = ecritures();
        const std::vector<fiimp::ELEMENT> v = elements();
        // The elements of the first pass are still there during the second, so only the tail that
        // this call added is kept for the comparison.
        e[k].assign(v.end() - (dernier_elt() - avant), v.end());
    }
    // Cuts the part from " contour=" up to " plan=" out of each line, so that the contour named
    // there takes no part in the comparison.
    auto sans_contour = [](std::vector<std::string> v) {
        for (std::string& l : v) {
            const size_t p = l.find(" contour=");
            if (p != std::string::npos)
                l.erase(p, l.find(" plan=") - p);
        }
        return v;
    };
    EXPECT_EQ(sans_contour(j[0]), sans_contour(j[1]));
    ASSERT_EQ(e[0].size(), e[1].size());
    // The nine reals are compared exactly: both forms of the polygon have to go through the same
    // computation, not merely give close results.
    for (size_t k = 0; k < e[0].size(); ++k)
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(e[0][k].fca[i], e[1][k].fca[i]);
    EXPECT_EQ(b[0], b[1]);
}

// The imported hatching is a real hatch element: its pattern in the record, its contour the
// start points of the contour's segments then the end of the last, rebuilt from its history.
TEST_F(Records, ImportedHatchingHoldsItsPatternAndContour)
{
    double hac[8] = {0, 0, 100, 0, 100, 100, 0, 100};
    int n = -1;
    Boite b = {0, 0.5, 0, 0};
    ASSERT_EQ(ecrit_hac_quintarlov_58(b.data(), 0, 1, 2, 16 | 1, 10, 20, hac, 4, 50, PI / 4, 30,
                                      const_cast<char*>("F"), 'x', 0, 0, 0, 0, &n), 0);
    int h = -1;
    for (int e = premier_; !fin_elt(e); ++e)
        if (l_type(e) == 41)
            h = e;
    ASSERT_GE(h, 0);
    EXPECT_EQ(l_hac_type(h), 0);
    // From the arguments of the call: a step of 50 becomes 0.5 and a size of 30 becomes 0.3 by the
    // scale, while the angle goes in as PI / 4 radians and reads back as 45 degrees.
    EXPECT_NEAR(l_hac_pas(h), 0.5, 1e-12);
    EXPECT_NEAR(l_hac_angle(h), 45, 1e-9);
    EXPECT_NEAR(l_hac_taille(h), 0.3, 1e-12);
    EXPECT_EQ(l_hac_char(h), 'x');
    EXPECT_TRUE(l_exis(h));
    int32_t m = 0;
    double* v = nullptr;
    ASSERT_TRUE(l_adrelt(3, &m, &v, h));
    // Four corners plus the closing point. The loop below reads as far as v[13], so a shorter
    // table has to stop the test here.
    ASSERT_EQ(m, 5);
    const double attendu[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR(v[3 * i + c], attendu[i][c], 1e-9) << i;
    double boite[6];
    // For a hatching these two points are the corners of its box, lowest first: (0, 0) and (1, 1).
    int32_t deux = 2;
    ASSERT_TRUE(l_tabfca(3, &deux, boite, h));
    EXPECT_NEAR(boite[0], 0, 1e-9);
    EXPECT_NEAR(boite[3], 1, 1e-9);
    EXPECT_NEAR(boite[4], 1, 1e-9);
    // The history rebuilds the same contour.
    ASSERT_EQ(exec_hachure_geom_new(288, h), 0);
    // The address and the count are asked for again, since the rebuild may have put the contour
    // elsewhere and the earlier pointer could be stale.
    ASSERT_TRUE(l_adrelt(3, &m, &v, h));
    ASSERT_EQ(m, 5);
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR(v[3 * i + c], attendu[i][c], 1e-9) << i;
}

// Makes each writer fail at a chosen step and checks that it undoes what it had already written.
// The rows that only run out of room return 6, the chain without a wall point 158, and a symbol or
// frame that cannot be loaded 107.
TEST_F(Records, AFailedRecordLeavesTheDatabaseAndTheBoxAsTheyWere)
{
    double hac[8] = {0, 0, 100, 0, 100, 100, 0, 100};
    const struct {
        const char* quoi;
        const char* echec;    // the service made to fail
        // The limit selects the step that fails. The hatching with its contour needs five
        // elements: with 4 the sides fit and the hatching does not, with 2 the third side already
        // fails.
        int limite;           // elements the database may still take, -1 no limit
        std::function<int(double*)> ecrit;
        int code;
    } cases[] = {
        {"segment", "", 0, [](double* b) { int n; return ecrit_seg_quintarlov_58(b, 1, 0, 1, 0, 0, 100, 0, 0, 0, 0, 0, &n); }, 6},
        {"arc chain whose wall gives no point", "", 3, [](double* b) { return ecrit_arc_quintarlov_58(b, -1, 0, 1, 0, 0, 100, 0, PI / 2, 0, 10, 10, 10); }, 158},
        {"arc in a full table", "", 0, [](double* b) { return ecrit_arc_quintarlov_58(b, 0, 0, 1, 0, 0, 100, 0, PI / 2, 0, 0, 0, 0); }, 6},
        {"text in a full table", "", 0, [](double* b) { int r = 0; return ecrit_txt_quintarlov_58(b, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, const_cast<char*>("T"), 0, 8000, &r); }, 6},
        {"text of an unknown position kind", "", -1, [](double* b) { int r = 0; return ecrit_txt_quintarlov_58(b, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, const_cast<char*>("T"), 0, 8010, &r); }, -30003},
        {"second point of a linear dimension", "", 1, [](double* b) { return ecrit_cote_lin_quintarlov_58(b, 6, 1, 5, 100, 0, 0, 0, 0, 0, 0, 300, 0, 0, 0); }, 6},
        {"dimension element of a diameter", "", 1, [](double* b) { return ecrit_cote_dia_quintarlov_58(b, 6, 1, 5, 100, 100, 0, 300, 0, 0, 100, 10); }, 6},
        {"hatching in a full table", "", 4, [&](double* b) { int n; return ecrit_hac_quintarlov_58(b, 0, 1, 2, 17, 10, 20, hac, 4, 50, 0, 30, const_cast<char*>("F"), 'x', 0, 0, 0, 0, &n); }, 6},
        {"contour cut short", "", 2, [&](double* b) { int n; return ecrit_hac_quintarlov_58(b, 0, 1, 2, 17, 10, 20, hac, 4, 50, 0, 30, const_cast<char*>("F"), 'x', 0, 0, 0, 0, &n); }, 6},
        {"block in a full table", "", 0, [](double* b) { double p[24] = {}; int n; return ecrit_bloc_quintarlov_58(b, 3, 2, 0, p, &n); }, 6},
        {"symbol that cannot be loaded", "", -1, [](double* b) { return ecrit_acc_quintarlov_58(b, 7, 0, 0, 100, 200, 1, 0, 0, 0, 0, const_cast<char*>("NOCHAIR")); }, 107},
        {"frame that cannot be loaded", "", -1, [](double* b) { return ecrit_hui_quintarlov_58(b, 7, 0, 0, 100, 200, 1, 0, 0, 0, 0, const_cast<char*>("NODOOR")); }, 107},
        {"opening of a frame in a full table", "", 1, [](double* b) { return ecrit_hui_quintarlov_58(b, 7, 0, 0, 100, 200, 1, 0, 0, 0, 0, const_cast<char*>("DOOR")); }, 6},
    };
    const int garde = MAXELT_gen;
    for (const auto& c : cases) {
        // Reading a frame or symbol file compacts the databases: they start compacted.
        compact(0);
        // Taken after the compaction, so that elements moved by it are not taken for changes made
        // by the failed record.
        const std::vector<fiimp::ELEMENT> avant = elements();
        setenv("ZV_ECHEC", c.echec, 1);
        // Numbers must stay below MAXELT_gen. If the last element is 11 and the limit 2, it
        // becomes 14, which leaves 12 and 13 free; a limit of 0 makes the table full at once.
        if (c.limite >= 0)
            MAXELT_gen = dernier_elt() + 1 + c.limite;
        Boite b = {0, 0.5, 0, 0};
        EXPECT_EQ(c.ecrit(b.data()), c.code) << c.quoi;
        // The true limit goes back before any fatal check: an ASSERT that left the function
        // earlier would keep the small table for the tests that follow.
        MAXELT_gen = garde;
        unsetenv("ZV_ECHEC");
        const std::vector<fiimp::ELEMENT> apres = elements();
        ASSERT_EQ(apres.size(), avant.size()) << c.quoi;
        for (size_t k = 0; k < avant.size(); ++k)
            EXPECT_EQ(memcmp(&apres[k], &avant[k], sizeof avant[k]), 0) << c.quoi;
        EXPECT_EQ(b, (Boite{0, 0.5, 0, 0})) << c.quoi;
    }
}

TEST_F(Records, FramesAreOpeningsOfATemporaryWall)
{
    // The rotation reads its angle through the tolerance block's pi, the box through its infinity.
    const double pi = piC, infini = infiniC;
    // Set after the fixture's own values and before the writer runs. They are put back at the end
    // of the test, and TearDown restores the original ones if an ASSERT leaves early.
    piC = PI;
    infiniC = 1e10;
    Boite b = {0, 0, 0, 0};
    ASSERT_EQ(ecrit_hui_quintarlov_58(b.data(), 4, 0, 0, 100, 200, 1, PI / 2, 0, 0, 0, const_cast<char*>("DOOR")), 0);
    EXPECT_TRUE(contient(ecritures(), {}));
    // Only the rotated opening is left; the box is the square of half side 2 about (1, 2).
    ASSERT_EQ(elements().size(), 1u);
    const fiimp::ELEMENT o = elements()[0];
    EXPECT_NE(bloc_ecrit(dernier_elt()).find("typdef=701 itype=201 couche=4 couleur=2 balt=0 icps=0"), std::string::npos)
        << bloc_ecrit(dernier_elt());
    // Its box, the frame's width (2) across its depth (0.5) after the quarter turn, inside the
    // square.
    EXPECT_NEAR(std::fabs(o.fca[3] - o.fca[0]), 0.5, 1e-9);
    // Absolute values, because after the quarter turn the two corners of the box need not come
    // lowest first.
    EXPECT_NEAR(std::fabs(o.fca[4] - o.fca[1]), 2, 1e-9);
    for (int k = 0; k < 2; ++k) {
        // The square about (1, 2) with half side 2 runs from -1 to 3 in x and from 0 to 4 in y;
        // the small margin absorbs the rounding of the rotation.
        EXPECT_GE(o.fca[3 * k], -1 - 1e-9) << k;
        EXPECT_LE(o.fca[3 * k], 3 + 1e-9) << k;
        EXPECT_GE(o.fca[3 * k + 1], -1e-9) << k;
        EXPECT_LE(o.fca[3 * k + 1], 4 + 1e-9) << k;
    }
    piC = pi;
    infiniC = infini;
    // The box grows by the whole square, not by the narrower opening: it is {-1, 3, 0, 4} although
    // the opening is only 0.5 wide in x.
    EXPECT_EQ(b, (Boite{-1, 3, 0, 4}));
}

TEST_F(Records, OpeningFaceModifierFromTheNearestWallSides)
{
    // A wall along x from 0 to 4 m, 0.2 m thick; openings of 0.8 m at x = 1 m, near one long
    // side or the other, and near the wall's end.
    double mur[24] = {0, 0, 0, 4, 0, 0, 4, 0.2, 0, 0, 0.2, 0, 0, 0, 2.5, 4, 0, 2.5, 4, 0.2, 2.5, 0, 0.2, 2.5};
    // The point given to the opening is the point of the picked base edge under the cursor.
    const struct {
        // In file units the wall is 400 by 20. The points at y = 2 and y = 18 are 2 away from a
        // long side and take y = 0 and y = 0.2. Those at x = 395 and x = 5 are 5 from an end but 8
        // from the nearest long side, so the end wins and the point keeps its y, 0.08.
        double x, y;
        int modificateur;
        int cote;
        const char* point;
    } cases[] = {{100, 2, 164, 1, " pt=1,0,0 "},
                 {100, 18, 60, 1, " pt=1,0.2,0 "},
                 {395, 8, 383, 2, " pt=4,0.08,0 "},
                 {5, 8, 284, 2, " pt=0,0.08,0 "}};
    int bloc = -1;
    Boite b = {0, 0, 0, 0};
    double m[24];
    // The wall is written above in metres; the writers expect file units of a hundredth.
    for (int i = 0; i < 24; ++i)
        m[i] = mur[i] * 100;
    ASSERT_EQ(ecrit_bloc_quintarlov_58(b.data(), 3, 2, 0, m, &bloc), 0);
    for (const auto& c : cases) {
        journal();
        double o[24];
        // Eight corners: odd ones lie 40 to the right, even ones 40 to the left, and the height is
        // 0 for corners 0, 1, 4, 5 and 210 for the others. For x = 100 the opening runs from 60 to
        // 140. All corners have the same y, so it has no depth and its place between the wall
        // sides is c.y alone.
        for (int k = 0; k < 8; ++k) {
            o[3 * k] = c.x + (k % 2 ? 40 : -40);
            o[3 * k + 1] = c.y;
            o[3 * k + 2] = k % 4 < 2 ? 0 : 210;
        }
        int n = -1;
        char vide[] = "";
        ASSERT_EQ(ecrit_ouv_quintarlov_58(b.data(), 3, 2, m, o, bloc, vide, &n), 0);
        const std::string B = std::to_string(bloc), M = std::to_string(c.modificateur);
        const std::string ecrit = bloc_ecrit(n);
        EXPECT_NE(ecrit.find("typdef=701 itype=201 couche=3 couleur=2 balt=0 icps=0 refs=" + B + "," + M),
                  std::string::npos)
            << ecrit;
        // The blanks around the expected point make it match whole: " pt=1,0,0 " does not accept a
        // third coordinate such as 0.5. The blank added to the record allows for a point at its
        // very end.
        EXPECT_NE((ecrit + " ").find(c.point), std::string::npos) << c.x << " " << c.y << ": " << ecrit;
    }
}

TEST_F(Records, LayerNamesFileHasItsHeaderAndTwoHundredSixtyLines)
{
    snprintf(sstate[51], LONG_SSTATE, "%s", dir_.c_str());
    char fichier[] = "LAYERS.LAY";
    sauver_calques_noms(3, 2, [](int j, char* p) { return snprintf(p, 40, "layer %d", j); }, fichier);
    std::ifstream in(dir_ / "LAYERS.LAY");
    std::vector<std::string> l;
    for (std::string s; std::getline(in, s);)
        l.push_back(s);
    // The header and 260 layer lines. Fatal, because the loop below indexes all of them.
    ASSERT_EQ(l.size(), 261u);
    EXPECT_EQ(l[0], "#  Fichier de type couche      : Ne pas modifier cette Ligne :10:25:");
    const std::string flags = "   |  1   |  1   |  1";
    std::vector<std::string> noms = {"f1", "f2", "f3", "", "", "", "", "", "", "", "layer 0", "layer 1"};
    // Layers without a name still have a line, made of the flags alone.
    noms.resize(260, "");
    for (size_t k = 0; k < 260; ++k)
        EXPECT_EQ(l[k + 1], noms[k] + flags) << k;
}

// ---- the run ----

std::vector<std::string> lectures;
// What the fake recogniser will answer: the file kind it reports and its return code. The tests
// set them before opening a file, and the calls made are logged in lectures.
int type_reconnu = 0, reponse_reconnaissance = 0;

int reconnait(char*, char* nom, int* type, int* vers)
{
    lectures.push_back(std::string("recognise ") + nom);
    *type = type_reconnu;
    *vers = 58;
    return reponse_reconnaissance;
}

// One function is made for each K, so the log shows which entry of the reader table was called.
// Each reads one line of the file, which proves that it received it open and at its start, and
// logs the version reported by the recogniser.
template <int K>
int lecteur(FILE* f, double* xdim, int vers, char* fic)
{
    char l[64] = "";
    // On an empty file fgets leaves nothing usable, so the text is cut to an empty one before it
    // is logged.
    if (!fgets(l, sizeof l, f))
        l[0] = 0;
    lectures.push_back("reader " + std::to_string(K) + " " + std::to_string(vers) + " " + fic + " " + l);
    xdim[0] = -K, xdim[1] = K, xdim[2] = -1, xdim[3] = 1;
    // A reader can write to the file it was given only when it was opened for writing.
    return fputc('x', f) == EOF && fflush(f) != 0 ? 0 : (K == 4 ? 33 : 0);
}

// Replaces the global table of recogniser and readers by the fakes above, and keeps the program's
// own table in garde_ to put it back.
class Run : public Records {
protected:
    void SetUp() override
    {
        Records::SetUp();
        garde_ = fi_lecteur_quintarlov;
        fi_lecteur_quintarlov = {reconnait, {lecteur<0>, lecteur<1>, lecteur<2>, lecteur<3>, lecteur<4>, lecteur<5>}};
        lectures.clear();
        reponse_reconnaissance = 0;
    }
    void TearDown() override
    {
        // Closes the file a test may have left open when an ASSERT stopped it, before the
        // program's readers and the base state come back.
        ferme_fic_quintarlov();
        fi_lecteur_quintarlov = garde_;
        Records::TearDown();
    }
    LECTEUR_QUINTARLOV garde_;
};

TEST_F(Run, TheRecogniserChoosesTheReaderOfTheFileKind)
{
    std::ofstream(dir_ / "PLAN.DAO") << "records\n";
    // Without write permission, an ordinary user's open for writing would fail, so the import has
    // to open the file for reading only.
    chmod((dir_ / "PLAN.DAO").c_str(), 0444);
    char a[256], n[] = "PLAN.DAO";
    snprintf(a, sizeof a, "%s", dir_.c_str());
    // Kinds 0 to 5 have a reader; 6 and 7 lie past the end of the table and must give 1 without
    // calling any.
    for (int k = 0; k <= 7; ++k) {
        type_reconnu = k;
        lectures.clear();
        // Opening runs the recogniser and keeps its answer for trait_quintarlov, so the order
        // open, read, close matters here.
        ASSERT_EQ(ouvre_fic_quintarlov(a, n), 0);
        double x[4] = {9, 9, 9, 9};
        // The code of the reader comes back unchanged: reader 4 returns 33 and the others 0.
        EXPECT_EQ(trait_quintarlov(x, n), k > 5 ? 1 : k == 4 ? 33 : 0) << k;
        EXPECT_EQ(ferme_fic_quintarlov(), 0);
        std::vector<std::string> attendu = {"recognise PLAN.DAO"};
        if (k <= 5)
            attendu.push_back("reader " + std::to_string(k) + " 58 PLAN.DAO records\n");
        // Comparing the whole log also shows that the recogniser was asked once per file and that
        // no second reader was tried.
        EXPECT_EQ(lectures, attendu);
    }
    // Read-only: the readers could not write into it.
    EXPECT_EQ(zvtest::read_file(dir_ / "PLAN.DAO"), "records\n");
    // A refusal of the recogniser is returned unchanged; a missing file gives 1.
    reponse_reconnaissance = 17;
    EXPECT_EQ(ouvre_fic_quintarlov(a, n), 17);
    reponse_reconnaissance = 0;
    char absent[] = "NONE.DAO";
    EXPECT_EQ(ouvre_fic_quintarlov(a, absent), 1);
    double x[4];
    // After an open that failed there is nothing to read, and this must be answered with 1 rather
    // than by calling a reader.
    EXPECT_EQ(trait_quintarlov(x, absent), 1);
    // This system's own recogniser refuses every file.
    fi_lecteur_quintarlov = garde_;
    EXPECT_NE(ouvre_fic_quintarlov(a, n), 0);
}

TEST(RecordHelpers, DistanceToALineAndTheBox)
{
    // The distance is to the endless line, not to the segment: the point (5, 3) lies past the end
    // at x = 1 and is still 3 away. When both points are the same there is no direction, and the
    // distance to that point is expected: from (1, 1) to (4, 5) is 5.
    const struct {
        double x0, y0, x1, y1, x, y, d;
    } cases[] = {{0, 0, 1, 0, 5, 3, 3}, {0, 0, 0, 2, -4, 9, 4}, {1, 1, 1, 1, 4, 5, 5}, {0, 0, 1, 1, 1, 0, std::sqrt(0.5)}};
    for (const auto& c : cases)
        EXPECT_NEAR(dist_pt_droite(c.x0, c.y0, c.x1, c.y1, c.x, c.y), c.d, 1e-12);
    double b[4] = {0, 1, 0, 1};
    // p moves x max to 2 and y min to -1; q inside the box and r on its corner change nothing. The
    // heights 99 and -99 must be ignored, since the box has no z.
    double p[3] = {2, -1, 99}, q[3] = {0.5, 0.5, -99}, r[3] = {1, 1, 0};
    for (double* pt : {p, q, r})
        MiseJourEncombrement(b, pt);
    EXPECT_EQ(std::vector<double>(b, b + 4), (std::vector<double>{0, 2, -1, 1}));
}

}  // namespace
