// Tests of the binary file layer, field blocks on file and the piece file: exact bytes, round
// trips, merging into a database that already holds records, safe saves and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "bd_bin.h"
#include "bd_cpy.h"
#include "bd_cyc.h"
#include "bd_mac.h"
#include "bd_eta.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "bd_ren.h"
#include "bd_test.h"
#include "bd_tra.h"
#include "bd_unx.h"
#include "zvtest.h"

namespace {

using namespace bdtest;

using Bytes = std::vector<unsigned char>;

Bytes hex(const std::string& s)
{
    Bytes out;
    for (size_t i = 0; i + 1 < s.size();) {
        if (s[i] == ' ' || s[i] == ',') { ++i; continue; }
        out.push_back((unsigned char)std::stoi(s.substr(i, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

Bytes file_bytes(const std::filesystem::path& p)
{
    std::string s = zvtest::read_file(p);
    return Bytes(s.begin(), s.end());
}

void put_file(const std::filesystem::path& p, const Bytes& b)
{
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), (std::streamsize)b.size());
}

class FilesBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(open_db(dir_, limits), 0);
    }
    static constexpr const char* limits = "MAXLOC 4000000\nMAXELT 500\nMAXPRO 50\nMAXTRA 50\n";
    void TearDown() override { ferme_desalloue_bdd(); }

    // The bytes that `write` puts into a fresh binary file.
    Bytes written(const std::function<void()>& write)
    {
        EXPECT_EQ(bin_open_fic(dir_.path().c_str(), "w.bin", MODE_FIC_W), 0);
        write();
        EXPECT_EQ(bin_close_fic(), 0);
        return file_bytes(dir_.file("w.bin"));
    }
    // Opens `b` as the current binary file for reading.
    void reading(const Bytes& b)
    {
        put_file(dir_.file("r.bin"), b);
        ASSERT_EQ(bin_open_fic(dir_.path().c_str(), "r.bin", MODE_FIC_R), 0);
    }
    Bytes block_bytes(GLOBALE* g)
    {
        return written([&] {
            int32_t o = 0;
            EXPECT_EQ(bin_ecrit_structure_globale(g, &o), 0);
        });
    }

    zvtest::TempDir dir_;
};

// ---- typed arrays ----

using FilesArrays = FilesBase;

TEST_F(FilesArrays, ExactBytesOfTheWriters)
{
    std::vector<int32_t> big(32000, 1), bigger(32001, 1), zeros(40000, 0);
    const char texts[5][80] = {"AB", "", "C", "", ""};
    struct Case {
        const char* name;
        std::function<int(int32_t*)> write;
        std::string bytes;  // a prefix when `prefix`
        int32_t count;
        bool prefix;
    } cases[] = {
        {"int2 trimmed", [](int32_t* o) { int16_t v[] = {3, 0, 7, 0, 0}; return bin_ecri_int2(o, 5, v); },
         "29 05 00 03 00 03 00 00 00 07 00", 11, false},
        {"empty int4", [](int32_t* o) { return bin_ecri_int4(o, 0, nullptr); }, "6A", 1, false},
        {"int4 of 32000", [&](int32_t* o) { return bin_ecri_int4(o, 32000, big.data()); }, "02 00 7D", 3 + 128000, true},
        {"int4 of 32001", [&](int32_t* o) { return bin_ecri_int4(o, 32001, bigger.data()); },
         "42 01 7D 00 00 01 7D 00 00", 9 + 128004, true},
        {"int4 of 40000 zeros", [&](int32_t* o) { return bin_ecri_int4(o, 40000, zeros.data()); },
         "42 40 9C 00 00 00 00 00 00", 9, false},
        {"ree8 trailing small", [](int32_t* o) { double v[] = {1.0, 5.0E-9}; return bin_ecri_ree8(o, 2, v); },
         "2C 02 00 01 00 00 00 00 00 00 00 F0 3F", 13, false},
        {"ree8 small first", [](int32_t* o) { double v[] = {5.0E-9, 1.0}; return bin_ecri_ree8(o, 2, v); },
         "04 02 00", 19, true},
        {"str of 80", [&](int32_t* o) { return bin_ecri_str(80, o, 5, &texts[0][0]); },
         "2E 05 00 03 00 02 00 41 42 00 00 01 00 43", 14, false},
        {"ree4", [](int32_t* o) { float v[] = {1.0f}; return bin_ecri_ree4(o, 1, v); }, "03 01 00 00 00 80 3F", 7, false},
        {"char", [](int32_t* o) { char v[] = {'a', 0}; return bin_ecri_char(o, 2, v); }, "2D 02 00 01 00 61", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t count = -1;
        Bytes got = written([&] { EXPECT_EQ(c.write(&count), 0); });
        Bytes want = hex(c.bytes);
        EXPECT_EQ(count, c.count);
        if (c.prefix) {
            ASSERT_GE(got.size(), want.size());
            EXPECT_EQ(Bytes(got.begin(), got.begin() + (long)want.size()), want);
            EXPECT_EQ((int32_t)got.size(), c.count);
        } else {
            EXPECT_EQ(got, want);
        }
    }
}

TEST_F(FilesArrays, ReadersGiveBackTheValuesWithTrimmedOnesZero)
{
    reading(hex("29 05 00 03 00 03 00 00 00 07 00 2C 02 00 01 00 00 00 00 00 00 00 F0 3F "
                "2E 05 00 03 00 02 00 41 42 00 00 01 00 43 6A"));
    int32_t o = 0, n = 0;
    int16_t* i2 = nullptr;
    ASSERT_EQ(bin_lire_int2(&o, &n, &i2), 0);
    EXPECT_EQ(o, 11);
    ASSERT_EQ(n, 5);
    EXPECT_EQ((std::vector<int16_t>(i2, i2 + 5)), (std::vector<int16_t>{3, 0, 7, 0, 0}));
    freeC(i2, 10);
    double* d = nullptr;
    ASSERT_EQ(bin_lire_ree8(&o, &n, &d), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(d[0], 1.0);
    EXPECT_EQ(d[1], 0.0);
    freeC(d, 16);
    char* s = nullptr;
    ASSERT_EQ(bin_lire_str(80, &o, &n, &s), 0);
    EXPECT_EQ(o, 14);
    ASSERT_EQ(n, 5);
    EXPECT_STREQ(s, "AB");
    EXPECT_STREQ(s + 80, "");
    EXPECT_STREQ(s + 160, "C");
    EXPECT_STREQ(s + 320, "");
    freeC(s, 400);
    int32_t* i4 = reinterpret_cast<int32_t*>(1);
    ASSERT_EQ(bin_lire_int4(&o, &n, &i4), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(i4, nullptr);
    bin_close_fic();
}

TEST_F(FilesArrays, BadTagsAndTextsAreRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
        int code;
    } cases[] = {
        {"wrong kind", "02 01 00 05 00 00 00", BIN_ERR_GENRE},
        {"truncated tag", "01 05", BIN_ERR_LEC_TAG},
        {"written above declared", "29 02 00 03 00", BIN_ERR_LEC_TAG},
        {"negative declared", "01 FF FF", BIN_ERR_LEC_TAG},
        {"truncated values", "01 03 00 01 00", BIN_ERR_LEC_VAL(BIN_INT2)},
        {"empty file", "", BIN_ERR_LEC_TAG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reading(hex(c.bytes));
        int32_t o = 0, n = 7;
        int16_t* v = nullptr;
        EXPECT_EQ(bin_lire_int2(&o, &n, &v), c.code);
        EXPECT_EQ(v, nullptr);
        bin_close_fic();
    }
    // A text that would fill its slot with no room for the terminator.
    reading(hex("06 01 00 03 00 41 42 43"));
    int32_t o = 0, n = 0;
    char* s = nullptr;
    EXPECT_EQ(bin_lire_str(3, &o, &n, &s), BIN_ERR_TEXTE);
    EXPECT_EQ(s, nullptr);
    bin_close_fic();
    EXPECT_EQ(bin_open_fic(dir_.path().c_str(), "", MODE_FIC_W), BIN_ERR_OUVERTURE);
    EXPECT_EQ(bin_open_fic(dir_.path().c_str(), "x", 9), BIN_ERR_OUVERTURE);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()) ||
                !std::filesystem::exists(dir_.file("x")));
}

// ---- records ----

using FilesRecords = FilesBase;

TEST_F(FilesRecords, RecordRoundTripAndLength)
{
    int32_t ent[] = {1, 2};
    double ree[] = {0.5};
    char str[2][80] = {"AB", ""};
    int32_t total = 0;
    Bytes b = written([&] { EXPECT_EQ(bin_ecrit_f80(&total, 7, ent, 2, ree, 1, &str[0][0], 2), 0); });
    EXPECT_EQ(total, 42);
    ASSERT_EQ(b.size(), 42u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), hex("2E 2E 14 00 00 00"));
    reading(b);
    int32_t type = 7, ni = 10, nr = 10, ns = 10, lg = 0;
    int32_t e[10];
    double r[10];
    char s[10][80];
    ASSERT_EQ(bin_lire_f80(&lg, &type, e, &ni, r, &nr, &s[0][0], &ns), 0);
    EXPECT_EQ(lg, 42);
    EXPECT_EQ(ni, 2);
    EXPECT_EQ(e[1], 2);
    EXPECT_EQ(nr, 1);
    EXPECT_EQ(r[0], 0.5);
    EXPECT_EQ(ns, 2);
    EXPECT_STREQ(s[0], "AB");
    EXPECT_STREQ(s[1], "");
    bin_close_fic();
}

TEST_F(FilesRecords, MarkersTypesAndCapacities)
{
    // type 4, one integer 9, no doubles, no texts
    Bytes rec = hex("2E 2E 04 00 00 00 04 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 09 00 00 00");
    Bytes old = hex("3A 3A 04 00 05 00 01 00 00 00 00 00 0B 00 00 00");
    struct Case {
        const char* name;
        Bytes bytes;
        int32_t type, cap, code, type_out, length;
    } cases[] = {
        {"any type", rec, -1, 5, 0, 4, 26},
        {"required type differs", rec, 3, 5, BIN_ERR_GENRE, 0, 0},
        {"bad marker", hex("61 62 00 00"), -1, 5, BIN_ERR_MARQUE, 0, 0},
        {"older header", old, 5, 5, 0, 5, 16},
        {"larger than the caller's array", rec, -1, 0, BIN_ERR_TEXTE, 0, 0},
        {"truncated header", hex("2E 2E 04 00"), -1, 5, -111, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reading(c.bytes);
        int32_t type = c.type, ni = c.cap, nr = 0, ns = 0, lg = 0;
        int32_t e[5] = {};
        char s[80];
        EXPECT_EQ(bin_lire_f80(&lg, &type, e, &ni, nullptr, &nr, s, &ns), c.code);
        if (c.code == 0) {
            EXPECT_EQ(type, c.type_out);
            EXPECT_EQ(lg, c.length);
            EXPECT_EQ(ni, 1);
            EXPECT_TRUE(e[0] == 9 || e[0] == 11);
        }
        bin_close_fic();
    }
    reading(rec);
    int32_t *e = nullptr, ni = 0, nr = 0, nb = 0, lg = 0, type = -1;
    double* r = nullptr;
    char* o = nullptr;
    ASSERT_EQ(bin_lire_chr(&lg, &type, &e, &ni, &r, &nr, &o, &nb), 0);
    EXPECT_EQ(ni, 1);
    EXPECT_EQ(e[0], 9);
    freeC(e, 4);
    bin_close_fic();
}

// ---- field blocks ----

using FilesBlocks = FilesBase;

// A block of the given type codes; field values are set by the caller.
void make_block(GLOBALE* g, std::initializer_list<int> types)
{
    ASSERT_TRUE(alloue_stucture_globale((int)types.size(), g));
    int i = 0;
    for (int t : types) g->typ[i++] = (int16_t)t;
}

void set_field(GLOBALE* g, int i, int32_t n, const void* values)
{
    ASSERT_TRUE(alloue_champs_globale(n, g->typ[i], &g->chp[i]));
    g->nbe[i] = n;
    if (values) std::memcpy(g->chp[i], values, (size_t)n * (size_t)determine_taille_globale(g->typ[i]));
}

TEST_F(FilesBlocks, ExactBytesOfBlocks)
{
    GLOBALE empty{};
    EXPECT_EQ(block_bytes(&empty), hex("69 69"));

    GLOBALE two{};
    make_block(&two, {GLO_INT2, GLO_TXT80});
    int16_t v[] = {1, 2};
    char t[80] = "AB";
    set_field(&two, 0, 2, v);
    set_field(&two, 1, 1, t);
    Bytes b = block_bytes(&two);
    EXPECT_EQ(b, hex("01 02 00 04 00 0A 00 69 01 02 00 01 00 02 00 06 01 00 02 00 41 42"));
    EXPECT_EQ(b.size(), 22u);
    desalloue_stucture_globale(&two);

    GLOBALE nested{};
    make_block(&nested, {GLO_GLOBALE});
    set_field(&nested, 0, 2, nullptr);
    EXPECT_EQ(block_bytes(&nested), hex("01 01 00 01 00 01 01 00 02 00 69 69 69 69"));
    desalloue_stucture_globale(&nested);
}

TEST_F(FilesBlocks, HandlesTrailingEmptyFieldsAndTrimmedPoints)
{
    GLOBALE g{};
    make_block(&g, {GLO_HANDLE, GLO_TRIPLET, GLO_VIDE, GLO_VIDE});
    set_field(&g, 0, 3, nullptr);
    reinterpret_cast<void**>(g.chp[0])[1] = &g;  // a run-time address never reaches the file
    TRIPLET tr[2] = {{-1, 0, -1, 0, {1, 2, 3}}, {-1, 0, -1, 0, {0, 0, 0}}};
    set_field(&g, 1, 2, tr);
    Bytes b = block_bytes(&g);
    // type codes trimmed to 2 of 4, the handle count, no handle bytes, then the triplets
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 14), hex("29 04 00 02 00 0E 00 07 00 01 01 00 03 00"));
    // the points: a ree8 array declared 6, written 3
    const Bytes tag = hex("2C 06 00 03 00");
    EXPECT_NE(std::search(b.begin(), b.end(), tag.begin(), tag.end()), b.end());
    desalloue_stucture_globale(&g);

    reading(b);
    GLOBALE r{};
    int32_t o = 0;
    ASSERT_EQ(bin_lire_structure_globale(&r, &o), 0);
    EXPECT_EQ(o, (int32_t)b.size());
    ASSERT_EQ(r.nbt, 4);
    EXPECT_EQ(r.typ[3], GLO_VIDE);
    ASSERT_EQ(r.nbe[0], 3);
    EXPECT_EQ(reinterpret_cast<void**>(r.chp[0])[1], nullptr);
    ASSERT_EQ(r.nbe[1], 2);
    const TRIPLET* t = reinterpret_cast<const TRIPLET*>(r.chp[1]);
    EXPECT_EQ(t[0].pt[2], 3.0);
    EXPECT_EQ(t[1].pt[0], 0.0);
    desalloue_stucture_globale(&r);
    bin_close_fic();
}

TEST_F(FilesBlocks, CountsBeyondSixteenBitsAreRefused)
{
    GLOBALE g{};
    make_block(&g, {GLO_HANDLE});
    set_field(&g, 0, 40000, nullptr);
    written([&] {
        int32_t o = 0;
        EXPECT_EQ(bin_ecrit_structure_globale(&g, &o), FIC_ERR_COMPTE16);
    });
    desalloue_stucture_globale(&g);
}

TEST_F(FilesBlocks, InconsistentBlocksAreRefusedAndFreeCleanly)
{
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"counts array shorter than its fields", "01 01 00 01 00 69"},
        {"negative nested count", "01 01 00 01 00 01 01 00 FF FF"},
        {"triplet arrays disagree", "01 01 00 07 00 69 02 01 00 05 00 00 00 04 03 00 00 00 00 00 00 00 00 00"},
        {"truncated nested block", "01 01 00 01 00 01 01 00 02 00 69"},
        {"pntsens odd count", "01 01 00 17 00 69 02 01 00 05 00 00 00"},
    };
    ETAT_ALLOC before{}, after{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reading(hex(c.bytes));
        lit_etat_allocC(&before);
        GLOBALE r{};
        int32_t o = 0;
        EXPECT_LT(bin_lire_structure_globale(&r, &o), 0);
        desalloue_stucture_globale(&r);
        lit_etat_allocC(&after);
        EXPECT_EQ(after.reste, before.reste);
        EXPECT_EQ(after.nb_trous, before.nb_trous);
        bin_close_fic();
    }
}

