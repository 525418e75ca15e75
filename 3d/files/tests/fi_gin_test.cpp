// Interface converters: the parameter files compared byte for byte, the converter run as a
// script on the search path that records its arguments, names with blanks and shell characters,
// the converter's result, and a round trip through the exchange file.
#include "fi_gin.h"

#include <sys/stat.h>

#include "ba_cal.h"
#include "ba_asc.h"
#include "ba_zom.h"
#include "ba_sys.h"
#include "fi_imp_fixture.h"
#include "zvtest.h"

namespace {

namespace fs = std::filesystem;

const char* const script = R"(#!/bin/sh
rec="$GINTERS_RECORD"
printf '%s\n' "$#" > "$rec.args"
for a in "$@"; do printf '[%s]\n' "$a" >> "$rec.args"; done
p="${1#@}"
cat "$p" > "$rec.param"
r=$(sed -n 's/^-r //p' "$p")
[ -f "$r" ] && echo present > "$rec.log"
if [ -n "$GINTERS_COPY" ]; then
  i=$(sed -n 's/^-i //p' "$p"); o=$(sed -n 's/^-o //p' "$p")
  cp "$i" "$o" && echo converted > "$r"
fi
exit ${GINTERS_STATUS:-0}
)";

// Each test sets state items, calls lance_interface and then reads what the script recorded under
// enregistrement_. The parameter file itself no longer exists by then, so parametres() returns the
// script's copy of it.
class Converter : public fiimp::Piece {
protected:
    void SetUp() override
    {
        Piece::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so this one has to stop
        // by itself.
        if (HasFatalFailure())
            return;
        // Directories whose names a shell would split or expand.
        bin_ = dir_ / "bin";
        etranger_ = dir_ / "foreign dir; $HOME 'q\"";
        echange_ = dir_ / "ex$change";
        tmp_ = dir_ / "t m;p";
        for (const fs::path& d : {bin_, etranger_, echange_, tmp_})
            fs::create_directories(d);
        // The stream is a temporary, closed at the end of the statement, so the script is complete
        // on disc before anything runs it.
        std::ofstream(bin_ / "ginters") << script;
        chmod((bin_ / "ginters").c_str(), 0755);
        chemin_ = getenv("PATH") ? getenv("PATH") : "";
        // Put first, so this "ginters" is found before any other. The former path stays behind it
        // because the script needs sed, cat and cp.
        setenv("PATH", (bin_.string() + ":" + chemin_).c_str(), 1);
        enregistrement_ = (dir_ / "rec").string();
        setenv("GINTERS_RECORD", enregistrement_.c_str(), 1);
        // Values inherited from the caller's environment would change the script's result or make
        // it copy files.
        unsetenv("GINTERS_STATUS");
        unsetenv("GINTERS_COPY");
        // Item 7 is the exchange directory, 88 the foreign files' directory and 48 the one for
        // temporary files and result logs.
        etat(7, echange_.string());
        etat(88, etranger_.string());
        etat(48, tmp_.string());
        // Empty items leave their optional lines out of the parameter file, so a test sees only
        // the lines it asks for.
        for (int i : {9, 89, 90, 91, 92})
            sstate[i][0] = 0;
        // Items 464 to 477 are the fourteen digits of the "-s" line in order: 464 gives the first
        // digit, 477 the last. Item 463 decides where the result log goes.
        for (int i = 463; i <= 478; ++i)
            bstate[i] = 0;
        istate[IS_OPTION_PLANS] = 1;
        istate[IS_OPTION_UV] = 0;
        istate[IS_CHOIX_INTERFACE] = 1;
        rstate[RS_TOLERANCE] = 0.0001;
        rstate[RS_COEF_UNITE] = 1;
        rstate[RS_OPTION_CO] = 0;
        // 1095 is the import function and 1096 the export one. The tests of the interface choice
        // and of typed names switch between them.
        no_nofo = 1095;
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so the changes would otherwise reach the
        // tests that run afterwards.
        setenv("PATH", chemin_.c_str(), 1);
        unsetenv("GINTERS_RECORD");
        unsetenv("GINTERS_STATUS");
        unsetenv("GINTERS_COPY");
        Piece::TearDown();
    }
    static void etat(int i, const std::string& v) { snprintf(sstate[i], LONG_SSTATE, "%s", v.c_str()); }
    std::string parametres() const { return zvtest::read_file(enregistrement_ + ".param"); }
    std::string arguments() const { return zvtest::read_file(enregistrement_ + ".args"); }
    std::vector<std::string> temporaires() const
    {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(tmp_))
            v.push_back(e.path().filename().string());
        // Directory iteration has no defined order, and the callers compare with a fixed list.
        std::sort(v.begin(), v.end());
        return v;
    }
    fs::path bin_, etranger_, echange_, tmp_;
    std::string chemin_, enregistrement_;
};

