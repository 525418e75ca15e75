// The ASCII dump against files written by hand, interface files read back into the piece, the
// image store's copy to a floppy image, and the exports.
#include "ba_asc.h"

#include "ba_apr.h"
#include "ap_svc.h"
#include "ba_cal.h"
#include "ba_alloc_test.h"
#include "ba_choix_test.h"
#include "ba_dmo.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "ba_vue.h"
#include "zvtest.h"
#include "bd_asc.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_gen.h"
#include "dw_tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string rather than an error, so a dump that was
// never written shows up as a failed comparison with the expected text. Binary mode keeps the line
// ends exactly as they are in the file.
std::string lit(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The database, the state arrays and the tolerances are globals, so a test starts from known
// values only because ouvre_piece sets them again. A test that needs a second, empty piece calls
// nouvelle_piece; the files already written in dir_ stay, which lets a dump be read back into
// another piece.
class AsciiDump : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        unsetenv("ZV_ECHEC");
        desalloue_init();
        ouvre_piece();
    }
    // A fresh database and state in the same work directory.
    void ouvre_piece()
    {
        // An ASSERT in this helper returns from the helper alone. SetUp or nouvelle_piece carries
        // on after it, so a database that did not open is reported here first and may cause
        // further failures below.
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        strcpy(sstate[1], dir_.c_str());
        strcpy(sstate[7], dir_.c_str());
        istate[IS_SANS_ECRITURE_PIECE] = 0;
        istate[IS_GENRE_TRAVAIL] = 0;
        bstate[BS_SUPERPOSITION] = 0;
        affecte_tolc(rstate[RS_TOLERANCE], 1e-8, 4 * atan(1.0), 999999999.9);
        // The piece holds exactly its first 12 elements.
        while (dernier_elt() < 11)
            e_type(1, aj_bdd_elt());
        // These values are the ones spelled out in entete: -10, 250, -5.5 and 120 become XMIN,
        // XMAX, YMIN and YMAX, and the next line gives TOLER, UNIT and DIM. Changing one here
        // means changing the header text as well.
        zstate[0] = -10, zstate[1] = 250, zstate[2] = -5.5, zstate[3] = 120;
        rstate[RS_TOLERANCE] = 0.0001, rstate[RS_COEF_UNITE] = 1, rstate[RS_COEF_DIMENSION] = 1;
    }
    void nouvelle_piece()
    {
        // The view types and plane occupations go before the allocator that holds them.
        desalloue_typevue();
        // The order is the reverse of ouvre_piece, which opens the database before calling
        // alloue_init.
        desalloue_init();
        ferme_desalloue_bdd();
        ouvre_piece();
    }
    // The scripted choice is global and is put back to its default so that it does not reach the
    // next test. The allocator and the initial data are allocated again after the database closes,
    // because SetUp begins with desalloue_init. The work directory goes last.
    void TearDown() override
    {
        batest::script_choix() = batest::ScriptChoix{};
        desalloue_init();
        ferme_desalloue_bdd();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    // Makes one element and returns its number. The reals are padded with zeros to nine, so {1, 2,
    // 3} fills the first point and leaves the other two at the origin; a longer list would be cut
    // to nine.
    static int element(int type, int couleur, int trait, int couche, std::vector<double> fca, const char* nom)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_color(couleur, n);
        e_trait(trait, n);
        e_couche(couche, n);
        fca.resize(9, 0.0);
        e_tabfca(1, 9, fca.data(), n);
        e_snom(nom, n);
        return n;
    }
};

// The elements that every test piece holds, and the set of a piece: type, colour, layer, name
// and the nine reals of each valid element past the first twelve.
struct Elt {
    // The comparison of the reals is exact. That holds through a dump and a read because the file
    // carries sixteen significant digits and the tests use small whole numbers. The line style is
    // not kept here, so a change of style alone goes unnoticed.
    int type, couleur, couche;
    std::string nom;
    std::vector<double> fca;
    bool operator==(const Elt& o) const
    {
        return type == o.type && couleur == o.couleur && couche == o.couche && nom == o.nom && fca == o.fca;
    }
};

