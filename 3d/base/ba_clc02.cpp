// The string evaluator of the calculator, its configuration file and the formatting of values.
#include "ba_clc.h"

#include "ba_str.h"
#include "bd_unx.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Entries without a name are skipped wherever strings are compared with the table.
bool a_un_nom(int i) { return strcmp(ckeys[i].ps, "@") != 0; }

// Functions that wait for their parenthesised argument.
bool en_attente(int i)
{
    switch (i) {
    case 6: case 7: case 8: case 9: case 14: case 37: case 38: case 43:
    case 52: case 53: case 54: case 56: case 64: case 65: case 66:
        return true;
    default:
        return false;
    }
}

// profondeur counts the parentheses opened since the function was read and not yet closed; the
// function runs when it falls back to 0.
struct Attente {
    int indice;
    int inverse;
    int profondeur;
};

int echec(int code)
{
    vek_errno = code;
    strcpy(cal_str, "E");
    return code;
}

// The first entry whose name (or second label) stands at t; -1 when none.
int reconnait(const char* t, int* inverse, int* longueur)
{
    for (int i = 0; i < CLC_NB_TOUCHES; ++i) {
        const char* ps = ckeys[i].ps;
        if (!a_un_nom(i) || ps[0] != t[0])
            continue;
        size_t lps = strlen(ps), list = strlen(ckeys[i].ist);
        if (strncmp(t, ps, lps) == 0) {
            *inverse = 0;
            *longueur = static_cast<int>(lps);
        } else if (strncmp(t, ckeys[i].ist, list) == 0) {
            *inverse = 1;
            *longueur = static_cast<int>(list);
        } else {
            continue;
        }
        // "=" stands before "==" in the table, so it has to step aside when two equals signs
        // follow each other. The next test does the same for "E" in front of "EXP".
        if (t[0] == '=' && t[1] == '=' && ps[1] != '=')
            continue;
        if (t[0] == 'E' && t[1] == 'X' && ps[1] != 'X')
            continue;
        return i;
    }
    return -1;
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// 'M' and a digit at t[q]: selects the result's register at the start, else recalls it.
int reference_memoire(const char* t, int* q)
{
    const char* p = t + *q;
    // An M without a digit is stepped over without effect. p[2] is read only after a digit was
    // found at p[1], so it is at worst the final zero.
    if (!chiffre(p[1])) {
        *q += 1;
        return 0;
    }
    if (chiffre(p[2]))
        return echec(CLC_SYNTAXE);
    int n = p[1] - '0';
    // M3= at the very start selects register 3, and calcul_str stores the result there at the end.
    // Elsewhere M3 recalls the register.
    if (*q == 0 && p[2] == '=') {
        roll_flg = n;
        mem_flg = 1;
        *q += 3;
        return 0;
    }
    snprintf(dum_str, CLC_TAILLE_TEXTE, "%.8g", mem[n]);
    strcpy(cal_str, dum_str);
    // Makes the next operator convert the recalled text, which carries eight significant digits.
    entered = 1;
    *q += 2;
    return 0;
}

int presse(int i, int inverse)
{
    // Set for this one key only; in uneop it turns the square into a root and sine, cosine and
    // tangent into their arcs.
    inv_flg = inverse;
    int e = ckeys[i].fun(i);
    inv_flg = 0;
    return e ? e : vek_errno;
}

}  // namespace

// Works in place, since the write position never passes the read position. One blank of each run
// is kept because it can stand for a feet or inch mark.
int blancs_out(char* texte)
{
    char* d = texte;
    for (const char* s = texte; *s; ++s) {
        if (*s == ' ' && s[1] == ' ')
            continue;
        *d++ = (*s >= 'a' && *s <= 'z') ? static_cast<char>(*s - 'a' + 'A') : *s;
    }
    *d = '\0';
    return 0;
}