TEST_F(Converter, ImportParameterFileLineByLine)
{
    const std::string E = etranger_.string(), X = echange_.string(), T = tmp_.string();
    // The blank stays in the three paths but becomes an underscore in the "-ln" name.
    etat(89, "part one.igs");
    // Outer blanks are dropped and the text follows "-l" directly, giving "-lL1".
    etat(90, "  L1 ");
    // Just above the 1e-6 limit, so the "-t" line appears, and small enough to show that ten
    // decimals are written.
    rstate[RS_TOLERANCE] = 1.5e-6;
    rstate[RS_OPTION_CO] = 2.5;
    istate[IS_OPTION_UV] = 3;
    // First, third and fourteenth digits of "-s": 464 - 463 = 1, 466 - 463 = 3, 477 - 463 = 14,
    // hence 10100000000001.
    for (int i : {464, 466, 477})
        bstate[i] = 1;
    // The first argument is the direction, 0 for import and 1 for export. The second is the
    // interface number, counted from 0, which is "igs".
    ASSERT_EQ(lance_interface(0, 0), 0);
    EXPECT_EQ(parametres(), "-m igs2e\n"
                            "-i " + E + "/part one.igs\n"
                            "-o " + X + "/part one.ASG\n"
                            "-ln part_one.ASG\n"
                            "-p xy\n"
                            "-lL1\n"
                            "-r " + T + "/part one.BIL\n"
                            "-t 0.0000015000\n"
                            "-c 1.0000000000\n"
                            "-co 2.5000000000\n"
                            "-s 10100000000001\n"
                            "-uv     3\n");
    // One argument, the parameter file's path after "@", whatever characters it holds.
    const std::string args = arguments();
    ASSERT_EQ(args.substr(0, 2), "1\n");
    // The length is that of the temporary directory plus three characters: "[" and "@" before it
    // and "/" after it. The file name that follows is left unchecked.
    EXPECT_EQ(args.substr(2, 3 + T.size()), "[@" + T + "/");
    // The parameter file is gone; the result log was made before the run.
    EXPECT_EQ(temporaires(), (std::vector<std::string>{"part one.BIL"}));
    // The script writes this word only when it finds the "-r" file before doing anything else
    // itself.
    EXPECT_EQ(zvtest::read_file(enregistrement_ + ".log"), "present\n");
}

