// Machines of the environment (kind 1): a record of four counted arrays that the stored record
// owns; and the block helpers shared with the material and tool records.
#include <cmath>
#include <cstring>

#include "bd_eta.h"
#include "bd_loc.h"
#include "bd_mac.h"

// ---------------------------------------------------------------------------------------------
// Shared helpers

int bati_bloc_mac(GLOBALE* glo, int nbchamps, const int* types, const int32_t* nbe)
{
    // Field counts are 32-bit but the types are stored as int16_t, hence the cast below. A failure
    // here leaves nothing to release.
    if (!alloue_stucture_globale(nbchamps, glo))
        return 0;
    for (int f = 0; f < nbchamps; f++) {
        glo->typ[f] = (int16_t)types[f];
        // On failure the whole block is released, so the caller gets either a complete block or 0.
        // The field's count is written only once its array has been obtained.
        if (!alloue_champs_globale(nbe[f], types[f], &glo->chp[f])) {
            desalloue_stucture_globale(glo);
            return 0;
        }
        glo->nbe[f] = nbe[f];
        // A field of zero elements may have no array, and memset must not be given a null pointer.
        if (glo->chp[f])
            std::memset(glo->chp[f], 0, (size_t)nbe[f] * (size_t)determine_taille_globale(types[f]));
    }
    return 1;
}

// Returns how many elements can be moved between a field and a caller's array, or -1 if the field
// can't be used. With 12 stored and room for 8 it gives 8; with 5 stored it gives 5.
int32_t nb_copie_mac(const GLOBALE* glo, int champ, int type, int32_t capacite)
{
    if (!glo || glo->nbt <= champ)
        return -1;
    int32_t nb = glo->nbe[champ];
    // The count is tested before the type, so an empty field is accepted whatever type it carries.
    if (nb <= 0)
        return 0;
    if (glo->typ[champ] != type || !glo->chp[champ])
        return -1;
    return nb < capacite ? nb : capacite;
}

// The first text of field 3 serves as the name of the record. The result points into the record
// itself, so it must not be freed or kept after the record is released.
const char* nom_bloc_mac(const GLOBALE* glo)
{
    if (!glo || glo->nbt <= 3 || glo->typ[3] != GLO_TXT80 || glo->nbe[3] < 1 || !glo->chp[3])
        return nullptr;
    return glo->chp[3];
}

// Returns 1 when the texts are equal, the reverse of strcmp. At most sizeof(CH80) characters are
// read, so a text that fills its cell without a terminator is still compared within its bounds.
int comp_ch80(const char* a, const char* b)
{
    return std::strncmp(a, b, sizeof(CH80)) == 0 ? 1 : 0;
}

// Ints and texts must match exactly, while doubles may differ by up to TOL_COMP_MAC in absolute
// value. The counts are common to both sides, so the caller must have checked that they agree.
int comp_valeurs_mac(const int32_t* ea, const int32_t* eb, int32_t ne, const double* ra,
                     const double* rb, int32_t nr, const CH80* sa, const CH80* sb, int32_t ns)
{
    for (int32_t k = 0; k < ne; k++)
        if (ea[k] != eb[k])
            return 0;
    for (int32_t k = 0; k < nr; k++)
        if (std::fabs(ra[k] - rb[k]) > TOL_COMP_MAC)
            return 0;
    for (int32_t k = 0; k < ns; k++)
        if (!comp_ch80(sa[k], sb[k]))
            return 0;
    return 1;
}

namespace {

void copie_sens(bool vers_bloc, char* champ, void* valeurs, size_t octets)
{
    if (vers_bloc)
        std::memcpy(champ, valeurs, octets);
    else
        std::memcpy(valeurs, champ, octets);
}

}  // namespace