// Starts at 12 because ouvre_piece fills numbers 0 to 11. Deleted elements are passed over but do
// not end the walk. The name and reals are copied out, so a list taken before an operation can
// still be compared after the piece has changed.
std::vector<Elt> piece()
{
    std::vector<Elt> v;
    for (int n = 12; !fin_elt(n); ++n) {
        if (!valid_elt(n)) continue;
        Elt e{l_type(n), l_color(n), l_couche(n), "", std::vector<double>(9)};
        char nom[256] = "";
        l_snom(nom, n);
        e.nom = nom;
        int32_t nb = 0;
        double* f = nullptr;
        l_adrfca(1, &nb, &f, n);
        for (int i = 0; i < 9 && i < nb; ++i) e.fca[i] = f[i];
        v.push_back(e);
    }
    return v;
}

// A real has a column for its sign, blank when positive, as XMIN and XMAX show. The date is fixed
// text, so a dump carrying the current day would fail the whole-file comparisons. The reading
// tests search this text for exact numbers and replace them, so its number format and theirs must
// change together.
const char* const entete =
    "REM Prohibited access for unauthorised people\n"
    "REM FILE Name : DUMP.ASG\n"
    "REM \n"
    "REM Top of File\n"
    "REM \n"
    "USAGE INTERNE - exchange file of drawing elements.\n"
    "VERSION #4\n"
    "REVISION #2\n"
    "DATE :2  1997\n"
    "LOGICAL NAME :THE PIECE\n"
    "REM \n"
    "XMIN :-1.000000000000000e+01\n"
    "XMAX : 2.500000000000000e+02\n"
    "YMIN :-5.500000000000000e+00\n"
    "YMAX : 1.200000000000000e+02\n"
    "TOLER: 1.000000000000000e-04\n"
    "UNIT : 1.000000000000000e+00\n"
    "DIM  : 1.000000000000000e+00\n"
    "REM \n";
const char* const fin = "REM \nREM Bottom of File\n";

// The twelve elements made by ouvre_piece are in the database here, and none of them may appear in
// the file.
TEST_F(AsciiDump, AnEmptyPieceGivesTheHeaderAndTheEnd)
{
    ASSERT_EQ(ecrit_bdd_asc(dir_.c_str(), "DUMP.ASG", "THE PIECE"), 1);
    EXPECT_EQ(lit(dir_ / "DUMP.ASG"), std::string(entete) + fin);
}

