// Value texts of dimensions: numbers in every unit style, tolerance texts and the stored and
// encoded forms of a dimension's text.
#include "ba_cot.h"

#include "ba_cal.h"
#include "ba_txt.h"
#include "ba_sta.h"
#include "ba_str.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Fraction code of the feet-inch styles: style + 9, its last digit the power of two.
int code_fraction = 15;

// Every text of this file fits in 80 characters with its terminator.
constexpr int LONG_TEXTE = 80;
// Parts of the stored text: prefix, name, suffix.
constexpr int LONG_PRFX = 20, LONG_NOM = 13, LONG_SUFX = 20;

// n is the largest number of characters without the terminator, so dst needs n + 1 bytes. Longer
// text is cut.
void copie(char* dst, const std::string& s, int n = LONG_TEXTE - 1)
{
    const size_t k = std::min(s.size(), static_cast<size_t>(n));
    memcpy(dst, s.data(), k);
    dst[k] = 0;
}

// Trims blanks at both ends, not tabs, and reads 79 characters at most. A text of blanks gives an
// empty string.
std::string sans_blancs(const char* t)
{
    std::string s(t, strnlen(t, LONG_TEXTE - 1));
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Tells whether a length or a coefficient counts as zero, within the tolerance tolmC.
bool petit(double x) { return std::fabs(x) < tolmC; }

std::string decimal(double valeur, int largeur, int nb_deci, int supp_zero, int virgule)
{
    char t[LONG_TEXTE];
    format_valeur(valeur, largeur, nb_deci, supp_zero, virgule, t);
    return t;
}

// Metres with two decimals from 100 centimetres on.
std::string centimetres(long c)
{
    // 99 gives 99 and 250 gives 2.50.
    char t[64];
    if (c < 100)
        snprintf(t, sizeof t, "%ld", c);
    else
        snprintf(t, sizeof t, "%.2lf", c / 100.0);
    return t;
}

long centiemes(double mm)
{
    // The value is bounded before the cast, as converting a double outside the range of long is
    // undefined. Half the range leaves room for the rounding terms added later. The cast
    // truncates: 12.349 mm gives 1234.
    const double v = std::clamp(mm * 100, static_cast<double>(LONG_MIN / 2), static_cast<double>(LONG_MAX / 2));
    return static_cast<long>(v);
}

// The dms text of r between a letter before and a letter after.
void cap(const char* avant, double r, int supp_zero, const char* apres, char* texte)
{
    char dms[LONG_TEXTE];
    conv_dms(r, supp_zero, dms);
    copie(texte, std::string(avant) + " " + dms + " " + apres);
}

}  // namespace

// Prints a value without surrounding blanks and returns the length of the text. A width or a
// number of decimals of 50 or more gives an empty text and 0.
int format_valeur(double valeur, int largeur, int nb_deci, int supp_zero, int virgule, char* texte)
{
    texte[0] = 0;
    if (largeur >= 50 || nb_deci >= 50)
        return 0;
    char format[32], t[512];
    // Builds the format itself: width 10 and 2 decimals give %10.2lf. Negative arguments count as
    // 0.
    snprintf(format, sizeof format, "%c%d.%dlf", '%', std::max(largeur, 0), std::max(nb_deci, 0));
    snprintf(t, sizeof t, format, valeur);
    std::string s = sans_blancs(t);
    // Zeros are removed only behind a decimal point, so 100 stays 100, while 2.50 becomes 2.5 and
    // 3.00 becomes 3.
    if (supp_zero && s.find('.') != std::string::npos) {
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
        if (s.size() > 1 && s.back() == '.')
            s.pop_back();
    }
    // The comma is put in last, since the removal of zeros looks for the point.
    if (virgule) {
        const size_t p = s.find('.');
        if (p != std::string::npos)
            s[p] = ',';
    }
    // The width is also the greatest length kept, so texte needs largeur + 1 bytes.
    copie(texte, s, std::max(largeur, 0));
    return static_cast<int>(strlen(texte));
}

