// The vocabulary files: the sheet and system vocabularies from built-in tables, the user
// vocabulary from its text file and the separated-values files it names, into the base store.
#include "gd_voc_fichiers.h"

#include "zvgda.h"

#include "ba_fic.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "fi_abs.h"
#include "io_fic.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One entry of a built-in vocabulary; a table ends with no_mess_base 0.
struct DEF_CLEF {
    int no_mess_base;
    char type_champ;
    int no_mess_champ;
    int no_clef;
};

// The entry {230, 'S', 231, 201} becomes a line whose fields are GDAO, the text of message 230,
// SSTATE, the text of message 231, two empty fields, 0 and 201.
const DEF_CLEF voc_gdao[] = {{230, 'S', 231, 201}, {230, 'S', 232, 202}, {0, 0, 0, 0}};
const DEF_CLEF voc_systeme[] = {{246, 'S', 247, 201}, {246, 'S', 248, 202}, {246, 'S', 249, 203},
                                {246, 'S', 250, 204}, {246, 'S', 251, 205}, {246, 'S', 252, 206},
                                {246, 'S', 253, 207}, {246, 'S', 254, 208}, {0, 0, 0, 0}};

// Lines, generated or read, hold at most 255 characters.
constexpr int LONG_LIGNE = 256;

// Trims a field in place.
char* coupe(char* debut)
{
    // Returns the new start, which can lie past debut, so callers must use the result. Only spaces
    // go; a field of spaces becomes empty.
    while (*debut == ' ')
        debut++;
    size_t n = strlen(debut);
    while (n > 0 && debut[n - 1] == ' ')
        debut[--n] = 0;
    return debut;
}

void lit_table(GD_LIBASE_VERSION* v, const DEF_CLEF* table, const char* mot)
{
    gd_init_libase_version(v);
    gd_ajoute_libase_version(v);
    if (v->nb_version < 1)
        return;
    for (const DEF_CLEF* d = table; d->no_mess_base != 0; d++) {
        char base[LONG_LIGNE] = "", champ[LONG_LIGNE] = "", ligne[LONG_LIGNE];
        litmess(d->no_mess_base, 9, base);
        litmess(d->no_mess_champ, 9, champ);
        // Built-in entries go through the same parser as file lines. The 100-character cuts keep
        // the line under its 255 limit, so the last '|', which the parser requires, is not lost.
        snprintf(ligne, sizeof ligne, "%s|%.100s|%cSTATE|%.100s|||0|%d|", mot, base, d->type_champ, champ, d->no_clef);
        gd_traitement_base(&v->liste_version[0], ligne, 1);
    }
    gd_tri_base(&v->liste_version[0]);
}

// One line of the file, at most 255 characters kept; false at the end (a last line without its
// end is not read).
bool lit_ligne(FILE* f, char* ligne)
{
    char tampon[TAILLE_LIGNE_TEXTE + 1] = "";
    int n = 0;
    if (ftext_lec_len(f, tampon, &n) != 1)
        return false;
    tampon[TAILLE_LIGNE_TEXTE] = 0;
    if (snprintf(ligne, LONG_LIGNE, "%s", tampon) < 0) ligne[0] = 0;
    return true;
}

}  // namespace

int16_t gd_type_base(const char* mot)
{
    // The order of the words fixes the codes: TECHNIC is 1, SYSTEM 5; 0 is an unknown word.
    static const char* const mots[] = {"TECHNIC", "STDBDD", "CSVBDD", "GDAO", "SYSTEM"};
    for (int k = 0; k < 5; k++)
        if (strcmp(mot, mots[k]) == 0)
            return static_cast<int16_t>(k + 1);
    return 0;
}

