// ISO fit designations against the limit deviations of the published tables.
#include "ba_clc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kMicron = 1e-3;

struct Fit {
    const char* designation;
    double es;  // upper deviation, micrometres
    double ei;  // lower deviation, micrometres
};

// One or more designations of every size row, shafts and holes, letters and grades.
const Fit kFits[] = {
    // Holes H and the letters above them.
    {"25H7", 21, 0},     {"3H7", 10, 0},       {"6H7", 12, 0},       {"1H6", 6, 0},
    {"450H8", 97, 0},    {"500H7", 63, 0},     {"25H11", 130, 0},    {"2A11", 330, 270},
    {"400B12", 1250, 680}, {"250C11", 570, 280}, {"10CD8", 78, 56},  {"180D10", 305, 145},
    {"100E9", 159, 72},  {"40F8", 64, 25},     {"60G7", 40, 10},     {"5EF8", 32, 14},
    // Holes J, JS, K, M, N.
    {"25J6", 8, -5},     {"40J8", 24, -15},    {"30JS7", 10, -10},   {"50JS8", 19, -19},
    {"25 Js6", 6.5, -6.5}, {"25K7", 6, -15},   {"8K6", 2, -7},       {"300K7", 16, -36},
    {"25K9", 0, -52},    {"25M6", -4, -17},    {"250M6", -8, -37},   {"300M6", -9, -41},
    {"300M7", 0, -52},   {"8M8", 1, -21},      {"30N7", -7, -28},    {"8N8", -3, -25},
    {"300N7", -14, -66}, {"8N9", 0, -36},      {"2N9", -4, -29},
    // Holes P to ZC: with Δ up to grade 7, without from grade 8.
    {"25P6", -18, -31},  {"40P7", -17, -42},   {"40P8", -26, -65},   {"70R7", -32, -62},
    {"60S7", -42, -72},  {"25T7", -33, -54},   {"60U7", -76, -106},  {"25ZC9", -218, -270},
    // Shafts a to h.
    {"25g6", -7, -20},   {"30 g6", -7, -20},   {"10g6", -5, -14},    {"50f7", -25, -50},
    {"14f7", -16, -34},  {"25h6", 0, -13},     {"500h11", 0, -400},  {"40e8", -50, -89},
    {"60d9", -100, -174}, {"120c11", -180, -400}, {"150b11", -280, -530}, {"200a11", -660, -950},
    {"8cd7", -56, -71},  {"5ef8", -14, -32},   {"2fg5", -4, -8},
    // Shafts j, js, k.
    {"12j6", 8, -3},     {"12j7", 12, -6},     {"2j8", 8, -6},       {"10js5", 3, -3},
    {"80js6", 9.5, -9.5}, {"30js7", 10, -10},  {"10k6", 10, 1},      {"50k7", 27, 2},
    {"50k8", 39, 0},     {"50k3", 4, 0},       {"450k6", 45, 5},
    // Shafts m to zc, gaps' first defined rows included.
    {"35m6", 25, 9},     {"35n6", 33, 17},     {"100p6", 59, 37},    {"90r6", 73, 51},
    {"110r6", 76, 54},   {"18s6", 39, 28},     {"170s7", 148, 108},  {"25t6", 54, 41},
    {"400u7", 492, 435}, {"16v6", 50, 39},     {"65x6", 141, 122},   {"20y6", 76, 63},
    {"30z8", 121, 88},   {"5za7", 54, 42},     {"45zb9", 304, 242},  {"1zc10", 100, 60},
};

TEST(IsoFits, StandardDeviations)
{
    for (const auto& f : kFits) {
        double nominal = -1, inf = -1, sup = -1, moyen = -1;
        ASSERT_EQ(tolerance_iso(f.designation, &nominal, &inf, &sup, &moyen), 0) << f.designation;
        EXPECT_NEAR(sup, f.es * kMicron, 1e-12) << f.designation;
        EXPECT_NEAR(inf, f.ei * kMicron, 1e-12) << f.designation;
        EXPECT_NEAR(moyen, nominal + (f.es + f.ei) / 2 * kMicron, 1e-9) << f.designation;
    }
}

TEST(IsoFits, NominalAndMean)
{
    double nominal, inf, sup, moyen;
    ASSERT_EQ(tolerance_iso("25H7", &nominal, &inf, &sup, &moyen), 0);
    EXPECT_DOUBLE_EQ(nominal, 25);
    EXPECT_DOUBLE_EQ(moyen, 25.0105);
    // A grade missing reads as 0, a diameter missing as 0, blanks anywhere are skipped.
    const Fit lus[] = {{"25H", 1, 0}, {"H7", 10, 0}, {" 2 5 H 7 ", 21, 0}, {"+25H7", 21, 0},
                       {"25.5H7", 21, 0}, {"0h6", 0, -6}};
    for (const auto& f : lus) {
        ASSERT_EQ(tolerance_iso(f.designation, &nominal, &inf, &sup, &moyen), 0) << f.designation;
        EXPECT_NEAR(sup, f.es * kMicron, 1e-12) << f.designation;
        EXPECT_NEAR(inf, f.ei * kMicron, 1e-12) << f.designation;
    }
}