// The same text with the current dimension coefficient and without the exponent mark.
int genere_texte_norme(int norme, double valeur, int supp_zero, int virgule, int nb_deci, char* texte)
{
    return compose_texte_norme(norme, rstate[RS_COEF_DIMENSION], valeur, supp_zero, virgule, nb_deci, 0, texte);
}

int compose_texte_norme(int norme, double coef, double valeur, int supp_zero, int virgule, int nb_deci,
                        int exposant, char* texte)
{
    // A piece without its coefficient measures in millimetres.
    const double mm = petit(coef) ? valeur : valeur / coef;
    // The length styles 1 to 10 and 16 work on millimetres: with a coefficient of 0.1, the value 5
    // is 50 mm. The other styles take the value as it is. A style outside the list leaves texte
    // unchanged.
    if (norme == 0 || norme == 11)
        format_valeur(valeur, 10, nb_deci, supp_zero, virgule, texte);
    else if (norme >= 1 && norme <= 9)
        compose_text_inch(mm, texte, nb_deci, norme, virgule);
    else if (norme == 10)
        compose_text_din(mm, texte, nb_deci, virgule);
    else if (norme == 16)
        compose_text_archi(mm, texte, nb_deci, virgule);
    else if (norme == 12)
        conv_dms(valeur, supp_zero, texte);
    else if (norme == 13)
        compose_text_radians(valeur, nb_deci, supp_zero, virgule, texte);
    else if (norme == 14)
        compose_text_grades(valeur, nb_deci, supp_zero, virgule, texte);
    else if (norme == 15)
        compose_text_geodesie(valeur, nb_deci, supp_zero, virgule, texte);
    else if (norme == 20)
        compose_text_hms(valeur, nb_deci, supp_zero, virgule, texte);
    else if (norme == 17 || norme == 18 || norme == 19 || norme == 21) {
        // The value is in hours: 1.5 gives 1.5h, 90mn, 5400s or 54ch when the useless zeros are
        // removed.
        const double facteur = norme == 17 ? 1 : norme == 18 ? 60 : norme == 19 ? 3600 : 36;
        const char* unite = norme == 17 ? "h" : norme == 18 ? "mn" : norme == 19 ? "s" : "ch";
        copie(texte, decimal(valeur * facteur, 10, nb_deci, supp_zero, virgule) + unite);
    }
    // The decimal part that follows a semicolon is marked as an exponent, on request and for
    // styles 1 to 10 alone.
    if (norme >= 1 && norme <= 10 && exposant)
        gd_change_pv_exposant(texte);
    return 0;
}

int compose_text_inch(double mm, char* texte, int nb_deci, int norme, int blanc_pied)
{
    // The denominator is passed through this file-level variable, which must be set before the
    // conversion asks affecte_code_unite for it. It keeps its value until the next inch text.
    code_fraction = norme + 9;
    return convertit_centmm_chaine(mm * 100, texte, nb_deci, blanc_pied, 0);
}

