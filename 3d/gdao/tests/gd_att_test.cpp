// The zone attribute record: its defaults, the bit sets of the visibility strings against a
// character-by-character reading, the path update, and the flags by window type.
#include "gd_listes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

TEST(ZoneAttributes, Defaults)
{
    GD_ATT_FEN_GDAO a;
    // Garbage bytes first, so a checked field that gd_init_att_fen leaves unset fails here instead
    // of passing on a lucky zero.
    memset(&a, 0x5a, sizeof a);
    gd_init_att_fen(&a);
    EXPECT_EQ(a.gl, 1);
    EXPECT_EQ(a.gi, 0);
    EXPECT_EQ(a.di, 1);
    EXPECT_EQ(a.bf, 1);
    EXPECT_EQ(a.nc, 255);
    EXPECT_EQ(a.np, 1);
    EXPECT_EQ(a.tp, 10);
    EXPECT_EQ(a.ec, 1.0);
    EXPECT_EQ(a.cf0, 1.0);
    EXPECT_EQ(a.cf1, 1.0);
    EXPECT_EQ(a.echelle, 0.0);
    const double ma[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(memcmp(a.ma, ma, sizeof ma), 0);
    for (const uint32_t* v : {a.cv, a.fc, a.cn, a.fn, a.tv, a.ft}) {
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(v[i], 4294967295u);
        // Bit 31 of the last word stays clear: it would be position 255, and the long sets hold
        // positions 0 to 254.
        EXPECT_EQ(v[7], 2147483647u);
    }
    // These two sets hold 128 positions, so four words are full and the upper four are zero.
    for (const uint32_t* v : {a.pv, a.fp})
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(v[i], i < 4 ? 4294967295u : 0u);
}

// Character i is bit i mod 32 of word i div 32, read here bit by bit.
TEST(ZoneAttributes, BitSetsRoundTripRandomStrings)
{
    std::mt19937 alea(130);
    // Five of the 13 characters are '1'; the space, '2' and 'x' must read as unset just like '0'.
    const char alphabet[] = "0101010101 2x";
    for (int max : {255, 128}) {
        for (int essai = 0; essai < 200; essai++) {
            char ch[256];
            // Filled past max on purpose: a '1' at or after max must not set a bit.
            for (int i = 0; i < 256; i++)
                ch[i] = alphabet[alea() % (sizeof alphabet - 1)];
            uint32_t v[8];
            // All ones beforehand, so the conversion has to clear bits as well as set them,
            // including words 4 to 7 when max is 128.
            memset(v, 0xff, sizeof v);
            gd_chaine_long(max, ch, v);
            for (int i = 0; i < 256; i++)
                ASSERT_EQ((v[i / 32] >> (i % 32)) & 1u, i < max && ch[i] == '1' ? 1u : 0u) << max << " " << i;
            char lu[256];
            memset(lu, '#', sizeof lu);
            // gd_long_chaine uses up the set it reads, so it gets a copy.
            uint32_t copie[8];
            memcpy(copie, v, sizeof v);
            gd_long_chaine(max, copie, lu);
            for (int i = 0; i < max; i++)
                ASSERT_EQ(lu[i], ch[i] == '1' ? '1' : '0');
            EXPECT_EQ(lu[max], '#') << "no terminator is written";
            for (uint32_t w : copie)
                EXPECT_EQ(w, 0u) << "the working set is cleared below max";
        }
    }
    // Both sides of a word boundary and the last position: 254 = 7 * 32 + 30, hence bit 30 of word
    // 7.
    const struct {
        int position;
        int mot;
        uint32_t valeur;
    } uns[] = {{0, 0, 1u}, {31, 0, 0x80000000u}, {32, 1, 1u}, {254, 7, 1u << 30}};
    for (const auto& u : uns) {
        // Exactly 255 characters with no terminator: the length argument alone bounds the read.
        char ch[255];
        memset(ch, '0', sizeof ch);
        ch[u.position] = '1';
        uint32_t v[8];
        gd_chaine_long(255, ch, v);
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(v[i], i == u.mot ? u.valeur : 0u) << u.position;
    }
}

TEST(ZoneAttributes, PathUpdateRefusesANumberWithoutABit)
{
    GD_ATT_FEN_GDAO a;
    gd_init_att_fen(&a);
    a.bt = 1;
    ASSERT_EQ(gd_maj_trajet_att_fen(&a, 12), 0);
    EXPECT_EQ(a.nt, 12);
    EXPECT_EQ(a.bt, 0);
    // The set was all ones by default, so the update replaces it with the single bit of the new
    // number rather than adding to it.
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(a.tv[i], i == 0 ? 1u << 12 : 0u);
    ASSERT_EQ(gd_maj_trajet_att_fen(&a, 254), 0);
    EXPECT_EQ(a.tv[7], 1u << 30);
    // 255 is the first number past the last position, 254.
    for (int hors : {-1, 255, 300}) {
        // The whole record is compared, so a refusal must come before any field is written.
        GD_ATT_FEN_GDAO avant = a;
        EXPECT_EQ(gd_maj_trajet_att_fen(&a, hors), -1) << hors;
        EXPECT_EQ(memcmp(&a, &avant, sizeof a), 0) << hors;
    }
}

TEST(ZoneAttributes, FlagsByWindowType)
{
    const struct {
        int type, gl, cl, ima;
    } cas[] = {{3, 0, 1, 0}, {7, 1, 1, 0}, {8, 1, 1, 0}, {10, 1, 0, 1}, {13, 1, 0, 1}, {2, 1, 0, 0}, {0, 1, 0, 0}};
    for (const auto& c : cas) {
        GD_ATT_FEN_GDAO a;
        gd_init_att_fen(&a);
        // 9 is neither flag value, so a flag the call leaves unassigned shows up.
        a.gl = 9, a.gi = 9, a.cl = 9, a.ima_cadre = 9;
        gd_affecte_att_fct_fen(c.type, &a);
        EXPECT_EQ(a.gl, c.gl) << c.type;
        EXPECT_EQ(a.gi, c.gl) << c.type << ": the circles and unlimited kinds with the geometry";
        EXPECT_EQ(a.cl, c.cl) << c.type;
        EXPECT_EQ(a.ima_cadre, c.ima) << c.type;
    }
}

TEST(ZoneAttributes, PrintShowsSetsInLinesOf80)
{
    GD_ATT_FEN_GDAO a;
    gd_init_att_fen(&a);
    GD_ATT_FEN_GDAO avant = a;
    testing::internal::CaptureStdout();
    gd_print_att_fen(&a);
    const std::string s = testing::internal::GetCapturedStdout();
    // Reading a set as a string clears it, so printing must not work on the record's own words.
    EXPECT_EQ(memcmp(&a, &avant, sizeof a), 0);
    EXPECT_NE(s.find("couches\ncv[0]=4294967295cv[1]=4294967295"), std::string::npos);
    EXPECT_NE(s.find("cv[7]=2147483647" + std::string(80, '1') + "\n"), std::string::npos);
    // 256 characters are printed: three lines of 80, then 15 ones and the clear bit 255.
    EXPECT_NE(s.find(std::string(15, '1') + "0\nrecherche / couches=\n"), std::string::npos);
    EXPECT_NE(s.find("plans\npv[0]=4294967295"), std::string::npos);
    // 128 positions make one line of 80 and one of 48.
    EXPECT_NE(s.find(std::string(48, '1') + "\nrecherche / plan\n"), std::string::npos);
    EXPECT_EQ(s.find("bt="), std::string::npos);
    EXPECT_NE(s.find("echelle=0.000000\nima_cadre=0\n"), std::string::npos);
}

}  // namespace