// What is written and in which order, against a file written by hand: a group of type 10 hides
// itself and its four elements, texts and deleted elements are left out, a curve is followed
// by its points, a polyhedron by its three arrays.
TEST_F(AsciiDump, TheDumpMatchesAFileWrittenByHand)
{
    element(1, 3, 2, 5, {1, 2, 3}, "P1");
    element(10, 1, 0, 0, {}, "GROUP");
    // These are ordinary points that would be written if they did not follow the group. Skipping
    // fewer than four of them would put a STR:HIDDEN record in the file.
    for (int i = 0; i < 4; ++i) element(1, 1, 0, 0, {9, 9, 9}, "HIDDEN");
    element(26, 1, 0, 0, {}, "TEXT");
    element(28, 1, 0, 0, {}, "TEXT2");
    sup_bdd_elt(element(2, 1, 0, 0, {}, "DELETED"));
    element(2, 9, 0, 1, {0, 0, 0, 10, 0, 0}, "S");
    const int c = element(100, 2, 1, 2, {}, "C");
    ASSERT_EQ(cre_cou(c), 1);
    COURBE k;
    init_courbe(&k);
    // Two points of three reals make the six values copied below, and they come back as PATCH
    // POINTS U #2 with two PO.# lines. The expected PATCH DRAW lines say 4 although nb is 10, so
    // they must not be taken for a copy of nb.
    k.cas = 1, k.nbp = 2, k.nb = 10;
    ASSERT_EQ(alloue_adpts_cou(2, 0, &k.adrpts), 1);
    const double pts[6] = {0, 0, 0, 1, 2, 3};
    std::memcpy(k.adrpts, pts, sizeof pts);
    ASSERT_EQ(e_struct_courbe(&k, c), 1);
    const int p = element(80, 4, 0, 3, {}, "POLY");
    ASSERT_EQ(cre_pol(p), 1);
    // The counts later given to e_adrpol are points, edges and faces, not array lengths: nine
    // reals are 3 points, six integers are 3 edges as pairs of point numbers, and three integers
    // are 1 face. Point numbers start at 0, so the edges 0-1, 1-2, 2-0 close the triangle.
    auto* v = static_cast<double*>(mallocC(9 * sizeof(double)));
    const double vv[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::memcpy(v, vv, sizeof vv);
    auto* a = static_cast<int32_t*>(mallocC(6 * sizeof(int32_t)));
    const int32_t aa[6] = {0, 1, 1, 2, 2, 0};
    std::memcpy(a, aa, sizeof aa);
    auto* f = static_cast<int32_t*>(mallocC(3 * sizeof(int32_t)));
    const int32_t ff[3] = {0, 1, 2};
    std::memcpy(f, ff, sizeof ff);
    e_adrpol(0, 3, v, p);
    e_adrpol(1, 3, a, p);
    e_adrpol(2, 1, f, p);
    ASSERT_EQ(ecrit_bdd_asc(dir_.c_str(), "DUMP.ASG", "THE PIECE"), 1);
    // The leading blank is the sign column and the two trailing blanks belong to the number. That
    // is why a line such as PT #1 followed by a positive value has two blanks after the 1, and why
    // the lines end in blanks.
    const std::string zero = " 0.000000000000000e+00  ";
    const std::string attendu = std::string(entete) +
        // colour 3 with line style 2: code 19
        "POINT\n"
        "CYAN  :low intensity\n"
        "LAYER #5\n"
        "PT #1  1.000000000000000e+00   2.000000000000000e+00   3.000000000000000e+00  \n"
        "PT #2 " + zero + zero + zero + "\n"
        "PT #3 " + zero + zero + zero + "\n"
        "STR:P1\n"
        "SEGMENT\n"
        "BLUE  :low intensity\n"
        "LAYER #1\n"
        "PT #1 " + zero + zero + zero + "\n"
        "PT #2  1.000000000000000e+01  " + zero + zero + "\n"
        "PT #3 " + zero + zero + zero + "\n"
        "STR:S\n"
        "BEZIER CURVE\n"
        "GREEN :low intensity\n"
        "LAYER #2\n"
        "PT #1 " + zero + zero + zero + "\n"
        "PT #2 " + zero + zero + zero + "\n"
        "PT #3 " + zero + zero + zero + "\n"
        "STR:C\n"
        "PATCH POINTS U #2\n"
        "PATCH POINTS V #1\n"
        "PATCH DRAW  U #4\n"
        "PATCH DRAW  V #4\n"
        "REFERENCE POINTS :2\n"
        "PO.# " + zero + zero + zero + "\n"
        "PO.#  1.000000000000000e+00   2.000000000000000e+00   3.000000000000000e+00  \n"
        "LIMITATED CURVES #0\n"
        "POLYEDRE\n"
        "RED   :low intensity\n"
        "LAYER #3\n"
        "PT #1 " + zero + zero + zero + "\n"
        "PT #2 " + zero + zero + zero + "\n"
        "PT #3 " + zero + zero + zero + "\n"
        "STR:POLY\n"
        "POINTS #3\n"
        "PT.# " + zero + zero + zero + "\n"
        "PT.#  1.000000000000000e+00  " + zero + zero + "\n"
        "PT.# " + zero + " 1.000000000000000e+00  " + zero + "\n"
        "EDGES  #3\n"
        "ED.# 0  1  1  2  2  0  \n"
        "FACES  #1\n"
        "FA.# 0  1  2  \n" + fin;
    EXPECT_EQ(lit(dir_ / "DUMP.ASG"), attendu);
}

// A surface has no single record in the dump: the element's heading is repeated before every
// patch, so three by two patches give six STR:SURF lines. Type 114 gets the same patches and must
// give none.
TEST_F(AsciiDump, EverySurfacePatchFollowsItsOwnElementLine)
{
    const struct {
        int type;
        int patches;  // written
    } cases[] = {{110, 6}, {112, 6}, {114, 0}, {121, 6}};
    for (const auto& c : cases) {
        nouvelle_piece();
        const int n = element(c.type, 1, 0, 0, {}, "SURF");
        ASSERT_EQ(cre_sur(n), 1);
        SURF s;
        init_surface(&s);
        s.nbcu = 3, s.nbcv = 2, s.cas = 1, s.nb = 4, s.nbu = 4, s.nbv = 4;
        ASSERT_EQ(e_struct_surface(&s, n), 1);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j) {
                CARREAU car;
                init_carreau(&car);
                car.cas = 1, car.nbpu = 2, car.nbpv = 2;
                ASSERT_EQ(alloue_adpts_car(2, 2, 0, &car.adrpts), 1);
                // The first real identifies the patch: row 1, column 2 starts at 120. The twelve
                // values are 2 by 2 points of three reals. Later values overlap between patches
                // (the first patch runs from 0 to 11, the second from 10 to 21), so the check
                // below looks at the first one alone.
                for (int q = 0; q < 12; ++q) car.adrpts[q] = 100 * i + 10 * j + q;
                ASSERT_EQ(e_carreau_surface(&car, i, j, n), 1);
            }
        ASSERT_EQ(ecrit_bdd_asc(dir_.c_str(), "DUMP.ASG", "THE PIECE"), 1);
        std::ifstream in(dir_ / "DUMP.ASG");
        std::vector<std::string> l;
        for (std::string t; std::getline(in, t);) l.push_back(t);
        int lignes = 0;
        std::vector<double> premiers;
        for (size_t i = 0; i < l.size(); ++i) {
            if (l[i] != "STR:SURF") continue;
            ++lignes;
            ASSERT_LT(i + 1, l.size());
            EXPECT_EQ(l[i + 1].rfind("PATCH POINTS U #2", 0), 0u) << l[i + 1];
            // Takes the first reference point after the heading. A patch written without points
            // would pick up the first point of the next patch, and the repeated number would then
            // break the comparison with the expected order.
            for (size_t k = i + 1; k < l.size(); ++k)
                if (l[k].rfind("PO.#", 0) == 0) {
                    premiers.push_back(std::stod(l[k].substr(4)));
                    break;
                }
        }
        EXPECT_EQ(lignes, c.patches) << c.type;
        if (c.patches == 6) {
            // Row by row, each patch once.
            EXPECT_EQ(premiers, (std::vector<double>{0, 10, 20, 100, 110, 120})) << c.type;
        }
    }
}