// A block that fails half-way after an element reference to a counted element: nothing of it
// comes back, so freeing what the caller holds cannot lower the count of the slot named on file.
TEST_F(FilesBlocks, AHalfReadBlockOrFieldComesBackEmpty)
{
    int n = aj_bdd_elt();
    ASSERT_GT(n, 0);
    e_compt(3, n);
    const int32_t slot = tab_pos_elt_gen[n];
    char s[3];
    std::snprintf(s, sizeof s, "%02X", (unsigned)slot);
    // fields: an element reference naming the slot, then an int4 array declared 5, one value given
    const std::string block = std::string("01 02 00 0C 00 02 00 69 02 01 00 ") + s + " 00 00 00 02 05 00 01 00";

    reading(hex(block));
    GLOBALE r{};
    int32_t o = 0;
    EXPECT_LT(bin_lire_structure_globale(&r, &o), 0);
    EXPECT_EQ(r.nbt, 0);
    EXPECT_EQ(r.chp, nullptr);
    desalloue_stucture_globale(&r);
    bin_close_fic();
    EXPECT_EQ(l_compt(n), 3);

    reading(hex(block));
    int32_t nbe = 1;
    char* v = reinterpret_cast<char*>(&r);
    o = 0;
    EXPECT_LT(bin_lire_champs_globale(&nbe, GLO_GLOBALE, &v, &o), 0);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(nbe, 0);
    bin_close_fic();
    EXPECT_EQ(l_compt(n), 3);
}

TEST_F(FilesBlocks, EveryFieldTypeRoundTrips)
{
    GLOBALE g{};
    std::initializer_list<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    make_block(&g, all);
    for (int i = 0; i < g.nbt; ++i) {
        if (g.typ[i] == GLO_VIDE) continue;
        int32_t n = g.typ[i] == GLO_GLOBALE ? 1 : 2;
        set_field(&g, i, n, nullptr);
        int size = determine_taille_globale(g.typ[i]);
        if (g.typ[i] == GLO_GLOBALE || g.typ[i] == GLO_HANDLE) continue;
        unsigned char* p = reinterpret_cast<unsigned char*>(g.chp[i]);
        for (int k = 0; k < n * size; ++k) p[k] = (unsigned char)(1 + (k * 7 + i) % 50);
        // texts stay terminated inside their slots; reals get values that no trimming drops
        const int t = g.typ[i];
        if (t == GLO_REEL8 || t == GLO_TRIPLET || t == GLO_MTXCONV) {
            double* d = t == GLO_REEL8 ? reinterpret_cast<double*>(p) : nullptr;
            for (int k = 0; k < n; ++k) {
                if (t == GLO_REEL8) d[k] = 1.5 + k;
                if (t == GLO_TRIPLET) for (double& x : reinterpret_cast<TRIPLET*>(p)[k].pt) x = 2.5 + k;
                if (t == GLO_MTXCONV) {
                    for (double& x : reinterpret_cast<MTXCONV*>(p)[k].ori.pt) x = 3.5;
                    for (double& x : reinterpret_cast<MTXCONV*>(p)[k].mat) x = -4.25;
                }
            }
        }
        if (t == GLO_REEL4)
            for (int k = 0; k < n; ++k) reinterpret_cast<float*>(p)[k] = 0.75f * (float)(k + 1);
        if (t == GLO_TXT20 || t == GLO_TXT40 || t == GLO_TXT80 || t == GLO_TXT256)
            for (int k = 0; k < n; ++k) p[(k + 1) * size - 1] = 0;
    }
    auto refs_none = [](GLOBALE* b) {
        for (int i = 0; i < b->nbt; ++i) {
            int t = b->typ[i];
            if (t == GLO_PNTELT || t == GLO_PNTPRO || t == GLO_LIENELT || t == GLO_LIENPRO || t == GLO_PNTTRA ||
                t == GLO_PNTETA)
                for (int k = 0; k < b->nbe[i]; ++k) reinterpret_cast<int32_t*>(b->chp[i])[k] = t == GLO_PNTETA ? 0 : -1;
            if (t == GLO_NOPLAN) reinterpret_cast<int16_t*>(b->chp[i])[0] = reinterpret_cast<int16_t*>(b->chp[i])[1] = 0;
            if (t == GLO_TRIPLET)
                for (int k = 0; k < 2; ++k) reinterpret_cast<TRIPLET*>(b->chp[i])[k].p0 = reinterpret_cast<TRIPLET*>(b->chp[i])[k].p1 = -1;
            if (t == GLO_PNTSENS)
                for (int k = 0; k < 2; ++k) reinterpret_cast<PNTSENS*>(b->chp[i])[k].p0 = -1;
            if (t == GLO_MTXCONV)
                for (int k = 0; k < 2; ++k) reinterpret_cast<MTXCONV*>(b->chp[i])[k].ori.p0 = reinterpret_cast<MTXCONV*>(b->chp[i])[k].ori.p1 = -1;
        }
    };
    refs_none(&g);
    // With the state of a file read into this empty database, none stays none.
    init_bin_statiques(FIC_VERSION_COURANTE);
    Bytes b = block_bytes(&g);
    reading(b);
    GLOBALE r{};
    int32_t o = 0;
    ASSERT_EQ(bin_lire_structure_globale(&r, &o), 0);
    bin_close_fic();
    EXPECT_EQ(block_bytes(&r), b);
    ASSERT_EQ(r.nbt, g.nbt);
    for (int i = 0; i < g.nbt; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.typ[i], g.typ[i]);
        EXPECT_EQ(r.nbe[i], g.nbe[i]);
        if (g.typ[i] != GLO_GLOBALE && g.typ[i] != GLO_HANDLE && g.nbe[i] > 0) {
            EXPECT_EQ(std::memcmp(r.chp[i], g.chp[i], (size_t)g.nbe[i] * determine_taille_globale(g.typ[i])), 0);
        }
    }
    desalloue_stucture_globale(&r);
    desalloue_stucture_globale(&g);
}


// The layout of the format written out plainly, for blocks of the fields below.
struct PlainEncoder {
    Bytes out;
    void u16(int v) { out.push_back((unsigned char)(v & 0xFF)); out.push_back((unsigned char)((v >> 8) & 0xFF)); }
    void tag(int kind, int32_t d, int32_t w)
    {
        if (d == 0) { out.push_back((unsigned char)(kind + 0x68)); return; }
        if (d > 32000) {
            out.push_back((unsigned char)(kind + 0x40));
            for (int32_t x : {d, w}) for (int b = 0; b < 4; ++b) out.push_back((unsigned char)(((uint32_t)x >> (8 * b)) & 0xFF));
            return;
        }
        if (w != d) { out.push_back((unsigned char)(kind + 0x28)); u16(d); u16(w); return; }
        out.push_back((unsigned char)kind);
        u16(d);
    }
    // An array of n values of `size` bytes whose trailing values are trimmable when `zero(i)`.
    void array(int kind, int32_t n, size_t size, const unsigned char* v, const std::function<bool(int32_t)>& zero)
    {
        int32_t w = n;
        while (w > 0 && zero(w - 1)) --w;
        tag(kind, n, w);
        out.insert(out.end(), v, v + (size_t)w * size);
    }
    void block(const GLOBALE& g)
    {
        std::vector<int16_t> counts;
        for (int i = 0; i < g.nbt; ++i) if (g.typ[i] == GLO_GLOBALE) counts.push_back((int16_t)g.nbe[i]);
        auto int2 = [&](const std::vector<int16_t>& v) {
            array(1, (int32_t)v.size(), 2, reinterpret_cast<const unsigned char*>(v.data()), [&](int32_t i) { return v[(size_t)i] == 0; });
        };
        int2(std::vector<int16_t>(g.typ, g.typ + g.nbt));
        int2(counts);
        for (int i = 0; i < g.nbt; ++i) {
            const int32_t n = g.chp[i] ? g.nbe[i] : 0;
            const unsigned char* v = reinterpret_cast<const unsigned char*>(g.chp[i]);
            switch (g.typ[i]) {
            case GLO_INT2: array(1, n, 2, v, [&](int32_t k) { return reinterpret_cast<const int16_t*>(v)[k] == 0; }); break;
            case GLO_INT4: array(2, n, 4, v, [&](int32_t k) { return reinterpret_cast<const int32_t*>(v)[k] == 0; }); break;
            case GLO_REEL4: array(3, n, 4, v, [&](int32_t k) { return std::fabs(reinterpret_cast<const float*>(v)[k]) <= 1.0E-8; }); break;
            case GLO_REEL8: array(4, n, 8, v, [&](int32_t k) { return std::fabs(reinterpret_cast<const double*>(v)[k]) <= 1.0E-8; }); break;
            case GLO_OCTET: array(5, n, 1, v, [&](int32_t k) { return v[k] == 0; }); break;
            case GLO_TXT80: {
                auto len = [&](int32_t k) { return (int)strnlen(reinterpret_cast<const char*>(v) + 80 * k, 79); };
                int32_t w = n;
                while (w > 0 && len(w - 1) == 0) --w;
                tag(6, n, w);
                for (int32_t k = 0; k < w; ++k) {
                    u16(len(k));
                    out.insert(out.end(), v + 80 * k, v + 80 * k + len(k));
                }
                break;
            }
            default: break;  // nested blocks are left empty here
            }
        }
    }
};

