// Date and time texts, stored dates, and fractions of decimals.
#include "ba_alloc_test.h"
#include "ba_clc.h"

#include "bd_loc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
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
        {0.001, 1, 1000}, {100000, 100000, 1}, {0, 0, 1}, {-2, 0, 1},
    };
    for (const auto& c : cases) {
        unsigned long num = 77, den = 77;
        EXPECT_EQ(decomp_nomi_denomi(c.x, &num, &den), 0);
        EXPECT_EQ(num, c.num) << c.x;
        EXPECT_EQ(den, c.den) << c.x;
    }
    // Values too large for an unsigned long once scaled leave the results alone.
    unsigned long num = 7, den = 9;
    decomp(1e30, &num, &den);
    EXPECT_EQ(num, 7u);
    EXPECT_EQ(den, 9u);
    decomp_nomi_denomi(1e-30, &num, &den);
    EXPECT_EQ(num, 7u);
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
