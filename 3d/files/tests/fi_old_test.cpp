// Readers of old ASCII geometry, tell and VELMORAN files, on files written here and read back:
// the elements they make against coordinates computed here, their error codes, and a fuzz loop
// over damaged VELMORAN files.
#include "fi_old.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>

#include "ba_cal.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_vue.h"
#include "fi_imp_fixture.h"
#include "zvtest.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// ---- old ASCII ----

struct BLOC {
    int genre = 0, couleur = 0;
    // Without element the block makes nothing. limite chooses a segment rather than an infinite
    // line for genre 2, and an arc rather than a circle for genre 3. trigo tells which of the two
    // arc angles comes first.
    bool element = true, trigo = false, limite = false;
    // The meaning depends on the kind: a point is x, y; a segment x1, y1, unused, x2, y2; a line
    // x, y, angle; an arc centre x, y, radius, then two angles in radians. In a header the first
    // four are the extent.
    double r[5] = {0, 0, 0, 0, 0};
};

// A block is 23 lines: two integers, sixteen flags, five reals. The error cases below cut blocks
// by line count, so a change to this layout shifts the codes they expect.
std::string bloc(const BLOC& b, bool entete = false)
{
    std::ostringstream o;
    // Seventeen digits let a double come back from text unchanged, which the exact comparison of
    // arc centres in the random test relies on.
    o.precision(17);
    o << "7\n8 ; unused\n";
    for (int n = 1; n <= 16; ++n) {
        bool f = false;
        // A header keeps its sixteen flags at 0 whatever the BLOC holds, even though element is
        // true by default.
        if (!entete) {
            if (n <= 4)
                f = (b.genre >> (n - 1)) & 1;
            else if (n <= 8)
                f = (b.couleur >> (n - 5)) & 1;
            else if (n == 9)
                f = b.element;
            else if (n == 10)
                f = b.trigo;
            else if (n == 11)
                f = b.limite;
        }
        o << (f ? "1" : "0") << "\n";
    }
    for (double r : b.r)
        o << r << "\n";
    return o.str();
}

class Readers : public fiimp::Piece {
protected:
    // Returns -1 when the open fails, otherwise the code of trait_geoa. The name passed to the
    // open ends in .GEO while the file on disk ends in .TXT, so the open has to change the
    // extension itself.
    int lit_ascii(const std::string& texte, double* etendue, const char* nom = "OLD.TXT")
    {
        // The unnamed stream is destroyed at the end of this statement, so the text is on disk
        // before the reader opens it.
        std::ofstream(dir_ / nom) << texte;
        char a[256], n[] = "OLD.GEO";
        snprintf(a, sizeof a, "%s", dir_.c_str());
        if (ouvre_fic_ascii_zor(a, n) != 0)
            return -1;
        const int r = trait_geoa(etendue);
        ferme_fic_ascii_zor();
        return r;
    }
    static void attend(const fiimp::ELEMENT& e, int type, int couleur, int couche, int trait,
                       int plan, std::vector<double> fca, const std::string& quoi)
    {
        EXPECT_EQ(e.type, type) << quoi;
        EXPECT_EQ(e.couleur, couleur) << quoi;
        EXPECT_EQ(e.couche, couche) << quoi;
        EXPECT_EQ(e.trait, trait) << quoi;
        EXPECT_EQ(e.plan, plan) << quoi;
        // Expected coordinates are padded with zeros up to nine, so a value left in a slot the
        // element does not use is a failure too.
        fca.resize(9, 0.0);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(e.fca[i], fca[i], 1e-6) << quoi << " coordinate " << i;
    }
};

