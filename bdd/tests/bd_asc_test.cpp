// Tests of the ASCII exchange file: round trips of every element kind, hand-written files,
// buffered writing, safe replacement of a former file, damaged records and fuzzed files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "bd_asc.h"
#include "bd_cou.h"
#include "bd_loc.h"
#include "bd_test.h"
#include "zvtest.h"

namespace {

using namespace bdtest;

const char* LIMITS = "MAXLOC 4000000\nMAXELT 300\nMAXPRO 20\nMAXTRA 20\n";

// Kinds followed by a curve or patch record, and those with weights.
bool has_surface_record(int t) { return t == 63 || t == 66 || (t >= 100 && t <= 103) || (t >= 110 && t <= 125); }
// The weight is a fourth value on each control point, so these kinds use 4 doubles per point and
// the others 3. Kinds from 120 up carry no weight.
bool rational(int t) { return t == 101 || t == 103 || t == 111 || t == 113; }

// Both the round trip and the fuzz seed walk this list. Kinds without a surface record, other than
// 80, are a header alone; 80 is followed by points, edges and faces. A kind added here is written,
// read back and fuzzed with no further change, as long as has_surface_record and rational classify
// it rightly.
const int KINDS[] = {1, 2, 3, 5, 6, 9, 19, 20, 21, 22, 23, 24, 25, 26, 1021, 1022,
                     63, 66, 80, 100, 101, 102, 103, 110, 111, 112, 113, 120, 121, 122, 123};

// The caller owns the block and must hand freeC the same byte count, 8 * n. Zero values give a
// null pointer, which matches the empty arrays of a record.
double* doubles(std::mt19937& g, int n)
{
    if (n == 0) return nullptr;
    double* d = (double*)mallocC(8u * (unsigned)n);
    std::uniform_real_distribution<double> u(-1e6, 1e6);
    // The exponent runs from -10 to 10, so the magnitudes differ widely and the written digits are
    // tried on both tiny and huge values.
    for (int i = 0; i < n; ++i) d[i] = u(g) * std::pow(10.0, (int)(g() % 21) - 10);
    return d;
}

// Frees every array of a record. freeC wants the size of each block, so the sizes are worked out
// again from the counts; a count changed after the allocation would upset the allocator's books.
// vpp is the number of doubles per point, 3 or 4.
void free_car(CARREAU& c, int vpp)
{
    // A patch has nbpu * nbpv points, a curve nbpu, and a circle leaves nbpu at 0 and stands for
    // 3. With vpp 4, a curve of 5 points is 160 bytes; with vpp 3, a circle is 72.
    freeC(c.adrpts, 8u * (unsigned)(vpp * (c.nbpv ? c.nbpu * c.nbpv : (c.nbpu ? c.nbpu : 3))));
    freeC(c.adrnou, 8u * (unsigned)c.nbnu);
    freeC(c.adrnov, 8u * (unsigned)c.nbnv);
    // The inner arrays go first: adrnbp still gives their sizes (two doubles, 16 bytes, per point)
    // and adrlim their addresses. A null adrlim skips the loop.
    for (int i = 0; c.adrlim && i < c.nbcl; ++i) freeC(c.adrlim[i], 16u * (unsigned)c.adrnbp[i]);
    freeC(c.adrlim, 8u * (unsigned)c.nbcl);
    freeC(c.adrnbp, 4u * (unsigned)c.nbcl);
    // Clears the addresses and counts together, so the caller's record can be filled again. It
    // also wipes rat, so a caller needing it must read it before the call.
    c = CARREAU{};
}

// A random record of the form the kind calls for.
CARREAU make_car(std::mt19937& g, int type)
{
    CARREAU c{};
    c.rat = rational(type) ? 1 : 0;
    int vpp = 3 + c.rat;
    int np;
    // These two kinds keep nbpu at 0, which the writer takes as the fixed three-point form.
    if (type == 63 || type == 66) {
        np = 3;
    } else if (type < 110) {
        c.nbpu = 2 + (int)(g() % 6);
        // 100 and 101 are the curves without a degree; 102 and 103 get a degree of 1 to 3 and
        // therefore a knot vector.
        c.degu = type == 100 || type == 101 ? 0 : 1 + (int)(g() % 3);
        // The knot count is points + degree + 1, which the reader checks: 4 points of degree 2
        // need 7 knots. Degree 0 means no knots at all.
        c.nbnu = c.degu ? c.nbpu + c.degu + 1 : 0;
        np = c.nbpu;
    } else {
        c.nbpu = 2 + (int)(g() % 4);
        c.nbpv = 2 + (int)(g() % 4);
        c.nbu = (int)(g() % 9);
        c.nbv = (int)(g() % 9);
        c.degu = type >= 112 ? 1 + (int)(g() % 2) : 0;
        // Follows degu, so a patch has either both degrees or neither, and both knot vectors or
        // neither.
        c.degv = c.degu ? 1 + (int)(g() % 2) : 0;
        c.nbnu = c.degu ? c.nbpu + c.degu + 1 : 0;
        c.nbnv = c.degv ? c.nbpv + c.degv + 1 : 0;
        // Zero to two limit curves. With none, adrnbp and adrlim stay null.
        c.nbcl = (int)(g() % 3);
        np = c.nbpu * c.nbpv;
    }
    c.adrpts = doubles(g, vpp * np);
    c.adrnou = doubles(g, c.nbnu);
    c.adrnov = doubles(g, c.nbnv);
    if (c.nbcl) {
        c.adrnbp = (int32_t*)mallocC(4u * (unsigned)c.nbcl);
        c.adrlim = (double**)mallocC(8u * (unsigned)c.nbcl);
        for (int i = 0; i < c.nbcl; ++i) {
            // A limit curve may have 0 points; its entry in adrlim is then null, so the empty
            // curve goes through the file too.
            c.adrnbp[i] = (int)(g() % 5);
            c.adrlim[i] = doubles(g, 2 * c.adrnbp[i]);
        }
    }
    return c;
}

void expect_close(double a, double b)
{
    // The file holds 16 significant digits, so a value may come back off by about half a unit in
    // the last one, up to 5e-16 of its size. The relative part allows that, and the tiny constant
    // keeps the tolerance above zero when b is 0. b is the reference, since the tolerance is
    // scaled by it.
    EXPECT_NEAR(a, b, std::fabs(b) * 1e-15 + 1e-300) << a << " vs " << b;
}

void expect_same_values(const double* a, const double* b, int n)
{
    for (int i = 0; i < n; ++i) expect_close(a[i], b[i]);
}

// Fixture whose tests drive the one open exchange file: ouvreasci with mode 1 writes and mode 2
// reads, and fermeasci must come before the next open.
class Ascii : public CheckedDb {
protected:
    void SetUp() override { open(LIMITS); }
    std::string path(const char* n) const { return dir.file(n).string(); }
    // Writes `lines` as a file (with `eol`) and opens it for reading.
    void hand_file(const std::vector<std::string>& lines, const std::string& eol = "\n")
    {
        std::string s;
        // The ending goes after the last line as well, so a hand-made file never stops in
        // mid-line. An empty list gives an empty file.
        for (const auto& l : lines) s += l + eol;
        dir.write("hand.asc", s);
        // A failed ASSERT leaves only this helper, and the calling test goes on. The file is left
        // open, so each caller closes it before calling again.
        ASSERT_EQ(ouvreasci(dir.path().c_str(), "hand.asc", 2), 0);
    }
};

// What was written for one element, kept to compare with what is read. Copies share the same
// arrays, as there is no destructor; the read-back loop of the round trip frees them once. fca
// holds three points of three coordinates.
struct Element {
    int type, colour, layer;
    double fca[9];
    std::string text;
    CARREAU car{};
    int np = 0, ne = 0, nf = 0;
    double* pts = nullptr;
    int32_t* edges = nullptr;
    int32_t* faces = nullptr;
};

TEST_F(Ascii, EveryKindRoundTripsThroughAFile)
{
    // A fixed seed gives the same elements on each run, so a failure can be repeated.
    std::mt19937 g(7);
    // Taken before the first array is made, so the check at the end covers both the written arrays
    // and those the readers allocate.
    const ETAT_ALLOC before = allocator_state();
    std::vector<Element> elts;
    for (int t : KINDS) {
        Element e{t, (int)(g() % 16), (int)(g() % 250), {}, "name " + std::to_string(t)};
        for (double& v : e.fca) v = std::uniform_real_distribution<double>(-1e4, 1e4)(g);
        if (t == 80) {
            // The counts fix the sizes used further down: 15 coordinates, 14 edge indices and 12
            // face indices.
            e.np = 5, e.ne = 7, e.nf = 4;
            e.pts = doubles(g, 15);
            e.edges = (int32_t*)mallocC(8u * 7);
            e.faces = (int32_t*)mallocC(12u * 4);
            // Indices stay in 0 to 4, below the 5 points, because the reader refuses a vertex
            // outside the point list.
            for (int i = 0; i < 14; ++i) e.edges[i] = (int)(g() % 5);
            for (int i = 0; i < 12; ++i) e.faces[i] = (int)(g() % 5);
        } else if (has_surface_record(t)) {
            e.car = make_car(g, t);
        }
        // Copies the addresses only; the arrays now belong to the entry in elts.
        elts.push_back(e);
    }
    ASSERT_EQ(ouvreasci(dir.path().c_str(), "piece.asc", 1), 0);
    // The remarks between the sections must be skipped by the readers, which are never told of
    // them.
    ASSERT_EQ(ecritascirem(""), 1);
    // Version and revision travel as one number, version * 1000 + revision: 4002 is written as
    // VERSION #4 and REVISION #2.
    ASSERT_EQ(ecritascilogo(4002, asc_date(5, 2026), "PIECE-7"), 1);
    ASSERT_EQ(ecritascirem(""), 1);
    ASSERT_EQ(ecritasciscale(-10.5, 20.25, -3.0, 4e5, 1e-6, 1.0, 2.0), 1);
    ASSERT_EQ(ecritascirem(""), 1);
    // Each header is followed at once by its record. The reader has nothing but the kind to tell
    // it which record comes next, so both loops must keep this order.
    for (const Element& e : elts) {
        ASSERT_EQ(ecritascifca(e.type, e.colour, e.layer, e.fca, e.text.c_str()), 1);
        if (e.type == 80) {
            ASSERT_EQ(ecritascipol(e.np, e.ne, e.nf, e.pts, e.edges, e.faces), 1);
        }
        if (has_surface_record(e.type)) {
            ASSERT_EQ(ecritascisur(e.car), 1);
        }
    }
    ASSERT_EQ(ecritascirem(""), 1);
    ASSERT_EQ(ecritascibot(), 1);
    // Closing gives the finished text its final name, so the temporary name must be gone
    // afterwards.
    ASSERT_EQ(fermeasci(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file(std::string("piece.asc") + ASC_SUFFIXE_TEMP)));

    std::string text = zvtest::read_file(dir.file("piece.asc"));
    // Searching backwards from position 0 can match only at the start, so this checks how the file
    // begins.
    EXPECT_EQ(text.rfind("REM Prohibited access for unauthorised people\nREM FILE Name : piece.asc\nREM \nREM Top of File\n", 0), 0u);
    EXPECT_NE(text.find("\nDATE :5  2026\n"), std::string::npos);
    EXPECT_NE(text.find("\nVERSION #4\nREVISION #2\n"), std::string::npos);
    // The two expected lines are 5 and 19 characters long with their newlines, hence 24.
    EXPECT_EQ(text.substr(text.size() - 24), "REM \nREM Bottom of File\n");

    ASSERT_EQ(ouvreasci(dir.path().c_str(), "piece.asc", 2), 0);
    int version = 0, date = 0;
    char name[256];
    ASSERT_EQ(lireascilogo(nullptr, &version, &date, name), 0);
    EXPECT_EQ(version, 4002);
    EXPECT_EQ(date, asc_date(5, 2026));
    EXPECT_STREQ(name, "PIECE-7");
    double s[7];
    ASSERT_EQ(lireasciscale(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]), 0);
    const double scale[7] = {-10.5, 20.25, -3.0, 4e5, 1e-6, 1.0, 2.0};
    expect_same_values(s, scale, 7);
    // Not const: each element's arrays are freed as soon as they have been compared.
    for (Element& e : elts) {
        int type = 0, colour = 0, layer = 0;
        double fca[9];
        char txt[256];
        ASSERT_EQ(lireascifca(&type, &colour, &layer, fca, txt), 0);
        EXPECT_EQ(type, e.type);
        // The file names one of eight colours, and the reader gives back the upper half of 0 to
        // 15. A written 3 returns as 11, and 11 stays 11.
        EXPECT_EQ(colour, e.colour % 8 + 8);
        EXPECT_EQ(layer, e.layer);
        expect_same_values(fca, e.fca, 9);
        EXPECT_EQ(txt, e.text);
        if (e.type == 80) {
            int np, ne, nf;
            double* p;
            int32_t *ed, *fa;
            ASSERT_EQ(lireascipol(&np, &ne, &nf, &p, &ed, &fa), 0);
            ASSERT_EQ(np, e.np);
            ASSERT_EQ(ne, e.ne);
            ASSERT_EQ(nf, e.nf);
            expect_same_values(p, e.pts, 15);
            EXPECT_EQ(std::vector<int32_t>(ed, ed + 14), std::vector<int32_t>(e.edges, e.edges + 14));
            EXPECT_EQ(std::vector<int32_t>(fa, fa + 12), std::vector<int32_t>(e.faces, e.faces + 12));
            // Same sizes as at allocation: 15 doubles, 14 and 12 four-byte integers.
            freeC(p, 120), freeC(ed, 56), freeC(fa, 48);
            freeC(e.pts, 120), freeC(e.edges, 56), freeC(e.faces, 48);
        }
        if (has_surface_record(e.type)) {
            CARREAU c{};
            int vpp = 3 + e.car.rat;
            // The file does not say whether points have weights, so the caller passes it from the
            // kind. A wrong flag would shift the size of adrpts against vpp.
            ASSERT_EQ(lireascisur(e.car.rat, &c), 0) << e.type;
            // A circle goes out with nbpu 0 and comes back with its true count of 3.
            EXPECT_EQ(c.nbpu, e.car.nbpu ? e.car.nbpu : 3);
            EXPECT_EQ(c.nbpv, e.car.nbpv);
            EXPECT_EQ(c.degu, e.car.degu);
            EXPECT_EQ(c.degv, e.car.degv);
            EXPECT_EQ(c.nbnu, e.car.nbnu);
            EXPECT_EQ(c.nbnv, e.car.nbnv);
            EXPECT_EQ(c.nbcl, e.car.nbcl);
            int np = c.nbpv ? c.nbpu * c.nbpv : c.nbpu;
            expect_same_values(c.adrpts, e.car.adrpts, vpp * np);
            expect_same_values(c.adrnou, e.car.adrnou, c.nbnu);
            expect_same_values(c.adrnov, e.car.adrnov, c.nbnv);
            // Draw counts and limit curves exist only in patch records, so curves are not compared
            // on them.
            if (e.car.nbpv) {
                EXPECT_EQ(c.nbu, e.car.nbu);
                EXPECT_EQ(c.nbv, e.car.nbv);
                for (int i = 0; i < c.nbcl; ++i) {
                    ASSERT_EQ(c.adrnbp[i], e.car.adrnbp[i]);
                    expect_same_values(c.adrlim[i], e.car.adrlim[i], 2 * c.adrnbp[i]);
                }
            }
            c.rat = e.car.rat;
            free_car(c, vpp);
            free_car(e.car, vpp);
        }
    }
    int type = 0, colour, layer;
    double fca[9];
    char txt[256];
    // After the last element only remarks are left. The reader skips them and reports the end with
    // code 1 and type -1, which differs from the negative codes of damaged files.
    EXPECT_EQ(lireascifca(&type, &colour, &layer, fca, txt), 1);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(fermeasci(), 0);
    expect_allocator_back_to(before);
}

