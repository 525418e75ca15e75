// The catalogue file table: its records, their release, restriction to a pattern, sorts and
// selection by criteria.
#include "fi_tab.h"

#include "ba_str.h"
#include "bd_loc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// Holds the catalogue as one contiguous array of records that own their strings and icon arrays.
// The first index_tab_loc records exist, and the first index_tab of them are visible to the sorts
// and the selection. limite_tableau moves the hidden records behind the visible ones, and adding a
// record makes the whole table visible again, so a restriction must follow the loading. Growth,
// sorts and exchanges move records, so an index or a reference kept across them may no longer
// designate the same record.
STRUCT_TAB_FIC* tab = nullptr;
int index_tab_loc = 0;
int index_tab = 0;

namespace {

constexpr uint16_t ETAT_SELECT = 2;
// Both marks live only within one selection by text: maj_tab_critere sets them, and select_tableau
// clears them after reading. Which one is set tells whether the record was already selected.
constexpr uint16_t MARQUE_NON_SELECT = 4;
constexpr uint16_t MARQUE_SELECT = 8;

const char* texte(const tabchar& t) { return t.str ? t.str : ""; }
bool selectionne(const STRUCT_TAB_FIC& r) { return (r.etat & ETAT_SELECT) != 0; }

void libere_icones(STRUCT_TAB_FIC& r)
{
    for (int i = 0; i < r.nb_icones; ++i) {
        string_desalloc(&r.noms_icones[i]);
        string_desalloc(&r.fics_icones[i]);
    }
    // The two arrays run in parallel under one count, which also gives the sizes to free, so it is
    // reset last.
    if (r.noms_icones) freeC(r.noms_icones, unsigned(r.nb_icones) * sizeof(tabchar));
    if (r.fics_icones) freeC(r.fics_icones, unsigned(r.nb_icones) * sizeof(tabchar));
    r.noms_icones = r.fics_icones = nullptr;
    r.nb_icones = 0;
}

// Strings of a record: the name, the second text and the two texts of layout 3.
tabchar* chaines(STRUCT_TAB_FIC& r, int i)
{
    // The callers loop over k from 0 to 3, so a string added here needs those loops changed too.
    tabchar* t[] = {&r.nom_fic, &r.libelle, &r.texte1, &r.texte2};
    return t[i];
}

// Grows an array of `n` strings by one empty entry; false (array unchanged) when it cannot.
bool agrandit(tabchar** t, int n)
{
    unsigned nouvelle = unsigned(n + 1) * sizeof(tabchar);
    void* p = *t ? reallocC(*t, unsigned(n) * sizeof(tabchar), nouvelle) : mallocC(nouvelle);
    if (!p) return false;
    *t = static_cast<tabchar*>(p);
    // Only the added entry is initialised; the caller raises the count itself once the entry is
    // filled.
    string_init(&(*t)[n]);
    return true;
}

// Gives back the last entry that agrandit added (an array of n + 1 entries back to n).
void retrecit(tabchar** t, int n)
{
    unsigned grande = unsigned(n + 1) * sizeof(tabchar);
    // Back to null rather than a block of size zero, since agrandit chooses mallocC on a null
    // pointer.
    if (n == 0) {
        freeC(*t, grande);
        *t = nullptr;
    } else if (void* p = reallocC(*t, grande, unsigned(n) * sizeof(tabchar))) {
        *t = static_cast<tabchar*>(p);
    }
}

// The extension of key 7: after the first ".", spaces trimmed; empty without a "." or after a
// final one.
std::string extension_tri(const char* nom)
{
    // The first point counts, not the last: "A.B.PCE" sorts under "B.PCE".
    const char* p = strchr(nom, '.');
    if (!p || !p[1]) return {};
    std::string e(p + 1);
    size_t d = e.find_first_not_of(' ');
    if (d == std::string::npos) return {};
    return e.substr(d, e.find_last_not_of(' ') - d + 1);
}

// Whether record a must come before record b for the key (a strict order: equal records are
// never exchanged).
bool avant(int cle, const STRUCT_TAB_FIC& a, const STRUCT_TAB_FIC& b)
{
    switch (cle) {
    case 1: return strcmp(texte(a.nom_fic), texte(b.nom_fic)) < 0;
    case 2: return strcmp(texte(a.nom_fic), texte(b.nom_fic)) > 0;
    case 3: return a.date != b.date ? a.date < b.date : a.heure < b.heure;
    case 4: return a.date != b.date ? a.date > b.date : a.heure > b.heure;
    case 5: return a.taille < b.taille;
    case 6: return a.taille > b.taille;
    // Equal extensions fall back on the name, so "B.ASC" comes before "A.PCE", and "A.PCE" before
    // "B.PCE".
    case 7: {
        int c = extension_tri(texte(a.nom_fic)).compare(extension_tri(texte(b.nom_fic)));
        return c != 0 ? c < 0 : strcmp(texte(a.nom_fic), texte(b.nom_fic)) < 0;
    }
    case 8:
        if (selectionne(a) != selectionne(b)) return selectionne(a);
        // Selected records come first, by their rank; two unselected ones count as equal and keep
        // their present order.
        return selectionne(a) && a.ordre < b.ordre;
    case 9: return a.flags < b.flags;
    default: return false;
    }
}

// The date arrives as a double, hence a tolerance: 100.05 matches 100, but 100.5 does not.
bool meme_date(uint32_t d, double date) { return std::fabs(double(d) - date) < 0.1; }
bool date_avant(const STRUCT_TAB_FIC& r, double date, int avec_heure, int heure)
{
    // On the same date the time decides, and only if it was asked for; without it, that day is
    // neither before nor after.
    if (meme_date(r.date, date)) return avec_heure == 1 && r.heure < heure;
    return double(r.date) < date;
}
bool date_apres(const STRUCT_TAB_FIC& r, double date, int avec_heure, int heure)
{
    if (meme_date(r.date, date)) return avec_heure == 1 && r.heure > heure;
    return double(r.date) > date;
}

// Sizes are compared without sign against the argument truncated to an integer.
uint32_t taille_entiere(double t) { return uint32_t(int64_t(t)); }

// Criterion 5: marks 4 and 8 are left on the records whose names contain every word.
void marque_texte(char* texte_c, int plusieurs_mots)
{
    if (plusieurs_mots != 1) {
        maj_tab_critere(0, texte_c);
        return;
    }
    const int n = int(strlen(texte_c));
    int debut = 0;
    // Runs one step past the last character, so that the end of the text closes the last word.
    for (int p = 0; p <= n; ++p) {
        // A space ends a word only after a non-space. "AB  CD" ends "AB" at 2, passes over 3, and
        // takes " CD" at 6, which the trim reduces to "CD".
        bool fin = p == n || (texte_c[p] == ' ' && p > 0 && texte_c[p - 1] != ' ');
        if (!fin) continue;
        std::string brut(texte_c + debut, texte_c + p);
        std::string mot(brut.size() + 1, '\0');
        str_trim(mot.data(), brut.c_str());
        // Only the first word has position 0, even after leading spaces. It alone sets marks and
        // the later words can only remove them, which leaves the records containing every word.
        maj_tab_critere(debut, mot.data());
        debut = p + 1;
    }
}

bool remplit_critere(const STRUCT_TAB_FIC& r, int critere, char* motif, double date1, int avec_heure1, int heure1,
                     double date2, int avec_heure2, int heure2, double taille1, double taille2, int masque, int un_bit)
{
    switch (critere) {
    case 1: return meme_date(r.date, date1) && (avec_heure1 != 1 || r.heure == heure1);
    case 2: return date_avant(r, date1, avec_heure1, heure1);
    case 3: return date_apres(r, date1, avec_heure1, heure1);
    // Both bounds are strict, as for the sizes of criterion 8: a record exactly on a limit is left
    // out.
    case 4: return date_apres(r, date1, avec_heure1, heure1) && date_avant(r, date2, avec_heure2, heure2);
    case 5: return (r.etat & (MARQUE_NON_SELECT | MARQUE_SELECT)) != 0;
    case 6: return r.taille < taille_entiere(taille1);
    case 7: return r.taille > taille_entiere(taille1);
    case 8: return r.taille > taille_entiere(taille1) && r.taille < taille_entiere(taille2);
    // With masque 6, a record of flags 2 passes the one-bit test (2 & 6 is 2) but fails the exact
    // comparison.
    case 9: return un_bit == 1 ? (r.flags & masque) != 0 : r.flags == masque;
    case 10: return select_file_jocker(const_cast<char*>(texte(r.nom_fic)), motif) != 0;
    default: return false;
    }
}

}  // namespace