TEST_F(AsciiDump, SwitchedOffOrFailingWritesNothing)
{
    element(1, 3, 0, 5, {1, 2, 3}, "P1");
    const auto avant = piece();
    istate[IS_SANS_ECRITURE_PIECE] = 1;
    // Writing switched off counts as success: the result is 1 although no file appears. A real
    // failure gives 0, as the next call shows, and the directory that does not exist is not
    // created.
    EXPECT_EQ(ecrit_bdd_asc(dir_.c_str(), "DUMP.ASG", "X"), 1);
    EXPECT_FALSE(fs::exists(dir_ / "DUMP.ASG"));
    istate[IS_SANS_ECRITURE_PIECE] = 0;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(ecrit_bdd_asc((dir_ / "absent").c_str(), "DUMP.ASG", "X"), 0);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(dir_ / "absent"));
    EXPECT_EQ(piece(), avant);
    // A short write leaves the file that was there whole.
    std::ofstream(dir_ / "DUMP.ASG") << "former\n";
    asc_panne_ecriture(100);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(ecrit_bdd_asc(dir_.c_str(), "DUMP.ASG", "X"), 0);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    asc_panne_ecriture(-1);
    // The old content must survive, so the dump cannot truncate the target before the new text is
    // known to be complete.
    EXPECT_EQ(lit(dir_ / "DUMP.ASG"), "former\n");
    EXPECT_EQ(piece(), avant);
}

