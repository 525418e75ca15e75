// Calculator under two sets of names, its configuration, the formatting of values, ISO fits,
// dates and fractions.
#include "ba_clc.h"
#include "ba_str.h"

#include "zvtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The same keys under French words; the decimal point is the comma and the list separator ';'.
const char* const kFrench =
    "D0=\"0\"\nD1=\"1\"\nD2=\"2\"\nD3=\"3\"\nD4=\"4\"\nD5=\"5\"\nD6=\"6\"\nD7=\"7\"\n"
    "D8=\"8\"\nD9=\"9\"\n"
    "decf = \",\"   # virgule decimale\n"
    "EEF = \"E\"\nSEPA = \";\"\nPARO = \"[\"\nPARF = \"]\"\nPLUS = \"plus\"\n"
    "MOINS = \"moins\"\nMULT = \"fois\"\nDIVS = \"sur\"\nPOW = \"puis\"\nAFEC = \"=\"\n"
    "EGAL = \"==\"\nDIFF = \"<>\"\nGE = \">=\"\nLE = \"<=\"\nGT = \">\"\nLT = \"<\"\n"
    "AND = \"&\"\nOR = \"|\"\nXOR = \"OUX\"\nNOT = \"NON\"\nMOD = \"RESTE\"\nMAX = \"MAXI\"\n"
    "MIN = \"MINI\"\nSQR = \"SQR\"\nSIN = \"SINUS\"\nCOS = \"COSINUS\"\nTAN = \"TG\"\n"
    "ASIN = \"ARCSIN\"\nACOS = \"ARCCOS\"\nATAN = \"ARCTG\"\nABS = \"ABS\"\nINT = \"ARRONDI\"\n"
    "EXP = \"EXP\"\nLN = \"LN\"\nLOG = \"LOG\"\nRND = \"HASARD\"\nSGN = \"SIGNE\"\nPI = \"PI\"\n"
    "ADEG = \"DEG\"\nAMIN = \"ARCMIN\"\nASEC = \"SEC\"\nPIED = \"'\"\nPOUC = \"\\\"\"\nFRAC = \"_\"\n"
    "une ligne sans egal\n";

// A key that the next file does not set keeps its old name, so names from an earlier load would
// leak into the next test. "@" marks such keys, and the tests below look for it.
void forget_names()
{
    for (type_fkey& k : ckeys)
        strcpy(k.ps, "@");
}

// Must run before config_calculatrice(), which looks for MSG_CALC.DAT in the directory held by
// sstate[6]. The setting is global and outlasts the test.
void set_message_dir(const std::string& dir)
{
    snprintf(sstate[6], LONG_SSTATE, "%s", dir.c_str());
}

int load_shipped()
{
    forget_names();
    set_message_dir(zvtest::data_file("msg").string());
    return config_calculatrice();
}

// Returns the result of the configuration, 0 when the names are accepted and -1 when they are
// refused. The names stay loaded after dir is gone.
int load_text(const zvtest::TempDir& dir, const std::string& contents)
{
    forget_names();
    dir.write("MSG_CALC.DAT", contents);
    set_message_dir(dir.path().string());
    return config_calculatrice();
}

struct Eval {
    double value;
    int err;
};

Eval eval(const std::string& text)
{
    // compilst rewrites its text in place, folding case and blanks, so it gets a private copy. The
    // resize leaves room for a terminator even for the empty text: "" becomes 2 bytes, "2+"
    // becomes 3.
    std::string buf = text;
    buf.resize(std::max<size_t>(buf.size(), 1) + 1);
    // Starting at -1 exposes an output that was never written; rows that expect the value -1 still
    // catch it through err, which they expect to be 0.
    Eval e{-1, -1};
    compilst(buf.data(), &e.value, &e.err);
    return e;
}

// One expression spelled under both sets of names, with one expected result. Rows with a nonzero
// err expect the value 0.
struct Case {
    const char* shipped;
    const char* french;
    double value;
    int err;
};