int init_tab_fic(void)
{
    // Forgets the table without freeing it; a filled table goes through desalloue_tab_fic, which
    // frees first and then calls this.
    tab = nullptr;
    index_tab_loc = index_tab = 0;
    return 0;
}

int prepa_tab_fic(void) { return 0; }

int raz_tab(int i)
{
    STRUCT_TAB_FIC& r = tab[i];
    for (int k = 0; k < 4; ++k) string_realloc(chaines(r, k), "", 0);
    libere_icones(r);
    r.norec = 0;
    r.date = 0;
    r.heure = r.type = r.flags = r.val1 = r.val2 = r.val3 = 0;
    r.taille = 0;
    r.etat = r.ordre = r.vues = 0;
    return 0;
}

// The strings are made before the array grows, so that a failure leaves the table as it was.
int alloue_tab_fic(void)
{
    STRUCT_TAB_FIC r{};
    bool ok = true;
    for (int k = 0; k < 4; ++k) {
        string_init(chaines(r, k));
        // After a failure the remaining strings are still initialised, so that the cleanup below
        // can release all four.
        if (ok && string_alloc(chaines(r, k), "", 0) != 0) ok = false;
    }
    void* p = nullptr;
    if (ok) {
        unsigned nouvelle = unsigned(index_tab_loc + 1) * sizeof(STRUCT_TAB_FIC);
        p = tab ? reallocC(tab, unsigned(index_tab_loc) * sizeof(STRUCT_TAB_FIC), nouvelle) : mallocC(nouvelle);
    }
    if (!p) {
        for (int k = 0; k < 4; ++k) string_desalloc(chaines(r, k));
        return -1;
    }
    tab = static_cast<STRUCT_TAB_FIC*>(p);
    const int i = index_tab_loc;
    // The plain copy hands the strings over to the table, so the local record must not release
    // them.
    tab[i] = r;
    raz_tab(i);
    // Also cancels any restriction made by limite_tableau.
    index_tab = index_tab_loc = i + 1;
    return i;
}