TEST(IsoFits, Refused)
{
    const char* refuses[] = {
        // Sizes where a letter has no value.
        "12cd7", "25cd7", "20t6", "24t6", "12v6", "14v6", "16y6", "18y6", "20T7", "12V7", "16Y7",
        "11EF8", "11fg6",
        // Grades outside the letter's range or the tables.
        "5j8", "25j4", "25j9", "25J5", "25J9", "25P2", "25M2", "25N2", "25K2", "25H17", "25h-1",
        // Sizes outside 0 .. 500 mm.
        "600H7", "500.01H7", "-25H7",
        // Malformed designations.
        "25HH7", "25HHH7", "25", "", "25H7x", "25H7.", "25..5H7", "2.5.H7", "+-25H7", "25H7-",
        "25h+6", "25q7", "25Q7", "25jS6", "123456789012H7", "25H123456789012",
    };
    for (const char* d : refuses) {
        double nominal = -1, inf = -1, sup = -1, moyen = -1;
        EXPECT_EQ(tolerance_iso(d, &nominal, &inf, &sup, &moyen), 1) << d;
        EXPECT_EQ(nominal, 0) << d;
        EXPECT_EQ(inf, 0) << d;
        EXPECT_EQ(sup, 0) << d;
        EXPECT_EQ(moyen, 0) << d;
    }
}

TEST(IsoFits, Steps)
{
    double diametre = 0;
    char lettres[12];
    int qualite = -1;
    ASSERT_EQ(recup_diam_lettre_qualite("40 g6", &diametre, lettres, &qualite), 0);
    EXPECT_DOUBLE_EQ(diametre, 40);
    EXPECT_STREQ(lettres, "g");
    EXPECT_EQ(qualite, 6);
    ASSERT_EQ(recup_diam_lettre_qualite("12.5zc11", &diametre, lettres, &qualite), 0);
    EXPECT_DOUBLE_EQ(diametre, 12.5);
    EXPECT_STREQ(lettres, "zc");
    EXPECT_EQ(qualite, 11);

    // Standard tolerances: every size row of IT7, and both ends of the grades.
    const double it7[] = {10, 12, 15, 18, 21, 25, 30, 35, 40, 46, 52, 57, 63};
    const double bornes[] = {3, 6, 10, 18, 30, 50, 80, 120, 180, 250, 315, 400, 500};
    double it = -1;
    for (int i = 0; i < 13; ++i) {
        ASSERT_EQ(cherche_it(bornes[i], 7, &it), 0);
        EXPECT_EQ(it, it7[i]) << bornes[i];
        ASSERT_EQ(cherche_it(bornes[i] + 0.001, 7, &it), i < 12 ? 0 : 1);
        if (i < 12) {
            EXPECT_EQ(it, it7[i + 1]) << bornes[i];
        }
    }
    EXPECT_EQ(cherche_it(0, 0, &it), 0);
    EXPECT_EQ(it, 0.5);
    EXPECT_EQ(cherche_it(2, 16, &it), 0);
    EXPECT_EQ(it, 600);
    EXPECT_EQ(cherche_it(450, 16, &it), 0);
    EXPECT_EQ(it, 4000);
    EXPECT_EQ(cherche_it(25, 17, &it), 1);
    EXPECT_EQ(it, 0);
    EXPECT_EQ(cherche_it(-0.1, 7, &it), 1);

    int colonne = -1;
    EXPECT_EQ(cherche_lettre(" ,a,b,c,cd,d,e,ef,f,fg,g,h", "cd", &colonne), 0);
    EXPECT_EQ(colonne, 4);
    EXPECT_EQ(cherche_lettre(" ,m,n,p,r,s,t,u,v,x,y,z,za,zb,zc", "zc", &colonne), 0);
    EXPECT_EQ(colonne, 14);
    EXPECT_EQ(cherche_lettre(" ,m,n", " ", &colonne), 0);
    EXPECT_EQ(colonne, 0);
    EXPECT_EQ(cherche_lettre(" ,m,n", "z", &colonne), 1);

    double inf = 0, sup = 0;
    ASSERT_EQ(recup_ecart_it(25, "H", 7, &inf, &sup, &it), 0);
    EXPECT_EQ(sup, 21);
    EXPECT_EQ(inf, 0);
    EXPECT_EQ(it, 21);
}

}  // namespace
