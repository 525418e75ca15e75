// Data files on real files in a private directory: the layout written byte for byte, values read
// back by index, the older generation read and converted, the listing and fuzzed files.
#include "fi_zor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <random>
#include <string>

#include "ba_clc.h"
#include "fi_test.h"
#include "zvtest.h"

namespace {

using fitest::Bytes;
using fitest::f64_at;
using fitest::i32_at;
namespace fs = std::filesystem;

// The three file helpers work as a set: cree returns the date that attendu then needs to rebuild
// the same file independently, and ecrit_ancien makes the input of the conversion test. Because
// attendu never calls the code under test, a layout error there cannot hide itself.
class DataFile : public fitest::Dir {
protected:
    // Creates a data file and returns the creation date it holds (the clock read around it).
    std::string cree(const char* nom, const char* titre, int version, int type)
    {
        // The clock text can change while the file is being made, which would leave the held date
        // uncertain. The file is then made again until both readings agree, so creation must also
        // succeed over an existing file.
        for (;;) {
            char avant[256], apres[256], n[80], t[80];
            recup_temps(avant);
            // Name and title go in through writable local arrays, filled again on each pass, so
            // nothing the call may do to them carries over to the next pass.
            snprintf(n, sizeof n, "%s", nom);
            snprintf(t, sizeof t, "%s", titre);
            EXPECT_EQ(creer_zor(rep(), n, t, version, type), 0);
            recup_temps(apres);
            if (strcmp(avant, apres) == 0)
                return avant;
        }
    }
    // The current layout of a file, written independently.
    static std::string attendu(const std::string& titre, int version, int type,
                               const std::string& date, const int32_t* e = nullptr,
                               const double* r = nullptr, const ZOR_STRING* s = nullptr)
    {
        Bytes b;
        b.str("NEW TECHNIC FILE : 01", 80);
        // The three counts describe the header section: two integers (version, type), no real, two
        // strings (title, date). They lie at offsets 80, 84 and 88, which puts the type at 96 and
        // the title at 100.
        b.i32(2).i32(0).i32(2).i32(version).i32(type).str(titre, 80).str(date, 80);
        // Counts of the value section, at offsets 260, 264 and 268. The integers follow at 272,
        // the reals at 432 and the strings at 752, so the file ends at 752 + 30 * 80 = 3152 bytes.
        b.i32(40).i32(40).i32(30);
        for (int i = 0; i < 40; ++i)
            b.i32(e ? e[i] : 0);
        for (int i = 0; i < 40; ++i)
            b.f64(r ? r[i] : 0.0);
        // All 80 bytes of a string are taken, with those after its terminator, so the comparison
        // also covers what the file keeps behind the text.
        for (int i = 0; i < 30; ++i)
            b.b.append(s ? std::string(s[i], 80) : std::string(80, '\0'));
        return b.b;
    }
    // An older-generation file with the given header and values.
    void ecrit_ancien(const char* nom, const std::string& titre, int version, int type,
                      const int32_t* e, const double* r, const ZOR_STRING* s)
    {
        Bytes b;
        b.str(titre, 80).str("01/02/95 10:20", 80);
        for (int i = 2; i < 20; ++i)
            b.str("HEADER " + std::to_string(i), 80);
        // Version and type open a block of 30 integers at offset 1600, after 20 lines of 80 bytes.
        // The 28 others get values from 1002 up, so reading from a wrong place shows up as a wrong
        // number.
        b.i32(version).i32(type);
        for (int i = 2; i < 30; ++i)
            b.i32(1000 + i);
        for (int i = 0; i < 30; ++i)
            b.f64(0.5 * i);
        for (int i = 0; i < 20; ++i)
            b.str(s[i], 80);
        for (int i = 0; i < 30; ++i)
            b.i32(e[i]);
        for (int i = 0; i < 30; ++i)
            b.f64(r[i]);
        // 1600 bytes of lines, 120 of integers, 240 of reals, 1600 of strings, then 120 and 240
        // for the values make 3920. This guards the offsets the conversion test relies on.
        ASSERT_EQ(b.b.size(), 3920u);
        fitest::ecrit(dir_ / nom, b.b);
    }
    static void valeurs(std::mt19937& g, int32_t* e, double* r, ZOR_STRING* s)
    {
        std::uniform_int_distribution<int32_t> di(INT32_MIN, INT32_MAX);
        std::uniform_real_distribution<double> dr(-1e9, 1e9);
        // Arrays are filled to the current sizes, 40 and 30; ecrit_ancien takes only the first 30
        // numbers and 20 strings of them.
        for (int i = 0; i < 40; ++i) {
            e[i] = di(g);
            r[i] = dr(g);
        }
        for (int i = 0; i < 30; ++i) {
            // Lengths run from 0 to 59, so empty strings occur too. Only capitals and no blanks
            // are used: stockzor trims and upper-cases, and such text comes through unchanged and
            // can be compared directly.
            const int n = static_cast<int>(g() % 60);
            std::string t;
            for (int k = 0; k < n; ++k)
                t.push_back(static_cast<char>('A' + g() % 26));
            // Past the text the field keeps what the buffer held; its last byte ends it.
            for (int k = 0; k < 80; ++k)
                s[i][k] = static_cast<char>('a' + g() % 26);
            // Only the text and its terminator are overwritten; the lower-case filler behind them
            // stays, for the byte comparison to find again in the file.
            snprintf(s[i], 80, "%s", t.c_str());
            s[i][79] = '\0';
        }
    }
};

TEST_F(DataFile, NewFileIsByteExact)
{
    // Both the name and the title are given in lower case: the file must appear as TECH.DAT and
    // hold ACIER DOUX.
    const std::string date = cree("tech.dat", "acier doux", 4000, 2);
    const std::string lu = fitest::lit(dir_ / "TECH.DAT");
    ASSERT_EQ(lu.size(), 3152u);
    EXPECT_TRUE(fitest::memes_octets(lu, attendu("ACIER DOUX", 4000, 2, date)));
    int type = -1;
    char n[] = "TECH.DAT";
    EXPECT_EQ(typezor(rep(), n, &type), 0);
    EXPECT_EQ(type, 2);
}

TEST_F(DataFile, StoredValuesReadBackByIndexAndWhole)
{
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 g(7);
    for (int essai = 0; essai < 20; ++essai) {
        const std::string date = cree("VAL.DAT", "T", 4000, 102);
        int32_t e[40];
        double r[40];
        ZOR_STRING s[30];
        valeurs(g, e, r, s);
        char n[] = "VAL.DAT";
        // Opening and closing first tells stockzor which file to write, as it takes no name
        // itself. It works here after the close, and in the next test with the file still open.
        ASSERT_EQ(ouvre_zor(rep(), n), 0);
        ferme_zor();
        ZOR_STRING copie[30];
        // stockzor changes the strings it is given in place, so it gets a copy and s stays the
        // reference.
        memcpy(copie, s, sizeof s);
        ASSERT_EQ(stockzor(copie, e, r), 0);
        EXPECT_TRUE(fitest::memes_octets(fitest::lit(dir_ / "VAL.DAT"), attendu("T", 4000, 102, date, e, r, s)));
        int32_t e2[40];
        double r2[40];
        ZOR_STRING s2[30];
        char n2[] = "VAL.DAT";
        ASSERT_EQ(lectzor(rep(), n2, s2, e2, r2), 0);
        // Numbers are compared bit for bit, so no rounding of the reals is accepted.
        EXPECT_EQ(0, memcmp(e, e2, sizeof e));
        EXPECT_EQ(0, memcmp(r, r2, sizeof r));
        for (int i = 0; i < 30; ++i)
            EXPECT_STREQ(s[i], s2[i]);
        ASSERT_EQ(ouvre_zor(rep(), n2), 0);
        // Indices count from 1: index k returns element k - 1 of the stored array, and 40 is the
        // last one.
        for (int k = 1; k <= 40; ++k) {
            int32_t v = 0;
            double d = 0;
            ASSERT_EQ(recup_entier(k, &v), 0);
            ASSERT_EQ(recup_reel(k, &d), 0);
            EXPECT_EQ(v, e[k - 1]);
            EXPECT_EQ(d, r[k - 1]);
        }
        for (int k = 1; k <= 30; ++k) {
            char t[80];
            ASSERT_EQ(recup_string(k, t), 0);
            EXPECT_STREQ(t, s[k - 1]);
        }
        ferme_zor();
    }
}

TEST_F(DataFile, StoredStringsAreTrimmedAndUpperCased)
{
    cree("S.DAT", "T", 1, 2);
    int32_t e[40] = {};
    double r[40] = {};
    ZOR_STRING s[30] = {};
    strcpy(s[0], "  acier 42  ");
    char n[] = "S.DAT";
    ASSERT_EQ(ouvre_zor(rep(), n), 0);
    ASSERT_EQ(stockzor(s, e, r), 0);
    // The caller's own array is changed as well as the file: the outer blanks go, the inner one
    // stays.
    EXPECT_STREQ(s[0], "ACIER 42");
    ASSERT_EQ(ouvre_zor(rep(), n), 0);
    char t[80];
    ASSERT_EQ(recup_string(1, t), 0);
    EXPECT_STREQ(t, "ACIER 42");
    ferme_zor();
}

TEST_F(DataFile, IndexOutsideTheSectionIsRefused)
{
    cree("I.DAT", "T", 1, 2);
    int32_t e[40], e0[40] = {};
    double r[40] = {};
    ZOR_STRING s[30] = {};
    for (int i = 0; i < 40; ++i)
        e[i] = i + 1;
    char n[] = "I.DAT";
    ASSERT_EQ(ouvre_zor(rep(), n), 0);
    ASSERT_EQ(stockzor(s, e, r), 0);
    // Without an open file nothing is read.
    int32_t v = 77;
    // stockzor leaves no file open, even though one was open before it. A refused read returns 1
    // and must not touch the caller's variable, hence the marker 77.
    EXPECT_EQ(recup_entier(1, &v), 1);
    EXPECT_EQ(v, 77);
    ASSERT_EQ(ouvre_zor(rep(), n), 0);
    // genre picks the reader: 0 for integers, 1 for reals, 2 for strings. The limit depends on the
    // kind: 31 is a valid index for a number but already one too far for a string.
    const struct {
        int genre, indice;
    } cases[] = {{0, 0}, {0, -1}, {0, 41}, {0, 1000000}, {1, 0}, {1, 41}, {2, 0}, {2, 31}, {2, -5}};
    for (const auto& c : cases) {
        int32_t vi = 77;
        double vr = 7.5;
        char vs[80] = "KEEP";
        int res = c.genre == 0 ? recup_entier(c.indice, &vi)
                  : c.genre == 1 ? recup_reel(c.indice, &vr)
                                 : recup_string(c.indice, vs);
        EXPECT_EQ(res, 1) << c.genre << " " << c.indice;
        EXPECT_EQ(vi, 77);
        EXPECT_EQ(vr, 7.5);
        EXPECT_STREQ(vs, "KEEP");
    }
    // The last valid index still reads after all the refusals, so a refusal neither closes the
    // file nor disturbs it; element 39 holds 39 + 1 = 40.
    EXPECT_EQ(recup_entier(40, &v), 0);
    EXPECT_EQ(v, 40);
    ferme_zor();
    (void)e0;
}

TEST_F(DataFile, OlderGenerationIsReadAndConvertedWhenStored)
{
    std::mt19937 g(11);
    int32_t e[40];
    double r[40];
    ZOR_STRING s[30];
    valeurs(g, e, r, s);
    ecrit_ancien("OLD.DAT", "ANCIEN TITRE", 3200, 41, e, r, s);
    char n[] = "OLD.DAT";
    int type = 0;
    EXPECT_EQ(typezor(rep(), n, &type), 0);
    EXPECT_EQ(type, 41);
    int32_t e2[40];
    double r2[40];
    ZOR_STRING s2[30];
    ASSERT_EQ(lectzor(rep(), n, s2, e2, r2), 0);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(e2[i], e[i]);
        EXPECT_EQ(r2[i], r[i]);
    }
    // The older layout has 30 integers and 30 reals, so the last ten places of each array must
    // come back as zero, not as whatever the caller had there.
    for (int i = 30; i < 40; ++i) {
        EXPECT_EQ(e2[i], 0);
        EXPECT_EQ(r2[i], 0.0);
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_STREQ(s2[i], s[i]);
    for (int i = 20; i < 30; ++i)
        EXPECT_STREQ(s2[i], "");
    // Integer 1 of the values lies at offset 3560, real 1 at 3680, string 1 at 1960.
    ASSERT_EQ(ouvre_zor(rep(), n), 0);
    int32_t v;
    double d;
    char t[80];
    ASSERT_EQ(recup_entier(1, &v), 0);
    ASSERT_EQ(recup_reel(30, &d), 0);
    ASSERT_EQ(recup_string(20, t), 0);
    // These bytes serve twice: as the reference for the offsets below, and to put the older file
    // back before each conversion attempt.
    const std::string brut = fitest::lit(dir_ / "OLD.DAT");
    EXPECT_EQ(v, i32_at(brut, 3560));
    // 3672 is the start of the reals, 3680, less one element, so that the index can be used as it
    // is: real 30 lies at 3672 + 240 = 3912, the last 8 bytes of the file.
    EXPECT_EQ(d, f64_at(brut, 3672 + 8 * 30));
    EXPECT_STREQ(t, s[19]);
    // The limits follow the generation of the open file: 30 integers and 20 strings here, although
    // 31 and 21 are valid in a current file.
    EXPECT_EQ(recup_entier(31, &v), 1);
    EXPECT_EQ(recup_string(21, t), 1);
    ferme_zor();

    int32_t e3[40];
    double r3[40];
    ZOR_STRING s3[30];
    valeurs(g, e3, r3, s3);
    ZOR_STRING copie[30];
    memcpy(copie, s3, sizeof s3);
    char avant[256], apres[256];
    std::string lu;
    // Storing replaces the older file by a current one. If the clock text changes meanwhile, the
    // older bytes must be written back and opened again, or the next pass would store into an
    // already converted file.
    do {
        fitest::ecrit(dir_ / "OLD.DAT", brut);
        ASSERT_EQ(ouvre_zor(rep(), n), 0);
        recup_temps(avant);
        ASSERT_EQ(stockzor(copie, e3, r3), 0);
        recup_temps(apres);
    } while (strcmp(avant, apres) != 0);
    lu = fitest::lit(dir_ / "OLD.DAT");
    ASSERT_EQ(lu.size(), 3152u);
    // Title, version and type survive the conversion, while the date becomes that of the storing.
    // All 40 numbers and 30 strings are now kept.
    EXPECT_TRUE(fitest::memes_octets(lu, attendu("ANCIEN TITRE", 3200, 41, avant, e3, r3, s3)));
}

TEST_F(DataFile, SignatureWithoutColonMeansOlderGeneration)
{
    int32_t e[40] = {};
    double r[40] = {};
    ZOR_STRING s[30] = {};
    e[0] = 123;
    ecrit_ancien("NC.DAT", "X", 1, 5, e, r, s);
    std::string b = fitest::lit(dir_ / "NC.DAT");
    // The 19 characters replace the start of the title only, so the rest remains a valid older
    // file. Integer 1 reading 123 shows that the older offsets were used.
    memcpy(&b[0], "NEW TECHNIC FILE 01", 19);
    fitest::ecrit(dir_ / "NC.DAT", b);
    char n[] = "NC.DAT";
    ASSERT_EQ(ouvre_zor(rep(), n), 0);
    int32_t v = 0;
    EXPECT_EQ(recup_entier(1, &v), 0);
    EXPECT_EQ(v, 123);
    ferme_zor();
}

TEST_F(DataFile, FailuresLeaveTheDirectoryAsItWas)
{
    const std::string date = cree("GOOD.DAT", "T", 1, 2);
    const std::string bon = fitest::lit(dir_ / "GOOD.DAT");
    int32_t e[40];
    double r[40];
    ZOR_STRING s[30];
    // Reading returns 1 for a file that is not there and 2 for one whose content cannot be used.
    struct {
        const char* nom;
        std::string contenu;
        int attendu;
        int type;  // typezor's result: the header section alone decides it
    } cases[] = {
        {"MISSING.DAT", "", 1, 1},
        {"SHORT.DAT", bon.substr(0, 300), 2, 0},
        {"EMPTY.DAT", std::string(), 2, 1},
        {"BIG.DAT", bon.substr(0, 260) + Bytes().i32(41).i32(40).i32(30).b + bon.substr(272), 2, 0},
        {"NEG.DAT", bon.substr(0, 260) + Bytes().i32(-1).i32(40).i32(30).b + bon.substr(272), 2, 0},
    };
    for (auto& c : cases) {
        if (strcmp(c.nom, "MISSING.DAT") != 0)
            fitest::ecrit(dir_ / c.nom, c.contenu);
        char n[80];
        snprintf(n, sizeof n, "%s", c.nom);
        // A non-zero fill proves that a failed read clears the integers itself.
        memset(e, 0x55, sizeof e);
        EXPECT_EQ(lectzor(rep(), n, s, e, r), c.attendu) << c.nom;
        for (int32_t v : e)
            EXPECT_EQ(v, 0) << c.nom;
        int type = 9;
        EXPECT_EQ(typezor(rep(), n, &type), c.type) << c.nom;
        // On failure the type is set to 0 too, replacing the 9 put there; otherwise it is the 2
        // given at creation.
        EXPECT_EQ(type, c.type == 0 ? 2 : 0) << c.nom;
    }
    // A directory that can be read but not written: no file, nothing else changed. Root writes
    // whatever the mode says, so a child without root's rights tries it.
    const auto avant = fitest::liste(dir_);
    chmod(dir_.c_str(), 0555);
    char n[] = "NEW.DAT", t[] = "T";
    // The child turns the expected refusal, -1, into exit value 0, which keeps it distinct from
    // the -1 that reports a child still running as root.
    EXPECT_EQ(zvtest::run_unprivileged([&] { return creer_zor(rep(), n, t, 1, 2) == -1 ? 0 : 1; }), 0)
        << "-1: the child kept root's rights; 1: the file was made";
    // Write permission has to come back before the rest of the test and the clean-up of the
    // directory.
    chmod(dir_.c_str(), 0700);
    EXPECT_EQ(fitest::liste(dir_), avant);
    // A directory that is not there, for every user.
    char absent[256];
    snprintf(absent, sizeof absent, "%s", (dir_ / "gone").c_str());
    EXPECT_EQ(creer_zor(absent, n, t, 1, 2), -1);
    EXPECT_EQ(ouvre_zor_new(absent, n, 1), -1);
    EXPECT_FALSE(fs::exists(dir_ / "gone"));
    EXPECT_EQ(fitest::liste(dir_), avant);
    EXPECT_EQ(fitest::lit(dir_ / "GOOD.DAT"), bon);
    (void)date;
}

TEST_F(DataFile, TestListingOfBothGenerations)
{
    cree("L.DAT", "liste", 4000, 2);
    char n[] = "L.DAT";
    // catal_zor takes no name: it lists the file last opened, even after its closing.
    ASSERT_EQ(ouvre_zor(rep(), n), 0);
    ferme_zor();
    int32_t e[40];
    double r[40];
    ZOR_STRING s[30];
    int ierr = -1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(catal_zor(s, e, r, &ierr), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ierr, 0);
    // rfind with position 0 matches only at the very start, so this checks the beginning of the
    // listing exactly. Section 0 is the header, whose integers are the version and the type.
    EXPECT_EQ(out.rfind("TEST DE LECTURE D'UN FICHIER DE TYPE : \n\n -- NOUVELLE GENERATION DE FICHIERS --\n"
                        "---------------------------\nvaleurs d'entete section 0:\nnb_i=2  nb_r=0  nb_s=2\n\n"
                        "entier[0] = 4000\nentier[1] = 2\n---------------------------\n"
                        "---------------------------\nstring[0] = [LISTE]\n", 0),
              0u)
        << out;
    EXPECT_NE(out.find("valeurs d'entete section 1:\nnb_i=40  nb_r=40  nb_s=30\n"), std::string::npos);
    // The listing numbers elements from 0, unlike the recup_ functions: [39] is the real they call
    // 40.
    EXPECT_NE(out.find("reel  [39] = 0.000000\n"), std::string::npos);

    int32_t ev[40] = {};
    double rv[40] = {};
    ZOR_STRING sv[30] = {};
    ev[2] = -9;
    strcpy(sv[1], "B");
    ecrit_ancien("A.DAT", "X", 1, 5, ev, rv, sv);
    char a[] = "A.DAT";
    ASSERT_EQ(ouvre_zor(rep(), a), 0);
    ferme_zor();
    testing::internal::CaptureStdout();
    EXPECT_EQ(catal_zor(s, e, r, &ierr), 0);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" -- ANCIENNE GENERATION DE FICHIERS --\n"), std::string::npos);
    EXPECT_NE(out.find("entier[2] = -9\n"), std::string::npos);
    EXPECT_NE(out.find("string[1] = [B]\n"), std::string::npos);
    // An older file has 20 strings, so the listing must stop at string[19].
    EXPECT_EQ(out.find("string[20]"), std::string::npos);

    char m[] = "NONE.DAT";
    // After a failed opening the listing must fail as well, not show A.DAT again.
    ASSERT_NE(ouvre_zor(rep(), m), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(catal_zor(s, e, r, &ierr), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(ierr, 0);
}

// Random damage to real files: every reader stops cleanly (the sanitizers watch the run).
TEST_F(DataFile, FuzzedFilesAreReadSafely)
{
    cree("F.DAT", "T", 1, 2);
    const std::string bon = fitest::lit(dir_ / "F.DAT");
    std::mt19937 g(2024);
    for (int essai = 0; essai < 400; ++essai) {
        std::string b = bon;
        // Four kinds of damage take turns, 100 files each: a cut file, scattered bytes, a false
        // count and pure noise.
        const int mode = essai % 4;
        if (mode == 0) {
            b.resize(g() % (bon.size() + 1));
        } else if (mode == 1) {
            for (int k = 0; k < 8; ++k)
                b[80 + g() % 200] = static_cast<char>(g());
        } else if (mode == 2) {
            const int32_t v = static_cast<int32_t>(g());
            // One of the six section counts gets any 32-bit value, so negative and huge counts
            // both occur.
            const size_t off = (g() % 2) ? 80 + 4 * (g() % 3) : 260 + 4 * (g() % 3);
            memcpy(&b[off], &v, 4);
        } else {
            // Up to 4999 bytes, so longer than either layout as well as shorter or empty; without
            // the signature the noise is read as an older file.
            b.assign(g() % 5000, '\0');
            for (auto& c : b)
                c = static_cast<char>(g());
        }
        fitest::ecrit(dir_ / "F.DAT", b);
        char n[] = "F.DAT";
        int32_t e[40];
        double r[40];
        ZOR_STRING s[30];
        // Results are ignored, since damaged files may be accepted or refused; only the way the
        // calls end matters.
        lectzor(rep(), n, s, e, r);
        int type;
        typezor(rep(), n, &type);
        if (ouvre_zor(rep(), n) == 0) {
            int32_t v;
            double d;
            char t[80];
            // The indices run -1, 2, 5 and so on to 44, passing both ends of the valid range.
            for (int k = -1; k < 45; k += 3) {
                recup_entier(k, &v);
                recup_reel(k, &d);
                recup_string(k, t);
            }
            ferme_zor();
        }
    }
}

}  // namespace