TEST_F(AsciiDump, TheCommandWritesUnderTheChosenName)
{
    element(1, 3, 0, 5, {1, 2, 3}, "P1");
    // The second value of the script is the answer to the choice: 0 gives up and 1 accepts. The
    // command returns 0 both times, so its result does not tell whether a file was written. On
    // acceptance the chosen file name also becomes the logical name.
    batest::script_choix() = batest::ScriptChoix{true, 0, dir_.string(), "NOT.ASG"};
    EXPECT_EQ(ecriture_fichier_ascii(1040, 0), 0);
    EXPECT_FALSE(fs::exists(dir_ / "NOT.ASG"));
    batest::script_choix() = batest::ScriptChoix{true, 1, dir_.string(), "CHOSEN.ASG"};
    EXPECT_EQ(ecriture_fichier_ascii(1040, 0), 0);
    const std::string t = lit(dir_ / "CHOSEN.ASG");
    EXPECT_NE(t.find("LOGICAL NAME :CHOSEN.ASG\n"), std::string::npos) << t;
    EXPECT_NE(t.find("STR:P1\n"), std::string::npos);
}

// A dump read back into an empty piece gives the same elements; the scale reaches the state.
TEST_F(AsciiDump, ReadBackGivesTheSameElements)
{
    // The colours must be ones that survive the trip through their names. The dump writes colour 2
    // as GREEN, low intensity, and the reader turns that into 10, so a point of colour 2 would not
    // compare equal; 9, 11 and 12 do.
    element(1, 11, 0, 5, {1, 2, 3}, "P1");
    element(2, 9, 0, 1, {0, 0, 0, 10, 0, 0}, "S");
    element(5, 12, 0, 7, {1, 1, 0, 2, 3, 0, 0, 0, 0}, "L");
    const auto ecrit = piece();
    ASSERT_EQ(ecrit_bdd_asc(dir_.c_str(), "DUMP.ASG", "THE PIECE"), 1);
    nouvelle_piece();
    // The state is set to values other than the file's, so the checks after the read can pass only
    // if the header was really taken over.
    zstate[0] = zstate[1] = zstate[2] = zstate[3] = 0;
    rstate[RS_TOLERANCE] = 0.01, rstate[RS_COEF_UNITE] = 2, rstate[RS_COEF_DIMENSION] = 3;
    char nom[ASC_TAILLE_NOM] = "";
    ASSERT_EQ(lire_bdd_asc(dir_.c_str(), "DUMP.ASG", nom), 1);
    EXPECT_STREQ(nom, "THE PIECE");
    EXPECT_STREQ(sstate[10], "THE PIECE");
    EXPECT_EQ(piece(), ecrit);
    // The header holds one window of four numbers, and the reader copies it into six groups of
    // four, zstate[0] to zstate[23].
    for (int g = 0; g < 6; ++g) {
        EXPECT_EQ(zstate[4 * g + 0], -10);
        EXPECT_EQ(zstate[4 * g + 1], 250);
        EXPECT_EQ(zstate[4 * g + 2], -5.5);
        EXPECT_EQ(zstate[4 * g + 3], 120);
    }
    EXPECT_EQ(rstate[RS_TOLERANCE], 0.0001);
    // The tolerance lives in three places, the state, tolC and the entry of the current piece, and
    // a read has to bring all of them to the file's value.
    EXPECT_EQ(tolC, 0.0001);
    EXPECT_EQ(tolc_bdd_uni_gen[indpiece_bdd], 0.0001);
    EXPECT_EQ(rstate[RS_COEF_UNITE], 1);
    EXPECT_EQ(rstate[RS_COEF_DIMENSION], 1);
}

