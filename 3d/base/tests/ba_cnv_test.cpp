// Conversion of older pieces: one old geometry record per row of the conversion table, written
// into a real database, converted by the pass and read back from the element.
#include "ba_cnv.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_olg.h"
#include "bd_olm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

class OldVersions : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        piece_neuve();
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        affecte_tolc(rstate[RS_TOLERANCE], 1e-8, 4 * atan(1.0), 999999999.9);
        while (dernier_elt() < 11) e_type(1, aj_bdd_elt());
        // The elements that the old records refer to: points, and P3 a segment unless asked.
        for (int i = 0; i < 9; ++i) {
            refs_[i] = aj_bdd_elt();
            e_type(i == 3 ? 2 : 1, refs_[i]);
        }
    }
    void TearDown() override
    {
        desalloue_init();
        ferme_desalloue_bdd();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    // An element of type `type` whose old record has the kind and function code given, the
    // references P0..P8 (P4 none when `sans_p4`), modes 10..18, reals 0.5..8.5 and "OLD".
    int ancien(int type, int typdef, int nofo, bool sans_p4 = false)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        const double fca[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        e_tabfca(1, 9, fca, n);
        EXPECT_EQ(lit_elt(n), 1);
        cree_geo();
        int err = 0;
        e_lgeo(0, typdef, &err);
        e_lgeo(1, nofo, &err);
        e_lgeo(2, 0, &err);
        for (int i = 0; i < 9; ++i) {
            if (!(sans_p4 && i == 4)) e_poi(i, refs_[i]);
            e_mod(i, 10 + i);
            e_rgeo(i, i + 0.5, &err);
        }
        e_sgeo(0, "OLD", &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(ecrit_elt(n), 1);
        return n;
    }
    // A reference as the name of the old reference it is ("P3"), or "-" for none.
    std::string nom_ref(int e) const
    {
        for (int i = 0; i < 9; ++i) {
            if (refs_[i] == e) return "P" + std::to_string(i);
            // A reference to a deleted element reads negated.
            if (refs_[i] == -e) return "-P" + std::to_string(i);
        }
        return e == MAXELT_gen || e < 0 ? "-" : "#" + std::to_string(e);
    }
    static std::string reel(double v)
    {
        char t[32];
        std::snprintf(t, sizeof t, "%g", v);
        return t;
    }
    // The history record of element n in one line.
    std::string histoire(int n)
    {
        if (!lit_elt(n)) return "not valid";
        if (!test_hys()) return "no history";
        std::ostringstream o;
        int err = 0;
        int32_t e[3];
        for (int i = 0; i < 3; ++i) l_lhys(i, &e[i], &err);
        o << "I " << e[0] << " " << e[1] << " " << e[2];
        for (int i = 0; i < 8; ++i) {
            double p[3];
            int p0, p1, m0, m1;
            l_touthys(i, p, &p0, &p1, &m0, &m1);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0 && nom_ref(p0) == "-" && nom_ref(p1) == "-" && m0 == 0 && m1 == 0)
                continue;
            o << " | T" << i << " " << reel(p[0]) << "," << reel(p[1]) << "," << reel(p[2]) << " " << nom_ref(p0)
              << "," << nom_ref(p1) << " " << m0 << "," << m1;
        }
        o << " | E " << nom_ref(l_phys(0)) << "," << nom_ref(l_phys(1)) << " | D " << l_mhys(0) << "," << l_mhys(1)
          << " | V";
        for (int i = 0; i < 6; ++i) {
            double v = 0;
            l_vhys(i, &v, &err);
            o << " " << reel(v);
        }
        char s[256] = "";
        l_shys(0, s, &err);
        o << " | S " << s;
        return o.str();
    }
    int refs_[9];
};

