// The transfers: the tolerance question and real state item 285, the results and their
// clean-ups, the release of the saved file, the log and info files, the import of a drawing's
// extents, failed saves and long paths.
#include "dw_test.h"

#include "dk_store.h"
#include "dw_aca.h"
#include "zvdwg.h"

#include <array>
#include <set>

namespace {

using dwtest::lit;
using dwtest::tolerance;

// Names without their folder, in a set, so that two listings compare equal whatever order the
// directory iterator gives.
std::set<std::string> fichiers(const std::filesystem::path& d)
{
    std::set<std::string> s;
    for (const auto& e : std::filesystem::directory_iterator(d))
        s.insert(e.path().filename().string());
    return s;
}

class Transfers : public dwtest::Piece {
protected:
    // Nothing of a transfer is left: no kit records, the kit stopped.
    void expect_nothing_left()
    {
        EXPECT_EQ(adhd, nullptr);
        EXPECT_EQ(adtb, nullptr);
        EXPECT_EQ(adxd, nullptr);
        // A call made only as a probe: on a stopped kit it returns 0 and sets aderror. It
        // overwrites aderror, so a test that wants the error of its own call must read it before
        // this check.
        EXPECT_EQ(adNewFile(), 0);
        EXPECT_EQ(aderror, AD_ERR_NOT_STARTED);
    }
    // A failed creation is shifted by 100 to keep it apart from a failed save: creation result 2
    // gives 102, save result 2 gives 2. After a failed save the file is still closed, and the
    // result of that close is not looked at.
    int exporte(const std::string& nom, int release)
    {
        const std::string p = (dir_ / nom).string();
        const int r = cree_fic_dxf(p.c_str(), release);
        if (r != 0)
            return 100 + r;
        const int s = sauve_bdd_en_dxf();
        ferme_fic_dxf();
        return s;
    }
};

// The parts of this test depend on each other. The first leaves 0.2 in precision, which the second
// expects as the proposal, and the state item must be 0.05 again after each part.
TEST_F(Transfers, TheToleranceIsProposedKeptAndGivenBack)
{
    precision = 1.0;  // as the program starts
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.05;
    tolerance().change = true;
    tolerance().valeur = 0.2;
    ASSERT_EQ(cree_fic_dxf((dir_ / "A.DXF").c_str(), 12), 0);
    EXPECT_EQ(tolerance().propose, 1.0);
    EXPECT_EQ(rstate[RS_CACHE_AFFICHAGE_REGLAGE], 0.2);  // the export runs with it
    EXPECT_EQ(sauve_bdd_en_dxf(), 0);
    EXPECT_EQ(rstate[RS_CACHE_AFFICHAGE_REGLAGE], 0.05);
    EXPECT_EQ(ferme_fic_dxf(), 0);
    expect_nothing_left();
    // The confirmed value is the next proposal; a cancel keeps both values.
    tolerance().change = false;
    tolerance().reponse = 2;
    EXPECT_EQ(cree_fic_dxf((dir_ / "B.DXF").c_str(), 12), 3);
    EXPECT_EQ(tolerance().propose, 0.2);
    EXPECT_EQ(rstate[RS_CACHE_AFFICHAGE_REGLAGE], 0.05);
    EXPECT_EQ(precision, 0.2);
    expect_nothing_left();
    // The break key answers the panel: cancelled too, even with a typed value.
    tolerance() = dwtest::ReponseTolerance{};
    // A value is typed along with this code, so the two checks after the call show that 9 reaches
    // neither the state item nor precision.
    tolerance().code = 17;
    tolerance().change = true;
    tolerance().valeur = 9;
    EXPECT_EQ(cree_fic_dxf((dir_ / "B.DXF").c_str(), 12), 3);
    EXPECT_EQ(rstate[RS_CACHE_AFFICHAGE_REGLAGE], 0.05);
    EXPECT_EQ(precision, 0.2);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "B.DXF"));
    // A failed export gives the user's value back too.
    tolerance() = dwtest::ReponseTolerance{};
    ASSERT_EQ(cree_fic_dxf((dir_ / "C.DXF").c_str(), 13), 0);
    // The variable names the kit call that is to fail. It belongs to the whole process, so it is
    // set just before the call under test and removed just after, or later calls and tests would
    // fail too.
    setenv("DWGKIT_FAIL", "adSaveFile", 1);
    EXPECT_EQ(sauve_bdd_en_dxf(), 2);
    unsetenv("DWGKIT_FAIL");
    EXPECT_EQ(rstate[RS_CACHE_AFFICHAGE_REGLAGE], 0.05);
    EXPECT_EQ(ferme_fic_dxf(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "C.DXF"));
}

