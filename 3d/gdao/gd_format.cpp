// Switch fields and the text of a vocabulary response.
#include "gd_format.h"

#include "ba_cot.h"
#include "ba_str.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Cleans vocabulary texts, splits switch texts at their dashes and turns an answer's value into
// display text. A switch text is a title followed by its values, as in "Etat-Oui-Non", where
// position 0 is the title. gd_formate_reponse picks the conversion by type and sends switch
// answers to gd_recup_string_bascule, which cleans the piece it extracts. Cleaning trims, drops
// one final full stop and a closing bracketed part, then capitalises, so " VIS (M8)." becomes
// "Vis". It works in place through a buffer of BA_STR_TAMPON bytes, which the text must fit.
int gd_nettoye_msg(char* texte)
{
    char t[BA_STR_TAMPON];
    int n = str_trim(t, texte);
    if (n == 0) {
        texte[0] = 0;
        return 0;
    }
    if (t[n - 1] == '.') {
        t[n - 1] = ' ';
        n = str_trim_r(t, n);
    }
    if (n > 0 && t[n - 1] == ')') {
        if (char* p = strchr(t, '(')) {
            *p = 0;
            char u[BA_STR_TAMPON];
            n = str_trim(u, t);
            strcpy(t, u);
        }
    }
    if (n > 0) {
        const char premier = t[0] >= 'a' && t[0] <= 'z' ? static_cast<char>(t[0] - 'a' + 'A') : t[0];
        str_lwr(t + 1);
        t[0] = premier;
    }
    strcpy(texte, t);
    return 0;
}

// The domain is what follows the first dash, copied as it stands; the title left in texte is
// cleaned. Without a dash the domain is empty and texte is not changed at all.
int gd_get_domaine_bascule(char* texte, char* domaine)
{
    char* p = strchr(texte, '-');
    if (!p) {
        domaine[0] = 0;
        return 0;
    }
    strcpy(domaine, p + 1);
    *p = 0;
    return gd_nettoye_msg(texte);
}

int gd_recup_string_bascule(char* texte, int numero, char* item)
{
    item[0] = 0;
    char* p = texte;
    for (int k = 0; k < numero; k++) {
        char* tiret = strchr(p, '-');
        if (!tiret)
            return 1;
        p = tiret + 1;
    }
    // Cuts texte itself at the dash after the wanted piece, so a caller that still needs the whole
    // text must pass a copy.
    if (char* tiret = strchr(p, '-'))
        *tiret = 0;
    strcpy(item, p);
    return gd_nettoye_msg(item);
}

int gd_recup_entier_bascule(const char* texte, const char* valeur, int* numero)
{
    *numero = 1;
    // The search below overwrites dashes with NULs, so it works on a copy.
    char copie[BA_STR_TAMPON];
    snprintf(copie, sizeof copie, "%s", texte);
    char* p = strchr(copie, '-');
    if (!p)
        return 1;
    p++;
    for (int position = 1;; position++) {
        char* tiret = strchr(p, '-');
        if (!tiret)
            return 1;
        *tiret = 0;
        if (strcmp(p, valeur) == 0) {
            *numero = position;
            return 0;
        }
        p = tiret + 1;
    }
}

int gd_recup_intitule_bascule(char* texte)
{
    if (char* p = strchr(texte, '-'))
        *p = 0;
    return gd_nettoye_msg(texte);
}

int gd_formate_reponse(int type, int ival, double rval, const char* sval, int normelin, int normeang, int normetemp,
                       int format, int precision, int supp_zero, int nb_deci, char* texte)
{
    switch (type) {
    case 1: str_trim(texte, sval ? sval : ""); break;
    case 3:
        if (format == 1) {
            char bascule[BA_STR_TAMPON];
            snprintf(bascule, sizeof bascule, "%s", sval ? sval : "");
            gd_recup_string_bascule(bascule, ival, texte);
        } else
            compose_texte_norme(0, 1, ival, supp_zero, 0, nb_deci, 1, texte);
        break;
    case 4:
        if (format == 1) {
            // A precision of 3 gives 1 / 10 = 0.1, so 25 is shown as 2.5; a precision of 2 leaves
            // the value as it is.
            const double coef = precision == 1   ? 1000
                                : precision == 9 ? 0.03937007874015748
                                                 : 1 / std::pow(10.0, precision - 2);
            compose_texte_norme(normelin, coef, rval * coef, supp_zero, 0, nb_deci, 1, texte);
        } else if (format == 2)
            compose_texte_norme(normeang, 1, rval, supp_zero, 0, nb_deci, 1, texte);
        else if (format == 3)
            compose_texte_norme(normetemp, 1, rval / 3600, supp_zero, 0, nb_deci, 1, texte);
        else
            compose_texte_norme(0, 1, rval, supp_zero, 0, nb_deci, 1, texte);
        break;
    // Other types leave texte untouched.
    default: break;
    }
    return 0;
}