// Millimetres in a foot, 12 * 25.4.
const double kFoot = 304.8;

// Run in order: the memory rows rely on the registers the rows before them stored.
const Case kCases[] = {
    {"", "", 0, 0},
    {"2+", "2plus", 2, 0},
    {"1-2*3+4", "1MOINS2FOIS3PLUS4", -1, 0},
    {"2+3*4^2", "2PLUS3FOIS4PUIS2", 50, 0},
    {"2*-3", "2FOISMOINS3", -1, 0},
    {"2*(-3)", "2FOIS[MOINS3]", -6, 0},
    {"(1/3)*3", "[1SUR3]FOIS3", 0.99999999, 0},
    {"1/3*3", "1SUR3FOIS3", 1, 0},
    {"2.5*2", "2,5FOIS2", 5, 0},
    {"1.5E3+1", "1,5E3PLUS1", 1501, 0},
    {"2E-2", "2E-2", 0.02, 0},
    {"1/0", "1SUR0", 0, 1},
    {"8/0+1", "8SUR0PLUS1", 0, 1},
    {"SIN(30)", "SINUS[30]", 0.5, 0},
    {"SIN30", "SINUS30", 30, 0},
    {"2*COS(60)+1", "2FOISCOSINUS[60]PLUS1", 2, 0},
    {"SQR(3)", "SQR[3]", 9, 0},
    {"SQT(16)", "SQT[16]", 4, 0},
    {"SQT(-4)", "SQT[MOINS4]", 0, 2},
    {"ASIN(2)", "ARCSIN[2]", 0, 3},
    {"ATAN(1)", "ARCTG[1]", 45, 0},
    {"TAN(90)", "TG[90]", 0, 4},
    {"TAN(270)", "TG[270]", 0, 4},
    {"TAN(180)", "TG[180]", 0, 0},
    {"INT(2.5)", "ARRONDI[2,5]", 3, 0},
    {"INT(-2.5)", "ARRONDI[MOINS2,5]", -3, 0},
    {"ABS(-2)+SGN(-5)", "ABS[MOINS2]PLUSSIGNE[MOINS5]", 1, 0},
    {"LOG(100)+LN(1)", "LOG[100]PLUSLN[1]", 2, 0},
    {"LN(0)", "LN[0]", 0, 9},
    {"EXP(0)", "EXP[0]", 1, 0},
    {"0^0", "0PUIS0", 0, 0},
    {"7MOD3", "7RESTE3", 1, 0},
    {"3MAX5+1", "3MAXI5PLUS1", 6, 0},  // MAX binds least
    {"2>=1AND1<>1", "2>=1&1<>1", 0, 0},
    {"1==1OR0", "1==1|0", 1, 0},
    {"NOT(0)", "NON[0]", 1, 0},
    {"PI", "PI", 3.141592653589793, 0},
    {"(1+2", "[1PLUS2", 0, 7},
    {"2+ZZ", "2PLUSZZ", 0, 7},
    // non-finite results are errors, never values
    {"7MOD0", "7RESTE0", 0, 1},
    {"0^(-1)", "0PUIS[MOINS1]", 0, 1},
    {"(-8)^0.5", "[MOINS8]PUIS0,5", 0, 5},
    {"10^400", "10PUIS400", 0, 5},
    {"EXP(1000)", "EXP[1000]", 0, 5},
    // memories
    {"M3=2*4", "M3=2FOIS4", 8, 0},
    {"M3+1", "M3PLUS1", 9, 0},
    {"M12", "M12", 0, 7},
    {"M0=1/3", "M0=1SUR3", 1.0 / 3.0, 0},
    {"M0*3", "M0FOIS3", 0.99999999, 0},
    // angles in degrees, minutes and seconds
    {"30D15N", "30DEG15ARCMIN", 30.25, 0},
    {"10D30N36S+1", "10DEG30ARCMIN36SECPLUS1", 11.51, 0},
    {"SIN(30D)", "SINUS[30DEG]", 0.5, 0},  // a function reads no marks
    // feet and inches (scale 1: millimetres)
    {"5'6\"", "5'6\"", 66 * 25.4, 0},
    {"5'6\"3_", "5'6\"3_", 66.375 * 25.4, 0},
    {"1'+2", "1'PLUS2", kFoot + 2, 0},
    {"5'+1'", "5'PLUS1'", 0, 7},
};