int alloue_tab_fic_icone(int i, char* nom_icone, char* fic_icone)
{
    STRUCT_TAB_FIC& r = tab[i];
    const int n = r.nb_icones;
    // The count is stored in 16 bits; one more icon would wrap it to 0.
    if (n >= UINT16_MAX) return -1;
    tabchar nom, fic;
    string_init(&nom);
    string_init(&fic);
    // Both strings exist before an array grows, so a failure here leaves the record untouched.
    if (string_alloc(&nom, nom_icone, -1) != 0 || string_alloc(&fic, fic_icone, -1) != 0) {
        string_desalloc(&nom);
        string_desalloc(&fic);
        return -1;
    }
    if (!agrandit(&r.noms_icones, n)) {
        string_desalloc(&nom);
        string_desalloc(&fic);
        return -1;
    }
    if (!agrandit(&r.fics_icones, n)) {
        // Brings the first array back to n entries, to agree again with nb_icones, from which the
        // sizes to free are computed.
        retrecit(&r.noms_icones, n);
        string_desalloc(&nom);
        string_desalloc(&fic);
        return -1;
    }
    r.noms_icones[n] = nom;
    r.fics_icones[n] = fic;
    r.nb_icones = uint16_t(n + 1);
    return 0;
}

int desalloue_tab_fic(void)
{
    // Goes through index_tab_loc, not index_tab, so that records hidden by a restriction are
    // released as well.
    for (int i = 0; i < index_tab_loc; ++i) {
        for (int k = 0; k < 4; ++k) string_desalloc(chaines(tab[i], k));
        libere_icones(tab[i]);
    }
    if (tab) freeC(tab, unsigned(index_tab_loc) * sizeof(STRUCT_TAB_FIC));
    return init_tab_fic();
}