TEST_F(Transfers, FailuresOfTheCreationLeaveNothing)
{
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.5;
    // The result tells which step failed: 1 for the start of the kit, 2 for the new drawing. The
    // second case also shows that a kit already started is stopped again.
    const struct {
        const char* fail;
        int result;
    } cases[] = {{"adInitAd2", 1}, {"adNewFile", 2}};
    for (const auto& c : cases) {
        setenv("DWGKIT_FAIL", c.fail, 1);
        EXPECT_EQ(cree_fic_dwg((dir_ / "X.DWG").c_str(), 13), c.result) << c.fail;
        unsetenv("DWGKIT_FAIL");
        EXPECT_EQ(rstate[RS_CACHE_AFFICHAGE_REGLAGE], 0.5) << c.fail;
        expect_nothing_left();
    }
    // A path szFileName cannot hold is refused before anything is asked or made.
    const std::string longue = (dir_ / std::string(260, 'p')).string();
    EXPECT_EQ(cree_fic_dxf(longue.c_str(), 12), 2);
    // The two calls are those of the two cases above, one each. The long path adds none, which
    // shows that it is refused before the tolerance question.
    EXPECT_EQ(tolerance().appels, 2);
    expect_nothing_left();
}

TEST_F(Transfers, ReleaseTwelveGivesAC1009AndEveryOtherValueAC1012)
{
    // The values 0 and -12 are there to show that only 12 itself selects the old release; neither
    // its sign nor a smaller number does.
    const struct {
        int release;
        const char* acadver;
    } cases[] = {{12, "AC1009"}, {13, "AC1012"}, {14, "AC1012"}, {0, "AC1012"}, {-12, "AC1012"}};
    for (const auto& c : cases) {
        const std::string nom = "R" + std::to_string(c.release) + ".DXF";
        ASSERT_EQ(exporte(nom, c.release), 0) << c.release;
        EXPECT_NE(lit(dir_ / nom).find(std::string("$ACADVER\n1\n") + c.acadver + "\n"), std::string::npos)
            << c.release;
    }
}

// A DWG export is of the release asked, 12 or 13; it reads back with its extents.
TEST_F(Transfers, ADwgExportIsOfTheReleaseAskedAndReadsBack)
{
    rstate[RS_ZONE_XMIN] = -10, rstate[RS_ZONE_XMAX] = 90, rstate[RS_ZONE_YMIN] = -5, rstate[RS_ZONE_YMAX] = 45;
    for (int release : {12, 13}) {
        const std::string p = (dir_ / ("R" + std::to_string(release) + ".DWG")).string();
        ASSERT_EQ(cree_fic_dwg(p.c_str(), release), 0);
        ASSERT_EQ(sauve_bdd_en_dwg(), 0);
        EXPECT_EQ(ferme_fic_dwg(), 0);
        // A DWG file starts with its release as six plain characters, so the first bytes of the
        // file are enough to check it.
        EXPECT_EQ(lit(p).substr(0, 6), release == 12 ? "AC1009" : "AC1012") << release;
        char adr[256], nom[64];
        snprintf(adr, sizeof adr, "%s", dir_.c_str());
        snprintf(nom, sizeof nom, "R%d.DWG", release);
        ASSERT_EQ(ouvre_fic_dwg(adr, nom), 0) << release;
        double x[4] = {0, 0, 0, 0};
        EXPECT_EQ(trait_dwg(x), 0);
        // The import gives its extents as xmin, xmax, ymin, ymax, while the drawing header holds
        // them as two points. A swap of the middle two would show here as 90 and -5 exchanged.
        EXPECT_EQ(x[0], -10);
        EXPECT_EQ(x[1], 90);
        EXPECT_EQ(x[2], -5);
        EXPECT_EQ(x[3], 45);
        EXPECT_EQ(ferme_fic_dwg(), 0);
        expect_nothing_left();
    }
}

