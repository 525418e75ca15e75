// Dates and times as stored numbers and as texts, and decimals written as fractions.
#include "ba_clc.h"

#include "bd_loc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr int kNbFacteurs = 200;
constexpr unsigned kTailleFacteurs = kNbFacteurs * sizeof(unsigned long);
constexpr int kLongLecture = 79;  // date_2_re reads at most this many characters
constexpr double kDeuxPuissance64 = 18446744073709551616.0;  // first value past an unsigned long

const unsigned long kPremiers[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29,
                                   31, 37, 41, 43, 47, 53, 59, 61, 67, 71};

void copie_bornee(char* dst, const char* src)
{
    const size_t n = strnlen(src, CLC_TAILLE_TEXTE - 1);
    memcpy(dst, src, n);
    dst[n] = '\0';
}

// Splits a date-and-time text at its first blank.
void coupe_date_heure(const char* texte, char* date, char* heure)
{
    const char* blanc = strchr(texte, ' ');
    const size_t n = blanc ? static_cast<size_t>(blanc - texte) : strlen(texte);
    memcpy(date, texte, n);
    date[n] = '\0';
    copie_bornee(heure, blanc ? blanc + 1 : "");
}

// The field after the next occurrence of sep, or the end of the text.
const char* apres(const char* p, char sep)
{
    const char* s = strchr(p, sep);
    return s ? s + 1 : p + strlen(p);
}

unsigned long produit(unsigned long reste, const unsigned long* facteurs, int nb)
{
    for (int i = 0; i < nb; ++i)
        reste *= facteurs[i];
    return reste;
}

// Whole within a relative tolerance: far above the rounding of a decimal scaled by its power
// of ten (a few units in the last place), far below the step of a sixth decimal place for
// values up to 10^7.
bool entier(double v) { return std::fabs(v - std::round(v)) <= 1e-13 * std::fabs(v); }

// The first power of ten that makes x whole, up to 10^6; 1000 when none does, the value being
// then rounded at three places.
double echelle(double x)
{
    for (double p : {10.0, 100.0, 1000.0, 1e4, 1e5, 1e6})
        if (entier(x * p))
            return p;
    return 1000;
}

// Common factors cancel: each factor of the denominator takes the first equal one of the
// numerator still present, and both become 1.
void simplifie(unsigned long* fn, int nn, unsigned long* fd, int nd)
{
    for (int i = 0; i < nd; ++i) {
        for (int j = 0; j < nn; ++j) {
            if (fn[j] != 1 && fn[j] == fd[i]) {
                fn[j] = 1;
                fd[i] = 1;
                break;
            }
        }
    }
}

}  // namespace

int encode_temps_formate(int an, int mois, int jour, int heure, int minute, int seconde,
                         int centiemes, int format, char* texte)
{
    (void)seconde;
    (void)centiemes;
    char tampon[CLC_TAILLE_TEXTE];
    if (format == 1) {
        const bool pm = heure >= 12;
        snprintf(tampon, sizeof tampon, "%02d/%02d/%2d %02d:%02d %s", mois, jour, an - 1900,
                 pm ? heure - 12 : heure, minute, pm ? "PM" : "AM");
    } else {
        snprintf(tampon, sizeof tampon, "%02d/%02d/%2d %02d:%02d", jour, mois, an - 1900, heure,
                 minute);
    }
    strcpy(texte, tampon);
    return 0;
}

int encode_temps(int an, int mois, int jour, int heure, int minute, int seconde, int centiemes,
                 char* texte)
{
    return encode_temps_formate(an, mois, jour, heure, minute, seconde, centiemes, 0, texte);
}

int getnumero_format(void) { return getenv("DUVEDA") ? 1 : 0; }

int recup_temps(char* texte)
{
    int an, mois, jour, heure, minute, seconde, centiemes;
    gettimedate(&an, &mois, &jour, &heure, &minute, &seconde, &centiemes);
    return encode_temps(an, mois, jour, heure, minute, seconde, centiemes, texte);
}

int recup_temps_format(char* texte, int inutilise)
{
    (void)inutilise;
    int an, mois, jour, heure, minute, seconde, centiemes;
    gettimedate(&an, &mois, &jour, &heure, &minute, &seconde, &centiemes);
    return encode_temps_formate(an, mois, jour, heure, minute, seconde, centiemes,
                                getnumero_format(), texte);
}