class Calc : public ::testing::Test {
protected:
    // The scale is global and one test sets it to 0.1, so it is put back before each test. The
    // feet and inches rows hold only at 1: 5'6" is 66 * 25.4 = 1676.4.
    void SetUp() override { rstate[RS_COEF_UNITE] = 1.0; }
};

void run_table(const char* set_name, bool french)
{
    for (const Case& c : kCases) {
        const char* text = french ? c.french : c.shipped;
        Eval e = eval(text);
        EXPECT_EQ(e.err, c.err) << set_name << " '" << text << "'";
        // The tolerance grows with the expected value yet stays fine enough to tell 0.99999999
        // from 1: near 1 it is about 2e-9, while the gap is 1e-8. Those rows show that a
        // parenthesis loses digits that 1/3*3 keeps.
        EXPECT_NEAR(e.value, c.value, 1e-9 * (1 + std::fabs(c.value)))
            << set_name << " '" << text << "'";
    }
}

TEST_F(Calc, TableUnderShippedNames)
{
    // A failed load ends the test here, since every row would then fail for want of names.
    ASSERT_EQ(load_shipped(), 0);
    run_table("shipped", false);
}

TEST_F(Calc, TableUnderFrenchNames)
{
    zvtest::TempDir dir;
    ASSERT_EQ(load_text(dir, kFrench), 0);
    run_table("french", true);
    // The comma is the decimal point in this set, so lists need another separator; the shipped set
    // answers ','.
    EXPECT_EQ(clc_carac_separation(), ';');
}

TEST_F(Calc, ShippedNamesKeepMetricInputPlain)
{
    ASSERT_EQ(load_shipped(), 0);
    EXPECT_EQ(clc_carac_separation(), ',');
    // The register is set directly, so the check does not depend on the table having run. In this
    // set N marks minutes, which leaves M free for memories.
    mem[3] = 7;
    EXPECT_EQ(eval("M3").value, 7);   // a register, not minutes
    EXPECT_EQ(eval("5 6").err, 7);    // a blank is never feet and inches
    std::string file = zvtest::read_file(zvtest::data_file("msg/MSG_CALC.DAT"));
    ASSERT_FALSE(file.empty());
    // The reader drops a last line that has no line end, so a shipped file without one would lose
    // its last name.
    EXPECT_EQ(file.back(), '\n');
}

TEST_F(Calc, BlankNamedReadsFeetInchesAndEighths)
{
    zvtest::TempDir dir;
    // Naming the blank turns it into a feet and inches mark. "5 6 3" then reads as 5 feet, 6
    // inches and 3 eighths, or 66.375 inches, and a fourth number is a syntax error, code 7.
    ASSERT_EQ(load_text(dir, std::string(kFrench) + "AGMT = \" \"\n"), 0);
    EXPECT_NEAR(eval("5 6").value, 66 * 25.4, 1e-9);
    EXPECT_NEAR(eval("5 6 3").value, 66.375 * 25.4, 1e-9);
    EXPECT_EQ(eval("1 2 3 4").err, 7);
    // Lengths are multiplied by this factor, so an inch becomes 2.54 instead of 25.4.
    rstate[RS_COEF_UNITE] = 0.1;  // working units per millimetre
    EXPECT_NEAR(eval("5 6").value, 66 * 2.54, 1e-9);
}

