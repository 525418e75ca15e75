// Vocabulary bases and their keyed entries: growable lists of fields, bases, versions and
// entry lists from the tracked allocator, each freed with the size it has.
#include "gd_bases.h"

#include "bd_loc.h"

#include <cstdlib>
#include <cstring>

// Keeps the vocabulary bases and the entry lists in nested growable arrays: versions hold bases,
// bases hold fields, and a separate family of versions holds keyed entries. Each level has the
// same life: init, add at the end, optional sort, then a release that goes from the inside out.
// The globals here are the base sets in which gd_param_clef_champ looks up a field by type,
// version, base name and key. Adding returns 0 even when memory runs out, so the list's count is
// what tells success.
GD_LIBASE_VERSION butil = {0, nullptr}, bgdao = {0, nullptr}, bsyst = {0, nullptr}, bgene = {0, nullptr},
                  btech = {0, nullptr};
GD_LISTE_BASE btecspe = {0, nullptr}, btecs = {0, nullptr};
GD_LISPEC_VERSION lspec = {0, nullptr};

namespace {

// One entry more at the end of n; a failed resize empties the list (the entries are lost).
template <class T>
T* agrandit(T*& tab, int& n)
{
    // Grows by one entry but leaves n alone: the caller fills the returned entry and then raises
    // the count. The count therefore never covers an entry that is not yet set.
    T* t = static_cast<T*>(reallocC(tab, static_cast<unsigned>(n) * sizeof(T), static_cast<unsigned>(n + 1) * sizeof(T)));
    if (!t) {
        // Released with the size for n entries, as the growth did not take place. On a first add
        // tab is null and there is nothing to release.
        if (tab)
            freeC(tab, static_cast<unsigned>(n) * sizeof(T));
        tab = nullptr;
        n = 0;
        return nullptr;
    }
    tab = t;
    return &t[n];
}

// Frees the array only. Whatever the entries own must be released before, and n must still be the
// allocated count, since it gives the size.
template <class T>
void libere(T*& tab, int& n)
{
    if (tab && n > 0)
        freeC(tab, static_cast<unsigned>(n) * sizeof(T));
    tab = nullptr;
    n = 0;
}

// Gives strcmp and strcpy a valid text when the string is null or its length is negative.
const char* texte(const STRING& s) { return s.len >= 0 && s.str ? s.str : ""; }

}  // namespace

// ---- Fields.

int gd_init_liste_champ(GD_LISTE_VOCAB* l)
{
    l->nb_champ = 0;
    l->liste_champ = nullptr;
    return 0;
}

// Null texts are stored as empty ones. A key already present is not refused; searches then find
// the earlier field.
int gd_ajoute_champ(GD_LISTE_VOCAB* l, const char* msg, const char* domaine, const char* val_def,
                    const char* unite, const char* type, int clef)
{
    GD_VOCAB* c = agrandit(l->liste_champ, l->nb_champ);
    if (!c)
        return 0;
    string_alloc(&c->msg, msg ? msg : "", -1);
    string_alloc(&c->domaine, domaine ? domaine : "", -1);
    string_alloc(&c->val_def, val_def ? val_def : "", -1);
    // Only the first character of unite and type is kept; null or empty text gives 0.
    c->unite = unite ? unite[0] : 0;
    c->type = type ? type[0] : 0;
    c->clef = clef;
    l->nb_champ++;
    return 0;
}

// The strings are released first, while the array that holds them still exists. An empty list is
// left as it is.
int gd_desalloue_liste_champ(GD_LISTE_VOCAB* l)
{
    if (l->nb_champ <= 0)
        return 0;
    for (int i = 0; i < l->nb_champ; i++) {
        string_desalloc(&l->liste_champ[i].msg);
        string_desalloc(&l->liste_champ[i].domaine);
        string_desalloc(&l->liste_champ[i].val_def);
    }
    libere(l->liste_champ, l->nb_champ);
    return gd_init_liste_champ(l);
}

int gd_cmp_nom_champ(const void* a, const void* b)
{
    return strcmp(texte(static_cast<const GD_VOCAB*>(a)->msg), texte(static_cast<const GD_VOCAB*>(b)->msg));
}

// Moves the entries, so an index obtained from gd_trouve_clef_champ before the sort may no longer
// point to the same field.
int gd_tri_liste_champ(GD_LISTE_VOCAB* l)
{
    if (l->nb_champ >= 2)
        qsort(l->liste_champ, static_cast<size_t>(l->nb_champ), sizeof(GD_VOCAB), gd_cmp_nom_champ);
    return 0;
}

// Linear search, usable whether or not the list is sorted. Returns the first index with this key,
// or -1.
int gd_trouve_clef_champ(GD_LISTE_VOCAB* l, int clef)
{
    for (int i = 0; i < l->nb_champ; i++)
        if (l->liste_champ[i].clef == clef)
            return i;
    return -1;
}

int gd_verifie_clef_champ(GD_LISTE_VOCAB* l, int clef) { return gd_trouve_clef_champ(l, clef) >= 0 ? 1 : 0; }