TEST_F(Readers, OldAsciiBlocksMakeTheirElements)
{
    // The arc cases have centre (1, 1), radius 2 and angles 0 and 0.5, so their ends are (3, 1)
    // and (1 + 2 cos 0.5, 1 + 2 sin 0.5). The clockwise case expects these two ends swapped.
    const double c30 = std::cos(0.5), s30 = std::sin(0.5);
    const struct {
        const char* quoi;
        BLOC b;
        int type;   // 0: nothing made
        int sens;   // 1 trigonometric, 0 clockwise, -1 not checked
        std::vector<double> fca;
    } cases[] = {
        {"point", {1, 5, true, false, false, {1, 2, 0, 0, 0}}, 1, -1, {1, 2, 0}},
        {"segment", {2, 9, true, false, true, {0, 0, 0, 3, 4}}, 2, -1, {0, 0, 0, 3, 4, 0}},
        {"null segment", {2, 9, true, false, true, {1, 1, 0, 1, 1}}, 0, -1, {}},
        {"line", {2, 0, true, false, false, {1, 1, PI / 2, 0, 0}}, 5, -1, {1, 1, 0, 1, 2, 0}},
        {"arc trigo", {3, 15, true, true, true, {1, 1, 2, 0, 0.5}}, 3, 1,
         {3, 1, 0, 1 + 2 * c30, 1 + 2 * s30, 0, 1, 1, 0}},
        // The fictitious history the element then gets sets its arc flag.
        {"arc clockwise", {3, 3, true, false, true, {1, 1, 2, 0, 0.5}}, 3, 1,
         {1 + 2 * c30, 1 + 2 * s30, 0, 3, 1, 0, 1, 1, 0}},
        {"circle", {3, 2, true, false, false, {-1, 0, 4, 0, 0}}, 6, -1, {3, 0, 0, 3, 0, 0, -1, 0, 0}},
        {"null radius", {3, 2, true, false, false, {-1, 0, 0, 0, 0}}, 0, -1, {}},
        {"no element flag", {1, 5, false, false, false, {1, 2, 0, 0, 0}}, 0, -1, {}},
        {"unknown kind", {7, 5, true, false, false, {1, 2, 0, 0, 0}}, 0, -1, {}},
    };
    for (const auto& c : cases) {
        BLOC entete;
        entete.r[0] = -5, entete.r[1] = 5, entete.r[2] = -6, entete.r[3] = 6;
        double etendue[4] = {0, 0, 0, 0};
        // Elements pile up in one database over the cases, so a case is judged by the growth of
        // the last number, not by a total.
        const int avant = dernier_elt();
        EXPECT_EQ(lit_ascii(bloc(entete, true) + bloc(c.b), etendue), 0) << c.quoi;
        EXPECT_EQ(std::vector<double>(etendue, etendue + 4), (std::vector<double>{-5, 5, -6, 6}));
        const int faits = dernier_elt() - avant;
        ASSERT_EQ(faits, c.type ? 1 : 0) << c.quoi;
        if (!c.type)
            continue;
        const fiimp::ELEMENT e = elements().back();
        attend(e, c.type, c.b.couleur, 0, 0, test_revolution(), c.fca, c.quoi);
        if (c.sens >= 0) {
            // l_sens takes no argument, so the element must first be read with lit_elt.
            ASSERT_TRUE(lit_elt(dernier_elt()));
            EXPECT_EQ(l_sens(), c.sens) << c.quoi;
        }
    }
}

TEST_F(Readers, OldAsciiArcsLieOnTheirCircleForRandomCases)
{
    // The fixed seed gives the same arcs on each run. The braces of ARC below evaluate their draws
    // from left to right, so the order of the fields is part of the sequence.
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(-100, 100), a(0, 2 * PI), r(0.01, 50);
    // The radius starts at 0.01 to keep the angle check meaningful: rounding near coordinate 100
    // is about 1.4e-14, which on that radius is an angle error of about 1.4e-12, well under the
    // 1e-9 allowed.
    std::string texte = bloc(BLOC{}, true);
    struct ARC { double x, y, r, a4, a5; bool trigo; };
    std::vector<ARC> arcs;
    for (int k = 0; k < 50; ++k) {
        ARC c{u(g), u(g), r(g), a(g), a(g), k % 2 == 0};
        arcs.push_back(c);
        texte += bloc({3, k % 16, true, c.trigo, true, {c.x, c.y, c.r, c.a4, c.a5}});
    }
    double etendue[4];
    ASSERT_EQ(lit_ascii(texte, etendue), 0);
    const std::vector<fiimp::ELEMENT> v = elements();
    ASSERT_EQ(v.size(), arcs.size());
    for (size_t k = 0; k < v.size(); ++k) {
        const ARC& c = arcs[k];
        const double* f = v[k].fca;
        EXPECT_NEAR(std::hypot(f[0] - c.x, f[1] - c.y), c.r, 1e-9);
        EXPECT_NEAR(std::hypot(f[3] - c.x, f[4] - c.y), c.r, 1e-9);
        const double debut = std::atan2(f[1] - c.y, f[0] - c.x);
        // The stored arc starts at the fourth real when trigo is set and at the fifth when it is
        // not, the ends being exchanged for a clockwise arc.
        const double attendu = c.trigo ? c.a4 : c.a5;
        // atan2 answers between -PI and PI while the angles are drawn from 0 to 2 PI. An angle of
        // 6 comes back as about -0.283, and remainder reduces the difference of -2 PI to 0.
        EXPECT_NEAR(std::remainder(debut - attendu, 2 * PI), 0.0, 1e-9);
        EXPECT_EQ(f[6], c.x);
        EXPECT_EQ(f[7], c.y);
    }
}