TEST_F(Calc, BoundsGiveTheOverflowCode)
{
    ASSERT_EQ(load_shipped(), 0);
    std::string deep;
    // Each level leaves +, * and ^ waiting for the parenthesis to close, so 15 levels hold 45
    // pending operators.
    for (int i = 0; i < 15; ++i)
        deep += "(1+2*3^";
    deep += "1";
    for (int i = 0; i < 15; ++i)
        deep += ")";
    std::string pending;
    for (int i = 0; i < 40; ++i)
        pending += "SIN";
    pending += "(1)";
    // These are never closed, yet code 8 is expected rather than the 7 of "(1+2": the overflow is
    // met before the end of the text.
    std::string parens(16, '(');
    std::string sum = "1";
    // Long but shallow: each addition can be settled before the next one, so 400 of them give 401
    // and no overflow.
    for (int i = 0; i < 400; ++i)
        sum += "+1";
    const struct {
        std::string text;
        double value;
        int err;
    } cases[] = {
        {deep, 0, 8},
        {pending, 0, 8},
        {parens + "1", 0, 8},
        {std::string(1000, '1'), 0, 8},
        {"1." + std::string(400, '5'), 0, 8},
        {sum, 401, 0},
    };
    for (const auto& c : cases) {
        Eval e = eval(c.text);
        EXPECT_EQ(e.err, c.err) << c.text.substr(0, 40);
        EXPECT_EQ(e.value, c.value) << c.text.substr(0, 40);
    }
    // An overflow must leave nothing behind that spoils the next evaluation.
    EXPECT_EQ(eval("2+3").value, 5);  // the calculator is usable again
}

TEST_F(Calc, CompactionAndReservedWords)
{
    ASSERT_EQ(load_shipped(), 0);
    // A writable array, because the text is compacted in place: each run of blanks shrinks to one
    // and letters become capitals.
    char t[] = "  sin  (30)";
    double v = 0;
    int err = 0;
    compilst(t, &v, &err);
    EXPECT_STREQ(t, " SIN (30)");
    EXPECT_EQ(err, 7);  // blanks have no name in the shipped set
    EXPECT_EQ(est_un_mot_reserve_calc("SIN"), 1);
    EXPECT_EQ(est_un_mot_reserve_calc("SQT"), 1);
    EXPECT_EQ(est_un_mot_reserve_calc("RCL"), 0);
    // 1 means the text cannot serve as a variable name, here because of the operator in it.
    EXPECT_EQ(verif_variable("X+1"), 1);
    EXPECT_EQ(verif_variable("abc"), 0);
}

TEST_F(Calc, ListOfValues)
{
    ASSERT_EQ(load_shipped(), 0);
    double v[4] = {-1, -1, -1, -1};
    // n goes in as the room in v and comes back as the number of values stored.
    int n = 4;
    decompose_chaine_tableau_double("1+1;2*3;4", ";", &n, v);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], 6);
    EXPECT_EQ(v[2], 4);
    n = 4;
    // Reading stops at the first error, but the failed item is counted and stored as 0, so n is 2
    // and the 5 is never reached. v[1] held 6 before, which proves the 0 was written.
    decompose_chaine_tableau_double("1;1/0;5", ";", &n, v);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(v[1], 0);
    // With room for two, the third value is dropped without being counted.
    n = 2;
    decompose_chaine_tableau_double("1;2;3", ";", &n, v);
    EXPECT_EQ(n, 2);
}

