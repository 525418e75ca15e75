// Text encodings of frames and symbols: the record name "file|index|" and the reference
// dimensions "prefix|length|width|height|".
#include "zvob.h"

#include "ba_cal.h"
#include "ba_str.h"
#include "bd_glo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Decimals of the dimensions: the powers of ten that bring tolmC to 1.1 or more.
int decimales_tolerance()
{
    int d = 0;
    for (double t = tolmC; t < 1.1 && d < 20; t *= 10)
        d++;
    return d;
}

// The field of texte from *pos up to the next '|' (excluded), *pos moved past it; false when
// there is no '|' left.
bool champ(const char* texte, size_t* pos, std::string* valeur)
{
    const char* debut = texte + *pos;
    const char* barre = std::strchr(debut, '|');
    if (!barre)
        return false;
    valeur->assign(debut, barre);
    *pos = size_t(barre - texte) + 1;
    return true;
}

double reel(std::string t)
{
    double v = 0;
    str_atof(t.data(), &v);
    return v;
}

}  // namespace

int encode_indice_huisserie_symbole(char* nom, int indice, char* sortie)
{
    char n[32];
    str_ftoa_trim(n, indice, 5, 0);
    std::snprintf(sortie, LONG_NOM_MAX + 1, "%s|%s|", nom ? nom : "", n);
    return 1;
}

int decode_indice_huisserie_symbole(const char* texte, int* indice, char* nom)
{
    *indice = 0;
    const char* b1 = std::strchr(texte, '|');
    size_t n = b1 ? size_t(b1 - texte) : std::strlen(texte);
    if (n > LONG_NOM_MAX)
        n = LONG_NOM_MAX;
    std::memcpy(nom, texte, n);
    nom[n] = 0;
    if (!b1)
        return 0;
    size_t pos = size_t(b1 - texte) + 1;
    std::string v;
    if (!champ(texte, &pos, &v))
        return 0;
    *indice = int(reel(v) + 0.5);
    return 1;
}

int encode_long_larg_haut_huisserie_symbole(const char* prefixe, double logu, double larg, double haut, char* sortie)
{
    const int d = decimales_tolerance();
    char l[64], w[64], h[64];
    str_ftoa_trim(l, logu, 30, d);
    str_ftoa_trim(w, larg, 30, d);
    str_ftoa_trim(h, haut, 30, d);
    std::snprintf(sortie, LONG_NOM_MAX + 1, "%s|%s|%s|%s|", prefixe ? prefixe : "", l, w, h);
    return 1;
}

int decode_long_larg_haut_huisserie_symbole(const char* texte, char* prefixe, double* logu, double* larg,
                                            double* haut)
{
    size_t pos = 0;
    std::string v;
    if (!champ(texte, &pos, &v))
        return 0;
    std::snprintf(prefixe, LONG_NOM_MAX + 1, "%s", v.c_str());
    double* sorties[3] = {logu, larg, haut};
    for (double* s : sorties) {
        if (!champ(texte, &pos, &v))
            return 0;
        *s = reel(v);
    }
    return 1;
}