int recup_date_heure(char* date, char* heure)
{
    char texte[CLC_TAILLE_TEXTE];
    recup_temps(texte);
    coupe_date_heure(texte, date, heure);
    return 0;
}

int recup_date_heure_format(char* date, char* heure)
{
    char texte[CLC_TAILLE_TEXTE];
    recup_temps_format(texte, 0);
    coupe_date_heure(texte, date, heure);
    return 0;
}

int decomp_date(double date, int temps, int* an, int* mois, int* jour, int* heure, int* minute)
{
    const int y = static_cast<int>(date / 10000);
    *mois = static_cast<int>(date / 100 - y * 100.0);
    *jour = static_cast<int>(date - y * 10000.0 - *mois * 100.0);
    *an = y + 1900;
    *heure = temps / 100;
    *minute = temps - *heure * 100;
    return 0;
}

int date_2_tc_formate(double date, int temps, int format, char* texte)
{
    int an, mois, jour, heure, minute;
    decomp_date(date, temps, &an, &mois, &jour, &heure, &minute);
    return encode_temps_formate(an, mois, jour, heure, minute, 0, 0, format, texte);
}

int date_2_tc(double date, int temps, char* texte) { return date_2_tc_formate(date, temps, 0, texte); }

// Fields are read between their separators rather than from fixed columns: from 2000 on the
// year (year - 1900) has three digits and pushes the time one column to the right. Texts of
// earlier years read as they always did.
int date_2_re(const char* texte, unsigned long* date, unsigned short* temps)
{
    char copie[kLongLecture + 1];
    const size_t n = strnlen(texte, kLongLecture);
    memcpy(copie, texte, n);
    copie[n] = '\0';
    const char* p = copie;
    const long jour = atol(p);
    p = apres(p, '/');
    const long mois = atol(p);
    p = apres(p, '/');
    const long an = atol(p);
    // The year field may begin with a blank (years before 1910); the time follows the blank
    // after its digits.
    while (*p == ' ')
        ++p;
    p = apres(p, ' ');
    const long heure = atol(p);
    p = apres(p, ':');
    const long minute = atol(p);
    *date = static_cast<unsigned long>(jour + mois * 100 + an * 10000);
    *temps = static_cast<unsigned short>(heure * 100 + minute);
    return 0;
}

int verif_date(double date, int temps)
{
    int an, mois, jour, heure, minute;
    decomp_date(date, temps, &an, &mois, &jour, &heure, &minute);
    return an > 1900 && mois >= 1 && mois <= 12 && jour >= 1 && jour <= 31 && heure >= 0 &&
           heure <= 23 && minute >= 0 && minute <= 59;
}

int decomp_nomi_denomi(double x, unsigned long* num, unsigned long* den)
{
    if (x == 0) {
        *num = 0;
        *den = 1;
        return 0;
    }
    if (!(x > 0) || !std::isfinite(x))
        return 1;
    if (x >= 1)
        return decomp(x, num, den);
    return decomp(1 / x, den, num);
}

int decomp(double x, unsigned long* num, unsigned long* den)
{
    if (!(x >= 0) || !std::isfinite(x))
        return 1;
    const double p = echelle(x);
    const double n_reel = std::round(x * p);
    if (!(n_reel < kDeuxPuissance64))
        return 1;
    unsigned long n = static_cast<unsigned long>(n_reel);
    unsigned long d = static_cast<unsigned long>(p);
    auto* fn = static_cast<unsigned long*>(mallocC(kTailleFacteurs));
    auto* fd = static_cast<unsigned long*>(mallocC(kTailleFacteurs));
    int nn = 0, nd = 0;
    const bool ok = fn && fd && liste_mulp(&n, fn, &nn) == 0 && liste_mulp(&d, fd, &nd) == 0;
    if (ok) {
        simplifie(fn, nn, fd, nd);
        *num = produit(n, fn, nn);
        *den = produit(d, fd, nd);
    }
    if (fn)
        freeC(fn, kTailleFacteurs);
    if (fd)
        freeC(fd, kTailleFacteurs);
    return ok ? 0 : 1;
}

int liste_mulp(unsigned long* n, unsigned long* facteurs, int* nb)
{
    *nb = 0;
    for (int i = static_cast<int>(std::size(kPremiers)) - 1; i >= 0; --i) {
        const unsigned long p = kPremiers[i];
        while (*n >= p && *n % p == 0) {
            if (*nb == kNbFacteurs)
                return 1;
            facteurs[(*nb)++] = p;
            *n /= p;
        }
    }
    return 0;
}