// Turns the text into key presses. The result is left in dnum and the error code is returned.
// M3=5+1 puts 6 in register 3, which the next string can recall as M3.
int calcul_str(const char* texte)
{
    mem_flg = 0;
    clear_all();
    // clear_all does not reset these marks.
    mapied_flg = mapouce_flg = mafpouce_flg = 0;
    Attente attente[CLC_NB_ATTENTE];
    int na = 0;
    int b = 0;
    int q = 0;
    const int n = static_cast<int>(strlen(texte));
    while (q < n) {
        int inverse = 0, longueur = 0;
        int i = reconnait(texte + q, &inverse, &longueur);
        if (i < 0) {
            if (texte[q] != 'M')
                return echec(CLC_SYNTAXE);
            if (reference_memoire(texte, &q))
                return vek_errno;
            continue;
        }
        if (en_attente(i)) {
            if (na >= CLC_NB_ATTENTE) {
                // clear_all resets vek_errno, so it must come before echec.
                clear_all();
                return echec(CLC_PILE);
            }
            attente[na++] = {i, inverse, 0};
        } else {
            if (presse(i, inverse))
                return vek_errno;
            // eef has just appended "E+", and the next character takes the place of the plus:
            // 12E-3 passes through 12E-, and 12E3 becomes 12E3 directly.
            if (i == 34 && q + longueur < n) {
                // The character after the exponent gives its sign or first digit.
                size_t l = strlen(dum_str);
                if (l > 0)
                    dum_str[l - 1] = texte[q + longueur];
                ++longueur;
            }
        }
        int code = ckeys[i].code;
        if (code == 19) {
            ++b;
            // Only the innermost waiting function counts. In SIN(ABS(2)) the second parenthesis
            // belongs to ABS, which runs at the first closing one; SIN runs at the second.
            if (na > 0)
                ++attente[na - 1].profondeur;
        } else if (code == 20) {
            --b;
            // rparf has run by now, so the function finds the value of the whole parenthesis as
            // its operand.
            if (na > 0 && --attente[na - 1].profondeur == 0) {
                Attente a = attente[--na];
                if (presse(a.indice, a.inverse))
                    return vek_errno;
            }
        }
        q += longueur;
    }
    // Tested before "=" because equf would fold straight through an open parenthesis marker.
    if (b != 0)
        return echec(CLC_SYNTAXE);
    if (presse(36, 0))
        return vek_errno;
    // Reached only without an error, so a failed expression leaves the register as it was.
    if (mem_flg)
        mem[roll_flg] = dnum;
    return 0;
}

// The caller's text is changed by blancs_out. The return value is 0 in all cases; success is told
// by *erreur, and *valeur is 0 on failure.
int compilst(char* texte, double* valeur, int* erreur)
{
    blancs_out(texte);
    int e = calcul_str(texte);
    *erreur = e;
    *valeur = e ? 0.0 : dnum;
    return 0;
}

int verif_variable(const char* texte)
{
    for (int i = 0; i < CLC_NB_TOUCHES; ++i)
        if (a_un_nom(i) && (strstr(texte, ckeys[i].ps) || strstr(texte, ckeys[i].ist)))
            return 1;
    return 0;
}

int est_un_mot_reserve_calc(const char* mot)
{
    for (int i = 0; i < CLC_NB_TOUCHES; ++i)
        if (a_un_nom(i) && (strcmp(mot, ckeys[i].ps) == 0 || strcmp(mot, ckeys[i].ist) == 0))
            return 1;
    return 0;
}

int decompose_chaine_tableau_double(const char* texte, const char* separateur, int* n,
                                    double* valeurs)
{
    // *n comes in as the capacity of valeurs and goes out as the number of pieces evaluated.
    const int capacite = *n;
    const size_t ls = strlen(separateur);
    int lus = 0;
    const char* p = texte;
    while (lus < capacite) {
        // An empty separator makes the whole text one piece.
        const char* fin = ls ? strstr(p, separateur) : nullptr;
        size_t l = fin ? static_cast<size_t>(fin - p) : strlen(p);
        char morceau[80];
        // A piece is cut at 79 characters. The copy also protects texte, since compilst rewrites
        // what it is given.
        size_t lm = l < 79 ? l : 79;
        memcpy(morceau, p, lm);
        morceau[lm] = '\0';
        int erreur = 0;
        compilst(morceau, &valeurs[lus], &erreur);
        ++lus;
        // A failing piece ends the reading but is still counted, with the value 0.
        if (erreur || !fin)
            break;
        p = fin + ls;
    }
    *n = lus;
    return 0;
}