int gd_traitement_base(GD_LISTE_BASE* liste, char* ligne, int rapport)
{
    char* champs[8];
    char* p = ligne;
    // Each of the eight fields must end with '|'; a line with fewer is ignored. The line is cut up
    // in place and the fields point into it.
    for (char*& c : champs) {
        char* fin = strchr(p, '|');
        if (!fin)
            return 0;
        *fin = 0;
        c = coupe(p);
        p = fin + 1;
    }
    const int16_t code = gd_type_base(champs[0]);
    int b = gd_recherche_base(liste, code, champs[1]);
    if (b < 0) {
        // The base is created on first mention, then searched for again to get its index.
        gd_ajoute_base(liste, code, champs[1]);
        b = gd_recherche_base(liste, code, champs[1]);
        if (b < 0)
            return 0;
    }
    GD_LISTE_VOCAB* champ = &liste->liste_base[b].contenu_base;
    // A CSVBDD line names a file, and only its first line is used: the header A;B;C adds fields A,
    // B and C with keys 0, 1 and 2.
    if (code == GD_BASE_CSVBDD) {
        FILE* f = nullptr;
        if (ftext_open(&f, "", champs[3], 2) != 0)
            return 1;
        char entete[LONG_LIGNE];
        const bool lu = lit_ligne(f, entete);
        ftext_close(f);
        if (!lu)
            return 1;
        char* debut = entete;
        for (int k = 0;; k++) {
            char* fin = strchr(debut, ';');
            if (fin)
                *fin = 0;
            gd_ajoute_champ(champ, debut, "", "", "0", "S", k);
            if (!fin)
                break;
            debut = fin + 1;
        }
        return 0;
    }
    int clef = atoi(champs[7]);
    if (code == GD_BASE_STDBDD) {
        switch (champs[2][0]) {
        case 'R': clef = clef % 100; break;
        case 'B':
        case 'I': clef = clef % 100 + 100; break;
        case 'S': clef = clef % 100 + 200; break;
        default: break;
        }
    }
    // The check comes after the shift, so the first field to claim a key keeps it and a later one
    // is dropped.
    if (gd_verifie_clef_champ(champ, clef)) {
        if (rapport == 1)
            printf("Clef deja existante [%s:%s:%s:%d]\n", champs[0], champs[1], champs[3], clef);
        return 0;
    }
    gd_ajoute_champ(champ, champs[3], champs[4], champs[5], champs[6], champs[2], clef);
    return 0;
}

int gd_lecture_bases(void)
{
    lit_table(&bgdao, voc_gdao, "GDAO");
    lit_table(&bsyst, voc_systeme, "SYSTEM");
    gd_init_libase_version(&butil);
    gd_ajoute_libase_version(&butil);
    // GD_FIC_VOCAB_USR wins when the test finds it; GD_FIC_VOCAB is read otherwise.
    const char* nom = test_fic_zor(sstate[5], GD_FIC_VOCAB_USR, 2) == 0 ? GD_FIC_VOCAB_USR : GD_FIC_VOCAB;
    FILE* f = nullptr;
    if (butil.nb_version >= 1 && ftext_open(&f, sstate[5], nom, 2) == 0) {
        char ligne[LONG_LIGNE];
        while (lit_ligne(f, ligne)) {
            char* t = coupe(ligne);
            // Blank lines and lines whose first character after the spaces is # are skipped.
            if (!t[0] || t[0] == '#')
                continue;
            gd_traitement_base(&butil.liste_version[0], t, 1);
        }
        ftext_close(f);
        gd_tri_base(&butil.liste_version[0]);
    }
    gd_lecture_bases_techniques();
    return 0;
}

int gd_alloue_vocab(void)
{
    // The stores are initialised before gd_lecture_bases, which adds entries to them.
    gd_init_libase_version(&butil);
    gd_init_libase_version(&bgdao);
    gd_init_libase_version(&bsyst);
    gd_init_libase_version(&bgene);
    gd_init_libase_version(&btech);
    gd_init_liste_base(&btecspe);
    gd_init_liste_base(&btecs);
    gd_init_lispec_version(&lspec);
    gd_lecture_bases();
    return 0;
}

int gd_desalloue_vocab(void)
{
    gd_desalloue_libase_version(&butil);
    gd_desalloue_libase_version(&bgdao);
    gd_desalloue_libase_version(&bsyst);
    gd_desalloue_libase_version(&bgene);
    gd_desalloue_libase_version(&btech);
    gd_desalloue_liste_base(&btecs);
    gd_desalloue_liste_base(&btecspe);
    gd_desalloue_lispec_version(&lspec);
    gd_desalloue_liste_vocab();
    return 0;
}
