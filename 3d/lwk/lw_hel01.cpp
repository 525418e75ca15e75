// The solar arithmetic of the heliodon: time texts, longitudes and clock times, day of the year,
// declination, the sun vector, sunrise and sunset.
#include "lw_hel.h"

#include "ba_cal.h"
#include "ba_str.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double xpisur180 = 0.017453292519943;
constexpr short longueurs[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

short dernier_jour = 365;

// The month must be 1 to 12, as it indexes the table unchecked; jourdelane and datedelane make
// sure of that first.
short longueur_mois(int m) { return m == 2 && dernier_jour == 366 ? 29 : longueurs[m - 1]; }

// Folds degrees into -180 to 180 with both ends kept: 190 becomes -170.
double replie(double a)
{
    while (a < -180)
        a += 360;
    while (a > 180)
        a -= 360;
    return a;
}

} // namespace

prmhelio helio = {};

void lwk_encode_heure(char* text, int heure)
{
    const int h = heure / 60, m = heure % 60;
    char a[32], b[32];
    str_ftoa(a, h, 2, 0);
    if (m <= 9) {
        str_ftoa(b, m, 1, 0);
        std::string s = std::string(a) + ":0" + b;
        std::strcpy(text, s.c_str());
    } else {
        str_ftoa(b, m, 2, 0);
        std::string s = std::string(a) + ":" + b;
        std::strcpy(text, s.c_str());
    }
}

int lwk_decode_heure(const char* text)
{
    char t[256];
    std::string copie(text ? text : "");
    // Cut to 255 characters so that the text and its final zero fit t.
    copie = copie.substr(0, 255);
    str_trim(t, copie.c_str());
    int h, m;
    if (const char* c = std::strchr(t, ':')) {
        m = std::atoi(c + 1);
        h = std::atoi(std::string(t, size_t(c - t)).c_str());
    } else {
        // Without a colon the text is whole hours: "9" gives 540.
        h = std::atoi(t);
        m = 0;
    }
    if (m < 0 || m > 60 || h < 0 || h > 24)
        return -1;
    return h * 60 + m;
}

short eurlocal(short heur1_ref, double longi1_ref, double longi2_loc)
{
    // Four minutes per degree, later towards the east: 720 at longitude 15 is 660 at longitude 0.
    // Swapping the two longitudes converts the other way.
    int h = int(std::trunc(heur1_ref + (longi2_loc - longi1_ref) * 4.0));
    if (h < 0)
        h += 1440;
    else if (h > 1440)
        h -= 1440;
    return short(h);
}

double longitem(short heur1_ref, short heur2_loc, double longi1_ref)
{
    return replie(longi1_ref + double((heur2_loc - heur1_ref) / 4));
}

// Hour angle in degrees, 0 at noon and positive after it: 900 at longitude 2 gives 2 - (-43) = 45.
// Folding in longitem may shift it by a full turn, which the sines and cosines of calsol ignore.
double posabs(double longi, short heure) { return longi - longitem(heure, 720, longi); }

// Corrects the date in place and returns its day number. February 31 becomes February 28 (59) when
// overflow is refused, March 3 (62) when it is allowed, in a 365-day year.
short jourdelane(short* pjour, short* pmois, unsigned char autorise_depasser)
{
    if (*pmois <= 0)
        *pmois = 1;
    // A month far past December is brought back to the year whole, never past its end.
    while (*pmois > 12)
        *pmois = autorise_depasser ? short(*pmois - 12) : short(12);
    if (*pjour <= 0)
        *pjour = 1;
    while (*pjour > longueur_mois(*pmois)) {
        if (!autorise_depasser) {
            *pjour = longueur_mois(*pmois);
            break;
        }
        *pjour = short(*pjour - longueur_mois(*pmois));
        *pmois = short(*pmois % 12 + 1);
    }
    short n = *pjour;
    for (int m = 1; m < *pmois; m++)
        n = short(n + longueur_mois(m));
    return n;
}

// Turns a day number back into a date: 60 loses 31, then 28, leaving March 1. Returns -1 or 1 when
// nb had to be brought up to the first day or down to the last, otherwise 0.
short datedelane(short nb, short* pjour, short* pmois)
{
    short r = 0;
    if (nb <= 0)
        nb = 1, r = -1;
    else if (nb > dernier_jour)
        nb = dernier_jour, r = 1;
    int m = 1;
    while (m < 12 && nb > longueur_mois(m))
        nb = short(nb - longueur_mois(m++));
    *pmois = short(m);
    *pjour = nb;
    return r;
}

double rad_decline(short Numero_du_jour, short equiprint, double* pdelta)
{
    // Radians, zero on day equiprint and at most asin(0.4), about 23.6 degrees, a quarter of a
    // year later.
    const double d = std::asin(0.4 * std::sin((Numero_du_jour - equiprint) * 2.0 * piC / 365.0));
    if (pdelta)
        *pdelta = d;
    return d;
}

// Takes lon (the hour angle) and lat in degrees but dec in radians. Noon at an equinox, latitude
// 45, gives (0, -0.71, 0.71): due south, halfway up.
void calsol(double* sol, double lon, double lat, double dec)
{
    const double H = lon * xpisur180, phi = lat * xpisur180;
    sol[0] = -std::cos(dec) * std::sin(H);
    sol[1] = -std::cos(dec) * std::cos(H) * std::sin(phi) + std::sin(dec) * std::cos(phi);
    sol[2] = std::cos(dec) * std::cos(H) * std::cos(phi) + std::sin(dec) * std::sin(phi);
}

short hlevcou(short* hl, short* ml, short* hc, short* mc)
{
    *hl = *ml = *hc = *mc = 0;
    // Copies, so that jourdelane does not correct the date in helio.
    short j = helio.jour, m = helio.mois, j21 = 21, m3 = 3;
    const short n = jourdelane(&j, &m, 0);
    const short e = jourdelane(&j21, &m3, 0);
    const short r = n < 0 ? n : 0;
    double delta = 0;
    rad_decline(n, e, &delta);
    // Cosine of the hour angle at the horizon. Above 1 the sun stays down (-2 in hl), below -1 it
    // stays up (-1), and acos would have no result.
    const double k = -std::tan(delta) * std::tan(helio.latitude * xpisur180);
    if (k > 1) {
        *hl = -2;
        return r;
    }
    if (k < -1) {
        *hl = -1;
        return r;
    }
    // Whole degrees either side of noon, in solar time: 100 gives sunset at 1120 (18:40) and
    // sunrise at 320 (5:20).
    const double a = replie(std::trunc(std::acos(k) / xpisur180));
    const int coucher = int(a * 4 + 720);
    double matin = 360 - a;
    if (matin < -180)
        matin += 360;
    else if (matin > 180)
        matin = -a;
    const int lever = int(matin * 4 + 720);
    *hl = short(lever / 60), *ml = short(lever % 60);
    *hc = short(coucher / 60), *mc = short(coucher % 60);
    return r;
}