TEST_F(Transfers, AnExportWritesItsFilesAndTheHeaderExtents)
{
    rstate[RS_ZONE_XMIN] = -10, rstate[RS_ZONE_XMAX] = 90, rstate[RS_ZONE_YMIN] = -5, rstate[RS_ZONE_YMAX] = 45;
    ASSERT_EQ(exporte("PIECE.DXF", 13), 0);
    EXPECT_EQ(lit(dir_ / "export.log"), "");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "export.log"));
    // The file's line first; the listings of the tables follow (tests/dw_out_test.cpp).
    EXPECT_EQ(lit(dir_ / "info.exp").rfind("Export DWG/DXF : " + (dir_ / "PIECE.DXF").string() + "\n\nLayer In", 0), 0u);
    // Read back: the extents and limits of the drawing window, the application of the export.
    ASSERT_EQ(adInitAd2(1, 4096, 4096, 1024, 4096, &adct), 1);
    const AD_DB_HANDLE h = adLoadFile((dir_ / "PIECE.DXF").c_str(), 1);
    ASSERT_NE(h, 0);
    adhdstru hd;
    ASSERT_EQ(adReadHeaderBlock(h, &hd), 1);
    EXPECT_EQ(hd.extmin[0], -10);
    EXPECT_EQ(hd.extmin[1], -5);
    EXPECT_EQ(hd.extmax[0], 90);
    EXPECT_EQ(hd.extmax[1], 45);
    EXPECT_EQ(hd.limmin[0], -10);
    EXPECT_EQ(hd.limmax[1], 45);
    adtbunion tb;
    std::set<std::string> apps;
    adStartRegappGet(h);
    while (adGetRegapp(h, &tb))
        apps.insert(tb.app.name);
    // The sets must be equal, so an additional application in the file would fail the test as much
    // as a missing one.
    EXPECT_EQ(apps, (std::set<std::string>{"ACAD", "ZIZORO"}));
    adCloseFile(h);
    adCloseAd2();
}

TEST_F(Transfers, AFailedSaveReturnsTwoAndLeavesTheOldFile)
{
    ASSERT_EQ(exporte("OLD.DXF", 12), 0);
    // The old file is of release 12 and the failing exports ask for 13, so an overwritten file
    // would differ in its text even though the piece is the same.
    const std::string avant = lit(dir_ / "OLD.DXF");
    // Taken after the first export, when the log and info files already exist. The later attempts
    // rewrite those, so any name added to this listing would be a leftover of the failed save.
    const std::set<std::string> liste = fichiers(dir_);
    for (const char* fail : {"adSaveFile", "adSaveFile.write"}) {
        setenv("DWGKIT_FAIL", fail, 1);
        EXPECT_EQ(exporte("OLD.DXF", 13), 2) << fail;
        unsetenv("DWGKIT_FAIL");
        EXPECT_EQ(lit(dir_ / "OLD.DXF"), avant) << fail;
        EXPECT_EQ(fichiers(dir_), liste) << fail;
    }
    // A DWG save that fails the same way leaves no file.
    ASSERT_EQ(cree_fic_dwg((dir_ / "OLD.DWG").c_str(), 13), 0);
    setenv("DWGKIT_FAIL", "adSaveFile.write", 1);
    EXPECT_EQ(sauve_bdd_en_dwg(), 2);
    unsetenv("DWGKIT_FAIL");
    EXPECT_EQ(ferme_fic_dwg(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "OLD.DWG"));
    EXPECT_EQ(fichiers(dir_), liste);
}

