// Import by file type: the readers' order through counting readers, the real readers on real
// files, the zoom window from an extent, the chooser's filters, export and the batch commands.
#include "fi_imp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "ba_cal.h"
#include "ba_svc.h"
#include "fi_qnt.h"
#include "fi_choix.h"
#include "fi_imp_fixture.h"
#include "x11_xt.h"
#include "dw_tolerance.h"
#include "zvtest.h"

// The break key reads the X server's queue: without a server nobody asks to stop, unless a test
// presses it at its n-th reading.
int appuis_break = 0, break_appuye_a = 0;
// These are the names GNU ld gives under its --wrap option: calls to the mangled symbol
// _Z6brkkbdv, that is brkkbd(), land in the __wrap_ function, and the __real_ name reaches the one
// it replaces. They are extern "C" so that the compiler does not mangle them a second time.
extern "C" int __real__Z6brkkbdv();
extern "C" int __wrap__Z6brkkbdv()
{
    // The press is seen at one reading and not after it: with break_appuye_a at 2 the readings
    // give 0, 1, 0, 0 and so on. The count runs on across imports, so a test sets appuis_break
    // back to 0 before it scripts a press.
    if (break_appuye_a > 0)
        return ++appuis_break == break_appuye_a ? 1 : 0;
    return x11_disp ? __real__Z6brkkbdv() : 0;
}

