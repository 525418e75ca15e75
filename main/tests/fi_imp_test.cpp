// The print file read back byte for byte, and its sending through the print program.
#include "tk_test.h"

#include "ba_clc.h"
#include "ba_dev.h"
#include "bd_uti.h"
#include "ba_sta.h"
#include "fi_prn.h"
#include "zvtest.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string FIN = "\r\n";

class PrintFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        const char* p = getenv("PATH");
        path_ = p ? p : "";
        const char* z = getenv("ZZCUR");
        zzcur_ = z ? std::optional<std::string>(z) : std::nullopt;
        // Temporary names are found only with a work directory (a short lower-case path).
        setenv("ZZCUR", "/tmp", 1);
        decrit_imprimantes();
    }
    void TearDown() override
    {
        setenv("PATH", path_.c_str(), 1);
        if (zzcur_) setenv("ZZCUR", zzcur_->c_str(), 1);
        else unsetenv("ZZCUR");
        desalloue_init();
        desalloue_allocC();
    }
    // A print program of the test's own, first in PATH: it notes its arguments, one a line, and
    // exits with the status given.
    void programme(int statut)
    {
        bin_.write("zorprint", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                   bin_.file("args").string() + "\"\nexit " + std::to_string(statut) + "\n");
        chmod(bin_.file("zorprint").c_str(), 0755);
        setenv("PATH", (bin_.path().string() + ":" + path_).c_str(), 1);
        fs::remove(bin_.file("args"));
    }
    std::string arguments() { return zvtest::read_file(bin_.file("args")); }

    // A device file of the test's own: the standard printer, and in slot 2 a printer whose name
    // a shell would take for commands, with the form feed asked.
    void decrit_imprimantes()
    {
        char d[256];
        snprintf(d, sizeof d, "%s", dev_.path().c_str());
        init_nom_fic_device(d);
        ASSERT_EQ(cree_init(d, "DEV.ZOR", 11, 0, 0, 0), 0);
        for (int k = 1; k <= 11; ++k) {
            const int ni = k <= 5 ? 2 : k <= 10 ? 9 : 10, nr = k <= 5 ? 4 : k <= 10 ? 64 : 4, ns = k <= 5 ? 1 : k <= 10 ? 15 : 1;
            int32_t ent[10] = {};
            double ree[64] = {};
            DEV_TEXTE txt[15] = {};
            ASSERT_EQ(premiers_init(k, ent, ni, ree, nr, &txt[0][0], ns), 0);
        }
        ferme_init();
        int32_t ent[2] = {0, 0};
        double ree[4] = {640, 480, 1, 96};
        DEV_TEXTE txt[1] = {"STANDARD"};
        ASSERT_EQ(create_maj_device(1, 0, DEV_TYPE_IMP, ent, ree, txt), 0);
        ent[1] = 1;
        snprintf(txt[0], sizeof txt[0], "%s", "LASER 2; rm -f x $(id)");
        ASSERT_EQ(create_maj_device(1, 0, DEV_TYPE_IMP, ent, ree, txt), 0);
    }

    // The header written independently, for a date text.
    static std::string entete(const std::string& date)
    {
        const std::string banniere = "***  Z O R V A N . C  ***";
        const int largeur = 76 - int(date.size());
        const int gauche = (largeur - int(banniere.size())) / 2;
        std::string l = std::string(size_t(gauche), ' ') + banniere;
        l += std::string(size_t(largeur) - l.size(), ' ');
        return std::string(77, '=') + FIN + l + date + FIN + std::string(77, '=') + FIN + FIN;
    }

    std::string path_;
    std::optional<std::string> zzcur_;
    zvtest::TempDir bin_;
    zvtest::TempDir dev_;
};

TEST_F(PrintFile, HeaderLinesRulesAndPageBreakReadBackByteForByte)
{
    zvtest::TempDir d;
    char rep[LONG_SSTATE], nom[LONG_SSTATE] = "";
    snprintf(rep, sizeof rep, "%s/", d.path().c_str());
    char avant[256], apres[256];
    recup_temps_format(avant, 0);
    ASSERT_EQ(ouvre_fichier_imp(1, rep, nom), 0);
    // Five digits and ".LS".
    const std::string n = nom;
    EXPECT_TRUE(n.size() == 8 && n.substr(5) == ".LS" &&
                std::all_of(n.begin(), n.begin() + 5, [](char c) { return c >= '0' && c <= '9'; }))
        << nom;
    // A line of 100 characters is written as its first 77; the caller's line stays whole.
    char longue[101];
    for (int i = 0; i < 100; ++i) longue[i] = char('A' + i % 26);
    longue[100] = 0;
    const std::string copie = longue;
    EXPECT_EQ(ecr_imp(longue), 1);
    EXPECT_EQ(std::string(longue), copie);
    EXPECT_EQ(ecr_imp("short"), 1);
    EXPECT_EQ(ecr_imp_trait(), 1);
    EXPECT_EQ(ecr_imp_lblanc(), 1);
    EXPECT_EQ(ecr_imp_ff(), 1);
    EXPECT_EQ(ecr_imp("after"), 1);
    EXPECT_EQ(ferme_fichier_imp(), 0);
    recup_temps_format(apres, 0);
    const std::string lu = zvtest::read_file(d.file(nom));
    // The date text ends the second line; it is the time of the writing.
    const size_t fin2 = lu.find(FIN, lu.find(FIN) + 2);
    ASSERT_NE(fin2, std::string::npos);
    std::string date;
    for (const char* t : {avant, apres})
        if (lu.compare(fin2 - strlen(t), strlen(t), t) == 0) date = t;
    ASSERT_FALSE(date.empty()) << lu;
    const std::string attendu = entete(date) + copie.substr(0, 77) + FIN + "short" + FIN + std::string(77, '-') + FIN +
                                FIN + "\f" + FIN + entete(date) + "after" + FIN + std::string(77, '-') + FIN;
    EXPECT_EQ(lu, attendu);
    // The header line is 76 characters long.
    const size_t fin1 = lu.find(FIN);
    EXPECT_EQ(fin2 - (fin1 + 2), 76u);
}