TEST(CalcConfig, ReadingAndConflicts)
{
    zvtest::TempDir dir;
    // A name that begins another is refused in some pairs only: "S" for SQR clashes with "SIN",
    // while "S" for ASEC does not. An empty name is refused. Keys still at "@" do not clash with
    // each other.
    const struct {
        const char* file;
        int result;
    } cases[] = {
        {"PLUS = \"+\"  # comment\nsin = \"sin\"\n", 0},
        {"AFEC = \"=\"\nEGAL = \"==\"\nEEF = \"E\"\nEXP = \"EXP\"\n", 0},
        {"SQR = \"S\"\nSIN = \"SIN\"\n", -1},
        {"SIN = \"SIN\"\nASEC = \"S\"\n", 0},
        {"PLUS = \"\"\nMOINS = \"-\"\n", -1},
        {"EEF = \"E\"\nEXP = \"EXPO\"\n", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(load_text(dir, c.file), c.result) << c.file;
    load_text(dir, "POUC = \"\\\"\"\nSIN = \"sin\"\nPLUS \"+\"\nMOINS = \"-\nDIVS = \"/\"");
    // The numbers are positions in ckeys, so reordering that table breaks these checks. An escaped
    // quote is read as a plain one, and names are stored in capitals.
    EXPECT_STREQ(ckeys[61].ps, "\"");
    EXPECT_STREQ(ckeys[7].ps, "SIN");
    EXPECT_STREQ(ckeys[30].ps, "@");   // no '='
    EXPECT_STREQ(ckeys[31].ps, "@");   // no closing quote
    EXPECT_STREQ(ckeys[26].ps, "@");   // last line without a line end
    forget_names();
    set_message_dir(dir.path().string() + "/none");
    EXPECT_EQ(config_calculatrice(), -1);
}

TEST(CalcFormat, LengthsAnglesAndNumbers)
{
    rstate[RS_COEF_UNITE] = 1.0;
    ASSERT_EQ(load_shipped(), 0);
    // Kind 0 is a plain number, 1 a length, 2 an angle and 3 an area; units 2 asks for feet and
    // inches. An unknown kind gives -1 and unknown units -2. For 1685.925, dividing by 25.4 gives
    // 66.375 inches, hence 5' 6 3_8". For 10.51 degrees, 0.51 * 60 = 30.6 minutes, and 0.6 * 60 =
    // 36 seconds.
    const struct {
        double x;
        int kind, units;
        const char* text;
        int result;
    } cases[] = {
        {1676.4, 1, 2, "5' 6\"", 0},
        {25.4 * 0.375, 1, 2, "3_8\"", 0},
        {0, 1, 2, "0\"", 0},
        {-12.7, 1, 2, "-1_2\"", 0},
        {1685.925, 1, 2, "5' 6 3_8\"", 0},
        {304.8 + 25.4 / 4, 1, 2, "1' 0 1_4\"", 0},
        {304.8 * 2, 1, 2, "2'", 0},
        {25.4 * 25.4 * 144, 3, 2, "1'", 0},
        {30.5, 2, 1, "30D30N", 0},
        {0, 2, 2, "0", 0},
        {-0.25, 2, 1, "-15N", 0},
        {10.51, 2, 1, "10D30N36S", 0},
        {2.5, 0, 1, "2.500", 0},
        {2.5, 1, 1, "2.500", 0},
        {2.5, 5, 1, "", -1},
        {2.5, 1, 3, "", -2},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so the refused rows, which expect "", are not compared with
        // leftover text.
        char t[256] = "";
        EXPECT_EQ(clc_convert_to_string(c.x, t, c.kind, c.units, 8, 3), c.result) << c.x;
        EXPECT_STREQ(t, c.text) << c.x << " kind " << c.kind;
    }
    zvtest::TempDir dir;
    ASSERT_EQ(load_text(dir, kFrench), 0);
    char t[256];
    clc_convert_to_string(2.5, t, 0, 1, 8, 3);
    EXPECT_STREQ(t, "2,500");
    clc_convert_to_string(30.5, t, 2, 1, 8, 3);
    EXPECT_STREQ(t, "30DEG30ARCMIN");
    // Names are looked up at each conversion, so the decimal point turns into "@" at once. The
    // last argument sets the decimals, here one.
    forget_names();
    clc_convert_to_string(2.5, t, 0, 1, 8, 1);
    EXPECT_STREQ(t, "2@5");
}

}  // namespace
