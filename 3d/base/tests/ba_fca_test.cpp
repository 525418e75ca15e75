// Canonical forms: the panel of each element type, the header's naming and the name field, on a
// real database with the canonical-form message file.
#include "ba_fca.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_mat.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_pla.h"
#include "ap_cmd.h"
#include "io_fic.h"
#include "ba_dem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A plane given by its frame, written and computed as the work-plane commands do.
static int plan_repere(const char* nom)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, o[3] = {0, 0, 0}, coef[3] = {1, 0, 0};
    int p = 0, elt = 0;
    if (ecrit_plan(10010, &p, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, coef, o, x, y, z,
                   nom, &elt) != 0 ||
        exec_plan(301, elt) != 0)
        return -1;
    return p;
}

namespace {

namespace fs = std::filesystem;

class CanonicalForms : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        piece_neuve();
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        // No graphic window is open: the active plane's axes are drawn in none.
        istate[IS_NB_FENETRES] = 0;
        std::ofstream(dir_ / "MSG_FCAN.DAT") << "|0|62|Element of type|\n|0|88|Text|\n|0|89|Dimension text|\n"
                                                "|0|91|Text line|\n";
        char t[256];
        ASSERT_EQ(f_mess_fcan_open(dir_.c_str(), t), 0) << t;
        journal_ = dir_ / "journal.txt";
        setenv("ZV_JOURNAL", journal_.c_str(), 1);
        journal_relu();
    }
    void TearDown() override
    {
        unsetenv("ZV_JOURNAL");
        journal_relu();
        f_mess_fcan_close();
        desalloue_init();
        ferme_desalloue_bdd();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    std::vector<std::string> journal()
    {
        std::vector<std::string> l;
        std::ifstream f(journal_);
        for (std::string s; std::getline(f, s);) l.push_back(s);
        fs::remove(journal_);
        return l;
    }
    static int element(int type, const char* nom, int plan = 1, int couche = 0, int materiau = 0)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_snom(nom, n);
        e_plan(plan, n);
        e_couche(couche, n);
        e_ngda(materiau, n);
        return n;
    }
    fs::path journal_;
};

TEST_F(CanonicalForms, EachTypeHasItsPanelAndFiller)
{
    const struct {
        int type, nofo;
        const char* corps;  // nullptr: none, or a filler that notes nothing
    } cases[] = {
        {1, 50211, nullptr},     {2, 50213, nullptr},
        {3, 50214, nullptr},                      {63, 50214, nullptr},
        {5, 50212, nullptr},                      {6, 50215, nullptr},
        {66, 50215, nullptr},                     {9, 50216, nullptr},
        {19, 50217, nullptr},                     {26, 50223, nullptr},
        {28, 50223, nullptr},                     {100, 50219, nullptr},
        {103, 50219, nullptr},  {110, 50220, nullptr},
        {115, 50220, nullptr}, {116, 50210, nullptr},
        {119, 50210, nullptr},                    {120, 50220, nullptr},
        {123, 50220, nullptr}, {124, 50210, nullptr},
        {150, 50221, nullptr},  {151, 50210, nullptr},
        {200, 50218, nullptr},                    {201, 50222, nullptr},
        {4, 50210, nullptr},                      {27, 50210, nullptr},
        {104, 50210, nullptr},                    {0, 50210, nullptr},
    };
    // The point, segment, arc, circle, rectangle, oblong, text, curve, surface, block and opening
    // fillers are written and note nothing.
    for (const auto& c : cases) {
        const int n = element(c.type, "E");
        EXPECT_EQ(trouve_nofo_panel_formes_canonique_elt(n), c.nofo) << c.type;
        EXPECT_EQ(elt_formes_canonique(), n);
        journal();
        EXPECT_EQ(forme_canonique(), 0);
        const std::vector<std::string> l = journal();
        // The header names plane, layer and material first, each by its own service, which notes
        // nothing; the filler comes last.
        ASSERT_EQ(l.size(), c.corps ? 1u : 0u) << c.type;
        if (c.corps) {
            EXPECT_EQ(l.back(), std::string(c.corps) + " " + std::to_string(n)) << c.type;
        }
    }
}

