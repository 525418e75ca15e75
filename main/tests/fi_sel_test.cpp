// File and filter lists of the file chooser and the extension helpers.
#include "tk_test.h"

#include "fi_sel.h"

#include "ba_msg.h"
#include "io_fic.h"
#include "zvtest.h"

#include <cstring>
#include <string>

namespace {

class FileLists : public PolyBase {};

TEST(FileNames, ExtensionIsCheckedOrAppended)
{
    struct Cas { const char *ext, *nom, *attendu; };
    const Cas cas[] = {
        {"PCE", "part.pce", "part.PCE"},
        {"PCE", "part.PCE", "part.PCE"},
        {"PCE", "part.Pce", "part.PCE"},
        {"PCE", "part", "part.PCE"},
        {"PCE", "part.asc", "part.asc.PCE"},
        {"PCE", "a.b.pce", "a.b.PCE"},
        {"PCE", "part.", "part..PCE"},
        {"PCE", "part.pcex", "part.pcex.PCE"},
        {"", "part.pce", "part.pce"},
    };
    for (const Cas& c : cas) {
        char nom[80];
        snprintf(nom, sizeof nom, "%s", c.nom);
        EXPECT_EQ(verifie_extension(const_cast<char*>(c.ext), nom), 0);
        EXPECT_STREQ(nom, c.attendu) << c.ext << " " << c.nom;
    }
}

TEST(FileNames, NewExtensionReplacesTheLastOne)
{
    struct Cas { const char *ext, *nom, *attendu; };
    const Cas cas[] = {
        {"DXF", "plan.pce", "plan.DXF"}, {"DXF", "plan", "plan.DXF"},  {"DXF", "a.b.c", "a.b.DXF"},
        {"", "plan.pce", "plan"},        {"", "plan", "plan"},         {"BIL", ".x", ".BIL"},
    };
    for (const Cas& c : cas) {
        char nom[80];
        snprintf(nom, sizeof nom, "%s", c.nom);
        EXPECT_EQ(nouvelle_extension(const_cast<char*>(c.ext), nom), 0);
        EXPECT_STREQ(nom, c.attendu) << c.ext << " " << c.nom;
    }
}

TEST_F(FileLists, NamesAreCopiedAndEverythingIsGivenBack)
{
    STRUCT_FICHIER l;
    memset(&l, 0x55, sizeof l);
    init_sfichier(&l);
    EXPECT_EQ(l.nb_fics, 0);
    EXPECT_EQ(l.fics, nullptr);
    EXPECT_EQ(l.adrs.len, -1);
    ASSERT_EQ(string_realloc(&l.adrs, "/tmp/", -1), 0);
    char nom[32];
    for (int i = 0; i < 40; ++i) {
        snprintf(nom, sizeof nom, "F%02d.PCE", i);
        ASSERT_EQ(ajout_sfichier(nom, &l), 0);
    }
    nom[0] = 'X';  // the list holds copies
    ASSERT_EQ(l.nb_fics, 40);
    EXPECT_STREQ(l.fics[0].str, "F00.PCE");
    EXPECT_STREQ(l.fics[39].str, "F39.PCE");
    EXPECT_EQ(l.fics[39].len, 7);
    EXPECT_GT(usage(), 0);
    EXPECT_EQ(desalloc_sfichier(&l), 0);
    EXPECT_EQ(l.nb_fics, 0);
    EXPECT_EQ(l.fics, nullptr);
    EXPECT_EQ(usage(), 0);
}

TEST_F(FileLists, FiltersKeepLabelsAndExtensionsInStep)
{
    STRUCT_SFILTRE f;
    init_sfiltre(&f);
    ASSERT_EQ(ajout_sfiltre_simple(const_cast<char*>("Parts (*.PCE)"), const_cast<char*>("PCE"), &f), 0);
    ASSERT_EQ(ajout_sfiltre_simple(const_cast<char*>("Drawings (*.DXF)"), const_cast<char*>("DXF"), &f), 0);
    ASSERT_EQ(f.nb_filtres, 2);
    EXPECT_STREQ(f.filtres_msg[1].str, "Drawings (*.DXF)");
    EXPECT_STREQ(f.filtres_ext[1].str, "DXF");
    EXPECT_STREQ(f.filtres_ext[0].str, "PCE");
    desalloc_sfiltre(&f);
    EXPECT_EQ(f.nb_filtres, 0);
    STRUCT_CATAL c;
    init_scatal(&c);
    EXPECT_EQ(c.flag_fic_present, 1);
    ASSERT_EQ(string_realloc(&c.titre, "Open", -1), 0);
    desalloc_scatal(&c);
    EXPECT_EQ(c.titre.len, -1);
    EXPECT_EQ(usage(), 0);
}

// Labels of the known extensions come from the message file, exactly matched; the others read
// "(*.EXT)"; an empty extension adds nothing.
TEST_F(FileLists, FiltersOfAnExtensionAreLabelledFromTheMessages)
{
    zvtest::TempDir d;
    d.write("MSG_MESS.DAT", "|0|1102|ASCII files|\n|0|1107|Parts (*.PCE)|\n|0|1128|Drawings (*.DWG)|\n");
    init_msg_std();
    char t[TAILLE_TEXTE_MSG];
    ASSERT_EQ(f_me_open(d.path().c_str(), t), 0) << t;
    struct Cas { const char *ext, *libelle; };
    const Cas cas[] = {
        {"PCE", "Parts (*.PCE)"}, {"DWG", "Drawings (*.DWG)"}, {"ASC", "ASCII files"},
        {"pce", "(*.pce)"},       {"XYZ", "(*.XYZ)"},          {"DXF", ""},  // known, but its message is missing
    };
    STRUCT_SFILTRE f;
    init_sfiltre(&f);
    EXPECT_EQ(ajout_sfiltre(const_cast<char*>(""), &f), 0);
    EXPECT_EQ(f.nb_filtres, 0);
    EXPECT_EQ(f.filtres_msg, nullptr);
    for (const Cas& c : cas) EXPECT_EQ(ajout_sfiltre(const_cast<char*>(c.ext), &f), 0) << c.ext;
    ASSERT_EQ(f.nb_filtres, int16_t(std::size(cas)));
    for (size_t i = 0; i < std::size(cas); ++i) {
        EXPECT_STREQ(f.filtres_msg[i].str, cas[i].libelle) << cas[i].ext;
        EXPECT_STREQ(f.filtres_ext[i].str, cas[i].ext);
    }
    desalloc_sfiltre(&f);
    f_me_close();
}

// The shipped message file labels every extension the chooser knows, and names its extension.
TEST_F(FileLists, ShippedMessagesLabelEveryKnownExtension)
{
    init_msg_std();
    char t[TAILLE_TEXTE_MSG];
    ASSERT_EQ(f_me_open((zvtest::source_dir() / "data" / "msg").c_str(), t), 0) << t;
    STRUCT_SFILTRE f;
    init_sfiltre(&f);
    for (const char* e : {"ASC", "COL", "INI", "LAY", "MAT", "PCE", "TTU", "DXF", "DAO", "NIV", "DSA", "SAT", "SYM", "HUI",
                          "BMP", "TGA", "EQU", "FIC", "APP", "TRA", "PAP", "PRC", "PAS", "ASG", "TIF", "LWI", "DWG"}) {
        ASSERT_EQ(ajout_sfiltre(const_cast<char*>(e), &f), 0);
        std::string l = f.filtres_msg[f.nb_filtres - 1].str;
        EXPECT_NE(l.find(std::string("(*.") + e + ")"), std::string::npos) << e << ": " << l;
    }
    desalloc_sfiltre(&f);
    f_me_close();
}

class FileListsExhausted : public PolyEpuise {};

TEST_F(FileListsExhausted, AddsThatCannotGrowLeaveTheListsAsTheyWere)
{
    STRUCT_FICHIER l;
    init_sfichier(&l);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ajout_sfichier(const_cast<char*>("A.PCE"), &l), 1);
    STRUCT_SFILTRE f;
    init_sfiltre(&f);
    EXPECT_EQ(ajout_sfiltre_simple(const_cast<char*>("Parts"), const_cast<char*>("PCE"), &f), 1);
    EXPECT_EQ(ajout_sfiltre(const_cast<char*>("XYZ"), &f), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(l.nb_fics, 0);
    EXPECT_EQ(l.fics, nullptr);
    EXPECT_EQ(l.adrs.len, -1);
    EXPECT_EQ(f.nb_filtres, 0);
    EXPECT_EQ(f.filtres_msg, nullptr);
    EXPECT_EQ(f.filtres_ext, nullptr);
    EXPECT_EQ(desalloc_sfichier(&l), 0);
    EXPECT_EQ(desalloc_sfiltre(&f), 0);
}

}  // namespace