// Thousands of blocks of every size of array, empty fields among them, in one file several times
// as long as the file buffer: every tag and array falls somewhere across a buffer's end. The bytes
// are those of the plain layout, and every block reads back as written.
TEST_F(FilesBlocks, ManyBlocksReadBackAcrossTheFileBuffer)
{
    std::mt19937 rng(18);
    const std::vector<int> kinds = {GLO_INT2, GLO_INT4, GLO_REEL4, GLO_REEL8, GLO_OCTET, GLO_TXT80, GLO_GLOBALE};
    std::vector<GLOBALE> blocks(3000);
    PlainEncoder plain;
    for (GLOBALE& g : blocks) {
        const int nbt = (int)(rng() % 12);
        ASSERT_TRUE(alloue_stucture_globale(nbt, &g));
        for (int i = 0; i < nbt; ++i) {
            const int t = kinds[rng() % kinds.size()];
            g.typ[i] = (int16_t)t;
            if (t == GLO_GLOBALE || rng() % 3 == 0) continue;  // an empty field
            // Mostly small arrays, a few long ones, with zeros at the end now and then.
            const int32_t n = rng() % 20 == 0 ? (int32_t)(rng() % 900) + 1 : (int32_t)(rng() % 9) + 1;
            ASSERT_TRUE(alloue_champs_globale(n, t, &g.chp[i]));
            g.nbe[i] = n;
            const int size = determine_taille_globale(t);
            unsigned char* p = reinterpret_cast<unsigned char*>(g.chp[i]);
            const int32_t nuls = rng() % 4 == 0 ? (int32_t)(rng() % (uint32_t)n) : 0;
            for (int32_t k = 0; k < n - nuls; ++k) {
                unsigned char* x = p + (size_t)k * (size_t)size;
                if (t == GLO_REEL8) reinterpret_cast<double*>(p)[k] = 0.5 + (double)(rng() % 100000) / 7.0;
                else if (t == GLO_REEL4) reinterpret_cast<float*>(p)[k] = 0.25f + (float)(rng() % 1000);
                else if (t == GLO_TXT80) for (int c = 0, l = (int)(rng() % 79); c < l; ++c) x[c] = (unsigned char)('A' + rng() % 26);
                else for (int c = 0; c < size; ++c) x[c] = (unsigned char)(1 + rng() % 255);
            }
        }
        plain.block(g);
    }
    ASSERT_GT(plain.out.size(), (size_t)4 * BIN_TAILLE_TAMPON);

    const Bytes b = written([&] {
        for (GLOBALE& g : blocks) {
            int32_t o = 0;
            ASSERT_EQ(bin_ecrit_structure_globale(&g, &o), 0);
        }
    });
    ASSERT_EQ(b.size(), plain.out.size());
    EXPECT_TRUE(b == plain.out);

    init_bin_statiques(FIC_VERSION_COURANTE);
    reading(b);
    for (size_t j = 0; j < blocks.size(); ++j) {
        SCOPED_TRACE(j);
        const GLOBALE& g = blocks[j];
        GLOBALE r{};
        int32_t o = 0;
        ASSERT_EQ(bin_lire_structure_globale(&r, &o), 0);
        ASSERT_EQ(r.nbt, g.nbt);
        for (int i = 0; i < g.nbt; ++i) {
            EXPECT_EQ(r.typ[i], g.typ[i]);
            EXPECT_EQ(r.nbe[i], g.chp[i] ? g.nbe[i] : 0);
            if (g.chp[i] && g.nbe[i] > 0) {
                EXPECT_EQ(std::memcmp(r.chp[i], g.chp[i], (size_t)g.nbe[i] * determine_taille_globale(g.typ[i])), 0);
            }
        }
        desalloue_stucture_globale(&r);
    }
    // Nothing is left after the last block.
    GLOBALE rien{};
    int32_t o = 0;
    EXPECT_NE(bin_lire_structure_globale(&rien, &o), 0);
    EXPECT_EQ(rien.nbt, 0);
    bin_close_fic();
    for (GLOBALE& g : blocks) desalloue_stucture_globale(&g);
}


// ---- the piece file ----

// Frees a block whose references were never counted in the database.
void libere_sans_compte(GLOBALE* g)
{
    for (int i = 0; i < g->nbt; ++i)
        if (g->typ[i] == GLO_PNTELT && g->chp[i])
            for (int k = 0; k < g->nbe[i]; ++k) reinterpret_cast<int32_t*>(g->chp[i])[k] = -1;
    desalloue_stucture_globale(g);
}

// Counts that a failed read must leave as they were.
struct TableState {
    int32_t elt_h, elt_l, pro_h, pro_l, tra_h, tra_l, eta;
    uint32_t reste;
    int32_t trous;
    uint32_t grand;
    bool operator==(const TableState&) const = default;
};

TableState table_state()
{
    ETAT_ALLOC a{};
    lit_etat_allocC(&a);
    return {pos_glo_elt_gen, pos_fin_elt_gen, pos_glo_pro_gen, pos_fin_pro_gen, pos_glo_tra_gen,
            pos_fin_tra_gen, pos_glo_eta_gen[indpiece_bdd], a.reste, a.nb_trous, a.plus_grand_trou};
}

class FilesPiece : public FilesBase {
protected:
    // A named element; with `next`, its link chain names that element.
    static int add_element(const char* name, int type, int next = -1)
    {
        int n = aj_bdd_elt();
        EXPECT_GT(n, 0);
        e_snom(name, n);
        e_type(type, n);
        if (next > 0) {
            GLOBALE* g = glo_elt(n);
            desalloue_champs_globale(g->nbe[ELT_LIEN], GLO_PNTELT, g->chp[ELT_LIEN]);
            alloue_champs_globale(2, GLO_PNTELT, &g->chp[ELT_LIEN]);
            g->nbe[ELT_LIEN] = 2;
            reinterpret_cast<int32_t*>(g->chp[ELT_LIEN])[0] = -1;
            reinterpret_cast<int32_t*>(g->chp[ELT_LIEN])[1] = num_vers_enr_elt(next);
            i_compt(next);
        }
        return n;
    }
    static int find_element(const char* name)
    {
        char buf[LONG_NOM_MAX + 1];
        for (int n = 0; n <= dernier_elt(); ++n)
            if (valid_elt(n) && l_snom(buf, n) && std::strcmp(buf, name) == 0) return n;
        return -1;
    }
    // The element named by the link chain of element n.
    static int linked(int n)
    {
        GLOBALE* g = glo_elt(n);
        if (!g || g->nbe[ELT_LIEN] < 2) return -1;
        return enr_vers_num_elt(reinterpret_cast<int32_t*>(g->chp[ELT_LIEN])[1]);
    }
    static void make_header(GLOBALE* h, int32_t handles = 0)
    {
        make_block(h, {GLO_GLOBALE, GLO_HANDLE});
        set_field(h, 0, 1, nullptr);
        set_field(h, 1, handles, nullptr);
        GLOBALE* v = reinterpret_cast<GLOBALE*>(h->chp[0]);
        make_block(v, {GLO_INT2, GLO_INT4, GLO_TXT80});
        int16_t version = FIC_VERSION_COURANTE;
        int32_t counts[4] = {nb_entites_fichier_geo(), nb_entites_fichier_pro(), nb_entites_fichier_tra(),
                             nb_entites_fichier_eta()};
        char text[80] = "piece";
        set_field(v, 0, 1, &version);
        set_field(v, 1, 4, counts);
        set_field(v, 2, 1, text);
    }
    // The piece saved by the tests: three linked elements, two profiles, two trajectories, two
    // display states and an environment label.
    void build_piece()
    {
        int c = add_element("C", 2);
        int b = add_element("B", 2, c);
        e_plan(1, add_element("A", 2, b));
        for (int k = 0; k < 2; ++k) {
            int prev = dernier_pro();
            int p = aj_bdd_pro();
            e_lien_pro(p, prev, MAXPRO_gen);
            e_lien_pro(prev, precedent_pro(prev), p);
        }
        aj_bdd_tra();
        aj_bdd_tra();
        set_cycle(1, 5, 1);
        MATIERE m;
        init_matiere(&m);
        std::strcpy(m.str[0], "STEEL");
        m.ree[0] = 7.85;
        EXPECT_TRUE(cre_mat_env());
        EXPECT_TRUE(e_struct_mat_env(&m));
        for (int k = 0; k < 2; ++k) {
            ETAT e;
            init_trietat(&e);
            e.couche = 3 + k;
            EXPECT_GT(e_struct_eta(&e), 0);
        }
    }
    // Gives profile p one machining cycle of the type, labelled by trajectory `tra`.
    static void set_cycle(int p, int type, int tra)
    {
        ASSERT_TRUE(cre_cyc_pro(1, p));
        CYCLE c;
        init_cycle(&c);
        c.tycyc = type;
        c.label = tra;
        ASSERT_TRUE(e_struct_cyc_pro(&c, 0, p));
    }
    static int profile_of_cycle(int type)
    {
        for (int p = 1; p <= dernier_pro(); ++p)
            if (valid_pro(p) && l_tycyc_pro(0, p) == type) return p;
        return -1;
    }
    int save(const char* name, int32_t handles = 0)
    {
        GLOBALE h{};
        make_header(&h, handles);
        int r = ecrit_bdd_bin(dir_.path().c_str(), name, &h);
        desalloue_stucture_globale(&h);
        return r;
    }
    int read(const char* name, int mode = 0, int* version = nullptr)
    {
        GLOBALE h{};
        int v = 0;
        int r = lire_bdd_bin(mode, dir_.path().c_str(), name, 0, &v, &h);
        if (version) *version = v;
        desalloue_stucture_globale(&h);
        return r;
    }
    void reopen()
    {
        ferme_desalloue_bdd();
        ASSERT_EQ(ouvre_alloue_bdd(dir_.path().c_str()), 0);
    }
    // Element n's reals become v(0) .. v(nb - 1).
    template <typename V>
    static void set_reals(int n, int32_t nb, V v)
    {
        GLOBALE* g = glo_elt(n);
        desalloue_champs_globale(g->nbe[ELT_REE], GLO_REEL8, g->chp[ELT_REE]);
        ASSERT_TRUE(alloue_champs_globale(nb, GLO_REEL8, &g->chp[ELT_REE]));
        g->nbe[ELT_REE] = nb;
        double* r = reinterpret_cast<double*>(g->chp[ELT_REE]);
        for (int32_t k = 0; k < nb; ++k) r[k] = v(k);
    }
    // The file `whole` cut at each length fails to read and leaves `state()` and the database's
    // own save as they were.
    template <typename S>
    void expect_cut_reads_change_nothing(const Bytes& whole, std::initializer_list<size_t> cuts, S state)
    {
        const auto before = state();
        ASSERT_EQ(save("before.bin"), 0);
        const Bytes own = file_bytes(dir_.file("before.bin"));
        for (size_t len : cuts) {
            SCOPED_TRACE(len);
            put_file(dir_.file("t.bin"), Bytes(whole.begin(), whole.begin() + (long)len));
            EXPECT_LT(read("t.bin"), 0);
            EXPECT_EQ(state(), before);
            ASSERT_EQ(save("after.bin"), 0);
            EXPECT_TRUE(file_bytes(dir_.file("after.bin")) == own);
        }
    }
};