TEST_F(Readers, OldAsciiValuesAndFlags)
{
    // Blank lines, comment-only lines and a lone point read as 0 without error. Text that is no
    // number and a number too large for a double both give 2.
    const struct {
        const char* ligne;
        double valeur;
        int err;
    } valeurs[] = {{"12.5 ; width", 12.5, 0}, {"", 0, 0},       {"   ", 0, 0},
                   {"; only a comment", 0, 0}, {"  007  ", 7, 0}, {".", 0, 0},
                   {"-3.25", -3.25, 0},         {"abc", 0, 2},     {"1e999", 0, 2}};
    for (const auto& v : valeurs) {
        std::ofstream(dir_ / "V.TXT") << v.ligne << "\n";
        char a[256], n[] = "V.TXT";
        snprintf(a, sizeof a, "%s", dir_.c_str());
        ASSERT_EQ(ouvre_fic_ascii_zor(a, n), 0);
        // Starting from 99 shows whether a blank line really stores 0 or just leaves the variable
        // alone.
        double x = 99;
        int err = 0;
        lecture_reel(&x, &err);
        EXPECT_EQ(err, v.err) << v.ligne;
        if (!v.err) {
            EXPECT_EQ(x, v.valeur) << v.ligne;
        }
        // err is not reset between the calls: after a good line the end of the file gives 100,
        // while an earlier 2 is still there after the second call.
        lecture_reel(&x, &err);
        EXPECT_EQ(err, v.err ? v.err : 100) << "at the end, " << v.ligne;
        ferme_fic_ascii_zor();
    }
    // Flag lines: "1" and "  1" set, "0" and "x1" do not.
    std::ofstream f(dir_ / "F.TXT");
    // The first character that is not a space decides, so "10" is set and "01" is not. The \r\n
    // ending checks that a carriage return does not disturb the flag, even on an empty line.
    for (const char* l : {"1", "  1", "0", "x1", "1 ; set", "", "10", "01"})
        f << l << "\r\n";
    // Eight more lines bring the file to the sixteen flags that lecture_boolean reads.
    for (int k = 0; k < 8; ++k)
        f << "0\n";
    // This stream has a name and lives to the end of the test, so it must be closed by hand for
    // its lines to reach the file before the open.
    f.close();
    char a[256], n[] = "F.TXT";
    snprintf(a, sizeof a, "%s", dir_.c_str());
    ASSERT_EQ(ouvre_fic_ascii_zor(a, n), 0);
    unsigned char flags[16];
    // The value 7 is neither flag value, so an entry the reader did not write would show.
    memset(flags, 7, sizeof flags);
    int err = 0;
    lecture_boolean(flags, &err);
    EXPECT_EQ(err, 0);
    const unsigned char attendu[16] = {1, 1, 0, 0, 1, 0, 1, 0};
    EXPECT_EQ(std::vector<unsigned char>(flags, flags + 16),
              std::vector<unsigned char>(attendu, attendu + 16));
    ferme_fic_ascii_zor();
    // Kind and colour from their four flags.
    unsigned char b[16] = {1, 1, 0, 1, 0, 1, 1, 1};
    // The first four flags 1, 1, 0, 1 make 1 + 2 + 8 = 11, and the next four 0, 1, 1, 1 make 2 + 4
    // + 8 = 14.
    EXPECT_EQ(whattypeel(b), 11);
    EXPECT_EQ(whatcolor(b), 14);
}

TEST_F(Readers, OldAsciiErrorsGiveTheCodeOfThePartThatFailed)
{
    const std::string entete = bloc(BLOC{}, true);
    const std::string point = bloc({1, 1, true, false, false, {1, 2, 0, 0, 0}});
    // Keeps the first lignes lines, newlines included. The text must have at least that many: when
    // find fails, npos + 1 is 0 and the count starts again from the beginning.
    auto coupe = [](const std::string& s, int lignes) {
        size_t p = 0;
        for (int k = 0; k < lignes; ++k)
            p = s.find('\n', p) + 1;
        return s.substr(0, p);
    };
    const struct {
        const char* quoi;
        std::string texte;
        int code;
        int faits;
    } cases[] = {
        {"empty", "", 11, 0},
        {"header cut after its first integer", coupe(entete, 1), 12, 0},
        {"header cut in its flags", coupe(entete, 6), 13, 0},
        {"header cut in its reals", coupe(entete, 20), 14, 0},
        {"header only", entete, 50, 0},
        {"element cut after its first integer", entete + coupe(point, 1), 15, 0},
        {"element cut in its flags", entete + point + coupe(point, 10), 16, 1},
        {"element with a bad real", entete + coupe(point, 18) + "abc\n0\n0\n", 17, 0},
        {"complete blocks", entete + point + point, 0, 2},
        {"bad first integer ends the file", entete + point + "x\n", 0, 1},
    };
    for (const auto& c : cases) {
        const int avant = dernier_elt();
        double etendue[4];
        EXPECT_EQ(lit_ascii(c.texte, etendue), c.code) << c.quoi;
        // A failure does not undo earlier blocks: the element made before the cut one stays.
        EXPECT_EQ(dernier_elt() - avant, c.faits) << c.quoi;
    }
    // The lower-case extension is tried after the upper-case one; neither gives 1.
    fiimp::fs::remove(dir_ / "OLD.TXT");
    double etendue[4];
    EXPECT_EQ(lit_ascii(entete + point, etendue, "OLD.txt"), 0);
    fiimp::fs::remove(dir_ / "OLD.txt");
    char a[256], n[] = "OLD.GEO";
    snprintf(a, sizeof a, "%s", dir_.c_str());
    EXPECT_EQ(ouvre_fic_ascii_zor(a, n), 1);
}

