// Date and time texts, stored dates, and fractions of decimals.
#include "ba_alloc_test.h"
#include "ba_clc.h"

#include "bd_loc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(DateText, Formats)
{
    const struct {
        int an, mois, jour, heure, minute, format;
        const char* texte;
    } cases[] = {
        {1998, 3, 5, 14, 7, 0, "05/03/98 14:07"},
        {1998, 3, 5, 14, 7, 1, "03/05/98 02:07 PM"},
        {1998, 3, 5, 0, 0, 0, "05/03/98 00:00"},
        {1998, 3, 5, 0, 0, 1, "03/05/98 00:00 AM"},
        {1998, 3, 5, 12, 30, 1, "03/05/98 00:30 PM"},  // noon is 00 PM
        {1998, 3, 5, 11, 59, 1, "03/05/98 11:59 AM"},
        {1905, 12, 31, 23, 59, 0, "31/12/ 5 23:59"},
        {2001, 3, 5, 14, 7, 0, "05/03/101 14:07"},
        {2024, 11, 30, 9, 5, 1, "11/30/124 09:05 AM"},
    };
    for (const auto& c : cases) {
        char texte[CLC_TAILLE_TEXTE];
        EXPECT_EQ(encode_temps_formate(c.an, c.mois, c.jour, c.heure, c.minute, 42, 99, c.format,
                                       texte),
                  0);
        EXPECT_STREQ(texte, c.texte);
        if (c.format == 0) {
            encode_temps(c.an, c.mois, c.jour, c.heure, c.minute, 0, 0, texte);
            EXPECT_STREQ(texte, c.texte);
        }
    }
}

TEST(DateText, StoredDates)
{
    int an, mois, jour, heure, minute;
    decomp_date(980305, 1407, &an, &mois, &jour, &heure, &minute);
    EXPECT_EQ(std::vector<int>({an, mois, jour, heure, minute}),
              std::vector<int>({1998, 3, 5, 14, 7}));
    decomp_date(1241130, 905, &an, &mois, &jour, &heure, &minute);
    EXPECT_EQ(std::vector<int>({an, mois, jour, heure, minute}),
              std::vector<int>({2024, 11, 30, 9, 5}));

    const struct {
        double date;
        int temps;
        int valide;
    } verifs[] = {
        {980305, 1407, 1}, {305, 1407, 0},    {981305, 0, 0},     {980231, 0, 1},
        {980005, 0, 0},    {980300, 0, 0},    {980332, 0, 0},     {980305, 2400, 0},
        {980305, 1460, 0}, {980305, 2359, 1}, {1241130, 905, 1},  {10101, 0, 1},
    };
    for (const auto& v : verifs)
        EXPECT_EQ(verif_date(v.date, v.temps), v.valide) << v.date << " " << v.temps;

    char texte[CLC_TAILLE_TEXTE];
    date_2_tc(980305, 1407, texte);
    EXPECT_STREQ(texte, "05/03/98 14:07");
    date_2_tc_formate(980305, 1407, 1, texte);
    EXPECT_STREQ(texte, "03/05/98 02:07 PM");

    unsigned long date = 0;
    unsigned short temps = 0;
    date_2_re("05/03/98 14:07", &date, &temps);
    EXPECT_EQ(date, 980305u);
    EXPECT_EQ(temps, 1407u);
    // A format-1 text reads as format 0: the fields land swapped and the 12-hour clock stays.
    date_2_re("03/05/98 02:07 PM", &date, &temps);
    EXPECT_EQ(date, 980503u);
    EXPECT_EQ(temps, 207u);
}

// Every text the writers give reads back to its stored date and time, years from 2000 on
// included (their year field has three digits).
TEST(DateText, RoundTripEveryYear)
{
    for (int an = 1901; an <= 2999; ++an) {
        const int mois = 1 + an % 12;
        const int jour = 1 + an % 28;
        const int heure = an % 24;
        const int minute = an % 60;
        const double stocke = (an - 1900) * 10000.0 + mois * 100 + jour;
        const int temps = heure * 100 + minute;
        char texte[CLC_TAILLE_TEXTE];
        date_2_tc(stocke, temps, texte);
        unsigned long date = 0;
        unsigned short lu = 0;
        date_2_re(texte, &date, &lu);
        ASSERT_EQ(date, static_cast<unsigned long>(stocke)) << an << " " << texte;
        ASSERT_EQ(lu, temps) << an << " " << texte;
        ASSERT_EQ(verif_date(static_cast<double>(date), lu), 1) << an;
    }
    unsigned long date = 0;
    unsigned short temps = 0;
    date_2_re("05/03/101 14:07", &date, &temps);
    EXPECT_EQ(date, 1010305u);
    EXPECT_EQ(temps, 1407u);
    date_2_re("05/03/100 00:00", &date, &temps);
    EXPECT_EQ(date, 1000305u);
    EXPECT_EQ(temps, 0u);
}