TEST_F(FilesPiece, RoundTripIntoAFreshDatabase)
{
    build_piece();
    const int elts = total_elt(), pros = total_pro(), tras = pos_fin_tra_gen, etas = pos_glo_eta_gen[indpiece_bdd];
    ASSERT_EQ(save("p.bin"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.file(std::string("p.bin") + BIN_SUFFIXE_TEMP)));
    Bytes first = file_bytes(dir_.file("p.bin"));
    reopen();
    int version = 0;
    ASSERT_EQ(read("p.bin", 0, &version), 0);
    EXPECT_EQ(version, FIC_VERSION_COURANTE);
    EXPECT_EQ(total_elt(), elts);
    EXPECT_EQ(total_pro(), pros);
    EXPECT_EQ(pos_fin_tra_gen, tras);
    EXPECT_EQ(pos_glo_eta_gen[indpiece_bdd], etas);
    const int a = find_element("A"), b = find_element("B"), c = find_element("C");
    ASSERT_GT(a, 0);
    EXPECT_EQ(linked(a), b);
    EXPECT_EQ(linked(b), c);
    ETAT e;
    ASSERT_TRUE(l_struct_eta(&e, etas));
    EXPECT_EQ(e.couche, 4);
    const int p = profile_of_cycle(5);
    ASSERT_GT(p, 0);
    EXPECT_EQ(l_polab_pro(0, p), 1);
    MATIERE m;
    init_matiere(&m);
    EXPECT_GE(l_struct_nom_mat_env(&m, "STEEL"), 0);
    EXPECT_EQ(m.ree[0], 7.85);
    // The same piece gives the same file.
    ASSERT_EQ(save("q.bin"), 0);
    EXPECT_EQ(file_bytes(dir_.file("q.bin")), first);
}

TEST_F(FilesPiece, HeaderOnlyReadAddsNothing)
{
    build_piece();
    ASSERT_EQ(save("p.bin"), 0);
    reopen();
    const int elts = dernier_elt();
    GLOBALE h{};
    int v = 0;
    ASSERT_EQ(lire_bdd_bin(2, dir_.path().c_str(), "p.bin", 0, &v, &h), 0);
    EXPECT_EQ(v, FIC_VERSION_COURANTE);
    ASSERT_EQ(h.nbt, 2);
    GLOBALE* vb = reinterpret_cast<GLOBALE*>(h.chp[0]);
    ASSERT_EQ(vb->nbt, 3);
    EXPECT_STREQ(vb->chp[2], "piece");
    EXPECT_EQ(dernier_elt(), elts);
    EXPECT_EQ(fic_bin, nullptr);
    desalloue_stucture_globale(&h);
}

TEST_F(FilesPiece, MergeKeepsEveryReferenceOfBothSides)
{
    build_piece();
    ASSERT_EQ(save("p.bin"), 0);
    reopen();
    int y = add_element("Y", 2);
    int x = add_element("X", 2, y);
    int p = aj_bdd_pro();
    e_lien_pro(p, 0, MAXPRO_gen);
    e_lien_pro(0, MAXPRO_gen, p);
    aj_bdd_tra();
    const int elts = total_elt(), pros = total_pro(), tras = pos_fin_tra_gen;
    const int planes = lit_max_pla();
    ASSERT_EQ(read("p.bin"), 0);
    maj_pla();
    EXPECT_EQ(linked(find_element("X")), find_element("Y"));
    EXPECT_EQ(find_element("X"), x);
    const int a = find_element("A"), b = find_element("B"), c = find_element("C");
    ASSERT_GT(a, y);
    EXPECT_EQ(linked(a), b);
    EXPECT_EQ(linked(b), c);
    // The file's reference plane (no equivalent to merge with here) is a new plane after the
    // database's, and A lies on it.
    EXPECT_EQ(lit_max_pla(), planes + 1);
    ASSERT_EQ(l_plan(a), planes + 1);
    const int pe = adpla_gen[l_plan(a)]->pos;
    char name[LONG_NOM_MAX + 1];
    ASSERT_TRUE(l_snom(name, pe));
    EXPECT_STREQ(name, "REFERENCE");
    EXPECT_GT(pe, y);
    EXPECT_GT(total_elt(), elts);
    EXPECT_EQ(total_pro(), pros + 2);
    EXPECT_EQ(pos_fin_tra_gen, tras + 2);
    // The cycle's trajectory is the file's second one, now after the database's own.
    const int pc = profile_of_cycle(5);
    ASSERT_GT(pc, p);
    EXPECT_EQ(l_polab_pro(0, pc), tras + 2);
    // The file's profiles are chained after the database's own.
    int n = 0;
    for (int q = suivant_pro(0); q != MAXPRO_gen && n < 10; q = suivant_pro(q)) ++n;
    EXPECT_EQ(n, 3);
}

TEST_F(FilesPiece, OnlyTheLastProfileOfCycleType99IsKept)
{
    build_piece();
    set_cycle(2, 99, 0);
    int p = aj_bdd_pro();
    set_cycle(p, 99, 0);
    ASSERT_EQ(save("p.bin"), 0);
    reopen();
    ASSERT_EQ(read("p.bin"), 0);
    int kept = 0, last = -1;
    for (int q = 1; q <= dernier_pro(); ++q)
        if (valid_pro(q) && l_tycyc_pro(0, q) == 99) ++kept, last = q;
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(last, dernier_pro());
}

TEST_F(FilesPiece, SectionIndexesOfAFreshDatabase)
{
    struct Case {
        const char* name;
        int (*write)(int32_t*);
        std::string bytes;  // a prefix of the section
    } cases[] = {
        // highest slot 11, last number 11: a = b = 7, then slots 4 .. 11 minus 4
        {"elements", ecrit_bdd_geo,
         "02 0A 00 07 00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 "
         "05 00 00 00 06 00 00 00 07 00 00 00"},
        {"profile 0 alone", ecrit_bdd_pro, "02 02 00 FF FF FF FF FF FF FF FF"},
        {"no trajectory", ecrit_bdd_tra, "02 02 00 FF FF FF FF FF FF FF FF"},
        {"default display state alone", ecrit_bdd_eta, "02 01 00 FF FF FF FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t o = 0;
        Bytes b = written([&] { EXPECT_EQ(c.write(&o), 0); });
        Bytes want = hex(c.bytes);
        ASSERT_GE(b.size(), want.size());
        EXPECT_EQ(Bytes(b.begin(), b.begin() + (long)want.size()), want);
        EXPECT_EQ(o, (int32_t)b.size());
        if (c.write != ecrit_bdd_geo) {
            EXPECT_EQ(b.size(), want.size());
        }
    }
}

TEST_F(FilesPiece, ReferencesAreShiftedPastTheDatabasesSlots)
{
    while (pos_glo_elt_gen < 20) e_type(2, aj_bdd_elt());
    init_bin_statiques(FIC_VERSION_COURANTE);
    ASSERT_EQ(nb_elts_sautes_lecture(), 0);
    GLOBALE g{};
    make_block(&g, {GLO_PNTELT});
    int32_t refs[] = {4, 2, -1};
    set_field(&g, 0, 3, refs);
    Bytes b = block_bytes(&g);
    libere_sans_compte(&g);
    reading(b);
    GLOBALE r{};
    int32_t o = 0;
    ASSERT_EQ(bin_lire_structure_globale(&r, &o), 0);
    bin_close_fic();
    const int32_t* v = reinterpret_cast<const int32_t*>(r.chp[0]);
    EXPECT_EQ(v[0], 21);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], -1);
    libere_sans_compte(&r);
}

TEST_F(FilesPiece, MergeArgumentTwoStopsAfterTheFirstType200)
{
    add_element("T1", 2);
    add_element("T2", 200);
    add_element("T3", 2);
    aj_bdd_pro();
    ASSERT_EQ(save("p.bin"), 0);
    // Mode 3, and merge argument 2 given for a whole read: the sections after the elements are
    // still found.
    for (int mode : {3, 0}) {
        SCOPED_TRACE(mode);
        reopen();
        const int pros = total_pro();
        GLOBALE h{};
        int v = 0;
        ASSERT_EQ(lire_bdd_bin(mode, dir_.path().c_str(), "p.bin", 2, &v, &h), 0);
        desalloue_stucture_globale(&h);
        EXPECT_GT(find_element("T2"), 0);
        EXPECT_EQ(find_element("T3"), -1);
        EXPECT_EQ(total_pro(), pros + (mode == 0 ? 1 : 0));
    }
}

TEST_F(FilesPiece, AFullTableRefusesTheWholeFile)
{
    build_piece();
    ASSERT_EQ(save("p.bin"), 0);
    reopen();
    while (pos_glo_elt_gen + 5 < MAXELT_gen) aj_bdd_elt();
    const TableState before = table_state();
    EXPECT_EQ(read("p.bin"), FIC_ERR_CAPACITE);
    EXPECT_EQ(table_state(), before);
}

// A database filled with elements until it takes no more, under each limit, saved: it reads back
// into a fresh database of the same limit, whole (its own save gives the same bytes); with one
// element more in the fresh database the file is refused, the table as it was.
TEST_F(FilesPiece, AFullDatabaseReopensUnderItsOwnLimit)
{
    for (int limite : {500, 1000, 4000}) {
        SCOPED_TRACE(limite);
        ferme_desalloue_bdd();
        const std::string limites = "MAXLOC 16000000\nMAXELT " + std::to_string(limite) + "\nMAXPRO 50\nMAXTRA 50\n";
        ASSERT_EQ(open_db(dir_, limites), 0);
        int n = 0, dernier = 0;
        while ((n = aj_bdd_elt()) > 0) {
            e_type(2, n);
            e_snom(("E" + std::to_string(n)).c_str(), n);
            dernier = n;
        }
        ASSERT_GT(dernier, limite - 20);
        const int elts = total_elt();
        ASSERT_EQ(save("full.bin"), 0);
        const Bytes premier = file_bytes(dir_.file("full.bin"));
        reopen();
        ASSERT_EQ(read("full.bin"), 0);
        EXPECT_EQ(total_elt(), elts);
        EXPECT_EQ(dernier_elt(), dernier);
        ASSERT_EQ(save("again.bin"), 0);
        EXPECT_TRUE(file_bytes(dir_.file("again.bin")) == premier);
        // One element more than the piece leaves room for.
        reopen();
        ASSERT_GT(aj_bdd_elt(), 0);
        const TableState before = table_state();
        EXPECT_EQ(read("full.bin"), FIC_ERR_CAPACITE);
        EXPECT_EQ(table_state(), before);
    }
}

TEST_F(FilesPiece, FailedSaveLeavesTheFormerFileWhole)
{
    build_piece();
    ASSERT_EQ(save("p.bin"), 0);
    Bytes before = file_bytes(dir_.file("p.bin"));
    add_element("D", 2);
    EXPECT_EQ(save("p.bin", 40000), FIC_ERR_COMPTE16);
    EXPECT_EQ(file_bytes(dir_.file("p.bin")), before);
    EXPECT_FALSE(std::filesystem::exists(dir_.file(std::string("p.bin") + BIN_SUFFIXE_TEMP)));
    EXPECT_EQ(fic_bin, nullptr);
    EXPECT_EQ(save("absent/p.bin"), FIC_ERR_OUVERTURE);
}

