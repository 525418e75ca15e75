// The plotter catalogue and the equivalence files, on real files written by the tests and read
// back byte for byte; the default plotter as the driver's device record gets it.
#include "ba_att.h"
#include "ba_mem.h"
#include "ba_plt.h"
#include "ba_travail_test.h"
#include "gr_plt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, so comparing with a non-empty expected text
// also proves that the file exists.
std::string lit(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The catalogue as plain values, for comparing two loads.
struct Format {
    std::string nom;
    int d[4];
    // The defaulted comparison of Traceur reaches this operator through its vector of formats; the
    // four area numbers must agree exactly and in order.
    bool operator==(const Format& o) const
    {
        return nom == o.nom && std::equal(d, d + 4, o.d);
    }
};
// Both catalogue() and the expected values in the tests fill this aggregate by position. The four
// integers come in the order pas, rastres, plumes, typ; swapping two of them would still compile
// and would mix up the values.
struct Traceur {
    std::string nom, langue, raster, debut, fin;
    std::vector<Format> formats;
    int pas, rastres, plumes, typ;
    bool operator==(const Traceur&) const = default;
};
// The common strings stand in the order in which catalogue() pushes them: HP-GL Xon/Xoff, HP-GL
// DTR, HP-GL2 Xon/Xoff, HP-GL2 DTR.
struct Catalogue {
    std::vector<Traceur> traceurs;
    std::vector<std::string> communes;
    bool operator==(const Catalogue&) const = default;
};

// Copies the global catalogue into strings and vectors of its own, so a snapshot stays usable
// after the catalogue is unloaded or loaded again.
Catalogue catalogue()
{
    Catalogue c;
    // A null common string becomes "(none)" and so differs from an empty one. The plotter strings
    // below turn null into "", so there the two compare alike.
    for (const char* s : {traceur.hpglXonXoffChn, traceur.hpglDtrChn, traceur.hpgl2XonXoffChn, traceur.hpgl2DtrChn})
        c.communes.push_back(s ? s : "(none)");
    for (int k = 0; k < traceur.nbplotter; ++k) {
        const TRACEUR_CONFIG& p = traceur.plt[k];
        // The empty braces are the formats, which the loop below fills from the nbformat entries
        // of this plotter.
        Traceur t{traceur.nplotter[k], p.language ? p.language : "", p.langrast ? p.langrast : "",
                  p.chndeb ? p.chndeb : "", p.chnfin ? p.chnfin : "", {}, p.pas, p.rastres, p.nbpen, p.typ};
        for (int f = 0; f < p.nbformat; ++f)
            t.formats.push_back({p.nformat[f], {p.dformat[f][0], p.dformat[f][1], p.dformat[f][2], p.dformat[f][3]}});
        c.traceurs.push_back(t);
    }
    return c;
}

// Gives the tests a user directory and an installation directory inside a temporary one. The
// catalogue itself is a global, so what a test loads has to be released before the next test.
// PlotterDialogue builds on this fixture too.
class PlotterCatalogue : public batest::WorkDir {
protected:
    void SetUp() override
    {
        batest::WorkDir::SetUp();
        fs::create_directory(dir_ / "inst");
        // sstate[1] names the user's directory and sstate[35] the installation's, both with a
        // closing slash; the catalogue is looked for in the first and then in the second.
        snprintf(sstate[1], LONG_SSTATE, "%s/", dir_.c_str());
        snprintf(sstate[35], LONG_SSTATE, "%s/inst/", dir_.c_str());
    }
    void TearDown() override
    {
        // Clearing the flag first makes the unload drop the changes a test left behind instead of
        // writing them out.
        traceur.modified = 0;
        UnloadPlotterConfiguration();
        batest::WorkDir::TearDown();
    }
    // The temporary stream is destroyed at the end of the statement, so the text is on file before
    // the next call reads it. Existing content is replaced, and the directory must already exist.
    void ecrit(const fs::path& p, const std::string& texte) { std::ofstream(p, std::ios::binary) << texte; }
};

// One text gathers the tolerated oddities: lines before SPLOTTER, a trailing comment, an unknown
// key, doubled and closing separators, a raster name that is not kept, a second common block and a
// NOM after EPLOTTER.
const char CATALOGUE[] =
    "any header line\n"
    "\n"
    "SPLOTTER\n"
    "A|HP-GL|40   # a comment\n"
    "SCOMMUN\n"
    "XHP|xon string\n"
    "DH2|dtr2 string\n"
    "ZZZ|ignored\n"
    "ECOMMUN\n"
    "FOR|A4|0,0,11880,8400\n"
    "NOM|B||HP-GL2||7|\n"
    "FOR|A0|1,2,3,4\n"
    "COU|8\n"
    "TYP|1|0|1|0|0|1\n"
    "SCH|IN;SP1;\n"
    "ECH|SP0;|extra\n"
    "RAS|XYZ|300\n"
    "RAS|PCL|600\n"
    "SCOMMUN\n"
    "XH2|not read\n"
    "EPLOTTER\n"
    "NOM|after|HP-GL|1\n";

TEST_F(PlotterCatalogue, LoadedWrittenBackAndLoadedAgainAlike)
{
    // "A|HP-GL|40" has no key: it is ignored; the first plotter is B.
    std::string texte = CATALOGUE;
    // The line becomes "NOM|A|HP-GL|40", so A is plotter 0 and takes the A4 format, and B is
    // plotter 1.
    texte.insert(texte.find("A|HP-GL"), "NOM|");
    ecrit(dir_ / "DEFAULT.PLT", texte);
    ASSERT_EQ(LoadPlotterConfiguration(), 0);
    // B shows where the numbers come from: step 7 from NOM, 600 from the second RAS, 8 pens from
    // COU. The TYP flags 1|0|1|0|0|1 are bits with the lowest first, 1 + 4 + 32 = 37. The ECH line
    // with a surplus field leaves no end string.
    const Catalogue attendu{
        {Traceur{"A", "HP-GL", "", "", "", {{"A4", {0, 0, 11880, 8400}}}, 40, 0, 0, 0},
         Traceur{"B", "HP-GL2", "PCL", "IN;SP1;", "", {{"A0", {1, 2, 3, 4}}}, 7, 600, 8, 37}},
        {"xon string", "(none)", "(none)", "dtr2 string"}};
    EXPECT_EQ(catalogue(), attendu);
    // Loading again keeps the catalogue in hand.
    ecrit(dir_ / "DEFAULT.PLT", "SPLOTTER\nEPLOTTER\n");
    // The file now holds an empty catalogue, so the unchanged result shows that a load with a
    // catalogue in hand returns 0 without taking the file's content.
    EXPECT_EQ(LoadPlotterConfiguration(), 0);
    EXPECT_EQ(catalogue(), attendu);
    // Unloaded after a change, it is written as these lines and nothing else.
    traceur.modified = 1;
    EXPECT_EQ(UnloadPlotterConfiguration(), 0);
    EXPECT_EQ(traceur.nbplotter, 0);
    // The header, the comments and the unknown key are gone, the common block comes first, and A
    // gets explicit COU and TYP lines although the source had none for it.
    EXPECT_EQ(lit(dir_ / "DEFAULT.PLT"),
              "SPLOTTER\nSCOMMUN\nXHP|xon string\nDH2|dtr2 string\nECOMMUN\n"
              "NOM|A|HP-GL|40\nFOR|A4|0,0,11880,8400\nCOU|0\nTYP|0|0|0|0|0|0\n"
              "NOM|B|HP-GL2|7\nFOR|A0|1,2,3,4\nCOU|8\nTYP|1|0|1|0|0|1\nSCH|IN;SP1;\nRAS|PCL|600\nEPLOTTER\n");
    ASSERT_EQ(LoadPlotterConfiguration(), 0);
    EXPECT_EQ(catalogue(), attendu);
    // Unchanged, it is not written.
    fs::remove(dir_ / "DEFAULT.PLT");
    // With the file removed beforehand, a write would show as the file coming back.
    EXPECT_EQ(UnloadPlotterConfiguration(), 0);
    EXPECT_FALSE(fs::exists(dir_ / "DEFAULT.PLT"));
    // With the catalogue already unloaded, a save returns 1 and not 0.
    EXPECT_EQ(SavePlotterConfiguration(), 1);
}

// The load result tells the cases apart: 0 for a catalogue read, -2 for a file out of its format,
// -1 when neither directory has a file.
TEST_F(PlotterCatalogue, FilesOutOfTheirFormatLoadNothing)
{
    const struct {
        const char* nom;
        const char* texte;
        int resultat;
    } cas[] = {
        {"no SPLOTTER", "NOM|A|HP-GL|40\nEPLOTTER\n", -2},
        {"language outside the four", "SPLOTTER\nNOM|A|hp-gl|40\nEPLOTTER\n", -2},
        {"NOM with three fields", "SPLOTTER\nNOM|A|HP-GL\nEPLOTTER\n", -2},
        {"area of three numbers", "SPLOTTER\nNOM|A|HP-GL|40\nFOR|A4|0,0,11880\nEPLOTTER\n", -2},
        {"empty number in the area", "SPLOTTER\nNOM|A|HP-GL|40\nFOR|A4|0,,1,2\nEPLOTTER\n", -2},
        {"pens before NOM", "SPLOTTER\nCOU|8\nNOM|A|HP-GL|40\nEPLOTTER\n", -2},
        {"TYP with five values", "SPLOTTER\nNOM|A|HP-GL|40\nTYP|1|0|1|0|0\nEPLOTTER\n", -2},
        {"EPLOTTER with a comment", "SPLOTTER\nNOM|A|HP-GL|40\nEPLOTTER # end\n", -2},
        {"eleven fields", "SPLOTTER\nNOM|A|HP-GL|40|1|2|3|4|5|6|7\nEPLOTTER\n", -2},
        {"a good file without its last line end", "SPLOTTER\nNOM|A|HP-GL|40\nEPLOTTER", 0},
    };
    for (const auto& c : cas) {
        ecrit(dir_ / "DEFAULT.PLT", c.texte);
        EXPECT_EQ(LoadPlotterConfiguration(), c.resultat) << c.nom;
        EXPECT_EQ(traceur.nbplotter, c.resultat == 0 ? 1 : 0) << c.nom;
        // A refused file leaves no partial record: the table pointer stays null even when a valid
        // NOM line came before the bad one.
        EXPECT_EQ(traceur.plt == nullptr, c.resultat != 0) << c.nom;
        // Needed in the loop, since a catalogue still loaded would make the next load return 0
        // without reading the new text.
        UnloadPlotterConfiguration();
    }
    // Without the user's catalogue the installation's is read; without either nothing is.
    fs::remove(dir_ / "DEFAULT.PLT");
    ecrit(dir_ / "inst" / "INI_DEVI.DAT", "SPLOTTER\nNOM|INST|DMPL|5\nEPLOTTER\n");
    ASSERT_EQ(LoadPlotterConfiguration(), 0);
    EXPECT_STREQ(traceur.nplotter[0], "INST");
    // A catalogue read from the installation is written to the user's directory.
    traceur.modified = 1;
    EXPECT_EQ(UnloadPlotterConfiguration(), 0);
    // Values missing from the source are written as zeros, and a plotter without formats gets no
    // FOR line.
    EXPECT_EQ(lit(dir_ / "DEFAULT.PLT"), "SPLOTTER\nSCOMMUN\nECOMMUN\nNOM|INST|DMPL|5\nCOU|0\nTYP|0|0|0|0|0|0\nEPLOTTER\n");
    fs::remove(dir_ / "DEFAULT.PLT");
    fs::remove(dir_ / "inst" / "INI_DEVI.DAT");
    EXPECT_EQ(LoadPlotterConfiguration(), -1);
    EXPECT_EQ(traceur.nbplotter, 0);
}

// A catalogue that cannot be written is reported, stays loaded with its changes, and the file in
// its place is left whole.
TEST_F(PlotterCatalogue, ACatalogueThatCannotBeWrittenIsKept)
{
    ecrit(dir_ / "DEFAULT.PLT", "SPLOTTER\nNOM|A|HP-GL|40\nEPLOTTER\n");
    ASSERT_EQ(LoadPlotterConfiguration(), 0);
    // The snapshot is taken while the file is still good, to compare with what remains after the
    // failed write.
    const Catalogue avant = catalogue();
    fs::remove(dir_ / "DEFAULT.PLT");
    // A directory that is not empty takes the place of the file, so it can be neither opened for
    // writing nor replaced by a plain file.
    fs::create_directory(dir_ / "DEFAULT.PLT");
    ecrit(dir_ / "DEFAULT.PLT" / "inside", "kept");
    traceur.modified = 1;
    EXPECT_EQ(UnloadPlotterConfiguration(), -1);
    EXPECT_EQ(traceur.modified, 1);
    EXPECT_EQ(catalogue(), avant);
    EXPECT_EQ(lit(dir_ / "DEFAULT.PLT" / "inside"), "kept");
    // The two entries are "inst" and the DEFAULT.PLT directory; a third would be a working file
    // left behind by the failed write.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
    fs::remove_all(dir_ / "DEFAULT.PLT");
    // The change flag survived the failure, so a second unload writes the catalogue once the
    // obstacle is gone.
    EXPECT_EQ(UnloadPlotterConfiguration(), 0);
    EXPECT_EQ(lit(dir_ / "DEFAULT.PLT"), "SPLOTTER\nSCOMMUN\nECOMMUN\nNOM|A|HP-GL|40\nCOU|0\nTYP|0|0|0|0|0|0\nEPLOTTER\n");
}

TEST_F(PlotterCatalogue, TheDefaultPlotterGoesIntoTheDeviceRecord)
{
    std::string texte = CATALOGUE;
    texte.insert(texte.find("A|HP-GL"), "NOM|");
    ecrit(dir_ / "DEFAULT.PLT", texte);
    // The first three columns are the choices set before the call, the rest what must come out.
    // Plotters count from 0 and formats from 1. In the record HP-GL is 0 and HP-GL2 is 1, while
    // raster is 0 for none and 2 for PCL.
    const struct {
        int traceur, format, orientation;
        const char *nom, *nom_format;
        int dim[4], langue, raster, orient, traceur_apres, format_apres;
    } cas[] = {
        {1, 1, 1, "B", "A0", {1, 2, 3, 4}, 1, 2, 1, 1, 1},
        {0, 1, 0, "A", "A4", {0, 0, 11880, 8400}, 0, 0, 0, 0, 1},
        {9, 1, 0, "A", "A4", {0, 0, 11880, 8400}, 0, 0, 0, 0, 1},  // beyond: the first plotter
        {1, 5, 0, "B", "A0", {1, 2, 3, 4}, 1, 2, 0, 1, 1},         // beyond: the first format
    };
    for (const auto& c : cas) {
        istate[IS_TRACEUR_CHOISI] = c.traceur;
        istate[IS_FORMAT_TRACEUR] = c.format;
        bstate[BS_ORIENTATION_TRACEUR] = c.orientation;
        istate[IS_PORT_TRACEUR] = 1;
        istate[IS_CONTROLE_FLUX_TRACEUR] = 1;
        // The record is emptied for each case, so a value left by the case before can't pass for a
        // new one.
        plot = PLOTTER{};
        EXPECT_EQ(LoadDefaultPlotter(), 0);
        EXPECT_STREQ(plot.nplotter, c.nom);
        EXPECT_STREQ(plot.nformat, c.nom_format);
        EXPECT_EQ(std::vector<int>(plot.dim, plot.dim + 4), std::vector<int>(c.dim, c.dim + 4));
        EXPECT_EQ(plot.language, c.langue);
        EXPECT_EQ(plot.langrast, c.raster);
        EXPECT_EQ(plot.orient, c.orient);
        // A choice out of range is corrected in the state as well, not just in the record: plotter
        // 9 becomes 0 and format 5 becomes 1.
        EXPECT_EQ(istate[IS_TRACEUR_CHOISI], c.traceur_apres);
        EXPECT_EQ(istate[IS_FORMAT_TRACEUR], c.format_apres);
        // No port of this driver is serial: no protocol string.
        EXPECT_STREQ(plot.chnprot, "");
        EXPECT_EQ(istate[IS_NUMERO_PORT_TRACEUR], 1);
        // LoadDefaultPlotter leaves no catalogue loaded, so each case reads DEFAULT.PLT again.
        EXPECT_EQ(traceur.nbplotter, 0);
    }
    // A plotter without start string leaves the former one; B has one.
    snprintf(plot.chndeb, sizeof plot.chndeb, "%s", "former");
    // Plotter 0 is A, which has no SCH line.
    istate[IS_TRACEUR_CHOISI] = 0;
    LoadDefaultPlotter();
    EXPECT_STREQ(plot.chndeb, "former");
    istate[IS_TRACEUR_CHOISI] = 1;
    LoadDefaultPlotter();
    EXPECT_STREQ(plot.chndeb, "IN;SP1;");
    EXPECT_EQ(plot.typ, 37);
    EXPECT_EQ(plot.rastres, 600);
}

TEST_F(PlotterCatalogue, ThePlotterListAndItsFormats)
{
    ecrit(dir_ / "DEFAULT.PLT", "SPLOTTER\nNOM|P1|HP-GL|40\nFOR|A4|0,0,1,1\nNOM|P2|HP-GL|40\nFOR|A3|0,0,2,2\nEPLOTTER\n");
    ASSERT_EQ(LoadPlotterConfiguration(), 0);
    istate[IS_TRACEUR_CHOISI] = 1;
    // Format 3 is beyond the single format of P2 on purpose: finding it unchanged later shows that
    // filling the list does not touch the format.
    istate[IS_FORMAT_TRACEUR] = 3;
    snprintf(sstate[34], LONG_SSTATE, "%s", "P2");
    ASSERT_EQ(maj_liste_state(6), 0);
    ASSERT_EQ(lnstate[6], 2);
    // The names lie in one block, LONG_SSTATE characters apart; listate holds the number of
    // selected rows and lcstate their positions.
    EXPECT_STREQ(lsstate[6], "P1");
    EXPECT_STREQ(lsstate[6] + LONG_SSTATE, "P2");
    ASSERT_EQ(listate[6], 1);
    EXPECT_EQ(lcstate[6][0], 1);
    // The same plotter keeps its format; a click on another one takes its first format.
    EXPECT_EQ(istate[IS_FORMAT_TRACEUR], 3);
    // Stands for the click: the selected row is set to P1 first, then the update function carries
    // it over to the plotter, its name and its format.
    lcstate[6][0] = 0;
    EXPECT_EQ(fct_maj_liste_state(6), 0);
    EXPECT_EQ(istate[IS_TRACEUR_CHOISI], 0);
    EXPECT_STREQ(sstate[34], "P1");
    EXPECT_EQ(istate[IS_FORMAT_TRACEUR], 1);
}

TEST_F(PlotterCatalogue, FieldsAreSplitWithinTheirBounds)
{
    char ligne[256];
    // Empty fields between separators don't count, which leaves a, b, the long one and 1 to 8,
    // eleven in all.
    snprintf(ligne, sizeof ligne, "||a||b|%s|1|2|3|4|5|6|7|8|", std::string(60, 'x').c_str());
    char champs[TRC_MAX_CHAMPS + 1][TRC_LONG_NOM];
    // The extra row is a guard: a field stored beyond TRC_MAX_CHAMPS would overwrite its marks.
    memset(champs[TRC_MAX_CHAMPS], '#', TRC_LONG_NOM);
    EXPECT_EQ(analyse_chn(ligne, champs, "|"), 11);
    EXPECT_STREQ(champs[0], "a");
    EXPECT_STREQ(champs[1], "b");
    // The 60 characters are cut to 39, and the fields after them still land in their own rows.
    EXPECT_EQ(std::string(champs[2]), std::string(39, 'x'));
    EXPECT_STREQ(champs[9], "7");
    // The length is given because the guard row has no terminating zero.
    EXPECT_EQ(std::string(champs[TRC_MAX_CHAMPS], TRC_LONG_NOM), std::string(TRC_LONG_NOM, '#'));
}

TEST_F(PlotterCatalogue, EquivalenceFileNames)
{
    // The text after the last point is replaced, so "A.B.PCE" keeps its "A.B"; a name without a
    // point gets the extension added. "SAUV_TMP" is a case of its own and turns into "SEQU_TMP"
    // without an extension.
    const struct {
        const char *piece, *equ;
    } cas[] = {{"PART.DAT", "PART.EQU"}, {"PART", "PART.EQU"}, {"SAUV_TMP", "SEQU_TMP"}, {"A.B.PCE", "A.B.EQU"}, {"", ".EQU"}};
    for (const auto& c : cas) {
        char r[LONG_SSTATE];
        EXPECT_EQ(gen_nom_equivalence(c.piece, r), 0);
        EXPECT_STREQ(r, c.equ) << c.piece;
    }
}

// Copies the global texture table row by row, with the members in the order of the file's columns,
// so that a record 1|2|3|4|5 compares directly with {1, 2, 3, 4, 5}.
std::vector<std::vector<int>> table()
{
    std::vector<std::vector<int>> t;
    for (int i = 0; i < nb_textures_traceur; ++i) {
        const TEXTURE_TRACEUR& e = tab_textures_traceur[i];
        t.push_back({e.epaisseur, e.couleur, e.trait, e.plume, e.trait_traceur});
    }
    return t;
}

TEST_F(PlotterCatalogue, EquivalenceFilesWrittenAndReadBack)
{
    // The reader compares this line exactly, including the two blanks after the mark.
    const std::string entete = "#  Fichier de type equivalence : Ne pas modifier cette Ligne\n";
    ecrit(dir_ / "A.EQU", entete + "1|2|3|4|5\n# comment\n\n0|15|1|2|0  # end\n");
    ASSERT_EQ(lit_equivalences_plotter(sstate[1], "A.EQU"), 0);
    const std::vector<std::vector<int>> lu = {{1, 2, 3, 4, 5}, {0, 15, 1, 2, 0}};
    EXPECT_EQ(table(), lu);
    ASSERT_EQ(ecrit_equivalences_plotter(sstate[1], "B.EQU"), 0);
    EXPECT_EQ(lit(dir_ / "B.EQU"), entete + "1|2|3|4|5\n0|15|1|2|0\n");
    // A header with one blank less, or no file: the tables stay as they were.
    ecrit(dir_ / "C.EQU", "# Fichier de type equivalence : Ne pas modifier cette Ligne\n9|9|9|9|9\n");
    // The result is 0 even when nothing was taken from the file, so the table has to be checked to
    // see what happened.
    EXPECT_EQ(lit_equivalences_plotter(sstate[1], "C.EQU"), 0);
    EXPECT_EQ(lit_equivalences_plotter(sstate[1], "MISSING.EQU"), 0);
    EXPECT_EQ(table(), lu);
    // A record of four fields ends the reading; the records before it are kept.
    ecrit(dir_ / "D.EQU", entete + "1|1|1|1|1\n2|2|2|2|2\n3|3|3|3\n4|4|4|4|4\n");
    // The new records replace the former table and are not added to it. The fourth record is well
    // formed but comes after the bad one, so it is not read.
    EXPECT_EQ(lit_equivalences_plotter(sstate[1], "D.EQU"), 0);
    EXPECT_EQ(table(), (std::vector<std::vector<int>>{{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}}));
    // The default file of the configuration directory.
    ASSERT_EQ(ecrit_equivalences(), 0);
    EXPECT_EQ(lit(dir_ / "DEFAULT.EQU"), entete + "1|1|1|1|1\n2|2|2|2|2\n");
    // With the header alone the file is valid but holds no record, and reading it must empty the
    // two rows still in the table.
    ecrit(dir_ / "DEFAULT.EQU", entete);
    EXPECT_EQ(alloue_equivalences(), 0);
    EXPECT_TRUE(table().empty());
    // A file that cannot be written is reported and leaves what stands in its place.
    fs::create_directory(dir_ / "E.EQU");
    // The directory in the file's place makes the write fail; the checks below make sure that it
    // was neither replaced nor filled.
    EXPECT_EQ(ecrit_equivalences_plotter(sstate[1], "E.EQU"), -1);
    EXPECT_TRUE(fs::is_directory(dir_ / "E.EQU"));
    EXPECT_TRUE(fs::is_empty(dir_ / "E.EQU"));
}

}  // namespace