namespace {

// One line of the configuration: key word and quoted name; false when the line names nothing.
bool lit_ligne_config(char* ligne, char* mot, char* nom)
{
    trim_upc(ligne);
    // A # ends the line even between quotes, since this cut comes before the quotes are looked at.
    ligne[strcspn(ligne, "#\n")] = '\0';
    if (!strchr(ligne, '='))
        return false;
    size_t lm = strcspn(ligne, "= ");
    if (lm > CLC_LONG_NOM - 1)
        lm = CLC_LONG_NOM - 1;
    memcpy(mot, ligne, lm);
    mot[lm] = '\0';
    const char* p = strchr(ligne + lm, '"');
    if (!p)
        return false;
    int n = 0;
    for (++p; *p; ++p) {
        // A backslash lets the name contain a quote: POUC="\"" gives the one-character name ".
        if (*p == '\\' && p[1] == '"') {
            ++p;
        } else if (*p == '"') {
            nom[n < CLC_LONG_NOM ? n : CLC_LONG_NOM - 1] = '\0';
            return true;
        }
        if (n < CLC_LONG_NOM - 1)
            nom[n++] = *p;
    }
    return false;  // no closing quote: the line is ignored
}

bool paire_permise(int i, int j)
{
    // These two pairs are settled by the tests in reconnait, but only under exactly these names.
    return (i == 36 && j == 46 && strcmp(ckeys[i].ps, "=") == 0 && strcmp(ckeys[j].ps, "==") == 0) ||
           (i == 34 && j == 52 && strcmp(ckeys[i].ps, "E") == 0 && strcmp(ckeys[j].ps, "EXP") == 0);
}

int verifie_conflits()
{
    int r = 0;
    for (int i = 0; i < CLC_NB_TOUCHES; ++i) {
        if (!a_un_nom(i))
            continue;
        size_t li = strlen(ckeys[i].ps);
        // Only later entries are compared: a name that begins a later one would hide it from
        // reconnait. The reverse order, ">=" before ">", is harmless and not reported.
        for (int j = i + 1; j < CLC_NB_TOUCHES; ++j) {
            if (!a_un_nom(j) || strncmp(ckeys[i].ps, ckeys[j].ps, li) != 0 || paire_permise(i, j))
                continue;
            char message[400];
            snprintf(message, sizeof message,
                     "MSG_CALC.DAT: conflict with operators %s(%s) and %s(%s)\n", ckeys[i].reco,
                     ckeys[i].ps, ckeys[j].reco, ckeys[j].ps);
            disperr(message);
            // The search goes on, so one run reports all the conflicts.
            r = -1;
        }
    }
    return r;
}

}  // namespace

int config_calculatrice(void)
{
    FILE* f = nullptr;
    char repertoire[LONG_SSTATE + 1];
    // The field is copied at its full length and closed here, so it need not end with a zero
    // itself.
    memcpy(repertoire, sstate[6], LONG_SSTATE);
    repertoire[LONG_SSTATE] = '\0';
    if (ftext_open(&f, repertoire, "MSG_CALC.DAT", MODE_FIC_R) != 0 || !f)
        return -1;
    char ligne[TAILLE_LIGNE_TEXTE];
    int longueur = 0;
    while (ftext_lec_len(f, ligne, &longueur) == 1) {
        char mot[CLC_LONG_NOM], nom[CLC_LONG_NOM];
        if (!lit_ligne_config(ligne, mot, nom))
            continue;
        // There is no break, so several entries sharing a reco would all take the name. Entries
        // the file does not mention keep theirs.
        for (type_fkey& k : ckeys)
            if (strcmp(k.reco, mot) == 0)
                strcpy(k.ps, nom);
    }
    ftext_close(f);
    int r = verifie_conflits();
    // Runs even after a conflict; it clears the registers and sets the angle factors.
    initcompilst();
    return r;
}

char clc_carac_separation(void) { return ckeys[67].ps[0]; }

