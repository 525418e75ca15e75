// Numbers in text, value lists, command-line options and counted strings.
#include "ba_str.h"

#include "bd_loc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns numbers into text and back, tests values against written lists, picks option values from
// arguments and manages counted strings. The other formatters edit the result of str_ftoa, and
// double_in reads its items with str_atof. A counted string owns a block of len + 1 bytes. It must
// pass through string_init or string_alloc first, since the other string functions read its
// fields. Those functions return 0 for success, whereas str_ftoa and str_atof return 1.
int str_ftoa(char* dst, double x, int largeur, int decimales)
{
    if (largeur >= 50 || decimales >= 50)
        return 0;
    char format[32];
    snprintf(format, sizeof format, "%c%d.%dlf", '%', largeur, decimales);
    // A huge value would pass 255 characters: the text is built apart and cut there.
    char tampon[512];
    snprintf(tampon, sizeof tampon, format, x);
    tampon[BA_STR_TAMPON - 1] = '\0';
    strcpy(dst, tampon);
    return 1;
}

int str_ftoa_trim(char* dst, double x, int largeur, int decimales)
{
    if (!str_ftoa(dst, x, largeur, decimales))
        return 0;
    str_trim(dst, dst);
    if (decimales > 0)
        elimine_zero_fin(dst);
    return 1;
}

int elimine_zero_fin(char* texte)
{
    char* point = strchr(texte, '.');
    if (point) {
        int l = static_cast<int>(strlen(texte));
        // Zeros go only as far as the point, which is removed next: "3.000" becomes "3." then "3".
        // A text without a point, such as "100", keeps its zeros.
        while (l > point - texte + 1 && texte[l - 1] == '0')
            texte[--l] = '\0';
    }
    int l = static_cast<int>(strlen(texte));
    if (l > 1 && texte[l - 1] == '.')
        texte[l - 1] = '\0';
    return 0;
}

// Appends to dst, which must already hold a text. 3.5 is formatted as "   3.50", and its last
// leading blank becomes the sign: "  +3.50". A number that fills the width, such as 1234.56, gets
// no plus.
char* formataff(double x, char* dst)
{
    char t[BA_STR_TAMPON];
    str_ftoa(t, x, 7, 2);
    if (x >= 0 && t[0] == ' ') {
        int i = 0;
        while (t[i + 1] == ' ')
            ++i;
        t[i] = '+';
    }
    strcat(dst, t);
    return dst;
}

int reel_to_entier(double x)
{
    // The negated test also catches NaN, which gives 0; values too large give 32767.
    if (!(x < 32767.0))
        return x > 0 ? 32767 : (std::isnan(x) ? 0 : 32767);
    if (x <= -32767.0)
        return -32767;
    return static_cast<int>(x);
}

// Accepts digits, signs, one point and one exponent letter that is not first. That letter is
// rewritten as E in the caller's own text, so that sscanf can read it: "1D3" becomes "1E3".
int isnum(char* texte)
{
    bool point = false;
    bool expo = false;
    for (char* p = texte; *p; ++p) {
        char c = *p;
        if ((c >= '0' && c <= '9') || c == '+' || c == '-')
            continue;
        if (c == '.') {
            if (point)
                return 0;
            point = true;
            continue;
        }
        if (strchr("DELdel", c)) {
            if (expo || p == texte)
                return 0;
            expo = true;
            *p = 'E';
            continue;
        }
        return 0;
    }
    return 1;
}

int isint(const char* texte)
{
    for (const char* p = texte; *p; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '+' || *p == '-'))
            return 0;
    return 1;
}

int str_atof(char* texte, double* valeur)
{
    *valeur = 0.0;
    char* p = texte;
    // "000" or an empty text leaves nothing after this and counts as a valid 0, while "0.5" leaves
    // ".5".
    while (*p == '0' || *p == ' ')
        ++p;
    int l = str_trim_r(p, static_cast<int>(strlen(p)));
    if (l == 0 || (l == 1 && p[0] == '.'))
        return 1;
    if (!isnum(p))
        return 0;
    return sscanf(p, "%lf", valeur) == 1 ? 1 : 0;
}

namespace {

// The item text of a list holds at most 255 characters; further characters are dropped.
struct Article {
    char t[BA_STR_TAMPON];
    int n = 0;
    void ajoute(char c)
    {
        if (n < BA_STR_TAMPON - 1)
            t[n++] = c;
        t[n] = '\0';
    }
    void vide()
    {
        n = 0;
        t[0] = '\0';
    }
    Article() { t[0] = '\0'; }
};

bool ignore_dans_liste(char c) { return c == ' ' || c == '[' || c == ']'; }

}  // namespace

int int_in(int n, const char* liste)
{
    if (!*liste)
        return 0;
    Article a;
    int points = 0;
    bool plage = false;
    int bas = 0;
    for (const char* p = liste;; ++p) {
        char c = *p;
        if (ignore_dans_liste(c))
            continue;
        if (c == '.') {
            // A second point closes the lower bound: with "1,5..8" bas becomes 5, then 8 is read
            // as v and n = 7 matches. A single point ends the search with 0.
            if (++points == 2) {
                points = 0;
                bas = atoi(a.t);
                a.vide();
                plage = true;
            }
            continue;
        }
        if (c == ',' || c == '\n' || c == '\0') {
            if (points == 1)
                return 0;
            int v = atoi(a.t);
            a.vide();
            if (v == n || (plage && bas <= n && n <= v))
                return 1;
            plage = false;
            if (c == '\0')
                return 0;
            continue;
        }
        if (points == 1)
            return 0;
        a.ajoute(c);
    }
}