TEST_F(Readers, OldAsciiElementFailuresAreReturned)
{
    const std::string texte = bloc(BLOC{}, true) + bloc({1, 1, true, false, false, {1, 2, 0, 0, 0}});
    double etendue[4];
    // A database that takes no more element gives 6 and makes nothing.
    const int garde = MAXELT_gen;
    // With this limit the very next element is already refused.
    MAXELT_gen = dernier_elt() + 1;
    const std::vector<char> avant = octets();
    EXPECT_EQ(lit_ascii(texte, etendue), 6);
    // The limit is a global, so it is put back at once; the expectation above does not leave the
    // test when it fails, so this line is still reached.
    MAXELT_gen = garde;
    // Comparing the database bytes, not just the element count, shows that the refused element
    // left no partial write.
    EXPECT_EQ(octets(), avant);
}

// ---- tell ----

struct ENTITE {
    int code, plume, trait, couche;
    double p[5];
};
// The replacement reader is made of plain functions without a context argument, so its entities,
// its position and its results live in these globals, which the tests fill beforehand.
std::vector<ENTITE> entites;
size_t suivante = 0;
int limite_ok = 0;
std::string ouvert;

int tell_ouvre(char* chemin) { ouvert = chemin; return 0; }
// Despite its name, limite_ok is the return code: 0 is success and 1 is failure. The extent is
// filled in either case.
int tell_limite(double* a, double* b, double* c, double* d)
{
    *a = -1, *b = 9, *c = -2, *d = 8;
    return limite_ok;
}
// Hands out one entity per call and returns 1 once the list is used up, which is how trait_tell
// learns where the drawing ends.
int tell_entite(int* code, int* plume, int* trait, int* couche, double* p1, double* p2, double* p3,
                double* p4, double* p5)
{
    if (suivante >= entites.size())
        return 1;
    const ENTITE& e = entites[suivante++];
    *code = e.code, *plume = e.plume, *trait = e.trait, *couche = e.couche;
    *p1 = e.p[0], *p2 = e.p[1], *p3 = e.p[2], *p4 = e.p[3], *p5 = e.p[4];
    return 0;
}
int tell_ferme() { return 0; }

class Tell : public Readers {
protected:
    void SetUp() override
    {
        Readers::SetUp();
        // The system's own reader is kept, both to be restored in TearDown and to be tried in the
        // last part of the open test.
        garde_ = fi_lecteur_tell;
        fi_lecteur_tell = {tell_ouvre, tell_limite, tell_entite, tell_ferme};
        // The globals outlive a test, so what an earlier one left must be cleared here.
        entites.clear();
        suivante = 0;
        limite_ok = 0;
    }
    void TearDown() override
    {
        fi_lecteur_tell = garde_;
        Readers::TearDown();
    }
    LECTEUR_TELL garde_;
};