// A count of visible records: valid indices stop one below it.
int get_max_index_g(void) { return index_tab; }
int get_flag_g(int i) { return selectionne(tab[i]) ? 1 : 0; }
int get_norec_g(int i) { return tab[i].norec; }
int get_type_g(int i) { return tab[i].type; }

int get_nom_fic_g(int i, char* nom)
{
    // The caller's buffer must hold the whole name; no length is checked.
    strcpy(nom, texte(tab[i].nom_fic));
    return 0;
}

// Partition in place: kept records (selected, or matching) end at the head, in no kept order.
int limite_tableau(char* motif)
{
    if (!motif || !motif[0] || strcmp(motif, "*") == 0) {
        index_tab = index_tab_loc;
        return 0;
    }
    char grep[256];
    convert_pattern4grep(motif, grep);
    // Starts from the whole table, so a new pattern replaces the previous restriction instead of
    // narrowing it.
    int i = 0, limite = index_tab_loc - 1;
    while (i <= limite) {
        if (selectionne(tab[i]) || select_file_jocker(const_cast<char*>(texte(tab[i].nom_fic)), grep)) {
            ++i;
        } else {
            // The record brought from the tail is still untested, so i stays. With A kept, B
            // refused and C kept, B and C change places, C is tested at 1, and index_tab ends at
            // 2.
            std::swap(tab[i], tab[limite]);
            --limite;
        }
    }
    index_tab = i;
    return 0;
}

// The exchange sort of adjacent records, which never exchanges equal ones, gives the order of a
// stable sort; the stable sort gives it in n log n.
int tri_tableau(int cle)
{
    if (cle < 1 || cle > 9 || index_tab < 2) return 0;
    std::stable_sort(tab, tab + index_tab,
                     [cle](const STRUCT_TAB_FIC& a, const STRUCT_TAB_FIC& b) { return avant(cle, a, b); });
    return 0;
}

int met_selection_debut(int i)
{
    if (i < 0) return 0;
    // An exchange, not a shift: the former first record lands at i, so a sorted order is not kept.
    std::swap(tab[i], tab[0]);
    return 0;
}

int maj_tab_critere(int position, char* mot)
{
    for (int i = 0; i < index_tab; ++i) {
        STRUCT_TAB_FIC& r = tab[i];
        if (str_pos(mot, texte(r.nom_fic), 0) >= 0) {
            if (position == 0) r.etat |= selectionne(r) ? MARQUE_SELECT : MARQUE_NON_SELECT;
        } else {
            // One missing word is enough to lose the marks, and a later word that is found does
            // not restore them.
            r.etat &= uint16_t(~(MARQUE_NON_SELECT | MARQUE_SELECT));
        }
    }
    return 0;
}

int select_tableau(int critere, char* texte_c, int plusieurs_mots, double date1, int avec_heure1, int heure1,
                   double date2, int avec_heure2, int heure2, double taille1, double taille2, int masque, int un_bit,
                   int select)
{
    if (critere < 1 || critere > 10) return 0;
    char motif[256] = "";
    if (critere == 5) marque_texte(texte_c, plusieurs_mots);
    if (critere == 10) convert_pattern4grep(texte_c, motif);
    int n = 0;
    for (int i = 0; i < index_tab; ++i) {
        STRUCT_TAB_FIC& r = tab[i];
        // Evaluated before the marks are cleared, since criterion 5 reads them.
        bool oui = remplit_critere(r, critere, motif, date1, avec_heure1, heure1, date2, avec_heure2, heure2,
                                   taille1, taille2, masque, un_bit);
        r.etat &= uint16_t(~(MARQUE_NON_SELECT | MARQUE_SELECT));
        if (!oui) continue;
        if (select) r.etat |= ETAT_SELECT;
        else r.etat &= uint16_t(~ETAT_SELECT);
        // Counts the matching records, including those already in the requested state; the others
        // keep their selection.
        ++n;
    }
    return n;
}