// date_2_re reads at most 79 characters of any text.
TEST(DateText, LongAndShortTexts)
{
    unsigned long date = 1;
    unsigned short temps = 1;
    std::string longue = "05/03/98 14:07" + std::string(5000, '9');
    date_2_re(longue.c_str(), &date, &temps);
    EXPECT_EQ(date, 980305u);
    date_2_re("", &date, &temps);
    EXPECT_EQ(date, 0u);
    EXPECT_EQ(temps, 0u);
    date_2_re("05/03", &date, &temps);
    EXPECT_EQ(date, 305u);
    EXPECT_EQ(temps, 0u);
    // Written texts stay within 255 characters whatever the values.
    std::vector<char> texte(CLC_TAILLE_TEXTE + 16, '#');
    encode_temps_formate(2147483647, -2147483647 - 1, 2147483647, 2147483647, -5, 0, 0, 1,
                         texte.data());
    EXPECT_LT(strlen(texte.data()), 256u);
    EXPECT_EQ(texte[CLC_TAILLE_TEXTE], '#');
}

class DateNow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* v = getenv("DUVEDA");
        avait_ = v != nullptr;
        if (v)
            ancien_ = v;
        unsetenv("DUVEDA");
    }
    void TearDown() override
    {
        if (avait_)
            setenv("DUVEDA", ancien_.c_str(), 1);
        else
            unsetenv("DUVEDA");
    }
    bool avait_ = false;
    std::string ancien_;
};

TEST_F(DateNow, CurrentDateAndFormat)
{
    EXPECT_EQ(getnumero_format(), 0);
    const time_t avant = time(nullptr);
    char texte[CLC_TAILLE_TEXTE];
    char date[CLC_TAILLE_TEXTE];
    char heure[CLC_TAILLE_TEXTE];
    recup_temps(texte);
    recup_date_heure(date, heure);
    const time_t apres = time(nullptr);
    // Read back, the text is the local date of the clock (unless the minute turned meanwhile).
    unsigned long stocke = 0;
    unsigned short temps = 0;
    date_2_re(texte, &stocke, &temps);
    bool trouve = false;
    for (time_t t : {avant, apres}) {
        tm local{};
        localtime_r(&t, &local);
        const unsigned long attendu = static_cast<unsigned long>(local.tm_year) * 10000 +
                                      (local.tm_mon + 1) * 100 + local.tm_mday;
        trouve = trouve || (stocke == attendu && temps == local.tm_hour * 100 + local.tm_min);
    }
    EXPECT_TRUE(trouve) << texte;
    EXPECT_EQ(verif_date(static_cast<double>(stocke), temps), 1);
    EXPECT_EQ(strchr(date, ' '), nullptr) << date;
    EXPECT_EQ(strlen(heure), 5u) << heure;  // "hh:mm"
    EXPECT_EQ(heure[2], ':');

    setenv("DUVEDA", "", 1);
    EXPECT_EQ(getnumero_format(), 1);
    recup_temps_format(texte, 0);
    const std::string t = texte;
    ASSERT_GE(t.size(), 3u);
    const std::string suffixe = t.substr(t.size() - 3);
    EXPECT_TRUE(suffixe == " AM" || suffixe == " PM") << t;
    recup_date_heure_format(date, heure);
    const std::string h = heure;
    EXPECT_EQ(h.size(), 8u) << h;  // "hh:mm AM"
    EXPECT_TRUE(h.ends_with(" AM") || h.ends_with(" PM")) << h;
}

// Fractions take their factor lists from the tracked allocator.
class DateFraction : public batest::TrackedAlloc {};

TEST_F(DateFraction, Fractions)
{
    const struct {
        double x;
        unsigned long num, den;
    } cases[] = {
        {2.5, 5, 2},     {1.25, 5, 4},  {1, 1, 1},       {0.5, 1, 2},     {0.02, 1, 50},
        {0.3, 1000, 3333}, {50, 50, 1}, {0.2, 1, 5},     {0.125, 1, 8}, {4.75, 19, 4},
        {0.001, 1, 1000}, {100000, 100000, 1}, {0, 0, 1},
        // Decimals that floating error used to put just below a whole number.
        {257.28, 6432, 25}, {16.15, 323, 20}, {1.0 / 93, 1, 93}, {1.0 / 1000, 1, 1000},
        // Up to six places; beyond them, three places rounded.
        {1.234567, 1234567, 1000000}, {0.000016, 1, 62500}, {3.14159265, 1571, 500},
        {2.0 / 3, 2, 3}, {1.0 / 7, 1, 7},
    };
    for (const auto& c : cases) {
        unsigned long num = 77, den = 77;
        EXPECT_EQ(decomp_nomi_denomi(c.x, &num, &den), 0) << c.x;
        EXPECT_EQ(num, c.num) << c.x;
        EXPECT_EQ(den, c.den) << c.x;
    }
}