// An interface file written by hand: dimensions are ignored, colours come as the file names
// them, a file that goes wrong keeps what came before and drops the element being made.
TEST_F(AsciiDump, InterfaceFilesWrittenByHand)
{
    const std::string zero = " 0.000000000000000e+00  ";
    // The colour name is passed already padded to six characters, since the colon follows it at a
    // fixed column. Every block has the same first point 1, 2, 3, which is why one vector p serves
    // for all expected elements.
    const auto bloc = [&](const char* mot, const char* couleur, int couche, const char* nom) {
        return std::string(mot) + "\n" + couleur + ":low intensity\nLAYER #" + std::to_string(couche) +
               "\nPT #1  1.000000000000000e+00   2.000000000000000e+00   3.000000000000000e+00  \n"
               "PT #2 " + zero + zero + zero + "\nPT #3 " + zero + zero + zero + "\nSTR:" + nom + "\n";
    };
    std::string tete = entete;
    // The new number has the same 21 characters as the old one. If entete no longer held that
    // text, find would return npos and replace would throw, so the test cannot go on with an
    // unchanged header.
    tete.replace(tete.find("1.000000000000000e-04"), 21, "2.000000000000000e-03");
    const std::string bon = tete + bloc("POINT", "BLUE  ", 4, "A") + bloc("LINEAR DIM", "RED   ", 1, "DIM") +
                            bloc("SEGMENT", "WHITE ", 2, "B") + fin;
    std::ofstream(dir_ / "GOOD.ASC") << bon;
    char nom[ASC_TAILLE_NOM];
    ASSERT_EQ(lire_bdd_asc(dir_.c_str(), "GOOD.ASC", nom), 1);
    const std::vector<double> p{1, 2, 3, 0, 0, 0, 0, 0, 0};
    const std::vector<Elt> deux{{1, 9, 4, "A", p}, {2, 15, 2, "B", p}};
    EXPECT_EQ(piece(), deux);
    EXPECT_EQ(rstate[RS_TOLERANCE], 0.002);
    // A broken record after one good element: the good one stays, nothing else is made.
    const std::string mauvais = tete + bloc("POINT", "GREEN ", 3, "C") + "SEGMENT\nNO COLOUR\n" + fin;
    // The piece is not reopened between the reads of this test, and a read adds to what is there:
    // the expected list grows from deux to trois. A result of 0 therefore does not mean that the
    // piece is unchanged.
    std::ofstream(dir_ / "BAD.ASC") << mauvais;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(lire_bdd_asc(dir_.c_str(), "BAD.ASC", nom), 0);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    std::vector<Elt> trois = deux;
    trois.push_back({1, 10, 3, "C", p});
    EXPECT_EQ(piece(), trois);
    // An arc that cannot be made is dropped, with what follows it.
    const std::string arc = tete + bloc("POINT", "GREEN ", 3, "D") + bloc("3D ARC", "GREEN ", 3, "ARC") +
                            "PATCH POINTS U #3\nPATCH POINTS V #1\nPATCH DRAW  U #4\nPATCH DRAW  V #4\n"
                            "REFERENCE POINTS :3\nPO.# " + zero + zero + zero + "\nPO.# " + zero + zero + zero +
                            "\nPO.# " + zero + zero + zero + "\nLIMITATED CURVES #0\n" + bloc("POINT", "GREEN ", 3, "E") + fin;
    // The three reference points coincide at the origin, so no arc passes through them. Point E is
    // well formed and is still not read, because reading stops at the first element that fails.
    std::ofstream(dir_ / "ARC.ASC") << arc;
    const auto alloc = batest::etat_allocateur();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(lire_bdd_asc(dir_.c_str(), "ARC.ASC", nom), 0);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    trois.push_back({1, 10, 3, "D", p});
    EXPECT_EQ(piece(), trois);
    // Missing file: nothing changes.
    const auto avant = piece();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(lire_bdd_asc(dir_.c_str(), "NONE.ASC", nom), 0);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(piece(), avant);
    (void)alloc;
}

// A tolerance or coefficient that cannot be one (0, negative) leaves the piece's own.
TEST_F(AsciiDump, AScaleThatCannotBeOneIsNotTaken)
{
    // Each value is judged on its own: the tolerance 0 and the unit -2 are refused and 0.0005 and
    // 1.5 stay, while the valid dimension 1 replaces 2.5. The read as a whole still succeeds. The
    // searches include the tag because the same number stands on the UNIT and DIM lines.
    std::string tete = entete;
    tete.replace(tete.find("TOLER: 1.000000000000000e-04"), 28, "TOLER: 0.000000000000000e+00");
    tete.replace(tete.find("UNIT : 1.000000000000000e+00"), 28, "UNIT :-2.000000000000000e+00");
    std::ofstream(dir_ / "ZERO.ASC") << tete << fin;
    rstate[RS_TOLERANCE] = 0.0005, rstate[RS_COEF_UNITE] = 1.5, rstate[RS_COEF_DIMENSION] = 2.5;
    tolC = 0.0005;
    char nom[ASC_TAILLE_NOM];
    ASSERT_EQ(lire_bdd_asc(dir_.c_str(), "ZERO.ASC", nom), 1);
    EXPECT_EQ(rstate[RS_TOLERANCE], 0.0005);
    EXPECT_EQ(tolC, 0.0005);
    EXPECT_EQ(rstate[RS_COEF_UNITE], 1.5);
    EXPECT_EQ(rstate[RS_COEF_DIMENSION], 1.0);
}