int double_in(double x, const char* liste)
{
    if (!*liste)
        return 0;
    Article a;
    int points = 0;
    bool plage = false;
    double bas = 0.0;
    for (const char* p = liste;; ++p) {
        char c = *p;
        if (ignore_dans_liste(c))
            continue;
        if (c == '.') {
            if (++points == 2) {
                points = 0;
                str_atof(a.t, &bas);
                a.vide();
                plage = true;
            }
            continue;
        }
        if (c == ',' || c == '\n' || c == '\0') {
            double v = 0.0;
            // A refused item stays: what follows is appended to it and cannot match.
            if (str_atof(a.t, &v)) {
                a.vide();
                if (std::fabs(v - x) < 0.0001 || (plage && bas <= x && x <= v))
                    return 1;
            }
            plage = false;
            points = 0;
            if (c == '\0')
                return 0;
            continue;
        }
        // One point is held back until the next character tells a decimal point from a range:
        // "1.5..2.5" gives bas 1.5 and v 2.5.
        if (points == 1) {
            a.ajoute('.');
            points = 0;
        }
        a.ajoute(c);
    }
}

// Compares two characters only, and the first match wins. The value is the rest of that argument,
// else the next argument, else empty, still with result 1. valeur needs TAILLE_VALEUR_ARGV bytes.
int extract_argv(int argc, char** argv, const char* option, char* valeur)
{
    valeur[0] = '\0';
    for (int i = 1; i < argc; ++i) {
        if (strncmp(argv[i], option, 2) != 0)
            continue;
        const char* v = strlen(argv[i]) > 2 ? argv[i] + 2 : i + 1 < argc ? argv[i + 1] : "";
        snprintf(valeur, TAILLE_VALEUR_ARGV, "%s", v);
        return 1;
    }
    return 0;
}

// A length of -1 marks no text, unlike an empty text, which has length 0 and a block of one byte.
// Nothing is freed here.
int string_init(tabchar* s)
{
    s->str = nullptr;
    s->len = -1;
    return 0;
}

int string_alloc(tabchar* s, const char* texte, int n)
{
    if (n < 0)
        n = static_cast<int>(strlen(texte));
    if (n + 1 < 1 || n + 1 > TABCHAR_MAX + 1) {
        string_init(s);
        return 1;
    }
    char* bloc = static_cast<char*>(mallocC(static_cast<unsigned>(n + 1)));
    if (!bloc) {
        string_init(s);
        return 1;
    }
    memcpy(bloc, texte, n);
    bloc[n] = '\0';
    s->str = bloc;
    s->len = static_cast<int16_t>(n);
    return 0;
}

int string_desalloc(tabchar* s)
{
    if (s->len >= 0 && s->str) {
        freeC(s->str, static_cast<unsigned>(s->len + 1));
        string_init(s);
    }
    return 0;
}

int string_realloc(tabchar* s, const char* texte, int n)
{
    // Freeing s first would destroy the source when it is its own text, so a copy is taken; if
    // that fails s is unchanged.
    if (s->str && texte == s->str) {
        tabchar copie;
        if (string_alloc(&copie, texte, n))
            return 1;
        string_desalloc(s);
        int r = string_alloc(s, copie.str, copie.len);
        string_desalloc(&copie);
        return r;
    }
    if (n >= 0 && n == s->len && s->str) {
        memcpy(s->str, texte, n);
        s->str[n] = '\0';
        return 0;
    }
    string_desalloc(s);
    return string_alloc(s, texte, n);
}

int string_cat(tabchar* s, const char* texte, int n)
{
    if (n < 0)
        n = static_cast<int>(strlen(texte));
    if (n + 1 < 1 || n + 1 > TABCHAR_MAX + 1)
        return 1;
    int ancien = s->len > 0 ? s->len : 0;
    if (ancien + n > TABCHAR_MAX)
        return 1;
    tabchar tout;
    string_init(&tout);
    // The blanks only reserve room: for "ab" plus "cde", five are overwritten, first 0 to 1, then
    // 2 to 4. As the result is built apart, texte may point into s itself.
    if (string_set(&tout, ' ', ancien + n))
        return 1;
    if (ancien)
        memcpy(tout.str, s->str, ancien);
    memcpy(tout.str + ancien, texte, n);
    int r = string_realloc(s, tout.str, tout.len);
    string_desalloc(&tout);
    return r;
}

int string_set(tabchar* s, char c, int n)
{
    if (n < 0)
        n = -n;
    // The old text goes before the checks, so a failure leaves s with no text.
    string_desalloc(s);
    if (n > TABCHAR_MAX)
        return 1;
    char* bloc = static_cast<char*>(mallocC(static_cast<unsigned>(n + 1)));
    if (!bloc)
        return 1;
    memset(bloc, c, n);
    bloc[n] = '\0';
    s->str = bloc;
    s->len = static_cast<int16_t>(n);
    return 0;
}