// Returns 1 with the outputs untouched when the key is absent, and 0 after copying. The copies
// have no length limit, so msg, domaine and val_def must be large enough for the stored texts.
int gd_get_param_clef_champ(GD_LISTE_VOCAB* l, int clef, char* msg, char* domaine, char* val_def, char* unite,
                            char* type)
{
    const int i = gd_trouve_clef_champ(l, clef);
    if (i < 0)
        return 1;
    const GD_VOCAB& c = l->liste_champ[i];
    strcpy(msg, texte(c.msg));
    strcpy(domaine, texte(c.domaine));
    strcpy(val_def, texte(c.val_def));
    *unite = c.unite;
    *type = c.type;
    return 0;
}

// ---- Bases and their versions.

int gd_init_liste_base(GD_LISTE_BASE* l)
{
    l->nb_base = 0;
    l->liste_base = nullptr;
    return 0;
}

int gd_ajoute_base(GD_LISTE_BASE* l, int16_t type_base, const char* nom)
{
    GD_BASE* b = agrandit(l->liste_base, l->nb_base);
    if (!b)
        return 0;
    b->type_base = type_base;
    string_alloc(&b->nom_base, nom ? nom : "", -1);
    // The new entry comes from raw memory, so its field list must be set empty before fields can
    // be added or released.
    gd_init_liste_champ(&b->contenu_base);
    l->nb_base++;
    return 0;
}

// Goes from the inside out: the fields of each base, its name, then the array of bases.
int gd_desalloue_liste_base(GD_LISTE_BASE* l)
{
    if (l->nb_base <= 0)
        return 0;
    for (int i = 0; i < l->nb_base; i++) {
        gd_desalloue_liste_champ(&l->liste_base[i].contenu_base);
        string_desalloc(&l->liste_base[i].nom_base);
    }
    libere(l->liste_base, l->nb_base);
    return gd_init_liste_base(l);
}

// Type and name must both match, the name exactly and with its case. nom must not be null. Returns
// the first match or -1.
int gd_recherche_base(GD_LISTE_BASE* l, int16_t type_base, const char* nom)
{
    for (int i = 0; i < l->nb_base; i++)
        if (l->liste_base[i].type_base == type_base && strcmp(texte(l->liste_base[i].nom_base), nom) == 0)
            return i;
    return -1;
}

int gd_cmp_nom_base(const void* a, const void* b)
{
    return strcmp(texte(static_cast<const GD_BASE*>(a)->nom_base), texte(static_cast<const GD_BASE*>(b)->nom_base));
}

int gd_tri_liste_base(GD_LISTE_BASE* l)
{
    if (l->nb_base >= 2)
        qsort(l->liste_base, static_cast<size_t>(l->nb_base), sizeof(GD_BASE), gd_cmp_nom_base);
    return 0;
}

// Sorts the fields inside each base, then the bases by name. A moved base takes its field list
// along, as only the pointer to it moves.
int gd_tri_base(GD_LISTE_BASE* l)
{
    for (int i = 0; i < l->nb_base; i++)
        gd_tri_liste_champ(&l->liste_base[i].contenu_base);
    return gd_tri_liste_base(l);
}

int gd_init_libase_version(GD_LIBASE_VERSION* v)
{
    v->nb_version = 0;
    v->liste_version = nullptr;
    return 0;
}

int gd_ajoute_libase_version(GD_LIBASE_VERSION* v)
{
    GD_LISTE_BASE* b = agrandit(v->liste_version, v->nb_version);
    if (!b)
        return 0;
    gd_init_liste_base(b);
    v->nb_version++;
    return 0;
}

// Releases each version's bases, which release their own fields, before the array of versions
// goes.
int gd_desalloue_libase_version(GD_LIBASE_VERSION* v)
{
    if (v->nb_version <= 0)
        return 0;
    for (int i = 0; i < v->nb_version; i++)
        gd_desalloue_liste_base(&v->liste_version[i]);
    libere(v->liste_version, v->nb_version);
    return gd_init_libase_version(v);
}

// ---- Keyed entry lists.

int gd_init_liste_spec(GD_LISTE_SPEC* l)
{
    l->nb_spec = 0;
    l->liste_spec = nullptr;
    return 0;
}

// Replaces the pointer without freeing it, so the list must be initialised and empty. For n of 0
// or less it returns 0 and changes nothing; 1 means the memory was refused. The entries are not
// set: the caller fills type, clef and msg.
int gd_alloue_liste_spec(GD_LISTE_SPEC* l, int n)
{
    if (n <= 0)
        return 0;
    l->liste_spec = static_cast<GD_SPECIF*>(mallocC(static_cast<unsigned>(n) * sizeof(GD_SPECIF)));
    if (!l->liste_spec)
        return 1;
    l->nb_spec = n;
    return 0;
}

// The text of an entry lies inside the entry, so one release of the array is enough.
int gd_desalloue_liste_spec(GD_LISTE_SPEC* l)
{
    if (l->nb_spec > 0 && l->liste_spec)
        freeC(l->liste_spec, static_cast<unsigned>(l->nb_spec) * sizeof(GD_SPECIF));
    return gd_init_liste_spec(l);
}