// What has no fraction in unsigned longs is refused and leaves the results alone.
TEST_F(DateFraction, RefusedValuesLeaveTheResults)
{
    for (double x : {-2.0, -0.5, 1e30, 1e-30, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        unsigned long num = 7, den = 9;
        EXPECT_EQ(decomp_nomi_denomi(x, &num, &den), 1) << x;
        EXPECT_EQ(num, 7u) << x;
        EXPECT_EQ(den, 9u) << x;
    }
    unsigned long num = 7, den = 9;
    EXPECT_EQ(decomp(1e30, &num, &den), 1);
    EXPECT_EQ(num, 7u);
    EXPECT_EQ(den, 9u);
}

// Decimals of up to six places against exact rational arithmetic: x = n / 10^k, reduced by the
// greatest common divisor. Values below 1 are taken whose inverse is such a decimal.
TEST_F(DateFraction, DecimalsAreExactReducedFractions)
{
    std::mt19937_64 g(2024);
    std::uniform_int_distribution<int> places(0, 6);
    for (int essai = 0; essai < 20000; ++essai) {
        const int k = places(g);
        uint64_t p10 = 1;
        for (int i = 0; i < k; ++i)
            p10 *= 10;
        // x from 1 to 10^6 with k places.
        std::uniform_int_distribution<uint64_t> tirage(p10, p10 * 1000000);
        const uint64_t n = tirage(g);
        const uint64_t pgcd = std::gcd(n, p10);
        const double x = static_cast<double>(n) / static_cast<double>(p10);
        unsigned long num = 0, den = 0;
        ASSERT_EQ(decomp_nomi_denomi(x, &num, &den), 0) << x;
        EXPECT_EQ(num, n / pgcd) << n << " / 10^" << k;
        EXPECT_EQ(den, p10 / pgcd) << n << " / 10^" << k;
        // Its inverse: the roles swap.
        ASSERT_EQ(decomp_nomi_denomi(1 / x, &num, &den), 0) << 1 / x;
        EXPECT_EQ(num, p10 / pgcd) << "1 / (" << n << " / 10^" << k << ")";
        EXPECT_EQ(den, n / pgcd) << "1 / (" << n << " / 10^" << k << ")";
    }
}

// Every scale 1/k of a drawing sheet comes back as 1/k.
TEST_F(DateFraction, ScalesOneOverK)
{
    for (unsigned long k = 1; k <= 20000; ++k) {
        unsigned long num = 0, den = 0;
        ASSERT_EQ(decomp_nomi_denomi(1.0 / static_cast<double>(k), &num, &den), 0) << k;
        EXPECT_EQ(num, 1u) << k;
        EXPECT_EQ(den, k) << k;
    }
}

// Without a tracked allocator, or when the second factor list cannot be had, the call says so
// and writes nothing; the first list goes back.
TEST(DateFractionMemory, FailedFactorListsAreReported)
{
    desalloue_allocC();
    unsigned long num = 7, den = 9;
    EXPECT_EQ(decomp_nomi_denomi(2.5, &num, &den), 1);
    EXPECT_EQ(num, 7u);
    EXPECT_EQ(den, 9u);

    ASSERT_EQ(alloue_allocC(MAXLOC_MIN, 2), 0);
    // Take every block of 400 bytes there is, then give one back: room for one list only.
    std::vector<void*> blocs;
    for (void* b; (b = mallocC(400)) != nullptr;)
        blocs.push_back(b);
    ASSERT_FALSE(blocs.empty());
    freeC(blocs.back(), 400);
    blocs.pop_back();
    ETAT_ALLOC avant{}, apres{};
    lit_etat_allocC(&avant);
    EXPECT_EQ(decomp_nomi_denomi(2.5, &num, &den), 1);
    lit_etat_allocC(&apres);
    EXPECT_EQ(num, 7u);
    EXPECT_EQ(den, 9u);
    EXPECT_EQ(apres.reste, avant.reste);
    EXPECT_EQ(apres.nb_trous, avant.nb_trous);
    void* seul = mallocC(400);  // there was room for the first list
    EXPECT_NE(seul, nullptr);
    freeC(seul, 400);
    for (void* b : blocs)
        freeC(b, 400);
    desalloue_allocC();
}

TEST(DateFactors, PrimesUpTo71)
{
    const struct {
        unsigned long n;
        std::vector<unsigned long> facteurs;
        unsigned long reste;
    } cases[] = {
        {1000, {5, 5, 5, 2, 2, 2}, 1},
        {3333, {11, 3}, 101},
        {71 * 71 * 2, {71, 71, 2}, 1},
        {73, {}, 73},
        {0, {}, 0},
        {1, {}, 1},
        {1UL << 63, std::vector<unsigned long>(63, 2), 1},
    };
    for (const auto& c : cases) {
        unsigned long n = c.n;
        unsigned long facteurs[200];
        int nb = -1;
        EXPECT_EQ(liste_mulp(&n, facteurs, &nb), 0);
        EXPECT_EQ(std::vector<unsigned long>(facteurs, facteurs + nb), c.facteurs) << c.n;
        EXPECT_EQ(n, c.reste) << c.n;
    }
}

}  // namespace