namespace {

// Output longer than the buffer (very long mark names) is cut there.
void ecrit_borne(char* t, size_t place, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(t, place, format, args);
    va_end(args);
}

// Rounds down, except that a fraction of at least seuil goes up: with 0.9999, 5.99995 counts as 6.
// A slightly negative remainder gives 0.
double partie_entiere(double v, double seuil)
{
    double e = std::floor(v);
    if (v - e >= seuil)
        e += 1.0;
    return e < 0 ? 0 : e;
}

// puissance is 1 for a length, 2 for an area and 3 for a volume, and both 25.4 and 12 are raised
// to it. With the marks ' " and _, a length of 1685.925 is 66.375 inches and is written 5' 6 3_8".
void dec_2_anglo(double x, int puissance, char* texte)
{
    bool negatif = x < 0;
    x = std::fabs(x) / std::pow(25.4, puissance);
    double p = std::pow(12.0, puissance);
    double f = partie_entiere(x / p, 0.9999);
    x -= f * p;
    if (std::fabs(x) < 1e-6 || x < 0)
        x = 0;
    double i = partie_entiere(x, 0.9999);
    x -= i;
    if (std::fabs(x) < 1e-6 || x < 0)
        x = 0;
    long long u = 0, d = 1;
    // Takes the smallest denominator from 2 to 128 that fits exactly. If none does, the fraction
    // is in 128ths, rounded down: 0.3 gives 38/128, which the loop below reduces to 19/64.
    for (int k = 1; k <= 7; ++k) {
        d = 1LL << k;
        u = static_cast<long long>(partie_entiere(x * d, 0.9999));
        if (std::fabs(x * d - u) < 1e-6)
            break;
    }
    while (u % 2 == 0 && d % 2 == 0 && d > 1) {
        u /= 2;
        d /= 2;
    }
    const char* F = ckeys[60].ps;
    const char* I = ckeys[61].ps;
    const char* B = ckeys[62].ps;
    long long lf = static_cast<long long>(f), li = static_cast<long long>(i);
    char* t = texte;
    size_t place = CLC_TAILLE_TEXTE;
    if (negatif) {
        *t++ = '-';
        --place;
    }
    // Parts that are zero are left out, except that a 0 holds the inch place between feet and a
    // fraction.
    if (lf > 0 && li > 0 && u > 0)
        ecrit_borne(t, place, "%lld%s %lld %lld%s%lld%s", lf, F, li, u, B, d, I);
    else if (lf > 0 && li > 0)
        ecrit_borne(t, place, "%lld%s %lld%s", lf, F, li, I);
    else if (lf > 0 && u > 0)
        ecrit_borne(t, place, "%lld%s 0 %lld%s%lld%s", lf, F, u, B, d, I);
    else if (lf > 0)
        ecrit_borne(t, place, "%lld%s", lf, F);
    else if (li > 0 && u > 0)
        ecrit_borne(t, place, "%lld %lld%s%lld%s", li, u, B, d, I);
    else if (li > 0)
        ecrit_borne(t, place, "%lld%s", li, I);
    else if (u > 0)
        ecrit_borne(t, place, "%lld%s%lld%s", u, B, d, I);
    else
        ecrit_borne(t, place, "0%s", I);
}

// With the names D, M and S, 12.51 gives 12D30M36S and 12.01 gives 12D36S, as zero parts are
// skipped.
void dec_2_angle(double x, char* texte)
{
    bool plus = x > 0;
    x = std::fabs(x);
    double g = partie_entiere(x, 0.99999);
    double m = partie_entiere((x - g) * 60.0, 0.99999);
    // Fractions of a second are dropped, but 35.999999 is raised to 36.
    double s = partie_entiere(((x - g) * 60.0 - m) * 60.0, 0.99999);
    // Zero must leave here: plus is false for it, so it would otherwise come out as a lone minus
    // sign.
    if (g == 0 && m == 0 && s == 0) {
        strcpy(texte, "0");
        return;
    }
    char* t = texte;
    size_t place = CLC_TAILLE_TEXTE;
    if (!plus) {
        *t++ = '-';
        --place;
    }
    *t = '\0';
    const double parts[3] = {g, m, s};
    for (int k = 0; k < 3; ++k) {
        if (parts[k] == 0)
            continue;
        size_t l = strlen(t);
        ecrit_borne(t + l, place - l, "%lld%s", static_cast<long long>(parts[k]), ckeys[57 + k].ps);
    }
}

void modif_separateur(char* texte)
{
    char* p = strchr(texte, '.');
    if (p)
        *p = ckeys[33].ps[0];
}

}  // namespace

// genre 0 is a plain number, 1 a length, 2 an angle, 3 an area and 4 a volume. An unknown genre
// returns -1 and an unknown unites -2, both leaving texte untouched.
int clc_convert_to_string(double x, char* texte, int genre, int unites, int largeur,
                          int decimales)
{
    if (genre < 0 || genre > 4)
        return -1;
    if (genre == 2) {
        dec_2_angle(x, texte);
    } else if (genre == 0 || unites == 1) {
        if (str_ftoa(texte, x, largeur, decimales))
            str_trim(texte, texte);
    } else if (unites == 2) {
        const int n = genre == 1 ? 1 : genre - 1;  // length, area, volume
        // Undoes the unit factor that convert_mesanglo applies, raised to the same power as the
        // quantity.
        dec_2_anglo(x / std::pow(rstate[RS_COEF_UNITE], n), n, texte);
    } else {
        return -2;
    }
    modif_separateur(texte);
    return 0;
}
