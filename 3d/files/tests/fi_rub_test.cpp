// Tape catalogue on real files: registration with its provenance and user, updates of size and
// counts, listing past free slots, names of tapes, and failed registrations.
#include "fi_rub.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ba_fic.h"
#include "fi_cat.h"
#include "fi_int.h"
#include "fi_test.h"
#include "fi_voc.h"

namespace {

namespace fs = std::filesystem;

// Each test gets an empty tape catalogue in its own directory. Tests register tapes through
// enregistre, then look at the result by listing, by name lookup or by reading the shared register
// that the catalogue calls fill.
class Rubans : public fitest::Dir {
protected:
    void SetUp() override
    {
        fitest::Dir::SetUp();
        setenv("ZZCUR", dir_.c_str(), 1);
        // These globals outlive a fixture, so the directory and catalogue name left by the
        // previous test are cleared before a new catalogue is made.
        adr_dir[0] = nom_dir[0] = '\0';
        char ad[80], nom[80] = "PROGQK.CAT", titre[80] = "GRELIPON : CATALOGUE Q.K.";
        snprintf(ad, sizeof ad, "%s", dir_.c_str());
        ASSERT_EQ(creer_dir(ad, nom, titre, CAT_NO_VERSION), 0);
    }
    void TearDown() override
    {
        unsetenv("ZZCUR");
        fitest::Dir::TearDown();
    }
    int enregistre(const char* nom, int tmac, std::string* complet)
    {
        char r[80], n[80], p[40] = "POST", c[TAILLE_NOM_FIC] = "";
        snprintf(r, sizeof r, "%s/", dir_.c_str());
        snprintf(n, sizeof n, "%s", nom);
        // The 0 asks for a new registration; the update tests pass 1 and give the file path in c
        // instead of receiving it. Here c starts empty and is copied out whatever the result.
        int res = maj_cat_ruban(r, n, 0, tmac, p, c);
        *complet = c;
        return res;
    }
    std::vector<std::string> liste()
    {
        char r[80];
        snprintf(r, sizeof r, "%s", dir_.c_str());
        std::vector<std::string> noms;
        EXPECT_EQ(ouv_cat_ruban(r), 0);
        char n[40];
        // A non-zero return ends the listing, so an empty catalogue gives an empty vector.
        while (lit_cat_ruban(n) == 0)
            noms.push_back(n);
        ferm_cat_ruban();
        return noms;
    }
};

TEST_F(Rubans, RegisteredTapesAreListedAndNamed)
{
    // The number in a disc name starts at 2 and grows by one per tape. The stored type is not tmac
    // itself: 1, 2 and 7 give 1, 4 and 2.
    const struct {
        const char* nom;
        int tmac, type_bdd;
        const char* disc;
    } cases[] = {{"tour 1", 1, 1, "!QK_TOUR.002"}, {"FRAISE", 2, 4, "!QK_FRAI.003"}, {"AUTRE", 7, 2, "!QK_AUTR.004"}};
    for (const auto& c : cases) {
        std::string complet;
        ASSERT_EQ(enregistre(c.nom, c.tmac, &complet), 0) << c.nom;
        EXPECT_EQ(complet, (dir_ / c.disc).string());
        char n[80], d[CAT_TAILLE_NOM_DISC], r[80];
        snprintf(n, sizeof n, "%s", c.nom);
        snprintf(r, sizeof r, "%s", dir_.c_str());
        ASSERT_EQ(conv_cat_ruban(r, n, d), 0);
        EXPECT_STREQ(d, c.disc);
        int32_t v;
        // The register is shared state, so it is read straight after the lookup, before another
        // catalogue call can refill it.
        get_registre_long(1, &v);
        EXPECT_EQ(v, c.type_bdd);
        char s[40], prov[256];
        get_registre_ch40(3, s);
        // Only the last component of the directory is stored, not its path.
        EXPECT_EQ(std::string(s), dir_.filename().string());
        get_registre_ch40(2, s);
        get_version_catal("POST", prov);
        // A text slot has 40 bytes with its terminator, so a longer provenance is cut to 39
        // characters.
        EXPECT_EQ(std::string(s), std::string(prov).substr(0, 39));
    }
    EXPECT_EQ(liste(), (std::vector<std::string>{"TOUR 1", "FRAISE", "AUTRE"}));
    // A free slot in record 2 is skipped.
    ASSERT_EQ(sup_norec(3), 0);
    EXPECT_EQ(liste(), (std::vector<std::string>{"TOUR 1", "AUTRE"}));
    // Registered again, a tape keeps its entry and disc name.
    std::string complet;
    // Number 3 is free by now, yet AUTRE stays at 004 and is not listed twice.
    ASSERT_EQ(enregistre("AUTRE", 1, &complet), 0);
    EXPECT_EQ(complet, (dir_ / "!QK_AUTR.004").string());
    EXPECT_EQ(liste(), (std::vector<std::string>{"TOUR 1", "AUTRE"}));
    char n[80] = "NONE", d[CAT_TAILLE_NOM_DISC], r[80];
    snprintf(r, sizeof r, "%s", dir_.c_str());
    // An unknown name returns -1 but still fills d, with the freed number 3.
    EXPECT_EQ(conv_cat_ruban(r, n, d), -1);
    EXPECT_STREQ(d, "!QK_NONE.003");
}

TEST_F(Rubans, UpdateTakesTheSizeOfTheTapeFile)
{
    std::string complet;
    ASSERT_EQ(enregistre("PROG", 1, &complet), 0);
    // Registration only hands out the path; the test writes the file itself, with 4321 bytes for
    // the update to measure.
    fitest::ecrit(complet, std::string(4321, 'G'));
    char r[80], n[80] = "PROG", p[40] = "POST", c[TAILLE_NOM_FIC];
    snprintf(r, sizeof r, "%s", dir_.c_str());
    snprintf(c, sizeof c, "%s", complet.c_str());
    ASSERT_EQ(maj_cat_ruban(r, n, 1, 1, p, c), 0);
    char cat[80] = "PROGQK.CAT", d[CAT_TAILLE_NOM_DISC];
    // recupdir takes no directory, so the catalogue is selected here first.
    ASSERT_EQ(ouvre_dir(r, cat), 0);
    ferme_dir();
    int j;
    ASSERT_EQ(recupdir(304, n, d, &j), 0);
    double t;
    get_registre_double(0, &t);
    EXPECT_EQ(t, 4321);
    int32_t v;
    get_registre_long(1, &v);
    EXPECT_EQ(v, 1);
}

TEST_F(Rubans, FailedRegistrationLeavesNoEntry)
{
    // No tape catalogue in the directory: nothing is made there.
    fs::remove(dir_ / "PROGQK.CAT");
    // Without this the directory remembered from SetUp would still be set, although its catalogue
    // has just been removed.
    adr_dir[0] = '\0';
    const auto avant = fitest::liste(dir_);
    std::string complet = "unchanged";
    EXPECT_NE(enregistre("PROG", 1, &complet), 0);
    EXPECT_EQ(fitest::liste(dir_), avant);
    // An update of a tape whose file is gone removes its entry.
    char ad[80], nom[80] = "PROGQK.CAT", titre[80] = "T";
    snprintf(ad, sizeof ad, "%s", dir_.c_str());
    ASSERT_EQ(creer_dir(ad, nom, titre, CAT_NO_VERSION), 0);
    ASSERT_EQ(enregistre("PROG", 1, &complet), 0);
    char r[80], n[80] = "PROG", p[40] = "POST", c[TAILLE_NOM_FIC];
    snprintf(r, sizeof r, "%s", dir_.c_str());
    snprintf(c, sizeof c, "%s", complet.c_str());
    // No file was ever written at the path in c, so the update has nothing to measure and fails.
    EXPECT_NE(maj_cat_ruban(r, n, 1, 1, p, c), 0);
    EXPECT_EQ(liste(), std::vector<std::string>{});
}

}  // namespace
