// Catalogued files written and removed with their entries and icon entries, on real files: the
// replace question, preset answers, the lock held by another writer, failed writes that keep the
// previous file and entry, shapes, writing under a disc name, and removals.
#include "fi_ent.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "ba_dem.h"
#include "ba_fic.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "fi_cat.h"
#include "fi_int.h"
#include "fi_test.h"
#include "fi_voc.h"

namespace {

namespace fs = std::filesystem;
using fitest::utilisateur;

class Entrees : public fitest::Piece {
protected:
    void SetUp() override
    {
        fitest::Piece::SetUp();
        adr_dir[0] = nom_dir[0] = '\0';
        snprintf(adr_cat, sizeof adr_cat, "%s", dir_.c_str());
        strcpy(nom_cat, "ELEM.CAT");
        char ad[80], nom[80] = "ELEM.CAT", titre[80] = "GRELIPON : CATALOGUE GEOMETRIE";
        snprintf(ad, sizeof ad, "%s", dir_.c_str());
        ASSERT_EQ(creer_dir(ad, nom, titre, CAT_NO_VERSION), 0);
        ajoute({1, 2, 2});
    }
    int ecrit(const char* nom, int type, int statut = 1, const char* disc_donne = "", int* etat_out = nullptr)
    {
        char n[80], d[CAT_TAILLE_NOM_DISC];
        snprintf(n, sizeof n, "%s", nom);
        snprintf(d, sizeof d, "%s", disc_donne);
        int etat = 0;
        int r = ecriture(0, 1, n, d, type, 0, statut, &etat);
        disc_ = d;
        if (etat_out)
            *etat_out = etat;
        return r;
    }
    // The entry of a logical name in a catalogue of the directory: its register fields.
    bool entree(const char* cat, int type, const char* nom, std::string* disc = nullptr)
    {
        char ad[80], c[80], n[80], d[CAT_TAILLE_NOM_DISC];
        snprintf(ad, sizeof ad, "%s", dir_.c_str());
        snprintf(c, sizeof c, "%s", cat);
        snprintf(n, sizeof n, "%s", nom);
        ouvre_dir(ad, c);
        ferme_dir();
        int j;
        int r = recupdir_new(type, 0, n, d, &j);
        if (disc)
            *disc = d;
        return r == 0;
    }
    std::string champ(int no)
    {
        char s[40];
        get_registre_ch40(no, s);
        return s;
    }
    int32_t entier(int no)
    {
        int32_t v;
        get_registre_long(no, &v);
        return v;
    }
    std::string disc_;
};

TEST(IconNames, ExtensionBecomesBmp)
{
    const struct {
        const char *nom, *icone;
    } cases[] = {{"PART.PCE", "PART.BMP"}, {"PART", "PART.BMP"}, {"A.B.C", "A.B.BMP"}, {"!EL_X.002", "!EL_X.BMP"}};
    for (const auto& c : cases) {
        char n[80], i[256];
        strcpy(n, c.nom);
        EXPECT_EQ(gen_nom_icone(n, i), 0);
        EXPECT_STREQ(i, c.icone);
    }
}

TEST_F(Entrees, MessagesOfTheErrorCodes)
{
    const int table[][2] = {{1, 81},   {3, 18},   {4, 17},   {5, 106},  {6, 113},  {7, 114},  {8, 115},
                            {9, 107},  {10, 108}, {11, 109}, {13, 110}, {14, 111}, {15, 112}, {16, 166},
                            {17, 167}, {18, 169}, {19, 6},   {20, 191}, {21, 192}, {22, 196}, {23, 344},
                            {24, 349}, {2, 10},   {12, 10},  {0, 10},   {99, 10}};
    for (const auto& c : table) {
        utilisateur().messages.clear();
        EXPECT_EQ(perreur(c[0]), 0);
        EXPECT_EQ(utilisateur().messages, std::vector<int>{c[1]}) << c[0];
    }
}

TEST_F(Entrees, NewAsciiFileWithItsEntryAndIconEntry)
{
    int etat = 0;
    ASSERT_EQ(ecrit("plan a", 302, 1, "", &etat), 0);
    EXPECT_EQ(etat, 2);
    EXPECT_EQ(disc_, "!AS_PLAN.002");
    EXPECT_TRUE(fs::exists(dir_ / "!AS_PLAN.002"));
    EXPECT_TRUE(utilisateur().questions.empty());
    EXPECT_TRUE(utilisateur().messages.empty());
    EXPECT_FALSE(fs::exists(dir_ / "acces.tmp"));
    EXPECT_FALSE(fs::exists(dir_ / "#AS_PLAN.002"));
    // The icon entry: in "ICON.CAT", named by the file's logical name.
    std::string disc_icone;
    ASSERT_TRUE(entree("ICON.CAT", 308, "PLAN A", &disc_icone));
    EXPECT_EQ(disc_icone, "!IC_PLAN.002");
    ASSERT_TRUE(entree("ELEM.CAT", 302, "PLAN A"));
    int nb, nc, nt;
    get_nb_caracteristique(&nb, &nc, &nt);
    EXPECT_EQ(entier(0), 302);
    EXPECT_EQ(entier(2), nb);
    EXPECT_EQ(entier(3), nc);
    EXPECT_EQ(entier(4), nt);
    EXPECT_EQ(entier(5), 0);
    char prov[256];
    get_version_catal(sstate[8], prov);
    EXPECT_EQ(champ(2), std::string(prov).substr(0, 39));
    EXPECT_EQ(champ(3), dir_.filename().string());
    EXPECT_EQ(champ(4), "PLAN A");
    double taille;
    get_registre_double(0, &taille);
    EXPECT_EQ(taille, static_cast<double>(fs::file_size(dir_ / "!AS_PLAN.002")));
    EXPECT_STREQ(sstate[10], "PLAN A");
}

TEST_F(Entrees, ReplaceQuestionDecidesAndPresetAnswersSkipIt)
{
    ASSERT_EQ(ecrit("PLAN", 302), 0);
    fitest::ecrit(dir_ / "!AS_PLAN.002", "previous");
    const auto avant = fitest::liste(dir_);
    // Declined: 17 and nothing written; the icon question is not reached.
    utilisateur().reponses = {1};
    EXPECT_EQ(ecrit("PLAN", 302), 17);
    EXPECT_EQ(utilisateur().questions, (std::vector<std::pair<int, int>>{{10, 83}}));
    EXPECT_EQ(fitest::liste(dir_), avant);
    // Accepted: replaced, and the icon entry's own question (915) asked too.
    utilisateur().raz();
    utilisateur().reponses = {2, 2};
    EXPECT_EQ(ecrit("PLAN", 302), 0);
    EXPECT_EQ(utilisateur().questions, (std::vector<std::pair<int, int>>{{10, 83}, {10, 915}}));
    EXPECT_NE(fitest::lit(dir_ / "!AS_PLAN.002"), "previous");
    EXPECT_EQ(disc_, "!AS_PLAN.002");
    // A preset answer replaces the entry without a question and keeps the icon entry.
    fitest::ecrit(dir_ / "!AS_PLAN.002", "previous");
    const std::string icones = fitest::lit(dir_ / "ICON.CAT");
    utilisateur().raz();
    istate[IS_REPONSE_REMPLACEMENT] = 1;
    EXPECT_EQ(ecrit("PLAN", 302), 0);
    EXPECT_TRUE(utilisateur().questions.empty());
    EXPECT_NE(fitest::lit(dir_ / "!AS_PLAN.002"), "previous");
    EXPECT_EQ(fitest::lit(dir_ / "ICON.CAT"), icones);
}

TEST_F(Entrees, FailedWriteKeepsThePreviousFileAndEntry)
{
    ASSERT_EQ(ecrit("PLAN", 302), 0);
    fitest::ecrit(dir_ / "!AS_PLAN.002", "previous");
    istate[IS_REPONSE_REMPLACEMENT] = 1;
    // The temporary names are taken by directories that cannot be removed: every write fails.
    for (const char* t : {"#AS_PLAN.002", "#AS_OTHE.003"}) {
        fs::create_directory(dir_ / t);
        fitest::ecrit(dir_ / t / "keep", "");
    }
    const auto avant = fitest::liste(dir_);
    EXPECT_NE(ecrit("PLAN", 302), 0);
    EXPECT_EQ(utilisateur().messages, std::vector<int>{108});
    EXPECT_EQ(fitest::liste(dir_), avant);
    // A new entry that cannot be written leaves no entry, no file and no temporary.
    utilisateur().raz();
    const auto avant2 = fitest::liste(dir_);
    EXPECT_NE(ecrit("OTHER", 302), 0);
    EXPECT_FALSE(entree("ELEM.CAT", 302, "OTHER"));
    auto apres = fitest::liste(dir_);
    apres.erase("ICON.CAT");
    auto attendu = avant2;
    attendu.erase("ICON.CAT");
    EXPECT_EQ(apres, attendu);
}

TEST_F(Entrees, LockOfAnotherWriter)
{
    ASSERT_EQ(ecrit("PLAN", 302), 0);
    fitest::ecrit(dir_ / "acces.tmp", "");
    const auto avant = fitest::liste(dir_);
    // Try again once, then give up: reported as declined, nothing stored, the lock left alone.
    utilisateur().reponses = {2, 1};
    EXPECT_EQ(ecrit("NEW", 302), 17);
    EXPECT_EQ(utilisateur().messages, (std::vector<int>{167, 167}));
    EXPECT_EQ(utilisateur().questions, (std::vector<std::pair<int, int>>{{8, 527}, {8, 527}}));
    EXPECT_EQ(fitest::liste(dir_), avant);
    // The other writer finishes while the user waits: the entry is then stored.
    utilisateur().raz();
    utilisateur().pendant_question = [this] { fs::remove(dir_ / "acces.tmp"); };
    EXPECT_EQ(ecrit("NEW", 302), 0);
    EXPECT_TRUE(entree("ELEM.CAT", 302, "NEW"));
    EXPECT_FALSE(fs::exists(dir_ / "acces.tmp"));
}

TEST_F(Entrees, ShapesAreStoredAsType401AndTheirFirstTwoMarkersBecomePoints)
{
    ajoute({1021, 5, 1022, 1021});
    const std::vector<int> avant = types();
    snprintf(nom_cat, sizeof nom_cat, "FORME.CAT");
    char ad[80], nom[80] = "FORME.CAT", titre[80] = "GRELIPON : CATALOGUE FORME";
    snprintf(ad, sizeof ad, "%s", dir_.c_str());
    ASSERT_EQ(creer_dir(ad, nom, titre, CAT_NO_VERSION), 0);
    ASSERT_EQ(ecrit("carre", 400), 0);
    EXPECT_EQ(disc_, "!FO_CARR.002");
    ASSERT_TRUE(entree("FORME.CAT", 401, "CARRE"));
    EXPECT_EQ(entier(0), 401);
    std::vector<int> attendu = avant;
    int n = 0;
    for (int& t : attendu)
        if ((t == 1021 || t == 1022) && n < 2) {
            t = 1;
            ++n;
        }
    EXPECT_EQ(types(), attendu);
}

TEST_F(Entrees, PartFileAndItsSolidsBesideIt)
{
    const std::vector<int> avant = types();
    ASSERT_EQ(ecrit("piece", 301), 0);
    EXPECT_EQ(disc_, "!EL_PIEC.002");
    EXPECT_TRUE(fs::exists(dir_ / "!EL_PIEC.002"));
    // No temporary stays; the solids, when there are any, lie under the entry's own "AI" name.
    for (const auto& f : fs::directory_iterator(dir_))
        EXPECT_NE(f.path().filename().string()[0], '#') << f.path();
    // Read back into a new part, it is the one written.
    suppression_bdd();
    char lu[256] = "";
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "!EL_PIEC.002", "!AI_PIEC.002", lu), 1);
    EXPECT_EQ(types(), avant);
}