// With no database open (its opening failed, or it was closed) a save is refused before any file
// is touched: the former file stays whole and no file is left beside it; a read is refused too.
// The database opened again saves and reads as before.
TEST_F(FilesPiece, NoDatabaseOpenRefusesTheSaveAndKeepsTheFile)
{
    build_piece();
    ASSERT_EQ(save("p.bin"), 0);
    const Bytes before = file_bytes(dir_.file("p.bin"));
    const auto folder = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> files = folder();
    struct Case {
        const char* what;
        std::function<void()> close;
    };
    const Case cases[] = {
        // The allocator opens but the element table does not fit in it.
        {"failed opening", [&] { ASSERT_NE(open_db(dir_, "MAXLOC 64000\nMAXELT 10000000\n"), 0); }},
        {"closed", [] { ferme_desalloue_bdd(); }},
        // A slot this process never opened: its counters are zero, its tables missing.
        {"never opened",
         [&] {
             ASSERT_NE(open_db(dir_, "MAXLOC 64000\nMAXELT 10000000\n"), 0);
             pos_glo_elt_gen = pos_fin_elt_gen = pos_glo_pro_gen = pos_fin_pro_gen = 0;
             pos_glo_tra_gen = pos_fin_tra_gen = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ferme_desalloue_bdd();
        c.close();
        GLOBALE h{};
        EXPECT_EQ(ecrit_bdd_bin(dir_.path().c_str(), "p.bin", &h), FIC_ERR_SANS_BDD);
        EXPECT_EQ(ecrit_bdd_bin(dir_.path().c_str(), "new.bin", &h), FIC_ERR_SANS_BDD);
        for (auto section : {ecrit_bdd_geo, ecrit_bdd_pro, ecrit_bdd_tra, ecrit_bdd_eta, ecrit_bdd_env}) {
            int32_t o = 0;
            EXPECT_EQ(section(&o), FIC_ERR_SANS_BDD);
            EXPECT_EQ(o, 0);
        }
        EXPECT_EQ(fic_bin, nullptr);
        EXPECT_EQ(file_bytes(dir_.file("p.bin")), before);
        EXPECT_EQ(folder(), files);
        int v = 0;
        EXPECT_EQ(lire_bdd_bin(0, dir_.path().c_str(), "p.bin", 0, &v, &h), FIC_ERR_SANS_BDD);
        EXPECT_EQ(h.nbt, 0);
        EXPECT_EQ(fic_bin, nullptr);
    }
    ASSERT_EQ(open_db(dir_, limits), 0);
    ASSERT_EQ(read("p.bin"), 0);
    EXPECT_GT(find_element("A"), 0);
    ASSERT_EQ(save("again.bin"), 0);
    EXPECT_EQ(file_bytes(dir_.file("again.bin")), before);
}

TEST_F(FilesPiece, AShortWriteAnywhereKeepsTheFormerFile)
{
    build_piece();
    ASSERT_EQ(save("p.bin"), 0);
    const Bytes before = file_bytes(dir_.file("p.bin"));
    add_element("D", 2);
    for (int32_t at : {0, 1, 2, 40, (int32_t)before.size() / 2, (int32_t)before.size()}) {
        SCOPED_TRACE(at);
        bin_panne_ecriture(at);
        EXPECT_LT(save("p.bin"), 0);
        bin_panne_ecriture(-1);
        EXPECT_EQ(file_bytes(dir_.file("p.bin")), before);
        EXPECT_FALSE(std::filesystem::exists(dir_.file(std::string("p.bin") + BIN_SUFFIXE_TEMP)));
    }
    ASSERT_EQ(save("p.bin"), 0);
    EXPECT_GT(file_bytes(dir_.file("p.bin")).size(), before.size());
}

TEST_F(FilesPiece, MissingOrForeignFiles)
{
    EXPECT_EQ(read("none.bin"), FIC_ERR_OUVERTURE);
    put_file(dir_.file("text.bin"), Bytes{'h', 'e', 'l', 'l', 'o'});
    EXPECT_LT(read("text.bin"), 0);
    put_file(dir_.file("empty.bin"), hex("69 69"));
    EXPECT_EQ(read("empty.bin"), BIN_ERR_MARQUE);
    EXPECT_EQ(fic_bin, nullptr);
}

TEST_F(FilesPiece, TruncatedFilesChangeNothing)
{
    build_piece();
    ASSERT_EQ(save("p.bin"), 0);
    Bytes whole = file_bytes(dir_.file("p.bin"));
    reopen();
    add_element("X", 2);
    read("p.bin");  // a first read settles the allocator's increments
    const TableState before = table_state();
    for (size_t len = 0; len < whole.size(); len += 1 + len / 16) {
        SCOPED_TRACE(len);
        put_file(dir_.file("t.bin"), Bytes(whole.begin(), whole.begin() + (long)len));
        EXPECT_LT(read("t.bin"), 0);
        EXPECT_EQ(table_state(), before);
    }
}

// A piece of several megabytes, whose blocks are read into room shared by many of them: a read
// that fails at any depth gives all of it back and leaves the database, a deleted element
// included, as it was.
TEST_F(FilesPiece, AFailedReadOfALargePieceChangesNothing)
{
    ferme_desalloue_bdd();
    ASSERT_EQ(open_db(dir_, "MAXLOC 16000000\nMAXELT 70000\nMAXPRO 50\nMAXTRA 50\n"), 0);
    for (int i = 0; i < 20000; ++i) {
        const int n = add_element(("E" + std::to_string(i)).c_str(), 2);
        double p[6] = {i * 1.0, i * 2.0, 0.5, i + 10.0, i - 3.0, 1.25};
        e_tabfca(3, 2, p, n);
    }
    // One block larger than the room shared by the others.
    const int32_t nb_reels = 200000;
    set_reals(add_element("BIG", 2), nb_reels, [](int32_t k) { return k * 0.5 + 1.0; });
    build_piece();
    ASSERT_EQ(save("p.bin"), 0);
    const Bytes whole = file_bytes(dir_.file("p.bin"));
    ASSERT_GT(whole.size(), (size_t)2 << 20);
    reopen();
    add_element("X", 2);
    sup_bdd_elt(add_element("Y", 2));
    // A first read failing at the end settles the allocator's increments.
    put_file(dir_.file("t.bin"), Bytes(whole.begin(), whole.end() - 1));
    EXPECT_LT(read("t.bin"), 0);
    // The tables and every free byte (the holes may lie otherwise once the room was carved).
    auto state = [] {
        const auto [increments, libre] = allocator_room();
        return std::vector<int64_t>{pos_glo_elt_gen, pos_fin_elt_gen, pos_glo_pro_gen, pos_fin_pro_gen,
                                    pos_glo_tra_gen, pos_fin_tra_gen, pos_glo_eta_gen[indpiece_bdd],
                                    increments, (int64_t)libre};
    };
    expect_cut_reads_change_nothing(whole, {whole.size() / 5, whole.size() / 2, whole.size() - 200, whole.size() - 1},
                                    state);
    // The whole file still reads, next to what the database holds.
    ASSERT_EQ(read("p.bin"), 0);
    EXPECT_GT(find_element("E19999"), 0);
    const int big = find_element("BIG");
    ASSERT_GT(big, 0);
    const GLOBALE* g = glo_elt(big);
    ASSERT_EQ(g->nbe[ELT_REE], nb_reels);
    const double* r = reinterpret_cast<const double*>(g->chp[ELT_REE]);
    int32_t faux = 0;
    for (int32_t k = 0; k < nb_reels; ++k) faux += r[k] != k * 0.5 + 1.0;
    EXPECT_EQ(faux, 0);
}

// A section of many blocks is coded by several threads: the file has the bytes one thread gives,
// with blocks too large for a thread's memory in the middle of a run, and a block that cannot be
// written fails the save the same way.
TEST_F(FilesPiece, SectionsCodedBySeveralThreadsGiveTheBytesOfOne)
{
    ferme_desalloue_bdd();
    ASSERT_EQ(open_db(dir_, "MAXLOC 32000000\nMAXELT 80000\nMAXPRO 50\nMAXTRA 50\n"), 0);
    const int first = dernier_elt() + 1;
    std::mt19937 g(5);
    for (int i = 0; i < 70000; ++i) {
        const int n = add_element(("E" + std::to_string(g() % 100000)).c_str(), 2);
        double p[6] = {i * 1.0, -0.5 * i, (double)(g() % 7), 0, 0, 0};
        e_tabfca(3, 1 + (int)(g() % 2), p, n);
    }
    // Blocks of more than a buffer inside the second and the last runs.
    for (int at : {first + 30000, first + 30001, first + 69000})
        set_reals(at, 20000, [at](int32_t k) { return at + k * 0.125; });
    build_piece();
    const int avant = fic_passes_max(1);
    ASSERT_EQ(save("one.bin"), 0);
    const Bytes one = file_bytes(dir_.file("one.bin"));
    for (int passes : {2, 3, 4, 8}) {
        SCOPED_TRACE(passes);
        fic_passes_max(passes);
        ASSERT_EQ(save("many.bin"), 0);
        EXPECT_TRUE(file_bytes(dir_.file("many.bin")) == one);
    }
    // A count that does not fit 16 bits, in the third run.
    GLOBALE* b = glo_elt(first + 50000);
    ASSERT_TRUE(alloue_champs_globale(40000, GLO_GLOBALE, &b->chp[ELT_HIS]));
    b->nbe[ELT_HIS] = 40000;
    int attendu = 0;
    for (int passes : {1, 4}) {
        SCOPED_TRACE(passes);
        fic_passes_max(passes);
        const int r = save("one.bin");
        EXPECT_LT(r, 0);
        if (passes == 1) attendu = r;
        EXPECT_EQ(r, attendu);
        EXPECT_TRUE(file_bytes(dir_.file("one.bin")) == one);
    }
    desalloue_champs_globale(40000, GLO_GLOBALE, b->chp[ELT_HIS]);
    b->chp[ELT_HIS] = nullptr;
    b->nbe[ELT_HIS] = 0;
    fic_passes_max(avant);
}

// A block that only a new increment holds: a read that fails after taking it gives the increment
// back: the allocator has the room it had, and the database is as it was.
TEST_F(FilesPiece, AFailedReadGivesBackTheIncrementItTook)
{
    ferme_desalloue_bdd();
    ASSERT_EQ(open_db(dir_, "MAXLOC 8000000\nMAXELT 1000\nMAXPRO 50\nMAXTRA 50\n"), 0);
    const int32_t nb_reels = 990000;
    set_reals(add_element("BIG", 2), nb_reels, [](int32_t k) { return k + 0.25; });
    build_piece();
    ASSERT_EQ(save("p.bin"), 0);
    const Bytes whole = file_bytes(dir_.file("p.bin"));
    reopen();
    add_element("X", 2);
    sup_bdd_elt(add_element("Y", 2));
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    ASSERT_LT(e.reste, 8u * (uint32_t)nb_reels);
    expect_cut_reads_change_nothing(whole, {whole.size() / 2, whole.size() - 1}, allocator_room);
    ASSERT_EQ(read("p.bin"), 0);
    const int big = find_element("BIG");
    ASSERT_GT(big, 0);
    const GLOBALE* g = glo_elt(big);
    ASSERT_EQ(g->nbe[ELT_REE], nb_reels);
    EXPECT_EQ(reinterpret_cast<const double*>(g->chp[ELT_REE])[nb_reels - 1], nb_reels - 1 + 0.25);
}

// A piece read into a database of its own, some of its records changed, renamed or deleted
// afterwards: closing that database gives back every byte it took, once.
TEST_F(FilesPiece, ClosingADatabaseReadGivesBackAllItsMemory)
{
    ferme_desalloue_bdd();
    ASSERT_EQ(open_db(dir_, "MAXLOC 8000000\nMAXELT 20000\nMAXPRO 50\nMAXTRA 50\n"), 0);
    int next = -1;
    for (int k = 0; k < 3000; ++k) next = add_element(("E" + std::to_string(k)).c_str(), 2, k % 3 ? next : -1);
    build_piece();
    ASSERT_EQ(save("p.bin"), 0);
    affecte_maxi_bdd_annexes(5, 20000, MAXPRO_gen_bdd[0], MAXPLA_gen_bdd[0], MAXTRA_gen_bdd[0]);
    for (int changed = 0; changed < 2; ++changed) {
        SCOPED_TRACE(changed);
        const ETAT_ALLOC before = allocator_state();
        ASSERT_EQ(ouvre_bdd_annexe(5), 0);
        ASSERT_EQ(indpiece_bdd, 5);
        ASSERT_EQ(read("p.bin"), 0);
        ASSERT_GT(dernier_elt(), 3000);
        if (changed) {
            for (int n = 20; n < dernier_elt(); n += 7) e_snom("A LONGER NAME THAN BEFORE", n);
            for (int n = 21; n < dernier_elt(); n += 11) sup_bdd_elt(n);
            set_reals(25, 300, [](int32_t k) { return k * 0.5; });
        }
        EXPECT_EQ(ferme_bdd_annexe(5), 1);
        expect_allocator_back_to(before);
        EXPECT_EQ(allocator_state().nb_trous_joints, 0);
    }
}

// The records of a large table emptied from a slot up, looked over by several threads, give back
// what the walk one record after the other gives back: the same free bytes and increments, the
// same counts of the elements that stay, every record emptied. Records with counted links and
// with nested blocks lie among plain ones, at random; the piece is read from its file, so that
// its records lie one after the other as after an open.
TEST_F(FilesPiece, ATableEmptiedOnSeveralThreadsGivesBackWhatOneThreadDoes)
{
    const char* limits = "MAXLOC 16000000\nMAXELT 80000\nMAXPRO 50\nMAXTRA 50\n";
    ferme_desalloue_bdd();
    ASSERT_EQ(open_db(dir_, limits), 0);
    std::mt19937 gen(2030);
    std::vector<int> elts;
    for (int i = 0; i < 60000; ++i) {
        const int vers = !elts.empty() && gen() % 6 == 0 ? elts[gen() % elts.size()] : -1;
        const int n = add_element(("E" + std::to_string(i)).c_str(), 2, vers);
        double p[6] = {i * 1.0, i * 0.5, 0, i + 1.0, 2.0, 0};
        e_tabfca(3, 2, p, n);
        if (gen() % 5 == 0) set_reals(n, 1 + (int32_t)(gen() % 40), [i](int32_t k) { return i + k * 0.25; });
        if (gen() % 40 == 0) {
            GLOBALE* g = glo_elt(n);
            ASSERT_TRUE(alloue_champs_globale(1, GLO_GLOBALE, &g->chp[ELT_HIS]));
            g->nbe[ELT_HIS] = 1;
            GLOBALE* h = reinterpret_cast<GLOBALE*>(g->chp[ELT_HIS]);
            make_block(h, {GLO_INT4, GLO_REEL8});
            const int32_t v[3] = {i, 1, 2};
            const double r[2] = {0.5, i * 2.0};
            set_field(h, 0, 3, v);
            set_field(h, 1, 2, r);
        }
        if (gen() % 97 == 0) sup_bdd_elt(n);
        elts.push_back(n);
    }
    // Links to later elements too: their records are emptied before the one naming them.
    for (int k = 0; k < 3000; ++k) {
        const size_t i = gen() % (elts.size() - 1), j = i + 1 + gen() % (elts.size() - 1 - i);
        GLOBALE* g = glo_elt(elts[i]);
        if (g->nbe[ELT_LIEN] >= 2) continue;
        desalloue_champs_globale(g->nbe[ELT_LIEN], GLO_PNTELT, g->chp[ELT_LIEN]);
        ASSERT_TRUE(alloue_champs_globale(2, GLO_PNTELT, &g->chp[ELT_LIEN]));
        g->nbe[ELT_LIEN] = 2;
        reinterpret_cast<int32_t*>(g->chp[ELT_LIEN])[0] = -1;
        reinterpret_cast<int32_t*>(g->chp[ELT_LIEN])[1] = num_vers_enr_elt(elts[j]);
        i_compt(elts[j]);
    }
    build_piece();
    ASSERT_EQ(save("p.bin"), 0);
    struct Vu {
        std::vector<int> comptes;  // of the elements that stay, by number
        int32_t pleins = 0;        // records of the slots emptied that still hold fields
        int32_t increments = 0;
        uint64_t libre = 0;
        bool operator==(const Vu&) const = default;
    };
    // The slots from `bas` up emptied on at most `fils` threads.
    auto vide = [&](int fils, bool tout) {
        Vu v;
        ferme_desalloue_bdd();
        EXPECT_EQ(open_db(dir_, limits), 0);
        EXPECT_EQ(read("p.bin"), 0);
        const int32_t haut = pos_glo_elt_gen, bas = tout ? 0 : haut / 8;
        EXPECT_GT(haut - bas, 50000);
        const int avant = glo_fils_max(fils);
        RENDU_GROUPE g;
        desalloue_table_globale_groupe(tab_glo_elt_gen + bas, haut - bas, &g);
        fin_groupe_allocC(&g);
        glo_fils_max(avant);
        for (int32_t s = bas; s <= haut; ++s) v.pleins += tab_glo_elt_gen[s].nbt != 0;
        for (int n = 0; n <= dernier_elt(); ++n)
            if (const GLOBALE* e = glo_elt(n); e && e->nbt > 0) v.comptes.push_back(l_compt(n));
        std::tie(v.increments, v.libre) = allocator_room();
        return v;
    };
    for (bool tout : {false, true}) {
        SCOPED_TRACE(tout ? "the whole table" : "from an eighth up");
        const Vu un = vide(1, tout);
        EXPECT_EQ(un.pleins, 0);
        if (!tout) {
            ASSERT_GT(un.comptes.size(), 1000u);
            EXPECT_GT(std::count_if(un.comptes.begin(), un.comptes.end(), [](int c) { return c > 0; }), 100);
        }
        for (int fils : {2, 3, 8}) {
            SCOPED_TRACE(fils);
            EXPECT_TRUE(vide(fils, tout) == un);
        }
    }
}

// After a read the database is what the whole compaction leaves: deleted elements nothing points
// to are gone, referenced ones stay, whether they come from the file or were in the database; a
// compaction run once more changes nothing of the database's own save.
TEST_F(FilesPiece, AReadLeavesWhatTheCompactionLeaves)
{
    const struct {
        const char* name;
        bool delete_free;        // the file holds a deleted element nothing points to
        bool delete_referenced;  // the file holds a deleted element that another one names
        bool database_deleted;   // the database read into holds a deleted element
        std::vector<std::string> kept;
    } cases[] = {
        {"live elements only", false, false, false, {"A", "B", "C", "D"}},
        {"a deleted element in the file", true, false, false, {"A", "B", "C"}},
        {"a deleted element still named", false, true, false, {"A", "B", "C", "D"}},
        {"a deleted element in the database", false, false, true, {"A", "B", "C", "D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        const int ec = add_element("C", 2);
        add_element("B", 2, ec);
        add_element("A", 2);
        const int ed = add_element("D", 2);
        if (c.delete_free) sup_bdd_elt(ed);
        if (c.delete_referenced) sup_bdd_elt(ec);
        ASSERT_EQ(save("p.bin"), 0);
        reopen();
        if (c.database_deleted) sup_bdd_elt(add_element("X", 2));
        ASSERT_EQ(read("p.bin"), 0);
        std::vector<std::string> names;
        char buf[LONG_NOM_MAX + 1];
        for (int n = NB_ELT_RESERVES; n <= dernier_elt(); ++n)
            if (glo_elt(n) && l_snom(buf, n)) names.push_back(buf);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.kept);
        EXPECT_EQ(pos_glo_elt_gen, pos_fin_elt_gen);
        ASSERT_EQ(save("after.bin"), 0);
        const Bytes after = file_bytes(dir_.file("after.bin"));
        compact_elt();
        ASSERT_EQ(save("again.bin"), 0);
        EXPECT_TRUE(file_bytes(dir_.file("again.bin")) == after);
    }
}

// The plane table as its readers give it, record by record.
struct PlaneRecord {
    int pos, pla_ref, typ_vue;
    std::vector<double> values;
    std::string name;
    bool operator==(const PlaneRecord&) const = default;
};

std::vector<PlaneRecord> plane_table()
{
    std::vector<PlaneRecord> t;
    for (int i = 0; i <= MAXPLA_gen; ++i) {
        PlaneRecord r{};
        double mat[9], ori[3], c0 = 0, c1 = 0;
        char nom[256];
        EXPECT_EQ(lire_tab_pla(i, &r.pos, &r.pla_ref, &r.typ_vue, mat, ori, &c0, &c1, nom), 1);
        r.values.assign(mat, mat + 9);
        r.values.insert(r.values.end(), ori, ori + 3);
        r.values.push_back(c0);
        r.values.push_back(c1);
        r.name = nom;
        t.push_back(r);
    }
    return t;
}

// A plane element of the given type and number with its 14 values, then its origin and axes.
int add_plane_element(const char* name, int type, int num, double seed)
{
    int e = aj_bdd_elt();
    EXPECT_GT(e, 0);
    e_type(type, e);
    e_snom(name, e);
    e_plan(num, e);
    double v[14];
    for (int k = 0; k < 14; ++k) v[k] = seed + k;
    e_tabfca(1, 14, v, e);
    for (int k = 0; k < 4; ++k) {
        int a = aj_bdd_elt();
        EXPECT_GT(a, 0);
        e_type(k == 0 ? 1 : 5, a);
        e_plan(num, a);
    }
    return e;
}

TEST_F(FilesPiece, AReadBuildsThePlaneTableOfAFullRebuild)
{
    const struct {
        const char* name;
        bool database_planes;    // the database read into holds plane elements of its own
        bool database_deleted;   // and a deleted element
        bool file_deleted_plane; // the file holds a deleted plane element
        bool file_same_number;   // two planes of the file hold the same number
    } cases[] = {
        {"into a fresh database", false, false, false, false},
        {"into a database with planes", true, false, false, false},
        {"into a database with a deleted element", true, true, false, false},
        {"a deleted plane in the file", false, false, true, false},
        {"two planes of one number in the file", true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        add_element("A", 2);
        add_plane_element("P2", 10, 2, 100);
        add_element("B", 2);
        const int p3 = add_plane_element("P3", 11, 3, 200);
        add_plane_element("P4", 12, c.file_same_number ? 2 : 4, 300);
        add_element("C", 2);
        if (c.file_deleted_plane) sup_bdd_elt(p3);
        ASSERT_EQ(save("p.bin"), 0);
        reopen();
        if (c.database_planes) {
            add_element("X", 2);
            add_plane_element("Q5", 13, 5, 400);
        }
        if (c.database_deleted) sup_bdd_elt(add_element("Y", 2));
        ASSERT_EQ(read("p.bin"), 0);
        const std::vector<PlaneRecord> after_read = plane_table();
        const int count = lit_max_pla();
        maj_pla();
        EXPECT_EQ(lit_max_pla(), count);
        EXPECT_TRUE(plane_table() == after_read);
        // The file's planes are in the table.
        int from_file = 0;
        char buf[LONG_NOM_MAX + 1];
        for (const PlaneRecord& r : after_read)
            if (r.pos > 0 && l_snom(buf, r.pos) && buf[0] == 'P') ++from_file;
        EXPECT_EQ(from_file, 3 - (c.file_deleted_plane ? 1 : 0) - (c.file_same_number ? 1 : 0));
    }
}

// A read whose placed elements include deleted ones nothing points to (a view run of the file
// taken over by the database's, a deleted element of the file) removes only those, without
// looking at the others again: the database, its save, its plane table and what a further
// compaction would find are those of the whole compaction.
TEST_F(FilesPiece, AReadRemovingWhatItPlacedLeavesWhatTheWholeCompactionLeaves)
{
    const struct {
        const char* name;
        bool database_view;     // the database holds the view run the file's is merged into
        bool file_deleted;      // the file holds a deleted element nothing points to
        bool file_named;        // the file holds a deleted element that another one names
        bool database_named;    // the database holds a deleted element that another one names
    } cases[] = {
        {"a view run taken over", true, false, false, false},
        {"a view run taken over and a deleted element", true, true, false, false},
        {"a view run taken over and a deleted element still named", true, true, true, false},
        {"into a database with a deleted element still named", true, false, false, true},
        {"a deleted element of the file, no view run", false, true, false, false},
    };
    auto view_run = [](const char* name) {
        const int e = add_plane_element(name, 13, 2, 500);
        EXPECT_EQ(cre_geo(e), 1);
        EXPECT_EQ(all_ent_geo(1, e), 1);
        EXPECT_EQ(e_ent_geo(0, 12113, e), 1);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        add_element("A", 2);
        view_run("V");
        const int b = add_element("B", 2);
        add_plane_element("P3", 11, 3, 200);
        add_element("C", 2, b);
        if (c.file_deleted) sup_bdd_elt(add_element("D", 2));
        if (c.file_named) sup_bdd_elt(b);
        for (int k = 0; k < 30; ++k) add_element(("E" + std::to_string(k)).c_str(), 2);
        ASSERT_EQ(save("p.bin"), 0);
        Bytes saved[2];
        std::vector<PlaneRecord> planes[2];
        int utile[2] = {-1, -1}, last[2] = {-1, -1};
        for (int entiere = 0; entiere < 2; ++entiere) {
            reopen();
            if (c.database_view) {
                add_element("X", 2);
                view_run("W");
            }
            if (c.database_named) {
                const int y = add_element("Y", 2);
                add_element("Z", 2, y);
                sup_bdd_elt(y);
            }
            const int before = dernier_elt();
            const bool avant = fic_compaction_entiere(entiere == 1);
            const int r = read("p.bin");
            fic_compaction_entiere(avant);
            ASSERT_EQ(r, 0);
            // The file's view run and its deleted element are gone, the rest is there.
            std::vector<std::string> names;
            char nom[LONG_NOM_MAX + 1];
            for (int n = before + 1; n <= dernier_elt(); ++n)
                if (glo_elt(n) && l_snom(nom, n) && nom[0] && std::strncmp(nom, "REFERENCE", 9) != 0) names.push_back(nom);
            std::vector<std::string> kept = {"A", "B", "P3", "C"};
            if (!c.database_view) kept.insert(kept.begin() + 1, "V");
            for (int k = 0; k < 30; ++k) kept.push_back("E" + std::to_string(k));
            EXPECT_EQ(names, kept);
            last[entiere] = dernier_elt();
            planes[entiere] = plane_table();
            utile[entiere] = utilite_compact_elt();
            ASSERT_EQ(save("after.bin"), 0);
            saved[entiere] = file_bytes(dir_.file("after.bin"));
        }
        EXPECT_EQ(last[0], last[1]);
        EXPECT_TRUE(saved[0] == saved[1]);
        EXPECT_TRUE(planes[0] == planes[1]);
        EXPECT_EQ(utile[0], utile[1]);
    }
}

// A read decoding whole blocks and converting only the fields that need it gives the database
// of a read field by field that converts every field (the one taken when blocks go to the C
// library): the same saved bytes and plane table, whatever the planes merged and the records
// skipped. The file holds elements on work planes 0 to 3, linked elements, plane elements and
// one deleted element.
TEST_F(FilesPiece, ReadsOfWholeAndFieldByFieldBlocksGiveTheSameDatabase)
{
    const struct {
        const char* name;
        bool database_element;  // the database read into holds a plain element (nothing skipped)
        bool database_planes;   // and plane elements of its own
    } cases[] = {
        {"into a fresh database", false, false},
        {"into a database with an element", true, false},
        {"into a database with planes", true, true},
    };
    reopen();
    add_element("A", 2);
    add_plane_element("P2", 10, 2, 100);
    for (int plan = 0; plan < 4; ++plan) e_plan(plan, add_element(("N" + std::to_string(plan)).c_str(), 2));
    const int c = add_element("C", 2);
    e_plan(3, add_element("B", 2, c));
    add_plane_element("P3", 11, 3, 200);
    add_plane_element("P1", 12, 1, 300);
    sup_bdd_elt(add_element("D", 2));
    ASSERT_EQ(save("p.bin"), 0);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Bytes saved[2];
        std::vector<PlaneRecord> planes[2];
        for (int par_champs = 0; par_champs < 2; ++par_champs) {
            ferme_desalloue_bdd();
            systeme_allocC(par_champs);
            ASSERT_EQ(ouvre_alloue_bdd(dir_.path().c_str()), 0);
            if (k.database_element) add_element("X", 2);
            if (k.database_planes) add_plane_element("Q1", 10, 1, 400);
            const int r = read("p.bin");
            const int w = r == 0 ? save("after.bin") : -1;
            if (w == 0) saved[par_champs] = file_bytes(dir_.file("after.bin"));
            planes[par_champs] = plane_table();
            // Blocks taken from the C library go back to it.
            ferme_desalloue_bdd();
            systeme_allocC(0);
            ASSERT_EQ(ouvre_alloue_bdd(dir_.path().c_str()), 0);
            ASSERT_EQ(r, 0);
            ASSERT_EQ(w, 0);
        }
        ASSERT_FALSE(saved[0].empty());
        EXPECT_TRUE(saved[0] == saved[1]);
        EXPECT_TRUE(planes[0] == planes[1]);
    }
}

TEST_F(FilesPiece, IndexesNamingWrongSlotsAreRefused)
{
    build_piece();
    ASSERT_EQ(save("p.bin"), 0);
    Bytes whole = file_bytes(dir_.file("p.bin"));
    // The element index follows the header block; find its tag (kind 2) after the header.
    GLOBALE h{};
    make_header(&h);
    size_t at = block_bytes(&h).size();
    desalloue_stucture_globale(&h);
    ASSERT_TRUE(whole[at] == 0x02 || whole[at] == 0x2A);
    size_t values = at + (whole[at] == 0x02 ? 3 : 5);
    const TableState before = table_state();
    struct Case {
        const char* name;
        size_t offset;
        int32_t value;
        int code;
    } cases[] = {
        {"highest slot beyond the table", values, 100000, 0},
        {"slot named twice", values + 12, 0, FIC_ERR_INDEX},
        {"slot above the declared highest", values + 8, 500, FIC_ERR_INDEX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = whole;
        for (int k = 0; k < 4; ++k) b[c.offset + k] = (unsigned char)(c.value >> (8 * k));
        put_file(dir_.file("bad.bin"), b);
        int r = read("bad.bin");
        if (c.code) {
            EXPECT_EQ(r, c.code);
        } else {
            EXPECT_LT(r, 0);
        }
        EXPECT_EQ(table_state(), before);
    }
}

}  // namespace

namespace {

// ---- whole blocks through the file buffer ----

// Random blocks of every field type, nested blocks down to a few levels, arrays from one value to
// past the plain tags' 32,000, trailing zeros now and then.
struct RandomBlocks {
    std::mt19937 rng;
    explicit RandomBlocks(uint32_t seed) : rng(seed) {}

    void fill(GLOBALE* g, int depth)
    {
        const int nbt = (int)(rng() % 16);
        ASSERT_TRUE(alloue_stucture_globale(nbt, g));
        for (int i = 0; i < nbt; ++i) {
            int t = (int)(rng() % GLO_NB_TYPES);
            if (t == GLO_GLOBALE && depth >= 3) t = GLO_INT4;
            g->typ[i] = (int16_t)t;
            if (rng() % 4 == 0) continue;  // an empty field
            int32_t n = rng() % 25 == 0 ? (int32_t)(rng() % 40000) + 1 : (int32_t)(rng() % 6) + 1;
            if (t == GLO_GLOBALE) n = (int32_t)(rng() % 3) + 1;
            if (t == GLO_BLOC256 || t == GLO_TXT256 || t == GLO_MTXCONV) n = std::min<int32_t>(n, 40);
            if (t == GLO_HANDLE) n = std::min<int32_t>(n, INT16_MAX);  // its count is 16-bit on file
            ASSERT_TRUE(alloue_champs_globale(n, t, &g->chp[i]));
            g->nbe[i] = n;
            if (t == GLO_GLOBALE) {
                for (int32_t k = 0; k < n; ++k) fill(reinterpret_cast<GLOBALE*>(g->chp[i]) + k, depth + 1);
                continue;
            }
            if (t == GLO_HANDLE) continue;
            const int size = determine_taille_globale(t);
            unsigned char* p = reinterpret_cast<unsigned char*>(g->chp[i]);
            if (!p) continue;  // a type without values
            const int32_t nuls = rng() % 3 == 0 ? (int32_t)(rng() % (uint32_t)n) : 0;
            std::memset(p, 0, (size_t)n * (size_t)size);
            for (int32_t k = 0; k < n - nuls; ++k) {
                unsigned char* x = p + (size_t)k * (size_t)size;
                if (t == GLO_TXT20 || t == GLO_TXT40 || t == GLO_TXT80 || t == GLO_TXT256) {
                    for (int c = 0, l = (int)(rng() % (uint32_t)size); c < l; ++c) x[c] = (unsigned char)('A' + rng() % 26);
                    x[size - 1] = 0;
                } else if (t == GLO_REEL8) {
                    // A tiny value is stored as it is before the last stored one (after it, it would
                    // be trimmed and read back as 0).
                    const bool dernier = k + 1 == n - nuls;
                    reinterpret_cast<double*>(p)[k] = rng() % 5 == 0 && !dernier ? 1.0E-9 : (double)(rng() % 100000) / 7.0 + 1.0;
                } else if (t == GLO_REEL4) {
                    reinterpret_cast<float*>(p)[k] = rng() % 5 == 0 ? 0.0f : (float)(rng() % 1000) - 500.0f;
                } else if (t == GLO_TRIPLET || t == GLO_MTXCONV) {
                    // References of none, so that no renumbering changes them.
                    TRIPLET* r = t == GLO_TRIPLET ? reinterpret_cast<TRIPLET*>(x) : &reinterpret_cast<MTXCONV*>(x)->ori;
                    r->p0 = r->p1 = -1;
                    r->m0 = (int32_t)(rng() % 3);
                    r->m1 = 0;
                    for (double& d : r->pt) d = rng() % 2 ? (double)(rng() % 1000) : 0.0;
                    if (t == GLO_MTXCONV)
                        for (double& d : reinterpret_cast<MTXCONV*>(x)->mat) d = rng() % 2 ? 0.5 : 0.0;
                } else if (t == GLO_PNTSENS) {
                    reinterpret_cast<PNTSENS*>(x)->p0 = -1;
                    reinterpret_cast<PNTSENS*>(x)->m0 = (int32_t)(rng() % 5);
                } else if (t == GLO_PNTELT || t == GLO_PNTPRO || t == GLO_LIENELT || t == GLO_LIENPRO ||
                           t == GLO_PNTTRA) {
                    reinterpret_cast<int32_t*>(p)[k] = -1;
                } else if (t == GLO_PNTETA || t == GLO_NOPLAN) {
                    // 0 stays 0 through the renumbering of a file read into this database.
                } else {
                    for (int c = 0; c < size; ++c) x[c] = (unsigned char)(rng() % 4 == 0 ? 0 : 1 + rng() % 255);
                }
            }
        }
    }
};

// Frees a block built here or read back: it holds no counted reference.
void free_plain(GLOBALE* g)
{
    if (g->nbt <= 0) return;
    for (int i = g->nbt - 1; i >= 0; --i) {
        if (!g->chp[i] || g->nbe[i] <= 0) continue;
        if (g->typ[i] == GLO_GLOBALE)
            for (int32_t k = g->nbe[i] - 1; k >= 0; --k) free_plain(reinterpret_cast<GLOBALE*>(g->chp[i]) + k);
        freeC(g->chp[i], (unsigned int)((uint64_t)g->nbe[i] * (uint64_t)determine_taille_globale(g->typ[i])));
    }
    freeC(g->chp, TAILLE_TABLEAUX_GLOBALE(g->nbt));
    *g = GLOBALE{0, nullptr, nullptr, nullptr};
}

// Two blocks hold the same fields and values, nested blocks compared in turn.
void expect_same_block(const GLOBALE& a, const GLOBALE& b)
{
    ASSERT_EQ(a.nbt, b.nbt);
    for (int i = 0; i < a.nbt; ++i) {
        SCOPED_TRACE("field " + std::to_string(i) + " of type " + std::to_string(a.typ[i]));
        ASSERT_EQ(a.typ[i], b.typ[i]);
        const int32_t na = a.chp[i] ? a.nbe[i] : 0, nb = b.chp[i] ? b.nbe[i] : 0;
        ASSERT_EQ(na, nb);
        if (na <= 0) continue;
        if (a.typ[i] == GLO_GLOBALE) {
            for (int32_t k = 0; k < na; ++k)
                expect_same_block(reinterpret_cast<const GLOBALE*>(a.chp[i])[k], reinterpret_cast<const GLOBALE*>(b.chp[i])[k]);
        } else if (a.typ[i] == GLO_HANDLE) {
            for (int32_t k = 0; k < na; ++k) EXPECT_EQ(reinterpret_cast<void* const*>(b.chp[i])[k], nullptr);
        } else {
            EXPECT_EQ(std::memcmp(a.chp[i], b.chp[i], (size_t)na * (size_t)determine_taille_globale(a.typ[i])), 0);
        }
    }
}

// The free memory of the allocator: the never-carved tail and every hole.
std::vector<std::pair<uintptr_t, uint32_t>> free_memory()
{
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    std::vector<std::pair<uintptr_t, uint32_t>> v{{reinterpret_cast<uintptr_t>(e.frontiere), e.reste}};
    char* a = nullptr;
    uint32_t t = 0;
    for (int i = 0; lit_trou_allocC(i, &a, &t); ++i) v.emplace_back(reinterpret_cast<uintptr_t>(a), t);
    return v;
}

class FilesWholeBlocks : public FilesBase {
protected:
    void SetUp() override
    {
        ASSERT_EQ(open_db(dir_, "MAXLOC 16000000\nMAXELT 500\nMAXPRO 50\nMAXTRA 50\n"), 0);
        init_bin_statiques(FIC_VERSION_COURANTE);
    }
};

// A block coded straight into the buffer has the bytes of the array-by-array writers (which a
// write budget forces); the file holds several buffers, so blocks meet the buffer's end too, and
// some are larger than the buffer itself.
TEST_F(FilesWholeBlocks, DirectCodingGivesTheBytesOfTheArrayWriters)
{
    RandomBlocks gen(1801);
    std::vector<GLOBALE> blocks(400);
    for (GLOBALE& g : blocks) ASSERT_NO_FATAL_FAILURE(gen.fill(&g, 0));
    auto all = [&] {
        for (GLOBALE& g : blocks) {
            int32_t o = -1;
            ASSERT_EQ(bin_ecrit_structure_globale(&g, &o), 0);
            ASSERT_GT(o, 0);
        }
    };
    const Bytes direct = written(all);
    bin_panne_ecriture(INT32_MAX);
    const Bytes by_arrays = written(all);
    bin_panne_ecriture(-1);
    ASSERT_GT(direct.size(), (size_t)4 * BIN_TAILLE_TAMPON);
    EXPECT_TRUE(direct == by_arrays);
    // Each block's byte count is its length in the file.
    size_t total = 0;
    written([&] {
        for (GLOBALE& g : blocks) {
            int32_t o = 0;
            ASSERT_EQ(bin_ecrit_structure_globale(&g, &o), 0);
            total += (size_t)o;
        }
    });
    EXPECT_EQ(total, direct.size());
    for (GLOBALE& g : blocks) free_plain(&g);
}

// Every block reads back as written, with the byte count of its length; once all are freed
// field by field, the allocator's free memory is what it was before the reading.
TEST_F(FilesWholeBlocks, BlocksReadBackWholeAndFreeFieldByField)
{
    RandomBlocks gen(1802);
    std::vector<GLOBALE> blocks(400);
    for (GLOBALE& g : blocks) ASSERT_NO_FATAL_FAILURE(gen.fill(&g, 0));
    std::vector<int32_t> lengths;
    const Bytes b = written([&] {
        for (GLOBALE& g : blocks) {
            int32_t o = 0;
            ASSERT_EQ(bin_ecrit_structure_globale(&g, &o), 0);
            lengths.push_back(o);
        }
    });
    // The first reading may take new increments; from then on the same reading ends where it began.
    std::vector<std::pair<uintptr_t, uint32_t>> before;
    for (int tour = 0; tour < 2; ++tour) {
        SCOPED_TRACE(tour);
        if (tour == 1) before = free_memory();
        reading(b);
        std::vector<GLOBALE> read(blocks.size());
        for (size_t j = 0; j < blocks.size(); ++j) {
            SCOPED_TRACE(j);
            int32_t o = 0;
            ASSERT_EQ(bin_lire_structure_globale(&read[j], &o), 0);
            EXPECT_EQ(o, lengths[j]);
            ASSERT_NO_FATAL_FAILURE(expect_same_block(blocks[j], read[j]));
        }
        bin_close_fic();
        // A field of a block read is resized and freed on its own, as the database does.
        for (GLOBALE& r : read)
            for (int i = 0; i < r.nbt; ++i)
                if (r.typ[i] == GLO_REEL8 && r.chp[i] && r.nbe[i] > 0) {
                    ASSERT_TRUE(realloue_champs_globale(r.nbe[i], r.nbe[i] + 3, GLO_REEL8, &r.chp[i]));
                    r.nbe[i] += 3;
                }
        for (size_t j = read.size(); j-- > 0;) free_plain(&read[j]);
    }
    EXPECT_EQ(free_memory(), before);
    for (GLOBALE& g : blocks) free_plain(&g);
}

// A block cut short or damaged anywhere gives the code of the array readers and leaves no memory
// taken.
TEST_F(FilesWholeBlocks, ADamagedBlockLeavesTheAllocatorAsItWas)
{
    // Two fields: int2 values 1 and 2, and the text "AB" of 80.
    const Bytes good = hex("01 02 00 04 00 0A 00 69 01 02 00 01 00 02 00 06 01 00 02 00 41 42");
    auto with = [&](size_t at, unsigned char v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    const struct {
        const char* name;
        Bytes bytes;
        int code;
    } cases[] = {
        {"no counts array", Bytes(good.begin(), good.begin() + 7), BIN_ERR_LEC_TAG},
        {"int2 values cut", Bytes(good.begin(), good.begin() + 12), BIN_ERR_LEC_VAL(BIN_INT2)},
        {"text bytes cut", Bytes(good.begin(), good.begin() + 21), BIN_ERR_LEC_VAL(BIN_STR)},
        {"int2 field stored as int4", with(8, 0x02), BIN_ERR_GENRE},
        {"a text longer than its slot", with(18, 0x50), BIN_ERR_TEXTE},
        {"a stored count without its field", with(7, 0x01), FIC_ERR_FORME},
        {"written more than declared", hex("29 01 00 02 00 04 00 0A 00 69"), BIN_ERR_LEC_TAG},
    };
    {
        reading(good);
        GLOBALE r{};
        int32_t o = 0;
        ASSERT_EQ(bin_lire_structure_globale(&r, &o), 0);
        EXPECT_EQ(o, (int32_t)good.size());
        bin_close_fic();
        free_plain(&r);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = free_memory();
        reading(c.bytes);
        GLOBALE r{};
        int32_t o = 0;
        const int code = bin_lire_structure_globale(&r, &o);
        bin_close_fic();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(r.nbt, 0);
        EXPECT_EQ(r.chp, nullptr);
        EXPECT_EQ(free_memory(), before);
    }
}

// ---- element maps filled as far as they are used ----

// Pages of the entries [0, nb) of a map that are resident.
size_t resident_pages(const int32_t* t, int32_t nb)
{
    const uintptr_t page = (uintptr_t)::sysconf(_SC_PAGESIZE);
    const uintptr_t a = reinterpret_cast<uintptr_t>(t) & ~(page - 1);
    const uintptr_t z = (reinterpret_cast<uintptr_t>(t + nb) + page - 1) & ~(page - 1);
    std::vector<unsigned char> v((z - a) / page);
    EXPECT_EQ(::mincore(reinterpret_cast<void*>(a), z - a, v.data()), 0);
    size_t n = 0;
    for (unsigned char x : v) n += x & 1;
    return n;
}

class FilesElementMaps : public FilesPiece {
protected:
    static constexpr const char* limites = "MAXLOC 48000000\nMAXELT 1000000\nMAXPRO 50\nMAXTRA 50\n";
    void SetUp() override {}
    void TearDown() override { ferme_desalloue_bdd(); }
    // A new database; with full_, its maps filled up to the limit at once.
    void open_fresh(const char* limits = limites)
    {
        ferme_desalloue_bdd();
        ASSERT_EQ(open_db(dir_, limits), 0);
        if (full_) etend_elt(MAXELT_gen - 1);
    }
    bool full_ = false;
    static void add_elements(int nb)
    {
        for (int i = 0; i < nb; ++i) {
            const int n = aj_bdd_elt();
            ASSERT_GT(n, 0);
            e_type(2, n);
            double p[6] = {i * 1.0, i * 0.5, 0, i + 1.0, 2.0, 0};
            e_tabfca(3, 2, p, n);
        }
    }
    // Takes the last elements out again, last first.
    static void remove_last(int nb)
    {
        for (int i = 0; i < nb; ++i) ASSERT_EQ(retire_cpy_elt(dernier_elt()), 1);
    }
    // Everything read through the maps, for every number and slot up to the limit, and the piece
    // saved.
    std::vector<int64_t> view()
    {
        std::vector<int64_t> v{pos_fin_elt_gen, pos_glo_elt_gen, MAXELT_gen};
        for (int32_t a = 0; a < MAXELT_gen; ++a) {
            v.push_back(num_vers_enr_elt(a));
            v.push_back(enr_vers_num_elt(a));
            v.push_back(noenr_elt(a));
            v.push_back(posno_elt(a));
            v.push_back(valid_elt(a));
        }
        EXPECT_EQ(save("view.bin"), 0);
        for (unsigned char b : file_bytes(dir_.file("view.bin"))) v.push_back(b);
        return v;
    }
};

// Each sequence of changes reads the same through the maps, and saves the same file, as in a
// database whose maps were filled in full at the start; the maps' resident pages stay those of
// the entries used.
TEST_F(FilesElementMaps, ReadTheSameAsMapsFilledInFull)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        int32_t used;  // entries of the maps the sequence may use
    };
    const Case cases[] = {
        {"none added", [] {}, 16},
        {"raised past the fill several times", [] { add_elements(13000); }, 13020},
        {"lowered and raised again",
         [] {
             add_elements(9000);
             remove_last(8500);
             add_elements(300);
             sup_bdd_elt(dernier_elt() - 3);
         },
         9020},
        {"emptied and a piece opened",
         [this] {
             add_elements(6000);
             build_piece();
             ASSERT_EQ(save("p.bin"), 0);
             open_fresh();
             add_elements(10);
             ASSERT_EQ(read("p.bin"), 0);
             add_elements(5);
         },
         12100},
        {"a failed read put back",
         [this] {
             add_elements(5000);
             ASSERT_EQ(save("p.bin"), 0);
             const Bytes whole = file_bytes(dir_.file("p.bin"));
             put_file(dir_.file("t.bin"), Bytes(whole.begin(), whole.end() - 1));
             EXPECT_LT(read("t.bin"), 0);
             add_elements(4200);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        full_ = true;
        open_fresh();
        c.run();
        const std::vector<int64_t> full = view();
        full_ = false;
        open_fresh();
        c.run();
        if (c.used > 0) {
            const int32_t nb = MAXELT_gen;
            // The entries used and a step of fill beyond, on pages of their own at the edges.
            const size_t most = ((size_t)c.used + 4096) * 4 / (size_t)::sysconf(_SC_PAGESIZE) + 3;
            EXPECT_LE(resident_pages(tab_pos_elt_gen, nb), most);
            EXPECT_LE(resident_pages(tab_enr_elt_gen, nb), most);
        }
        EXPECT_TRUE(view() == full);
    }
}

// A limit read at the opening bounds the fill; a full table refuses the next element and reads
// as before.
TEST_F(FilesElementMaps, ALimitChangedBoundsTheFill)
{
    for (int32_t limite : {4096, 4097, 10000}) {
        SCOPED_TRACE(limite);
        const std::string l = "MAXLOC 4000000\nMAXELT " + std::to_string(limite) + "\nMAXPRO 50\nMAXTRA 50\n";
        open_fresh(l.c_str());
        etend_elt(MAXELT_gen - 1);
        add_elements(MAXELT_gen - 1 - dernier_elt());
        const std::vector<int64_t> full = view();
        open_fresh(l.c_str());
        add_elements(MAXELT_gen - 1 - dernier_elt());
        EXPECT_EQ(dernier_elt(), limite - 1);
        EXPECT_EQ(aj_bdd_elt(), 0);
        EXPECT_EQ(borne_elt_gen_bdd[indpiece_bdd], limite);
        EXPECT_TRUE(view() == full);
    }
}

}  // namespace