// The day is dropped and the result is month times 100 plus year: 04-02-97 gives 2 * 100 + 97 =
// 297. A one-digit year is accepted, so 15-07-2 gives 702. Text too short to hold a year gives 0
// with the same return value, and the start value -1 proves that the result was written.
TEST(VersionDates, DecodedAsMonthAndYear)
{
    const struct {
        const char* texte;
        int attendu;
    } cases[] = {{"04-02-97", 297}, {"31-12-99", 1299}, {"01-01-00", 100}, {"15-07-2", 702}, {"", 0}, {"04-0", 0}};
    for (const auto& c : cases) {
        int v = -1;
        EXPECT_EQ(decode_date_version(c.texte, &v), 0);
        EXPECT_EQ(v, c.attendu) << c.texte;
    }
}

TEST_F(AsciiDump, ExportsGoThroughTheExchangeLibrary)
{
    dwtest::tolerance() = dwtest::ReponseTolerance{};
    const dwtest::Repertoire ici(dir_);
    // A drawing of the release asked for; a DWG file is release 13.
    EXPECT_EQ(export_fic_dxf(dir_.c_str(), "OUT.DXF", 12), 0);
    EXPECT_NE(zvtest::read_file(dir_ / "OUT.DXF").find("$ACADVER\n1\nAC1009\n"), std::string::npos);
    EXPECT_EQ(export_fic_dwg(dir_.c_str(), "OUT.DWG", 14), 0);
    EXPECT_EQ(zvtest::read_file(dir_ / "OUT.DWG").substr(0, 6), "AC1012");
    // One call for each of the two exports since the reset above; the count is read before the
    // failing export is tried.
    EXPECT_EQ(dwtest::tolerance().appels, 2);
    // A drawing the kit cannot make is a failure.
    setenv("DWGKIT_FAIL", "adNewFile", 1);
    EXPECT_NE(export_fic_dxf(dir_.c_str(), "NOT.DXF", 12), 0);
    unsetenv("DWGKIT_FAIL");
    EXPECT_FALSE(fs::exists(dir_ / "NOT.DXF"));
}

