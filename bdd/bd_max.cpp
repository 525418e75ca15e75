// Database limits read from "INI_MBDD.MAX", the 50 database slots and the current-slot rule.
#include "bd_max.h"

#include <cstring>
#include <string>

#include "bd_unx.h"

// Keeps the size limits and the open flags of the database slots, and the index of the current
// one. Initialisation sets the defaults, lets each line of the limits file override at most one of
// them, then derives the limits of the annex slots. That order matters, because the annex limits
// are copied from the values finally retained. The current slot changes only through a function
// that refuses slots not flagged as open.
int32_t indpiece_bdd = 0;
int32_t test_bdd_ouverte[NB_BDD] = {};

// The initialiser covers slot 0 only; the other slots start at 0 and get their limits from
// limites_annexes.
int32_t MAXELT_gen_bdd[NB_BDD] = {MAXELT_INI_DEFAUT};
int32_t MAXPRO_gen_bdd[NB_BDD] = {MAXPRO_INI_DEFAUT};
int32_t MAXPLA_gen_bdd[NB_BDD] = {MAXPLA_INI_DEFAUT};
int32_t MAXTRA_gen_bdd[NB_BDD] = {MAXTRA_INI_DEFAUT};

int32_t MAXLOC = MAXLOC_INI_DEFAUT;
int32_t MAXBOC = MAXBOC_INI_DEFAUT;
int32_t MAXTAM = MAXTAM_INI_DEFAUT;
int32_t MAXTMP = MAXTMP_INI_DEFAUT;
int32_t MAXCOU = MAXCOU_INI_DEFAUT;
int32_t MAXPOC = MAXPOC_INI_DEFAUT;

namespace {

struct CleLimite {
    const char* cle;
    int32_t min;
    int32_t max;
    // A function rather than a pointer, so the address is worked out when the value is stored, not
    // when the table is built.
    int32_t* (*cible)();
};

// Keys in the order they are sought in a line.
const CleLimite CLES[] = {
    {"MAXLOC", 64000, 128000000, [] { return &MAXLOC; }},
    {"MAXBOC", 1, 30000, [] { return &MAXBOC; }},
    {"MAXELT", 4, 10000000, [] { return &MAXELT_gen; }},
    {"MAXPRO", 1, 30000, [] { return &MAXPRO_gen; }},
    {"MAXTRA", 1, 10000000, [] { return &MAXTRA_gen; }},
    {"MAXTAM", 1, 10000000, [] { return &MAXTAM; }},
    {"MAXTMP", 1, 10000000, [] { return &MAXTMP; }},
    {"MAXPLA", 10, 1000, [] { return &MAXPLA_gen; }},
    {"MAXCOU", 300, 30000, [] { return &MAXCOU; }},
    {"MAXPOC", 100, 30000, [] { return &MAXPOC; }},
};

void met_defauts()
{
    // Run before the file is read, so a key that is missing or out of range leaves its default,
    // and a second initialisation forgets the values of the first.
    MAXLOC = MAXLOC_INI_DEFAUT;
    MAXBOC = MAXBOC_INI_DEFAUT;
    MAXELT_gen = MAXELT_INI_DEFAUT;
    MAXPRO_gen = MAXPRO_INI_DEFAUT;
    MAXTRA_gen = MAXTRA_INI_DEFAUT;
    MAXTAM = MAXTAM_INI_DEFAUT;
    MAXTMP = MAXTMP_INI_DEFAUT;
    MAXPLA_gen = MAXPLA_INI_DEFAUT;
    MAXCOU = MAXCOU_INI_DEFAUT;
    MAXPOC = MAXPOC_INI_DEFAUT;
}

// Leading digits after an optional sign; no digits reads as 0. Saturates instead of overflowing.
int32_t lit_entier(const char* t)
{
    int signe = 1;
    if (*t == '+' || *t == '-') signe = *t++ == '-' ? -1 : 1;
    int64_t v = 0;
    for (; *t >= '0' && *t <= '9'; ++t) {
        v = v * 10 + (*t - '0');
        // Holding v just above INT32_MAX keeps the next multiplication within 64 bits. For
        // 99999999999 it stays at 2147483648 and the result is 2147483647; with a minus sign it is
        // -2147483648.
        if (v > INT32_MAX) v = (int64_t)INT32_MAX + 1;
    }
    v *= signe;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    return (int32_t)v;
}

void traite_ligne(const char* ligne)
{
    for (const CleLimite& c : CLES) {
        int32_t v = bdd_traite_chaine(ligne, c.cle);
        // An absent key yields 0, which is below every minimum in the table, so the search goes on
        // to the next key. A value out of range is ignored, not clamped: MAXLOC 1000 leaves the
        // default because the minimum is 64000.
        if (v >= c.min && v <= c.max) {
            *c.cible() = v;
            return;
        }
    }
}

void limites_annexes()
{
    // Annex slots take the element and PLA limits of the main settings, but just 1 for the PRO and
    // TRA limits.
    for (int s = 1; s < NB_BDD; ++s) affecte_maxi_bdd_annexes(s, MAXELT_gen, 1, MAXPLA_gen, 1);
}

}  // namespace