#include "ba_cal.h"
#include "ba_etf.h"

#include <cmath>

namespace {

// The definition dialogue driven through the panel state update, as the panels drive it.
class PlotterDialogue : public PlotterCatalogue {
protected:
    // Starts with one plotter loaded, OLD at index 0, so a plotter added by the dialogue is found
    // at index 1.
    void SetUp() override
    {
        PlotterCatalogue::SetUp();
        affecte_tolc(0.0001, 1e-8, 3.14159265358979323846, 1e10);
        rstate[RS_COEF_UNITE] = 1;
        ecrit(dir_ / "DEFAULT.PLT", "SPLOTTER\nNOM|OLD|HP-GL|40\nFOR|A4|0,0,11880,8400\nCOU|8\nEPLOTTER\n");
        ASSERT_EQ(LoadPlotterConfiguration(), 0);
        istate[IS_TRACEUR_CHOISI] = 0;
        // These dialogue flags are globals; clearing them keeps a mode or an open dialogue of one
        // test out of the next.
        for (int b : {410, 411, 412, 413, 414, 415, 416, 417, 418, 419}) bstate[b] = 0;
    }
    // The first argument of maj_state_general gives the kind of value: 0 for a text, 1 for a flag,
    // 2 for an integer. Texts travel in the sixth argument, flags and integers in the fourth.
    static int texte(int item, const char* t)
    {
        char c[LONG_SSTATE];
        snprintf(c, sizeof c, "%s", t);
        return maj_state_general(0, item, 0, 0, 0.0, c, 0);
    }
    static int drapeau(int item, int v) { return maj_state_general(1, item, 0, v, 0.0, nullptr, 0); }
    static int entier(int item, int v) { return maj_state_general(2, item, 0, v, 0.0, nullptr, 0); }
    // A new plotter of one format, its area typed.
    void nouveau(const char* nom)
    {
        drapeau(419, 1);
        // A failed assertion leaves this helper but not the calling test, which therefore checks
        // the plotter count itself.
        ASSERT_EQ(bstate[BS_TRACEUR_DERNIER], 1);
        ASSERT_EQ(bstate[BS_NOUVEAU_TRACEUR], 1);
        // The order matters: the name creates the plotter record, the format name creates a format
        // in it, and the area numbers then go into that format.
        texte(73, nom);
        texte(74, "F1");
        // The items run x1, x2, y1, y2, while a stored area is x1, y1, x2, y2; the values 10, 200,
        // 20, 300 therefore come back as {10, 20, 200, 300}.
        entier(256, 10);
        entier(257, 200);
        entier(258, 20);
        entier(259, 300);
    }
};

TEST_F(PlotterDialogue, ANewPlotterIsValidatedIntoTheFile)
{
    // The second case enters a raster language and resolution but leaves the raster flag off, so
    // neither may reach the file; its step of 0.025 comes back as the integer 0.
    const struct {
        const char* nom;
        int raster_flag, raster;
        double pas;
        const char *langrast_attendu;
        int resolution_attendue, pas_attendu;
    } cas[] = {
        {"PCL PLOTTER", 1, 3, 40, "PCL", 300, 40},
        {"NO RASTER", 0, 3, 0.025, nullptr, 0, 0},
    };
    for (const auto& c : cas) {
        nouveau(c.nom);
        ASSERT_EQ(traceur.nbplotter, 2) << c.nom;
        // The panel counts languages from 1: 1 is HP-GL and 2 is HP-GL2. Raster language 3, set
        // below, is PCL.
        entier(254, 2);
        drapeau(410, c.raster_flag);
        entier(261, c.raster);
        entier(285, 300);
        rstate[RS_PAS_TRACEUR] = c.pas;
        entier(253, 6);
        // Item 413 validates the definition and writes the catalogue, which is why the change flag
        // is down again right after it.
        drapeau(413, 1);
        EXPECT_EQ(bstate[BS_TRACEUR_DERNIER], 0) << c.nom;
        EXPECT_EQ(bstate[BS_BOUTON_VALIDE_TRACEUR], 0) << c.nom;
        EXPECT_EQ(traceur.modified, 0);
        // The file holds the new plotter as the dialogue gave it.
        UnloadPlotterConfiguration();
        // Unloading first is what makes this a real read of the file and not a look at the records
        // still in memory.
        ASSERT_EQ(LoadPlotterConfiguration(), 0);
        ASSERT_EQ(traceur.nbplotter, 2) << c.nom;
        const TRACEUR_CONFIG& p = traceur.plt[1];
        EXPECT_STREQ(traceur.nplotter[1], c.nom);
        EXPECT_STREQ(p.language, "HP-GL2");
        EXPECT_EQ(p.nbpen, 6);
        ASSERT_EQ(p.nbformat, 1);
        EXPECT_STREQ(p.nformat[0], "F1");
        EXPECT_EQ(std::vector<int>(p.dformat[0], p.dformat[0] + 4), (std::vector<int>{10, 20, 200, 300}));
        if (c.langrast_attendu) EXPECT_STREQ(p.langrast, c.langrast_attendu);
        else EXPECT_EQ(p.langrast, nullptr);
        EXPECT_EQ(p.rastres, c.resolution_attendue);
        EXPECT_EQ(p.pas, c.pas_attendu);
        EXPECT_EQ(p.typ, c.raster_flag);
        // The next case starts from the first plotter alone.
        UnloadPlotterConfiguration();
        // The validation has put two plotters in the file, so the starting text is written again
        // before the load.
        ecrit(dir_ / "DEFAULT.PLT", "SPLOTTER\nNOM|OLD|HP-GL|40\nFOR|A4|0,0,11880,8400\nCOU|8\nEPLOTTER\n");
        ASSERT_EQ(LoadPlotterConfiguration(), 0);
    }
}

TEST_F(PlotterDialogue, RefusedDefinitionsLeaveTheCatalogueAsItWas)
{
    const Catalogue avant = catalogue();
    // Validated without a format: the dialogue stays open on its new record.
    drapeau(419, 1);
    texte(73, "NEW");
    ASSERT_EQ(traceur.nbplotter, 2);
    // With a name but no format the validation is refused, and the unfinished record stays in the
    // catalogue for the user to go on.
    drapeau(413, 1);
    EXPECT_EQ(bstate[BS_TRACEUR_DERNIER], 1);
    EXPECT_EQ(traceur.nbplotter, 2);
    // Cancelled after two formats: only the former plotters are left.
    texte(74, "F1");
    texte(74, "F2");
    EXPECT_EQ(traceur.plt[1].nbformat, 2);
    // Item 414 cancels; the unfinished plotter goes together with both of its formats.
    drapeau(414, 1);
    EXPECT_EQ(bstate[BS_TRACEUR_DERNIER], 0);
    EXPECT_EQ(gModifPlot, 0);
    EXPECT_EQ(catalogue(), avant);
    // A name already in the catalogue is refused and its field emptied.
    drapeau(419, 1);
    texte(73, "OLD");
    EXPECT_EQ(traceur.nbplotter, 1);
    EXPECT_STREQ(sstate[73], "");
    // Names of 40 characters are not taken.
    texte(73, std::string(40, 'N').c_str());
    EXPECT_EQ(traceur.nbplotter, 1);
    drapeau(414, 1);
    EXPECT_EQ(catalogue(), avant);
    // A save would have added the common block and a TYP line, so the identical text shows that
    // nothing was written.
    EXPECT_EQ(lit(dir_ / "DEFAULT.PLT"), "SPLOTTER\nNOM|OLD|HP-GL|40\nFOR|A4|0,0,11880,8400\nCOU|8\nEPLOTTER\n");
}

TEST_F(PlotterDialogue, ModifyRenamesFormatsAndTheirAreas)
{
    // Item 417 opens the chosen plotter for changes and fills the dialogue fields from its record
    // and its first format.
    drapeau(417, 1);
    EXPECT_STREQ(sstate[73], "OLD");
    EXPECT_EQ(istate[IS_LANGAGE_TRACEUR], 1);
    EXPECT_EQ(istate[IS_PLUMES_TRACEUR], 8);
    EXPECT_EQ(istate[IS_AIRE_FORMAT_X2], 11880);
    EXPECT_STREQ(sstate[74], "A4");
    // Outside the add-format mode a new name renames the current format, a used one is refused.
    texte(74, "LETTER");
    EXPECT_STREQ(traceur.plt[0].nformat[0], "LETTER");
    // The typed number goes straight into the loaded catalogue, without waiting for the
    // validation.
    entier(259, 9000);
    EXPECT_EQ(traceur.plt[0].dformat[0][3], 9000);
    // While item 416 is on, a new format name adds a format; the added one, A3, becomes the
    // current format.
    drapeau(416, 1);
    texte(74, "A3");
    EXPECT_EQ(traceur.plt[0].nbformat, 2);
    drapeau(416, 0);
    // LETTER already names the first format, so A3 keeps its name and the field shows it again.
    texte(74, "LETTER");
    EXPECT_STREQ(sstate[74], "A3");
    EXPECT_EQ(traceur.plt[0].nbformat, 2);
    // Cancelled: the catalogue is read again as the file has it.
    drapeau(414, 1);
    // The edits were made in the loaded records, so undoing them means going back to the file,
    // which still has A4 alone.
    ASSERT_EQ(traceur.nbplotter, 1);
    EXPECT_STREQ(traceur.plt[0].nformat[0], "A4");
    EXPECT_EQ(traceur.plt[0].nbformat, 1);
}

TEST_F(PlotterDialogue, PlotPanelSettingsAreChecked)
{
    // The cases run in order on shared state, and a refused value leaves the one before it: 0 for
    // item 203 keeps the 2 set earlier, 89 and 2001 for item 285 keep 90, while 600 is taken. For
    // item 293, 0 and 101 are refused and 100 is taken.
    const struct {
        int item, valeur, attendu;
    } cas[] = {
        {203, 2, 2},     {204, 5, 5},     {203, 0, 2},   {204, -1, 5},  {285, 89, 90},  {285, 2001, 90},
        {285, 600, 600}, {293, 0, 7},     {293, 101, 7}, {293, 100, 100},
    };
    istate[IS_ECHELLE_NUMERATEUR] = 1;
    istate[IS_ECHELLE_DENOMINATEUR] = 1;
    istate[IS_RASTRES_TRACEUR] = 90;
    istate[IS_OUVERTURE_TRACEUR] = 7;
    for (const auto& c : cas) {
        // The update returns 0 for refused values too, so the state alone shows whether one was
        // taken.
        EXPECT_EQ(entier(c.item, c.valeur), 0);
        EXPECT_EQ(istate[c.item], c.attendu) << c.item << " " << c.valeur;
    }
    // A ratio at or below the tolerance is refused.
    istate[IS_ECHELLE_NUMERATEUR] = 1;
    istate[IS_ECHELLE_DENOMINATEUR] = 1;
    // 1 / 100000000 is 1e-8, exactly the tolerance given in SetUp, so this tests the limit itself.
    entier(204, 100000000);
    EXPECT_EQ(istate[IS_ECHELLE_DENOMINATEUR], 1);
    // The port type takes its port names again.
    istate[IS_NUMERO_PORT_TRACEUR] = 0;
    // The port number was set to 0 just before, so finding 1 afterwards proves that the change of
    // port type chose it anew.
    entier(207, 2);
    EXPECT_EQ(istate[IS_PORT_TRACEUR], 2);
    EXPECT_EQ(istate[IS_NUMERO_PORT_TRACEUR], 1);
}

}  // namespace