int gd_cmp_nom_spec(const void* a, const void* b)
{
    return strcmp(static_cast<const GD_SPECIF*>(a)->msg, static_cast<const GD_SPECIF*>(b)->msg);
}

int gd_tri_liste_spec(GD_LISTE_SPEC* l)
{
    if (l->nb_spec >= 2)
        qsort(l->liste_spec, static_cast<size_t>(l->nb_spec), sizeof(GD_SPECIF), gd_cmp_nom_spec);
    return 0;
}

int gd_init_lispec_version(GD_LISPEC_VERSION* v)
{
    v->nb_version = 0;
    v->liste_version = nullptr;
    return 0;
}

int gd_ajoute_lispec_version(GD_LISPEC_VERSION* v)
{
    GD_LISTE_SPEC* s = agrandit(v->liste_version, v->nb_version);
    if (!s)
        return 0;
    gd_init_liste_spec(s);
    v->nb_version++;
    return 0;
}

int gd_desalloue_lispec_version(GD_LISPEC_VERSION* v)
{
    if (v->nb_version <= 0)
        return 0;
    for (int i = 0; i < v->nb_version; i++)
        gd_desalloue_liste_spec(&v->liste_version[i]);
    libere(v->liste_version, v->nb_version);
    return gd_init_lispec_version(v);
}

// Copies source without the entries of key 0 and returns 1 if at least one entry was copied. Keys
// 5, 0, 7 give a list of 5, 7. The copied texts are left empty, and dest is reset without being
// freed, so it must own nothing.
int gd_simplifie_lispec_version(GD_LISPEC_VERSION* source, GD_LISPEC_VERSION* dest)
{
    gd_init_lispec_version(dest);
    int resultat = 0;
    for (int i = 0; i < source->nb_version; i++) {
        gd_ajoute_lispec_version(dest);
        // The count differs from i + 1 only when growth failed and emptied dest, so there is no
        // entry i to fill.
        if (dest->nb_version != i + 1)
            break;
        const GD_LISTE_SPEC& s = source->liste_version[i];
        int n = 0;
        for (int k = 0; k < s.nb_spec; k++)
            n += s.liste_spec[k].clef != 0;
        GD_LISTE_SPEC& d = dest->liste_version[i];
        // A version with nothing to keep remains as an empty one, so version numbers stay the same
        // in source and dest.
        if (n == 0 || gd_alloue_liste_spec(&d, n) != 0)
            continue;
        int j = 0;
        for (int k = 0; k < s.nb_spec; k++) {
            if (s.liste_spec[k].clef == 0)
                continue;
            d.liste_spec[j].type = s.liste_spec[k].type;
            d.liste_spec[j].clef = s.liste_spec[k].clef;
            d.liste_spec[j].msg[0] = 0;
            j++;
            resultat = 1;
        }
    }
    return resultat;
}

// ---- Kinds.

int gd_convert_nofo_type_vocab(int nofo)
{
    // Inverse of gd_convert_type_vocab_nofo, with 1 for any other number. These numbers lie 10
    // below those of gd_get_nofo_edit_vocab, which gives 25112 for type 2 where this pair uses
    // 25102.
    switch (nofo) {
    case 25102: return 2;
    case 25103: return 3;
    case 25104: return 10;
    case 25105: return 11;
    case 25106: return 12;
    default: return 1;
    }
}

int gd_convert_type_vocab_nofo(int type)
{
    switch (type) {
    case 2: return 25102;
    case 3: return 25103;
    case 10: return 25104;
    case 11: return 25105;
    case 12: return 25106;
    default: return 25101;
    }
}

// Chooses the base set and the base code from the type, then goes down through version, base and
// field. Returns 0 with the outputs filled, or 1 if a step finds nothing.
int gd_param_clef_champ(int type, int version, const char* nom_base, int clef, char* msg, char* domaine,
                        char* val_def, char* unite, char* type_champ)
{
    GD_LISTE_BASE* l = nullptr;
    int16_t code = GD_BASE_STDBDD;
    GD_LIBASE_VERSION* v = nullptr;
    switch (type) {
    case 2: v = &bgdao, code = GD_BASE_GDAO; break;
    case 3: v = &bsyst, code = GD_BASE_SYSTEM; break;
    case 10: v = &bgene, code = GD_BASE_TECHNIC; break;
    case 11: v = &btech, code = GD_BASE_TECHNIC; break;
    case 12: return 1;
    default: v = &butil; break;
    }
    // Only type 11 uses the version number; the others look in version 0. The test below also
    // covers a base set that has not been loaded, whose count is 0.
    const int ind = type == 11 ? version : 0;
    if (ind < 0 || ind >= v->nb_version)
        return 1;
    l = &v->liste_version[ind];
    const int b = gd_recherche_base(l, code, nom_base);
    if (b < 0)
        return 1;
    return gd_get_param_clef_champ(&l->liste_base[b].contenu_base, clef, msg, domaine, val_def, unite, type_champ);
}

// Discards its text and returns 0.
int gd_printf(const char*) { return 0; }