// Old records P0..P8, modes M_i = 10 + i, reals R_i = i + 0.5; the expected record by hand.
TEST_F(OldVersions, EveryRowOfTheConversionTable)
{
    const struct {
        int typdef, nofo;
        const char* attendu;
        bool sans_p4 = false;
    } cases[] = {
        // Kind 0: only E0 and the code.
        {0, 77, "I 0 77 0 | E P0,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        // A code that makes any kind 0.
        {1234, 1210, "I 0 1210 0 | E P0,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        {20, 5, "I 3325 5 3 | T0 0,0,0 P0,- 0,0 | T1 0.5,1.5,2.5 P1,P2 10,10 | T2 3.5,4.5,5.5 P3,P4 11,11"
                " | E -,- | D 0,3 | V 0 0 0 0 0 0 | S "},
        // Kind 51 whose fourth reference is no point.
        {51, 5, "I 3355 5 3 | T0 0,0,0 P0,- 0,0 | T1 0.5,1.5,2.5 P1,P2 10,10 | T2 3.5,4.5,5.5 P3,P4 11,11"
                " | E -,- | D 0,3 | V 0 0 0 0 0 0 | S "},
        {63, 9, "I 3273 9 1 | T0 0,0,0 P0,- 0,0 | E -,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        // Kind 5 with code 0: 4000, no digit counted.
        {5, 0, "I 4000 0 4 | E P0,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        // Kind 104: the tens digit 0 stops the count at 1.
        {104, 0, "I 4104 0 6 | T0 0.5,1.5,0 P1,- 10,0 | T1 2.5,0,0 P2,- 11,0 | E P0,- | D 0,0"
                 " | V 16 0 0 0 0 0 | S "},
        // Kind 1234 with code 511: 4234, three digits, I2 = 10.
        {1234, 511, "I 4234 511 10 | T0 0.5,1.5,0 P1,- 10,0 | T1 2.5,0,0 P2,- 11,0 | T2 3.5,4.5,0 P3,- 12,0"
                    " | T3 5.5,0,0 P4,- 13,0 | T4 6.5,7.5,0 P5,- 14,0 | T5 8.5,0,0 P6,- 15,0 | E P0,- | D 0,0"
                    " | V 16 17 18 0 0 0 | S "},
        {140, 518, "I 4140 518 4 | T0 0.5,1.5,2.5 -,- 0,0 | T1 3.5,4.5,5.5 -,- 0,0 | T2 6.5,7.5,8.5 -,- 0,0"
                   " | E P0,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        {1005, 518, "I 4005 518 4 | T0 0.5,1.5,2.5 -,- 0,0 | T1 3.5,4.5,5.5 -,- 0,0 | T2 6.5,7.5,8.5 -,- 0,0"
                    " | E P0,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        // The same set with another code: a history record with nothing in it.
        {140, 999, "I 0 0 0 | E -,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        {501, 256, "I 3381 256 1 | T0 0.5,1.5,2.5 P0,P1 11,11 | E -,- | D 10,0 | V 0 0 0 0 0 0 | S "},
        {2210, 244, "I 3390 244 1 | T0 0,0,0 P0,P1 10,10 | E -,- | D 10,0 | V 0 0 0 0 0 0 | S "},
        {500, 225, "I 3360 225 2 | T0 0,0,0 P0,- 0,0 | T1 0,0,0 P1,- 0,0 | E -,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        {1050, 3, "I 1050 3 1 | T0 0.5,1.5,2.5 P0,P1 10,11 | E -,- | D 0,1 | V 0 0 0 0 0 0 | S "},
        {2030, 3, "I 1230 3 2 | T0 1.5,2.5,3.5 P0,P1 11,11 | T1 1.5,2.5,3.5 P2,P3 11,11 | E -,- | D 0,3"
                  " | V 0.5 0 0 0 0 0 | S "},
        {2090, 3, "I 1290 3 2 | T0 1.5,2.5,3.5 P0,P2 10,10 | T1 1.5,2.5,3.5 -,P3 10,10 | E -,- | D 0,3"
                  " | V 0.5 0 0 0 0 0 | S "},
        // Kind 2144: M0 takes M2 and M2 takes M3; z from the element's coordinates 3 and 6.
        {2144, 229, "I 1444 229 2 | T0 0.5,1.5,3 P0,P1 12,11 | T1 3.5,4.5,6 P2,P3 13,13 | E -,- | D 0,3"
                    " | V 8.5 0 0 0 0 0 | S "},
        // Kind 2146: tens 4, then units 6: M0 takes M2, then M2 takes M1.
        {2146, 1, "I 1446 1 2 | T0 0.5,1.5,3 P0,P1 12,11 | T1 3.5,4.5,6 P2,P3 11,13 | E -,- | D 0,3"
                  " | V 0 0 0 0 0 0 | S "},
        {2182, 1, "I 1482 1 1 | T0 0,0,0 P0,P1 10,10 | E P2,- | D 0,0 | V 0.5 1.5 11 12 13 14 | S "},
        {3192, 1, "I 3092 1 1 | T0 0,0,0 P0,P1 10,10 | E P2,- | D 0,0 | V 0.5 1.5 11 12 13 14 | S "},
        // Kind 3016: units 6 exchanges M1 and M2.
        {3016, 1, "I 1616 1 2 | T0 1.5,2.5,3.5 P0,P1 10,12 | T1 1.5,2.5,3.5 P2,P3 11,13 | E -,- | D 0,3"
                  " | V 0.5 0 0 0 0 0 | S "},
        {3044, 1, "I 1644 1 2 | T0 1.5,2.5,3.5 P0,P1 10,11 | T1 1.5,2.5,3.5 P2,P3 10,13 | E -,- | D 0,3"
                  " | V 0.5 0 0 0 0 0 | S "},
        {3125, 1, "I 1825 1 3 | T0 0.5,1.5,2.5 P0,P1 10,10 | T1 3.5,4.5,5.5 P2,P3 11,11 | T2 0,0,0 P4,- 12,13"
                  " | E -,- | D 14,3 | V 6.5 0 0 0 0 0 | S "},
        // No fifth reference: T2 keeps only its modes.
        {3676, 1, "I 1976 1 3 | T0 0.5,1.5,2.5 P0,P1 10,10 | T1 3.5,4.5,5.5 P2,P3 11,11 | T2 0,0,0 -,- 12,13"
                  " | E -,- | D 14,3 | V 6.5 0 0 0 0 0 | S ", true},
        {3282, 1, "I 3082 1 1 | T0 0,0,0 P0,P1 10,10 | E -,- | D 0,0 | V 0.5 11 12 13 14 0 | S "},
        {3381, 1, "I 3091 1 1 | T0 0,0,0 P0,P1 10,10 | E -,- | D 0,0 | V 0.5 11 12 13 14 0 | S "},
        {9016, 1, "I 3216 1 2 | T0 0.5,1.5,2.5 P0,P1 10,10 | T1 3.5,4.5,2.5 P2,P3 11,11 | E P4,- | D 0,0"
                  " | V 5.5 0 0 0 0 0 | S "},
        {20000, 1, "I 8803 1 1 | T0 0,0,0 P0,- 0,0 | E -,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        // 25700 takes the two reals of the 20000 converted before it.
        {25700, 1, "I 8802 1 1 | T0 0,0,0 P0,- 0,0 | E -,- | D 0,0 | V 0.5 1.5 0 0 0 0 | S "},
        {20144, 1, "I 7944 1 3 | T0 0,0,0 P0,- 10,0 | T1 0,0,0 P1,- 11,0 | T2 0,0,0 P2,- 0,0 | E -,- | D 0,0"
                   " | V 0.5 1.5 2.5 3.5 0 0 | S "},
        {20266, 1, "I 7966 1 3 | T0 0,0,0 P0,- 10,0 | T1 0,0,0 P1,- 11,0 | T2 0,0,0 P2,- 0,0 | E -,- | D 3,0"
                   " | V 0.5 1.5 2.5 3.5 0 0 | S "},
        {20322, 1, "I 7922 1 3 | T0 0,0,0 P0,- 10,0 | T1 0,0,0 P1,- 11,0 | T2 0,0,0 P2,- 0,0 | E -,- | D 4,0"
                   " | V 0.5 1.5 2.5 3.5 0 0 | S "},
        {20500, 1, "I 8805 1 1 | T0 0,0,0 P0,- 0,0 | E -,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        {21200, 1, "I 7920 1 1 | T0 0,0,0 P0,- 0,0 | E -,- | D 0,0 | V 0.5 1.5 2.5 0 0 0 | S "},
        {23000, 1, "I 8033 1 3 | T0 0,0,0 P0,- 10,0 | T1 0,0,0 P1,- 11,0 | T2 0,0,0 P2,- 12,0 | E -,- | D 13,114"
                   " | V 0.5 1.5 2.5 0 0 0 | S "},
        {23246, 1, "I 8246 1 3 | T0 0,0,0 P0,- 10,0 | T1 0,0,0 P1,- 11,0 | T2 0,0,0 P2,- 12,0 | E -,- | D 13,114"
                   " | V 0.5 1.5 2.5 0 0 0 | S "},
        {24642, 1, "I 8642 1 3 | T0 0,0,0 P0,- 10,0 | T1 0,0,0 P1,- 11,0 | T2 0,0,0 P2,- 12,0 | E -,- | D 13,14"
                   " | V 0.5 1.5 2.5 0 0 0 | S "},
        {25000, 1, "I 8800 1 1 | E -,- | D 10,1542 | V 0.5 1.5 2.5 3.5 4.5 0 | S OLD"},
        {25013, 1, "I 8818 1 1 | T0 0,0,0 P0,- 0,0 | E -,- | D 0,0 | V 0.5 0 0 0 0 0 | S OLD"},
        {25600, 1, "I 8801 1 1 | T0 0,0,0 P0,- 0,0 | E -,- | D 0,0 | V 0.5 1.5 0 0 0 0 | S "},
        {26206, 1, "I 8004 1 1 | T0 0.5,1.5,0 P0,- 0,0 | E -,- | D 10,0 | V 2.5 3.5 4.5 0 0 0 | S OLD"},
        {26003, 1, "I 8013 1 1 | T0 0,0,0 P0,- 0,0 | E -,- | D 0,0 | V 0.5 1.5 0 0 0 0 | S OLD"},
        {26100, 1, "I 8010 1 1 | T0 0,0,0 P0,P1 0,0 | E -,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        // Work planes.
        {12012, 1, "I 12012 1 1 | T0 0,0.5,0 -,- 0,0 | E P0,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        {11012, 1, "I 11012 1 1 | T0 0,0,0 P1,- 10,0 | E P0,- | D 0,0 | V 0 0 0 0 0 0 | S "},
        {11413, 1, "I 11413 1 1 | T0 0,0,0 P1,- 0,0 | E P0,- | D 0,0 | V 0.5 1.5 2.5 0.5 1.5 2.5 | S "},
        {12113, 1, "I 12113 1 1 | T0 3.5,4.5,5.5 -,- 0,0 | E P0,- | D 0,0 | V 0.5 1.5 2.5 0.5 1.5 2.5 | S "},
        {14210, 1, "I 14210 1 4 | T0 0,0,0 P1,- 0,0 | T1 0,0,0 P2,P3 11,0 | T2 0,0,0 P4,P5 12,0"
                   " | T3 0,0,0 P6,P7 13,0 | E P0,- | D 14,0 | V 0.5 1.5 2.5 0.5 1.5 2.5 | S "},
    };
    std::vector<int> elements;
    for (const auto& c : cases) elements.push_back(ancien(2, c.typdef, c.nofo, c.sans_p4));
    // An unknown kind: no history record written.
    const int inconnu = ancien(2, 7777, 1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(historiquev2_v3(), 0);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(histoire(elements[i]), cases[i].attendu) << "kind " << cases[i].typdef << " code " << cases[i].nofo;
    EXPECT_EQ(histoire(inconnu), "no history");
    // The old records are gone.
    for (int n : elements) {
        ASSERT_EQ(lit_elt(n), 1);
        EXPECT_FALSE(pgeo()) << n;
    }
}

// A kind 51 whose fourth reference is a point becomes 3352.
TEST_F(OldVersions, PairsOfKind51OnAPoint)
{
    e_type(1, refs_[3]);
    const int n = ancien(2, 51, 5);
    testing::internal::CaptureStdout();
    ASSERT_EQ(historiquev2_v3(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(histoire(n).substr(0, 12), "I 3352 5 3 |");
}

// Dimensions without their text disappear; a text of colour 7 takes its dimension's colour.
TEST_F(OldVersions, OrphanDimensionsAndTheirTexts)
{
    const int orphelin = ancien(23, 0, 1);
    const int cote = ancien(24, 0, 1);
    e_color(4, cote);
    const int texte = ancien(25, 0, 1);
    e_color(7, texte);
    const int dernier = ancien(24, 0, 1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(historiquev2_v3(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(valid_elt(orphelin));
    EXPECT_TRUE(valid_elt(cote));
    EXPECT_EQ(l_color(texte), 4);
    EXPECT_FALSE(valid_elt(dernier));
}

// The 3 to 4 pass clears the x and y of TRIPLET 0 when the tens digit of kind - 1400 is neither
// 0 nor 1, and of TRIPLET 1 by the units digit the same way.
TEST_F(OldVersions, ThirdVersionTriplets)
{
    const struct {
        int genre;
        bool t0, t1;  // kept
    } cases[] = {{1425, false, false}, {1450, false, true}, {1415, true, false}, {1451, false, true}, {1400, true, true}, {1476, false, false},
                 {1411, true, true}, {1399, true, true}, {1477, true, true}};
    std::vector<int> el;
    for (const auto& c : cases) {
        const int n = aj_bdd_elt();
        e_type(2, n);
        ASSERT_EQ(lit_elt(n), 1);
        cree_hys();
        raz_hys();
        int err = 0;
        e_lhys(0, c.genre, &err);
        e_lhys(1, 3, &err);
        e_lhys(2, 2, &err);  // two TRIPLETs
        const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
        e_touthys(0, a, -1, -1, 0, 0);
        e_touthys(1, b, -1, -1, 0, 0);
        ASSERT_EQ(ecrit_elt(n), 1);
        el.push_back(n);
    }
    ASSERT_EQ(historiquev3_v4(), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        TRIPLET t0, t1;
        l_tri_his(0, &t0, el[i]);
        l_tri_his(1, &t1, el[i]);
        EXPECT_EQ(std::vector<double>(t0.pt, t0.pt + 3),
                  (cases[i].t0 ? std::vector<double>{1, 2, 3} : std::vector<double>{0, 0, 3}))
            << cases[i].genre;
        EXPECT_EQ(std::vector<double>(t1.pt, t1.pt + 3),
                  (cases[i].t1 ? std::vector<double>{4, 5, 6} : std::vector<double>{0, 0, 6}))
            << cases[i].genre;
    }
}

}  // namespace

// Kind 502 of code 256: the modes of T0 name the crossing of P0's and P1's elements nearest the
// point of P0's element that M1 chooses; an arc as P1 makes the record a kind 500 on the free
// end of the converted element. Deleted elements take part and stay deleted.
TEST_F(OldVersions, CrossingOfKind502)
{
    // P0: the segment (0,0,0)-(10,0,0), its third point (9,0,0) standing for "centre".
    const double segment[9] = {0, 0, 0, 10, 0, 0, 9, 0, 0};
    const double secante[9] = {5, -5, 0, 5, 5, 0, 0, 0, 0};
    // Counter-clockwise from the bottom to the top through (8,0): one crossing, the second met
    // along P0.
    const double arc[9] = {5, -3, 0, 5, 3, 0, 5, 0, 0};
    const double cercle[9] = {8, 0, 0, 8, 0, 0, 5, 0, 0};  // crossings (2,0) and (8,0)
    const struct {
        int type1;
        const double* p1;
        int m1;
        bool depart_sur_p0, supprimes;
        const char* attendu;
    } cases[] = {
        {2, secante, 0, false, false, "I 3382 256 1 | T0 0.5,1.5,2.5 P0,P1 1,1"},
        {2, secante, 1, false, true, "I 3382 256 1 | T0 0.5,1.5,2.5 -P0,-P1 1,1"},
        // Two crossings: the one nearer the start, the end or the third point of P0.
        {6, cercle, 0, false, false, "I 3382 256 1 | T0 0.5,1.5,2.5 P0,P1 1,1"},
        {6, cercle, 1, false, false, "I 3382 256 1 | T0 0.5,1.5,2.5 P0,P1 -1,-1"},
        {6, cercle, 2, false, true, "I 3382 256 1 | T0 0.5,1.5,2.5 -P0,-P1 -1,-1"},
        // References to deleted elements are kept and read negated while those stay deleted.
        // An arc: no P1, kind 500, the converted element's start unless it lies on P0's start.
        {3, arc, 0, false, false, "I 3380 256 1 | T0 1,2,3 P0,- -1,-1"},
        {3, arc, 0, true, false, "I 3380 256 1 | T0 4,5,6 P0,- -1,-1"},
        {3, arc, 1, true, true, "I 3380 256 1 | T0 4,5,6 -P0,- -1,-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "P1 type " << c.type1 << " M1 " << c.m1 << " deleted " << c.supprimes);
        ASSERT_EQ(recup_bdd_elt(refs_[0]) + recup_bdd_elt(refs_[1]) >= 0, true);
        e_type(2, refs_[0]);
        e_tabfca(1, 9, segment, refs_[0]);
        e_type(c.type1, refs_[1]);
        e_tabfca(1, 9, c.p1, refs_[1]);
        ASSERT_EQ(lit_elt(refs_[1]), 1);
        ASSERT_EQ(l_sens(), 1);
        const int n = ancien(2, 502, 256);
        ASSERT_EQ(lit_elt(n), 1);
        e_mod(1, c.m1);
        ASSERT_EQ(ecrit_elt(n), 1);
        if (c.depart_sur_p0) {
            const double f[9] = {0, 0, 0, 4, 5, 6, 7, 8, 9};
            e_tabfca(1, 9, f, n);
        }
        if (c.supprimes) {
            sup_bdd_elt(refs_[0]);
            sup_bdd_elt(refs_[1]);
        }
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ASSERT_EQ(historiquev2_v3(), 0);
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(histoire(n), std::string(c.attendu) + " | E -,- | D 10,0 | V 0 0 0 0 0 0 | S ");
        ASSERT_EQ(lit_elt(n), 1);
        EXPECT_FALSE(pgeo());
        EXPECT_EQ(valid_elt(refs_[0]), c.supprimes ? 0 : 1);
        EXPECT_EQ(valid_elt(refs_[1]), c.supprimes ? 0 : 1);
        supprime_elt(n);
    }
}

// An element of kind 502 whose P1 names no element keeps its old record untouched and the pass
// reports it; P0, restored for the computation, is deleted again.
TEST_F(OldVersions, Kind502WithAnUnloadableElement)
{
    const double segment[9] = {0, 0, 0, 10, 0, 0, 9, 0, 0};
    e_type(2, refs_[0]);
    e_tabfca(1, 9, segment, refs_[0]);
    const int n = ancien(2, 502, 256);
    ASSERT_EQ(lit_elt(n), 1);
    a_poi(1);
    ASSERT_EQ(ecrit_elt(n), 1);
    sup_bdd_elt(refs_[0]);
    auto etat = [&] {
        std::ostringstream o;
        EXPECT_EQ(litsup_elt(n), 1);
        int t = 0, f = 0, e = 0, P[9], M[9];
        double R[9], fca[9];
        char S[128] = "";
        o << pgeo() << " " << test_hys() << " " << lit_historique_v2(&t, &f, &e, P, M, R, S) << " " << t << " "
          << f << " " << e << " " << S;
        for (int i = 0; i < 9; ++i) o << " " << P[i] << " " << M[i] << " " << R[i];
        l_fca(fca);
        for (double v : fca) o << " " << v;
        o << " " << l_type(n) << " " << l_color(n) << " " << valid_elt(refs_[0]) << " " << valid_elt(n);
        return o.str();
    };
    const std::string avant = etat();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(historiquev2_v3(), 0);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(etat(), avant);
}