// The image store: the local image goes only once the copy to the floppy succeeded.
TEST_F(AsciiDump, AStoredImageLeavesOnlyWhenItsCopySucceeded)
{
    const char* chemin = getenv("PATH");
    // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
    const std::string ancien = chemin ? chemin : "";
    setenv("PATH", (std::string(ZV_PROGRAMMES_DIR) + ":" + ancien).c_str(), 1);
    const fs::path image = dir_ / "floppy.ima";
    ASSERT_EQ(std::system(("mformat -C -f 1440 -i '" + image.string() + "' :: >/dev/null 2>&1").c_str()), 0);
    // Drive a: is mapped to the image just formatted, and b: and c: are not mapped in this file.
    // The variable set on the next line makes mtools read it.
    std::ofstream(dir_ / "mtoolsrc") << "drive a: file=\"" << image.string() << "\"\nmtools_skip_check=1\n";
    setenv("MTOOLSRC", (dir_ / "mtoolsrc").c_str(), 1);
    fs::create_directories(dir_ / "img");
    strcpy(sstate[48], (dir_ / "img").c_str());
    const struct {
        const char* nom;
        bool copie;  // drive a: is the image; b: is no disc at all
    } cases[] = {{"a:PIC.BMP", true}, {"A:OTHER.BMP", true}, {"b:PIC.BMP", false}, {"c:NO.BMP", false}};
    for (const auto& c : cases) {
        std::ofstream(dir_ / "img" / c.nom) << "BM image " << c.nom;
        testing::internal::CaptureStderr();
        const int r = copie_image_disquette(sstate[48], c.nom);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(r == 0, c.copie) << c.nom;
        EXPECT_EQ(fs::exists(dir_ / "img" / c.nom), !c.copie) << c.nom;
        if (c.copie) {
            const fs::path retour = dir_ / "back.bmp";
            // Adding 2 to the name skips the drive prefix, which is part of the local file's name
            // but not of the name on the floppy. The overwrite options matter from the second
            // round on, when back.bmp already exists. The file stored through A: is fetched
            // through a:, so both cases must reach the same drive.
            const std::string cmd = "mcopy -n -o 'a:/" + std::string(c.nom + 2) + "' '" + retour.string() + "' 2>/dev/null";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << c.nom;
            EXPECT_EQ(lit(retour), std::string("BM image ") + c.nom);
        } else {
            EXPECT_EQ(lit(dir_ / "img" / c.nom), std::string("BM image ") + c.nom);
        }
    }
    // The image writer fails: nothing is copied, the directory stays as it was.
    std::vector<std::string> avant;
    for (const auto& e : fs::directory_iterator(dir_ / "img")) avant.push_back(e.path().string());
    // A writable array with room to spare, because the name is rewritten in place: the backslash
    // becomes a slash and the extension is added, so it grows from 6 to 10 characters. This
    // happens even though the store then fails and returns 1.
    char nom[64] = "a:\\NEW";
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(stocke_image_nom(nom), 1);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_STREQ(nom, "a:/NEW.BMP");
    std::vector<std::string> apres;
    for (const auto& e : fs::directory_iterator(dir_ / "img")) apres.push_back(e.path().string());
    EXPECT_EQ(apres, avant);
    unsetenv("MTOOLSRC");
    setenv("PATH", ancien.c_str(), 1);
}

}  // namespace

namespace {

// The piece characteristics count the elements past the first twelve by kind.
TEST_F(AsciiDump, PieceCharacteristicsCountByKind)
{
    const int types[] = {1, 1, 2, 3, 63, 5, 6, 66, 9, 19, 26, 28, 20, 25, 40, 41, 100, 103,
                         110, 125, 150, 169, 200, 201, 210, 202, 27, 4, 170};
    for (int t : types) element(t, 1, 0, 0, {}, "E");
    sup_bdd_elt(element(1, 1, 0, 0, {}, "DELETED"));
    istate[IS_PLAN_ACTIF] = 1;
    // The nineteen counters start at 77, so an expected 0 proves that the counter was reset and
    // not merely left alone.
    for (int i = 161; i <= 179; ++i) istate[i] = 77;
    bstate[BS_CARAC_COUCHE_ACTIVE] = bstate[BS_CARAC_MATERIAU_ACTIF] = bstate[BS_CARAC_PLAN_ACTIF] = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(caracteristique_piece(470, 0), 0);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    // The list has 29 types, so the total is 30, matching the elements made here with the deleted
    // one among them. The eighteen counts after it add up to 26, so an element can enter the total
    // without belonging to any kind.
    const int total = static_cast<int>(std::size(types)) + 1;
    const std::vector<int> attendu{total, 2, 1, 2, 1, 2, 1, 1, 2, 2, 2, 2, 2, 2, 1, 0, 2, 1, 0};
    EXPECT_EQ(std::vector<int>(istate + 161, istate + 180), attendu);
    // Only the active layer: the others are counted nowhere, not even in the total.
    const int autre = element(1, 1, 0, 9, {}, "OTHER LAYER");
    (void)autre;
    // The listed elements are on layer 0 and the new one on layer 9, so the expected counts are
    // the same as before it was added.
    istate[IS_COUCHE] = 0;
    bstate[BS_CARAC_COUCHE_ACTIVE] = 1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    caracteristique_piece(470, 0);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::vector<int>(istate + 161, istate + 180), attendu);
    bstate[BS_CARAC_COUCHE_ACTIVE] = 0;
}

}  // namespace