TEST_F(Converter, ImportOptionalLinesFollowTheirItems)
{
    // Each row gives the whole expected file, so a line too many fails as well as a missing one.
    // The limit on the tolerance is strict: exactly 1e-6 gives no "-t" line. The planes 0 to 4
    // give an empty text, "xy", "yz", "zx" and "xyz", and the "-p" line is written even when
    // empty.
    const std::string E = etranger_.string(), X = echange_.string(), T = tmp_.string();
    const struct {
        const char* quoi;
        int no, plan;
        double tolerance;
        const char* pd;
        const char* a;
        const char* cl;
        std::string attendu;
    } cases[] = {
        {"tolerance of exactly 1e-6, no plane", 1, 0, 1e-6, "", "", "",
         "-m dxf2e\n-i " + E + "/F.dxf\n-o " + X + "/F.ASG\n-ln F.ASG\n-p \n-r " + T +
             "/F.BIL\n-c 1.0000000000\n-s 00000000000000\n-uv     0\n"},
        {"cv names the directory", 13, 4, 0, "PD", "A B", "",
         "-m cv2e\n-pd PD\n-i " + E + "\n-o " + X + "/F.ASG\n-ln F.ASG\n-p xyz\n-r " + T +
             "/F.BIL\n-c 1.0000000000\n-a A B\n-s 00000000000000\n-uv     0\n"},
        {"mi keeps its -cl text, quoted", 8, 3, 0, "", "", " a b ",
         "-m mi2e\n-i " + E + "/F.dxf\n-o " + X + "/F.ASG\n-ln F.ASG\n-p zx\n-r " + T +
             "/F.BIL\n-c 1.0000000000\n-s 00000000000000\n-uv     0\n-cl \"a b\"\n"},
        {"another interface clears it", 2, 2, 0, "", "", "gone",
         "-m cdl2e\n-i " + E + "/F.dxf\n-o " + X + "/F.ASG\n-ln F.ASG\n-p yz\n-r " + T +
             "/F.BIL\n-c 1.0000000000\n-s 00000000000000\n-uv     0\n"},
        {"choice 16 and above is pts", 50, 1, 0, "", "", "",
         "-m pts2e\n-i " + E + "/F.dxf\n-o " + X + "/F.ASG\n-ln F.ASG\n-p xy\n-r " + T +
             "/F.BIL\n-c 1.0000000000\n-s 00000000000000\n-uv     0\n"},
    };
    // State carries over from one row to the next, so every item a row depends on is set again
    // here.
    for (const auto& c : cases) {
        etat(89, "F.dxf");
        etat(9, c.pd);
        etat(91, c.a);
        etat(92, c.cl);
        istate[IS_OPTION_PLANS] = c.plan;
        rstate[RS_TOLERANCE] = c.tolerance;
        ASSERT_EQ(lance_interface(0, c.no), 0) << c.quoi;
        EXPECT_EQ(parametres(), c.attendu) << c.quoi;
        // The run also changes the state: item 92 is emptied for every interface tried except
        // number 8, where it stays for the next run.
        EXPECT_EQ(sstate[92][0] == 0, c.no != 8) << c.quoi;
    }
}