int copie_valeurs_mac(GLOBALE* glo, bool vers_bloc, int32_t* ent, int32_t ne, double* ree,
                      int32_t nr, CH80* str, int32_t ns)
{
    // The three fields are checked before the first byte is copied, so a refusal leaves both the
    // record and the caller's arrays untouched.
    int32_t ce = nb_copie_mac(glo, 1, GLO_INT4, ne);
    int32_t cr = nb_copie_mac(glo, 2, GLO_REEL8, nr);
    int32_t cs = nb_copie_mac(glo, 3, GLO_TXT80, ns);
    if (ce < 0 || cr < 0 || cs < 0)
        return 0;
    // A zero count may go with a null array, so the copy is skipped. When reading, whatever the
    // record doesn't supply keeps the value the caller put there.
    if (ce)
        copie_sens(vers_bloc, glo->chp[1], ent, (size_t)ce * sizeof(int32_t));
    if (cr)
        copie_sens(vers_bloc, glo->chp[2], ree, (size_t)cr * sizeof(double));
    if (cs)
        copie_sens(vers_bloc, glo->chp[3], str, (size_t)cs * sizeof(CH80));
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Machine records

namespace {

// Fields 1 to 4 hold, in order, the ints, the doubles, the texts and the nested blocks.
const int types_mac[NB_CHAMPS_MAC] = {GLO_INT2, GLO_INT4, GLO_REEL8, GLO_TXT80, GLO_GLOBALE};

// Field 0 isn't checked and extra fields are allowed. A wrong type is tolerated on an empty field,
// since no element would be read through the wrong pointer type.
bool bloc_machine(const GLOBALE* glo)
{
    if (!glo || glo->nbt < NB_CHAMPS_MAC)
        return false;
    for (int f = 1; f < NB_CHAMPS_MAC; f++)
        if (glo->typ[f] != types_mac[f] && glo->nbe[f] > 0)
            return false;
    return true;
}

// Together with compte_mac, this maps field numbers 1 to 4 to the members of MACHINE, so that the
// loops over fields can treat them alike. Both must follow the order of types_mac.
void* tableau_mac(const MACHINE* m, int f)
{
    switch (f) {
    case 1: return m->ent;
    case 2: return m->ree;
    case 3: return m->str;
    case 4: return m->glo;
    default: return nullptr;
    }
}

int32_t compte_mac(const MACHINE* m, int f)
{
    switch (f) {
    case 1: return m->nbe;
    case 2: return m->nbr;
    case 3: return m->nbs;
    case 4: return m->nbg;
    default: return 0;
    }
}

// Copies pointers, not contents: afterwards the machine and the block refer to the same arrays.
// The caller must have passed the block through bloc_machine first, as the casts rely on it.
void prend_mac(MACHINE* m, const GLOBALE* glo)
{
    m->nbe = glo->nbe[1];
    m->nbr = glo->nbe[2];
    m->nbs = glo->nbe[3];
    m->nbg = glo->nbe[4];
    m->ent = (int32_t*)glo->chp[1];
    m->ree = (double*)glo->chp[2];
    m->str = (CH80*)glo->chp[3];
    m->glo = (GLOBALE*)glo->chp[4];
}

// Releases the four arrays of a machine that nothing stores.
void libere_mac(MACHINE* m)
{
    for (int f = 1; f < NB_CHAMPS_MAC; f++)
        desalloue_champs_globale(compte_mac(m, f), types_mac[f], (char*)tableau_mac(m, f));
    init_machine(m);
}

// Compares field counts, types and element counts, never the contents of the fields.
bool meme_disposition(const GLOBALE* a, const GLOBALE* b)
{
    if (a->nbt != b->nbt)
        return false;
    for (int f = 0; f < a->nbt; f++)
        if (a->nbe[f] != b->nbe[f] || a->typ[f] != b->typ[f])
            return false;
    return true;
}

}  // namespace

int init_machine(MACHINE* m)
{
    m->nbe = m->nbr = m->nbs = m->nbg = 0;
    m->ent = nullptr;
    m->ree = nullptr;
    m->str = nullptr;
    m->glo = nullptr;
    return 0;
}

int comp_machine(const MACHINE* a, const MACHINE* b)
{
    // Equal counts come first because the loops that follow index both machines with the counts of
    // a.
    if (a->nbe != b->nbe || a->nbr != b->nbr || a->nbs != b->nbs || a->nbg != b->nbg)
        return 0;
    if (!comp_valeurs_mac(a->ent, b->ent, a->nbe, a->ree, b->ree, a->nbr, a->str, b->str, a->nbs))
        return 0;
    // Nested blocks are compared by layout only, so two machines whose nested values differ still
    // compare equal if the shapes agree.
    for (int32_t k = 0; k < a->nbg; k++)
        if (!meme_disposition(&a->glo[k], &b->glo[k]))
            return 0;
    return 1;
}

// Moves the arrays of the machine into the record without copying them. After success the record
// owns them, and m still points at them, so the caller must not free them. Every refusal comes
// before the first array is moved, which leaves ownership with the caller.
int e_struct_mac(GLOBALE* glo, MACHINE* m)
{
    if (!glo || !m || m->nbe < 0 || m->nbr < 0 || m->nbs < 0 || m->nbg < 0)
        return 0;
    // An empty block is given its five fields and their types; a block already laid out must pass
    // as a machine before its arrays are replaced.
    if (glo->nbt == 0) {
        if (!alloue_stucture_globale(NB_CHAMPS_MAC, glo))
            return 0;
        for (int f = 0; f < NB_CHAMPS_MAC; f++)
            glo->typ[f] = (int16_t)types_mac[f];
    } else if (!bloc_machine(glo)) {
        return 0;
    }
    for (int f = 1; f < NB_CHAMPS_MAC; f++) {
        char* neuf = (char*)tableau_mac(m, f);
        // A machine read by l_struct_mac shares its arrays with the record. Writing it back must
        // not release the array about to be stored. The release uses the old count and type, so it
        // has to precede the three assignments below.
        if (glo->chp[f] != neuf)
            desalloue_champs_globale(glo->nbe[f], glo->typ[f], glo->chp[f]);
        glo->typ[f] = (int16_t)types_mac[f];
        glo->nbe[f] = compte_mac(m, f);
        glo->chp[f] = neuf;
    }
    return 1;
}

// Mode 0 lends the record's own arrays to m; mode 1 gives m separate arrays that the caller must
// release. In both cases m is emptied first, so a failure leaves no stale pointers in it.
int l_struct_mac_gen(int mode, GLOBALE* glo, MACHINE* m)
{
    init_machine(m);
    if (!glo || glo->nbt == 0 || !bloc_machine(glo) || (mode != 0 && mode != 1))
        return 0;
    if (mode == 0) {
        prend_mac(m, glo);
        return 1;
    }
    // Starting from an empty block lets the failure branch release whatever part of the copy was
    // made.
    GLOBALE copie{};
    if (!copie_stucture_globale(glo, &copie)) {
        desalloue_stucture_globale(&copie);
        return 0;
    }
    prend_mac(m, &copie);
    // The copy's four value arrays go to the caller; everything else of it is released.
    for (int f = 0; f < copie.nbt; f++)
        if (f < 1 || f >= NB_CHAMPS_MAC)
            desalloue_champs_globale(copie.nbe[f], copie.typ[f], copie.chp[f]);
    // Only the tables of the copy are freed. Releasing the whole structure would also take the
    // arrays that m now holds.
    freeC(copie.chp, TAILLE_TABLEAUX_GLOBALE(copie.nbt));
    return 1;
}

int l_struct_mac(GLOBALE* glo, MACHINE* m)
{
    return l_struct_mac_gen(0, glo, m);
}

int l_struct_mac_enr(GLOBALE* glo, MACHINE* m)
{
    return l_struct_mac_gen(1, glo, m);
}

// ---------------------------------------------------------------------------------------------
// The machine of the current environment

int tes_mac_env(void)
{
    return tes_glo_env(ENV_MACHINE);
}

int cre_mac_env(void)
{
    return cre_glo_env(ENV_MACHINE, 1, nullptr);
}

int sup_mac_env(void)
{
    return sup_glo_env(ENV_MACHINE);
}

// Record 0 is the one read and written as the current machine. On success its arrays belong to the
// environment, as with e_struct_mac.
int e_struct_mac_env(MACHINE* m)
{
    GLOBALE* glo;
    return lit_glo_env(ENV_MACHINE, &glo, 0) ? e_struct_mac(glo, m) : 0;
}

int l_struct_mac_env(MACHINE* m)
{
    init_machine(m);
    GLOBALE* glo;
    return lit_glo_env(ENV_MACHINE, &glo, 0) ? l_struct_mac(glo, m) : 0;
}

// Returns the index of the first record bearing this name, or -1. Index 0 is a valid find, so the
// result must be tested against -1 and not as a boolean. The arrays in m remain those of the
// record.
int l_struct_nom_mac_env(MACHINE* m, const char* nom)
{
    init_machine(m);
    if (!nom)
        return -1;
    int nb = tes_mac_env();
    for (int k = 0; k < nb; k++) {
        GLOBALE* glo;
        if (!lit_glo_env(ENV_MACHINE, &glo, k))
            return -1;
        // The layout is checked before the name is read, so records that aren't machines are
        // passed over rather than ending the search.
        const char* n = bloc_machine(glo) ? nom_bloc_mac(glo) : nullptr;
        if (n && comp_ch80(n, nom) && l_struct_mac(glo, m))
            return k;
    }
    return -1;
}

// The new record is built aside, so that a failure keeps the former machine.
int maj_machine_env(MACHINE* m)
{
    if (!m)
        return 0;
    GLOBALE neuf{};
    // A refusal means the new block has not taken the arrays, so they are released through m.
    // Apart from a null m, this function takes charge of the arrays whatever the outcome.
    if (!e_struct_mac(&neuf, m)) {
        libere_mac(m);
        return 0;
    }
    GLOBALE* premier = nullptr;
    if (!cre_glo_env(ENV_MACHINE, 1, &premier) || !premier) {
        // The arrays already belong to neuf here, so releasing it frees them, and m is emptied so
        // that it doesn't keep pointing at them.
        desalloue_stucture_globale(&neuf);
        init_machine(m);
        return 0;
    }
    // Arrays the new record shares with the former one (the caller handed back what it read)
    // stay with the new record.
    GLOBALE* ancien = &premier[0];
    // Without this test the loop could index fields that an empty or differently shaped record
    // doesn't have.
    if (bloc_machine(ancien))
        for (int f = 1; f < NB_CHAMPS_MAC; f++)
            if (ancien->chp[f] && ancien->chp[f] == neuf.chp[f]) {
                // Clearing pointer and count hides the shared array from the release below, which
                // would otherwise free data the new record is about to use.
                ancien->chp[f] = nullptr;
                ancien->nbe[f] = 0;
            }
    desalloue_stucture_globale(ancien);
    *ancien = neuf;
    return 1;
}