TEST_F(PrintFile, WithoutHeaderNothingIsAdded)
{
    zvtest::TempDir d;
    char rep[LONG_SSTATE], nom[LONG_SSTATE] = "";
    snprintf(rep, sizeof rep, "%s", d.path().c_str());
    ASSERT_EQ(ouvre_fichier_imp(0, rep, nom), 0);
    EXPECT_EQ(ferme_fichier_imp(), 0);
    EXPECT_EQ(zvtest::read_file(d.file(nom)), "");
    EXPECT_EQ(fs::file_size(d.file(nom)), 0u);
    ASSERT_EQ(ouvre_fichier_imp(0, rep, nom), 0);
    ecr_imp("one");
    ferme_fichier_imp();
    EXPECT_EQ(zvtest::read_file(d.file(nom)), "one" + FIN);
    // A page break appended to the closed file.
    EXPECT_EQ(ajout_ff(rep, nom), 0);
    EXPECT_EQ(zvtest::read_file(d.file(nom)), "one" + FIN + "\f" + FIN);
}

TEST_F(PrintFile, NoDirectoryNoFile)
{
    zvtest::TempDir d;
    const std::string absent = d.file("missing").string();
    char rep[LONG_SSTATE], nom[LONG_SSTATE] = "x";
    snprintf(rep, sizeof rep, "%s", absent.c_str());
    EXPECT_EQ(ouvre_fichier_imp(1, rep, nom), 10);
    EXPECT_FALSE(fs::exists(absent));
    EXPECT_TRUE(fs::is_empty(d.path()));
}

// Sending: the print program gets the whole path and the printer's name, each as one argument;
// a file that is not printed is removed.
TEST_F(PrintFile, SentToThePrinterOrRemoved)
{
    struct Cas {
        const char* nom;
        int imprimante, statut_programme;
        bool programme_present;
        int resultat;
        bool reste;
        const char* nom_imp;
        bool saut;
    } cas[] = {
        {"standard printer", 1, 0, true, 0, true, "STANDARD", false},
        {"form feed asked", 2, 0, true, 0, true, "LASER 2; rm -f x $(id)", true},
        {"printer not described", 9, 0, true, 108, false, nullptr, false},
        {"program fails", 1, 3, true, 250, false, "STANDARD", false},
        {"program missing", 1, 0, false, 250, false, nullptr, false},
    };
    for (const Cas& c : cas) {
        zvtest::TempDir d;
        fs::create_directory(d.file("dir with 'quotes' and $(x)"));
        const std::string r = d.file("dir with 'quotes' and $(x)").string() + "/";
        char rep[LONG_SSTATE], nom[LONG_SSTATE] = "";
        snprintf(rep, sizeof rep, "%s", r.c_str());
        fs::remove(bin_.file("args"));
        if (c.programme_present) programme(c.statut_programme);
        else setenv("PATH", d.path().c_str(), 1);
        ASSERT_EQ(ouvre_fichier_imp(0, rep, nom), 0);
        ecr_imp("body");
        ferme_fichier_imp();
        EXPECT_EQ(envoie_imp(c.imprimante, rep, nom), c.resultat) << c.nom;
        setenv("PATH", path_.c_str(), 1);
        EXPECT_EQ(fs::exists(r + nom), c.reste) << c.nom;
        if (c.reste) {
            EXPECT_EQ(zvtest::read_file(r + nom), "body" + FIN + (c.saut ? "\f" + FIN : "")) << c.nom;
        }
        if (c.nom_imp) {
            // Two arguments: the path of the file (however its separators are written) and the name.
            const std::string a = arguments();
            const size_t n1 = a.find('\n');
            ASSERT_NE(n1, std::string::npos) << c.nom;
            EXPECT_EQ(fs::path(a.substr(0, n1)).lexically_normal(), fs::path(r + nom).lexically_normal()) << c.nom;
            EXPECT_EQ(a.substr(n1 + 1), std::string(c.nom_imp) + "\n") << c.nom;
        } else {
            EXPECT_EQ(arguments(), "") << c.nom << ": the program must not have run";
        }
    }
}

}  // namespace