// Style 1 gives code 10 and 2 << 0 = 2, halves of an inch; style 6 gives code 15 and 2 << 5 = 64.
int affecte_code_unite() { return 2 << (code_fraction % 10); }

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. The bounds keep the cast to int
// defined.
int larrondi(double x)
{
    const double r = x >= 0 ? x + 0.5 : x - 0.5;
    return static_cast<int>(std::clamp(r, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Takes hundredths of a millimetre and writes feet, inches and a reduced fraction. 965.2 mm is 38
// inches, written 3'-2" or, with blanc_pied, 3' 2".
int convertit_centmm_chaine(double centmm, char* texte, int fractions, int blanc_pied, int)
{
    // Without fractions the length is first rounded to whole inches: 100000 is 39.37 inches, which
    // becomes 39 * 2540 = 99060.
    if (fractions == 0)
        centmm = larrondi(centmm / 25.4 / 100) * 2540.0;
    // Tested after the rounding, so a length that rounds to no inch at all is also written as
    // zero.
    if (petit(centmm)) {
        strcpy(texte, " 0");
        return 0;
    }
    ppouce pp;
    conversion_mm_en_pp(centmm / 100, &pp, affecte_code_unite());
    std::string s;
    char t[64];
    if (pp.signe == '-')
        s += "-";
    if (pp.pied) {
        snprintf(t, sizeof t, "%ld", pp.pied);
        s += t;
        s += blanc_pied ? "' " : "'-";
    }
    // The inches are left out when a fraction stands alone, as in 1/2". After feet they are
    // written even if 0, and the inch mark goes behind the last number.
    if (pp.pouce || pp.pied || pp.ent == 0) {
        snprintf(t, sizeof t, "%ld", static_cast<long>(pp.pouce));
        s += t;
        s += pp.ent == 0 ? "\"" : " ";
    }
    if (pp.ent) {
        snprintf(t, sizeof t, "%ld/%ld\"", static_cast<long>(pp.ent), static_cast<long>(pp.div));
        s += t;
    }
    copie(texte, s);
    return 0;
}

// Splits a length into sign, feet, inches and a fraction of denominator d. With d = 64, 320 mm is
// 12.60 inches: 1 foot, 0 inches and 0.60 * 64 = 38.4, so 38/64, reduced to 19/32.
int conversion_mm_en_pp(double mm, ppouce* pp, int d)
{
    pp->signe = ' ';
    if (mm < 0) {
        pp->signe = '-';
        mm = -mm;
    }
    // The length is rounded to a hundredth of an inch before it is split, and the fraction is
    // computed from that rounded value.
    double t = larrondi(mm * 100 / 25.4) / 100.0;
    pp->pied = static_cast<long>(t / 12);
    t -= pp->pied * 12.0;
    pp->pouce = static_cast<int>(t);
    double f = (t - pp->pouce) * d;
    // Rounds to the nearest fraction, an exact half going down, since the cast below truncates.
    if (f - std::floor(f) > 0.5)
        f += 1;
    pp->ent = static_cast<int>(f);
    pp->div = d;
    // From 10000 feet on the fraction is dropped and the inches are rounded instead.
    if (pp->pied >= 10000) {
        if (pp->ent > d / 2)
            pp->pouce += 1;
        pp->ent = 0;
    } else if (pp->ent == d) {
        // The fraction was rounded up to a whole inch: 0.99 inch in eighths is 7.92, so 8/8, which
        // becomes one more inch.
        pp->pouce += 1;
        pp->ent = 0;
    } else {
        // Halves both terms while they are even: 8/16 becomes 1/2. d is a power of two, so no
        // other divisor is needed.
        while (pp->ent && pp->ent % 2 == 0 && pp->div % 2 == 0) {
            pp->ent /= 2;
            pp->div /= 2;
        }
    }
    // A fraction rounded up to the twelfth inch makes one more foot.
    if (pp->pouce >= 12) {
        pp->pouce -= 12;
        pp->pied += 1;
    }
    return 0;
}

// The virgule argument changes the point between metres and centimetres; the semicolon before the
// millimetres stays.
int compose_text_din(double mm, char* texte, int nb_deci, int virgule)
{
    ChainePourCoteLongueurDIN(texte, centiemes(mm), nb_deci);
    if (virgule == 1)
        change_point_virgule(texte);
    return 0;
}

// v is in hundredths of a millimetre. With one decimal, 123456 becomes 123506 after rounding: 123
// cm and a rest of 506, written 1.23;5.
int ChainePourCoteLongueurDIN(char* texte, long v, int nb_deci)
{
    const int n = std::clamp(nb_deci, 0, 2);
    // Half of the last unit shown is added: half a centimetre, half a millimetre or half a tenth.
    // The cuts that follow then round.
    v += n == 0 ? 500 : n == 1 ? 50 : 5;
    const long c = v / 1000, r = v - c * 1000;
    std::string s = centimetres(c);
    char t[32];
    // The part after the semicolon is left out when its digits would all be zero.
    if (n == 1 && r > 99) {
        snprintf(t, sizeof t, ";%ld", r / 100);
        s += t;
    } else if (n == 2 && r > 9) {
        snprintf(t, sizeof t, ";%02ld", r / 10);
        s += t;
    }
    copie(texte, s);
    return 0;
}

// Architect's style: the decimals asked for are ignored, because the text is always rounded to
// half centimetres.
int compose_text_archi(double mm, char* texte, int, int virgule)
{
    ChainePourCoteLongueurARCHI(texte, centiemes(mm));
    if (virgule == 1)
        change_point_virgule(texte);
    return 0;
}

// Rounds the rest to 0, 5 mm or the next centimetre. 1234.56 mm leaves 506 and gives 1.23;5; 1238
// mm leaves 850 and gives 1.24.
int ChainePourCoteLongueurARCHI(char* texte, long v)
{
    v += 50;
    long c = v / 1000, r = v - c * 1000;
    if (r > 99) {
        if (r <= 250)
            r = 0;
        else if (r <= 750)
            r = 500;
        else {
            r = 0;
            c += 1;
        }
    }
    // Called after the possible carry, so 99 cm rounded up to 100 already takes the form in
    // metres.
    std::string s = centimetres(c);
    if (r > 99) {
        char t[32];
        snprintf(t, sizeof t, ";%ld", r / 100);
        s += t;
    }
    copie(texte, s);
    return 0;
}

// Angles are shown with 3 decimals whatever the dimension's own number of decimals.
int compose_text_radians(double degres, int, int supp_zero, int virgule, char* texte)
{
    // 180 degrees give 3.142r.
    copie(texte, decimal(degres / 180 * piC, 10, 3, supp_zero, virgule) + "r");
    return 0;
}

int compose_text_grades(double degres, int, int supp_zero, int virgule, char* texte)
{
    // 90 degrees give 100g.
    copie(texte, decimal(degres / 180 * 200, 10, 3, supp_zero, virgule) + "g");
    return 0;
}

// Bearings: degres counter-clockwise from the east.
int compose_text_geodesie(double a, int, int supp_zero, int, char* texte)
{
    // Each quarter counts its angle from north or south: 30 gives N 60 E, 120 gives N 30 O, 200
    // gives S 70 O and 300 gives S 30 E, each angle in dms form. At the start of a quarter a
    // single letter is written.
    if (a < 90) {
        if (a < tolmC)
            strcpy(texte, "E");
        else
            cap("N", 90 - a, supp_zero, "E", texte);
    } else if (a < 180) {
        if (std::fabs(a - 90) <= tolmC)
            strcpy(texte, "N");
        else
            cap("N", a - 90, supp_zero, "O", texte);
    } else if (a < 270) {
        if (std::fabs(a - 180) <= tolmC)
            strcpy(texte, "O");
        else
            cap("S", 270 - a, supp_zero, "O", texte);
    } else {
        if (std::fabs(a - 270) <= tolmC)
            strcpy(texte, "S");
        else
            cap("S", a - 270, supp_zero, "E", texte);
    }
    return 0;
}

int compose_text_hms(double valeur, int, int supp_zero, int virgule, char* texte)
{
    // virgule is passed as remplit_zero: here the value 1 does not ask for a comma but fills the
    // blanks with zeros.
    return conv_hms(valeur, "h", "mn", "s", supp_zero, virgule, texte);
}

int conv_hms(double valeur, const char* unite1, const char* unite2, const char* unite3, int omet_zero,
             int remplit_zero, char* texte)
{
    // The bounds keep the cast to long defined for huge values.
    long h = static_cast<long>(std::clamp(valeur, -1e15, 1e15));
    double x = (valeur - h) * 60;
    long m = static_cast<long>(x);
    x = (x - m) * 60;
    long s = static_cast<long>(x);
    x = (x - s) * 60;
    if (x > 0.5)
        s += 1;
    // Carries run from seconds to minutes to hours, in that order, so 60 is never printed: 1.99999
    // becomes 2h 0mn 0s, not 1h 59mn 60s.
    if (s == 60) {
        s = 0;
        m += 1;
    }
    if (m == 60) {
        m = 0;
        h += 1;
    }
    std::string r;
    char t[64];
    // With omet_zero each null part is dropped on its own, in the middle as well: 2 hours and 5
    // seconds show no minutes.
    if (!omet_zero || h) {
        snprintf(t, sizeof t, "%3ld%s", h, unite1);
        r += t;
    }
    if (!omet_zero || m) {
        snprintf(t, sizeof t, "%2ld%s", m, unite2);
        r += t;
    }
    if (!omet_zero || s) {
        snprintf(t, sizeof t, "%2ld%s", s, unite3);
        r += t;
    }
    // Every part was null and omitted: a zero with the last unit remains so that the text is not
    // empty.
    if (r.empty())
        r = std::string("0") + unite3;
    else if (remplit_zero == 1)
        std::replace(r.begin(), r.end(), ' ', '0');
    copie(texte, r);
    return 0;
}

// Replaces the first semicolon by the two characters \e. The text grows by one character, so the
// buffer must have room for it.
int gd_change_pv_exposant(char* texte)
{
    std::string s(texte);
    const size_t p = s.find(';');
    if (p != std::string::npos) {
        s.replace(p, 1, "\\e");
        copie(texte, s);
    }
    return 0;
}

int change_point_virgule(char* texte)
{
    // Changes the first point alone; a text without a point is left as it is.
    char* p = strchr(texte, '.');
    if (p)
        *p = ',';
    return 0;
}

// Cuts in place and returns the resulting length. A negative n cuts nothing.
int ajust_long_chr(char* texte, int n)
{
    if (n >= 0 && static_cast<int>(strlen(texte)) > n)
        texte[n] = 0;
    return static_cast<int>(strlen(texte));
}

// Puts the sign of ecart before a text formatted from its absolute value. Within the tolerance the
// text is replaced by a blank and 0. The result holds 19 characters at most, so the buffer needs
// 20.
int ajout_signe(double ecart, char* texte)
{
    std::string s;
    if (ecart < -tolmC)
        s = std::string("-") + texte;
    else if (ecart > -tolmC && ecart < tolmC)
        s = " 0";
    else
        s = std::string("+") + texte;
    copie(texte, s, 19);
    return 0;
}

// Writes both deviations with their signs and gives the width of their common column. Deviations
// that both print as 0 give empty texts and a width of 0.
int encode_toler(double tl1, double tl2, int nb_deci, int supp_zero, int virgule, char* texte1, char* texte2,
                 int* largeur)
{
    if (petit(tl1) && petit(tl2)) {
        strcpy(texte1, "0");
        strcpy(texte2, "0");
    } else {
        format_valeur(std::fabs(tl1), 9, nb_deci, supp_zero, virgule, texte1);
        format_valeur(std::fabs(tl2), 9, nb_deci, supp_zero, virgule, texte2);
    }
    // The comparison is made on the printed texts, so a deviation too small for the decimals also
    // counts as nothing once its zeros are removed.
    if (strcmp(texte1, "0") == 0 && strcmp(texte2, "0") == 0) {
        texte1[0] = texte2[0] = 0;
        *largeur = 0;
        return 0;
    }
    ajout_signe(tl1, texte1);
    ajout_signe(tl2, texte2);
    int w = static_cast<int>(std::max(strlen(texte1), strlen(texte2)));
    // The width is made even because the dimension text reserves one column mark for two
    // characters: +0.15 and -0.1 give 5, raised to 6, hence 3 marks.
    if (w % 2)
        w += 1;
    *largeur = w;
    return 0;
}

// Length of the text plus the deviation column, estimated with the same rules as encode_toler.
double calc_long_cote(char* texte, double tl1, double tl2, double hautc, double ratiot, int nb_deci, int,
                      int supp_zero, int virgule, char* font)
{
    const double l = calc_long_text(texte, hautc, ratiot, font, 1);
    int n = 0;
    if (!petit(tl1) || !petit(tl2)) {
        char t1[LONG_TEXTE], t2[LONG_TEXTE];
        format_valeur(std::fabs(tl1), 9, nb_deci, supp_zero, virgule, t1);
        format_valeur(std::fabs(tl2), 9, nb_deci, supp_zero, virgule, t2);
        // One character more for the sign, which is not in these texts; n is then made even as in
        // encode_toler.
        n = static_cast<int>(std::max(strlen(t1), strlen(t2))) + 1;
        if (n % 2)
            n += 1;
        if (strcmp(t1, "0") == 0 && strcmp(t2, "0") == 0)
            n = 0;
    }
    // Deviation characters count for half a character of the main text: 0.15 and 0.1 give n = 6,
    // so three character widths are added.
    return l + (n / 2) * hautc * ratiot;
}

// 1 means the text can be stored, 0 that it holds the separator.
int analyse_str(const char* texte) { return strchr(texte, '!') ? 0 : 1; }

int ajout_blancs(char* prfx, char* nom, char* sufx)
{
    // Blanks are added just between parts that are not empty, so that a lone name or prefix does
    // not get one.
    if (sufx[0] && (nom[0] || prfx[0]))
        copie(sufx, std::string(" ") + sufx);
    if (prfx[0] && nom[0])
        copie(prfx, std::string(prfx) + " ");
    return 0;
}

// Builds the stored form prefix!name!suffix and also rewrites the three parts trimmed, cut and
// spaced. Prefix R, name 10 and suffix mm give "R !10! mm". If a part holds the separator, nothing
// is changed and texte is not written.
int compose_text_cote(char* prfx, char* nom, char* sufx, char* texte)
{
    // "!" separates the parts: a part holding one could not be read back.
    if (!analyse_str(prfx) || !analyse_str(nom) || !analyse_str(sufx))
        return COT_TEXTE_EXCLAMATION;
    const std::string p = sans_blancs(prfx), n = sans_blancs(nom), s = sans_blancs(sufx);
    // Tested before the cut, on the trimmed name. A shortened name is reported by the code while
    // the text is still composed; a prefix or suffix cut to 20 is not reported.
    const int code = static_cast<int>(n.size()) > LONG_NOM ? COT_NOM_COUPE : 0;
    copie(prfx, p, LONG_PRFX);
    copie(nom, n, LONG_NOM);
    copie(sufx, s, LONG_SUFX);
    ajout_blancs(prfx, nom, sufx);
    copie(texte, std::string(prfx) + "!" + nom + "!" + sufx);
    return code;
}

// The reverse of compose_text_cote. Without a separator the whole text is the prefix; with one,
// the rest is the name; anything behind the second goes to the suffix.
int decompose_text_cote(const char* texte, char* prfx, char* nom, char* sufx)
{
    const std::string t(texte, strnlen(texte, LONG_TEXTE - 1));
    std::string p = t, n, s;
    const size_t a = t.find('!');
    if (a != std::string::npos) {
        p = t.substr(0, a);
        const size_t b = t.find('!', a + 1);
        n = t.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        if (b != std::string::npos)
            s = t.substr(b + 1);
    }
    // Trimming also takes away the blanks that ajout_blancs put between the parts.
    copie(prfx, sans_blancs(p.c_str()));
    copie(nom, sans_blancs(n.c_str()));
    copie(sufx, sans_blancs(s.c_str()));
    return 0;
}

// Makes the encoded text: the visible part, with one ^ for two characters of the deviation column,
// then the two deviations. long_visible marks the limit and recup_pcst needs it to read the text
// back.
int encode_texte_toler(char* prfx, char* nom, char* sufx, double tl1, double tl2, double hautc, double ratiot,
                       int nb_deci, int norme, int supp_zero, int virgule, char* font, char* texte,
                       int* long_visible, double* largeur)
{
    char stocke[LONG_TEXTE];
    // Besides checking the separator, this call normalises prfx, nom and sufx in place; the text
    // below is built from those versions.
    const int code = compose_text_cote(prfx, nom, sufx, stocke);
    if (code == COT_TEXTE_EXCLAMATION)
        return code;
    *largeur = calc_long_cote(stocke, tl1, tl2, hautc, ratiot, nb_deci, norme, supp_zero, virgule, font);
    std::string t = prfx;
    // The running total counts the separator in advance. Each part is added whole or not at all,
    // according to the room left.
    int total = static_cast<int>(t.size()) + 1;
    const int ln = static_cast<int>(strlen(nom));
    if (total + ln <= LONG_TEXTE) {
        t += "!";
        t += nom;
        total += ln;
    }
    const bool ecarts = !petit(tl1) || !petit(tl2);
    char t1[LONG_TEXTE] = "", t2[LONG_TEXTE] = "";
    int w = 0, k = 0;
    if (ecarts) {
        // With "R " and 10 and deviations 0.15 and -0.1, w is 6: the visible part is R !10^^^, 8
        // characters long, followed by two blocks of 6.
        encode_toler(tl1, tl2, nb_deci, supp_zero, virgule, t1, t2, &w);
        k = w / 2;
        if (total + k <= LONG_TEXTE) {
            t.append(k, '^');
            total += k;
        }
    }
    if (sufx[0]) {
        total += static_cast<int>(strlen(sufx)) + 1;
        if (total <= LONG_TEXTE) {
            t += "!";
            t += sufx;
        }
    }
    *long_visible = static_cast<int>(t.size());
    if (ecarts) {
        // Both deviation texts take the whole column, so that the reader can halve the rest;
        // blanks go in front, where the reader skips them and no trimming of the end cuts them.
        std::string a(t1), b(t2);
        a.insert(0, a.size() < static_cast<size_t>(w) ? w - a.size() : 0, ' ');
        b.insert(0, b.size() < static_cast<size_t>(w) ? w - b.size() : 0, ' ');
        // 2 * k is the full column width w. The second deviation is tried only if the first was
        // written, so their order cannot be mistaken.
        if (total + 2 * k <= LONG_TEXTE) {
            t += a;
            total += 2 * k;
            if (total + 2 * k <= LONG_TEXTE)
                t += b;
        }
    }
    copie(texte, t);
    return code;
}

// Reads back a text made by encode_texte_toler. What lies behind the visible length is the two
// deviations; a text that ends there has none and both come back as 0.
int recup_pcst(const char* texte, int long_visible, char* prfx, char* nom, char* sufx, double* tl1, double* tl2)
{
    std::string t(texte, strnlen(texte, LONG_TEXTE - 1));
    const int l = static_cast<int>(t.size());
    // A visible length outside the text is brought back to its limits, so the positions computed
    // below stay inside it.
    const int vis = std::clamp(long_visible, 0, l);
    *tl1 = *tl2 = 0;
    const bool ecarts = l != vis;
    if (ecarts) {
        // The two deviations have equal widths: with 20 characters of which 8 are visible, h is 6
        // and they start at 8 and 14.
        const int h = (l - vis) / 2;
        auto lit = [&](int debut) {
            std::string s = t.substr(debut, h);
            // A deviation printed with the decimal comma reads back as well.
            std::replace(s.begin(), s.end(), ',', '.');
            char b[LONG_TEXTE];
            copie(b, s);
            double x = 0;
            // A deviation that cannot be read as a number counts as 0.
            if (!str_atof(b, &x))
                x = 0;
            return x;
        };
        *tl1 = lit(vis);
        *tl2 = lit(vis + h);
        // The deviations are cut off before the split, or they would end up in the name or the
        // suffix.
        t.resize(vis);
    }
    decompose_text_cote(t.c_str(), prfx, nom, sufx);
    if (ecarts) {
        // The column marks stand at the end of the name.
        size_t n = strlen(nom);
        // Done only when deviations were found: otherwise a ^ at the end of the name is part of
        // the text and is kept.
        while (n > 0 && nom[n - 1] == '^')
            nom[--n] = 0;
        copie(nom, sans_blancs(nom));
    }
    return 0;
}