TEST_F(Entrees, WritingUnderADiscName)
{
    EXPECT_EQ(ecrit("LIBRE", 302, 3, "!AS_LIBR.042"), 0);
    EXPECT_TRUE(fs::exists(dir_ / "!AS_LIBR.042"));
    EXPECT_TRUE(utilisateur().questions.empty());
    EXPECT_STREQ(sstate[10], "LIBRE");
    // It exists: asked, declined.
    utilisateur().reponses = {1};
    const auto avant = fitest::liste(dir_);
    EXPECT_EQ(ecrit("LIBRE", 302, 3, "!AS_LIBR.042"), 17);
    EXPECT_EQ(fitest::liste(dir_), avant);
    // Names outside the disc-name form never reach the directory.
    for (const char* d : {"../../ESCAPE.002", "!AS_/../X.002", "PLAIN.TXT"}) {
        utilisateur().raz();
        EXPECT_NE(ecrit("X", 302, 3, d), 0) << d;
        EXPECT_EQ(utilisateur().messages, std::vector<int>{108});
        EXPECT_EQ(fitest::liste(dir_), avant);
    }
}

TEST_F(Entrees, RemovingAnEntryRemovesItsIconEntry)
{
    ASSERT_EQ(ecrit("PLAN", 302), 0);
    ASSERT_EQ(ecrit("AUTRE", 302), 0);
    const auto avant = fitest::liste(dir_);
    char n[80] = "PLAN", d[CAT_TAILLE_NOM_DISC];
    int etat = 0;
    utilisateur().reponses = {1};
    EXPECT_EQ(suppression(0, 1, n, d, 302, 0, 1, 302, &etat), 1);
    EXPECT_EQ(fitest::liste(dir_), avant);
    utilisateur().reponses = {2};
    EXPECT_EQ(suppression(0, 1, n, d, 302, 0, 1, 302, &etat), 0);
    EXPECT_EQ(etat, 3);
    EXPECT_FALSE(fs::exists(dir_ / "!AS_PLAN.002"));
    EXPECT_FALSE(entree("ELEM.CAT", 302, "PLAN"));
    EXPECT_FALSE(entree("ICON.CAT", 308, "PLAN"));
    EXPECT_TRUE(entree("ICON.CAT", 308, "AUTRE"));
    EXPECT_TRUE(entree("ELEM.CAT", 302, "AUTRE"));
    // Not catalogued: message 18, nothing changed.
    strcpy(nom_cat, "ELEM.CAT");
    const auto avant2 = fitest::liste(dir_);
    char m[80] = "NONE";
    utilisateur().raz();
    EXPECT_EQ(suppression(0, 0, m, d, 302, 0, 1, 302, &etat), 0);
    EXPECT_EQ(utilisateur().messages, std::vector<int>{18});
    EXPECT_EQ(fitest::liste(dir_), avant2);
    // By disc name (status 3), an invalid name gives message 109.
    char dd[40] = "!AS_AUTR.003";
    EXPECT_EQ(suppression(0, 0, m, dd, 302, 0, 3, 302, &etat), 0);
    EXPECT_FALSE(fs::exists(dir_ / "!AS_AUTR.003"));
    utilisateur().raz();
    char bad[40] = "../x";
    EXPECT_EQ(suppression(0, 0, m, bad, 302, 0, 3, 302, &etat), 0);
    EXPECT_EQ(utilisateur().messages, std::vector<int>{109});
}