TEST_F(Tell, EntitiesMapOntoElements)
{
    // A unit side at 45 degrees advances by sqrt(0.5), about 0.707, in x and in y.
    const double r2 = std::sqrt(0.5);
    const struct {
        const char* quoi;
        ENTITE e;
        // Angles are in degrees here, unlike the old ASCII blocks. A negative radius exchanges the
        // ends of an arc, and a circle uses its absolute value: centre (1, 1) with -3 gives the
        // point (4, 1). A rectangle becomes four segments, its width laid along the angle.
        std::vector<std::vector<double>> fca;   // one per element made
        // Colour and style are translated from the pen and the line style of the entity: pen 1
        // gives colour 6 and style 5 gives 2, while the layer passes through unchanged.
        int type, couleur, trait;
    } cases[] = {
        {"point 3", {3, 1, 1, 4, {1, 2, 0, 0, 0}}, {{1, 2, 0}}, 1, 6, 2},
        {"point 7", {7, 4, 3, 4, {1, 2, 0, 0, 0}}, {{1, 2, 0}}, 1, 1, 3},
        {"segment", {1, 6, 5, 2, {0, 0, 3, 4, 0}}, {{0, 0, 0, 3, 4, 0}}, 2, 2, 2},
        {"null segment", {1, 6, 5, 2, {1, 1, 1, 1, 0}}, {}, 0, 0, 0},
        {"arc", {2, 7, 4, 1, {0, 0, 2, 0, 90}}, {{2, 0, 0, 0, 2, 0, 0, 0, 0}}, 3, 4, 3},
        {"arc reversed", {2, 8, 6, 1, {0, 0, -2, 0, 90}}, {{0, 2, 0, 2, 0, 0, 0, 0, 0}}, 3, 3, 3},
        {"arc with a negative angle", {2, 8, 7, 1, {0, 0, 1, -90, 0}},
         {{0, -1, 0, 1, 0, 0, 0, 0, 0}}, 3, 3, 3},
        {"null arc", {2, 9, 8, 1, {0, 0, 1, 10, 10}}, {}, 0, 0, 0},
        {"line", {8, 9, 8, 1, {1, 1, 90, 0, 0}}, {{1, 1, 0, 1, 2, 0}}, 5, 9, 8},
        {"circle 5", {5, 2, 0, 0, {1, 1, -3, 0, 0}}, {{4, 1, 0, 4, 1, 0, 1, 1, 0}}, 6, 2, 0},
        {"circle 9", {9, 2, 0, 0, {1, 1, 3, 0, 0}}, {{4, 1, 0, 4, 1, 0, 1, 1, 0}}, 6, 2, 0},
        {"rectangle", {6, 1, 1, 0, {0, 0, 2, 1, 0}},
         {{0, 0, 0, 2, 0, 0}, {2, 0, 0, 2, 1, 0}, {2, 1, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0}}, 2, 6, 2},
        {"rectangle at -90 degrees", {6, 1, 1, 0, {0, 0, 2, 1, -90}},
         {{0, 0, 0, 0, -2, 0}, {0, -2, 0, 1, -2, 0}, {1, -2, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 0}}, 2, 6, 2},
        {"rectangle at 45 degrees", {6, 1, 1, 0, {0, 0, 1, 1, 45}},
         {{0, 0, 0, r2, r2, 0}, {r2, r2, 0, 0, 2 * r2, 0}, {0, 2 * r2, 0, -r2, r2, 0},
          {-r2, r2, 0, 0, 0, 0}}, 2, 6, 2},
        {"rectangle of width 0", {6, 1, 1, 0, {0, 0, 0, 1, 0}}, {}, 0, 0, 0},
        {"unknown code", {4, 1, 1, 0, {0, 0, 0, 1, 0}}, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        entites = {c.e};
        // The previous case left the position at the end of its list; without this reset the new
        // entity would not be handed out.
        suivante = 0;
        const int avant = dernier_elt();
        double etendue[4] = {0, 0, 0, 0};
        EXPECT_EQ(trait_tell(etendue), 0) << c.quoi;
        EXPECT_EQ(std::vector<double>(etendue, etendue + 4), (std::vector<double>{-1, 9, -2, 8}));
        const std::vector<fiimp::ELEMENT> v = elements();
        ASSERT_EQ(dernier_elt() - avant, static_cast<int>(c.fca.size())) << c.quoi;
        // The new elements are the last ones of the list, so the index counts back from its end. A
        // case that makes nothing skips the loop.
        for (size_t k = 0; k < c.fca.size(); ++k)
            attend(v[v.size() - c.fca.size() + k], c.type, c.couleur, c.e.couche, c.trait,
                   test_revolution(), c.fca[k], c.quoi);
    }
}

TEST_F(Tell, OpenComposesThePathAndAFailedExtentGivesOne)
{
    char a[256], n[] = "DRAW.TEL";
    snprintf(a, sizeof a, "%s", dir_.c_str());
    EXPECT_EQ(ouvre_fic_tell(a, n), 0);
    EXPECT_EQ(ouvert, (dir_ / "DRAW.TEL").string());
    limite_ok = 1;
    entites = {{3, 1, 1, 0, {1, 2, 0, 0, 0}}};
    // The entity set above is valid, so an unchanged database shows that the failed extent stops
    // the reading before any element is made.
    const std::vector<char> avant = octets();
    double etendue[4];
    EXPECT_EQ(trait_tell(etendue), 1);
    EXPECT_EQ(octets(), avant);
    // The reader of this system refuses every file.
    fi_lecteur_tell = garde_;
    EXPECT_EQ(ouvre_fic_tell(a, n), 1);
    EXPECT_EQ(trait_tell(etendue), 1);
    EXPECT_EQ(std::vector<double>(etendue, etendue + 4), (std::vector<double>{0, 0, 0, 0}));
}

// ---- VELMORAN ----

void le16(std::string& s, int v)
{
    // Low byte first: page 213 is written as the bytes D5 00.
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
void lef(std::string& s, float f)
{
    // The bits are copied into an integer and shifted out, so the file is little-endian whatever
    // the byte order of the machine running the test.
    uint32_t i;
    memcpy(&i, &f, 4);
    for (int k = 0; k < 4; ++k)
        s += static_cast<char>((i >> (8 * k)) & 0xff);
}
// One record is 28 bytes: a 2-byte code, six 4-byte floats and a 2-byte page. A segment is given
// by its middle, angle a and half length d: middle (1, 2), angle 0 and d 1 make (0, 2) to (2, 2).
// An arc starts at angle a and sweeps d, clockwise when r is negative.
std::string dsa(int code, float x, float y, float a, float d, float r, float c0, int page)
{
    std::string s;
    le16(s, code);
    for (float f : {x, y, a, d, r, c0})
        lef(s, f);
    le16(s, page);
    return s;
}
std::string floats(std::initializer_list<float> v)
{
    std::string s;
    for (float f : v)
        lef(s, f);
    return s;
}

// The views the reader places its elements in exist before it reads, so it finds them; the
// cases name them by these markers.
enum { VUE_DESSUS = 41, VUE_GAUCHE = 42, VUE_REVOLUTION = 43 };

class Velmoran : public Readers {
protected:
    void SetUp() override
    {
        Readers::SetUp();
        // The order of creation must follow the markers above, since plan() uses a marker minus
        // VUE_DESSUS as the index.
        vues_[0] = cree_vuedessus();
        vues_[1] = cree_vuegauche();
        vues_[2] = cree_revolution();
        for (int v : vues_)
            ASSERT_NE(v, 0);
        // Numbers from here on belong to the test; the fuzz loop deletes down to this one and
        // leaves alone whatever creating the views may have added.
        premier_ = dernier_elt() + 1;
    }
    void TearDown() override
    {
        // A test that stops on a failed assertion can leave the files open. After a normal run
        // they have been closed already, so this call must also bear a second close.
        ferme_fic_velmoran();
        Readers::TearDown();
    }
    // The plane of a case: a view's marker gives the view's plane.
    int plan(int p) const { return p >= VUE_DESSUS && p <= VUE_REVOLUTION ? vues_[p - VUE_DESSUS] : p; }
    int vues_[3] = {};
    // Writes the three files (a null text leaves one out) and reads them.
    int lit(const char* txt, const std::string* d, const std::string* p, double* etendue)
    {
        // Files of the previous call are removed first, otherwise a null argument would still find
        // an old file.
        for (const char* e : {".TXT", ".DSA", ".PMA"})
            fiimp::fs::remove(dir_ / (std::string("MILL") + e));
        if (txt)
            std::ofstream(dir_ / "MILL.TXT") << txt << "\n";
        if (d)
            std::ofstream(dir_ / "MILL.DSA", std::ios::binary) << *d;
        if (p)
            std::ofstream(dir_ / "MILL.PMA", std::ios::binary) << *p;
        char a[256], n[] = "MILL.DSA";
        snprintf(a, sizeof a, "%s", dir_.c_str());
        if (ouvre_fic_velmoran(a, n) != 0)
            return -1;
        const int r = trait_velmoran(etendue);
        ferme_fic_velmoran();
        return r;
    }
    // The first record of an element file carries the extent as xmin, ymin, xmax, ymax, while the
    // reader returns it as xmin, xmax, ymin, ymax: -10, 10, -20, 20.
    const std::string etendue_ = dsa(0, -10, -20, 10, 20, 0, 0, 0);
};

TEST_F(Velmoran, MachineKindFromTheFirstLine)
{
    const struct {
        const char* ligne;
        // FRAISAGE alone gives 2, but together with TOURNAGE it gives 1. A line with no known word
        // gives 5, the same as TOURNAGE, and a missing file gives 0.
        int usi;
    } cases[] = {{"MACHINE FRAISAGE", 2}, {"TOURNAGE", 5},          {"X TOURNAGE FRAISAGE", 1},
                 {"A CENTRE ELECTRO", 3}, {"EDM: ELECTRO", 4},
                 // Only a word found after the first character counts.
                 {"ELECTROEROSION", 5},
                 {"nothing", 5},          {nullptr, 0}};
    for (const auto& c : cases) {
        double e[4];
        EXPECT_EQ(lit(c.ligne, &etendue_, nullptr, e), 0);
        EXPECT_EQ(usi, c.usi) << (c.ligne ? c.ligne : "no file");
    }
}

TEST_F(Velmoran, ElementRecordsTakeLayerViewColourAndStyleFromTheirPage)
{
    const struct {
        const char* quoi;
        const char* machine;   // null: no kind file
        // The page holds the layer, then an optional view digit, then the colour: 213 is layer 2,
        // view 1, colour 3, and 23 is layer 2, colour 3 with no view. Points take colour 6
        // whatever the page says.
        std::string rec;
        int type, couche, couleur, trait, plan;
        // The top view turns (x, y) into (y, -x), so (2, 2) becomes (2, -2); the left view
        // exchanges x and y. The revolution view, used for view 2 on a turning machine, keeps the
        // coordinates.
        std::vector<double> fca;
    } cases[] = {
        {"segment page 213", nullptr, dsa(4, 1, 2, 0, 1, 0, 0, 213), 2, 2, 3, 0, 0, {0, 2, 0, 2, 2, 0}},
        {"segment page 23", nullptr, dsa(4, 1, 2, 0, 1, 0, 2, 23), 2, 2, 3, 2, 0, {0, 2, 0, 2, 2, 0}},
        {"page 23 on a milling machine", "MACHINE FRAISAGE", dsa(4, 1, 2, 0, 1, 0, 3, 123), 2, 1, 3, 3,
         VUE_DESSUS, {2, 0, 0, 2, -2, 0}},
        {"point keeps colour 6", nullptr, dsa(1, 1, 2, 0, 0, 0, 3, 57), 1, 5, 6, 0, 0, {1, 2, 0}},
        {"short line is infinite", nullptr, dsa(4, 1, 2, PI / 2, 0, 0, 4, 12), 5, 1, 2, 3, 0,
         {1, 2, 0, 1, 3, 0}},
        {"c0 10 makes an infinite line", nullptr, dsa(4, 1, 2, 0, 5, 0, 10, 12), 5, 1, 2, 0, 0,
         {1, 2, 0, 2, 2, 0}},
        {"arc", nullptr, dsa(5, 0, 0, 0, PI / 2, 2, 0, 14), 3, 1, 4, 0, 0,
         {2, 0, 0, 0, 2, 0, 0, 0, 0}},
        {"clockwise arc", nullptr, dsa(5, 0, 0, PI / 2, PI / 2, -2, 0, 14), 3, 1, 4, 0, 0,
         {2, 0, 0, 0, 2, 0, 0, 0, 0}},
        {"arc of no sweep is a circle", nullptr, dsa(5, 0, 0, 0, 0, 2, 0, 14), 6, 1, 4, 0, 0,
         {2, 0, 0, 2, 0, 0, 0, 0, 0}},
        {"left view", nullptr, dsa(1, 1, 2, 0, 0, 0, 0, 131), 1, 1, 6, 0, VUE_GAUCHE, {2, 1, 0}},
        {"turning", "TOUR: TOURNAGE", dsa(1, 1, 2, 0, 0, 0, 0, 121), 1, 1, 6, 0, VUE_REVOLUTION, {1, 2, 0}},
        {"view 4 makes nothing", nullptr, dsa(1, 1, 2, 0, 0, 0, 0, 141), 0, 0, 0, 0, 0, {}},
        {"unknown code", nullptr, dsa(3, 1, 2, 0, 0, 0, 0, 11), 0, 0, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        const std::string d = etendue_ + c.rec;
        const int avant = dernier_elt();
        double e[4] = {0, 0, 0, 0};
        EXPECT_EQ(lit(c.machine, &d, nullptr, e), 0) << c.quoi;
        EXPECT_EQ(std::vector<double>(e, e + 4), (std::vector<double>{-10, 10, -20, 20}));
        ASSERT_EQ(dernier_elt() - avant, c.type ? 1 : 0) << c.quoi;
        if (c.type)
            attend(elements().back(), c.type, c.couleur, c.couche, c.trait, plan(c.plan), c.fca, c.quoi);
    }
}

TEST_F(Velmoran, ProfilesAreChainedAndPointSetsMakePoints)
{
    // A segment from (0,0) to (2,0), a clockwise arc of centre (3,0), and a second segment.
    const std::string p = floats({8, 1, 0, 0, 12, 3, 0, 0, 0, 0, 0,       //
                                  4, 1, 0, 0, 1, 0,                     //
                                  5, 3, 0, static_cast<float>(PI / 2), static_cast<float>(PI / 2), -1,
                                  4, 4, 1, 0, 1, 0,                     //
                                  99,                                   // unknown kind: skipped
                                  10, 2, 0, 0, 205, 0, 0, 2, 7, 8, 0, 9, 10, 0});
    double e[4];
    ASSERT_EQ(lit(nullptr, &etendue_, &p, e), 0);
    const std::vector<fiimp::ELEMENT> v = elements();
    ASSERT_EQ(v.size(), 5u);
    attend(v[0], 2, 4, 2, 0, 0, {0, 0, 0, 2, 0, 0}, "segment");
    // The clockwise arc (from (3, 1) to (4, 0) counter-clockwise) ends at the chained point;
    // its start is kept for the segment after it.
    attend(v[1], 3, 4, 2, 0, 0, {4, 0, 0, 2, 0, 0, 3, 0, 0}, "arc");
    // Alone, this segment would run from (3, 1) to (5, 1); chaining replaces its start with (4,
    // 0), where the arc was left.
    attend(v[2], 2, 4, 2, 0, 0, {4, 0, 0, 5, 1, 0}, "chained segment");
    attend(v[3], 1, 3, 5, 0, plan(VUE_DESSUS), {8, -7, 0}, "point of a set in the top view");
    attend(v[4], 1, 3, 5, 0, plan(VUE_DESSUS), {10, -9, 0}, "second point");
}

TEST_F(Velmoran, CutRecordsGive22AndKeepWhatWasMade)
{
    const std::string seg = dsa(1, 1, 2, 0, 0, 0, 0, 11);
    // The last record has 27 of its 28 bytes, the smallest possible cut.
    const std::string d = etendue_ + seg + seg.substr(0, 27);
    double e[4];
    EXPECT_EQ(lit(nullptr, &d, nullptr, e), 22);
    EXPECT_EQ(elements().size(), 1u);
    // The header announces two records: the first is a complete point and the second stops after
    // its kind. The point is made before 22 is returned, hence the second element in all.
    const std::string p = floats({8, 1, 0, 0, 11, 2, 0, 0, 0, 0, 0, 1, 5, 5, 0, 0, 0, 1});
    EXPECT_EQ(lit(nullptr, &etendue_, &p, e), 22);
    EXPECT_EQ(elements().size(), 2u);
    // No element file: the open fails; no profile file: only the elements are read.
    EXPECT_EQ(lit(nullptr, nullptr, &p, e), -1);
    EXPECT_EQ(lit(nullptr, &d, nullptr, e), 22);
}

TEST_F(Velmoran, FilesAreOpenedReadOnly)
{
    const std::string d = etendue_ + dsa(1, 1, 2, 0, 0, 0, 0, 11);
    std::ofstream(dir_ / "MILL.DSA", std::ios::binary) << d;
    std::ofstream(dir_ / "MILL.PMA", std::ios::binary) << floats({99});
    // Without write permission an open for writing fails for an ordinary user. A privileged one is
    // not stopped by it, so the content and modification time are compared as well.
    chmod((dir_ / "MILL.DSA").c_str(), 0444);
    chmod((dir_ / "MILL.PMA").c_str(), 0444);
    const auto avant = fiimp::fs::last_write_time(dir_ / "MILL.DSA");
    char a[256], n[] = "MILL.DSA";
    snprintf(a, sizeof a, "%s", dir_.c_str());
    ASSERT_EQ(ouvre_fic_velmoran(a, n), 0);
    double e[4];
    EXPECT_EQ(trait_velmoran(e), 0);
    EXPECT_EQ(ferme_fic_velmoran(), 0);
    EXPECT_EQ(zvtest::read_file(dir_ / "MILL.DSA"), d);
    EXPECT_EQ(fiimp::fs::last_write_time(dir_ / "MILL.DSA"), avant);
}

TEST_F(Velmoran, DamagedFilesAreReadSafely)
{
    std::mt19937 g(1234);
    std::uniform_int_distribution<int> octet(0, 255), longueur(0, 400), genre(0, 3);
    int lus = 0;
    for (int k = 0; k < 300; ++k) {
        // The extent record stays intact, so the damage begins with the element records.
        std::string d = etendue_, p;
        const int n = longueur(g);
        for (int i = 0; i < n; ++i)
            d += static_cast<char>(octet(g));
        // Profile files made of plausible records with random values, or random bytes.
        if (genre(g) == 0) {
            for (int i = 0; i < n; ++i)
                p += static_cast<char>(octet(g));
        } else {
            std::uniform_real_distribution<float> v(-300, 300);
            // The header announces n % 7 records, but up to two floats are left out below, so the
            // reader then takes the start of the next header as the end of a record.
            p = floats({8, 1, 0, 0, v(g), static_cast<float>(n % 7), 0, 0, 0, 0, 0});
            for (int i = 0; i < 6 * (n % 7) - (k % 3); ++i)
                p += floats({v(g)});
            // A point count of 1e30 fits no integer and has no points behind it, so a reader that
            // converted or trusted it blindly would go astray.
            p += floats({10, 1, 0, 0, v(g), 0, 0, static_cast<float>(1e30)});
        }
        double e[4];
        const int r = lit(nullptr, &d, &p, e);
        // Besides a full read, a cut record (22) and a database that takes no more elements (6)
        // are acceptable outcomes.
        EXPECT_TRUE(r == 0 || r == 22 || r == 6) << k << " gave " << r;
        lus += r == 0;
        // Elements made from random records add up over the 300 rounds; clearing them now and then
        // keeps the database from filling and the later rounds from ending early with 6.
        if (dernier_elt() > 2000) {
            for (int m = dernier_elt(); m >= premier_; --m)
                supprime_elt(m);
        }
    }
    // At least one round must read to the end, otherwise the loop could pass on error codes alone.
    EXPECT_GT(lus, 0);
}

}  // namespace