TEST_F(Converter, ExportWritesTheExchangeFileThenItsParameterFile)
{
    const std::string E = etranger_.string(), X = echange_.string(), T = tmp_.string();
    etat(89, "out part.vda");
    etat(90, "L");
    // Exactly at the limit, so no "-co" line is expected. The value 3 further down brings it back.
    rstate[RS_OPTION_CO] = 1e-6;
    // The seventh digit of "-s".
    bstate[BS_DRAPEAU_GEOMETRIE_7] = 1;
    ASSERT_EQ(lance_interface(1, 5), 0);
    EXPECT_EQ(parametres(), "-m e2vda\n"
                            "-i " + X + "/out part.ASG\n"
                            "-o " + E + "/out part.vda\n"
                            "-ln out_part.ASG\n"
                            "-r " + T + "/out part.BIL\n"
                            "-lL\n"
                            "-s 00000010000000\n");
    // The exchange file is the converter's input here and is still there after the run.
    EXPECT_TRUE(fs::exists(echange_ / "out part.ASG"));
    // The log beside the produced file when item 463 is set.
    bstate[BS_JOURNAL_GIN] = 1;
    // Above the limit, so "-co" now follows the "-r" line directly.
    rstate[RS_OPTION_CO] = 3;
    ASSERT_EQ(lance_interface(1, 5), 0);
    EXPECT_NE(parametres().find("-r " + E + "/out part.BIL\n-co 3.0000000000\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(etranger_ / "out part.BIL"));
    // A failed exchange file ends the run before the converter.
    fs::remove(enregistrement_ + ".param");
    fs::remove(echange_ / "out part.ASG");
    // A directory that is not empty can neither be opened for writing nor removed by a plain
    // delete, so writing the exchange file must fail.
    fs::create_directories(echange_ / "out part.ASG" / "in the way");
    EXPECT_EQ(lance_interface(1, 5), 1);
    // The recorded copy was deleted just before, so its absence shows that the script was not
    // started.
    EXPECT_FALSE(fs::exists(enregistrement_ + ".param"));
}

TEST_F(Converter, TheConverterResultIsItsExitStatus)
{
    etat(89, "F.igs");
    // The row without the script must stay last, since nothing puts the script back. Its status of
    // "0" makes sure that the failure comes from the missing program and not from an exit code.
    const struct {
        const char* statut;
        bool present;
        bool ok;
    } cases[] = {{"0", true, true}, {"1", true, false}, {"7", true, false}, {"0", false, false}};
    for (const auto& c : cases) {
        setenv("GINTERS_STATUS", c.statut, 1);
        if (!c.present)
            fs::remove(bin_ / "ginters");
        EXPECT_EQ(lance_interface(0, 0) == 0, c.ok) << c.statut << c.present;
        // The parameter file is deleted in every case.
        EXPECT_EQ(temporaires(), (std::vector<std::string>{"F.BIL"}));
    }
}

TEST_F(Converter, AnExistingLogIsReplacedNotWrittenThrough)
{
    etat(89, "F.igs");
    const fs::path cible = dir_ / "target";
    std::ofstream(cible) << "keep";
    // Opening the log through this link would empty the target. The link itself has to be replaced
    // by a plain file.
    fs::create_symlink(cible, tmp_ / "F.BIL");
    ASSERT_EQ(lance_interface(0, 0), 0);
    EXPECT_EQ(zvtest::read_file(cible), "keep");
    EXPECT_FALSE(fs::is_symlink(tmp_ / "F.BIL"));
}

TEST_F(Converter, RoundTripThroughTheExchangeFile)
{
    setenv("GINTERS_COPY", "1", 1);
    const double a[9] = {0, 0, 0, 3, 4, 0, 0, 0, 0}, b[9] = {1, 2, 0, 0, 0, 0, 0, 0, 0};
    // The loop runs over the two array addresses, so "f == a" tells them apart: the first element
    // gets type 2 and layer 3, the second type 1 and layer 4.
    for (const double* f : {a, b}) {
        raz_elt();
        e_fca(f);
        const int n = ajoute_elt();
        e_type(f == a ? 2 : 1, n);
        e_couche(f == a ? 3 : 4, n);
    }
    // Taken before the export, as the database is emptied further down.
    const std::vector<fiimp::ELEMENT> avant = elements();
    etat(89, "model.set");
    ASSERT_EQ(lance_interface(1, 3), 0);
    ASSERT_TRUE(fs::exists(etranger_ / "model.set"));
    EXPECT_EQ(zvtest::read_file(tmp_ / "model.BIL"), "converted\n");
    // Back: the foreign file becomes an exchange file, read into a cleared database.
    fs::remove(echange_ / "model.ASG");
    // Going down from the last element, a removal cannot shift the numbers still to be visited.
    for (int n = dernier_elt(); n >= premier_; --n)
        supprime_elt(n);
    ASSERT_EQ(lance_interface(0, 3), 0);
    char x[256], m[256];
    snprintf(x, sizeof x, "%s", echange_.c_str());
    // The import has left the name of the exchange file it produced in nom_fic_zor.
    snprintf(m, sizeof m, "%s", nom_fic_zor);
    ASSERT_EQ(lire_bdd_asc(x, m, m), 1);
    // The whole database: the standard views' elements come first, ours last.
    premier_ = 0;
    const std::vector<fiimp::ELEMENT> lus = elements();
    // Must be fatal: with fewer elements read than written, the iterator computed next would lie
    // before the start of the vector.
    ASSERT_GE(lus.size(), avant.size());
    const std::vector<fiimp::ELEMENT> apres(lus.end() - avant.size(), lus.end());
    for (size_t k = 0; k < apres.size(); ++k) {
        EXPECT_EQ(apres[k].type, avant[k].type);
        EXPECT_EQ(apres[k].couche, avant[k].couche);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(apres[k].fca[i], avant[k].fca[i], 1e-12);
    }
}

TEST_F(Converter, InterfaceNumbersSuffixesAndModes)
{
    // Choices count from 1 and interface numbers from 0, so choice 9 is number 8, "mi". Choices
    // 16, 99 and 0 all give 50, the number for "pts".
    const struct {
        int choix, no;
        const char* sufx;
        const char* import;
        const char* exporte;
    } cases[] = {{1, 0, "igs", "igs2e", "e2igs"}, {2, 1, "dxf", "dxf2e", "e2dxf"},
                 {8, 7, "u3", "u32e", "e2u3"},    {9, 8, "mi", "mi2e", "e2mi"},
                 {15, 14, "tel", "tel2e", "e2tel"}, {16, 50, "pts", "pts2e", "e2pts"},
                 {99, 50, "pts", "pts2e", "e2pts"}, {0, 50, "pts", "pts2e", "e2pts"}};
    for (const auto& c : cases) {
        istate[IS_CHOIX_INTERFACE] = c.choix;
        EXPECT_EQ(get_no_inter(), c.no) << c.choix;
        // The buffers start with known text, so a call that writes nothing can be told from one
        // that writes an empty name.
        char s[8] = "keep", p[16] = "x";
        get_sufx_interface(c.no, s);
        EXPECT_STREQ(s, c.sufx);
        get_exe_interface(0, c.no, p);
        EXPECT_STREQ(p, c.import);
        get_exe_interface(1, c.no, p);
        EXPECT_STREQ(p, c.exporte);
        // A direction other than 0 or 1 empties the name instead of leaving the previous one.
        get_exe_interface(2, c.no, p);
        EXPECT_STREQ(p, "");
    }
    char s[8] = "keep";
    // 15 lies between the last listed number, 14, and 50: it has no suffix and the buffer stays as
    // it was.
    get_sufx_interface(15, s);
    EXPECT_STREQ(s, "keep");
    // Names of one run.
    char z[256], a[256], n[256];
    char f[] = "A B.igs";
    genere_nom_zor(f, z, 0);
    EXPECT_STREQ(z, "A B.ASG");
    snprintf(nom_fic_inter, sizeof nom_fic_inter, "%s", "A B.igs");
    snprintf(nom_fic_zor, sizeof nom_fic_zor, "%s", "A B.ASG");
    // With item 463 off, the log goes to the temporary directory in both directions. With it on,
    // it goes beside the file produced: the exchange directory for an import, the foreign one for
    // an export.
    const struct {
        int mode, garde;
        std::string adr;
        const char* nom;
    } bilans[] = {{0, 0, tmp_.string(), "A B.BIL"}, {1, 0, tmp_.string(), "A B.BIL"},
                  {0, 1, echange_.string(), "A B.BIL"}, {1, 1, etranger_.string(), "A B.BIL"}};
    for (const auto& b : bilans) {
        bstate[BS_JOURNAL_GIN] = b.garde;
        genere_nom_bilan(b.mode, a, n);
        EXPECT_EQ(a, b.adr);
        EXPECT_STREQ(n, b.nom);
    }
}

TEST_F(Converter, InterfaceChoiceForAnExportRefusesWhatCannotBeWritten)
{
    // For an export, choices 7, 9 and 16 end at 1, while 6 and 8 are kept. The same 9 and 16 are
    // accepted for an import.
    const struct {
        int fonction, choix, garde;
    } cases[] = {{1096, 6, 6}, {1096, 7, 1}, {1096, 8, 8}, {1096, 9, 1},
                 {1096, 16, 1}, {1095, 9, 9}, {1095, 16, 16}};
    for (const auto& c : cases) {
        no_nofo = c.fonction;
        istate[IS_CHOIX_INTERFACE] = 1;
        etat(89, "NAME");
        etat(92, "TEXT");
        // The result is 0 for a refused choice too, so the state is the only place where the
        // refusal shows.
        EXPECT_EQ(liste_inter(c.choix), 0);
        EXPECT_EQ(istate[IS_CHOIX_INTERFACE], c.garde) << c.fonction << " " << c.choix;
        // The typed name and the "-cl" text are emptied whether the choice is kept or refused.
        EXPECT_STREQ(sstate[89], "");
        EXPECT_STREQ(sstate[92], "");
    }
}

TEST_F(Converter, TypedNamesAreCheckedForTheirDirection)
{
    std::ofstream(etranger_ / "THERE.IGS") << "x";
    istate[IS_CHOIX_INTERFACE] = 1;
    const struct {
        int fonction;
        const char* precedent;
        const char* tape;
        int resultat;
        const char* garde;
    } cases[] = {
        {1095, "OLD", "  THERE. ", 0, "THERE.IGS"},   // final dot: the interface's extension
        {1095, "OLD", "MISSING.IGS", 1, "OLD"},       // must exist to be imported
        {1096, "OLD", "NEW.IGS", 0, "NEW.IGS"},       // a new file to export
    };
    for (const auto& c : cases) {
        no_nofo = c.fonction;
        etat(89, c.precedent);
        // A fresh writable copy for each row, since the function takes a plain char pointer.
        char t[LONG_SSTATE];
        snprintf(t, sizeof t, "%s", c.tape);
        // Outer blanks are dropped before the name is examined: "  THERE. " ends in a dot once
        // trimmed and becomes "THERE.IGS". A refused name leaves the previous one in item 89.
        EXPECT_EQ(verifie_inter(t, 1), c.resultat) << c.tape;
        EXPECT_STREQ(sstate[89], c.garde) << c.tape;
    }
    // An existing file to export is accepted without the question when not asked to.
    no_nofo = 1096;
    char t[] = "THERE.IGS";
    EXPECT_EQ(verifie_inter(t, 0), 0);
    EXPECT_STREQ(sstate[89], "THERE.IGS");
}

TEST_F(Converter, PanelItemsReachTheirState)
{
    // The type selects the kind of value: 0 text, 1 flag, 2 integer, 3 real. The last column tells
    // whether the panel owns the item, which is what the call returns.
    const struct {
        int type, ind, ival;
        double rval;
        const char* sval;
        int appartient;
    } cases[] = {{0, 90, 0, 0, "L", 1},   {0, 91, 0, 0, "A", 1},    {0, 92, 0, 0, "C", 1},
                 {0, 93, 0, 0, "X", 0},   {1, 463, 1, 0, "", 1},    {1, 477, 1, 0, "", 1},
                 {1, 479, 1, 0, "", 0},   {2, 272, 3, 0, "", 1},    {2, 273, 9, 0, "", 1},
                 {2, 275, 4, 0, "", 1},   {2, 276, 4, 0, "", 0},    {3, 280, 0, 2.5, "", 1},
                 {3, 4, 0, 9.0, "", 0},   {4, 280, 0, 0, "", 0},    {0, 89, 0, 0, "Z", 1},
                 {1, 478, 1, 0, "", 1},   {2, 274, 5, 0, "", 1}};
    for (const auto& c : cases) {
        char s[LONG_SSTATE];
        snprintf(s, sizeof s, "%s", c.sval);
        int inter = 0;
        const double r4 = rstate[RS_TOLERANCE];
        // The sixth argument, 1, means that the panel is being filled.
        EXPECT_EQ(maj_state_ginters(c.type, c.ind, c.ival, c.rval, s, 1, &inter), c.appartient)
            << c.type << " " << c.ind;
        if (!c.appartient)
            continue;
        // Items 89, 478 and 274 are owned by the panel, but their values are not compared here.
        // The end of the test covers 89 and 274.
        if (c.type == 0 && c.ind != 89) {
            EXPECT_STREQ(sstate[c.ind], c.sval);
        } else if (c.type == 1 && c.ind != 478) {
            EXPECT_EQ(bstate[c.ind], c.ival);
        } else if (c.type == 2 && c.ind != 274) {
            EXPECT_EQ(istate[c.ind], c.ival);
        } else if (c.type == 3) {
            // Real item 280 is kept under a different index, RS_OPTION_CO, unlike the other kinds,
            // which are compared at their own number.
            EXPECT_EQ(rstate[RS_OPTION_CO], c.rval);
        }
        EXPECT_EQ(rstate[RS_TOLERANCE], r4);
    }
    // While the panel is filled, the typed name and the list are not acted on.
    etat(89, "KEEP");
    // Differs from the 7 sent below, so acting on the list would show.
    istate[IS_CHOIX_INTERFACE] = 2;
    char z[] = "OTHER";
    int inter = 0;
    maj_state_ginters(0, 89, 0, 0, z, 1, &inter);
    maj_state_ginters(2, 274, 7, 0, z, 1, &inter);
    EXPECT_STREQ(sstate[89], "KEEP");
    EXPECT_EQ(istate[IS_CHOIX_INTERFACE], 2);
}

}  // namespace