int bdd_str_pos(const char* cherche, const char* texte, int debut)
{
    // An empty search text is refused because strstr would report it as found at the start.
    if (!cherche || !texte || !cherche[0] || debut < 0) return -1;
    size_t lg = std::strlen(texte);
    if ((size_t)debut > lg) return -1;
    const char* p = std::strstr(texte + debut, cherche);
    return p ? (int)(p - texte) : -1;
}

int bdd_str_trim(char* dest, const char* source)
{
    if (!dest) return 0;
    if (!source) {
        dest[0] = 0;
        return 0;
    }
    const char* deb = source;
    while (*deb == ' ') ++deb;
    size_t lg = std::strlen(deb);
    while (lg > 0 && deb[lg - 1] == ' ') --lg;
    // memmove allows trimming a text in place, where source and destination overlap. The
    // destination needs room for the trimmed text and its terminator.
    std::memmove(dest, deb, lg);
    dest[lg] = 0;
    return (int)lg;
}

int32_t bdd_traite_chaine(const char* ligne, const char* cle)
{
    if (!ligne || !cle || ligne[0] == '#') return 0;
    std::string texte(ligne);
    size_t diese = texte.find('#');
    // Cutting at the # keeps a key named in a trailing remark from being found.
    if (diese != std::string::npos) texte.resize(diese);
    int pos = bdd_str_pos(cle, texte.c_str(), 0);
    if (pos < 0) return 0;
    std::string valeur(texte.size() + 1, '\0');
    bdd_str_trim(valeur.data(), texte.c_str() + pos + std::strlen(cle));
    // Only spaces are skipped between key and number. "MAXBOC 500" gives 500, but "MAXBOC = 500"
    // gives 0 because reading stops at the equals sign.
    return lit_entier(valeur.c_str());
}

int initialise_globales_bdd(const char* repertoire)
{
    met_defauts();
    // A stream of our own: the shared current text file may belong to a caller.
    FILE* fic = nullptr;
    if (ftext_open(&fic, repertoire, "INI_MBDD.MAX", MODE_FIC_R) != 0) {
        alerte_printf("INI_MBDD.MAX non Present");
        // The defaults must let annex databases open as well.
        limites_annexes();
        // A missing file isn't an error: the result is 0, as after a normal read.
        return 0;
    }
    char ligne[TAILLE_LIGNE_TEXTE];
    int lg = 0;
    // A last line without its end counts too.
    for (;;) {
        int suite = ftext_lec_len(fic, ligne, &lg);
        // The line is handled before the end is tested, otherwise a final line without its end
        // would be lost.
        if (lg > 0) traite_ligne(ligne);
        if (!suite) break;
    }
    ftext_close(fic);
    limites_annexes();
    return 0;
}

int affecte_maxi_bdd_annexes(int slot, int32_t maxelt, int32_t maxpro, int32_t maxpla, int32_t maxtra)
{
    // Slot 0 is the main database's; the annex limits never reach it.
    if (slot < 1 || slot >= NB_BDD) return 0;
    // The values are stored as given, without the range checks applied to the file.
    MAXELT_gen_bdd[slot] = maxelt;
    MAXPRO_gen_bdd[slot] = maxpro;
    MAXPLA_gen_bdd[slot] = maxpla;
    MAXTRA_gen_bdd[slot] = maxtra;
    return 0;
}

int passerelle_seule_bdd(int slot)
{
    // A refusal returns 0 and leaves the current slot as it was. Selecting slot 0 also returns 0,
    // so the result alone doesn't tell the two apart.
    if (slot < 0 || slot >= NB_BDD || !test_bdd_ouverte[slot]) return 0;
    indpiece_bdd = slot;
    return slot;
}

int test_passerelle_bdd(int slot)
{
    if (slot < 0 || slot >= NB_BDD) return 0;
    // Any nonzero flag is reported as 1.
    return test_bdd_ouverte[slot] ? 1 : 0;
}

int indice_passerelle_bdd(void)
{
    return indpiece_bdd;
}