TEST_F(Entrees, DirectoryThatCannotBeWrittenIsReportedAtOnce)
{
    ASSERT_EQ(ecrit("PLAN", 302), 0);
    const auto avant = fitest::liste(dir_);
    // A catalogue directory that is not there cannot be written by anyone, root included.
    snprintf(adr_cat, sizeof adr_cat, "%s", (dir_ / "gone").c_str());
    utilisateur().raz();
    EXPECT_EQ(ecrit("NEW", 302), -1);
    char n[80] = "PLAN", d[CAT_TAILLE_NOM_DISC];
    int etat = 0;
    EXPECT_EQ(suppression(0, 0, n, d, 302, 0, 1, 302, &etat), 1);
    EXPECT_EQ(utilisateur().messages, (std::vector<int>{81, 81}));
    EXPECT_TRUE(utilisateur().questions.empty());
    EXPECT_EQ(fitest::liste(dir_), avant);
    EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

TEST_F(Entrees, IconModeTwoKeepsAnExistingIcon)
{
    istate[IS_MODE_ICONE] = 2;
    fitest::ecrit(dir_ / "PART.BMP", "icon");
    char n[80] = "PART.PCE";
    int ierr = 5;
    EXPECT_EQ(stocke_image_fichier(0, adr_cat, n, &ierr), 0);
    EXPECT_EQ(ierr, 5);
    EXPECT_EQ(fitest::lit(dir_ / "PART.BMP"), "icon");
    istate[IS_MODE_ICONE] = 0;
    char m[80] = "OTHER.PCE";
    EXPECT_EQ(stocke_image_fichier(0, adr_cat, m, &ierr), 0);
    EXPECT_FALSE(fs::exists(dir_ / "OTHER.BMP"));
}

}  // namespace