TEST_F(Transfers, ADrawingLoadsThroughEitherEntryAndGivesItsExtents)
{
    // The file is DXF text under a DWG name, and both entries must load it, so the content decides
    // how it is read and not the extension. The stream is a temporary, closed at the end of the
    // statement and so complete before the load.
    std::ofstream(dir_ / "PLAN.DWG") << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$EXTMIN\n10\n-2.5\n20\n1\n30\n0\n"
                                         "9\n$EXTMAX\n10\n40\n20\n30.25\n30\n0\n0\nENDSEC\n0\nEOF\n";
    char adr[256], nom[] = "PLAN.DWG";
    snprintf(adr, sizeof adr, "%s", dir_.c_str());
    for (auto ouvre : {ouvre_fic_dwg, ouvre_fic_dxf}) {
        ASSERT_EQ(ouvre(adr, nom), 0);
        EXPECT_EQ(std::string(szFileName), (dir_ / "PLAN.DWG").string());
        double x[4] = {0, 0, 0, 0};
        EXPECT_EQ(trait_dxf(x), 0);
        EXPECT_EQ(x[0], -2.5);
        EXPECT_EQ(x[1], 40);
        EXPECT_EQ(x[2], 1);
        EXPECT_EQ(x[3], 30.25);
        EXPECT_EQ(ferme_fic_dwg(), 0);
        expect_nothing_left();
        // The import line, then the line of the drawing's one layer.
        char couche[128];
        // The name is padded to 32 characters as in the listing, so a change of the column width
        // in the info file has to be made here too.
        snprintf(couche, sizeof couche, "Layer In : %-32s  Layer Out : %d\n", "0", 0);
        EXPECT_EQ(lit(dir_ / "info.imp"), "Import DWG/DXF : " + (dir_ / "PLAN.DWG").string() + "\n" + couche);
        EXPECT_TRUE(std::filesystem::exists(dir_ / "import.log"));
    }
}

TEST_F(Transfers, AFileNotLoadedGivesTwoAndShowsTheKitsErrorUnlessItsKindIsUnknown)
{
    std::ofstream(dir_ / "NOTE.DXF") << "nothing known\n";
    // The length is given because the text contains zero bytes: six characters and four zeros.
    // Without it the string would stop at the first zero and the file would hold six bytes.
    std::ofstream(dir_ / "REAL.DWG") << std::string("AC1015\0\0\0\0", 10);
    std::ofstream(dir_ / "CUT.DXF") << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n";
    // The error shown, and the message line: a refused drawing's cause is the same in both.
    const struct {
        const char* nom;
        std::string message, ligne;
    } cases[] = {
        {"NOTE.DXF", "", ""},
        {"REAL.DWG", "AUTODIRECT error 12 : a DWG drawing of release AC1015 is not read (only AC1009 and AC1012)\n",
         "Import refused : a DWG drawing of release AC1015 is not read (only AC1009 and AC1012)"},
        {"CUT.DXF", "AUTODIRECT error 3 : damaged section HEADER at line 7\n",
         "Import refused : damaged section HEADER at line 7"},
        {"BAD.DWG", "AUTODIRECT error 3 : the DWG drawing is damaged\n", "Import refused : the DWG drawing is damaged"},
        {"NONE.DXF", std::string("AUTODIRECT error 2 : ") + adErrorStr(2) + "\n", ""},
    };
    // A known release followed by 100 zero bytes gets past the check of the release and fails as
    // damage. It is written before the loop, while NONE.DXF is not created at all.
    std::ofstream(dir_ / "BAD.DWG") << std::string("AC1009") + std::string(100, '\0');
    for (const auto& c : cases) {
        char adr[256], nom[64];
        snprintf(adr, sizeof adr, "%s", dir_.c_str());
        snprintf(nom, sizeof nom, "%s", c.nom);
        // Emptied for each case, so that the last message found below comes from this load; a case
        // that shows no line leaves the list empty and compares as an empty text.
        dwtest::arret().messages.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(ouvre_fic_dxf(adr, nom), 2) << c.nom;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.nom;
        const std::vector<std::string>& m = dwtest::arret().messages;
        EXPECT_EQ(m.empty() ? "" : m.back(), c.ligne) << c.nom;
        expect_nothing_left();
    }
    // A directory and name too long to join are refused the same way.
    char adr[256], nom[256];
    snprintf(adr, sizeof adr, "%s/%s", dir_.c_str(), std::string(200, 'd').c_str());
    snprintf(nom, sizeof nom, "%s", std::string(100, 'n').c_str());
    EXPECT_EQ(ouvre_fic_dwg(adr, nom), 2);
    expect_nothing_left();
}

