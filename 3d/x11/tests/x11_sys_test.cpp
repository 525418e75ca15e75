// System services: error codes, directories and files, the bounded environment and number
// texts, the plotter converter and the clock.
#include "x11_test.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>

namespace {

std::string error_text(int code)
{
    // grx_erreur reports on standard output and returns to its caller, so the text can be captured
    // and compared whole.
    testing::internal::CaptureStdout();
    grx_erreur(code);
    return testing::internal::GetCapturedStdout();
}

TEST(SysErrors, MessagesByCode)
{
    struct Cas { int code; const char* texte; };
    // The last two codes have no message of their own and fall back to the bare number, negative
    // ones included.
    const Cas cas[] = {
        {2, "GFX ERROR\nCode 2: Opening problem on file 'MNU*.DAT' \n"},
        {5, "GFX ERROR\nCode 5: Error on table color allocation\n"},
        {8, "GFX ERROR\nCode 8: Reading problem on config file\n->Default values setting\n"},
        {11, "GFX ERROR\nCode 11: Error opening DISPLAY\n"},
        {105, "GFX ERROR\nCode 105: Error on panels allocation\n"},
        {99, "GFX ERROR\nCode value:99\n"},
        {-3, "GFX ERROR\nCode value:-3\n"},
    };
    for (const Cas& c : cas) EXPECT_EQ(error_text(c.code), c.texte);
}

TEST(SysFiles, DirectoryListingAndTests)
{
    zvtest::TempDir d;
    d.write("a.DAT", "x");
    d.write("b.dat", "xy");
    d.write("sans_point", "");
    d.write("c.tar.DAT", "");
    std::string dir = d.path().string();
    auto liste = [&](const char* filtre) {
        std::set<std::string> noms;
        char nom[256];
        EXPECT_EQ(ouvre_sysdir(dir.data(), const_cast<char*>(filtre)), 0);
        // Both calls return 0 while they deliver a name. The one that finds no more leaves nom
        // empty, which is checked after the loop.
        for (int r = lect_dir_premier(nom); r == 0; r = lect_dir_suivant(nom)) noms.insert(nom);
        EXPECT_EQ(nom[0], 0);
        ferme_sysdir();
        return noms;
    };
    // The filter is compared with what follows the last point, and case counts: c.tar.DAT passes
    // and b.dat does not. The star also lets through names without a point and the entries . and
    // ..
    EXPECT_EQ(liste("DAT"), (std::set<std::string>{"a.DAT", "c.tar.DAT"}));
    EXPECT_EQ(liste("*"), (std::set<std::string>{".", "..", "a.DAT", "b.dat", "sans_point", "c.tar.DAT"}));
    std::string absent = dir + "/nul";
    EXPECT_EQ(ouvre_sysdir(absent.data(), const_cast<char*>("*")), 1);

    std::string fichier = dir + "/b.dat";
    double taille = -1;
    // The return conventions differ: taille_fichier gives 0 for success and 1 for failure, the
    // verif_si_ calls give 1 for yes, and the test_ calls give 0 or -1.
    EXPECT_EQ(taille_fichier(fichier.data(), &taille), 0);
    EXPECT_EQ(taille, 2.0);
    EXPECT_EQ(taille_fichier(absent.data(), &taille), 1);
    EXPECT_EQ(verif_si_dir(dir.data()), 1);
    EXPECT_EQ(verif_si_dir(fichier.data()), 0);
    EXPECT_EQ(verif_si_fic(fichier.data()), 1);
    EXPECT_EQ(verif_repertoire(const_cast<char*>(""), 4), 0);
    EXPECT_EQ(verif_repertoire(fichier.data(), 4), -1);
    EXPECT_EQ(test_directorie(dir.data()), 0);
    EXPECT_EQ(test_fichier_w(absent.data()), -1);
    EXPECT_EQ(test_fichier_r(fichier.data()), 0);
    int a, m, j, h, mn;
    EXPECT_EQ(date_sys_fic(fichier.data(), &a, &m, &j, &h, &mn), 0);
    time_t t = time(nullptr);
    tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(a, local.tm_year + 1900);
    EXPECT_EQ(suppfic(fichier.data()), 0);
    EXPECT_EQ(suppfic(fichier.data()), -1);
    EXPECT_GT(disk_free_spc(dir.data()), 0);
    EXPECT_EQ(disk_free_spc(const_cast<char*>("   ")), 0);
    EXPECT_EQ(disk_free_spc(absent.data()), -1);
}

TEST(SysUmask, NewFilesLoseExecute)
{
    zvtest::TempDir d;
    set_umask_rw();
    std::string f = (d.path() / "x").string();
    FILE* p = fopen(f.c_str(), "w");
    fclose(p);
    // chmod ignores the umask, so the mask is applied by hand. umask returns the mask in force
    // while setting 0111; if that mask holds 0111, 0777 becomes 0666. set_old_umask must follow,
    // because the mask belongs to the whole process.
    chmod(f.c_str(), 0777 & ~umask(0111));
    set_old_umask();
    struct stat s;
    stat(f.c_str(), &s);
    EXPECT_EQ(s.st_mode & 0111, 0u);
}

// A value longer than the buffer is cut at its size, never written past.
TEST(SysEnvironment, ValueIsBoundedByTheBuffer)
{
    std::string longue(1000, 'v');
    setenv("ZV_TEST_LONG", longue.c_str(), 1);
    // The 16 extra bytes are a guard zone: any # that changes shows a write past
    // TAILLE_VARSYSTEME. The terminator uses the last permitted byte, hence the length of one
    // less.
    std::vector<char> tampon(TAILLE_VARSYSTEME + 16, '#');
    EXPECT_EQ(getvarsystem(const_cast<char*>("ZV_TEST_LONG"), tampon.data()), 0);
    EXPECT_EQ(strlen(tampon.data()), size_t(TAILLE_VARSYSTEME - 1));
    EXPECT_TRUE(std::all_of(tampon.begin() + TAILLE_VARSYSTEME, tampon.end(), [](char c) { return c == '#'; }));
    setenv("ZV_TEST_LONG", "court", 1);
    EXPECT_EQ(getvarsystem(const_cast<char*>("ZV_TEST_LONG"), tampon.data()), 0);
    EXPECT_STREQ(tampon.data(), "court");
    unsetenv("ZV_TEST_LONG");
    EXPECT_EQ(getvarsystem(const_cast<char*>("ZV_TEST_LONG"), tampon.data()), 1);
    EXPECT_STREQ(tampon.data(), "");
}

// The text is written into `total` + 1 bytes and nothing beyond, however long its number is.
TEST(SysNumbers, FixedWidthTextStaysInItsBuffer)
{
    struct Cas { double r; int total, nbdec; const char* attendu; };
    // Stars mean the number does not fit: 1234.5 with two decimals needs 7 characters and has 3.
    // Question marks fill the width when the width or the decimals asked for are too large, as
    // with 50 decimals or a width of 60; nullptr stands for that second row of marks.
    const Cas cas[] = {
        {3.14159, 8, 2, "    3.14"}, {1234.5, 3, 2, "***"}, {1.0, 5, 50, "?????"}, {2.5, 60, 1, nullptr},
        {-7.25, 6, 2, " -7.25"}, {1e300, 10, 2, "**********"}, {0.5, 0, 0, ""},
    };
    for (const Cas& c : cas) {
        std::vector<char> s(static_cast<size_t>(c.total) + 1 + 32, '#');
        // The return value is 0 even when the text is only filler, so a caller has to look at the
        // text to notice an overflow.
        EXPECT_EQ(encode_double_en_caractere(c.r, c.total, c.nbdec, s.data()), 0);
        if (c.attendu) {
            EXPECT_STREQ(s.data(), c.attendu) << c.r;
        } else {
            EXPECT_EQ(std::string(s.data()), std::string(size_t(c.total), '?'));
        }
        EXPECT_TRUE(std::all_of(s.begin() + c.total + 1, s.end(), [](char x) { return x == '#'; })) << c.r;
    }
}

TEST(SysPlotter, ConverterGetsEachNameAsOneArgument)
{
    zvtest::TempDir d;
    std::string trace = (d.path() / "args").string();
    // A small script takes the converter's place and writes each argument on a line of its own, so
    // an argument split at a space would show up as two lines. Its directory goes first in PATH so
    // that it is the one found.
    d.write("bin/hpgl2plt", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + trace + "'\nexit 0\n");
    chmod((d.path() / "bin/hpgl2plt").c_str(), 0755);
    std::string chemin = (d.path() / "bin").string() + ":" + getenv("PATH");
    std::string ancien = getenv("PATH");
    setenv("PATH", chemin.c_str(), 1);
    char rep[] = "/tmp/un rep";
    char fic[] = "plot;rm -rf x \"q\"";
    char plotter[] = "HP 7475";
    char format[] = "A 4";
    EXPECT_EQ(OutputFileOnPort(1, rep, fic, plotter, format, 3, 9600, 8, 0, 1, 0), 0);
    // The file name arrives unchanged with its semicolon, spaces and quotes, while spaces in the
    // plotter and format names become underscores.
    EXPECT_EQ(zvtest::read_file(trace), "/tmp/un rep\nplot;rm -rf x \"q\"\nHP_7475\nA_4\n3\n");
    EXPECT_EQ(OutputFileOnPort(2, rep, fic, plotter, format, 3, 0, 0, 0, 0, 0), 0);
    // The converter's failure has to reach the caller as a result other than 0.
    d.write("bin/hpgl2plt", "#!/bin/sh\nexit 3\n");
    EXPECT_NE(OutputFileOnPort(1, rep, fic, plotter, format, 3, 0, 0, 0, 0, 0), 0);
    setenv("PATH", ancien.c_str(), 1);
}

TEST(SysClock, DateAndTimers)
{
    int a, mo, j, h, mi, s, c;
    time_t avant = time(nullptr);
    gettimedate(&a, &mo, &j, &h, &mi, &s, &c);
    tm local{};
    localtime_r(&avant, &local);
    EXPECT_EQ(a, local.tm_year + 1900);
    EXPECT_EQ(mo, local.tm_mon + 1);
    EXPECT_GE(c, 0);
    EXPECT_LT(c, 100);
    double top;
    EXPECT_EQ(chrono_top(&top), 0);
    // A delay of 0 has already run out, and an hour has not. After the pause below, at least 0.02
    // seconds must have passed since the same starting point.
    EXPECT_EQ(chrono_delai(top, 0), 1);
    EXPECT_EQ(chrono_delai(top, 3600), 0);
    temporisation(3);
    EXPECT_EQ(chrono_delai(top, 0.02), 1);
    EXPECT_EQ(osname(), 3);
    int da, db, dc, dd;
    EXPECT_EQ(getimpdim(&da, &db, &dc, &dd), 1);
    EXPECT_EQ(dc, 1);
    EXPECT_EQ(getimpnbpen(), grx_recup_max_couleur_reserve() + grx_recup_max_couleur_trace());
    // The 7 must survive the call, which shows that type is left alone when the result is 1.
    int type = 7, vers = 9;
    EXPECT_EQ(reconnait_fichier_quintarlov(const_cast<char*>("x"), const_cast<char*>("y"), &type, &vers), 1);
    EXPECT_EQ(type, 7);
}

}  // namespace