// Years of the 1900s pack as month * 100 + the last two digits, so May 1996 is 596. Later years
// pack as year * 100 + month, so May 2026 is 202605. June 1926 gives 626 and cannot be taken for
// June 2026, 202606.
TEST_F(Ascii, DatesKeepMonthAndYearAndNeverCollide)
{
    struct Case {
        int month, year;
        const char* line;
        int value;
    };
    const Case cases[] = {
        {5, 1996, "DATE :5  1996", 596},
        {12, 1996, "DATE :12  1996", 1296},
        {5, 2026, "DATE :5  2026", 202605},
        {6, 1926, "DATE :6  1926", 626},
        {1, 2000, "DATE :1  2000", 200001},
    };
    // A year no four digits hold is no date (a damaged line, never an overflow).
    EXPECT_EQ(asc_date(5, 199000006), 0);
    // A year that cannot be a date gives 0, a value no real month produces, as the month adds at
    // least 1 or 100.
    EXPECT_EQ(asc_date(5, -3), 0);
    for (const Case& c : cases) {
        EXPECT_EQ(asc_date(c.month, c.year), c.value);
        ASSERT_EQ(ouvreasci(dir.path().c_str(), "d.asc", 1), 0);
        ASSERT_EQ(ecritascilogo(4002, c.value, "L"), 1);
        ASSERT_EQ(ecritascibot(), 1);
        ASSERT_EQ(fermeasci(), 0);
        // The newlines on both sides demand a whole line, not a part of a longer one.
        EXPECT_NE(zvtest::read_file(dir.file("d.asc")).find(std::string("\n") + c.line + "\n"), std::string::npos)
            << c.line;
        ASSERT_EQ(ouvreasci(dir.path().c_str(), "d.asc", 2), 0);
        int v = 0, d = 0;
        char n[256];
        ASSERT_EQ(lireascilogo(nullptr, &v, &d, n), 0);
        // The line holds the full year, so reading packs it into the very value that was written,
        // in either century.
        EXPECT_EQ(d, c.value) << c.line;
        EXPECT_EQ(fermeasci(), 0);
    }
    // Every month of two centuries gives its own value.
    std::vector<int> seen;
    // 2400 values in all: 100 to 1299 for the 1900s, and 200001 upwards after them.
    for (int y = 1900; y < 2100; ++y)
        for (int m = 1; m <= 12; ++m) seen.push_back(asc_date(m, y));
    std::sort(seen.begin(), seen.end());
    // Once sorted, equal values stand side by side, so finding no equal neighbours proves them all
    // distinct.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST_F(Ascii, HandWrittenFileWithCommentsCrLfAndSecondLayerForm)
{
    // Gathers the loose forms the readers accept: remarks between and inside sections, blanks
    // around values, a label with nothing after it, and a layer given as two lines (LAYER and
    // PLANE) instead of one LAYER # line. The carriage returns must not end up in names or texts.
    hand_file({"REM a comment first", "EDITION whatever", "VERSION #3", "REM inside the logo", "REVISION #17",
               "DATE :12  1996", "LOGICAL NAME :BRACKET 2", "XMIN :  1.5", "XMAX :2", "YMIN :-3",
               "YMAX :", "TOLER:1e-3", "UNIT :  25.4  ", "DIM  :3", "3D CIRCLE", "CYAN  :low intensity",
               "REM between the colour and the layer", "LAYER  7", "PLANE  3",
               "PT #1 1 2 3", "PT #2   4.5  -5  6e1", "PT #3", "STR:a text", "CIRCLE REF:",
               "REM a comment in a record", "REFERENCE POINTS :3", "PO.# 1 2 3", "PO.# 4 5 6", "PO.# 7 8 9",
               "LINE ", "REM Bottom of File"},
              "\r\n");
    int v = 0, d = 0;
    char name[256];
    ASSERT_EQ(lireascilogo(nullptr, &v, &d, name), 0);
    // VERSION #3 and REVISION #17 make 3 * 1000 + 17.
    EXPECT_EQ(v, 3017);
    EXPECT_EQ(d, 1296);
    EXPECT_STREQ(name, "BRACKET 2");
    double s[7];
    ASSERT_EQ(lireasciscale(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]), 0);
    // The fourth value is 0 because the YMAX line has no number.
    const double want[7] = {1.5, 2, -3, 0, 1e-3, 25.4, 3};
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(s[i], want[i]);
    int type, colour, layer;
    double fca[9];
    char txt[256];
    ASSERT_EQ(lireascifca(&type, &colour, &layer, fca, txt), 0);
    EXPECT_EQ(type, 66);
    EXPECT_EQ(colour, 11);
    // The layer comes from the LAYER line; the 3 of the PLANE line is read past.
    EXPECT_EQ(layer, 7);
    // PT #3 has no coordinates and yields three zeros; 6e1 is read as 60.
    const double pts[9] = {1, 2, 3, 4.5, -5, 60, 0, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(fca[i], pts[i]);
    EXPECT_STREQ(txt, "a text");
    CARREAU c{};
    ASSERT_EQ(lireascisur(0, &c), 0);
    EXPECT_EQ(c.nbpu, 3);
    // Index 8 is the z of the third point, so all three lines were taken despite the remark inside
    // the record.
    EXPECT_DOUBLE_EQ(c.adrpts[8], 9.0);
    free_car(c, 3);
    // The line names no known kind. It is consumed all the same, so the next call moves on and
    // meets the end of the file instead of failing on the same line again.
    EXPECT_EQ(lireascifca(&type, &colour, &layer, fca, txt), -21);
    EXPECT_EQ(lireascifca(&type, &colour, &layer, fca, txt), 1);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(fermeasci(), 0);
}

TEST_F(Ascii, HeaderReadersGiveTheirCodes)
{
    // Expected codes of the three readers, called in turn. When one fails the later ones are not
    // called, and their columns are unused zeros.
    struct Case {
        std::vector<std::string> lines;
        int logo, scale, fca;
    };
    const std::string L = "LOGICAL NAME :x";
    const std::vector<std::string> logo = {"E", "VERSION #4", "REVISION #2", "DATE :5  1996", L};
    const std::vector<std::string> scale = {"XMIN :0", "XMAX :0", "YMIN :0", "YMAX :0", "TOLER:0", "UNIT :0", "DIM  :0"};
    // Takes the first list by value, so logo and scale stay whole for the following cases.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    auto both = join(logo, scale);
    // A file that stops before a line and a file with a wrong line there give different codes: no
    // REVISION is -9, a misspelt one -18. Spacing in labels counts, since DIM with one blank gives
    // -17. A two-blank LAYER line must be followed by PLANE: its absence is -25, another label
    // -26. STR passes even without its colon.
    const Case cases[] = {
        {{}, -8, 0, 0},
        {{"E"}, -8, 0, 0},
        {{"E", "VERSION #4"}, -9, 0, 0},
        {{"E", "VERSION #4", "REVISION #2"}, -10, 0, 0},
        {{"E", "VERSIO #4"}, -18, 0, 0},
        {{"E", "VERSION #4", "REVISON #2"}, -18, 0, 0},
        {{"E", "VERSION #4", "REVISION #2", "DAT :5  1996"}, -19, 0, 0},
        {{"E", "VERSION #4", "REVISION #2", "DATE :5  1996"}, -10, 0, 0},
        {{"E", "VERSION #4", "REVISION #2", "DATE :5  1996", "LOGICAL :x"}, -20, 0, 0},
        {logo, 0, -1, 0},
        {join(logo, {"XMIN :0", "XMAX :0", "YMIN :0"}), 0, -4, 0},
        {join(logo, {"XMIN :0", "XMAX :0", "YMAX :0"}), 0, -13, 0},
        {join(logo, {"XMIN :0", "XMAX :0", "YMIN :0", "YMAX :0", "TOLER:0", "UNIT :0", "DIM :0"}), 0, -17, 0},
        {join(both, {"SEGMENT"}), 0, 0, -22},
        {join(both, {"SEGMENT", "GREY  :low intensity"}), 0, 0, -23},
        {join(both, {"SEGMENT", "RED   :low intensity"}), 0, 0, -25},
        {join(both, {"SEGMENT", "RED   :low intensity", "LAYR #1"}), 0, 0, -26},
        {join(both, {"SEGMENT", "RED   :low intensity", "LAYER  1"}), 0, 0, -25},
        {join(both, {"SEGMENT", "RED   :low intensity", "LAYER  1", "PLAN 2"}), 0, 0, -26},
        {join(both, {"SEGMENT", "RED   :low intensity", "LAYER #1"}), 0, 0, -27},
        {join(both, {"SEGMENT", "RED   :low intensity", "LAYER #1", "PT #1 0 0 0", "PT #3 0 0 0"}), 0, 0, -31},
        {join(both, {"SEGMENT", "RED   :low intensity", "LAYER #1", "PT #1", "PT #2", "PT #3"}), 0, 0, -33},
        {join(both, {"SEGMENT", "RED   :low intensity", "LAYER #1", "PT #1", "PT #2", "PT #3", "TXT:"}), 0, 0, -34},
        {join(both, {"SEGMENT", "RED   :low intensity", "LAYER #1", "PT #1", "PT #2", "PT #3", "STR"}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        hand_file(c.lines);
        int v, d, type, colour, layer;
        char n[256], txt[256];
        double s[7], fca[9];
        int r = lireascilogo(nullptr, &v, &d, n);
        EXPECT_EQ(r, c.logo) << c.lines.size();
        // Each reader starts where the one before it stopped, so it is called only after a
        // success.
        if (r == 0) {
            r = lireasciscale(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]);
            EXPECT_EQ(r, c.scale) << c.lines.size();
        }
        if (r == 0) {
            EXPECT_EQ(lireascifca(&type, &colour, &layer, fca, txt), c.fca) << c.lines.size();
        }
        // Closes after failures too, as the next case opens a file again.
        EXPECT_EQ(fermeasci(), 0);
    }
}

// Writes one record of each form and checks the text itself, which a round trip cannot do: a
// writer and a reader sharing one mistake would still agree with each other.
TEST_F(Ascii, RecordLinesOfEachForm)
{
    ASSERT_EQ(ouvreasci(dir.path().c_str(), "r.asc", 1), 0);
    // nbpu stays 0, so the writer must supply the count of 3 itself. The arrays here are on the
    // stack and are not to be passed to free_car.
    CARREAU circle{};
    double three[9] = {1, 0, 0, 0, 1, 0, -1, 0, 0};
    circle.adrpts = three;
    ASSERT_EQ(ecritascisur(circle), 1);
    CARREAU curve{};
    double four[12] = {};
    curve.nbpu = 4;
    curve.adrpts = four;
    ASSERT_EQ(ecritascisur(curve), 1);
    CARREAU knots{};
    double seven[7] = {0, 0, 0, 0.5, 1, 1, 1};
    double pts[12] = {};
    knots.nbpu = 4;
    knots.degu = 2;
    // 4 points + degree 2 + 1. Seven knots also leave a short last line at three per line.
    knots.nbnu = 7;
    knots.adrpts = pts;
    knots.adrnou = seven;
    ASSERT_EQ(ecritascisur(knots), 1);
    CARREAU patch{};
    double grid[12] = {};
    patch.nbpu = 2;
    patch.nbpv = 2;
    patch.adrpts = grid;
    ASSERT_EQ(ecritascisur(patch), 1);
    double v3[9] = {};
    // Two edges make 4 indices and three faces make 9, enough to spill onto a second face line.
    int32_t edges[4] = {0, 1, 1, 2}, faces[9] = {0, 1, 2, 0, 2, 1, 1, 2, 0};
    ASSERT_EQ(ecritascipol(3, 2, 3, v3, edges, faces), 1);
    ASSERT_EQ(ecritascibot(), 1);
    ASSERT_EQ(fermeasci(), 0);
    std::string t = zvtest::read_file(dir.file("r.asc"));
    // Returns up to n lines, starting at the first place the text occurs. The search may begin in
    // mid-line, so the given text must be one that no earlier record contains.
    auto lines = [&](const std::string& from, int n) {
        size_t p = t.find(from);
        EXPECT_NE(p, std::string::npos) << from;
        std::vector<std::string> out;
        for (int i = 0; i < n && p != std::string::npos; ++i) {
            size_t e = t.find('\n', p);
            out.push_back(t.substr(p, e - p));
            p = e + 1;
        }
        return out;
    };
    auto c = lines("CIRCLE REF:", 5);
    EXPECT_EQ(c[1], "REFERENCE POINTS :3");
    EXPECT_EQ(c[2], "PO.#  1.000000000000000e+00   0.000000000000000e+00   0.000000000000000e+00  ");
    EXPECT_EQ(c[4].substr(0, 5), "PO.# ");
    EXPECT_EQ(lines("CURVE POINTS #4", 2)[1], "REFERENCE POINTS :4");
    auto k = lines("DEGREE #2", 10);
    EXPECT_EQ(k[1], "REFERENCE POINTS :4");
    EXPECT_EQ(k[6], "NODAL VECTOR #7");
    EXPECT_EQ(k[7].substr(0, 5), "VA.# ");
    // Each value takes 22 characters, with a blank or a minus in front, and two blanks after it.
    // Three of them follow the five characters of the label.
    EXPECT_EQ(k[7].size(), 5u + 3 * 24);
    EXPECT_EQ(k[8].size(), 5u + 3 * 24);
    // Seven knots fall into lines of 3, 3 and 1; this is the last one.
    EXPECT_EQ(k[9], "VA.#  1.000000000000000e+00  ");
    auto p = lines("PATCH POINTS U #2", 10);
    EXPECT_EQ(p[1], "PATCH POINTS V #2");
    EXPECT_EQ(p[2], "PATCH DRAW  U #0");
    EXPECT_EQ(p[4], "REFERENCE POINTS :4");
    EXPECT_EQ(p[9], "LIMITATED CURVES #0");
    auto q = lines("POINTS #3", 9);
    EXPECT_EQ(q[4], "EDGES  #2");
    EXPECT_EQ(q[5], "ED.# 0  1  1  2  ");
    EXPECT_EQ(q[6], "FACES  #3");
    // Six indices go on a line, so nine are split 6 and 3, and a line holds two whole faces.
    EXPECT_EQ(q[7], "FA.# 0  1  2  0  2  1  ");
    EXPECT_EQ(q[8], "FA.# 1  2  0  ");
}

TEST_F(Ascii, DamagedRecordsAreRefusedAndLeakNothing)
{
    struct Case {
        std::vector<std::string> lines;
        int rational, code;
    };
    // Each case stops at one step of the record, and its code names that step. The reference count
    // must equal what the record announced: nbpu, nbpu * nbpv (2 * 3 is not 5) or 3 for a circle.
    // Knots must number points + degree + 1, so 2 points of degree 1 accept 4 and refuse 5. A bare
    // PO.# is a valid point of zeros. 100000000 rational points, 32 bytes each, are refused as a
    // count; 9000000 pass that check and fail with another code.
    const Case sur[] = {
        {{}, 0, -200},
        {{"CURVE"}, 0, -201},
        {{"PATCH POINTS U #2"}, 0, -202},
        {{"PATCH POINTS U #2", "PATCH POINTS V #2", "PATCH DRAW U #1"}, 0, -203},
        {{"PATCH POINTS U #2", "PATCH POINTS V #2", "PATCH DRAW  U #1", "PATCH DRAW  V #1"}, 0, -205},
        {{"CURVE POINTS #2", "REFERENCE POINT :2"}, 0, -206},
        {{"CURVE POINTS #2", "REFERENCE POINTS :3"}, 0, -206},  // not nbpu
        {{"PATCH POINTS U #2", "PATCH POINTS V #3", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "REFERENCE POINTS :5"}, 0, -206},
        {{"CIRCLE REF:", "REFERENCE POINTS :4"}, 0, -206},
        {{"CURVE POINTS #-2", "REFERENCE POINTS :-2"}, 0, -206},
        {{"PATCH POINTS U #2", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "DEGREE U #1", "DEGRE V"}, 0, -207},
        {{"CURVE POINTS #2", "REFERENCE POINTS :2", "PO.# 1 2 3"}, 0, -208},
        {{"CURVE POINTS #2", "REFERENCE POINTS :2", "PO.# 1 2 3", "PT.# 1 2 3"}, 0, -209},
        {{"CURVE POINTS #2", "DEGREE #1", "REFERENCE POINTS :2", "PO.#", "PO.#"}, 0, -210},
        {{"CURVE POINTS #2", "DEGREE #1", "REFERENCE POINTS :2", "PO.#", "PO.#", "NODAL #4"}, 0, -211},
        {{"CURVE POINTS #2", "DEGREE #1", "REFERENCE POINTS :2", "PO.#", "PO.#", "NODAL VECTOR #5"}, 0, -211},
        {{"CURVE POINTS #2", "DEGREE #1", "REFERENCE POINTS :2", "PO.#", "PO.#", "NODAL VECTOR #4", "VA.# 0 0 1"}, 0, -213},
        {{"CURVE POINTS #2", "DEGREE #1", "REFERENCE POINTS :2", "PO.#", "PO.#", "NODAL VECTOR #4", "VA.# 0 0 1", "PO.# 1"}, 0, -214},
        {{"CURVE POINTS #2", "DEGREE #-1", "REFERENCE POINTS :2"}, 0, -205},
        {{"PATCH POINTS U #1", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "DEGREE U #1", "DEGREE V #1",
          "REFERENCE POINTS :1", "PO.#", "NODAL VECTOR #3"}, 0, -212},
        {{"PATCH POINTS U #1", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "DEGREE U #1", "DEGREE V #1",
          "REFERENCE POINTS :1", "PO.#", "NODAL VECTOR U #3", "VA.# 0 0 0"}, 0, -215},
        {{"PATCH POINTS U #1", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "DEGREE U #1", "DEGREE V #1",
          "REFERENCE POINTS :1", "PO.#", "NODAL VECTOR U #3", "VA.# 0 0 0", "NODAL VECTOR V #4"}, 0, -216},
        {{"PATCH POINTS U #1", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "DEGREE U #1", "DEGREE V #1",
          "REFERENCE POINTS :1", "PO.#", "NODAL VECTOR U #3", "VA.# 0 0 0", "NODAL VECTOR V #3"}, 0, -217},
        {{"PATCH POINTS U #1", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "DEGREE U #1", "DEGREE V #1",
          "REFERENCE POINTS :1", "PO.#", "NODAL VECTOR U #3", "VA.# 0 0 0", "NODAL VECTOR V #3", "UV.# 0"}, 0, -218},
        {{"PATCH POINTS U #1", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "REFERENCE POINTS :1", "PO.#"}, 0, -219},
        {{"PATCH POINTS U #1", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "REFERENCE POINTS :1", "PO.#",
          "LIMITED CURVES #1"}, 0, -220},
        {{"PATCH POINTS U #1", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "REFERENCE POINTS :1", "PO.#",
          "LIMITATED CURVES #2", "UV POINTS #1", "UV.# 0 0"}, 0, -221},
        {{"PATCH POINTS U #1", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "REFERENCE POINTS :1", "PO.#",
          "LIMITATED CURVES #1", "UV POINT #1"}, 0, -222},
        {{"PATCH POINTS U #1", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "REFERENCE POINTS :1", "PO.#",
          "LIMITATED CURVES #1", "UV POINTS #2", "UV.# 1 2"}, 0, -223},
        {{"PATCH POINTS U #1", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "REFERENCE POINTS :1", "PO.#",
          "LIMITATED CURVES #1", "UV POINTS #2", "UV.# 1 2", "VA.# 1 2"}, 0, -224},
        {{"PATCH POINTS U #1", "PATCH POINTS V #1", "PATCH DRAW  U #1", "PATCH DRAW  V #1", "REFERENCE POINTS :1", "PO.#",
          "LIMITATED CURVES #0"}, 0, 0},
        {{"CURVE POINTS #100000000", "REFERENCE POINTS :100000000"}, 1, -206},
        {{"CURVE POINTS #9000000", "REFERENCE POINTS :9000000", "PO.#"}, 1, -47},
    };
    for (const Case& c : sur) {
        // Taken for each case, so a leak is tied to the case that made it.
        const ETAT_ALLOC before = allocator_state();
        hand_file(c.lines);
        CARREAU car{};
        EXPECT_EQ(lireascisur(c.rational, &car), c.code) << c.lines.back();
        if (c.code != 0) {
            // After a failure the reader must already have freed its arrays and left none in the
            // record, since the caller will not free them.
            EXPECT_EQ(car.adrpts, nullptr);
            EXPECT_EQ(car.adrnou, nullptr);
            EXPECT_EQ(car.adrlim, nullptr);
        } else {
            // The accepted case is a patch of 1 by 1 points without weights, so 3 doubles are
            // freed.
            free_car(car, 3);
        }
        EXPECT_EQ(fermeasci(), 0);
        // The first read used up the file, so it is written and opened again. The skipping
        // function must accept and refuse the same records as the reader, or a caller that skips
        // would go astray where one that reads stops.
        hand_file(c.lines);
        EXPECT_EQ(sautascisur() == 0, c.code == 0) << c.lines.back();
        EXPECT_EQ(fermeasci(), 0);
        expect_allocator_back_to(before);
    }
    // Indices count from 0, so with 2 points vertex 2 is already outside, as is -1, both for edges
    // and for faces. Four edges need 8 indices, 6 on the first line and 2 on the next: a missing
    // second line is -246, a wrongly labelled one -236. No edges at all is allowed. The rational
    // column is not used here.
    const Case pol[] = {
        {{}, 0, -250},
        {{"POINT #1"}, 0, -251},
        {{"POINTS #-1"}, 0, -251},
        {{"POINTS #2", "PT.# 0 0 0"}, 0, -261},
        {{"POINTS #2", "PT.# 0 0 0", "PO.# 0 0 0"}, 0, -261},
        {{"POINTS #2", "PT.# 0 0 0", "PT.# 0 0 0"}, 0, -252},
        {{"POINTS #2", "PT.#", "PT.#", "EDGE #1"}, 0, -253},
        {{"POINTS #2", "PT.#", "PT.#", "EDGES  #4", "ED.# 0 1 1 0 0 1"}, 0, -246},
        {{"POINTS #2", "PT.#", "PT.#", "EDGES  #4", "ED.# 0 1 1 0 0 1", "FA.# 0 1"}, 0, -236},
        {{"POINTS #2", "PT.#", "PT.#", "EDGES  #1", "ED.# 0 2"}, 0, -230},  // vertex 2 of 2 points
        {{"POINTS #2", "PT.#", "PT.#", "EDGES  #1", "ED.# 0 -1"}, 0, -230},
        {{"POINTS #2", "PT.#", "PT.#", "EDGES  #1", "ED.# 0 1"}, 0, -254},
        {{"POINTS #2", "PT.#", "PT.#", "EDGES  #1", "ED.# 0 1", "FACE #1"}, 0, -255},
        {{"POINTS #3", "PT.#", "PT.#", "PT.#", "EDGES  #0", "FACES  #1", "FA.# 0 1 3"}, 0, -230},
        {{"POINTS #3", "PT.#", "PT.#", "PT.#", "EDGES  #0", "FACES  #1", "FA.# 0 1 2"}, 0, 0},
    };
    for (const Case& c : pol) {
        const ETAT_ALLOC before = allocator_state();
        hand_file(c.lines);
        int np = -5, ne = -5, nf = -5;
        double* p = nullptr;
        int32_t *e = nullptr, *f = nullptr;
        EXPECT_EQ(lireascipol(&np, &ne, &nf, &p, &e, &f), c.code) << c.lines.back();
        if (c.code == 0) {
            // 24 bytes per point, 8 per edge, 12 per face. These counts are meaningful only after
            // a success.
            freeC(p, 24u * (unsigned)np);
            freeC(e, 8u * (unsigned)ne);
            freeC(f, 12u * (unsigned)nf);
        } else {
            // The pointers start null, so this fails if the reader stores an address and then
            // refuses the record.
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(e, nullptr);
            EXPECT_EQ(f, nullptr);
        }
        EXPECT_EQ(fermeasci(), 0);
        expect_allocator_back_to(before);
    }
}

TEST_F(Ascii, RationalCurveReadWithoutWeightsTakesThreeValues)
{
    // Both records hold four values per point; only the flag given to the reader differs.
    hand_file({"CURVE POINTS #2", "REFERENCE POINTS :2", "PO.# 1 2 3 0.5", "PO.# 4 5 6 0.25", "CURVE POINTS #1",
               "REFERENCE POINTS :1", "PO.# 7 8 9 2"});
    CARREAU c{};
    ASSERT_EQ(lireascisur(0, &c), 0);
    const double three[6] = {1, 2, 3, 4, 5, 6};
    expect_same_values(c.adrpts, three, 6);
    // Two points of three doubles: the weights were dropped and not stored.
    freeC(c.adrpts, 48);
    c = CARREAU{};
    // The first read ended on a line boundary, so the second record begins right here. With the
    // flag set, its single point takes 4 doubles, 32 bytes.
    ASSERT_EQ(lireascisur(1, &c), 0);
    const double four[4] = {7, 8, 9, 2};
    expect_same_values(c.adrpts, four, 4);
    freeC(c.adrpts, 32);
    EXPECT_EQ(fermeasci(), 0);
}

// The file written so far holds only whole lines.
TEST_F(Ascii, BufferedWritingCutsBetweenLinesAndNeverOverflows)
{
    ASSERT_EQ(ouvreasci(dir.path().c_str(), "b.asc", 1), 0);
    // Without stdio's own buffer, a block the module writes is visible to stat at once. It must be
    // set before anything is written to the stream.
    std::setvbuf(fic_asc, nullptr, _IONBF, 0);
    // The text grows under the temporary name; the final one does not exist until the close.
    const std::string temp = dir.file(std::string("b.asc") + ASC_SUFFIXE_TEMP).string();
    const off_t head = 46 + 26 + 5 + 16;  // the four opening lines
    int blocks = 0;
    off_t last = 0;
    for (int i = 0; i < 1400; ++i) {
        // Goes straight to the line writer with the module's shared buffer, its fill count and its
        // size, the same ones that the other writing calls use.
        ASSERT_EQ(asc_ecrit_fic(sasci, "x", &comptasci, tasci, 0), 1);
        struct stat st;
        ASSERT_EQ(stat(temp.c_str(), &st), 0);
        if (st.st_size != last) {
            ++blocks;
            // Each line is an x and a newline, two bytes, so an odd remainder means a block ended
            // between the two.
            EXPECT_EQ((st.st_size - head) % 2, 0) << "cut inside a line";
            // A block can never be larger than the buffer it comes from.
            EXPECT_LE(st.st_size - last, tasci);
            last = st.st_size;
        }
    }
    EXPECT_GE(blocks, 1);
    // A line longer than the buffer goes out whole, the buffer intact.
    std::string longline(3 * TASCI, 'y');
    ASSERT_EQ(asc_ecrit_fic(sasci, longline.c_str(), &comptasci, tasci, 0), 1);
    // A fill count at or beyond the size would make the next line land outside the buffer.
    EXPECT_LT(comptasci, tasci);
    ASSERT_EQ(ecritascibot(), 1);
    ASSERT_EQ(fermeasci(), 0);
    std::string t = zvtest::read_file(dir.file("b.asc"));
    std::string want = "REM Prohibited access for unauthorised people\nREM FILE Name : b.asc\nREM \nREM Top of File\n";
    for (int i = 0; i < 1400; ++i) want += "x\n";
    want += longline + "\nREM Bottom of File\n";
    // Compares the whole text, so lines lost, doubled or put out of order around the long line all
    // show up.
    EXPECT_EQ(t, want);
}

TEST_F(Ascii, FailedWriteLeavesTheFormerFileWhole)
{
    ASSERT_EQ(ouvreasci(dir.path().c_str(), "keep.asc", 1), 0);
    ASSERT_EQ(ecritascirem("first"), 1);
    ASSERT_EQ(ecritascibot(), 1);
    ASSERT_EQ(fermeasci(), 0);
    const std::string former = zvtest::read_file(dir.file("keep.asc"));
    // The failure strikes at the start, early, and further into the text. Each round offers 300
    // lines of 29 bytes, 8700 in all, which exceeds even the largest budget.
    for (long budget : {0L, 50L, 1600L, 4000L}) {
        const ETAT_ALLOC before = allocator_state();
        ASSERT_EQ(ouvreasci(dir.path().c_str(), "keep.asc", 1), 0);
        asc_panne_ecriture(budget);
        // The results are ignored on purpose: an error met while writing has to be remembered and
        // reported by the close.
        for (int i = 0; i < 300; ++i) ecritascirem("a line that goes nowhere");
        ecritascibot();
        EXPECT_EQ(fermeasci(), ASC_ERR_FERMETURE) << budget;
        // Ends the simulated failure, so that the next open and the writing after the loop work
        // normally.
        asc_panne_ecriture(-1);
        EXPECT_EQ(zvtest::read_file(dir.file("keep.asc")), former);
        EXPECT_FALSE(std::filesystem::exists(dir.file(std::string("keep.asc") + ASC_SUFFIXE_TEMP)));
        expect_allocator_back_to(before);
    }
    // Nothing written past the first lines' buffer reaches the file before the close either.
    ASSERT_EQ(ouvreasci(dir.path().c_str(), "keep.asc", 1), 0);
    ASSERT_EQ(ecritascirem("second"), 1);
    // The new text is still in the buffer or the temporary file, so a reader of the final name
    // sees the former content until the close.
    EXPECT_EQ(zvtest::read_file(dir.file("keep.asc")), former);
    ASSERT_EQ(ecritascibot(), 1);
    ASSERT_EQ(fermeasci(), 0);
    EXPECT_NE(zvtest::read_file(dir.file("keep.asc")).find("REM second"), std::string::npos);
}

TEST_F(Ascii, OpeningFailuresAndRefusedHeaders)
{
    EXPECT_EQ(ouvreasci(dir.path().c_str(), "missing.asc", 2), ASC_ERR_OUVERTURE);
    EXPECT_EQ(ouvreasci((dir.path() / "no" / "such").c_str(), "x.asc", 1), ASC_ERR_OUVERTURE);
    // A failed open leaves no buffer behind.
    EXPECT_EQ(sasci, nullptr);
    {
        // Allocation fails only while this object lives. The block ends it before the next open,
        // which needs memory again.
        Exhaust dry(0);
        EXPECT_EQ(ouvreasci(dir.path().c_str(), "x.asc", 1), ASC_ERR_MEM);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.asc")));
    ASSERT_EQ(ouvreasci(dir.path().c_str(), "h.asc", 1), 0);
    double f[9] = {};
    // A refused header returns 0 and must leave no part of its lines in the file, where they would
    // be taken for an element. The file stays usable, as the accepted header after them shows.
    EXPECT_EQ(ecritascifca(4, 1, 1, f, "unknown type"), 0);
    EXPECT_EQ(ecritascifca(2, -1, 1, f, "negative colour"), 0);
    EXPECT_EQ(ecritascifca(2, 11, 1, f, "t"), 1);
    ASSERT_EQ(ecritascibot(), 1);
    ASSERT_EQ(fermeasci(), 0);
    std::string t = zvtest::read_file(dir.file("h.asc"));
    EXPECT_EQ(t.find("unknown"), std::string::npos);
    EXPECT_EQ(t.find("negative"), std::string::npos);
    // Type 2 is written as SEGMENT and colour 11 as CYAN. The lines must follow one another with
    // nothing between.
    EXPECT_NE(t.find("SEGMENT\nCYAN  :low intensity\nLAYER #1\nPT #1 "), std::string::npos);
}

// Mutated and truncated files: a code or a clean read, never a crash, nothing kept.
TEST_F(Ascii, FuzzedFilesNeverCrashOrLeak)
{
    std::mt19937 g(11);
    ASSERT_EQ(ouvreasci(dir.path().c_str(), "seed.asc", 1), 0);
    ecritascilogo(4002, 596, "SEED");
    ecritasciscale(0, 1, 0, 1, 0, 1, 0);
    for (int t : KINDS) {
        double f[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        ecritascifca(t, 3, 2, f, "e");
        if (t == 80) {
            double p[9] = {};
            int32_t e[4] = {0, 1, 1, 2}, fa[3] = {0, 1, 2};
            ecritascipol(3, 2, 1, p, e, fa);
        }
        if (has_surface_record(t)) {
            CARREAU c = make_car(g, t);
            ecritascisur(c);
            // The point size is worked out before the call, which then clears rat along with the
            // rest.
            free_car(c, 3 + c.rat);
        }
    }
    ecritascibot();
    ASSERT_EQ(fermeasci(), 0);
    const std::string seed = zvtest::read_file(dir.file("seed.asc"));
    // Taken after the seed is built, so it covers only the damaged files.
    const ETAT_ALLOC before = allocator_state();
    // Mostly characters the format itself uses, so many edits still look like numbers or labels
    // and get deep into the readers. The index excludes the closing null.
    const char alphabet[] = "0123456789-+.eE #:ABCDEFGHIJKLMNOPQRSTUVWXYZ\n\r\t";
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int runs = 0;
    // Runs for at least three seconds and at least 50 files, so a slow machine still tries some.
    while (std::chrono::steady_clock::now() < end || runs < 50) {
        std::string s = seed;
        int edits = 1 + (int)(g() % 8);
        for (int i = 0; i < edits; ++i) {
            size_t at = g() % s.size();
            switch (g() % 4) {
            case 0: s[at] = alphabet[g() % (sizeof alphabet - 1)]; break;
            // An erase that reaches past the end is cut off there by std::string.
            case 1: s.erase(at, 1 + g() % 20); break;
            case 2: s.insert(at, std::string(1 + g() % 5, alphabet[g() % (sizeof alphabet - 1)])); break;
            default: s.resize(at); break;
            }
            // A cut at position 0 empties the text, and the next edit would then take a remainder
            // by zero.
            if (s.empty()) s = "R";
        }
        dir.write("f.asc", s);
        // Damage to the content must not hinder the opening; it shows only in the readers.
        ASSERT_EQ(ouvreasci(dir.path().c_str(), "f.asc", 2), 0);
        int v, d, type, colour, layer;
        char n[256], txt[256];
        double sc[7], fca[9];
        if (lireascilogo(nullptr, &v, &d, n) == 0 && lireasciscale(&sc[0], &sc[1], &sc[2], &sc[3], &sc[4], &sc[5], &sc[6]) == 0) {
            // Ends at the first non-zero code, whether the end of the file or a damaged header.
            while (lireascifca(&type, &colour, &layer, fca, txt) == 0) {
                if (type == 80) {
                    int np, ne, nf;
                    double* p;
                    int32_t *e, *f;
                    // Nothing is freed on this way out: a refused record has already released its
                    // arrays, which the check after the loop confirms.
                    if (lireascipol(&np, &ne, &nf, &p, &e, &f) != 0) break;
                    freeC(p, 24u * (unsigned)np), freeC(e, 8u * (unsigned)ne), freeC(f, 12u * (unsigned)nf);
                } else if (has_surface_record(type)) {
                    CARREAU c{};
                    // The kind read from the file decides, and it may differ from the one in the
                    // seed. The same value sizes the arrays when they are freed.
                    int rat = rational(type) ? 1 : 0;
                    if (lireascisur(rat, &c) != 0) break;
                    free_car(c, 3 + rat);
                }
            }
        }
        ASSERT_EQ(fermeasci(), 0);
        ++runs;
    }
    expect_allocator_back_to(before);
}

}  // namespace

namespace {

// Numbers are written and read with a point whatever the locale: a locale with a decimal comma
// is built for the test (skipped where localedef or its sources are missing).
TEST_F(Ascii, NumbersIgnoreTheLocale)
{
    const std::string loc = dir.file("locales").string();
    std::filesystem::create_directories(loc);
    zvtest::RunResult r = zvtest::run_program({"localedef", "-i", "de_DE", "-f", "UTF-8", loc + "/de_DE.UTF-8"});
    // localedef may return a non-zero status for mere warnings, so the test is skipped only if no
    // locale was produced either.
    if (r.status != 0 && !std::filesystem::exists(loc + "/de_DE.UTF-8")) GTEST_SKIP() << "no locale can be built";
    // Restores the locale and the environment on every way out, including the early returns made
    // by GTEST_SKIP and ASSERT; otherwise later tests would run with a decimal comma.
    struct Back {
        ~Back()
        {
            std::setlocale(LC_NUMERIC, "C");
            ::unsetenv("LOCPATH");
        }
    } back;
    ::setenv("LOCPATH", loc.c_str(), 1);
    // The path must already be set at this point, as setlocale looks there for the name.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "the locale does not load";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // Proves the comma is really in force. Without it, the checks that follow would pass and show
    // nothing.
    EXPECT_STREQ(probe, "1,5") << "the test locale has a decimal comma";
    ASSERT_EQ(ouvreasci(dir.path().c_str(), "l.asc", 1), 0);
    ASSERT_EQ(ecritasciscale(1.5, -2.25, 0, 0, 1e-7, 25.4, 0), 1);
    ASSERT_EQ(ecritascibot(), 1);
    ASSERT_EQ(fermeasci(), 0);
    std::string t = zvtest::read_file(dir.file("l.asc"));
    // A positive number has a blank where the minus would stand, so the columns line up.
    EXPECT_NE(t.find("XMIN : 1.500000000000000e+00\n"), std::string::npos);
    EXPECT_NE(t.find("XMAX :-2.250000000000000e+00\n"), std::string::npos);
    // Holds the scale lines alone; lireasciscale can start a file without the logo having been
    // read.
    dir.write("m.asc", "XMIN :1.5\nXMAX :-2.25\nYMIN :0\nYMAX :0\nTOLER:1e-7\nUNIT :25.4\nDIM  :0\n");
    ASSERT_EQ(ouvreasci(dir.path().c_str(), "m.asc", 2), 0);
    double s[7];
    ASSERT_EQ(lireasciscale(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]), 0);
    EXPECT_EQ(fermeasci(), 0);
    // A conversion that obeyed the locale would stop at the point and give 1.
    EXPECT_DOUBLE_EQ(s[0], 1.5);
    EXPECT_DOUBLE_EQ(s[1], -2.25);
    EXPECT_DOUBLE_EQ(s[5], 25.4);
}

}  // namespace