TEST_F(CanonicalForms, TheHeaderNamesTheElementsOwnThenTheActiveAgain)
{
    // Planes up to 7, so that both planes named exist.
    maj_pla();
    while (lit_max_pla() < 7)
        ASSERT_GT(plan_repere("PLANE"), 0);
    std::ofstream(dir_ / "M.MAT") << "#  Fichier de type materiau      : Ne pas modifier cette Ligne \n# nbf =  1\n"
                                     "F | 1 | 1 | 1 | 2\nFive | 1 | 5\nNine | 1 | 9\n# nbc =  0\n";
    alloue_materiau_nom(dir_.c_str(), "M.MAT");
    istate[IS_PLAN_ACTIF] = 3, istate[IS_COUCHE] = 4, istate[IS_MATERIAU] = 5;
    const int n = element(2, "MY SEGMENT", 7, 8, 9);
    trouve_nofo_panel_formes_canonique_elt(n);
    journal();
    EXPECT_EQ(entete_formes_can_elt(n), 0);
    EXPECT_TRUE(journal().empty());
    // The element's layer and material were named, then the active ones again, which stay active.
    EXPECT_EQ(istate[IS_COUCHE], 4);
    EXPECT_STREQ(sstate[30], "<4> ");
    EXPECT_EQ(istate[IS_MATERIAU], 5);
    EXPECT_STREQ(sstate[31], "<5> Five");
    desalloue_materiau();
    EXPECT_STREQ(sstate[69], "MY SEGMENT");
    EXPECT_EQ(istate[IS_PLAN_ACTIF], 3);
    // Texts show the canonical-form message of their kind instead of a name.
    const struct {
        int type;
        const char* texte;
    } textes[] = {{26, "Text"}, {27, "Text line"}, {28, "Dimension text"}};
    for (const auto& t : textes) {
        const int e = element(t.type, "NAME");
        EXPECT_EQ(entete_formes_can_elt(e), 0);
        EXPECT_STREQ(sstate[69], t.texte) << t.type;
    }
}

TEST(CanonicalLabels, NamesCutOrNumbers)
{
    const struct {
        const char* nom;
        int numero, longueur;
        const char* attendu;
    } cases[] = {
        {"FIFTEEN LETTERS", 7, 10, "FIFTEEN LE"},
        {"FIFTEEN LETTERS", 7, 20, "FIFTEEN LETTERS"},
        {"  padded  ", 7, 10, "padded"},
        {"", 7, 10, "7"},
        {"   ", 123, 20, "123"},
        {"A NAME OF TWENTY-FIVE CHR", 1, 20, "A NAME OF TWENTY-FIV"},
        {"", 0, 10, "0"},
    };
    for (const auto& c : cases) {
        char l[81];
        EXPECT_EQ(libelle_fca(c.nom, c.numero, c.longueur, l), 0);
        EXPECT_STREQ(l, c.attendu) << c.nom;
    }
}

TEST_F(CanonicalForms, TheNameFieldRenamesAllButTexts)
{
    const int s = element(2, "OLD");
    const int t = element(26, "TEXTNAME");
    char nom[256];
    char nouveau[] = "NEW NAME";
    int r = 0;
    trouve_nofo_panel_formes_canonique_elt(s);
    EXPECT_EQ(maj_state_fca(0, 69, 0, 0, 0.0, nouveau, nullptr, &r), 1);
    l_snom(nom, s);
    EXPECT_STREQ(nom, "NEW NAME");
    EXPECT_STREQ(sstate[69], "NEW NAME");
    // A text keeps its name and the field its text.
    trouve_nofo_panel_formes_canonique_elt(t);
    strcpy(sstate[69], "Text");
    char autre[] = "RENAMED";
    EXPECT_EQ(maj_state_fca(0, 69, 0, 0, 0.0, autre, nullptr, &r), 1);
    l_snom(nom, t);
    EXPECT_STREQ(nom, "TEXTNAME");
    EXPECT_STREQ(sstate[69], "Text");
    // Other items and kinds are not this panel's: nothing changes.
    trouve_nofo_panel_formes_canonique_elt(s);
    for (const auto& [genre, item] : std::vector<std::pair<int, int>>{{0, 68}, {1, 69}, {2, 69}, {3, 70}}) {
        EXPECT_EQ(maj_state_fca(genre, item, 0, 0, 0.0, autre, nullptr, &r), 0);
        l_snom(nom, s);
        EXPECT_STREQ(nom, "NEW NAME");
        EXPECT_STREQ(sstate[69], "Text");
    }
}

}  // namespace