TEST_F(Transfers, LogAndInfoLinesKeepTheirPercentSigns)
{
    // Opened by relative names and read back below from the test's folder, so the test relies on
    // that folder being the working directory.
    logfile = fopen("import.log", "w");
    inffile = fopen("info.imp", "w");
    // The text goes in as an argument. If it were used again as a format, its %d, %s and %n would
    // look for arguments that were not passed.
    const char* texte = "100% %d %s %n";
    LogFilePrintf("TEXT: %s\n", texte);
    InfoFilePrintf("%s|%d\n", texte, 7);
    fclose(logfile);
    fclose(inffile);
    // The log functions read these two globals. They are cleared because the streams are closed,
    // and the calls below then find null pointers and write nothing.
    logfile = inffile = nullptr;
    EXPECT_EQ(lit(dir_ / "import.log"), "TEXT: 100% %d %s %n\n");
    EXPECT_EQ(lit(dir_ / "info.imp"), "100% %d %s %n|7\n");
    // Outside a transfer nothing is written, and nothing fails.
    LogFilePrintf("%s", "lost");
    InfoFilePrintf("%s", "lost");
    EXPECT_EQ(lit(dir_ / "import.log"), "TEXT: 100% %d %s %n\n");
}

TEST_F(Transfers, CloseAnswersOneWhenTheKitDidNotClose)
{
    ASSERT_EQ(cree_fic_dxf((dir_ / "D.DXF").c_str(), 12), 0);
    setenv("DWGKIT_FAIL", "adCloseFile", 1);
    // The answer 1 reports the kit's failure, yet the clean-up has to be complete all the same, as
    // the check after it shows.
    EXPECT_EQ(ferme_fic_dxf(), 1);
    unsetenv("DWGKIT_FAIL");
    expect_nothing_left();
}

// The kit gets the start-up values, the load mode and the save options as stated.
TEST_F(Transfers, TheKitGetsItsStartValuesLoadModeAndSaveOptions)
{
    using Start = std::array<int, 5>;
    ASSERT_EQ(cree_fic_dxf((dir_ / "OPT.DXF").c_str(), 13), 0);
    EXPECT_EQ(std::to_array(dk::settings().start), (Start{1, 4096, 4096, 1024, 4096}));
    ASSERT_EQ(sauve_bdd_en_dxf(), 0);
    // Read between the save and the close, while the handle still gives the drawing that carries
    // the options.
    EXPECT_EQ(std::to_array(dk::drawing_of(dwghandle)->saveoptions), (std::array<int, 4>{0, 6, 1, 1}));
    EXPECT_EQ(ferme_fic_dxf(), 0);
    char adr[256], nom[] = "OPT.DXF";
    snprintf(adr, sizeof adr, "%s", dir_.c_str());
    ASSERT_EQ(ouvre_fic_dxf(adr, nom), 0);
    // Only the first start value differs between the two directions: 1 for an export, 16 for an
    // import.
    EXPECT_EQ(std::to_array(dk::settings().start), (Start{16, 4096, 4096, 1024, 4096}));
    EXPECT_TRUE(dk::settings().dwgread);
    EXPECT_TRUE(dk::settings().dxfread);
    EXPECT_EQ(dk::drawing_of(dwghandle)->loadmode, 1);
    EXPECT_EQ(ferme_fic_dxf(), 0);
    expect_nothing_left();
}

}  // namespace
