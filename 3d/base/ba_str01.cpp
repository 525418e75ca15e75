// Small text edits, trimming, centring, tabs and searches.
#include "ba_str.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxTampon = BA_STR_TAMPON - 1;

bool est_blanc(char c) { return c == ' '; }
bool est_blanc_tab(char c) { return c == ' ' || c == '\t'; }

// Trims src into a 256-byte buffer (at most 255 characters kept), then copies it to dst.
template <typename Blanc>
int trim_dans(char* dst, const char* src, Blanc blanc, bool tab_en_blanc, bool majuscule)
{
    // Building the result apart lets dst and src be the same text, as in trim_upc.
    char tampon[BA_STR_TAMPON];
    const char* p = src;
    while (*p && blanc(*p))
        ++p;
    int n = static_cast<int>(strlen(p));
    while (n > 0 && blanc(p[n - 1]))
        --n;
    if (n > kMaxTampon)
        n = kMaxTampon;
    for (int i = 0; i < n; ++i) {
        char c = p[i];
        if (tab_en_blanc && c == '\t')
            c = ' ';
        if (majuscule && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        tampon[i] = c;
    }
    tampon[n] = '\0';
    memcpy(dst, tampon, n + 1);
    return n;
}

}  // namespace

int str_ecrit(const char* texte)
{
    printf("[%s]\n", texte);
    return 1;
}

int str_print(const char* texte)
{
    printf("%s\n", texte);
    return 1;
}

int str_set(char* texte, int n)
{
    texte[n] = '\0';
    return 1;
}

int str_upr(char* texte)
{
    for (char* p = texte; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
    return 1;
}

int str_lwr(char* texte)
{
    for (char* p = texte; *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
    return 1;
}

// Pads with blanks up to n characters: "ab" with n = 5 gains three. A longer text keeps its
// length. The buffer needs n + 1 bytes.
int str_blanc(char* texte, int n)
{
    int l = static_cast<int>(strlen(texte));
    while (l < n)
        texte[l++] = ' ';
    texte[l] = '\0';
    return 1;
}

int str_rempl_blanc(char* texte, char c)
{
    for (char* p = texte; *p; ++p)
        if (*p == ' ')
            *p = c;
    return 1;
}

int str_sub(char* dst, const char* src, int debut, int n)
{
    // memmove allows dst and src to overlap. The copy does not stop at the end of src, so debut +
    // n must stay within it; n of zero or less gives an empty text.
    memmove(dst, src + debut, n > 0 ? n : 0);
    dst[n > 0 ? n : 0] = '\0';
    return 1;
}

// Copies up to a '$' or 79 characters, so 80 bytes are enough for dst.
int str_aff(char* dst, const char* src)
{
    int i = 0;
    while (i < 79 && src[i] && src[i] != '$') {
        dst[i] = src[i];
        ++i;
    }
    dst[i] = '\0';
    return 1;
}

int str_centre(char* texte, int largeur)
{
    if (largeur > kMaxTampon)
        largeur = kMaxTampon;
    if (largeur < 0)
        largeur = 0;
    int l = static_cast<int>(strlen(texte));
    if (l >= largeur) {
        texte[largeur] = '\0';
        return 1;
    }
    char tampon[BA_STR_TAMPON];
    // For "abc" in width 8, p = (8 - 3) / 2 = 2, so two blanks go before it and three after.
    int p = (largeur - l) / 2;
    memset(tampon, ' ', largeur);
    memcpy(tampon + p, texte, l);
    tampon[largeur] = '\0';
    memcpy(texte, tampon, largeur + 1);
    return 1;
}

int str_tab(char* dst, const char* src)
{
    char tampon[BA_STR_TAMPON];
    int col = 0;
    for (const char* p = src; *p && col < kMaxTampon; ++p) {
        if (*p == '\t') {
            // A tab gives at least one blank and runs to the next multiple of 8: from column 2 to
            // 8, from column 8 to 16.
            do
                tampon[col++] = ' ';
            while (col % 8 != 0 && col < kMaxTampon);
        } else {
            tampon[col++] = *p;
        }
    }
    int n = col < 79 ? col : 79;
    memcpy(dst, tampon, n);
    dst[n] = '\0';
    return 1;
}

int str_trim(char* dst, const char* src) { return trim_dans(dst, src, est_blanc, false, false); }

int str_trim_tab(char* dst, const char* src)
{
    return trim_dans(dst, src, est_blanc_tab, true, false);
}

int trim_upc(char* texte) { return trim_dans(texte, texte, est_blanc, false, true); }

int str_trim_r(char* texte, int len)
{
    // Without a final blank the text is left untouched, so no terminator is added at len.
    if (len <= 0 || texte[len - 1] != ' ')
        return len;
    while (len > 0 && texte[len - 1] == ' ')
        --len;
    texte[len] = '\0';
    return len;
}

int str_pos(const char* motif, const char* texte, int debut)
{
    int l = static_cast<int>(strlen(texte));
    if (!*motif || debut < 0 || debut > l)
        return -1;
    // The index counts from the start of texte, not from debut: "an" in "banane" from 2 gives 3.
    const char* t = strstr(texte + debut, motif);
    return t ? static_cast<int>(t - texte) : -1;
}

int positn_l(const char* texte, char c)
{
    if (!*texte)
        return -1;
    const char* p = strchr(texte, c);
    // strchr also finds the terminator when c is zero; the test on c turns that into -1.
    return (p && c) ? static_cast<int>(p - texte) : -1;
}

int positn_r(const char* texte, char c)
{
    if (!*texte)
        return -1;
    const char* p = strrchr(texte, c);
    return (p && c) ? static_cast<int>(p - texte) : -1;
}

int str_in(const char* mot, const char* texte)
{
    // A word with a comma never matches, whatever the text; an empty word does, since strstr finds
    // it at once.
    if (strchr(mot, ','))
        return 0;
    return strstr(texte, mot) ? 1 : 0;
}

int str_extrac(char* dst, const char* src, int a, int debut, int nb)
{
    int ls = static_cast<int>(strlen(src));
    int ld = static_cast<int>(strlen(dst));
    if (debut < 0 || debut >= ls || a < 0 || a >= ld)
        return 0;
    int n = 0;
    while (n < nb && src[debut + n]) {
        dst[a + n] = src[debut + n];
        ++n;
    }
    // Within the old length the rest of dst stays: "XY" written at 2 over "abcdef" gives "abXYef".
    // Beyond it the old terminator was overwritten, so a new one is needed and dst must have the
    // room.
    if (a + n > ld)
        dst[a + n] = '\0';
    return 1;
}