namespace {

using fiimp::fs::path;

// A drawing file holding only its header's extents.
std::string dxf_etendue(double xmin, double xmax, double ymin, double ymax)
{
    char t[512];
    // The parameters come as x pair then y pair, but the header wants a corner at a time, hence
    // the order xmin, ymin, xmax, ymax here. %g keeps six significant digits, enough for the short
    // numbers these tests pass.
    snprintf(t, sizeof t,
             "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$EXTMIN\n10\n%g\n20\n%g\n30\n0\n"
             "9\n$EXTMAX\n10\n%g\n20\n%g\n30\n0\n0\nENDSEC\n0\nEOF\n",
             xmin, ymin, xmax, ymax);
    return t;
}

// Readers that note their position and answer from a table (3: not this file; -1: call the
// real reader in that position).
std::vector<int> appels;
// Indexed by the reader's position in fi_lecteurs_import, like vrais.
std::array<int, NB_LECTEURS_IMPORT> reponses;
// The program's own readers, saved by SetUp before a test can put counters in their place;
// TearDown copies them back from here.
std::array<LECTEUR_IMPORT, NB_LECTEURS_IMPORT> vrais;

// A template because the import table holds plain function pointers, which carry no state: each
// instance knows its position K at compile time.
template <int K>
int compte(char* adr, char* nom, int ierr_def)
{
    // Noted before the answer is worked out, so that a reader which refuses the file still shows
    // in the trace.
    appels.push_back(K);
    return reponses[K] == -1 ? vrais[K](adr, nom, ierr_def) : reponses[K];
}

// Piece with the import's global state under control: the table of readers, the scripted file
// chooser, the remembered extension and the framing flag. All of these outlive a single test, so
// SetUp puts them at known values and TearDown restores the readers and the chooser.
class Import : public fiimp::Piece {
protected:
    void SetUp() override
    {
        Piece::SetUp();
        // An ASSERT that fails in Piece::SetUp leaves that function alone; without this check the
        // set-up would go on with a database that did not open.
        if (HasFatalFailure())
            return;
        std::copy(std::begin(fi_lecteurs_import), std::end(fi_lecteurs_import), vrais.begin());
        // With -1 everywhere the counters pass each call through, so a test that calls compteurs()
        // and sets no answers runs the real readers and merely records them.
        reponses.fill(-1);
        appels.clear();
        script_choix_fichier = SCRIPT_CHOIX_FICHIER{};
        extension_def[0] = 0;
        // The import frames the view on the drawing's extent when this is 1; with 0 maj_rstate
        // leaves the zoom window as it is.
        flag_maj_fenetre = 1;
    }
    void TearDown() override
    {
        // The table belongs to the whole program: counters left in it would answer for the next
        // test from a stale reponses.
        std::copy(vrais.begin(), vrais.end(), std::begin(fi_lecteurs_import));
        script_choix_fichier = SCRIPT_CHOIX_FICHIER{};
        Piece::TearDown();
    }
    void compteurs()
    {
        // One entry for each of NB_LECTEURS_IMPORT positions, in order. Should that number grow,
        // the places not listed here would be null pointers, so the list has to grow with it.
        LECTEUR_IMPORT c[NB_LECTEURS_IMPORT] = {compte<0>, compte<1>, compte<2>, compte<3>,
                                                compte<4>, compte<5>, compte<6>, compte<7>};
        std::copy(std::begin(c), std::end(c), std::begin(fi_lecteurs_import));
    }
    std::string adr() const { return dir_.string(); }
    // What the chooser will answer: confirmed, this directory, these files.
    void choisit(std::vector<std::string> fics)
    {
        // 1 stands for a confirmed dialog, 0 for a closed one.
        script_choix_fichier.reponse = 1;
        script_choix_fichier.adrs = adr();
        script_choix_fichier.fics = std::move(fics);
    }
    // In the order x min, x max, y min, y max, the same as the extent given to maj_rstate, so the
    // two can be compared directly.
    std::vector<double> zoom() const { return {rstate[RS_ZONE_XMIN], rstate[RS_ZONE_XMAX], rstate[RS_ZONE_YMIN], rstate[RS_ZONE_YMAX]}; }
};

// An answer of 3 passes the file on to the next reader, and whatever else a reader says ends the
// search. essai_lecture returns that answer as it is, error numbers included, whereas
// lire_import_fichier_general tells apart just two outcomes: 0 when some reader answered, 1 when
// all of them gave 3.
TEST_F(Import, ReadersAreTriedInOrderUntilOneAnswersOtherThanThree)
{
    compteurs();
    const struct {
        int lecteur;     // the one that takes the file, -1 none
        int resultat;    // its answer
        int attendu;     // essai_lecture
        int general;     // lire_import_fichier_general
    } cases[] = {{0, 0, 0, 0}, {1, 22, 22, 0}, {3, 0, 0, 0}, {4, 0, 0, 0},
                 {6, 9, 9, 0}, {7, 1, 1, 0},   {-1, 0, 3, 1}};
    for (const auto& c : cases) {
        for (int k = 0; k < NB_LECTEURS_IMPORT; ++k)
            reponses[k] = k == c.lecteur ? c.resultat : 3;
        std::vector<int> attendus;
        // For the case {3, 0, 0, 0} readers 0 to 2 answer 3 and reader 3 takes the file, so the
        // trace must be 0, 1, 2, 3. With lecteur at -1 nobody takes it and all the positions are
        // expected.
        for (int k = 0; k < NB_LECTEURS_IMPORT && (c.lecteur < 0 || k <= c.lecteur); ++k)
            attendus.push_back(k);
        // No such file is created: the answers come from reponses, not from its content.
        char a[256], n[] = "FILE.XYZ";
        snprintf(a, sizeof a, "%s", adr().c_str());
        appels.clear();
        EXPECT_EQ(essai_lecture(a, n), c.attendu) << c.lecteur;
        EXPECT_EQ(appels, attendus) << c.lecteur;
        // Both functions walk the same table, so the trace is emptied between them and each is
        // checked from a clean start.
        appels.clear();
        EXPECT_EQ(lire_import_fichier_general(a, n), c.general) << c.lecteur;
        EXPECT_EQ(appels, attendus) << c.lecteur;
    }
}

TEST_F(Import, RealReadersTurnAwayADwgFileUntilTheDwgReaderTakesIt)
{
    compteurs();
    const dwtest::Repertoire ici(dir_);
    // The content is DXF text under a .DWG name. The reader at position 4 takes it, after those at
    // 0 to 3 have answered 3.
    std::ofstream(dir_ / "PLAN.DWG") << dxf_etendue(0, 10, 0, 5);
    char a[256], n[] = "PLAN.DWG";
    snprintf(a, sizeof a, "%s", adr().c_str());
    EXPECT_EQ(essai_lecture(a, n), 0);
    EXPECT_EQ(appels, (std::vector<int>{0, 1, 2, 3, 4}));
    // The import line, then the line of the drawing's one layer.
    char couche[128];
    // The layer name is padded to 32 characters by %-32s. The comparison below is exact, spaces
    // and line ends included.
    snprintf(couche, sizeof couche, "Layer In : %-32s  Layer Out : %d\n", "0", 0);
    EXPECT_EQ(zvtest::read_file(dir_ / "info.imp"), "Import DWG/DXF : " + adr() + "/PLAN.DWG\n" + couche);
    // Each of the readers refuses an unknown file, and then the ASCII reader does too.
    appels.clear();
    std::ofstream(dir_ / "NOTE.XYZ") << "nothing known\n";
    char inconnu[] = "NOTE.XYZ";
    EXPECT_EQ(essai_lecture(a, inconnu), 3);
    EXPECT_EQ(appels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(Import, AnUnreadableDirectoryGivesOneFromEveryReader)
{
    char a[] = "/nonexistent/zv", n[] = "PLAN.DWG";
    // The readers are called directly, with 3 as their default error. They must still answer 1: a
    // 3 would mean "not this file" and send the search on through the remaining readers.
    for (LECTEUR_IMPORT l : vrais)
        EXPECT_EQ(l(a, n, 3), 1);
}

TEST_F(Import, ZoomWindowFollowsAnExtentWiderThanTheTolerance)
{
    // The x and y ranges are judged separately. In the fourth case x is 0.5 * tolC wide, which is
    // 0.00005 with the fixture's tolerance, so x stays at -7 to 7 while y, one unit high, becomes
    // 0 to 1.
    const struct {
        unsigned char drapeau;
        std::array<double, 4> etendue;
        std::array<double, 4> zoom;
    } cases[] = {
        {1, {0, 10, -2, 5}, {0, 10, -2, 5}},
        {1, {3, 3, 4, 4}, {-7, 7, -8, 8}},               // a single point changes nothing
        {1, {0, 10, 4, 4}, {0, 10, -8, 8}},              // only x
        {1, {2, 2 + 0.5 * tolC, 0, 1}, {-7, 7, 0, 1}},   // x within the tolerance
        {0, {0, 10, -2, 5}, {-7, 7, -8, 8}},             // the view is not to be framed
    };
    for (const auto& c : cases) {
        // Put back before each case, since several of them expect one or both ranges to come
        // through untouched and would otherwise see the window of the case before.
        rstate[RS_ZONE_XMIN] = -7, rstate[RS_ZONE_XMAX] = 7, rstate[RS_ZONE_YMIN] = -8, rstate[RS_ZONE_YMAX] = 8;
        flag_maj_fenetre = c.drapeau;
        std::array<double, 4> e = c.etendue;
        EXPECT_EQ(maj_rstate(e.data()), 0);
        EXPECT_EQ(zoom(), std::vector<double>(c.zoom.begin(), c.zoom.end()));
    }
}

TEST_F(Import, ImportCommandFramesTheViewAndNamesThePart)
{
    const dwtest::Repertoire ici(dir_);
    std::ofstream(dir_ / "PLAN.DXF") << dxf_etendue(-1, 4, 2, 3);
    // sstate[7] is the directory offered to the chooser and sstate[10] the part's name. The name
    // starts as OLD.PCE so that both the offer ("OLD") and the renaming after the import
    // (PLAN.PCE) can be observed.
    snprintf(sstate[7], LONG_SSTATE, "%s", adr().c_str());
    snprintf(sstate[10], LONG_SSTATE, "%s", "OLD.PCE");
    bstate[BS_PIECE_MODIFIEE] = 0;
    bstate[BS_SUPERPOSITION] = 0;
    // Both start away from 0, so finding them at 0 afterwards shows that the import reset them.
    istate[IS_NOEL_DMOINS] = istate[IS_DMOINS_ANNEXE] = 5;
    choisit({"PLAN.DXF"});
    EXPECT_EQ(monit_fic_import_export(1002, 1), 0);
    EXPECT_EQ(zoom(), (std::vector<double>{-1, 4, 2, 3}));
    EXPECT_STREQ(sstate[10], "PLAN.PCE");
    EXPECT_EQ(bstate[BS_PIECE_MODIFIEE], 1);
    EXPECT_EQ(istate[IS_NOEL_DMOINS], 0);
    EXPECT_EQ(istate[IS_DMOINS_ANNEXE], 0);
    EXPECT_STREQ(extension_def, "DXF");
    // The chooser was offered the current part's name without its extension, for reading.
    EXPECT_EQ(script_choix_fichier.mode, 0);
    EXPECT_EQ(script_choix_fichier.nom_offert, "OLD");
    EXPECT_EQ(script_choix_fichier.adrs_offert, adr());
    // lire_import_fichier_general reads the same file and leaves the zoom window alone.
    rstate[RS_ZONE_XMIN] = -7, rstate[RS_ZONE_XMAX] = 7, rstate[RS_ZONE_YMIN] = -8, rstate[RS_ZONE_YMAX] = 8;
    char a[256], n[] = "PLAN.DXF";
    snprintf(a, sizeof a, "%s", adr().c_str());
    EXPECT_EQ(lire_import_fichier_general(a, n), 0);
    EXPECT_EQ(zoom(), (std::vector<double>{-7, 7, -8, 8}));
    // The call leaves the window alone and yet the flag reads 1 afterwards. That matters to
    // whoever imports next: with the flag left at 0 their drawing would not be framed.
    EXPECT_EQ(flag_maj_fenetre, 1);
}

TEST_F(Import, AFileNoReaderTakesLeavesTheDatabaseClearedAndShowsMessage515)
{
    // Each number listed gets the text "E" and its number, so the captured standard error tells
    // exactly which messages were shown and in what order.
    messages({6, 81, 108, 514, 515}, {});
    const std::vector<char> vide = octets();
    for (int k = 0; k < 3; ++k) {
        raz_elt();
        ajoute_elt();
    }
    // Guards the last check of the test: if the added elements did not show in the saved bytes, an
    // import that cleared nothing would pass as well.
    ASSERT_NE(octets(), vide);
    std::ofstream(dir_ / "NOTE.XYZ") << "nothing known\n";
    char a[256], e[1] = "", n[256] = "";
    snprintf(a, sizeof a, "%s", adr().c_str());
    choisit({"NOTE.XYZ"});
    // -1 is neither success nor an answer expected here, so the 3 found in err must have been
    // written by the call.
    int err = -1, inter = -1;
    testing::internal::CaptureStderr();
    // The first argument chooses the direction, 0 for import and 1 for export. The result is 1
    // when the file was read and 0 when it was not, while err carries the reader's own answer.
    EXPECT_EQ(gere_import_export(0, a, e, n, &err, &inter), 0);
    const std::string sortie = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, 3);
    EXPECT_EQ(sortie, "E515\n");
    EXPECT_EQ(octets(), vide);
}

TEST_F(Import, FailedReadsShowTheirMessage)
{
    messages({6, 514, 515}, {});
    compteurs();
    // Several answers may share a message, but err keeps the answer itself: 8 shows message 6 and
    // still comes back as 8. A successful read shows nothing and makes the call return 1.
    const struct {
        int resultat;
        const char* message;
    } cases[] = {{6, "E6\n"}, {8, "E6\n"}, {22, "E514\n"}, {0, ""}};
    for (const auto& c : cases) {
        reponses.fill(3);
        // Readers 0 and 1 pass the file on with 3, and the one at position 2 decides the case.
        reponses[2] = c.resultat;
        char a[256], e[1] = "", n[256] = "";
        snprintf(a, sizeof a, "%s", adr().c_str());
        choisit({"ANY.TXT"});
        int err = -1, inter = -1;
        testing::internal::CaptureStderr();
        EXPECT_EQ(gere_import_export(0, a, e, n, &err, &inter), c.resultat == 0 ? 1 : 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.resultat;
        EXPECT_EQ(err, c.resultat);
    }
}

// A release 12 DXF with these blocks and entities.
std::string dxf12(const std::string& blocs, const std::string& entites)
{
    // Both arguments must be whole group lines ending in a line feed, because the closing "0" of
    // the section is glued straight on. An empty string gives an empty section.
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocs +
           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entites + "0\nENDSEC\n0\nEOF\n";
}

// Lines k = 0 .. n-1 from (k, 0) to (k, 1).
std::string lignes_dxf(int n)
{
    // Line k depends on k alone, not on n. The first 100 entities of lignes_dxf(300) are therefore
    // exactly lignes_dxf(100), which lets a partial import be compared with the whole import of a
    // shorter drawing.
    std::string s;
    for (int k = 0; k < n; ++k)
        s += "0\nLINE\n8\n0\n10\n" + std::to_string(k) + "\n20\n0\n30\n0\n11\n" + std::to_string(k) +
             "\n21\n1\n31\n0\n";
    return s;
}

// Blocks B0 .. Bn-1, each inserting the next; the first three hold a line each.
std::string imbriques_dxf(int niveaux)
{
    std::string b;
    for (int k = 0; k < niveaux; ++k) {
        b += "0\nBLOCK\n8\n0\n2\nB" + std::to_string(k) + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
        // The lines sit at y = 0, 1 and 2 in the three outermost blocks. A nest of 10000 levels
        // cut off in its depth and a nest of 5 read whole thus leave the same three lines in the
        // piece.
        if (k < 3)
            b += "0\nLINE\n8\n0\n10\n0\n20\n" + std::to_string(k) + "\n30\n0\n11\n1\n21\n" + std::to_string(k) + "\n31\n0\n";
        // The last block inserts nothing, so the chain ends within the drawing and each name
        // inserted has its definition.
        if (k + 1 < niveaux)
            b += "0\nINSERT\n8\n0\n2\nB" + std::to_string(k + 1) + "\n10\n0\n20\n0\n30\n0\n";
        b += "0\nENDBLK\n8\n0\n";
    }
    // The entities insert B0 alone; the other blocks are reached by following the nest downwards.
    return dxf12(b, "0\nINSERT\n8\n0\n2\nB0\n10\n0\n20\n0\n30\n0\n");
}

// Every way an import stops follows one rule: the piece keeps what was read, as a whole import of
// that much would have made it, named after the drawing and marked changed when it holds
// anything; one message says why it stopped and how much it kept. A drawing refused before
// anything is read leaves the piece as the import clears it, unnamed and unmarked.
// Room for the kit's tables of ten thousand blocks; the elements held at 500.
class ImportArrete : public Import {
protected:
    // Piece::SetUp writes this text to INI_MBDD.MAX before it opens the database. The virtual call
    // reaches this override because gtest runs SetUp on the fully constructed object.
    const char* limites() const override { return "MAXLOC 120000000\nMAXELT 500\n"; }
};

// Each case imports its drawing over a piece that already holds elements and takes note of the
// bytes, name, mark, view and message. If something was kept, a second import reads a complete
// drawing of just that much, and the two results must agree byte for byte.
TEST_F(ImportArrete, EveryWayAnImportStopsKeepsWhatItReadAndSaysItOnce)
{
    messages({6, 81, 108, 514, 515, 12560}, {});
    const dwtest::Repertoire ici(dir_);
    snprintf(sstate[7], LONG_SSTATE, "%s", adr().c_str());
    bstate[BS_SUPERPOSITION] = 0;
    suppression_bdd();
    // Taken after suppression_bdd(), so the reference is the database as a clearing leaves it
    // rather than as start-up made it.
    const std::vector<char> vide = octets();
    // Five lines, cut below at the first text line that is a lone 3. That is the x of the line k =
    // 3, so the file breaks off after its group code 10 and the lines k = 0, 1 and 2 remain
    // complete.
    const std::string coupe = dxf12("", lignes_dxf(5));
    const struct {
        const char* nom;
        const char* fichier;
        // A std::string because the DWG case contains zero bytes: its length of 10 is given
        // outright, six characters and four zeros, where a plain literal would end at the first
        // zero.
        std::string texte;
        // Also empty for the element limit, whose count is not known beforehand; there the
        // reference drawing is built further down from the number of lines found.
        std::string entier;   // the drawing of what the piece keeps, "" when nothing is kept
        // Of a drawing of 300 lines, a press at the first reading keeps nothing and a press at the
        // second keeps the first 100.
        int break_a;          // the break key pressed at this reading, 0 never
        std::string message;  // the one message, with the count kept written as #
    } cas[] = {
        {"no reader", "T.XYZ", "nothing known\n", "", 0, "E515"},
        {"release not read", "T.DWG", std::string("AC1015\0\0\0\0", 10), "", 0,
         "AUTODIRECT error 12 : a DWG drawing of release AC1015 is not read (only AC1009 and AC1012)"},
        {"damaged", "T.DXF", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n", "", 0,
         "AUTODIRECT error 3 : damaged section HEADER at line 7"},
        {"cut short", "T.DXF", coupe.substr(0, coupe.find("\n3\n")), dxf12("", lignes_dxf(3)), 0, ""},
        {"nested blocks", "T.DXF", imbriques_dxf(10000), imbriques_dxf(5), 0,
         "Blocks nested deeper than 1000 levels: import stopped; E12560 3"},
        {"element limit", "T.DXF", dxf12("", lignes_dxf(2000)), "", 0, "E6; E12560 #"},
        {"interrupted at once", "T.DXF", dxf12("", lignes_dxf(300)), "", 1, "Import interrupted by the user"},
        {"interrupted", "T.DXF", dxf12("", lignes_dxf(300)), dxf12("", lignes_dxf(100)), 2,
         "Import interrupted by the user; E12560 100"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The piece before: elements of its own, saved, under another name.
        for (int k = 0; k < 3; ++k) {
            // These elements must be gone afterwards in every case: the import clears the piece
            // before it reads, even when it then refuses the drawing.
            raz_elt();
            ajoute_elt();
        }
        snprintf(sstate[10], LONG_SSTATE, "%s", "OLD.PCE");
        bstate[BS_PIECE_MODIFIEE] = 0;
        // Written in binary so that the zero bytes and line ends reach the file unchanged.
        std::ofstream(dir_ / c.fichier, std::ios::binary) << c.texte;
        appuis_break = 0;
        break_appuye_a = c.break_a;
        choisit({c.fichier});
        testing::internal::CaptureStderr();
        monit_fic_import_export(1002, 1);
        const std::string dit = testing::internal::GetCapturedStderr();
        break_appuye_a = 0;
        // The results are copied out before the reference import below, which writes over the
        // database, the name, the mark and the zoom window.
        const std::vector<char> apres = octets();
        const std::string nom = sstate[10];
        const int marque = bstate[BS_PIECE_MODIFIEE];
        const std::vector<double> vue = zoom();
        int gardes = 0;
        // Counts the live elements of type 2 in the whole database, taken as the lines kept. The
        // number fills in the # of the message and sets the length of the reference drawing.
        for (int n = 1; !fin_elt(n); ++n)
            gardes += valid_elt(n) && l_exis(n) && l_type(n) == 2 ? 1 : 0;
        std::string attendu = c.message;
        if (attendu.find('#') != std::string::npos)
            attendu.replace(attendu.find('#'), 1, std::to_string(gardes));
        EXPECT_EQ(dit, attendu.empty() ? "" : attendu + "\n");
        // The element limit has no reference in the table but does keep elements, so it must not
        // be checked as a refusal.
        if (c.entier.empty() && std::string(c.nom) != "element limit") {
            EXPECT_EQ(apres, vide);
            EXPECT_STREQ(nom.c_str(), "");
            EXPECT_EQ(marque, 0);
            continue;
        }
        // The first two characters, "T.", followed by "PCE" give T.PCE: the piece takes the
        // drawing's name with its own extension.
        EXPECT_EQ(nom, std::string(c.fichier).substr(0, 2) + "PCE");
        EXPECT_EQ(marque, 1);
        // The same piece as a whole import of what was read, under the same name.
        std::string entier = c.entier;
        if (entier.empty()) {
            // The limit is 500 elements. Requiring more than 400 lines makes sure the import
            // really filled the database, since a reference built from a handful of lines would
            // agree just as well.
            ASSERT_GT(gardes, 400);
            entier = dxf12("", lignes_dxf(gardes));
        }
        // Written over the same file name, because the piece is named after the drawing and a
        // different name could show up in the saved bytes.
        std::ofstream(dir_ / c.fichier, std::ios::binary) << entier;
        bstate[BS_PIECE_MODIFIEE] = 0;
        choisit({c.fichier});
        testing::internal::CaptureStderr();
        monit_fic_import_export(1002, 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing two whole databases.
        EXPECT_TRUE(octets() == apres);
        EXPECT_EQ(zoom(), vue);
        EXPECT_EQ(sstate[10], nom);
        bstate[BS_PIECE_MODIFIEE] = 0;
    }
}

TEST_F(Import, ChooserOffersTheLastImportedExtensionFirst)
{
    // For an import (cas 0) the remembered extension goes to the front of the list: DSA moves
    // there from its usual place without being repeated, and TXT, not in the list, is added. The
    // export cases 1 to 4 offer fixed filters and ignore it.
    const struct {
        int cas;
        const char* derniere;
        std::vector<std::string> filtres;
    } cases[] = {
        {0, "", {"DXF", "DWG", "NIV", "DAO", "SAT", "DSA", "*"}},
        {0, "DSA", {"DSA", "DXF", "DWG", "NIV", "DAO", "SAT", "*"}},
        {0, "TXT", {"TXT", "DXF", "DWG", "NIV", "DAO", "SAT", "DSA", "*"}},
        {1, "DSA", {"DXF", "*"}}, {2, "", {"DXF", "*"}}, {3, "DSA", {"DWG", "*"}},
        {4, "", {"DWG", "*"}},
    };
    for (const auto& c : cases) {
        snprintf(extension_def, sizeof extension_def, "%s", c.derniere);
        // A closed chooser must return 0 and leave the name "X" as it was, though the filters have
        // already been handed over by then.
        script_choix_fichier.reponse = 0;
        char a[256], n[256] = "X";
        snprintf(a, sizeof a, "%s", adr().c_str());
        int err = 0;
        char icones[] = "ICONS";
        EXPECT_EQ(select_fichier(c.cas, c.cas ? 1 : 0, icones, a, n, &err), 0);
        EXPECT_EQ(script_choix_fichier.filtres, c.filtres) << c.cas << c.derniere;
        EXPECT_EQ(script_choix_fichier.texte, "ICONS");
        EXPECT_STREQ(n, "X");
    }
    // A confirmed choice takes the directory and the first file; its extension is remembered.
    choisit({"WALLS.DSA", "OTHER.DXF"});
    // Replaces the directory set by choisit(), so that it differs from the "/here" passed in and
    // the change can be seen.
    script_choix_fichier.adrs = "/elsewhere";
    char a[256] = "/here", n[256] = "";
    int err = 0;
    char icones[] = "";
    EXPECT_EQ(select_fichier(0, 0, icones, a, n, &err), 1);
    EXPECT_STREQ(a, "/elsewhere");
    EXPECT_STREQ(n, "WALLS.DSA");
    EXPECT_STREQ(extension_def, "DSA");
    // Confirmed without a file: the name is emptied.
    choisit({});
    // The name still holds WALLS.DSA from the call before, so finding it empty shows that the call
    // wrote to it.
    EXPECT_EQ(select_fichier(0, 0, icones, a, n, &err), 1);
    EXPECT_STREQ(n, "");
}

TEST_F(Import, ExportWritesTheVariantOfItsCommand)
{
    messages({81, 108}, {});
    const struct {
        int code;
        const char* fichier;
        const char* contenu;
    } cases[] = {{1093, "PART.DXF", "$ACADVER\n1\nAC1009\n"}, {1097, "PART.DXF", "$ACADVER\n1\nAC1012\n"},
                 {1094, "PART.DWG", "AC1009"}, {1098, "PART.DWG", "AC1012"}};
    // The scripted answer about the tolerance is held outside the test, so one left by an earlier
    // test would carry over; it goes back to its default here.
    dwtest::tolerance() = dwtest::ReponseTolerance{};
    const dwtest::Repertoire ici(dir_);
    for (const auto& c : cases) {
        // Two of the commands write to each file name. Removing the file first ensures that what
        // is read back comes from this command.
        fiimp::fs::remove(dir_ / c.fichier);
        snprintf(sstate[7], LONG_SSTATE, "%s", adr().c_str());
        snprintf(sstate[10], LONG_SSTATE, "%s", "PART.PCE");
        choisit({c.fichier});
        testing::internal::CaptureStderr();
        EXPECT_EQ(monit_fic_import_export(c.code, 1), 0);
        const std::string erreurs = testing::internal::GetCapturedStderr();
        // DXF and DWG files of the release asked for.
        EXPECT_NE(zvtest::read_file(dir_ / c.fichier).find(c.contenu), std::string::npos) << c.code;
        EXPECT_EQ(erreurs, "") << c.code;
        EXPECT_EQ(script_choix_fichier.mode, 1);
        // The export offers the part's name with the extension of its format, PART.DXF for
        // PART.PCE, and the part itself keeps its own name, unlike after an import.
        EXPECT_EQ(script_choix_fichier.nom_offert, c.fichier);
        EXPECT_STREQ(sstate[10], "PART.PCE");
    }
    // A failed export shows message 108 and gives 0.
    setenv("DWGKIT_FAIL", "adNewFile", 1);
    char a[256], e[] = "DXF", n[256] = "PART.DXF";
    snprintf(a, sizeof a, "%s", adr().c_str());
    choisit({"PART.DXF"});
    int err = 0, inter = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(gere_import_export(1, a, e, n, &err, &inter), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "E108\n");
    EXPECT_NE(err, 0);
    // Piece::TearDown does not clear this variable. Left set, it would make the exports of later
    // tests fail too.
    unsetenv("DWGKIT_FAIL");
}

TEST_F(Import, UnknownCodesAndAClosedChooserDoNothing)
{
    const std::vector<char> avant = octets();
    // An unknown code returns before the chooser is opened, as the count of 0 shows; the import
    // code opens it once and then stops because it was closed.
    EXPECT_EQ(monit_fic_import_export(1099, 1), 0);
    EXPECT_EQ(script_choix_fichier.appels, 0);
    script_choix_fichier.reponse = 0;
    EXPECT_EQ(monit_fic_import_export(1002, 1), 0);
    EXPECT_EQ(script_choix_fichier.appels, 1);
    EXPECT_EQ(octets(), avant);
}

// The QUINTARLOV recogniser, replaced so that it notes the files the batch commands offer.
std::vector<std::string> offerts;
int note_offert(char*, char* nom, int*, int*)
{
    // Stored as a std::string, a copy, so the list does not depend on what the caller later does
    // with its buffer.
    offerts.push_back(nom);
    return 1;
}

TEST_F(Import, BatchCommandsOfferEveryFileOfTheirKind)
{
    for (const char* f : {"B.HUI", "A.HUI", "C.ACC", "D.FTV", "E.FTV", "F.TXT"})
        std::ofstream(dir_ / f) << "x";
    // A directory whose name ends like a frame file: it must not be offered, any more than F.TXT.
    fiimp::fs::create_directories(dir_ / "G.HUI");
    snprintf(sstate[7], LONG_SSTATE, "%s", adr().c_str());
    // The whole structure is kept and put back at the end. The checks in between are EXPECTs,
    // which let the test run on to that point; an ASSERT would leave the replacement in place for
    // later tests.
    const LECTEUR_QUINTARLOV garde = fi_lecteur_quintarlov;
    fi_lecteur_quintarlov.reconnait = note_offert;
    const struct {
        int (*commande)(int, int);
        std::vector<std::string> fichiers;
        bool efface;
    } cases[] = {{traitement_directory_huisserie, {"A.HUI", "B.HUI"}, true},
                 {traitement_directory_accessoire, {"C.ACC"}, true},
                 {traitement_directory_fonte_vect, {"D.FTV", "E.FTV"}, false}};
    for (const auto& c : cases) {
        // Gives the command something to erase. Afterwards the last element's number has dropped
        // if the database was cleared, and the font command must not lower it.
        raz_elt();
        ajoute_elt();
        const int avant = dernier_elt();
        offerts.clear();
        EXPECT_EQ(c.commande(1, 1), 0);
        // In the order the directory listing gives them.
        std::sort(offerts.begin(), offerts.end());
        EXPECT_EQ(offerts, c.fichiers);
        // Frames and accessories are each read into a cleared database.
        EXPECT_EQ(dernier_elt() < avant, c.efface);
    }
    fi_lecteur_quintarlov = garde;
}

}  // namespace

namespace {

TEST_F(Import, TheDispatcherReachesTheFileCommandsByTheirCodes)
{
    snprintf(sstate[7], LONG_SSTATE, "%s", adr().c_str());
    const struct {
        int code;
        int mode;
        std::string premier_filtre;
    } cases[] = {{1002, 0, "DXF"}, {1093, 1, "DXF"}, {1097, 1, "DXF"}, {1094, 1, "DWG"}, {1098, 1, "DWG"}};
    for (const auto& c : cases) {
        // A fresh script for each code, so that appels counts the openings of this one command.
        script_choix_fichier = SCRIPT_CHOIX_FICHIER{};
        EXPECT_EQ(exec_fonction(c.code, 0), 0) << c.code;
        EXPECT_EQ(script_choix_fichier.appels, 1) << c.code;
        EXPECT_EQ(script_choix_fichier.mode, c.mode) << c.code;
        // An ASSERT because the next line reads the first filter, which an empty list does not
        // have.
        ASSERT_FALSE(script_choix_fichier.filtres.empty());
        EXPECT_EQ(script_choix_fichier.filtres[0], c.premier_filtre) << c.code;
    }
    std::ofstream(dir_ / "F.HUI") << "x";
    std::ofstream(dir_ / "F.ACC") << "x";
    std::ofstream(dir_ / "F.FTV") << "x";
    const LECTEUR_QUINTARLOV garde = fi_lecteur_quintarlov;
    fi_lecteur_quintarlov.reconnait = note_offert;
    const struct {
        int code;
        const char* fichier;
    } lots[] = {{1003, "F.HUI"}, {1004, "F.ACC"}, {1005, "F.FTV"}};
    for (const auto& l : lots) {
        offerts.clear();
        EXPECT_EQ(exec_fonction(l.code, 0), 0);
        EXPECT_EQ(offerts, std::vector<std::string>{l.fichier}) << l.code;
    }
    fi_lecteur_quintarlov = garde;
}

}  // namespace

namespace {

// Drawings whose header extent may be unset, as writers leave it that never computed it.
struct ENTITE {
    enum { LIGNE, CERCLE, ARC } genre;
    double v[6];   // line: x1 y1 x2 y2; circle: cx cy r; arc: cx cy r, start and end in degrees
};

// The two extents are passed as ready group lines. An empty string leaves the variable's name in
// the header with no value after it.
std::string dxf_entites(const char* extmin, const char* extmax, const std::vector<ENTITE>& ents)
{
    std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$EXTMIN\n";
    s += extmin;
    s += "9\n$EXTMAX\n";
    s += extmax;
    s += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const ENTITE& e : ents) {
        // %.17g writes a double so that it reads back as the same value; the box computed from the
        // numbers in memory and the one imported from the text thus start from identical
        // coordinates.
        char t[512];
        if (e.genre == ENTITE::LIGNE)
            snprintf(t, sizeof t, "0\nLINE\n8\n0\n10\n%.17g\n20\n%.17g\n30\n0\n11\n%.17g\n21\n%.17g\n31\n0\n",
                     e.v[0], e.v[1], e.v[2], e.v[3]);
        else if (e.genre == ENTITE::CERCLE)
            snprintf(t, sizeof t, "0\nCIRCLE\n8\n0\n10\n%.17g\n20\n%.17g\n30\n0\n40\n%.17g\n", e.v[0], e.v[1],
                     e.v[2]);
        else
            snprintf(t, sizeof t, "0\nARC\n8\n0\n10\n%.17g\n20\n%.17g\n30\n0\n40\n%.17g\n50\n%.17g\n51\n%.17g\n",
                     e.v[0], e.v[1], e.v[2], e.v[3], e.v[4]);
        s += t;
    }
    return s + "0\nENDSEC\n0\nEOF\n";
}

// The minimum lies far above the maximum, a reversed box that no drawing can have.
const char* const NON_CALCULE_MIN = "10\n1e+20\n20\n1e+20\n30\n1e+20\n";
const char* const NON_CALCULE_MAX = "10\n-1e+20\n20\n-1e+20\n30\n-1e+20\n";

// x1, x2, y1, y2 of the entities: an arc by its ends and the quadrant points its sweep passes.
std::array<double, 4> boite(const std::vector<ENTITE>& ents)
{
    // Starts inside out, so the first point sets all four sides. With no entities it stays that
    // way, which is why the random drawings hold at least one.
    std::array<double, 4> b = {HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
    auto prend = [&](double x, double y) {
        b[0] = std::min(b[0], x), b[1] = std::max(b[1], x);
        b[2] = std::min(b[2], y), b[3] = std::max(b[3], y);
    };
    for (const ENTITE& e : ents) {
        const double* v = e.v;
        if (e.genre == ENTITE::LIGNE) {
            prend(v[0], v[1]);
            prend(v[2], v[3]);
            continue;
        }
        double debut = 0, balayage = 360;
        if (e.genre == ENTITE::ARC) {
            debut = v[3];
            // Brings the sweep into 0 to 360 even when the arc passes through 0 degrees: from 350
            // to 20 the difference is -330, and adding 360 gives 30.
            balayage = std::fmod(std::fmod(v[4] - v[3], 360) + 360, 360);
            for (double a : {v[3], v[4]})
                prend(v[0] + v[2] * std::cos(a * M_PI / 180), v[1] + v[2] * std::sin(a * M_PI / 180));
        }
        // A quadrant point counts when its angle, measured from the start, lies within the sweep.
        // For the arc from 350 to 20, 0 degrees is 10 past the start and within 30, so the
        // rightmost point is taken; 90 degrees is 100 past it and left out. A circle, with start 0
        // and sweep 360, takes all four.
        for (int q = 0; q < 4; ++q)
            if (std::fmod(std::fmod(90.0 * q - debut, 360) + 360, 360) <= balayage)
                prend(v[0] + v[2] * std::cos(q * M_PI / 2), v[1] + v[2] * std::sin(q * M_PI / 2));
    }
    return b;
}

class ImportEtendue : public Import {
protected:
    void SetUp() override
    {
        // Comes first because Piece::SetUp assigns tolC as well and would undo part of the call
        // that follows.
        Import::SetUp();
        // The tolerances that start-up sets: arcs are measured by their angles.
        affecte_tolc(1e-4, 1e-8, M_PI, 999999999.9);
    }
    // The import command on one drawing; its answer.
    int importe(const std::string& texte)
    {
        std::ofstream(dir_ / "PLAN.DXF") << texte;
        snprintf(sstate[7], LONG_SSTATE, "%s", adr().c_str());
        bstate[BS_PIECE_MODIFIEE] = 0;
        bstate[BS_SUPERPOSITION] = 0;
        choisit({"PLAN.DXF"});
        // The command also answers 0 when the chooser is closed or the code unknown, so callers
        // check the zoom window or the elements besides this result.
        return monit_fic_import_export(1002, 1);
    }
};

TEST_F(ImportEtendue, AnUnsetHeaderExtentGivesWayToTheBoxOfWhatWasRead)
{
    const dwtest::Repertoire ici(dir_);
    // The fixed seed makes a failure repeatable, and the order of the draws is fixed too: values
    // in a braced list are evaluated from left to right.
    std::mt19937 alea(20261231);
    std::uniform_real_distribution<double> coord(-500, 500), rayon(0.5, 80), angle(0, 360);
    std::uniform_int_distribution<int> genre(0, 2), nombre(1, 6);
    for (int essai = 0; essai < 8; ++essai) {
        std::vector<ENTITE> ents;
        for (int k = nombre(alea); k > 0; --k) {
            // Circles receive two angles as well; neither dxf_entites nor boite reads them for a
            // circle.
            const int g = genre(alea);
            if (g == 0)
                ents.push_back({ENTITE::LIGNE, {coord(alea), coord(alea), coord(alea), coord(alea)}});
            else
                ents.push_back({g == 1 ? ENTITE::CERCLE : ENTITE::ARC,
                                {coord(alea), coord(alea), rayon(alea), angle(alea), angle(alea)}});
        }
        rstate[RS_ZONE_XMIN] = -7, rstate[RS_ZONE_XMAX] = 7, rstate[RS_ZONE_YMIN] = -8, rstate[RS_ZONE_YMAX] = 8;
        ASSERT_EQ(importe(dxf_entites(NON_CALCULE_MIN, NON_CALCULE_MAX, ents)), 0);
        const std::array<double, 4> b = boite(ents);
        // Relies on the four zone indices following one another as x min, x max, y min, y max, the
        // order boite returns.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(rstate[RS_ZONE_XMIN + k], b[k], 1e-9) << essai << " " << k;
    }
}

// ezdxf writes a new drawing's extent unset; the box is measured on ezdxf's own points of the
// entities (arcs and circles flattened to within 1e-7 on the true curve).
TEST_F(ImportEtendue, ADrawingOfEzdxfIsFramedOnTheBoxOfItsEntities)
{
    const dwtest::Repertoire ici(dir_);
    const std::string script =
        "import random, ezdxf\n"
        "random.seed(1231)\n"
        "def points(e):\n"
        "    if e.dxftype() == 'LINE':\n"
        "        return [e.dxf.start, e.dxf.end]\n"
        "    if e.dxftype() == 'LWPOLYLINE':\n"
        "        return list(e.vertices_in_wcs())\n"
        "    return list(e.flattening(1e-7))\n"
        "for k in range(6):\n"
        "    doc = ezdxf.new('R2000')\n"
        "    m = doc.modelspace()\n"
        "    u = lambda: random.uniform(-300, 300)\n"
        "    for i in range(random.randint(1, 5)):\n"
        "        m.add_line((u(), u()), (u(), u()))\n"
        "        m.add_circle((u(), u()), random.uniform(1, 50))\n"
        "        m.add_arc((u(), u()), random.uniform(1, 50), random.uniform(0, 360), random.uniform(0, 360))\n"
        "        m.add_lwpolyline([(u(), u()) for j in range(4)])\n"
        "    doc.saveas('D%d.DXF' % k)\n"
        "    e = ezdxf.readfile('D%d.DXF' % k)\n"
        "    assert e.header['$EXTMIN'][0] == 1e20\n"
        "    v = [p for x in e.modelspace() for p in points(x)]\n"
        "    print('%.17g %.17g %.17g %.17g' % (min(p[0] for p in v), max(p[0] for p in v),\n"
        "                                       min(p[1] for p in v), max(p[1] for p in v)))\n";
    // The script and the drawings it saves go by relative names, and the drawings are later
    // fetched from dir_, so the current directory has to be dir_ at this point.
    std::ofstream("dessins.py") << script;
    FILE* p = popen("/usr/bin/python3 dessins.py 2>/dev/null", "r");
    ASSERT_NE(p, nullptr);
    std::vector<std::array<double, 4>> boites;
    // Reads one box for each line printed and stops at the first that does not give four numbers,
    // the end of the output included.
    for (std::array<double, 4> b; fscanf(p, "%lf %lf %lf %lf", &b[0], &b[1], &b[2], &b[3]) == 4;)
        boites.push_back(b);
    // A non-zero exit, as when python or the ezdxf module is absent, skips the test instead of
    // failing it. pclose also has to come after the reading, since it closes the pipe.
    if (pclose(p) != 0)
        GTEST_SKIP() << "ezdxf is not at hand";
    ASSERT_EQ(boites.size(), 6u);
    for (size_t k = 0; k < boites.size(); ++k) {
        rstate[RS_ZONE_XMIN] = -7, rstate[RS_ZONE_XMAX] = 7, rstate[RS_ZONE_YMIN] = -8, rstate[RS_ZONE_YMAX] = 8;
        fiimp::fs::copy_file(dir_ / ("D" + std::to_string(k) + ".DXF"), dir_ / "PLAN.DXF",
                      fiimp::fs::copy_options::overwrite_existing);
        bstate[BS_PIECE_MODIFIEE] = 0;
        bstate[BS_SUPERPOSITION] = 0;
        choisit({"PLAN.DXF"});
        ASSERT_EQ(monit_fic_import_export(1002, 1), 0);
        // Looser than the 1e-9 of the other tests, because these boxes come from curves flattened
        // to within 1e-7 and may fall short of the true extremes by that much.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(rstate[RS_ZONE_XMIN + i], boites[k][i], 1e-6) << k << " " << i;
    }
}

TEST_F(ImportEtendue, HeaderExtentsThatAreNoBoxAreReplacedAndABoxIsKept)
{
    const dwtest::Repertoire ici(dir_);
    const std::vector<ENTITE> ents = {{ENTITE::LIGNE, {1, 2, 30, 4}}, {ENTITE::CERCLE, {10, 10, 5}}};
    // Worked out by hand: the line spans x 1 to 30 and y 2 to 4, the circle 5 to 15 in both
    // directions, so together they reach x 1 to 30 and y 2 to 15.
    const std::array<double, 4> lus = {1, 30, 2, 15};
    // One reversed axis is enough to discard the whole header extent, the good axis included. The
    // fifth case is the one kept: its box -1, 4, 2, 3 does not match the entities, which shows
    // that a proper header extent is not checked against them.
    const struct {
        const char* extmin;
        const char* extmax;
        std::array<double, 4> zoom;
    } cases[] = {
        {NON_CALCULE_MIN, NON_CALCULE_MAX, lus},
        {"10\n5\n20\n5\n30\n0\n", "10\n0\n20\n0\n30\n0\n", lus},          // reversed
        {"10\n0\n20\n5\n30\n0\n", "10\n9\n20\n0\n30\n0\n", lus},          // y reversed only
        {"10\n-1e+20\n20\n0\n30\n0\n", "10\n1e+20\n20\n9\n30\n0\n", lus},  // x at the unset values
        {"10\n-1\n20\n2\n30\n0\n", "10\n4\n20\n3\n30\n0\n", {-1, 4, 2, 3}},
        // A box of one point, or none at all, gives way to the box of what was read.
        {"10\n0\n20\n0\n30\n0\n", "10\n0\n20\n0\n30\n0\n", lus},
        {"10\n3\n20\n3\n30\n0\n", "10\n3\n20\n3\n30\n0\n", lus},
        {"", "", lus},
    };
    for (const auto& c : cases) {
        rstate[RS_ZONE_XMIN] = -7, rstate[RS_ZONE_XMAX] = 7, rstate[RS_ZONE_YMIN] = -8, rstate[RS_ZONE_YMAX] = 8;
        ASSERT_EQ(importe(dxf_entites(c.extmin, c.extmax, ents)), 0);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(rstate[RS_ZONE_XMIN + k], c.zoom[k], 1e-9) << c.extmin << c.extmax << k;
    }
}

TEST_F(ImportEtendue, AnEmptyDrawingWithAnUnsetExtentLeavesTheRealStateAlone)
{
    const dwtest::Repertoire ici(dir_);
    rstate[RS_ZONE_XMIN] = -7, rstate[RS_ZONE_XMAX] = 7, rstate[RS_ZONE_YMIN] = -8, rstate[RS_ZONE_YMAX] = 8;
    // The whole array is copied, not just the zoom window, so that a stray write to another real
    // state would be caught as well.
    const std::vector<double> avant(rstate, rstate + nbt_rstate);
    ASSERT_EQ(importe(dxf_entites(NON_CALCULE_MIN, NON_CALCULE_MAX, {})), 0);
    EXPECT_EQ(std::vector<double>(rstate, rstate + nbt_rstate), avant);
    EXPECT_EQ(zoom(), (std::vector<double>{-7, 7, -8, 8}));
    EXPECT_TRUE(elements().empty());
}

}  // namespace
